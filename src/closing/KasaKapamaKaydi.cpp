/*
 * Holds three parallel lists for the note and coin counts, in which one index means the same
 * piece: 7 is K050, 0.50 and "50 Kuruş", so a change of order in one must be made in all three.
 */
#include "closing/KasaKapamaKaydi.h"

using namespace Qt::StringLiterals;

const QStringList &KasaKapamaKaydi::sayimAlanlari()
{
    static const QStringList alanlar {u"B200"_s, u"B100"_s, u"B050"_s, u"B020"_s, u"B010"_s,
        u"B005"_s, u"B001"_s, u"K050"_s, u"K025"_s, u"K010"_s, u"K005"_s};
    return alanlar;
}

const std::array<double, KasaKapamaKaydi::SayimSayisi> &KasaKapamaKaydi::sayimDegerleri()
{
    static const std::array<double, SayimSayisi> degerler {
        200, 100, 50, 20, 10, 5, 1, 0.50, 0.25, 0.10, 0.05};
    return degerler;
}

const QStringList &KasaKapamaKaydi::sayimBasliklari()
{
    static const QStringList basliklar {u"200 TL"_s, u"100 TL"_s, u"50 TL"_s, u"20 TL"_s,
        u"10 TL"_s, u"5 TL"_s, u"1 TL"_s, u"50 Kuruş"_s, u"25 Kuruş"_s, u"10 Kuruş"_s,
        u"5 Kuruş"_s};
    return basliklar;
}
