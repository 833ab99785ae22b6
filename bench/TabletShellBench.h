#pragma once
// The tablet shell as the app shows it after sign-in, for the benchmarks that measure it: a landscape tablet
// screen (1,366 x 1,024), the container as the root of its window, the home state's list and the map's pins in
// from the stand-in, a listing of the first page with a place on the map in hand.
#include "BenchServer.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "platform/core/ProcessLimits.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <memory>

namespace tabletbench {

using platform::AnimationClock;

// The shell as the app shows it after sign-in, its home state filled.
struct WarmShell
{
    std::unique_ptr<platform::Screen> screen;
    iPadContainerViewController* container = nullptr;
    std::shared_ptr<Property> listing;

    PropertiesTableViewController* homeList() const
    {
        return qobject_cast<PropertiesTableViewController*>(
            NavigationManager::sharedInstance().defaultState()->inspectorView.data());
    }

    bool start()
    {
        platform::Device::configure(platform::DeviceProfile::tablet());
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
        DeviceManager::sharedInstance().reset();
        Storyboard::registerScenes();
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        auto* window = new platform::Window(screen.get());
        container = new iPadContainerViewController;
        // No question about notifications in the middle of a measurement.
        container->sessionHasRequestedPushNotifications = true;
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 120000) {
            AnimationClock::advance(50);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            PropertiesMapViewController* map = container->mapPaneViewController()->propertiesMapViewController();
            const bool mapIn = map && map->mapPropertyList() && map->mapPropertyList()->locationItems
                && !map->mapPropertyList()->locationItems->isEmpty();
            if (homeList() && !homeList()->properties().isEmpty() && mapIn && !container->opaqueOverlay())
                break;
        }
        if (!homeList() || homeList()->properties().isEmpty())
            return false;
        for (const std::shared_ptr<Property>& property : homeList()->properties())
            if (property->location) {
                listing = property;
                break;
            }
        settle();
        return bool(listing);
    }
    void settle()
    {
        AnimationClock::advance(1500);
        QCoreApplication::processEvents();
    }
    // The inspector pane as the display shows it now.
    void drawInspector(QImage& frame)
    {
        platform::View* pane = container->inspectorPaneViewController()->view();
        pane->layoutIfNeeded();
        if (platform::ViewController* shown = container->inspectorViewController())
            shown->view()->layoutIfNeeded();
        QPainter painter(&frame);
        pane->render(&painter);
    }
};

// Set once the stand-in serves its market.
inline bool serverUp = false;

// Whether a benchmark may run: the stand-in is up and the shell `shell` makes holds a listing. Otherwise the
// benchmark is skipped, saying `why`.
inline bool shellReady(benchmark::State& state, WarmShell& (*shell)(), const char* why)
{
    if (serverUp && shell().listing)
        return true;
    state.SkipWithError(why);
    return false;
}

// The benchmarks' main: animations stepped by hand, over the stand-in's 20,000-listing market.
inline int runOverMarket(int argc, char** argv)
{
    // As the app's main does, before any thread.
    platform::limitProcessResources();
    AnimationClock::setMode(AnimationClock::Mode::manual);
    return benchserver::runWithSeededServer(
        argc, argv, 20000, [](const benchserver::SeededServer&) { serverUp = true; });
}

} // namespace tabletbench
