/*
 * Splits one sale line into the calls that store it. The line's card and ticket records are picked
 * by basket key and priced to the kuruş, then the first of them is corrected so that their sum
 * meets the line's price. After that either the whole line goes back as one call, or each record
 * becomes a call of its own with a single guest and its own amount.
 */
#include "sale/SatisCagrisi.h"

#include "booth/KisiTipi.h"
#include "booth/SatisFormat.h"

namespace {

// One guest more of the record's type text ("ADULT", ... as KisiTipi writes them).
void say(SatisCagrisi &cagri, const QString &kisiTipi)
{
    // The type code is the index into this array below, so the entries must stand in the order of
    // the codes from Yetiskin to Rehber.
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
    SatisCagrisi butun {satir.YETISKIN, satir.COCUK, satir.BEBEK, satir.SP1, satir.SP2,
        SatisFormat::kurus(satir.FIYAT), {}, {}, {}, {}};
    double paylar = 0;
    for (qsizetype i = 0; i < kartlar.size(); ++i) {
        if (kartlar[i].SEPETANAHTARI == satir.SEPETANAHTARI) {
            butun.kartlar << i;
            butun.kartTutarlari << SatisFormat::kurus(kartlar[i].FIYATI);
            paylar += butun.kartTutarlari.last();
        }
    }
    for (qsizetype i = 0; i < biletler.size(); ++i) {
        if (biletler[i].SEPETANAHTARI == satir.SEPETANAHTARI) {
            butun.biletler << i;
            butun.biletTutarlari << SatisFormat::kurus(biletler[i].FIYATI);
            paylar += butun.biletTutarlari.last();
        }
    }
    // Three guests at 33.33 on a line of 100.00 leave 0.01, so the first pays 33.34. A card takes
    // the difference ahead of any ticket.
    const double kalan = SatisFormat::kurus(butun.tutar - paylar);
    if (!butun.kartTutarlari.isEmpty())
        butun.kartTutarlari.first() = SatisFormat::kurus(butun.kartTutarlari.first() + kalan);
    else if (!butun.biletTutarlari.isEmpty())
        butun.biletTutarlari.first() = SatisFormat::kurus(butun.biletTutarlari.first() + kalan);
    // With fewer than two records there is nothing to split, and the line keeps its own counts.
    if (!bolunmus || butun.kartlar.size() + butun.biletler.size() < 2)
        return {butun};

    QList<SatisCagrisi> cagrilar;
    // The returned pointer holds only until the next append, so each loop fills its call before
    // asking for another.
    const auto ekle = [&](const QString &kisiTipi, double tutar) {
        SatisCagrisi cagri;
        say(cagri, kisiTipi);
        cagri.tutar = tutar;
        cagrilar << cagri;
        return &cagrilar.last();
    };
    for (qsizetype n = 0; n < butun.kartlar.size(); ++n) {
        SatisCagrisi *cagri = ekle(kartlar[butun.kartlar[n]].KISITIPI, butun.kartTutarlari[n]);
        cagri->kartlar << butun.kartlar[n];
        cagri->kartTutarlari << butun.kartTutarlari[n];
    }
    for (qsizetype n = 0; n < butun.biletler.size(); ++n) {
        SatisCagrisi *cagri = ekle(biletler[butun.biletler[n]].KISITIPI, butun.biletTutarlari[n]);
        cagri->biletler << butun.biletler[n];
        cagri->biletTutarlari << butun.biletTutarlari[n];
    }
    return cagrilar;
}
