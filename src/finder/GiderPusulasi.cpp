/*
 * Keeps the day's expense slips of the logged-in user and stores new ones in
 * PORTAL_EXPENSERECEIPT. A slip starts in yeniKayit(), is filled in by the caller and goes to
 * Kaydet(), which checks it, links it to a reservation by its PNR, inserts it in a transaction and
 * calls ac() to reread the list. The list therefore shows what the database returned, not what was
 * typed. KesintiHesapla() stands apart: it splits an amount into deduction and payment without
 * touching the database.
 */
#include "finder/GiderPusulasi.h"

#include "app/MainState.h"
#include "data/MetinGirdisi.h"
#include "data/Prompt.h"
#include "data/Transaction.h"
#include "finder/Tahsilat.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

using namespace Qt::StringLiterals;

// Works in whole kuruş and gets the payment by subtraction instead of rounding it too. For 33
// kuruş at 50 % the deduction is 16.5, which llround takes to 17, and the payment is 16; rounding
// both halves would give 34.
Kesinti KesintiHesapla(double amount, double vatPercent)
{
    const qint64 tutar = Kurus(amount);
    Kesinti k;
    k.CUTAMOUNT = std::llround(double(tutar) * vatPercent / 100.0);
    k.PAIDAMOUNT = tutar - k.CUTAMOUNT;
    return k;
}

GiderPusulasi::GiderPusulasi(MainState &state)
    : m_state(state)
{
}

void GiderPusulasi::ac()
{
    // Cleared before the query, so an error that propagates from it leaves an empty list, not an
    // outdated one.
    m_liste.clear();
    Connection &db = m_state.connections.DB;
    // Read once, so both ends of the day's range agree even if midnight passes during the call.
    const QDate bugun = QDate::currentDate();
    const SqlDialect d = db.dialect();
    const QString date = d.quoteIdentifier(u"DATE"_s);
    QSqlQuery q
        = db.execute(u"SELECT ID, EXPLANATION, RESID, PNR, NAME, SURNAME, VATNO, ADDRESS, "_s + date
                + u", AMOUNT, CURRENCY, VATPERCENT, CREATION_DATE, CREATORID, BOOTHID"
                  " FROM PORTAL_EXPENSERECEIPT"_s
                + d.tableHint() + u" WHERE "_s + date + u" >= ? AND "_s + date
                + u" < ? AND CREATORID = ? ORDER BY ID"_s,
            {bugun.startOfDay(), bugun.addDays(1).startOfDay(), m_state.FUserId});
    while (q.next()) {
        // Values are taken by position: indexes 0 to 14 follow the column order of the SELECT and
        // must change with it.
        GiderPusulasiKaydi s;
        s.ID = q.value(0).toInt();
        s.EXPLANATION = q.value(1).toString();
        s.RESID = q.value(2);
        s.PNR = q.value(3).toString().trimmed();
        s.NAME = q.value(4).toString();
        s.SURNAME = q.value(5).toString();
        s.VATNO = q.value(6).toString();
        s.ADDRESS = q.value(7).toString();
        s.DATE = q.value(8).toDate();
        s.AMOUNT = q.value(9).toDouble();
        s.CURRENCY = q.value(10).toString().trimmed();
        s.VATPERCENT = q.value(11).toDouble();
        s.CREATION_DATE = q.value(12).toDateTime();
        s.CREATORID = q.value(13).toInt();
        s.BOOTHID = q.value(14).toInt();
        m_liste << s;
    }
}

GiderPusulasiKaydi GiderPusulasi::yeniKayit() const
{
    GiderPusulasiKaydi s;
    s.DATE = QDate::currentDate();
    s.CREATORID = m_state.FUserId;
    s.BOOTHID = m_state.FNeskID;
    return s;
}

