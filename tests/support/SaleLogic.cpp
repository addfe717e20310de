/*
 * Builds the sale's parts in dependency order, then shows the screen.
 */
#include "support/SaleLogic.h"

SaleLogic::SaleLogic(MainState &state)
    : satis(state)
    , kayitlar(state, satis.odeme)
    , tamamlama(state, satis, kayitlar)
{
    satis.FormShow();
    // The callback keeps this, so the object must stay where it was built.
    satis.CheckCardHolders = [this] { return kayitlar.CheckCardHolders(); };
}
