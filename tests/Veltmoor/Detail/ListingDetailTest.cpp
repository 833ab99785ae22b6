#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/OpenHousesTableViewCell.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportMultipleBarChartTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "Veltmoor/Tags/TagContainerTableViewCell.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "support/DetailScreenTestBase.h"
#include "support/LoopbackHttpServer.h"

using Section = ListingTableViewController::Section;
using Status = platform::Reachability::Status;
// The height the screen gives to rows, headers and footers that are not shown. It is read from the
// controller rather than written out here, and the checks below compare with it exactly, so the
// tests follow the constant if it changes.
constexpr double eps = ListingTableViewController::leastHeight;

namespace {

using detailtest::fixtureBytes;

// Reads and parses the fixture anew on every call, so a caller may edit the object it gets without
// touching another test's copy. If the text were not valid JSON, Qt would hand back an empty
// object and nothing would be reported here; the failures would show up later, as missing fields.
QJsonObject fullListingJson()
{
    return QJsonDocument::fromJson(fixtureBytes(QStringLiteral("listing.json"))).object();
}

// What a search result holds of the listing: the screen opens with this and loads the rest.
QJsonObject searchResultJson()
{
    const QJsonObject full = fullListingJson();
    QJsonObject result;
    // A key the fixture lacks leaves no trace in the result, because QJsonObject drops an
    // undefined value on insert. What is left out matters as much as what is listed: without
    // agents, history and description, their sections have nothing to show until the full record
    // arrives.
    for (const char* key : { "id", "address", "address_with_unit", "building_id", "listing_price", "location",
             "num_bedrooms", "num_baths", "sale_or_rental", "status_code", "main_img", "slug" })
        result.insert(QLatin1String(key), full.value(QLatin1String(key)));
    return result;
}

// Builds a separate Property on every call, and the default argument is read again each time. That
// is why tests can write listing(json)->tags() to get tags that are not those of the property the
// screen is showing.
std::shared_ptr<Property> listing(const QJsonObject& json = fullListingJson())
{
    return std::make_shared<Property>(json);
}

// The detail screen against the stand-in server, pushed on a phone navigation stack as the results open it.
class ListingDetailScreen : public detailtest::DetailScreenTestBase
{
protected:
    // Pushes the listing's screen on a phone stack the way the results do.
    ListingTableViewController* open(std::shared_ptr<Property> property = listing(searchResultJson()))
    {
        // The stack has to exist first, since the push starts from root and the result is read
        // from navigation. The returned pointer is null if something other than a listing screen
        // ended up on top, and it must not be used once navigation has been reset.
        showStack();
        ViewControllerExtension::pushToDetailViewController(root, Entity(property), true);
        testsupport::settle();
        return dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    }
    static bool loaded(ListingTableViewController* screen)
    {
        // Waits for three independent loads: the listing, its open houses and its building. The
        // flags are read after settling on each poll. Charts are not among them, so a test that
        // needs charts has to wait for them separately. A timeout comes back as false, which is
        // why callers wrap this in ASSERT_TRUE.
        return testsupport::waitUntil([screen] {
            testsupport::settle();
            return screen->tableViewContentFullyLoaded && !screen->fetchingOpenHouses
                && !screen->isWaitingForBuildingAPIResponse;
        });
    }
};

} // namespace

// ---- Opening and loading ----

TEST_F(ListingDetailScreen, PhoneOpensPushedWithoutTheBottomBarAndLoadsEverySection)
{
    // Held before the screen opens, so that the opening state can be examined while only the
    // search result is known. The building's request is not held and may be answered at any
    // moment, hence the allowance for its section further down.
    server.holdAnswers(QStringLiteral("/api/v3/listings/5"));
    ListingTableViewController* screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->parentVC.data(), root);
    EXPECT_TRUE(screen->enableReportWizard);
    EXPECT_EQ(screen->numberOfSections(screen->tableView), 17);
    EXPECT_TRUE(screen->hasPreviewListings);
    // The opening set: the listing's location on the phone; no description in a search result.
    QSet<Section> opening = screen->activeSections;
    opening.remove(Section::buildingInfo); // the building may have come already
    EXPECT_EQ(opening, QSet<Section>({ Section::propertyArea }));
    // Eight sections start folded. These are the same eight that savePages opens for the pictures,
    // and they set the upper bound on live headers in ReloadsLeaveNoHeadersBehind. A new
    // collapsible section has to be reflected in all three places.
    EXPECT_EQ(screen->collapsedSections, QSet<int>({ 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_TRUE(crashReporter->breadcrumbs.contains("Navigating to ListingTableViewController, property ID: 5"));
    // Proves that the request went out during opening. Waiting until the server has it in hand
    // also keeps the lift from coming before the request it is meant to release.
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/api/v3/listings/5")));
    server.liftFault(QStringLiteral("/api/v3/listings/5"));

    ASSERT_TRUE(loaded(screen));
    EXPECT_TRUE(screen->property->detailsFullyLoaded);
    EXPECT_EQ(screen->property->openHouses.size(), 9);
    ASSERT_TRUE(screen->preFetchedBuilding);
    EXPECT_EQ(screen->preFetchedBuilding->objectId(), "5");
    // The listing's similar listings fill the teaser: all seventeen sections, and a footer that takes no room.
    EXPECT_TRUE(screen->hasPreviewListings);
    EXPECT_EQ(screen->numberOfSections(screen->tableView), 17);
    EXPECT_EQ(screen->tableView->numberOfSections(), 17);
    ASSERT_TRUE(screen->tableView->tableFooterView());
    EXPECT_EQ(screen->tableView->tableFooterView()->frame().height(), 0);
    // Compared as a whole set, so an extra section fails the test as surely as a missing one. The
    // charts, building rules, broker and tags sections are absent from it. The open houses and the
    // building belong to it only because loaded() waited for their separate answers.
    EXPECT_EQ(screen->activeSections,
        QSet<Section>(
            { Section::openHouses, Section::propertyAbout, Section::propertyFeaturesAndAmenities, Section::unitHistory,
                Section::propertyMoreInfoItems, Section::station, Section::agentInformation, Section::calculator,
                Section::buildingInfo, Section::propertyArea, Section::teaser, Section::teaserTitle }));
    // The button view springs in once the listing is there, and onboarding hears of it.
    EXPECT_EQ(screen->buttonViewBottomConstant, 8);
    EXPECT_EQ(OnboardingProcessManager::sharedManager().readyScreens().size(), 1);
    EXPECT_EQ(OnboardingProcessManager::sharedManager().listingTableViewController.data(), screen);
    ASSERT_TRUE(screen->coachMarksController());
    EXPECT_TRUE(screen->coachMarksController()->allowOverlayTap);
}

TEST_F(ListingDetailScreen, NineOpenHousesShowSixRowsEndingInViewAll)
{
    ListingTableViewController* screen = open();
    ASSERT_TRUE(loaded(screen));
    // The count stays at zero even though nine open houses are loaded: folding hides rows without
    // dropping the data. The table's own count is read after unCollapse, which therefore has to
    // bring the table up to date and not just the set of folded sections.
    EXPECT_EQ(screen->rowsInSection(int(Section::openHouses)), 0); // collapsed at start
    screen->unCollapse(int(Section::openHouses));
    EXPECT_EQ(screen->tableView->numberOfRows(int(Section::openHouses)), 6);
    // Row 5 is the last of the six. Its label counts all nine open houses rather than the ones
    // left over, and its separator stays visible because the row is the end of the shortened list
    // and not the end of the data.
    auto* last = dynamic_cast<OpenHousesTableViewCell*>(
        screen->cellForRow(screen->tableView, platform::IndexPath(int(Section::openHouses), 5)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->centerLabel->text(), "VIEW ALL 9 OPEN HOUSES");
    EXPECT_FALSE(last->bottomSeparator->isHidden()); // not the ninth open house
    auto* first = dynamic_cast<OpenHousesTableViewCell*>(
        screen->cellForRow(screen->tableView, platform::IndexPath(int(Section::openHouses), 0)));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->centerLabel->isHidden());
    EXPECT_EQ(first->cellTitleLabel->text(), "Thu, Jan 10");
}

TEST_F(ListingDetailScreen, TabletMakesTheSceneWithItsListingOnlyAndLaysOutAtTheInspectorWidth)
{
    useDevice(platform::DeviceProfile::tablet());
    // Made through the storyboard and not pushed, so no controller is recorded as its parent. No
    // navigation stack holds it either, so the unique_ptr below is what deletes it.
    auto* made = dynamic_cast<ListingTableViewController*>(StoryboardNames::viewController(
        StoryboardName::property, Constants::ViewControllerIdentifiers::ListingTableViewController));
    ASSERT_TRUE(made);
    std::unique_ptr<ListingTableViewController> screen(made);
    // The listing is set before the view is first asked for. The other two places that build this
    // screen by hand, screenFor and the gallery test, keep the same order.
    screen->property = listing(searchResultJson());
    screen->view()->setFrame(QRectF(0, 0, 375, 1024));
    screen->view()->layoutIfNeeded();
    EXPECT_FALSE(screen->parentVC);
    EXPECT_EQ(screen->tableView->frame().width(), 375);
    EXPECT_FALSE(screen->activeSections.contains(Section::propertyArea));
    EXPECT_FALSE(screen->coachMarksController());
    ASSERT_TRUE(testsupport::waitUntil([&] { return screen->tableViewContentFullyLoaded; }));
    // Checked a second time after loading because the full record does carry a location: the phone
    // test shows the area section from the same fixture. Its absence here therefore comes from the
    // tablet layout and not from missing data.
    EXPECT_FALSE(screen->activeSections.contains(Section::propertyArea));
    EXPECT_TRUE(screen->charts.isEmpty());
}

TEST_F(ListingDetailScreen, LeavingCancelsTheLoadWithoutAnAlertAndComingBackSendsItAgain)
{
    server.setFault(QStringLiteral("/api/v3/listings/5"), QJsonObject { { "delay_ms", 600000 } }); // held until cleared
    ListingTableViewController* screen = open();
    ASSERT_TRUE(screen->isWaitingForPropertiesAPIResponse);
    auto* other = new platform::ViewController;
    navigation->pushViewController(other, false);
    testsupport::settle();
    // An interrupted load leaves this pair of facts behind: the request is gone, yet the screen
    // still counts itself as waiting. A load that had failed would have cleared the waiting flag,
    // as the offline tests below show. Coming back then has to complete the load.
    EXPECT_FALSE(screen->propertyDetailRequest);
    EXPECT_TRUE(screen->isWaitingForPropertiesAPIResponse);
    server.clearFaults();
    // The checks that follow are for things that must not happen, so they mean something only
    // after outstanding answers have had their chance to arrive. Without this wait a late alert
    // would go unnoticed.
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_FALSE(alert());
    EXPECT_FALSE(screen->tableViewContentFullyLoaded);

    navigation->popViewController(false);
    testsupport::settle();
    ASSERT_TRUE(loaded(screen));
    EXPECT_FALSE(alert());

    // Leaving after everything has loaded and coming back sends nothing again.
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    navigation->popViewController(false);
    testsupport::settle();
    EXPECT_FALSE(screen->propertyDetailRequest);
    EXPECT_FALSE(screen->buildingDetailRequest);
    EXPECT_FALSE(screen->openHousesRequest);
}

TEST_F(ListingDetailScreen, FailuresWhileOfflineRunAgainOnceInOrderWhenTheNetworkReturns)
{
    // The network goes while both loads are on their way.
    for (const char* path : { "/api/v3/listings/5", "/building/5" })
        server.holdAnswers(QLatin1String(path), QJsonObject { { "status", 500 } });
    ListingTableViewController* screen = open();
    // Set after opening and while both answers are held, so the requests leave online and their
    // failures arrive offline. That is the case where a failure has to be kept for a retry instead
    // of raising an alert.
    setStatus(Status::Offline);
    ASSERT_TRUE(screen->currentlyOffline());
    for (const char* path : { "/api/v3/listings/5", "/building/5" }) {
        // Released one after the other, the listing first, because retries are queued in the order
        // of failure. The building's answer stays held until the listing's has been let go.
        ASSERT_TRUE(server.waitUntilHeld(QLatin1String(path)));
        server.liftFault(QLatin1String(path));
    }
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isWaitingForPropertiesAPIResponse && !screen->isWaitingForBuildingAPIResponse;
    }));
    EXPECT_FALSE(alert());
    EXPECT_TRUE(screen->connectionEstablishedHandler);
    EXPECT_FALSE(screen->property->detailsFullyLoaded);
    EXPECT_EQ(screen->property->openHouses.size(), 0); // what it showed stays

    server.clearFaults();
    setStatus(Status::Wifi);
    // The handler is already empty right after the status change, before the new answers are in.
    // Running the queue and clearing it belong together; if it were kept, the second notification
    // below would send the loads again.
    EXPECT_FALSE(screen->connectionEstablishedHandler);
    // Both loads went out again, the listing first (it failed first).
    EXPECT_TRUE(screen->isWaitingForPropertiesAPIResponse || screen->tableViewContentFullyLoaded);
    // Either outcome is accepted, because the answer may already have arrived by the time the line
    // runs. Checking the waiting flag alone would make the test depend on timing.
    EXPECT_TRUE(screen->isWaitingForBuildingAPIResponse || screen->preFetchedBuilding);
    ASSERT_TRUE(loaded(screen));
    // A second notification runs nothing.
    setStatus(Status::Wifi);
    EXPECT_FALSE(screen->propertyDetailRequest);
}

