#pragma once

// What the benchmarks that drive the whole app on the stand-in's sample market share: the demo agent
// signed in as the sign-in screen leaves the app, a screen of the chosen device with the app's delegate
// and scenes as the app starts them, and each device's road through its main screens (the steps, in
// order, and each screen's way in and out), which the idle screens' and the memory tour's programs walk
// alike.

#include "BenchServer.h"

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
#include "platform/core/ProcessLimits.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace benchapp {

inline bool signInDemoAgent(const QString& root, const QString& password)
{
    const QJsonObject body { { "user", QJsonObject { { "email", "agent@veltmoor.example" }, { "password", password } } } };
    const auto reply = benchserver::exchange(root, platform::HttpMethod::Post, QStringLiteral("/accounts/sign_in"),
        QJsonDocument(body).toJson(QJsonDocument::Compact), platform::HttpRequest::ResponseMode::Json);
    if (!reply)
        return false;
    const QJsonObject answer = QJsonDocument::fromJson(reply->body).object();
    QJsonObject record = answer.value("user").toObject();
    if (record.isEmpty())
        record = answer;
    auto user = std::make_shared<User>(record);
    user->setAuthToken(answer.value("authentication_token").toString());
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    return true;
}

inline std::unique_ptr<platform::Screen> makeDeviceScreen(const platform::DeviceProfile& profile)
{
    // The app's delegate, which keeps its windows (the phone's account panel, say) as the app runs.
    static AppDelegate delegate;
    platform::Application::shared().setDelegate(&delegate);
    platform::Device::configure(profile);
    if (profile.idiom != platform::UserInterfaceIdiom::phone)
        platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    DeviceManager::sharedInstance().reset();
    Storyboard::registerScenes();
    auto screen = std::make_unique<platform::Screen>();
    screen->sizeToDevice();
    screen->show();
    return screen;
}

// One turn of the app's event loop as exec() runs it: events, then the objects whose deletion was
// deferred to the loop (processEvents alone leaves those for a loop that never comes here).
inline void turn()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the app's events and its animations (on a clock stepped here) for `ms`.
inline void settle(int ms = 1500)
{
    for (int passed = 0; passed < ms; passed += 50) {
        platform::AnimationClock::advance(50);
        turn();
    }
}

// Until `done` holds (the stand-in's answers arrive in real time), at most `timeoutMs`.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        platform::AnimationClock::advance(50);
        turn();
    }
    return true;
}

// Takes `flag` and the value after it out of the arguments, leaving the rest for the benchmark library.
inline const char* takeArgument(int& argc, char** argv, const char* flag)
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

// The offscreen platform says so for every native child a map makes: nothing the benchmarks measure.
inline void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support setParent"))
        || message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    qt_message_output(type, context, message);
}

