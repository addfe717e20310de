#pragma once

#include "data/ddset/TDDSet.h"

#include <QDate>
#include <optional>

class MainState;

// The currency list and today's exchange rates of portal 282. A rate is how many units of a
// currency one lira buys.
class DovizKurlari
{
public:
    explicit DovizKurlari(MainState &state);

    TDDSet tStdCurCode;
    TDDSet tSTDEXCHANGERATES;

    // Filter of the rate table: today's row of portal 282.
    static QString kurFiltresi(const SqlDialect &dialect);

    // Closes and reopens both tables.
    void ac();
    // Reopens the rates when the loaded row is not today's (the basket is cleared).
    void gunDegistiyseYenile();

    // Today's rate of a currency; nullopt when there is no row for today, no column for the
    // currency, or the rate is empty, zero or not a number. Lira is always 1.
    std::optional<double> kur(const QString &code3) const;
    // NAME of the currency in the list, empty when it is not there.
    QString adi(const QString &code3) const;
    QStringList kodlar() const;
    QDate kurTarihi() const { return m_kurTarihi; }

private:
    MainState &m_state;
    QDate m_kurTarihi;
};
