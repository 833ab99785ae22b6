/*
 * Puts a map on screen and turns touches, wheel turns and keys into calls on m_model. The model's
 * signals come back to changedSinceDrawn, which drops the kept picture and asks for a repaint.
 * That repaint enters at draw, which either copies the kept picture or runs drawMap to paint
 * tiles, overlays, markers, annotation views and the device's position, one over the other. The
 * keyboard's place is a weakly held pin, checked anew against the map and the view's bounds when
 * it is asked for. Flags set while painting (m_drewLiveViews) and between paints
 * (m_changedSinceDrawn, m_popTicker) decide whether a picture may be kept.
 */
#include "platform/map/MapView.h"

#include "platform/services/LocationService.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace platform::map {

namespace {
// One wheel notch (120 eighths of a degree) zooms by this many levels.
constexpr double zoomPerNotch = 0.5;
} // namespace

MapView::MapView(QWidget* parent)
    : View(parent)
{
    setClipsToBounds(true);
    // Qt then clears nothing before a paint, so drawing has to cover the whole view; the tile
    // layer does, with placeholders where a tile is not there yet.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A reader hears the pins and clusters that show as a list of their titles; a press taps one.
    Accessibility::setRole(this, Accessibility::Role::list);
    Accessibility::setName(this, QStringLiteral("Map"));
    // The order and the tests in this list must match the loop in setFocusedPin, which finds an
    // element by counting: a marker skipped in one and not in the other would shift the index the
    // reader is given.
    Accessibility::setElements(this, [this] {
        QList<Accessibility::Element> pins;
        if (m_model.accessibilityElementsHidden())
            return pins;
        const MapProjection projection = m_model.projection();
        const QRectF shown = rect();
        for (const std::shared_ptr<Marker>& marker : m_model.markersInDrawingOrder()) {
            if (!marker)
                continue;
            const QRectF frame = marker->iconFrame(projection.pointForCoordinate(marker->position()));
            if (!frame.intersects(shown))
                continue;
            Accessibility::Element pin;
            pin.role = Accessibility::Role::row;
            pin.name = marker->title();
            pin.frame = frame;
            pin.selected = m_model.selectedMarker() == marker.get();
            // A pin that has been destroyed locks to null, which equals none of the markers here,
            // so no element is then marked as focused.
            pin.focused = hasFocus() && m_focusedPin.lock() == marker;
            // The press is the pin's own: where pins stand one over another (a building's spot), a tap at its
            // middle went to the one on top, and another listing opened.
            QPointer<MapView> guard(this);
            // Held weakly, so a list of elements kept by its reader does not keep a removed marker
            // alive; a marker gone by the time of the press reaches tapMarker as null.
            const std::weak_ptr<Marker> pressed = marker;
            pin.press = [guard, pressed] {
                if (guard)
                    guard->m_model.tapMarker(pressed.lock());
            };
            pins.append(pin);
        }
        return pins;
    });
    // The pins move under a resting focus ring when the camera does, so the ring has to be placed
    // again as well as the map redrawn.
    connect(&m_model, &MapModel::cameraChanged, this, [this] {
        changedSinceDrawn();
        if (hasFocus())
            HardwareKeys::focusRingMoved();
    });
    // The signal does not say what changed, so the style is passed on again and new markers are
    // looked for each time.
    connect(&m_model, &MapModel::contentChanged, this, [this] {
        if (hasFocus())
            HardwareKeys::focusRingMoved();
        m_tiles.setStyle(m_model.style());
        keepPopping();
        changedSinceDrawn();
    });
    // Without this a map at rest would go on copying its kept picture, placeholders included,
    // after the tiles had come.
    connect(&m_tiles, &MapTileLayer::tileArrived, this, [this] { changedSinceDrawn(); });
    auto& location = services::LocationService::shared();
    // The service is shared and not owned by the view; giving `this` as the context ends the
    // connection when the view is destroyed.
    connect(&location, &services::LocationService::devicePositionChanged, this, [this] { changedSinceDrawn(); });
    connect(&location, &services::LocationService::authorizationStatusChanged, this, [this] { changedSinceDrawn(); });

    m_pan = new PanGestureRecognizer([this](GestureRecognizer& recognizer) {
        auto& pan = static_cast<PanGestureRecognizer&>(recognizer);
        switch (pan.state()) {
        case GestureRecognizer::State::began:
            // The recogniser reports the way covered since the pan began, while panBy takes steps,
            // so the last total is subtracted: totals of 4, 10 and 15 pan by 4, 6 and 5. Without
            // the reset, the first step would be measured from the end of the previous pan.
            m_lastTranslation = {};
            m_model.beginGesture();
            [[fallthrough]];
        case GestureRecognizer::State::changed: {
            const QPointF translation = pan.translation(this);
            m_model.panBy(translation - m_lastTranslation);
            m_lastTranslation = translation;
            break;
        }
        case GestureRecognizer::State::ended:
            m_model.endGesture(pan.velocity(this));
            break;
        // The remaining states close the gesture too, but hand over no velocity.
        default:
            m_model.endGesture();
            break;
        }
    });
    // A second finger is left to the pinch, which may run alongside the pan.
    m_pan->setMaximumNumberOfTouches(1);
    m_pan->setRecognizesSimultaneously(true);
    addGestureRecognizer(m_pan);

    m_pinch = new PinchGestureRecognizer([this](GestureRecognizer& recognizer) {
        auto& pinch = static_cast<PinchGestureRecognizer&>(recognizer);
        switch (pinch.state()) {
        case GestureRecognizer::State::began:
            m_lastScale = 1;
            m_model.beginGesture();
            [[fallthrough]];
        case GestureRecognizer::State::changed:
            // Turns a ratio of scales into zoom levels: from 1 to 2 is log2(2) = 1 level in, and
            // back to 1 is one level out. The steps add up to the logarithm of the whole pinch. A
            // scale of zero has no logarithm and cannot be divided by, so steps from or to it are
            // passed over.
            if (pinch.scale() > 0 && m_lastScale > 0)
                m_model.zoomBy(std::log2(pinch.scale() / m_lastScale), pinch.location(this));
            m_lastScale = pinch.scale();
            break;
        default:
            m_model.endGesture();
            break;
        }
    });
    m_pinch->setRecognizesSimultaneously(true);
    addGestureRecognizer(m_pinch);

    m_tap = new TapGestureRecognizer([this](GestureRecognizer& recognizer) {
        if (recognizer.state() == GestureRecognizer::State::ended)
            m_model.tap(recognizer.location(this));
    });
    m_tap->setRecognizesSimultaneously(true);
    addGestureRecognizer(m_tap);

    m_doubleTap = new TapGestureRecognizer([this](GestureRecognizer& recognizer) {
        if (recognizer.state() == GestureRecognizer::State::ended)
            zoomInAbout(recognizer.location(this));
    });
    m_doubleTap->setNumberOfTapsRequired(2);
    m_doubleTap->setRecognizesSimultaneously(true);
    addGestureRecognizer(m_doubleTap);
}

