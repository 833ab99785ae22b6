// The results map's map side: set-up of the map and the clustering, handing the located items over,
// building and animating the markers, marker and cluster taps, camera moves, the search's overlays,
// the tablet's annotation modes and fits.

#include "Veltmoor/Results/PropertiesMapViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Results/GoogleMapsZoom.h"
#include "Veltmoor/Results/MapClusterIconGenerator.h"
#include "Veltmoor/Results/MapClusterManager.h"
#include "Veltmoor/Results/MapClusterRenderer.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "Veltmoor/Results/POIItem.h"
#include "Veltmoor/Results/PropertyMapClusteredAnnotationView.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "Veltmoor/Search/Neighborhood.h"
#include "Veltmoor/Search/SearchResults.h"
#include "Veltmoor/Search/Polygon.h"
#include "platform/core/Dispatch.h"
#include "platform/core/NotificationCenter.h"
#include "platform/map/Cluster.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/GeoJsonLayer.h"
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"

#include <QThreadPool>

using namespace platform::map;
using platform::AnimationClock;

namespace {

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

// AnimationClock::schedule counts in milliseconds, whereas animateSpring takes seconds, so the
// shared duration is kept here in the clock's unit too.
constexpr double animationDurationMs = Constants::Animation::duration * 1000;
constexpr double fitRegionMetres = 600;
// In map points, not metres: a located point becomes a tiny rectangle of this side so that it can
// be united with others in zoomRect.
constexpr double locationPointSide = 0.1;

void post(const QString& name)
{
    platform::NotificationCenter::defaultCenter().post(name);
}

// Unpacks what a marker carries as user data: one item gives a list of one, a cluster gives its
// members, anything else an empty list. any_cast matches the exact stored type, so the object must
// hold shared_ptr<ClusterItem> or shared_ptr<Cluster>; a shared_ptr<POIItem> stored as such would
// come back empty. clusterPosition is written for a cluster alone, which is how iconView tells a
// cluster from a single item.
QList<std::shared_ptr<ClusterItem>> itemsOf(const std::any& object, std::optional<Coordinate>* clusterPosition = nullptr)
{
    if (const auto* item = std::any_cast<std::shared_ptr<ClusterItem>>(&object))
        return { *item };
    if (const auto* cluster = std::any_cast<std::shared_ptr<Cluster>>(&object)) {
        if (clusterPosition)
            *clusterPosition = (*cluster)->position();
        return (*cluster)->items();
    }
    return {};
}

} // namespace

// ---- Set-up

void PropertiesMapViewController::configureGoogleMapsView()
{
    if (!googleMapView)
        return;
    MapView& map = *googleMapView;
    MapViewHelpers::useAppTiles(map);
    MapViewHelpers::setVeltmoorPosition(map, GoogleMapsZoom(GoogleMapsZoom::city).rawValue());
    MapViewHelpers::setDefaultZoomRange(map);
    map.model().setIndoorEnabled(false);
    // The markers stay reachable for a screen reader, which is what the titles from pinTitle are
    // for.
    map.model().setAccessibilityElementsHidden(false);
    map.model().setRotateGestures(false);
    MapViewHelpers::showLocation(map, true);
    MapViewHelpers::setBundledStyle(map);
}

// Needs the map view to exist and builds the manager once; a further call leaves the present one,
// and the items in it, alone. Until it has run, items given to add do not reach the map.
void PropertiesMapViewController::configureClusterManager()
{
    if (clusterManager || !googleMapView)
        return;
    auto generator = std::make_shared<MapClusterIconGenerator>();
    m_renderer = std::make_shared<MapClusterRenderer>(&googleMapView->model(), generator);
    auto algorithm = std::make_shared<NonHierarchicalDistanceBasedAlgorithm>();
    // The controller takes three roles: the renderer asks it for markers and reports the rendered
    // ones, the manager reports taps on clusters and items, and the map's own events come to it as
    // map delegate.
    m_renderer->setDelegate(this);
    clusterManager = std::make_unique<MapClusterManager>(&googleMapView->model(), algorithm, m_renderer);
    clusterManager->setDelegate(this);
    clusterManager->setMapDelegate(this);
}

// ---- Items

