/*
 * Drives a TDDSet against a test database and compares what lands in LOG with the expected audit
 * rows. The fixture creates the tables, sets a session user and freezes the log's clock; a test
 * opens a set, edits or deletes through it, and reads LOG back as AuditRow values. Further tests
 * cover message translation through the sentence tables, the listing of values a table cannot
 * take, and the names of field type codes. LOG and the clock outlast a single test, so TearDown
 * clears the one and restores the other.
 */
#include "data/ddset/TableAuditLog.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/ddset/FieldTypeName.h"
#include "data/ddset/TDDSet.h"
#include "data/ddset/TDDTransaction.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// GoogleTest finds this by argument-dependent lookup, which is why it stands outside the unnamed
// namespace. Without it a failed comparison would print the row in a form that is hard to read.
void PrintTo(const AuditRow &row, std::ostream *os)
{
    *os << QStringList {row.date.toString(Qt::ISODate), row.time, row.user, row.action, row.table,
        row.recordKey, row.changes, row.listing}
               .join(u" | "_s)
               .toStdString();
}

namespace {

const QString user = u"Ayşe Yılmaz Çağlayan Öztürk Kasiyer"_s; // 35 characters
// The first 30 characters of the name: 28 up to and including the blank after Öztürk, then "Ka".
const QString userCut = u"Ayşe Yılmaz Çağlayan Öztürk Ka"_s;

// Three tables of one shape: an ordinary one, the card table whose rows are never listed and
// one whose name is longer than an edit row keeps.
class TableAuditLogTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture. The session user has to be set here because an edit
    // without one writes no log row, as the end of RowsFollowTheWriteTheyDescribe shows.
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        db.execute(u"SET client_min_messages = warning"_s);
        // The text has two %1 markers and arg() fills both. Record 1 has a value in the listed
        // columns and in the password; record 2 is mostly NULL and has a non-ASCII name.
        for (const QString &table : tables)
            db.execute(u"CREATE TABLE %1 (ID INTEGER PRIMARY KEY, NAME VARCHAR(20), "
                       "AMOUNT NUMERIC(12,2), SIFRESI VARCHAR(20), FOTO BYTEA, NOTE TEXT); "
                       "INSERT INTO %1 VALUES (1, 'A', 10.5, 'gizli', NULL, 'uzun not'), "
                       "(2, 'İkinci', 3, NULL, NULL, NULL)"_s.arg(table));
        db.setSessionValues({{u"SessionUserName"_s, user}});
        // A fixed clock makes the date and time of a row predictable, so whole rows can be
        // compared for equality.
        TableAuditLog::setClock([] { return QDateTime(QDate(2026, 7, 1), QTime(14, 30, 5)); });
    }

    void TearDown() override
    {
        db.setSessionValues({});
        // The clock is set through the class, not through an object of this fixture, so the frozen
        // time would otherwise reach tests that run later.
        TableAuditLog::setClock([] { return QDateTime::currentDateTime(); });
        for (const QString &table : tables)
            db.execute(u"DROP TABLE IF EXISTS %1"_s.arg(table));
        // These names exist while a test has LOG or LANGSENTD renamed to provoke a failure.
        db.execute(u"DROP TABLE IF EXISTS LOG_AWAY, LANGSENTD_AWAY"_s);
        db.execute(u"DELETE FROM LOG"_s);
        db.execute(u"DELETE FROM STDCOUNTER WHERE TABLENAME LIKE 'dda_%'"_s);
    }

    // Opens the set on its first record. Ordering by ID makes that the record with key 1 and puts
    // key 2 at index 1, which the tests rely on when they edit, delete or call moveTo.
    void openTable(TDDSet &set, const QString &table)
    {
        set.setConnection(&db);
        set.setName(u"t"_s + table);
        set.eTableName = table;
        set.eOrder = u"ID"_s;
        set.open();
    }

    // Reads the log in the order of its ID column. The columns are selected in the order of
    // AuditRow's fields because the row is filled by position; "user" and "table" are quoted as
    // they are reserved words in PostgreSQL.
    QList<AuditRow> logRows()
    {
        QSqlQuery query = db.execute(u"SELECT TARIH, SAAT, \"user\", ISLEM, \"table\", KAYITNO, "
                                     "DEGISIKLIK, ICERIK1 FROM LOG ORDER BY ID"_s);
        QList<AuditRow> rows;
        while (query.next())
            rows << AuditRow {query.value(0).toDate(), query.value(1).toString(),
                query.value(2).toString(), query.value(3).toString(), query.value(4).toString(),
                query.value(5).toString(), query.value(6).toString(), query.value(7).toString()};
        return rows;
    }

    // Builds an expected row with the frozen time and the shortened user name. The table name is
    // taken as given, so a caller expecting a cut name passes it already cut.
    AuditRow row(const QString &action, const QString &table, const QString &key,
        const QString &changes, const QString &listing)
    {
        return {QDate(2026, 7, 1), u"14:30:05"_s, userCut, action, table, key, changes, listing};
    }

    const QStringList tables {u"DDA_AUDIT"_s, u"QFO4_REZKREDIKARTI"_s, u"DDA_AUDIT_TWENTY_CHR"_s};
    ScriptedPrompt prompt;
    Connection db {u"DB"_s};
};

