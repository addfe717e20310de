#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// One basket row (TSepet): a product for one guest type, origin, agency, campaign, ticket type
// and unit number, with its quantity. The calculated fields are functions.
struct TSepetKaydi
{
    int URUNID = 0;
    int MIKTAR = 0;
    QString DOVIZ;
    // Unit price in lira.
    double FIYAT = 0;
    int KISITIPI = 0;
    QString URUNADI;
    int MISAFIRTIPI = 1;
    QString ANAHTAR;
    QString KAMPANYAKODU;
    std::optional<int> KAMPANYAID;
    std::optional<int> ACENTEID;
    QString ACENTA;
    QString BILETTIPI;
    std::optional<int> BILETTIPIID;
    QString ADSOYAD;
    QDate GECERLILIK;
    bool KARTMI = false;
    int PLU = 0;
    QDateTime TARIH;
    QString GORUNEN_URUNADI;
    double GORUNEN_FIYAT = 0;
    int GELIRLESTIRME_SEKLI = 2;
    QString SEPETANAHTARI;
    QString BILETTIPISECENEKLER;
    QString BILETTIPISECENEK;
    QString BILETTIPIYETKILI;
    QString KAMPANYAADI;
    std::optional<int> GUNSAYISI;
    QString PROMOCODE;

    QString KISITIPIACIKLAMA() const;
    QString MISAFIRTIPACIKLAMA() const;
    // URUNADI + " (" + guest type text + ")"
    QString ACIKLAMA() const;
    double TUTAR() const { return MIKTAR * FIYAT; }
    bool operator==(const TSepetKaydi &) const = default;
    // Whole part of TUTAR, "#,##0", and the rest, decimal separator and two digits.
    QString TUTARNET() const;
    QString TUTARKUSUR() const;
};