void PropertiesMapViewController::add(
    const std::optional<QList<std::shared_ptr<MapPropertyItem>>>& mapPropertyItems, PinArrival arrival)
{
    if (!mapPropertyItems)
        return;
    // Each call takes a new number, also on the in-place road, so a conversion still running from
    // an earlier call finds its number outdated and drops its result. With calls 4 and 5 under
    // way, number 4 is dropped even if it ends last.
    const quint64 serial = ++m_itemsSerial;
    const QList<std::shared_ptr<MapPropertyItem>> items = *mapPropertyItems;
    // The lists match when they hold the same item pointers in the same order; equal contents in
    // new objects do not count. An empty list takes the long road.
    if (arrival == PinArrival::inPlace && clusterManager && !items.isEmpty() && items == m_convertedFrom) {
        // The items made for this list before: back on the map at once, nothing made again.
        m_itemsOnMap = items;
        clusterManager->clearItems();
        clusterManager->addItems(m_converted);
        // The clustering is done right here, so one still pending would only repeat it, and it
        // would run after m_dropPins is back to true, when the markers drop in.
        clusterManager->cancelPendingCluster();
        m_dropPins = false;
        clusterManager->cluster();
        m_dropPins = true;
        return;
    }
    ++m_itemsPending;
    // The controller may be gone before the conversion ends. The guarded pointer is merely carried
    // through the pool thread and is tested on the main thread, where the controller's members are
    // used.
    QPointer<PropertiesMapViewController> self(this);
    QThreadPool::globalInstance()->start([self, serial, items, arrival] {
        QList<std::shared_ptr<ClusterItem>> converted;
        converted.reserve(items.size());
        for (const auto& item : items) {
            // Null entries are left out, so the converted list can be shorter than the list it
            // came from; m_convertedFrom keeps the full one for the comparison in add.
            if (item)
                converted.append(std::make_shared<POIItem>(*item));
        }
        platform::dispatchMain([self, serial, converted, items, arrival] {
            if (!self)
                return;
            // Counted down before the serial is looked at, as a superseded conversion has ended
            // too; otherwise the count would never return to zero.
            --self->m_itemsPending;
            // A conversion that ends after a later one's must not replace the later items.
            if (serial != self->m_itemsSerial || !self->clusterManager)
                return;
            self->m_itemsOnMap = items;
            self->m_convertedFrom = items;
            self->m_converted = converted;
            self->clusterManager->clearItems();
            self->clusterManager->addItems(converted);
            if (arrival != PinArrival::drop) {
                // Clustered now, at the zoom the camera stands at (a camera move to the new results that
                // changes the zoom level clusters them again once it rests). Markers the user saw a moment ago
                // come back as they stood, without dropping in.
                self->clusterManager->cancelPendingCluster();
                // Clustering at once and dropping in are separate choices: inPlace clusters now
                // without the drop, and an arrival that is neither drop nor inPlace clusters now
                // with it. The flag goes back to true after cluster() so that later clusterings
                // animate again.
                self->m_dropPins = arrival != PinArrival::inPlace;
                self->clusterManager->cluster();
                self->m_dropPins = true;
            }
        });
    });
}

// Shows one item in place of the whole list, as single-entity mode does. m_convertedFrom and
// m_converted are kept, so the search's markers can return without a new conversion.
void PropertiesMapViewController::add(std::shared_ptr<POIItem> poiItem)
{
    if (!clusterManager || !poiItem)
        return;
    // Any conversion still running is older than this item.
    ++m_itemsSerial;
    // The map no longer shows a list; with the old value left in place, dropPins would take the
    // list's markers as still standing and not bring them back.
    m_itemsOnMap.reset();
    clusterManager->clearItems();
    clusterManager->addItem(poiItem);
}

// ---- Markers

std::shared_ptr<Marker> PropertiesMapViewController::rendererMarkerFor(DefaultClusterRenderer&, const std::any& object)
{
    auto marker = std::make_shared<Marker>();
    marker->setUserData(object);
    marker->setTitle(pinTitle(object));
    const auto made = iconView(object);
    if (!made)
        return marker;
    marker->setIconView(made->first);
    // A pin drawn anew at the selected coordinate takes over the map's selection, which would
    // otherwise stay with the marker it replaces. It is put on the map before it is made the
    // selected one.
    if (made->second && googleMapView) {
        marker->setMap(&googleMapView->model());
        googleMapView->model().setSelectedMarker(marker.get());
    }
    return marker;
}