MapView::~MapView()
{
    // The ticker's callback holds a bare `this` and, unlike a connection, does not end with the
    // object, so it has to be taken out by hand.
    if (m_popTicker)
        AnimationClock::removeTicker(m_popTicker);
}

// The surface is made at the first call and the same one is returned from then on. Until then
// paintAnnotations returns at once, so a map without annotations pays nothing for them.
AnnotationSurface& MapView::annotations()
{
    if (!m_annotations) {
        m_annotations = new AnnotationSurface(&m_model, this);
        connect(m_annotations, &AnnotationSurface::annotationsChanged, this, [this] { changedSinceDrawn(); });
    }
    return *m_annotations;
}

void MapView::setTileURLTemplate(const QString& urlTemplate)
{
    m_tiles.setUrlTemplate(urlTemplate);
    changedSinceDrawn();
}

// Empty without authorization, even if the service still holds a position from before;
// paintAnnotations and paintMyLocation then have nothing to show.
std::optional<Coordinate> MapView::myLocation() const
{
    const auto& location = services::LocationService::shared();
    if (!services::isAuthorized(location.authorizationStatus()))
        return std::nullopt;
    return location.devicePosition();
}

void MapView::layoutSubviews()
{
    m_model.setViewSize(bounds().size());
}

void MapView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        View::wheelEvent(event); // the pinch recogniser's
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    // A fine wheel may send part of a notch: a delta of 60 is half a notch and zooms by 0.25
    // levels, about the pointer. A purely sideways turn zooms nothing but is still accepted below,
    // so it does not go on to a parent that scrolls.
    if (notches != 0)
        m_model.zoomBy(notches * zoomPerNotch, event->position());
    event->accept();
}

