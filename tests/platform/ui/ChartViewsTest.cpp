// The chart views: what they hand to the drawing, how a tap on the window becomes the selected entry,
// and that odd data (empty, zero, negative, not a number) draws without harm.
#include "platform/ui/AnimationClock.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/charts/BarChartView.h"
#include "platform/ui/charts/LineChartView.h"
#include "platform/ui/charts/PieChartView.h"

#include "support/Settle.h"
#include "support/TestSupport.h"

#include <QAreaSeries>
#include <QChart>
#include <QCoreApplication>
#include <QLineSeries>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;
using namespace platform::charts;

namespace {

std::shared_ptr<ChartData> bars(const QList<double>& heights, ChartData::Kind kind = ChartData::Kind::bar)
{
    ChartDataSet set;
    for (qsizetype i = 0; i < heights.size(); ++i)
        set.entries.append(ChartDataEntry::bar(double(i), heights.at(i)));
    set.colors = { Qt::red, Qt::blue };
    auto data = std::make_shared<ChartData>();
    data->kind = kind;
    data->dataSets = { set };
    return data;
}

struct Selection
{
    double x = -1;
    int dataSetIndex = -1;
    int count = 0;
};

// A window holding one chart view, with a tap recogniser on the window's root as a tile has.
template<typename View> struct Window
{
    Window()
    {
        root.setFrame(QRectF(0, 0, 300, 300));
        view = new View(&root);
        view->setFrame(QRectF(0, 0, 300, 300));
        root.addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer&) { ++rootTaps; }));
        view->setSelectionHandler([this](ChartViewBase*, const ChartDataEntry&, const Highlight& highlight) {
            selection.x = highlight.x;
            selection.dataSetIndex = highlight.dataSetIndex;
            ++selection.count;
        });
        root.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&root));
    }
    void click(const QPointF& at)
    {
        QTest::mouseClick(root.windowHandle(), Qt::LeftButton, {}, view->mapTo(&root, at.toPoint()));
        testsupport::settle();
    }
    View root;
    View* view = nullptr;
    Selection selection;
    int rootTaps = 0;
};