// Words for the marker's title: a cluster of 5 gives "5 listings", a building "1 building", and a
// single listing its remembered name. An unknown listing is called "1 listing" for now, and its id
// is queued for askForPinNames if a screen reader is listening.
QString PropertiesMapViewController::pinTitle(const std::any& object)
{
    const QList<std::shared_ptr<ClusterItem>> items = itemsOf(object);
    if (items.size() != 1)
        return QStringLiteral("%1 listings").arg(items.size());
    const auto poi = std::dynamic_pointer_cast<POIItem>(items.first());
    // The open item's own pin: the words it was given.
    if (singleEntityMode && poi && !poi->id && !m_singleEntityName.trimmed().isEmpty())
        return m_singleEntityName.trimmed();
    if (poi && poi->isProperty == false)
        return QStringLiteral("1 building");
    if (poi && poi->id) {
        if (const auto known = m_pinNames.constFind(*poi->id); known != m_pinNames.cend())
            return *known;
        // An id is queued once: m_pinNamesAsked holds those already sent, m_pinNamesWanted those
        // still waiting. Without a reader no request is made for names.
        if (platform::Accessibility::isListening() && !m_pinNamesAsked.contains(*poi->id)
            && !m_pinNamesWanted.contains(*poi->id)) {
            m_pinNamesWanted.append(*poi->id);
            // The request is put off to a later turn of the main thread and posted once, so the
            // ids of many markers made in one go are gathered first. Ten unknown pins lead to one
            // posted call, not ten.
            if (!m_pinNamesAskPosted) {
                m_pinNamesAskPosted = true;
                QPointer<PropertiesMapViewController> self(this);
                platform::dispatchMain([self] {
                    if (!self)
                        return;
                    self->m_pinNamesAskPosted = false;
                    self->askForPinNames();
                });
            }
        }
    }
    return QStringLiteral("1 listing");
}

// Joins address and price, leaving out whichever is missing: "12 Oak St" and a formatted price of
// "$2,400" for a rental give "12 Oak St, $2,400/MO". With neither, the result is empty, and
// rememberPinNames does not store it.
QString PropertiesMapViewController::pinName(const Property& property)
{
    QStringList words;
    if (property.address && !property.address->trimmed().isEmpty())
        words << property.address->simplified();
    // The price as the results' row shows it.
    if (std::optional<QString> price = Constants::sharedFullCurrencyFormatter().string(property.price);
        price && !price->isEmpty())
        words << (property.isRental ? *price + QStringLiteral("/MO") : *price);
    return words.join(QStringLiteral(", "));
}

// Stores names by numeric id; a null property or an id that is no number is skipped. Titles on the
// map are rewritten only if at least one name is new or changed, so a repeated answer costs no
// walk through the markers.
void PropertiesMapViewController::rememberPinNames(const QList<std::shared_ptr<Property>>& properties)
{
    bool learnt = false;
    for (const std::shared_ptr<Property>& property : properties) {
        bool ok = false;
        const qint64 id = property ? property->objectId().toLongLong(&ok) : 0;
        if (!ok)
            continue;
        const QString name = pinName(*property);
        if (name.isEmpty())
            continue;
        if (m_pinNames.value(id) != name) {
            m_pinNames.insert(id, name);
            learnt = true;
        }
    }
    // The pins that stand are named anew only for a reader; the others take the words as they are made.
    if (!learnt || !googleMapView || !platform::Accessibility::isListening())
        return;
    // pinTitle is run again on each marker's own user data, so clusters keep their count and a
    // single listing gets its new name.
    for (const std::shared_ptr<Marker>& marker : googleMapView->model().markers()) {
        if (marker && marker->userData().has_value())
            marker->setTitle(pinTitle(marker->userData()));
    }
    platform::Accessibility::nameChanged(googleMapView);
}

// Sends the waiting ids in batches of at most PageSize, one request at a time. With PageSize + 1
// ids waiting, the first request takes PageSize of them and its answer starts a second one for the
// last id.
void PropertiesMapViewController::askForPinNames()
{
    if (m_pinNamesRequest || m_pinNamesWanted.isEmpty() || !platform::Accessibility::isListening())
        return;
    const QList<qint64> ids = m_pinNamesWanted.mid(0, Constants::Properties::PageSize);
    m_pinNamesWanted.remove(0, ids.size());
    // Marked as asked before the answer comes: an id whose request fails, or which the answer
    // lacks, is not queued again and keeps the title "1 listing".
    for (const qint64 id : ids)
        m_pinNamesAsked.insert(id);
    QPointer<PropertiesMapViewController> self(this);
    m_pinNamesRequest = APIClient::sharedClient().searchPropertiesByID(ids, PropertySortingKey::dateAdded, 0,
        [self](APIResponse<SearchResults> response) {
            if (!self)
                return;
            // Must be emptied before the call to askForPinNames below, which returns at once while
            // a request is set.
            self->m_pinNamesRequest.reset();
            if (response.isSuccess())
                self->rememberPinNames(response.value().properties);
            self->askForPinNames();
        });
}

