#pragma once

#include "Database.h"
#include "MapGeography.h"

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

    // `cacheFolder` holds the drawn tiles; an empty one keeps none (the tiles of an in-memory
    // database are drawn every time).
    MapTiles(Database& database, std::string cacheFolder);

    // "<database>.tiles" beside a database file; empty for an in-memory database.
    static std::string cacheFolderFor(const std::string& databasePath);
    // Removes every kept tile, so a market seeded anew is drawn anew. False when some remain.
    static bool emptyCache(const std::string& cacheFolder);

    // The PNG bytes of a tile at `scale` 1 (256 pixels) or 2 (512); nothing for a tile address
    // TileRenderer::isTile() refuses. Needs a QGuiApplication.
    std::optional<std::string> tilePng(int zoom, int x, int y, int scale = 1);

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
    std::unique_ptr<const MapGeography> m_geography;
};

} // namespace standin
