#pragma once

// The tablet shell against the seeded stand-in: a landscape tablet, the container as the root of a
// window on a screen of the device's size, animations on a clock the test advances.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/LocationPrePermission.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/Gallery.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace tabletshell {

using platform::AnimationClock;

// The demo accounts' password on this suite's stand-in.
inline const QString demoPassword = QStringLiteral("tablet-demo-password");

// The demo accounts on this suite's stand-in.
inline const QString agentEmail = QStringLiteral("agent@veltmoor.example");
inline const QString clientEmail = QStringLiteral("client@veltmoor.example");

// The alert presented anywhere that stands: neither coming up nor going.
inline AlertController* shownAlert()
{
    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
        if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController()
            && !alert->isBeingPresented() && !alert->isBeingDismissed())
            return alert;
    return nullptr;
}

// The alert's button of the answer titled so, in capitals.
inline QAbstractButton* buttonTitled(AlertController* alert, const QString& title)
{
    for (const auto& action : alert->actions())
        if (action->title().value_or(QString()).toUpper() == title)
            return alert->buttonForAction(action.get());
    return nullptr;
}

// The tablet as the app starts it: landscape, so every pane metric is a landscape one.
inline void useLandscapeTablet()
{
    platform::Device::configure(platform::DeviceProfile::tablet());
    platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    DeviceManager::sharedInstance().reset();
}

class TabletShellTest : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000); }

    void SetUp() override
    {
        useLandscapeTablet();
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        AnimationClock::setMode(AnimationClock::Mode::manual);
        platform::Application::shared().setDelegate(&delegate);
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        window = new platform::Window(screen.get());
    }
    void TearDown() override
    {
        ZarHUD::sharedHUD().hide(false);
        NavigationManager::sharedInstance().cleanup();
        AnimationClock::advance(5000);
        screen.reset();
        testsupport::settle({ .postedSoFar = true });
        platform::Application::shared().setDelegate(nullptr);
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        AnimationClock::setMode(AnimationClock::Mode::realTime);
        StandInScreenTest::TearDown();
        useLandscapeTablet();
    }

    // The container as the main window's root, its view loaded and on screen.
    iPadContainerViewController* show()
    {
        auto* container = new iPadContainerViewController;
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        // Only what showing it posted: the caller sets the container up (the notifications question kept
        // back, a launch's state) before anything that comes of its appearing runs.
        testsupport::settle({ .postedSoFar = true });
        return container;
    }
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        return testsupport::waitUntil(
            [&] {
                AnimationClock::advance(50);
                return done();
            },
            timeoutMs);
    }
    static int stackingIndex(platform::View* root, QWidget* child)
    {
        return int(root->children().indexOf(child));
    }
    void save(const QString& name) { testsupport::saveToGallery(screen.get(), name); }

    AppDelegate delegate;
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
};

// The shell come up in its home state: its results list in, nothing laid over it, no question about
// notifications; whatever the container still presents is closed afterwards.
class HomeShellTest : public TabletShellTest
{
protected:
    void TearDown() override
    {
        if (container && container->presentedViewController())
            container->presentedViewController()->platform::ViewController::dismiss(false);
        TabletShellTest::TearDown();
    }
    void startHome()
    {
        // The results map's location question comes when the stand-in's answer lands, which no test
        // step can wait for: this install has answered it already, so it never comes.
        std::optional<bool> recorded;
        APIClient::sharedClient().updateAccessRequest(
            LocationPrePermission::preGeoType, false, [&](APIResponse<bool> answer) { recorded = answer.isSuccess(); });
        ASSERT_TRUE(waitFor([&] { return recorded.has_value(); }));
        ASSERT_TRUE(*recorded);
        container = show();
        screen->show();
        container->sessionHasRequestedPushNotifications = true;
        ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
        testsupport::settle({ .advanceMs = 1500 });
    }
    PropertiesTableViewController* homeList() const
    {
        return qobject_cast<PropertiesTableViewController*>(navigation().defaultState()->inspectorView.data());
    }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }

    iPadContainerViewController* container = nullptr;
};

} // namespace tabletshell
