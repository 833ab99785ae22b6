/*
 * Paints outlines into an off-screen image, carries draggable handles above it, and turns presses
 * and drags into reports to the delegate. Painting goes through drawContext, which fits the image
 * to the canvas and asks for a repaint; draw() then only copies the image to the screen. Handle
 * drags work on circlePoints: drawViewCircles closes the ring, update() moves or inserts a vertex
 * at each step, and the end of the drag opens the ring again and reports it. After that report the
 * owner has to lay the handles out anew, because the other handles have lost their recognisers.
 * panBegan and m_dragRecognizer say whether a drag is running and whose it is.
 */
#include "Veltmoor/Boundary/CanvasView.h"

#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/Styling.h"
#include "platform/core/Json.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ShapeLayer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>

namespace {

// A number as the platform prints one in a point: the shortest text that reads back, with ".0" when whole.
QString numberText(double value)
{
    QString text = platform::json::shortestText(value);
    // 12 becomes "12.0" while 12.5 stays as it is. The test for 'e' leaves exponents alone, and
    // those for 'n' and 'i' leave nan and inf alone.
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

QString pointText(const QPointF& point)
{
    return QStringLiteral("(%1, %2)").arg(numberText(point.x()), numberText(point.y()));
}

const QColor midPointBorder = QColor::fromRgbF(96 / 255.0, 96 / 255.0, 96 / 255.0, 1);

} // namespace

std::optional<CanvasGesture> canvasGestureFromRawValue(int rawValue)
{
    // The range test relies on the enumerators running without gaps from none (0) to pan (3); -1
    // or 4 gives no value.
    if (rawValue < int(CanvasGesture::none) || rawValue > int(CanvasGesture::pan))
        return std::nullopt;
    return CanvasGesture(rawValue);
}

// ---- Handle

CanvasHandle::CanvasHandle(const QPointF& centre, double tappableLength, QWidget* parent)
    : platform::View(parent)
    , m_length(tappableLength)
{
    // Half the side as corner radius makes the square view round: 12.5 for a length of 25.
    setCornerRadius(tappableLength * 0.5);
    setClipsToBounds(true);
    setCentre(centre);
}

void CanvasHandle::setCentre(const QPointF& centre)
{
    // The exact centre is stored apart from the frame, and update() later looks for this value
    // among the ring's points. For a centre of (100, 50) and a length of 25 the requested frame
    // starts at (87.5, 37.5).
    m_centre = centre;
    setFrame(QRectF(centre.x() - m_length * 0.5, centre.y() - m_length * 0.5, m_length, m_length));
    setAccessibilityIdentifier(QStringLiteral("Circle at ") + pointText(centre));
}

// ---- Canvas

CanvasView::CanvasView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
}

void CanvasView::setGesture(CanvasGesture gesture)
{
    // One recogniser serves every drag of the whole shape: attaching one more at each change of mode
    // would move the shape once per recogniser and step.
    if (m_gesture != CanvasGesture::pan && m_gesture != gesture && !m_panRecognizer) {
        // Made at the first real change of mode, whichever mode that is, and left attached
        // afterwards. handlePanGesture therefore has to check the mode itself.
        m_panRecognizer = new platform::PanGestureRecognizer(
            [this](platform::GestureRecognizer& r) { handlePanGesture(static_cast<platform::PanGestureRecognizer&>(r)); });
        addGestureRecognizer(m_panRecognizer);
    }
    m_gesture = gesture;
}

QList<platform::PanGestureRecognizer*> CanvasView::panRecognizers() const
{
    QList<platform::PanGestureRecognizer*> out;
    // Looks at the canvas's own recognisers only; those on the handles are not included.
    for (platform::GestureRecognizer* r : gestureRecognizers()) {
        if (auto* pan = qobject_cast<platform::PanGestureRecognizer*>(r))
            out << pan;
    }
    return out;
}

QList<CanvasHandle*> CanvasView::handles() const
{
    // The handles are read from the subviews at each call instead of being kept in a list, so a
    // handle taken off the canvas is out of the touch tests at once.
    QList<CanvasHandle*> out;
    for (platform::View* v : subviewViews()) {
        if (auto* handle = qobject_cast<CanvasHandle*>(v))
            out << handle;
    }
    return out;
}

