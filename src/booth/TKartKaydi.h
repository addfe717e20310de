#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// One card of the sale (a record of TKart): one unit of a basket row of a card product, with
// the holder's details the cashier types in. SIRANO is calculated by the table model.
struct TKartKaydi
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
    double GORUNEN_FIYAT = 0;
    QString GORUNEN_URUNADI;
    QString SEPETANAHTARI;
    QString KAMPANYAADI;
    QString URUNADI;
    QString KISITIPACIKLAMA;
    QDateTime SATISTARIHI;
    QString MISAFIRTIPACIKLAMA;
    QString BILETTIPISECENEK;
    QString BILETTIPIYETKILI;
    QDate DOGUMTARIHI;
    QString KARTID;
    QString GORUNEN_FIRMAADI;
    int GELIRLESTIRME_BICIMI = 0;
    QString VATNO;
    QString EMAIL;
    QString PHONE;
    int GUESTID = 0;
    std::optional<int> GUNSAYISI;
    // The earlier card (its guest row's UID) whose number an extension carried over: it goes
    // out of service when this sale is stored, so that the number stays with one live holder.
    QString UZATILAN_UID;

    bool operator==(const TKartKaydi &) const = default;
};
