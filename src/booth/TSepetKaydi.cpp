/*
 * Derives a basket row's display texts from its stored fields on each call, so they follow a
 * changed quantity or price.
 */
#include "booth/TSepetKaydi.h"

#include "booth/KisiTipi.h"
#include "booth/SatisFormat.h"

using namespace Qt::StringLiterals;

QString TSepetKaydi::KISITIPIACIKLAMA() const
{
    return KisiTipi::aciklama(KISITIPI);
}

QString TSepetKaydi::MISAFIRTIPACIKLAMA() const
{
    return KisiTipi::misafirAciklama(MISAFIRTIPI);
}

QString TSepetKaydi::ACIKLAMA() const
{
    return URUNADI + u" ("_s + KISITIPIACIKLAMA() + u')';
}

QString TSepetKaydi::TUTARNET() const
{
    // 2 units at 12.75 make 25.50, shown as "25" here.
    return SatisFormat::tamKisim(TUTAR());
}

QString TSepetKaydi::TUTARKUSUR() const
{
    return SatisFormat::kusurat(TUTAR());
}
