#pragma once

class Connection;

// Sets the server's statement time-out for the lifetime of the guard where the engine has one
// a statement can set; on SQL Server through ODBC the driver's own time-out applies.
class StatementTimeout
{
public:
    StatementTimeout(Connection &connection, int seconds);
    ~StatementTimeout();
    StatementTimeout(const StatementTimeout &) = delete;
    StatementTimeout &operator=(const StatementTimeout &) = delete;

private:
    Connection &m_connection;
    bool m_set = false;
};
