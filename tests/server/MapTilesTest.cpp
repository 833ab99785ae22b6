// The map tiles and static map images of the sample market: what they show where, that they are
// the same bytes every time (kept on disk after the first drawing, emptied by a new seeding), and
// the errors for addresses and queries that name no picture.
#include "seed/MapTiles.h"
#include "seed/MapGeography.h"
#include "seed/TileRenderer.h"
#include "VeltmoorServer.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <future>

#include <sys/stat.h>

using namespace standin;

namespace {

// The city of the sample market lies around the app's default map centre.
constexpr double kCentreLatitude = 40.7237558;
constexpr double kCentreLongitude = -74.0026127;
constexpr double kSouthEdgeLatitude = kCentreLatitude - 0.06;
constexpr int kSeedSize = 400;

struct TileAddress
{
    int zoom;
    int x;
    int y;
    QPoint pixel; // where the point lies in the tile
};

TileAddress tileAt(double latitude, double longitude, int zoom)
{
    const QPointF world = worldPoint(latitude, longitude) * (TileRenderer::kTileSize * std::ldexp(1.0, zoom));
    const int x = static_cast<int>(std::floor(world.x() / TileRenderer::kTileSize));
    const int y = static_cast<int>(std::floor(world.y() / TileRenderer::kTileSize));
    return { zoom, x, y,
        QPoint(static_cast<int>(world.x()) - x * TileRenderer::kTileSize,
            static_cast<int>(world.y()) - y * TileRenderer::kTileSize) };
}

std::string tilePath(const TileAddress& tile)
{
    return "/tiles/" + std::to_string(tile.zoom) + "/" + std::to_string(tile.x) + "/" + std::to_string(tile.y) + ".png";
}

QImage decoded(const std::string& png)
{
    return QImage::fromData(QByteArray::fromStdString(png), "PNG");
}

// A seeded server on a thread of this process, on a free loopback port, with its database (and
// so its tile folder) in a temporary folder.
class MapTilesTest : public ::testing::Test
{
protected:
    void SetUp() override { server = start(databasePath()); }

    std::unique_ptr<VeltmoorServer> start(const std::string& database, int seedSize = kSeedSize)
    {
        std::string error;
        auto options = ServerOptions::parse(
            { "--port", "0", "--fast-hash", "--db", database, "--seed", "--seed-size", std::to_string(seedSize) },
            error);
        EXPECT_TRUE(options) << error;
        if (!options)
            return nullptr;
        auto started = std::make_unique<VeltmoorServer>(*options);
        EXPECT_TRUE(started->startInBackground(error)) << error;
        return started;
    }

    std::string databasePath() const { return dir.filePath(QStringLiteral("market.sqlite")).toStdString(); }

    static httplib::Result get(const VeltmoorServer& on, const std::string& path)
    {
        httplib::Client client("127.0.0.1", on.port());
        client.set_read_timeout(60, 0);
        return client.Get(path);
    }
    httplib::Result get(const std::string& path) const { return get(*server, path); }

    QImage tileImage(const TileAddress& tile) const
    {
        auto result = get(tilePath(tile));
        EXPECT_TRUE(result && result->status == 200) << tilePath(tile) << ": " << (result ? result->body : "no answer");
        return result ? decoded(result->body) : QImage();
    }

    testsupport::TempDir dir;
    std::unique_ptr<VeltmoorServer> server;
};

} // namespace

TEST_F(MapTilesTest, ATileIsDrawnOnceAndThenAnsweredFromDisk)
{
    ASSERT_TRUE(server);
    const TileAddress tile = tileAt(kCentreLatitude, kCentreLongitude, 14);
    auto first = get(tilePath(tile));
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200) << first->body;
    EXPECT_EQ(first->get_header_value("Content-Type"), "image/png");
    const QImage image = decoded(first->body);
    EXPECT_EQ(image.size(), QSize(256, 256));

    // Kept beside the database under its address.
    const QString kept = QString::fromStdString(MapTiles::cacheFolderFor(databasePath()))
        + QStringLiteral("/14/%1/%2.png").arg(tile.x).arg(tile.y);
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << kept.toStdString();
    EXPECT_EQ(file.readAll().toStdString(), first->body);
    file.close();

    auto again = get(tilePath(tile));
    ASSERT_TRUE(again && again->status == 200);
    EXPECT_EQ(again->body, first->body);

    // What is kept is what is answered: a kept tile is not drawn again.
    QImage marked(256, 256, QImage::Format_RGB32);
    marked.fill(Qt::magenta);
    ASSERT_TRUE(marked.save(kept, "PNG"));
    auto fromDisk = get(tilePath(tile));
    ASSERT_TRUE(fromDisk && fromDisk->status == 200);
    EXPECT_EQ(decoded(fromDisk->body).pixelColor(10, 10), QColor(Qt::magenta));
}

