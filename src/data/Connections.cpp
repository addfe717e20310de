/*
 * Hands the stored connection strings to the connections and derives the log string from the main
 * one. The test strings are set last, so they replace the stored ones.
 */
#include "data/Connections.h"

#include "data/Prompt.h"

using namespace Qt::StringLiterals;

// read is built from DB, so DB must stay declared before it.
Connections::Connections()
    : DB(u"DB"_s), dbLog(u"dbLog"_s), dbEnt(u"dbEnt"_s), uniDb(u"uniDb"_s), read(DB)
{
}

QString Connections::LogConnectionString(const QString &mainConnectionString)
{
    // Case counts: "Initial Catalog=DIDA" becomes "Initial Catalog=DIDA_LOGS", but "dida" stays.
    return QString(mainConnectionString).replace(u"DIDA"_s, u"DIDA_LOGS"_s, Qt::CaseSensitive);
}

void Connections::BuildConnections(const Stored &stored, bool testExecutable,
                                   const QString &testConnectionString, Prompt &prompt)
{
    // Disconnecting comes first because a connected connection would go on with its old string.
    DB.disconnect();
    DB.setConnectionString(stored.main);
    dbEnt.disconnect();
    dbEnt.setConnectionString(stored.ent);
    dbLog.disconnect();
    dbLog.setConnectionString(LogConnectionString(DB.connectionString()));
    // The report connection is not disconnected: an open report keeps its session.
    uniDb.setConnectionString(stored.uni);
    read.configure(stored.read, stored.maxLagSeconds);
    if (testExecutable) {
        prompt.message(u"Test Exe de Çalışıyorsunuz."_s);
        DB.setConnectionString(testConnectionString);
        dbLog.setConnectionString(LogConnectionString(testConnectionString));
        // The park's standby is no copy of the test database.
        read.configure({}, stored.maxLagSeconds);
    }
}
