// The results list on phone and tablet: the top bar, the rows, paging, sorting, selection and the
// bulk actions against the stand-in server (on the phone through the phone shell), the tag
// notification, the swipeable row, and the gallery pictures.
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/Results/ListingRowBinder.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Results/PropertyTableViewCell.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagsContainerTableViewCell.h"
#include "Veltmoor/User/Brokerage.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/StackView.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;
using platform::IndexPath;
using Mode = ListingTopViewSelectType;

// Makes a user with the given role the current one. The brokerage id "7" matters: fixture listings
// with `brokerageID = 7` count as the user's own, and the short name "VLT" is what the badge "VLT
// EXCLUSIVE" begins with. Change either here and the badge expectations fail.
void signInAs(Role role, const QString& brokerageId = QStringLiteral("7"))
{
    auto user = std::make_shared<User>(
        QJsonObject { { QStringLiteral("id"), 1 }, { QStringLiteral("email"), QStringLiteral("a@b.c") },
            { QStringLiteral("first_name"), QStringLiteral("Ann") } });
    user->setRole(role);
    user->setBrokerage(std::make_shared<Brokerage>(QJsonObject {
        { QStringLiteral("id"), brokerageId }, { QStringLiteral("short_name"), QStringLiteral("VLT") } }));
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
}

// The profile is configured before the manager is reset, so whatever the manager works out
// afterwards is for the new device. Call this before making a list or a shell, since those made
// earlier were built under the old profile.
void useDevice(bool phone)
{
    platform::Device::configure(phone ? platform::DeviceProfile::phone() : platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
}

// The defaults are set first and `fill` runs last, so a caller overrides just what its case needs.
// Id "1" gives "1 Harbor Street #2A", 2 beds, 1.5 baths and 1,250,000, with no brokerage, tags or
// open house set here. An empty `fill` is skipped, as calling an empty `std::function` would
// throw.
std::shared_ptr<Property> fixtureListing(const QString& id, std::function<void(Property&)> fill = {})
{
    auto property = std::make_shared<Property>();
    property->setObjectId(id);
    property->address = QStringLiteral("%1 Harbor Street #2A").arg(id);
    property->neighborhood = QStringLiteral("Harbor");
    property->price = platform::Decimal::fromString(QStringLiteral("1250000")).value();
    property->beds = 2;
    property->baths = 1.5;
    property->sqft = 980;
    if (fill)
        fill(*property);
    return property;
}

// Each tag gets its own name, t0, t1 and so on, because a second tag of the same name would not
// count as another one on a listing. `tags(99)` and `tags(100)` sit on the two sides of the "99+"
// limit; `tags(0)` is an empty list.
TagList tags(int count)
{
    TagList list;
    for (int i = 0; i < count; ++i)
        list << std::make_shared<Tag>(QStringLiteral("t%1").arg(i));
    return list;
}

// A tablet shell that records what the list asks of it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    // The caller hands the controller over for good, and nothing here shows it, so it is deleted
    // at once to avoid a leak.
    void showInInspector(platform::ViewController* viewController) override { delete viewController; }
    void hideModalOverlay() override { }
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override
    {
        opened << property->objectId();
        // Read during the call, next to the id, because the navigation state may move on before
        // the test compares it. `opened` and `singleViews` therefore stay the same length, entry
        // for entry.
        singleViews << NavigationManager::sharedInstance().currentState().singleEntityView;
    }
    // A defined search reloads the home panes; a dirty one has the market reports refreshed.
    void updateInterfaceForDefaultState(InterfaceState&, bool didDefineSearch, bool) override
    {
        // Calls that did not define a search are left out, so one refresh adds exactly one entry.
        // The flag is copied now, since its value at the time of the call is what tells a dirty
        // search from a clean one.
        if (didDefineSearch)
            definedDirty << SearchModelManager::sharedManager().shouldRefreshMarketReports;
    }
    QStringList opened;
    QList<bool> singleViews;
    QList<bool> definedDirty;
};

// Puts the shared singletons and the platform's global settings into a known state for each test:
// US locale, hand-stepped animations, Wi-Fi, no region, a new search manager, phone. Tests that
// need the tablet switch over themselves; `TearDown` sets the global settings back so the next
// test does not inherit them.
class ResultsList : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // Kept so that `TearDown` can put back the locale the process had, as the default locale
        // is global to Qt.
        m_locale = QLocale();
        // Texts such as "1,234 Listings" and "$1,250,000/MO" depend on the locale's digit
        // grouping, so it is fixed and does not follow the machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // With the manual clock an animation moves when a test steps it with `settle`. A check
        // made before `settle` sees the state in mid-animation, and one made after it sees the end
        // state, whatever the machine's speed.
        AnimationClock::setMode(AnimationClock::Mode::manual);
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        Region::setSharedInstanceForTesting(nullptr);
        SearchModelManager::resetSharedForTesting();
        Storyboard::registerScenes();
        useDevice(true);
    }
    void TearDown() override
    {
        NavigationManager::sharedInstance().cleanup();
        SearchModelManager::resetSharedForTesting();
        Region::setSharedInstanceForTesting(nullptr);
        // An empty status takes away the forced one, so later code sees the real connectivity
        // again.
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        QLocale::setDefault(m_locale);
        useDevice(true);
        NetworkTestBase::TearDown();
    }

    // A list on its own, laid out at `width`.
    static std::unique_ptr<PropertiesTableViewController> makeList(double width = 390, double height = 760)
    {
        auto list = std::make_unique<PropertiesTableViewController>();
        // The frame comes before the layout because the table makes its cells for the size it has.
        // With no size there would be no rows for `cellAt` to find.
        list->view()->setFrame(QRectF(0, 0, width, height));
        list->view()->layoutIfNeeded();
        return list;
    }
    // Lays the table out first, so rows changed since the last pass have their cells. The result
    // is null when there is no listing cell at that row, for example with the row out of view, so
    // callers check it before use. Cells are reused, so fetch one again after the rows change.
    static ListingTableViewCell* cellAt(PropertiesTableViewController& list, int row)
    {
        list.tableView->layoutIfNeeded();
        return dynamic_cast<ListingTableViewCell*>(list.tableView->cellForRow(IndexPath(0, row)));
    }

private:
    QLocale m_locale;
};

// The same with the stand-in server and its sample market.
class ResultsListServer : public ResultsList
{
protected:
    void SetUp() override
    {
        ResultsList::SetUp();
        // A fatal failure in `SetUp` makes GoogleTest skip the test body, so a server that did not
        // start gives one clear failure and no run of timeouts. `TearDown` still runs.
        ASSERT_TRUE(server.isRunning());
        // From here the app's own client talks to the local server, so the lists under test go
        // through the real request and parsing code.
        APIClient::setRootURL(server.rootURL());
    }
    void TearDown() override
    {
        // Faults go first, so that nothing the base class does while closing down meets a delayed
        // or failing answer.
        server.clearFaults();
        ResultsList::TearDown();
    }

    // The phone shell in a navigation stack, with its list, after the shell ran a new search.
    struct Phone
    {
        // The navigation controller is the one thing `Phone` owns. `shell` and `list` are plain
        // pointers into it and are good for as long as it lives, so keep the whole struct in the
        // test, not just the list.
        std::unique_ptr<platform::NavigationController> navigation;
        iPhoneRootViewController* shell = nullptr;
        PropertiesTableViewController* list = nullptr;
    };
    // Builds the shell, puts it into a navigation stack, lays it out, takes its list and then runs
    // the search as the search form would. On return the first page is in, the animations have
    // ended and no request of this search is awaited, so a test can start from 20 rows on page 1.
    Phone phoneWithSearch(std::shared_ptr<SearchModel> search = std::make_shared<SearchModel>())
    {
        Phone phone;
        phone.shell = Storyboard::Instantiate::RootVC();
        EXPECT_NE(phone.shell, nullptr);
        // The shell does not ask about notifications: the list is the subject.
        if (phone.shell)
            phone.shell->notificationPermissionsRequested = true;
        phone.navigation = std::make_unique<platform::NavigationController>(phone.shell);
        phone.navigation->view()->setFrame(QRectF(0, 0, 390, 844));
        phone.shell->view()->layoutIfNeeded();
        phone.list = phone.shell->propertiesTableViewController();
        EXPECT_NE(phone.list, nullptr);
        phone.list->view()->layoutIfNeeded();
        // Three states are needed: empty while no answer has come, false for a failed search and
        // true for a good one. A timeout leaves it empty, which `value_or(false)` then reports as
        // a failure too.
        std::optional<bool> done;
        phone.shell->searchViewControllerDidDefineSearch(search, false, false, [&](bool success) { done = success; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }, 10000));
        EXPECT_TRUE(done.value_or(false));
        // Steps the manual clock past the animations that the new rows started, as it would not
        // move by itself.
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        return phone;
    }
    // The phone shell with its search's list loaded, shown in `fixture` (clicks reach shown views only) on the
    // hand-stepped clock.
    bool showLoadedPhone(uitest::ScreenFixture& fixture, Phone& phone)
    {
        // The screen fixture is made in the test body, after `SetUp`, so the manual clock is set
        // once more, whatever mode the fixture left.
        AnimationClock::setMode(AnimationClock::Mode::manual);
        phone = phoneWithSearch();
        // Reported by the return value because GoogleTest's fatal assertions work just in
        // functions that return nothing. Callers wrap the call in `ASSERT_TRUE`, or they would go
        // on to use a null list.
        if (!phone.list || !loads(*phone.list))
            return false;
        fixture.show(phone.navigation.get());
        fixture.screen->show();
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        return true;
    }
    // Waits for a page that is already on its way. If nothing is loading it returns true at once,
    // so a test that must prove a page was asked for checks `isLoading` before calling this. False
    // means the page was still running after 10 seconds.
    static bool loads(PropertiesTableViewController& list)
    {
        const bool ended = testsupport::waitUntil([&] { return !list.isLoading; }, 10000);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        return ended;
    }
    // The market's listings of the default search in `sort`, read from the server directly.
    QList<QString> marketIDs(PropertySortingKey sort)
    {
        // Gives the expected order without going through the list: the same search parameters are
        // posted page by page and the ids gathered as they come. Comparing with it checks both
        // which rows are there and their order.
        QList<QString> ids;
        SearchModel search;
        // Pages count from 1. The upper bound is a stop for a server that kept sending full pages;
        // the usual end is the short page below.
        for (int page = 1; page < 100; ++page) {
            const auto reply = server.request(
                "POST", QStringLiteral("/search/fetch"), QJsonDocument(search.searchJsonParams(page, sort)).toJson());
            // The reply is an array with the listings as its second element. An unreadable body
            // yields an empty array here, which ends the loop and does not crash.
            const QJsonArray listings = QJsonDocument::fromJson(reply.body).array().at(1).toArray();
            // The server sends ids as numbers while a listing's `objectId` is text, so they are
            // turned into strings to be comparable.
            for (const QJsonValue& value : listings)
                ids << QString::number(value.toObject().value(QStringLiteral("id")).toInteger());
            // A page holds 20, so fewer means it was the last. With 45 listings the pages are 20,
            // 20 and 5, and the loop ends on page 3; with exactly 40 it takes a third, empty page
            // to end it.
            if (listings.size() < 20)
                break;
        }
        return ids;
    }
    // What the tablet shell does for a new search: page 1 through the list's view model, pushed in
    // as total pages, count and listings.
    static void pushFirstPage(PropertiesTableViewController& list, std::shared_ptr<SearchModel> search)
    {
        std::optional<APIResponse<SearchResults>> first;
        list.viewModel()->retrievePage(
            1, std::nullopt, search, [&](APIResponse<SearchResults> response) { first = response; });
        // An `ASSERT` in a helper leaves the helper, not the test. The test then goes on with an
        // empty list and fails at its next check.
        ASSERT_TRUE(testsupport::waitUntil([&] { return first.has_value(); }, 10000));
        ASSERT_TRUE(first->isSuccess());
        // The page total and the count go in before the listings, so anything that setting the
        // rows redraws or decides already has the right totals.
        list.setTotalPages(first->value().totalPages);
        list.updateResultsCount(first->value().total);
        list.setProperties(first->value().properties);
    }
    // Keeps the order of the listings, so comparing two results checks the sorting as well as the
    // content.
    static QStringList idsOf(const QList<std::shared_ptr<Property>>& listings)
    {
        QStringList ids;
        for (const auto& listing : listings)
            ids << listing->objectId();
        return ids;
    }

    // GoogleTest makes a new fixture object for each test, so each gets its own server, and
    // accounts, tags and faults of one test do not reach the next. The sample of 300 listings
    // leaves the default search with more than two pages, which the paging test relies on.
    testsupport::StandInServer server { { QStringLiteral("--seed"), QStringLiteral("--seed-size"),
        QStringLiteral("300") } };
};

} // namespace

