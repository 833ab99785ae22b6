/*
 * Presents the platform's views to Qt's accessibility layer, with names, roles, states and actions
 * worked out from what they show. install() registers the factory, through which Qt obtains an
 * interface for a view; ViewInterface reads the widget afresh on each query and lists child
 * widgets first, then the parts a view draws itself, wrapped as ElementInterface. Roles, names and
 * name sources live as dynamic properties on the objects, element sources in one static hash.
 * Changes are reported by functions that send an event only while something listens, to the test
 * observer if one is set, else to Qt.
 */
#include "platform/ui/Accessibility.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenHost.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>

namespace platform {

namespace accessibility_impl {

// Dynamic property keys, so that any QWidget can carry a role or name without being a platform
// view. An unset role reads as automatic and an unset name as empty.
const char* const kRole = "platform.accessibleRole";
const char* const kName = "platform.accessibleName";
// Holds a QPointer to another object whose name is borrowed while the view has none of its own.
const char* const kNameSource = "platform.accessibleNameSource";

// Keyed by raw pointer: setElements() ties each entry to the view's destroyed signal, so a later
// widget at the same address does not inherit a dead one's parts.
QHash<const QObject*, std::function<QList<Accessibility::Element>()>>& elementSources()
{
    static QHash<const QObject*, std::function<QList<Accessibility::Element>()>> sources;
    return sources;
}

// Maps a role set by hand to Qt's. Several share one Qt role: a toggle becomes a CheckBox, which
// is also what makes ViewInterface::state() report it as checkable.
QAccessible::Role qtRole(Accessibility::Role role)
{
    using R = Accessibility::Role;
    switch (role) {
    case R::automatic:
        return QAccessible::Client;
    case R::button:
        return QAccessible::Button;
    case R::link:
        return QAccessible::Link;
    case R::staticText:
        return QAccessible::StaticText;
    case R::header:
        return QAccessible::Heading;
    case R::image:
        return QAccessible::Graphic;
    case R::list:
        return QAccessible::List;
    case R::row:
        return QAccessible::ListItem;
    case R::table:
        return QAccessible::Table;
    case R::cell:
        return QAccessible::Cell;
    case R::checkBox:
    case R::toggle:
        return QAccessible::CheckBox;
    case R::slider:
        return QAccessible::Slider;
    case R::stepper:
        return QAccessible::SpinBox;
    case R::tabBar:
    case R::segmentedControl:
        return QAccessible::PageTabList;
    case R::tab:
        return QAccessible::PageTab;
    case R::menu:
        return QAccessible::PopupMenu;
    case R::menuItem:
        return QAccessible::MenuItem;
    case R::alert:
        return QAccessible::AlertMessage;
    case R::dialog:
        return QAccessible::Dialog;
    case R::group:
        return QAccessible::Grouping;
    }
    // Reached by a value outside the enum, which role() can yield because it casts whatever
    // integer the property holds.
    return QAccessible::Client;
}

// Starts with the view itself, so a Screen passed in is its own answer; null means the view sits
// in no Screen.
Screen* screenOf(const QWidget* view)
{
    for (const QWidget* w = view; w; w = w->parentWidget()) {
        if (auto* screen = qobject_cast<Screen*>(const_cast<QWidget*>(w)))
            return screen;
    }
    return nullptr;
}

// The screen whose root view `view` is, if it is one's.
ViewController* controllerOfRoot(const QWidget* view)
{
    // The property test comes first so that ordinary views do not cost a walk over all
    // controllers.
    if (!view || !view->property("platform.rootOfLiveScreen").toBool())
        return nullptr;
    for (ViewController* controller : ViewController::allViewControllers()) {
        // viewIfLoaded() is compared rather than a loading accessor, so that asking for a name or
        // role does not build the views of other controllers.
        if (controller->viewIfLoaded() == view)
            return controller;
    }
    return nullptr;
}

// Takes the first words found on the way from the controller up through its parents. Within one
// controller the order is its title, the navigation item's title, the text in the title view, then
// the name set on its root view. An untitled child therefore speaks with its container's title.
QString screenTitle(ViewController* controller)
{
    for (ViewController* c = controller; c; c = c->parentViewController()) {
        if (!c->title().trimmed().isEmpty())
            return c->title().trimmed();
        if (!c->navigationItem()->title().trimmed().isEmpty())
            return c->navigationItem()->title().trimmed();
        // A title drawn in a view of the screen's own in its bar: the words it shows.
        if (QWidget* shown = c->navigationItem()->titleView(); shown && !shown->isHidden()) {
            if (QString said = Accessibility::visibleText(shown); !said.isEmpty())
                return said;
        }
        if (!Accessibility::name(c->viewIfLoaded()).isEmpty())
            return Accessibility::name(c->viewIfLoaded());
    }
    return {};
}

// Counts only an enabled single-tap recognizer on a view that accepts interaction; one that needs
// two taps does not make the view a button.
bool hasTapOfItsOwn(const QWidget* widget)
{
    auto* view = qobject_cast<const View*>(widget);
    if (!view || !view->isUserInteractionEnabled())
        return false;
    const QList<GestureRecognizer*> recognizers = view->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](GestureRecognizer* r) {
        auto* tap = qobject_cast<TapGestureRecognizer*>(r);
        return tap && tap->isEnabled() && tap->numberOfTapsRequired() == 1;
    });
}

// The mark leaves pressable() true: actionNames() then drops the press action and state() reports
// the view as disabled, so it still reads as a button, though one that cannot be used now.
bool takesNoPress(const QWidget* widget)
{
    return widget->property(ViewDump::takesNoPressProperty).toBool();
}

