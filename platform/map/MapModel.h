#pragma once

#include "platform/map/CameraUpdate.h"
#include "platform/map/MapProjection.h"
#include "platform/map/MapStyle.h"
#include "platform/map/Marker.h"
#include "platform/map/Overlay.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace platform::map {

class MapModel;

// What a map tells its owner, always on the main thread. Every movement of the camera starts
// with mapWillMove (gesture says whether the user's hand moves it), reports each step with
// mapDidChangeCamera and, once nothing moves any more, ends with one mapIdleAtCamera.
class MapModelDelegate
{
public:
    virtual ~MapModelDelegate() = default;
    virtual void mapWillMove(MapModel& /*map*/, bool /*gesture*/) { }
    virtual void mapDidChangeCamera(MapModel& /*map*/, const CameraPosition& /*camera*/) { }
    virtual void mapIdleAtCamera(MapModel& /*map*/, const CameraPosition& /*camera*/) { }
    // True when the tap was handled; otherwise the map makes the marker its selected marker.
    virtual bool mapDidTapMarker(MapModel& /*map*/, Marker& /*marker*/) { return false; }
    virtual void mapDidTapOverlay(MapModel& /*map*/, Overlay& /*overlay*/) { }
    virtual void mapDidTapAtCoordinate(MapModel& /*map*/, const Coordinate& /*coordinate*/) { }
    // Escape on the map: true when the delegate closed what a marker's tap opened (its callout).
    virtual bool mapShouldCloseCallout(MapModel& /*map*/) { return false; }
};

// The map without its drawing: camera and zoom range, the markers and overlays on it, the
// settings and the events. MapView draws one and feeds it the user's gestures; tests drive it
// directly. Main thread only.
class MapModel : public QObject
{
    Q_OBJECT

public:
    static constexpr float defaultMinimumZoom = 2;
    static constexpr float defaultMaximumZoom = 21;
    // Animated camera moves take this long, eased in and out, on the animation clock.
    static constexpr double animationDurationMs = 500;

    explicit MapModel(QObject* parent = nullptr);
    ~MapModel() override;

    // --- Camera
    CameraPosition camera() const { return m_camera; }
    // Moves at once; an invalid camera changes nothing.
    void setCamera(const CameraPosition& camera);
    void moveCamera(const CameraUpdate& update);
    void animateCamera(const CameraUpdate& update);
    void animateToCamera(const CameraPosition& camera) { animateCamera(CameraUpdate::setCamera(camera)); }
    // True while an animation, a gesture or a glide moves the camera.
    bool isMoving() const;
    // Where a running animation takes the camera; none at rest, under the user's hand or in a glide.
    std::optional<CameraPosition> animationDestination() const
    {
        return m_motion == Motion::animation ? std::optional<CameraPosition>(m_animationTo) : std::nullopt;
    }

    float minimumZoom() const { return m_minZoom; }
    float maximumZoom() const { return m_maxZoom; }
    // Both finite and min ≤ max, else ignored. The camera is clamped into the new range at once.
    void setMinimumZoom(float minimum, float maximum);

