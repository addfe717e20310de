/*
 * Checks how a ticket gets its price and how a payment in lira or euro is worked out from the
 * basket total. The first two tests compare SQL text alone and need no park data. The others add
 * lines through the sale fixture and then read the last basket line, the session row or the
 * payment fields of the shared state. Tests that change park rows put them back themselves, so the
 * order of change, reload, sale and reset matters in them.
 */
#include "SaleFixture.h"

#include "app/MainState.h"
#include "booth/KisiTipi.h"
#include "booth/SatisFormat.h"
#include "data/SqlDialect.h"
#include "support/BoothClockSql.h"

using namespace Qt::StringLiterals;

namespace {

TEST(FiyatSorgusuMetni, TheSessionTagAndThe21ArgumentsInOrder)
{
    // The dialect is fixed to T-SQL, so the expected texts are that server's wording whatever
    // database the other tests talk to.
    const SqlDialect tsql(SqlDialect::Kind::TSql);
    EXPECT_EQ(FiyatSorgusu::oturumGuncelleme(tsql, u"ab-12"_s, 501),
        u"UPDATE TOP(1) PORTAL_SESSION SET PORTALSELLERID = 501 WHERE ID = 'ab-12' --SESSIONID"_s);
    // Without an agency the statement still writes NULL, which takes an earlier agency off the
    // session. The text is compared whole, down to the two spaces before WHERE.
    EXPECT_EQ(FiyatSorgusu::oturumGuncelleme(tsql, u"ab-12"_s, std::nullopt),
        u"UPDATE TOP(1) PORTAL_SESSION SET PORTALSELLERID = NULL  WHERE ID = 'ab-12' --SESSIONID"_s);

    FiyatSorgusu::Istek istek;
    istek.urunId = 4901;
    istek.tarih = QDate(2026, 12, 15);
    // The guest type turns into a row of counts with a single 1: a child gives 1 at CHILD and 0 at
    // the other types, so the question asks for one guest.
    istek.kisiTipi = KisiTipi::Cocuk;
    istek.acenteId = 501;
    istek.biletTipiId = 91;
    istek.kampanyaId = 3;
    istek.kampanyaKodu = u"AILE4"_s;
    EXPECT_EQ(FiyatSorgusu::fiyatSorgusu(tsql, u"282"_s, u"ab-12"_s, u"1444"_s, istek),
        u"SELECT * FROM [dbo].[FN_PORTAL_TOURPRICE] (\n"
        "282, --PORTALID\n4901, --TOURID\nNULL, --TOURDATEID\n'2026-12-15', --FORDATE\n"
        "'TRY', --PRICECURRENCY\n0, --ADULT\n0, --TEEN\n1, --CHILD\n0, --BABY\n"
        "0, --SENIOR\n0, --STUDENT\n0, --CHILDNOBED\n0, --BABYNOBED\n'ab-12', --SESSION\n"
        "501, --PORTALSELLERID\n1444, --MARKETID\n0, --SP1\n0, --SP2\n0, --SP3\n"
        "91, --TICKETTYPEID\n3 --CAMPAIGNID\n)"_s);

    // A campaign counts only with its code typed; the guest types 3 and 4 are the specials.
    istek.kampanyaKodu.clear();
    // This type moves the single 1 from CHILD to SP2. The agency is reset below to show that an
    // empty optional is written as NULL, not as 0.
    istek.kisiTipi = KisiTipi::Rehber;
    istek.acenteId.reset();
    istek.biletTipiId.reset();
    // The session is written as a quoted literal, so the quote in x'y must come out doubled; a
    // single one would end the literal early.
    const QString sql = FiyatSorgusu::fiyatSorgusu(tsql, u"282"_s, u"x'y"_s, u"1453"_s, istek);
    EXPECT_TRUE(sql.contains(u"\nNULL --CAMPAIGNID\n"_s));
    EXPECT_TRUE(sql.contains(u"\n0, --SP1\n1, --SP2\n"_s));
    EXPECT_TRUE(sql.contains(u"\n'x''y', --SESSION\n"_s));
    EXPECT_TRUE(sql.contains(u"\nNULL, --PORTALSELLERID\n1453, --MARKETID\n"_s));
    // The market stands unquoted in the statement, so text that is not a plain number must throw
    // instead of being written in.
    EXPECT_ANY_THROW(FiyatSorgusu::fiyatSorgusu(tsql, u"282"_s, u"s"_s, u"1453 OR 1=1"_s, istek));
}

TEST(KurFiltresi, TodaysRowOfPortal282)
{
    EXPECT_EQ(DovizKurlari::kurFiltresi(SqlDialect(SqlDialect::Kind::TSql)),
        withBoothClock(u"PORTALID = 282 AND DATE = CAST(GETDATE() AS DATE)"_s));
}

class FiyatTest : public SaleFixture
{
protected:
    // Gives the price of the line added last. ASSERT macros cannot be used in a function that
    // returns a value, so an empty basket is reported with EXPECT and answered with -1, which
    // keeps last() from being called on an empty list.
    double sonFiyat()
    {
        EXPECT_FALSE(state().TSepet.isEmpty()) << messages().join(u'\n').toStdString();
        return state().TSepet.isEmpty() ? -1 : state().TSepet.last().FIYAT;
    }
};

TEST_F(FiyatTest, EachGuestTypeIsPricedAsOneGuestOfItsType)
{
    const struct
    {
        int urun;
        int tip;
        double fiyat;
    } cases[] = {
        {4901, KisiTipi::Yetiskin, 450},
        {4901, KisiTipi::Cocuk, 300},
        {4901, KisiTipi::Bebek, 0},
        {4901, KisiTipi::Engelli, 225},
        {4901, KisiTipi::Rehber, 0},
        {4902, KisiTipi::Cocuk, 400},
    };
    for (const auto &c : cases) {
        // With the basket emptied, the last line can only belong to this case. A free guest still
        // gets a line, so a price of 0 differs from the -1 of an empty basket.
        satis().sepet.temizle(false);
        ekle(c.urun, c.tip);
        EXPECT_DOUBLE_EQ(sonFiyat(), c.fiyat) << c.urun << " " << c.tip;
    }
}

TEST_F(FiyatTest, TheAgencyIsTaggedOnTheSessionAndCommissionComesOffOnlyWhenAsked)
{
    MainState &s = state();
    // Gives agency 501 its own adult rate of 100 for tour 4903. That is the price without the box;
    // with the box ticked the same ticket costs 85.
    park(u"INSERT INTO PACKAGETOUR_EXCURSIONRATES (PORTALID, PACKAGETOURID, PORTALSELLERID, "
         "ADULTPRICE, CHILDPRICE) VALUES (282, 4903, 501, 100, 80)"_s);
    satis().setAcente(501, u"GEZGIN TURIZM"_s);
    EXPECT_TRUE(s.secim.komisyonsuzEnabled);
    ekle(4903, KisiTipi::Yetiskin);
    EXPECT_DOUBLE_EQ(sonFiyat(), 100);
    satis().sepet.temizle(false);
    // Clearing the sale also drops the agency, as the NULL tag at the end of this test shows, so
    // it has to be chosen again before the box is ticked.
    satis().setAcente(501, u"GEZGIN TURIZM"_s);
    satis().setKomisyonsuz(true);
    ekle(4903, KisiTipi::Yetiskin);
    EXPECT_DOUBLE_EQ(sonFiyat(), 85);
    const auto tagged = s.queries.QRun(
        u"SELECT PORTALSELLERID FROM PORTAL_SESSION WHERE ID = '"_s + s.FSession + u"'"_s);
    EXPECT_EQ(tagged->value(0).toInt(), 501);

    // An agency without commission: the box changes nothing.
    satis().sepet.temizle(false);
    satis().setAcente(503, u"KAVRUPOL BELEDIYESI"_s);
    satis().setKomisyonsuz(true);
    ekle(4901, KisiTipi::Yetiskin);
    // This agency pays 350 where a sale without an agency pays 450, and ticking the box leaves the
    // 350 as it is.
    EXPECT_DOUBLE_EQ(sonFiyat(), 350);

    satis().sepet.temizle(false);
    // No agency is chosen this time. Pricing the line must write NULL over the tag, or the session
    // would keep the agency of the sale before.
    ekle(4901, KisiTipi::Yetiskin);
    const auto untagged = s.queries.QRun(
        u"SELECT PORTALSELLERID FROM PORTAL_SESSION WHERE ID = '"_s + s.FSession + u"'"_s);
    EXPECT_TRUE(untagged->value(0).isNull());
    // The checks above are EXPECT, which carry on after a failure, so a wrong price does not keep
    // the added rate from being removed.
    park(
        u"DELETE FROM PACKAGETOUR_EXCURSIONRATES WHERE PACKAGETOURID = 4903 AND PORTALSELLERID = 501"_s);
}

TEST_F(FiyatTest, ACampaignPricesOnlyWithItsCodeTyped)
{
    MainState &s = state();
    // The campaign is put straight into the state without its code, so the first line costs the
    // full 450 and only the second, added after the code is typed, costs 380.
    s.secim.kampanyaId = 3;
    s.secim.kampanyaAdi = u"Aile Paketi"_s;
    ekle(4901, KisiTipi::Yetiskin);
    EXPECT_DOUBLE_EQ(sonFiyat(), 450);
    satis().setKampanyaKodu(u"AILE4"_s);
    ekle(4901, KisiTipi::Yetiskin);
    EXPECT_DOUBLE_EQ(sonFiyat(), 380);
    EXPECT_EQ(s.TSepet.last().KAMPANYAADI, u"Aile Paketi"_s);
    // Same tour and guest type, yet a second line and not a higher count on the first.
    EXPECT_EQ(s.TSepet.size(), 2);
}

// Today's rates of the demo park, changed by a test and put back afterwards.
class KurTest : public SaleFixture
{
protected:
    void TearDown() override
    {
        // The row moved away by the missing-row case must come back to today first; the second
        // statement looks for today's row and would otherwise find none to reset.
        park(u"UPDATE STDEXCHANGERATES SET DATE = CURRENT_DATE WHERE PORTALID = 282 "
             "AND DATE = CURRENT_DATE - 1000"_s);
        park(u"UPDATE STDEXCHANGERATES SET EUR = 1 / 36.50 WHERE PORTALID = 282 "
             "AND DATE = CURRENT_DATE"_s);
    }
    // The rate is pasted in as SQL text, so NULL can be passed as well as a number. The rates are
    // reopened before the payment part is told, so that it works with the new value.
    void eur(const QString &rate)
    {
        park(u"UPDATE STDEXCHANGERATES SET EUR = %1 WHERE PORTALID = 282 AND DATE = CURRENT_DATE"_s
                 .arg(rate));
        satis().kurlar.ac();
        satis().odeme.kurlarAcildi();
    }
    // Baskets of 450 lira: one adult day ticket.
    void sepet450()
    {
        ekle(4901, KisiTipi::Yetiskin);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_DOUBLE_EQ(state().FSepetToplam, 450);
    }
};

TEST_F(KurTest, EuroAtThreeHundredthsConvertsTotalAndCash)
{
    MainState &s = state();
    eur(u"0.03"_s);
    sepet450();
    // A card amount is left in place to show that choosing euro empties and locks the card box.
    // The total becomes 450 * 0.03 = 13.50 EUR.
    s.odeme.txtKKarti = 50;
    satis().odeme.setDovizKodu(u"EUR"_s);
    EXPECT_TRUE(s.odeme.dovizToplamVisible);
    EXPECT_EQ(s.odeme.lblDovizToplam, u"13,50 EUR"_s);
    EXPECT_EQ(s.odeme.lblToplam, u"450,00 TRY"_s);
    EXPECT_EQ(s.odeme.lblTotal2, u"450,00 TRY"_s);
    EXPECT_FALSE(s.odeme.kKartiEnabled);
    EXPECT_EQ(s.odeme.txtKKarti, 0);
    EXPECT_EQ(s.odeme.lblParaUstuDoviz, u"EUR Euro"_s);
    EXPECT_NEAR(s.odeme.txtParaUstu, 13.5, 1e-9);

    // 20 EUR / 0.03 = 666.67 lira, which is 216.67 more than the total. Back in euro that is
    // -6.50: a negative remainder means change is due.
    satis().odeme.setAlan(Odeme::Alan::CurrNakit, 20);
    EXPECT_EQ(SatisFormat::odeme(s.odeme.txtNakit), u"666,67 "_s);
    EXPECT_TRUE(satis().odeme.paraUstuVar());
    EXPECT_EQ(satis().odeme.paraUstuEtiketi(), u"Para Üstü :"_s);
    EXPECT_EQ(SatisFormat::toplam(s.odeme.txtParaUstu), u"-6,50"_s);

    // The cash is set to 0 first so that the whole total is open again and the fill writes 13.50.
    satis().odeme.setAlan(Odeme::Alan::CurrNakit, 0);
    satis().odeme.kalaniDoldur(Odeme::Alan::CurrNakit);
    EXPECT_EQ(SatisFormat::odeme(s.odeme.txtCurrNakit), u"13,50 "_s);
    EXPECT_NEAR(s.odeme.txtParaUstu, 0, 1e-9);
    EXPECT_EQ(satis().odeme.CheckPayment(), Odeme::Kontrol::Tamam);

    satis().odeme.setDovizKodu(u"TRY"_s);
    EXPECT_TRUE(s.odeme.kKartiEnabled);
    EXPECT_FALSE(s.odeme.dovizToplamVisible);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'\n').toStdString();
}