// Decides whether a view counts as something to press, which shapes its role, name, actions and
// place in the tree. It looks at the role set by hand and not at roleOf(), because automaticRole()
// itself calls this function and the two would recurse without end.
bool pressable(const QWidget* widget)
{
    // A role that implies pressing settles it, even for a view with no handler; press() then falls
    // back to a simulated tap.
    switch (Accessibility::role(widget)) {
    case Accessibility::Role::button:
    case Accessibility::Role::link:
    case Accessibility::Role::checkBox:
    case Accessibility::Role::toggle:
    case Accessibility::Role::tab:
    case Accessibility::Role::menuItem:
        return true;
    default:
        break;
    }
    if (auto* control = qobject_cast<const Control*>(widget)) {
        // Text fields and sliders are worked by typing and by value, so targets attached to them
        // do not turn them into buttons.
        if (qobject_cast<const TextField*>(widget) || qobject_cast<const Slider*>(widget))
            return false;
        if (qobject_cast<const Switch*>(widget))
            return true;
        // A control with no such target is not refused here: it goes on to the last test and may
        // still have a tap recognizer.
        if (control->targetCount(ControlEvent::touchUpInside | ControlEvent::primaryActionTriggered) > 0)
            return true;
    }
    if (auto* cell = qobject_cast<const TableViewCell*>(widget)) {
        // A row of a table that takes a choice is chosen by a tap whether or not it highlights (a row of no
        // selection style opens a listing all the same); so is one with a tap of its own (a picker's row that
        // chooses itself).
        for (QWidget* w = cell->parentWidget(); w; w = w->parentWidget()) {
            if (auto* table = qobject_cast<TableView*>(w))
                return table->allowsSelection() || hasTapOfItsOwn(widget);
        }
        return hasTapOfItsOwn(widget);
    }
    // Unlike a table row, a collection cell is judged by its collection's selection setting alone;
    // its own recognizers are not consulted, and outside a collection it is not pressable.
    if (auto* cell = qobject_cast<const CollectionViewCell*>(widget)) {
        for (QWidget* w = cell->parentWidget(); w; w = w->parentWidget()) {
            if (auto* collection = qobject_cast<CollectionView*>(w))
                return collection->allowsSelection();
        }
        return false;
    }
    return hasTapOfItsOwn(widget);
}

// Derives a role from the widget's class when none was set. The class tests run before the general
// ones at the end, so a Switch stays a CheckBox and a pressable cell stays a ListItem instead of
// both becoming Button.
QAccessible::Role automaticRole(const QWidget* w)
{
    if (qobject_cast<const Screen*>(w))
        return QAccessible::Window;
    if (qobject_cast<const Window*>(w))
        return QAccessible::Pane;
    if (qobject_cast<const Switch*>(w))
        return QAccessible::CheckBox;
    if (qobject_cast<const Slider*>(w))
        return QAccessible::Slider;
    if (qobject_cast<const SegmentedControl*>(w))
        return QAccessible::PageTabList;
    // The field is only a group around Qt's own editor, which appears as its child and carries the
    // editable text.
    if (qobject_cast<const TextField*>(w) || qobject_cast<const TextView*>(w))
        return QAccessible::Grouping;
    // A button that nothing answers to is a caption, so it is announced as text and not as
    // something to press.
    if (qobject_cast<const Button*>(w))
        return pressable(w) ? QAccessible::Button : QAccessible::StaticText;
    if (qobject_cast<const Label*>(w))
        return QAccessible::StaticText;
    if (qobject_cast<const TableViewHeaderFooterView*>(w))
        return QAccessible::Heading;
    if (qobject_cast<const TableViewCell*>(w) || qobject_cast<const CollectionViewCell*>(w))
        return QAccessible::ListItem;
    if (qobject_cast<const TableView*>(w) || qobject_cast<const CollectionView*>(w))
        return QAccessible::List;
    if (qobject_cast<const NavigationBar*>(w))
        return QAccessible::ToolBar;
    if (qobject_cast<const ImageView*>(w))
        return pressable(w) ? QAccessible::Button : QAccessible::Graphic;
    // Comes before the pressable test, so a screen's root view with a tap recognizer is still a
    // pane and not one large button.
    if (controllerOfRoot(w))
        return QAccessible::Pane;
    if (pressable(w))
        return QAccessible::Button;
    return QAccessible::Client;
}

QAccessible::Role roleOf(const QWidget* w)
{
    // A role set by hand wins over the class; setting automatic has the same effect as never
    // setting one.
    const Accessibility::Role set = Accessibility::role(w);
    return set == Accessibility::Role::automatic ? automaticRole(w) : qtRole(set);
}

// Declared ahead because belongsInTree() needs it, while its definition relies on helpers that
// come later.
QString nameOf(const QWidget* w);

// Whether `w` shows anything a reader should hear as a child of its parent: hidden views, pictures that say
// nothing and empty plain views are left out.
bool belongsInTree(const QWidget* w)
{
    // isHidden() is true only for a widget hidden itself, so views keep their place in the tree
    // while the window around them is not yet shown.
    if (w->isWindow() || w->isHidden())
        return false;
    // A view that lies wholly outside its parent is never drawn (a parent clips its children): a banner kept
    // above the screen's top until it is needed ("No Internet Connection") says nothing to anyone.
    if (const QWidget* parent = w->parentWidget(); parent && !w->geometry().intersects(parent->rect()))
        return false;
    // Qt's editors are kept ahead of the tests for platform views, since they hold the text and
    // caret of a field.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return true;
    auto* view = qobject_cast<const View*>(w);
    if (!view)
        return true;
    // Views faded to nothing count as hidden; 0.01 leaves room for rounding. A Window is exempt
    // and stays in the tree at any alpha.
    if (view->alpha() <= 0.01 && !qobject_cast<const Window*>(w))
        return false;
    // A name, supplied parts or segments are reason enough to stay, even when the view has no text
    // or child widgets.
    if (!Accessibility::name(w).isEmpty() || Accessibility::hasElements(w) || qobject_cast<const SegmentedControl*>(w))
        return true;
    // Pictures stay only with a label or a press. Their children are not looked at, so a bare
    // picture takes its whole subtree out of the tree.
    if (qobject_cast<const ImageView*>(w))
        return !w->accessibleName().trimmed().isEmpty() || pressable(w);
    // A label that shows no text says nothing.
    if (auto* label = qobject_cast<const Label*>(w))
        return !label->text().simplified().isEmpty() || !w->accessibleName().trimmed().isEmpty();
    // A button that takes no tap is a picture or a caption: read only when it says something.
    if (auto* button = qobject_cast<const Button*>(w); button && !pressable(w))
        return !nameOf(w).isEmpty();
    // The exact class is compared, so only a bare View can be dropped as an empty container; a
    // subclass may draw something of its own and stays. One direct child that is neither hidden
    // nor a window is enough to keep it, whether or not that child has anything to say.
    if (w->metaObject() == &View::staticMetaObject && Accessibility::role(w) == Accessibility::Role::automatic
        && w->accessibleName().trimmed().isEmpty() && !pressable(w)) {
        const QObjectList kids = w->children();
        return std::any_of(kids.begin(), kids.end(), [](QObject* o) {
            auto* k = qobject_cast<QWidget*>(o);
            return k && !k->isHidden() && !k->isWindow();
        });
    }
    return true;
}

