#include "SimulatorProcess.h"

#include "booth/TYazarKasa.h"
#include "data/NeskError.h"
#include "fiscal/YazarKasaDurumu.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// One simulator per test, with two cashiers; the proxy waits one and a half seconds, which
// is plenty on a loaded machine and keeps the stalled cases short.
class RegisterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    }

    void connectAndLogin()
    {
        const YazarKasaCevap baglan = yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s);
        ASSERT_TRUE(baglan.Basarili) << baglan.Mesaj.toStdString();
        ASSERT_TRUE(yk.KasiyerGiris(1, u"1234"_s).Basarili);
    }

    SimulatorProcess sim {{u"--cashier"_s, u"1:1234"_s, u"--cashier"_s, u"7:9999"_s}};
    TYazarKasa yk {1500ms};
};

void expectOk(const YazarKasaCevap &cevap)
{
    EXPECT_TRUE(cevap.Basarili) << cevap.Mesaj.toStdString();
    EXPECT_EQ(cevap.Kod, 0);
}

QList<QJsonObject> entriesOf(const QList<QJsonObject> &journal, const QString &tur)
{
    QList<QJsonObject> found;
    for (const QJsonObject &entry : journal) {
        if (entry.value(u"tur"_s).toString() == tur)
            found << entry;
    }
    return found;
}

} // namespace

TEST_F(RegisterTest, WholeReceiptLandsInTheJournalWithItsLinesAndPayments)
{
    connectAndLogin();
    expectOk(yk.FisBaslat());
    expectOk(yk.SatisYap(1, 1.0f, 17.0f));
    expectOk(yk.SatisYap(3, 1.0f, 23.0f));
    expectOk(yk.SatisYap(2, 1.0f, 12.35f));
    expectOk(yk.Odeme(0, 20.0f));
    expectOk(yk.Odeme(1, 32.35f));
    expectOk(yk.FisiKapat(false));

    const QList<QJsonObject> receipts = entriesOf(sim.journal(), u"Fis"_s);
    ASSERT_EQ(receipts.size(), 1);
    const QJsonObject fis = receipts.first();
    EXPECT_EQ(fis.value(u"durum"_s).toString(), u"Kapandi"_s);
    EXPECT_EQ(fis.value(u"zNo"_s).toInt(), 1);
    EXPECT_EQ(fis.value(u"fisNo"_s).toInt(), 1);
    EXPECT_EQ(fis.value(u"kasiyer"_s).toInt(), 1);
    EXPECT_EQ(fis.value(u"terminal"_s).toString(), u"T1"_s);
    EXPECT_DOUBLE_EQ(fis.value(u"toplam"_s).toDouble(), 52.35);
    EXPECT_DOUBLE_EQ(fis.value(u"paraUstu"_s).toDouble(), 0);

    const QJsonArray satirlar = fis.value(u"satirlar"_s).toArray();
    const struct
    {
        int plu;
        double tutar;
    } lines[] = {{1, 17.0}, {3, 23.0}, {2, 12.35}};
    ASSERT_EQ(satirlar.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(satirlar[i][u"plu"_s].toInt(), lines[i].plu) << i;
        EXPECT_DOUBLE_EQ(satirlar[i][u"adet"_s].toDouble(), 1.0) << i;
        EXPECT_DOUBLE_EQ(satirlar[i][u"fiyat"_s].toDouble(), lines[i].tutar) << i;
        EXPECT_DOUBLE_EQ(satirlar[i][u"tutar"_s].toDouble(), lines[i].tutar) << i;
    }
    const QJsonArray odemeler = fis.value(u"odemeler"_s).toArray();
    ASSERT_EQ(odemeler.size(), 2);
    EXPECT_EQ(odemeler[0][u"tip"_s].toInt(), 0);
    EXPECT_DOUBLE_EQ(odemeler[0][u"tutar"_s].toDouble(), 20.0);
    EXPECT_EQ(odemeler[1][u"tip"_s].toInt(), 1);
    EXPECT_DOUBLE_EQ(odemeler[1][u"tutar"_s].toDouble(), 32.35);
}

