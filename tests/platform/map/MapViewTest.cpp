// The map widget: tiles from a URL template through its own loader (placeholders, the ring
// fetched ahead, failures asked for again only on return), markers drawn above overlays, icon
// views drawn live or from their last picture, and the gestures.
#include "platform/core/FileLocations.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/ui/AnimationClock.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace platform;
using namespace platform::map;

namespace {

// The fixture centres its 390 by 844 view here, so this place lies at point (195, 422), which is
// where most pixels are sampled.
const Coordinate city { 40.7237558, -74.0026127 };

// The colour a test tile is painted in: different for each tile.
QColor tileColor(int z, int x, int y)
{
    // A step of one column turns the hue by 37 degrees, one row by 91 and one level by 13, so a
    // tile drawn in a neighbour's place shows the wrong colour. The modulo keeps the hue within
    // the 0 to 359 that fromHsv takes.
    return QColor::fromHsv((x * 37 + y * 91 + z * 13) % 360, 160, 220);
}

// Both ends are inclusive: a range holds x1 - x0 + 1 columns and y1 - y0 + 1 rows, and loops over
// it run with <=.
struct TileRange
{
    int z, x0, x1, y0, y1;
};

// Divides the visible rectangle, in map units, by the side of one tile and widens the result by
// grow tiles on each side. The indexes are neither clamped nor wrapped at the edge of the world,
// so it suits places well inside it.
TileRange rangeAround(const MapProjection& projection, int grow)
{
    // Tiles exist for whole levels only, so the zoom goes to the nearest one: 12.4 gives 12, and
    // the world is then 2^12 = 4096 tiles wide.
    const int z = int(std::lround(projection.camera().zoom));
    const double size = mapWorldWidth / std::exp2(z);
    const MapRect rect = projection.visibleMapRect();
    return { z, int(std::floor(rect.minX() / size)) - grow, int(std::floor(rect.maxX() / size)) + grow,
        int(std::floor(rect.minY() / size)) - grow, int(std::floor(rect.maxY() / size)) + grow };
}

// Serves the PNG files of a folder over HTTP, one request per connection; 404 for the rest.
class FolderServer
{
public:
    // Listens without naming a port, so the system picks a free one and urlTemplate() must read it
    // back. The lambda may capture this because the connection ends with m_server, which is a
    // member.
    explicit FolderServer(const QString& folder)
        : m_folder(folder)
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied until
            // it gives null.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                // Frees the socket once its one answer is out; otherwise it would stay, as a child
                // of the server, until the server goes.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Only %1 is filled in here; the braces stay for the map to replace. The name must keep the
    // same z_x_y order as MapViewTest::tilePath(), or the server would find no file.
    QString urlTemplate() const
    {
        return QStringLiteral("http://127.0.0.1:%1/{z}_{x}_{y}.png").arg(m_server.serverPort());
    }

private:
    // Takes the path from the second word of the request line: "GET /12_3_4.png HTTP/1.1" opens
    // /12_3_4.png under the folder. value() yields an empty word where one is missing, so a
    // malformed request ends in the 404 branch and not in an index out of range.
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QList<QByteArray> words = request.split(' ');
        QFile file(m_folder + QString::fromLatin1(words.value(1)));
        QByteArray reply;
        // A file that does not open falls through to the 404, which is how a test makes a tile
        // fail: it leaves the file out.
        if (words.value(0) == "GET" && !words.value(1).contains("..") && file.open(QIODevice::ReadOnly)) {
            const QByteArray body = file.readAll();
            reply = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(body.size())
                + "\r\nConnection: close\r\n\r\n" + body;
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        socket->write(reply);
        // Closes after the written bytes have gone out, so the reply is not cut short.
        socket->disconnectFromHost();
    }

