// The results map screen against the stand-in: locations from "/search/fetchall" as clustered markers,
// the newest load winning, the card strip and its pages, the card texts, the overlays' neighborhoods,
// the tablet's modes and fits, the location pre-prompt, and the single-location map.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/AlertAction.h"
#include "Veltmoor/AlertController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "platform/map/CoordinateRegion.h"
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
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/core/NotificationCenter.h"
#include "platform/map/Cluster.h"
#include "platform/map/MapView.h"
#include "platform/map/Marker.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocationService.h"
#include "platform/services/PanoramaView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include "../Network/NetworkTestSupport.h"
#include "support/StandInServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;
using platform::map::Coordinate;
using platform::services::LocationAuthorizationStatus;
using platform::services::LocationService;

void settle(double ms = 1500)
{
    AnimationClock::advance(ms);
    QCoreApplication::processEvents();
    AnimationClock::advance(ms);
    QCoreApplication::processEvents();
}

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
    QFile file(QStringLiteral(VELTMOOR_TEST_DATA_DIR "/geographies/geographies.json"));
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

// A tablet shell that records what the map asks of it and holds a state the map writes into.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { }
    const InterfaceState* currentState() const override { return &state; }
    InterfaceState* currentStateForUpdate() override { return &state; }
    void navigateToPropertyWithID(qint64 id, bool) override { opened << QStringLiteral("listing %1").arg(id); }
    void navigateToBuilding(int id, bool) override { opened << QStringLiteral("building %1").arg(id); }
    void revealMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items, const Coordinate&,
        const platform::map::CameraPosition&) override
    {
        opened << QStringLiteral("spot of %1").arg(items.size());
    }
    void revealTaggedMapAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override
    {
        opened << QStringLiteral("tagged spot of %1").arg(items.size());
    }
    void presentFailureAlert(std::function<void()> retry, const std::optional<QString>&, std::function<void()>,
        const std::optional<QString>&, const std::optional<QString>& title, const std::optional<QString>&) override
    {
        failures << title.value_or(QString());
        lastRetry = std::move(retry);
    }
    InterfaceState state;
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
        settle();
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
    // Until the markers of the last hand-over are clustered and on the map.
    static bool markersPlaced(PropertiesMapViewController& map)
    {
        const bool handed = testsupport::waitUntil([&] { return !map.hasPendingItems(); }, 10000);
        settle(400);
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
        settle();
        return ended && markersPlaced(map);
    }
    static int clusteredItems(PropertiesMapViewController& map) { return itemCount(map); }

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
    const Row lines[] = {
        { true, PropertyType::coop, QStringLiteral("RIVERSIDE RENTAL") },
        { false, PropertyType::coop, QStringLiteral("RIVERSIDE CO-OP") },
        { false, PropertyType::commercial, QStringLiteral("RIVERSIDE") },
        { false, std::nullopt, QStringLiteral("RIVERSIDE") },
    };
    for (const Row& row : lines) {
        Property listing;
        listing.neighborhood = QStringLiteral("Riverside");
        listing.isRental = row.rental;
        listing.propertyTypeValue = row.type;
        EXPECT_EQ(SelectedPropertyCollectionViewCell::neighborhoodText(listing), row.expected);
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
    EXPECT_TRUE(shell.state.mapFrame.has_value());
    EXPECT_EQ(shell.state.mapLocation, Constants::Map::VeltmoorCoordinates);
    shell.state.selectedCoordinatesForRefresh = Coordinate { 40.76, -73.97 };
    map->zoomToFitCoordinates(Coordinate { 0, 0 }, platform::map::MapRect::world());
    settle();
    EXPECT_EQ(map->googleMapView->model().camera().zoom, 19.0f);
    EXPECT_NEAR(map->googleMapView->model().camera().target.latitude, 40.76, 1e-6);
    // A saved camera equal to the current one still reports once, at once.
    const int beforeCamera = animations;
    map->zoomToFitCoordinates(Coordinate { 1, 1 }, map->googleMapView->model().camera());
    EXPECT_EQ(animations, beforeCamera + 1);
    settle();
    EXPECT_EQ(animations, beforeCamera + 1);
    EXPECT_EQ(map->refreshedCoordinate, shell.state.selectedCoordinatesForRefresh);

    // Taps: one listing, one tagged building, a spot of several; each dismisses the menus first.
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
        { { located(5, 40.7, -74) }, false, QStringLiteral("listing 5") },
        { { building }, true, QStringLiteral("building 44") },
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
        EXPECT_EQ(shell.opened, QStringList { tap.opened });
    }
    platform::NotificationCenter::defaultCenter().removeObservers(&observer);
}