// ---- The top bar

TEST_F(ResultsList, TopBarCountAndSortTexts)
{
    ListingTopView bar(QRectF(0, 0, 375, 45));
    struct Case
    {
        int count;
        QString unit;
        QString text;
        QString identifier;
    };
    // The unit takes an "s" for every count but 1, zero included. The label groups digits and
    // shows a negative count as 0, while the identifier keeps the plain number: 1234 reads "1,234
    // Listings" but is identified by 1234, and -5 reads "0 Listings" but keeps -5.
    const Case cases[] = {
        { 0, QStringLiteral("Listing"), QStringLiteral("0 Listings"), QStringLiteral("Listing Results: 0") },
        { 1, QStringLiteral("Listing"), QStringLiteral("1 Listing"), QStringLiteral("Listing Results: 1") },
        { 25, QStringLiteral("Listing"), QStringLiteral("25 Listings"), QStringLiteral("Listing Results: 25") },
        { 1234, QStringLiteral("Listing"), QStringLiteral("1,234 Listings"), QStringLiteral("Listing Results: 1234") },
        { 1, QStringLiteral("Item"), QStringLiteral("1 Item"), QStringLiteral("Listing Results: 1") },
        { 3, QStringLiteral("Item"), QStringLiteral("3 Items"), QStringLiteral("Listing Results: 3") },
        { -5, QStringLiteral("Listing"), QStringLiteral("0 Listings"), QStringLiteral("Listing Results: -5") },
    };
    for (const Case& c : cases) {
        bar.setResults(c.count, c.unit);
        EXPECT_EQ(bar.topLabel->text(), c.text);
        EXPECT_EQ(bar.topLabel->accessibilityIdentifier(), c.identifier);
    }

    // A new bar: no sort text, so neither caption nor button.
    EXPECT_TRUE(bar.sortListingButton->isHidden());
    EXPECT_TRUE(bar.sortedBy->isHidden());
    EXPECT_EQ(bar.sortListingButton->accessibilityIdentifier(), QStringLiteral("Sort Button: N/A"));
    // The button shows the text with just the initials in capitals, but its identifier keeps the
    // text as given. A UI test must therefore look for "LEAST EXPENSIVE" in the identifier and
    // "Least Expensive" in the title.
    bar.setSortingText(QStringLiteral("LEAST EXPENSIVE"));
    EXPECT_FALSE(bar.sortListingButton->isHidden());
    EXPECT_FALSE(bar.sortedBy->isHidden());
    EXPECT_EQ(bar.sortListingButton->currentTitle(), QStringLiteral("Least Expensive"));
    EXPECT_EQ(bar.sortListingButton->accessibilityIdentifier(), QStringLiteral("Sort Button: LEAST EXPENSIVE"));

    bar.setNumberOfSelectedListings(4);
    EXPECT_EQ(bar.numberOfSelectedLabel->text(), QStringLiteral("4"));
    EXPECT_EQ(bar.numberOfSelectedLabel->accessibilityIdentifier(), QStringLiteral("Number of selected listings: 4"));

    // The map's bar has no count for good.
    bar.removeListingResults();
    // Setting a count after the label was removed must be harmless, and must not bring the label
    // back. The member is a guarded pointer, so it reads null once the label is gone.
    bar.setResults(9);
    EXPECT_TRUE(bar.topLabel.isNull());
}

TEST_F(ResultsList, TopBarModesRowsAndCallbacks)
{
    signInAs(Role::Client);
    ListingTopView bar(QRectF(0, 0, 375, 45));
    // Starts empty so that the check can tell "called with true" from "not called". The clock is
    // not stepped in between, so a completion that waited for an animation would leave it empty.
    std::optional<bool> finished;
    bar.animateTopView(Mode::none, [&](bool done) { finished = done; });
    EXPECT_EQ(finished, true); // the same mode: at once

    QList<std::pair<Mode, int>> chosen;
    bar.selectOption = [&](Mode mode, int row) { chosen << std::pair { mode, row }; };
    bar.getNumberOfItems = [] { return 3; };
    // The text comes as a variant with an optional selected mark. Row 0 is the current choice, row
    // 1 is not, and row 2 carries a number to show that a value of another type gives an empty row
    // and does not stop the table.
    bar.getTitleAtIndex = [](int row) -> std::pair<QVariant, std::optional<bool>> {
        if (row == 2)
            return { QVariant(42), true }; // not a text: a blank row
        return { QVariant(row == 0 ? QStringLiteral("Newest") : QStringLiteral("Address")), row == 0 };
    };
    // With no mode chosen the table is empty even though the callback offers 3 items; the callback
    // counts in sort mode only.
    EXPECT_EQ(bar.numberOfRows(bar.tableView, 0), 0);
    bar.animateTopView(Mode::sort);
    // The mode changes as soon as the animation starts, so the table already answers for the new
    // mode while the panel opens. Row counts taken in mid-animation depend on this.
    EXPECT_EQ(bar.selectType(), Mode::sort); // before the animation ends
    EXPECT_EQ(bar.numberOfRows(bar.tableView, 0), 3);
    bar.resetTableView(3 * ListingTopView::optionCellHeight);
    EXPECT_EQ(bar.tableHeight(), 207);
    bar.tableView->layoutIfNeeded();
    auto* current = bar.tableView->cellForRow(IndexPath(0, 0));
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current->findChild<platform::Label*>(), nullptr);
    // The labels sit at some depth inside the cells, so the whole table is searched and each flag
    // is raised by any match. The flags are checked after the loops, since a single label that
    // does not match means nothing.
    bool foundSelected = false, foundDeselected = false, foundDot = false;
    for (auto* label : bar.tableView->findChildren<platform::Label*>()) {
        foundSelected |= label->accessibilityIdentifier() == QStringLiteral("cell: selected Newest");
        foundDeselected |= label->accessibilityIdentifier() == QStringLiteral("cell: deselected Address");
    }
    for (auto* view : bar.tableView->findChildren<platform::View*>())
        foundDot |= view->accessibilityLabel() == QStringLiteral("cell: green dot");
    EXPECT_TRUE(foundSelected);
    EXPECT_TRUE(foundDeselected);
    EXPECT_TRUE(foundDot);
    bar.didSelectRow(bar.tableView, IndexPath(0, 0));

    bar.animateTopView(Mode::multiselect);
    // In multiselect mode the rows come from the user's role, not from `getNumberOfItems`, which
    // still says 3 here. A Client has one action.
    EXPECT_EQ(bar.numberOfRows(bar.tableView, 0), 1);
    EXPECT_EQ(bar.allOptions(), QStringList { QStringLiteral("Tag Selected Listings") });
    EXPECT_EQ(bar.allOptionImageNames(), QStringList { QStringLiteral("tag") });
    // The role changes under the bar that is already open. The options are worked out from the
    // current user at each call, so the same bar now lists three actions without being rebuilt.
    signInAs(Role::Broker);
    EXPECT_EQ(bar.allOptions(),
        (QStringList { QStringLiteral("Contact Listing Agents"), QStringLiteral("Create Report"),
            QStringLiteral("Tag Selected Listings") }));
    EXPECT_EQ(bar.allOptionImageNames(),
        (QStringList { QStringLiteral("mail2"), QStringLiteral("file5"), QStringLiteral("tag") }));
    // Titles, images and actions are parallel lists, so the same index must fit in all three. One
    // past the end gives no image, as it gives no action below.
    EXPECT_TRUE(bar.optionImage(1).has_value());
    EXPECT_FALSE(bar.optionImage(3).has_value());
    // A row is chosen by what it does, never by its text.
    EXPECT_EQ(bar.allActions(),
        (QList<ListingBulkAction> { ListingBulkAction::contactListingAgents, ListingBulkAction::createReport,
            ListingBulkAction::tagSelectedListings }));
    EXPECT_EQ(bar.action(1), ListingBulkAction::createReport);
    EXPECT_FALSE(bar.action(3).has_value());
    // A negative row has to be refused as well as one past the end; both come back empty, so the
    // caller has nothing to run.
    EXPECT_FALSE(bar.action(-1).has_value());
    bar.didSelectRow(bar.tableView, IndexPath(0, 1));
    // Both taps arrive through the one callback, each with the mode it was made in. Row numbers
    // repeat between modes, so a receiver must look at the mode before it reads the row.
    EXPECT_EQ(chosen, (QList<std::pair<Mode, int>> { { Mode::sort, 0 }, { Mode::multiselect, 1 } }));

    // Taps reach their callbacks; a missing callback is skipped.
    QList<std::optional<State>> states;
    QList<platform::Button*> closes;
    bar.multiSelectButtonTouched = [&](platform::Button*, std::optional<State> state) { states << state; };
    bar.closeSortButtonTouched = [&](platform::Button* button) { closes << button; };
    bar.selectAllButtonTouched(bar.selectAllButton);
    bar.deselectAllButtonTouched(bar.deselectAllButton);
    bar.handleCloseTapGesture();
    bar.closeSortPanelButtonTouched(bar.closeSortPanelButton);
    // `sortButtonTapped` is the case with no callback set: it must simply return. The taps above
    // went to the two callbacks that are set.
    bar.sortButtonTapped(bar.sortListingButton);
    ASSERT_EQ(states.size(), 2);
    EXPECT_EQ(*states[0], State::selected);
    EXPECT_EQ(*states[1], State::deselected);
    // A tap beside the panel has no button to pass, so it arrives as null, while the close button
    // passes itself. Code in this callback must accept a null button.
    EXPECT_EQ(closes, (QList<platform::Button*> { nullptr, bar.closeSortPanelButton.data() }));
    EXPECT_EQ(bar.selectAllButton->accessibilityIdentifier(), QStringLiteral("Select all button"));
    EXPECT_EQ(listingTopViewSelectTypeFromRawValue(2), Mode::multiselect);
    EXPECT_EQ(listingTopViewSelectTypeFromRawValue(3), std::nullopt);
}

