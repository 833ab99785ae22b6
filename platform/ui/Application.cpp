/*
 * Runs the application's life cycle as a small state machine, telling the delegate first and then
 * posting the matching notification at each step. Launching hooks up the desktop's state changes,
 * which go through the same simulate calls that tests use. Each of those steps checks the current
 * state first, so repeated or out-of-order desktop events don't report a change twice. Closing a
 * window is a separate path that goes through an optional guard.
 */
#include "platform/ui/Application.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Device.h"

#include <QGuiApplication>
#include <QWidget>

namespace platform {

Application::Application() = default;

Application& Application::shared()
{
    static Application* application = new Application; // lives for the process, like the app
    return *application;
}

void Application::post(const QString& name, const QVariantMap& userInfo)
{
    NotificationCenter::defaultCenter().post(name, userInfo, this);
}

bool Application::launch(const QVariantMap& options)
{
    if (m_launched)
        return false;
    // Set before the delegate runs, so a launch call made from inside didFinishLaunching returns
    // false instead of starting over.
    m_launched = true;
    m_terminated = false;
    m_state = ApplicationState::inactive;
    // This flag survives resetForTesting, so launching again doesn't connect the signals a second
    // time and deliver each change twice.
    if (!m_connected) {
        m_connected = true;
        if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            connect(gui, &QGuiApplication::applicationStateChanged, this, &Application::systemStateChanged);
            connect(gui, &QCoreApplication::aboutToQuit, this, &Application::simulateTerminate);
        }
    }
    const bool answer = m_delegate ? m_delegate->didFinishLaunching(options) : true;
    post(didFinishLaunchingNotification,
        options.isEmpty() ? QVariantMap {} : QVariantMap { { launchOptionsKey, options } });
    // Activation follows even when the delegate answered false; the answer is only passed back to
    // the caller.
    simulateBecomeActive();
    return answer;
}

bool Application::windowMayClose(QWidget* window)
{
    if (!m_closeGuard || (window && window == m_agreedToClose))
        return true;
    // The guard may keep the callback until the user answers, and the window may be gone by then;
    // the callback then does nothing.
    QPointer<QWidget> target(window);
    return m_closeGuard([this, target] {
        if (!target)
            return;
        // close() delivers its close event before it returns, and the query made from that event
        // finds this window here and gets true without reaching the guard. Clearing it afterwards
        // means a later attempt to close the same window asks again.
        m_agreedToClose = target;
        target->close();
        m_agreedToClose = nullptr;
    });
}

int Application::supportedOrientations(Window* window) const
{
    const int answer = m_delegate ? m_delegate->supportedOrientations(window) : -1;
    // Only a negative answer falls back to every orientation; a mask of 0 is returned as it is.
    return answer < 0 ? InterfaceOrientationMask::all : answer;
}

void Application::systemStateChanged(Qt::ApplicationState state)
{
    if (!m_launched || m_terminated)
        return;
    switch (state) {
    case Qt::ApplicationActive:
        // Coming back from the background has to pass through inactive, since becoming active is
        // refused from any other state.
        if (m_state == ApplicationState::background)
            simulateForeground();
        else
            simulateBecomeActive();
        break;
    case Qt::ApplicationInactive:
        simulateResignActive();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        simulateBackground();
        break;
    }
}

void Application::simulateMemoryWarning()
{
    if (m_delegate)
        m_delegate->didReceiveMemoryWarning();
    post(didReceiveMemoryWarningNotification);
}

void Application::simulateResignActive()
{
    if (m_state != ApplicationState::active)
        return;
    if (m_delegate)
        m_delegate->willResignActive();
    post(willResignActiveNotification);
    // Changed last, so the delegate and observers still see the active state while being told it
    // is about to end.
    m_state = ApplicationState::inactive;
}

void Application::simulateBecomeActive()
{
    if (m_state != ApplicationState::inactive || !m_launched || m_terminated)
        return;
    m_state = ApplicationState::active;
    if (m_delegate)
        m_delegate->didBecomeActive();
    post(didBecomeActiveNotification);
}

void Application::simulateBackground()
{
    // An active application resigns first, so the order is willResignActive, then
    // didEnterBackground. One already in the background fails the next check and nothing is
    // reported.
    simulateResignActive();
    if (m_state != ApplicationState::inactive || !m_launched || m_terminated)
        return;
    m_state = ApplicationState::background;
    if (m_delegate)
        m_delegate->didEnterBackground();
    post(didEnterBackgroundNotification);
}

void Application::simulateForeground()
{
    if (m_state != ApplicationState::background)
        return;
    if (m_delegate)
        m_delegate->willEnterForeground();
    post(willEnterForegroundNotification);
    m_state = ApplicationState::inactive;
    simulateBecomeActive();
}

void Application::simulateTerminate()
{
    if (!m_launched || m_terminated)
        return;
    // Marked first, so aboutToQuit arriving after an explicit call doesn't report termination
    // twice.
    m_terminated = true;
    if (m_delegate)
        m_delegate->willTerminate();
    post(willTerminateNotification);
}

void Application::resetForTesting()
{
    // The delegate and the close guard stay registered.
    m_launched = false;
    m_terminated = false;
    m_state = ApplicationState::inactive;
}

} // namespace platform