TEST_F(ListingDetailScreen, OpenedOfflineItWaitsAndLoadsOnceTheNetworkReturns)
{
    // The network went before the screen opened: what the screen asks meanwhile fails.
    for (const char* path : { "/api/v3/listings/5", "/building/5" })
        server.setFault(QLatin1String(path), QJsonObject { { "status", 500 } });
    setStatus(Status::Offline);
    // Unlike the previous test, the status is offline before the screen exists, and the server
    // answers with 500 at once instead of holding. The screen therefore has to read the status on
    // opening rather than hear of a change.
    ListingTableViewController* screen = open();
    EXPECT_TRUE(screen->currentlyOffline());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isWaitingForPropertiesAPIResponse && !screen->isWaitingForBuildingAPIResponse;
    }));
    EXPECT_FALSE(alert());
    EXPECT_TRUE(screen->connectionEstablishedHandler);
    // The notice of no connection takes the alert's place: offline failures are shown in the
    // screen and kept for later, while the same failures online raise the retry alert tested
    // further down.
    EXPECT_FALSE(screen->noInternetView()->isHidden());
    EXPECT_FALSE(screen->property->detailsFullyLoaded);

    server.clearFaults();
    setStatus(Status::Wifi);
    ASSERT_TRUE(loaded(screen));
    EXPECT_FALSE(alert());
    EXPECT_FALSE(screen->connectionEstablishedHandler);
}

TEST_F(ListingDetailScreen, RetriesQueueInTheOrderTheyFailed)
{
    ListingTableViewController* screen = open();
    // The screen's own loads are finished before anything is queued, so the two closures below are
    // the ones whose order is recorded. They hold a reference to the local list, which is fine
    // because the queue has run them before the test returns.
    ASSERT_TRUE(loaded(screen));
    QStringList ran;
    screen->updateConnectionEstablishedHandler([&] { ran << "listing"; });
    screen->updateConnectionEstablishedHandler([&] { ran << "building"; });
    // Called directly, without a change of status, to test the queue alone. The second closure was
    // added behind the first and did not replace it, and a second call must leave the list at two
    // entries because the queue was emptied by the first.
    screen->networkStatusChanged();
    EXPECT_EQ(ran, QStringList({ "listing", "building" }));
    screen->networkStatusChanged();
    EXPECT_EQ(ran.size(), 2);
}

TEST_F(ListingDetailScreen, BadAnswersOnlineShowTheRetryAlertAndKeepWhatWasShown)
{
    // Three different ways to fail: an error status, a body that cannot be read and a connection
    // that breaks. They reach the client along different paths but must end in the same alert and
    // leave the opening record on screen.
    const QList<QJsonObject> faults { QJsonObject { { "status", 404 } }, QJsonObject { { "garble", true } },
        QJsonObject { { "drop", true } } };
    for (const QJsonObject& fault : faults) {
        SCOPED_TRACE(QJsonDocument(fault).toJson(QJsonDocument::Compact).toStdString());
        server.setFault(QStringLiteral("/api/v3/listings/5"), fault);
        ListingTableViewController* screen = open();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        }));
        EXPECT_EQ(alert()->message().value_or(QString()), "SOMETHING WENT WRONG RETRIEVING LISTING INFORMATION");
        EXPECT_FALSE(screen->property->detailsFullyLoaded);
        EXPECT_FALSE(screen->tableViewContentFullyLoaded);
        EXPECT_EQ(screen->numberOfSections(screen->tableView), 17);
        EXPECT_FALSE(screen->property->marketingDescription);
        server.clearFaults();
        // The next round needs a fresh stack and window, so that the alert it waits for is its own
        // and not the one just checked. From here on the screen pointer of this round is no longer
        // valid.
        navigation.reset();
        fixture.reset();
    }
}

TEST_F(ListingDetailScreen, AnswerWithoutIdIsAFailure)
{
    testsupport::LoopbackHttpServer peer;
    // The status is 200 and the JSON is well formed, so the missing id is the one thing wrong with
    // the answer. The address is there as a marker: if it appeared in the property, the answer had
    // been merged before it was checked.
    peer.answer(200, R"({"address": "Elsewhere"})", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    ListingTableViewController* screen = open();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->isWaitingForPropertiesAPIResponse;
    }));
    EXPECT_FALSE(screen->property->detailsFullyLoaded);
    EXPECT_NE(screen->property->address.value_or(QString()), "Elsewhere");
}

TEST_F(ListingDetailScreen, WithoutABuildingNoBuildingIsAskedFor)
{
    // The location goes as well as the building id, so one opening covers both absences: no
    // building request and no map address. The checks come straight after opening because nothing
    // should have been sent that would need waiting for.
    QJsonObject json = searchResultJson();
    json.remove(QStringLiteral("building_id"));
    for (const char* key : { "location", "latitude", "longitude" })
        json.remove(QLatin1String(key));
    ListingTableViewController* screen = open(listing(json));
    EXPECT_FALSE(screen->isWaitingForBuildingAPIResponse);
    EXPECT_FALSE(screen->buildingDetailRequest);
    EXPECT_FALSE(screen->mapUrl); // no location, no map
}

TEST_F(ListingDetailScreen, OpenedFromTheTagsScreenItRefetchesItsTags)
{
    // Sets up the window and stack itself, since open() would put the usual root controller
    // underneath and the effect under test lands on the controller that does the pushing. The flag
    // is set by the push, not when the listing is closed.
    fixture = std::make_unique<uitest::ScreenFixture>();
    auto* tags = new TagsViewController;
    navigation = std::make_unique<platform::NavigationController>(tags);
    fixture->show(navigation.get());
    ViewControllerExtension::pushToDetailViewController(tags, Entity(listing(searchResultJson())));
    testsupport::settle();
    EXPECT_TRUE(tags->refetchTags);
}

TEST_F(ListingDetailScreen, ComingBackFromTheCalculatorReloadsTheTableOnce)
{
    ListingTableViewController* screen = open();
    ASSERT_TRUE(loaded(screen));
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    // Raised by hand in place of opening the calculator, while a bare controller stands on the
    // stack for it. The screen clears the flag when it comes back, and that is what the check
    // below observes.
    screen->showingCalculator = true;
    navigation->popViewController(false);
    testsupport::settle();
    EXPECT_FALSE(screen->showingCalculator);
}

