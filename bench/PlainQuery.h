#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

// The yardstick of the record set benchmarks: a bare QSqlQuery running the same statement and
// converting every value of every row, keeping none of them. Forward only, the driver hands the
// rows over as the server sends them; otherwise it first takes the whole result.
inline void readPlainQuery(const QSqlDatabase &database, const QString &sql, bool forwardOnly)
{
    QSqlQuery query(database);
    query.setForwardOnly(forwardOnly);
    query.exec(sql);
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(query.value(i));
        ++rows;
    }
    benchmark::DoNotOptimize(rows);
}
