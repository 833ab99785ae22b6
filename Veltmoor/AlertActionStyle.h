#pragma once

// The three kinds of alert buttons; the visual style picks their colours by it.
enum class AlertActionStyle : int {
    normal = 0,
    preferred = 1,
    destructive = 2,
};
