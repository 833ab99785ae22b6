// The search form on a rich search, opened as the phone opens it (in its navigation stack, in a key
// window) up to its first rows drawn; and the stand-in's answer to a building typeahead query over the
// seeded 20,000-listing market, through the app's own transport. The aggregates report the median.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "BenchServer.h"
#include "SearchBenchMarket.h"
#include "WidgetBenchMain.h"

#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Opening the form is timed against one prepared search: each round copies it into a new form,
// lays it out, paints it, and tears it down with the clock paused. The typeahead benchmark sends
// queries to a server started on first use. startServerOnce writes the server's address to
// g_rootURL and typeahead reads it, so the start has to succeed before the first query.
std::shared_ptr<SearchModel> richSearch()
{
    auto search = std::make_shared<SearchModel>();
    search->setSaleOrRental(QStringLiteral("S"));
    search->askingPriceRange() = VLRange<qint64>(500000, 2000000);
    search->setTextSearchTerms(QStringLiteral("garden terrace"));
    QList<Polygon> buildings;
    for (int i = 0; i < 10; ++i)
        buildings.append(Polygon(QStringLiteral("%1 Harbor Street Lofts").arg(100 + i * 7), {}, QColor(55, 210, 190),
            TagViewMode::labelAndButton, QStringLiteral("building")));
    search->setBuildings(buildings);
    const QList<qint64> chosen = searchbench::chosenNeighborhoods();
    search->setNeighborhoods(chosen);
    search->setBrokerageVisibility(
        QSet<SearchModel::BrokerageVisibility> { SearchModel::BrokerageVisibility::internalPrivate });
    search->setWidthRange(VLRange<qint64>(20, 40));
    return search;
}

void BM_OpenSearchForm(benchmark::State& state)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    const std::shared_ptr<Region> region = searchbench::market();
    // The region is shared through a process-wide instance, so it is installed before any form
    // exists and taken out again after the loop.
    Region::setSharedInstanceForTesting(region);
    const std::shared_ptr<SearchModel> search = richSearch();
    region->updateRegionForSearchModel(*search);
    platform::Screen screen;
    auto* window = new platform::Window(&screen);
    QImage canvas(390, 844, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto* form = new SearchTableViewController;
        // Each form gets its own copy, so that what a form does to its model stays out of the next
        // round; the copying is part of the measured time.
        form->setModel(search->copy());
        window->setRootViewController(new platform::NavigationController(form));
        window->makeKeyAndVisible();
        form->view()->layoutIfNeeded();
        form->tableView()->layoutIfNeeded();
        QPainter painter(&canvas);
        window->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(canvas.bits());
        state.PauseTiming();
        window->setRootViewController(nullptr);
        // No event loop runs between rounds, so objects released with deleteLater are destroyed
        // here explicitly; otherwise they would pile up from round to round. The clock is paused,
        // so the teardown is not measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    Region::setSharedInstanceForTesting(nullptr);
}
BENCHMARK(BM_OpenSearchForm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

QString g_rootURL;

std::optional<QJsonValue> typeahead(const QString& query)
{
    return benchserver::send(g_rootURL, platform::HttpMethod::Post, QStringLiteral("/buildings/building_typeahead"),
        QJsonDocument(QJsonObject { { "query", query } }).toJson(QJsonDocument::Compact));
}

// One seeded server for every repetition; it goes with the program.
bool startServerOnce()
{
    // Local statics are destroyed in reverse order, so declaring the folder first means the server
    // process is ended before its folder is removed.
    static QTemporaryDir folder;
    static QProcess server;
    // The initialiser runs once and its result is kept, so after a failed start every later call
    // returns false without trying again.
    static const bool started = [] {
        const auto root = benchserver::startSeeded(server, folder.path());
        if (root)
            g_rootURL = *root;
        return root.has_value();
    }();
    return started;
}

void BM_BuildingTypeahead(benchmark::State& state)
{
    if (!startServerOnce()) {
        state.SkipWithError("the stand-in server did not start");
        return;
    }
    const QString queries[] = { QStringLiteral("1"), QStringLiteral("harbor"), QStringLiteral("12 "),
        QStringLiteral("park ave") };
    int i = 0;
    for (auto _ : state) {
        const auto answer = typeahead(queries[i++ % 4]);
        if (!answer) {
            state.SkipWithError("no answer");
            // SkipWithError does not leave the loop by itself, hence the break.
            break;
        }
        benchmark::DoNotOptimize(answer);
    }
}
// With 200 iterations and four queries taken in turn, each query is sent 50 times per repetition
// and so counts equally in the result.
BENCHMARK(BM_BuildingTypeahead)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