TEST_F(ResultsList, DropDownHeightsFollowTheRowsAndTheRole)
{
    struct Case
    {
        Role role;
        bool sortPanel;
        double height;
    };
    // The height is the 45 of the closed bar plus 54 for each row. A Broker's three actions give
    // 45 + 3 x 54 = 207, a Client's single one 45 + 54 = 99, and 423 stands for seven sort rows.
    // Adding an option to a role or a sort to the panel changes these numbers.
    for (const Case& c :
        { Case { Role::Client, true, 423 }, Case { Role::Broker, false, 207 }, Case { Role::Client, false, 99 } }) {
        signInAs(c.role);
        auto list = makeList();
        if (c.sortPanel) {
            list->showSortPanel(true);
            EXPECT_EQ(list->topView->selectType(), Mode::sort);
        } else {
            // The bar is put into multiselect mode first, because the drop-down lists the rows of
            // the mode the bar is in. The sort panel needs no such step: opening it sets the mode
            // itself.
            list->topView->animateTopView(Mode::multiselect);
            list->showMoreOptionDropdown(true);
        }
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        EXPECT_EQ(list->topViewHeight(), c.height);
        EXPECT_EQ(list->topView->frame().height(), c.height);
        EXPECT_FALSE(list->transparentOverlay->isHidden());
        // `expandTopView` tells what the next tap would do, so it is false while the panel is open
        // and true again once it is closed.
        EXPECT_FALSE(list->expandTopView);
        list->transparentViewTapped();
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        EXPECT_EQ(list->topViewHeight(), 45);
        EXPECT_TRUE(list->transparentOverlay->isHidden());
        EXPECT_TRUE(list->expandTopView);
        // Closing the sort panel ends its mode, but closing the actions leaves the bar in
        // multiselect, as the choice of rows goes on after the drop-down is gone.
        EXPECT_EQ(list->topView->selectType(), c.sortPanel ? Mode::none : Mode::multiselect);
    }
}

// ---- Rows

