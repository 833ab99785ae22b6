#pragma once

#include "platform/map/AnnotationSurface.h"
#include "platform/map/MapModel.h"
#include "platform/map/MapTileLayer.h"
#include "platform/ui/HardwareKeys.h"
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
//
// The keyboard (HardwareKeys): the map is one stop in the Tab order. Held by the map itself, the arrows pan it
// by a step, Page Up/Down by a screen, and Tab goes on to its first pin. Held by a pin or a cluster (those that
// show, in reading order), the arrows go to the previous or next one, Home and End to the first and last,
// Return and Space tap it, Escape closes what its tap opened (else gives the focus back to the map itself),
// Shift+Tab goes back to the map itself and Tab on past the map. +, = and − (the keypad's too) zoom about the
// centre either way. A key's move is a gesture's: the map's owner follows it as it follows a drag.
class MapView : public View, public KeyGroup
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
    // An arrow pans by this much of the map's width (height).
    static constexpr double panStepFraction = 0.125;

    // The pins and clusters the keys move through, those that show, in reading order.
    QList<std::shared_ptr<Marker>> focusablePins() const;
    // The pin holding the keyboard focus (none: the map itself, or the map holds none).
    std::shared_ptr<Marker> focusedPin() const;
    // Gives the pin the focus within the map (null: the map itself); the map must hold Qt's focus for it to show.
    void setFocusedPin(const std::shared_ptr<Marker>& pin);

    bool keyGroupKeyPressed(QKeyEvent* event) override;
    QRect keyGroupFocusRect() const override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void layoutSubviews() override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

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
    // A key's pan or zoom, reported as a gesture's.
    void panByKey(const QPointF& delta);
    void zoomByKey(double levels);
    // The focused pin's frame in the map, if it shows.
    std::optional<QRectF> focusedPinFrame() const;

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
    std::weak_ptr<Marker> m_focusedPin;
};

} // namespace platform::map
