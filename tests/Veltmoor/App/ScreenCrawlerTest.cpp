// Every screen and every field on both devices, tried as a user would: for the phone and the landscape tablet,
// and for a guest, a client and an agent, each screen the app builds is opened in the running shell the way
// the app opens it (pushed on the phone's stack or presented over it; on the tablet a modal over the dimmed
// panes or a screen in the inspector pane; the screens that other screens open, such as a listing's contact
// form or tag editor, through their opener), and then every text field and text view on it takes a click at
// its place on the window (a field out of sight first scrolled into reach by the wheel over its list; a screen
// that shows a field only once the user has done something on it, first brought there the same way: a shape
// drawn on the custom boundary map, a discussion chosen in the tablet's discussions) and the keys of each of
// the inputs below, a Return, a Tab and a click into another field; the screen is then left by its own way
// out (back, X, cancel, a click on the backdrop), and once more while a field is still editing. A crash, a
// field that takes no focus or no keys, a key that lands in another field, a screen that cannot be left or a
// screen's view alive after it went fails; the table printed at the end of each device and role shows what
// was visited, so a screen that was never reached shows too.

#include "Veltmoor/App/crawl/Openings.h"
#include "Veltmoor/App/crawl/PhoneCrawler.h"
#include "Veltmoor/App/crawl/TabletCrawler.h"

#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/net/Reachability.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/ScreenFixture.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace veltmoor::crawl;
// The crawl's roles, not the account's (Veltmoor/User/Role.h).
using veltmoor::crawl::Role;

// ---- The passes as tests

// A pass of a device's crawl for a role, as tests: the whole pass one test, or a long pass in parts, each part a
// test of its own (`TabletCrawl.BrokerStates/2of4`) that crawls its run of the pass's screens in a shell and with
// a stand-in of its own, so that CTest runs the parts beside each other. Under the sanitizers the tablet's states
// pass of an agent took some ten minutes as one test, more than the rest of the suite beside it.
struct PassTest
{
    const char* name;
    Role role;
    Crawler::Pass pass;
    int parts;
};
template<class Fixture> class CrawlPass : public Fixture
{
public:
    CrawlPass(Role role, Crawler::Pass pass, Crawler::Part part)
        : m_role(role)
        , m_pass(pass)
        , m_part(part)
    {
    }
    void TestBody() override { this->run(m_role, m_pass, m_part); }

private:
    Role m_role;
    Crawler::Pass m_pass;
    Crawler::Part m_part;
};
template<class Fixture> bool registerPasses(const char* suite, std::initializer_list<PassTest> passes)
{
    for (const PassTest& each : passes) {
        for (int index = 1; index <= each.parts; ++index) {
            std::string name = each.name;
            if (each.parts > 1)
                name += "/" + std::to_string(index) + "of" + std::to_string(each.parts);
            const Crawler::Part part { index, each.parts };
            testing::RegisterTest(suite, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
                [role = each.role, pass = each.pass, part]() -> Fixture* { return new CrawlPass<Fixture>(role, pass, part); });
        }
    }
    return true;
}

// ---- The phone

class PhoneCrawl : public screentest::StandInScreenTest
{
protected:
    // One seeded stand-in for each device and role: what one role's crawl leaves on the server (its typing into
    // the search and contact fields) never reaches the next.
    void SetUp() override
    {
        startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000);
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        testsupport::markFirstTimeToursShown();
    }
    void TearDown() override
    {
        NavigationManager::sharedInstance().cleanup();
        if (ui)
            PhoneCrawler::advance(5000);
        ui.reset();
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
        TearDownTestSuite();
    }
    void run(Role role, Crawler::Pass pass = Crawler::Pass::fields, Crawler::Part part = {})
    {
        QElapsedTimer clock;
        clock.start();
        watchForTheEnd();
        platform::UrlOpener::shared().setRecording(true);
        QString token;
        if (const QString email = demoEmail(role); !email.isEmpty()) {
            token = signInDemo(email, demoPassword);
            ASSERT_FALSE(token.isEmpty());
            tagABuilding(*server, token);
        }
        loadRegions();
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        // Animations run, on the crawl's own clock: a step of one calls out to the views it moves (a field that
        // places its bar, a layout), which instant animations never do.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        DeviceManager::sharedInstance().reset();
        iPhoneRootViewController* root = nullptr;
        platform::NavigationController* main = screentest::instantiatePhoneMain(root);
        ASSERT_TRUE(main && root);
        ui->show(main);
        ui->screen->show();
        ui->screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
        QPointer<iPhoneRootViewController> shown = root;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            PhoneCrawler::advance(50);
            if (!shown)
                return false;
            auto* list = root->propertiesTableViewController();
            return list && !root->searchIsInProgress && !list->properties().isEmpty() && !ZarHUD::sharedHUD().isVisible();
        }, 20000));
        PhoneCrawler crawler(role, main, root, ui.get());
        crawler.pass = pass;
        crawler.part = part;
        if (const auto search = SearchModelManager::sharedManager().currentSearch())
            crawler.startSearch = std::make_shared<SearchModel>(*search);
        crawler.server = server;
        crawler.token = token;
        // What the app asks at start (a question over the shell) is looked at standing with the home, then
        // answered.
        crawler.crawlHome(part.index == 1);
        crawler.answerQuestions();
        for (const Entry& entry : crawler.partOf(crawlScreens(Device::phone)))
            crawler.crawl(entry);
        crawler.recover();
        crawler.backToList();
        crawler.print(clock.elapsed());
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

