/*
 * Turns touches on a map and on the canvas over it into coordinates, offers them to the data
 * source and draws what the data source then holds. No vertex is stored here: the list is read or
 * passed in anew for a drawing, because screen points hold only for the current camera and view
 * size. A camera move empties the canvas and leaves a line on the map; when the camera rests, both
 * are drawn again. Conversions go through the map's projection, so setupSubview() must have run
 * before anything can be drawn or converted.
 */
#include "Veltmoor/Boundary/CustomBoundaryView.h"

#include "Veltmoor/Results/MapViewHelpers.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "Veltmoor/Extension/Geometry.h"
#include "platform/map/CameraUpdate.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/map/PolylineOverlay.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

using platform::map::Coordinate;

CustomBoundaryView::CustomBoundaryView(QWidget* parent)
    : platform::View(parent)
{
}

CustomBoundaryView::~CustomBoundaryView()
{
    // The map is still alive while this body runs and would go on reporting to an object that is
    // being destroyed.
    if (m_mapView)
        m_mapView->model().setDelegate(nullptr);
}

void CustomBoundaryView::setupSubview(const QColor& drawingColor)
{
    // A second call changes nothing, not even the colour; setDrawingColor() is the way to change
    // that later.
    if (m_mapView)
        return;
    color = drawingColor;

    m_mapView = new platform::map::MapView;
    m_mapView->setFrame(bounds());
    // From here on the map can report events although canvas and label do not exist yet; the
    // handlers therefore test their pointers.
    m_mapView->model().setDelegate(this);
    m_mapView->model().setRotateGestures(false);
    m_mapView->model().setAccessibilityElementsHidden(false);
    MapViewHelpers::useAppTiles(*m_mapView);
    MapViewHelpers::setVeltmoorPosition(*m_mapView);
    m_mapView->setUserInteractionEnabled(true);
    MapViewHelpers::setDefaultZoomRange(*m_mapView);
    MapViewHelpers::showLocation(*m_mapView, true);
    m_mapTap = new platform::TapGestureRecognizer(
        [this](platform::GestureRecognizer& r) { handleMapsTagGesture(static_cast<platform::TapGestureRecognizer&>(r)); });
    // The map's own taps (on its overlays) and its drags go on as before.
    m_mapTap->setRecognizesSimultaneously(true);
    m_mapView->addGestureRecognizer(m_mapTap);
    addSubview(m_mapView);

    // Added after the map and before the prompt: the order of adding is the stacking order, so the
    // canvas lies over the map and the prompt over both.
    m_canvasView = new CanvasView(bounds());
    m_canvasView->delegate = this;
    m_canvasView->color = color;
    m_canvasView->setGesture(CanvasGesture::tap);
    m_canvasView->setUserInteractionEnabled(true);
    addSubview(m_canvasView);

    m_label = new platform::Label;
    m_label->setTextColor(Qt::white);
    m_label->setBackgroundColor(QColor::fromRgbF(38 / 255.0, 53 / 255.0, 69 / 255.0, 0.65));
    m_label->setFont(UIFont::boldFont(11));
    m_label->setTextAlignment(platform::TextAlignment::Center);
    m_label->setHidden(true);
    addSubview(m_label);
    layoutSubviews();
}

