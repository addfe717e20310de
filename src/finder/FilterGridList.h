#pragma once

#include "finder/ColumnKind.h"

#include <QStringList>
#include <QVariantList>

class RecordSet;

// A list a grid with a filter row shows: its rows, how each column filters, the values a
// column's drop-down offers, and which columns show and how a row looks.
class FilterGridList
{
public:
    virtual ~FilterGridList() = default;

    virtual RecordSet &rows() = 0;
    virtual ColumnKind columnKind(const QString &field) const = 0;
    // The distinct values of a column, sorted, at most a drop-down's worth.
    virtual QVariantList farkliDegerler(const QString &field) const = 0;
    // The columns shown, in their order; empty for every column of the rows.
    virtual QStringList visibleColumns() const { return {}; }

    struct Gorunum
    {
        bool ustuCizili = false; // disabled
        bool kirmizi = false; // used ticket, blacklisted card holder
    };
    virtual Gorunum gorunum(int row) const { return {}; }

protected:
    FilterGridList() = default;
    FilterGridList(const FilterGridList &) = default;
    FilterGridList &operator=(const FilterGridList &) = default;
};
