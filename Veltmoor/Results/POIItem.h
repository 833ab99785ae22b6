#pragma once

#include "platform/map/ClusterItem.h"

#include <QString>

#include <memory>
#include <optional>

class MapPropertyItem;

// What the cluster manager groups: one located result's position, its identifier and, for a tagged
// item, whether it is a listing or a building. Not changed after it is made.
class POIItem : public platform::map::ClusterItem
{
public:
    explicit POIItem(const platform::map::Coordinate& position);
    POIItem(const platform::map::Coordinate& position, std::optional<qint64> id);
    // The position is itemLocationCoordinate, else itemLocation; an entity item also gives its kind.
    explicit POIItem(const MapPropertyItem& mapPropertyItem);
    // The position an item of `mapPropertyItem` has, without making the item.
    static platform::map::Coordinate positionOf(const MapPropertyItem& mapPropertyItem);

    platform::map::Coordinate position() const override { return m_position; }

    // The located item back: a MapEntityItem when the kind is known, else a plain MapPropertyItem,
    // holding the identifier and the position and nothing else.
    std::shared_ptr<MapPropertyItem> mapPropertyItem() const;

    std::optional<QString> name;
    std::optional<qint64> id;
    // Tagged items only: true for a listing, false for a building.
    std::optional<bool> isProperty;

private:
    platform::map::Coordinate m_position;
};
