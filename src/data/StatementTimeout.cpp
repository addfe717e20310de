/*
 * Limits how long statements may run on a PostgreSQL session from construction until destruction;
 * on the other engine, or with zero or fewer seconds, both ends do nothing.
 */
#include "data/StatementTimeout.h"

#include "data/Connection.h"
#include "data/DbError.h"
#include "data/SqlDialect.h"

using namespace Qt::StringLiterals;

StatementTimeout::StatementTimeout(Connection &connection, int seconds)
    : m_connection(connection)
{
    if (seconds <= 0 || connection.dialect().kind() != SqlDialect::Kind::PostgreSql)
        return;
    // PostgreSQL takes a bare number as milliseconds, so 30 becomes 30000; widening first keeps
    // the product from overflowing int.
    connection.execute(u"SET statement_timeout = %1"_s.arg(qint64(seconds) * 1000));
    m_set = true;
}

StatementTimeout::~StatementTimeout()
{
    if (!m_set)
        return;
    // Destructors are noexcept, so a DbError leaving this one would terminate the program.
    try {
        m_connection.execute(u"RESET statement_timeout"_s);
    } catch (const DbError &) {
        // A lost connection resets its settings anyway.
    }
}
