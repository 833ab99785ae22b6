// Seeding the full sample market: the stand-in server started with "--seed --seed-size 20000" on
// an empty database, timed until it reports its port (seeding runs before it listens). The
// aggregates report the median; the target is well under a minute.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include "BenchServer.h"

#include <benchmark/benchmark.h>

namespace {

// Seconds from the start of the server to its "listening" line, or a negative number on a failure.
double seedOnce(int size)
{
    QTemporaryDir dir;
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    const auto root = benchserver::start(process, dir.filePath(QStringLiteral("seed.sqlite")),
        { "--seed", "--seed-size", QString::number(size) }, 300000);
    const double seconds = root ? static_cast<double>(timer.nsecsElapsed()) / 1e9 : -1;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    return seconds;
}

void BM_SeedFullMarket(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = seedOnce(static_cast<int>(state.range(0)));
        if (seconds < 0) {
            state.SkipWithError("the stand-in server did not seed and start");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["listings"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SeedFullMarket)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
