// The frames of the phone's animations that had no frame benchmark of their own, each started as the
// screen starts it and then stepped a frame of a 120 Hz display (1/120 s) at a time on the animation clock;
// one iteration is one frame: the step, the layout it calls for and the whole screen drawn, every window
// on it. After the animation's last frame the screen is put back, untimed, and the animation starts again.
// Budget 8.3 ms a frame (medians of a release build).
// - BM_SearchMenuFrame: the search menu dropping out from under the navigation bar over the results
//   list, its overlay fading in, and folding away again;
// - BM_StreetSignFlipFrame: the address search's street sign turning over as a letter is typed;
// - BM_ProgressHUDFrame: the progress HUD fading in over the results list, its wheel turning, and
//   fading out;
// - BM_AlertFrame: the app's alert springing in over the results list, and fading out;
// - BM_TagBubblesFrame: a listing's tag strip taking a new bubble in the middle of the row, the bubbles
//   after it moving right;
// - BM_DataSetButtonsFrame and BM_ChartCatalogueSlideDownFrame: the market report's data-set buttons
//   springing away as one is tapped, the screen dimming and the chart catalogue sliding down under the
//   ribbon; and the buttons springing back as the choice is cancelled, the catalogue going up.
#include "BenchServer.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/AlertTransition.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/MarketReports/ChartListingType.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "Veltmoor/ZarHUD/Window.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

namespace {

using platform::AnimationClock;

constexpr double frameMs = 1000.0 / 120;

// Set once the stand-in serves its market.
bool serverUp = false;

// A phone screen with `root` in its window.
struct Stage
{
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
    QImage frame;

    explicit Stage(const std::function<platform::ViewController*()>& makeRoot)
    {
        OnboardingProcessManager::sharedManager().canShowStories = false;
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        Storyboard::registerScenes();
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        window = new platform::Window(screen.get());
        window->setRootViewController(makeRoot());
        window->makeKeyAndVisible();
        settle();
        const qreal ratio = screen->devicePixelRatioF();
        frame = QImage(screen->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(ratio);
    }
    ~Stage()
    {
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Every animation run to its end and what the event loop holds delivered.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            AnimationClock::advance(1500);
            QCoreApplication::processEvents();
        }
    }
    // The display's frame: every window laid out, the screen drawn.
    void draw()
    {
        for (platform::Window* shown : screen->windows())
            shown->layoutIfNeeded();
        QPainter painter(&frame);
        screen->render(&painter);
    }
};

// An animation as a screen runs it: `start` sets it going, it lasts `seconds`, and `reset` puts the screen
// back where `start` found it. `ended`, when given, says whether the animation came to its end in time.
struct Animation
{
    std::function<void()> start;
    double seconds = 0;
    std::function<void()> reset;
    std::function<bool()> ended;
};

// One frame an iteration, through the animation again and again; neither `start` nor `reset` is timed.
void stepFrames(benchmark::State& state, Stage& stage, const Animation& animation)
{
    int frames = 0;
    int frame = 0;
    for (auto _ : state) {
        if (frame == 0) {
            state.PauseTiming();
            animation.start();
            frames = std::max(1, int(std::ceil(animation.seconds * 1000 / frameMs)));
            state.ResumeTiming();
        }
        AnimationClock::advance(frameMs);
        stage.draw();
        benchmark::DoNotOptimize(stage.frame.constBits());
        if (++frame == frames) {
            state.PauseTiming();
            frame = 0;
            const bool ended = !animation.ended || animation.ended();
            animation.reset();
            state.ResumeTiming();
            if (!ended) {
                state.SkipWithError("the animation had not ended after its last frame");
                break;
            }
        }
    }
}

// ---- The phone's shell: the results list under the navigation bar

struct PhoneShell
{
    iPhoneRootViewController* root = nullptr;
    Stage stage { [this] {
        auto* navigation = new platform::NavigationController(new iPhoneRootViewController);
        root = qobject_cast<iPhoneRootViewController*>(navigation->viewControllers().first());
        // Handed its search at once, the shell fetches no default search of its own.
        root->setSearchModel(std::make_shared<SearchModel>());
        return navigation;
    } };

