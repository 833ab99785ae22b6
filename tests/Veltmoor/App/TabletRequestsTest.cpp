// The tablet container against the seeded stand-in: links routed to it, the sheets the navigation
// manager shows over it, back in a state a screen was pushed into, and the report wizard, which the
// tablet never offers.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DismissableNavigationController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/NewListingBuildingViewController.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ContactListingAgentsViewController.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "TabletShellFixture.h"

#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using Type = NavigationManager::StateType;
using platform::AnimationClock;

UniversalLink linkTo(UniversalLink::UniversalLinkType type, std::optional<Entity> entity)
{
    UniversalLink link;
    link.type = type;
    link.entity = std::move(entity);
    return link;
}

std::shared_ptr<Building> building(qint64 id)
{
    return std::make_shared<Building>(QJsonObject { { "id", id }, { "display_address", "1 Quay Street" } });
}

// The handler of a phone or a tablet as the application delegate sees it: it shows a link or refuses it.
struct RecordingHandler : UniversalLinkDelegate
{
    bool handleUniversalLink(const UniversalLink& link) override
    {
        offered << link.entity.value_or(Entity()).objectId();
        return accepts;
    }
    bool accepts = true;
    QStringList offered;
};

class TabletRequests : public tabletshell::HomeShellTest
{
protected:
    void TearDown() override
    {
        delete otherWindow;
        tabletshell::HomeShellTest::TearDown();
    }
    // The map is not driven here: its moves end when the test says so.
    void mapComesToRest()
    {
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
        testsupport::settle({ .advanceMs = 1500 });
    }
    platform::ViewController* inspected() const { return container->inspectorViewController(); }
    // A click through the window once it can reach the widget: no progress HUD (a window above, shown
    // while a record loads) and no screen sliding under the pointer, which takes no press. (The map's
    // location question never comes here: startHome answered it for this install.)
    void tap(QWidget* widget, std::optional<QPointF> at = std::nullopt)
    {
        // What the step before posted runs first: a progress card or a slide it starts is then to be seen.
        testsupport::settle({ .postedSoFar = true });
        ASSERT_TRUE(waitFor([widget] {
            return !ZarHUD::sharedHUD().isVisible() && !platform::transitionTiming::isSliding(widget);
        }));
        answerQuestions();
        uitest::click(widget, at);
    }
    // The app's own questions that come when they like (the map's location question) answered, so a tap
    // reaches the screen under them.
    static void answerQuestions()
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                alert->platform::ViewController::dismiss(false);
        testsupport::settle();
    }
    static void signInBroker()
    {
        auto user = std::make_shared<User>(QJsonObject { { "id", 1 }, { "email", "broker@example.com" } });
        user->setRole(Role::Broker);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    QPointer<platform::Window> otherWindow;
};

