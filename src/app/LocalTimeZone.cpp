/*
 * Points TZ at /etc/localtime if that file exists; an empty TZ counts as set.
 */
#include "app/LocalTimeZone.h"

#include <QFileInfo>
#include <QtGlobal>

void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
}
