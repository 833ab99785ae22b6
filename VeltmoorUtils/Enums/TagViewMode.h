#pragma once

#include <QHash>

// What one tag bubble shows. The views that receive a mode decide what it looks like.
class TagViewMode
{
public:
    enum Value : int { none, labelOnly, labelAndButton, buttonOnly, textOnly, image };

    constexpr TagViewMode(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

private:
    Value m_value;
};

inline size_t qHash(TagViewMode value, size_t seed = 0)
{
    return qHash(int(TagViewMode::Value(value)), seed);
}
