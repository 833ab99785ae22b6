// The tablet container: its embedded panes, its start-up against the stand-in (the cover, the home
// state, the first search in the panes) and what it does when that search cannot be had.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"

#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "TabletShellFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using platform::AnimationClock;
namespace iPadSegue = Constants::SegueIdentifier::iPad;

using TabletContainer = tabletshell::TabletShellTest;
using tabletshell::useLandscapeTablet;

// The start-up, in the order the container runs it, and the panes once the first search is defined.
TEST_F(TabletContainer, StartUpCoversThePanesUntilTheFirstSearchIsDefinedThenFillsThem)
{
    // The app shows its progress overlay as the main window comes up. The default search is held back
    // until the cover has been looked at.
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "delay_ms", 600000 } });
    ZarHUD::sharedHUD().show();
    iPadContainerViewController* container = show();
    // The notifications question after the first page has tests of its own.
    container->sessionHasRequestedPushNotifications = true;
    platform::View* root = container->view();
    NavigationManager& navigation = NavigationManager::sharedInstance();

    // Registered with the manager and as the handler of links.
    EXPECT_EQ(navigation.container(), container);
    EXPECT_EQ(delegate.universalLinkHandler(), container);
    // The backdrop is made hidden and transparent, beneath the white cover; both lie over the panes.
    ASSERT_TRUE(container->transparentOverlay());
    EXPECT_TRUE(container->transparentOverlay()->isHidden());
    EXPECT_EQ(container->transparentOverlay()->alpha(), 0);
    ASSERT_TRUE(container->opaqueOverlay());
    EXPECT_EQ(container->opaqueOverlay()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(container->opaqueOverlay()->frame(), root->bounds());
    for (platform::View* pane : { container->inspectionContainer, container->mapContainer,
             container->analyticsContainer, container->navBarContainer })
        EXPECT_LT(stackingIndex(root, pane), stackingIndex(root, container->transparentOverlay()));
    EXPECT_LT(stackingIndex(root, container->transparentOverlay()), stackingIndex(root, container->opaqueOverlay()));
    // Touches are refused while the cover is up.
    EXPECT_FALSE(root->isUserInteractionEnabled());
    EXPECT_TRUE(container->showMenu);
    EXPECT_FALSE(container->showMenuAnimating);
    // The home state is set up: one state, current and default, titled "HOME", with a results list.
    ASSERT_EQ(navigation.previousStates().size(), 1);
    EXPECT_EQ(navigation.currentStatePointer(), navigation.defaultState());
    EXPECT_EQ(navigation.currentState().title, QStringLiteral("HOME"));
    auto* list = qobject_cast<PropertiesTableViewController*>(navigation.currentState().inspectorView.data());
    ASSERT_TRUE(list);
    // The map and analytics panes show their first screens.
    MapPaneContainerViewController* mapPane = container->mapPaneViewController();
    ASSERT_TRUE(mapPane);
    PropertiesMapViewController* map = mapPane->propertiesMapViewController();
    ASSERT_TRUE(map);
    EXPECT_EQ(mapPane->currentViewController(), map);
    EXPECT_EQ(mapPane->childViewControllers(), QList<platform::ViewController*> { map });
    AnalyticsContainerViewController* analytics = container->analyticsPaneViewController();
    ASSERT_TRUE(analytics);
    EXPECT_TRUE(qobject_cast<MarketReportsMainViewController*>(analytics->currentViewController()));
    EXPECT_EQ(analytics->childViewControllers().size(), 1);
    save(QStringLiteral("tablet-shell-startup-tablet.png"));

    // The default search arrives and is defined: touches are accepted and the cover fades over 0.6 s.
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->isUserInteractionEnabled(); }, 20000));
    EXPECT_TRUE(container->analyticsContainer->isUserInteractionEnabled());
    ASSERT_TRUE(SearchModelManager::sharedManager().currentSearchModel());
    QPointer<platform::View> cover = container->opaqueOverlay();
    ASSERT_TRUE(cover);
    AnimationClock::advance(iPadContainerViewController::opaqueOverlayFadeDuration * 1000 - 50);
    EXPECT_TRUE(container->opaqueOverlay());
    AnimationClock::advance(100);
    EXPECT_FALSE(container->opaqueOverlay());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cover);
    // Once gone, removing the cover again does nothing.
    container->removeOpaqueOverlay();
    AnimationClock::advance(1000);
    EXPECT_FALSE(container->opaqueOverlay());

    // The home state's results list in the inspector pane with the first page of the search (once the
    // map has reported its move), and the search's locations on the results map.
    InspectorViewController* inspector = container->inspectorPaneViewController();
    ASSERT_TRUE(inspector);
    ASSERT_TRUE(waitFor([&] { return inspector->currentViewController() == list; }));
    EXPECT_EQ(container->inspectorViewController(), list);
    ASSERT_TRUE(waitFor([&] { return !list->properties().isEmpty(); }));
    EXPECT_LE(list->properties().size(), 20);
    // Its rows are on screen, not only in its records.
    testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
    EXPECT_FALSE(list->tableView->visibleCells().isEmpty());
    // With the first page in, the progress overlay goes and lets the user at the panes.
    EXPECT_TRUE(waitFor([] { return !ZarHUD::sharedHUD().isVisible(); }));
    ASSERT_TRUE(waitFor([&] {
        return map->mapPropertyList() && map->mapPropertyList()->locationItems
            && !map->mapPropertyList()->locationItems->isEmpty();
    }));
    EXPECT_EQ(navigation.previousStates().size(), 1);
    testsupport::settle({ .advanceMs = 2000, .frameMs = 2000 });
    save(QStringLiteral("tablet-shell-panes-tablet.png"));
}

