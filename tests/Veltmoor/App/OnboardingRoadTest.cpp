// The first-time tours as a new user meets them on the phone, against the stand-in server: the welcome tour over
// the results list, the charts tour after a first chart, the listing detail's share-button hint, the compare hint
// once a listing is on the list, and the account panel's tour button; with the four flags read after each step and
// a picture of every hint (gallery/onboarding-*.png). Also when each tour holds back.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/Reachability.h"
#include "platform/ui/CoachMarksOverlayView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableView.h"

#include "support/Gallery.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/ShowOnDevice.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QTest>

#include <gtest/gtest.h>

using Mode = iPhoneRootViewController::Mode;

namespace {

// The four flags, in the order "InitialStory", "ChartsViewFirstChartCreatedStory",
// "CompareViewSingleFirstTimeLoadedStory", "PropertyDetailViewSingleFirstTimeLoadedStory".
QString flags()
{
    // A flag that was never stored counts as 0, so a new user reads "0000". "1101" means that the
    // welcome, charts and listing tours were recorded and the compare hint was not.
    QString out;
    for (const char* key : { "InitialStory", "ChartsViewFirstChartCreatedStory", "CompareViewSingleFirstTimeLoadedStory",
             "PropertyDetailViewSingleFirstTimeLoadedStory" })
        out += platform::PreferenceStore::standard().boolValue(QString::fromLatin1(key)).value_or(false) ? u'1' : u'0';
    return out;
}

// The text of the hint now on screen. Without a controller, without a body, or with a body of
// another kind it is empty, so a comparison fails plainly instead of crashing.
QString bodyText(const platform::CoachMarksController* controller)
{
    auto* body = qobject_cast<HintTextView*>(controller ? controller->currentBody() : nullptr);
    return body ? body->titleLabel()->text() : QString();
}

// Each test begins as a new user with a fresh account, no recorded tours and an empty comparison.
class OnboardingRoad : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "300" }, 30000); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        // Fixes the network status, so the tours don't depend on the connection of the machine the
        // tests run on.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        // A new user: no tour shown yet.
        testsupport::clearFirstTimeTours();
        // The stored flags are one half of what is remembered; the manager's own session state is
        // the other, and it has to go as well.
        OnboardingProcessManager::sharedManager().reset();
        // Must come before the comparison is touched, so that the purge and later saves work in
        // the test's own directory.
        platform::FileLocations::setRoot(m_dir.path());
        CompareManager::resetSharedForTesting();
        CompareManager::sharedManager().purgeCompareCacheFromDisk();
        // Counts across the tests of the suite. They share one server, so each needs an account
        // under another address.
        static int accounts = 0;
        const auto account = server->createUser(
            { { "email", QStringLiteral("onboarding%1@example.com").arg(++accounts) }, { "first_name", "Robin" },
                { "role", "broker" } });
        auto user = std::make_shared<User>(account.user);
        // The token comes from the server's answer and goes onto the user before the sign-in, so
        // later requests can carry it.
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        loadRegions();
    }
    void TearDown() override
    {
        // The window and its screens go first, while the managers they use are still in place.
        ui.reset();
        CompareManager::resetSharedForTesting();
        OnboardingProcessManager::sharedManager().reset();
        StandInScreenTest::TearDown();
    }

    // Starts the phone shell in a real window and returns once the results list shows its search.
    // The return value can be null, so callers check it.
    iPhoneRootViewController* launch()
    {
        iPhoneRootViewController* root = screentest::launchPhoneShell(ui, platform::DeviceProfile::phone(),
            [](iPhoneRootViewController* shell) { shell->notificationPermissionsRequested = true; });
        if (!root)
            return nullptr;
        // The taps go through the window, so it has to be on screen before a test clicks.
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        EXPECT_TRUE(testsupport::waitUntil([&] { return screentest::listsItsSearch(root); }, 20000));
        testsupport::settle();
        return root;
    }
    void picture(const QString& name)
    {
        testsupport::saveToGallery(ui->screen.get(), name);
    }
    // A tap on the dimmed overlay, through the window, away from the step's body.
    void tapOverlay(platform::CoachMarksController* controller)
    {
        // A failed ASSERT in a helper leaves just the helper. The calling test carries on, and its
        // own checks have to catch the rest.
        ASSERT_TRUE(controller && controller->overlay());
        QWidget* body = controller->currentBody();
        const double height = controller->overlay()->height();
        // Picks the half of the overlay that the hint doesn't occupy. With an overlay 800 high and
        // a body centred at 600, the tap goes to (3, 3); centred at 200, it goes to (3, 797).
        // Without a body it goes to the bottom.
        const bool bodyLow = body && body->geometry().center().y() > height / 2;
        uitest::click(controller->overlay(), QPointF(3, bodyLow ? 3 : height - 3));
        // The next step's body and arrow have to be in place before anyone asks for the current
        // step.
        testsupport::settle();
    }
    // Taps the tour away, a picture of each step first when named.
    void walkTour(platform::CoachMarksController* controller, int steps, const QString& pictures = {})
    {
        ASSERT_TRUE(controller && controller->isStarted());
        // Checked before the first tap: with a wrong count the loop would tap too few or too many
        // times.
        ASSERT_EQ(controller->numberOfSteps(), steps);
        // The pictures wait for the screen's own fades (row photos, the loading HUD) to end.
        if (!pictures.isEmpty())
            ASSERT_TRUE(testsupport::waitUntil([&] {
                // Settling inside the condition lets the screen work on between two looks at the
                // loading HUD.
                testsupport::settle();
                return !ZarHUD::sharedHUD().isVisible();
            }));
        if (!pictures.isEmpty())
            ASSERT_TRUE(testsupport::waitUntilPhotosAreIn());
        for (int i = 0; i < steps; ++i) {
            // One tap must move the tour on by exactly one step.
            EXPECT_EQ(controller->currentIndex(), i);
            // A name with %1 gives each step its own picture, numbered from 1, as in
            // "onboarding-charts-1-phone.png". A name without it is used for every step.
            if (!pictures.isEmpty())
                picture(pictures.contains(QLatin1String("%1")) ? pictures.arg(i + 1) : pictures);
            tapOverlay(controller);
        }
        // The tap on the last step closes the tour, so nothing is left running for what the test
        // does next.
        EXPECT_FALSE(controller->isStarted());
    }
    // Opens a listing from the results. The list must be the sole screen on the navigation stack,
    // since a stack of two is taken as the sign that the listing is there.
    ListingTableViewController* openListing(iPhoneRootViewController* root, int row)
    {
        auto* navigation = root->navigationController();
        PropertiesTableViewController* list = root->propertiesTableViewController();
        // Lays the rows out first, so there is a row to tap.
        list->tableView->layoutIfNeeded();
        list->tableView->tapRow({ 0, row });
        EXPECT_TRUE(testsupport::waitUntil([&] { return navigation->viewControllers().size() == 2; }, 5000));
        auto* listing = qobject_cast<ListingTableViewController*>(navigation->topViewController());
        EXPECT_TRUE(listing);
        if (listing)
            EXPECT_TRUE(testsupport::waitUntil(
                [&] { return listing->tableView && listing->tableView->numberOfSections() > 0; }, 10000));
        return listing;
    }
    // Presents a newly made compare screen each time, as a user opening it again would get.
    // Returns null when the screen or its tour controller doesn't appear.
    CompareViewController* openCompare(iPhoneRootViewController* root)
    {
        // A screen dismissed earlier has to be gone before the next one is presented.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController(); }, 5000));
        platform::NavigationController* stack = Storyboard::Instantiate::Compare::NavigationVC();
        EXPECT_TRUE(stack);
        if (!stack)
            return nullptr;
        root->present(stack, false);
        testsupport::settle();
        // value(0) gives null for an empty stack, where at(0) would not be allowed.
        auto* compare = qobject_cast<CompareViewController*>(stack->viewControllers().value(0));
        EXPECT_TRUE(compare && testsupport::waitUntil([&] { return compare->coachMarksController() != nullptr; }, 5000));
        return compare && compare->coachMarksController() ? compare : nullptr;
    }

    // Null until a test launches the phone or builds its own device. TearDown releases it.
    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

