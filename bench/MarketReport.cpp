// The market-report screen on a phone against a seeded 20,000-listing stand-in (`--seed-size N` for
// another size):
// - BM_MarketReportLoad: the demo agent's six-chart report of the demo search, its tiles listed and
//   each chart fetched under the search's filters, until the grid has drawn its first frame. Budget:
//   300 ms (release build).
// - BM_ReorderFrame: one frame of the reorder screen with six wobbling tiles and one of them dragged.
//   Budget: 8 ms a frame (release build).
// - BM_ChartGridAScreenAtATime: the loaded report's grid of six charts scrolled a screen at a time (the
//   tiles that come in laid out, the grid drawn). Budget: 8.3 ms a frame (release build).
// The aggregates report the median.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/MarketReports/MarketReportChartReorderViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include "BenchServer.h"
#include "TableScroll.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString g_rootURL;
// Filled by signInAndFindReport() and read by the three benchmarks. It stays null when signing in
// or finding the demo search fails, and each benchmark tests for that before it builds a screen.
std::shared_ptr<SearchModel> g_search;

// Signs the demo agent in (the stand-in keeps the demo password beside its database) and reads the
// demo search with its report.
bool signInAndFindReport(const benchserver::SeededServer& server)
{
    QFile passwordFile(server.databasePath + QStringLiteral(".demo-password"));
    if (!passwordFile.open(QIODevice::ReadOnly))
        return false;
    // Trimmed because a line end at the close of the file would otherwise be sent as part of the
    // password.
    const QString password = QString::fromUtf8(passwordFile.readAll()).trimmed();
    const QJsonObject body { { "user", QJsonObject { { "email", "agent@veltmoor.example" }, { "password", password } } } };
    const auto answer = benchserver::send(server.rootURL, platform::HttpMethod::Post, QStringLiteral("/accounts/sign_in"),
        QJsonDocument(body).toJson());
    if (!answer)
        return false;
    const QJsonObject signedIn = answer->toObject();
    QJsonObject record = signedIn.value("user").toObject();
    // The answer may hold the user's record under "user" or be the record itself. A missing key
    // gives an empty object, which selects the second form. The token is read from the top level
    // in both cases.
    if (record.isEmpty())
        record = signedIn;
    auto user = std::make_shared<User>(record);
    user->setAuthToken(signedIn.value("authentication_token").toString());
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);

    // The loop makes the two asynchronous requests below wait their turn: success and error both
    // quit it, so exec() returns either way. The callbacks capture locals by reference, which
    // holds only because the function stays here until one has run. They must arrive after exec()
    // has started, since quit() on a loop not yet running has no effect.
    QEventLoop loop;
    // Empty means that no search of that name was found, which an id of 0 could not tell apart.
    std::optional<qint64> stateId;
    NetworkAPI::sharedAPI().makeRequest(platform::HttpMethod::Get, server.rootURL + QStringLiteral("/api/favorites/searches"),
        std::nullopt, std::nullopt, true,
        [&](const NetworkAPI::Response& response) {
            // A body that is not valid JSON parses to an empty object, so the loop runs zero times
            // and the id stays unset. If two searches share the name, the later one wins.
            for (const QJsonValue& entry : QJsonDocument::fromJson(response.data).object().value("searches").toArray()) {
                if (entry.toObject().value("name").toString() == QStringLiteral("Two bedrooms under three million"))
                    stateId = entry.toObject().value("id").toInteger();
            }
            loop.quit();
        },
        [&](const NetworkAPI::ErrorResponse&) { loop.quit(); });
    loop.exec();
    if (!stateId)
        return false;
    NetworkAPI::sharedAPI().makeRequest(platform::HttpMethod::Get,
        server.rootURL + QStringLiteral("/api/search/state/%1").arg(*stateId), std::nullopt, std::nullopt, true,
        [&](const NetworkAPI::Response& response) {
            g_search = std::make_shared<SearchModel>(QJsonDocument::fromJson(response.data).object());
            loop.quit();
        },
        [&](const NetworkAPI::ErrorResponse&) { loop.quit(); });
    loop.exec();
    return g_search && g_search->visualReportID();
}

struct Stage
{
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
    QImage frame;

    explicit Stage(platform::ViewController* root)
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        screen = std::make_unique<platform::Screen>();
        window = new platform::Window(screen.get());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
        // Made once, at the screen's size, so that draw() allocates no image per frame.
        // Premultiplied ARGB is a format Qt's raster painter handles fast.
        frame = QImage(screen->size(), QImage::Format_ARGB32_Premultiplied);
    }
    // Finishing an animation can post events, and handling those can start further animations, so
    // the two are alternated. Four turns is a fixed number, not a test for quiet: answers from the
    // server need a wait such as the one in loadReport().
    static void settle()
    {
        for (int i = 0; i < 4; ++i) {
            platform::AnimationClock::flush();
            QCoreApplication::processEvents();
        }
    }
    void draw()
    {
        QPainter painter(&frame);
        screen->render(&painter);
    }
};

