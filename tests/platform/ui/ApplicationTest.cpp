/*
 * Drives the shared Application through launch, background, foreground, memory warning and
 * terminate, then checks two records of what happened: the callbacks its delegate received and the
 * notifications posted. Both records are string lists filled in arrival order, so one comparison
 * covers content and sequence. Application::shared() is a single object that outlives each test,
 * so the fixture resets it on both sides of a test and takes its own delegate away again at the
 * end.
 */
#include "platform/ui/Application.h"
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
struct RecordingDelegate : ApplicationDelegate
{
    QStringList calls;
    QVariantMap options;
    bool didFinishLaunching(const QVariantMap& launchOptions) override
    {
        options = launchOptions;
        calls << "didFinishLaunching";
        return true;
    }
    void willResignActive() override { calls << "willResignActive"; }
    void didEnterBackground() override { calls << "didEnterBackground"; }
    void willEnterForeground() override { calls << "willEnterForeground"; }
    void didBecomeActive() override { calls << "didBecomeActive"; }
    void willTerminate() override { calls << "willTerminate"; }
    void didReceiveMemoryWarning() override { calls << "didReceiveMemoryWarning"; }
};

struct ApplicationFixture : ::testing::Test
{
    RecordingDelegate delegate;
    QStringList posted;
    // Declared after posted on purpose of lifetime: members are destroyed in reverse order, so the
    // token goes before the list its observer writes to.
    ObserverToken token;

    void SetUp() override
    {
        // The reset comes first, so state left by an earlier test is gone before the new delegate
        // is attached.
        Application::shared().resetForTesting();
        Application::shared().setDelegate(&delegate);
        // The observer is registered with an empty name and still receives differently named
        // notifications, so the lambda narrows them down by prefix itself.
        token = NotificationCenter::defaultCenter().addObserver(QString(), [this](const Notification& n) {
            if (n.name.startsWith("Application"))
                posted << n.name;
        });
    }
    void TearDown() override
    {
        // The delegate is a member of the fixture and dies with it, while the shared application
        // lives on and must not keep the pointer.
        Application::shared().setDelegate(nullptr);
        Application::shared().resetForTesting();
    }
};
} // namespace

TEST_F(ApplicationFixture, LaunchThenEveryStateChangeInOrder)
{
    EXPECT_TRUE(Application::shared().launch({ { "url", "app://x" } }));
    EXPECT_EQ(delegate.options.value("url").toString(), "app://x");
    EXPECT_EQ(Application::shared().state(), ApplicationState::active);
    Application::shared().simulateBackground();
    EXPECT_EQ(Application::shared().state(), ApplicationState::background);
    Application::shared().simulateForeground();
    Application::shared().simulateMemoryWarning();
    Application::shared().simulateTerminate();

    // Going to the background and coming back are two callbacks each, whereas terminating from the
    // active state gives willTerminate alone, with no willResignActive before it.
    EXPECT_EQ(delegate.calls,
        (QStringList { "didFinishLaunching", "didBecomeActive", "willResignActive", "didEnterBackground",
            "willEnterForeground", "didBecomeActive", "didReceiveMemoryWarning", "willTerminate" }));
    EXPECT_EQ(posted,
        (QStringList { Application::didFinishLaunchingNotification, Application::didBecomeActiveNotification,
            Application::willResignActiveNotification, Application::didEnterBackgroundNotification,
            Application::willEnterForegroundNotification, Application::didBecomeActiveNotification,
            Application::didReceiveMemoryWarningNotification, Application::willTerminateNotification }));
}

TEST_F(ApplicationFixture, RepeatedOrOutOfOrderTriggersDoNothing)
{
    Application::shared().simulateBackground(); // not launched yet
    EXPECT_TRUE(delegate.calls.isEmpty());
    Application::shared().launch();
    EXPECT_FALSE(Application::shared().launch()); // once only
    // Drops the entries made by the successful launch, so the checks below see only what the
    // simulated triggers add.
    delegate.calls.clear();
    Application::shared().simulateForeground(); // already in the foreground
    Application::shared().simulateBecomeActive();
    EXPECT_TRUE(delegate.calls.isEmpty());
    Application::shared().simulateResignActive();
    // The second resign finds the application already inactive and adds nothing, so three triggers
    // leave two entries.
    Application::shared().simulateResignActive();
    Application::shared().simulateBecomeActive();
    EXPECT_EQ(delegate.calls, (QStringList { "willResignActive", "didBecomeActive" }));
    Application::shared().simulateTerminate();
    Application::shared().simulateTerminate();
    Application::shared().simulateBecomeActive();
    EXPECT_EQ(delegate.calls.count("willTerminate"), 1);
}

TEST_F(ApplicationFixture, NotificationsArriveWithoutADelegate)
{
    // Takes away the delegate that SetUp attached; the observer stays registered, so posted still
    // fills.
    Application::shared().setDelegate(nullptr);
    Application::shared().launch();
    Application::shared().simulateMemoryWarning();
    EXPECT_TRUE(posted.contains(Application::didReceiveMemoryWarningNotification));
    EXPECT_EQ(Application::shared().supportedOrientations(nullptr), 30);
}
