/*
 * Checks how a record set is shown and edited through a Qt item model, and how numbers are
 * formatted for it. Each model test gets a small table in the park database, opened by the fixture
 * through a TDDSet, and wraps it in a read-only or an editable model. Edits go through the model
 * to the database, and errors come back through the scripted prompt.
 */
#include "data/ddset/RecordSetModel.h"
#include "data/Connection.h"
#include "data/ddset/FieldDisplayText.h"
#include "data/ddset/TDDSet.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The expected texts use a dot for thousands and a comma for decimals. Halves round away from
// zero: 0.125 becomes 0,13 and 1234.5 becomes 1.235. Places written as # vanish when they are not
// needed, together with the comma.
TEST(FormatFloat, WritesMoneyInTheWorkstationLocale)
{
    const struct
    {
        QString format;
        double value;
        QString text;
    } cases[] = {
        {u"#,##0.00"_s, 1234567.891, u"1.234.567,89"_s},
        {u"#,##0.00"_s, 0, u"0,00"_s},
        {u"#,##0.00"_s, -5.5, u"-5,50"_s},
        {u"#,##0.00"_s, 0.125, u"0,13"_s},
        {u"0.00"_s, 1234.5, u"1234,50"_s},
        {u"#,##0"_s, 1234.5, u"1.235"_s},
        {u"0.##"_s, 2.5, u"2,5"_s},
        {u"0.##"_s, 2, u"2"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), c.text)
            << c.format.toStdString() << " " << c.value;
}

class RecordSetModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.setConnectionString(TestDatabases::instance().parkConnectionString());
        // An ordinary table that outlives the connection, so it must be dropped after each test or
        // the next CREATE TABLE fails.
        db.execute(u"CREATE TABLE DDS_GRID (ID INTEGER PRIMARY KEY, NAME VARCHAR(30), "
                   "PRICE NUMERIC(12,2), SOLD DATE)"_s);
        // The second row has no price and no date, for the checks of null cells.
        db.execute(u"INSERT INTO DDS_GRID VALUES (1, 'Yetişkin', 1250.5, '2026-07-01'), "
                   "(2, 'Çocuk', NULL, NULL)"_s);
        set.setConnection(&db);
        set.eTableName = u"DDS_GRID"_s;
        set.eOrder = u"ID"_s;
        set.setDisplayFormat(u"PRICE"_s, u"#,##0.00"_s);
        set.open();
    }

    void TearDown() override
    {
        // Closed before its table is dropped, so the set does not stay open on a table that is
        // gone.
        set.close();
        db.execute(u"DROP TABLE DDS_GRID"_s);
    }

    // Declared before the set, which keeps a pointer to it; members are destroyed in reverse
    // order, so the prompt and the connection outlive the set.
    ScriptedPrompt prompt;
    Connection db {u"DB"_s};
    TDDSet set {&prompt};
};

TEST_F(RecordSetModelTest, ShowsFieldsInTheirDisplayFormats)
{
    RecordSetModel model(set, false);
    // Watches the model's signals and indexes during the whole test and aborts on a broken model
    // rule, so the reopening below is checked as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), u"PRICE"_s);
    EXPECT_EQ(model.index(0, 1).data().toString(), u"Yetişkin"_s);
    EXPECT_EQ(model.index(0, 2).data().toString(), u"1.250,50"_s);
    EXPECT_EQ(model.index(0, 3).data().toString(), u"1.07.2026"_s);
    // The edit role gives the plain number, not the formatted text.
    EXPECT_DOUBLE_EQ(model.index(0, 2).data(Qt::EditRole).toDouble(), 1250.5);
    EXPECT_EQ(model.index(1, 2).data().toString(), QString());
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), u"x"_s));

    // Reopened with another condition: the model follows.
    set.eFilter = u"ID = 2"_s;
    set.CloseOpen();
    EXPECT_EQ(model.rowCount(), 1);
    set.close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(RecordSetModelTest, EditableModelWritesCellsAndShowsErrors)
{
    RecordSetModel model(set, true, &prompt);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    // The text is read with a decimal comma, as a user types it, and the change is saved at once:
    // the query below finds 99.9 in the table.
    EXPECT_TRUE(model.setData(model.index(1, 2), u"99,9"_s));
    EXPECT_EQ(model.index(1, 2).data().toString(), u"99,90"_s);
    QSqlQuery row = db.execute(u"SELECT PRICE FROM DDS_GRID WHERE ID = 2"_s);
    ASSERT_TRUE(row.next());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 99.9);

    // The name has 37 characters and the column holds 30, so the database refuses it.
    EXPECT_FALSE(model.setData(model.index(1, 1), u"otuz karakterden çok daha uzun bir ad"_s));
    ASSERT_EQ(prompt.messages.size(), 1);
    EXPECT_TRUE(prompt.messages.first().contains(u"character varying(30)"_s))
        << prompt.messages.first().toStdString();
    // The rejected text is discarded: the cell shows the stored name again and the set is out of
    // edit mode, ready for the next change.
    EXPECT_EQ(model.index(1, 1).data().toString(), u"Çocuk"_s);
    EXPECT_EQ(set.state(), RecordSet::State::Browse);
}

} // namespace