// One binder fills the rows of every list of listings: a listing with the ids its list gives, and a
// tagged building with the ids made of each label, its text ("N/A" for none) and the item's id.
TEST_F(ResultsList, ARowIsFilledFromItsContentWithItsAccessibilityIDs)
{
    struct Case
    {
        const char* name;
        ListingRowContent content;
        QString tagTitle;
        QString statusID;
        QString addressLabel;
        bool exclusiveShown;
        bool buildingPriceShown;
    };
    // `selected` and `building` are not set here, so this row also shows the defaults: deselected,
    // and with the exclusivity badge in place of a building price.
    ListingRowContent listing;
    listing.id = QStringLiteral("7");
    listing.selectionPrefix = QStringLiteral("lv ");
    listing.tagCount = 3;
    listing.openHouse = QStringLiteral("OH: SUN 1PM");
    listing.status = QStringLiteral("CONTRACT");
    // The identifier is built from this code, not from the visible "CONTRACT", so "Listing Status:
    // contract 7" holds even if the wording on the pill changes.
    listing.statusAccessibilityCode = QStringLiteral("contract");
    listing.exclusive = QStringLiteral("VLT EXCLUSIVE");
    listing.address = QStringLiteral("12 PARK ROW");
    listing.addressAccessibilityID = QStringLiteral("own address id");
    listing.priceAccessibilityID = QStringLiteral("own price id");
    listing.bed = QStringLiteral("2");
    ListingRowContent building;
    building.id = QStringLiteral("501");
    building.selectionPrefix = QStringLiteral("ti ");
    building.selected = true;
    building.building = true;
    // Above the two-digit limit, so the button shows "99+" where the listing's 3 shows as it is.
    // The two spaces before the number belong to the title.
    building.tagCount = 150;
    building.buildingAvgPrice = QStringLiteral("$1,200,000");
    const Case cases[] = {
        { "a listing", listing, QStringLiteral("  3"), QStringLiteral("Listing Status: contract 7"),
            QStringLiteral("lv deselected rb"), true, false },
        { "a building", building, QStringLiteral("  99+"), QStringLiteral("Listing Status: N/A 501"),
            QStringLiteral("ti selected rb"), false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `make` returns a plain pointer that the caller must delete; the unique pointer takes it
        // over, since no table owns this cell.
        std::unique_ptr<ListingTableViewCell> cell(ListingTableViewCell::make());
        cell->resize(375, 330);
        ListingRowBinder::bind(cell.get(), c.content, QImage());
        const QString& id = c.content.id;
        EXPECT_EQ(cell->id, id);
        EXPECT_EQ(cell->tagButton->currentTitle(), c.tagTitle);
        EXPECT_EQ(cell->tagButton->accessibilityIdentifier(), QStringLiteral("TAG BUTTON ") + id);
        EXPECT_EQ(cell->discussButton->accessibilityIdentifier(), QStringLiteral("DISCUSS BUTTON ") + id);
        EXPECT_EQ(cell->openHouseLabel->accessibilityIdentifier(),
            QStringLiteral("OPEN HOUSE: ") + c.content.openHouse.value_or(QStringLiteral("N/A")) + u' ' + id);
        EXPECT_EQ(cell->statusLabel->accessibilityIdentifier(), c.statusID);
        EXPECT_EQ(!cell->exclusiveLabel->isHidden(), c.exclusiveShown);
        EXPECT_EQ(!cell->priceLabelContainer->isHidden(), c.buildingPriceShown);
        // Each branch reads the optional that its row has set. A building has no `exclusive` and
        // the listing has no average price, so reading the other one would dereference an empty
        // optional.
        if (c.buildingPriceShown)
            EXPECT_EQ(cell->buildingPriceLabel->accessibilityIdentifier(),
                QStringLiteral("BUILDING PRICE: ") + *c.content.buildingAvgPrice + u' ' + id);
        else
            EXPECT_EQ(cell->exclusiveLabel->accessibilityIdentifier(),
                QStringLiteral("EXCLUSIVE: ") + *c.content.exclusive + u' ' + id);
        // Checked with `ASSERT` because calling an empty `std::function` on the next line would
        // throw and hide the real cause.
        ASSERT_TRUE(cell->selectionLabelClosure);
        EXPECT_EQ(cell->selectionLabelClosure(c.content.selected), c.addressLabel);
        // The tint is bound along with the texts, so a cell reused for an unselected row does not
        // keep the tint of its last one.
        EXPECT_EQ(cell->transparentOverlay()->isHidden(), !c.content.selected);
    }
}

TEST_F(ResultsList, PillsStackByTheirPriorities)
{
    std::unique_ptr<ListingTableViewCell> cell(ListingTableViewCell::make());
    cell->resize(375, 330);
    cell->layoutIfNeeded();
    struct Case
    {
        const char* name;
        std::optional<QString> openHouse;
        std::optional<QString> status;
        bool statusShown;
        double statusTop;
        double openHouseTop;
    };
    // The first pill starts at 10 and is 28 high, and with a gap of 10 the second starts at 10 +
    // 28 + 10 = 48. With no open house its label moves up to -28, out of sight, and the status
    // takes the place at 10. An open house that is present but empty still holds its place; only
    // an absent one gives it up.
    const Case cases[] = {
        { "both", QStringLiteral("OH: SUN 1PM"), QStringLiteral("CONTRACT"), true, 48, 10 },
        { "status alone rises", std::nullopt, QStringLiteral("CONTRACT"), true, 10, -28 },
        { "an empty open house keeps the slot", QString(), QStringLiteral("SOLD"), true, 48, 10 },
        { "empty status hides", QStringLiteral("OH: SUN"), QString(), false, 48, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cell->setOpenhouse(c.openHouse, QStringLiteral("oh"));
        cell->setStatus(c.status, QColor(Qt::white), QColor(0x1d364d), QStringLiteral("st"));
        EXPECT_EQ(cell->statusLabel->isHidden(), !c.statusShown);
        EXPECT_EQ(cell->openHouseLabel->isHidden(), !c.openHouse.has_value());
        EXPECT_EQ(cell->statusLabel->frame().top(), c.statusTop);
        EXPECT_EQ(cell->openHouseLabel->frame().top(), c.openHouseTop);
        // The status pill's top constraint is raised to 750 when there is text to show and drops
        // to 250 otherwise. That priority decides which of the competing constraints wins, so the
        // value is checked as well as the resulting frames.
        EXPECT_EQ(cell->statusTopPriority(), c.status && !c.status->isEmpty() ? 750 : 250);
        // The height is compared just for a real text, as an absent or empty one has no line to
        // measure.
        if (c.openHouse && !c.openHouse->isEmpty()) {
            EXPECT_EQ(cell->openHouseLabel->frame().height(), 28);
        }
    }
    // A text without both colours leaves the pill's earlier text.
    cell->setStatus(QStringLiteral("SOLD"), QColor(Qt::white), QColor(0x1d364d), std::nullopt);
    cell->setStatus(QStringLiteral("LEAD"), std::nullopt, QColor(Qt::black), std::nullopt);
    EXPECT_EQ(cell->statusLabel->text(), QStringLiteral("SOLD"));

    cell->setExclusive(QStringLiteral("VLT EXCLUSIVE"), QStringLiteral("ex"));
    EXPECT_EQ(cell->exclusiveLabel->frame().height(), 24);
    // The exclusivity pill hangs from the bottom edge, 10 above it, so it keeps its place whatever
    // the two pills at the top do.
    EXPECT_EQ(cell->exclusiveLabel->frame().bottom(), cell->pillsView->frame().height() - 10);

    // Selection: an unselected row shows no tint; the identifiers name the state.
    cell->id = QStringLiteral("77");
    // With no address given, the identifier below has two spaces before the id. Tests that look
    // the button up by identifier have to match that exactly.
    cell->setAddress(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // The second argument turns the animation off, so the state is final at once and can be
    // checked without stepping the clock. The one-argument calls below animate and need `settle`
    // before their checks.
    cell->setCellSelected(false, false);
    EXPECT_TRUE(cell->transparentOverlay()->isHidden());
    EXPECT_EQ(cell->transparentOverlay()->alpha(), 0);
    EXPECT_EQ(cell->selectButton->accessibilityIdentifier(), QStringLiteral("Select button: unselected  77"));
    EXPECT_EQ(cell->transparentOverlay()->accessibilityIdentifier(),
        QStringLiteral("Transparent overlay view color: #37d2be 77"));
    cell->setCellSelected(true);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(cell->transparentOverlay()->alpha(), 1);
    cell->setCellSelected(false);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    // After fading out the overlay is hidden as well as transparent, so it no longer lies over the
    // row.
    EXPECT_TRUE(cell->transparentOverlay()->isHidden());

    // A reused row keeps no info label of its last listing.
    cell->addBasicInfo(QStringLiteral("2 BD"), std::nullopt);
    cell->prepareForReuse();
    EXPECT_TRUE(cell->listingInfoView->stackView3->arrangedSubviews().isEmpty());
    EXPECT_EQ(cell->addressLabel(), nullptr);
}

TEST_F(ResultsList, RowsShowStatusTagsBadgesAndPrices)
{
    signInAs(Role::Broker);
    useDevice(false);
    // The list is made 2400 high so that all four rows are in view together. In a shorter one the
    // last rows might have no cell and `cellAt` would return null.
    auto list = makeList(UIConstants::iPad::Inspector::Width.value(), 2400);
    list->setProperties({
        fixtureListing(QStringLiteral("1"),
            [](Property& p) {
                // A contract with 100 tags, the first count that turns into "99+". The next
                // listing has 99, the last count shown in full.
                p.statusCode = ListingStatusCode::underContract;
                p.setTags(tags(100));
            }),
        fixtureListing(QStringLiteral("2"),
            [](Property& p) {
                p.setTags(tags(99));
                // Equal to the signed-in user's brokerage id "7", though one is a number and the
                // other a text. This is what brings up the exclusivity badge on row 1; the other
                // listings have no brokerage set.
                p.brokerageID = 7;
            }),
        fixtureListing(QStringLiteral("3"),
            [](Property& p) {
                p.statusCode = ListingStatusCode::expired;
                p.isRental = true;
            }),
        fixtureListing(QStringLiteral("4"), [](Property& p) { p.statusCode = ListingStatusCode::sold; }),
    });
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    struct Case
    {
        int row;
        bool statusShown;
        QString status;
        QColor background;
        QString tagTitle;
        bool exclusive;
    };
    // The pill's wording differs from the status name: an expired listing reads "POM". Row 1 keeps
    // the default status, which shows no pill, so its text and colour are not compared.
    const Case cases[] = {
        { 0, true, QStringLiteral("CONTRACT"), QColor(0xff, 0xbf, 0x00), QStringLiteral("  99+"), false },
        { 1, false, QString(), QColor(), QStringLiteral("  99"), true },
        { 2, true, QStringLiteral("POM"), QColor(0xe6, 0xe9, 0xeb), QString(), false },
        { 3, true, QStringLiteral("SOLD"), QColor(0x1d, 0x36, 0x4d), QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ListingTableViewCell* cell = cellAt(*list, c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->statusLabel->isHidden(), !c.statusShown);
        if (c.statusShown) {
            EXPECT_EQ(cell->statusLabel->text(), c.status);
            EXPECT_EQ(cell->statusLabel->backgroundColor().rgb(), c.background.rgb());
        }
        EXPECT_EQ(cell->tagButton->currentTitle(), c.tagTitle);
        EXPECT_EQ(cell->exclusiveLabel->isHidden(), !c.exclusive);
        // The average price belongs to buildings, so a row filled from a listing must keep that
        // container hidden.
        EXPECT_TRUE(cell->priceLabelContainer->isHidden());
        EXPECT_EQ(cell->tagButton->accessibilityIdentifier(), QStringLiteral("TAG BUTTON ") + cell->id);
    }
    ListingTableViewCell* rental = cellAt(*list, 2);
    bool monthly = false;
    // A rental's price ends in "/MO" on the label, while its identifier holds the plain amount and
    // the listing's id. Both must be on the same label, hence the joint condition.
    for (auto* label : rental->listingInfoView->findChildren<platform::Label*>())
        monthly |= label->accessibilityIdentifier() == QStringLiteral("PRICE: 1250000 3")
            && label->text() == QStringLiteral("$1,250,000/MO");
    EXPECT_TRUE(monthly);
    EXPECT_EQ(cellAt(*list, 1)->exclusiveLabel->text(), QStringLiteral("VLT EXCLUSIVE"));
}

TEST_F(ResultsList, TheTagNotificationAddsATagOnceAndIgnoresBadInput)
{
    auto list = makeList();
    const auto a = fixtureListing(QStringLiteral("1")), b = fixtureListing(QStringLiteral("2"));
    list->setProperties({ a, b });
    auto park = std::make_shared<Tag>(QStringLiteral("Park"));
    // A second object with the same name. It stands for a tag that was read anew elsewhere, and
    // shows that tags are matched by what they hold, not by being the same object.
    auto samePark = std::make_shared<Tag>(QStringLiteral("Park"));
    auto post = [](const QVariantMap& info) {
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::AddedOrRemovedTags, info);
    };
    const QVariantMap add { { QStringLiteral("addTag"), true }, { QStringLiteral("tag"), QVariant::fromValue(park) },
        { QStringLiteral("listingIDs"), QStringList { QStringLiteral("1") } } };
    post(add);
    // The same notification can arrive more than once for one action, so a repeat must leave a
    // single tag on the listing.
    post(add);
    QVariantMap again = add;
    again.insert(QStringLiteral("tag"), QVariant::fromValue(samePark));
    post(again);
    EXPECT_EQ(a->tags().size(), 1);
    // The second listing is on show but not named in `listingIDs`, so it stays untagged.
    EXPECT_EQ(b->tags().size(), 0);

    // Missing or mistyped keys change nothing.
    for (const QVariantMap& bad : { QVariantMap { { QStringLiteral("addTag"), true },
                                        { QStringLiteral("listingIDs"), QStringList { QStringLiteral("2") } } },
             QVariantMap { { QStringLiteral("addTag"), QStringLiteral("yes") },
                 { QStringLiteral("tag"), QVariant::fromValue(park) },
                 { QStringLiteral("listingIDs"), QStringList { QStringLiteral("2") } } },
             QVariantMap { { QStringLiteral("addTag"), true }, { QStringLiteral("tag"), QStringLiteral("Park") },
                 { QStringLiteral("listingIDs"), QStringList { QStringLiteral("2") } } },
             QVariantMap { { QStringLiteral("addTag"), true }, { QStringLiteral("tag"), QVariant::fromValue(park) },
                 { QStringLiteral("listingIDs"), QStringLiteral("2") } },
             QVariantMap {} })
        post(bad);
    // Each bad notification is aimed at listing "2", which would gain a tag if one got through.
    // The "yes" case needs a check of the type itself, because Qt converts the string "yes" to
    // true when a variant is read as a bool.
    EXPECT_EQ(b->tags().size(), 0);

    // Built from `again`, so the tag to remove is the second "Park" object although the first one
    // was added. Removing has to match tags in the same way as adding does.
    QVariantMap remove = again;
    remove.insert(QStringLiteral("addTag"), false);
    post(remove);
    EXPECT_EQ(a->tags().size(), 0);
}

TEST_F(ResultsList, RowCallbacksOfAListThatWentDoNothing)
{
    auto list = makeList();
    list->setProperties({ fixtureListing(QStringLiteral("1")), fixtureListing(QStringLiteral("2")) });
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    ListingTableViewCell* cell = cellAt(*list, 1);
    ASSERT_NE(cell, nullptr);
    // The closures are copied out of the cell because the cell may be reused or gone once the rows
    // change. They stand for a tap that was already under way.
    const auto tag = cell->tagButtonClosure;
    const auto discuss = cell->discussButtonClosure;
    const auto select = cell->multiSelectButtonClosure;
    // The rows are emptied while the copied closures still refer to row 1. Each has to look its
    // listing up again and stop when there is none, not index into the old position.
    list->setProperties({});
    tag(nullptr);
    discuss(nullptr);
    select(nullptr);
    // Direct calls with a row past the end and a negative one. Both must return without opening
    // anything or reading outside the list.
    list->presentTagViewController(5);
    list->presentDiscussionsViewController(-1);
    EXPECT_EQ(list->viewModel()->numberOfHashedSelections(), 0);
}

TEST_F(ResultsList, TheEmptyScreenWaitsForAList)
{
    useDevice(false);
    auto list = makeList(375, 700);
    list->tableView->reloadData();
    // Either state will do: the empty screen may not have been made yet, or it may exist and be
    // hidden. What counts is that a reload before the first answer does not claim there are no
    // results.
    EXPECT_TRUE(list->emptyScreen.isNull() || list->emptyScreen->isHidden()); // no list yet on the tablet
    // An empty list that was set differs from no list at all: this one says that the search has
    // ended and found nothing, so the empty screen may show.
    list->setProperties({});
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    list->tableView->reloadData();
    ASSERT_FALSE(list->emptyScreen.isNull());
    EXPECT_FALSE(list->emptyScreen->isHidden());
    EXPECT_EQ(list->emptyScreen->frame().height(), 700 - 48);
    EXPECT_TRUE(list->topView->isHidden());
    list->setProperties({ fixtureListing(QStringLiteral("1")) });
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    list->tableView->reloadData();
    // The screen is kept and just hidden once rows arrive, so the pointer stays valid here and a
    // later empty result can show it again.
    EXPECT_TRUE(list->emptyScreen->isHidden());
}

TEST_F(ResultsList, PullToRefreshWithoutAShellEndsWithTheAlert)
{
    auto list = makeList();
    // There is no shell to run the search, so no answer will ever come to end the refresh. The
    // list must end it by itself, or the top bar would stay disabled and the flag would go on
    // blocking page loads.
    list->pullToRefresh();
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_FALSE(list->isPullToRefreshing);
    EXPECT_TRUE(list->topView->isEnabled());
}

// ---- Against the stand-in server, on the phone through its shell

TEST_F(ResultsListServer, PhoneListPagesToTheEndAndStops)
{
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    // The default search is sorted by date added, which the bar shows as "Newest", so this order
    // is the one the list must follow.
    const QList<QString> market = marketIDs(PropertySortingKey::dateAdded);
    // More than 40 means at least three pages: one from the search, one from scrolling and one or
    // more from the loop below.
    ASSERT_GT(market.size(), 40);
    // Rounds up to whole pages of 20: 45 listings give 64 / 20 = 3, while exactly 40 give 59 / 20
    // = 2.
    const int totalPages = int((market.size() + 19) / 20);
    EXPECT_EQ(list.viewModel()->totalPages, totalPages);
    EXPECT_EQ(idsOf(list.properties()), market.mid(0, 20));
    EXPECT_EQ(list.topView->topLabel->text(), QStringLiteral("%1 Listings").arg(market.size()));
    EXPECT_EQ(list.topView->sortListingButton->currentTitle(), QStringLiteral("Newest"));
    EXPECT_FALSE(phone.shell->searchIsInProgress);
    EXPECT_TRUE(phone.shell->sortButtonEnabled);

    // The first further page comes from scrolling to the end; the rows already shown stay.
    list.tableView->layoutIfNeeded();
    // Holds the listing object itself, so the later comparison is between pointers. It fails if
    // the next page rebuilt the rows already on show, even with equal content.
    const auto firstRow = list.properties().first();
    // Scrolls to the very end, which is what asks for the next page. The lower limit of 0 keeps
    // the offset from turning negative if the rows are shorter than the table.
    list.tableView->setContentOffset(
        QPointF(0, std::max(0.0, list.tableView->contentSize().height() - list.tableView->frame().height())));
    EXPECT_TRUE(list.isLoading);
    ASSERT_TRUE(loads(list));
    EXPECT_EQ(list.properties().size(), 40);
    EXPECT_EQ(list.properties().first(), firstRow);
    EXPECT_EQ(list.tableView->numberOfRows(0), 40);

    // While the shell runs a new search no page is asked for.
    phone.shell->searchIsInProgress = true;
    // The argument is the page already loaded, not the one wanted. After two pages `page` is 2,
    // and a call that is let through would fetch page 3.
    list.loadPage(list.page);
    EXPECT_FALSE(list.isLoading);
    EXPECT_EQ(list.page, 2);
    phone.shell->searchIsInProgress = false;

    // Two ends are needed: the list's own flag and the known number of pages. The `ASSERT` leaves
    // the test on a page that hangs, so the loop cannot go on for ever.
    while (list.shouldTryToLoadNewPage && list.page < totalPages) {
        list.loadPage(list.page);
        ASSERT_TRUE(loads(list));
    }
    EXPECT_EQ(idsOf(list.properties()), market);
    EXPECT_EQ(list.page, totalPages);
    // Past the last page: paging ends without a request.
    list.loadPage(list.page);
    EXPECT_FALSE(list.isLoading);
    EXPECT_FALSE(list.shouldTryToLoadNewPage);
    EXPECT_EQ(list.page, totalPages);

    // A row tap opens the listing through the shell's segue.
    list.didSelectRow(list.tableView, IndexPath(0, 3));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    auto* detail = dynamic_cast<ListingTableViewController*>(phone.navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    // The detail gets the very object from the list, not a copy, so changes made to it there, such
    // as a tag, are also on the row's listing.
    EXPECT_EQ(detail->property, list.properties().at(3));
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}

TEST_F(ResultsListServer, AWrongAnswerStopsPagingAndKeepsTheRows)
{
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    const QStringList before = idsOf(list.properties());
    // Set after the first search, so that one succeeds and there are rows to lose. The next answer
    // arrives but cannot be parsed, which takes a different path from a server error or a lost
    // connection.
    server.setFault(QStringLiteral("/search/fetch"), QJsonObject { { QStringLiteral("garble"), true } });
    list.loadPage(list.page);
    ASSERT_TRUE(loads(list));
    // Paging is switched off after a bad answer; otherwise each further scroll at the end of the
    // list would send the same failing request again.
    EXPECT_FALSE(list.shouldTryToLoadNewPage);
    EXPECT_EQ(idsOf(list.properties()), before);
    EXPECT_FALSE(list.isLoading);
}

TEST_F(ResultsListServer, PullToRefreshRerunsTheShellsSearchAndConnectivityStopsAndResumesPaging)
{
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    // A second page is loaded so that the refresh has something to undo: falling from 40 rows back
    // to 20 proves that the rows were replaced and not added to.
    list.loadPage(list.page);
    ASSERT_TRUE(loads(list));
    ASSERT_EQ(list.properties().size(), 40);

    list.pullToRefresh();
    EXPECT_TRUE(list.isPullToRefreshing);
    list.loadPage(list.page); // no page while the refresh runs
    EXPECT_FALSE(list.isLoading);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list.isPullToRefreshing; }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(list.properties().size(), 20);
    EXPECT_EQ(list.page, 1);
    EXPECT_TRUE(list.shouldTryToLoadNewPage);
    // A refresh that worked must not leave an alert on the list.
    EXPECT_EQ(list.presentedViewController(), nullptr);

    // Going offline cancels the running page: paging stops, the footer goes, the rows stay.
    server.holdAnswers(QStringLiteral("/search/fetch"));
    list.loadPage(list.page);
    ASSERT_TRUE(list.isLoading);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // Nothing has been answered yet, so loading can end here just because the list cancelled the
    // page itself.
    ASSERT_TRUE(loads(list));
    server.liftFault(QStringLiteral("/search/fetch"));
    EXPECT_FALSE(list.shouldTryToLoadNewPage);
    EXPECT_EQ(list.properties().size(), 20);
    // Back online with results on show: scrolling pages again.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    // Coming back online sets the flag and no more. The rows are still there, and the next page is
    // fetched when the user scrolls to the end.
    EXPECT_TRUE(list.shouldTryToLoadNewPage);
}

TEST_F(ResultsListServer, ANewSearchOvertakesARunningPageAndClearsTheSelection)
{
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    ListingTableViewCell* first = cellAt(list, 0);
    ASSERT_NE(first, nullptr);
    first->multiSelectButtonClosure(first->selectButton);
    // The closure is called with a null button on purpose: which row is selected comes from the
    // cell, not from the button that was passed.
    cellAt(list, 1)->multiSelectButtonClosure(nullptr);
    EXPECT_EQ(list.viewModel()->numberOfHashedSelections(), 2);
    EXPECT_EQ(list.topView->selectType(), Mode::multiselect);
    // The tab bar gives way while rows are selected. The end of this test checks that it returns
    // when the new search drops the selection.
    EXPECT_FALSE(phone.shell->isTabBarShown());

    // A slow page 2, then a new search: the page never lands under the new rows.
    server.setFault(QStringLiteral("/search/fetch"), QJsonObject { { QStringLiteral("delay_ms"), 700 } });
    list.loadPage(list.page);
    EXPECT_TRUE(list.isLoading);
    // The delay is lifted before the new search starts, so the new answer can come in ahead of the
    // older page.
    server.clearFaults();
    auto sorted = std::make_shared<SearchModel>();
    sorted->setSort(PropertySortingKey::priceLowestFirst);
    std::optional<bool> done;
    phone.shell->searchViewControllerDidDefineSearch(sorted, false, false, [&](bool success) { done = success; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }, 10000));
    // Without this wait the test could end before the late page arrives, and the checks below
    // would pass without having tested anything.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn()); // the overtaken answer has come and gone
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(idsOf(list.properties()), marketIDs(PropertySortingKey::priceLowestFirst).mid(0, 20));
    EXPECT_FALSE(list.isLoading);
    EXPECT_TRUE(list.shouldTryToLoadNewPage);
    // Counting starts again with the new search. Had the late page been accepted, `page` would be
    // 2 and its rows would follow those of the other sort.
    EXPECT_EQ(list.page, 1);
    EXPECT_EQ(list.viewModel()->numberOfHashedSelections(), 0);
    EXPECT_EQ(list.topView->selectType(), Mode::none);
    EXPECT_TRUE(phone.shell->isTabBarShown());
}

TEST_F(ResultsListServer, SortingReplacesTheRowsAndAFailedSortIsUndone)
{
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    SearchModelManager& manager = SearchModelManager::sharedManager();
    // Sorting works on the manager's current search, so that has to be the shell's model. Clearing
    // the modified mark gives a known start, and the failed sort below must leave the mark as it
    // found it.
    manager.updateCurrentSearch(phone.shell->searchModel());
    manager.currentSearchModel()->setIsModified(false);
    // One row is selected beforehand to show that a new sort drops the selection along with the
    // old rows.
    cellAt(list, 0)->multiSelectButtonClosure(nullptr);

    list.changeSort(PropertySortingKey::priceHighestFirst);
    EXPECT_TRUE(list.sortChangedSinceLastRequestMade);
    // Sent while the first change is still running. It is dropped and not queued, so the final
    // sort is the first one and not the address.
    list.changeSort(PropertySortingKey::address); // waits: ignored
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list.isSortChangeRunning(); }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_EQ(manager.currentSort(), PropertySortingKey::priceHighestFirst);
    EXPECT_EQ(idsOf(list.properties()), marketIDs(PropertySortingKey::priceHighestFirst).mid(0, 20));
    EXPECT_EQ(list.topView->sortListingButton->currentTitle(), QStringLiteral("Most Expensive"));
    EXPECT_EQ(list.viewModel()->numberOfHashedSelections(), 0);
    EXPECT_FALSE(list.sortChangedSinceLastRequestMade);

    // The same sort again sends nothing.
    list.changeSort(PropertySortingKey::priceHighestFirst);
    // Choosing the sort that is already in force starts nothing, so this can be checked at once
    // without waiting.
    EXPECT_FALSE(list.isSortChangeRunning());

    // A failed sort brings the previous order back and offers to retry.
    manager.currentSearchModel()->setIsModified(false);
    const QStringList rows = idsOf(list.properties());
    server.setFault(QStringLiteral("/search/fetch"), QJsonObject { { QStringLiteral("status"), 503 } });
    list.changeSort(PropertySortingKey::address);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list.isSortChangeRunning(); }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    // The failure has to be undone in all the places that hold the sort: the manager, the search
    // model and its modified mark, the rows and the button's title. If one kept the new sort, the
    // next page would come in a different order from the rows on show.
    EXPECT_EQ(manager.currentSort(), PropertySortingKey::priceHighestFirst);
    EXPECT_EQ(manager.currentSearchModel()->sort(), PropertySortingKey::priceHighestFirst);
    EXPECT_FALSE(manager.currentSearchModel()->isModified());
    EXPECT_EQ(idsOf(list.properties()), rows);
    EXPECT_EQ(list.topView->sortListingButton->currentTitle(), QStringLiteral("Most Expensive"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return list.presentedViewController() != nullptr; }, 3000));
}

