#pragma once

// How an alert arranges its buttons.
enum class ActionLayout : int {
    // Side by side when there are exactly two, one above the other otherwise.
    automatic = 0,
    vertical = 1,
    horizontal = 2,
};
