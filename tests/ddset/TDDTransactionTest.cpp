/*
 * Checks that a TDDTransaction writes the changes of its member sets as one unit. With cached
 * updates the members collect their posts and deletes in lists; Post() also takes in a record
 * still being edited, writes the lists in one database transaction and empties them only on
 * success, so a failed Post() can be repeated. Without cached updates the members write by
 * themselves, and Post() only posts the open records. Cancel() drops what is pending. The tests
 * read the tables back on the same connection to see what really arrived.
 */
#include "data/ddset/TDDTransaction.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/NeskError.h"
#include "data/Transaction.h"
#include "data/ddset/TDDSet.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A master, its detail (with a server-assigned identity) and a third table, made in the
// binary's own park database and dropped afterwards.
class TDDTransactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        db.execute(u"SET client_min_messages = warning"_s);
        db.execute(u"CREATE TABLE DDT_MASTER (ID INTEGER PRIMARY KEY, NAME VARCHAR(50), "
                   "AMOUNT NUMERIC(12,2))"_s);
        db.execute(
            u"INSERT INTO DDT_MASTER VALUES (1, 'Bir', 10), (2, 'İki', 20), (3, 'Üç', 30)"_s);
        db.execute(u"CREATE TABLE DDT_DETAIL (ID SERIAL PRIMARY KEY, MASTERID INTEGER NOT NULL, "
                   "NOTE VARCHAR(100))"_s);
        // These rows use up the identities 1 to 3, so the next detail gets 4, which the tests look
        // for.
        db.execute(
            u"INSERT INTO DDT_DETAIL (MASTERID, NOTE) VALUES (1, 'a'), (1, 'b'), (2, 'c')"_s);
        // The check gives a test a value the server refuses. It has a name so that it can be
        // dropped before a retry.
        db.execute(u"CREATE TABLE DDT_THIRD (ID INTEGER PRIMARY KEY, QTY INTEGER "
                   "CONSTRAINT DDT_THIRD_QTY CHECK (QTY >= 0))"_s);
        db.execute(u"INSERT INTO DDT_THIRD VALUES (1, 1), (2, 2)"_s);
    }

    void TearDown() override
    {
        db.execute(u"DROP TABLE IF EXISTS DDT_MASTER, DDT_DETAIL, DDT_THIRD, DDT_ROWS, DDT_KEYS"_s);
        db.execute(u"DELETE FROM STDCOUNTER WHERE TABLENAME LIKE 'ddt_%'"_s);
        // Audit rows left by one test would spoil the next one, which expects LOG to be empty at
        // its start.
        db.execute(u"DELETE FROM LOG"_s);
        db.setSessionValues({});
    }

    // Connects a new set to the fixture and to the given transaction but does not open it. Declare
    // the transaction before its members: they point to it, and locals are destroyed in reverse
    // order.
    std::unique_ptr<TDDSet> member(
        TDDTransaction &transaction, const QString &table, const QString &order = u"ID"_s)
    {
        auto set = std::make_unique<TDDSet>(&prompt);
        set->setConnection(&db);
        set->setName(u"t"_s + table);
        set->eTableName = table;
        set->eOrder = order;
        set->setETransaction(&transaction);
        return set;
    }

    // Gives a null QVariant for a missing row as well as for a NULL column.
    QVariant lookup(const QString &sql)
    {
        QSqlQuery query = db.execute(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    // Puts a whole result into one string, with '|' between fields, ';' between rows and '-' for
    // NULL, for example "1|Bir|10;2|İki|20". No rows give an empty string. With more than one row
    // the query needs an ORDER BY to compare reliably.
    QString rows(const QString &sql)
    {
        QSqlQuery query = db.execute(sql);
        QStringList lines;
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << (query.value(i).isNull() ? u"-"_s : query.value(i).toString());
            lines << values.join(u'|');
        }
        return lines.join(u';');
    }

    ScriptedPrompt prompt;
    Connection db {u"DB"_s};
};