// Makes the pin's view and says whether it stands for the selected coordinate. The view is created
// without a parent; rendererMarkerFor hands it straight to the marker.
std::optional<std::pair<QWidget*, bool>> PropertiesMapViewController::iconView(const std::any& object)
{
    std::optional<Coordinate> clusterPosition;
    const QList<std::shared_ptr<ClusterItem>> items = itemsOf(object, &clusterPosition);
    auto* view = new PropertyMapClusteredAnnotationView;
    // One rule on every road: a pin of several listings says how many it holds; a pin of one listing or
    // building (a result alone at its spot, the tablet's shown listing or building, the single-location map's
    // pin) says no number.
    view->setTheCount(int(items.size()), items.size() > 1);
    const bool selected = contain(selectedCoordinate, items);
    if (selected) {
        view->showAsSelected();
        // A selected cluster's position is kept in the navigation state, where
        // zoomToFitCoordinates later finds the point to return to. A single item has no
        // clusterPosition and leaves the state as it is.
        if (clusterPosition) {
            NavigationManager::sharedInstance().updateCurrentState(
                [position = *clusterPosition](InterfaceState& state) { state.selectedCoordinatesForRefresh = position; });
        }
    } else {
        view->showAsNormal();
    }
    return std::make_pair(static_cast<QWidget*>(view), selected);
}

// Tells whether one of the items stands exactly at the coordinate; there is no tolerance, so the
// coordinate has to be one taken from an item. No coordinate means no selection.
bool PropertiesMapViewController::contain(
    const std::optional<Coordinate>& coordinate, const QList<std::shared_ptr<ClusterItem>>& items) const
{
    if (!coordinate)
        return false;
    // While the annotation detail is open, the pin must also hold as many items as the detail
    // lists. With 3 items in the state, a cluster of 5 that contains the coordinate is not shown
    // as selected.
    const InterfaceState& state = NavigationManager::sharedInstance().currentState();
    if (state.type == NavigationManager::StateType::annotationDetail
        && (!state.mapPropertyItems || state.mapPropertyItems->size() != items.size()))
        return false;
    for (const auto& item : items) {
        if (item && item->position() == *coordinate)
            return true;
    }
    return false;
}

// Sets the anchor by what the marker stands for, then starts the drop. The built-in appear
// animation is off because animate moves the icon itself.
void PropertiesMapViewController::rendererDidRenderMarker(DefaultClusterRenderer&, Marker& marker)
{
    if (std::any_cast<std::shared_ptr<Cluster>>(&marker.userData()))
        marker.setGroundAnchor(PropertyMapClusteredAnnotationView::clusterGroundAnchor());
    else if (std::any_cast<std::shared_ptr<ClusterItem>>(&marker.userData()))
        marker.setGroundAnchor(PropertyMapClusteredAnnotationView::clusterItemGroundAnchor());
    marker.setAppearAnimation(MarkerAnimation::none);
    // The icon's view changes while it falls, and the marker has to follow these changes; animate
    // turns the tracking off again after the fall.
    marker.setTracksViewChanges(true);
    if (!singleEntityMode && m_dropPins)
        animate(marker);
}

