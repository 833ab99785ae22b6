// The progress HUD's timing on a stopped clock: the minimum display time, held-back, delayed and joined hides,
// every completion called once and in order, the content's animation and touches reaching the app below.
#include "HUDTestScreen.h"

#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace platform;
using hudtest::RecordingContent;
using hudtest::TestScreen;

namespace {

// Checks one HUD's life from show to hide, using an instance made for each test and not the shared
// one. A show may start a minimum time, 1 s by default, and a hide asked for in that time is held
// until it ends, then faded over 0.175 s. Hides asked for later, with a delay or during the fade,
// join the one that is pending. Completions write their name and finished flag into the log, so
// comparing the log proves that each ran once, in order. The recording content counts the starts
// and stops it gets.
class ZarHUDTest : public ::testing::Test
{
protected:
    // The screen is declared before the HUD, so the device and the stopped clock are ready when
    // the HUD is made.
    ZarHUDTest()
        : hud(std::make_unique<ZarHUD>(false))
    {
        content = new RecordingContent;
        hud->setContentView(content);
    }
    // The HUD goes first, while the log that pending completions write to still exists; by member
    // order alone the log would be destroyed before it.
    ~ZarHUDTest() override { hud.reset(); }

    // A completion that writes "<name>:<finished>" into the log.
    ZarHUD::Completion note(const QString& name)
    {
        // The name is copied, but the log is reached through the fixture, so the completion must
        // not run after the fixture is gone.
        return [this, name](
                   bool finished) { log.append(name + (finished ? QStringLiteral(":1") : QStringLiteral(":0"))); };
    }

    TestScreen screen;
    std::unique_ptr<ZarHUD> hud;
    // Points at the content given to the HUD and does not own it; tests that put in other content
    // no longer read it.
    RecordingContent* content = nullptr;
    QStringList log;
};

TEST_F(ZarHUDTest, HideWithinTheMinimumTimeWaitsForItThenFades)
{
    hud->show();
    EXPECT_TRUE(hud->isVisible());
    TestScreen::advance(0.2);
    hud->hide(true, note("a"));
    EXPECT_TRUE(hud->isHideDeferred());

    TestScreen::advance(0.79); // 0.99 s after the show
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(log.isEmpty());

    // Now at 1.01 s. The fade began at 1.0 s and ends at 1.175 s, so the completion is still
    // waiting.
    TestScreen::advance(0.02); // the minimum time is over: the fade starts
    EXPECT_TRUE(hud->isVisible()) << "the window stays up during the fade";
    EXPECT_TRUE(log.isEmpty());

    TestScreen::advance(0.175);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, QStringList { "a:1" });

    TestScreen::advance(5);
    EXPECT_EQ(log, QStringList { "a:1" }) << "called once";
}

TEST_F(ZarHUDTest, EveryHideHeldBackKeepsItsCompletionInOrder)
{
    // A second hide must never drop the first caller's completion (it may carry a failure alert).
    hud->show();
    hud->hide(true, note("first"));
    // An empty completion is allowed: it adds nothing to the log and must not push out the one
    // before it.
    hud->hide(false, {});
    hud->hide(false, note("second"));
    TestScreen::advance(0.3);
    hud->hideAfterDelay(0.75, note("delayed")); // the delay is not applied while the minimum time runs
    // This reaches 0.3 + 0.7 + 0.175 = 1.175 s. Had the 0.75 s delay counted, the HUD would still
    // be up, since that hide would start at 1.05 s.
    TestScreen::advance(0.7 + 0.175);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, (QStringList { "first:1", "second:1", "delayed:1" }));
    TestScreen::advance(2);
    EXPECT_EQ(log.size(), 3);
}

TEST_F(ZarHUDTest, ShowIsIgnoredWhileUpOrFadingOut)
{
    hud->show(1.0);
    TestScreen::advance(0.5);
    hud->show(1.0); // no new minimum time
    EXPECT_EQ(content->starts, 1);
    // Now at 1.1 s. A restarted minimum time would run until 1.5 s.
    TestScreen::advance(0.6);
    EXPECT_FALSE(hud->isMinimumDurationRunning());

    hud->hide(true, note("a"));
    TestScreen::advance(0.05);
    // A show in the middle of a fade neither turns it back nor is remembered for later.
    hud->show(); // during the fade
    TestScreen::advance(0.2);
    EXPECT_FALSE(hud->isVisible()) << "after the fade the HUD ends hidden";
    EXPECT_EQ(log, QStringList { "a:1" });
}

TEST_F(ZarHUDTest, WithoutMinimumTimeHideActsAtOnce)
{
    hud->show(std::nullopt);
    EXPECT_FALSE(hud->isMinimumDurationRunning());
    // With no minimum time and no fade, the hide and its completion run inside this call.
    hud->hide(false, note("a"));
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, QStringList { "a:1" }) << "a hide without fade completes before it returns";
}

