// One frame of the tablet shell's layered content over the five panes, warm, against the stand-in's
// 20,000-listing market (`--seed-size N` for another size): a listing in the inspector pane, the map with
// its pins, the market reports, at 1,366 x 1,024.
// - BM_BackdropFadeFrame: a text-input modal is on its way in; one frame is the fade stepped by 16 ms and
//   the whole container drawn, the dimmed panes under the backdrop and the modal with its ring on top.
// - BM_SearchMenuSlideFrame: the search menu is sliding down; one frame is the slide stepped by 16 ms and
//   the whole container drawn.
// Budget: 16 ms a frame (medians of a release build).
#include "WidgetBenchMain.h"

#include "TabletShellBench.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"

#include <benchmark/benchmark.h>

namespace {

using platform::AnimationClock;
using tabletbench::WarmShell;

// The warm shell with a listing opened in the inspector pane.
WarmShell& shell()
{
    static WarmShell* warm = [] {
        auto* made = new WarmShell;
        if (!made->start()) {
            made->listing.reset();
            return made;
        }
        NavigationManager::sharedInstance().willNavigateToProperty(made->listing, false);
        made->settle();
        if (!qobject_cast<ListingTableViewController*>(made->container->inspectorViewController()))
            made->listing.reset();
        return made;
    }();
    return *warm;
}

void drawContainer(WarmShell& warm, QImage& frame)
{
    platform::View* root = warm.container->view();
    root->layoutIfNeeded();
    QPainter painter(&frame);
    root->render(&painter);
}

constexpr int frameMs = 16;

void BM_BackdropFadeFrame(benchmark::State& state)
{
    if (!tabletbench::shellReady(state, shell, "the shell with a listing did not come up against the stand-in"))
        return;
    WarmShell& warm = shell();
    NavigationManager& navigation = NavigationManager::sharedInstance();
    QImage frame(warm.container->view()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        navigation.shouldPresentTextInputModal(new TextInputViewController);
        // Into the middle of the fade, where the panes show through half dimmed.
        AnimationClock::advance(iPadContainerViewController::transparentOverlayFadeDuration * 500);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        AnimationClock::advance(frameMs);
        drawContainer(warm, frame);
        state.PauseTiming();
        if (!warm.container->currentModalViewController())
            state.SkipWithError("the modal did not come up");
        navigation.didDismissModal();
        warm.settle();
        state.ResumeTiming();
    }
}

void BM_SearchMenuSlideFrame(benchmark::State& state)
{
    if (!tabletbench::shellReady(state, shell, "the shell with a listing did not come up against the stand-in"))
        return;
    WarmShell& warm = shell();
    NavigationManager& navigation = NavigationManager::sharedInstance();
    QImage frame(warm.container->view()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        navigation.showSearchMenu(true);
        AnimationClock::advance(100);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        AnimationClock::advance(frameMs);
        drawContainer(warm, frame);
        state.PauseTiming();
        navigation.showSearchMenu(false);
        warm.settle();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_BackdropFadeFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SearchMenuSlideFrame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return tabletbench::runOverMarket(argc, argv);
}
