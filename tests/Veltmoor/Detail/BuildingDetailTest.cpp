#include "Veltmoor/Detail/BuildingDetailFixture.h"
#include "Veltmoor/Results/MapViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

using namespace buildingtest;

// ---- The screen's state before a building ----

TEST_F(BuildingDetail, ANewScreenHasThirteenSectionsAndNothingDerived)
{
    EXPECT_EQ(BuildingTableViewController::sectionCount(), 13);
    // Raw values run from 0 to 12, so 13 and -1 are the nearest ones outside on either side.
    EXPECT_FALSE(BuildingTableViewController::sectionFromRawValue(13));
    EXPECT_FALSE(BuildingTableViewController::sectionFromRawValue(-1));
    // Two sections answer with one identifier, so a cell made for one can be handed to the other.
    EXPECT_EQ(BuildingTableViewController::reuseIdentifier(Section::buildingFeaturesAndAmenities), "AmenitiesCellId");
    EXPECT_EQ(BuildingTableViewController::reuseIdentifier(Section::buildingAndLot), "AmenitiesCellId");

    // Built directly, without the storyboard and without loading a view, so these are the bare
    // starting values.
    BuildingTableViewController screen;
    EXPECT_TRUE(screen.activeSections().isEmpty());
    EXPECT_EQ(screen.lastSection(), -1);
    EXPECT_EQ(screen.selectedSortOption(), 0);
    EXPECT_EQ(screen.showingSubsection(), Subsection::active);
    EXPECT_TRUE(screen.hasPreviewListings);
    // True before any request exists: the flag says that no load has finished, not that one is
    // running.
    EXPECT_TRUE(screen.isWaitingForAPIResponse);
    EXPECT_FALSE(screen.hasBuildingDetails());
    EXPECT_EQ(screen.numberOfSections(nullptr), 13);
    screen.setBuilding(nullptr);
    EXPECT_TRUE(screen.hasBuildingDetails()); // any assignment counts
}

// ---- Opening ----

TEST_F(BuildingDetail, FromAnIdentifierTheHudStaysWhileTheRequestRunsAndTheArrivalDerivesEverything)
{
    server.useForStaticMaps();
    // Held before the screen opens, so the loading state can be checked without racing the answer.
    server.holdAnswers(QStringLiteral("/building/5"));
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    EXPECT_TRUE(screen->isWaitingForAPIResponse);
    EXPECT_TRUE(screen->buildingDetailRequest);
    EXPECT_EQ(screen->buttonViewBottomConstant, -200);
    // Proves that the request reached the server before its answer is let go.
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/building/5")));
    server.liftFault(QStringLiteral("/building/5"));
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(screen->hasBuildingDetails());
    EXPECT_FALSE(screen->buildingDetailRequest);
    EXPECT_FALSE(screen->noInternetScreen);
    ASSERT_TRUE(screen->buildingInfoHeaderView);
    EXPECT_EQ(screen->tableView->tableHeaderView(), screen->buildingInfoHeaderView.data());
    EXPECT_EQ(screen->buttonViewBottomConstant, 8); // brought in once the HUD went
    EXPECT_TRUE(crashReporter->breadcrumbs.contains("Navigating to BuildingTableViewController, building ID: 5"));
    // These follow from what the fixture's record holds, and from running on the phone, since the
    // tablet leaves out buildingArea.
    for (Section section : { Section::tagsContainer, Section::buildingArea, Section::buildingAbout,
             Section::buildingFeaturesAndAmenities, Section::buildingAndLot, Section::valuation, Section::station,
             Section::historicals, Section::managementAndContacts, Section::teaserTitle, Section::teaser })
        EXPECT_TRUE(screen->activeSections().contains(section)) << int(section);
    // Charts need a user with the chart flag, and this test signs none in.
    EXPECT_FALSE(screen->activeSections().contains(Section::buildingCharts));
    EXPECT_EQ(screen->lastSection(), int(Section::teaser));
    EXPECT_EQ(screen->showingSubsection(), Subsection::active);
    // The table still counts 13 although charts are not active. An inactive section keeps its
    // place, so a Section's raw value can serve as the table's section number throughout.
    EXPECT_EQ(screen->numberOfSections(screen->tableView), 13);
    // Sections 2 to 9 start folded; 0, 1 and 10 to 12 start open.
    EXPECT_EQ(screen->collapsedSections, (QSet<int> { 2, 3, 4, 5, 6, 7, 8, 9 }));
    ASSERT_TRUE(screen->mapUrl);
    // The keyless address is the only one the map is cached under.
    const QString keyless = ListingTableViewController::staticMapCacheKey(*screen->mapUrl);
    // The map arrives on its own after the building, so settled does not cover it and the cache is
    // polled.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !platform::ImageLoader::shared().imageFromDiskOrMemory(keyless).isNull();
    }));
    // Pending disk work is finished first; otherwise a picture written late under the full address
    // would slip past the next check.
    platform::ImageLoader::shared().waitForDiskOperations();
    EXPECT_TRUE(platform::ImageLoader::shared()
                    .imageFromDiskOrMemory(platform::ImageLoader::cacheKey(*screen->mapUrl))
                    .isNull());
    EXPECT_FALSE(platform::ImageLoader::shared()
                     .imageFromDiskOrMemory(ListingTableViewController::staticMapCacheKey(*screen->mapUrl))
                     .isNull());
    // Leaving hides the HUD and stops watching the keyboard.
    EXPECT_TRUE(screen->observesKeyboard());
    navigation->popViewController(false);
    testsupport::settle();
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
}

TEST_F(BuildingDetail, APrefetchedBuildingShowsAtOnceWithoutARequestAndIsNeverLoadedAgain)
{
    testsupport::LoopbackHttpServer peer;
    // The peer could answer a load with a whole building, so a stray request would succeed
    // unnoticed on the screen. Only the count of requests can show it.
    peer.answer(200, fixtureBytes(QStringLiteral("building.json")), { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    EXPECT_TRUE(screen->hasBuildingDetails());
    EXPECT_TRUE(screen->isWaitingForAPIResponse); // handed over, never loaded
    EXPECT_EQ(screen->buildingId, 5);
    ASSERT_TRUE(screen->buildingInfoHeaderView);
    // Going offline first makes the return to Wifi a real change. That and the activation are the
    // two events that make a failed screen load again.
    setStatus(Status::Offline);
    setStatus(Status::Wifi);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AppDidBecomeActive);
    // Waits out anything still on its way, since a count of 0 taken too early would prove nothing.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(buildingRequests(peer), 0);
}

TEST_F(BuildingDetail, APrefetchedBuildingWhoseIdentifierIsNoWholeNumberHasNoBuildingId)
{
    // The identifier is text that is no number. The building still shows, but there is nothing to
    // ask the server with, so the network's return starts no request.
    BuildingTableViewController* screen
        = openPrefetched(std::make_shared<Building>(with(buildingJson(), QJsonObject { { "id", "five-a" } })));
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->buildingId);
    EXPECT_TRUE(screen->hasBuildingDetails());
    setStatus(Status::Offline);
    setStatus(Status::Wifi);
    EXPECT_FALSE(screen->buildingDetailRequest);
}