// Walks one user through all the tours in a row. The parts build on each other: the flags only
// grow, so each part relies on what the ones before it recorded.
TEST_F(OnboardingRoad, ANewUserMeetsEachTourOnceAndTheFlagsFollow)
{
    auto& manager = OnboardingProcessManager::sharedManager();
    // 1. The first appearance in the list mode: the welcome tour, recorded at once.
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    // The root uses this one controller for both the welcome and the charts tour. The listing and
    // compare screens have their own.
    CoachMarksController* tours = root->coachMarksController();
    ASSERT_TRUE(tours);
    EXPECT_TRUE(tours->isStarted());
    EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStory);
    EXPECT_TRUE(manager.initialStoryWasShownDuringSession);
    // The flag is set when the tour starts, before a single step has been tapped. A user who quits
    // halfway won't see it again.
    EXPECT_EQ(flags(), QStringLiteral("1000"));
    EXPECT_EQ(bodyText(tours), QStringLiteral("EDIT SEARCH FILTERS OR SEARCH FOR A SPECIFIC ADDRESS"));
    walkTour(tours, 4, QStringLiteral("onboarding-welcome-%1-phone.png"));

    // Later appearances and child switches start nothing.
    manager.readyToShowStep(root);
    root->swapTo(Mode::map);
    testsupport::settle();
    root->swapTo(Mode::list);
    testsupport::settle();
    EXPECT_FALSE(tours->isStarted());
    EXPECT_EQ(flags(), QStringLiteral("1000"));

    // 2. The first chart on the MARKET REPORTS tab: the charts tour.
    root->swapTo(Mode::charts);
    testsupport::settle();
    // Reports the chart to the manager directly, so the test doesn't depend on a chart being
    // drawn.
    manager.chartSuccessfullyCreatedOnChartView();
    EXPECT_EQ(manager.currentStory, OnboardingStory::ChartsViewFirstChartCreatedStory);
    EXPECT_EQ(flags(), QStringLiteral("1100"));
    EXPECT_EQ(bodyText(tours),
        QStringLiteral("DON'T FORGET... THE SAME SEARCH APPLIES HERE TOO. CHARTS ALWAYS REFLECT YOUR FILTERS"));
    walkTour(tours, 3, QStringLiteral("onboarding-charts-%1-phone.png"));
    manager.chartSuccessfullyCreatedOnChartView();
    EXPECT_FALSE(tours->isStarted()) << "once";

    // 3. The account panel's tour button, in the map mode, any number of times, recording nothing.
    root->swapTo(Mode::map);
    testsupport::settle();
    // Twice, because the tour started by hand must not be stopped by the recorded flag, nor by
    // having run before.
    for (int time = 0; time < 2; ++time) {
        manager.startInitialStory(true);
        EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStoryManuallyStarted);
        ASSERT_TRUE(tours->isStarted());
        // The tour runs over the mode the user is in and doesn't switch to the list.
        EXPECT_EQ(root->selectedMode(), Mode::map);
        walkTour(tours, 4, time == 0 ? QStringLiteral("onboarding-welcome-manual-map-phone.png") : QString());
    }
    // The manual story has a name of its own, and nothing may be stored under it.
    EXPECT_FALSE(platform::PreferenceStore::standard().contains(QStringLiteral("InitialStoryManuallyStarted")));
    EXPECT_EQ(flags(), QStringLiteral("1100"));

    // 4. The first listing detail: after its buttons bounce, the share-button hint.
    root->swapTo(Mode::list);
    testsupport::settle();
    ListingTableViewController* listing = openListing(root, 0);
    ASSERT_TRUE(listing && listing->coachMarksController());
    // The hint waits for the buttons' movement to end, so it can't be checked right after opening.
    ASSERT_TRUE(testsupport::waitUntil([&] { return listing->coachMarksController()->isStarted(); }, 10000));
    EXPECT_EQ(flags(), QStringLiteral("1101"));
    CoachMarksController* hint = listing->coachMarksController();
    EXPECT_EQ(bodyText(hint),
        QStringLiteral("DISCUSS THIS WITH YOUR CLIENT OR AGENT. WE'LL ORGANIZE YOUR MESSAGES BY PERSON & LISTING."));
    ASSERT_TRUE(listing->shareButton);
    // The button's place in window coordinates, which is what the mark is compared with.
    const QRectF share(listing->shareButton->mapTo(ui->window, QPoint(0, 0)), listing->shareButton->size());
    ASSERT_TRUE(hint->currentMark().cutoutPath);
    // The cutout is a point, not an area: the middle of the button's top edge, where the arrow is
    // to aim. A button 40 wide at x 300 and y 700 gives (320, 700) with no width or height.
    EXPECT_EQ(hint->currentMark().cutoutPath->boundingRect(), QRectF(share.center().x(), share.top(), 0, 0));
    walkTour(hint, 1, QStringLiteral("onboarding-listing-phone.png"));
    // Without the share button's outlet: a plain mark with the listing's gaps and the library's margin, and the
    // hint all the same; beyond the one step, an empty body and no arrow.
    QPointer<CircleButton> outlet = listing->shareButton;
    // Takes the outlet away and asks the listing for its mark directly, without running the tour.
    // The pointer saved above puts the button back afterwards.
    listing->shareButton = nullptr;
    const platform::CoachMark bare = listing->coachMarkAt(hint, 0);
    EXPECT_FALSE(bare.viewOfInterest);
    EXPECT_FALSE(bare.cutoutPath);
    EXPECT_EQ(bare.horizontalMargin, platform::CoachMark::defaultHorizontalMargin);
    EXPECT_EQ(bare.gapBetweenCoachMarkAndCutoutPath, 6);
    EXPECT_EQ(bare.gapBetweenBodyAndArrow, 0);
    // Index 0 is the listing's one step, with text and arrow. Index 1 lies past the end and must
    // still give a body, but with no text and no arrow.
    for (const int index : { 0, 1 }) {
        const platform::CoachMarkViews views = listing->coachMarkViewsAt(hint, index, bare);
        auto* body = dynamic_cast<HintTextView*>(views.body);
        ASSERT_TRUE(body);
        EXPECT_EQ(body->titleLabel()->text().isEmpty(), index == 1);
        EXPECT_EQ(views.arrow != nullptr, index == 0);
        // No overlay has taken these views over, so the test owns them and has to delete them
        // itself.
        if (views.arrow)
            delete views.arrow->arrowView();
        delete body;
    }
    listing->shareButton = outlet;
    // Back to the list, as openListing counts on a stack with one screen.
    root->navigationController()->popViewController(false);
    testsupport::settle();
    ListingTableViewController* second = openListing(root, 1);
    ASSERT_TRUE(second);
    // Its page has loaded and come to rest, where the first one started its tour.
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    testsupport::settle();
    // Not starting can be judged only once the moment for starting has passed, hence the waits
    // before this line.
    EXPECT_FALSE(second->coachMarksController()->isStarted()) << "recorded";
    root->navigationController()->popViewController(false);
    testsupport::settle();

    // 5. QUICK COMPARE: nothing while the list is empty (asked again each time), then once with a listing.
    CompareViewController* compare = openCompare(root);
    ASSERT_TRUE(compare && compare->coachMarksController());
    EXPECT_FALSE(compare->coachMarksController()->isStarted());
    // The story is set even though nothing is shown, while the flag stays off. That is why the
    // hint gets another chance at the next opening.
    EXPECT_EQ(manager.currentStory, OnboardingStory::CompareViewSingleFirstTimeLoadedStory);
    EXPECT_EQ(flags(), QStringLiteral("1101"));
    // The root decides its number of steps from the manager's current story, which now belongs to
    // the compare screen.
    EXPECT_EQ(root->numberOfCoachMarks(tours), 0) << "the root's tour answers no steps after another story";
    root->dismiss(false, std::function<void(bool)>());
    testsupport::settle();
    // The first listing of the results already loaded, so the comparison holds a real one.
    auto first = root->propertiesTableViewController()->properties().value(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(CompareManager::sharedManager().addPropertyToItemsInComparison(first));
    compare = openCompare(root);
    ASSERT_TRUE(compare);
    ASSERT_TRUE(testsupport::waitUntil([&] { return compare->coachMarksController()->isStarted(); }, 5000));
    EXPECT_EQ(flags(), QStringLiteral("1111"));
    EXPECT_EQ(bodyText(compare->coachMarksController()),
        QStringLiteral("SWIPE UP TO REMOVE A PROPERTY. SWIPE RIGHT TO SEE OTHERS YOU'VE ADDED."));
    walkTour(compare->coachMarksController(), 1, QStringLiteral("onboarding-compare-phone.png"));
    root->dismiss(false, std::function<void(bool)>());
    testsupport::settle();
    // The comparison still has its listing, so this time it is the recorded flag that keeps the
    // hint away.
    compare = openCompare(root);
    ASSERT_TRUE(compare);
    EXPECT_FALSE(compare->coachMarksController()->isStarted());
    root->dismiss(false, std::function<void(bool)>());
    testsupport::settle();

    // 6. The next start of the app shows none of them.
    manager.reset();
    // Resetting the manager clears what it knew of the session, while the stored flags stay, as
    // they would across a restart.
    iPhoneRootViewController* again = launch();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->coachMarksController()->isStarted());
    // The welcome tour didn't run in this new session, which is a separate matter from its stored
    // flag.
    EXPECT_FALSE(manager.initialStoryWasShownDuringSession);
    EXPECT_EQ(flags(), QStringLiteral("1111"));
}

