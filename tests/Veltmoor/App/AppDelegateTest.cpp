/*
 * Drives the app delegate from launch to termination and checks which window stands on screen, how
 * one fades into the next, and what is kept or cleared on the way. Recorders put in the shared
 * service slots write into one log, so a test clears the log, triggers an event and compares the
 * calls that followed. Stored state (a user, the HasBeenLoggedOut flag, build settings) must be in
 * place before the launch, because the launch chooses the first window from it. Fades run on a
 * manual clock: a test checks the state at the start, moves the clock, and checks again. Tests
 * that loop over cases run tear-down and set-up by hand to get a fresh app for the next case.
 */
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Models/Property.h"
#include "platform/core/KeyedArchiver.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/AuthenticationResponse.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/Messaging.h"
#include "platform/services/Push.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/CoachMarksOverlayView.h"

#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Every outside service writes what it was told into one list, so the order of calls across
// services can be checked.
struct CallLog
{
    // An entry is the service, a dot and the call, with arguments after a colon, such as
    // "messaging.registerUser:77". Comparing the list therefore checks arguments as well as order.
    QStringList calls;
    void add(const QString& call) { calls.append(call); }
    // Matches whole entries, not prefixes: counting "messaging.registerUser:" does not find
    // "messaging.registerUser:77", so callers must append the id.
    int count(const QString& call) const { return int(calls.count(call)); }
};

// Keeps a reference to the fixture's log, so it must be out of the shared slot before the fixture
// is destroyed; TearDown sees to that.
class RecordingCrashReporter : public platform::services::CrashReporter
{
public:
    explicit RecordingCrashReporter(CallLog& log)
        : m_log(log)
    {
    }
    // Setting and clearing give different entries, so an unexpected clear during launch would show
    // up in the expected list.
    void setDelegate(platform::services::CrashReporterDelegate* delegate) override
    {
        m_log.add(delegate ? QStringLiteral("crash.setDelegate") : QStringLiteral("crash.clearDelegate"));
    }
    void startSession() override { m_log.add(QStringLiteral("crash.startSession")); }
    void endSession() override { m_log.add(QStringLiteral("crash.endSession")); }
    // Answers that the last run ended well, which keeps launches on the ordinary path. The test of
    // a crashed run installs a LocalCrashReporter in place of this recorder.
    bool didCrashOnPreviousLaunch() const override { return false; }
    void leaveBreadcrumb(const QString&) override { }
    // Only the name is logged; the parameters are dropped. Breadcrumbs and identity changes leave
    // no entry, so exact comparisons of the log do not depend on them.
    void logEvent(const QString& name, const QVariantMap& = {}) override
    {
        m_log.add(QStringLiteral("crash.event:") + name);
    }
    void setUserIdentity(const QString&, const QString&, const QString&) override { }

private:
    CallLog& m_log;
};

class RecordingSocialNetwork : public platform::services::SocialNetwork
{
public:
    explicit RecordingSocialNetwork(CallLog& log)
        : m_log(log)
    {
    }
    void didFinishLaunching(const QVariantMap& = {}) override
    {
        m_log.add(QStringLiteral("social.didFinishLaunching"));
    }
    void activateApp() override { m_log.add(QStringLiteral("social.activateApp")); }
    // Claims no URL and leaves no entry, so it adds nothing to the call lists that the tests
    // compare.
    bool handleUrl(const QUrl&, const QString& = {}, const QString& = {}) override { return false; }
    void logOut() override { m_log.add(QStringLiteral("social.logOut")); }

private:
    CallLog& m_log;
};

class RecordingMessaging : public platform::services::Messaging
{
public:
    explicit RecordingMessaging(CallLog& log)
        : m_log(log)
    {
    }
    void configure(const QString& apiKey, const QString& appId) override
    {
        // The two-argument form of arg() fills both places in one pass, so a percent sign followed
        // by a digit in the key would not be replaced by the app id.
        m_log.add(QStringLiteral("messaging.configure:%1:%2").arg(apiKey, appId));
    }
    void registerUser(const QString& userId) override { m_log.add(QStringLiteral("messaging.registerUser:") + userId); }
    void registerUnidentifiedUser() override { m_log.add(QStringLiteral("messaging.registerUnidentifiedUser")); }
    void reset() override { m_log.add(QStringLiteral("messaging.reset")); }
    void presentMessenger(QWidget* = nullptr) override { }

private:
    CallLog& m_log;
};

// Records the app id but does not keep it: appId() answers with an empty string whatever was set,
// and the log is the place to look.
class RecordingAnalytics : public platform::services::Analytics
{
public:
    explicit RecordingAnalytics(CallLog& log)
        : m_log(log)
    {
    }
    void setAppId(const QString& appId) override { m_log.add(QStringLiteral("analytics.setAppId:") + appId); }
    QString appId() const override { return {}; }
    void logEvent(const QString&, const QVariantMap& = {}) override { }

private:
    CallLog& m_log;
};

class RecordingIdentitySignIn : public platform::services::IdentitySignIn
{
public:
    explicit RecordingIdentitySignIn(CallLog& log)
        : m_log(log)
    {
    }
    void setClientId(const QString& clientId) override
    {
        m_log.add(QStringLiteral("identity.setClientId:") + clientId);
    }
    QString clientId() const override { return {}; }
    // A null delegate leaves no entry, unlike in the crash recorder, so clearing it cannot disturb
    // a compared list.
    void setDelegate(platform::services::IdentitySignInDelegate* delegate) override
    {
        if (delegate)
            m_log.add(QStringLiteral("identity.setDelegate"));
    }
    // The completion callback is not called. Tests of the sign-in result call
    // identitySignInDidFinish on the delegate themselves.
    void signIn(QWidget*, std::function<void(const platform::services::IdentitySignInResult&)> = {}) override { }
    bool handleUrl(const QUrl&, const QString& = {}, const QString& = {}) override { return false; }
    void signOut() override { }

private:
    CallLog& m_log;
};

// The states in which a launch can find HasBeenLoggedOut. A missing flag and a stored false are
// kept apart because the sign-out rule asks whether a boolean is there, not what it says;
// storedText is a value of the wrong type under the same key.
enum class Flag { missing, storedTrue, storedFalse, storedText };

