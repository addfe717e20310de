/*
 * Checks how designed fields are turned into column statements and how a table is brought into
 * line with them. The SQL Server statements are compared as text, without a server; the PostgreSQL
 * ones run against a real table, whose columns are then read back from the catalogue. In the
 * second part the fixture designs fields that differ from the table, and a test calls OpenFix,
 * ModifyTable or AlterTable and compares the column list before and after. A failed change must
 * leave that list as it was.
 */
#include "data/ddset/TableSchema.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/ddset/TDDSet.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The statements the park's SQL Server receives, character for character.
TEST(TableSchemaTest, SqlServerStatements)
{
    // The dialect alone decides the wording, so no connection is needed here.
    const TableSchema schema {SqlDialect(SqlDialect::Kind::TSql)};
    const struct
    {
        // Name, type and size, then for a computed column a tag and its expression. The size shows
        // up in the statement for the two string types; a computed column gets AS and the
        // expression in place of a type.
        DesignedField field;
        const char *expected; // nullptr: the kind has no column type
    } cases[] = {
        {{u"NAME"_s, ftWideString, 50}, "ALTER TABLE [T] ADD  [NAME] NVarChar (50)"},
        {{u"NAME"_s, ftString, 20}, "ALTER TABLE [T] ADD  [NAME] NVarChar (20)"},
        {{u"NOTE"_s, ftWideMemo}, "ALTER TABLE [T] ADD  [NOTE] NText"},
        {{u"FOTO"_s, ftGraphic}, "ALTER TABLE [T] ADD  [FOTO] IMAGE"},
        {{u"UID"_s, ftGuid}, "ALTER TABLE [T] ADD  [UID] uniqueidentifier"},
        {{u"ID"_s, ftAutoInc}, "ALTER TABLE [T] ADD  [ID]  INT IDENTITY(1,1) NOT NULL "},
        {{u"N"_s, ftSmallint}, "ALTER TABLE [T] ADD  [N] SMALLINT"},
        {{u"N"_s, ftWord}, "ALTER TABLE [T] ADD  [N] INTEGER"},
        {{u"N"_s, ftLargeint}, "ALTER TABLE [T] ADD  [N] BIGINT"},
        {{u"N"_s, ftCurrency}, "ALTER TABLE [T] ADD  [N] FLOAT"},
        {{u"D"_s, ftDate}, "ALTER TABLE [T] ADD  [D] DATETIME"},
        {{u"B"_s, ftBoolean}, "ALTER TABLE [T] ADD  [B] BIT"},
        {{u"M"_s, ftFMTBcd}, "ALTER TABLE [T] ADD  [M] DECIMAL(18,2)"},
        {{u"TOTAL"_s, ftFloat, 0, DesignedField::computedTag, u"QTY*PRICE"_s},
            "ALTER TABLE [T] ADD  [TOTAL] AS QTY*PRICE"},
        {{u"N"_s, ftLongWord}, nullptr},
        {{u"N"_s, ftSingle}, nullptr},
        {{u"N"_s, ftExtended}, nullptr},
        {{u"N"_s, ftTimeStamp}, nullptr},
    };
    // The trace joins field name and type because several cases share the name N.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field.name.toStdString() + " " + FieldTypeName(c.field.type).toStdString());
        const std::optional<QString> statement = schema.addColumn(u"T"_s, c.field);
        if (c.expected)
            EXPECT_EQ(statement, QString::fromUtf8(c.expected));
        else
            EXPECT_FALSE(statement.has_value());
    }
    // The last argument says whether the column is NOT NULL. SQL Server makes a column nullable if
    // ALTER COLUMN leaves this out, so it has to be repeated. For a nullable column the statement
    // ends in a blank, which the comparison includes.
    EXPECT_EQ(schema.widenColumn(u"T"_s, u"NAME"_s, u"nvarchar"_s, 100, false),
        u"ALTER TABLE [T] ALTER COLUMN [NAME] nvarchar(100) "_s);
    EXPECT_EQ(schema.widenColumn(u"T"_s, u"NAME"_s, u"nvarchar"_s, 100, true),
        u"ALTER TABLE [T] ALTER COLUMN [NAME] nvarchar(100) NOT NULL"_s);
    // A closing bracket inside a name is doubled, so A]B becomes [A]]B] and the name does not end
    // early.
    EXPECT_EQ(schema.widenColumn(u"A]B"_s, u"NAME"_s, u"varchar"_s, 9, false),
        u"ALTER TABLE [A]]B] ALTER COLUMN [NAME] varchar(9) "_s);
    // The type name goes into the statement without brackets, so text that is not a plain type
    // name is refused with an exception.
    EXPECT_THROW(
        schema.widenColumn(u"T"_s, u"NAME"_s, u"int; DROP TABLE T"_s, 9, false), NeskError);
    EXPECT_EQ(
        SqlDialect(SqlDialect::Kind::TSql).firstRowQuery(u"T"_s), u"SELECT TOP 1 * FROM [T]"_s);
}

