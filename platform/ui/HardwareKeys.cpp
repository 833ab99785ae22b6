#include "platform/ui/HardwareKeys.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewDump.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtCore/private/qobject_p.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace hardwarekeys {

// Widgets in reading order: by rows (a widget whose middle lies above the bottom of each widget of a row so far
// belongs to that row), each row from left to right. A tall widget beside a column of others (a map beside a
// form) makes no row of the whole column: the column's widgets make rows of their own, each after the tall one.
QList<QWidget*> inReadingOrder(QWidget* layer, QList<QWidget*> widgets,
    const std::function<QRect(QWidget*)>& placeOf = {})
{
    struct Place
    {
        QWidget* widget;
        QRect rect;
    };
    QList<Place> places;
    for (QWidget* widget : widgets)
        places.append({ widget, placeOf ? placeOf(widget) : QRect(widget->mapTo(layer, QPoint(0, 0)), widget->size()) });
    std::stable_sort(places.begin(), places.end(),
        [](const Place& a, const Place& b) { return a.rect.center().y() < b.rect.center().y(); });
    QList<QWidget*> ordered;
    qsizetype rowStart = 0;
    int rowBottom = places.isEmpty() ? 0 : places.first().rect.bottom();
    auto closeRow = [&](qsizetype end) {
        std::stable_sort(places.begin() + rowStart, places.begin() + end,
            [](const Place& a, const Place& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype i = rowStart; i < end; ++i)
            ordered.append(places.at(i).widget);
        rowStart = end;
    };
    for (qsizetype i = 1; i < places.size(); ++i) {
        if (places.at(i).rect.center().y() > rowBottom) {
            closeRow(i);
            rowBottom = places.at(i).rect.bottom();
        } else {
            rowBottom = std::min(rowBottom, places.at(i).rect.bottom());
        }
    }
    closeRow(places.size());
    return ordered;
}

// The row of a list whose control held the focus as the row went out of sight (HardwareKeys::rowLeaving).
const char* const keptFocusRow = "veltmoorKeptFocusRow";
bool bringBackKeptRow(QWidget* list);

bool isModelList(const QWidget* widget)
{
    return qobject_cast<const TableView*>(widget) || qobject_cast<const CollectionView*>(widget);
}

// The outermost list of rows (a table, a grid) holding `widget` below `container`, if one does.
ScrollView* outermostList(const QWidget* container, const QWidget* widget)
{
    if (widget == container)
        return nullptr;
    ScrollView* found = nullptr;
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (w == container)
            return found;
        if (isModelList(w))
            found = static_cast<ScrollView*>(w);
    }
    return nullptr;
}

// The view of `list`'s content that holds `widget` (its row, cell, or a header), and where the list lays that out:
// a row's or cell's place as its list's rows stand (a reused cell may still stand where it showed another row).
QPair<QWidget*, QRectF> slotIn(ScrollView* list, const QWidget* widget)
{
    QWidget* slot = const_cast<QWidget*>(widget);
    while (slot->parentWidget() && slot->parentWidget() != list->contentView())
        slot = slot->parentWidget();
    QRectF at(slot->geometry());
    if (auto* table = qobject_cast<TableView*>(list)) {
        if (auto* cell = qobject_cast<TableViewCell*>(slot)) {
            if (const auto path = table->indexPathForCell(cell))
                at = table->rectForRow(*path);
        }
    } else if (auto* grid = qobject_cast<CollectionView*>(list)) {
        if (auto* cell = qobject_cast<CollectionViewCell*>(slot)) {
            if (const auto path = grid->indexPathForCell(cell)) {
                if (const auto attributes = grid->layoutAttributesForItem(*path))
                    at = attributes->frame;
            }
        }
    }
    return { slot, at };
}

// Where `widget` lies in `list`'s content as the list lays its rows out: a row moving to its place (the rows below
// one that grew, on their way down) is read where it goes, not where it passes.
QRectF laidOutPlace(ScrollView* list, const QWidget* widget)
{
    const auto [slot, at] = slotIn(list, widget);
    return QRectF(at.topLeft() + QPointF(widget->mapTo(slot, QPoint(0, 0))), QSizeF(widget->size()));
}

// The row or cell of a list (a table's, a grid's) that holds `widget`, the outermost, and its list.
QPair<ScrollView*, QWidget*> rowHolding(const QWidget* widget)
{
    QPair<ScrollView*, QWidget*> found { nullptr, nullptr };
    for (const QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* content = w->parentWidget();
        auto* list = content ? qobject_cast<ScrollView*>(content->parentWidget()) : nullptr;
        if (list && isModelList(list) && content == list->contentView()
            && (qobject_cast<const TableViewCell*>(w) || qobject_cast<const CollectionViewCell*>(w)))
            found = { list, const_cast<QWidget*>(w) };
    }
    return found;
}

bool slotBefore(const QRectF& a, const QRectF& b)
{
    return a.top() != b.top() ? a.top() < b.top() : a.left() < b.left();
}

// Where a list of rows stands in the reading order of `container`: where it begins, its first line as it lays
// it out (the first row and what comes above it), whichever rows it has made and however far it is scrolled.
// Read from the rows it has made, its place moved as it scrolled: a tall row scrolled up past the list's top put
// the whole list before the bar over it, and Tab from its last row went round to the bar, never reaching a button
// floating over the list below.
QRect listPlace(QWidget* container, ScrollView* list)
{
    qreal line = list->height();
    std::optional<QRectF> first;
    if (auto* table = qobject_cast<TableView*>(list)) {
        for (int section = 0; section < table->numberOfSections() && !first; ++section) {
            if (table->numberOfRows(section) > 0)
                first = table->rectForRow(IndexPath(section, 0));
        }
    } else if (auto* grid = qobject_cast<CollectionView*>(list)) {
        for (int section = 0; section < grid->numberOfSections() && !first; ++section) {
            if (grid->numberOfItems(section) > 0) {
                if (const auto attributes = grid->layoutAttributesForItem(IndexPath(section, 0)))
                    first = attributes->frame;
            }
        }
    }
    if (first)
        line = std::clamp<qreal>(first->bottom() - list->minimumContentOffset().y(), 1, std::max(list->height(), 1));
    return QRect(list->mapTo(container, QPoint(0, 0)), QSize(list->width(), int(std::ceil(line))));
}

// Stops in reading order, each list of rows among them taken as one block where the list begins (listPlace): its
// rows in the order the list lays them out (top to bottom, a grid's line left to right), whatever part of it is
// made now and wherever a reused row still stands, and each row's stops in reading order, a list inside a row
// the same way.
QList<QWidget*> inListOrder(QWidget* container, const QList<QWidget*>& stops)
{
    QList<QWidget*> items;
    for (QWidget* stop : stops) {
        QWidget* item = outermostList(container, stop);
        if (!item)
            item = stop;
        if (!items.contains(item))
            items.append(item);
    }
    const QList<QWidget*> ordered = inReadingOrder(container, items, [&](QWidget* item) {
        return stops.contains(item) ? QRect(item->mapTo(container, QPoint(0, 0)), item->size())
                                    : listPlace(container, static_cast<ScrollView*>(item));
    });
    QList<QWidget*> out;
    for (QWidget* widget : ordered) {
        if (stops.contains(widget)) {
            out.append(widget);
            continue;
        }
        auto* list = static_cast<ScrollView*>(widget);
        struct Slot
        {
            QWidget* view;
            QRectF at;
            QList<QWidget*> stops;
        };
        QList<Slot> rows;
        for (QWidget* stop : stops) {
            if (outermostList(container, stop) != list)
                continue;
            const auto [view, at] = slotIn(list, stop);
            auto it = std::find_if(rows.begin(), rows.end(), [view = view](const Slot& s) { return s.view == view; });
            if (it == rows.end())
                rows.append({ view, at, { stop } });
            else
                it->stops.append(stop);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Slot& a, const Slot& b) { return slotBefore(a.at, b.at); });
        // A row that is a stop itself comes before what it holds, which reads among itself: the row's height
        // would make one line of all it holds.
        for (const Slot& row : std::as_const(rows)) {
            QList<QWidget*> held = row.stops;
            if (held.removeAll(row.view) > 0)
                out.append(row.view);
            out += inListOrder(row.view, held);
        }
    }
    return out;
}

bool shows(const QWidget* widget)
{
    if (!widget->isVisible())
        return false;
    if (!widget->visibleRegion().isEmpty())
        return true;
    // An empty text view sized to its text has no height (a row's long text without a placeholder); the block
    // around it shows and takes its taps.
    const QWidget* holder = widget->parentWidget();
    return widget->height() == 0 && widget->width() > 0 && holder && !holder->visibleRegion().isEmpty()
        && holder->rect().contains(widget->geometry().topLeft());
}

// Shown in its window, whether or not the window itself is on the display yet.
bool shownInWindow(const QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

bool inside(const QWidget* layer, const QWidget* widget)
{
    return widget && (widget == layer || layer->isAncestorOf(widget));
}

// The screen presented over `controller` or over one of the screens shown inside it, still standing.
ViewController* presentedOver(ViewController* controller)
{
    QList<ViewController*> queue { controller };
    while (!queue.isEmpty()) {
        ViewController* next = queue.takeFirst();
        if (ViewController* presented = next->presentedViewController();
            presented && !presented->isBeingDismissed() && shownInWindow(presented->viewIfLoaded()))
            return presented;
        for (ViewController* child : next->childViewControllers()) {
            if (shownInWindow(child->viewIfLoaded()))
                queue.append(child);
        }
    }
    return nullptr;
}

// What a tap on a bar button does.
bool press(BarButtonItem* item)
{
    if (!item || !item->isEnabled())
        return false;
    if (auto* control = qobject_cast<Control*>(item->customView())) {
        if (!control->isEnabled())
            return false;
        control->sendActions(ControlEvent::touchUpInside);
        return true;
    }
    item->trigger();
    return true;
}

bool isScrollKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// The scrolling keys that move no focus in any group but a slider's: the page keys and the list's ends. A list that
// keeps the focus for a row scrolled away goes on scrolling under them; the row comes back with the next key
// for the control (before, the row came back with each and the list could not be paged away from it).
bool onlyScrolls(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
}

bool isCommandKey(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter
        || key == Qt::Key_Escape || isScrollKey(key);
}

// Whether a filter of the receiver's own takes the key: a view that handles a key of its fields itself (a pair
// of fields with their own Tab, a viewer's own arrows) keeps it. They would have seen it first without the
// keyboard's filter, which the application's filters run before.
bool ownFilterTakes(QObject* receiver, QEvent* event, const QObject* self)
{
    QObjectPrivate* d = QObjectPrivate::get(receiver);
    if (!d->extraData)
        return false;
    const QList<QPointer<QObject>> filters = d->extraData->eventFilters;
    for (const QPointer<QObject>& filter : filters) {
        if (filter && filter != self && filter->eventFilter(receiver, event))
            return true;
    }
    return false;
}

// A key that would type into, or edit, the input it reached.
bool types(const QKeyEvent* event)
{
    const QString text = event->text();
    return (!text.isEmpty() && text.at(0).isPrint()) || event->key() == Qt::Key_Backspace
        || event->key() == Qt::Key_Delete || event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

} // namespace hardwarekeys

namespace hardwarekeys {
QWidget* inputFor(QWidget* widget);
QRectF placeIn(ScrollView* scroller, const QWidget* widget);
void scrollToShow(QWidget* layer, QWidget* widget);
} // namespace hardwarekeys

HardwareKeys& HardwareKeys::shared()
{
    static HardwareKeys* keys = new HardwareKeys;
    return *keys;
}

void HardwareKeys::install()
{
    if (m_installed || !qApp)
        return;
    m_installed = true;
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget*) {
        // The stop remembered goes on standing for the next Tab only while it holds the focus, or the focus left
        // it as it hid (Qt gives the focus to some other widget). Taken from a stop that is still one (cleared
        // on purpose, a screen starting afresh), or from what took it since, the next Tab starts from the first
        // stop.
        if (!m_stopLayer)
            return scheduleRingUpdate();
        QWidget* input = hardwarekeys::inputFor(old);
        QWidget* was = input ? input : old;
        if (m_stop && was == m_stop.data() && !stillStop(m_stopLayer, m_stop) && !m_stopWent)
            m_stopWent = true;
        else
            m_stopLayer = nullptr;
        scheduleRingUpdate();
    });
}

