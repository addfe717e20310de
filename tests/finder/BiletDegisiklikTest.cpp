/*
 * Tests what a booth can change on tickets and cards already sold: the date, the card number,
 * disabling, adult or child, and the refund. Each test creates its own reservations, runs the
 * operation with scripted answers and reads the rows, messages and log entries back. Operations
 * that work on the focused row of a KartBul list need biletOdakla or kartOdakla called first, and
 * they take their answers from the prompt's queues, so an answer nobody asked for would be left
 * for a later question. Two tests use threads with connections of their own to let booths collide,
 * and the refund tests also check that the sale's ledger still balances.
 */
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "finder/BiletIade.h"
#include "finder/BiletTarihi.h"
#include "finder/DegisiklikFixture.h"
#include "finder/KartDegistirme.h"
#include "finder/PasifYapma.h"
#include "finder/YetiskinCocuk.h"
#include "support/LedgerBalance.h"

#include <chrono>
#include <future>
#include <latch>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class BiletDegisiklikTest : public DegisiklikFixture
{
protected:
    void SetUp() override
    {
        DegisiklikFixture::SetUp();
        bul = std::make_unique<KartBul>(state());
        // The list takes its today from the fixture's gun(), the day the reservations are dated
        // from, so both agree on what is past.
        bul->bugun = [] { return gun(); };
    }
    // The ticket list narrowed to one reservation, its first ticket focused.
    void biletOdakla(const Rezervasyon &r)
    {
        bul->BiletAra(r.pnr);
        // The ASSERT macros need a function that returns void, which is why the focus helpers
        // report through them and return nothing.
        ASSERT_TRUE(bul->tBilet2.odakVar());
    }
    void kartOdakla(const Rezervasyon &r)
    {
        bul->tKart2.ara(u"PNR ="_s + QuotedStr(r.pnr));
        ASSERT_TRUE(bul->tKart2.odakVar());
    }

    std::unique_ptr<KartBul> bul;
};

TEST_F(BiletDegisiklikTest, ReDatingChangesTheWholeReservationRowInOneStepAndLogsAfterwards)
{
    // Today (0) is still allowed and yesterday (-1) is the first day refused. The last case has a
    // date that would be allowed, so its refusal can come only from the disabled first ticket.
    const struct
    {
        int gunFarki; // validity relative to "today"
        bool pasif;
        QString mesaj; // empty: the change runs
    } cases[] = {
        {0, false, {}},
        {3, false, {}},
        {-1, false, u"Geçmiş tarihli biletlerin tarihleri değiştirilemez."_s},
        {2, true, u"Sadece Aktif Biletlerin Tarihini Değiştirebilirsiniz."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gunFarki);
        prompt().messages.clear();
        Misafir ilk;
        ilk.pasif = c.pasif;
        const Rezervasyon r = rezervasyon(
            {ilk, Misafir {}, Misafir {u"CHILD"_s}}, BiletUrunu, gun().addDays(c.gunFarki));
        biletOdakla(r);
        const qint64 logsBefore = logCount();
        const QDate yeni = gun().addDays(10);
        BiletTarihi tarih(state(), *bul);
        QDate sorulanEski;
        // Stands in for the date dialog. It notes the old date it was offered and checks that the
        // earliest day to choose is today.
        tarih.tarihSor = [&](const QDate &eski, const QDate &enErken) {
            sorulanEski = eski;
            EXPECT_EQ(enErken, gun());
            return std::optional<QDate>(yeni);
        };
        // Queued for each case, though only a change that is allowed gets as far as the question.
        prompt().answers.enqueue(false); // "Vazgeçilsin mi?" No
        const bool degisti = tarih.TarihDegistir();
        EXPECT_EQ(degisti, c.mesaj.isEmpty());
        if (!c.mesaj.isEmpty()) {
            EXPECT_EQ(prompt().messages, QStringList {c.mesaj});
            EXPECT_EQ(logCount(), logsBefore);
            EXPECT_EQ(reservation(r.id, u"TOURSTART"_s).toDate(), gun().addDays(c.gunFarki));
            // A refused change never asked its question, so the queued answer is removed here;
            // otherwise it would answer a question of the next case.
            prompt().answers.clear();
            continue;
        }
        EXPECT_EQ(sorulanEski, gun().addDays(c.gunFarki));
        EXPECT_EQ(reservation(r.id, u"TOURSTART"_s).toDate(), yeni);
        // A new date is no new price: what was sold and paid stays.
        EXPECT_DOUBLE_EQ(reservation(r.id, u"TOTAL"_s).toDouble(), 300);
        EXPECT_TRUE(LedgerBalance::holds(state().connections.DB, r.id));
        // Only the first ticket was focused, but the validity of all three guests must move with
        // the reservation.
        for (qint64 g : r.misafirler)
            EXPECT_EQ(guest(g, u"VALIDEND"_s).toDate(), yeni);
        // Earlier cases log under the same action, so the entry of this change is the last one.
        const QList<QStringList> entries = log(u"BiletTarih"_s);
        ASSERT_FALSE(entries.isEmpty());
        EXPECT_EQ(entries.last()[0], QString::number(r.id));
        EXPECT_EQ(entries.last()[2], yeni.toString(u"dd.MM.yyyy"_s));
        EXPECT_EQ(entries.last()[4], u"PC: GISE-TEST"_s);
    }
}

