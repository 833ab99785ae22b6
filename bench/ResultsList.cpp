// The results list's hot paths: the texts of a 20-listing page's rows, appending a page of 20 to a
// 1,000-row list (rows inserted, the visible ones laid out), and scrolling that list a screen at a
// time (rows recycled, configured, laid out and drawn, each with its photo).
#include "WidgetBenchMain.h"

#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/ImageView.h"

#include <QCoreApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The listings' photos: as many as the image loader's memory holds at once, at the size the sample
// market serves them, each listing showing one of them.
constexpr int kPhotos = 100;

QUrl photoUrl(int listing)
{
    return QUrl(QStringLiteral("https://photos.example/listing/%1/1.png").arg(listing % kPhotos));
}

void keepPhotosInMemory()
{
    for (int i = 0; i < kPhotos; ++i) {
        QImage image(QSize(480, 320), QImage::Format_RGB32);
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor::fromHsv((200 + i * 23) % 360, 90, 230));
        painter.fillRect(QRect(0, 210, 480, 110), QColor(96, 150, 80));
        painter.fillRect(QRect(120, 100, 240, 160), QColor::fromHsv((20 + i * 47) % 360, 60, 200));
        painter.end();
        platform::ImageLoader::shared().store(image, {}, platform::ImageLoader::cacheKey(photoUrl(i)), false);
    }
}

QList<std::shared_ptr<Property>> page(int from, int count)
{
    QList<std::shared_ptr<Property>> listings;
    for (int i = from; i < from + count; ++i) {
        auto listing = std::make_shared<Property>();
        listing->setObjectId(QString::number(100000 + i));
        listing->address = QStringLiteral("%1 Harbor Street #%2A").arg(i % 400 + 1).arg(i % 9 + 1);
        listing->neighborhood = QStringLiteral("Harbor");
        listing->price = platform::Decimal::fromString(QString::number(450000 + 1250 * i)).value();
        listing->isRental = i % 5 == 0;
        listing->beds = i % 4;
        listing->baths = 1 + (i % 3) * 0.5;
        listing->sqft = 600 + i % 900;
        listing->propertyTypeCode = 540;
        listing->propertyType = i % 7 == 0 ? QStringLiteral("Co-op") : QStringLiteral("Condo");
        if (i % 3 == 0)
            listing->nextOpenHouse = QStringLiteral("Sun 1pm");
        listing->mainImgURL = photoUrl(i);
        listing->statusCode = i % 6 == 0 ? ListingStatusCode::underContract : ListingStatusCode::active;
        listings << listing;
    }
    return listings;
}

void RowTextsOfAPage(benchmark::State& state)
{
    const QList<std::shared_ptr<Property>> listings = page(0, 20);
    ListingViewModel model;
    for (auto _ : state) {
        for (const auto& listing : listings) {
            const Property& p = *listing;
            benchmark::DoNotOptimize(model.address(p));
            benchmark::DoNotOptimize(model.addressAccessibilityID(p));
            benchmark::DoNotOptimize(model.neighborhood(p));
            benchmark::DoNotOptimize(model.neighborhoodAccessibilityID(p));
            benchmark::DoNotOptimize(model.price(p));
            benchmark::DoNotOptimize(model.priceAttributedSting(p));
            benchmark::DoNotOptimize(model.priceAccessibilityID(p));
            benchmark::DoNotOptimize(model.bed(p));
            benchmark::DoNotOptimize(model.bath(p));
            benchmark::DoNotOptimize(model.sqft(p));
            benchmark::DoNotOptimize(model.openHouse(p));
            benchmark::DoNotOptimize(model.exclusive(p));
            benchmark::DoNotOptimize(model.propertyType(p));
        }
    }
}
BENCHMARK(RowTextsOfAPage)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A phone-sized list holding 1,000 listings, scrolled near its end.
struct LongList
{
    LongList()
    {
        keepPhotosInMemory();
        list.view()->setFrame(QRectF(0, 0, 390, 760));
        list.view()->layoutIfNeeded();
        list.setProperties(page(0, 1000));
        platform::AnimationClock::advance(1000);
        list.tableView->layoutIfNeeded();
    }
    void draw()
    {
        QPainter painter(&canvas);
        list.view()->render(&painter);
    }
    PropertiesTableViewController list;
    QImage canvas { 390, 760, QImage::Format_ARGB32_Premultiplied };
};

void AppendAPageToAThousandRows(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto longList = std::make_unique<LongList>();
        platform::TableView* table = longList->list.tableView;
        table->setContentOffset(QPointF(0, table->maximumContentOffset().y()));
        table->layoutIfNeeded();
        const QList<std::shared_ptr<Property>> next = page(1000, 20);
        state.ResumeTiming();

        longList->list.appendPage(next);
        platform::AnimationClock::advance(1000);
        table->layoutIfNeeded();

        state.PauseTiming();
        longList.reset();
        // What the list let go is deleted on the event loop's next turn, as in the app: a pile of
        // deferred deletes left behind would slow every case after this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(AppendAPageToAThousandRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void ScrollAThousandRowsAScreenAtATime(benchmark::State& state)
{
    LongList longList;
    platform::TableView* table = longList.list.tableView;
    const qreal maxY = table->maximumContentOffset().y();
    const qreal screen = table->frame().height();
    qreal y = 0;
    for (auto _ : state) {
        y += screen;
        if (y > maxY)
            y = 0;
        table->setContentOffset(QPointF(0, y));
        table->layoutIfNeeded();
        longList.draw();
    }
    state.counters["cells"] = table->cellWidgetCount();
    // The rows on screen showing their listing's photo rather than the placeholder.
    int photos = 0;
    for (platform::TableViewCell* cell : table->visibleCells()) {
        auto* row = qobject_cast<ListingTableViewCell*>(cell);
        photos += row && row->imgView && row->imgView->image().size() == QSize(480, 320);
    }
    state.counters["photos"] = photos;
}
BENCHMARK(ScrollAThousandRowsAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    return runWidgetBenchmarks(argc, argv);
}
