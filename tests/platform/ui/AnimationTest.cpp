#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/UiActivity.h"
#include "platform/ui/View.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// Every test starts on a hand-stepped clock and leaves real time behind it.
class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override { AnimationClock::setMode(AnimationClock::Mode::manual); }
    void TearDown() override
    {
        AnimationClock::flush();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }
};

struct Completion
{
    int calls = 0;
    bool finished = false;
    AnimationCompletion fn()
    {
        return [this](bool f) {
            ++calls;
            finished = f;
        };
    }
};

} // namespace

TEST_F(AnimationTest, InstantModeEndsAtOnceWithFinished)
{
    AnimationClock::setMode(AnimationClock::Mode::instant);
    View v(QRectF(0, 0, 10, 10));
    Completion done;
    animate(
        0.3, [&] { v.setAlpha(0); }, done.fn());
    EXPECT_EQ(v.alpha(), 0);
    EXPECT_EQ(v.presentationAlpha(), 0); // already on screen
    EXPECT_EQ(done.calls, 0); // never inside the call
    AnimationClock::flush();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.finished);

    // On the next event-loop turn without a flush as well.
    Completion later;
    animate(
        0.3, 1.0, {}, [&] { v.setAlpha(1); }, later.fn());
    EXPECT_TRUE(testsupport::waitUntil([&] { return later.calls == 1; }, 1000));
    EXPECT_TRUE(later.finished);
    EXPECT_EQ(v.presentationAlpha(), 1);
}

TEST_F(AnimationTest, ManualClockStepsAnAlphaAnimation)
{
    View v(QRectF(0, 0, 10, 10));
    Completion done;
    animate(
        0.3, 0, { .curve = AnimationCurve::linear }, [&] { v.setAlpha(0); }, done.fn());
    EXPECT_EQ(v.alpha(), 0); // the target is readable at once
    EXPECT_DOUBLE_EQ(v.presentationAlpha(), 1);
    AnimationClock::advance(150);
    EXPECT_NEAR(v.presentationAlpha(), 0.5, 1e-6);
    EXPECT_EQ(done.calls, 0);
    AnimationClock::advance(150);
    EXPECT_EQ(v.presentationAlpha(), 0);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.finished);
}

