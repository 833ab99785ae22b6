// The chart tiles, driven through their update operations with models read from chart answers: what
// each draws, what its pieces are, and what a tap on a piece reports.
#include "ChartTestSupport.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/ChartCellNoResultsView.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportLineChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultipleBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultiplePiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportStackedBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTrendsBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportTwoPiecePieChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "Veltmoor/Views/CountingLabel.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"
#include "platform/ui/charts/LineChartView.h"
#include "platform/ui/charts/PieChartView.h"

#include <QJsonArray>
#include <QTimeZone>

#include <cmath>

using namespace charttest;
using platform::AnimationClock;
using platform::IndexPath;

namespace {

// What a tile reported to its screen.
class RecordingScreen : public MarketReportsCellTapDelegate
{
public:
    // The overrides only append to their lists, so a test can compare both how many reports came
    // and in which order. An unexpected extra report shows up as an extra entry instead of
    // overwriting the one before.
    void cellTapped(const IndexPath& path) override { taps.append(path); }
    // One call fills both lists, so the entry at an index in pieces and the entry at the same
    // index in models belong to the same tap. Appending to just one of them would break the tests
    // that read the two side by side.
    void displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& model) override
    {
        pieces.append(query);
        models.append(model);
    }
    void didReceiveLongPress(MarketReportChartBaseTableViewCell* cell) override
    {
        // The state is read and stored during the call. Keeping the cell and asking its recognizer
        // afterwards would give the final state for every report and lose the sequence the test is
        // after.
        presses.append(cell->longPressGestureRecognizer->state());
    }
    void timeRangeButtonTappedAt(const IndexPath& path) override { yearTaps.append(path); }

    QList<IndexPath> taps;
    QList<DetailQuery> pieces;
    QList<std::shared_ptr<ChartBaseModel>> models;
    QList<platform::GestureRecognizer::State> presses;
    QList<IndexPath> yearTaps;
};

// The market-report screen as a bar tile sees it.
class ReportScreen : public MarketReportsMainViewController, public RecordingScreen
{
};

// The fixture stops the animation clock, so time passes only where a test calls
// AnimationClock::advance. A test can then look at a label halfway through its count without
// waiting and without depending on the speed of the machine. Updates made with the animation flag
// off need no advance before their texts are read.
class ChartCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mode belongs to the clock as a whole, not to one test, so it is saved here and put
        // back in TearDown. Saving has to come before the switch; the other way round the saved
        // mode would be manual and would stay set for the tests that follow.
        previousMode = AnimationClock::mode();
        AnimationClock::setMode(AnimationClock::Mode::manual);
    }
    void TearDown() override { AnimationClock::setMode(previousMode); }
    AnimationClock::Mode previousMode = AnimationClock::Mode::realTime;
};

// Reduces the pieces to their titles in the same order, so that one comparison covers number,
// order and wording, and a failure prints readable text.
QStringList titles(const QList<DetailQuery>& pieces)
{
    QStringList out;
    for (const DetailQuery& piece : pieces)
        out.append(piece.chartPieceTitle);
    return out;
}

// The true bucket comes first, so index 0 in the model's values, the tile's colours and its piece
// list is the "yes" side and index 1 the "no" side. With the defaults the total is 30 + 70 = 100.
// The two detail queries differ in their flag, which lets a test tell which side a tap opened.
std::shared_ptr<PieChartModel> binaryPie(const QString& name, double yes = 30, double no = 70)
{
    QJsonArray answer { QJsonObject {
                            { "key", "T" }, { "value", yes }, { "detail_query", QJsonObject { { "yes", true } } } },
        QJsonObject { { "key", "F" }, { "value", no }, { "detail_query", QJsonObject { { "yes", false } } } } };
    auto model = withTemplate(
        std::make_shared<PieChartModel>(ChartKind::breakdown, answer), QJsonObject { { "button", name } });
    // The cell type is set by hand, after the template has been attached, so the model counts as a
    // two-piece pie whatever the template says or leaves out.
    model->cellType = CellType::twoPiecePie;
    return model;
}

// ---- The base of every tile ----

TEST_F(ChartCells, ATileReportsTapsOnlyWithAnIndexPathAndEveryStateOfALongPress)
{
    // fromNib hands over a raw pointer that the caller must delete, hence the unique_ptr here and
    // in the other tests.
    std::unique_ptr<MarketReportBarChartTableViewCell> cell(MarketReportBarChartTableViewCell::fromNib());
    RecordingScreen screen;
    // The first tap comes with no delegate and the second with a delegate but no index path. Both
    // have to pass quietly, and the list is checked after both, so a tap needs the two together
    // before it is reported.
    cell->cellTapped();
    cell->tapDelegate = &screen;
    cell->cellTapped();
    EXPECT_TRUE(screen.taps.isEmpty());
    cell->indexPath = IndexPath(0, 3);
    cell->cellTapped();
    EXPECT_EQ(screen.taps, (QList<IndexPath> { IndexPath(0, 3) }));

    // Held, moved and let go: one report per state change.
    platform::LongPressGestureRecognizer* press = cell->longPressGestureRecognizer;
    // The tile needs a real size before touches are sent, so that the point (150, 150) lies in the
    // middle of its 300 by 300 area. The recognizer is given global positions, which is why the
    // point is mapped first.
    cell->resize(300, 300);
    const QPointF at = cell->mapToGlobal(QPointF(150, 150));
    press->touchesBegan({ at, AnimationClock::now() });
    // minimumPressDuration is in seconds and the clock in milliseconds. A duration of 0.5, for
    // example, gives 1000 * 0.5 + 50 = 550 ms, just past the threshold. The press begins through
    // time alone here, so the two moves that follow are two changes and not the beginning.
    AnimationClock::advance(1000 * press->minimumPressDuration() + 50);
    press->touchesMoved({ at + QPointF(3, 0), AnimationClock::now() });
    press->touchesMoved({ at + QPointF(6, 0), AnimationClock::now() });
    press->touchesEnded({ at + QPointF(6, 0), AnimationClock::now() });
    using State = platform::GestureRecognizer::State;
    EXPECT_EQ(screen.presses, (QList<State> { State::began, State::changed, State::changed, State::ended }));
}

TEST_F(ChartCells, AWokenTileHasItsHeaderAboveTheChartAreaAndAHiddenNoResultsPanel)
{
    // Everything up to the empty model is checked on a tile that has had no update, so these
    // values come from waking it and not from drawing a chart.
    std::unique_ptr<MarketReportBarChartTableViewCell> cell(MarketReportBarChartTableViewCell::fromNib());
    ASSERT_TRUE(cell->headerView);
    ASSERT_TRUE(cell->noResultsView);
    // The chart area starts exactly as far down as the header is high. If the header's frame
    // changes, the constraint has to follow, or the chart would slide under the header or leave a
    // gap.
    EXPECT_EQ(cell->chartAreaTopConstraint, UIConstants::Charts::Cell::Header::Frame.value().height());
    EXPECT_EQ(cell->headerView->parentWidget(), cell->background.data());
    EXPECT_EQ(cell->noResultsView->frame(), UIConstants::Charts::Cell::NoResults::Frame.value());
    EXPECT_TRUE(cell->noResultsView->isHiddenView());
    // Shown for an empty chart, hidden again before the tile is reused.
    auto empty = std::make_shared<BarChartModel>(ChartKind::distribution, QJsonArray());
    // The model is built from an empty answer, so there are no values to draw. The same tile then
    // goes through prepareForReuse, which must hide the panel again without help from another
    // update.
    cell->updateCellContentWithBarChartModel(empty, false, IndexPath(0, 0));
    EXPECT_FALSE(cell->noResultsView->isHiddenView());
    cell->prepareForReuse();
    EXPECT_TRUE(cell->noResultsView->isHiddenView());
}

// ---- Header ----

