// The park database at a million guest rows: the card and ticket finder's reads (by PNR, card
// number, national id, and the newest hundred) and the completion procedure per sale line,
// through the program's own connection code. The bench's park database is filled by
// db/generate-sales first (about 35 s), unless it holds a million guests already.
//
// Each benchmark reports the median and the 95th percentile of its calls in milliseconds.
#include "BenchConnection.h"
#include "BuildInfo.h"
#include "data/Connection.h"
#include "data/RecordSet.h"
#include "data/Transaction.h"
#include "sale/SatisTamamlama.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 guestRowsWanted = 1000000;

Connection &park()
{
    return benchParkConnection();
}

// First value of the first row. An empty result gives an invalid QVariant, which toLongLong turns
// into 0.
QVariant scalar(const QString &sql, const QVariantList &parameters = {})
{
    RecordSet set;
    set.open(park(), sql, parameters);
    return set.isEmpty() ? QVariant() : set.value(0);
}

void ensureMillionGuests()
{
    // The benchmark library may enter a benchmark function several times while it looks for an
    // iteration count; the flag keeps the count query to one successful pass per process.
    static bool done = false;
    if (done)
        return;
    if (scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s).toLongLong()
        < guestRowsWanted) {
        QProcess generate;
        generate.setProcessChannelMode(QProcess::ForwardedChannels);
        generate.start(u"bash"_s,
            {QStringLiteral(NESK_SOURCE_DIR "/db/generate-sales"), u"--database"_s,
                TestDatabases::instance().parkCatalog()});
        // Waits ten minutes at most. A timeout, a failed start or a non-zero exit code throws with
        // the flag still unset.
        if (!generate.waitForFinished(600000) || generate.exitCode() != 0)
            throw std::runtime_error("db/generate-sales failed");
    }
    done = true;
}

// Values to look up: taken from rows spread over the whole history.
QStringList sample(const QString &sql)
{
    RecordSet set;
    set.open(park(), sql);
    QStringList values;
    for (set.first(); !set.eof(); set.next())
        values << set.value(0).toString();
    // finderRead indexes this list and takes a remainder by its size, so an empty list must stop
    // here.
    if (values.isEmpty())
        throw std::runtime_error("no sample values for " + sql.toStdString());
    return values;
}

// Sorts the caller's vector in place and picks by index, without interpolation: of 100 calls the
// median is element 50 and the 95th percentile element 95. With no calls, no counters are set.
void report(benchmark::State &state, std::vector<double> &millis)
{
    if (millis.empty())
        return;
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p95_ms"] = millis[std::min(millis.size() - 1, millis.size() * 95 / 100)];
}

// Keeps a duration per call, because the library's own timing gives only a mean and the
// percentiles need the single values. The vector grows after the clock has been read, so its cost
// stays out of the recorded durations.
template<typename Call>
void timed(benchmark::State &state, Call call)
{
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        call();
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    report(state, millis);
}

