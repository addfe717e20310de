// Writing 10,000 changed rows: through a dataset transaction with cached updates against the
// same UPDATE statements run as bare bound SQL in one database transaction. Only the writing
// is timed; opening the set and editing the rows are set-up.
#include "BenchConnection.h"
#include "data/Connection.h"
#include "data/Transaction.h"
#include "data/ddset/TDDSet.h"
#include "data/ddset/TDDTransaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

namespace {

constexpr int rowCount = 10000;

// Every round writes values no earlier round wrote, across repetitions and both benchmarks:
// a dataset whose edits equal the stored values has nothing to write and would time nothing.
int nextRound()
{
    static int round = 0;
    return ++round;
}

Connection &connection()
{
    Connection &db = benchParkConnection();
    static bool prepared = false;
    if (!prepared) {
        prepared = true;
        db.execute(QStringLiteral("CREATE TABLE BENCH_POST (ID INTEGER PRIMARY KEY, "
                                  "NAME VARCHAR(50), QTY INTEGER, AMOUNT NUMERIC(12,2))"));
        db.execute(QStringLiteral("INSERT INTO BENCH_POST SELECT g, 'Misafir ' || g, g % 7, "
                                  "g * 1.5 FROM generate_series(1, %1) AS g")
                       .arg(rowCount));
        db.execute(QStringLiteral("ANALYZE BENCH_POST"));
    }
    return db;
}

void DatasetTransactionPost(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const int round = nextRound();
        TDDTransaction transaction;
        transaction.setCachedUpdates(true);
        TDDSet set;
        set.setConnection(&connection());
        set.eTableName = QStringLiteral("BENCH_POST");
        set.setETransaction(&transaction);
        set.open();
        for (int row = 0; row < set.recordCount(); ++row) {
            set.moveTo(row);
            set.edit();
            set.setValue(1, QStringLiteral("Tur %1 satır %2").arg(round).arg(row));
            set.setValue(2, round);
            set.post();
        }
        state.ResumeTiming();
        transaction.Post();
        state.PauseTiming();
        // A post that wrote less than every row would be measuring nothing.
        QSqlQuery written = connection().execute(
            QStringLiteral("SELECT COUNT(*) FROM BENCH_POST WHERE QTY = ?"), {round});
        if (!written.next() || written.value(0).toInt() != rowCount)
            state.SkipWithError("the post did not write every row");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

void BareBoundUpdates(benchmark::State &state)
{
    for (auto _ : state) {
        const int round = nextRound();
        Transaction transaction(connection());
        QSqlQuery query(connection().database());
        query.setForwardOnly(true);
        query.prepare(
            QStringLiteral("UPDATE \"bench_post\" SET \"name\" = ?, \"qty\" = ? WHERE \"id\" = ?"));
        for (int row = 0; row < rowCount; ++row) {
            query.bindValue(0, QStringLiteral("Tur %1 satır %2").arg(round).arg(row));
            query.bindValue(1, round);
            query.bindValue(2, row + 1);
            if (!query.exec())
                state.SkipWithError(query.lastError().text().toStdString().c_str());
        }
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * rowCount);
}

} // namespace

BENCHMARK(DatasetTransactionPost)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareBoundUpdates)->Unit(benchmark::kMillisecond)->UseRealTime();
