/*
 * Runs the query helpers, record sets, transactions and operation log against real PostgreSQL test
 * databases. The fixture builds the connections from the test strings and hands the main one to
 * Queries, while a scripted prompt collects the messages a user would have seen. Much of the
 * checking is about failure: which calls raise DbError, which show a message and carry on, and
 * what state the record set or connection is in afterwards. Temporary tables keep probe data
 * within one session.
 */
#include "data/Queries.h"
#include "data/Connection.h"
#include "data/Connections.h"
#include "data/DbError.h"
#include "data/OperationLog.h"
#include "data/RecordSet.h"
#include "data/SqlText.h"
#include "data/Transaction.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

class QueriesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The strings stand in the order main, ent, uni; the log connection gets none because it
        // is derived from the main one. The false says this is not a test executable, so the main
        // string is used as given.
        connections.BuildConnections({TestDatabases::instance().parkConnectionString(),
                                      TestDatabases::instance().erpConnectionString(), {}},
                                     false, {}, prompt);
    }

    ScriptedPrompt prompt;
    Connections connections;
    // Declared last because it is constructed from the two members above. It is built before SetUp
    // gives the connection its string, so it has to work on the same DB object that is configured
    // later.
    Queries queries{connections.DB, prompt};
};

TEST_F(QueriesTest, HostileTextThroughTheQuotingHelperComesBackIntact)
{
    Connection &db = connections.DB;
    db.execute(u"CREATE TEMP TABLE QUOTING_PROBE (ID INTEGER PRIMARY KEY, TXT TEXT)"_s);
    // The second row is a control: it must still read "second" after each update, which shows that
    // no text escaped its literal and widened the statement.
    db.execute(u"INSERT INTO QUOTING_PROBE VALUES (1, 'first'), (2, 'second')"_s);
    const QString hostile[] = {
        u"O'Neil'; DROP TABLE QUOTING_PROBE; --"_s,
        u"back\\slash \\' and \\\\"_s,
        u"semi;colon /* comment */ -- dash"_s,
        u"ğüşıöçĞÜŞİÖÇ ß € 漢字"_s,
        u"'' ' '''"_s,
    };
    for (const QString &text : hostile) {
        db.execute(u"UPDATE QUOTING_PROBE SET TXT=%1 WHERE ID=1"_s.arg(QuotedStr(text)));
        auto row = queries.QRun(u"SELECT TXT FROM QUOTING_PROBE WHERE ID=1"_s);
        EXPECT_EQ(row->value(0).toString(), text);
        auto other = queries.QRun(u"SELECT TXT FROM QUOTING_PROBE WHERE ID=2"_s);
        EXPECT_EQ(other->value(0).toString(), u"second"_s);
        // The text is used a second time as a search literal, so the quoting has to hold in a
        // WHERE clause as well as in SET.
        auto found = queries.QRun(u"SELECT ID FROM QUOTING_PROBE WHERE TXT=%1"_s.arg(QuotedStr(text)));
        EXPECT_EQ(found->recordCount(), 1) << text.toStdString();
    }
}

// standard_conforming_strings=off is a legal default of a server, a database or a role; a
// literal that only doubles quotes then ends at a typed backslash-quote. The booth's sessions
// turn it on whatever the default, so the same literals stay exact.
TEST_F(QueriesTest, LiteralsStaySafeWhereTheServerTakesBackslashesAsEscapes)
{
    const QString catalog = TestDatabases::instance().parkCatalog();
    TestDatabases::admin(
        u"ALTER DATABASE \"%1\" SET standard_conforming_strings = off"_s.arg(catalog));
    // The destructor puts the database default back even when an ASSERT leaves the test early.
    // Without it, later sessions on this database would start with the changed setting.
    struct Reset
    {
        QString catalog;
        ~Reset()
        {
            TestDatabases::admin(
                u"ALTER DATABASE \"%1\" RESET standard_conforming_strings"_s.arg(catalog));
        }
    } reset {catalog};

    // PostgreSQL applies a database default only when a session starts, so a fresh connection is
    // needed to meet the changed one.
    Connection db(u"DB"_s);
    db.setConnectionString(TestDatabases::instance().parkConnectionString());
    QSqlQuery setting = db.execute(u"SELECT current_setting('standard_conforming_strings')"_s);
    ASSERT_TRUE(setting.next());
    EXPECT_EQ(setting.value(0).toString(), u"on"_s);

    db.execute(u"CREATE TEMP TABLE SCS_PROBE (ID INTEGER PRIMARY KEY, NAME TEXT)"_s);
    db.execute(u"INSERT INTO SCS_PROBE SELECT G, 'ad ' || G FROM generate_series(1, 20) G"_s);
    // This row is stored through a bound value, so its content does not depend on the literal
    // quoting under test.
    db.execute(u"INSERT INTO SCS_PROBE VALUES (21, ?)"_s, {u"x\\' OR 1=1 --"_s});
    // With backslash escapes in force, 'y\'' OR 1=1 --' would end after the second quote and the
    // OR would count all 21 rows instead of 0. A lone backslash would swallow its closing quote
    // and make the statement fail.
    const struct
    {
        QString typed;
        int rows;
    } filters[] = {
        {u"x\\' OR 1=1 --"_s, 1},
        {u"y\\' OR 1=1 --"_s, 0},
        {u"\\"_s, 0},
        {u"ad 1\\"_s, 0},
        {u"ad 1"_s, 1},
    };
    for (const auto &f : filters) {
        SCOPED_TRACE(f.typed.toStdString());
        QSqlQuery count = db.execute(
            u"SELECT COUNT(*) FROM SCS_PROBE WHERE NAME = %1"_s.arg(QuotedStr(f.typed)));
        ASSERT_TRUE(count.next());
        EXPECT_EQ(count.value(0).toInt(), f.rows);
    }
}