// ---- Painting

template<typename Paint> void CanvasView::drawContext(Paint paint)
{
    const QSize size = frame().size().toSize();
    if (size.isEmpty())
        return; // nothing to paint into: the picture stays as it was
    if (m_image.size() != size) {
        // After a change of size the old picture is stretched to the new one, not cropped: going
        // from 100 by 100 to 200 by 100 doubles its widths until the next redraw.
        QImage resized(size, QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        if (!m_image.isNull()) {
            QPainter p(&resized);
            p.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), m_image);
        }
        m_image = resized;
    }
    {
        // The painter lives in a block of its own so that it has finished with m_image before the
        // repaint is requested.
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    setAlpha(opacity);
    // This is the inherited repaint request, not the two-point update() that redraws a handle
    // drag.
    update();
}

void CanvasView::drawContextLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& c) const
{
    // Set here because update() uses the same painter in Clear mode just before; left in that
    // mode, the line would erase instead of draw.
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(c, brushWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(from, to);
}

void CanvasView::drawContextCircle(QPainter& painter, const QPointF& at) const
{
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(color, 2));
    painter.setBrush(Qt::white);
    // The radii are 2.5, and the 2-point pen straddles the edge, so a dot is about 7 points
    // across.
    painter.drawEllipse(at, circleDimension * 0.5, circleDimension * 0.5);
}

void CanvasView::clearContext()
{
    drawContext([](QPainter& painter) {
        // Clear mode is what erases: filling with a transparent colour in the normal mode would
        // leave the pixels as they are.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()), Qt::transparent);
    });
}

void CanvasView::clear()
{
    clearContext();
    // handles() returns a list of its own, so removing subviews does not disturb the loop.
    // Deletion is deferred because the owner may call clear() from a handle drag's closing report,
    // while that handle's recogniser is still running.
    for (CanvasHandle* handle : handles()) {
        handle->removeFromSuperview();
        handle->deleteLater();
    }
}

// Each segment and each dot used to be a paint of its own over the whole picture; painted in one pass
// over the same picture, in the same order, they give the same image at a fraction of the cost.
void CanvasView::drawPolygonLines(const std::optional<QList<QPointF>>& points)
{
    if (!points)
        return;
    drawContext([&](QPainter& painter) {
        // Fewer than two points give no segment, and the existing picture stays, since nothing is
        // erased here.
        for (int i = 1; i < points->size(); ++i)
            drawContextLine(painter, points->at(i - 1), points->at(i), color);
    });
}

void CanvasView::drawCircles(const std::optional<QList<QPointF>>& points)
{
    if (!points)
        return;
    drawContext([&](QPainter& painter) {
        for (const QPointF& point : *points)
            drawContextCircle(painter, point);
    });
}

void CanvasView::drawPolygon(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return;
    // Repeating the first point closes the outline: A, B, C becomes A, B, C, A and gives three
    // segments.
    drawPolygonLines(QList<QPointF>(points) << points.first());
}

void CanvasView::draw(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    // Draws the image at its own size, one pixel per point, whatever part of the canvas was asked
    // for.
    if (!m_image.isNull())
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_image.size())), m_image);
}

// ---- Handles

QPointF CanvasView::midpoint(const QPointF& point1, const QPointF& point2)
{
    // The layout of the mid-point handles and the search in update() both use this function. A
    // different formula in one of them could keep a dragged handle from finding its edge.
    return QPointF((point1.x() + point2.x()) * 0.5, (point1.y() + point2.y()) * 0.5);
}

