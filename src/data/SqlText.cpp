/*
 * Writes values as SQL literals and reads typed text back as dates. The string and date builders
 * return text with its quotes already in place, so callers insert it into a statement as it is.
 */
#include "data/SqlText.h"

#include "data/NeskError.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

QString QuotedStr(const QString &text)
{
    // replace() works in place, hence the copy; O'Neil comes out as 'O''Neil'.
    return u'\'' + QString(text).replace(u"'"_s, u"''"_s) + u'\'';
}

QString SqlDateLiteral(const QDateTime &value)
{
    return SqlDateLiteral(value.date());
}

QString SqlDateLiteral(const QDate &value)
{
    return u'\'' + value.toString(u"yyyy-MM-dd"_s) + u'\'';
}

// Fifteen significant digits drop binary noise: 0.1 + 0.2 is written as 0.3.
QString SqlFloatLiteral(double value)
{
    if (!std::isfinite(value))
        throw NeskError(u"SQL metnine sayı olmayan bir değer yazılamaz: %1"_s.arg(value));
    // QString::number ignores the locale, so the decimal separator is always a point.
    return QString::number(value, 'g', 15);
}

QDate Tarih(const QString &text)
{
    const QLocale locale;
    const QString trimmed = text.trimmed();
    // The locale decides first; the two fixed patterns only catch what it could not read.
    QDate date = locale.toDate(trimmed, QLocale::ShortFormat);
    if (!date.isValid())
        date = QDate::fromString(trimmed, u"dd.MM.yyyy"_s);
    if (!date.isValid())
        date = QDate::fromString(trimmed, u"d.M.yyyy"_s);
    if (!date.isValid())
        throw NeskError(u"'%1' geçerli bir tarih değil"_s.arg(text));
    return date;
}

bool IsSelectStatement(const QString &sql)
{
    // Up to two characters may precede the word, so "(SELECT 1)" counts, while a query opening
    // with WITH does not.
    const qsizetype at = sql.trimmed().toUpper().indexOf(u"SELECT"_s);
    return at >= 0 && at <= 2;
}
