/*
 * Loads one guest row by its ID and then, with the UID found in it, the photo row, each by its own
 * single-row query. Columns are read by position, so a SELECT list and the value() calls below it
 * must change together. UIDs are brought to one form before they are stored in the structs or
 * bound as a parameter.
 */
#include "finder/MisafirDetayi.h"

#include "data/Connection.h"

#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Brings a UID to lower case without braces, so "{AB-1F}" becomes "ab-1f". The text is taken by
// value, which leaves the caller's string as it was.
QString parantezsiz(QString uid)
{
    return uid.remove(u'{').remove(u'}').toLower();
}

} // namespace

std::optional<MisafirDetayi> MisafirDetayi::oku(Connection &db, qint64 guestId)
{
    const SqlDialect d = db.dialect();
    QSqlQuery q = db.execute(u"SELECT "_s + d.topClause(1)
            + u"ID, PORTALID, RESID, NAME, SURNAME, TCCITIZEN, BIRTHDATE, EMAIL, PHONE, TYPE,"
              " IDNO, CARDNO, SORTORDER, UID, VALIDEND, LASTUPUSERID, LASTUPDATE"
              " FROM PACKAGETOUR_RESERVATION_GUEST WHERE ID = ?"_s
            + d.limitClause(1),
        {guestId});
    if (!q.next())
        return std::nullopt;
    MisafirDetayi detay;
    MisafirKaydi &m = detay.misafir;
    m.ID = q.value(0).toLongLong();
    m.PORTALID = q.value(1).toInt();
    m.RESID = q.value(2).toLongLong();
    m.NAME = q.value(3).toString();
    m.SURNAME = q.value(4).toString();
    // NULL is kept as an invalid QVariant; toInt() alone would make it look like a stored 0.
    m.TCCITIZEN = q.value(5).isNull() ? QVariant() : QVariant(q.value(5).toInt());
    m.BIRTHDATE = q.value(6).toDate();
    m.EMAIL = q.value(7).toString();
    m.PHONE = q.value(8).toString();
    m.TYPE = q.value(9).toString();
    m.IDNO = q.value(10).toString();
    m.CARDNO = q.value(11).toString();
    m.SORTORDER = q.value(12).toInt();
    m.UID = parantezsiz(q.value(13).toString());
    m.VALIDEND = q.value(14).toDateTime();
    m.LASTUPUSERID = q.value(15).toInt();
    m.LASTUPDATE = q.value(16).toDateTime();
    detay.resim = resimOku(db, m.UID);
    return detay;
}

std::optional<ResimKaydi> MisafirDetayi::resimOku(Connection &db, const QString &guestUid)
{
    const QString uid = parantezsiz(guestUid);
    // Text that is no UUID, an empty UID included, parses to the null UUID and ends here without a
    // query.
    if (QUuid::fromString(uid).isNull())
        return std::nullopt;
    const SqlDialect d = db.dialect();
    QSqlQuery q = db.execute(u"SELECT "_s + d.topClause(1)
            + u"ID, GUESTUID, PHOTO FROM PACKAGETOUR_RESERVATION_TEMPDATA WHERE GUESTUID = ?"_s
            + d.limitClause(1),
        {uid});
    if (!q.next())
        return std::nullopt;
    return ResimKaydi {
        q.value(0).toLongLong(), parantezsiz(q.value(1).toString()), q.value(2).toByteArray()};
}
