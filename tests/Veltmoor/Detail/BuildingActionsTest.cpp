/*
 * Drives the building detail screen from outside, through its public methods, posted notifications
 * and mouse clicks, and checks what it shows, opens, records or prints. Most tests put a building
 * in place with make, openPrefetched or openById, act on the screen, let posted work run with
 * settle, and then look at the navigation stack, the presented controller or the alert. On the
 * tablet a recording shell stands in as the navigation manager's container, and outgoing links are
 * recorded instead of opened. The device, the navigation manager and the URL opener are shared
 * state, so the order in which they are set and put back matters to the next pass or test.
 */
#include "Veltmoor/Detail/BuildingDetailFixture.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Detail/HistoricalTransactionsViewController.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/SortPanelCollectionViewController.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/MarketReportChartBaseTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/Results/MapViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/User/User.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TextField.h"
#include "support/DebugLines.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

using namespace buildingtest;

namespace {

namespace Scenes = Constants::ViewControllerIdentifiers;

// A null listing becomes "-" instead of being skipped, so a hole in a list shows up in a
// comparison at its own position.
QStringList ids(const QList<std::shared_ptr<Property>>& listings)
{
    QStringList result;
    for (const auto& listing : listings)
        result.append(listing ? listing->objectId() : QStringLiteral("-"));
    return result;
}

// Listings of the building whose addresses end in the given units, priced one million apart.
QJsonArray listingsWithUnits(const QStringList& units)
{
    QJsonArray list;
    // The ids start at 900 and the price follows the id: 900 costs 1,000,000 and 907 costs
    // 8,000,000. Later units are therefore dearer, and with the dearest first the ids come out in
    // falling order.
    int id = 900;
    for (const QString& unit : units) {
        // The unit goes at the end of the address after "#", so a filter such as "#A" can pick
        // listings by the first letter of their unit.
        list.append(QJsonObject { { "id", id }, { "building_id", 5 }, { "address_with_unit_hashed", "396 Thistle Row #" + unit },
            { "listing_price", 1000000 * (id - 899) }, { "status_code", 100 }, { "sale_or_rental", "S" } });
        ++id;
    }
    return list;
}

// A chart of the test's own: the screen only hands it on.
struct OwnChart : ChartBaseModel
{
    OwnChart()
        : ChartBaseModel(ChartKind::breakdown)
    {
    }
};

// The title also serves as the bedrooms value of the query, and nothing else varies but the
// display flag. Two calls with the same arguments compare equal, which lets a test hand over one
// piece and expect a freshly made one.
DetailQuery piece(const QString& title, bool display = true)
{
    return DetailQuery { QColor(Qt::darkCyan), title, QJsonObject { { "bedrooms", title } }, display };
}

// A chart tile offering fixed pieces.
class PiecesCell : public MarketReportChartBaseTableViewCell
{
public:
    QList<DetailQuery> detailQueries;
    // The pieces are returned unfiltered, those with display off included. Whatever is missing
    // from the opened list was therefore left out by the screen and not by this cell.
    QList<DetailQuery> marketReportResultDetailItemSelectorVCTableViewDataSource() const override { return detailQueries; }
};

// The tablet shell as far as the building screen reaches it: modal panes and listings opened.
struct TabletShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // The shell has to dispose of a screen it is handed. This one keeps no record of it and
    // deletes it once control is back in the event loop.
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        // The shell takes ownership of the pane here. The frame goes into its own list in the same
        // call, so the last frame belongs to the last pane even after the panes have been cleared.
        modals.emplace_back(screen);
        frames.append(frame);
    }
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override
    {
        // The single-entity flag is read at the moment of the call and stored with the listing,
        // because the manager's current state may have moved on by the time a test looks.
        listings.append({ property, NavigationManager::sharedInstance().currentState().singleEntityView });
    }
    // The top screen of the modal stack at `index`.
    platform::ViewController* modalTop(int index) const
    {
        // The result is null when the pane is not a navigation stack. An index out of range
        // throws, as at() checks its bounds.
        auto* stack = dynamic_cast<platform::NavigationController*>(modals.at(size_t(index)).get());
        return stack ? stack->topViewController() : nullptr;
    }

    // Owned here: clearing the vector is how a test closes the panes, and it destroys the screens
    // in them.
    std::vector<std::unique_ptr<platform::ViewController>> modals;
    QList<QRectF> frames;
    QList<std::pair<std::shared_ptr<Property>, bool>> listings;
};