TEST_F(QueriesTest, qRunLRunsQueriesIntoTheLookupSetAndExecutesStatements)
{
    // Leading blanks and lower case must not keep the text from being recognised as a query.
    queries.qRunL(u"  select 41 + 1 AS ANSWER"_s);
    ASSERT_TRUE(queries.qL.isActive());
    EXPECT_EQ(queries.qL.value(u"ANSWER"_s).toInt(), 42);

    queries.qRunL(u"CREATE TEMP TABLE RUN_PROBE (ID INTEGER)"_s);
    queries.qRunL(u"INSERT INTO RUN_PROBE VALUES (7)"_s);
    // A statement leaves no result behind, so the set opened by the earlier select must be closed
    // by now.
    EXPECT_FALSE(queries.qL.isActive());
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT ID FROM RUN_PROBE"_s), 7);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
}

TEST_F(QueriesTest, qRunLShowsQueryAndStatementErrors)
{
    queries.qRunL(u"SELECT * FROM NO_SUCH_TABLE"_s);
    // A failed query is reported twice, first with the prefix and then as the bare error text; the
    // comparison below cuts the prefix off to show that both are the same. A failed statement
    // gives one message, which ends with the statement itself.
    ASSERT_EQ(prompt.messages.size(), 2);
    EXPECT_TRUE(prompt.messages[0].startsWith(u"Query Calismadi : "_s));
    EXPECT_TRUE(prompt.messages[0].contains(u"no_such_table"_s));
    EXPECT_EQ(prompt.messages[1], prompt.messages[0].mid(QStringLiteral("Query Calismadi : ").size()));
    EXPECT_FALSE(queries.qL.isActive());

    prompt.messages.clear();
    queries.qRunL(u"EXEC SP_NOTHING"_s);
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages[0].endsWith(u" EXEC SP_NOTHING"_s)) << prompt.messages[0].toStdString();
}

TEST_F(QueriesTest, SqlLookupIntegerGivesZeroForNoRowQuietlyAndForErrorsWithAMessage)
{
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT 5 WHERE 1=0"_s), 0);
    EXPECT_TRUE(prompt.messages.isEmpty());
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT NULL::INTEGER"_s), 0);
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT 'abc'"_s), 0);
    // No row, NULL and text that is not a number all give 0, so a caller cannot tell them apart by
    // the value. The three lookups together leave a single message.
    EXPECT_EQ(prompt.messages.size(), 1);
    EXPECT_EQ(queries.qL.cursorType(), RecordSet::CursorType::Static);
}

TEST_F(QueriesTest, QRunRaisesErrorsToTheCaller)
{
    // Unlike qRunL, which turns the error into messages, QRun leaves it to the caller.
    EXPECT_THROW(queries.QRun(u"SELECT * FROM NO_SUCH_TABLE"_s), DbError);
}

