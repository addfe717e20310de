#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// One ticket of the sale (a record of TBilet): one unit of a basket row of a product that is
// not a card. SIRANO is calculated from the record's position by the table model.
struct TBiletKaydi
{
    QDate GECERLILIK;
    QString KURUMADI;
    QString BILETTIPI;
    double FIYATI = 0;
    QString ISLEMONYAKODU;
    QString GUID;
    QString DUZENLEYEN;
    // The holder's photo as the bytes of an image file; empty when there is none.
    QByteArray RESIM;
    QString ANAHTAR;
    QString AD;
    QString SOYAD;
    bool YAZDIRILDI = false;
    QString KISITIPI;
    QString SEPETANAHTARI;
    double HIZMETBEDELI = 0;
    double BILETBEDELI = 8.5;
    QString BILETTIPISECENEK;
    QString BILETTIPIYETKILI;
    double GORUNEN_FIYAT = 0;
    QString GORUNEN_FIRMAADI;
    QString GORUNEN_URUNADI;
    QString KAMPANYAADI;
    QString URUNADI;
    QString KISITIPACIKLAMA;
    QDateTime SATISTARIHI;
    QString MISAFIRTIPACIKLAMA;
    int OPERATIONID = 0;
    int RESID = 0;
    QString PROMOCODE;
    int PLU = 0;

    bool operator==(const TBiletKaydi &) const = default;
};
