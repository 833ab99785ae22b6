// Seeding the full sample market: the stand-in server started with "--seed --seed-size 20000" on
// an empty database, timed until it reports its port (seeding runs before it listens). The
// aggregates report the median; the target is well under a minute.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// VELTMOOR_SERVER_BINARY when set, else the server built beside the benchmarks.
QString serverBinary()
{
    const QByteArray configured = qgetenv("VELTMOOR_SERVER_BINARY");
    if (!configured.isEmpty())
        return QString::fromLocal8Bit(configured);
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../server/veltmoor-server"));
}

// Seconds from the start of the server to its "listening" line, or a negative number on a failure.
double seedOnce(int size)
{
    QTemporaryDir dir;
    QProcess process;
    process.setProgram(serverBinary());
    process.setArguments({ "--port", "0", "--host", "127.0.0.1", "--db", dir.filePath(QStringLiteral("seed.sqlite")),
        "--fast-hash", "--seed", "--seed-size", QString::number(size) });
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start();
    if (!process.waitForStarted(10000))
        return -1;
    double seconds = -1;
    QDeadlineTimer deadline(300000);
    while (seconds < 0 && !deadline.hasExpired() && process.state() == QProcess::Running) {
        while (process.canReadLine()) {
            if (process.readLine().startsWith("veltmoor-server listening on ")) {
                seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
                break;
            }
        }
        if (seconds < 0)
            process.waitForReadyRead(20);
    }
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