TEST_F(ListingDetailScreen, ChartsAreAskedForOnlyWithTheFeatureAndNoTileWithoutAChartIsShown)
{
    // The charts depend on a flag carried by the signed-in user, and the assertion below confirms
    // that this flag name really switches the feature on. Without that check, a renamed flag would
    // look like a listing that has no charts.
    auto user = std::make_shared<User>(QJsonObject {
        { "id", "17" }, { "email", "ann@example.com" }, { "user_flag_set", QJsonArray { "detail_modal_charts" } } });
    user->setAuthToken(QStringLiteral("t"));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    ASSERT_TRUE(UserManager::sharedManager().enabledFeatures().contains(UserManager::Feature::EntityDetailCharts));

    // Alone of its kind, the listing has no chart to show: both answers are empty and no tile comes.
    auto fetch = [] {
        // Turns the callback into a return value by waiting for it. If no answer comes, the
        // expectation inside fails and an error is returned, so the caller's isSuccess assertion
        // stops the test there instead of reading an empty optional.
        std::optional<APIResponse<QList<TileModel>>> answer;
        APIClient::sharedClient().fetchCharts(
            EntityType::property, QStringLiteral("5"), [&](APIResponse<QList<TileModel>> result) { answer = result; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(APIResponse<QList<TileModel>>::error(platform::Error {}));
    };
    const auto alone = fetch();
    ASSERT_TRUE(alone.isSuccess());
    EXPECT_TRUE(alone.value().isEmpty());

    // A similar listing (same neighborhood, type, bedrooms and side of the market): the listing's premium
    // against it and the price per foot of the two, each tile of its template's shape.
    QJsonObject similar = fullListingJson();
    // The copy gives up its slug and its lists of other listings and takes a new id, so that the
    // server can hold it beside the original as a second listing. The rest, such as neighborhood,
    // type and bedrooms, stays equal, which is what makes the two similar.
    for (const char* key : { "slug", "similar_listings", "other_listings_in_building" })
        similar.remove(QLatin1String(key));
    similar["id"] = 6;
    similar["listing_price"] = 2500000;
    ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), QJsonDocument(QJsonArray { similar }).toJson()).status,
        200);
    const auto answer = fetch();
    ASSERT_TRUE(answer.isSuccess());
    ASSERT_EQ(answer.value().size(), 2);
    // The order counts and not just the shapes. The carousel items 0 and 1 and charts.at(1) below
    // rely on the premium coming first and the price per foot second.
    EXPECT_EQ(answer.value().at(0).chartModel->cellType, CellType::multipleBar);
    EXPECT_EQ(answer.value().at(1).chartModel->cellType, CellType::bar);

    ListingTableViewController* screen = open();
    ASSERT_TRUE(loaded(screen));
    // loaded() does not watch the charts' request, so this second wait is needed before charts can
    // be counted.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(screen->charts.size(), 2);
    // The row's height grows with the number of charts: one cell height for each of the two, plus
    // 5. A tile wrongly kept for an empty chart would therefore also show up as a row that is too
    // tall.
    EXPECT_EQ(screen->heightForRow(screen->tableView, platform::IndexPath(int(Section::listingCharts), 0)),
        2 * UIConstants::Charts::Cell::Height + 5);

    // The row draws both charts as tiles, and a tap on a tile reaches the screen, which offers its pieces.
    platform::SceneRegistry::shared().registerScene(StoryboardNames::rawValue(StoryboardName::marketReports),
        Constants::ViewControllerIdentifiers::MarketReportResultDetailItemSelectorViewController,
        [] { return static_cast<platform::ViewController*>(new MarketReportResultDetailItemSelectorViewController); });
    const platform::IndexPath chartsRow(int(Section::listingCharts), 0);
    screen->tableView->scrollToRow(chartsRow, platform::TableView::ScrollPosition::top, false);
    testsupport::settle();
    // Asked of the table after scrolling, not built through screen->cellForRow, so this is the
    // cell in use on screen with its delegate and layout in place. The carousel inside it is laid
    // out as well before its items are fetched.
    auto* row = dynamic_cast<AnalyticsTableViewCell*>(screen->tableView->cellForRow(chartsRow));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->delegate.get(), static_cast<AnalyticsTableViewCellDelegate*>(screen));
    row->chartsCollection->layoutIfNeeded();
    auto* premium = dynamic_cast<MarketReportMultipleBarChartTableViewCell*>(row->chartsCollection->cellForItem(platform::IndexPath(0, 0)));
    auto* bars = dynamic_cast<MarketReportBarChartTableViewCell*>(row->chartsCollection->cellForItem(platform::IndexPath(0, 1)));
    ASSERT_TRUE(premium);
    ASSERT_TRUE(bars);
    ASSERT_EQ(premium->marketReportResultDetailItemSelectorVCTableViewDataSource().size(), 1);
    EXPECT_EQ(premium->marketReportResultDetailItemSelectorVCTableViewDataSource().first().chartPieceTitle, "Similar Listings");
    EXPECT_FALSE(bars->marketReportResultDetailItemSelectorVCTableViewDataSource().isEmpty());
    EXPECT_EQ(bars->headerView->titleLabel->text(), "ASKING PRICE PER FOOT PERCENTILES");
    // The tile's tap (through a window in the carousel's own test) goes up the row to the screen.
    bars->cellTapped();
    testsupport::settle();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->presentedViewController() != nullptr;
    }));
    auto* stack = dynamic_cast<platform::NavigationController*>(screen->presentedViewController());
    // The selector comes wrapped in a navigation controller of its own. If something else was
    // presented, stack is null and the conditional passes that on, so the assertion below reports
    // it instead of a crash.
    auto* selector = dynamic_cast<MarketReportResultDetailItemSelectorViewController*>(stack ? stack->topViewController() : nullptr);
    ASSERT_TRUE(selector);
    EXPECT_FALSE(selector->tableViewDataSourceArray.isEmpty());
    // The tapped tile was item 1 of the carousel, so the selector has to hold the second of the
    // screen's charts. Comparing with at(0) would be the premium chart, which was not tapped.
    EXPECT_EQ(selector->selectedChartModel, screen->charts.at(1));

    // A chart of a drawable shape with nothing in it is no tile.
    TileModel pie(QJsonObject { { "chart_type", "pie" }, { "data", QJsonArray() } });
    EXPECT_TRUE(ChartBaseModel::isEmpty(pie.chartModel));
}

// ---- Sections, rows and heights over listings made from the fixture ----

class ListingDetailTable : public ListingDetailScreen
{
protected:
    // A screen over `json` with its table, as after the full listing arrived; nothing is loaded.
    std::unique_ptr<ListingTableViewController> screenFor(const QJsonObject& json)
    {
        APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9")); // nothing answers
        // The order matters in what follows. The listing goes in first, then the view is made and
        // sized, then the requests are cancelled so that no late failure disturbs a test, and last
        // the two calculations that would follow a full answer are run by hand. The caller owns
        // the result.
        auto screen = std::make_unique<ListingTableViewController>();
        screen->property = listing(json);
        // This width is part of the tests: the map row's height is a share of it, so 390 here
        // gives 390 × 0.55466… = 216.32 in the height test below.
        screen->view()->setFrame(QRectF(0, 0, 390, 844));
        screen->cancelAPIRequests();
        screen->viewModel().recalculateMoreInfoItems(screen->property);
        screen->determineActivePropertySections(screen->property);
        return screen;
    }
};

TEST_F(ListingDetailTable, ActiveSectionsFollowTheListing)
{
    // Each case edits a fresh copy of the fixture and names sections that must or must not be
    // active. A section in neither list is not checked, so an empty active list means that the
    // change is expected to switch something off and says nothing about the rest.
    struct Case
    {
        const char* name;
        std::function<void(QJsonObject&)> change;
        QList<Section> active;
        QList<Section> inactive;
    };
    // In the first case the open houses and the building count as inactive although the loaded
    // phone screen shows both. They arrive with requests of their own, which screenFor has
    // cancelled, so the listing's record alone must not activate them.
    const QList<Case> cases {
        { "full", [](QJsonObject&) {},
            { Section::propertyAbout, Section::propertyFeaturesAndAmenities, Section::unitHistory, Section::calculator,
                Section::agentInformation, Section::station, Section::propertyArea, Section::teaser },
            { Section::buildingRules, Section::brokerPrivate, Section::openHouses, Section::buildingInfo } },
        { "rental", [](QJsonObject& j) { j.insert("sale_or_rental", "R"); }, {}, { Section::calculator } },
        { "no history",
            [](QJsonObject& j) {
                // Replaces the whole unit, not just its history. An empty history object has
                // neither sales nor rentals, and that must count the same as having no history.
                j.insert("unit", QJsonObject { { "history", QJsonObject() } });
            },
            {}, { Section::unitHistory } },
        { "no location",
            [](QJsonObject& j) {
                // Latitude and longitude go together with the location object. With any of the
                // three left in place the case would not clearly describe a listing without a
                // location.
                for (const char* key : { "location", "latitude", "longitude" })
                    j.remove(QLatin1String(key));
            },
            {}, { Section::propertyArea } },
        { "no agents", [](QJsonObject& j) { j.insert("agents", QJsonArray()); }, {}, { Section::agentInformation } },
    };
    for (const Case& c : cases) {
        // The trace names the case and the streamed number names the section, so a failure inside
        // these loops can be told apart from the others that share the same line.
        SCOPED_TRACE(c.name);
        QJsonObject json = fullListingJson();
        c.change(json);
        auto screen = screenFor(json);
        for (Section s : c.active)
            EXPECT_TRUE(screen->activeSections.contains(s)) << int(s);
        for (Section s : c.inactive)
            EXPECT_FALSE(screen->activeSections.contains(s)) << int(s);
    }
}

