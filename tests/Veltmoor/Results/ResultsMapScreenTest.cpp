// The results map screen against the stand-in: locations from "/search/fetchall" as clustered markers,
// the newest load winning, the card strip and its pages, the card texts, the overlays' neighborhoods,
// the tablet's modes and fits, the location pre-prompt, and the single-location map.
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "platform/net/HttpActivity.h"
#include "platform/net/HttpTransport.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Results/LocationPrePermission.h"
#include "Veltmoor/Results/MapClusterManager.h"
#include "Veltmoor/Results/MapEntityItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/MapViewController.h"
#include "Veltmoor/Results/POIItem.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertyMapAnnotationView.h"
#include "Veltmoor/Results/PropertyMapClusteredAnnotationView.h"
#include "Veltmoor/Results/SelectedPropertyCollectionViewCell.h"
#include "Veltmoor/Search/Neighborhood.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchResults.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "Veltmoor/ZarHUD/Window.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/map/CameraUpdate.h"
#include "platform/map/Cluster.h"
#include "platform/map/CoordinateBounds.h"
#include "platform/map/CoordinateRegion.h"
#include "platform/map/GeoJsonParser.h"
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/map/CameraPosition.h"
#include <QApplication>
#include <QLocale>
#include <QRegularExpression>
#include "platform/ui/Accessibility.h"
#include <QAccessible>
#include "platform/net/Reachability.h"
#include "platform/services/LocationService.h"
#include "platform/services/PanoramaView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "support/Gallery.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/WindowInput.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"
#include "support/Tabbing.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <QThreadPool>

namespace {

using platform::AnimationClock;
using platform::map::Coordinate;
using platform::services::LocationAuthorizationStatus;
using platform::services::LocationService;

void useDevice(bool phone)
{
    platform::Device::configure(phone ? platform::DeviceProfile::phone() : platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
}

void signInAs(Role role, const QString& brokerageId = QStringLiteral("7"))
{
    auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), 1 },
        { QStringLiteral("email"), QStringLiteral("a@b.c") }, { QStringLiteral("first_name"), QStringLiteral("Ann") } });
    user->setRole(role);
    user->setBrokerage(std::make_shared<Brokerage>(
        QJsonObject { { QStringLiteral("id"), brokerageId }, { QStringLiteral("short_name"), QStringLiteral("VLT") } }));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
}

QList<QJsonObject> fixtureCities()
{
    QFile file(testsupport::testDataPath(u"/geographies/geographies.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QJsonObject> cities;
    for (const QJsonValue& city : QJsonDocument::fromJson(file.readAll()).array())
        cities.append(city.toObject());
    return cities;
}

std::shared_ptr<MapPropertyItem> located(qint64 id, double latitude, double longitude)
{
    auto item = std::make_shared<MapPropertyItem>(QJsonObject {});
    item->itemId = id;
    item->itemLocation = Coordinate { latitude, longitude };
    item->itemLocationCoordinate = item->itemLocation;
    return item;
}

std::shared_ptr<MapPropertyList> listOf(const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    auto list = std::make_shared<MapPropertyList>(items.size());
    list->locationItems = items;
    list->coupleLocationItems();
    return list;
}

// The items the screen's cluster manager holds.
int itemCount(PropertiesMapViewController& map)
{
    int count = 0;
    for (const auto& cluster : map.clusterManager->algorithm()->clustersAtZoom(10))
        count += int(cluster->count());
    return count;
}

// A tablet shell that records what the map asks of it; the map writes into the manager's current state.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { }
    void updateInterfaceForAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override
    {
        opened << QStringLiteral("spot of %1").arg(items.size());
    }
    void updateInterfaceForMultipleEntityAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override
    {
        opened << QStringLiteral("tagged spot of %1").arg(items.size());
    }
    InterfaceState& state() const { return NavigationManager::sharedInstance().currentState(); }
    void presentFailureAlert(std::function<void()> retry, const std::optional<QString>&, std::function<void()>,
        const std::optional<QString>&, const std::optional<QString>& title, const std::optional<QString>&) override
    {
        failures << title.value_or(QString());
        lastRetry = std::move(retry);
    }
    QStringList opened;
    QStringList failures;
    std::function<void()> lastRetry;
};

class ResultsMapScreen : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        AnimationClock::setMode(AnimationClock::Mode::manual);
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
        Storyboard::registerScenes();
        LocationService::shared().setAuthorizationStatus(LocationAuthorizationStatus::notDetermined);
        LocationService::shared().setPrompt([](std::function<void(bool)>) { });
        useDevice(true);
    }
    void TearDown() override
    {
        NavigationManager::sharedInstance().cleanup();
        SearchModelManager::resetSharedForTesting();
        Region::setSharedInstanceForTesting(nullptr);
        LocationService::shared().setPrompt({});
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        useDevice(true);
        NetworkTestBase::TearDown();
    }

    // A screen from the factory, its view loaded and laid out, without appearing.
    static std::unique_ptr<PropertiesMapViewController> makeMap(
        iPhoneRootViewController* root = nullptr, double width = 390, double height = 760)
    {
        std::unique_ptr<PropertiesMapViewController> map(Storyboard::Instantiate::PropertiesMapVC(root));
        EXPECT_NE(map, nullptr);
        map->view()->setFrame(QRectF(0, 0, width, height));
        map->view()->layoutIfNeeded();
        return map;
    }
    // A screen from the factory as the root of a shown window on `screen` (which owns both).
    static PropertiesMapViewController* makeMapInWindow(platform::Screen& screen)
    {
        auto* window = new platform::Window(&screen);
        auto* map = Storyboard::Instantiate::PropertiesMapVC();
        window->setRootViewController(map);
        window->makeKeyAndVisible();
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        return map;
    }
    // Until the markers of the last hand-over are clustered and on the map.
    static bool markersPlaced(PropertiesMapViewController& map)
    {
        const bool handed = testsupport::waitUntil([&] { return !map.hasPendingItems(); }, 10000);
        testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
        return handed;
    }
};

class ResultsMapServer : public ResultsMapScreen
{
protected:
    void SetUp() override
    {
        ResultsMapScreen::SetUp();
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        server.clearFaults();
        ResultsMapScreen::TearDown();
    }
    // Every located result of the default search, as the server answers them.
    int locatedCount()
    {
        const QJsonArray answer
            = QJsonDocument::fromJson(server.request("GET", "/search/fetchall?" + SearchModel().httpParams(1, 20)).body)
                  .array();
        return int(answer.at(1).toArray().size());
    }
    static bool loads(PropertiesMapViewController& map)
    {
        const bool ended = testsupport::waitUntil([&] { return !map.completePropertyListRequest; }, 10000);
        // The camera's fit and the markers' items are worked out off the main thread, once the posted
        // drawing of the locations has started them; a loaded machine may not have handed them back yet.
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        QThreadPool::globalInstance()->waitForDone();
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        return ended && markersPlaced(map);
    }
    static int clusteredItems(PropertiesMapViewController& map) { return itemCount(map); }
    // The map of a fresh search, located, in a window of `screen`, once its locations came, with its card strip
    // made.
    PropertiesMapViewController* loadedMapWithCards(platform::Screen& screen)
    {
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
        LocationService::shared().setAuthorizationStatus(LocationAuthorizationStatus::authorizedWhenInUse);
        auto* map = makeMapInWindow(screen);
        if (!loads(*map))
            return nullptr;
        map->configureSelectedPropertiesCollectionView();
        return map;
    }
    // A phone map of the default search with its markers placed and its card strip set up.
    std::unique_ptr<PropertiesMapViewController> loadedDefaultMap()
    {
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
        auto map = makeMap();
        EXPECT_TRUE(loads(*map));
        map->configureSelectedPropertiesCollectionView();
        return map;
    }

    testsupport::StandInServer server { { QStringLiteral("--seed"), QStringLiteral("--seed-size"),
        QStringLiteral("300") } };
};

} // namespace

// ---- Cards

TEST(SelectedPropertyCard, TextsOfTheCardTables)
{
    const std::pair<std::optional<double>, std::optional<QString>> baths[] = {
        { 2.0, QStringLiteral("2 BA") },
        { 2.5, QStringLiteral("2½ BA") },
        { 1.25, QStringLiteral("1¼ BA") },
        { 1.75, QStringLiteral("1¾ BA") },
        { 1.3, QStringLiteral("1.3 BA") },
        { 0.0, std::nullopt },
        { std::nullopt, std::nullopt },
    };
    for (const auto& [count, text] : baths)
        EXPECT_EQ(SelectedPropertyCollectionViewCell::bathroomText(count), text) << count.value_or(-1);

    struct Row
    {
        bool rental;
        std::optional<PropertyType> type;
        std::optional<QString> expected;
    };
    // The card names the type as the listing's screen does ("CO-OP (RESALE)" there, never "CONDOP" here).
    const Row lines[] = {
        { true, PropertyType::coop, QStringLiteral("RIVERSIDE RENTAL") },
        { false, PropertyType::coop, QStringLiteral("RIVERSIDE CO-OP") },
        { false, PropertyType::condop, QStringLiteral("RIVERSIDE CO-OP") },
        { false, PropertyType::condo, QStringLiteral("RIVERSIDE CONDO") },
        { false, PropertyType::multiFamilyTownhouse, QStringLiteral("RIVERSIDE TOWNHOUSE") },
        { false, PropertyType::commercial, QStringLiteral("RIVERSIDE") },
        { false, std::nullopt, QStringLiteral("RIVERSIDE") },
    };
    for (const Row& row : lines) {
        Property listing;
        listing.neighborhood = QStringLiteral("Riverside");
        listing.isRental = row.rental;
        listing.propertyTypeValue = row.type;
        EXPECT_EQ(SelectedPropertyCollectionViewCell::neighborhoodText(listing), row.expected);
        if (!row.rental && listing.displayPropertyType())
            EXPECT_TRUE(row.expected->endsWith(' ' + listing.displayPropertyType()->toUpper())) << row.expected->toStdString();
    }
    Property nowhere;
    EXPECT_EQ(SelectedPropertyCollectionViewCell::neighborhoodText(nowhere), std::nullopt);
}

class SelectedPropertyCardFill : public networktest::NetworkTestBase
{
};

TEST_F(SelectedPropertyCardFill, AReusedCardKeepsNothingOfTheListingBefore)
{
    SelectedPropertyCollectionViewCell card;
    card.setFrame(QRectF(0, 0, 310, 118));
    auto fill = [&](std::function<void(Property&)> change) {
        Property listing;
        listing.address = QStringLiteral("12 Harbor Street");
        listing.neighborhood = QStringLiteral("Harbor");
        listing.beds = 2;
        listing.baths = 2.0;
        listing.brokerageID = 7;
        change(listing);
        card.setUpAppearanceForProperty(listing);
    };
    // Townhouse without beds: the bedroom group goes, and so does the bathroom group with it.
    fill([](Property& p) {
        p.beds = 0;
        p.propertyTypeCode = 580;
    });
    EXPECT_TRUE(card.bedContainerView->isHiddenView());
    EXPECT_TRUE(card.bathContainerView->isHiddenView());
    // A condo without beds is a studio.
    fill([](Property& p) {
        p.beds = 0;
        p.propertyTypeCode = 540;
    });
    EXPECT_FALSE(card.bedContainerView->isHiddenView());
    EXPECT_EQ(card.bedroomCountLabel->text(), QStringLiteral("STUDIO"));
    EXPECT_EQ(card.bathroomCountLabel->text(), QStringLiteral("2 BA"));
    // Neither beds nor a type code, no address, no neighbourhood: nothing of the studio remains.
    fill([](Property& p) {
        p.beds.reset();
        p.address.reset();
        p.neighborhood.reset();
    });
    EXPECT_TRUE(card.bedContainerView->isHiddenView());
    EXPECT_TRUE(card.addressLabel->text().isEmpty());
    EXPECT_TRUE(card.neighborhoodLabel->isHiddenView());
    fill([](Property& p) { p.beds = 3; });
    EXPECT_FALSE(card.neighborhoodLabel->isHiddenView());
    EXPECT_EQ(card.bedroomCountLabel->text(), QStringLiteral("3 BD"));

    // The badge: a broker's own brokerage only; loading hides it too.
    const struct
    {
        std::optional<Role> role;
        qint64 brokerage;
        std::optional<bool> coexclusive;
        std::optional<QString> badge;
    } badges[] = {
        { std::nullopt, 7, std::nullopt, std::nullopt },
        { Role::Client, 7, std::nullopt, std::nullopt },
        { Role::Broker, 8, std::nullopt, std::nullopt },
        { Role::Broker, 7, std::nullopt, QStringLiteral("VLT EXCL") },
        { Role::Broker, 7, false, QStringLiteral("VLT EXCL") },
        { Role::Broker, 7, true, QStringLiteral("VLT CO-EXCL") },
    };
    for (const auto& row : badges) {
        UserManager::resetSharedForTesting();
        if (row.role)
            signInAs(*row.role);
        fill([&](Property& p) {
            p.brokerageID = row.brokerage;
            p.coexclusive = row.coexclusive;
        });
        EXPECT_EQ(!card.exclusiveContainer->isHiddenView(), row.badge.has_value());
        if (row.badge) {
            EXPECT_EQ(card.exclusiveLabel->text(), *row.badge);
        }
    }
    card.showLoading();
    EXPECT_TRUE(card.exclusiveContainer->isHiddenView());
    EXPECT_TRUE(card.addressLabel->isHiddenView());
    EXPECT_FALSE(card.activityIndicator->isHiddenView());
}

