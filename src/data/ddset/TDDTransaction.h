#pragma once

#include <QList>
#include <QString>

class Connection;
class TDDSet;

// A group of table datasets whose changes are written together, in one database transaction,
// masters before details. With cached updates the members keep their inserts, edits and
// deletes on the client; Post writes them (deletes, inserts, updates, each naming only the
// changed columns, then the members' audit rows) and commits, or rolls back and keeps every
// change pending so that Post can simply be called again. Cancel throws the changes away.
class TDDTransaction
{
public:
    TDDTransaction() = default;
    ~TDDTransaction();
    TDDTransaction(const TDDTransaction &) = delete;
    TDDTransaction &operator=(const TDDTransaction &) = delete;

    int DatasetCount() const { return int(FDataSets.size()); }
    bool CachedUpdates() const { return FCachedUpdates; }
    // Switching on makes every member batch-optimistic; switching off makes them optimistic.
    void setCachedUpdates(bool cached);
    bool ReadOnly() const { return FReadOnly; }
    void setReadOnly(bool readOnly) { FReadOnly = readOnly; }

    void AddDataSet(TDDSet *dataSet);
    // First member whose name is exactly the text.
    TDDSet *FindDataSet(const QString &dataSetName) const;
    bool HasChanges() const;
    bool HasUncommittedChanges() const;

    // Opens the members (masters first); a member that fails to open stays closed.
    void Open();
    void Close();
    // Posts the members' pending records and, with cached updates, writes every member's
    // changes. All members must share one connection; a member on another is refused before
    // anything is written. A transaction the caller began on the connection is used and left
    // to the caller to commit. Errors propagate with every change still pending. True when
    // changes were written.
    bool Post();
    // Drops the pending records and every cached change. True unless read-only.
    bool Cancel();

private:
    friend class TDDSet;
    void removeDataSet(TDDSet *dataSet) { FDataSets.removeAll(dataSet); }
    void openMember(TDDSet *member);
    static void postPending(TDDSet *member);
    void writeMember(TDDSet *member, Connection &connection);
    Connection &sharedConnection() const;

    bool FCachedUpdates = false;
    bool FReadOnly = false;
    QList<TDDSet *> FDataSets;
};