// ---- Against the stand-in

TEST_F(ResultsMapServer, PhoneLoadsEveryLocatedResultAsClusteredMarkersOnceTheHUDIsGone)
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
    // The 0.4 s pause and the HUD's minimum display come first: no markers yet.
    QCoreApplication::processEvents();
    AnimationClock::advance(300);
    EXPECT_TRUE(itemCount(*map) == 0);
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
    settle();
    EXPECT_EQ(first, QList<bool> { true });
    EXPECT_EQ(second, std::optional<bool>(true));
    const auto narrowList = map->mapPropertyList();
    ASSERT_NE(narrowList, nullptr);
    testsupport::waitUntil([] { return false; }, 500);
    settle();
    EXPECT_EQ(map->mapPropertyList(), narrowList);

    // A load cancelled with no newer one (offline) is a failure.
    std::optional<bool> cancelled;
    map->fetchPropertyList(wide, false, [&](bool ok) { cancelled = ok; });
    map->completePropertyListRequest->cancel();
    ASSERT_TRUE(testsupport::waitUntil([&] { return cancelled.has_value(); }, 10000));
    settle();
    EXPECT_EQ(cancelled, std::optional<bool>(false));
}

TEST_F(ResultsMapServer, PhoneCardsOpenPageAndSortAndACardOpensTheListing)
{
    SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());
    auto* root = Storyboard::Instantiate::RootVC();
    ASSERT_NE(root, nullptr);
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
    settle();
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
    settle();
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
    settle();
    auto* detail = dynamic_cast<ListingTableViewController*>(navigation.topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->property, listing);

    // A camera move closes the strip (0.3 s) and the top bar leaves with it.
    map->mapWillMove(map->googleMapView->model(), true);
    QCoreApplication::processEvents();
    AnimationClock::advance(100);
    EXPECT_FALSE(map->selectedPropertiesCollectionViewIsVisible);
    EXPECT_FALSE(strip->isHiddenView());
    settle(300);
    EXPECT_TRUE(strip->isHiddenView());
    EXPECT_EQ(map->topView()->alpha(), 0.0);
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

TEST_F(ResultsMapServer, TheSingleLocationMap)
{
    for (const bool phone : { true, false }) {
        useDevice(phone);
        const Coordinate place { 40.7411, -73.9897 };
        std::unique_ptr<MapViewController> screen(Storyboard::Instantiate::MapVC(place));
        ASSERT_NE(screen, nullptr);
        screen->view()->setFrame(QRectF(0, 0, phone ? 390 : 1024, phone ? 760 : 768));
        screen->view()->layoutIfNeeded();
        const auto camera = screen->mapView->model().camera();
        EXPECT_EQ(camera.zoom, 15.0f);
        EXPECT_EQ(camera.target, place);
        EXPECT_EQ(screen->mapView->model().minimumZoom(), 10.0f);
        EXPECT_EQ(screen->mapView->model().maximumZoom(), 19.0f);
        EXPECT_EQ(screen->mapView->model().markers().size(), 1);
        EXPECT_EQ(screen->panoramaView->requestedCoordinate(), place);
        EXPECT_EQ(screen->panoramaView->requestedSource(), platform::services::PanoramaSource::outdoor);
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
    EXPECT_FALSE(nowhere->panoramaView->requestedCoordinate().has_value());
    // Not authorised: the view's load leaves one check pending, and the appearance replaces it.
    EXPECT_TRUE(nowhere->locationPermission()->hasPendingCheck());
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
        settle();
        QList<platform::map::MapView*> maps = view->findChildren<platform::map::MapView*>();
        if (auto* self = qobject_cast<platform::map::MapView*>(view))
            maps << self;
        for (auto* map : maps) {
            if (map->isHiddenView())
                continue;
            map->grab();
            EXPECT_TRUE(testsupport::waitUntil([&] { return map->tileLayer().pendingLoads() == 0; }, 120000));
        }
        testsupport::waitUntil([] { return false; }, 300); // card photos
        settle();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery/");
        QDir().mkpath(folder);
        EXPECT_TRUE(view->grab().save(folder + name)) << qPrintable(name);
    }
    static bool loaded(PropertiesMapViewController& map)
    {
        const bool ended = testsupport::waitUntil([&] { return !map.completePropertyListRequest; }, 60000);
        settle();
        return ended && markersPlaced(map);
    }

    static inline testsupport::StandInServer* market = nullptr;
};

} // namespace

