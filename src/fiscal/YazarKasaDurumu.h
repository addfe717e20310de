#pragma once

#include "booth/YazarKasaCevap.h"

#include <optional>

// The register's state as DurumKontrol reports it beside its message. A receipt prints when
// it closes, and each close adds one to the day's count, so comparing the count before and
// after a close whose answer never came tells whether it printed.
struct YazarKasaDurumu
{
    // Receipts closed since the last Z report.
    int gununFisSayisi = 0;
    bool acikFis = false;
    // The number of the day's last receipt, when the service tells it.
    std::optional<int> sonFisNo;

    // Nothing when the register refused or its service does not report the fields: then the
    // state is not known.
    static std::optional<YazarKasaDurumu> oku(const YazarKasaCevap &cevap);
};