// A listing or building link opens its detail state; a link whose record did not come, or a record of
// the other kind, answers false and changes nothing; so does any link while another window is key,
// unless that window is the account panel's, which the link closes first.
TEST_F(TabletRequests, LinksOpenTheirRecordOrAnswerFalseAndChangeNothing)
{
    startHome();
    const std::shared_ptr<Property> listing = homeList()->properties().first();
    struct Case
    {
        const char* what;
        UniversalLink link;
        // Which window is key: the container's, another one, or the account panel's.
        enum Key { container, other, panel } key;
        bool opens;
        Type type;
        QString entityID;
    };
    using Kind = UniversalLink::UniversalLinkType;
    const Case cases[] = {
        { "a listing", linkTo(Kind::Listing, Entity(listing)), Case::container, true, Type::propertyDetail,
            listing->objectId() },
        { "a building", linkTo(Kind::Building, Entity(building(502))), Case::container, true, Type::buildingDetail,
            "502" },
        { "no record", linkTo(Kind::Listing, std::nullopt), Case::container, false, {}, {} },
        { "a listing link holding a building", linkTo(Kind::Listing, Entity(building(502))), Case::container, false, {},
            {} },
        { "a building link holding a listing", linkTo(Kind::Building, Entity(listing)), Case::container, false, {}, {} },
        { "another window is key", linkTo(Kind::Listing, Entity(listing)), Case::other, false, {}, {} },
        { "the account panel is up", linkTo(Kind::Listing, Entity(listing)), Case::panel, true, Type::propertyDetail,
            listing->objectId() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.key == Case::other) {
            otherWindow = new platform::Window(screen.get());
            otherWindow->makeKeyAndVisible();
        } else if (c.key == Case::panel) {
            // The account panel in its own window, key over the shell.
            container->updateInterfaceForUserModal();
        }
        const NavigationManager::StatePointer before = navigation().currentStatePointer();
        const qsizetype depth = navigation().previousStates().size();
        EXPECT_EQ(container->handleUniversalLink(c.link), c.opens);
        if (c.opens) {
            EXPECT_EQ(navigation().currentState().type, c.type);
            EXPECT_EQ(navigation().currentState().entityID.value_or(QString()), c.entityID);
            EXPECT_EQ(navigation().previousStates().size(), depth + 1);
        } else {
            EXPECT_EQ(navigation().currentStatePointer(), before);
            EXPECT_EQ(navigation().previousStates().size(), depth);
        }
        mapComesToRest();
        delete otherWindow;
        window->makeKey();
        navigation().willNavigateToDefaultState();
        mapComesToRest();
    }
}

// A link opened while the backdrop is up closes what covers the shell first: the backdrop goes, then
// the listing opens.
TEST_F(TabletRequests, ALinkClearsTheScreenBeforeItOpens)
{
    startHome();
    container->transparentOverlay()->setHidden(false);
    container->transparentOverlay()->setAlpha(1);
    const std::shared_ptr<Property> listing = homeList()->properties().first();
    EXPECT_TRUE(container->handleUniversalLink(linkTo(UniversalLink::UniversalLinkType::Listing, Entity(listing))));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_TRUE(container->transparentOverlay()->isHidden());
    EXPECT_EQ(navigation().currentState().type, Type::propertyDetail);
}

// The application delegate keeps a link refused while the sign-in window is key, the latest only, and
// offers it to the next handler that registers; a link refused otherwise is not kept. One rule for the
// phone's handler and the tablet's.
TEST_F(TabletRequests, TheDelegateKeepsTheLatestLinkRefusedDuringSignIn)
{
    using Kind = UniversalLink::UniversalLinkType;
    const auto first = std::make_shared<Property>(QJsonObject { { "id", 31 } });
    delegate.setWindowTo(PresentationFlow::Auth, false);
    ASSERT_TRUE(delegate.authWindow() && delegate.authWindow()->isKeyWindow());

    // Signed out: no handler at all.
    delegate.offerUniversalLink(linkTo(Kind::Listing, Entity(first)));
    delegate.offerUniversalLink(linkTo(Kind::Building, Entity(building(502))));
    ASSERT_TRUE(delegate.keptUniversalLink());
    EXPECT_EQ(delegate.keptUniversalLink()->entity->objectId(), QStringLiteral("502"));
    // A handler that refuses while the sign-in window is key: the link stays kept.
    RecordingHandler refusing;
    refusing.accepts = false;
    delegate.setUniversalLinkHandler(&refusing);
    testsupport::settle();
    EXPECT_EQ(refusing.offered, QStringList { "502" });
    ASSERT_TRUE(delegate.keptUniversalLink());

    // The sign-in window gone, the next handler gets the kept link once, after it registered.
    window->makeKeyAndVisible();
    RecordingHandler signedIn;
    delegate.setUniversalLinkHandler(&signedIn);
    EXPECT_TRUE(signedIn.offered.isEmpty());
    testsupport::settle();
    EXPECT_EQ(signedIn.offered, QStringList { "502" });
    EXPECT_FALSE(delegate.keptUniversalLink());
    testsupport::settle({ .postedSoFar = true });
    EXPECT_EQ(signedIn.offered.size(), 1);

    // Refused with the main window key: not kept.
    signedIn.accepts = false;
    delegate.offerUniversalLink(linkTo(Kind::Listing, Entity(first)));
    EXPECT_FALSE(delegate.keptUniversalLink());
    delegate.setUniversalLinkHandler(nullptr);
}