CanvasHandle* CanvasView::drawViewCircle(const QPointF& at, double radius, double lineWidth,
    const std::optional<QColor>& borderColor, const std::optional<QColor>& backgroundColor)
{
    auto* handle = new CanvasHandle(at, tappableLength);
    // The circle's centre is in the handle's own coordinates, the middle of its 25-point square at
    // (12.5, 12.5), not in those of the canvas.
    std::shared_ptr<platform::ShapeLayer> circle
        = StylingExtension::circleShapeLayer(QPointF(tappableLength * 0.5, tappableLength * 0.5), radius);
    circle->setStrokeColor(borderColor.value_or(color));
    circle->setFillColor(backgroundColor.value_or(QColor(Qt::transparent)));
    circle->setLineWidth(lineWidth);
    handle->circle = circle;
    handle->addSublayer(circle);
    // All handles report to the same method, which tells them apart by the view their recogniser
    // is attached to.
    handle->addGestureRecognizer(new platform::PanGestureRecognizer([this](platform::GestureRecognizer& r) {
        handleCirclePanGesture(static_cast<platform::PanGestureRecognizer&>(r));
    }));
    addSubview(handle);
    return handle;
}

void CanvasView::drawDraggableCircles(const std::optional<QList<QPointF>>& points, bool showMidPoint)
{
    if (points)
        drawViewCircles(*points, showMidPoint);
}

void CanvasView::drawViewCircles(const QList<QPointF>& points, bool showMidPoint)
{
    if (points.isEmpty())
        return;
    // Replaces the previous ring with the given vertices and closes it. The dragging code expects
    // this closed form.
    circlePoints = points;
    circlePoints.append(points.first());
    const double radius = circleDimension * 0.5;
    std::optional<QPointF> previous;
    // Walks the ring by edges. For A, B, C the ring is A, B, C, A, which gives the mid-point of
    // AB, then A, the mid-point of BC, then B, the mid-point of CA, then C. The closing copy ends
    // the last edge and gets no handle of its own.
    for (const QPointF& point : std::as_const(circlePoints)) {
        if (previous) {
            // The comparison is strict: an edge of exactly 75 points gets no mid-point handle.
            if (showMidPoint && PointExtension::distance(*previous, point) > minimumMidpointDistance)
                drawViewCircle(midpoint(*previous, point), radius, 1, midPointBorder, QColor::fromRgbF(1, 1, 1, 0.7));
            drawViewCircle(*previous, radius, 2, std::nullopt, QColor(Qt::white));
        }
        previous = point;
    }
}

// ---- Touches

bool CanvasView::pointInside(const QPointF& point, QEvent*) const
{
    // A handle takes touches in its full square around the exact centre, corners included,
    // although it looks round. Handles are tested first, in all modes, before the delegate is
    // asked.
    for (CanvasHandle* handle : handles()) {
        const double half = handle->tappableLength() * 0.5;
        const QRectF square(handle->centre() - QPointF(half, half), QSizeF(half * 2, half * 2));
        if (square.contains(point))
            return true;
    }
    if (m_gesture == CanvasGesture::pan && delegate)
        return const_cast<CanvasView*>(this)->delegate->canvasViewContains(const_cast<CanvasView*>(this), point);
    return false;
}

QWidget* CanvasView::widgetBelow(const QPointF& point)
{
    // The map lies beneath, in the same superview: find what the event would have reached without the
    // canvas there (looking no further out, where layers that pass touches on would lead back here).
    QWidget* container = parentWidget();
    if (!container)
        return nullptr;
    const bool transparent = testAttribute(Qt::WA_TransparentForMouseEvents);
    // childAt passes over widgets with this attribute, so the canvas and its handles drop out of
    // the search for a moment. The earlier value is put back afterwards, as it may have been set
    // for another reason.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* below = container->childAt(mapTo(container, point.toPoint()));
    setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    if (!below)
        below = container;
    // An event sent back to the canvas or to one of its handles would be forwarded again without
    // end.
    if (below == this || isAncestorOf(below))
        return nullptr;
    return below;
}

bool CanvasView::forwardPress(QMouseEvent* event)
{
    QWidget* below = widgetBelow(event->position());
    if (!below)
        return false;
    // The canvas's own drag recogniser saw the press first; it does not take part in this one.
    if (m_panRecognizer)
        m_panRecognizer->touchesCancelled();
    // The position is converted through global coordinates because the widget found may be nested
    // and have another origin than the canvas.
    const QPointF local = below->mapFromGlobal(event->globalPosition());
    QMouseEvent copy(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
        event->buttons(), event->modifiers(), event->pointingDevice());
    // A later time than the original, so that the gesture recognisers take it as the press it is.
    copy.setTimestamp(event->timestamp() + 1);
    // sendEvent delivers before it returns, so a copy on the stack is enough.
    QApplication::sendEvent(below, &copy);
    return true;
}

