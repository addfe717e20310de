/*
 * Tests how an expense slip's amount splits into deduction and payment, and how a slip is stored
 * or refused. The split is checked alone, in whole hundredths. The database tests take a slip from
 * yeniKayit, change it and pass it to Kaydet; the fixture first deletes the user's slips, because
 * both tests count rows.
 */
#include "finder/GiderPusulasi.h"
#include "finder/FinderFixture.h"
#include "finder/OrnekSatis.h"

using namespace Qt::StringLiterals;

namespace {

TEST(KesintiHesaplaTest, DeductionIsRoundedOnceAndThePaymentIsTheRest)
{
    // The amount is in currency units, cut and paid are in hundredths: 1000 at 20 % gives 20000
    // and 80000.
    struct Case
    {
        double amount, percent;
        qint64 cut, paid;
    };
    // In the last row 12345 hundredths at 17.5 % make 2160.375, so the deduction is 2160 and the
    // payment 12345 - 2160 = 10185.
    for (const Case c : {Case {1000, 20, 20000, 80000}, Case {0, 20, 0, 0},
             Case {1000, 0, 0, 100000}, Case {1000, 100, 100000, 0},
             // 33.33 × 15 % = 4.9995: the deduction 5.00, the payment 28.33.
             Case {33.33, 15, 500, 2833},
             // 0.05 × 10 % = 0.005: rounded up, never both halves rounded away.
             Case {0.05, 10, 1, 4}, Case {123.45, 17.5, 2160, 10185}}) {
        const Kesinti k = KesintiHesapla(c.amount, c.percent);
        EXPECT_EQ(k.CUTAMOUNT, c.cut) << c.amount << " @ " << c.percent;
        EXPECT_EQ(k.PAIDAMOUNT, c.paid) << c.amount << " @ " << c.percent;
        // Rounding both halves separately would break this sum: 0.05 at 10 % would give 1 + 5 = 6
        // hundredths instead of 5.
        EXPECT_EQ(k.CUTAMOUNT + k.PAIDAMOUNT, qint64(std::llround(c.amount * 100)));
    }
}

class GiderPusulasiTest : public FinderFixture
{
protected:
    void SetUp() override
    {
        FinderFixture::SetUp();
        state().FNeskID = 12;
        state().connections.DB.execute(
            u"DELETE FROM PORTAL_EXPENSERECEIPT WHERE CREATORID = ?"_s, {state().FUserId});
    }
};

// A new slip of 1000 at the default rate: deduction 200, payment 800, stored for this user
// and booth with the sale its PNR names, and listed among today's slips.
TEST_F(GiderPusulasiTest, ANewSlipIsStoredAndListed)
{
    const OrnekSatis s = OrnekSatis::yaz(state().connections.DB, {100}, 0, 100);
    GiderPusulasi g(state());
    GiderPusulasiKaydi slip = g.yeniKayit();
    EXPECT_EQ(slip.DATE, QDate::currentDate());
    EXPECT_EQ(slip.CURRENCY, u"TRY"_s);
    EXPECT_DOUBLE_EQ(slip.VATPERCENT, 20);
    slip.AMOUNT = 1000;
    slip.PNR = s.satirlar.first().pnr;
    slip.NAME = u"Şükrü"_s;
    slip.SURNAME = u"Çağlar"_s;
    slip.EXPLANATION = u"Kostüm kirası"_s;
    const Kesinti k = KesintiHesapla(slip.AMOUNT, slip.VATPERCENT);
    EXPECT_EQ(k.CUTAMOUNT, 20000);
    EXPECT_EQ(k.PAIDAMOUNT, 80000);
    ASSERT_TRUE(g.Kaydet(slip)) << booth.prompt.messages.join(u'\n').toStdString();
    EXPECT_GT(slip.ID, 0);
    // Kaydet has to refresh the list itself, as ac() has not been called yet.
    ASSERT_EQ(g.liste().size(), 1);
    const GiderPusulasiKaydi &kayit = g.liste().first();
    EXPECT_EQ(kayit.ID, slip.ID);
    EXPECT_EQ(kayit.RESID.toLongLong(), s.operationId());
    EXPECT_EQ(kayit.NAME, u"Şükrü"_s);
    EXPECT_EQ(kayit.CREATORID, 4);
    EXPECT_EQ(kayit.BOOTHID, 12);
    EXPECT_EQ(kayit.DATE, QDate::currentDate());
    EXPECT_EQ(
        scalar(u"SELECT PORTALID FROM PORTAL_EXPENSERECEIPT WHERE ID = ?"_s, {slip.ID}).toInt(),
        282);
    // Another user's slip and yesterday's slip are not in the list.
    state().connections.DB.execute(
        u"INSERT INTO PORTAL_EXPENSERECEIPT (PORTALID, AMOUNT, CREATORID,"
        " DATE) VALUES (282, 5, 99, CURRENT_DATE), (282, 5, 4,"
        " CURRENT_DATE - 1)"_s);
    // Each inserted row misses just one condition, the user or the day, so a reload that dropped
    // either condition would show two slips.
    g.ac();
    EXPECT_EQ(g.liste().size(), 1);
}

TEST_F(GiderPusulasiTest, BadSlipsAreRefusedAndNothingIsStored)
{
    GiderPusulasi g(state());
    struct Case
    {
        const char *name;
        std::function<void(GiderPusulasiKaydi &)> change;
        QString message;
    };
    // The cases after the two on the amount set AMOUNT to 5, so that the amount rule does not
    // answer first. The address is one character over its limit, and T'Y has the right length but
    // a quote in it.
    const QList<Case> cases {
        {"no amount", [](GiderPusulasiKaydi &) {}, u"Tutar sıfırdan büyük olmalıdır."_s},
        {"negative amount", [](GiderPusulasiKaydi &s) { s.AMOUNT = -5; },
            u"Tutar sıfırdan büyük olmalıdır."_s},
        {"rate over 100", [](GiderPusulasiKaydi &s) { s.AMOUNT = 5, s.VATPERCENT = 120; },
            u"Oran 0 ile 100 arasında olmalıdır."_s},
        {"long address",
            [](GiderPusulasiKaydi &s) { s.AMOUNT = 5, s.ADDRESS = QString(101, u'a'); },
            u"Adres en fazla 100 karakter olabilir."_s},
        {"currency", [](GiderPusulasiKaydi &s) { s.AMOUNT = 5, s.CURRENCY = u"T'Y"_s; },
            u"Döviz üç harfli bir para birimi kodu olmalıdır (TRY, EUR, ...)."_s},
    };
    for (const Case &c : cases) {
        // Without this the previous case's message would still be there and the comparison with a
        // one-message list would fail.
        booth.prompt.messages.clear();
        GiderPusulasiKaydi slip = g.yeniKayit();
        c.change(slip);
        EXPECT_FALSE(g.Kaydet(slip)) << c.name;
        EXPECT_EQ(booth.prompt.messages, QStringList {c.message}) << c.name;
    }
    EXPECT_EQ(
        scalar(u"SELECT COUNT(*) FROM PORTAL_EXPENSERECEIPT WHERE CREATORID = 4"_s).toInt(), 0);
}

} // namespace
