#include "seed/MapTiles.h"

#include "seed/TileRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cerrno>
#include <cmath>

#include <sys/stat.h>

namespace standin {

namespace {

std::string pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A map pin, its tip at the origin, in points.
QPainterPath markerShape()
{
    QPainterPath pin;
    pin.moveTo(0, 0);
    pin.cubicTo(-2.5, -8, -11, -14, -11, -24);
    pin.arcTo(QRectF(-11, -35, 22, 22), 180, -180);
    pin.cubicTo(11, -14, 2.5, -8, 0, 0);
    pin.closeSubpath();
    return pin;
}

// Makes `root` and the folders below it on the way to `folder` that are missing, each readable by
// the owner only, as the database beside them is. False when one cannot be made.
bool makeOwnerOnlyFolders(const std::string& root, const std::string& folder)
{
    for (size_t end = root.size();; end = folder.find('/', end + 1)) {
        if (::mkdir(folder.substr(0, end).c_str(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            return true;
    }
}

} // namespace

MapTiles::MapTiles(Database& database, std::string cacheFolder)
    : m_database(database)
    , m_cacheFolder(std::move(cacheFolder))
{
    // A folder kept by an earlier run may have been made open to every user.
    if (!m_cacheFolder.empty())
        ::chmod(m_cacheFolder.c_str(), S_IRWXU);
}

std::string MapTiles::cacheFolderFor(const std::string& databasePath)
{
    if (databasePath.empty() || databasePath == ":memory:")
        return std::string();
    return databasePath + ".tiles";
}

bool MapTiles::emptyCache(const std::string& cacheFolder)
{
    if (cacheFolder.empty())
        return true;
    QDir folder(QString::fromStdString(cacheFolder));
    return !folder.exists() || folder.removeRecursively();
}

const MapGeography& MapTiles::geography()
{
    std::call_once(m_geographyLoaded,
        [this] { m_geography = std::make_unique<const MapGeography>(MapGeography::fromDatabase(m_database)); });
    return *m_geography;
}

std::string MapTiles::tilePath(int zoom, int x, int y, int scale) const
{
    if (m_cacheFolder.empty())
        return std::string();
    return m_cacheFolder + "/" + std::to_string(zoom) + "/" + std::to_string(x) + "/" + std::to_string(y)
        + (scale == 2 ? "@2x" : "") + ".png";
}

bool MapTiles::showsMarket(int zoom, int x, int y)
{
    const MapGeography& map = geography();
    if (!map.hasCity())
        return false;
    const QRectF city = map.cityBounds();
    const double size = std::ldexp(1.0, -zoom);
    // Room for the shore band, and for names drawn across the city's edge: a tenth of the city, and a
    // tile at least (no label is wider).
    const double margin = std::max(std::max(city.width(), city.height()) / 10, size);
    const QRectF market = city.adjusted(-margin, -margin, margin, margin);
    return QRectF(x * size, y * size, size, size).intersects(market);
}

MapTiles::Tile MapTiles::tile(int zoom, int x, int y, int scale)
{
    // Away from the market there is only sea: one picture for all of it, so no address a caller
    // makes up costs a drawing or a file.
    if (!showsMarket(zoom, x, y)) {
        std::call_once(m_seaDrawn, [this] {
            for (int s = 1; s <= 2; ++s) {
                QImage sea(TileRenderer::kTileSize * s, TileRenderer::kTileSize * s, QImage::Format_RGB32);
                sea.fill(TileRenderer::waterColor());
                m_sea[s - 1] = { pngBytes(sea), sea };
            }
        });
        return m_sea[scale == 2 ? 1 : 0];
    }
    // Only the zooms the app's maps use are kept; a static map's other zooms are drawn each time.
    const bool kept = zoom >= kFirstServedZoom && zoom <= kLastServedZoom;
    const QString path = kept ? QString::fromStdString(tilePath(zoom, x, y, scale)) : QString();
    if (!path.isEmpty()) {
        QFile kept(path);
        if (kept.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = kept.readAll();
            if (!bytes.isEmpty())
                return { bytes.toStdString(), {} };
        }
    }
    Tile drawn;
    drawn.image = TileRenderer::draw(geography(), zoom, x, y, scale);
    drawn.png = pngBytes(drawn.image);
    if (!path.isEmpty()) {
        // Through a temporary file renamed into place, so a reader never sees half a tile; two
        // first requests for one tile write the same bytes. A tile that cannot be kept is still
        // answered.
        makeOwnerOnlyFolders(m_cacheFolder, path.left(path.lastIndexOf('/')).toStdString());
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(drawn.png.data(), static_cast<qint64>(drawn.png.size()));
            file.commit();
        }
    }
    return drawn;
}

std::optional<std::string> MapTiles::tilePng(int zoom, int x, int y, int scale)
{
    if (!TileRenderer::isTile(zoom, x, y) || (scale != 1 && scale != 2) || zoom < kFirstServedZoom
        || zoom > kLastServedZoom)
        return std::nullopt;
    return tile(zoom, x, y, scale).png;
}

std::string MapTiles::staticMapPng(const StaticMap& map)
{
    const int scale = map.scale == 2 ? 2 : 1;
    const int width = map.width * scale;
    const int height = map.height * scale;
    const std::int64_t tileCount = std::int64_t { 1 } << map.zoom;
    const double tilePixels = TileRenderer::kTileSize * scale;
    const QPointF centre = worldPoint(map.latitude, map.longitude) * (tilePixels * static_cast<double>(tileCount));
    // The picture's corner on whole pixels of the map, so tiles land on whole pixels.
    const auto left = static_cast<std::int64_t>(std::floor(centre.x() - width / 2.0));
    const auto top = static_cast<std::int64_t>(std::floor(centre.y() - height / 2.0));
    const auto size = static_cast<std::int64_t>(tilePixels);
    auto firstTile = [size](std::int64_t pixel) { return pixel >= 0 ? pixel / size : -((-pixel + size - 1) / size); };

    QImage picture(width, height, QImage::Format_RGB32);
    // Beyond the map's top and bottom edges there is only sea.
    picture.fill(TileRenderer::waterColor());
    QPainter painter(&picture);
    for (std::int64_t ty = std::max<std::int64_t>(0, firstTile(top));
         ty <= std::min(tileCount - 1, firstTile(top + height - 1)); ++ty) {
        for (std::int64_t tx = firstTile(left); tx <= firstTile(left + width - 1); ++tx) {
            // East and west go round the world.
            const auto wrapped = static_cast<int>(((tx % tileCount) + tileCount) % tileCount);
            Tile piece = tile(map.zoom, wrapped, static_cast<int>(ty), scale);
            const QImage image
                = piece.image.isNull() ? QImage::fromData(QByteArray::fromStdString(piece.png), "PNG") : piece.image;
            painter.drawImage(
                QPointF(static_cast<double>(tx * size - left), static_cast<double>(ty * size - top)), image);
        }
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre.x() - static_cast<double>(left), centre.y() - static_cast<double>(top));
    painter.scale(scale, scale);
    painter.setPen(QPen(QColor(165, 39, 20), 1.0));
    painter.setBrush(markerColor());
    painter.drawPath(markerShape());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(QPointF(0, -24), 4, 4);
    painter.end();
    return pngBytes(picture);
}

} // namespace standin
