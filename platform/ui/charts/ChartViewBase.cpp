/*
 * Hosts a Qt Charts scene inside a view and keeps what the pie, bar and line views share: data,
 * highlight, tap handling, axes and growth animation. New data, changed settings and animations
 * lead to rebuild(), which a subclass implements to refill the chart. A tap runs from view
 * coordinates through highlightAt() and the subclass's hitTest() to highlightValue(), which looks
 * the entry up again and calls the handler. positionOfEntry() goes the other way. Both rely on the
 * chart widget and the text overlay covering the view's whole bounds, so that one coordinate
 * system serves them all.
 */
#include "platform/ui/charts/ChartViewBase.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPointer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace platform::charts {

// Draws the value texts the chart leaves to the view, above the chart and transparent to touches.
class ValueOverlay : public QWidget
{
public:
    explicit ValueOverlay(ChartViewBase* owner)
        : QWidget(owner)
        , m_owner(owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // No background is filled in, so the chart beneath stays visible between the texts.
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The painter works in the overlay's coordinates, which match the view's because
        // layoutSubviews() gives the overlay the full bounds.
        m_owner->drawValueTexts(painter);
    }

private:
    // Also the Qt parent, which deletes the overlay with its other children.
    ChartViewBase* m_owner;
};

namespace {

// Lets a tap through to the views behind unless it lands on an entry.
class EntryTouchFilter : public GestureRecognizerDelegate
{
public:
    explicit EntryTouchFilter(ChartViewBase* view)
        : m_view(view)
    {
    }
    bool shouldReceiveTouch(GestureRecognizer*, const QPointF& location) override
    {
        // Asking changes no state: highlightAt() only tests the point, and the highlight moves
        // later, when the tap is recognised.
        return m_view->highlightAt(location).has_value();
    }

private:
    ChartViewBase* m_view;
};

} // namespace

ChartViewBase::ChartViewBase(QWidget* parent)
    : View(parent)
{
    // A reader hears the chart's figures as text, each a press where a tap picks it.
    Accessibility::setRole(this, Accessibility::Role::group);
    // The figures are built from m_data and the handler as they are when the callback runs, so
    // nothing here needs renewing when either changes.
    Accessibility::setElements(this, [this] {
        QList<Accessibility::Element> figures;
        if (!m_data)
            return figures;
        for (int s = 0; s < m_data->dataSets.size(); ++s) {
            const ChartDataSet& set = m_data->dataSets.at(s);
            for (const ChartDataEntry& entry : set.entries) {
                Accessibility::Element figure;
                const QString value = valueText(set, entry);
                figure.name = set.label.isEmpty() ? value : set.label + QStringLiteral(": ") + value;
                const std::optional<QPointF> at = positionOfEntry(entry.x, s);
                // A 24 by 24 box centred on the entry: a position of (100, 40) gives a box from
                // (88, 28) to (112, 52). An entry without a position keeps its text but gets an
                // empty frame.
                figure.frame = at ? QRectF(*at - QPointF(12, 12), QSizeF(24, 24)) : QRectF();
                figure.role = m_selectionHandler ? Accessibility::Role::button : Accessibility::Role::staticText;
                if (m_selectionHandler) {
                    QPointer<ChartViewBase> guard(this);
                    // Captures x and the set index, not the entry, so a press after a data change
                    // looks the entry up in the present data. The guarded pointer covers a press
                    // that outlives the view.
                    figure.press = [guard, x = entry.x, s] {
                        if (guard)
                            guard->highlightValue(x, s);
                    };
                }
                figures.append(figure);
            }
        }
        return figures;
    });
    m_chart = new QChart;
    m_chart->legend()->hide();
    m_chart->setBackgroundVisible(false);
    m_chart->setBackgroundRoundness(0);
    m_chart->setMargins(QMargins(0, 0, 0, 0));
    m_chart->layout()->setContentsMargins(0, 0, 0, 0);
    // The chart view takes ownership of the chart, so m_chart is not deleted separately.
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setFrameShape(QFrame::NoFrame);
    m_chartView->setStyleSheet(QStringLiteral("background: transparent"));
    // Mouse events pass through to this view, where the tap recogniser is attached.
    m_chartView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chartView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chartView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_overlay = new ValueOverlay(this);
    // A view made inside a shown one shows at once (View does so itself); these two are plain widgets,
    // which Qt would leave hidden then.
    m_chartView->show();
    m_overlay->show();
}

ChartViewBase::~ChartViewBase()
{
    // The touch filter made in setSelectionHandler() is reached through the recogniser and deleted
    // here; without a handler ever set there is none.
    if (m_tap)
        delete m_tap->delegate();
}

