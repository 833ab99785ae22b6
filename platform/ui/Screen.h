#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

namespace platform {

class Window;

// The phone's or tablet's screen: the one top-level widget, sized by the Device, that holds
// the app's windows (back to front by level, then by the order they were made) and draws the
// status bar and home indicator over them.
class Screen : public View
{
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    ~Screen() override;

    // The newest live Screen (null before one is made).
    static Screen* main();

    // Windows back to front.
    QList<Window*> windows() const;
    Window* keyWindow() const;
    // The visible window just below `window` that contains `point` (Screen coordinates).
    Window* windowBelow(const Window* window, const QPointF& point) const;

    // Resizes to the Device's screen in its current orientation.
    void sizeToDevice();
    // Draws a status bar and home indicator over the windows (on by default).
    void setShowsSystemOverlays(bool shows);

    static inline const QString windowDidBecomeKeyNotification = QStringLiteral("WindowDidBecomeKeyNotification");
    static inline const QString windowDidResignKeyNotification = QStringLiteral("WindowDidResignKeyNotification");

protected:
    void layoutSubviews() override;
    // Keys that come here because nothing in the screen has the focus: with an input still editing (its
    // caret showing), it takes the focus back and the key, as it would have had them all along.
    void keyPressEvent(QKeyEvent* event) override;
    // Closed as the app's window (Ctrl+Q, the desktop's close button): only once the application's close
    // guard lets it.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Window;
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void restack();
    void setKeyWindow(Window* window);
    void chooseKeyWindow();

    QList<QPointer<Window>> m_windows;
    QPointer<Window> m_key;
    View* m_overlay = nullptr;
};

} // namespace platform
