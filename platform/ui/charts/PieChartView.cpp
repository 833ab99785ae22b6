/*
 * Draws the first data set as a pie or ring and ignores further sets. Negative and non-finite
 * values count as zero in the slices, the total and the percentages alike. rebuild() leaves the
 * slice angles to Qt, while hitTest() and entryPosition() work them out again from total(),
 * geometry() and the rotation. These calculations must stay in step, or taps and positions would
 * miss the drawn slices.
 */
#include "platform/ui/charts/PieChartView.h"

#include <QChart>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>

#include <cmath>
#include <numbers>

namespace platform::charts {

namespace {

// Gives Qt the pie's size relative to the plot area and scales the radius in geometry(), so both
// describe the same circle.
constexpr double pieSize = 0.95;

// Qt starts its pies at twelve o'clock; a rotation angle counts from three o'clock.
double qtStartAngle(double rotationAngle)
{
    // The second step lifts negative remainders into 0 to 360: -90 becomes 0, 0 becomes 90, and
    // -180 first becomes -90 and then 270.
    return std::fmod(std::fmod(rotationAngle + 90, 360) + 360, 360);
}

} // namespace

PieChartView::PieChartView(QWidget* parent)
    : ChartViewBase(parent)
{
    xAxis.enabled = leftAxis.enabled = rightAxis.enabled = false;
}

double PieChartView::total() const
{
    double sum = 0;
    if (data() && !data()->dataSets.isEmpty()) {
        for (const ChartDataEntry& entry : data()->dataSets.first().entries)
            sum += std::isfinite(entry.y) ? std::max(0.0, entry.y) : 0.0;
    }
    return sum;
}

double PieChartView::displayedValue(const ChartDataSet& set, const ChartDataEntry& entry) const
{
    if (!usePercentValuesEnabled)
        return entry.y;
    double sum = 0;
    for (const ChartDataEntry& each : set.entries)
        sum += std::isfinite(each.y) ? std::max(0.0, each.y) : 0.0;
    // Entries of 1 and 3 give 25 and 75; a zero sum gives 0 instead of a division by zero.
    return sum > 0 ? entry.y / sum * 100 : 0;
}

void PieChartView::rebuild()
{
    chart()->removeAllSeries();
    if (!data() || data()->dataSets.isEmpty())
        return;
    const ChartDataSet& set = data()->dataSets.first();
    auto* series = new QPieSeries;
    series->setPieSize(pieSize);
    // Qt measures the hole against the plot area, not the pie, hence the factor. holeRadiusPercent
    // is a fraction: 0.5 gives 0.475.
    series->setHoleSize(drawHoleEnabled ? holeRadiusPercent * pieSize : 0);
    series->setPieStartAngle(qtStartAngle(rotationAngle));
    series->setPieEndAngle(qtStartAngle(rotationAngle) + 360);
    // Entries with no share still get a slice, and the colour follows the entry's index, as it
    // does in hitTest().
    for (qsizetype i = 0; i < set.entries.size(); ++i) {
        const ChartDataEntry& entry = set.entries.at(i);
        // Qt draws no negative or endless slice; such a share is no share.
        auto* slice = series->append(QString(), std::isfinite(entry.y) ? std::max(0.0, entry.y) : 0.0);
        if (!slice)
            continue;
        const QColor color = set.color(i);
        slice->setColor(color);
        // A transparent slice loses its border too, so it shows as a plain gap.
        slice->setBorderColor(color.alpha() == 0 ? QColor(Qt::transparent) : QColor(Qt::white));
        // The width is cut to whole pixels: 1.5 becomes 1, and 0.5 draws no border.
        slice->setBorderWidth(set.spacing > 0 ? int(set.spacing) : 0);
        // Transparent slices and values not above zero get no text, which also hides the label
        // below.
        const QString text
            = set.drawValuesEnabled && color.alpha() != 0 && entry.y > 0 ? valueText(set, entry) : QString();
        slice->setLabel(text);
        slice->setLabelVisible(!text.isEmpty());
        slice->setLabelPosition(QPieSlice::LabelInsideNormal);
        slice->setLabelColor(data()->valueTextColor);
        if (data()->valueFont)
            slice->setLabelFont(*data()->valueFont);
    }
    chart()->addSeries(series);
}

std::pair<QPointF, double> PieChartView::geometry() const
{
    const QRectF area = chart()->plotArea();
    // The circle fits the shorter side: a plot area of 200 by 100 gives a radius of 47.5.
    return { area.center(), std::min(area.width(), area.height()) / 2 * pieSize };
}

std::optional<Highlight> PieChartView::hitTest(const QPointF& chartPoint) const
{
    const double sum = total();
    if (!data() || data()->dataSets.isEmpty() || sum <= 0)
        return std::nullopt;
    const auto [centre, radius] = geometry();
    const QPointF d = chartPoint - centre;
    const double distance = std::hypot(d.x(), d.y());
    // Points outside the circle or inside an enabled hole belong to no slice.
    if (distance > radius || (drawHoleEnabled && distance < radius * holeRadiusPercent))
        return std::nullopt;
    // Degrees clockwise from twelve o'clock, then from the first slice's start.
    double angle = std::atan2(d.x(), -d.y()) * 180 / std::numbers::pi;
    // Adding 720 keeps the remainder positive: with the pie starting at 90 degrees, a tap at
    // twelve o'clock gives 630 and so 270 degrees into the pie.
    angle = std::fmod(angle - qtStartAngle(rotationAngle) + 720, 360);
    const ChartDataSet& set = data()->dataSets.first();
    double start = 0;
    for (qsizetype i = 0; i < set.entries.size(); ++i) {
        const double sweep = (std::isfinite(set.entries.at(i).y) ? std::max(0.0, set.entries.at(i).y) : 0.0) / sum * 360;
        // A transparent slice is not drawn, so it cannot be tapped: the pie under it can.
        if (angle >= start && angle < start + sweep && set.color(i).alpha() != 0)
            return Highlight { set.entries.at(i).x, set.entries.at(i).y, 0 };
        // Transparent slices are stepped over as well, since they still take up their angle.
        start += sweep;
    }
    return std::nullopt;
}

std::optional<QPointF> PieChartView::entryPosition(double x, int dataSetIndex) const
{
    const double sum = total();
    if (dataSetIndex != 0 || data()->dataSets.isEmpty() || sum <= 0)
        return std::nullopt;
    const auto [centre, radius] = geometry();
    const ChartDataSet& set = data()->dataSets.first();
    double start = 0;
    for (const ChartDataEntry& entry : set.entries) {
        const double sweep = (std::isfinite(entry.y) ? std::max(0.0, entry.y) : 0.0) / sum * 360;
        if (entry.x == x) {
            // Half the sweep leads to the slice's middle. Angles run clockwise from twelve o'clock
            // and y grows downwards, so sine gives x and negated cosine gives y: a lone slice
            // starting at 0 has its middle at 180 degrees, straight below the centre.
            const double middle = (qtStartAngle(rotationAngle) + start + sweep / 2) * std::numbers::pi / 180;
            // Halfway across the ring, so a hole of 0.5 gives 0.75 of the radius; a full pie uses
            // 0.6.
            const double r = radius * (drawHoleEnabled ? (1 + holeRadiusPercent) / 2 : 0.6);
            return centre + QPointF(std::sin(middle) * r, -std::cos(middle) * r);
        }
        start += sweep;
    }
    return std::nullopt;
}

void PieChartView::paintEvent(QPaintEvent* event)
{
    ChartViewBase::paintEvent(event);
    if (!drawHoleEnabled || holeColor.alpha() == 0 || !data())
        return;
    // The disc is painted on the view, beneath the chart widget, and shows through the ring's
    // opening.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto [centre, radius] = geometry();
    painter.setPen(Qt::NoPen);
    painter.setBrush(holeColor);
    painter.drawEllipse(centre, radius * holeRadiusPercent, radius * holeRadiusPercent);
}

} // namespace platform::charts
