/*
 * Holds the state of a map and changes it on calls from its owner, on gestures and on ticks of the
 * animation clock. Camera changes go through applyCamera(), which clamps the values and then tells
 * the signal, the delegate and the observers in that order. Around it, startMovement() and
 * finishMovement() frame a movement, while m_motion says what drives the camera and m_ticker holds
 * the clock callback of an animation or a glide. Markers and overlays are shared with their
 * creators and carry a plain pointer back to the map, which has to be set and cleared together
 * with the lists. Drawing order is sorted lazily, and taps walk it backwards.
 */
#include "platform/map/MapModel.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/LayerAnimation.h"

#include <algorithm>
#include <cmath>

namespace platform::map {

namespace {
// A release slower than this stops at once; a glide ends once it is this slow (points per second).
constexpr double glideStartSpeed = 120;
constexpr double glideStopSpeed = 15;
// The glide loses this share of its speed per millisecond, like a scroll view's.
constexpr double glideDecelerationPerMs = 0.996;

// Gives the turn in degrees, between -180 and 180, that takes the shorter way round. From 350 to
// 10 the difference is -340 and the result 20, so the map turns on through north.
double shortestBearingDelta(double from, double to)
{
    return std::remainder(to - from, 360.0);
}
} // namespace

MapModel::MapModel(QObject* parent)
    : QObject(parent)
{
    m_camera.zoom = m_minZoom;
}

MapModel::~MapModel()
{
    // The tick callback captures this map, so it must not stay registered once the map is gone.
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
    // Items may outlive the map through other shared pointers; their back pointer would otherwise
    // dangle.
    for (const auto& marker : m_markers)
        marker->m_map = nullptr;
    for (const auto& overlay : m_overlays)
        overlay->m_map = nullptr;
}

// ---- Camera

bool MapModel::applyCamera(CameraPosition camera)
{
    if (!camera.isValid())
        return false;
    camera.zoom = std::clamp(camera.zoom, m_minZoom, m_maxZoom);
    camera.target.latitude = std::clamp(camera.target.latitude, -mapMaximumLatitude, mapMaximumLatitude);
    // fmod keeps the sign, hence the correction below: 725 becomes 5, and -90 becomes 270. This
    // comes before the comparison with the current camera, so 360 and 0 count as the same bearing.
    camera.bearing = std::fmod(camera.bearing, 360.0);
    if (camera.bearing < 0)
        camera.bearing += 360.0;
    if (camera == m_camera)
        return false;
    m_camera = camera;
    Q_EMIT cameraChanged();
    if (m_delegate)
        m_delegate->mapDidChangeCamera(*this, m_camera);
    // An observer may add or remove observers while it runs, so the loop walks a copy and looks
    // each token up in the live list. One removed meanwhile is no longer called; one added
    // meanwhile waits for the next change.
    const auto observers = m_observers;
    for (const auto& [token, observer] : observers) {
        const bool stillThere = std::any_of(
            m_observers.begin(), m_observers.end(), [t = token](const auto& entry) { return entry.first == t; });
        if (stillThere && observer)
            observer(m_camera);
    }
    return true;
}

void MapModel::startMovement(bool gesture)
{
    // The new number invalidates an idle report that an earlier finishMovement() has posted but
    // that has not run yet.
    ++m_movement;
    if (m_delegate)
        m_delegate->mapWillMove(*this, gesture);
}

void MapModel::finishMovement()
{
    m_motion = Motion::none;
    if (m_ticker) {
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    }
    // Reported on the next turn, so a movement started right away (a chained animation) is
    // reported as at rest only once, when it ends.
    const quint64 movement = m_movement;
    AnimationClock::post(
        [this, movement] {
            // If movement 4 ends and movement 5 starts before this runs, the numbers differ and
            // the report for 4 is dropped. The motion is checked too because beginGesture() sets
            // it without raising the number.
            if (movement != m_movement || m_motion != Motion::none)
                return;
            if (m_delegate)
                m_delegate->mapIdleAtCamera(*this, m_camera);
        },
        this);
}

// Unlike finishMovement(), this posts no idle report.
void MapModel::stopMotion()
{
    if (m_ticker) {
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    }
    m_motion = Motion::none;
}

bool MapModel::isMoving() const
{
    return m_motion != Motion::none;
}

void MapModel::setCamera(const CameraPosition& camera)
{
    moveCamera(CameraUpdate::setCamera(camera));
}

std::optional<CameraPosition> MapModel::resolveOrDefer(const CameraUpdate& update, bool animated)
{
    // A fit needs a view size to work out its zoom. Just one update is kept, so a later fit
    // replaces an earlier one, together with its choice of animated or not.
    if (update.isFit() && m_viewSize.isEmpty()) {
        m_pendingUpdate = update;
        m_pendingAnimated = animated;
        return std::nullopt;
    }
    return update.resolve(m_camera, m_viewSize, m_minZoom, m_maxZoom);
}

void MapModel::moveCamera(const CameraUpdate& update)
{
    const auto next = resolveOrDefer(update, false);
    if (!next || *next == m_camera)
        return;
    stopMotion();
    startMovement(false);
    applyCamera(*next);
    finishMovement();
}

void MapModel::animateCamera(const CameraUpdate& update)
{
    const auto next = resolveOrDefer(update, true);
    if (!next)
        return;
    // At rest, a move to the present camera would be an empty movement. During a motion it goes
    // on, because the running motion has to be stopped.
    if (*next == m_camera && m_motion == Motion::none)
        return;
    // Restarting towards the same destination would reset the start time and put off the arrival
    // with each repeated call.
    if (m_motion == Motion::animation && *next == m_animationTo)
        return;
    stopMotion();
    startMovement(false);
    // Without animation the jump is still framed by start and finish, so the delegate sees the
    // same order of events.
    if (AnimationClock::isInstant()) {
        applyCamera(*next);
        finishMovement();
        return;
    }
    m_motion = Motion::animation;
    m_animationFrom = m_camera;
    m_animationTo = *next;
    m_animationStart = AnimationClock::now();
    m_ticker = AnimationClock::addTicker([this](double now) { animationTick(now); });
}

void MapModel::animationTick(double now)
{
    // Progress runs from 0 to 1: with a start at 1000 ms and a duration of 500 ms, a tick at 1250
    // gives 0.5. The clamp covers ticks before the start and late ones.
    const double t = std::clamp((now - m_animationStart) / animationDurationMs, 0.0, 1.0);
    // The last step applies the stored destination itself, so no rounding from the interpolation
    // remains in the final camera.
    if (t >= 1) {
        applyCamera(m_animationTo);
        finishMovement();
        return;
    }
    const double k = applyCurve(AnimationCurve::easeInOut, t);
    // The centre is interpolated in map points and not in degrees, which makes it run in a
    // straight line on the flat map.
    const MapPoint a = mapPointForCoordinate(m_animationFrom.target);
    const MapPoint b = mapPointForCoordinate(m_animationTo.target);
    CameraPosition step = m_animationTo;
    step.target = coordinateForMapPoint({ a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k });
    step.zoom = float(m_animationFrom.zoom + (m_animationTo.zoom - m_animationFrom.zoom) * k);
    // The sum may leave the range from 0 to 360, and applyCamera() wraps it: from 350 to 10 with k
    // at 0.5 gives 360, stored as 0.
    step.bearing = m_animationFrom.bearing + shortestBearingDelta(m_animationFrom.bearing, m_animationTo.bearing) * k;
    step.viewingAngle = m_animationFrom.viewingAngle + (m_animationTo.viewingAngle - m_animationFrom.viewingAngle) * k;
    applyCamera(step);
}

// Sets both ends of the range, despite the name.
void MapModel::setMinimumZoom(float minimum, float maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum)
        return;
    m_minZoom = minimum;
    m_maxZoom = maximum;
    // Keeps animationDestination() within the new range and lets the remaining steps head for a
    // zoom that can be reached.
    if (m_motion == Motion::animation)
        m_animationTo.zoom = std::clamp(m_animationTo.zoom, m_minZoom, m_maxZoom);
    const float clamped = std::clamp(m_camera.zoom, m_minZoom, m_maxZoom);
    if (clamped == m_camera.zoom)
        return;
    CameraPosition next = m_camera;
    next.zoom = clamped;
    // At rest this is a movement of its own; a running one just carries on inside the range.
    const bool atRest = m_motion == Motion::none;
    if (atRest)
        startMovement(false);
    applyCamera(next);
    if (atRest)
        finishMovement();
}

