#pragma once

// Input as a display delivers it: mouse and key events go to the handle of the top-level window that holds
// the widget (through Qt's window-system interface, as the display's events do), never straight to the
// widget, so the window's focus and key routing and the gesture layer all take part.
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "support/TestSupport.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace uitest {

inline QWindow* windowHandleOf(const QWidget* widget)
{
    QWindow* handle = widget->window()->windowHandle();
    Q_ASSERT_X(handle, "uitest", "the widget's window must be shown");
    return handle;
}

// A point of `widget` in its top-level window.
inline QPoint windowPoint(const QWidget* widget, const QPointF& local)
{
    return widget->mapTo(widget->window(), local.toPoint());
}

// Until no tap recognizer in the window that holds `widget` waits for a further tap (the second of a double
// tap, for up to its maximum interval), so that the next click is a tap of its own and not the second of a
// pair with the click before.
inline bool waitUntilNoTapIsPending(const QWidget* widget, int timeoutMs = 5000)
{
    // Whether a recognizer still waits is its own business (protected); a subclass may name it.
    struct Peek : platform::TapGestureRecognizer
    {
        static bool pending(const platform::TapGestureRecognizer* recognizer)
        {
            return (recognizer->*(&Peek::isPending))();
        }
    };
    const QWidget* top = widget->window();
    return testsupport::waitUntil(
        [top] {
            for (const auto* recognizer : top->findChildren<platform::TapGestureRecognizer*>())
                if (Peek::pending(recognizer))
                    return false;
            return true;
        },
        timeoutMs);
}

// A press in a window that does not have the keyboard gives it the keyboard first, as a window manager does
// on a click (click to focus): the keys that follow go to that window. Without it a window another
// top-level window took the activation from (an alert's, a popup's, gone since) keeps its focus widget but
// gets no keys, where a user's click would have brought it back. Popups and windows that take no focus are
// left alone.
inline void activateOnPress(QWindow* window)
{
    if (QGuiApplication::focusWindow() == window || (window->flags() & Qt::WindowDoesNotAcceptFocus)
        || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return;
    window->requestActivate();
    testsupport::waitUntil([window] { return QGuiApplication::focusWindow() == window; }, 2000);
}

// A click at `local` in `widget` (its centre when not given).
inline void click(const QWidget* widget, std::optional<QPointF> local = std::nullopt)
{
    const QPointF at = local.value_or(QRectF(widget->rect()).center());
    activateOnPress(windowHandleOf(widget));
    QTest::mouseClick(windowHandleOf(widget), Qt::LeftButton, {}, windowPoint(widget, at));
}

// Keys for each character of `text`, sent to the window that holds `widget`: whatever has its focus types. A
// character beyond 16 bits (an emoji) comes in one key event with both halves, as a display delivers it.
inline void type(const QWidget* widget, const QString& text)
{
    QWindow* window = windowHandleOf(widget);
    for (const char32_t codePoint : text.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        const char ascii = codePoint < 0x80 ? char(codePoint) : 0;
        QTest::sendKeyEvent(QTest::Click, window, ascii ? QTest::asciiToKey(ascii) : Qt::Key_unknown, character,
            Qt::NoModifier);
    }
}

// What a text input holds: a field's or a text view's text, empty for anything else.
inline QString textOf(const QWidget* input)
{
    if (auto* field = qobject_cast<const platform::TextField*>(input))
        return field->text();
    if (auto* view = qobject_cast<const platform::TextView*>(input))
        return view->text();
    return {};
}

inline void key(const QWidget* widget, Qt::Key key)
{
    QTest::keyClick(windowHandleOf(widget), key);
}

// A press at `from`, `steps` moves `msPerStep` apart in a straight line to `to` (points of `widget`), and a
// release there unless `release` is false.
inline void drag(const QWidget* widget, const QPointF& from, const QPointF& to, int steps = 12, int msPerStep = 16,
    bool release = true)
{
    QWindow* window = windowHandleOf(widget);
    activateOnPress(window);
    QTest::mousePress(window, Qt::LeftButton, {}, windowPoint(widget, from));
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, windowPoint(widget, from + (to - from) * (double(i) / steps)), msPerStep);
    if (release)
        QTest::mouseRelease(window, Qt::LeftButton, {}, windowPoint(widget, to), msPerStep);
}

// A turn of the mouse wheel over `local` in `widget` by `angleDelta` (120 a notch; negative scrolls down), or
// a trackpad's swipe by `pixelDelta`, delivered at its window.
inline void wheel(const QWidget* widget, const QPointF& local, QPoint angleDelta, QPoint pixelDelta = {},
    Qt::KeyboardModifiers modifiers = {})
{
    testsupport::deliverWheel(windowHandleOf(widget), windowPoint(widget, local), angleDelta, pixelDelta, modifiers);
}

} // namespace uitest