// The widget children in Qt's order, after filtering. childCount(), child(), indexOfChild() and
// elementFocused() all number children from this list, so a change in the filter moves the indexes
// of the parts that follow it.
QList<QWidget*> treeChildren(const QWidget* w)
{
    QList<QWidget*> out;
    // What lies under the screen on top is not read: its views say so of themselves, and what they hold
    // (Qt's own fields and labels among it) is left out.
    if (!Accessibility::isOnTopScreen(w))
        return out;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && belongsInTree(child))
            out.append(child);
    }
    return out;
}

// Labels show text; a label inside a control speaks as part of it.
void collectText(const QWidget* w, const QWidget* root, QList<QPair<QRectF, QString>>& out)
{
    // The root is exempt, so a hidden view can still be asked for its words; below it a hidden
    // widget removes its whole subtree.
    if (w != root && (w->isHidden() || w->isWindow()))
        return;
    // Applies to the root as well: a view with alpha 0 yields no text at all.
    if (auto* view = qobject_cast<const View*>(w); view && view->alpha() <= 0.01)
        return;
    QString text;
    if (auto* label = qobject_cast<const Label*>(w))
        text = label->text();
    else if (auto* qlabel = qobject_cast<const QLabel*>(w))
        text = qlabel->text();
    else if (w != root) {
        // Adds a disabled button's title to the text of whatever contains it. If a label inside
        // the button shows the same words, visibleText() drops the repeat.
        if (auto* button = qobject_cast<const Button*>(w); button && !button->isEnabled())
            text = button->currentTitle();
    }
    text = text.simplified();
    if (!text.isEmpty()) {
        // Positions are taken in the root's window, so texts from different depths can be sorted
        // against one another.
        const QRectF at(w->mapTo(root->window(), QPoint(0, 0)), QSizeF(w->size()));
        out.append({ at, text });
    }
    for (QObject* o : w->children()) {
        if (auto* child = qobject_cast<QWidget*>(o))
            collectText(child, root, out);
    }
}

// Finds a caption by geometry alone. With a field at x 100, y 200, sized 150 by 30, a label at x
// 20, y 205, sized 60 by 20, ends at x 80 and overlaps the field's height, so it counts as
// standing before the field at a distance of 20.
QString captionFor(const QWidget* field)
{
    // The label above the field, or before it on its line, nearest to it among its parent's and grandparent's.
    const QWidget* window = field->window();
    const QRectF at(field->mapTo(window, QPoint(0, 0)), QSizeF(field->size()));
    QString best;
    double bestDistance = 1e9;
    const QWidget* scope = field->parentWidget();
    // The grandparent is searched only if the parent gave nothing. Each search goes through all
    // descendants of the scope, so a label nested in a sibling view is found too.
    for (int depth = 0; scope && depth < 2 && best.isEmpty(); ++depth, scope = scope->parentWidget()) {
        for (auto* label : scope->findChildren<Label*>()) {
            // Skips labels inside the field itself, which would otherwise give the field its own
            // content as a caption.
            if (label->isHidden() || !label->isVisibleTo(scope) || label->text().trimmed().isEmpty()
                || field->isAncestorOf(label))
                continue;
            const QRectF l(label->mapTo(window, QPoint(0, 0)), QSizeF(label->size()));
            // The tolerance of 4 lets a label overlap the field's edge slightly. Sideways, a label
            // above must reach to within 8 of the field's left edge and begin before its right
            // one.
            const bool above = l.bottom() <= at.top() + 4 && l.right() > at.left() - 8 && l.left() < at.right();
            const bool before = l.right() <= at.left() + 4 && l.top() < at.bottom() && l.bottom() > at.top();
            if (!above && !before)
                continue;
            // A caption belongs to the input nearest below it (or after it on its line), not to one further on.
            const QRectF gap = above ? QRectF(QPointF(at.left(), l.bottom()), QPointF(at.right(), at.top()))
                                     : QRectF(QPointF(l.right(), at.top()), QPointF(at.left(), at.bottom()));
            // Set when another text input lies in the space between label and field; only
            // TextField and TextView count, not buttons or switches.
            bool between = false;
            for (QWidget* other : scope->findChildren<QWidget*>()) {
                if (other == field || other->isHidden()
                    || !(qobject_cast<TextField*>(other) || qobject_cast<TextView*>(other)))
                    continue;
                const QRectF o(other->mapTo(window, QPoint(0, 0)), QSizeF(other->size()));
                // The other input is shrunk by 2 on each side, so one that merely touches the gap
                // does not take the caption away.
                between = between || gap.intersects(o.adjusted(2, 2, -2, -2));
            }
            if (between)
                continue;
            const double distance = above ? at.top() - l.bottom() : at.left() - l.right();
            // Strictly nearer wins, so the first label found is kept on a tie. A label whose
            // bottom is at 140 is exactly 60 above a field at 200 and is already too far.
            if (distance < bestDistance && distance < 60) {
                bestDistance = distance;
                best = label->text().simplified();
            }
        }
    }
    return best;
}