// The data is shared with the caller, not copied, so later edits to it reach the series only at
// the next rebuild. The old highlight is dropped because it may name an entry the new data lacks,
// and animation is switched off so that the new data appears at rest.
void ChartViewBase::setData(const std::shared_ptr<ChartData>& data)
{
    m_data = data;
    m_highlighted.reset();
    m_chart->setAnimationOptions(QChart::NoAnimation);
    rebuild();
    m_overlay->update();
}

// Unlike setData(), this keeps the highlight and the chart's present animation options.
void ChartViewBase::notifyDataSetChanged()
{
    rebuild();
    m_overlay->update();
}

void ChartViewBase::animate(double yAxisDuration, const QEasingCurve& easing)
{
    startAnimation(0, yAxisDuration, easing);
}

void ChartViewBase::animateBothAxes(double xAxisDuration, double yAxisDuration, const QEasingCurve& easing)
{
    startAnimation(xAxisDuration, yAxisDuration, easing);
}

// The request is recorded and counted before the early return, so lastAnimation() reports it even
// where nothing moves or no data is set.
void ChartViewBase::startAnimation(double xDuration, double yDuration, const QEasingCurve& easing)
{
    m_animation.xAxisDuration = xDuration;
    m_animation.yAxisDuration = yDuration;
    m_animation.easing = easing;
    ++m_animation.count;
    // Where the clock does not run in real time (tests, pictures) the chart shows its end state at once.
    if (AnimationClock::mode() != AnimationClock::Mode::realTime || !m_data)
        return;
    // The chart takes one duration for the whole growth, so the longer of the two counts: 0 and
    // 1.4 seconds give 1400 ms.
    const int durationMs = int(std::lround(std::max(xDuration, yDuration) * 1000));
    m_chart->setAnimationOptions(QChart::SeriesAnimations);
    m_chart->setAnimationDuration(durationMs);
    m_chart->setAnimationEasingCurve(easing);
    // The series are made anew after the options are set, so that they grow from the start.
    rebuild();
    // Qt Charts grows a pie slice's colour without its alpha and keeps the last colour it grew, so a
    // translucent slice would end opaque: once grown, the chart is drawn again at rest, in its own colours
    // (unless another growth or new data came in between).
    const int growth = m_animation.count;
    // Holding the data keeps its address from being reused, so the pointer comparison below cannot
    // mistake new data for old.
    const std::shared_ptr<ChartData> grown = m_data;
    QPointer<ChartViewBase> self(this);
    AnimationClock::schedule(
        durationMs + 50,
        [self, growth, grown] {
            // A second animation raises the count from, say, 1 to 2, and the first one's callback
            // then leaves the chart to the second's.
            if (!self || self->m_animation.count != growth || self->m_data != grown)
                return;
            self->m_chart->setAnimationOptions(QChart::NoAnimation);
            self->rebuild();
            self->m_overlay->update();
        },
        this);
}

// The recogniser is made once, with the first non-empty handler, and kept; later calls only
// exchange the function. It reads the settings and the handler at the time of the tap.
void ChartViewBase::setSelectionHandler(SelectionHandler handler)
{
    m_selectionHandler = std::move(handler);
    if (m_selectionHandler && !m_tap) {
        QPointer<ChartViewBase> self(this);
        m_tap = new TapGestureRecognizer([self](GestureRecognizer& recognizer) {
            if (!self || !self->highlightPerTapEnabled)
                return;
            if (const auto hit = self->highlightAt(recognizer.location(self)))
                self->highlightValue(hit->x, hit->dataSetIndex, true);
        });
        m_tap->setDelegate(new EntryTouchFilter(this));
        addGestureRecognizer(m_tap);
    }
}

// The old highlight is cleared first, so a bad set index, a non-finite x or an unknown x leaves
// nothing highlighted and calls no handler.
void ChartViewBase::highlightValue(double x, int dataSetIndex, bool callDelegate)
{
    m_highlighted.reset();
    if (!m_data || dataSetIndex < 0 || dataSetIndex >= m_data->dataSets.size() || !std::isfinite(x))
        return;
    const ChartDataSet& set = m_data->dataSets.at(dataSetIndex);
    // The match is exact, so x must be the entry's own value and not a computed neighbour. Among
    // entries with equal x the first wins.
    const auto found = std::find_if(
        set.entries.cbegin(), set.entries.cend(), [x](const ChartDataEntry& entry) { return entry.x == x; });
    if (found == set.entries.cend())
        return;
    m_highlighted = Highlight { found->x, found->y, dataSetIndex };
    if (callDelegate && m_selectionHandler) {
        // The entry is copied: the handler may hand the view new data.
        const ChartDataEntry entry = *found;
        // Copied as well, since a setData() call in the handler resets m_highlighted.
        const Highlight highlight = *m_highlighted;
        m_selectionHandler(this, entry, highlight);
    }
}

std::optional<Highlight> ChartViewBase::highlightAt(const QPointF& point) const
{
    if (!m_data)
        return std::nullopt;
    // The point is rounded to a whole pixel, as the view's mapping takes integers, and hitTest()
    // receives it in scene coordinates.
    return hitTest(m_chartView->mapToScene(point.toPoint()));
}

