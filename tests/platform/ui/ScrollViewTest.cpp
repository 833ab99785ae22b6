#include "platform/ui/AnimationClock.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Recorder : ScrollViewDelegate
{
    QStringList calls;
    std::optional<QPointF> forcedTarget;
    QPointF proposed;
    void scrollViewDidScroll(ScrollView*) override
    {
        if (calls.isEmpty() || calls.last() != "scroll")
            calls << "scroll";
    }
    void scrollViewWillBeginDragging(ScrollView*) override { calls << "begin"; }
    void scrollViewWillEndDragging(ScrollView*, QPointF, QPointF* target) override
    {
        calls << "willEnd";
        proposed = *target;
        if (forcedTarget)
            *target = *forcedTarget;
    }
    void scrollViewDidEndDragging(ScrollView*, bool decelerate) override
    {
        calls << (decelerate ? "didEnd+decelerate" : "didEnd");
    }
    void scrollViewDidEndDecelerating(ScrollView*) override { calls << "endDecelerating"; }
    void scrollViewDidEndScrollingAnimation(ScrollView*) override { calls << "endAnimation"; }
};

class ScrollViewTest : public ::testing::Test
{
protected:
    ScrollViewTest()
        : scroll(QRectF(0, 0, 200, 300))
    {
        AnimationClock::setMode(AnimationClock::Mode::manual);
        scroll.setContentSize(QSizeF(200, 3000));
        scroll.setDelegate(&rec);
        scroll.show();
    }
    ~ScrollViewTest() override
    {
        AnimationClock::flush();
        AnimationClock::setMode(AnimationClock::Mode::realTime);
    }
    ScrollView scroll;
    Recorder rec;
};

} // namespace

TEST_F(ScrollViewTest, OffsetMovesTheContentViewAndRespectsInsets)
{
    scroll.setContentOffset(QPointF(0, 120));
    EXPECT_EQ(scroll.contentView()->frame().topLeft(), QPointF(0, -120));
    scroll.setContentInset({ 50, 0, 20, 0 });
    EXPECT_EQ(scroll.minimumContentOffset(), QPointF(0, -50));
    EXPECT_EQ(scroll.maximumContentOffset(), QPointF(0, 3000 + 20 - 300));
    EXPECT_EQ(rec.calls, QStringList { "scroll" });
}

TEST_F(ScrollViewTest, DragThenDecelerateToAClampedRestingOffset)
{
    scroll.beginDrag();
    scroll.dragTo(QPointF(0, -100));
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 100));
    EXPECT_TRUE(scroll.isDragging());
    scroll.endDrag(QPointF(0, 50)); // far too fast: clamps at the end
    EXPECT_TRUE(scroll.isDecelerating());
    EXPECT_EQ(rec.proposed, scroll.maximumContentOffset());
    AnimationClock::advance(100);
    EXPECT_GT(scroll.contentOffset().y(), 100);
    AnimationClock::advance(5000);
    EXPECT_EQ(scroll.contentOffset(), scroll.maximumContentOffset());
    EXPECT_FALSE(scroll.isDecelerating());
    EXPECT_EQ(
        rec.calls, (QStringList { "begin", "scroll", "willEnd", "didEnd+decelerate", "scroll", "endDecelerating" }));
}

TEST_F(ScrollViewTest, WillEndDraggingMayChangeTheTarget)
{
    rec.forcedTarget = QPointF(0, 777);
    scroll.beginDrag();
    scroll.dragTo(QPointF(0, -40));
    scroll.endDrag(QPointF(0, 1));
    AnimationClock::advance(3000);
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 777));
    EXPECT_TRUE(rec.calls.contains("endDecelerating"));
}

TEST_F(ScrollViewTest, RubberBandsPastTheEdgeAndSettlesBack)
{
    scroll.beginDrag();
    scroll.dragTo(QPointF(0, 100));
    EXPECT_LT(scroll.contentOffset().y(), 0);
    EXPECT_GT(scroll.contentOffset().y(), -100); // resists
    scroll.endDrag({});
    AnimationClock::advance(3000);
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 0));
}

