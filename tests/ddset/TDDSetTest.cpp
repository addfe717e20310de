/*
 * Runs TDDSet against live PostgreSQL tables and compares what the set holds in memory with what a
 * separate query reads from the server. The tests configure a set through its public members and
 * then open it, because the open builds the statement from them; changes made to an open set take
 * effect with CloseOpen. Without a cached transaction a post or delete reaches the table at once.
 * With one, changes wait in the set's lists and can be dropped with cancelBatch. Messages for the
 * user end up in the ScriptedPrompt, where a test can count them. The last test stands outside the
 * fixture because it manages the default connection itself.
 */
#include "data/ddset/TDDSet.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/NeskError.h"
#include "data/ddset/CopyFieldsAndPost.h"
#include "data/ddset/TDDTransaction.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Tables of the tests, made in the binary's own park database and dropped afterwards.
class TDDSetTest : public ::testing::Test
{
protected:
    // gtest calls this before each test body and TearDown after it, even when an assertion failed.
    // So each test starts with the same rows, and fixed keys such as 4 can be asserted.
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        // Silences the server's notices, such as those DROP TABLE IF EXISTS gives for tables that
        // a test did not create.
        db.execute(u"SET client_min_messages = warning"_s);
        db.execute(u"CREATE TABLE DDS_PORTAL (PORTALID INTEGER PRIMARY KEY, NAME VARCHAR(80), "
                   "AMOUNT NUMERIC(12,2), QTY INTEGER, NOTE VARCHAR(100))"_s);
        // The rows differ in their nulls: row 2 has no NOTE, and row 3 has neither AMOUNT, QTY nor
        // NOTE. The highest key, 3, decides the first number the counter gives.
        db.execute(u"INSERT INTO DDS_PORTAL VALUES (1, 'Bir', 10.5, 1, 'ilk'), "
                   "(2, 'İki', 20, 2, NULL), (3, 'Üç', NULL, NULL, NULL)"_s);
        // SERIAL leaves the numbering of ID to the server, unlike DDS_PORTAL's plain integer key.
        // PORTALID is an ordinary column here, although its name looks like a key.
        db.execute(u"CREATE TABLE DDS_AUTO (ID SERIAL PRIMARY KEY, AMOUNT INTEGER, "
                   "PORTALID INTEGER, NAME VARCHAR(50))"_s);
    }

    void TearDown() override
    {
        // IF EXISTS lets one list serve all tests, although only some of them create the last four
        // tables.
        db.execute(u"DROP TABLE IF EXISTS DDS_PORTAL, DDS_AUTO, DDS_MASTER, DDS_DETAIL, "
                   "DDS_DEFAULTS, DDS_AUDIT"_s);
        // The counters live in their own table and outlast the dropped ones. A row left here could
        // make the next test's first key differ from the 4 it expects. The names are stored in
        // lower case.
        db.execute(u"DELETE FROM STDCOUNTER WHERE TABLENAME LIKE 'dds_%'"_s);
    }

    // Names the set "t" plus the table, for example tDDS_DEFAULTS, which the message test further
    // down relies on. eOrder, eFilter, eColumns and the master have to be set before this call to
    // count for the first open.
    void openTable(TDDSet &set, const QString &table)
    {
        set.setConnection(&db);
        set.eTableName = table;
        set.setName(u"t"_s + table);
        set.open();
    }

    // Reads the first column of the first row, past the set but on the same connection. No row and
    // a NULL column both give a null QVariant, so toInt() is 0 for either.
    QVariant lookup(const QString &sql)
    {
        QSqlQuery query = db.execute(sql);
        return query.next() ? query.value(0) : QVariant();
    }

    // Sets are handed pointers to both members. As fixture members they outlive the sets that are
    // local to a test body.
    ScriptedPrompt prompt;
    Connection db {u"DB"_s};
};

// Follows the command text from open to open. An empty text makes the set build its own, a
// hand-written one lasts until the next close, and eNotClrCT keeps it beyond that.
TEST_F(TDDSetTest, OpensItsOwnStatementAndUsesAHandWrittenOneOnce)
{
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID DESC"_s;
    openTable(set, u"DDS_PORTAL"_s);
    // The table name is quoted in lower case because PostgreSQL folded the unquoted name in CREATE
    // TABLE to lower case; quoted in capitals it would not be found. The double space and the
    // trailing one belong to the expected text.
    EXPECT_EQ(set.commandText(), u"SELECT  * FROM \"dds_portal\" ORDER BY PORTALID DESC "_s);
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_EQ(set.value(u"PORTALID"_s).toInt(), 3);
    // The server reports unquoted column names in lower case, yet the set's field names are in
    // capitals.
    EXPECT_EQ(set.field(0).name, u"PORTALID"_s);

    // CloseOpen builds the statement again, so a member changed on an open set counts from here
    // on: two of the three rows come back.
    set.eTop = u"2"_s;
    EXPECT_TRUE(set.CloseOpen());
    EXPECT_EQ(set.recordCount(), 2);
    set.eTop.clear();

    // A filter set by the BeforeOpen event still counts: the statement is built after it.
    set.events.beforeOpen = [](RecordSet &s) { static_cast<TDDSet &>(s).eFilter = u"QTY = 2"_s; };
    EXPECT_TRUE(set.CloseOpen());
    EXPECT_EQ(set.recordCount(), 1);
    // The handler has to go first: it would put the filter back at the next open, after the filter
    // was cleared.
    set.events.beforeOpen = nullptr;
    set.eFilter.clear();

    set.close();
    // NAME comes before PORTALID here, the reverse of the table. Finding "Bir" in field 0
    // therefore proves that this text ran and not a built one.
    set.setCommandText(u"SELECT NAME, PORTALID FROM DDS_PORTAL WHERE PORTALID = 1"_s);
    set.open();
    EXPECT_EQ(set.recordCount(), 1);
    EXPECT_EQ(set.value(0).toString(), u"Bir"_s);
    set.close();
    // close() emptied the text, so the next open builds the full statement again and finds all
    // three rows.
    EXPECT_TRUE(set.commandText().isEmpty());
    set.open();
    EXPECT_EQ(set.recordCount(), 3);

    set.close();
    // With this flag the text survives both closes: the last open still finds the single row with
    // key 2.
    set.eNotClrCT = true;
    set.setCommandText(u"SELECT * FROM DDS_PORTAL WHERE PORTALID = 2"_s);
    set.open();
    set.close();
    set.open();
    EXPECT_EQ(set.recordCount(), 1);
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"İki"_s);
}

