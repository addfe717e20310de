#pragma once

#include "data/Connection.h"
#include "support/TestDatabases.h"

// The benchmark binary's connection to its park database, made on first use. The test databases,
// and with them Qt's list of connections, are made first, so that at exit this connection closes
// while that list is still there.
inline Connection &benchParkConnection()
{
    static const QString parkDatabase = TestDatabases::instance().parkConnectionString();
    static Connection db(QStringLiteral("DB"));
    if (db.connectionString().isEmpty())
        db.setConnectionString(parkDatabase);
    return db;
}
