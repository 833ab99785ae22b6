#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A yes/no filter value that can also be left out.
class BoolState
{
public:
    enum Value : int { ignore = 0, yes = 1, no = 2 };

    constexpr BoolState(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<BoolState> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<BoolState>& allCases();

    // "true" or "false"; none for ignore, which sends nothing.
    std::optional<QString> jsonValue() const;

private:
    Value m_value;
};

inline size_t qHash(BoolState value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}
