/*
 * Downloads the map tiles around a view and paints them, with enlarged parts of coarser tiles or
 * the placeholder colour where a tile is not ready. update decides what to load and what to
 * cancel; paint starts no downloads and draws what is in memory. A tile goes from the shared
 * loader's memory through the style into m_prepared. One key made from the tile's URL links the
 * running loads, the failures and the prepared pixmaps.
 */
#include "platform/map/MapTileLayer.h"

#include "platform/core/FileLocations.h"

#include <QDir>

#include <cmath>

namespace platform::map {

namespace {
int wrap(int x, int n)
{
    // The remainder takes the sign of x in C++, so column -1 of 4 gives -1 here and 3 after the
    // correction.
    const int r = x % n;
    return r < 0 ? r + n : r;
}
} // namespace

MapTileLayer::MapTileLayer(QObject* parent)
    : QObject(parent)
    , m_prepared(160) // tiles held ready to draw: a tablet screen and its ring, twice over
{
}

MapTileLayer::~MapTileLayer() = default;

ImageLoader& MapTileLayer::sharedTileLoader()
{
    // Made on first use and shared by all layers. The loader is never deleted, so it outlives each
    // layer that uses it.
    static ImageLoader* loader = [] {
        auto* made = new ImageLoader(QDir(FileLocations::caches()).filePath(QStringLiteral("map-tiles")));
        made->setMemoryCapacity(memoryCapacity);
        made->setDiskCapacity(diskCapacity);
        return made;
    }();
    return *loader;
}

void MapTileLayer::setUrlTemplate(const QString& urlTemplate)
{
    std::optional<TileURLTemplate> parsed = TileURLTemplate::fromText(urlTemplate);
    // A text that does not parse compares as an empty one.
    if ((parsed ? parsed->text() : QString()) == this->urlTemplate())
        return;
    m_template = std::move(parsed);
    // These three hold keys of the old template's URLs. Dropping the loads also cancels them.
    m_loads.clear();
    m_failed.clear();
    m_prepared.clear();
}

void MapTileLayer::setMaximumTileZoom(int zoom)
{
    // The upper limit keeps 1 << z within an int and tile indexes within the 29 bits that
    // paintCoarser packs them into.
    m_maxTileZoom = std::clamp(zoom, 0, 24);
}

void MapTileLayer::setStyle(const MapStyle& style)
{
    if (style.drawsTilesLike(m_style))
        return;
    m_style = style;
    // Prepared pixmaps have the old style baked in. The loader's images are unstyled, so tiles
    // still in its memory are restyled without a new download.
    m_prepared.clear();
}

int MapTileLayer::tileZoomFor(double zoom) const
{
    // The nearest level is taken: 12.4 uses tiles of zoom 12, and 12.5 those of zoom 13.
    return std::clamp(int(std::lround(zoom)), 0, m_maxTileZoom);
}

QString MapTileLayer::keyFor(int z, int x, int y) const
{
    return m_template ? ImageLoader::cacheKey(m_template->url(z, x, y)) : QString();
}

MapTileLayer::Range MapTileLayer::rangeFor(const MapProjection& projection, int grow) const
{
    Range range;
    range.z = tileZoomFor(projection.camera().zoom);
    const double tileMapSize = mapWorldWidth / std::exp2(range.z);
    const MapRect visible = projection.visibleMapRect();
    if (visible.isNull())
        return range;
    const int n = 1 << range.z;
    // Columns may be negative or beyond n - 1, and callers wrap them for the key. Rows are cut to
    // the world instead, because the map does not repeat to the north or south.
    range.x0 = int(std::floor(visible.minX() / tileMapSize)) - grow;
    // The small step back keeps a view that ends exactly on a tile edge from claiming the next
    // tile, of which it shows nothing.
    range.x1 = int(std::floor((visible.maxX() - 1e-6) / tileMapSize)) + grow;
    range.y0 = std::max(0, int(std::floor(visible.minY() / tileMapSize)) - grow);
    range.y1 = std::min(n - 1, int(std::floor((visible.maxY() - 1e-6) / tileMapSize)) + grow);
    // Never more than the world across, however far out the view reaches.
    if (range.x1 - range.x0 + 1 > n)
        range.x1 = range.x0 + n - 1;
    return range;
}

void MapTileLayer::startLoad(int z, int x, int y, ImagePriority priority)
{
    const int n = 1 << z;
    const int wx = wrap(x, n);
    const QString key = keyFor(z, wx, y);
    // A failed tile is not retried here; it has to wait until update drops its key.
    if (m_loads.count(key) || m_failed.contains(key) || m_prepared.contains(key))
        return;
    ImageLoader& loader = sharedTileLoader();
    if (!loader.imageFromMemory(key).isNull())
        return;
    // A memory hit answers inside load(); the slot is made first so the answer finds it.
    m_loads.emplace(key, ImageLoadHandle());
    ImageLoadHandle handle = loader.load(
        m_template->url(z, wx, y), priority,
        [this, key](const ImageLoadResult& result) {
            m_loads.erase(key);
            if (!result.succeeded()) {
                m_failed.insert(key);
                return;
            }
            Q_EMIT tileArrived();
        },
        this);
    // If the answer has already come, the callback has removed the slot. Storing the handle again
    // would leave the tile marked as loading for good.
    if (const auto it = m_loads.find(key); it != m_loads.end())
        it->second = std::move(handle);
}

void MapTileLayer::update(const MapProjection& projection, const std::optional<MapProjection>& destination)
{
    if (!m_template || projection.viewSize().isEmpty())
        return;
    // In flight only where the camera goes counts: the frames on the way draw what is at hand.
    const MapProjection& goal = destination && !destination->viewSize().isEmpty() ? *destination : projection;
    // Visible tiles load at high priority and a ring of one tile around them at low. Loads are
    // cancelled only beyond two tiles, so small moves back and forth do not stop and restart them.
    const Range visible = rangeFor(goal, 0);
    const Range ring = rangeFor(goal, 1);
    const Range keep = rangeFor(goal, 2);
    // The three ranges come from the same projection and so share one zoom, which makes this n
    // right for all of them.
    const int n = 1 << visible.z;

    QSet<QString> kept;
    for (int y = keep.y0; y <= keep.y1; ++y)
        for (int x = keep.x0; x <= keep.x1; ++x)
            kept.insert(keyFor(keep.z, wrap(x, n), y));
    for (auto it = m_loads.begin(); it != m_loads.end();) {
        if (!kept.contains(it->first))
            it = m_loads.erase(it); // the handle's end cancels the download
        else
            ++it;
    }
    QSet<QString> around;
    for (int y = ring.y0; y <= ring.y1; ++y)
        for (int x = ring.x0; x <= ring.x1; ++x)
            around.insert(keyFor(ring.z, wrap(x, n), y));
    // Failures out of sight are forgotten, so the tile is asked for again when it returns.
    m_failed.removeIf([&](const QString& key) { return !around.contains(key); });

    for (int y = visible.y0; y <= visible.y1; ++y)
        for (int x = visible.x0; x <= visible.x1; ++x)
            startLoad(visible.z, x, y, ImagePriority::High);
    for (int y = ring.y0; y <= ring.y1; ++y)
        for (int x = ring.x0; x <= ring.x1; ++x)
            if (y < visible.y0 || y > visible.y1 || x < visible.x0 || x > visible.x1)
                startLoad(ring.z, x, y, ImagePriority::Low);
}

QPixmap* MapTileLayer::prepared(const QString& key)
{
    if (QPixmap* ready = m_prepared.object(key))
        return ready;
    const QImage image = sharedTileLoader().imageFromMemory(key);
    if (image.isNull())
        return nullptr;
    auto* pixmap = new QPixmap(QPixmap::fromImage(m_style.applyTo(image)));
    m_prepared.insert(key, pixmap);
    // The cache owns the pixmap and may delete it during insert, so it is looked up again instead
    // of returning the local pointer. The result is only good until a later insert.
    return m_prepared.object(key);
}

bool MapTileLayer::paintCoarser(
    QPainter& painter, int z, int x, int y, const QRect& target, QHash<quint64, QPixmap>& looked)
{
    // The nearest level is tried first. Each level up halves the column and row, so x must already
    // be wrapped and not negative.
    for (int up = 1; up <= coarserLevels && up <= z; ++up) {
        // The zoom takes the top 6 bits, the column and row 29 bits each.
        const quint64 id = (quint64(z - up) << 58) | (quint64(x >> up) << 29) | quint64(y >> up);
        auto found = looked.find(id);
        if (found == looked.end()) {
            // Kept by value: a later tile made ready may push this one out of the prepared cache.
            const QPixmap* ready = prepared(keyFor(z - up, x >> up, y >> up));
            // A miss is stored as a null pixmap, so neighbours under the same coarser tile do not
            // search for it again.
            found = looked.insert(id, ready ? *ready : QPixmap());
        }
        const QPixmap& tile = *found;
        if (tile.isNull())
            continue;
        // Two levels up, a 256 pixel tile is cut into 4 by 4 parts of 64 pixels. Column 13 lies in
        // coarse column 3, and 13 & 3 is 1, so its part starts at pixel 64.
        const double side = double(tile.width()) / double(1 << up);
        const int mask = (1 << up) - 1;
        const QRectF source((x & mask) * side, (y & mask) * side, side, side);
        painter.drawPixmap(QRectF(target), tile, source);
        return true;
    }
    return false;
}

void MapTileLayer::paint(QPainter& painter, const MapProjection& projection)
{
    const QColor placeholder = m_style.placeholderColor();
    if (!m_template) {
        painter.fillRect(QRectF(QPointF(0, 0), projection.viewSize()), placeholder);
        return;
    }
    const Range range = rangeFor(projection, 0);
    const int n = 1 << range.z;
    const double tileMapSize = mapWorldWidth / n;
    QHash<quint64, QPixmap> coarser;
    for (int y = range.y0; y <= range.y1; ++y) {
        for (int x = range.x0; x <= range.x1; ++x) {
            // The unwrapped column gives the place in the view, while the wrapped one below picks
            // the picture. Column -1 is thus drawn west of the world's edge with the easternmost
            // tile.
            const QPointF topLeft = projection.pointForMapPoint({ x * tileMapSize, y * tileMapSize });
            const QPointF bottomRight = projection.pointForMapPoint({ (x + 1) * tileMapSize, (y + 1) * tileMapSize });
            const QRectF target(topLeft, bottomRight);
            // Whole-point edges leave no hairline seams between neighbouring tiles.
            const QRect snapped(QPoint(int(std::floor(target.left())), int(std::floor(target.top()))),
                QPoint(int(std::ceil(target.right())) - 1, int(std::ceil(target.bottom())) - 1));
            if (QPixmap* tile = prepared(keyFor(range.z, wrap(x, n), y)))
                painter.drawPixmap(snapped, *tile);
            else if (!paintCoarser(painter, range.z, wrap(x, n), y, snapped, coarser))
                painter.fillRect(snapped, placeholder);
        }
    }
    // Beyond the poles there are no tiles.
    const QPointF top = projection.pointForMapPoint({ 0, 0 });
    const QPointF bottom = projection.pointForMapPoint({ 0, mapWorldWidth });
    const QSizeF size = projection.viewSize();
    // A top edge below the view's upper border leaves a strip that the tile loop did not paint;
    // the bottom is handled alike.
    if (top.y() > 0)
        painter.fillRect(QRectF(0, 0, size.width(), top.y()), placeholder);
    if (bottom.y() < size.height())
        painter.fillRect(QRectF(0, bottom.y(), size.width(), size.height() - bottom.y()), placeholder);
}

bool MapTileLayer::hasFailed(int z, int x, int y) const
{
    // The column must already lie in the world, because stored keys are made from wrapped columns.
    return m_failed.contains(keyFor(z, x, y));
}

bool MapTileLayer::isLoading(int z, int x, int y) const
{
    // False covers tiles that have arrived, have failed or were not asked for.
    return m_loads.count(keyFor(z, x, y)) > 0;
}

} // namespace platform::map