// Loops call TearDown and SetUp directly, so both must bear being run several times within one
// test, and TearDown must also work when nothing was launched and the delegate is still null.
class AppDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder of its own on every set-up, also when a test runs set-up again for its next case.
        m_dir = std::make_unique<testsupport::TempDir>();
        // The root moves before the stores are reset and before the first preference is written,
        // so that what follows belongs to the new folder and not to that of the case before.
        platform::FileLocations::setRoot(m_dir->path());
        platform::PreferenceStore::resetStandard();
        // Keeps the first-time tours out of the way of the window checks. The guest test at the
        // end undoes this with clearFirstTimeTours straight after set-up.
        testsupport::markFirstTimeToursShown();
        // A new store for each set-up: a token kept by one case is not found by the next.
        platform::CredentialStore::setStandard(std::make_unique<platform::MemoryCredentialStore>());
        // Needed for set-up run by hand, where the log object stays the same and still holds the
        // calls of the previous case and of its tear-down.
        log.calls.clear();
        installRecordingServices();
        resetManagers();
        // The phone is the starting point. A test that wants a tablet configures the device again
        // after SetUp, and then has to reset DeviceManager too, as is done here.
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // A closed loopback port: refreshes started by the launch fail at once.
        APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
        // With the manual clock a fade stands still until a test advances it, which makes it
        // possible to check an opacity of exactly 0 right after a switch.
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        Storyboard::registerScenes();
        // Made after the device is configured, because sizeToDevice takes its size from the device
        // profile. A later change of profile needs another sizeToDevice if the size matters.
        m_screen = std::make_unique<platform::Screen>();
        m_screen->sizeToDevice();
        platform::Application::shared().resetForTesting();
    }

    // The order matters: animations are ended while the delegate still lives, the application lets
    // go of the delegate before it is destroyed, and the windows go before the screen.
    void TearDown() override
    {
        ZarHUD::sharedHUD().hide(false);
        // Two seconds on the clock, still in manual mode, carry running fades to their end while
        // the objects they work on exist.
        platform::AnimationClock::advance(2000);
        // The application was given a plain pointer by launch(), so it is cleared before the
        // unique_ptr destroys the delegate.
        platform::Application::shared().setDelegate(nullptr);
        delegate.reset();
        platform::Application::shared().resetForTesting();
        // Objects waiting for deferred deletion are deleted here, while the screen they may belong
        // to still stands.
        drainDeletions();
        m_screen.reset();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        platform::Appearance::reset();
        // The launch sets an orientation policy that applies to navigation stacks in general. Left
        // in place, it would change the answers in tests that never launched the app.
        platform::NavigationController::setOrientationPolicy({});
        resetManagers();
        // Emptying the shared slots releases the recorders, which refer to this fixture's log.
        // Kept beyond the test, they would write into a destroyed object.
        platform::services::CrashReporter::setShared(nullptr);
        platform::services::SocialNetwork::setShared(nullptr);
        platform::services::Messaging::setShared(nullptr);
        platform::services::Analytics::setShared(nullptr);
        platform::services::IdentitySignIn::setShared(nullptr);
        platform::CredentialStore::resetStandard();
        platform::PreferenceStore::resetStandard();
        // Given back after the stores have been reset. The temporary folder itself stays until the
        // next SetUp replaces it or the fixture is destroyed.
        platform::FileLocations::setRoot({});
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
    }

    // Takes a crash reporter for the one test that needs a real one; null gives the recorder. The
    // other four services are replaced by new recorders on each call, all writing to the same log.
    // Call it before launch(), which already talks to the services.
    void installRecordingServices(std::shared_ptr<platform::services::CrashReporter> crashReporter = nullptr)
    {
        platform::services::CrashReporter::setShared(
            crashReporter ? crashReporter : std::make_shared<RecordingCrashReporter>(log));
        platform::services::SocialNetwork::setShared(std::make_shared<RecordingSocialNetwork>(log));
        platform::services::Messaging::setShared(std::make_shared<RecordingMessaging>(log));
        platform::services::Analytics::setShared(std::make_shared<RecordingAnalytics>(log));
        platform::services::IdentitySignIn::setShared(std::make_shared<RecordingIdentitySignIn>(log));
    }

    // These are process-wide objects, so without the reset a user, a search or a compare list
    // would pass from one test to the next. It runs on set-up and on tear-down.
    static void resetManagers()
    {
        UserManager::resetSharedForTesting();
        CompareManager::resetSharedForTesting();
        ConversationsManager::resetSharedForTesting();
        SearchModelManager::resetSharedForTesting();
        NavigationManager::sharedInstance().cleanup();
    }

    // Lets work that has already been posted run, deferred deletions included. Without it a
    // QPointer to a released window could still be set although the window is on its way out.
    static void drainDeletions()
    {
        testsupport::settle({ .postedSoFar = true });
    }

    // A user kept from an earlier run: the next UserManager reads it as at a relaunch.
    static void storeUser(const QString& id = QStringLiteral("42"))
    {
        // The user goes in through the same call the sign-in uses, with the token set first so
        // that it is stored with the rest.
        auto user = std::make_shared<User>(
            QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("email"), QStringLiteral("ann@example.com") },
                { QStringLiteral("first_name"), QStringLiteral("Ann") } });
        user->setAuthToken(QStringLiteral("stored-token"));
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        // Drops the manager that holds the user in memory. The next sharedManager() has to find
        // the user in storage, so the launch sees what a real relaunch would.
        UserManager::resetSharedForTesting();
    }

    // Call it before launch(), since a launch that finds no boolean writes one itself.
    static void setFlag(Flag flag)
    {
        auto& preferences = platform::PreferenceStore::standard();
        switch (flag) {
        // The key is removed, not set to false: a stored false counts as present and would keep
        // the user signed in.
        case Flag::missing:
            preferences.remove(Constants::UserDefaultsKey::HasBeenLoggedOut);
            break;
        case Flag::storedTrue:
            preferences.setBool(Constants::UserDefaultsKey::HasBeenLoggedOut, true);
            break;
        case Flag::storedFalse:
            preferences.setBool(Constants::UserDefaultsKey::HasBeenLoggedOut, false);
            break;
        case Flag::storedText:
            preferences.setString(Constants::UserDefaultsKey::HasBeenLoggedOut, QStringLiteral("yes"));
            break;
        }
    }

    // A file on the compare list, as the compare screen leaves it.
    static void putListingOnCompareList()
    {
        // The folder is created first, as a fresh temporary root does not contain it. The id in
        // the listing and the file name must agree, here 7 in both.
        QDir().mkpath(CompareManager::directory());
        const Property listing(QJsonObject { { "id", 7 } });
        ASSERT_TRUE(platform::KeyedArchiver::archiveToFile(listing, CompareManager::filePath(QStringLiteral("7"))));
    }

    // Flag, stored user, device profile and server address have to be set before this call. The
    // fixture keeps ownership of the delegate and the application gets a plain pointer. An ASSERT
    // that fails in here returns from this helper, not from the calling test.
    void launch()
    {
        delegate = std::make_unique<AppDelegate>();
        platform::Application::shared().setDelegate(delegate.get());
        ASSERT_TRUE(platform::Application::shared().launch());
    }

    // Launches a signed-in user straight into the main window, with the fades finished.
    void launchSignedIn()
    {
        // Both parts are needed: with a stored user but no flag, the launch would sign the user
        // out and open the sign-in window.
        storeUser();
        setFlag(Flag::storedTrue);
        launch();
        finishFades();
        ASSERT_NE(delegate->mainWindow(), nullptr);
    }

    static void finishFades()
    {
        // The duration is in seconds and the clock counts milliseconds. The 10 ms more carry the
        // clock past the end so that the completion runs: a fade of 0.5 s would be advanced by 510
        // ms. The drain that follows deletes the windows released by that completion.
        platform::AnimationClock::advance(AppDelegate::windowFadeDuration * 1000 + 10);
        drainDeletions();
    }

    // Observers run inside the call, and the tests rely on it: they check windows and log on the
    // next line without settling first.
    static void post(const QString& name) { platform::NotificationCenter::defaultCenter().post(name); }

    // Declared before the delegate, so it is destroyed after it. The recorders hold references to
    // this object.
    CallLog log;
    // Null until launch() and after TearDown.
    std::unique_ptr<AppDelegate> delegate;

private:
    // Declared before the screen, so that the folder outlives it when the fixture is destroyed.
    std::unique_ptr<testsupport::TempDir> m_dir;
    std::unique_ptr<platform::Screen> m_screen;
};

