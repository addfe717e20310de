#include "finder/DegisiklikGirdisi.h"

#include "app/MainState.h"
#include "booth/CanliKartNumarasi.h"
#include "finder/FinderList.h"

namespace DegisiklikGirdisi {

QString neden(const QString &text)
{
    return text.trimmed().left(NedenUzunlugu).trimmed();
}

QString kartNo(const QString &text)
{
    return CanliKartNumarasi::duzenle(text);
}

void kaydet(MainState &state, const QString &action, const QVariant &recId,
    const QString &beforeData, const QString &afterData)
{
    // RECID holds row ids, UIDs and PNRs alike, so it always travels as text.
    state.tLog.append({action, recId.toString(), beforeData, afterData});
}

void yenile(FinderList &list)
{
    list.reopenOnPrimary();
}

} // namespace DegisiklikGirdisi
