// The neighbourhood picker of the search form, filtered so that every group and neighbourhood of the market
// shows, scrolled a screen at a time on the phone (the rows that come in laid out, the table drawn): budget
// 8.3 ms a frame.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Search/NeighborhoodSearchViewController.h"
#include "Veltmoor/Search/Region.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include "SearchBenchMarket.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ScrollFilteredNeighborhoodsAScreenAtATime(benchmark::State& state)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    const std::shared_ptr<Region> region = searchbench::market();
    platform::Screen screen;
    auto* window = new platform::Window(&screen);
    auto* picker = new NeighborhoodSearchViewController;
    picker->setRegion(region);
    picker->resetNeighborhoods();
    window->setRootViewController(new platform::NavigationController(picker));
    window->makeKeyAndVisible();
    picker->view()->layoutIfNeeded();
    // Every level filtered by its own name: "o" is in each group's and each neighbourhood's.
    picker->viewModel().filter(QStringLiteral("o"));
    picker->tableView()->layoutIfNeeded();
    platform::AnimationClock::flush();
    scrollScreens(state, picker->tableView(), 2);
    state.counters["rows"] = picker->viewModel().filteredNeighborhoods().size();
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_ScrollFilteredNeighborhoodsAScreenAtATime)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
