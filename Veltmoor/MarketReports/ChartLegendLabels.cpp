/*
 * Makes legend labels that share one frame size, so the views differ only in their content and
 * font.
 */
#include "Veltmoor/MarketReports/ChartLegendLabels.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/ui/Label.h"

namespace ChartLegendLabels {

namespace {

QRectF barElementFrame()
{
    return QRectF(0, 0, UIConstants::Charts::Bar::Legend::Element::Width, UIConstants::Charts::Bar::Legend::Element::Height());
}

} // namespace

MultiLineLabelView* barLabel(const QString& text, std::optional<int> index)
{
    // Created without a parent, so the caller has to place the view and see to its lifetime. The
    // index is handed on as given, none included.
    auto* view = new MultiLineLabelView(barElementFrame(), text, 8, index);
    if (const auto font = UIConstants::Charts::Bar::Font::Legend())
        view->label()->setFont(*font);
    return view;
}

DotLabelView* barDotLabel(const QColor& color, const QString& text, int dataSetIndex)
{
    // Also created without a parent; unlike barLabel, it does not apply the bar legend font.
    return new DotLabelView(barElementFrame(), color, text, 12, dataSetIndex);
}

} // namespace ChartLegendLabels