TEST_F(RegisterTest, CashAboveTheTotalGivesChange)
{
    connectAndLogin();
    expectOk(yk.FisBaslat());
    expectOk(yk.SatisYap(1, 1.0f, 40.0f));
    expectOk(yk.Odeme(0, 50.0f));
    expectOk(yk.FisiKapat(false));
    const QJsonObject fis = entriesOf(sim.journal(), u"Fis"_s).value(0);
    EXPECT_DOUBLE_EQ(fis.value(u"paraUstu"_s).toDouble(), 10.0);
}

TEST(WireAmount, IsTheShortestDecimalOfTheFloat)
{
    const struct
    {
        float amount;
        double wire;
    } cases[] = {
        {0.1f, 0.1},
        {17.0f, 17.0},
        {1199.99f, 1199.99},
        {float(23.456789123), 23.456789},
        {float(1234567.891), 1234567.9},
        {std::numeric_limits<float>::max(), 3.4028235e38},
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(TYazarKasa::wireAmount(c.amount), c.wire) << c.wire;
        EXPECT_EQ(float(TYazarKasa::wireAmount(c.amount)), c.amount) << c.wire;
    }
}

// Each case brings the register to a state and then asks for something a fiscal register
// refuses; the refusal must come back as a false flag with the register's code, and nothing
// may be journalled as a closed receipt.
TEST(SimulatorRules, RefuseWhatAFiscalRegisterRefuses)
{
    using Step = std::function<YazarKasaCevap(TYazarKasa &)>;
    const auto login = [](TYazarKasa &yk) { return yk.KasiyerGiris(1, u"1234"_s); };
    const auto start = [](TYazarKasa &yk) { return yk.FisBaslat(); };
    const auto sale40 = [](TYazarKasa &yk) { return yk.SatisYap(1, 1.0f, 40.0f); };
    const struct
    {
        const char *name;
        std::vector<Step> before;
        Step refused;
        int kod;
    } cases[] = {
        {"sale line outside a receipt", {login}, sale40, 21},
        {"receipt without a cashier", {}, start, 10},
        {"wrong cashier password", {}, [](TYazarKasa &yk) { return yk.KasiyerGiris(1, u"0000"_s); },
            11},
        {"unknown cashier", {}, [](TYazarKasa &yk) { return yk.KasiyerGiris(5, u"1234"_s); }, 11},
        {"close before the payments cover the total",
            {login, start, sale40, [](TYazarKasa &yk) { return yk.Odeme(0, 39.99f); }},
            [](TYazarKasa &yk) { return yk.FisiKapat(false); }, 26},
        {"close without any payment", {login, start, sale40},
            [](TYazarKasa &yk) { return yk.FisiKapat(false); }, 26},
        {"close an empty receipt", {login, start},
            [](TYazarKasa &yk) { return yk.FisiKapat(false); }, 27},
        {"payment outside a receipt", {login}, [](TYazarKasa &yk) { return yk.Odeme(0, 5.0f); },
            21},
        {"card payment above the rest", {login, start, sale40},
            [](TYazarKasa &yk) { return yk.Odeme(1, 40.01f); }, 25},
        {"unknown payment type", {login, start, sale40},
            [](TYazarKasa &yk) { return yk.Odeme(3, 40.0f); }, 24},
        {"sale line after a payment",
            {login, start, sale40, [](TYazarKasa &yk) { return yk.Odeme(0, 10.0f); }}, sale40, 23},
        {"zero price", {login, start}, [](TYazarKasa &yk) { return yk.SatisYap(1, 1.0f, 0.0f); },
            22},
        {"negative price", {login, start},
            [](TYazarKasa &yk) { return yk.SatisYap(3, 1.0f, -2.5f); }, 22},
        {"a second receipt while one is open", {login, start}, start, 20},
        {"cashier change inside a receipt", {login, start}, login, 20},
        {"Z report inside a receipt", {login, start}, [](TYazarKasa &yk) { return yk.ZRaporu(); },
            20},
        {"X report without a cashier", {}, [](TYazarKasa &yk) { return yk.XRaporu(); }, 10},
        {"cancel without a receipt", {login}, [](TYazarKasa &yk) { return yk.FisiIptalEt(); }, 21},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SimulatorProcess sim;
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        TYazarKasa yk(1500ms);
        ASSERT_TRUE(yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s).Basarili);
        for (const Step &step : c.before)
            expectOk(step(yk));
        const YazarKasaCevap cevap = c.refused(yk);
        EXPECT_FALSE(cevap.Basarili);
        EXPECT_EQ(cevap.Kod, c.kod) << cevap.Mesaj.toStdString();
        EXPECT_FALSE(cevap.Mesaj.isEmpty());
        for (const QJsonObject &entry : entriesOf(sim.journal(), u"Fis"_s))
            EXPECT_NE(entry.value(u"durum"_s).toString(), u"Kapandi"_s);
    }
}

