/*
 * Tests the logic behind the register window without any widget. Calls go from KasaBilgi through
 * TYazarKasa to a simulator process, and the tests read the log lines, the status texts, the
 * scripted prompt and what the simulator received. Connecting comes before logins and reports. Two
 * rules run through the tests: a cashier login replaces the log while other answers are appended,
 * and a register error behind a button ends as one message to the person.
 */
#include "SimulatorProcess.h"

#include "booth/TYazarKasa.h"
#include "fiscal/KasaBilgi.h"
#include "support/ScriptedPrompt.h"

#include <QJsonObject>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Arguments for the simulator, each cashier as code:password. Cashier 1 has to match the settings
// passed to KasaBilgi, or its automatic logins would fail.
const QStringList Cashiers = {u"--cashier"_s, u"1:1234"_s, u"--cashier"_s, u"7:9999"_s};

// The register window's rules against a simulator with the configured cashier 1 and a
// manager 7 for the Z report.
class KasaBilgiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure here makes GoogleTest skip the test body, which would otherwise use a
        // null kasa.
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        kasa = std::make_unique<KasaBilgi>(
            yk, YazarKasaAyarlari {u"127.0.0.1"_s, sim.port(), u"T1"_s, 1, u"1234"_s}, prompt);
        // Each status is copied as it changes, because durum() gives only the latest one and the
        // steps in between would be lost.
        QObject::connect(
            kasa.get(), &KasaBilgi::durumDegisti, [this] { durumlar << kasa->durum(); });
    }

    int zReports() const
    {
        int count = 0;
        // The comparison is evaluated first and adds 1 or 0 to the count.
        for (const QJsonObject &entry : sim.journal())
            count += entry.value(u"tur"_s).toString() == u"ZRaporu"_s;
        return count;
    }

    // kasa comes after the register and the prompt, so it is destroyed before the objects it works
    // with.
    SimulatorProcess sim {Cashiers};
    TYazarKasa yk {1500ms};
    ScriptedPrompt prompt;
    std::unique_ptr<KasaBilgi> kasa;
    QStringList durumlar;
};

} // namespace

TEST_F(KasaBilgiTest, YazarkasaBaglanShowsItsStepsAndAppendsTheAnswer)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    // Both steps are listed in order; after the call, durum() alone would show only the second.
    EXPECT_EQ(durumlar, QStringList({u"Bağlantı kontrol ediliyor."_s, u"Bağlantı kuruluyor..."_s}));
    ASSERT_EQ(kasa->logSatirlari().size(), 1);
    EXPECT_TRUE(kasa->logSatirlari()[0].startsWith(u"Yazarkasaya bağlanıldı. Terminal: T1"_s))
        << kasa->log().toStdString();

    // Connecting again is not skipped when a connection exists: it reaches the register once more
    // and appends a second line.
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    EXPECT_EQ(kasa->logSatirlari().size(), 2);
    EXPECT_EQ(sim.operations(), QStringList({u"Baglan"_s, u"Baglan"_s}));
}

TEST_F(KasaBilgiTest, YazarkasaBaglanWithTheServiceDownReturnsFalseAndLogsWhy)
{
    sim.stop();
    EXPECT_FALSE(kasa->YazarkasaBaglan());
    ASSERT_EQ(kasa->logSatirlari().size(), 1);
    EXPECT_TRUE(kasa->logSatirlari()[0].startsWith(u"Bağlantı Kurulamadı. Hata: "_s));
    // When called directly, the failure is told by the return value and the log, with no message
    // to the person.
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(KasaBilgiTest, KasiyerBaglanReplacesTheLog)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    // Two connections leave two lines, so the single line after the login proves a replacement and
    // not an append.
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    kasa->KasiyerBaglan();
    EXPECT_EQ(kasa->durum(), u"Kasiyer bağlanıyor."_s);
    EXPECT_EQ(kasa->logSatirlari(), QStringList {u"Kasiyer 1 giriş yaptı."_s});
}

// Does not use the fixture, because each case needs a simulator of its own.
TEST(KasaBilgi, BaglantiKontrolAppendsBagliOnlyForATrueFlag)
{
    const struct
    {
        const char *name;
        std::function<void(SimulatorProcess &, KasaBilgi &)> arrange;
        QString expected;
    } cases[] = {
        {"never connected", [](SimulatorProcess &, KasaBilgi &) {}, u"Bağlı değil"_s},
        {"connected", [](SimulatorProcess &, KasaBilgi &k) { k.YazarkasaBaglan(); }, u"Bağlı"_s},
        {"service answers with a false flag",
            [](SimulatorProcess &sim, KasaBilgi &k) {
                // The connection is made before the fault is set, so it is the check alone that
                // meets the false flag.
                k.YazarkasaBaglan();
                sim.setFault(u"false"_s);
            },
            u"Bağlı değil"_s},
        {"service down",
            [](SimulatorProcess &sim, KasaBilgi &k) {
                k.YazarkasaBaglan();
                sim.stop();
            },
            u"Bağlı değil"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulator for each case keeps a fault or a stop from reaching the next one.
        SimulatorProcess sim(Cashiers);
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        TYazarKasa yk(1500ms);
        ScriptedPrompt prompt;
        KasaBilgi kasa(yk, {u"127.0.0.1"_s, sim.port(), u"T1"_s, 1, u"1234"_s}, prompt);
        c.arrange(sim, kasa);
        // Taken after arrange, since connecting writes a line of its own: the log goes from 0 to 1
        // lines for the case that never connected and from 1 to 2 for the others.
        const qsizetype before = kasa.logSatirlari().size();
        kasa.baglantiKontrolClick();
        ASSERT_EQ(kasa.logSatirlari().size(), before + 1);
        EXPECT_EQ(kasa.logSatirlari().last(), c.expected);
        EXPECT_TRUE(prompt.messages.isEmpty());
    }
}

TEST_F(KasaBilgiTest, XRaporuLogsTheCashierInAndAppendsTheReport)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    kasa->xRaporuClick();
    // Two lines, not three: the login inside the report has replaced the line from connecting, and
    // the report was appended to it.
    ASSERT_EQ(kasa->logSatirlari().size(), 2);
    EXPECT_EQ(kasa->logSatirlari()[0], u"Kasiyer 1 giriş yaptı."_s);
    EXPECT_TRUE(kasa->logSatirlari()[1].startsWith(u"X Raporu alındı. Z No: 1"_s));
    EXPECT_EQ(sim.operations(), QStringList({u"Baglan"_s, u"KasiyerGiris"_s, u"XRaporu"_s}));
    EXPECT_TRUE(prompt.messages.isEmpty());
}

