#pragma once

#include "booth/TBiletKaydi.h"
#include "booth/TKartKaydi.h"
#include "sale/TSatisKaydi.h"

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
    // What each of those guests is charged, in lira to the kuruş (the people list's amounts).
    QList<double> kartTutarlari;
    QList<double> biletTutarlari;

    // The calls of a sale line. Every guest is charged its own price to the kuruş, and what
    // rounding leaves of the line's price (to the kuruş) goes to the first guest, so that the
    // guests add up to the line and a guest refunded pays back exactly what it was charged. In
    // split mode each call is one guest and carries that amount; otherwise the line is one call
    // of the line's price. A line without guest records is one call in either mode.
    static QList<SatisCagrisi> satirCagrilari(const TSatisKaydi &satir,
        const QList<TKartKaydi> &kartlar, const QList<TBiletKaydi> &biletler, bool bolunmus);
};
