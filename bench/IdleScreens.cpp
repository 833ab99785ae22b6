// What the app costs while nobody touches it: each main screen of both devices, reached along the roads of
// the memory tour against a freshly seeded stand-in (20,000 listings; `--seed-size N` for another market) as
// the signed-in demo agent, is left to load (until its answers are in and nothing has painted for a second,
// at most 30 s: the table's "settled" column) and then left alone for 10 s (`--seconds N`) on the real clock,
// and the table gives the processor time the app took meanwhile (all its threads, and the main thread alone) as a share
// of one core, with the layout passes, paints, timers and animation frames its views and its clock ran.
//
//   build/release/bench/bench_IdleScreens [--seed-size N] [--seconds N] [--device tablet|phone]
//
// Without --device the program measures both devices, each in a process of its own (a shell keeps the
// app's shared managers for the rest of the process). Budget (release build): at most 1 % of a core on
// each screen, and no paint where nothing on the screen changes; the program ends with status 1 when a
// screen goes past either. A spinner or an animation a screen shows on purpose would draw, and says so in
// the table's last column. On Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "BenchServer.h"
#include "DemoAgentScreen.h"

#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/map/MapView.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiActivity.h"
#include "platform/ui/VectorAnimationView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using platform::AnimationClock;
using platform::UiActivity;

constexpr double kCoreBudgetPercent = 1.0;
int seconds = 10;
int failures = 0;

void turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the app's events and its animations (on a clock stepped here) for `ms`.
void settle(int ms = 1500)
{
    for (int passed = 0; passed < ms; passed += 50) {
        AnimationClock::advance(50);
        turn();
    }
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        AnimationClock::advance(50);
        turn();
    }
    return true;
}

double cpuMs(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// What the screens show moving on purpose now: a spinner that spins, a vector animation that plays.
QString onPurpose()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (auto* spinner : window->findChildren<platform::ActivityIndicator*>())
            if (spinner->isAnimating() && spinner->isVisible())
                shown << QStringLiteral("spinner");
        for (auto* animation : window->findChildren<platform::VectorAnimationView*>())
            if (animation->isPlaying() && animation->isVisible())
                shown << QStringLiteral("animation");
    }
    shown.removeDuplicates();
    return shown.join(QStringLiteral(", "));
}

struct Step
{
    const char* name;
    std::function<void()> act;
    std::function<bool()> came;
    bool measured = true;
};

// The screen left alone on the real clock for `seconds`, the event loop running as the app's does.
void measure(const char* device, const char* screen)
{
    AnimationClock::setMode(AnimationClock::Mode::realTime);
    // The answers the screen asked for (its pages, pictures and map tiles) come in first, and what they start
    // (a picture decoded, a map's tiles drawn) runs: a screen that loads is no screen left alone. Settled is
    // a whole second without a paint, after at most 30 s; a screen that never settles is measured all the same.
    QEventLoop loop;
    QElapsedTimer loading;
    loading.start();
    UiActivity::Counts quietSince = UiActivity::counts();
    QElapsedTimer quiet;
    quiet.start();
    // The stand-in draws a map tile when it is first asked for it, a while apart on a busy machine.
    const auto tilesLoading = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            for (auto* map : window->findChildren<platform::map::MapView*>())
                if (map->isVisible() && map->tileLayer().pendingLoads() > 0)
                    return true;
        return false;
    };
    const auto loadingNow = [&] { return platform::unfinishedHttpRequests() > 0 || tilesLoading(); };
    while (loading.elapsed() < 30000 && (loadingNow() || quiet.elapsed() < 1000)) {
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();
        const UiActivity::Counts now = UiActivity::counts();
        if (now.paints != quietSince.paints || loadingNow()) {
            quietSince = now;
            quiet.restart();
        }
    }
    const double settledAfter = double(loading.elapsed()) / 1000.0;
    const UiActivity::Counts before = UiActivity::counts();
    const double processBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double threadBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    // What did it, by class, for a screen over the budget.
    const UiActivity::Watch watch;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    const double elapsed = double(wall.elapsed());
    const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processBefore;
    const double thread = cpuMs(CLOCK_THREAD_CPUTIME_ID) - threadBefore;
    const UiActivity::Counts done = UiActivity::counts() - before;
    const QString purpose = onPurpose();
    const double share = 100.0 * process / elapsed;
    const bool over = share > kCoreBudgetPercent || (purpose.isEmpty() && done.paints > 0);
    std::printf("| %-6s | %-24s | %6.1f s | %6.2f %% | %6.2f %% | %7lld | %7lld | %6lld | %6lld | %-10s |%s\n", device,
        screen, settledAfter, share, 100.0 * thread / elapsed, static_cast<long long>(done.layouts),
        static_cast<long long>(done.paints), static_cast<long long>(done.timers), static_cast<long long>(done.frames),
        purpose.isEmpty() ? "-" : qPrintable(purpose), over ? " OVER" : "");
    if (over && !watch.account().isEmpty())
        std::printf("|        |   by class: %s\n", qPrintable(watch.account()));
    std::fflush(stdout);
    if (over)
        ++failures;
    AnimationClock::setMode(AnimationClock::Mode::manual);
}

