#include "sale/SatisCagrisi.h"

#include "sale/KisiTipi.h"
#include "sale/SatisFormat.h"

namespace {

// One guest more of the record's type text ("ADULT", ... as KisiTipi writes them).
void say(SatisCagrisi &cagri, const QString &kisiTipi)
{
    int SatisCagrisi::*const sayilar[] = {&SatisCagrisi::YETISKIN, &SatisCagrisi::COCUK,
        &SatisCagrisi::BEBEK, &SatisCagrisi::SP1, &SatisCagrisi::SP2};
    for (int kod = KisiTipi::Yetiskin; kod <= KisiTipi::Rehber; ++kod) {
        if (KisiTipi::kodMetni(kod) == kisiTipi)
            ++(cagri.*sayilar[kod]);
    }
}

} // namespace

QList<SatisCagrisi> SatisCagrisi::satirCagrilari(const TSatisKaydi &satir,
    const QList<TKartKaydi> &kartlar, const QList<TBiletKaydi> &biletler, bool bolunmus)
{
    SatisCagrisi butun {
        satir.YETISKIN, satir.COCUK, satir.BEBEK, satir.SP1, satir.SP2, satir.FIYAT, {}, {}};
    for (qsizetype i = 0; i < kartlar.size(); ++i) {
        if (kartlar[i].SEPETANAHTARI == satir.SEPETANAHTARI)
            butun.kartlar << i;
    }
    for (qsizetype i = 0; i < biletler.size(); ++i) {
        if (biletler[i].SEPETANAHTARI == satir.SEPETANAHTARI)
            butun.biletler << i;
    }
    if (!bolunmus || butun.kartlar.size() + butun.biletler.size() < 2)
        return {butun};

    QList<SatisCagrisi> cagrilar;
    const auto ekle = [&](const QString &kisiTipi, double fiyat) {
        SatisCagrisi cagri;
        say(cagri, kisiTipi);
        cagri.tutar = SatisFormat::kurus(fiyat);
        cagrilar << cagri;
        return &cagrilar.last();
    };
    for (const qsizetype i : std::as_const(butun.kartlar))
        ekle(kartlar[i].KISITIPI, kartlar[i].FIYATI)->kartlar << i;
    for (const qsizetype i : std::as_const(butun.biletler))
        ekle(biletler[i].KISITIPI, biletler[i].FIYATI)->biletler << i;
    double paylar = 0;
    for (const SatisCagrisi &cagri : std::as_const(cagrilar))
        paylar += cagri.tutar;
    cagrilar.first().tutar
        = SatisFormat::kurus(cagrilar.first().tutar + SatisFormat::kurus(satir.FIYAT) - paylar);
    return cagrilar;
}
