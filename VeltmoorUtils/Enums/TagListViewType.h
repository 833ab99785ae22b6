#pragma once

#include <QHash>

// The kind of location tags a list of the search form holds.
class TagListViewType
{
public:
    enum Value : int { none, neighborhoods, customBoundaries, buildings, streets };

    constexpr TagListViewType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // The number of tag containers the location search cell shows at first (not the number
    // of cases).
    static constexpr int numberOfTypes() { return 3; }

private:
    Value m_value;
};

inline size_t qHash(TagListViewType value, size_t seed = 0)
{
    return qHash(int(TagListViewType::Value(value)), seed);
}
