#pragma once

#include "platform/core/NumberFormatter.h"

#include <QHash>
#include <QString>

#include <optional>

// A number formatter kept beside the stacked-bar chart; no chart installs it. Its text marks the value
// 2 (its whole part) and writes nothing for any other.
class StackedChartValueFormatter : public platform::NumberFormatter
{
public:
    StackedChartValueFormatter() = default;

    QHash<int, int> exchangeDict;

    std::optional<QString> string(double value) const;
};
