#pragma once

#include <QAbstractTableModel>
#include <QStringList>

class BiletKartKayitlari;

// What the ticket and the card record grids share: a row per record, "SIRANO" as "n/total" in
// the first column, the column names as headers, and nothing editable once the sale is
// stored. A model names its columns and reads and writes its records.
class BiletKartModeli : public QAbstractTableModel
{
public:
    BiletKartModeli(BiletKartKayitlari &kayitlar, QStringList sutunlar, QObject *parent);

    // The records changed as a whole (a rebuild, a completion).
    void yenile();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    virtual int kayitSayisi() const = 0;
    // A column after "SIRANO".
    virtual QVariant deger(int row, int column) const = 0;
    virtual bool duzenlenebilir(int column) const = 0;
    // Writes an editable column; false when the value is refused.
    virtual bool yaz(const QModelIndex &index, const QVariant &value) = 0;
    // A text column: cut to its length and checked as the holder's text.
    bool metinYaz(QString &alan, const QString &baslik, int uzunluk, const QVariant &value);

    BiletKartKayitlari &m_kayitlar;

private:
    const QStringList m_sutunlar;
};
