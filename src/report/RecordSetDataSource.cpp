/*
 * Passes each call of the report data interface straight to the record set it refers to, copying
 * no rows itself.
 */
#include "report/RecordSetDataSource.h"

#include "data/RecordSet.h"

QStringList RecordSetDataSource::fieldNames() const
{
    QStringList names;
    for (const FieldDef &field : m_set.fields())
        names.append(field.name);
    return names;
}

int RecordSetDataSource::rowCount() const
{
    return m_set.recordCount();
}

QVariant RecordSetDataSource::value(int row, int field) const
{
    return m_set.valueAt(row, field);
}
