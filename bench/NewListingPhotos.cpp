// The new-listing flow's photo step holding 40 photos of 4000 x 3000 pixels: its photo strip laid out
// and drawn a screen at a time as the agent scrolls, and one photo from the moment the picker delivers
// it until the strip shows it.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/MyListings/NewListingSubmitViewController.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Device.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPhotos = 40;
const QSize kStepSize(880, 900);

QImage photo(int seed)
{
    QImage image(QSize(4000, 3000), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv((200 + seed * 23) % 360, 90, 230));
    painter.fillRect(QRect(0, 2000, 4000, 1000), QColor(96, 150, 80));
    painter.fillRect(QRect(1000, 1000, 2000, 1500), QColor::fromHsv((20 + seed * 47) % 360, 60, 200));
    return image;
}

// A photo step on its own, laid out at the size the flow's modal gives it.
std::unique_ptr<NewListingSubmitViewController> makeStep()
{
    auto step = std::make_unique<NewListingSubmitViewController>();
    step->view()->setFrame(QRectF(QPointF(0, 0), kStepSize));
    step->view()->show();
    step->view()->layoutIfNeeded();
    return step;
}

// What a pick delivers, added to the end of the photo list.
void pick(NewListingSubmitViewController& step, const QImage& image)
{
    step.shouldSelectImage(ImageLoaderNewImageView::ImageKind::standard);
    // The agent's choice of the library closes the chooser alert (left open, forty of them would pile up
    // over the strip, each dimming and blurring it anew on every frame); the picker then answers at once.
    if (platform::ViewController* chooser = step.presentedViewController())
        chooser->dismiss(false);
    platform::AnimationClock::flush();
    // Its presentation (the dimming over the step) goes as the event loop would let it go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    step.imagePickerControllerDidFinishPickingImage(step.imagePicker(), image);
}

void render(NewListingSubmitViewController& step, QImage& canvas)
{
    step.view()->layoutIfNeeded();
    for (platform::CollectionViewCell* cell : step.photosCollectionView()->visibleCells())
        cell->layoutIfNeeded();
    QPainter painter(&canvas);
    step.view()->render(&painter);
    painter.end();
    platform::AnimationClock::flush();
}

void BM_NewListingPhotosAScreenAtATime(benchmark::State& state)
{
    platform::Device::configure(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    std::unique_ptr<NewListingSubmitViewController> step = makeStep();
    for (int i = 0; i < kPhotos; ++i)
        pick(*step, photo(i % 4));
    platform::CollectionView* strip = step->photosCollectionView();
    QImage canvas(kStepSize, QImage::Format_ARGB32_Premultiplied);
    render(*step, canvas);
    const double screen = strip->frame().width();
    const qreal maxX = strip->maximumContentOffset().x();
    qreal x = 0;
    for (auto _ : state) {
        x += screen;
        if (x > maxX)
            x = 0;
        strip->setContentOffset(QPointF(x, 0));
        render(*step, canvas);
    }
    state.counters["photos"] = double(step->photosCollectionViewDataSourceArray().size());
    state.counters["cells"] = strip->cellWidgetCount();
}
BENCHMARK(BM_NewListingPhotosAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_NewListingPickedPhotoUntilShown(benchmark::State& state)
{
    platform::Device::configure(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    const QImage picked = photo(7);
    // The photos already there only fill the strip; their own picking is not what is measured.
    const QImage earlier = picked.scaled(400, 300);
    QImage canvas(kStepSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<NewListingSubmitViewController> step = makeStep();
        for (int i = 0; i < kPhotos - 1; ++i)
            pick(*step, earlier);
        render(*step, canvas);
        state.ResumeTiming();
        pick(*step, picked);
        // Shown: the strip scrolled to its end and drawn with the new photo's tile.
        platform::CollectionView* strip = step->photosCollectionView();
        strip->scrollToItem({ 0, kPhotos - 1 }, platform::CollectionView::ScrollPosition::right, false);
        render(*step, canvas);
        if (!strip->cellForItem({ 0, kPhotos - 1 }))
            state.SkipWithError("the picked photo is not shown");
        state.PauseTiming();
        step.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewListingPickedPhotoUntilShown)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
