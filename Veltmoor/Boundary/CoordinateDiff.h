#pragma once

#include "platform/map/Coordinate.h"

#include <QList>

#include <functional>
#include <optional>
#include <utility>

// How a vertex list changed: the old vertices that are still there (each paired with the first equal
// new one), those that are gone, and the new ones that match none of the old.
struct CoordinateDiff
{
    QList<std::pair<platform::map::Coordinate, platform::map::Coordinate>> common;
    QList<platform::map::Coordinate> removed;
    QList<platform::map::Coordinate> inserted;
};

// The index of the first vertex exactly equal to `coordinate` (no tolerance; NaN matches nothing).
std::optional<int> containsCoordinate(
    const QList<platform::map::Coordinate>& list, const platform::map::Coordinate& coordinate);

// `oldList` against `newList`. Positions are not compared: a reordered list has nothing removed or
// inserted. The predicate is always asked (old element, new element).
CoordinateDiff diffCoordinates(const QList<platform::map::Coordinate>& oldList,
    const QList<platform::map::Coordinate>& newList,
    const std::function<bool(const platform::map::Coordinate&, const platform::map::Coordinate&)>& equal);
