#pragma once

#include "booth/TSepetKaydi.h"

#include <QAbstractTableModel>
#include <QList>

class SatisEkrani;

// TSepet for the basket grid: one row per basket row; the quantity is editable and goes
// through the basket's checks.
class TSepetModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ACIKLAMA,
        DOVIZ,
        TUTARNET,
        TUTARKUSUR,
        KAMPANYAADI,
        BILETTIPI,
        KISITIPI,
        MISAFIRTIPI,
        MIKTAR,
        ColumnCount
    };

    explicit TSepetModel(SatisEkrani &satis, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    SatisEkrani &m_satis;
    // The rows the grid shows: the grid is rebuilt only when the basket itself changed, not
    // at every change of the sale screen.
    QList<TSepetKaydi> m_gosterilen;
};