TEST_F(KurTest, AMissingOrZeroRateBlocksForeignCashWithAMessage)
{
    MainState &s = state();
    const struct
    {
        const char *name;
        std::function<void()> arrange;
    } cases[] = {
        {"rate 0", [&] { eur(u"0"_s); }},
        {"rate NULL", [&] { eur(u"NULL"_s); }},
        {"no row for today",
            [&] {
                // The row is moved 1000 days back, not deleted, so that TearDown can find it and
                // move it to today again.
                park(u"UPDATE STDEXCHANGERATES SET DATE = CURRENT_DATE - 1000 WHERE PORTALID = 282 "
                     "AND DATE = CURRENT_DATE"_s);
                satis().kurlar.ac();
                satis().odeme.kurlarAcildi();
            }},
    };
    for (const auto &c : cases) {
        // Called by hand as a reset, so each case starts from the normal rate; the basket is
        // emptied next, or the 450 expected by sepet450 would grow with every round.
        TearDown();
        satis().sepet.temizle(false);
        c.arrange();
        sepet450();
        booth.prompt.messages.clear();
        // Written straight into the field, so it is the currency choice that has to work it in:
        // refused euro leaves 20 as lira, and 450 - 20 = 430 is still open.
        s.odeme.txtCurrNakit = 20;
        satis().odeme.setDovizKodu(u"EUR"_s);
        EXPECT_EQ(messages(), QStringList {Odeme::kurYokMesaji(u"EUR"_s)}) << c.name;
        EXPECT_EQ(s.odeme.dovizKodu, u"TRY"_s) << c.name;
        // The cash is taken as lira; nothing divided by zero.
        EXPECT_DOUBLE_EQ(s.odeme.txtNakit, 20) << c.name;
        EXPECT_DOUBLE_EQ(s.odeme.txtParaUstu, 430) << c.name;
        EXPECT_EQ(s.odeme.lblToplam, u"450,00"_s) << c.name;
        EXPECT_TRUE(s.odeme.kKartiEnabled) << c.name;
    }
}

TEST_F(KurTest, PaymentsEqualToTheTotalLeaveExactlyZero)
{
    MainState &s = state();
    sepet450();
    // 100.1 + 200.2 + 149.7 is 450, but none of the three has an exact binary form, so a plain
    // subtraction could leave a tiny rest and show the wrong label.
    satis().odeme.setAlan(Odeme::Alan::CurrNakit, 100.1);
    satis().odeme.setAlan(Odeme::Alan::KKarti, 200.2);
    satis().odeme.setAlan(Odeme::Alan::Diger, 149.7);
    EXPECT_EQ(SatisFormat::toplam(s.odeme.txtParaUstu), u"0,00"_s);
    EXPECT_FALSE(satis().odeme.paraUstuVar());
    EXPECT_EQ(satis().odeme.paraUstuEtiketi(), u"Kalan :"_s);
    satis().odeme.setAlan(Odeme::Alan::KKarti, 0);
    satis().odeme.setAlan(Odeme::Alan::CurrNakit, 300.3);
    // Compared without a tolerance: a rest too small to show in 0,00 would still fail here.
    EXPECT_EQ(s.odeme.txtParaUstu, 0.0);
}

} // namespace