void MapModel::setViewSize(const QSizeF& size)
{
    if (size == m_viewSize || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return;
    m_viewSize = size;
    // QSizeF counts as empty when either side is zero or negative, so a fit goes on waiting until
    // both are positive.
    if (!m_viewSize.isEmpty() && m_pendingUpdate) {
        const CameraUpdate update = *m_pendingUpdate;
        const bool animated = m_pendingAnimated;
        // Cleared before it is carried out, so the fit is applied once and a callback that sets
        // the size again does not find it; the copy above is needed for that.
        m_pendingUpdate.reset();
        if (animated)
            animateCamera(update);
        else
            moveCamera(update);
    }
}

// ---- Gestures

void MapModel::beginGesture()
{
    // Touching the map halts an animation or a glide at once. The delegate hears of a movement
    // only when gestureStep() first changes the camera, so a press without a drag does not
    // announce one.
    stopMotion();
    m_motion = Motion::gesture;
    m_gestureMoved = false;
}

void MapModel::panBy(const QPointF& delta)
{
    if (!std::isfinite(delta.x()) || !std::isfinite(delta.y()) || m_viewSize.isEmpty())
        return;
    const QPointF centre(m_viewSize.width() / 2, m_viewSize.height() / 2);
    CameraPosition next = m_camera;
    // The content follows the finger, so the centre goes the other way. In a view of 400 by 300, a
    // drag by (30, 0) makes the point at (170, 150) the new centre.
    next.target = projection().coordinateForPoint(centre - delta);
    gestureStep(next);
}

void MapModel::gestureStep(const CameraPosition& next)
{
    // Outside a gesture (a wheel notch, a test) the step is a gesture of its own.
    const bool inGesture = m_motion == Motion::gesture;
    if (!inGesture)
        beginGesture();
    if (!m_gestureMoved && next.isValid() && next != m_camera) {
        m_gestureMoved = true;
        startMovement(true);
    }
    applyCamera(next);
    // The default velocity is zero, so a single step ends without a glide.
    if (!inGesture)
        endGesture();
}

void MapModel::zoomBy(double zoomDelta, const QPointF& around)
{
    if (!std::isfinite(zoomDelta) || !std::isfinite(around.x()) || !std::isfinite(around.y()) || m_viewSize.isEmpty())
        return;
    gestureStep(cameraZoomedBy(zoomDelta, around));
}

CameraPosition MapModel::cameraZoomedBy(double zoomDelta, const QPointF& around) const
{
    // Taken with the projection before the zoom, as this is the map point that has to stay under
    // `around`.
    const MapPoint anchor = projection().mapPointForPoint(around);
    CameraPosition next = m_camera;
    // The zoom is clamped before the ratio is worked out from it. At the end of the range the
    // ratio is therefore 1 and the centre stays, where an unclamped zoom would make the map slide.
    next.zoom = std::clamp(float(m_camera.zoom + zoomDelta), m_minZoom, m_maxZoom);
    // Keep the map point under `around` in place: the centre moves towards it by the scale change.
    const double ratio = MapProjection::pointsPerMapPoint(m_camera.zoom) / MapProjection::pointsPerMapPoint(next.zoom);
    const MapPoint centre = mapPointForCoordinate(m_camera.target);
    // With the anchor at x 100, the centre at 200 and a ratio of 0.5, the new centre is at 150.
    next.target = coordinateForMapPoint(
        { anchor.x + (centre.x - anchor.x) * ratio, anchor.y + (centre.y - anchor.y) * ratio });
    return next;
}

void MapModel::endGesture(const QPointF& velocity)
{
    // A camera call during the gesture may have taken over the motion; the late release must not
    // end that.
    if (m_motion != Motion::gesture)
        return;
    if (!m_gestureMoved) {
        m_motion = Motion::none;
        return;
    }
    const double speed = std::hypot(velocity.x(), velocity.y());
    // A release at (90, 90) has a speed of about 127 and glides, one at (80, 80) has about 113 and
    // stops.
    if (!std::isfinite(speed) || speed < glideStartSpeed || AnimationClock::isInstant()) {
        finishMovement();
        return;
    }
    m_motion = Motion::glide;
    m_glideVelocity = velocity;
    m_glideLast = AnimationClock::now();
    m_ticker = AnimationClock::addTicker([this](double now) { glideTick(now); });
}

void MapModel::glideTick(double now)
{
    double elapsed = now - m_glideLast;
    m_glideLast = now;
    // The motion is checked on each round because applyCamera() calls out, and a callback may have
    // stopped the glide or begun another movement.
    while (elapsed > 0 && m_motion == Motion::glide) {
        // Steps of at most one frame, so a long advance of the clock follows the same curve.
        const double step = std::min(elapsed, 16.0);
        elapsed -= step;
        const double decay = std::pow(glideDecelerationPerMs, step);
        // Distance covered in `step` ms with exponentially falling speed.
        const double factor = (1 - decay) / -std::log(glideDecelerationPerMs) / 1000.0;
        // A full step of 16 ms at 1000 points per second moves the map by about 15.5 points and
        // leaves a speed of about 938.
        const QPointF delta = m_glideVelocity * factor;
        m_glideVelocity *= decay;
        // Built anew for each step, since the previous one has moved the camera.
        const MapProjection projection = this->projection();
        const QPointF centre(m_viewSize.width() / 2, m_viewSize.height() / 2);
        CameraPosition next = m_camera;
        next.target = projection.coordinateForPoint(centre - delta);
        applyCamera(next);
        if (std::hypot(m_glideVelocity.x(), m_glideVelocity.y()) < glideStopSpeed) {
            finishMovement();
            return;
        }
    }
}

// ---- Taps

std::shared_ptr<Marker> MapModel::markerAt(const QPointF& point) const
{
    const MapProjection projection = this->projection();
    const auto& ordered = markersInDrawingOrder();
    // Drawing order is bottom to top, so the reverse walk finds the marker that is seen on top.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const auto& marker = *it;
        if (!marker->position().isValid())
            continue;
        if (marker->iconFrame(projection.pointForMapPoint(marker->mapPoint())).contains(point))
            return marker;
    }
    return nullptr;
}

