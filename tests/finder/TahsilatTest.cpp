#include "data/Transaction.h"
#include "finder/Tahsilat.h"
#include "finder/BiletIade.h"
#include "finder/FinderFixture.h"
#include "finder/OrnekSatis.h"
#include "support/LedgerBalance.h"

using namespace Qt::StringLiterals;

namespace {

class TahsilatTest : public FinderFixture
{
protected:
    Connection &db() { return state().connections.DB; }
    struct Odeme
    {
        double card, cash, curramount;
    };
    Odeme odeme(qint64 id)
    {
        QSqlQuery q = db().execute(u"SELECT COALESCE(PAYMENTCARD,0), COALESCE(PAYMENTCASH,0),"
                                   " COALESCE(PAYMENTCASH_CURRAMOUNT,0)"
                                   " FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
            {id});
        q.next();
        return {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    }
    QVariant taksit(const OrnekSatis &s)
    {
        return scalar(
            u"SELECT INSTALLMENT FROM BASKET_PROFILE WHERE ID = ?"_s, {s.basketProfileId});
    }
    // A guest refunded at the booth, as "Bilet İade" does it; the procedure's words.
    QString iadeEt(qint64 guestId)
    {
        QSqlQuery q
            = db().execute(BiletIade::sorgu(db().dialect()), {guestId, u"Yağmur"_s, 4, u"12"_s});
        return q.next() ? q.value(0).toString() : QString();
    }
};

// A PNR of any line of the sale leads to the operation row, and the sale's total is what was
// sold, whatever the amounts entered.
TEST_F(TahsilatTest, AnyPnrOfTheSaleFindsItsOperationRowAndTotal)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {60, 30, 10}, 100, 0);
    db().execute(u"UPDATE BASKET_PROFILE SET INSTALLMENT = 3 WHERE ID = ?"_s, {s.basketProfileId});
    for (const OrnekSatis::Satir &satir : s.satirlar) {
        Tahsilat t(state());
        ASSERT_TRUE(t.TahsilatBul(satir.pnr)) << satir.pnr.toStdString();
        EXPECT_EQ(t.kayit()->ID, s.operationId());
        EXPECT_EQ(t.kayit()->toplam, 10000);
        EXPECT_EQ(t.kayit()->PAYMENTCARD, 10000);
        EXPECT_EQ(t.kayit()->INSTALLMENT, 3);
    }
    // A refunded line still counts what it sold: its total went down by what the refund paid
    // back, which is recorded.
    ASSERT_FALSE(iadeEt(s.satirlar.at(2).guestId).isEmpty());
    ASSERT_EQ(scalar(u"SELECT RESSTATEID FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
                  {s.satirlar.at(2).id})
                  .toInt(),
        2);
    Tahsilat t(state());
    ASSERT_TRUE(t.TahsilatBul(s.satirlar.at(1).pnr));
    EXPECT_EQ(t.kayit()->toplam, 10000);
    EXPECT_EQ(t.kayit()->kartIadesi, 1000);
    EXPECT_TRUE(LedgerBalance::holds(db(), s.operationId()));
}

