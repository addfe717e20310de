// "Bul" on the main window to the finder on screen with its first list: the window shown,
// its card and ticket lists read from the demo park and its grid holding rows. Meant for a
// real X display (scripts/bench-x11 runs it under Xvfb, once as it stands and once with the
// accessibility bridge a screen reader turns on); offscreen the bridge has nothing to talk to.
//
// FinderOpenFirst is the first "Bul" of the day, FinderOpen the ones after it. The counter
// accessible says whether the bridge was on, rows how many rows the two lists hold.
#include "KasiyerGirisi.h"
#include "MadeOnFirstUse.h"
#include "app/ui/TMainForm.h"
#include "finder/KartBul.h"
#include "finder/ui/TFKartBul.h"
#include "support/BoothFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

class Gise
{
public:
    Gise()
    {
        booth.prepareBooth12();
        form = std::make_unique<TMainForm>(booth.state());
        if (form->terminateRequested())
            qFatal("the booth did not start: %s", qPrintable(booth.prompt.messages.join(u'\n')));
        form->createWindows();
        form->resize(1366, 768);
        kasiyerGirisi(*form, booth);
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("the main window never showed");
    }

    // Milliseconds from the click on "Bul" to the finder shown with its card and ticket lists
    // open; the finder is closed again afterwards.
    double bul()
    {
        TFKartBul *finder = form->FKartBul();
        double millis = -1;
        QElapsedTimer clock;
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const QWindow *window = finder->windowHandle();
            KartBul &lists = finder->kartBul();
            if (clock.elapsed() > 30000) {
                poll.stop();
                finder->reject();
                return;
            }
            if (!finder->isVisible() || !window || !window->isExposed()
                || !lists.tKart2.set.isActive() || !lists.tBilet2.set.isActive())
                return;
            rows = lists.tKart2.set.recordCount() + lists.tBilet2.set.recordCount();
            millis = double(clock.nsecsElapsed()) / 1e6;
            poll.stop();
            finder->reject();
        });
        auto *button = form->findChild<QAbstractButton *>(u"btnBul"_s);
        clock.start();
        poll.start();
        button->click();
        return millis;
    }

    BoothFixture booth;
    std::unique_ptr<TMainForm> form;
    qsizetype rows = 0;
};

void olc(benchmark::State &state)
{
    Gise &g = madeOnFirstUse<Gise>();
    for (auto _ : state) {
        const double millis = g.bul();
        if (millis < 0) {
            state.SkipWithError("the finder closed without a list");
            return;
        }
        state.SetIterationTime(millis / 1000);
    }
    state.counters["accessible"] = QAccessible::isActive() ? 1 : 0;
    state.counters["rows"] = double(g.rows);
}

} // namespace

BENCHMARK(olc)
    ->Name("FinderOpenFirst")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(olc)
    ->Name("FinderOpen")
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
