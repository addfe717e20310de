/*
 * Shows the counts and deliveries of the closing as a grid of one row, read straight from
 * KasaKapama at each request. It keeps no copy, so yenile() must be called when the closing
 * changes.
 */
#include "closing/KasaSayimModel.h"

#include "closing/KasaKapama.h"

#include <QLocale>

using namespace Qt::StringLiterals;

KasaSayimModel::KasaSayimModel(KasaKapama &kapama, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kapama(kapama)
{
}

void KasaSayimModel::yenile()
{
    // Nothing is changed between the two calls; the reset only makes the views read everything
    // again.
    beginResetModel();
    endResetModel();
}

QStringList KasaSayimModel::basliklar()
{
    return KasaKapamaKaydi::sayimBasliklari()
        + QStringList {u"Ara Teslimat 1"_s, u"Ara Teslimat 2"_s, u"Ara Teslimat 3"_s};
}

QString KasaSayimModel::metin(int column) const
{
    const KasaKapamaKaydi &k = m_kapama.kayit();
    // Columns 0 to 10 are counts, 11 to 13 deliveries: column 12 reads teslimatlar[1], which is
    // A002. The caller must keep the column in range.
    if (column < KasaKapamaKaydi::SayimSayisi)
        return QString::number(k.sayim[size_t(column)]);
    const double teslimatlar[TeslimatSayisi] = {k.A001, k.A002, k.A003};
    return QLocale(QLocale::Turkish, QLocale::Turkey)
        .toString(teslimatlar[column - KasaKapamaKaydi::SayimSayisi], 'f', 2);
}

int KasaSayimModel::rowCount(const QModelIndex &parent) const
{
    // No row is shown until a closing has been opened. A valid parent gets 0, as table cells have
    // no children.
    return parent.isValid() || m_kapama.kullaniciId() == 0 ? 0 : 1;
}

int KasaSayimModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : KasaKapamaKaydi::SayimSayisi + TeslimatSayisi;
}

QVariant KasaSayimModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    return metin(index.column());
}

QVariant KasaSayimModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // value() gives an empty text for a section out of range, where at() would assert.
    return basliklar().value(section);
}
