#pragma once

#include "Veltmoor/ZarHUD/FrameView.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <functional>

namespace zarhud {

// The HUD's own full-screen window: clear, with a white dimming view behind the centred panel. It keeps no
// touch; whatever lands on it acts on the app's window below.
class Window : public platform::Window
{
    Q_OBJECT

public:
    // Joins `screen` (the main screen when null). Takes `frameView` over; a new panel when null.
    explicit Window(FrameView* frameView = nullptr, platform::Screen* screen = nullptr);
    ~Window() override;

    FrameView* frameView() const { return m_frameView; }
    platform::View* backgroundView() const { return m_backgroundView; }

    // Shows the window, makes it key and fades the panel in over 0.3 s.
    void showFrameView();
    // Fades the panel out over 0.175 s (or at once) and then hides the window. The completion gets whether the
    // fade ran to its end; false at once when the window was already hidden. A fade cut short leaves the
    // window up, unless the app is in the background.
    void hideFrameView(bool animated, std::function<void(bool finished)> completion = {});
    void showBackground(bool animated);
    void hideBackground(bool animated);

    static constexpr double showDuration = 0.3;
    static constexpr double hideDuration = 0.175;

    platform::View* hitTest(const QPointF& point, QEvent* event = nullptr) override;

protected:
    void layoutSubviews() override;

private:
    FrameView* m_frameView = nullptr;
    platform::View* m_backgroundView = nullptr;
};

} // namespace zarhud
