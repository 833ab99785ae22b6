#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {

class Screen;
class ViewController;

// A layer of the Screen with a root screen: windows stack by level, the key one takes input
// first, and alpha fades them in and out. A pass-through window hands every touch that none
// of its own views takes to the window below it.
class Window : public View
{
    Q_OBJECT
public:
    static constexpr double levelNormal = 0;
    static constexpr double levelStatusBar = 1000;
    static constexpr double levelAlert = 2000;

    // Joins `screen` (Screen::main() when null), hidden until made visible.
    explicit Window(Screen* screen = nullptr);
    ~Window() override;

    Screen* screen() const;

    ViewController* rootViewController() const { return m_root; }
    // The window takes the screen over; a previous root is released.
    void setRootViewController(ViewController* controller);

    double windowLevel() const { return m_level; }
    void setWindowLevel(double level);

    // Shows the window and makes it key.
    void makeKeyAndVisible();
    // A window that may not become key leaves the key where it is.
    void makeKey();
    bool isKeyWindow() const;
    // Whether the window may take the keys. One with no root screen of its own that passes the touches it does
    // not take to the windows below (the alerts' layer, which shows screens presented from those windows) may
    // not: the key would hold no screen, and the keys, a progress HUD and a picker looking for the screen on top
    // from it would find none. When the key window goes, the key passes to the front-most one that may.
    virtual bool canBecomeKeyWindow() const { return m_root || !m_passThrough; }
    // Brings the window in front of the others of its level, never above a window of a higher level.
    void orderFront();
    // Shown in the screen (whatever its alpha).
    bool isWindowVisible() const { return m_visible; }
    void setVisible(bool visible) override;

    bool passesTouchesThrough() const { return m_passThrough; }
    void setPassesTouchesThrough(bool passes) { m_passThrough = passes; }

    // The orientations the window's screens may take: the app's mask and the root's.
    int supportedOrientations() const;

    quint64 insertionOrder() const { return m_order; }

Q_SIGNALS:
    void becameKey();
    void resignedKey();

protected:
    void layoutSubviews() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class Screen;
    bool forward(QMouseEvent* event);

    QPointer<Screen> m_screen;
    QPointer<ViewController> m_root;
    double m_level = levelNormal;
    bool m_visible = false;
    bool m_passThrough = false;
    quint64 m_order = 0;
    QPointer<QWidget> m_forwardTarget;
};

} // namespace platform
