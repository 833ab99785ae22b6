// The account panel on the tablet: each of its rows closes the panel's window and pushes one state
// in the shell (back returns to the state before); the discussions row shows on the tablet only and
// the my-listings row to a broker on the tablet only; CLOSE closes through the shell.
#include "Veltmoor/Account/AccountViewController.h"

#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

#include "TabletShellFixture.h"
#include "platform/ui/WindowInput.h"

namespace {

using Type = NavigationManager::StateType;
using tabletshell::AnimationClock;

class TabletAccountPanel : public tabletshell::TabletShellTest
{
protected:
    // Time passes in frames; what was let go is deleted as the app's event loop deletes it.
    void settle(int ms = 1200)
    {
        for (int passed = 0; passed < ms; passed += 50) {
            AnimationClock::advance(50);
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void startHome()
    {
        container = show();
        screen->show();
        container->sessionHasRequestedPushNotifications = true;
        ASSERT_TRUE(waitFor([&] {
            auto* list = qobject_cast<PropertiesTableViewController*>(navigation().defaultState()->inspectorView.data());
            return list && !list->properties().isEmpty() && !container->opaqueOverlay();
        }));
        settle();
    }
    // The panel, opened as the bar's user button opens it.
    AccountViewController* openPanel()
    {
        navigation().shouldPresentUserModal();
        settle(600);
        for (platform::ViewController* shown : platform::ViewController::allViewControllers())
            if (auto* panel = qobject_cast<AccountViewController*>(shown); panel && panel->view()->isVisible())
                return panel;
        return nullptr;
    }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }

    iPadContainerViewController* container = nullptr;
};

TEST_F(TabletAccountPanel, EachRowClosesThePanelAndPushesItsStateOnce)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), tabletshell::demoPassword);
    startHome();
    const struct
    {
        const char* row;
        platform::Button* (AccountViewController::*button)() const;
        Type state;
    } rows[] = {
        { "MY TAGS", &AccountViewController::tagsActionView, Type::tags },
        { "DISCUSSIONS", &AccountViewController::discussionsActionView, Type::discussions },
        { "QUICK COMPARE", &AccountViewController::compareActionView, Type::compare },
        { "MY LISTINGS", &AccountViewController::myListingsActionView, Type::myListings },
        { "CLIENTS", &AccountViewController::contactsActionView, Type::contacts },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const int before = int(navigation().previousStates().size());
        const Type from = navigation().currentState().type;
        AccountViewController* panel = openPanel();
        ASSERT_TRUE(panel);
        platform::Button* button = (panel->*row.button)();
        ASSERT_TRUE(button && !button->isHidden());
        EXPECT_EQ(button->title(platform::ControlState::normal), QString::fromLatin1(row.row));
        QPointer<platform::Window> panelWindow = panel->viewWindow();
        uitest::click(button);
        settle();
        EXPECT_EQ(navigation().currentState().type, row.state);
        EXPECT_EQ(navigation().previousStates().size(), before + 1);
        EXPECT_TRUE(!panelWindow || !panelWindow->isVisible()) << "the panel's window stays up";
        // Back leaves the state for the one before.
        navigation().shouldReturnToPreviousState();
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
        settle();
        EXPECT_EQ(navigation().currentState().type, from);
    }

    // CLOSE: the panel's window fades out through the shell and nothing is pushed.
    const int before = int(navigation().previousStates().size());
    AccountViewController* panel = openPanel();
    ASSERT_TRUE(panel);
    QPointer<platform::Window> panelWindow = panel->viewWindow();
    panel->close();
    settle();
    EXPECT_TRUE(!panelWindow || !panelWindow->isVisible());
    EXPECT_EQ(navigation().previousStates().size(), before);
}

// Who sees the tablet's rows: the discussions row on the tablet; the my-listings row on the tablet for
// a broker. The phone shows neither.
TEST_F(TabletAccountPanel, TheTabletRowsShowByDeviceAndRole)
{
    const struct
    {
        const char* name;
        bool tablet;
        QString email;
        bool discussions;
        bool myListings;
    } cases[] = {
        { "tablet, broker", true, QStringLiteral("agent@veltmoor.example"), true, true },
        { "tablet, client", true, QStringLiteral("client@veltmoor.example"), true, false },
        { "phone, broker", false, QStringLiteral("agent@veltmoor.example"), false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signInDemo(c.email, tabletshell::demoPassword);
        if (!c.tablet) {
            platform::Device::configure(platform::DeviceProfile::phone());
            DeviceManager::sharedInstance().reset();
        }
        AccountViewController panel;
        panel.view();
        panel.beginAppearanceTransition(true, false);
        panel.endAppearanceTransition();
        EXPECT_EQ(!panel.discussionsActionView()->isHidden(), c.discussions);
        EXPECT_EQ(!panel.myListingsActionView()->isHidden(), c.myListings);
        tabletshell::useLandscapeTablet();
    }
}

} // namespace