// Changes the caller's slip: an invalid DATE becomes today, RESID is looked up afresh and ID
// receives the new key. User and booth are written from m_state, so altering CREATORID or BOOTHID
// on the slip does not reach the row.
bool GiderPusulasi::Kaydet(GiderPusulasiKaydi &slip)
{
    Prompt &prompt = m_state.prompt;
    const auto ret = [&prompt](const QString &text) {
        prompt.message(text);
        return false;
    };
    struct Alan
    {
        QString caption;
        const QString &value;
        int size;
    };
    for (const Alan &alan :
        {Alan {u"Açıklama"_s, slip.EXPLANATION, 100}, Alan {u"PNR"_s, slip.PNR, 6},
            Alan {u"Adı"_s, slip.NAME, 50}, Alan {u"Soyadı"_s, slip.SURNAME, 50},
            Alan {u"Vat. No"_s, slip.VATNO, 50}, Alan {u"Adres"_s, slip.ADDRESS, 100}}) {
        if (const auto uygunsuz = MetinGirdisi::uygunsuzKarakter(alan.caption, alan.value))
            return ret(*uygunsuz);
        if (alan.value.size() > alan.size)
            return ret(alan.caption + u" en fazla "_s + QString::number(alan.size)
                + u" karakter olabilir."_s);
    }
    // NaN <= 0 is false, so without isfinite() a NaN amount would pass the comparison.
    if (!std::isfinite(slip.AMOUNT) || slip.AMOUNT <= 0)
        return ret(u"Tutar sıfırdan büyük olmalıdır."_s);
    if (!std::isfinite(slip.VATPERCENT) || slip.VATPERCENT < 0 || slip.VATPERCENT > 100)
        return ret(u"Oran 0 ile 100 arasında olmalıdır."_s);
    static const QRegularExpression doviz(u"^[A-Z]{3}$"_s);
    if (!doviz.match(slip.CURRENCY).hasMatch())
        return ret(u"Döviz üç harfli bir para birimi kodu olmalıdır (TRY, EUR, ...)."_s);
    if (!slip.DATE.isValid())
        slip.DATE = QDate::currentDate();

    Connection &db = m_state.connections.DB;
    const SqlDialect d = db.dialect();
    Transaction tx(db);
    // Drops a RESID left from an earlier PNR. A PNR without a reservation does not stop the save;
    // the slip is then stored with RESID NULL.
    slip.RESID = QVariant();
    if (!slip.PNR.trimmed().isEmpty()) {
        QSqlQuery r = db.execute(
            u"SELECT ID FROM PACKAGETOUR_RESERVATION"_s + d.tableHint() + u" WHERE PNR = ?"_s,
            {slip.PNR.trimmed()});
        if (r.next())
            slip.RESID = r.value(0).toLongLong();
    }
    // Empty texts are stored as NULL, not as ''.
    const auto metin = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    QSqlQuery q = db.execute(d.insertReturningIdentity(
                                 u"INSERT INTO PORTAL_EXPENSERECEIPT (PORTALID, EXPLANATION, RESID,"
                                 " PNR, NAME, SURNAME, VATNO, ADDRESS, "_s
                                     + d.quoteIdentifier(u"DATE"_s)
                                     + u", AMOUNT, CURRENCY, VATPERCENT, CREATORID, BOOTHID)"
                                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                                 u"ID"_s),
        {m_state.FPortalId.toInt(), metin(slip.EXPLANATION),
            slip.RESID.isNull() ? QVariant(QMetaType(QMetaType::LongLong)) : slip.RESID,
            metin(slip.PNR.trimmed()), metin(slip.NAME), metin(slip.SURNAME), metin(slip.VATNO),
            metin(slip.ADDRESS), slip.DATE.startOfDay(), slip.AMOUNT, slip.CURRENCY,
            slip.VATPERCENT, m_state.FUserId, m_state.FNeskID});
    if (q.next())
        slip.ID = q.value(0).toInt();
    tx.commit();
    // The list holds only today's slips, so one saved with another DATE does not appear in it.
    ac();
    return true;
}