class BuildingActions : public BuildingDetail
{
protected:
    void TearDown() override
    {
        // The navigation manager and the URL opener outlive a single test, so what a test set on
        // them is put back before the base fixture takes down its own parts.
        NavigationManager::sharedInstance().cleanup();
        platform::UrlOpener::shared().setRecording(false);
        BuildingDetail::TearDown();
    }
    // Finds the action by its exact title, clicks the button that belongs to it and lets the
    // outcome settle. An assertion failing in here ends this helper only; the calling test goes on
    // to its next line.
    void tapAlert(const QString& title)
    {
        AlertController* shown = alert();
        ASSERT_NE(shown, nullptr);
        const QList<std::shared_ptr<AlertAction>>& actions = shown->actions();
        const auto chosen = std::find_if(
            actions.begin(), actions.end(), [&](const auto& action) { return action->title() == title; });
        ASSERT_NE(chosen, actions.end()) << "no button " << title.toStdString();
        shown->buttonForAction(chosen->get())->click();
        testsupport::settle();
    }
    // The teaser's header with its filter field and sort button: the one the table built when it
    // has one, else one of the test's own over the teaser's title, answering to the screen.
    InfoTableViewHeaderView* teaserHeader(BuildingTableViewController* screen)
    {
        // The header is built when its section comes into sight. The first layout gives
        // rectForHeader true positions, the offset brings the teaser title to the top, and the
        // second layout lets the table build what is now visible.
        platform::TableView* table = screen->tableView;
        table->layoutIfNeeded();
        table->setContentOffset(QPointF(0, table->rectForHeader(int(Section::teaserTitle)).top()));
        table->layoutIfNeeded();
        testsupport::settle();
        if (screen->headerView && screen->headerView->listingPreviewSearchView)
            return screen->headerView;
        auto* header = new InfoTableViewHeaderView(
            { QStringLiteral("CURRENT LISTINGS"), QStringLiteral("PAST LISTINGS") }, screen, {});
        // The screen's view becomes the parent and so deletes the header along with itself. The
        // guarded pointer kept below then turns null instead of dangling.
        header->setParent(screen->view());
        header->setFrame(QRectF(table->frame().left(), table->frame().top(), table->frame().width(), 100));
        header->setBackgroundColor(Qt::white);
        header->show();
        // The link is needed in both directions: the delegate carries touches on the sort button
        // to the screen, and headerView is where the tests look for the caret after the screen has
        // acted.
        header->listingPreviewSearchView->delegate = screen;
        screen->headerView = header;
        ownHeader = header;
        return header;
    }
    static bool caretOpen(InfoTableViewHeaderView* header)
    {
        // Open means that the caret image carries a transform other than identity. A missing
        // header or search view also reads as closed, so a test that must rule that out has to
        // check the header separately.
        return header && header->listingPreviewSearchView
            && !header->listingPreviewSearchView->caretDownImgView->transform().isIdentity();
    }
    // The building's screen at the tablet's inspector width inside a pane of a shown tablet window.
    BuildingTableViewController* openOnTablet(int id = 5)
    {
        // The tablet fixture comes first so that the manager's reset and the screen size read
        // after it meet the tablet and not the device used before.
        fixture = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
        DeviceManager::sharedInstance().reset();
        const QSizeF size = platform::Device::current().screenSize();
        pane = new platform::ViewController;
        fixture->show(pane);
        BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVC(pane, id);
        if (!screen)
            return nullptr;
        pane->addChild(screen);
        pane->view()->addSubview(screen->view());
        // The height is the shorter side of the screen whichever way round the size is reported:
        // 1024 by 768 and 768 by 1024 both give 768.
        screen->view()->setFrame(QRectF(
            0, 0, UIConstants::iPad::Inspector::Width.value(), std::min(size.width(), size.height())));
        screen->view()->show();
        return screen;
    }
    // The window with whatever the screen presents, which may reach past the screen's own pane; the
    // whole window when `whole`.
    static void savePresented(
        BuildingTableViewController* screen, QWidget* window, const QString& name, bool whole = false)
    {
        // Work done in one round can post more for the next, so a single round might grab the
        // window halfway through a change.
        for (int i = 0; i < 3; ++i)
            testsupport::settle();
        const QString folder = testsupport::galleryFolder();
        // The picture starts as the screen's own rectangle and grows to take in what is presented,
        // with 9 to spare on every side: a popover of 200 by 156 adds an area of 218 by 174.
        // Cutting it to the window afterwards keeps the grab from reaching outside.
        QRect area = screen->view()->geometry();
        if (platform::ViewController* shown = screen->presentedViewController())
            area = area.united(shown->view()->geometry().adjusted(-9, -9, 9, 9));
        area = whole ? window->rect() : area.intersected(window->rect());
        ASSERT_TRUE(window->grab(area).save(folder + name)) << qPrintable(folder + name);
    }

    // Holds the building screen as a child on the tablet. openOnTablet sets it; it stays null in
    // tests that do not go through there.
    platform::ViewController* pane = nullptr;
    // The teaser header the test made itself, while the table has none of its own.
    QPointer<InfoTableViewHeaderView> ownHeader;
};

} // namespace

// ---- Made and torn down ----

TEST_F(BuildingActions, AMadeScreenStartsAtItsInitialValues)
{
    // Built directly, without storyboard, building or view work, so the values below come from
    // construction alone.
    BuildingTableViewController screen;
    EXPECT_EQ(screen.lastSection(), -1);
    EXPECT_DOUBLE_EQ(screen.dimSpeed(), 0.2);
    EXPECT_DOUBLE_EQ(screen.dimLevel(), 0.5);
    EXPECT_EQ(screen.selectedSortOption(), 0);
    EXPECT_EQ(screen.sortOptions, (QStringList { "MOST EXPENSIVE", "LEAST EXPENSIVE", "NEWEST", "BEDROOMS" }));
    EXPECT_EQ(screen.showingSubsection(), Subsection::active);
    EXPECT_TRUE(screen.hasPreviewListings);
    // A new screen counts as waiting for the service before it has sent a request, and it assumes
    // preview listings until an answer says otherwise.
    EXPECT_TRUE(screen.isWaitingForAPIResponse);
    EXPECT_FALSE(screen.hasBuildingDetails());
    EXPECT_FALSE(screen.popSharing);
    EXPECT_FALSE(screen.isDim());
    EXPECT_FALSE(screen.showMorePreviewListings());
    EXPECT_TRUE(screen.searchText().isEmpty());
    EXPECT_EQ(screen.keyboardHeight(), 0);
    EXPECT_EQ(screen.teaserTitleSectionIndexPath.section, int(Section::teaserTitle));
    // The path names the section's title and no row in it, hence the notFound row.
    EXPECT_EQ(screen.teaserTitleSectionIndexPath.row, platform::IndexPath::notFound);
    EXPECT_EQ(screen.teaserSectionIndexSet, QList<int> { int(Section::teaser) });
}

TEST_F(BuildingActions, TeardownCancelsTheLoadStillOnItsWayAndNamesTheBuilding)
{
    // Before the building has come: the request is cancelled and the line names no building.
    server.holdAnswers(QStringLiteral("/building/5"));
    // The screen is held by made alone, with no navigation stack around it, so resetting made is
    // what destroys it.
    made.reset(Storyboard::Instantiate::BuildingInfoTableVC(nullptr, 5));
    ASSERT_TRUE(made);
    // Asking for the view and laying it out sets the load going. The handle is copied afterwards,
    // as the screen's own member is gone by the time the cancellation is checked.
    made->view()->layoutIfNeeded();
    const APIClient::RequestHandle pending = made->buildingDetailRequest;
    ASSERT_TRUE(pending);
    {
        // The capture lives in its own block and the screen is destroyed inside it, so the line
        // found can only come from this teardown.
        const testsupport::DebugLines printed;
        made.reset();
        EXPECT_TRUE(pending->isCancelled());
        EXPECT_TRUE(printed.contains("DEINIT BUILDING TABLE FOR nil")) << printed.all().join(u'\n').toStdString();
    }
    server.clearFaults();

    // A shown building: its display address.
    ASSERT_TRUE(make(buildingJson()));
    {
        const testsupport::DebugLines printed;
        made.reset();
        EXPECT_TRUE(printed.contains("DEINIT BUILDING TABLE FOR 396 Thistle Row"))
            << printed.all().join(u'\n').toStdString();
    }

    // Without the debug setting the teardown prints nothing.
    ASSERT_TRUE(make(buildingJson()));
    // Passing false switches the debug setting off while the lines are still being captured, so an
    // empty result means that nothing was printed.
    const testsupport::DebugLines quiet(false);
    made.reset();
    EXPECT_TRUE(quiet.startingWith("DEINIT").isEmpty()) << quiet.all().join(u'\n').toStdString();
}