namespace hardwarekeys {

// The screen on top of those shown from `controller`: presented over it or over one shown inside it, or a
// container's own modal over its other children.
ViewController* layerFrom(ViewController* controller)
{
    for (;;) {
        if (ViewController* presented = presentedOver(controller)) {
            controller = presented;
            continue;
        }
        // A container's own modal, over its other children (in the screen on top or shown inside it).
        ViewController* onTop = controller->childShownOnTop();
        if (!onTop) {
            ViewController* top = ViewController::topMostViewController(controller);
            for (ViewController* up = top; up && up != controller && !onTop; up = up->parentViewController())
                onTop = up->childShownOnTop();
        }
        if (!onTop || !shownInWindow(onTop->viewIfLoaded()))
            break;
        controller = onTop;
    }
    return controller;
}

} // namespace hardwarekeys

ViewController* HardwareKeys::layerController(Screen* screen)
{
    if (!screen)
        return nullptr;
    Window* key = screen->keyWindow();
    // A layer with no screen of its own, in front of the key window (the alerts' layer), shows screens presented
    // from the windows behind it: the front-most of those takes the keys, whichever window is key meanwhile (a
    // progress HUD that came after the question).
    const QList<Window*> windows = screen->windows();
    for (qsizetype i = windows.size() - 1, keyAt = std::max<qsizetype>(windows.indexOf(key), 0); i >= keyAt; --i) {
        Window* layer = windows.at(i);
        if (!layer->isWindowVisible() || layer->rootViewController())
            continue;
        for (Window* window : windows) {
            ViewController* root = window->isWindowVisible() ? window->rootViewController() : nullptr;
            ViewController* shown = root ? hardwarekeys::layerFrom(root) : nullptr;
            if (shown && shown != root && hardwarekeys::inside(layer, shown->viewIfLoaded()))
                return shown;
        }
    }
    ViewController* controller = key ? key->rootViewController() : nullptr;
    return controller ? hardwarekeys::layerFrom(controller) : nullptr;
}

QWidget* HardwareKeys::topLayer(Screen* screen)
{
    if (!screen)
        return nullptr;
    // An open platform dialog stands over everything, its backdrop the front child of the screen that holds
    // one (raising a widget moves it to the end of its parent's children).
    const QObjectList children = screen->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* widget = qobject_cast<QWidget*>(*it);
        if (!widget || !hardwarekeys::shownInWindow(widget) || qobject_cast<Window*>(widget))
            continue;
        if (auto* dialog = widget->findChild<QDialog*>(); dialog && hardwarekeys::shownInWindow(dialog))
            return dialog;
    }
    if (ViewController* controller = layerController(screen))
        return controller->view();
    return screen->keyWindow();
}

QList<QWidget*> HardwareKeys::tabOrder(QWidget* layer)
{
    QList<QWidget*> inputs;
    if (!layer)
        return inputs;
    for (QWidget* widget : layer->findChildren<QWidget*>()) {
        auto* input = dynamic_cast<TextInput*>(widget);
        if (input && input->canBecomeFirstResponder() && hardwarekeys::shows(widget))
            inputs.append(widget);
    }
    return hardwarekeys::inReadingOrder(layer, inputs);
}

namespace hardwarekeys {

// Inside a view that takes no touch or shows nothing (faded out), up to `layer`: nothing there takes a tap.
bool underNoTouch(const QWidget* widget, const QWidget* layer)
{
    for (const QWidget* w = widget; w && w != layer->parentWidget(); w = w->parentWidget()) {
        if (auto* view = qobject_cast<const View*>(w); view && (!view->isUserInteractionEnabled() || view->alpha() <= 0))
            return true;
    }
    return false;
}

// A part of a text input (its clear button, its editor): the input takes the focus for it.
bool insideTextInput(const QWidget* widget, const QWidget* layer)
{
    for (const QWidget* w = widget->parentWidget(); w && w != layer; w = w->parentWidget()) {
        if (dynamic_cast<const TextInput*>(w))
            return true;
    }
    return false;
}

// What a tap presses: the platform's pressable views, and a Qt button a screen draws its own way (a prompt's
// answers).
bool pressable(const QWidget* widget)
{
    return Accessibility::isPressable(widget) || qobject_cast<const QAbstractButton*>(widget);
}

bool isCell(const QWidget* widget)
{
    return qobject_cast<const TableViewCell*>(widget) || qobject_cast<const CollectionViewCell*>(widget);
}

// Whether `cell` shows a text input that can edit.
bool holdsField(const QWidget* cell)
{
    const QList<QWidget*> parts = cell->findChildren<QWidget*>();
    return std::any_of(parts.begin(), parts.end(), [cell](QWidget* part) {
        auto* input = dynamic_cast<TextInput*>(part);
        return input && input->canBecomeFirstResponder() && part->isVisibleTo(cell);
    });
}

// The list a row or cell belongs to.
ScrollView* listOf(const QWidget* cell)
{
    for (QWidget* w = cell->parentWidget(); w; w = w->parentWidget()) {
        if (auto* list = qobject_cast<ScrollView*>(w))
            return list;
    }
    return nullptr;
}

// The text input `widget` is, or edits for (a field's editor holds the Qt focus for it).
QWidget* inputFor(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (dynamic_cast<TextInput*>(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

// Whether a tap at the middle of `control` would reach it: not covered by another view that takes the tap for
// itself (a menu's veil over the list under it, a floating button over a row), nor by an opaque view that takes
// touches laid over it (a panel over the screen's other part, as the tablet's tags over the listing they
// open from): the click goes to what covers it, and the control is out of sight besides.
bool tapReaches(const QWidget* control)
{
    QWidget* top = control->window();
    // At the middle of what shows of it: its own middle may lie outside what holds it or past the window's edge
    // (a row scrolled partly out of its list, a carousel's next page), where no click finds it, nor anything
    // laid over it.
    QRect shown(control->mapTo(top, QPoint(0, 0)), control->size());
    for (const QWidget* up = control->parentWidget(); up && up != top; up = up->parentWidget())
        shown &= QRect(up->mapTo(top, QPoint(0, 0)), up->size());
    shown &= top->rect();
    const QPoint centre = shown.isEmpty() ? control->mapTo(top, control->rect().center()) : shown.center();
    QWidget* hit = top->childAt(centre);
    // The keys an input editing brings up (a number field's pad) go with its editing: a control under them is
    // reached as one past a list's edge is, the list bringing it above them, or they go as it takes the focus. What
    // lies under them is what a click would find once they went.
    if (hit && Keyboard::isEditingKeys(hit)) {
        hit = nullptr;
        const QObjectList layers = top->children();
        for (auto it = layers.crbegin(); it != layers.crend() && !hit; ++it) {
            auto* child = qobject_cast<QWidget*>(*it);
            if (!child || child->isWindow() || child->isHidden() || Keyboard::isEditingKeys(child)
                || child->testAttribute(Qt::WA_TransparentForMouseEvents) || !child->geometry().contains(centre))
                continue;
            QWidget* inside = child->childAt(child->mapFrom(top, centre));
            hit = inside ? inside : child;
        }
    }
    if (!hit || hit == control || control->isAncestorOf(hit))
        return true;
    // A list lays no row over another (a row's views show only within it): one row lies over another only on their
    // way to their places (the rows after one that grew or shrank as a field began or ended its editing), and
    // covers it no more once there.
    if (const auto [list, row] = rowHolding(hit); list) {
        const auto [controlList, controlRow] = rowHolding(control);
        if (controlList == list && controlRow != row)
            return true;
    }
    for (QWidget* w = hit; w && w != top; w = w->parentWidget()) {
        if (w->isAncestorOf(control))
            return true;
        if (pressable(w))
            return false;
        if (auto* view = qobject_cast<const View*>(w); view && view->isUserInteractionEnabled() && view->alpha() >= 1
            && view->backgroundColor().alpha() == 255)
            return false;
    }
    return true;
}

// Whether a view that closes on a tap (a menu's veil) lies over the middle of `scroller`, as large as half of it:
// the list behind it is out of the keys' reach as it is out of the pointer's.
bool behindVeil(const QWidget* scroller)
{
    QWidget* top = scroller->window();
    QWidget* hit = top->childAt(scroller->mapTo(top, scroller->rect().center()));
    if (!hit || hit == scroller || scroller->isAncestorOf(hit))
        return false;
    const qint64 half = qint64(scroller->width()) * scroller->height() / 2;
    for (QWidget* w = hit; w && w != top; w = w->parentWidget()) {
        if (w->isAncestorOf(scroller))
            return false;
        if (pressable(w) && qint64(w->width()) * w->height() >= half)
            return true;
    }
    return false;
}

} // namespace hardwarekeys

bool HardwareKeys::takesFocusAsControl(QWidget* layer, QWidget* widget)
{
    if (!layer || !widget || widget == layer || !hardwarekeys::inside(layer, widget) || dynamic_cast<TextInput*>(widget)
        || qobject_cast<FocusRing*>(widget))
        return false;
    if (!widget->isEnabled() || !hardwarekeys::shows(widget) || widget->property(ViewDump::takesNoPressProperty).toBool())
        return false;
    if (dynamic_cast<KeyGroup*>(widget))
        return !hardwarekeys::underNoTouch(widget, layer) && hardwarekeys::tapReaches(widget);
    if (!hardwarekeys::pressable(widget) && !qobject_cast<Slider*>(widget) && !qobject_cast<SegmentedControl*>(widget))
        return false;
    if (hardwarekeys::underNoTouch(widget, layer) || hardwarekeys::insideTextInput(widget, layer))
        return false;
    // A list is reached by its rows, and a view that ends the editing on a tap beside the fields (a form's
    // background, a list's) holds controls rather than being one.
    if (qobject_cast<ScrollView*>(widget))
        return false;
    if (!qobject_cast<Control*>(widget) && !hardwarekeys::isCell(widget)
        && Accessibility::role(widget) == Accessibility::Role::automatic) {
        // As large as half the screen: its background (a veil that closes a menu on a tap), not a control.
        if (qint64(widget->width()) * widget->height() * 2 >= qint64(layer->width()) * layer->height())
            return false;
        const QList<QWidget*> parts = widget->findChildren<QWidget*>();
        if (std::any_of(parts.begin(), parts.end(), [](QWidget* part) {
                return dynamic_cast<TextInput*>(part) || qobject_cast<ScrollView*>(part) || hardwarekeys::isCell(part);
            }))
            return false;
    }
    // A row that holds a field is reached by its field: the row itself would be one more stop that does nothing
    // the field does not.
    if (hardwarekeys::isCell(widget) && hardwarekeys::holdsField(widget))
        return false;
    return hardwarekeys::tapReaches(widget);
}

QList<QWidget*> HardwareKeys::focusOrder(QWidget* layer)
{
    QList<QWidget*> widgets;
    if (!layer)
        return widgets;
    for (QWidget* widget : layer->findChildren<QWidget*>()) {
        auto* input = dynamic_cast<TextInput*>(widget);
        if (input ? input->canBecomeFirstResponder() && hardwarekeys::shows(widget) : takesFocusAsControl(layer, widget))
            widgets.append(widget);
    }
    return hardwarekeys::inListOrder(layer, widgets);
}

bool HardwareKeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::Wheel)
        && watched->isWindowType()) {
        m_pointer = static_cast<QSinglePointEvent*>(event)->globalPosition();
        m_pointerKnown = true;
        // Keys held for a screen coming in go before a click that came after them, in the order they came.
        if (type == QEvent::MouseButtonPress && !m_heldKeys.isEmpty())
            sendHeldKeys();
        if (type == QEvent::MouseButtonPress && !m_pressingForKey && m_keyboardInUse) {
            m_keyboardInUse = false;
            scheduleRingUpdate();
        }
        return false;
    }
    // A prompt came or went over an input editing.
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWidgetType()
        && (TextInput::current() || m_parkedEditor)
        && !qobject_cast<FocusRing*>(watched))
        scheduleRingUpdate();
    if (m_ringControl && watched->isWidgetType() && watched != m_ringControl->window()
        && !qobject_cast<FocusRing*>(watched)) {
        // The control moved, or what shows around it changed (a sheet over it, its row laid out again).
        if (type == QEvent::Show || type == QEvent::Hide
            || ((type == QEvent::Move || type == QEvent::Resize)
                && (watched == m_ringControl || static_cast<QWidget*>(watched)->isAncestorOf(m_ringControl))))
            scheduleRingUpdate();
    }
    if (type == QEvent::MouseButtonPress && watched->isWidgetType()) {
        auto* pressed = static_cast<QWidget*>(watched);
        ++m_inputs;
        if (auto* window = qobject_cast<Screen*>(pressed->window()); window && !qobject_cast<QDialog*>(topLayer(window)))
            if (ViewController* on = layerController(window))
                m_lastInputTop = ViewController::topMostViewController(on);
        // What a click pressed on the screen on top is where the focus comes back to, once what it opens closed.
        if (!m_places.isEmpty() && m_places.last().layer && pressed->window() == m_placesOf) {
            Place& place = m_places.last();
            QWidget* content = place.top && place.top->viewIfLoaded() ? place.top->viewIfLoaded() : place.layer.data();
            for (QWidget* w = pressed; w && hardwarekeys::inside(content, w); w = w->parentWidget()) {
                if (takesFocusAsControl(place.layer, w)) {
                    place.focus = w;
                    place.clicked = true;
                    break;
                }
            }
        }
        if (QWidget* input = TextInput::editableInputAt(pressed)) {
            m_pressedInput = input;
            m_pressedLayer = topLayer(qobject_cast<Screen*>(pressed->window()));
        }
        return false;
    }
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyRelease) {
        // A press of its own comes next: the one decided on is over, even where the next is made at its address
        // for the same key and reaches a parent of its receiver (Return on a field raised a question, the next
        // Return goes to the screen: taken for the first one climbing, it reached nothing).
        m_seen = nullptr;
        m_seenReceiver = nullptr;
    }
    if (type != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    auto* screen = qobject_cast<Screen*>(receiver->window());
    if (!screen)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Once for each press: a key the filter let through comes by again at each parent it climbs to.
    if (key == m_seen && key->key() == m_seenKey && m_seenReceiver && receiver != m_seenReceiver
        && receiver->isAncestorOf(m_seenReceiver)) {
        m_seenReceiver = receiver;
        return false;
    }
    m_seen = key;
    m_seenKey = key->key();
    m_seenReceiver = receiver;
    if (hardwarekeys::isCommandKey(key) && hardwarekeys::ownFilterTakes(receiver, key, this))
        return true;
    if (handle(screen, receiver, key)) {
        key->accept();
        // Taken here, it climbs no further: the next press, which may come at the same address, is another.
        m_seen = nullptr;
        m_seenReceiver = nullptr;
        scheduleRingUpdate();
        return true;
    }
    return false;
}

