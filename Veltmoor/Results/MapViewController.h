#pragma once

#include "Veltmoor/Network/BaseViewController.h"
#include "platform/map/AnnotationSurface.h"
#include "platform/map/Coordinate.h"

#include <QPointer>

#include <memory>
#include <optional>

class LocationPrePermission;
namespace platform {
class Button;
class View;
namespace map {
class MapView;
class Marker;
} // namespace map
namespace services {
class PanoramaView;
}
} // namespace platform

// One place on a map, for the detail screens: the map with one marker at zoom 15, or the street-level
// panorama near the place, switched by the two centre buttons of the bar. Without a place: the
// default map, no marker and a blank panorama. Like the app's other screens it stands in portrait on the
// phone and in landscape (either side) on the tablet.
class MapViewController : public BaseViewController, public platform::map::AnnotationSurfaceDelegate
{
    Q_OBJECT

public:
    enum class ActiveMapMode { map, streetView };

    explicit MapViewController(QObject* parent = nullptr);
    ~MapViewController() override;

    // The pin of an annotation on the map: the selected look without a text, a reused "Pin" when the
    // map has one; none for the user's own position, which keeps the map's location dot.
    platform::map::AnnotationView* viewForAnnotation(platform::map::AnnotationSurface& surface,
        const std::shared_ptr<platform::map::Annotation>& annotation) override;

    QPointer<platform::Button> navBarMapButton;
    QPointer<platform::Button> navBarStreetViewButton;
    QPointer<platform::View> streetViewContainerView;
    QPointer<platform::View> mapViewContainerView;
    QPointer<platform::map::MapView> mapView;
    QPointer<platform::services::PanoramaView> panoramaView;
    std::shared_ptr<platform::map::Marker> marker;

    // The place, and the words its pin is read by (its address); set before the view loads.
    std::optional<platform::map::Coordinate> location;
    QString placeName;
    ActiveMapMode currentMapMode = ActiveMapMode::map;

    LocationPrePermission* locationPermission() const { return m_permission; }

    void navBarCenterButtonTapped(platform::Button* sender);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void updateCenterNavBarButtons();

    LocationPrePermission* m_permission = nullptr;
};