// Each write is checked in the table straight after the call, since a set without a transaction
// writes on post() and deleteRecord().
TEST_F(TDDSetTest, InsertEditAndDeleteWriteTheRowWithBoundValues)
{
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    openTable(set, u"DDS_PORTAL"_s);
    // Pasted into a statement, this text would end its literal at the first quote. Sent as a bound
    // value it has to come back character for character.
    const QString hostile = u"O'Neil'; DROP TABLE DDS_PORTAL; -- ğüşıöç ĞÜŞİÖÇ \"x\""_s;

    ASSERT_TRUE(set.append());
    const int key = set.value(u"PORTALID"_s).toInt();
    EXPECT_EQ(key, 4); // the counter starts above the highest key in the table
    set.setValue(u"NAME"_s, hostile);
    // The amount is given as text with a decimal comma; the NUMERIC column has to receive 1234.5.
    set.setValue(u"AMOUNT"_s, u"1234,5"_s);
    set.post();
    EXPECT_EQ(lookup(u"SELECT NAME FROM DDS_PORTAL WHERE PORTALID = 4"_s).toString(), hostile);
    EXPECT_DOUBLE_EQ(
        lookup(u"SELECT AMOUNT FROM DDS_PORTAL WHERE PORTALID = 4"_s).toDouble(), 1234.5);
    // Only the fields with values were named; the others take the table's defaults (null).
    EXPECT_TRUE(lookup(u"SELECT NOTE FROM DDS_PORTAL WHERE PORTALID = 4"_s).isNull());

    // An update names the changed fields only: a change made meanwhile by someone else to
    // another column survives.
    set.first();
    // Changes the row behind the set's back, so the set still holds the old NOTE, 'ilk'. An update
    // naming all columns would write 'ilk' over 'başkası'.
    TestDatabases::run(TestDatabases::instance().parkCatalog(),
        u"UPDATE DDS_PORTAL SET NOTE = 'başkası' WHERE PORTALID = 1"_s);
    ASSERT_TRUE(set.edit());
    set.setValue(u"NAME"_s, u"Çarşı 'tek'"_s);
    set.post();
    EXPECT_EQ(
        lookup(u"SELECT NAME FROM DDS_PORTAL WHERE PORTALID = 1"_s).toString(), u"Çarşı 'tek'"_s);
    EXPECT_EQ(lookup(u"SELECT NOTE FROM DDS_PORTAL WHERE PORTALID = 1"_s).toString(), u"başkası"_s);

    ASSERT_TRUE(set.gotoBookmark(set.bookmark()));
    set.moveTo(1);
    // moveTo counts from 0, so this is the second row, key 2. The key is read before the delete
    // because another row is current afterwards.
    const int deleted = set.value(u"PORTALID"_s).toInt();
    ASSERT_TRUE(set.deleteRecord());
    EXPECT_EQ(
        lookup(u"SELECT COUNT(*) FROM DDS_PORTAL WHERE PORTALID = %1"_s.arg(deleted)).toInt(), 0);
    // Three rows, plus the inserted one, less the deleted one. The count after the reopen has to
    // agree, which shows that memory and table did not drift apart.
    EXPECT_EQ(set.recordCount(), 3);

    set.close();
    set.open();
    EXPECT_EQ(set.recordCount(), 3);
}