namespace hardwarekeys {

bool isPrompt(QWidget* layer);
bool inBars(const QWidget* widget, const QWidget* layer);

} // namespace hardwarekeys

bool HardwareKeys::handle(Screen* screen, QWidget* receiver, QKeyEvent* event)
{
    Q_UNUSED(receiver);
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool command = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);

    if (key == Qt::Key_Q && modifiers == Qt::ControlModifier) {
        // As the desktop's close button of the window: the app then goes as it goes when closed so.
        if (ScreenHost* host = ScreenHost::hostOf(screen))
            host->close();
        else
            screen->close();
        return true;
    }

    QWidget* layer = topLayer(screen);
    if (!layer)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(layer))
        return handleInDialog(dialog, event);
    // The screen on top still coming in: the key waits for it (with those before it), so that what is typed at
    // once reaches the field or control it gives the focus to, not the screen it came over.
    const bool hold = !m_sendingHeld && (m_heldFor || !screenInPlace(screen));
    // In place, with its focus still to be placed: placed before the key goes, which meets the same focus however
    // soon after the screen it comes (the wait looks only every hundredth of a second).
    if (!hold && m_placeWait)
        lookForPlace();
    ++m_inputs;
    if (ViewController* on = layerController(screen))
        m_lastInputTop = ViewController::topMostViewController(on);
    if (hold) {
        holdKey(screen, event);
        return true;
    }

    QWidget* editing = TextInput::currentWidget();
    // In the screen on top, or clicked into while the screen on top now was already so.
    const bool editingHere = editing
        && (hardwarekeys::inside(layer, editing) || (editing == m_pressedInput && layer == m_pressedLayer));
    QWidget* focused = QApplication::focusWidget();
    // An input of a screen under the one on top that still has the keys (or would get them back): nothing
    // typed reaches it.
    const bool inputBelow = !editingHere
        && ((editing && editing->window() == screen)
            || (focused && focused != screen && focused->window() == screen && !hardwarekeys::inside(layer, focused)
                && Keyboard::isTextInput(focused)));

    // A list holding the focus for a row of it out of sight (scrolled away): a key for the focused control brings
    // the row back, and with it the focus to its control.
    if (!editingHere && focused && hardwarekeys::inside(layer, focused) && hardwarekeys::isCommandKey(event)
        && !hardwarekeys::onlyScrolls(key) && hardwarekeys::bringBackKeptRow(focused))
        focused = QApplication::focusWidget();
    // The control of the screen on top that holds the focus (none while an input edits).
    QWidget* control = !editingHere && takesFocusAsControl(layer, focused) ? focused : nullptr;
    if (auto* group = dynamic_cast<KeyGroup*>(control); group && group->keyGroupKeyPressed(event)) {
        m_keyboardInUse = true;
        return true;
    }

    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        m_keyboardInUse = true;
        m_placedFocus = nullptr;
        QWidget* from = editingHere ? editing : control;
        if (!from && stopLeftOrder(layer))
            moveFocusFromPlace(layer, m_stopPlace, forward);
        else
            moveFocus(layer, from, forward);
        return true;
    }
    if (key == Qt::Key_Space && !command && control && !(modifiers & Qt::ShiftModifier)) {
        if (hardwarekeys::pressable(control))
            pressControl(control);
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !command) {
        if (editingHere)
            return false; // the input's own return key
        if (control && hardwarekeys::pressable(control)) {
            // The focus its screen put there as it appeared: Return is still the screen's own, and on a question
            // it takes no answer the screen does not take for it (a sheet's Return chooses nothing).
            // Nor does it press a bar's Back or Close the focus went to for want of any other control.
            if (control == m_placedFocus
                && (returnKey(screen) || hardwarekeys::isPrompt(layer) || hardwarekeys::inBars(control, layer)))
                return true;
            pressControl(control);
            return true;
        }
        return returnKey(screen) || inputBelow;
    }
    if (key == Qt::Key_Escape) {
        if (escape(screen))
            return true;
        return inputBelow;
    }
    if (hardwarekeys::isScrollKey(key) && !command) {
        if (editingHere) {
            // An input keeps its caret keys; a one-line field has no pages, so those scroll what holds it.
            if (qobject_cast<TextField*>(editing) && (key == Qt::Key_PageUp || key == Qt::Key_PageDown))
                return scroll(layer, editing, key) || true;
            return false;
        }
        if (modifiers & Qt::ShiftModifier)
            return inputBelow;
        if (control && moveInGroup(layer, control, key)) {
            m_keyboardInUse = true;
            m_placedFocus = nullptr;
            return true;
        }
        return scroll(layer, focused, key) || inputBelow;
    }
    if (inputBelow && hardwarekeys::types(event))
        return true;
    return false;
}

bool HardwareKeys::handleInDialog(QWidget* dialogWidget, QKeyEvent* event)
{
    auto* dialog = static_cast<QDialog*>(dialogWidget);
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    QWidget* focused = QApplication::focusWidget();
    const bool focusInside = hardwarekeys::inside(dialog, focused);
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QList<QWidget*> controls;
        for (QWidget* widget : dialog->findChildren<QWidget*>()) {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && hardwarekeys::shows(widget))
                controls.append(widget);
        }
        controls = hardwarekeys::inReadingOrder(dialog, controls);
        if (controls.isEmpty())
            return true;
        const bool forward = key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
        const qsizetype at = focusInside ? controls.indexOf(focused) : -1;
        const qsizetype count = controls.size();
        const qsizetype next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
        controls.at(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    if (key == Qt::Key_Escape) {
        dialog->reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QAbstractButton*>(focused); button && focusInside) {
            button->click();
            return true;
        }
        if (focusInside && qobject_cast<QLineEdit*>(focused))
            return false; // the dialog's default button, as Qt presses it
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isDefault() && button->isEnabled() && button->isVisible()) {
                button->click();
                return true;
            }
        }
        return true;
    }
    // Nothing typed reaches the screen under the dialog.
    return !focusInside && hardwarekeys::types(event);
}

