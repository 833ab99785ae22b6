// Clustering 100,000 pins spread like the sample market's (most on a few thousand building
// spots, the rest scattered over the city): the time to the first clustered view (loading the
// pins into the algorithm, clustering at zoom 12 or 13 and keeping the clusters inside a phone-
// sized view) and re-clustering the loaded pins alone. Beside them, when node and npm are there,
// the npm package supercluster 9.1.0 (installed into a temporary folder for this run) does the
// first clustered view on the same points: reported as Supercluster/FirstClusteredView/<zoom>.
#include "BenchPaths.h"
#include "platform/map/MapProjection.h"
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace {

using namespace platform::map;

// The sample market's city.
constexpr double south = 40.668, north = 40.780, west = -74.043, east = -73.962;
constexpr int pinCount = 100000;
constexpr int buildingSpots = 3000;
const QSizeF phone(390, 844);

struct Pin : ClusterItem
{
    explicit Pin(const Coordinate& at)
        : at(at)
    {
    }
    Coordinate position() const override { return at; }
    Coordinate at;
};

// Seven decimals, as the server writes them, so the file for node holds exactly these points.
double rounded(double degrees)
{
    return std::round(degrees * 1e7) / 1e7;
}

const QList<std::shared_ptr<ClusterItem>>& pins()
{
    static const QList<std::shared_ptr<ClusterItem>> all = [] {
        QRandomGenerator random(1207);
        QList<Coordinate> spots;
        for (int i = 0; i < buildingSpots; ++i)
            spots.append(
                { south + random.generateDouble() * (north - south), west + random.generateDouble() * (east - west) });
        QList<std::shared_ptr<ClusterItem>> items;
        items.reserve(pinCount);
        for (int i = 0; i < pinCount; ++i) {
            Coordinate at;
            if (i % 10 == 9) {
                at = { south + random.generateDouble() * (north - south),
                    west + random.generateDouble() * (east - west) };
            } else {
                // Some buildings hold many listings, most a handful.
                at = spots[int(std::pow(random.generateDouble(), 1.6) * buildingSpots)];
            }
            items.append(std::make_shared<Pin>(Coordinate { rounded(at.latitude), rounded(at.longitude) }));
        }
        return items;
    }();
    return all;
}

MapRect phoneView(int zoom)
{
    return MapProjection(CameraPosition({ (south + north) / 2, (west + east) / 2 }, float(zoom)), phone)
        .visibleMapRect();
}

qsizetype clustersInView(const QList<std::shared_ptr<Cluster>>& clusters, const MapRect& view)
{
    qsizetype kept = 0;
    for (const auto& cluster : clusters)
        kept += view.contains(mapPointForCoordinate(cluster->position()));
    return kept;
}

void FirstClusteredView(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    const auto& items = pins();
    const MapRect view = phoneView(zoom);
    qsizetype kept = 0;
    for (auto _ : state) {
        NonHierarchicalDistanceBasedAlgorithm algorithm;
        algorithm.addItems(items);
        kept = clustersInView(algorithm.clustersAtZoom(zoom), view);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["clustersInView"] = double(kept);
}
BENCHMARK(FirstClusteredView)
    ->Arg(12)
    ->Arg(13)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void Recluster(benchmark::State& state)
{
    const int zoom = int(state.range(0));
    NonHierarchicalDistanceBasedAlgorithm algorithm;
    algorithm.addItems(pins());
    qsizetype clusters = 0;
    for (auto _ : state) {
        clusters = algorithm.clustersAtZoom(zoom).size();
        benchmark::DoNotOptimize(clusters);
    }
    state.counters["clusters"] = double(clusters);
}
BENCHMARK(Recluster)->Arg(12)->Arg(13)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Installs supercluster into `folder` and runs the node program on the pins; the times of its
// runs per zoom, or nothing (with the reason printed) when it cannot run.
std::optional<QJsonObject> runSupercluster(const QTemporaryDir& folder, const QList<int>& zooms, int runs)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (node.isEmpty() || npm.isEmpty()) {
        std::fprintf(stderr, "supercluster comparison skipped: node or npm is not installed\n");
        return std::nullopt;
    }
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(npm,
        { "install", "--prefix", folder.path(), "--no-save", "--no-package-lock", "--no-audit", "--no-fund",
            "--ignore-scripts", "supercluster@9.1.0" });
    if (!install.waitForFinished(180000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
        std::fprintf(stderr, "supercluster comparison skipped: npm could not install supercluster 9.1.0: %s\n",
            install.readAll().trimmed().constData());
        return std::nullopt;
    }

    QJsonArray points;
    for (const auto& item : pins())
        points.append(QJsonArray { item->position().longitude, item->position().latitude });
    QFile file(folder.filePath(QStringLiteral("points.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(points).toJson(QJsonDocument::Compact)) < 0) {
        std::fprintf(stderr, "supercluster comparison skipped: the points could not be written\n");
        return std::nullopt;
    }
    file.close();

    QStringList arguments { benchSourcePath(u"/supercluster-view.mjs"), folder.path(), file.fileName(),
        QString::number(runs) };
    for (int zoom : zooms) {
        const MapRect view = phoneView(zoom);
        const Coordinate northWest = coordinateForMapPoint({ view.minX(), view.minY() });
        const Coordinate southEast = coordinateForMapPoint({ view.maxX(), view.maxY() });
        arguments << QStringLiteral("%1:%2,%3,%4,%5")
                         .arg(zoom)
                         .arg(northWest.longitude, 0, 'f', 9)
                         .arg(southEast.latitude, 0, 'f', 9)
                         .arg(southEast.longitude, 0, 'f', 9)
                         .arg(northWest.latitude, 0, 'f', 9);
    }
    QProcess run;
    run.start(node, arguments);
    if (!run.waitForFinished(600000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        std::fprintf(stderr, "supercluster comparison skipped: the node program failed: %s\n",
            run.readAllStandardError().trimmed().constData());
        return std::nullopt;
    }
    const QJsonDocument answer = QJsonDocument::fromJson(run.readAllStandardOutput());
    if (!answer.isObject()) {
        std::fprintf(stderr, "supercluster comparison skipped: the node program answered no times\n");
        return std::nullopt;
    }
    return answer.object();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    // The node runs come first, so their times are in hand when the benchmarks report.
    QTemporaryDir folder;
    const QList<int> zooms { 12, 13 };
    constexpr int runs = 15;
    if (const auto results = folder.isValid() ? runSupercluster(folder, zooms, runs) : std::nullopt) {
        for (int zoom : zooms) {
            const QJsonObject result = results->value(QString::number(zoom)).toObject();
            QList<double> times;
            for (const QJsonValue& time : result.value("times").toArray())
                times.append(time.toDouble());
            if (times.isEmpty())
                continue;
            const double clusters = result.value("clusters").toDouble();
            benchmark::RegisterBenchmark(
                QStringLiteral("Supercluster/FirstClusteredView/%1").arg(zoom).toStdString().c_str(),
                // One repetition per node run, each reporting that run's time.
                [times, clusters, next = std::make_shared<qsizetype>(0)](benchmark::State& state) {
                    for (auto _ : state)
                        state.SetIterationTime(times[(*next)++ % times.size()] / 1000.0);
                    state.counters["clustersInView"] = clusters;
                })
                ->UseManualTime()
                ->Iterations(1)
                ->Repetitions(int(times.size()))
                ->ReportAggregatesOnly(true)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