TEST_F(MapTilesTest, TheDatabaseItsLogAndTheKeptTilesAreReadableByTheirOwnerAlone)
{
    ASSERT_TRUE(server);
    const TileAddress tile = tileAt(kCentreLatitude, kCentreLongitude, 14);
    ASSERT_TRUE(get(tilePath(tile)));
    const std::string tiles = MapTiles::cacheFolderFor(databasePath());
    const std::string column = tiles + "/14/" + std::to_string(tile.x);
    const std::vector<std::string> files { databasePath(), databasePath() + "-wal", databasePath() + "-shm",
        column + "/" + std::to_string(tile.y) + ".png" };
    const std::vector<std::string> folders { tiles, tiles + "/14", column };
    auto mode = [](const std::string& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    auto expectOwnerOnly = [&](const char* when) {
        SCOPED_TRACE(when);
        for (const std::string& file : files)
            EXPECT_EQ(mode(file), 0600) << file;
        for (const std::string& folder : folders)
            EXPECT_EQ(mode(folder), 0700) << folder;
    };
    expectOwnerOnly("made by this run");

    // What an earlier run left open to everyone is closed by the next one, before it serves.
    server.reset();
    for (const std::string& file : files)
        ::chmod(file.c_str(), 0644);
    ::chmod(tiles.c_str(), 0755);
    server = start(databasePath());
    ASSERT_TRUE(server);
    EXPECT_EQ(mode(databasePath()), 0600);
    EXPECT_EQ(mode(tiles), 0700);
    ASSERT_TRUE(get(tilePath(tileAt(kCentreLatitude, kCentreLongitude, 13))));
    EXPECT_EQ(mode(databasePath() + "-wal"), 0600);
    EXPECT_EQ(mode(databasePath() + "-shm"), 0600);
}

TEST_F(MapTilesTest, TheCityIsLandWithItsShoreAndTheSeaAroundIsWater)
{
    ASSERT_TRUE(server);
    const QRgb water = TileRenderer::waterColor().rgb();
    const QRgb land = TileRenderer::landColor().rgb();

    // Every neighborhood's centre, at a city zoom: land (whatever streets or names lie on it).
    const MapGeography geography = [&] {
        std::string error;
        auto database = Database::open(databasePath(), error);
        EXPECT_TRUE(database) << error;
        return database ? MapGeography::fromDatabase(*database) : MapGeography();
    }();
    ASSERT_EQ(geography.neighborhoods().size(), 24u);
    for (const auto& neighborhood : geography.neighborhoods()) {
        SCOPED_TRACE(neighborhood.name.toStdString());
        const QPointF world = neighborhood.center * (256 * std::ldexp(1.0, 13));
        const TileAddress tile { 13, static_cast<int>(world.x()) / 256, static_cast<int>(world.y()) / 256,
            QPoint(static_cast<int>(world.x()) % 256, static_cast<int>(world.y()) % 256) };
        EXPECT_NE(tileImage(tile).pixel(tile.pixel), water);
    }

    // Just off the city's southern edge: the shore band, bare land, no street reaches it.
    const TileAddress shore = tileAt(kSouthEdgeLatitude - 0.0004, kCentreLongitude, 15);
    EXPECT_EQ(tileImage(shore).pixel(shore.pixel), land);
    // Far out of the city, and a tile of open sea on the other side of the world.
    const TileAddress sea = tileAt(kCentreLatitude - 0.12, kCentreLongitude - 0.2, 14);
    EXPECT_EQ(tileImage(sea).pixel(sea.pixel), water);
    const QImage farAway = tileImage({ 12, 3600, 1500, QPoint(128, 128) });
    EXPECT_EQ(farAway.pixel(0, 0), water);
    EXPECT_EQ(farAway.pixel(255, 255), water);
}

// Only the market's tiles at the app's zooms are drawn and kept: any other address a caller makes up
// is the open sea from memory, the same picture the renderer would draw there, and leaves no file.
TEST_F(MapTilesTest, ATileAwayFromTheMarketIsTheSeaAndLeavesNoFile)
{
    ASSERT_TRUE(server);
    const MapGeography geography = [&] {
        std::string error;
        auto database = Database::open(databasePath(), error);
        EXPECT_TRUE(database) << error;
        return database ? MapGeography::fromDatabase(*database) : MapGeography();
    }();
    const QDir cache(QString::fromStdString(MapTiles::cacheFolderFor(databasePath())));
    auto keptFiles = [&] {
        int count = 0;
        for (QDirIterator it(cache.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++count;
        return count;
    };
    const TileAddress nearby = tileAt(kSouthEdgeLatitude - 0.02, kCentreLongitude, 12);
    const TileAddress away[] = { { 19, 1000, 2000, {} }, { 19, 524287, 524287, {} },
        tileAt(kCentreLatitude - 1.5, kCentreLongitude + 2.0, 16), { 10, 0, 0, {} } };
    const int before = keptFiles();
    for (const TileAddress& tile : away) {
        SCOPED_TRACE(tilePath(tile));
        const QImage answered = tileImage(tile);
        EXPECT_EQ(answered.convertToFormat(QImage::Format_RGB32),
            TileRenderer::draw(geography, tile.zoom, tile.x, tile.y).convertToFormat(QImage::Format_RGB32));
        EXPECT_FALSE(QFile::exists(cache.filePath(QStringLiteral("%1/%2/%3.png").arg(tile.zoom).arg(tile.x).arg(tile.y))));
    }
    EXPECT_EQ(keptFiles(), before);
    // What the market's reach leaves out is open sea indeed: every tile round its edge that is answered
    // from memory is what the renderer draws there, at the zooms where names reach furthest.
    {
        std::string error;
        auto database = Database::open(databasePath(), error);
        ASSERT_TRUE(database) << error;
        MapTiles reach(*database, std::string());
        const QImage sea = decoded(*reach.tilePng(19, 0, 0));
        for (int zoom = MapTiles::kFirstServedZoom; zoom <= TileRenderer::kLastCityZoom; ++zoom) {
            const double n = std::ldexp(1.0, zoom);
            const QRectF city = geography.cityBounds();
            const int x0 = int(std::floor(city.left() * n)) - 3, x1 = int(std::floor(city.right() * n)) + 3;
            const int y0 = int(std::floor(city.top() * n)) - 3, y1 = int(std::floor(city.bottom() * n)) + 3;
            for (int x = x0; x <= x1; ++x) {
                for (int y = y0; y <= y1; ++y) {
                    if (reach.showsMarket(zoom, x, y))
                        continue;
                    SCOPED_TRACE(QStringLiteral("%1/%2/%3").arg(zoom).arg(x).arg(y).toStdString());
                    EXPECT_EQ(TileRenderer::draw(geography, zoom, x, y).convertToFormat(QImage::Format_RGB32),
                        sea.convertToFormat(QImage::Format_RGB32));
                }
            }
        }
    }
    // Off the city but within its reach (the sea by its shore) a tile is drawn and kept as ever.
    tileImage(nearby);
    EXPECT_TRUE(QFile::exists(cache.filePath(QStringLiteral("12/%1/%2.png").arg(nearby.x).arg(nearby.y))));
}

TEST_F(MapTilesTest, DrawingIsTheSameOnEveryServerAndInParallel)
{
    ASSERT_TRUE(server);
    testsupport::TempDir otherDir;
    auto other = start(otherDir.filePath(QStringLiteral("other.sqlite")).toStdString());
    ASSERT_TRUE(other);
    // Street names, neighborhood names and the city's name: every kind of text on the map.
    std::vector<TileAddress> tiles;
    for (int zoom : { 10, 12, 14, 16, 17 })
        tiles.push_back(tileAt(kCentreLatitude + 0.004, kCentreLongitude + 0.003, zoom));
    std::vector<std::future<httplib::Result>> parallel;
    for (const TileAddress& tile : tiles)
        parallel.push_back(std::async(std::launch::async, [&, tile] { return get(*server, tilePath(tile)); }));
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(tilePath(tiles[i]));
        auto here = parallel[i].get();
        auto there = get(*other, tilePath(tiles[i]));
        ASSERT_TRUE(here && there && here->status == 200 && there->status == 200);
        EXPECT_EQ(here->body, there->body);
    }
}

TEST_F(MapTilesTest, AddressesThatNameNoTileAreNotFound)
{
    ASSERT_TRUE(server);
    const char* const addresses[] = {
        "/tiles/21/0/0.png", // beyond the deepest zoom
        "/tiles/20/0/0.png", // beyond the app's maps, which go to 19
        "/tiles/9/0/0.png", // and from 10
        "/tiles/-1/0/0.png",
        "/tiles/10/1024/0.png", // x and y stop at 2^z - 1
        "/tiles/10/0/1024.png",
        "/tiles/10/0/-0.png",
        "/tiles/a/0/0.png",
        "/tiles/10/+1/0.png",
        "/tiles/10/0x1/0.png",
        "/tiles/10/1.5/0.png",
        "/tiles/10/0/0.jpg",
        "/tiles/10/0/0",
        "/tiles/10/0/.png",
        "/tiles/10/0/0.png.png",
        "/tiles/10/0/%200.png",
        "/tiles/99999999999/0/0.png",
        "/tiles/10/0",
        "/tiles/10/0/0/0.png",
    };
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        auto result = get(address);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
        const QJsonObject error = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
        EXPECT_EQ(error.value("success"), QJsonValue(false));
        EXPECT_EQ(error.value("status"), QJsonValue("404"));
        EXPECT_TRUE(error.value("error").isString());
    }
    // The last tile of the deepest zoom the app shows exists.
    auto last = get("/tiles/19/524287/524287.png");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->status, 200);
}