TEST_F(TableAuditLogTest, AnEditWritesOneRowDescribingTheChange)
{
    // The listing of record 1 with no arrow in it. Names are padded to 12 characters, lines end in
    // a carriage return, and SIFRESI, FOTO and NOTE are absent.
    const QString unchanged = u"ID          : 1\rNAME        : A\rAMOUNT      : 10.5\r"_s;
    const struct
    {
        const char *name;
        QString table;
        QString field;
        QVariant value;
        // Empty means that the post must leave LOG without a row. A password change is different:
        // it writes a row, but one that names no field, "BP : " and nothing after it.
        std::optional<AuditRow> expected;
    } cases[] = {
        {"a changed name", u"DDA_AUDIT"_s, u"NAME"_s, u"B"_s,
            row(u"YENILE"_s, u"DDA_AUDIT"_s, u"1"_s, u"BP : NAME:A->B / "_s,
                u"ID          : 1\rNAME        : A\t--> B\rAMOUNT      : 10.5\r"_s)},
        {"quotes become blanks", u"DDA_AUDIT"_s, u"NAME"_s, u"O'N \"x\""_s,
            row(u"YENILE"_s, u"DDA_AUDIT"_s, u"1"_s, u"BP : NAME:A->O N  x  / "_s,
                u"ID          : 1\rNAME        : A\t--> O N  x \rAMOUNT      : 10.5\r"_s)},
        {"a decimal", u"DDA_AUDIT"_s, u"AMOUNT"_s, 12.25,
            row(u"YENILE"_s, u"DDA_AUDIT"_s, u"1"_s, u"BP : AMOUNT:10.5->12.25 / "_s,
                u"ID          : 1\rNAME        : A\rAMOUNT      : 10.5\t--> 12.25\r"_s)},
        {"a value cleared", u"DDA_AUDIT"_s, u"NAME"_s, QVariant(),
            row(u"YENILE"_s, u"DDA_AUDIT"_s, u"1"_s, u"BP : NAME:A-> / "_s,
                u"ID          : 1\rNAME        : A\t--> \rAMOUNT      : 10.5\r"_s)},
        {"the password is never listed", u"DDA_AUDIT"_s, u"SIFRESI"_s, u"yeni"_s,
            row(u"YENILE"_s, u"DDA_AUDIT"_s, u"1"_s, u"BP : "_s, unchanged)},
        {"the card table lists nothing", u"QFO4_REZKREDIKARTI"_s, u"NAME"_s, u"B"_s,
            row(u"YENILE"_s, u"QFO4_REZKREDIKA"_s, u"1"_s, u"BP : "_s, QString())},
        {"a long table name is cut", u"DDA_AUDIT_TWENTY_CHR"_s, u"NAME"_s, u"B"_s,
            row(u"YENILE"_s, u"DDA_AUDIT_TWENT"_s, u"1"_s, u"BP : NAME:A->B / "_s,
                u"ID          : 1\rNAME        : A\t--> B\rAMOUNT      : 10.5\r"_s)},
        {"no change", u"DDA_AUDIT"_s, u"NAME"_s, u"A"_s, std::nullopt},
        {"only a blob", u"DDA_AUDIT"_s, u"FOTO"_s, QByteArray("\x89PNG"), std::nullopt},
    };
    // A fresh set per case keeps one case's edit state out of the next. The trace names the case
    // in a failure message.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TDDSet set(&prompt);
        openTable(set, c.table);
        ASSERT_TRUE(set.edit());
        set.setValue(c.field, c.value);
        set.post();
        const QList<AuditRow> rows = logRows();
        if (c.expected)
            EXPECT_EQ(rows, QList<AuditRow> {*c.expected});
        else
            EXPECT_TRUE(rows.isEmpty());
        // Puts back the columns the cases change and empties the log, so the next case starts from
        // the same record and sees just its own row.
        db.execute(u"DELETE FROM LOG; UPDATE %1 SET NAME = 'A', AMOUNT = 10.5, "
                   "SIFRESI = 'gizli', FOTO = NULL WHERE ID = 1"_s.arg(c.table));
    }
    // A log row that could not be written would be reported through the prompt, so silence here
    // shows that no case took that path.
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
}

