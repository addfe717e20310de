#pragma once

#include "finder/FilterCriteria.h"

#include <initializer_list>

// Filter rows written out in a test: one item, and items joined by AND.
inline FilterCondition item(
    const QString &field, ColumnKind kind, FilterOperator op, QVariantList values = {})
{
    return FilterCondition {field, kind, op, values, {}};
}

inline FilterList andOf(std::initializer_list<FilterCondition> items)
{
    FilterList l;
    for (const FilterCondition &c : items)
        l.add(c);
    return l;
}