void CustomBoundaryView::layoutSubviews()
{
    // Compared before the map gets its new frame, since afterwards the two sizes would agree and
    // the redrawing below would be skipped.
    const bool resized = m_mapView && m_mapView->model().viewSize() != bounds().size();
    if (m_mapView) {
        m_mapView->setFrame(bounds());
        // Every conversion between canvas points and coordinates goes through the map's projection,
        // which must know the size the canvas has now.
        m_mapView->layoutIfNeeded();
    }
    // Until the user works on it, the map shows the area it opened on at whatever size it takes.
    if (resized)
        applyOpeningFrame();
    if (m_canvasView)
        m_canvasView->setFrame(bounds());
    // A new size moves every coordinate on the screen, as a camera move does: draw again where they are.
    if (resized && m_canvasView && dataSource && !dataSource->coordinates().isEmpty()) {
        // drawLines() renews the line on the map; drawEditingCircles() then empties the canvas
        // once more, so the handles are what stays on it. The other way round would leave lines
        // and dots there instead.
        drawLines(dataSource->coordinates());
        drawEditingCircles(dataSource->coordinates());
    }
    if (m_label) {
        // A view 320 wide gives a prompt 280 wide, 20 in from either side; a view narrower than 40
        // gives width zero instead of a negative one.
        m_label->setFrame(QRectF(20, m_labelTop, std::max(0.0, bounds().width() - 40), 30));
        // A pill: rounded by half its height.
        m_label->setCornerRadius(UIViewExtension::halfHeight(m_label));
        m_label->setClipsToBounds(true);
    }
}

void CustomBoundaryView::setLabel(const std::optional<QString>& text)
{
    if (!m_label)
        return;
    if (text) {
        m_label->setText(*text);
        m_label->setHidden(false);
    } else {
        m_label->setHidden(true);
    }
}

void CustomBoundaryView::setGesture(CanvasGesture gesture)
{
    if (m_canvasView)
        m_canvasView->setGesture(gesture);
}

void CustomBoundaryView::setDrawingColor(const QColor& drawingColor)
{
    color = drawingColor;
    if (m_canvasView)
        m_canvasView->color = drawingColor;
}

void CustomBoundaryView::setMapViewStyle(const QUrl& url)
{
    if (m_mapView)
        MapViewHelpers::setStyle(*m_mapView, url);
}

void CustomBoundaryView::zoomToCoordinates(const QList<Coordinate>& coordinates)
{
    if (m_mapView)
        MapViewHelpers::zoomToCoordinates(*m_mapView, coordinates);
}

void CustomBoundaryView::showCoordinates(const QList<Coordinate>& coordinates)
{
    if (!m_mapView || coordinates.isEmpty())
        return;
    // The box starts as the first vertex alone and grows, so a single vertex gives a box without
    // extent. An empty list has returned above and leaves an earlier opening area in force.
    platform::map::CoordinateBounds bounds(coordinates.first(), coordinates.first());
    for (const Coordinate& coordinate : coordinates)
        bounds = bounds.including(coordinate);
    m_openingFrame = bounds;
    applyOpeningFrame();
}

void CustomBoundaryView::applyOpeningFrame()
{
    if (!m_mapView || !m_openingFrame)
        return;
    // A framing asked for earlier and still on its way must not move the map after this one.
    MapViewHelpers::supersedePendingZoom(*m_mapView);
    // The camera move can come back through mapWillMove() to notifyActivity(), which would drop
    // the opening area as if the user had moved the map. The flag prevents that, and putting back
    // its former value keeps an outer call's flag set should calls nest.
    const bool framing = std::exchange(m_applyingOpeningFrame, true);
    m_mapView->model().moveCamera(platform::map::CameraUpdate::fit(*m_openingFrame));
    m_applyingOpeningFrame = framing;
}

QPointF CustomBoundaryView::point(const Coordinate& coordinate) const
{
    return m_mapView ? MapViewHelpers::point(*m_mapView, coordinate) : QPointF();
}

void CustomBoundaryView::setLabelYOffse(double offset)
{
    m_labelTop = offset;
    layoutSubviews();
}

void CustomBoundaryView::setVeltmoorCoordinate()
{
    if (m_mapView)
        MapViewHelpers::setVeltmoorPosition(*m_mapView);
}

// Overlays, line pointer and user data go together. The data is keyed by overlay address, so an
// entry left behind could be found for a later overlay at the same address.
void CustomBoundaryView::clear()
{
    if (m_mapView)
        m_mapView->model().clear();
    m_progressLine.reset();
    m_userData.clear();
    if (m_canvasView)
        m_canvasView->clear();
}

