/*
 * Turns a record's old and new field values into readable audit rows and inserts them into the log
 * table. editRow first decides whether anything changed, then builds a short summary and a full
 * listing in one pass; deleteRow lists the current values only. Both take date, time and user from
 * stamped, which reads one replaceable clock shared by the whole program. write is separate, so a
 * row can be built while the old values exist and stored later, and its failure is reported rather
 * than thrown.
 */
#include "data/ddset/TableAuditLog.h"

#include "data/Connection.h"
#include "data/NeskError.h"
#include "data/Prompt.h"
#include "data/RecordSet.h"

#include <QLocale>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace {

// Returns a reference, so setClock replaces the function that stamped calls. Being a local static,
// it is ready at first use whatever the order of initialisation.
std::function<QDateTime()> &auditClock()
{
    static std::function<QDateTime()> current = [] { return QDateTime::currentDateTime(); };
    return current;
}

// Card numbers and passwords never reach the log.
constexpr auto hiddenTable = u"QFO4_REZKREDIKARTI";
constexpr auto hiddenField = u"SIFRESI";
constexpr int nameWidth = 12;
// A longer line is left out of the listing whole, not cut.
constexpr int longestEditLine = 1000;
// Counts the five characters of "BP : " too, which leaves 95 for the changes themselves.
constexpr int changesLength = 100;

bool isBlob(const FieldDef &field)
{
    return field.type.id() == QMetaType::QByteArray;
}

// Blobs, memos (text without a length) and secrets stay out of the listing.
bool isListed(const FieldDef &field, const QString &table)
{
    // For the hidden table this refuses each field, so its rows carry a key and an action but no
    // values.
    if (table == hiddenTable || field.has(FieldDef::Calculated) || field.name == hiddenField)
        return false;
    return !isBlob(field) && !(field.isString() && field.size <= 0);
}

bool isNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool differs(const QVariant &before, const QVariant &now)
{
    // Null against empty text counts as a change here, although valueText renders both as empty: a
    // field AD then reads "AD:-> / " in the summary.
    if (isNull(before) || isNull(now))
        return isNull(before) != isNull(now);
    return TableAuditLog::valueText(before) != TableAuditLog::valueText(now);
}

AuditRow stamped(const QString &user, const QString &action)
{
    // One reading serves both date and time, so a row made at midnight cannot pair the old day
    // with the new time.
    const QDateTime now = auditClock()();
    AuditRow row;
    row.date = now.date();
    row.time = now.time().toString(u"HH:mm:ss"_s);
    row.user = user.left(30);
    row.action = action;
    return row;
}

} // namespace

void TableAuditLog::setClock(std::function<QDateTime()> newClock)
{
    auditClock() = std::move(newClock);
}

QString TableAuditLog::valueText(const QVariant &value)
{
    if (isNull(value))
        return {};
    // Dates follow the default locale's short format. Comparisons use this text too, so times that
    // differ only in a part the format omits count as equal.
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    default:
        return value.toString();
    }
}

std::optional<AuditRow> TableAuditLog::editRow(
    const RecordSet &set, const QString &table, const QString &user)
{
    // Looks at more fields than the listing shows: a change in a memo or a password alone still
    // yields a row, with "BP : " as its whole summary. Null turned into empty text does not count
    // here.
    bool anyChange = false;
    for (int i = 0; i < set.fieldCount() && !anyChange; ++i)
        anyChange = !isBlob(set.field(i)) && !set.field(i).has(FieldDef::Calculated)
            && valueText(set.oldValue(i)) != valueText(set.value(i));
    if (!anyChange)
        return std::nullopt;

    QString changes = u"BP : "_s;
    QString listing;
    for (int i = 0; i < set.fieldCount(); ++i) {
        const FieldDef &f = set.field(i);
        if (!isListed(f, table))
            continue;
        const QVariant before = set.oldValue(i);
        const QVariant now = set.value(i);
        const bool changed = differs(before, now);
        // ADET going from 5 to 7 adds "ADET:5->7 / " to the summary; its listing line shows both
        // values, while an unchanged field shows just the current one.
        if (changed)
            changes += f.name + u':' + valueText(before) + u"->"_s + valueText(now) + u" / "_s;
        QString line = f.name.leftJustified(nameWidth) + u':';
        if (changed)
            line += u' ' + valueText(before) + u"\t-->"_s;
        line += u' ' + valueText(now);
        if (line.size() < longestEditLine)
            listing += line + u'\r';
    }
    const auto clean = [](QString text) { return text.replace(u'\'', u' ').replace(u'"', u' '); };
    AuditRow row = stamped(user, u"YENILE"_s);
    row.table = table.left(15);
    // The first field is taken as the record's key, so the order of the set's fields matters.
    row.recordKey = set.fieldCount() > 0 ? valueText(set.value(0)).left(25) : QString();
    row.changes = clean(changes.left(changesLength));
    row.listing = clean(listing);
    return row;
}

AuditRow TableAuditLog::deleteRow(const RecordSet &set, const QString &table, const QString &user)
{
    QString listing;
    for (int i = 0; i < set.fieldCount(); ++i) {
        const FieldDef &f = set.field(i);
        if (isListed(f, table))
            listing += f.name.leftJustified(nameWidth) + u": "_s + valueText(set.value(i)) + u'\r';
    }
    AuditRow row = stamped(user, u"SIL"_s);
    row.table = table;
    row.recordKey = set.fieldCount() > 0 ? valueText(set.value(0)) : QString();
    row.changes = u"BD"_s;
    row.listing = listing.replace(u'\'', u' ');
    return row;
}

void TableAuditLog::write(Connection &connection, const AuditRow &row, Prompt *prompt)
{
    const SqlDialect dialect = connection.dialect();
    QStringList columns;
    // The order must match the values bound below. Quoting is needed because USER and TABLE are
    // reserved words.
    for (const char *column :
        {"TARIH", "SAAT", "USER", "ISLEM", "TABLE", "KAYITNO", "DEGISIKLIK", "ICERIK1"})
        columns << dialect.quoteIdentifier(QString::fromLatin1(column));
    const QString insert = u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(
        dialect.quoteIdentifier(u"LOG"_s), columns.join(u", "_s));
    const QVariantList values {row.date, row.time, row.user, row.action, row.table, row.recordKey,
        row.changes, row.listing};
    // Inside the change's transaction a failed insert would spoil the transaction on some
    // engines; the savepoint keeps the change and drops only the log row.
    const bool inTransaction = connection.inTransaction();
    const QString point = u"nesk_audit"_s;
    try {
        if (inTransaction)
            connection.execute(dialect.savepoint(point));
        connection.execute(insert, values);
        // The dialect gives an empty statement where an engine has no release for savepoints.
        if (inTransaction && !dialect.releaseSavepoint(point).isEmpty())
            connection.execute(dialect.releaseSavepoint(point));
    } catch (const NeskError &e) {
        if (inTransaction)
            connection.execute(dialect.rollbackToSavepoint(point));
        // The error stops here, so the caller goes on with the change the row describes.
        const QString text = u"Log Kaydedilemedi; "_s + e.text();
        if (prompt)
            prompt->message(text);
        else
            qWarning().noquote() << text;
    }
}