// After a partial refund the payments are matched against what was sold, and never fall below
// what went back by card or in cash; whatever is saved, the sale's ledger holds.
TEST_F(TahsilatTest, AfterARefundOnlySavesThatKeepTheLedgerGoThrough)
{
    struct Case
    {
        const char *name;
        double card, cash; // as the sale was paid
        qint64 kart, nakit; // as entered
        QString message; // empty: saved
    };
    const Case cases[] = {
        {"cash sale kept as it was", 0, 100, 0, 10000, {}},
        {"cash sale moved partly to card", 0, 100, 6000, 4000, {}},
        {"cash lowered by the refund", 0, 100, 0, 6000, Tahsilat::tamamlaMesaji()},
        {"cash below what went back in cash", 0, 100, 7000, 3000,
            Tahsilat::nakitIadesiMesaji(4000)},
        {"card sale moved partly to cash", 100, 0, 5000, 5000, {}},
        {"card lowered by the refund", 100, 0, 6000, 0, Tahsilat::tamamlaMesaji()},
        {"card below what went back to the card", 100, 0, 3000, 7000,
            Tahsilat::kartIadesiMesaji(4000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const OrnekSatis s = OrnekSatis::yaz(db(), {60, 40}, c.card, c.cash);
        ASSERT_FALSE(iadeEt(s.satirlar.at(1).guestId).isEmpty());
        ASSERT_TRUE(LedgerBalance::holds(db(), s.operationId()));
        booth.prompt.messages.clear();
        Tahsilat t(state());
        ASSERT_TRUE(t.TahsilatBul(s.satirlar.first().pnr));
        EXPECT_EQ(t.kayit()->toplam, 10000);
        EXPECT_EQ(t.Kaydet(c.kart, c.nakit, u"0"_s), c.message.isEmpty());
        EXPECT_EQ(
            booth.prompt.messages, c.message.isEmpty() ? QStringList() : QStringList {c.message});
        const Odeme op = odeme(s.operationId());
        EXPECT_DOUBLE_EQ(op.card, c.message.isEmpty() ? Lira(c.kart) : c.card);
        EXPECT_DOUBLE_EQ(op.cash, c.message.isEmpty() ? Lira(c.nakit) : c.cash);
        EXPECT_NEAR(LedgerBalance::imbalance(db(), s.operationId()), 0, 0.005);
    }
}

// A refund on another booth between finding the sale and saving it is seen under the operation
// row's lock: the save stops, shows the new amounts, and the next save is checked against them.
TEST_F(TahsilatTest, ARefundWhileThePageIsOpenIsSeenBeforeSaving)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {60, 40}, 100, 0);
    Tahsilat t(state());
    ASSERT_TRUE(t.TahsilatBul(s.satirlar.first().pnr));
    ASSERT_FALSE(iadeEt(s.satirlar.at(1).guestId).isEmpty());
    EXPECT_FALSE(t.Kaydet(3000, 7000, u"0"_s));
    EXPECT_EQ(booth.prompt.messages, QStringList {Tahsilat::degistiMesaji()});
    EXPECT_EQ(t.kayit()->kartIadesi, 4000);
    EXPECT_FALSE(t.Kaydet(3000, 7000, u"0"_s));
    EXPECT_EQ(booth.prompt.messages.last(), Tahsilat::kartIadesiMesaji(4000));
    EXPECT_DOUBLE_EQ(odeme(s.operationId()).card, 100);
    EXPECT_TRUE(LedgerBalance::holds(db(), s.operationId()));
}

TEST_F(TahsilatTest, OnlyBoothSalesOfBooths1To73OnChannel1AreFound)
{
    struct Case
    {
        int booth, channel;
        bool found;
    };
    for (const Case c : {Case {1, 1, true}, Case {73, 1, true}, Case {74, 1, false},
             Case {0, 1, false}, Case {12, 4, false}, Case {12, 2, false}}) {
        const OrnekSatis s = OrnekSatis::yaz(db(), {50}, 0, 50, 0, c.booth, c.channel);
        booth.prompt.messages.clear();
        Tahsilat t(state());
        EXPECT_EQ(t.TahsilatBul(s.satirlar.first().pnr), c.found) << c.booth << '/' << c.channel;
        EXPECT_EQ(booth.prompt.messages,
            c.found ? QStringList() : QStringList {Tahsilat::bulunamadiMesaji()});
    }
}

