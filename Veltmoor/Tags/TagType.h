#pragma once

#include <QHash>

#include <optional>

// Whether a tag is shared with one of the user's clients: the tag lists put these in a section of their own.
class TagType
{
public:
    enum Value : int { sharedWithClient = 0, otherTags = 1 };

    constexpr TagType(Value value = otherTags)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    constexpr int rawValue() const { return m_value; }
    static std::optional<TagType> fromRawValue(int raw)
    {
        if (raw == sharedWithClient)
            return TagType(sharedWithClient);
        if (raw == otherTags)
            return TagType(otherTags);
        return std::nullopt;
    }

private:
    Value m_value;
};

inline size_t qHash(TagType type, size_t seed = 0)
{
    return qHash(int(TagType::Value(type)), seed);
}