// A failed post throws and leaves the set in edit state with the input still there. The caller has
// to correct it and post again, or cancel as done here.
TEST_F(TDDSetTest, DatabaseErrorsReachTheCallerWithTheServersText)
{
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    openTable(set, u"DDS_PORTAL"_s);
    ASSERT_TRUE(set.edit());
    // Gives row 1 the key of row 2, which the primary key refuses.
    set.setValue(u"PORTALID"_s, 2);
    try {
        set.post();
        FAIL() << "a duplicate key was posted";
    } catch (const DbError &e) {
        // PostgreSQL names a primary key after its table, here dds_portal_pkey. Finding that name
        // shows that the server's own message came through.
        EXPECT_TRUE(e.text().contains(u"dds_portal_pkey"_s)) << e.text().toStdString();
    }
    EXPECT_EQ(set.state(), RecordSet::State::Edit);
    set.cancel();

    // A row that is gone cannot be updated: that is an error, not a silent success.
    db.execute(u"DELETE FROM DDS_PORTAL WHERE PORTALID = 1"_s);
    // edit() works because the row is still in memory. The UPDATE then matches no row, which is no
    // error to the server, so the set has to notice it from the number of rows written.
    ASSERT_TRUE(set.edit());
    set.setValue(u"NAME"_s, u"yok"_s);
    EXPECT_THROW(set.post(), DbError);
    set.cancel();
}

// A filter the server refuses (a NUL in a text, a misspelt column, a row it cannot compute)
// must not stay behind: the next filter, or none, opens the set again.
TEST_F(TDDSetTest, AStatementThatFailedOnceIsNotRunAgain)
{
    // The filters fail for different reasons: a character PostgreSQL text cannot hold, a name it
    // cannot resolve, and an error in one row, where PORTALID 3 makes the divisor 3 - 3 = 0.
    const struct
    {
        const char *name;
        QString filter;
    } failures[] = {
        {"NUL in a literal", u"NAME = 'a"_s + QChar(0) + u"b'"_s},
        {"unknown column", u"NOSUCHCOLUMN = 1"_s},
        {"division by zero in a row", u"10 / (PORTALID - 3) > 0"_s},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        TDDSet set(&prompt);
        set.eOrder = u"PORTALID"_s;
        openTable(set, u"DDS_PORTAL"_s);
        set.eFilter = f.filter;
        // The type of the exception is left open. What counts is that the set is closed and empty
        // afterwards, with no rows left from the earlier open.
        EXPECT_ANY_THROW(set.CloseOpen());
        EXPECT_FALSE(set.isActive());
        EXPECT_EQ(set.recordCount(), 0);

        set.eFilter = u"QTY = 2"_s;
        ASSERT_TRUE(set.CloseOpen());
        EXPECT_EQ(set.recordCount(), 1);

        set.eFilter = f.filter;
        EXPECT_ANY_THROW(set.CloseOpen());
        // Clearing the filter leaves the command text alone on a close; it must still not be
        // the failed one.
        set.eFilter.clear();
        ASSERT_TRUE(set.CloseOpen());
        EXPECT_EQ(set.recordCount(), 3);
    }

    // A set told to keep its command text keeps it, failed or not.
    TDDSet kept(&prompt);
    kept.eNotClrCT = true;
    kept.setConnection(&db);
    kept.setCommandText(u"SELECT * FROM DDS_NOSUCHTABLE"_s);
    EXPECT_THROW(kept.open(), DbError);
    EXPECT_EQ(kept.commandText(), u"SELECT * FROM DDS_NOSUCHTABLE"_s);
}

// Shows when append() takes a key from STDCOUNTER. In these cases an integer first field gets one
// if its name ends in ID, as PORTALID does and IDNO does not, unless the server numbers it.
TEST_F(TDDSetTest, CounterGoesToAnIntegerIdKeyButNotToAnAutoIncrementOne)
{
    TDDSet portal(&prompt);
    openTable(portal, u"DDS_PORTAL"_s);
    ASSERT_TRUE(portal.append());
    // The highest key is 3, so the first number is 4. cancel() does not give it back and the next
    // append gets 5, so gaps in the keys are normal.
    EXPECT_EQ(portal.value(0).toInt(), 4);
    portal.cancel();
    ASSERT_TRUE(portal.append());
    EXPECT_EQ(portal.value(0).toInt(), 5); // every call hands out a new one
    portal.cancel();

    TDDSet automatic(&prompt);
    openTable(automatic, u"DDS_AUTO"_s);
    ASSERT_TRUE(automatic.append());
    // The SERIAL column is recognised as auto-increment, so ID stays null until the post, when the
    // server's sequence supplies it.
    EXPECT_TRUE(automatic.field(0).has(FieldDef::AutoIncrement));
    EXPECT_TRUE(automatic.value(u"ID"_s).isNull());
    automatic.setValue(u"NAME"_s, u"otomatik"_s);
    automatic.post();
    EXPECT_EQ(automatic.value(u"ID"_s).toInt(), 1); // read back from the server
    EXPECT_EQ(lookup(u"SELECT COUNT(*) FROM STDCOUNTER WHERE TABLENAME = 'dds_auto'"_s).toInt(), 0);

    // A key whose name only contains ID somewhere else gets no counter.
    TDDSet noCounter(&prompt);
    // The alias turns the integer QTY into the set's first field, so only the field's name keeps
    // the counter away.
    noCounter.eColumns = u"QTY AS IDNO, NAME"_s;
    openTable(noCounter, u"DDS_PORTAL"_s);
    ASSERT_TRUE(noCounter.append());
    EXPECT_TRUE(noCounter.value(0).isNull());
    noCounter.cancel();

    // The counter's failure stops the insert.
    TDDSet broken(&prompt);
    // This name does end in ID, so the counter is asked for a number. The alias exists only in the
    // set's SELECT and is no column of DDS_PORTAL, so looking for the highest key under it fails.
    broken.eColumns = u"QTY AS NOSUCHID, NAME"_s;
    openTable(broken, u"DDS_PORTAL"_s);
    EXPECT_THROW(broken.append(), DbError);
    // The exception came before the set entered insert state, so no cancel is needed.
    EXPECT_EQ(broken.state(), RecordSet::State::Browse);
}