// Covers the settings' two sources: the messaging keys come from the environment, the analytics id
// from the preferences because its environment variable is absent.
TEST_F(AppDelegateTest, LaunchCallsTheOutsideServicesInOrderWithKeysFromSettings)
{
    qputenv("VELTMOOR_MESSAGING_API_KEY", "msg-key-from-environment");
    qputenv("VELTMOOR_MESSAGING_APP_ID", "msgapp01");
    // Variables set on the machine running the tests would win over what the test stores, so both
    // are removed first.
    qunsetenv("VELTMOOR_ANALYTICS_APP_ID");
    qunsetenv("VELTMOOR_SIGNIN_CLIENT_ID");
    platform::PreferenceStore::standard().setString(
        QStringLiteral("BuildSettings.analyticsAppId"), QStringLiteral("123456789"));
    launch();
    // The environment belongs to the whole process, so the values are taken out as soon as the
    // launch has read them.
    qunsetenv("VELTMOOR_MESSAGING_API_KEY");
    qunsetenv("VELTMOOR_MESSAGING_APP_ID");

    const QStringList expected {
        QStringLiteral("crash.setDelegate"), QStringLiteral("social.didFinishLaunching"),
        QStringLiteral("crash.startSession"), QStringLiteral("messaging.configure:msg-key-from-environment:msgapp01"),
        QStringLiteral("analytics.setAppId:123456789"), QStringLiteral("identity.setClientId:"),
        QStringLiteral("identity.setDelegate"),
        QStringLiteral("social.activateApp"), // becoming active right after launch
    };
    // An exact comparison: a missing, additional or swapped call fails. A new service call during
    // launch has to be entered here at its place.
    EXPECT_EQ(log.calls, expected);
    // After the launch the two globals must refer to this delegate and to the shared application,
    // as code elsewhere reaches them without a parameter.
    EXPECT_EQ(app, delegate.get());
    EXPECT_EQ(appDelegateApplication, &platform::Application::shared());
    ASSERT_TRUE(delegate->mainStoryboard());
    EXPECT_EQ(delegate->mainStoryboard()->name(), QStringLiteral("Main"));
    EXPECT_NE(delegate->router(), nullptr);
}

// A launch that finds no boolean flag signs out a stored user, shows sign-in and writes the flag.
// With the flag present, the user's presence alone decides between the main and the sign-in
// window.
TEST_F(AppDelegateTest, ForcedSignOutRuleChoosesTheFirstWindow)
{
    struct Case
    {
        const char* name;
        Flag flag;
        bool storedUser;
        PresentationFlow flow;
        bool fades; // the first window comes in with the fade of the "Logout" observer
        // How many "Logout" notifications are seen during the launch.
        int logouts;
        // How many conversation refreshes the launch starts; one is expected where it opens the
        // main window for a user.
        int refreshes;
    };
    // The second and last rows are the forced sign-outs: a user is stored, the flag is missing or
    // unusable, so one "Logout" goes out. The first row lacks the flag too, but with nobody to
    // sign out it posts nothing and the window appears without a fade.
    const Case cases[] = {
        { "first install", Flag::missing, false, PresentationFlow::Auth, false, 0, 0 },
        { "older install with a user", Flag::missing, true, PresentationFlow::Auth, true, 1, 0 },
        { "flag true, user", Flag::storedTrue, true, PresentationFlow::Main, false, 0, 1 },
        { "flag false counts as present", Flag::storedFalse, true, PresentationFlow::Main, false, 0, 1 },
        { "flag true, nobody", Flag::storedTrue, false, PresentationFlow::Auth, false, 0, 0 },
        { "flag of another type counts as missing", Flag::storedText, true, PresentationFlow::Auth, true, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round tears down the set-up made by GoogleTest, and the last round is left to
        // GoogleTest's own tear-down, so the calls stay paired.
        TearDown();
        SetUp();
        if (c.storedUser)
            storeUser();
        setFlag(c.flag);
        int logouts = 0;
        // Added before the launch, because the forced sign-out posts its notification while
        // launch() is still running.
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            Constants::NotificationKey::Logout, [&logouts](const platform::Notification&) { ++logouts; });
        launch();

        EXPECT_EQ(logouts, c.logouts);
        EXPECT_EQ(delegate->presentationFlow(), c.flow);
        // After the launch the flag is there in every row. A missing flag or one holding text
        // becomes true, while a stored false is left as it was. The comparison is with an
        // optional, so a flag still missing would not pass for false.
        EXPECT_EQ(platform::PreferenceStore::standard().boolValue(Constants::UserDefaultsKey::HasBeenLoggedOut),
            std::optional<bool>(c.flag == Flag::storedFalse ? false : true));
        EXPECT_EQ(ConversationsManager::SharedManager().refreshCount(), c.refreshes);
        platform::Window* shown = c.flow == PresentationFlow::Auth ? delegate->authWindow() : delegate->mainWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isWindowVisible());
        // The clock has not moved since the launch, so a window that fades in is still at 0, and
        // one shown directly is already at 1.
        EXPECT_DOUBLE_EQ(shown->presentationAlpha(), c.fades ? 0.0 : 1.0);
        finishFades();
        EXPECT_DOUBLE_EQ(shown->presentationAlpha(), 1.0);
        if (c.flow == PresentationFlow::Auth) {
            // Where sign-in is shown, no main window may exist and no user may remain, also in the
            // rows that started with a stored user.
            EXPECT_EQ(delegate->mainWindow(), nullptr);
            EXPECT_EQ(UserManager::sharedManager().currentUser(), nullptr);
        } else {
            EXPECT_EQ(delegate->authWindow(), nullptr);
            EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
        }
    }
}

// Runs the same signed-in launch on both devices and compares root controller, storyboard and
// allowed orientations.
TEST_F(AppDelegateTest, LaunchUsesTheShellAndOrientationRulesOfTheDevice)
{
    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        TearDown();
        SetUp();
        // SetUp has just chosen the phone, so the profile is changed after it and before the
        // launch, which picks the shell by device.
        platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        launchSignedIn();
        auto* root = delegate->mainWindow()->rootViewController();
        // Comparing the result of the cast with the tablet flag checks both directions: the
        // container must be there on the tablet and must not be there on the phone.
        EXPECT_EQ(dynamic_cast<iPadContainerViewController*>(root) != nullptr, tablet);
        // The phone's main window opens on a navigation stack whose first screen is the root.
        auto* stack = dynamic_cast<platform::NavigationController*>(root);
        // Guarded step by step, so that a root which is no navigation stack, or an empty stack,
        // gives false here and not a crash.
        EXPECT_EQ(stack && !stack->viewControllers().isEmpty()
                && dynamic_cast<iPhoneRootViewController*>(stack->viewControllers().first()),
            !tablet);
        EXPECT_EQ(delegate->mainStoryboard()->name(), tablet ? QStringLiteral("iPadMain") : QStringLiteral("Main"));
        // The phone allows every orientation, the tablet all but upside down.
        EXPECT_EQ(platform::Application::shared().supportedOrientations(delegate->mainWindow()), tablet ? 26 : 30);
        // Every navigation stack follows the app's rules: an empty one turns only to portrait on the phone and
        // only to the two landscapes on the tablet, and does not autorotate; one with a screen answers as it does.
        platform::NavigationController empty;
        // The test makes this stack itself, outside the app's windows, which shows that the policy
        // set at launch reaches stacks created later as well.
        EXPECT_EQ(empty.supportedOrientations(),
            tablet ? platform::InterfaceOrientationMask::landscape : platform::InterfaceOrientationMask::portrait);
        EXPECT_FALSE(empty.shouldAutorotate());
        platform::NavigationController withScreen(new platform::ViewController);
        // The expected value is taken from a plain view controller, so the check holds whatever
        // that class answers by default.
        EXPECT_EQ(withScreen.supportedOrientations(), platform::ViewController().supportedOrientations());
        EXPECT_TRUE(withScreen.shouldAutorotate());
    }
}

