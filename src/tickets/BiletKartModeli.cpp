/*
 * Serves the records to a grid as a flat table and leaves the access to them to the derived
 * models. Column 0 is worked out from the row position; the other columns are read through deger()
 * and written through setData() and yaz(). No records are copied here, so yenile() has to follow
 * when they change as a whole.
 */
#include "tickets/BiletKartModeli.h"

#include "tickets/BiletKartKayitlari.h"

BiletKartModeli::BiletKartModeli(
    BiletKartKayitlari &kayitlar, QStringList sutunlar, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kayitlar(kayitlar)
    , m_sutunlar(std::move(sutunlar))
{
}

// The records have already changed when this runs, so nothing stands between begin and end; the
// reset makes attached views read everything again.
void BiletKartModeli::yenile()
{
    beginResetModel();
    endResetModel();
}

int BiletKartModeli::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kayitSayisi();
}

int BiletKartModeli::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sutunlar.size());
}

QVariant BiletKartModeli::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == 0)
        return QString::number(index.row() + 1) + u'/' + QString::number(kayitSayisi());
    return deger(index.row(), index.column());
}

QVariant BiletKartModeli::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= m_sutunlar.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_sutunlar.at(section);
}

Qt::ItemFlags BiletKartModeli::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_kayitlar.kilitli() && duzenlenebilir(index.column()))
        return f | Qt::ItemIsEditable;
    return f;
}

bool BiletKartModeli::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || !duzenlenebilir(index.column()))
        return false;
    return yaz(index, value);
}

// Cuts first and compares then, so closing an editor without a change succeeds silently, even on a
// stored sale. On a refusal alan keeps its old text.
bool BiletKartModeli::metinYaz(
    QString &alan, const QString &baslik, int uzunluk, const QVariant &value)
{
    const QString deger = value.toString().left(uzunluk);
    if (deger == alan)
        return true;
    if (!m_kayitlar.metinKabul(baslik, deger))
        return false;
    alan = deger;
    return true;
}
