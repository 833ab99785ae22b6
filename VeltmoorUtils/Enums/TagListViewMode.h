#pragma once

#include <QHash>

// How a list of tags is laid out and how tags are added to it. The views that receive a mode decide what it looks like.
class TagListViewMode
{
public:
    enum Value : int { none, buttonAddition, typeAddition, button };

    constexpr TagListViewMode(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

private:
    Value m_value;
};

inline size_t qHash(TagListViewMode value, size_t seed = 0)
{
    return qHash(int(TagListViewMode::Value(value)), seed);
}
