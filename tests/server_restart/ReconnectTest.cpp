/*
 * Stops and restarts a PostgreSQL server under an open connection. The steps build on each other:
 * a query that works, one that fails while the server is down, and one that has to reconnect
 * without help from the test.
 */
#include "data/Connections.h"
#include "data/Queries.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// pg_virtualenv names its cluster "regress"; this binary runs alone (RUN_SERIAL).
bool pgCluster(const QString &action)
{
    // A fast stop ends open sessions instead of waiting for them to leave, and execute() blocks
    // until the command is done.
    return QProcess::execute(u"pg_ctlcluster"_s, {qEnvironmentVariable("PGVERSION", u"15"_s),
                                                  u"regress"_s, action, u"-m"_s, u"fast"_s})
        == 0;
}

TEST(ServerRestart, ALostConnectionIsShownAndTheNextQueryConnectsAgain)
{
    ScriptedPrompt prompt;
    Connections connections;
    connections.BuildConnections({TestDatabases::instance().parkConnectionString(), {}, {}}, false,
                                 {}, prompt);
    Queries queries(connections.DB, prompt);
    ASSERT_EQ(queries.SqlLookupInteger(u"SELECT 1"_s), 1);

    ASSERT_TRUE(pgCluster(u"stop"_s));
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT 1"_s), 0);
    ASSERT_FALSE(prompt.messages.isEmpty());
    EXPECT_TRUE(prompt.messages.first().contains(u"Bağlantı "_s)) << prompt.messages.first().toStdString();
    EXPECT_FALSE(connections.DB.isConnected());

    ASSERT_TRUE(pgCluster(u"start"_s));
    prompt.messages.clear();
    // The value 2 can be neither the failure result 0 nor the earlier answer 1.
    EXPECT_EQ(queries.SqlLookupInteger(u"SELECT 2"_s), 2);
    EXPECT_TRUE(prompt.messages.isEmpty()) << prompt.messages.join(u'\n').toStdString();
}

} // namespace