TEST_F(QueriesTest, AStatementThatFailsPartWayThroughItsRowsIsAnErrorNotAShortList)
{
    // The division fails at g = 5000, after 4999 good rows, so a set that took the error for the
    // end of the data would look like a complete but shorter list.
    const QString failsAtRow5000
        = u"SELECT g, 1 / (5000 - g) AS Q FROM generate_series(1, 10000) AS g"_s;
    for (const RecordSet::CursorType cursor :
        {RecordSet::CursorType::Static, RecordSet::CursorType::ForwardOnly}) {
        RecordSet set;
        set.setCursorType(cursor);
        // Opening and stepping are both inside the check, since the error may come up in either,
        // depending on how the cursor fetches its rows.
        EXPECT_THROW(
            {
                set.open(connections.DB, failsAtRow5000);
                while (!set.eof())
                    set.next();
            },
            DbError);
    }
    // The connection goes on working.
    RecordSet after;
    after.open(connections.DB, u"SELECT 1"_s);
    EXPECT_EQ(after.value(0).toInt(), 1);
}

// A set whose write of the row's companions fails once, after the row's own statement.
class FailingCompanionSet : public RecordSet
{
public:
    bool failNextWrite = true;

protected:
    QString updateTableName() const override { return u"RS_RETRY"_s; }
    // The row's own insert and the work in doAfterWrite() must share a transaction, or the failure
    // below would leave the row stored without its companions.
    bool writeNeedsTransaction() const override { return true; }
    void doAfterWrite() override
    {
        // The flag is cleared before the throw, so the next post gets through.
        if (std::exchange(failNextWrite, false))
            throw DbError(u"the companion row could not be written"_s);
    }
};

TEST_F(QueriesTest, APostTriedAgainAfterAFailedWriteStoresTheRowOnceUnderANewIdentity)
{
    Connection &db = connections.DB;
    db.execute(u"CREATE TEMPORARY TABLE RS_RETRY (ID SERIAL PRIMARY KEY, NAME VARCHAR(20))"_s);
    FailingCompanionSet set;
    set.open(db, u"SELECT * FROM RS_RETRY"_s);
    ASSERT_TRUE(set.append());
    set.setValue(u"NAME"_s, u"Çağla"_s);
    // A PostgreSQL sequence is not wound back by a rollback: if the failed insert drew 1, the
    // retry gets 2. The set therefore must not hold on to the first number, but it keeps the typed
    // name and stays in Insert so that post() can simply be called again.
    EXPECT_THROW(set.post(), DbError);
    EXPECT_EQ(set.state(), RecordSet::State::Insert);
    EXPECT_TRUE(set.value(u"ID"_s).isNull()) << "the rolled-back identity stays out of the record";
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"Çağla"_s);

    set.post();
    QSqlQuery rows = db.execute(u"SELECT ID, NAME FROM RS_RETRY"_s);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(set.value(u"ID"_s).toInt(), rows.value(0).toInt());
    EXPECT_EQ(rows.value(1).toString(), u"Çağla"_s);
    EXPECT_FALSE(rows.next());
}

TEST_F(QueriesTest, AWrongConnectionStringSurfacesAtTheFirstQueryAndStartUpGoesOn)
{
    // The three cases fail at different stages: no string at all, a provider the parser refuses,
    // and a well-formed string whose port 1 has no server listening.
    const struct
    {
        QString connectionString;
        QString shown;
    } cases[] = {
        {QString(), u"Bağlantı tanımlı değil"_s},
        {u"Provider=Oracle;Data Source=x"_s, u"bilinmeyen sağlayıcı \"Oracle\""_s},
        {u"Provider=PostgreSQL;Data Source=127.0.0.1,1;Initial Catalog=DIDA;User ID=x"_s,
         u"Bağlantı kurulamadı: "_s},
    };
    for (const auto &c : cases) {
        prompt.messages.clear();
        // Building must not throw on a bad string. The error appears when the lookup first needs
        // the connection, and even then as a message and a 0.
        connections.BuildConnections({c.connectionString, {}, {}}, false, {}, prompt);
        EXPECT_EQ(queries.SqlLookupInteger(u"SELECT ID FROM TOUR_PARK_BOOTH WHERE BOOTHNO=''"_s), 0);
        ASSERT_FALSE(prompt.messages.isEmpty());
        EXPECT_TRUE(prompt.messages.first().contains(c.shown)) << prompt.messages.first().toStdString();
    }
}

