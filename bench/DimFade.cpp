// One frame of the detail screens' dim fade-in over a phone-sized results table (rows with a
// picture, an address and a price): the dim layer steps one frame further on the animation clock and
// the screen is drawn. Blur: the dark blur the layer is by default; plain: Reduce Transparency on.
#include "Veltmoor/Views/Misc/Dimmable.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The fixed frames fit the 96-high rows the benchmark sets: the picture ends at 8 + 80 = 88, and
// both labels start 12 to the right of its edge at 132.
class ListingCell : public platform::TableViewCell
{
public:
    ListingCell()
        : platform::TableViewCell(QStringLiteral("listing"))
    {
        picture = new platform::ImageView;
        picture->setContentMode(platform::ContentMode::scaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setFrame(QRectF(12, 8, 120, 80));
        contentView()->addSubview(picture);
        address = new platform::Label;
        address->setFrame(QRectF(144, 20, 230, 22));
        contentView()->addSubview(address);
        price = new platform::Label;
        price->setFrame(QRectF(144, 48, 230, 22));
        contentView()->addSubview(price);
    }
    platform::ImageView* picture;
    platform::Label* address;
    platform::Label* price;
};

// The data source keeps the pictures and lends the table one per row, so scaling and clipping a
// 360 by 240 image into a 120 by 80 view is part of each drawn row.
struct Listings : platform::TableViewDataSource
{
    QList<QImage> pictures;
    Listings()
    {
        for (int i = 0; i < 8; ++i) {
            QImage image(360, 240, QImage::Format_ARGB32_Premultiplied);
            QPainter p(&image);
            QLinearGradient g(0, 0, 0, 240);
            g.setColorAt(0, QColor::fromHsv(i * 45, 120, 230));
            // The modulo keeps the hue in the range fromHsv accepts: for i = 7 the top hue is 315
            // and the bottom one is 405 % 360 = 45.
            g.setColorAt(1, QColor::fromHsv((i * 45 + 90) % 360, 90, 90));
            p.fillRect(image.rect(), g);
            pictures << image;
        }
    }
    int numberOfRows(platform::TableView*, int) override { return 200; }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override
    {
        // The cast holds only because ListingCell is registered under this same identifier before
        // the table loads; change both together.
        auto* cell = static_cast<ListingCell*>(table->dequeueReusableCell(QStringLiteral("listing"), path));
        cell->picture->setImage(pictures.at(path.row % pictures.size()));
        // Row 45 reads "145 West 15th Street" and "$1,250,000", with picture 45 % 8 = 5.
        cell->address->setText(QStringLiteral("%1 West %2th Street").arg(100 + path.row).arg(10 + path.row % 40));
        cell->price->setText(QStringLiteral("$%1,250,000").arg(1 + path.row % 5));
        return cell;
    }
};

// The smallest host a dim needs: it stores the flag and points at a root it does not own, which
// must be set before dim() is called.
struct Screen : Dimmable
{
    platform::View* root = nullptr;
    bool dimmed = false;
    double dimSpeed() const override { return 0.5; }
    double dimLevel() const override { return 0.5; }
    platform::View* view() override { return root; }
    bool isDim() const override { return dimmed; }
    void setIsDim(bool dim) override { dimmed = dim; }
};

void BM_DimFadeFrame(benchmark::State& state)
{
    const bool reduced = state.range(0) == 1;
    platform::DeviceProfile profile = platform::DeviceProfile::phone();
    profile.reduceTransparency = reduced;
    // Configured before any view or dim layer exists, so that both are built under the chosen
    // transparency setting.
    platform::Device::configure(profile);

    // Declared before root so that it is destroyed after it: the table keeps a pointer to this
    // source.
    Listings listings;
    platform::View root(QRectF(QPointF(0, 0), profile.portraitSize));
    auto* table = new platform::TableView;
    root.addSubview(table);
    table->setFrame(root.bounds());
    table->setRowHeight(96);
    table->registerCellClass<ListingCell>(QStringLiteral("listing"));
    table->setDataSource(&listings);
    table->reloadData();
    root.show();
    // Lays the rows out before timing starts, which keeps building the cells out of the first
    // frame.
    table->layoutIfNeeded();
    // The window's own backing store: the screen's size at the display's pixel ratio.
    const qreal ratio = root.devicePixelRatioF();
    QImage frame(root.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the painter takes logical coordinates: at ratio 2 a 400 by 800 root
    // fills 800 by 1600 pixels.
    frame.setDevicePixelRatio(ratio);

    Screen screen;
    screen.root = &root;
    // A fade that never ends within the measured frames: each frame steps it 1/60 s.
    const double fade = 3600;
    // 3600 s at 60 steps a second is 216,000 frames, so the layer is still fading in while frames
    // are timed.
    screen.dim(Direction::in, Qt::black, screen.dimLevel(), fade);
    screen.setIsDim(true);
    for (auto _ : state) {
        // The clock takes milliseconds, about 16.67 a frame. The step is inside the timed loop, so
        // its cost counts along with the drawing.
        platform::AnimationClock::advance(1000.0 / 60);
        QPainter painter(&frame);
        root.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.SetLabel(reduced ? "reduce transparency" : "blur");
}
BENCHMARK(BM_DimFadeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
