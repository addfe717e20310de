/*
 * Starts the program: run mode, state and main window are built in that order, and the window's
 * constructor already runs the first start-up steps, which may ask to end before the event loop
 * begins.
 */
#include "app/ConfigStore.h"
#include "app/MainState.h"
#include "app/RunMode.h"
#include "forms/TMainForm.h"
#include "forms/WidgetPrompt.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orv Nesk"_s);
    QApplication::setApplicationDisplayName(u"Orv Nesk"_s);

    const QStringList arguments = QApplication::arguments();
    // The name the program was started under, not the file a link points to.
    const RunMode mode = RunMode::fromExecutablePath(QFileInfo(arguments.first()).absoluteFilePath());
    // Made before the window, because start-up messages can be due while the window is still being
    // constructed.
    WidgetPrompt prompt;
    MainState state(mode, ConfigStore::defaultAppFolder(QApplication::applicationDirPath()),
                    ConfigStore::defaultConfigIniPath(), prompt);
    TMainForm mainForm(state);
    prompt.setParent(&mainForm);
    if (mainForm.terminateRequested())
        return 0;
    mainForm.createWindows();
    mainForm.show();
    return QApplication::exec();
}
