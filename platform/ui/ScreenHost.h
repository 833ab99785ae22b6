#pragma once

#include <QGraphicsView>

#include <memory>

class QGraphicsProxyWidget;

namespace platform {

class Screen;

// The device's screen on a display too small for it: a window that shows the whole screen scaled
// down to the display's free area and passes the pointer, the wheel and the keys through to it.
// Qt's own scale factor cannot do this: below 1 it draws widgets out of place (Qt 6.4, xcb), so the
// screen keeps its size in points and only the picture and the input are scaled here.
class ScreenHost : public QGraphicsView
{
    Q_OBJECT
public:
    // The scale that fits `screen` whole into `available`: 1 when it fits as it is, never above 1,
    // 1 too when either size is empty.
    static double fittingScale(const QSizeF& screen, const QSizeF& available);
    // The free area of the display the app opens on (the primary one), without panels and docks.
    static QSizeF availableArea();

    // Shows `screen`: as its own window when it fits `available` (the display's free area when
    // empty), and answers nothing; else inside a host window, shown, which the caller keeps for as
    // long as the screen lives.
    static std::unique_ptr<ScreenHost> show(Screen& screen, const QSizeF& available = {});

    ScreenHost(Screen& screen, const QSizeF& available);
    ~ScreenHost() override;

    double scale() const { return m_scale; }
    Screen& screen() const { return *m_screen; }
    // Where a rectangle of the screen (in its own points) shows on the display.
    QRect displayRect(const QRectF& inScreen) const;
    // The host showing `widget`'s screen, if one does (null for a screen in its own window).
    static ScreenHost* hostOf(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The app's window closing: only once the application's close guard lets it.
    void closeEvent(QCloseEvent* event) override;

private:
    // Scales the picture and sizes the window for the screen's present size (it changes with the
    // device's orientation).
    void refit();

    Screen* m_screen;
    QGraphicsProxyWidget* m_proxy = nullptr;
    QSizeF m_available;
    double m_scale = 1;
};

} // namespace platform
