#include "Veltmoor/App/NavigationManager.h"

#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/Tag.h"
#include "platform/net/HttpTransport.h"

#include "support/PostedWork.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QPointer>

#include <QUrlQuery>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Type = NavigationManager::StateType;
using platform::map::Coordinate;

// Turns a state type into the word used in the expected lists. The enum's value is the index,
// unchecked, so the array must keep the enum's order and grow with it.
QString name(Type type)
{
    static const char* names[] = { "default", "propertyDetail", "buildingDetail", "annotationDetail", "search",
        "contacts", "tags", "discussions", "compare", "myListings" };
    return QString::fromLatin1(names[int(type)]);
}

// The shell's side of every transition, in the order the manager asks for it.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return offline; }
    // The screen is handed over here and nobody shows it, so it is released once deferred
    // deletions are processed. The call leaves no entry in the list.
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { }
    // Records the type of the state being made ready, not of the one being left: going back from a
    // listing to home gives "prepare default".
    void prepareForInterfaceState(InterfaceState& state) override { calls << "prepare " + name(state.type); }
    void updateInterfaceForDefaultState(InterfaceState&, bool didDefineSearch, bool withoutSearch) override
    {
        // The flags come out as digits, so a search just defined reads "home 1 0" and the plain
        // home button "home 0 0".
        calls << QStringLiteral("home %1 %2").arg(didDefineSearch).arg(withoutSearch);
    }
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override
    {
        calls << "listing " + property->objectId();
    }
    void updateInterfaceForBuilding(std::shared_ptr<Building> building) override
    {
        calls << "building " + building->objectId();
    }
    void updateInterfaceForAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override
    {
        calls << QStringLiteral("marker %1").arg(items.size());
    }
    void updateInterfaceForMultipleEntityAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override
    {
        // Worded differently from the plain marker's entry, so a test can tell which of the two
        // marker calls was made.
        calls << QStringLiteral("tagged marker %1").arg(items.size());
    }
    void updateInterfaceWithTaggedEntityLocations(std::shared_ptr<MapPropertyList>) override { calls << "tag locations"; }
    void updateInterfaceForTagSelection() override { calls << "tags"; }
    void returnToState(InterfaceState& state) override
    {
        calls << "return " + name(state.type);
        // Kept as a bare address for comparing identity. It owns nothing, so it means something
        // just as long as the manager or the test still holds that state.
        returnedTo = &state;
    }
    void restoreCurrentState() override { calls << "restore"; }

    // The manager's isOffline passes this on while the shell is registered.
    bool offline = false;
    QStringList calls;
    InterfaceState* returnedTo = nullptr;
};

// Builds a listing without any loading. The default place suits tests that don't care; passing
// std::nullopt gives a listing with no place of its own. The address matters too, since the state
// takes its title from it: number 7 gives "7 Quay Street".
std::shared_ptr<Property> listing(qint64 id, std::optional<Property::Location> location = Property::Location { 40.7, -74 })
{
    auto property = std::make_shared<Property>(QJsonObject { { "id", id } });
    property->location = location;
    property->address = QStringLiteral("%1 Quay Street").arg(id);
    return property;
}

std::shared_ptr<Building> building(qint64 id)
{
    return std::make_shared<Building>(QJsonObject { { "id", id } });
}

// Builds a marker item from an empty object and then sets number and place by hand. The number is
// what ties a marker to the listing with the same id.
std::shared_ptr<MapPropertyItem> located(qint64 id, double latitude, double longitude)
{
    auto item = std::make_shared<MapPropertyItem>(QJsonObject {});
    item->itemId = id;
    item->itemLocation = Coordinate { latitude, longitude };
    return item;
}

// Reads the stack from the bottom up, so home comes first and the newest state last: { "default",
// "tags", "propertyDetail" } is a listing opened from the tags.
QStringList stackOf(const NavigationManager& manager)
{
    QStringList kinds;
    for (const auto& state : manager.previousStates())
        kinds << name(state->type);
    return kinds;
}

