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
#include "GuestRowsPark.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// A year of sales, read by a level-10 user.
GuestRowsPark &park()
{
    static GuestRowsPark p(1000000, 365, "analysis bench", 4, 10);
    return p;
}

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_AnalysisDefaultLayout(benchmark::State &state)
{
    park().ensureGuests();
    Analiz analiz(park().state());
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
    park().ensureGuests();
    const QString sql = u"SELECT NeskYeri, Kart_Bilet, Urun, Bireysel_Kurumsal, SUM(Adet), "
                        u"SUM(Tutar) FROM VW_TOUR_SALES_TOTAL WHERE PORTALID = 282 AND "
                        u"SatisTarihi BETWEEN CURRENT_DATE - 364 AND CURRENT_DATE "
                        u"GROUP BY NeskYeri, Kart_Bilet, Urun, Bireysel_Kurumsal"_s;
    qint64 groups = 0;
    for (auto _ : state) {
        RecordSet set;
        set.open(park().state().connections.DB, sql);
        groups = set.recordCount();
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_BareGroupBy)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