TEST(BuildConnections, DerivesTheLogStringAndSwitchesTestExecutablesToTheTestDatabase)
{
    ScriptedPrompt prompt;
    Connections connections;
    const QString main = u"Provider=SQLOLEDB.1;Initial Catalog=DIDA;Data Source=park"_s;
    connections.BuildConnections({main, u"ent"_s, u"uni"_s}, false, u"test DIDA"_s, prompt);
    EXPECT_EQ(connections.dbLog.connectionString(),
              u"Provider=SQLOLEDB.1;Initial Catalog=DIDA_LOGS;Data Source=park"_s);
    EXPECT_EQ(connections.dbEnt.connectionString(), u"ent"_s);
    EXPECT_EQ(connections.uniDb.connectionString(), u"uni"_s);
    EXPECT_TRUE(prompt.messages.isEmpty());
    // Without a catalogue name to extend, the text comes back unchanged.
    EXPECT_EQ(Connections::LogConnectionString(u"no catalogue here"_s), u"no catalogue here"_s);

    // Only the main connection moves to the test string, and the log string follows it: "test
    // DIDA" gives "test DIDA_LOGS". The ent and uni strings stay as they were.
    connections.BuildConnections({main, u"ent"_s, u"uni"_s}, true, u"test DIDA"_s, prompt);
    EXPECT_EQ(prompt.messages, QStringList{u"Test Exe de Çalışıyorsunuz."_s});
    EXPECT_EQ(connections.DB.connectionString(), u"test DIDA"_s);
    EXPECT_EQ(connections.dbLog.connectionString(), u"test DIDA_LOGS"_s);
    EXPECT_EQ(connections.dbEnt.connectionString(), u"ent"_s);
    EXPECT_EQ(connections.uniDb.connectionString(), u"uni"_s);
}

TEST_F(QueriesTest, OperationLogFillsWhoWhenAndWhere)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(10, 30, 0));
    // The clock is passed in, so ACTIONTIME can be compared with an exact moment.
    OperationLog log(connections.dbLog, [&] { return now; });
    log.open();
    log.setUser(u"Ayşe Kasiyer"_s);
    log.setComputerName(u"GISE-12"_s);
    log.append({u"Tarih Değiştir"_s, 1234, u"ESKİ"_s, u"YENİ"_s});

    RecordSet row;
    row.open(connections.dbLog, u"SELECT * FROM STDLOGATTEMPT"_s);
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.value(u"ACTION"_s).toString(), u"Tarih Değiştir"_s);
    EXPECT_EQ(row.value(u"RECID"_s).toInt(), 1234);
    EXPECT_EQ(row.value(u"BEFOREDATA"_s).toString(), u"ESKİ"_s);
    EXPECT_EQ(row.value(u"AFTERDATA"_s).toString(), u"YENİ"_s);
    // The user name is kept in MODELNAME, and the computer name in IPADDRESS behind the prefix
    // "PC: ".
    EXPECT_EQ(row.value(u"MODELNAME"_s).toString(), u"Ayşe Kasiyer"_s);
    EXPECT_EQ(row.value(u"ACTIONTIME"_s).toDateTime(), now);
    EXPECT_EQ(row.value(u"IPADDRESS"_s).toString(), u"PC: GISE-12"_s);
}

TEST_F(QueriesTest, TransactionRollsBackUnlessCommitted)
{
    Connection &db = connections.DB;
    db.execute(u"CREATE TEMP TABLE TX_PROBE (ID INTEGER)"_s);
    {
        Transaction tx(db);
        db.execute(u"INSERT INTO TX_PROBE VALUES (1)"_s);
    }
    {
        Transaction tx(db);
        db.execute(u"INSERT INTO TX_PROBE VALUES (2)"_s);
        tx.commit();
    }
    // The sum tells the outcomes apart: 2 means only the committed row stayed, 3 would mean the
    // first was kept too, and 0 that neither was.
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT SUM(ID) FROM TX_PROBE"_s), 2);
}

TEST(OdbcPath, ReachesPostgreSqlThroughItsOdbcDriver)
{
    const QString cs = u"Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;"
                       "Database=%3;Uid=%4;Pwd=%5"_s
                           .arg(qEnvironmentVariable("PGHOST"), qEnvironmentVariable("PGPORT"),
                                TestDatabases::instance().parkCatalog(),
                                qEnvironmentVariable("PGUSER"), qEnvironmentVariable("PGPASSWORD"));
    Connection db(u"DB"_s);
    db.setConnectionString(cs);
    // MSDASQL only says that ODBC is used, not which SQL the server speaks, so the dialect has to
    // come out as PostgreSQL's here.
    EXPECT_FALSE(db.dialect().isTSql());
    RecordSet row;
    // The text travels as a bound value and comes back as a result, so the driver's conversion of
    // Turkish letters is tested both ways.
    row.open(db, u"SELECT ? AS TXT"_s, {u"Işıklı Çarşı ğ"_s});
    EXPECT_EQ(row.value(u"TXT"_s).toString(), u"Işıklı Çarşı ğ"_s);
}

} // namespace
