#include "Veltmoor/ZarHUD/Window.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/ZarHUD/WindowRootViewController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace zarhud {

using namespace platform;

Window::Window(FrameView* frameView, Screen* screen)
    : platform::Window(screen)
    , m_frameView(frameView ? frameView : new FrameView)
{
    setAccessibilityIdentifier(QStringLiteral("HUDWindow"));
    m_backgroundView = new View;
    m_backgroundView->setBackgroundColor(QColor::fromRgbF(1, 1, 1, 1));
    m_backgroundView->setAlpha(0);
    m_backgroundView->setUserInteractionEnabled(false);
    setFrame(
        QRectF(0, 0, DeviceManager::sharedInstance().screenWidth(), DeviceManager::sharedInstance().screenHeight()));
    // Above the app's windows whatever order they were made in; alerts stay above the HUD.
    setWindowLevel(levelNormal + 1);
    setPassesTouchesThrough(true);
    auto* root = new WindowRootViewController;
    // While it stands the progress window is the screen on top: a reader hears what it says.
    root->setTitle(QStringLiteral("Loading"));
    setRootViewController(root);
    setBackgroundColor(Qt::transparent);
    addSubview(m_backgroundView);
    addSubview(m_frameView);
    m_backgroundView->setFrame(bounds());
    m_frameView->setCenter(geometry::center(bounds()));
}

Window::~Window()
{
    // As for the panel: drop the drawing effect while the view's state is still there.
    setGraphicsEffect(nullptr);
}

void Window::showFrameView()
{
    platform::removeAllAnimations(this);
    setAlpha(0);
    m_frameView->setAlpha(0);
    setVisible(true);
    // In front of the app's windows, and still under the alerts' layer.
    orderFront();
    m_frameView->setCenter(geometry::center(bounds()));
    makeKey();
    animate(showDuration, [this] {
        setAlpha(1);
        m_frameView->setAlpha(0.95);
    });
}

void Window::hideFrameView(bool animated, std::function<void(bool finished)> completion)
{
    QPointer<Window> self(this);
    auto finish = [self, completion](bool finished) {
        if (self && (finished || Application::shared().state() == ApplicationState::background))
            self->setVisible(false);
        if (completion)
            completion(finished);
    };
    if (!isWindowVisible()) {
        if (completion)
            completion(false);
        return;
    }
    if (animated) {
        animate(
            hideDuration,
            [this] {
                m_frameView->setAlpha(0);
                hideBackground(false);
            },
            finish);
        return;
    }
    m_frameView->setAlpha(0);
    finish(true);
}

void Window::showBackground(bool animated)
{
    if (animated)
        animate(hideDuration, [this] { m_backgroundView->setAlpha(1); });
    else
        m_backgroundView->setAlpha(1);
}

void Window::hideBackground(bool animated)
{
    if (animated)
        animate(hideDuration, [this] { m_backgroundView->setAlpha(0); });
    else
        m_backgroundView->setAlpha(0);
}

View* Window::hitTest(const QPointF& point, QEvent* event)
{
    // The HUD never takes a touch for itself: the answer is what the window below would answer.
    Screen* host = screen();
    if (!host)
        return nullptr;
    const QPointF onScreen = mapTo(host, point.toPoint());
    platform::Window* below = host->windowBelow(this, onScreen);
    if (!below)
        return nullptr;
    return below->hitTest(below->mapFrom(host, onScreen.toPoint()), event);
}

void Window::layoutSubviews()
{
    platform::Window::layoutSubviews();
    m_frameView->setCenter(geometry::center(bounds()));
    m_backgroundView->setFrame(bounds());
}

} // namespace zarhud
