// Single-use campaign codes from a text file of 100,000 lines (a large partner batch) into
// the park database, through the operations window's logic (KampanyaKoduAktarimi): reading
// and checking the lines, the lookup of codes already stored and the inserts, part by part in
// one transaction. Each iteration imports into a campaign of its own. The progress callback
// counts its calls, which is where the window paints and offers "İptal".
#include "admin/KampanyaKoduAktarimi.h"
#include "data/Connection.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabases.h"

#include <QSqlQuery>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

void CampaignCodeImport(benchmark::State &state)
{
    const int lines = int(state.range(0));
    Connection db(u"bench"_s);
    db.setConnectionString(TestDatabases::instance().parkConnectionString());
    ScriptedPrompt prompt;
    KampanyaKoduAktarimi aktarim(db, prompt, 282);
    int run = 0;
    qint64 parts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++run;
        QSqlQuery q = db.execute(u"INSERT INTO PACKAGETOUR_CAMPAIGN (PORTALID, NAME) VALUES"
                                 " (282, ?) RETURNING ID"_s,
            {u"Bench %1"_s.arg(run)});
        q.next();
        const int campaign = q.value(0).toInt();
        QByteArray bytes;
        for (int i = 0; i < lines; ++i)
            bytes += u"BENCH-%1-%2\r\n"_s.arg(run).arg(i, 6, 10, QChar(u'0')).toUtf8();
        state.ResumeTiming();
        const auto rapor = aktarim.aktar(campaign, KampanyaKoduAktarimi::satirlar(bytes),
            [&parts](const KampanyaKoduAktarimi::Rapor &, int) {
                ++parts;
                return true;
            });
        if (rapor.eklenen != lines)
            state.SkipWithError("not every line was stored");
    }
    state.counters["lines/s"] = benchmark::Counter(
        double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["progress calls"] = double(parts) / double(state.iterations());
}

} // namespace

BENCHMARK(CampaignCodeImport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
