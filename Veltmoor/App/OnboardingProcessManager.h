#pragma once

#include "Veltmoor/App/OnboardingStory.h"

#include <QList>
#include <QPointer>

class AccountViewController;
class BuildingTableViewController;
class CalculatorViewController;
class CompareViewController;
class iPhoneRootViewController;
class ListingTableViewController;
class MessagesViewController;
class OnboardingProtocol;
class TagsViewController;
class VeltmoorUserListViewController;

// Decides which tour runs, when and on which screen, and remembers in the preferences which were shown. The only
// component that starts a tour: on the phone root (the welcome and charts tours), the compare screen and the
// listing detail. Flags stay set for good, whoever signs in or out.
class OnboardingProcessManager
{
public:
    static OnboardingProcessManager& sharedManager();

    // The story of the latest start attempt, also when that attempt showed nothing; the phone root's tour reads
    // it to know which steps to give.
    OnboardingStory currentStory = OnboardingStory::NoStory;
    // Every start needs it.
    bool canShowStories = true;
    // The screens that prepare a tour, each written by the screen when its view loads; not owned.
    QPointer<iPhoneRootViewController> propertiesRootViewController;
    QPointer<TagsViewController> tagsViewController;
    QPointer<MessagesViewController> messagesViewController;
    QPointer<CompareViewController> compareViewController;
    QPointer<VeltmoorUserListViewController> userListViewController;
    QPointer<AccountViewController> accountViewController;
    // On the phone only.
    QPointer<ListingTableViewController> listingTableViewController;
    QPointer<BuildingTableViewController> buildingTableViewController;
    QPointer<CalculatorViewController> calculatorViewController;
    // The phone root started the welcome tour by itself in this run.
    bool initialStoryWasShownDuringSession = false;

    // The welcome tour on the phone root; `manually` when the user asked for it from the account panel, which
    // may be any number of times and is never recorded.
    void startInitialStory(bool manually = false);
    bool wasStoryShown(OnboardingStory story) const;
    void markStoryShown(OnboardingStory story);
    // A screen that can show a tour is ready for it: the phone root after it appeared or changed its child, the
    // compare screen after it appeared, the listing detail after its buttons bounced.
    void readyToShowStep(OnboardingProtocol* screen);
    // The market report created a chart: the charts tour, the first time, unless another tour is running on the
    // phone root (then the next chart tries again).
    void chartSuccessfullyCreatedOnChartView();

    // The screens that reported they were ready, and the charts reported, since the last reset.
    QList<const OnboardingProtocol*> readyScreens() const { return m_ready; }
    int chartsCreated() const { return m_chartsCreated; }
    // Back to a fresh run (tests): screens forgotten, current story none; the stored flags stay.
    void reset();

private:
    void startCompareViewSingleFirstTimeLoadedStory();
    void startPropertyDetailViewSingleFirstTimeLoadedStory();
    void startChartsViewSingleFirstTimeLoadedStory();
    void startChartsViewSingleFirstChartCreatedStory();

    QList<const OnboardingProtocol*> m_ready;
    int m_chartsCreated = 0;
};
