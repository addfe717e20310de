/*
 * Turns the extra JSON fields of a register answer into a state, or into nothing when the count or
 * the open-receipt flag is unusable.
 */
#include "fiscal/YazarKasaDurumu.h"

#include <QJsonValue>

using namespace Qt::StringLiterals;

std::optional<YazarKasaDurumu> YazarKasaDurumu::oku(const YazarKasaCevap &cevap)
{
    const QJsonValue sayi = cevap.ekAlanlar.value(u"GununFisSayisi"_s);
    const QJsonValue acik = cevap.ekAlanlar.value(u"AcikFis"_s);
    // toInt(-1) yields -1 for a number that is no whole int, so 12.5 fails the comparison.
    if (!cevap.Basarili || !sayi.isDouble() || !acik.isBool() || sayi.toDouble() < 0
        || sayi.toDouble() != double(sayi.toInt(-1)))
        return std::nullopt;
    YazarKasaDurumu durum {sayi.toInt(), acik.toBool(), std::nullopt};
    const QJsonValue sonFisNo = cevap.ekAlanlar.value(u"SonFisNo"_s);
    if (sonFisNo.isDouble())
        durum.sonFisNo = sonFisNo.toInt();
    return durum;
}