    QString m_folder;
    QTcpServer m_server;
};

// Gives each test a fresh storage root, an empty tile folder with its server, and a view at zoom
// 12. The file root, the tile loader and the animation clock are global, so SetUp and TearDown
// must bring them back to a known state.
class MapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FileLocations::setRoot(root.path());
        // The loader outlives the tests, and its keys hold the server's port. Were a port handed
        // out twice, a tile kept from an earlier test could be found without a request.
        MapTileLayer::sharedTileLoader().clearMemory();
        view.resize(390, 844);
        // A hidden widget hears of its size only when shown; the model needs it now.
        view.model().setViewSize(view.size());
        view.model().setCamera(CameraPosition(city, 12));
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the view still exists while
        // the clock is flushed. Real time comes back afterwards, or a test that chose the manual
        // clock would leave it to the next one.
        AnimationClock::flush();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        FileLocations::setRoot({});
    }

    QString tilePath(int z, int x, int y) const
    {
        return tiles.filePath(QStringLiteral("%1_%2_%3.png").arg(z).arg(x).arg(y));
    }
    void writeTile(int z, int x, int y) const
    {
        // A tile is 256 pixels square, one pixel to a point at a whole zoom, and of one flat
        // colour, so a sample anywhere inside it identifies it.
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(tileColor(z, x, y));
        // A failed assertion returns from this helper only; the test is marked as failed but goes
        // on.
        ASSERT_TRUE(image.save(tilePath(z, x, y)));
    }
    QString urlTemplate() const { return server.urlTemplate(); }
    // Builds the key through the same template as the view is given, so that the tests can ask a
    // loader's memory for one tile. Port and address are part of it.
    QString tileKey(int z, int x, int y) const
    {
        return ImageLoader::cacheKey(TileURLTemplate::fromText(urlTemplate())->url(z, x, y));
    }

    testsupport::TempDir root;
    testsupport::TempDir tiles;
    // The order of these members matters: the server takes its folder from tiles, and as members
    // are destroyed in reverse, the view goes first, then the server, then both folders.
    FolderServer server { tiles.path() };
    MapView view;
};

TEST_F(MapViewTest, TilesLoadForTheViewAndTheRingAroundIt)
{
    // Writes the visible tiles and one more on each side, so the corner (x0, y0) lies out of view
    // and can be in memory only if it was fetched ahead.
    const TileRange ring = rangeAround(view.model().projection(), 1);
    for (int x = ring.x0; x <= ring.x1; ++x)
        for (int y = ring.y0; y <= ring.y1; ++y)
            writeTile(ring.z, x, y);
    // The tile under the centre is missing: it fails and shows the placeholder.
    const MapProjection projection = view.model().projection();
    // The middle of the view, half of 390 and half of 844.
    const MapPoint centre = projection.mapPointForPoint({ 195, 422 });
    // At zoom 12 the world is 4096 tiles wide, so this is the side of one tile in map units. The
    // casts below act as floor because the positions are positive.
    const double size = mapWorldWidth / 4096;
    const int cx = int(centre.x / size);
    const int cy = int(centre.y / size);
    QFile::remove(tilePath(12, cx, cy));

    view.setTileURLTemplate(urlTemplate());
    // Paints a frame without showing the widget. It has to come before the wait: a count of 0
    // taken earlier could simply mean that nothing had been asked for yet.
    view.grab();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.tileLayer().pendingLoads() == 0; }));
    EXPECT_TRUE(view.tileLayer().hasFailed(12, cx, cy));
    // A ring tile was fetched ahead.
    const QString ringKey = tileKey(12, ring.x0, ring.y0);
    EXPECT_FALSE(MapTileLayer::sharedTileLoader().imageFromMemory(ringKey).isNull());

    QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(195, 422).rgb(), MapStyle().placeholderColor().rgb());
    const MapPoint corner = projection.mapPointForPoint({ 20, 20 });
    // Compares with the tile that lies under this very point, so a picture that loaded but was
    // drawn in the wrong place fails too.
    EXPECT_EQ(shot.pixelColor(20, 20).rgb(), tileColor(12, int(corner.x / size), int(corner.y / size)).rgb());

    // The tile appears, but a failed tile is not asked for again while it stays in view...
    writeTile(12, cx, cy);
    view.grab();
    EXPECT_FALSE(view.tileLayer().isLoading(12, cx, cy));
    // ...only once it has gone out of sight and comes back.
    view.model().setCamera(CameraPosition({ 10, 10 }, 12));
    // A frame has to be drawn at the far place, for that is when the layer finds the failed tile
    // out of sight. No files exist for that place, which does not matter here.
    view.grab();
    view.model().setCamera(CameraPosition(city, 12));
    view.grab();
    // The mark of failure is gone as soon as the tile is asked for again; the same check after the
    // wait shows that the second answer succeeded.
    EXPECT_FALSE(view.tileLayer().hasFailed(12, cx, cy));
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.tileLayer().pendingLoads() == 0; }));
    EXPECT_FALSE(view.tileLayer().hasFailed(12, cx, cy));
    shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(195, 422).rgb(), tileColor(12, cx, cy).rgb());
    // Tiles went through the map's own loader, not the one listing photos share.
    const QString key = tileKey(12, cx, cy);
    EXPECT_FALSE(MapTileLayer::sharedTileLoader().imageFromMemory(key).isNull());
    EXPECT_TRUE(ImageLoader::shared().imageFromMemory(key).isNull());
}