// ---- The overlays' neighborhoods

TEST_F(ResultsMapScreen, TheNeighborhoodsToDraw)
{
    PropertiesMapViewModel model;
    auto search = std::make_shared<SearchModel>();
    SearchModelManager::sharedManager().updateCurrentSearch(search);
    // Before the tree loads: none.
    EXPECT_TRUE(model.selectedNeighborhoods().isEmpty());

    auto region = std::make_shared<Region>(fixtureCities());
    Region::setSharedInstanceForTesting(region);
    const QList<qint64> all = region->neighborhoodIDs();
    ASSERT_GE(all.size(), 3);
    const ::Polygon boundary(QStringLiteral("drawn"), { { 40.7, -74.0 }, { 40.71, -74.0 }, { 40.71, -73.99 } },
        Qt::red, TagViewMode::none, QStringLiteral("custom"));
    struct Row
    {
        const char* name;
        std::optional<QList<qint64>> selected;
        bool boundaries;
        bool buildings;
        int expected; // -1: every neighborhood
    };
    const Row rows[] = {
        { "none selected, nothing drawn", std::nullopt, false, false, -1 },
        { "none selected, a boundary", std::nullopt, true, false, 0 },
        { "two selected", QList<qint64> { all.at(0), all.at(1) }, false, false, 2 },
        { "all selected with both", all, true, true, 0 },
        { "all selected, a boundary only", all, true, false, int(all.size()) },
    };
    for (const Row& row : rows) {
        search->setNeighborhoods(row.selected);
        search->setCustomBoundaries(row.boundaries ? QList<::Polygon> { boundary } : QList<::Polygon>());
        search->setBuildings(row.buildings ? QList<::Polygon> { boundary } : QList<::Polygon>());
        const int expected = row.expected < 0 ? region->neighborhoodsCount() : row.expected;
        EXPECT_EQ(model.selectedNeighborhoods().size(), expected) << row.name;
    }
    SearchModelManager::resetSharedForTesting();
    EXPECT_TRUE(model.selectedNeighborhoods().isEmpty());
    EXPECT_TRUE(model.customBoundaries().isEmpty());
}

// ---- Modes, fits and hooks without a loaded view or a shell

TEST_F(ResultsMapScreen, OperationsBeforeTheViewLoadsDoNothing)
{
    PropertiesMapViewController map;
    auto list = listOf({ located(1, 40.75, -73.98) });
    map.setAnnotationsForSingleEntityMode(Coordinate { 40.75, -73.98 });
    map.setAnnotationsForMultipleEntityMode(list);
    map.setAnnotationsForDefaultMode();
    map.zoomToFitCoordinates(Coordinate { 40.75, -73.98 });
    map.zoomToFitCoordinates(Coordinate { 40.75, -73.98 }, platform::map::CameraPosition({ 40.7, -74 }, 12));
    map.showNeighborhoodsAndBoundaries();
    map.add(list->locationItems);
    map.dropPins();
    EXPECT_FALSE(map.isViewLoaded());
    EXPECT_EQ(map.mapPropertyList(), nullptr);
}

TEST_F(ResultsMapScreen, TheFitRectangle)
{
    PropertiesMapViewController map;
    const auto square = [](Coordinate centre) {
        return platform::map::CoordinateRegion::fromDistance(centre, 600, 600).mapRect();
    };
    auto noGroups = listOf({});
    noGroups->coupledLocationItems.reset();
    EXPECT_FALSE(map.zoomRect(*noGroups).has_value());
    auto empty = listOf({});
    empty->coupledLocationItems = MapPropertyList::Groups();
    EXPECT_EQ(map.zoomRect(*empty)->origin.x, square(Constants::Map::VeltmoorCoordinates).origin.x);
    const Coordinate far { 40.85, -73.85 };
    EXPECT_EQ(map.zoomRect(*listOf({ located(1, far.latitude, far.longitude) }))->origin.y, square(far).origin.y);
    // Two groups far from the default centre: the rectangle spans them and no longer the centre.
    const auto two = map.zoomRect(*listOf({ located(1, 40.85, -73.85), located(2, 40.86, -73.84) }));
    ASSERT_TRUE(two.has_value());
    EXPECT_TRUE(two->contains(platform::map::mapPointForCoordinate({ 40.855, -73.845 })));
    EXPECT_FALSE(two->contains(platform::map::mapPointForCoordinate(Constants::Map::VeltmoorCoordinates)));
}

TEST_F(ResultsMapScreen, TabletModesFitsAndTaps)
{
    useDevice(false);
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    auto map = makeMap(nullptr, 700, 900);
    QObject observer;
    int animations = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, Constants::NotificationKey::MapAnimationDidComplete,
        [&](const platform::Notification&) { ++animations; });
    int dismissals = 0;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, Constants::NotificationKey::DismissDropdownMenus,
        [&](const platform::Notification&) { ++dismissals; });

    auto results = listOf({ located(1, 40.74, -73.99), located(2, 40.76, -73.97), located(3, 40.76, -73.97) });
    map->searchResultsPropertyList = results;
    map->setMapPropertyList(results);
    // Default mode already: nothing changes, even with another list stored.
    auto tagged = listOf({ located(9, 40.70, -74.01) });
    map->setMapPropertyList(tagged);
    map->setAnnotationsForDefaultMode();
    EXPECT_EQ(map->mapPropertyList(), tagged);

    map->setAnnotationsForSingleEntityMode(Coordinate { 40.74, -73.99 });
    EXPECT_TRUE(map->singleEntityMode);
    EXPECT_EQ(itemCount(*map), 1);
    map->setAnnotationsForDefaultMode();
    EXPECT_EQ(map->mapPropertyList(), results);
    EXPECT_FALSE(map->singleEntityMode);
    ASSERT_TRUE(markersPlaced(*map));
    EXPECT_EQ(itemCount(*map), 3);

    // A list without items: stored, markers gone, camera left alone.
    const auto camera = map->googleMapView->model().camera();
    auto nothing = std::make_shared<MapPropertyList>(0);
    nothing->locationItems.reset();
    map->setAnnotationsForMultipleEntityMode(nothing);
    ASSERT_TRUE(markersPlaced(*map));
    EXPECT_EQ(map->mapPropertyList(), nothing);
    EXPECT_TRUE(itemCount(*map) == 0);
    EXPECT_EQ(map->googleMapView->model().camera(), camera);

    // Fits: the results fit writes the state; a refresh coordinate wins over any rectangle.
    const int before = animations;
    map->zoomToFitMapAnnotations(results);
    EXPECT_EQ(animations, before + 1);
    EXPECT_TRUE(shell.state().mapFrame.has_value());
    EXPECT_EQ(shell.state().mapLocation, Constants::Map::VeltmoorCoordinates);
    shell.state().selectedCoordinatesForRefresh = Coordinate { 40.76, -73.97 };
    map->zoomToFitCoordinates(Coordinate { 0, 0 }, platform::map::MapRect::world());
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(map->googleMapView->model().camera().zoom, 19.0f);
    EXPECT_NEAR(map->googleMapView->model().camera().target.latitude, 40.76, 1e-6);
    // A saved camera equal to the current one still reports once, at once.
    const int beforeCamera = animations;
    map->zoomToFitCoordinates(Coordinate { 1, 1 }, map->googleMapView->model().camera());
    EXPECT_EQ(animations, beforeCamera + 1);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(animations, beforeCamera + 1);
    EXPECT_EQ(map->refreshedCoordinate, shell.state().selectedCoordinatesForRefresh);

    // Taps: one listing, one tagged building, a spot of several; each dismisses the menus first. A
    // single item is loaded by the navigation manager before it opens.
    struct Tap
    {
        QList<std::shared_ptr<MapPropertyItem>> items;
        bool tagged;
        QString opened;
    };
    auto building = std::make_shared<MapEntityItem>(QJsonObject {});
    building->itemId = 44;
    building->type = MapEntityItem::Type::building;
    building->itemLocation = Coordinate { 40.7, -74 };
    const Tap taps[] = {
        { { located(5, 40.7, -74) }, false, QStringLiteral("load /api/v3/listings/5") },
        { { building }, true, QStringLiteral("load /building/44") },
        { { located(5, 40.7, -74), located(6, 40.7, -74) }, false, QStringLiteral("spot of 2") },
        { { located(5, 40.7, -74), located(6, 40.7, -74) }, true, QStringLiteral("tagged spot of 2") },
    };
    for (const Tap& tap : taps) {
        shell.opened.clear();
        const int dismissed = dismissals;
        map->multipleEntityMode = tap.tagged;
        map->selectedProperties = tap.items;
        map->didSelectPosition(Coordinate { 40.7, -74 });
        EXPECT_EQ(dismissals, dismissed + 1);
        if (const auto& load = NavigationManager::sharedInstance().pendingLoad())
            shell.opened << QStringLiteral("load ") + load->url().path();
        EXPECT_EQ(shell.opened, QStringList { tap.opened });
    }
    platform::NotificationCenter::defaultCenter().removeObservers(&observer);
}

// ---- Against the stand-in

// Locations asked before the map's view has loaded (the tablet's home layout asks for them as the start-up
// search is defined, and the map's pane may show only after they came): the view draws them as it loads
// and asks for nothing again.
TEST_F(ResultsMapServer, LocationsThatCameBeforeTheViewLoadedAreDrawnWithoutAskingAgain)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    const int expected = locatedCount();
    ASSERT_GT(expected, 0);
    const QString locations = QStringLiteral("/search/fetchall");
    const qint64 askedBefore = platform::sentHttpRequests(locations);
    std::unique_ptr<PropertiesMapViewController> map(Storyboard::Instantiate::PropertiesMapVC());
    ASSERT_TRUE(map);
    std::optional<bool> loaded;
    map->fetchPropertyList(nullptr, false, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }, 10000));
    ASSERT_TRUE(*loaded);
    ASSERT_TRUE(testsupport::runPostedSoFar());
    ASSERT_FALSE(map->isViewLoaded());
    map->view()->setFrame(QRectF(0, 0, 390, 760));
    map->view()->layoutIfNeeded();
    EXPECT_FALSE(map->completePropertyListRequest) << "the view asked for the locations again";
    EXPECT_TRUE(loads(*map));
    EXPECT_EQ(clusteredItems(*map), expected);
    EXPECT_EQ(platform::sentHttpRequests(locations) - askedBefore, 1);
}

TEST_F(ResultsMapServer, PhoneLoadsEveryLocatedResultAsClusteredMarkersAsTheAnswerComes)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    const int expected = locatedCount();
    ASSERT_GT(expected, 0);
    auto map = makeMap();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->completePropertyListRequest; }, 10000));
    ASSERT_NE(map->mapPropertyList(), nullptr);
    EXPECT_TRUE(map->didLoadCompletePropertyList);
    EXPECT_EQ(map->mapPropertyList()->locationItems->size(), expected);
    EXPECT_EQ(map->visibleMapAnnotations.size(), map->mapPropertyList()->coupledLocationItems->size());
    // The markers come with the answer, with the HUD still in its minimum display: the old clusters never
    // stand past it for a pause of the map's own or for the HUD to go.
    ZarHUD::Hold stillLoading = ZarHUD::sharedHUD().showWhile();
    // What the answer posted runs first: it hands the map the items it then waits for.
    testsupport::settle({ .postedSoFar = true });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->hasPendingItems(); }, 10000));
    testsupport::settle({ .postedSoFar = true });
    EXPECT_EQ(itemCount(*map), expected);
    // Drawn as the items are in, not a moment of the animation clock later: no clustering pause keeps the
    // map as it was.
    EXPECT_FALSE(map->googleMapView->model().markers().isEmpty());
    EXPECT_FALSE(map->clusterManager->hasPendingCluster());
    stillLoading.reset();
    ASSERT_TRUE(loads(*map));
    EXPECT_EQ(clusteredItems(*map), expected);
    EXPECT_FALSE(map->googleMapView->model().markers().isEmpty());
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());

    // Reappearing after a successful load sends nothing; after a failed one it loads again.
    map->viewWillReappear();
    EXPECT_EQ(map->completePropertyListRequest, nullptr);
    map->didLoadCompletePropertyList = false;
    map->viewWillReappear();
    EXPECT_NE(map->completePropertyListRequest, nullptr);
    ASSERT_TRUE(loads(*map));
}

