/*
 * Gathers the SMS account from the portal settings, and the certificate file and time-out from the
 * workstation file; a separate check finds the first account field left empty.
 */
#include "admin/SmsAyarlari.h"

#include "app/ConfigStore.h"
#include "partners/PartnerAyarlari.h"

namespace K = SmsAyarAnahtari;

QString SmsAyarlari::eksikAyar() const
{
    // Only the address is trimmed here: blanks alone count as empty for it, but as a value for the
    // other three.
    if (adres.trimmed().isEmpty())
        return K::Adres;
    if (kullaniciAdi.isEmpty())
        return K::KullaniciAdi;
    if (sifre.isEmpty())
        return K::Sifre;
    if (kanalKodu.isEmpty())
        return K::KanalKodu;
    return {};
}

SmsAyarlari SmsAyarlari::oku(ConfigStore &config)
{
    SmsAyarlari a;
    // The empty default lets eksikAyar recognise an unset key.
    a.adres = config.ReadPortalConfig(K::Adres, {});
    a.kullaniciAdi = config.ReadPortalConfig(K::KullaniciAdi, {});
    a.sifre = config.ReadPortalConfig(K::Sifre, {});
    a.kanalKodu = config.ReadPortalConfig(K::KanalKodu, {});
    const QString section = PartnerAyarAnahtari::WebServisBolumu;
    a.caSertifikaDosyasi
        = config.ReadConfigString(section, PartnerAyarAnahtari::CaSertifikaDosyasi, {});
    a.zamanAsimiMs = config.ReadConfigInteger(section, PartnerAyarAnahtari::ZamanAsimi, 60000);
    return a;
}
