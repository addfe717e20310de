#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Connection;
class Prompt;
class RecordSet;

// One row of the LOG table: who changed or deleted which record of which table, and how.
struct AuditRow
{
    QDate date; // TARIH
    QString time; // SAAT
    QString user; // [USER]
    QString action; // ISLEM: "YENILE" or "SIL"
    QString table; // [TABLE]
    QString recordKey; // KAYITNO
    QString changes; // DEGISIKLIK
    QString listing; // ICERIK1

    bool operator==(const AuditRow &) const = default;
};

// The audit rows a table dataset leaves for people to read. Rows are built while the record
// still holds its old and new values, and written once the change itself is in the database.
class TableAuditLog
{
public:
    // The row of an edited record (the set in edit state); none when nothing but blob fields
    // changed. `user` is the session's user name.
    static std::optional<AuditRow> editRow(
        const RecordSet &set, const QString &table, const QString &user);
    // The row of the record about to be deleted (the set's current record).
    static AuditRow deleteRow(const RecordSet &set, const QString &table, const QString &user);

    // Inserts the row on the connection. A failure rolls back this insert only and is shown as
    // "Log Kaydedilemedi; " + the error; the change it describes stands.
    static void write(Connection &connection, const AuditRow &row, Prompt *prompt);

    // A value as the rows write it: null is empty text.
    static QString valueText(const QVariant &value);

    // The clock of the rows; the system clock unless a test sets another.
    static void setClock(std::function<QDateTime()> clock);
};