// Tries the modes one by one with an unseen welcome tour, then with another tour in the way, and
// checks that a tour held back is not recorded as shown.
TEST_F(OnboardingRoad, TheWelcomeTourWaitsForTheListAndForAnyTourInProgress)
{
    auto& manager = OnboardingProcessManager::sharedManager();
    // Launched with the welcome tour already seen, then forgotten, so the modes can be tried one by one.
    manager.markStoryShown(OnboardingStory::InitialStory);
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    CoachMarksController* tours = root->coachMarksController();
    EXPECT_FALSE(tours->isStarted());
    // With the flag gone the tour counts as unseen again, but the launch is over, so a switch of
    // modes has to bring it up.
    platform::PreferenceStore::standard().remove(QStringLiteral("InitialStory"));

    DebugManager::setEnabled(true);
    // Taken just before the switch, because the count runs on and other lines may already be in
    // it.
    const int lines = DebugManager::lineCount();
    root->swapTo(Mode::map);
    testsupport::settle();
    EXPECT_FALSE(tours->isStarted());
    EXPECT_GT(DebugManager::lineCount(), lines) << "the map mode's debug line";
    // Debug output is a global switch, so it is turned off again for what follows.
    DebugManager::setEnabled(false);
    root->swapTo(Mode::charts);
    testsupport::settle();
    EXPECT_FALSE(tours->isStarted());
    EXPECT_EQ(flags(), QStringLiteral("0000"));

    // A running tour (the tour button's) holds back the welcome tour and the charts tour alike; the charts tour
    // leaves the running tour's steps alone and tries again at the next chart.
    manager.startInitialStory(true);
    ASSERT_TRUE(tours->isStarted());
    // Moves on to the second step. A tour restarted by the chart would be back at step 0, and
    // index 1 shows that this one was left alone.
    tapOverlay(tours);
    manager.chartSuccessfullyCreatedOnChartView();
    // The chart must not change the story either, since the root answers for its steps by the
    // current story.
    EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStoryManuallyStarted);
    EXPECT_EQ(tours->numberOfSteps(), 4);
    EXPECT_EQ(tours->currentIndex(), 1);
    EXPECT_EQ(bodyText(tours), QStringLiteral("MANAGE YOUR PROFILE, CONTACTS, DISCUSSIONS, AND TAGS"));
    root->swapTo(Mode::list);
    testsupport::settle();
    EXPECT_FALSE(manager.initialStoryWasShownDuringSession);
    EXPECT_EQ(flags(), QStringLiteral("0000"));
    // One of the four steps is already tapped away, so three taps remain.
    for (int i = 1; i < 4; ++i)
        tapOverlay(tours);
    ASSERT_FALSE(tours->isStarted());

    // The first switch to the list once nothing runs: the welcome tour.
    root->swapTo(Mode::map);
    // The root was already in the list mode. Going to the map first makes the next step a real
    // switch to the list.
    testsupport::settle();
    root->swapTo(Mode::list);
    testsupport::settle();
    EXPECT_TRUE(tours->isStarted());
    EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStory);
    EXPECT_EQ(flags(), QStringLiteral("1000"));
    walkTour(tours, 4);
    manager.chartSuccessfullyCreatedOnChartView();
    EXPECT_TRUE(tours->isStarted()) << "the next chart tries again";
    // The earlier chart was held back and recorded nothing, so this one could still start the tour
    // and set the second digit.
    EXPECT_EQ(flags(), QStringLiteral("1100"));
    walkTour(tours, 3);
}

