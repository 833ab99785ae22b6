#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

#include "support/WindowInput.h"
#include "support/Settle.h"

using namespace platform;
using State = GestureRecognizer::State;

namespace {

class GestureTest : public ::testing::Test
{
protected:
    GestureTest()
        : root(QRectF(0, 0, 300, 300))
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        root.show();
    }
    ~GestureTest() override
    {
        AnimationClock::flush();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }

    // A drag from `from` through `steps` equal moves to `to`, `stepMs` apart.
    static void drag(QWidget* w, QPoint from, QPoint to, int steps = 10, int stepMs = 10, bool release = true)
    {
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(w, from + (to - from) * i / steps, stepMs);
        if (release)
            QTest::mouseRelease(w, Qt::LeftButton, {}, to, 1);
    }

    View root;
};

struct Recorder
{
    QList<State> states;
    GestureRecognizer::Action action()
    {
        return [this](GestureRecognizer& r) { states << r.state(); };
    }
};

class Refuser : public GestureRecognizerDelegate
{
public:
    bool begin = false;
    bool together = false;
    bool gestureRecognizerShouldBegin(GestureRecognizer*) override { return begin; }
    bool shouldRecognizeSimultaneously(GestureRecognizer*, GestureRecognizer*) override { return together; }
};

} // namespace

TEST_F(GestureTest, DoubleTapRecognisesOnlyOnADoubleClick)
{
    Recorder rec;
    auto* tap = new TapGestureRecognizer(rec.action());
    tap->setNumberOfTapsRequired(2);
    root.addGestureRecognizer(tap);

    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    AnimationClock::advance(TapGestureRecognizer::maximumTapInterval + 1);
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(rec.states.isEmpty()); // two single clicks too far apart
    AnimationClock::advance(1000);

    // What the window system sends: press, release, double-click, release.
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseDClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(&root, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(rec.states, QList<State> { State::ended });
    EXPECT_EQ(tap->location(&root), QPointF(50, 50));

    // Two quick clicks count as well.
    rec.states.clear();
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(60, 60));
    AnimationClock::advance(100);
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(62, 61));
    EXPECT_EQ(rec.states, QList<State> { State::ended });
}

TEST_F(GestureTest, SingleTapWaitsForTheDoubleTapToFail)
{
    Recorder single, twice;
    auto* one = new TapGestureRecognizer(single.action());
    auto* two = new TapGestureRecognizer(twice.action());
    two->setNumberOfTapsRequired(2);
    one->requireToFail(two);
    root.addGestureRecognizer(one);
    root.addGestureRecognizer(two);

    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(single.states.isEmpty());
    AnimationClock::advance(400);
    EXPECT_EQ(single.states, QList<State> { State::ended });

    single.states.clear();
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseClick(&root, Qt::LeftButton, {}, QPoint(50, 50));
    AnimationClock::advance(400);
    EXPECT_EQ(twice.states, QList<State> { State::ended });
    EXPECT_TRUE(single.states.isEmpty());
}

TEST_F(GestureTest, TapOnASubviewReachesTheSuperviewsRecogniser)
{
    auto* child = new View(QRectF(100, 100, 50, 50));
    root.addSubview(child);
    Recorder rec;
    root.addGestureRecognizer(new TapGestureRecognizer(rec.action()));
    QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(rec.states.size(), 1);

    // A moved press is no tap.
    rec.states.clear();
    drag(child, QPoint(5, 5), QPoint(40, 5), 4);
    EXPECT_TRUE(rec.states.isEmpty());

    // Disabled recognisers and views that take no touches see nothing.
    root.gestureRecognizers().first()->setEnabled(false);
    QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(rec.states.isEmpty());
}