// With a display to draw it, the first frame is the container behind its cover: the panes' first
// screens are made and shown once that frame is drawn, and they are in place before the cover lifts,
// also when it goes before any frame was drawn.
TEST_F(TabletContainer, ThePanesFirstScreensAreMadeOnceTheCoverHasBeenDrawn)
{
    // Records, at the cover's first frame, whether the panes' first screens were made by then.
    class FirstFrameOfTheCover : public QObject
    {
    public:
        std::function<bool()> screensMade;
        bool drawn = false;
        bool screensMadeThen = false;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !drawn) {
                drawn = true;
                screensMadeThen = screensMade();
            }
            return false;
        }
    };
    // The default search is held back for the whole test (the tear-down lifts it), so the cover stays.
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "delay_ms", 600000 } });
    screen->show();
    for (const bool coverDrawn : { true, false }) {
        SCOPED_TRACE(coverDrawn ? "the cover drawn" : "the cover gone before a frame");
        auto* container = new iPadContainerViewController;
        container->sessionHasRequestedPushNotifications = true;
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        MapPaneContainerViewController* mapPane = container->mapPaneViewController();
        AnalyticsContainerViewController* analytics = container->analyticsPaneViewController();
        ASSERT_TRUE(mapPane && mapPane->propertiesMapViewController());
        ASSERT_TRUE(analytics && analytics->analyticsViewController());
        PropertiesMapViewController* map = mapPane->propertiesMapViewController();
        MarketReportsMainViewController* reports = analytics->analyticsViewController();
        // The stacks hold the first screens already; nothing of them is made or shown yet.
        EXPECT_EQ(mapPane->currentViewController(), map);
        EXPECT_EQ(analytics->currentViewController(), reports);
        EXPECT_FALSE(map->isViewLoaded());
        EXPECT_FALSE(reports->isViewLoaded());
        EXPECT_TRUE(mapPane->childViewControllers().isEmpty());
        EXPECT_TRUE(analytics->childViewControllers().isEmpty());
        ASSERT_TRUE(container->opaqueOverlay());
        if (coverDrawn) {
            FirstFrameOfTheCover spy;
            spy.screensMade = [&] { return map->isViewLoaded() || reports->isViewLoaded(); };
            container->opaqueOverlay()->installEventFilter(&spy);
            ASSERT_TRUE(waitFor([&] { return !mapPane->childViewControllers().isEmpty(); }));
            EXPECT_TRUE(spy.drawn);
            EXPECT_FALSE(spy.screensMadeThen);
            // Still under the cover.
            EXPECT_TRUE(container->opaqueOverlay());
        } else {
            // The cover fades and goes with no event pass, so no frame, between.
            container->removeOpaqueOverlay();
            AnimationClock::advance(iPadContainerViewController::opaqueOverlayFadeDuration * 1000 + 100);
            EXPECT_FALSE(container->opaqueOverlay());
        }
        EXPECT_EQ(mapPane->childViewControllers(), QList<platform::ViewController*> { map });
        EXPECT_EQ(analytics->childViewControllers(), QList<platform::ViewController*> { reports });
        EXPECT_EQ(map->view()->parentWidget(), mapPane->view());
        EXPECT_EQ(reports->view()->parentWidget(), analytics->view());
        NavigationManager::sharedInstance().cleanup();
        testsupport::settle({ .advanceMs = 2000, .frameMs = 2000 });
    }
}

