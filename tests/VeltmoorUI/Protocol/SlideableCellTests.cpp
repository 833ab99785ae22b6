// Swipe-to-reveal rows driven by pans: engaging, the pull that changes the state, overpull,
// snapping, and what the owning list hears.
#include "VeltmoorUI/Protocol/SlideableCell.h"

#include "KitTestSupport.h"
#include "SearchViewsTestSupport.h"
#include "platform/ui/TableView.h"
#include "support/WindowInput.h"

#include <QTest>

using kittest::SwipeRow;

namespace {

// Feeds timed touch points or mouse events to a row, then compares its state, the frame of its
// front view and the words its owner wrote down. The helper functions produce the touches of one
// pan, while two owners listen: one merely records the calls, the other also switches a real
// table's scrolling off and on. A row needs its delegate set before a pan, since it ignores pans
// without one. Tests that check the result right after a gesture put the animation clock in
// instant mode; the one about timing advances the clock by hand.
class SwipeRows : public kittest::KitTest
{
};

// Writes each call down as one word, so a test can compare the order of calls as well as their
// number. Lock and unlock are only recorded here; no table stands behind them. The widget passed
// in is ignored because a test using this owner has a single row.
struct ListOwner : SlideableCellDelegate
{
    // What the row is told when it asks whether the list is scrolling. A test sets it by hand to
    // act as a list in motion.
    bool scrolling = false;
    QStringList events;
    bool tableViewIsScrolling() const override { return scrolling; }
    void setTableViewIsScrolling(bool value) override { scrolling = value; }
    void beganInteractionWithCell(QWidget*) override { events << QStringLiteral("began"); }
    void openedCell(QWidget*) override { events << QStringLiteral("opened"); }
    void closedCell(QWidget*) override { events << QStringLiteral("closed"); }
    void lockTableViewScroll() override { events << QStringLiteral("lock"); }
    void unlockTableViewScroll() override { events << QStringLiteral("unlock"); }
};

// A pan on the row's front view: pressed at x 200, moved through `moves` (offsets from the press,
// 16 ms apart), then ended or cancelled.
enum class End { release, cancel, none };
// Time starts at 0 and grows by 16 with each sample, the release included. The moves are offsets
// from the press, not from one another: -20 followed by -30 is 10 points of new travel.
void pan(SwipeRow& row, const QList<QPointF>& moves, End end = End::release)
{
    // Taken once, in global coordinates, before anything moves. The front view slides during the
    // pan, so mapping the point again later would add the view's own movement to the finger's.
    const QPointF start = row.slideableView()->mapToGlobal(QPointF(200, 40));
    double t = 0;
    row.pan->touchesBegan({ start, t });
    // Keeps the last offset, so that the release happens where the last move ended and adds no
    // travel of its own.
    QPointF last;
    for (const QPointF& move : moves)
        row.pan->touchesMoved({ start + (last = move), t += 16 });
    if (end == End::release)
        row.pan->touchesEnded({ start + last, t += 16 });
    else if (end == End::cancel)
        row.pan->touchesCancelled();
}

// A leftward pull of `distance` points after the 20 points the began event takes.
QList<QPointF> leftward(double distance)
{
    // The first move only gets the pan going. The pull is counted from there, so `leftward(40)`
    // ends 60 points left of the press.
    QList<QPointF> moves = { QPointF(-20, 0) };
    for (double done = 0; done < distance;) {
        // Steps are 10 points, with a shorter last one to land exactly on the distance: 41 becomes
        // four steps of 10 and one of 1. A distance of 0 yields just the first move.
        const double step = std::min(10.0, distance - done);
        done += step;
        moves << QPointF(-20 - done, 0);
    }
    return moves;
}

} // namespace