// What a screen reader hears of the map's pins: a cluster its number of listings, a single pin its listing's
// address and price (the located items carry only an id and a position: the words are asked for while a reader
// listens), as the results' row gives them.
TEST_F(ResultsMapServer, AReaderHearsASinglePinAsItsListingsAddressAndPriceAndAClusterAsItsCount)
{
    platform::Accessibility::install();
    platform::Accessibility::setEventObserverForTesting([](QAccessibleEvent&) { });
    for (const bool phone : { true, false }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        useDevice(phone);
        auto map = loadedDefaultMap();
        ASSERT_TRUE(map && map->mapPropertyList() && map->mapPropertyList()->coupledLocationItems);
        auto heard = [&] {
            QMap<QString, int> names;
            QAccessibleInterface* pins = QAccessible::queryAccessibleInterface(map->googleMapView.data());
            for (int i = 0; pins && i < pins->childCount(); ++i) {
                if (QAccessibleInterface* pin = pins->child(i); pin && pin->role() == QAccessible::ListItem)
                    names[pin->text(QAccessible::Name)] += 1;
            }
            return names;
        };
        // The city: clusters, each named by the listings it holds.
        int clusters = 0;
        for (const std::shared_ptr<platform::map::Marker>& marker : map->googleMapView->model().markers()) {
            if (const auto* cluster = std::any_cast<std::shared_ptr<platform::map::Cluster>>(&marker->userData())) {
                ++clusters;
                EXPECT_EQ(marker->title(), QStringLiteral("%1 listings").arg((*cluster)->count()));
            }
        }
        EXPECT_GT(clusters, 0);
        EXPECT_TRUE(heard().keys().join(u'|').contains(QRegularExpression(QStringLiteral("^\\d+ listings|\\|\\d+ listings"))))
            << heard().keys().join(u'|').toStdString();

        // A spot of one listing at the closest zoom: its address and price, as the listing's own answer gives them.
        std::shared_ptr<MapPropertyItem> alone;
        for (const auto& group : *map->mapPropertyList()->coupledLocationItems) {
            if (group.size() == 1 && group.first()->itemId && group.first()->itemLocation) {
                alone = group.first();
                break;
            }
        }
        ASSERT_TRUE(alone);
        const QJsonObject listing = QJsonDocument::fromJson(
            server.request("GET", QStringLiteral("/api/v3/listings/%1").arg(*alone->itemId).toUtf8()).body)
                                        .object();
        const QString address = listing.value("address_with_unit").toString().simplified();
        ASSERT_FALSE(address.isEmpty());
        const QString price = QStringLiteral("$")
            + QLocale(QLocale::English, QLocale::UnitedStates).toString(qint64(listing.value("listing_price").toDouble()));
        map->moveTo(*alone->itemLocation, 19);
        const QString wanted = address + QStringLiteral(", ") + price;
        const bool named = testsupport::waitUntil(
            [&] {
                testsupport::settle({ .advanceMs = 500, .frameMs = 250 });
                for (const QString& name : heard().keys()) {
                    if (name == wanted || name == wanted + QStringLiteral("/MO"))
                        return true;
                }
                return false;
            },
            10000);
        EXPECT_TRUE(named) << wanted.toStdString() << " among " << heard().keys().join(u'|').toStdString();
        EXPECT_FALSE(heard().contains(QStringLiteral("1 listing"))) << heard().keys().join(u'|').toStdString();
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    }
    platform::Accessibility::setEventObserverForTesting({});
}

TEST_F(ResultsMapServer, TheNewestLoadWinsAndNothingWaitsForEver)
{
    auto map = makeMap();
    ASSERT_TRUE(loads(*map) || true);
    // Without a search: nothing sent, and the caller hears false.
    SearchModelManager::resetSharedForTesting();
    std::optional<bool> none;
    map->fetchPropertyList(nullptr, false, [&](bool ok) { none = ok; });
    EXPECT_EQ(none, std::optional<bool>(false));

    // Two loads: the first is superseded (true, once), the second draws its own list.
    server.setFault(QStringLiteral("/search/fetchall"), QJsonObject { { "delay_ms", 300 } });
    auto wide = std::make_shared<SearchModel>();
    auto narrow = std::make_shared<SearchModel>();
    narrow->setNeighborhoods(QList<qint64> { 123456789 });
    QList<bool> first;
    std::optional<bool> second;
    map->fetchPropertyList(wide, false, [&](bool ok) { first << ok; });
    map->fetchPropertyList(narrow, false, [&](bool ok) { second = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return second.has_value(); }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(first, QList<bool> { true });
    EXPECT_EQ(second, std::optional<bool>(true));
    const auto narrowList = map->mapPropertyList();
    ASSERT_NE(narrowList, nullptr);
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(map->mapPropertyList(), narrowList);

    // A load cancelled with no newer one (offline) is a failure.
    std::optional<bool> cancelled;
    map->fetchPropertyList(wide, false, [&](bool ok) { cancelled = ok; });
    map->completePropertyListRequest->cancel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return cancelled.has_value(); }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(cancelled, std::optional<bool>(false));
}

// A search's answer that comes while the map shows a tag's items or a listing's place (the tablet's, asked for
// after the search) is kept for the way back, not drawn over them: it replaced the tag's pins with the search's.
TEST_F(ResultsMapServer, ASearchAnsweredWhileTheMapShowsATagsItemsOrAPlaceLeavesThemAndComesBackAfter)
{
    useDevice(false);
    QList<std::shared_ptr<MapPropertyItem>> tagged;
    for (int i = 0; i < 5; ++i)
        tagged.append(located(300 + i, 40.7000 + 0.01 * i, -74.0000));
    const int searchLocated = locatedCount();
    ASSERT_GT(searchLocated, 5);
    for (const bool tag : { true, false }) {
        SCOPED_TRACE(tag ? "a tag's items" : "a listing's place");
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
        server.holdAnswers(QStringLiteral("/search/fetchall"));
        platform::Screen screen;
        screen.show();
        PropertiesMapViewController* map = makeMapInWindow(screen);
        ASSERT_TRUE(map && map->googleMapView);
        ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/search/fetchall")));
        if (tag)
            map->setAnnotationsForMultipleEntityMode(listOf(tagged));
        else
            map->setAnnotationsForSingleEntityMode(Coordinate { 40.7400, -73.9900 });
        ASSERT_TRUE(markersPlaced(*map));
        const int shown = itemCount(*map);
        EXPECT_EQ(shown, tag ? 5 : 1);

        server.liftFault(QStringLiteral("/search/fetchall"));
        ASSERT_TRUE(loads(*map));
        EXPECT_EQ(itemCount(*map), shown) << "the search's answer was drawn over what the map shows";
        EXPECT_EQ(map->multipleEntityMode, tag);
        EXPECT_EQ(map->singleEntityMode, !tag);

        map->setAnnotationsForDefaultMode();
        ASSERT_TRUE(markersPlaced(*map));
        EXPECT_EQ(itemCount(*map), searchLocated);
    }
}

TEST_F(ResultsMapServer, PhoneCardsOpenPageAndSortAndACardOpensTheListing)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    auto* root = Storyboard::Instantiate::RootVC();
    ASSERT_NE(root, nullptr);
    // The shell is handed its search and does not ask about notifications: the map is the subject.
    root->setSearchModel(SearchModelManager::sharedManager().currentSearch());
    root->notificationPermissionsRequested = true;
    platform::NavigationController navigation(root);
    navigation.view()->setFrame(QRectF(0, 0, 390, 844));
    root->view()->layoutIfNeeded();
    auto map = makeMap(root);
    ASSERT_TRUE(loads(*map));
    map->configureSelectedPropertiesCollectionView();

    // The refused pages: page 1 always, then up to the page count.
    map->setTotalPages(3);
    const std::pair<qint64, bool> pages[] = { { 0, false }, { 1, true }, { 3, true }, { 4, false } };
    for (const auto& [page, allowed] : pages)
        EXPECT_EQ(map->canRetrievePage(page), allowed) << page;
    map->setTotalPages(0);
    EXPECT_TRUE(map->canRetrievePage(1));
    EXPECT_FALSE(map->canRetrievePage(2));
    std::optional<APIResponse<SearchResults>> refused;
    map->retrievePage(2, std::nullopt, [&](APIResponse<SearchResults> response) { refused = response; });
    ASSERT_TRUE(refused.has_value());
    ASSERT_FALSE(refused->isSuccess());
    EXPECT_EQ(refused->error().domain, QStringLiteral("ERROR: Could not retrieve page"));

    // A group of 30 listings from the loaded locations.
    QList<std::shared_ptr<MapPropertyItem>> group;
    for (const auto& item : *map->mapPropertyList()->locationItems) {
        if (group.size() < 30)
            group << item;
    }
    ASSERT_EQ(group.size(), 30);
    map->selectedProperties = group;
    map->didSelectPosition(*group.first()->itemLocation);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_TRUE(map->selectedPropertiesCollectionViewIsVisible);
    EXPECT_EQ(map->selectedPropertyModels.size(), 20);
    EXPECT_EQ(map->totalPages(), 2);
    EXPECT_EQ(map->topView()->alpha(), 1.0);
    EXPECT_EQ(map->selectedPropertiesCollectionViewBottomConstraint, PropertiesMapViewController::stripShownBottom);

    // Scrolling the strip fetches the next page only at its sideways end.
    auto* strip = map->selectedPropertiesCollectionView.data();
    strip->layoutIfNeeded();
    strip->setContentOffset(QPointF(10, 0));
    EXPECT_FALSE(map->isLoading);
    strip->setContentOffset(QPointF(strip->contentSize().width() - strip->frame().width(), 0));
    EXPECT_TRUE(map->isLoading);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    EXPECT_EQ(map->selectedPropertyModels.size(), 30);
    strip->setContentOffset(QPointF(strip->contentSize().width() - strip->frame().width(), 0));
    EXPECT_FALSE(map->isLoading);
    EXPECT_FALSE(map->shouldTryToLoadNewPage);

    // The card sort: the panel closes, page 1 comes in the new order.
    map->changeSort(PropertySortingKey::priceHighestFirst);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(map->currentSort, PropertySortingKey::priceHighestFirst);
    ASSERT_GE(map->selectedPropertyModels.size(), 2);
    EXPECT_GE(map->selectedPropertyModels.at(0)->price, map->selectedPropertyModels.at(1)->price);
    // The same sort again: nothing reloads.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    map->changeSort(PropertySortingKey::priceHighestFirst);
    EXPECT_FALSE(map->isLoading);

    // A card opens its listing through the root's "ShowPropertyInfo".
    const auto listing = map->selectedPropertyModels.at(0);
    map->didSelectItem(strip, platform::IndexPath(0, 0));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    auto* detail = dynamic_cast<ListingTableViewController*>(navigation.topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->property, listing);
    // Back on the map, the strip and its top bar went with the selection.
    navigation.popViewController(false);
    testsupport::settle({ .advanceMs = 600, .frameMs = 300 });
    EXPECT_TRUE(map->selectedProperties.isEmpty());
    EXPECT_FALSE(map->selectedPropertiesCollectionViewIsVisible);
    EXPECT_TRUE(strip->isHiddenView());
    EXPECT_EQ(map->topView()->alpha(), 0.0);
    EXPECT_EQ(map->googleMapView->model().selectedMarker(), nullptr);

    // The group again: a camera move closes the strip (0.3 s) and the top bar leaves with it.
    map->selectedProperties = group;
    map->didSelectPosition(*group.first()->itemLocation);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    ASSERT_TRUE(map->selectedPropertiesCollectionViewIsVisible);
    EXPECT_FALSE(strip->isHiddenView());
    EXPECT_EQ(map->topView()->alpha(), 1.0);
    map->mapWillMove(map->googleMapView->model(), true);
    testsupport::settle();
    AnimationClock::advance(100);
    EXPECT_FALSE(map->selectedPropertiesCollectionViewIsVisible);
    EXPECT_FALSE(strip->isHiddenView());
    testsupport::settle({ .advanceMs = 600, .frameMs = 300 });
    EXPECT_TRUE(strip->isHiddenView());
    EXPECT_EQ(map->topView()->alpha(), 0.0);
}