TEST_F(ChartCells, TheHeaderWritesYearRangesAndTitles)
{
    // The header is created on its own, without a tile around it, so its texts are tested
    // independently of a cell's update.
    ChartCellHeader header;
    // The years are cut to their last two digits: "2003" becomes '03, "15" stays '15 and a single
    // "9" stays '9. Equal ends give one year and no dash, so "2015" to "2015" reads '15. Long and
    // short forms may be mixed, as in "2015" to "18". The dash has two spaces before it and one
    // after it, and the comparison is exact.
    const struct
    {
        const char* from;
        const char* to;
        const char* title;
    } ranges[] = { { "15", "15", "'15" }, { "2015", "2015", "'15" }, { "2003", "2019", "'03  \u2014 '19" },
        { "9", "12", "'9  \u2014 '12" }, { "2015", "18", "'15  \u2014 '18" } };
    for (const auto& range : ranges) {
        header.setDateRange(QString::fromUtf8(range.from), QString::fromUtf8(range.to));
        EXPECT_EQ(header.timeRangeButton->title(platform::ControlState::normal), QString::fromUtf8(range.title))
            << range.from;
    }

    // This template has no "button" entry, so the title is taken from the label. On screen "sqft"
    // turns into FT², while the accessibility identifier keeps the plain SQFT. The identifier
    // joins label, chart, field, search index and category in upper case with underscores, so
    // changing the visible wording leaves it alone.
    auto closings = withTemplate(std::make_shared<BarChartModel>(ChartKind::distribution, QJsonArray()),
        QJsonObject { { "label", "Sale price per sqft" }, { "chart", "Percentiles" },
            { "field", "sale_price_per_sqft" }, { "search_index", "historicals" }, { "category", "historicals" } });
    // Five in the morning UTC is midnight at an offset of five hours behind. Read in a zone
    // further west than that, the start would fall in 2014 and the title would begin with '14.
    closings->chartSelection->dateStart = QDateTime(QDate(2015, 1, 1), QTime(5, 0), QTimeZone::utc());
    closings->chartSelection->dateEnd = QDateTime(QDate(2019, 1, 1), QTime(5, 0), QTimeZone::utc());
    header.setUpForChartModel(closings, IndexPath(0, 2));
    EXPECT_EQ(header.titleLabel->text(), QString::fromUtf8("SALE PRICE PER FT\u00B2"));
    EXPECT_EQ(header.titleLabel->accessibilityIdentifier(),
        QStringLiteral(
            "SALE PRICE PER SQFT_PERCENTILES_SALE_PRICE_PER_SQFT_HISTORICALS_HISTORICALS: HEADER TITLE LABEL"));
    EXPECT_EQ(header.listingTypeLabel->text(), closings->chartListingTypeDescription());
    EXPECT_EQ(header.timeRangeButton->title(platform::ControlState::normal), QString::fromUtf8("'15  \u2014 '19"));
    EXPECT_FALSE(header.timeRangeButton->isHiddenView());
    EXPECT_EQ(header.titleLabel->textColor(), QColor(Qt::white));

    // A chart of current listings: no year button, dark text on the tile's own background.
    auto current = withTemplate(std::make_shared<BarChartModel>(ChartKind::distribution, QJsonArray()),
        QJsonObject { { "label", "Asking price" }, { "search_index", "listings" }, { "category", "listings" } });
    // The same header is reused for a second chart, so the hidden button and the black title also
    // show that the previous chart's year button and white text do not carry over.
    header.clear();
    header.setUpForChartModel(current, IndexPath(0, 1));
    EXPECT_TRUE(header.timeRangeButton->isHiddenView());
    EXPECT_EQ(header.titleLabel->textColor(), QColor(Qt::black));
    // No template: nothing of the previous chart stays.
    header.clear();
    // This model has no template and therefore no label to write. The expected empty title and
    // empty year text depend on clear having removed the old ones, since this chart brings no
    // replacement.
    header.setUpForChartModel(std::make_shared<BarChartModel>(ChartKind::distribution, QJsonArray()), IndexPath(0, 0));
    EXPECT_EQ(header.titleLabel->text(), QString());
    EXPECT_EQ(header.timeRangeButton->title(platform::ControlState::normal), QString());
    EXPECT_TRUE(header.timeRangeButton->isHiddenView());
}

TEST_F(ChartCells, TheHeaderReadsAYearInTheOffsetItWasWrittenWith)
{
    // 1 January 2015 just after midnight where it was chosen, wherever the device now is.
    for (const int offset : { -10 * 3600, -5 * 3600, 0, 9 * 3600 }) {
        // Half past midnight is close enough to New Year for a conversion to change the year. At
        // nine hours ahead, 00:30 on 1 January 2015 is 15:30 UTC on 31 December 2014, so going
        // through UTC would give "14". The year has to be read from the date as it was stored with
        // its own offset.
        const QDateTime chosen(QDate(2015, 1, 1), QTime(0, 30), QTimeZone(offset));
        EXPECT_EQ(ChartCellHeader::twoDigitYear(chosen), QStringLiteral("15")) << offset;
    }
    // The other edge of the year: one minute before midnight UTC on 31 December 2003. Converted to
    // a zone east of UTC it would already be 2004.
    EXPECT_EQ(ChartCellHeader::twoDigitYear(QDateTime(QDate(2003, 12, 31), QTime(23, 59), QTimeZone::utc())), "03");
}

TEST_F(ChartCells, TheYearButtonReachesTheScreenAndAChosenRangeOnlyItsOwnHeader)
{
    // Two tiles exist side by side, so the test can show that a range chosen for one does not
    // appear in the header of the other.
    std::unique_ptr<MarketReportBarChartTableViewCell> cell(MarketReportBarChartTableViewCell::fromNib());
    std::unique_ptr<MarketReportBarChartTableViewCell> other(MarketReportBarChartTableViewCell::fromNib());
    RecordingScreen screen;
    // There is no delegate yet, so this tap has nobody to report to. The single entry expected
    // later also shows that it was not kept back and delivered once a screen was attached.
    cell->headerView->timeRangeButtonTapped();
    cell->tapDelegate = &screen;
    // The update passes the index path (0, 4) to the tile, and the button's report carries it. The
    // tap then goes through the button's own actions and not through the method, so the wiring
    // between button and header is tested as well.
    cell->updateBaseChartCellContent(
        std::make_shared<BarChartModel>(ChartKind::distribution, QJsonArray()), true, IndexPath(0, 4));
    cell->headerView->timeRangeButton->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(screen.yearTaps, (QList<IndexPath> { IndexPath(0, 4) }));
    // A chosen range is written straight into the header without a new update of the tile. The
    // full years "2012" and "2016" are shortened by the same rule as in the header test, to '12
    // and '16.
    cell->didSelectDateRange(QStringLiteral("2012"), QStringLiteral("2016"));
    EXPECT_EQ(
        cell->headerView->timeRangeButton->title(platform::ControlState::normal), QString::fromUtf8("'12  \u2014 '16"));
    EXPECT_EQ(other->headerView->timeRangeButton->title(platform::ControlState::normal), QString());
}

// ---- Two-piece pie ----

TEST_F(ChartCells, TheRingIsTwoPiesFromTwelveOClockWithTheirOwnHoles)
{
    // These settings are read before any model is given, so they have to be made when the tile
    // wakes. Both pies need the same rotation, the same percent setting and a see-through hole,
    // because they lie on each other; only the size of the hole differs. A pie that the user could
    // turn would no longer line up with the other one.
    std::unique_ptr<MarketReportTwoPiecePieChartTableViewCell> cell(
        MarketReportTwoPiecePieChartTableViewCell::fromNib());
    EXPECT_EQ(cell->chartView->holeRadiusPercent, 0.58);
    EXPECT_EQ(cell->secondChartView->holeRadiusPercent, 0.63);
    for (platform::charts::PieChartView* pie : { cell->chartView.data(), cell->secondChartView.data() }) {
        EXPECT_EQ(pie->rotationAngle, 270);
        EXPECT_TRUE(pie->usePercentValuesEnabled);
        EXPECT_FALSE(pie->rotationEnabled);
        EXPECT_EQ(pie->holeColor.alpha(), 0);
        EXPECT_TRUE(pie->hasSelectionHandler());
    }
    // The default shares of 30 and 70 add up to the "100" expected in the middle. Each pie must
    // hold the model's own data object, not an equal one: list entry 1 goes to chartView and entry
    // 0 to secondChartView, so index and pie are crossed.
    const auto model = binaryPie(QStringLiteral("Has Doorman"));
    cell->updateCellContent(model, false, IndexPath(0, 0));
    // The front pie draws the true share, the back pie the false one; each leaves the other clear.
    ASSERT_TRUE(cell->chartView->data());
    ASSERT_TRUE(cell->secondChartView->data());
    EXPECT_EQ(cell->chartView->data(), model->dataModels->at(1));
    EXPECT_EQ(cell->secondChartView->data(), model->dataModels->at(0));
    EXPECT_FALSE(cell->chartView->drawEntryLabelsEnabled);
    EXPECT_EQ(cell->chartTypeValueLabel->text(), QStringLiteral("100"));
    EXPECT_EQ(cell->chartTypeTitleLabel->text(), model->chartListingTypeTotalDescription(100));
    EXPECT_TRUE(cell->noResultsView->isHiddenView());
    EXPECT_EQ(cell->legendStackView->arrangedSubviews().size(), 2);
}

// The suffixes " - Unit" and " - Building" are dropped. The "no" side depends on how the name
// begins: "Has" becomes DOES NOT HAVE, "In" becomes NOT IN, and other names get NO in front. Only
// the title of a tapped slice shortens "10ft" to 10'; the piece list and the legend keep 10FT.
// That is why the table has three columns where one might seem enough.
TEST_F(ChartCells, SliceTitlesFollowTheirPath)
{
    // Piece list, slice tapped, legend item tapped.
    const struct
    {
        const char* name;
        int slice;
        const char* list;
        const char* tapped;
        const char* legend;
    } cases[] = {
        { "Has Garden - Unit", 0, "HAS GARDEN", "HAS GARDEN", "HAS GARDEN" },
        { "Has Garden - Unit", 1, "DOES NOT HAVE GARDEN", "DOES NOT HAVE GARDEN", "DOES NOT HAVE GARDEN" },
        { "In Flood Zone", 0, "IN FLOOD ZONE", "IN FLOOD ZONE", "IN FLOOD ZONE" },
        { "In Flood Zone", 1, "NOT IN FLOOD ZONE", "NOT IN FLOOD ZONE", "NOT IN FLOOD ZONE" },
        { "Ceiling 10ft", 1, "NO CEILING 10FT", "NO CEILING 10'", "NO CEILING 10FT" },
        { "Lobby - Building", 0, "LOBBY", "LOBBY", "LOBBY" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.slice));
        // A new tile and a new screen for each row keep the recorded pieces to the two taps of
        // that row, so index 0 is the slice and index 1 the legend item.
        std::unique_ptr<MarketReportTwoPiecePieChartTableViewCell> cell(
            MarketReportTwoPiecePieChartTableViewCell::fromNib());
        RecordingScreen screen;
        cell->tapDelegate = &screen;
        const auto model = binaryPie(QString::fromUtf8(c.name));
        cell->updateCellContent(model, false, IndexPath(0, 0));
        // The list is read before the taps. Slice 0 is then tapped on secondChartView and slice 1
        // on chartView, because each pie holds the data for its own side only.
        EXPECT_EQ(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().at(c.slice).chartPieceTitle,
            QString::fromUtf8(c.list));
        (c.slice == 0 ? cell->secondChartView : cell->chartView)->highlightValue(c.slice);
        cell->dotLabelTapped(c.slice);
        ASSERT_EQ(screen.pieces.size(), 2);
        EXPECT_EQ(screen.pieces.at(0).chartPieceTitle, QString::fromUtf8(c.tapped));
        EXPECT_EQ(screen.pieces.at(1).chartPieceTitle, QString::fromUtf8(c.legend));
        // Query and colour are both looked up with the slice's index. A mix-up of the two sides
        // would open the listings without the feature under the title of those with it, and the
        // title check alone would not notice.
        EXPECT_EQ(screen.pieces.at(0).query, model->values.at(c.slice).detailQuery);
        EXPECT_EQ(screen.pieces.at(0).chartPieceColor, cell->colors.at(c.slice));
        EXPECT_EQ(screen.models.at(0), model);
    }
}