// Goes through three rounds of Post(): first all kinds of change in two sets, then an edit and
// finally a delete of the row whose key the server assigned.
TEST_F(TDDTransactionTest, PostWritesEveryMembersChangesInOneTransactionAndEmptiesTheLists)
{
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    auto master = member(transaction, u"DDT_MASTER"_s);
    auto detail = member(transaction, u"DDT_DETAIL"_s);
    transaction.Open();
    ASSERT_TRUE(master->isActive() && detail->isActive());

    // Master: one insert (counter key), one edit, one delete.
    ASSERT_TRUE(master->append());
    master->setValue(u"NAME"_s, u"Dört"_s);
    master->post();
    // The counter gives the key at the append, before anything is written. That is why the pending
    // detail below can already refer to its new master.
    const int newKey = master->value(u"ID"_s).toInt();
    master->moveTo(0);
    ASSERT_TRUE(master->edit());
    master->setValue(u"AMOUNT"_s, 12.75);
    master->post();
    ASSERT_TRUE(master->edit()); // two edits of one record: one UPDATE naming both fields
    master->setValue(u"NAME"_s, u"Bir'inci"_s);
    master->post();
    // Index 2 is still ID 3, since the new record stands behind the fetched ones.
    master->moveTo(2);
    ASSERT_TRUE(master->deleteRecord());

    // Detail: an insert whose identity the server assigns, left in insert state for Post.
    ASSERT_TRUE(detail->append());
    detail->setValue(u"MASTERID"_s, newKey);
    detail->setValue(u"NOTE"_s, u"yeni"_s);

    EXPECT_TRUE(transaction.HasChanges());
    EXPECT_EQ(rows(u"SELECT ID, NAME, AMOUNT FROM DDT_MASTER ORDER BY ID"_s),
        u"1|Bir|10;2|İki|20;3|Üç|30"_s); // nothing written before Post

    EXPECT_TRUE(transaction.Post());
    // The new row's AMOUNT was never set. It arrives as 0 because the post turns unset numbers
    // into 0; a NULL would show as '-'.
    EXPECT_EQ(rows(u"SELECT ID, NAME, AMOUNT FROM DDT_MASTER ORDER BY ID"_s),
        u"1|Bir'inci|12.75;2|İki|20;%1|Dört|0"_s.arg(newKey));
    EXPECT_EQ(
        rows(u"SELECT MASTERID, NOTE FROM DDT_DETAIL WHERE ID = 4"_s), u"%1|yeni"_s.arg(newKey));
    // An entry left in one of these lists would be written a second time by the next Post().
    for (const TDDSet *set : {master.get(), detail.get()}) {
        EXPECT_TRUE(set->insertedRecords().isEmpty() && set->updatedRecords().isEmpty()
            && set->deletedRecords().isEmpty() && set->modifiedFields().isEmpty());
        EXPECT_FALSE(set->HasChanges());
    }

    // The identity came back into the row: editing and deleting it in the next round finds it.
    EXPECT_EQ(detail->value(u"ID"_s).toInt(), 4);
    ASSERT_TRUE(detail->edit());
    detail->setValue(u"NOTE"_s, u"düzeldi"_s);
    detail->post();
    EXPECT_TRUE(transaction.Post());
    EXPECT_EQ(lookup(u"SELECT NOTE FROM DDT_DETAIL WHERE ID = 4"_s).toString(), u"düzeldi"_s);
    ASSERT_TRUE(detail->deleteRecord());
    EXPECT_TRUE(transaction.Post());
    EXPECT_EQ(lookup(u"SELECT COUNT(*) FROM DDT_DETAIL"_s).toInt(), 3);
}