TEST_F(BuildingDetail, TheFactoryWithABuildingShowsItAsHandedOver)
{
    showStack();
    // BuildingInfoTableVC is overloaded: with a number the screen loads from the server, with a
    // Building it shows that record and makes no request.
    BuildingTableViewController* screen
        = Storyboard::Instantiate::BuildingInfoTableVC(root, std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, true);
    testsupport::settle();
    EXPECT_TRUE(screen->buildingInfoHeaderView);
    EXPECT_FALSE(screen->buildingDetailRequest);
}

TEST_F(BuildingDetail, WithoutAnIdentifierNothingIsAskedForAndTheScreenStaysFailed)
{
    // Qt takes a plain function as message handler, so the lambda can capture nothing and the log
    // has to be static. Being static it outlives the test body and is cleared for a repeated run.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    // Switched on so that the message about the missing identifier gets logged.
    DebugManager::setEnabled(true);
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(screen);
    // The ordinary load ends first, so the call below is the one that runs without an identifier,
    // and a single logged line is expected.
    ASSERT_TRUE(settled(screen));
    screen->buildingId.reset();
    screen->loadBuildingDetails();
    DebugManager::setEnabled(false);
    qInstallMessageHandler(previous);
    EXPECT_EQ(logged.filter(QStringLiteral("buildingId is nil")).size(), 1) << logged.join(u'\n').toStdString();
    EXPECT_FALSE(screen->buildingDetailRequest);
    EXPECT_FALSE(screen->isWaitingForAPIResponse);
}

// ---- A load that fails ----

TEST_F(BuildingDetail, FailuresOnlineShowTheAlertAndTheReloadPanelAndReloadLoadsAgain)
{
    // Three different ways to fail: an error status, a body that cannot be read and a connection
    // cut off. All must end in the same alert and panel.
    const QList<std::pair<QString, QJsonObject>> faults {
        { "404", QJsonObject { { "status", 404 } } },
        { "garbled", QJsonObject { { "garble", true } } },
        { "dropped", QJsonObject { { "drop", true } } },
    };
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name.toStdString());
        server.setFault(QStringLiteral("/building/5"), fault);
        BuildingTableViewController* screen = openById(5);
        ASSERT_TRUE(screen);
        // The alert is waited for by itself, because the checks below look at the state that comes
        // with it.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        }));
        EXPECT_EQ(alert()->message().value_or(QString()), "SOMETHING WENT WRONG RETRIEVING BUILDING INFORMATION");
        EXPECT_FALSE(screen->hasBuildingDetails());
        EXPECT_FALSE(screen->isWaitingForAPIResponse);
        EXPECT_TRUE(screen->activeSections().isEmpty());
        ASSERT_TRUE(screen->noInternetScreen);
        EXPECT_EQ(screen->noInternetScreen->type, EmptyScreenType::noInternet);
        // A failed load leaves no active section, yet the table keeps its 13 places.
        EXPECT_EQ(screen->numberOfSections(screen->tableView), 13);
        // On a good load the button moves in once the HUD has gone, so -200 proves that it stays
        // out only after this wait.
        ASSERT_TRUE(settled(screen));
        EXPECT_EQ(screen->buttonViewBottomConstant, -200); // no share button over no building
        // The panel's RELOAD loads again; the building arrives and the panel goes.
        server.clearFaults();
        // Calls the panel's handler directly in place of a tap. The fault is cleared first, or the
        // second load would fail like the first.
        screen->buttonTapped(screen->noInternetScreen);
        ASSERT_TRUE(settled(screen));
        EXPECT_TRUE(screen->hasBuildingDetails());
        // The panel may still be waiting for its deferred deletion, so that is run before looking
        // for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(screen->noInternetScreen);
        // Each fault starts from a new stack, so no alert or panel of the last round can pass for
        // this one's.
        navigation.reset();
        fixture.reset();
    }
}

TEST_F(BuildingDetail, AnUnknownBuildingAndAnAnswerWithoutIdFail)
{
    // Checks the server's side first: the failure on the screen below comes from a real 404 for
    // this identifier.
    EXPECT_EQ(server.request("GET", QStringLiteral("/building/424242?slug=0")).status, 404);
    EXPECT_TRUE(server.request("GET", QStringLiteral("/building/424242?slug=0")).json().contains("error")
        || !server.request("GET", QStringLiteral("/building/424242?slug=0")).body.isEmpty());
    BuildingTableViewController* unknown = openById(424242);
    ASSERT_TRUE(unknown);
    ASSERT_TRUE(settled(unknown));
    EXPECT_FALSE(unknown->hasBuildingDetails());
    EXPECT_TRUE(unknown->noInternetScreen);
    navigation.reset();
    fixture.reset();

    testsupport::LoopbackHttpServer peer;
    // Valid JSON with status 200 but no id. Parsing succeeds, yet the load must count as failed
    // and leave no building behind.
    peer.answer(200, R"({"address": "Elsewhere"})", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->hasBuildingDetails());
    EXPECT_FALSE(screen->building());
    EXPECT_TRUE(screen->noInternetScreen);
}

TEST_F(BuildingDetail, OfflineThereIsNoAlertAndTheNetworkAndActivationTogetherLoadOnce)
{
    testsupport::LoopbackHttpServer peer;
    // The first load must fail even though the loopback peer can be reached while the status says
    // offline, so the peer answers 500.
    peer.answer(500, "{}", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    setStatus(Status::Offline);
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settled(screen));
    // Offline the panel alone tells of the failure; the same failure online brings an alert too.
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(screen->noInternetScreen);
    // The requests so far are counted rather than taken to be one, so the check below measures
    // only what the two events add.
    const int failed = buildingRequests(peer);
    // Changed before the network returns, or the reload would get the 500 again.
    peer.answer(200, fixtureBytes(QStringLiteral("building.json")), { { "Content-Type", "application/json" } });
    // The reachability change and the application becoming active arrive together.
    setStatus(Status::Wifi);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AppDidBecomeActive);
    ASSERT_TRUE(settled(screen));
    // Two events, one request: the second must not start a load beside the first.
    EXPECT_EQ(buildingRequests(peer), failed + 1);
    EXPECT_TRUE(screen->hasBuildingDetails());
}

// ---- What the arrival derives ----

