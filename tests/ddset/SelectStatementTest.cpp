/*
 * Checks the SQL text that a TDDSet builds from its properties, along with two small helpers of
 * that class. Each table entry sets properties on a fresh set and gives the expected statement for
 * SQL Server and for PostgreSQL, so both dialects are compared from the same input. No connection
 * is opened, as the work is purely on strings. The other tests cover refused row limits, finding
 * the table name and turning a bookmark into a number.
 */
#include "data/NeskError.h"
#include "data/SqlDialect.h"
#include "data/ddset/TDDSet.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

struct StatementCase
{
    const char *name;
    // Fills in the properties on a new set, so nothing carries over from one case to the next.
    std::function<void(TDDSet &)> setUp;
    const char16_t *tsql;
    const char16_t *postgres;
};

class SelectStatement : public ::testing::TestWithParam<StatementCase>
{
};

TEST_P(SelectStatement, IsWrittenFromTheProperties)
{
    const StatementCase &c = GetParam();
    TDDSet set;
    c.setUp(set);
    EXPECT_EQ(set.SelectStatement(SqlDialect(SqlDialect::Kind::TSql)), QString::fromUtf16(c.tsql));
    EXPECT_EQ(set.SelectStatement(SqlDialect(SqlDialect::Kind::PostgreSql)),
        QString::fromUtf16(c.postgres));
}

// The comparison is exact, including doubled and trailing blanks, so a change in spacing alone
// fails a case.
const StatementCase statementCases[] = {
    {"top and order",
        [](TDDSet &s) {
            // The table name is lowercased for PostgreSQL because it is quoted there, and a quoted
            // name is not folded to lower case by the server.
            s.eTableName = u"VW_TOURTICKETLIST"_s;
            // The limit moves with the dialect: TOP follows SELECT, while LIMIT comes last, after
            // ORDER BY.
            s.eTop = u"100"_s;
            s.eOrder = u"RESID DESC, SERINO"_s;
        },
        u"SELECT TOP 100  * FROM [VW_TOURTICKETLIST] WITH(NOLOCK )  ORDER BY RESID DESC, SERINO ",
        u"SELECT  * FROM \"vw_tourticketlist\" ORDER BY RESID DESC, SERINO  LIMIT 100"},
    {"filter",
        [](TDDSet &s) {
            s.eTableName = u"PACKAGETOUR"_s;
            // Each condition gets its own parentheses inside an outer pair, so an OR within one
            // condition cannot change the meaning of the others.
            s.eFilter = u"PORTALID = 282 AND ISDELETED=0"_s;
        },
        u"SELECT  * FROM [PACKAGETOUR] WITH(NOLOCK )  WHERE ( (PORTALID = 282 AND ISDELETED=0) )",
        u"SELECT  * FROM \"packagetour\" WHERE ( (PORTALID = 282 AND ISDELETED=0) )"},
    {"thirty characters are bracketed",
        [](TDDSet &s) { s.eTableName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"_s; },
        u"SELECT  * FROM [ABCDEFGHIJKLMNOPQRSTUVWXYZ1234] WITH(NOLOCK ) ",
        u"SELECT  * FROM \"abcdefghijklmnopqrstuvwxyz1234\""},
    {"thirty one characters are not",
        [](TDDSet &s) { s.eTableName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"_s; },
        u"SELECT  * FROM ABCDEFGHIJKLMNOPQRSTUVWXYZ12345 WITH(NOLOCK ) ",
        u"SELECT  * FROM ABCDEFGHIJKLMNOPQRSTUVWXYZ12345"},
    {"no hint",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            s.eNotUseWithNoLock = true;
        },
        u"SELECT  * FROM [T]", u"SELECT  * FROM \"t\""},
    {"index without nolock",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            s.eNotUseWithNoLock = true;
            // Blanks around the index name are trimmed. PostgreSQL has no such hint, so its
            // statement leaves the index out.
            s.eForceIndexName = u" IX_PNR "_s;
        },
        u"SELECT  * FROM [T] WITH(INDEX=IX_PNR) ", u"SELECT  * FROM \"t\""},
    {"index with nolock",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            s.eForceIndexName = u"IX_PNR"_s;
        },
        u"SELECT  * FROM [T] WITH(NOLOCK , INDEX=IX_PNR) ", u"SELECT  * FROM \"t\""},
    {"master detail condition and filter",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            // The master condition comes before the filter, and :ID stays in the text as a
            // parameter rather than being replaced by a value.
            s.eMasterDetayFilter = u"MASTERID = :ID"_s;
            s.eFilter = u"A=1"_s;
        },
        u"SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (MASTERID = :ID)  AND  (A=1) )",
        u"SELECT  * FROM \"t\" WHERE ( (MASTERID = :ID)  AND  (A=1) )"},
    {"every condition, blank ones left out",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            s.eFilter = u"A=1"_s;
            // Blanks alone count as no condition; otherwise an empty pair of parentheses would
            // break the statement.
            s.eFilterUser = u"   "_s;
            s.eFilterSube = u"SUBEID=3"_s;
        },
        u"SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (A=1)  AND  (SUBEID=3) )",
        u"SELECT  * FROM \"t\" WHERE ( (A=1)  AND  (SUBEID=3) )"},
    {"filter options switch conditions off",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            s.eFilter = u"A=1"_s;
            s.eFilterUser = u"USERID=7"_s;
            s.eFilterSube = u"SUBEID=3"_s;
            // Options combine as flags. Two of the three conditions are switched off although
            // their texts are set, leaving USERID=7.
            s.eFilterOptions = TDDSet::foNotUseFilter | TDDSet::foNotUseSubeFilter;
        },
        u"SELECT  * FROM [T] WITH(NOLOCK )  WHERE ( (USERID=7) )",
        u"SELECT  * FROM \"t\" WHERE ( (USERID=7) )"},
    {"distinct columns",
        [](TDDSet &s) {
            s.eTableName = u"T"_s;
            s.eDistinct = true;
            s.eColumns = u"A, B"_s;
            // DISTINCT has to stand before TOP in SQL Server.
            s.eTop = u"5"_s;
        },
        u"SELECT DISTINCT TOP 5 A, B FROM [T] WITH(NOLOCK ) ",
        u"SELECT DISTINCT A, B FROM \"t\" LIMIT 5"},
};

