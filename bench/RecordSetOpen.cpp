// Opening a result set through the program's RecordSet against a plain QSqlQuery over the
// same statement, in both of the driver's ways of fetching: the record set's overhead per row.
#include "BenchConnection.h"
#include "PlainQuery.h"
#include "data/Connection.h"
#include "data/RecordSet.h"

#include <benchmark/benchmark.h>

namespace {

QString statement(int rows)
{
    return QStringLiteral("SELECT g AS ID, 'Misafir ' || g AS NAME, g * 1.5 AS AMOUNT, "
                          "LOCALTIMESTAMP AS CREATEDATE FROM generate_series(1, %1) AS g")
        .arg(rows);
}

Connection &connection()
{
    return benchParkConnection();
}

void RecordSetOpen(benchmark::State &state)
{
    const QString sql = statement(int(state.range(0)));
    for (auto _ : state) {
        RecordSet set;
        set.open(connection(), sql);
        benchmark::DoNotOptimize(set.recordCount());
    }
}

void PlainQueryOpen(benchmark::State &state, bool forwardOnly)
{
    const QString sql = statement(int(state.range(0)));
    for (auto _ : state)
        readPlainQuery(connection().database(), sql, forwardOnly);
}

} // namespace

BENCHMARK(RecordSetOpen)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainQueryOpen, whole_result, false)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PlainQueryOpen, forward_only, true)
    ->Arg(100)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