// By default a post turns an empty text into null and an unset number into 0. The third case shows
// that eNotSetNumFZero switches off both, although eEmptyStringsToNull is on.
TEST_F(TDDSetTest, NormalisesEmptyValuesBeforeAPost)
{
    const struct
    {
        const char *name;
        bool emptyStringsToNull;
        bool notSetNumFZero;
        // A null QVariant means that the column has to be NULL. For name_ only that is compared,
        // while a set amount is compared by value as well.
        QVariant amount;
        QVariant name_;
    } cases[] = {
        {"defaults", true, false, 0, QVariant()},
        {"empty strings kept", false, false, 0, u""_s},
        {"no normalisation", true, true, QVariant(), u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(u"DELETE FROM DDS_AUTO"_s);
        TDDSet set(&prompt);
        set.eEmptyStringsToNull = c.emptyStringsToNull;
        set.eNotSetNumFZero = c.notSetNumFZero;
        openTable(set, u"DDS_AUTO"_s);
        ASSERT_TRUE(set.append());
        set.setValue(u"NAME"_s, u""_s);
        set.post();
        // DELETE does not restart the SERIAL sequence, so the key differs from case to case and
        // has to be read from the posted row.
        const int id = set.value(u"ID"_s).toInt();
        QSqlQuery row
            = db.execute(u"SELECT AMOUNT, PORTALID, NAME FROM DDS_AUTO WHERE ID = ?"_s, {id});
        ASSERT_TRUE(row.next());
        // Nullness is compared first because toInt() gives 0 for NULL as well, which would pass
        // for the expected 0.
        EXPECT_EQ(row.value(0).isNull(), c.amount.isNull());
        if (!c.amount.isNull()) {
            EXPECT_EQ(row.value(0).toInt(), c.amount.toInt());
        }
        EXPECT_TRUE(row.value(1).isNull()); // a name with ID in it stays null
        EXPECT_EQ(row.value(2).isNull(), c.name_.isNull());
    }
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// The detail fills :ID from the master's current record, follows the master when it moves, and
// gives new rows the master's key.
TEST_F(TDDSetTest, MasterDetailReadsAndFillsTheMastersKey)
{
    db.execute(u"CREATE TABLE DDS_MASTER (ID INTEGER PRIMARY KEY, NAME VARCHAR(20))"_s);
    db.execute(u"CREATE TABLE DDS_DETAIL (DETAILID INTEGER PRIMARY KEY, MASTERID INTEGER, "
               "A INTEGER)"_s);
    db.execute(u"INSERT INTO DDS_MASTER VALUES (1, 'bir'), (2, 'iki')"_s);
    // Master 1 has details 1 and 2, but only detail 1 has A = 1. A count of 1 therefore shows that
    // eFilter and the master's condition apply together.
    db.execute(u"INSERT INTO DDS_DETAIL VALUES (1, 1, 1), (2, 1, 0), (3, 2, 1)"_s);

    TDDSet master(&prompt);
    master.eOrder = u"ID"_s;
    openTable(master, u"DDS_MASTER"_s);
    TDDSet detail(&prompt);
    detail.setMaster(&master);
    detail.eMasterDetayFilter = u"MASTERID = :ID"_s;
    detail.eFilter = u"A=1"_s;
    openTable(detail, u"DDS_DETAIL"_s);
    ASSERT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.value(u"DETAILID"_s).toInt(), 1);

    // Moving the master is enough: the detail is read again for ID 2, without a call on the
    // detail, and finds row 3.
    master.next();
    ASSERT_TRUE(detail.isActive());
    ASSERT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.value(u"DETAILID"_s).toInt(), 3);

    ASSERT_TRUE(detail.append());
    detail.setValue(u"A"_s, 1);
    detail.post();
    // The test never set MASTERID; the 2 came from the master's current record. DETAILID 4 is the
    // counter's number above the highest key, 3.
    EXPECT_EQ(lookup(u"SELECT MASTERID FROM DDS_DETAIL WHERE DETAILID = 4"_s).toInt(), 2);
}