// BookmarkValue() does not give each row its own number: indexes 10 and 2560 have different
// bookmarks but the same value. Pending edits told apart by that value alone would merge into one.
TEST_F(TDDTransactionTest, RowsWhoseBookmarkValuesCollideAreBothWritten)
{
    db.execute(u"CREATE TABLE DDT_ROWS (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), QTY INTEGER)"_s);
    // 2600 rows are enough to reach index 2560, the second of the two rows that collide.
    db.execute(u"INSERT INTO DDT_ROWS SELECT g, 'r' || g, 0 FROM generate_series(1, 2600) g"_s);
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    auto set = member(transaction, u"DDT_ROWS"_s);
    set->open();

    set->moveTo(10);
    const QByteArray row11 = set->bookmark();
    set->moveTo(2560);
    const QByteArray row2561 = set->bookmark();
    ASSERT_NE(row11, row2561);
    ASSERT_EQ(TDDSet::BookmarkValue(row11), TDDSet::BookmarkValue(row2561));

    set->gotoBookmark(row11);
    ASSERT_TRUE(set->edit());
    set->setValue(u"NAME"_s, u"on bir"_s);
    set->post();
    set->gotoBookmark(row2561);
    ASSERT_TRUE(set->edit());
    set->setValue(u"QTY"_s, 2561);
    set->post();
    EXPECT_EQ(set->modifiedFields().size(), 2);

    transaction.Post();
    // Each UPDATE names only its own row's field: row 11 keeps QTY 0 and row 2561 keeps its name.
    EXPECT_EQ(rows(u"SELECT ID, NAME, QTY FROM DDT_ROWS WHERE ID IN (11, 2561) ORDER BY ID"_s),
        u"11|on bir|0;2561|r2561|2561"_s);
}

// A key has to reach the WHERE clause in its own type and full width. Otherwise the change lands
// on another row or on none, and the case of none has to be an error.
TEST_F(TDDTransactionTest, KeysKeepTheirTypeAndAWriteThatFindsNoRowFails)
{
    const struct
    {
        const char *name;
        const char *keyType;
        QVariant key; // the row the change is meant for
        QVariant other; // a row a key cut to 32 bits or read as 0 would hit
        QVariant deleted; // the row deleted
    } cases[] = {
        {"uuid", "UUID", QUuid::fromString(u"{6f1c2a52-3d6e-4b8e-9a51-0d2f1b7c9e01}"_s),
            QUuid::fromString(u"{00000000-0000-0000-0000-000000000001}"_s),
            QUuid::fromString(u"{7a000000-0000-0000-0000-000000000007}"_s)},
        {"text", "VARCHAR(20)", u"K-'ö'"_s, u"0"_s, u"Z"_s},
        {"bigint", "BIGINT", qlonglong(5'000'000'001), qlonglong(705'032'705), qlonglong(7)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(u"CREATE TABLE DDT_KEYS (CODE %1 PRIMARY KEY, NAME VARCHAR(20))"_s.arg(
            QString::fromLatin1(c.keyType)));
        db.execute(u"INSERT INTO DDT_KEYS VALUES (?, 'hedef'), (?, 'başka'), (?, 'silinecek')"_s,
            {c.key, c.other, c.deleted});
        TDDTransaction transaction;
        transaction.setCachedUpdates(true);
        // Ordering by NAME puts the three rows in the same places for each key type, so the
        // indexes below hold in all cases.
        auto set = member(transaction, u"DDT_KEYS"_s, u"NAME"_s);
        set->open(); // başka, hedef, silinecek
        set->moveTo(1);
        ASSERT_TRUE(set->edit());
        set->setValue(u"NAME"_s, u"değişti"_s);
        set->post();
        set->moveTo(2);
        ASSERT_TRUE(set->deleteRecord());
        transaction.Post();
        EXPECT_EQ(rows(u"SELECT NAME FROM DDT_KEYS ORDER BY NAME"_s), u"başka;değişti"_s);

        // Someone else deleted the row meanwhile: the UPDATE finds nothing, and says so.
        set->moveTo(1);
        ASSERT_TRUE(set->edit());
        set->setValue(u"NAME"_s, u"yine"_s);
        set->post();
        db.execute(u"DELETE FROM DDT_KEYS WHERE NAME = 'değişti'"_s);
        // The server takes an UPDATE without a match as a success, so Post() has to raise this
        // error itself. The edit stays listed because nothing was written.
        EXPECT_THROW(transaction.Post(), DbError);
        EXPECT_EQ(set->updatedRecords().size(), 1);
        set->close();
        db.execute(u"DROP TABLE DDT_KEYS"_s);
    }
}

