/*
 * Converts zoom levels to raw numbers and back through one table.
 */
#include "Veltmoor/Results/GoogleMapsZoom.h"

namespace {

// Indexed by the enum's value, so the order must match: city is 2 and gives 10.
constexpr float rawValues[] = { 1, 5, 10, 15, 20 };

} // namespace

float GoogleMapsZoom::rawValue() const
{
    return rawValues[m_value];
}

std::optional<GoogleMapsZoom> GoogleMapsZoom::fromRawValue(float rawValue)
{
    for (int value = world; value <= buildings; ++value) {
        if (rawValues[value] == rawValue)
            return GoogleMapsZoom(Value(value));
    }
    return std::nullopt;
}

float GoogleMapsZoom::defaultMin()
{
    return GoogleMapsZoom(landmassOrContinent).rawValue();
}

float GoogleMapsZoom::defaultMax()
{
    return GoogleMapsZoom(buildings).rawValue();
}
