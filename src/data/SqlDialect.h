#pragma once

#include <QString>
#include <QStringList>

// The one place where the two SQL engines differ. T-SQL is what the park's server speaks and
// where a statement's text is fixed it is reproduced exactly; PostgreSQL is what development,
// the tests and the demo run. On PostgreSQL every object is created with unquoted names, so
// identifiers travel in lower case.
class SqlDialect
{
public:
    enum class Kind { TSql, PostgreSql };

    explicit SqlDialect(Kind kind = Kind::TSql) : m_kind(kind) {}

    Kind kind() const { return m_kind; }
    bool isTSql() const { return m_kind == Kind::TSql; }

    // [NAME] / "name"
    QString quoteIdentifier(const QString &name) const;
    // Text compared as the park's SQL Server compares it, without regard to case by Turkish
    // rules ("irem" finds "İrem", "ırmak" finds "IRMAK"): on T-SQL the expression as it is,
    // since the server's collation does that; on PostgreSQL folded to lower case with the
    // Turkish pairs İ/i and I/ı. caselessValue folds a typed text to match.
    QString caseless(const QString &expression) const;
    QString caselessValue(const QString &text) const;
    // "TOP 10 " placed after SELECT; empty on PostgreSQL.
    QString topClause(int rows) const;
    // " LIMIT 10" placed at the end of the statement; empty on T-SQL.
    QString limitClause(int rows) const;
    // " WITH(NOLOCK)" after a table name, with the given hints; empty on PostgreSQL.
    QString tableHint(const QString &hints = QStringLiteral("NOLOCK")) const;
    QString isNull(const QString &expression, const QString &replacement) const;
    // The booth's present wall-clock date-time and date, from the server's clock.
    QString currentDateTime() const;
    QString currentDate() const;
    // part is YEAR, MONTH, DAY, HOUR, MINUTE or SECOND
    QString datePart(const QString &part, const QString &expression) const;
    // A call of a stored procedure with named parameters bound positionally ("?"), in the
    // order given. The parameter names are written as on T-SQL ("@EMAIL").
    QString procedureCall(const QString &name, const QStringList &parameterNames) const;
    // The next free key of a table's key column, as a one-row, one-column result; the
    // table and column names are bound as the two parameters.
    QString nextCounterQuery() const;
    // The identity value created by the last insert on this session.
    QString lastIdentityQuery() const;
    // An INSERT statement extended so that it returns the identity value it created as a
    // one-row, one-column result.
    QString insertReturningIdentity(const QString &insert, const QString &identityColumn) const;
    // Columns of a table (bound to the one "?") that the server fills itself, as rows of
    // name, auto-increment flag (0/1) and computed flag (0/1); empty when the driver reports
    // this with the result columns.
    QString generatedColumnsQuery() const;
    // Name, default text, nullability, numeric precision, radix and scale, and a computed
    // flag of every column of a table; the table name is bound to each "?".
    QString columnDefaultsQuery() const;
    // Locks the rows of `table` whose `keyColumn` is one of `count` bound keys for the rest of
    // the transaction, in ascending key order, so that every writer takes them in the same
    // order and none waits for another in a circle.
    QString lockRowsInKeyOrder(const QString &table, const QString &keyColumn, int count) const;
    // A point inside a transaction to which a failed statement can be rolled back without
    // losing the rest of the transaction. Releasing is empty on T-SQL, which has no such step.
    QString savepoint(const QString &name) const;
    QString rollbackToSavepoint(const QString &name) const;
    QString releaseSavepoint(const QString &name) const;
    // Whether a text column can hold the character U+0000 (PostgreSQL's cannot).
    bool textHoldsNul() const { return isTSql(); }
    // The first row of a table, with every column: "SELECT TOP 1 * FROM [T]".
    QString firstRowQuery(const QString &table) const;
    // An UPDATE of one table whose rows are picked, and whose new values may be taken, from a
    // join in which that table appears once under an alias: the park's
    // "UPDATE X SET … FROM X alias JOIN … WHERE …". T-SQL updates the joined rows of X; the
    // same text on PostgreSQL would join a second, independent X and update all of its rows,
    // so there the target is tied to its aliased copy by the key column.
    struct JoinedUpdate
    {
        QString table;  // the table that changes
        QString alias;  // its alias inside `from`
        QString set;    // "ADULT = QVR.TYETISKIN, CHILD = QVR.TCOCUK"
        QString from;   // the FROM list: "X alias INNER JOIN Y y ON …", hints from tableHint()
        QString where;  // may be empty
        QString keyColumn = QStringLiteral("ID");
        int top = 0;    // at most this many rows (0: no limit)
    };
    QString joinedUpdate(const JoinedUpdate &update) const;
    // Takes an exclusive lock named by the one bound text for the rest of the transaction;
    // another session asking for the same name waits until this transaction ends. No table
    // holds it, so it needs nothing in a database the program does not own.
    QString transactionLock() const;
    // How many values one statement may bind.
    int maxBoundParameters() const;
    // Run once after connecting; empty when the engine has no such setting.
    QString sessionSetup() const;
    // Makes the session refuse every write; empty where the engine has no such session
    // setting (a SQL Server readable secondary refuses writes by itself).
    QString readOnlySession() const;
    // Read on the primary: where a standby must have got to for it to be current (PostgreSQL:
    // the primary's WAL position as text); on SQL Server the secondaries' lag in seconds as
    // the availability group reports it, NULL outside one.
    QString replicaPositionOnPrimary() const;
    // Read on the read connection with that value bound to the one "?": how many seconds its
    // data are behind the primary's. 0 when it has replayed everything the primary had written
    // (or is no standby at all), NULL when it cannot tell.
    QString replicaLagOnStandby() const;
    // After the set-up: a query whose one value is "on" when string literals take a
    // backslash as an ordinary character. Empty where they always do (T-SQL).
    QString standardLiteralsCheck() const;
    // Run right before COMMIT: the park database's ledger check where the engine cannot wait
    // for the commit by itself (SQL Server has no deferred constraints), only in a database
    // that has it. Empty where the database checks at the commit on its own.
    QString ledgerCheckBeforeCommit() const;
    // Sets the session's time zone to the zone name bound to the one "?", so that the server
    // reads and writes wall-clock times, and its own clock, in the booth's zone. Empty on
    // T-SQL, whose sessions have no zone.
    QString sessionTimeZone() const;
    // The same with a fixed offset from UTC, for a booth zone the server does not know by
    // name.
    QString sessionTimeZoneOffset(int offsetSeconds) const;

private:
    Kind m_kind;
};

// Lower case by Turkish rules (İ→i, I→ı), whatever the locale and the Qt build.
QString TurkishLower(const QString &text);