// One refused row has to undo the whole group: tables, LOG and pending lists are the same after
// the failed Post() as before it.
TEST_F(TDDTransactionTest, AFailureInTheMiddleLeavesNothingAndTheRetryWritesOnce)
{
    db.setSessionValues({{u"SessionUserName"_s, u"kasiyer"_s}});
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    auto master = member(transaction, u"DDT_MASTER"_s);
    auto detail = member(transaction, u"DDT_DETAIL"_s);
    auto third = member(transaction, u"DDT_THIRD"_s);
    transaction.Open();

    master->moveTo(2);
    ASSERT_TRUE(master->deleteRecord());
    ASSERT_TRUE(detail->append());
    detail->setValue(u"MASTERID"_s, 1);
    detail->setValue(u"NOTE"_s, u"bir kez"_s);
    detail->post();
    ASSERT_TRUE(third->edit());
    third->setValue(u"QTY"_s, -5); // the table's check refuses it
    third->post();

    // std::tuple built from these calls holds copies, so the state saved in "before" does not
    // change along with the sets during Post().
    const auto lists = [&] {
        return std::tuple(master->deletedRecords(), detail->insertedRecords(),
            third->updatedRecords(), master->pendingAuditRows().size(),
            third->pendingAuditRows().size());
    };
    const auto before = lists();
    // Joins the master IDs, the number of details, the quantities of the third table and the
    // number of LOG rows with '/'. If STRING_AGG found no rows, the NULL would make the whole text
    // NULL.
    const QString tables = u"SELECT (SELECT STRING_AGG(ID::text, ',' ORDER BY ID) FROM DDT_MASTER) "
                           "|| '/' || (SELECT COUNT(*) FROM DDT_DETAIL) || '/' || "
                           "(SELECT STRING_AGG(QTY::text, ',' ORDER BY ID) FROM DDT_THIRD) || '/' "
                           "|| (SELECT COUNT(*) FROM LOG)"_s;
    EXPECT_EQ(lookup(tables).toString(), u"1,2,3/3/1,2/0"_s);

    EXPECT_THROW(transaction.Post(), DbError);
    EXPECT_EQ(lookup(tables).toString(), u"1,2,3/3/1,2/0"_s);
    EXPECT_EQ(lists(), before);
    // Post() began the database transaction itself, so it also has to end it when a write fails.
    EXPECT_FALSE(db.inTransaction());

    // Only the obstacle is removed and the sets are not touched, so the retry can work from
    // nothing but the kept lists.
    db.execute(u"ALTER TABLE DDT_THIRD DROP CONSTRAINT DDT_THIRD_QTY"_s);
    EXPECT_TRUE(transaction.Post());
    // Master 3 is gone, there is one detail more, row 1 of the third table has -5, and LOG has two
    // rows.
    EXPECT_EQ(lookup(tables).toString(), u"1,2/4/-5,2/2"_s);
    EXPECT_EQ(lookup(u"SELECT COUNT(*) FROM DDT_DETAIL WHERE NOTE = 'bir kez'"_s).toInt(), 1);
    // The delete and the edit each leave an audit row, while the inserted detail leaves none.
    EXPECT_EQ(rows(u"SELECT ISLEM, \"table\", KAYITNO FROM LOG ORDER BY ID"_s),
        u"SIL|DDT_MASTER|3;YENILE|DDT_THIRD|1"_s);
    EXPECT_FALSE(transaction.HasChanges());
    EXPECT_FALSE(transaction.Post()); // nothing left: nothing written again
    EXPECT_EQ(lookup(tables).toString(), u"1,2/4/-5,2/2"_s);
}