// Names a field by the first of: the name set on it, its accessible name, then its caption and
// placeholder. The name source is not consulted here; nameOf() has already tried it through
// Accessibility::name().
QString fieldName(const QWidget* field)
{
    if (QString set = field->property(kName).toString(); !set.isEmpty())
        return set;
    if (QString label = field->accessibleName().trimmed(); !label.isEmpty())
        return label;
    QString placeholder;
    if (auto* textField = qobject_cast<const TextField*>(field))
        placeholder = textField->placeholder();
    else if (auto* textView = qobject_cast<const TextView*>(field))
        placeholder = textView->placeholder();
    placeholder = placeholder.simplified();
    const QString caption = captionFor(field);
    // Both are read when they differ: caption "Name" with placeholder "Required" gives "Name,
    // Required", while "Name" with "name" is said once.
    if (!caption.isEmpty() && !placeholder.isEmpty() && caption.compare(placeholder, Qt::CaseInsensitive) != 0)
        return caption + QStringLiteral(", ") + placeholder;
    return caption.isEmpty() ? placeholder : caption;
}

// A field's line edit is Qt's own (its text, caret and selection): it takes the field's name.
void nameEditorOf(QWidget* editor)
{
    QWidget* field = editor->parentWidget();
    // The editor need not be a direct child, so the climb goes on to the nearest field; an editor
    // outside any field keeps the name it has.
    while (field && !qobject_cast<TextField*>(field) && !qobject_cast<TextView*>(field))
        field = field->parentWidget();
    if (!field)
        return;
    const QString name = fieldName(field);
    // Qt announces a name change from setAccessibleName(), so an unchanged name is not set again.
    // child() comes through here each time a reader fetches the editor.
    if (editor->accessibleName() != name)
        editor->setAccessibleName(name);
}

// Works out what a reader hears for a widget, from the most deliberate source to the most general.
// A name set by hand or borrowed beats everything; then the class decides whether the visible text
// or the accessible name comes first. An empty result means the widget has no name.
QString nameOf(const QWidget* w)
{
    if (QString set = Accessibility::name(w); !set.isEmpty())
        return set;
    if (auto* screen = qobject_cast<const Screen*>(w))
        return Accessibility::topScreenTitle(screen);
    // An untitled controller does not end the search: its root view goes on to the rules for
    // ordinary widgets.
    if (ViewController* controller = controllerOfRoot(w)) {
        if (QString title = screenTitle(controller); !title.isEmpty())
            return title;
    }
    // A prompt with no title is named by its message.
    if (Accessibility::role(w) == Accessibility::Role::alert)
        return w->accessibleDescription().simplified();
    const QString label = w->accessibleName().simplified();
    // For a label the text on display wins over the accessible name, which serves only when no
    // text is shown. Buttons do the reverse, since their label often stands in for an icon.
    if (auto* text = qobject_cast<const Label*>(w)) {
        const QString shown = text->text().simplified();
        return shown.isEmpty() ? label : shown;
    }
    if (auto* button = qobject_cast<const Button*>(w)) {
        if (!label.isEmpty())
            return label;
        if (QString title = button->currentTitle().simplified(); !title.isEmpty())
            return title;
        if (const std::optional<AttributedString> title = button->currentAttributedTitle()) {
            if (QString shown = title->string().simplified(); !shown.isEmpty())
                return shown;
        }
        // Reached when neither title has words: whatever labels inside the button show becomes its
        // name.
        return Accessibility::visibleText(w);
    }
    if (qobject_cast<const TextField*>(w) || qobject_cast<const TextView*>(w))
        return fieldName(w);
    if (qobject_cast<const Switch*>(w) || qobject_cast<const Slider*>(w) || qobject_cast<const SegmentedControl*>(w)) {
        if (!label.isEmpty())
            return label;
        // The words of the row it sits in.
        for (const QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
            if (qobject_cast<const TableViewCell*>(up) || qobject_cast<const CollectionViewCell*>(up))
                return Accessibility::visibleText(up);
        }
        // Outside any cell the control is named like a text field, by a label above it or before
        // it.
        return captionFor(w);
    }
    if (qobject_cast<const TableViewCell*>(w) || qobject_cast<const CollectionViewCell*>(w)
        || qobject_cast<const TableViewHeaderFooterView*>(w)) {
        // The texts on display come before the accessible name, so a row reads what can be seen in
        // it at that moment.
        const QString shown = Accessibility::visibleText(w);
        if (!shown.isEmpty())
            return shown;
        if (!label.isEmpty())
            return label;
        // A row that shows no text of its own reads as what its controls say (a field for a new entry).
        QStringList said;
        // The list includes controls nested in other controls, so a name already collected is left
        // out. Each call goes down to a descendant, which is what ends the recursion.
        for (QWidget* inside : w->findChildren<QWidget*>()) {
            if (inside->isVisibleTo(w) && (qobject_cast<Control*>(inside) || qobject_cast<TextView*>(inside)))
                if (const QString name = nameOf(inside); !name.isEmpty() && !said.contains(name))
                    said << name;
        }
        return said.join(QStringLiteral(", "));
    }
    if (!label.isEmpty())
        return label;
    // A list is read row by row: named by the whole of what it shows, it said every row again at once.
    if (qobject_cast<const TableView*>(w) || qobject_cast<const CollectionView*>(w))
        return {};
    // A container that can be pressed, or was given a role, reads as the text inside it. Other
    // views stay unnamed, so that their children's words are not heard twice.
    if (pressable(w) || Accessibility::role(w) != Accessibility::Role::automatic)
        return Accessibility::visibleText(w);
    return {};
}

