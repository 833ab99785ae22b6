/*
 * Starts the guided tours and records which have been shown. A screen stores itself in its pointer
 * here and then reports through readyToShowStep, which picks the tour by the screen's class and,
 * on the phone root, by its mode. If tours are allowed, none is running there and the stored flag
 * is unset, a start method sets currentStory, starts the coach marks of the screen behind the
 * pointer and then sets the flag. The charts tour has another way in: it follows the report of a
 * created chart.
 */
#include "Veltmoor/App/OnboardingProcessManager.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"

#include "platform/core/PreferenceStore.h"

namespace {

// A screen without a controller counts as having no tour running.
bool inProgress(const CoachMarksController* controller)
{
    return controller && controller->isStarted();
}

} // namespace

OnboardingProcessManager& OnboardingProcessManager::sharedManager()
{
    static OnboardingProcessManager manager;
    return manager;
}

void OnboardingProcessManager::startInitialStory(bool manually)
{
    currentStory = manually ? OnboardingStory::InitialStoryManuallyStarted : OnboardingStory::InitialStory;
    iPhoneRootViewController* root = propertiesRootViewController.data();
    CoachMarksController* controller = root ? root->coachMarksController() : nullptr;
    if (!controller)
        return;
    // A manual start also needs canShowStories, but the stored flag is not consulted here, which
    // is what lets the user repeat the tour.
    if (controller->isStarted() || !canShowStories)
        return;
    DebugManager::debug(QStringLiteral("coachMarksController.started: ")
        + (controller->isStarted() ? QStringLiteral("true") : QStringLiteral("false")));
    controller->start(root);
    if (!manually)
        markStoryShown(OnboardingStory::InitialStory);
}

void OnboardingProcessManager::startCompareViewSingleFirstTimeLoadedStory()
{
    currentStory = OnboardingStory::CompareViewSingleFirstTimeLoadedStory;
    CompareViewController* compare = compareViewController.data();
    CoachMarksController* controller = compare ? compare->coachMarksController() : nullptr;
    if (!controller)
        return;
    // With 0 items nothing starts and no flag is written, so the next report from the compare
    // screen tries again; with 1 or more the tour starts and is recorded.
    if (CompareManager::sharedManager().numberOfItemsInComparison() > 0) {
        controller->start(compare);
        markStoryShown(OnboardingStory::CompareViewSingleFirstTimeLoadedStory);
    } else {
        DebugManager::debug(QStringLiteral("No listings to compare yet; the compare tour waits"));
    }
}

void OnboardingProcessManager::startPropertyDetailViewSingleFirstTimeLoadedStory()
{
    currentStory = OnboardingStory::PropertyDetailViewSingleFirstTimeLoadedStory;
    ListingTableViewController* listing = listingTableViewController.data();
    CoachMarksController* controller = listing ? listing->coachMarksController() : nullptr;
    if (!controller)
        return;
    // Whether a tour is running or was shown before is not tested here; readyToShowStep does that
    // before it calls.
    controller->start(listing);
    markStoryShown(OnboardingStory::PropertyDetailViewSingleFirstTimeLoadedStory);
}

void OnboardingProcessManager::startChartsViewSingleFirstTimeLoadedStory() {}

void OnboardingProcessManager::startChartsViewSingleFirstChartCreatedStory()
{
    currentStory = OnboardingStory::ChartsViewFirstChartCreatedStory;
    iPhoneRootViewController* root = propertiesRootViewController.data();
    CoachMarksController* controller = root ? root->coachMarksController() : nullptr;
    if (!controller)
        return;
    controller->start(root);
    markStoryShown(OnboardingStory::ChartsViewFirstChartCreatedStory);
}

bool OnboardingProcessManager::wasStoryShown(OnboardingStory story) const
{
    // A story never recorded has no value and reads as false, so its tour is still due. The raw
    // value is the key, so changing it would make a tour already seen run again.
    return platform::PreferenceStore::standard().boolValue(story.rawValue()).value_or(false);
}

void OnboardingProcessManager::markStoryShown(OnboardingStory story)
{
    // Every change is written to disk at once.
    platform::PreferenceStore::standard().setBool(story.rawValue(), true);
}

void OnboardingProcessManager::readyToShowStep(OnboardingProtocol* screen)
{
    if (!screen)
        return;
    // Recorded before the controller is looked at, so a screen without one is listed too, and a
    // screen that reports twice appears twice. The plain pointers stay until reset().
    m_ready.append(screen);
    CoachMarksController* controller = screen->coachMarksController();
    if (!controller)
        return;
    if (auto* root = dynamic_cast<iPhoneRootViewController*>(screen)) {
        // The mode decides what happens on the phone root: the list starts the welcome tour if it
        // is due, the map only writes a debug line and the charts do nothing.
        const auto mode = root->selectedMode();
        if (!inProgress(controller) && mode == iPhoneRootViewController::Mode::list && canShowStories
            && !wasStoryShown(OnboardingStory::InitialStory)) {
            initialStoryWasShownDuringSession = true;
            startInitialStory(false);
        } else if (mode == iPhoneRootViewController::Mode::charts) {
            // The charts tour starts from the first chart created, never from here.
        } else if (!inProgress(controller) && mode == iPhoneRootViewController::Mode::map && canShowStories) {
            DebugManager::debug(QStringLiteral("Could show welcome step for Maps"));
        }
        return;
    }
    if (dynamic_cast<CompareViewController*>(screen)) {
        // The start method goes through compareViewController, not through `screen`, so the screen
        // must have set that pointer before it reports.
        if (!inProgress(controller) && canShowStories
            && !wasStoryShown(OnboardingStory::CompareViewSingleFirstTimeLoadedStory))
            startCompareViewSingleFirstTimeLoadedStory();
        return;
    }
    if (dynamic_cast<ListingTableViewController*>(screen)) {
        if (!inProgress(controller) && canShowStories
            && !wasStoryShown(OnboardingStory::PropertyDetailViewSingleFirstTimeLoadedStory))
            startPropertyDetailViewSingleFirstTimeLoadedStory();
    }
}

void OnboardingProcessManager::chartSuccessfullyCreatedOnChartView()
{
    // Counted before the tests, so charts that start no tour are included: after three charts
    // chartsCreated() gives 3.
    ++m_chartsCreated;
    if (!canShowStories || wasStoryShown(OnboardingStory::ChartsViewFirstChartCreatedStory))
        return;
    // A tour already over the phone root keeps its steps: the root's steps follow currentStory, so it must not
    // change under it. The story stays unrecorded and the next chart tries again.
    iPhoneRootViewController* root = propertiesRootViewController.data();
    if (root && inProgress(root->coachMarksController()))
        return;
    startChartsViewSingleFirstChartCreatedStory();
}

void OnboardingProcessManager::reset()
{
    currentStory = OnboardingStory::NoStory;
    canShowStories = true;
    // With the pointers cleared, the start methods return early until the screens store themselves
    // again. A tour already on a screen is not stopped from here.
    propertiesRootViewController = nullptr;
    tagsViewController = nullptr;
    messagesViewController = nullptr;
    compareViewController = nullptr;
    userListViewController = nullptr;
    accountViewController = nullptr;
    listingTableViewController = nullptr;
    buildingTableViewController = nullptr;
    calculatorViewController = nullptr;
    initialStoryWasShownDuringSession = false;
    m_ready.clear();
    m_chartsCreated = 0;
}
