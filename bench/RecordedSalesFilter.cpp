// The recorded-sales list filters its sales again at every keystroke (every reload of its table). This
// measures one keystroke of the list of a building with 2,000 sales: the text set, the table reloaded
// (filtering and the rows' emphasis) and laid out. Budget: 5 ms per keystroke.
//
// GrowingKey types a buyer's name letter by letter, so each key continues the previous one and only the
// previous result is searched; ReplacedKey pastes a different text at each step, so every sale is searched.
#include "RecordedSales.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Search/SearchBar.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"

#include <QJsonObject>

#include <memory>

namespace {

struct Fixture
{
    Fixture()
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        auto building = std::make_shared<Building>(QJsonObject { { "id", 1 } });
        building->historicals = recordedsales::sales();
        parent = std::make_unique<BuildingTableViewController>();
        parent->setBuilding(building);
        screen = std::make_unique<HistoricalTransactionsViewController>();
        screen->parentVC = parent.get();
        screen->view()->setFrame(QRectF(QPointF(0, 0), platform::Device::current().screenSize()));
        screen->view()->layoutIfNeeded();
    }
    void type(const QString& text)
    {
        screen->searchBar->setText(text);
        screen->searchBarTextDidChange(screen->searchBar, text);
        screen->tableView->layoutIfNeeded();
    }
    std::unique_ptr<BuildingTableViewController> parent;
    std::unique_ptr<HistoricalTransactionsViewController> screen;
};

void run(benchmark::State& state, const QStringList& keys)
{
    Fixture fixture;
    for (auto _ : state) {
        for (const QString& key : keys)
            fixture.type(key);
        benchmark::DoNotOptimize(fixture.screen->currentFilteredCount());
    }
    // Seconds per keystroke.
    state.counters["per_keystroke"] = benchmark::Counter(
        double(keys.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_GrowingKey(benchmark::State& state)
{
    const QString name = QStringLiteral("carmen okafor");
    QStringList keys;
    for (int i = 1; i <= name.size(); ++i)
        keys << name.left(i);
    keys << QString(); // cleared: all sales again
    run(state, keys);
}
BENCHMARK(BM_GrowingKey)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReplacedKey(benchmark::State& state)
{
    // Each text is pasted over the last: none continues the one before, so each searches all sales.
    const QStringList keys { QStringLiteral("2"), QStringLiteral("lee"), QStringLiteral("non"), QStringLiteral("2011"),
        QStringLiteral("okafor"), QStringLiteral("$4"), QStringLiteral("/ft²"), QStringLiteral("12c"),
        QStringLiteral("günter"), QStringLiteral("1375"), QStringLiteral("zzzz"), QString() };
    run(state, keys);
}
BENCHMARK(BM_ReplacedKey)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
