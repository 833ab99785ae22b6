/*
 * Shows one child screen at a time under a strip of titles and moves the selection between them. A
 * tap on the strip goes through setSelectedIndex() to select(), which swaps the views, sends the
 * appearance calls in order and emits selectionChanged. The container view calls layoutContent()
 * whenever it is laid out, and the controller calls it after changes of its own. Selection works
 * before the view is loaded too; loadView() then attaches whichever screen is selected.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

// Passes the root view's layout on to the controller. It stays outside the unnamed namespace
// because the header names it as a friend, which gives it access to layoutContent(). The guarded
// pointer covers a view that outlives its controller.
class TabContainerView : public View
{
public:
    explicit TabContainerView(TabBarController* tabs)
        : m_tabs(tabs)
    {
    }

protected:
    void layoutSubviews() override
    {
        if (m_tabs)
            m_tabs->layoutContent();
    }

private:
    QPointer<TabBarController> m_tabs;
};

namespace {
// The strip of tab titles; a tap selects.
class TabStrip : public View
{
public:
    explicit TabStrip(TabBarController* tabs, QWidget* parent)
        : View(parent)
        , m_tabs(tabs)
    {
        setAccessibilityIdentifier(QStringLiteral("TabBar"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QList<ViewController*> controllers = m_tabs ? m_tabs->viewControllers() : QList<ViewController*> {};
        if (controllers.isEmpty())
            return;
        // With 4 tabs across 400, x = 250 gives index 2. A release can fall outside the strip
        // after a press inside it, hence the clamp.
        const int index = int(event->position().x() / (width() / double(controllers.size())));
        m_tabs->setSelectedIndex(std::clamp(index, 0, int(controllers.size()) - 1));
    }
    void draw(QPainter& painter, const QRectF&) override
    {
        painter.fillRect(QRectF(rect()), QColor(249, 249, 249, 240));
        painter.fillRect(QRectF(0, 0, width(), 0.5), Appearance::separator());
        if (!m_tabs)
            return;
        const QList<ViewController*> controllers = m_tabs->viewControllers();
        const double w = controllers.isEmpty() ? 0 : width() / double(controllers.size());
        painter.setFont(Appearance::systemFont(10, QFont::Medium));
        for (int i = 0; i < controllers.size(); ++i) {
            painter.setPen(i == m_tabs->selectedIndex() ? Appearance::systemBlue() : QColor(153, 153, 153));
            // Titles are centred in the top 49 points, which leaves the home indicator's part of
            // the strip empty.
            painter.drawText(QRectF(i * w, 0, w, 49), Qt::AlignCenter, controllers.at(i)->title());
        }
    }

private:
    QPointer<TabBarController> m_tabs;
};
} // namespace

TabBarController::TabBarController(QObject* parent)
    : ViewController(parent)
{
    // Appearance transitions for the tabs are sent by this class itself, in select() and
    // setViewControllers().
    m_managesChildAppearance = true;
}

void TabBarController::loadView()
{
    auto* container = new TabContainerView(this);
    container->setBackgroundColor(Qt::white);
    setView(container);
    m_tabBar = new TabStrip(this, container);
    m_tabBar->show();
    if (ViewController* selected = selectedViewController()) {
        // Parented after the strip, so this view lies above it until layoutContent() raises the
        // strip again.
        selected->view()->setParent(container);
        selected->view()->show();
    }
    layoutContent();
}

// Leaves out controllers that have been deleted since they were added.
QList<ViewController*> TabBarController::viewControllers() const
{
    QList<ViewController*> result;
    for (const auto& controller : m_stack) {
        if (controller)
            result.append(controller);
    }
    return result;
}

// Replaces the tabs in two passes: departing controllers are detached first, then newcomers are
// adopted and those already here keep their parent. The selected screen stays selected if it is in
// the new list: with B selected in A, B, C, passing C, B selects index 1. Otherwise the first tab
// is taken.
void TabBarController::setViewControllers(const QList<ViewController*>& controllers)
{
    ViewController* before = selectedViewController();
    const bool onScreen = isAppeared();
    for (ViewController* old : viewControllers()) {
        if (!controllers.contains(old)) {
            // The screen on show hears that it disappears while it still has its parent and its
            // view is still in place.
            if (old == before && onScreen) {
                old->beginAppearanceTransition(false, false);
                old->endAppearanceTransition();
            }
            old->willMove(nullptr);
            if (old->isViewLoaded())
                old->viewIfLoaded()->setParent(nullptr);
            old->removeFromParent();
        }
    }
    m_stack.clear();
    for (ViewController* controller : controllers) {
        if (!controller || controller == this)
            continue;
        if (controller->parentViewController() != this) {
            addChild(controller);
            controller->didMove(this);
        }
        m_stack.append(controller);
    }
    // Cleared so that select() does not read an old index against the new list. It also means
    // selectionChanged is emitted when the same screen is kept.
    m_selected = -1;
    if (!m_stack.isEmpty()) {
        const qsizetype kept = before ? viewControllers().indexOf(before) : -1;
        select(kept >= 0 ? int(kept) : 0);
    }
    if (m_tabBar)
        m_tabBar->update();
}

// Null when nothing is selected or the selected controller has been deleted.
ViewController* TabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_stack.size() ? m_stack.at(m_selected).data() : nullptr;
}

void TabBarController::setSelectedIndex(int index)
{
    // Choosing the current tab again does nothing and emits nothing.
    if (index < 0 || index >= m_stack.size() || index == m_selected)
        return;
    select(index);
}

void TabBarController::setSelectedViewController(ViewController* controller)
{
    const qsizetype index = viewControllers().indexOf(controller);
    if (index >= 0)
        setSelectedIndex(int(index));
}

// Expects a valid index, which its callers check. The order matters: the old screen starts to
// disappear, the new view is placed, the new screen starts to appear, the old view is hidden, and
// only then do both transitions end, old before new.
void TabBarController::select(int index)
{
    ViewController* old = selectedViewController();
    m_selected = index;
    ViewController* now = selectedViewController();
    const bool onScreen = isAppeared();
    if (onScreen && old && old != now)
        old->beginAppearanceTransition(false, false);
    // Before the container is loaded only the index changes, so choosing a tab early does not
    // create its view.
    if (isViewLoaded() && now) {
        now->view()->setParent(viewIfLoaded());
        now->view()->show();
        // Reparenting puts the new view on top of its siblings, which would cover the strip.
        if (m_tabBar)
            m_tabBar->raise();
        // At its place before it hears that it will appear.
        now->view()->setFrame(viewIfLoaded()->bounds());
    }
    if (onScreen && now && old != now)
        now->beginAppearanceTransition(true, false);
    if (old && old != now && old->isViewLoaded())
        old->viewIfLoaded()->hide();
    if (onScreen && old && old != now)
        old->endAppearanceTransition();
    if (onScreen && now && old != now)
        now->endAppearanceTransition();
    layoutContent();
    if (m_tabBar)
        m_tabBar->update();
    // Emitted last, so listeners find the new screen in place and selectedIndex() up to date.
    Q_EMIT selectionChanged(index);
}

double TabBarController::tabBarHeight() const
{
    return 49 + Device::current().homeIndicatorHeight();
}

void TabBarController::setTabBarHidden(bool hidden)
{
    if (m_tabBarHidden == hidden)
        return;
    m_tabBarHidden = hidden;
    layoutContent();
}

void TabBarController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    layoutContent();
}

// Does nothing until both the root view and the strip exist, so it can be called at any time. In a
// root 800 high with no home indicator the strip starts at 751.
void TabBarController::layoutContent()
{
    View* root = viewIfLoaded();
    if (!root || !m_tabBar)
        return;
    const QRectF bounds = root->bounds();
    const double barHeight = tabBarHeight();
    m_tabBar->setFrame(QRectF(0, bounds.height() - barHeight, bounds.width(), barHeight));
    m_tabBar->setVisible(isTabBarVisible());
    m_tabBar->raise();
    // The screen gets the full bounds and runs beneath the strip, so hiding the strip does not
    // resize it.
    if (ViewController* selected = selectedViewController())
        selected->view()->setFrame(bounds);
}

// Only the selected screen is reported; the other tabs are not on show.
QList<ViewController*> TabBarController::childrenForAppearance() const
{
    ViewController* selected = selectedViewController();
    return selected ? QList<ViewController*> { selected } : QList<ViewController*> {};
}

// Follows the selected screen, so the answer can change with the tab.
int TabBarController::supportedOrientations() const
{
    ViewController* selected = selectedViewController();
    return selected ? selected->supportedOrientations() : ViewController::supportedOrientations();
}

} // namespace platform
