#pragma once

#include <QHash>

// A solid or a dotted line.
class LineStyle
{
public:
    enum Value : int { line, dotted };

    constexpr LineStyle(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

private:
    Value m_value;
};

inline size_t qHash(LineStyle value, size_t seed = 0)
{
    return qHash(int(LineStyle::Value(value)), seed);
}
