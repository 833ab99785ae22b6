#pragma once

#include <optional>

// How an alert arranges its buttons.
enum class ActionLayout : int {
    // Side by side when there are exactly two, one above the other otherwise.
    automatic = 0,
    vertical = 1,
    horizontal = 2,
};

inline std::optional<ActionLayout> actionLayoutFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return ActionLayout(rawValue);
}
