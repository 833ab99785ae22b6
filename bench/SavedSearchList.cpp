// The saved-search list's hot path: a 1,000-search answer of the list request read into items, and the
// list screen's first screen of rows configured from them (a reload and its layout pass at the phone's
// size). Budget: 20 ms.
#include "SavedSearchAnswer.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ReadAnswerAndConfigureFirstScreen(benchmark::State& state)
{
    const QByteArray text = savedsearchbench::answer(1000);
    platform::Device::configure(platform::DeviceProfile::phone());
    Storyboard::registerScenes();
    // Nothing listens there: the screen's own list request fails at once and changes nothing measured.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    SavedSearchesTableViewController list;
    const QSizeF size = platform::DeviceProfile::phone().portraitSize;
    list.view()->setFrame(QRectF(QPointF(0, 0), size));
    list.view()->layoutIfNeeded();
    platform::AnimationClock::flush();
    int rows = 0;
    for (auto _ : state) {
        const QList<std::shared_ptr<ShortSavedSearch>> items = savedsearchbench::read(text);
        list.setSearchForms(items);
        list.view()->layoutIfNeeded();
        rows = int(list.tableView()->indexPathsForVisibleRows().size());
        benchmark::DoNotOptimize(rows);
    }
    state.SetLabel(QStringLiteral("%1 rows on screen").arg(rows).toStdString());
}
BENCHMARK(BM_ReadAnswerAndConfigureFirstScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
