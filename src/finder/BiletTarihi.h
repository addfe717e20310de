#pragma once

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

class KartBul;
class MainState;
class SqlDialect;

// "Tarih Değiştir" on the ticket page: a new validity for the focused ticket's reservation row,
// its TOURSTART and every ticket and card of that row, in one transaction.
class BiletTarihi
{
public:
    BiletTarihi(MainState &state, KartBul &bul);

    // The date dialog: the old validity and the earliest date allowed; nullopt when cancelled.
    std::function<std::optional<QDate>(const QDate &eski, const QDate &enErken)> tarihSor;

    // True when the validity changed.
    bool TarihDegistir();

    // The two statements: the reservation row's TOURSTART, then its guests' VALIDEND; each
    // binds the new date and the reservation row id.
    static QStringList sorgular(const SqlDialect &dialect);

private:
    MainState &m_state;
    KartBul &m_bul;
};