// A tap at the middle of `w`, through its window as a display delivers it.
void tapAtCentre(QWidget* w)
{
    const QPoint centre = w->rect().center();
    QWidget* top = w->window();
    QWindow* handle = top->windowHandle();
    QPointF local = w->mapTo(top, centre);
    // A window without a native handle of its own is shown through a ScreenHost, so the point has
    // to be carried over to the host's window.
    if (!handle) {
        ScreenHost* host = ScreenHost::hostOf(w);
        if (!host)
            return;
        handle = host->window()->windowHandle();
        // A rectangle of 1 by 1 stands for the point. displayRect() yields global coordinates
        // here, which are then mapped back into the host window.
        const QRect shown = host->displayRect(QRectF(local, QSizeF(1, 1)));
        local = host->window()->mapFromGlobal(shown.center());
    }
    if (!handle)
        return;
    const QPointF global = handle->mapToGlobal(local.toPoint());
    // Synchronous delivery means the press is fully handled before the release is sent, and both
    // before this function returns. The release reports no button held, with the left one as the
    // button that changed.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        handle, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// Activates a view by the most direct route its class offers and simulates a tap only when there
// is none. A disabled view does nothing.
void press(QWidget* w)
{
    if (!w->isEnabled())
        return;
    if (auto* toggle = qobject_cast<Switch*>(w)) {
        // The action is sent separately after the flip, so that the switch's targets hear of the
        // change as they would after a user's tap.
        toggle->setOn(!toggle->isOn(), true);
        toggle->sendActions(ControlEvent::valueChanged);
        return;
    }
    if (auto* control = qobject_cast<Control*>(w);
        control && control->targetCount(ControlEvent::touchUpInside | ControlEvent::primaryActionTriggered) > 0) {
        // Sends both events because pressable() accepts a target on either of them.
        control->sendActions(ControlEvent::touchUpInside | ControlEvent::primaryActionTriggered);
        return;
    }
    // A cell with its own tap recognizer skips the table and gets a simulated tap, which is what
    // reaches the recognizer.
    if (auto* cell = qobject_cast<TableViewCell*>(w); cell && !hasTapOfItsOwn(w)) {
        for (QWidget* up = cell->parentWidget(); up; up = up->parentWidget()) {
            if (auto* table = qobject_cast<TableView*>(up)) {
                if (const std::optional<IndexPath> path = table->indexPathForCell(cell))
                    table->tapRow(*path);
                // Ends here even when the table has no path for the cell, so a cell that is no
                // longer in use is not tapped by position.
                return;
            }
        }
    }
    if (auto* cell = qobject_cast<CollectionViewCell*>(w)) {
        for (QWidget* up = cell->parentWidget(); up; up = up->parentWidget()) {
            if (auto* collection = qobject_cast<CollectionView*>(up)) {
                if (const std::optional<IndexPath> path = collection->indexPathForCell(cell))
                    collection->tapItem(*path);
                return;
            }
        }
    }
    tapAtCentre(w);
}

// What a segment shows, else its label (an icon's).
QString segmentName(const SegmentedControl* segments, int index)
{
    // Covers the case of no selected segment, whose index lies outside the range: the control's
    // value then reads as empty.
    if (index < 0 || index >= segments->numberOfSegments())
        return {};
    const QString title = segments->titleForSegment(index).simplified();
    return title.isEmpty() ? segments->segmentAccessibilityLabel(index).simplified() : title;
}

// The parts a view draws itself: a segmented control's segments, or what the view was given.
QList<Accessibility::Element> elementsOf(QWidget* w)
{
    if (!w)
        return {};
    if (auto* segments = qobject_cast<SegmentedControl*>(w)) {
        QList<Accessibility::Element> out;
        // The press closures may outlive the control, since callers hold copies of the elements;
        // the guard turns a late call into nothing.
        QPointer<SegmentedControl> guard(segments);
        for (int i = 0; i < segments->numberOfSegments(); ++i) {
            Accessibility::Element e;
            e.role = Accessibility::Role::tab;
            e.name = segmentName(segments, i);
            e.frame = segments->segmentRect(i);
            e.selected = segments->selectedSegmentIndex() == i;
            // A disabled segment gets no press function, and ElementInterface then offers no
            // action and does not report it as focusable.
            if (segments->isSegmentEnabled(i)) {
                e.press = [guard, i] {
                    // Pressing the segment already chosen sends no valueChanged.
                    if (!guard || guard->selectedSegmentIndex() == i)
                        return;
                    guard->setSelectedSegmentIndex(i);
                    guard->sendActions(ControlEvent::valueChanged);
                };
            }
            out.append(e);
        }
        return out;
    }
    const auto& sources = elementSources();
    const auto it = sources.constFind(w);
    // Calls the view's function on each query, so parts are never stored here. No entry, or an
    // entry with an empty function, gives no parts.
    return it == sources.cend() || !*it ? QList<Accessibility::Element> {} : (*it)();
}

class ElementInterface;

// The interface of every platform view.
class ViewInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    // The role passed to the base is only a placeholder; role() is overridden and worked out on
    // each call.
    explicit ViewInterface(QWidget* w)
        : QAccessibleWidget(w, QAccessible::Client)
    {
    }
    // The element interfaces were registered with Qt's cache, which owns them, so they are removed
    // by id and not deleted directly.
    ~ViewInterface() override
    {
        for (QAccessible::Id id : std::as_const(m_elementIds))
            QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override { return roleOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // Value covers sliders and segmented controls; a slider gives its number, a segmented
        // control the name of the selected segment, and other views give nothing.
        switch (t) {
        case QAccessible::Name:
            return nameOf(widget());
        case QAccessible::Description:
            return widget()->accessibleDescription();
        case QAccessible::Value:
            if (auto* slider = qobject_cast<Slider*>(widget()))
                return QString::number(double(slider->value()));
            if (auto* segments = qobject_cast<SegmentedControl*>(widget()))
                return segmentName(segments, segments->selectedSegmentIndex());
            return {};
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        QWidget* w = widget();
        // Covers a reader that still holds an interface to a view now lying under another layer:
        // the view turns invisible instead of vanishing.
        if (!Accessibility::isOnTopScreen(w)) {
            s.invisible = true;
            s.focusable = false;
        }
        if (auto* toggle = qobject_cast<Switch*>(w)) {
            s.checkable = true;
            s.checked = toggle->isOn();
        }
        const QAccessible::Role r = role();
        // Selection means different things by role: a selected control with the CheckBox role is
        // checked, while a selected control of another role is selected. A Switch already checked
        // above stays so.
        if (auto* control = qobject_cast<Control*>(w)) {
            if (r == QAccessible::CheckBox) {
                s.checkable = true;
                s.checked = s.checked || control->isSelected();
            } else if (control->isSelected()) {
                s.selectable = true;
                s.selected = true;
            }
        }
        if (auto* cell = qobject_cast<TableViewCell*>(w)) {
            s.selectable = pressable(w);
            s.selected = cell->isSelected();
        } else if (auto* item = qobject_cast<CollectionViewCell*>(w)) {
            s.selectable = pressable(w);
            s.selected = item->isSelected();
        }
        // A tab is chosen or not; the chosen one takes no tap (choosing it again does nothing), which makes it
        // selected, never disabled.
        const bool tab = Accessibility::role(w) == Accessibility::Role::tab;
        if (tab) {
            s.selectable = true;
            s.selected = s.selected || (qobject_cast<Control*>(w) && static_cast<Control*>(w)->isSelected());
        }
        // Only views that would otherwise take a press are marked disabled; a plain view with
        // interaction turned off is not.
        if (auto* view = qobject_cast<View*>(w);
            view && (!view->isUserInteractionEnabled() || takesNoPress(w)) && pressable(w) && !(tab && s.selected))
            s.disabled = true;
        return s;
    }

    // Widgets come first and parts after them. With 2 child widgets and 3 segments there are 5
    // children, and index 3 is segment 1.
    int childCount() const override { return int(treeChildren(widget()).size()) + int(elements().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> kids = treeChildren(widget());
        if (index < 0)
            return nullptr;
        if (index < kids.size()) {
            QWidget* kid = kids.at(index);
            // The editor's name is brought up to date just before it is handed out, since captions
            // and placeholders may have changed since the last time.
            if (qobject_cast<QLineEdit*>(kid) || qobject_cast<QPlainTextEdit*>(kid))
                nameEditorOf(kid);
            return QAccessible::queryAccessibleInterface(kid);
        }
        const int element = index - int(kids.size());
        if (element >= elements().size())
            return nullptr;
        return elementInterface(element);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        const QList<QWidget*> kids = treeChildren(widget());
        // Parts answer null from object(), so this branch is for widgets alone.
        if (QObject* o = child->object(); o && o != widget()) {
            const int at = int(kids.indexOf(qobject_cast<QWidget*>(o)));
            if (at >= 0)
                return at;
        }
        // Parts are recognised by their registered id, so only those already handed out through
        // elementInterface() can be found.
        for (auto it = m_elementIds.cbegin(); it != m_elementIds.cend(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child)
                return int(kids.size()) + it.key();
        }
        return -1;
    }

    // The part the keys moved to, while the view holds the focus; else as Qt finds it.
    QAccessibleInterface* focusChild() const override
    {
        if (widget()->hasFocus()) {
            const QList<Accessibility::Element> parts = elements();
            for (int i = 0; i < parts.size(); ++i) {
                if (parts.at(i).focused)
                    return elementInterface(i);
            }
        }
        return QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Runs from last to first because Qt draws later siblings on top, so the frontmost child
        // at the point wins. Parts are numbered after the widgets and are therefore tried before
        // them. Invisible children, the focus ring among them, let the point through.
        for (int i = childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y) && !c->state().invisible)
                return c;
        }
        return nullptr;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action goes first in the list, ahead of the ones Qt supplies for widgets.
        if (pressable(widget()) && widget()->isEnabled() && !takesNoPress(widget()) && !names.contains(pressAction()))
            names.prepend(pressAction());
        if (qobject_cast<Slider*>(widget()))
            names << increaseAction() << decreaseAction();
        return names;
    }

    void doAction(const QString& action) override
    {
        QWidget* w = widget();
        if (action == pressAction() && pressable(w)) {
            press(w);
            return;
        }
        if (auto* slider = qobject_cast<Slider*>(w);
            slider && (action == increaseAction() || action == decreaseAction())) {
            // One step is a tenth of the range: a slider from 0 to 5 moves by 0.5.
            const float step = (slider->maximumValue() - slider->minimumValue()) / 10;
            slider->setValue(slider->value() + (action == increaseAction() ? step : -step), true);
            slider->sendActions(ControlEvent::valueChanged);
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The class inherits the value interface for every view but offers it only for sliders.
        // This keeps the unchecked cast in slider() valid.
        if (t == QAccessible::ValueInterface && qobject_cast<Slider*>(widget()))
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Value.
    QVariant currentValue() const override { return double(slider()->value()); }
    void setCurrentValue(const QVariant& value) override
    {
        // A value set by a reader sends the same action as one set by hand, so the slider's
        // targets follow it.
        slider()->setValue(float(value.toDouble()), true);
        slider()->sendActions(ControlEvent::valueChanged);
    }
    QVariant maximumValue() const override { return double(slider()->maximumValue()); }
    QVariant minimumValue() const override { return double(slider()->minimumValue()); }
    QVariant minimumStepSize() const override { return 0.0; }

    QList<Accessibility::Element> elements() const { return elementsOf(widget()); }

private:
    Slider* slider() const { return static_cast<Slider*>(widget()); }
    QAccessibleInterface* elementInterface(int element) const;

    // Maps a part's index to its id in Qt's cache. Mutable because parts are registered on demand
    // from const queries.
    mutable QHash<int, QAccessible::Id> m_elementIds;
};

// A part a view draws itself, asked for by its place among the view's parts.
class ElementInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Stores only the owner and a position, not the element. Each query fetches the parts again,
    // so the same interface describes whatever now stands at that position.
    ElementInterface(QWidget* owner, int index)
        : m_owner(owner)
        , m_index(index)
    {
    }

    // Turns false once the owner is gone or its list has become shorter than the index; state()
    // then reports the part as invisible.
    bool isValid() const override { return m_owner && m_index < elements().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        // With no object of its own, a part is connected to the tree only through its owner's
        // interface.
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? element().name : QString(); }
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override
    {
        if (!m_owner)
            return {};
        // Frames are in the owner's coordinates and may be fractional; the aligned rectangle
        // rounds outwards, so x from 10.4 to 20.2 covers 10 to 21.
        const QRect local = element().frame.toAlignedRect();
        return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return qtRole(element().role); }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_owner || !isValid() || !m_owner->isVisible() || !Accessibility::isOnTopScreen(m_owner))
            s.invisible = true;
        if (m_owner && !m_owner->isEnabled())
            s.disabled = true;
        const Accessibility::Element e = element();
        // Tabs and rows always say whether they are chosen; a part of another role mentions
        // selection only while it is selected.
        if (e.role == Accessibility::Role::tab || e.role == Accessibility::Role::row || e.selected) {
            s.selectable = true;
            s.selected = e.selected;
        }
        // An invisible state is already set when the owner is gone, so m_owner is not null inside
        // this block.
        if (e.press && !s.invisible) {
            s.focusable = true;
            s.focused = e.focused && m_owner->hasFocus();
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return element().press && m_owner && m_owner->isEnabled() ? QStringList { pressAction() } : QStringList {};
    }
    void doAction(const QString& action) override
    {
        if (action != pressAction() || !m_owner || !m_owner->isEnabled())
            return;
        // Works on a copy of the element, so the function being run stays alive even if the press
        // replaces the view's parts.
        if (const Accessibility::Element e = element(); e.press)
            e.press();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QList<Accessibility::Element> elements() const { return elementsOf(m_owner); }
    // Past the end of the list this gives a default Element, with no name and no press, so callers
    // need no range check.
    Accessibility::Element element() const { return elements().value(m_index); }

    QPointer<QWidget> m_owner;
    int m_index;
};

// Returns the same interface for the same index for as long as Qt keeps it, which lets
// indexOfChild() match it by pointer. If Qt has dropped it, a new one is made and its id replaces
// the old.
QAccessibleInterface* ViewInterface::elementInterface(int element) const
{
    if (const auto it = m_elementIds.constFind(element); it != m_elementIds.cend()) {
        if (QAccessibleInterface* found = QAccessible::accessibleInterface(*it))
            return found;
    }
    auto* made = new ElementInterface(widget(), element);
    // Registering hands ownership to Qt's cache; the stored id is what the destructor uses to
    // release it.
    m_elementIds.insert(element, QAccessible::registerAccessibleInterface(made));
    return made;
}

// The focus ring: drawn over the window for the eye, nothing a reader reads (the focused control is).
class DecorationInterface : public QAccessibleWidget
{
public:
    explicit DecorationInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::NoRole)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Marked invisible so that childAt() looks past it to the control under the pointer.
        s.invisible = true;
        s.focusable = false;
        return s;
    }
};

