/*
 * Finds a booth sale, holds it in m_kayit and rewrites how its amount is split between card and
 * cash. TahsilatBul has to succeed before Kaydet can do anything; fark and ret judge the entered
 * amounts against the held record. tutarlariOku reads the sale's money twice, when the sale is
 * found and again under the lock of the save. Amounts are compared as whole kuruş and become lira
 * only for the database and the messages. A committed save clears the record, so another
 * correction starts with a new search.
 */
#include "finder/Tahsilat.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/Transaction.h"

#include <QLocale>
#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The lira currency's id in STDCURCODE.
constexpr int LiraParaBirimi = 142;

} // namespace

// Rounding matters because 4.35 * 100.0 lies slightly below 435 in binary floating point; a plain
// cast would give 434 kuruş.
qint64 Kurus(double lira)
{
    return std::llround(lira * 100.0);
}

double Lira(qint64 kurus)
{
    return double(kurus) / 100.0;
}

QString TutarMetni(qint64 kurus)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(Lira(kurus), 'f', 2) + u" TL"_s;
}

Tahsilat::Tahsilat(MainState &state)
    : m_state(state)
{
}

QString Tahsilat::dovizliNakitMesaji()
{
    return u"Bu satışın nakit ödemesi dövizle alınmış; nakit tutarı buradan değiştirilemez."_s;
}

QString Tahsilat::taksitMesaji()
{
    return u"Taksit Sayısını seçiniz (0 ya da 2 ile 12 arası)."_s;
}

QString Tahsilat::kartIadesiMesaji(qint64 iade)
{
    return u"Bu satıştan kredi kartına "_s + TutarMetni(iade)
        + u" iade edilmiş; kredi kartı tutarı bundan az olamaz."_s;
}

QString Tahsilat::nakitIadesiMesaji(qint64 iade)
{
    return u"Bu satıştan nakit "_s + TutarMetni(iade)
        + u" iade edilmiş; nakit tutarı bundan az olamaz."_s;
}

QString Tahsilat::degistiMesaji()
{
    return u"Satışın tutarları bu arada değişti; tutarları kontrol edip tekrar kaydediniz."_s;
}

// ret checks the entered text against this same list, so a change here changes what Kaydet
// accepts. The loop starts at 2 because 1 is no choice.
QStringList Tahsilat::taksitSecenekleri()
{
    QStringList choices {u"0"_s};
    for (int i = 2; i <= 12; ++i)
        choices << QString::number(i);
    return choices;
}

bool Tahsilat::TahsilatBul(const QString &pnr)
{
    // Cleared first, so that a failed search leaves no earlier sale behind for Kaydet to write to.
    m_kayit.reset();
    const QString aranan = pnr.trimmed();
    if (aranan.isEmpty())
        return false;
    if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(u"PNR"_s, aranan)) {
        m_state.prompt.message(*uygunsuz);
        return false;
    }
    Connection &db = m_state.connections.DB;
    const SqlDialect d = db.dialect();
    // The join below goes to R.OPERATIONID or, where that is NULL, to R.ID, so a line without an
    // operation is joined to itself.
    const QString nolock = d.tableHint();
    // The PNR may be that of any line of the sale: its operation row carries the payments.
    // Only booth sales of booths 1 to 73 on channel 1 are corrected here.
    QSqlQuery q = db.execute(u"SELECT O.ID, O.BASKETPROFILEID, O.PNR, O.CREATORID, O.PAYMENTCARD,"
                             " O.PAYMENTCASH, O.BOOTHNO, O.TOURSTART, O.CREATION_DATE, O.ADULT,"
                             " O.CHILD, O.BABY, O.PAYMENTCASH_CURR FROM PACKAGETOUR_RESERVATION R"_s
            + nolock + u" INNER JOIN PACKAGETOUR_RESERVATION O"_s + nolock + u" ON O.ID = "_s
            + d.isNull(u"R.OPERATIONID"_s, u"R.ID"_s)
            + u" WHERE R.PNR = ? AND O.BOOTHNO BETWEEN 1 AND 73 AND O.SALECHANNEL = 1"_s,
        {aranan});
    if (!q.next()) {
        m_state.prompt.message(bulunamadiMesaji());
        return false;
    }
    TahsilatKaydi k;
    k.ID = q.value(0).toLongLong();
    k.BASKETPROFILEID = q.value(1).toLongLong();
    k.PNR = q.value(2).toString().trimmed();
    k.CREATORID = q.value(3).toInt();
    k.PAYMENTCARD = Kurus(q.value(4).toDouble());
    k.PAYMENTCASH = Kurus(q.value(5).toDouble());
    k.BOOTHNO = q.value(6).toInt();
    k.TOURSTART = q.value(7).toDateTime();
    k.CREATION_DATE = q.value(8).toDateTime();
    k.ADULT = q.value(9).toInt();
    k.CHILD = q.value(10).toInt();
    k.BABY = q.value(11).toInt();
    // A NULL currency counts as lira; only a stored currency other than 142 makes the cash
    // foreign.
    k.dovizliNakit = !q.value(12).isNull() && q.value(12).toInt() != LiraParaBirimi;

    // Needs k.ID, which was set above, as the sale's operation ID.
    tutarlariOku(db, k);
    QSqlQuery basket
        = db.execute(u"SELECT ID, INSTALLMENT FROM BASKET_PROFILE"_s + nolock + u" WHERE ID = ?"_s,
            {k.BASKETPROFILEID});
    // INSTALLMENT stays without a value when the basket row is missing or holds NULL, which keeps
    // "unknown" apart from 0.
    if (basket.next() && !basket.value(1).isNull())
        k.INSTALLMENT = basket.value(1).toInt();
    m_kayit = k;
    return true;
}

