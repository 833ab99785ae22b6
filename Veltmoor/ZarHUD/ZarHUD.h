#pragma once

#include "Veltmoor/ZarHUD/Window.h"

#include "platform/ui/AnimationClock.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Screen;
}

// The app's progress overlay: a rounded panel in a window of its own, shown while a request runs.
//
// A show keeps the HUD up for a minimum time (1 s by default): a hide that arrives sooner is held back until that
// time is over. A show while the HUD is up or fading out is ignored. Every completion given to a hide is kept and
// called exactly once, in the order the hides came, when the HUD has gone: later hides never drop an earlier
// caller's completion. Timers run on the animation clock.
class ZarHUD : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(bool finished)>;

    // The one HUD of the app.
    static ZarHUD& sharedHUD();

    explicit ZarHUD(bool dimsBackground, QObject* parent = nullptr);
    ~ZarHUD() override;

    // The overlay window, made on the main screen when first needed (and again if that screen went away).
    zarhud::Window* window();

    bool dimsBackground() const { return m_dimsBackground; }
    void setDimsBackground(bool dims) { m_dimsBackground = dims; }
    // The HUD's window never keeps touches either way; this only decides whether it takes part in hit-testing.
    bool userInteractionOnUnderlyingViewsEnabled();
    void setUserInteractionOnUnderlyingViewsEnabled(bool enabled);
    // True from a show until the window is hidden at the end of a hide's fade.
    bool isVisible() const;

    platform::View* contentView();
    // The HUD takes `view` over (the previous content is deleted) and starts its animation if the HUD is up.
    void setContentView(platform::View* view);

    static constexpr double defaultMinimumDuration = 1.0;

    // No minimum time when `minimumDuration` is empty. `preventsGestureRecognition` is accepted and has no
    // effect: the HUD never blocks the screens beneath it.
    void show(std::optional<double> minimumDuration = defaultMinimumDuration, bool preventsGestureRecognition = true);
    // A show that belongs to a piece of work rather than to the screen that started it: the HUD stays while any
    // hold it gave out lives and goes (animated, after its minimum time) when the last one is released or
    // destroyed. Keep the hold in the request's completion, so the HUD ends with the request whether or not the
    // screen that asked is still there to hear the answer.
    using Hold = std::shared_ptr<void>;
    [[nodiscard]] Hold showWhile(std::optional<double> minimumDuration = defaultMinimumDuration);
    int holdCount() const { return m_holds; }
    void hide(bool animated, Completion completion = {});
    // Hides, animated, after `delay` seconds. A newer delayed hide takes the place of a pending one and takes over
    // its completion. While a minimum time runs the delay is not applied: the HUD goes when that time is over.
    void hideAfterDelay(double delay, Completion completion);

    void startAnimatingContentView(platform::View* view = nullptr);
    void stopAnimatingContentView();

    // State, for those who need to know why the HUD is still up.
    bool isMinimumDurationRunning() const { return m_showTimer != 0; }
    bool isHideDeferred() const { return m_shouldHide; }
    bool isDelayedHidePending() const { return m_hideTimer != 0; }

private:
    void checkForRequestedHide();
    void performDelayedHide();
    void willEnterForeground();
    // Hides now, or at the end of the minimum time, and calls `completions` in order when the HUD has gone.
    void requestHide(bool animated, QList<Completion> completions);
    static void callAll(const QList<Completion>& completions, bool finished);

    QPointer<zarhud::Window> m_window;
    QPointer<platform::View> m_content;
    bool m_dimsBackground = false;
    bool m_underlyingInteraction = false;
    platform::AnimationClock::Id m_showTimer = 0;
    platform::AnimationClock::Id m_hideTimer = 0;
    bool m_shouldHide = false;
    // Completions of hides held back by the minimum time.
    QList<Completion> m_deferredCompletions;
    // Completions of the pending delayed hide (and of those it replaced).
    QList<Completion> m_delayedCompletions;
    // Completions waiting for the fade-out that is running.
    QList<Completion> m_fadeCompletions;
    bool m_fadingOut = false;
    int m_holds = 0;
};