// In a cached transaction the set holds its changes back in lists of inserted, updated and deleted
// records and of modified fields. These lists are what the transaction later writes, so they must
// neither miss a change nor name one twice.
TEST_F(TDDSetTest, TransactionMembersRecordTheirChangesAndRefuseFilters)
{
    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    set.setETransaction(&transaction);
    EXPECT_EQ(transaction.DatasetCount(), 1);
    openTable(set, u"DDS_PORTAL"_s);
    // The set takes its lock type from the transaction; the test does not set it.
    EXPECT_EQ(set.lockType(), RecordSet::LockType::BatchOptimistic);

    // Inserted and deleted before being written: no trace.
    ASSERT_TRUE(set.append());
    set.setValue(u"NAME"_s, u"geçici"_s);
    set.post();
    EXPECT_EQ(set.insertedRecords().size(), 1);
    // The current record is the one just inserted. The server never knew it, so the delete must
    // not be listed either.
    ASSERT_TRUE(set.deleteRecord());
    EXPECT_TRUE(set.insertedRecords().isEmpty());
    EXPECT_TRUE(set.deletedRecords().isEmpty());
    EXPECT_TRUE(set.modifiedFields().isEmpty());
    EXPECT_FALSE(set.HasChanges());

    // An edit is listed once with the names of its changed fields, tagged by its bookmark.
    set.first();
    ASSERT_TRUE(set.edit());
    set.setValue(u"NOTE"_s, u"not"_s);
    set.post();
    ASSERT_TRUE(set.edit());
    set.setValue(u"QTY"_s, 9);
    set.post();
    EXPECT_EQ(set.updatedRecords(), QList<QByteArray> {set.bookmark()});
    ASSERT_EQ(set.modifiedFields().size(), 1);
    EXPECT_EQ(set.modifiedFields().first().first, set.bookmark());
    // NOTE was edited first and still comes second, so the names do not stand in the order of
    // editing.
    EXPECT_EQ(set.modifiedFields().first().second, u"QTY,NOTE"_s);
    // Cached: nothing reached the database.
    EXPECT_EQ(lookup(u"SELECT QTY FROM DDS_PORTAL WHERE PORTALID = 1"_s).toInt(), 1);
    EXPECT_TRUE(set.HasChanges());
    EXPECT_TRUE(transaction.HasChanges());

    set.moveTo(2);
    ASSERT_TRUE(set.deleteRecord());
    // The deleted row is listed by its key, 3, while updated rows are listed by bookmark.
    EXPECT_EQ(set.deletedRecords(), QVariantList {3});

    set.setFilterText(u"QTY = 1"_s);
    set.setFiltered(true);
    // Each of the two calls is refused with its own message, hence the same text twice, and
    // neither value sticks.
    EXPECT_EQ(
        prompt.messages, QStringList(2, u"Transaction kullanıldığında filtre kullanılamaz.!"_s));
    EXPECT_FALSE(set.filtered());
    EXPECT_TRUE(set.filterText().isEmpty());

    transaction.setReadOnly(true);
    // The changes are still pending, but a read-only transaction reports none and blocks new ones.
    EXPECT_FALSE(transaction.HasChanges());
    EXPECT_FALSE(set.append());
    EXPECT_FALSE(set.edit());
    EXPECT_FALSE(set.deleteRecord());
    EXPECT_EQ(set.state(), RecordSet::State::Browse);

    // The changes held on the client can be dropped: the fetched rows come back.
    transaction.setReadOnly(false);
    set.cancelBatch();
    ASSERT_EQ(set.recordCount(), 3);
    set.first();
    EXPECT_EQ(set.value(u"QTY"_s).toInt(), 1);
    EXPECT_EQ(set.value(u"NOTE"_s).toString(), u"ilk"_s);

    set.close();
    EXPECT_TRUE(set.insertedRecords().isEmpty() && set.updatedRecords().isEmpty()
        && set.deletedRecords().isEmpty());
}

// Every row of a set shares one block of values; changes to a few rows must leave each other
// row as it was read, and dropping the changes must bring back exactly what was fetched.
TEST_F(TDDSetTest, ChangesToSomeRowsLeaveTheOthersAndCancellingBringsBackWhatWasFetched)
{
    // Adds keys 4 to 40, so the row at index n has key n + 1. Index 24, for example, is key 25
    // with amount 25 * 1.5 = 37.5.
    db.execute(u"INSERT INTO DDS_PORTAL SELECT g, 'Satır ' || g, g * 1.5, g, NULL "
               "FROM generate_series(4, 40) AS g"_s);
    // One line per row, "1|Bir|10.5|1|ilk", so that a failure shows the rows as text.
    const auto rowText = [](const QVariantList &values) {
        QStringList fields;
        for (const QVariant &value : values)
            fields << (value.isNull() ? u"NULL"_s : value.toString());
        return fields.join(u'|').toStdString();
    };
    // Reads through a const reference by row and field index, so the current record stays where it
    // is and the comparison does not disturb the set.
    const auto snapshot = [&](const RecordSet &set) {
        std::vector<std::string> rows;
        for (int row = 0; row < set.recordCount(); ++row) {
            QVariantList values;
            for (int i = 0; i < set.fieldCount(); ++i)
                values << set.valueAt(row, i);
            rows.push_back(rowText(values));
        }
        return rows;
    };

    TDDTransaction transaction;
    transaction.setCachedUpdates(true);
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    set.setETransaction(&transaction);
    openTable(set, u"DDS_PORTAL"_s);
    const std::vector<std::string> fetched = snapshot(set);
    ASSERT_EQ(fetched.size(), 40u);

    // This copy is changed by hand in step with the set. Comparing whole snapshots also catches a
    // change that leaked into a row nobody edited.
    std::vector<std::string> expected = fetched;
    const int qty = set.fieldIndex(u"QTY"_s);
    // Row 24 is edited twice: the second value has to replace the first, while the fetched 25
    // stays the old value.
    for (const auto &[row, value] : {std::pair {4, 500}, {24, 2500}, {24, 2501}}) {
        set.moveTo(row);
        ASSERT_TRUE(set.edit());
        set.setValue(qty, value);
        set.post();
    }
    expected[4] = "5|Satır 5|7.5|500|NULL";
    expected[24] = "25|Satır 25|37.5|2501|NULL";
    set.moveTo(24);
    EXPECT_EQ(set.oldValue(qty).toInt(), 25) << "the value as fetched stays the old value";
    set.moveTo(29);
    ASSERT_TRUE(set.deleteRecord());
    // The rows behind the deleted one move up by one place in the set, and erase() does the same
    // to the copy.
    expected.erase(expected.begin() + 29);
    ASSERT_TRUE(set.append());
    const QVariantList added {41, u"Yeni"_s, 4.5, 7, u"yeni"_s};
    for (int i = 0; i < added.size(); ++i)
        set.setValue(i, added[i]);
    set.post();
    // The new row stands at the end of the set, whichever record was current at the append.
    expected.push_back(rowText(added));
    EXPECT_EQ(snapshot(set), expected);

    set.cancelBatch();
    std::vector<std::string> restored = snapshot(set);
    // The row deleted and brought back comes last.
    ASSERT_EQ(restored.size(), fetched.size());
    // Key 30 was deleted, so the restored order is 1 to 29, 31 to 40, 30. The rotation starts at
    // index 29 and brings the last row there, which gives 1 to 40 again. The size check above
    // keeps these iterators inside the vector.
    std::rotate(restored.begin() + 29, restored.end() - 1, restored.end());
    EXPECT_EQ(restored, fetched);
}

