// The pivot analysis over a year of sales (about a million guest rows, db/generate-sales):
// the time to open the view and aggregate it under the starting layout through the window's
// own logic (Analiz), beside the bare SQL GROUP BY of the same totals, and the peak resident
// memory of the process after the analysis ran. NESK_BENCH_GUEST_ROWS sets another size,
// NESK_BENCH_DATABASE names an already filled park database instead of this binary's clone.
//
// Targets on the development machine: under 3 s and under 200 MB.
#include "reports/Analiz.h"
#include "app/MainState.h"
#include "data/Connection.h"
#include "data/RecordSet.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

qint64 guestRowsWanted()
{
    bool ok = false;
    const qint64 rows = qEnvironmentVariable("NESK_BENCH_GUEST_ROWS").toLongLong(&ok);
    return ok && rows > 0 ? rows : 1000000;
}

QString parkCatalog()
{
    const QString named = qEnvironmentVariable("NESK_BENCH_DATABASE");
    return named.isEmpty() ? TestDatabases::instance().parkCatalog() : named;
}

struct Booth
{
    Booth()
        : state(RunMode(), dir.path() + u"/"_s, dir.path() + u"/Config.ini"_s, prompt)
    {
        state.connections.DB.setConnectionString(
            TestDatabases::instance().connectionString(parkCatalog()));
        state.FUserId = 4;
        state.FAdminLevel = 10;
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
                u"--days"_s, u"365"_s, u"--guest-rows"_s, QString::number(wanted - have)});
        if (!generate.waitForFinished(-1) || generate.exitCode() != 0)
            throw std::runtime_error("db/generate-sales failed");
    }
    std::fprintf(stderr, "analysis bench: %lld guest rows\n",
        scalar(u"SELECT COUNT(*) FROM PACKAGETOUR_RESERVATION_GUEST"_s).toLongLong());
    done = true;
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_AnalysisDefaultLayout(benchmark::State &state)
{
    ensureGuests();
    Analiz analiz(booth().state);
    analiz.ilkTarih = QDate::currentDate().addDays(-364);
    analiz.sonTarih = QDate::currentDate();
    for (auto _ : state)
        analiz.Raporla();
    const PivotModeli &model = analiz.model;
    state.counters["cells"] = model.hucreSayisi();
    state.counters["guests"] = model.deger(model.satirSayisi() - 1,
        int(model.yerlesim().veriler.indexOf(u"Adet"_s)) + model.degerSutunu()
            - int(model.yerlesim().veriler.size()));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_AnalysisDefaultLayout)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same totals grouped by the server, as the yardstick.
void BM_BareGroupBy(benchmark::State &state)
{
    ensureGuests();
    const QString sql = u"SELECT NeskYeri, Kart_Bilet, Urun, Bireysel_Kurumsal, SUM(Adet), "
                        u"SUM(Tutar) FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = 282 AND "
                        u"SatisTarihi BETWEEN CURRENT_DATE - 364 AND CURRENT_DATE "
                        u"GROUP BY NeskYeri, Kart_Bilet, Urun, Bireysel_Kurumsal"_s;
    qint64 groups = 0;
    for (auto _ : state) {
        RecordSet set;
        set.open(booth().state.connections.DB, sql);
        groups = set.recordCount();
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_BareGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