TEST_F(ChartCells, TheTotalCountsUpOrIsWrittenAtOnce)
{
    // The first total is 1,000 + 234 = 1,234, written without animation. The second is one higher,
    // so a text left over from the first chart cannot be mistaken for the result of the count.
    std::unique_ptr<MarketReportTwoPiecePieChartTableViewCell> cell(
        MarketReportTwoPiecePieChartTableViewCell::fromNib());
    cell->updateCellContent(binaryPie("Has Doorman", 1000, 234), false, IndexPath(0, 0));
    EXPECT_EQ(cell->chartTypeValueLabel->text(), QStringLiteral("1,234"));
    cell->updateCellContent(binaryPie("Has Doorman", 1000, 235), true, IndexPath(0, 0));
    EXPECT_TRUE(cell->chartTypeValueLabel->isCounting());
    // After 400 ms the count must still be short of its end. Another 700 ms make 1,100 ms, past
    // the pie's animation of one second, and the exact total has to stand there. A count that
    // stopped on a rounded intermediate figure would fail here.
    AnimationClock::advance(400);
    EXPECT_NE(cell->chartTypeValueLabel->text(), QStringLiteral("1,235"));
    AnimationClock::advance(700);
    EXPECT_EQ(cell->chartTypeValueLabel->text(), QStringLiteral("1,235"));
    // The pie has animated once in total, so the first update, with the flag off, started no
    // animation of its own.
    EXPECT_EQ(cell->chartView->lastAnimation().count, 1);
    EXPECT_EQ(cell->chartView->lastAnimation().xAxisDuration, 1.0);
}

TEST_F(ChartCells, AnEmptyPieLeavesNothingOfTheChartBefore)
{
    std::unique_ptr<MarketReportTwoPiecePieChartTableViewCell> ring(
        MarketReportTwoPiecePieChartTableViewCell::fromNib());
    // The tile first draws a filled pie, and the assertion makes sure of it. Without that, the
    // checks for emptiness below would pass on a tile that had drawn nothing in the first place.
    ring->updateCellContent(binaryPie("Has Doorman"), false, IndexPath(0, 0));
    ASSERT_TRUE(ring->chartView->data());
    // Two slices of zero are present but add up to nothing, which counts as an empty chart. The
    // figure is cleared, while the caption below it is still written for a total of 0.
    const auto empty = binaryPie("Has Doorman", 0, 0);
    ring->updateCellContent(empty, false, IndexPath(0, 1));
    EXPECT_FALSE(ring->noResultsView->isHiddenView());
    EXPECT_EQ(ring->chartTypeValueLabel->text(), QString());
    EXPECT_EQ(ring->chartTypeTitleLabel->text(), empty->chartListingTypeTotalDescription(0));
    // The zero slices draw nothing; a model whose answer held no slices gives no data at all.
    const auto none = withTemplate(
        std::make_shared<PieChartModel>(ChartKind::breakdown, QJsonArray()), QJsonObject { { "button", "Pool" } });
    ring->updateCellContent(none, false, IndexPath(0, 1));
    EXPECT_FALSE(ring->chartView->data());
    EXPECT_FALSE(ring->secondChartView->data());

    std::unique_ptr<MarketReportMultiplePiecePieChartTableViewCell> pie(
        MarketReportMultiplePiecePieChartTableViewCell::fromNib());
    auto slices = withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json")),
        QJsonObject { { "button", "Type" }, { "label", "Type" } });
    // The filled chart gives the figure an accessibility identifier. The next model has neither
    // slices nor a template, and both text and identifier must be gone, or interface tests would
    // find the figure of a chart that is no longer shown.
    pie->updateCellContent(slices, false, IndexPath(0, 0));
    EXPECT_FALSE(pie->chartTypeValueLabel->accessibilityIdentifier().isEmpty());
    pie->updateCellContent(std::make_shared<PieChartModel>(ChartKind::breakdown, QJsonArray()), false, IndexPath(0, 0));
    EXPECT_EQ(pie->chartTypeValueLabel->text(), QString());
    EXPECT_EQ(pie->chartTypeValueLabel->accessibilityIdentifier(), QString());
    EXPECT_FALSE(pie->noResultsView->isHiddenView());
}

TEST_F(ChartCells, APieReportsNothingPastItsSlices)
{
    std::unique_ptr<MarketReportTwoPiecePieChartTableViewCell> cell(
        MarketReportTwoPiecePieChartTableViewCell::fromNib());
    RecordingScreen screen;
    cell->tapDelegate = &screen;
    // A bucket without its count is skipped: one value left.
    const QJsonArray answer { QJsonObject { { "key", "T" }, { "value", 5 }, { "detail_query", QJsonObject() } },
        QJsonObject { { "key", "F" }, { "detail_query", QJsonObject() } } };
    // The second bucket has a key and a query but no value, so the model ends up with one value
    // although the tile has two pies and two possible sides. Anything that assumes two values
    // would read past the end.
    auto single = withTemplate(
        std::make_shared<PieChartModel>(ChartKind::breakdown, answer), QJsonObject { { "button", "Pool" } });
    cell->updateCellContent(single, false, IndexPath(0, 0));
    EXPECT_EQ(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().size(), 1);
    // Index 1 is the missing side, and -1 and NaN are no positions at all. A highlight carries its
    // position as a floating-point number, and converting NaN to an integer is undefined in C++,
    // so it has to be turned away before it is used as an index.
    cell->dotLabelTapped(1);
    cell->dotLabelTapped(-1);
    cell->chartValueSelected(cell->chartView, {}, platform::charts::Highlight { 1, 0, 0 });
    cell->chartValueSelected(cell->chartView, {}, platform::charts::Highlight { std::nan(""), 0, 0 });
    EXPECT_TRUE(screen.pieces.isEmpty());
    // The one remaining slice still reports. This shows that the silence before came from the
    // index checks and not from a missing delegate.
    cell->dotLabelTapped(0);
    EXPECT_EQ(screen.pieces.size(), 1);
    // A slice that counts nothing is listed but not offered.
    cell->updateCellContent(binaryPie("Pool", 4, 0), false, IndexPath(0, 0));
    // The zero slice keeps its place in the list and its own colour, so the indexes of list,
    // colours and values stay in step. Leaving it out would shift the pieces after it.
    EXPECT_FALSE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().at(1).display);
    EXPECT_EQ(
        cell->marketReportResultDetailItemSelectorVCTableViewDataSource().at(1).chartPieceColor, cell->colors.at(1));
}

// ---- Multiple-piece pie ----

TEST_F(ChartCells, AMultiplePieNamesItsFigureAndColoursItsSlicesInTurn)
{
    std::unique_ptr<MarketReportMultiplePiecePieChartTableViewCell> cell(
        MarketReportMultiplePiecePieChartTableViewCell::fromNib());
    // Before a model arrives the rotation is still 0; the update turns it to 270, where the first
    // slice starts at twelve o'clock. The two-piece tile differs in this, since it has the angle
    // as soon as it wakes.
    EXPECT_EQ(cell->chartView->rotationAngle, 0);
    RecordingScreen screen;
    cell->tapDelegate = &screen;
    // Six slices with the values 10 to 15 give a total of 75. One more slice than there are
    // colours is needed to see the colours start again, and the first two keys carry the wording
    // that titles have to change.
    QJsonArray answer;
    const QStringList keys { "Ceiling 10ft", "No Has Pool - Unit", "Condo", "Co-op", "Townhouse", "Other" };
    for (qsizetype i = 0; i < keys.size(); ++i)
        answer.append(QJsonObject {
            { "key", keys.at(i) }, { "value", 10 + int(i) }, { "detail_query", QJsonObject { { "i", int(i) } } } });
    auto model = withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, answer),
        QJsonObject { { "button", "Features" }, { "label", "Features" }, { "chart", "FeaturePie" },
            { "field", "features" }, { "search_index", "listings" }, { "category", "listings" } });
    cell->updateCellContent(model, true, IndexPath(0, 0));
    EXPECT_EQ(cell->chartView->rotationAngle, 270);
    EXPECT_EQ(cell->chartTypeValueLabel->text(), QStringLiteral("75"));
    // The identifier has the upper-case template parts followed by the total with one decimal,
    // 75.0, while the visible text is the plain 75.
    EXPECT_EQ(cell->chartTypeValueLabel->accessibilityIdentifier(),
        QStringLiteral("FEATURES_FEATUREPIE_FEATURES_LISTINGS_LISTINGS: VALUE_LABEL: 75.0"));
    // Only the pie animates: the figure is written at once.
    EXPECT_FALSE(cell->chartTypeValueLabel->isCounting());
    EXPECT_EQ(cell->chartView->lastAnimation().count, 1);
    const QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    // Here the keys are the slice names themselves, so nothing is negated or reworded: "No Has
    // Pool - Unit" only loses its suffix. The short form 10' is used in the list as well, unlike
    // in the two-piece tile.
    EXPECT_EQ(titles(pieces), (QStringList { "CEILING 10'", "NO HAS POOL", "CONDO", "CO-OP", "TOWNHOUSE", "OTHER" }));
    // With five colours, slice 4 takes the last one and slice 5 wraps round to the first, 5 % 5 =
    // 0.
    EXPECT_EQ(pieces.at(5).chartPieceColor, cell->colors.at(0));
    EXPECT_EQ(pieces.at(4).chartPieceColor, cell->colors.at(4));
    cell->chartView->highlightValue(0);
    cell->dotLabelTapped(0);
    EXPECT_EQ(titles(screen.pieces), (QStringList { "CEILING 10'", "CEILING 10'" }));
    // Six slices have the indexes 0 to 5, so 6 is the first one past the end, and the number of
    // reported pieces must stay at two.
    cell->dotLabelTapped(6);
    EXPECT_EQ(screen.pieces.size(), 2);
    // A model whose chart data is not one pie gets a new one.
    model->dataModels = QList<std::shared_ptr<platform::charts::ChartData>> { nullptr, nullptr };
    // The model now holds two empty entries where one pie is expected. The update has to replace
    // the list and put the new data back into the model, which is why the size is read from the
    // model and not from the view.
    cell->updateCellContent(model, false, IndexPath(0, 0));
    ASSERT_TRUE(cell->chartView->data());
    EXPECT_EQ(model->dataModels->size(), 1);
}