namespace hardwarekeys {

// The list holding `input` (inside `layer`) that moves up and down, if one does.
ScrollView* listHolding(QWidget* layer, QWidget* input)
{
    for (QWidget* w = input->parentWidget(); w && w != layer->parentWidget(); w = w->parentWidget()) {
        if (auto* list = qobject_cast<ScrollView*>(w);
            list && (list->scrollsForKey(Qt::Key_PageDown) || list->scrollsForKey(Qt::Key_PageUp)))
            return list;
    }
    return nullptr;
}

// The screen on top, and the top of its stacks: an input that refuses the caret may show its own picker in its
// place (presented over it, or pushed on its stack), as a tap on it does.
QPair<QWidget*, ViewController*> onTop(QWidget* layer)
{
    auto* screen = qobject_cast<Screen*>(layer->window());
    if (!screen)
        return {};
    ViewController* controller = HardwareKeys::layerController(screen);
    return { HardwareKeys::topLayer(screen), controller ? ViewController::topMostViewController(controller) : nullptr };
}

} // namespace hardwarekeys

namespace hardwarekeys {

const char* const walksWholeList = "veltmoorTabWalksWholeList";
// The rows of a list seen holding a field (HardwareKeys::rowMade).
const char* const fieldRows = "veltmoorTabFieldRows";

} // namespace hardwarekeys

void HardwareKeys::letTabWalkWholeList(QWidget* list)
{
    if (list)
        list->setProperty(hardwarekeys::walksWholeList, true);
}

bool HardwareKeys::moveFocusBeyondList(QWidget* layer, QWidget* from, bool forward)
{
    ScrollView* list = hardwarekeys::listHolding(layer, from);
    auto* fromInput = dynamic_cast<TextInput*>(from);
    // A page of sections walks on to its controls as well; any other list to its fields alone.
    const bool controls = list && list->property(hardwarekeys::walksWholeList).toBool();
    if (!fromInput && !controls)
        return false;
    const auto stops = [&] { return controls ? focusOrder(layer) : tabOrder(layer); };
    // A line at a time: a page could pass over a row of fields entirely.
    const int page = forward ? Qt::Key_Down : Qt::Key_Up;
    if (!list || !list->scrollsForKey(page) || !list->contentView()->isAncestorOf(from))
        return false;
    const auto contentTop = [list](const QWidget* widget) { return hardwarekeys::laidOutPlace(list, widget).top(); };
    const double fromTop = contentTop(from);
    const QRectF fromRow = hardwarekeys::slotIn(list, from).second;
    // In the row of the one left: a row or cell that is a stop itself comes before what it holds.
    const auto holds = [&](QWidget* outer, QWidget* inner) {
        return outer->isAncestorOf(inner) && hardwarekeys::slotIn(list, outer).second == fromRow;
    };
    // Further along than the one left, by the reading order's lines: below its middle, or above it by half of its
    // own height (its middle above the other's top: a tall row left by Shift+Tab is not one line with the rows
    // above it).
    const auto beyond = [&](QWidget* stop) {
        if (!list->contentView()->isAncestorOf(stop) || stop == from)
            return false;
        if (holds(stop, from))
            return !forward;
        if (holds(from, stop))
            return forward;
        const double top = contentTop(stop);
        return forward ? top > fromTop + from->height() / 2.0 : top + stop->height() / 2.0 < fromTop;
    };
    // Going back, a stop whose top lies above what the list shows may have others of its row out of sight below
    // its top, between it and the one left (a row that is a stop itself, whose controls come after it).
    const auto inSight = [&](QWidget* stop) { return forward || contentTop(stop) >= list->contentOffset().y() - 0.5; };
    // The next stop the order gives is further along the same list, or in the same row (a row's controls side
    // by side): the order itself goes there. A list with no other stop in it (a filter in a list's header) holds
    // none further either.
    const QList<QWidget*> order = stops();
    const qsizetype at = order.indexOf(from);
    if (at >= 0 && order.size() > 1) {
        QWidget* next = order.at((at + (forward ? 1 : order.size() - 1)) % order.size());
        // In a page of sections, by the rows' places in the list, not the widgets' (a reused row's may still be
        // where it showed another): a row's controls side by side, or a grid's next cell on the same line.
        const auto alongRows = [&] {
            const QRectF nextRow = hardwarekeys::slotIn(list, next).second;
            return forward ? !hardwarekeys::slotBefore(nextRow, fromRow) : !hardwarekeys::slotBefore(fromRow, nextRow);
        };
        if ((beyond(next) || (controls && list->contentView()->isAncestorOf(next) && alongRows()))
            && (!list->contentView()->isAncestorOf(next) || inSight(next)))
            return false;
    }
    if (std::none_of(order.begin(), order.end(),
            [&](QWidget* input) { return input != from && list->contentView()->isAncestorOf(input); }))
        return false;
    // A list makes the rows it shows: its fields past its edge come to be as it is moved there.
    // The field's editing ends first, while its row is still its own: moved out of sight, a row is made again
    // for another place of the list, and what the field held would be read from the row made there.
    if (fromInput && !fromInput->resignFirstResponder())
        return true; // the field keeps the caret (its delegate says so)
    const QPointer<QWidget> left(from);
    const QPointF before = list->contentOffset();
    // The next stop a page's list holds lies within a screen or two of the one left.
    const double reach = 2 * std::max(list->height(), 1);
    for (int lines = 0; lines < 400 && list->scrollsForKey(page)
         && std::abs(list->contentOffset().y() - before.y()) <= reach;
         ++lines) {
        list->scrollForKey(page);
        list->layoutIfNeeded();
        // The nearest row after the one left (before it, that row's last stop first).
        QList<QWidget*> candidates;
        for (QWidget* stop : stops()) {
            if (stop != left && beyond(stop) && inSight(stop))
                candidates.append(stop);
        }
        if (!forward)
            std::reverse(candidates.begin(), candidates.end());
        std::stable_sort(candidates.begin(), candidates.end(), [&](QWidget* a, QWidget* b) {
            return forward ? contentTop(a) < contentTop(b) : contentTop(a) > contentTop(b);
        });
        const auto shown = hardwarekeys::onTop(layer);
        for (QWidget* stop : std::as_const(candidates)) {
            auto* input = dynamic_cast<TextInput*>(stop);
            if (input ? input->becomeFirstResponder() : takeFocus(stop, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason)) {
                hardwarekeys::scrollToShow(layer, stop);
                rememberStop(layer, stop);
                return true;
            }
            // One that showed its own picker in its place did what a tap does: the keys are that one's now.
            if (hardwarekeys::onTop(layer) != shown)
                return true;
        }
    }
    // None beyond it: the list as it stood and the field editing again, for the reading order to come round.
    list->setContentOffset(before);
    list->layoutIfNeeded();
    if (left) {
        if (auto* input = dynamic_cast<TextInput*>(left.data()))
            input->becomeFirstResponder();
    }
    return false;
}

namespace hardwarekeys {

bool bringBackKeptRow(QWidget* list)
{
    const QVariantList place = isModelList(list) ? list->property(keptFocusRow).toList() : QVariantList();
    if (place.size() < 2)
        return false;
    const IndexPath path(place.at(0).toInt(), place.at(1).toInt());
    if (auto* table = qobject_cast<TableView*>(list)) {
        if (path.section >= table->numberOfSections() || path.row >= table->numberOfRows(path.section))
            return false;
        table->scrollToRow(path, TableView::ScrollPosition::none, false);
    } else if (auto* grid = qobject_cast<CollectionView*>(list)) {
        if (!grid->layoutAttributesForItem(path))
            return false;
        grid->scrollToItem(path, CollectionView::ScrollPosition::none, false);
    }
    static_cast<ScrollView*>(list)->layoutIfNeeded();
    return QApplication::focusWidget() != list;
}

} // namespace hardwarekeys

void HardwareKeys::rowLeaving(QWidget* list, QWidget* cell, int section, int row)
{
    QWidget* focused = QApplication::focusWidget();
    if (!list || !cell || !focused || (focused != cell && !cell->isAncestorOf(focused)))
        return;
    // A field editing keeps its own ways (its editing ends as its row goes, or the caller ended it first).
    if (hardwarekeys::inputFor(focused))
        return;
    // Where the focused view stands among the row's own: the child's place under each parent, from the row down.
    QVariantList place { section, row };
    QList<int> down;
    for (QWidget* w = focused; w != cell; w = w->parentWidget())
        down.prepend(int(w->parentWidget()->children().indexOf(w)));
    for (int at : down)
        place.append(at);
    list->setProperty(hardwarekeys::keptFocusRow, place);
    list->setFocus(Qt::OtherFocusReason);
}

void HardwareKeys::rowMade(QWidget* list, QWidget* cell, int section, int row)
{
    // Rows that hold fields make their list a form (the search form's rows, a report's): Tab walks the whole of
    // it, as a page of sections, for no arrow walks a form's fields and chips as they walk a list's rows. One
    // such row alone is a list's search field (a tag list's), above rows the arrows walk.
    if (list && cell && !list->property(hardwarekeys::walksWholeList).toBool() && hardwarekeys::holdsField(cell)) {
        QVariantList rows = list->property(hardwarekeys::fieldRows).toList();
        const QVariant here = QVariantList { section, row };
        if (!rows.contains(here))
            rows.append(here);
        list->setProperty(hardwarekeys::fieldRows, rows);
        if (rows.size() > 1)
            letTabWalkWholeList(list);
    }
    const QVariantList place = list ? list->property(hardwarekeys::keptFocusRow).toList() : QVariantList();
    if (place.size() < 2)
        return;
    QWidget* focused = QApplication::focusWidget();
    if ((focused && focused != list) || TextInput::current()) {
        // The focus went on elsewhere (a click, a key, an input that took the caret) while the row was away.
        list->setProperty(hardwarekeys::keptFocusRow, QVariant());
        return;
    }
    if (place.at(0).toInt() != section || place.at(1).toInt() != row)
        return;
    list->setProperty(hardwarekeys::keptFocusRow, QVariant());
    QWidget* target = cell;
    for (qsizetype i = 2; i < place.size() && target; ++i) {
        const QObjectList children = target->children();
        const int at = place.at(i).toInt();
        target = at >= 0 && at < children.size() ? qobject_cast<QWidget*>(children.at(at)) : nullptr;
    }
    if (target && target->isEnabled() && target->isVisibleTo(cell))
        target->setFocus(Qt::OtherFocusReason);
}

