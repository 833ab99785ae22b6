// The market-report detail list showing the stand-in's answer: a first page of 1,000 hits reloaded and
// drawn (every visible row's labels formatted), and a second page of 1,000 appended in one batch and
// drawn. Budget: 16 ms each in a release build. The stand-in's own time to answer is bench_ReportDetails'.
// And the first page scrolled a screen at a time, budget 8.3 ms a frame.

#include "BenchServer.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/MarketReports/ChartSelection.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>

#include <memory>

namespace {

std::optional<ChartDetailList> g_first;
std::optional<ChartDetailList> g_second;

struct Shown
{
    Shown()
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        screen = std::make_unique<platform::Screen>();
        window = new platform::Window(screen.get());
        list = new MarketReportResultDetailListViewController;
        auto chart = std::make_shared<ChartBaseModel>(ChartKind::breakdown);
        chart->chartSelection = ChartSelection(std::make_shared<ChartSelectionElement>(
            QJsonObject { { "search_index", "listings" }, { "category", "properties" } }));
        list->selectedChartModel = chart;
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        screen->show();
        platform::AnimationClock::flush();
        list->isLoading = false;
    }
    // Lays out and draws what the window shows.
    void paint()
    {
        list->tableView->layoutIfNeeded();
        QImage frame(screen->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&frame);
        screen->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
    MarketReportResultDetailListViewController* list = nullptr;
};

void FirstPageShownAndPainted(benchmark::State& state)
{
    if (!g_first) {
        state.SkipWithError("no answer from the stand-in");
        return;
    }
    Shown shown;
    for (auto _ : state) {
        shown.list->page = 1;
        shown.list->showList(*g_first);
        shown.paint();
    }
}
BENCHMARK(FirstPageShownAndPainted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void SecondPageAppendedAndPainted(benchmark::State& state)
{
    if (!g_first || !g_second) {
        state.SkipWithError("no second page from the stand-in");
        return;
    }
    Shown shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.list->page = 1;
        shown.list->showList(*g_first);
        shown.paint();
        state.ResumeTiming();
        shown.list->page = 2;
        shown.list->showList(*g_second);
        shown.paint();
    }
}
BENCHMARK(SecondPageAppendedAndPainted)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first page's 1,000 hits scrolled a screen at a time (the rows that come in laid out, the table
// drawn), budget 8.3 ms a frame.
void ScrollTheFirstPageAScreenAtATime(benchmark::State& state)
{
    if (!g_first) {
        state.SkipWithError("no answer from the stand-in");
        return;
    }
    Shown shown;
    shown.list->page = 1;
    shown.list->showList(*g_first);
    scrollScreens(state, shown.list->tableView, 2);
    state.SetLabel("per frame, phone");
}
BENCHMARK(ScrollTheFirstPageAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return benchserver::runWithSeededServer(argc, argv, 2500, [](const benchserver::SeededServer& server) {
        for (int page : { 1, 2 }) {
            const QJsonObject body { { "index", "listings" }, { "page", page } };
            const auto answer = benchserver::send(server.rootURL, platform::HttpMethod::Post, QStringLiteral("/report/details"),
                QJsonDocument(body).toJson(QJsonDocument::Compact));
            if (!answer)
                return;
            (page == 1 ? g_first : g_second) = ChartDetailList(*answer);
        }
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    });
}