// ---- Bar ----

TEST_F(ChartCells, TheBarNoteNamesTheManagementCut)
{
    // A null note means that the label must be hidden. The word is looked for without regard to
    // case, and agents come before brokerages: "AGENTS and Brokerages" contains both and gets the
    // agents' note. The last row has a matching name but another listing type, so the name alone
    // is not enough.
    const struct
    {
        const char* name;
        ChartListingType type;
        const char* note;
    } cases[] = { { "Top Agents", ChartListingType::management, "TOP 6 AGENTS SHOWN" },
        { "Brokerage Share", ChartListingType::management, "6 BROKERAGES SHOWN" },
        { "AGENTS and Brokerages", ChartListingType::management, "TOP 6 AGENTS SHOWN" },
        { "Listings", ChartListingType::management, nullptr },
        { "Top Agents", ChartListingType::currentListing, nullptr } };
    // One tile serves the whole table. The rows without a note come after rows that had one, so
    // they also prove that an earlier note is hidden again.
    std::unique_ptr<MarketReportBarChartTableViewCell> cell(MarketReportBarChartTableViewCell::fromNib());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model
            = withTemplate(std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_brokerages.json")),
                QJsonObject { { "button", c.name } });
        model->chartListingType = c.type;
        cell->updateCellContentWithBarChartModel(model, false, IndexPath(0, 0));
        EXPECT_EQ(cell->cellMessageLabel->isHiddenView(), c.note == nullptr);
        if (c.note)
            EXPECT_EQ(cell->cellMessageLabel->text(), QString::fromUtf8(c.note));
    }
}

// A model drawn again in another tile takes its kept legend with it: the tile that showed it before,
// given another chart, arranges only that chart's legend (before, it kept the moved labels in its
// arrangement and laid them out among its own, over the other tile's).
TEST_F(ChartCells, ALegendTakenByAnotherTileLeavesTheArrangementOfTheTileBefore)
{
    // Both tiles are given the same model object, not two equal ones. The legend's labels are kept
    // by the model, and since a widget has only one parent, they can stand in one tile at a time.
    std::unique_ptr<MarketReportBarChartTableViewCell> first(MarketReportBarChartTableViewCell::fromNib());
    std::unique_ptr<MarketReportBarChartTableViewCell> second(MarketReportBarChartTableViewCell::fromNib());
    const auto percentiles = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json"));
    const auto brokerages = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_brokerages.json"));
    first->updateCellContentWithBarChartModel(percentiles, false, IndexPath(0, 0));
    // These are plain pointers to the labels, kept only for comparison. The test does not own them
    // and must not delete them.
    const QList<QWidget*> kept = first->legendStackView->arrangedSubviews();
    ASSERT_FALSE(kept.isEmpty());
    second->updateCellContentWithBarChartModel(percentiles, false, IndexPath(0, 0));
    // Comparing pointers shows that the second tile took over the very same labels in the same
    // order instead of building new ones. The first tile's arrangement must be empty right away,
    // before it is given its next chart.
    EXPECT_EQ(second->legendStackView->arrangedSubviews(), kept);
    EXPECT_TRUE(first->legendStackView->arrangedSubviews().isEmpty());
    first->updateCellContentWithBarChartModel(brokerages, false, IndexPath(1, 0));
    const QList<QWidget*> own = first->legendStackView->arrangedSubviews();
    // A label that is arranged by one stack but is the child of another would be positioned in the
    // wrong tile. Parent and arrangement are therefore checked separately, and the other tile's
    // legend is compared once more to show that it was left in place.
    for (QWidget* label : own)
        EXPECT_EQ(label->parentWidget(), first->legendStackView);
    EXPECT_FALSE(std::any_of(own.begin(), own.end(), [&](QWidget* label) { return kept.contains(label); }));
    EXPECT_EQ(second->legendStackView->arrangedSubviews(), kept);
}

TEST_F(ChartCells, BarsOfPercentilesListTheirPiecesAndOpenOnlyOnTheReportGrid)
{
    std::unique_ptr<MarketReportBarChartTableViewCell> cell(MarketReportBarChartTableViewCell::fromNib());
    const auto model = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json"));
    cell->updateCellContentWithBarChartModel(model, true, IndexPath(0, 0));
    EXPECT_EQ(cell->chartView->data(), model->dataModel);
    EXPECT_EQ(cell->chartView->lastAnimation().easing.type(), QEasingCurve::OutCirc);
    const QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    ASSERT_EQ(pieces.size(), model->values.size());
    // Colours repeat when there are more bars than colours, hence the remainder. A value of 0
    // stays in the list with display off, so a position in the list equals the position of its
    // bar.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces.at(i).chartPieceTitle,
            MarketReportBarChartTableViewCell::FormattedText(model->values.at(i)).toUpper());
        EXPECT_EQ(pieces.at(i).chartPieceColor, model->colors().at(i % model->colors().size()));
        EXPECT_EQ(pieces.at(i).display, model->values.at(i).value != 0);
    }
    EXPECT_EQ(cell->legendStackView->arrangedSubviews().size(), model->values.size());

    // On a detail screen a bar opens nothing; its label does.
    RecordingScreen detail;
    // RecordingScreen is a plain delegate and not a MarketReportsMainViewController, which is how
    // the tile sees a detail screen. The highlighted bar is ignored there, while the label with
    // the same index reports. Its title keeps the case of FormattedText; only the piece list turns
    // it to upper case.
    cell->tapDelegate = &detail;
    cell->chartView->highlightValue(2);
    EXPECT_TRUE(detail.pieces.isEmpty());
    cell->multiLineLabelTapped(2);
    ASSERT_EQ(detail.pieces.size(), 1);
    EXPECT_EQ(
        detail.pieces.first().chartPieceTitle, MarketReportBarChartTableViewCell::FormattedText(model->values.at(2)));
    // On the report grid the bar opens its list, unless the grid is being scrolled.
    ReportScreen report;
    // The collection is created without a parent, so nothing else deletes it and the test does so
    // itself at the end. The grid is at rest here, which is the state in which a bar may open its
    // list.
    report.chartsCollection = new platform::CollectionView(std::make_unique<platform::CollectionViewFlowLayout>());
    // The cast picks the recording base of the object, so the tile's reports arrive in the lists
    // that the test reads.
    cell->tapDelegate = static_cast<RecordingScreen*>(&report);
    cell->chartView->highlightValue(2);
    // The bar on the report grid must deliver exactly what the label delivered on the detail
    // screen: the same title, query, colour and display flag.
    EXPECT_EQ(report.pieces, detail.pieces);
    EXPECT_EQ(report.models.first(), model);
    // Both ways in are tried with an index far past the end, and the count of one shows that
    // neither reported.
    cell->chartView->highlightValue(99);
    cell->multiLineLabelTapped(99);
    EXPECT_EQ(report.pieces.size(), 1);
    delete report.chartsCollection.data();
}

