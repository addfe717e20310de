/*
 * Turns the path the program was started under into independent mode flags; NeskKioskTest.exe, for
 * one, sets both KioskMode and FNeskTest.
 */
#include "app/RunMode.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

RunMode RunMode::fromExecutablePath(const QString &path)
{
    RunMode mode;
    mode.KioskMode = path.contains(u"NeskKiosk"_s, Qt::CaseSensitive);
    mode.ErpTransferMode = path.contains(u"OrvToNetsis"_s, Qt::CaseSensitive);
    // Backslashes become slashes first, so that a Windows path is split correctly on any platform.
    const QString fileName = QFileInfo(QString(path).replace(u'\\', u'/')).fileName();
    static const QString testNames[] = {u"NeskTest"_s, u"NeskTest.exe"_s, u"NeskKioskTest"_s,
                                        u"NeskKioskTest.exe"_s};
    for (const QString &name : testNames)
        mode.FNeskTest = mode.FNeskTest || fileName == name;
    return mode;
}