// Follows a sign-out in three stages: what is cleared at once, what stands during the fade, and
// what is gone after it.
TEST_F(AppDelegateTest, SignOutFadesInTheSignInWindowAndClearsTheSession)
{
    launchSignedIn();
    // Written after the launch, so the sign-out has a real folder to remove; the later check is
    // that the directory no longer exists.
    putListingOnCompareList();
    SearchModelManager::sharedManager().setCurrentSearch(std::make_shared<SearchModel>());
    platform::PreferenceStore::standard().setBool(Constants::PushNotifications::DeviceTokenSavedToBackend, true);
    // QPointer turns null when the window is deleted, which is how the test tells a hidden window
    // from a released one.
    QPointer<platform::Window> main = delegate->mainWindow();
    // A second window holding the keys, as the account panel would. The sign-out has to take the
    // keys from it and release it along with the main window.
    auto* accounts = new platform::Window;
    accounts->setRootViewController(new platform::ViewController);
    accounts->makeKeyAndVisible();
    delegate->setAccountsWindow(accounts);
    QPointer<platform::Window> accountsGuard = accounts;
    // Drops the launch's calls, so that the list below holds what the sign-out caused.
    log.calls.clear();

    // Started through the user manager, not by posting the notification, so the way from the
    // manager to the delegate is covered too.
    UserManager::sharedManager().logoutCurrentUser();

    QPointer<platform::Window> auth = delegate->authWindow();
    ASSERT_TRUE(auth);
    EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Auth);
    EXPECT_TRUE(auth->isKeyWindow());
    // The order is part of the check: the social network is signed out first, then messaging is
    // reset.
    EXPECT_EQ(log.calls, (QStringList { QStringLiteral("social.logOut"), QStringLiteral("messaging.reset") }));
    // Cleared as soon as the switch has started.
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), nullptr);
    EXPECT_FALSE(ConversationsManager::SharedManager().conversations());
    EXPECT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 0);
    EXPECT_FALSE(QDir(CompareManager::directory()).exists());
    EXPECT_FALSE(
        platform::PreferenceStore::standard().contains(Constants::PushNotifications::DeviceTokenSavedToBackend));

    // Partway through the fade. The bounds from 0.2 to 0.8 are wide, so the check does not depend
    // on the exact curve of the animation.
    platform::AnimationClock::advance(250);
    EXPECT_GT(auth->presentationAlpha(), 0.2);
    EXPECT_LT(auth->presentationAlpha(), 0.8);
    EXPECT_TRUE(main) << "the main window stays under the fade";

    finishFades();
    EXPECT_DOUBLE_EQ(auth->presentationAlpha(), 1.0);
    // The fade's end releases both old windows, and the delegate's own pointers must be null as
    // well, so that nothing reaches a deleted window through them.
    EXPECT_FALSE(main);
    EXPECT_FALSE(accountsGuard);
    EXPECT_EQ(delegate->mainWindow(), nullptr);
    EXPECT_EQ(delegate->accountsWindow(), nullptr);
}

// The phone's account panel opened again while the one just closed still fades keeps the keys once that fade
// ends: the fade's end gave them to the main window under the new panel, and Escape, meant for the panel, went
// there (seen on a loaded machine, a tap beside the panel and the round button again within its fade). The
// fixture of the phone shell's own tests has no main window, so there the fade's end had nothing to give the
// keys to.
TEST_F(AppDelegateTest, APanelOpenedAgainWhileTheLastOneFadesKeepsTheKeys)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    launchSignedIn();
    auto* stack = dynamic_cast<platform::NavigationController*>(delegate->mainWindow()->rootViewController());
    // value(0) gives null for an empty list, so a wrong root ends at the assertion below and not
    // in a crash.
    auto* root = stack ? qobject_cast<iPhoneRootViewController*>(stack->viewControllers().value(0)) : nullptr;
    ASSERT_TRUE(root);
    // Marks the notifications question as already asked, so that no alert comes up and competes
    // with the panel for the keys.
    root->notificationPermissionsRequested = true;
    root->accountsViewButtonTapped();
    finishFades();
    QPointer<platform::Window> first = delegate->accountsWindow();
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->isKeyWindow());

    // Three moments within the closing fade: before it has moved, partway and late. The panel
    // opened in one round is the one closed in the next, so the rounds build on each other.
    for (const int reopenAfterMs : { 0, 100, 240 }) {
        SCOPED_TRACE(reopenAfterMs);
        // Taken before dismissing, because the delegate's pointer moves on to the new panel once
        // the button is tapped again.
        QPointer<platform::Window> closing = delegate->accountsWindow();
        root->dismissAccounts();
        platform::AnimationClock::advance(reopenAfterMs);
        root->accountsViewButtonTapped();
        QPointer<platform::Window> reopened = delegate->accountsWindow();
        ASSERT_TRUE(reopened);
        // The panel opened again must be a new window. Were the closing one used again, the end of
        // its fade would remove the panel just opened.
        ASSERT_NE(reopened, closing);
        // Carries the clock past the end of the old panel's fade and of the new one's, since the
        // latter started last and this covers its full length.
        finishFades();
        EXPECT_FALSE(closing) << "the closed panel's window goes once its fade ends";
        ASSERT_EQ(delegate->accountsWindow(), reopened);
        EXPECT_TRUE(reopened->isKeyWindow()) << "the fade's end took the keys from the panel opened again";
        EXPECT_FALSE(delegate->mainWindow()->isKeyWindow());
    }
    // Closed and left closed, the main window takes the keys back.
    root->dismissAccounts();
    finishFades();
    EXPECT_EQ(delegate->accountsWindow(), nullptr);
    EXPECT_TRUE(delegate->mainWindow()->isKeyWindow());
}

// Both ways into the app build the main window over the sign-in window; they differ in what
// messaging is told and in whether conversations are refreshed.
TEST_F(AppDelegateTest, SignInAndGuestEntryFadeInTheMainWindow)
{
    struct Case
    {
        const char* name;
        QString notification;
        bool withUser;
        QStringList calls;
        int refreshes;
    };
    // The middle row posts the sign-in notice with nobody stored: the window still changes and
    // conversations are still refreshed, but messaging gets no registration as there is no id to
    // pass. The guest is registered without an identity and nothing is refreshed.
    const Case cases[] = {
        { "sign-in", Constants::NotificationKey::AuthenticatedSuccessfully, true,
            { QStringLiteral("messaging.registerUser:77") }, 1 },
        { "sign-in notice without a stored user", Constants::NotificationKey::AuthenticatedSuccessfully, false, {}, 1 },
        { "guest", Constants::NotificationKey::SkippedAuthentication, false,
            { QStringLiteral("messaging.registerUnidentifiedUser") }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The flag with no stored user gives a sign-in window without a forced sign-out, the
        // starting point of all three rows.
        setFlag(Flag::storedTrue);
        launch();
        finishFades();
        QPointer<platform::Window> auth = delegate->authWindow();
        ASSERT_TRUE(auth);
        // The user is stored before the notice goes out, because the delegate takes the id for
        // messaging from the current user: id 77 gives "messaging.registerUser:77".
        if (c.withUser) {
            auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), QStringLiteral("77") },
                { QStringLiteral("email"), QStringLiteral("bo@example.com") } });
            user->setAuthToken(QStringLiteral("t"));
            UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        }
        log.calls.clear();

        post(c.notification);

        EXPECT_EQ(log.calls, c.calls);
        EXPECT_EQ(ConversationsManager::SharedManager().refreshCount(), c.refreshes);
        QPointer<platform::Window> main = delegate->mainWindow();
        ASSERT_TRUE(main);
        EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Main);
        EXPECT_DOUBLE_EQ(main->presentationAlpha(), 0.0);
        // Still inside the fade: both windows exist and the HUD is held back. It comes up once the
        // fade has ended, which the checks after finishFades show.
        platform::AnimationClock::advance(400);
        EXPECT_TRUE(auth) << "the sign-in window stays until the fade ends";
        EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
        finishFades();
        EXPECT_DOUBLE_EQ(main->presentationAlpha(), 1.0);
        EXPECT_FALSE(auth);
        EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    }
}