std::shared_ptr<Overlay> MapModel::overlayAt(const QPointF& point) const
{
    const MapProjection projection = this->projection();
    const auto& ordered = overlaysInDrawingOrder();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const auto& overlay = *it;
        // An overlay that is not tappable lets the tap through to the ones beneath it.
        if (overlay->isTappable() && overlay->isDrawable() && overlay->contains(point, projection))
            return overlay;
    }
    return nullptr;
}

void MapModel::tapMarker(const std::shared_ptr<Marker>& marker)
{
    if (!marker || marker->map() != this)
        return;
    const bool handled = m_delegate && m_delegate->mapDidTapMarker(*this, *marker);
    // The delegate may have taken the marker off the map during the call, so its map is checked
    // again before it is selected.
    if (!handled && marker->map() == this)
        setSelectedMarker(marker.get());
}

bool MapModel::closeCallout()
{
    // The delegate is asked first; when it closes its callout, the selection stays as it is.
    if (m_delegate && m_delegate->mapShouldCloseCallout(*this))
        return true;
    if (!m_selectedMarker)
        return false;
    setSelectedMarker(nullptr);
    return true;
}

void MapModel::tap(const QPointF& point)
{
    if (const auto marker = markerAt(point)) {
        tapMarker(marker);
        return;
    }
    if (const auto overlay = overlayAt(point)) {
        if (m_delegate)
            m_delegate->mapDidTapOverlay(*this, *overlay);
        // A hit overlay uses up the tap even without a delegate, so no coordinate is reported for
        // it.
        return;
    }
    const Coordinate coordinate = projection().coordinateForPoint(point);
    if (coordinate.isValid() && m_delegate)
        m_delegate->mapDidTapAtCoordinate(*this, coordinate);
}

