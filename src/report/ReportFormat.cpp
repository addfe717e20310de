/*
 * Turns a QVariant into display text. format() is the central entry: it drops null values, checks
 * that the value suits the kind, and hands it to formatNumber() for "%" strings, formatFloat() for
 * other numeric masks or formatDateTime() for dates. Whatever does not suit falls back to
 * toText(), so a mismatched value is still shown. Only formatNumber() rejects a format string, by
 * an exception that check() turns into a returned message. No state is kept between calls except a
 * compiled pattern; the default QLocale is read anew each time.
 */
#include "report/ReportFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Locale for output without thousands separators; the decimal separator is still the locale's, so
// 1234.5 becomes "1234,5" where a comma is used. The option is set on a local copy, which leaves
// grouping on for the "n" and "m" formats.
QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

[[noreturn]] void fail(const QString &cause)
{
    // toStdString() encodes as UTF-8 and check() decodes with fromStdString(), so non-ASCII
    // characters of a format survive the trip through what().
    throw std::invalid_argument(cause.toStdString());
}

} // namespace

// The comparison is exact and case-sensitive: "fknumeric" gives nullopt.
std::optional<ReportFormat::Kind> ReportFormat::kindFromName(const QString &name)
{
    if (name == u"fkText")
        return Kind::Text;
    if (name == u"fkNumeric")
        return Kind::Numeric;
    if (name == u"fkDateTime")
        return Kind::DateTime;
    if (name == u"fkBoolean")
        return Kind::Boolean;
    return std::nullopt;
}

// Looks at the stored type, not at the content: a bool and the text "12" are both not numbers
// here. format() makes its own exception for numeric text.
bool ReportFormat::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool ReportFormat::isDateTime(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QDate || type == QMetaType::QDateTime || type == QMetaType::QTime;
}

QDateTime ReportFormat::toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        // startOfDay() is the first valid moment of the day, which is midnight except where a
        // clock change skips it.
        return value.toDate().startOfDay();
    case QMetaType::QTime:
        // A bare time needs some day to become a QDateTime; this fixed one shows up if the mask
        // has day, month or year fields.
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    default:
        return value.toDateTime();
    }
}

QString ReportFormat::toText(const QVariant &value)
{
    // Null has to be caught before the conversions below, which would turn it into 0 or False.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return plainLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::QTime:
        return value.toTime().toString(u"HH:mm:ss"_s);
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Midnight counts as "no time given": 2024-03-07 00:00:00 shows as "07.03.2024", while one
        // second later shows as "07.03.2024 00:00:01".
        if (moment.time() == QTime(0, 0))
            return moment.date().toString(u"dd.MM.yyyy"_s);
        return moment.toString(u"dd.MM.yyyy HH:mm:ss"_s);
    }
    default:
        if (isNumber(value))
            return plainLocale().toString(value.toLongLong());
        return value.toString();
    }
}

QString ReportFormat::format(const QVariant &value, Kind kind, const QString &formatString)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case Kind::Text:
        return toText(value);
    case Kind::Numeric: {
        bool ok = isNumber(value);
        if (!ok && value.typeId() == QMetaType::QString) {
            // Text counts as a number if it reads as one in C notation, whatever the locale:
            // "12.5" is formatted, "12,5" is shown as it stands.
            value.toString().toDouble(&ok);
        }
        if (!ok)
            return toText(value);
        if (formatString.startsWith(u'%'))
            return formatNumber(formatString, value);
        return formatFloat(formatString, value.toDouble());
    }
    case Kind::DateTime:
        if (!isDateTime(value))
            return toText(value);
        return formatDateTime(formatString, toDateTime(value));
    case Kind::Boolean: {
        // The text for false comes first, so "No,Yes" gives "Yes" for true. An empty string splits
        // into one piece and ends in toText(), which gives "True" or "False".
        const QStringList texts = formatString.split(u',');
        if (value.typeId() != QMetaType::Bool || texts.size() != 2)
            return toText(value);
        return value.toBool() ? texts.at(1) : texts.at(0);
    }
    }
    return toText(value);
}