TEST_F(BuildingActions, ATagUpdateStillOnItsWayWhenTheScreenGoesReachesTheService)
{
    // A server of the test's own takes the place of the usual one, because the raw requests,
    // target and body, have to be inspected afterwards.
    testsupport::LoopbackHttpServer peer;
    peer.answer(200, R"({"success": true})", { { "Content-Type", "application/json" } });
    APIClient::setRootURL(peer.rootURL());
    BuildingTableViewController* screen = make(buildingJson());
    ASSERT_TRUE(screen);
    TagList tags;
    tags.append(std::make_shared<Tag>(QStringLiteral("Waterfront")));
    screen->updateAPIWithTagList(tags);
    // The screen goes straight after the update was sent, with no settling in between, so the
    // request is still under way. Unlike the building's load, a tag update must not be cancelled
    // with the screen, or the user's tag would be lost.
    made.reset();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::any_of(peer.requests.begin(), peer.requests.end(),
            [](const auto& request) { return request.target.startsWith("/tags/add_tag"); });
    }));
    // The answer is awaited too, so that nothing is still running against the local server when it
    // goes out of scope.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    // The search is repeated to get at the body. It cannot come back empty, since the wait above
    // was asserted to have found such a request.
    const auto sent = std::find_if(peer.requests.begin(), peer.requests.end(),
        [](const auto& request) { return request.target.startsWith("/tags/add_tag"); });
    EXPECT_TRUE(sent->body.contains("Waterfront")) << sent->body.toStdString();
}

// A guest's click on "Tap to add tags" asks them to sign in, and nothing is pushed.
TEST_F(BuildingActions, AGuestsClickOnTheTagsRowAsksThemToSignIn)
{
    // The prompt depends on there being no signed-in user. The role check that follows makes sure
    // the purge took effect before a screen is opened.
    UserManager::sharedManager().purgeCurrentUser();
    ASSERT_EQ(UserManager::sharedManager().currentUserRole(), Role::Unknown);
    BuildingTableViewController* guestScreen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(guestScreen);
    fixture->screen->show(); // clicks reach shown views only
    testsupport::settle();
    platform::TableView* table = guestScreen->tableView;
    const int tags = int(Section::tagsContainer);
    // The row must be on screen to have a cell that can be clicked, so it is scrolled to the
    // middle without animation and laid out before cellForRow is asked.
    table->scrollToRow({ tags, 0 }, platform::TableView::ScrollPosition::middle, false);
    table->layoutIfNeeded();
    platform::TableViewCell* row = table->cellForRow({ tags, 0 });
    ASSERT_TRUE(row);
    uitest::click(row);
    testsupport::settle();
    // The guest stays where they were: the tag editor must not lie under the prompt, ready to be
    // used once the prompt is closed.
    EXPECT_EQ(navigation->topViewController(), guestScreen);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("PLEASE LOG IN TO ACCESS THIS FEATURE"));
    testsupport::saveToGallery(fixture->window, QStringLiteral("building-guest-tag-prompt-phone.png"));
}

// ---- Row taps ----

