#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace platform {

class Window;

enum class ApplicationState { active, inactive, background };

// What the app is told about its life. Every call runs on the main thread; the matching
// notification is posted right after the delegate has been called.
class ApplicationDelegate
{
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(const QVariantMap& options)
    {
        Q_UNUSED(options);
        return true;
    }
    virtual void willResignActive() { }
    virtual void didEnterBackground() { }
    virtual void willEnterForeground() { }
    virtual void didBecomeActive() { }
    virtual void willTerminate() { }
    virtual void didReceiveMemoryWarning() { }
    // Orientations any screen of `window` may take; a negative answer leaves it to the screens.
    virtual int supportedOrientations(Window* window)
    {
        Q_UNUSED(window);
        return -1;
    }
};

// The running application: its life-cycle state and the delegate that hears of its changes.
// Desktop state changes (QGuiApplication::applicationStateChanged, aboutToQuit) drive it,
// and tests drive it through the simulate* calls.
class Application : public QObject
{
    Q_OBJECT
public:
    static Application& shared();

    // Not owned; the delegate must outlive its registration or be cleared first.
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    ApplicationDelegate* delegate() const { return m_delegate; }

    ApplicationState state() const { return m_state; }
    bool hasLaunched() const { return m_launched; }

    // Finishes launching (the delegate's answer is returned) and becomes active. Runs once;
    // later calls answer false and do nothing.
    bool launch(const QVariantMap& options = {});

    // Window-level orientation mask for `window`: the delegate's answer, or every orientation.
    int supportedOrientations(Window* window) const;

    // Asked before the app's window closes (Ctrl+Q, or the desktop's close button): whether it may close now.
    // A guard answering false keeps it open to ask the user first, and calls `close` once they agree: the
    // window then closes without being asked again. With no guard the window closes at once. One guard for
    // the app; setting another replaces it.
    using CloseGuard = std::function<bool(std::function<void()> close)>;
    void setCloseGuard(CloseGuard guard) { m_closeGuard = std::move(guard); }
    const CloseGuard& closeGuard() const { return m_closeGuard; }
    // For the app's window about to close (its close event): whether it may close now, the guard asked.
    bool windowMayClose(QWidget* window);

    void simulateMemoryWarning();
    void simulateResignActive(); // active -> inactive
    void simulateBecomeActive(); // inactive -> active
    void simulateBackground(); // -> inactive -> background
    void simulateForeground(); // background -> inactive -> active
    void simulateTerminate();

    // Returns to the state before launch (tests).
    void resetForTesting();

    static inline const QString didFinishLaunchingNotification
        = QStringLiteral("ApplicationDidFinishLaunchingNotification");
    static inline const QString willResignActiveNotification
        = QStringLiteral("ApplicationWillResignActiveNotification");
    static inline const QString didEnterBackgroundNotification
        = QStringLiteral("ApplicationDidEnterBackgroundNotification");
    static inline const QString willEnterForegroundNotification
        = QStringLiteral("ApplicationWillEnterForegroundNotification");
    static inline const QString didBecomeActiveNotification = QStringLiteral("ApplicationDidBecomeActiveNotification");
    static inline const QString willTerminateNotification = QStringLiteral("ApplicationWillTerminateNotification");
    static inline const QString didReceiveMemoryWarningNotification
        = QStringLiteral("ApplicationDidReceiveMemoryWarningNotification");
    static inline const QString launchOptionsKey = QStringLiteral("launchOptions");

private:
    Application();
    void systemStateChanged(Qt::ApplicationState state);
    void post(const QString& name, const QVariantMap& userInfo = {});

    ApplicationDelegate* m_delegate = nullptr;
    ApplicationState m_state = ApplicationState::inactive;
    bool m_launched = false;
    bool m_terminated = false;
    bool m_connected = false;
    CloseGuard m_closeGuard;
    // The window the user agreed to close, while it closes.
    QPointer<QWidget> m_agreedToClose;
};

} // namespace platform
