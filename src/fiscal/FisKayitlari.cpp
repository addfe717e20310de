/*
 * Keeps the receipt rows of an operation through a queue in memory, so that a confirmed close
 * outlives a failed write. A confirmed receipt joins the queue and leaves it only when its row is
 * in the database. Reading the rows and noting an unknown close empty the queue first; if that
 * fails, the database's error reaches the caller before anything is read or noted. CONFIRMED is 1
 * for a closed receipt and 0 for an unknown one.
 */
#include "fiscal/FisKayitlari.h"

#include "app/MainState.h"

using namespace Qt::StringLiterals;

FisKayitlari::FisKayitlari(MainState &state)
    : m_state(state)
{
}

QSet<int> FisKayitlari::kesilenler(qint64 operationId)
{
    const QList<int> onaylilar = siralar(operationId, true);
    return QSet<int>(onaylilar.cbegin(), onaylilar.cend());
}

QList<int> FisKayitlari::siralar(qint64 operationId, bool onayli)
{
    bekleyenleriYaz();
    QSqlQuery q = m_state.connections.DB.execute(
        u"SELECT RECEIPTINDEX FROM PACKAGETOUR_RESERVATION_RECEIPT"
        " WHERE OPERATIONID = ? AND CONFIRMED = ? ORDER BY RECEIPTINDEX"_s,
        {operationId, onayli ? 1 : 0});
    QList<int> sonuc;
    while (q.next())
        sonuc << q.value(0).toInt();
    return sonuc;
}

void FisKayitlari::kaydet(const KesilenFis &fis)
{
    // Queued before the write, so an error thrown by the flush leaves the record waiting for the
    // next call.
    m_bekleyenler << Bekleyen {fis};
    bekleyenleriYaz();
}

void FisKayitlari::bekleyenleriYaz()
{
    while (!m_bekleyenler.isEmpty()) {
        Bekleyen &bekleyen = m_bekleyenler.first();
        try {
            // After a failed try the row may exist already, so it is looked up first; a first try
            // skips that query.
            if (!bekleyen.denendi || !kayitli(bekleyen.fis))
                yaz(bekleyen.fis);
        } catch (...) {
            // The entry stays at the head of the queue, and the rethrow keeps later ones waiting
            // behind it.
            bekleyen.denendi = true;
            throw;
        }
        m_bekleyenler.removeFirst();
    }
}

void FisKayitlari::yaz(const KesilenFis &fis)
{
    Connection &db = m_state.connections.DB;
    // Only CONFIRMED changes, so a receipt noted as unknown keeps the amounts stored then, even
    // when the caller settles it with just its operation and place.
    QSqlQuery onay = db.execute(u"UPDATE PACKAGETOUR_RESERVATION_RECEIPT SET CONFIRMED = 1"
                                " WHERE OPERATIONID = ? AND RECEIPTINDEX = ?"_s,
        {fis.operationId, fis.sira});
    if (onay.numRowsAffected() > 0)
        return;
    ekle(fis, true);
}

void FisKayitlari::ekle(const KesilenFis &fis, bool onayli)
{
    Connection &db = m_state.connections.DB;
    db.execute(u"INSERT INTO PACKAGETOUR_RESERVATION_RECEIPT (OPERATIONID, RECEIPTINDEX, TOTAL,"
               " PAYMENTCASH, PAYMENTCARD, PAYMENTOPEN, BOOTHNO, CREATEDATE, CONFIRMED)"
               " VALUES (?, ?, ?, ?, ?, ?, ?, "_s
            + db.dialect().currentDateTime() + u", ?)"_s,
        {fis.operationId, fis.sira, fis.toplam, fis.nakit, fis.kart, fis.acik, m_state.FNeskNo,
            onayli ? 1 : 0});
}

bool FisKayitlari::kayitli(const KesilenFis &fis)
{
    QSqlQuery q
        = m_state.connections.DB.execute(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_RECEIPT"
                                         " WHERE OPERATIONID = ? AND RECEIPTINDEX = ?"
                                         " AND CONFIRMED = 1"_s,
            {fis.operationId, fis.sira});
    return q.next() && q.value(0).toInt() > 0;
}

void FisKayitlari::belirsizKaydet(const KesilenFis &fis)
{
    bekleyenleriYaz();
    ekle(fis, false);
}

void FisKayitlari::belirsiziSil(qint64 operationId, int sira)
{
    // The CONFIRMED condition keeps a receipt already confirmed from being deleted.
    m_state.connections.DB.execute(u"DELETE FROM PACKAGETOUR_RESERVATION_RECEIPT"
                                   " WHERE OPERATIONID = ? AND RECEIPTINDEX = ? AND CONFIRMED = 0"_s,
        {operationId, sira});
}

QList<int> FisKayitlari::belirsizler(qint64 operationId)
{
    return siralar(operationId, false);
}
