#pragma once

#include <QString>

class ConfigStore;

// The SMS gateway's account, shared by every booth of the portal and kept in the portal
// settings; the trust and time-out of the request come from the workstation's "Web Servis"
// settings as for the other partner services. Nothing has a built-in value: an installation
// writes them, and a missing one is named when an SMS is asked for.
struct SmsAyarlari
{
    QString adres; // base address; the request goes to its path "/xml/process.aspx"
    QString kullaniciAdi;
    QString sifre;
    QString kanalKodu;
    QString caSertifikaDosyasi;
    int zamanAsimiMs = 60000;

    // The portal key of the first account setting that is empty; empty when all are set.
    QString eksikAyar() const;

    static SmsAyarlari oku(ConfigStore &config);
};

namespace SmsAyarAnahtari {
inline const QString Adres = QStringLiteral("SMS Servis Adresi");
inline const QString KullaniciAdi = QStringLiteral("SMS Kullanici Adi");
inline const QString Sifre = QStringLiteral("SMS Sifre");
inline const QString KanalKodu = QStringLiteral("SMS Kanal Kodu");
} // namespace SmsAyarAnahtari
