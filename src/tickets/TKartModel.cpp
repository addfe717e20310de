#include "tickets/TKartModel.h"

#include "tickets/BiletKartKayitlari.h"

using namespace Qt::StringLiterals;

TKartModel::TKartModel(BiletKartKayitlari &kayitlar, QObject *parent)
    : QAbstractTableModel(parent)
    , m_kayitlar(kayitlar)
{
}

void TKartModel::yenile()
{
    beginResetModel();
    endResetModel();
}

int TKartModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_kayitlar.TKart.size());
}

int TKartModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SutunSayisi;
}

QVariant TKartModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const TKartKaydi &k = m_kayitlar.TKart[index.row()];
    switch (index.column()) {
    case SIRANO:
        return QString::number(index.row() + 1) + u'/' + QString::number(m_kayitlar.TKart.size());
    case AD:
        return k.AD;
    case SOYAD:
        return k.SOYAD;
    case KISITIPI:
        return k.KISITIPI;
    case KARTID:
        return k.KARTID;
    case GECERLILIK:
        return k.GECERLILIK;
    case ISLEMONYAKODU:
        return k.ISLEMONYAKODU;
    case DOGUMTARIHI:
        return k.DOGUMTARIHI;
    case PHONE:
        return k.PHONE;
    case VATNO:
        return k.VATNO;
    case EMAIL:
        return k.EMAIL;
    default:
        return {};
    }
}

QVariant TKartModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= SutunSayisi)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList basliklar {u"SIRANO"_s, u"AD"_s, u"SOYAD"_s, u"KISITIPI"_s,
        u"KARTID"_s, u"GECERLILIK"_s, u"ISLEMONYAKODU"_s, u"DOGUMTARIHI"_s, u"PHONE"_s, u"VATNO"_s,
        u"EMAIL"_s};
    return basliklar.at(section);
}

Qt::ItemFlags TKartModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || m_kayitlar.kilitli())
        return f;
    switch (index.column()) {
    case AD:
    case SOYAD:
    case DOGUMTARIHI:
    case PHONE:
    case VATNO:
    case EMAIL:
        return f | Qt::ItemIsEditable;
    default:
        return f;
    }
}

bool TKartModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const int row = index.row();
    TKartKaydi &k = m_kayitlar.TKart[row];
    const auto metin = [&](QString &alan, const QString &baslik, int uzunluk) {
        const QString deger = value.toString().left(uzunluk);
        if (deger == alan)
            return true;
        if (!m_kayitlar.metinKabul(baslik, deger))
            return false;
        alan = deger;
        return true;
    };
    switch (index.column()) {
    case AD:
        if (!metin(k.AD, u"Ad"_s, 100))
            return false;
        break;
    case SOYAD:
        if (!metin(k.SOYAD, u"Soyad"_s, 100))
            return false;
        break;
    case PHONE:
        if (!metin(k.PHONE, u"Telefon"_s, 100))
            return false;
        break;
    case EMAIL:
        if (!metin(k.EMAIL, u"E-posta"_s, 50))
            return false;
        break;
    case DOGUMTARIHI: {
        const QDate date = value.toDate();
        if (date == k.DOGUMTARIHI)
            return true;
        if (!m_kayitlar.degistirilebilir())
            return false;
        if (date.isValid() && (date < QDate(1900, 1, 1) || date > QDate::currentDate()))
            return false;
        k.DOGUMTARIHI = date;
        break;
    }
    case VATNO: {
        if (!m_kayitlar.metinKabul(u"TC Kimlik No"_s, value.toString()))
            return false;
        const int once = rowCount();
        beginResetModel();
        const bool kabul = m_kayitlar.setVatNo(row, value.toString());
        endResetModel();
        return kabul && once == rowCount();
    }
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}
