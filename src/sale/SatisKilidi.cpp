/*
 * Answers from a single flag whether the basket's sale is already stored; code that changes a sale
 * asks degistirilebilir first, which also tells the cashier about a refusal.
 */
#include "sale/SatisKilidi.h"

#include "app/MainState.h"
#include "data/Prompt.h"

using namespace Qt::StringLiterals;

bool SatisKilidi::kilitli(const MainState &state)
{
    return state.FRezOlusturudu;
}

bool SatisKilidi::degistirilebilir(MainState &state)
{
    if (!kilitli(state))
        return true;
    state.prompt.message(mesaj());
    return false;
}

QString SatisKilidi::mesaj()
{
    return u"Bu satış kaydedildi; misafirleri, ürünleri, kodları ve ödemeleri artık "
           "değiştirilemez. Yalnızca fişi veya faturası yeniden kesilebilir."_s;
}
