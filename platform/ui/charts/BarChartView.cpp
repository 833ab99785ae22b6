/*
 * Draws bars by giving every entry of every data set its own slot, numbered through the sets in
 * order, and placing slot n at x = n on the chart. rebuild() turns the data into one stacked
 * series with its axes; hitTest() goes from a point to a slot and its entry, and entryPosition()
 * goes from an entry back to a point. All three must number slots alike. m_series is null until a
 * rebuild with data, and the lookups and value texts then yield nothing.
 */
#include "platform/ui/charts/BarChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QPainter>
#include <QStackedBarSeries>

#include <cmath>

namespace platform::charts {

BarChartView::BarChartView(QWidget* parent)
    : ChartViewBase(parent)
{
}

int BarChartView::slotCount() const
{
    int count = 0;
    if (data()) {
        for (const ChartDataSet& set : data()->dataSets)
            count += int(set.entries.size());
    }
    return count;
}

std::optional<std::pair<int, int>> BarChartView::entryOfSlot(int slot) const
{
    // Each set's size is taken off until the slot falls inside one. With sets of 3 and 2 entries,
    // slot 4 becomes entry 1 of set 1, while slot 5 runs past the end and gives nothing.
    if (!data() || slot < 0)
        return std::nullopt;
    for (int s = 0; s < data()->dataSets.size(); ++s) {
        const int size = int(data()->dataSets.at(s).entries.size());
        if (slot < size)
            return std::pair { s, slot };
        slot -= size;
    }
    return std::nullopt;
}

void BarChartView::rebuild()
{
    chart()->removeAllSeries();
    // removeAxis() hands the axis back to the caller, so it has to be deleted here or each rebuild
    // would leak the old ones.
    for (QAbstractAxis* axis : chart()->axes())
        chart()->removeAxis(axis), delete axis;
    m_series = nullptr;
    if (!data())
        return;
    // Qt colours a bar set as one; bars of their own colours (and stacked segments) are a stack of sets,
    // one per colour or segment, each holding its bar's value in its own slot and nothing elsewhere.
    const int slotTotal = slotCount();
    struct BarLayer
    {
        QColor color;
        QList<double> values;
    };
    QList<BarLayer> layers;
    // Segment k of every stacked bar is layer k; plain bars share a layer by colour.
    auto segmentLayer = [&](int segment, const QColor& color) -> BarLayer& {
        // The colour counts only when a layer is created; later bars reaching this segment keep
        // it. The returned reference holds only until the next layer is appended.
        while (layers.size() <= segment)
            layers.append(BarLayer { color, QList<double>(slotTotal, 0.0) });
        return layers[segment];
    };
    // Plain bars of 4, 7 and 2 in red, blue and red give a red layer (4, 0, 2) and a blue one (0,
    // 7, 0). The zeros add no height, so each bar still stands on the baseline.
    auto colourLayer = [&](const QColor& color) -> BarLayer& {
        for (BarLayer& layer : layers) {
            if (layer.color == color)
                return layer;
        }
        layers.append(BarLayer { color, QList<double>(slotTotal, 0.0) });
        return layers.last();
    };
    // Both start at 0 so that the axis range takes in the baseline even when all values have one
    // sign.
    double low = 0;
    double high = 0;
    for (int slot = 0; slot < slotTotal; ++slot) {
        // The result always holds a value here, because slotCount() counts the same entries that
        // entryOfSlot() walks.
        const auto [s, e] = *entryOfSlot(slot);
        const ChartDataSet& set = data()->dataSets.at(s);
        const ChartDataEntry& entry = set.entries.at(e);
        if (entry.isStacked()) {
            // Positive segments pile up and negative ones pile down, so they are summed apart: 3,
            // -2 and 5 reach from -2 to 8, not just to 6. A value that is not finite counts as 0,
            // which keeps it out of the range.
            double up = 0;
            double down = 0;
            for (qsizetype k = 0; k < entry.yValues.size(); ++k) {
                const double value = std::isfinite(entry.yValues.at(k)) ? entry.yValues.at(k) : 0;
                segmentLayer(int(k), set.color(k)).values[slot] = value;
                (value >= 0 ? up : down) += value;
            }
            high = std::max(high, up);
            low = std::min(low, down);
        } else {
            const double value = std::isfinite(entry.y) ? entry.y : 0;
            colourLayer(set.color(e)).values[slot] = value;
            high = std::max(high, value);
            low = std::min(low, value);
        }
    }
    auto* series = new QStackedBarSeries;
    series->setBarWidth(barWidth);
    for (const BarLayer& layer : std::as_const(layers)) {
        auto* set = new QBarSet(QString());
        set->append(layer.values);
        set->setColor(layer.color);
        set->setBorderColor(layer.color);
        series->append(set);
    }
    chart()->addSeries(series);
    m_series = series;
    auto* x = new QBarCategoryAxis;
    // The axis ignores repeated categories, so each slot needs a distinct name; the slot numbers
    // serve, and stay hidden.
    QStringList categories;
    for (int slot = 0; slot < slotTotal; ++slot)
        categories << QString::number(slot);
    x->append(categories);
    styleAxis(x, xAxis);
    x->setLabelsVisible(false);
    // The series and the axis must both belong to the chart before they are attached to each
    // other.
    chart()->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    // Room above the tallest bar for its value text.
    QAbstractAxis* y = makeValueAxis(leftAxis, low, high * (drawValueAboveBarEnabled ? 1.2 : 1.0));
    chart()->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
}

std::optional<Highlight> BarChartView::hitTest(const QPointF& chartPoint) const
{
    if (!m_series)
        return std::nullopt;
    const QPointF value = chart()->mapToValue(chartPoint, m_series);
    // Bars are centred on whole numbers, so rounding finds the nearest slot. With a bar width of
    // 0.5, x = 2.2 hits slot 2, while 2.3 falls in the gap and hits nothing.
    const int slot = int(std::lround(value.x()));
    if (std::fabs(value.x() - slot) > barWidth / 2)
        return std::nullopt;
    const auto found = entryOfSlot(slot);
    if (!found)
        return std::nullopt;
    const ChartDataEntry& entry = data()->dataSets.at(found->first).entries.at(found->second);
    // The whole slot's height counts, so a low or empty bar can still be tapped.
    return Highlight { entry.x, entry.y, found->first };
}

std::optional<QPointF> BarChartView::entryPosition(double x, int dataSetIndex) const
{
    if (!m_series || dataSetIndex < 0 || dataSetIndex >= data()->dataSets.size())
        return std::nullopt;
    int slot = 0;
    for (int s = 0; s < dataSetIndex; ++s)
        slot += int(data()->dataSets.at(s).entries.size());
    const QList<ChartDataEntry>& entries = data()->dataSets.at(dataSetIndex).entries;
    for (qsizetype e = 0; e < entries.size(); ++e) {
        // The match is exact, and the first entry with this x wins, so x values should be unique
        // within a set.
        if (entries.at(e).x == x) {
            // A stacked entry with a negative y is anchored at the baseline, a plain one at its
            // own value even below it.
            const double top = entries.at(e).isStacked() ? std::max(0.0, entries.at(e).y) : entries.at(e).y;
            return chart()->mapToPosition(QPointF(slot + e, std::isfinite(top) ? top : 0), m_series);
        }
    }
    return std::nullopt;
}

void BarChartView::drawValueTexts(QPainter& painter) const
{
    if (!data() || !m_series)
        return;
    painter.setFont(data()->valueFont.value_or(font()));
    const QFontMetricsF metrics(painter.font());
    for (int s = 0; s < data()->dataSets.size(); ++s) {
        const ChartDataSet& set = data()->dataSets.at(s);
        if (!set.drawValuesEnabled)
            continue;
        painter.setPen(set.valueTextColor.isValid() ? set.valueTextColor : data()->valueTextColor);
        for (const ChartDataEntry& entry : set.entries) {
            const auto top = positionOfEntry(entry.x, s);
            const QString text = valueText(set, entry);
            if (!top || text.isEmpty())
                continue;
            const double width = metrics.horizontalAdvance(text);
            // drawText() takes the baseline of the text. For a bar end at 100 and an ascent of 12,
            // text above sits at 97 and text inside at 114; a negative bar's text goes below its
            // end, also at 114.
            const double y = drawValueAboveBarEnabled || entry.y < 0 ? top->y() - 3 : top->y() + metrics.ascent() + 2;
            painter.drawText(QPointF(top->x() - width / 2, entry.y < 0 ? top->y() + metrics.ascent() + 2 : y), text);
        }
    }
}

} // namespace platform::charts
