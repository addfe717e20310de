/*
 * Adds up the rows of one SEPETANAHTARI before rounding, so each sale line is rounded once,
 * however many rows it has; an empty basket gives zero.
 */
#include "sale/SatisToplami.h"

#include "booth/SatisFormat.h"

#include <QHash>

double SatisToplami::hesapla(const QList<TSepetKaydi> &sepet)
{
    QHash<QString, double> satirlar;
    for (const TSepetKaydi &satir : sepet)
        satirlar[satir.SEPETANAHTARI] += SatisFormat::sonlu(satir.TUTAR());
    double toplam = 0;
    for (const double tutar : std::as_const(satirlar))
        toplam += SatisFormat::kurus(tutar);
    return SatisFormat::kurus(toplam);
}
