#pragma once

#include <QHash>
#include <QList>

#include <optional>

// Which field of a message form a text input is.
class TextInputViewType
{
public:
    enum Value : int { bccEmail = 0, ccEmail = 1, subject = 2, message = 3 };

    constexpr TextInputViewType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static constexpr std::optional<TextInputViewType> fromRawValue(int rawValue)
    {
        if (rawValue < bccEmail || rawValue > message)
            return std::nullopt;
        return TextInputViewType(Value(rawValue));
    }
    constexpr int rawValue() const { return m_value; }

private:
    Value m_value;
};

inline size_t qHash(TextInputViewType value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}