TEST_F(BiletDegisiklikTest, GivingUpOrKeepingTheDateChangesNothing)
{
    const Rezervasyon r = rezervasyon({Misafir {}});
    // The log may already hold entries of other tests, so the size before is compared and not
    // zero.
    const qsizetype logs = log(u"BiletTarih"_s).size();
    for (bool vazgec : {true, false}) {
        biletOdakla(r);
        BiletTarihi tarih(state(), *bul);
        // Giving up at the question, or choosing the same day in the dialog.
        tarih.tarihSor = [&](const QDate &eski, const QDate &) {
            // When giving up, the day must differ from the old one, or the question would not come
            // up at all. With the same day no answer is queued, since nothing should be asked.
            return std::optional<QDate>(vazgec ? eski.addDays(1) : eski);
        };
        if (vazgec)
            prompt().answers.enqueue(true);
        EXPECT_FALSE(tarih.TarihDegistir());
        EXPECT_EQ(reservation(r.id, u"TOURSTART"_s).toDate(), gun());
    }
    EXPECT_EQ(log(u"BiletTarih"_s).size(), logs);
}

// A number is stored trimmed and upper-cased, and one typed in lower case is the same number
// as one read in upper case, also against a holder stored before in another case.
TEST_F(BiletDegisiklikTest, ACardNumberIsRefusedOnlyWhileALiveHolderHasIt)
{
    // In the texts %1 stands for a tag that is new in each case. Traced for the first case with
    // the tag 1AB2C3: the reader delivers kart-1ab2c3 with blanks, a tab and a control character
    // around it, and the card must end up with KART-1AB2C3. A refused number and one with nothing
    // left after trimming both leave ILK- and the tag in place, but only the refused one brings a
    // message.
    const struct
    {
        QString name;
        QString digerKartNo; // the other holder's number as stored
        bool digerPasif;
        QString okunan; // with the tag in it, lower-cased whole where it says so
        bool kucukHarf;
        QString beklenen; // the card's number afterwards
        bool reddedildi;
    } cases[] = {
        {u"free number"_s, u"ESKI-%1"_s, false, u"  \tKART-%1\u0007 "_s, true, u"KART-%1"_s, false},
        {u"held by a live holder"_s, u"ESKI-%1"_s, false, u"ESKI-%1"_s, false, u"ILK-%1"_s, true},
        {u"held, typed in lower case"_s, u"ESKI-%1"_s, false, u" ESKI-%1"_s, true, u"ILK-%1"_s,
            true},
        {u"held in lower case, read in upper"_s, u"eski-%1 "_s, false, u"ESKI-%1"_s, false,
            u"ILK-%1"_s, true},
        {u"held by a disabled holder only"_s, u"ESKI-%1"_s, true, u"ESKI-%1"_s, true, u"ESKI-%1"_s,
            false},
        {u"only blanks and control characters"_s, u"ESKI-%1"_s, false, u" \r\n\u0001 "_s, false,
            u"ILK-%1"_s, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        prompt().messages.clear();
        // A number may have one live holder only, so each case needs numbers that no earlier case
        // or run has left in the table. The counter and six random hex digits see to that.
        const QString tag
            = QString::number(++n) + QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        Misafir diger;
        // The other holder's tag is stored in lower case while the scanned one starts in upper
        // case, so letter case is crossed inside the tag too.
        diger.kartNo = c.digerKartNo.arg(tag.toLower());
        diger.pasif = c.digerPasif;
        rezervasyon({diger}, KartUrunu);
        Misafir kart;
        kart.kartNo = u"ILK-"_s + tag;
        const Rezervasyon r = rezervasyon({kart}, KartUrunu);
        kartOdakla(r);
        KartDegistirme degistirme(state(), *bul);
        // QString::arg prints a warning when the text has no place marker, so the text of blanks
        // is used as it is.
        QString okunan = c.okunan.contains(u"%1"_s) ? c.okunan.arg(tag) : c.okunan;
        if (c.kucukHarf)
            okunan = okunan.toLower();
        degistirme.kartNoSor = [&] { return std::optional<QString>(okunan); };
        const bool degisti = degistirme.YeniKartOkut();
        const QString beklenen = c.beklenen.arg(tag);
        EXPECT_EQ(guest(r.misafirler[0], u"CARDNO"_s).toString(), beklenen);
        // The return value must say whether the number really changed, so it is derived from the
        // expected number and not listed in the table.
        EXPECT_EQ(degisti, beklenen != u"ILK-"_s + tag);
        // The message shows the number in its stored form, upper-cased and trimmed, however it was
        // typed.
        EXPECT_EQ(prompt().messages,
            c.reddedildi ? QStringList {u"Bu kartı zaten tanımladınız! Kart No :ESKI-"_s + tag}
                         : QStringList {});
        if (degisti) {
            const QStringList entry = log(u"KartTanimla"_s).last();
            EXPECT_EQ(entry[0], r.uidler[0]);
            EXPECT_EQ(entry[1], u"ILK-"_s + tag);
            EXPECT_EQ(entry[2], beklenen);
        }
    }
}

TEST_F(BiletDegisiklikTest, TwoBoothsGivingOneNumberAtOnceLeaveOneLiveHolder)
{
    const QString kartNo
        = u"YARIS-"_s + QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
    const Rezervasyon a = rezervasyon({Misafir {}}, KartUrunu);
    const Rezervasyon b = rezervasyon({Misafir {}}, KartUrunu);
    kartOdakla(a);
    const qsizetype logs = log(u"KartTanimla"_s).size();

    // The other booth has written the number to its card and commits a moment later, while
    // this booth's check has already found the number free.
    std::promise<void> yazdi;
    std::thread digerGise([&] {
        // A Qt database connection may be used only in the thread that created it, so the other
        // booth opens its own in here.
        Connection db(u"digerGise"_s);
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        Transaction tx(db);
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET CARDNO = ? WHERE ID = ?"_s,
            {kartNo, b.misafirler[0]});
        // Signals after the write but before the commit. The main thread waits for this, so the
        // number is already taken, though not yet visible to others, when its own attempt begins.
        yazdi.set_value();
        // Keeps the transaction open long enough for the other attempt to pass its check. With an
        // earlier commit the check would find the holder, and the refusal at the write would not
        // be tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        tx.commit();
    });
    yazdi.get_future().wait();
    KartDegistirme degistirme(state(), *bul);
    degistirme.kartNoSor = [&] { return std::optional<QString>(kartNo); };
    const bool degisti = degistirme.YeniKartOkut();
    // Joined before the checks, because destroying a thread that is still joinable ends the whole
    // program.
    digerGise.join();

    EXPECT_FALSE(degisti);
    // The collision at the write must read to the cashier just like a number found taken by the
    // check.
    EXPECT_EQ(
        prompt().messages, QStringList {u"Bu kartı zaten tanımladınız! Kart No :"_s + kartNo});
    EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST WHERE CARDNO = ? "
                     "AND ISDISABLED = 0"_s,
                  {kartNo})
                  .toInt(),
        1);
    // The guest was created without a number, so a failed attempt has to leave NULL and no part of
    // the new one.
    EXPECT_TRUE(guest(a.misafirler[0], u"CARDNO"_s).isNull());
    EXPECT_EQ(log(u"KartTanimla"_s).size(), logs);

    // The database itself refuses a second live holder of a number, in any case and with
    // blanks around it; an empty one is free.
    for (const QString &ayni : {kartNo, u" "_s + kartNo.toLower() + u" "_s})
        EXPECT_THROW(state().connections.DB.execute(
                         u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET CARDNO = ? WHERE ID = ?"_s,
                         {ayni, a.misafirler[0]}),
            DbError);
    // After the second round both live guests hold the same empty value, which a plain uniqueness
    // rule on the column would refuse.
    for (qint64 id : {a.misafirler[0], b.misafirler[0]})
        EXPECT_NO_THROW(state().connections.DB.execute(
            u"UPDATE PACKAGETOUR_RESERVATION_GUEST SET CARDNO = '' WHERE ID = ?"_s, {id}));
}

