/*
 * Offers the product list in the sale screen's state as a read-only table, reading it afresh at
 * each call and keeping no copy.
 */
#include "sale/TUrunModel.h"

#include "app/MainState.h"
#include "sale/SatisEkrani.h"

TUrunModel::TUrunModel(SatisEkrani &satis, QObject *parent)
    : QAbstractTableModel(parent)
    , m_satis(satis)
{
    connect(&satis, &SatisEkrani::degisti, this, [this] {
        // Reset on every signal without comparing, so changed counters are shown as well as a
        // changed list; the view loses its selection each time.
        beginResetModel();
        endResetModel();
    });
}

int TUrunModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_satis.state().TUrun.size());
}

int TUrunModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TUrunModel::data(const QModelIndex &index, int role) const
{
    // Only the display role is answered. The index is checked against the present list, so a row
    // that has since gone yields an empty value.
    if (role != Qt::DisplayRole
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TUrunKaydi &urun = m_satis.state().TUrun.at(index.row());
    switch (Column(index.column())) {
    case ID:
        return urun.ID;
    case URUNADI:
        return urun.URUNADI;
    case DOVIZ:
        return urun.DOVIZ;
    case IMAGEINDEX:
        return urun.IMAGEINDEX;
    case KARTMI:
        return urun.KARTMI;
    case GECERLIGUN:
        return urun.GECERLIGUN;
    case PLU:
        return urun.PLU;
    case SAYAC:
        return urun.sayac;
    case ColumnCount:
        break;
    }
    return {};
}
