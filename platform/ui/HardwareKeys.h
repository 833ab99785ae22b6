#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>

class QKeyEvent;
class QWidget;

namespace platform {

class Screen;
class ViewController;

// A hardware keyboard attached to the device, as the platform answers it for every screen alike:
//
// - Tab and Shift+Tab move the caret to the next or previous text input of the screen on top, in reading
//   order (top to bottom, then left to right), round at the ends; never into a screen under it. A list's
//   fields past its edge (rows it has not made yet) come next, the list moved to them.
// - Return and Enter belong to the input editing (its return key keeps its own action); with none editing
//   they go to the screen on top (an alert runs its preferred action). Escape goes to the screen on top
//   (an alert runs its cancel action); one that takes neither is closed as the left button of its bar (its
//   close button, or Back) closes it, asking what that asks, or dismissed when it was presented with no bar.
// - The arrows, Page Up/Down and Home/End scroll the scroll view under the pointer, else the one holding the
//   focus, else the largest of the screen on top, as the wheel does; an input editing keeps its caret keys.
// - Keys meant for typing never reach an input in a screen under the one on top.
// - Ctrl+Q closes the app's window as closing it from the desktop does: the application's close guard is asked
//   first (a form holding unsaved input asks the user).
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

    // The text inputs of `layer` that Tab moves through, in reading order.
    static QList<QWidget*> tabOrder(QWidget* layer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HardwareKeys() = default;
    bool handle(Screen* screen, QWidget* receiver, QKeyEvent* event);
    bool handleInDialog(QWidget* dialog, QKeyEvent* event);
    bool moveFocus(QWidget* layer, QWidget* from, bool forward);
    // Past the last field a list shows (or before its first), the list's next field beyond its edge, the list
    // moved to show it: false when the reading order's next field is along the list already, or none is.
    bool moveFocusBeyondList(QWidget* layer, QWidget* from, bool forward);
    bool scroll(QWidget* layer, QWidget* focused, int key);
    bool escape(Screen* screen);
    bool returnKey(Screen* screen);

    bool m_installed = false;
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
