/*
 * Puts a table of field types through columnKindOf twice, once with the default choices and once
 * with both choices switched off, and compares the filter kinds that come back.
 */
#include "finder/ColumnKind.h"
#include "data/RecordSet.h"

#include <gtest/gtest.h>

namespace {

FieldDef field(QMetaType::Type type)
{
    FieldDef f;
    f.name = QStringLiteral("ALAN");
    f.type = QMetaType(type);
    return f;
}

} // namespace

// The finder filters booleans as yes/no and a time as a date and time; the administration's
// sales list filters both as their text.
TEST(ColumnKindTest, AFieldFiltersByItsTypeAndTheListsChoices)
{
    // The Bool and QTime rows rest on these defaults: a QTime gives DateTime here and Text for
    // salesList.
    const ColumnKindChoices finder {};
    const ColumnKindChoices salesList {.booleansAsYesNo = false, .timesAsDateTime = false};
    const struct
    {
        QMetaType::Type type;
        ColumnKind finder;
        ColumnKind salesList;
    } cases[] = {
        {QMetaType::QString, ColumnKind::Text, ColumnKind::Text},
        {QMetaType::Int, ColumnKind::Integer, ColumnKind::Integer},
        {QMetaType::LongLong, ColumnKind::Integer, ColumnKind::Integer},
        {QMetaType::Double, ColumnKind::Float, ColumnKind::Float},
        {QMetaType::Bool, ColumnKind::Boolean, ColumnKind::Text},
        {QMetaType::QDate, ColumnKind::Date, ColumnKind::Date},
        {QMetaType::QDateTime, ColumnKind::DateTime, ColumnKind::DateTime},
        {QMetaType::QTime, ColumnKind::DateTime, ColumnKind::Text},
    };
    for (const auto &c : cases) {
        const FieldDef f = field(c.type);
        // The type name is added to the message because a failing row would otherwise show just
        // two kinds.
        EXPECT_EQ(columnKindOf(&f, finder), c.finder) << QMetaType(c.type).name();
        EXPECT_EQ(columnKindOf(&f, salesList), c.salesList) << QMetaType(c.type).name();
    }
}

TEST(ColumnKindTest, AColumnTheRowsDoNotHaveFiltersAsText)
{
    // A null field stands for the absent column, so columnKindOf has to test the pointer before it
    // reads a type.
    EXPECT_EQ(columnKindOf(nullptr, {}), ColumnKind::Text);
}
