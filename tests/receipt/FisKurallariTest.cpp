#include "ReceiptFixture.h"

#include "fiscal/FisKurallari.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The line rules of the reprint query and of the receipt list, which the register tests
// below only touch in a few of their cases.
TEST(FisKurallari, ReprintRowsAreSplitAt8Point5PerCountUnlessCardSpecialBoothOrPlu2And4)
{
    const struct
    {
        const char *name;
        int plu;
        bool kartmi;
        QString booth;
        int cnt;
        double total;
        FisSatirlari expected;
    } cases[] = {
        {"PLU 2 whole", 2, false, u"12"_s, 1, 30, {{2, 30}}},
        {"PLU 4 whole", 4, false, u"12"_s, 2, 30, {{4, 30}}},
        {"PLU 5 split", 5, false, u"12"_s, 2, 30, {{5, 17}, {3, 13}}},
        {"PLU 1 split", 1, false, u"12"_s, 1, 20, {{1, 8.5}, {3, 11.5}}},
        {"card whole", 1, true, u"12"_s, 2, 30, {{1, 30}}},
        {"special booth whole", 1, false, u"1453"_s, 2, 30, {{1, 30}}},
        {"booth compared as text", 1, false, u"0040"_s, 1, 20, {{1, 8.5}, {3, 11.5}}},
        {"at 8.5 whole", 1, false, u"12"_s, 1, 8.5, {{1, 8.5}}},
        // Above 8.5 but not above 8.5 a head: a split would send a negative PLU 3 line.
        {"below 8.5 a head whole", 5, false, u"12"_s, 2, 12, {{5, 12}}},
        {"exactly 8.5 a head whole", 5, false, u"12"_s, 2, 17, {{5, 17}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            FisKurallari::yenidenBasimSatiri(c.plu, c.kartmi, c.booth, c.cnt, c.total), c.expected)
            << c.name;
    }
}

TEST(FisKurallari, ReceiptListRowsFollowTheirGroup)
{
    const struct
    {
        int grup;
        FisSatirlari expected;
    } cases[] = {
        {1, {{2, 40}}},
        {4, {{2, 40}}},
        {2, {{2, 30}}},
        {3, {{2, 17}, {3, 23}}},
        {0, {}},
        {5, {}},
    };
    for (const auto &c : cases) {
        // MIKTAR 2 at FIYAT 15 (30) against a TUTAR of 40 tells the sources apart.
        EXPECT_EQ(FisKurallari::listeSatiri(c.grup, 2, 2, 15, 40), c.expected) << "GRUP " << c.grup;
    }
}

TEST(FisKurallari, LimitIsJudgedOnWholeKurus)
{
    EXPECT_FALSE(FisKurallari::limitiAsar(1200.00, 1200));
    EXPECT_TRUE(FisKurallari::limitiAsar(1200.01, 1200));
    // 375 rows of 3.20 make 1200 lira, but a little more in binary.
    double toplam = 0;
    for (int i = 0; i < 375; ++i)
        toplam += 3.2;
    ASSERT_NE(toplam, 1200.0);
    EXPECT_FALSE(FisKurallari::limitiAsar(toplam, 1200));
    EXPECT_EQ(FisKurallari::limitMesaji(1200),
        u"1200 TL Üzeri Fiş Kesilemez. Satış Toplamınız 1200 TL Altında Olmalıdır."_s);
    EXPECT_EQ(FisKurallari::yazarkasaLimitMesaji(1200),
        u"Yazarkasadan 1200 TL nin Üzerinde Fiş Kesilemez. \re-Arşiv Kullanınız. "_s);
}
