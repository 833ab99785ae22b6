#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>

namespace platform {

namespace {
quint64 nextOrder()
{
    static quint64 order = 0;
    return ++order;
}
} // namespace

Window::Window(Screen* screen)
    : View(screen ? screen : Screen::main())
    , m_screen(screen ? screen : Screen::main())
    , m_order(nextOrder())
{
    View::setVisible(false);
    if (m_screen)
        m_screen->addWindow(this);
}

Window::~Window()
{
    if (m_root && m_visible) {
        m_root->beginAppearanceTransition(false, false);
        m_root->endAppearanceTransition();
    }
    if (m_screen)
        m_screen->removeWindow(this);
}

Screen* Window::screen() const
{
    return m_screen;
}

void Window::setRootViewController(ViewController* controller)
{
    if (m_root == controller)
        return;
    ViewController* old = m_root;
    if (old) {
        if (m_visible) {
            old->beginAppearanceTransition(false, false);
            old->endAppearanceTransition();
        }
        if (View* view = old->viewIfLoaded()) {
            view->hide();
            view->setParent(nullptr);
        }
        old->setParent(nullptr);
        ViewController::releaseLater(old);
    }
    m_root = controller;
    if (!controller)
        return;
    if (controller->parentViewController())
        controller->removeFromParent();
    controller->setParent(this);
    View* view = controller->view();
    view->setParent(this);
    view->setFrame(bounds());
    view->show();
    view->lower();
    view->layoutIfNeeded();
    if (m_visible) {
        controller->beginAppearanceTransition(true, false);
        controller->endAppearanceTransition();
    }
}

void Window::setWindowLevel(double level)
{
    if (m_level == level)
        return;
    m_level = level;
    if (m_screen)
        m_screen->restack();
}

void Window::setVisible(bool visible)
{
    View::setVisible(visible);
    if (m_visible == visible)
        return;
    m_visible = visible;
    if (m_root) {
        m_root->beginAppearanceTransition(visible, false);
        m_root->endAppearanceTransition();
    }
    if (!visible && m_screen && m_screen->keyWindow() == this)
        m_screen->chooseKeyWindow();
}

void Window::makeKeyAndVisible()
{
    setVisible(true);
    makeKey();
}

void Window::makeKey()
{
    if (m_screen && canBecomeKeyWindow())
        m_screen->setKeyWindow(this);
}

void Window::orderFront()
{
    m_order = nextOrder();
    if (m_screen)
        m_screen->restack();
    else
        raise();
}

bool Window::isKeyWindow() const
{
    return m_screen && m_screen->keyWindow() == this;
}

int Window::supportedOrientations() const
{
    const int application = Application::shared().supportedOrientations(const_cast<Window*>(this));
    const int root = m_root ? m_root->supportedOrientations() : InterfaceOrientationMask::all;
    return application & root;
}

void Window::layoutSubviews()
{
    if (m_root && m_root->viewIfLoaded() && m_root->viewIfLoaded()->parentWidget() == this)
        m_root->viewIfLoaded()->setFrame(bounds());
}

namespace {

// Holds a pass-through press for the view below until its button is let go: that view grabs the mouse, so
// Qt delivers the rest of the sequence to it, as a touch stays with the view it began on. Qt would otherwise
// keep the sequence with the pass-through window that took the press, and drop the moves and the release when
// that window goes while the button is down (a progress HUD at the end of its time): the drag below would stop
// where it was and the button below stay pressed.
class PressHeldBelow : public QObject
{
public:
    static void hold(QWidget* target)
    {
        if (!target->isVisible() || QGuiApplication::mouseButtons() == Qt::NoButton)
            return;
        // Watching the application: the gesture layer may take the release before the target's own filters.
        qApp->installEventFilter(new PressHeldBelow(target));
        target->grabMouse();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The release that ends the sequence, once Qt has handed it to the view below (a release with a button
        // still down, or the one a recogniser that took the sequence makes up for the view, ends nothing); or a
        // new press from the display, should that release have gone missing.
        const bool released = event->type() == QEvent::MouseButtonRelease && watched == m_target
            && event->spontaneous() && QGuiApplication::mouseButtons() == Qt::NoButton;
        const bool pressedAgain = event->type() == QEvent::MouseButtonPress && watched->isWindowType();
        if (released || pressedAgain) {
            if (m_target && QWidget::mouseGrabber() == m_target)
                m_target->releaseMouse();
            qApp->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    explicit PressHeldBelow(QWidget* target)
        : QObject(target)
        , m_target(target)
    {
    }

    QPointer<QWidget> m_target;
};

} // namespace

bool Window::forward(QMouseEvent* event)
{
    if (!m_passThrough || !m_screen)
        return false;
    const QPointF screenPoint = mapTo(m_screen.data(), event->position().toPoint());
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (press || !m_forwardTarget) {
        Window* below = m_screen->windowBelow(this, screenPoint);
        if (!below) {
            m_forwardTarget = nullptr;
            return false;
        }
        const QPoint inBelow = below->mapFrom(m_screen.data(), screenPoint.toPoint());
        QWidget* target = below->childAt(inBelow);
        m_forwardTarget = target ? target : below;
    }
    QWidget* target = m_forwardTarget;
    if (!target)
        return false;
    const QPointF local = target->mapFrom(m_screen.data(), screenPoint.toPoint());
    QMouseEvent copy(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
        event->buttons(), event->modifiers(), event->pointingDevice());
    // The display's time: recognisers below measure the drag's speed by it.
    copy.setTimestamp(event->timestamp());
    QApplication::sendEvent(target, &copy);
    if (press && m_forwardTarget)
        PressHeldBelow::hold(m_forwardTarget);
    if (event->type() == QEvent::MouseButtonRelease && event->buttons() == Qt::NoButton)
        m_forwardTarget = nullptr;
    event->accept();
    return true;
}

void Window::mousePressEvent(QMouseEvent* event)
{
    if (!forward(event))
        View::mousePressEvent(event);
}

void Window::mouseMoveEvent(QMouseEvent* event)
{
    if (!forward(event))
        View::mouseMoveEvent(event);
}

void Window::mouseReleaseEvent(QMouseEvent* event)
{
    if (!forward(event))
        View::mouseReleaseEvent(event);
}

void Window::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!forward(event))
        View::mouseDoubleClickEvent(event);
}

} // namespace platform
