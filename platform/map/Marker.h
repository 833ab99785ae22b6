#pragma once

#include "platform/map/MapPoint.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <any>
#include <memory>

namespace platform::map {

class MapModel;

// How a marker comes onto the map.
enum class MarkerAnimation { none, pop };

// A point of interest drawn as an icon standing on its position. The icon is an image, a view
// (drawn from a picture of it) or, with neither, the map's default pin. Markers move at once
// when their position changes: they never glide. Markers are held by shared pointers: the map
// keeps the markers on it alive, and subclasses may carry what they stand for.
class Marker : public std::enable_shared_from_this<Marker>
{
public:
    Marker() = default;
    explicit Marker(const Coordinate& position);
    virtual ~Marker();
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;

    static std::shared_ptr<Marker> markerWithPosition(const Coordinate& position);

    Coordinate position() const { return m_position; }
    void setPosition(const Coordinate& position);
    // The map point of the position (NaN for an invalid one).
    MapPoint mapPoint() const { return m_mapPoint; }

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    QImage icon() const { return m_icon; }
    void setIcon(const QImage& icon);
    // The marker owns the view (unless it has a parent) and deletes the one it replaces.
    QWidget* iconView() const { return m_iconView.data(); }
    void setIconView(QWidget* view);
    // While on, the icon view is drawn as it is now at every paint; while off, the map keeps
    // the last picture it took of it.
    bool tracksViewChanges() const { return m_tracksViewChanges; }
    void setTracksViewChanges(bool tracks);

    // The point of the icon placed on the position, in fractions of its size: (0.5, 1) is the
    // middle of the bottom edge.
    QPointF groundAnchor() const { return m_groundAnchor; }
    void setGroundAnchor(const QPointF& anchor);
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    int zIndex() const { return m_zIndex; }
    void setZIndex(int zIndex);
    MarkerAnimation appearAnimation() const { return m_appearAnimation; }
    void setAppearAnimation(MarkerAnimation animation) { m_appearAnimation = animation; }

    // Whatever the caller wants to carry with the marker.
    const std::any& userData() const { return m_userData; }
    void setUserData(std::any data) { m_userData = std::move(data); }

    MapModel* map() const { return m_map; }
    // Puts the marker on `map` (taking it off the map it was on), or off with null. Only a
    // marker held by a shared pointer can be put on a map.
    void setMap(MapModel* map);

    // What the icon looks like now: the image, the view's picture, or a null image when the
    // map's default pin stands in.
    QImage iconPicture();
    // The icon's size in points (the default pin's when there is no icon).
    QSizeF iconSize() const;
    // Where the icon is drawn in a view whose point for the position is `anchorPoint`.
    QRectF iconFrame(const QPointF& anchorPoint) const;

    static QSizeF defaultPinSize();
    // When its pop began on the animation clock; negative when it has none.
    double appearStartMs() const { return m_appearedAtMs; }

protected:
    // Asks the map to draw again.
    void changed();

private:
    friend class MapModel;

    Coordinate m_position;
    MapPoint m_mapPoint { 0, 0 };
    QString m_title;
    QImage m_icon;
    QPointer<QWidget> m_iconView;
    QImage m_viewPicture;
    bool m_tracksViewChanges = true;
    QPointF m_groundAnchor { 0.5, 1.0 };
    double m_opacity = 1;
    int m_zIndex = 0;
    MarkerAnimation m_appearAnimation = MarkerAnimation::none;
    std::any m_userData;
    MapModel* m_map = nullptr;
    quint64 m_order = 0; // when it was put on the map; breaks z-index ties
    double m_appearedAtMs = -1; // start of the pop, on the animation clock
};

} // namespace platform::map
