/*
 * Holds the app's windows in one device-sized widget, keeps them stacked and decides which one is
 * key. windows() computes the order from level and insertion each time, and layout, stacking, hit
 * lookup and the choice of key window all work from that order. The system overlay is a sibling of
 * the windows, so whatever raises a window must raise the overlay again afterwards. A file-wide
 * list of live screens lets main() find the newest.
 */
#include "platform/ui/Screen.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Application.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace platform {

namespace {
// Screens in the order they were made. The constructor appends and the destructor removes.
QList<QPointer<Screen>>& screens()
{
    static QList<QPointer<Screen>> list;
    return list;
}

// The status bar and home indicator, drawn over every window; touches go through it.
class SystemOverlay : public View
{
public:
    explicit SystemOverlay(QWidget* parent)
        : View(parent)
    {
        setUserInteractionEnabled(false);
    }

protected:
    void draw(QPainter& painter, const QRectF&) override
    {
        const Device& device = Device::current();
        painter.setRenderHint(QPainter::Antialiasing);
        // There may be no top controller; the ink is then black and the status bar is shown.
        ViewController* top = ViewController::topMostViewController();
        const bool light = top && top->preferredStatusBarStyle() == StatusBarStyle::lightContent;
        const QColor ink = light ? QColor(Qt::white) : QColor(Qt::black);
        const double statusHeight = device.statusBarHeight();
        if (statusHeight > 0 && !(top && top->prefersStatusBarHidden())) {
            painter.setPen(ink);
            painter.setFont(Appearance::systemFont(15, QFont::DemiBold));
            const double sideInset = device.hasNotch() ? 24 : 8;
            // With a notch the row is 24 high and starts 30 above the bottom of the status bar,
            // which leaves 6 below it. A status height of 44 puts it from 14 to 38. Without a
            // notch it fills the whole bar.
            const QRectF row(sideInset, device.hasNotch() ? statusHeight - 30 : 0, width() - 2 * sideInset,
                device.hasNotch() ? 24 : statusHeight);
            painter.drawText(
                row, device.hasNotch() ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter, QStringLiteral("9:41"));
            // Battery.
            const QRectF battery(row.right() - 27, row.center().y() - 6, 24, 12);
            painter.setPen(QPen(ink, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(battery, 3.5, 3.5);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ink);
            // The charge level: the outline is 24 by 12, and these insets leave a bar 17 wide and
            // 8 high, with the larger gap on the right.
            painter.drawRoundedRect(battery.adjusted(2, 2, -5, -2), 1.5, 1.5);
            painter.drawRoundedRect(QRectF(battery.right() + 1, battery.center().y() - 2, 1.5, 4), 0.5, 0.5);
            // Signal bars.
            for (int i = 0; i < 4; ++i) {
                // The bars are 4, 6, 8 and 10 high and stand on the battery's bottom line.
                const double h = 4 + i * 2;
                painter.drawRoundedRect(QRectF(battery.left() - 26 + i * 5, battery.bottom() - h, 3, h), 1, 1);
            }
        }
        if (device.homeIndicatorHeight() > 0) {
            // A width of 320 gives 112, while 390 would give 136.5 and is held at 134.
            const double w = std::min(134.0, width() * 0.35);
            painter.setPen(Qt::NoPen);
            painter.setBrush(light ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 200));
            painter.drawRoundedRect(QRectF((width() - w) / 2, height() - 13, w, 5), 2.5, 2.5);
        }
    }
};
} // namespace

Screen::Screen(QWidget* parent)
    : View(parent)
{
    screens().append(this);
    setBackgroundColor(Qt::black);
    setWindowTitle(QStringLiteral("Screen"));
    m_overlay = new SystemOverlay(this);
    m_overlay->show();
    // layoutSubviews() uses m_overlay without a null check, so the overlay has to exist before the
    // first sizing.
    sizeToDevice();
    Keyboard::shared().install();
    HardwareKeys::shared().install();
    Accessibility::install();
    NotificationCenter::defaultCenter().addObserver(
        this, Device::orientationDidChangeNotification, [this](const Notification&) { sizeToDevice(); });
}

void Screen::keyPressEvent(QKeyEvent* event)
{
    // An input's window can get the keyboard back with the focus on nothing (another window took it while
    // the input edited, and its focus widget was cleared meanwhile): the window's keys then come here.
    QWidget* input = TextInput::currentWidget();
    const QWidget* focused = QApplication::focusWidget();
    // Only an input that is visible and inside this screen may take the key, and only when the
    // focus is on nothing or on the screen itself. If the input leaves the key unhandled and it
    // travels back up here, the focus is on the input, so the key is not sent round again.
    if (input && (!focused || focused == this) && isAncestorOf(input) && input->isVisible()) {
        TextInput::current()->becomeFirstResponder();
        // Focus may not have moved. Sending the event to the screen itself would re-enter this
        // handler, so in that case the key takes the normal path below.
        if (QWidget* now = QApplication::focusWidget(); now && now != this) {
            QCoreApplication::sendEvent(now, event);
            return;
        }
    }
    View::keyPressEvent(event);
}

