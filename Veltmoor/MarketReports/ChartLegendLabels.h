#pragma once

#include <QString>

#include <optional>

class MultiLineLabelView;
class DotLabelView;
class QColor;

// The legend and period labels the chart models make, all of the bar charts' legend element size.
namespace ChartLegendLabels {

// A bar chart's label in the bar legend font.
MultiLineLabelView* barLabel(const QString& text, std::optional<int> index = std::nullopt);
// A coloured legend item in the bar legend element size, the dot label's own text size.
DotLabelView* barDotLabel(const QColor& color, const QString& text, int dataSetIndex);

} // namespace ChartLegendLabels
