#pragma once

#include "data/ddset/TDDSet.h"
#include "finder/FilterCriteria.h"
#include "finder/FilterGridList.h"

#include <QStringList>
#include <functional>

class Connection;
class ReadConnection;

// One list of the card and ticket finder: a read-only table dataset over a view, newest rows
// first, with the columns the grid shows, the search condition and the grid filter. Without
// a grid filter it reads the newest 100 rows; a grid filter lifts the limit, so that the
// database evaluates it over every row.
class FinderList : public FilterGridList
{
public:
    struct Definition
    {
        QString name;
        QString view;
        QString order;
        QStringList visibleColumns;
        // Flags the view delivers as numbers (NULL or 0 = off) that the grid filters as yes/no.
        QStringList flagColumns;
    };

    static constexpr int DefaultRowLimit = 100;
    static constexpr int MaxDistinctValues = 100;

    explicit FinderList(const Definition &definition);

    TDDSet set;
    const Definition &definition() const { return m_definition; }

    // The primary, and the read connection the searches and filters read through (none: the
    // primary); a standby lost during a read hands it to the primary.
    void setConnections(Connection &primary, ReadConnection *read);
    // The set on the primary again, for those who open it themselves to act on its rows.
    void usePrimary();
    // Reopens on the primary: after a change, so that the person sees it at once.
    void reopenOnPrimary();

    // Called before every open: the condition that keeps a workstation to its own user's
    // sales, or empty.
    std::function<QString()> subeKosulu;

    RecordSet &rows() override { return set; }
    ColumnKind columnKind(const QString &field) const override;
    QStringList visibleColumns() const override { return m_definition.visibleColumns; }
    // The search condition (eFilter); the list reopens.
    void ara(const QString &condition);
    // The same on the primary, for a search whose rows decide a write.
    void araAnaSunucuda(const QString &condition);
    // The grid filter (EFilterUser): reopens only when the text changed. Errors while opening
    // propagate; the list keeps its old rows or stays closed.
    void filitrele(const QString &gridFilter);
    // The distinct values of a column in the database, sorted, at most 100, under the list's
    // search and branch conditions and the given grid filter (by default the list's own), not
    // only among the rows loaded. Empty for a column the list does not have.
    QVariantList farkliDegerler(const QString &field) const override;
    QVariantList farkliDegerler(const QString &field, const QString &gridFilter) const;
    Gorunum gorunum(int row) const override;

    // The focused row (the set's current record) and one of its values.
    bool odakVar() const { return set.isActive() && !set.isEmpty() && set.recNo() >= 0; }
    QVariant odakDegeri(const QString &field) const;

    // Reopens through the read connection.
    void reopen();

private:
    Definition m_definition;
    Connection *m_primary = nullptr;
    ReadConnection *m_read = nullptr;
};
