#pragma once

#include "store/Database.h"
#include "seed/MapGeography.h"

#include <QColor>
#include <QImage>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace standin {

// The map pictures of the sample market: its z/x/y tiles, each drawn once and then kept on disk
// beside the database, and static map images composed from those tiles with a marker at the
// centre. The geography is read from the database at the first drawing.
class MapTiles
{
public:
    static constexpr int kMaxStaticSize = 640;
    // The zooms of the app's maps (city to buildings: its maps go no further out or in), the only
    // tiles the tile route serves and the only ones kept on disk.
    static constexpr int kFirstServedZoom = 10;
    static constexpr int kLastServedZoom = 19;

    // `cacheFolder` holds the drawn tiles; an empty one keeps none (the tiles of an in-memory
    // database are drawn every time).
    MapTiles(Database& database, std::string cacheFolder);

    // "<database>.tiles" beside a database file; empty for an in-memory database.
    static std::string cacheFolderFor(const std::string& databasePath);
    // Removes every kept tile, so a market seeded anew is drawn anew. False when some remain.
    static bool emptyCache(const std::string& cacheFolder);

    // The PNG bytes of a tile at `scale` 1 (256 pixels) or 2 (512); nothing for a tile address
    // TileRenderer::isTile() refuses or a zoom outside kFirstServedZoom–kLastServedZoom. A tile away
    // from the market is the open sea, answered from memory, neither drawn nor kept. Needs a
    // QGuiApplication.
    std::optional<std::string> tilePng(int zoom, int x, int y, int scale = 1);

    // Whether the tile shows any of the market: it meets the city's bounds widened by a tenth of the
    // city's size, and by a tile at least, on every side (room for its shore, labels and names).
    bool showsMarket(int zoom, int x, int y);

    struct StaticMap
    {
        double latitude = 0;
        double longitude = 0;
        int zoom = 0; // 0–20
        int width = 0; // 1–kMaxStaticSize, in points
        int height = 0;
        int scale = 1; // 1 or 2 pixels a point
    };
    // A PNG of width × scale by height × scale pixels centred on the point, composed from the
    // tiles (at `scale`), with a marker whose tip is at the centre. The caller checks the ranges.
    std::string staticMapPng(const StaticMap& map);

    static QColor markerColor() { return QColor(234, 67, 53); }

private:
    struct Tile
    {
        std::string png;
        QImage image; // set when it was drawn just now
    };
    Tile tile(int zoom, int x, int y, int scale);
    std::string tilePath(int zoom, int x, int y, int scale) const;
    const MapGeography& geography();

    Database& m_database;
    const std::string m_cacheFolder;
    std::once_flag m_geographyLoaded;
    std::once_flag m_seaDrawn;
    Tile m_sea[2]; // the open sea at scale 1 and 2
    std::unique_ptr<const MapGeography> m_geography;
};

} // namespace standin
