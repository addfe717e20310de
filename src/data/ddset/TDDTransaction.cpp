#include "data/ddset/TDDTransaction.h"

#include "data/ddset/TDDSet.h"

TDDTransaction::~TDDTransaction()
{
    const QList<TDDSet *> members = FDataSets;
    for (TDDSet *member : members)
        member->setETransaction(nullptr);
}

void TDDTransaction::setCachedUpdates(bool cached)
{
    if (cached == FCachedUpdates)
        return;
    FCachedUpdates = cached;
    for (TDDSet *member : std::as_const(FDataSets))
        member->setLockType(
            cached ? RecordSet::LockType::BatchOptimistic : RecordSet::LockType::Optimistic);
}

void TDDTransaction::AddDataSet(TDDSet *dataSet)
{
    if (!dataSet || FDataSets.contains(dataSet))
        return;
    FDataSets.append(dataSet);
    if (FCachedUpdates)
        dataSet->setLockType(RecordSet::LockType::BatchOptimistic);
    if (dataSet->eTransaction() != this)
        dataSet->setETransaction(this);
}

TDDSet *TDDTransaction::FindDataSet(const QString &dataSetName) const
{
    for (TDDSet *member : FDataSets)
        if (member->name() == dataSetName)
            return member;
    return nullptr;
}

bool TDDTransaction::HasChanges() const
{
    if (FReadOnly)
        return false;
    for (TDDSet *member : FDataSets)
        if (member->HasChanges())
            return true;
    return false;
}

bool TDDTransaction::HasUncommittedChanges() const
{
    if (FReadOnly)
        return false;
    for (TDDSet *member : FDataSets)
        if (member->HasUncommittedChanges())
            return true;
    return false;
}