// Two switches overlap: the fade to the main window starts, and 200 ms later a sign-out starts one
// back to a new sign-in window. The first fade's completion must not act on the state made by the
// second.
TEST_F(AppDelegateTest, SignOutDuringTheSignInFadeKeepsTheNewSignInWindow)
{
    setFlag(Flag::storedTrue);
    launch();
    finishFades();
    post(Constants::NotificationKey::AuthenticatedSuccessfully);
    QPointer<platform::Window> main = delegate->mainWindow();
    platform::AnimationClock::advance(200);
    post(Constants::NotificationKey::Logout);
    QPointer<platform::Window> secondAuth = delegate->authWindow();
    ASSERT_TRUE(secondAuth);

    // The second fade began last, so its full length also covers what was left of the first. The
    // 600 ms after it give a late completion the chance to do harm before the checks.
    finishFades();
    platform::AnimationClock::advance(600);
    drainDeletions();
    EXPECT_TRUE(secondAuth) << "the earlier fade must not release the window built after it began";
    EXPECT_EQ(delegate->authWindow(), secondAuth.data());
    EXPECT_TRUE(secondAuth->isWindowVisible());
    EXPECT_DOUBLE_EQ(secondAuth->presentationAlpha(), 1.0);
    // The main window of the interrupted sign-in is released by the second switch, so neither the
    // old main nor two windows remain.
    EXPECT_FALSE(main);
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible()) << "no HUD over the sign-in window";
}

TEST_F(AppDelegateTest, EachSignInWindowGetsANewRootScreen)
{
    setFlag(Flag::storedTrue);
    launch();
    QPointer<platform::ViewController> first = delegate->authWindow()->rootViewController();
    // Asks for a sign-in window while one is already shown, without a fade. The delegate must
    // build a new one, so nothing typed into the old form carries over.
    delegate->setWindowTo(PresentationFlow::Auth, false);
    drainDeletions();
    ASSERT_NE(delegate->authWindow(), nullptr);
    // The first screen may be deleted by now, in which case the pointer is null; the check then
    // says that the new window does have a root.
    EXPECT_NE(delegate->authWindow()->rootViewController(), first.data());
}

// A run that ended without its clean exit (a crash, a kill) keeps the sign-in made in it: the next
// launch shows the signed-in main window, posts no "Logout", and the launch after it is still signed in.
TEST_F(AppDelegateTest, ACrashOfThePreviousRunKeepsTheSignIn)
{
    // A run that started its session and never ended it: the marker stays behind.
    platform::services::LocalCrashReporter().startSession();
    // A second reporter object plays the part of the new process. It must be created after the
    // marker was left, and installed before the launch asks about the previous run.
    installRecordingServices(std::make_shared<platform::services::LocalCrashReporter>());
    storeUser();
    setFlag(Flag::storedTrue);
    putListingOnCompareList();
    int logouts = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::Logout, [&logouts](const platform::Notification&) { ++logouts; });

    launch();
    EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Main);
    // Makes sure the test is on the crash path at all; without a detected crash the checks below
    // would prove nothing.
    EXPECT_TRUE(platform::services::CrashReporter::shared().didCrashOnPreviousLaunch());
    // The report arrives on a later turn, after the first window was chosen; it empties the compare list.
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return CompareManager::sharedManager().numberOfItemsInComparison() == 0; }, 2000));
    // The compare list empties in the middle of handling the report, so the work posted up to now
    // is run as well before looking for a sign-out.
    testsupport::runPostedSoFar();
    finishFades();

    EXPECT_EQ(logouts, 0);
    ASSERT_NE(UserManager::sharedManager().currentUser(), nullptr);
    // The token is checked apart from the user, since a user without one could not make signed-in
    // requests.
    EXPECT_FALSE(UserManager::sharedManager().currentUser()->authToken().isEmpty());
    EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Main);
    EXPECT_NE(delegate->mainWindow(), nullptr);
    EXPECT_FALSE(QDir(CompareManager::directory()).exists());
    EXPECT_EQ(log.count(QStringLiteral("social.logOut")), 0);

    // The next launch, after this run too ends without its clean exit, is still signed in.
    platform::Application::shared().setDelegate(nullptr);
    // The delegate goes without simulateTerminate, which would end the session. The marker
    // therefore stays, and the next launch again follows a run without a clean exit.
    delegate.reset();
    platform::Application::shared().resetForTesting();
    // The user must come from storage and not from memory, or the second launch would prove
    // nothing about what was kept.
    UserManager::resetSharedForTesting();
    platform::PreferenceStore::resetStandard(); // read back from its file, as a new process would
    launch();
    EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Main);
    ASSERT_NE(UserManager::sharedManager().currentUser(), nullptr);
}

// Coming back to the foreground checks who is there: a guest is sent to sign in again, while a
// signed-in user and an open sign-in form are left alone.
TEST_F(AppDelegateTest, ReturningFromTheBackground)
{
    struct Case
    {
        const char* name;
        bool signedIn;
        bool guest; // went in through "SkippedAuthentication"
        // Whether the return replaces the window on screen by a new sign-in window.
        bool newSignInWindow;
    };
    const Case cases[] = {
        { "signed in: nothing changes", true, false, false },
        { "guest: back to sign-in with the fade", false, true, true },
        { "signed out: the form on screen stays", false, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.signedIn)
            storeUser();
        setFlag(Flag::storedTrue);
        launch();
        finishFades();
        if (c.guest) {
            post(Constants::NotificationKey::SkippedAuthentication);
            finishFades();
        }
        // The window on screen before the app leaves. A guest stands in the main window like a
        // user, although nobody is signed in.
        QPointer<platform::Window> before = c.signedIn || c.guest ? delegate->mainWindow() : delegate->authWindow();
        // Compared with the count after the return, so the refresh made by the launch does not
        // matter; what is checked is that the return adds none.
        const int refreshes = ConversationsManager::SharedManager().refreshCount();

        platform::Application::shared().simulateBackground();
        platform::Application::shared().simulateForeground();

        EXPECT_EQ(ConversationsManager::SharedManager().refreshCount(), refreshes);
        if (c.newSignInWindow) {
            ASSERT_NE(delegate->authWindow(), nullptr);
            // At 0 the switch has just begun, which shows that the guest's return uses the fade
            // and does not swap the windows at once.
            EXPECT_DOUBLE_EQ(delegate->authWindow()->presentationAlpha(), 0.0);
            finishFades();
            EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Auth);
            EXPECT_FALSE(before);
        } else {
            finishFades();
            // The same window object must survive, so a half-filled form or the current search
            // screen is still there after a short absence.
            EXPECT_TRUE(before);
            EXPECT_TRUE(before->isWindowVisible());
        }
    }
}

// The sign-out rule of the launch also runs on the return to the foreground.
TEST_F(AppDelegateTest, ForegroundAppliesTheForcedSignOutWhenTheFlagIsGone)
{
    launchSignedIn();
    // Removed while the app runs, after the launch had accepted it, so the sign-out below can only
    // come from the return.
    platform::PreferenceStore::standard().remove(Constants::UserDefaultsKey::HasBeenLoggedOut);
    platform::Application::shared().simulateBackground();
    platform::Application::shared().simulateForeground();
    finishFades();
    EXPECT_EQ(UserManager::sharedManager().currentUser(), nullptr);
    EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Auth);
    // The flag is written again as part of the sign-out. Otherwise the next return or launch would
    // find it missing and sign the user out once more.
    EXPECT_EQ(platform::PreferenceStore::standard().boolValue(Constants::UserDefaultsKey::HasBeenLoggedOut), true);
}