TEST_F(BuildingDetail, ChartsOnlyOnThePhoneWithActiveListingsAndTheFeature)
{
    testsupport::LoopbackHttpServer peer;
    // An empty object answers every request. The test only counts chart requests, so their content
    // does not matter.
    peer.answer(200, "{}", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    const QJsonObject noActive { { "active_and_in_contract_listings", QJsonArray() } };
    struct Case
    {
        const char* name;
        bool feature;
        bool phone;
        QJsonObject changes;
        int requests;
    };
    // The first case meets all three conditions and expects two requests. Each other case takes
    // away one condition and expects none, so each condition is shown to be needed.
    const QList<Case> cases {
        { "phone, feature, active listings", true, true, {}, 2 },
        { "no feature", false, true, {}, 0 },
        { "tablet", true, false, {}, 0 },
        { "no active listings", true, true, noActive, 0 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // The user manager is shared, so without this the first case's user would carry the flag
        // into the case without the feature.
        UserManager::resetSharedForTesting();
        if (each.feature) {
            auto user = std::make_shared<User>(QJsonObject { { "id", "17" }, { "email", "ann@example.com" },
                { "user_flag_set", QJsonArray { "detail_modal_charts" } } });
            user->setAuthToken(QStringLiteral("t"));
            UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        }
        // Set before make, which takes both the screen's size and the phone or tablet choice from
        // the current device.
        useDevice(each.phone ? platform::DeviceProfile::phone() : platform::DeviceProfile::tablet());
        // Cleared for each case, so that the two requests of the first are not counted again.
        peer.requests.clear();
        ASSERT_TRUE(make(with(buildingJson(), each.changes)));
        // Needed for the zeros as much as for the two: a request still under way would otherwise
        // be missed.
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        EXPECT_EQ(chartRequests(peer), each.requests);
        made.reset();
    }
}

TEST_F(BuildingDetail, TheTeaserHalfTheSortAndTheFooter)
{
    const QJsonObject full = buildingJson();
    const QJsonArray active = full.value("active_and_in_contract_listings").toArray();
    const QJsonArray past = full.value("past_listings").toArray();
    struct Case
    {
        const char* name;
        QJsonArray active;
        QJsonArray past;
        Subsection expected;
        int sections;
    };
    // Past is chosen only when there are past listings and no current ones; with neither, the
    // choice stays on active. Without any listings the two teaser sections at the end fall away,
    // which makes 13 into 11.
    for (const Case& each :
        { Case { "both", active, past, Subsection::active, 13 }, Case { "past only", {}, past, Subsection::past, 13 },
            Case { "neither", {}, {}, Subsection::active, 11 } }) {
        SCOPED_TRACE(each.name);
        BuildingTableViewController* screen = make(with(
            full, QJsonObject { { "active_and_in_contract_listings", each.active }, { "past_listings", each.past } }));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->showingSubsection(), each.expected);
        EXPECT_EQ(screen->numberOfSections(screen->tableView), each.sections);
        EXPECT_EQ(screen->hasPreviewListings, each.sections == 13);
        platform::View* footer = screen->tableView->tableFooterView();
        ASSERT_TRUE(footer);
        // Compares two conditions: the footer is 46 high exactly when the teaser is missing.
        EXPECT_EQ(footer->frame().height() == 46, each.sections == 11);
    }

    // Option 0: most expensive first, listings without a price last, and the first page only.
    BuildingTableViewController* screen = make(full);
    ASSERT_TRUE(screen);
    // A copy of the list, so the sorting below does not change it. The name hides the label helper
    // shown within this test.
    const QList<std::shared_ptr<Property>> shown = screen->previewListings;
    ASSERT_FALSE(shown.isEmpty());
    // The page size is an upper limit; a building with fewer listings shows them all.
    EXPECT_LE(shown.size(), screen->numberOfShowMorePreviewListings());
    for (int i = 1; i < shown.size(); ++i)
        EXPECT_GE(shown.at(i - 1)->price, shown.at(i)->price);
    // Option 1 turns the order round: cheapest first.
    screen->sortPreviewListing(1);
    for (int i = 1; i < screen->previewListings.size(); ++i)
        EXPECT_LE(screen->previewListings.at(i - 1)->price, screen->previewListings.at(i)->price);
    // An option past the list sorts nothing but still rebuilds the teaser.
    const QList<std::shared_ptr<Property>> before = screen->building()->activeListings;
    // before was taken after option 1, so that order must survive. The teaser is again its first
    // page, cut from the building's own list.
    screen->sortPreviewListing(7);
    EXPECT_EQ(screen->building()->activeListings, before);
    EXPECT_EQ(screen->previewListings, before.mid(0, screen->numberOfShowMorePreviewListings()));
}

// ---- The header ----

namespace {

// One record change and the height it takes off the full header.
struct HeaderCase
{
    const char* name;
    QJsonObject changes;
    double shrunkBy;
};

} // namespace

TEST_F(BuildingDetail, TheHeaderIsShortenedForWhatTheBuildingLacks)
{
    const double w = 390;
    // For a width of 390 this is 288 + 260 = 548. Without blocks the header is 423 high, without
    // facts 460, and without both 335, since 125 + 88 = 213.
    const double full = 288 + 2 * w / 3;
    for (const HeaderCase& each : { HeaderCase { "everything", {}, 0 }, HeaderCase { "no blocks", noBlocks, 125 },
             HeaderCase { "no facts", noFacts, 88 }, HeaderCase { "neither", merged(noBlocks, noFacts), 213 } }) {
        SCOPED_TRACE(each.name);
        BuildingTableViewController* screen = make(with(buildingJson(), each.changes));
        ASSERT_TRUE(screen);
        BuildingTableViewHeader* header = screen->buildingInfoHeaderView;
        ASSERT_TRUE(header);
        EXPECT_EQ(header->frame().width(), w);
        EXPECT_DOUBLE_EQ(header->frame().height(), full - each.shrunkBy);
        // The area must be destroyed, not just hidden, when its height is taken off: 125 goes with
        // the blocks, 88 with the facts and 213 with both. make has already run the deferred
        // deletions, so isNull can tell.
        EXPECT_EQ(header->dataContainerView.isNull(), each.shrunkBy == 125 || each.shrunkBy == 213);
        EXPECT_EQ(header->basicDetailsView.isNull(), each.shrunkBy == 88 || each.shrunkBy == 213);
    }
}

TEST_F(BuildingDetail, TheStripWrapsAroundAndOpensOnTheFirstRealPicture)
{
    // Only the list of addresses and the offsets are checked, so no picture has to load.
    const QString a = QStringLiteral("http://127.0.0.1:1/a.png"), b = QStringLiteral("http://127.0.0.1:1/b.png"),
                  c = QStringLiteral("http://127.0.0.1:1/c.png");
    struct Case
    {
        QJsonArray pictures;
        QList<QUrl> expected;
    };
    // Three pictures A, B, C become C, A, B, C, A: a copy of the last in front and of the first
    // behind, for swiping round in both directions. A single picture gets no copies, and none
    // hides the strip.
    for (const Case& each : { Case { {}, {} }, Case { { a }, { QUrl(a) } },
             Case { { a, b, c }, { QUrl(c), QUrl(a), QUrl(b), QUrl(c), QUrl(a) } } }) {
        SCOPED_TRACE(each.pictures.size());
        BuildingTableViewController* screen
            = make(with(buildingJson(), QJsonObject { { "image_list", each.pictures } }));
        ASSERT_TRUE(screen);
        BuildingTableViewHeader* header = screen->buildingInfoHeaderView;
        ASSERT_TRUE(header);
        EXPECT_EQ(header->collectionViewDataSource->pictures, each.expected);
        // The screen and the strip share one data source, so a change made through either is seen
        // by both.
        EXPECT_EQ(screen->headerPictures, header->collectionViewDataSource);
        EXPECT_EQ(header->collectionView->isHiddenView(), each.expected.isEmpty());
        header->layoutIfNeeded();
        platform::CollectionView* strip = header->collectionView;
        const double page = strip->frame().width();
        // Without the added copies there is nowhere to jump to, so the strip stays at 0 and the
        // rest is skipped.
        if (each.expected.size() < 3) {
            EXPECT_NEAR(strip->contentOffset().x(), 0, 0.5);
            continue;
        }
        EXPECT_NEAR(strip->contentOffset().x(), page, 0.5); // item 1: A
        // With pages 390 wide, 1560 shows the copy of A and must become 390, where the real A
        // lies. Likewise 0, the copy of C, must become 1170. The picture looks the same before and
        // after the jump.
        strip->setContentOffset(QPointF(page * 4, 0)); // the trailing copy of A
        EXPECT_NEAR(strip->contentOffset().x(), page, 0.5);
        strip->setContentOffset(QPointF(0, 0)); // the leading copy of C
        EXPECT_NEAR(strip->contentOffset().x(), page * 3, 0.5);
        // 585 is halfway between two pages; a jump there would disturb a swipe still in progress.
        strip->setContentOffset(QPointF(page * 1.5, 0)); // between two pages: no jump
        EXPECT_NEAR(strip->contentOffset().x(), page * 1.5, 0.5);
    }
}

TEST_F(BuildingDetail, TitleLinesAndTheNavigationTitle)
{
    struct Case
    {
        const char* name;
        QJsonObject changes;
        QString name_;
        QString second;
        bool title;
    };
    // A default QJsonValue is null, so the cases below blank a key without taking it out of the
    // record.
    const QJsonValue none;
    // The section as the record reads it, without the other keys it could come from.
    QJsonObject base = buildingJson();
    base.remove("nh");
    base.remove("neighborhood");
    // The first line is the name or, without one, the section. The second holds whatever the first
    // left over, but the type appears only where there is a section: THE ZELLER without a section
    // has an empty second line although its type is known.
    for (const Case& each : {
             Case { "name, section and type", {}, "THE ZELLER", "HARBOURSIDE CO-OP", true },
             Case { "name, no section", { { "section_of_neighborhood", none } }, "THE ZELLER", "", true },
             Case { "name, section, no type", { { "building_type", none } }, "THE ZELLER", "HARBOURSIDE", true },
             Case { "no name", { { "display_name", none } }, "HARBOURSIDE", "CO-OP", true },
             Case {
                 "no name, no type", { { "display_name", none }, { "building_type", none } }, "HARBOURSIDE", "", true },
             Case { "no name, no section", { { "display_name", none }, { "section_of_neighborhood", none } }, "", "",
                 true },
             Case { "no address", { { "display_address", none }, { "address", none } }, "THE ZELLER",
                 "HARBOURSIDE CO-OP", false },
         }) {
        SCOPED_TRACE(each.name);
        BuildingTableViewController* screen = make(with(base, each.changes));
        ASSERT_TRUE(screen);
        BuildingTableViewHeader* header = screen->buildingInfoHeaderView;
        EXPECT_EQ(header->neighborhoodLabel->text(), each.name_);
        EXPECT_EQ(header->addressLabel->text(), each.second);
        // The cast gives null both when there is no title view and when it is no label, so a
        // building without any address counts as having no title.
        auto* title = qobject_cast<platform::Label*>(screen->navigationItem()->titleView());
        EXPECT_EQ(title != nullptr, each.title);
        if (title) {
            EXPECT_EQ(title->text(), "396 THISTLE ROW");
        }
    }
}

TEST_F(BuildingDetail, BasicFactsTheirCaptionsAndSpacing)
{
    struct Case
    {
        const char* name;
        QJsonValue year, units, floors;
        int shown;
        QString unitsCaption, floorsCaption;
    };
    // Zero, null and negative values all hide their fact: the year 0 and the -4 floors are not
    // shown. A caption is singular for exactly 1.
    for (const Case& each : { Case { "all three", 2002, 128, 32, 3, "UNITS", "FLOORS" },
             Case { "no year, one floor", 0, 12, 1, 2, "UNITS", "FLOOR" },
             Case { "one unit only", QJsonValue(), 1, -4, 1, "UNIT", "" } }) {
        SCOPED_TRACE(each.name);
        BuildingTableViewController* screen = make(with(buildingJson(),
            QJsonObject { { "year_built", each.year }, { "num_units", each.units }, { "num_stories", each.floors } }));
        ASSERT_TRUE(screen);
        BuildingTableViewHeader* header = screen->buildingInfoHeaderView;
        // The gaps share the width with one more gap than there are facts: 97.5 for three, 130 for
        // two and 195 for one.
        EXPECT_DOUBLE_EQ(header->featuresStackView->spacing(), 390.0 / (each.shown + 1));
        // toInt gives 0 for null, so a missing year and a year of 0 are checked alike.
        EXPECT_EQ(header->yearBuiltView->isHiddenView(), each.year.toInt() <= 0);
        EXPECT_EQ(header->storiesView->isHiddenView(), each.floors.toInt() <= 0);
        EXPECT_FALSE(header->unitsView->isHiddenView());
        EXPECT_EQ(header->unitsLabel->text(), QString::number(each.units.toInt()));
        EXPECT_EQ(header->unitsTitleLabel->text(), each.unitsCaption);
        // An empty caption marks a case whose floors are hidden; its label's text is then left
        // unchecked.
        if (!each.floorsCaption.isEmpty()) {
            EXPECT_EQ(header->floorsTitleLabel->text(), each.floorsCaption);
        }
        if (each.year.toInt() > 0) {
            EXPECT_EQ(header->yearBuiltLabel->text(), "2002"); // no grouping
        }
    }
}

TEST_F(BuildingDetail, TheFourBlocksTexts)
{
    // The expected prices go through the same formatters as the header's, so these checks cover
    // which figure is shown and the words around it, not the number format.
    ShortCurrencyFormatter shortText;
    FullCurrencyFormatter fullText;
    const QString perFoot = "(" + fullText.string(190.99).value_or(QString()) + " / FT2)";

    // Everything: counts, words, averages and per-foot figures.
    BuildingTableViewController* screen = make(buildingJson());
    ASSERT_TRUE(screen);
    BuildingTableViewHeader* h = screen->buildingInfoHeaderView;
    EXPECT_EQ(h->activeListingsLabel->text(), "3");
    EXPECT_EQ(h->activeListingsLabel->accessibilityIdentifier(), "Active Sales: 3");
    EXPECT_EQ(h->activeListingDynamicLabel->text(), "ACTIVE SALES");
    EXPECT_EQ(h->activeListingPriceLabel->text(), shortText.string(1880333).value_or(QString()) + " AVG");
    EXPECT_TRUE(shown(h->activeListingPriceSFLabel));
    EXPECT_EQ(h->activeListingPriceSFLabel->text(), perFoot);
    EXPECT_EQ(h->pendingListingsCountLabel->text(), "3");
    EXPECT_EQ(h->pendingListingsDescriptionLabel->text(), "PENDING");
    EXPECT_EQ(h->pendingListingsCountLabel->accessibilityIdentifier(), "Pending Sales: 3");
    // Pending sales have a count and a word but no per-foot line, even when the record is
    // complete.
    EXPECT_TRUE(gone(h->pendingListingsPriceSFLabel));
    EXPECT_EQ(h->activeRentalsCountLabel->text(), "1");
    // The word follows the count: 1 is RENTAL, and 2 further down is RENTALS.
    EXPECT_EQ(h->activeRentalsDescriptionLabel->text(), "ACTIVE RENTAL");
    EXPECT_EQ(h->activeRentalsCountLabel->accessibilityIdentifier(), "Active Rental: 1");
    EXPECT_EQ(h->activeRentalsPriceLabel->text(), shortText.string(1675).value_or(QString()) + " AVG");
    EXPECT_TRUE(gone(h->activeRentalsPriceSFLabel));
    EXPECT_EQ(h->closedSalesDynamicLabel->text(), "CLOSINGS");
    EXPECT_TRUE(shown(h->closedSalesPriceLabel));
    EXPECT_TRUE(shown(h->closedSalesPriceSFLabel));

    // 1250 recorded sales read grouped, 1250 active sales do not; five pending still read PENDING; two
    // rentals keep the singular identifier word.
    // Grouped as in the app's own language.
    const QLocale saved;
    // saved copied the default locale just before this. The default holds for the whole process,
    // so it is put back after the grouped figures are checked.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    QList<std::pair<double, double>> many;
    for (int i = 0; i < 1250; ++i)
        many.append({ 500000, 900 });
    // Closings are counted from the length of the historicals list, while the other three blocks
    // take their number from a count key.
    screen = make(with(buildingJson(),
        QJsonObject { { "historicals", sales(many) }, { "active_sales_count", 1250 }, { "in_contract_sales_count", 5 },
            { "active_rentals", 2 } }));
    // make has destroyed the previous screen, so h has to be fetched again after each call.
    h = screen->buildingInfoHeaderView;
    EXPECT_EQ(h->closedSalesLabel->text(), SimpleDecimalFormatter().string(1250).value_or(QString()));
    EXPECT_EQ(h->closedSalesLabel->text(), "1,250");
    EXPECT_EQ(h->activeListingsLabel->text(), "1250");
    EXPECT_EQ(h->pendingListingsDescriptionLabel->text(), "PENDING");
    EXPECT_EQ(h->activeRentalsCountLabel->accessibilityIdentifier(), "Active Rental: 2");
    EXPECT_EQ(h->activeRentalsDescriptionLabel->text(), "ACTIVE RENTALS");
    QLocale::setDefault(saved);

    // A co-op building shows no per-foot line in either block, the average stays.
    screen = make(with(buildingJson(), QJsonObject { { "building_type", "Co-Op Building" } }));
    h = screen->buildingInfoHeaderView;
    EXPECT_TRUE(shown(h->activeListingPriceLabel));
    EXPECT_TRUE(gone(h->activeListingPriceSFLabel));
    EXPECT_TRUE(shown(h->closedSalesPriceLabel));
    EXPECT_TRUE(gone(h->closedSalesPriceSFLabel));

    // One active sale without an average: count and word, both price lines gone.
    screen
        = make(with(buildingJson(), QJsonObject { { "active_sales_count", 1 }, { "average_active_sale_price", 0 } }));
    // Only the average is set to 0; the per-foot figure is still in the record, yet its line goes
    // with the average.
    h = screen->buildingInfoHeaderView;
    EXPECT_EQ(h->activeListingDynamicLabel->text(), "ACTIVE SALE");
    EXPECT_TRUE(gone(h->activeListingPriceLabel));
    EXPECT_TRUE(gone(h->activeListingPriceSFLabel));

    // Recorded sales that all sold for 25,000 or less: count, word and tap, no prices.
    screen = make(with(buildingJson(), QJsonObject { { "historicals", sales({ { 25000, 900 }, { 12000, 300 } }) } }));
    // The limit itself is left out: 25,000 counts as too low just like 12,000. Both sales still
    // count towards the 2, and the per-foot values of 900 and 300 do not bring a price line back.
    h = screen->buildingInfoHeaderView;
    EXPECT_EQ(h->closedSalesLabel->text(), "2");
    EXPECT_TRUE(gone(h->closedSalesPriceLabel));
    EXPECT_TRUE(gone(h->closedSalesPriceSFLabel));

    // Sales above 25,000 none of which passes 100 a foot: the all-sales average, no per-foot line.
    screen = make(with(buildingJson(), QJsonObject { { "historicals", sales({ { 400000, 90 }, { 600000, 80 } }) } }));
    // 400,000 and 600,000 average 500,000. Per-foot values of 90 and 80 do not pass 100, so there
    // is nothing to average for the second line.
    h = screen->buildingInfoHeaderView;
    EXPECT_EQ(h->closedSalesPriceLabel->text(), shortText.string(500000).value_or(QString()) + " AVG");
    EXPECT_TRUE(gone(h->closedSalesPriceSFLabel));
    EXPECT_EQ(h->closedSalesDynamicLabel->text(), "CLOSINGS");
}

TEST_F(BuildingDetail, TheActiveAndClosedBlocksForwardTheirTaps)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    fixture->screen->show(); // taps reach shown views only
    testsupport::settle();
    BuildingTableViewHeader* header = screen->buildingInfoHeaderView;
    ASSERT_TRUE(header);
    // Moved to past first, since the screen opens on active and the tap would otherwise change
    // nothing that can be seen.
    screen->changeSubSection(int(Subsection::past));
    ASSERT_EQ(screen->showingSubsection(), Subsection::past);
    QTest::mouseClick(header->activeListingsView, Qt::LeftButton, {}, QPoint(10, 10));
    testsupport::settle();
    EXPECT_EQ(screen->showingSubsection(), Subsection::active);

    // The section must be folded beforehand, or finding it open after the tap would prove nothing.
    ASSERT_TRUE(screen->collapsedSections.contains(int(Section::historicals)));
    QTest::mouseClick(header->closedSalesView, Qt::LeftButton, {}, QPoint(10, 10));
    testsupport::settle();
    EXPECT_FALSE(screen->collapsedSections.contains(int(Section::historicals)));
    EXPECT_EQ(screen->numberOfRows(screen->tableView, int(Section::historicals)), 5);
}

