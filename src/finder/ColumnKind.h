#pragma once

struct FieldDef;

// How a column's values are written into SQL.
enum class ColumnKind { Text, Integer, Float, Boolean, Date, DateTime };

// Where lists differ in filtering a field's type.
struct ColumnKindChoices
{
    // A boolean field filters as yes/no; otherwise as its text.
    bool booleansAsYesNo = true;
    // A time of day filters as a date and time; otherwise as its text.
    bool timesAsDateTime = true;
};

// The kind of a column from its field; a column the result set does not have filters as text.
ColumnKind columnKindOf(const FieldDef *field, ColumnKindChoices choices);
