#pragma once

#include "tickets/BiletKartModeli.h"

// The ticket records (TBilet) for the ticket panel grid. The holder's names can be edited.
class TBiletModel : public BiletKartModeli
{
public:
    enum Sutun {
        SIRANO,
        AD,
        SOYAD,
        KURUMADI,
        BILETTIPI,
        FIYATI,
        GECERLILIK,
        ISLEMONYAKODU,
        KISITIPI,
        SutunSayisi
    };

    explicit TBiletModel(BiletKartKayitlari &kayitlar, QObject *parent = nullptr);

protected:
    int kayitSayisi() const override;
    QVariant deger(int row, int column) const override;
    bool duzenlenebilir(int column) const override;
    bool yaz(const QModelIndex &index, const QVariant &value) override;
};
