#pragma once

#include <QAbstractTableModel>

class PivotModeli;

// The pivot on screen: one column per row field, where each row shows its value at its level
// (with ▸ when it can be expanded, ▾ when it is), then the value columns. Totals are bold.
class PivotTabloModeli : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit PivotTabloModeli(PivotModeli &model, QObject *parent = nullptr);

    // Call after the pivot model changed.
    void yenile();
    // A click on a row's value expands or collapses it. True when it did.
    bool tikla(const QModelIndex &index);
    int baslikSutunu() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    PivotModeli &m_model;
};