TEST_F(MapTilesTest, AStaticMapHasTheAskedSizeAndItsMarkerAtTheCentre)
{
    ASSERT_TRUE(server);
    struct Case
    {
        const char* query;
        QSize pixels;
        int scale;
    };
    const Case cases[] = {
        { "center=40.7237558,-74.0026127&zoom=16&size=300x200", { 300, 200 }, 1 },
        { "center=40.7237558,%20-74.0026127&zoom=14&size=320x241&scale=2", { 640, 482 }, 2 },
        { "center=40.7237558,-74.0026127&zoom=0&size=640x640&scale=1", { 640, 640 }, 1 }, // the world, wrapped
        { "center=85,179.9999&zoom=3&size=99x640", { 99, 640 }, 1 }, // past the top of the map
        // What the app's preview asks for: key, styles and marker icon are taken and ignored.
        { "center=40.7237558,%20-74.0026127&key=stand-in-placeholder-key&size=640x640&zoom=16&scale=2"
          "&style=feature:water%7Ccolor:0xcccccc&style=feature:poi%7Cvisibility:off"
          "&markers=icon:http://icons.invalid/pin.png%7C40.7237558,%20-74.0026127",
            { 1280, 1280 }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::string path = std::string("/maps/api/staticmap?") + c.query;
        auto result = get(path);
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        const QImage image = decoded(result->body);
        ASSERT_EQ(image.size(), c.pixels);
        // The pin stands on the centre: its body just above the point.
        const QPoint centre(image.width() / 2, image.height() / 2);
        EXPECT_EQ(image.pixelColor(centre - QPoint(0, 12 * c.scale)), MapTiles::markerColor());
        EXPECT_NE(image.pixelColor(centre + QPoint(0, 12 * c.scale)), MapTiles::markerColor());
        // The same query, the same bytes.
        auto again = get(path);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->body, result->body);
    }
}