// Lists the pins the arrow keys step through. It leaves out the same markers as paintMarkers does
// (no valid position, fully transparent, out of view), so the focus does not land on a pin that is
// not drawn.
QList<std::shared_ptr<Marker>> MapView::focusablePins() const
{
    struct Place
    {
        std::shared_ptr<Marker> marker;
        QRectF frame;
    };
    QList<Place> places;
    if (m_model.accessibilityElementsHidden())
        return {};
    const MapProjection projection = m_model.projection();
    const QRectF shown = rect();
    for (const std::shared_ptr<Marker>& marker : m_model.markersInDrawingOrder()) {
        if (!marker || !marker->position().isValid() || marker->opacity() <= 0)
            continue;
        const QRectF frame = marker->iconFrame(projection.pointForMapPoint(marker->mapPoint()));
        if (frame.intersects(shown))
            places.append({ marker, frame });
    }
    // Reading order: by rows (a pin whose middle lies above the bottom of a row's first pin belongs to that
    // row), each row from left to right.
    std::stable_sort(places.begin(), places.end(),
        [](const Place& a, const Place& b) { return a.frame.center().y() < b.frame.center().y(); });
    QList<std::shared_ptr<Marker>> ordered;
    qsizetype rowStart = 0;
    // Sorts the places from rowStart up to, but not including, `end` by their middles, adds them
    // to the result and starts the next row at `end`.
    auto closeRow = [&](qsizetype end) {
        std::stable_sort(places.begin() + rowStart, places.begin() + end,
            [](const Place& a, const Place& b) { return a.frame.center().x() < b.frame.center().x(); });
        for (qsizetype i = rowStart; i < end; ++i)
            ordered.append(places.at(i).marker);
        rowStart = end;
    };
    // Measured against the row's first pin and not the one before, so a slanting chain of pins
    // does not run together into one row. If the first pin reaches from 35 to 65, a middle at 58
    // joins its row and one at 90 opens the next.
    for (qsizetype i = 1; i < places.size(); ++i) {
        if (places.at(i).frame.center().y() > places.at(rowStart).frame.bottom())
            closeRow(i);
    }
    // The last row has no pin after it to close it. With no places at all the range is empty and
    // nothing is added.
    closeRow(places.size());
    return ordered;
}

// Null means the keyboard is on the map itself. The stored pointer is left as it is, so a pin that
// went out of view is the focused one again when it comes back, unless the focus has moved
// meanwhile.
std::shared_ptr<Marker> MapView::focusedPin() const
{
    std::shared_ptr<Marker> pin = m_focusedPin.lock();
    // A pin that left the map (a cluster broken up by a zoom) or the view holds it no more.
    if (!pin || pin->map() != &m_model || !focusedPinFrame())
        return nullptr;
    return pin;
}

std::optional<QRectF> MapView::focusedPinFrame() const
{
    const std::shared_ptr<Marker> pin = m_focusedPin.lock();
    if (!pin || pin->map() != &m_model || !pin->position().isValid())
        return std::nullopt;
    const QRectF frame = pin->iconFrame(m_model.projection().pointForMapPoint(pin->mapPoint()));
    if (!frame.intersects(rect()))
        return std::nullopt;
    return frame;
}

