#pragma once

#include "platform/map/CoordinateBounds.h"

#include "platform/ui/Delegate.h"
#include "Veltmoor/Boundary/CanvasView.h"
#include "platform/map/Coordinate.h"
#include "platform/map/MapModel.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace platform {
class Label;
class TapGestureRecognizer;
} // namespace platform
namespace platform::map {
class MapView;
class PolylineOverlay;
} // namespace platform::map

class CustomBoundaryView;

// The owner of the vertex list of the boundary being drawn or edited.
class CustomBoundaryViewDataSource : public platform::Delegate
{
public:
    virtual ~CustomBoundaryViewDataSource() = default;
    virtual QList<platform::map::Coordinate> coordinates() = 0;
    // A tapped coordinate: true when a vertex was added and the line is to be drawn again.
    virtual bool shouldAddCoordinate(const platform::map::Coordinate& coordinate) = 0;
    // The whole vertex list after a handle or the whole shape was dragged.
    virtual void newCoordinates(const QList<platform::map::Coordinate>& coordinates) = 0;
};

// Told of what the user does on the map.
class CustomBoundaryViewDelegate : public platform::Delegate
{
public:
    virtual ~CustomBoundaryViewDelegate() = default;
    // A polygon drawn with drawPolygon was tapped: its user data.
    virtual void didTapPolygon(const QVariant& userData) = 0;
    // The user touches the map (a tap, a drag, a camera move).
    virtual void shouldShowBoundaryView(CustomBoundaryView* view) = 0;
};

// The body of the boundary drawing screen: a map, the drawing canvas over the whole of it, and a prompt
// on top. Taps become coordinates offered to the data source; drags of a handle or of the whole shape
// become a new vertex list. Finished boundaries are translucent tappable polygons on the map; the
// boundary in progress is a line on the map and lines, dots or handles on the canvas, drawn again at
// the new screen places whenever the camera comes to rest. Main thread only.
class CustomBoundaryView : public platform::View, public NotifyTouchEvents, public platform::map::MapModelDelegate
{
    Q_OBJECT

public:
    explicit CustomBoundaryView(QWidget* parent = nullptr);
    ~CustomBoundaryView() override;

    // Not owned; set before setupSubview.
    platform::DelegateRef<CustomBoundaryViewDataSource> dataSource;
    platform::DelegateRef<CustomBoundaryViewDelegate> delegate;
    // The colour of the lines this view draws; also the canvas's.
    QColor color = QColor(255, 149, 0);
    // The boundary being worked on is closed: the canvas also shows mid-point handles.
    bool isShapeClose = false;

    // Builds the map, the canvas and the prompt, once.
    void setupSubview(const QColor& color);
    // A text (also an empty one) shows the prompt; none hides it and keeps its text.
    void setLabel(const std::optional<QString>& text);
    void setGesture(CanvasGesture gesture);
    // The next drawing uses the colour; nothing drawn is recoloured.
    void setDrawingColor(const QColor& color);
    void setMapViewStyle(const QUrl& url);
    // Animates the camera onto the coordinates (none: nothing).
    void zoomToCoordinates(const QList<platform::map::Coordinate>& coordinates);
    // Frames the coordinates at once, without a camera move to watch (where the map opens): taps made as it
    // shows land where they are meant. Applied once the map has its size when it has none yet.
    void showCoordinates(const QList<platform::map::Coordinate>& coordinates);
    QPointF point(const platform::map::Coordinate& coordinate) const;
    // Every polygon, line and marker off the map, and the canvas empty.
    void clear();
    // A finished boundary as a tappable translucent polygon; with `enableEdit` also its outline and
    // handles.
    void drawPolygon(const std::optional<QList<platform::map::Coordinate>>& coordinates, const QColor& color,
        const QVariant& userData = {}, bool enableEdit = false);
    // The open boundary being drawn: a line on the map, segments and dots on the canvas.
    void drawLines(const std::optional<QList<platform::map::Coordinate>>& coordinates);
    void drawEditingCircles(const std::optional<QList<platform::map::Coordinate>>& coordinates);
    void setLabelYOffse(double offset);
    void setVeltmoorCoordinate();

    platform::map::MapView* mapView() const { return m_mapView; }
    CanvasView* canvasView() const { return m_canvasView; }
    platform::Label* label() const { return m_label; }
    bool isMapMoving() const { return m_isMapMoving; }
    // The line of the boundary in progress on the map, if any.
    std::shared_ptr<platform::map::PolylineOverlay> progressLine() const { return m_progressLine; }
    platform::TapGestureRecognizer* mapTapRecognizer() const { return m_mapTap; }

    // The map's tap: a vertex offer at the tapped coordinate.
    void handleMapsTagGesture(platform::TapGestureRecognizer& recognizer);

    // NotifyTouchEvents
    void canvasViewBegan(CanvasView* canvas, const QPointF& touch) override;
    void canvasViewMoved(CanvasView* canvas, const QPointF& touch) override;
    void canvasViewEnded(CanvasView* canvas, const QPointF& touch) override;
    void tap(const QPointF& touch) override;
    void canvasViewPanMove(CanvasView* canvas, std::optional<QPointF> translation) override;
    void canvasViewUpdate(CanvasView* canvas, const QList<QPointF>& points) override;
    bool canvasViewContains(CanvasView* canvas, const QPointF& point) override;
    QPointF pointIn(CanvasView* canvas, int index) override;

    // The map's events
    void mapWillMove(platform::map::MapModel& map, bool gesture) override;
    void mapIdleAtCamera(platform::map::MapModel& map, const platform::map::CameraPosition& camera) override;
    void mapDidTapOverlay(platform::map::MapModel& map, platform::map::Overlay& overlay) override;

protected:
    void layoutSubviews() override;

private:
    void offerCoordinate(const platform::map::Coordinate& coordinate);
    void notifyActivity();
    // The one line of the boundary in progress, put on the map in place of the last one.
    void replaceProgressLine(const QList<platform::map::Coordinate>& coordinates);

    platform::map::MapView* m_mapView = nullptr;
    CanvasView* m_canvasView = nullptr;
    platform::Label* m_label = nullptr;
    platform::TapGestureRecognizer* m_mapTap = nullptr;
    bool m_isMapMoving = false;
    double m_labelTop = 72;
    std::shared_ptr<platform::map::PolylineOverlay> m_progressLine;
    // The area the map opened on, kept in sight across changes of size until the user works on the map.
    std::optional<platform::map::CoordinateBounds> m_openingFrame;
    bool m_applyingOpeningFrame = false;
    void applyOpeningFrame();
    QHash<const platform::map::Overlay*, QVariant> m_userData;
};
