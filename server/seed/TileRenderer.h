#pragma once

#include "seed/MapGeography.h"

#include <QColor>
#include <QImage>
#include <QRectF>

#include <vector>

namespace standin {

// Draws the 256-pixel z/x/y map tiles of the sample market with QPainter on a QImage: water with
// the city's land (its neighborhoods widened by a shore band), parks, the street grid with its
// avenues, neighborhood outlines and names at city zooms, street names from zoom 16, the city's
// name below city zooms. Nothing depends on the clock, a random source or the order tiles are
// drawn in: labels are laid out over the whole map at a zoom, so a label cut by a tile edge
// continues on the next tile.
class TileRenderer
{
public:
    static constexpr int kTileSize = 256;
    static constexpr int kMinZoom = 0;
    static constexpr int kMaxZoom = 20;
    // The first and last zoom that show neighborhoods; below them the city's name shows.
    static constexpr int kFirstCityZoom = 11;
    static constexpr int kLastCityZoom = 14;
    static constexpr int kFirstStreetNameZoom = 16;

    static QColor waterColor() { return QColor(170, 211, 223); }
    static QColor landColor() { return QColor(242, 239, 233); }

    // Whether (zoom, x, y) names a tile: zoom from kMinZoom to kMaxZoom, x and y from 0 to 2^zoom − 1.
    static bool isTile(int zoom, int x, int y);

    // A street's name as the map writes it at a zoom: centred at `centre` (world coordinates) on its
    // stretch, along it (an avenue's reads upwards).
    struct StreetLabel
    {
        QString name;
        QPointF centre;
        MapGeography::Stretch stretch;
    };
    // The street names written at `zoom` whose centres lie in `area` (world coordinates), laid out over
    // the whole map so every tile agrees: from zoom 16 a street's name on each stretch that a building
    // stands by and where it fits, on every other stretch of the rest at zoom 16 and on every one closer
    // in; an avenue's on each stretch a building stands by and about every 360 pixels along the rest,
    // never over another. Needs a QGuiApplication (fonts).
    static std::vector<StreetLabel> streetLabels(const MapGeography& geography, int zoom, const QRectF& area);

    // The tile at `scale` 1 (256 pixels a side) or 2 (512, the same ground in finer detail).
    // Needs a QGuiApplication (fonts); call only for a tile isTile() accepts.
    static QImage draw(const MapGeography& geography, int zoom, int x, int y, int scale = 1);
};

} // namespace standin
