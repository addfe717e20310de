/*
 * Builds SQL text in the spelling of one of two engines: a method branches on isTSql() and returns
 * T-SQL or PostgreSQL for the same request. Nothing here runs a statement; the caller does, and
 * binds values to the "?" marks in the order they appear. Names, expressions and conditions go
 * into the text as given unless quoteIdentifier() is applied. An empty result means that the
 * engine needs nothing for that step, so callers test for it before running it.
 */
#include "data/SqlDialect.h"

#include <QDateTime>

#include <cstdlib>

using namespace Qt::StringLiterals;

// A closing delimiter inside the name is doubled to stay part of it: a]b becomes [a]]b].
// PostgreSQL matches quoted names exactly but folds unquoted ones to lower case, so the name is
// lower-cased to agree with unquoted use.
QString SqlDialect::quoteIdentifier(const QString &name) const
{
    if (isTSql())
        return u'[' + QString(name).replace(u"]"_s, u"]]"_s) + u']';
    return u'"' + name.toLower().replace(u"\""_s, u"\"\""_s) + u'"';
}

// Only one of topClause() and limitClause() returns text for an engine, so a query can contain
// both, as firstRowQuery() does. The spaces are part of the clauses.
QString SqlDialect::topClause(int rows) const
{
    return isTSql() ? QStringLiteral("TOP %1 ").arg(rows) : QString();
}

QString SqlDialect::limitClause(int rows) const
{
    return isTSql() ? QString() : QStringLiteral(" LIMIT %1").arg(rows);
}

QString SqlDialect::tableHint(const QString &hints) const
{
    return isTSql() ? QStringLiteral(" WITH(%1)").arg(hints) : QString();
}

// The three texts are substituted in one pass, so a "%1" inside the expression survives.
QString SqlDialect::isNull(const QString &expression, const QString &replacement) const
{
    return QStringLiteral("%1(%2, %3)")
        .arg(isTSql() ? QStringLiteral("ISNULL") : QStringLiteral("COALESCE"), expression,
             replacement);
}

namespace {

// "+03:00", "-09:30"
QString offsetText(int offsetSeconds)
{
    // The sign is handled apart from the digits: -34200 seconds gives 570 minutes and "-09:30",
    // and -1800 still gives "-00:30" although its hour part is zero.
    const int minutes = std::abs(offsetSeconds) / 60;
    const auto twoDigits = [](int value) { return QString::number(value).rightJustified(2, u'0'); };
    return (offsetSeconds < 0 ? u"-"_s : u"+"_s) + twoDigits(minutes / 60) + u':'
        + twoDigits(minutes % 60);
}

} // namespace

QString SqlDialect::currentDateTime() const
{
    // A PostgreSQL session runs in the booth's zone (Connection). A SQL Server session has no
    // zone and GETDATE() is the server machine's wall clock, so the server's instant is
    // written in the booth's present offset instead.
    if (!isTSql())
        return QStringLiteral("LOCALTIMESTAMP");
    // The offset is fixed when the text is built, so a text kept across a clock change would be an
    // hour off.
    return QStringLiteral("CAST(SWITCHOFFSET(SYSDATETIMEOFFSET(), '%1') AS DATETIME)")
        .arg(offsetText(QDateTime::currentDateTime().offsetFromUtc()));
}

QString SqlDialect::currentDate() const
{
    // Derived from currentDateTime() so that both change day at the same midnight, the booth's and
    // not the server's.
    return isTSql() ? u"CAST("_s + currentDateTime() + u" AS DATE)"_s
                    : QStringLiteral("CURRENT_DATE");
}

QString SqlDialect::datePart(const QString &part, const QString &expression) const
{
    if (isTSql())
        return QStringLiteral("DATEPART(%1, %2)").arg(part, expression);
    return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(part, expression);
}

