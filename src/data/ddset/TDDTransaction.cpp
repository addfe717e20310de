/*
 * Posts, writes and cancels a group of datasets as one unit. Post settles the records still in
 * edit, lets each changed member write its lists inside one database transaction, then accepts or
 * restores the lists of the whole group. The helpers that open, post and write climb from a detail
 * to its master first, so the order in which members were added does not matter. Membership is
 * held on both sides, in FDataSets and in the dataset's own pointer, and AddDataSet keeps the two
 * in step.
 */
#include "data/ddset/TDDTransaction.h"

#include "data/ddset/TDDSet.h"

#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/Transaction.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

TDDSet *masterOf(const TDDSet *member)
{
    // Null both when there is no master and when the master is a record set of another class;
    // callers treat the two alike.
    return dynamic_cast<TDDSet *>(member->master());
}

} // namespace

TDDTransaction::~TDDTransaction()
{
    // Leaving a transaction takes the member out of FDataSets, so the loop walks a copy.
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
    // A set that joins while caching is off keeps the lock type it came with.
    if (FCachedUpdates)
        dataSet->setLockType(RecordSet::LockType::BatchOptimistic);
    // The set is already in the list, so a call back into AddDataSet ends at the contains check
    // instead of recursing.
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

void TDDTransaction::openMember(TDDSet *member)
{
    // Skips a member without a table name even when it has command text, and one told to keep its
    // command text while that text is empty.
    if ((member->eNotClrCT && member->commandText().isEmpty())
        || member->eTableName.trimmed().isEmpty())
        return;
    // The recursion opens the topmost closed master first. If a master fails to open, its error is
    // swallowed there and the detail is still tried.
    if (TDDSet *master = masterOf(member); master && !master->isActive())
        openMember(master);
    try {
        member->open();
    } catch (const NeskError &) {
        // A member that cannot open stays closed; the others open all the same.
    }
}

void TDDTransaction::Open()
{
    for (TDDSet *member : std::as_const(FDataSets))
        openMember(member);
}

void TDDTransaction::Close()
{
    for (TDDSet *member : std::as_const(FDataSets))
        member->close();
}

void TDDTransaction::postPending(TDDSet *member)
{
    // The whole chain of masters is posted before the detail, even when only the detail belongs to
    // the group.
    if (TDDSet *master = masterOf(member))
        postPending(master);
    if (member->state() == RecordSet::State::Edit || member->state() == RecordSet::State::Insert)
        member->post();
}

Connection &TDDTransaction::sharedConnection() const
{
    // The first member sets the connection the others are compared with: for members on A, A and
    // B, the third one throws.
    Connection *shared = nullptr;
    for (TDDSet *member : FDataSets) {
        member->useDefaultConnection();
        Connection *own = member->connection();
        if (!own)
            throw NeskError(u"%1 veri kümesinin bağlantısı yok"_s.arg(member->name()));
        if (!shared)
            shared = own;
        else if (own != shared)
            throw NeskError(u"%1 veri kümesi grubun bağlantısından (%2) başka bir bağlantıda (%3); "
                            "grup tek bir veritabanı işleminde yazılır"_s.arg(
                                member->name(), shared->name(), own->name()));
    }
    // Not null only because the list has members; Post turns an empty group away before it calls
    // this.
    return *shared;
}

void TDDTransaction::writeMember(TDDSet *member, Connection &connection)
{
    // Brings forward a master that stands later in the list, so that its rows are written before
    // the detail rows that refer to them.
    if (TDDSet *master = masterOf(member); master && master->HasUncommittedChanges())
        writeMember(master, connection);
    member->writeChanges(connection);
}

bool TDDTransaction::Post()
{
    if (FReadOnly || FDataSets.isEmpty())
        return false;
    // Checked before the first post, because without cached updates a post already writes to the
    // database.
    Connection &connection = sharedConnection();
    for (TDDSet *member : std::as_const(FDataSets))
        postPending(member);
    if (!FCachedUpdates)
        return true;

    bool written = false;
    try {
        // Declared inside the try: unwinding destroys an uncommitted transaction before the catch
        // block puts the lists back. It stays empty when the caller has already begun one.
        std::optional<Transaction> transaction;
        if (!connection.inTransaction())
            transaction.emplace(connection);
        for (TDDSet *member : std::as_const(FDataSets)) {
            if (member->HasUncommittedChanges()) {
                writeMember(member, connection);
                written = true;
            }
        }
        if (transaction)
            transaction->commit();
    } catch (...) {
        // Rolled back (or left for the caller's transaction to roll back): every change is
        // pending again, in its order, for the next Post.
        for (TDDSet *member : std::as_const(FDataSets))
            member->restoreWrittenLists();
        throw;
    }
    // Runs for the whole group only once nothing can fail any more; until then a failure needs the
    // written lists to restore from.
    for (TDDSet *member : std::as_const(FDataSets))
        member->acceptWrittenChanges();
    return written;
}

bool TDDTransaction::Cancel()
{
    if (FReadOnly)
        return false;
    for (TDDSet *member : std::as_const(FDataSets)) {
        if (!member->isActive())
            continue;
        member->disableControls();
        if (member->state() == RecordSet::State::Edit
            || member->state() == RecordSet::State::Insert)
            member->close();
        member->dropChanges();
        member->enableControls();
    }
    // A second pass, so that the lists of all active members are dropped before the first batch is
    // cancelled.
    for (TDDSet *member : std::as_const(FDataSets)) {
        if (!member->isActive())
            continue;
        member->disableControls();
        member->cancelBatch();
        member->enableControls();
    }
    return true;
}
