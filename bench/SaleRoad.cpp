// The whole road of one sale through the main window, worked by control names as a cashier
// does: the first tile click to the receipt closed in the register simulator, then "Yeni Satış"
// for the next guest. Two adults and a child of the day ticket, cash with the fill button.
//
// SaleRoad/pause:50 runs the completion with its shipped pause after each procedure call,
// SaleRoad/pause:0 without it; the counter pause_ms is what the pauses add to one sale.
// SaleRoadMemory is a busy booth's day without a restart: 1 000 sales in one run, without the
// pauses. It reports the resident memory after the first sale and after 200, 500 and 1 000
// sales (target: growth after the first sale at most 5 MB), and the mean time of a sale over
// the first and the last hundred, which should not drift as the day goes on (target: under
// 40 ms).
#include "KasiyerGirisi.h"
#include "MadeOnFirstUse.h"
#include "app/ui/TMainForm.h"
#include "fiscal/SimulatorProcess.h"
#include "sale/SatisTamamlama.h"
#include "sale/ui/TUrunTile.h"
#include "sale/ui/TUrunTileControl.h"
#include "support/BoothFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class Gise
{
public:
    Gise()
    {
        QString error;
        if (!sim.start(&error))
            qFatal("the register simulator did not start: %s", qPrintable(error));
        booth.prepareBooth12();
        booth.writeConfig(u"Sistem"_s, u"Yazdirma PDF Klasoru"_s, pdfKlasoru.path());
        booth.installTemplates();
        booth.useRegisterSimulator(sim.port());
        form = std::make_unique<TMainForm>(booth.state());
        if (form->terminateRequested())
            qFatal("the booth did not start: %s", qPrintable(booth.prompt.messages.join(u'\n')));
        form->createWindows();
        form->resize(1366, 768);
        kasiyerGirisi(*form, booth);
        QApplication::processEvents();
        QApplication::setActiveWindow(form.get());
    }

    void click(const QString &name)
    {
        auto *button = form->findChild<QAbstractButton *>(name);
        if (!button)
            qFatal("no button %s", qPrintable(name));
        button->click();
    }

    // Tiles to the closed receipt; false with the window's messages when the sale did not go
    // through.
    bool satis(QString *hata)
    {
        booth.prompt.messages.clear();
        QWidget *tile = form->findChild<TUrunTileControl *>(u"tcTasksState"_s)->tile(4901);
        QTest::mouseClick(tile, Qt::LeftButton);
        click(u"btnYetiskin"_s);
        click(u"btnYetiskin"_s);
        click(u"btnCocuk"_s);
        click(u"btnBiletle"_s);
        click(u"btnOdemeAl"_s);
        click(u"txtCurrNakitKalan"_s);
        booth.prompt.answers.enqueue(true);
        click(u"btnFisKes"_s);
        QApplication::processEvents();
        if (!booth.state().FFisKesildi) {
            *hata = booth.prompt.messages.join(u'\n');
            return false;
        }
        return true;
    }

    // "Yeni Satış" for the next guest; the unprinted tickets are let go.
    void yeniSatis()
    {
        booth.prompt.answers.enqueue(true);
        click(u"btnYeni"_s);
        QApplication::processEvents();
    }

    SimulatorProcess sim;
    QTemporaryDir pdfKlasoru;
    BoothFixture booth;
    std::unique_ptr<TMainForm> form;
};

// Resident memory of this process in kB.
double vmRssKb()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

void SaleRoadMemory(benchmark::State &state)
{
    constexpr int satislar = 1000;
    Gise &g = madeOnFirstUse<Gise>();
    g.form->tamamlama().bekleme = 0ms;
    QString hata;
    for (auto _ : state) {
        if (!g.satis(&hata)) {
            state.SkipWithError(qPrintable(hata));
            return;
        }
        g.yeniSatis();
        const double ilk = vmRssKb();
        qint64 ilkYuzNs = 0;
        qint64 sonYuzNs = 0;
        for (int i = 2; i <= satislar; ++i) {
            QElapsedTimer saat;
            saat.start();
            if (!g.satis(&hata)) {
                state.SkipWithError(qPrintable(u"%1. satış: "_s.arg(i) + hata));
                return;
            }
            g.yeniSatis();
            const qint64 ns = saat.nsecsElapsed();
            if (i <= 101)
                ilkYuzNs += ns;
            if (i > satislar - 100)
                sonYuzNs += ns;
            if (i == 200)
                state.counters["rss_200_MB"] = vmRssKb() / 1024;
            if (i == 500)
                state.counters["rss_500_MB"] = vmRssKb() / 1024;
        }
        const double son = vmRssKb();
        state.counters["rss_first_MB"] = ilk / 1024;
        state.counters["rss_1000_MB"] = son / 1024;
        state.counters["growth_MB"] = (son - ilk) / 1024;
        state.counters["first100_ms_per_sale"] = double(ilkYuzNs) / 100 / 1e6;
        state.counters["last100_ms_per_sale"] = double(sonYuzNs) / 100 / 1e6;
    }
}

void SaleRoad(benchmark::State &state)
{
    Gise &g = madeOnFirstUse<Gise>();
    const auto bekleme = std::chrono::milliseconds(state.range(0));
    g.form->tamamlama().bekleme = bekleme;
    QString hata;
    qsizetype cagrilar = 0;
    for (auto _ : state) {
        if (!g.satis(&hata)) {
            state.SkipWithError(qPrintable(hata));
            return;
        }
        state.PauseTiming();
        cagrilar = g.form->tamamlama().TSatis.size();
        g.yeniSatis();
        state.ResumeTiming();
    }
    // One procedure call per sale line; the pause follows each.
    state.counters["pause_ms"] = double(cagrilar * bekleme.count());
}

} // namespace

BENCHMARK(SaleRoadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaleRoad)
    ->ArgName("pause")
    ->Arg(50)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The register simulator process of the register tests.
#include "fiscal/SimulatorProcess.cpp"