// Returns early without data, so the overrides of entryPosition() may read data() once this check
// has passed. The result is in whole pixels.
std::optional<QPointF> ChartViewBase::positionOfEntry(double x, int dataSetIndex) const
{
    if (!m_data)
        return std::nullopt;
    const auto position = entryPosition(x, dataSetIndex);
    if (!position)
        return std::nullopt;
    return QPointF(m_chartView->mapFromScene(*position));
}

QString ChartViewBase::valueText(const ChartDataSet& set, const ChartDataEntry& entry) const
{
    const double value = displayedValue(set, entry);
    if (m_data && m_data->valueFormatter)
        return m_data->valueFormatter->stringForValue(value);
    // Without a formatter the number has up to six significant digits: 1234567 is written as
    // 1.23457e+06.
    return QString::number(value);
}

double ChartViewBase::displayedValue(const ChartDataSet&, const ChartDataEntry& entry) const
{
    return entry.y;
}

// A disabled axis hides its grid, labels and line whatever their own flags say, but still carries
// the range that places the series.
void ChartViewBase::styleAxis(QAbstractAxis* axis, const AxisSettings& settings) const
{
    axis->setVisible(settings.enabled);
    axis->setGridLineVisible(settings.enabled && settings.drawGridLines);
    axis->setMinorGridLineVisible(false);
    axis->setLabelsVisible(settings.enabled && settings.drawLabels);
    axis->setLineVisible(settings.enabled && settings.drawAxisLine);
    axis->setGridLineColor(settings.gridColor);
    axis->setLinePenColor(settings.axisLineColor);
    axis->setLabelsColor(settings.labelTextColor);
    if (settings.labelFont)
        axis->setLabelsFont(*settings.labelFont);
    axis->setShadesVisible(false);
}

// Without fixed limits the range takes in zero and leaves a tenth above the largest value: data
// from 2 to 50 gives 0 to 55, data from -30 to -5 gives -30 to 0. The axis is returned without an
// owner until the caller adds it to the chart.
QAbstractAxis* ChartViewBase::makeValueAxis(const AxisSettings& settings, double dataMin, double dataMax) const
{
    double low = settings.axisMinimum.value_or(std::min(0.0, dataMin));
    double high = settings.axisMaximum.value_or(dataMax > 0 ? dataMax * 1.1 : 0);
    if (!std::isfinite(low))
        low = 0;
    // An empty or reversed range is widened to one unit: all-zero data gives 0 to 1, and a fixed
    // minimum of 100 over data up to 50 gives 100 to 101.
    if (!std::isfinite(high) || high <= low)
        high = low + 1;
    QAbstractAxis* axis = nullptr;
    if (settings.valueFormatter && settings.enabled && settings.drawLabels) {
        // Qt writes value labels from a printf format; labels from a formatter are categories at the ticks.
        auto* categories = new QCategoryAxis;
        categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        constexpr int steps = 4;
        // Five evenly spaced ticks, both ends included: 0 to 55 gives 0, 13.75, 27.5, 41.25 and
        // 55.
        for (int i = 0; i <= steps; ++i) {
            const double value = low + (high - low) * i / steps;
            QString label = settings.valueFormatter->stringForValue(value);
            // Category labels must differ; a repeated text gets an invisible twin.
            while (categories->categoriesLabels().contains(label))
                label += QChar(0x200B);
            // A category axis accepts only rising end values, which the check for high above low
            // guarantees.
            categories->append(label, value);
        }
        categories->setRange(low, high);
        axis = categories;
    } else {
        auto* values = new QValueAxis;
        values->setRange(low, high);
        axis = values;
    }
    styleAxis(axis, settings);
    return axis;
}

void ChartViewBase::layoutSubviews()
{
    View::layoutSubviews();
    const QRect area = bounds().toRect();
    m_chartView->setGeometry(area);
    m_overlay->setGeometry(area);
    // Keeps the texts above the chart widget, its sibling.
    m_overlay->raise();
    const QMarginsF offsets = extraOffsets;
    // Qt has no negative margins: an offset below 0 lets the drawing use the whole side.
    m_chart->setMargins(QMargins(int(std::max(0.0, offsets.left())), int(std::max(0.0, offsets.top())),
        int(std::max(0.0, offsets.right())), int(std::max(0.0, offsets.bottom()))));
}

void ChartViewBase::paintEvent(QPaintEvent* event)
{
    View::paintEvent(event);
    if (drawGridBackgroundEnabled) {
        QPainter painter(this);
        // Painted on the view itself, so it lies under the transparent chart widget and the series
        // stay on top.
        painter.fillRect(m_chart->plotArea(), gridBackgroundColor);
    }
}

} // namespace platform::charts
