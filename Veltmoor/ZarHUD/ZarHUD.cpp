/*
 * Drives the overlay with two clock timers, a deferred-hide flag and three completion lists.
 * show() starts the minimum-time timer, and a hide that arrives while it runs is parked until
 * checkForRequestedHide() sends it on. Immediate, deferred and delayed hides all meet in
 * requestHide(), the one place that starts a fade. Window and content are held by QPointer, since
 * a screen that goes away can destroy them, so code that needs a window to exist goes through
 * window().
 */
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "Veltmoor/ZarHUD/ZarHUDAnimating.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

using namespace platform;

ZarHUD& ZarHUD::sharedHUD()
{
    static ZarHUD* hud = new ZarHUD(false);
    return *hud;
}

ZarHUD::ZarHUD(bool dimsBackground, QObject* parent)
    : QObject(parent)
    , m_dimsBackground(dimsBackground)
{
    NotificationCenter::defaultCenter().addObserver(
        this, Application::willEnterForegroundNotification, [this](const Notification&) { willEnterForeground(); });
}

ZarHUD::~ZarHUD()
{
    AnimationClock::cancel(m_showTimer);
    AnimationClock::cancel(m_hideTimer);
    delete m_window.data();
}

zarhud::Window* ZarHUD::window()
{
    Screen* screen = Screen::main();
    if (m_window && m_window->screen() == screen)
        return m_window;
    if (!screen)
        return nullptr;
    // The screen the window lived on went away (it took the window and its content with it), or a newer one
    // took its place: start again on the current one, keeping the content if it is still there.
    if (m_content)
        m_content->removeFromSuperview();
    delete m_window.data();
    m_window = new zarhud::Window(nullptr, screen);
    // A fresh window does not carry the earlier setting, so it is applied again.
    m_window->setUserInteractionEnabled(!m_underlyingInteraction);
    if (m_content)
        m_window->frameView()->setContent(m_content);
    m_fadingOut = false;
    return m_window;
}

bool ZarHUD::userInteractionOnUnderlyingViewsEnabled()
{
    return m_underlyingInteraction;
}

void ZarHUD::setUserInteractionOnUnderlyingViewsEnabled(bool enabled)
{
    m_underlyingInteraction = enabled;
    if (m_window)
        m_window->setUserInteractionEnabled(!enabled);
}

bool ZarHUD::isVisible() const
{
    // Reads m_window directly, as going through window() could create a window just to answer the
    // question.
    return m_window && m_window->isWindowVisible();
}

View* ZarHUD::contentView()
{
    if (zarhud::Window* w = window())
        return w->frameView()->content();
    return m_content;
}

void ZarHUD::setContentView(View* view)
{
    // Content without a parent sits in no panel, so nothing else would delete it when it is
    // replaced.
    if (m_content && m_content != view && !m_content->parentWidget())
        m_content->deleteLater();
    // Set before window() is called, because a window made there installs m_content; with no
    // screen the view waits here for a later one.
    m_content = view;
    if (zarhud::Window* w = window()) {
        w->frameView()->setContent(view);
        m_content = w->frameView()->content();
    }
    startAnimatingContentView(m_content);
}

void ZarHUD::show(std::optional<double> minimumDuration, bool preventsGestureRecognition)
{
    Q_UNUSED(preventsGestureRecognition);
    if (isVisible())
        return;
    zarhud::Window* w = window();
    if (!w)
        return;
    // Comes before the content is started, because startAnimatingContentView() does nothing while
    // the window is hidden.
    w->showFrameView();
    if (m_dimsBackground)
        w->showBackground(true);
    if (minimumDuration) {
        AnimationClock::cancel(m_showTimer);
        m_showTimer = AnimationClock::schedule(
            std::max(0.0, *minimumDuration) * 1000.0, [this] { checkForRequestedHide(); }, this);
    }
    startAnimatingContentView();
}

