#pragma once

#include <QString>
#include <functional>
#include <optional>

class KartBul;
class MainState;
class SqlDialect;

// "Yeni Kart Okut" on the card page: the focused card gets a new card number. The check that
// no live holder has the number and the change run in one transaction, and the database's
// unique index on live card numbers refuses a number another booth gave away meanwhile.
class KartDegistirme
{
public:
    KartDegistirme(MainState &state, KartBul &bul);

    // The card-read dialog; nullopt when cancelled.
    std::function<std::optional<QString>()> kartNoSor;

    // True when the card got the new number.
    bool YeniKartOkut();

    // Whether a live holder has the number (binds the number).
    static QString kartTanimliSorgusu(const SqlDialect &dialect);
    // The change (binds the number and the holder's UID).
    static QString kartNoSorgusu(const SqlDialect &dialect);

private:
    bool tanimli(const QString &kartNo);
    void reddet(const QString &kartNo);

    MainState &m_state;
    KartBul &m_bul;
};
