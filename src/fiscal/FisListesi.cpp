/*
 * Reads an operation's receipt list once and groups its rows, in order, into receipts with their
 * lines and payment totals. An operation without rows gives no receipts and no open account.
 */
#include "fiscal/FisListesi.h"

#include "app/MainState.h"
#include "data/RecordSet.h"
#include "fiscal/FisKurallari.h"

#include <algorithm>

using namespace Qt::StringLiterals;

bool FisListesi::Fis::bos() const
{
    return std::all_of(
        satirlar.cbegin(), satirlar.cend(), [](const FisSatirlari &s) { return s.isEmpty(); });
}

FisListesi FisListesi::oku(MainState &state, qint64 operationId)
{
    const SqlDialect dialect = state.connections.DB.dialect();
    const std::unique_ptr<RecordSet> liste = state.queries.QRun(
        dialect.procedureCall(u"SP_RES_LIST_RECEIPT"_s, {u"@OPERATIONID"_s}), {operationId});
    FisListesi sonuc;
    liste->first();
    if (liste->eof())
        return sonuc;
    // Read before the loop because the first row alone decides for the whole operation.
    sonuc.acikHesap = liste->value(u"PORTALSELLERID"_s).toLongLong() >= 1
        && liste->value(u"PAYOPEN"_s).toDouble() > 0;

    Fis fis;
    for (; !liste->eof(); liste->next()) {
        const double tutar = liste->value(u"TUTAR"_s).toDouble();
        // Free rows before a large one stay on its receipt: only a receipt with an amount is
        // cut off.
        if (tutar + fis.toplam > FisKurallari::ParcaliFisSiniri && fis.toplam > 0) {
            // Rows of 700, 400 and 200 give a receipt of 1100 and a second one of 200. A single
            // row of 1500 still gets a receipt, as rows are not divided.
            sonuc.fisler << fis;
            fis = {};
            // The reset put sira back to 1; after the first cut the size is 1, so this gives 2.
            fis.sira = int(sonuc.fisler.size()) + 1;
        }
        fis.satirlar << FisKurallari::listeSatiri(liste->value(u"GRUP"_s).toInt(),
            liste->value(u"PLU"_s).toInt(), liste->value(u"MIKTAR"_s).toInt(),
            liste->value(u"FIYAT"_s).toDouble(), tutar);
        fis.toplam += tutar;
        fis.nakit += liste->value(u"PAYCASH"_s).toDouble();
        fis.kart += liste->value(u"PAYCARD"_s).toDouble();
        fis.acik += liste->value(u"PAYOPEN"_s).toDouble();
    }
    // The last receipt is still open when the rows end, and it holds at least one row.
    sonuc.fisler << fis;
    return sonuc;
}