TEST_F(RegisterTest, RefusedCloseLeavesTheReceiptOpenForTheRestOfThePayment)
{
    connectAndLogin();
    expectOk(yk.FisBaslat());
    expectOk(yk.SatisYap(1, 1.0f, 40.0f));
    expectOk(yk.Odeme(1, 25.0f));
    EXPECT_FALSE(yk.FisiKapat(false).Basarili);
    expectOk(yk.Odeme(0, 15.0f));
    expectOk(yk.FisiKapat(false));
    ASSERT_EQ(entriesOf(sim.journal(), u"Fis"_s).size(), 1);
}

TEST_F(RegisterTest, CancelledReceiptIsJournalledAndNotCounted)
{
    connectAndLogin();
    expectOk(yk.FisBaslat());
    expectOk(yk.SatisYap(1, 1.0f, 40.0f));
    expectOk(yk.FisiIptalEt());
    expectOk(yk.XRaporu());
    const QList<QJsonObject> journal = sim.journal();
    ASSERT_EQ(entriesOf(journal, u"Fis"_s).size(), 1);
    EXPECT_EQ(entriesOf(journal, u"Fis"_s)[0].value(u"durum"_s).toString(), u"Iptal"_s);
    const QJsonObject x = entriesOf(journal, u"XRaporu"_s).value(0);
    EXPECT_EQ(x.value(u"fisSayisi"_s).toInt(), 0);
    EXPECT_EQ(x.value(u"iptalSayisi"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(x.value(u"toplam"_s).toDouble(), 0);
}

TEST_F(RegisterTest, ZReportClosesTheDayAndNumbersItAcrossRestarts)
{
    const auto receipt = [this](float amount, int tip) {
        expectOk(yk.FisBaslat());
        expectOk(yk.SatisYap(1, 1.0f, amount));
        expectOk(yk.Odeme(tip, amount));
        expectOk(yk.FisiKapat(false));
    };
    connectAndLogin();
    receipt(30.0f, 0);
    receipt(12.5f, 1);
    expectOk(yk.XRaporu());
    expectOk(yk.ZRaporu());
    receipt(8.5f, 2);
    expectOk(yk.ZRaporu());

    QList<QJsonObject> journal = sim.journal();
    const QList<QJsonObject> x = entriesOf(journal, u"XRaporu"_s);
    const QList<QJsonObject> z = entriesOf(journal, u"ZRaporu"_s);
    const QList<QJsonObject> receipts = entriesOf(journal, u"Fis"_s);
    ASSERT_EQ(x.size(), 1);
    ASSERT_EQ(z.size(), 2);
    ASSERT_EQ(receipts.size(), 3);
    EXPECT_EQ(x[0].value(u"zNo"_s).toInt(), 1);
    EXPECT_EQ(z[0].value(u"zNo"_s).toInt(), 1);
    EXPECT_EQ(z[0].value(u"fisSayisi"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(z[0].value(u"toplam"_s).toDouble(), 42.5);
    EXPECT_DOUBLE_EQ(z[0].value(u"nakit"_s).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(z[0].value(u"krediKarti"_s).toDouble(), 12.5);
    EXPECT_EQ(z[1].value(u"zNo"_s).toInt(), 2);
    EXPECT_EQ(z[1].value(u"fisSayisi"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(z[1].value(u"acikHesap"_s).toDouble(), 8.5);
    // Receipt numbers start again with each day.
    EXPECT_EQ(receipts[1].value(u"fisNo"_s).toInt(), 2);
    EXPECT_EQ(receipts[2].value(u"zNo"_s).toInt(), 2);
    EXPECT_EQ(receipts[2].value(u"fisNo"_s).toInt(), 1);

    // The fiscal memory outlives the process: the day after Z 2 is day 3, with the receipt
    // of the open day still counted.
    receipt(5.0f, 0);
    sim.stop();
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    connectAndLogin();
    receipt(7.0f, 0);
    expectOk(yk.ZRaporu());
    journal = sim.journal();
    const QJsonObject last = entriesOf(journal, u"ZRaporu"_s).value(2);
    EXPECT_EQ(last.value(u"zNo"_s).toInt(), 3);
    EXPECT_EQ(last.value(u"fisSayisi"_s).toInt(), 2);
    EXPECT_DOUBLE_EQ(last.value(u"toplam"_s).toDouble(), 12.0);
    EXPECT_EQ(entriesOf(journal, u"Fis"_s).last().value(u"fisNo"_s).toInt(), 2);
}

TEST(RegisterLink, DeadServiceFailsBaglanAndRefusesTheOtherCalls)
{
    TYazarKasa yk(1500ms);
    const YazarKasaCevap baglan
        = yk.Baglan(u"127.0.0.1"_s, SimulatorProcess::unusedPort(), u"T1"_s);
    EXPECT_FALSE(baglan.Basarili);
    EXPECT_LT(baglan.Kod, 0);
    EXPECT_TRUE(baglan.Mesaj.startsWith(u"Bağlantı Kurulamadı. Hata: "_s))
        << baglan.Mesaj.toStdString();
    EXPECT_FALSE(yk.BaglantiDurumu().Basarili);
    EXPECT_THROW(yk.KasiyerGiris(1, u"1234"_s), NeskError);
    EXPECT_THROW(yk.FisBaslat(), NeskError);
}

TEST(RegisterLink, BadSettingsFailBaglanWithoutTrying)
{
    TYazarKasa yk(1500ms);
    for (const auto &[ip, port] : {std::pair {QString(), 4444}, std::pair {u"127.0.0.1"_s, 0},
             std::pair {u"127.0.0.1"_s, 70000}}) {
        const YazarKasaCevap cevap = yk.Baglan(ip, port, u"T1"_s);
        EXPECT_FALSE(cevap.Basarili) << port;
        EXPECT_TRUE(cevap.Mesaj.startsWith(u"Bağlantı Kurulamadı. Hata: "_s));
    }
}

TEST(RegisterLink, TerminalNumberMustMatchWhenTheRegisterHasOne)
{
    SimulatorProcess sim({u"--terminal"_s, u"T9"_s});
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    TYazarKasa yk(1500ms);
    const YazarKasaCevap wrong = yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s);
    EXPECT_FALSE(wrong.Basarili);
    EXPECT_EQ(wrong.Kod, 3);
    // A refused Baglan leaves no connection behind.
    EXPECT_FALSE(yk.BaglantiDurumu().Basarili);
    EXPECT_THROW(yk.KasiyerGiris(1, u"1234"_s), NeskError);
    EXPECT_TRUE(yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T9"_s).Basarili);
    EXPECT_TRUE(yk.BaglantiDurumu().Basarili);
}

// A service that is silent, confused or refusing: Baglan and BaglantiDurumu answer with a
// false flag, every other call raises an error the caller can show, and none of them waits
// longer than the proxy's bound.
TEST(RegisterLink, MisbehavingServiceEndsEveryCallWithAnError)
{
    const struct
    {
        const char *mode;
        bool throws; // the register's calls raise instead of answering with a false flag
        const char *reason;
    } cases[] = {
        {"stall", true, "cevap vermedi"},
        {"garbage", true, "JSON"},
        {"incomplete", true, "\"Basarili\""},
        {"false", false, "arıza modu"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        SimulatorProcess sim;
        QString error;
        ASSERT_TRUE(sim.start(&error)) << error.toStdString();
        TYazarKasa yk(1500ms);

        // At connect time.
        sim.setFault(QString::fromUtf8(c.mode));
        const YazarKasaCevap baglan = yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s);
        EXPECT_FALSE(baglan.Basarili);
        EXPECT_TRUE(baglan.Mesaj.contains(QString::fromUtf8(c.reason)))
            << baglan.Mesaj.toStdString();

        // In the middle of the work.
        sim.setFault(u"none"_s);
        ASSERT_TRUE(yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s).Basarili);
        sim.setFault(QString::fromUtf8(c.mode));
        if (c.throws) {
            try {
                yk.KasiyerGiris(1, u"1234"_s);
                ADD_FAILURE() << "KasiyerGiris returned";
            } catch (const NeskError &e) {
                EXPECT_TRUE(e.text().contains(u"KasiyerGiris"_s)) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.reason)))
                    << e.text().toStdString();
            }
            // The connection is dropped, so a late answer cannot be read as the next one.
            sim.setFault(u"none"_s);
            EXPECT_THROW(yk.FisBaslat(), NeskError);
        } else {
            const YazarKasaCevap cevap = yk.KasiyerGiris(1, u"1234"_s);
            EXPECT_FALSE(cevap.Basarili);
            EXPECT_TRUE(cevap.Mesaj.contains(QString::fromUtf8(c.reason)));
        }
        EXPECT_FALSE(yk.BaglantiDurumu().Basarili);
    }
}

TEST(RegisterLink, RefusingServiceFailsBaglan)
{
    SimulatorProcess refusing({u"--fault"_s, u"refuse"_s});
    QString error;
    ASSERT_TRUE(refusing.start(&error)) << error.toStdString();
    TYazarKasa yk(1500ms);
    YazarKasaCevap cevap = yk.Baglan(u"127.0.0.1"_s, refusing.port(), u"T1"_s);
    EXPECT_FALSE(cevap.Basarili);
    EXPECT_TRUE(cevap.Mesaj.contains(u"reddetti"_s)) << cevap.Mesaj.toStdString();

    // Refusing after a while, and accepting again.
    SimulatorProcess sim;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    ASSERT_TRUE(yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s).Basarili);
    sim.setFault(u"refuse"_s);
    cevap = yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s);
    EXPECT_FALSE(cevap.Basarili);
    EXPECT_TRUE(cevap.Mesaj.contains(u"reddetti"_s)) << cevap.Mesaj.toStdString();
    sim.setFault(u"none"_s);
    EXPECT_TRUE(yk.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s).Basarili);
}