// Lets a pin fall into place: the icon starts from a stretched, shifted frame and springs back to
// its resting one. Each marker starts 0.03 s after the one before, so the third, with index 2,
// waits 0.06 s.
void PropertiesMapViewController::animate(Marker& marker)
{
    auto* icon = qobject_cast<PropertyMapClusteredAnnotationView*>(marker.iconView());
    if (!icon)
        return;
    const QRectF rest = icon->frame();
    const double rootHeight = isViewLoaded() ? view()->frame().height() : 0;
    // Taken from the screen's height so that the start frame outgrows it: with a view 800 high and
    // an icon 40 high, the offset is 880 and the start height 920.
    const double offset = rootHeight + 2 * rest.height();
    QRectF start = rest;
    start.setHeight(rest.height() + offset);
    start.moveTop(rest.y() * 1.5);
    icon->setFrame(start);
    marker.setOpacity(0);
    const double delay = 0.03 * animationDelayIndex;
    QPointer<PropertyMapClusteredAnnotationView> view(icon);
    // The callbacks run later, when clustering may already have removed the marker. The reference
    // gives no hold on its lifetime, so the owning pointer is looked up in the model and kept
    // weakly.
    std::weak_ptr<Marker> weakMarker;
    if (googleMapView) {
        for (const auto& placed : googleMapView->model().markers()) {
            if (placed.get() == &marker)
                weakMarker = placed;
        }
    }
    // The marker's opacity is no view value: it turns visible when its icon starts to fall.
    AnimationClock::schedule(delay * 1000, [weakMarker] {
        if (const auto placed = weakMarker.lock())
            placed->setOpacity(1);
    }, this);
    platform::AnimationOptions easeIn;
    easeIn.curve = platform::AnimationCurve::easeIn;
    QPointer<PropertiesMapViewController> self(this);
    platform::animateSpring(Constants::Animation::duration, delay, 0.8, 0.3, easeIn,
        [view, rest] {
            if (view)
                view->setFrame(rest);
        },
        [self, weakMarker](bool) {
            if (!self)
                return;
            if (const auto placed = weakMarker.lock())
                self->stopTrackingViewChanges(*placed, animationDurationMs);
            // A finished fall starts the stagger over, so the next batch of pins does not inherit
            // the delays of this one.
            self->animationDelayIndex = 0;
        });
    animationDelayIndex += 1;
}

// Turns tracking off after a delay, so that a running change of the icon is still drawn. The
// marker is held weakly and may be gone by then, in which case nothing happens.
void PropertiesMapViewController::stopTrackingViewChanges(Marker& marker, double afterMs)
{
    std::weak_ptr<Marker> weakMarker;
    if (googleMapView) {
        for (const auto& placed : googleMapView->model().markers()) {
            if (placed.get() == &marker)
                weakMarker = placed;
        }
    }
    AnimationClock::schedule(afterMs, [weakMarker] {
        if (const auto placed = weakMarker.lock())
            placed->setTracksViewChanges(false);
    }, this);
}

// Switches a standing marker's look without touching the map's selected marker. Tracking comes on
// before the change, as the new look might not be drawn otherwise, and goes off once the change
// has had its time.
void PropertiesMapViewController::set(Marker& marker, bool selected)
{
    auto* icon = qobject_cast<PropertyMapClusteredAnnotationView*>(marker.iconView());
    if (!icon)
        return;
    marker.setTracksViewChanges(true);
    if (selected)
        icon->showAsSelected();
    else
        icon->showAsNormal();
    stopTrackingViewChanges(marker, animationDurationMs);
}

// Returns the marker to its normal look and empties the map's selection, whichever marker was
// given. Null is allowed and does nothing.
void PropertiesMapViewController::deselect(Marker* marker)
{
    if (!marker)
        return;
    set(*marker, false);
    if (googleMapView)
        googleMapView->model().setSelectedMarker(nullptr);
}

void PropertiesMapViewController::deselectMapsMarker()
{
    if (googleMapView && googleMapView->model().selectedMarker())
        deselect(googleMapView->model().selectedMarker());
}

// ---- Taps

bool PropertiesMapViewController::updateSelectedProperties(const std::any& object)
{
    selectedProperties.clear();
    for (const auto& item : itemsOf(object)) {
        if (const auto poi = std::dynamic_pointer_cast<POIItem>(item))
            selectedProperties.append(poi->mapPropertyItem());
    }
    return false;
}

bool PropertiesMapViewController::clusterManagerDidTapCluster(ClusterManager&, const std::shared_ptr<Cluster>& cluster)
{
    return updateSelectedProperties(std::any(cluster));
}

bool PropertiesMapViewController::clusterManagerDidTapItem(ClusterManager&, const std::shared_ptr<ClusterItem>& item)
{
    return updateSelectedProperties(std::any(item));
}

// A tap on the marker already selected is swallowed without opening its detail again.
bool PropertiesMapViewController::mapDidTapMarker(MapModel& map, Marker& marker)
{
    if (map.selectedMarker() == &marker)
        return true;
    didSelectPosition(marker.position());
    set(marker, true);
    // Acts on the marker selected before, so it must come ahead of setSelectedMarker: the other
    // way round it would return the new marker to its normal look and empty the selection.
    deselectMapsMarker();
    map.setSelectedMarker(&marker);
    return true;
}