TEST_F(ScrollViewTest, PagingRestsOnPageBoundariesAndCanWrap)
{
    ScrollView strip(QRectF(0, 0, 100, 50));
    strip.setContentSize(QSizeF(400, 50));
    strip.setPagingEnabled(true);
    strip.beginDrag();
    strip.dragTo(QPointF(-30, 0));
    strip.endDrag(QPointF(0.5, 0));
    AnimationClock::advance(3000);
    EXPECT_EQ(strip.contentOffset(), QPointF(100, 0));

    strip.setContentOffset(QPointF(300, 0));
    strip.beginDrag();
    strip.dragTo(QPointF(-30, 0));
    strip.endDrag(QPointF(0.5, 0));
    AnimationClock::advance(3000);
    EXPECT_EQ(strip.contentOffset(), QPointF(300, 0)); // no wrap: stays on the last page

    strip.setPagingWrapsAround(true);
    strip.beginDrag();
    strip.dragTo(QPointF(-30, 0));
    strip.endDrag(QPointF(0.5, 0));
    AnimationClock::advance(3000);
    EXPECT_EQ(strip.contentOffset(), QPointF(0, 0)); // last → first
}

TEST_F(ScrollViewTest, AnimatedScrollRectToVisibleEndsWithTheAnimationCallback)
{
    scroll.scrollRectToVisible(QRectF(0, 1000, 200, 50), true);
    EXPECT_TRUE(scroll.isAnimatingScroll());
    AnimationClock::advance(150);
    EXPECT_GT(scroll.contentOffset().y(), 0);
    AnimationClock::advance(200);
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 750));
    EXPECT_EQ(rec.calls.last(), "endAnimation");
}