// What the clock still has to do by itself, for the checks that a screen stands: the time to the next call
// that comes once, never a repeating timer's, nor one whose object has gone, nor one cancelled or run.
TEST_F(AnimationTest, WhatComesByItselfIsTheNextCallThatRunsOnce)
{
    // What earlier tests left on the clock comes later than anything here, if at all.
    const double left = UiActivity::untilNextOnce();
    ASSERT_GT(left, 10000);
    const auto repeating = AnimationClock::scheduleRepeating(500, [] { });
    EXPECT_EQ(UiActivity::untilNextOnce(), left);
    int fired = 0;
    const auto later = AnimationClock::schedule(5000, [&] { ++fired; });
    AnimationClock::schedule(3000, [&] { ++fired; });
    auto* context = new QObject;
    AnimationClock::schedule(1000, [&] { ++fired; }, context);
    EXPECT_EQ(UiActivity::untilNextOnce(), 1000);
    delete context;
    EXPECT_EQ(UiActivity::untilNextOnce(), 3000);
    AnimationClock::advance(3000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(UiActivity::untilNextOnce(), 2000);
    AnimationClock::cancel(later);
    EXPECT_EQ(UiActivity::untilNextOnce(), std::isinf(left) ? left : left - 3000);
    AnimationClock::cancel(repeating);
}

// Idle is what the tests' settle waits for: no posted call and no running animation, while a repeating
// timer (a caret, a spinner) and a delayed call still to come do not keep the clock busy.
TEST_F(AnimationTest, IdleMeansNoPostedCallAndNoTicker)
{
    AnimationClock::flush();
    ASSERT_TRUE(AnimationClock::isIdle());
    const auto repeating = AnimationClock::scheduleRepeating(500, [] { });
    const auto delayed = AnimationClock::schedule(800, [] { });
    EXPECT_TRUE(AnimationClock::isIdle());

    int ran = 0;
    AnimationClock::post([&] { ++ran; });
    EXPECT_FALSE(AnimationClock::isIdle());
    AnimationClock::flush();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(AnimationClock::isIdle());

    // A running animation asks for frames until it ends.
    View v(QRectF(0, 0, 10, 10));
    animate(
        0.3, [&] { v.setAlpha(0); }, {});
    EXPECT_FALSE(AnimationClock::isIdle());
    AnimationClock::advance(300);
    AnimationClock::flush();
    EXPECT_TRUE(AnimationClock::isIdle());

    AnimationClock::cancel(delayed);
    AnimationClock::cancel(repeating);
}

TEST_F(AnimationTest, DelayedCallsAndTimersRunOnTheClock)
{
    int fired = 0;
    AnimationClock::schedule(2000, [&] { ++fired; });
    AnimationClock::advance(1900);
    EXPECT_EQ(fired, 0);
    AnimationClock::advance(100);
    EXPECT_EQ(fired, 1);
    AnimationClock::advance(5000);
    EXPECT_EQ(fired, 1);

    int ticks = 0;
    auto id = AnimationClock::scheduleRepeating(500, [&] { ++ticks; });
    AnimationClock::advance(1600);
    EXPECT_EQ(ticks, 3);
    AnimationClock::cancel(id);
    AnimationClock::advance(1000);
    EXPECT_EQ(ticks, 3);

    // Calls tied to an object die with it.
    auto* context = new QObject;
    bool ran = false;
    AnimationClock::schedule(
        10, [&] { ran = true; }, context);
    delete context;
    AnimationClock::advance(20);
    EXPECT_FALSE(ran);

    // Timers fire in time order, each seeing its own moment.
    QList<double> seen;
    AnimationClock::schedule(30, [&] { seen << AnimationClock::now(); });
    AnimationClock::schedule(10, [&] { seen << AnimationClock::now(); });
    double start = AnimationClock::now();
    AnimationClock::advance(50);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_DOUBLE_EQ(seen[0] - start, 10);
    EXPECT_DOUBLE_EQ(seen[1] - start, 30);
}

TEST_F(AnimationTest, BannerInThenOutAfterADelay)
{
    // 0.3 s in, 2.0 s wait, 0.4 s out — chained through completions.
    View root(QRectF(0, 0, 390, 844));
    auto* banner = new View(QRectF(0, -60, 390, 60));
    root.addSubview(banner);
    bool gone = false;
    animate(
        0.3, [&] { banner->setFrame(QRectF(0, 0, 390, 60)); },
        [&](bool) {
            animate(
                0.4, 2.0, {}, [&] { banner->setFrame(QRectF(0, -60, 390, 60)); }, [&](bool f) { gone = f; });
        });
    AnimationClock::advance(300);
    EXPECT_EQ(banner->geometry(), QRect(0, 0, 390, 60));
    EXPECT_EQ(banner->frame().top(), -60); // the next animation already set its target
    AnimationClock::advance(1900);
    EXPECT_EQ(banner->geometry().top(), 0); // still waiting; the target is already the hidden frame
    EXPECT_EQ(banner->frame().top(), -60);
    AnimationClock::advance(300);
    EXPECT_LT(banner->geometry().top(), 0);
    EXPECT_FALSE(gone);
    AnimationClock::advance(200);
    EXPECT_TRUE(gone);
    EXPECT_EQ(banner->geometry().top(), -60);
}

TEST_F(AnimationTest, InterruptedAnimationReportsNotFinished)
{
    View v(QRectF(0, 0, 10, 10));
    Completion first, second;
    animate(
        1.0, 0, { .curve = AnimationCurve::linear }, [&] { v.setAlpha(0); }, first.fn());
    AnimationClock::advance(500);
    animate(
        1.0, 0, { .curve = AnimationCurve::linear }, [&] { v.setAlpha(1); }, second.fn());
    AnimationClock::flush();
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.finished);
    // The newer one starts from what was on screen.
    EXPECT_NEAR(v.presentationAlpha(), 0.5, 1e-6);
    AnimationClock::advance(1000);
    EXPECT_TRUE(second.finished);

    // Setting the value directly stops the animation too.
    Completion third;
    animate(
        1.0, [&] { v.setAlpha(0.2); }, third.fn());
    AnimationClock::advance(100);
    v.setAlpha(0.7);
    AnimationClock::flush();
    EXPECT_EQ(third.calls, 1);
    EXPECT_FALSE(third.finished);
    EXPECT_DOUBLE_EQ(v.presentationAlpha(), 0.7);

    // So does destroying the view.
    Completion fourth;
    auto* doomed = new View;
    animate(
        1.0, [&] { doomed->setAlpha(0); }, fourth.fn());
    delete doomed;
    AnimationClock::advance(10);
    EXPECT_EQ(fourth.calls, 1);
    EXPECT_FALSE(fourth.finished);
}