// With canShowStories off no tour starts and no flag is stored, yet the current story still moves
// as usual.
TEST_F(OnboardingRoad, TheSwitchStopsEveryTourWhileTheStoriesStillFollow)
{
    auto& manager = OnboardingProcessManager::sharedManager();
    // Set before the launch, as the first appearance of the list would start the welcome tour.
    manager.canShowStories = false;
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    CoachMarksController* tours = root->coachMarksController();
    EXPECT_FALSE(tours->isStarted());
    manager.startInitialStory(true);
    EXPECT_EQ(manager.currentStory, OnboardingStory::InitialStoryManuallyStarted);
    manager.chartSuccessfullyCreatedOnChartView();
    EXPECT_FALSE(tours->isStarted());
    // The comparison gets a listing, so an empty one can't be the reason why the hint stays away.
    ASSERT_TRUE(CompareManager::sharedManager().addPropertyToItemsInComparison(
        root->propertiesTableViewController()->properties().value(0)));
    CompareViewController* compare = openCompare(root);
    ASSERT_TRUE(compare);
    EXPECT_FALSE(compare->coachMarksController()->isStarted());
    EXPECT_EQ(flags(), QStringLiteral("0000"));
}

// Asks the root for its steps directly, with the story set by hand. No tour runs, so the marks can
// be checked without tapping through.
TEST_F(OnboardingRoad, TheRootsStepsFollowTheStoryAndTheLayoutWhenAsked)
{
    auto& manager = OnboardingProcessManager::sharedManager();
    // Keeps the welcome tour from starting at launch.
    manager.markStoryShown(OnboardingStory::InitialStory);
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    CoachMarksController* tours = root->coachMarksController();
    struct Count
    {
        OnboardingStory story;
        int steps;
    };
    // Just the two forms of the welcome tour and the charts tour belong to the root. For every
    // other story listed here it has no steps.
    for (const Count& c : { Count { OnboardingStory::NoStory, 0 }, Count { OnboardingStory::InitialStory, 4 },
             Count { OnboardingStory::InitialStoryManuallyStarted, 4 },
             Count { OnboardingStory::ChartsViewFirstChartCreatedStory, 3 },
             Count { OnboardingStory::CompareViewSingleFirstTimeLoadedStory, 0 },
             Count { OnboardingStory::PropertyDetailViewSingleFirstTimeLoadedStory, 0 },
             Count { OnboardingStory::ComparisonIntroduction, 0 },
             Count { OnboardingStory::SearchFormFirstTimeVisitedStory, 0 },
             Count { OnboardingStory::SearchFormSingleAmenityButtonTappedStory, 0 } }) {
        manager.currentStory = c.story;
        EXPECT_EQ(root->numberOfCoachMarks(tours), c.steps) << c.story.rawValue().toStdString();
    }

    // The welcome steps' places, worked out in the window when asked.
    manager.currentStory = OnboardingStory::InitialStory;
    // Gives the place a step points at, or nothing if the mark has no cutout. Each call also
    // checks the two gaps, which hold for steps past the end too.
    const auto bounds = [&](int index) {
        const platform::CoachMark mark = root->coachMarkAt(tours, index);
        EXPECT_EQ(mark.gapBetweenCoachMarkAndCutoutPath, 6);
        EXPECT_EQ(mark.gapBetweenBodyAndArrow, 0);
        return mark.cutoutPath ? std::optional<QRectF>(mark.cutoutPath->boundingRect()) : std::nullopt;
    };
    SavedSearchBar* bar = root->savedSearchBar();
    const QRectF barInWindow(bar->mapTo(ui->window, QPoint(0, 0)), bar->size());
    // The first step aims at the lower edge of the search bar, half the bar's height in from its
    // left. A bar at x 8 that is 44 high gives x 30.
    EXPECT_EQ(bounds(0), QRectF(bar->frame().x() + bar->frame().height() / 2, barInWindow.bottom(), 0, 0));
    platform::NavigationBar* navigationBar = root->navigationController()->navigationBar();
    const QRectF navigationInWindow(navigationBar->mapTo(ui->window, QPoint(0, 0)), navigationBar->size());
    const auto step1 = bounds(1);
    ASSERT_TRUE(step1);
    EXPECT_EQ(step1->y(), navigationInWindow.bottom());
    // More than 10, the value used when there is no account button, so the place must come from
    // the button.
    EXPECT_GT(step1->x(), 10) << "the account button's centre";
    // The last two steps take the whole area of a tab bar icon, where the first two take a point.
    EXPECT_EQ(bounds(2), root->positionOfTabBarIconInWindow(iPhoneRootViewController::TabBarIcon::analytics));
    EXPECT_EQ(bounds(3), root->positionOfTabBarIconInWindow(iPhoneRootViewController::TabBarIcon::map));
    // Makes sure the comparison above was not between two empty areas.
    EXPECT_FALSE(root->positionOfTabBarIconInWindow(iPhoneRootViewController::TabBarIcon::map).isEmpty());

    // Without the account button, 10 points in.
    root->navigationItem()->setRightBarButtonItems({});
    // The place is worked out at each request, so the missing button shows at once, without a new
    // launch.
    EXPECT_EQ(bounds(1)->x(), 10);

    // The charts steps: 121 points down, half across.
    manager.currentStory = OnboardingStory::ChartsViewFirstChartCreatedStory;
    // For a view 390 wide this is the point (195, 121). The third step shares it.
    EXPECT_EQ(bounds(1), QRectF(root->view()->width() / 2.0, 121, 0, 0));
    EXPECT_EQ(bounds(2), bounds(1));

    // Beyond the tour: a plain mark with the common gaps, an empty body and no arrow.
    for (const OnboardingStory story : { OnboardingStory::InitialStory, OnboardingStory::NoStory }) {
        manager.currentStory = story;
        // The first index past the end: the welcome tour has steps 0 to 3, so 4 is outside, and
        // without a story even 0 is.
        EXPECT_FALSE(bounds(story == OnboardingStory::NoStory ? 0 : 4));
        const platform::CoachMarkViews views = root->coachMarkViewsAt(tours, 4, root->coachMarkAt(tours, 4));
        auto* body = dynamic_cast<HintTextView*>(views.body);
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->titleLabel()->text().isEmpty());
        EXPECT_FALSE(views.arrow);
        // The body was made for this call and no overlay owns it, so it is deleted here.
        delete body;
    }

    // Each step has its arrow, pointing as the overlay decided.
    manager.currentStory = OnboardingStory::InitialStory;
    platform::CoachMark low = root->coachMarkAt(tours, 3);
    // Plays the overlay's part, which picks the side before it asks for the views. The arrow's
    // image must follow this value.
    low.arrowOrientation = platform::CoachMarkArrowOrientation::down;
    const platform::CoachMarkViews views = root->coachMarkViewsAt(tours, 3, low);
    auto* arrow = dynamic_cast<HintArrowView*>(views.arrow);
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->imageName(), QStringLiteral("triangle_down"));
    EXPECT_EQ(qobject_cast<HintTextView*>(views.body->bodyView())->titleLabel()->text(),
        QStringLiteral("EXPLORE SEARCH RESULTS BY LOCATION"));
    delete arrow;
    delete views.body->bodyView();
}

