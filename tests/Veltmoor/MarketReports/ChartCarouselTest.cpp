// The charts row of the detail screens: which tile each chart gets, that every tile is a square of the
// tile size and animates each time it is handed out, and where taps go.
#include "ChartTestSupport.h"
#include "support/Settle.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/BetaChartModel.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportLineChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultipleBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTrendsBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"
#include "platform/ui/charts/PieChartView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <functional>
#include <typeinfo>

using namespace charttest;
using platform::IndexPath;

namespace {

// Stands in for the detail screen and records both kinds of call. Pieces and selections have lists
// of their own, but the models of both go into the one charts list in order of arrival, so first()
// and last() there may belong to different kinds of call.
class RecordingDetailScreen : public AnalyticsTableViewCellDelegate
{
public:
    void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chart) override
    {
        pieces.append(query);
        charts.append(chart);
    }
    void displayChartDetailSelections(
        MarketReportChartBaseTableViewCell* cell, const std::shared_ptr<ChartBaseModel>& chart) override
    {
        selections.append(cell);
        charts.append(chart);
    }
    QList<DetailQuery> pieces;
    QList<MarketReportChartBaseTableViewCell*> selections;
    QList<std::shared_ptr<ChartBaseModel>> charts;
};

// Sets the shape that picks the tile and hands the same model back. Being a template, it keeps the
// concrete model type, which the trends test needs to read hasIndividualMinMaxValues.
template<typename Model> std::shared_ptr<Model> shaped(std::shared_ptr<Model> model, CellType shape)
{
    model->cellType = shape;
    return model;
}

// Holds one row wired to a recording screen, with the clock under manual control so that chart
// animations do not run on by themselves. The row's delegate points at the screen; the screen is
// declared first and therefore destroyed after the row.
class ChartCarousel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mode = platform::AnimationClock::mode();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        row.delegate = &screen;
    }
    void TearDown() override { platform::AnimationClock::setMode(mode); }
    // Sets the row up and lays it out as tall as the screens make it.
    void show(const QList<std::shared_ptr<ChartBaseModel>>& charts)
    {
        // The charts are set before the row is sized, since the height depends on their number:
        // one cell height per chart plus 5. At that height the tiles fit without scrolling, so a
        // test can fetch each one by index.
        row.setUpAppearance(charts);
        row.resize(int(UIConstants::Charts::Cell::Width()),
            int(UIConstants::Charts::Cell::Height * double(charts.size()) + 5));
        row.show();
        // The row is laid out first because that gives the collection its size; the collection can
        // then place its tiles, and settle() lets the pending events run.
        row.layoutIfNeeded();
        row.chartsCollection->layoutIfNeeded();
        testsupport::settle();
    }
    // Gives null when the collection has no cell to offer at that index, so callers assert on the
    // result before they use it.
    platform::CollectionViewCell* tile(int item) { return row.chartsCollection->cellForItem(IndexPath(0, item)); }

    // The initial value is overwritten in SetUp with the mode in force, which TearDown puts back.
    platform::AnimationClock::Mode mode = platform::AnimationClock::Mode::realTime;
    RecordingDetailScreen screen;
    AnalyticsTableViewCell row;
};

