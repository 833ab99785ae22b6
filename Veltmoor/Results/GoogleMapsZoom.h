#pragma once

#include <optional>

// The named camera zoom levels of the map, by the scale each shows.
class GoogleMapsZoom
{
public:
    enum Value : int { world, landmassOrContinent, city, streets, buildings };

    constexpr GoogleMapsZoom(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // 1, 5, 10, 15 and 20.
    float rawValue() const;
    // Only the exact raw values name a level: 19, 10.5 or NaN give none.
    static std::optional<GoogleMapsZoom> fromRawValue(float rawValue);

    // The zoom band in which the cluster renderer may draw clusters: 5 to 20, wider than the
    // interactive range the map view allows.
    static float defaultMin();
    static float defaultMax();

private:
    Value m_value;
};