bool HardwareKeys::takeFocus(QWidget* widget, Qt::FocusReason reason)
{
    if (auto* input = dynamic_cast<TextInput*>(widget))
        return input->becomeFirstResponder();
    // A control takes the focus from the input editing, as a desktop's does: its editing ends first (unless its
    // delegate keeps it, when the focus stays).
    if (TextInput* editing = TextInput::current(); editing && !editing->resignFirstResponder())
        return true;
    widget->setFocus(reason);
    return true;
}

namespace hardwarekeys {

// Where `widget` lies in `scroller`'s content: as a list lays its rows out, where it is one.
QRectF placeIn(ScrollView* scroller, const QWidget* widget)
{
    if (isModelList(scroller))
        return laidOutPlace(scroller, widget);
    return QRectF(widget->mapTo(scroller->contentView(), QPoint(0, 0)), QSizeF(widget->size()));
}

// The lists holding `widget` moved so that it shows whole, the innermost first: a page of a strip in a list's
// header is brought into the strip and the strip into the list (a control partly in sight takes the focus, and
// only the strip moved, the page left under the bar). Above the keys an input editing brings up, where they lie
// over a list (ScrollView::scrollRectToSight).
void scrollToShow(QWidget* layer, QWidget* widget)
{
    for (QWidget* w = widget->parentWidget(); w && w != layer->parentWidget(); w = w->parentWidget()) {
        if (auto* scroller = qobject_cast<ScrollView*>(w))
            scroller->scrollRectToSight(placeIn(scroller, widget));
    }
}

} // namespace hardwarekeys

bool HardwareKeys::moveFocus(QWidget* layer, QWidget* from, bool forward)
{
    if (from && moveFocusBeyondList(layer, from, forward))
        return true;
    QList<QWidget*> order = focusOrder(layer);
    if (order.isEmpty())
        return false;
    const auto nextIndex = [&] {
        const qsizetype count = order.size();
        const qsizetype at = from ? order.indexOf(from) : -1;
        return at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
    };
    qsizetype next = nextIndex();
    // Into a list walked whole (a page, a form) from outside it: at its first stop (Shift+Tab its last), the list
    // moved there, wherever it was left scrolled. It holds only the rows it shows, and from the first of those
    // the rows above them would be passed over.
    ScrollView* entered = hardwarekeys::listHolding(layer, order.at(next));
    if (entered && entered->property(hardwarekeys::walksWholeList).toBool()
        && entered->contentView()->isAncestorOf(order.at(next)) && !(from && entered->isAncestorOf(from))) {
        const double end = forward ? entered->minimumContentOffset().y() : entered->maximumContentOffset().y();
        if (entered->contentOffset().y() != end) {
            entered->setContentOffset(QPointF(entered->contentOffset().x(), end));
            entered->layoutIfNeeded();
            order = focusOrder(layer);
            if (order.isEmpty())
                return false;
            const auto inside = [entered](QWidget* stop) { return entered->contentView()->isAncestorOf(stop); };
            if (forward) {
                const auto it = std::find_if(order.begin(), order.end(), inside);
                next = it != order.end() ? it - order.begin() : nextIndex();
            } else {
                const auto it = std::find_if(order.rbegin(), order.rend(), inside);
                next = it != order.rend() ? order.rend() - it - 1 : nextIndex();
            }
        }
    }
    return focusFrom(layer, order, next, from, forward);
}

bool HardwareKeys::moveFocusFromPlace(QWidget* layer, const QRect& place, bool forward)
{
    const QList<QWidget*> order = focusOrder(layer);
    const qsizetype count = order.size();
    if (count == 0)
        return false;
    // By the reading order's rows: below the place, or in its row beside it.
    const auto after = [&](QWidget* widget) {
        const QRect at(widget->mapTo(layer, QPoint(0, 0)), widget->size());
        const int middle = at.center().y();
        if (forward)
            return middle > place.bottom() || (middle >= place.top() && at.left() > place.left());
        return middle < place.top() || (middle <= place.bottom() && at.left() < place.left());
    };
    qsizetype next = forward ? 0 : count - 1;
    if (forward) {
        const auto it = std::find_if(order.begin(), order.end(), after);
        if (it != order.end())
            next = it - order.begin();
    } else {
        const auto it = std::find_if(order.rbegin(), order.rend(), after);
        if (it != order.rend())
            next = order.rend() - it - 1;
    }
    return focusFrom(layer, order, next, nullptr, forward);
}

bool HardwareKeys::focusFrom(QWidget* layer, const QList<QWidget*>& order, qsizetype next, QWidget* from, bool forward)
{
    const qsizetype count = order.size();
    // An input that refuses to begin (its delegate says no) is passed over, as a tap on it would do nothing;
    // one that showed its own picker instead, or gave the caret to an editor of its own (a long text written
    // in a drawer over the form), as a tap on it does, keeps the keys.
    const auto shown = hardwarekeys::onTop(layer);
    for (qsizetype tried = 0; tried < count; ++tried) {
        QWidget* widget = order.at(next);
        if (widget == from)
            return false;
        if (!takeFocus(widget, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason)) {
            if (hardwarekeys::onTop(layer) != shown)
                return true;
            if (QWidget* editing = TextInput::currentWidget(); editing && editing != from && !order.contains(editing))
                return true;
        } else {
            if (hardwarekeys::onTop(layer) == shown) {
                hardwarekeys::scrollToShow(layer, widget);
                rememberStop(layer, widget);
            }
            return true;
        }
        next = (next + (forward ? 1 : count - 1)) % count;
    }
    return false;
}

void HardwareKeys::rememberStop(QWidget* layer, QWidget* stop)
{
    m_stop = stop;
    m_stopLayer = layer;
    m_stopScreen = hardwarekeys::onTop(layer).second;
    m_stopWent = false;
    m_stopPlace = QRect(stop->mapTo(layer, QPoint(0, 0)), stop->size());
}

bool HardwareKeys::stillStop(QWidget* layer, QWidget* stop)
{
    if (!stop || !hardwarekeys::inside(layer, stop))
        return false;
    auto* input = dynamic_cast<TextInput*>(stop);
    return input ? input->canBecomeFirstResponder() && hardwarekeys::shows(stop) : takesFocusAsControl(layer, stop);
}

bool HardwareKeys::stopLeftOrder(QWidget* layer) const
{
    // Forgotten once the focus moved on from it otherwise (see install).
    // On the same screen (one pushed in the same stack since starts from its first stop), the stop itself still
    // there where it stood: faded, hidden, turned off or covered, what holds it still showing. A stop gone with
    // what held it (a pane's screen taken away) leaves nothing to go on from.
    QWidget* stop = m_stop.data();
    return stop && m_stopLayer && m_stopLayer == layer && m_stopScreen && hardwarekeys::onTop(layer).second == m_stopScreen
        && hardwarekeys::inside(layer, stop) && stop->parentWidget() && stop->parentWidget()->isVisible()
        && !stillStop(layer, stop);
}

void HardwareKeys::pressControl(QWidget* control)
{
    m_keyboardInUse = true;
    const bool was = m_pressingForKey;
    m_pressingForKey = true;
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->click();
    else
        Accessibility::press(control);
    m_pressingForKey = was;
}

bool HardwareKeys::moveInGroup(QWidget* layer, QWidget* control, int key)
{
    if (auto* slider = qobject_cast<Slider*>(control)) {
        const float low = slider->minimumValue();
        const float high = slider->maximumValue();
        const float step = (high - low) / 100.0f;
        float value = slider->value();
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            value -= step;
            break;
        case Qt::Key_Right:
        case Qt::Key_Up:
            value += step;
            break;
        case Qt::Key_PageDown:
            value -= step * 10;
            break;
        case Qt::Key_PageUp:
            value += step * 10;
            break;
        case Qt::Key_Home:
            value = low;
            break;
        case Qt::Key_End:
            value = high;
            break;
        default:
            return false;
        }
        value = std::clamp(value, low, high);
        if (value != slider->value()) {
            slider->setValue(value);
            slider->sendActions(ControlEvent::valueChanged);
        }
        return true;
    }
    if (auto* segments = qobject_cast<SegmentedControl*>(control)) {
        if (key != Qt::Key_Left && key != Qt::Key_Right)
            return false;
        const int step = key == Qt::Key_Right ? 1 : -1;
        for (int i = segments->selectedSegmentIndex() + step; i >= 0 && i < segments->numberOfSegments(); i += step) {
            if (segments->isSegmentEnabled(i)) {
                segments->setSelectedSegmentIndex(i);
                segments->sendActions(ControlEvent::valueChanged);
                break;
            }
        }
        return true;
    }
    // A menu's choices: Up and Down (Left and Right in a tab bar) to the one before or after, in reading order.
    for (QWidget* w = control->parentWidget(); w && w != layer->parentWidget(); w = w->parentWidget()) {
        const Accessibility::Role role = Accessibility::role(w);
        if (role != Accessibility::Role::menu && role != Accessibility::Role::tabBar)
            continue;
        const bool across = role == Accessibility::Role::tabBar;
        const int back = across ? Qt::Key_Left : Qt::Key_Up;
        const int on = across ? Qt::Key_Right : Qt::Key_Down;
        if (key != back && key != on)
            return false;
        QList<QWidget*> choices;
        for (QWidget* candidate : focusOrder(layer)) {
            if (w->isAncestorOf(candidate))
                choices.append(candidate);
        }
        const qsizetype at = choices.indexOf(control);
        const qsizetype next = at + (key == on ? 1 : -1);
        if (at >= 0 && next >= 0 && next < choices.size())
            takeFocus(choices.at(next), Qt::OtherFocusReason);
        return true;
    }
    if (hardwarekeys::isCell(control)) {
        const bool grid = qobject_cast<CollectionViewCell*>(control) != nullptr;
        if (key == Qt::Key_Down || (grid && key == Qt::Key_Right))
            return moveInList(layer, control, true);
        if (key == Qt::Key_Up || (grid && key == Qt::Key_Left))
            return moveInList(layer, control, false);
    }
    return false;
}