// ---- Content

template <class Item> void MapModel::attach(QList<std::shared_ptr<Item>>& list, const std::shared_ptr<Item>& item)
{
    item->m_map = this;
    // The number rises with each item added, so one taken off and added again goes above others of
    // the same z-index.
    item->m_order = m_nextOrder++;
    list.append(item);
    // The order is marked stale before the signal, because a receiver may ask for the drawing
    // order at once.
    orderDidChange();
    contentDidChange();
}

template <class Item> void MapModel::move(Item& item, MapModel* to)
{
    if (to == item.m_map)
        return;
    if (item.m_map)
        item.m_map->remove(&item);
    // Only an item already held by a shared pointer can be kept by a map.
    if (auto self = item.weak_from_this().lock(); to && self)
        to->add(std::static_pointer_cast<Item>(self));
}
// The template's body is known only in this source file, so the two types other files may use are
// instantiated here.
template void MapModel::move<Marker>(Marker&, MapModel*);
template void MapModel::move<Overlay>(Overlay&, MapModel*);

template <class Item> std::shared_ptr<Item> MapModel::detach(QList<std::shared_ptr<Item>>& list, Item* item)
{
    // Items are found by address. A null pointer matches nothing, because the add methods refuse
    // null.
    const auto it = std::find_if(list.begin(), list.end(), [item](const auto& held) { return held.get() == item; });
    if (it == list.end())
        return nullptr;
    // Kept alive until it has been told it is off the map.
    const std::shared_ptr<Item> keep = *it;
    list.erase(it);
    keep->m_map = nullptr;
    orderDidChange();
    contentDidChange();
    return keep;
}