TEST_F(AnimationTest, NothingToAnimateStillCompletes)
{
    View v;
    Completion done;
    animate(
        0.3, [&] { v.setAlpha(1); }, done.fn());
    AnimationClock::flush();
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.finished);

    Completion disabled;
    View::setAnimationsEnabled(false);
    animate(
        0.3, [&] { v.setAlpha(0); }, disabled.fn());
    View::setAnimationsEnabled(true);
    EXPECT_EQ(v.presentationAlpha(), 0);
    AnimationClock::flush();
    EXPECT_TRUE(disabled.finished);
}

TEST_F(AnimationTest, ColourAndTransformInterpolate)
{
    View v(QRectF(0, 0, 10, 10));
    v.setBackgroundColor(Qt::black);
    animate(1.0, 0, { .curve = AnimationCurve::linear }, [&] {
        v.setBackgroundColor(Qt::white);
        v.setTransform(geometry::rotation(M_PI));
    });
    AnimationClock::advance(500);
    QColor mid = v.presentationValue(AnimatableProperty::backgroundColor).value<QColor>();
    EXPECT_NEAR(mid.red(), 128, 1);
    // Half way through half a turn is a quarter turn, not a squashed matrix.
    QTransform t = v.presentationTransform();
    EXPECT_NEAR(std::abs(geometry::rotationAngle(t)), M_PI / 2, 1e-6);
    EXPECT_NEAR(std::hypot(t.m11(), t.m12()), 1.0, 1e-6);
    AnimationClock::advance(500);
    EXPECT_EQ(v.presentationValue(AnimatableProperty::backgroundColor).value<QColor>(), QColor(Qt::white));
}

TEST_F(AnimationTest, FrameAnimationMovesSubviewsLaidOutInTheBlock)
{
    class Row : public View
    {
    public:
        using View::View;
        View* child = nullptr;

    protected:
        void layoutSubviews() override
        {
            if (child)
                child->setFrame(QRectF(0, 0, width(), 10));
        }
    };
    View root(QRectF(0, 0, 400, 400));
    auto* row = new Row(QRectF(0, 0, 100, 50));
    row->child = new View;
    row->addSubview(row->child);
    root.addSubview(row);
    root.layoutIfNeeded();
    EXPECT_EQ(row->child->frame().width(), 100);

    animate(1.0, 0, { .curve = AnimationCurve::linear }, [&] { row->setFrame(QRectF(0, 0, 300, 50)); });
    EXPECT_EQ(row->child->frame().width(), 300); // targets at once
    AnimationClock::advance(500);
    EXPECT_EQ(row->width(), 200);
    EXPECT_EQ(row->child->width(), 200);
    AnimationClock::advance(500);
    EXPECT_EQ(row->child->width(), 300);
}

TEST_F(AnimationTest, SpringReachesItsEndAndOvershoots)
{
    View v(QRectF(0, 0, 10, 10));
    Completion done;
    double peak = 0;
    animateSpring(
        0.5, 0, 0.25, 0.2, {}, [&] { v.setFrame(QRectF(100, 0, 10, 10)); }, done.fn());
    for (int i = 0; i < 50; ++i) {
        AnimationClock::advance(10);
        peak = std::max<double>(peak, v.geometry().x());
    }
    EXPECT_GT(peak, 100); // a loose spring goes past the target
    EXPECT_EQ(v.geometry().x(), 100);
    EXPECT_TRUE(done.finished);
}