// Closes whatever the last tap opened. The result says whether there was anything to close, so the
// caller can tell when the event was not used here.
bool PropertiesMapViewController::mapShouldCloseCallout(MapModel& map)
{
    const bool open = selectedPropertiesCollectionViewIsVisible || map.selectedMarker();
    if (!open)
        return false;
    cancelCardRequest();
    hideSelectionAndPropertyCards();
    deselectMapsMarker();
    return true;
}

// Opens the detail for selectedProperties, which the tap must have filled beforehand. The phone
// shows cards over the map; the tablet goes straight to a single listing or building, or reveals a
// list if there is not exactly one item.
void PropertiesMapViewController::didSelectPosition(const Coordinate& position)
{
    cachedPropertyItems = QHash<int, std::shared_ptr<Property>>();
    if (onPhone()) {
        openAnnotationDetailWithCards();
        return;
    }
    post(Constants::NotificationKey::DismissDropdownMenus);
    NavigationManager& navigation = NavigationManager::sharedInstance();
    if (selectedProperties.size() == 1) {
        const std::shared_ptr<MapPropertyItem>& item = selectedProperties.first();
        // Without an id there is nowhere to navigate to, so the tap opens nothing.
        if (!item || !item->itemId)
            return;
        const auto entity = std::dynamic_pointer_cast<MapEntityItem>(item);
        if (entity && entity->type == MapEntityItem::Type::building) {
            navigation.willNavigateToBuilding(int(*item->itemId), false);
            return;
        }
        navigation.willNavigateToProperty(*item->itemId, false);
        return;
    }
    const CameraPosition camera = googleMapView ? googleMapView->model().camera() : CameraPosition();
    if (multipleEntityMode)
        navigation.willRevealTaggedMapAnnotationDetail(selectedProperties);
    else
        navigation.willRevealMapAnnotationDetail(selectedProperties, position, camera);
}

// On the phone the cards belong to the pin that was tapped, so they and the selection go as soon
// as the map moves. The tablet keeps its selection while the camera moves.
void PropertiesMapViewController::mapWillMove(MapModel&, bool)
{
    if (!onPhone())
        return;
    hideSelectionAndPropertyCards();
    deselectMapsMarker();
}

void PropertiesMapViewController::mapIdleAtCamera(MapModel&, const CameraPosition&)
{
    // The flag is set by zoomToFitCoordinates with a camera, so the notification follows that move
    // once and not every rest after the user's own panning.
    if (!didChangeCamera)
        return;
    didChangeCamera = false;
    post(Constants::NotificationKey::MapAnimationDidComplete);
}

// ---- Camera

void PropertiesMapViewController::zoom(const QList<std::shared_ptr<MapPropertyItem>>& mapPropertyItems)
{
    // The positions the map's items will have, without making the items (thousands per search).
    QList<Coordinate> positions;
    positions.reserve(mapPropertyItems.size());
    for (const auto& item : mapPropertyItems) {
        if (item)
            positions.append(POIItem::positionOf(*item));
    }
    zoomToPositions(positions);
}

// The entries must not be null here, unlike in the overload for property items, which skips them.
void PropertiesMapViewController::zoom(const QList<std::shared_ptr<POIItem>>& poiItems)
{
    QList<Coordinate> positions;
    positions.reserve(poiItems.size());
    for (const auto& item : poiItems)
        positions.append(item->position());
    zoomToPositions(positions);
}

void PropertiesMapViewController::zoomToPositions(const QList<Coordinate>& positions)
{
    if (positions.isEmpty() || !googleMapView)
        return;
    // Bounds off the main thread; the last call's fit is the one the camera ends on.
    MapViewHelpers::zoomToCoordinates(*googleMapView, positions);
}

// Map rectangles are given by two opposite corners, while the bounds take the other two. Corners
// at (41, -88) and (40, -87) become (41, -87) and (40, -88), the north-east and south-west ones.
CoordinateBounds PropertiesMapViewController::bounds(const MapRect& rect)
{
    const Coordinate a = coordinateForMapPoint(rect.origin);
    const Coordinate b = coordinateForMapPoint(MapPoint { rect.origin.x + rect.size.width, rect.origin.y + rect.size.height });
    return CoordinateBounds(Coordinate { a.latitude, b.longitude }, Coordinate { b.latitude, a.longitude });
}

