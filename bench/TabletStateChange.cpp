// A state change of the tablet shell, warm, over the stand-in's 20,000-listing market (`--seed-size N`
// for another size): the home state's list and map are in, and a listing of the first page is in
// hand. Pushing its listing state runs until the inspector pane has drawn the listing's first frame;
// going back home runs until the pane has drawn the results list again. Fades are not awaited.
// Budgets: 50 ms for the listing state, 33 ms for the way back (medians of a release build).
#include "WidgetBenchMain.h"

#include "TabletShellBench.h"

#include "Veltmoor/Detail/ListingTableViewController.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using platform::AnimationClock;
using tabletbench::WarmShell;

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
    if (!tabletbench::shellReady(state, shell, "the shell did not come up against the stand-in"))
        return;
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
    if (!tabletbench::shellReady(state, shell, "the shell did not come up against the stand-in"))
        return;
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
    return tabletbench::runOverMarket(argc, argv);
}
