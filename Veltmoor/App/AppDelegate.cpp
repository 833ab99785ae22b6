#include "Veltmoor/App/AppDelegate.h"

#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/ScreenPartsRegistry.h"
#include "Veltmoor/Views/ViewRegistration.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "Veltmoor/ZarHUD/ProgressView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/PreferenceStore.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/LinkRouter.h"
#include "platform/net/Reachability.h"
#include "platform/services/Analytics.h"
#include "platform/services/Messaging.h"
#include "platform/services/SocialNetwork.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPixmap>
#include <QUrl>

AppDelegate* app = nullptr;
platform::Application* appDelegateApplication = nullptr;

namespace {

const QString mainStoryboardName = QStringLiteral("Main");
const QString tabletStoryboardName = QStringLiteral("iPadMain");

bool hasStoredUser()
{
    return UserManager::sharedManager().currentUser() != nullptr;
}

} // namespace

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate()
{
    platform::services::CrashReporter::shared().setDelegate(nullptr);
    platform::services::IdentitySignIn::shared().setDelegate(nullptr);
    platform::services::Push::shared().setDelegate(nullptr);
    for (QPointer<platform::Window>* field : { &m_mainWindow, &m_authWindow, &m_accountsWindow })
        delete field->data();
    if (app == this) {
        app = nullptr;
        appDelegateApplication = nullptr;
    }
}

bool AppDelegate::didFinishLaunching(const QVariantMap& options)
{
    auto& crashReporter = platform::services::CrashReporter::shared();
    crashReporter.setDelegate(this);
    // Images are decoded where they are drawn, so the loader has no decompression to turn off.

    app = this;
    appDelegateApplication = &platform::Application::shared();
    // Layouts make the kit's views, the app's views and its screen parts by name.
    VeltmoorUI::registerViews();
    ViewRegistration::registerViews();
    ScreenPartsRegistry::registerViews();

    CompareManager::sharedManager();
    UserManager::sharedManager();
    SearchModelManager::sharedManager();
    DeviceManager::sharedInstance();
    ConversationsManager::SharedManager();
    PushNotificationsManager::SharedManager();

    setUpNotifications();

    // The platform's idiom, not the kept DeviceManager answer.
    m_mainStoryboard.emplace(platform::Device::current().isPad() ? tabletStoryboardName : mainStoryboardName);

    m_router = std::make_unique<platform::LinkRouter>();
    registerUniversalLinkRoutes(*m_router);

    platform::services::Push::shared().setDelegate(this);
    updatePushNotifications(appDelegateApplication);

    ZarHUD::sharedHUD().setContentView(new ProgressView);

    platform::services::SocialNetwork::shared().didFinishLaunching(options);
    crashReporter.startSession();

    platform::services::Messaging::shared().configure(
        BuildSettings::messagingApiKey(), BuildSettings::messagingAppId());
    platform::services::Analytics::shared().setAppId(BuildSettings::analyticsAppId());
    platform::services::IdentitySignIn::shared().setClientId(BuildSettings::signInClientId());
    // The map views read their key from BuildSettings::mapApiKey() themselves.

    platform::services::IdentitySignIn::shared().setDelegate(this);

    // It starts watching when first touched; the app keeps no reference of its own. A service on
    // this machine or the local network is reachable over links that go no further.
    platform::Reachability::shared().setServiceHost(QUrl(APIClient::rootURL()).host());

    applyAppearance();
    OrientationRules::install();

    if (!applyForcedSignOut()) {
        const bool signedIn = hasStoredUser();
        setWindowTo(signedIn ? PresentationFlow::Main : PresentationFlow::Auth, false);
        if (signedIn) {
            UserManager::sharedManager().refreshCurrentUser();
            ConversationsManager::SharedManager().refreshConversations();
        }
    }
    return true;
}

bool AppDelegate::applyForcedSignOut()
{
    auto& preferences = platform::PreferenceStore::standard();
    // Only the flag's presence as a Boolean counts; a value of another type is as good as none.
    if (preferences.boolValue(Constants::UserDefaultsKey::HasBeenLoggedOut))
        return false;
    preferences.setBool(Constants::UserDefaultsKey::HasBeenLoggedOut, true);
    if (hasStoredUser())
        UserManager::sharedManager().logoutCurrentUser(); // the "Logout" observer shows the sign-in window
    else
        setWindowTo(PresentationFlow::Auth, false);
    return true;
}

