// Loading the results map over the stand-in's 20,000-listing market: the server's "/search/fetchall"
// answer for the default search, and the client's work from that answer to the first markers placed
// (reading the answer, grouping the items by spot, storing the list, handing the items to the cluster
// manager, the first clustering and rendering at the first camera, which is the screen's fit of every
// located result, as after a load). The HUD's minimum display, the 0.4 s pause before the markers and
// the camera's animation are waits, not work, and are left out. Budget for the client: 100 ms.
#include "BenchServer.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapClusterManager.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "platform/core/Json.h"
#include "platform/map/CameraUpdate.h"
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/net/HttpTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

namespace {

QByteArray get(QNetworkAccessManager& network, const QString& url)
{
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

void ServerFetchAll(benchmark::State& state, const QString& url)
{
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    qint64 bytes = 0;
    for (auto _ : state)
        bytes = get(network, url).size();
    state.counters["answer_bytes"] = double(bytes);
}

// The answer read as the app reads it: straight from its bytes when they are the server's plain
// form, as they are here; otherwise decoded as the transport decodes it and read from the tree.
std::shared_ptr<MapPropertyList> readAnswer(const QByteArray& body)
{
    if (std::shared_ptr<MapPropertyList> list = APIClient::locatedItemsFromAnswerText(body))
        return list;
    const std::optional<QJsonValue> answer = platform::decodeJsonAnswer(body);
    return answer ? APIClient::locatedItemsFromAnswer(*answer) : nullptr;
}

// Lets whatever the last round left running end (old markers fading, drop-ins), outside the timing.
void settleScreen()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    platform::AnimationClock::advance(2000);
    QCoreApplication::processEvents();
}

void ClientAnswerToFirstMarkers(benchmark::State& state, const QByteArray& body)
{
    PropertiesMapViewController screen;
    screen.view()->setFrame(QRectF(0, 0, 390, 760));
    screen.view()->layoutIfNeeded();
    platform::map::MapModel& map = screen.googleMapView->model();
    const platform::map::CameraPosition startCamera = map.camera();
    qint64 markers = 0;
    qint64 items = 0;
    float zoom = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts where the screen starts: its city camera, nothing on the map.
        screen.clusterManager->clearItems();
        screen.clusterManager->cluster();
        map.moveCamera(platform::map::CameraUpdate::setCamera(startCamera));
        settleScreen();
        state.ResumeTiming();

        const std::shared_ptr<MapPropertyList> list = readAnswer(body);
        list->coupleLocationItems();
        screen.setMapPropertyList(list);
        screen.searchResultsPropertyList = list;
        // The first camera: the fit of every located result (worked out off the main thread). Its
        // animation is a wait: the clock jumps to its end.
        screen.zoom(*list->locationItems);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        platform::AnimationClock::advance(platform::map::MapModel::animationDurationMs);
        screen.add(list->locationItems);
        while (screen.hasPendingItems())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        // The clustering a hand-over asks for, without its coalescing delay.
        screen.clusterManager->cluster();

        markers = map.markers().size();
        items = list->locationItems->size();
        zoom = map.camera().zoom;
    }
    state.counters["items"] = double(items);
    state.counters["markers"] = double(markers);
    state.counters["zoom"] = double(zoom);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QTemporaryDir dir;
    QProcess server;
    const auto root = benchserver::startSeeded(server, dir.path());
    if (!root) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    const QString url = *root + QStringLiteral("/search/fetchall?") + SearchModel().httpParams(1, 20);
    QNetworkAccessManager network;
    network.setProxy(QNetworkProxy::NoProxy);
    const QByteArray body = get(network, url);
    benchmark::RegisterBenchmark("ServerFetchAllOf20000", [url](benchmark::State& state) { ServerFetchAll(state, url); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("ClientAnswerToFirstMarkersOf20000",
        [body](benchmark::State& state) { ClientAnswerToFirstMarkers(state, body); })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
