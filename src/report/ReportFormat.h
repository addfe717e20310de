#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// Display formats of the template format, written as the park's templates write them, applied
// in the workstation's locale (QLocale()):
// - numbers: Format style "%2.2f", "%2.2n", "%2.2m", "%d", "%g", "%e", or a FormatFloat mask
//   such as "#,##0.00" (first section only);
// - dates and times: FormatDateTime masks such as "dd.mm.yyyy hh:nn";
// - booleans: "No,Yes" (the texts for false and true).
class ReportFormat
{
public:
    enum class Kind { Text, Numeric, DateTime, Boolean };

    // "fkNumeric" and friends; nullopt for anything else.
    static std::optional<Kind> kindFromName(const QString &name);

    // A value shown without a display format.
    static QString toText(const QVariant &value);
    // A value shown with a display format. Values of another kind than the format's are shown
    // without it. A format that cannot be read throws std::invalid_argument with the cause;
    // the caller adds file and object.
    static QString format(const QVariant &value, Kind kind, const QString &formatString);

    static QString formatFloat(const QString &mask, double value);
    static QString formatDateTime(const QString &mask, const QDateTime &value);
    static QString formatNumber(const QString &format, const QVariant &value);

    // Checks a format string without a value; returns the cause of a fault or an empty text.
    static QString check(Kind kind, const QString &formatString);

    static bool isNumber(const QVariant &value);
    static bool isDateTime(const QVariant &value);
    static QDateTime toDateTime(const QVariant &value);
};
