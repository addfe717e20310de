#include "finder/DegisiklikGirdisi.h"

#include "app/MainState.h"
#include "finder/FinderList.h"

namespace DegisiklikGirdisi {

QString neden(const QString &text)
{
    return text.trimmed().left(NedenUzunlugu).trimmed();
}

QString kartNo(const QString &text)
{
    QString temiz;
    temiz.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            temiz.append(c);
    }
    return temiz.trimmed();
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