void Screen::closeEvent(QCloseEvent* event)
{
    if (!Application::shared().windowMayClose(this)) {
        event->ignore();
        return;
    }
    View::closeEvent(event);
}

Screen::~Screen()
{
    screens().removeAll(QPointer<Screen>(this));
    // Windows are children and go with us; keep them from reporting back.
    for (const auto& window : std::as_const(m_windows)) {
        // The child windows are deleted by the base class destructor, after the Screen part is
        // gone, so their pointer back is cleared while it can still be done.
        if (window)
            window->m_screen = nullptr;
    }
}

Screen* Screen::main()
{
    auto& list = screens();
    // Walks from the newest back, skipping entries whose screen no longer exists.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

Window* Screen::keyWindow() const
{
    return m_key;
}

QList<Window*> Screen::windows() const
{
    QList<Window*> result;
    for (const auto& window : m_windows) {
        if (window)
            result.append(window);
    }
    // Level decides first, and the insertion order only breaks ties: a window with a higher level
    // stays in front of one added later at a lower level.
    std::stable_sort(result.begin(), result.end(), [](const Window* a, const Window* b) {
        if (a->windowLevel() != b->windowLevel())
            return a->windowLevel() < b->windowLevel();
        return a->insertionOrder() < b->insertionOrder();
    });
    return result;
}

Window* Screen::windowBelow(const Window* window, const QPointF& point) const
{
    const QList<Window*> ordered = windows();
    // A window that is not in the list gives -1, so the loop does not run and the result is null.
    // For the third of three windows the index is 2, and the second is tried before the first.
    const qsizetype index = ordered.indexOf(const_cast<Window*>(window));
    for (qsizetype i = index - 1; i >= 0; --i) {
        Window* candidate = ordered.at(i);
        // A window with an alpha under 0.01 counts as invisible and is passed over.
        if (candidate->isWindowVisible() && candidate->alpha() >= 0.01 && QRectF(candidate->geometry()).contains(point))
            return candidate;
    }
    return nullptr;
}

void Screen::sizeToDevice()
{
    const QSize size = Device::current().screenSize().toSize();
    setFixedSize(size);
    resize(size);
    // Layout is requested even if the size is unchanged, and run at once so that the windows'
    // frames follow the new size within this call.
    setNeedsLayout();
    layoutIfNeeded();
}

void Screen::setShowsSystemOverlays(bool shows)
{
    m_overlay->setVisible(shows);
}

void Screen::layoutSubviews()
{
    const QRectF bounds = this->bounds();
    for (Window* window : windows())
        window->setFrame(bounds);
    m_overlay->setFrame(bounds);
    m_overlay->raise();
}

void Screen::addWindow(Window* window)
{
    // The window must be in the list before restack(), which raises only what windows() returns.
    m_windows.append(window);
    window->setFrame(bounds());
    restack();
}

void Screen::removeWindow(Window* window)
{
    m_windows.removeAll(QPointer<Window>(window));
    // Also drops entries for windows destroyed in the meantime, whose pointers have become null.
    m_windows.removeAll(QPointer<Window>());
    // The null case covers a key window that was destroyed, as its QPointer clears itself.
    // Resetting m_key first means setKeyWindow() sees no old window, so the one being removed gets
    // no resign signal or notification.
    if (m_key == window || !m_key) {
        m_key = nullptr;
        chooseKeyWindow();
    }
}

void Screen::restack()
{
    // raise() puts a widget above all its siblings, so raising from back to front leaves the last
    // one on top, with the overlay then above them all.
    for (Window* window : windows())
        window->raise();
    m_overlay->raise();
}

void Screen::setKeyWindow(Window* window)
{
    if (m_key == window)
        return;
    Window* old = m_key;
    // Changed before anything is announced, so handlers that ask for keyWindow() already get the
    // new one. The old window hears that it resigned before the new one hears that it became key.
    m_key = window;
    if (old) {
        Q_EMIT old->resignedKey();
        NotificationCenter::defaultCenter().post(windowDidResignKeyNotification, {}, old);
    }
    if (window) {
        Q_EMIT window->becameKey();
        NotificationCenter::defaultCenter().post(windowDidBecomeKeyNotification, {}, window);
    }
    // The overlay reads the status bar's style and visibility only while painting, so a change of
    // key window asks for a repaint.
    m_overlay->update();
}

void Screen::chooseKeyWindow()
{
    const QList<Window*> ordered = windows();
    // Goes from front to back and takes the first window that is visible and willing to be key.
    for (auto it = ordered.crbegin(); it != ordered.crend(); ++it) {
        if ((*it)->isWindowVisible() && (*it)->canBecomeKeyWindow()) {
            setKeyWindow(*it);
            return;
        }
    }
    // With no candidate left the screen has no key window, and the previous one, if any, is told
    // that it resigned.
    setKeyWindow(nullptr);
}

} // namespace platform