void AppDelegate::willEnterForeground()
{
    if (applyForcedSignOut())
        return;
    // A guest goes back to the sign-in window. A visitor already there keeps the screen they
    // were on, so a half-typed form survives a trip to another app.
    if (!hasStoredUser() && m_presentationFlow == PresentationFlow::Main)
        setWindowTo(PresentationFlow::Auth, true);
}

void AppDelegate::didBecomeActive()
{
    platform::services::SocialNetwork::shared().activateApp();
    // Cached listing photos older than a day go; they are fetched again when shown.
    Property::cleanPictures();
}

void AppDelegate::willTerminate()
{
    // A clean exit: the next launch must not take this run for a crash.
    platform::services::CrashReporter::shared().endSession();
}

void AppDelegate::didReceiveMemoryWarning()
{
    auto& images = platform::ImageLoader::shared();
    images.clearDisk();
    images.clearMemory();
    platform::services::CrashReporter::shared().logEvent(Constants::LogKeys::MemoryWarning);
}

int AppDelegate::supportedOrientations(platform::Window* window)
{
    Q_UNUSED(window);
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::all
                                                    : platform::InterfaceOrientationMask::allButUpsideDown;
}

void AppDelegate::crashReporterDidDetectCrashOnPreviousLaunch(std::function<void(bool send)> completion)
{
    // The sign-in stays. It was stored whole when it was made (the user's record and token each
    // written to a temporary file and renamed into place), so a crash cannot leave it half written,
    // and signing the user out would make every crash cost them their sign-in. The compare list is
    // emptied: it is read back at every launch, and a listing of it that ended the run would end the
    // next one too.
    CompareManager::sharedManager().purgeCompareCacheFromDisk();
    if (completion)
        completion(true);
}

void AppDelegate::identitySignInDidFinish(const platform::services::IdentitySignInResult& result)
{
    if (!result.succeeded()) {
        DebugManager::debug(result.errorDescription);
        return;
    }
    if (!m_landingView || !m_landingGoogleLogin)
        return;
    if (result.accessToken.isEmpty()) {
        // A success without a token cannot be exchanged with the server; treat it as a failure.
        DebugManager::debug(QStringLiteral("The identity provider answered without an access token"));
        return;
    }
    m_landingGoogleLogin(result.accessToken);
}

void AppDelegate::setLandingView(
    platform::ViewController* landing, std::function<void(const QString& accessToken)> googleLogin)
{
    m_landingView = landing;
    m_landingGoogleLogin = landing ? std::move(googleLogin) : std::function<void(const QString&)>();
}

void AppDelegate::setUpNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    m_authSkippedNotificationObserver
        = center.addObserver(Constants::NotificationKey::SkippedAuthentication, [this](const platform::Notification&) {
              platform::services::Messaging::shared().registerUnidentifiedUser();
              setWindowTo(PresentationFlow::Main, true);
          });
    m_authSucceedNotificationObserver = center.addObserver(
        Constants::NotificationKey::AuthenticatedSuccessfully, [this](const platform::Notification&) {
            if (const auto user = UserManager::sharedManager().currentUser())
                platform::services::Messaging::shared().registerUser(user->objectId());
            ConversationsManager::SharedManager().refreshConversations();
            updatePushNotifications(nullptr);
            setWindowTo(PresentationFlow::Main, true);
        });
    m_authLogoutNotificationObserver
        = center.addObserver(Constants::NotificationKey::Logout, [this](const platform::Notification&) {
              platform::services::Messaging::shared().reset();
              setWindowTo(PresentationFlow::Auth, true);
              SearchModelManager::sharedManager().clearCurrentSearch();
              ConversationsManager::SharedManager().clearConversations();
              CompareManager::sharedManager().purgeCompareCacheFromDisk();
              NavigationManager::sharedInstance().cleanup();
              PushNotificationsManager::SharedManager().clearPushNotifications();
          });
    // A visitor on the way to sign in keeps the search and compare list gathered so far.
    m_showSignInNotificationObserver
        = center.addObserver(Constants::NotificationKey::ShowSignIn, [this](const platform::Notification&) {
              NavigationManager::sharedInstance().cleanup();
              setWindowTo(PresentationFlow::Auth, true);
          });
    m_deviceRotatedNotificationObserver
        = center.addObserver(platform::Device::orientationDidChangeNotification, [](const platform::Notification&) {
              auto& device = DeviceManager::sharedInstance();
              device.setScreenHeight(UIConstants::ScreenHeight());
              device.setScreenWidth(UIConstants::ScreenWidth());
          });
    center.post(Constants::NotificationKey::AppDidBecomeActive);
}

