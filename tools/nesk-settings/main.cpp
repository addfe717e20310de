// Writes one key of Config.ini or Database.ini the way the program reads it, so that IT and
// the demo script can set a booth up from the command line:
//
//   nesk-settings FILE SECTION KEY VALUE              plain value
//   nesk-settings FILE SECTION KEY VALUE --scramble   connection string (stored scrambled)
//   nesk-settings FILE SECTION KEY VALUE --hash       access code (only its salted hash is kept)
#include "app/IniSettings.h"
#include "data/AccessCode.h"
#include "data/InvertText.h"
#include "data/NeskError.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() == 2 && (args[1] == u"--help"_s || args[1] == u"-h"_s)) {
        QTextStream(stdout)
            << "usage: nesk-settings FILE SECTION KEY VALUE [--scramble | --hash]\n\n"
               "Writes one key of Config.ini or Database.ini in the file's own encoding.\n"
               "  --scramble  the value is a connection string, stored scrambled\n"
               "  --hash      the value is the connection dialog's access code; only its\n"
               "              salted hash is stored\n";
        return 0;
    }
    const bool scramble = args.size() == 6 && args[5] == u"--scramble"_s;
    const bool hash = args.size() == 6 && args[5] == u"--hash"_s;
    if (args.size() != 5 && !scramble && !hash) {
        err << "usage: nesk-settings FILE SECTION KEY VALUE [--scramble | --hash]" << Qt::endl;
        return 2;
    }
    QString value = args[4];
    if (scramble)
        value = InvertText(value);
    else if (hash)
        value = AccessCode::hash(value);
    try {
        IniSettings(args[1], true).write(args[2], args[3], value);
    } catch (const NeskError &e) {
        err << e.text() << Qt::endl;
        return 1;
    }
    return 0;
}
