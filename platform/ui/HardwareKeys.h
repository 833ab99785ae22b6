#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QTimer>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace platform {

class Screen;
class ScrollView;
class ViewController;

// A control that holds parts of its own and answers keys of its own while it holds the focus (a map: its pins,
// its pan and zoom). It is one stop in the Tab order; its keys come to it before the rules below, and what it
// does not take goes on to them.
class KeyGroup
{
public:
    virtual ~KeyGroup() = default;
    // A key pressed while the control holds the focus: true when it took it.
    virtual bool keyGroupKeyPressed(QKeyEvent* event) = 0;
    // Where the ring goes, in the control's own coordinates: around the part holding the focus (empty: around
    // the whole control).
    virtual QRect keyGroupFocusRect() const { return {}; }
};

// A hardware keyboard attached to the device, as the platform answers it for every screen alike, its full
// keyboard access on:
//
// - Every enabled control of the screen on top that shows takes the focus: its text inputs, and every view a
//   tap presses (buttons, bar buttons, rows and cells that take a choice, switches, check boxes, chips, menu
//   entries: what the screen reader may press, Accessibility::isPressable), sliders and segmented controls.
//   Tab and Shift+Tab move the focus to the next or previous of them in reading order (top to bottom, then
//   left to right), round at the ends; never into a screen under it. A list of rows (a table, a grid) is one
//   block of that order, where the list begins: its rows as the list lays them out, each row's controls in
//   reading order, whichever rows it has made again from its pool. A list's fields past its edge (rows it has
//   not made yet) come next, the list moved to them, and in a form laid out as a list (rows of it hold fields)
//   its controls too; a control out of a list's sight is scrolled to, above the keys an input editing brings up.
//   Those keys (a number field's pad) and a list's row sliding over another to its place cover nothing: they are
//   of the moment. A list whose size or insets change under the focus keeps the focused view in sight.
//   The focus is Qt's own, so the screen reader reports the same; a control that holds it is drawn with the
//   ring (FocusRing) once a key moved it, until the next click.
// - Space and Return press the control holding the focus (as a tap does). The arrows move within its
//   group: Up and Down (Left and Right) to the list's next row or cell, the list moved on to rows it has not
//   made yet; Left and Right to a segmented control's next segment; the arrows, Page Up/Down, Home and End
//   move a slider by a step, a tenth, or to its ends.
// - Return and Enter belong to the input editing (its return key keeps its own action); with none editing
//   nor a control focused they go to the screen on top (an alert runs its preferred action). Escape goes to the screen
//   on top (an alert runs its cancel action); one that takes neither is closed as the left button of its bar (its close
//   button, or Back) closes it, asking what that asks, or dismissed when it was presented with no bar.
// - The arrows, Page Up/Down and Home/End scroll the scroll view under the pointer, else the one holding the
//   focus, else the largest of the screen on top, as the wheel does; an input editing keeps its caret keys.
// - Keys meant for typing never reach an input in a screen under the one on top.
// - Ctrl+Q closes the app's window as closing it from the desktop does: the application's close guard is asked
//   first (a form holding unsaved input asks the user).
//
// - A screen that comes on top (presented, pushed, a platform dialog) puts the focus, once it stands, on the field
//   it gave the caret or the view it focused as it appeared, else on what it names
//   (ViewController::keyFocusOnAppearing: a question its safe answer), else on the first control of its content
//   that deletes nothing, else on its bar's Back or Close (the first of its reading order); no field is begun
//   for it. A
//   screen shown inside the one on top (a pane's, a panel's) does the same where the focus is on nothing there.
//   Until a key moves that focus, Return stays the screen's own (a question's emphasised answer, a form's main
//   action; a question's that takes none chooses nothing, and a bar's Back or Close is not pressed); elsewhere,
//   where the screen takes none, it presses the control. A screen that comes back on top (what stood over it
//   closed, even before it stood, once it has gone from the display) has the focus back on what held it there,
//   or was clicked there last (the opener), while that shows on it; else on its first control as above.
//