// Every row of the sale counts, cancelled ones too: a refund lowers a row's total by what it
// records as paid back, so totals and refunds together stay what the payments took.
void Tahsilat::tutarlariOku(Connection &db, TahsilatKaydi &k)
{
    const SqlDialect d = db.dialect();
    const QString nolock = d.tableHint();
    // Builds a subselect summing the sale's refunds, narrowed by an optional condition. Each one
    // carries its own placeholder, so with the outer WHERE the operation ID is bound four times.
    const auto iade = [&](const QString &kosul) {
        return u"(SELECT "_s + d.isNull(u"SUM(F.AMOUNT)"_s, u"0"_s)
            + u" FROM PACKAGETOUR_RESERVATION_REFUND F"_s + nolock
            + u" INNER JOIN PACKAGETOUR_RESERVATION FR"_s + nolock
            + u" ON FR.ID = F.RESID WHERE FR.OPERATIONID = ?"_s + kosul + u")"_s;
    };
    QSqlQuery q = db.execute(u"SELECT "_s + d.isNull(u"SUM(TOTAL)"_s, u"0"_s) + u", SUM("_s
            + d.isNull(u"PAYMENTOPEN"_s, u"0"_s) + u"), "_s + iade(QString()) + u", "_s
            + iade(u" AND F.METHOD = 2"_s) + u", "_s + iade(u" AND F.METHOD = 1"_s)
            + u" FROM PACKAGETOUR_RESERVATION"_s + nolock + u" WHERE OPERATIONID = ?"_s,
        {k.ID, k.ID, k.ID, k.ID});
    if (!q.next())
        return;
    // A sale of 1000 TL with 200 TL refunded has row totals of 800 TL, and 80000 + 20000 gives
    // back 100000 kuruş. Refunds of every method count here, while only METHOD 2 and METHOD 1 feed
    // the card and cash floors below.
    k.toplam = Kurus(q.value(0).toDouble()) + Kurus(q.value(2).toDouble());
    k.PAYMENTOPEN = Kurus(q.value(1).toDouble());
    k.kartIadesi = Kurus(q.value(3).toDouble());
    k.nakitIadesi = Kurus(q.value(4).toDouble());
}

// Positive means money is still missing, negative that too much was entered. With 100000 sold and
// 20000 on open account, card 50000 and cash 25000 leave 5000. It is 0 without a held sale too, so
// 0 alone does not prove that a sale adds up.
qint64 Tahsilat::fark(qint64 kart, qint64 nakit) const
{
    if (!m_kayit)
        return 0;
    return m_kayit->toplam - (kart + nakit + m_kayit->PAYMENTOPEN);
}

// Reads m_kayit without testing it, so the caller must have made sure that a sale is held. The
// first rule broken decides the message.
QString Tahsilat::ret(qint64 kart, qint64 nakit, const QString &taksit) const
{
    if (kart < 0 || nakit < 0)
        return eksiTutarMesaji();
    if (fark(kart, nakit) != 0)
        return tamamlaMesaji();
    // With foreign cash the entered cash must equal the recorded one. As the total is fixed as
    // well, that also settles the card amount and leaves only the instalments open to change.
    if (m_kayit->dovizliNakit && nakit != m_kayit->PAYMENTCASH)
        return dovizliNakitMesaji();
    // Less than went back would leave the closing paying out money the sale never took.
    if (kart < m_kayit->kartIadesi)
        return kartIadesiMesaji(m_kayit->kartIadesi);
    if (!m_kayit->dovizliNakit && nakit < m_kayit->nakitIadesi)
        return nakitIadesiMesaji(m_kayit->nakitIadesi);
    // After this check the toInt() in Kaydet cannot fail: " 3 " passes once trimmed, while "1",
    // "13" and "03" are refused.
    if (!taksitSecenekleri().contains(taksit.trimmed()))
        return taksitMesaji();
    return {};
}