TEST_F(BiletDegisiklikTest, DisablingKeepsTheReasonWithinItsColumnAndLogsOnlyWhatHappened)
{
    // The text has 622 characters, 22 before the run of x, and must be cut to 500. Its quotes
    // would break a statement that pasted the reason in as text.
    const QString uzun = u"Müşteri 'kayıp' dedi; "_s + QString(600, u'x');
    const struct
    {
        QString name;
        KartBul::Liste liste;
        // No value means that the input was cancelled, which differs from a reason made of blanks;
        // both must leave the guest as it was, without a message.
        std::optional<QString> neden;
        bool pasifBilet; // the ticket is already disabled
        QString mesaj;
    } cases[] = {
        {u"card, long reason with quotes"_s, KartBul::Liste::Kart, uzun, false, {}},
        {u"ticket"_s, KartBul::Liste::Bilet, u"Kayıp"_s, false, {}},
        {u"empty reason"_s, KartBul::Liste::Bilet, u"   "_s, false, {}},
        {u"cancelled"_s, KartBul::Liste::Kart, std::nullopt, false, {}},
        {u"disabled ticket"_s, KartBul::Liste::Bilet, u"Kayıp"_s, true,
            u"Sadece Aktif Biletler İptal Edilebilir."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        prompt().messages.clear();
        // Drops what an earlier case may have left in the queue, so that the reason read here is
        // this case's own.
        prompt().inputs.clear();
        const bool kart = c.liste == KartBul::Liste::Kart;
        Misafir m;
        m.pasif = c.pasifBilet;
        const Rezervasyon r = rezervasyon({m}, kart ? KartUrunu : BiletUrunu);
        kart ? kartOdakla(r) : biletOdakla(r);
        const QString action = kart ? u"KartDisable"_s : u"BiletDisable"_s;
        const qsizetype logsBefore = log(action).size();
        // A disabled ticket is refused before the reason is asked for, so a queued reason would
        // stay behind.
        if (c.mesaj.isEmpty())
            prompt().inputs.enqueue(c.neden);
        PasifYapma pasif(state(), *bul);
        const bool yapildi = kart ? pasif.KartPasif() : pasif.BiletPasif();
        // Three things are needed for success: no refusal, an input that was not cancelled, and a
        // reason with more than blanks in it.
        const bool beklenen = c.mesaj.isEmpty() && c.neden && !c.neden->trimmed().isEmpty();
        EXPECT_EQ(yapildi, beklenen);
        EXPECT_EQ(prompt().messages, c.mesaj.isEmpty() ? QStringList {} : QStringList {c.mesaj});
        EXPECT_EQ(log(action).size(), logsBefore + (beklenen ? 1 : 0));
        if (!beklenen)
            continue;
        EXPECT_EQ(guest(r.misafirler[0], u"ISDISABLED"_s).toInt(), 1);
        // Trimmed first and cut second; the other way round, leading blanks would use up part of
        // the 500 characters.
        EXPECT_EQ(
            guest(r.misafirler[0], u"DISABLE_REASON"_s).toString(), c.neden->trimmed().left(500));
        EXPECT_EQ(log(action).last()[0], r.uidler[0]);
    }
}

TEST_F(BiletDegisiklikTest, SwitchingAdultAndChildRecountsEveryTypeFromLiveGuests)
{
    // Each case starts with one live guest of each type. Switching the baby to adult gives 2
    // adults, 1 child and no baby; if the refunded adult were counted there would be 3 adults. A
    // baby becomes an adult and not a child, while adult and child change into each other.
    const struct
    {
        QString tip;
        QString yeniTip;
        int adult, child, baby;
    } cases[] = {
        {u"BABY"_s, u"ADULT"_s, 2, 1, 0},
        {u"ADULT"_s, u"CHILD"_s, 0, 2, 1},
        {u"CHILD"_s, u"ADULT"_s, 2, 0, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tip.toStdString());
        // The switched guest first, then the other live guests, and a refunded adult that must
        // not be counted.
        QList<Misafir> misafirler {Misafir {c.tip}};
        for (const QString &tip : {u"ADULT"_s, u"CHILD"_s, u"BABY"_s}) {
            if (tip != c.tip)
                misafirler << Misafir {tip};
        }
        Misafir iade;
        iade.silindi = true;
        misafirler << iade;
        const Rezervasyon r = rezervasyon(misafirler, KartUrunu);
        // Takes the guest's id directly, so no list has to be focused first.
        YetiskinCocuk(state()).Degistir(r.misafirler[0]);
        EXPECT_EQ(guest(r.misafirler[0], u"TYPE"_s).toString(), c.yeniTip);
        EXPECT_EQ(reservation(r.id, u"ADULT"_s).toInt(), c.adult);
        EXPECT_EQ(reservation(r.id, u"CHILD"_s).toInt(), c.child);
        EXPECT_EQ(reservation(r.id, u"BABY"_s).toInt(), c.baby);
    }
}

TEST_F(BiletDegisiklikTest, ARefundShowsTheProceduresWordsAndIsPaidOnce)
{
    Misafir kullanilan;
    kullanilan.kullanildi = true;
    const Rezervasyon r = rezervasyon({Misafir {}, Misafir {u"CHILD"_s, 60}});
    const Rezervasyon used = rezervasyon({kullanilan});
    // Clears the messages, focuses the ticket and queues the reason anew for each attempt, so the
    // messages checked after a call come from that call alone.
    const auto iadeEt = [&](const Rezervasyon &res, const std::optional<QString> &neden) {
        prompt().messages.clear();
        biletOdakla(res);
        prompt().inputs.enqueue(neden);
        return BiletIade(state(), *bul).IadeEt(KartBul::Liste::Bilet);
    };

    EXPECT_FALSE(iadeEt(r, u""_s));
    EXPECT_TRUE(prompt().messages.isEmpty());
    EXPECT_EQ(guest(r.misafirler[0], u"ISDELETED"_s).toInt(), 0);

    // The quotes in the reason must reach the procedure unharmed.
    ASSERT_TRUE(iadeEt(r, u"Yağmur 'yağdı'"_s));
    ASSERT_EQ(prompt().messages.size(), 1);
    EXPECT_FALSE(prompt().messages[0].isEmpty());
    EXPECT_EQ(guest(r.misafirler[0], u"ISDELETED"_s).toInt(), 1);
    // The sale was 160, 100 for the adult and 60 for the child; with the adult refunded, 60 is
    // left.
    EXPECT_DOUBLE_EQ(reservation(r.id, u"TOTAL"_s).toDouble(), 60);

    // Refunding the same guest again, or a used ticket: the procedure refuses, nothing changes.
    const QString again = u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_REFUND WHERE RESID = ?"_s;
    // True means here that the procedure was asked and its answer shown, not that money was paid:
    // a refusal returns true as well. What happened has to be read from the message and the rows.
    ASSERT_TRUE(iadeEt(r, u"Tekrar"_s));
    EXPECT_EQ(prompt().messages, QStringList {u"Bu bilet veya kart daha önce iade edilmiş."_s});
    EXPECT_EQ(scalar(again, {r.id}).toInt(), 1);
    EXPECT_DOUBLE_EQ(reservation(r.id, u"TOTAL"_s).toDouble(), 60);

    // The closing's view pays the refund out of the drawer once.
    EXPECT_DOUBLE_EQ(scalar(u"SELECT SUM(NAKIT) FROM VW_TOUR_SALES_KASA WHERE RESID = ? "
                            "AND NAKIT < 0"_s,
                         {r.id})
                         .toDouble(),
        -100);

    ASSERT_TRUE(iadeEt(used, u"Neden"_s));
    EXPECT_EQ(prompt().messages, QStringList {u"Kullanılmış bilet veya kart iade edilemez."_s});
    EXPECT_EQ(scalar(again, {used.id}).toInt(), 0);
}

// The money goes back the way the sale took it: card first, then the open account, then cash
// in the sale's currency at its own rate (the last of it exactly what is left), the rest lira
// cash. The refund says what is not lira cash, and the sale's ledger holds after each refund.
TEST_F(BiletDegisiklikTest, ARefundGoesBackTheWayTheSaleWasPaid)
{
    // One row of the refund table: amount is in lira, curramount in the currency named by curr. In
    // the cases method 1 is cash, 2 the card and 3 the open account.
    struct Parca
    {
        int method, curr;
        double amount, curramount;
    };
    // Each sale is worth 100, paid as the columns say. In the euro case 3 euro covered the 100
    // lira, so refunding 60 gives back 60 / 100 * 3 = 1.80 euro and the last 40 takes the
    // remaining 1.20. With 30 on the card and 70 in cash, the first 60 uses up the card's 30 and
    // adds 30 in cash, which leaves 40 in cash for the second guest.
    const struct
    {
        const char *name;
        double nakit, kart, acik;
        QVariant curr; // the cash's currency (49 euro)
        double curramount;
        QString ek; // what the first refund's words add
        QList<Parca> ilk, ikinci; // the refund rows of the 60 and then the 40 guest
    } cases[] = {
        {"lira cash", 100, 0, 0, 142, 100, {}, {{1, 142, 60, 60}}, {{1, 142, 40, 40}}},
        {"card", 0, 100, 0, 142, 0, u" (Kredi kartına: 60,00 TL)"_s, {{2, 142, 60, 60}},
            {{2, 142, 40, 40}}},
        {"euro cash", 100, 0, 0, 49, 3, u" (Nakit: 1,80 EUR)"_s, {{1, 49, 60, 1.8}},
            {{1, 49, 40, 1.2}}},
        {"card and lira cash", 70, 30, 0, 142, 70, u" (Kredi kartına: 30,00 TL, Nakit: 30,00 TL)"_s,
            {{2, 142, 30, 30}, {1, 142, 30, 30}}, {{1, 142, 40, 40}}},
        {"open account", 0, 0, 100, 142, 0, u" (Açık hesaba: 60,00 TL)"_s, {{3, 142, 60, 60}},
            {{3, 142, 40, 40}}},
    };
    Connection &db = state().connections.DB;
    // Reads one guest's refund rows in the order they were written, so the comparison also checks
    // that the card comes before the cash.
    const auto parcalar = [&](qint64 guestId) {
        QList<Parca> p;
        QSqlQuery q
            = db.execute(u"SELECT METHOD, CURR, AMOUNT, CURRAMOUNT FROM "
                         "PACKAGETOUR_RESERVATION_REFUND WHERE RESGUESTID = ? ORDER BY ID"_s,
                {guestId});
        while (q.next())
            p.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(),
                q.value(3).toDouble()});
        return p;
    };
    const auto ayni = [](const QList<Parca> &a, const QList<Parca> &b) {
        // The sizes are compared first, which keeps the index valid in both lists below.
        if (a.size() != b.size())
            return false;
        for (int i = 0; i < a.size(); ++i) {
            // Shares such as 1.8 have no exact binary form, so amounts are compared with a tiny
            // tolerance and the whole numbers exactly.
            if (a[i].method != b[i].method || a[i].curr != b[i].curr
                || qAbs(a[i].amount - b[i].amount) > 1e-9
                || qAbs(a[i].curramount - b[i].curramount) > 1e-9)
                return false;
        }
        return true;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompt().messages.clear();
        const Rezervasyon r = rezervasyon({Misafir {u"ADULT"_s, 60}, Misafir {u"CHILD"_s, 40}});
        // Rewrites how the sale was paid. The parts must add up to the guests' 60 and 40, or the
        // ledger check that follows would fail before any refund.
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCASH = ?, PAYMENTCARD = ?,"
                   " PAYMENTOPEN = ?, PAYMENTCASH_CURR = ?, PAYMENTCASH_CURRAMOUNT = ?"
                   " WHERE ID = ?"_s,
            {c.nakit, c.kart, c.acik, c.curr, c.curramount, r.id});
        ASSERT_TRUE(LedgerBalance::holds(db, r.id));

        biletOdakla(r);
        // The expected rows assume that the guest of 60 is refunded first, so the focus is checked
        // and not taken for granted.
        ASSERT_EQ(bul->GetBiletID(), r.misafirler[0]);
        prompt().inputs.enqueue(u"Yağmur"_s);
        ASSERT_TRUE(BiletIade(state(), *bul).IadeEt(KartBul::Liste::Bilet));
        EXPECT_EQ(prompt().messages,
            QStringList {u"1 adet bilet/kart iade edildi. İade tutarı: 60,00 TL"_s + c.ek});
        EXPECT_TRUE(ayni(parcalar(r.misafirler[0]), c.ilk));
        // Half a hundredth of a lira: rounding noise passes, a difference of one kuruş does not.
        EXPECT_NEAR(LedgerBalance::imbalance(db, r.id), 0, 0.005);

        // The second refund runs the statement itself without the list and the prompt. It has to
        // find out from the first refund's rows how much of each payment is left.
        QSqlQuery q = db.execute(
            BiletIade::sorgu(db.dialect()), {r.misafirler[1], u"Yağmur"_s, 4, u"12"_s});
        ASSERT_TRUE(q.next());
        q.finish();
        EXPECT_TRUE(ayni(parcalar(r.misafirler[1]), c.ikinci));
        EXPECT_NEAR(LedgerBalance::imbalance(db, r.id), 0, 0.005);
    }
}