void walk(const char* device, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        step.act();
        const bool came = !step.came || waitFor(step.came);
        settle();
        if (!came) {
            std::printf("| %-6s | %-24s | did not come |\n", device, step.name);
            ++failures;
            continue;
        }
        if (step.measured)
            measure(device, step.name);
    }
}

void tablet()
{
    auto screen = benchapp::makeDeviceScreen(platform::DeviceProfile::tablet());
    NavigationManager& navigation = NavigationManager::sharedInstance();
    iPadContainerViewController* container = nullptr;
    auto homeList
        = [&] { return qobject_cast<PropertiesTableViewController*>(navigation.defaultState()->inspectorView.data()); };
    auto inspectorIs = [&](auto* probe) {
        using Shown = std::remove_pointer_t<decltype(probe)>;
        return [&container] { return container && qobject_cast<Shown*>(container->inspectorViewController()); };
    };
    auto atHome = [&] { return container && container->inspectorViewController() == homeList(); };
    auto presented = [&] { return container && container->currentModalViewController(); };
    auto nothingPresented = [&] { return container && !container->currentModalViewController(); };
    auto dismissPresented = [&] { container->hideModalOverlay(); };
    auto panelShown
        = [&] { return container && container->userModalWindow() && container->userModalWindow()->isVisible(); };
    auto panelGone
        = [&] { return container && (!container->userModalWindow() || !container->userModalWindow()->isVisible()); };
    auto closePanel = [&] { container->updateInterfaceToDismissUserModal(); };
    std::shared_ptr<Property> listing;
    auto typedState = [&](NavigationManager::StateType type) {
        return [&navigation, type] { return navigation.currentState().type == type; };
    };
    auto home = [&] { navigation.willNavigateToDefaultState(); };

    walk("tablet",
        {
            { "results, list and map",
                [&] {
                    auto* window = new platform::Window(screen.get());
                    container = new iPadContainerViewController;
                    container->sessionHasRequestedPushNotifications = true;
                    window->setRootViewController(container);
                    window->makeKeyAndVisible();
                },
                [&] {
                    PropertiesMapViewController* map = container->mapPaneViewController()
                        ? container->mapPaneViewController()->propertiesMapViewController()
                        : nullptr;
                    return homeList() && !homeList()->properties().isEmpty() && map && map->mapPropertyList()
                        && !container->opaqueOverlay();
                } },
            { "listing",
                [&] {
                    for (const auto& property : homeList()->properties())
                        if (property->buildingId) {
                            listing = property;
                            break;
                        }
                    navigation.willNavigateToProperty(listing, false);
                },
                inspectorIs(static_cast<ListingTableViewController*>(nullptr)) },
            { "building", [&] { navigation.willNavigateToBuilding(int(*listing->buildingId), false); },
                inspectorIs(static_cast<BuildingTableViewController*>(nullptr)) },
            { "home", home, atHome, false },
            { "search form", [&] { navigation.shouldPresentSearchModal(); }, presented },
            { "search form closed", dismissPresented, nothingPresented, false },
            { "saved searches", [&] { navigation.shouldPresentSavedSearchViewController(); }, presented },
            { "saved searches closed", dismissPresented, nothingPresented, false },
            { "account panel", [&] { navigation.shouldPresentUserModal(); }, panelShown },
            { "account panel closed", closePanel, panelGone, false },
            { "tags", [&] { navigation.shouldPresentTagsInterface(); },
                typedState(NavigationManager::StateType::tags) },
            { "clients", [&] { navigation.shouldPresentContactsInterface(); },
                typedState(NavigationManager::StateType::contacts) },
            { "discussions", [&] { navigation.shouldPresentDiscussionsInterface(); },
                typedState(NavigationManager::StateType::discussions) },
            { "my listings", [&] { navigation.shouldPresentMyListingsInterface(); },
                typedState(NavigationManager::StateType::myListings) },
            { "results again", home, atHome },
        });
}