TEST_F(MapTilesTest, StaticMapQueriesOutOfRangeAreRefused)
{
    ASSERT_TRUE(server);
    const char* const queries[] = {
        "zoom=16&size=100x100", // no centre
        "center=&zoom=16&size=100x100",
        "center=40.7&zoom=16&size=100x100",
        "center=40.7,-74,1&zoom=16&size=100x100",
        "center=north,west&zoom=16&size=100x100",
        "center=40.7,nan&zoom=16&size=100x100",
        "center=95,-74&zoom=16&size=100x100",
        "center=40.7,-181&zoom=16&size=100x100",
        "center=40.7,-74&size=100x100", // no zoom
        "center=40.7,-74&zoom=21&size=100x100",
        "center=40.7,-74&zoom=-1&size=100x100",
        "center=40.7,-74&zoom=1.5&size=100x100",
        "center=40.7,-74&zoom=16", // no size
        "center=40.7,-74&zoom=16&size=641x100",
        "center=40.7,-74&zoom=16&size=100x0",
        "center=40.7,-74&zoom=16&size=100",
        "center=40.7,-74&zoom=16&size=100x100x100",
        "center=40.7,-74&zoom=16&size=axb",
        "center=40.7,-74&zoom=16&size=100x100&scale=3",
        "center=40.7,-74&zoom=16&size=100x100&scale=0",
        "center=40.7,-74&zoom=16&size=100x100&scale=",
    };
    for (const char* query : queries) {
        SCOPED_TRACE(query);
        auto result = get(std::string("/maps/api/staticmap?") + query);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400);
        const QJsonObject error = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
        EXPECT_EQ(error.value("success"), QJsonValue(false));
        EXPECT_EQ(error.value("status"), QJsonValue("400"));
        EXPECT_FALSE(error.value("error").toString().isEmpty());
    }
}