// The tablet has no phone root, so no tour can run except the one that the compare screen brings
// with it.
TEST_F(OnboardingRoad, OnTheTabletOnlyTheCompareHintShows)
{
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    // Comes after the tablet's profile is in place, so nothing held about a phone carries over.
    DeviceManager::sharedInstance().reset();
    // A plain screen takes the place of the root and serves to present the compare screen from.
    auto* host = new platform::ViewController;
    auto* navigation = new platform::NavigationController(host);
    ui->show(navigation);
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    auto& manager = OnboardingProcessManager::sharedManager();
    // The first chart sets the story and shows nothing: no phone root registers here.
    manager.chartSuccessfullyCreatedOnChartView();
    EXPECT_EQ(manager.currentStory, OnboardingStory::ChartsViewFirstChartCreatedStory);
    // A tour that wasn't shown isn't recorded, even though its story was set.
    EXPECT_EQ(flags(), QStringLiteral("0000"));

    // Made by hand, since there is no results list here to take a listing from.
    auto listing = std::make_shared<Property>(QJsonObject { { "id", "5001" }, { "address", "12 Harbour Row" } });
    ASSERT_TRUE(CompareManager::sharedManager().addPropertyToItemsInComparison(listing));
    // The steps of openCompare done by hand, as that helper needs a phone root to present from.
    platform::NavigationController* stack = Storyboard::Instantiate::Compare::NavigationVC();
    ASSERT_TRUE(stack);
    host->present(stack, false);
    testsupport::settle();
    auto* compare = qobject_cast<CompareViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(compare);
    ASSERT_TRUE(testsupport::waitUntil([&] { return compare->coachMarksController()->isStarted(); }, 5000));
    EXPECT_EQ(flags(), QStringLiteral("0010"));
    // The hint points at the listing's card, as the window shows it: the mark's point lies on the first card,
    // and the arrow reaches to it (a quarter across the whole screen fell beside the tablet's card).
    auto* card = compare->collectionView()->cellForItem(platform::IndexPath(0, 0));
    // Cells exist only for items on show, so a null here would mean the card isn't visible.
    ASSERT_TRUE(card);
    const QRectF frame(compare->view()->mapTo(ui->window, QPoint(0, 0)), compare->view()->size());
    const QRectF cardRect(card->mapTo(ui->window, QPoint(0, 0)), card->size());
    // The mark's point is relative to the compare view, which doesn't have to start at the
    // window's corner. Adding the view's corner puts it in the same coordinates as the card: a
    // point (100, 300) in a view at (200, 50) becomes (300, 350).
    const QPointF point = compare->coachMarksController()->currentMark().cutoutPath->boundingRect().topLeft() + frame.topLeft();
    EXPECT_TRUE(cardRect.contains(point)) << "the hint points at (" << point.x() << ", " << point.y()
                                          << "), beside the card at " << cardRect.x() << " to " << cardRect.right();
    QWidget* arrow = compare->coachMarksController()->currentArrow();
    ASSERT_TRUE(arrow);
    const QRectF arrowRect(arrow->mapTo(ui->window, QPoint(0, 0)), arrow->size());
    // The point has to lie under the arrow, give or take 4 points: an arrow 20 wide may have its
    // centre at most 14 away.
    EXPECT_LE(std::abs(arrowRect.center().x() - point.x()), arrowRect.width() / 2 + 4)
        << "the arrow stands beside the point it names";
    walkTour(compare->coachMarksController(), 1, QStringLiteral("onboarding-compare-tablet.png"));
}
