#pragma once

#include <QAbstractTableModel>

class KasaKapama;

// "Kasa Sayımı" as a grid over the closing's row: the eleven note and coin counts (whole
// numbers) and the three interim deliveries. It is read here and edited in its edit form.
class KasaSayimModel : public QAbstractTableModel
{
public:
    static constexpr int TeslimatSayisi = 3;

    explicit KasaSayimModel(KasaKapama &kapama, QObject *parent = nullptr);

    // The closing's row changed as a whole.
    void yenile();
    // The captions of the columns, also the edit form's labels.
    static QStringList basliklar();
    // The column's value as the edit form shows it.
    QString metin(int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    KasaKapama &m_kapama;
};