TEST_F(ResultsListServer, BulkActionsUseTheSelectedListingsOnShow)
{
    signInAs(Role::Broker);
    // The form is made by its scene name, so the scene must be registered before the action asks
    // for it.
    platform::SceneRegistry::shared().registerScene<ContactListingAgentsViewController>(QStringLiteral("Contacts"));
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    // Row 2 is selected before row 0, yet the form must get the ids in the order of the list. The
    // selection is a set of ids, and it is the rows on show that give the order.
    cellAt(list, 2)->multiSelectButtonClosure(nullptr);
    cellAt(list, 0)->multiSelectButtonClosure(nullptr);
    // An id that was selected but has no row any more. It must be left out, as there is no listing
    // to contact anyone about.
    list.viewModel()->updateHashedID(QStringLiteral("999999"), true); // a selection with no listing on show
    list.presentSelectedDropdownVC(0);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    auto* form = dynamic_cast<ContactListingAgentsViewController*>(phone.navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(
        form->listingIDs, (QStringList { list.properties().at(0)->objectId(), list.properties().at(2)->objectId() }));
}

TEST_F(ResultsListServer, CreateReportOpensTheWizardOverTheSelectedListings)
{
    signInAs(Role::Broker);
    Phone phone = phoneWithSearch();
    PropertiesTableViewController& list = *phone.list;
    cellAt(list, 0)->multiSelectButtonClosure(nullptr);
    cellAt(list, 2)->multiSelectButtonClosure(nullptr);
    // Pins the row number used next to its action, which depends on the Broker role. `value(1)`
    // gives an empty text if there is no such row, so the check fails cleanly and does not read
    // outside the list.
    ASSERT_EQ(list.topView->allOptions().value(1), QStringLiteral("Create Report"));
    list.presentSelectedDropdownVC(1);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    auto* wizard = qobject_cast<ReportWizardViewController*>(phone.navigation->topViewController());
    ASSERT_NE(wizard, nullptr);
    QStringList ids;
    for (const Entity& item : wizard->entities())
        ids << item.objectId();
    EXPECT_EQ(ids, (QStringList { list.properties().at(0)->objectId(), list.properties().at(2)->objectId() }));
}

// ---- On the tablet

TEST_F(ResultsListServer, TabletListOpensRowsInTheShellAndPagesAGroupInItsOwnSort)
{
    useDevice(false);
    RecordingShell shell;
    // The list reaches its shell through this manager on the tablet, so the recorder must be in
    // place before the first row is tapped.
    NavigationManager::sharedInstance().setContainer(&shell);
    NavigationManager::sharedInstance().setupDefaultState();
    auto search = std::make_shared<SearchModel>();
    SearchModelManager::sharedManager().updateCurrentSearch(search);
    auto list = makeList(UIConstants::iPad::Inspector::Width.value(), 900);
    pushFirstPage(*list, search);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    list->didSelectRow(list->tableView, IndexPath(0, 1));
    EXPECT_EQ(shell.opened, QStringList { list->properties().at(1)->objectId() });
    // Opening a listing from the list is not a single view: the list stays beside the listing, so
    // the flag must be false when the shell is told.
    EXPECT_EQ(shell.singleViews, QList<bool> { false });

    list->pullToRefresh();
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    // A refresh on the tablet goes to the shell as a newly defined search, with the market reports
    // marked for refreshing. The list does not fetch the rows itself.
    EXPECT_EQ(shell.definedDirty, QList<bool> { true });
    EXPECT_FALSE(list->isPullToRefreshing);

    // A map cluster's listings in a fresh list, in its own sort.
    const QList<QString> market = marketIDs(PropertySortingKey::dateAdded);
    QList<std::shared_ptr<MapPropertyItem>> items;
    // The items carry nothing but an id, as a map pin does, so the list has to fetch the listings.
    // Taking 25 gives one full page of 20 and a second of 5.
    for (const QString& id : market.mid(0, 25))
        items << std::make_shared<MapPropertyItem>(QJsonObject { { QStringLiteral("id"), id } });
    auto group = makeList(UIConstants::iPad::Inspector::Width.value(), 900);
    // Set before the items are handed over, because that call already sends the first request. The
    // group's sort differs from the current search's, which stays at date added.
    group->currentSortForAnnotationDetail = PropertySortingKey::priceLowestFirst;
    group->displayPropertyItems(items);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !group->properties().isEmpty(); }, 10000));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    // The count comes from the 25 items of the group, not from the 20 listings loaded so far.
    EXPECT_EQ(group->topView->topLabel->text(), QStringLiteral("25 Listings"));
    ASSERT_EQ(group->properties().size(), 20);
    // Starts at 1 because each listing is compared with the one before it. Equal prices are
    // allowed, as their order among themselves is not fixed by the sort.
    for (int i = 1; i < 20; ++i)
        EXPECT_LE(group->properties()[i - 1]->price, group->properties()[i]->price);
    group->loadPage(group->page);
    ASSERT_TRUE(loads(*group));
    EXPECT_EQ(group->properties().size(), 25);
    // Both pages are in, so this call finds nothing more to ask for. It ends the paging without a
    // request, as at the end of an ordinary search.
    group->loadPage(group->page);
    EXPECT_FALSE(group->isLoading);
    EXPECT_FALSE(group->shouldTryToLoadNewPage);
}

