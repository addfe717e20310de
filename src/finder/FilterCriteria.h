#pragma once

#include "finder/ColumnKind.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

// The criteria a grid's filter row holds: a tree of lists joined by AND or OR, whose leaves
// compare one column with typed or picked values. GridFilterSql turns it into SQL text.


enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    InList,
    NotInList,
    Blank,
    NonBlank,
    // Relative dates, counted from the day the filter is applied.
    Today,
    Yesterday,
    Tomorrow,
    ThisWeek,
    LastWeek,
    NextWeek,
    ThisMonth,
    LastMonth,
    NextMonth,
    ThisYear,
    LastYear,
    NextYear,
};

struct FilterCondition
{
    QString field;
    ColumnKind kind = ColumnKind::Text;
    FilterOperator op = FilterOperator::Equal;
    // One value; two for (not) between; any number for (not) in list; none for blank,
    // non-blank and the relative dates.
    QVariantList values;
    // What the filter row shows for the item ("PNR = AB12").
    QString displayText;
};

struct FilterList;

struct FilterNode
{
    // A leaf when `list` is empty.
    FilterCondition condition;
    std::vector<FilterList> list;

    bool isList() const { return !list.empty(); }
};

struct FilterList
{
    enum class Join { And, Or, NotAnd, NotOr };

    Join join = Join::And;
    std::vector<FilterNode> items;

    bool isEmpty() const { return items.empty(); }
    void add(const FilterCondition &condition) { items.push_back(FilterNode {condition, {}}); }
    void add(const FilterList &subList) { items.push_back(FilterNode {{}, {subList}}); }
};
