// The mortgage calculator: one move of the sale-price slider (the down payment following, both redraws of
// the monthly page) to the painted frame, on the phone and on the tablet layout. Budget 8 ms a move, so
// that a drag keeps up with the screen.
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Calculator/CalculatorMortgageChildViewController.h"
#include "Veltmoor/Calculator/CalculatorSliderTableViewCell.h"
#include "Veltmoor/Calculator/CalculatorViewController.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Models/Property.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"

#include <QJsonObject>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Builds the calculator once per run, outside the timed loop; a timed round is only the slider
// move, its handler and the painting of the whole view into an image.
void SalePriceMoveToThePaintedFrame(benchmark::State& state)
{
    const bool tablet = state.range(0) != 0;
    platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    Storyboard::registerScenes();
    const QSizeF size = tablet ? UIConstants::iPad::Modal::Calculator::Frame.value().size() : QSizeF(390, 844);
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 }, { "listing_price", 2'787'000 },
        { "hoa_fee", 2400 }, { "real_estate_tax", 2373 } });
    // Owned here, so the early return below frees it too. Only the tablet entry takes the listing;
    // the phone scene is made without it, hence the assignment to the modal that follows.
    std::unique_ptr<platform::NavigationController> stack(
        tablet ? Storyboard::Instantiate::Calculator::iPadEntryVC(listing)
               : qobject_cast<platform::NavigationController*>(StoryboardNames::viewController(
                     StoryboardName::calculators, Storyboard::Instantiate::Calculator::NavigationScene)));
    auto* modal = qobject_cast<CalculatorViewController*>(stack->viewControllers().first());
    modal->property = listing;
    platform::View* view = stack->view();
    view->setFrame(QRectF(QPointF(0, 0), size));
    view->show();
    // Laid out from the outer view inwards before the first row is asked for.
    view->layoutIfNeeded();
    CalculatorMortgageChildViewController* screen = modal->calculator();
    screen->view()->layoutIfNeeded();
    screen->tableView->layoutIfNeeded();
    screen->collectionView->layoutIfNeeded();
    // Null when there is no cell at that row or it is of another class; the run then ends as an
    // error instead of giving timings.
    auto* row = dynamic_cast<CalculatorSliderTableViewCell*>(screen->tableView->cellForRow({ 0, 0 }));
    if (!row) {
        state.SkipWithError("no sale-price row");
        return;
    }
    QImage frame(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    float position = 0;
    for (auto _ : state) {
        // Every round gets a new position: from 0.01, 76 steps of 0.013 reach about 0.998, and the
        // next round starts again at 0.01.
        position = position >= 0.99f ? 0.01f : position + 0.013f;
        row->cellSlider->setValue(position);
        screen->handleSliderValueChanged(row->cellSlider);
        QPainter painter(&frame);
        view->render(&painter);
        painter.end();
    }
    state.counters["price"] = double(screen->propertySalePrice);
    // The controllers go first, then the deletions they may have posted are delivered by type,
    // since no event loop runs here to do it before the next run.
    stack.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// Argument 0 is the phone and 1 the tablet.
BENCHMARK(SalePriceMoveToThePaintedFrame)
    ->ArgName("tablet")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
