// The quick compare: the compare list's launch read of six listing archives (budget 5 ms), one add
// with its atomic write (budget 5 ms), and opening the compare screen with six listings to its
// first frame (budget 50 ms). The listings are the detail fixture's full record, so each archive
// is as large as a real one.
#include "BenchPaths.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/FileLocations.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"

#include <QFile>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The file is read and parsed anew at each call, so the benchmarks make their listings before
// their timed loops.
QJsonObject fixtureListing()
{
    QFile file(benchSourcePath(u"/../tests/data/detail/listing.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The insert replaces the fixture's own id, which leaves listings that differ in nothing else.
std::shared_ptr<Property> listing(int id)
{
    QJsonObject json = fixtureListing();
    json.insert(QStringLiteral("id"), id);
    return std::make_shared<Property>(json);
}

// A documents folder of its own holding six compared listings.
struct SixOnTheList
{
    // The root is set before the reset, so that the manager made next works in the temporary
    // folder. The second reset, after the six adds, makes the next user of sharedManager() start
    // from what is on disk.
    SixOnTheList()
    {
        platform::FileLocations::setRoot(dir.path());
        CompareManager::resetSharedForTesting();
        for (int id = 1; id <= 6; ++id)
            CompareManager::sharedManager().addPropertyToItemsInComparison(listing(id));
        CompareManager::resetSharedForTesting();
    }
    // Runs before the member dir is destroyed, so the root has left the folder by the time
    // QTemporaryDir removes it.
    ~SixOnTheList()
    {
        CompareManager::resetSharedForTesting();
        platform::FileLocations::setRoot({});
    }
    QTemporaryDir dir;
};

void LaunchReadOfSixArchives(benchmark::State& state)
{
    SixOnTheList six;
    for (auto _ : state) {
        // Dropping the shared manager makes the next line build it again, and with it read the
        // archives. The reset is part of the measured time.
        CompareManager::resetSharedForTesting();
        benchmark::DoNotOptimize(CompareManager::sharedManager().numberOfItemsInComparison());
    }
    // Reports how many listings were read, which should be 6; a smaller number means that the time
    // is for a shorter list.
    state.counters["listings"] = CompareManager::sharedManager().numberOfItemsInComparison();
}
BENCHMARK(LaunchReadOfSixArchives)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void AddWithItsAtomicWrite(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    CompareManager::resetSharedForTesting();
    CompareManager& store = CompareManager::sharedManager();
    for (int id = 1; id <= 5; ++id)
        store.addPropertyToItemsInComparison(listing(id));
    // Made once ahead of the loop, so that parsing the fixture stays out of the time of the add.
    const std::shared_ptr<Property> sixth = listing(6);
    for (auto _ : state) {
        state.PauseTiming();
        // Takes the list back to five with the clock stopped, so each timed add is the sixth. In
        // the first iteration the listing is not there yet.
        store.removeItemFromItemsInComparison(sixth);
        state.ResumeTiming();
        if (!store.addPropertyToItemsInComparison(sixth)) {
            // SkipWithError() does not leave the loop by itself, hence the break; the clean-up
            // below still runs.
            state.SkipWithError("the add failed");
            break;
        }
    }
    CompareManager::resetSharedForTesting();
    platform::FileLocations::setRoot({});
}
BENCHMARK(AddWithItsAtomicWrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void OpenTheScreenWithSixToItsFirstFrame(benchmark::State& state)
{
    SixOnTheList six;
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    Storyboard::registerScenes();
    // Builds the shared manager ahead of the loop, so that reading the archives does not count
    // towards opening the screen.
    CompareManager::sharedManager();
    QImage frame(390, 844, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<platform::NavigationController> stack(Storyboard::Instantiate::Compare::NavigationVC());
        platform::View* view = stack->view();
        view->setFrame(QRectF(0, 0, 390, 844));
        view->show();
        view->layoutIfNeeded();
        auto* screen = qobject_cast<CompareViewController*>(stack->viewControllers().first());
        screen->view()->layoutIfNeeded();
        screen->collectionView()->layoutIfNeeded();
        QPainter painter(&frame);
        view->render(&painter);
        // Ended by hand because the painter would otherwise stay active on the frame until the end
        // of the iteration, through the teardown below.
        painter.end();

        state.PauseTiming();
        stack.reset();
        // No event loop runs between iterations, so objects given to deleteLater() would pile up.
        // This deletes them now, for all receivers, while the clock is stopped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(OpenTheScreenWithSixToItsFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