TEST_F(BuildingDetail, TheHeadersTagRowTheRowTapsAndOnlyWebLinks)
{
    const QJsonArray tags { QJsonObject { { "name", "Waterfront" }, { "context", "tag" } },
        QJsonObject { { "name", "Landmark" }, { "context", "system" } } };
    BuildingTableViewController* screen = make(with(buildingJson(), QJsonObject { { "tags", tags } }));
    ASSERT_TRUE(screen);
    BuildingTableViewHeader* header = screen->buildingInfoHeaderView;
    EXPECT_FALSE(header->tagBubblesContainer); // the screen shows tags in its own section
    // Called by hand, because the screen does not set up the header's own tag row.
    header->configureTagBubblesContainer(screen);
    ASSERT_TRUE(header->tagBubblesContainer);
    // The order is not the record's: Landmark comes first although it was given second.
    EXPECT_EQ(header->tagBubblesContainer->identifiers(), (QStringList { "Landmark", "Waterfront" }));
    header->removedTagWith(QStringLiteral("Waterfront"));
    // Removing a tag in the header changes the building itself, not only the row of bubbles.
    ASSERT_EQ(screen->building()->tags().size(), 1);
    EXPECT_EQ(screen->building()->tags().first()->originalName, "Landmark");

    // A tap on a row of an open section leaves it open: only its header folds it.
    const int features = int(Section::buildingFeaturesAndAmenities);
    screen->unCollapse(features);
    // The test takes ownership of the returned header. It goes at the end of the test body, before
    // TearDown destroys the screen.
    std::unique_ptr<platform::View> shownHeader(screen->viewForHeader(screen->tableView, features));
    ASSERT_EQ(shownHeader.get(), screen->featuresAndAmenitiesHeader.data());
    screen->featuresAndAmenitiesHeader->buttonState = ButtonState::up;
    screen->featuresAndAmenitiesCellTapped();
    EXPECT_FALSE(screen->collapsedSections.contains(features));

    // The building-and-lot links open only when they are web addresses.
    platform::UrlOpener::shared().setRecording(true);
    for (const char* link : { "https://records.port-averell.example/buildings/5", "file:///etc/passwd",
             "javascript:alert(1)", "veltmoor://open" })
        screen->moreInfoItemsCell(nullptr, QUrl(QString::fromLatin1(link)));
    // Of the four links only the https one gets through; the file, javascript and veltmoor ones
    // are dropped.
    EXPECT_EQ(platform::UrlOpener::shared().recordedUrls().size(), 1);
    platform::UrlOpener::shared().setRecording(false);
}

