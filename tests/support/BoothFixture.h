#pragma once

#include "app/MainState.h"
#include "support/ScriptedPrompt.h"

#include <QTemporaryDir>
#include <memory>

// A booth on a scratch folder: Config.ini and Database.ini of its own, the park connection
// pointing at this test binary's databases. Settings can be written before the state is made.
class BoothFixture
{
public:
    BoothFixture();

    QString appFolder() const { return m_dir.path() + QStringLiteral("/app/"); }
    QString configIniPath() const { return m_dir.path() + QStringLiteral("/config/Config.ini"); }
    QString databaseIniPath() const { return appFolder() + QStringLiteral("Database.ini"); }

    void writeConfig(const QString &section, const QString &key, const QString &value);
    void writeDatabaseIni(const QString &section, const QString &key, const QString &value);
    // Stores the park connection string of the test databases, scrambled.
    void connectToTestDatabases();
    // The register at a simulator on this machine that knows cashier 1 (password 1234), with
    // a register call bounded to two seconds.
    void useRegisterSimulator(int port);
    // The shipped templates into the program folder's "NeskFr3", as the installation has them.
    void installTemplates();

    MainState &state(const RunMode &mode = {});
    // The program stops: its state is gone, the next state() starts anew from the same
    // settings and databases. Whatever uses the old state must be gone first.
    void restart() { m_state.reset(); }

    // Booth 12 on the test databases, its guests domestic unless a test says otherwise.
    void prepareBooth12();
    // The demo booth of scripts/run: the test databases and the settings of
    // scripts/lib/demo-booth.settings, the file scripts/run writes them from.
    void prepareDemoBooth();
    // A level-1 cashier of the demo park logged in, and the steps that follow a login. False
    // when the portal refused (its messages are in the prompt).
    bool logInCashier();
    // The start-up steps, then logInCashier().
    bool startAndLogIn();

    ScriptedPrompt prompt;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainState> m_state;
};

// Writes the screenshot of a widget to $NESK_SCREENSHOT_DIR/<name>.png when that is set.
class QWidget;
void saveScreenshot(QWidget &widget, const QString &name);
