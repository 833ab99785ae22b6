/*
 * Edits and reads a list of coordinates by index, checking the index first so that a bad one
 * changes nothing or reads as NaN.
 */
#include "platform/map/MutablePath.h"

#include <algorithm>
#include <cmath>

namespace platform::map {

Coordinate MutablePath::coordinateAtIndex(qsizetype index) const
{
    if (index < 0 || index >= m_coordinates.size())
        return { std::nan(""), std::nan("") };
    return m_coordinates[index];
}

void MutablePath::insertCoordinate(const Coordinate& coordinate, qsizetype index)
{
    // Unlike in the other methods, an index equal to the count is accepted and appends: with three
    // coordinates, 3 inserts at the end here, while replaceCoordinate() ignores it.
    if (index < 0 || index > m_coordinates.size())
        return;
    m_coordinates.insert(index, coordinate);
}

void MutablePath::replaceCoordinate(qsizetype index, const Coordinate& coordinate)
{
    if (index < 0 || index >= m_coordinates.size())
        return;
    m_coordinates[index] = coordinate;
}

void MutablePath::removeCoordinateAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_coordinates.size())
        return;
    m_coordinates.removeAt(index);
}

void MutablePath::removeLastCoordinate()
{
    if (!m_coordinates.isEmpty())
        m_coordinates.removeLast();
}

bool MutablePath::isValid() const
{
    return std::all_of(
        m_coordinates.begin(), m_coordinates.end(), [](const Coordinate& c) { return c.isValid(); });
}

} // namespace platform::map
