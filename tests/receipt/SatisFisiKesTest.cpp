/*
 * Calls SatisFisiKes directly, without the checks and questions that come before it on the sale
 * screen, and compares what the register received with what the basket and the payments should
 * give. A table of baskets covers how rows turn into receipt lines for different booths. The
 * single tests cover change, foreign cash, open accounts, refusals and a sale that already has its
 * receipt. Results are read from the simulator's journal and its list of operations, so both the
 * content and the order of the calls are checked.
 */
#include "ReceiptFixture.h"

#include "fiscal/FisKurallari.h"
#include "sale/Odeme.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One call of sepeteEkle: fiyat is the price of one piece, so the row's amount is miktar x fiyat.
struct SepetSatiri
{
    int plu;
    int miktar;
    double fiyat;
    bool kartmi = false;
};

struct SepetFisiCase
{
    const char *name;
    // The booth number is text and is compared as text, which the case with 040 relies on.
    QString gise;
    QList<SepetSatiri> satirlar;
    FisSatirlari beklenen;
};

class SepetFisi : public ReceiptFixture, public ::testing::WithParamInterface<SepetFisiCase>
{
};

void PrintTo(const SepetFisiCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

// The basket's receipt as the register received it, paid in cash to the kuruş.
TEST_P(SepetFisi, BasketRowsBecomeTheseLines)
{
    const SepetFisiCase &c = GetParam();
    MainState &s = state();
    s.FNeskNo = c.gise;
    for (const SepetSatiri &satir : c.satirlar)
        sepeteEkle(satir.plu, satir.miktar, satir.fiyat, satir.kartmi);
    // Paying exactly the total leaves no change, so the register must get a single payment of type
    // 0 with the full amount.
    odeme().setAlan(Odeme::Alan::CurrNakit, s.FSepetToplam);

    ASSERT_TRUE(fis->SatisFisiKes()) << kasa->log().toStdString();
    EXPECT_TRUE(s.FFisKesildi);
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].satirlar, c.beklenen);
    EXPECT_EQ(list[0].odemeler, (QList<QPair<int, double>> {{0, s.FSepetToplam}}));

    // The register expects a fixed order: connect, log in the cashier, start, one SatisYap for
    // each receipt line, pay, check the status, close. A split basket row therefore counts twice.
    QStringList beklenenIslemler {u"Baglan"_s, u"KasiyerGiris"_s, u"FisBaslat"_s};
    for (qsizetype i = 0; i < c.beklenen.size(); ++i)
        beklenenIslemler << u"SatisYap"_s;
    beklenenIslemler << u"Odeme"_s << u"DurumKontrol"_s << u"FisiKapat"_s;
    EXPECT_EQ(islemler(), beklenenIslemler);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