TEST_F(ChartCells, LocationBarsShowTheFiveHighestAndAnEmptyChartForgetsTheOneBefore)
{
    std::unique_ptr<MarketReportBarChartTableViewCell> cell(MarketReportBarChartTableViewCell::fromNib());
    auto places = std::make_shared<MultipleBarChartModel>(ChartKind::location, fixture("location.json"));
    // The note and the cut appear only with more than five places, so the test needs a fixture
    // with at least six. If the data file ever shrinks, it stops here with a clear reason.
    ASSERT_GT(places->values.size(), 5);
    cell->updateCellContentWithMultipleBarChartModel(places, false, IndexPath(0, 0));
    EXPECT_FALSE(cell->cellMessageLabel->isHiddenView());
    EXPECT_EQ(cell->cellMessageLabel->text(), QStringLiteral("TOP 5 NEIGHBORHOODS SHOWN"));
    EXPECT_EQ(cell->chartView->data()->entryCount(), 5);
    EXPECT_EQ(cell->legendStackView->arrangedSubviews().size(), 5);
    const QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    ASSERT_EQ(pieces.size(), 5);
    // The order is checked over the model's whole list and not just the part that is drawn. Taking
    // the first five gives the five highest only if the values run from high to low to the end.
    for (qsizetype i = 1; i < places->values.size(); ++i)
        EXPECT_GE(places->values.at(i - 1).value, places->values.at(i).value);
    EXPECT_EQ(pieces.first().chartPieceTitle, places->values.first().key.toUpper());
    auto* label = qobject_cast<MultiLineLabelView*>(cell->legendStackView->arrangedSubviews().first());
    ASSERT_TRUE(label);
    // The identifier is put together from the chart kind and the label's own text, so it changes
    // with the place that is shown.
    EXPECT_EQ(label->accessibilityIdentifier(), QStringLiteral("location - ") + label->label()->text());

    // Exactly five: no note.
    QJsonArray five;
    // The values run 5, 4, 3, 2, 1. Five is the boundary: nothing is cut off, so the note from the
    // chart before must disappear.
    for (int i = 0; i < 5; ++i)
        five.append(QJsonObject {
            { "key", QString::number(i) }, { "value", 5 - i }, { "count", 1 }, { "detail_query", QJsonObject() },
            { "formats", QJsonArray { "count" } } });
    cell->updateCellContentWithMultipleBarChartModel(
        std::make_shared<MultipleBarChartModel>(ChartKind::location, five), false, IndexPath(0, 0));
    EXPECT_TRUE(cell->cellMessageLabel->isHiddenView());

    // An empty chart in the same tile: the panel covers it, and its pieces and taps are its own (none).
    RecordingScreen screen;
    cell->tapDelegate = &screen;
    // The tile showed five places a moment ago. If the update returned early on an empty model
    // without dropping the old one, the piece list and the tap on label 0 would still offer a
    // place from the previous chart.
    cell->updateCellContentWithMultipleBarChartModel(
        std::make_shared<MultipleBarChartModel>(ChartKind::location, QJsonArray()), false, IndexPath(0, 0));
    EXPECT_FALSE(cell->noResultsView->isHiddenView());
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
    cell->multiLineLabelTapped(0);
    EXPECT_TRUE(screen.pieces.isEmpty());
    EXPECT_FALSE(cell->barChartModel);

    // A bar chart after places: only the bars are offered.
    const auto bars = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_percentiles.json"));
    // A tile can hold a bar model or a model of places, and the one not in use has to be reset. If
    // both stayed set, the piece list could come from the wrong one, which the comparison with the
    // number of bars would reveal.
    cell->updateCellContentWithMultipleBarChartModel(places, false, IndexPath(0, 0));
    cell->updateCellContentWithBarChartModel(bars, false, IndexPath(0, 0));
    EXPECT_FALSE(cell->multipleBarChartModel);
    EXPECT_EQ(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().size(), bars->values.size());
}

// ---- Feature premiums ----

TEST_F(ChartCells, PremiumGroupsAreNamedFromTheTemplate)
{
    // The name is the text before the first hyphen and is not trimmed, so "Doorman - Price
    // Premium" gives DOORMAN with a space at the end. If nothing stands before the hyphen, the
    // part after it is used, as in "-Doorman". The width chart has its own pair of titles, because
    // NO in front of a width would make no sense.
    const struct
    {
        const char* name;
        const char* with;
        const char* without;
    } cases[] = { { "Doorman-Price Premium", "DOORMAN", "NO DOORMAN" },
        { "Doorman - Price Premium", "DOORMAN ", "NO DOORMAN " }, { "-Doorman", "DOORMAN", "NO DOORMAN" },
        { "24 ft+ width", "OVER 24 FT WIDE", "UNDER 24 FT WIDE" } };
    std::unique_ptr<MarketReportMultipleBarChartTableViewCell> cell(
        MarketReportMultipleBarChartTableViewCell::fromNib());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = withTemplate(
            std::make_shared<PremiumChartModel>(fixture("premium_market.json")), QJsonObject { { "button", c.name } });
        cell->updateCellContent(model, false, IndexPath(0, 0));
        const QList<DetailQuery> queries = cell->detailQueriesForPremium();
        ASSERT_EQ(queries.size(), 2);
        EXPECT_EQ(queries.at(0).chartPieceTitle, QString::fromUtf8(c.with));
        EXPECT_EQ(queries.at(1).chartPieceTitle, QString::fromUtf8(c.without));
        // The order is turned round on purpose: the group with the feature comes first in the list
        // but is the second of the model's pair. The colours follow the list, the first for the
        // group with the feature and the last for the one without.
        EXPECT_EQ(queries.at(0).query, model->values.first().secondDetailQuery);
        EXPECT_EQ(queries.at(1).query, model->values.first().firstDetailQuery);
        EXPECT_EQ(queries.at(0).chartPieceColor, cell->colors.first());
        EXPECT_EQ(queries.at(1).chartPieceColor, cell->colors.last());
    }
    // No template name: nothing to offer.
    cell->updateCellContent(
        std::make_shared<PremiumChartModel>(fixture("premium_market.json")), false, IndexPath(0, 0));
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
}

TEST_F(ChartCells, APremiumBarOrLegendItemOpensItsGroupFromTheFirstMetric)
{
    std::unique_ptr<MarketReportMultipleBarChartTableViewCell> cell(
        MarketReportMultipleBarChartTableViewCell::fromNib());
    RecordingScreen screen;
    cell->tapDelegate = &screen;
    auto model = withTemplate(std::make_shared<PremiumChartModel>(fixture("premium_market.json")),
        QJsonObject { { "button", "Doorman - Premium" } });
    // At least two metrics are needed, because the second chart is tapped below. With three, the
    // third chart is tapped as well, so the last pair is tested whichever number the fixture has.
    ASSERT_GE(model->values.size(), 2);
    cell->updateCellContent(model, true, IndexPath(0, 0));
    // The left bar of any metric is the group with the feature, from the first metric.
    (model->values.size() > 2 ? cell->chartView3 : cell->chartView2)->highlightValue(0);
    // Five actions lead to four reports. Left bars and right bars open queries 0 and 1, whichever
    // chart they stand in; legend item 1 opens query 1, and item 2 is past the end and reports
    // nothing.
    cell->chartView->highlightValue(0);
    cell->chartView2->highlightValue(1);
    cell->dotLabelTapped(1);
    cell->dotLabelTapped(2);
    ASSERT_EQ(screen.pieces.size(), 4);
    const QList<DetailQuery> queries = cell->detailQueriesForPremium();
    EXPECT_EQ(screen.pieces, (QList<DetailQuery> { queries.at(0), queries.at(0), queries.at(1), queries.at(1) }));
    EXPECT_EQ(screen.models.first(), std::static_pointer_cast<ChartBaseModel>(model));
    EXPECT_EQ(cell->chartView->lastAnimation().count, 1);
}

TEST_F(ChartCells, AnotherPremiumInTheSameTileShowsAllItsPairsAgain)
{
    std::unique_ptr<MarketReportMultipleBarChartTableViewCell> cell(
        MarketReportMultipleBarChartTableViewCell::fromNib());
    // Builds a model with the first one, two or three metrics. In each pair the group without the
    // feature has 10 and the group with it 20, so no metric is empty by accident.
    auto metrics = [](int count) {
        QJsonObject answer;
        const char* keys[] = { "price", "price_per_sqft", "price_per_br" };
        for (int i = 0; i < count; ++i) {
            answer.insert(keys[i],
                QJsonArray { QJsonObject { { "key", "F" }, { "value", 10 }, { "detail_query", QJsonObject() } },
                    QJsonObject { { "key", "T" }, { "value", 20 }, { "detail_query", QJsonObject() } } });
        }
        return withTemplate(
            std::make_shared<PremiumChartModel>(answer), QJsonObject { { "button", "Pool - Premium" } });
    };
    // Counts the charts that exist and are not hidden. The pointer is tested first, so a chart
    // that had been deleted would count as not shown instead of crashing the test.
    auto visible = [&] {
        int shown = 0;
        for (auto* view : { cell->chartView.data(), cell->chartView2.data(), cell->chartView3.data() })
            shown += view && !view->isHiddenView() ? 1 : 0;
        return shown;
    };
    // Going from two metrics to three is the direction that matters: the third chart has to be
    // hidden and kept, not removed, because the next model in the same tile needs it again. That
    // it still exists is checked between the two updates.
    cell->updateCellContent(metrics(2), false, IndexPath(0, 0));
    EXPECT_EQ(visible(), 2);
    ASSERT_TRUE(cell->chartView3);
    cell->updateCellContent(metrics(3), false, IndexPath(0, 0));
    EXPECT_EQ(visible(), 3);
    EXPECT_TRUE(cell->chartView3->data());
    // All figures at zero: the panel covers the pairs.
    auto zero = metrics(1);
    // The figures are set to zero in the finished model, so the list still has its metric. The
    // panel must therefore depend on the figures and not merely on whether the list is empty.
    for (auto& value : zero->values)
        value.firstValue = value.secondValue = 0;
    cell->updateCellContent(zero, false, IndexPath(0, 0));
    EXPECT_FALSE(cell->noResultsView->isHiddenView());
}