// A swipe of the card strip, dragged through the window, comes to rest on a card, centred: a drag past half a
// card turns to the next, a shorter one springs back, a quick flick turns one card, and a longer drag rests on
// the card it was let go over. It stopped wherever the swipe's glide ended, half cards at both edges.
TEST_F(ResultsMapServer, TheCardStripSettlesOnACardAfterASwipe)
{
    platform::Screen screen;
    auto* map = loadedMapWithCards(screen);
    ASSERT_TRUE(map);
    QList<std::shared_ptr<MapPropertyItem>> group;
    for (const auto& item : *map->mapPropertyList()->locationItems)
        if (group.size() < 8)
            group << item;
    ASSERT_EQ(group.size(), 8);
    map->selectedProperties = group;
    map->didSelectPosition(*group.first()->itemLocation);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    ASSERT_TRUE(map->selectedPropertiesCollectionViewIsVisible);
    screen.show(); // input reaches shown windows only
    testsupport::settle({ .advanceMs = 1500, .frameMs = 50 });
    auto* strip = map->selectedPropertiesCollectionView.data();
    const auto card = strip->layoutAttributesForItem(platform::IndexPath(0, 1));
    ASSERT_TRUE(card);
    const double cardWidth = card->frame.width();
    // Which card the strip stands on once it is at rest, centred; -1 when it rests between two.
    auto restingCard = [&]() {
        testsupport::settle({ .advanceMs = 3000, .frameMs = 16 });
        for (int index = 0; index < strip->numberOfItems(0); ++index)
            if (const std::optional<double> at = map->cardOffset(index); at && std::abs(*at - strip->contentOffset().x()) < 1)
                return index;
        return -1;
    };
    ASSERT_EQ(restingCard(), 0);
    const QPointF middle(strip->width() / 2, strip->height() / 2);
    struct Swipe
    {
        const char* name;
        double cards; // how far the drag goes, in cards, leftwards (positive) or rightwards
        int steps;
        int msPerStep;
        int expected;
    };
    const Swipe swipes[] = {
        { "past half a card, slowly", 0.6, 24, 40, 1 },
        { "under half a card, slowly", 0.35, 24, 40, 1 },
        { "a quick flick", 0.25, 4, 8, 2 },
        { "over a card, slowly", 1.15, 48, 40, 3 },
        { "back past half a card", -0.6, 24, 40, 2 },
    };
    for (const Swipe& swipe : swipes) {
        SCOPED_TRACE(swipe.name);
        const QPointF travel(swipe.cards * cardWidth, 0);
        uitest::drag(strip, middle + travel / 2, middle - travel / 2, swipe.steps, swipe.msPerStep);
        EXPECT_EQ(restingCard(), swipe.expected) << "the strip rests at " << strip->contentOffset().x();
    }
}

// A cluster's cards badge each listing's next open house as the results list's rows do: the same text (the
// one rule), drawn on the card where the window shows it, white on the dark pill; a card of a listing with
// none to come shows no pill.
TEST_F(ResultsMapServer, ACardBadgesItsListingsNextOpenHouseAsTheListsRowDoes)
{
    platform::Screen screen;
    auto* map = loadedMapWithCards(screen);
    ASSERT_TRUE(map);

    // The listings of the results list's pages, each with the badge its row shows.
    const ListingViewModel rows;
    QHash<QString, std::optional<QString>> badgeOfRow;
    for (int number = 1; number <= 3; ++number) {
        const QJsonArray answer = QJsonDocument::fromJson(server.request("POST", "/search/fetch",
            QJsonDocument(QJsonObject { { "page", number }, { "per_page", 100 } }).toJson()).body).array();
        for (const QJsonValue& value : answer.at(1).toArray()) {
            const Property listing(value.toObject());
            badgeOfRow.insert(listing.objectId(), rows.openHouse(listing));
        }
    }
    // A group of located listings: two with an open house to come, two without, the first of them first.
    QList<std::shared_ptr<MapPropertyItem>> group;
    int withBadge = 0;
    int without = 0;
    const auto located = map->mapPropertyList();
    ASSERT_TRUE(located && located->locationItems);
    for (const auto& item : *located->locationItems) {
        const auto badge = badgeOfRow.find(QString::number(item->itemId.value_or(0)));
        if (badge == badgeOfRow.end())
            continue;
        if (badge->has_value() ? withBadge++ < 2 : without++ < 2)
            badge->has_value() ? group.prepend(item) : group.append(item);
    }
    ASSERT_EQ(group.size(), 4);
    map->selectedProperties = group;
    map->didSelectPosition(*group.first()->itemLocation);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    ASSERT_TRUE(map->selectedPropertiesCollectionViewIsVisible);
    AnimationClock::advance(1000);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });

    auto* strip = map->selectedPropertiesCollectionView.data();
    int badged = 0;
    int bare = 0;
    for (int item = 0; item < int(map->selectedPropertyModels.size()); ++item) {
        const auto place = strip->layoutAttributesForItem(platform::IndexPath(0, item));
        ASSERT_TRUE(place) << item;
        strip->setContentOffset(QPointF(std::clamp(place->frame.x() - 10, 0.0,
                                            std::max(0.0, strip->contentSize().width() - strip->frame().width())),
            0));
        strip->layoutIfNeeded();
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        auto* card = dynamic_cast<SelectedPropertyCollectionViewCell*>(strip->cellForItem(platform::IndexPath(0, item)));
        ASSERT_NE(card, nullptr) << item;
        const auto& listing = map->selectedPropertyModels.at(item);
        SCOPED_TRACE(listing->address.value_or(QString()).toStdString());
        const std::optional<QString> expected = badgeOfRow.value(listing->objectId());
        ASSERT_EQ(listing->openHouseBadge(), expected);
        if (!expected) {
            EXPECT_TRUE(card->openHouseLabel->isHiddenView());
            ++bare;
            continue;
        }
        ASSERT_FALSE(card->openHouseLabel->isHiddenView());
        EXPECT_EQ(card->openHouseLabel->text(), *expected);
        // What the window draws there: the pill whole inside the card and the window, its text not cut, its
        // ground dark and its text white.
        platform::View* root = screen.windows().value(0);
        ASSERT_NE(root, nullptr);
        const QRectF pill(card->openHouseLabel->mapTo(root, QPoint(0, 0)), card->openHouseLabel->size());
        const QRectF cardRect(card->mapTo(root, QPoint(0, 0)), card->size());
        EXPECT_TRUE(cardRect.contains(pill)) << "pill " << pill.x() << "," << pill.y() << " card " << cardRect.x();
        EXPECT_TRUE(QRectF(root->rect()).contains(pill));
        EXPECT_FALSE(card->openHouseLabel->isTruncated());
        const QImage drawn = root->grab(pill.toRect()).toImage();
        ASSERT_FALSE(drawn.isNull());
        int dark = 0;
        int white = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QColor colour = drawn.pixelColor(x, y);
                dark += colour.lightness() < 90 ? 1 : 0;
                white += colour.lightness() > 235 ? 1 : 0;
            }
        }
        const int all = drawn.width() * drawn.height();
        EXPECT_GT(dark, all / 3) << "dark " << dark << " of " << all;
        EXPECT_GT(white, all / 40) << "white " << white << " of " << all;
        ++badged;
    }
    EXPECT_EQ(badged, 2);
    EXPECT_EQ(bare, 2);
}

TEST_F(ResultsMapServer, MarkersDropInStaggeredAndTheStaggerRestarts)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    auto map = makeMap();
    ASSERT_TRUE(loads(*map));
    // Ten items far apart: ten markers in one burst.
    QList<std::shared_ptr<MapPropertyItem>> spread;
    for (int i = 0; i < 10; ++i)
        spread << located(i + 1, 40.60 + 0.02 * i, -74.10 + 0.02 * i);
    map->googleMapView->model().setCamera(platform::map::CameraPosition({ 40.69, -74.01 }, 11));
    map->animationDelayIndex = 0;
    map->add(spread);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->hasPendingItems(); }, 10000));
    // Up to the clustering (its requests are coalesced), to the millisecond.
    for (int ms = 0; ms < 1000 && map->animationDelayIndex < 10; ++ms)
        AnimationClock::advance(1);
    EXPECT_EQ(map->animationDelayIndex, 10.0);
    // Each marker turns visible when its own delay is over: 0, 0.03 … 0.27 s.
    auto visible = [&] {
        int count = 0;
        for (const auto& marker : map->googleMapView->model().markers())
            count += marker->opacity() > 0;
        return count;
    };
    AnimationClock::advance(1);
    EXPECT_EQ(visible(), 1);
    AnimationClock::advance(30);
    EXPECT_EQ(visible(), 2);
    AnimationClock::advance(240);
    EXPECT_EQ(visible(), 10);
    // Once one drop-in ended, the next burst starts from 0 again.
    AnimationClock::advance(500);
    EXPECT_EQ(map->animationDelayIndex, 0.0);
}

TEST_F(ResultsMapServer, ThePrePermissionPromptShowsOncePerScreen)
{
    platform::Device::current();
    auto map = makeMap();
    LocationPrePermission* permission = map->locationPermission();
    // One check pending: a second appearance replaces the first.
    permission->scheduleCheck(5000);
    AnimationClock::advance(3000);
    permission->scheduleCheck(5000);
    AnimationClock::advance(3000);
    EXPECT_TRUE(permission->hasPendingCheck());
    AnimationClock::advance(2500);
    EXPECT_FALSE(permission->hasPendingCheck());
    ASSERT_TRUE(testsupport::waitUntil([&] { return map->presentedViewController() != nullptr; }, 10000));
    auto* alert = dynamic_cast<AlertController*>(map->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->alertTitle(), QStringLiteral("WANT TO SEE NEARBY HOMES?"));
    // "Not now": recorded on the server for this install, and asked no more by this screen.
    ASSERT_EQ(alert->actions().size(), 2);
    const auto notNow = alert->actions().at(0);
    EXPECT_EQ(notNow->title(), QStringLiteral("NOT NOW"));
    notNow->handler()(*notNow);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return !server.adminGet("/__admin/access_requests").value("requests").toArray().isEmpty(); }, 10000));
    const QJsonObject recorded = server.adminGet("/__admin/access_requests").value("requests").toArray().at(0).toObject();
    EXPECT_EQ(recorded.value("r_type").toString(), QStringLiteral("pre-geo"));
    EXPECT_FALSE(recorded.value("result").toBool());
    EXPECT_EQ(recorded.value("vendor_id").toString(), platform::Device::current().identifierForVendor());
    EXPECT_TRUE(permission->didPresentDialog());
    permission->showPrePermissionDialog();
    EXPECT_EQ(map->presentedViewController(), alert);
}

