#pragma once

#include <QAbstractTableModel>

class BiletKartKayitlari;

// The card records (TKart) for the card panel grid. The holder's details can be edited; a
// national id goes through the blacklist check.
class TKartModel : public QAbstractTableModel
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

    void yenile();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    BiletKartKayitlari &m_kayitlar;
};