TEST_F(BuildingActions, ARowTapLeavesItsSectionAsItIsOnlyTheHeaderFoldsIt)
{
    // The building's rules come with its listings.
    QJsonArray listings = buildingJson().value("active_and_in_contract_listings").toArray();
    // Each listing gets the pet rule because the rules section is one of the cases below, and the
    // loop asserts that every section it visits is active.
    for (qsizetype i = 0; i < listings.size(); ++i)
        listings[i] = with(listings.at(i).toObject(), QJsonObject { { "must_allow_pets", true } });
    BuildingTableViewController* screen
        = make(with(buildingJson(), QJsonObject { { "active_and_in_contract_listings", listings } }));
    ASSERT_TRUE(screen);
    using Tap = std::function<void()>;
    using HeaderSlot = QPointer<CollapsibleHeader> BuildingTableViewController::*;
    struct Case
    {
        const char* name;
        Section section;
        // A pointer to the member and not to a header: the headers are created inside the loop, so
        // the case can only say where on the screen to look once they exist.
        HeaderSlot header;
        Tap tap;
    };
    // Each case ties together the section, the member holding its header and the tap on one of its
    // rows. A new collapsible section can join the check by adding a line here.
    const QList<Case> cases {
        { "about", Section::buildingAbout, &BuildingTableViewController::buildingAboutHeader,
            [screen] { screen->aboutCellTapped(); } },
        { "features", Section::buildingFeaturesAndAmenities, &BuildingTableViewController::featuresAndAmenitiesHeader,
            [screen] { screen->featuresAndAmenitiesCellTapped(); } },
        { "building and lot", Section::buildingAndLot, &BuildingTableViewController::buildingAndLotHeader,
            [screen] { screen->moreInfoItemsCellTapped(); } },
        { "contacts", Section::managementAndContacts, &BuildingTableViewController::managementAndContactsHeader,
            [screen] { screen->buildingContactCellTapped(); } },
        { "rules", Section::buildingRules, &BuildingTableViewController::buildingRulesHeader,
            [screen] { screen->buildingRulesCellTapped(); } },
        { "valuation", Section::valuation, &BuildingTableViewController::valuationHeader,
            [screen] { screen->valuationCellTapped(); } },
        { "stations", Section::station, &BuildingTableViewController::stationsHeader,
            [screen] { screen->stationsCellTapped(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int section = int(c.section);
        // Without the section in the table, neither its header nor the fold state checked below
        // would mean anything.
        ASSERT_TRUE(screen->activeSections().contains(c.section));
        // Brings the section to the open state whatever it started as, so that every case begins
        // alike.
        screen->unCollapse(section);
        // Open, with its header: a tap on a row leaves it open.
        std::unique_ptr<platform::View> header(screen->viewForHeader(screen->tableView, section));
        // The caller owns the header returned, and the unique_ptr deletes it at the end of the
        // pass. The screen must have remembered this same header, or toggling through its member
        // would work on another one.
        ASSERT_EQ(header.get(), (screen->*c.header).data());
        EXPECT_EQ((screen->*c.header)->buttonState, ButtonState::up);
        c.tap();
        // Checked twice over, in the set of folded sections and in the header's button, because
        // the two have to agree: up stands with open.
        EXPECT_FALSE(screen->collapsedSections.contains(section));
        EXPECT_EQ((screen->*c.header)->buttonState, ButtonState::up);
        // The header folds it.
        (screen->*c.header)->toggle();
        EXPECT_TRUE(screen->collapsedSections.contains(section));
        // Folded: a row tap does not open it again.
        c.tap();
        EXPECT_TRUE(screen->collapsedSections.contains(section));
    }
}

TEST_F(BuildingActions, RecordedSalesOpenTheWholeListAndOnlyWebAddressesLeaveTheApp)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    // The sale row and the entry row open the same list, with this screen as its parent.
    for (const auto& [name, tap] : QList<std::pair<const char*, std::function<void()>>> {
             { "sale row", [screen] { screen->historicalTransactionTableViewCellTapped(); } },
             { "entry row", [screen] { screen->historicalTransactionPopoverCellTapped(); } } }) {
        SCOPED_TRACE(name);
        tap();
        testsupport::settle();
        auto* list = dynamic_cast<HistoricalTransactionsViewController*>(navigation->topViewController());
        ASSERT_TRUE(list);
        EXPECT_EQ(list->parentVC.data(), screen);
        // Without going back, the second way in would find the first one's list on top and pass
        // without having opened anything.
        navigation->popViewController(false);
        testsupport::settle();
    }

    // Documents and building-and-lot links the service sent: only http and https are handed on.
    platform::UrlOpener::shared().setRecording(true);
    struct Case
    {
        const char* link;
        bool opens;
    };
    const QList<Case> cases {
        { "https://records.port-averell.example/closings/116", true },
        { "http://records.port-averell.example/buildings/5", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "tel:5550201005", false },
        { "veltmoor://open", false },
        { "not a link", false },
        { "", false },
    };
    // A link that does not open tells the user so.
    auto refusalShown = [&] {
        // Reports whether the refusal is showing and also clears it. If it were left up, the next
        // call to this helper would count the old alert as a new one.
        AlertController* shown = alert();
        if (!shown)
            return false;
        const bool told = shown->alertTitle().value_or(QString()).toUpper() == QStringLiteral("UNABLE TO OPEN THE LINK");
        // The qualified name runs the base class's dismiss directly, past any override in the
        // alert, and without animation.
        shown->platform::ViewController::dismiss(false);
        testsupport::settle();
        return told;
    };
    // Every link goes through both routes, the sale's document as text and the building-and-lot
    // entry as a URL. An https link gives two recorded entries and no alert; a tel link gives an
    // alert on each route and an empty record.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // The record is kept across calls, so it is emptied for each link; otherwise the count of
        // two would only hold for the first one that opens.
        platform::UrlOpener::shared().clearRecordedUrls();
        screen->historicalTransaction(nullptr, QString::fromLatin1(c.link));
        testsupport::settle();
        // The two outcomes exclude each other: a link either leaves the app without a word or
        // stays inside with an alert.
        EXPECT_EQ(refusalShown(), !c.opens);
        screen->moreInfoItemsCell(nullptr, QUrl(QString::fromLatin1(c.link)));
        testsupport::settle();
        EXPECT_EQ(refusalShown(), !c.opens);
        const QList<QUrl> expected = c.opens ? QList<QUrl> { QUrl(c.link), QUrl(c.link) } : QList<QUrl> {};
        EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(), expected);
    }
    EXPECT_EQ(alert(), nullptr);
}

TEST_F(BuildingActions, AContactsNumberIsCalledOnlyAfterCallWithItsDigits)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    platform::UrlOpener::shared().setRecording(true);
    struct Case
    {
        const char* name;
        QString phone;
        // No recipient means an empty title on the prompt, not a missing prompt: the number can
        // still be called.
        std::optional<QString> recipient;
        QString button;
        QString title;
        QList<QUrl> dialled;
    };
    // The title is the recipient in capitals, and the dialled number keeps digits only. "(555)
    // 020-1005" becomes 5550201005, and "+1 555 030 1005" becomes 15550301005, with the plus
    // dropped as well.
    const QList<Case> cases {
        { "called", "(555) 020-1005", "Farrow Management", "CALL", "FARROW MANAGEMENT", { QUrl("tel:5550201005") } },
        { "cancelled", "(555) 020-1005", "Farrow Management", "CANCEL", "FARROW MANAGEMENT", {} },
        { "no recipient", "+1 555 030 1005", std::nullopt, "CALL", "", { QUrl("tel:15550301005") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::UrlOpener::shared().clearRecordedUrls();
        screen->callPhoneNumber(c.phone, c.recipient);
        testsupport::settle();
        // Nothing is dialled while the prompt asks.
        EXPECT_TRUE(platform::UrlOpener::shared().recordedUrls().isEmpty());
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->alertTitle().value_or(QString()), c.title);
        // The message shows the number as the row gave it.
        EXPECT_EQ(alert()->message().value_or(QString()), c.phone);
        tapAlert(c.button);
        EXPECT_EQ(platform::UrlOpener::shared().recordedUrls(), c.dialled);
        // Either button closes the prompt, which also leaves the next case without an alert from
        // this one.
        EXPECT_EQ(alert(), nullptr);
    }
}

TEST_F(BuildingActions, TheTagButtonOpensTheEditorForTheBuildingOnceItIsThere)
{
    // Tags are a signed-in user's.
    auto user = std::make_shared<User>(QJsonObject { { "id", 17 }, { "email", "ann@example.com" } });
    user->setRole(Role::Client);
    user->setAuthToken(QStringLiteral("token-of-ann"));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    // Before the building has come there is nothing to tag.
    server.holdAnswers(QStringLiteral("/building/5"));
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(screen);
    // The request is held, so the screen has no building and no id to give the editor. The button
    // must do nothing then, not open an empty editor.
    screen->toggleFavourite();
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), screen);
    server.clearFaults();
    // The navigation is dropped before the fixture whose window shows it, and both before the next
    // screen is opened, which sets them up again.
    navigation.reset();
    fixture.reset();

    screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    screen->toggleFavourite();
    testsupport::settle();
    auto* editor = dynamic_cast<EditTagsViewController*>(navigation->topViewController());
    ASSERT_TRUE(editor);
    // The editor works for more than one kind of entity, so it needs the type along with the id to
    // know what is being tagged.
    EXPECT_EQ(editor->entityID, QStringLiteral("5"));
    EXPECT_EQ(editor->entityType, EntityType::building);
}

