/*
 * Takes a booth from program start through login on test databases. A test first writes the ini
 * files through BoothFixture, then takes the MainState, calls FormCreate, logs in with
 * LoginFlow::Giris and may finish with AfterLogin; StartUp and LoginFlow work on that same state.
 * Results show in three places: the state's fields, the messages collected by the fixture's
 * prompt, and the ini files read again from disk. Some tests cover only part of this path, and the
 * last one calls BuildConnections itself to read settings stored in the database.
 */
#include "app/IniFile.h"
#include "app/LoginFlow.h"
#include "app/StartUp.h"
#include "data/AccessCode.h"
#include "data/InvertText.h"
#include "support/BoothFixture.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One expected ini entry. A value given as {} stands for an empty string, not for a missing key.
struct Key
{
    QString section;
    QString key;
    QString value;
};

void expectKeys(const QString &path, const QList<Key> &keys)
{
    IniFile file(path);
    file.load();
    // The expected side is an optional that holds a value, so an empty optional from the lookup
    // fails even where the row expects empty text.
    for (const Key &k : keys)
        EXPECT_EQ(file.value(k.section, k.key), std::optional<QString>(k.value))
            << path.toStdString() << " [" << k.section.toStdString() << "] " << k.key.toStdString();
}

TEST(StartUp, AFirstStartWithoutFilesWritesTheDefaultsAndStopsForTheMissingBooth)
{
    BoothFixture booth;
    MainState &state = booth.state();
    EXPECT_EQ(StartUp(state).FormCreate(), StartUp::Outcome::Terminate);
    // first() and last() need a non-empty list, hence the ASSERT. The connection failure is
    // reported first and the missing booth number last, so a failed connection alone does not end
    // the start.
    ASSERT_FALSE(booth.prompt.messages.isEmpty());
    EXPECT_EQ(booth.prompt.messages.last(), u"NeskNo Tanımlı Değil, Tanımlayınız."_s);
    EXPECT_TRUE(booth.prompt.messages.first().contains(u"Bağlantı "_s))
        << booth.prompt.messages.first().toStdString();
    // The defaults must be on disk although the start ended in Terminate, so that someone can fill
    // them in before the next start.
    expectKeys(booth.configIniPath(),
               {{u"Sistem"_s, u"Misafir Seçimi (Yerli(1), Yabancı(0)"_s, u"-1"_s},
                {u"Sistem"_s, u"Form Basligi"_s, u"0"_s},
                {u"YazarKasa"_s, u"IP"_s, {}},
                {u"YazarKasa"_s, u"Port"_s, u"4444"_s},
                {u"YazarKasa"_s, u"TerminalNo"_s, {}},
                {u"YazarKasa"_s, u"KasiyerNo"_s, u"0"_s},
                {u"YazarKasa"_s, u"KasiyerSifre"_s, {}},
                {u"Sistem"_s, u"NeskNo"_s, {}}});
    expectKeys(booth.databaseIniPath(), {{u"Sistem"_s, u"PordalId"_s, u"282"_s},
                                         {u"Sql Server Params"_s, u"Param1"_s, {}},
                                         {u"EntDb Sql Server Params"_s, u"Param1"_s, {}},
                                         {u"Uni Sql Server Params"_s, u"Param1"_s, {}},
                                         {u"Okuma Sql Server Params"_s, u"Param1"_s, {}},
                                         {u"Okuma Sql Server Params"_s, u"Azami Gecikme (sn)"_s, u"30"_s}});
    // An empty connection string for the read connection means that none is configured: state None
    // and no status text, rather than an error.
    EXPECT_EQ(state.connections.read.state(), ReadConnection::State::None);
    EXPECT_TRUE(state.connections.read.statusText().isEmpty());
}

