#pragma once

#include <QList>

#include <memory>

class Neighborhood;
class Polygon;

// What the results map draws over the markers, derived on every read from the current search and the
// shared geography tree; it keeps nothing itself.
class PropertiesMapViewModel
{
public:
    // None without a current search or before the tree has its neighborhoods. Otherwise, once the
    // tree's selection mirrors the search: every neighborhood when none is selected and the search
    // has neither custom boundaries nor buildings; none when all are selected and it has both; else
    // the selected ones.
    QList<std::shared_ptr<Neighborhood>> selectedNeighborhoods() const;
    // The current search's custom boundaries and building outlines; empty without a search.
    QList<Polygon> customBoundaries() const;
    QList<Polygon> buildings() const;
};