TEST_F(SwipeRows, APullOfExactlyTheDistanceStaysClosedAndOnePointMoreOpens)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SwipeRow row(QRectF(0, 0, 320, 80));
    ListOwner owner;
    row.delegate = &owner;

    // The finger ends at -60, of which 40 count as pull. That is the limit itself, and the limit
    // is not enough to open.
    pan(row, leftward(40));
    EXPECT_EQ(row.state(), State::closed);
    EXPECT_EQ(row.slideableView()->frame().x(), 0);
    // "closed" is reported although the row had not opened: the owner hears where the row settled,
    // not whether its state changed. "unlock" comes last, after the outcome.
    EXPECT_EQ(owner.events, (QStringList { "lock", "began", "closed", "unlock" }));

    owner.events.clear();
    pan(row, leftward(41));
    EXPECT_EQ(row.state(), State::open);
    // Open means that the front view's right edge stands at 200. With a width of 320 its x is 200
    // - 320 = -120.
    EXPECT_EQ(row.slideableView()->frame(), QRectF(200 - 320, 0, 320, 80));
    EXPECT_EQ(owner.events, (QStringList { "lock", "began", "opened", "unlock" }));
    EXPECT_FALSE(row.swipeEngaged());

    // An open row engages without "began"; a push right by the distance closes it.
    owner.events.clear();
    // The move to 20 begins the pan and those to 30, 40, 50 and 60 push by 40. Unlike opening,
    // which needs more than 40, closing happens at 40 exactly.
    QList<QPointF> right = { QPointF(20, 0) };
    for (int x = 30; x <= 60; x += 10)
        right << QPointF(x, 0);
    pan(row, right);
    EXPECT_EQ(owner.events, (QStringList { "lock", "closed", "unlock" }));
    EXPECT_EQ(row.state(), State::closed);
    EXPECT_EQ(row.slideableView()->frame().x(), 0);
}

TEST_F(SwipeRows, OverpullIsDampedAndFrozenPastTheLimit)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SwipeRow row(QRectF(0, 0, 320, 80));
    ListOwner owner;
    row.delegate = &owner;
    const QPointF start = row.slideableView()->mapToGlobal(QPointF(200, 40));
    QPointF cursor = start;
    double t = 0;
    // Adds to a running cursor, so the steps here are relative, unlike the offsets given to `pan`.
    const auto moveBy = [&](double dx) { row.pan->touchesMoved({ cursor += QPointF(dx, 0), t += 16 }); };
    row.pan->touchesBegan({ cursor, t });
    moveBy(-20); // begins the pan
    // Twelve steps of 10 bring the right edge from 320 to 200, the open position, with no damping
    // on the way.
    for (int i = 0; i < 12; ++i)
        moveBy(-10);
    EXPECT_EQ(row.slideableView()->frame().right(), 200); // exactly at minX
    // At minX the full step applies; beyond it each step shrinks.
    moveBy(-10);
    EXPECT_EQ(row.slideableView()->frame().right(), 190);
    moveBy(-10);
    EXPECT_LT(190 - row.slideableView()->frame().right(), 2);
    // Damped steps add very little, so it takes a long pull, 400 times 30 points, to be sure of
    // reaching the limit. The edge must then stand above 167 and at most at 170, about 30 beyond
    // the open position.
    for (int i = 0; i < 400; ++i)
        moveBy(-30);
    const double frozen = row.slideableView()->frame().right();
    EXPECT_LE(frozen, 200 - 30);
    EXPECT_GT(frozen, 200 - 30 - 3);
    // Frozen: not even a step back moves it.
    moveBy(20);
    EXPECT_EQ(row.slideableView()->frame().right(), frozen);
    // The release ends the freeze: the row settles open and its edge goes back from the limit to
    // 200.
    row.pan->touchesEnded({ cursor, t += 16 });
    EXPECT_EQ(row.state(), State::open);
    EXPECT_EQ(row.slideableView()->frame().right(), 200);
}

TEST_F(SwipeRows, AMostlyVerticalPanIsNotEngagedButUnlocksScrolling)
{
    SwipeRow row(QRectF(0, 0, 320, 80));
    ListOwner owner;
    row.delegate = &owner;
    // The direction is judged when the pan begins, at 5 across and 20 down. The last point is
    // further across (60) than down (50), yet the row still does not join in.
    pan(row, { QPointF(-5, 20), QPointF(-30, 40), QPointF(-60, 50) });
    EXPECT_EQ(row.slideableView()->frame().x(), 0);
    EXPECT_EQ(owner.events, QStringList { "unlock" });

    // A rightward start on a closed row engages without "began" and moves nothing.
    owner.events.clear();
    pan(row, { QPointF(20, 0), QPointF(40, 0) });
    EXPECT_EQ(owner.events, (QStringList { "lock", "closed", "unlock" }));
    EXPECT_EQ(row.slideableView()->frame().x(), 0);

    // While the list scrolls, or without an owner, pans are ignored.
    owner.events.clear();
    owner.scrolling = true;
    // 80 points would be plenty to open the row. While the flag is set even "unlock" is not sent,
    // in contrast to the vertical pan above.
    pan(row, leftward(80));
    EXPECT_TRUE(owner.events.isEmpty());
    row.delegate = nullptr;
    pan(row, leftward(80));
    EXPECT_EQ(row.slideableView()->frame().x(), 0);
}