// On the tablet the kept link reaches the container that registers after sign-in; it waits for the
// start-up search (whose define goes home) and then opens.
TEST_F(TabletRequests, AKeptLinkOpensInTheContainerAfterItsStartUp)
{
    delegate.setWindowTo(PresentationFlow::Auth, false);
    delegate.offerUniversalLink(linkTo(UniversalLink::UniversalLinkType::Building, Entity(building(502))));
    ASSERT_TRUE(delegate.keptUniversalLink());
    container = show();
    screen->show();
    container->sessionHasRequestedPushNotifications = true;
    EXPECT_FALSE(delegate.keptUniversalLink());
    // Signed in: the sign-in window goes.
    delete delegate.authWindow();
    ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(navigation().currentState().type, Type::buildingDetail);
    EXPECT_EQ(navigation().currentState().entityID.value_or(QString()), QStringLiteral("502"));
    EXPECT_EQ(navigation().previousStates().size(), 2);
}

// The agents' e-mail and the tag editor are sheets of the platform over the container; a tap outside
// them, on the panes, leaves them up with what was typed.
// A link that comes while the new-listing flow is open waits for the flow's exit question: told to stay,
// the flow keeps what was typed and the link is dropped; a confirmed exit goes on to the link.
TEST_F(TabletRequests, ALinkWaitsForTheNewListingFlowsExitQuestion)
{
    startHome();
    const std::shared_ptr<Property> listing = homeList()->properties().first();
    const UniversalLink link = linkTo(UniversalLink::UniversalLinkType::Listing, Entity(listing));
    auto question = []() -> AlertController* {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController()
                && alert->alertTitle().value_or(QString()) == QStringLiteral("ARE YOU SURE YOU WANT TO EXIT?"))
                return alert;
        return nullptr;
    };
    auto questionCount = [] {
        int questions = 0;
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController()
                && alert->alertTitle().value_or(QString()) == QStringLiteral("ARE YOU SURE YOU WANT TO EXIT?"))
                ++questions;
        return questions;
    };
    // The app's other questions (the map's location question comes when it likes) answered, so that a
    // click reaches the exit question.
    auto otherQuestion = []() -> AlertController* {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController()
                && alert->alertTitle().value_or(QString()) != QStringLiteral("ARE YOU SURE YOU WANT TO EXIT?"))
                return alert;
        return nullptr;
    };
    auto answerOtherQuestions = [&] {
        return waitFor([&] {
            if (AlertController* other = otherQuestion(); other && !other->isBeingDismissed())
                other->platform::ViewController::dismiss(false);
            testsupport::settle({ .advanceMs = 100 });
            return !otherQuestion();
        });
    };
    auto answer = [&](const QString& title) {
        // The progress window of the address look-up lies above everything while it shows.
        ASSERT_TRUE(waitFor([] { return !ZarHUD::sharedHUD().isVisible(); }));
        ASSERT_TRUE(answerOtherQuestions());
        AlertController* alert = question();
        ASSERT_TRUE(alert);
        for (const auto& action : alert->actions())
            if (action->title().value_or(QString()) == title) {
                uitest::click(alert->buttonForAction(action.get()));
                testsupport::settle({ .advanceMs = 1500 });
                return;
            }
        FAIL() << "no " << title.toStdString();
    };
    NewListingContainerViewController* flow = Storyboard::Instantiate::MyListings::New::VC();
    ASSERT_TRUE(flow);
    QPointer<NewListingContainerViewController> guard(flow);
    navigation().shouldPresentModalIn(
        new platform::NavigationController(flow), UIConstants::iPad::Modal::NewListing::Frame.value());
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_TRUE(flow->listingBuildingVC);
    platform::TextField* address = flow->listingBuildingVC->addressSearchBar();
    ASSERT_TRUE(address);
    uitest::click(address);
    uitest::type(address, QStringLiteral("12 Quay"));
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_EQ(flow->listingBuildingVC->addressText(), QStringLiteral("12 Quay"));
    const NavigationManager::StatePointer before = navigation().currentStatePointer();

    // The link asks; the flow is still up behind the question.
    EXPECT_TRUE(container->handleUniversalLink(link));
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_EQ(questionCount(), 1);
    ASSERT_TRUE(guard);
    EXPECT_EQ(container->currentModalViewController(), flow);
    EXPECT_FALSE(container->transparentOverlay()->isHidden());
    EXPECT_EQ(navigation().currentStatePointer(), before);
    // A second link meanwhile asks no second question.
    EXPECT_TRUE(container->handleUniversalLink(link));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(questionCount(), 1);

    // Staying: the flow and its text stay, the link is dropped, also when the flow closes later.
    answer(QStringLiteral("CANCEL"));
    ASSERT_TRUE(guard);
    EXPECT_TRUE(waitFor([&] {
        testsupport::settle({ .advanceMs = 100 });
        return questionCount() == 0;
    }));
    EXPECT_EQ(container->currentModalViewController(), flow);
    EXPECT_FALSE(container->transparentOverlay()->isHidden());
    EXPECT_EQ(flow->listingBuildingVC->addressText(), QStringLiteral("12 Quay"));
    EXPECT_EQ(navigation().currentStatePointer(), before);

    // Leaving: the flow closes, then the listing opens.
    EXPECT_TRUE(container->handleUniversalLink(link));
    testsupport::settle({ .advanceMs = 1500 });
    answer(QStringLiteral("CONTINUE"));
    ASSERT_TRUE(waitFor([&] {
        testsupport::settle({ .advanceMs = 100 });
        return navigation().currentState().type == Type::propertyDetail;
    }));
    EXPECT_EQ(navigation().currentState().entityID.value_or(QString()), listing->objectId());
    EXPECT_EQ(container->currentModalViewController(), nullptr);
    ASSERT_TRUE(waitFor([&] {
        testsupport::settle({ .advanceMs = 100 });
        return container->transparentOverlay()->isHidden();
    }));
}