// ---- The swipeable row

// Clicks on the window where a user would, in the phone shell: the select circle of a row selects it (and
// deselects it) and opens nothing; a guest's tag icon and "Tag Selected Listings" ask them to sign in, and
// choosing to sign in asks for the sign-in screens.
TEST_F(ResultsListServer, TheSelectCircleOnlySelectsAndAGuestsTagButtonsAskToSignIn)
{
    // The screen goes after the shell it shows.
    uitest::ScreenFixture fixture;
    Phone phone;
    // Must be checked before `phone.list` is used: on a failed load the helper returns false and
    // the pointer may be null.
    ASSERT_TRUE(showLoadedPhone(fixture, phone));
    PropertiesTableViewController& list = *phone.list;
    ASSERT_GE(list.tableView->numberOfRows(0), 2);
    // Checks that the widget is shown, clicks it and lets the animations end, so the next check
    // sees a settled screen. An `ASSERT` in here leaves the lambda alone; the test goes on and
    // fails at its next check.
    auto click = [&](QWidget* widget) {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(widget->isVisible());
        uitest::click(widget);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    };
    // An alert can be presented by the list, by a screen on the stack or by the navigation
    // controller, and can lie on top of another presented screen. Each chain is followed to its
    // end, and null means that there is no alert anywhere.
    auto shownAlert = [&]() -> AlertController* {
        QList<platform::ViewController*> screens = phone.navigation->viewControllers();
        screens.prepend(&list); // the list presents over itself, inside the shell
        for (platform::ViewController* screen : screens) {
            for (platform::ViewController* p = screen->presentedViewController(); p; p = p->presentedViewController())
                if (auto* alert = qobject_cast<AlertController*>(p))
                    return alert;
        }
        return qobject_cast<AlertController*>(phone.navigation->presentedViewController());
    };

    // The circle selects, and again while selecting deselects; the stack stays on the list.
    for (const bool selected : { true, false }) {
        SCOPED_TRACE(selected);
        // Fetched anew in each pass, because selecting may reload the rows and leave an older
        // pointer on a reused cell.
        ListingTableViewCell* cell = cellAt(list, 0);
        ASSERT_TRUE(cell);
        click(cell->selectButton);
        EXPECT_EQ(phone.navigation->viewControllers().size(), 1);
        EXPECT_EQ(list.properties().at(0)->isSelected, selected);
        // The listing's own mark and the view model's set of ids are two records of the same
        // choice. Both are checked, since the rows read one and the bulk actions the other.
        EXPECT_EQ(list.viewModel()->numberOfHashedSelections(), selected ? 1 : 0);
    }
    // A click on the row itself still opens the listing.
    ListingTableViewCell* cell = cellAt(list, 1);
    ASSERT_TRUE(cell);
    click(cell);
    EXPECT_EQ(phone.navigation->viewControllers().size(), 2);
    // Without an animation, so the stack is back to one screen at once and the size checks below
    // start from 1.
    phone.navigation->popViewController(false);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });

    // A guest's tag icon and the bulk tag: the sign-in prompt, never an empty tag page.
    ASSERT_EQ(UserManager::sharedManager().currentUserRole(), Role::Unknown);
    int signInRequests = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::ShowSignIn, [&](const platform::Notification&) { ++signInRequests; });
    using Entry = std::function<void()>;
    for (const auto& [name, entry] : { std::pair<const char*, Entry> { "row tag icon",
                                           [&] {
                                               ListingTableViewCell* row = cellAt(list, 0);
                                               ASSERT_TRUE(row);
                                               click(row->tagButton);
                                           } },
             std::pair<const char*, Entry> { "tag selected listings", [&] { list.presentTagSelectedListingsVC(); testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 }); } } }) {
        SCOPED_TRACE(name);
        entry();
        EXPECT_EQ(phone.navigation->viewControllers().size(), 1);
        AlertController* prompt = shownAlert();
        ASSERT_TRUE(prompt);
        EXPECT_EQ(prompt->alertTitle().value_or(QString()).toUpper(), QStringLiteral("PLEASE LOG IN TO ACCESS THIS FEATURE"));
        ASSERT_EQ(prompt->actions().size(), 2);
        // The shared pointer keeps the action alive after the prompt that holds it is dismissed,
        // as its handler is called after that.
        const std::shared_ptr<AlertAction> logIn = prompt->actions().at(1);
        EXPECT_EQ(logIn->title().value_or(QString()).toUpper(), QStringLiteral("LOG IN"));
        const int before = signInRequests;
        // Names the base class so that an override of `dismiss` in the alert is not run. The alert
        // is just taken off the screen, and the action's handler is then called by hand.
        prompt->platform::ViewController::dismiss(false);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        logIn->handler()(*logIn);
        // The count is compared with the one taken in this pass, so each way in must send exactly
        // one request for the sign-in screens.
        EXPECT_EQ(signInRequests, before + 1);
    }
}