// Against PostgreSQL the statements run: a table of designed fields is brought into line.
class TableSchemaAdjustTest : public ::testing::Test
{
protected:
    // The designed sizes cover both directions: NAME 50 to 100 and CODE 10 to 20 must grow, while
    // WIDE has 80 against a designed 40 and NOTE has no limit against a designed 30.
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        db.execute(u"SET client_min_messages = warning"_s);
        db.execute(u"CREATE TABLE DDS_SCHEMA (ID INTEGER PRIMARY KEY, NAME VARCHAR(50) NOT NULL, "
                   "CODE VARCHAR(10), NOTE TEXT, WIDE VARCHAR(80)); "
                   "INSERT INTO DDS_SCHEMA VALUES (1, 'Bir', 'B1', 'uzun', 'geniş')"_s);
        set.setConnection(&db);
        set.setName(u"tSchema"_s);
        set.eTableName = u"DDS_SCHEMA"_s;
        set.designedFields
            = {{u"ID"_s, ftInteger}, {u"NAME"_s, ftWideString, 100}, {u"CODE"_s, ftWideString, 20},
                {u"NOTE"_s, ftWideString, 30}, {u"WIDE"_s, ftWideString, 40}};
    }

    void TearDown() override
    {
        // The view goes first, since PostgreSQL refuses to drop a table that a view depends on.
        db.execute(u"DROP VIEW IF EXISTS VW_DDS_SCHEMA"_s);
        db.execute(u"DROP TABLE IF EXISTS DDS_SCHEMA"_s);
    }

    // name:type(length):nullable of every column, in order.
    QString columns()
    {
        // PostgreSQL folds unquoted names to lower case, hence 'dds_schema'. A type without a
        // length gives empty brackets, as in "note:text():YES". The schema condition leaves out
        // tables of the same name that are not on the search path.
        QSqlQuery query = db.execute(
            u"SELECT column_name, data_type, COALESCE(character_maximum_length::text, ''), is_nullable "
            "FROM information_schema.columns WHERE table_name = 'dds_schema' "
            "AND table_schema = ANY (current_schemas(true)) ORDER BY ordinal_position"_s);
        QStringList result;
        while (query.next())
            result << u"%1:%2(%3):%4"_s.arg(query.value(0).toString(), query.value(1).toString(),
                query.value(2).toString(), query.value(3).toString());
        return result.join(u' ');
    }

    ScriptedPrompt prompt;
    Connection db {u"DB"_s};
    // Declared last, so it is destroyed before the prompt and the connection it points to.
    TDDSet set {&prompt};
};

TEST_F(TableSchemaAdjustTest, WideningGrowsNarrowColumnsOnlyAndKeepsNotNull)
{
    // True means that the set opened at the first attempt; the widening of the columns goes along
    // with it.
    EXPECT_TRUE(set.OpenFix());
    EXPECT_TRUE(set.isActive());
    // NAME and CODE grow; the unbounded NOTE and the wider WIDE are not shrunk.
    EXPECT_EQ(columns(),
        u"id:integer():NO name:character varying(100):NO code:character varying(20):YES "
        "note:text():YES wide:character varying(80):YES"_s);
    EXPECT_EQ(set.value(u"NAME"_s).toString(), u"Bir"_s);

    // Open already: nothing happens.
    set.designedFields[2].size = 60;
    // CODE was just designed at 60, so its column would have grown if an open set were adjusted;
    // it stays at 20.
    EXPECT_FALSE(set.OpenFix());
    EXPECT_TRUE(columns().contains(u"code:character varying(20)"_s));
}

TEST_F(TableSchemaAdjustTest, AFailingAlterLeavesTheTableAsItWas)
{
    // The view holds CODE: its widening fails, and NAME's, already run, is undone with it.
    db.execute(u"CREATE VIEW VW_DDS_SCHEMA AS SELECT CODE FROM DDS_SCHEMA"_s);
    const QString before = columns();
    // PostgreSQL does not change the type of a column that a view uses. NAME stands before CODE in
    // the designed fields, so one widening has succeeded by then and the comparison below proves
    // that it was rolled back.
    EXPECT_THROW(set.ModifyTable(), DbError);
    EXPECT_EQ(columns(), before);

    set.close();
    set.designedFields = {{u"EXTRA"_s, ftInteger},
        {u"BAD"_s, ftFloat, 0, DesignedField::computedTag, u"NO_SUCH_COLUMN * 2"_s}};
    // EXTRA can be added but BAD refers to a column that does not exist. The unchanged list shows
    // that EXTRA did not stay behind.
    EXPECT_THROW(set.AlterTable(), DbError);
    EXPECT_EQ(columns(), before);
}

TEST_F(TableSchemaAdjustTest, AddingCreatesAColumnForEveryMissingField)
{
    // ID exists already and must not be added twice. TOTAL stands after QTY and PRICE, the columns
    // its expression reads.
    set.designedFields = {{u"ID"_s, ftInteger}, {u"TITLE"_s, ftWideString, 40},
        {u"QTY"_s, ftSmallint}, {u"PRICE"_s, ftBCD}, {u"UID"_s, ftGuid}, {u"ACTIVE"_s, ftBoolean},
        {u"SEEN"_s, ftDateTime}, {u"COUNTER"_s, ftLongWord},
        {u"TOTAL"_s, ftFloat, 0, DesignedField::computedTag, u"QTY * PRICE"_s}};
    // The first open fails (the statement names a column the table lacks), so the columns
    // are added and the set opens again.
    set.eColumns = u"ID, TITLE"_s;
    // False although the set ends up open: the result tells that the first attempt failed, so
    // isActive() has to be asked for the final state.
    EXPECT_FALSE(set.OpenFix());
    EXPECT_TRUE(set.isActive());
    // The new columns follow the old ones in designed order. NAME and CODE are not among the
    // designed fields here and keep their lengths of 50 and 10.
    EXPECT_EQ(columns(),
        u"id:integer():NO name:character varying(50):NO code:character varying(10):YES "
        "note:text():YES wide:character varying(80):YES title:character varying(40):YES "
        "qty:smallint():YES price:numeric():YES uid:uuid():YES active:boolean():YES "
        "seen:timestamp without time zone():YES total:double precision():YES"_s);
    // COUNTER has a type with no column type. It is reported by name and skipped, and the fields
    // after it are still added.
    EXPECT_EQ(prompt.messages, QStringList {u"Bu Alan Tipi Bulunamadı; Field Name :COUNTER"_s});
}

} // namespace