TEST_F(ChartCells, AListingsPremiumOffersTheSimilarListingsByOneRule)
{
    std::unique_ptr<MarketReportMultipleBarChartTableViewCell> cell(
        MarketReportMultipleBarChartTableViewCell::fromNib());
    RecordingScreen screen;
    cell->tapDelegate = &screen;
    // Builds the pair for one metric. The figure is repeated inside the query, under "id" for the
    // listing and "metric" for the similar ones, so two queries that look alike can still be
    // traced to the metric they came from.
    auto pair = [](double own, double similar) {
        return QJsonArray { QJsonObject { { "key", "12 Larkspur Lane" }, { "value", own },
                                { "detail_query", QJsonObject { { "title", "12 Larkspur Lane" }, { "id", own } } } },
            QJsonObject { { "key", "Similar Listings" }, { "value", similar },
                { "detail_query", QJsonObject { { "title", "Similar Listings" }, { "metric", similar } } } } };
    };
    QJsonObject answer { { "address", "12 Larkspur Lane" }, { "price", pair(100, 200) }, { "price_per_sqft", pair(1500, 1400) } };
    auto model = std::make_shared<PremiumForListingChartModel>(answer);
    ASSERT_EQ(model->values.size(), 2);
    cell->updateCellContent(model, false, IndexPath(0, 0));
    // The expected piece takes the query and the figure from the model's second value, not the
    // first. It is built once by hand and then compared with every way of reaching it, including
    // both legend items and the right bar of both charts.
    const DetailQuery similar { cell->colors.last(), QStringLiteral("Similar Listings"),
        model->values.at(1).secondDetailQuery, model->values.at(1).secondValue != 0 };
    EXPECT_EQ(cell->marketReportResultDetailItemSelectorVCTableViewDataSource(), QList<DetailQuery> { similar });
    // The left bar is the listing itself.
    cell->chartView->highlightValue(0);
    EXPECT_TRUE(screen.pieces.isEmpty());
    cell->chartView->highlightValue(1);
    cell->chartView2->highlightValue(1);
    cell->dotLabelTapped(0);
    cell->dotLabelTapped(1);
    EXPECT_EQ(screen.pieces, (QList<DetailQuery> { similar, similar, similar, similar }));
    // One metric only: nothing to offer.
    QJsonObject one = answer;
    // The copy is changed and the original answer is left as it was. Since the offered piece comes
    // from the second metric, an answer with a single metric has none, and the list must be empty
    // instead of falling back to the first or reading past the end.
    one.remove("price_per_sqft");
    cell->updateCellContent(std::make_shared<PremiumForListingChartModel>(one), false, IndexPath(0, 0));
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
}

// ---- Stacked bars ----

std::shared_ptr<StackedBarChartModel> stacked(int years, bool quarterly = false, QJsonObject query = {})
{
    // The default query has the parts that a narrowed query must keep, namely the index, the size,
    // the "or" list and the date range, and the one it must replace, the list of property type
    // codes. A test can pass its own query to leave these out.
    if (query.isEmpty()) {
        query = QJsonObject { { "index", "historicals" }, { "size", 10 },
            { "additional_filters",
                QJsonObject { { "or", QJsonArray { 1 } },
                    { "and",
                        QJsonArray { QJsonObject { { "range", QJsonObject { { "sale_date", QJsonObject() } } } },
                            QJsonObject { { "terms",
                                QJsonObject { { "property_type_code", QJsonArray { 530, 540 } } } } } } } } } };
    }
    QJsonArray answer;
    for (int i = 0; i < years; ++i) {
        // Four quarters make a year: i = 5 gives 2010 + 5 / 4 = 2011 and 5 % 4 + 1 = 2, so "2011 -
        // Q2". Yearly keys simply count up from 2000.
        const QString key
            = quarterly ? QStringLiteral("%1 - Q%2").arg(2010 + i / 4).arg(i % 4 + 1) : QString::number(2000 + i);
        // The pairs are the lower and upper edge of each type's part of the bar: co-ops from 0 to
        // 3, condos from 3 to 7, townhouses from 7 to 9. In the first bar the condos run from 3 to
        // 3, a part without height, which must not be offered as a piece.
        answer.append(QJsonObject { { "key", key }, { "date", "2016-01-01T00:00:00.000-0500" }, { "value", 10 },
            { "values",
                QJsonObject { { "Co-Op", QJsonArray { 0, 3 } }, { "Condo", QJsonArray { 3, i == 0 ? 3 : 7 } },
                    { "Townhouse", QJsonArray { 7, 9 } } } },
            { "detail_query", query }, { "formats", QJsonArray { "count" } } });
    }
    return std::make_shared<StackedBarChartModel>(answer);
}

TEST_F(ChartCells, StackedBarsShowTheLatestTwelvePeriodsWithTheirNote)
{
    std::unique_ptr<MarketReportStackedBarChartTableViewCell> cell(MarketReportStackedBarChartTableViewCell::fromNib());
    // The legend of house types is read before any model is set, so it belongs to the tile itself
    // and does not depend on the answer.
    const auto legend = cell->houseTypeLegendStackView->arrangedSubviews();
    ASSERT_EQ(legend.size(), 3);
    QStringList legendTexts;
    for (QWidget* item : legend)
        legendTexts.append(qobject_cast<DotLabelView*>(item)->label()->text());
    EXPECT_EQ(legendTexts, (QStringList { "CO-OP", "CONDO", "TOWNHOUSE" }));

    // Twelve periods is the boundary: 12 years need no note, 13 drop the oldest one and start at
    // index 1, and 20 quarters start at index 20 - 12 = 8, which is "2012 - Q1".
    const struct
    {
        int periods;
        bool quarterly;
        const char* note;
        int firstBar;
    } cases[] = { { 12, false, nullptr, 0 }, { 13, false, "MOST RECENT 12 YEARS SHOWN", 1 }, { 3, true, nullptr, 0 },
        { 20, true, "MOST RECENT 12 QUARTERS SHOWN", 8 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periods);
        const auto model = stacked(c.periods, c.quarterly);
        cell->updateCellContent(model, false, IndexPath(0, 0));
        EXPECT_EQ(cell->cellMessageLabel->isHiddenView(), c.note == nullptr);
        // The text is set to the right unit even when the label stays hidden, so a tile that
        // changes from quarters to years does not keep the old wording.
        EXPECT_EQ(cell->cellMessageLabel->text().contains(c.quarterly ? "QUARTERS" : "YEARS"), true);
        EXPECT_EQ(cell->chartView->data()->entryCount(), std::min(c.periods, 12));
        EXPECT_EQ(cell->chartView->leftAxis.axisMaximum, model->leftAxisMaximum);
        const QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
        ASSERT_FALSE(pieces.isEmpty());
        // The piece list starts at the first drawn bar and not at the first value of the model, so
        // periods that were cut off cannot be opened.
        EXPECT_TRUE(pieces.first().chartPieceTitle.startsWith(model->values.at(c.firstBar).key.toUpper()));
    }
    // The axis is written with short years from 7 on and with full years up to 6; the two calls
    // stand on either side of that limit.
    EXPECT_EQ(MarketReportStackedBarChartTableViewCell::YearlyAxisKey("2015", 7), "15");
    EXPECT_EQ(MarketReportStackedBarChartTableViewCell::YearlyAxisKey("2015", 6), "2015");
}

TEST_F(ChartCells, StackedPiecesNarrowEachBarToOneType)
{
    std::unique_ptr<MarketReportStackedBarChartTableViewCell> cell(MarketReportStackedBarChartTableViewCell::fromNib());
    auto model = stacked(2);
    cell->updateCellContent(model, false, IndexPath(0, 0));
    QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    // The first year has no condo figure; the types come in the legend's order.
    EXPECT_EQ(titles(pieces),
        (QStringList { "2000 - CO-OP", "2000 - TOWNHOUSE", "2001 - CO-OP", "2001 - CONDO", "2001 - TOWNHOUSE" }));
    EXPECT_EQ(pieces.at(0).chartPieceColor, UIConstants::BaseColors::Coop());
    // Piece 3 is "2001 - CONDO". The clause with the codes 530 and 540 must have been replaced by
    // one with 540 alone. Adding a clause next to the old one would make the "and" list longer and
    // fail the comparison, and losing the range clause would widen the search to other dates.
    const QJsonObject query = pieces.at(3).query;
    const QJsonObject filters = query.value("additional_filters").toObject();
    EXPECT_EQ(filters.value("or"), QJsonArray { 1 });
    EXPECT_EQ(query.value("size"), 10);
    EXPECT_FALSE(query.contains("percentile"));
    EXPECT_FALSE(query.contains("post_filter"));
    const QJsonObject condo { { "terms", QJsonObject { { "property_type_code", QJsonArray { 540 } } } } };
    EXPECT_EQ(filters.value("and").toArray(),
        (QJsonArray { QJsonObject { { "range", QJsonObject { { "sale_date", QJsonObject() } } } }, condo }));

    // Top ten: the type goes to the post filter and the 90th percentile.
    auto topTen = withTemplate(stacked(2), QJsonObject { { "chart", "TopTenStackedYearlyTrendBar" } });
    ASSERT_TRUE(topTen->isTopTen());
    cell->updateCellContent(topTen, false, IndexPath(0, 0));
    pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    // Here the type clause is taken out of the "and" list, which leaves only the date range, so
    // its size is 1. Piece 0 is the co-op part, which is searched with two codes, 530 and 550,
    // where condos have one.
    const QJsonObject top = pieces.at(0).query;
    EXPECT_EQ(top.value("percentile"), 90);
    EXPECT_EQ(top.value("post_filter").toObject(),
        (QJsonObject { { "terms", QJsonObject { { "property_type_code", QJsonArray { 530, 550 } } } } }));
    EXPECT_EQ(top.value("additional_filters").toObject().value("and").toArray().size(), 1);

    // A bar query without its "and" list offers nothing; an empty chart offers nothing and shows its panel.
    cell->updateCellContent(stacked(2, false, QJsonObject { { "index", "historicals" } }), false, IndexPath(0, 0));
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
    cell->updateCellContent(std::make_shared<StackedBarChartModel>(QJsonArray()), false, IndexPath(0, 0));
    EXPECT_FALSE(cell->noResultsView->isHiddenView());
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
}