// Parameter names may come with or without "@": "@Kod" becomes "@Kod=?" or "kod => ?". Values are
// bound in the order of parameterNames. The PostgreSQL counterpart has to be a function, since it
// is selected from.
QString SqlDialect::procedureCall(const QString &name, const QStringList &parameterNames) const
{
    QStringList arguments;
    for (const QString &parameter : parameterNames) {
        const QString bare = parameter.startsWith(u'@') ? parameter.mid(1) : parameter;
        arguments << (isTSql() ? u'@' + bare + u"=?"_s : bare.toLower() + u" => ?"_s);
    }
    if (isTSql())
        return QStringLiteral("SET NOCOUNT ON; EXEC %1 %2")
            .arg(quoteIdentifier(name), arguments.join(u", "_s));
    return QStringLiteral("SELECT * FROM %1(%2)").arg(name.toLower(), arguments.join(u", "_s));
}

// The T-SQL procedure hands its number back through an output parameter; selecting that variable
// lets the caller read one value from one row on both engines.
QString SqlDialect::nextCounterQuery() const
{
    if (isTSql())
        return QStringLiteral("SET NOCOUNT ON; DECLARE @ID INT; "
                              "EXEC [SPREADID2] ?, ?, @ID OUTPUT; SELECT @ID");
    return QStringLiteral("SELECT spreadid2(?, ?)");
}

// Before any sequence was used in the session lastval() raises an error, whereas SCOPE_IDENTITY()
// gives NULL.
QString SqlDialect::lastIdentityQuery() const
{
    return isTSql() ? QStringLiteral("SELECT SCOPE_IDENTITY()") : QStringLiteral("SELECT lastval()");
}

// The insert and SCOPE_IDENTITY() share one batch because the function sees only its own scope;
// NOCOUNT keeps the insert's row count from arriving ahead of the identity. The insert must not
// end in a semicolon, as RETURNING is appended to it.
QString SqlDialect::insertReturningIdentity(const QString &insert,
                                            const QString &identityColumn) const
{
    if (isTSql())
        return u"SET NOCOUNT ON; "_s + insert + u"; SELECT SCOPE_IDENTITY()"_s;
    return insert + u" RETURNING "_s + quoteIdentifier(identityColumn);
}

// Each row holds a column name, 1 if the server numbers it (identity or a sequence default), and 1
// if it is computed.
QString SqlDialect::generatedColumnsQuery() const
{
    if (isTSql())
        return {};
    return QStringLiteral(
        "SELECT column_name, "
        "CASE WHEN is_identity = 'YES' OR column_default LIKE 'nextval(%' THEN 1 ELSE 0 END, "
        "CASE WHEN is_generated = 'ALWAYS' THEN 1 ELSE 0 END "
        "FROM information_schema.columns WHERE table_name = LOWER(?) "
        "AND table_schema = ANY (current_schemas(true))");
}

// Both forms return the same columns in the same order, but the table name is bound twice for
// T-SQL and once for PostgreSQL.
QString SqlDialect::columnDefaultsQuery() const
{
    if (isTSql())
        return QStringLiteral(
            "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, "
            "NUMERIC_PRECISION_RADIX, NUMERIC_SCALE, "
            "COLUMNPROPERTY(OBJECT_ID(?),COLUMN_NAME,'Iscomputed') AS ISCOMPUTED "
            "from INFORMATION_SCHEMA.columns where TABLE_name=?");
    return QStringLiteral(
        "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, NUMERIC_PRECISION, "
        "NUMERIC_PRECISION_RADIX, NUMERIC_SCALE, "
        "CASE WHEN IS_GENERATED = 'ALWAYS' THEN 1 ELSE 0 END AS ISCOMPUTED "
        "FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = LOWER(?) "
        "AND TABLE_SCHEMA = ANY (current_schemas(true))");
}

QString SqlDialect::caseless(const QString &expression) const
{
    // The Turkish capitals by name, so that the database's own case rules (a C collation
    // knows only ASCII) decide nothing for them.
    return isTSql() ? expression
                    : u"LOWER(TRANSLATE("_s + expression + u", 'İIĞÜŞÖÇ', 'iığüşöç'))"_s;
}