// A scroll under way is aimed under the insets and the size it began with (a row brought above the keyboard):
// when they change under it (the keyboard goes: the inset it made is given back, the frame it shortened grows
// again), it ends within the new bounds, never past the content; an aim still within them is kept.
TEST_F(ScrollViewTest, AScrollUnderWayEndsWithinTheBoundsTheInsetsAndTheSizeLeaveIt)
{
    struct Case
    {
        const char* name;
        std::function<void(ScrollView&)> change;
        double end;
    };
    const std::vector<Case> cases {
        { "the bottom inset given back", [](ScrollView& s) { s.setContentInset({}); }, 3000 - 300 },
        { "the frame grown", [](ScrollView& s) { s.setFrame(QRectF(0, 0, 200, 600)); s.layoutIfNeeded(); },
            3000 + 400 - 600 },
        { "a taller inset, which the aim stays within", [](ScrollView& s) { s.setContentInset({ 0, 0, 600, 0 }); },
            3000 + 400 - 300 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView list(QRectF(0, 0, 200, 300));
        list.setContentSize(QSizeF(200, 3000));
        list.show();
        list.setContentInset({ 0, 0, 400, 0 });
        list.setContentOffset(QPointF(0, 2000), false);
        list.setContentOffset(list.maximumContentOffset(), true);
        AnimationClock::advance(100);
        ASSERT_TRUE(list.isAnimatingScroll());
        c.change(list);
        AnimationClock::advance(1000);
        EXPECT_FALSE(list.isAnimatingScroll());
        EXPECT_EQ(list.contentOffset(), QPointF(0, c.end));
        EXPECT_LE(list.contentOffset().y(), list.maximumContentOffset().y());
    }
}

// A list scrolled to its end while it had no height yet (a discussion's thread, handed its messages before its
// pane had laid it out) rests past the end of its content once it gets its height, and shows none of it: at rest,
// a view that grows comes back within its bounds; one that shrinks keeps its offset, as does a drag past the edge.
TEST_F(ScrollViewTest, AnOffsetTakenAtASmallerSizeComesWithinTheBoundsWhenTheViewGrows)
{
    struct Case
    {
        const char* name;
        double contentHeight;
        QRectF grownTo;
        double end;
    };
    const std::vector<Case> cases {
        { "one row, shorter than the view", 69, QRectF(0, 0, 200, 828), 0 },
        { "rows taller than the view: the end stays in view", 3000, QRectF(0, 0, 200, 828), 3000 - 828 },
        { "the view shrinks: the offset stands", 3000, QRectF(0, 0, 200, 0), 3000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView list(QRectF(0, 0, 200, 0));
        list.setContentSize(QSizeF(200, c.contentHeight));
        list.show();
        list.layoutIfNeeded();
        // Scrolled to its end at no height: the offset is the whole content.
        list.setContentOffset(list.maximumContentOffset());
        ASSERT_EQ(list.contentOffset().y(), c.contentHeight);
        list.setFrame(c.grownTo);
        list.layoutIfNeeded();
        EXPECT_EQ(list.contentOffset().y(), c.end);
        EXPECT_EQ(list.contentView()->frame().top(), -c.end);
    }
    {
        // An offset that still shows some of the content stands: the results list keeps its search row (40
        // points) scrolled away above a list shorter than the view.
        ScrollView list(QRectF(0, 0, 200, 0));
        list.setContentSize(QSizeF(200, 41));
        list.show();
        list.layoutIfNeeded();
        list.setContentOffset(QPointF(0, 40));
        list.setFrame(QRectF(0, 0, 200, 899));
        list.layoutIfNeeded();
        EXPECT_EQ(list.contentOffset().y(), 40);
    }
    // A drag past the end keeps its rubber band while the view grows under it; released, it settles back.
    ScrollView list(QRectF(0, 0, 200, 300));
    list.setContentSize(QSizeF(200, 600));
    list.show();
    list.layoutIfNeeded();
    list.setContentOffset(list.maximumContentOffset());
    list.beginDrag();
    list.dragTo(QPointF(0, -80));
    const double stretched = list.contentOffset().y();
    ASSERT_GT(stretched, 300);
    list.setFrame(QRectF(0, 0, 200, 400));
    list.layoutIfNeeded();
    EXPECT_EQ(list.contentOffset().y(), stretched);
    list.endDrag({});
    AnimationClock::advance(3000);
    EXPECT_EQ(list.contentOffset().y(), 200);
}

// Its screen left (a link tapped while the list still scrolls a row above the keyboard, or flings), a list stops
// where it stands, within its bounds: the screen comes back as the user left it.
TEST_F(ScrollViewTest, AListWhoseScreenIsLeftStopsWhereItStands)
{
    struct Case
    {
        const char* name;
        std::function<void(ScrollView&)> start;
        std::optional<double> at; // where it stops; none: where the clock left it
    };
    const std::vector<Case> cases {
        { "an animated scroll", [](ScrollView& s) { s.setContentOffset(QPointF(0, 900), true); }, std::nullopt },
        { "a fling", [](ScrollView& s) { s.beginDrag(); s.dragTo(QPointF(0, -50)); s.endDrag(QPointF(0, 5)); },
            std::nullopt },
        { "a bounce back from past the top", [](ScrollView& s) { s.beginDrag(); s.dragTo(QPointF(0, 120)); s.endDrag({}); },
            0.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewController screen;
        screen.beginAppearanceTransition(true, false);
        screen.endAppearanceTransition();
        auto* list = new ScrollView(QRectF(0, 0, 200, 300), screen.view());
        list->setContentSize(QSizeF(200, 3000));
        c.start(*list);
        AnimationClock::advance(48);
        ASSERT_TRUE(list->isAnimatingScroll() || list->isDecelerating());
        const double left = c.at.value_or(list->contentOffset().y());
        screen.beginAppearanceTransition(false, true);
        AnimationClock::advance(3000);
        screen.endAppearanceTransition();
        EXPECT_FALSE(list->isAnimatingScroll() || list->isDecelerating());
        EXPECT_DOUBLE_EQ(list->contentOffset().y(), left);
    }
}

TEST_F(ScrollViewTest, ScrollDisabledIgnoresDrags)
{
    scroll.setScrollEnabled(false);
    EXPECT_FALSE(scroll.panGestureRecognizer()->isEnabled());
}

TEST_F(ScrollViewTest, PullToRefreshHoldsRoomUntilEnded)
{
    int refreshes = 0;
    auto* control = new RefreshControl(60, [&] { ++refreshes; });
    scroll.setRefreshHeader(control);
    scroll.beginDrag();
    scroll.dragTo(QPointF(0, 40)); // rubber band: not far enough
    EXPECT_EQ(control->state(), RefreshControl::State::pulling);
    scroll.dragTo(QPointF(0, 400));
    EXPECT_EQ(control->state(), RefreshControl::State::armed);
    scroll.endDrag({});
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(control->isRefreshing());
    AnimationClock::advance(3000);
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, -60));
    control->endRefreshing();
    AnimationClock::advance(1000);
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 0));
    EXPECT_EQ(control->state(), RefreshControl::State::idle);
}