    // The size of the view the map is drawn in; fits and projections are worked out for it. A
    // fit asked for while the size is still empty is applied once a size arrives.
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF& size);
    MapProjection projection() const { return MapProjection(m_camera, m_viewSize); }

    // --- Gestures (MapView calls these; tests may too)
    void beginGesture();
    void panBy(const QPointF& delta);
    // Zooms by `zoomDelta` levels keeping the coordinate under `around` where it is.
    void zoomBy(double zoomDelta, const QPointF& around);
    // The camera zoomed by `zoomDelta` levels about the point `around` (clamped into the range).
    CameraPosition cameraZoomedBy(double zoomDelta, const QPointF& around) const;
    // `velocity` in points per second: a quick release glides on and slows to a stop.
    void endGesture(const QPointF& velocity = {});

    // --- Taps: the top marker under the point, else the top tappable overlay, else the coordinate.
    void tap(const QPointF& point);
    // A tap on `marker` itself, wherever it stands and whatever stands over it (a reader's press of a pin).
    void tapMarker(const std::shared_ptr<Marker>& marker);
    std::shared_ptr<Marker> markerAt(const QPointF& point) const;
    // Closes what a marker's tap opened, as Escape does: the delegate's callout, else the selection. False when
    // nothing was open.
    bool closeCallout();
    std::shared_ptr<Overlay> overlayAt(const QPointF& point) const;

    // --- Content
    void addMarker(const std::shared_ptr<Marker>& marker);
    void removeMarker(Marker* marker);
    void add(const std::shared_ptr<Marker>& marker) { addMarker(marker); }
    void remove(Marker* marker) { removeMarker(marker); }
    void addOverlay(const std::shared_ptr<Overlay>& overlay);
    void removeOverlay(Overlay* overlay);
    void add(const std::shared_ptr<Overlay>& overlay) { addOverlay(overlay); }
    void remove(Overlay* overlay) { removeOverlay(overlay); }
    // Takes a marker or an overlay off its map and puts it on `to` (none: only off).
    template <class Item> static void move(Item& item, MapModel* to);
    // Takes every marker and overlay off the map.
    void clear();
    const QList<std::shared_ptr<Marker>>& markers() const { return m_markers; }
    const QList<std::shared_ptr<Overlay>>& overlays() const { return m_overlays; }
    // Bottom to top: lower z-index first, then in the order they were added.
    const QList<std::shared_ptr<Marker>>& markersInDrawingOrder() const;
    const QList<std::shared_ptr<Overlay>>& overlaysInDrawingOrder() const;

    Marker* selectedMarker() const { return m_selectedMarker; }
    // Only a marker on this map can be selected; null clears the selection.
    void setSelectedMarker(Marker* marker);

    // --- Settings
    bool rotateGestures() const { return m_rotateGestures; }
    void setRotateGestures(bool enabled) { m_rotateGestures = enabled; }
    bool isIndoorEnabled() const { return m_indoorEnabled; }
    void setIndoorEnabled(bool enabled) { m_indoorEnabled = enabled; }
    bool accessibilityElementsHidden() const { return m_accessibilityElementsHidden; }
    void setAccessibilityElementsHidden(bool hidden) { m_accessibilityElementsHidden = hidden; }
    bool isMyLocationEnabled() const { return m_myLocationEnabled; }
    void setMyLocationEnabled(bool enabled);

    const MapStyle& style() const { return m_style; }
    void setStyle(const MapStyle& style);

    // --- Events
    MapModelDelegate* delegate() const { return m_delegate; }
    // Not owned; unset it before it goes.
    void setDelegate(MapModelDelegate* delegate) { m_delegate = delegate; }
    using CameraObserver = std::function<void(const CameraPosition&)>;
    // Called at every camera change after the delegate; the answer removes it again.
    int addCameraObserver(CameraObserver observer);
    void removeCameraObserver(int token);

    // Called by markers and overlays when something drawn changed.
    void contentDidChange();
    void orderDidChange();

Q_SIGNALS:
    // Something drawn changed: markers, overlays, style or settings.
    void contentChanged();
    void cameraChanged();

private:
    enum class Motion { none, animation, gesture, glide };

    // Sets the camera (clamped) and reports the change; false when nothing changed.
    bool applyCamera(CameraPosition camera);
    void startMovement(bool gesture);
    void finishMovement();
    void stopMotion();
    // What an update leads to; a fit asked for before the view has a size is kept for later.
    std::optional<CameraPosition> resolveOrDefer(const CameraUpdate& update, bool animated);
    void animationTick(double now);
    // Puts an item on this map (off the one it was on) or takes it off; shared by markers and overlays.
    template <class Item> void attach(QList<std::shared_ptr<Item>>& list, const std::shared_ptr<Item>& item);
    template <class Item> std::shared_ptr<Item> detach(QList<std::shared_ptr<Item>>& list, Item* item);
    void glideTick(double now);
    void gestureStep(const CameraPosition& next);

    CameraPosition m_camera;
    float m_minZoom = defaultMinimumZoom;
    float m_maxZoom = defaultMaximumZoom;
    QSizeF m_viewSize;
    std::optional<CameraUpdate> m_pendingUpdate;
    bool m_pendingAnimated = false;

    Motion m_motion = Motion::none;
    quint64 m_ticker = 0;
    quint64 m_movement = 0; // counts movements, so an idle reported late is dropped
    CameraPosition m_animationFrom;
    CameraPosition m_animationTo;
    double m_animationStart = 0;
    QPointF m_glideVelocity;
    double m_glideLast = 0;
    bool m_gestureMoved = false;

    QList<std::shared_ptr<Marker>> m_markers;
    QList<std::shared_ptr<Overlay>> m_overlays;
    mutable QList<std::shared_ptr<Marker>> m_sortedMarkers;
    mutable QList<std::shared_ptr<Overlay>> m_sortedOverlays;
    mutable bool m_orderValid = false;
    quint64 m_nextOrder = 1;
    Marker* m_selectedMarker = nullptr;

    bool m_rotateGestures = true;
    bool m_indoorEnabled = true;
    bool m_accessibilityElementsHidden = false;
    bool m_myLocationEnabled = false;
    MapStyle m_style;

    MapModelDelegate* m_delegate = nullptr;
    QList<std::pair<int, CameraObserver>> m_observers;
    int m_nextObserver = 1;
};

} // namespace platform::map
