// The photo picker's grid holding 40 photos of 1600 x 1200 pixels, laid out and drawn a screen at
// a time as the user scrolls through it.
#include "VeltmoorUI/PhotosEditView.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionView.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Draws one synthetic photo whose colours follow from the seed: seed 7 gives a background hue of
// (200 + 161) % 360 = 1. The remainder keeps hues in the 0 to 359 range that fromHsv accepts, and
// seeds 0 to 39 give forty different backgrounds.
QImage photo(int seed)
{
    QImage image(QSize(1600, 1200), QImage::Format_RGB32);
    QPainter painter(&image);
    // A new QImage holds undefined pixels, so this fill has to cover the whole image before the
    // two partial ones.
    painter.fillRect(image.rect(), QColor::fromHsv((200 + seed * 23) % 360, 90, 230));
    painter.fillRect(QRect(0, 800, 1600, 400), QColor(96, 150, 80));
    painter.fillRect(QRect(400, 400, 800, 600), QColor::fromHsv((20 + seed * 47) % 360, 60, 200));
    return image;
}

void BM_PhotoGridAScreenAtATime(benchmark::State& state)
{
    // The view's closures capture both lists by reference, so these are declared before the view
    // and outlive it.
    QList<QImage> images;
    QList<bool> selections;
    for (int i = 0; i < 40; ++i) {
        images << photo(i);
        selections << (i % 3 == 0);
    }
    PhotosEditView view(QRectF(0, 0, 390, 844));
    view.imagesClosure = [&images] { return images; };
    view.selectionsClosure = [&selections] { return selections; };
    view.indexLabelClosure = [](int n) -> std::optional<QString> { return QString::number(n + 1); };
    view.setCellSize(PhotosEditView::smallCellSize);
    view.reloadData();
    view.show();
    view.layoutIfNeeded();
    platform::CollectionView* grid = view.collectionView;
    const double screen = grid->frame().height();
    QImage canvas(390, 844, QImage::Format_ARGB32_Premultiplied);
    const qreal maxY = grid->maximumContentOffset().y();
    qreal y = 0;
    for (auto _ : state) {
        // One full grid height per frame; a step that would pass the furthest offset starts again
        // at the top instead.
        y += screen;
        if (y > maxY)
            y = 0;
        grid->setContentOffset(QPointF(0, y));
        view.layoutIfNeeded();
        // Asked for after the view's layout, so that the cells are those at the new offset.
        for (platform::CollectionViewCell* cell : grid->visibleCells())
            cell->layoutIfNeeded();
        QPainter painter(&canvas);
        view.render(&painter);
        painter.end();
        platform::AnimationClock::flush();
    }
    state.counters["cells"] = grid->cellWidgetCount();
}
BENCHMARK(BM_PhotoGridAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}
