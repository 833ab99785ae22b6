/*
 * Turns parsed GeoJSON features into markers and polygon overlays, puts them on a MapModel and
 * holds shared pointers to them in m_drawn. Rendering again replaces the earlier shapes, so a
 * style set afterwards shows only after the next render(). Titling works on the same list: it
 * reaches only what is drawn at that moment, and the next render() brings the style's title back.
 */
#include "platform/map/GeoJsonLayer.h"

#include "platform/map/MapModel.h"

namespace platform::map {

GeoJsonLayer::GeoJsonLayer(MapModel* map, const QList<GeoJsonFeature>& features, const GeoJsonStyle& style)
    : m_map(map)
    , m_features(features)
    , m_style(style)
{
}

void GeoJsonLayer::render()
{
    clear();
    if (!m_map)
        return;
    for (const GeoJsonFeature& feature : m_features) {
        for (const GeoJsonGeometry& geometry : feature.geometries) {
            if (geometry.kind == GeoJsonGeometry::Kind::Point) {
                auto marker = Marker::markerWithPosition(geometry.point);
                marker->setTitle(m_style.title);
                m_map->addMarker(marker);
                m_drawn.append(marker);
                continue;
            }
            // Without an outline there is nothing to draw, and first() must not be called on an
            // empty list.
            if (geometry.polygon.rings.isEmpty())
                continue;
            auto overlay = PolygonOverlay::polygon(MutablePath(geometry.polygon.rings.first()));
            QList<MutablePath> holes;
            for (qsizetype i = 1; i < geometry.polygon.rings.size(); ++i)
                holes.append(MutablePath(geometry.polygon.rings[i]));
            overlay->setHoles(holes);
            if (m_style.strokeColor)
                overlay->setStrokeColor(*m_style.strokeColor);
            if (m_style.fillColor)
                overlay->setFillColor(*m_style.fillColor);
            overlay->setStrokeWidth(m_style.width);
            overlay->setTitle(m_style.title);
            m_map->addOverlay(overlay);
            m_drawn.append(overlay);
        }
    }
}

void GeoJsonLayer::clear()
{
    for (const Drawn& item : std::exchange(m_drawn, {})) {
        std::visit([](const auto& shape) { shape->setMap(nullptr); }, item);
    }
}

void GeoJsonLayer::titleOverlays(const QString& label)
{
    for (qsizetype i = 0; i < m_drawn.size(); ++i) {
        // Markers and polygons share one numbering: label "zone" with three shapes gives "zone+0",
        // "zone+1" and "zone+2".
        const QString title = label + QLatin1Char('+') + QString::number(i);
        std::visit([&](const auto& shape) { shape->setTitle(title); }, m_drawn[i]);
    }
}

} // namespace platform::map