// An entry row keeps 8.5 per ticket on PLU 1 and moves the rest to PLU 3: 3 x 12.5 = 37.5 becomes
// 25.5 and 12, and 8.5 itself is not split. Card rows, other PLUs and the booths 40, 41, 1053 and
// 1453 keep the row whole. The tests are named by index because the descriptions contain spaces,
// which GoogleTest does not accept in names.
INSTANTIATE_TEST_SUITE_P(Kurallar, SepetFisi,
    ::testing::Values(
        SepetFisiCase {"entry above 8.5 is split", u"12"_s, {{1, 2, 20}}, {{1, 17}, {3, 23}}},
        SepetFisiCase {"entry at 8.5 stays whole", u"12"_s, {{1, 2, 8.5}}, {{1, 17}}},
        SepetFisiCase {"booth 1053 keeps it whole", u"1053"_s, {{1, 2, 20}}, {{1, 40}}},
        SepetFisiCase {"booth 40 keeps it whole", u"40"_s, {{1, 3, 10}}, {{1, 30}}},
        SepetFisiCase {"booth 41 keeps it whole", u"41"_s, {{1, 1, 25}}, {{1, 25}}},
        SepetFisiCase {"booth 1453 keeps it whole", u"1453"_s, {{1, 1, 25}}, {{1, 25}}},
        SepetFisiCase {"booth 040 is not booth 40", u"040"_s, {{1, 1, 25}}, {{1, 8.5}, {3, 16.5}}},
        SepetFisiCase {"other PLU stays whole", u"12"_s, {{5, 2, 15}}, {{5, 30}}},
        SepetFisiCase {"card row stays whole", u"12"_s, {{1, 1, 300, true}}, {{1, 300}}},
        SepetFisiCase {"rows in basket order", u"12"_s,
            {{2, 1, 250, true}, {1, 3, 12.5}, {4, 2, 20}},
            {{2, 250}, {1, 25.5}, {3, 12}, {4, 40}}}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

class SatisFisiKes : public ReceiptFixture
{
};

TEST_F(SatisFisiKes, CashIsSentNetOfChangeAndCardAsItIs)
{
    sepeteEkle(1, 2, 20);
    // The total is 40, so 25 by card and 50 in cash give 35 back, and 50 - 35 = 15 is sent as
    // cash. The register then sees an exact payment and reports no change of its own. A negative
    // txtParaUstu means change.
    odeme().setAlan(Odeme::Alan::KKarti, 25);
    odeme().setAlan(Odeme::Alan::CurrNakit, 50);
    ASSERT_LT(state().odeme.txtParaUstu, 0);

    ASSERT_TRUE(fis->SatisFisiKes()) << kasa->log().toStdString();
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].odemeler, (QList<QPair<int, double>> {{0, 15}, {1, 25}}));
    EXPECT_EQ(list[0].paraUstu, 0);
}

TEST_F(SatisFisiKes, ForeignCashIsSentAsTheLiraKept)
{
    // The rates have to be loaded before one can be read. The rate is in euros for one lira here,
    // as the lira amount is multiplied by it.
    satis().kurlar.ac();
    const std::optional<double> kur = satis().kurlar.kur(u"EUR"_s);
    ASSERT_TRUE(kur) << "the demo park has today's rates";
    sepeteEkle(5, 1, 100);
    odeme().setDovizKodu(u"EUR"_s);
    // Five lira worth of euros too many: the change is given in euros.
    odeme().setAlan(Odeme::Alan::CurrNakit, 105 * *kur);
    ASSERT_LT(state().odeme.txtParaUstu, 0);

    ASSERT_TRUE(fis->SatisFisiKes()) << kasa->log().toStdString();
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 1);
    // 105 lira worth of euros came in and 5 went back, so the register gets 100 in lira.
    EXPECT_EQ(list[0].odemeler, (QList<QPair<int, double>> {{0, 100}}));
}

TEST_F(SatisFisiKes, OpenAccountIsPaidOnlyInAnOpenAccountSale)
{
    sepeteEkle(1, 1, 8.5);
    sepeteEkle(5, 1, 91.5);
    state().secim.acenteId = 501;
    state().acikHesapmi = true;
    // The rows were totalled before the agency and the open account were set. Only this second
    // calculation puts the whole 8.5 + 91.5 = 100 into txtDiger, which is then sent as payment
    // type 2.
    odeme().RecalcTotals();
    ASSERT_EQ(state().odeme.txtDiger, 100);

    ASSERT_TRUE(fis->SatisFisiKes()) << kasa->log().toStdString();
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].odemeler, (QList<QPair<int, double>> {{2, 100}}));
}

