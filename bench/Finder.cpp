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
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

qint64 guestRowsWanted()
{
    bool ok = false;
    const qint64 rows = qEnvironmentVariable("NESK_BENCH_GUEST_ROWS").toLongLong(&ok);
    return ok && rows > 0 ? rows : 10000000;
}

QString parkCatalog()
{
    const QString named = qEnvironmentVariable("NESK_BENCH_DATABASE");
    return named.isEmpty() ? TestDatabases::instance().parkCatalog() : named;
}

// A booth whose booth panel is shown (all users' sales), logged in at level 5.
struct Booth
{
    Booth()
        : state(RunMode(), dir.path() + u"/"_s, dir.path() + u"/Config.ini"_s, prompt)
    {
        state.connections.DB.setConnectionString(
            TestDatabases::instance().connectionString(parkCatalog()));
        state.FUserId = 4;
        state.FAdminLevel = 5;
        state.FNeskUrunFarkli = u"0"_s;
    }

    QTemporaryDir dir;
    ScriptedPrompt prompt;
    MainState state;
};

Booth &booth()
{
    static Booth b;
    return b;
}

QVariant scalar(const QString &sql)
{
    RecordSet set;
    set.open(booth().state.connections.DB, sql);
    return set.isEmpty() ? QVariant() : set.value(0);
}

void ensureGuests()
{
    static bool done = false;
    if (done)
        return;
    const qint64 wanted = guestRowsWanted();
    const qint64 have
        = scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s).toLongLong();
    if (have < wanted) {
        QProcess generate;
        generate.setProcessChannelMode(QProcess::ForwardedChannels);
        generate.start(u"bash"_s,
            {QStringLiteral(NESK_SOURCE_DIR "/db/generate-sales"), u"--database"_s, parkCatalog(),
                u"--days"_s, u"3650"_s, u"--guest-rows"_s, QString::number(wanted - have)});
        if (!generate.waitForFinished(-1) || generate.exitCode() != 0)
            throw std::runtime_error("db/generate-sales failed");
    }
    std::fprintf(stderr, "finder bench: %lld guest rows\n",
        scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s).toLongLong());
    done = true;
}

// Values to look up, from rows spread over the whole history.
QStringList sample(const QString &sql)
{
    RecordSet set;
    set.open(booth().state.connections.DB, sql);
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
    plan.open(booth().state.connections.DB, u"EXPLAIN (ANALYZE, BUFFERS) "_s + sql);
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
    ensureGuests();
    KartBul bul(booth().state);
    timed(state, "newest cards", bul.tKart2, [&] { bul.KartAra({}); });
}

void FinderNewestTickets(benchmark::State &state)
{
    ensureGuests();
    KartBul bul(booth().state);
    timed(state, "newest tickets", bul.tBilet2, [&] { bul.BiletAra({}); });
}

void FinderTicketsByPnr(benchmark::State &state)
{
    ensureGuests();
    const QStringList pnrs = ticketPnrs();
    KartBul bul(booth().state);
    qsizetype next = 0;
    timed(state, "tickets by PNR", bul.tBilet2, [&] { bul.BiletAra(pnrs[next++ % pnrs.size()]); });
}

void FinderCardsByCardNumber(benchmark::State &state)
{
    ensureGuests();
    const QStringList cards = sample(u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST "
                                     "WHERE CARDNO <> '' AND ID % 9973 = 0"_s);
    KartBul bul(booth().state);
    qsizetype next = 0;
    timed(state, "cards by card number", bul.tKart2,
        [&] { bul.KartAra(cards[next++ % cards.size()]); });
}

void FinderCardsByNationalId(benchmark::State &state)
{
    ensureGuests();
    const QStringList ids = sample(u"SELECT IDNO FROM PACKAGETOUR_RESERVATION_GUEST "
                                   "WHERE IDNO <> '' AND ID % 9973 = 0"_s);
    KartBul bul(booth().state);
    qsizetype next = 0;
    timed(state, "cards by national id", bul.tKart2,
        [&] { bul.GridFilterTCKNo(ids[next++ % ids.size()]); });
}

// The filter row with two columns set: the first four characters of a PNR and the guest type.
// The filter lifts the row limit, so every matching row is read.
void FinderTwoColumnFilter(benchmark::State &state)
{
    ensureGuests();
    const QStringList pnrs = ticketPnrs();
    KartBul bul(booth().state);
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