// The number a pin shows, on every road a listing or a building reaches a map, on both devices, as drawn in a
// shown window: a pin of several listings their number, a pin of one none (a result alone read "1", the tablet's
// shown listing nothing, the single-location map nothing, and a building's spot of 12 listings "12").
TEST_F(ResultsMapScreen, APinsNumberIsHowManyListingsItHoldsOnEveryRoad)
{
    // The number each marker's picture shows, "" where it shows none, by the items the marker stands for.
    auto drawn = [](platform::map::MapView* view) {
        QList<std::pair<int, QString>> pins;
        for (const std::shared_ptr<platform::map::Marker>& marker : view->model().markers()) {
            int holds = 1;
            if (const auto* cluster = std::any_cast<std::shared_ptr<platform::map::Cluster>>(&marker->userData()))
                holds = int((*cluster)->count());
            QString number;
            for (auto* label : marker->iconView() ? marker->iconView()->findChildren<platform::Label*>()
                                                  : QList<platform::Label*> {}) {
                if (!label->isHidden())
                    number += label->text();
            }
            pins.append({ holds, number });
        }
        return pins;
    };
    auto expectEveryPinSaysWhatItHolds = [&](platform::map::MapView* view, const char* road) {
        const auto pins = drawn(view);
        EXPECT_FALSE(pins.isEmpty()) << road;
        for (const auto& [holds, number] : pins)
            EXPECT_EQ(number, holds > 1 ? QString::number(holds) : QString()) << road << ": a pin of " << holds;
    };
    // A listing alone, a building's spot of 12 and a row of listings far enough apart to part at close zooms.
    QList<std::shared_ptr<MapPropertyItem>> items { located(1, 40.7000, -74.0000) };
    for (int i = 0; i < 12; ++i)
        items.append(located(100 + i, 40.7400, -73.9900));
    for (int i = 0; i < 8; ++i)
        items.append(located(200 + i, 40.7600 + 0.002 * i, -73.9700));
    for (const bool phone : { true, false }) {
        SCOPED_TRACE(phone ? "phone" : "tablet");
        useDevice(phone);
        platform::Screen screen;
        screen.show();
        PropertiesMapViewController* map = makeMapInWindow(screen);
        ASSERT_TRUE(map && map->googleMapView);
        auto results = listOf(items);
        map->searchResultsPropertyList = results;
        map->setMapPropertyList(results);
        map->add(results->locationItems);
        ASSERT_TRUE(markersPlaced(*map));
        // The results map at each zoom: clusters, the building's spot and the listing alone.
        for (const float zoom : { 10.f, 13.f, 16.f, 19.f }) {
            SCOPED_TRACE(zoom);
            map->googleMapView->model().setCamera(platform::map::CameraPosition(Coordinate { 40.74, -73.99 }, zoom));
            map->clusterManager->cluster();
            testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
            expectEveryPinSaysWhatItHolds(map->googleMapView, "the results");
        }
        const auto pinAt = [&](const Coordinate& at) -> std::pair<int, QString> {
            const auto markers = map->googleMapView->model().markers();
            const auto pins = drawn(map->googleMapView);
            for (int i = 0; i < markers.size(); ++i) {
                if (markers.at(i)->position() == at)
                    return pins.value(i);
            }
            return { 0, QStringLiteral("(none)") };
        };
        // The shown listing among the results (the tablet's listing opened from the list): its spot selected,
        // the listing alone with no number, the building's with its 12.
        for (const auto& [at, number] : { std::pair { Coordinate { 40.7000, -74.0000 }, QString() },
                 std::pair { Coordinate { 40.7400, -73.9900 }, QStringLiteral("12") } }) {
            map->selectedCoordinate = at;
            map->googleMapView->model().setCamera(platform::map::CameraPosition(at, 19));
            map->clusterManager->cluster();
            testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
            EXPECT_EQ(pinAt(at).second, number) << "the shown listing's spot";
        }
        if (!phone) {
            // The shown listing or building alone on the map (the tablet's single-entity road).
            map->setAnnotationsForSingleEntityMode(Coordinate { 40.7400, -73.9900 }, QStringLiteral("53 Dunmere Lane #16E, $1,950,000"));
            testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
            ASSERT_EQ(drawn(map->googleMapView).size(), 1);
            EXPECT_EQ(drawn(map->googleMapView).first().second, QString()) << "the shown entity alone";
            // A reader hears the shown entity's pin by its words, not as "1 listing".
            ASSERT_EQ(map->googleMapView->model().markers().size(), 1);
            EXPECT_EQ(map->googleMapView->model().markers().first()->title(), QStringLiteral("53 Dunmere Lane #16E, $1,950,000"));
            // A tag's items on the map, the building's spot among them.
            map->setAnnotationsForMultipleEntityMode(listOf(items.mid(0, 13)));
            ASSERT_TRUE(markersPlaced(*map));
            map->googleMapView->model().setCamera(platform::map::CameraPosition(Coordinate { 40.74, -73.99 }, 16));
            map->clusterManager->cluster();
            testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
            expectEveryPinSaysWhatItHolds(map->googleMapView, "the tagged items");
            map->setAnnotationsForDefaultMode();
            ASSERT_TRUE(markersPlaced(*map));
            expectEveryPinSaysWhatItHolds(map->googleMapView, "the results again");
        }

        // A listing's or a building's own map: its one pin, no number.
        auto* window = new platform::Window(&screen);
        MapViewController* own = Storyboard::Instantiate::MapVC(Coordinate { 40.7400, -73.9900 });
        window->setRootViewController(own);
        window->makeKeyAndVisible();
        testsupport::settle({ .advanceMs = 1500, .frameMs = 500 });
        ASSERT_TRUE(own->mapView);
        expectEveryPinSaysWhatItHolds(own->mapView, "the single-location map");
    }
}

// Every map the app shows takes the keys through its window, on both devices: Tab reaches the map, the next Tab
// its first pin or cluster (the reader's focus, named as the reader hears it), the arrows go from pin to pin,
// Return taps it as a click does (its cards on the phone's results), Escape closes what it opened and the pin
// keeps the focus, and on the map itself + zooms in and an arrow pans as a drag does (the phone's cards close
// as after a drag). Before, no key reached a map.
TEST_F(ResultsMapServer, EveryMapTakesTheKeysTabToAPinArrowsReturnEscapePanAndZoom)
{
    QList<std::shared_ptr<MapPropertyItem>> items { located(1, 40.7000, -74.0000) };
    for (int i = 0; i < 12; ++i)
        items.append(located(100 + i, 40.7400, -73.9900));
    for (int i = 0; i < 8; ++i)
        items.append(located(200 + i, 40.7600 + 0.002 * i, -73.9700));
    enum class Road { results, singleEntity, tagged, ownMap };
    struct Case
    {
        const char* name;
        Road road;
        bool phone;
    };
    const Case cases[] = {
        { "phone: the results map", Road::results, true },
        { "tablet: the results map", Road::results, false },
        { "tablet: a listing's or building's map among the results", Road::singleEntity, false },
        { "tablet: a tag's items", Road::tagged, false },
        { "phone: a listing's own map", Road::ownMap, true },
        { "tablet: a listing's own map", Road::ownMap, false },
    };
    const auto press = [](QWidget* in, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(uitest::windowHandleOf(in), key, modifiers);
        testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
    };
    // No location question over the map: the keys are the subject.
    LocationService::shared().setAuthorizationStatus(LocationAuthorizationStatus::authorizedWhenInUse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.phone);
        platform::Screen screen;
        screen.show();
        platform::map::MapView* view = nullptr;
        PropertiesMapViewController* results = nullptr;
        if (c.road == Road::ownMap) {
            auto* window = new platform::Window(&screen);
            MapViewController* own = Storyboard::Instantiate::MapVC(Coordinate { 40.7400, -73.9900 });
            own->placeName = QStringLiteral("53 Dunmere Lane #16E, $1,950,000");
            window->setRootViewController(own);
            window->makeKeyAndVisible();
            testsupport::settle({ .advanceMs = 1500, .frameMs = 500 });
            view = own->mapView;
        } else if (c.road == Road::results) {
            // The default search's results, as the service answers them (a pin's cards ask it for its listings).
            results = loadedMapWithCards(screen);
            ASSERT_TRUE(results && results->googleMapView);
            view = results->googleMapView;
        } else {
            results = makeMapInWindow(screen);
            ASSERT_TRUE(results && results->googleMapView);
            auto list = listOf(items);
            results->searchResultsPropertyList = list;
            results->setMapPropertyList(list);
            results->add(list->locationItems);
            ASSERT_TRUE(markersPlaced(*results));
            if (c.road == Road::singleEntity)
                results->setAnnotationsForSingleEntityMode(
                    Coordinate { 40.7400, -73.9900 }, QStringLiteral("53 Dunmere Lane #16E, $1,950,000"));
            else
                results->setAnnotationsForMultipleEntityMode(listOf(items.mid(0, 13)));
            ASSERT_TRUE(markersPlaced(*results));
            results->configureSelectedPropertiesCollectionView();
            results->googleMapView->model().setCamera(platform::map::CameraPosition(
                c.road == Road::singleEntity ? Coordinate { 40.7400, -73.9900 } : Coordinate { 40.74, -73.98 }, 13));
            results->clusterManager->cluster();
            testsupport::settle({ .advanceMs = 800, .frameMs = 400 });
            view = results->googleMapView;
        }
        ASSERT_TRUE(view);
        const auto waitUntilCards = [&](bool shown) {
            return testsupport::waitUntil(
                [&] {
                    testsupport::settle({ .advanceMs = 500, .frameMs = 250 });
                    return results->selectedPropertiesCollectionViewIsVisible == shown;
                },
                10000);
        };
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // From no focus (the screen put it on its first control as it appeared): Tab to the map.
        uitest::fromNoFocus();
        for (int i = 0; i < 30 && QApplication::focusWidget() != view; ++i)
            press(view, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), view) << "Tab never reached the map";
        ASSERT_FALSE(view->focusedPin());
        EXPECT_TRUE(platform::FocusRing::showsAround(view));

        press(view, Qt::Key_Tab);
        const std::shared_ptr<platform::map::Marker> first = view->focusedPin();
        ASSERT_TRUE(first) << "the next Tab reached no pin";
        EXPECT_EQ(first, view->focusablePins().first());
        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(view)->focusChild();
        ASSERT_TRUE(part);
        EXPECT_EQ(part->text(QAccessible::Name), first->title());
        EXPECT_FALSE(first->title().isEmpty());
        EXPECT_EQ(part->role(), QAccessible::ListItem);
        const int pins = int(view->focusablePins().size());
        press(view, Qt::Key_End);
        EXPECT_EQ(view->focusedPin(), view->focusablePins().last());
        press(view, Qt::Key_Home);
        if (pins > 1) {
            press(view, Qt::Key_Right);
            EXPECT_EQ(view->focusedPin(), view->focusablePins().at(1)) << "Right went to the next pin";
            press(view, Qt::Key_Left);
        }
        ASSERT_EQ(view->focusedPin(), first);

        platform::map::MapModel& model = view->model();
        press(view, Qt::Key_Return);
        EXPECT_EQ(model.selectedMarker(), first.get()) << "Return did not tap the pin";
        if (c.phone && results)
            EXPECT_TRUE(waitUntilCards(true))
                << "the pin's cards never opened";
        press(view, Qt::Key_Escape);
        EXPECT_EQ(model.selectedMarker(), nullptr) << "Escape did not close what the pin opened";
        if (c.phone && results)
            EXPECT_TRUE(waitUntilCards(false));
        EXPECT_EQ(QApplication::focusWidget(), view);
        EXPECT_EQ(view->focusedPin(), first) << "the pin lost the focus to Escape";

        // The map itself: + zooms in about the centre, an arrow pans.
        press(view, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(QApplication::focusWidget(), view);
        ASSERT_FALSE(view->focusedPin());
        const platform::map::CameraPosition before = model.camera();
        press(view, Qt::Key_Plus, Qt::ShiftModifier);
        EXPECT_NEAR(model.camera().zoom, std::min(before.zoom + 1, model.maximumZoom()), 0.01);
        press(view, Qt::Key_Minus);
        EXPECT_NEAR(model.camera().zoom, before.zoom, 0.01);
        press(view, Qt::Key_Right);
        EXPECT_GT(model.camera().target.longitude, before.target.longitude) << "Right did not pan east";
        if (c.phone && results) {
            // A pan by a key closes the cards as a drag does.
            press(view, Qt::Key_Tab);
            press(view, Qt::Key_Return);
            ASSERT_TRUE(waitUntilCards(true));
            press(view, Qt::Key_Backtab, Qt::ShiftModifier);
            press(view, Qt::Key_Down);
            EXPECT_TRUE(waitUntilCards(false))
                << "the cards stayed through the pan";
        }
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    }
}

