// The coach-mark overlay: where a step's body and arrow go, the dimmed overlay with its cut-out, and how a tour
// moves on and ends (taps through the window, the fade after the last step, a screen that goes).
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/CoachMarksOverlayView.h"
#include "platform/ui/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "support/ScreenFixture.h"
#include "support/WindowInput.h"
#include "support/Settle.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using platform::CoachMark;
using platform::CoachMarkArrowOrientation;
using platform::CoachMarkPlacement;

namespace {

QPainterPath pointAt(double x, double y)
{
    return platform::rectanglePath(QRectF(x, y, 0, 0));
}

QPainterPath rectPath(const QRectF& rect)
{
    return platform::rectanglePath(rect);
}

class Body : public platform::Control, public platform::CoachMarkBodyView
{
public:
    explicit Body(double height, bool tappable = true) : m_height(height), m_tappable(tappable) {}
    platform::View* bodyView() override { return this; }
    platform::Control* nextControl() const override { return m_tappable ? const_cast<Body*>(this) : nullptr; }
    platform::CoachMarkBodyHighlightArrowDelegate* highlightArrowDelegate() const override { return delegate; }
    void setHighlightArrowDelegate(platform::CoachMarkBodyHighlightArrowDelegate* d) override { delegate = d; }
    QSizeF sizeThatFits(const QSizeF& size) const override { return QSizeF(size.width(), m_height); }

    platform::CoachMarkBodyHighlightArrowDelegate* delegate = nullptr;

private:
    double m_height;
    bool m_tappable;
};

class Arrow : public platform::View, public platform::CoachMarkArrowView
{
public:
    Arrow() : platform::View(QRectF(0, 0, 24, 20)) {}
    platform::View* arrowView() override { return this; }
    bool isHighlighted() const override { return highlighted; }
    void setHighlighted(bool h) override { highlighted = h; }
    bool highlighted = false;
};

// A screen whose tour has `count` steps, each a point mark at `points[i]` with a 40-point body and an arrow.
class TourScreen : public platform::ViewController, public platform::CoachMarksControllerDataSource
{
public:
    int numberOfCoachMarks(const platform::CoachMarksController*) const override { return count; }
    CoachMark coachMarkAt(platform::CoachMarksController* controller, int index) override
    {
        ++markRequests;
        if (index >= points.size())
            return controller->makeCoachMark();
        const QPointF p = points.at(index);
        return controller->makeCoachMark(view(), std::nullopt, [p](const QRectF&) { return pointAt(p.x(), p.y()); });
    }
    platform::CoachMarkViews coachMarkViewsAt(platform::CoachMarksController*, int, const CoachMark& mark) override
    {
        orientations.append(mark.arrowOrientation);
        body = new Body(40, tappableBody);
        arrow = new Arrow;
        return { body, arrow };
    }

    int count = 2;
    QList<QPointF> points { QPointF(100, 100), QPointF(100, 700) };
    bool tappableBody = true;
    int markRequests = 0;
    QList<std::optional<CoachMarkArrowOrientation>> orientations;
    QPointer<Body> body;
    QPointer<Arrow> arrow;
};

class CoachMarks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = std::make_unique<uitest::ScreenFixture>();
        screen = new TourScreen;
        ui->show(screen);
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        controller.dataSource = screen.data();
        controller.allowOverlayTap = true;
        controller.overlayBackgroundColor = QColor(255, 255, 255, 102);
    }
    void TearDown() override
    {
        controller.stop();
        ui.reset();
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
    QPointer<TourScreen> screen;
    platform::CoachMarksController controller;
};

} // namespace