void PropertiesMapViewController::zoom(const MapRect& mapRect)
{
    if (!googleMapView)
        return;
    // A fit to positions may still be working out its bounds on another thread; left valid, it
    // would move the camera away again after this call. moveTo does the same for the same reason.
    MapViewHelpers::supersedePendingZoom(*googleMapView);
    googleMapView->model().animateCamera(CameraUpdate::fit(bounds(mapRect)));
}

void PropertiesMapViewController::moveTo(const Coordinate& position, float zoomLevel)
{
    moveTo(CameraPosition(position, zoomLevel));
}

void PropertiesMapViewController::moveTo(const CameraPosition& camera)
{
    if (!googleMapView)
        return;
    MapViewHelpers::supersedePendingZoom(*googleMapView);
    googleMapView->model().animateToCamera(camera);
}

// ---- Overlays

void PropertiesMapViewController::showNeighborhoodsAndBoundaries()
{
    if (!googleMapView)
        return;
    MapView& map = *googleMapView;
    // The result markers stay: only the overlays are drawn anew.
    for (const auto& layer : std::as_const(m_neighborhoodLayers))
        layer->clear();
    m_neighborhoodLayers.clear();
    for (const auto& polygon : std::as_const(m_polygonOverlays))
        map.model().removeOverlay(polygon.get());
    m_polygonOverlays.clear();

    for (const auto& neighborhood : viewModel.selectedNeighborhoods()) {
        if (!neighborhood)
            continue;
        const auto features = neighborhood->geoJSONParser();
        if (!features)
            continue;
        m_neighborhoodLayers.append(
            MapViewHelpers::addGeometry(map, *features, 0.25, neighborhood->color(), neighborhood->name(), neighborhood->name()));
    }
    for (const QList<::Polygon>& polygons : { viewModel.customBoundaries(), viewModel.buildings() }) {
        for (const ::Polygon& polygon : polygons) {
            if (polygon.coordinates.isEmpty())
                continue;
            m_polygonOverlays.append(MapViewHelpers::addPolygon(map, polygon.coordinates, polygon.color, 0.25));
        }
    }
}

// ---- Annotation modes

void PropertiesMapViewController::setAnnotationsForSingleEntityMode(const Coordinate& coordinate, const QString& name)
{
    // The tablet shell may call before the map exists: nothing to show yet.
    if (!isViewLoaded() || !googleMapView)
        return;
    // The name and the mode are set before add, as pinTitle and the drop animation read them when
    // the marker is made.
    m_singleEntityName = name;
    singleEntityMode = true;
    multipleEntityMode = false;
    add(std::make_shared<POIItem>(coordinate));
}

// Shows a list of its own on the tablet, such as several listings or buildings, in place of the
// search's markers. The list also becomes the map's current one, which dropPins and
// zoomToFitCoordinates use later.
void PropertiesMapViewController::setAnnotationsForMultipleEntityMode(std::shared_ptr<MapPropertyList> list)
{
    // The tablet shell may call before the map exists: nothing to show yet.
    if (!isViewLoaded() || !googleMapView)
        return;
    singleEntityMode = false;
    multipleEntityMode = true;
    setMapPropertyList(list);
    if (!list || !list->locationItems) {
        // Nothing located: no markers, and the camera stays where it is.
        add(QList<std::shared_ptr<MapPropertyItem>>());
        return;
    }
    zoom(*list->locationItems);
    add(list->locationItems);
}

void PropertiesMapViewController::setAnnotationsForDefaultMode()
{
    // The tablet shell may call before the map exists: nothing to show yet.
    if (!isViewLoaded() || !googleMapView)
        return;
    // Already in default mode: the markers and the current list are left untouched.
    if (!singleEntityMode && !multipleEntityMode)
        return;
    if (searchResultsPropertyList) {
        setMapPropertyList(searchResultsPropertyList);
        // The search's markers the map showed before the listing or building: back in place at once.
        add(searchResultsPropertyList->locationItems, PinArrival::inPlace);
    }
    singleEntityMode = false;
    multipleEntityMode = false;
}

// ---- Fits

