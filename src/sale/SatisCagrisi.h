#pragma once

#include "sale/TSatisKaydi.h"
#include "tickets/TBiletKaydi.h"
#include "tickets/TKartKaydi.h"

#include <QList>

// One call of the completion procedure for a sale line: the guest counts it charges the
// quota with, the amount it stores and the guests of its people list. A line is one call; in
// split-PNR mode it is one call per guest record of the line, each carrying that guest alone,
// counted by its type and charged its own price, so that the line's money is stored once.
struct SatisCagrisi
{
    int YETISKIN = 0;
    int COCUK = 0;
    int BEBEK = 0;
    int SP1 = 0;
    int SP2 = 0;
    // Lira, for "@CHARGED_AMOUNT" and "@SALETOTAL".
    double tutar = 0;
    // Positions in TKart and TBilet.
    QList<qsizetype> kartlar;
    QList<qsizetype> biletler;

    // The calls of a sale line. In split mode the amounts are the guests' own prices to the
    // kuruş, and what rounding leaves of the line's price goes to the first call, so that the
    // calls add up to the line's price to the kuruş. A line without guest records is one call
    // in either mode.
    static QList<SatisCagrisi> satirCagrilari(const TSatisKaydi &satir,
        const QList<TKartKaydi> &kartlar, const QList<TBiletKaydi> &biletler, bool bolunmus);
};
