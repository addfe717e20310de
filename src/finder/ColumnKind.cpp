#include "finder/ColumnKind.h"

#include "data/RecordSet.h"

ColumnKind columnKindOf(const FieldDef *field, ColumnKindChoices choices)
{
    if (!field)
        return ColumnKind::Text;
    const int type = field->type.id();
    if (type == QMetaType::Bool && choices.booleansAsYesNo)
        return ColumnKind::Boolean;
    if (type == QMetaType::QDate)
        return ColumnKind::Date;
    if (type == QMetaType::QDateTime || (type == QMetaType::QTime && choices.timesAsDateTime))
        return ColumnKind::DateTime;
    if (field->isFloat())
        return ColumnKind::Float;
    if (field->isInteger())
        return ColumnKind::Integer;
    return ColumnKind::Text;
}
