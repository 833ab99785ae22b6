#pragma once

#include "platform/map/ClusterIconGenerator.h"
#include "platform/map/ClusterRenderer.h"
#include "platform/map/MapModel.h"
#include "platform/map/Marker.h"

#include <QList>

#include <QPointer>
#include <any>

#include <memory>
#include <vector>

namespace platform::map {

class DefaultClusterRenderer;

// Lets the owner supply and dress the markers the renderer places.
class ClusterRendererDelegate
{
public:
    virtual ~ClusterRendererDelegate() = default;
    // The marker for a cluster or an item (the user data it will carry); none: a plain new one.
    virtual std::shared_ptr<Marker> rendererMarkerFor(DefaultClusterRenderer& /*renderer*/, const std::any& /*object*/)
    {
        return nullptr;
    }
    virtual void rendererWillRenderMarker(DefaultClusterRenderer& /*renderer*/, Marker& /*marker*/) { }
    virtual void rendererDidRenderMarker(DefaultClusterRenderer& /*renderer*/, Marker& /*marker*/) { }
};

// Draws clusters as markers: a cluster of minimumClusterSize items or more, at a zoom up to
// maximumClusterZoom, as one marker with a count icon; any other as one marker per item. A
// marker carries its cluster (std::shared_ptr<Cluster>) or its item
// (std::shared_ptr<ClusterItem>) as user data. Only clusters within half a screen of the view
// get markers; more are added as the camera brings them near. Subclasses change the look
// through the virtual hooks.
class DefaultClusterRenderer : public ClusterRenderer
{
public:
    static constexpr int minimumClusterSize = 4;
    static constexpr float maximumClusterZoom = 20;
    // How long the animated clear fades markers out.
    static constexpr double fadeDurationMs = 200;

    DefaultClusterRenderer(MapModel* map, std::shared_ptr<ClusterIconGenerator> iconGenerator);
    ~DefaultClusterRenderer() override;

    void renderClusters(const QList<std::shared_ptr<Cluster>>& clusters) override;
    void update() override;

    MapModel* map() const { return m_map.data(); }
    ClusterIconGenerator* iconGenerator() const { return m_iconGenerator.get(); }
    ClusterRendererDelegate* delegate() const { return m_delegate; }
    // Not owned; unset it before it goes.
    void setDelegate(ClusterRendererDelegate* delegate) { m_delegate = delegate; }
    int zIndex() const { return m_zIndex; }
    void setZIndex(int zIndex) { m_zIndex = zIndex; }
    // The markers of the current pass.
    const QList<std::shared_ptr<Marker>>& markers() const { return m_markers; }

    // --- Hooks
    // True: one marker with an icon for the whole cluster; false: one marker per item.
    virtual bool shouldRenderAsCluster(const Cluster& cluster, float zoom);
    // The delegate's marker for the object, else a plain new one.
    virtual std::shared_ptr<Marker> markerFor(const std::any& object);
    // Places one marker: position, user data, the icon (centred on the position) when given,
    // the z-index, then onto the map between the delegate's will- and did-render.
    virtual std::shared_ptr<Marker> markerWithPosition(const Coordinate& position, const Coordinate& from,
        const std::any& userData, const QImage& clusterIcon, bool animated);
    // Takes the markers off the map at once, their user data first.
    virtual void clearMarkers(const QList<std::shared_ptr<Marker>>& markers);
    // Fades the markers out, then clears them.
    virtual void clearMarkersAnimated(const QList<std::shared_ptr<Marker>>& markers);

private:
    void renderCluster(const std::shared_ptr<Cluster>& cluster, float zoom);
    // Adds markers for the clusters near the view that have none yet.
    void addMarkersInView();

    // The map may go first: the manager and renderer then leave it alone.
    QPointer<MapModel> m_map;
    std::shared_ptr<ClusterIconGenerator> m_iconGenerator;
    ClusterRendererDelegate* m_delegate = nullptr;
    int m_zIndex = 1;
    QList<std::shared_ptr<Cluster>> m_clusters;
    std::vector<bool> m_rendered; // per cluster of m_clusters: has its markers
    QList<std::shared_ptr<Marker>> m_markers;
    float m_previousZoom = 0;
    bool m_hasRendered = false;
    std::vector<quint64> m_fades; // tickers of animated clears still running
};

} // namespace platform::map