// A row's tap and a section header's fold are taps on the view around: a tap on a button inside is the
// button's alone, while a tap beside it and a drag from it still reach the view's recognisers.
TEST_F(GestureTest, ATapOnAControlIsTheControlsAlone)
{
    auto* row = new View(QRectF(0, 0, 300, 60));
    root.addSubview(row);
    auto* button = new Button(QStringLiteral("Expand"));
    row->addSubview(button);
    button->setFrame(QRectF(250, 10, 40, 40));
    int pressed = 0;
    button->addTarget(ControlEvent::touchUpInside, [&](Control*) { ++pressed; });
    Recorder rowTaps;
    row->addGestureRecognizer(new TapGestureRecognizer(rowTaps.action()));
    auto* pan = new PanGestureRecognizer;
    pan->setCancelsTouchesInView(false);
    row->addGestureRecognizer(pan);
    Recorder ownTaps;
    button->addGestureRecognizer(new TapGestureRecognizer(ownTaps.action()));
    testsupport::settle();

    uitest::click(button);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(rowTaps.states.isEmpty()) << "the row took the button's tap";
    EXPECT_EQ(ownTaps.states.size(), 1) << "the button's own recogniser still hears it";

    uitest::click(row, QPointF(40, 30));
    EXPECT_EQ(rowTaps.states.size(), 1);
    EXPECT_EQ(pressed, 1);

    uitest::drag(button, QPointF(20, 20), QPointF(-120, 20), 6);
    EXPECT_EQ(pan->state(), State::ended) << "a drag that starts on the button still moves the row";
}

TEST_F(GestureTest, PanReportsTranslationVelocityAndStates)
{
    Recorder rec;
    auto* pan = new PanGestureRecognizer(rec.action());
    root.addGestureRecognizer(pan);
    QList<QPointF> translations;
    pan->addTarget([&](GestureRecognizer& r) { translations << static_cast<PanGestureRecognizer&>(r).translation(); });

    // 100 points to the right in 100 ms: 1000 points per second.
    drag(&root, QPoint(10, 10), QPoint(110, 10), 10, 10, false);
    ASSERT_FALSE(rec.states.isEmpty());
    EXPECT_EQ(rec.states.first(), State::began);
    EXPECT_EQ(rec.states.last(), State::changed);
    EXPECT_EQ(pan->translation(), QPointF(100, 0));
    EXPECT_NEAR(pan->velocity().x(), 1000, 1);
    EXPECT_NEAR(pan->velocity().y(), 0, 1e-9);

    // setTranslation resets the origin, as handlers do after each step.
    pan->setTranslation(QPointF(0, 0));
    QTest::mouseMove(&root, QPoint(110, 40), 10);
    EXPECT_EQ(pan->translation(), QPointF(0, 30));
    QTest::mouseRelease(&root, Qt::LeftButton, {}, QPoint(110, 40), 1);
    EXPECT_EQ(rec.states.last(), State::ended);
    EXPECT_EQ(pan->state(), State::ended);

    // Slower than the hysteresis: no pan, and it fails.
    rec.states.clear();
    drag(&root, QPoint(10, 10), QPoint(14, 10), 2);
    EXPECT_TRUE(rec.states.isEmpty());
    EXPECT_EQ(pan->state(), State::failed);
}

TEST_F(GestureTest, DelegateCanRefuseTheStart)
{
    Recorder rec;
    Refuser refuser;
    auto* pan = new PanGestureRecognizer(rec.action());
    pan->setDelegate(&refuser);
    root.addGestureRecognizer(pan);
    drag(&root, QPoint(10, 10), QPoint(100, 10));
    EXPECT_TRUE(rec.states.isEmpty());
    EXPECT_EQ(pan->state(), State::failed);

    refuser.begin = true;
    drag(&root, QPoint(10, 10), QPoint(100, 10));
    EXPECT_EQ(rec.states.last(), State::ended);
}

TEST_F(GestureTest, FirstToBeginWinsUnlessSimultaneous)
{
    auto* child = new View(QRectF(0, 0, 200, 200));
    root.addSubview(child);
    Recorder inner, outer;
    auto* innerPan = new PanGestureRecognizer(inner.action());
    auto* outerPan = new PanGestureRecognizer(outer.action());
    child->addGestureRecognizer(innerPan);
    root.addGestureRecognizer(outerPan);

    drag(child, QPoint(10, 10), QPoint(100, 10));
    EXPECT_FALSE(inner.states.isEmpty()); // the deepest view's recogniser goes first
    EXPECT_TRUE(outer.states.isEmpty());

    inner.states.clear();
    Refuser both;
    both.begin = true;
    both.together = true;
    outerPan->setDelegate(&both);
    drag(child, QPoint(10, 10), QPoint(100, 10));
    EXPECT_EQ(inner.states.last(), State::ended);
    EXPECT_EQ(outer.states.last(), State::ended);
}

