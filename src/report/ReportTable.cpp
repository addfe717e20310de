/*
 * Keeps rows as passed in; value() pads short ones but needs an existing row.
 */
#include "report/ReportTable.h"

void ReportTable::appendRow(const QVariantList &values)
{
    m_rows.append(values);
}

QVariant ReportTable::value(int row, int field) const
{
    const QVariantList &values = m_rows.at(row);
    return field < values.size() ? values.at(field) : QVariant();
}
