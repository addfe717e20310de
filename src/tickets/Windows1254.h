#pragma once

#include <QByteArray>
#include <QString>

// Text in the Windows-1254 (Turkish) code page, the one a Turkish spreadsheet reads a CSV file
// in. Qt's own converters offer this code page only when built with ICU, so the table is ours:
// ASCII, the Latin-1 letters the page shares and the six Turkish letters that replace Latin-1's
// Icelandic ones; anything else becomes "?".
QByteArray toWindows1254(const QString &text);
