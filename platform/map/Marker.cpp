/*
 * Keeps a marker's state and turns it into what the map paints. Setters that affect the drawing
 * store their value and then call changed(), which notifies the map the marker is on, if any. The
 * picture comes from iconPicture() and its place from iconFrame(); both go by the view first, then
 * the image, then the default pin.
 */
#include "platform/map/Marker.h"

#include "platform/map/MapModel.h"

#include <QPainter>

#include <cmath>

namespace platform::map {

Marker::Marker(const Coordinate& position)
{
    setPosition(position);
}

Marker::~Marker()
{
    if (m_iconView && !m_iconView->parent())
        delete m_iconView.data();
}

std::shared_ptr<Marker> Marker::markerWithPosition(const Coordinate& position)
{
    return std::make_shared<Marker>(position);
}

void Marker::changed()
{
    if (m_map)
        m_map->contentDidChange();
}

void Marker::setPosition(const Coordinate& position)
{
    m_position = position;
    m_mapPoint = mapPointForCoordinate(position);
    changed();
}

void Marker::setTitle(const QString& title)
{
    m_title = title;
}

void Marker::setIcon(const QImage& icon)
{
    m_icon = icon;
    changed();
}

void Marker::setIconView(QWidget* view)
{
    // Setting the same view again must stop here, or the delete below would destroy the very view
    // being set.
    if (m_iconView == view)
        return;
    if (m_iconView && !m_iconView->parent())
        delete m_iconView.data();
    m_iconView = view;
    m_viewPicture = {};
    changed();
}

void Marker::setTracksViewChanges(bool tracks)
{
    if (m_tracksViewChanges == tracks)
        return;
    // The picture kept from now on is the view as it is now, also when it changed since it was last drawn.
    if (!tracks)
        iconPicture();
    // The flag flips only after iconPicture() has run: with tracking still on, that call renders
    // afresh instead of returning the kept picture.
    m_tracksViewChanges = tracks;
    changed();
}

void Marker::setGroundAnchor(const QPointF& anchor)
{
    if (!std::isfinite(anchor.x()) || !std::isfinite(anchor.y()))
        return;
    m_groundAnchor = anchor;
    changed();
}

void Marker::setOpacity(double opacity)
{
    // std::clamp would let NaN through, so it is turned away first.
    if (!std::isfinite(opacity))
        return;
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    changed();
}

void Marker::setZIndex(int zIndex)
{
    if (m_zIndex == zIndex)
        return;
    m_zIndex = zIndex;
    if (m_map)
        m_map->orderDidChange();
    changed();
}

void Marker::setMap(MapModel* map)
{
    MapModel::move(*this, map);
}

QImage Marker::iconPicture()
{
    if (!m_iconView)
        return m_icon;
    if (m_viewPicture.isNull() || m_tracksViewChanges) {
        QWidget* view = m_iconView.data();
        const QSize size = view->size();
        if (size.isEmpty()) {
            m_viewPicture = {};
            return m_viewPicture;
        }
        const qreal ratio = 2.0;
        // A 30 x 20 view gives a 60 x 40 pixel image, which at ratio 2 still measures 30 x 20
        // points.
        QImage picture(size * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        view->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        m_viewPicture = picture;
    }
    return m_viewPicture;
}

QSizeF Marker::defaultPinSize()
{
    return { 26, 40 };
}

QSizeF Marker::iconSize() const
{
    if (m_iconView)
        return m_iconView->size();
    if (!m_icon.isNull())
        return m_icon.deviceIndependentSize();
    return defaultPinSize();
}

QRectF Marker::iconFrame(const QPointF& anchorPoint) const
{
    const QSizeF size = iconSize();
    // The default 26 x 40 pin with anchor (0.5, 1) at point (100, 200) gets its top left corner at
    // (87, 160).
    return { anchorPoint.x() - size.width() * m_groundAnchor.x(), anchorPoint.y() - size.height() * m_groundAnchor.y(),
        size.width(), size.height() };
}

} // namespace platform::map