// ---- Median ----

std::shared_ptr<MedianChartModel> median(std::optional<double> filtered, std::optional<double> all)
{
    // A missing figure is left out of the answer altogether. This differs from passing -1, where
    // the entry is present with a value that means nothing, and the tests below use both.
    QJsonArray answer;
    if (filtered)
        answer.append(QJsonObject { { "key", "filtered" }, { "value", *filtered } });
    if (all)
        answer.append(QJsonObject { { "key", "all" }, { "value", *all } });
    return std::make_shared<MedianChartModel>(answer);
}

TEST_F(ChartCells, TheMedianSaysHowTheSearchComparesWithTheMarket)
{
    // The longest wording, ABOUT EQUAL TO, is set at two thirds of the normal 46 points, about
    // 30.7, while the others keep the full size.
    const double small = 46.0 * 2 / 3;
    // The percentage is measured against the market figure and is not symmetrical round zero. With
    // 1,000 as the market, 995 (-0.5%) and 985 (-1.5%) read as about equal, but 1,005 (+0.5%) is
    // already 1% above and 984 (-1.6%) is 2% below. Two zeros are equal, which must be settled
    // before dividing by the market figure.
    const struct
    {
        double filtered;
        double all;
        const char* relation;
        double size;
    } cases[] = { { 1000000, 1000000, "EQUAL TO", 46 }, { 995, 1000, "ABOUT EQUAL TO", small },
        { 985, 1000, "ABOUT EQUAL TO", small }, { 1005, 1000, "1% ABOVE", 46 }, { 984, 1000, "2% BELOW", 46 },
        { 1500, 1000, "50% ABOVE", 46 }, { 500, 1000, "50% BELOW", 46 }, { 0, 0, "EQUAL TO", 46 } };
    std::unique_ptr<MarketReportChartMedianTableViewCell> cell(MarketReportChartMedianTableViewCell::fromNib());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filtered) + " / " + std::to_string(c.all));
        cell->updateCellContent(median(c.filtered, c.all), false, IndexPath(0, 0));
        EXPECT_TRUE(cell->nothingToSeeContainer->isHiddenView());
        EXPECT_FALSE(cell->bigPriceLabel->isHiddenView());
        EXPECT_EQ(cell->relationTextLabel->text(), QString::fromUtf8(c.relation));
        EXPECT_DOUBLE_EQ(cell->relationTextLabel->font().pointSizeF(), c.size);
        EXPECT_FALSE(cell->smallPriceLabel->text().isEmpty());
    }
    cell->updateCellContent(median(1000000, 1000000), false, IndexPath(0, 0));
    EXPECT_EQ(cell->bigPriceLabel->text(), cell->smallPriceLabel->text());
    EXPECT_EQ(cell->relationTextLabel->textColor(), UIConstants::Charts::Median::Colors::Sequence().first());
}

TEST_F(ChartCells, AMissingMedianShowsTheEmptyPanel)
{
    std::unique_ptr<MarketReportChartMedianTableViewCell> cell(MarketReportChartMedianTableViewCell::fromNib());
    // A negative or absent figure on either side means there is no comparison. So does a market
    // figure of 0 when the search has one, since no percentage can be formed. The pair 0 and 0 is
    // not listed here because it counts as equal.
    const std::pair<std::optional<double>, std::optional<double>> missing[]
        = { { -1, -1 }, { 5, -1 }, { -1, 5 }, { std::nullopt, 5 }, { 5, std::nullopt }, { 5, 0 }, { -5, 0 } };
    for (const auto& [filtered, all] : missing) {
        // A valid pair is drawn before each missing one, so the labels are visible and the panel
        // hidden at that moment. Otherwise the rows after the first would pass merely because the
        // panel was still showing from the row before.
        cell->updateCellContent(median(1, 2), false, IndexPath(0, 0));
        cell->updateCellContent(median(filtered, all), false, IndexPath(0, 0));
        EXPECT_FALSE(cell->nothingToSeeContainer->isHiddenView());
        EXPECT_TRUE(cell->bigPriceLabel->isHiddenView());
        EXPECT_TRUE(cell->relationTextLabel->isHiddenView());
    }
    // This tile has its own container for the empty state, so the panel shared by the other tiles
    // must stay hidden or the two would lie over each other.
    EXPECT_TRUE(cell->noResultsView->isHiddenView());
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
}

TEST_F(ChartCells, TheMedianFiguresCountUpAndAFigureBelowOneIsWrittenAtOnce)
{
    std::unique_ptr<MarketReportChartMedianTableViewCell> cell(MarketReportChartMedianTableViewCell::fromNib());
    cell->updateCellContent(median(1200000, 1000000), false, IndexPath(0, 0));
    EXPECT_EQ(cell->bigPriceLabel->text(), QStringLiteral("$1,200,000"));
    // Both figures lose their fraction and are not rounded: 0.5 becomes $0 and 800,000.75 becomes
    // $800,000. The big figure is checked before the clock moves, because otherwise $1,200,000
    // from the chart before could remain in place.
    cell->updateCellContent(median(0.5, 800000.75), true, IndexPath(0, 0));
    // Nothing to count for the half dollar: its text is the new chart's at once.
    EXPECT_EQ(cell->bigPriceLabel->text(), QStringLiteral("$0"));
    AnimationClock::advance(500);
    EXPECT_EQ(cell->smallPriceLabel->text(), QStringLiteral("$800,000"));

    // Townhouse widths in feet and inches, other townhouse figures as plain numbers.
    auto widths = withTemplate(median(25, 20), QJsonObject { { "label", "Median WIDTH" } });
    widths->chartListingType = ChartListingType::townHouses;
    cell->updateCellContent(widths, false, IndexPath(0, 0));
    // The expected text comes from FootFormatter itself, so this checks that widths are sent
    // through it and not how it writes them. The label's WIDTH in capitals is recognised as well.
    EXPECT_EQ(cell->bigPriceLabel->text(), FootFormatter().string(25).value_or(QString()));
    auto counts = withTemplate(median(2500, 2000), QJsonObject { { "label", "Median floors" } });
    counts->chartListingType = ChartListingType::townHouses;
    // Same listing type but another label: the figure has thousands separators and no dollar sign.
    // It is counted up, so the text is read only after the clock has moved on.
    cell->updateCellContent(counts, true, IndexPath(0, 0));
    AnimationClock::advance(500);
    EXPECT_EQ(cell->bigPriceLabel->text(), QStringLiteral("2,500"));
}

// ---- Line ----

TEST_F(ChartCells, RangedTrendsAreThreeStackedBandsWithAMarkEveryTwelvePeriods)
{
    std::unique_ptr<MarketReportLineChartTableViewCell> cell(MarketReportLineChartTableViewCell::fromNib());
    // Thirty periods give marks at the indexes 0, 12 and 24. Key 24 is made of spaces to see what
    // a mark does without a year. The townhouse range grows with i, so the highest point is at the
    // end and can be worked out by hand.
    QJsonArray answer;
    for (int i = 0; i < 30; ++i) {
        answer.append(
            QJsonObject { { "key", i == 24 ? QStringLiteral("   ") : QStringLiteral("%1 MONTH").arg(2000 + i) },
                { "value", 1 }, { "date", "2019-01-01T00:00:00.000-0500" }, { "detail_query", QJsonObject() },
                { "formats", QJsonArray { "dollar" } }, { "values",
                    QJsonObject { { "Condo", QJsonArray { 1, 3 } }, { "Co-Op", QJsonArray { 2, 3 } },
                        { "Townhouse", QJsonArray { 0, i } } } } });
    }
    auto model = std::make_shared<TrendsChartModel>(answer);
    ASSERT_TRUE(model->hasIndividualMinMaxValues);
    cell->updateCellContent(model, false, IndexPath(0, 0));
    // These refer to data held by the charts and are not copies, so the tile must not be updated
    // again while they are in use.
    const auto& condo = cell->topCV->data()->dataSets.first();
    const auto& coop = cell->middleCV->data()->dataSets.first();
    const auto& townhouse = cell->backCV->data()->dataSets.first();
    ASSERT_EQ(condo.entries.size(), 31);
    // Each band adds its range, upper minus lower, to the bands before it. At index 5 condos give
    // 3 - 1 = 2, co-ops add 3 - 2 = 1 to make 3, and townhouses add 5 - 0 = 5 to make 8.
    EXPECT_EQ(condo.entries.at(5).y, 2);
    EXPECT_EQ(coop.entries.at(5).y, 3);
    EXPECT_EQ(townhouse.entries.at(5).y, 8);
    // The shared top one place past the end.
    EXPECT_EQ(townhouse.entries.last().x, 31);
    // The highest stack is at i = 29: 2 + 1 + 29 = 32, and a fifth is added as headroom, giving
    // 38.4. The bands end at the same height although their own figures are lower, so the charts
    // lying on each other share one scale.
    EXPECT_DOUBLE_EQ(townhouse.entries.last().y, 1.2 * 32);
    EXPECT_DOUBLE_EQ(condo.entries.last().y, 1.2 * 32);
    EXPECT_TRUE(condo.drawFilledEnabled);
    EXPECT_FALSE(condo.drawCirclesEnabled);
    EXPECT_EQ(condo.colors.first(), UIConstants::BaseColors::Condo());
    // The charts are laid over each other, so the grid belongs to the one at the back; drawn in
    // the front one too, its lines would run across the filled bands.
    EXPECT_TRUE(cell->backCV->leftAxis.drawGridLines);
    EXPECT_FALSE(cell->topCV->leftAxis.drawGridLines);
    EXPECT_EQ(cell->topCV->leftAxis.axisMinimum, 0);
    EXPECT_EQ(cell->topCV->extraOffsets, QMarginsF(-10, 0, 0, 0));
    // Animated whatever the flag said.
    EXPECT_EQ(cell->backCV->lastAnimation().count, 1);
    EXPECT_EQ(cell->backCV->lastAnimation().yAxisDuration, 0.3);
    QStringList marks;
    for (QWidget* mark : cell->legendStackView->arrangedSubviews())
        marks.append(qobject_cast<MultiLineLabelView*>(mark)->label()->text());
    EXPECT_EQ(marks, (QStringList { "'00", "'12", "" }));
    // A key that does not begin with a year gives its first word in capitals instead of an
    // apostrophe and two digits.
    EXPECT_EQ(MarketReportLineChartTableViewCell::yearMark("Spring 2019"), "SPRING");
    EXPECT_TRUE(cell->noResultsView->isHiddenView());
}

