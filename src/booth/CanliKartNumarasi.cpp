/*
 * Brings card numbers into one stored form and asks the database whether a live guest row holds
 * one. Condition and bound value belong together: baskasindaMi passes the number through duzenle,
 * as ayniNumara expects.
 */
#include "booth/CanliKartNumarasi.h"

#include "data/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

QString CanliKartNumarasi::duzenle(const QString &text)
{
    QString temiz;
    temiz.reserve(text.size());
    // Spaces inside the number stay: " ab 1 " becomes "AB 1".
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            temiz.append(c);
    }
    return temiz.trimmed().toUpper();
}

QString CanliKartNumarasi::ayniNumara(const SqlDialect &dialect)
{
    if (dialect.isTSql())
        return u"CARDNO = ?"_s;
    return u"UPPER(LTRIM(RTRIM(CARDNO))) = ? AND LTRIM(RTRIM(CARDNO)) <> ''"_s;
}

bool CanliKartNumarasi::baskasindaMi(
    Connection &db, const QString &kartNo, const QStringList &haricUidler)
{
    const SqlDialect dialect = db.dialect();
    QString sql = u"SELECT "_s + dialect.topClause(1)
        + u"1 FROM PACKAGETOUR_RESERVATION_GUEST WHERE ISDISABLED = 0 AND "_s + ayniNumara(dialect);
    QVariantList parametreler {duzenle(kartNo)};
    for (const QString &uid : haricUidler) {
        // An empty UID adds neither a condition nor a value, so placeholders and values keep
        // matching.
        if (uid.isEmpty())
            continue;
        sql += u" AND UID <> ?"_s;
        parametreler << uid;
    }
    sql += dialect.limitClause(1);
    QSqlQuery q = db.execute(sql, parametreler);
    return q.next();
}
