#include "data/PostgresCopy.h"

#include "data/Connection.h"

#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

PGconn *handleOf(Connection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    // Qt's PostgreSQL driver hands out its libpq connection under the struct's own name.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// The server's error of a finished COPY, or of the connection when it has none.
[[noreturn]] void raise(Connection &connection, PGconn *conn, const PGresult *result)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const char *message = result ? PQresultErrorMessage(result) : "";
    if (!message || !*message)
        message = PQerrorMessage(conn);
    const QSqlError::ErrorType type
        = PQstatus(conn) == CONNECTION_OK ? QSqlError::StatementError : QSqlError::ConnectionError;
    connection.raise(QSqlError(u"COPY"_s, QString::fromUtf8(message).trimmed(), type,
                               QString::fromLatin1(state)));
}

// Reads the results of the last command until the connection is idle; returns the first
// failed one (owned by the caller) or nullptr.
PGresult *finish(PGconn *conn)
{
    PGresult *failed = nullptr;
    while (PGresult *result = PQgetResult(conn)) {
        const ExecStatusType status = PQresultStatus(result);
        if (!failed && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            failed = result;
            continue;
        }
        PQclear(result);
    }
    return failed;
}

// Starts a COPY and returns null when it runs, else the refusal (owned by the caller).
PGresult *start(PGconn *conn, const QString &sql, ExecStatusType running)
{
    PGresult *result = PQexec(conn, sql.toUtf8().constData());
    if (PQresultStatus(result) == running) {
        PQclear(result);
        return nullptr;
    }
    if (!result)
        result = PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR);
    return result;
}

struct ResultGuard
{
    PGresult *result;
    ~ResultGuard() { PQclear(result); }
};

} // namespace

bool PostgresCopy::available(Connection &from, Connection &to)
{
    return !from.dialect().isTSql() && !to.dialect().isTSql() && handleOf(from) && handleOf(to);
}

qint64 PostgresCopy::stream(
    Connection &from, const QString &copyOut, Connection &to, const QString &copyIn)
{
    PGconn *source = handleOf(from);
    PGconn *target = handleOf(to);
    if (!source || !target)
        throw std::logic_error("PostgresCopy::stream needs two PostgreSQL connections");

    if (PGresult *refused = start(target, copyIn, PGRES_COPY_IN)) {
        const ResultGuard guard {refused};
        PQclear(finish(target));
        raise(to, target, refused);
    }
    if (PGresult *refused = start(source, copyOut, PGRES_COPY_OUT)) {
        const ResultGuard guard {refused};
        PQclear(finish(source));
        PQputCopyEnd(target, "the source of the copy failed");
        PQclear(finish(target));
        raise(from, source, refused);
    }

    // The receiving side reports a refused row only when the copy ends, so the source is read
    // to its end in every case and both connections are left idle.
    qint64 rows = 0;
    bool sending = true;
    char *buffer = nullptr;
    int length = 0;
    while ((length = PQgetCopyData(source, &buffer, 0)) > 0) {
        if (sending && PQputCopyData(target, buffer, length) != 1)
            sending = false;
        PQfreemem(buffer);
        ++rows;
    }
    const ResultGuard sourceFailed {length == -1 ? finish(source) : nullptr};
    const bool sourceOk = length == -1 && !sourceFailed.result;
    if (length != -1)
        PQclear(finish(source));

    if (sending)
        PQputCopyEnd(target, sourceOk ? nullptr : "the source of the copy failed");
    const ResultGuard targetFailed {finish(target)};
    if (!sourceOk)
        raise(from, source, sourceFailed.result);
    if (!sending || targetFailed.result)
        raise(to, target, targetFailed.result);
    return rows;
}