TEST_F(ChartCarousel, EachChartGetsTheTileOfItsShape)
{
    // Both models have the same shape, lineOrTrends; what separates a line tile from a trends bar
    // tile is whether the values carry their own minimum and maximum. The two assertions make sure
    // the fixtures still cover one case each.
    auto ranged = shaped(std::make_shared<TrendsChartModel>(fixture("trends_ranged.json")), CellType::lineOrTrends);
    auto plain = shaped(std::make_shared<TrendsChartModel>(fixture("trends_plain.json")), CellType::lineOrTrends);
    ASSERT_TRUE(ranged->hasIndividualMinMaxValues);
    ASSERT_FALSE(plain->hasIndividualMinMaxValues);
    const struct
    {
        const char* what;
        std::shared_ptr<ChartBaseModel> model;
        // Says whether the tile is of the expected class. A dynamic_cast to the wrong class gives
        // null and so false. For an empty tile the pointer itself is tested first, since a missing
        // cell would otherwise pass as "not a chart tile".
        std::function<bool(platform::CollectionViewCell*)> is;
    } cases[] = {
        { "binary pie",
            shaped(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json")),
                CellType::twoPiecePie),
            [](auto* c) { return dynamic_cast<MarketReportTwoPiecePieChartTableViewCell*>(c); } },
        { "pie",
            shaped(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json")),
                CellType::multiplePiecePie),
            [](auto* c) { return dynamic_cast<MarketReportMultiplePiecePieChartTableViewCell*>(c); } },
        { "distribution pie",
            shaped(std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json")),
                CellType::multiplePiecePie),
            [](auto* c) { return dynamic_cast<MarketReportBarChartTableViewCell*>(c); } },
        { "bars",
            shaped(std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_widths.json")), CellType::bar),
            [](auto* c) { return dynamic_cast<MarketReportBarChartTableViewCell*>(c); } },
        { "places",
            shaped(
                std::make_shared<MultipleBarChartModel>(ChartKind::location, fixture("location.json")), CellType::bar),
            [](auto* c) { return dynamic_cast<MarketReportBarChartTableViewCell*>(c); } },
        { "premium",
            shaped(
                std::make_shared<PremiumForListingChartModel>(fixture("premium_listing.json")), CellType::multipleBar),
            [](auto* c) { return dynamic_cast<MarketReportMultipleBarChartTableViewCell*>(c); } },
        { "ranged trends", ranged, [](auto* c) { return dynamic_cast<MarketReportLineChartTableViewCell*>(c); } },
        { "plain trends", plain, [](auto* c) { return dynamic_cast<MarketReportTrendsBarChartTableViewCell*>(c); } },
        { "median", shaped(std::make_shared<MedianChartModel>(fixture("median.json")), CellType::median),
            [](auto* c) { return dynamic_cast<MarketReportChartMedianTableViewCell*>(c); } },
        { "stacked",
            shaped(std::make_shared<StackedBarChartModel>(fixture("stacked_yearly.json")), CellType::stackedBar),
            [](auto* c) { return dynamic_cast<MarketReportStackedBarChartTableViewCell*>(c); } },
        { "placeholder", std::make_shared<ChartBaseModel>(ChartKind::placeholder),
            [](auto* c) {
                // Placeholder and beta charts share one tile class, so the class alone does not
                // tell them apart. The title and the visibility of the beta label do.
                auto* placeholder = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(c);
                return placeholder
                    && placeholder->cellTitleLabel->text() == MarketReportChartPlaceholderTableViewCell::nibTitle
                    && placeholder->betaChartLabel->isHiddenView();
            } },
        { "beta",
            withTemplate(std::make_shared<BetaChartModel>(), QJsonObject { { "label", "Listings by year built" } }),
            [](auto* c) {
                // The template's label is shown in capitals: "Listings by year built" becomes
                // "LISTINGS BY YEAR BUILT".
                auto* beta = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(c);
                return beta && beta->cellTitleLabel->text() == "LISTINGS BY YEAR BUILT"
                    && !beta->betaChartLabel->isHiddenView();
            } },
        { "beta without template", std::make_shared<BetaChartModel>(),
            [](auto* c) {
                // With no template to take a label from, the tile falls back to a fixed title.
                auto* beta = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(c);
                return beta && beta->cellTitleLabel->text() == "BETA CHART";
            } },
        // A model its shape does not call for: an empty tile, no chart tile.
        { "median drawn as a pie",
            shaped(std::make_shared<MedianChartModel>(fixture("median.json")), CellType::twoPiecePie),
            [](auto* c) { return c && !dynamic_cast<MarketReportChartBaseTableViewCell*>(c); } },
        { "pie as trends",
            shaped(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json")),
                CellType::lineOrTrends),
            [](auto* c) { return c && !dynamic_cast<MarketReportChartBaseTableViewCell*>(c); } },
        { "median as bars", shaped(std::make_shared<MedianChartModel>(fixture("median.json")), CellType::bar),
            [](auto* c) { return dynamic_cast<MarketReportBarChartTableViewCell*>(c); } },
    };
    // The models go into a single row in the order of the cases, so the case index is also the
    // tile index.
    QList<std::shared_ptr<ChartBaseModel>> models;
    for (const auto& c : cases)
        models.append(c.model);
    show(models);
    ASSERT_EQ(row.chartsCollection->numberOfItems(0), int(models.size()));
    for (int i = 0; i < int(models.size()); ++i) {
        SCOPED_TRACE(cases[i].what);
        platform::CollectionViewCell* cell = tile(i);
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cases[i].is(cell));
        EXPECT_EQ(cell->frame().size(), UIConstants::Charts::Cell::Size.value());
        // Empty tiles are not chart tiles and have no index path to check. For the others the data
        // source entry must point at the very cell the collection shows.
        if (auto* chart = dynamic_cast<MarketReportChartBaseTableViewCell*>(cell)) {
            EXPECT_EQ(chart->indexPath, IndexPath(0, i));
            EXPECT_EQ(row.chartsCollectionDataSourceArray.at(i).cell.data(), cell);
        }
    }
    // The row is as tall as its charts, so the collection inside it must not scroll on its own.
    EXPECT_FALSE(row.chartsCollection->isScrollEnabled());
}