// A listing of the building's current listings comes without its address (only its unit); its bar takes
// the address once its record is in, as it does when opened from the results.
TEST_F(BuildingDetail, AListingOpenedFromTheCurrentListingsHasItsAddressInTheBar)
{
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settled(screen));
    // -1 stands for not found and stops the test below before it can be used as an index.
    qsizetype row = -1;
    for (qsizetype i = 0; i < screen->previewListings.size(); ++i) {
        if (screen->previewListings.at(i) && screen->previewListings.at(i)->objectId() == QStringLiteral("5"))
            row = i;
    }
    ASSERT_GE(row, 0);
    // The short listing has no address yet, so the title checked at the end can come only from the
    // record loaded later.
    EXPECT_FALSE(screen->previewListings.at(row)->address.has_value());
    screen->itemSelectedAtRealIndex(int(row));
    testsupport::settle();
    // The cast also proves that the selection pushed a listing and that it is now on top.
    auto* listing = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(listing);
    // The push alone is not enough: the title takes its address from the record, which arrives
    // afterwards.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return listing->tableViewContentFullyLoaded;
    }));
    auto* title = qobject_cast<platform::Label*>(listing->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("396 THISTLE ROW #11H"));
}

// The map of the building's place has one way back, the navigation bar's, with MAP and STREET VIEW in the
// bar's centre.
TEST_F(BuildingDetail, TheAreaMapHasOneBackButtonAndItsModesInTheBar)
{
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settled(screen));
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    ASSERT_TRUE(screen->showAreaMap());
    testsupport::settle();
    auto* map = dynamic_cast<MapViewController*>(navigation->topViewController());
    ASSERT_TRUE(map);
    testsupport::settle();
    int backs = 0;
    // Looks through the whole window, since a second Back could sit in any view. Buttons that are
    // not visible in it are passed over, so those of covered pages do not count.
    for (QWidget* widget : fixture->window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(fixture->window))
            continue;
        if (auto* button = qobject_cast<platform::Button*>(widget); button && button->title(platform::ControlState::normal) == QStringLiteral("Back"))
            ++backs;
    }
    platform::NavigationBar* bar = navigation->navigationBar();
    ASSERT_TRUE(bar->backButtonView());
    EXPECT_TRUE(bar->backButtonView()->isVisibleTo(fixture->window));
    // The bar's own back view is not among the buttons counted, so 0 is expected although the bar
    // shows one.
    EXPECT_EQ(backs, 0); // no button of the screen's own besides the bar's
    ASSERT_TRUE(map->navigationItem()->titleView());
    // Both mode buttons must lie inside the title view itself, not merely near the bar.
    EXPECT_TRUE(map->navigationItem()->titleView()->isAncestorOf(map->navBarMapButton));
    EXPECT_TRUE(map->navigationItem()->titleView()->isAncestorOf(map->navBarStreetViewButton));
    // The map lies below the bar.
    EXPECT_GE(map->mapViewContainerView->mapTo(fixture->window, QPoint(0, 0)).y(),
        bar->mapTo(fixture->window, QPoint(0, bar->height())).y());
    testsupport::saveToGallery(fixture->window, QStringLiteral("building-area-map-phone.png"));
    // The bar's Back goes back to the building.
    uitest::click(bar->backButtonView());
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), screen);
}

