/*
 * Presents the currency rows of a KasaKapama as a table and passes edits back to it. The model
 * keeps a reference and no copy, so the KasaKapama must outlive it and each read shows the current
 * rows. Whether an edit is accepted is up to dovizGir; changes made outside setData need a call to
 * yenile before views show them.
 */
#include "closing/KasaDovizModel.h"

#include "closing/KasaKapama.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

QString tutarMetni(double value)
{
    // The locale is fixed, so 1250.5 reads "1.250,50" whatever the workstation uses.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', 2);
}

} // namespace

KasaDovizModel::KasaDovizModel(KasaKapama &kapama, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kapama(kapama)
{
}

void KasaDovizModel::yenile()
{
    beginResetModel();
    endResetModel();
}

int KasaDovizModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_kapama.dovizler().size());
}

int KasaDovizModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant KasaDovizModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const KasaDovizSatiri &satir = m_kapama.dovizler().at(index.row());
    if (role == Qt::TextAlignmentRole)
        return index.column() == Doviz ? QVariant(Qt::AlignCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The editor opens with the same text the cell shows; the other columns have no edit value and
    // end in the empty result below.
    if (role == Qt::EditRole) {
        if (index.column() == Sayilan)
            return tutarMetni(satir.COUNTED);
        if (index.column() == Teslimat)
            return tutarMetni(satir.DELIVERED);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Doviz:
        return satir.CURRENCY;
    case Sayilan:
        return tutarMetni(satir.COUNTED);
    case Teslimat:
        return tutarMetni(satir.DELIVERED);
    case Beklenen:
        // An amount that is not set stays blank, which keeps it apart from a real 0,00.
        return satir.EXPECTED ? tutarMetni(*satir.EXPECTED) : QString();
    case Fark:
        return satir.DIFFERENCE ? tutarMetni(*satir.DIFFERENCE) : QString();
    default:
        return {};
    }
}

QVariant KasaDovizModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList basliklar {
        u"Döviz"_s, u"Sayılan"_s, u"Ara Teslimat"_s, u"Beklenen"_s, u"Fark"_s};
    return basliklar.value(section);
}

Qt::ItemFlags KasaDovizModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // setData relies on these flags too, so this condition also blocks writes made by code.
    if (index.isValid() && (index.column() == Sayilan || index.column() == Teslimat)
        && !m_kapama.dovizler().at(index.row()).lira())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool KasaDovizModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (!m_kapama.dovizGir(index.row(), index.column() == Teslimat, value.toString()))
        return false;
    // The whole row is announced, since an edited amount can change the difference as well.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), SutunSayisi - 1));
    return true;
}
