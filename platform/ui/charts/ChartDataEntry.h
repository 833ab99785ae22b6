#pragma once

#include <QList>
#include <QVariant>

namespace platform::charts {

// One point of a chart: a slice or a bar at x with its height y, or a stacked bar with one height
// per segment (y is then their sum). `data` is whatever its maker attaches, handed back on a tap.
struct ChartDataEntry
{
    double x = 0;
    double y = 0;
    QList<double> yValues;
    QVariant data;

    static ChartDataEntry bar(double x, double y) { return ChartDataEntry { x, y, {}, {} }; }
    static ChartDataEntry stacked(double x, const QList<double>& yValues, const QVariant& data = {})
    {
        double sum = 0;
        for (double value : yValues)
            sum += value;
        return ChartDataEntry { x, sum, yValues, data };
    }
    bool isStacked() const { return !yValues.isEmpty(); }
};

} // namespace platform::charts