// ---- The building card of the listing screen ----

TEST_F(BuildingDetail, TheCardsLines)
{
    ShortCurrencyFormatter formatter;
    struct Case
    {
        const char* name;
        QJsonObject changes;
        bool salesShown;
        QString sales;
        bool rentalsShown;
        QString rentals;
        QString facts;
    };
    // The card's average comes from average_sale_price_raw; the header's active block reads
    // average_active_sale_price, so the two figures differ for one building.
    const QString average = formatter.string(1173200).value_or(QString()) + " AVG";
    const QString rent = formatter.string(1675).value_or(QString()) + " AVG";
    // Parts of a line that are zero drop out together with their separator: with no active sales
    // and no average, what remains is SALES: 2 PENDING.
    for (const Case& each : {
             Case { "everything", {}, true, "SALES: 3 ACTIVE | 3 PENDING | " + average, true,
                 "RENTALS: 1 ACTIVE | " + rent, "32 FLRS" },
             Case { "pending only",
                 { { "active_sales_count", 0 }, { "in_contract_sales_count", 2 }, { "average_sale_price_raw", 0 } },
                 true, "SALES: 2 PENDING", true, "RENTALS: 1 ACTIVE | " + rent, "32 FLRS" },
             Case { "no sales, rent without rentals",
                 { { "active_sales_count", 0 }, { "in_contract_sales_count", 0 }, { "active_rentals", 0 } }, false, "",
                 false, "", "32 FLRS" },
             Case { "one floor, no facts else",
                 { { "num_stories", 1 }, { "num_units", 0 }, { "year_built", QJsonValue() } }, true,
                 "SALES: 3 ACTIVE | 3 PENDING | " + average, true, "RENTALS: 1 ACTIVE | " + rent, "1 FLR" },
             Case { "no facts", noFacts, true, "SALES: 3 ACTIVE | 3 PENDING | " + average, true,
                 "RENTALS: 1 ACTIVE | " + rent, "" },
         }) {
        SCOPED_TRACE(each.name);
        BuildingInfoCellTableViewCell cell;
        cell.setUpAppearance(std::make_shared<Building>(with(buildingJson(), each.changes)), formatter);
        EXPECT_EQ(cell.buildingNameLabel->text(), "THE ZELLER");
        EXPECT_EQ(cell.buildingAddressLabel->text(), "396 THISTLE ROW");
        EXPECT_EQ(!cell.salesLabel->isHiddenView(), each.salesShown);
        // A hidden line's text is not checked, so only its visibility counts.
        if (each.salesShown) {
            EXPECT_EQ(cell.salesLabel->text(), each.sales);
        }
        EXPECT_EQ(!cell.rentalsLabel->isHiddenView(), each.rentalsShown);
        if (each.rentalsShown) {
            EXPECT_EQ(cell.rentalsLabel->text(), each.rentals);
        }
        // The facts line is never hidden, not even without facts; it is blank then, which the
        // trimmed check below allows.
        EXPECT_FALSE(cell.storiedLabel->isHiddenView());
        const QString facts = cell.storiedLabel->text();
        // Only the start is compared, since units and year may follow the floors.
        EXPECT_TRUE(each.facts.isEmpty() ? facts.trimmed().isEmpty() : facts.startsWith(each.facts))
            << facts.toStdString();
    }
    // A card reused for a building without sales hides the sales line.
    BuildingInfoCellTableViewCell cell;
    // Filled with sales first, so that hiding the line has to be done by the second call and is
    // not just how a new cell begins.
    cell.setUpAppearance(std::make_shared<Building>(buildingJson()), formatter);
    cell.setUpAppearance(std::make_shared<Building>(with(buildingJson(),
                             QJsonObject { { "active_sales_count", 0 }, { "in_contract_sales_count", 0 } })),
        formatter);
    EXPECT_TRUE(cell.salesLabel->isHiddenView());
}

