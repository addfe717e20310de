#pragma once

#include "report/ReportDataSource.h"

#include <QList>
#include <QVariantList>

// Rows held by the program itself, for example the ticket and card records of the current
// sale turned into field names and values.
class ReportTable : public ReportDataSource
{
public:
    ReportTable() = default;
    explicit ReportTable(const QStringList &fieldNames)
        : m_fieldNames(fieldNames)
    {
    }

    // Values in the order of the field names; missing values are null.
    void appendRow(const QVariantList &values);
    void clear() { m_rows.clear(); }

    QStringList fieldNames() const override { return m_fieldNames; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override;

private:
    QStringList m_fieldNames;
    QList<QVariantList> m_rows;
};