TEST_F(AppDelegateTest, RotationMemoryWarningAndTermination)
{
    launchSignedIn();
    auto& device = DeviceManager::sharedInstance();
    EXPECT_DOUBLE_EQ(device.screenWidth(), 390);
    EXPECT_DOUBLE_EQ(device.screenHeight(), 844);
    // The manager follows the turn without a reset: width and height change places, 390 by 844
    // becoming 844 by 390.
    platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
    EXPECT_DOUBLE_EQ(device.screenWidth(), 844);
    EXPECT_DOUBLE_EQ(device.screenHeight(), 390);
    platform::Device::current().setOrientation(platform::DeviceOrientation::portrait);

    log.calls.clear();
    platform::Application::shared().simulateMemoryWarning();
    // The warning leaves exactly one entry, the event, and causes no call to another service.
    EXPECT_EQ(log.calls, QStringList { QStringLiteral("crash.event:MemoryWarning") });

    log.calls.clear();
    platform::Application::shared().simulateTerminate();
    // Asks whether the entry is contained, as other services may log on the way out too. A session
    // left open here would be taken for a crash at the next launch.
    EXPECT_TRUE(log.calls.contains(QStringLiteral("crash.endSession"))) << "a clean exit is no crash";
}

// Four results are handed to the delegate, and only the one that is successful, has a token and
// finds a landing screen may reach the callback.
TEST_F(AppDelegateTest, IdentityProviderTokenGoesToTheLandingScreen)
{
    setFlag(Flag::storedTrue);
    launch();
    platform::services::IdentitySignInResult success;
    success.status = platform::services::IdentitySignInResult::Status::Success;
    success.accessToken = QStringLiteral("provider-token");
    QStringList received;

    delegate->identitySignInDidFinish(success); // no landing screen yet: nothing happens
    auto* landing = delegate->authWindow()->rootViewController();
    // The delegate passes the token on through this callback, so collecting the values shows both
    // whether it was called and how often.
    delegate->setLandingView(landing, [&received](const QString& token) { received.append(token); });

    platform::services::IdentitySignInResult failed;
    failed.status = platform::services::IdentitySignInResult::Status::Cancelled;
    failed.errorDescription = QStringLiteral("The user cancelled");
    delegate->identitySignInDidFinish(failed);
    // A successful status alone is not enough: the same result with its token cleared must be held
    // back like the cancelled one.
    platform::services::IdentitySignInResult noToken = success;
    noToken.accessToken.clear();
    delegate->identitySignInDidFinish(noToken);
    EXPECT_TRUE(received.isEmpty());

    delegate->identitySignInDidFinish(success);
    // One entry in the list also proves that the earlier call, made before a landing screen was
    // set, was not saved up and delivered later.
    EXPECT_EQ(received, QStringList { QStringLiteral("provider-token") });
    EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Auth) << "the window switch waits for the server";
}

TEST_F(AppDelegateTest, AppearanceGivesBarsAndInputsTheAppsLook)
{
    // A static call that needs no launch. It writes to the shared appearance object, which
    // TearDown resets for the tests that follow.
    AppDelegate::applyAppearance();
    const auto& barButton = platform::Appearance::barButtonItem();
    const auto& bar = platform::Appearance::navigationBar();
    const QFont barFont = Constants::Fonts::regularFont(14);

    EXPECT_EQ(barButton.attributes(platform::ControlState::normal).foregroundColor, QColor(Qt::black));
    EXPECT_EQ(barButton.attributes(platform::ControlState::highlighted).foregroundColor, QColor(Qt::white));
    EXPECT_EQ(barButton.attributes(platform::ControlState::normal).font, barFont);
    EXPECT_EQ(barButton.attributes(platform::ControlState::highlighted).font, barFont);
    // The attribute is unset, not zero, so the spacing of bar titles is left to the system.
    EXPECT_FALSE(barButton.attributes(platform::ControlState::normal).kern) << "only font and colour are set";
    EXPECT_EQ(barButton.tintColor, QColor(Qt::black));
    EXPECT_EQ(barButton.backButtonTitlePositionAdjustment, QPointF(-350, 0));
    EXPECT_EQ(bar.titleTextAttributes.font, barFont);
    EXPECT_EQ(bar.titleTextAttributes.foregroundColor, QColor(Qt::black));
    EXPECT_EQ(bar.tintColor, QColor(Qt::black));
    EXPECT_EQ(bar.barTintColor, QColor(Qt::white));
    EXPECT_FALSE(bar.translucent);
    EXPECT_EQ(platform::Appearance::textFieldTintColor(), QColor(QStringLiteral("#37d2be")));
    EXPECT_EQ(platform::Appearance::textViewTintColor(), QColor(QStringLiteral("#37d2be")));

    // An older system moves back titles up instead of aside.
    auto old = platform::DeviceProfile::phone();
    // The version is changed on a copy of the phone's profile and takes effect through configure,
    // so applyAppearance has to run again to choose by it. TearDown restores the ordinary phone.
    old.systemVersion = QStringLiteral("10.3");
    platform::Device::configure(old);
    AppDelegate::applyAppearance();
    EXPECT_EQ(platform::Appearance::barButtonItem().backButtonTitlePositionAdjustment, QPointF(0, -60));
}

// The whole road on the stand-in server: launch signed out, sign in with the demo agent, see the
// main window replace the sign-in window; a picture of it on each device.
TEST_F(AppDelegateTest, SignInAgainstTheStandInServerSwitchesToTheMainWindow)
{
    // The demo agent of a seeded server, with the password given to the seed.
    const QString password = QStringLiteral("launch-test-password");
    // Started once, before the loop, and used by both devices; its seeding need not be repeated
    // for the second.
    testsupport::StandInServer server({ "--seed", "--seed-size", "20", "--demo-password", password });
    ASSERT_TRUE(server.isRunning());
    const QString agentEmail = QStringLiteral("agent@veltmoor.example");

    for (bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        TearDown();
        SetUp();
        // Replaces the closed port that SetUp has just entered, so it must come after SetUp and
        // before the launch.
        APIClient::setRootURL(server.rootURL());
        platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        // SetUp sized the screen for the phone, and the saved picture is taken of the whole
        // screen, so it is sized again for the chosen device.
        platform::Screen::main()->sizeToDevice();
        setFlag(Flag::storedTrue);
        launch();
        finishFades();
        ASSERT_EQ(delegate->presentationFlow(), PresentationFlow::Auth);
        QPointer<platform::Window> auth = delegate->authWindow();

        // What the sign-in screen does with the form's values.
        bool answered = false;
        APIClient::sharedClient().authenticateUser({ { QStringLiteral("user"),
                                                       QJsonObject { { QStringLiteral("email"), agentEmail },
                                                           { QStringLiteral("password"), password } } } },
            std::nullopt, APIClient::AuthType::login, [&answered](APIResponse<AuthenticationResponse> response) {
                // Set for a failed answer too. A refused sign-in thus ends the wait at once and
                // fails at the check for the user, not after five seconds.
                answered = true;
                if (const auto* value = response.valueIfSuccess(); value && value->authenticatedUser) {
                    // The user is stored before the notice is posted, because the delegate reads
                    // the current user while handling it.
                    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(
                        value->authenticatedUser);
                    platform::NotificationCenter::defaultCenter().post(
                        Constants::NotificationKey::AuthenticatedSuccessfully);
                }
            });
        ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }, 5000));
        const auto signedIn = UserManager::sharedManager().currentUser();
        ASSERT_NE(signedIn, nullptr);
        EXPECT_EQ(signedIn->email(), agentEmail);
        EXPECT_EQ(UserManager::sharedManager().currentUserRole(), Role::Broker);
        // One registration in the whole log: the launch found nobody, so the single entry comes
        // from the sign-in.
        EXPECT_EQ(log.count(QStringLiteral("messaging.registerUser:") + signedIn->objectId()), 1);

        finishFades();
        EXPECT_FALSE(auth);
        ASSERT_NE(delegate->mainWindow(), nullptr);
        EXPECT_TRUE(delegate->mainWindow()->isWindowVisible());
        EXPECT_EQ(dynamic_cast<iPadContainerViewController*>(delegate->mainWindow()->rootViewController()) != nullptr,
            tablet);

        if (!tablet) {
            // The phone's root starts on the default search: its first page comes before the picture.
            auto* stack = dynamic_cast<platform::NavigationController*>(delegate->mainWindow()->rootViewController());
            auto* root = stack ? qobject_cast<iPhoneRootViewController*>(stack->viewControllers().value(0)) : nullptr;
            ASSERT_TRUE(root);
            // Keeps the notifications question from covering the results in the picture; the
            // tablet branch does the same with its own flag.
            root->notificationPermissionsRequested = true;
            ASSERT_TRUE(testsupport::waitUntil(
                [&] {
                    // The search must have ended and brought results. Checking the progress flag
                    // alone could succeed before the search has begun.
                    return root->propertiesTableViewController() && !root->searchIsInProgress
                        && !root->propertiesTableViewController()->properties().isEmpty();
                },
                10000));
        }
        if (tablet) {
            // The container lifts its cover once the start-up search is defined: the HUD is only put
            // away after that, so nothing of the start-up comes after the picture.
            auto* container = dynamic_cast<iPadContainerViewController*>(delegate->mainWindow()->rootViewController());
            ASSERT_TRUE(container);
            container->sessionHasRequestedPushNotifications = true;
            ASSERT_TRUE(testsupport::waitUntil(
                [&] {
                    // The cover is lifted by an animation on the manual clock, so the condition
                    // itself moves time on by 100 ms at each try; waiting alone would not end.
                    platform::AnimationClock::advance(100);
                    return !container->opaqueOverlay();
                },
                10000));
        }
        // The results screen hides the HUD once it has something to show (after its minimum second).
        ZarHUD::sharedHUD().hide(false);
        // The HUD stays for its minimum time even after being told to hide. That time is in
        // seconds, so a minimum of 1 gives 1100 ms here, just past the end.
        platform::AnimationClock::advance(ZarHUD::defaultMinimumDuration * 1000 + 100);
        finishFades();
        EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
        const QString file = testsupport::galleryFolder()
            + (tablet ? QStringLiteral("launch-main-tablet.png") : QStringLiteral("launch-main-phone.png"));
        // A picture that cannot be written fails the test, with the path in the message.
        EXPECT_TRUE(platform::Screen::main()->grab().save(file)) << file.toStdString();
    }
}

