#pragma once

#include "data/RecordSet.h"

#include <QString>
#include <QVariant>

// A field's value as a grid shows it, in the workstation's locale. Number fields follow their
// display format ("#,##0.00": grouped thousands, two decimals; "#" digits are optional, "0"
// digits always written); date and time fields with a format use it as a Qt date pattern,
// without one the locale's short format. Null shows as empty text.
QString FieldDisplayText(const FieldDef &field, const QVariant &value);

// A number in a display format of the kind above.
QString FormatFloat(const QString &format, double value);
