// What the app holds in memory along its main roads, against a freshly seeded stand-in (20,000 listings;
// `--seed-size N` for another market): the resident set after each step of the tablet tour and of the
// phone's main road, then, for each screen of the tour, the growth of the resident set over 50 rounds of
// opening and closing it (after five rounds that fill what is meant to be kept, such as the photos'
// cache, which is bounded). A screen that leaves something behind each time it goes grows with the rounds.
//
//   build/release/bench/bench_MemoryTour [--seed-size N] [--rounds N] [--device tablet|phone] [--only SCREEN]
//                                        [--per-round]
//
// Without --device the program walks both devices, each in a process of its own (a shell keeps the
// app's shared managers for the rest of the process). Budget: at most 2 MB of growth of the heap in use
// per screen over the 50 rounds, besides what the photos' bounded memory cache took in (both printed
// beside the resident set's growth); the program ends with status 1 when a screen grows more. Figures are
// of a release build. Beside each screen's growth: the map tiles' memory cache (bounded too, but a
// screen that keeps filling it leaves more behind than it shows) and, for a screen that leaves objects
// alive, their classes and how many more of each there are. --per-round prints the heap after each round.
#include "BenchServer.h"
#include "DemoAgentScreen.h"

#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/PropertiesContainerViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/map/MapTileLayer.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_set>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// Qt's hooks for tools that follow objects (what a debugger's Qt helper uses): called as each object
// is made and as it goes.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace {

using platform::AnimationClock;

constexpr double kGrowthBudgetMb = 2.0;

// The resident set now, in MB, once the allocator has handed back what it no longer uses (what it keeps
// in its free lists is no part of what the app holds).
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One turn of the app's event loop as exec() runs it: events, then the objects whose deletion was
// deferred to the loop (processEvents alone leaves those for a loop that never comes here).
void turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the app's allocations hold now, in MB: the heap in use, mapped blocks included. The resident set
// also counts what the allocator keeps of freed memory (pieces freed on another thread than the one that
// took them stay with that thread's arena): a leak grows both, the allocator's keeping only the first.
double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// What the photos' memory cache holds (bounded by ImageLoader::defaultMemoryCapacity), in MB.
double photosMb()
{
    return double(platform::ImageLoader::shared().memoryCost()) / (1024.0 * 1024.0);
}

// What the map tiles' memory cache holds (bounded by MapTileLayer::memoryCapacity), in MB.
double tilesMb()
{
    return double(platform::map::MapTileLayer::sharedTileLoader().memoryCost()) / (1024.0 * 1024.0);
}

// Every QObject alive, counted by class when asked (at hook time an object is not yet of its class).
namespace live {
enum Hook { addObject = 3, removeObject = 4 };
std::mutex mutex;
// Made once and never destroyed: objects still go after main() returns.
std::unordered_set<QObject*>& objects()
{
    static auto* all = new std::unordered_set<QObject*>;
    return *all;
}
void added(QObject* object)
{
    std::lock_guard lock(mutex);
    objects().insert(object);
}
void removed(QObject* object)
{
    std::lock_guard lock(mutex);
    objects().erase(object);
}
void follow()
{
    qtHookData[addObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[removeObject] = reinterpret_cast<quintptr>(&removed);
}
std::map<QByteArray, qsizetype> byClass()
{
    std::lock_guard lock(mutex);
    std::map<QByteArray, qsizetype> counts;
    for (QObject* object : objects())
        ++counts[object->metaObject()->className()];
    return counts;
}
qsizetype count()
{
    std::lock_guard lock(mutex);
    return qsizetype(objects().size());
}
// "+2 SlideSelectionView, +2 platform::Button": the classes whose count changed.
QByteArray changes(const std::map<QByteArray, qsizetype>& before, const std::map<QByteArray, qsizetype>& after)
{
    QByteArray text;
    auto note = [&](const QByteArray& name, qsizetype delta) {
        if (delta == 0)
            return;
        text += (text.isEmpty() ? "" : ", ") + (delta > 0 ? QByteArray("+") : QByteArray()) + QByteArray::number(delta)
            + ' ' + name;
    };
    for (const auto& [name, n] : after) {
        const auto was = before.find(name);
        note(name, n - (was == before.end() ? 0 : was->second));
    }
    for (const auto& [name, n] : before)
        if (!after.count(name))
            note(name, -n);
    return text;
}
} // namespace live

// Runs the app's events and its animations (on a clock stepped here) for `ms`.
void settle(int ms = 1500)
{
    for (int passed = 0; passed < ms; passed += 50) {
        AnimationClock::advance(50);
        turn();
    }
}

// Until `done` holds (the stand-in's answers arrive in real time), at most `timeoutMs`.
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

// A step of a road: what it does, and what shows that it came (nothing: it came once done).
struct Step
{
    const char* name;
    std::function<void()> act;
    std::function<bool()> came;
};

// A screen of the tour: its way in (with what shows it came) and its way out (back where it started).
struct Screen
{
    const char* name;
    std::function<void()> open;
    std::function<bool()> opened;
    std::function<void()> close;
    std::function<bool()> closed;
};

int failures = 0;

void walk(const char* device, const std::vector<Step>& steps)
{
    for (const Step& step : steps) {
        step.act();
        const bool came = !step.came || waitFor(step.came);
        settle();
        std::printf("%-7s %-28s %8.1f MB resident, %6.1f MB heap in use%s\n", device, step.name, residentMb(),
            heapInUseMb(), came ? "" : "  (did not come)");
        std::fflush(stdout);
        if (!came)
            ++failures;
    }
}

// Until the stand-in has answered what the rounds asked: a round on the stepped clock takes a fraction
// of the time a user takes, and the answers still on their way (and what they hold) are no growth.
void drain(int ms = 4000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        AnimationClock::advance(50);
        turn();
        QThread::msleep(5);
    }
}

