#pragma once

class Connection;

// A database transaction that rolls back when it goes out of scope without commit().
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Rolls back now, before the objects of the work are released (a prepared statement can
    // only be freed once a failed transaction has ended).
    void rollback();

private:
    Connection &m_connection;
    bool m_open = false;
};
