#pragma once

#include <QDate>
#include <QString>
#include <optional>

class MainState;
class SqlDialect;

// The unit price of one guest from the database's price function, after the portal session
// has been tagged with the agency of the sale.
class FiyatSorgusu
{
public:
    explicit FiyatSorgusu(MainState &state)
        : m_state(state)
    {
    }

    struct Istek
    {
        int urunId = 0;
        QDate tarih;
        int kisiTipi = 0;
        // 1 domestic, 0 foreign: chooses the market id.
        int misafirTipi = 1;
        std::optional<int> acenteId;
        std::optional<int> biletTipiId;
        std::optional<int> kampanyaId;
        QString kampanyaKodu;
    };
    struct Sonuc
    {
        double PRICE = 0;
        double AGENCY_COMMISSION = 0;
    };

    static QString oturumGuncelleme(
        const SqlDialect &dialect, const QString &session, std::optional<int> acenteId);
    // The 21 arguments in order, each on its own line with its parameter named in a comment.
    static QString fiyatSorgusu(const SqlDialect &dialect, const QString &portalId,
        const QString &session, const QString &marketId, const Istek &istek);

    // nullopt when the function prices nothing; database errors propagate.
    std::optional<Sonuc> fiyat(const Istek &istek);

private:
    MainState &m_state;
};
