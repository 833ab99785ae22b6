// The chart tiles: each kind updated from a fresh model of its answer (the fixtures of
// tests/fixtures/charts) and drawn offscreen at the phone's tile size, and the detail screens' charts
// row of two tiles set up and laid out. Budget: 8 ms per tile and 16 ms for the row (release build).
// The aggregates report the median.
#include "BenchPaths.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"

#include "WidgetBenchMain.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

namespace {

QJsonValue fixture(const QString& name)
{
    QFile file(benchSourcePath(u"/../tests/fixtures/charts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing chart fixture %s", qPrintable(name));
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

struct Kind
{
    const char* name;
    const char* fixture;
    CellType shape;
    ChartKind kind;
};

// One of each tile: two-piece pie, pie, bars, places, premium, stacked bars, bands, trend bars, median.
const Kind kKinds[] = {
    { "two-piece pie", "pie_binary.json", CellType::twoPiecePie, ChartKind::breakdown },
    { "pie", "pie_multiple.json", CellType::multiplePiecePie, ChartKind::breakdown },
    { "bars", "bar_percentiles.json", CellType::bar, ChartKind::distribution },
    { "places", "location.json", CellType::bar, ChartKind::location },
    { "premium", "premium_listing.json", CellType::multipleBar, ChartKind::premium },
    { "stacked bars", "stacked_yearly.json", CellType::stackedBar, ChartKind::trends },
    { "bands", "trends_ranged.json", CellType::lineOrTrends, ChartKind::trends },
    { "trend bars", "trends_plain.json", CellType::lineOrTrends, ChartKind::trends },
    { "median", "median.json", CellType::median, ChartKind::median },
};

// The turn of the event loop that follows a frame in the app: posted events delivered and the views
// let go during the frame deleted. Without it they pile up across iterations and cases, and every later
// widget made or destroyed pays for the pile (the posted-event queue and the gesture recognisers of views
// still alive are searched from end to end).
void endOfFrame()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Declared first in a case, so that what the case's views let go as they are destroyed is gone before
// the next case starts.
struct EndOfCase
{
    ~EndOfCase() { endOfFrame(); }
};

std::shared_ptr<ChartBaseModel> modelOf(const Kind& kind, const QJsonValue& answer)
{
    auto model = ChartBaseModel::chartModelFromRawData(kind.shape, answer, kind.kind);
    model->cellType = kind.shape;
    return model;
}

// One tile of the row, updated from a new model and drawn into an image of the tile's size.
void BM_ChartTile(benchmark::State& state)
{
    const EndOfCase end;
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(kind.name);
    const QJsonValue answer = fixture(QString::fromLatin1(kind.fixture));
    const QSize size = UIConstants::Charts::Cell::Size.value().toSize();
    AnalyticsTableViewCell row;
    row.resize(size);
    row.setUpAppearance({ modelOf(kind, answer) });
    row.layoutIfNeeded();
    row.chartsCollection->layoutIfNeeded();
    endOfFrame();
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The row hands the tile out again with the new model, as a table reload does.
        row.setUpAppearance({ modelOf(kind, answer) });
        row.chartsCollection->layoutIfNeeded();
        platform::CollectionViewCell* tile = row.chartsCollection->cellForItem(platform::IndexPath(0, 0));
        tile->layoutIfNeeded();
        QPainter painter(&canvas);
        tile->render(&painter);
        benchmark::DoNotOptimize(canvas.bits());
        endOfFrame();
    }
}
BENCHMARK(BM_ChartTile)
    ->DenseRange(0, int(std::size(kKinds)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The detail screen's row of two tiles (a listing's premium and its price percentiles), set up and laid out.
void BM_CarouselOfTwo(benchmark::State& state)
{
    const QJsonValue premium = fixture(QStringLiteral("premium_listing.json"));
    const QJsonValue bars = fixture(QStringLiteral("bar_percentiles.json"));
    const double height = UIConstants::Charts::Cell::Height;
    const EndOfCase end;
    for (auto _ : state) {
        {
            AnalyticsTableViewCell row;
            row.resize(int(UIConstants::Charts::Cell::Width()), int(2 * height + 5));
            row.setUpAppearance({ modelOf(kKinds[4], premium), modelOf(kKinds[2], bars) });
            row.layoutIfNeeded();
            row.chartsCollection->layoutIfNeeded();
            benchmark::DoNotOptimize(row.chartsCollection->visibleCells().size());
        }
        endOfFrame();
    }
}
BENCHMARK(BM_CarouselOfTwo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