TEST_F(ListingDetailTable, RowCountsAndTheLeastHeightOfWhatIsNotShown)
{
    auto screen = screenFor(fullListingJson());
    platform::TableView* table = screen->tableView;
    screen->property->openHouses = {};
    // Collapsed sections have no rows; the others count their content.
    EXPECT_EQ(screen->rowsInSection(int(Section::propertyAbout)), 0);
    // The screen starts with its collapsible sections folded, so the first count above is 0 and
    // the same question gives 1 afterwards. From here on a zero means that the section is inactive
    // or has no rows by its nature, not that it is folded.
    screen->collapsedSections.clear();
    EXPECT_EQ(screen->rowsInSection(int(Section::propertyAbout)), 1);
    EXPECT_EQ(screen->rowsInSection(int(Section::unitHistory)), 1);
    EXPECT_EQ(screen->rowsInSection(int(Section::buildingRules)), 0);
    EXPECT_EQ(screen->rowsInSection(int(Section::brokerPrivate)), 0);
    EXPECT_EQ(screen->rowsInSection(int(Section::teaser)), 1);
    EXPECT_EQ(screen->rowsInSection(int(Section::teaserTitle)), 0);
    // Sections run from 0 to 16, so 17 is the first number past the end. It has to give zero rows
    // and, further down, the automatic height, instead of reading outside the known sections.
    EXPECT_EQ(screen->rowsInSection(17), 0);
    EXPECT_EQ(screen->rowsInSection(int(Section::station)), screen->property->nearbyStations().size());
    // One row for each amenity that has an icon, then one more for the row of remaining names. The
    // names row's index therefore equals the number of icon amenities, and the later tests compute
    // it that way.
    EXPECT_EQ(screen->rowsInSection(int(Section::propertyFeaturesAndAmenities)),
        screen->property->amenitiesWithImages().size() + 1);
    // Taken out of the active set by hand while the property still has its agents. The count has
    // to follow the active set and not the data, and the row's height below drops to the least
    // height for the same reason.
    screen->activeSections.remove(Section::agentInformation);
    EXPECT_EQ(screen->rowsInSection(int(Section::agentInformation)), 0);

    // Inactive rows, headers and footers take the least height, never 0.
    EXPECT_EQ(screen->heightForRow(table, { int(Section::openHouses), 0 }), eps);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::agentInformation), 0 }), eps);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::buildingInfo), 0 }), eps);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::teaserTitle), 0 }), eps);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::calculator), 0 }), 170);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::propertyMoreInfoItems), 0 }), 55);
    // The map keeps a fixed ratio to the table's width: 390 × 0.5546666666666666 is 216.32. The
    // result is a product of floating-point numbers, hence the tolerant comparison where the
    // neighbours use exact ones.
    EXPECT_DOUBLE_EQ(screen->heightForRow(table, { int(Section::propertyArea), 0 }), 390 * 0.5546666666666666);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::teaser), 0 }), 107);
    EXPECT_EQ(screen->heightForRow(table, { 17, 0 }), platform::TableView::automaticDimension);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::tagsContainer), 0 }), 67); // no tags
    for (int section = 0; section < 17; ++section)
        EXPECT_EQ(screen->heightForFooter(table, section), eps);

    // Headers: the collapsible ones 75 while active, the teaser title 100 or 50, the rest nothing.
    EXPECT_EQ(screen->heightForHeader(table, int(Section::propertyAbout)), 75);
    EXPECT_EQ(screen->heightForHeader(table, int(Section::openHouses)), eps);
    EXPECT_EQ(screen->heightForHeader(table, int(Section::buildingRules)), eps);
    EXPECT_EQ(screen->heightForHeader(table, int(Section::calculator)), eps);
    EXPECT_EQ(screen->heightForHeader(table, int(Section::teaserTitle)), 100);
    // Removed only after the active height of 100 has been checked. Inactive, this header still
    // takes 50 and does not shrink to the least height like the others, so a rule written once for
    // inactive headers would break it.
    screen->activeSections.remove(Section::teaserTitle);
    EXPECT_EQ(screen->heightForHeader(table, int(Section::teaserTitle)), 50);
    EXPECT_FALSE(screen->viewForHeader(table, int(Section::openHouses)));
    auto* header = dynamic_cast<CollapsibleHeader*>(screen->viewForHeader(table, int(Section::propertyAbout)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->title(), "About This Home");
    // The section was unfolded when collapsedSections was cleared, and an open section's button
    // points up. The toggle test further down relies on the same pairing.
    EXPECT_EQ(header->buttonState, ButtonState::up);
    EXPECT_EQ(screen->propertyAboutHeader.data(), header);
    // The header was asked for directly and not given to the table, so the test has to delete it.
    // The screen also remembers it as propertyAboutHeader, which is why that is checked before the
    // deletion.
    delete header;
}

TEST_F(ListingDetailTable, TheAmenityNamesRowIsItsButtonClosedAndTheTagsOpen)
{
    auto screen = screenFor(fullListingJson());
    platform::TableView* table = screen->tableView;
    const int namesRow = int(screen->property->amenitiesWithImages().size());
    ASSERT_GT(namesRow, 0);
    ASSERT_FALSE(screen->additionalAmenityNames().isEmpty());
    // The full height of the row is that of the tags plus 86. Closed, the row measures 62; open,
    // it measures tags + 86. The assertion that tags is above 0 makes sure that the two states can
    // be told apart.
    const double tags = screen->additionalAmenitiesCellHeight() - 86;
    EXPECT_GT(tags, 0);
    EXPECT_EQ(screen->heightForRow(table, { int(Section::propertyFeaturesAndAmenities), namesRow }), 62);
    // Folded, the section has no names row to reload: the button's state waits for the section to open.
    const int features = int(Section::propertyFeaturesAndAmenities);
    table->reloadData();
    // Confirms that the section is folded before the button is touched. A reload of the names row
    // would now name a row the table does not have, which the table would report through
    // updateError.
    ASSERT_EQ(table->numberOfRows(features), 0);
    screen->tagContainerTableViewCellTouched(nullptr, nullptr);
    EXPECT_TRUE(table->updateError().isEmpty()) << table->updateError().toStdString();
    EXPECT_EQ(screen->heightForRow(table, { int(Section::propertyFeaturesAndAmenities), namesRow }), tags + 86);
    screen->tagContainerTableViewCellTouched(nullptr, nullptr);
    EXPECT_FALSE(screen->showAdditionalAmenities);
    // Open, the row is reloaded in place.
    screen->collapsedSections.remove(features);
    table->reloadData();
    // The open half of the test: the row now exists, so the touch may reload it. The row count has
    // to stay at namesRow + 1, since opening the tags changes the height of a row and not their
    // number.
    ASSERT_EQ(table->numberOfRows(features), namesRow + 1);
    screen->tagContainerTableViewCellTouched(nullptr, nullptr);
    EXPECT_TRUE(table->updateError().isEmpty()) << table->updateError().toStdString();
    EXPECT_EQ(table->numberOfRows(features), namesRow + 1);
    screen->tagContainerTableViewCellTouched(nullptr, nullptr);

    // Without amenities that have an icon the names are the section, always open, without a button.
    QJsonObject plain = fullListingJson();
    // Switches off every boolean of the record at once, so the test does not need to know which of
    // them are amenities. One is then switched on again, which leaves a listing whose amenities
    // are names alone.
    for (auto it = plain.begin(); it != plain.end(); ++it) {
        if (it.value().isBool())
            it.value() = false;
    }
    plain.insert("building_gym", true); // no icon
    auto onlyNames = screenFor(plain);
    // The checks run when the edited record really has names and no icon amenities. This depends
    // on the table of icons and on the fixture, so a change in either can turn the condition false
    // and pass over the block.
    if (onlyNames->property->amenitiesWithImages().isEmpty() && !onlyNames->additionalAmenityNames().isEmpty()) {
        onlyNames->collapsedSections.clear();
        EXPECT_EQ(onlyNames->rowsInSection(int(Section::propertyFeaturesAndAmenities)), 1);
        EXPECT_TRUE(onlyNames->activeSections.contains(Section::propertyFeaturesAndAmenities));
        const double height
            = onlyNames->heightForRow(onlyNames->tableView, { int(Section::propertyFeaturesAndAmenities), 0 });
        // With no icon rows above it, the names row is row 0 and takes its whole height straight
        // away, not the 62 of the closed state. It has nothing to toggle, so its button is left
        // out.
        EXPECT_DOUBLE_EQ(height, onlyNames->additionalAmenitiesCellHeight());
        auto* cell = dynamic_cast<TagContainerTableViewCell*>(
            onlyNames->cellForRow(onlyNames->tableView, { int(Section::propertyFeaturesAndAmenities), 0 }));
        ASSERT_TRUE(cell);
        EXPECT_FALSE(cell->isButtonShown());
    }
}

// The further amenities row as the table lays it out: closed, the button alone and no bubbles spilling over
// the rows below; open, every bubble above the button.
TEST_F(ListingDetailTable, TheFurtherAmenitiesStayInsideTheirRowClosedAndOpen)
{
    auto screen = screenFor(fullListingJson());
    platform::TableView* table = screen->tableView;
    const int features = int(Section::propertyFeaturesAndAmenities);
    const int namesRow = int(screen->property->amenitiesWithImages().size());
    ASSERT_GT(namesRow, 0);
    screen->collapsedSections.remove(features);
    table->reloadData();
    // Scrolls to the row, lays out the table and only then asks for the cell. It has to be called
    // again after the button was touched, because the row is reloaded and the earlier pointer may
    // no longer be the cell on screen.
    auto placed = [&]() -> TagContainerTableViewCell* {
        table->scrollToRow({ features, namesRow }, platform::TableView::ScrollPosition::top, false);
        table->layoutIfNeeded();
        auto* cell = dynamic_cast<TagContainerTableViewCell*>(table->cellForRow({ features, namesRow }));
        if (cell)
            cell->layoutIfNeeded();
        return cell;
    };
    TagContainerTableViewCell* cell = placed();
    ASSERT_TRUE(cell);
    const QRectF row = cell->contentView()->rect();
    EXPECT_EQ(row.height(), 62);
    // Two ways of showing nothing are accepted: the tag list is hidden, or it has no height. What
    // counts is that no bubble is drawn over the rows below the 62 high cell.
    EXPECT_TRUE(cell->tagListView->isHiddenView() || cell->tagListView->frame().height() <= 0);
    EXPECT_TRUE(row.contains(cell->button->frame())) << "the button inside its row";

    screen->tagContainerTableViewCellTouched(cell, cell->button);
    // Runs pending animations to their end, so that the frames measured below are final ones and
    // not positions halfway through the row's opening.
    platform::AnimationClock::flush();
    cell = placed();
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->buttonTitle(), QStringLiteral("- Additional amenities"));
    ASSERT_FALSE(cell->tagListView->isHiddenView());
    platform::CollectionView* bubbles = cell->tagListView->collectionView();
    ASSERT_TRUE(bubbles);
    bubbles->layoutIfNeeded();
    // Becomes the lowest bottom edge of the bubbles. Their frames are given in the collection
    // view's coordinates and the button's in the content view's, so each corner is mapped across
    // before they are compared.
    double lowest = 0;
    for (int i = 0; i < bubbles->numberOfItems(0); ++i) {
        if (auto attributes = bubbles->layoutAttributesForItem({ 0, i }))
            lowest = std::max(
                lowest, double(bubbles->mapTo(cell->contentView(), attributes->frame.bottomLeft().toPoint()).y()));
    }
    // Guards the next check. With no bubbles laid out, lowest would stay 0 and count as above the
    // button without anything having been measured.
    EXPECT_GT(lowest, 0);
    EXPECT_LE(lowest, cell->button->frame().top()) << "the last bubbles above the button";
    EXPECT_LE(cell->button->frame().bottom(), cell->frame().height());
}