// The sort panel's rows and the bar's "Sorted by" word a sort alike: each row chosen by a click through the
// window, the bar then names it as the row did ("Most Expensive", not "Most expensive").
TEST_F(ResultsListServer, TheBarNamesTheSortAsThePanelsRowDid)
{
    uitest::ScreenFixture fixture;
    Phone phone;
    ASSERT_TRUE(showLoadedPhone(fixture, phone));
    PropertiesTableViewController& list = *phone.list;
    ListingTopView& bar = *list.topView;
    // The list starts in "Newest", so this order makes each pick a real change: choosing the sort
    // already in force would send no request. Ending on "Newest" covers the way back to the
    // default.
    for (const QString wanted : { QStringLiteral("Most Expensive"), QStringLiteral("Least Expensive"),
             QStringLiteral("Total Rooms"), QStringLiteral("Newest") }) {
        SCOPED_TRACE(wanted.toStdString());
        ASSERT_TRUE(bar.sortListingButton->isVisible());
        uitest::click(bar.sortListingButton);
        // The clock is stepped inside the condition because the opening animation stands still
        // otherwise, and the wait would run to its limit. The mode alone is not enough, since it
        // changes before the panel is open.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .advanceMs = 1500, .frameMs = 100 });
            return bar.selectType() == Mode::sort && !list.transparentOverlay->isHidden();
        }, 10000));
        platform::TableViewCell* cell = nullptr;
        QStringList rows;
        for (platform::TableViewCell* shown : bar.tableView->visibleCells()) {
            const platform::Label* label = shown->findChild<platform::Label*>();
            rows << (label ? label->text() : QString());
            if (label && label->text() == wanted)
                cell = shown;
        }
        // The message lists the texts of all rows on show, so a changed wording is seen at once in
        // the failure.
        ASSERT_TRUE(cell) << rows.join(u'|').toStdString();
        const QString rowText = wanted;
        uitest::click(cell);
        // Three things have to end: the request for the sort, the closing of the panel and the
        // loading of rows. Starting the next pass earlier could have its choice ignored as coming
        // during a running change.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle({ .advanceMs = 1500, .frameMs = 100 });
            return !list.isSortChangeRunning() && bar.selectType() == Mode::none && !list.isLoading;
        }, 10000));
        EXPECT_EQ(bar.sortListingButton->currentTitle().toStdString(), rowText.toStdString());
        EXPECT_TRUE(bar.sortedBy->isVisible());
    }
}

// A listing tagged in an earlier session (on the same service): a fresh start of the app, with nothing of
// that session kept, shows the tag on the listing's row, in its detail's tags row and as the listing's tags
// that its tag picker starts from.
TEST_F(ResultsListServer, ATaggedListingShowsItsTagOnTheRowAndTheDetailAfterAFreshStart)
{
    uitest::ScreenFixture fixture;
    const QList<QString> ids = marketIDs(PropertySortingKey::dateAdded);
    // The second listing gets the tag and the first stays without one, so two are needed.
    ASSERT_GE(ids.size(), 2);
    const testsupport::StandInServer::Account account = server.createUser(
        QJsonObject { { "email", "tagger@example.com" }, { "first_name", "Tia" }, { "role", "broker" } });
    const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", ids.at(1) },
                                          { "tags", QJsonArray { "Second look" } } } } };
    // The tag is added by a direct request and not through the app, so nothing in the app's memory
    // can know of it. The token makes it this user's tag.
    ASSERT_EQ(server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
                  { { "authorization", account.token.toUtf8() } }).status,
        200);
    auto user = std::make_shared<User>(account.user);
    // The token is set before the user becomes the current one, so that the first requests made
    // for the user already carry it. The search below needs it to get the user's own tags.
    user->setAuthToken(account.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);

    Phone phone = phoneWithSearch();
    ASSERT_TRUE(phone.list);
    ASSERT_TRUE(loads(*phone.list));
    fixture.show(phone.navigation.get());
    fixture.screen->show();
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    PropertiesTableViewController& list = *phone.list;
    // The row numbers used next stand for known ids only if the list has the same order as the
    // market read at the start.
    ASSERT_EQ(idsOf(list.properties()).mid(0, 2), ids.mid(0, 2));
    EXPECT_EQ(cellAt(list, 0)->tagButton->currentTitle(), QString());
    ListingTableViewCell* row = cellAt(list, 1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->tagButton->currentTitle(), QStringLiteral("  1"));

    uitest::click(row);
    // Being on top of the stack is not enough: the detail loads its content after it opens, and
    // its tags row can be looked for just once the table is complete.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        auto* detail = qobject_cast<ListingTableViewController*>(phone.navigation->topViewController());
        return detail && detail->tableViewContentFullyLoaded;
    }, 10000));
    auto* detail = qobject_cast<ListingTableViewController*>(phone.navigation->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->property->objectId(), ids.at(1));
    QStringList carried;
    for (const auto& tag : detail->property->tags())
        carried << tag->originalName;
    EXPECT_EQ(carried, QStringList({ "Second look" })) << "what the tag picker starts from";
    platform::TableView* table = detail->tableViewFor(detail);
    const platform::IndexPath tagsRow = detail->tagsContainerCellIndexPath(detail);
    // A row far down the table has no cell until it is in view, so the table is scrolled there
    // before the cell is asked for. Leaving this out would give a null cell on a short screen.
    table->scrollToRow(tagsRow, platform::TableView::ScrollPosition::middle, false);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    table->layoutIfNeeded();
    auto* tags = dynamic_cast<TagsContainerTableViewCell*>(table->cellForRow(tagsRow));
    ASSERT_TRUE(tags);
    ASSERT_TRUE(tags->isVisible());
    EXPECT_FALSE(tags->messageLabel->isVisible()) << "\"Tap to add tags\" over a tagged listing";
    EXPECT_TRUE(tags->tagListView->isVisible());
    // The count is asserted first, as the next line asks for the text of item 0.
    ASSERT_EQ(detail->tagsContainerTableViewCellNumberOfItems(tags, 0), 1);
    EXPECT_EQ(detail->tagsContainerTableViewCellTextAt(tags, platform::IndexPath(0, 0)).value_or(QString()),
        QStringLiteral("Second look"));
}

