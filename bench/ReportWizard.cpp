// The report wizard's listing step over 100 items in four status sections: choosing the report
// type until the step's first frame is drawn (budget 50 ms), and the reload that renumbers the
// cards after a move, drawn (budget 16 ms). Phone size; the bundled definitions; no server.
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Report/ReportWizardViewController.h"

#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 25 items of each status the sale analysis files in its own section.
QList<Entity> hundredItems()
{
    const int statuses[] = { 100, 240, 500, 600 };
    QList<Entity> items;
    for (int i = 0; i < 100; ++i) {
        const QString address = QStringLiteral("%1 West %2th Street #%3B").arg(100 + i).arg(10 + i % 40).arg(i % 9 + 1);
        auto property = std::make_shared<Property>(QJsonObject { { "id", 50000 + i }, { "status_code", statuses[i % 4] },
            { "sale_or_rental", "S" }, { "address_with_unit", address }, { "address_with_unit_hashed", address },
            { Property::kListingPriceKey, 900000 + 12500 * i }, { Property::kNumBedsKey, 1 + i % 4 },
            { Property::kNumBathsKey, 1 + i % 3 }, { Property::kSqFtKey, 700 + 15 * i },
            { Property::kPropertyTypeKey, "Condo" } });
        property->detailsFullyLoaded = true;
        items.append(Entity(property));
    }
    return items;
}

struct Stage
{
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
    std::unique_ptr<platform::NavigationController> navigation;
    ReportWizardViewController* wizard = nullptr;
    QImage frame;

    Stage()
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        Storyboard::registerScenes();
        screen = std::make_unique<platform::Screen>();
        window = new platform::Window(screen.get());
        auto* root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        navigation->navigationBar()->setTranslucent(false);
        window->setRootViewController(navigation.get());
        window->makeKeyAndVisible();
        wizard = new ReportWizardViewController;
        wizard->setEntities(hundredItems());
        // The definitions are in before the screen appears, so it asks no service for them.
        wizard->viewModel().loadJson(QStringLiteral("report_wizard"));
        navigation->pushViewController(wizard, false);
        settle();
        frame = QImage(screen->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            platform::AnimationClock::flush();
            QCoreApplication::processEvents();
        }
    }
    void draw()
    {
        QPainter painter(&frame);
        screen->render(&painter);
    }
};

void BM_ReportWizardOpenListingStep(benchmark::State& state)
{
    Stage stage;
    ReportWizardViewController* wizard = stage.wizard;
    // The analysis node's first child: the sale analysis.
    wizard->didSelectReportType(platform::IndexPath(0, 0));
    stage.settle();
    for (auto _ : state) {
        wizard->didSelectReportType(platform::IndexPath(0, 0));
        stage.settle();
        wizard->collectionView->layoutIfNeeded();
        stage.draw();
        state.PauseTiming();
        if (wizard->viewModel().reportStep != ReportStep::listingSelectionOrEditing
            || wizard->collectionView->numberOfSections() < 6) {
            state.SkipWithError("the listing step did not show its sections");
            break;
        }
        // Back to the analysis's types for the next round.
        wizard->backBarButtonTouched();
        stage.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReportWizardOpenListingStep)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ReportWizardReloadAfterMove(benchmark::State& state)
{
    Stage stage;
    ReportWizardViewController* wizard = stage.wizard;
    wizard->didSelectReportType(platform::IndexPath(0, 0));
    stage.settle();
    wizard->didSelectReportType(platform::IndexPath(0, 0));
    stage.settle();
    platform::CollectionView* collection = wizard->collectionView;
    // The first status section, its cards on screen.
    const int section = 2;
    if (collection->numberOfItems(section) < 2) {
        state.SkipWithError("no status section of several cards");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        wizard->viewModel().moveEntity(platform::IndexPath(section, 0), platform::IndexPath(section, 1));
        state.ResumeTiming();
        collection->reloadData();
        collection->layoutIfNeeded();
        stage.draw();
    }
}
BENCHMARK(BM_ReportWizardReloadAfterMove)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