// The panes sit where the landscape metrics put them: the inspector pane 0.31 of the width at the right
// edge, the map and analytics panes the rest of it on the left, the map above the analytics.
TEST_F(TabletContainer, ThePanesTakeTheLandscapeMetrics)
{
    iPadContainerViewController* container = show();
    const QRectF bounds = container->view()->bounds();
    EXPECT_EQ(bounds.size(), QSizeF(1366, 1024));
    EXPECT_DOUBLE_EQ(DeviceManager::sharedInstance().screenWidth(), 1366);
    // Views stand on whole points.
    const double inspectorWidth = 0.31 * 1366;
    const QRectF inspector = container->inspectionContainer->frame();
    const QRectF map = container->mapContainer->frame();
    const QRectF analytics = container->analyticsContainer->frame();
    EXPECT_NEAR(inspector.width(), inspectorWidth, 1);
    EXPECT_NEAR(inspector.right(), 1366, 1);
    EXPECT_EQ(map.x(), 0);
    EXPECT_NEAR(map.width(), 1366 - inspectorWidth, 1);
    EXPECT_NEAR(analytics.width(), 1366 - inspectorWidth, 1);
    EXPECT_NEAR(analytics.top(), map.bottom(), 1);
    EXPECT_NEAR(analytics.bottom(), 1024, 1);
    EXPECT_NEAR(analytics.height(), UIConstants::iPad::Analytics::Height, 1);
    EXPECT_NEAR(container->navBarContainer->frame().height(), UIConstants::iPad::Bar::Height, 1);
    // The collapsed left pane has no width; the panes' screens fill their holders.
    EXPECT_EQ(container->leftPaneContainer->frame().width(), 0);
    ASSERT_TRUE(container->inspectorPaneViewController());
    EXPECT_EQ(container->inspectorPaneViewController()->view()->frame().size(),
        container->inspectionContainer->frame().size());
    // Only the landscapes.
    EXPECT_EQ(container->supportedOrientations(), 24);
    EXPECT_EQ(window->supportedOrientations() & platform::InterfaceOrientationMask::portrait, 0);
}

// The search menu is made on first read, out of view above the top edge, and kept.
TEST_F(TabletContainer, TheSearchMenuIsMadeOnFirstReadAboveTheTopEdge)
{
    iPadContainerViewController* container = show();
    SearchMenuView* menu = container->searchMenuView();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->frame(), QRectF(39, -212, 200, 212));
    EXPECT_EQ(menu->parentWidget(), container->view());
    EXPECT_EQ(container->searchMenuView(), menu);
}

