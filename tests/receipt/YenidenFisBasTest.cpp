/*
 * Checks how YenidenFisBas prints a guest's receipt a second time, against a simulated register. A
 * test stores a sale, opens the reprint for that sale's guest with ac(), and only then calls
 * FisiYenidenBas(), which works on the rows that ac() loaded. The outcome is read from the
 * receipts the register printed, the messages shown at the booth and the operations it received.
 * Receipts and messages pile up within one test, so later checks use positions or differences.
 */
#include "ReceiptFixture.h"

#include "fiscal/YenidenFisBas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Odemeler = QList<QPair<int, double>>;

// The reprint of one guest's receipt, as the finder's dialog runs it.
class YenidenFisBasTest : public ReceiptFixture
{
protected:
    // The base SetUp comes first because it has to provide state() and fis, which the constructor
    // call below uses.
    void SetUp() override
    {
        ReceiptFixture::SetUp();
        basim = std::make_unique<YenidenFisBas>(state(), *fis);
    }

    // Opens the reprint rows of the guest of the operation's first row.
    void ac(const Satis &satis)
    {
        const qint64 op = satisKaydet(satis);
        basim->ac(misafirUid(op));
    }

    // Belongs to the derived class, so it is destroyed before the members of ReceiptFixture it was
    // built on.
    std::unique_ptr<YenidenFisBas> basim;
};

} // namespace

TEST_F(YenidenFisBasTest, QueryGathersTheGuestsOperationUnderItsProduct)
{
    Satis satis {{{4931, 1, 10}, {4931, 1, 20}}, 25, 5};
    satis.yenidenBasimIzni = true;
    ac(satis);
    RecordSet &q = basim->q();
    ASSERT_EQ(q.recordCount(), 1);
    // Both rows are product 4931 and collapse into one record: PLU 5, count 1 + 1 = 2, total 10 +
    // 20 = 30.
    EXPECT_EQ(q.value(u"PLU"_s).toInt(), 5);
    EXPECT_EQ(q.value(u"CNT"_s).toInt(), 2);
    EXPECT_EQ(q.value(u"TOTAL"_s).toDouble(), 30);
    EXPECT_EQ(q.value(u"BOOTHNO"_s).toInt(), 12);
    EXPECT_FALSE(q.value(u"ISCARD"_s).toBool());
    EXPECT_EQ(basim->CASH(), 25);
    EXPECT_EQ(basim->CCARD(), 5);
    EXPECT_TRUE(basim->tamamEnabled());
    EXPECT_FALSE(basim->uyariVisible());
}

TEST_F(YenidenFisBasTest, WithoutPermissionTamamIsDisabledAndTheNoticeShown)
{
    ac({{{4931, 1, 10}}, 10});
    EXPECT_FALSE(basim->tamamEnabled());
    EXPECT_TRUE(basim->uyariVisible());

    // No sale has this UID, so ac() must replace the previous guest's row with an empty set and
    // still leave the button off.
    basim->ac(u"00000000-0000-4000-8000-999999999999"_s);
    EXPECT_TRUE(basim->q().isEmpty());
    EXPECT_FALSE(basim->tamamEnabled());
    EXPECT_TRUE(basim->uyariVisible());
}

TEST_F(YenidenFisBasTest, ReprintSplitsAt8Point5PerRowCountAndPaysCashAndCard)
{
    ac({{{4931, 1, 10}, {4931, 1, 20}}, 25, 5});
    ASSERT_TRUE(basim->FisiYenidenBas()) << kasa->log().toStdString();
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 1);
    // One count is worth 8.5 under PLU 5, so two make 17, and the remaining 30 - 17 = 13 goes to
    // PLU 3.
    EXPECT_EQ(list[0].satirlar, (FisSatirlari {{5, 17}, {3, 13}}));
    // Payment type 0 carries the cash and 1 the card amount; together they equal the 30 of the
    // lines.
    EXPECT_EQ(list[0].odemeler, (Odemeler {{0, 25}, {1, 5}}));
    EXPECT_EQ(basim->q().recNo(), 0);
}

TEST_F(YenidenFisBasTest, CardAndSpecialBoothRowsAreReprintedWhole)
{
    ac({{{4925, 1, 450}}, 450});
    ASSERT_TRUE(basim->FisiYenidenBas()) << kasa->log().toStdString();
    Satis ozel {{{4901, 2, 40}}, 40};
    // For this booth the 40 stays one line under PLU 1, with no 8.5 share taken out for its two
    // counts.
    ozel.gise = 41;
    ac(ozel);
    ASSERT_TRUE(basim->FisiYenidenBas()) << kasa->log().toStdString();
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].satirlar, (FisSatirlari {{2, 450}}));
    EXPECT_EQ(list[1].satirlar, (FisSatirlari {{1, 40}}));
}

