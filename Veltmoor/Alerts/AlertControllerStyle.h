#pragma once

#include <optional>

// How an alert controller shows itself.
enum class AlertControllerStyle : int {
    // Buttons in a sheet docked at the bottom of the screen.
    actionSheet = 0,
    // A box in the middle of the screen.
    alert = 1,
};

inline std::optional<AlertControllerStyle> alertControllerStyleFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 1)
        return std::nullopt;
    return AlertControllerStyle(rawValue);
}