void AppDelegate::setWindowTo(PresentationFlow flow, bool animated)
{
    m_presentationFlow = flow;
    if (flow == PresentationFlow::Auth)
        showAuthWindow(animated);
    else
        showMainWindow(animated);
}

platform::Window* AppDelegate::makeWindow(platform::ViewController* root)
{
    auto* window = new platform::Window;
    // Until a storyboard provides the screen, an empty one keeps the window drawable.
    window->setRootViewController(root ? root : new platform::ViewController);
    window->setAlpha(0);
    window->makeKeyAndVisible();
    return window;
}

void AppDelegate::release(QPointer<platform::Window>& field, platform::Window* window)
{
    if (!window)
        return;
    if (field == window)
        field = nullptr;
    window->setVisible(false);
    window->deleteLater();
}

void AppDelegate::showMainWindow(bool animated)
{
    if (!m_mainStoryboard)
        return;
    platform::Window* window = makeWindow(m_mainStoryboard->instantiateInitialViewController());
    m_mainWindow = window;
    if (!animated) {
        window->setAlpha(1);
        release(m_authWindow, m_authWindow);
        ZarHUD::sharedHUD().show();
        return;
    }
    QPointer<platform::Window> shown = window;
    QPointer<platform::Window> auth = m_authWindow;
    QPointer<platform::Window> accounts = m_accountsWindow;
    QPointer<AppDelegate> self = this;
    platform::animate(
        windowFadeDuration,
        [shown, accounts] {
            if (shown)
                shown->setAlpha(1);
            if (accounts)
                accounts->setAlpha(0);
        },
        [self, shown, auth, accounts](bool) {
            if (!self)
                return;
            self->release(self->m_authWindow, auth);
            self->release(self->m_accountsWindow, accounts);
            // A sign-out during the fade has already put the sign-in window up: no HUD over it.
            if (shown && self->m_mainWindow == shown && self->m_presentationFlow == PresentationFlow::Main)
                ZarHUD::sharedHUD().show();
        });
}

void AppDelegate::showAuthWindow(bool animated)
{
    platform::ViewController* landing
        = platform::SceneRegistry::shared().instantiateInitial(Constants::StoryboardIdentifiers::Authentication);
    platform::Window* window = makeWindow(landing);
    m_authWindow = window;
    if (!animated) {
        window->setAlpha(1);
        release(m_mainWindow, m_mainWindow);
        return;
    }
    QPointer<platform::Window> shown = window;
    QPointer<platform::Window> main = m_mainWindow;
    QPointer<platform::Window> accounts = m_accountsWindow;
    QPointer<AppDelegate> self = this;
    platform::animate(
        windowFadeDuration,
        [shown] {
            if (shown)
                shown->setAlpha(1);
        },
        [self, main, accounts](bool) {
            if (!self)
                return;
            self->release(self->m_accountsWindow, accounts);
            self->release(self->m_mainWindow, main);
        });
}

void AppDelegate::applyAppearance()
{
    const QFont barFont = Constants::Fonts::regularFont(Constants::navigationBarDefaultFontSize);
    auto attributes = [&barFont](const QColor& colour) {
        platform::TextAttributes made;
        made.font = barFont;
        made.foregroundColor = colour;
        return made;
    };
    auto& barButton = platform::Appearance::barButtonItem();
    auto& navigationBar = platform::Appearance::navigationBar();

    barButton.setAttributes(platform::ControlState::highlighted, attributes(Qt::white));
    barButton.tintColor = Qt::black;
    navigationBar.titleTextAttributes = attributes(Qt::black);
    const int systemMajorVersion = platform::Device::current().systemVersion().section(QLatin1Char('.'), 0, 0).toInt();
    barButton.backButtonTitlePositionAdjustment = systemMajorVersion >= 11 ? QPointF(-350, 0) : QPointF(0, -60);
    navigationBar.tintColor = Qt::black;
    navigationBar.barTintColor = Qt::white;
    navigationBar.translucent = false;
    barButton.setAttributes(platform::ControlState::normal, attributes(Qt::black));
    platform::Appearance::textFieldTintColor() = Constants::Colors::tradewindColor();
    platform::Appearance::textViewTintColor() = Constants::Colors::tradewindColor();
    // Without the image the bars keep their drawn chevron.
    const auto chevron = UIImage::named(QStringLiteral("iconChevronLeft"));
    const QIcon backImage = chevron ? QIcon(QPixmap::fromImage(*chevron)) : QIcon();
    navigationBar.backIndicatorImage = backImage;
    navigationBar.backIndicatorTransitionMaskImage = backImage;
}