bool loadReport(MarketReportsMainViewController* reports)
{
    // Raised on each call, so that a repeated load starts from the same flag whatever the one
    // before left.
    SearchModelManager::sharedManager().shouldLoadMarketReports = true;
    reports->checkForChartUpdates(g_search);
    QElapsedTimer waited;
    waited.start();
    // Six charts alone do not end the wait: the placeholder cell must be gone too. Events are
    // handled for at most 5 ms a turn so that animations are flushed in between, and after 30 s
    // the wait gives up.
    while (!(reports->chartCount() == 6 && !reports->placeholderCellVisible) && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::AnimationClock::flush();
    }
    // A chart that failed turns the load into an error instead of a flattering time.
    return reports->chartCount() == 6 && reports->failedChartCount() == 0;
}

void BM_MarketReportLoad(benchmark::State& state)
{
    if (!g_search) {
        // SkipWithError only marks the run as failed; the return is what keeps the code below from
        // using a null search.
        state.SkipWithError("the stand-in server or the demo report is missing");
        return;
    }
    auto* reports = new MarketReportsMainViewController;
    // The controller and its stage are made before the timed loop, so their cost is left out, and
    // the same pair serves each iteration.
    Stage stage(reports);
    for (auto _ : state) {
        if (!loadReport(reports)) {
            state.SkipWithError("the report did not load its six charts");
            return;
        }
        // Layout is forced inside the timed loop so that its cost counts and the frame drawn below
        // shows the tiles in place.
        reports->chartsCollection->layoutIfNeeded();
        stage.settle();
        stage.draw();
    }
}
// Real time, because much of a load is spent waiting for answers, which this thread's CPU time
// would miss.
BENCHMARK(BM_MarketReportLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChartGridAScreenAtATime(benchmark::State& state)
{
    if (!g_search) {
        state.SkipWithError("the stand-in server or the demo report is missing");
        return;
    }
    auto* reports = new MarketReportsMainViewController;
    Stage stage(reports);
    if (!loadReport(reports)) {
        state.SkipWithError("the report did not load its six charts");
        return;
    }
    reports->chartsCollection->layoutIfNeeded();
    stage.settle();
    // There is no loop over the state here: it is handed on, so the loading and first layout above
    // stay outside the measurement.
    scrollScreens(state, reports->chartsCollection, 2);
}
BENCHMARK(BM_ChartGridAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReorderFrame(benchmark::State& state)
{
    if (!g_search) {
        state.SkipWithError("the stand-in server or the demo report is missing");
        return;
    }
    // The report's pictures, as the long press makes them.
    auto* reports = new MarketReportsMainViewController;
    auto stage = std::make_unique<Stage>(reports);
    if (!loadReport(reports)) {
        state.SkipWithError("the report did not load its six charts");
        return;
    }
    reports->chartsCollection->layoutIfNeeded();
    stage->settle();
    reports->didReceiveLongPress(nullptr);
    stage->settle();
    // The cast gives null both when nothing was presented and when another screen was, so one test
    // covers the two.
    auto* reorder = qobject_cast<MarketReportChartReorderViewController*>(reports->presentedViewController());
    if (!reorder || reorder->collectionViewDataSourceArray.size() != 6) {
        state.SkipWithError("the reorder screen did not open with six tiles");
        return;
    }
    // The tiles need their places before the first one's centre is read, and that is read before
    // the drag begins, while the tile is still at rest.
    reorder->collectionView->layoutIfNeeded();
    const auto first = reorder->collectionView->layoutAttributesForItem(platform::IndexPath(0, 0));
    reorder->collectionView->beginInteractiveMovementForItem(platform::IndexPath(0, 0));
    QPointF at = first->frame.center();
    double seconds = 0;
    for (auto _ : state) {
        // The dragged tile follows the finger; every tile turns to the wobble's next step.
        at += QPointF(3, 5);
        reorder->collectionView->updateInteractiveMovementTargetPosition(at);
        // Time advances by a fixed sixtieth of a second per frame, not by the clock, so the angles
        // depend on the frame's number alone: frame 30 is drawn at 0.5 s on a slow or a fast
        // machine.
        seconds += 1.0 / 60;
        for (platform::CollectionViewCell* cell : reorder->collectionView->visibleCells()) {
            if (auto* tile = dynamic_cast<MarketReportReorderCollectionViewCell*>(cell))
                tile->contentContainerView->setAngle(MarketReportReorderCollectionViewCell::wobbleAngleAt(seconds));
        }
        // Any layout the drag has called for is done before drawing, so it is both timed and
        // visible in this same frame.
        reorder->collectionView->layoutIfNeeded();
        stage->draw();
    }
    // The drag is ended outside the timed loop, while the stage and its views are still alive.
    reorder->collectionView->cancelInteractiveMovement();
}
BENCHMARK(BM_ReorderFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return benchserver::runWithSeededServer(argc, argv, 20000, [](const benchserver::SeededServer& server) {
        g_rootURL = server.rootURL;
        // Set before any screen is made, so that the waits above need not last as long as the
        // animations would.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        // A fixed status keeps the figures independent of the network of the machine they run on.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        Storyboard::registerScenes();
        // A failure is only printed here. With the search null, each benchmark then reports its
        // own error.
        if (!signInAndFindReport(server))
            std::fprintf(stderr, "the demo agent's report could not be read\n");
    });
}
