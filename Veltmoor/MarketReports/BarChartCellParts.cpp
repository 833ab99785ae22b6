/*
 * Creates the chart, legend and message views of a bar chart tile and gives a chart its plain
 * look.
 */
#include "Veltmoor/MarketReports/BarChartCellParts.h"

#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/charts/BarChartView.h"

namespace BarChartCellParts {

// The three pointers are outputs: each call creates new views and overwrites them, without
// touching the views they pointed at before.
void make(platform::View* panel, QPointer<platform::charts::BarChartView>& chart, QPointer<platform::StackView>& legend,
    QPointer<platform::Label>& message)
{
    chart = new platform::charts::BarChartView(panel);
    legend = new platform::StackView(panel);
    legend->setDistribution(platform::StackView::Distribution::fillEqually);
    message = new platform::Label(panel);
    message->setTextAlignment(platform::TextAlignment::Center);
    message->setTextColor(Qt::gray);
    message->setHidden(true);
}

// The pointer is used unchecked, so the chart must exist by now.
void configurePlain(platform::charts::BarChartView* chart)
{
    chart->descriptionText = QString();
    chart->drawBarShadowEnabled = false;
    chart->drawValueAboveBarEnabled = true;
    chart->pinchZoomEnabled = false;
    chart->drawGridBackgroundEnabled = false;
    chart->gridBackgroundColor = Qt::white;
    chart->borderColor = Qt::white;
}

} // namespace BarChartCellParts
