/*
 * Hosts the list, map and chart screens and flips between them. The list becomes the first child
 * when the view loads; swapToViewController() finds or makes the requested child, and
 * swapFromViewController() runs the flip and hands over the parent role in its completion.
 * m_transitionInProgress blocks a second switch until that completion. setActive() records the
 * screen in front and tells the onboarding manager about each change, including the gap during a
 * flip.
 */
#include "Veltmoor/App/PropertiesContainerViewController.h"

#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

QString PropertiesContainerViewController::rawValue(SegueIdentifier segue)
{
    switch (segue) {
    case SegueIdentifier::Table:
        return QStringLiteral("PropertiesContainerTableSegue");
    case SegueIdentifier::Map:
        return QStringLiteral("PropertiesContainerMapSegue");
    case SegueIdentifier::Chart:
        return QStringLiteral("PropertiesContainerChartSegue");
    }
    // Reached only by a value outside the enum, which gives an empty text.
    return {};
}

PropertiesContainerViewController::PropertiesContainerViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

PropertiesContainerViewController::~PropertiesContainerViewController() = default;

PropertiesTableViewController* PropertiesContainerViewController::propertyListTableViewController() const
{
    return m_list.data();
}

PropertiesMapViewController* PropertiesContainerViewController::mapViewController() const
{
    return m_map.data();
}

MarketReportsMainViewController* PropertiesContainerViewController::chartsMainViewController() const
{
    return m_charts.data();
}

void PropertiesContainerViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setAccessibilityIdentifier(QStringLiteral("PropertiesContainerViewController"));
    createAndAddPropertyListViewControllerAsChildVC();
}

void PropertiesContainerViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    // Children are placed in this view's own coordinates, so the origin is zero and only the size
    // comes from the frame.
    const QRectF bounds(QPointF(0, 0), view()->frame().size());
    for (platform::ViewController* child : childViewControllers())
        child->view()->setFrame(bounds);
}

void PropertiesContainerViewController::createAndAddPropertyListViewControllerAsChildVC()
{
    // rootViewController must be set before the view loads. Without it no list is made, and
    // swapToViewController() refuses to run while there is no child.
    if (!rootViewController)
        return;
    PropertiesTableViewController* list = Storyboard::Instantiate::PropertiesTableVC(rootViewController);
    if (!list)
        return;
    // m_active stays null here: the list is on screen, but only a finished switch records an
    // active child.
    m_list = list;
    addChild(list);
    list->view()->setFrame(QRectF(QPointF(0, 0), view()->frame().size()));
    view()->addSubview(list->view());
    list->didMove(this);
}

bool PropertiesContainerViewController::swapToViewController(
    SegueIdentifier segue, std::function<void(bool)> completion)
{
    auto refuse = [] { return false; };
    const QList<platform::ViewController*> children = childViewControllers();
    // A second switch while one runs would take the outgoing screen as its source: refused.
    if (m_transitionInProgress || children.isEmpty())
        return refuse();
    // The outgoing screen comes from the child list, not from m_active, which is still null at the
    // first switch. The flip's completion removes the outgoing child, leaving the incoming one at
    // the front for the next switch.
    platform::ViewController* source = children.first();
    platform::ViewController* target = nullptr;
    switch (segue) {
    case SegueIdentifier::Table:
        target = m_list;
        break;
    case SegueIdentifier::Map:
        if (rootViewController && !m_map)
            m_map = Storyboard::Instantiate::PropertiesMapVC(rootViewController);
        // Gives the map a QObject parent, so the container's destruction also deletes it, even if
        // it was never shown.
        if (m_map)
            m_map->setParent(this);
        target = m_map;
        break;
    case SegueIdentifier::Chart:
        if (rootViewController && !m_charts) {
            m_charts = Storyboard::Instantiate::MarketReportsMainVC(rootViewController);
            if (m_charts) {
                m_charts->setParent(this);
                m_charts->view()->setFrame(QRectF(QPointF(0, 0), view()->frame().size()));
            }
        }
        target = m_charts;
        break;
    }
    // A request for the child already in front is refused too: asking for Table while the list
    // shows returns false and never calls the completion.
    if (!target || target == source)
        return refuse();
    swapFromViewController(source, target, std::move(completion));
    return true;
}

void PropertiesContainerViewController::swapFromViewController(
    platform::ViewController* from, platform::ViewController* to, std::function<void(bool)> completion)
{
    m_transitionInProgress = true;
    // Clears the active child for the length of the flip, so the onboarding manager hears of a
    // switch twice: now with none, and at the end with the new child.
    setActive(nullptr);
    to->view()->setFrame(QRectF(QPointF(0, 0), view()->frame().size()));
    from->willMove(nullptr);
    addChild(to);
    platform::AnimationOptions options;
    // The direction depends on the target alone: list to map flips from the left, while map to
    // list, list to chart and chart to list flip from the right.
    options.transition = dynamic_cast<PropertiesMapViewController*>(to) ? platform::TransitionStyle::flipFromLeft
                                                                        : platform::TransitionStyle::flipFromRight;
    // Laid out before the animation starts, so the incoming screen has its size and positions when
    // it turns into view.
    to->view()->layoutIfNeeded();
    // The callbacks run later, when any of the three controllers may be gone, so each is held by a
    // QPointer that turns null on destruction and is tested before use.
    QPointer<PropertiesContainerViewController> self(this);
    QPointer<platform::ViewController> source(from);
    QPointer<platform::ViewController> target(to);
    platform::transition(
        view(), flipDuration, options,
        [self, source, target] {
            if (!self || !target)
                return;
            if (source)
                source->view()->removeFromSuperview();
            self->view()->addSubview(target->view());
            self->view()->layoutIfNeeded();
            target->view()->layoutIfNeeded();
        },
        [self, source, target, completion](bool finished) {
            if (self) {
                if (source) {
                    source->removeFromParent();
                    // The container keeps every child it made, shown or not.
                    source->setParent(self.data());
                }
                if (target)
                    target->didMove(self.data());
                // Cleared before setActive(), so code reached through the onboarding manager
                // already sees the switch as ended. The caller's completion comes last and can
                // therefore start another switch.
                self->m_transitionInProgress = false;
                self->setActive(target.data());
            }
            // Called even if the container was destroyed during the flip, so a caller whose switch
            // was accepted still gets its answer.
            if (completion)
                completion(finished);
        });
}

void PropertiesContainerViewController::setActive(platform::ViewController* controller)
{
    m_active = controller;
    // m_active is set first, so a manager that asks for the active child gets the new one.
    if (rootViewController)
        OnboardingProcessManager::sharedManager().readyToShowStep(rootViewController.data());
}

void PropertiesContainerViewController::showSortPanel(bool show)
{
    if (show) {
        if (m_list)
            m_list->showSortPanel(true);
        if (m_map)
            m_map->showSortPanel(true);
        return;
    }
    // Closing takes a different path for each child: the list resets its top drop-down, the map
    // hides its panel. A child not yet made is skipped.
    if (m_list)
        m_list->showTopViewDropdown(false, 0);
    if (m_map)
        m_map->showSortPanel(false);
}

void PropertiesContainerViewController::updateProperties(const QList<std::shared_ptr<Property>>& properties)
{
    // The container doesn't store the properties; only the list and map that exist at this moment
    // receive them, and the charts are not passed any. A call without arguments hands both an
    // empty list.
    if (m_list)
        m_list->setProperties(properties);
    if (m_map)
        m_map->setProperties(properties);
}