// The value side of a comparison with caseless(): both must fold alike, or equal texts stop
// matching.
QString SqlDialect::caselessValue(const QString &text) const
{
    return isTSql() ? text : TurkishLower(text);
}

QString TurkishLower(const QString &text)
{
    // Qt's own Turkish rules need ICU; the two pairs that differ are mapped here.
    QString folded = text;
    // Must precede toLower(), which would turn "I" into a dotted "i". "IŞIK" becomes "ışık" and
    // "İZMİR" becomes "izmir".
    folded.replace(u'İ', u'i').replace(u'I', u'ı');
    return folded.toLower();
}

QString SqlDialect::sessionSetup() const
{
    // PostgreSQL has no read-uncommitted level; its read committed is the nearest. Its string
    // literals must be the standard ones that QuotedStr writes: with the setting off (a legal
    // server, database or role default) a backslash would escape the closing quote.
    return isTSql() ? QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED")
                    : QStringLiteral("SET standard_conforming_strings = on");
}

QString SqlDialect::standardLiteralsCheck() const
{
    return isTSql() ? QString()
                    : QStringLiteral("SELECT current_setting('standard_conforming_strings')");
}

// Applies to the transactions started afterwards, not to one already in progress.
QString SqlDialect::readOnlySession() const
{
    return isTSql() ? QString()
                    : QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
}

// The result is a lag in seconds on SQL Server but a log position on PostgreSQL. Either is text
// meant to be bound unchanged to replicaLagOnStandby(), which turns both into seconds; a NULL for
// no remote replica becomes 0 there.
QString SqlDialect::replicaPositionOnPrimary() const
{
    return isTSql() ? QStringLiteral(
                          "SELECT CAST(MAX(secondary_lag_seconds) AS VARCHAR(20))"
                          " FROM sys.dm_hadr_database_replica_states"
                          " WHERE database_id = DB_ID() AND is_local = 0")
                    : QStringLiteral("SELECT CAST(pg_current_wal_lsn() AS TEXT)");
}

QString SqlDialect::replicaLagOnStandby() const
{
    // The time since the last replayed commit is the lag only while the standby is behind: a
    // quiet primary commits nothing, and a standby that has all its WAL is current however old
    // its last commit is.
    return isTSql() ? QStringLiteral("SELECT COALESCE(CAST(? AS FLOAT), 0)")
                    : QStringLiteral(
                          "SELECT CASE WHEN NOT pg_is_in_recovery() THEN 0"
                          " WHEN pg_last_wal_replay_lsn() >= CAST(? AS pg_lsn) THEN 0"
                          " ELSE EXTRACT(EPOCH FROM clock_timestamp()"
                          " - pg_last_xact_replay_timestamp()) END");
}

// The OBJECT_ID test lets a database without the procedure pass instead of failing.
QString SqlDialect::ledgerCheckBeforeCommit() const
{
    return isTSql() ? QStringLiteral("IF OBJECT_ID(N'SP_PORTAL_LEDGER_CHECK', N'P') IS NOT NULL"
                                     " EXEC SP_PORTAL_LEDGER_CHECK")
                    : QString();
}

// set_config() is used because SET accepts no bound parameter; false makes the zone last for the
// session, not just the transaction.
QString SqlDialect::sessionTimeZone() const
{
    return isTSql() ? QString() : QStringLiteral("SELECT set_config('TimeZone', ?, false)");
}

// Positive means east of UTC here: 10800 gives '+03:00'. A fixed offset does not follow daylight
// saving changes.
QString SqlDialect::sessionTimeZoneOffset(int offsetSeconds) const
{
    if (isTSql())
        return {};
    return u"SET TIME ZONE INTERVAL '"_s + offsetText(offsetSeconds) + u"' HOUR TO MINUTE"_s;
}