TEST_F(MapTilesTest, SeedingAMarketAnewEmptiesTheKeptTiles)
{
    ASSERT_TRUE(server);
    const TileAddress tile = tileAt(kCentreLatitude, kCentreLongitude, 12);
    ASSERT_EQ(get(tilePath(tile))->status, 200);
    const QString folder = QString::fromStdString(MapTiles::cacheFolderFor(databasePath()));
    const QString kept = folder + QStringLiteral("/12/%1/%2.png").arg(tile.x).arg(tile.y);
    ASSERT_TRUE(QFile::exists(kept));
    server.reset();

    // The same market started again with --seed is not seeded again: its tiles stay.
    server = start(databasePath());
    ASSERT_TRUE(server);
    EXPECT_TRUE(QFile::exists(kept));
    server.reset();

    // A new database beside the old tiles is seeded, and the tiles of the market before go.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(databasePath())));
    server = start(databasePath(), 50);
    ASSERT_TRUE(server);
    EXPECT_FALSE(QFile::exists(kept));
    EXPECT_FALSE(QDir(folder).exists());
}

// The server program itself draws on a machine with no display: it starts its own Qt application
// on the offscreen platform when none is named.
TEST(MapTilesProgramTest, TheServerDrawsWithoutADisplay)
{
    const QByteArray saved[] = { qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY") };
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    testsupport::StandInServer server({ "--seed", "--seed-size", "100" });
    const char* names[] = { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" };
    for (int i = 0; i < 3; ++i) {
        if (!saved[i].isEmpty())
            qputenv(names[i], saved[i]);
    }
    ASSERT_TRUE(server.isRunning());
    const TileAddress tile = tileAt(kCentreLatitude, kCentreLongitude, 16);
    const auto reply = server.request("GET", QString::fromStdString(tilePath(tile)));
    ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
    EXPECT_EQ(QImage::fromData(reply.body, "PNG").size(), QSize(256, 256));
}

// Tiles over the city at the zooms the app shows most, and a detail screen's preview, written to
// gallery/ beside the test program for a look by eye. A market of some size, so parks lie only
// where its buildings leave room.
TEST_F(MapTilesTest, GalleryOfTheCity)
{
    ASSERT_TRUE(server);
    server.reset();
    testsupport::TempDir fullDir;
    auto full = start(fullDir.filePath(QStringLiteral("full.sqlite")).toStdString(), 5000);
    ASSERT_TRUE(full);
    struct Shot
    {
        int zoom;
        double latitude;
        double longitude;
    };
    for (const Shot& shot :
        { Shot { 10, kCentreLatitude, kCentreLongitude }, Shot { 12, kCentreLatitude, kCentreLongitude },
            Shot { 13, kCentreLatitude + 0.02, kCentreLongitude }, Shot { 14, kCentreLatitude, kCentreLongitude },
            Shot { 15, kCentreLatitude - 0.06, kCentreLongitude - 0.045 },
            Shot { 16, kCentreLatitude, kCentreLongitude }, Shot { 17, kCentreLatitude, kCentreLongitude } }) {
        const TileAddress tile = tileAt(shot.latitude, shot.longitude, shot.zoom);
        auto result = get(*full, tilePath(tile));
        ASSERT_TRUE(result && result->status == 200);
        const QString name = QStringLiteral("map-tile-z%1-%2-%3.png").arg(tile.zoom).arg(tile.x).arg(tile.y);
        QFile file(testsupport::galleryFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(result->body));
    }
    auto preview = get(*full,
        "/maps/api/staticmap?center=40.7237558,%20-74.0026127&key=k&size=640x640&zoom=16&scale=2"
        "&markers=icon:http://icons.invalid/pin.png%7C40.7237558,%20-74.0026127");
    ASSERT_TRUE(preview && preview->status == 200);
    QFile file(testsupport::galleryFolder() + QStringLiteral("map-static-z16@2x.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(preview->body));
}
