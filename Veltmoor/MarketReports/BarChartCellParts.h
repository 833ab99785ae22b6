#pragma once

#include <QPointer>

namespace platform {
class Label;
class StackView;
class View;
namespace charts {
class BarChartView;
} // namespace charts
} // namespace platform

// The parts the bar chart tiles build alike.
namespace BarChartCellParts {

// On `panel`, in this order: the chart, its legend as a row of equal items, and the centred grey message,
// hidden until there is something to say.
void make(platform::View* panel, QPointer<platform::charts::BarChartView>& chart, QPointer<platform::StackView>& legend,
    QPointer<platform::Label>& message);
// A plain chart: no description, bar shadows, pinch zoom or grid background, white behind and around it,
// the values above the bars.
void configurePlain(platform::charts::BarChartView* chart);

} // namespace BarChartCellParts