// Null puts the keyboard back on the map itself, which the reader is told as element -1.
void MapView::setFocusedPin(const std::shared_ptr<Marker>& pin)
{
    if (m_focusedPin.lock() == pin)
        return;
    // Stored before the ring is told to move, since keyGroupFocusRect reads the new pin from here.
    m_focusedPin = pin;
    HardwareKeys::focusRingMoved();
    if (!hasFocus())
        return;
    // The reader's parts are the pins in drawing order; the one focused is found there.
    int element = -1;
    if (pin) {
        int index = 0;
        const MapProjection projection = m_model.projection();
        for (const std::shared_ptr<Marker>& marker : m_model.markersInDrawingOrder()) {
            if (!marker)
                continue;
            if (!marker->iconFrame(projection.pointForCoordinate(marker->position())).intersects(rect()))
                continue;
            if (marker == pin) {
                element = index;
                break;
            }
            // Counts just the markers that show: with A out of view and B and C in it, C is
            // element 1.
            ++index;
        }
    }
    Accessibility::elementFocused(this, element);
}

void MapView::focusOutEvent(QFocusEvent* event)
{
    // Coming back to the view later starts at the map itself and not at the old pin.
    m_focusedPin.reset();
    View::focusOutEvent(event);
}

// Wrapped in a begin and an end as a finger's pan is, so the model sees a key press as a whole
// gesture of one step, without a velocity.
void MapView::panByKey(const QPointF& delta)
{
    m_model.beginGesture();
    m_model.panBy(delta);
    m_model.endGesture();
}

void MapView::zoomByKey(double levels)
{
    m_model.beginGesture();
    // A key has no position of its own, so the zoom is about the middle of the view.
    m_model.zoomBy(levels, QRectF(rect()).center());
    m_model.endGesture();
}

// True means the key was used; false hands it back to the caller, which is how Tab and Escape
// leave the map. The order of the tests matters: the zoom keys and Tab come before the test that
// turns Shift away, because plus, underscore and back-tab can arrive with Shift held.
bool MapView::keyGroupKeyPressed(QKeyEvent* event)
{
    const int key = event->key();
    // Keys of the number pad carry a modifier of their own, dropped here so that they count as the
    // plain ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const std::shared_ptr<Marker> pin = focusedPin();
    // Zoom: + (= unshifted on its key), − (and _ shifted).
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        zoomByKey(1);
        return true;
    }
    if (key == Qt::Key_Minus || key == Qt::Key_Underscore) {
        zoomByKey(-1);
        return true;
    }
    const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier));
    // Tab has two stops here, the map and one pin. Forward goes from the map to the first pin and
    // then out; backward goes from the pin to the map and then out. Moving between pins is left to
    // the arrows.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        if (back) {
            if (!pin)
                return false;
            setFocusedPin(nullptr);
            return true;
        }
        if (pin)
            return false;
        const QList<std::shared_ptr<Marker>> pins = focusablePins();
        if (pins.isEmpty())
            return false;
        setFocusedPin(pins.first());
        return true;
    }
    if (modifiers & Qt::ShiftModifier)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // The map itself is no button: a press at its middle would tap whatever lies there.
        if (pin)
            m_model.tapMarker(pin);
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (!pin)
            return false;
        // One press undoes one thing: it closes a callout if there was one to close, else it
        // leaves the pin. A further press, with no pin focused, goes back to the caller.
        if (!m_model.closeCallout())
            setFocusedPin(nullptr);
        return true;
    }
    if (pin) {
        const QList<std::shared_ptr<Marker>> pins = focusablePins();
        // This is -1 for a focused pin that has since turned fully transparent, as focusablePins
        // leaves it out; both Left and Right then go to the first pin.
        const qsizetype at = pins.indexOf(pin);
        qsizetype next = at;
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            next = std::min(at + 1, pins.size() - 1);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            next = std::max<qsizetype>(at - 1, 0);
            break;
        case Qt::Key_Home:
            next = 0;
            break;
        case Qt::Key_End:
            next = pins.size() - 1;
            break;
        default:
            return false;
        }
        // With an empty list, Right and End give -1 and Left and Home give 0, none of them an
        // index that exists. At either end of a list the pin stays the same and setFocusedPin
        // returns early.
        if (next >= 0 && next < pins.size())
            setFocusedPin(pins.at(next));
        return true;
    }
    // An arrow pans by a share of the view's size, so a step looks alike in small and large maps;
    // the page keys below move by the full height.
    const double stepX = width() * panStepFraction;
    const double stepY = height() * panStepFraction;
    switch (key) {
    // The map moves under the view: the arrow's way is what comes into view.
    case Qt::Key_Left:
        panByKey(QPointF(stepX, 0));
        return true;
    case Qt::Key_Right:
        panByKey(QPointF(-stepX, 0));
        return true;
    case Qt::Key_Up:
        panByKey(QPointF(0, stepY));
        return true;
    case Qt::Key_Down:
        panByKey(QPointF(0, -stepY));
        return true;
    case Qt::Key_PageUp:
        panByKey(QPointF(0, height()));
        return true;
    case Qt::Key_PageDown:
        panByKey(QPointF(0, -height()));
        return true;
    default:
        return false;
    }
}

