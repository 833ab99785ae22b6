#pragma once

#include "platform/map/MapProjection.h"

#include <QColor>
#include <QPainter>
#include <QString>

#include <memory>

namespace platform::map {

class MapModel;

// A shape drawn on the map below the markers: circles, polygons and lines. Higher z-index is
// drawn above lower, then later-added above earlier. Only tappable overlays answer taps.
// An overlay with an invalid coordinate is left out: it is neither drawn nor tapped.
class Overlay : public std::enable_shared_from_this<Overlay>
{
public:
    virtual ~Overlay() = default;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    int zIndex() const { return m_zIndex; }
    void setZIndex(int zIndex);
    bool isTappable() const { return m_tappable; }
    void setTappable(bool tappable) { m_tappable = tappable; }

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    double strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(double width);
    // An invalid colour fills nothing.
    QColor fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color);

    MapModel* map() const { return m_map; }
    // Puts the overlay on `map` or, with null, takes it off. Only an overlay held by a shared
    // pointer can be put on a map.
    void setMap(MapModel* map);

    // Whether the overlay has what it needs to be drawn (valid coordinates, sensible sizes).
    virtual bool isDrawable() const = 0;
    virtual void paint(QPainter& painter, const MapProjection& projection) const = 0;
    // Whether a tap at `point` of the view lands on the overlay (its inside or its stroke).
    virtual bool contains(const QPointF& point, const MapProjection& projection) const = 0;

    // How far from a line a tap may land and still hit it, in points.
    static constexpr double tapTolerance = 8;

protected:
    Overlay(const QColor& stroke, const QColor& fill);
    void changed();
    QPen pen() const;

private:
    friend class MapModel;

    QString m_title;
    int m_zIndex = 0;
    bool m_tappable = false;
    QColor m_strokeColor;
    double m_strokeWidth = 1;
    QColor m_fillColor;
    MapModel* m_map = nullptr;
    quint64 m_order = 0;
};

// Distance in points from `point` to the segment a-b.
double distanceToSegment(const QPointF& point, const QPointF& a, const QPointF& b);

} // namespace platform::map