QString ReportFormat::formatNumber(const QString &format, const QVariant &value)
{
    // Groups: 1 the "-" for left alignment, 2 the width, 3 the precision, 4 the type letter. The
    // anchors demand that the specifier is the whole string, so "%d TL" is rejected.
    static const QRegularExpression pattern(
        u"^%(-)?(\\d*)(?:\\.(\\d+))?([dfnmeg])$"_s, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(format);
    if (!match.hasMatch())
        fail(u"unreadable number format \"%1\""_s.arg(format));
    const int width = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt();
    // Kept apart from the precision itself, because a missing one also reads as 0: "%.0f" means no
    // decimals, "%f" means the default of two.
    const bool hasPrecision = !match.captured(3).isEmpty();
    const int precision = match.captured(3).toInt();
    const QChar type = match.captured(4).at(0).toLower();
    const double number = value.toDouble();
    QString text;
    const QLocale locale;
    switch (type.unicode()) {
    case 'd': {
        // "d" accepts fractions too and rounds them to the nearest integer, so 2.6 prints as "3".
        text = plainLocale().toString(qRound64(number));
        if (hasPrecision && text.size() < precision)
            text = text.rightJustified(precision, u'0');
        break;
    }
    case 'f':
        text = plainLocale().toString(number, 'f', hasPrecision ? precision : 2);
        break;
    case 'n':
        // Unlike "f", this uses the locale with its grouping: with "%2.2n" 1234.5 becomes
        // "1.234,50" in a German locale, with "%2.2f" it becomes "1234,50".
        text = locale.toString(number, 'f', hasPrecision ? precision : 2);
        break;
    case 'm':
        text = locale.toCurrencyString(
            number, locale.currencySymbol(), hasPrecision ? precision : 2);
        break;
    case 'e':
        // The precision counts significant digits and one of them stands before the decimal
        // separator, hence the minus one: "%.3e" asks for two decimals. The default of 14 decimals
        // likewise gives 15 significant digits.
        text = plainLocale().toString(number, 'e', hasPrecision ? precision - 1 : 14);
        break;
    default:
        text = plainLocale().toString(number, 'g', hasPrecision ? precision : 15);
        break;
    }
    // The width is a minimum and never cuts: "%8.2f" puts four spaces before "3,50", and longer
    // text stays whole.
    if (text.size() < width)
        text = match.captured(1).isEmpty() ? text.rightJustified(width) : text.leftJustified(width);
    return text;
}

// Reads the mask into counts first, then builds the digits from them. With "#,##0.00" the counts
// are one required digit, two required decimals and grouping on, so 1234.5 goes through "1234.50"
// to "1.234,50" in a German locale.
QString ReportFormat::formatFloat(const QString &mask, double value)
{
    const QString section = mask.section(u';', 0, 0);
    if (section.isEmpty())
        return toText(value);
    const int point = section.indexOf(u'.');
    const QString integerPart = point < 0 ? section : section.left(point);
    const QString fractionPart = point < 0 ? QString() : section.mid(point + 1);
    const bool grouping = integerPart.contains(u',');
    int decimals = 0;
    int requiredDecimals = 0;
    for (QChar c : fractionPart) {
        if (c == u'0') {
            ++decimals;
            // A "0" also makes the "#" places before it required, since it takes over the count so
            // far: ".0#" has two decimals with one required, ".#0" has two required.
            requiredDecimals = decimals;
        } else if (c == u'#') {
            ++decimals;
        }
    }
    int requiredDigits = 0;
    for (QChar c : integerPart) {
        if (c == u'0')
            ++requiredDigits;
    }
    // Text around the digits ("0.00 TL", "'%' 0") is kept where it stands.
    auto literal = [](const QString &part) {
        QString text;
        bool quoted = false;
        QChar quote;
        for (QChar c : part) {
            if (quoted) {
                if (c == quote)
                    quoted = false;
                else
                    text += c;
            } else if (c == u'"' || c == u'\'') {
                quoted = true;
                quote = c;
            } else if (c != u'#' && c != u'0' && c != u',' && c != u'.') {
                text += c;
            }
        }
        return text;
    };
    int firstDigit = -1;
    int lastDigit = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (section.at(i) == u'0' || section.at(i) == u'#') {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
        }
    }
    // Without a placeholder there is nowhere to put the value, so just the mask's text is
    // returned.
    if (firstDigit < 0)
        return literal(section);
    const QString prefix = literal(section.left(firstDigit));
    const QString suffix = literal(section.mid(lastDigit + 1));

    const QLocale locale;
    // The absolute value is used because the sign is added at the end, after the prefix.
    // QString::number() always writes ".", so the split below works in every locale.
    QString digits = QString::number(std::abs(value), 'f', decimals);
    QString whole = digits.section(u'.', 0, 0);
    QString fraction = digits.section(u'.', 1, 1);
    // Rounding filled all decimal places; optional zeros now go. With "0.0#", 1.5 goes from "50"
    // to "5", while 2 keeps its one required zero.
    while (fraction.size() > requiredDecimals && fraction.endsWith(u'0'))
        fraction.chop(1);
    // With "#.00" the leading zero is optional, so 0.5 starts with the decimal separator.
    if (whole == u"0" && requiredDigits == 0)
        whole.clear();
    if (whole.size() < requiredDigits)
        whole = whole.rightJustified(requiredDigits, u'0');
    if (grouping) {
        // Going from right to left keeps the positions still to come valid after an insertion:
        // "1234567" gets separators at 4 and then at 1. Stopping above 0 avoids a leading
        // separator for "123".
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, locale.groupSeparator());
    }
    QString text = whole;
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    // A mask such as "#" leaves nothing of a zero; show one digit rather than a blank.
    if (text.isEmpty())
        text = u"0"_s;
    // The sign depends on the rounded digits, not just on the value: -0.004 with "0.00" prints
    // without a minus.
    const bool negative = value < 0 && text.contains(QRegularExpression(u"[1-9]"_s));
    return prefix + (negative ? u"-"_s : QString()) + text + suffix;
}

