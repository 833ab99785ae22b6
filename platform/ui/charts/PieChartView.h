#pragma once

#include "platform/ui/charts/ChartViewBase.h"

namespace platform::charts {

// A pie or ring of the first data set's entries, one slice per entry in the set's colours.
class PieChartView : public ChartViewBase
{
    Q_OBJECT

public:
    explicit PieChartView(QWidget* parent = nullptr);

    bool drawHoleEnabled = true;
    // A share of the pie's radius.
    double holeRadiusPercent = 0.5;
    QColor holeColor = Qt::white;
    double transparentCircleRadiusPercent = 0.55;
    // Slice values written as their share of the whole, in percent.
    bool usePercentValuesEnabled = false;
    // The entry's label beside its value; the entries here carry none, so off draws values alone.
    bool drawEntryLabelsEnabled = true;
    bool drawCenterTextEnabled = true;
    QString centerText;
    // Where the first slice starts, in degrees clockwise from three o'clock.
    double rotationAngle = 270;
    bool rotationEnabled = true;

protected:
    void rebuild() override;
    std::optional<Highlight> hitTest(const QPointF& chartPoint) const override;
    std::optional<QPointF> entryPosition(double x, int dataSetIndex) const override;
    double displayedValue(const ChartDataSet& set, const ChartDataEntry& entry) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    double total() const;
    // The pie's centre and radius in chart coordinates.
    std::pair<QPointF, double> geometry() const;
};

} // namespace platform::charts