// A kind of change that is not allowed makes the call return false. There is no exception and no
// message, so callers have to look at the result.
TEST_F(TDDSetTest, RefusedUpdateKindsLeaveTheSetAsItWas)
{
    TDDSet set(&prompt);
    set.eAllowedUpdateKinds = TDDSet::ukModify;
    openTable(set, u"DDS_PORTAL"_s);
    EXPECT_FALSE(set.append());
    EXPECT_FALSE(set.deleteRecord());
    EXPECT_EQ(set.state(), RecordSet::State::Browse);
    EXPECT_EQ(set.recordCount(), 3);
    EXPECT_TRUE(set.edit());
    set.cancel();
    // The flags are read at each call: emptying them on the open set blocks the edit that worked a
    // moment ago.
    set.eAllowedUpdateKinds = {};
    EXPECT_FALSE(set.edit());
    EXPECT_TRUE(prompt.messages.isEmpty());
}

// eInitDefaultValues is a one-time request: the open reads the defaults and resets the flag. The
// expressions then stay with the fields, and append() fills new records from them.
TEST_F(TDDSetTest, DefaultValuesComeFromTheCatalogueOnce)
{
    db.execute(u"CREATE TABLE DDS_DEFAULTS (ID INTEGER PRIMARY KEY, NAME VARCHAR(20) DEFAULT "
               "'Yeni kayıt', RATE FLOAT DEFAULT 1.5, ACTIVE BOOLEAN DEFAULT TRUE, "
               "CLOSED BOOLEAN DEFAULT FALSE, QTY INTEGER DEFAULT 3, "
               "CREATED TIMESTAMP DEFAULT LOCALTIMESTAMP, NOTE VARCHAR(10))"_s);
    TDDTransaction transaction;
    TDDSet set(&prompt);
    set.setETransaction(&transaction);
    set.eInitDefaultValues = true;
    openTable(set, u"DDS_DEFAULTS"_s);
    EXPECT_FALSE(set.eInitDefaultValues);
    const auto expression
        = [&](const QString &name) { return set.field(set.fieldIndex(name)).defaultExpression; };
    EXPECT_EQ(expression(u"NAME"_s), u"Yeni kayıt"_s);
    // The defaults are not kept as PostgreSQL writes them: 1.5 becomes ((1,5)) with a decimal
    // comma, and LOCALTIMESTAMP becomes (getdate()). append() has to understand these forms, as
    // the values checked below show.
    EXPECT_EQ(expression(u"RATE"_s), u"((1,5))"_s);
    EXPECT_EQ(expression(u"ACTIVE"_s), u"True"_s);
    EXPECT_EQ(expression(u"CLOSED"_s), u"False"_s);
    EXPECT_EQ(expression(u"QTY"_s), u"3"_s);
    EXPECT_EQ(expression(u"CREATED"_s), u"(getdate())"_s);
    EXPECT_TRUE(expression(u"NOTE"_s).isEmpty());

    // One second of slack, so that a CREATED value cut to whole seconds still counts as not
    // earlier.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(set.append());
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"Yeni kayıt"_s);
    EXPECT_DOUBLE_EQ(set.value(u"RATE"_s).toDouble(), 1.5);
    EXPECT_TRUE(set.value(u"ACTIVE"_s).toBool());
    EXPECT_FALSE(set.value(u"CLOSED"_s).toBool());
    EXPECT_EQ(set.value(u"QTY"_s).toInt(), 3);
    EXPECT_GE(set.value(u"CREATED"_s).toDateTime(), before);
    // ID has no default, so its value comes from the counter, which starts at 1 for an empty
    // table.
    EXPECT_EQ(set.value(u"ID"_s).toInt(), 1);
    set.cancel();
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();

    // A default that does not fit its field is shown and the record goes on.
    set.setDefaultExpression(u"QTY"_s, u"((üç))"_s);
    ASSERT_TRUE(set.append());
    ASSERT_EQ(prompt.messages.size(), 1);
    // The message starts with the set's name and the field's name joined without a space:
    // tDDS_DEFAULTS and QTY. Only this field stays null; the other defaults are still filled in.
    EXPECT_TRUE(prompt.messages.first().startsWith(u"tDDS_DEFAULTSQTY : "_s))
        << prompt.messages.first().toStdString();
    EXPECT_TRUE(set.value(u"QTY"_s).isNull());
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"Yeni kayıt"_s);
    set.cancel();

    // Kept across a reopen, not read again.
    set.close();
    set.open();
    EXPECT_EQ(expression(u"NAME"_s), u"Yeni kayıt"_s);
}