TEST_F(MapViewTest, LoadsOfTilesGoneFarFromViewAreCancelled)
{
    // A tile server that takes requests and never answers: every load stays under way.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The sockets are accepted and left open without a reply. Closing them would make the loads
    // fail, and they would no longer count as pending.
    QList<QTcpSocket*> connections;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            connections << socket;
    });
    view.setTileURLTemplate(QStringLiteral("http://127.0.0.1:%1/{z}/{x}/{y}.png").arg(silent.serverPort()));
    view.grab();
    const MapPoint centre = view.model().projection().mapPointForPoint({ 195, 422 });
    const double size = mapWorldWidth / 4096;
    const int cx = int(centre.x / size);
    const int cy = int(centre.y / size);
    EXPECT_TRUE(view.tileLayer().isLoading(12, cx, cy));
    const int here = view.tileLayer().pendingLoads();
    // 390 points span at least 2 columns of 256 and 844 points at least 4 rows, so the view alone
    // needs 8 tiles and with the ring at least 4 × 6 = 24.
    EXPECT_GT(here, 6) << "the view and the ring";

    // A step of one tile keeps the loads it still needs; a jump across the world drops the rest.
    view.model().panBy({ -256, 0 });
    view.grab();
    // 256 points are one column at zoom 12, so the tile that was in the middle is now one column
    // beside it and still wanted.
    EXPECT_TRUE(view.tileLayer().isLoading(12, cx, cy));
    view.model().setCamera(CameraPosition({ -33.86, 151.2 }, 12));
    view.grab();
    EXPECT_FALSE(view.tileLayer().isLoading(12, cx, cy));
    const TileRange there = rangeAround(view.model().projection(), 1);
    // Both ends of the range count, hence the + 1. If loads of the first place were still held,
    // the sum would go over this bound.
    EXPECT_LE(view.tileLayer().pendingLoads(), (there.x1 - there.x0 + 1) * (there.y1 - there.y0 + 1))
        << "only the new place's tiles are under way";
}

TEST_F(MapViewTest, TilesOfTheNearestWholeZoomAreScaledToAFractionalOne)
{
    view.model().setCamera(CameraPosition(city, 12.4f));
    // Zoom 12.4 rounds to level 12, so the files are written for level 12 although the view shows
    // them enlarged.
    const TileRange range = rangeAround(view.model().projection(), 1);
    EXPECT_EQ(range.z, 12);
    for (int x = range.x0; x <= range.x1; ++x)
        for (int y = range.y0; y <= range.y1; ++y)
            writeTile(range.z, x, y);
    view.setTileURLTemplate(urlTemplate());
    view.grab();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.tileLayer().pendingLoads() == 0; }));
    const MapProjection projection = view.model().projection();
    const double size = mapWorldWidth / 4096;
    const MapPoint centre = projection.mapPointForPoint({ 195, 422 });
    const int cx = int(centre.x / size);
    const int cy = int(centre.y / size);
    // One tile spans 256 × 2^0.4 points.
    const QPointF left = projection.pointForMapPoint({ cx * size, cy * size });
    const QPointF right = projection.pointForMapPoint({ (cx + 1) * size, cy * size });
    // 256 × 2^0.4 is about 337.8. The camera's zoom is a float and 12.4f is slightly below 12.4,
    // which moves the width by about 0.0001, so the tolerance has to be wider than that.
    EXPECT_NEAR(right.x() - left.x(), 256 * std::exp2(0.4), 1e-3);
    const QImage shot = view.grab().toImage();
    // Samples the middle of the tile's top edge, 20 points further down: inside the tile and clear
    // of its borders, wherever the view's centre falls within it.
    EXPECT_EQ(shot.pixelColor(((left + right) / 2 + QPointF(0, 20)).toPoint()).rgb(), tileColor(12, cx, cy).rgb());
    // The other side of the rounding: 12.6 is nearer to 13.
    EXPECT_EQ(view.tileLayer().tileZoomFor(12.6), 13);
}

