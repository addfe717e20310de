/*
 * Joins the four build numbers with dots; an empty tweak macro counts as 0.
 */
#include "app/AppVersion.h"

#include "BuildInfo.h"

QString AppVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(NESK_VERSION_MAJOR)
        .arg(NESK_VERSION_MINOR)
        .arg(NESK_VERSION_PATCH)
        .arg(NESK_VERSION_TWEAK + 0);
}