QRect MapView::keyGroupFocusRect() const
{
    // Rounded outwards to whole points, so the ring does not cut into an icon that lies between
    // them.
    if (const std::optional<QRectF> frame = focusedPinFrame(); frame && m_focusedPin.lock() && hasFocus())
        return frame->toAlignedRect();
    // The map itself: the ring inside its edges, which often meet the screen's.
    return rect().adjusted(FocusRing::outset, FocusRing::outset, -FocusRing::outset, -FocusRing::outset);
}

// The zoom runs as a camera animation, during which drawMap finds the goal in animationDestination
// and has the tiles of the end level loaded.
void MapView::zoomInAbout(const QPointF& point)
{
    m_model.animateToCamera(m_model.cameraZoomedBy(1, point));
}

// Redraws the map while new markers grow in. One ticker serves them all: a marker added during
// another's pop is picked up by the running ticker's own test, so a second is not started. A
// negative start time means the marker does not pop.
void MapView::keepPopping()
{
    if (m_popTicker)
        return;
    const double now = AnimationClock::now();
    const bool popping = std::any_of(m_model.markers().begin(), m_model.markers().end(), [now](const auto& marker) {
        return marker->appearStartMs() >= 0 && now - marker->appearStartMs() < popDurationMs;
    });
    if (!popping)
        return;
    m_popTicker = AnimationClock::addTicker([this](double t) {
        // Asked for before the test, so the tick that finds the last pop over still brings a frame
        // with the icon at full size.
        changedSinceDrawn();
        const bool still = std::any_of(m_model.markers().begin(), m_model.markers().end(), [t](const auto& marker) {
            return marker->appearStartMs() >= 0 && t - marker->appearStartMs() < popDurationMs;
        });
        if (!still) {
            AnimationClock::removeTicker(m_popTicker);
            // Zero also lets draw keep a picture again, which it does not do while a ticker runs.
            m_popTicker = 0;
        }
    });
}

