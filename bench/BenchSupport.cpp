#include "app/LocalTimeZone.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The benchmarks run on the same throwaway server as the tests (scripts/bench); reports draw
// text and the sale road works the main window, which needs a widget application (offscreen).
// The time zone is pinned as the program pins it.
int main(int argc, char **argv)
{
    pinLocalTimeZone();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