TEST_F(AnimationTest, KeyframesRunInTheirSlots)
{
    View v(QRectF(0, 0, 10, 10));
    Completion done;
    animateKeyframes(
        1.0, 0, { .curve = AnimationCurve::linear },
        [&] {
            addKeyframe(0, 0.5, [&] { v.setAlpha(0); });
            addKeyframe(0.5, 0.25, [&] { v.setAlpha(0.5); });
        },
        done.fn());
    EXPECT_DOUBLE_EQ(v.alpha(), 0.5);
    AnimationClock::advance(250);
    EXPECT_NEAR(v.presentationAlpha(), 0.5, 1e-6);
    AnimationClock::advance(250);
    EXPECT_NEAR(v.presentationAlpha(), 0, 1e-6);
    AnimationClock::advance(125);
    EXPECT_NEAR(v.presentationAlpha(), 0.25, 1e-6);
    AnimationClock::advance(200);
    EXPECT_NEAR(v.presentationAlpha(), 0.5, 1e-6); // rests after its last keyframe
    EXPECT_EQ(done.calls, 0);
    AnimationClock::advance(175);
    EXPECT_TRUE(done.finished);
}

TEST_F(AnimationTest, RepeatingAutoreverseRunsUntilReplaced)
{
    View v(QRectF(0, 0, 10, 10));
    Completion done;
    animate(
        1.0, 0, { .curve = AnimationCurve::linear, .repeat = true, .autoreverse = true }, [&] { v.setAlpha(0); },
        done.fn());
    AnimationClock::advance(1500);
    EXPECT_NEAR(v.presentationAlpha(), 0.5, 1e-6); // on the way back
    AnimationClock::advance(10000);
    EXPECT_EQ(done.calls, 0);
    removeAllAnimations(&v);
    AnimationClock::flush();
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.finished);
    EXPECT_EQ(v.presentationAlpha(), 0);
}

TEST_F(AnimationTest, CrossDissolveAndFlipTransitions)
{
    for (auto style : { TransitionStyle::crossDissolve, TransitionStyle::flipFromLeft }) {
        SCOPED_TRACE(int(style));
        View v(QRectF(0, 0, 20, 20));
        v.setBackgroundColor(Qt::red);
        Completion done;
        transition(
            &v, 0.3, { .transition = style }, [&] { v.setBackgroundColor(Qt::blue); }, done.fn());
        EXPECT_EQ(v.backgroundColor(), QColor(Qt::blue));
        EXPECT_EQ(v.children().size(), 1); // the overlay with the old look
        AnimationClock::advance(100);
        QImage mid = v.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (style == TransitionStyle::crossDissolve) {
            EXPECT_GT(mid.pixelColor(10, 10).red(), 100); // still partly red
        }
        AnimationClock::advance(200);
        EXPECT_TRUE(done.finished);
        EXPECT_TRUE(v.children().isEmpty());
    }
}

TEST_F(AnimationTest, LayerAnimationsByKey)
{
    View host(QRectF(0, 0, 50, 50));
    auto ring = std::make_shared<ShapeLayer>();
    host.addSublayer(ring);
    Completion done;
    LayerAnimation stroke;
    stroke.property = LayerAnimation::Property::strokeEnd;
    stroke.from = 0;
    stroke.to = 1;
    stroke.duration = 2;
    stroke.completion = done.fn();
    ring->addAnimation("progress", stroke);
    AnimationClock::advance(2000);
    EXPECT_TRUE(done.finished);
    EXPECT_TRUE(ring->animationKeys().isEmpty()); // removed on completion

    // A new animation under the same key replaces the old one, which reports not finished.
    Completion replaced;
    stroke.completion = replaced.fn();
    ring->addAnimation("progress", stroke);
    ring->addAnimation("progress", LayerAnimation { .property = LayerAnimation::Property::rotation });
    AnimationClock::flush();
    EXPECT_EQ(replaced.calls, 1);
    EXPECT_FALSE(replaced.finished);
    ring->removeAllAnimations();
    EXPECT_TRUE(ring->animationKeys().isEmpty());

    // Kept at its end when asked.
    LayerAnimation hold { .property = LayerAnimation::Property::opacity, .from = 1, .to = 0, .duration = 0.1 };
    hold.removedOnCompletion = false;
    host.addAnimation("fade", hold);
    AnimationClock::advance(200);
    EXPECT_EQ(host.presentationAlpha(), 0);
    EXPECT_EQ(host.alpha(), 1);
    host.removeAnimation("fade");
    EXPECT_EQ(host.presentationAlpha(), 1);
}