TEST_F(ScrollViewTest, LoadMoreFooterTriggersWhenPulledUpPastTheEnd)
{
    int loads = 0;
    scroll.setRefreshFooter(new RefreshControl(50, [&] { ++loads; }));
    scroll.setContentOffset(scroll.maximumContentOffset());
    scroll.beginDrag();
    scroll.dragTo(QPointF(0, -400));
    scroll.endDrag({});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(scroll.maximumContentOffset().y(), 3000 - 300 + 50);
}

// The mouse wheel, turned over a view inside the content as a display delivers it at the window: each notch
// scrolls the desktop's number of lines of the application's font, what every other list of the desktop
// scrolls by; a trackpad's swipe moves by the distance it reports; a drag still follows the finger.
TEST_F(ScrollViewTest, TheWheelScrollsTheDesktopsLinesANotchAndADragStillFollowsTheFinger)
{
    auto* card = new View(QRectF(0, 0, 200, 3000));
    scroll.addSubview(card);
    const QPointF over(100, 150);
    const qreal line = QFontMetricsF(QApplication::font()).height();
    const qreal notch = QApplication::wheelScrollLines() * line;
    ASSERT_GT(line, 0);

    uitest::wheel(&scroll, over, QPoint(0, -120));
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y(), notch);
    uitest::wheel(&scroll, over, QPoint(0, -240));
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y(), 3 * notch);
    // A fine-stepped wheel's eighth of a notch goes an eighth of the way; turned back, the list comes back.
    uitest::wheel(&scroll, over, QPoint(0, 15));
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y(), 3 * notch - notch / 8);
    uitest::wheel(&scroll, over, QPoint(0, 105));
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y(), 2 * notch);

    // The desktop's own setting.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(5);
    uitest::wheel(&scroll, over, QPoint(0, -120));
    QApplication::setWheelScrollLines(lines);
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y(), 2 * notch + 5 * line);

    // A trackpad reports the pixels it swiped beside the angle: those are what it moves.
    scroll.setContentOffset(QPointF(0, 500));
    uitest::wheel(&scroll, over, QPoint(0, -120), QPoint(0, -37));
    EXPECT_DOUBLE_EQ(scroll.contentOffset().y(), 537);

    // Past the top the wheel stops at the edge.
    scroll.setContentOffset(QPointF(0, 10));
    uitest::wheel(&scroll, over, QPoint(0, 120));
    EXPECT_EQ(scroll.contentOffset(), QPointF(0, 0));

    // A drag moves the content with the finger and, let go while moving, runs on and slows to rest.
    scroll.setContentOffset(QPointF(0, 1000));
    uitest::drag(&scroll, QPointF(100, 250), QPointF(100, 130), 12, 16, false);
    const qreal dragged = scroll.contentOffset().y() - 1000;
    EXPECT_GT(dragged, 100);
    EXPECT_LE(dragged, 120);
    QTest::mouseRelease(uitest::windowHandleOf(&scroll), Qt::LeftButton, {}, uitest::windowPoint(&scroll, QPointF(100, 130)), 16);
    EXPECT_TRUE(scroll.isDecelerating());
    AnimationClock::advance(5000);
    EXPECT_FALSE(scroll.isDecelerating());
    EXPECT_GT(scroll.contentOffset().y(), 1000 + dragged);
}