TEST_F(RegisterTest, DroppedConnectionInTheMiddleOfAReceiptIsAnErrorAndVoidsTheReceipt)
{
    connectAndLogin();
    expectOk(yk.FisBaslat());
    expectOk(yk.SatisYap(1, 1.0f, 17.0f));
    sim.setFault(u"drop"_s);
    EXPECT_THROW(yk.SatisYap(3, 1.0f, 23.0f), NeskError);
    EXPECT_THROW(yk.Odeme(0, 40.0f), NeskError);
    EXPECT_THROW(yk.FisiKapat(false), NeskError);

    const QList<QJsonObject> receipts = entriesOf(sim.journal(), u"Fis"_s);
    ASSERT_EQ(receipts.size(), 1);
    EXPECT_EQ(receipts[0].value(u"durum"_s).toString(), u"Iptal"_s);
    EXPECT_EQ(receipts[0].value(u"satirlar"_s).toArray().size(), 1);

    // The register goes on with the next receipt after a new Baglan.
    connectAndLogin();
    expectOk(yk.FisBaslat());
    expectOk(yk.SatisYap(1, 1.0f, 17.0f));
    expectOk(yk.Odeme(0, 17.0f));
    expectOk(yk.FisiKapat(false));
    EXPECT_EQ(entriesOf(sim.journal(), u"Fis"_s).last().value(u"durum"_s).toString(), u"Kapandi"_s);
}