// The start of a program that drives the app: Qt's messages that say nothing of what is measured kept out,
// Qt's offscreen platform unless QT_QPA_PLATFORM names another, and the market's size taken from
// "--seed-size N" (20,000 listings unless given).
inline int beginOffscreen(int& argc, char** argv)
{
    // As the app's main does, before any thread.
    platform::limitProcessResources();
    qInstallMessageHandler(quietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return benchserver::takeSeedSize(argc, argv, 20000);
}

// The app's files in `dir`, a stand-in seeded with `marketSize` listings, the app pointed at it and the
// demo agent signed in; false (said on the error output) when the stand-in did not start or the sign-in
// failed. The stand-in runs until `server` is ended.
inline bool startSignedIn(QProcess& server, const QTemporaryDir& dir, int marketSize, const QString& password)
{
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    DebugManager::setEnabled(false);
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    const auto root = benchserver::start(server, dir.filePath(QStringLiteral("market.sqlite")),
        { "--seed", "--seed-size", QString::number(marketSize), "--demo-password", password }, 1800000);
    if (!root) {
        std::fprintf(stderr, "could not start the stand-in server at %s\n", qPrintable(benchserver::serverBinary()));
        return false;
    }
    APIClient::setRootURL(*root);
    if (!signInDemoAgent(*root, password)) {
        std::fprintf(stderr, "the demo agent could not sign in\n");
        return false;
    }
    return true;
}

inline void stopServer(QProcess& server)
{
    server.terminate();
    if (!server.waitForFinished(2000))
        server.kill();
}

// A step of a road: what it does, what shows that it came (nothing: it came once done), and whether it
// ends on a main screen that stands (the steps that close a screen or go home only lead to the next).
struct Step
{
    const char* name;
    std::function<void()> act;
    std::function<bool()> came;
    bool mainScreen = true;
};

// A screen of the road opened and closed again: its way in (with what shows it came) and its way out
// (back where it started).
struct RoundTrip
{
    const char* name;
    std::function<void()> open;
    std::function<bool()> opened;
    std::function<void()> close;
    std::function<bool()> closed;
};

// A device's road: its screen, the steps from the signed-in start through each main screen, and the
// screens that can be opened and closed again from where the steps end. What the steps and trips share
// (the shell, the listing they open) lives as long as the road.
struct Road
{
    std::unique_ptr<platform::Screen> screen;
    std::vector<Step> steps;
    std::vector<RoundTrip> trips;
    std::shared_ptr<void> state;

    // The device's screen made, and the road's state, which lives as long as the road.
    template<class State> State* begin(const platform::DeviceProfile& profile)
    {
        screen = makeDeviceScreen(profile);
        auto made = std::make_shared<State>();
        state = made;
        return made.get();
    }
};

inline Road tabletRoad()
{
    struct State
    {
        iPadContainerViewController* container = nullptr;
        std::shared_ptr<Property> listing;
    };
    Road road;
    State* s = road.begin<State>(platform::DeviceProfile::tablet());
    platform::Screen* screen = road.screen.get();
    NavigationManager& navigation = NavigationManager::sharedInstance();
    auto homeList = [&navigation] {
        return qobject_cast<PropertiesTableViewController*>(navigation.defaultState()->inspectorView.data());
    };
    auto inspectorIs = [s](auto* probe) {
        using Shown = std::remove_pointer_t<decltype(probe)>;
        return std::function<bool()>(
            [s] { return s->container && qobject_cast<Shown*>(s->container->inspectorViewController()); });
    };
    const auto listingShown = inspectorIs(static_cast<ListingTableViewController*>(nullptr));
    const auto buildingShown = inspectorIs(static_cast<BuildingTableViewController*>(nullptr));
    auto atHome = [s, homeList] { return s->container && s->container->inspectorViewController() == homeList(); };
    // The tablet's modals stand over the dimmed panes; the backdrop's tap closes them.
    auto presented = [s] { return s->container && s->container->currentModalViewController(); };
    auto nothingPresented = [s] { return s->container && !s->container->currentModalViewController(); };
    auto dismissPresented = [s] { s->container->hideModalOverlay(); };
    // The account panel is a window of its own over the shell.
    auto panelShown = [s] {
        return s->container && s->container->userModalWindow() && s->container->userModalWindow()->isVisible();
    };
    auto panelGone = [s] {
        return s->container && (!s->container->userModalWindow() || !s->container->userModalWindow()->isVisible());
    };
    auto closePanel = [s] { s->container->updateInterfaceToDismissUserModal(); };
    auto typedState = [&navigation](NavigationManager::StateType type) {
        return std::function<bool()>([&navigation, type] { return navigation.currentState().type == type; });
    };
    auto home = [&navigation] { navigation.willNavigateToDefaultState(); };
    auto openListing = [s, &navigation] { navigation.willNavigateToProperty(s->listing, false); };
    auto openBuilding = [s, &navigation] { navigation.willNavigateToBuilding(int(*s->listing->buildingId), false); };
    auto searchForm = [&navigation] { navigation.shouldPresentSearchModal(); };
    auto savedSearches = [&navigation] { navigation.shouldPresentSavedSearchViewController(); };
    auto accountPanel = [&navigation] { navigation.shouldPresentUserModal(); };
    auto tags = [&navigation] { navigation.shouldPresentTagsInterface(); };
    auto clients = [&navigation] { navigation.shouldPresentContactsInterface(); };
    auto discussions = [&navigation] { navigation.shouldPresentDiscussionsInterface(); };
    auto myListings = [&navigation] { navigation.shouldPresentMyListingsInterface(); };
    using Type = NavigationManager::StateType;

    road.steps = {
        { "results, list and map",
            [s, screen] {
                auto* window = new platform::Window(screen);
                s->container = new iPadContainerViewController;
                s->container->sessionHasRequestedPushNotifications = true;
                window->setRootViewController(s->container);
                window->makeKeyAndVisible();
            },
            [s, homeList] {
                PropertiesMapViewController* map = s->container->mapPaneViewController()
                    ? s->container->mapPaneViewController()->propertiesMapViewController()
                    : nullptr;
                return homeList() && !homeList()->properties().isEmpty() && map && map->mapPropertyList()
                    && !s->container->opaqueOverlay();
            } },
        { "listing",
            [s, homeList, openListing] {
                for (const auto& property : homeList()->properties())
                    if (property->buildingId) {
                        s->listing = property;
                        break;
                    }
                openListing();
            },
            listingShown },
        { "its building", openBuilding, buildingShown },
        { "home", home, atHome, false },
        { "search form", searchForm, presented },
        { "search form closed", dismissPresented, nothingPresented, false },
        { "saved searches", savedSearches, presented },
        { "saved searches closed", dismissPresented, nothingPresented, false },
        { "account panel", accountPanel, panelShown },
        { "account panel closed", closePanel, panelGone, false },
        { "tags", tags, typedState(Type::tags) },
        { "clients", clients, typedState(Type::contacts) },
        { "discussions", discussions, typedState(Type::discussions) },
        { "my listings", myListings, typedState(Type::myListings) },
        { "home again", home, atHome },
    };
    road.trips = {
        { "listing", openListing, listingShown, home, atHome },
        { "building", openBuilding, buildingShown, home, atHome },
        { "search form", searchForm, presented, dismissPresented, nothingPresented },
        { "saved searches", savedSearches, presented, dismissPresented, nothingPresented },
        { "account panel", accountPanel, panelShown, closePanel, panelGone },
        { "tags", tags, typedState(Type::tags), home, atHome },
        { "clients", clients, typedState(Type::contacts), home, atHome },
        { "discussions", discussions, typedState(Type::discussions), home, atHome },
        { "my listings", myListings, typedState(Type::myListings), home, atHome },
    };
    return road;
}

inline Road phoneRoad()
{
    struct State
    {
        iPhoneRootViewController* root = nullptr;
        platform::NavigationController* stack = nullptr;
        std::shared_ptr<Property> listing;
    };
    Road road;
    State* s = road.begin<State>(platform::DeviceProfile::phone());
    platform::Screen* screen = road.screen.get();
    using Mode = iPhoneRootViewController::Mode;
    auto listed = [s] {
        PropertiesTableViewController* list = s->root ? s->root->propertiesTableViewController() : nullptr;
        return list && !s->root->searchIsInProgress && !list->properties().isEmpty();
    };
    auto top = [s] { return s->stack ? s->stack->topViewController() : nullptr; };
    auto atRoot = [s, top] { return top() == s->root && !s->root->presentedViewController(); };
    auto onTop = [top](auto* probe) {
        using Shown = std::remove_pointer_t<decltype(probe)>;
        return std::function<bool()>([top] { return qobject_cast<Shown*>(top()) != nullptr; });
    };
    const auto listingShown = onTop(static_cast<ListingTableViewController*>(nullptr));
    const auto buildingShown = onTop(static_cast<BuildingTableViewController*>(nullptr));
    auto dismissPresented = [s] {
        if (platform::ViewController* shown = s->root->presentedViewController())
            shown->platform::ViewController::dismiss(false);
    };
    auto back = [s, dismissPresented] {
        dismissPresented();
        s->stack->popToRootViewController(false);
    };
    auto presented = [s] { return s->root && s->root->presentedViewController(); };
    auto swapped = [s](Mode mode) { return std::function<void()>([s, mode] { s->root->swapTo(mode); }); };
    auto openListing = [s] {
        for (const auto& property : s->root->propertiesTableViewController()->properties())
            if (property->buildingId) {
                s->listing = property;
                break;
            }
        s->root->presentListingView(s->listing);
    };
    auto openBuilding = [s] {
        auto building = std::make_shared<Building>(QJsonObject { { "id", double(*s->listing->buildingId) } });
        s->root->presentBuildingView(building);
    };
    auto searchForm = [s] { s->root->presentSearchView(); };
    auto savedSearches = [s] { s->root->presentSavedSearches(); };
    auto accountPanel = [s] { s->root->accountsViewButtonTapped(); };
    auto closePanel = [s] { s->root->dismissAccounts(); };

    road.steps = {
        { "results list",
            [s, screen] {
                s->stack = platform::SceneRegistry::shared().instantiateInitial<platform::NavigationController>(
                    QStringLiteral("Main"));
                s->root = s->stack ? qobject_cast<iPhoneRootViewController*>(s->stack->viewControllers().value(0))
                                   : nullptr;
                auto* window = new platform::Window(screen);
                window->setRootViewController(s->stack);
                window->makeKeyAndVisible();
            },
            listed },
        { "map", swapped(Mode::map), {} },
        { "charts", swapped(Mode::charts), {} },
        { "list again", swapped(Mode::list), {} },
        { "listing", openListing, listingShown },
        { "its building", openBuilding, buildingShown },
        { "back to the results", back, atRoot, false },
        { "search form", searchForm, presented },
        { "search form closed", dismissPresented, atRoot, false },
        { "saved searches", savedSearches, presented },
        { "saved searches closed", dismissPresented, atRoot, false },
        { "account panel", accountPanel, {} },
        { "account panel closed", closePanel, {}, false },
    };
    road.trips = {
        { "listing", openListing, listingShown, back, atRoot },
        { "building", openBuilding, buildingShown, back, atRoot },
        { "map and charts tabs", swapped(Mode::map), {}, swapped(Mode::list), {} },
        { "search form", searchForm, presented, dismissPresented, atRoot },
        { "saved searches", savedSearches, presented, dismissPresented, atRoot },
        { "account panel", accountPanel, {}, closePanel, {} },
    };
    return road;
}

inline Road deviceRoad(const QString& device)
{
    return device == QLatin1String("tablet") ? tabletRoad() : phoneRoad();
}

} // namespace benchapp
