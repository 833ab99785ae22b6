#pragma once

#include "platform/ui/charts/ChartViewBase.h"

class QAbstractSeries;

namespace platform::charts {

// A line through each data set's entries in x order, the area under it filled where the set asks.
class LineChartView : public ChartViewBase
{
    Q_OBJECT

public:
    explicit LineChartView(QWidget* parent = nullptr);

protected:
    void rebuild() override;
    std::optional<Highlight> hitTest(const QPointF& chartPoint) const override;
    std::optional<QPointF> entryPosition(double x, int dataSetIndex) const override;

private:
    QList<::QAbstractSeries*> m_series;
};

} // namespace platform::charts
