/*
 * Fades each newly shown screen in over the one before it and keeps a stack of weak pointers to
 * the screens that can be returned to. The operations update the stack and the current screen and
 * leave the view work to `show`, during which the old screen stays beneath as a child. Popping and
 * presenting remove, once the fade has ended, the children that neither the stack nor the current
 * screen holds; a push runs no such clean-up.
 */
#include "Veltmoor/App/iPadNavigationController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

iPadNavigationController::iPadNavigationController(QObject* parent)
    : platform::ViewController(parent)
{
}

QList<platform::ViewController*> iPadNavigationController::viewControllerStack() const
{
    // The entries are weak: a screen destroyed elsewhere reads as null and is left out, so this
    // list can be shorter than `m_stack`.
    QList<platform::ViewController*> stack;
    for (const auto& screen : m_stack)
        if (screen)
            stack << screen.data();
    return stack;
}

void iPadNavigationController::setViewControllerStack(const QList<platform::ViewController*>& stack)
{
    m_stack.clear();
    for (platform::ViewController* screen : stack)
        m_stack << screen;
}

void iPadNavigationController::viewWillLayoutSubviews()
{
    const QRectF bounds(QPointF(0, 0), view()->frame().size());
    for (platform::ViewController* child : childViewControllers())
        if (platform::View* content = child->viewIfLoaded())
            content->setFrame(bounds);
}

void iPadNavigationController::show(platform::ViewController* screen, std::function<void()> faded)
{
    // A screen that is popped back to is normally still a child, as the stack kept it, and is then
    // only raised and faded in again.
    if (screen->parentViewController() != this)
        addChild(screen);
    platform::View* content = screen->view();
    content->setFrame(QRectF(QPointF(0, 0), view()->frame().size()));
    // Made transparent before it joins the view, so it is not seen at full strength before the
    // fade starts.
    content->setAlpha(0);
    view()->addSubview(content);
    view()->bringSubviewToFront(content);
    platform::animate(
        fadeDuration, [content] { content->setAlpha(1); },
        [faded = std::move(faded)](bool) {
            if (faded)
                faded();
        });
    screen->didMove(this);
}

void iPadNavigationController::releaseChildrenOutsideStack(platform::ViewController* keep)
{
    const QList<platform::ViewController*> stack = viewControllerStack();
    for (platform::ViewController* child : childViewControllers()) {
        // Another operation may have begun during the fade. `m_current` and the stack are read
        // only now, so the screen that operation is showing stays.
        if (child == keep || child == m_current || stack.contains(child))
            continue;
        child->willMove(nullptr);
        if (platform::View* content = child->viewIfLoaded())
            content->removeFromSuperview();
        child->removeFromParent();
    }
}

void iPadNavigationController::pushViewController(platform::ViewController* screen)
{
    if (!screen)
        return;
    m_stack << screen;
    m_current = screen;
    show(screen, {});
}

void iPadNavigationController::popCurrentViewController()
{
    if (m_stack.size() < 2)
        return;
    platform::ViewController* below = m_stack.at(m_stack.size() - 2);
    m_current = below;
    // With A, B, C in the stack, `below` is B and the stack becomes A, B. C is then held by
    // nothing and is removed when B's fade ends.
    m_stack.removeLast();
    // The popped screen stays beneath during the fade and leaves the pane at its end.
    QPointer<iPadNavigationController> self(this);
    QPointer<platform::ViewController> shown(below);
    show(below, [self, shown] {
        if (self)
            self->releaseChildrenOutsideStack(shown);
    });
}

void iPadNavigationController::popToRootViewController()
{
    if (m_stack.size() < 2)
        return;
    platform::ViewController* root = m_stack.first();
    m_current = root;
    m_stack = { root };
    QPointer<iPadNavigationController> self(this);
    QPointer<platform::ViewController> shown(root);
    show(root, [self, shown] {
        if (self)
            self->releaseChildrenOutsideStack(shown);
    });
}

void iPadNavigationController::presentToView(platform::ViewController* screen, std::function<void()> completion)
{
    if (!screen)
        return;
    QPointer<iPadNavigationController> self(this);
    QPointer<platform::ViewController> shown(screen);
    show(screen, [self, shown, completion = std::move(completion)] {
        // Only the screen just shown (and one a later operation shows now) stays a child.
        if (self)
            self->releaseChildrenOutsideStack(shown);
        if (completion)
            completion();
    });
    // The clean-up reads these two when the fade has ended: the stack then holds this screen
    // alone, so the earlier children go.
    m_current = screen;
    m_stack = { screen };
}

void iPadNavigationController::dismissToView(platform::ViewController* screen, std::function<void()> completion)
{
    presentToView(screen, std::move(completion));
}