TEST_F(MapViewTest, AFlightLoadsWhereItGoesFromItsStartAndNothingOfTheLevelsOnTheWay)
{
    // Every tile of the start and of the destination exists, and of the levels between too: none of those
    // may be asked for, however many frames show them, or each flight would keep a different handful.
    const CameraPosition there(city, 15);
    for (int z = 12; z <= 15; ++z) {
        CameraPosition at(city, float(z));
        // A projection made from a camera and a size gives the range of a level without moving the
        // view, so nothing is requested while the files are written.
        const TileRange range = rangeAround(MapProjection(at, view.size()), 1);
        for (int x = range.x0; x <= range.x1; ++x)
            for (int y = range.y0; y <= range.y1; ++y)
                writeTile(z, x, y);
    }
    view.setTileURLTemplate(urlTemplate());
    view.grab();
    // The tiles of level 12 must be in memory before the flight, since they stand in for the
    // levels passed on the way.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.tileLayer().pendingLoads() == 0; }));
    // Works from the coordinate and not from the camera, so it names the same tile of a level at
    // each frame of the flight.
    auto centreTile = [&](int z) {
        const MapPoint centre = mapPointForCoordinate(city);
        const double size = mapWorldWidth / std::exp2(z);
        return std::make_pair(int(centre.x / size), int(centre.y / size));
    };
    auto cached = [&](int z) {
        const auto [x, y] = centreTile(z);
        return !MapTileLayer::sharedTileLoader().imageFromMemory(tileKey(z, x, y)).isNull();
    };

    // With the clock in manual mode the flight moves only by the 50 ms steps below, so the frames
    // do not depend on the speed of the machine.
    AnimationClock::setMode(AnimationClock::Mode::manual);
    view.model().animateToCamera(there);
    bool sawALevelOnTheWay = false;
    while (view.model().isMoving()) {
        AnimationClock::advance(50);
        const int level = view.tileLayer().tileZoomFor(view.model().camera().zoom);
        const QImage frame = view.grab().toImage();
        const auto [x15, y15] = centreTile(15);
        // Either state will do, as the answer may come in at some frame of the flight.
        EXPECT_TRUE(view.tileLayer().isLoading(15, x15, y15) || cached(15)) << "the destination's, from the start";
        for (int z : { 13, 14 }) {
            const auto [x, y] = centreTile(z);
            EXPECT_FALSE(view.tileLayer().isLoading(z, x, y)) << "level " << z << " is only flown through";
        }
        if (level == 13 || level == 14) {
            sawALevelOnTheWay = true;
            // The coarser tile at hand stands in for the missing one, scaled, rather than the placeholder.
            const QPoint centre = view.model().projection().pointForCoordinate(city).toPoint();
            const auto [x12, y12] = centreTile(12);
            EXPECT_EQ(frame.pixelColor(centre).rgb(), tileColor(12, x12, y12).rgb()) << "at level " << level;
        }
    }
    EXPECT_TRUE(sawALevelOnTheWay);
    // Lets stray requests finish first, so that a tile of level 13 or 14 asked for during the
    // flight would be found in memory.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.tileLayer().pendingLoads() == 0; }));
    EXPECT_FALSE(cached(13));
    EXPECT_FALSE(cached(14));
    EXPECT_TRUE(cached(15));
    const QPoint centre = view.model().projection().pointForCoordinate(city).toPoint();
    const auto [x15, y15] = centreTile(15);
    EXPECT_EQ(view.grab().toImage().pixelColor(centre).rgb(), tileColor(15, x15, y15).rgb());
}