// A failed start-up search lifts the cover and asks "Unable to load"; after Cancel the shell is usable
// without a search and the analytics pane, with nothing to show, refuses touches.
TEST_F(TabletContainer, AFailedStartUpSearchLiftsTheCoverAndCancelLeavesTheShellUsable)
{
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { QStringLiteral("status"), 500 } });
    ZarHUD::sharedHUD().show();
    iPadContainerViewController* container = show();
    ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    EXPECT_TRUE(waitFor([] { return !ZarHUD::sharedHUD().isVisible(); }));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<AlertController*>(container->presentedViewController()); }));
    auto* alert = qobject_cast<AlertController*>(container->presentedViewController());
    EXPECT_FALSE(container->view()->isUserInteractionEnabled());
    screentest::runAction(alert, QStringLiteral("CANCEL"));
    EXPECT_TRUE(container->view()->isUserInteractionEnabled());
    EXPECT_FALSE(container->analyticsContainer->isUserInteractionEnabled());
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchModel());
    EXPECT_TRUE(waitFor([&] { return !window->rootViewController()->presentedViewController(); }));
    // The shell still has its home state.
    EXPECT_EQ(NavigationManager::sharedInstance().previousStates().size(), 1);
}

// Each embed segue stores its destination only when the destination is the pane it expects; any
// other identifier stores nothing.
TEST(TabletContainerSegues, EachIdentifierStoresOnlyItsOwnPane)
{
    useLandscapeTablet();
    Storyboard::registerScenes();
    using Read = std::function<platform::ViewController*(const iPadContainerViewController&)>;
    using Make = std::function<platform::ViewController*()>;
    struct Case
    {
        QString identifier;
        Make make;
        Read read;
    };
    const QList<Case> cases {
        { iPadSegue::NavigationBarEmbed, [] { return new iPadNavigationBar; },
            [](const auto& c) { return c.navigationBar(); } },
        { iPadSegue::InspectorEmbed, [] { return new InspectorViewController; },
            [](const auto& c) { return c.inspectorPaneViewController(); } },
        { iPadSegue::MapPaneEmbed, [] { return new MapPaneContainerViewController; },
            [](const auto& c) { return c.mapPaneViewController(); } },
        { iPadSegue::FullscreenEmbed, [] { return new FullscreenContainerViewController; },
            [](const auto& c) { return c.fullscreenViewController(); } },
        { iPadSegue::AnalyticsEmbed, [] { return new AnalyticsContainerViewController; },
            [](const auto& c) { return c.analyticsPaneViewController(); } },
        { iPadSegue::LeftPaneEmbed, [] { return new LeftPaneContainerViewController; },
            [](const auto& c) { return c.leftPaneViewController(); } },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.identifier.toStdString());
        for (const Case& given : cases) {
            iPadContainerViewController container;
            std::unique_ptr<platform::ViewController> destination(given.make());
            platform::StoryboardSegue segue(
                expected.identifier, &container, destination.get(), platform::SegueKind::embed);
            container.prepare(segue, QVariant());
            // Only the pane of the segue's own kind is stored, and only in its own place.
            for (const Case& place : cases)
                EXPECT_EQ(place.read(container),
                    &place == &expected && &given == &expected ? destination.get() : nullptr)
                    << "given " << given.identifier.toStdString() << ", read " << place.identifier.toStdString();
        }
    }
    iPadContainerViewController container;
    auto destination = std::make_unique<InspectorViewController>();
    platform::StoryboardSegue unknown(
        QStringLiteral("iPadInspectorEmbed"), &container, destination.get(), platform::SegueKind::embed);
    container.prepare(unknown, QVariant());
    EXPECT_FALSE(container.inspectorPaneViewController());
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
}

// Without its panes (their segues not run) the container shows nothing and keeps nothing: a screen
// for the inspector pane goes, and the pane operations change nothing.
TEST(TabletContainerSegues, WithoutItsPanesTheContainerShowsNothing)
{
    useLandscapeTablet();
    iPadContainerViewController container;
    QPointer<platform::ViewController> screen = new platform::ViewController;
    container.showInInspector(screen);
    container.dismissToPreviousInspectorView();
    container.configureDefaultInterfaces();
    EXPECT_FALSE(container.inspectorViewController());
    EXPECT_TRUE(container.childViewControllers().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(screen);
    EXPECT_FALSE(container.isViewLoaded());
}

} // namespace
