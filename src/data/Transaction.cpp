/*
 * Starts a transaction on construction and ends it through commit(), rollback() or, failing those,
 * the destructor. m_open records whether the guard still has work to undo, so the destructor sends
 * no second rollback after either call.
 */
#include "data/Transaction.h"

#include "data/Connection.h"
#include "data/DbError.h"

#include <QSqlError>

using namespace Qt::StringLiterals;

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    QSqlDatabase db = m_connection.database();
    if (!db.transaction())
        m_connection.raise(db.lastError());
    m_open = true;
    m_connection.m_transactionOpen = true;
}

Transaction::~Transaction()
{
    if (m_open && m_connection.isConnected())
        m_connection.database().rollback();
    if (m_open)
        m_connection.m_transactionOpen = false;
}

void Transaction::commit()
{
    // Has to run while the transaction is still open. If it throws, m_open stays set and the
    // destructor rolls the work back.
    if (const QString check = m_connection.dialect().ledgerCheckBeforeCommit(); !check.isEmpty())
        m_connection.execute(check).finish();
    QSqlDatabase db = m_connection.database();
    if (!db.commit())
        m_connection.raise(db.lastError());
    m_open = false;
    m_connection.m_transactionOpen = false;
}

void Transaction::rollback()
{
    if (m_open && m_connection.isConnected())
        m_connection.database().rollback();
    m_open = false;
}