// Returns null for objects that are not platform views, which leaves them to Qt's other factories.
// The ring is matched first so that it gets the invisible interface.
QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* ring = qobject_cast<FocusRing*>(object))
        return new DecorationInterface(ring);
    auto* w = qobject_cast<View*>(object);
    if (!w)
        return nullptr;
    return new ViewInterface(w);
}

// While set, the observer makes listening() true without any reader running, and it receives the
// events in place of Qt.
std::function<void(QAccessibleEvent&)>& observer()
{
    static std::function<void(QAccessibleEvent&)> heard;
    return heard;
}

bool listening()
{
    return QAccessible::isActive() || observer();
}

void send(QAccessibleEvent& event)
{
    if (observer())
        observer()(event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace accessibility_impl

using namespace accessibility_impl;

// Later calls do nothing. It has to run before Qt is first asked about a view, because Qt keeps
// the interface it has once made for an object.
void Accessibility::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(&accessibility_impl::factory);
}

bool Accessibility::isListening()
{
    return listening();
}

// An empty function takes the observer away and lets events go to Qt again.
void Accessibility::setEventObserverForTesting(std::function<void(QAccessibleEvent&)> heard)
{
    observer() = std::move(heard);
}

void Accessibility::setRole(QWidget* view, Role role)
{
    if (view)
        view->setProperty(kRole, int(role));
}

Accessibility::Role Accessibility::role(const QWidget* view)
{
    const QVariant set = view ? view->property(kRole) : QVariant();
    return set.isValid() ? Role(set.toInt()) : Role::automatic;
}

// Takes any QObject, because an object that is not a widget can still lend its name through
// setNameSource(). An unchanged name returns early, so it is not announced twice.
void Accessibility::setName(QObject* view, const QString& name)
{
    if (!view || view->property(kName).toString() == name)
        return;
    view->setProperty(kName, name);
    // The inner editor holds a copy of the field's name, so it is renamed at once and not only
    // when a reader next fetches it.
    if (auto* field = qobject_cast<TextField*>(view); field && field->lineEdit())
        nameEditorOf(field->lineEdit());
    if (auto* widget = qobject_cast<QWidget*>(view))
        nameChanged(widget);
}

// Reads the object's own name first, then that of its source. Only the source's own property is
// read and not its source in turn, so two objects that name each other cannot loop.
QString Accessibility::name(const QObject* view)
{
    if (!view)
        return {};
    const QString own = view->property(kName).toString();
    if (!own.isEmpty())
        return own;
    const QVariant source = view->property(kNameSource);
    // The QPointer becomes null when the source is destroyed, and the name is then empty.
    QObject* from = source.isValid() ? source.value<QPointer<QObject>>().data() : nullptr;
    return from && from != view ? from->property(kName).toString() : QString();
}

void Accessibility::setNameSource(QWidget* view, QObject* source)
{
    // Passing a null source ends the borrowing, since name() then finds no object to read from.
    if (view)
        view->setProperty(kNameSource, QVariant::fromValue(QPointer<QObject>(source)));
}

void Accessibility::setElements(QWidget* view, std::function<QList<Element>()> elements)
{
    if (!view)
        return;
    auto& sources = elementSources();
    // The cleanup is connected only for a view not yet in the hash; replacing its function reuses
    // the existing connection.
    if (!sources.contains(view))
        QObject::connect(view, &QObject::destroyed, [view] { elementSources().remove(view); });
    sources.insert(view, std::move(elements));
}

bool Accessibility::hasElements(const QWidget* view)
{
    return elementSources().contains(view);
}

void Accessibility::valueChanged(QObject* view)
{
    if (!listening() || !view)
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    // Stays an empty value when the view has no value interface, which for platform views means
    // all but sliders.
    QVariant value;
    if (QAccessibleValueInterface* values = iface ? iface->valueInterface() : nullptr)
        value = values->currentValue();
    QAccessibleValueChangeEvent event(view, value);
    send(event);
}

void Accessibility::checkedChanged(QWidget* view, bool checked)
{
    if (!listening() || !view)
        return;
    QAccessible::State changed;
    // The flags in this event say which states changed, not their new values; a listener reads the
    // value from the view's state(). That is why true is set here even when the box was cleared.
    changed.checked = true;
    Q_UNUSED(checked);
    QAccessibleStateChangeEvent event(view, changed);
    send(event);
}

void Accessibility::selectedChanged(QWidget* view, bool selected)
{
    if (!listening() || !view)
        return;
    Q_UNUSED(selected);
    QAccessible::State changed;
    // Marks selection as the state that changed, for choosing and unchoosing alike.
    changed.selected = true;
    QAccessibleStateChangeEvent event(view, changed);
    send(event);
}

void Accessibility::selectionChanged(QWidget* view)
{
    if (!listening() || !view)
        return;
    QAccessibleEvent event(view, QAccessible::Selection);
    send(event);
}

void Accessibility::nameChanged(QWidget* view)
{
    if (!listening() || !view)
        return;
    QAccessibleEvent event(view, QAccessible::NameChanged);
    send(event);
}

// Reports focus moving to a part inside a view; a negative index reports the view itself.
void Accessibility::elementFocused(QWidget* view, int element)
{
    if (!listening() || !view)
        return;
    QAccessibleEvent event(view, QAccessible::Focus);
    // The offset has to match the numbering in ViewInterface::child(): with 2 child widgets, part
    // 1 is sent as child 3.
    if (element >= 0)
        event.setChild(int(treeChildren(view).size()) + element);
    send(event);
}

void Accessibility::screenAppeared(QWidget* rootView)
{
    if (!listening() || !rootView)
        return;
    Screen* screen = screenOf(rootView);
    if (!screen)
        return;
    // The Screen takes its name from the title of its top layer, so a new screen on top changes
    // that name.
    QAccessibleEvent named(screen, QAccessible::NameChanged);
    send(named);
    QWidget* top = HardwareKeys::topLayer(screen);
    // The show event is sent only if the view that appeared belongs to the top layer. One that
    // appears beneath another layer causes just the name event.
    if (top && (top == rootView || rootView->isAncestorOf(top) || top->isAncestorOf(rootView))) {
        // Only a role set by hand makes it an alert, which readers announce at once; other layers
        // are reported as shown.
        const bool alert = role(top) == Role::alert;
        QAccessibleEvent shown(top, alert ? QAccessible::Alert : QAccessible::ObjectShow);
        send(shown);
    }
}

// Joins the texts under a view in reading order, each distinct text once: "Total", "5" and "5"
// give "Total, 5".
QString Accessibility::visibleText(const QWidget* root)
{
    if (!root)
        return {};
    QList<QPair<QRectF, QString>> texts;
    collectText(root, root, texts);
    // Lines first: a text whose middle lies above another's top reads before it.
    std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
        // Texts are grouped into bands 12 high by their vertical centre, then ordered from left to
        // right. Centres at 13 and 22 share band 1 and form one line; centres at 10 and 14 fall in
        // bands 0 and 1 and do not. Fixed bands keep the ordering consistent, which a sort needs.
        const int lineA = int(a.first.center().y() / 12);
        const int lineB = int(b.first.center().y() / 12);
        return lineA != lineB ? lineA < lineB : a.first.left() < b.first.left();
    });
    QStringList words;
    for (const auto& [at, text] : std::as_const(texts)) {
        if (!words.contains(text))
            words.append(text);
    }
    return words.join(QStringLiteral(", "));
}