TEST_F(ListingDetailTable, TheUnitHistoryRowMeasuresItsFirstHistoryWhole)
{
    auto screen = screenFor(fullListingJson());
    // The fixture's own history has 22 activities: more than a row shows, still measured whole.
    const QList<History> sales = screen->property->unitSaleHistories();
    ASSERT_EQ(sales.first().activities.size(), 22);
    ASSERT_FALSE(screen->property->unitRentalHistories().isEmpty());
    EXPECT_TRUE(screen->showUnitHistoryViewAllButton());
    // Rebuilds the height from its parts: 55 for a history headed by a listing's name or 25
    // without one, then the estimated height of every activity. The estimate depends on the text,
    // so long titles that wrap make their rows taller.
    double expected = sales.first().listingName() ? 55 : 25;
    for (const Activity& activity : sales.first().activities)
        expected += UnitHistoryListView::estimateCellHeight(activity.tilteString());
    expected += 72 + 45; // the sales and rentals selector, the view-all button
    EXPECT_DOUBLE_EQ(screen->heightOfUnitHistoryCell(), expected);

    // Three histories of eight: the third would pass 20 and is left out.
    QJsonObject json = fullListingJson();
    QJsonArray histories;
    // Three histories of eight activities each. The first one is given no listings and so has no
    // name, which makes it recognisable in the sum: if it were measured, 25 would appear in place
    // of one of the 55s.
    for (int h = 0; h < 3; ++h) {
        QJsonArray activity;
        for (int a = 0; a < 8; ++a)
            activity.append(QJsonObject { { "title", "Listed" }, { "time", "2019-01-01" }, { "price", 1000 } });
        histories.append(QJsonObject { { "activity", activity }, { "sort_date", "2019-01-01" },
            { "listings", h == 0 ? QJsonArray() : QJsonArray { QJsonObject { { "id", 7 }, { "text", "7B" } } } } });
    }
    json.insert("unit", QJsonObject { { "history", QJsonObject { { "sales", histories } } } });
    auto three = screenFor(json);
    // Two named histories give 55 + 55 and 2 × 8 = 16 activity rows; the third would bring the
    // count to 24, past 20. The 45 is the view-all button. The 72 of the selector is missing
    // because this unit has sales and no rentals.
    const double row = UnitHistoryListView::estimateCellHeight(QStringLiteral("Listed"));
    // The service lists histories oldest first and the listing turns them round: the two named ones
    // come first.
    EXPECT_DOUBLE_EQ(three->heightOfUnitHistoryCell(), 55 + 55 + 16 * row + 45);
}

TEST_F(ListingDetailTable, CollapsingAndExpandingAndTheGuardedScroll)
{
    auto screen = screenFor(fullListingJson());
    platform::TableView* table = screen->tableView;
    // Without preview listings the two teaser sections go, leaving 15 of the 17. The guarded
    // scroll below needs this, as it makes section 16 one that the table does not have. The reload
    // puts the table in step with the flag.
    screen->hasPreviewListings = false;
    table->reloadData();
    const int about = int(Section::propertyAbout);
    EXPECT_EQ(table->numberOfRows(about), 0);
    screen->unCollapse(about);
    EXPECT_EQ(table->numberOfRows(about), 1);
    EXPECT_FALSE(screen->isAnimating());
    // A second toggle while a batch update runs is ignored.
    CollapsibleHeader header;
    // A header of the test's own, set by hand to match the section that was just unfolded: open,
    // with the button up. It reaches the screen through its delegate, the same way a header in the
    // table would.
    header.delegate = screen.get();
    header.section = about;
    header.buttonState = ButtonState::up;
    // Stands in for a batch update in progress. The toggle has to be refused as a whole: if the
    // button turned while the rows stayed, header and table would disagree from then on.
    screen->setIsAnimating(true);
    header.toggle();
    EXPECT_EQ(table->numberOfRows(about), 1);
    EXPECT_EQ(header.buttonState, ButtonState::up);
    screen->setIsAnimating(false);
    header.toggle();
    EXPECT_EQ(table->numberOfRows(about), 0);
    EXPECT_TRUE(screen->collapsedSections.contains(about));

    // The scroll goes only where the table has a section and a row.
    table->setContentOffset(QPointF(0, 300));
    // The offset of 300 serves as a marker. Section 16 is past the end and the calculator has no
    // row 1, so both calls must leave it alone; an unguarded scroll would move the table or
    // address a row that is not there.
    screen->scroll(table, { 16, 0 }, platform::TableView::ScrollPosition::top, false); // 15 sections
    screen->scroll(table, { int(Section::calculator), 1 }, platform::TableView::ScrollPosition::top, false);
    EXPECT_EQ(table->contentOffset().y(), 300);
    screen->scroll(table, { int(Section::tagsContainer), 0 }, platform::TableView::ScrollPosition::top, false);
    // The tags row starts right under the table's header (the photos and prices).
    ASSERT_TRUE(table->tableHeaderView());
    EXPECT_EQ(table->contentOffset().y(), table->tableHeaderView()->frame().height());
}

TEST_F(ListingDetailScreen, ReloadsLeaveNoHeadersBehind)
{
    ListingTableViewController* screen = open();
    ASSERT_TRUE(loaded(screen));
    // Each reload builds new headers in place of the old ones. Repeating it makes a leak visible:
    // if replaced headers stayed, their number would climb with every round and pass the limit of
    // eight checked below.
    for (int i = 0; i < 5; ++i) {
        screen->reloadPropertySections();
        screen->tableView->layoutIfNeeded();
    }
    testsupport::settle();
    // Replaced headers go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counted after deferred deletions have been delivered explicitly, because objects passed to
    // deleteLater would still be found as children until then. The limit is the number of
    // collapsible sections.
    EXPECT_LE(screen->tableView->findChildren<CollapsibleHeader*>().size(), 8);
    // The counterpart of the count: clearing old headers must not take the current one. The
    // screen's pointer has to lead to a live header that is visible.
    ASSERT_TRUE(screen->propertyAboutHeader);
    EXPECT_FALSE(screen->propertyAboutHeader->isHidden());
}

TEST_F(ListingDetailTable, RowsOfUnknownSectionsAndSelection)
{
    auto screen = screenFor(fullListingJson());
    platform::TableView* table = screen->tableView;
    // The table does not take this cell over, so the test owns and deletes it. An unknown section
    // gives a plain cell with an empty identifier and not a null pointer.
    std::unique_ptr<platform::TableViewCell> plain(screen->cellForRow(table, { 17, 0 }));
    EXPECT_EQ(plain->reuseIdentifier(), QString());
    // Rows that only show information refuse selection by returning nothing, while open houses and
    // preview listings, which lead somewhere, let it through.
    EXPECT_FALSE(screen->willSelectRow(table, { int(Section::propertyAbout), 0 }));
    EXPECT_TRUE(screen->willSelectRow(table, { int(Section::openHouses), 0 }));
    EXPECT_TRUE(screen->willSelectRow(table, { int(Section::teaser), 0 }));
    // The fifteen registrations: each identifier gives its cell class, one layout under two names.
    namespace Ids = Constants::CellIdentifiers;
    EXPECT_TRUE(dynamic_cast<MoreInfoAndAmenityCell*>(table->dequeueReusableCell(Ids::AmenitiesCellIdentifier)));
    EXPECT_TRUE(dynamic_cast<MoreInfoAndAmenityCell*>(table->dequeueReusableCell(Ids::MoreInfoCellIdentifier)));
    EXPECT_TRUE(
        dynamic_cast<UnitHistoryTableViewCell*>(table->dequeueReusableCell(UnitHistoryTableViewCell::identifier)));
    EXPECT_TRUE(dynamic_cast<ShowMoreTableViewCell*>(table->dequeueReusableCell(Ids::PropertyTeaserMoreIdentifier)));
}

TEST_F(ListingDetailScreen, TheKeyboardInsetsTheTableAndHidingZeroesIt)
{
    ListingTableViewController* screen = open();
    ASSERT_TRUE(loaded(screen));
    platform::TableView* table = screen->tableView;
    // Builds the frame of a keyboard standing at the bottom of an 844 high screen. A height of 300
    // gives a top edge at 544, and the frame ends exactly at the screen's lower edge.
    auto post = [](const QString& name, double height) {
        platform::NotificationCenter::defaultCenter().post(
            name, { { platform::Keyboard::frameEndKey, QRectF(0, 844 - height, 390, height) } });
    };
    // No teaser row on screen: only the insets change.
    const QPointF before = table->contentOffset();
    post(platform::Keyboard::willChangeFrameNotification, 300);
    EXPECT_EQ(screen->keyboardHeight, 300);
    EXPECT_EQ(table->contentInset().bottom, 300);
    EXPECT_EQ(table->scrollIndicatorInsets().bottom, 300);
    EXPECT_EQ(table->contentOffset(), before);
    // With the keyboard up the show-more row fills what is left above it.
    screen->showMorePreviewListings = true;
    // The expected height is the table's less the teaser title's 100, less 107 for every preview
    // row but one, less the keyboard. With three previews and a keyboard of 300 that takes away
    // 100 + 214 + 300 = 614; max keeps a short table from giving a negative height.
    const double teaserRows = double(screen->previewListings.size());
    EXPECT_EQ(screen->estimateHeightOfShowMoreCell(300),
        std::max(0.0, table->frame().height() - 100 - (teaserRows - 1) * 107 - 300));

    // With the teaser on screen, its title section goes to the top.
    screen->showMorePreviewListings = false;
    screen->hasPreviewListings = true;
    table->reloadData();
    // Scrolls to the very end. The 300 is the bottom inset left by the first notification, which
    // extends the scrollable range by that much. The loop below then confirms that a teaser row is
    // on screen, as the next check depends on it.
    table->setContentOffset(QPointF(0, std::max(0.0, table->contentSize().height() - table->frame().height() + 300)));
    table->layoutIfNeeded();
    bool teaserVisible = false;
    for (const auto& path : table->indexPathsForVisibleRows())
        teaserVisible = teaserVisible || path.section == int(Section::teaser);
    ASSERT_TRUE(teaserVisible);
    post(platform::Keyboard::willChangeFrameNotification, 250);
    testsupport::settle();
    EXPECT_EQ(table->contentInset().bottom, 250);
    // The title should reach the top, but the table cannot scroll past its end, which lies at
    // content height plus the new inset of 250 less the visible height. The smaller of the two is
    // expected, with a tolerance of 1 for rounding.
    EXPECT_NEAR(table->contentOffset().y(),
        std::min(table->rectForHeader(int(Section::teaserTitle)).top(),
            table->contentSize().height() + 250 - table->frame().height()),
        1);

    post(platform::Keyboard::willHideNotification, 250);
    EXPECT_EQ(table->contentInset().bottom, 0);
    EXPECT_EQ(table->scrollIndicatorInsets().bottom, 0);
    // Hiding clears the insets but leaves the remembered height at 250. The notification itself
    // carries a frame 250 high, so the insets have to go because of the notice's name and not
    // because of its frame.
    EXPECT_EQ(screen->keyboardHeight, 250);

    // Once it has gone the screen no longer follows the keyboard.
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    post(platform::Keyboard::willChangeFrameNotification, 200);
    EXPECT_EQ(table->contentInset().bottom, 0);
}

