/*
 * Checks with a single query, built for the dialect at hand, whether a card number is taken.
 */
#include "tickets/CanliKartNumarasi.h"

#include "data/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

bool CanliKartNumarasi::baskasindaMi(
    Connection &db, const QString &kartNo, const QStringList &haricUidler)
{
    const SqlDialect dialect = db.dialect();
    QString sql = u"SELECT "_s + dialect.topClause(1)
        + u"1 FROM PACKAGETOUR_RESERVATION_GUEST WHERE ISDISABLED = 0 AND CARDNO = ?"_s;
    QVariantList parametreler {kartNo};
    // Each UID adds its condition and its parameter together, which keeps placeholders and values
    // in the same order.
    for (const QString &uid : haricUidler) {
        if (uid.isEmpty())
            continue;
        sql += u" AND UID <> ?"_s;
        parametreler << uid;
    }
    sql += dialect.limitClause(1);
    QSqlQuery q = db.execute(sql, parametreler);
    return q.next();
}