void CustomBoundaryView::replaceProgressLine(const QList<Coordinate>& coordinates)
{
    if (!m_mapView)
        return;
    // However long the drawing, the map holds one line of the boundary in progress.
    if (m_progressLine)
        m_mapView->model().removeOverlay(m_progressLine.get());
    m_progressLine = MapViewHelpers::addLines(*m_mapView, coordinates, color, 2);
}

void CustomBoundaryView::drawPolygon(
    const std::optional<QList<Coordinate>>& coordinates, const QColor& polygonColor, const QVariant& userData, bool enableEdit)
{
    if (!m_mapView || !coordinates || coordinates->isEmpty())
        return;
    auto polygon = MapViewHelpers::addPolygon(*m_mapView, *coordinates, polygonColor);
    m_userData.insert(polygon.get(), userData);
    if (enableEdit) {
        // The outline is not remembered as the progress line, so it stays until clear(), while
        // replaceProgressLine() swaps only its own line.
        MapViewHelpers::addPolygonline(*m_mapView, *coordinates, polygonColor, 3);
        drawEditingCircles(coordinates);
    }
}

void CustomBoundaryView::drawLines(const std::optional<QList<Coordinate>>& coordinates)
{
    if (!m_mapView || !m_canvasView || !coordinates || coordinates->isEmpty())
        return;
    replaceProgressLine(*coordinates);
    const QList<QPointF> points = MapViewHelpers::points(*m_mapView, *coordinates);
    m_canvasView->clear();
    m_canvasView->drawPolygonLines(points);
    m_canvasView->drawCircles(points);
}

void CustomBoundaryView::drawEditingCircles(const std::optional<QList<Coordinate>>& coordinates)
{
    if (!m_mapView || !m_canvasView || !coordinates || coordinates->isEmpty())
        return;
    const QList<QPointF> points = MapViewHelpers::points(*m_mapView, *coordinates);
    m_canvasView->clear();
    m_canvasView->drawDraggableCircles(points, isShapeClose);
}

// ---- Offers and reports

void CustomBoundaryView::notifyActivity()
{
    // The user works on the map: a later change of its size keeps the camera where they left it.
    if (!m_applyingOpeningFrame)
        m_openingFrame.reset();
    if (delegate)
        delegate->shouldShowBoundaryView(this);
}

void CustomBoundaryView::offerCoordinate(const Coordinate& coordinate)
{
    notifyActivity();
    // The data source takes the vertex in during shouldAddCoordinate(), so the list fetched next
    // already contains it. When it answers false, nothing is drawn from here.
    if (dataSource && dataSource->shouldAddCoordinate(coordinate))
        drawLines(dataSource->coordinates());
}

void CustomBoundaryView::handleMapsTagGesture(platform::TapGestureRecognizer& recognizer)
{
    if (!m_mapView || recognizer.state() != platform::GestureRecognizer::State::ended)
        return;
    const QList<Coordinate> tapped = MapViewHelpers::coordinates(*m_mapView, { recognizer.location(m_mapView) });
    if (!tapped.isEmpty())
        offerCoordinate(tapped.first());
}

// Touches that begin, move, end or tap on the canvas all make the same offer; the data source
// decides which of them become vertices.
void CustomBoundaryView::canvasViewBegan(CanvasView*, const QPointF& touch)
{
    if (m_mapView)
        offerCoordinate(MapViewHelpers::coordinate(*m_mapView, touch).first);
}

void CustomBoundaryView::canvasViewMoved(CanvasView*, const QPointF& touch)
{
    if (m_mapView)
        offerCoordinate(MapViewHelpers::coordinate(*m_mapView, touch).first);
}

void CustomBoundaryView::canvasViewEnded(CanvasView*, const QPointF& touch)
{
    if (m_mapView)
        offerCoordinate(MapViewHelpers::coordinate(*m_mapView, touch).first);
}