TEST_F(ResultsMapGallery, ResultsMapScreens)
{
    signInAs(Role::Broker);
    for (const bool phone : { true, false }) {
        useDevice(phone);
        const QString device = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        const QSizeF size = phone ? QSizeF(390, 760) : QSizeF(700, 900);
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());

        // The default search at its first camera.
        auto map = makeMap(nullptr, size.width(), size.height());
        ASSERT_TRUE(loaded(*map));
        map->googleMapView->model().setCamera(
            platform::map::CameraPosition(Constants::Map::VeltmoorCoordinates, phone ? 12.5f : 13));
        map->clusterManager->cluster();
        save(map->view(), QStringLiteral("results-map-%1.png").arg(device));

        // Two neighborhoods, a drawn boundary and a building, with their outlines.
        std::optional<bool> tree;
        Region::initializeRegion([&](bool ok) { tree = ok; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return tree.has_value(); }, 20000));
        auto limited = std::make_shared<SearchModel>();
        const QList<qint64> ids = Region::sharedInstance()->neighborhoodIDs();
        ASSERT_GE(ids.size(), 2);
        limited->setNeighborhoods(QList<qint64> { ids.at(0), ids.at(1) });
        const Coordinate c = Constants::Map::VeltmoorCoordinates;
        limited->setCustomBoundaries({ ::Polygon(QStringLiteral("Drawn"),
            { { c.latitude + 0.012, c.longitude - 0.015 }, { c.latitude + 0.016, c.longitude + 0.012 },
                { c.latitude - 0.006, c.longitude + 0.018 }, { c.latitude - 0.010, c.longitude - 0.008 } },
            QColor(0x2e, 0x86, 0xde), TagViewMode::none, QStringLiteral("custom")) });
        limited->setBuildings({ ::Polygon(QStringLiteral("The Harbor House"),
            { { c.latitude + 0.0010, c.longitude - 0.0012 }, { c.latitude + 0.0010, c.longitude + 0.0012 },
                { c.latitude - 0.0010, c.longitude + 0.0012 }, { c.latitude - 0.0010, c.longitude - 0.0012 } },
            QColor(0xe6, 0x7e, 0x22), TagViewMode::none, QStringLiteral("building")) });
        SearchModelManager::sharedManager().updateCurrentSearch(limited);
        auto boundaries = makeMap(nullptr, size.width(), size.height());
        ASSERT_TRUE(loaded(*boundaries));
        boundaries->googleMapView->model().setCamera(platform::map::CameraPosition(c, 12));
        boundaries->clusterManager->cluster();
        boundaries->showNeighborhoodsAndBoundaries();
        save(boundaries->view(), QStringLiteral("results-map-boundaries-%1.png").arg(device));
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::sharedManager().updateCurrentSearch(std::make_shared<SearchModel>());

        if (phone) {
            // A tapped cluster with its cards and top bar, then the card sort panel.
            map->configureSelectedPropertiesCollectionView();
            QList<std::shared_ptr<MapPropertyItem>> group;
            for (const auto& item : *map->mapPropertyList()->locationItems) {
                if (group.size() < 24)
                    group << item;
            }
            map->selectedProperties = group;
            map->didSelectPosition(*group.first()->itemLocation);
            ASSERT_TRUE(testsupport::waitUntil([&] { return !map->isLoading; }, 20000));
            map->configureSelectedPropertiesCollectionView();
            map->selectedPropertiesCollectionView->reloadData();
            save(map->view(), QStringLiteral("results-map-cards-phone.png"));
            map->showSortPanel(true);
            save(map->view(), QStringLiteral("results-map-sort-phone.png"));
            map->showSortPanel(false);
            settle();
        }

        // The location pre-prompt over the map, in a window so the alert is drawn.
        {
            platform::Screen screen;
            auto* window = new platform::Window(&screen);
            auto* prompted = Storyboard::Instantiate::PropertiesMapVC();
            window->setRootViewController(prompted);
            window->makeKeyAndVisible();
            settle();
            ASSERT_TRUE(loaded(*prompted));
            prompted->locationPermission()->showPrePermissionDialog();
            settle();
            if (prompted->presentedViewController())
                prompted->presentedViewController()->view()->layoutIfNeeded();
            save(&screen, QStringLiteral("results-map-location-prompt-%1.png").arg(device));
        }

        // The single-location map, and on the phone its panorama.
        std::unique_ptr<MapViewController> single(Storyboard::Instantiate::MapVC(Coordinate { 40.7411, -73.9897 }));
        single->view()->setFrame(QRectF(QPointF(0, 0), size));
        single->view()->layoutIfNeeded();
        save(single->view(), QStringLiteral("single-location-map-%1.png").arg(device));
        if (phone) {
            single->navBarCenterButtonTapped(single->navBarStreetViewButton);
            save(single->view(), QStringLiteral("single-location-panorama-phone.png"));
        }
    }
}