TEST_F(SatisFisiKes, RefusedCloseIsNotAPrintedReceiptAndIsVoided)
{
    // An open-account amount in a sale that is not booked to an open account is no payment
    // of the receipt, so the register does not close it.
    sepeteEkle(5, 1, 100);
    // acikHesapmi stays false, which is the one difference from the open-account test above.
    state().secim.acenteId = 501;
    odeme().setAlan(Odeme::Alan::Diger, 100);

    EXPECT_FALSE(fis->SatisFisiKes());
    EXPECT_FALSE(state().FFisKesildi);
    EXPECT_TRUE(fisler().isEmpty());
    EXPECT_EQ(iptalSayisi(), 1);
    // The void must follow the refused close directly, or the register would be left with an open
    // receipt.
    EXPECT_EQ(
        islemler().mid(islemler().size() - 2), QStringList({u"FisiKapat"_s, u"FisiIptalEt"_s}));
    EXPECT_TRUE(kasa->log().contains(u"Ödemeler fiş toplamını karşılamıyor"_s))
        << kasa->log().toStdString();
}

TEST_F(SatisFisiKes, ReceiptOfAStoredSaleIsRecordedAndNeverPrintedAgain)
{
    MainState &s = state();
    // Stored as 25 in cash and 15 by card. The basket below takes 30 in cash and gives 5 back, so
    // the recorded cash must be the net 25.
    s.LastOperationId = int(satisKaydet({{{4901, 2, 40}}, 25, 15}));
    sepeteEkle(1, 2, 20);
    odeme().setAlan(Odeme::Alan::KKarti, 15);
    odeme().setAlan(Odeme::Alan::CurrNakit, 30);
    ASSERT_TRUE(fis->SatisFisiKes()) << kasa->log().toStdString();
    EXPECT_EQ(
        kayitlar(s.LastOperationId), (QList<KesilenFis> {{s.LastOperationId, 1, 40, 25, 15}}));

    // As after a restart with the sale still to be receipted.
    s.FFisKesildi = false;
    // The new object remembers nothing of the first receipt and the flag has been cleared, so only
    // the park database can tell that the operation has its receipt. The call must then succeed
    // and set the flag without sending anything.
    FisIslemleri yeniden(s, *kasa);
    const qsizetype gonderilen = islemler().size();
    EXPECT_TRUE(yeniden.SatisFisiKes());
    EXPECT_TRUE(s.FFisKesildi);
    EXPECT_EQ(islemler().size(), gonderilen);
    EXPECT_EQ(fisler().size(), 1);
}

TEST_F(SatisFisiKes, RowAboveTheLimitIsRefusedBeforeTheReceiptStarts)
{
    // One row of 1300 is above the limit of 1200. The list of operations ends after Baglan, so the
    // refusal comes before the cashier login and there is no open receipt to void.
    state().ReceiptLimit = 1200;
    sepeteEkle(5, 1, 1300);
    odeme().setAlan(Odeme::Alan::CurrNakit, 1300);

    EXPECT_FALSE(fis->SatisFisiKes());
    EXPECT_EQ(messages(), QStringList {FisKurallari::yazarkasaLimitMesaji(1200)});
    EXPECT_EQ(islemler(), QStringList {u"Baglan"_s});
    EXPECT_FALSE(state().FFisKesildi);
}

TEST_F(SatisFisiKes, NoReceiptBoothSendsNothing)
{
    state().NoFiscalReceipt = true;
    sepeteEkle(1, 2, 20);
    // Nothing to print counts as success, so the caller can go on with the sale.
    EXPECT_TRUE(fis->SatisFisiKes());
    EXPECT_TRUE(islemler().isEmpty());
}

TEST_F(SatisFisiKes, RegisterDownGivesFalseWithTheReasonInTheLog)
{
    sepeteEkle(1, 2, 20);
    // The simulator is stopped after SetUp, so the first connection attempt fails. One log line is
    // expected, and no receipt may be marked as issued.
    sim.stop();
    EXPECT_FALSE(fis->SatisFisiKes());
    EXPECT_FALSE(state().FFisKesildi);
    ASSERT_EQ(kasa->logSatirlari().size(), 1);
    EXPECT_TRUE(kasa->logSatirlari()[0].startsWith(u"Bağlantı Kurulamadı. Hata: "_s));
}