TEST_F(ZarHUDTest, MinimumTimeWithoutHideLeavesHudUpUntilNextHide)
{
    hud->show();
    // The end of the minimum time does nothing by itself when no hide is waiting.
    TestScreen::advance(3);
    EXPECT_TRUE(hud->isVisible());
    hud->hide(true, note("a"));
    // No minimum time is left to wait for, so the fade alone decides when the HUD goes.
    TestScreen::advance(0.175);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, QStringList { "a:1" });
}

TEST_F(ZarHUDTest, NewerDelayedHideSetsTheTimeAndCarriesTheOlderCompletion)
{
    hud->show(std::nullopt);
    hud->hideAfterDelay(0.5, note("older"));
    TestScreen::advance(0.3);
    // The older hide was due at 0.5 s; this one moves it to 0.3 + 0.5 = 0.8 s. The HUD is
    // therefore up at 0.6 s and gone at 0.975 s, with the older completion called first.
    hud->hideAfterDelay(0.5, note("newer"));
    TestScreen::advance(0.3); // the older timer would have fired here
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(log.isEmpty());
    TestScreen::advance(0.2 + 0.175);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, (QStringList { "older:1", "newer:1" }));
}

TEST_F(ZarHUDTest, DelayedHideMadeWhileHiddenHidesTheNextShowAfterItsMinimumTime)
{
    // The delay counts from this call even though nothing is up yet, so it falls due at 0.5 s of
    // the show that follows.
    hud->hideAfterDelay(0.5, note("a"));
    hud->show();
    TestScreen::advance(0.5);
    EXPECT_TRUE(hud->isVisible()) << "the timer fell due inside the minimum time: held back";
    EXPECT_TRUE(log.isEmpty());
    TestScreen::advance(0.5 + 0.175);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, QStringList { "a:1" });
}

TEST_F(ZarHUDTest, HideWhileHiddenCompletesAtOnceWithFalseAndStopsContent)
{
    // With nothing to hide, the completion gets false without any clock movement, yet the content
    // is still told to stop.
    hud->hide(true, note("a"));
    EXPECT_EQ(log, QStringList { "a:0" });
    EXPECT_EQ(content->stops, 1);
}

TEST_F(ZarHUDTest, HideDuringTheFadeJoinsIt)
{
    hud->show(std::nullopt);
    TestScreen::advance(0.3);
    hud->hide(true, note("a"));
    TestScreen::advance(0.1);
    // The hide without fade does not cut the running fade short. It shares its end at 0.175 s, and
    // completions run in the order asked.
    hud->hide(false, note("b"));
    EXPECT_TRUE(log.isEmpty()) << "b waits for the HUD to go like a";
    TestScreen::advance(0.1);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_EQ(log, (QStringList { "a:1", "b:1" }));
}

TEST_F(ZarHUDTest, FadeCutShortLeavesWindowUpUnlessInBackground)
{
    struct Case
    {
        bool background;
        bool visibleAfter;
    };
    // Both rounds use the same HUD, so each must leave it hidden, with the log and application
    // state cleared.
    for (const Case& c : { Case { false, true }, Case { true, false } }) {
        SCOPED_TRACE(c.background ? "background" : "active");
        log.clear();
        if (c.background) {
            Application::shared().launch();
            Application::shared().simulateBackground();
        }
        hud->show(std::nullopt);
        TestScreen::advance(0.3);
        hud->hide(true, note("a"));
        // Dropping the panel's animations ends the fade early, and the completion gets false.
        removeAllAnimations(hud->window()->frameView());
        // Far shorter than the 0.175 s fade, so a hidden window here cannot be due to the fade
        // running its course.
        TestScreen::advance(0.01);
        EXPECT_EQ(log, QStringList { "a:0" });
        EXPECT_EQ(hud->isVisible(), c.visibleAfter);
        // In the active case the window was left up, and a second hide must still be able to take
        // it down.
        hud->hide(false);
        EXPECT_FALSE(hud->isVisible());
        // The application object is shared, so its background state would carry over into later
        // tests.
        Application::shared().resetForTesting();
    }
}

TEST_F(ZarHUDTest, ContentAnimatesOnlyWhileTheHudIsUp)
{
    auto* replacement = new RecordingContent;
    hud->setContentView(replacement); // hidden: nothing starts
    EXPECT_EQ(replacement->starts, 0);

    NotificationCenter::defaultCenter().post(Application::willEnterForegroundNotification);
    EXPECT_EQ(replacement->starts, 0) << "foreground while hidden does nothing";

    hud->show(std::nullopt);
    EXPECT_EQ(replacement->starts, 1);
    NotificationCenter::defaultCenter().post(Application::willEnterForegroundNotification);
    // Coming back to the foreground starts the visible content again, although it was already
    // started by the show.
    EXPECT_EQ(replacement->starts, 2);

    auto* third = new RecordingContent;
    hud->setContentView(third); // visible: starts at once
    EXPECT_EQ(third->starts, 1);

    hud->hide(true);
    // Checked before the clock moves, so the stop must come at the start of the fade and not at
    // its end.
    EXPECT_EQ(third->stops, 1) << "stopped as the fade begins";
    TestScreen::advance(0.2);
}