TEST_F(ChartCarousel, TapsAndPiecesReachTheScreenAndNothingElseDoes)
{
    auto pie = shaped(withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json")),
                          QJsonObject { { "button", "Has Doorman" } }),
        CellType::twoPiecePie);
    // Takes tile 1, so that the calls at the end can aim at a tile that must not respond.
    auto placeholder = std::make_shared<ChartBaseModel>(ChartKind::placeholder);
    show({ pie, placeholder });
    auto* ring = dynamic_cast<MarketReportTwoPiecePieChartTableViewCell*>(tile(0));
    // A mismatch ends the test here, because the ring is used for coordinates and for its chart
    // view from now on.
    ASSERT_TRUE(ring);
    // A tap on the tile, through the window, outside the ring.
    const QPoint corner = ring->mapTo(&row, QPoint(int(ring->width()) - 20, int(ring->height()) - 6));
    // The click goes to the row's window, which is why the point was mapped from the tile to the
    // row. It lies 20 in from the tile's right edge and 6 above its bottom, clear of the ring.
    QTest::mouseClick(row.windowHandle(), Qt::LeftButton, {}, corner);
    testsupport::settle();
    // The size is asserted before first() is called, as first() on an empty list is undefined.
    ASSERT_EQ(screen.selections.size(), 1);
    EXPECT_EQ(screen.selections.first(), ring);
    EXPECT_EQ(screen.charts.first(), pie);
    // A slice: the piece and the model, unchanged.
    ring->secondChartView->highlightValue(0);
    // Highlighting value 0 must report the first item of the tile's own detail list. The tap has
    // already put one model into charts, so the model of this call is the last one there.
    ASSERT_EQ(screen.pieces.size(), 1);
    EXPECT_EQ(screen.pieces.first(), ring->marketReportResultDetailItemSelectorVCTableViewDataSource().first());
    EXPECT_EQ(screen.charts.last(), pie);
    // Long presses, year ranges and the placeholder's tile reach nobody.
    row.didReceiveLongPress(ring);
    row.timeRangeButtonTappedAt(IndexPath(0, 0));
    // Item 1 is the placeholder and item 7 does not exist, as the row has two charts. Both taps
    // must be dropped, which leaves the counts at the 1 they reached above.
    row.cellTapped(IndexPath(0, 1));
    row.cellTapped(IndexPath(0, 7));
    EXPECT_EQ(screen.selections.size(), 1);
    EXPECT_EQ(screen.pieces.size(), 1);
}

