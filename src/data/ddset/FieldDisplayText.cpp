/*
 * Renders field values as text for display. FieldDisplayText chooses the form by the field's type
 * and hands numbers with a display format to FormatFloat, which takes from the format only whether
 * a comma asks for grouping and how many 0 and # stand after the point. Separators come from the
 * default locale.
 */
#include "data/ddset/FieldDisplayText.h"

#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

QString FormatFloat(const QString &format, double value)
{
    const qsizetype point = format.indexOf(u'.');
    const QString decimals = point < 0 ? QString() : format.mid(point + 1);
    const int fixed = int(decimals.count(u'0'));
    const int optional = int(decimals.count(u'#'));
    QLocale locale;
    // A comma anywhere left of the point turns grouping on; the group size comes from the locale,
    // not from the comma's place.
    if (!format.left(point < 0 ? format.size() : point).contains(u','))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Written with the most decimals allowed and then trimmed: under "0.0##", 2.5 starts with
    // three decimals, 2.500, and loses two zeros.
    QString text = locale.toString(value, 'f', fixed + optional);
    if (optional > 0) {
        const QString decimalPoint = locale.decimalPoint();
        int drop = 0;
        // The limit on drop protects the digits asked for with 0: under "0.0##", 2 ends as 2.0.
        while (drop < optional && text.endsWith(locale.zeroDigit())) {
            text.chop(1);
            ++drop;
        }
        // Under "#.##", 3 is trimmed from 3.00 to "3.", so the bare decimal point has to go as
        // well.
        if (fixed == 0 && text.endsWith(decimalPoint))
            text.chop(decimalPoint.size());
    }
    return text;
}

QString FieldDisplayText(const FieldDef &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QLocale locale;
    if (field.isFloat() || field.isInteger()) {
        if (!field.displayFormat.isEmpty())
            return FormatFloat(field.displayFormat, value.toDouble());
        return field.isInteger() ? locale.toString(value.toLongLong())
                                 : locale.toString(value.toDouble(), 'g', 15);
    }
    switch (field.type.id()) {
    case QMetaType::QDate:
        return field.displayFormat.isEmpty() ? locale.toString(value.toDate(), QLocale::ShortFormat)
                                             : locale.toString(value.toDate(), field.displayFormat);
    case QMetaType::QTime:
        return field.displayFormat.isEmpty() ? locale.toString(value.toTime(), QLocale::ShortFormat)
                                             : locale.toString(value.toTime(), field.displayFormat);
    case QMetaType::QDateTime:
        return field.displayFormat.isEmpty()
            ? locale.toString(value.toDateTime(), QLocale::ShortFormat)
            : locale.toString(value.toDateTime(), field.displayFormat);
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    default:
        return value.toString();
    }
}