void MapView::draw(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    // Gives the model the size being painted, whether or not layoutSubviews has run since the view
    // was resized.
    if (m_model.viewSize() != bounds().size())
        m_model.setViewSize(bounds().size());
    // A map at rest under an animation (a backdrop fading in over it, a menu sliding past) is the same
    // picture on every frame: it is drawn once into a picture of its own and copied from then on. A map
    // that changed since its last frame is drawn straight, so a pan pays no copy; views drawn into the map
    // (annotation views, markers that follow their icon view) may change unseen and are never kept.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& placed = painter.worldTransform();
    // A picture copied to a place between pixels, or turned or scaled, would be resampled and
    // blur. An offset of 12 allows the copy; 12.5 has the map drawn straight.
    const bool wholePixels = placed.type() <= QTransform::TxTranslate && placed.dx() == std::round(placed.dx())
        && placed.dy() == std::round(placed.dy());
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (m_changedSinceDrawn || !wholePixels || m_popTicker || m_drewLiveViews || pixels.isEmpty()) {
        // Cleared before drawing, so a change that comes in while drawMap runs sets it again and
        // is not lost. The first frame after a change is thus drawn straight, and the picture is
        // made on the next one if nothing moved.
        m_changedSinceDrawn = false;
        m_picture = QImage();
        drawMap(painter);
        return;
    }
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so drawMap works in points here too: a view of 400 by 300
        // at a ratio of 1.5 fills 600 by 450 pixels.
        m_picture.setDevicePixelRatio(ratio);
        // A new QImage holds whatever was in its memory, so it is cleared before anything is
        // blended onto it.
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        drawMap(picture);
        picture.end();
        // Whether live views are in the map is known only after drawing it. The picture is then
        // thrown away, and the flag, still set, sends the next frames down the straight path
        // above.
        if (m_drewLiveViews) {
            m_picture = QImage();
            drawMap(painter);
            return;
        }
    }
    painter.drawImage(QPointF(0, 0), m_picture);
}

// Whatever alters the look of the map has to come through here; a bare update() could copy the old
// picture. Several calls before the next paint are merged by Qt into one.
void MapView::changedSinceDrawn()
{
    m_changedSinceDrawn = true;
    m_picture = QImage();
    update();
}

void MapView::drawMap(QPainter& painter)
{
    // Found out afresh by each drawing, so pictures are kept again once the last live view has
    // gone.
    m_drewLiveViews = false;
    const MapProjection projection = m_model.projection();
    const CameraPosition camera = m_model.camera();

    // Tiles are laid out unturned and the painter turns them about the centre; turned, the unturned
    // square must reach into the corners.
    const double diagonal = std::hypot(width(), height());
    // For a view of 300 by 400 the diagonal is 500, so a turned map is laid out on a square of 500
    // by 500 about the same centre. An unturned one keeps the view's size and loads no tiles
    // beyond it for corners.
    auto unturnedProjection = [&](CameraPosition position) {
        const QSizeF size = position.bearing != 0 ? QSizeF(diagonal, diagonal) : bounds().size();
        position.bearing = 0;
        return MapProjection(position, size);
    };
    // In flight, the tiles of where the camera goes are the ones to load.
    std::optional<MapProjection> destination;
    if (const std::optional<CameraPosition> goal = m_model.animationDestination())
        destination = unturnedProjection(*goal);
    const MapProjection tiles = unturnedProjection(camera);
    painter.save();
    if (camera.bearing != 0) {
        // The painter applies these to a point from the last to the first. In a view of 300 by 400
        // the square's middle (250, 250) goes to the origin, is turned there and lands at (150,
        // 200), the middle of the view.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(-camera.bearing);
        painter.translate(-diagonal / 2, -diagonal / 2);
    }
    m_tiles.update(tiles, destination);
    m_tiles.paint(painter, tiles);
    // Takes the turn off again: what follows gets its points from the model's own projection and
    // must not be turned a second time.
    painter.restore();

    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto& overlay : m_model.overlaysInDrawingOrder()) {
        if (overlay->isDrawable())
            overlay->paint(painter, projection);
    }
    paintMarkers(painter, projection);
    paintAnnotations(painter, projection);
    paintMyLocation(painter, projection);
}