ZarHUD::Hold ZarHUD::showWhile(std::optional<double> minimumDuration)
{
    show(minimumDuration);
    ++m_holds;
    QPointer<ZarHUD> self(this);
    // A shared_ptr runs its deleter even for a null pointer once the last copy goes, so the hold
    // tests false yet still counts. With two holds out, the first release takes m_holds from 2 to
    // 1 and the second to 0, which hides.
    return Hold(static_cast<void*>(nullptr), [self](void*) {
        if (!self || self->m_holds <= 0)
            return;
        if (--self->m_holds == 0)
            self->hide(true);
    });
}

void ZarHUD::hide(bool animated, Completion completion)
{
    QList<Completion> completions;
    if (completion)
        completions.append(std::move(completion));
    requestHide(animated, std::move(completions));
}

void ZarHUD::requestHide(bool animated, QList<Completion> completions)
{
    if (m_showTimer && isVisible()) {
        m_shouldHide = true;
        m_deferredCompletions.append(completions);
        return;
    }
    stopAnimatingContentView();
    if (m_fadingOut) {
        // The HUD is already going: these callers hear of it with the others when it has gone.
        m_fadeCompletions.append(completions);
        return;
    }
    zarhud::Window* w = m_window;
    if (!w || !w->isWindowVisible()) {
        callAll(completions, false);
        return;
    }
    // List and flag are set before the call, since the callback may run before hideFrameView()
    // returns.
    m_fadeCompletions = std::move(completions);
    m_fadingOut = true;
    QPointer<ZarHUD> self(this);
    w->hideFrameView(animated, [self](bool finished) {
        if (!self)
            return;
        self->m_fadingOut = false;
        // The list is emptied and the flag cleared before anyone is called, so a completion may
        // ask for another hide without disturbing this round.
        const QList<Completion> waiting = std::exchange(self->m_fadeCompletions, {});
        callAll(waiting, finished);
    });
}

void ZarHUD::checkForRequestedHide()
{
    // Cleared first: requestHide() would otherwise take the minimum time as still running and
    // defer the hide again.
    m_showTimer = 0;
    if (!m_shouldHide)
        return;
    m_shouldHide = false;
    requestHide(true, std::exchange(m_deferredCompletions, {}));
}

void ZarHUD::hideAfterDelay(double delay, Completion completion)
{
    // With a minimum time of 1 s begun at 0, a 3 s delay asked for at 0.4 s ends at 1 s.
    if (m_showTimer) {
        m_shouldHide = true;
        if (completion)
            m_deferredCompletions.append(std::move(completion));
        return;
    }
    if (completion)
        m_delayedCompletions.append(std::move(completion));
    // The newest delayed hide sets the time; the completions of those it replaces ride along with it.
    AnimationClock::cancel(m_hideTimer);
    m_hideTimer = AnimationClock::schedule(
        std::max(0.0, delay) * 1000.0, [this] { performDelayedHide(); }, this);
}

void ZarHUD::performDelayedHide()
{
    m_hideTimer = 0;
    requestHide(true, std::exchange(m_delayedCompletions, {}));
}

void ZarHUD::willEnterForeground()
{
    startAnimatingContentView();
}

void ZarHUD::startAnimatingContentView(View* view)
{
    if (!view)
        view = m_window ? m_window->frameView()->content() : m_content.data();
    if (!isVisible())
        return;
    if (auto* animating = dynamic_cast<ZarHUDAnimating*>(view))
        animating->startAnimation();
}

void ZarHUD::stopAnimatingContentView()
{
    View* view = m_window ? m_window->frameView()->content() : m_content.data();
    auto* animating = dynamic_cast<ZarHUDAnimating*>(view);
    if (animating && animating->respondsToStopAnimation())
        animating->stopAnimation();
}

void ZarHUD::callAll(const QList<Completion>& completions, bool finished)
{
    for (const Completion& completion : completions) {
        if (completion)
            completion(finished);
    }
}