// Post() joins a transaction that is already open on the connection, and it insists that its
// members share one connection.
TEST_F(TDDTransactionTest, TheCallersTransactionAndConnectionsAreRespected)
{
    // Post inside a transaction the caller began writes into it and leaves the commit to it.
    {
        TDDTransaction transaction;
        transaction.setCachedUpdates(true);
        auto set = member(transaction, u"DDT_THIRD"_s);
        set->open();
        ASSERT_TRUE(set->edit());
        set->setValue(u"QTY"_s, 50);
        set->post();
        Transaction outer(db);
        EXPECT_TRUE(transaction.Post());
        EXPECT_TRUE(db.inTransaction());
        // The query runs on the same connection, so it sees the 50 before any commit.
        EXPECT_EQ(lookup(u"SELECT QTY FROM DDT_THIRD WHERE ID = 1"_s).toInt(), 50);
    } // the caller rolls back
    // The outer transaction went out of scope without a commit, which took back what Post() had
    // written into it.
    EXPECT_EQ(lookup(u"SELECT QTY FROM DDT_THIRD WHERE ID = 1"_s).toInt(), 1);

    // A member on another connection is refused before anything is written.
    Connection other {u"DB2"_s};
    other.setConnectionString(db.connectionString());
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    auto first = member(transaction, u"DDT_THIRD"_s);
    auto second = member(transaction, u"DDT_MASTER"_s);
    // Replaces the connection given by member(). Both lead to the same database, but one database
    // transaction cannot span two connections.
    second->setConnection(&other);
    transaction.Open();
    ASSERT_TRUE(first->edit());
    first->setValue(u"QTY"_s, 9);
    first->post();
    try {
        transaction.Post();
        FAIL() << "a group on two connections was written";
    } catch (const NeskError &e) {
        // The message names the set on the other connection. That set has no changes of its own
        // and is refused all the same.
        EXPECT_TRUE(e.text().contains(u"tDDT_MASTER"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(lookup(u"SELECT QTY FROM DDT_THIRD WHERE ID = 1"_s).toInt(), 1);
    EXPECT_EQ(first->updatedRecords().size(), 1);
}

TEST_F(TDDTransactionTest, TextValuesAreStoredIntactOrRefusedNamingTheField)
{
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    auto set = member(transaction, u"DDT_MASTER"_s);
    set->open();
    const QString hostile = u"O'Neil \"x\" ğüşıöç ĞÜŞİÖÇ'); DROP TABLE DDT_MASTER; --"_s;
    ASSERT_TRUE(set->edit());
    // NAME holds 50 characters. The cut keeps the text up to the semicolon after DDT_MASTER, so
    // the quote and the bracket that would break a pasted statement are still in it.
    set->setValue(u"NAME"_s, hostile.left(50));
    set->post();
    transaction.Post();
    EXPECT_EQ(lookup(u"SELECT NAME FROM DDT_MASTER WHERE ID = 1"_s).toString(), hostile.left(50));

    ASSERT_TRUE(set->edit());
    // The _s literal keeps its full length, so this text has three characters with a NUL in the
    // middle. The set accepts it into its cache, and only Post() refuses it.
    set->setValue(u"NAME"_s, u"a\0b"_s);
    set->post();
    try {
        transaction.Post();
        FAIL() << "a NUL reached the table";
    } catch (const NeskError &e) {
        EXPECT_TRUE(e.text().startsWith(u"NAME alanındaki"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(set->updatedRecords().size(), 1);
    // The value from the first Post() is still there, neither cut at the NUL nor emptied.
    EXPECT_EQ(lookup(u"SELECT NAME FROM DDT_MASTER WHERE ID = 1"_s).toString(), hostile.left(50));
}

// Cached updates are off here, so each member writes its own record and Post() has only the two
// open edits to finish.
TEST_F(TDDTransactionTest, WithoutCachedUpdatesPostOnlyPostsThePendingRecords)
{
    TDDTransaction transaction;
    auto master = member(transaction, u"DDT_MASTER"_s);
    auto detail = member(transaction, u"DDT_DETAIL"_s);
    detail->eMasterDetayFilter = u"MASTERID = :ID"_s;
    detail->setMaster(master.get());
    transaction.Open();
    ASSERT_EQ(detail->recordCount(), 2);
    ASSERT_TRUE(master->edit());
    master->setValue(u"NAME"_s, u"hemen"_s);
    ASSERT_TRUE(detail->edit());
    detail->setValue(u"NOTE"_s, u"hemen de"_s);
    // Both sets are in edit state. Whichever is posted first, the detail's open edit must not be
    // lost when its master is posted.
    EXPECT_TRUE(transaction.Post());
    EXPECT_EQ(master->state(), RecordSet::State::Browse);
    EXPECT_EQ(lookup(u"SELECT NAME FROM DDT_MASTER WHERE ID = 1"_s).toString(), u"hemen"_s);
    EXPECT_EQ(lookup(u"SELECT NOTE FROM DDT_DETAIL WHERE ID = 1"_s).toString(), u"hemen de"_s);
    // Each post wrote its record: nothing is left pending.
    EXPECT_TRUE(master->updatedRecords().isEmpty() && detail->updatedRecords().isEmpty());
    EXPECT_FALSE(transaction.HasChanges());
}

TEST_F(TDDTransactionTest, OpenCloseAndCancel)
{
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    // With no members Cancel() still succeeds, while Post() returns false because it wrote
    // nothing.
    EXPECT_TRUE(transaction.Cancel());
    EXPECT_FALSE(transaction.Post());
    // The detail joins before its master: opening it opens the master first.
    auto detail = member(transaction, u"DDT_DETAIL"_s);
    auto master = member(transaction, u"DDT_MASTER"_s);
    detail->eMasterDetayFilter = u"MASTERID = :ID"_s;
    detail->setMaster(master.get());
    auto broken = member(transaction, u"DDT_NO_SUCH_TABLE"_s);
    auto unnamed = member(transaction, u" "_s);
    // Open() does not throw for a member it cannot open. The set with the missing table and the
    // one with a blank table name stay closed, and the others open normally.
    transaction.Open();
    EXPECT_TRUE(master->isActive());
    EXPECT_TRUE(detail->isActive());
    EXPECT_EQ(detail->recordCount(), 2);
    EXPECT_FALSE(broken->isActive());
    EXPECT_FALSE(unnamed->isActive());

    ASSERT_TRUE(master->edit());
    master->setValue(u"NAME"_s, u"vazgeç"_s);
    master->post();
    ASSERT_TRUE(detail->deleteRecord());
    ASSERT_TRUE(detail->edit()); // left in edit state: Cancel closes it
    detail->setValue(u"NOTE"_s, u"yarım"_s);
    // The two members end differently: the detail, caught in edit state, is closed, while the
    // master stays open and shows the fetched name again.
    EXPECT_TRUE(transaction.Cancel());
    EXPECT_FALSE(detail->isActive());
    EXPECT_TRUE(master->isActive());
    EXPECT_EQ(master->value(u"NAME"_s).toString(), u"Bir"_s);
    EXPECT_FALSE(transaction.HasChanges());
    EXPECT_FALSE(transaction.Post());
    EXPECT_EQ(rows(u"SELECT NAME FROM DDT_MASTER WHERE ID = 1"_s), u"Bir"_s);
    EXPECT_EQ(lookup(u"SELECT COUNT(*) FROM DDT_DETAIL"_s).toInt(), 3);

    transaction.setReadOnly(true);
    // A read-only transaction refuses Cancel() too, so the flag is taken back before the members
    // are closed.
    EXPECT_FALSE(transaction.Cancel());
    transaction.setReadOnly(false);
    transaction.Close();
    EXPECT_FALSE(master->isActive());
}

} // namespace