TEST_F(SwipeRows, ACancelledPanSettlesAndUnlocks)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SwipeRow row(QRectF(0, 0, 320, 80));
    ListOwner owner;
    row.delegate = &owner;
    // A cancelled pan settles by the distance pulled, just as a release does: 70 is more than 40,
    // so the row opens.
    pan(row, leftward(70), End::cancel);
    EXPECT_EQ(owner.events, (QStringList { "lock", "began", "opened", "unlock" }));
    EXPECT_EQ(row.state(), State::open);
    EXPECT_EQ(row.slideableView()->frame().right(), 200);
    EXPECT_FALSE(row.swipeEngaged());

    owner.events.clear();
    // The first move takes 20 and only 10 count as push, so the row returns to open and reports
    // "opened" a second time.
    pan(row, { QPointF(20, 0), QPointF(30, 0) }, End::cancel); // pushed back less than the distance
    EXPECT_EQ(owner.events, (QStringList { "lock", "opened", "unlock" }));
    EXPECT_EQ(row.state(), State::open);
}

TEST_F(SwipeRows, SnapsTakeAFifthOfASecondEasingOut)
{
    SwipeRow row(QRectF(0, 0, 320, 80));
    row.animateOpen(row.slideableView()->frame());
    EXPECT_EQ(row.state(), State::open); // at once
    // The frame holds its final value from the start. What is on screen in between comes from the
    // presentation value, read below.
    EXPECT_EQ(row.slideableView()->frame().x(), -120);
    advance(100);
    const double midway = row.slideableView()->presentationValue(platform::AnimatableProperty::frame).toRectF().x();
    // Ease-out: more than half of the way after half of the time.
    EXPECT_LT(midway, -60);
    EXPECT_GT(midway, -120);
    // 220 ms in all, a little past the end of the animation, so the presentation value must have
    // arrived.
    advance(120);
    EXPECT_EQ(row.slideableView()->presentationValue(platform::AnimatableProperty::frame).toRectF().x(), -120);

    row.closeWithoutAnimation(row.slideableView()->frame());
    EXPECT_EQ(row.state(), State::closed);
    EXPECT_EQ(row.slideableView()->frame(), QRectF(0, 0, 320, 80));
}

TEST_F(SwipeRows, AMouseDragOpensTheRow)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SwipeRow row(QRectF(0, 0, 320, 80));
    ListOwner owner;
    row.delegate = &owner;
    row.show();
    QWidget* front = row.slideableView();
    QTest::mousePress(front, Qt::LeftButton, {}, QPoint(250, 40));
    for (int x = 240; x >= 150; x -= 10) {
        // Qt describes a drag as a move with no button as its cause and the left one listed as
        // held. The x values belong to the front view, which itself moves, so global travel can
        // exceed 10 points a step; the test therefore checks the outcome and no distances.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 40), front->mapToGlobal(QPointF(x, 40)), Qt::NoButton,
            Qt::LeftButton, {});
        QCoreApplication::sendEvent(front, &move);
    }
    QTest::mouseRelease(front, Qt::LeftButton, {}, QPoint(150, 40));
    EXPECT_EQ(row.state(), State::open);
    EXPECT_TRUE(owner.events.contains(QStringLiteral("opened")));
}

namespace {

// A list of swipe rows whose owner stops the list's scrolling while a row is swiped, as the app's lists do.
struct SwipeList : platform::TableViewDataSource, SlideableCellDelegate
{
    platform::TableView table { QRectF(0, 0, 320, 480) };
    QStringList events;
    bool scrolling = false;
    int saves = 0;

    SwipeList()
    {
        // The row height and the cell factory come before the data source and the reload, because
        // `cellForRow` asks for cells by the name registered here.
        table.setRowHeight(80);
        table.registerCell(QStringLiteral("swipe"), [] { return new SwipeRow(QRectF(0, 0, 320, 80)); });
        table.setDataSource(this);
        table.reloadData();
        table.show();
    }
    // Null when the table has no cell for that row, or one of another type; callers check it where
    // that could happen.
    SwipeRow* row(int index) const { return dynamic_cast<SwipeRow*>(table.cellForRow({ 0, index })); }