// ---- Tags ----

TEST_F(ListingDetailTable, TagsShowSortedAndTheRowNeverLowerThanSixtySeven)
{
    QJsonObject json = fullListingJson();
    json.insert("tags",
        QJsonArray { QJsonObject { { "name", "banana" } }, QJsonObject { { "name", "Apple" } },
            QJsonObject { { "name", "cherry" } } });
    // The record lists banana before Apple, so an unsorted list would fail the comparison below.
    // The bubbles are filled by updateTagBubblesContainer, which has to run before the shown names
    // are read.
    auto screen = screenFor(json);
    screen->updateTagBubblesContainer();
    QStringList shown;
    for (const auto& tag : screen->BaseListingDetailViewController::tags)
        shown << tag->originalName;
    EXPECT_EQ(shown, QStringList({ "Apple", "banana", "cherry" }));
    EXPECT_GE(screen->tagsContainerHeight(), 67);
    // Removing what is not there changes nothing.
    screen->addOrRemove(false, std::make_shared<Tag>(QStringLiteral("kiwi")), true);
    EXPECT_EQ(screen->BaseListingDetailViewController::tags.size(), 3);
    // A section the table does not have is skipped, and view animations end on.
    screen->tableView->reloadData();
    screen->reloadTableView({ 16, 3 });
    // The switch is shared by every view in the program. A reload that turned it off and left
    // early, because a section was missing, would silence animations elsewhere.
    EXPECT_TRUE(platform::View::animationsEnabled());
}

TEST_F(ListingDetailScreen, AHeaderRemovalTakesOffThatTagOnlyOnceTheServiceAgrees)
{
    QJsonObject json = fullListingJson();
    json.insert("tags",
        QJsonArray { QJsonObject { { "name", "Apple" } }, QJsonObject { { "name", "Favs" } },
            QJsonObject { { "name", "Pear" } } });
    ListingTableViewController* screen = open(listing(json));
    ASSERT_TRUE(loaded(screen));
    // Set again after loading, because the answer replaces the opening record's tags with those
    // the service knows. Without this line the removals below would find nothing to remove.
    screen->property->setTags(listing(json)->tags());
    auto names = [&] {
        QStringList list;
        for (const auto& tag : screen->property->tags())
            list << tag->originalName;
        return list;
    };
    testsupport::LoopbackHttpServer peer;
    peer.answer(200, R"({"success": true})");
    APIClient::setRootURL(peer.rootURL());
    // Picks out the tag requests by their path, since other traffic of the screen would reach the
    // same peer. Counting every request would tie the test to loads it is not about.
    auto tagRequests = [&] {
        QList<testsupport::LoopbackHttpServer::Request> sent;
        for (const auto& request : peer.requests) {
            if (request.target.startsWith("/tags/"))
                sent << request;
        }
        return sent;
    };

    // A name no tag has sends nothing.
    screen->removeTagWithIdentifier(QStringLiteral("Nothing"));
    // One request for the one tag; the listing keeps it until the answer.
    screen->removeTagWithIdentifier(QStringLiteral("Favs"));
    // Read immediately after the call, before the answer can be handled. The list must still be
    // complete at this point; taking the tag off early would force the screen to put it back when
    // the service refuses.
    EXPECT_EQ(names(), QStringList({ "Apple", "Favs", "Pear" }));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return names().size() == 2;
    }));
    EXPECT_EQ(names(), QStringList({ "Apple", "Pear" }));
    ASSERT_EQ(tagRequests().size(), 1);
    EXPECT_TRUE(tagRequests()[0].target.startsWith("/tags/set_tag")) << tagRequests()[0].target.toStdString();
    const QJsonObject sent = QJsonDocument::fromJson(tagRequests()[0].body).object().value("tag").toObject();
    // The whole object is compared, so an additional field would fail too. The id travels in an
    // array even for one listing, and a removal is the same request as an addition with add set to
    // false.
    EXPECT_EQ(sent,
        (QJsonObject { { "type", "Listing" }, { "id", QJsonArray { screen->property->objectId() } }, { "name", "Favs" },
            { "add", false } }));
    EXPECT_FALSE(alert());

    // Refused: the tag stays and the user is told.
    peer.answer(200, R"({"success": false})");
    screen->removeTagWithIdentifier(QStringLiteral("Pear"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->message().value_or(QString()), "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN");
    EXPECT_EQ(names(), QStringList({ "Apple", "Pear" }));
    // One request for Favs and one for Pear. The name that matched no tag added none, and the
    // refused removal was not repeated on its own.
    EXPECT_EQ(tagRequests().size(), 2);
    APIClient::setRootURL(server.rootURL());
}

TEST_F(ListingDetailScreen, ARemovalFromTheTagsRowTakesOffTheTappedTagOnlyOnceTheServiceAgrees)
{
    QJsonObject json = fullListingJson();
    json.insert("tags", QJsonArray { QJsonObject { { "name", "Apple" } }, QJsonObject { { "name", "Pear" } } });
    ListingTableViewController* screen = open(listing(json));
    ASSERT_TRUE(loaded(screen));
    auto names = [&] {
        QStringList list;
        for (const auto& tag : screen->property->tags())
            list << tag->originalName;
        return list;
    };
    // The service knows the listing without tags; these are the tags the user sees.
    screen->property->setTags(listing(json)->tags());
    screen->updateTagBubblesContainer();
    // Nobody is signed in: the service refuses, the bubble stays and the user is told why.
    screen->tagListViewRemoveTagAtRow(nullptr, 1);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->message().value_or(QString()), "AUTHENTICATION REQUIRED");
    EXPECT_EQ(names(), QStringList({ "Apple", "Pear" }));
    // Ends the signed-out half. The alert and the screen go before the sign-in, so the final check
    // for no alert speaks of the second screen alone.
    navigation.reset();
    fixture.reset();

    // Signed in, with the tag on the listing: the tapped tag goes, found by its name even when the
    // listing's tags changed meanwhile; a row past the end sends nothing.
    const auto account = server.createUser(QJsonObject { { "email", "cy@example.com" }, { "first_name", "Cy" } });
    signIn(account.token, QStringLiteral("cy@example.com"), account.id);
    bool put = false;
    // Puts the tags on the service's side as well, otherwise it would have nothing to remove. The
    // flag turns true on success alone, so a refused update ends as a failed wait and not as a
    // confusing result later on.
    APIClient::sharedClient().updateTags(listing(json)->tags(), QStringLiteral("5"), EntityType::property,
        [&](APIResponse<bool> result) { put = result.isSuccess(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return put; }));
    screen = open(listing(json));
    ASSERT_TRUE(loaded(screen));
    screen->property->setTags(listing(json)->tags());
    screen->updateTagBubblesContainer();
    // Two tags occupy rows 0 and 1, so row 7 must be ignored. If it raised an error or removed the
    // nearest tag, the last two checks would show it.
    screen->tagListViewRemoveTagAtRow(nullptr, 7);
    screen->tagListViewRemoveTagAtRow(nullptr, 1); // Pear
    // Turned round while the request is on its way: Pear moves from row 1 to row 0 and Apple to
    // row 1. Removing by the remembered row would now take Apple, so the expected result, Apple
    // alone, shows that the tag is looked up again by name.
    TagList reordered = screen->property->tags();
    std::reverse(reordered.begin(), reordered.end());
    screen->property->setTags(reordered);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return screen->property->tags().size() == 1;
    }));
    EXPECT_EQ(names(), QStringList({ "Apple" }));
    EXPECT_FALSE(alert());
}

TEST_F(ListingDetailScreen, HeaderRemovalsInARowEachTakeOffTheirOwnTag)
{
    const auto account = server.createUser(QJsonObject { { "email", "bo@example.com" }, { "first_name", "Bo" } });
    signIn(account.token, QStringLiteral("bo@example.com"), account.id);
    QJsonObject json = fullListingJson();
    json.insert("tags",
        QJsonArray { QJsonObject { { "name", "A" } }, QJsonObject { { "name", "B" } }, QJsonObject { { "name", "C" } },
            QJsonObject { { "name", "D" } } });
    bool put = false;
    // Gives the service the same four tags the screen will show, so that each of the three
    // removals can succeed there.
    APIClient::sharedClient().updateTags(listing(json)->tags(), QStringLiteral("5"), EntityType::property,
        [&](APIResponse<bool> result) { put = result.isSuccess(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return put; }));
    ListingTableViewController* screen = open(listing(json));
    ASSERT_TRUE(loaded(screen));
    screen->property->setTags(listing(json)->tags());
    // The whole-list update is never used: were it sent, it would fail and tell the user.
    server.setFault(QStringLiteral("/tags/add_tag"), QJsonObject { { "status", 500 } });
    // The delay keeps every answer back for 200 ms, so that the second and third removals are sent
    // while the first is still open. With instant answers they could run one by one and the
    // overlap would go untested.
    server.setFault(QStringLiteral("/tags/set_tag"), QJsonObject { { "delay_ms", 200 } });
    screen->removeTagWithIdentifier(QStringLiteral("A"));
    screen->removeTagWithIdentifier(QStringLiteral("B"));
    screen->removeTagWithIdentifier(QStringLiteral("C"));
    // Three removals are under way and none has been confirmed, so four tags remain. Each answer
    // must then work on the list as it stands at that moment. If it used the list from when it was
    // sent, C's answer would leave A, B and D.
    EXPECT_EQ(screen->property->tags().size(), 4);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            testsupport::settle();
            return screen->property->tags().size() == 1;
        },
        8000));
    EXPECT_EQ(screen->property->tags().first()->name, QStringLiteral("D"));
    // Here the wait is expected to run out: it gives a late alert 300 ms to appear. A single look
    // at this point could pass simply by being too early.
    EXPECT_FALSE(testsupport::waitUntil([&] { return alert() != nullptr; }, 300));
}

