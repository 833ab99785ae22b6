#include "Veltmoor/Alerts/AlertPresentationController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/AlertControllerView.h"
#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QTimer>

#include <algorithm>

namespace {

// The screen's layer for alerts, above every window of the app, the progress HUD's included: an alert's
// presentation moves its container there from the window it was presented in, so that a HUD shown before or
// after it never covers the question. The layer lives while it holds a shown container and passes every touch
// that none of its views takes to the window below.
class AlertLayer : public platform::Window
{
public:
    explicit AlertLayer(platform::Screen* screen)
        : platform::Window(screen)
    {
        // The identifier is also the object's name, by which the next alert finds this layer (a going layer
        // gives its name up).
        setAccessibilityIdentifier(name());
        setWindowLevel(levelAlert);
        setPassesTouchesThrough(true);
        setBackgroundColor(Qt::transparent);
    }

    static QString name() { return QStringLiteral("AlertWindow"); }

    static AlertLayer* of(platform::Screen* screen)
    {
        if (!screen)
            return nullptr;
        if (auto* layer = screen->findChild<platform::Window*>(name(), Qt::FindDirectChildrenOnly))
            return static_cast<AlertLayer*>(layer);
        return new AlertLayer(screen);
    }

    void take(platform::View* container)
    {
        container->setParent(this);
        container->setFrame(bounds());
        container->show();
        container->raise();
        setVisible(true);
        orderFront();
        // When the last alert's container has gone, the layer goes with it (checked once the removal is over).
        // A container also goes in the layer's own teardown (the screen closing with an alert up), when the
        // widget deletes its children and what is left of the layer is no AlertLayer: the handler holds it as
        // the QObject it still is, and only the later check, which a layer gone meanwhile never reaches, takes
        // it as an AlertLayer again.
        QPointer<QObject> self(this);
        connect(container, &QObject::destroyed, this, [self] {
            if (self)
                QTimer::singleShot(0, self.data(), [self] {
                    if (self)
                        static_cast<AlertLayer*>(self.data())->hideWhenEmpty();
                });
        });
    }

    // A dismissed alert's container leaves the screen at once, before it is let go.
    void release(platform::View* container)
    {
        container->hide();
        hideWhenEmpty();
    }

    // Without an alert the layer goes: the next alert makes another.
    void hideWhenEmpty()
    {
        if (holdsContainer() || objectName().isEmpty())
            return;
        setVisible(false);
        setObjectName(QString());
        deleteLater();
    }

protected:
    void layoutSubviews() override
    {
        platform::Window::layoutSubviews();
        for (QObject* child : children())
            if (auto* view = qobject_cast<platform::View*>(child))
                view->setFrame(bounds());
    }

private:
    bool holdsContainer() const
    {
        for (QObject* child : children())
            if (auto* view = qobject_cast<platform::View*>(child); view && !view->isHidden())
                return true;
        return false;
    }
};

} // namespace

AlertPresentationController::AlertPresentationController(
    AlertController* presented, platform::ViewController* presenting)
    : platform::PresentationController(presented, presenting)
    , m_alert(presented)
{
    setDimsBackground(true);
    setDimmingColor(QColor::fromRgbF(0, 0, 0, 0.4));
    setDismissesOnOutsideTap(
        presented && presented->behaviors() && presented->behaviors()->contains(AlertBehaviors::DismissOnOutsideTap));
}

QRectF AlertPresentationController::frameOfPresentedViewInContainerView() const
{
    const QRectF container = containerView() ? containerView()->bounds() : QRectF();
    if (!m_alert || container.isEmpty())
        return container;
    const auto style = m_alert->visualStyle();
    const platform::EdgeInsets margins = style->margins();
    // The keyboard takes the bottom of the screen; the alert keeps to what is left.
    double available = container.height();
    if (const auto top = m_alert->keyboardTop())
        available = std::clamp(*top - container.top(), 0.0, container.height());
    AlertControllerView* view = m_alert->alertView();

    if (m_alert->preferredStyle() == AlertControllerStyle::alert) {
        const double width = style->width();
        const double cap = std::max(0.0, available - (margins.top + margins.bottom));
        const double height = std::min(view->preferredHeight(width), cap);
        return QRectF(container.center().x() - width / 2, available / 2 - height / 2, width, height);
    }

    // A sheet is as wide in landscape as in portrait: the short side of the presenting screen, less the margins.
    QRectF reference = container;
    if (platform::ViewController* presenting = presentingViewController()) {
        if (platform::View* presentingView = presenting->viewIfLoaded())
            reference = presentingView->bounds();
    }
    const double width = std::max(0.0, std::min(reference.width(), reference.height()) - margins.left - margins.right)
        * style->width();
    const double cap = std::max(0.0, available - margins.top);
    const double height = std::min(view->preferredHeight(width), cap);
    const double bottom = available + margins.bottom;
    return QRectF(container.center().x() - width / 2, bottom - height, width, height);
}

void AlertPresentationController::presentationTransitionWillBegin()
{
    platform::View* container = containerView();
    platform::Screen* screen = container ? qobject_cast<platform::Screen*>(container->window()) : nullptr;
    if (!screen)
        screen = platform::Screen::main();
    // The front window's alert rises to the alerts' layer, over the progress HUD; an alert of a window behind
    // others stays in it, under the window in front, and so does one laid over a part of the screen only.
    platform::Window* front = nullptr;
    if (screen) {
        const QList<platform::Window*> windows = screen->windows();
        for (auto it = windows.crbegin(); it != windows.crend() && !front; ++it)
            if ((*it)->isWindowVisible() && (*it)->windowLevel() <= platform::Window::levelNormal)
                front = *it;
    }
    if (container && front && container->parentWidget() == front
        && QRect(container->mapTo(screen, QPoint(0, 0)), container->size()) == screen->rect()) {
        if (AlertLayer* layer = AlertLayer::of(screen))
            layer->take(container);
    }
    if (platform::ViewController* presenting = presentingViewController())
        presenting->view()->setTintAdjustmentMode(platform::View::TintAdjustmentMode::dimmed);
}

void AlertPresentationController::dismissalTransitionDidEnd(bool completed)
{
    platform::View* container = containerView();
    if (!completed || !container)
        return;
    if (auto* layer = dynamic_cast<AlertLayer*>(container->parentWidget()))
        layer->release(container);
}

void AlertPresentationController::dismissalTransitionWillBegin()
{
    if (platform::ViewController* presenting = presentingViewController())
        presenting->view()->setTintAdjustmentMode(platform::View::TintAdjustmentMode::automatic);
}