// The finder's list statement as its table dataset writes it on PostgreSQL.
void finderRead(benchmark::State &state, const QString &view, const QString &order,
    const QString &column, const QString &sampleSql)
{
    // Must come before sample, which reads its values from the filled tables.
    ensureMillionGuests();
    // Without a column the list holds one empty string. It is never bound, but keeps the remainder
    // below valid.
    const QStringList values = column.isEmpty() ? QStringList {QString()} : sample(sampleSql);
    const QString where = column.isEmpty() ? QString() : u" WHERE ( (%1 = ?) ) "_s.arg(column);
    const QString sql = u"SELECT  * FROM %1%2 ORDER BY %3 LIMIT 100"_s.arg(view, where, order);
    qsizetype next = 0;
    int rows = 0;
    timed(state, [&] {
        RecordSet set;
        set.open(park(), sql, column.isEmpty() ? QVariantList {} : QVariantList {values[next]});
        // Steps through the samples in a circle, so successive reads ask for different values;
        // with three samples the order is 0, 1, 2, 0.
        next = (next + 1) % values.size();
        rows += set.recordCount();
    });
    // The summed rows are divided by the iterations: 40 rows over 10 reads are reported as 4.
    state.counters["rows_per_read"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

void FinderTicketsByPnr(benchmark::State &state)
{
    // The remainder test picks about one reservation in 997 across the whole id range, and the
    // join keeps to tours that need no card.
    finderRead(state, u"VW_TOURTICKETLIST"_s, u"RESID DESC, SERINO"_s, u"PNR"_s,
        u"SELECT PNR FROM PACKAGETOUR_RESERVATION R JOIN PACKAGETOUR T ON T.ID = "
        "R.PACKAGETOURID WHERE T.ISCARDREQUIRED = 0 AND R.ID % 997 = 0"_s);
}

void FinderCardsByCardNumber(benchmark::State &state)
{
    // The comparison with the empty string also drops NULL card numbers, since it is not true for
    // them.
    finderRead(state, u"VW_TOURCARDLIST"_s, u"RESID DESC"_s, u"CARDNO"_s,
        u"SELECT CARDNO FROM PACKAGETOUR_RESERVATION_GUEST WHERE CARDNO <> '' "
        "AND ID % 997 = 0"_s);
}

void FinderCardsByNationalId(benchmark::State &state)
{
    finderRead(state, u"VW_TOURCARDLIST"_s, u"RESID DESC"_s, u"IDNO"_s,
        u"SELECT IDNO FROM PACKAGETOUR_RESERVATION_GUEST WHERE IDNO <> '' "
        "AND ID % 997 = 0"_s);
}

void FinderNewestTickets(benchmark::State &state)
{
    // An empty column name means no WHERE clause and no sampling: just the first hundred in the
    // finder's order.
    finderRead(state, u"VW_TOURTICKETLIST"_s, u"RESID DESC, SERINO"_s, {}, {});
}

void FinderNewestCards(benchmark::State &state)
{
    finderRead(state, u"VW_TOURCARDLIST"_s, u"RESID DESC"_s, {}, {});
}

// One sale line of two adult tickets stored and committed as the booth stores it: basket
// profile, completion procedure with its people list, operation id and payments.
void CompletionPerSaleLine(benchmark::State &state)
{
    ensureMillionGuests();
    Connection &db = park();
    RecordSet login;
    // The login runs once, outside the timed calls; its session is passed to each completion.
    login.open(db,
        db.dialect().procedureCall(
            u"SP_PORTAL_LOGIN"_s, {u"@EMAIL"_s, u"@PASSORRESID"_s, u"@ISCORP"_s, u"@PORTALID"_s}),
        {u"seviye5@kavrupol.demo"_s, u"Kavrupol-5"_s, true, u"282"_s});
    const QString session = login.value(u"SESSION"_s).toString();
    const QString call = SatisTamamlama::completeResCall(db.dialect());
    // A null that still carries the int type, for the integer parameters left without a value.
    const QVariant noInt(QMetaType::fromType<int>());
    int refused = 0;
    timed(state, [&] {
        // The transaction spans the basket insert, the procedure and the update, so the recorded
        // time includes the commit of a successful sale.
        Transaction sale(db);
        // A new id for each call; the same value keys the profile row and is handed to the
        // procedure.
        const QString basket = QUuid::createUuid().toString();
        db.execute(
            u"INSERT INTO BASKET_PROFILE (UID, CREATEDATE, PORTALID, STATUS, BASKETTOTAL, "
            "BASKETTOTALCURRENCYID, BASKETNAME, HOTELID, LANGUAGE) VALUES (?, LOCALTIMESTAMP, "
            "282, 3, 900, 142, 'bench', 0, 'TR')"_s,
            {basket});
        QString xml = u"<PEOPLE>"_s;
        // Two people at 450.00 each make up the 900 that the basket profile, the procedure call
        // and the cash payment all carry. The amounts and the number of people have to be changed
        // together.
        for (int i = 1; i <= 2; ++i)
            xml += u"<PERSON         UID    ='%1'        TYPE   ='ADULT'        NAME   ='Misafir'"
                   "        DEPART =''        AUTHOR =''        PERSON_TOTAL_AMOUNT='450.00'"
                   "        SORTORDER='%2'        SURNAME='Bir'></PERSON>"_s
                       .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                       .arg(i);
        xml += u"</PEOPLE>"_s;
        RecordSet result;
        result.open(db, call,
            {basket, xml, QDate::currentDate(), session, 4901, 2, 0, 0, 0, 0, 900.0, noInt, 282,
                u"TRY"_s, 900.0, u"TRY"_s, true, noInt, 1444, noInt, QString(), 1, QString(), 0.0,
                2, u"12"_s});
        const qint64 resId = result.value(u"RESID"_s).toLongLong();
        // A refused line leaves before the commit. It is counted, and its duration still enters
        // the percentiles, so the timings should be read together with the refused counter.
        if (resId < 1) {
            ++refused;
            return;
        }
        db.execute(u"UPDATE PACKAGETOUR_RESERVATION SET OPERATIONID = ?, PAYMENTCASH = 900 "
                   "WHERE ID = ?"_s,
            {resId, resId});
        sale.commit();
    });
    state.counters["refused"] = refused;
}

} // namespace

BENCHMARK(FinderTicketsByPnr)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderCardsByCardNumber)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderCardsByNationalId)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderNewestTickets)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(FinderNewestCards)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(CompletionPerSaleLine)->Unit(benchmark::kMillisecond)->MinTime(2);