// For tests that need no server. They run on the one shared manager, so state left behind by one
// would show up in the next.
class NavigationManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Storyboard::registerScenes();
        // Drops whatever an earlier test in this process left in the manager.
        manager.cleanup();
    }
    void TearDown() override
    {
        // The shell is a member of this fixture and dies with it, so the manager has to let go of
        // its pointer here, before that happens.
        manager.cleanup();
        // Objects released with deleteLater wait for an event loop, and none runs between tests.
        // This carries out their deletion now, so that no screen lives on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A shell registered and its home state set up; the calls of the set-up are forgotten.
    void startShell()
    {
        // The shell goes first: setting up the home state asks a registered shell to prepare it,
        // and that entry is what gets cleared afterwards.
        manager.setContainer(&shell);
        manager.setupDefaultState();
        shell.calls.clear();
    }

    NavigationManager& manager = NavigationManager::sharedInstance();
    RecordingShell shell;
};

// Sets the home state up twice, first without a shell and then with one, and expects one state on
// the stack both times.
TEST_F(NavigationManagerTest, TheHomeStateIsCurrentDefaultAndTheWholeStack)
{
    // Without a shell the home state is still built; nothing is laid out.
    manager.setupDefaultState();
    ASSERT_EQ(manager.previousStates().size(), 1);
    manager.setContainer(&shell);
    manager.setupDefaultState();
    // Setting up asks for the preparation alone. The "home" entry belongs to a later return to the
    // default state.
    EXPECT_EQ(shell.calls, QStringList { "prepare default" });
    ASSERT_EQ(manager.previousStates().size(), 1);
    const auto& home = manager.previousStates().first();
    // Compares pointers, not contents: the current state, the default state and the bottom of the
    // stack are one shared object, so a change through one shows in the others.
    EXPECT_EQ(manager.currentStatePointer(), home);
    EXPECT_EQ(manager.defaultState(), home);
    EXPECT_EQ(home->type, Type::default_);
    EXPECT_EQ(home->title, QStringLiteral("HOME"));
    EXPECT_TRUE(qobject_cast<PropertiesTableViewController*>(home->inspectorView.data()));
}

