#pragma once

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/map/CameraPosition.h"
#include "platform/map/Coordinate.h"
#include "platform/map/MapRect.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class MapPropertyItem;
class MapPropertyList;
class MessageContext;

// A screen a state keeps so that going back shows it again: it outlives its time in a pane, and goes
// when the state lets it go (another screen in its place, or the state itself going).
class KeptScreen
{
public:
    KeptScreen() = default;
    KeptScreen(const KeptScreen&) = delete;
    KeptScreen& operator=(const KeptScreen&) = delete;
    ~KeptScreen() { release(); }

    KeptScreen& operator=(platform::ViewController* screen)
    {
        if (screen == m_screen)
            return *this;
        release();
        m_screen = screen;
        if (screen)
            screen->setProperty(heldElsewhere, true);
        return *this;
    }
    platform::ViewController* data() const { return m_screen.data(); }
    operator platform::ViewController*() const { return m_screen.data(); }
    platform::ViewController* operator->() const { return m_screen.data(); }

private:
    // Screens so marked are not destroyed when they leave their pane or presenter.
    static constexpr const char* heldElsewhere = "platform.heldElsewhere";

    // The screen goes unless a pane or a presenter still shows it; then it goes when they drop it.
    void release()
    {
        platform::ViewController* screen = m_screen.data();
        m_screen = nullptr;
        if (!screen)
            return;
        screen->setProperty(heldElsewhere, false);
        platform::ViewController::releaseLater(screen);
    }

    QPointer<platform::ViewController> m_screen;
};

// Everything the tablet's panes show at one moment: the kind of screen, what the inspector and the
// full-screen pane hold, the bar's title, the open listing or building and where the map looked.
// The navigation manager holds states by shared pointer, and the same object may be the current
// state, the home state and an entry of the back stack at once, so a change made through one is
// seen through all of them. A state is never copied.
class InterfaceState
{
public:
    using Items = QList<std::shared_ptr<MapPropertyItem>>;

    InterfaceState() = default;
    // A state of `type` for the record with that number.
    InterfaceState(NavigationManager::StateType type, qint64 entityID);
    // A state of `type` with the title (or the full-screen pane) its kind carries.
    explicit InterfaceState(NavigationManager::StateType type);
    // The listing's or building's detail state, titled with its address and placed at its location;
    // an item without its record gives the kind and nothing else.
    InterfaceState(const Entity& entity, bool singleEntityView);
    // The list of the items under one map marker, titled with their count. The last argument is
    // accepted for the callers that pass it; the caller sets `multipleEntityMode` itself.
    InterfaceState(const Items& propertyItems, const platform::map::Coordinate& annotationLocation,
        const platform::map::CameraPosition& mapCamera, bool isMultipleEntityType = false);
    InterfaceState(const Items& propertyItems, const platform::map::Coordinate& annotationLocation,
        const platform::map::MapRect& mapFrame, bool isMultipleEntityType = false);
    // The screens the state holds go with it.
    ~InterfaceState();

    InterfaceState(const InterfaceState&) = delete;
    InterfaceState& operator=(const InterfaceState&) = delete;

    // The title of a results list: "1 LISTING", "0 LISTINGS", "2 LISTINGS", ...
    void setTitleForSearchResults(const QList<qint64>& ids);

    NavigationManager::StateType type = NavigationManager::StateType::default_;
    // The screen the inspector pane shows in this state; the state keeps it.
    KeptScreen inspectorView;
    std::optional<QString> entityID;
    std::optional<QString> title;
    std::optional<Entity> entity;
    // Where the open item or marker is; the map re-centres on it when the state is shown again.
    std::optional<platform::map::Coordinate> mapLocation;
    // A coordinate the results map zooms to when it re-fits itself.
    std::optional<platform::map::Coordinate> selectedCoordinatesForRefresh;
    // What the results map showed, so going back restores it (the camera first).
    std::optional<platform::map::MapRect> mapFrame;
    std::optional<platform::map::CameraPosition> mapCamera;
    // Another screen was pushed in a pane within this state: back then restores the state first.
    bool modified = false;
    // The map shows only the open item's marker.
    bool singleEntityView = false;
    // A building's state opened for one of its units (an address typed with its unit): the building's
    // listings filtered to that unit.
    QString unitFilter;
    // The map shows the items of `mapEntityList` instead of the search results.
    bool multipleEntityMode = false;
    std::shared_ptr<MapPropertyList> mapEntityList;
    // The listing or building the discussions state is about.
    std::shared_ptr<MessageContext> context;
    bool isFullscreen = false;
    // The screen of the full-screen pane in this state; the state keeps it.
    KeptScreen fullscreenViewController;
    // The items under the marker of an annotation-detail state.
    std::optional<Items> mapPropertyItems;
};