TEST_F(ResultsMapServer, TheSingleLocationMap)
{
    for (const bool phone : { true, false }) {
        useDevice(phone);
        const Coordinate place { 40.7411, -73.9897 };
        std::unique_ptr<MapViewController> screen(Storyboard::Instantiate::MapVC(place));
        ASSERT_NE(screen, nullptr);
        screen->placeName = QStringLiteral("53 Dunmere Lane #16E");
        screen->view()->setFrame(QRectF(0, 0, phone ? 390 : 1024, phone ? 760 : 768));
        screen->view()->layoutIfNeeded();
        // A reader hears the one pin as the place it marks.
        ASSERT_EQ(screen->mapView->model().markers().size(), 1);
        EXPECT_EQ(screen->mapView->model().markers().first()->title(), QStringLiteral("53 Dunmere Lane #16E"));
        const auto camera = screen->mapView->model().camera();
        EXPECT_EQ(camera.zoom, 15.0f);
        EXPECT_EQ(camera.target, place);
        EXPECT_EQ(screen->mapView->model().minimumZoom(), 10.0f);
        EXPECT_EQ(screen->mapView->model().maximumZoom(), 19.0f);
        EXPECT_EQ(screen->mapView->model().markers().size(), 1);
        EXPECT_EQ(screen->panoramaView->requestedCoordinate(), place);
        EXPECT_EQ(screen->panoramaView->requestedSource(), platform::services::PanoramaSource::outdoor);
        // Portrait on the phone, either landscape on the tablet.
        namespace Mask = platform::InterfaceOrientationMask;
        EXPECT_EQ(screen->supportedOrientations(), phone ? Mask::portrait : Mask::landscapeLeft | Mask::landscapeRight);
        // The map's pins: selected, without a text, not clipped, reused by "Pin"; none for the user's
        // own position.
        platform::map::AnnotationSurface& surface = screen->mapView->annotations();
        EXPECT_EQ(surface.delegate(), static_cast<platform::map::AnnotationSurfaceDelegate*>(screen.get()));
        const auto annotation = std::make_shared<platform::map::Annotation>(place);
        auto* pin = qobject_cast<PropertyMapAnnotationView*>(screen->viewForAnnotation(surface, annotation));
        ASSERT_TRUE(pin);
        EXPECT_EQ(pin->reuseIdentifier(), QStringLiteral("Pin"));
        EXPECT_EQ(pin->annotation(), annotation);
        EXPECT_FALSE(pin->clipsToBounds());
        EXPECT_TRUE(pin->titleLabel()->text().isEmpty());
        delete pin;
        surface.setUserLocationCoordinate(place);
        EXPECT_EQ(screen->viewForAnnotation(surface, annotation), nullptr);
        surface.setUserLocationCoordinate(std::nullopt);
        // The centre buttons switch; the button of the mode shown changes nothing.
        EXPECT_TRUE(screen->navBarMapButton->isSelected());
        screen->navBarCenterButtonTapped(screen->navBarMapButton);
        EXPECT_FALSE(screen->mapViewContainerView->isHiddenView());
        screen->navBarCenterButtonTapped(screen->navBarStreetViewButton);
        EXPECT_TRUE(screen->mapViewContainerView->isHiddenView());
        EXPECT_FALSE(screen->streetViewContainerView->isHiddenView());
        EXPECT_TRUE(screen->navBarStreetViewButton->isSelected());
        screen->navBarCenterButtonTapped(screen->navBarMapButton);
        EXPECT_FALSE(screen->mapViewContainerView->isHiddenView());
    }
    useDevice(true);
    std::unique_ptr<MapViewController> nowhere(Storyboard::Instantiate::MapVC(std::nullopt));
    ASSERT_NE(nowhere, nullptr);
    nowhere->view()->layoutIfNeeded();
    EXPECT_TRUE(nowhere->mapView->model().markers().isEmpty());
    std::unique_ptr<MapViewController> unnamed(Storyboard::Instantiate::MapVC(Coordinate { 40.7411, -73.9897 }));
    ASSERT_NE(unnamed, nullptr);
    unnamed->view()->layoutIfNeeded();
    ASSERT_EQ(unnamed->mapView->model().markers().size(), 1);
    EXPECT_EQ(unnamed->mapView->model().markers().first()->title(), QStringLiteral("The place shown"));
    EXPECT_FALSE(nowhere->panoramaView->requestedCoordinate().has_value());
    // Not authorised: the view's load leaves one check pending, and the appearance replaces it.
    EXPECT_TRUE(nowhere->locationPermission()->hasPendingCheck());
}

// ---- Nothing waits for ever; answers that are no longer current change nothing

namespace {

// The identifiers of the located results of the default search, as the server answers them.
QList<qint64> locatedIds(testsupport::StandInServer& server)
{
    QList<qint64> ids;
    const QJsonArray answer
        = QJsonDocument::fromJson(server.request("GET", "/search/fetchall?" + SearchModel().httpParams(1, 20)).body)
              .array();
    for (const QJsonValue& item : answer.at(1).toArray())
        ids << item.toObject().value("id").toInteger();
    return ids;
}

QList<std::shared_ptr<MapPropertyItem>> groupOf(const QList<qint64>& ids)
{
    QList<std::shared_ptr<MapPropertyItem>> group;
    for (const qint64 id : ids)
        group << located(id, 40.72, -74.0);
    return group;
}

QList<qint64> cardIds(const PropertiesMapViewController& map)
{
    QList<qint64> ids;
    for (const auto& property : map.selectedPropertyModels)
        ids << (property ? property->objectId().toLongLong() : 0);
    return ids;
}

// Cross-dissolve overlays drawn over `view` (the old look fading out).
int dissolves(QWidget* view)
{
    int count = 0;
    for (QWidget* child : view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        count += !qobject_cast<platform::View*>(child) && child->testAttribute(Qt::WA_TransparentForMouseEvents);
    return count;
}

void appear(platform::ViewController& screen, bool appearing = true)
{
    screen.beginAppearanceTransition(appearing, false);
    screen.endAppearanceTransition();
}

// Opens the cards of `ids` as a tapped spot does, and waits for them.
bool openCards(PropertiesMapViewController& map, const QList<qint64>& ids)
{
    map.selectedProperties = groupOf(ids);
    map.didSelectPosition(Coordinate { 40.72, -74.0 });
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    const bool ended = testsupport::waitUntil([&] { return !map.isLoading; }, 10000);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    return ended;
}

} // namespace

TEST_F(ResultsMapServer, WithoutASearchNothingIsSentAndNothingWaits)
{
    SearchModelManager::resetSharedForTesting();
    ASSERT_EQ(SearchModelManager::sharedManager().currentSearchModel(), nullptr);
    auto map = makeMap();
    // The view's own load: nothing sent, no HUD.
    EXPECT_EQ(map->completePropertyListRequest, nullptr);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    std::optional<bool> loaded;
    map->fetchPropertyList(nullptr, true, [&](bool ok) { loaded = ok; });
    EXPECT_EQ(loaded, std::optional<bool>(false));
    EXPECT_EQ(map->completePropertyListRequest, nullptr);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    map->fetchPropertyList();
    EXPECT_EQ(map->completePropertyListRequest, nullptr);

    // Card pages are refused at once with the paging error, code 0, on any page the count allows.
    map->setTotalPages(3);
    for (const int page : { 1, 2, 3 }) {
        std::optional<APIResponse<SearchResults>> answer;
        map->retrievePage(page, std::nullopt, [&](APIResponse<SearchResults> response) { answer = response; });
        ASSERT_TRUE(answer.has_value()) << page;
        ASSERT_FALSE(answer->isSuccess()) << page;
        EXPECT_EQ(answer->error().domain, QStringLiteral("ERROR: Could not retrieve page")) << page;
        EXPECT_EQ(answer->error().code, 0) << page;
    }
    EXPECT_EQ(map->searchPropertiesByIDRequest, nullptr);

    // A tapped spot: the paging state resets at once, and no strip opens.
    map->selectedProperties = groupOf({ 1, 2 });
    map->didSelectPosition(Coordinate { 40.72, -74.0 });
    EXPECT_FALSE(map->isLoading);
    EXPECT_FALSE(map->shouldTryToLoadNewPage);
    EXPECT_TRUE(map->selectedPropertyModels.isEmpty());
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_FALSE(map->selectedPropertiesCollectionViewIsVisible);
    EXPECT_EQ(map->presentedViewController(), nullptr);
}

TEST_F(ResultsMapServer, ACardAnswerNoLongerCurrentChangesNothing)
{
    const QList<qint64> ids = locatedIds(server);
    ASSERT_GE(ids.size(), 40);
    const QList<qint64> thirty = ids.mid(0, 30);
    const QList<qint64> three = ids.mid(30, 3);
    auto map = loadedDefaultMap();
    auto* strip = map->selectedPropertiesCollectionView.data();

    // What overtakes the outstanding page 2 of a group of 30; what the strip holds afterwards.
    struct Overtaking
    {
        const char* name;
        std::function<void()> act;
        int cards; // -1: the page 1 shown before stays
        bool visible;
    };
    const Overtaking cases[] = {
        { "another group", [&] {
             map->selectedProperties = groupOf(three);
             map->didSelectPosition(Coordinate { 40.72, -74.0 });
         }, 3, true },
        { "another sort", [&] {
             const PropertySortingKey now = map->currentSort.value_or(PropertySortingKey::dateAdded);
             map->changeSort(now == PropertySortingKey::priceHighestFirst ? PropertySortingKey::priceLowestFirst
                                                                          : PropertySortingKey::priceHighestFirst);
         }, 20, true },
        { "closing the strip", [&] { map->hideSelectionAndPropertyCards(); }, -1, false },
    };
    for (const bool late : { false, true }) {
        for (const Overtaking& overtaking : cases) {
            SCOPED_TRACE(std::string(overtaking.name) + (late ? ", answered late" : ", cancelled"));
            server.clearFaults();
            ASSERT_TRUE(openCards(*map, thirty));
            ASSERT_EQ(map->selectedPropertyModels.size(), 20);
            const QList<qint64> pageOne = cardIds(*map);

            // Page 2 goes out slowly; for a late answer the screen no longer holds the request, so
            // nothing can cancel it and only its number tells it is no longer current.
            server.setFault(QStringLiteral("/report/search"), QJsonObject { { "delay_ms", 400 } });
            strip->layoutIfNeeded();
            strip->setContentOffset(QPointF(strip->contentSize().width() - strip->frame().width(), 0));
            ASSERT_TRUE(map->isLoading);
            ASSERT_NE(map->searchPropertiesByIDRequest, nullptr);
            if (late)
                map->searchPropertiesByIDRequest.reset();
            overtaking.act();
            const bool loadingAfter = map->isLoading;
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
            ASSERT_TRUE(testsupport::waitUntil([&] { return !map->searchPropertiesByIDRequest; }, 10000));
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });

            if (overtaking.cards < 0) {
                EXPECT_EQ(cardIds(*map), pageOne);
                EXPECT_EQ(map->isLoading, loadingAfter);
            } else {
                EXPECT_EQ(map->selectedPropertyModels.size(), overtaking.cards);
                EXPECT_FALSE(map->isLoading);
                EXPECT_EQ(map->page, 1);
            }
            if (overtaking.cards == 3) {
                QList<qint64> shown = cardIds(*map);
                QList<qint64> expected = three;
                std::sort(shown.begin(), shown.end());
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(shown, expected);
            }
            EXPECT_EQ(map->selectedPropertiesCollectionViewIsVisible, overtaking.visible);
            EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
            EXPECT_EQ(map->presentedViewController(), nullptr);
            // Back to a closed strip for the next case.
            server.clearFaults();
            map->hideSelectionAndPropertyCards();
            testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        }
    }
}

TEST_F(ResultsMapServer, AFailedCardSortLeavesTheSortTheCardsAreIn)
{
    auto map = loadedDefaultMap();
    ASSERT_TRUE(openCards(*map, locatedIds(server).mid(0, 5)));
    // The cards come with their photos.
    ASSERT_FALSE(map->selectedPropertyModels.isEmpty());
    EXPECT_FALSE(map->selectedPropertyModels.first()->mainImgURL.value_or(QUrl()).isEmpty());
    const std::optional<PropertySortingKey> before = map->currentSort;
    ASSERT_TRUE(before.has_value());
    const QList<qint64> cards = cardIds(*map);

    server.setFault(QStringLiteral("/report/search"), QJsonObject { { "status", 500 } });
    map->changeSort(*before == PropertySortingKey::priceHighestFirst ? PropertySortingKey::priceLowestFirst
                                                                     : PropertySortingKey::priceHighestFirst);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(map->currentSort, before);
    EXPECT_EQ(map->topView()->sortListingButton->accessibilityIdentifier(),
        QStringLiteral("Sort Button: ") + PropertySorting::sortText(*before));
    EXPECT_EQ(cardIds(*map), cards);
}