TEST(PresentationFlow, RawValues)
{
    EXPECT_EQ(PresentationFlows::rawValue(PresentationFlow::Main), QStringLiteral("Main"));
    EXPECT_EQ(PresentationFlows::rawValue(PresentationFlow::Auth), QStringLiteral("Auth"));
    EXPECT_EQ(PresentationFlows::fromRawValue(QStringLiteral("Auth")), PresentationFlow::Auth);
    EXPECT_EQ(PresentationFlows::fromRawValue(QStringLiteral("Main")), PresentationFlow::Main);
    // The match is exact: other capitals, a trailing space or an empty text give no flow, so a
    // stored value that was altered is refused and not mapped to a default.
    for (const char* other : { "", "auth", "MAIN", "Main " })
        EXPECT_FALSE(PresentationFlows::fromRawValue(QString::fromLatin1(other))) << other;
}

} // namespace

namespace {

// Stands for the screen behind an empty-state panel and counts the taps passed on to it. A
// visitor's tap must not get here, a signed-in user's must.
struct PanelDelegateSpy : EmptyScreenButtonDelegate
{
    int taps = 0;
    void buttonTapped(EmptyScreen*) override { ++taps; }
};

} // namespace

// A guest who taps "LOG IN" is sent to sign in without being signed out: the search and the compare
// list gathered so far are still there, so nothing is lost on the way.
TEST_F(AppDelegateTest, GuestLogInShowsSignInAndKeepsTheGuestsWork)
{
    // Two ways to the same place: the button on an empty-state panel and the "Log In" action of
    // the prompt. The checks after them are shared, so both must behave alike.
    for (const char* road : { "panel", "prompt" }) {
        SCOPED_TRACE(road);
        TearDown();
        SetUp();
        setFlag(Flag::storedTrue);
        launch();
        finishFades();
        post(Constants::NotificationKey::SkippedAuthentication);
        finishFades();
        ASSERT_NE(delegate->mainWindow(), nullptr);
        putListingOnCompareList();
        CompareManager::resetSharedForTesting(); // reads the list from its folder, as at the next start
        auto search = std::make_shared<SearchModel>();
        // Kept in a local pointer as well, so the later check can ask for the very same search
        // object and not just for one that is equal.
        SearchModelManager::sharedManager().setCurrentSearch(search);
        ASSERT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 1);
        int logouts = 0;
        platform::ObserverToken token = platform::NotificationCenter::defaultCenter().addObserver(
            Constants::NotificationKey::Logout, [&logouts](const platform::Notification&) { ++logouts; });
        log.calls.clear();

        // Declared before the panel, which holds a pointer to it, so the panel is destroyed first.
        PanelDelegateSpy spy;
        std::unique_ptr<EmptyScreen> panel;
        // QByteArray compares the characters; comparing the two plain pointers would say nothing
        // about the text.
        if (QByteArray(road) == "panel") {
            panel.reset(EmptyScreen::instanceFromNibWithType(
                EmptyScreenType::favourite, &spy, QRectF(0, 0, 390, 600), QPointF(195, 300)));
            ASSERT_NE(panel, nullptr);
            platform::AnimationClock::advance(250);
            ASSERT_EQ(panel->button->title(platform::ControlState::normal), QStringLiteral("LOG IN"));
            panel->button->sendActions(platform::ControlEvent::touchUpInside);
        } else {
            platform::ViewController* root = delegate->mainWindow()->rootViewController();
            ViewControllerExtension::loginPrompt(root);
            // Gives the alert time to finish presenting before its button is looked up and
            // clicked.
            testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
            auto* alert = qobject_cast<AlertController*>(root->presentedViewController());
            ASSERT_NE(alert, nullptr);
            bool tapped = false;
            for (const auto& action : alert->actions()) {
                // The title is optional and its capitals may differ, so an action without one is
                // skipped and the case is ignored. The flag set below makes a prompt without this
                // action fail.
                if (action->title().value_or(QString()).compare(QStringLiteral("Log In"), Qt::CaseInsensitive) == 0) {
                    alert->buttonForAction(action.get())->click();
                    tapped = true;
                }
            }
            ASSERT_TRUE(tapped);
            testsupport::settle({ .advanceMs = 1000, .frameMs = 1000 });
        }

        // The panel dealt with the visitor's tap itself and did not pass it to its screen. On the
        // prompt road the spy is not connected, so it stays at zero there.
        EXPECT_EQ(spy.taps, 0);
        EXPECT_EQ(delegate->presentationFlow(), PresentationFlow::Auth);
        ASSERT_NE(delegate->authWindow(), nullptr);
        EXPECT_TRUE(delegate->authWindow()->isKeyWindow());
        // This separates the guest's way from a sign-out: the same sign-in window, but no
        // "Logout", which would have emptied the search and removed the compare folder.
        EXPECT_EQ(logouts, 0);
        EXPECT_FALSE(log.calls.contains(QStringLiteral("social.logOut")));
        EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), search);
        EXPECT_EQ(CompareManager::sharedManager().numberOfItemsInComparison(), 1);
        EXPECT_TRUE(QDir(CompareManager::directory()).exists());
        finishFades();
    }
}

