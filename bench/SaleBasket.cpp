// Adding one guest to the basket (session tag, price function, post, totals) against the
// demo park, and recomputing the totals of a 50-row basket. The add reports how many
// statements the server ran per guest (from its transaction counter).
#include "booth/KisiTipi.h"
#include "sale/SatisEkrani.h"
#include "support/BoothFixture.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// A logged-in booth with its sale screen. The screen is built on the booth's state, so it is
// created after the login and, being declared last, destroyed first.
struct Booth
{
    Booth()
    {
        booth.prepareBooth12();
        if (!booth.startAndLogIn())
            qFatal(
                "the demo booth did not start: %s", qPrintable(booth.prompt.messages.join(u'\n')));
        MainState &s = booth.state();
        satis = std::make_unique<SatisEkrani>(s);
        satis->FormShow();
    }
    qint64 transactions()
    {
        Connection &db = booth.state().connections.DB;
        // PostgreSQL holds back a session's statistics for a while; this makes the pending ones
        // show up in the next reading.
        db.execute(u"SELECT pg_stat_force_next_flush()"_s);
        QSqlQuery q = db.execute(
            u"SELECT xact_commit FROM pg_stat_database WHERE datname = current_database()"_s);
        q.next();
        return q.value(0).toLongLong();
    }

    BoothFixture booth;
    std::unique_ptr<SatisEkrani> satis;
};

Booth &booth()
{
    // Both benchmarks share this booth, so each clears the basket before it starts.
    static Booth instance;
    return instance;
}

void AddOneGuest(benchmark::State &state)
{
    Booth &b = booth();
    MainState &s = b.booth.state();
    b.satis->sepet.temizle(false);
    b.satis->urunSec(4901);
    const qint64 before = b.transactions();
    // The reading of the counter is itself two statements.
    const qint64 counting = b.transactions() - before;
    const qint64 start = b.transactions();
    qint64 adds = 0;
    for (auto _ : state) {
        b.satis->sepet.btnKisiSec(KisiTipi::Yetiskin);
        ++adds;
    }
    const qint64 statements = b.transactions() - start - counting;
    state.counters["statements_per_add"] = double(statements) / double(adds);
    // Equal guests must merge into one row whose quantity is the number of adds; otherwise the
    // figure would describe different work.
    if (s.TSepet.size() != 1 || s.TSepet.first().MIKTAR != adds
        || !b.booth.prompt.messages.isEmpty())
        state.SkipWithError("the guests did not all go into one basket row");
}

void RecalcTotals50Rows(benchmark::State &state)
{
    Booth &b = booth();
    MainState &s = b.booth.state();
    s.TSepet.clear();
    // Rows go straight into the state, with prices from 450 to 1062.5, quantities 1 to 4 and
    // distinct keys.
    for (int i = 0; i < 50; ++i) {
        TSepetKaydi satir;
        satir.URUNID = s.TUrun.at(i % s.TUrun.size()).ID;
        satir.MIKTAR = 1 + i % 4;
        satir.FIYAT = 450.0 + i * 12.5;
        satir.KISITIPI = i % 3;
        satir.ANAHTAR = QString::number(i);
        s.TSepet.append(satir);
    }
    for (auto _ : state) {
        b.satis->odeme.RecalcTotals();
        benchmark::DoNotOptimize(s.FSepetToplam);
    }
}

} // namespace

BENCHMARK(AddOneGuest)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(RecalcTotals50Rows)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
