#include "Veltmoor/Boundary/CustomBoundaryViewController.h"

#include "platform/map/CameraUpdate.h"
#include "platform/map/CoordinateBounds.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"

CustomBoundaryViewController::CustomBoundaryViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void CustomBoundaryViewController::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, 390, 844));
    root->setBackgroundColor(Qt::white);
    m_mapView = new platform::map::MapView(root);
    setView(root);
}

void CustomBoundaryViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(QStringLiteral("CUSTOM BOUNDARIES"));
    m_boundaries = delegate ? delegate->boundaries(this) : QList<Polygon>();
    for (const Polygon& boundary : m_boundaries) {
        if (boundary.coordinates.size() < 3)
            continue;
        auto overlay = platform::map::PolygonOverlay::polygon(platform::map::MutablePath(boundary.coordinates));
        QColor fill = boundary.color;
        fill.setAlphaF(0.25);
        overlay->setFillColor(fill);
        overlay->setStrokeColor(boundary.color);
        m_mapView->model().addOverlay(overlay);
    }
}

void CustomBoundaryViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    m_mapView->setFrame(view()->bounds());
    // The camera frames every boundary once the map has its size.
    QList<platform::map::Coordinate> all;
    for (const Polygon& boundary : m_boundaries)
        all += boundary.coordinates;
    if (!m_fitted && !all.isEmpty() && !view()->bounds().isEmpty()) {
        m_fitted = true;
        m_mapView->model().moveCamera(platform::map::CameraUpdate::fit(platform::map::CoordinateBounds(all)));
    }
}

void CustomBoundaryViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    // Nothing can be drawn yet: the boundaries go back as they came, once.
    if (delegate && !m_handedBack) {
        m_handedBack = true;
        delegate->customBoundaryViewControllerUpdate(this, m_boundaries);
    }
}
