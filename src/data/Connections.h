#pragma once

#include "data/Connection.h"
#include "data/ReadConnection.h"

class Prompt;

// The four connections the main window owns: the park database (DB), its log twin (dbLog),
// the ERP database (dbEnt) and the report engine's connection (uniDb); and where the long reads
// of lists, reports and analyses go (read: a standby of the park database, or DB).
class Connections
{
public:
    // Plain (unscrambled) connection strings as stored in Database.ini.
    struct Stored
    {
        QString main;
        QString ent;
        QString uni;
        // The park database's read-only copy; empty when there is none.
        QString read;
        int maxLagSeconds = ReadConnection::DefaultMaxLagSeconds;
    };

    Connections();

    Connection DB;
    Connection dbLog;
    Connection dbEnt;
    Connection uniDb;
    ReadConnection read;

    // The log database's string: every "DIDA" of the main string becomes "DIDA_LOGS".
    static QString LogConnectionString(const QString &mainConnectionString);

    // Sets the strings of all four connections and the read connection. A test executable is
    // told so and works on the test database instead, reading there too; the ERP and report
    // connections keep their stored strings.
    void BuildConnections(const Stored &stored, bool testExecutable,
                          const QString &testConnectionString, Prompt &prompt);
};