TEST_F(YenidenFisBasTest, ZeroSumIsRefusedAndTheStartedReceiptVoided)
{
    ac({{{4930, 1, 0}}, 0});
    EXPECT_FALSE(basim->FisiYenidenBas());
    EXPECT_EQ(messages(), QStringList {u"Sıfır tutarlı fiş kesilemez!"_s});
    // The sum is judged only after FisBaslat, so refusing it must also cancel the receipt already
    // begun; no line or payment is sent in between.
    EXPECT_EQ(islemler(),
        QStringList({u"Baglan"_s, u"KasiyerGiris"_s, u"FisBaslat"_s, u"FisiIptalEt"_s}));
    EXPECT_EQ(iptalSayisi(), 1);
}

TEST_F(YenidenFisBasTest, PaymentsMustMatchTheSumWithinOneKurus)
{
    // The cases lie on both sides of the sum of 100. A gap of 0.005 passes and one of 0.02 does
    // not, whether too little or too much was paid.
    const struct
    {
        double nakit;
        bool kabul;
    } cases[] = {{99.995, true}, {99.98, false}, {100.005, true}, {100.02, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nakit);
        booth.prompt.messages.clear();
        // Earlier rounds leave their receipts in the list, so the check below counts from here.
        const qsizetype onceki = fisler().size();
        // Payments off by a kuruş or more exist only in sales from before the park checked them.
        Satis satis({{4932, 1, 100}}, c.nakit);
        satis.eskiKayit = true;
        ac(satis);
        EXPECT_EQ(basim->FisiYenidenBas(), c.kabul);
        EXPECT_EQ(fisler().size(), onceki + (c.kabul ? 1 : 0));
        if (c.kabul) {
            EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(messages().size(), 1);
            EXPECT_EQ(messages()[0], YenidenFisBas::farkMesaji(qAbs(100 - c.nakit)));
        }
    }
    // The difference is shown unrounded: 100 - 99.98 is slightly under 0.02 in binary floating
    // point, and the text keeps those digits behind a decimal comma.
    EXPECT_EQ(YenidenFisBas::farkMesaji(100 - 99.98),
        u"Ödemeler ile fiş toplamı denk değil. Fark:0,019999999999996"_s);
    EXPECT_EQ(
        YenidenFisBas::farkMesaji(1234.5), u"Ödemeler ile fiş toplamı denk değil. Fark:1234,5"_s);
}

// A permitted reprint prints every receipt of the operation again, also those recorded as
// issued, and adds no record: the records stay those of the first issue.
TEST_F(YenidenFisBasTest, SplitModeReprintsTheWholeOperationFromTheReceiptList)
{
    state().SplitReceiptsByLimit = true;
    Satis satis {{{4931, 7, 700}, {4931, 6, 600}}, 1300};
    satis.yenidenBasimIzni = true;
    const qint64 op = satisKaydet(satis);
    // The first issue has to come before the reprint: it leaves two receipt records, whose number
    // must be the same at the end.
    ASSERT_TRUE(fis->FisKes2(op)) << kasa->log().toStdString();
    ASSERT_EQ(kayitlar(op).size(), 2);

    basim->ac(misafirUid(op));
    ASSERT_TRUE(basim->FisiYenidenBas()) << kasa->log().toStdString();
    const QList<Fis> list = fisler();
    ASSERT_EQ(list.size(), 4);
    // Entries 0 and 1 are the first issue, 2 and 3 the reprint. Each amount stays whole under PLU
    // 5, without the 8.5 split.
    EXPECT_EQ(list[2].satirlar, (FisSatirlari {{5, 700}}));
    EXPECT_EQ(list[3].satirlar, (FisSatirlari {{5, 600}}));
    EXPECT_EQ(kayitlar(op).size(), 2);
    EXPECT_FALSE(state().FFisKesildi);
}

TEST_F(YenidenFisBasTest, RegisterDownKeepsTheDialogOpen)
{
    ac({{{4931, 1, 10}}, 10});
    // The register stops after ac(), so the rows are loaded and it is the printing itself that
    // fails. The false result is the caller's only sign, as no message goes to the prompt.
    sim.stop();
    EXPECT_FALSE(basim->FisiYenidenBas());
    EXPECT_TRUE(messages().isEmpty());
}