TEST_F(TableAuditLogTest, ADeleteWritesTheWholeRecordAndTheWholeTableName)
{
    // The doubled quote stores O'Neil. The listing below must show it as "O Neil", the same
    // replacement of quotes by blanks that an edit gets.
    db.execute(u"UPDATE DDA_AUDIT_TWENTY_CHR SET NAME = 'O''Neil' WHERE ID = 1"_s);
    TDDSet set(&prompt);
    openTable(set, u"DDA_AUDIT_TWENTY_CHR"_s);
    ASSERT_TRUE(set.deleteRecord());
    // A delete keeps the 20 characters of the table name, where an edit of the same table keeps
    // 15, "DDA_AUDIT_TWENT". The changes column holds just "BD" and the values go into the
    // listing.
    EXPECT_EQ(logRows(),
        QList<AuditRow> {row(u"SIL"_s, u"DDA_AUDIT_TWENTY_CHR"_s, u"1"_s, u"BD"_s,
            u"ID          : 1\rNAME        : O Neil\rAMOUNT      : 10.5\r"_s)});
}

TEST_F(TableAuditLogTest, RowsFollowTheWriteTheyDescribe)
{
    // A post that fails leaves no row.
    {
        TDDSet set(&prompt);
        openTable(set, u"DDA_AUDIT"_s);
        ASSERT_TRUE(set.edit());
        // Key 2 is already taken by the second record, so the database refuses the update on the
        // primary key.
        set.setValue(u"ID"_s, 2);
        EXPECT_THROW(set.post(), DbError);
        EXPECT_TRUE(logRows().isEmpty());
        // Drops the refused edit before the set goes out of scope.
        set.cancel();
    }
    // Cached changes write their rows with the changes, once, after the statements.
    {
        // Declared before the set that holds its address, so it is destroyed after the set.
        TDDTransaction transaction;
        transaction.setCachedUpdates(true);
        TDDSet set(&prompt);
        set.setETransaction(&transaction);
        openTable(set, u"DDA_AUDIT"_s);
        ASSERT_TRUE(set.edit());
        set.setValue(u"NAME"_s, u"B"_s);
        set.post();
        // Index 1 is the record with ID 2, since the set is ordered by ID.
        set.moveTo(1);
        ASSERT_TRUE(set.deleteRecord());
        ASSERT_TRUE(set.append()); // a new record writes no row, and neither does its removal
        set.setValue(u"ID"_s, 9);
        set.post();
        ASSERT_TRUE(set.deleteRecord());
        // Three posts or deletes have been cached besides the edit, yet the log stays empty until
        // the transaction posts.
        EXPECT_TRUE(logRows().isEmpty());
        transaction.Post();
        // Two rows for four cached operations: the edit of record 1 and the delete of record 2.
        // Record 9 was added and removed within the cache and leaves no trace.
        EXPECT_EQ(logRows().size(), 2);
        EXPECT_EQ(logRows().value(0).action, u"YENILE"_s);
        EXPECT_EQ(logRows().value(1),
            row(u"SIL"_s, u"DDA_AUDIT"_s, u"2"_s, u"BD"_s,
                u"ID          : 2\rNAME        : İkinci\rAMOUNT      : 3\r"_s));
    }
    // A log that cannot be written is reported and the change stands.
    db.execute(u"DELETE FROM LOG; ALTER TABLE LOG RENAME TO LOG_AWAY"_s);
    TDDSet set(&prompt);
    openTable(set, u"DDA_AUDIT"_s);
    ASSERT_TRUE(set.edit());
    set.setValue(u"NAME"_s, u"C"_s);
    set.post();
    db.execute(u"ALTER TABLE LOG_AWAY RENAME TO LOG"_s);
    // Must stop the test on failure, because first() below needs a list that is not empty. The
    // count also covers the earlier blocks, which must have reported nothing.
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().startsWith(u"Log Kaydedilemedi; "_s));
    QSqlQuery name = db.execute(u"SELECT NAME FROM DDA_AUDIT WHERE ID = 1"_s);
    ASSERT_TRUE(name.next());
    EXPECT_EQ(name.value(0).toString(), u"C"_s);

    // Without a session user name nothing is written.
    db.setSessionValues({});
    // The set is still open and LOG is back under its name with no rows in it, so a row found
    // below could come from this edit alone.
    ASSERT_TRUE(set.edit());
    set.setValue(u"NAME"_s, u"D"_s);
    set.post();
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(TableAuditLogTest, MessagesAreTranslatedThroughTheSentenceTables)
{
    TDDSet set(&prompt);
    set.setConnection(&db);
    const QString filterMessage = u"Transaction kullanıldığında filtre kullanılamaz.!"_s;
    // Returns the first column of the first row as a number, or -1 if the query gives no row.
    const auto count = [this](const QString &sql) {
        QSqlQuery query = db.execute(sql);
        return query.next() ? query.value(0).toInt() : -1;
    };
    const struct
    {
        const char *name;
        QString language;
        QString message;
        QString expected;
        // How many rows the call must add to LANGSENT and to LANGSENTD alike.
        int newSentences;
    } cases[] = {
        {"no language", QString(), u"Kayıt yok"_s, u"Kayıt yok"_s, 0},
        {"Turkish", u"tr"_s, u"Kayıt yok"_s, u"Kayıt yok"_s, 0},
        {"a known translation", u"EN"_s, filterMessage,
            u"Filters cannot be used while a transaction is in use."_s, 0},
        {"a new message", u"EN"_s, u"Kayıt 'yok'"_s, u"KAYıT 'YOK'"_s, 1},
        {"the same message again", u"EN"_s, u"Kayıt 'yok'"_s, u"KAYıT 'YOK'"_s, 0},
    };
    // The order of the cases matters: the last repeats the message that the one before it has
    // stored, and must find it instead of adding it again.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db.setSessionValues({{u"SessionLanguage"_s, c.language}});
        const int sentences = count(u"SELECT COUNT(*) FROM LANGSENT"_s);
        const int translations = count(u"SELECT COUNT(*) FROM LANGSENTD"_s);
        EXPECT_EQ(set.DDSetExcStr(c.message), c.expected);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM LANGSENT"_s), sentences + c.newSentences);
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM LANGSENTD"_s), translations + c.newSentences);
    }

    // A translation that fails gives the message back untouched.
    db.execute(u"ALTER TABLE LANGSENTD RENAME TO LANGSENTD_AWAY"_s);
    db.setSessionValues({{u"SessionLanguage"_s, u"EN"_s}});
    // This message has a known translation, so getting the Turkish text back shows that the failed
    // lookup was swallowed and did not throw.
    EXPECT_EQ(set.DDSetExcStr(filterMessage), filterMessage);
    db.execute(u"ALTER TABLE LANGSENTD_AWAY RENAME TO LANGSENTD"_s);
    // Removes the sentence that the "new message" case stored; left in place, it would no longer
    // count as new in a later run.
    db.execute(u"DELETE FROM LANGSENT WHERE LANGSENT = 'KAYıT ''YOK'''"_s);
}