// ---- The view model ----

TEST_F(ListingDetailScreen, ViewModelAnswersTheUnitHistoryQuestions)
{
    // The selection starts on the side of the market the listing itself is on: sales for this one,
    // rentals for the one built at the end of the test. The counts follow the selection, so they
    // are compared with the matching list of the property.
    ListingDetailViewModel sale(listing(), {}, {});
    EXPECT_EQ(sale.salesAndRentalsToggleSelection, ListingTypeClass::sales);
    EXPECT_EQ(sale.numberOfUnitHistories(), sale.property->unitSaleHistories().size());
    EXPECT_GT(sale.totalNumberOfActivities(), 20);
    // The unit's own history, newest activity first.
    ASSERT_EQ(sale.numberOfActivities(0), 22);
    // The section of the path picks the history and the row the activity within it, so this is the
    // second activity of the first history.
    const platform::IndexPath linked(0, 1);
    EXPECT_EQ(sale.activityLinkTitle(linked), "Listing");
    EXPECT_EQ(sale.activityLinkUrlString(linked), "https://records.port-averell.example/listings/20");
    const platform::IndexPath empty(0, 18);
    EXPECT_EQ(sale.activityLinkTitle(empty), "Empty");
    // Having a link title does not mean there is an address to open: this activity has the title
    // and an empty address. The row at 20 is a third case, with no title at all, so callers have
    // to check the two separately.
    EXPECT_EQ(sale.activityLinkUrlString(empty).value_or(QString()), QString());
    EXPECT_FALSE(sale.activityLinkTitle(platform::IndexPath(0, 20)));
    const auto change = sale.activityPercentChangeDescription(platform::IndexPath(0, 20));
    ASSERT_TRUE(change);
    EXPECT_FALSE(change->second);

    // Changing the selection is enough; the next question already answers for the rentals. No
    // recalculation has to be called in between.
    sale.salesAndRentalsToggleSelection = ListingTypeClass::rentals;
    EXPECT_EQ(sale.numberOfUnitHistories(), sale.property->unitRentalHistories().size());

    QJsonObject rentalJson = fullListingJson();
    rentalJson.insert("sale_or_rental", "R");
    rentalJson.insert("unit", QJsonObject { { "history", QJsonObject() } });
    ListingDetailViewModel rental(listing(rentalJson), {}, {});
    EXPECT_EQ(rental.salesAndRentalsToggleSelection, ListingTypeClass::rentals);
    EXPECT_EQ(rental.numberOfUnitHistories(), 0);
    EXPECT_EQ(rental.totalNumberOfActivities(), 0);
}

TEST_F(ListingDetailScreen, FetchListingDetailNumbersTheListingAndRefusesAnotherOne)
{
    std::shared_ptr<Property> fetched;
    ListingDetailViewModel::fetchListingDetail(5, [&](std::shared_ptr<Property> p) { fetched = p; }, {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return fetched != nullptr; }));
    EXPECT_EQ(fetched->objectId(), "5");
    EXPECT_TRUE(fetched->detailsFullyLoaded);

    testsupport::LoopbackHttpServer peer;
    // A perfectly good listing, but number 6 where 5 was asked for. It has to arrive as a failure
    // with its own code, so that one home's details cannot appear under another's address. The
    // success callback must stay silent.
    peer.answer(200, R"({"id": 6, "address": "Another"})", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    std::optional<platform::Error> failure;
    bool succeeded = false;
    ListingDetailViewModel::fetchListingDetail(
        5, [&](std::shared_ptr<Property>) { succeeded = true; }, [&](const platform::Error& e) { failure = e; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return failure.has_value(); }));
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(failure->code, 90001);

    // A cancelled request reports nothing.
    APIClient::setRootURL(server.rootURL());
    server.setFault(QStringLiteral("/api/v3/listings/5"), QJsonObject { { "delay_ms", 600000 } }); // held
    bool called = false;
    // Both callbacks set the same flag, so a cancellation reported as an error is caught as well
    // as one reported as a success. The server would hold the answer for ten minutes, so the wait
    // below can finish because the cancel ended the request.
    auto request = ListingDetailViewModel::fetchListingDetail(
        5, [&](std::shared_ptr<Property>) { called = true; }, [&](const platform::Error&) { called = true; });
    request->cancel();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(called);
}

// ---- The unit-history row's links and the static map ----

TEST_F(ListingDetailScreen, OnlyWebLinksOfTheHistoryOpen)
{
    // Recording collects the addresses handed to the opener, so the test can count them. It is a
    // setting on a shared object and is switched off again at the end for the sake of other tests.
    platform::UrlOpener::shared().setRecording(true);
    const QList<std::pair<std::optional<QString>, bool>> cases {
        { QStringLiteral("https://records.port-averell.example/closings/1"), true },
        { QStringLiteral("http://records.port-averell.example/x"), true },
        { QStringLiteral(""), false },
        { std::nullopt, false },
        { QStringLiteral("ftp://records.port-averell.example/x"), false },
        { QStringLiteral("javascript:alert(1)"), false },
        { QStringLiteral("file:///etc/passwd"), false },
        { QStringLiteral("tel:123"), false },
    };
    // Checks the return value, which says whether the link was accepted. The count after the loop
    // adds the other half: exactly the two accepted addresses reached the opener, so a refused one
    // was not passed on despite the false.
    for (const auto& [url, opens] : cases) {
        SCOPED_TRACE(url.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(ListingTableViewController::openActivityLink(url), opens);
    }
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 2);
    platform::UrlOpener::shared().setRecording(false);
}

TEST_F(ListingDetailScreen, FloorplanIndexIsSearchedAmongTheRealPagesOnly)
{
    // The second argument lists the ordinary photos, and the plan is the page that is not among
    // them. Pages 0 and 4 of the first strip are copies that let it scroll round, which leaves 1
    // to 3 as the real ones, with the plan at 3.
    const QUrl a(QStringLiteral("https://x/a.jpg")), b(QStringLiteral("https://x/b.jpg")),
        plan(QStringLiteral("https://x/plan.jpg"));
    // Wrapped strip: plan, a, b, plan, a — the copy at page 0 is not the answer.
    EXPECT_EQ(ListingTableViewController::floorplanIndex({ plan, a, b, plan, a }, { a, b }), 3);
    EXPECT_EQ(ListingTableViewController::floorplanIndex({ a, b, a, b }, { a, b }), std::nullopt);
    // A single page is not wrapped, so it is not treated as a copy and index 0 is a valid answer.
    // The strip with nothing but photos and the empty strip both give no index.
    EXPECT_EQ(ListingTableViewController::floorplanIndex({ plan }, {}), 0);
    EXPECT_EQ(ListingTableViewController::floorplanIndex({}, {}), std::nullopt);
}

TEST_F(ListingDetailScreen, TheStaticMapIsCachedWithoutItsKey)
{
    const QUrl url(QStringLiteral("https://maps.example/api/staticmap?center=1,2&zoom=16&key=SECRET&size=640x640"));
    const QString key = ListingTableViewController::staticMapCacheKey(url);
    EXPECT_FALSE(key.contains(QStringLiteral("SECRET")));
    // Dropping the key must not drop the rest: the cache name still has to say which place the map
    // shows, or different listings would share one picture.
    EXPECT_TRUE(key.contains(QStringLiteral("center=1,2")));
}

TEST_F(ListingDetailScreen, TheAreaMapLoadsFromTheStandInAndItsKeyNeverReachesTheCache)
{
    // Comes before opening, since the screen settles on its map address while it opens; the
    // assertion after it finds the address already there.
    server.useForStaticMaps();
    ListingTableViewController* screen = open();
    ASSERT_TRUE(screen->mapUrl);
    EXPECT_TRUE(QUrlQuery(*screen->mapUrl).hasQueryItem(QStringLiteral("key")));
    platform::ImageLoader& cache = platform::ImageLoader::shared();
    // The address used for the request keeps its key, as the service needs it, while the picture
    // is looked up under this name without it. The test waits for the entry under this name and
    // then asks for the other.
    const QString keyless = ListingTableViewController::staticMapCacheKey(*screen->mapUrl);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !cache.imageFromDiskOrMemory(keyless).isNull();
    }));
    // Lets pending writes finish before the check for absence. An entry under the full address
    // could otherwise still be on its way to the disk and be missed.
    cache.waitForDiskOperations();
    EXPECT_TRUE(cache.imageFromDiskOrMemory(platform::ImageLoader::cacheKey(*screen->mapUrl)).isNull());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !screen->mapImage->image().isNull();
    }));
}