// Runs a table of cases, each a list of user actions with the stack and the shell's calls expected
// at the end. A new transition can be covered by adding a row.
TEST_F(NavigationManagerTest, TransitionsLeaveTheStackAndAskTheShellInOrder)
{
    using Step = std::function<void(NavigationManager&)>;
    // Each step is a function on the manager, so the same actions can be strung together in any
    // order in the table.
    const Step back = [](NavigationManager& m) { m.shouldReturnToPreviousState(); };
    const Step homeButton = [](NavigationManager& m) { m.willNavigateToDefaultState(); };
    const Step open7 = [](NavigationManager& m) { m.willNavigateToProperty(listing(7), false); };
    const Step open12 = [](NavigationManager& m) { m.willNavigateToBuilding(building(12), false); };
    const Step marker = [](NavigationManager& m) {
        // Two listings at one and the same place, as under a shared marker. The shell is then told
        // of both at once, hence "marker 2" in the table.
        m.willRevealMapAnnotationDetail({ located(1, 40.7, -74), located(2, 40.7, -74) }, Coordinate { 40.7, -74 },
            platform::map::CameraPosition(Coordinate { 40.7, -74 }, 16));
    };
    const Step tags = [](NavigationManager& m) { m.shouldPresentTagsInterface(); };
    struct Case
    {
        const char* name;
        QList<Step> steps;
        QStringList stack;
        QStringList calls;
    };
    // Example, "listing, back": opening listing 7 makes the stack default, propertyDetail and
    // records "prepare propertyDetail", "listing 7". Back removes the top, prepares the state
    // below and hands it over: "prepare default", "return default". The home button drops
    // everything above home in one go and ends with "home 0 0" instead. At home both do nothing.
    // Opening the same listing twice stacks it twice, so it takes two steps back.
    const Case cases[] = {
        { "back at home", { back }, { "default" }, {} },
        { "home button at home", { homeButton }, { "default" }, {} },
        { "listing, back", { open7, back }, { "default" },
            { "prepare propertyDetail", "listing 7", "prepare default", "return default" } },
        { "listing, building, listing, home button", { open7, open12, open7, homeButton }, { "default" },
            { "prepare propertyDetail", "listing 7", "prepare buildingDetail", "building 12", "prepare propertyDetail",
                "listing 7", "prepare default", "home 0 0" } },
        { "the same listing twice", { open7, open7 }, { "default", "propertyDetail", "propertyDetail" },
            { "prepare propertyDetail", "listing 7", "prepare propertyDetail", "listing 7" } },
        { "the same listing twice, back twice", { open7, open7, back, back }, { "default" },
            { "prepare propertyDetail", "listing 7", "prepare propertyDetail", "listing 7", "prepare propertyDetail",
                "return propertyDetail", "prepare default", "return default" } },
        { "back a third time at home", { open7, back, back }, { "default" },
            { "prepare propertyDetail", "listing 7", "prepare default", "return default" } },
        { "marker", { marker }, { "default", "annotationDetail" }, { "prepare annotationDetail", "marker 2" } },
        { "tags, listing", { tags, open7 }, { "default", "tags", "propertyDetail" },
            { "prepare tags", "tags", "prepare propertyDetail", "listing 7" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh home state; otherwise the stack and calls of the row
        // before would be counted in.
        manager.cleanup();
        startShell();
        for (const Step& step : c.steps)
            step(manager);
        EXPECT_EQ(stackOf(manager), c.stack);
        EXPECT_EQ(shell.calls, c.calls);
        // The current state is always the top of the stack.
        EXPECT_EQ(manager.currentStatePointer(), manager.previousStates().last());
    }
}

// Going back must bring the very object that was left, not a new state of the same type, because
// the state carries things such as the map's frame.
TEST_F(NavigationManagerTest, BackBringsTheEarlierStateObjectWithWhatItHad)
{
    startShell();
    // Holds the home state across the transitions, so its identity can be compared at the end.
    const auto home = manager.currentStatePointer();
    // A mark on the home state. A rebuilt state wouldn't have it.
    home->mapFrame = platform::map::MapRect::world();
    manager.willNavigateToProperty(listing(7), false);
    EXPECT_EQ(manager.currentState().title, QStringLiteral("7 Quay Street"));
    manager.shouldReturnToPreviousState();
    EXPECT_EQ(shell.returnedTo, home.get());
    EXPECT_EQ(manager.currentStatePointer(), home);
    EXPECT_TRUE(home->mapFrame);
}

// A listing or building opened from the tags state gets singleEntityView whatever the caller
// passes; from other states the caller's flag is kept.
TEST_F(NavigationManagerTest, AListingFromTheTagsStateIsShownAloneAndOthersKeepTheCallersFlag)
{
    startShell();
    manager.willNavigateToProperty(listing(1), false);
    EXPECT_FALSE(manager.currentState().singleEntityView);
    // The caller's true is kept, just as false was for the listing before, and this time from a
    // listing's state.
    manager.willNavigateToBuilding(building(2), true);
    EXPECT_TRUE(manager.currentState().singleEntityView);
    // From here the state being left is the tags state, so the false passed next comes out as
    // true.
    manager.shouldPresentTagsInterface();
    manager.willNavigateToProperty(listing(3), false);
    EXPECT_TRUE(manager.currentState().singleEntityView);
    // Back to the tags state first. Without this the building would be opened from the listing,
    // and its own false would count.
    manager.shouldReturnToPreviousState();
    manager.willNavigateToBuilding(building(4), false);
    EXPECT_TRUE(manager.currentState().singleEntityView);
}

// A listing may arrive without coordinates. The manager then looks for its number among the
// markers of the state being left.
TEST_F(NavigationManagerTest, AListingWithoutALocationTakesThatOfItsMarker)
{
    startShell();
    auto tagged = std::make_shared<MapPropertyList>(2);
    // Listing 9 is second on purpose: the match has to go by number, as taking the first marker
    // would give 40.6 instead of 40.81.
    tagged->locationItems = QList<std::shared_ptr<MapPropertyItem>> { located(8, 40.6, -73.9), located(9, 40.81, -73.95) };
    // The list is read from the current state at the moment of navigating, so it must be in place
    // before the call.
    manager.currentState().mapEntityList = tagged;
    auto unplaced = listing(9, std::nullopt);
    manager.willNavigateToProperty(unplaced, false);
    EXPECT_EQ(manager.currentState().mapLocation, (Coordinate { 40.81, -73.95 }));
    // A listing with its own location keeps it.
    manager.currentState().mapEntityList = tagged;
    // Marker 8 lies at 40.6, -73.9 in the list, so finding 40.1, -74.1 afterwards shows that the
    // marker wasn't used.
    manager.willNavigateToProperty(listing(8, Property::Location { 40.1, -74.1 }), false);
    EXPECT_EQ(manager.currentState().mapLocation, (Coordinate { 40.1, -74.1 }));
}

TEST_F(NavigationManagerTest, AMarkersListingsAreANewStateWithoutTheTaggedMode)
{
    startShell();
    // Set on the home state to show that the marker's new state starts without it instead of
    // copying it.
    manager.currentState().multipleEntityMode = true;
    manager.willRevealMapAnnotationDetail({ located(1, 1, 1), located(2, 1, 1), located(3, 1, 1) }, Coordinate { 1, 1 },
        platform::map::CameraPosition(Coordinate { 1, 1 }, 14));
    EXPECT_EQ(manager.currentState().type, Type::annotationDetail);
    // The title counts the items handed over: three items give "3 LISTINGS".
    EXPECT_EQ(manager.currentState().title, QStringLiteral("3 LISTINGS"));
    EXPECT_FALSE(manager.currentState().multipleEntityMode);
    EXPECT_TRUE(manager.currentState().mapCamera);
}

// Unlike a plain marker, tagged items don't get a state of their own. The tags state stays on top
// and is marked as modified, and restoring it clears that mark.
TEST_F(NavigationManagerTest, TaggedItemsUnderAMarkerMarkTheStateAndBackThenRestoresIt)
{
    startShell();
    manager.shouldPresentTagsInterface();
    shell.calls.clear();
    manager.willRevealTaggedMapAnnotationDetail({ located(1, 1, 1), located(2, 1, 1) });
    // Still two states: the tagged marker was shown within the tags state.
    EXPECT_EQ(stackOf(manager), QStringList({ "default", "tags" }));
    EXPECT_TRUE(manager.currentState().modified);
    EXPECT_TRUE(manager.currentState().multipleEntityMode);
    manager.shouldRestoreCurrentState();
    EXPECT_FALSE(manager.currentState().modified);
    // No "prepare" comes before the tagged marker, since no state was entered. Restoring does
    // prepare the tags state again before the shell is told to restore it.
    EXPECT_EQ(shell.calls, QStringList({ "tagged marker 2", "prepare tags", "restore" }));
    // Without a shell the state is still marked.
    manager.setContainer(nullptr);
    manager.willRevealTaggedMapAnnotationDetail({ located(1, 1, 1) });
    EXPECT_TRUE(manager.currentState().modified);
}

// Defining a search leads home from wherever the user is and drops the map place kept there. The
// caller's callback gets true when this happens and false when there is no state or no shell to
// work with.
TEST_F(NavigationManagerTest, ADefinedSearchGoesHomeForgetsTheMapPlaceAndSetsOneMarketReportFlag)
{
    for (const bool dirty : { false, true }) {
        SCOPED_TRACE(dirty);
        manager.cleanup();
        startShell();
        const auto home = manager.currentStatePointer();
        // Both kinds of map place are planted on home, so the check further down can tell that
        // both were dropped.
        home->mapFrame = platform::map::MapRect::world();
        home->mapLocation = Coordinate { 40.7, -74 };
        // Leaves home, so the search is defined from a listing and the return to home has
        // something to take off the stack.
        manager.willNavigateToProperty(listing(7), false);
        shell.calls.clear();
        SearchModelManager& searches = SearchModelManager::sharedManager();
        searches.shouldLoadMarketReports = !dirty;
        searches.shouldRefreshMarketReports = dirty;
        // Stays empty until the callback runs, which keeps "not called" apart from an answer of
        // false.
        std::optional<bool> answer;
        QStringList callsAtAnswer;
        manager.didDefineSearchModel(nullptr, dirty, [&](bool defined) {
            answer = defined;
            // A copy taken inside the callback. The list was cleared just before, so an empty copy
            // means the callback ran before the shell was asked for anything.
            callsAtAnswer = shell.calls;
        });
        EXPECT_EQ(answer, true);
        EXPECT_TRUE(callsAtAnswer.isEmpty()); // told before the panes change
        // The first digit is 1 because the way home came from a search. The home button gives 0
        // there.
        EXPECT_EQ(shell.calls, QStringList({ "prepare default", "home 1 0" }));
        EXPECT_EQ(stackOf(manager), QStringList { "default" });
        // The home object itself, which is also the default state, has lost its place.
        EXPECT_EQ(manager.currentStatePointer(), home);
        EXPECT_EQ(manager.defaultState(), home);
        EXPECT_FALSE(home->mapFrame || home->mapLocation);
        EXPECT_EQ(searches.shouldRefreshMarketReports, dirty);
        EXPECT_EQ(searches.shouldLoadMarketReports, !dirty);
    }
    // After sign-out: false, and nothing changes.
    manager.cleanup();
    // The clean-up emptied the stack, so there is a shell in this case but no state to go home to.
    std::optional<bool> answer;
    manager.setContainer(&shell);
    shell.calls.clear();
    manager.didDefineSearchModel(nullptr, false, [&](bool defined) { answer = defined; });
    EXPECT_EQ(answer, false);
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_TRUE(manager.previousStates().isEmpty());
    // The reverse case: a home state exists, but there is no shell to show it.
    manager.setContainer(nullptr);
    manager.setupDefaultState();
    manager.didDefineSearchModel(nullptr, false, [&](bool defined) { answer = defined; });
    EXPECT_EQ(answer, false);
}

// The manager hands out its current state by reference. At home that is also the bottom of the
// stack and the default state, even after a trip to a listing and back.
TEST_F(NavigationManagerTest, ClearingTheMapPlaceThroughTheCurrentStateChangesTheStackAndTheDefaultState)
{
    startShell();
    manager.willNavigateToProperty(listing(7), false);
    manager.willNavigateToDefaultState();
    // The function gets the live state, so the frame it sets can be read through the stack right
    // away.
    manager.updateCurrentState([](InterfaceState& state) { state.mapFrame = platform::map::MapRect::world(); });
    EXPECT_TRUE(manager.previousStates().first()->mapFrame);
    // Clears the frame through the reference. If currentState gave a copy, the two checks below
    // would still find it.
    manager.currentState().mapFrame.reset();
    EXPECT_FALSE(manager.previousStates().first()->mapFrame);
    EXPECT_FALSE(manager.defaultState()->mapFrame);
}

// Without a shell the manager refuses transitions: nothing is stacked and the current state stays.
// Going back is the exception, as the end of this test shows.
TEST_F(NavigationManagerTest, WithoutAShellNothingMovesButTheStackTopAndTheMarks)
{
    // No shell counts as offline.
    EXPECT_TRUE(manager.isOffline());
    manager.setupDefaultState();
    const auto home = manager.currentStatePointer();
    manager.willNavigateToProperty(listing(7), false);
    manager.willNavigateToBuilding(building(8), false);
    manager.willRevealMapAnnotationDetail({ located(1, 1, 1) }, Coordinate { 1, 1 }, platform::map::CameraPosition());
    manager.willNavigateToDefaultState();
    manager.shouldRestoreCurrentState();
    manager.shouldPresentTagsInterface();
    EXPECT_EQ(stackOf(manager), QStringList { "default" });
    EXPECT_EQ(manager.currentStatePointer(), home);
    manager.setContainer(&shell);
    EXPECT_FALSE(manager.isOffline());
    // With a shell registered, the shell's own answer decides, in both directions.
    shell.offline = true;
    EXPECT_TRUE(manager.isOffline());
    shell.offline = false;
    // Puts a listing on the stack while there is still a shell, so that going back without one has
    // something to lose.
    manager.willNavigateToProperty(listing(7), false);
    manager.setContainer(nullptr);
    // Back without a shell loses the top of the stack; the current state stays.
    manager.shouldReturnToPreviousState();
    EXPECT_EQ(stackOf(manager), QStringList { "default" });
    // Here the current state and the top of the stack part: the stack is down to home, while the
    // listing's state is still current.
    EXPECT_EQ(manager.currentState().type, Type::propertyDetail);
}

// Signing out must free the states and the screens they refer to, and leave empty states that the
// next user's shell can replace.
TEST_F(NavigationManagerTest, SigningOutLetsGoOfTheShellTheStatesAndTheirScreens)
{
    startShell();
    // A QPointer turns null when its object is deleted, so it shows whether a screen is gone
    // without keeping it alive.
    QPointer<platform::ViewController> results(manager.currentState().inspectorView.data());
    ASSERT_TRUE(results);
    manager.willNavigateToProperty(listing(7), false);
    // The two plain screens stand for those a shell would attach. They have no parent, so their
    // deletion has to come from the clean-up.
    QPointer<platform::ViewController> detail = new platform::ViewController;
    manager.currentState().inspectorView = detail;
    QPointer<platform::ViewController> fullscreen = new platform::ViewController;
    manager.currentState().fullscreenViewController = fullscreen;
    // Weak, because a shared pointer held here would itself keep the state alive and the check for
    // its end could not succeed.
    const std::weak_ptr<InterfaceState> before = manager.currentStatePointer();

    manager.cleanup();
    // Must come before the checks on the screens, which may be waiting for deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(manager.container());
    EXPECT_TRUE(manager.previousStates().isEmpty());
    EXPECT_FALSE(results || detail || fullscreen);
    EXPECT_TRUE(before.expired());
    // Signed out, the current and the default state are two separate empty objects. Setting up a
    // home state makes them one again.
    EXPECT_NE(manager.currentStatePointer(), manager.defaultState());
    EXPECT_EQ(manager.currentState().type, Type::default_);
    EXPECT_FALSE(manager.currentState().title || manager.defaultState()->title);
    // The next shell sets a new home up.
    manager.setContainer(&shell);
    manager.setupDefaultState();
    EXPECT_EQ(stackOf(manager), QStringList { "default" });
}

// ---- Loads by identifier and tagged locations, against the stand-in ----

class NavigationManagerLoads : public screentest::StandInScreenTest
{
protected:
    // One server with a small seeded set serves all the tests of this fixture.
    static void SetUpTestSuite() { startServer({ QStringLiteral("--seed"), QStringLiteral("--seed-size"), QStringLiteral("30") }); }
    void SetUp() override
    {
        StandInScreenTest::SetUp();
        manager.cleanup();
        manager.setContainer(&shell);
        manager.setupDefaultState();
        shell.calls.clear();
    }
    void TearDown() override
    {
        // Runs before the shell member goes and before the base class takes its own things down.
        manager.cleanup();
        // The server is shared by the suite, so a delay or an error set by one test would
        // otherwise hit the next.
        server->clearFaults();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StandInScreenTest::TearDown();
    }
    // Two listing numbers the stand-in knows.
    QList<qint64> knownListings()
    {
        QList<qint64> ids;
        // Asks for number after number, from 1 to 199, until two have been answered with 200. It
        // can return fewer, so the caller checks the size.
        for (qint64 id = 1; id < 200 && ids.size() < 2; ++id)
            if (server->request("GET", QStringLiteral("/api/v3/listings/%1").arg(id)).status == 200)
                ids << id;
        return ids;
    }

    NavigationManager& manager = NavigationManager::sharedInstance();
    RecordingShell shell;
};

// A load is tied to the navigation that asked for it. A newer navigation or a step back makes its
// answer worthless, and a failed load must not disturb the screen.
TEST_F(NavigationManagerLoads, OnlyTheLatestNavigationOpensItsLoadedListing)
{
    const QList<qint64> ids = knownListings();
    ASSERT_EQ(ids.size(), 2);
    const QString first = QStringLiteral("/api/v3/listings/%1").arg(ids[0]);
    const QString second = QStringLiteral("/api/v3/listings/%1").arg(ids[1]);

    // Two quick taps on two markers, the first answered late: only the second opens.
    server->setFault(first, { { "delay_ms", 600000 } }); // held until the second has opened
    // The two calls differ in their flag as well, so singleEntityView later tells whose navigation
    // won.
    manager.willNavigateToProperty(ids[0], false);
    manager.willNavigateToProperty(ids[1], true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.calls.isEmpty(); }, 10000));
    // An empty object lifts the fault. With the ten-minute delay still set, the wait for
    // outstanding answers could not end in time.
    server->setFault(first, QJsonObject {});
    // Gives a late answer the chance to arrive, so the list below would show a second listing if
    // it were still accepted.
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(shell.calls, QStringList({ "prepare propertyDetail", QStringLiteral("listing %1").arg(ids[1]) }));
    EXPECT_TRUE(manager.currentState().singleEntityView);
    EXPECT_FALSE(manager.pendingLoad());

    // Back (or home, a push, a new search, sign-out) drops a load still pending.
    shell.calls.clear();
    server->setFault(second, { { "delay_ms", 600000 } }); // held until the load was dropped
    manager.willNavigateToProperty(ids[1], false);
    // Makes sure a load really is under way; otherwise the step back would have nothing to drop
    // and the test would prove little.
    ASSERT_TRUE(manager.pendingLoad());
    manager.shouldReturnToPreviousState();
    EXPECT_FALSE(manager.pendingLoad());
    server->setFault(second, QJsonObject {});
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    // The step back also leaves the listing opened earlier, which is where these two entries come
    // from.
    EXPECT_EQ(shell.calls, QStringList({ "prepare default", "return default" }));
    EXPECT_EQ(stackOf(manager), QStringList { "default" });

    // A failed load leaves everything as it was.
    shell.calls.clear();
    server->setFault(first, { { "status", 500 } });
    manager.willNavigateToProperty(ids[0], false);
    // A failure makes no call on the shell, so the end of the pending load is the sign to wait
    // for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !manager.pendingLoad(); }, 10000));
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_EQ(stackOf(manager), QStringList { "default" });
}

