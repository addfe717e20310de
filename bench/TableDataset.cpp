// Opening a table and a view through the table dataset against a plain QSqlQuery over the
// statement the dataset writes, in both of the driver's ways of fetching: the dataset's overhead
// (statement building, reading every row into client-side records, the open hooks).
#include "BenchConnection.h"
#include "PlainQuery.h"
#include "data/Connection.h"
#include "data/ddset/TDDSet.h"

#include <benchmark/benchmark.h>

namespace {

Connection &connection()
{
    Connection &db = benchParkConnection();
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        db.execute(QStringLiteral(
            "CREATE TABLE BENCH_TICKETS (ID INTEGER PRIMARY KEY, NAME VARCHAR(50), "
            "AMOUNT NUMERIC(12,2), QTY INTEGER, CREATEDATE TIMESTAMP, NOTE VARCHAR(100))"));
        db.execute(
            QStringLiteral("INSERT INTO BENCH_TICKETS SELECT g, 'Misafir ' || g, g * 1.5, g % 7, "
                           "LOCALTIMESTAMP, CASE WHEN g % 3 = 0 THEN NULL ELSE 'not ' || g END "
                           "FROM generate_series(1, 10000) AS g"));
        db.execute(QStringLiteral(
            "CREATE VIEW VW_BENCH_TICKETS AS SELECT * FROM BENCH_TICKETS WHERE ID <= 100"));
        db.execute(QStringLiteral("ANALYZE BENCH_TICKETS"));
    }
    return db;
}

QString tableFor(int rows)
{
    return rows <= 100 ? QStringLiteral("VW_BENCH_TICKETS") : QStringLiteral("BENCH_TICKETS");
}

void DatasetOpen(benchmark::State &state)
{
    const QString table = tableFor(int(state.range(0)));
    for (auto _ : state) {
        TDDSet set;
        set.setConnection(&connection());
        set.eTableName = table;
        set.open();
        benchmark::DoNotOptimize(set.recordCount());
    }
}

QString datasetStatement(int rows)
{
    TDDSet probe;
    probe.eTableName = tableFor(rows);
    return probe.SelectStatement(connection().dialect());
}

void PlainQueryOpen(benchmark::State &state, bool forwardOnly)
{
    const QString sql = datasetStatement(int(state.range(0)));
    for (auto _ : state)
        readPlainQuery(connection().database(), sql, forwardOnly);
}

} // namespace

BENCHMARK(DatasetOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainQueryOpen, whole_result, false)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainQueryOpen, forward_only, true)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
