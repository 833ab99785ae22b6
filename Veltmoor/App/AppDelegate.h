#pragma once

#include "Veltmoor/App/PresentationFlow.h"
#include "Veltmoor/App/UniversalLink.h"

#include "platform/core/NotificationCenter.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/IdentitySignIn.h"
#include "platform/services/Push.h"
#include "platform/ui/Application.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class Conversation;

namespace platform {
class LinkRouter;
struct RouteMatch;
} // namespace platform

// The application delegate: it launches the app in a fixed order, picks the first window by the
// forced sign-out rule, swaps the main and sign-in windows on the sign-in notifications, sets
// the app-wide appearance and answers the life-cycle calls. Main thread only.
class AppDelegate : public QObject,
                    public platform::ApplicationDelegate,
                    public platform::services::CrashReporterDelegate,
                    public platform::services::IdentitySignInDelegate,
                    public platform::services::PushDelegate
{
    Q_OBJECT
public:
    // Length of the fade between windows, in seconds.
    static constexpr double windowFadeDuration = 0.5;

    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // platform::ApplicationDelegate
    bool didFinishLaunching(const QVariantMap& options) override;
    void willResignActive() override { }
    void didEnterBackground() override { }
    void willEnterForeground() override;
    void didBecomeActive() override;
    void willTerminate() override;
    void didReceiveMemoryWarning() override;
    int supportedOrientations(platform::Window* window) override;

    // platform::services::CrashReporterDelegate: the previous run crashed.
    void crashReporterDidDetectCrashOnPreviousLaunch(std::function<void(bool send)> completion) override;

    // platform::services::IdentitySignInDelegate: the provider's sign-in ended.
    void identitySignInDidFinish(const platform::services::IdentitySignInResult& result) override;

    // Records `flow` and shows its window, a new one with a new root screen on every call.
    void setWindowTo(PresentationFlow flow, bool animated = true);
    // Registers the sign-in, guest, sign-out and rotation observers, then posts "AppDidBecomeActive".
    void setUpNotifications();
    // Gives bars, bar buttons and text inputs the app's look; before the first window.
    static void applyAppearance();
    // Checks the device's push registration with the push service: a stored token not yet
    // accepted is sent again; without a stored token the platform is asked for one, but only when
    // `application` is given.
    void updatePushNotifications(platform::Application* application);
    // The routes of the app's links.
    void registerUniversalLinkRoutes(platform::LinkRouter& router);

    // ---- Push (AppDelegatePush.cpp) ----

    // platform::services::PushDelegate: the device token and the push messages.
    void pushDidRegister(const QByteArray& deviceToken) override;
    void pushDidReceive(const QJsonObject& payload) override;
    // The push service forgot this device (it restarted, or another sign-in replaced it): it is
    // registered again, and its stream opened once that is accepted.
    void pushServiceRefusedDevice(int status) override;
    // Opens the push service's event stream of this device, once its token is registered for the
    // signed-in user: its payloads then come as every other push does.
    static void connectPushStream();
    // Stores the token (a different token loses the registered mark) and registers it.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    // Reads "Code" and "Data" and dispatches them through the push dispatcher.
    void didReceiveRemoteNotification(const QJsonObject& payload);
    // Sends `token` to the push service for the signed-in user; the registered mark is set when
    // the service accepts it and it is still the stored token.
    void registerDeviceToken(const QString& token);
    // Asks the user for alert, badge and sound permission; when granted, remembers it and asks the
    // platform for a token again, which is then registered as "alert".
    void requestAlertPushNotifications(platform::Application* application);
    // The token as two lower-case hexadecimal digits a byte.
    static QString deviceTokenText(const QByteArray& deviceToken);

    // ---- Links (AppDelegateLinks.cpp) ----

    // Options of openURL: the opening application and the annotation, as texts.
    static inline const QString openURLSourceApplicationKey = QStringLiteral("sourceApplication");
    static inline const QString openURLAnnotationKey = QStringLiteral("annotation");

    // A URL another application opened in this one: offered to the router, then handed to the
    // identity provider when it is that provider's redirect, else to the social network.
    bool openURL(const QUrl& url, const QVariantMap& options = {});
    // The older open-URL entry: only the social network sees it.
    bool openURL(const QUrl& url, const QString& sourceApplication, const QString& annotation);
    // A web link of the site (a continued browsing activity): normalised and routed. Always true.
    bool continueUserActivity(const QUrl& webpageURL);
    // A link from the command line or a second start of the program: web links are continued
    // activities, anything else is opened.
    void openLinkFromOutside(const QUrl& url);
    // A route matched: loads its record and hands it to the link handler.
    void handleRoute(const platform::RouteMatch& match, bool bySlug);

    // The screen that takes routed links (the phone shell or the tablet container); a screen that
    // is destroyed stops being the handler. A handler that registers is offered the link kept while
    // the sign-in window was up, once the current event has been handled.
    void setUniversalLinkHandler(UniversalLinkDelegate* handler);
    UniversalLinkDelegate* universalLinkHandler() const;
    // Hands a loaded link to the handler. A link that is not shown while the sign-in window is key
    // (no handler, or the handler refused it) is kept, the latest only, for the next handler.
    void offerUniversalLink(const UniversalLink& link);
    const std::optional<UniversalLink>& keptUniversalLink() const { return m_keptUniversalLink; }

    platform::Window* mainWindow() const { return m_mainWindow; }
    platform::Window* authWindow() const { return m_authWindow; }
    // The phone shell's account panel: the shell makes it and clears it; window switches fade
    // it out and release it.
    platform::Window* accountsWindow() const { return m_accountsWindow; }
    void setAccountsWindow(platform::Window* window) { m_accountsWindow = window; }
    const std::optional<platform::Storyboard>& mainStoryboard() const { return m_mainStoryboard; }
    PresentationFlow presentationFlow() const { return m_presentationFlow; }
    platform::LinkRouter* router() const { return m_router.get(); }

    // The landing screen registers itself when it loads, with what takes the identity
    // provider's access token.
    void setLandingView(platform::ViewController* landing, std::function<void(const QString& accessToken)> googleLogin);
    platform::ViewController* landingView() const { return m_landingView; }

    // Installed by the discussions list while it is on screen.
    std::function<void(const std::shared_ptr<Conversation>& conversation)> profileImageLoadedCallback;

private:
    void showMainWindow(bool animated);
    void showAuthWindow(bool animated);
    // Takes a window off the screen and frees it; the field that holds it is cleared only
    // when it still names this window, so a fade never releases a window built after it began.
    void release(QPointer<platform::Window>& field, platform::Window* window);
    platform::Window* makeWindow(platform::ViewController* root);
    // The forced sign-out rule; true when it applied (the flag was missing or not a Boolean).
    bool applyForcedSignOut();

    QPointer<platform::Window> m_mainWindow;
    QPointer<platform::Window> m_authWindow;
    QPointer<platform::Window> m_accountsWindow;
    std::optional<platform::Storyboard> m_mainStoryboard;
    std::unique_ptr<platform::LinkRouter> m_router;
    platform::ObserverToken m_authSucceedNotificationObserver;
    platform::ObserverToken m_authSkippedNotificationObserver;
    platform::ObserverToken m_authLogoutNotificationObserver;
    platform::ObserverToken m_showSignInNotificationObserver;
    platform::ObserverToken m_deviceRotatedNotificationObserver;
    PresentationFlow m_presentationFlow = PresentationFlow::Main;
    QPointer<platform::ViewController> m_landingView;
    std::function<void(const QString&)> m_landingGoogleLogin;
    UniversalLinkDelegate* m_universalLinkHandler = nullptr;
    // Set when the handler is also a QObject, so its destruction is noticed.
    QPointer<QObject> m_universalLinkHandlerObject;
    bool m_universalLinkHandlerIsObject = false;
    std::optional<UniversalLink> m_keptUniversalLink;
};

// The delegate, from launch on; every other part reaches it through this.
extern AppDelegate* app;
// The running application, from launch on.
extern platform::Application* appDelegateApplication;
