#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The shape a chart is drawn in. Decided from a catalogue template's chart type, chart and beta flag.
class CellType
{
public:
    enum Value : int {
        twoPiecePie = 0,
        multiplePiecePie = 1,
        bar = 2,
        multipleBar = 3,
        lineOrTrends = 4,
        median = 5,
        stackedBar = 6,
        unknown = 7,
    };

    constexpr CellType(Value value)
        : m_value(value)
    {
    }
    // The shape of a template; every beta template is of no shape the app draws.
    CellType(const QString& chartType, const QString& chart, bool beta = false);
    constexpr operator Value() const { return m_value; }

    static std::optional<CellType> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    QString description() const;

private:
    static Value classify(const QString& chartType, const QString& chart, bool beta);

    Value m_value;
};

inline size_t qHash(CellType value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}