// The passes, each a test of its own: the typing (the role's name), every control clicked (`Controls`) and every
// screen left in every state (`States`), so that CTest runs them beside each other; the last number is the pass's
// parts. A pass gets more parts once one of them takes some two minutes or more under the sanitizers (the whole
// passes took, on a shared machine: the phone's controls of a client and an agent 213 and 220 s, the tablet's
// typing 251 and 292 s, its states 224 s for a guest, 533 for a client and 634 for an agent).
[[maybe_unused]] const bool phonePasses = registerPasses<PhoneCrawl>("PhoneCrawl", {
    { "Guest", Role::guest, Crawler::Pass::fields, 1 },
    { "Client", Role::client, Crawler::Pass::fields, 1 },
    { "Broker", Role::broker, Crawler::Pass::fields, 1 },
    { "GuestControls", Role::guest, Crawler::Pass::controls, 1 },
    { "ClientControls", Role::client, Crawler::Pass::controls, 2 },
    { "BrokerControls", Role::broker, Crawler::Pass::controls, 2 },
    { "GuestStates", Role::guest, Crawler::Pass::states, 1 },
    { "ClientStates", Role::client, Crawler::Pass::states, 1 },
    { "BrokerStates", Role::broker, Crawler::Pass::states, 1 },
});

// ---- The tablet in landscape

class TabletCrawl : public screentest::StandInScreenTest
{
protected:
    void SetUp() override
    {
        useLandscapeTablet();
        startServer({ "--seed", "--seed-size", "300", "--demo-password", demoPassword }, 60000);
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        testsupport::markFirstTimeToursShown();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        platform::Application::shared().setDelegate(&delegate);
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        window = new platform::Window(screen.get());
    }
    void TearDown() override
    {
        ZarHUD::sharedHUD().hide(false);
        NavigationManager::sharedInstance().cleanup();
        platform::AnimationClock::advance(5000);
        screen.reset();
        testsupport::settle({ .postedSoFar = true });
        platform::Application::shared().setDelegate(nullptr);
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        StandInScreenTest::TearDown();
        TearDownTestSuite();
        platform::Device::configure(platform::DeviceProfile::phone());
    }
    void run(Role role, Crawler::Pass pass = Crawler::Pass::fields, Crawler::Part part = {})
    {
        QElapsedTimer clock;
        clock.start();
        watchForTheEnd();
        platform::UrlOpener::shared().setRecording(true);
        QString token;
        if (const QString email = demoEmail(role); !email.isEmpty()) {
            token = signInDemo(email, demoPassword);
            ASSERT_FALSE(token.isEmpty());
            tagABuilding(*server, token);
        }
        loadRegions();
        auto* container = new iPadContainerViewController;
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        screen->show();
        container->sessionHasRequestedPushNotifications = true;
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        TabletCrawler crawler(role, container, screen.get());
        crawler.pass = pass;
        crawler.part = part;
        crawler.server = server;
        crawler.token = token;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            crawler.runClock(50);
            return crawler.listing() && !container->opaqueOverlay();
        }, 20000));
        crawler.runClock(1500);
        if (const auto search = SearchModelManager::sharedManager().currentSearch())
            crawler.startSearch = std::make_shared<SearchModel>(*search);
        // The states pass wants every question it sees after a screen went to be that screen's: the first-run
        // question that the shell asks some seconds after it starts is waited for and answered first.
        if (pass == Crawler::Pass::states)
            testsupport::waitUntil([&] { crawler.runClock(50); return crawler.questionShown(); }, 10000);
        crawler.crawlHome(part.index == 1);
        crawler.answerQuestions();
        for (const Entry& entry : crawler.partOf(crawlScreens(Device::tablet)))
            crawler.crawl(entry);
        crawler.recover();
        crawler.print(clock.elapsed());
    }

    AppDelegate delegate;
    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
};

[[maybe_unused]] const bool tabletPasses = registerPasses<TabletCrawl>("TabletCrawl", {
    { "Guest", Role::guest, Crawler::Pass::fields, 1 },
    { "Client", Role::client, Crawler::Pass::fields, 2 },
    { "Broker", Role::broker, Crawler::Pass::fields, 2 },
    { "GuestControls", Role::guest, Crawler::Pass::controls, 1 },
    { "ClientControls", Role::client, Crawler::Pass::controls, 1 },
    { "BrokerControls", Role::broker, Crawler::Pass::controls, 1 },
    { "GuestStates", Role::guest, Crawler::Pass::states, 2 },
    { "ClientStates", Role::client, Crawler::Pass::states, 4 },
    { "BrokerStates", Role::broker, Crawler::Pass::states, 5 },
});

// The parts of a pass crawl together the screens the whole pass does, each once and in the pass's order, each
// part some of them, whatever the number of parts: for each device and role.
TEST(CrawlParts, TogetherTheyCrawlEveryScreenOfThePassOnceInItsOrder)
{
    for (const Device device : { Device::phone, Device::tablet }) {
        const QList<Entry> all = crawlScreens(device);
        for (const Role role : { Role::guest, Role::client, Role::broker }) {
            SCOPED_TRACE(std::string(deviceName(device)) + " " + roleName(role));
            QStringList whole;
            for (const Entry& entry : all)
                if (reachedBy(entry, device, role))
                    whole << entry.name;
            ASSERT_GE(whole.size(), 8);
            for (int count = 1; count <= 8; ++count) {
                QStringList joined;
                for (int index = 1; index <= count; ++index) {
                    const QList<Entry> part = screensOfPart(all, device, role, index, count);
                    EXPECT_FALSE(part.isEmpty()) << "part " << index << " of " << count;
                    for (const Entry& entry : part)
                        joined << entry.name;
                }
                EXPECT_EQ(joined.join(QStringLiteral(", ")).toStdString(), whole.join(QStringLiteral(", ")).toStdString())
                    << "in " << count << " parts";
            }
        }
    }
}

} // namespace