TEST_F(ChartCarousel, ANewListReplacesTheOldAndEveryTileAnimatesWhenHandedOut)
{
    auto bars = shaped(
        std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json")), CellType::bar);
    auto pie = shaped(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json")),
        CellType::multiplePiecePie);
    show({ bars });
    auto* barTile = dynamic_cast<MarketReportBarChartTableViewCell*>(tile(0));
    ASSERT_TRUE(barTile);
    // The count is copied out because the next show() may hand out a different tile, after which
    // the old pointer must not be relied on. The tile is fetched again below for the same reason.
    const int animations = barTile->chartView->lastAnimation().count;
    EXPECT_GE(animations, 1);
    show({ bars });
    // The chart is the same model as before, so a larger count means that handing the tile out
    // started the animation again even though the data had not changed.
    EXPECT_GT(dynamic_cast<MarketReportBarChartTableViewCell*>(tile(0))->chartView->lastAnimation().count, animations);

    show({ pie });
    EXPECT_EQ(row.numberOfCharts(), 1);
    auto* pieTile = dynamic_cast<MarketReportMultiplePiecePieChartTableViewCell*>(tile(0));
    ASSERT_TRUE(pieTile);
    // The tap is sent to the tile directly and must arrive with the pie, which proves that the
    // row's list was replaced and not appended to.
    pieTile->cellTapped();
    ASSERT_EQ(screen.charts.size(), 1);
    EXPECT_EQ(screen.charts.first(), pie);
    // An empty list is valid input and leaves no items behind from the pie.
    show({});
    EXPECT_EQ(row.chartsCollection->numberOfItems(0), 0);
}

// Tiles are handed out again on every reload; the legend items, labels and chart views of the chart before
// must go with it, and nothing of a row may outlive the row.
TEST_F(ChartCarousel, NothingOfAnEarlierChartOrOfAGoneRowStaysAlive)
{
    // An object passed to deleteLater() lives until its event is handled, and until then a widget
    // still appears in allWidgets(). Counts are therefore taken after this has run.
    const auto drainDeletes = [] {
        testsupport::settle({ .postedSoFar = true });
    };
    // Builds nine new models on every call, so each reload gets charts the row has not seen, even
    // though shapes and data repeat.
    const auto models = [] {
        return QList<std::shared_ptr<ChartBaseModel>> {
            shaped(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json")),
                CellType::twoPiecePie),
            shaped(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json")),
                CellType::multiplePiecePie),
            shaped(std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json")),
                CellType::bar),
            shaped(std::make_shared<MultipleBarChartModel>(ChartKind::location, fixture("location.json")),
                CellType::bar),
            shaped(
                std::make_shared<PremiumForListingChartModel>(fixture("premium_listing.json")), CellType::multipleBar),
            shaped(std::make_shared<StackedBarChartModel>(fixture("stacked_yearly.json")), CellType::stackedBar),
            shaped(std::make_shared<TrendsChartModel>(fixture("trends_ranged.json")), CellType::lineOrTrends),
            shaped(std::make_shared<TrendsChartModel>(fixture("trends_plain.json")), CellType::lineOrTrends),
            shaped(std::make_shared<MedianChartModel>(fixture("median.json")), CellType::median),
        };
    };
    // Widgets still waiting to be deleted from earlier work would inflate the baseline and hide a
    // leak of the same size, so they are cleared first.
    drainDeletes();
    const qsizetype before = QApplication::allWidgets().size();
    {
        // A row of its own instead of the fixture's, because its destruction at the end of the
        // block is part of what is tested. The fixture's row exists throughout and counts equally
        // on both sides.
        AnalyticsTableViewCell other;
        const auto showIn = [&](const QList<std::shared_ptr<ChartBaseModel>>& charts) {
            other.setUpAppearance(charts);
            other.resize(int(UIConstants::Charts::Cell::Width()),
                int(UIConstants::Charts::Cell::Height * double(charts.size()) + 5));
            other.show();
            other.layoutIfNeeded();
            other.chartsCollection->layoutIfNeeded();
            drainDeletes();
        };
        showIn(models());
        // Every tile has to be on screen; a tile that was never created would add no widgets, and
        // the counts below would say nothing about its shape.
        ASSERT_EQ(other.chartsCollection->visibleCells().size(), models().size());
        // The level a single showing needs. It is taken after the first show, so later reloads are
        // measured against a full set of tiles.
        const qsizetype shown = QApplication::allWidgets().size();
        // Three rounds make a leak per reload add up, while a row that cleans up stays at the same
        // number.
        for (int reload = 0; reload < 3; ++reload)
            showIn(models());
        EXPECT_EQ(QApplication::allWidgets().size(), shown) << "widgets left behind by three reloads";
        // The tiles taken back and handed out in another order update from charts of another shape.
        {
            // Reversing nine charts gives eight positions a different chart, with the median now
            // first and the binary pie last; the fifth, premium, stays put. The count is compared
            // once the usual order is back, so that like is compared with like.
            auto reversed = models();
            std::reverse(reversed.begin(), reversed.end());
            showIn(reversed);
        }
        showIn(models());
        EXPECT_EQ(QApplication::allWidgets().size(), shown) << "widgets left behind by a reordered reload";
        // Charts that stay are drawn again with their legends.
        const auto held = models();
        // Showing the same model objects twice is a case of its own: the tiles may not skip
        // drawing because the chart is unchanged, nor add a second legend to the first.
        showIn(held);
        showIn(held);
        EXPECT_EQ(QApplication::allWidgets().size(), shown);
        // Item 1 is the pie with several pieces, second in the list that models() builds.
        auto* pie = dynamic_cast<MarketReportMultiplePiecePieChartTableViewCell*>(
            other.chartsCollection->cellForItem(IndexPath(0, 1)));
        ASSERT_TRUE(pie);
        // One legend entry per value: fewer would mean the legend was not rebuilt, more that old
        // entries stayed. The cast holds because held.at(1) was created as a PieChartModel.
        EXPECT_EQ(pie->legendStackView->arrangedSubviews().size(),
            std::static_pointer_cast<PieChartModel>(held.at(1))->values.size());
    }
    // The row has been destroyed at the end of the block, but deletions it posted may still be
    // waiting, so they are run before the final count is compared with the baseline.
    drainDeletes();
    EXPECT_EQ(QApplication::allWidgets().size(), before) << "widgets left behind by a row that is gone";
}

} // namespace