// Total 100 paid as 60 card and 40 cash, found through the second line's PNR: the payments
// stand on the operation row only, every other row of the sale holds none, and the
// instalments go to the sale's basket profile.
TEST_F(TahsilatTest, SavingPutsThePaymentsOnTheOperationRowAlone)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {70, 30}, 0, 100);
    // A stray payment on the second line, as an earlier save through its PNR left it before
    // the park checked its operations: written past the park's triggers.
    {
        Transaction eski(db());
        db().execute(u"SET LOCAL session_replication_role = replica"_s);
        db().execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCARD = 5, PAYMENTCASH = 5,"
                     " PAYMENTCASH_CURRAMOUNT = 5 WHERE ID = ?"_s,
            {s.satirlar.at(1).id});
        eski.commit();
    }
    Tahsilat t(state());
    ASSERT_TRUE(t.TahsilatBul(s.satirlar.at(1).pnr));
    ASSERT_TRUE(t.Kaydet(6000, 4000, u"6"_s)) << booth.prompt.messages.join(u'\n').toStdString();
    const Odeme op = odeme(s.operationId());
    EXPECT_DOUBLE_EQ(op.card, 60);
    EXPECT_DOUBLE_EQ(op.cash, 40);
    EXPECT_DOUBLE_EQ(op.curramount, 40);
    const Odeme other = odeme(s.satirlar.at(1).id);
    EXPECT_DOUBLE_EQ(other.card, 0);
    EXPECT_DOUBLE_EQ(other.cash, 0);
    EXPECT_DOUBLE_EQ(other.curramount, 0);
    EXPECT_EQ(taksit(s).toInt(), 6);
    EXPECT_EQ(
        scalar(u"SELECT UPDATEUSER FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {s.operationId()})
            .toInt(),
        4);
    // The money of the sale adds up: totals = card + cash + open account.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT SUM(TOTAL) - SUM(PAYMENTCARD) - SUM(PAYMENTCASH)"
                            " - SUM(COALESCE(PAYMENTOPEN,0)) FROM PACKAGETOUR_RESERVATION"
                            " WHERE OPERATIONID = ?"_s,
                         {s.operationId()})
                         .toDouble(),
        0);
}

// Refusals come before anything is written: the stored payments and instalments stay.
TEST_F(TahsilatTest, RefusedSavesChangeNothing)
{
    struct Case
    {
        const char *name;
        qint64 card, cash;
        QString taksit;
        QVariant cashCurrency;
        QString message;
    };
    const QString tamamla = Tahsilat::tamamlaMesaji();
    for (const Case &c : {
             Case {"a kuruş short", 5999, 4000, u"0"_s, 142, tamamla},
             Case {"a kuruş over", 6000, 4001, u"0"_s, 142, tamamla},
             Case {"rounding to whole lira hid 0.40", 6000, 3960, u"0"_s, 142, tamamla},
             Case {"negative card", -1000, 11000, u"0"_s, 142, Tahsilat::eksiTutarMesaji()},
             Case {"empty instalments", 6000, 4000, u""_s, 142, Tahsilat::taksitMesaji()},
             Case {"instalments pasted as SQL", 6000, 4000, u"1; DELETE FROM BASKET_PROFILE"_s, 142,
                 Tahsilat::taksitMesaji()},
             Case {"one instalment", 6000, 4000, u"1"_s, 142, Tahsilat::taksitMesaji()},
             Case {"cash taken in euro", 6000, 4000, u"0"_s, 8, Tahsilat::dovizliNakitMesaji()},
         }) {
        const OrnekSatis s = OrnekSatis::yaz(db(), {100}, 0, 100, 0, 12, 1, c.cashCurrency);
        booth.prompt.messages.clear();
        Tahsilat t(state());
        ASSERT_TRUE(t.TahsilatBul(s.satirlar.first().pnr)) << c.name;
        EXPECT_FALSE(t.Kaydet(c.card, c.cash, c.taksit)) << c.name;
        EXPECT_EQ(booth.prompt.messages, QStringList {c.message}) << c.name;
        const Odeme op = odeme(s.operationId());
        EXPECT_DOUBLE_EQ(op.card, 0) << c.name;
        EXPECT_DOUBLE_EQ(op.cash, 100) << c.name;
        EXPECT_EQ(taksit(s).toInt(), 0) << c.name;
    }
}

// A foreign-cash sale can still move its card part when the cash stays as it is; the open
// account counts towards the total.
TEST_F(TahsilatTest, ForeignCashAndOpenAccountSales)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {100}, 20, 50, 30, 12, 1, 8);
    db().execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH_CURRAMOUNT = 1.5 WHERE ID = ?"_s,
        {s.operationId()});
    Tahsilat t(state());
    ASSERT_TRUE(t.TahsilatBul(s.satirlar.first().pnr));
    EXPECT_EQ(t.fark(2000, 5000), 0);
    EXPECT_FALSE(t.Kaydet(7000, 5000, u"0"_s)); // card + cash alone: open account forgotten
    ASSERT_TRUE(t.Kaydet(2000, 5000, u"2"_s));
    const Odeme op = odeme(s.operationId());
    EXPECT_DOUBLE_EQ(op.cash, 50);
    EXPECT_DOUBLE_EQ(op.curramount, 1.5); // the euro amount is left as it was
}

} // namespace
