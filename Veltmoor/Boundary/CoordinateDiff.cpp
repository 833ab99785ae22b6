/*
 * Searches and compares vertex lists with plain nested scans, so the cost grows with the product
 * of the two lengths.
 */
#include "Veltmoor/Boundary/CoordinateDiff.h"

#include <algorithm>

using platform::map::Coordinate;

std::optional<int> containsCoordinate(const QList<Coordinate>& list, const Coordinate& coordinate)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i) == coordinate)
            return i;
    }
    return std::nullopt;
}

CoordinateDiff diffCoordinates(const QList<Coordinate>& oldList, const QList<Coordinate>& newList,
    const std::function<bool(const Coordinate&, const Coordinate&)>& equal)
{
    CoordinateDiff diff;
    for (const Coordinate& old : oldList) {
        bool found = false;
        for (const Coordinate& candidate : newList) {
            if (equal(old, candidate)) {
                // The new vertex is not used up: old [A, A] against new [A] gives two pairs with
                // it.
                diff.common.append({ old, candidate });
                found = true;
                break;
            }
        }
        if (!found)
            diff.removed.append(old);
    }
    for (const Coordinate& candidate : newList) {
        // A repeated new vertex counts as matched too: old [A] against new [A, A] gives one pair
        // and nothing inserted.
        const bool paired = std::any_of(diff.common.cbegin(), diff.common.cend(),
            [&](const auto& pair) { return equal(pair.first, candidate); });
        if (!paired)
            diff.inserted.append(candidate);
    }
    return diff;
}
