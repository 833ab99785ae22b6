#pragma once

#include "platform/map/AnnotationSurface.h"
#include "platform/map/MapModel.h"
#include "platform/map/MapTileLayer.h"
#include "platform/ui/View.h"

#include <optional>

namespace platform {
class PanGestureRecognizer;
class PinchGestureRecognizer;
class TapGestureRecognizer;
} // namespace platform

namespace platform::map {

// A slippy map: raster tiles from a URL template, the model's overlays and markers drawn as
// vectors above them, then annotation views and the my-location dot. Drag pans (a quick
// release glides on), the wheel and a pinch zoom about their point, a double click zooms in
// one level about it, a click taps the model.
class MapView : public View
{
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    MapModel& model() { return m_model; }
    const MapModel& model() const { return m_model; }
    MapTileLayer& tileLayer() { return m_tiles; }
    // Made on first use.
    AnnotationSurface& annotations();

    QString tileURLTemplate() const { return m_tiles.urlTemplate(); }
    // "{z}", "{x}" and "{y}" stand for a tile's numbers; empty shows only the placeholder.
    void setTileURLTemplate(const QString& urlTemplate);

    // Where the my-location dot stands while the model's my-location layer is on: the device's
    // position while the app may use it; otherwise none.
    std::optional<Coordinate> myLocation() const;

    // How long a marker's pop takes.
    static constexpr double popDurationMs = 250;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Everything the map shows, as it stands now.
    void drawMap(QPainter& painter);
    // Something the map shows has changed: the kept picture of it is stale.
    void changedSinceDrawn();
    void paintMarkers(QPainter& painter, const MapProjection& projection);
    void paintAnnotations(QPainter& painter, const MapProjection& projection);
    void paintMyLocation(QPainter& painter, const MapProjection& projection);
    void zoomInAbout(const QPointF& point);
    void keepPopping();

    MapModel m_model;
    MapTileLayer m_tiles;
    AnnotationSurface* m_annotations = nullptr;
    PanGestureRecognizer* m_pan = nullptr;
    PinchGestureRecognizer* m_pinch = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    TapGestureRecognizer* m_doubleTap = nullptr;
    QPointF m_lastTranslation;
    qreal m_lastScale = 1;
    quint64 m_popTicker = 0;
    QImage m_pin; // the default pin at the pixel ratio last painted at
    // The map as last drawn while at rest, copied on the frames after while nothing changes.
    QImage m_picture;
    bool m_changedSinceDrawn = true;
    bool m_drewLiveViews = false; // the last drawing held views that may change unannounced
};

} // namespace platform::map
