/*
 * Draws each data set as a line, wrapped in an area series when it is to be filled, with all sets
 * on one shared pair of axes. rebuild() discards the previous series and axes and records the new
 * ones in m_series, in data set order. hitTest() and entryPosition() use those series to convert
 * between chart points and values, so they depend on the last rebuild.
 */
#include "platform/ui/charts/LineChartView.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <cmath>

namespace platform::charts {

LineChartView::LineChartView(QWidget* parent)
    : ChartViewBase(parent)
{
}

void LineChartView::rebuild()
{
    chart()->removeAllSeries();
    // Removing an axis hands its ownership back, so it must be deleted here.
    for (QAbstractAxis* axis : chart()->axes())
        chart()->removeAxis(axis), delete axis;
    // The chart has already deleted these series, so the pointers must go before anything reads
    // them.
    m_series.clear();
    if (!data())
        return;
    double xLow = 0;
    double xHigh = 0;
    double yLow = 0;
    double yHigh = 0;
    // The x range starts from the first finite point, while the y range starts at zero: points
    // with x from 3 to 7 and y from 20 to 40 give x limits 3 and 7 but y limits 0 and 40.
    bool first = true;
    for (const ChartDataSet& set : data()->dataSets) {
        auto* line = new QLineSeries;
        for (const ChartDataEntry& entry : set.entries) {
            if (!std::isfinite(entry.x) || !std::isfinite(entry.y))
                continue;
            line->append(entry.x, entry.y);
            xLow = first ? entry.x : std::min(xLow, entry.x);
            xHigh = first ? entry.x : std::max(xHigh, entry.x);
            yLow = std::min(yLow, entry.y);
            yHigh = std::max(yHigh, entry.y);
            first = false;
        }
        const QColor color = set.color(0);
        line->setPointsVisible(set.drawCirclesEnabled);
        QAbstractSeries* drawn = line;
        if (set.drawFilledEnabled) {
            auto* area = new QAreaSeries(line);
            // The area does not own the line it spans; it goes with the area (the chart deletes the area).
            line->setParent(area);
            QColor fill = color;
            // The set's fillAlpha replaces the colour's own alpha in the fill; the outline keeps
            // the colour as it is.
            fill.setAlphaF(float(std::clamp(set.fillAlpha, 0.0, 1.0)));
            area->setBrush(fill);
            area->setPen(QPen(color, 1));
            area->setPointsVisible(set.drawCirclesEnabled);
            drawn = area;
        } else {
            line->setPen(QPen(color, 1));
        }
        chart()->addSeries(drawn);
        // A set without points is added too, so an index in m_series equals the data set's index.
        m_series.append(drawn);
    }
    auto* x = new QValueAxis;
    // A single point at x = 5 gives the range 5 to 6, as the axis needs some width.
    x->setRange(xLow, xHigh > xLow ? xHigh : xLow + 1);
    styleAxis(x, xAxis);
    chart()->addAxis(x, Qt::AlignBottom);
    QAbstractAxis* y = makeValueAxis(leftAxis, yLow, yHigh);
    chart()->addAxis(y, Qt::AlignLeft);
    // Series and axes must both belong to the chart before they can be attached.
    for (QAbstractSeries* series : std::as_const(m_series)) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

std::optional<Highlight> LineChartView::hitTest(const QPointF& chartPoint) const
{
    if (m_series.isEmpty() || data()->dataSets.isEmpty())
        return std::nullopt;
    // The nearest point of the first set along x.
    const double x = chart()->mapToValue(chartPoint, m_series.first()).x();
    const ChartDataSet& set = data()->dataSets.first();
    std::optional<Highlight> nearest;
    for (const ChartDataEntry& entry : set.entries) {
        // Height plays no part, so a tap far above the line still picks an entry. On a tie the
        // earlier entry stays: a tap at 1.5 between entries at 1 and 2 picks 1.
        if (!nearest || std::fabs(entry.x - x) < std::fabs(nearest->x - x))
            nearest = Highlight { entry.x, entry.y, 0 };
    }
    return nearest;
}

std::optional<QPointF> LineChartView::entryPosition(double x, int dataSetIndex) const
{
    if (dataSetIndex < 0 || dataSetIndex >= m_series.size())
        return std::nullopt;
    for (const ChartDataEntry& entry : data()->dataSets.at(dataSetIndex).entries) {
        if (entry.x == x)
            return chart()->mapToPosition(QPointF(entry.x, entry.y), m_series.at(dataSetIndex));
    }
    return std::nullopt;
}

} // namespace platform::charts
