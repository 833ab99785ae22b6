#pragma once

#include "platform/core/Decimal.h"

#include <optional>

// The service's price estimate recalculated with the user's own calculator values.
struct SelvoPrice
{
    platform::Decimal adjustments;
    std::optional<platform::Decimal> adjusted;
};