// Whether a tap is a visitor's is settled at the tap: after a sign-in, the panel made for the visitor
// hands its tap to its screen and signs nobody out.
TEST_F(AppDelegateTest, VisitorPanelTappedAfterSignInReachesItsScreen)
{
    PanelDelegateSpy spy;
    // Made while nobody is signed in, so its texts are the visitor's. No app is launched; the test
    // looks at the panel and the notifications it posts.
    std::unique_ptr<EmptyScreen> panel(EmptyScreen::instanceFromNibWithType(
        EmptyScreenType::savedSearch, &spy, QRectF(0, 0, 390, 600), QPointF(195, 300)));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isLoggedIn());
    auto user = std::make_shared<User>(QJsonObject { { QStringLiteral("id"), QStringLiteral("77") },
        { QStringLiteral("email"), QStringLiteral("bo@example.com") } });
    user->setAuthToken(QStringLiteral("t"));
    // Signs in after the panel was made, without posting the sign-in notice, so the panel is not
    // told of the change and has to look for itself when tapped.
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    int signIns = 0;
    int logouts = 0;
    platform::ObserverToken signIn = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::ShowSignIn, [&signIns](const platform::Notification&) { ++signIns; });
    platform::ObserverToken logout = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::Logout, [&logouts](const platform::Notification&) { ++logouts; });
    platform::AnimationClock::advance(250);
    EXPECT_EQ(panel->button->title(platform::ControlState::normal), QStringLiteral("LOG IN")); // texts as made
    panel->button->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(spy.taps, 1);
    // Neither a request to show sign-in nor a sign-out may go out, since the person tapping
    // already has an account open.
    EXPECT_EQ(signIns, 0);
    EXPECT_EQ(logouts, 0);
    EXPECT_EQ(UserManager::sharedManager().currentUser(), user);
}

// A fresh guest, past the landing's "Skip for now" through the window, with the first-time tours on: the
// notifications question comes with the first list while the progress HUD still stands (it had taken the key),
// the HUD goes after it, and Return and Escape sent to the window answer the question, the phone's welcome tour
// standing under it. When the HUD went, the key passed to the alerts' layer, which holds no screen of its own,
// so the keys found none to take them and the question stood through both.
TEST_F(AppDelegateTest, AFreshGuestsNotificationsQuestionTakesReturnAndEscapeOverTheTour)
{
    // One server for the four cases, so its list of answers grows from case to case; the count of
    // cases done is used below to wait for the newest.
    testsupport::StandInServer server({ "--seed", "--seed-size", "60", "--fast-hash" });
    ASSERT_TRUE(server.isRunning());
    const QString question = QStringLiteral("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?");
    struct Case
    {
        bool tablet;
        Qt::Key key;
        bool yes; // the answer the service keeps
    };
    // Both keys on both devices. Escape declines and Return accepts, and the answer must reach the
    // service in either case.
    const Case cases[] = { { false, Qt::Key_Escape, false }, { false, Qt::Key_Return, true },
        { true, Qt::Key_Escape, false }, { true, Qt::Key_Return, true } };
    // Lives outside the loop because the server keeps the answers of earlier cases.
    int answered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tablet ? "tablet, " : "phone, ") + (c.key == Qt::Key_Escape ? "Escape" : "Return"));
        TearDown();
        SetUp();
        // Undoes the mark made by SetUp, which has just run, so that the phone's welcome tour
        // starts as it does for a newcomer.
        testsupport::clearFirstTimeTours();
        // A shared object that resetManagers does not touch, so the progress of the previous case
        // is cleared here.
        OnboardingProcessManager::sharedManager().reset();
        APIClient::setRootURL(server.rootURL());
        platform::Device::configure(c.tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        platform::Screen* screen = platform::Screen::main();
        screen->sizeToDevice();
        // The screen has to be really shown and exposed, because clicks and keys are sent through
        // its native window below.
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        setFlag(Flag::storedTrue);
        launch();
        finishFades();
        ASSERT_EQ(delegate->presentationFlow(), PresentationFlow::Auth);
        platform::AnimationClock::advance(3000); // the landing's buttons come in
        auto* skip = delegate->authWindow()->findChild<QWidget*>(QStringLiteral("LandingSkip"));
        ASSERT_TRUE(skip);
        // A real click on the landing's button, not a posted notification, so the keys move
        // between windows in the way they do for a user.
        uitest::click(skip);
        ASSERT_TRUE(testsupport::waitUntil([&] { return delegate->mainWindow() != nullptr; }, 10000));
        finishFades();
        platform::ViewController* main = delegate->mainWindow()->rootViewController();
        // The clock stands while the list loads: the HUD stays up until the question has come.
        QPointer<AlertController> alert;
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                // Looks at the front-most controller and compares the title, so another alert
                // coming first is not mistaken for the question.
                auto* shown = qobject_cast<AlertController*>(platform::ViewController::topMostViewController(main));
                if (shown && shown->alertTitle().value_or(QString()) == question)
                    alert = shown;
                return alert != nullptr;
            },
            15000));
        EXPECT_TRUE(ZarHUD::sharedHUD().isVisible()) << "the road this covers: the HUD goes after the question came";
        // Four seconds in steps of 100 ms let the alert finish presenting and the HUD run out and
        // go. The small steps let work started by one frame happen before the next.
        testsupport::settle({ .advanceMs = 4000, .frameMs = 100 });
        ASSERT_TRUE(alert);
        // A question still on its way in might not take keys yet, so the test makes sure it has
        // arrived before sending one.
        ASSERT_FALSE(alert->isBeingPresented());
        EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
        ASSERT_TRUE(screen->keyWindow());
        EXPECT_EQ(screen->keyWindow()->rootViewController(), main) << "the key is the main window's again";
        if (!c.tablet) {
            auto* stack = qobject_cast<platform::NavigationController*>(main);
            auto* root = stack ? qobject_cast<iPhoneRootViewController*>(stack->viewControllers().value(0)) : nullptr;
            ASSERT_TRUE(root && root->coachMarksController());
            EXPECT_TRUE(root->coachMarksController()->isStarted()) << "the welcome tour stands under the question";
            // The question is drawn over the tour's hint: its window stands in front of the overlay's.
            const auto windowOf = [](QWidget* view) -> platform::Window* {
                for (QWidget* up = view; up; up = up->parentWidget())
                    if (auto* window = qobject_cast<platform::Window*>(up))
                        return window;
                return nullptr;
            };
            const QList<platform::Window*> windows = screen->windows();
            // Windows are listed from back to front, so the greater index is the one drawn on top.
            EXPECT_GT(windows.indexOf(windowOf(alert->view())),
                windows.indexOf(windowOf(root->coachMarksController()->overlay())));
        }

        uitest::activateOnPress(screen->windowHandle());
        // Sent to the screen and not to the alert, so the test covers the way a key takes through
        // the key window to the question.
        uitest::key(screen, c.key);
        // At most 20 steps of 100 ms, two seconds in all, and it stops as soon as the alert is
        // deleted and the QPointer is null.
        for (int i = 0; i < 20 && alert; ++i) {
            testsupport::settle({ .advanceMs = 100, .frameMs = 100 });
        }
        EXPECT_FALSE(alert) << "the question stands through the key";
        ++answered;
        // Counts the "pre-push" answers the server holds so far, asking it anew on each call.
        const auto kept = [&] {
            int count = 0;
            for (const QJsonValue& request :
                server.adminGet(QStringLiteral("/__admin/access_requests")).value("requests").toArray())
                count += request["r_type"] == QLatin1String("pre-push") ? 1 : 0;
            return count;
        };
        // The alert closes before the request has reached the server. In the third case, for
        // example, the wait lasts until at least three answers are kept.
        EXPECT_TRUE(testsupport::waitUntil([&] { return kept() >= answered; }, 10000));
        // A refusal is kept as well, as a record with the result false, so Escape is checked by a
        // stored answer and not by the absence of one.
        bool found = false;
        for (const QJsonValue& request :
            server.adminGet(QStringLiteral("/__admin/access_requests")).value("requests").toArray())
            found = found || (request["r_type"] == QLatin1String("pre-push") && request["result"] == c.yes);
        EXPECT_TRUE(found) << (c.yes ? "Return says yes" : "Escape says not now");
        // Hidden before the next round's tear-down destroys the screen and set-up makes a new one.
        screen->hide();
    }
}
