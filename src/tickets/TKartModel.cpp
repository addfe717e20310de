/*
 * Maps the columns of the card grid to fields of the TKart records and checks edits before they
 * reach a record. Text goes through metinYaz with a length limit, the birth date is checked here,
 * and a national id is handed to the record store, which may change the list itself.
 */
#include "tickets/TKartModel.h"

#include "tickets/BiletKartKayitlari.h"

using namespace Qt::StringLiterals;

// The names follow the order of Sutun, as the column numbers in deger and yaz do.
TKartModel::TKartModel(BiletKartKayitlari &kayitlar, QObject *parent)
    : BiletKartModeli(kayitlar,
        {u"SIRANO"_s, u"AD"_s, u"SOYAD"_s, u"KISITIPI"_s, u"KARTID"_s, u"GECERLILIK"_s,
            u"ISLEMONYAKODU"_s, u"DOGUMTARIHI"_s, u"PHONE"_s, u"VATNO"_s, u"EMAIL"_s},
        parent)
{
}

int TKartModel::kayitSayisi() const
{
    return int(m_kayitlar.TKart.size());
}

QVariant TKartModel::deger(int row, int column) const
{
    const TKartKaydi &k = m_kayitlar.TKart[row];
    switch (column) {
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

bool TKartModel::duzenlenebilir(int column) const
{
    switch (column) {
    case AD:
    case SOYAD:
    case DOGUMTARIHI:
    case PHONE:
    case VATNO:
    case EMAIL:
        return true;
    default:
        return false;
    }
}

bool TKartModel::yaz(const QModelIndex &index, const QVariant &value)
{
    const int row = index.row();
    TKartKaydi &k = m_kayitlar.TKart[row];
    switch (index.column()) {
    case AD:
        if (!metinYaz(k.AD, u"Ad"_s, 100, value))
            return false;
        break;
    case SOYAD:
        if (!metinYaz(k.SOYAD, u"Soyad"_s, 100, value))
            return false;
        break;
    case PHONE:
        if (!metinYaz(k.PHONE, u"Telefon"_s, 100, value))
            return false;
        break;
    case EMAIL:
        if (!metinYaz(k.EMAIL, u"E-posta"_s, 50, value))
            return false;
        break;
    case DOGUMTARIHI: {
        const QDate date = value.toDate();
        // An unchanged date counts as success even when the records may not be changed, and no
        // dataChanged is sent.
        if (date == k.DOGUMTARIHI)
            return true;
        if (!m_kayitlar.degistirilebilir())
            return false;
        // An invalid date passes and clears the field. A valid one must lie from 01.01.1900 to
        // today, both included: 31.12.1899 and tomorrow are refused.
        if (date.isValid() && (date < QDate(1900, 1, 1) || date > QDate::currentDate()))
            return false;
        k.DOGUMTARIHI = date;
        break;
    }
    case VATNO: {
        if (!m_kayitlar.metinKabul(u"TC Kimlik No"_s, value.toString()))
            return false;
        // The row count is kept because setVatNo may alter the list, which is also why the views
        // get a full reset instead of dataChanged.
        const int once = rowCount();
        beginResetModel();
        const bool kabul = m_kayitlar.setVatNo(row, value.toString());
        endResetModel();
        // True only when the id was accepted and the number of cards is the same; k and index may
        // no longer fit the list by now.
        return kabul && once == rowCount();
    }
    default:
        return false;
    }
    emit dataChanged(index, index);
    return true;
}