TEST_F(GestureTest, APanTakesTheTouchFromAButtonUnderIt)
{
    auto* button = new QPushButton("Go");
    root.addSubview(button);
    button->setGeometry(0, 0, 200, 100);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    auto* pan = new PanGestureRecognizer;
    root.addGestureRecognizer(pan);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(clicks, 1); // a plain click still clicks

    drag(button, QPoint(20, 50), QPoint(60, 50), 4);
    EXPECT_EQ(pan->state(), State::ended);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());

    // Without cancelling, the button sees the whole sequence.
    pan->setCancelsTouchesInView(false);
    drag(button, QPoint(20, 50), QPoint(60, 50), 4);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GestureTest, LongPressBeginsAfterItsDuration)
{
    Recorder rec;
    auto* press = new LongPressGestureRecognizer(rec.action());
    press->setMinimumPressDuration(0.5);
    root.addGestureRecognizer(press);

    QTest::mousePress(&root, Qt::LeftButton, {}, QPoint(50, 50));
    AnimationClock::advance(499);
    EXPECT_TRUE(rec.states.isEmpty());
    AnimationClock::advance(1);
    EXPECT_EQ(rec.states, QList<State> { State::began });
    QTest::mouseMove(&root, QPoint(80, 50), 10);
    QTest::mouseRelease(&root, Qt::LeftButton, {}, QPoint(80, 50), 1);
    EXPECT_EQ(rec.states, (QList<State> { State::began, State::changed, State::ended }));

    // Released early, or moved away first: nothing.
    rec.states.clear();
    QTest::mousePress(&root, Qt::LeftButton, {}, QPoint(50, 50));
    AnimationClock::advance(200);
    QTest::mouseRelease(&root, Qt::LeftButton, {}, QPoint(50, 50), 1);
    AnimationClock::advance(1000);
    drag(&root, QPoint(50, 50), QPoint(90, 50), 2, 10, false);
    AnimationClock::advance(1000);
    QTest::mouseRelease(&root, Qt::LeftButton, {}, QPoint(90, 50), 1);
    EXPECT_TRUE(rec.states.isEmpty());
}

// A press with no minimum duration is a long press from its touch-down: a click whose release comes before the
// clock moves on (a quick click, or one on a busy display) still begins and ends it, and a press held and let go
// later does the same. A recognizer that waited for its clock first took such a click for nothing.
TEST_F(GestureTest, ALongPressOfNoDurationBeginsAtTheTouchDown)
{
    Recorder rec;
    auto* press = new LongPressGestureRecognizer(rec.action());
    press->setMinimumPressDuration(0);
    root.addGestureRecognizer(press);
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE(click);
        rec.states.clear();
        QTest::mousePress(&root, Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_EQ(rec.states, QList<State> { State::began });
        QTest::mouseRelease(&root, Qt::LeftButton, {}, QPoint(50, 50), 1);
        EXPECT_EQ(rec.states, (QList<State> { State::began, State::ended }));
        AnimationClock::advance(100);
        EXPECT_EQ(rec.states.size(), 2);
    }
    rec.states.clear();
    drag(&root, QPoint(50, 50), QPoint(90, 50), 2);
    EXPECT_EQ(rec.states, (QList<State> { State::began, State::changed, State::changed, State::ended }));
}

TEST_F(GestureTest, SwipeDirection)
{
    struct Case
    {
        const char* name;
        int allowed;
        QPoint to;
        bool recognised;
        int direction;
    };
    const Case cases[] = {
        { "left, allowed", SwipeGestureRecognizer::left, QPoint(40, 150), true, SwipeGestureRecognizer::left },
        { "left, only right allowed", SwipeGestureRecognizer::right, QPoint(40, 150), false, 0 },
        { "down of up|down", SwipeGestureRecognizer::up | SwipeGestureRecognizer::down, QPoint(150, 250), true,
            SwipeGestureRecognizer::down },
        { "diagonal", SwipeGestureRecognizer::right, QPoint(220, 220), false, 0 },
        { "too short", SwipeGestureRecognizer::right, QPoint(180, 150), false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View v(QRectF(0, 0, 300, 300));
        v.show();
        Recorder rec;
        auto* swipe = new SwipeGestureRecognizer(rec.action());
        swipe->setDirection(c.allowed);
        v.addGestureRecognizer(swipe);
        drag(&v, QPoint(150, 150), c.to, 5, 10);
        EXPECT_EQ(!rec.states.isEmpty(), c.recognised);
        EXPECT_EQ(swipe->recognizedDirection(), c.direction);
    }
}

TEST_F(GestureTest, PinchFromControlWheel)
{
    Recorder rec;
    auto* pinch = new PinchGestureRecognizer(rec.action());
    root.addGestureRecognizer(pinch);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), root.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&root, &e);
    };
    wheel(120);
    AnimationClock::advance(50);
    wheel(120);
    EXPECT_NEAR(pinch->scale(), 1.21, 1e-9);
    EXPECT_EQ(rec.states, (QList<State> { State::began, State::changed }));
    AnimationClock::advance(PinchGestureRecognizer::wheelIdleMs);
    EXPECT_EQ(rec.states.last(), State::ended);

    // A plain wheel is scrolling, not a pinch.
    rec.states.clear();
    QWheelEvent plain(QPointF(50, 50), root.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&root, &plain);
    EXPECT_TRUE(rec.states.isEmpty());
}

