#pragma once

#include "data/SqlDialect.h"

#include <QString>

// The park's T-SQL texts read "GETDATE()" where the program writes the server's clock in the
// booth's zone; this puts the program's expression where the text has GETDATE().
inline QString withBoothClock(QString tsql)
{
    return tsql.replace(
        QStringLiteral("GETDATE()"), SqlDialect(SqlDialect::Kind::TSql).currentDateTime());
}