bool Tahsilat::Kaydet(qint64 kart, qint64 nakit, const QString &taksit)
{
    if (!m_kayit)
        return false;
    m_state.gates.require(AuthorityGates::Gate::FinderAdultChild, m_state.FAdminLevel);
    Prompt &prompt = m_state.prompt;
    // Checked once before the transaction, so a plain input mistake takes no lock.
    const QString red = ret(kart, nakit, taksit);
    if (!red.isEmpty()) {
        prompt.message(red);
        return false;
    }
    const int taksitSayisi = taksit.trimmed().toInt();

    Connection &db = m_state.connections.DB;
    const SqlDialect d = db.dialect();
    Transaction tx(db);
    // A refund or a price change on another booth since the sale was found moves what the
    // amounts must match; under the operation row's lock the check is made again.
    db.execute(d.lockRowsInKeyOrder(u"PACKAGETOUR_RESERVATION"_s, u"ID"_s, 1), {m_kayit->ID});
    // The copy keeps the sale's identity, and tutarlariOku replaces only its money fields. If
    // those four equal the held ones, the balance and the refund floors checked above still apply.
    TahsilatKaydi simdi = *m_kayit;
    tutarlariOku(db, simdi);
    if (simdi.toplam != m_kayit->toplam || simdi.PAYMENTOPEN != m_kayit->PAYMENTOPEN
        || simdi.kartIadesi != m_kayit->kartIadesi || simdi.nakitIadesi != m_kayit->nakitIadesi) {
        // The fresh figures replace the held ones, so the next attempt is judged by them.
        // Returning here leaves the transaction uncommitted.
        m_kayit = simdi;
        prompt.message(degistiMesaji());
        return false;
    }
    // A lira sale keeps its cash in the currency columns as well (currency 142).
    const QString lira = m_kayit->dovizliNakit
        ? QString()
        : u", PAYMENTCASH_CURRAMOUNT = ?, PAYMENTCASH_CURR = "_s + QString::number(LiraParaBirimi);
    // The order follows the placeholders: card, cash, the currency amount for lira sales only,
    // user, ID. The extra value and the extra SQL text depend on the same condition; if they
    // differed, the later values would shift by one.
    QVariantList values {Lira(kart), Lira(nakit)};
    if (!m_kayit->dovizliNakit)
        values << Lira(nakit);
    values << m_state.FUserId << m_kayit->ID;
    QSqlQuery row = db.execute(
        u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCARD = ?, PAYMENTCASH = ?"_s + lira
            + u", UPDATEUSER = ?, LASTUPDATE_DATE = "_s + d.currentDateTime() + u" WHERE ID = ?"_s,
        values);
    // Thrown before the commit, so a missing operation row does not leave a half-written sale.
    if (row.numRowsAffected() != 1)
        throw NeskError(u"Tahsilat kaydedilemedi: operasyon satırı "_s
            + QString::number(m_kayit->ID) + u" bulunamadı."_s);
    // Clears the payments on the sale's other lines so they are not counted twice; ID <> ? spares
    // the operation row just written.
    db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET PAYMENTCARD=0,PAYMENTCASH=0,"
               "PAYMENTCASH_CURRAMOUNT=0,LASTUPDATE_DATE="_s
            + d.currentDateTime() + u",UPDATEUSER=? WHERE OPERATIONID=? AND ID <> ?"_s,
        {m_state.FUserId, m_kayit->ID, m_kayit->ID});
    // Reaches the basket of each line of the sale, not only the one held in BASKETPROFILEID.
    db.execute(u"UPDATE BASKET_PROFILE SET INSTALLMENT = ? WHERE ID IN (SELECT PR.BASKETPROFILEID"
               " FROM PACKAGETOUR_RESERVATION PR WHERE PR.OPERATIONID = ?)"_s,
        {taksitSayisi, m_kayit->ID});
    tx.commit();
    m_kayit.reset();
    return true;
}