    // Whether the list shows the stand-in's first page; the benchmark is skipped, saying so, otherwise.
    bool ready(benchmark::State& state)
    {
        std::optional<bool> defined;
        if (serverUp)
            root->searchViewControllerDidDefineSearch(
                std::make_shared<SearchModel>(), false, false, [&](bool ok) { defined = ok; });
        QElapsedTimer waited;
        waited.start();
        while (serverUp && !defined && waited.elapsed() < 30000) {
            AnimationClock::advance(50);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        Stage::settle();
        if (listed() && !stage.window->rootViewController()->presentedViewController())
            return true;
        state.SkipWithError("the results list did not fill from the stand-in");
        return false;
    }
    bool listed() const
    {
        PropertiesTableViewController* list = root->propertiesTableViewController();
        return list && !list->properties().isEmpty();
    }
};

void BM_SearchMenuFrame(benchmark::State& state)
{
    PhoneShell shell;
    if (!shell.ready(state))
        return;
    iPhoneRootViewController* root = shell.root;
    bool show = true;
    // Down and up in turn: the menu's views go one after the other (0.1 s apart, 0.3 s each) as the overlay
    // fades over all of them.
    Animation menu;
    menu.seconds = 0.7;
    menu.start = [&] { root->showSearchMenu(show); };
    menu.ended = [&] { return !root->isSearchMenuAnimating(); };
    menu.reset = [&] {
        Stage::settle();
        show = !show;
    };
    stepFrames(state, shell.stage, menu);
}
BENCHMARK(BM_SearchMenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ProgressHUDFrame(benchmark::State& state)
{
    PhoneShell shell;
    if (!shell.ready(state))
        return;
    ZarHUD& hud = ZarHUD::sharedHUD();
    bool appearing = true;
    // In and out in turn, as a request the list waits for shows and takes it down (after the HUD's
    // minimum time, which the untimed reset lets pass).
    Animation fade;
    fade.seconds = zarhud::Window::showDuration;
    fade.start = [&] {
        if (appearing)
            hud.show();
        else
            hud.hide(true);
    };
    fade.reset = [&] {
        if (appearing)
            AnimationClock::advance(ZarHUD::defaultMinimumDuration * 1000);
        else
            Stage::settle();
        appearing = !appearing;
        fade.seconds = appearing ? zarhud::Window::showDuration : zarhud::Window::hideDuration;
    };
    fade.ended = [&] { return appearing ? hud.isVisible() : !hud.isVisible(); };
    stepFrames(state, shell.stage, fade);
    hud.hide(false);
    Stage::settle();
}
BENCHMARK(BM_ProgressHUDFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_AlertFrame(benchmark::State& state)
{
    PhoneShell shell;
    if (!shell.ready(state))
        return;
    platform::ViewController* top = shell.stage.window->rootViewController();
    bool presenting = true;
    Animation alert;
    alert.seconds = AnimationController::duration;
    alert.start = [&] {
        if (presenting)
            top->present(Constants::Alert(QStringLiteral("Something went wrong"),
                             QStringLiteral("Please check your connection and try again."), QStringLiteral("OK")),
                true);
        else
            top->dismiss(true);
    };
    alert.ended = [&] { return (top->presentedViewController() != nullptr) == presenting; };
    alert.reset = [&] {
        Stage::settle();
        presenting = !presenting;
    };
    stepFrames(state, shell.stage, alert);
}
BENCHMARK(BM_AlertFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- The address search

void BM_StreetSignFlipFrame(benchmark::State& state)
{
    AddressSearchViewController* search = nullptr;
    Stage stage([&] {
        search = Storyboard::Instantiate::AddressSearchVC();
        return new platform::NavigationController(search);
    });
    // A letter typed: the sign narrows to its edge and widens again, 0.1 s each way.
    const QString typed = QStringLiteral("245 West 25");
    int letters = 1;
    Animation flip;
    flip.seconds = 0.2;
    flip.start = [&] {
        letters = letters % typed.size() + 1;
        search->updateSearchResultsWithQuery(typed.left(letters));
    };
    flip.reset = [] { Stage::settle(); };
    stepFrames(state, stage, flip);
}
BENCHMARK(BM_StreetSignFlipFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- A listing's tag strip

void BM_TagBubblesFrame(benchmark::State& state)
{
    TagBubbleContainer* bubbles = nullptr;
    Stage stage([&] {
        auto* screen = new platform::ViewController;
        const double width = platform::Device::current().screenSize().width();
        bubbles = new TagBubbleContainer(QRectF(0, 120, width, TagBubbleContainer::MinimumHeight), false,
            QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
        bubbles->addOverflowLabel();
        for (const char* name : { "Alpha", "Brownstone", "Corner", "Park view" })
            bubbles->addTagWith(QString::fromLatin1(name), QString::fromLatin1(name), TagContext::Standard);
        screen->view()->addSubview(bubbles);
        return screen;
    });
    // Between the first two in title order, so the bubble fades in and those after it move right.
    const QString added = QStringLiteral("Balcony");
    Animation place;
    place.seconds = TagBubbleContainer::placeDuration;
    place.start = [&] { bubbles->addTagWith(added, added, TagContext::Standard); };
    place.reset = [&] {
        bubbles->removeTagWith(added);
        Stage::settle();
    };
    place.ended = [&] { return bubbles->bubbleWith(added) != nullptr; };
    stepFrames(state, stage, place);
}
BENCHMARK(BM_TagBubblesFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// ---- The market report's chart creation, over an empty report (which offers its data sets at once)

// Tapping the closings' data set (`cancel` false): the buttons spring away, the report dims and the catalogue
// slides down under the ribbon (0.5 s). Cancelling that choice (`cancel` true): the catalogue goes up, the dim
// fades and the buttons spring back one after the other.
void chartCreationFrames(benchmark::State& state, bool cancel)
{
    MarketReportsMainViewController* report = nullptr;
    Stage stage([&] {
        report = new MarketReportsMainViewController;
        return report;
    });
    if (!report->chartClassButtonsVisible) {
        state.SkipWithError("the empty report did not offer its data sets");
        return;
    }
    const auto choose = [report] { report->didSelectChartClass(ChartListingType::historicalListing); };
    const auto back = [report] { report->cancelChartCreation(false); };
    Animation flow;
    flow.seconds = cancel ? 1.0 : 0.6;
    flow.start = [&] {
        if (cancel) {
            choose();
            Stage::settle();
        }
        if (cancel)
            back();
        else
            choose();
    };
    flow.ended = [&] { return report->chartClassButtonsVisible == cancel && bool(report->dimView) != cancel; };
    flow.reset = [&] {
        if (!cancel)
            back();
        Stage::settle();
    };
    stepFrames(state, stage, flow);
}

void BM_ChartCatalogueSlideDownFrame(benchmark::State& state)
{
    chartCreationFrames(state, false);
}
BENCHMARK(BM_ChartCatalogueSlideDownFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_DataSetButtonsFrame(benchmark::State& state)
{
    chartCreationFrames(state, true);
}
BENCHMARK(BM_DataSetButtonsFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    return benchserver::runWithSeededServer(argc, argv, 5000, [](const benchserver::SeededServer&) { serverUp = true; });
}