TEST_F(AnimationTest, KeyboardCurveValueMapsToCurves)
{
    EXPECT_EQ(AnimationOptions::fromCurveValue(7).curve, AnimationCurve::keyboard);
    EXPECT_EQ(AnimationOptions::fromCurveValue(2).curve, AnimationCurve::easeOut);
    EXPECT_EQ(AnimationOptions::fromCurveValue(42).curve, AnimationCurve::easeInOut);
    for (auto c : { AnimationCurve::easeInOut, AnimationCurve::easeIn, AnimationCurve::easeOut, AnimationCurve::linear,
             AnimationCurve::keyboard }) {
        EXPECT_DOUBLE_EQ(applyCurve(c, 0), 0);
        EXPECT_NEAR(applyCurve(c, 1), 1, 1e-9);
        EXPECT_NEAR(applyCurve(c, 2), 1, 1e-9);
    }
    EXPECT_LT(applyCurve(AnimationCurve::easeIn, 0.3), 0.3);
    EXPECT_GT(applyCurve(AnimationCurve::easeOut, 0.3), 0.3);
}

namespace {

// A view that calls out once as it moves (a presentation change or an animation's end moves it): what a text
// field does when it places its bar, or a screen when a move lays it out.
class CallingOutView : public View
{
public:
    using View::View;
    std::function<void()> onMove;

protected:
    void moveEvent(QMoveEvent* event) override
    {
        View::moveEvent(event);
        if (auto fn = std::exchange(onMove, {}))
            fn();
    }
};

// Lays its subviews out where `place` says, when asked to.
class PlacingView : public View
{
public:
    using View::View;
    std::function<void()> place;

protected:
    void layoutSubviews() override
    {
        if (place)
            place();
    }
};

} // namespace

