/*
 * Reads and updates the blacklist columns of one guest row. kaydet writes to the row that the last
 * successful oku remembered, so a read has to come first.
 */
#include "admin/KaraListeKaydi.h"

#include "data/Connection.h"
#include "data/MetinGirdisi.h"
#include "data/NeskError.h"

using namespace Qt::StringLiterals;

bool KaraListeKaydi::oku(qint64 guestId)
{
    QSqlQuery q = m_db.execute(
        u"SELECT ID, BLACKLIST,BLACKLISTREASON FROM HOTEL_GUEST WHERE ID =?"_s, {guestId});
    if (!q.next()) {
        // Forgets the guest read before, so a later kaydet is refused instead of writing to that
        // older row.
        m_guestId = 0;
        return false;
    }
    m_guestId = guestId;
    m_blackList = q.value(1).toInt() != 0;
    m_sebep = q.value(2).toString();
    return true;
}

void KaraListeKaydi::kaydet(bool blackList, const QString &sebep)
{
    if (m_guestId == 0)
        throw NeskError(u"Kayıt Bulunamadı"_s);
    MetinGirdisi::denetle(u"Sebebi"_s, sebep);
    if (sebep.size() > SebepUzunlugu)
        throw NeskError(u"Kara liste sebebi en çok %1 karakter olabilir (%2 karakter yazıldı)."_s
                            .arg(SebepUzunlugu)
                            .arg(sebep.size()));
    // The WHERE uses the remembered id, and the read that follows refreshes the fields from what
    // the database now holds.
    QSqlQuery q
        = m_db.execute(u"UPDATE HOTEL_GUEST SET BLACKLIST=?, BLACKLISTREASON=? WHERE ID=?"_s,
            {blackList ? 1 : 0, sebep, m_guestId});
    // A guest row removed since it was read must not look saved.
    if (q.numRowsAffected() == 0 || !oku(m_guestId))
        throw NeskError(u"Kayıt Bulunamadı"_s);
}
