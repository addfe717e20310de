#pragma once

#include "tickets/BiletKartModeli.h"

// The card records (TKart) for the card panel grid. The holder's details can be edited; a
// national id goes through the blacklist check.
class TKartModel : public BiletKartModeli
{
public:
    enum Sutun {
        SIRANO,
        AD,
        SOYAD,
        KISITIPI,
        KARTID,
        GECERLILIK,
        ISLEMONYAKODU,
        DOGUMTARIHI,
        PHONE,
        VATNO,
        EMAIL,
        SutunSayisi
    };

    explicit TKartModel(BiletKartKayitlari &kayitlar, QObject *parent = nullptr);

protected:
    int kayitSayisi() const override;
    QVariant deger(int row, int column) const override;
    bool duzenlenebilir(int column) const override;
    bool yaz(const QModelIndex &index, const QVariant &value) override;
};
