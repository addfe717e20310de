#pragma once

#include <QAbstractTableModel>

class SatisEkrani;

// TUrun as a table: the products on offer with their tile counters.
class TUrunModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { ID, URUNADI, DOVIZ, IMAGEINDEX, KARTMI, GECERLIGUN, PLU, SAYAC, ColumnCount };

    explicit TUrunModel(SatisEkrani &satis, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    SatisEkrani &m_satis;
};