void CanvasView::mousePressEvent(QMouseEvent* event)
{
    // The answer is kept for the release, which reports a touch only if its press was taken here.
    m_pressTaken = pointInside(event->position(), event);
    if (!m_pressTaken)
        forwardPress(event);
    // Accepted in both cases: the view beneath has already had its copy, and an ignored press
    // would go on to the parent as well.
    event->accept();
}

void CanvasView::wheelEvent(QWheelEvent* event)
{
    QWidget* below = widgetBelow(event->position());
    if (!below) {
        event->ignore();
        return;
    }
    QWheelEvent copy(below->mapFromGlobal(event->globalPosition()), event->globalPosition(), event->pixelDelta(),
        event->angleDelta(), event->buttons(), event->modifiers(), event->phase(), event->inverted(), event->source(),
        event->pointingDevice());
    QApplication::sendEvent(below, &copy);
    // Passes on the answer of the view beneath, so a wheel step it did not use can still travel to
    // the canvas's parents.
    event->setAccepted(copy.isAccepted());
}

void CanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double-click event in place of the second press, so it is handled as one. A
    // forwarded copy keeps the double-click type.
    mousePressEvent(event);
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool taken = m_pressTaken;
    // Reset before the delegate is called, so one press leads to at most one report.
    m_pressTaken = false;
    event->accept();
    // A recogniser that takes the touches over ends the press far outside: that touch did not end here.
    if (taken && rect().contains(event->position().toPoint()))
        touchEnded(event->position());
}

void CanvasView::touchEnded(const QPointF& point)
{
    if (!delegate)
        return;
    // In the modes none and pan an ended touch is not reported; drags have their own reports.
    if (m_gesture == CanvasGesture::touch)
        delegate->canvasViewEnded(this, point);
    else if (m_gesture == CanvasGesture::tap)
        delegate->tap(point);
}

// ---- Drags

void CanvasView::endDrag(platform::GestureRecognizer& recognizer)
{
    Q_UNUSED(recognizer);
    // Callers run this before they notify the delegate, which therefore already finds panBegan
    // false when it hears of the end.
    panBegan = false;
    m_dragRecognizer = nullptr;
}

void CanvasView::handlePanGesture(platform::PanGestureRecognizer& recognizer)
{
    if (m_gesture != CanvasGesture::pan)
        return;
    const QPointF translation = recognizer.translation(this);
    // Setting the translation back to zero makes each step carry only the movement since the last
    // one: a pointer at 3 and then at 8 points gives steps of 3 and 5.
    recognizer.setTranslation(QPointF(), this);
    switch (recognizer.state()) {
    case platform::GestureRecognizer::State::began:
        panBegan = true;
        m_dragRecognizer = &recognizer;
        break;
    case platform::GestureRecognizer::State::changed:
        // Steps count only after a `began` seen in pan mode; a drag that was under way before the
        // mode changed moves nothing.
        if (panBegan && delegate)
            delegate->canvasViewPanMove(this, translation);
        break;
    case platform::GestureRecognizer::State::ended:
        endDrag(recognizer);
        if (delegate)
            delegate->canvasViewPanMove(this, std::nullopt);
        break;
    case platform::GestureRecognizer::State::cancelled:
    case platform::GestureRecognizer::State::failed:
        // A drag the platform took away ends like one let go, or the canvas would keep every touch
        // (panBegan) and the owner would wait for its closing report.
        if (panBegan && m_dragRecognizer == &recognizer) {
            endDrag(recognizer);
            if (delegate)
                delegate->canvasViewPanMove(this, std::nullopt);
        }
        break;
    default:
        break;
    }
}