bool Accessibility::isPressable(const QWidget* view)
{
    return view && accessibility_impl::pressable(view);
}

void Accessibility::press(QWidget* view)
{
    if (view)
        accessibility_impl::press(view);
}

// Tells whether a view belongs to the layer now in front. A view in no Screen, or in one without a
// top layer, counts as being on top, so it is not silenced.
bool Accessibility::isOnTopScreen(const QWidget* view)
{
    Screen* screen = screenOf(view);
    if (!screen)
        return true;
    QWidget* top = HardwareKeys::topLayer(screen);
    if (!top)
        return true;
    // Ancestors of the top layer count too; otherwise treeChildren() would return nothing for them
    // and a reader could not get down to the layer.
    return view == top || top->isAncestorOf(view) || view->isAncestorOf(top);
}

// Gives the title of the layer in front, whichever view of the Screen is passed. Dialogs and
// alerts answer first, even with an empty string; other layers try the topmost controller's title,
// then a header on the screen, then the text of the navigation bar.
QString Accessibility::topScreenTitle(const QWidget* view)
{
    Screen* screen = screenOf(view);
    if (!screen)
        return {};
    QWidget* top = HardwareKeys::topLayer(screen);
    if (auto* dialog = qobject_cast<QDialog*>(top))
        return dialog->windowTitle();
    if (top && role(top) == Role::alert)
        return nameOf(top);
    ViewController* layer = HardwareKeys::layerController(screen);
    ViewController* shown = layer ? ViewController::topMostViewController(layer) : nullptr;
    QString title = screenTitle(shown);
    if (title.isEmpty() && top) {
        // A screen of panes says what it shows in a header of its own.
        QList<QPair<QRectF, QString>> headers;
        for (QWidget* w : top->findChildren<QWidget*>()) {
            // Only headers marked by hand count, since role() does not see the automatic Heading
            // of a table section.
            if (role(w) != Role::header || !w->isVisibleTo(top) || !isOnTopScreen(w))
                continue;
            if (const QString said = nameOf(w); !said.isEmpty())
                headers.append({ QRectF(w->mapTo(top, QPoint(0, 0)), QSizeF(w->size())), said });
        }
        // The topmost header wins, and the leftmost of those at the same height.
        std::sort(headers.begin(), headers.end(), [](const auto& a, const auto& b) {
            return a.first.top() != b.first.top() ? a.first.top() < b.first.top() : a.first.left() < b.first.left();
        });
        if (!headers.isEmpty())
            title = headers.first().second;
    }
    if (title.isEmpty() && shown) {
        // A screen whose bar shows a picture for its title: what its bar reads, else its own words.
        if (NavigationController* navigation = shown->navigationController())
            title = Accessibility::visibleText(navigation->navigationBar());
    }
    return title;
}

} // namespace platform
