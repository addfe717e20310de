#pragma once

#include "data/RecordSet.h"

#include <QDate>
#include <QString>

class MainState;
class SqlDialect;

// What the booth can sell: the product list TUrun for a visit date and product group, and the
// three reference lists behind the agency, campaign and ticket-type choosers.
class UrunKatalogu
{
public:
    explicit UrunKatalogu(MainState &state);

    // Agencies, campaigns and ticket types of portal 282 (static sets, opened at start-up).
    RecordSet TAcente;
    RecordSet TKampanya;
    RecordSet TBiletTipi;

    // The product query for a visit date and a group (1 tickets, 2 cards, above 2 the rest),
    // with the destination condition of the booth when productsByDestination.
    static QString urunSorgusu(const SqlDialect &dialect, const QString &portalId,
        const QString &neskNo, bool productsByDestination, int grup, const QDate &tarih);
    static int imageIndex(const QString &urunAdi, bool kartMi);

    // Rebuilds TUrun: the query's rows in reverse order (portal order, then name, ascending).
    // An error of the query propagates and leaves TUrun as it was.
    void TUrunAc(int grup, const QDate &tarih);
    void referanslariAc();

    static QString acenteSorgusu(const SqlDialect &dialect);
    static QString kampanyaSorgusu(const SqlDialect &dialect);
    static QString biletTipiSorgusu(const SqlDialect &dialect);

private:
    MainState &m_state;
};