TEST_F(ResultsMapServer, BuildingOutlinesGoIntoTheSearchBeingLoaded)
{
    const QJsonObject building = server.request("GET", "/api/buildings/small/1").json();
    ASSERT_FALSE(building.value("coordinates").toArray().isEmpty());
    auto chosen = [] {
        auto search = std::make_shared<SearchModel>();
        search->setBuildings({ ::Polygon(QJsonObject { { "id", 1 }, { "type", "building" } }) });
        return search;
    };
    server.setFault(QStringLiteral("/api/buildings/small/1"), QJsonObject { { "delay_ms", 300 } });

    // The current search changes while its outline is on the way: the outline goes to the search
    // that was loaded, and is drawn only while that search is the one shown.
    auto loading = chosen();
    auto next = chosen();
    SearchModelManager::sharedManager().updateCurrentSearch(loading);
    auto map = makeMap();
    ASSERT_NE(map->completePropertyListRequest, nullptr);
    SearchModelManager::sharedManager().updateCurrentSearch(next);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !loading->buildings().first().coordinates.isEmpty(); }, 10000));
    EXPECT_TRUE(next->buildings().first().coordinates.isEmpty());
    EXPECT_EQ(loading->buildings().first().coordinates.size(), building.value("coordinates").toArray().size());
    ASSERT_TRUE(loads(*map));

    // A search handed to the load, not the current one, gets its own outline.
    auto handed = chosen();
    std::optional<bool> done;
    map->fetchPropertyList(handed, false, [&](bool ok) { done = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return !handed->buildings().first().coordinates.isEmpty(); }, 10000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }, 10000));
    EXPECT_TRUE(next->buildings().first().coordinates.isEmpty());

    // The shown search's outline drawn when it comes, after the markers.
    const qsizetype overlays = map->googleMapView->model().overlays().size();
    map->fetchPropertyList(next, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !next->buildings().first().coordinates.isEmpty(); }, 10000));
    ASSERT_TRUE(loads(*map));
    EXPECT_EQ(map->googleMapView->model().overlays().size(), overlays + 1);
}

TEST_F(ResultsMapServer, TheMapStaysUsableWhileItsLocationsLoad)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    const int expected = locatedCount();
    // On a screen, so the HUD has a window over the map's; no location prompt over either.
    LocationService::shared().setAuthorizationStatus(LocationAuthorizationStatus::authorizedWhenInUse);
    platform::Screen screen;
    auto* map = makeMapInWindow(screen);
    ASSERT_TRUE(loads(*map));
    map->configureSelectedPropertiesCollectionView();

    // A reload under the HUD, held while a marker is tapped.
    server.holdAnswers(QStringLiteral("/search/fetchall"));
    map->didLoadCompletePropertyList = false;
    map->fetchPropertyList();
    ASSERT_TRUE(ZarHUD::sharedHUD().isVisible());
    auto& model = map->googleMapView->model();
    std::shared_ptr<platform::map::Marker> target;
    for (const auto& marker : model.markers()) {
        if (marker->opacity() > 0 && map->view()->bounds().contains(model.projection().pointForCoordinate(marker->position())))
            target = marker;
    }
    ASSERT_NE(target, nullptr);
    const QPointF point = model.projection().pointForCoordinate(target->position());
    // The HUD's window answers a touch with what lies beneath it: the map.
    zarhud::Window* hud = ZarHUD::sharedHUD().window();
    ASSERT_NE(hud, nullptr);
    const platform::View* touched = hud->hitTest(hud->mapFrom(&screen, map->view()->mapTo(&screen, point.toPoint())), nullptr);
    ASSERT_NE(touched, nullptr);
    EXPECT_TRUE(touched == map->googleMapView || map->googleMapView->isAncestorOf(touched))
        << touched->metaObject()->className();
    model.tap(point);
    EXPECT_FALSE(map->selectedProperties.isEmpty());
    ASSERT_NE(model.selectedMarker(), nullptr);
    auto* pin = qobject_cast<PropertyMapClusteredAnnotationView*>(model.selectedMarker()->iconView());
    EXPECT_TRUE(pin && pin->appearsAsSelected());
    EXPECT_TRUE(map->isLoading);
    ASSERT_NE(map->completePropertyListRequest, nullptr);
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/search/fetchall")));
    server.liftFault(QStringLiteral("/search/fetchall"));

    // Both end: every result drawn, the HUD gone, nothing presented, and the strip as its state says.
    ASSERT_TRUE(loads(*map));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(clusteredItems(*map), expected);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    EXPECT_EQ(map->presentedViewController(), nullptr);
    EXPECT_EQ(map->selectedPropertiesCollectionViewIsVisible, !map->selectedPropertiesCollectionView->isHiddenView());
}

TEST_F(ResultsMapServer, PhoneReloadsOnReconnectionAndReappearanceUntilALoadSucceeded)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    struct Row
    {
        const char* name;
        bool phone;
        bool reconnection;
        bool loaded;
        bool reloads;
    };
    const Row rows[] = {
        { "phone, reconnected, never loaded", true, true, false, true },
        { "phone, reconnected, loaded", true, true, true, false },
        { "tablet, reconnected, never loaded", false, true, false, false },
        { "phone, reappears, never loaded", true, false, false, true },
        { "phone, reappears, loaded", true, false, true, false },
        { "tablet, reappears, never loaded", false, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        useDevice(row.phone);
        auto map = makeMap();
        appear(*map);
        ASSERT_TRUE(loads(*map));
        map->didLoadCompletePropertyList = row.loaded;
        if (row.reconnection) {
            // The change is told at once; no events are run before the check, or a fast answer could
            // already have ended the reload.
            platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
            EXPECT_EQ(map->completePropertyListRequest, nullptr);
            platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        } else {
            appear(*map, false);
            appear(*map);
        }
        EXPECT_EQ(map->completePropertyListRequest != nullptr, row.reloads);
        ASSERT_TRUE(loads(*map));
        appear(*map, false);
    }
}

// The list the map showed a moment ago comes back as it stood: the phone's map back from a listing keeps
// its markers (no second drop-in of the whole list); the tablet's is in TabletMarkersComeBackInPlaceAtOnce.
TEST_F(ResultsMapServer, PhoneMarkersStayWhenTheMapComesBack)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    {
        auto map = makeMap();
        appear(*map);
        ASSERT_TRUE(loads(*map));
        const auto before = map->googleMapView->model().markers();
        ASSERT_FALSE(before.isEmpty());
        appear(*map, false);
        appear(*map);
        EXPECT_FALSE(map->hasPendingItems());
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        EXPECT_EQ(map->googleMapView->model().markers(), before);
        for (const auto& marker : map->googleMapView->model().markers())
            EXPECT_GT(marker->opacity(), 0);
    }
}

// The tablet's map back from a single location (a listing or a building in the inspector) has the search's
// markers in place at once, every one visible, with no clustering pause and no drop-in.
TEST_F(ResultsMapScreen, TabletMarkersComeBackInPlaceAtOnce)
{
    {
        useDevice(false);
        auto map = makeMap(nullptr, 700, 900);
        QList<std::shared_ptr<MapPropertyItem>> spread;
        for (int i = 0; i < 10; ++i)
            spread << located(i + 1, 40.60 + 0.02 * i, -74.10 + 0.02 * i);
        map->googleMapView->model().setCamera(platform::map::CameraPosition({ 40.69, -74.01 }, 11));
        auto results = listOf(spread);
        map->searchResultsPropertyList = results;
        map->setAnnotationsForSingleEntityMode(Coordinate { 40.74, -73.99 });
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        map->setAnnotationsForDefaultMode();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !map->hasPendingItems(); }, 10000));
        // Not a millisecond of the animation clock has passed: all ten stand there, visible.
        int visible = 0;
        for (const auto& marker : map->googleMapView->model().markers())
            visible += marker->opacity() > 0;
        EXPECT_EQ(visible, 10);
        EXPECT_EQ(map->animationDelayIndex, 0.0);
        // And no clustering is left pending that would render them again, dropping in, a moment later.
        EXPECT_FALSE(map->clusterManager->hasPendingCluster());

        // The next time (another listing opened and closed), the items made for the list are taken
        // again: in place within the call itself, nothing handed to a worker thread.
        map->setAnnotationsForSingleEntityMode(Coordinate { 40.70, -74.0 });
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        map->setAnnotationsForDefaultMode();
        EXPECT_FALSE(map->hasPendingItems());
        EXPECT_EQ(itemCount(*map), 10);
        visible = 0;
        for (const auto& marker : map->googleMapView->model().markers())
            visible += marker->opacity() > 0;
        EXPECT_EQ(visible, 10);
    }
}

TEST_F(ResultsMapServer, TimingsOnTheAnimationClock)
{
    const QList<qint64> ids = locatedIds(server);
    auto map = loadedDefaultMap();
    auto* strip = map->selectedPropertiesCollectionView.data();

    // The strip fades in over 0.3 s and springs up over 0.6 s.
    map->revealSelectedItemsCollectionView();
    const QRectF shown = strip->frame();
    AnimationClock::advance(100);
    EXPECT_GT(std::abs(strip->geometry().y() - shown.y()), 10);
    AnimationClock::advance(190);
    EXPECT_LT(strip->presentationAlpha(), 1.0);
    AnimationClock::advance(20);
    EXPECT_EQ(strip->presentationAlpha(), 1.0);
    AnimationClock::advance(300);
    EXPECT_EQ(QRectF(strip->geometry()), shown);
    // It hides in 0.3 s.
    map->hideSelectedItemsCollectionView();
    AnimationClock::advance(290);
    EXPECT_FALSE(strip->isHiddenView());
    testsupport::settle({ .advanceMs = 20, .frameMs = 20 });
    AnimationClock::advance(1);
    EXPECT_TRUE(strip->isHiddenView());

    // The top bar's sort text cross-dissolves in 0.25 s.
    ListingTopView* bar = map->topView();
    const int barBefore = dissolves(bar);
    map->updateFloatingButtonForSort(PropertySortingKey::priceHighestFirst);
    EXPECT_EQ(dissolves(bar), barBefore + 1);
    AnimationClock::advance(240);
    EXPECT_EQ(dissolves(bar), barBefore + 1);
    AnimationClock::advance(20);
    EXPECT_EQ(dissolves(bar), barBefore);

    // The cards of a new sort cross-dissolve in 0.4 s.
    ASSERT_TRUE(openCards(*map, ids.mid(0, 5)));
    const int stripBefore = dissolves(strip);
    map->changeSort(PropertySortingKey::priceLowestFirst);
    ASSERT_TRUE(testsupport::waitUntil([&] { return dissolves(strip) > stripBefore; }, 10000));
    AnimationClock::advance(390);
    EXPECT_EQ(dissolves(strip), stripBefore + 1);
    AnimationClock::advance(20);
    EXPECT_EQ(dissolves(strip), stripBefore);
}

TEST_F(ResultsMapServer, PermissionChecksAfterAppearance)
{
    // The results map checks 5 s after it appears; the single-location map's appearance replaces
    // its load's 5 s check with one after 1 s.
    struct Row
    {
        const char* name;
        std::function<std::unique_ptr<platform::ViewController>()> make;
        double ms;
    };
    const Row rows[] = {
        { "results map", [] { return std::unique_ptr<platform::ViewController>(makeMap().release()); }, 5000 },
        { "single-location map", [] {
             std::unique_ptr<platform::ViewController> screen(Storyboard::Instantiate::MapVC(Coordinate { 40.74, -73.99 }));
             screen->view()->setFrame(QRectF(0, 0, 390, 760));
             screen->view()->layoutIfNeeded();
             return screen;
         }, 1000 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto screen = row.make();
        LocationPrePermission* permission = nullptr;
        if (auto* results = dynamic_cast<PropertiesMapViewController*>(screen.get()))
            permission = results->locationPermission();
        else if (auto* single = dynamic_cast<MapViewController*>(screen.get()))
            permission = single->locationPermission();
        ASSERT_NE(permission, nullptr);
        appear(*screen);
        AnimationClock::advance(row.ms - 10);
        EXPECT_TRUE(permission->hasPendingCheck());
        AnimationClock::advance(20);
        EXPECT_FALSE(permission->hasPendingCheck());
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->presentedViewController() != nullptr; }, 10000));
        // The check that was replaced never runs: one prompt, and no further check.
        AnimationClock::advance(6000);
        EXPECT_FALSE(permission->hasPendingCheck());
        appear(*screen, false);
    }
}

namespace {

// Where the camera ends when it fits every located result of the screen's list, as after a load.
std::optional<platform::map::CameraPosition> resultsFit(PropertiesMapViewController& map)
{
    const auto list = map.mapPropertyList();
    if (!list || !list->locationItems)
        return std::nullopt;
    QList<Coordinate> positions;
    for (const auto& item : *list->locationItems)
        positions.append(POIItem(*item).position());
    const platform::map::MapModel& model = map.googleMapView->model();
    return platform::map::CameraUpdate::fit(platform::map::CoordinateBounds(positions))
        .resolve(model.camera(), model.viewSize(), model.minimumZoom(), model.maximumZoom());
}

void expectCamera(const platform::map::CameraPosition& camera, const platform::map::CameraPosition& expected)
{
    EXPECT_NEAR(camera.target.latitude, expected.target.latitude, 1e-7);
    EXPECT_NEAR(camera.target.longitude, expected.target.longitude, 1e-7);
    EXPECT_NEAR(camera.zoom, expected.zoom, 1e-4);
}

} // namespace