// ---- The teaser: show more, the filter, the sort choices and the listings it opens ----

TEST_F(BuildingActions, ShowMoreAndTheFilterShowEveryMatchNotEveryListing)
{
    // Six units match "#A" and two match "#B", with ids 900 to 905 and 906 to 907. Both the whole
    // list and the "#A" matches are longer than the row limit, so each can show whether it was
    // cut.
    const QJsonArray eight = listingsWithUnits({ "A1", "A2", "A3", "A4", "A5", "A6", "B1", "B2" });
    BuildingTableViewController* screen
        = make(with(buildingJson(), QJsonObject { { "active_and_in_contract_listings", eight } }));
    ASSERT_TRUE(screen);
    const int limit = screen->numberOfShowMorePreviewListings();
    ASSERT_EQ(limit, 5); // (844 - 100) / 107 - 1 on the phone
    EXPECT_EQ(screen->previewListings.size(), limit);

    // Show more while a filter matches six: the six, not all eight.
    screen->listingPreviewSearchViewDidUpdateSearchText(nullptr, QStringLiteral("#A"));
    // The limit applies after the filter: six match, five are shown.
    EXPECT_EQ(screen->previewListings.size(), limit);
    screen->showMoreTableViewCellTouchedMoreButton(nullptr, nullptr);
    EXPECT_TRUE(screen->showMorePreviewListings());
    // Lifting the limit leaves the search text alone, so the sixth match appears and the two "#B"
    // listings stay out.
    EXPECT_EQ(screen->previewListings.size(), 6);
    EXPECT_EQ(screen->searchText(), QStringLiteral("#A"));

    // A fresh screen: beginning to type lifts the row limit, and clearing the field afterwards
    // brings every listing, as show-more stays on.
    screen = make(with(buildingJson(), QJsonObject { { "active_and_in_contract_listings", eight } }));
    // A bare field is enough here, as the screen reads its text only through the delegate calls.
    platform::TextField field;
    screen->listingPreviewSearchViewShouldBeginEditing(nullptr, &field);
    EXPECT_TRUE(screen->showMorePreviewListings());
    screen->listingPreviewSearchViewDidUpdateSearchText(nullptr, QStringLiteral("#A"));
    // The same filter that gave five on the first screen gives six at once, because typing has
    // already lifted the limit.
    EXPECT_EQ(screen->previewListings.size(), 6);
    screen->listingPreviewSearchViewDidUpdateSearchText(nullptr, QStringLiteral("#C"));
    EXPECT_TRUE(screen->previewListings.isEmpty());
    // An empty match still takes up one row, so the teaser section does not vanish under someone
    // who is typing.
    EXPECT_EQ(screen->rowsInSection(int(Section::teaser)), 1); // the no-match row alone
    field.setText(QString());
    // The text is taken from the field at the end of editing, not from the last update. The
    // emptied field therefore replaces "#C" and all eight listings return.
    screen->listingPreviewSearchViewDidEndEditing(nullptr, &field);
    EXPECT_TRUE(screen->searchText().isEmpty());
    EXPECT_EQ(screen->previewListings.size(), 8);
    // Ending without a field leaves the filter as it is.
    screen->listingPreviewSearchViewDidUpdateSearchText(nullptr, QStringLiteral("#B"));
    screen->listingPreviewSearchViewDidEndEditing(nullptr, nullptr);
    // The dearest comes first: 907 at 8,000,000 before 906 at 7,000,000. Had the missing field
    // cleared the filter, eight ids would be listed.
    EXPECT_EQ(ids(screen->previewListings), (QStringList { "907", "906" }));
}

TEST_F(BuildingActions, TheSortChoicesOpenAtTheSortButtonAndAChoiceResortsAndCloses)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    fixture->screen->show(); // taps reach shown views only
    InfoTableViewHeaderView* header = teaserHeader(screen);
    ListingPreviewSearchView* search = header->listingPreviewSearchView;
    // Looked up anew on each use, since every opening makes a different presented controller. It
    // gives null both when nothing is presented and when something other than the sort panel is.
    auto panel = [screen] { return qobject_cast<SortPanelCollectionViewController*>(screen->presentedViewController()); };

    search->sortButtonTouched(search->sortButton);
    testsupport::settle();
    ASSERT_TRUE(panel());
    // The panel gets its choices and the marked one from the screen, so the index it reports back
    // counts in the same list.
    EXPECT_EQ(panel()->sortOptions, screen->sortOptions);
    EXPECT_EQ(panel()->selectedIndex, 0);
    EXPECT_EQ(panel()->presentationController()->presentationStyle(), platform::ModalPresentationStyle::popover);
    // The panel is as wide as the table, so a table of another width needs no change here; the
    // height is fixed.
    EXPECT_EQ(panel()->preferredContentSize(), QSizeF(screen->tableView->frame().width(), 156));
    EXPECT_EQ(panel()->popoverOptions().permittedArrowDirections,
        platform::PopoverArrowDirection::up | platform::PopoverArrowDirection::down);
    EXPECT_EQ(panel()->popoverOptions().sourceView, search->sortButton.data());
    EXPECT_EQ(panel()->view()->backgroundColor(), QColor(Qt::white));
    EXPECT_TRUE(caretOpen(header));

    // A tap outside: closed, caret back, the sort as it was.
    const QStringList before = ids(screen->previewListings);
    QTest::mouseClick(panel()->presentationController()->dimmingView(), Qt::LeftButton, {}, QPoint(5, 5));
    testsupport::settle();
    EXPECT_FALSE(panel());
    // The header is read from the screen again and not from the local variable, which would miss a
    // header that the screen had replaced in the meantime.
    EXPECT_FALSE(caretOpen(screen->headerView));
    EXPECT_EQ(screen->selectedSortOption(), 0);
    EXPECT_EQ(ids(screen->previewListings), before);

    // The cheapest first: both halves re-sorted, the panel closed, the caret back.
    search->sortButtonTouched(search->sortButton);
    testsupport::settle();
    ASSERT_TRUE(panel());
    // Item 1 of the panel is the second sort option, "LEAST EXPENSIVE".
    QTest::mouseClick(panel()->collectionView()->cellForItem({ 0, 1 }), Qt::LeftButton);
    testsupport::settle();
    EXPECT_FALSE(panel());
    EXPECT_EQ(screen->selectedSortOption(), 1);
    EXPECT_EQ(ids(screen->previewListings), (QStringList { "245", "277", "353", "385", "153" }));
    // The past listings are sorted too although they are not on show, so switching to that half
    // finds them in the chosen order.
    EXPECT_EQ(ids(screen->building()->pastListings).first(), QStringLiteral("102"));
    EXPECT_FALSE(caretOpen(screen->headerView));
    // The caret check above also passes without a header, so its presence is asserted before its
    // button is used.
    ASSERT_TRUE(screen->headerView);
    EXPECT_EQ(screen->headerView->listingPreviewSearchView->sortButton->accessibilityIdentifier(),
        QStringLiteral("Listing Preview Sort Button: 1"));

    // The same choice again still sorts anew and closes: a listing whose price changed moves.
    screen->building()->activeListings.last()->price = 1;
    screen->listingPreviewSearchViewTouchedButton(search, search->sortButton);
    testsupport::settle();
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->selectedIndex, 1);
    screen->sortPanelCollectionViewController(panel(), 1);
    testsupport::settle();
    EXPECT_FALSE(panel());
    // The listing objects themselves are compared: the teaser shows the same shared objects that
    // the building holds, not copies.
    EXPECT_EQ(screen->previewListings.first(), screen->building()->activeListings.first());
    EXPECT_EQ(screen->previewListings.first()->price, 1);
}

