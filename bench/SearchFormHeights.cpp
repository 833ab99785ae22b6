// Every row height of the search form, as the table asks them on a reload, for a search with 40
// neighborhood tokens, 6 drawn boundaries and 10 buildings, at the phone's and the tablet's widths.
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "SearchBenchMarket.h"
#include "WidgetBenchMain.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

// Times the sum of all row heights of one form, with nothing painted. The region is installed and
// updated for the search before the form receives it, and the tokens are counted before timing, so
// a search that lost its neighborhoods stops the run with an error instead of giving a low figure.
// Each width is a separate run with its own region, search and form.
Polygon polygon(const QString& name)
{
    return Polygon(name, {}, QColor(55, 210, 190), TagViewMode::labelAndButton, QStringLiteral("custom_boundary"));
}

void BM_SearchFormHeights(benchmark::State& state)
{
    const std::shared_ptr<Region> region = searchbench::market();
    Region::setSharedInstanceForTesting(region);
    auto search = std::make_shared<SearchModel>();
    search->setSaleOrRental(QStringLiteral("S"));
    QList<Polygon> boundaries;
    for (int i = 0; i < 6; ++i)
        boundaries.append(polygon(QStringLiteral("Drawn area %1").arg(i + 1)));
    QList<Polygon> buildings;
    for (int i = 0; i < 10; ++i)
        buildings.append(polygon(QStringLiteral("%1 Harbor Street Lofts").arg(100 + i * 7)));
    search->setCustomBoundaries(boundaries);
    search->setBuildings(buildings);
    const QList<qint64> chosen = searchbench::chosenNeighborhoods();
    search->setNeighborhoods(chosen);
    region->updateRegionForSearchModel(*search);

    SearchTableViewController form;
    form.setSearchModel(search);
    // Eight chosen neighborhoods in each of five groups make 40; fewer tokens would mean less work
    // than the benchmark is meant to time.
    if (form.viewModel().numberOfNeighborhoodTags() < 40) {
        state.SkipWithError(QStringLiteral("the search shows %1 neighborhood tokens, not 40")
                                .arg(form.viewModel().numberOfNeighborhoodTags())
                                .toStdString()
                                .c_str());
        return;
    }
    const double width = double(state.range(0));
    // The flag has to be the same here and in keyForRow below, so that the row count and the row
    // keys describe the same list.
    const int rows = SearchFormTableViewRowKeys::countOfKeys(true);
    for (auto _ : state) {
        double total = 0;
        // Summing gives every height a use, so the compiler cannot drop the calls.
        for (int row = 0; row < rows; ++row)
            total += form.heightForRow(SearchFormTableViewRowKeys::keyForRow(row, true), width);
        benchmark::DoNotOptimize(total);
    }
    Region::setSharedInstanceForTesting(nullptr);
}
// The phone's and the tablet's table widths.
BENCHMARK(BM_SearchFormHeights)
    ->Arg(390)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