bool round(const Screen& screen)
{
    screen.open();
    const bool opened = !screen.opened || waitFor(screen.opened);
    settle(600);
    screen.close();
    const bool closed = !screen.closed || waitFor(screen.closed);
    settle(600);
    return opened && closed;
}

// "--only NAME": the rounds of that screen alone (to look into one that grows).
QString onlyScreen;
// "--per-round": the heap and the caches after each round.
bool perRound = false;

void rounds(const char* device, const std::vector<Screen>& screens, int count)
{
    for (const Screen& screen : screens) {
        if (!onlyScreen.isEmpty() && onlyScreen != QLatin1String(screen.name))
            continue;
        // The first rounds fill what the app keeps on purpose (caches with bounds, a screen kept for reuse,
        // the allocator's arenas of the threads that decode pictures).
        bool ok = true;
        for (int i = 0; ok && i < 5; ++i)
            ok = round(screen);
        drain();
        const qsizetype screensBefore = platform::ViewController::allViewControllers().size();
        const qsizetype widgetsBefore = QApplication::allWidgets().size();
        const double before = residentMb();
        const double heapBefore = heapInUseMb();
        const double photosBefore = photosMb();
        const double tilesBefore = tilesMb();
        const qsizetype objectsBefore = live::count();
        const auto classesBefore = live::byClass();
        for (int i = 0; ok && i < count; ++i) {
            ok = round(screen);
            if (perRound)
                std::printf("  round %2d: %7.2f MB heap in use, photos' cache %.2f MB, tiles' cache %.2f MB, %lld objects\n",
                    i + 1, heapInUseMb(), photosMb(), tilesMb(), static_cast<long long>(live::count()));
        }
        drain();
        const double growth = residentMb() - before;
        const double heap = heapInUseMb() - heapBefore;
        // The photos' memory cache fills up to its bound as a screen's pictures come in over the rounds
        // (a building's listings' photos are many): that part is kept on purpose and counted apart.
        const double photos = photosMb() - photosBefore;
        // The budget is for what the app holds: the heap in use, besides the photos' bounded cache.
        const bool over = heap - std::max(0.0, photos) > kGrowthBudgetMb;
        // Screens and views left alive by the rounds, which a leak of a screen shows at once.
        const qsizetype screens = platform::ViewController::allViewControllers().size() - screensBefore;
        const qsizetype widgets = QApplication::allWidgets().size() - widgetsBefore;
        const double tiles = tilesMb() - tilesBefore;
        const qsizetype objects = live::count() - objectsBefore;
        std::printf("%-7s %-28s %+8.2f MB resident, %+7.2f MB heap in use over %d rounds (photos' cache %+.2f MB, "
                    "tiles' cache %+.2f MB; %+lld screens, %+lld views, %+lld objects)%s\n",
            device, screen.name, growth, heap, count, photos, tiles, static_cast<long long>(screens),
            static_cast<long long>(widgets), static_cast<long long>(objects),
            !ok ? "  (did not open or close)" : over ? "  OVER the 2 MB budget" : "");
        // A handful come and go with the answers still on their way; more than a round's worth is a leak.
        if (objects > count / 2 || objects < -count / 2)
            std::printf("        left alive: %s\n", live::changes(classesBefore, live::byClass()).constData());
        std::fflush(stdout);
        if (!ok || over)
            ++failures;
    }
}