TEST_F(ResultsList, SwipeableRowShowsListingsAndBuildingsAndForgetsTheLastOne)
{
    signInAs(Role::Broker);
    std::unique_ptr<PropertyTableViewCell> row(PropertyTableViewCell::make());
    row->setFrame(QRectF(0, 0, 375, 120));
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    row->layoutIfNeeded();
    ASSERT_EQ(row->slideableView()->frame().width(), 375);
    // Fills all that a listing can show, so that the bare one afterwards has something to clear.
    // The expected text joins the three facts: 3 beds, 2.5 baths as "2½" and 1200 as "1,200 FT2".
    const auto listing = fixtureListing(QStringLiteral("5"), [](Property& p) {
        p.beds = 3;
        p.baths = 2.5;
        p.sqft = 1200;
        p.isRental = true;
        p.brokerageID = 7;
        p.coexclusive = true;
        p.nextOpenHouse = QStringLiteral("Sun 1pm");
    });
    row->setUpAppearanceForProperty(*listing);
    EXPECT_EQ(row->basicInfoLabel->text(), QStringLiteral("3 BD  |  2½ BA  |  1,200 FT2"));
    EXPECT_EQ(row->avgPriceLabel->text(), QStringLiteral("PER MONTH"));
    // The co-exclusive mark changes the wording of the badge, but the badge still depends on the
    // brokerage id being the user's own.
    EXPECT_EQ(row->exclusiveLabel->text(), QStringLiteral("VLT CO-EXCLUSIVE"));
    EXPECT_FALSE(row->exclusiveContainer->isHidden());
    EXPECT_EQ(row->openHouseLabel->text(), QStringLiteral("OH: SUN 1PM"));
    EXPECT_EQ(row->ribbonImageView->accessibilityIdentifier(), QStringLiteral("BANNER: Active 5"));

    // The next listing has no address nor neighbourhood: nothing of the last one shows.
    Property bare;
    // Nothing but the id is set. Each field that is empty here has to be cleared by the row
    // itself, with "NONE" in the identifiers, or the last listing's text would stay.
    bare.setObjectId(QStringLiteral("6"));
    row->setUpAppearanceForProperty(bare);
    EXPECT_TRUE(row->addressLabel->text().isEmpty());
    EXPECT_TRUE(row->neighborhoodLabel->text().isEmpty());
    EXPECT_EQ(row->addressLabel->accessibilityIdentifier(), QStringLiteral("ADDRESS: NONE"));
    EXPECT_EQ(row->neighborhoodLabel->accessibilityIdentifier(), QStringLiteral("NEIGHBORHOOD: NONE"));
    EXPECT_TRUE(row->openHouseContainer->isHidden());
    EXPECT_TRUE(row->exclusiveContainer->isHidden());

    Building building { QJsonObject {} };
    building.activeSalesCount = 2;
    // An average of 0 means that there is no price to show, so its container is hidden and no "$0"
    // appears.
    building.averageSalePrice = 0;
    row->setUpAppearanceForBuilding(building);
    EXPECT_EQ(row->listingsText->text(), QStringLiteral("ACTIVE LISTINGS"));
    EXPECT_EQ(row->neighborhoodLabel->text(), QStringLiteral("NA"));
    EXPECT_TRUE(row->priceLabelContainer->isHidden());
    EXPECT_TRUE(row->addressLabel->text().isEmpty());
    // The label is worded by the count: 2 gives "ACTIVE LISTINGS" and 1 gives "ACTIVE LISTING".
    // The same building object is changed and set again, as the row follows changes when it is
    // filled and not by itself.
    building.activeSalesCount = 1;
    building.displayAddress = QStringLiteral("1 Pier Road");
    row->setUpAppearanceForBuilding(building);
    EXPECT_EQ(row->listingsText->text(), QStringLiteral("ACTIVE LISTING"));
    EXPECT_EQ(row->addressLabel->text(), QStringLiteral("1 PIER ROAD"));

    // While closed, the limit is 35 in from the right edge of a row 375 wide: 375 - 35 = 340. Once
    // open it is counted from the leftmost position, 35 to the right of it, so the same short pull
    // decides in either direction.
    EXPECT_EQ(row->pointOfNoReturn(), 340);
    row->setState(State::open);
    EXPECT_EQ(row->pointOfNoReturn(), row->minX() + 35);
    // A row that was left open must come back closed and at x 0, or the next listing would appear
    // already slid aside.
    row->prepareForReuse();
    EXPECT_EQ(row->state(), State::closed);
    EXPECT_EQ(row->slideableView()->frame().x(), 0);
}

// ---- Gallery

namespace {

// The animations are finished first, as that is when rows may still ask for their photos. The
// photos are awaited next, so the picture does not show a row with its image still to come.
void save(QWidget* view, const QString& name)
{
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn()); // photos from the stand-in
    testsupport::saveToGallery(view, name, { .advanceMs = 3000, .frameMs = 1500 });
}

// Every pill combination, a rental, the exclusivity badge of the broker's own brokerage.
QList<std::shared_ptr<Property>> galleryListings()
{
    return {
        fixtureListing(QStringLiteral("101"),
            [](Property& p) {
                p.nextOpenHouse = QStringLiteral("Sun 1pm");
                p.statusCode = ListingStatusCode::underContract;
                p.brokerageID = 7;
                p.setTags(tags(3));
            }),
        fixtureListing(QStringLiteral("102"),
            [](Property& p) {
                // A sold rental with its own price and no bedrooms, which covers the monthly price
                // and the status pill together on one row.
                p.statusCode = ListingStatusCode::sold;
                p.isRental = true;
                p.price = platform::Decimal::fromString(QStringLiteral("3500")).value();
                p.beds = 0;
                p.propertyTypeCode = 540;
            }),
        fixtureListing(QStringLiteral("103"),
            [](Property& p) {
                p.nextOpenHouse = QStringLiteral("Sat 11am");
                p.brokerageID = 7;
                p.coexclusive = true;
            }),
        fixtureListing(QStringLiteral("104"),
            [](Property& p) {
                p.statusCode = ListingStatusCode::temporarilyOffMarket;
                // More than 99, so the picture has a row with the shortened "99+".
                p.setTags(tags(120));
            }),
    };
}

} // namespace

TEST_F(ResultsListServer, Gallery)
{
    signInAs(Role::Broker);
    for (const bool phone : { true, false }) {
        // Set before anything is made in this pass, since the lists take their device when they
        // are built.
        useDevice(phone);
        const QString device = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        const double width = phone ? 390 : UIConstants::iPad::Inspector::Width.value();
        const double height = phone ? 760 : 1100;
        auto search = std::make_shared<SearchModel>();
        SearchModelManager::sharedManager().updateCurrentSearch(search);

        // A page from the stand-in, pushed in as the shells do.
        auto list = makeList(width, height);
        pushFirstPage(*list, search);
        save(list->view(), QStringLiteral("results-list-%1.png").arg(device));

        list->showSortPanel(true);
        save(list->view(), QStringLiteral("results-list-sort-%1.png").arg(device));
        list->showSortPanel(false);
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });

        // Fixture rows, one selected.
        auto rows = makeList(width, height);
        // `setProperties` alone does not set the count in the bar, so the number of fixture rows
        // is given by hand.
        rows->updateResultsCount(4);
        rows->setProperties(galleryListings());
        testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
        rows->viewModel()->setProperties({ rows->properties().at(1) }, true);
        rows->tableView->reloadData();
        // A selected row would go with the multiselect bar. The plain bar is asked for here, so
        // the picture shows the selected row under the usual count and sort.
        rows->topView->animateTopView(Mode::none);
        save(rows->view(), QStringLiteral("results-list-rows-%1.png").arg(device));

        // Two selected, the Broker's actions open.
        rows->viewModel()->setProperties({ rows->properties().at(0) }, true);
        rows->tableView->reloadData();
        rows->showMoreOptionDropdown(true);
        save(rows->view(), QStringLiteral("results-list-multiselect-%1.png").arg(device));

        auto empty = makeList(width, height);
        if (!phone) {
            empty->setProperties({});
        } else {
            // On the phone the shell decides; a shell whose search finished allows it.
            auto* shell = new iPhoneRootViewController;
            // On the phone an empty list alone does not bring up the empty screen. The flag is set
            // before the list gets its shell, so it already holds when the rows are set and
            // reloaded.
            shell->canShowEmptyScreen = true;
            empty->setRootViewController(shell);
            empty->setProperties({});
            empty->tableView->reloadData();
            save(empty->view(), QStringLiteral("results-list-empty-%1.png").arg(device));
            delete shell;
            continue;
        }
        empty->tableView->reloadData();
        save(empty->view(), QStringLiteral("results-list-empty-%1.png").arg(device));
    }

    // The swipeable row: a listing, and a building slid open.
    useDevice(true);
    // Parent of both rows, so Qt deletes them with it. They were made with plain pointers and must
    // not be deleted here as well.
    platform::View canvas;
    canvas.setFrame(QRectF(0, 0, 390, 250));
    canvas.setBackgroundColor(Qt::white);
    auto* listingRow = PropertyTableViewCell::make();
    listingRow->setParent(&canvas);
    listingRow->setFrame(QRectF(0, 0, 390, 120));
    listingRow->setUpAppearanceForProperty(*galleryListings().at(0));
    auto* buildingRow = PropertyTableViewCell::make();
    buildingRow->setParent(&canvas);
    // Placed at 125, which is 5 below the end of the first row, so the two do not touch in the
    // picture.
    buildingRow->setFrame(QRectF(0, 125, 390, 120));
    Building building { QJsonObject {} };
    building.displayName = QStringLiteral("The Harbor House");
    building.sectionOfNeighborhood = QStringLiteral("Harbor");
    building.averageSalePrice = 1850000;
    building.activeSalesCount = 4;
    buildingRow->setUpAppearanceForBuilding(building);
    testsupport::settle({ .advanceMs = 3000, .frameMs = 1500 });
    listingRow->layoutIfNeeded();
    buildingRow->layoutIfNeeded();
    // Runs after the layout because it starts from the frame that the sliding part has by then.
    // `save` steps the clock, so the picture is taken with the row fully open.
    buildingRow->animateOpen(buildingRow->slideableView()->frame());
    save(&canvas, QStringLiteral("property-row-phone.png"));
}