TEST_F(ZarHUDTest, PanelTakesContentSizeAndIsCentredOnShow)
{
    zarhud::Window* window = hud->window();
    EXPECT_EQ(window->frameView()->frame().size(), QSizeF(156, 156));
    // Even while hidden, the panel takes the size of new content at once; the centring is checked
    // after the show.
    hud->setContentView(new RecordingContent(QSizeF(265, 90)));
    EXPECT_EQ(window->frameView()->frame().size(), QSizeF(265, 90));
    hud->show(std::nullopt);
    TestScreen::advance(0.3);
    // Half a point of tolerance allows for the odd width: half of 265 is 132.5.
    EXPECT_NEAR(window->frameView()->center().x(), window->bounds().center().x(), 0.5);
    EXPECT_NEAR(window->frameView()->center().y(), window->bounds().center().y(), 0.5);
    EXPECT_DOUBLE_EQ(window->frameView()->alpha(), 0.95);
    EXPECT_DOUBLE_EQ(window->frameView()->cornerRadius(), 20);
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(window->rootViewController()->supportedOrientations(), InterfaceOrientationMask::portrait);
}

TEST_F(ZarHUDTest, DimmingBackgroundFadesInAndOutWithThePanel)
{
    hud->setDimsBackground(true);
    hud->show(std::nullopt);
    TestScreen::advance(0.3);
    EXPECT_DOUBLE_EQ(hud->window()->backgroundView()->alpha(), 1.0);
    hud->hide(true);
    // The dimming must reach zero in the same 0.175 s as the panel's fade.
    TestScreen::advance(0.175);
    EXPECT_DOUBLE_EQ(hud->window()->backgroundView()->alpha(), 0.0);
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(ZarHUDTest, TouchesOnTheHudReachTheAppBelow)
{
    hud->show(std::nullopt);
    TestScreen::advance(0.3);
    zarhud::Window* window = hud->window();
    // One point is on the panel and one beside it, because the press must get through both the
    // panel and the window around it.
    const QPoint onPanel = window->frameView()->geometry().center();
    const QPoint offPanel(20, 200);
    for (const QPoint& point : { onPanel, offPanel }) {
        SCOPED_TRACE(point.y());
        const int before = screen.target->presses;
        // Deliver the press the way the window system would: to the topmost widget that takes mouse input.
        QWidget* receiver = screen.screen->childAt(point);
        ASSERT_NE(receiver, nullptr);
        // The event carries the position in the receiver's own coordinates, so the screen point
        // has to be mapped first.
        const QPoint local = receiver->mapFrom(screen.screen.get(), point);
        QMouseEvent press(QEvent::MouseButtonPress, local, receiver->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(receiver, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, receiver->mapToGlobal(local), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &release);
        EXPECT_EQ(screen.target->presses, before + 1);
        // The window's own hit test must agree with the delivered press and name the app's view.
        EXPECT_EQ(window->hitTest(QPointF(point)), screen.target);
    }
}

TEST_F(ZarHUDTest, AHeldShowEndsWithItsLastHoldWhoeverDropsIt)
{
    // Two pieces of work share the HUD: it stays while either runs, and the last one's end takes it down after the
    // minimum time, without anyone calling hide (the screen that asked may be gone).
    ZarHUD::Hold save = hud->showWhile();
    // The second call finds the HUD already up and just adds a hold to it.
    ZarHUD::Hold load = hud->showWhile();
    EXPECT_EQ(hud->holdCount(), 2);
    TestScreen::advance(0.2);
    save.reset();
    // Long past the minimum time, so it is the remaining hold that keeps the HUD up.
    TestScreen::advance(2);
    EXPECT_TRUE(hud->isVisible()) << "another piece of work still holds the HUD";
    {
        // Moving the hold into the lambda makes the lambda its owner. It is never called; its
        // destruction at the end of the block releases the hold.
        auto completion = [held = std::move(load)] {}; // a request's completion owning the hold, then dropped
    }
    EXPECT_EQ(hud->holdCount(), 0);
    // The minimum time is long over, so the fade starts with the release and has ended by 0.2 s.
    TestScreen::advance(0.2);
    EXPECT_FALSE(hud->isVisible());

    // Dropped within the minimum time: the HUD waits for it, then goes.
    ZarHUD::Hold quick = hud->showWhile();
    TestScreen::advance(0.1);
    // Released at 0.1 s of a new show: the HUD is still up at 0.6 s, fades from 1.0 s and is gone
    // by 1.2 s.
    quick.reset();
    TestScreen::advance(0.5);
    EXPECT_TRUE(hud->isVisible());
    TestScreen::advance(0.6);
    EXPECT_FALSE(hud->isVisible());
}

} // namespace