TEST_F(BuildingDetail, TheCardsPhotoIsRoundAndFallsBackToTheFirstPicture)
{
    // All three keys are blanked so that none can supply a main picture; the two checks below
    // confirm that only the picture list is left.
    QJsonObject json = with(buildingJson(),
        QJsonObject { { "main_img", QJsonValue() }, { "main_image", QJsonValue() }, { "img", QJsonValue() } });
    auto building = std::make_shared<Building>(json);
    ASSERT_FALSE(building->mainImgURL());
    ASSERT_FALSE(building->imageList.isEmpty());
    BuildingInfoCellTableViewCell cell;
    // A cell without a size would compare a radius of 0 with a width of 0 and pass whatever the
    // code did.
    cell.setFrame(QRectF(0, 0, 390, 170));
    // The formatter lives only until the end of this statement, so the cell may use it during the
    // call but must not keep it.
    cell.setUpAppearance(building, *std::make_unique<ShortCurrencyFormatter>());
    cell.layoutIfNeeded();
    EXPECT_EQ(BuildingInfoCellTableViewCell::photoURL(*building), building->imageList.first());
    // With a main picture in the record that one wins over the list.
    EXPECT_EQ(BuildingInfoCellTableViewCell::photoURL(Building(buildingJson())), Building(buildingJson()).mainImgURL());
    EXPECT_DOUBLE_EQ(cell.buildingImageView->cornerRadius(), cell.buildingImageView->frame().width() / 2);
    EXPECT_TRUE(cell.buildingImageView->clipsToBounds());

    // Counts the calls, so the single tap expected below also shows that the call made without a
    // delegate reached no one.
    struct Tapped : BuildingInfoCellDelegate
    {
        int taps = 0;
        void showBuildingInfo() override { ++taps; }
    } delegate;
    cell.showBuildingInfo(); // no delegate: nothing
    cell.delegate = &delegate;
    cell.showBuildingInfo();
    EXPECT_EQ(delegate.taps, 1);
}

// ---- Life cycle details ----

TEST_F(BuildingDetail, OpenedFromTheTagsScreenItMakesItRefetchWhenLeft)
{
    showStack();
    auto* tags = new TagsViewController;
    navigation->pushViewController(tags, false);
    testsupport::settle();
    // The tags screen is passed as the opener here, where other tests pass root; that is what
    // links the two.
    BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVCWithPrefetchedBuilding(
        tags, std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, true);
    testsupport::settle();
    // Opening alone must not ask for new tags. The flag is set on leaving, and tags can still be
    // read then because it is back on top of the stack.
    EXPECT_FALSE(tags->refetchTags);
    navigation->popViewController(false);
    testsupport::settle();
    EXPECT_TRUE(tags->refetchTags);
}

TEST_F(BuildingDetail, TheTabletMakesTheScreenAtTheInspectorWidth)
{
    // Set before make, which picks the inspector's width only when the device is no phone.
    useDevice(platform::DeviceProfile::tablet());
    BuildingTableViewController* screen = make(buildingJson());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->buildingInfoHeaderView);
    EXPECT_NEAR(screen->buildingInfoHeaderView->frame().width(), UIConstants::iPad::Inspector::Width.value(), 1);
    // The same record does give this section on the phone.
    EXPECT_FALSE(screen->activeSections().contains(Section::buildingArea));
}

// ---- From a listing's building card ----


