// The card and ticket finder at ten million guest rows (a decade of a busy park), through the
// window's own logic (KartBul): the newest 100 cards and tickets, the three searches and a
// two-column grid filter. The park database is filled by db/generate-sales first unless it
// holds enough guests already; NESK_BENCH_GUEST_ROWS sets another size, NESK_BENCH_DATABASE
// names an already filled park database on the server instead of this binary's clone.
//
// Each benchmark reports the median and the 95th percentile of its calls in milliseconds and
// prints the plan of its statement (EXPLAIN ANALYZE) once to standard error.
#include "app/MainState.h"
#include "data/Connection.h"
#include "data/RecordSet.h"
#include "finder/KartBul.h"
#include "GuestRowsPark.h"

#include <QSet>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A booth whose booth panel is shown (all users' sales), logged in at level 5.
GuestRowsPark &park()
{
    static GuestRowsPark p(10000000, 3650, "finder bench", 4, 5);
    return p;
}

// Values to look up, from rows spread over the whole history.
QStringList sample(const QString &sql)
{
    RecordSet set;
    set.open(park().state().connections.DB, sql);
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << set.value(0).toString();
    if (values.isEmpty())
        throw std::runtime_error("no sample values for " + sql.toStdString());
    return values;
}

// PNRs of ticket sales spread over the whole table.
QStringList ticketPnrs()
{
    return sample(u"SELECT R.PNR FROM PACKAGETOUR_RESERVATION R JOIN PACKAGETOUR T "
                  "ON T.ID = R.PACKAGETOURID WHERE T.ISCARDREQUIRED = 0 "
                  "AND R.ID % 9973 = 0"_s);
}

void printPlan(const char *name, const QString &sql)
{
    RecordSet plan;
    plan.open(park().state().connections.DB, u"EXPLAIN (ANALYZE, BUFFERS) "_s + sql);
    std::fprintf(stderr, "\n== %s\n%s\n", name, qPrintable(sql));
    for (plan.first(); !plan.eof(); plan.next())
        std::fprintf(stderr, "   %s\n", qPrintable(plan.value(0).toString()));
}

// Times `call` (which reopens `list`), counts the rows it read and prints the plan of the
// list's statement once.
template<typename Call>
void timed(benchmark::State &state, const char *name, FinderList &list, Call call)
{
    std::vector<double> millis;
    qint64 rows = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        call();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        rows += list.set.recordCount();
    }
    static QSet<QString> printed;
    if (!printed.contains(QString::fromLatin1(name))) {
        printed << QString::fromLatin1(name);
        printPlan(name, list.set.commandText());
    }
    if (millis.empty())
        return;
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
    state.counters["rows_per_read"] = double(rows) / double(millis.size());
}

void FinderNewestCards(benchmark::State &state)
{
    park().ensureGuests();
    KartBul bul(park().state());
    timed(state, "newest cards", bul.tKart2, [&] { bul.KartAra({}); });
}

void FinderNewestTickets(benchmark::State &state)
{
    park().ensureGuests();
    KartBul bul(park().state());
    timed(state, "newest tickets", bul.tBilet2, [&] { bul.BiletAra({}); });
}

void FinderTicketsByPnr(benchmark::State &state)
{
    park().ensureGuests();
    const QStringList pnrs = ticketPnrs();
    KartBul bul(park().state());
    qsizetype next = 0;
    timed(state, "tickets by PNR", bul.tBilet2, [&] { bul.BiletAra(pnrs[next++ % pnrs.size()]); });
}

void FinderCardsByCardNumber(benchmark::State &state)
{
    park().ensureGuests();
    const QStringList cards = sample(u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST "
                                     "WHERE CARDNO <> '' AND ID % 9973 = 0"_s);
    KartBul bul(park().state());
    qsizetype next = 0;
    timed(state, "cards by card number", bul.tKart2,
        [&] { bul.KartAra(cards[next++ % cards.size()]); });
}

void FinderCardsByNationalId(benchmark::State &state)
{
    park().ensureGuests();
    const QStringList ids = sample(u"SELECT IDNO FROM PACKAGETOUR_RESERVATION_GUEST "
                                   "WHERE IDNO <> '' AND ID % 9973 = 0"_s);
    KartBul bul(park().state());
    qsizetype next = 0;
    timed(state, "cards by national id", bul.tKart2,
        [&] { bul.GridFilterTCKNo(ids[next++ % ids.size()]); });
}

// The filter row with two columns set: the first four characters of a PNR and the guest type.
// The filter lifts the row limit, so every matching row is read.
void FinderTwoColumnFilter(benchmark::State &state)
{
    park().ensureGuests();
    const QStringList pnrs = ticketPnrs();
    KartBul bul(park().state());
    qsizetype next = 0;
    timed(state, "tickets by PNR prefix and type", bul.tBilet2, [&] {
        FilterList filter;
        filter.add(FilterCondition {u"PNR"_s, ColumnKind::Text, FilterOperator::Equal,
            {pnrs[next++ % pnrs.size()].left(4)}, {}});
        filter.add(
            FilterCondition {u"TYPE"_s, ColumnKind::Text, FilterOperator::Equal, {u"ADULT"_s}, {}});
        if (!bul.filtreDegisti(KartBul::Liste::Bilet, filter))
            throw std::runtime_error("the filter was refused");
    });
}

} // namespace

BENCHMARK(FinderNewestCards)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderNewestTickets)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderTicketsByPnr)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderCardsByCardNumber)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderCardsByNationalId)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderTwoColumnFilter)->Unit(benchmark::kMillisecond)->MinTime(2);
