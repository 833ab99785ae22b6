// A search defined on the phone shell over the stand-in's 20,000-listing market (already warm): from
// searchViewControllerDidDefineSearch to the results list laid out with its first page (the request
// through the list's view model, the server's answer, the count, the rows). Animations are not
// awaited: the clock is stepped only between rounds. Budget: 100 ms median.
#include "BenchServer.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

void DefineSearchToFirstPage(benchmark::State& state)
{
    platform::NavigationController navigation(new iPhoneRootViewController);
    auto* root = qobject_cast<iPhoneRootViewController*>(navigation.viewControllers().first());
    navigation.view()->setFrame(QRectF(0, 0, 390, 844));
    // The shell is handed its search at once, so it fetches no default search of its own.
    root->setSearchModel(std::make_shared<SearchModel>());
    root->view()->layoutIfNeeded();
    PropertiesTableViewController* list = root->propertiesTableViewController();
    if (!list) {
        state.SkipWithError("no results list");
        return;
    }
    // Two searches in turn, so each round changes what the list shows.
    auto cheap = std::make_shared<SearchModel>();
    cheap->askingPriceRange() = VLRange<qint64>(0, 1500000);
    auto dear = std::make_shared<SearchModel>();
    dear->askingPriceRange() = VLRange<qint64>(1500000, 50000000);
    int round = 0;
    auto define = [&]() {
        std::optional<bool> done;
        root->searchViewControllerDidDefineSearch(
            ++round % 2 ? cheap : dear, false, false, [&](bool ok) { done = ok; });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        list->tableView->layoutIfNeeded();
        return *done;
    };
    // The server and the shell warm: both searches answered twice before the timed rounds.
    for (int i = 0; i < 4; ++i)
        define();
    platform::AnimationClock::advance(2000);
    QCoreApplication::processEvents();
    qint64 rows = 0;
    for (auto _ : state) {
        if (!define()) {
            state.SkipWithError("the search failed");
            break;
        }
        rows = list->properties().size();
        state.PauseTiming();
        platform::AnimationClock::advance(2000);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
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
    const auto rootURL = benchserver::startSeeded(server, dir.path());
    if (!rootURL) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    APIClient::setRootURL(*rootURL);
    Storyboard::registerScenes();
    benchmark::RegisterBenchmark("DefineSearchToFirstPageOf20000", DefineSearchToFirstPage)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    server.terminate();
    server.waitForFinished(5000);
    return 0;
}
