#pragma once

#include "platform/map/Coordinate.h"

#include <QList>

namespace platform::map {

// An editable list of coordinates that overlays are drawn along. Overlays copy the path they
// are given, so a caller edits its own path and sets it again.
class MutablePath
{
public:
    MutablePath() = default;
    explicit MutablePath(const QList<Coordinate>& coordinates) : m_coordinates(coordinates) { }

    qsizetype count() const { return m_coordinates.size(); }
    bool isEmpty() const { return m_coordinates.isEmpty(); }
    // An index out of range gives an invalid coordinate.
    Coordinate coordinateAtIndex(qsizetype index) const;
    const QList<Coordinate>& coordinates() const { return m_coordinates; }

    void addCoordinate(const Coordinate& coordinate) { m_coordinates.append(coordinate); }
    // Out-of-range indexes change nothing.
    void insertCoordinate(const Coordinate& coordinate, qsizetype index);
    void replaceCoordinate(qsizetype index, const Coordinate& coordinate);
    void removeCoordinateAtIndex(qsizetype index);
    void removeLastCoordinate();
    void removeAllCoordinates() { m_coordinates.clear(); }

    // Every coordinate is valid (an empty path is).
    bool isValid() const;

    friend bool operator==(const MutablePath& a, const MutablePath& b) { return a.m_coordinates == b.m_coordinates; }

private:
    QList<Coordinate> m_coordinates;
};

} // namespace platform::map