TEST_F(BuildingActions, ATeaserRowOpensItsListingPushedOnThePhoneAndThroughTheShellOnTheTablet)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    screen->enableReportWizard = false;
    SimilarListingTableViewCell row;
    // The row's tag is its index in previewListings, which is how the screen knows what was
    // tapped.
    row.setTag(2);
    screen->similarListingTableViewCell(&row, nullptr);
    testsupport::settle();
    auto* opened = dynamic_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->property, screen->previewListings.at(2));
    // The listing screen takes the setting over from the building screen, which had it switched
    // off above.
    EXPECT_FALSE(opened->enableReportWizard);
    navigation->popViewController(false);
    testsupport::settle();
    // An index outside the teaser opens nothing.
    row.setTag(int(screen->previewListings.size()));
    screen->similarListingTableViewCell(&row, nullptr);
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), screen);

    // The phone's navigation and window are removed before the device changes, so the next screen
    // is built wholly on the tablet.
    navigation.reset();
    fixture.reset();
    useDevice(platform::DeviceProfile::tablet());
    TabletShell shell;
    // The shell is registered before the screen is made and before the row is tapped, so it is the
    // one that receives the listing.
    NavigationManager::sharedInstance().setContainer(&shell);
    screen = make(buildingJson());
    ASSERT_TRUE(screen);
    row.setTag(1);
    screen->similarListingTableViewCell(&row, nullptr);
    // No settling is needed here, unlike on the phone: the shell is called within the tap itself.
    ASSERT_EQ(shell.listings.size(), 1);
    EXPECT_EQ(shell.listings.first().first, screen->previewListings.at(1));
    // The listing is opened as a single entity, which the shell read from the manager's state
    // during the call.
    EXPECT_TRUE(shell.listings.first().second);
}

// ---- Charts ----

TEST_F(BuildingActions, AChartPieceOpensItsListAndThePieceListShowsTheOfferedPiecesOnline)
{
    const auto chart = std::make_shared<OwnChart>();
    PiecesCell bars;
    // The middle piece is held back by its display flag. The list should then offer STUDIO and 2
    // BEDS, in that order.
    bars.detailQueries = { piece("STUDIO"), piece("1 BED", false), piece("2 BEDS") };

    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        // The registry is emptied before the scenes are registered, so the second pass starts with
        // its own set instead of adding to the first one's.
        platform::SceneRegistry::shared().clear();
        Storyboard::registerScenes();
        TabletShell shell;
        BuildingTableViewController* screen = nullptr;
        if (tablet) {
            navigation.reset();
            fixture.reset();
            useDevice(platform::DeviceProfile::tablet());
            NavigationManager::sharedInstance().setContainer(&shell);
            screen = make(buildingJson());
        } else {
            screen = openPrefetched(std::make_shared<Building>(buildingJson()));
        }
        ASSERT_TRUE(screen);
        // What opened: the phone's modal stack, or the tablet shell's pane in the report-detail frame.
        auto opened = [&]() -> platform::ViewController* {
            if (tablet) {
                if (shell.modals.empty())
                    return nullptr;
                EXPECT_EQ(shell.frames.last(), UIConstants::iPad::Modal::ReportDetail::Frame.value());
                return shell.modalTop(int(shell.modals.size()) - 1);
            }
            auto* stack = dynamic_cast<platform::NavigationController*>(screen->presentedViewController());
            return stack ? stack->topViewController() : nullptr;
        };
        // The tablet's panes are closed by destroying them in the shell, the phone's by
        // dismissing. Each step does nothing where there is nothing to close, so the helper can be
        // called on either device.
        auto close = [&] {
            shell.modals.clear();
            if (screen->presentedViewController())
                screen->dismiss(false);
            testsupport::settle();
        };

        screen->displayChartDetail(piece("STUDIO"), chart);
        testsupport::settle();
        auto* list = dynamic_cast<MarketReportResultDetailListViewController*>(opened());
        ASSERT_TRUE(list);
        // The list receives the whole query and also its title and colour separately, so all three
        // are compared along with the chart.
        EXPECT_EQ(list->query, piece("STUDIO"));
        EXPECT_EQ(list->detailTitle, QStringLiteral("STUDIO"));
        EXPECT_EQ(list->detailColor, QColor(Qt::darkCyan));
        EXPECT_EQ(list->selectedChartModel, chart);
        close();

        // The piece list opens once the touch is over, with the offered pieces in order.
        screen->displayChartDetailSelections(&bars, chart);
        // Directly after the call nothing may be open yet: the opening is posted and runs during
        // the settle that follows.
        EXPECT_FALSE(opened());
        testsupport::settle();
        auto* selector = dynamic_cast<MarketReportResultDetailItemSelectorViewController*>(opened());
        ASSERT_TRUE(selector);
        EXPECT_EQ(selector->tableViewDataSourceArray, (QList<DetailQuery> { piece("STUDIO"), piece("2 BEDS") }));
        EXPECT_EQ(selector->selectedChartModel, chart);
        close();

        // Every piece held back: an empty list still opens.
        PiecesCell hidden;
        hidden.detailQueries = { piece("STUDIO", false) };
        screen->displayChartDetailSelections(&hidden, chart);
        testsupport::settle();
        selector = dynamic_cast<MarketReportResultDetailItemSelectorViewController*>(opened());
        ASSERT_TRUE(selector);
        EXPECT_TRUE(selector->tableViewDataSourceArray.isEmpty());
        close();
        // The manager holds a plain pointer to the shell, which goes out of scope at the end of
        // this pass, so the pointer is dropped first.
        NavigationManager::sharedInstance().cleanup();
    }
}

