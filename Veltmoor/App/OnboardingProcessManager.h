#pragma once

#include <QList>
#include <QPointer>

class BuildingTableViewController;
class CalculatorViewController;
class CompareViewController;
class iPhoneRootViewController;
class ListingTableViewController;
class AccountViewController;
class MessagesViewController;
class OnboardingProtocol;
class TagsViewController;
class VeltmoorUserListViewController;

// Decides when a screen's first-time coach marks start. For now it records the screens that report
// they are ready; the story itself comes with the onboarding.
class OnboardingProcessManager
{
public:
    static OnboardingProcessManager& sharedManager();

    // The listing detail screen that runs coach marks on the phone; not owned.
    QPointer<ListingTableViewController> listingTableViewController;
    // The phone root, whose tabs' stories it runs; not owned.
    QPointer<iPhoneRootViewController> propertiesRootViewController;
    // The building detail screen whose tours it runs; not owned.
    QPointer<BuildingTableViewController> buildingTableViewController;
    // The tags screen whose tour it runs; not owned.
    QPointer<TagsViewController> tagsViewController;
    // The contact list; it has no tour, so nothing starts on it. Not owned.
    QPointer<VeltmoorUserListViewController> userListViewController;
    // The discussions list; nothing reads it back yet. Not owned.
    QPointer<MessagesViewController> messagesViewController;
    // The compare screen whose tour it runs; not owned.
    QPointer<CompareViewController> compareViewController;
    // The calculator modal; it has no marks, so nothing starts on it. Not owned.
    QPointer<CalculatorViewController> calculatorViewController;

    // ---- The account panel's tour hooks (the onboarding story completes them) ----
    // The account panel now open, whose coach marks it runs; not owned.
    QPointer<AccountViewController> accountViewController;
    // The panel's tour button asks for the first-time tour again; `manuallyStarted` says it was asked for.
    void startInitialStory(bool manuallyStarted);
    // Each request, in order, true for the manually started ones.
    QList<bool> initialStoryRequests() const { return m_initialStoryRequests; }
    // ---- end of the account panel's tour hooks ----

    // The screen has finished its first load.
    void readyToShowStep(OnboardingProtocol* screen);
    QList<const OnboardingProtocol*> readyScreens() const { return m_ready; }
    // A chart was added to the market report; the charts' story starts from it.
    void chartSuccessfullyCreatedOnChartView() { ++m_chartsCreated; }
    int chartsCreated() const { return m_chartsCreated; }
    void reset();

private:
    QList<const OnboardingProtocol*> m_ready;
    int m_chartsCreated = 0;
    QList<bool> m_initialStoryRequests; // account panel's tour hooks
};
