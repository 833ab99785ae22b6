#pragma once

#include "platform/map/GeoJsonParser.h"
#include "platform/map/Marker.h"
#include "platform/map/PolygonOverlay.h"

#include <QColor>
#include <QString>

#include <optional>
#include <variant>

namespace platform::map {

class MapModel;

// How every shape of a GeoJSON layer is drawn. Without colours the overlays keep their own
// defaults.
struct GeoJsonStyle
{
    QString styleID;
    std::optional<QColor> strokeColor;
    std::optional<QColor> fillColor;
    double width = 1;
    QString title;
};

// Draws GeoJSON features on a map with one style: a polygon overlay per polygon and a marker
// per point, in the features' order. The layer remembers what it drew so it can take it all
// off again and title it.
class GeoJsonLayer
{
public:
    using Drawn = std::variant<std::shared_ptr<PolygonOverlay>, std::shared_ptr<Marker>>;

    GeoJsonLayer(MapModel* map, const QList<GeoJsonFeature>& features, const GeoJsonStyle& style = {});
    ~GeoJsonLayer() = default;

    const GeoJsonStyle& style() const { return m_style; }
    void setStyle(const GeoJsonStyle& style) { m_style = style; }

    // Puts the features on the map (what an earlier render put there is taken off first).
    void render();
    // Takes everything the layer drew off the map.
    void clear();
    // What the layer drew, in drawing order.
    const QList<Drawn>& drawn() const { return m_drawn; }
    // Titles every drawn shape `label` + "+" + its index in drawing order, from 0.
    void titleOverlays(const QString& label);

private:
    MapModel* m_map;
    QList<GeoJsonFeature> m_features;
    GeoJsonStyle m_style;
    QList<Drawn> m_drawn;
};

} // namespace platform::map