TEST(CoachMarkPlacementTest, BodyAndArrowSitAgainstThePointInsideTheMargins)
{
    const QSizeF window(390, 844);
    const auto height = [](double) { return 50.0; };
    struct Case
    {
        const char* what;
        QPointF point;
        double margin;
        QRectF body;
        QRectF arrow;
    };
    const Case cases[] = {
        // Upper half: below the point, the arrow pointing up between them (gap 6 to the point, 0 to the body).
        { "upper, centre", { 195, 100 }, 20, { 20, 126, 350, 50 }, { 183, 106, 24, 20 } },
        // Lower half: above it.
        { "lower, centre", { 195, 600 }, 20, { 20, 524, 350, 50 }, { 183, 574, 24, 20 } },
        // Near the left edge: the body stops at the margin, the arrow stays inside the body.
        { "upper, left edge", { 4, 100 }, 20, { 20, 126, 350, 50 }, { 20, 106, 24, 20 } },
        // A small margin: still at most 350 wide, centred on the point as far as it may go.
        { "narrow margin", { 300, 100 }, 5, { 35, 126, 350, 50 }, { 288, 106, 24, 20 } },
        // A wide margin narrows the body.
        { "wide margin", { 195, 100 }, 60, { 60, 126, 270, 50 }, { 183, 106, 24, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CoachMark mark;
        mark.cutoutPath = pointAt(c.point.x(), c.point.y());
        mark.horizontalMargin = c.margin;
        mark.gapBetweenCoachMarkAndCutoutPath = 6;
        mark.gapBetweenBodyAndArrow = 0;
        const auto placed = CoachMarkPlacement::place(mark, window, height, QSizeF(24, 20));
        EXPECT_EQ(placed.body, c.body);
        ASSERT_TRUE(placed.arrow);
        EXPECT_EQ(*placed.arrow, c.arrow);
    }

    // A cut-out with an area: the body keeps the gap from its edge, not from its centre.
    CoachMark area;
    area.cutoutPath = rectPath(QRectF(100, 700, 50, 40));
    const auto above = CoachMarkPlacement::place(area, window, height, std::nullopt);
    EXPECT_EQ(above.body.bottom(), 700 - area.gapBetweenCoachMarkAndCutoutPath);
    EXPECT_FALSE(above.arrow);

    // A plain mark: the body alone in the middle.
    const auto plain = CoachMarkPlacement::place(CoachMark(), window, height, QSizeF(24, 20));
    EXPECT_EQ(plain.body, QRectF(20, 397, 350, 50));
    EXPECT_FALSE(plain.arrow);
}

TEST_F(CoachMarks, TheArrowDirectionFollowsTheHalfOfTheWindowTheMarkIsIn)
{
    controller.start(screen);
    ASSERT_TRUE(controller.isStarted());
    controller.showNext();
    ASSERT_EQ(screen->orientations.size(), 2);
    EXPECT_EQ(screen->orientations[0], CoachMarkArrowOrientation::up);
    EXPECT_EQ(screen->orientations[1], CoachMarkArrowOrientation::down);
    // The body of the lower mark stands above it.
    ASSERT_TRUE(screen->body && screen->arrow);
    EXPECT_LT(screen->body->frame().bottom(), 700);
    EXPECT_LE(screen->arrow->frame().bottom(), 700);
}

TEST_F(CoachMarks, TheOverlayCoversTheWindowInItsColourWithAClearCutOutOnly)
{
    // A mark with an area cuts a clear hole; a point mark none.
    screen->count = 1;
    controller.start(screen);
    auto* overlay = controller.overlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->parentWidget(), ui->window);
    EXPECT_EQ(overlay->frame(), QRectF(QPointF(0, 0), QSizeF(ui->window->size())));
    EXPECT_EQ(ui->window->subviews().last(), overlay) << "above the window's content";
    screen->view()->setBackgroundColor(Qt::black);

    const auto sample = [&](const QPoint& at) { return ui->window->grab().toImage().pixelColor(at); };
    // White at 0.4 over black.
    const QColor dimmed = sample(QPoint(300, 300));
    EXPECT_NEAR(dimmed.red(), 102, 3);
    EXPECT_NEAR(sample(QPoint(100, 100)).red(), 102, 3) << "a point cuts no hole";

    overlay->setCutout(rectPath(QRectF(250, 250, 100, 100)));
    EXPECT_NEAR(sample(QPoint(300, 300)).red(), 0, 3) << "an area is cut clear";
    EXPECT_NEAR(sample(QPoint(200, 200)).red(), 102, 3);
}

TEST_F(CoachMarks, TapsOnTheOverlayOrTheBodyMoveOnAndTheLastFadesOut)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    controller.start(screen);
    ASSERT_EQ(controller.currentIndex(), 0);
    // A tap on the dimmed overlay, through the window, well away from the body.
    uitest::click(ui->window, QPointF(10, 500));
    EXPECT_EQ(controller.currentIndex(), 1);
    // A tap on the body's nextControl.
    ASSERT_TRUE(screen->body);
    uitest::click(screen->body);
    EXPECT_FALSE(controller.isStarted()) << "ended at once";
    QPointer<platform::CoachMarksOverlayView> overlay = controller.overlay();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a fading tour blocks nothing";
    platform::AnimationClock::advance(290);
    EXPECT_TRUE(overlay);
    EXPECT_GT(overlay->presentationAlpha(), 0);
    platform::AnimationClock::advance(20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(overlay) << "gone after 0.3 s";
}

TEST_F(CoachMarks, WithoutOverlayTapsOnlyTheBodyMovesOn)
{
    controller.allowOverlayTap = false;
    screen->tappableBody = false;
    controller.start(screen);
    uitest::click(ui->window, QPointF(10, 500));
    EXPECT_EQ(controller.currentIndex(), 0);
    uitest::click(screen->body);
    EXPECT_EQ(controller.currentIndex(), 0) << "a body without a next control is no way on";
    controller.showNext();
    EXPECT_EQ(controller.currentIndex(), 1);
}

TEST_F(CoachMarks, StartsAreIgnoredWhileATourRunsOrWhenThereIsNothingToShow)
{
    controller.start(screen);
    controller.showNext();
    const int asked = screen->markRequests;
    controller.start(screen);
    EXPECT_EQ(controller.currentIndex(), 1) << "the running tour keeps its step";
    EXPECT_EQ(screen->markRequests, asked);
    controller.stop();

    screen->count = 0;
    controller.start(screen);
    EXPECT_FALSE(controller.isStarted());
    EXPECT_FALSE(controller.overlay());

    // A screen in no window and no source: nothing either.
    screen->count = 2;
    platform::ViewController loose;
    platform::CoachMarksController other;
    other.start(&loose);
    EXPECT_FALSE(other.isStarted());
}

TEST_F(CoachMarks, ATourEndsWithItsScreenOrItsWindow)
{
    int ended = 0;
    QObject::connect(&controller, &platform::CoachMarksController::tourEnded, [&] { ++ended; });
    controller.start(screen);
    ASSERT_TRUE(controller.isStarted());
    delete screen.data();
    EXPECT_FALSE(controller.isStarted());
    EXPECT_FALSE(controller.overlay());
    EXPECT_EQ(ended, 1);

    auto* second = new TourScreen;
    auto* window = new platform::Window(ui->screen.get());
    window->setRootViewController(second);
    window->makeKeyAndVisible();
    ui->settle();
    controller.dataSource = second;
    controller.start(second);
    ASSERT_TRUE(controller.isStarted());
    controller.dataSource = nullptr;
    delete window;
    EXPECT_FALSE(controller.isStarted());
    EXPECT_EQ(ended, 2);
}

TEST_F(CoachMarks, TheBodyTellsTheArrowWhenItIsHighlighted)
{
    controller.start(screen);
    ASSERT_TRUE(screen->body && screen->arrow && screen->body->delegate);
    screen->body->delegate->highlightArrow(true);
    EXPECT_TRUE(screen->arrow->highlighted);
}

// A tour standing on top takes the keys, sent to the window: Return and Space go on a step, Escape ends it with
// its fade, and no other key (Tab, Down, a letter) reaches the screen under the overlay; with a screen presented
// over it the keys are that screen's. Before, the tour stood through Tab, Return, Space and Escape while Down
// scrolled the list under it.
TEST_F(CoachMarks, ATourOnTopTakesTheKeysAndNoneReachesTheScreenUnderIt)
{
    screen->count = 3;
    screen->points = { QPointF(100, 100), QPointF(100, 700), QPointF(200, 300) };
    ui->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
    // What reaches the screen under the overlay.
    struct Recorder : QObject
    {
        QList<int> keys;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent*>(event)->key();
            return false;
        }
    } under;
    screen->view()->setFocusPolicy(Qt::StrongFocus);
    screen->view()->setFocus();
    screen->view()->installEventFilter(&under);
    const auto press = [&](Qt::Key key) { QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), key); };
    struct Case
    {
        const char* name;
        Qt::Key key;
        int index; // the step shown after the key; -1 once the tour ended
    };
    const Case cases[] = {
        { "Tab stays", Qt::Key_Tab, 0 },
        { "Down stays", Qt::Key_Down, 0 },
        { "a letter stays", Qt::Key_A, 0 },
        { "Return goes on", Qt::Key_Return, 1 },
        { "Space goes on", Qt::Key_Space, 2 },
        { "Escape ends it", Qt::Key_Escape, -1 },
    };
    controller.start(screen);
    ASSERT_TRUE(controller.isStarted());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.key);
        EXPECT_EQ(controller.isStarted() ? controller.currentIndex() : -1, c.index);
    }
    EXPECT_TRUE(under.keys.isEmpty()) << "a key reached the screen under the tour";
    // Ended, the keys are the screen's again.
    press(Qt::Key_Down);
    EXPECT_TRUE(under.keys.contains(Qt::Key_Down));

    // With a screen presented over the tour, its keys stay its own: Escape does not end the tour under it.
    under.keys.clear();
    controller.start(screen);
    auto* over = new platform::ViewController;
    screen->present(over, false);
    testsupport::settle();
    press(Qt::Key_Escape);
    EXPECT_TRUE(controller.isStarted()) << "Escape meant for the screen on top ended the tour under it";
}

