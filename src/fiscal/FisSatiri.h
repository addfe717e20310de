#pragma once

#include <QList>

// One sale line of a fiscal receipt: the register's department (PLU) and the line amount in
// lira. The register gets it as SatisYap(PLU, 1.0, tutar).
struct FisSatiri
{
    int PLU = 0;
    double tutar = 0;

    bool operator==(const FisSatiri &) const = default;
};

using FisSatirlari = QList<FisSatiri>;