void MapView::paintMarkers(QPainter& painter, const MapProjection& projection)
{
    const QRectF area = bounds();
    // Pictures made for the device's pixel ratio are copied unscaled, which is what keeps
    // thousands of markers within a frame.
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Scaled once per pixel ratio and kept between frames. For instance, a pin of 20 by 30 points
    // becomes 40 by 60 pixels at a ratio of 2, and setting the ratio below makes it measure 20 by
    // 30 again, as the unscaled copy requires.
    if (m_pin.isNull() || m_pin.devicePixelRatio() != ratio) {
        const QImage pin = AnnotationView::defaultPinImage();
        m_pin = pin.scaled((pin.deviceIndependentSize() * ratio).toSize(), Qt::IgnoreAspectRatio,
            Qt::SmoothTransformation);
        m_pin.setDevicePixelRatio(ratio);
    }
    const double now = AnimationClock::now();
    qreal opacity = 1;
    for (const auto& marker : m_model.markersInDrawingOrder()) {
        if (!marker->position().isValid() || marker->opacity() <= 0)
            continue;
        const QPointF point = projection.pointForMapPoint(marker->mapPoint());
        QRectF frame = marker->iconFrame(point);
        if (!frame.intersects(area))
            continue;
        // Set before the test for a missing picture, so a tracked icon view that has none yet also
        // stops the map from being kept without it.
        if (marker->iconView() && marker->tracksViewChanges())
            m_drewLiveViews = true;
        const QImage picture = marker->iconPicture();
        // The default pin stands in just for markers without an icon view; one whose view has no
        // picture yet is left out.
        const QImage& shown = picture.isNull() && !marker->iconView() ? m_pin : picture;
        if (shown.isNull())
            continue;
        const double popped = marker->appearStartMs() >= 0 ? (now - marker->appearStartMs()) / popDurationMs : 1;
        if (popped < 1) {
            // The pop grows the icon out of its ground point.
            const double scale = applyCurve(AnimationCurve::easeOut, std::clamp(popped, 0.0, 1.0));
            // With the ground point at (100, 200), a frame of 20 by 30 at (90, 170) and a scale of
            // 0.5, the icon is 10 by 15 at (95, 185): its foot stays on the point.
            frame = QRectF(point + (frame.topLeft() - point) * scale, frame.size() * scale);
        }
        // The painter is touched only when the opacity differs from the last marker's, which
        // spares a state change for long runs of equal ones.
        if (marker->opacity() != opacity) {
            opacity = marker->opacity();
            painter.setOpacity(opacity);
        }
        // A popping icon has a smaller frame than its picture and so takes the scaled way below.
        if (shown.devicePixelRatio() == ratio && frame.size() == shown.deviceIndependentSize())
            painter.drawImage(QPoint(qRound(frame.x()), qRound(frame.y())), shown);
        else
            painter.drawImage(frame, shown);
    }
    // Otherwise the last marker's opacity would carry over to the annotations and the location
    // dot.
    painter.setOpacity(1);
}

void MapView::paintAnnotations(QPainter& painter, const MapProjection& projection)
{
    if (!m_annotations)
        return;
    // The surface gets the position first, then brings its views up to date, and the loop reads
    // them after both.
    m_annotations->setUserLocationCoordinate(m_model.isMyLocationEnabled() ? myLocation() : std::nullopt);
    m_annotations->updateVisibleViews();
    for (const auto& [annotation, view] : m_annotations->visibleViews()) {
        // The offset moves the view's middle, not its corner: a view of 40 by 20 at (100, 100)
        // with an offset of (0, -10) has its top left at (80, 80).
        const QPointF point = projection.pointForCoordinate(annotation->coordinate()) + view->centerOffset();
        const QSizeF size = view->frame().size();
        if (size.isEmpty())
            continue;
        m_drewLiveViews = true;
        painter.save();
        painter.translate(point.x() - size.width() / 2, point.y() - size.height() / 2);
        // Without the flag for the window background, the map shows through wherever the view and
        // its children paint nothing.
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.restore();
    }
}

void MapView::paintMyLocation(QPainter& painter, const MapProjection& projection)
{
    // Read at each drawing and not stored, which is why the constructor asks for a redraw when the
    // position or the authorization changes.
    const std::optional<Coordinate> position = m_model.isMyLocationEnabled() ? myLocation() : std::nullopt;
    if (!position)
        return;
    const QPointF point = projection.pointForCoordinate(*position);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(66, 133, 244, 50));
    painter.drawEllipse(point, 18, 18);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(QColor(66, 133, 244));
    // The radii are in points and do not follow the zoom. The white pen is 3 wide and centred on
    // the edge, so the ring reaches from 6 to 9 around the point.
    painter.drawEllipse(point, 7.5, 7.5);
}

} // namespace platform::map