// A platform dialog shown in the screen (ScreenDialog) counts as the screen on top while it stands: Tab
// moves among its controls, Return presses its focused button, Escape cancels it.
class HardwareKeys : public QObject
{
    Q_OBJECT
public:
    static HardwareKeys& shared();
    // Watches the application's key events from now on (the Screen calls it; more calls change nothing).
    void install();

    // The view that holds the screen on top of `screen`: the open platform dialog, else the view of the
    // screen presented last over the key window's root, else the key window (null without one).
    static QWidget* topLayer(Screen* screen);
    // The screen on top whose view is `layer`, if it is a screen's.
    static ViewController* layerController(Screen* screen);

    // The text inputs of `layer`, in reading order.
    static QList<QWidget*> tabOrder(QWidget* layer);
    // Everything of `layer` that Tab moves through, its text inputs and its controls, in reading order.
    static QList<QWidget*> focusOrder(QWidget* layer);
    // Whether `widget` is a control (not a text input) that takes the focus in `layer`.
    static bool takesFocusAsControl(QWidget* layer, QWidget* widget);
    // The ring goes where it now belongs (a KeyGroup's part holding the focus moved).
    static void focusRingMoved();

    // Marks `list` as a screen's page of sections (a listing's, a building's): Tab and Shift+Tab go on past its
    // edge to its controls further along, not only to its fields, the list moved to each, and come into it at
    // its first stop (Shift+Tab its last). A list of which two rows or more hold fields (a form) is marked so as
    // its rows are made. A list of rows is left as it is: Tab leaves it at the rows it shows, and the arrows walk on
    // through its rows.
    static void letTabWalkWholeList(QWidget* list);

    // A row or cell of `list` (a table's, a grid's) that holds the focus goes back to the list's pool: the list
    // holds the focus meanwhile (Qt would give it to the next widget of its chain, anywhere on the screen) and
    // keeps which of the row's views had it. A row made again for the same `row` takes it back there, in the
    // view at the same place among the row's own; one made for another row never does.
    static void rowLeaving(QWidget* list, QWidget* cell, int section, int row);
    static void rowMade(QWidget* list, QWidget* cell, int section, int row);

    // Where the view holding the focus lies in `scroller`'s content (a text input editing, or the control the keys
    // or a click gave the focus to), when it lies inside it: what the view keeps in sight as its bounds or insets
    // change under the focus.
    static std::optional<QRectF> focusedRectIn(const ScrollView* scroller);

    // Return from a one-line field whose own Return only ends its editing (a price, a keyword): handed on to the
    // screen on top of `from`'s window, as Return with no field editing goes, so that the form's main action
    // runs. False when no screen took it.
    static bool passReturnToScreen(QWidget* from);