TEST_F(TabletRequests, TheSheetsIgnoreATapOutside)
{
    startHome();
    struct Case
    {
        const char* what;
        std::function<void(std::function<void(bool)>)> open;
    };
    const Case cases[] = {
        { "contact agents",
            [](auto told) {
                navigation().shouldPresentContactListingAgentsViewController({ "12" }, std::move(told));
            } },
        { "tag editor",
            [](auto told) {
                navigation().shouldPresentEditTagViewController(Tag(QStringLiteral("Open house")), {}, {}, {}, std::move(told));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> told;
        c.open([&](bool shown) { told = shown; });
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(told, true);
        QPointer<platform::ViewController> sheet = container->presentedViewController();
        ASSERT_TRUE(qobject_cast<DismissableNavigationController*>(sheet.data()));
        // Far from the centred sheet: the left edge of the map pane.
        tap(container->view(), QPointF(20, container->view()->height() / 2));
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(container->presentedViewController(), sheet.data());
        sheet->platform::ViewController::dismiss(false);
        testsupport::settle({ .advanceMs = 1500 });
    }
}

// A screen pushed into the inspector marks the state: the first back tap restores the listing's
// detail, the second leaves the state.
TEST_F(TabletRequests, AfterAPushTheFirstBackRestoresAndTheSecondLeaves)
{
    startHome();
    navigation().willNavigateToProperty(homeList()->properties().first(), false);
    mapComesToRest();
    QPointer<platform::ViewController> detail = inspected();
    ASSERT_TRUE(qobject_cast<ListingTableViewController*>(detail.data()));
    navigation().currentStateShouldUpdateInspectorViewWith(new platform::ViewController);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_NE(inspected(), detail.data());

    iPadNavigationBar* bar = container->navigationBar();
    tap(bar->backButton());
    mapComesToRest();
    EXPECT_EQ(navigation().currentState().type, Type::propertyDetail);
    EXPECT_EQ(inspected(), detail.data());
    EXPECT_FALSE(navigation().currentState().modified);
    tap(bar->backButton());
    mapComesToRest();
    EXPECT_EQ(navigation().currentState().type, Type::default_);
    EXPECT_EQ(inspected(), homeList());
}

// The report wizard opens on the phone only: on the tablet a broker is offered "Create Report" by
// none of its openers — the listing's share sheet, the results list's multi-select and the tags
// screen's chosen items.
TEST_F(TabletRequests, NoOpenerOffersTheReportWizard)
{
    signInBroker();
    startHome();
    const QString wizard = QStringLiteral("Create Report");

    ListingTopView* resultsBar = homeList()->topView;
    ASSERT_TRUE(resultsBar);
    EXPECT_EQ(resultsBar->allOptions(),
        (QStringList { QStringLiteral("Contact Listing Agents"), QStringLiteral("Tag Selected Listings") }));
    EXPECT_EQ(resultsBar->allOptionImageNames().size(), resultsBar->allOptions().size());

    navigation().willNavigateToProperty(homeList()->properties().first(), false);
    mapComesToRest();
    auto* detail = qobject_cast<ListingTableViewController*>(inspected());
    ASSERT_TRUE(detail);
    AlertController* share = detail->shareButtonTapped();
    ASSERT_TRUE(share);
    EXPECT_FALSE(screentest::actionTitles(share).contains(wizard.toUpper()));
    EXPECT_TRUE(screentest::actionTitles(share).contains(QStringLiteral("SEND WITHIN VELTMOOR")));
    share->platform::ViewController::dismiss(false);

    navigation().shouldPresentTagsInterface();
    testsupport::settle({ .advanceMs = 1500 });
    auto* tagsStack = qobject_cast<platform::NavigationController*>(inspected());
    ASSERT_TRUE(tagsStack);
    auto* tags = qobject_cast<TagsViewController*>(tagsStack->viewControllers().value(0));
    ASSERT_TRUE(tags);
    EXPECT_FALSE(tags->dropdownBarView()->allOptions().contains(wizard));
    EXPECT_TRUE(tags->dropdownBarView()->allOptions().contains(QStringLiteral("Contact Listing Agents")));
}

// The bar's new-discussion button acts on the thread in the left pane: the contacts to write to come in
// the inspector, the state marked; where no thread is shown it does nothing.
TEST_F(TabletRequests, NewDiscussionActsOnlyOnTheThreadShown)
{
    startHome();
    QPointer<platform::ViewController> list = inspected();
    navigation().shouldRequestCreateDiscussion();
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(inspected(), list.data());
    EXPECT_FALSE(navigation().currentState().modified);

    navigation().shouldPresentDiscussionsInterface();
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_TRUE(qobject_cast<ChatViewController*>(container->leftPaneCurrentViewController()));
    navigation().shouldRequestCreateDiscussion();
    testsupport::settle({ .advanceMs = 1500 });
    auto* contacts = qobject_cast<platform::NavigationController*>(inspected());
    ASSERT_TRUE(contacts);
    auto* picker = qobject_cast<VeltmoorUserListViewController*>(contacts->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->shareMode);
    EXPECT_TRUE(navigation().currentState().modified);
}

} // namespace
