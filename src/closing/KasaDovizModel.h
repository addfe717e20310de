#pragma once

#include <QAbstractTableModel>

class KasaKapama;

// The drawer per currency as a grid: "Döviz", "Sayılan", "Ara Teslimat", "Beklenen", "Fark".
// Counted and delivered amounts of the foreign currencies are edited here; the lira row comes
// from the note and coin counts and is read-only. A refused entry keeps the old value.
class KasaDovizModel : public QAbstractTableModel
{
public:
    enum Sutun { Doviz, Sayilan, Teslimat, Beklenen, Fark, SutunSayisi };

    explicit KasaDovizModel(KasaKapama &kapama, QObject *parent = nullptr);

    // The closing's rows changed as a whole.
    void yenile();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    KasaKapama &m_kapama;
};
