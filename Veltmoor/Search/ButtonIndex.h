#pragma once

#include <QString>

#include <optional>

// The choices of the search menu, from the top. The raw value is the choice's tag and the index the
// menu reports to its host.
class ButtonIndex
{
public:
    enum Value : int { editSearch = 0, searchByAddress = 1, savedSearches = 2 };

    constexpr ButtonIndex(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // 0, 1 and 2; any other number is no choice.
    static constexpr std::optional<ButtonIndex> fromRawValue(int rawValue)
    {
        switch (rawValue) {
        case editSearch:
        case searchByAddress:
        case savedSearches:
            return ButtonIndex(Value(rawValue));
        default:
            return std::nullopt;
        }
    }
    static constexpr std::optional<ButtonIndex> fromIndex(int index) { return fromRawValue(index); }

    constexpr int rawValue() const { return m_value; }
    // The choice's title in the menu.
    QString title() const;
    // The accessibility identifier of the choice's button.
    QString accessibilityIdentifier() const;

private:
    Value m_value;
};
