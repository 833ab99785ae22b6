#pragma once

#include "Veltmoor/MarketReports/ChartListingType.h"

#include <QImage>
#include <QHash>
#include <QString>

#include <optional>

// The family a chart template is offered under on the market-report screen.
class ChartKind
{
public:
    enum Value : int { breakdown = 0, distribution = 1, location = 2, median = 3, premium = 4, trends = 5, placeholder = 6 };

    constexpr ChartKind(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<ChartKind> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }

    // The family of the family button at `index` under the chosen data set: the fifth button is the
    // trends of closings and of the management data, and the features everywhere else.
    static std::optional<ChartKind> kindForIndex(int index, ChartListingType underChartClass);

    QString buttonTitle() const;
    // Drawn as a template, tinted by its button; none for the placeholder or a missing asset.
    std::optional<QImage> buttonImage() const;
    QString description() const;
    QString longDescription() const;

private:
    Value m_value;
};

inline size_t qHash(ChartKind value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}