// Two booths refund the two lines of one sale at the same moment: the sale's operation row is
// locked first, so the card is paid back only as far as it paid (60) and the rest goes out in
// cash, whichever booth comes first.
TEST_F(BiletDegisiklikTest, TwoBoothsRefundingOneSaleAtOncePayTheCardBackOnce)
{
    Connection &db = state().connections.DB;
    // Which booth wins is up to chance, so the race is run five times, each with new reservations.
    for (int tur = 0; tur < 5; ++tur) {
        SCOPED_TRACE(tur);
        // Lines of two products, so that nothing but the sale itself makes the booths wait.
        const Rezervasyon ilk = rezervasyon({Misafir {u"ADULT"_s, 60}});
        const Rezervasyon ikinci = rezervasyon({Misafir {u"CHILD"_s, 40}}, KartUrunu);
        // Ties both reservations to one operation and puts the whole payment, 60 by card and 40 in
        // cash, on the first line. The second line has no payment of its own, so its refund can be
        // settled only by looking at the whole sale.
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ?,"
                   " PAYMENTCARD = CASE WHEN ID = ? THEN 60 ELSE 0 END,"
                   " PAYMENTCASH = CASE WHEN ID = ? THEN 40 ELSE 0 END,"
                   " PAYMENTCASH_CURRAMOUNT = CASE WHEN ID = ? THEN 40 ELSE 0 END"
                   " WHERE ID IN (?, ?)"_s,
            {ilk.id, ilk.id, ilk.id, ilk.id, ilk.id, ikinci.id});
        ASSERT_TRUE(LedgerBalance::holds(db, ilk.id));

        std::latch hazir(2);
        QString cevaplar[2];
        // Read before the threads start, so each booth needs only its index.
        const qint64 misafirler[2] = {ilk.misafirler[0], ikinci.misafirler[0]};
        std::thread giseler[2];
        for (int b = 0; b < 2; ++b) {
            // The loop variable goes on changing while the thread runs, so b is captured by value.
            // The rest is shared by reference and stays alive until the joins below.
            giseler[b] = std::thread([&, b] {
                Connection gise(u"iadeGisesi%1"_s.arg(b));
                gise.setConnectionString(TestDatabases::instance().parkConnectionString());
                const QString sql = BiletIade::sorgu(gise.dialect());
                // Has the connection open before the latch, so that the time to connect does not
                // pull the two refunds apart.
                gise.execute(u"SELECT 1"_s);
                hazir.arrive_and_wait();
                QSqlQuery q = gise.execute(sql, {misafirler[b], u"Yağmur"_s, 4, u"12"_s});
                // Each thread writes its own element only, and the array is read after the joins,
                // so it needs no lock.
                if (q.next())
                    cevaplar[b] = q.value(0).toString();
            });
        }
        for (std::thread &t : giseler)
            t.join();
        for (const QString &cevap : cevaplar)
            EXPECT_TRUE(cevap.startsWith(u"1 adet bilet/kart iade edildi."_s))
                << cevap.toStdString();
        const auto toplam = [&](int method) {
            return scalar(u"SELECT COALESCE(SUM(F.AMOUNT), 0) FROM PACKAGETOUR_RESERVATION_REFUND F"
                          " WHERE F.RESID IN (?, ?) AND F.METHOD = ?"_s,
                {ilk.id, ikinci.id, method})
                .toDouble();
        };
        // The sums hold in either order. If the guest of 60 goes first, the card pays 60 and cash
        // pays 40. If the guest of 40 goes first, the card pays 40, then its last 20, and cash
        // pays the other 40.
        EXPECT_DOUBLE_EQ(toplam(2), 60);
        EXPECT_DOUBLE_EQ(toplam(1), 40);
        EXPECT_NEAR(LedgerBalance::imbalance(db, ilk.id), 0, 0.005);
    }
}

} // namespace