TEST(StartUp, AStartAndALoginLeaveEveryKeyInTheFilesAndTheBoothStateSet)
{
    BoothFixture booth;
    booth.connectToTestDatabases();
    booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
    // A 2 is stored on purpose: it must switch FormTitleBar on like any non-zero number, and still
    // be a 2 in the file at the end, not 1 or the default 0.
    booth.writeConfig(u"Sistem"_s, u"Form Basligi"_s, u"2"_s);
    booth.writeConfig(u"KartOkuyucu"_s, u"KeyboardEmulation"_s, u"0"_s);
    MainState &state = booth.state();
    StartUp startUp(state);
    ASSERT_EQ(startUp.FormCreate(), StartUp::Outcome::Continue)
        << booth.prompt.messages.join(u'\n').toStdString();
    // No message may be left from the start, so the single one expected after AfterLogin comes
    // from the login steps.
    EXPECT_TRUE(booth.prompt.messages.isEmpty()) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_GT(state.FNeskID, 0);
    EXPECT_TRUE(state.FormTitleBar);
    EXPECT_EQ(state.FYazarKasaPort, 4444);
    // 17 characters are six two-digit groups with five separators: 6 * 2 + 5.
    EXPECT_EQ(state.FMacAdresi.size(), 17);
    EXPECT_EQ(startUp.firmaIsim(), u"Zentrivo Nesk #12"_s);
    EXPECT_TRUE(QDir(booth.appFolder() + u"FR3"_s).exists());

    ASSERT_TRUE(LoginFlow(state).Giris(u"seviye1@kavrupol.demo"_s, u"Kavrupol-1"_s))
        << booth.prompt.messages.join(u'\n').toStdString();
    startUp.AfterLogin();
    // The reader's library is not in the program folder of a test booth.
    EXPECT_EQ(booth.prompt.messages, QStringList{u"Okuyucu için \"USB14MLib.dll\" yüklenemedi!"_s});
    // Without the reader's library ReadCard gives empty text instead of failing, so the booth
    // stays usable.
    EXPECT_EQ(state.ReadCard(), QString());
    EXPECT_EQ(state.FYerli, u"1444"_s);
    EXPECT_EQ(state.FYabanci, u"1453"_s);
    EXPECT_EQ(state.ReceiptLimit, 1200);
    EXPECT_TRUE(QDir(state.UserFolder).exists());
    // Keys with no value beforehand appear with their defaults, while NeskNo and Form Basligi keep
    // the 12 and 2 written above.
    expectKeys(booth.configIniPath(), {{u"Sistem"_s, u"Urunler Tur Listesi Desinationdan Gelsin"_s, u"0"_s},
                                       {u"Sistem"_s, u"Bilet.Fr3 Adi"_s, u"Bilet.Fr3"_s},
                                       {u"KartOkuyucu"_s, u"Port"_s, u"COM3"_s},
                                       {u"KartOkuyucu"_s, u"KeyboardEmulation"_s, u"0"_s},
                                       {u"BarkodOkuyucu"_s, u"Port"_s, u"COM1"_s},
                                       {u"Sistem"_s, u"Form Basligi"_s, u"2"_s},
                                       {u"Sistem"_s, u"NeskNo"_s, u"12"_s}});
    expectKeys(booth.databaseIniPath(), {{u"KartBaski"_s, u"Kart.Fr3 2. Sayfa Basilsin"_s, u"0"_s},
                                         {u"Satis"_s, u"Yerli MarketId"_s, u"1444"_s},
                                         {u"Satis"_s, u"Yabanci MarketId"_s, u"1453"_s}});
}

TEST(StartUp, ANonNumberInAnIntegerSettingStopsWithItsName)
{
    const struct
    {
        bool databaseIni;
        QString section;
        QString key;
    } cases[] = {
        {false, u"YazarKasa"_s, u"Port"_s},
        {true, u"Okuma Sql Server Params"_s, u"Azami Gecikme (sn)"_s},
    };
    // Each case gets a new booth, since a bad value left in one ini file would stop the next case
    // as well.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        BoothFixture booth;
        if (c.databaseIni)
            booth.writeDatabaseIni(c.section, c.key, u"dört"_s);
        else
            booth.writeConfig(c.section, c.key, u"dört"_s);
        EXPECT_EQ(StartUp(booth.state()).FormCreate(), StartUp::Outcome::Terminate);
        // Exactly one message: the start stops at the bad value and never gets to the complaint
        // about the missing NeskNo, which is not set here either.
        ASSERT_EQ(booth.prompt.messages.size(), 1);
        EXPECT_TRUE(booth.prompt.messages[0].contains(u"'dört'"_s));
        // The message names the entry as "[YazarKasa] Port", so it can be found in the file.
        EXPECT_TRUE(booth.prompt.messages[0].contains(u"[%1] %2"_s.arg(c.section, c.key)))
            << booth.prompt.messages[0].toStdString();
    }
}

TEST(StartUp, ATestExecutableSaysSoAndUsesTheTestDatabase)
{
    BoothFixture booth;
    // The normal entry points at a server that does not exist and only the test entry works, so a
    // FNeskID above 0 proves which one was used. Connection strings are stored scrambled, hence
    // InvertText.
    booth.writeDatabaseIni(u"Sql Server Params"_s, u"Param1"_s,
                           InvertText(u"Provider=SQLOLEDB.1;Data Source=nowhere;Initial Catalog=DIDA"_s));
    booth.writeDatabaseIni(u"Test Sql Server Params"_s, u"Param1"_s,
                           InvertText(TestDatabases::instance().parkConnectionString()));
    booth.writeDatabaseIni(u"Okuma Sql Server Params"_s, u"Param1"_s,
                           InvertText(u"Provider=SQLOLEDB.1;Data Source=standby;Initial Catalog=DIDA"_s));
    booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
    RunMode mode;
    // The flag is set directly instead of through an executable path, and has to be in the mode
    // before the state is taken.
    mode.FNeskTest = true;
    MainState &state = booth.state(mode);
    StartUp startUp(state);
    EXPECT_EQ(startUp.FormCreate(), StartUp::Outcome::Continue);
    EXPECT_EQ(booth.prompt.messages, QStringList{u"Test Exe de Çalışıyorsunuz."_s});
    EXPECT_GT(state.FNeskID, 0);
    EXPECT_EQ(startUp.firmaIsim(), u"Zentrivo Nesk #12 - TEST"_s);
    // The park's standby is no copy of the test database.
    EXPECT_FALSE(state.connections.read.named());
}

