#pragma once

#include "Veltmoor/App/NavigationManager.h"
#include "platform/map/CameraPosition.h"
#include "platform/map/Coordinate.h"
#include "platform/map/MapRect.h"

#include <QList>

#include <memory>
#include <optional>

class MapPropertyItem;

// One state of the tablet shell's navigation history: its kind and what its map showed.
class InterfaceState
{
public:
    InterfaceState() = default;

    NavigationManager::StateType type = NavigationManager::StateType::default_;
    // Whether the state shows one listing or one building alone.
    bool singleEntityView = false;
    // What the results map showed in this state, so going back restores it.
    std::optional<platform::map::MapRect> mapFrame;
    std::optional<platform::map::Coordinate> mapLocation;
    std::optional<platform::map::CameraPosition> mapCamera;
    // A coordinate the map centres on when the state is shown again.
    std::optional<platform::map::Coordinate> selectedCoordinatesForRefresh;
    // The located items of an annotation-detail state.
    std::optional<QList<std::shared_ptr<MapPropertyItem>>> mapPropertyItems;
};
