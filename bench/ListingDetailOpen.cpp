// Opening a listing detail: a screen on screen with a search-result listing receives the full answer of a
// sample-market listing (bytes in hand, no network) and draws its first frame with it: the parse and merge
// of the answer, the sections, the teaser, the reload, the layout and the paint. Budget: one frame at 60 Hz.
#include "RecordedListing.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/Device.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void OpenListingDetail(benchmark::State& state)
{
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    // Nothing answers here: the screen's own requests are cancelled at once, the answer is in hand.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));

    const QByteArray answer = recordedlisting::answer();
    const QJsonObject result = recordedlisting::searchResult(QJsonDocument::fromJson(answer).object());
    ListingTableViewController screen;
    screen.property = std::make_shared<Property>(result);
    platform::View* view = screen.view();
    view->setFrame(QRectF(0, 0, 390, 844));
    view->show();
    screen.cancelAPIRequests();
    view->layoutIfNeeded();
    QImage frame(390, 844, QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        state.PauseTiming();
        auto listing = std::make_shared<Property>(result);
        screen.property = listing;
        screen.tableView->setContentOffset(QPointF(0, 0));
        state.ResumeTiming();

        listing->updateProperty(QJsonDocument::fromJson(answer).object());
        listing->detailsFullyLoaded = true;
        screen.loadListingDetailsDidSucceed(listing);
        view->layoutIfNeeded();
        screen.tableView->layoutIfNeeded();
        QPainter painter(&frame);
        view->render(&painter);
        painter.end();

        state.PauseTiming();
        screen.cancelAPIRequests();
        // What the event loop does between frames: what the frame posted is delivered (so the next
        // frame starts on an empty queue, as on screen), and views given up during the frame go.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // Stays flat from run to run: nothing the screen makes per frame is left behind.
    state.counters["widgets"] = double(view->findChildren<QWidget*>().size());
}
BENCHMARK(OpenListingDetail)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}