    // 30 rows of 80 make 2400 points in a table 480 high, which leaves ample room to scroll.
    int numberOfRows(platform::TableView*, int) override { return 30; }
    platform::TableViewCell* cellForRow(platform::TableView* t, const platform::IndexPath& p) override
    {
        auto* row = dynamic_cast<SwipeRow*>(t->dequeueReusableCell(QStringLiteral("swipe"), p));
        // The delegate also marks a row as already wired. A reused row comes back with it set and
        // is skipped; otherwise Save would get a second target and one click would count twice.
        if (row && !row->delegate) {
            row->delegate = this;
            for (platform::Button* button : row->findChildren<platform::Button*>()) {
                if (button->currentTitle() == QStringLiteral("Save"))
                    button->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { ++saves; });
            }
        }
        return row;
    }
    bool tableViewIsScrolling() const override { return scrolling; }
    void setTableViewIsScrolling(bool value) override { scrolling = value; }
    void beganInteractionWithCell(QWidget*) override { events << QStringLiteral("began"); }
    void openedCell(QWidget*) override { events << QStringLiteral("opened"); }
    void closedCell(QWidget*) override { events << QStringLiteral("closed"); }
    void lockTableViewScroll() override
    {
        events << QStringLiteral("lock");
        table.setScrollEnabled(false);
    }
    void unlockTableViewScroll() override
    {
        events << QStringLiteral("unlock");
        table.setScrollEnabled(true);
    }
};

} // namespace

TEST_F(SwipeRows, InAListAMouseDragSwipesARowItsButtonsAnswerAndUpAndDownScrolls)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SwipeList list;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list.table));
    SwipeRow* row = list.row(1);
    ASSERT_TRUE(row);

    // Sideways: the row follows and opens past its point of no return; the list stays where it is.
    uitest::drag(row, QPointF(250, 40), QPointF(190, 40), 6, 16, false);
    // The drag covers 60 points in 6 steps and is not yet released. 10 go into beginning the pan,
    // so the row has followed by 50, more than the 40 needed to open.
    EXPECT_EQ(row->slideableView()->frame().x(), -60 + 10) << "the pan takes its first 10 points to begin";
    EXPECT_FALSE(list.table.isScrollEnabled());
    QTest::mouseRelease(uitest::windowHandleOf(&list.table), Qt::LeftButton, {},
        uitest::windowPoint(row, QPointF(190, 40)), 16);
    EXPECT_EQ(row->state(), State::open);
    EXPECT_EQ(row->slideableView()->frame().right(), row->minX());
    EXPECT_EQ(list.events, (QStringList { "lock", "began", "opened", "unlock" }));
    EXPECT_TRUE(list.table.isScrollEnabled());
    EXPECT_EQ(list.table.contentOffset(), QPointF(0, 0));

    // The uncovered buttons answer clicks.
    platform::Button* save = nullptr;
    for (platform::Button* button : row->findChildren<platform::Button*>())
        if (button->currentTitle() == QStringLiteral("Save"))
            save = button;
    ASSERT_TRUE(save);
    uitest::click(save);
    EXPECT_EQ(list.saves, 1);

    // Back to the right it closes by the same rule.
    list.events.clear();
    // With the row open its front view ends at x 200, so a drag from 100 to 160 stays on the front
    // view and off the uncovered buttons.
    uitest::drag(row, QPointF(100, 40), QPointF(160, 40));
    EXPECT_EQ(row->state(), State::closed);
    EXPECT_EQ(row->slideableView()->frame().x(), 0);
    EXPECT_EQ(list.events, (QStringList { "lock", "closed", "unlock" }));

    // Up and down: the list scrolls and no row moves sideways.
    list.events.clear();
    // The middle of row 3: 240 + 40 = 280. Dragging up by 160 ends at 120, still inside the table.
    const QPointF from(200, 3 * 80 + 40);
    uitest::drag(&list.table, from, from + QPointF(-8, -160), 10, 16, false);
    // All 160 points arrive as scrolling, unlike the sideways pan, which spends its first step on
    // beginning.
    EXPECT_EQ(list.table.contentOffset().y(), 160);
    QTest::mouseRelease(uitest::windowHandleOf(&list.table), Qt::LeftButton, {}, (from + QPointF(-8, -160)).toPoint(), 300);
    EXPECT_EQ(list.row(3)->slideableView()->frame().x(), 0);
    // At 8 across and 160 down the row declines the pan, and only the "unlock" of a pan that was
    // not engaged is heard.
    EXPECT_EQ(list.events, QStringList { "unlock" });
}
