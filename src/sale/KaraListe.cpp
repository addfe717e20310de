/*
 * Answers a blacklist question with one query of two branches, guest masters matched by their own
 * number and guest masters reached through reservation guests, and builds the refusal text for a
 * match.
 */
#include "sale/KaraListe.h"

#include "data/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

bool KaraListe(Connection &db, const QString &tcKimlikNo)
{
    if (tcKimlikNo.isEmpty())
        return false;
    const SqlDialect d = db.dialect();
    const QString nolock = d.tableHint(u"NOLOCK"_s);
    // Each branch carries its own row limit, which PostgreSQL accepts only in parentheses.
    const auto dal = [&](const QString &govde) {
        const QString select = u"SELECT "_s + d.topClause(1) + govde + d.limitClause(1);
        return d.isTSql() ? select : u'(' + select + u')';
    };
    const QString sql
        = dal(u"ID FROM HOTEL_GUEST HG"_s + nolock + u" WHERE BLACKLIST=1 AND NATIONALIDNO=?"_s)
        + u" UNION ALL "_s
        + dal(u"HG.ID  FROM HOTEL_GUEST HG"_s + nolock
            + u" INNER JOIN PACKAGETOUR_RESERVATION_GUEST PRG"_s + nolock
            + u" ON HG.ID = PRG.GUESTID  WHERE BLACKLIST=1 AND IDNO=?"_s);
    // The number is bound twice, once per branch. A row from either branch settles the answer, so
    // the ID itself is not read.
    QSqlQuery q = db.execute(sql, {tcKimlikNo, tcKimlikNo});
    return q.next();
}

QString KaraListeMesaji(const QString &tcKimlikNo)
{
    return tcKimlikNo + u" Nolu TC BLackList dedir. Kart Verilemez."_s;
}
