// A park's day on one server: N booths, each its own process with its own connection running
// the booth's own completion (bench/soak/SoakClient.cpp), sell a day's mix for a fixed time
// against one PostgreSQL holding a year of sales, optionally with a supervisor running the
// finder's lists and the year's analysis in a loop on the standby or on the primary. Reported:
// sales per second, completion time p50/p99, retries after a deadlock or serialization failure,
// failures left to the cashier, places sold beyond a quota, operations out of balance, and the
// shares of the machine's two cores used in all, by the booths, the primary and the standby.
// The standby runs nice, so that it takes only what the primary leaves, as on a machine of its
// own.
//
//   NESK_SOAK_BOOTHS           booth counts to run without a supervisor (default "1,5,20")
//   NESK_SOAK_ANALYSIS_BOOTHS  booth count of the runs with the analysis (default 20; 0: none)
//   NESK_SOAK_SECONDS          length of each run (default 10)
//   NESK_SOAK_GUESTS_PER_DAY   the history's guests per day over 365 days (default 3000)
#include "support/ReplicatedServers.h"
#include "support/TestDatabases.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariable(name).toInt(&ok);
    return ok ? value : fallback;
}

QList<int> envList(const char *name, const QList<int> &fallback)
{
    const QString text = qEnvironmentVariable(name);
    if (text.trimmed().isEmpty())
        return fallback;
    QList<int> values;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        values << part.trimmed().toInt();
    return values;
}

// The product whose quota every run sells out.
constexpr int QuotaProduct = 4903;
constexpr int FirstBooth = 101;

// The primary with a year of sales and its standby, made once per benchmark binary.
class SoakPark
{
public:
    SoakPark()
        : servers(u"soak"_s,
              {u"fsync = off"_s, u"max_connections = 250"_s, u"shared_buffers = 256MB"_s}, true)
    {
        servers.useThePrimaryForTestDatabases();
        const QString catalog = TestDatabases::instance().parkCatalog();
        QProcess generate;
        generate.setProcessChannelMode(QProcess::ForwardedChannels);
        generate.start(u"bash"_s,
            {QStringLiteral(NESK_SOURCE_DIR "/db/generate-sales"), u"--database"_s, catalog,
                u"--days"_s, u"365"_s, u"--guests-per-day"_s,
                QString::number(envInt("NESK_SOAK_GUESTS_PER_DAY", 3000))});
        if (!generate.waitForFinished(-1) || generate.exitCode() != 0)
            throw std::runtime_error("db/generate-sales failed");
        run(u"INSERT INTO TOUR_PARK_BOOTH (ID, PORTALID, BOOTHNO, NAME)"
            " SELECT (SELECT MAX(ID) FROM TOUR_PARK_BOOTH) + G, 282, G::TEXT, 'Gişe ' || G"
            " FROM generate_series(%1, %2) G"_s.arg(FirstBooth).arg(FirstBooth + 99));
        // The day's other products never run out; the evening ticket's quota is set per run.
        run(u"UPDATE PACKAGETOUR SET QUOTA = RESCOUNT + 10000000 WHERE ID IN (4901, 4902, 4925)"_s);
        run(u"VACUUM ANALYZE"_s);
        if (!servers.waitForStandby(600000))
            throw std::runtime_error("the standby did not catch up");
        park = ReplicatedServers::connectionString(servers.primaryPort(), catalog);
        standby = ReplicatedServers::connectionString(servers.standbyPort(), catalog);
        std::fprintf(stderr, "soak: %lld guest rows of history\n",
            value(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s).toLongLong());
    }

    QVariant value(const QString &sql)
    {
        QSqlQuery q = query(sql);
        return q.next() ? q.value(0) : QVariant();
    }
    void run(const QString &sql) { query(sql); }

    ReplicatedServers servers;
    QString park;
    QString standby;

    QSqlQuery query(const QString &sql)
    {
        QSqlDatabase db = QSqlDatabase::contains(u"soak"_s)
            ? QSqlDatabase::database(u"soak"_s)
            : QSqlDatabase::addDatabase(u"QPSQL"_s, u"soak"_s);
        if (!db.isOpen()) {
            db.setHostName(u"127.0.0.1"_s);
            db.setPort(servers.primaryPort());
            db.setUserName(u"postgres"_s);
            db.setDatabaseName(TestDatabases::instance().parkCatalog());
            if (!db.open())
                throw std::runtime_error(db.lastError().text().toStdString());
        }
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw std::runtime_error((q.lastError().text() + u" in "_s + sql).toStdString());
        return q;
    }
};

SoakPark &soakPark()
{
    static SoakPark instance;
    return instance;
}

// Busy and total jiffies of the whole machine.
std::pair<qint64, qint64> machineCpu()
{
    QFile stat(u"/proc/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    qint64 total = 0;
    qint64 idle = 0;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        total += fields[i].toLongLong();
        if (i == 4 || i == 5)
            idle += fields[i].toLongLong();
    }
    return {total - idle, total};
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype index = std::min(values.size() - 1, qsizetype(p * double(values.size())));
    return values[index];
}

