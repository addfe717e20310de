/*
 * Turns sale rows into department lines and checks amounts against the limit, holding no state.
 * Basket rows, reprint rows and receipt list rows each have their own rule for when to split.
 * Where a row is split, the second line is the row's amount less the first, so the two add up to
 * that amount.
 */
#include "fiscal/FisKurallari.h"

#include "booth/TSepetKaydi.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace {

qint64 kurus(double tutar)
{
    return qRound64(tutar * 100);
}

} // namespace

bool FisKurallari::ozelGise(const QString &neskNo)
{
    return neskNo == u"40"_s || neskNo == u"41"_s || neskNo == u"1053"_s || neskNo == u"1453"_s;
}

FisSatirlari FisKurallari::sepetSatiri(const TSepetKaydi &satir, const QString &neskNo)
{
    if (satir.KARTMI)
        return {{satir.PLU, satir.TUTAR()}};
    const double tutar = satir.MIKTAR * satir.FIYAT;
    if (ozelGise(neskNo))
        return {{satir.PLU, tutar}};
    // At a price of exactly 8.5 nothing is left for PLU 3, so the row stays whole. Two tickets at
    // 20, with TUTAR() 40, give 17 and 23.
    if (satir.FIYAT > KisiBasiGiris && satir.PLU == GirisPLU) {
        const double giris = satir.MIKTAR * KisiBasiGiris;
        return {{GirisPLU, giris}, {FarkPLU, satir.TUTAR() - giris}};
    }
    return {{satir.PLU, tutar}};
}

FisSatirlari FisKurallari::yenidenBasimSatiri(
    int plu, bool kartmi, const QString &boothNo, int cnt, double total)
{
    if (kartmi || ozelGise(boothNo))
        return {{plu, total}};
    // Split only when something is left above 8.5 a head: a total at or below that would
    // leave a PLU 3 line of zero or less, which the register refuses, and the receipt with it.
    if (plu != 2 && plu != 4 && cnt > 0 && kurus(total) > kurus(cnt * KisiBasiGiris)) {
        // Three people and a total of 30 give 25.50 and 4.50; a total of 25.50 stays one line.
        const double giris = cnt * KisiBasiGiris;
        return {{plu, giris}, {FarkPLU, total - giris}};
    }
    return {{plu, total}};
}

FisSatirlari FisKurallari::listeSatiri(int grup, int plu, int miktar, double fiyat, double tutar)
{
    // An unlisted group gives no line, which is what makes a row free for FisListesi.
    switch (grup) {
    case 1:
    case 4:
        return {{plu, tutar}};
    case 2:
        return {{plu, miktar * fiyat}};
    case 3: {
        const double giris = miktar * KisiBasiGiris;
        return {{plu, giris}, {FarkPLU, tutar - giris}};
    }
    default:
        return {};
    }
}

bool FisKurallari::limitiAsar(double tutar, int limit)
{
    // With a limit of 1000, 1000.004 rounds to 100000 kuruş and passes, while 1000.01 is above.
    // The cast comes before the multiplication so that a large limit cannot overflow int.
    return kurus(tutar) > qint64(limit) * 100;
}

QString FisKurallari::limitMesaji(int limit)
{
    return u"%1 TL Üzeri Fiş Kesilemez. Satış Toplamınız %1 TL Altında Olmalıdır."_s.arg(limit);
}

QString FisKurallari::yazarkasaLimitMesaji(int limit)
{
    return u"Yazarkasadan %1 TL nin Üzerinde Fiş Kesilemez. \re-Arşiv Kullanınız. "_s.arg(limit);
}
