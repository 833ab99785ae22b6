// A state change of the tablet shell, warm, over the stand-in's 20,000-listing market (`--seed-size N`
// for another size): the home state's list and map are in, and a listing of the first page is in
// hand. Pushing its listing state runs until the inspector pane has drawn the listing's first frame;
// going back home runs until the pane has drawn the results list again. Fades are not awaited.
// Budgets: 50 ms for the listing state, 33 ms for the way back (medians of a release build).
#include "WidgetBenchMain.h"

#include "BenchServer.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using platform::AnimationClock;

bool g_serverUp = false;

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

WarmShell& shell()
{
    static WarmShell* warm = [] {
        auto* made = new WarmShell;
        if (!made->start())
            made->listing.reset();
        return made;
    }();
    return *warm;
}

void BM_PushListingState(benchmark::State& state)
{
    if (!g_serverUp || !shell().listing) {
        state.SkipWithError("the shell did not come up against the stand-in");
        return;
    }
    WarmShell& warm = shell();
    NavigationManager& navigation = NavigationManager::sharedInstance();
    const QSize size = warm.container->inspectorPaneViewController()->view()->size();
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        navigation.willNavigateToProperty(warm.listing, false);
        warm.drawInspector(frame);
        state.PauseTiming();
        if (!qobject_cast<ListingTableViewController*>(warm.container->inspectorViewController()))
            state.SkipWithError("the listing did not reach the inspector pane");
        warm.settle();
        navigation.shouldReturnToPreviousState();
        warm.settle();
        state.ResumeTiming();
    }
}

void BM_BackHome(benchmark::State& state)
{
    if (!g_serverUp || !shell().listing) {
        state.SkipWithError("the shell did not come up against the stand-in");
        return;
    }
    WarmShell& warm = shell();
    NavigationManager& navigation = NavigationManager::sharedInstance();
    const QSize size = warm.container->inspectorPaneViewController()->view()->size();
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        navigation.willNavigateToProperty(warm.listing, false);
        warm.settle();
        state.ResumeTiming();
        navigation.shouldReturnToPreviousState();
        warm.drawInspector(frame);
        state.PauseTiming();
        if (warm.container->inspectorViewController() != warm.homeList())
            state.SkipWithError("the results list did not come back");
        warm.settle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PushListingState)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BackHome)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    return benchserver::runWithSeededServer(argc, argv, 20000, [](const benchserver::SeededServer&) { g_serverUp = true; });
}
