/*
 * Recounts the guests of reservation rows by type, with one UPDATE for each reservation ID. The
 * database counts afresh instead of adding differences, so a repeated ID gives the same result and
 * an empty list does nothing.
 */
#include "finder/RezervasyonSayimi.h"

#include "data/Connection.h"

using namespace Qt::StringLiterals;

namespace RezervasyonSayimi {

namespace {

// The type goes into the SQL as a literal, not a bound value, so pass only fixed words without
// quotes.
QString canliSayi(const SqlDialect &dialect, const QString &tip)
{
    return u"(SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST QVR"_s + dialect.tableHint()
        + u" WHERE QVR.RESID = PACKAGETOUR_RESERVATION.ID AND QVR.ISDELETED = 0 AND QVR."_s
        + dialect.quoteIdentifier(u"TYPE"_s) + u" = '"_s + tip + u"')"_s;
}

void herSatir(Connection &db, const QString &sql, const QList<qint64> &resIds)
{
    for (qint64 id : resIds)
        db.execute(sql, {id});
}

} // namespace

// COUNT gives 0 when no guest matches, so a reservation whose guests are all deleted ends with
// zeros, not NULL.
QString sayimSorgusu(const SqlDialect &dialect)
{
    return u"UPDATE PACKAGETOUR_RESERVATION SET ADULT = "_s + canliSayi(dialect, u"ADULT"_s)
        + u", CHILD = "_s + canliSayi(dialect, u"CHILD"_s) + u", BABY = "_s
        + canliSayi(dialect, u"BABY"_s) + u", SP1 = "_s + canliSayi(dialect, u"DISABLED"_s)
        + u", SP2 = "_s + canliSayi(dialect, u"GUIDE"_s) + u" WHERE ID = ?"_s;
}

void say(Connection &db, const QList<qint64> &resIds)
{
    herSatir(db, sayimSorgusu(db.dialect()), resIds);
}

} // namespace RezervasyonSayimi
