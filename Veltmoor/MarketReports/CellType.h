#pragma once

#include <QString>

// The shape of chart a catalogue template draws, by its chart type, chart and beta flag. Until the
// chart vocabulary knows its shapes every template is of no shape the app draws.
class CellType
{
public:
    enum Value : int { none };

    CellType(const QString& chartType, const QString& chart, bool beta)
        : m_value(classify(chartType, chart, beta))
    {
    }
    constexpr CellType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

private:
    static Value classify(const QString&, const QString&, bool) { return none; }

    Value m_value;
};
