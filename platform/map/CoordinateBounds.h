#pragma once

#include "platform/map/Coordinate.h"

#include <QList>

namespace platform::map {

// The smallest latitude and longitude box around a set of coordinates, grown one coordinate at
// a time. Invalid coordinates are left out, so bounds built only from them stay invalid.
class CoordinateBounds
{
public:
    CoordinateBounds() = default;
    CoordinateBounds(const Coordinate& a, const Coordinate& b);
    explicit CoordinateBounds(const QList<Coordinate>& coordinates);

    // These bounds grown to hold `coordinate`.
    CoordinateBounds including(const Coordinate& coordinate) const;
    CoordinateBounds including(const CoordinateBounds& other) const;

    bool isValid() const { return m_valid; }
    Coordinate northEast() const { return m_northEast; }
    Coordinate southWest() const { return m_southWest; }
    bool contains(const Coordinate& coordinate) const;

    friend bool operator==(const CoordinateBounds& a, const CoordinateBounds& b)
    {
        return a.m_valid == b.m_valid && (!a.m_valid || (a.m_northEast == b.m_northEast && a.m_southWest == b.m_southWest));
    }

private:
    bool m_valid = false;
    Coordinate m_northEast;
    Coordinate m_southWest;
};

} // namespace platform::map
