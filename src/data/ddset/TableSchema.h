#pragma once

#include "data/SqlDialect.h"
#include "data/ddset/FieldTypeName.h"

#include <QList>
#include <QString>

#include <optional>

// A field as a form designed it: what the table should hold, whatever the table holds today.
struct DesignedField
{
    // The tag that makes a field a computed column defined by its default expression.
    static constexpr int computedTag = 67;

    QString name;
    TFieldType type = ftUnknown;
    int size = 0;
    int tag = 0;
    QString defaultExpression;
};

// The statements that bring a table into line with a dataset's designed fields: a column for
// each field the table lacks, a wider column for each field the table holds too narrow. Each
// engine gets its own column types.
class TableSchema
{
public:
    explicit TableSchema(SqlDialect dialect)
        : m_dialect(dialect)
    {
    }

    // The column type of a field kind; none for a kind the table has no column for.
    std::optional<QString> columnType(const DesignedField &field) const;
    // "ALTER TABLE [T] ADD  [NAME] NVarChar (50)"; none for a kind without a column type.
    std::optional<QString> addColumn(const QString &table, const DesignedField &field) const;
    // "ALTER TABLE [T] ALTER COLUMN [NAME] nvarchar(100) " (with "NOT NULL" kept on T-SQL,
    // whose ALTER COLUMN would otherwise drop it). The data type is the catalogue's name of
    // the column's type.
    QString widenColumn(const QString &table, const QString &column, const QString &dataType,
        int size, bool notNull) const;
    // Type name and nullability of a column; table and column are bound.
    QString columnTypeQuery() const;

private:
    SqlDialect m_dialect;
};