TEST_F(BuildingDetail, OnThePhoneAListingsBuildingCardOpensTheBuildingWithItsPrefetchedBuilding)
{
    showStack();
    auto property = std::make_shared<Property>(QJsonDocument::fromJson(fixtureBytes("listing.json")).object());
    ViewControllerExtension::pushToDetailViewController(root, Entity(property), true);
    testsupport::settle();
    auto* listing = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(listing);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        // Three things arrive separately: the building, the end of its request and the table's
        // content. The card needs all of them.
        return listing->preFetchedBuilding && !listing->isWaitingForBuildingAPIResponse
            && listing->tableViewContentFullyLoaded;
    }));
    // The card shows the building.
    const int section = int(ListingTableViewController::Section::buildingInfo);
    // Brings the card's row into view before its cell is asked for.
    listing->tableView->scrollToRow(platform::IndexPath(section, 0), platform::TableView::ScrollPosition::top, false);
    testsupport::settle();
    auto* card
        = dynamic_cast<BuildingInfoCellTableViewCell*>(listing->tableView->cellForRow(platform::IndexPath(section, 0)));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->buildingNameLabel->text(), "THE ZELLER");
    testsupport::saveToGallery(fixture->window, QStringLiteral("listing-building-card-phone.png"));
    fixture->screen->show(); // taps reach shown views only
    testsupport::settle();
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(40, 40));
    testsupport::settle();
    auto* building = dynamic_cast<BuildingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(building);
    // The listing hands on the building it already holds, so the new screen has its header at once
    // and sends no request.
    EXPECT_EQ(building->preFetchedBuilding, listing->preFetchedBuilding);
    EXPECT_FALSE(building->buildingDetailRequest);
    EXPECT_TRUE(building->buildingInfoHeaderView);
    testsupport::saveToGallery(fixture->window, QStringLiteral("building-from-listing-phone.png"));
}

// ---- The look: gallery/building-*.png beside the test program ----

namespace {

// The first sample building with every header area and every section of the table: a description,
// amenities, contacts, rules, tax figures, stations, more recorded sales than the section lists (so the
// entry row shows) and current and past listings.
int richestSampleBuilding(testsupport::StandInServer& market)
{
    // One request for each identifier, stopping at the first match. Without a match the result is
    // 0, which is no identifier tried here; both callers check for it before opening a screen.
    for (int id = 1; id <= 200; ++id) {
        // An answer without a building needs no case of its own: it lacks the counts asked for
        // below and is passed over.
        Building candidate(market.request("GET", QStringLiteral("/building/%1?slug=0").arg(id)).json());
        if (candidate.activeSalesCount > 0 && candidate.pendingListingsCount > 0 && candidate.activeRentalsCount > 0
            && candidate.historicals.size() > 5 && candidate.displayName && candidate.yearBuilt
            && candidate.buildingDescription && !candidate.amenities().isEmpty()
            && !candidate.contactInformation.isEmpty() && !candidate.buildingRules().isEmpty()
            && candidate.assessedValue && candidate.assessedValue->current > 0 && !candidate.nearbyStations.isEmpty()
            && !candidate.activeListings.isEmpty() && !candidate.pastListings.isEmpty())
            return id;
    }
    return 0;
}

} // namespace

TEST_F(BuildingDetail, GalleryOnThePhoneFromTheSampleMarket)
{
    testsupport::StandInServer market({ "--seed", "--seed-size", "600" }, 60000);
    ASSERT_TRUE(market.isRunning());
    // The app is pointed at this second server before any screen opens; the fixture's own server
    // is not used here.
    APIClient::setRootURL(market.rootURL());
    market.useForStaticMaps();
    const int chosen = richestSampleBuilding(market);
    ASSERT_GT(chosen, 0);
    BuildingTableViewController* screen = openById(chosen);
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(screen->hasBuildingDetails());
    savePages(screen, fixture->window, QStringLiteral("building-detail"), QStringLiteral("phone"));
    // The stack goes before the next screen opens, so each picture shows a screen on a fresh one.
    navigation.reset();
    fixture.reset();

    // The header without blocks and without facts: the sample market's building for that case.
    screen = openById(9004);
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(screen->buildingInfoHeaderView);
    EXPECT_TRUE(screen->buildingInfoHeaderView->dataContainerView.isNull());
    testsupport::saveToGallery(fixture->window, QStringLiteral("building-header-shrunk-phone.png"));
    navigation.reset();
    fixture.reset();

    // Offline and failed: the reload panel.
    setStatus(Status::Offline);
    market.setFault(QStringLiteral("/building/9001"), QJsonObject { { "drop", true } });
    screen = openById(9001);
    ASSERT_TRUE(settled(screen));
    ASSERT_TRUE(screen->noInternetScreen);
    testsupport::saveToGallery(fixture->window, QStringLiteral("building-detail-failed-phone.png"));
}

TEST_F(BuildingDetail, GalleryAtTheTabletInspectorWidth)
{
    useDevice(platform::DeviceProfile::tablet());
    testsupport::StandInServer market({ "--seed", "--seed-size", "600" }, 60000);
    ASSERT_TRUE(market.isRunning());
    APIClient::setRootURL(market.rootURL());
    const QSizeF screenSize = platform::Device::current().screenSize();
    const double inspectorWidth = UIConstants::iPad::Inspector::Width.value();
    // The shorter side of the screen, which is the height of a tablet held sideways.
    const double height = std::min(screenSize.width(), screenSize.height());
    // Without running time the pictures cannot catch an animation halfway. The mode is global and
    // is set back at the end.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    // make takes a record, while these screens load by identifier, so the lambda repeats its
    // sizing and then waits for the load. A failed ASSERT inside ends only this one picture, not
    // the test.
    auto shot = [&](int id, const std::function<void(BuildingTableViewController*)>& save) {
        made.reset(Storyboard::Instantiate::BuildingInfoTableVC(nullptr, id));
        ASSERT_TRUE(made);
        made->view()->setFrame(QRectF(0, 0, inspectorWidth, height));
        made->view()->layoutIfNeeded();
        ASSERT_TRUE(settled(made.get()));
        // Shown only after the load has settled, so the picture has the finished content.
        made->view()->show();
        save(made.get());
        made.reset();
    };
    const int chosen = richestSampleBuilding(market);
    ASSERT_GT(chosen, 0);
    shot(chosen, [](BuildingTableViewController* screen) {
        savePages(screen, screen->view(), QStringLiteral("building-detail"), QStringLiteral("tablet"));
    });
    shot(9004, [](BuildingTableViewController* screen) {
        // 213 is the 125 for the blocks and the 88 for the facts, as on the phone; only the full
        // height comes from the shared constant here.
        EXPECT_NEAR(screen->buildingInfoHeaderView->frame().height(),
            UIConstants::BuildingTable::Header::Height.value() - 213, 1);
        testsupport::saveToGallery(screen->view(), QStringLiteral("building-header-shrunk-tablet.png"));
    });
    setStatus(Status::Offline);
    market.setFault(QStringLiteral("/building/9001"), QJsonObject { { "drop", true } });
    shot(9001, [](BuildingTableViewController* screen) {
        EXPECT_TRUE(screen->noInternetScreen);
        testsupport::saveToGallery(screen->view(), QStringLiteral("building-detail-failed-tablet.png"));
    });
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
}