bool HardwareKeys::moveInList(QWidget* layer, QWidget* cell, bool forward)
{
    ScrollView* list = hardwarekeys::listOf(cell);
    if (!list)
        return false;
    const QPointer<QWidget> from(cell);
    const QPoint at = cell->mapTo(list->contentView(), QPoint(0, 0));
    const auto placeOf = [list](QWidget* w) { return w->mapTo(list->contentView(), QPoint(0, 0)); };
    // The row after (before) the one holding the focus, by where each lies in the list.
    const auto nextCell = [&]() -> QWidget* {
        QWidget* best = nullptr;
        QPoint bestAt;
        for (QWidget* candidate : focusOrder(layer)) {
            if (candidate == from || !hardwarekeys::isCell(candidate) || hardwarekeys::listOf(candidate) != list)
                continue;
            const QPoint p = placeOf(candidate);
            const bool after = p.y() > at.y() || (p.y() == at.y() && p.x() > at.x());
            const bool before = p.y() < at.y() || (p.y() == at.y() && p.x() < at.x());
            if (forward ? !after : !before)
                continue;
            const auto key = [](const QPoint& q) { return std::pair(q.y(), q.x()); };
            if (!best || (forward ? key(p) < key(bestAt) : key(p) > key(bestAt))) {
                best = candidate;
                bestAt = p;
            }
        }
        return best;
    };
    QWidget* next = nextCell();
    // Past the rows the list has made: moved on a line at a time until the next one comes.
    const int line = forward ? Qt::Key_Down : Qt::Key_Up;
    for (int lines = 0; !next && lines < 200 && list->scrollsForKey(line); ++lines) {
        list->scrollForKey(line);
        list->layoutIfNeeded();
        next = nextCell();
    }
    if (!next)
        return true; // the list's end: the focus stays
    takeFocus(next, Qt::OtherFocusReason);
    hardwarekeys::scrollToShow(layer, next);
    rememberStop(layer, next);
    return true;
}

void HardwareKeys::focusRingMoved()
{
    shared().scheduleRingUpdate();
}

void HardwareKeys::scheduleRingUpdate()
{
    if (m_ringUpdatePending)
        return;
    m_ringUpdatePending = true;
    QTimer::singleShot(0, this, [this] {
        m_ringUpdatePending = false;
        updateRing();
    });
}

namespace hardwarekeys {

// Whether `layer` is a prompt: a question or a platform dialog.
bool isPrompt(QWidget* layer)
{
    if (qobject_cast<QDialog*>(layer) || Accessibility::role(layer) == Accessibility::Role::alert)
        return true;
    const QList<QWidget*> parts = layer->findChildren<QWidget*>();
    return std::any_of(parts.begin(), parts.end(),
        [](QWidget* part) { return Accessibility::role(part) == Accessibility::Role::alert; });
}

} // namespace hardwarekeys

void HardwareKeys::parkCaretUnderPrompt()
{
    QWidget* input = TextInput::currentWidget();
    auto* screen = input ? qobject_cast<Screen*>(input->window()) : nullptr;
    QWidget* layer = screen ? topLayer(screen) : nullptr;
    if (!layer) {
        m_parkedEditor = nullptr;
        m_parkedInput = nullptr;
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    if (!hardwarekeys::inside(layer, input)) {
        // Under the screen on top: under a prompt, its editor gives the focus up (as to a popup: the editing
        // stays, and so does what it holds).
        if (focused && (focused == input || input->isAncestorOf(focused)) && hardwarekeys::isPrompt(layer)) {
            m_parkedEditor = focused;
            m_parkedInput = input;
            layer->setFocus(Qt::PopupFocusReason);
        }
        return;
    }
    // The prompt went: the editor that gave the focus up takes it back, unless the focus went on elsewhere.
    if (m_parkedEditor && m_parkedInput == input && (!focused || !hardwarekeys::inside(layer, focused))
        && m_parkedEditor->isVisible())
        m_parkedEditor->setFocus(Qt::OtherFocusReason);
    m_parkedEditor = nullptr;
    m_parkedInput = nullptr;
}

bool HardwareKeys::screenInPlace(Screen* screen)
{
    ViewController* layer = layerController(screen);
    if (!layer)
        return true;
    for (ViewController* controller = ViewController::topMostViewController(layer); controller;
         controller = controller->parentViewController()) {
        if (controller->isBeingPresented())
            return false;
        if (auto* navigation = qobject_cast<NavigationController*>(controller); navigation && navigation->isTransitioning())
            return false;
        if (controller == layer)
            break;
    }
    return true;
}

void HardwareKeys::holdKey(Screen* screen, const QKeyEvent* event)
{
    m_heldKeys.append({ event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat() });
    if (m_heldFor)
        return;
    m_heldFor = screen;
    m_heldSince.start();
    // Until the screen is in place, looked at on each turn of the event loop: a presentation or a push runs
    // its course in a fraction of a second; held no longer than two seconds in any case, and then the keys go
    // as they would if no screen were coming.
    auto* timer = new QTimer(this);
    timer->setInterval(0);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (m_heldFor && !screenInPlace(m_heldFor) && m_heldSince.elapsed() < 2000)
            return;
        timer->deleteLater();
        // The screen's own steps as it came in (its field given the caret) run first.
        QTimer::singleShot(0, this, [this] { sendHeldKeys(); });
    });
    timer->start();
}

void HardwareKeys::sendHeldKeys()
{
    const QPointer<Screen> screen = std::exchange(m_heldFor, nullptr);
    const QList<HeldKey> keys = std::exchange(m_heldKeys, {});
    if (!screen)
        return;
    // The focus where the screen that came puts it, before its keys go.
    followScreens(screen);
    for (const HeldKey& held : keys) {
        QWidget* to = QApplication::focusWidget();
        if (!to || to->window() != screen)
            to = screen;
        QKeyEvent press(held.type, held.key, held.modifiers, held.text, held.autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, held.key, held.modifiers, held.text, held.autoRepeat);
        const QPointer<QWidget> receiver(to);
        m_sendingHeld = true;
        QApplication::sendEvent(to, &press);
        if (receiver)
            QApplication::sendEvent(receiver, &release);
        m_sendingHeld = false;
        if (!screen)
            return;
    }
}

void HardwareKeys::updateRing()
{
    parkCaretUnderPrompt();
    if (auto* shown = m_placesOf ? m_placesOf.data() : qobject_cast<Screen*>(QApplication::activeWindow());
        shown && !followScreens(shown))
        followScreensLater();
    QWidget* focused = QApplication::focusWidget();
    auto* screen = focused ? qobject_cast<Screen*>(focused->window()) : nullptr;
    QWidget* layer = screen ? topLayer(screen) : nullptr;
    QWidget* target = nullptr;
    if (layer && !qobject_cast<QDialog*>(layer)) {
        if (takesFocusAsControl(layer, focused))
            target = focused;
        else if (QWidget* input = hardwarekeys::inputFor(focused); input && hardwarekeys::inside(layer, input))
            target = input;
        else if (!hardwarekeys::inside(layer, focused) && focused != screen && !hardwarekeys::inputFor(focused)
                 && hardwarekeys::pressable(focused)) {
            // A control under the screen on top keeps no focus: the keys are the top one's now.
            focused->clearFocus();
        }
    }
    if (target)
        rememberStop(layer, target);
    if (target && (!m_keyboardInUse || !hardwarekeys::shows(target)))
        target = nullptr;
    if (m_ringControl && m_ringControl != target) {
        if (auto* old = m_ringControl->window()->findChild<FocusRing*>(QString(), Qt::FindDirectChildrenOnly))
            old->follow(nullptr, {});
    }
    m_ringControl = target;
    if (!target)
        return;
    const QRect clip(layer->mapTo(target->window(), QPoint(0, 0)), layer->size());
    if (auto* group = dynamic_cast<KeyGroup*>(target)) {
        // Around the part holding the focus, within the control.
        const QRect within(target->mapTo(target->window(), QPoint(0, 0)), target->size());
        FocusRing::of(target->window())->follow(target, clip & within, group->keyGroupFocusRect());
        return;
    }
    FocusRing::of(target->window())->follow(target, clip);
}

bool HardwareKeys::scroll(QWidget* layer, QWidget* focused, int key)
{
    auto scrollerAt = [layer, key](QWidget* from) -> ScrollView* {
        for (QWidget* w = from; w; w = w->parentWidget()) {
            if (auto* scroller = qobject_cast<ScrollView*>(w); scroller && scroller->scrollsForKey(key))
                return hardwarekeys::behindVeil(scroller) ? nullptr : scroller;
            if (w == layer)
                break;
        }
        return nullptr;
    };
    ScrollView* target = nullptr;
    // Under the pointer.
    QWidget* top = layer->window();
    const QPoint pointer = top->mapFromGlobal(m_pointerKnown ? m_pointer.toPoint() : QCursor::pos());
    if (top->rect().contains(pointer)) {
        if (QWidget* under = top->childAt(pointer); hardwarekeys::inside(layer, under))
            target = scrollerAt(under);
    }
    // Holding the focus.
    if (!target && hardwarekeys::inside(layer, focused))
        target = scrollerAt(focused);
    // The largest the screen shows.
    if (!target) {
        qint64 largest = 0;
        for (ScrollView* scroller : layer->findChildren<ScrollView*>()) {
            if (!scroller->scrollsForKey(key) || !hardwarekeys::shows(scroller) || hardwarekeys::behindVeil(scroller))
                continue;
            const QRect shown = scroller->visibleRegion().boundingRect();
            const qint64 area = qint64(shown.width()) * shown.height();
            if (area > largest) {
                largest = area;
                target = scroller;
            }
        }
    }
    if (!target)
        return false;
    target->scrollForKey(key);
    return true;
}

bool HardwareKeys::escape(Screen* screen)
{
    // A menu the screen on top shows within itself, over its content, is closed first.
    if (QWidget* menu = menuOnTop(screen)) {
        for (const ScreenMenu& open : std::as_const(m_menus)) {
            if (open.menu == menu && open.close) {
                const std::function<void()> close = open.close;
                close();
                return true;
            }
        }
    }
    ViewController* layer = layerController(screen);
    if (!layer)
        return false;
    ViewController* top = ViewController::topMostViewController(layer);
    for (ViewController* controller = top; controller; controller = controller->parentViewController()) {
        if (controller->performEscapeKeyCommand())
            return true;
        if (controller == layer)
            break;
    }
    // As the left button of the bar closes it: its close button, or Back.
    if (NavigationController* navigation = top->navigationController();
        navigation && !navigation->isNavigationBarHidden() && hardwarekeys::shownInWindow(navigation->navigationBar())) {
        if (hardwarekeys::press(top->navigationItem()->leftBarButtonItem()))
            return true;
        if (navigation->navigationBar()->pressBackButton())
            return true;
    }
    // Presented with neither: dismissed where a tap beside it would dismiss it (a popover, a sheet that asks
    // for it), asking the same. A screen that only its own buttons close stays.
    PresentationController* presentation = layer->presentationController();
    if (presentation && !layer->isBeingPresented()
        && (presentation->dismissesOnOutsideTap()
            || presentation->presentationStyle() == ModalPresentationStyle::popover)) {
        const PopoverOptions& options = layer->popoverOptions();
        if (options.shouldDismiss && !options.shouldDismiss())
            return true;
        layer->dismiss(true);
        return true;
    }
    return false;
}

std::optional<QRectF> HardwareKeys::focusedRectIn(const ScrollView* scroller)
{
    QWidget* focused = QApplication::focusWidget();
    if (!scroller || !focused)
        return std::nullopt;
    QWidget* input = hardwarekeys::inputFor(focused);
    QWidget* held = input ? input : focused;
    QWidget* content = scroller->contentView();
    if (!content->isAncestorOf(held) || !held->isVisibleTo(content))
        return std::nullopt;
    return hardwarekeys::placeIn(const_cast<ScrollView*>(scroller), held);
}