// A tour asked to start while a field of its window is being typed into, the keys sent to the window: it waits,
// every key typed reaches the field, and nothing covers it; once the editing ends (Tab on to a control, or a
// click away), the tour stands and Escape ends it. Before, the hint came up over the field and took the keys
// typed for it.
TEST_F(CoachMarks, ATourWaitsForTheFieldBeingTypedIntoAndEscapeEndsIt)
{
    screen->count = 2;
    auto* field = new platform::TextField(screen->view());
    field->setFrame(QRectF(20, 80, 300, 40));
    field->show();
    ui->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
    uitest::click(field);
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->isEditing(); }, 3000));
    uitest::type(field, QStringLiteral("Har"));
    controller.start(screen);
    EXPECT_FALSE(controller.isStarted()) << "the tour came up over the field being typed into";
    EXPECT_TRUE(controller.isWaitingForTyping());
    uitest::type(field, QStringLiteral("bour"));
    EXPECT_EQ(field->text(), QStringLiteral("Harbour")) << "keys typed for the field were lost";
    EXPECT_TRUE(field->isEditing());
    // The editing ends: the tour stands, takes the keys, and Escape ends it.
    platform::TextInput::endEditing(nullptr, true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return controller.isStarted(); }, 3000))
        << "the tour did not start once the typing ended";
    EXPECT_FALSE(controller.isWaitingForTyping());
    QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), Qt::Key_Escape);
    EXPECT_FALSE(controller.isStarted()) << "Escape did not end the tour";
    // Stopped while waiting, a tour never comes.
    uitest::click(field);
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->isEditing(); }, 3000));
    controller.start(screen);
    ASSERT_TRUE(controller.isWaitingForTyping());
    controller.stop();
    platform::TextInput::endEditing(nullptr, true);
    testsupport::settle({ .postedSoFar = true });
    EXPECT_FALSE(controller.isStarted());
}

// A field left editing under what covers it since (its screen pushed over or put away: here hidden) is not being
// typed into: a tour asked to start then stands at once. Before, it waited for an editing no one could end, and
// the first listing's hint never came after a search typed into the discussions' field.
TEST_F(CoachMarks, AFieldLeftEditingOutOfSightHoldsNoTourBack)
{
    screen->count = 2;
    auto* page = new platform::View(screen->view());
    page->setFrame(QRectF(0, 60, 360, 200));
    page->show();
    auto* field = new platform::TextField(page);
    field->setFrame(QRectF(20, 20, 300, 40));
    field->show();
    ui->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
    uitest::click(field);
    ASSERT_TRUE(testsupport::waitUntil([&] { return field->isEditing(); }, 3000));
    page->hide();
    ASSERT_TRUE(field->isEditing());
    controller.start(screen);
    EXPECT_TRUE(controller.isStarted()) << "a field out of sight held the tour back";
    EXPECT_FALSE(controller.isWaitingForTyping());
}
