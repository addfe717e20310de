#pragma once

#include "data/Connection.h"

class Prompt;

// The four connections the main window owns: the park database (DB), its log twin (dbLog),
// the ERP database (dbEnt) and the report engine's connection (uniDb).
class Connections
{
public:
    // Plain (unscrambled) connection strings as stored in Database.ini.
    struct Stored
    {
        QString main;
        QString ent;
        QString uni;
    };

    Connections();

    Connection DB;
    Connection dbLog;
    Connection dbEnt;
    Connection uniDb;

    // The log database's string: every "DIDA" of the main string becomes "DIDA_LOGS".
    static QString LogConnectionString(const QString &mainConnectionString);

    // Sets the strings of all four connections. A test executable is told so and works on the
    // test database instead; the ERP and report connections keep their stored strings.
    void BuildConnections(const Stored &stored, bool testExecutable,
                          const QString &testConnectionString, Prompt &prompt);
};