// Whatever an animation's step calls out to (a move, a layout) may start, cancel, finish or destroy what the
// running list holds, the animation being stepped and the one after it included: the list stays whole, every
// completion comes once, and every view ends where its model says.
TEST_F(AnimationTest, CalloutsFromInsideATickLeaveTheRunningListWhole)
{
    struct Scene
    {
        PlacingView* host;
        CallingOutView* first; // animated first: its frame
        QPointer<CallingOutView> second; // then its frame and alpha, in one group
        CallingOutView* third; // then its frame
        CallingOutView* late; // not animated until a callout starts it
    };
    struct Case
    {
        const char* name;
        // Which view calls out, and what it does.
        CallingOutView* Scene::*caller;
        std::function<void(Scene&)> callout;
        // What the three groups' completions get when the callout comes mid-way.
        bool firstFinished, secondFinished, thirdFinished;
        bool lateStarted = false;
    };
    const QList<Case> cases {
        { "cancel the next", &Scene::first,
            [](Scene& s) { s.second->setFrame(QRectF(200, 200, 20, 20)); }, true, false, true },
        { "cancel the previous", &Scene::third,
            [](Scene& s) { s.first->setFrame(QRectF(150, 0, 20, 20)); }, false, true, true },
        { "cancel the same", &Scene::first,
            [](Scene& s) { s.first->setFrame(QRectF(150, 0, 20, 20)); }, false, true, true },
        { "start one", &Scene::first,
            [](Scene& s) { animate(0.2, [&] { s.late->setFrame(QRectF(0, 250, 20, 20)); }); }, true, true, true, true },
        { "start one on the next", &Scene::first,
            [](Scene& s) { animate(0.2, [&] { s.second->setFrame(QRectF(250, 250, 20, 20)); }); }, true, false, true },
        { "finish a group", &Scene::first, [](Scene& s) { removeAllAnimations(s.second); }, true, false, true },
        { "destroy the view", &Scene::first, [](Scene& s) { delete s.second.data(); }, true, false, true },
        { "lay out", &Scene::first,
            [](Scene& s) {
                s.host->place = [&s] {
                    s.second->setFrame(QRectF(10, 300, 20, 20));
                    s.third->setFrame(QRectF(40, 300, 20, 20));
                };
                s.host->setNeedsLayout();
                s.host->layoutIfNeeded();
            },
            true, false, false },
    };
    // Mid-way, the callout comes from a presentation change; at the end, from the finish that puts the model
    // frame on screen.
    for (const bool atTheEnd : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atTheEnd ? ", as it ends" : ", mid-way"));
            PlacingView host(QRectF(0, 0, 400, 400));
            Scene s { &host, new CallingOutView(QRectF(0, 0, 20, 20)), new CallingOutView(QRectF(0, 40, 20, 20)),
                new CallingOutView(QRectF(0, 80, 20, 20)), new CallingOutView(QRectF(0, 120, 20, 20)) };
            for (View* v : { static_cast<View*>(s.first), static_cast<View*>(s.second.data()),
                     static_cast<View*>(s.third), static_cast<View*>(s.late) })
                host.addSubview(v);
            host.show(); // moves reach a shown view at once
            Completion first, second, third;
            animate(
                0.3, 0, { .curve = AnimationCurve::linear }, [&] { s.first->setFrame(QRectF(300, 0, 20, 20)); },
                first.fn());
            animate(
                0.3, 0, { .curve = AnimationCurve::linear },
                [&] {
                    s.second->setFrame(QRectF(300, 40, 20, 20));
                    s.second->setAlpha(0.5);
                },
                second.fn());
            animate(
                0.3, 0, { .curve = AnimationCurve::linear }, [&] { s.third->setFrame(QRectF(300, 80, 20, 20)); },
                third.fn());
            if (atTheEnd)
                AnimationClock::advance(100);
            (s.*c.caller)->onMove = [&] { c.callout(s); };
            AnimationClock::advance(atTheEnd ? 200 : 100);
            EXPECT_FALSE((s.*c.caller)->onMove) << "the callout never ran";
            AnimationClock::advance(1000);

            EXPECT_EQ(first.calls, 1);
            EXPECT_EQ(first.finished, c.firstFinished || atTheEnd); // at the end it arrived before anything ran
            EXPECT_EQ(second.calls, 1);
            EXPECT_EQ(second.finished, c.secondFinished);
            EXPECT_EQ(third.calls, 1);
            EXPECT_EQ(third.finished, c.thirdFinished);
            for (View* v : { static_cast<View*>(s.first), static_cast<View*>(s.second.data()),
                     static_cast<View*>(s.third), static_cast<View*>(s.late) }) {
                if (!v)
                    continue;
                EXPECT_FALSE(isAnimating(v, AnimatableProperty::frame));
                EXPECT_FALSE(isAnimating(v, AnimatableProperty::alpha));
                EXPECT_EQ(QRectF(v->geometry()), v->frame()) << v->frame().y();
            }
            if (c.lateStarted)
                EXPECT_EQ(s.late->geometry().y(), 250);
        }
    }
}