// The session values of the connection fill SUBEID and, when there is a user, the ADD_ columns on
// insert and the EDIT_ columns on update.
TEST_F(TDDSetTest, SessionValuesFillTheBranchAndTheAuditColumns)
{
    db.execute(
        u"CREATE TABLE DDS_AUDIT (ID SERIAL PRIMARY KEY, NAME VARCHAR(20), SUBEID INTEGER, "
        "ADD_USERID INTEGER, ADD_DATE TIMESTAMP, EDIT_USERID INTEGER, EDIT_DATE TIMESTAMP)"_s);
    const struct
    {
        const char *name;
        QVariantMap session;
        bool subeZorunlu;
    } cases[] = {
        {"no session values", {}, true},
        {"branch and user", {{u"SessionBranchId"_s, u"5"_s}, {u"SessionUserId"_s, 9}}, true},
        {"branch not mandatory", {{u"SessionBranchId"_s, u"5"_s}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.setSessionValues(c.session);
        TDDSet set(&prompt);
        set.eSubeZorunlu = c.subeZorunlu;
        openTable(set, u"DDS_AUDIT"_s);
        ASSERT_TRUE(set.append());
        set.setValue(u"NAME"_s, u"yeni"_s);
        set.post();
        // Edits the record just inserted, so that one row shows the insert's columns and the
        // update's columns together.
        ASSERT_TRUE(set.edit());
        set.setValue(u"NAME"_s, u"değişti"_s);
        set.post();
        QSqlQuery row = db.execute(u"SELECT SUBEID, ADD_USERID, ADD_DATE, EDIT_USERID, EDIT_DATE "
                                   "FROM DDS_AUDIT WHERE ID = ?"_s,
            {set.value(u"ID"_s)});
        ASSERT_TRUE(row.next());
        // The branch needs both its session value and eSubeZorunlu. The last case has the value
        // but not the flag, so SUBEID stays null.
        const bool branch = c.subeZorunlu && c.session.contains(u"SessionBranchId"_s);
        const bool user = c.session.contains(u"SessionUserId"_s);
        EXPECT_EQ(row.value(0).isNull(), !branch);
        // toInt() turns NULL into 0, so 0 stands for no user here.
        EXPECT_EQ(row.value(1).toInt(), user ? 9 : 0);
        EXPECT_EQ(row.value(2).isNull(), !user);
        EXPECT_EQ(row.value(3).toInt(), user ? 9 : 0);
        EXPECT_EQ(row.value(4).isNull(), !user);
    }
    db.setSessionValues({});
    db.execute(u"DROP TABLE DDS_AUDIT"_s);
}

// Clone() leaves the copy in insert state under a number from the counter, so the caller still has
// to post or cancel it. Two rows named 'Bir' at the end show that the original stayed.
TEST_F(TDDSetTest, CloneCopiesTheRecordUnderANewKey)
{
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    openTable(set, u"DDS_PORTAL"_s);
    ASSERT_TRUE(set.Clone());
    EXPECT_EQ(set.state(), RecordSet::State::Insert);
    EXPECT_GT(set.value(u"PORTALID"_s).toInt(), 3);
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"Bir"_s);
    EXPECT_DOUBLE_EQ(set.value(u"AMOUNT"_s).toDouble(), 10.5);
    EXPECT_EQ(set.value(u"NOTE"_s).toString(), u"ilk"_s);
    set.post();
    EXPECT_EQ(lookup(u"SELECT COUNT(*) FROM DDS_PORTAL WHERE NAME = 'Bir'"_s).toInt(), 2);
}

// RefreshRecord reads the current row again, and RefreshWithoutBlink reads the whole set and
// returns to the same record.
TEST_F(TDDSetTest, RefreshesTheCurrentRecordAndReopensWithoutLosingIt)
{
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    openTable(set, u"DDS_PORTAL"_s);
    set.moveTo(1);
    db.execute(u"UPDATE DDS_PORTAL SET NAME = 'Yenilendi', QTY = 22 WHERE PORTALID = 2"_s);
    set.RefreshRecord();
    EXPECT_EQ(set.value(u"PORTALID"_s).toInt(), 2);
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"Yenilendi"_s);
    // The old value has to be renewed too. With the former 2 beside the new 22, the field would
    // look like an unsaved change.
    EXPECT_EQ(set.oldValue(set.fieldIndex(u"QTY"_s)).toInt(), 22);

    int scrolls = 0;
    set.events.afterScroll = [&](RecordSet &) { ++scrolls; };
    // Disabling is counted, so each call needs its own EnableScrollEvents. Until then neither the
    // reopen nor the moves reach the handler.
    set.DisableScrollEvents();
    set.RefreshWithoutBlink();
    set.first();
    set.moveTo(1);
    EXPECT_EQ(scrolls, 0);
    set.EnableScrollEvents();
    set.EnableScrollEvents(); // the counter does not go below zero
    set.RefreshWithoutBlink();
    EXPECT_EQ(set.value(u"PORTALID"_s).toInt(), 2);
    EXPECT_GT(scrolls, 0);
}