TEST_F(KasaBilgiTest, ZRaporuRunsUnderTheTypedCashierAndLogsTheConfiguredOneInAgain)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    kasa->zRaporuClick(u"7"_s, u"9999"_s);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(sim.operations(),
        QStringList({u"Baglan"_s, u"KasiyerGiris"_s, u"ZRaporu"_s, u"KasiyerGiris"_s}));
    // The report is the last journal entry even though another login followed, because logins are
    // not entered there. Its cashier field shows who was logged in when it was taken.
    const QJsonObject z = sim.journal().last();
    EXPECT_EQ(z.value(u"tur"_s).toString(), u"ZRaporu"_s);
    EXPECT_EQ(z.value(u"kasiyer"_s).toInt(), 7);
    // The last step replaces the log, as every cashier login does.
    EXPECT_EQ(kasa->logSatirlari(), QStringList {u"Kasiyer 1 giriş yaptı."_s});
    // Asks the register itself, so the configured cashier is known to be back there and not just
    // in the log text.
    EXPECT_TRUE(yk.DurumKontrol().Mesaj.contains(u"Kasiyer: 1"_s));
}

TEST_F(KasaBilgiTest, ZRaporuWithACodeThatIsNotAWholeNumberSendsNothing)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    const QStringList before = kasa->logSatirlari();
    // Letters, digits followed by a letter, an empty text, a fraction, and a number made of digits
    // only but too large for a 32-bit int, whose maximum is 2147483647.
    for (const QString &code : {u"abc"_s, u"12a"_s, QString(), u"1.5"_s, u"99999999999"_s}) {
        SCOPED_TRACE(code.toStdString());
        // Cleared for each code, so the comparison below also proves that there is exactly one
        // message.
        prompt.messages.clear();
        kasa->zRaporuClick(code, u"9999"_s);
        EXPECT_EQ(prompt.messages, QStringList {u"'%1' geçerli bir tamsayı değil"_s.arg(code)});
    }
    // The code is checked before anything is sent: the connection from the start of the test is
    // still the only operation.
    EXPECT_EQ(sim.operations(), QStringList {u"Baglan"_s});
    EXPECT_EQ(kasa->logSatirlari(), before);
    EXPECT_EQ(zReports(), 0);
}

TEST_F(KasaBilgiTest, RegisterErrorEndsTheButtonWithAMessageAndTheLogKeepsItsLines)
{
    ASSERT_TRUE(kasa->YazarkasaBaglan());
    const QStringList before = kasa->logSatirlari();
    // Set after connecting, so the button starts from a working connection and then gets no
    // answer.
    sim.setFault(u"stall"_s);
    kasa->xRaporuClick();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].contains(u"cevap vermedi"_s))
        << prompt.messages[0].toStdString();
    // The log is untouched: a login that fails does not replace it.
    EXPECT_EQ(kasa->logSatirlari(), before);

    // With the service gone the button still ends with a message, not a hang or a crash.
    sim.stop();
    // Without this the message from the stalled call would still be counted below.
    prompt.messages.clear();
    kasa->zRaporuClick(u"7"_s, u"9999"_s);
    ASSERT_EQ(prompt.messages.size(), 1);
    // Cashier 7 is a valid code, so the message is about the connection and not about the number.
    EXPECT_TRUE(prompt.messages[0].contains(u"bağlı değil"_s)) << prompt.messages[0].toStdString();
}

TEST_F(KasaBilgiTest, BaglanAndKasiyerBaglanButtons)
{
    kasa->baglanClick();
    kasa->kasiyerBaglanClick();
    EXPECT_EQ(sim.operations(), QStringList({u"Baglan"_s, u"KasiyerGiris"_s}));
    // The login has replaced the line written by the connect button.
    EXPECT_EQ(kasa->logSatirlari(), QStringList {u"Kasiyer 1 giriş yaptı."_s});

    // A cashier login without a connection is the register's error, shown to the person.
    yk.BaglantiyiKes();
    // No exception may leave the click handler: the error has to end up in the prompt. Being the
    // only message, it also shows that the two earlier clicks raised none.
    kasa->kasiyerBaglanClick();
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].startsWith(u"Yazarkasa"_s));
}
