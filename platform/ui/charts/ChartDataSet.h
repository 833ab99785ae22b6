#pragma once

#include "platform/ui/charts/ChartDataEntry.h"

#include <QColor>
#include <QList>
#include <QString>

namespace platform::charts {

// The entries of one series with how they are drawn. Colours go to the entries in turn and start
// again from the first when the entries outnumber them; a stacked entry takes one colour per segment.
struct ChartDataSet
{
    QList<ChartDataEntry> entries;
    QString label;
    QList<QColor> colors;
    bool drawValuesEnabled = true;
    QColor valueTextColor = Qt::black;
    // The gap between the slices of a pie, or the border drawn round each bar; 0 for none.
    double spacing = 0;
    // Line series only: a dot at every point, and the area under the line filled in the first colour.
    bool drawCirclesEnabled = true;
    bool drawFilledEnabled = false;
    double fillAlpha = 1;

    QColor color(qsizetype index) const
    {
        if (colors.isEmpty() || index < 0)
            return QColor();
        return colors.at(index % colors.size());
    }
};

} // namespace platform::charts