// FormCreate lets the booth continue when the database cannot be reached, since the login window
// is where the connection gets defined. Looking up the booth number is then put off to AfterLogin,
// which can still end the program: 12 is a known booth, 99 is not.
TEST(StartUp, ABoothStartedWithoutItsDatabaseIsReadAfterTheLogin)
{
    const struct
    {
        QString neskNo;
        StartUp::Outcome outcome;
    } cases[] = {{u"12"_s, StartUp::Outcome::Continue}, {u"99"_s, StartUp::Outcome::Terminate}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.neskNo.toStdString());
        BoothFixture booth;
        booth.writeDatabaseIni(u"Sql Server Params"_s, u"Param1"_s,
            InvertText(u"Provider=PostgreSQL;Data Source=127.0.0.1,1;"
                       "Initial Catalog=dida;User ID=nesk"_s));
        booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, c.neskNo);
        MainState &state = booth.state();
        StartUp startUp(state);
        ASSERT_EQ(startUp.FormCreate(), StartUp::Outcome::Continue);
        // These are the marks of a start without database: AfterLogin has to see that the booth
        // settings are still unread.
        EXPECT_FALSE(state.BoothSettingsRead);
        EXPECT_EQ(state.FNeskID, 0);
        EXPECT_TRUE(state.ComputerName.isEmpty());

        // The connection is defined from the login window, which rebuilds the connections.
        booth.connectToTestDatabases();
        // The fixture only changes the stored settings; the state keeps its old connections until
        // BuildConnections runs. Without this call the login would still go to the unreachable
        // server.
        state.BuildConnections();
        // Drops what the failed start reported, so the checks below see only messages from the
        // login on.
        booth.prompt.messages.clear();
        ASSERT_TRUE(LoginFlow(state).Giris(u"seviye1@kavrupol.demo"_s, u"Kavrupol-1"_s))
            << booth.prompt.messages.join(u'\n').toStdString();
        EXPECT_EQ(startUp.AfterLogin(), c.outcome);
        if (c.outcome == StartUp::Outcome::Terminate) {
            EXPECT_EQ(
                booth.prompt.messages, QStringList {u"NeskNo Tanımlı Değil, Tanımlayınız."_s});
            // The fields below are filled only for a booth that was found.
            continue;
        }
        EXPECT_TRUE(booth.prompt.messages.isEmpty())
            << booth.prompt.messages.join(u'\n').toStdString();
        EXPECT_TRUE(state.BoothSettingsRead);
        EXPECT_GT(state.FNeskID, 0);
        EXPECT_FALSE(state.ComputerName.isEmpty());
        EXPECT_EQ(state.FMacAdresi.size(), 17);
        EXPECT_EQ(state.PhotoFolder, StartUp::photoFolderDefault());
        // The folder ends in the booth number, here 12 from NeskNo.
        EXPECT_TRUE(state.RegisterLogFolder.endsWith(u"/FP300ServiceLog/12"_s));
        EXPECT_EQ(state.AnalysisAdminLevel, 8);
        EXPECT_TRUE(state.CardGuestFieldsRequired);
    }
}

// Brings booth 12 to the point where the login window would open. The ini entries must be written
// before FormCreate reads them, and the messages are cleared so that a test can compare the whole
// list with what its own login attempts produce.
class LoginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        booth.connectToTestDatabases();
        booth.writeConfig(u"Sistem"_s, u"NeskNo"_s, u"12"_s);
        StartUp(booth.state()).FormCreate();
        booth.prompt.messages.clear();
    }
    BoothFixture booth;
};

TEST_F(LoginTest, AWrongPasswordAndAnUnknownUserAreRefusedAlike)
{
    LoginFlow login(booth.state());
    EXPECT_FALSE(login.Giris(u"seviye1@kavrupol.demo"_s, u"yanlış"_s));
    EXPECT_FALSE(login.Giris(u"kimse@kavrupol.demo"_s, u"Kavrupol-1"_s));
    // The quotes must be treated as plain text: pasted into an SQL condition, OR 1=1 would match
    // every user.
    EXPECT_FALSE(login.Giris(u"' OR 1=1 --"_s, u"' OR 1=1 --"_s));
    // One identical message for all three attempts, so the answer does not tell whether the user
    // or the password was wrong.
    EXPECT_EQ(booth.prompt.messages, QStringList(3, u"Kullanıcı adı veya şifresi yanlış!"_s));
    EXPECT_TRUE(booth.state().FSession.isEmpty());
}