enum class Analysis { None = 0, Standby = 1, Primary = 2 };

void Soak(benchmark::State &state)
{
    SoakPark &park = soakPark();
    const int booths = int(state.range(0));
    const auto analysis = Analysis(state.range(1));
    const int seconds = envInt("NESK_SOAK_SECONDS", 10);
    const QString client = QStringLiteral(NESK_SOAK_CLIENT);

    for (auto _ : state) {
        // The evening ticket has places for about half the run.
        const int places = 10 * seconds;
        park.run(u"UPDATE PACKAGETOUR SET QUOTA = RESCOUNT + %1 WHERE ID = %2"_s.arg(places).arg(
            QuotaProduct));
        const qint64 rescountBefore
            = park.value(u"SELECT RESCOUNT FROM PACKAGETOUR WHERE ID = %1"_s.arg(QuotaProduct))
                  .toLongLong();
        const qint64 lastBefore
            = park.value(u"SELECT COALESCE(MAX(ID), 0) FROM PACKAGETOUR_RESERVATION"_s)
                  .toLongLong();

        std::vector<std::unique_ptr<QProcess>> clients;
        const auto start = [&](const QStringList &arguments) {
            auto process = std::make_unique<QProcess>();
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->start(client, arguments);
            clients.push_back(std::move(process));
        };
        for (int i = 0; i < booths; ++i)
            start({u"booth"_s, park.park, QString::number(FirstBooth + i),
                QString::number(seconds)});
        if (analysis != Analysis::None)
            start({u"supervisor"_s, park.park,
                analysis == Analysis::Standby ? park.standby : QString(),
                QString::number(seconds)});
        for (const auto &process : clients) {
            while (!process->canReadLine())
                if (!process->waitForReadyRead(300000))
                    throw std::runtime_error("a soak client did not get ready");
            if (process->readLine().trimmed() != "ready")
                throw std::runtime_error("a soak client did not start");
        }
        const auto cpuBefore = machineCpu();
        const double primaryBefore = park.servers.cpuSeconds(false);
        const double standbyBefore = park.servers.cpuSeconds(true);
        QElapsedTimer wall;
        wall.start();
        for (const auto &process : clients) {
            process->write("go\n");
            process->waitForBytesWritten();
        }
        QList<double> times;
        int retries = 0;
        int soldOut = 0;
        int failures = 0;
        double boothCpu = 0;
        QJsonObject supervisor;
        // Sessions waiting for a lock (a product row, the quota), sampled while the day runs.
        double lockWaits = 0;
        int samples = 0;
        QMap<QString, int> waits;
        for (bool running = true; running;) {
            running = false;
            for (const auto &process : clients) {
                if (process->state() != QProcess::NotRunning) {
                    running = true;
                    process->waitForFinished(200);
                    break;
                }
            }
            if (running && wall.elapsed() < seconds * 1000LL) {
                lockWaits += park.value(u"SELECT COUNT(*) FROM pg_stat_activity"
                                        " WHERE wait_event_type = 'Lock'"_s)
                                 .toDouble();
                ++samples;
                // What the waiters wait for: the lock's kind and the statement waiting.
                if (qEnvironmentVariableIsSet("NESK_SOAK_VERBOSE")) {
                    QSqlQuery q = park.query(u"SELECT wait_event || ' | ' || LEFT(REGEXP_REPLACE("
                                             "query, '\\s+', ' ', 'g'), 70) FROM pg_stat_activity"
                                             " WHERE wait_event_type = 'Lock'"_s);
                    while (q.next())
                        ++waits[q.value(0).toString()];
                }
            }
            if (wall.elapsed() > (seconds + 300) * 1000LL)
                throw std::runtime_error("a soak client did not finish");
        }
        for (const auto &process : clients) {
            const QByteArray out = process->readAllStandardOutput().trimmed();
            const QJsonObject result = QJsonDocument::fromJson(out.split('\n').last()).object();
            if (!result.contains(u"booth"_s)) {
                supervisor = result;
                continue;
            }
            for (const QJsonValue &t : result[u"times"_s].toArray())
                times << t.toDouble();
            retries += result[u"retries"_s].toInt();
            soldOut += result[u"soldOut"_s].toInt();
            const QJsonArray texts = result[u"failures"_s].toArray();
            failures += int(texts.size());
            for (const QJsonValue &text : texts)
                std::fprintf(stderr, "booth %d: %s\n", result[u"booth"_s].toInt(),
                    qPrintable(text.toString()));
            boothCpu += result[u"cpu"_s].toDouble();
            if (qEnvironmentVariableIsSet("NESK_SOAK_VERBOSE"))
                std::fprintf(stderr, "booth %d stored per kind: %s\n", result[u"booth"_s].toInt(),
                    QJsonDocument(result[u"perKind"_s].toArray()).toJson(QJsonDocument::Compact).constData());
        }
        const double elapsed = double(wall.nsecsElapsed()) / 1e9;
        const auto cpuAfter = machineCpu();
        const double primaryCpu = park.servers.cpuSeconds(false) - primaryBefore;
        const double standbyCpu = park.servers.cpuSeconds(true) - standbyBefore;
        state.SetIterationTime(elapsed);

        const qint64 placesSold
            = park.value(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST G"
                         " JOIN PACKAGETOUR_RESERVATION R ON R.ID = G.RESID"
                         " WHERE R.ID > %1 AND R.PACKAGETOURID = %2 AND G.ISDELETED = 0"_s
                             .arg(lastBefore)
                             .arg(QuotaProduct))
                  .toLongLong();
        const qint64 rescountAfter
            = park.value(u"SELECT RESCOUNT FROM PACKAGETOUR WHERE ID = %1"_s.arg(QuotaProduct))
                  .toLongLong();
        const qint64 oversold = std::max<qint64>(0, placesSold - places)
            + qAbs(rescountAfter - rescountBefore - placesSold);
        const qint64 unbalanced
            = park.value(u"SELECT COUNT(*) FROM (SELECT R.OPERATIONID,"
                         " SUM(COALESCE(R.PAYMENTCASH, 0) + COALESCE(R.PAYMENTCARD, 0)"
                         " + COALESCE(R.PAYMENTOPEN, 0) - R.TOTAL) AS FARK"
                         " FROM PACKAGETOUR_RESERVATION R WHERE R.ID > %1"
                         " GROUP BY R.OPERATIONID) O WHERE O.OPERATIONID IS NULL"
                         " OR ABS(O.FARK) >= 0.005"_s.arg(lastBefore))
                  .toLongLong();

        // Every sale a booth counts as stored is one operation in the database, once.
        const qint64 operations
            = park.value(u"SELECT COUNT(DISTINCT OPERATIONID) FROM PACKAGETOUR_RESERVATION"
                         " WHERE ID > %1"_s.arg(lastBefore))
                  .toLongLong();
        const double machine = double(cpuAfter.first - cpuBefore.first)
            / double(std::max<qint64>(1, cpuAfter.second - cpuBefore.second));
        state.counters["sales_per_s"] = double(times.size()) / elapsed;
        state.counters["p50_ms"] = percentile(times, 0.50);
        state.counters["p99_ms"] = percentile(times, 0.99);
        state.counters["retries"] = retries;
        state.counters["cashier_failures"] = failures;
        state.counters["sold_out"] = soldOut;
        state.counters["oversold"] = double(oversold);
        state.counters["quota_places"] = places;
        state.counters["quota_sold"] = double(placesSold);
        state.counters["unbalanced"] = double(unbalanced);
        state.counters["lock_waiters"] = samples > 0 ? lockWaits / samples : 0;
        for (auto it = waits.cbegin(); it != waits.cend(); ++it)
            std::fprintf(stderr, "lock waits: %6d  %s\n", it.value(), qPrintable(it.key()));
        state.counters["operations_not_sales"] = double(qAbs(operations - times.size()));
        // Shares of the machine's two cores: all of it, and the booths' own processes.
        state.counters["machine_cpu"] = machine;
        state.counters["booth_cpu"] = boothCpu / elapsed / 2.0;
        state.counters["primary_cpu"] = primaryCpu / elapsed / 2.0;
        state.counters["standby_cpu"] = standbyCpu / elapsed / 2.0;
        if (analysis != Analysis::None) {
            QList<double> runs;
            for (const QJsonValue &t : supervisor[u"analyses"_s].toArray())
                runs << t.toDouble();
            state.counters["analyses"] = double(runs.size());
            state.counters["analysis_p50_ms"] = percentile(runs, 0.5);
            for (const QJsonValue &text : supervisor[u"failures"_s].toArray())
                std::fprintf(stderr, "supervisor: %s\n", qPrintable(text.toString()));
            std::fprintf(stderr, "supervisor's read connection: %s\n",
                qPrintable(supervisor[u"readState"_s].toString()));
        }
    }
}

void add(int booths, Analysis analysis)
{
    benchmark::RegisterBenchmark("Soak", Soak)
        ->ArgNames({"booths", "analysis"})
        ->Args({booths, int(analysis)})
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
}

// Registered before main() runs the benchmarks: the runs come from the environment.
[[maybe_unused]] const bool registered = [] {
    for (const int booths : envList("NESK_SOAK_BOOTHS", {1, 5, 20}))
        add(booths, Analysis::None);
    if (const int booths = envInt("NESK_SOAK_ANALYSIS_BOOTHS", 20); booths > 0) {
        add(booths, Analysis::Standby);
        add(booths, Analysis::Primary);
    }
    return true;
}();

} // namespace
