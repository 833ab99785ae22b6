// Pictures of the map as it looks over the stand-in server's tiles: the city at zoom 12 and a
// street at zoom 16, with a few hundred of the sample market's listings as plain markers, one
// neighborhood's outline and a 300 m circle, on a phone and on a tablet. The PNGs land in
// gallery/ beside the test program.
#include "MapGallerySupport.h"
#include "platform/core/FileLocations.h"
#include "platform/map/CircleOverlay.h"
#include "platform/map/GeoJsonLayer.h"
#include "platform/map/MapView.h"
#include "platform/ui/AnimationClock.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

using namespace platform;
using namespace platform::map;

namespace {

// Every neighborhood of the geography tree with its outline.
void collectNeighborhoods(const QJsonArray& nodes, QList<QJsonObject>& into)
{
    for (const QJsonValue& node : nodes) {
        const QJsonObject object = node.toObject();
        if (object.value("geography_type") == "neighborhood" && object.value("geometry").isObject())
            into.append(object);
        collectNeighborhoods(object.value("children").toArray(), into);
    }
}

CoordinateBounds outlineBounds(const QJsonObject& geometry)
{
    CoordinateBounds bounds;
    const auto features = GeoJsonParser::parse(QJsonObject { { "type", "Feature" }, { "geometry", geometry } });
    for (const auto& polygon : GeoJsonParser::polygons(features.value_or(QList<GeoJsonFeature>())))
        bounds = bounds.including(CoordinateBounds(polygon.rings.value(0)));
    return bounds;
}

Coordinate middleOf(const CoordinateBounds& bounds)
{
    return { (bounds.northEast().latitude + bounds.southWest().latitude) / 2,
        (bounds.northEast().longitude + bounds.southWest().longitude) / 2 };
}

class MapGallery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new testsupport::StandInServer({ "--seed", "--seed-size", "400" });
        ASSERT_TRUE(server->isRunning());
        *listings = mapgallery::listingLocations(*server);
        const QJsonArray tree = QJsonDocument::fromJson(server->request("GET", "/api/geographies").body).array();
        // The neighborhood nearest the middle of the listings, so the street picture has some.
        QList<QJsonObject> all;
        collectNeighborhoods(tree, all);
        const Coordinate centre = middleOf(CoordinateBounds(*listings));
        double best = INFINITY;
        for (const QJsonObject& candidate : all) {
            const double distance = distanceBetween(middleOf(outlineBounds(candidate.value("geometry").toObject())), centre);
            if (distance < best) {
                best = distance;
                *neighborhood = candidate;
            }
        }
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        FileLocations::setRoot(root.path());
        ASSERT_GE(listings->size(), 200);
        ASSERT_FALSE(neighborhood->isEmpty());
    }
    void TearDown() override { FileLocations::setRoot({}); }

    // Draws the map at `zoom` over the neighborhood's middle and writes gallery/<name>.
    void picture(const QString& name, const QSize& size, float zoom)
    {
        MapView view;
        view.resize(size);
        view.model().setViewSize(size);
        view.setTileURLTemplate(server->rootURL() + "/tiles/{z}/{x}/{y}.png");
        for (const Coordinate& at : *listings)
            Marker::markerWithPosition(at)->setMap(&view.model());

        const auto features = GeoJsonParser::parse(
            QJsonObject { { "type", "Feature" }, { "geometry", neighborhood->value("geometry") } });
        ASSERT_TRUE(features.has_value());
        GeoJsonStyle style;
        style.strokeColor = QColor(0x1f, 0x6f, 0xd1);
        QColor fill(0x1f, 0x6f, 0xd1);
        fill.setAlphaF(0.12f);
        style.fillColor = fill;
        style.width = 2.5;
        GeoJsonLayer outline(&view.model(), *features, style);
        outline.render();
        ASSERT_FALSE(outline.drawn().isEmpty());

        // The street picture looks at the neighborhood's west side, so its outline crosses the view.
        const CoordinateBounds bounds = outlineBounds(neighborhood->value("geometry").toObject());
        Coordinate middle = middleOf(bounds);
        if (zoom >= 16)
            middle.longitude = bounds.southWest().longitude + (middle.longitude - bounds.southWest().longitude) * 0.3;
        auto circle = CircleOverlay::circle(middle, 300);
        circle->setStrokeColor(QColor(0xe0, 0x4f, 0x2a));
        circle->setStrokeWidth(3);
        circle->setFillColor(QColor(0xe0, 0x4f, 0x2a, 40));
        circle->setZIndex(20);
        circle->setMap(&view.model());
        view.model().setCamera(CameraPosition(middle, zoom));

        mapgallery::savePicture(view, name);
    }

    static testsupport::StandInServer* server;
    static QList<Coordinate>* listings;
    static QJsonObject* neighborhood;
    testsupport::TempDir root;
};

testsupport::StandInServer* MapGallery::server = nullptr;
QList<Coordinate>* MapGallery::listings = new QList<Coordinate>;
QJsonObject* MapGallery::neighborhood = new QJsonObject;

TEST_F(MapGallery, CityAndStreetOnAPhone)
{
    picture("map-city-phone.png", QSize(390, 844), 12);
    picture("map-street-phone.png", QSize(390, 844), 16);
}

TEST_F(MapGallery, CityAndStreetOnATablet)
{
    picture("map-city-tablet.png", QSize(1024, 1366), 12);
    picture("map-street-tablet.png", QSize(1024, 1366), 16);
}

} // namespace
