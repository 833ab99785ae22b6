#pragma once

#include "platform/ui/charts/ChartDataSet.h"
#include "platform/ui/charts/ValueFormatter.h"

#include <QColor>
#include <QFont>
#include <QList>

#include <memory>
#include <optional>

namespace platform::charts {

// What a chart view draws: its series with the font, colour and formatter of their value labels.
// Plain data, so that what a chart shows can be built and checked without a window.
struct ChartData
{
    enum class Kind { pie, bar, line };

    Kind kind = Kind::bar;
    QList<ChartDataSet> dataSets;
    std::optional<QFont> valueFont;
    QColor valueTextColor = Qt::black;
    std::shared_ptr<ValueFormatter> valueFormatter;

    qsizetype entryCount() const
    {
        qsizetype count = 0;
        for (const ChartDataSet& set : dataSets)
            count += set.entries.size();
        return count;
    }
};

} // namespace platform::charts
