#pragma once

#include "finder/FilterCriteria.h"

class SqlDialect;

// Turns a filter row's criteria into an SQL condition for a list's EFilterUser. Every value
// goes in through the literal helpers (SqlText), so what a person types can never change what
// the statement does. Throws NeskError with a message for the person when an item cannot be
// expressed (a value that is not of its column's kind, a missing value).
//
// The text keeps the park's form for plain lists — " (PNR  LIKE  'AB12%') AND  (TYPE  LIKE
// 'ADULT%')" — so that equality on text is a prefix match and "<>" compares exactly; sub-lists
// are bracketed and joined with their own list's operator.
QString GridFilterSql(const FilterList &criteria, const SqlDialect &dialect, const QDate &today);
