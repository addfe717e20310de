/*
 * Tests how KuponOdemesi pays out the commission of a coupon sale. ac opens the page for a
 * reservation, kayit gives the record to edit, and Kaydet asks a yes/no question, answered from
 * booth.prompt.answers, before it writes. The first successful save fixes user, booth and date in
 * the reservation row, and later ones change only the payout data. The tests read the COMPAY
 * columns back through payer; the last one lets two booths save at the same moment from their own
 * threads and connections.
 */
#include "finder/KuponOdemesi.h"
#include "finder/FinderFixture.h"
#include "finder/OrnekSatis.h"
#include "support/LedgerBalance.h"

#include <QThread>
#include <latch>

using namespace Qt::StringLiterals;

namespace {

class KuponOdemesiTest : public FinderFixture
{
protected:
    Connection &db() { return state().connections.DB; }
    // The column name is joined into the SQL because a placeholder can stand only for a value;
    // callers pass fixed names, and the ID is bound.
    QVariant payer(qint64 id, const QString &column)
    {
        return scalar(
            u"SELECT "_s + column + u" FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s, {id});
    }
};

TEST_F(KuponOdemesiTest, ASaleWithoutCouponIsRefused)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {100}, 0, 100);
    KuponOdemesi k(state());
    // A code of a single space counts as no coupon, just like a missing one.
    EXPECT_FALSE(k.ac(s.operationId(), s.operationId(), u" "_s));
    EXPECT_EQ(booth.prompt.messages, QStringList {KuponOdemesi::kuponYokMesaji()});
}

// The first save makes this user and booth the payer; a later correction on another booth
// changes the commission but keeps the first payer, booth and date. No saves nothing.
TEST_F(KuponOdemesiTest, ASecondSaveKeepsTheFirstPayer)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {60, 40}, 100, 0, 0, 12, 1, 142, u"KUPON10"_s);
    // The second line is paid, so reservation and operation IDs differ and a payout written to the
    // operation's row would be noticed.
    const qint64 ikinci = s.satirlar.at(1).id;
    state().FNeskID = 7;
    KuponOdemesi k(state());
    ASSERT_TRUE(k.ac(ikinci, s.operationId(), u"KUPON10"_s));
    EXPECT_EQ(k.tBiletler.set.recordCount(), 0); // cards are not in the ticket list
    KuponKaydi girilen = *k.kayit();
    girilen.COMPAY_AMOUNT = 25;
    girilen.COMPAY_NAME = u"Mehmet Öztürk"_s;
    // The answer has to be queued before Kaydet, which takes it while it runs; false is the
    // cashier's No, and the user column stays 0.
    booth.prompt.answers << false;
    EXPECT_FALSE(k.Kaydet(girilen));
    EXPECT_EQ(payer(ikinci, u"COMPAY_USERID"_s).toInt(), 0);

    booth.prompt.answers << true;
    ASSERT_TRUE(k.Kaydet(girilen));
    EXPECT_TRUE(k.ilkOdemeKaydedildi());
    const QDateTime ilkTarih = payer(ikinci, u"COMPAY_DATE"_s).toDateTime();
    EXPECT_EQ(payer(ikinci, u"COMPAY_USERID"_s).toInt(), 4);
    EXPECT_EQ(payer(ikinci, u"COMPAY_BOOTHID"_s).toInt(), 7);

    state().FUserId = 5;
    state().FNeskID = 9;
    // A new page on the same state now acts for user 5 at booth 9, yet the row must keep user 4
    // and booth 7.
    KuponOdemesi sonra(state());
    ASSERT_TRUE(sonra.ac(ikinci, s.operationId(), u"KUPON10"_s));
    girilen = *sonra.kayit();
    EXPECT_EQ(girilen.COMPAY_NAME, u"Mehmet Öztürk"_s);
    girilen.COMPAY_AMOUNT = 30;
    booth.prompt.answers << true;
    ASSERT_TRUE(sonra.Kaydet(girilen));
    EXPECT_FALSE(sonra.ilkOdemeKaydedildi());
    EXPECT_DOUBLE_EQ(payer(ikinci, u"COMPAY_AMOUNT"_s).toDouble(), 30);
    EXPECT_EQ(payer(ikinci, u"COMPAY_USERID"_s).toInt(), 4);
    EXPECT_EQ(payer(ikinci, u"COMPAY_BOOTHID"_s).toInt(), 7);
    EXPECT_EQ(payer(ikinci, u"COMPAY_DATE"_s).toDateTime(), ilkTarih);
}

TEST_F(KuponOdemesiTest, EntriesThatDoNotFitAreRefused)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {100}, 100, 0, 0, 12, 1, 142, u"KUPON10"_s);
    KuponOdemesi k(state());
    ASSERT_TRUE(k.ac(s.operationId(), s.operationId(), u"KUPON10"_s));
    KuponKaydi negatif = *k.kayit();
    negatif.COMPAY_AMOUNT = -1;
    KuponKaydi uzun = *k.kayit();
    // 16 characters are one more than the 15 allowed.
    uzun.COMPAY_NAT = QString(16, u'T');
    for (const KuponKaydi &girilen : {negatif, uzun}) {
        // A Yes is waiting in both cases, so the refusal comes from the entry check and not from
        // the answer.
        booth.prompt.answers << true;
        EXPECT_FALSE(k.Kaydet(girilen));
    }
    EXPECT_EQ(booth.prompt.messages,
        (QStringList {
            u"Komisyon Tutarı eksi olamaz."_s, u"Uyruk en fazla 15 karakter olabilir."_s}));
    EXPECT_EQ(payer(s.operationId(), u"COMPAY_USERID"_s).toInt(), 0);
}