TEST(ChartViews, HighlightingAValueReportsItsEntryOnlyWhenItExists)
{
    BarChartView view;
    Selection selection;
    view.setSelectionHandler([&](ChartViewBase* from, const ChartDataEntry& entry, const Highlight& highlight) {
        EXPECT_EQ(from, &view);
        EXPECT_EQ(entry.x, highlight.x);
        selection.x = highlight.x;
        ++selection.count;
    });
    view.setData(bars({ 3, 0, -2 }));
    const struct
    {
        double x;
        bool reported;
    } cases[] = { { 0, true }, { 1, true }, { 2, true }, { 3, false }, { -1, false }, { 0.5, false },
        { std::numeric_limits<double>::quiet_NaN(), false }, { std::numeric_limits<double>::infinity(), false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const int before = selection.count;
        view.highlightValue(c.x);
        EXPECT_EQ(selection.count, before + (c.reported ? 1 : 0));
        EXPECT_EQ(view.highlighted().has_value(), c.reported);
        if (c.reported)
            EXPECT_EQ(selection.x, c.x);
    }
    // Past the data sets, or without telling the handler: nothing reported.
    const int before = selection.count;
    view.highlightValue(0, 1);
    view.highlightValue(0, 0, false);
    EXPECT_EQ(selection.count, before);
    EXPECT_TRUE(view.highlighted());
    // New data forgets the highlight.
    view.setData(bars({ 1 }));
    EXPECT_FALSE(view.highlighted());
}

TEST(ChartViews, ATapOnABarSelectsItAndATapBesideTheBarsReachesTheViewsBehind)
{
    Window<BarChartView> window;
    window.view->barWidth = 0.5;
    window.view->leftAxis.enabled = window.view->xAxis.enabled = window.view->rightAxis.enabled = false;
    window.view->setData(bars({ 10, 40 }));
    testsupport::settle({ .layout = &window.root });
    const auto second = window.view->positionOfEntry(1);
    ASSERT_TRUE(second);
    // Just under the top of the second bar.
    window.click(*second + QPointF(0, 6));
    EXPECT_EQ(window.selection.count, 1);
    EXPECT_EQ(window.selection.x, 1);
    EXPECT_EQ(window.rootTaps, 0);
    // Between the two bars: no entry, so the tile's own tap takes it.
    const auto first = window.view->positionOfEntry(0);
    ASSERT_TRUE(first);
    window.click(QPointF((first->x() + second->x()) / 2, second->y() + 20));
    EXPECT_EQ(window.selection.count, 1);
    EXPECT_EQ(window.rootTaps, 1);
}

TEST(ChartViews, APieStartsAtTheRotationAngleAndATransparentSliceCannotBeTapped)
{
    Window<PieChartView> window;
    window.view->holeRadiusPercent = 0.5;
    window.view->rotationAngle = 270; // twelve o'clock
    auto data = bars({ 1, 3 });
    data->dataSets.first().colors = { Qt::red, Qt::transparent };
    window.view->setData(data);
    testsupport::settle({ .layout = &window.root });
    const QPointF centre = window.view->bounds().center();
    const double r = 0.75 * 0.95 * 150; // within the ring, between the hole and the rim
    // The first quarter runs from twelve to three o'clock.
    window.click(centre + QPointF(r * std::sin(0.7), -r * std::cos(0.7)));
    EXPECT_EQ(window.selection.count, 1);
    EXPECT_EQ(window.selection.x, 0);
    // The rest of the ring is the transparent slice: the tap goes to the views behind.
    window.click(centre + QPointF(-r * 0.7, r * 0.7));
    EXPECT_EQ(window.selection.count, 1);
    EXPECT_EQ(window.rootTaps, 1);
    // In the hole: nothing of the pie.
    window.click(centre);
    EXPECT_EQ(window.selection.count, 1);
    EXPECT_EQ(window.rootTaps, 2);
    // Turned to three o'clock, the first quarter runs from three to six.
    window.view->rotationAngle = 0;
    window.view->notifyDataSetChanged();
    window.click(centre + QPointF(r * std::sin(2.3), -r * std::cos(2.3)));
    EXPECT_EQ(window.selection.count, 2);
    EXPECT_EQ(window.selection.x, 0);
}

TEST(ChartViews, PercentValuesAreSharesOfTheWholeWrittenByTheDataFormatter)
{
    PieChartView pie;
    auto data = bars({ 1, 3 });
    data->valueFormatter = std::make_shared<ValueFormatter>(
        nullptr, [](double value) { return std::optional(QString::number(value) + QStringLiteral("%")); });
    pie.setData(data);
    const ChartDataSet& set = data->dataSets.first();
    EXPECT_EQ(pie.valueText(set, set.entries.at(1)), QStringLiteral("3%"));
    pie.usePercentValuesEnabled = true;
    EXPECT_EQ(pie.valueText(set, set.entries.at(1)), QStringLiteral("75%"));
    // Nothing to share: no division by zero.
    auto empty = bars({ 0, 0 });
    empty->valueFormatter = data->valueFormatter;
    pie.setData(empty);
    EXPECT_EQ(pie.valueText(empty->dataSets.first(), empty->dataSets.first().entries.at(0)), QStringLiteral("0%"));
}

TEST(ChartViews, OddDataDrawsWithoutHarm)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    auto stacked = std::make_shared<ChartData>();
    ChartDataSet set;
    set.entries = { ChartDataEntry::stacked(0, { 1, -2, 3 }), ChartDataEntry::stacked(1, { 0, 0, 0 }),
        ChartDataEntry::stacked(2, { nan, inf, 1 }) };
    set.colors = { Qt::red, Qt::green };
    stacked->dataSets = { set };
    const QList<std::shared_ptr<ChartData>> cases { nullptr, std::make_shared<ChartData>(), bars({}), bars({ 0, 0, 0 }),
        bars({ -5, 3 }), bars({ nan, inf, -inf }), stacked };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        for (ChartViewBase* view :
            std::initializer_list<ChartViewBase*> { new BarChartView, new PieChartView, new LineChartView }) {
            std::unique_ptr<ChartViewBase> owned(view);
            view->setFrame(QRectF(0, 0, 200, 200));
            view->setData(cases.at(i));
            view->animate(1.0);
            view->layoutIfNeeded();
            EXPECT_FALSE(view->grab().isNull());
            EXPECT_FALSE(view->highlightAt(QPointF(100, 100)) && !cases.at(i));
            if (const auto at = view->positionOfEntry(0)) {
                EXPECT_TRUE(std::isfinite(at->x()));
                EXPECT_TRUE(std::isfinite(at->y()));
            }
        }
    }
}

