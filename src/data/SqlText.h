#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Helpers that put values into SQL text. Outside input goes through these or through bound
// parameters, never raw.

// 'text' with every inner single quote doubled (standard SQL string literal).
QString QuotedStr(const QString &text);
// The date part as 'yyyy-mm-dd', quotes included.
QString SqlDateLiteral(const QDateTime &value);
QString SqlDateLiteral(const QDate &value);
// Shortest general form with a decimal point. Throws NeskError for infinities and NaN, which
// have no SQL literal.
QString SqlFloatLiteral(double value);
// Text in the workstation's short date format (dd.MM.yyyy on the park's machines) as a date.
// Throws NeskError naming the text when it is not a date.
QDate Tarih(const QString &text);
// Whether a statement is a query: "SELECT" at character position 1, 2 or 3 of the upper-cased,
// trimmed text.
bool IsSelectStatement(const QString &sql);
