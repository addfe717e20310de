#pragma once

#include <QList>
#include <QString>

class TDDSet;

// A group of table datasets whose changes are meant to be written together. This class holds
// the membership and the group's switches that the datasets consult (read-only, cached
// updates); writing and discarding the members' changes are not part of it yet.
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

private:
    friend class TDDSet;
    void removeDataSet(TDDSet *dataSet) { FDataSets.removeAll(dataSet); }

    bool FCachedUpdates = false;
    bool FReadOnly = false;
    QList<TDDSet *> FDataSets;
};