TEST_F(GestureTest, PinchFromTwoTouches)
{
    // The made-up touch device is the test's to delete (deleting it also unregisters it).
    const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
    QPointingDevice* device = owned.get();
    Recorder rec;
    auto* pinch = new PinchGestureRecognizer(rec.action());
    root.addGestureRecognizer(pinch);
    QTest::touchEvent(&root, device).press(0, QPoint(100, 150)).press(1, QPoint(200, 150));
    QTest::touchEvent(&root, device).move(0, QPoint(50, 150)).move(1, QPoint(250, 150));
    EXPECT_NEAR(pinch->scale(), 2.0, 1e-9);
    EXPECT_EQ(pinch->state(), State::began);
    QTest::touchEvent(&root, device).release(0, QPoint(50, 150)).release(1, QPoint(250, 150));
    EXPECT_EQ(rec.states.last(), State::ended);
}

TEST_F(GestureTest, RecognisersDirectlyDriven)
{
    // Screens' tests may feed a recogniser without any widget input.
    Recorder rec;
    auto* pan = new PanGestureRecognizer(rec.action());
    root.addGestureRecognizer(pan);
    QPointF o = root.mapToGlobal(QPointF(0, 0));
    pan->touchesBegan({ o + QPointF(0, 0), 0 });
    pan->touchesMoved({ o + QPointF(0, 50), 50 });
    pan->touchesEnded({ o + QPointF(0, 50), 51 });
    EXPECT_EQ(rec.states, (QList<State> { State::began, State::ended }));
    EXPECT_EQ(pan->translation(), QPointF(0, 50));
    EXPECT_NEAR(pan->velocity().y(), 1000, 1);

    root.removeGestureRecognizer(pan);
    EXPECT_TRUE(root.gestureRecognizers().isEmpty());
}

// A click on a control is the control's: a tap recogniser of a view around it (a row's selection, a row's or a
// section's own tap) does not act on it as well, as on the device. Clicks go to the window, as a display
// delivers them.
TEST_F(GestureTest, AClickOnAButtonIsTheButtonsNotATapOfTheViewsAroundIt)
{
    auto* row = new View(QRectF(0, 0, 300, 100));
    root.addSubview(row);
    auto* button = new Button(QStringLiteral("Select"), Button::Type::custom, row);
    button->setFrame(QRectF(250, 10, 40, 40));
    int presses = 0;
    button->addTarget(ControlEvent::touchUpInside, [&](Control*) { ++presses; });
    Recorder rowTaps, buttonTaps;
    row->addGestureRecognizer(new TapGestureRecognizer(rowTaps.action()));
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));

    uitest::click(button);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(rowTaps.states.isEmpty());

    // Beside it, the row has its tap.
    uitest::click(row, QPointF(100, 50));
    EXPECT_EQ(rowTaps.states.size(), 1);

    // A disabled button takes nothing: the tap is the row's.
    button->setEnabled(false);
    uitest::click(button);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(rowTaps.states.size(), 2);

    // A recogniser on the button itself still sees its taps.
    button->setEnabled(true);
    button->addGestureRecognizer(new TapGestureRecognizer(buttonTaps.action()));
    uitest::click(button);
    EXPECT_EQ(buttonTaps.states.size(), 1);
    EXPECT_EQ(rowTaps.states.size(), 2);
}
