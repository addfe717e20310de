/*
 * Sets up a booth for tests and takes it through start-up and login. Settings go into the two ini
 * files, and state() builds one MainState on first use and returns that same object until
 * restart() drops it. The prepare methods write settings only; startAndLogIn then runs the
 * start-up steps and the cashier's login on the shared state.
 */
#include "support/BoothFixture.h"

#include "app/IniSettings.h"
#include "app/LoginFlow.h"
#include "app/StartUp.h"
#include "data/InvertText.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <stdexcept>

using namespace Qt::StringLiterals;

BoothFixture::BoothFixture()
{
    QDir().mkpath(appFolder());
    // No card-reader library on a test machine: the booth's reader types like a keyboard.
    writeConfig(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, u"1"_s);
}

void BoothFixture::writeConfig(const QString &section, const QString &key, const QString &value)
{
    IniSettings(configIniPath(), true).write(section, key, value);
}

void BoothFixture::writeDatabaseIni(
    const QString &section, const QString &key, const QString &value)
{
    IniSettings(databaseIniPath(), false).write(section, key, value);
}

void BoothFixture::connectToTestDatabases()
{
    const QString park = TestDatabases::instance().parkConnectionString();
    writeDatabaseIni(u"Sql Server Params"_s, u"Param1"_s, InvertText(park));
    // Two sections name the same park database; the ERP connection has its own.
    writeDatabaseIni(u"Uni Sql Server Params"_s, u"Param1"_s, InvertText(park));
    writeDatabaseIni(u"EntDb Sql Server Params"_s, u"Param1"_s,
        InvertText(TestDatabases::instance().erpConnectionString()));
}

MainState &BoothFixture::state(const RunMode &mode)
{
    // The mode counts only when the state is made. A later call with another mode gets the
    // existing state, so a test that needs a mode must pass it first or call restart() before.
    if (!m_state)
        m_state = std::make_unique<MainState>(mode, appFolder(), configIniPath(), prompt);
    return *m_state;
}

void BoothFixture::useRegisterSimulator(int port)
{
    writeConfig(QStringLiteral("YazarKasa"), QStringLiteral("IP"), QStringLiteral("127.0.0.1"));
    writeConfig(QStringLiteral("YazarKasa"), QStringLiteral("Port"), QString::number(port));
    writeConfig(QStringLiteral("YazarKasa"), QStringLiteral("TerminalNo"), QStringLiteral("T1"));
    writeConfig(QStringLiteral("YazarKasa"), QStringLiteral("KasiyerNo"), QStringLiteral("1"));
    writeConfig(
        QStringLiteral("YazarKasa"), QStringLiteral("KasiyerSifre"), QStringLiteral("1234"));
    // This call makes the state if there is none yet, so the register settings are written before
    // it.
    state().yk.setTimeout(std::chrono::milliseconds(2000));
}

void BoothFixture::installTemplates()
{
    const QDir shipped(QStringLiteral(NESK_SOURCE_DIR "/templates/NeskFr3"));
    const QString target = appFolder() + QStringLiteral("NeskFr3/");
    QDir().mkpath(target);
    // QFile::copy does not overwrite, so a template already in the target folder stays as it is.
    for (const QString &name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), target + name);
}

void BoothFixture::prepareBooth12()
{
    connectToTestDatabases();
    writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
    writeConfig(u"Sistem"_s, u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s, u"1"_s);
}

void BoothFixture::prepareDemoBooth()
{
    connectToTestDatabases();
    QFile file(QStringLiteral(NESK_SOURCE_DIR "/scripts/lib/demo-booth.settings"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    while (!file.atEnd()) {
        // Trimming drops the line end, and also any spaces at the end of a value.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'|');
        // An empty value still gives four parts, as split keeps empty ones, but a value containing
        // '|' gives five and is rejected.
        if (parts.size() != 4)
            throw std::runtime_error("not FILE|SECTION|KEY|VALUE: " + line.toStdString());
        if (parts[0] == u"Config.ini")
            writeConfig(parts[1], parts[2], parts[3]);
        else if (parts[0] == u"Database.ini")
            writeDatabaseIni(parts[1], parts[2], parts[3]);
        else
            throw std::runtime_error("unknown settings file: " + line.toStdString());
    }
}

bool BoothFixture::logInCashier()
{
    // The steps after login run only for an accepted login.
    if (!LoginFlow(state()).Giris(u"seviye1@kavrupol.demo"_s, u"Kavrupol-1"_s))
        return false;
    return StartUp(state()).AfterLogin() == StartUp::Outcome::Continue;
}

bool BoothFixture::startAndLogIn()
{
    // If start-up does not end in Continue, no login is tried.
    return StartUp(state()).FormCreate() == StartUp::Outcome::Continue && logInCashier();
}

void saveScreenshot(QWidget &widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("NESK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // grab() renders the widget itself, so it need not be visible on a screen, and save() takes
    // the image format from the .png suffix.
    widget.grab().save(QDir(folder).filePath(name + u".png"_s));
}