INSTANTIATE_TEST_SUITE_P(
    TDDSet, SelectStatement, ::testing::ValuesIn(statementCases), [](const auto &info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, so "top and order" becomes
        // top_and_order. The cast is needed because isalnum is undefined for negative char values.
        for (char &ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// The limit is text that goes straight into the statement, so anything but plain digits raises an
// error in both dialects. Even 1e3 is refused, although it reads as a number.
TEST(SelectStatement, RefusesARowLimitThatIsNotANumber)
{
    TDDSet set;
    set.eTableName = u"T"_s;
    for (const QString &top : {u"10; DROP TABLE T"_s, u"-1"_s, u"1e3"_s}) {
        set.eTop = top;
        EXPECT_THROW(set.SelectStatement(SqlDialect(SqlDialect::Kind::TSql)), NeskError);
        EXPECT_THROW(set.SelectStatement(SqlDialect(SqlDialect::Kind::PostgreSql)), NeskError);
    }
}

// A set table name wins over the command text. Otherwise the word after FROM is taken in any
// letter case, with its brackets kept, and it may end the text. Without a FROM the result is
// empty.
TEST(TableNameFind, TakesTheTableNameOrTheWordAfterFrom)
{
    const struct
    {
        QString tableName;
        QString commandText;
        QString found;
    } cases[] = {
        {u"PACKAGETOUR"_s, u"SELECT * FROM OTHER"_s, u"PACKAGETOUR"_s},
        {{}, u"select * from Kasa_Tanim where ID=1"_s, u"Kasa_Tanim"_s},
        {{}, u"SELECT  * FROM [PACKAGETOUR] WITH(NOLOCK ) "_s, u"[PACKAGETOUR]"_s},
        {{}, u"SELECT * FROM CURRENCY"_s, u"CURRENCY"_s},
        {{}, u"SELECT 1"_s, QString()},
    };
    for (const auto &c : cases) {
        TDDSet set;
        set.eTableName = c.tableName;
        set.setCommandText(c.commandText);
        EXPECT_EQ(set.TableNameFind(), c.found) << c.commandText.toStdString();
    }
}

// The digits start with 1 and each byte is appended in decimal without padding: 05 00 00 00 gives
// 1, 5, 0, 0, 0, so 15000, and no bytes give 1. The last case yields 12552552557, whose low 32
// bits read as a signed number are -332349331.
TEST(BookmarkValue, FoldsTheBytesAsDecimalText)
{
    const struct
    {
        QByteArray bytes;
        qint64 value;
    } cases[] = {
        {QByteArray::fromHex("05000000"), 15000},
        {QByteArray(), 1},
        {QByteArray::fromHex("ff"), 1255},
        // 1255255255 is still a 32-bit number; one byte more wraps through the low 32 bits.
        {QByteArray::fromHex("ffffff"), 1255255255},
        {QByteArray::fromHex("ffffff07"), qint32(quint32(12552552557LL & 0xffffffffLL))},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TDDSet::BookmarkValue(c.bytes), c.value) << c.bytes.toHex().toStdString();
}

} // namespace
