#pragma once

#include <QString>

#include <optional>

// The drawer of one closing in one currency (a row of PACKAGETOUR_CASHIER_CLOSE_CURRENCY):
// what was counted and delivered in that currency, what its cash sales should have left, and
// the difference. The lira row mirrors the closing's own totals and is not edited here.
struct KasaDovizSatiri
{
    QString CURRENCY;
    double COUNTED = 0;
    double DELIVERED = 0;
    std::optional<double> EXPECTED;
    std::optional<double> DIFFERENCE;

    bool lira() const { return CURRENCY == QStringLiteral("TRY"); }
};