bool HardwareKeys::passReturnToScreen(QWidget* from)
{
    auto* screen = from ? qobject_cast<Screen*>(from->window()) : nullptr;
    return screen && shared().returnKey(screen);
}

bool HardwareKeys::returnKey(Screen* screen)
{
    ViewController* layer = layerController(screen);
    if (!layer)
        return false;
    for (ViewController* controller = ViewController::topMostViewController(layer); controller;
         controller = controller->parentViewController()) {
        if (controller->performReturnKeyCommand())
            return true;
        if (controller == layer)
            break;
    }
    return false;
}

} // namespace platform

namespace platform {

namespace hardwarekeys {

const char* const destructive = "veltmoorDestructive";

// Inside the bars around a screen's content (its navigation bar, a tab bar), up to `layer`.
bool inBars(const QWidget* widget, const QWidget* layer)
{
    for (const QWidget* w = widget->parentWidget(); w && w != layer; w = w->parentWidget()) {
        if (qobject_cast<const NavigationBar*>(w) || Accessibility::role(w) == Accessibility::Role::tabBar)
            return true;
    }
    return false;
}

// Whether `widget` has gone from `screen`'s display: deleted, taken off its window, or hidden.
bool goneFrom(const QWidget* widget, const Screen* screen)
{
    return !widget || widget->window() != screen || !widget->isVisibleTo(screen);
}

// Whether `controller` is shown from one of `screen`'s windows: its root is a window's.
bool shownFrom(Screen* screen, ViewController* controller)
{
    ViewController* root = controller->rootAncestor();
    const QList<Window*> windows = screen->windows();
    return std::any_of(windows.begin(), windows.end(), [root](Window* window) { return window->rootViewController() == root; });
}

// A screen presented in `screen`'s windows still closing (its dismissal running).
bool oneClosing(Screen* screen)
{
    for (Window* window : screen->windows()) {
        for (ViewController* controller = window->rootViewController(); controller;
             controller = controller->presentedViewController()) {
            if (controller->isBeingDismissed())
                return true;
        }
    }
    return false;
}

} // namespace hardwarekeys

void HardwareKeys::markDestructive(QWidget* control, bool destructive)
{
    if (control)
        control->setProperty(hardwarekeys::destructive, destructive);
}

bool HardwareKeys::focusSettled()
{
    const HardwareKeys& keys = shared();
    return !keys.m_placeWait && !keys.m_ringUpdatePending;
}

void HardwareKeys::menuOpened(
    QWidget* menu, QWidget* opener, std::function<void()> close, std::function<QWidget*()> first)
{
    HardwareKeys& keys = shared();
    if (!menu || !keys.m_installed)
        return;
    keys.m_menus.removeIf([menu](const ScreenMenu& open) { return !open.menu || open.menu == menu; });
    keys.m_menus.append({ menu, opener, std::move(close) });
    keys.m_menuOpenedAtInput = keys.m_inputs;
    keys.focusIntoMenu(menu, opener, std::move(first), 0);
}

void HardwareKeys::focusIntoMenu(
    const QPointer<QWidget>& menu, const QPointer<QWidget>& opener, std::function<QWidget*()> first, int looks)
{
    // Not once a key or a click came since it opened (the user moved the focus), nor once it has closed.
    if (!menu || m_inputs != m_menuOpenedAtInput
        || std::none_of(m_menus.cbegin(), m_menus.cend(), [&](const ScreenMenu& open) { return open.menu == menu; }))
        return;
    auto* screen = qobject_cast<Screen*>(menu->window());
    QWidget* layer = screen ? topLayer(screen) : nullptr;
    if (!layer || !hardwarekeys::inside(layer, menu))
        return;
    // Nor where the focus already went into it, nor from a field being typed into.
    QWidget* focused = QApplication::focusWidget();
    if (focused && focused != opener && hardwarekeys::inside(menu, focused) && takesFocusAsControl(layer, focused))
        return;
    if (QWidget* editing = TextInput::currentWidget(); editing && hardwarekeys::inside(layer, editing))
        return;
    QWidget* named = first ? first() : nullptr;
    QWidget* chosen = named && hardwarekeys::inside(menu, named) && takesFocusAsControl(layer, named) ? named : nullptr;
    for (QWidget* widget : chosen || named ? QList<QWidget*>() : focusOrder(layer)) {
        if (hardwarekeys::inside(menu, widget) && widget != opener && !dynamic_cast<TextInput*>(widget)
            && !widget->property(hardwarekeys::destructive).toBool() && takesFocusAsControl(layer, widget)) {
            chosen = widget;
            break;
        }
    }
    if (!chosen) {
        // Still coming out (its entries under its edge): looked at again every hundredth of a second, for three
        // seconds at most.
        if (looks < 300)
            QTimer::singleShot(10, this, [this, menu, opener, first = std::move(first), looks] {
                focusIntoMenu(menu, opener, first, looks + 1);
            });
        return;
    }
    chosen->setFocus(Qt::OtherFocusReason);
    rememberStop(layer, chosen);
    m_placedFocus = nullptr;
    scheduleRingUpdate();
}

QWidget* HardwareKeys::menuOnTop(Screen* screen, QWidget** opener)
{
    HardwareKeys& keys = shared();
    keys.m_menus.removeIf([](const ScreenMenu& open) { return !open.menu; });
    QWidget* shown = screen ? topLayer(screen) : nullptr;
    for (qsizetype i = keys.m_menus.size() - 1; shown && i >= 0; --i) {
        const ScreenMenu& open = keys.m_menus.at(i);
        if (open.menu->window() == screen && hardwarekeys::inside(shown, open.menu) && hardwarekeys::shows(open.menu)) {
            if (opener)
                *opener = open.opener;
            return open.menu;
        }
    }
    return nullptr;
}

void HardwareKeys::menuClosed(QWidget* menu)
{
    HardwareKeys& keys = shared();
    const auto at = std::find_if(keys.m_menus.cbegin(), keys.m_menus.cend(),
        [menu](const ScreenMenu& open) { return open.menu && open.menu == menu; });
    if (at == keys.m_menus.cend())
        return;
    const QPointer<QWidget> opener = at->opener;
    keys.m_menus.erase(at);
    keys.focusBackFromMenu(menu, opener);
}

void HardwareKeys::focusBackFromMenu(const QPointer<QWidget>& menu, const QPointer<QWidget>& opener, int looks)
{
    auto* screen = menu && opener ? qobject_cast<Screen*>(opener->window()) : nullptr;
    QWidget* layer = screen ? topLayer(screen) : nullptr;
    if (!layer)
        return;
    if (looks == 0) {
        // Back on the opener where the focus was in the menu, or on nothing that shows (the opener hid as the menu
        // came), and no field is being typed into.
        QWidget* focused = QApplication::focusWidget();
        const bool lost = !focused || focused == screen || !focused->isVisible() || hardwarekeys::inside(menu, focused)
            || !takesFocusAsControl(layer, focused);
        if (!lost || (TextInput::currentWidget() && hardwarekeys::inside(layer, TextInput::currentWidget())))
            return;
        m_menuClosedAtInput = m_inputs;
        m_menuReturn = opener;
        m_menuReturnSince.start();
    } else if (m_inputs != m_menuClosedAtInput) {
        return; // a key or a click came meanwhile: the focus is where it put it
    }
    const bool onTop = hardwarekeys::inside(layer, opener);
    if (!onTop) {
        // Under another screen come meanwhile (the progress of what the menu chose): the focus comes back to the
        // opener as its screen comes back on top.
        for (Place& place : m_places) {
            if (place.layer && place.layer != layer && hardwarekeys::inside(place.layer, opener)) {
                place.focus = opener;
                place.clicked = false;
            }
        }
    }
    if (!onTop || !takesFocusAsControl(layer, opener)) {
        // Still fading back in, hidden or covered while what the menu chose loads: looked at again every hundredth
        // of a second, for five seconds at most, whatever took the focus meanwhile without a key or a click (the row
        // chosen went with its menu, the screen came back from under the progress).
        if (looks < 500)
            QTimer::singleShot(10, this, [this, menu, opener, looks] { focusBackFromMenu(menu, opener, looks + 1); });
        return;
    }
    for (Place& place : m_places) {
        if (place.layer == layer && hardwarekeys::inside(layer, opener)) {
            place.focus = opener;
            place.clicked = false;
        }
    }
    if (QApplication::focusWidget() == opener)
        return;
    opener->setFocus(Qt::OtherFocusReason);
    rememberStop(layer, opener);
    m_placedFocus = nullptr;
    scheduleRingUpdate();
}

QWidget* HardwareKeys::firstControlOf(QWidget* layer, QWidget* content, ViewController* appeared) const
{
    QWidget* within = appeared ? appeared->viewIfLoaded() : content;
    if (!within || !hardwarekeys::inside(content, within))
        return nullptr;
    // What the screen names (a question its safe answer), up to the screen on top.
    for (ViewController* controller = appeared; controller && controller->viewIfLoaded();
         controller = controller->parentViewController()) {
        if (QWidget* own = controller->keyFocusOnAppearing())
            return hardwarekeys::inside(content, own) ? own : nullptr;
        if (controller->viewIfLoaded() == content)
            break;
    }
    // No field is begun for it: a field edits only when clicked, reached by a key or asked by its screen (a sheet
    // of one field), and on the phone a number field's editing puts its pad over half the screen. A bar's button
    // (Back, Close) only where the content has no control (a list whose rows are still to come).
    QWidget* inBar = nullptr;
    for (QWidget* widget : focusOrder(layer)) {
        if (dynamic_cast<TextInput*>(widget) || widget->property(hardwarekeys::destructive).toBool()
            || !takesFocusAsControl(layer, widget))
            continue;
        const bool bar = hardwarekeys::inBars(widget, layer);
        if (!bar && hardwarekeys::inside(within, widget))
            return widget;
        if (bar && !inBar)
            inBar = widget;
    }
    return inBar;
}

void HardwareKeys::screenAppeared(ViewController* appeared)
{
    HardwareKeys& keys = shared();
    if (!keys.m_installed)
        return;
    keys.m_appeared = appeared;
    keys.m_appearedAtInput = keys.m_inputs;
    keys.followScreensLater();
}

void HardwareKeys::screensChanged()
{
    HardwareKeys& keys = shared();
    if (keys.m_installed)
        keys.followScreensLater();
}

void HardwareKeys::followScreensLater()
{
    if (m_placeWait)
        return;
    m_placeWaitSince.start();
    // Looked at every hundredth of a second (a busy turn of the loop would starve the animation it waits for)
    // until the screen on top stands: a presentation or a push runs its course in a fraction of a second; no
    // longer than three seconds.
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    m_placeWait = timer;
    connect(timer, &QTimer::timeout, this, &HardwareKeys::lookForPlace);
    timer->start();
}

void HardwareKeys::lookForPlace()
{
    if (!m_placeWait)
        return;
    auto* screen = qobject_cast<Screen*>(QApplication::activeWindow());
    if (!screen)
        screen = m_placesOf ? m_placesOf.data() : Screen::main();
    const bool stands = !screen || followScreens(screen);
    if (!stands && m_placeWaitSince.elapsed() < 3000)
        return;
    // Given up on (nothing on it could take the focus): the ring's update below asks no new wait for it, which
    // would poll a screen that stands for ever. The next screen that comes or goes looks again.
    if (!stands && !m_places.isEmpty())
        m_places.last().settled = true;
    m_appeared = nullptr;
    // Ended at once: a screen that comes or goes from here on asks a wait of its own.
    QTimer* timer = std::exchange(m_placeWait, nullptr);
    timer->stop();
    timer->deleteLater();
    // The ring where the focus now is; a control under the screen on top lets the focus go.
    scheduleRingUpdate();
}

bool HardwareKeys::followScreens(Screen* screen)
{
    using hardwarekeys::inside;
    QWidget* layer = topLayer(screen);
    if (!layer)
        return true;
    const bool dialog = qobject_cast<QDialog*>(layer) != nullptr;
    ViewController* layerScreen = dialog ? nullptr : layerController(screen);
    ViewController* top = layerScreen ? ViewController::topMostViewController(layerScreen) : nullptr;
    QWidget* content = top && top->viewIfLoaded() && inside(layer, top->viewIfLoaded()) ? top->viewIfLoaded() : layer;
    // Another screen, or a window holding another root (the screens of before are no longer shown): begun anew.
    if (m_placesOf != screen
        || (!m_places.isEmpty() && m_places.first().top && !hardwarekeys::shownFrom(screen, m_places.first().top))) {
        m_places.clear();
        m_placesOf = screen;
    }
    // The window's own focus while another window has the activation (a display's window manager may give it
    // away for a moment): what it gives back on its activation.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != screen)
        focused = screen->focusWidget();
    // What holds the focus in `content` as a user sees it: a control of it, or a field of it editing.
    const auto holdsFocus = [&](QWidget* widget) {
        if (!widget || !inside(content, widget))
            return false;
        if (takesFocusAsControl(layer, widget))
            return true;
        QWidget* input = hardwarekeys::inputFor(widget);
        return input && hardwarekeys::shows(input) && inside(content, input);
    };
    // A place whose layer went (a sheet closed and deleted) is none of these; it counts as gone above the one that
    // comes back.
    const auto same = [&](const Place& place) { return place.layer && place.layer == layer && place.top == top; };
    if (!m_places.isEmpty() && !same(m_places.last()))
        m_places.last().left = true;
    if (!m_places.isEmpty() && same(m_places.last()) && m_places.last().settled && !m_places.last().left) {
        if (holdsFocus(focused)) {
            m_appeared = nullptr;
            if (m_places.last().focus != focused) {
                m_places.last().focus = focused;
                m_places.last().clicked = false;
            }
            return true;
        }
        // A screen appeared inside the one on top (a pane's, a panel's, a child's) while the focus is on nothing
        // there: its first control, once it has one (its rows may come with an answer).
        // (Nor where a key or a click came since it appeared: that moved the focus itself.)
        if (!m_appeared || dialog || hardwarekeys::isPrompt(layer) || m_inputs != m_appearedAtInput) {
            m_appeared = nullptr;
            return true;
        }
        QWidget* shown = m_appeared->viewIfLoaded();
        if (!shown || !inside(content, shown)) {
            m_appeared = nullptr;
            return true;
        }
        if (!shown->isVisibleTo(screen))
            return false; // shown once its panel slides in
        // A field it began as it appeared (a sheet of one field) has the caret, though not yet the Qt focus.
        if (QWidget* editing = TextInput::currentWidget(); editing && inside(content, editing)) {
            m_appeared = nullptr;
            return true;
        }
        // One with none of its own (its rows still to come, a pane's screen covered) leaves it on the first of the
        // screen on top.
        QWidget* chosen = firstControlOf(layer, content, m_appeared);
        if (!chosen)
            chosen = firstControlOf(layer, content, nullptr);
        if (!chosen || !takesFocusAsControl(layer, chosen))
            return false;
        m_appeared = nullptr;
        chosen->setFocus(Qt::OtherFocusReason);
        rememberStop(layer, chosen);
        m_places.last().focus = chosen;
        m_places.last().clicked = false;
        m_placedFocus = chosen;
        return true;
    }
    // Still coming in (its own focus, given as it appeared, not yet given: a calendar's day, a field begun again), or
    // what closed over it still on the display: looked at again once it stands.
    // (Only a screen new to the keys waits for its appearance to end: one come back from under a sheet may still
    // read as appearing once the sheet has gone.)
    const bool seenBefore = std::any_of(m_places.cbegin(), m_places.cend(), same);
    if (!screenInPlace(screen) || hardwarekeys::oneClosing(screen) || hardwarekeys::goneFrom(content, screen)
        || (!seenBefore && top && top->appearanceState() == ViewController::AppearanceState::appearing)) {
        return false;
    }
    const qsizetype back = std::find_if(m_places.cbegin(), m_places.cend(), same) - m_places.cbegin();
    const bool cameBack = back < m_places.size();
    // What a closed screen laid over the window (a sheet's dimming) still covering the control to come back to.
    if (cameBack) {
        QWidget* was = m_places.at(back).focus;
        if (was && was->isVisible() && inside(content, was) && !hardwarekeys::tapReaches(was))
            return false;
    }
    if (cameBack) {
        // The screen that closed (the last one the keys were on) has gone from the display: those between were
        // left long ago.
        if (back + 1 < m_places.size()) {
            const Place& above = m_places.last();
            QWidget* shown = above.top && above.top->viewIfLoaded() ? above.top->viewIfLoaded() : above.layer.data();
            if (!hardwarekeys::goneFrom(shown, screen) && shown != content && !inside(shown, content))
                return false;
        }
        // A field of the screen that closed still editing as it went gives its editing up first: its ending would
        // otherwise take the focus from where it comes back to. Only a field of a screen that closed: one another
        // screen began meanwhile (a prompt laid in while a progress window stood) keeps its caret.
        if (QWidget* editing = TextInput::currentWidget(); editing && !inside(layer, editing)) {
            if (hardwarekeys::goneFrom(editing, screen) && editing->window() == screen)
                TextInput::endEditing(editing, true); // its screen went before it stood
            for (qsizetype k = back + 1; TextInput::currentWidget() == editing && k < m_places.size(); ++k) {
                const Place& closed = m_places.at(k);
                QWidget* view = closed.top && closed.top->viewIfLoaded() ? closed.top->viewIfLoaded() : closed.layer.data();
                if (view && inside(view, editing)) {
                    TextInput::endEditing(editing, true);
                    break;
                }
            }
        }
        m_places.resize(back + 1);
    } else {
        m_places.removeIf([](const Place& place) { return !place.layer; });
        m_places.append({ layer, top, nullptr, false });
    }
    Place& place = m_places.last();
    place.settled = true;
    place.left = false;
    // An input left editing under the screen keeps its editing (and takes the focus back as it comes on top
    // again), as under a popup.
    const Qt::FocusReason reason = TextInput::current() ? Qt::PopupFocusReason : Qt::OtherFocusReason;
    if (dialog)
        return true; // a platform dialog puts its own focus
    // A field the screen gave the caret, a view it gave the focus itself as it appeared (a calendar its chosen
    // day, a form the field it begins again as it comes back), or what the focus went to meanwhile (the caret
    // given back to a field under a question that closed; a key pressed once the screen stood, to its bar's
    // buttons as well), keeps it.
    // (On coming back, a control the focus went to as the closed screen's field ended, not by a key or a click on
    // this screen, gives way to what held it before.)
    QWidget* was = place.focus;
    // The button of a menu closed just now, with no key or click since: the focus goes back to it, waited for while
    // it hides (what the menu chose loading under a progress window), a few seconds at most.
    if (cameBack && was && was == m_menuReturn && m_inputs == m_menuClosedAtInput && inside(content, was)
        && m_menuReturnSince.isValid() && m_menuReturnSince.elapsed() < 3000) {
        if (!holdsFocus(was)) {
            place.settled = false;
            return false;
        }
        if (focused != was) {
            was->setFocus(reason);
            rememberStop(layer, was);
        }
        m_placedFocus = nullptr;
        return true;
    }
    const bool wasShown = cameBack && was && was != focused && holdsFocus(was) && !hardwarekeys::inputFor(was);
    const bool movedHere = !cameBack || !wasShown || m_lastInputTop == top || hardwarekeys::inputFor(focused);
    if ((holdsFocus(focused) && movedHere)
        || (focused && focused != content && inside(content, focused) && focused->isVisible()
            && (!cameBack || hardwarekeys::inputFor(focused)))) {
        place.focus = focused;
        // A control the window's own activation focused is Tab's stop as one placed here is.
        if (!cameBack && takesFocusAsControl(layer, focused) && m_lastInputTop != top)
            rememberStop(layer, focused);
        return true;
    }
    // A field of it begun as it was made, which takes the focus once it shows (a sheet of one field).
    if (QWidget* editing = TextInput::currentWidget(); editing && inside(content, editing)) {
        place.focus = editing;
        return true;
    }
    // Back on what held it, or was clicked last, while it shows there. A field whose editing its screen ended as
    // it left is not begun again (its screen begins it where it means to, its number pad would come back).
    if (was && holdsFocus(was)
        && (!hardwarekeys::inputFor(was) || hardwarekeys::inputFor(was) == TextInput::currentWidget())) {
        was->setFocus(reason);
        m_placedFocus = place.clicked ? was : nullptr;
        return true;
    }
    // What the screen names, else its first control that deletes nothing, outside its bars; a question names its
    // own (none of its answers is taken for it).
    QWidget* chosen = nullptr;
    bool named = false;
    for (ViewController* controller = top; controller && controller->viewIfLoaded();
         controller = controller->parentViewController()) {
        if (QWidget* own = controller->keyFocusOnAppearing()) {
            chosen = own;
            named = true;
            break;
        }
        if (controller == layerScreen)
            break;
    }
    if (!named && !hardwarekeys::isPrompt(layer))
        chosen = firstControlOf(layer, content, nullptr);
    if (!chosen || !takesFocusAsControl(layer, chosen)) {
        // Nothing to take the focus yet: what closed may still lie over its controls (a sheet's dimming, which
        // takes their taps), a panel's may still be sliding in; looked at again until one can.
        if (!named) {
            place.settled = false;
            return false;
        }
        return true;
    }
    chosen->setFocus(reason);
    // Tab goes on from its place should it leave the order (faded, hidden) before a key moved it.
    rememberStop(layer, chosen);
    place.focus = chosen;
    place.clicked = false;
    m_placedFocus = chosen;
    return true;
}

} // namespace platform