// A sale still waiting for its receipt is ended without it only by a supervisor: a cashier's
// refund is refused; a supervisor's refund of its last guest ends the waiting, logged.
TEST_F(BiletDegisiklikTest, ASaleWaitingForItsReceiptIsRefundedOnlyByASupervisor)
{
    Connection &db = state().connections.DB;
    const Rezervasyon r = rezervasyon({Misafir {}});
    // The waiting entry uses the reservation's own id as the operation id, which is why the count
    // below is asked with r.id.
    db.execute(u"INSERT INTO PACKAGETOUR_PENDING_RECEIPT (OPERATIONID, PORTALID, BOOTHNO, TOTAL)"
               " SELECT ID, 282, '12', TOTAL FROM PACKAGETOUR_RESERVATION WHERE ID = ?"_s,
        {r.id});
    const QString bekleyen
        = u"SELECT COUNT(*) FROM PACKAGETOUR_PENDING_RECEIPT WHERE OPERATIONID = ?"_s;
    // The fixture's own level is kept, because the second half needs it again as the supervisor's.
    const int seviye = state().FAdminLevel;

    state().FAdminLevel = 1;
    biletOdakla(r);
    try {
        // No reason is queued here: the attempt has to end in an exception and not in an answer
        // from the prompt.
        BiletIade(state(), *bul).IadeEt(KartBul::Liste::Bilet);
        ADD_FAILURE() << "a cashier refunded a sale waiting for its receipt";
    } catch (const NeskError &e) {
        // Compared with the text the gate itself supplies, so a new wording needs no change here.
        EXPECT_EQ(e.text(), AuthorityGates::refusal(AuthorityGates::Gate::BekleyenSatisIadesi));
    }
    EXPECT_EQ(guest(r.misafirler[0], u"ISDELETED"_s).toInt(), 0);

    state().FAdminLevel = seviye;
    // The ticket is still focused from the first attempt, so only the reason has to be queued.
    prompt().inputs.enqueue(u"Fiş kesilemedi"_s);
    ASSERT_TRUE(BiletIade(state(), *bul).IadeEt(KartBul::Liste::Bilet));
    EXPECT_EQ(guest(r.misafirler[0], u"ISDELETED"_s).toInt(), 1);
    QSqlQuery kalan = db.execute(bekleyen, {r.id});
    ASSERT_TRUE(kalan.next());
    // The reservation has one guest, so this refund leaves nobody in the sale and the waiting
    // entry must be gone.
    EXPECT_EQ(kalan.value(0).toInt(), 0);
    kalan.finish();
    // The log is read through its own connection, dbLog. From here on the local name hides the
    // fixture's log().
    QSqlQuery log = state().connections.dbLog.execute(
        u"SELECT AFTERDATA FROM STDLOGATTEMPT WHERE ACTION = ? AND RECID = ?"_s,
        {u"BekleyenSatisIade"_s, QString::number(r.id)});
    ASSERT_TRUE(log.next());
    // The supervisor's reason is what the log keeps as the data after the change.
    EXPECT_EQ(log.value(0).toString(), u"Fiş kesilemedi"_s);
}
