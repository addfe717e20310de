#pragma once

#include <QString>

class ConfigStore;

// The settings of the partner services. The deal site's and the mobile operator's come from
// the portal settings, the trust and time-out of the requests from the workstation's
// Config.ini. Addresses, accounts and secrets have no built-in values: an installation
// writes them, and an operation whose address is empty says which setting is missing.
struct PartnerAyarlari
{
    // Deal site.
    QString loginUrl;
    QString kodKontrolUrl;
    QString kodKullanimiUrl;
    QString serviceId;
    QString servUser;
    QString servPass;
    QString userEmail;
    QString password;
    int dealId = 119307;
    int dealId2 = 120111;
    int campaignId = 31;
    int campaignId2 = 37;
    bool isSubDeal = false;

    // Mobile operator's campaign service.
    QString telekomNamespace;
    QString telekomProdUrl;
    QString telekomTestUrl;
    QString telekomSecurityCode;
    QString telekomDestekEposta;

    // The park operator's airline-miles API.
    QString milesHost;

    // Requests.
    QString caSertifikaDosyasi;
    int zamanAsimiMs = 60000;

    // Reads every setting once. A setting that must be a whole number and is not raises
    // NeskError naming the key and the value.
    static PartnerAyarlari oku(ConfigStore &config);
};

// The keys, as an installation writes them.
namespace PartnerAyarAnahtari {
inline const QString LoginUrl = QStringLiteral("Kuponix Login Url");
inline const QString KodKontrolUrl = QStringLiteral("Kuponix Kode Kontrol Url");
inline const QString KodKullanimiUrl = QStringLiteral("Kuponix Kod Kullanimi Gonderim Url");
inline const QString TelekomNamespace = QStringLiteral("Turk Telekom Servis Namespace");
inline const QString TelekomProdUrl = QStringLiteral("Turk Telekom Servis Url");
inline const QString TelekomTestUrl = QStringLiteral("Turk Telekom Test Servis Url");
inline const QString TelekomSecurityCode = QStringLiteral("Turk Telekom Security Code");
inline const QString TelekomDestekEposta = QStringLiteral("Turk Telekom Destek E-Posta");
inline const QString MilesHost = QStringLiteral("Miles And Smiles Api Adresi");
// Config.ini, section "Web Servis".
inline const QString WebServisBolumu = QStringLiteral("Web Servis");
inline const QString CaSertifikaDosyasi = QStringLiteral("Ek Guvenilir Sertifikalar (PEM)");
inline const QString ZamanAsimi = QStringLiteral("Zaman Asimi (ms)");
} // namespace PartnerAyarAnahtari
