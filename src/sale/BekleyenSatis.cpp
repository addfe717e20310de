/*
 * Keeps the table of sales that still wait for a receipt and answers whether one is waiting. A row
 * enters with ekle and leaves with kapat, either directly or through iadeEdildiyseKapat once no
 * live reservation of the operation is left. The statements run on the shared main connection, so
 * ekle and iadeEdildiyseKapat take part in a transaction the caller has opened there.
 */
#include "sale/BekleyenSatis.h"

#include "app/MainState.h"
#include "booth/SatisFormat.h"
#include "data/Transaction.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

BekleyenSatis::BekleyenSatis(MainState &state)
    : m_state(state)
{
}

void BekleyenSatis::ekle(qint64 operationId, double toplam)
{
    const MainState &s = m_state;
    // Portal and booth are stored because bul searches by these two.
    m_state.connections.DB.execute(u"INSERT INTO PACKAGETOUR_PENDING_RECEIPT (OPERATIONID,"
                                   " PORTALID, BOOTHNO, USERID, TOTAL) VALUES (?, ?, ?, ?, ?)"_s,
        {operationId, s.FPortalId.toInt(), s.FNeskNo, s.FUserId, toplam});
}

void BekleyenSatis::kapat(qint64 operationId)
{
    m_state.connections.DB.execute(
        u"DELETE FROM PACKAGETOUR_PENDING_RECEIPT WHERE OPERATIONID = ?"_s, {operationId});
}

QString BekleyenSatis::iadeIleKapat(qint64 operationId, const QString &neden)
{
    MainState &s = m_state;
    // The authority gate stands ahead of the refund and of every other database step here.
    s.gates.require(AuthorityGates::Gate::BekleyenSatisIadesi, s.FAdminLevel);
    Connection &db = s.connections.DB;
    QString cevap;
    {
        Transaction tx(db);
        QSqlQuery q
            = db.execute(db.dialect().procedureCall(u"SP_CANCEL_PACKAGETOUR_RESERVATION"_s,
                             {u"@OPERATIONID"_s, u"@REASON"_s, u"@STDUSERID"_s, u"@BOOTHNO"_s}),
                {operationId, neden, s.FUserId, s.FNeskNo});
        // The answer is the first column of the first row; it stays empty when the procedure
        // returns no row.
        if (q.next())
            cevap = q.value(0).toString();
        // Ends the result set before the next statement uses the same connection, which some
        // drivers require.
        q.finish();
        // Its result is not needed: the refund is committed whether or not the sale stops waiting,
        // and the caller gets the procedure's answer.
        iadeEdildiyseKapat(operationId);
        tx.commit();
    }
    s.tLog.append({u"BekleyenSatisIade"_s, QString::number(operationId), cevap, neden});
    return cevap;
}

bool BekleyenSatis::iadeEdildiyseKapat(qint64 operationId)
{
    Connection &db = m_state.connections.DB;
    // A refusal (a ticket already used) or a refund of a part leaves the sale waiting.
    QSqlQuery canli = db.execute(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION"
                                 " WHERE OPERATIONID = ? AND RESSTATEID = 0 AND ISDELETED = 0"_s,
        {operationId});
    // Of three live reservations with one refunded, the count is 2 and the sale keeps waiting; at
    // 0 its row is deleted.
    const bool bitti = canli.next() && canli.value(0).toInt() == 0;
    canli.finish();
    if (bitti)
        kapat(operationId);
    return bitti;
}

std::optional<qint64> BekleyenSatis::misafirinBekleyenIslemi(qint64 guestId)
{
    // Goes from the guest row to its reservation and from there to the operation, with no test of
    // portal or booth.
    QSqlQuery q = m_state.connections.DB.execute(
        u"SELECT B.OPERATIONID FROM PACKAGETOUR_PENDING_RECEIPT B"
        " JOIN PACKAGETOUR_RESERVATION R ON R.OPERATIONID = B.OPERATIONID"
        " JOIN PACKAGETOUR_RESERVATION_GUEST G ON G.RESID = R.ID WHERE G.ID = ?"_s,
        {guestId});
    return q.next() ? std::optional<qint64>(q.value(0).toLongLong()) : std::nullopt;
}

std::optional<BekleyenSatis::Kayit> BekleyenSatis::bul()
{
    const MainState &s = m_state;
    // EXISTS skips a sale with no live reservation even if its waiting row is still there. The
    // oldest row comes first, with the operation id settling equal dates, and only that one is
    // read.
    QSqlQuery q = m_state.connections.DB.execute(
        u"SELECT B.OPERATIONID, B.TOTAL FROM PACKAGETOUR_PENDING_RECEIPT B"
        " WHERE B.PORTALID = ? AND B.BOOTHNO = ? AND EXISTS (SELECT 1"
        " FROM PACKAGETOUR_RESERVATION R WHERE R.OPERATIONID = B.OPERATIONID"
        " AND R.RESSTATEID = 0 AND R.ISDELETED = 0)"
        " ORDER BY B.CREATEDATE, B.OPERATIONID"_s,
        {s.FPortalId.toInt(), s.FNeskNo});
    if (!q.next())
        return std::nullopt;
    return Kayit {q.value(0).toLongLong(), q.value(1).toDouble()};
}

bool BekleyenSatis::ekrandaBekliyor(const MainState &state)
{
    return state.FRezOlusturudu && state.FBelgeBekliyor && !state.FFisKesildi
        && !state.FFaturaKesildi;
}

QString BekleyenSatis::bekleyenVarMesaji(const Kayit &kayit)
{
    return u"Bu kasada fişi kesilmemiş bir satış var (İşlem No: %1, Tutar: %2 TL). "
           "Fişi şimdi kesilsin mi?"_s.arg(kayit.operationId)
               .arg(SatisFormat::toplam(kayit.toplam));
}

QString BekleyenSatis::iadeSorusu()
{
    return u"Fişi kesilemeyen satış iade edilerek kapatılsın mı?"_s;
}

QString BekleyenSatis::birakilamazMesaji()
{
    return u"Fişi kesilmemiş satış bırakılamaz; yeni satış da kaydedilmez. Önce fişini kesin. "
           "Fiş hiç kesilemeyecekse satışı ancak yetkili bir kullanıcı iade ederek "
           "kapatabilir."_s;
}