TEST_F(RegisterTest, ServiceGoneAfterConnectIsAnError)
{
    connectAndLogin();
    expectOk(yk.FisBaslat());
    sim.stop();
    EXPECT_THROW(yk.SatisYap(1, 1.0f, 17.0f), NeskError);
    EXPECT_FALSE(yk.BaglantiDurumu().Basarili);
}

TEST_F(RegisterTest, StatusAndEDocumentCalls)
{
    connectAndLogin();
    const YazarKasaCevap durum = yk.DurumKontrol();
    expectOk(durum);
    EXPECT_TRUE(durum.Mesaj.contains(u"Kasiyer: 1"_s)) << durum.Mesaj.toStdString();
    expectOk(yk.EBelge(2, u"Şahıs faturası: Çağrı Öztürk"_s));
    const QJsonObject belge = entriesOf(sim.journal(), u"EBelge"_s).value(0);
    EXPECT_EQ(belge.value(u"docType"_s).toInt(), 2);
    EXPECT_EQ(belge.value(u"text"_s).toString(), u"Şahıs faturası: Çağrı Öztürk"_s);
    yk.BaglantiyiKes();
    EXPECT_FALSE(yk.BaglantiDurumu().Basarili);
}

// What a booth reads to settle a close whose answer never came: the day's closed receipts
// and whether one is open, beside the message.
TEST_F(RegisterTest, DurumKontrolReportsTheDaysReceiptsAndTheOpenOne)
{
    connectAndLogin();
    const auto receipt = [this](bool close) {
        expectOk(yk.FisBaslat());
        expectOk(yk.SatisYap(5, 1.0f, 10.0f));
        expectOk(yk.Odeme(0, 10.0f));
        expectOk(close ? yk.FisiKapat(false) : yk.FisiIptalEt());
    };
    const struct
    {
        const char *name;
        std::function<void()> step;
        int gununFisSayisi;
        bool acikFis;
        int sonFisNo;
    } cases[] = {
        {"a new day", [] {}, 0, false, 0},
        {"a receipt open", [this] { expectOk(yk.FisBaslat()); }, 0, true, 1},
        {"it is closed",
            [this] {
                expectOk(yk.SatisYap(5, 1.0f, 10.0f));
                expectOk(yk.Odeme(0, 10.0f));
                expectOk(yk.FisiKapat(false));
            },
            1, false, 1},
        {"a voided receipt does not count", [&] { receipt(false); }, 1, false, 2},
        {"another closed", [&] { receipt(true); }, 2, false, 3},
        {"after the Z report", [this] { expectOk(yk.ZRaporu()); }, 0, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        const YazarKasaCevap cevap = yk.DurumKontrol();
        const std::optional<YazarKasaDurumu> durum = YazarKasaDurumu::oku(cevap);
        ASSERT_TRUE(durum) << QJsonDocument(cevap.ekAlanlar).toJson().toStdString();
        EXPECT_EQ(durum->gununFisSayisi, c.gununFisSayisi);
        EXPECT_EQ(durum->acikFis, c.acikFis);
        EXPECT_EQ(durum->sonFisNo, std::optional<int>(c.sonFisNo));
    }
}

TEST(YazarKasaDurumu, IsUnknownWithoutTheFieldsOrOnARefusal)
{
    const struct
    {
        const char *name;
        YazarKasaCevap cevap;
        bool bilinir;
    } cases[] = {
        {"all fields", {0, true, {}, {{u"GununFisSayisi"_s, 4}, {u"AcikFis"_s, false}}}, true},
        {"a service without them", {0, true, u"Z No: 1"_s, {}}, false},
        {"refused", {99, false, {}, {{u"GununFisSayisi"_s, 4}, {u"AcikFis"_s, false}}}, false},
        {"count as text", {0, true, {}, {{u"GununFisSayisi"_s, u"4"_s}, {u"AcikFis"_s, false}}},
            false},
        {"count not whole", {0, true, {}, {{u"GununFisSayisi"_s, 4.5}, {u"AcikFis"_s, false}}},
            false},
        {"open flag missing", {0, true, {}, {{u"GununFisSayisi"_s, 4}}}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(YazarKasaDurumu::oku(c.cevap).has_value(), c.bilinir) << c.name;
}

// A Baglan the proxy would never send, straight on the wire: the register refuses it as
// malformed instead of taking the connection.
TEST(SimulatorRules, BaglanWithoutItsArgumentsIsRefused)
{
    SimulatorProcess sim;
    QString error;
    ASSERT_TRUE(sim.start(&error)) << error.toStdString();
    const QJsonObject gecerli {
        {u"IpAdres"_s, u"127.0.0.1"_s}, {u"Port"_s, 4444}, {u"TerminalNo"_s, u"T1"_s}};
    const auto without = [&](const QString &name) {
        QJsonObject args = gecerli;
        args.remove(name);
        return args;
    };
    const auto with = [&](const QString &name, const QJsonValue &value) {
        QJsonObject args = gecerli;
        args.insert(name, value);
        return args;
    };
    const struct
    {
        const char *name;
        QJsonValue args;
        int kod;
    } cases[] = {
        {"valid", gecerli, 0},
        {"no arguments", QJsonValue(), 2},
        {"empty arguments", QJsonObject(), 2},
        {"arguments not an object", QJsonArray {1, 2}, 2},
        {"no address", without(u"IpAdres"_s), 2},
        {"no port", without(u"Port"_s), 2},
        {"no terminal", without(u"TerminalNo"_s), 2},
        {"address as a number", with(u"IpAdres"_s, 127), 2},
        {"port as text", with(u"Port"_s, u"4444"_s), 2},
        {"port not whole", with(u"Port"_s, 44.5), 2},
        {"terminal as a number", with(u"TerminalNo"_s, 1), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, sim.port());
        ASSERT_TRUE(socket.waitForConnected(5000));
        QJsonObject request {{u"id"_s, 1}, {u"op"_s, u"Baglan"_s}};
        if (!c.args.isNull())
            request.insert(u"args"_s, c.args);
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        while (!socket.canReadLine() && socket.waitForReadyRead(5000))
            ;
        const QJsonObject answer = QJsonDocument::fromJson(socket.readLine()).object();
        EXPECT_EQ(answer.value(u"Kod"_s).toInt(-1), c.kod);
        EXPECT_EQ(answer.value(u"Basarili"_s).toBool(), c.kod == 0);
        // Only the accepted connection may go on.
        socket.write(R"({"id": 2, "op": "BaglantiDurumu", "args": {}})"
                     "\n");
        while (!socket.canReadLine() && socket.waitForReadyRead(5000))
            ;
        EXPECT_EQ(QJsonDocument::fromJson(socket.readLine()).object().value(u"Kod"_s).toInt(-1),
            c.kod == 0 ? 0 : 4);
    }
}

// Closing a receipt and the reports print, so they wait the longer time-out; the error of a
// silent service names the time it was given.
TEST_F(RegisterTest, ClosingAndReportsWaitTheirOwnTimeOut)
{
    TYazarKasa kasa(1000ms, 2000ms);
    const struct
    {
        const char *op;
        std::function<YazarKasaCevap()> call;
        const char *saniye;
    } cases[] = {
        {"FisBaslat", [&] { return kasa.FisBaslat(); }, "1 saniye"},
        {"DurumKontrol", [&] { return kasa.DurumKontrol(); }, "1 saniye"},
        {"FisiKapat", [&] { return kasa.FisiKapat(false); }, "2 saniye"},
        {"XRaporu", [&] { return kasa.XRaporu(); }, "2 saniye"},
        {"ZRaporu", [&] { return kasa.ZRaporu(); }, "2 saniye"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        sim.setFault(u"none"_s);
        ASSERT_TRUE(kasa.Baglan(u"127.0.0.1"_s, sim.port(), u"T1"_s).Basarili);
        sim.setFault(u"stall"_s);
        try {
            c.call();
            ADD_FAILURE() << "a stalled call returned";
        } catch (const NeskError &e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.op))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.saniye))) << e.text().toStdString();
        }
    }
}

TEST_F(RegisterTest, CallStartedWhileAnotherWaitsIsRefused)
{
    connectAndLogin();
    sim.setFault(u"stall"_s);
    QString nested;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        try {
            yk.DurumKontrol();
            nested = u"DurumKontrol returned"_s;
        } catch (const NeskError &e) {
            nested = e.text();
        }
    });
    timer.start(100);
    EXPECT_THROW(yk.FisBaslat(), NeskError);
    EXPECT_TRUE(nested.contains(u"önceki işlemi bekliyor"_s)) << nested.toStdString();
}
