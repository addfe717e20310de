#pragma once

#include <QString>

// The computer name of this workstation: on Windows its NetBIOS name (GetComputerName),
// elsewhere the host name.
QString GetWorkstationName();
// The MAC address of the workstation's TCP/IP adapter as "00-00-00-00-00-00" (upper-case hex);
// the template itself when no adapter qualifies. The server name is kept for the callers'
// sake and is always the local machine.
QString GetMacAddress(const QString &serverName = QStringLiteral("\\\\localhost"));
// The address written into the template: the first 12 hex digits of `hardwareAddress`
// (any separators ignored) in pairs.
QString FormatMacAddress(const QString &hardwareAddress);