// What a timer, a frame's ticker or a posted call runs may cancel, add or drop with its context the timer, ticker or
// call the clock goes to next, or the one it is at: each of the others still comes once, at its own moment, and
// none that was cancelled or lost its context comes at all.
TEST_F(AnimationTest, CalloutsFromTheClockLeaveItsTimersWhole)
{
    struct Scene
    {
        QStringList seen;
        double start = 0;
        QPointer<QObject> context;
        AnimationClock::Id a = 0, b = 0, r = 0, t1 = 0, t2 = 0;
        std::function<void()> mark(const QString& name)
        {
            return [this, name] { seen << name + QLatin1Char('@') + QString::number(AnimationClock::now() - start); };
        }
    };
    struct Case
    {
        const char* name;
        std::function<void(Scene&)> setUp;
        QStringList expected;
    };
    const QList<Case> cases {
        { "a timer cancels the next",
            [](Scene& s) {
                s.a = AnimationClock::schedule(10, [&s] { s.mark("a")(); AnimationClock::cancel(s.b); });
                s.b = AnimationClock::schedule(20, s.mark("b"));
                AnimationClock::schedule(30, s.mark("c"));
            },
            { "a@10", "c@30" } },
        { "a timer cancels a repeating one that came before",
            [](Scene& s) {
                s.r = AnimationClock::scheduleRepeating(15, s.mark("r"));
                AnimationClock::schedule(20, [&s] { s.mark("b")(); AnimationClock::cancel(s.r); });
            },
            { "r@15", "b@20" } },
        { "a repeating timer cancels itself",
            [](Scene& s) { s.r = AnimationClock::scheduleRepeating(15, [&s] { s.mark("r")(); AnimationClock::cancel(s.r); }); },
            { "r@15" } },
        { "a timer schedules one due at once",
            [](Scene& s) {
                AnimationClock::schedule(10, [&s] { s.mark("a")(); AnimationClock::schedule(0, s.mark("x")); });
                AnimationClock::schedule(20, s.mark("b"));
            },
            { "a@10", "x@10", "b@20" } },
        { "a timer destroys the next one's context",
            [](Scene& s) {
                s.context = new QObject;
                AnimationClock::schedule(10, [&s] { s.mark("a")(); delete s.context.data(); });
                AnimationClock::schedule(20, s.mark("b"), s.context);
            },
            { "a@10" } },
        { "a frame at a timer's moment destroys that timer's context",
            [](Scene& s) {
                s.context = new QObject;
                AnimationClock::schedule(20, s.mark("b"), s.context);
                s.t1 = AnimationClock::addTicker([&s](double now) {
                    if (now - s.start >= 20) {
                        delete s.context.data();
                        AnimationClock::removeTicker(s.t1);
                    }
                });
            },
            {} },
        { "a frame removes the next ticker and itself",
            [](Scene& s) {
                s.t1 = AnimationClock::addTicker([&s](double) {
                    s.mark("t1")();
                    AnimationClock::removeTicker(s.t2);
                    AnimationClock::removeTicker(s.t1);
                });
                s.t2 = AnimationClock::addTicker([&s](double) { s.mark("t2")(); });
            },
            { "t1@100" } },
        { "a frame adds a ticker, which comes from the next frame",
            [](Scene& s) {
                s.t1 = AnimationClock::addTicker([&s](double) {
                    s.mark("t1")();
                    AnimationClock::removeTicker(s.t1);
                    s.t2 = AnimationClock::addTicker([&s](double) {
                        s.mark("t2")();
                        AnimationClock::removeTicker(s.t2);
                    });
                });
            },
            { "t1@100", "t2@200" } },
        { "a posted call posts another and flushes",
            [](Scene& s) {
                AnimationClock::post([&s] {
                    s.mark("p1")();
                    AnimationClock::post(s.mark("p3"));
                    AnimationClock::flush();
                });
                AnimationClock::post(s.mark("p2"));
            },
            { "p1@100", "p2@100", "p3@100" } },
        { "a posted call destroys the next one's context",
            [](Scene& s) {
                s.context = new QObject;
                AnimationClock::post([&s] { s.mark("p1")(); delete s.context.data(); });
                AnimationClock::post(s.mark("p2"), s.context);
            },
            { "p1@100" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.start = AnimationClock::now();
        c.setUp(s);
        AnimationClock::advance(100);
        AnimationClock::advance(100);
        EXPECT_EQ(s.seen, c.expected);
        delete s.context.data();
        for (AnimationClock::Id ticker : { s.t1, s.t2 })
            AnimationClock::removeTicker(ticker);
    }
}