// ---- Trends bars ----

std::shared_ptr<TrendsChartModel> trends(int count, bool quarterly, double value = 100)
{
    // The first period is 0 whatever value is asked for, which gives the tests one bar that is
    // listed but not offered. Quarterly keys are written without a dash, as "2010 Q1", and differ
    // in this from those of the stacked bars.
    QJsonArray answer;
    for (int i = 0; i < count; ++i) {
        const QString key
            = quarterly ? QStringLiteral("%1 Q%2").arg(2010 + i / 4).arg(i % 4 + 1) : QString::number(2000 + i);
        answer.append(QJsonObject { { "key", key }, { "value", i == 0 ? 0 : value },
            { "date", "2019-01-01" }, { "detail_query", QJsonObject { { "i", i } } }, { "formats", QJsonArray { "dollar" } } });
    }
    return std::make_shared<TrendsChartModel>(answer);
}

TEST_F(ChartCells, QuarterlyTrendsFadeFromLeftToRightWithAYearEveryFourBars)
{
    std::unique_ptr<MarketReportTrendsBarChartTableViewCell> cell(MarketReportTrendsBarChartTableViewCell::fromNib());
    // Of 20 quarters the last 12 are drawn, from index 8, which is 2012 Q1, to 2014 Q4. That is
    // exactly three years and gives three labels, one for every four bars.
    cell->updateCellContent(trends(20, true), true, IndexPath(0, 0));
    EXPECT_EQ(cell->numOfBars, 12);
    EXPECT_EQ(cell->numOfElements, 20);
    EXPECT_FALSE(cell->cellMessageLabel->isHiddenView());
    EXPECT_EQ(cell->cellMessageLabel->text(), QStringLiteral("MOST RECENT 12 QUARTERS SHOWN"));
    ASSERT_EQ(cell->blendedBlueColors.size(), 12);
    // The opacity falls by one share per bar, 1 - i / 12, so bar 6 is at 0.5. The tolerance covers
    // the rounding of the alpha value stored in the colour.
    EXPECT_DOUBLE_EQ(cell->blendedBlueColors.first().alphaF(), 1.0);
    EXPECT_NEAR(cell->blendedBlueColors.at(6).alphaF(), 0.5, 0.01);
    QStringList labels;
    for (QWidget* label : cell->legendStackView->arrangedSubviews())
        labels.append(qobject_cast<MultiLineLabelView*>(label)->label()->text());
    EXPECT_EQ(labels, (QStringList { "'12", "'13", "'14" }));
    const QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    // For quarters only the drawn ones are offered, 12 and not 20, so a piece's index is also the
    // index of its bar and its colour.
    ASSERT_EQ(pieces.size(), 12);
    EXPECT_EQ(
        titles(pieces).mid(0, 5), (QStringList { "2012 - Q1", "2012 - Q2", "2012 - Q3", "2012 - Q4", "2013 - Q1" }));
    EXPECT_EQ(pieces.at(3).chartPieceColor, cell->blendedBlueColors.at(3));
    EXPECT_EQ(cell->chartView->lastAnimation().xAxisDuration, 1.0);
    EXPECT_EQ(cell->chartView->lastAnimation().yAxisDuration, 1.0);

    // Four quarters in the same tile: four colours from opaque to a quarter.
    cell->updateCellContent(trends(4, true), false, IndexPath(0, 0));
    // The colours have to be worked out again for the new number of bars: with four, the last is
    // at 1 - 3 / 4 = 0.25. Keeping the twelve old ones would leave the last bar at 0.75.
    ASSERT_EQ(cell->blendedBlueColors.size(), 4);
    EXPECT_NEAR(cell->blendedBlueColors.at(3).alphaF(), 0.25, 0.01);
    EXPECT_TRUE(cell->cellMessageLabel->isHiddenView());
    // Nothing above zero: the panel covers the bars, the drawn quarters are still listed.
    cell->updateCellContent(trends(4, true, 0), false, IndexPath(0, 0));
    EXPECT_FALSE(cell->noResultsView->isHiddenView());
    EXPECT_EQ(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().size(), 4);
}

TEST_F(ChartCells, YearlyTrendsShowTenBarsEachLabelledAndOfferEveryYear)
{
    std::unique_ptr<MarketReportTrendsBarChartTableViewCell> cell(MarketReportTrendsBarChartTableViewCell::fromNib());
    // Fifteen years run from 2000 to 2014, and the last ten begin with 2005. The first drawn bar
    // is therefore 100 and not the 0 of the year 2000, which shows that the oldest years are the
    // ones cut off.
    cell->updateCellContent(trends(15, false), false, IndexPath(0, 0));
    EXPECT_EQ(cell->numOfBars, 10);
    EXPECT_EQ(cell->cellMessageLabel->text(), QStringLiteral("Most recent 10 years shown"));
    EXPECT_EQ(cell->chartView->data()->dataSets.first().entries.first().y, 100);
    EXPECT_EQ(cell->chartView->leftAxis.axisMinimum, 0);
    // The labels are there as soon as the update returns, and they are this chart's.
    const auto labels = cell->legendStackView->arrangedSubviews();
    ASSERT_EQ(labels.size(), 10);
    EXPECT_EQ(qobject_cast<MultiLineLabelView*>(labels.first())->label()->text(), "'05");
    const QList<DetailQuery> pieces = cell->marketReportResultDetailItemSelectorVCTableViewDataSource();
    // Unlike the quarterly chart, the yearly one lists years that have no bar, so an index in this
    // list is not the index of a bar. The year 2000 heads the list but is not offered, because its
    // figure is 0.
    ASSERT_EQ(pieces.size(), 15);
    EXPECT_EQ(pieces.first().chartPieceColor, QColor("#05C7F2"));
    EXPECT_EQ(pieces.first().chartPieceTitle, "2000");
    EXPECT_FALSE(pieces.first().display);
    // A first key with Q2 but no Q1 is drawn as years.
    auto period = [](const char* key, const char* date) {
        return QJsonObject { { "key", key }, { "value", 1 }, { "date", date }, { "detail_query", QJsonObject() },
            { "formats", QJsonArray() } };
    };
    const QJsonArray second { period("2019 Q2", "2019-04-01"), period("2019 Q1", "2019-01-01") };
    cell->updateCellContent(std::make_shared<TrendsChartModel>(second), false, IndexPath(0, 0));
    EXPECT_TRUE(cell->defaultChartModel);

    // An empty chart: the panel shows and the tile offers nothing of the chart before.
    cell->updateCellContent(std::make_shared<TrendsChartModel>(QJsonArray()), true, IndexPath(0, 0));
    EXPECT_FALSE(cell->noResultsView->isHiddenView());
    EXPECT_TRUE(cell->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
}

// ---- Placeholder ----

TEST_F(ChartCells, ABetaTileShowsItsTitleAndMarkUntilReused)
{
    std::unique_ptr<MarketReportChartPlaceholderTableViewCell> cell(
        MarketReportChartPlaceholderTableViewCell::fromNib());
    // The title of an untouched tile is remembered here and compared after reuse, so the test does
    // not depend on what the nib happens to contain.
    const QString fresh = cell->cellTitleLabel->text();
    EXPECT_TRUE(cell->betaChartLabel->isHiddenView());
    cell->setUpAsBetaChart(QStringLiteral("Listings by year built"));
    EXPECT_EQ(cell->cellTitleLabel->text(), QStringLiteral("LISTINGS BY YEAR BUILT"));
    EXPECT_FALSE(cell->betaChartLabel->isHiddenView());
    cell->prepareForReuse();
    EXPECT_TRUE(cell->betaChartLabel->isHiddenView());
    EXPECT_EQ(cell->cellTitleLabel->text(), fresh);
    // The tile needs a frame and a finished layout before it is drawn into an image. The snapshot
    // is measured in device pixels, so its size is divided by the pixel ratio: at a ratio of 2,
    // 400 pixels are the expected 200 points.
    cell->setFrame(QRectF(0, 0, 200, 200));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->snapshotOfChart().size() / cell->snapshotOfChart().devicePixelRatio(), QSize(200, 200));
}

} // namespace
