#pragma once

#include "MapGeography.h"

#include <QColor>
#include <QImage>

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

    // The tile at `scale` 1 (256 pixels a side) or 2 (512, the same ground in finer detail).
    // Needs a QGuiApplication (fonts); call only for a tile isTile() accepts.
    static QImage draw(const MapGeography& geography, int zoom, int x, int y, int scale = 1);
};

} // namespace standin