std::optional<MapRect> PropertiesMapViewController::zoomRect(const MapPropertyList& list) const
{
    if (!list.coupledLocationItems)
        return std::nullopt;
    auto squareAround = [](const Coordinate& centre) {
        return CoordinateRegion::fromDistance(centre, fitRegionMetres, fitRegionMetres).mapRect();
    };
    const MapPropertyList::Groups& groups = *list.coupledLocationItems;
    if (groups.isEmpty())
        return squareAround(Constants::Map::VeltmoorCoordinates);
    QList<Coordinate> firsts;
    // Each group is represented by its first item; a group that is empty or whose first item is
    // null or has no location adds nothing.
    for (const MapPropertyList::Items& items : groups) {
        if (!items.isEmpty() && items.first() && items.first()->itemLocation)
            firsts.append(*items.first()->itemLocation);
    }
    if (firsts.isEmpty())
        return squareAround(Constants::Map::VeltmoorCoordinates);
    if (groups.size() == 1)
        return squareAround(firsts.first());
    // The results alone: the rectangle starts at the first group's point.
    auto pointRect = [](const Coordinate& coordinate) {
        return MapRect { mapPointForCoordinate(coordinate), MapSize { locationPointSide, locationPointSide } };
    };
    MapRect rect = pointRect(firsts.first());
    // The rectangle grows to take in every point. Map points (100, 50) and (300, 80) give the
    // origin (100, 50) and a size of 200.1 by 30.1, the extra 0.1 being the side of a point.
    for (const Coordinate& coordinate : firsts)
        rect = rect.united(pointRect(coordinate));
    return rect;
}

// Fits the tablet's camera to a list and records the frame for the interface state. On the phone
// the camera stays and the cards are hidden. The notification is posted first in both cases,
// without waiting for a camera move.
void PropertiesMapViewController::zoomToFitMapAnnotations(std::shared_ptr<MapPropertyList> list)
{
    if (!isViewLoaded() || !googleMapView)
        return;
    post(Constants::NotificationKey::MapAnimationDidComplete);
    if (onPhone()) {
        hideSelectionAndPropertyCards();
        return;
    }
    if (!list)
        return;
    if (list->locationItems)
        zoom(*list->locationItems);
    const std::optional<MapRect> frame = zoomRect(*list);
    // The frame is stored even when it is absent, so one left from an earlier list does not live
    // on.
    NavigationManager::sharedInstance().updateCurrentState([frame](InterfaceState& state) {
        state.mapFrame = frame;
        state.mapLocation = Constants::Map::VeltmoorCoordinates;
    });
}

// Neither argument is used: the target comes from the navigation state. A remembered cluster
// position wins and is shown at zoom 19 with the markers left alone; otherwise the map's own list
// is fitted and its markers are made again.
void PropertiesMapViewController::zoomToFitCoordinates(const Coordinate&, const std::optional<MapRect>&)
{
    if (!isViewLoaded() || !googleMapView)
        return;
    post(Constants::NotificationKey::MapAnimationDidComplete);
    const InterfaceState& state = NavigationManager::sharedInstance().currentState();
    if (state.selectedCoordinatesForRefresh) {
        moveTo(*state.selectedCoordinatesForRefresh, 19);
        return;
    }
    if (m_mapPropertyList && m_mapPropertyList->locationItems) {
        zoom(*m_mapPropertyList->locationItems);
        add(m_mapPropertyList->locationItems);
    }
}

void PropertiesMapViewController::zoomToFitCoordinates(const Coordinate& coordinate, const CameraPosition& camera)
{
    if (!isViewLoaded() || !googleMapView)
        return;
    // Set before the move, so that the idle event ending it finds the flag and posts the
    // completion.
    didChangeCamera = true;
    if (googleMapView && googleMapView->model().camera() == camera) {
        // No idle event follows a move to where the camera already is.
        if (clusterManager)
            clusterManager->cluster();
        // Stands in for that event: it posts the completion and clears the flag, so a later rest
        // does not post it a second time.
        mapIdleAtCamera(googleMapView->model(), camera);
    }
    moveTo(camera);
    const InterfaceState& state = NavigationManager::sharedInstance().currentState();
    refreshedCoordinate = state.selectedCoordinatesForRefresh.value_or(coordinate);
}

// A rectangle asks for a camera move alone and leaves the markers as they are. Without one, the
// map's current list is put back unless its markers already stand.
void PropertiesMapViewController::dropPins(const std::optional<MapRect>& rect, const std::optional<Coordinate>&)
{
    if (!isViewLoaded() || !googleMapView)
        return;
    if (rect) {
        zoom(*rect);
        return;
    }
    if (!m_mapPropertyList)
        return;
    // The map's own list again (the screen back after a listing): its markers still stand there.
    if (m_mapPropertyList->locationItems && m_itemsOnMap == m_mapPropertyList->locationItems && !hasPendingItems())
        return;
    add(m_mapPropertyList->locationItems);
}
