#pragma once

#include "platform/map/MapProjection.h"
#include "platform/map/MapStyle.h"
#include "platform/map/TileURLTemplate.h"
#include "platform/net/ImageLoader.h"

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QUrl>

#include <unordered_map>

namespace platform::map {

// The raster background of a map: 256-point z/x/y tiles from a URL template ("{z}", "{x}" and
// "{y}" stand for the tile's numbers), at the whole zoom nearest the camera's and scaled to it.
// Tiles load through an image loader of their own (its own disk folder and limits), so map
// tiles never push other images out of the shared cache. Around the view one ring of tiles is
// fetched ahead at low priority; loads of tiles gone further than that are cancelled. A tile
// that failed is asked for again only once it has left the view and comes back. While the camera flies
// somewhere, the tiles of where it goes load from the start, and the levels it passes on the way load
// nothing: each frame draws, for a tile not at hand, the nearest coarser one that is, scaled (which a
// view waiting for its tiles shows too). Otherwise every flight would fetch and keep the tiles of every
// level it crossed, a different handful each time, as many as its frames happened to catch.
class MapTileLayer : public QObject
{
    Q_OBJECT

public:
    static constexpr int tileSize = 256;
    static constexpr qint64 memoryCapacity = 64 * 1024 * 1024;
    static constexpr qint64 diskCapacity = 200 * 1024 * 1024;

    explicit MapTileLayer(QObject* parent = nullptr);
    ~MapTileLayer() override;

    // The loader every map's tiles go through: "map-tiles" in FileLocations::caches().
    static ImageLoader& sharedTileLoader();

    QString urlTemplate() const { return m_template ? m_template->text() : QString(); }
    // Text that is not a tile address template (empty, say) leaves only the placeholder.
    void setUrlTemplate(const QString& urlTemplate);

    int maximumTileZoom() const { return m_maxTileZoom; }
    void setMaximumTileZoom(int zoom);
    void setStyle(const MapStyle& style);

    // The whole zoom whose tiles are drawn for a camera zoom.
    int tileZoomFor(double zoom) const;

    // How many levels up a missing tile's stand-in is looked for.
    static constexpr int coarserLevels = 8;

    // Works out the tiles the view needs, loads what is missing and cancels loads gone far. With a
    // `destination` (the camera in flight), the destination's tiles are the ones loaded and kept.
    void update(const MapProjection& projection, const std::optional<MapProjection>& destination = std::nullopt);
    // Paints the tiles (placeholders where none is there yet) for a projection without bearing;
    // the caller turns the painter for the bearing.
    void paint(QPainter& painter, const MapProjection& projection);

    // For tests: how many loads are under way, and which have failed.
    int pendingLoads() const { return int(m_loads.size()); }
    bool hasFailed(int z, int x, int y) const;
    bool isLoading(int z, int x, int y) const;

Q_SIGNALS:
    void tileArrived();

private:
    struct Range
    {
        int z = 0;
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    };
    Range rangeFor(const MapProjection& projection, int grow) const;
    QString keyFor(int z, int x, int y) const;
    QPixmap* prepared(const QString& key);
    // Draws the part of the nearest coarser tile at hand that covers tile z/x/y into `target`; false when
    // none is. `looked` keeps what one drawing found for each coarser tile (the missing tiles of a view
    // share a few), so a view of placeholders costs a handful of look-ups, not levels times tiles.
    bool paintCoarser(QPainter& painter, int z, int x, int y, const QRect& target, QHash<quint64, QPixmap>& looked);
    void startLoad(int z, int x, int y, ImagePriority priority);

    std::optional<TileURLTemplate> m_template;
    int m_maxTileZoom = 19;
    MapStyle m_style;
    std::unordered_map<QString, ImageLoadHandle> m_loads;
    QSet<QString> m_failed;
    QCache<QString, QPixmap> m_prepared;
};

} // namespace platform::map