void CanvasView::handleCirclePanGesture(platform::PanGestureRecognizer& recognizer)
{
    auto* handle = qobject_cast<CanvasHandle*>(recognizer.view());
    // A ring of two entries is a single vertex and its closing copy, which has no edge to redraw.
    // Two vertices, with three entries, are the least that can be dragged.
    if (m_gesture != CanvasGesture::pan || !handle || circlePoints.size() <= 2)
        return;
    const QPointF translation = recognizer.translation(this);
    recognizer.setTranslation(QPointF(), this);
    // Leaves the ring open: A, B, C, A is reported as A, B, C. It stays so until drawViewCircles
    // closes it again.
    auto finish = [&] {
        endDrag(recognizer);
        circlePoints.removeLast(); // the closing copy of the first vertex
        if (delegate)
            delegate->canvasViewUpdate(this, circlePoints);
    };
    switch (recognizer.state()) {
    case platform::GestureRecognizer::State::began:
        panBegan = true;
        m_dragRecognizer = &recognizer;
        // No second handle moves until the handles are laid out anew.
        for (platform::View* other : subviewViews()) {
            if (other == handle)
                continue;
            for (platform::GestureRecognizer* r : other->gestureRecognizers())
                other->removeGestureRecognizer(r);
        }
        break;
    case platform::GestureRecognizer::State::changed:
        if (panBegan) {
            // The old centre is read before the move because update() finds the vertex by it.
            // Handle and ring have to move together, or the next step would find no match.
            const QPointF old = handle->centre();
            handle->setCentre(old + translation);
            update(old, handle->centre());
        }
        break;
    case platform::GestureRecognizer::State::ended:
        finish();
        break;
    case platform::GestureRecognizer::State::cancelled:
    case platform::GestureRecognizer::State::failed:
        // Ends like a drag let go where it stands, so the owner redraws and the map takes touches again.
        if (panBegan && m_dragRecognizer == &recognizer)
            finish();
        break;
    default:
        break;
    }
}

void CanvasView::update(const QPointF& from, const QPointF& to)
{
    QColor segment = color;
    segment.setAlphaF(0.7);
    const int count = int(circlePoints.size());
    int vertex = -1;
    // Takes the first match, so a drag of the first vertex works on index 0 and not on its closing
    // copy at the end.
    for (int i = 0; i < count; ++i) {
        if (circlePoints.at(i) == from) {
            vertex = i;
            break;
        }
    }
    if (vertex >= 0) {
        circlePoints[vertex] = to;
        // Before index 0 comes the last real vertex, not the closing copy: in A, B, C, A the count
        // is 4, and 4 - 2 = 2 is C. The copy keeps the old position of A during the drag; no line
        // is drawn to it then, and it is dropped at the end.
        const int previous = vertex > 0 ? vertex - 1 : count - 2;
        // During the drag only the two edges that meet at the vertex are shown; the rest of the
        // picture is erased in the same pass.
        drawContext([&](QPainter& painter) {
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()), Qt::transparent);
            drawContextLine(painter, circlePoints.at(previous), circlePoints.at(vertex), segment);
            if (vertex + 1 < count)
                drawContextLine(painter, circlePoints.at(vertex), circlePoints.at(vertex + 1), segment);
        });
        return;
    }
    // A mid-point handle: its first step makes it a vertex of the edge it stood on.
    for (int i = 1; i < count; ++i) {
        if (midpoint(circlePoints.at(i - 1), circlePoints.at(i)) == from) {
            // With a handle on the edge BC of A, B, C, A, i is 2 and the ring becomes A, B, X, C,
            // A. The next step finds X among the vertices above. On the closing edge the new point
            // goes in before the final copy, so the ring stays closed and i + 1 exists.
            circlePoints.insert(i, to);
            drawContext([&](QPainter& painter) {
                painter.setCompositionMode(QPainter::CompositionMode_Clear);
                painter.fillRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()), Qt::transparent);
                drawContextLine(painter, circlePoints.at(i - 1), circlePoints.at(i), segment);
                drawContextLine(painter, circlePoints.at(i), circlePoints.at(i + 1), segment);
            });
            return;
        }
    }
    // Neither a vertex nor a mid-point matched: the picture is erased and the ring stays
    // unchanged.
    clearContext();
}