void CustomBoundaryView::tap(const QPointF& touch)
{
    if (m_mapView)
        offerCoordinate(MapViewHelpers::coordinate(*m_mapView, touch).first);
}

void CustomBoundaryView::canvasViewPanMove(CanvasView*, std::optional<QPointF> translation)
{
    notifyActivity();
    if (!dataSource || !m_mapView)
        return;
    const QList<Coordinate> coordinates = dataSource->coordinates();
    QList<QPointF> points = MapViewHelpers::points(*m_mapView, coordinates);
    if (!translation) {
        drawEditingCircles(coordinates);
        return;
    }
    // The offset is added to the vertices as the data source holds them now, so reports add up:
    // two of (5, 0) move the shape by 10 if the first was taken over.
    for (QPointF& point : points)
        point += *translation;
    dataSource->newCoordinates(MapViewHelpers::coordinates(*m_mapView, points));
}

void CustomBoundaryView::canvasViewUpdate(CanvasView*, const QList<QPointF>& points)
{
    if (!m_mapView)
        return;
    QList<Coordinate> coordinates = MapViewHelpers::coordinates(*m_mapView, points);
    if (!dataSource)
        return;
    // A point that did not move keeps its vertex exactly: a trip through the projection and back may
    // change the last bits, and the undo history tells a moved vertex from the others by equality.
    const QList<Coordinate> current = dataSource->coordinates();
    const QList<QPointF> currentPoints = MapViewHelpers::points(*m_mapView, current);
    for (int i = 0; i < points.size(); ++i) {
        // Looked up by position, not by index, so an added point does not disturb its neighbours:
        // with current points [a, b] and reported [a, m, b], a and b get their stored vertices
        // back and only m keeps the converted coordinate.
        const qsizetype at = currentPoints.indexOf(points.at(i));
        if (at >= 0)
            coordinates[i] = current.at(at);
    }
    dataSource->newCoordinates(coordinates);
}

bool CustomBoundaryView::canvasViewContains(CanvasView* canvas, const QPointF& point)
{
    if (m_isMapMoving)
        return false;
    if (dataSource && m_mapView
        && PointExtension::containedBy(point, MapViewHelpers::points(*m_mapView, dataSource->coordinates())))
        return true;
    // A drag already under way goes on when the finger leaves the shape.
    return canvas && canvas->panBegan;
}

QPointF CustomBoundaryView::pointIn(CanvasView*, int index)
{
    if (!dataSource || !m_mapView)
        return QPointF(0, 0);
    const QList<Coordinate> coordinates = dataSource->coordinates();
    if (index < 0 || index >= coordinates.size())
        return QPointF(0, 0);
    return point(coordinates.at(index));
}

// ---- The map's events

void CustomBoundaryView::mapWillMove(platform::map::MapModel&, bool)
{
    notifyActivity();
    m_isMapMoving = true;
    // The camera is first placed while the map is being built, before the canvas exists.
    if (m_canvasView)
        m_canvasView->clear();
    // While the camera moves the boundary shows as a line on the map, which moves with it.
    if (dataSource) {
        const QList<Coordinate> coordinates = dataSource->coordinates();
        if (!coordinates.isEmpty())
            replaceProgressLine(coordinates);
    }
}

void CustomBoundaryView::mapIdleAtCamera(platform::map::MapModel&, const platform::map::CameraPosition&)
{
    m_isMapMoving = false;
    if (!dataSource)
        return;
    // Same pair and order as in layoutSubviews(): the line on the map, then the handles on the
    // emptied canvas. An empty list makes both return at once.
    drawLines(dataSource->coordinates());
    drawEditingCircles(dataSource->coordinates());
}

void CustomBoundaryView::mapDidTapOverlay(platform::map::MapModel&, platform::map::Overlay& overlay)
{
    notifyActivity();
    // An overlay without an entry, such as the progress line or an outline, reports an invalid
    // QVariant.
    if (delegate)
        delegate->didTapPolygon(m_userData.value(&overlay));
}