TEST_F(MapViewTest, MarkersAreDrawnAboveOverlaysAndIconViewsLiveOnlyWhileTracked)
{
    // At zoom 12 a degree of longitude is 256 × 4096 / 360, about 2913 points, so the square
    // reaches some 29 points to either side of the city.
    const double d = 0.01;
    auto square = PolygonOverlay::polygon(MutablePath({ { city.latitude - d, city.longitude - d },
        { city.latitude - d, city.longitude + d }, { city.latitude + d, city.longitude + d },
        { city.latitude + d, city.longitude - d } }));
    square->setFillColor(Qt::red);
    // A high index on the overlay, while the marker's is left as it is: the marker has to win even
    // so.
    square->setZIndex(100);
    square->setMap(&view.model());
    QImage green(20, 20, QImage::Format_ARGB32);
    green.fill(Qt::green);
    auto marker = Marker::markerWithPosition(city);
    marker->setIcon(green);
    // Puts the middle of the 20 by 20 icon on the coordinate. It covers 10 points each way, so
    // (195, 422) is icon while (195, 440), 18 points lower, shows the square.
    marker->setGroundAnchor({ 0.5, 0.5 });
    marker->setMap(&view.model());
    QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(195, 422).rgb(), QColor(Qt::green).rgb());
    EXPECT_EQ(shot.pixelColor(195, 440).rgb(), QColor(Qt::red).rgb());

    // The pointer is kept so that the view can be recoloured after the marker has it.
    auto* icon = new View(QRectF(0, 0, 20, 20));
    icon->setBackgroundColor(Qt::blue);
    marker->setIconView(icon);
    EXPECT_EQ(view.grab().toImage().pixelColor(195, 422).rgb(), QColor(Qt::blue).rgb());
    marker->setTracksViewChanges(false);
    icon->setBackgroundColor(Qt::yellow);
    EXPECT_EQ(view.grab().toImage().pixelColor(195, 422).rgb(), QColor(Qt::blue).rgb()) << "the last picture stays";
    marker->setTracksViewChanges(true);
    // The yellow set while tracking was off appears now, with no new change to the icon view.
    EXPECT_EQ(view.grab().toImage().pixelColor(195, 422).rgb(), QColor(Qt::yellow).rgb());
    // A change made while tracking and never drawn is in the picture kept when tracking stops.
    icon->setBackgroundColor(Qt::magenta);
    marker->setTracksViewChanges(false);
    // Set after tracking stopped, so cyan must not appear; the magenta before it was never painted
    // by a grab.
    icon->setBackgroundColor(Qt::cyan);
    EXPECT_EQ(view.grab().toImage().pixelColor(195, 422).rgb(), QColor(Qt::magenta).rgb());
    marker->setTracksViewChanges(true);

    // Fully transparent markers and markers at invalid positions draw nothing.
    marker->setOpacity(0);
    // The red of the square underneath proves that the marker is gone, and not merely drawn in
    // another colour.
    EXPECT_EQ(view.grab().toImage().pixelColor(195, 422).rgb(), QColor(Qt::red).rgb());
}

TEST_F(MapViewTest, DragPansWheelZoomsAboutThePointAndDoubleClickZoomsInAnimated)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    view.show();
    // The place under the pointer at the press. It must lie under the pointer again at the
    // release.
    const Coordinate underStart = view.model().projection().coordinateForPoint({ 100, 400 });
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 400));
    // Ten steps of (10, 5) lead from (100, 400) to (200, 450), with 200 ms between them on the
    // manual clock.
    for (int i = 1; i <= 10; ++i) {
        AnimationClock::advance(200);
        QTest::mouseMove(&view, QPoint(100 + 10 * i, 400 + 5 * i));
    }
    AnimationClock::advance(200);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(200, 450));
    // The map followed the hand.
    const QPointF moved = view.model().projection().pointForCoordinate(underStart);
    EXPECT_NEAR(moved.x(), 200, 0.5);
    EXPECT_NEAR(moved.y(), 450, 0.5);
    // Time enough for motion left over from the release to end, so that the wheel starts from a
    // map at rest.
    AnimationClock::advance(3000);
    EXPECT_FALSE(view.model().isMoving());

    view.model().setCamera(CameraPosition(city, 12));
    const Coordinate underWheel = view.model().projection().coordinateForPoint({ 300, 200 });
    // An angle of 120 is one notch of an ordinary wheel. The event is built by hand at a point
    // away from the centre, so zooming about the centre would move the place under it.
    QWheelEvent wheel(QPointF(300, 200), view.mapToGlobal(QPointF(300, 200)), {}, QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    // One notch adds half a level. 12.5 has an exact float value, so the comparison needs no
    // tolerance.
    EXPECT_EQ(view.model().camera().zoom, 12.5f);
    const QPointF wheelPoint = view.model().projection().pointForCoordinate(underWheel);
    EXPECT_NEAR(wheelPoint.x(), 300, 1e-6);
    EXPECT_NEAR(wheelPoint.y(), 200, 1e-6);

    AnimationClock::advance(1000);
    // A double click reaches a widget as press, release, double click, release: the click gives
    // the first two and the last line ends the sequence.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(view.model().isMoving());
    // Advancing by exactly the animation's length must land on the goal: one whole level above the
    // 12.5 left by the wheel.
    AnimationClock::advance(MapModel::animationDurationMs);
    EXPECT_EQ(view.model().camera().zoom, 13.5f);
}

} // namespace