    // A screen appeared or went (its appearance ended, a presented one closed): the focus goes where it belongs
    // once the screen on top stands.
    static void screensChanged();
    // `appeared` ended its appearance: as screensChanged, and where it shows inside the screen on top (a pane's
    // screen, a panel's, a child's) while the focus is on nothing there, the focus goes to its first control.
    static void screenAppeared(ViewController* appeared);
    // Whether the focus stands where the screen on top put it: false while it waits for a screen coming in or
    // what closed over one to go.
    static bool focusSettled();
    // Marks `control` as one that deletes or drops something: the focus never rests on it as its screen appears.
    static void markDestructive(QWidget* control, bool destructive = true);
    // `menu`, one a screen shows within itself (a sort panel coming out under its bar), comes out of `opener`:
    // while it shows on the screen on top, Escape closes it by `close`, and the focus goes into it once it can take
    // it, on what `first` gives where given (its chosen entry), else on its first control. As it goes
    // (`menuClosed`), a focus left in it or on nothing goes back to `opener`.
    static void menuOpened(
        QWidget* menu, QWidget* opener, std::function<void()> close, std::function<QWidget*()> first = {});
    static void menuClosed(QWidget* menu);
    // The menu such a screen shows open now on the screen on top of `screen` (the last opened), or null; its
    // opener through `opener`.
    static QWidget* menuOnTop(Screen* screen, QWidget** opener = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HardwareKeys() = default;
    bool handle(Screen* screen, QWidget* receiver, QKeyEvent* event);
    bool handleInDialog(QWidget* dialog, QKeyEvent* event);
    bool moveFocus(QWidget* layer, QWidget* from, bool forward);
    // From the place in `layer` of a stop that left the reading order while it held the focus: the next stop
    // after it (before it), as though it were still there.
    bool moveFocusFromPlace(QWidget* layer, const QRect& place, bool forward);
    // The first stop to take the focus from order[next] on, one after another: false when none does.
    bool focusFrom(QWidget* layer, const QList<QWidget*>& order, qsizetype next, QWidget* from, bool forward);
    // The stop that took the focus in `layer`, and where it stands there.
    void rememberStop(QWidget* layer, QWidget* stop);
    // The focus back on `opener` as `menu` has gone, once the opener can take it.
    // The focus into `menu` once it can take it, unless a key or a click came since it opened.
    void focusIntoMenu(
        const QPointer<QWidget>& menu, const QPointer<QWidget>& opener, std::function<QWidget*()> first, int looks);
    void focusBackFromMenu(const QPointer<QWidget>& menu, const QPointer<QWidget>& opener, int looks = 0);
    // The stop last remembered, when it left the reading order itself (it hid, faded or can be reached no more:
    // a drop-down closing under its row, a button that hides once pressed) and nothing else took the focus since.
    bool stopLeftOrder(QWidget* layer) const;
    // Whether `stop` is one of the stops of `layer` still: an input that can edit, or a control (focusOrder).
    static bool stillStop(QWidget* layer, QWidget* stop);
    // Past the last field a list shows (or before its first), the list's next field beyond its edge, the list
    // moved to show it (in a list marked by letTabWalkWholeList, its next field or control, from either): false
    // when the reading order's next one is along the list already, or none is.
    bool moveFocusBeyondList(QWidget* layer, QWidget* from, bool forward);
    bool scroll(QWidget* layer, QWidget* focused, int key);
    // The focus to `widget` (a text input begins editing; a control ends the editing first): false when it
    // takes none.
    bool takeFocus(QWidget* widget, Qt::FocusReason reason);
    // The arrows on a control holding the focus: true when its group took the key.
    bool moveInGroup(QWidget* layer, QWidget* control, int key);
    bool moveInList(QWidget* layer, QWidget* cell, bool forward);
    void pressControl(QWidget* control);
    // The ring around the control holding the focus, where it should show; called once the events in hand ran.
    void updateRing();
    void scheduleRingUpdate();
    // An input editing under a prompt (a question, a platform dialog) shows no caret while the prompt takes the
    // keys: its editor gives the focus to the prompt (the editing stays) and takes it back once the prompt went.
    void parkCaretUnderPrompt();
    // The screen on top of `screen` and the screen that holds its keys: whether it is in place (not coming in by
    // a presentation or a push), so that a key typed now reaches the field or control it puts the focus on.
    static bool screenInPlace(Screen* screen);
    // Keys that came while the screen on top was coming in, held and sent again once it is in place.
    void holdKey(Screen* screen, const QKeyEvent* event);
    void sendHeldKeys();
    bool escape(Screen* screen);
    bool returnKey(Screen* screen);
    // The screen on top changed: the focus on the one that came (or came back), once it stands and what closed
    // over it has gone; looked at again until then (false while it waits).
    bool followScreens(Screen* screen);
    void followScreensLater();
    // One look, from the wait for the screen on top to stand, at where the focus goes; the wait ends once it
    // stands or has waited three seconds.
    void lookForPlace();

    // A screen the keys were on, oldest first: its layer, the screen atop that layer's stacks (none for a platform
    // dialog) and what last held the focus there or was clicked there.
    struct Place
    {
        QPointer<QWidget> layer;
        QPointer<ViewController> top;
        QPointer<QWidget> focus;
        bool clicked = false;
        // False while the screen came back with nothing yet to take the focus (looked at again).
        bool settled = true;
        // Another screen came over it (even one that went again before it stood): the focus comes back to it.
        bool left = false;
    };
    QList<Place> m_places;
    // The menus screens show within themselves, open now, the last opened last.
    struct ScreenMenu
    {
        QPointer<QWidget> menu;
        QPointer<QWidget> opener;
        std::function<void()> close;
    };
    QList<ScreenMenu> m_menus;
    // How many keys and clicks had come as the last menu closed.
    quint64 m_menuClosedAtInput = 0;
    // The button the focus goes back to as the last menu closed, and since when.
    QPointer<QWidget> m_menuReturn;
    QElapsedTimer m_menuReturnSince;
    quint64 m_menuOpenedAtInput = 0;
    QPointer<Screen> m_placesOf;
    QPointer<QTimer> m_placeWait;
    QElapsedTimer m_placeWaitSince;
    // The control the focus was put on as its screen appeared (or came back to after a click), until a key moves
    // it: Return there goes to the screen first.
    QPointer<QWidget> m_placedFocus;
    // The screen on top the last key or click went to: one that comes back on top keeps a focus a key or a click
    // gave it meanwhile, not one its fields' ending moved there.
    QPointer<ViewController> m_lastInputTop;
    // The screen that last ended its appearance, until the focus went to it or elsewhere, and how many keys and
    // clicks had come by then (one that came since moved the focus itself).
    QPointer<ViewController> m_appeared;
    quint64 m_appearedAtInput = 0;
    quint64 m_inputs = 0;
    // The first control `appeared` (else `content`) shows that deletes nothing, outside its bars, else the first of
    // its bars' (Back, Close); none while it shows none.
    QWidget* firstControlOf(QWidget* layer, QWidget* content, ViewController* appeared) const;

    bool m_installed = false;
    // A key moved the focus or pressed a control since the last click: the ring shows.
    bool m_keyboardInUse = false;
    // A press made for a key (through the window, as a bar button takes it) is not a click.
    bool m_pressingForKey = false;
    bool m_ringUpdatePending = false;
    QPointer<QWidget> m_ringControl;
    // The stop that last took the focus, the layer on top it was in and the screen at the top of its stacks, and
    // its place there then.
    QPointer<QWidget> m_stop;
    QPointer<QWidget> m_stopLayer;
    QRect m_stopPlace;
    QPointer<ViewController> m_stopScreen;
    // The focus left that stop as it hid (see install).
    bool m_stopWent = false;
    struct HeldKey
    {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool autoRepeat;
    };
    QList<HeldKey> m_heldKeys;
    QPointer<Screen> m_heldFor;
    QElapsedTimer m_heldSince;
    bool m_sendingHeld = false;
    // The editor that gave its focus to a prompt over it, and the input it edits for.
    QPointer<QWidget> m_parkedEditor;
    QPointer<QWidget> m_parkedInput;
    // Where the pointer was last seen over a window, on the display (the platform's cursor may not know).
    QPointF m_pointer;
    bool m_pointerKnown = false;
    // The input a press last went into and the screen on top then: a click reached it, so what is typed
    // there is meant for it while that screen stays on top (one coming in is not yet the top one here).
    QPointer<QWidget> m_pressedInput;
    QPointer<QWidget> m_pressedLayer;
    // The event the filter decided on and its receiver: the filter sees it again at each parent it climbs
    // to, while the next event may come at the same address (events made one after another on the stack).
    const QKeyEvent* m_seen = nullptr;
    int m_seenKey = 0;
    QPointer<QWidget> m_seenReceiver;
};

} // namespace platform
