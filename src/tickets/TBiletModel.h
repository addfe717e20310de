#pragma once

#include <QAbstractTableModel>

class BiletKartKayitlari;

// The ticket records (TBilet) for the ticket panel grid. The holder's names can be edited.
class TBiletModel : public QAbstractTableModel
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

    // The records changed as a whole (a rebuild, a completion).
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