void phone()
{
    auto screen = benchapp::makeDeviceScreen(platform::DeviceProfile::phone());
    iPhoneRootViewController* root = nullptr;
    platform::NavigationController* stack = nullptr;
    using Mode = iPhoneRootViewController::Mode;
    auto listed = [&] {
        PropertiesTableViewController* list = root ? root->propertiesTableViewController() : nullptr;
        return list && !root->searchIsInProgress && !list->properties().isEmpty();
    };
    auto top = [&] { return stack ? stack->topViewController() : nullptr; };
    auto atRoot = [&] { return top() == root && !root->presentedViewController(); };
    auto onTop = [&](auto* probe) {
        using Shown = std::remove_pointer_t<decltype(probe)>;
        return [top] { return qobject_cast<Shown*>(top()) != nullptr; };
    };
    auto back = [&] {
        if (platform::ViewController* shown = root->presentedViewController())
            shown->platform::ViewController::dismiss(false);
        stack->popToRootViewController(false);
    };
    auto presented = [&] { return root && root->presentedViewController(); };
    auto dismissPresented = [&] {
        if (platform::ViewController* shown = root->presentedViewController())
            shown->platform::ViewController::dismiss(false);
    };
    auto swapped = [&](Mode mode) { return [&root, mode] { root->swapTo(mode); }; };
    std::shared_ptr<Property> listing;

    walk("phone",
        {
            { "results list",
                [&] {
                    stack = platform::SceneRegistry::shared().instantiateInitial<platform::NavigationController>(
                        QStringLiteral("Main"));
                    root = stack ? qobject_cast<iPhoneRootViewController*>(stack->viewControllers().value(0)) : nullptr;
                    auto* window = new platform::Window(screen.get());
                    window->setRootViewController(stack);
                    window->makeKeyAndVisible();
                },
                listed },
            { "map", swapped(Mode::map), {} },
            { "charts", swapped(Mode::charts), {} },
            { "list again", swapped(Mode::list), {} },
            { "listing",
                [&] {
                    for (const auto& property : root->propertiesTableViewController()->properties())
                        if (property->buildingId) {
                            listing = property;
                            break;
                        }
                    root->presentListingView(listing);
                },
                onTop(static_cast<ListingTableViewController*>(nullptr)) },
            { "building",
                [&] {
                    auto building = std::make_shared<Building>(QJsonObject { { "id", double(*listing->buildingId) } });
                    root->presentBuildingView(building);
                },
                onTop(static_cast<BuildingTableViewController*>(nullptr)) },
            { "back to the results", back, atRoot, false },
            { "search form", [&] { root->presentSearchView(); }, presented },
            { "search form closed", dismissPresented, atRoot, false },
            { "saved searches", [&] { root->presentSavedSearches(); }, presented },
            { "saved searches closed", dismissPresented, atRoot, false },
            { "account panel", [&] { root->accountsViewButtonTapped(); }, {} },
            { "account panel closed", [&] { root->dismissAccounts(); }, {}, false },
        });
}

const char* takeArgument(int& argc, char** argv, const char* flag)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], flag) == 0) {
            const char* value = argv[i + 1];
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            return value;
        }
    }
    return nullptr;
}

void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support setParent"))
        || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    qt_message_output(type, context, message);
}

void header()
{
    std::printf(
        "| device | screen                   | settled  | process  | main     | layouts |  paints | timers | frames "
        "| on purpose |\n");
    std::printf(
        "|--------|--------------------------|----------|----------|----------|---------|---------|--------|--------"
        "|------------|\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int marketSize = benchserver::takeSeedSize(argc, argv, 20000);
    if (const char* value = takeArgument(argc, argv, "--seconds"))
        seconds = std::max(1, std::atoi(value));
    const char* deviceArgument = takeArgument(argc, argv, "--device");
    const QString device = deviceArgument ? QString::fromLocal8Bit(deviceArgument) : QString();
    QApplication app(argc, argv);

    if (device.isEmpty()) {
        std::printf("Each screen left alone for %d s (processor time as a share of one core; budget %.0f %%, no paint "
                    "where nothing changes)\n\n",
            seconds, kCoreBudgetPercent);
        header();
        int status = 0;
        for (const QString& each : { QStringLiteral("tablet"), QStringLiteral("phone") }) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                { "--device", each, "--seed-size", QString::number(marketSize), "--seconds", QString::number(seconds),
                    "--no-header" });
            child.waitForFinished(-1);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                status = 1;
        }
        return status;
    }
    if (!QCoreApplication::arguments().contains(QStringLiteral("--no-header")))
        header();

    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    DebugManager::setEnabled(false);
    AnimationClock::setMode(AnimationClock::Mode::manual);
    const QString password = QStringLiteral("idle-screens-password");
    QProcess server;
    const auto root = benchserver::start(server, dir.filePath(QStringLiteral("market.sqlite")),
        { "--seed", "--seed-size", QString::number(marketSize), "--demo-password", password }, 1800000);
    if (!root) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
        return 1;
    }
    APIClient::setRootURL(*root);
    if (!benchapp::signInDemoAgent(*root, password)) {
        std::fprintf(stderr, "the demo agent could not sign in\n");
        return 1;
    }
    if (device == QLatin1String("tablet"))
        tablet();
    else
        phone();
    server.terminate();
    if (!server.waitForFinished(2000))
        server.kill();
    return failures == 0 ? 0 : 1;
}
