/*
 * Shows one place either on a map with a single marker or in a street-level panorama, held in two
 * containers with the same frame, one of them hidden. loadView builds the containers and the two
 * bar buttons. viewDidLoad then puts the map and the panorama into them and reads location and
 * placeName once, so later changes to these have no effect here. A button tap changes
 * currentMapMode, and the selected button and the visible container follow it.
 */
#include "Veltmoor/Results/MapViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Results/LocationPrePermission.h"
#include "Veltmoor/Results/MapViewHelpers.h"
#include "Veltmoor/Results/PropertyMapAnnotationView.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/services/LocationManager.h"
#include "platform/services/PanoramaView.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {

// Holds both buttons: 95 for the map one, a gap of 10 and 150 for the street view one make 255.
constexpr double modeButtonsWidth = 255;
constexpr double modeButtonsHeight = 40;

constexpr float placeZoom = 15;

} // namespace

MapViewController::MapViewController(QObject* parent)
    : BaseViewController(parent)
{
    m_permission = new LocationPrePermission(this);
}

MapViewController::~MapViewController()
{
    // The map outlives this part of the screen by a moment: it must not ask a screen that has gone.
    if (mapView)
        mapView->annotations().setDelegate(nullptr);
}

platform::map::AnnotationView* MapViewController::viewForAnnotation(
    platform::map::AnnotationSurface& surface, const std::shared_ptr<platform::map::Annotation>& annotation)
{
    if (!annotation)
        return nullptr;
    // The user's position is told only by equal coordinates, so an annotation at exactly that spot
    // gets no pin either.
    if (const auto& user = surface.userLocation(); user && user->coordinate() == annotation->coordinate())
        return nullptr;
    const QString identifier = QStringLiteral("Pin");
    platform::map::AnnotationView* pooled = surface.dequeueReusableAnnotationView(identifier);
    auto* pin = qobject_cast<PropertyMapAnnotationView*>(pooled);
    if (pin) {
        pin->setAnnotation(annotation);
    } else {
        // The cast gives null both for an empty pool and for a view of another class. Such a view
        // is no longer needed and is deleted here; deleting null does nothing.
        delete pooled;
        pin = new PropertyMapAnnotationView(annotation, identifier, true);
    }
    // Set for new and reused pins alike, because a reused one may still carry the look and text of
    // its last annotation.
    pin->setClipsToBounds(false);
    pin->showAsSelected();
    pin->setTheText(QString(), true);
    return pin;
}

void MapViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("MapViewController"));
    platform::Accessibility::setName(root, QStringLiteral("Map"));
    root->setBackgroundColor(Qt::white);
    mapViewContainerView = new platform::View(root);
    streetViewContainerView = new platform::View(root);
    // Must agree with currentMapMode, which starts as map: a tap changes the containers only when
    // the mode changes, so a mismatch would stay until the user switched.
    streetViewContainerView->setHidden(true);
    // The two modes sit in the centre of the navigation bar, whose Back leads back to the screen below.
    auto* modes = new platform::View(QRectF(0, 0, modeButtonsWidth, modeButtonsHeight));
    // The pairs hold the addresses of the two members, so the loop fills the members themselves
    // and not copies.
    for (auto [button, title] : { std::pair { &navBarMapButton, QStringLiteral("MAP") },
             std::pair { &navBarStreetViewButton, QStringLiteral("STREET VIEW") } }) {
        *button = new platform::Button(platform::Button::Type::custom, modes);
        (*button)->setTitle(title);
        (*button)->setTitleColor(QColor(0x9b, 0x9b, 0x9b));
        (*button)->setTitleColor(Qt::black, platform::ControlState::selected);
    }
    navBarMapButton->setFrame(QRectF(0, 0, 95, modeButtonsHeight));
    navBarStreetViewButton->setFrame(QRectF(105, 0, 150, modeButtonsHeight));
    modes->setFixedSize(int(modeButtonsWidth), int(modeButtonsHeight));
    navigationItem()->setTitleView(modes);
    setView(root);
}

void MapViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    // The content starts below the top inset, and its height never goes under zero: a view 800
    // high with an inset of 90 leaves 710, one 50 high leaves 0 and not -40.
    const QRectF content(0, top, bounds.width(), std::max(0.0, bounds.height() - top));
    // The containers get their frames first, because the map and the panorama take their size from
    // the containers' bounds.
    mapViewContainerView->setFrame(content);
    streetViewContainerView->setFrame(content);
    // Pinned to all four edges of their containers.
    if (mapView)
        mapView->setFrame(mapViewContainerView->bounds());
    // The test, like the map's above, lets a layout pass run before viewDidLoad has made the view.
    if (panoramaView)
        panoramaView->setFrame(streetViewContainerView->bounds());
}

void MapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    updateCenterNavBarButtons();
    for (platform::Button* button : { navBarMapButton.data(), navBarStreetViewButton.data() })
        button->addTarget(platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { navBarCenterButtonTapped(qobject_cast<platform::Button*>(sender)); }, this);

    panoramaView = new platform::services::PanoramaView(streetViewContainerView);
    mapView = new platform::map::MapView(mapViewContainerView);
    mapView->model().setRotateGestures(false);
    mapView->annotations().setDelegate(this);
    MapViewHelpers::useAppTiles(*mapView);
    MapViewHelpers::setBundledStyle(*mapView);

    // The location dot is turned on here only when permission already stands. Otherwise
    // m_permission gets a check to make later.
    if (platform::services::isAuthorized(platform::services::LocationManager::authorizationStatus()))
        mapView->model().setMyLocationEnabled(true);
    else
        m_permission->scheduleCheck(5000);

    // Without a place this block is skipped as a whole: the camera and zoom range stay as the map
    // made them, and marker stays null.
    if (location) {
        panoramaView->moveNearCoordinate(*location, platform::services::PanoramaSource::outdoor);
        // Zoom 15 lies inside the range set next (10 to 18), so that range does not have to move
        // the camera.
        mapView->model().setCamera(platform::map::CameraPosition(*location, placeZoom, 0, 0));
        MapViewHelpers::setDefaultZoomRange(*mapView);
        marker = platform::map::Marker::markerWithPosition(*location);
        // A missing image only costs the marker its own icon; it is still titled and put on the
        // map.
        if (const std::optional<QImage> image = UIImage::named(QStringLiteral("map_view_annotation_selected"))) {
            auto* icon = new platform::ImageView;
            icon->setImage(*image);
            icon->setContentMode(platform::ContentMode::scaleAspectFit);
            icon->setFrame(QRectF(0, 0, 30, 30));
            marker->setIconView(icon);
        }
        marker->setTracksViewChanges(true);
        // A reader hears the pin as the place it marks.
        marker->setTitle(placeName.trimmed().isEmpty() ? QStringLiteral("The place shown") : placeName.trimmed());
        // Put on the map last, when icon and title are in place. The member keeps a share of the
        // marker for as long as the screen lives.
        marker->setMap(&mapView->model());
    }
}

void MapViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // One check pending: this one replaces the view's load's, so the server is asked once.
    if (!platform::services::isAuthorized(platform::services::LocationManager::authorizationStatus()))
        m_permission->scheduleCheck(1000);
}

void MapViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    m_permission->screenWillDisappear();
}

void MapViewController::navBarCenterButtonTapped(platform::Button* sender)
{
    // The null test matters because a QPointer whose button has gone reads as null and would equal
    // a null sender. A tap on the button of the mode already shown matches neither branch and
    // changes nothing.
    if (sender && sender == navBarMapButton && currentMapMode != ActiveMapMode::map) {
        currentMapMode = ActiveMapMode::map;
        updateCenterNavBarButtons();
        mapViewContainerView->setHidden(false);
        streetViewContainerView->setHidden(true);
    } else if (sender && sender == navBarStreetViewButton && currentMapMode != ActiveMapMode::streetView) {
        currentMapMode = ActiveMapMode::streetView;
        updateCenterNavBarButtons();
        mapViewContainerView->setHidden(true);
        streetViewContainerView->setHidden(false);
    }
}

void MapViewController::updateCenterNavBarButtons()
{
    // Both buttons are compared with the same mode, so exactly one is selected after each call.
    navBarMapButton->setSelected(currentMapMode == ActiveMapMode::map);
    navBarStreetViewButton->setSelected(currentMapMode == ActiveMapMode::streetView);
}