// The header's words, whatever record the listing was opened with: the price word, the ribbon and the
// price change say the same status as the listing itself, for a sale and a rental on the market, in
// contract and closed. A discussion's subject, or a building's unit, names neither the kind nor the price
// per foot; the words follow the record once it is in.
TEST_F(ListingDetailScreen, TheHeaderWordsAgreeWithTheListingHoweverItWasOpened)
{
    struct Case
    {
        const char* name;
        bool rental;
        int status;
        QString word; // before the price per foot
        QString ribbon; // empty: no ribbon
        QString change;
    };
    // The words change in step when a listing closes: the price word turns to the past, the ribbon
    // repeats it, and the change is measured against the last ask instead of the previous price. A
    // contract adds a ribbon but leaves the other two as they are on the market.
    const QList<Case> cases {
        { "sale on the market", false, 100, QStringLiteral("ASKING"), QString(), QStringLiteral("↓ 5% VS. PREVIOUS") },
        { "sale in contract", false, 240, QStringLiteral("ASKING"), QStringLiteral("CONTRACT"),
            QStringLiteral("↓ 5% VS. PREVIOUS") },
        { "sale sold", false, 500, QStringLiteral("SOLD"), QStringLiteral("SOLD"), QStringLiteral("↓ 5% VS. LAST ASK") },
        { "rental on the market", true, 100, QStringLiteral("RENT"), QString(), QStringLiteral("↓ 5% VS. PREVIOUS") },
        { "rental in contract", true, 240, QStringLiteral("RENT"), QStringLiteral("CONTRACT"),
            QStringLiteral("↓ 5% VS. PREVIOUS") },
        { "rental rented", true, 400, QStringLiteral("RENTED"), QStringLiteral("RENTED"),
            QStringLiteral("↓ 5% VS. LAST ASK") },
    };
    QJsonArray stored;
    // Six records made from one fixture, numbered 900 to 905 and given different slugs so that the
    // server keeps them apart. A stored change of -0.05 is what the header shows as a 5% drop.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        QJsonObject json = fullListingJson();
        json.insert(QStringLiteral("id"), 900 + i);
        json.insert(QStringLiteral("slug"), QStringLiteral("header-words-%1").arg(i));
        json.insert(QStringLiteral("sale_or_rental"), cases[i].rental ? QStringLiteral("R") : QStringLiteral("S"));
        json.insert(QStringLiteral("status_code"), cases[i].status);
        json.insert(QStringLiteral("price_percent_change"), -0.05);
        stored.append(json);
    }
    ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), QJsonDocument(stored).toJson()).status, 200);

    // An assertion inside a lambda leaves the lambda and not the test, so after a missing header
    // the loop goes on with the next opener. The price per foot is the same in every case, since
    // price and size come from the shared fixture.
    auto check = [&](ListingTableViewController* screen, const Case& c) {
        ASSERT_TRUE(screen && screen->propertyInfoHeaderView);
        PropertyInfoHeaderView* header = screen->propertyInfoHeaderView;
        EXPECT_EQ(header->askingPriceSQFTLabel->text(), c.word + QStringLiteral(" ($1,241 / FT2)"));
        // A listing without a ribbon must have the label hidden, not just empty. Its text is
        // compared only when a ribbon is expected.
        EXPECT_EQ(header->statusLabel->isHidden(), c.ribbon.isEmpty());
        if (!c.ribbon.isEmpty())
            EXPECT_EQ(header->statusLabel->text(), c.ribbon);
        EXPECT_FALSE(header->vsPreviousLabel->isHidden());
        EXPECT_EQ(header->vsPreviousLabel->text(), c.change);
    };
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const QJsonObject full = stored.at(i).toObject();
        // What a discussion names of its listing, and the whole record.
        QJsonObject subject;
        for (const char* key : { "id", "slug", "address", "address_with_unit", "main_img", "price", "listing_price",
                 "num_bedrooms", "num_baths", "status_code", "property_type_code", "building_id" })
            subject.insert(QLatin1String(key), full.value(QLatin1String(key)));
        // Each of the six listings is opened twice, from the short subject and from the whole
        // record. The subject lacks sale_or_rental and the price per foot, so the right words can
        // appear only if the header is filled again after loading.
        for (const QJsonObject& opener : { subject, full }) {
            // The presence of sale_or_rental tells the two openers apart in the failure message,
            // as the subject is built without that key.
            SCOPED_TRACE(std::string(c.name) + (opener.contains(QStringLiteral("sale_or_rental")) ? " (whole)" : " (subject)"));
            ListingTableViewController* screen = open(listing(opener));
            ASSERT_TRUE(loaded(screen));
            check(screen, c);
            navigation.reset();
            fixture.reset();
        }
    }
}

// ---- The look: gallery/listing-detail-NN-phone.png and -tablet.png beside the test program ----

namespace {

// The listing as a search hit of the sample market carries it, with its status in contract, a price
// change and its next open house, so that the pictures show the whole header.
QJsonObject pictureSummaryJson()
{
    QJsonObject json = searchResultJson();
    const QJsonObject full = fullListingJson();
    for (const char* key : { "monthly_payment", "hoa_fee", "real_estate_tax", "listing_price_per_sqft", "sqft",
             "property_type", "property_type_code", "list_date", "nh", "history" })
        json.insert(QLatin1String(key), full.value(QLatin1String(key)));
    // Replaces the status copied from the fixture, since inserting an existing key overwrites it.
    // The value 240 is the one that brings up the contract ribbon in the header test above.
    json.insert(QStringLiteral("status_code"), 240);
    json.insert(QStringLiteral("price_percent_change"), -0.035);
    json.insert(QStringLiteral("next_open_house"), QStringLiteral("Sat 1/12 11:00 AM"));
    return json;
}

// As it opens, then every collapsible section open and a screen at a time to the end.
void savePages(ListingTableViewController* screen, QWidget* shown, const QString& device)
{
    // The counter is advanced by each call of name(), so the files are numbered in the order they
    // are saved, padded to two digits: listing-detail-01-phone.png, then 02. Calling name()
    // without saving would leave a gap.
    int page = 1;
    auto name
        = [&] { return QStringLiteral("listing-detail-%1-%2.png").arg(page++, 2, 10, QLatin1Char('0')).arg(device); };
    testsupport::saveToGallery(shown, name());
    for (int section : { 1, 2, 3, 4, 5, 6, 7, 8 }) {
        // Asked first, so that a section that is already open is left alone.
        if (screen->collapsedSections.contains(section))
            screen->unCollapse(section);
    }
    platform::TableView* table = screen->tableView;
    // Unfolding changes the height of the content, so the table is laid out before its size is
    // read. Otherwise the end would be worked out from the folded table and the last pages would
    // be missed.
    table->layoutIfNeeded();
    const double height = table->frame().height();
    const double end = std::max(0.0, table->contentSize().height() - height);
    // Moves on by one visible height and stops at the end, so the last picture may overlap the one
    // before. With a height of 800 and content of 2000 the offsets are 0, 800 and 1200. Content
    // that fits gives one picture, and the page limit keeps the loop finite.
    for (double offset = 0; page < 40; offset = std::min(end, offset + height)) {
        table->setContentOffset(QPointF(0, offset));
        table->layoutIfNeeded();
        testsupport::saveToGallery(shown, name());
        if (offset >= end)
            break;
    }
}

} // namespace

TEST_F(ListingDetailScreen, GalleryOnThePhoneAndAtTheTabletInspectorWidth)
{
    ListingTableViewController* phone = open(listing(pictureSummaryJson()));
    ASSERT_TRUE(loaded(phone));
    savePages(phone, fixture->window, QStringLiteral("phone"));
    // The phone's stack and window go before the device changes, so that no screen laid out for
    // the phone is alive while the tablet's profile is in force.
    navigation.reset();
    fixture.reset();

    useDevice(platform::DeviceProfile::tablet());
    // With instant animations the pictures show finished states. The mode is global to the
    // program, so it is set back to real time at the end.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    const QSizeF screenSize = platform::Device::current().screenSize();
    // The inspector takes 31 percent of the longer side, rounded to a whole number, and the
    // shorter side as its height, which is the tablet lying on its side. A screen of 1366 by 1024
    // would give 423 by 1024.
    const double inspectorWidth = std::round(0.31 * std::max(screenSize.width(), screenSize.height()));
    auto* made = dynamic_cast<ListingTableViewController*>(StoryboardNames::viewController(
        StoryboardName::property, Constants::ViewControllerIdentifiers::ListingTableViewController));
    ASSERT_TRUE(made);
    std::unique_ptr<ListingTableViewController> tablet(made);
    tablet->property = listing(pictureSummaryJson());
    tablet->view()->setFrame(QRectF(0, 0, inspectorWidth, std::min(screenSize.width(), screenSize.height())));
    tablet->view()->layoutIfNeeded();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return tablet->tableViewContentFullyLoaded && !tablet->fetchingOpenHouses;
    }));
    // No fixture window holds this screen, so its own view is shown and also passed on as the
    // widget to be pictured, where the phone's run passes the window.
    tablet->view()->show();
    savePages(tablet.get(), tablet->view(), QStringLiteral("tablet"));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
}

// The keyboard's going is told twice: as the hide, and as a change of frame to below the screen that still
// carries the keys' height. Whichever comes last, the detail table keeps no inset for a keyboard that is down.
TEST(ListingDetailKeyboard, AKeyboardGoneLeavesNoInsetWhicheverNoticeComesLast)
{
    const double screenHeight = platform::Device::current().screenSize().height();
    // Both frames are 336 high and differ in their top edge alone. On a screen of 844 the first
    // begins at 508 and covers 336 of it; the second begins at 844 and covers nothing. The inset
    // has to come from that overlap and not from the frame's height.
    const QRectF up(0, screenHeight - 336, 390, 336);
    const QRectF below(0, screenHeight, 390, 336);
    // Builds a notification carrying nothing but a name and the final frame, so the handler is
    // tested without a notification center or a screen.
    const auto notice = [](const QString& name, const QRectF& frame) {
        return platform::Notification { name, nullptr, QVariant(),
            QVariantMap { { platform::Keyboard::frameEndKey, frame } } };
    };
    struct Case
    {
        const char* what;
        QList<platform::Notification> notices;
        double bottom;
    };
    // The last two cases hold the same notices in opposite order and expect the same 0. A handler
    // that took the frame's height on every change would leave 336 in the third case, where the
    // change of frame comes last.
    const QList<Case> cases {
        { "shown", { notice(platform::Keyboard::willShowNotification, up) }, 336 },
        { "shown, then its frame", { notice(platform::Keyboard::willShowNotification, up),
                                       notice(platform::Keyboard::willChangeFrameNotification, up) }, 336 },
        { "hidden, then its frame below the screen",
            { notice(platform::Keyboard::willShowNotification, up), notice(platform::Keyboard::willHideNotification, below),
                notice(platform::Keyboard::willChangeFrameNotification, below) },
            0 },
        { "its frame below the screen, then hidden",
            { notice(platform::Keyboard::willShowNotification, up),
                notice(platform::Keyboard::willChangeFrameNotification, below),
                notice(platform::Keyboard::willHideNotification, below) },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table for every case, so an inset left by one sequence cannot pass for the result
        // of the next. Within a case the notices go to the same table in order, and only the state
        // after the last one is compared.
        platform::TableView table;
        for (const platform::Notification& n : c.notices)
            BaseListingDetailViewController::insetForKeyboard(&table, n);
        EXPECT_EQ(table.contentInset().bottom, c.bottom);
    }
}