void tablet(int roundCount)
{
    auto screen = benchapp::makeDeviceScreen(platform::DeviceProfile::tablet());
    NavigationManager& navigation = NavigationManager::sharedInstance();
    iPadContainerViewController* container = nullptr;
    auto homeList = [&] {
        return qobject_cast<PropertiesTableViewController*>(navigation.defaultState()->inspectorView.data());
    };
    auto inspectorIs = [&](auto* probe) {
        using Shown = std::remove_pointer_t<decltype(probe)>;
        return [&container] { return container && qobject_cast<Shown*>(container->inspectorViewController()); };
    };
    auto atHome = [&] { return container && container->inspectorViewController() == homeList(); };
    // The tablet's modals stand over the dimmed panes; the backdrop's tap closes them.
    auto presented = [&] { return container && container->currentModalViewController(); };
    auto nothingPresented = [&] { return container && !container->currentModalViewController(); };
    auto dismissPresented = [&] { container->hideModalOverlay(); };
    // The account panel is a window of its own over the shell.
    auto panelShown = [&] { return container && container->userModalWindow() && container->userModalWindow()->isVisible(); };
    auto panelGone = [&] { return container && (!container->userModalWindow() || !container->userModalWindow()->isVisible()); };
    auto closePanel = [&] { container->updateInterfaceToDismissUserModal(); };
    std::shared_ptr<Property> listing;
    auto typedState = [&](NavigationManager::StateType type) {
        return [&navigation, type] { return navigation.currentState().type == type; };
    };
    auto home = [&] { navigation.willNavigateToDefaultState(); };

    const std::vector<Step> steps {
        { "signed in, home",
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
        { "its building", [&] { navigation.willNavigateToBuilding(int(*listing->buildingId), false); },
            inspectorIs(static_cast<BuildingTableViewController*>(nullptr)) },
        { "home", home, atHome },
        { "search form", [&] { navigation.shouldPresentSearchModal(); }, presented },
        { "search form closed", dismissPresented, nothingPresented },
        { "saved searches", [&] { navigation.shouldPresentSavedSearchViewController(); }, presented },
        { "saved searches closed", dismissPresented, nothingPresented },
        { "account panel", [&] { navigation.shouldPresentUserModal(); }, panelShown },
        { "account panel closed", closePanel, panelGone },
        { "tags", [&] { navigation.shouldPresentTagsInterface(); }, typedState(NavigationManager::StateType::tags) },
        { "clients", [&] { navigation.shouldPresentContactsInterface(); },
            typedState(NavigationManager::StateType::contacts) },
        { "discussions", [&] { navigation.shouldPresentDiscussionsInterface(); },
            typedState(NavigationManager::StateType::discussions) },
        { "my listings", [&] { navigation.shouldPresentMyListingsInterface(); },
            typedState(NavigationManager::StateType::myListings) },
        { "home again", home, atHome },
    };
    walk("tablet", steps);

    const std::vector<Screen> screens {
        { "listing", [&] { navigation.willNavigateToProperty(listing, false); },
            inspectorIs(static_cast<ListingTableViewController*>(nullptr)), home, atHome },
        { "building", [&] { navigation.willNavigateToBuilding(int(*listing->buildingId), false); },
            inspectorIs(static_cast<BuildingTableViewController*>(nullptr)), home, atHome },
        { "search form", [&] { navigation.shouldPresentSearchModal(); }, presented, dismissPresented, nothingPresented },
        { "saved searches", [&] { navigation.shouldPresentSavedSearchViewController(); }, presented, dismissPresented,
            nothingPresented },
        { "account panel", [&] { navigation.shouldPresentUserModal(); }, panelShown, closePanel, panelGone },
        { "tags", [&] { navigation.shouldPresentTagsInterface(); }, typedState(NavigationManager::StateType::tags), home,
            atHome },
        { "clients", [&] { navigation.shouldPresentContactsInterface(); },
            typedState(NavigationManager::StateType::contacts), home, atHome },
        { "discussions", [&] { navigation.shouldPresentDiscussionsInterface(); },
            typedState(NavigationManager::StateType::discussions), home, atHome },
        { "my listings", [&] { navigation.shouldPresentMyListingsInterface(); },
            typedState(NavigationManager::StateType::myListings), home, atHome },
    };
    rounds("tablet", screens, roundCount);
}

void phone(int roundCount)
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
    auto swapped = [&](Mode mode) {
        return [&root, mode] { root->swapTo(mode); };
    };
    std::shared_ptr<Property> listing;
    auto openListing = [&] {
        for (const auto& property : root->propertiesTableViewController()->properties())
            if (property->buildingId) {
                listing = property;
                break;
            }
        root->presentListingView(listing);
    };
    auto openBuilding = [&] {
        auto building = std::make_shared<Building>(QJsonObject { { "id", double(*listing->buildingId) } });
        root->presentBuildingView(building);
    };

    const std::vector<Step> steps {
        { "signed in, results list",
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
        { "list", swapped(Mode::list), {} },
        { "listing", openListing, onTop(static_cast<ListingTableViewController*>(nullptr)) },
        { "its building", openBuilding, onTop(static_cast<BuildingTableViewController*>(nullptr)) },
        { "back to the results", back, atRoot },
        { "search form", [&] { root->presentSearchView(); }, presented },
        { "search form closed", dismissPresented, atRoot },
        { "saved searches", [&] { root->presentSavedSearches(); }, presented },
        { "saved searches closed", dismissPresented, atRoot },
        { "account panel", [&] { root->accountsViewButtonTapped(); }, {} },
        { "account panel closed", [&] { root->dismissAccounts(); }, {} },
    };
    walk("phone", steps);

    const std::vector<Screen> screens {
        { "listing", openListing, onTop(static_cast<ListingTableViewController*>(nullptr)), back, atRoot },
        { "building", openBuilding, onTop(static_cast<BuildingTableViewController*>(nullptr)), back, atRoot },
        { "map and charts tabs", [&] { root->swapTo(Mode::map); }, {}, [&] { root->swapTo(Mode::list); }, {} },
        { "search form", [&] { root->presentSearchView(); }, presented, dismissPresented, atRoot },
        { "saved searches", [&] { root->presentSavedSearches(); }, presented, dismissPresented, atRoot },
        { "account panel", [&] { root->accountsViewButtonTapped(); }, {}, [&] { root->dismissAccounts(); }, {} },
    };
    rounds("phone", screens, roundCount);
}

// Takes `flag` and the value after it out of the arguments, leaving the rest for the benchmark library.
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

int takeInt(int& argc, char** argv, const char* flag, int fallback)
{
    const char* value = takeArgument(argc, argv, flag);
    return value ? std::atoi(value) : fallback;
}

QString takeText(int& argc, char** argv, const char* flag)
{
    const char* value = takeArgument(argc, argv, flag);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// The offscreen platform says so for every native child a map makes: nothing to do with memory.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support setParent")) || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    qt_message_output(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int marketSize = benchserver::takeSeedSize(argc, argv, 20000);
    const int roundCount = takeInt(argc, argv, "--rounds", 50);
    const QString device = takeText(argc, argv, "--device");
    onlyScreen = takeText(argc, argv, "--only");
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--per-round") == 0) {
            perRound = true;
            for (int j = i; j + 1 <= argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    QApplication app(argc, argv);

    if (device.isEmpty()) {
        // One process a device, one after the other, their tables on this program's output.
        int status = 0;
        for (const QString& each : { QStringLiteral("tablet"), QStringLiteral("phone") }) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList arguments { "--device", each, "--seed-size", QString::number(marketSize), "--rounds",
                QString::number(roundCount) };
            if (!onlyScreen.isEmpty())
                arguments << "--only" << onlyScreen;
            if (perRound)
                arguments << "--per-round";
            child.start(QCoreApplication::applicationFilePath(), arguments);
            child.waitForFinished(-1);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
                status = 1;
        }
        return status;
    }

    live::follow();
    QTemporaryDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    DebugManager::setEnabled(false);
    AnimationClock::setMode(AnimationClock::Mode::manual);
    const QString password = QStringLiteral("memory-tour-password");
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
    std::printf("%-7s %-28s %8.1f MB (signed in, no screen yet; %d listings)\n", qPrintable(device), "start",
        residentMb(), marketSize);
    if (device == QLatin1String("tablet"))
        tablet(roundCount);
    else
        phone(roundCount);
    std::printf("%-7s %-28s %8.1f MB\n", qPrintable(device), "peak (VmHWM)", [] {
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        return 0.0;
    }());
    server.terminate();
    if (!server.waitForFinished(2000))
        server.kill();
    return failures == 0 ? 0 : 1;
}