// HasChanges() is true as soon as the set is in edit state, whereas HasUncommittedChanges() waits
// for a value that differs.
TEST_F(TDDSetTest, HasChangesFollowsTheStateAndTheLists)
{
    TDDSet set(&prompt);
    set.eOrder = u"PORTALID"_s;
    openTable(set, u"DDS_PORTAL"_s);
    EXPECT_FALSE(set.HasChanges());
    ASSERT_TRUE(set.edit());
    EXPECT_TRUE(set.HasChanges());
    EXPECT_FALSE(set.HasUncommittedChanges());
    set.setValue(u"QTY"_s, 5);
    EXPECT_TRUE(set.HasUncommittedChanges());
    set.post();
    EXPECT_FALSE(set.HasChanges()); // written at once outside a transaction
    EXPECT_EQ(lookup(u"SELECT QTY FROM DDS_PORTAL WHERE PORTALID = 1"_s).toInt(), 5);
}

// Copies the fields whose names both sets have and posts the target. An error is shown through the
// prompt and not thrown, so the caller has to look at the target's state.
TEST_F(TDDSetTest, CopyFieldsAndPostCopiesByNameAndShowsTheFieldReachedLast)
{
    TDDSet source(&prompt);
    source.eFilter = u"PORTALID = 2"_s;
    openTable(source, u"DDS_PORTAL"_s);
    TDDSet target(&prompt);
    openTable(target, u"DDS_AUTO"_s);
    ASSERT_TRUE(target.append());
    // The source's amount, 20, has to replace this value; a 7 in the table would mean that the
    // field was skipped.
    target.setValue(u"AMOUNT"_s, 7);
    CopyFieldsAndPost(source, target, prompt);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
    EXPECT_EQ(target.state(), RecordSet::State::Browse);
    EXPECT_EQ(lookup(u"SELECT NAME FROM DDS_AUTO"_s).toString(), u"İki"_s);
    // The source's PORTALID went to the field of that name; AMOUNT was null-free in the source.
    EXPECT_EQ(lookup(u"SELECT PORTALID FROM DDS_AUTO"_s).toInt(), 2);
    EXPECT_EQ(lookup(u"SELECT AMOUNT FROM DDS_AUTO"_s).toInt(), 20);

    // The row from the first copy has to go before the constraint is added, because its name would
    // already break it: "İki" has three characters and the check allows two at most.
    db.execute(u"DELETE FROM DDS_AUTO"_s);
    db.execute(u"ALTER TABLE DDS_AUTO ADD CONSTRAINT NAME_SHORT CHECK (LENGTH(NAME) < 3)"_s);
    ASSERT_TRUE(target.append());
    CopyFieldsAndPost(source, target, prompt);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().contains(u"name_short"_s));
    // The last line names the field the copying had reached, not the one at fault. NAME is the
    // target's last field, and the error came from the post after it.
    EXPECT_TRUE(prompt.messages.first().endsWith(u"\nNAME"_s))
        << prompt.messages.first().toStdString();
    // The failed record is still open in the target, so it has to be cancelled or corrected.
    EXPECT_EQ(target.state(), RecordSet::State::Insert);
    target.cancel();
}

} // namespace

namespace {

// The default connection is a static setting shared by all sets, so this test has to put it back
// itself.
TEST(TDDSetConnection, ADatasetWithoutItsOwnConnectionUsesTheDefaultOne)
{
    Connection db(u"DB"_s);
    db.setConnectionString(TestDatabases::instance().parkConnectionString());
    TDDSet::setDefaultConnection(&db);
    TDDSet set;
    set.eTableName = u"STDCOUNTER"_s;
    set.open();
    EXPECT_TRUE(set.isActive());
    EXPECT_EQ(set.connection(), &db);

    // Must happen before db goes out of scope, or later sets would be given a pointer to a
    // destroyed connection.
    TDDSet::setDefaultConnection(nullptr);
    TDDSet orphan;
    orphan.eTableName = u"STDCOUNTER"_s;
    // With no connection at all there is no server to report anything, so this is a NeskError.
    EXPECT_THROW(orphan.open(), NeskError);
    EXPECT_FALSE(orphan.isActive());
}

} // namespace
