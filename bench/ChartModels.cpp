// The chart models on the way from an answer to what a chart cell draws: the factory reading one answer
// of each shape (the fixtures of tests/fixtures/charts), the chart data and the legend views built from
// it, and a location answer of 1,000 places. Budget: 2 ms per chart model with its data and legend
// (release build). The aggregates report the median.
#include "BenchPaths.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"

#include "WidgetBenchMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// An answer's root may be an array or an object, and both come back as one QJsonValue. A file that
// can't be opened ends the run through qFatal, so no case is timed on absent data.
QJsonValue fixture(const QString& name)
{
    QFile file(benchSourcePath(u"/../tests/fixtures/charts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing chart fixture %s", qPrintable(name));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Text that does not parse gives a null document, which isn't an array, so it comes back here
    // as an empty object and not as an error.
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// The model of one answer with everything its cell asks of it.
void buildAll(const std::shared_ptr<ChartBaseModel>& model)
{
    // The casts are tried in turn and the first match wins. A model that matches none of them gets
    // nothing built, so its case times only the factory and the emptiness check.
    if (const auto pie = std::dynamic_pointer_cast<PieChartModel>(model)) {
        // Both pie shapes share one class, so the cell type picks the calls; it has to be set on
        // the model before this point.
        if (pie->cellType == CellType::twoPiecePie) {
            // Each result goes through DoNotOptimize because nothing else uses it, and the
            // compiler could otherwise drop work that is meant to be timed.
            benchmark::DoNotOptimize(pie->generateDataModelsForBinaryPie());
            benchmark::DoNotOptimize(pie->configureLegendViewsForBinaryPie());
        } else {
            benchmark::DoNotOptimize(pie->generateDataModelForMultiplePie());
            benchmark::DoNotOptimize(pie->configureLegendViewsForMultiplePie());
            benchmark::DoNotOptimize(pie->centerValues());
        }
    } else if (const auto bars = std::dynamic_pointer_cast<BarChartModel>(model)) {
        benchmark::DoNotOptimize(bars->generateDataModelForBarChart());
        benchmark::DoNotOptimize(bars->configureLegendViewsForBar());
    } else if (const auto places = std::dynamic_pointer_cast<MultipleBarChartModel>(model)) {
        benchmark::DoNotOptimize(places->generateDataModelForMultipleBarChart());
        benchmark::DoNotOptimize(places->configureLegendViewsForMultipleBar());
    } else if (const auto stacked = std::dynamic_pointer_cast<StackedBarChartModel>(model)) {
        benchmark::DoNotOptimize(stacked->generateDataModelForStackedBar());
        benchmark::DoNotOptimize(stacked->configureLegendViewsForStackedBar());
    } else if (const auto premium = std::dynamic_pointer_cast<PremiumTypeChartModel>(model)) {
        benchmark::DoNotOptimize(premium->generateDataModelsForPremiumChart());
        benchmark::DoNotOptimize(premium->configureTopLegendViewsForPremium());
        benchmark::DoNotOptimize(premium->configureBottomLegendViewsForPremium());
    }
}

// One benchmark case: the answer's file name, which is also the case's label, and the two values
// that tell the factory how to read it.
struct Shape
{
    const char* fixture;
    CellType cellType;
    ChartKind kind;
};

// A row's position is the benchmark's argument, so reordering rows renumbers the cases. Cell type
// alone does not settle the reading: location.json and bar_percentiles.json are both bar cells and
// differ only in their kind.
const Shape kShapes[] {
    { "pie_binary.json", CellType::twoPiecePie, ChartKind::breakdown },
    { "pie_multiple.json", CellType::multiplePiecePie, ChartKind::breakdown },
    { "median.json", CellType::median, ChartKind::median },
    { "stacked_yearly.json", CellType::stackedBar, ChartKind::trends },
    { "trends_plain.json", CellType::lineOrTrends, ChartKind::trends },
    { "trends_ranged.json", CellType::lineOrTrends, ChartKind::trends },
    { "premium_market.json", CellType::multipleBar, ChartKind::premium },
    { "premium_listing.json", CellType::multipleBar, ChartKind::premium },
    { "location.json", CellType::bar, ChartKind::location },
    { "bar_percentiles.json", CellType::bar, ChartKind::distribution },
    { "bar_property_types.json", CellType::bar, ChartKind::distribution },
    { "bar_brokerages.json", CellType::bar, ChartKind::distribution },
};

void BM_ChartModelWithDataAndLegend(benchmark::State& state)
{
    const Shape& shape = kShapes[state.range(0)];
    // Read and parsed before the loop, so file access and JSON decoding stay out of the measured
    // time.
    const QJsonValue answer = fixture(QString::fromLatin1(shape.fixture));
    state.SetLabel(shape.fixture);
    for (auto _ : state) {
        // A new model each pass, so nothing an earlier pass stored in its model can shorten this
        // one.
        auto model = ChartBaseModel::chartModelFromRawData(shape.cellType, answer, shape.kind);
        model->cellType = shape.cellType;
        buildAll(model);
        benchmark::DoNotOptimize(ChartBaseModel::isEmpty(model));
    }
}
// DenseRange includes both ends, hence the minus one: twelve rows give arguments 0 to 11. Times
// are in microseconds, so the 2 ms budget reads as 2000.
BENCHMARK(BM_ChartModelWithDataAndLegend)
    ->DenseRange(0, int(std::size(kShapes)) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ThousandPlaceLocationChart(benchmark::State& state)
{
    QJsonArray places;
    for (int i = 0; i < 1000; ++i) {
        // 7919 shares no factor with 1000, so the thousand values are 0 to 999, each once and out
        // of order: places 0, 1, 2 and 3 get 0, 919, 838 and 757. The largest product, 999 * 7919,
        // is under eight million and fits an int.
        places.append(QJsonObject { { "key", QStringLiteral("Place %1").arg(i) }, { "value", (i * 7919) % 1000 },
            { "count", i }, { "formats", QJsonArray { "count" } },
            { "detail_query", QJsonObject { { "index", "listings" }, { "neighborhood", i } } } });
    }
    for (auto _ : state) {
        // The cell type is not assigned afterwards as in the fixture cases; buildAll reads it only
        // for pies.
        auto model = ChartBaseModel::chartModelFromRawData(CellType::bar, places, ChartKind::location);
        buildAll(model);
    }
}
BENCHMARK(BM_ThousandPlaceLocationChart)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
