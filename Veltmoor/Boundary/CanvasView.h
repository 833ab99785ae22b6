#pragma once

#include "platform/ui/View.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class GestureRecognizer;
class PanGestureRecognizer;
class ShapeLayer;
} // namespace platform

// What the canvas does with touches: nothing, report ended touches, report taps, or edit (drag handles
// and the whole shape).
enum class CanvasGesture : int { none = 0, touch = 1, tap = 2, pan = 3 };
std::optional<CanvasGesture> canvasGestureFromRawValue(int rawValue);

class CanvasView;

// How the canvas reports to its owner, in canvas points. A touch is given by where it is on the canvas.
class NotifyTouchEvents
{
public:
    virtual ~NotifyTouchEvents() = default;
    virtual void canvasViewBegan(CanvasView* canvas, const QPointF& touch) = 0;
    virtual void canvasViewMoved(CanvasView* canvas, const QPointF& touch) = 0;
    // A touch ended on the canvas in touch mode.
    virtual void canvasViewEnded(CanvasView* canvas, const QPointF& touch) = 0;
    // A touch ended on the canvas in tap mode.
    virtual void tap(const QPointF& touch) = 0;
    // One step of a drag of the whole shape, with the movement since the last step; none closes the drag.
    virtual void canvasViewPanMove(CanvasView* canvas, std::optional<QPointF> translation) = 0;
    // The vertices after a handle drag, once it ends.
    virtual void canvasViewUpdate(CanvasView* canvas, const QList<QPointF>& points) = 0;
    // Whether the canvas takes a touch at `point` (off the handles, in pan mode).
    virtual bool canvasViewContains(CanvasView* canvas, const QPointF& point) = 0;
    virtual QPointF pointIn(CanvasView* canvas, int index) = 0;
};

// One draggable handle of the canvas: a 25-point round view with a small circle in it, standing on a
// vertex or on the mid-point of a long edge. It keeps its centre exactly (a widget's frame is whole
// pixels), because a drag finds its vertex by comparing centres.
class CanvasHandle : public platform::View
{
    Q_OBJECT

public:
    CanvasHandle(const QPointF& centre, double tappableLength, QWidget* parent = nullptr);

    QPointF centre() const { return m_centre; }
    void setCentre(const QPointF& centre);
    double tappableLength() const { return m_length; }
    // The small circle drawn in the handle.
    std::shared_ptr<platform::ShapeLayer> circle;

private:
    QPointF m_centre;
    double m_length;
};

// The transparent drawing overlay the boundary map lays over its map: it paints a provisional outline
// (segments and dots) into its own image, carries the draggable vertex and mid-point handles of a
// closed boundary, decides which touches it takes (the rest reach the map beneath) and reports taps,
// whole-shape drags and handle drags to its delegate. It knows only its own points; the owner converts.
class CanvasView : public platform::View
{
    Q_OBJECT

public:
    static constexpr double minimumMidpointDistance = 75.0;
    static constexpr double circleDimension = 5;
    static constexpr double brushWidth = 2;
    static constexpr double opacity = 1;
    static constexpr double tappableLength = 25;

    explicit CanvasView(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Not owned; the owner outlives its canvas.
    NotifyTouchEvents* delegate = nullptr;
    // From the start of a drag (of a handle or of the whole shape) to its end.
    bool panBegan = false;
    // The drawing colour: segments, dots and the ring of each vertex handle.
    QColor color = QColor(255, 149, 0);
    // The closed ring of the boundary being edited: its vertices, then the first again.
    QList<QPointF> circlePoints;

    CanvasGesture gesture() const { return m_gesture; }
    void setGesture(CanvasGesture gesture);

    // The painted picture, one pixel per point, transparent where nothing is painted.
    const QImage& image() const { return m_image; }

    // Erases the picture and removes every handle; circlePoints stays.
    void clear();
    void clearContext();
    // Handles at the points (vertex handles, and mid-point handles on edges longer than
    // minimumMidpointDistance when `showMidPoint`); old handles are not removed.
    void drawDraggableCircles(const std::optional<QList<QPointF>>& points, bool showMidPoint = true);
    // Segments between consecutive points, not closed.
    void drawPolygonLines(const std::optional<QList<QPointF>>& points);
    // One dot per point.
    void drawCircles(const std::optional<QList<QPointF>>& points);
    void drawLines(const QList<QPointF>& points) { drawPolygonLines(points); }
    // The closed outline.
    void drawPolygon(const QList<QPointF>& points);

    QList<CanvasHandle*> handles() const;
    // The recognisers of whole-shape drags attached to the canvas.
    QList<platform::PanGestureRecognizer*> panRecognizers() const;

    // Off the handles, only pan mode takes touches, and only where the delegate says so.
    bool pointInside(const QPointF& point, QEvent* event = nullptr) const override;

    // The recogniser actions (tests drive them with recognisers of their own).
    void handlePanGesture(platform::PanGestureRecognizer& recognizer);
    void handleCirclePanGesture(platform::PanGestureRecognizer& recognizer);
    // A touch that ended on the canvas, at `point`.
    void touchEnded(const QPointF& point);

    static QPointF midpoint(const QPointF& point1, const QPointF& point2);

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The wheel (and a pinch on a trackpad) zooms the map beneath.
    void wheelEvent(QWheelEvent* event) override;

private:
    // One paint into the picture; the picture follows the canvas's size.
    template<typename Paint> void drawContext(Paint paint);
    void drawContextLine(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& color) const;
    void drawContextCircle(QPainter& painter, const QPointF& at) const;
    CanvasHandle* drawViewCircle(const QPointF& at, double radius, double lineWidth,
        const std::optional<QColor>& borderColor, const std::optional<QColor>& backgroundColor);
    void drawViewCircles(const QList<QPointF>& points, bool showMidPoint);
    // The live redraw of a handle drag, from the handle's old centre to its new one.
    using platform::View::update;
    void update(const QPointF& from, const QPointF& to);
    void endDrag(platform::GestureRecognizer& recognizer);
    // A press the canvas does not take goes to the view beneath it.
    bool forwardPress(QMouseEvent* event);
    // What lies beneath the canvas at `point`, in the canvas's own superview.
    QWidget* widgetBelow(const QPointF& point);

    CanvasGesture m_gesture = CanvasGesture::none;
    QImage m_image;
    QPointer<platform::PanGestureRecognizer> m_panRecognizer;
    QPointer<platform::GestureRecognizer> m_dragRecognizer;
    bool m_pressTaken = false;
};