TEST_F(BuildingActions, OfflineAPieceOpensNothingAndThePieceListAsksForTheConnectionAndAMedianHasNoPieces)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    const auto chart = std::make_shared<OwnChart>();
    PiecesCell bars;
    bars.detailQueries = { piece("STUDIO") };

    // Done while online, so that the alert can only come from the kind of chart and not from the
    // connection.
    MarketReportChartMedianTableViewCell median;
    screen->displayChartDetailSelections(&median, chart);
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()),
        QStringLiteral("DETAILS ARE NOT APPLICABLE FOR THIS TYPE OF CHART"));
    // The alert is itself presented by the screen, so it has to be closed before the next check
    // for an empty presentation can mean anything.
    tapAlert(QStringLiteral("OK"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    setStatus(Status::Offline);
    ASSERT_TRUE(screen->currentlyOffline());
    screen->displayChartDetail(piece("STUDIO"), chart);
    testsupport::settle();
    // Opening a single piece offline fails silently, while the piece list below answers the same
    // state with an alert.
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    screen->displayChartDetailSelections(&bars, chart);
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(alert()->message().value_or(QString()), QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
    tapAlert(QStringLiteral("OK"));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// ---- Keyboard, connectivity and segues ----

TEST_F(BuildingActions, TheKeyboardInsetsTheTableAndBringsAVisibleTeaserToItsTitle)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->observesKeyboard());
    platform::TableView* table = screen->tableView;
    // Posts the keyboard's end frame for a phone window of 390 by 844. A height of 300 puts its
    // top edge at 544, and the screen has to work out the covered height from that frame.
    auto keyboard = [](const QString& name, double height) {
        platform::NotificationCenter::defaultCenter().post(
            name, { { platform::Keyboard::frameEndKey, QRectF(0, 844 - height, 390, height) } });
        testsupport::settle();
    };

    // The teaser out of sight: only the insets change.
    table->setContentOffset(QPointF(0, 0));
    keyboard(platform::Keyboard::willChangeFrameNotification, 300);
    EXPECT_EQ(screen->keyboardHeight(), 300);
    // Only the bottom inset changes. The scroll indicators get the same insets, so they end above
    // the keyboard as well.
    EXPECT_EQ(table->contentInset(), (platform::EdgeInsets { 0, 0, 300, 0 }));
    EXPECT_EQ(table->scrollIndicatorInsets(), table->contentInset());
    EXPECT_EQ(table->contentOffset().y(), 0);

    // A teaser row in sight: the teaser is laid out anew and its title brought to the top.
    const double teaserTop = table->rectForHeader(int(Section::teaserTitle)).top();
    // Puts the teaser's title 200 below the top edge, which leaves room for its rows underneath.
    // The check that follows makes sure one really is visible, as the scroll depends on it.
    table->setContentOffset(QPointF(0, teaserTop - 200));
    table->layoutIfNeeded();
    const QList<platform::IndexPath> visible = table->indexPathsForVisibleRows();
    ASSERT_TRUE(std::any_of(visible.begin(), visible.end(),
        [](const platform::IndexPath& path) { return path.section == int(Section::teaser); }));
    keyboard(platform::Keyboard::willChangeFrameNotification, 320);
    EXPECT_EQ(screen->keyboardHeight(), 320);
    // The title's position is read again after the keyboard came, since laying out the teaser anew
    // can move it. One point of difference is allowed.
    EXPECT_NEAR(table->contentOffset().y(), table->rectForHeader(int(Section::teaserTitle)).top(), 1);

    // Hidden: no insets, though the last height is kept.
    keyboard(platform::Keyboard::willHideNotification, 320);
    EXPECT_EQ(table->contentInset(), platform::EdgeInsets {});
    EXPECT_EQ(table->scrollIndicatorInsets(), platform::EdgeInsets {});
    // The stored height is the last one seen, not the current one; whether the keyboard is up has
    // to be read from the insets.
    EXPECT_EQ(screen->keyboardHeight(), 320);

    // Gone from sight: the keyboard no longer reaches it (a popped screen may be deleted meanwhile).
    const QPointer<BuildingTableViewController> popped(screen);
    navigation->popViewController(false);
    testsupport::settle();
    EXPECT_TRUE(!popped || !popped->observesKeyboard());
}

TEST_F(BuildingActions, TheNetworkBringsAFailedBuildingOnceAndTheSharingSheetOnlyOnline)
{
    // The connection is dropped and the status is offline before the screen opens, so its first
    // load fails and leaves it without a building.
    server.setFault(QStringLiteral("/building/5"), QJsonObject { { "drop", true } });
    setStatus(Status::Offline);
    BuildingTableViewController* screen = openById(5);
    ASSERT_TRUE(settled(screen));
    EXPECT_FALSE(screen->hasBuildingDetails());
    // The hold is tested on the question and on the act: performSegue has to ask
    // shouldPerformSegue and report false without presenting.
    EXPECT_FALSE(screen->shouldPerformSegue(Constants::SegueIdentifier::ShowSharing, {}));
    EXPECT_FALSE(screen->performSegue(Constants::SegueIdentifier::ShowSharing));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    // Other segues are never held back.
    EXPECT_TRUE(screen->shouldPerformSegue(BuildingTableViewController::showMapSegue, {}));

    // The fault is lifted before the status changes, because the change itself starts the new
    // load.
    server.clearFaults();
    setStatus(Status::Wifi);
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(screen->hasBuildingDetails());
    EXPECT_TRUE(screen->shouldPerformSegue(Constants::SegueIdentifier::ShowSharing, {}));

    // Loaded: neither the network nor the application's return asks again.
    setStatus(Status::Offline);
    setStatus(Status::Wifi);
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AppDidBecomeActive);
    // An empty request handle shows that no new load was begun, and a hidden HUD that the user was
    // not shown one.
    EXPECT_FALSE(screen->buildingDetailRequest);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
}