inline InterfaceState::InterfaceState(NavigationManager::StateType type, qint64 entityID)
    : type(type)
    , entityID(QString::number(entityID))
{
}

inline InterfaceState::InterfaceState(NavigationManager::StateType type)
    : type(type)
{
    switch (type) {
    case NavigationManager::StateType::contacts:
        title = QStringLiteral("CONTACTS");
        break;
    case NavigationManager::StateType::tags:
        title = QStringLiteral("MY TAGS");
        break;
    case NavigationManager::StateType::discussions:
        isFullscreen = true;
        break;
    case NavigationManager::StateType::compare:
        title = QStringLiteral("COMPARE LISTINGS");
        break;
    case NavigationManager::StateType::myListings:
        title = QStringLiteral("MY LISTINGS");
        break;
    default:
        break;
    }
}

inline InterfaceState::InterfaceState(const Entity& entity, bool singleEntityView)
    : entity(entity)
    , singleEntityView(singleEntityView)
{
    if (entity.type() == EntityType::building) {
        type = NavigationManager::StateType::buildingDetail;
        if (const std::shared_ptr<Building> building = entity.building()) {
            if (building->location) {
                mapLocation = platform::map::Coordinate { building->location->lat, building->location->lng };
                selectedCoordinatesForRefresh = mapLocation;
            }
            entityID = building->objectId();
            title = building->displayAddress;
        }
        return;
    }
    type = NavigationManager::StateType::propertyDetail;
    if (const std::shared_ptr<Property> property = entity.property()) {
        if (property->location) {
            mapLocation = platform::map::Coordinate { property->location->lat, property->location->lng };
            selectedCoordinatesForRefresh = mapLocation;
        }
        entityID = property->objectId();
        title = property->shownAddress();
    }
}

inline InterfaceState::InterfaceState(const Items& propertyItems, const platform::map::Coordinate& annotationLocation,
    const platform::map::CameraPosition& mapCamera, bool)
    : type(NavigationManager::StateType::annotationDetail)
    , title(QString::number(propertyItems.size()) + QStringLiteral(" LISTINGS"))
    , mapLocation(annotationLocation)
    , selectedCoordinatesForRefresh(annotationLocation)
    , mapCamera(mapCamera)
    , mapPropertyItems(propertyItems)
{
}

inline InterfaceState::InterfaceState(const Items& propertyItems, const platform::map::Coordinate& annotationLocation,
    const platform::map::MapRect& mapFrame, bool)
    : type(NavigationManager::StateType::annotationDetail)
    , title(QString::number(propertyItems.size()) + QStringLiteral(" LISTINGS"))
    , mapLocation(annotationLocation)
    , selectedCoordinatesForRefresh(annotationLocation)
    , mapFrame(mapFrame)
    , mapPropertyItems(propertyItems)
{
}

inline InterfaceState::~InterfaceState()
{
    // The panes may still hold these screens as children; deleting later lets a pane finish the
    // fade it is running.
    if (inspectorView)
        inspectorView->deleteLater();
    if (fullscreenViewController)
        fullscreenViewController->deleteLater();
}

inline void InterfaceState::setTitleForSearchResults(const QList<qint64>& ids)
{
    // The plural rules append a lower-case "s"; titles are upper case throughout.
    title = QString::number(ids.size())
        + StringExtension::pluralize(QStringLiteral(" LISTING"), int(ids.size())).toUpper();
}
