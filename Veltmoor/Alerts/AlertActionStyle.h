#pragma once

#include <optional>

// The three kinds of alert buttons; the visual style picks their colours by it.
enum class AlertActionStyle : int {
    normal = 0,
    // The emphasised button; an action sheet shows it apart, as its cancel button.
    preferred = 1,
    destructive = 2,
};

inline std::optional<AlertActionStyle> alertActionStyleFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 2)
        return std::nullopt;
    return AlertActionStyle(rawValue);
}
