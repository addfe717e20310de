/*
 * Maps the columns of the ticket grid to fields of the TBilet records, which are read and written
 * in place, so the model holds no copy that could go stale. An accepted edit is announced with
 * dataChanged.
 */
#include "tickets/TBiletModel.h"

#include "tickets/BiletKartKayitlari.h"

using namespace Qt::StringLiterals;

// The names follow the order of Sutun; a column added to one needs the same place in the other.
TBiletModel::TBiletModel(BiletKartKayitlari &kayitlar, QObject *parent)
    : BiletKartModeli(kayitlar,
        {u"SIRANO"_s, u"AD"_s, u"SOYAD"_s, u"KURUMADI"_s, u"BILETTIPI"_s, u"FIYATI"_s,
            u"GECERLILIK"_s, u"ISLEMONYAKODU"_s, u"KISITIPI"_s},
        parent)
{
}

int TBiletModel::kayitSayisi() const
{
    return int(m_kayitlar.TBilet.size());
}

QVariant TBiletModel::deger(int row, int column) const
{
    const TBiletKaydi &b = m_kayitlar.TBilet[row];
    switch (column) {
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
    // SIRANO has no case, so it yields an empty value here.
    default:
        return {};
    }
}

bool TBiletModel::duzenlenebilir(int column) const
{
    return column == AD || column == SOYAD;
}

bool TBiletModel::yaz(const QModelIndex &index, const QVariant &value)
{
    // Every column but AD is written as SOYAD, so only the two columns duzenlenebilir allows may
    // arrive here.
    TBiletKaydi &b = m_kayitlar.TBilet[index.row()];
    const bool ad = index.column() == AD;
    if (!metinYaz(ad ? b.AD : b.SOYAD, ad ? u"Ad"_s : u"Soyad"_s, 100, value))
        return false;
    emit dataChanged(index, index);
    return true;
}
