// Pictures of the sample market's listings clustered by the library's defaults over the
// stand-in server's tiles: the city at zoom 12 and a street at zoom 16 on a phone, the city on a
// tablet. The market is seeded with 3,000 listings rather than the full 20,000, which take half
// a minute to seed in a debug build; the clusters look the same, only their counts are smaller.
// The PNGs land in gallery/ beside the test program.
#include "MapGallerySupport.h"
#include "platform/core/FileLocations.h"
#include "platform/map/ClusterManager.h"
#include "platform/map/DefaultClusterIconGenerator.h"
#include "platform/map/DefaultClusterRenderer.h"
#include "platform/map/MapView.h"
#include "platform/map/NonHierarchicalDistanceBasedAlgorithm.h"
#include "support/StandInServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using namespace platform;
using namespace platform::map;

namespace {

struct Pin : ClusterItem
{
    explicit Pin(const Coordinate& at)
        : at(at)
    {
    }
    Coordinate position() const override { return at; }
    Coordinate at;
};

class MapClusterGallery : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new testsupport::StandInServer({ "--seed", "--seed-size", "3000" });
        ASSERT_TRUE(server->isRunning());
        *pins = mapgallery::listingLocations(*server);
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        FileLocations::setRoot(root.path());
        ASSERT_GE(pins->size(), 2000);
    }
    void TearDown() override { FileLocations::setRoot({}); }

    // The middle of the market: the median latitude and longitude of its pins.
    static Coordinate marketMiddle()
    {
        QList<double> latitudes, longitudes;
        for (const Coordinate& at : *pins) {
            latitudes.append(at.latitude);
            longitudes.append(at.longitude);
        }
        std::sort(latitudes.begin(), latitudes.end());
        std::sort(longitudes.begin(), longitudes.end());
        return { latitudes[latitudes.size() / 2], longitudes[longitudes.size() / 2] };
    }

    // Where the market's few small groups are: most buildings hold a dozen listings, so the
    // street picture looks at the first group that the default renderer draws pin by pin.
    static Coordinate smallGroupAt(int zoom)
    {
        NonHierarchicalDistanceBasedAlgorithm algorithm;
        for (const Coordinate& at : *pins)
            algorithm.addItem(std::make_shared<Pin>(at));
        for (const auto& cluster : algorithm.clustersAtZoom(zoom)) {
            if (cluster->count() < DefaultClusterRenderer::minimumClusterSize)
                return cluster->position();
        }
        return marketMiddle();
    }

    // Clusters every pin at `zoom` over `centre` and writes gallery/<name>.
    void picture(const QString& name, const QSize& size, float zoom, const Coordinate& centre)
    {
        MapView view;
        view.resize(size);
        view.model().setViewSize(size);
        view.setTileURLTemplate(server->rootURL() + "/tiles/{z}/{x}/{y}.png");
        view.model().setCamera(CameraPosition(centre, zoom));

        auto renderer
            = std::make_shared<DefaultClusterRenderer>(&view.model(), std::make_shared<DefaultClusterIconGenerator>());
        ClusterManager manager(&view.model(), std::make_shared<NonHierarchicalDistanceBasedAlgorithm>(), renderer);
        QList<std::shared_ptr<ClusterItem>> items;
        for (const Coordinate& at : *pins)
            items.append(std::make_shared<Pin>(at));
        manager.addItems(items);
        manager.cluster();

        // Count icons show everywhere; single pins too in the street.
        const auto& markers = view.model().markers();
        const auto clusters = std::count_if(markers.begin(), markers.end(),
            [](const auto& marker) { return std::any_cast<std::shared_ptr<Cluster>>(&marker->userData()); });
        EXPECT_GT(clusters, 0) << name.toStdString();
        if (zoom >= 16) {
            EXPECT_LT(clusters, markers.size()) << name.toStdString();
        }

        mapgallery::savePicture(view, name);
    }

    static testsupport::StandInServer* server;
    static QList<Coordinate>* pins;
    testsupport::TempDir root;
};

testsupport::StandInServer* MapClusterGallery::server = nullptr;
QList<Coordinate>* MapClusterGallery::pins = new QList<Coordinate>;

TEST_F(MapClusterGallery, CityAndStreetOnAPhone)
{
    picture("map-clusters-city-phone.png", QSize(390, 844), 12, marketMiddle());
    picture("map-clusters-street-phone.png", QSize(390, 844), 16, smallGroupAt(16));
}

TEST_F(MapClusterGallery, CityOnATablet)
{
    picture("map-clusters-city-tablet.png", QSize(1024, 1366), 12, marketMiddle());
}

} // namespace
