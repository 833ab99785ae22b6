#pragma once

#include "platform/ui/charts/ChartViewBase.h"

class QAbstractSeries;

namespace platform::charts {

// Bars of the data sets' entries, one per x position in entry order; a stacked entry is one bar of
// segments coloured by the set's colours in segment order.
class BarChartView : public ChartViewBase
{
    Q_OBJECT

public:
    explicit BarChartView(QWidget* parent = nullptr);

    // A grey band the full height of the chart behind each bar.
    bool drawBarShadowEnabled = false;
    // Value texts above the bars, else inside their tops.
    bool drawValueAboveBarEnabled = true;
    // A tap highlights the whole stack rather than its segment.
    bool highlightFullBarEnabled = false;
    // The bar's width as a share of its slot.
    double barWidth = 0.85;

protected:
    void rebuild() override;
    std::optional<Highlight> hitTest(const QPointF& chartPoint) const override;
    std::optional<QPointF> entryPosition(double x, int dataSetIndex) const override;
    void drawValueTexts(QPainter& painter) const override;

private:
    // The set and entry drawn in slot i.
    std::optional<std::pair<int, int>> entryOfSlot(int slot) const;
    int slotCount() const;
    ::QAbstractSeries* m_series = nullptr;
};

} // namespace platform::charts
