#include "tickets/TBiletModel.h"

#include "tickets/BiletKartKayitlari.h"

using namespace Qt::StringLiterals;

TBiletModel::TBiletModel(BiletKartKayitlari &kayitlar, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kayitlar(kayitlar)
{
}

void TBiletModel::yenile()
{
    beginResetModel();
    endResetModel();
}

int TBiletModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_kayitlar.TBilet.size());
}

int TBiletModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant TBiletModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const TBiletKaydi &b = m_kayitlar.TBilet[index.row()];
    switch (index.column()) {
    case SIRANO:
        return QString::number(index.row() + 1) + u'/' + QString::number(m_kayitlar.TBilet.size());
    case AD:
        return b.AD;
    case SOYAD:
        return b.SOYAD;
    case KURUMADI:
        return b.KURUMADI;
    case BILETTIPI:
        return b.BILETTIPI;
    case FIYATI:
        return b.FIYATI;
    case GECERLILIK:
        return b.GECERLILIK;
    case ISLEMONYAKODU:
        return b.ISLEMONYAKODU;
    case KISITIPI:
        return b.KISITIPI;
    default:
        return {};
    }
}

QVariant TBiletModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= SutunSayisi)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList basliklar {u"SIRANO"_s, u"AD"_s, u"SOYAD"_s, u"KURUMADI"_s,
        u"BILETTIPI"_s, u"FIYATI"_s, u"GECERLILIK"_s, u"ISLEMONYAKODU"_s, u"KISITIPI"_s};
    return basliklar.at(section);
}

Qt::ItemFlags TBiletModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && !m_kayitlar.kilitli()
        && (index.column() == AD || index.column() == SOYAD))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TBiletModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    TBiletKaydi &b = m_kayitlar.TBilet[index.row()];
    const QString text = value.toString().left(100);
    if (index.column() != AD && index.column() != SOYAD)
        return false;
    QString &alan = index.column() == AD ? b.AD : b.SOYAD;
    if (text == alan)
        return true;
    if (!m_kayitlar.metinKabul(index.column() == AD ? u"Ad"_s : u"Soyad"_s, text))
        return false;
    alan = text;
    emit dataChanged(index, index);
    return true;
}