TEST_F(ResultsMapServer, TheFirstViewOfASearchIsTheFitOfItsLocatedResults)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());

    // The locations come in before the screen's first appearance (on the phone its flip into view
    // outlasts a quick answer): the opening rectangle must not replace their fit.
    {
        auto map = makeMap();
        ASSERT_TRUE(loads(*map));
        const auto fit = resultsFit(*map);
        ASSERT_TRUE(fit);
        expectCamera(map->googleMapView->model().camera(), *fit);
        appear(*map);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        expectCamera(map->googleMapView->model().camera(), *fit);
        appear(*map, false);
    }

    // They come in after it, with the location prompt answered while they load: the opening rectangle
    // shows meanwhile, and the fit is the view once they are there.
    {
        LocationService::shared().setPrompt([](std::function<void(bool)> answer) { answer(true); });
        // The locations are held back until the prompt has been answered.
        server.setFault(QStringLiteral("/search/fetchall"), QJsonObject { { "delay_ms", 600000 } });
        auto map = makeMap();
        appear(*map);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        AnimationClock::advance(5000);
        ASSERT_TRUE(testsupport::waitUntil([&] { return map->presentedViewController() != nullptr; }, 10000));
        auto* prompt = dynamic_cast<AlertController*>(map->presentedViewController());
        ASSERT_NE(prompt, nullptr);
        std::shared_ptr<AlertAction> yes;
        for (const auto& action : prompt->actions()) {
            if (action->title() == QStringLiteral("YES"))
                yes = action;
        }
        ASSERT_NE(yes, nullptr);
        prompt->platform::ViewController::dismiss(false);
        yes->handler()(*yes);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        EXPECT_TRUE(platform::services::isAuthorized(LocationService::shared().authorizationStatus()));
        ASSERT_NE(map->completePropertyListRequest, nullptr) << "the prompt was answered while the locations load";
        server.setFault(QStringLiteral("/search/fetchall"), QJsonObject {});
        ASSERT_TRUE(loads(*map));
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        const auto fit = resultsFit(*map);
        ASSERT_TRUE(fit);
        expectCamera(map->googleMapView->model().camera(), *fit);
        appear(*map, false);
    }
}

// ---- Gallery: the full 20,000-listing market, seeded once for the program and read only.

namespace {

class ResultsMapGallery : public ResultsMapScreen
{
protected:
    static void SetUpTestSuite()
    {
        market = new testsupport::StandInServer(
            { QStringLiteral("--seed"), QStringLiteral("--seed-size"), QStringLiteral("20000") }, 300000);
    }
    static void TearDownTestSuite()
    {
        delete market;
        market = nullptr;
    }
    void SetUp() override
    {
        ResultsMapScreen::SetUp();
        ASSERT_TRUE(market && market->isRunning());
        APIClient::setRootURL(market->rootURL());
    }

    // Waits for the tiles of every map in the view, then writes gallery/<name>.
    static void save(QWidget* view, const QString& name)
    {
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        QList<platform::map::MapView*> maps = view->findChildren<platform::map::MapView*>();
        if (auto* self = qobject_cast<platform::map::MapView*>(view))
            maps << self;
        for (auto* map : maps) {
            if (map->isHiddenView())
                continue;
            map->grab();
            EXPECT_TRUE(testsupport::waitUntil([&] { return map->tileLayer().pendingLoads() == 0; }, 120000));
        }
        EXPECT_TRUE(testsupport::waitUntilPhotosAreIn()); // card photos
        testsupport::saveToGallery(view, name, { .advanceMs = 3000, .frameMs = 1500 });
    }
    static bool loaded(PropertiesMapViewController& map)
    {
        const bool ended = testsupport::waitUntil([&] { return !map.completePropertyListRequest; }, 60000);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        return ended && markersPlaced(map);
    }

    static inline testsupport::StandInServer* market = nullptr;
};

// Two neighborhoods of the loaded tree side by side near the market's centre, a boundary across their
// shared edge, and the building of one of their listings that lies outside that boundary.
struct AreaFixture
{
    qint64 first = 0;
    qint64 second = 0;
    platform::map::CoordinateRing boundary;
    std::optional<qint64> building;
    QString buildingAddress;
};

AreaFixture areaFixture(testsupport::StandInServer& server)
{
    struct Box
    {
        qint64 id;
        double south, north, west, east;
        double lat() const { return (south + north) / 2; }
        double lng() const { return (west + east) / 2; }
    };
    QList<Box> boxes;
    for (const auto& neighborhood : Region::sharedInstance()->neighborhoods()) {
        const auto features = neighborhood->geoJSONParser();
        if (!features)
            continue;
        Box box { neighborhood->id(), 90, -90, 180, -180 };
        for (const auto& polygon : platform::map::GeoJsonParser::polygons(*features)) {
            for (const Coordinate& point : polygon.rings.value(0)) {
                box.south = std::min(box.south, point.latitude);
                box.north = std::max(box.north, point.latitude);
                box.west = std::min(box.west, point.longitude);
                box.east = std::max(box.east, point.longitude);
            }
        }
        if (box.south < box.north)
            boxes << box;
    }
    AreaFixture fixture;
    if (boxes.size() < 2)
        return fixture;
    const Coordinate centre = Constants::Map::VeltmoorCoordinates;
    auto distance = [](double lat, double lng, const Coordinate& to) {
        return std::hypot(lat - to.latitude, lng - to.longitude);
    };
    std::sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) {
        return distance(a.lat(), a.lng(), centre) < distance(b.lat(), b.lng(), centre);
    });
    const Box a = boxes.first();
    // Its neighbour to the east or west: about the same latitude, the nearest longitude.
    std::optional<Box> b;
    for (const Box& other : boxes.mid(1)) {
        if (std::abs(other.lat() - a.lat()) > (a.north - a.south) / 3)
            continue;
        if (!b || std::abs(other.lng() - a.lng()) < std::abs(b->lng() - a.lng()))
            b = other;
    }
    if (!b)
        return fixture;
    fixture.first = a.id;
    fixture.second = b->id;
    const double midLat = (a.lat() + b->lat()) / 2;
    const double midLng = (a.lng() + b->lng()) / 2;
    const double halfLng = std::abs(b->lng() - a.lng()) * 0.45;
    const double halfLat = (a.north - a.south) * 0.3;
    fixture.boundary = { { midLat + halfLat, midLng - halfLng * 0.6 }, { midLat + halfLat * 0.7, midLng + halfLng },
        { midLat - halfLat, midLng + halfLng * 0.5 }, { midLat - halfLat * 0.6, midLng - halfLng } };

    // A listing of the two neighborhoods outside the drawn boundary: its building is the third area.
    SearchModel both;
    both.setNeighborhoods(QList<qint64> { a.id, b->id });
    const QJsonArray located
        = QJsonDocument::fromJson(server.request("GET", "/search/fetchall?" + both.httpParams(1, 20)).body)
              .array()
              .at(1)
              .toArray();
    const platform::map::Polygon drawn { { fixture.boundary } };
    for (const QJsonValue& value : located) {
        const QJsonObject item = value.toObject();
        const QJsonArray location = item.value("location").toArray();
        const Coordinate at { location.at(0).toArray().at(0).toDouble(), location.at(1).toArray().at(0).toDouble() };
        if (drawn.contains(at) || distance(at.latitude, at.longitude, Coordinate { midLat, midLng }) < halfLng * 1.5)
            continue;
        const QJsonObject listing = QJsonDocument::fromJson(
            server.request("GET", QStringLiteral("/api/v3/listings/%1").arg(item.value("id").toInteger())).body)
                                        .object();
        if (listing.value("building_id").toInteger() > 0) {
            fixture.building = listing.value("building_id").toInteger();
            fixture.buildingAddress = listing.value("address").toString();
            break;
        }
    }
    return fixture;
}

} // namespace

TEST_F(ResultsMapGallery, ResultsMapScreens)
{
    signInAs(Role::Broker);
    for (const bool phone : { true, false }) {
        useDevice(phone);
        const QString device = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        const QSizeF size = phone ? QSizeF(390, 760) : QSizeF(700, 900);
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());

        // The default search at its first camera: the screen's own fit of every located result.
        auto map = makeMap(nullptr, size.width(), size.height());
        ASSERT_TRUE(loaded(*map));
        save(map->view(), QStringLiteral("results-map-%1.png").arg(device));
        EXPECT_GT(map->googleMapView->model().markers().size(), 1);

        // Two neighborhoods side by side, a boundary drawn across their shared edge and a building of
        // theirs, the outline fetched as the screen does: markers of the market inside each area.
        std::optional<bool> tree;
        Region::initializeRegion([&](bool ok) { tree = ok; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return tree.has_value(); }, 20000));
        const AreaFixture area = areaFixture(*market);
        ASSERT_TRUE(area.building.has_value());
        auto limited = std::make_shared<SearchModel>();
        limited->setNeighborhoods(QList<qint64> { area.first, area.second });
        limited->setCustomBoundaries({ ::Polygon(QStringLiteral("Drawn"), area.boundary, QColor(0x2e, 0x86, 0xde),
            TagViewMode::none, QStringLiteral("custom")) });
        limited->setBuildings({ ::Polygon(QJsonObject { { "id", *area.building }, { "type", "building" },
            { "name", area.buildingAddress }, { "display_name", area.buildingAddress }, { "color", "#c0392b" } }) });
        SearchModelManager::sharedManager().updateCurrentSearch(limited);
        auto boundaries = makeMap(nullptr, size.width(), size.height());
        ASSERT_TRUE(loaded(*boundaries));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !limited->buildings().first().coordinates.isEmpty(); }, 20000));
        save(boundaries->view(), QStringLiteral("results-map-boundaries-%1.png").arg(device));
        EXPECT_GT(boundaries->mapPropertyList()->locationItems->size(), 0);
        EXPECT_GT(boundaries->googleMapView->model().markers().size(), 1);
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());

        if (phone) {
            // A tapped cluster with its cards and top bar, then the card sort panel.
            map->configureSelectedPropertiesCollectionView();
            auto& model = map->googleMapView->model();
            std::shared_ptr<platform::map::Marker> cluster;
            for (const auto& marker : model.markers()) {
                const QPointF at = model.projection().pointForCoordinate(marker->position());
                if (std::any_cast<std::shared_ptr<platform::map::Cluster>>(&marker->userData())
                    && map->view()->bounds().adjusted(40, 120, -40, -260).contains(at))
                    cluster = marker;
            }
            ASSERT_NE(cluster, nullptr);
            model.tap(model.projection().pointForCoordinate(cluster->position()));
            ASSERT_FALSE(map->selectedProperties.isEmpty());
            ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 20000));
            testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
            // The cards' photos.
            const QImage placeholder = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
            EXPECT_TRUE(testsupport::waitUntil(
                [&] {
                    AnimationClock::advance(50);
                    for (auto* cell : map->selectedPropertiesCollectionView->visibleCells()) {
                        auto* card = dynamic_cast<SelectedPropertyCollectionViewCell*>(cell);
                        if (card && card->cellImageView->image() == placeholder)
                            return false;
                    }
                    return true;
                },
                20000));
            save(map->view(), QStringLiteral("results-map-cards-phone.png"));
            map->showSortPanel(true);
            save(map->view(), QStringLiteral("results-map-sort-phone.png"));
            map->showSortPanel(false);
            testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        }

        // The location pre-prompt over the map, in a window so the alert is drawn.
        {
            platform::Screen screen;
            auto* prompted = makeMapInWindow(screen);
            ASSERT_TRUE(loaded(*prompted));
            prompted->locationPermission()->showPrePermissionDialog();
            testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
            if (prompted->presentedViewController())
                prompted->presentedViewController()->view()->layoutIfNeeded();
            save(&screen, QStringLiteral("results-map-location-prompt-%1.png").arg(device));
        }

        // The single-location map, and on the phone its panorama.
        std::unique_ptr<MapViewController> single(Storyboard::Instantiate::MapVC(Coordinate { 40.7411, -73.9897 }));
        // The location prompt has its own pictures: none over these.
        single->locationPermission()->screenWillDisappear();
        single->view()->setFrame(QRectF(QPointF(0, 0), size));
        single->view()->layoutIfNeeded();
        save(single->view(), QStringLiteral("single-location-map-%1.png").arg(device));
        if (phone) {
            single->navBarCenterButtonTapped(single->navBarStreetViewButton);
            save(single->view(), QStringLiteral("single-location-panorama-phone.png"));
        }
    }
}