// Taking locks in key order keeps two transactions that lock overlapping rows from waiting on each
// other. The locks last until the transaction ends, so one must be open. A count of 3 gives "IN
// (?, ?, ?)"; it must be at least 1, since an empty list is a syntax error.
QString SqlDialect::lockRowsInKeyOrder(
    const QString &table, const QString &keyColumn, int count) const
{
    const QString keys = QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
    return QStringLiteral("SELECT %2 FROM %1%3 WHERE %2 IN (%4) ORDER BY %2%5")
        .arg(table, keyColumn, tableHint(QStringLiteral("UPDLOCK, ROWLOCK")), keys,
            isTSql() ? QString() : QStringLiteral(" FOR UPDATE"));
}

QString SqlDialect::savepoint(const QString &name) const
{
    return (isTSql() ? u"SAVE TRANSACTION "_s : u"SAVEPOINT "_s) + name;
}

QString SqlDialect::rollbackToSavepoint(const QString &name) const
{
    return (isTSql() ? u"ROLLBACK TRANSACTION "_s : u"ROLLBACK TO SAVEPOINT "_s) + name;
}

// T-SQL has no release; its savepoints end with the transaction.
QString SqlDialect::releaseSavepoint(const QString &name) const
{
    return isTSql() ? QString() : u"RELEASE SAVEPOINT "_s + name;
}

QString SqlDialect::firstRowQuery(const QString &table) const
{
    return u"SELECT "_s + topClause(1) + u"* FROM "_s + quoteIdentifier(table) + limitClause(1);
}

// T-SQL updates through the join directly. PostgreSQL joins the target to its own copy in FROM by
// keyColumn, which therefore has to be unique. Columns assigned in SET must be unqualified there.
QString SqlDialect::joinedUpdate(const JoinedUpdate &update) const
{
    const QString where = update.where.trimmed();
    if (isTSql()) {
        QString sql = u"UPDATE "_s;
        if (update.top > 0)
            sql += QStringLiteral("TOP (%1) ").arg(update.top);
        sql += update.table + u" SET "_s + update.set + u" FROM "_s + update.from;
        if (!where.isEmpty())
            sql += u" WHERE "_s + where;
        return sql;
    }
    // The target gets an alias of its own, so that the names in SET and WHERE keep meaning
    // the joined copy.
    const QString target = u"nesk_hedef"_s;
    const QString key = update.alias + u'.' + update.keyColumn;
    // PostgreSQL's UPDATE has no LIMIT, so the limit goes on a subquery of keys. FROM and WHERE
    // then appear twice, and so does any "?" in them.
    QString picked = u"SELECT "_s + key + u" FROM "_s + update.from;
    if (!where.isEmpty())
        picked += u" WHERE "_s + where;
    QString sql = u"UPDATE "_s + update.table + u" AS "_s + target + u" SET "_s + update.set
        + u" FROM "_s + update.from + u" WHERE "_s + target + u'.' + update.keyColumn + u" = "_s
        + key;
    // Without the parentheses an OR in the condition would escape the key join and match unrelated
    // rows.
    if (!where.isEmpty())
        sql += u" AND ("_s + where + u')';
    if (update.top > 0)
        sql += u" AND "_s + target + u'.' + update.keyColumn + u" IN ("_s + picked + u" LIMIT "_s
            + QString::number(update.top) + u')';
    return sql;
}

// The bound text names the lock, which is held until the transaction ends. sp_getapplock reports
// failure as a negative return value, so it is raised as an error here. PostgreSQL's lock takes a
// number, hence the hash.
QString SqlDialect::transactionLock() const
{
    if (isTSql())
        return QStringLiteral(
            "SET NOCOUNT ON; DECLARE @R INT; "
            "EXEC @R = sp_getapplock @Resource = ?, @LockMode = 'Exclusive', "
            "@LockOwner = 'Transaction'; "
            "IF @R < 0 RAISERROR('sp_getapplock failed (%d)', 16, 1, @R)");
    return QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(?, 0))");
}

// Longer lists have to be split: 4500 keys take three statements on SQL Server, of 2000, 2000 and
// 500.
int SqlDialect::maxBoundParameters() const
{
    // SQL Server refuses a request with more than 2100 parameters; PostgreSQL's limit is 65535.
    return isTSql() ? 2000 : 30000;
}
