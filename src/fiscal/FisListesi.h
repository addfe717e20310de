#pragma once

#include "fiscal/FisSatiri.h"

#include <QList>

class MainState;

// The receipts of a stored operation, from the park's receipt list (SP_RES_LIST_RECEIPT): a
// receipt is cut before the line that would take it above 1195 lira, whatever the configured
// limit is. The cut depends on the list alone, so the same operation always gives the same
// receipts and a receipt's place (sira) names it across retries.
class FisListesi
{
public:
    struct Fis
    {
        // From 1, in the order of the list.
        int sira = 1;
        // The lines of each list row in the receipt; a row may give none.
        QList<FisSatirlari> satirlar;
        double toplam = 0;
        double nakit = 0;
        double kart = 0;
        double acik = 0;

        // Only rows that give no line (free rows): nothing to ring up.
        bool bos() const;
    };

    static FisListesi oku(MainState &state, qint64 operationId);

    // An open-account sale: the first row has an agency and an open payment. Only then do
    // the receipts carry their open-account share.
    bool acikHesap = false;
    QList<Fis> fisler;
};