// A filled line is an area over its line: the line goes with the area when the chart is drawn again and when
// the view goes (the area does not own it by itself).
TEST(ChartViews, AFilledLineGoesWithItsAreaOnRedrawAndWithTheView)
{
    struct SeenLineChart : LineChartView
    {
        using LineChartView::chart;
    };
    auto filled = bars({ 1, 3, 2 }, ChartData::Kind::line);
    filled->dataSets.first().drawFilledEnabled = true;
    auto view = std::make_unique<SeenLineChart>();
    view->setFrame(QRectF(0, 0, 200, 200));
    auto upperLine = [&]() -> QPointer<QLineSeries> {
        const QList<QAbstractSeries*> series = view->chart()->series();
        auto* area = series.isEmpty() ? nullptr : qobject_cast<QAreaSeries*>(series.first());
        return area ? area->upperSeries() : nullptr;
    };

    view->setData(filled);
    const QPointer<QLineSeries> first = upperLine();
    ASSERT_TRUE(first);
    view->setData(filled);
    EXPECT_TRUE(first.isNull());
    const QPointer<QLineSeries> second = upperLine();
    ASSERT_TRUE(second);
    view.reset();
    EXPECT_TRUE(second.isNull());
}

TEST(ChartViews, TheGrowthAnimationKeepsWhatWasAskedFor)
{
    BarChartView view;
    view.setData(bars({ 1, 2 }));
    EXPECT_EQ(view.lastAnimation().count, 0);
    view.animate(1.0, QEasingCurve::OutCirc);
    EXPECT_EQ(view.lastAnimation().count, 1);
    EXPECT_EQ(view.lastAnimation().yAxisDuration, 1.0);
    EXPECT_EQ(view.lastAnimation().xAxisDuration, 0.0);
    EXPECT_EQ(view.lastAnimation().easing.type(), QEasingCurve::OutCirc);
    view.animateBothAxes(1.0, 1.0);
    EXPECT_EQ(view.lastAnimation().count, 2);
    EXPECT_EQ(view.lastAnimation().xAxisDuration, 1.0);
}

TEST(ChartViews, AChartMadeInsideAShownViewDrawsAtOnce)
{
    View root;
    root.setFrame(QRectF(0, 0, 200, 200));
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    // Made after its superview is on screen, as a row's pie is when the row is built in place.
    auto* pie = new PieChartView(&root);
    pie->setFrame(QRectF(0, 0, 200, 200));
    for (QWidget* part : pie->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(part->isVisible()) << part->metaObject()->className();
}

// A pie that grows in on the real clock ends with the colours it was given, translucent ones included
// (Qt Charts grows a slice's colour without its alpha): a ring of one brand colour at three strengths
// does not end as one colour.
TEST(ChartViews, APieGrownInOnTheRealClockEndsWithItsTranslucentColours)
{
    const AnimationClock::Mode before = AnimationClock::mode();
    AnimationClock::setMode(AnimationClock::Mode::realTime);
    const QColor brand(0x2e, 0xc8, 0x7a);
    QColor faint = brand;
    faint.setAlphaF(0.3f);
    // A quarter in the brand's colour, a quarter faint, and a transparent half (the two-piece rings lay
    // such a pie over another).
    auto data = bars({ 1, 1, 2 });
    data->dataSets.first().colors = { brand, faint, Qt::transparent };
    auto make = [&](Window<PieChartView>& window) {
        window.root.setBackgroundColor(Qt::white);
        window.view->holeRadiusPercent = 0.5;
        window.view->rotationAngle = 270; // twelve o'clock
        window.view->setData(data);
    };
    // The same pie drawn at once, without growing.
    Window<PieChartView> still;
    make(still);
    testsupport::settle({ .layout = &still.root });
    Window<PieChartView> grown;
    make(grown);
    grown.view->animate(0.2);
    testsupport::settle({ .layout = &grown.root });
    // Within the ring: half past four (the faint quarter) and nine o'clock (the transparent half).
    const QPointF centre = grown.view->bounds().center();
    const double r = 0.75 * 0.95 * 150;
    const QList<QPoint> points { (centre + QPointF(r * 0.7, r * 0.7)).toPoint(), (centre + QPointF(-r, 0)).toPoint() };
    auto shown = [](Window<PieChartView>& window, const QPoint& at) {
        return window.root.grab().toImage().pixelColor(window.view->mapTo(&window.root, at));
    };
    for (const QPoint& at : points) {
        const QColor expected = shown(still, at);
        ASSERT_NE(expected.rgb(), brand.rgb());
        auto near = [&expected](const QColor& a) {
            return std::abs(a.red() - expected.red()) <= 4 && std::abs(a.green() - expected.green()) <= 4
                && std::abs(a.blue() - expected.blue()) <= 4;
        };
        EXPECT_TRUE(testsupport::waitUntil([&] { return near(shown(grown, at)); }, 3000))
            << shown(grown, at).name().toStdString() << " where " << expected.name().toStdString() << " belongs";
    }
    AnimationClock::setMode(before);
}

} // namespace
