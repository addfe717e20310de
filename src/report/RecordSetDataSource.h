#pragma once

#include "report/ReportDataSource.h"

class RecordSet;

// The rows of an open record set (static cursor), as the report's data-page queries and the
// program's own queries give them. The record set must outlive the data source.
class RecordSetDataSource : public ReportDataSource
{
public:
    explicit RecordSetDataSource(const RecordSet &set)
        : m_set(set)
    {
    }

    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;

private:
    const RecordSet &m_set;
};
