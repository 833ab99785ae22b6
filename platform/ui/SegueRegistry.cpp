/*
 * Keeps segue definitions by source type name and identifier, and runs them from start to finish.
 * A run looks the definition up, lets the source refuse, finds or makes the destination, calls
 * prepare() on the source and only then moves between screens. Unwind segues take a path of their
 * own, because their destination is already somewhere below the source and is searched for rather
 * than made. The other kinds end in one switch, after which the destination is handed to
 * releaseLater().
 */
#include "platform/ui/SegueRegistry.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace platform {

SegueRegistry& SegueRegistry::shared()
{
    static SegueRegistry registry;
    return registry;
}

void SegueRegistry::registerSegue(const QString& identifier, SegueDefinition definition, const QString& sourceType)
{
    // Registering the same identifier again for the same source type replaces the earlier
    // definition; an empty type name is the key for segues open to every source.
    m_segues[sourceType].insert(identifier, std::move(definition));
}

void SegueRegistry::clear()
{
    m_segues.clear();
}

// The pointer returned points into the registry's hash, so it holds only until the next
// registerSegue() or clear(). Callers that run other code in between must copy the definition
// first.
const SegueDefinition* SegueRegistry::find(const QString& identifier, const ViewController* source) const
{
    if (source) {
        // One look-up under the source's own type name; no base class names are tried here. When
        // the type has segues but not this one, the search still goes on to the general ones
        // below.
        const auto typed = m_segues.constFind(dynamicTypeName(*source));
        if (typed != m_segues.constEnd()) {
            const auto found = typed->constFind(identifier);
            if (found != typed->constEnd())
                return &*found;
        }
    }
    const auto any = m_segues.constFind(QString());
    if (any != m_segues.constEnd()) {
        const auto found = any->constFind(identifier);
        if (found != any->constEnd())
            return &*found;
    }
    return nullptr;
}

bool SegueRegistry::contains(const QString& identifier, const ViewController* source) const
{
    return find(identifier, source) != nullptr;
}

namespace {
// The ancestor-or-self of `controller` that sits directly on `navigation`'s stack.
ViewController* entryOnStack(ViewController* controller, NavigationController* navigation)
{
    // Ends with null when no ancestor has `navigation` as its parent, so callers have to allow for
    // a null result.
    while (controller && controller->parentViewController() != navigation)
        controller = controller->parentViewController();
    return controller;
}
} // namespace

ViewController* SegueRegistry::unwindDestination(ViewController* source, const QString& action)
{
    // Each round handles one level of presentation: first the stack around `level`, from the top
    // down, then whoever presented it. The nearest screen that accepts the action wins.
    for (ViewController* level = source; level;) {
        if (NavigationController* navigation = level->navigationController()) {
            const QList<ViewController*> stack = navigation->viewControllers();
            // Starts just below the entry that holds `level`, so that entry is not asked itself.
            // With a stack of A, B, C and the source inside C, the index is 2 and B is asked
            // before A. An entry not found gives -1, the loop starts at -2 and nothing is asked.
            for (qsizetype i = stack.indexOf(entryOnStack(level, navigation)) - 1; i >= 0; --i) {
                if (stack.at(i)->canPerformUnwindAction(action))
                    return stack.at(i);
            }
        }
        ViewController* presenter = level->presentingViewController();
        if (!presenter)
            break;
        // The presenter may be a child of some container, so its parents are asked too before the
        // next round searches the stack around it.
        for (ViewController* up = presenter; up; up = up->parentViewController()) {
            if (up->canPerformUnwindAction(action))
                return up;
        }
        level = presenter;
    }
    return nullptr;
}

bool SegueRegistry::perform(ViewController* source, const QString& identifier, const QVariant& sender)
{
    if (!source)
        return false;
    const SegueDefinition* found = find(identifier, source);
    if (!found) {
        qWarning("performSegue: no segue with identifier \"%s\"", qPrintable(identifier));
        return false;
    }
    const SegueDefinition definition = *found; // the registry may change while it runs
    // Asked before any destination is made or searched for, so a refusal leaves nothing to undo.
    if (!source->shouldPerformSegue(identifier, sender))
        return false;

    if (definition.kind == SegueKind::unwind) {
        ViewController* destination = unwindDestination(source, definition.unwindAction);
        if (!destination)
            return false;
        StoryboardSegue segue(identifier, source, destination, SegueKind::unwind);
        // The source prepares first, then the destination runs its action, both while the screens
        // are still in place; dismissing and popping come after.
        source->prepare(segue, sender);
        destination->runUnwindAction(definition.unwindAction, segue);
        // Back to the destination: close what it (or a container of it) presents, then pop to it.
        for (ViewController* up = destination; up; up = up->parentViewController()) {
            // Only the nearest presentation, counted from the destination upwards, is dismissed
            // here.
            if (up->presentedViewController()) {
                up->dismiss(definition.animated);
                break;
            }
        }
        if (NavigationController* navigation = destination->navigationController()) {
            ViewController* onStack = entryOnStack(destination, navigation);
            // No pop when the destination's entry is already on top, as after an unwind that only
            // had to dismiss.
            if (onStack && navigation->topViewController() != onStack)
                navigation->popToViewController(onStack, definition.animated);
        }
        return true;
    }

    // Calling an empty std::function would throw, so a definition without a factory counts as
    // having no destination and the run answers false.
    ViewController* destination = definition.destination ? definition.destination() : nullptr;
    if (!destination)
        return false;
    StoryboardSegue segue(identifier, source, destination, definition.kind);
    source->prepare(segue, sender);
    switch (definition.kind) {
    case SegueKind::show:
        // A source that is itself a navigation controller pushes onto its own stack; otherwise the
        // one around it is used, and without either the destination is presented.
        if (NavigationController* navigation = qobject_cast<NavigationController*>(source)
                ? qobject_cast<NavigationController*>(source)
                : source->navigationController())
            navigation->pushViewController(destination, definition.animated);
        else
            source->present(destination, definition.animated);
        break;
    case SegueKind::presentModally:
        // With no style in the definition, the destination keeps the one it already has.
        if (definition.presentationStyle)
            destination->setModalPresentationStyle(*definition.presentationStyle);
        source->present(destination, definition.animated);
        break;
    case SegueKind::embed: {
        // The child is added before its view is asked for and placed, and didMove() comes last,
        // once the view is in its parent.
        source->addChild(destination);
        QWidget* container = source->embedContainer(identifier);
        View* child = destination->view();
        child->setParent(container ? container : source->view());
        // Fills the parent as large as it is now; the origin is 0, 0 because a child widget's
        // geometry is relative to its parent.
        child->setGeometry(QRect(QPoint(0, 0), (container ? container : source->view())->size()));
        // QWidget::setParent() hides the widget, so it has to be shown again.
        child->show();
        destination->didMove(source);
        break;
    }
    case SegueKind::custom:
        if (definition.perform)
            definition.perform(segue);
        break;
    // Already handled above by a return; the case keeps the switch complete.
    case SegueKind::unwind:
        break;
    }
    // A destination nothing took is released (a custom segue that dropped it, for instance).
    ViewController::releaseLater(destination);
    return true;
}

} // namespace platform
