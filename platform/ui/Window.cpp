#include "platform/ui/Window.h"

#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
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
    if (m_screen)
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

bool Window::forward(QMouseEvent* event)
{
    if (!m_passThrough || !m_screen)
        return false;
    const QPointF screenPoint = mapTo(m_screen.data(), event->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick || !m_forwardTarget) {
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
    QApplication::sendEvent(target, &copy);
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