TEST_F(TableAuditLogTest, CheckForInvalidDataListsWhatTheTableCannotTake)
{
    db.execute(u"CREATE TABLE DDA_CHECK (ID INTEGER PRIMARY KEY, NAME VARCHAR(10), "
               "RATE DOUBLE PRECISION, QTY INTEGER, NOTE VARCHAR(10)); "
               "INSERT INTO DDA_CHECK VALUES (1, 'kısa', NULL, 4, 'tamam')"_s);
    TDDSet set(&prompt);
    openTable(set, u"DDA_CHECK"_s);
    ASSERT_TRUE(set.edit());
    // 13 characters for a column of 10, which gives the "3 karakter fazla" in the expected line.
    set.setValue(u"NAME"_s, u"on üç harfli!"_s);
    QStringList sunk;
    // The sink captures a local variable by reference, so it has to be removed before this test
    // returns.
    TDDSet::setDiagnosticSink([&sunk](const QStringList &lines) { sunk = lines; });
    const QStringList lines = set.CheckForInvalidData();
    TDDSet::setDiagnosticSink({});
    // Index 2 is RATE, counting from zero. Its size is read from the set so that the test does not
    // depend on what the driver reports.
    const QString rateSize = QString::number(set.field(2).size);
    EXPECT_EQ(lines,
        (QStringList {u"çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin /*"_s,
            u"NAME (ftWideString) size(10) : on üç harfli! - 3 karakter fazla girilmiş"_s,
            u"RATE (ftFloat) size(%1) : "_s.arg(rateSize),
            u"çok adımlı işlem hatalar üretti. Her bir durum değerini denetleyin */"_s}));
    EXPECT_EQ(sunk, lines);
    set.cancel();
    // The fixture's table list does not include this table, so TearDown would not drop it.
    db.execute(u"DROP TABLE DDA_CHECK"_s);
}

TEST(FieldTypeNameTest, NamesTheCodesOfTheEnumeration)
{
    // 51 still has a name, while 52 and -1 lie outside the range and must give an empty string,
    // not read past the names.
    const struct
    {
        int code;
        const char *name;
    } cases[] = {{ftUnknown, "ftUnknown"}, {3, "ftInteger"}, {ftWideString, "ftWideString"},
        {35, "ftGuid"}, {51, "ftSingle"}, {52, ""}, {-1, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(FieldTypeName(c.code), QString::fromLatin1(c.name)) << c.code;
}

} // namespace