void MapModel::addMarker(const std::shared_ptr<Marker>& marker)
{
    if (!marker || marker->m_map == this)
        return;
    if (marker->m_map)
        marker->m_map->removeMarker(marker.get());
    // Set before attach(), whose signal may lead to drawing; -1 marks a marker that appears
    // without the pop animation.
    marker->m_appearedAtMs = marker->appearAnimation() == MarkerAnimation::pop ? AnimationClock::now() : -1;
    attach(m_markers, marker);
}

void MapModel::removeMarker(Marker* marker)
{
    if (detach(m_markers, marker) && m_selectedMarker == marker)
        m_selectedMarker = nullptr;
}

void MapModel::addOverlay(const std::shared_ptr<Overlay>& overlay)
{
    if (!overlay || overlay->m_map == this)
        return;
    if (overlay->m_map)
        overlay->m_map->removeOverlay(overlay.get());
    attach(m_overlays, overlay);
}

void MapModel::removeOverlay(Overlay* overlay)
{
    detach(m_overlays, overlay);
}

void MapModel::clear()
{
    if (m_markers.isEmpty() && m_overlays.isEmpty())
        return;
    // The lists are emptied first and the local copies keep the items alive until the signal has
    // gone out. The signal is sent once for all of them, not once per item.
    const auto markers = std::exchange(m_markers, {});
    const auto overlays = std::exchange(m_overlays, {});
    for (const auto& marker : markers)
        marker->m_map = nullptr;
    for (const auto& overlay : overlays)
        overlay->m_map = nullptr;
    m_selectedMarker = nullptr;
    orderDidChange();
    contentDidChange();
}

const QList<std::shared_ptr<Marker>>& MapModel::markersInDrawingOrder() const
{
    if (!m_orderValid) {
        m_sortedMarkers = m_markers;
        std::stable_sort(m_sortedMarkers.begin(), m_sortedMarkers.end(), [](const auto& a, const auto& b) {
            // Lower z-index comes first and the adding order settles ties: z-indexes 1, 0, 0 added
            // in that order are drawn second, third, first.
            return a->zIndex() != b->zIndex() ? a->zIndex() < b->zIndex() : a->m_order < b->m_order;
        });
        m_sortedOverlays = m_overlays;
        std::stable_sort(m_sortedOverlays.begin(), m_sortedOverlays.end(), [](const auto& a, const auto& b) {
            return a->zIndex() != b->zIndex() ? a->zIndex() < b->zIndex() : a->m_order < b->m_order;
        });
        // One flag covers both sorted lists, so both must be rebuilt before it is set.
        m_orderValid = true;
    }
    return m_sortedMarkers;
}

const QList<std::shared_ptr<Overlay>>& MapModel::overlaysInDrawingOrder() const
{
    // Called for its side effect of bringing both lists up to date.
    markersInDrawingOrder();
    return m_sortedOverlays;
}

void MapModel::setSelectedMarker(Marker* marker)
{
    if (marker && marker->map() != this)
        return;
    if (m_selectedMarker == marker)
        return;
    // A plain pointer that does not keep the marker alive; removeMarker() and clear() reset it
    // when the marker leaves.
    m_selectedMarker = marker;
    contentDidChange();
}

void MapModel::setMyLocationEnabled(bool enabled)
{
    if (m_myLocationEnabled == enabled)
        return;
    m_myLocationEnabled = enabled;
    contentDidChange();
}

void MapModel::setStyle(const MapStyle& style)
{
    m_style = style;
    contentDidChange();
}

int MapModel::addCameraObserver(CameraObserver observer)
{
    // Tokens start at 1 and rise, so removing one observer does not free its token for the next.
    const int token = m_nextObserver++;
    m_observers.append({ token, std::move(observer) });
    return token;
}

void MapModel::removeCameraObserver(int token)
{
    m_observers.removeIf([token](const auto& entry) { return entry.first == token; });
}

void MapModel::contentDidChange()
{
    Q_EMIT contentChanged();
}

void MapModel::orderDidChange()
{
    // Only marks the order as stale; sorting waits for the next reader, so many changes in a row
    // cost one sort. No signal is sent here.
    m_orderValid = false;
}

} // namespace platform::map
