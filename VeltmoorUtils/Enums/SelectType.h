#pragma once

#include <QHash>

// Whether a selection control takes one choice or several.
class SelectType
{
public:
    enum Value : int { single, multiple };

    constexpr SelectType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

private:
    Value m_value;
};

inline size_t qHash(SelectType value, size_t seed = 0)
{
    return qHash(int(SelectType::Value(value)), seed);
}
