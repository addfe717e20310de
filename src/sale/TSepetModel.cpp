/*
 * Presents the basket in the sale screen's state as a table and hands typed quantities to
 * Sepet::setMiktar. Cells and row counts are read from the state at each call; m_gosterilen is a
 * copy kept only to tell whether the basket differs from what was last shown. SatisEkrani::degisti
 * drives the refresh, which always resets the whole model.
 */
#include "sale/TSepetModel.h"

#include "app/MainState.h"
#include "sale/SatisEkrani.h"

using namespace Qt::StringLiterals;

TSepetModel::TSepetModel(SatisEkrani &satis, QObject *parent)
    : QAbstractTableModel(parent)
    , m_satis(satis)
{
    // The basket changes as a whole (merges, deletes, clearing): show it again when it did.
    connect(&satis, &SatisEkrani::degisti, this, [this] {
        const QList<TSepetKaydi> &sepet = m_satis.state().TSepet;
        // Signals that leave the rows equal end here; a reset would cost the view its selection
        // and any open editor.
        if (sepet == m_gosterilen)
            return;
        beginResetModel();
        m_gosterilen = sepet;
        endResetModel();
    });
}

int TSepetModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_satis.state().TSepet.size());
}

int TSepetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TSepetModel::data(const QModelIndex &index, int role) const
{
    // The check also covers the row against the present basket, so a stale index returns nothing
    // instead of reaching at() out of range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const TSepetKaydi &satir = m_satis.state().TSepet.at(index.row());
    // Alignment is answered before the role filter below, which lets only display and edit
    // through.
    if (role == Qt::TextAlignmentRole) {
        if (index.column() == TUTARNET)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (Column(index.column())) {
    case ACIKLAMA:
        return satir.ACIKLAMA();
    case DOVIZ:
        return satir.DOVIZ;
    case TUTARNET:
        // The edit role gives the bare number and the display role the form made for the grid;
        // KISITIPI and MISAFIRTIPI are split the same way.
        return role == Qt::EditRole ? QVariant(satir.TUTAR()) : QVariant(satir.TUTARNET());
    case TUTARKUSUR:
        return satir.TUTARKUSUR();
    case KAMPANYAADI:
        return satir.KAMPANYAADI;
    case BILETTIPI:
        return satir.BILETTIPI;
    case KISITIPI:
        return role == Qt::EditRole ? QVariant(satir.KISITIPI) : QVariant(satir.KISITIPIACIKLAMA());
    case MISAFIRTIPI:
        return role == Qt::EditRole ? QVariant(satir.MISAFIRTIPI)
                                    : QVariant(satir.MISAFIRTIPACIKLAMA());
    case MIKTAR:
        return satir.MIKTAR;
    case ColumnCount:
        break;
    }
    return {};
}

bool TSepetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only MIKTAR can be written; flags marks the same column as editable, and the two must agree.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || index.column() != MIKTAR)
        return false;
    // No dataChanged is sent from here: the view follows through the reset in the constructor's
    // handler. A refused quantity returns false after setMiktar has shown its message.
    return m_satis.sepet.setMiktar(index.row(), value);
}

Qt::ItemFlags TSepetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == MIKTAR)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TSepetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (Column(section)) {
    case ACIKLAMA:
        return u"ACIKLAMA"_s;
    case DOVIZ:
        return u"DOVIZ"_s;
    case TUTARNET:
        return u"TUTARNET"_s;
    case TUTARKUSUR:
        return u"TUTARKUSUR"_s;
    case KAMPANYAADI:
        return u"KAMPANYAADI"_s;
    case BILETTIPI:
        return u"BILETTIPI"_s;
    case KISITIPI:
        return u"KISITIPI"_s;
    case MISAFIRTIPI:
        return u"MISAFIRTIPI"_s;
    case MIKTAR:
        return u"MIKTAR"_s;
    case ColumnCount:
        break;
    }
    return {};
}
