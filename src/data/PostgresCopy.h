#pragma once

#include <QString>

class Connection;

// Moves rows between two PostgreSQL connections with the server's bulk COPY: the rows of a
// COPY ... TO STDOUT on one go, as the text the server wrote, into a COPY ... FROM STDIN on the
// other, without being turned into values on the way. Both connections must be idle; the
// receiving side may be inside a transaction, which a refused row leaves failed.
class PostgresCopy
{
public:
    // Both connections speak PostgreSQL through libpq.
    static bool available(Connection &from, Connection &to);

    // Runs the two COPY statements and returns the rows moved. Raises DbError with the server's
    // own text when either side refuses; both connections are idle again afterwards.
    static qint64 stream(Connection &from, const QString &copyOut, Connection &to,
                         const QString &copyIn);
};
