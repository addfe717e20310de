#include <QGuiApplication>
#include <benchmark/benchmark.h>

// The benchmarks run on the same throwaway server as the tests (scripts/bench); reports draw
// text, which needs a GUI application (offscreen).
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
