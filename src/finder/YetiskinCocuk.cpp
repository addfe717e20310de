/*
 * Flips one guest's type and recounts the reservation row it belongs to, both inside one
 * transaction.
 */
#include "finder/YetiskinCocuk.h"

#include "app/MainState.h"
#include "data/Transaction.h"
#include "finder/RezervasyonSayimi.h"

using namespace Qt::StringLiterals;

YetiskinCocuk::YetiskinCocuk(MainState &state)
    : m_state(state)
{
}

QString YetiskinCocuk::tipSorgusu(const SqlDialect &dialect)
{
    const QString tip = dialect.quoteIdentifier(u"TYPE"_s);
    return u"UPDATE "_s + (dialect.isTSql() ? u"TOP(1) "_s : QString())
        + u"PACKAGETOUR_RESERVATION_GUEST SET "_s + tip + u"= CASE WHEN "_s + tip
        + u"='ADULT' THEN 'CHILD' ELSE 'ADULT' END  WHERE ID=?"_s;
}

void YetiskinCocuk::Degistir(qint64 guestId)
{
    Connection &db = m_state.connections.DB;
    Transaction tx(db);
    db.execute(tipSorgusu(db.dialect()), {guestId});
    QSqlQuery q
        = db.execute(u"SELECT RESID FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s, {guestId});
    // An unknown guest id changes no row and finds none here, so the recount is skipped and an
    // unchanged transaction is committed.
    if (q.next())
        RezervasyonSayimi::say(db, {q.value(0).toLongLong()});
    // Releases the SELECT's cursor before the commit on the same connection.
    q.finish();
    tx.commit();
}
