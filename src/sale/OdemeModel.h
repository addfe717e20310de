#pragma once

#include <QAbstractTableModel>

class SatisEkrani;

// The payment state as a one-row table: the amounts, the cash currency and the instalment
// count. The amounts the cashier enters are editable and go through the payment rules.
class OdemeModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        DOVIZKODU,
        txtCurrNakit,
        txtNakit,
        txtKKarti,
        txtDiger,
        txtParaUstu,
        TAKSITSAYISI,
        ColumnCount
    };

    explicit OdemeModel(SatisEkrani &satis, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    SatisEkrani &m_satis;
};