// Two booths pay the same commission at once, each on its own connection: exactly one becomes
// the first payer and the row holds that booth's payout whole (amount and payee); the other
// writes nothing and its cashier is told who paid first and how much.
TEST_F(KuponOdemesiTest, TwoBoothsClaimingAtOnceLeaveOneWholePayout)
{
    const OrnekSatis s = OrnekSatis::yaz(db(), {100}, 100, 0, 0, 12, 1, 142, u"KUPON10"_s);
    const qint64 id = s.operationId();
    const QString adlar[2] = {u"Mustafa Şahin"_s, u"Elif Çelik"_s};
    // Whether the saves really collide depends on thread timing, so the race is run five times.
    for (int tur = 0; tur < 5; ++tur) {
        SCOPED_TRACE(tur);
        // User 0 marks the commission as unpaid; without this reset the second round would open on
        // the first round's payout.
        db().execute(u"UPDATE PACKAGETOUR_RESERVATION SET COMPAY_USERID = 0, COMPAY_BOOTHID = NULL,"
                     " COMPAY_AMOUNT = NULL, COMPAY_NAME = NULL WHERE ID = ?"_s,
            {id});
        bool kaydetti[2] = {false, false};
        bool ilk[2] = {false, false};
        // Each booth has its own state and connection; the connection opens in its thread.
        BoothFixture others[2];
        // Declared after the booths, so the pages are destroyed before the states they refer to.
        std::unique_ptr<KuponOdemesi> kuponlar[2];
        std::latch acildi(2);
        QList<QThread *> threads;
        for (int b = 0; b < 2; ++b) {
            MainState &st = others[b].state();
            st.connections.DB.setConnectionString(TestDatabases::instance().parkConnectionString());
            st.FUserId = 5 + b;
            st.FNeskID = 20 + b;
            others[b].prompt.answers << true;
            kuponlar[b] = std::make_unique<KuponOdemesi>(st);
            // b is captured by value because the loop changes it; the rest may be captured by
            // reference, since the threads are waited for before those variables go out of scope.
            threads << QThread::create([&, b] {
                KuponOdemesi &k = *kuponlar[b];
                k.ac(id, id, u"KUPON10"_s);
                // Both pages are open on an unpaid commission before either saves.
                acildi.arrive_and_wait();
                KuponKaydi girilen = *k.kayit();
                girilen.COMPAY_AMOUNT = 200 + b;
                girilen.COMPAY_NAME = u"Rehber %1"_s.arg(b);
                kaydetti[b] = k.Kaydet(girilen);
                ilk[b] = k.ilkOdemeKaydedildi();
                // The page goes first, while its connection is still open, and both end in the
                // thread that opened the connection.
                kuponlar[b].reset();
                others[b].state().connections.DB.disconnect();
            });
        }
        for (QThread *t : threads)
            t->start();
        for (QThread *t : threads) {
            t->wait();
            delete t;
        }
        // Both saves succeeding or both failing stops the test here, as there would be no single
        // winner to check.
        ASSERT_NE(kaydetti[0], kaydetti[1]);
        const int winner = kaydetti[0] ? 0 : 1;
        const int loser = 1 - winner;
        EXPECT_TRUE(ilk[winner]);
        EXPECT_FALSE(ilk[loser]);
        // User, booth, amount and payee are all derived from the booth index: if booth 1 wins, the
        // row must read 6, 21, 201 and "Rehber 1". A mix of both payouts would break one of these.
        EXPECT_EQ(payer(id, u"COMPAY_USERID"_s).toInt(), 5 + winner);
        EXPECT_EQ(payer(id, u"COMPAY_BOOTHID"_s).toInt(), 20 + winner);
        EXPECT_DOUBLE_EQ(payer(id, u"COMPAY_AMOUNT"_s).toDouble(), 200 + winner);
        EXPECT_EQ(payer(id, u"COMPAY_NAME"_s).toString(), u"Rehber %1"_s.arg(winner));
        EXPECT_TRUE(others[winner].prompt.messages.isEmpty());
        // The loser's message names the user who paid, taken from adlar, and not the payee typed
        // into COMPAY_NAME.
        EXPECT_EQ(others[loser].prompt.messages,
            QStringList {KuponOdemesi::oncedenOdendiMesaji(adlar[winner], 200 + winner)});
        EXPECT_TRUE(LedgerBalance::holds(db(), id));
    }
    // The amount is written the Turkish way, with a point for thousands and a comma before two
    // decimals: 1200.5 becomes 1.200,50.
    EXPECT_EQ(KuponOdemesi::oncedenOdendiMesaji(u"Elif Çelik"_s, 1200.5),
        u"Bu kuponun komisyonunu sizden önce Elif Çelik ödemiş: 1.200,50 TL. Kaydınız yapılmadı."_s);
}

} // namespace
