#pragma once

#include "finder/FilterCriteria.h"

#include <QList>
#include <QPair>
#include <optional>

// What a person writes in a cell of a grid's filter row, as a criterion: an optional leading
// operator ("<>", "<=", ">=", "<", ">", "=") and the value; "a..b" is a range. Nothing
// written is no criterion. The value is checked later, when the criteria become SQL.
std::optional<FilterCondition> FilterRowText(
    const QString &field, ColumnKind kind, const QString &text);

// The ready-made choices of a column's drop-down besides its values: blank, non-blank and, on
// date columns, the relative dates, each with its caption.
QList<QPair<FilterOperator, QString>> FilterRowChoices(ColumnKind kind);

// The display text of an item picked from the values of a column's drop-down.
FilterCondition FilterRowValues(
    const QString &field, ColumnKind kind, const QVariantList &values, const QStringList &shown);
