#pragma once

#include <QString>
#include <QVariant>

class FinderList;
class MainState;

// What every change of the finder shares: the clean-up of what the person typed, the action-log
// entry written once the change has committed, and the list reopened afterwards.
namespace DegisiklikGirdisi {

// The reason columns (DISABLE_REASON, the refund's REASON) hold 500 characters.
constexpr int NedenUzunlugu = 500;

// A typed reason without surrounding blanks, cut to the column's width.
QString neden(const QString &text);
// A typed or read card number as it is stored (CanliKartNumarasi::duzenle).
QString kartNo(const QString &text);
// One STDLOGATTEMPT row on the log connection.
void kaydet(MainState &state, const QString &action, const QVariant &recId,
    const QString &beforeData = {}, const QString &afterData = {});
// Reopens a list with its search and grid filter as they are, on the primary, so that a change
// shows at once.
void yenile(FinderList &list);

} // namespace DegisiklikGirdisi