TEST_F(BuildingActions, TheSharingSheetDimsTheScreenUntilItsUnwindAndTheMapGetsTheBuildingsLocation)
{
    BuildingTableViewController* screen = openPrefetched(std::make_shared<Building>(buildingJson()));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->performSegue(Constants::SegueIdentifier::ShowSharing));
    testsupport::settle();
    auto* sharing = qobject_cast<SharingViewController*>(screen->presentedViewController());
    ASSERT_TRUE(sharing);
    EXPECT_EQ(sharing->parentVC.data(), screen);
    // The sheet shares the building itself, so its context carries the building's id.
    ASSERT_TRUE(sharing->context);
    EXPECT_EQ(sharing->context->objectId(), QStringLiteral("5"));
    EXPECT_EQ(sharing->modalPresentationStyle(), platform::ModalPresentationStyle::overCurrentContext);
    // A sheet over the current context covers the nearest controller that defines one. Without
    // this flag it would be laid over a controller further up.
    EXPECT_TRUE(screen->definesPresentationContext());
    EXPECT_TRUE(screen->popSharing);
    EXPECT_TRUE(screen->isDim());
    // Closing runs the unwind, which has to undo both things that opening set: the popSharing flag
    // and the dimming.
    ASSERT_TRUE(sharing->close());
    testsupport::settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->popSharing);
    EXPECT_FALSE(screen->isDim());

    // The area row's map: pushed, at the building.
    ASSERT_TRUE(screen->showAreaMap());
    testsupport::settle();
    auto* map = dynamic_cast<MapViewController*>(navigation->topViewController());
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->location);
    EXPECT_DOUBLE_EQ(map->location->latitude, 40.7591975);
    EXPECT_DOUBLE_EQ(map->location->longitude, -74.0366242);
    navigation->popViewController(false);
    testsupport::settle();

    // A building without a location gives the map none; before a building there is no map to show.
    screen->building()->location.reset();
    MapViewController nowhere;
    platform::StoryboardSegue toMap(BuildingTableViewController::showMapSegue, screen, &nowhere, platform::SegueKind::show);
    // The map is given a location beforehand. If it is empty afterwards, prepare must have cleared
    // it, and a stale place cannot pass for the building's.
    nowhere.location = platform::map::Coordinate { 1, 2 };
    screen->prepare(toMap, {});
    EXPECT_FALSE(nowhere.location);
    // A screen without a building refuses by returning false and needs no navigation stack for it.
    BuildingTableViewController empty;
    EXPECT_FALSE(empty.showAreaMap());
}

// ---- The look: gallery/building-sort-popover-*.png and building-call-prompt-*.png ----

TEST_F(BuildingActions, GalleryOfTheSortChoicesAndTheCallPrompt)
{
    // The teaser's photos from the stand-in.
    const QByteArray building
        = fixtureBytes(QStringLiteral("building.json")).replace("http://localhost:18737", server.rootURL().toUtf8());
    // The endpoint takes a list of buildings, so the single one is wrapped in brackets. Its photo
    // links were first pointed at this test's server, or the pictures would have nowhere to load
    // from.
    ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/buildings"), "[" + building + "]").status, 200);
    for (const QString& device : { QStringLiteral("phone"), QStringLiteral("tablet") }) {
        SCOPED_TRACE(qPrintable(device));
        BuildingTableViewController* screen = device == QStringLiteral("phone") ? openById(5) : openOnTablet(5);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(settled(screen));
        // The window belongs to the fixture and goes with it at the end of the pass, so it is
        // fetched again for each device.
        QWidget* window = fixture->window;

        InfoTableViewHeaderView* header = teaserHeader(screen);
        // Let the teaser's photos arrive.
        EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
        testsupport::settle();
        header->listingPreviewSearchView->sortButtonTouched(header->listingPreviewSearchView->sortButton);
        testsupport::settle();
        ASSERT_TRUE(qobject_cast<SortPanelCollectionViewController*>(screen->presentedViewController()));
        savePresented(screen, window, QStringLiteral("building-sort-popover-%1.png").arg(device));
        // Choosing the first option closes the panel, and the screen accepts the choice without
        // being given the panel it came from.
        screen->sortPanelCollectionViewController(nullptr, 0);
        // Removed so that the test's header does not cover the contacts in the next picture. Where
        // the table had built its own, the pointer is null and the delete does nothing.
        delete ownHeader.data();
        testsupport::settle();

        // The contacts open, and the call prompt over them.
        const int contactsSection = int(Section::managementAndContacts);
        // Unfolded before the layout, as folded contacts would leave the section empty behind the
        // prompt and change the positions read below.
        if (screen->collapsedSections.contains(contactsSection))
            screen->unCollapse(contactsSection);
        screen->tableView->layoutIfNeeded();
        screen->tableView->setContentOffset(
            QPointF(0, screen->tableView->rectForHeader(contactsSection).top()));
        screen->tableView->layoutIfNeeded();
        testsupport::settle();
        // The first contact of the fixture building is used, so that building has to keep at least
        // one.
        const Building::ContactInformation contact = screen->building()->contactInformation.first();
        screen->callPhoneNumber(contact.phone.value_or(QString()), contact.name);
        testsupport::settle();
        ASSERT_TRUE(qobject_cast<AlertController*>(screen->presentedViewController()));
        // The prompt stands in the middle of the whole screen, the tablet's too.
        savePresented(screen, window, QStringLiteral("building-call-prompt-%1.png").arg(device), true);
        screen->dismiss(false);
        testsupport::settle();
        // The next device needs a new window, so both are dropped here. On the tablet the
        // navigation was never set, and resetting it then has no effect.
        navigation.reset();
        fixture.reset();
    }
}
