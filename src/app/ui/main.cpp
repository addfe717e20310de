/*
 * Chooses between two ways of running: a console transfer that ends with its own exit code, and
 * the booth's window program. The choice is made on the raw arguments because it must fall before
 * either application object exists. In the window path the prompt and the state are built before
 * the main window that takes them, and the other windows follow only when the start-up steps did
 * not ask to end.
 */
#include "app/ConfigStore.h"
#include "app/LocalTimeZone.h"
#include "app/MainState.h"
#include "app/RunMode.h"
#include "app/ui/NeskApplication.h"
#include "app/ui/TMainForm.h"
#include "data/CLibraryLocale.h"
#include "data/ui/WidgetPrompt.h"
#include "erp/AktarimKomutu.h"
#include "report/ReportFonts.h"

#include <QDate>
#include <QFileInfo>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The transfer from cron or systemd: no display, no window, no login.
int aktarimKomutu(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    useNeutralCLibraryLocale();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const AktarimKomutu komut(QCoreApplication::arguments(), QDate::currentDate());
    return komut.calistir(
        ConfigStore::defaultAppFolder(QCoreApplication::applicationDirPath()), out, err);
}

} // namespace

int main(int argc, char *argv[])
{
    pinLocalTimeZone();
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    // The path must give the transfer mode and the arguments must ask for the command; with only
    // one of them the window program starts.
    if (RunMode::fromExecutablePath(QFileInfo(rawArguments.first()).absoluteFilePath())
            .ErpTransferMode
        && AktarimKomutu::istendi(rawArguments))
        return aktarimKomutu(argc, argv);

    useReportFonts();
    NeskApplication app(argc, argv);
    useNeutralCLibraryLocale();
    QApplication::setApplicationName(u"Orv Nesk"_s);
    QApplication::setApplicationDisplayName(u"Orv Nesk"_s);

    const QStringList arguments = QApplication::arguments();
    // The name the program was started under, not the file a link points to.
    const RunMode mode = RunMode::fromExecutablePath(QFileInfo(arguments.first()).absoluteFilePath());
    WidgetPrompt prompt;
    app.setPrompt(&prompt);
    MainState state(mode, ConfigStore::defaultAppFolder(QApplication::applicationDirPath()),
                    ConfigStore::defaultConfigIniPath(), prompt);
    TMainForm mainForm(state);
    prompt.setParent(&mainForm);
    // Returning here destroys the window first, then the state and the prompt it was built on.
    if (mainForm.terminateRequested())
        return 0;
    mainForm.createWindows();
    mainForm.show();
    return QApplication::exec();
}