// Walks through the mask once, taking a run of equal letters as one field, in either case. For 7
// March 2024, 09:05, "dd.mm.yyyy hh:nn" gives "07.03.2024 09:05".
QString ReportFormat::formatDateTime(const QString &mask, const QDateTime &value)
{
    if (mask.isEmpty())
        return toText(value);
    const QLocale locale;
    QString text;
    // Decides whether "m" means minutes or month. Separators and quoted text leave it set, so the
    // "mm" in "hh:mm" is read as minutes, while the one in "dd.mm" is the month.
    bool lastWasHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < mask.size() && mask.at(i + n).toLower() == c)
            ++n;
        return n;
    };
    while (i < mask.size()) {
        const QChar c = mask.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const int end = mask.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the mask as text, and the loop then
            // ends.
            const int stop = end < 0 ? int(mask.size()) : end;
            text += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (lower == u'd') {
            const int n = run(u'd');
            if (n == 1)
                text += QString::number(value.date().day());
            else if (n == 2)
                text += QString::number(value.date().day()).rightJustified(2, u'0');
            else if (n == 3)
                text += locale.dayName(value.date().dayOfWeek(), QLocale::ShortFormat);
            else
                text += locale.dayName(value.date().dayOfWeek(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lower == u'm') {
            const int n = run(u'm');
            // Three or more letters remain a month name even right after the hour.
            if (lastWasHour && n <= 2) {
                const int minute = value.time().minute();
                text += n == 1 ? QString::number(minute)
                               : QString::number(minute).rightJustified(2, u'0');
            } else if (n == 1) {
                text += QString::number(value.date().month());
            } else if (n == 2) {
                text += QString::number(value.date().month()).rightJustified(2, u'0');
            } else if (n == 3) {
                text += locale.monthName(value.date().month(), QLocale::ShortFormat);
            } else {
                text += locale.monthName(value.date().month(), QLocale::LongFormat);
            }
            i += n;
            lastWasHour = false;
        } else if (lower == u'y') {
            const int n = run(u'y');
            // One or two letters give the year within the century, so 2005 becomes "05"; longer
            // runs give the full year.
            text += n <= 2 ? QString::number(value.date().year() % 100).rightJustified(2, u'0')
                           : QString::number(value.date().year());
            i += n;
            lastWasHour = false;
        } else if (lower == u'h') {
            const int n = run(u'h');
            const int hour = value.time().hour();
            text += n == 1 ? QString::number(hour) : QString::number(hour).rightJustified(2, u'0');
            i += n;
            lastWasHour = true;
        } else if (lower == u'n') {
            const int n = run(u'n');
            const int minute = value.time().minute();
            text += n == 1 ? QString::number(minute)
                           : QString::number(minute).rightJustified(2, u'0');
            i += n;
            lastWasHour = false;
        } else if (lower == u's') {
            const int n = run(u's');
            const int second = value.time().second();
            text += n == 1 ? QString::number(second)
                           : QString::number(second).rightJustified(2, u'0');
            i += n;
            lastWasHour = false;
        } else if (lower == u'z') {
            const int n = run(u'z');
            const int ms = value.time().msec();
            text += n == 1 ? QString::number(ms) : QString::number(ms).rightJustified(3, u'0');
            i += n;
        } else if (c == u'/') {
            // The slash is a placeholder for the locale's date separator: a dot if its short date
            // format contains one, otherwise a slash.
            text += locale.dateFormat(QLocale::ShortFormat).contains(u'.') ? u"."_s : u"/"_s;
            ++i;
        } else if (c == u':') {
            text += u':';
            ++i;
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

// Tries numeric strings on a sample number. Only strings starting with "%" can fail that trial;
// FormatFloat masks, date masks and text kinds come back without a message.
QString ReportFormat::check(Kind kind, const QString &formatString)
{
    try {
        if (kind == Kind::Numeric)
            format(1234.5, kind, formatString);
        // One comma is the same condition as the two pieces format() needs. An empty string passes
        // because format() then shows "True" or "False".
        if (kind == Kind::Boolean && !formatString.isEmpty() && formatString.count(u',') != 1)
            return u"a boolean format needs the two texts \"false,true\""_s;
    } catch (const std::invalid_argument &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}