// A building can be asked for by number or by text. In both cases the state is pushed once the
// building is there, not when it is asked for.
TEST_F(NavigationManagerLoads, ABuildingByNumberOrByTextOpensOnceLoaded)
{
    manager.willNavigateToBuilding(1, false);
    ASSERT_TRUE(manager.pendingLoad());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.calls.isEmpty(); }, 10000));
    EXPECT_EQ(shell.calls, QStringList({ "prepare buildingDetail", "building 1" }));
    shell.calls.clear();
    // Any text is asked for as an identifier; one that names no building changes nothing.
    manager.willNavigateToBuilding(QStringLiteral("the-granary"), true);
    ASSERT_TRUE(manager.pendingLoad());
    // The text goes into the path as it is, without being looked up or turned into a number first.
    EXPECT_TRUE(manager.pendingLoad()->url().path().endsWith(QStringLiteral("/building/the-granary")))
        << manager.pendingLoad()->url().toString().toStdString();
    // Even a text made of words is sent with "slug" at 0, so the server takes it as an identifier.
    EXPECT_EQ(QUrlQuery(manager.pendingLoad()->url()).queryItemValue(QStringLiteral("slug")), QStringLiteral("0"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !manager.pendingLoad(); }, 10000));
    EXPECT_TRUE(shell.calls.isEmpty());
    // The building opened before is still on top; the unknown one added no state.
    EXPECT_EQ(stackOf(manager), QStringList({ "default", "buildingDetail" }));
    manager.willNavigateToBuilding(QStringLiteral("1"), true);
    ASSERT_TRUE(manager.pendingLoad());
    // The identifier goes as text, not as a slug (the search's token may ride along).
    EXPECT_EQ(QUrlQuery(manager.pendingLoad()->url()).queryItemValue(QStringLiteral("slug")), QStringLiteral("0"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.calls.isEmpty(); }, 10000));
    EXPECT_TRUE(manager.currentState().singleEntityView);
    // The text "1" names the same building as the number 1, yet it gets a second state, just as a
    // listing opened twice does.
    EXPECT_EQ(stackOf(manager), QStringList({ "default", "buildingDetail", "buildingDetail" }));
}

// The current state here is home, so handing over a tag leaves the shell unasked and the state's
// mode untouched.
TEST_F(NavigationManagerLoads, TaggedLocationsAreAskedForOnlyInTheTagsState)
{
    Tag favourites;
    favourites.name = favourites.originalName = QStringLiteral("Favorites");
    manager.shouldUpdateInterface({ favourites });
    // Were a request sent all the same, its answer would be in before the checks below.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_FALSE(manager.currentState().multipleEntityMode);
}

} // namespace
