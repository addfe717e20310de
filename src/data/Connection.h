#pragma once

#include "data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// One database connection of the program (DB, dbLog, dbEnt, uniDb). It is built from an
// OLE DB style connection string and connects on first use. A lost or refused connection
// raises a DbError whose text begins with "Bağlantı ", the marker the query helpers look for;
// the connection then closes itself so that the next use connects again.
class Connection
{
public:
    explicit Connection(const QString &name);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    const QString &name() const { return m_name; }

    QString connectionString() const { return m_connectionString; }
    // Takes effect at the next connect; a connected connection stays as it is.
    void setConnectionString(const QString &text);

    bool isConnected() const;
    void connect();
    void disconnect();

    // Dialect of the current connection string (T-SQL when it cannot be read).
    SqlDialect dialect() const;

    // Runs a statement with positional parameters and returns the active query (rows of a
    // result set can be read from it). Connects first when needed.
    QSqlQuery execute(const QString &sql, const QVariantList &parameters = {},
                      bool forwardOnly = true);

    // The connection itself, connected, for classes that prepare their own queries.
    QSqlDatabase database();

    // Values a table dataset sets on its session; the park database uses none.
    const QVariantMap &sessionValues() const { return m_sessionValues; }
    void setSessionValues(const QVariantMap &values) { m_sessionValues = values; }

    // Turns a failed query's error into a DbError, closing the connection when it was lost.
    [[noreturn]] void raise(const QSqlError &error);

    // A Transaction of the program is open on this connection.
    bool inTransaction() const { return m_transactionOpen; }

    // A read-only session refuses every write the program might send by mistake (the server's
    // own refusal, not a check of ours). Takes effect at the next connect.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }
    // Seconds a connect may take before it fails. Takes effect at the next connect.
    void setConnectTimeout(int seconds);

private:
    friend class Transaction;
    void configure();
    void requireStandardLiterals(QSqlDatabase &db);
    void setBoothTimeZone(QSqlDatabase &db);

    QString m_name;
    QString m_qtName;
    QString m_connectionString;
    bool m_configured = false;
    QVariantMap m_sessionValues;
    bool m_transactionOpen = false;
    bool m_readOnly = false;
    int m_connectTimeout = 10;
};