TEST_F(LoginTest, AnAcceptedLoginLeavesSessionUserAndLevel)
{
    MainState &state = booth.state();
    ASSERT_TRUE(LoginFlow(state).Giris(u"seviye10@kavrupol.demo"_s, u"Kavrupol-10"_s))
        << booth.prompt.messages.join(u'\n').toStdString();
    // 36 characters are a UUID of 32 hex digits and 4 hyphens; with braces it would be 38.
    EXPECT_EQ(state.FSession.size(), 36) << state.FSession.toStdString();
    EXPECT_FALSE(state.FSession.contains(u'{'));
    EXPECT_GT(state.FUserId, 0);
    EXPECT_FALSE(state.FUserName.isEmpty());
    EXPECT_EQ(state.FAdminLevel, 10);
}

TEST_F(LoginTest, TheConnectionDialogOpensOnlyForTheAccessCodeAndConnectionsAreRebuiltAlways)
{
    // Only the hash of the code goes into the file, while the prompt below is given the plain
    // code.
    booth.writeDatabaseIni(QString::fromUtf16(LoginFlow::AccessCodeSection),
                           QString::fromUtf16(LoginFlow::AccessCodeKey), AccessCode::hash(u"87654321"_s));
    MainState &state = booth.state();
    int shown = 0;
    const struct
    {
        std::optional<QString> code;
        // A running total over the loop, not a count per case: no input and the wrong code leave
        // it at 0, the right one raises it to 1.
        int shownAfter;
    } cases[] = {{std::nullopt, 0}, {u"12345678"_s, 0}, {u"87654321"_s, 1}};
    for (const auto &c : cases) {
        // The stale string makes the rebuild visible: it must be replaced by the configured one
        // even when the code is refused and no dialog opens.
        state.connections.DB.setConnectionString(u"stale"_s);
        // The answer has to be queued before the call, because DbBaglantisi asks the prompt while
        // it runs.
        booth.prompt.inputs.enqueue(c.code);
        LoginFlow(state).DbBaglantisi([&] { ++shown; });
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(state.connections.DB.connectionString(), TestDatabases::instance().parkConnectionString());
    }
    EXPECT_EQ(booth.prompt.questions.first(), u"Yetkilendirme: Lütfen yetki şifrenizi girin"_s);
}

} // namespace

namespace {

TEST(DatabaseSettings, AStoredValueIsReadAndANullOneReadsAsEmptyTextNotTheDefault)
{
    BoothFixture booth;
    booth.connectToTestDatabases();
    MainState &state = booth.state();
    // No StartUp runs in this test, so the connections must be built here before db can execute
    // anything.
    state.BuildConnections();
    Connection &db = state.connections.DB;
    // The parameters fill the question marks from left to right: "Boş Ayar" gets NULL, "Dolu Ayar"
    // gets 3. The rows carry 282, the PordalId a first start writes, since ReadPortalConfig takes
    // no portal number.
    db.execute(u"INSERT INTO PORTAL_CONFIG (PORTALID, KEYSTR, VALUESTR) VALUES (282, ?, NULL), (282, ?, ?)"_s,
               {u"Boş Ayar"_s, u"Dolu Ayar"_s, u"3"_s});
    db.execute(u"INSERT INTO STDCONFIG (PROGNAME, SECTIONSTR, KEYSTR, VALUESTR) VALUES ('Nesk', 'Nesk', ?, NULL)"_s,
               {u"Boş Program Ayarı"_s});
    // A row holding NULL counts as set and reads as empty text; the default is for a key without a
    // row, as "Yeni Ayar" below, which gives 7. ReadStdConfig treats its NULL row the same way.
    EXPECT_EQ(state.config.ReadPortalConfig(u"Boş Ayar"_s, u"varsayılan"_s), QString());
    EXPECT_EQ(state.config.ReadPortalConfig(u"Dolu Ayar"_s, u"0"_s), u"3"_s);
    EXPECT_EQ(state.config.ReadPortalConfig(u"Yeni Ayar"_s, u"7"_s), u"7"_s);
    EXPECT_EQ(state.config.ReadStdConfig(u"Nesk"_s, u"Boş Program Ayarı"_s, u"1200"_s), QString());
    EXPECT_EQ(state.config.ReadStdConfig(u"Nesk"_s, u"Yazarkasa Fis Limiti"_s, u"1200"_s), u"1200"_s);
}

} // namespace
