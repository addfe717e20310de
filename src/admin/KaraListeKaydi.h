#pragma once

#include <QString>

class Connection;

// The blacklist flag and its reason on one guest master row (HOTEL_GUEST), read for the
// finder's focused card and written back by "Kaydet". The sale's blacklist check reads the same
// flag, so a guest put on the list gets no card from then on.
class KaraListeKaydi
{
public:
    // The reason column's width; a longer reason is refused, not cut.
    static constexpr int SebepUzunlugu = 250;

    explicit KaraListeKaydi(Connection &db)
        : m_db(db)
    {
    }

    // Reads the guest's row; false when the guest has no master row.
    bool oku(qint64 guestId);

    qint64 guestId() const { return m_guestId; }
    bool blackList() const { return m_blackList; }
    const QString &sebep() const { return m_sebep; }

    // Writes the flag and the reason of the row read last and reads it again. The reason is
    // stored as given, also when the flag is cleared. Throws NeskError when the row has gone
    // or the reason is too long; database errors propagate.
    void kaydet(bool blackList, const QString &sebep);

private:
    Connection &m_db;
    qint64 m_guestId = 0;
    bool m_blackList = false;
    QString m_sebep;
};
