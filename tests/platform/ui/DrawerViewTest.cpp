// The bottom drawer: resting places, moves with and without animation, what its delegate hears,
// dragging by the top edge through the window, and its settings.
#include "platform/ui/DrawerView.h"

#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

using platform::DrawerPosition;
using platform::DrawerView;

namespace {

// Every position other than open reads as "closed", which is enough for the two used here.
QString name(DrawerPosition position)
{
    return position == DrawerPosition::open ? QStringLiteral("open") : QStringLiteral("closed");
}

// All the hooks but drawerDidMove write to one list, so a test can compare the order of calls
// across them. Offsets are kept apart because one move may report several.
struct RecordingDelegate : platform::DrawerViewDelegate
{
    QStringList calls;
    void drawerWillTransition(DrawerView*, DrawerPosition from, DrawerPosition to) override
    {
        calls << QStringLiteral("will %1>%2").arg(name(from), name(to));
    }
    void drawerDidTransition(DrawerView*, DrawerPosition to) override { calls << QStringLiteral("did %1").arg(name(to)); }
    void drawerWillBeginDragging(DrawerView*) override { calls << QStringLiteral("begin drag"); }
    void drawerWillEndDragging(DrawerView*) override { calls << QStringLiteral("end drag"); }
    void drawerDidMove(DrawerView*, double offset) override { offsets << offset; }
    QList<double> offsets;
};

class DrawerViewTest : public ::testing::Test
{
protected:
    // The screen is shown before the drawer is attached, and the delegate is set before any test
    // moves the drawer. The final settle gives each test a laid-out host to measure.
    void SetUp() override
    {
        screen = new platform::ViewController;
        fixture.show(screen);
        fixture.screen->show();
        host = screen->view();
        drawer = new DrawerView;
        drawer->attachTo(host);
        drawer->delegate = &delegate;
        // Given highest first on purpose: the first test expects them back in ascending order.
        drawer->setSnapPositions({ DrawerPosition::open, DrawerPosition::closed });
        uitest::ScreenFixture::settle();
    }

    uitest::ScreenFixture fixture;
    platform::ViewController* screen = nullptr;
    platform::View* host = nullptr;
    DrawerView* drawer = nullptr;
    RecordingDelegate delegate;
};

TEST_F(DrawerViewTest, StepsBetweenItsRestingPlaces)
{
    EXPECT_EQ(drawer->snapPositions(), (QList<DrawerPosition> { DrawerPosition::closed, DrawerPosition::open }));
    EXPECT_EQ(drawer->position(), DrawerPosition::closed);
    // The argument counts steps along the sorted resting places from the current one. From closed,
    // 1 is open and 0 is closed itself, while -1 and 2 run off the ends and give nullopt instead
    // of being clamped.
    EXPECT_EQ(drawer->getPosition(1), DrawerPosition::open);
    EXPECT_EQ(drawer->getPosition(-1), std::nullopt);
    EXPECT_EQ(drawer->getPosition(2), std::nullopt);
    EXPECT_EQ(drawer->getPosition(0), DrawerPosition::closed);

    drawer->setPosition(DrawerPosition::open, false);
    EXPECT_EQ(drawer->position(), DrawerPosition::open);
    EXPECT_EQ(drawer->getPosition(1), std::nullopt);
    EXPECT_EQ(drawer->getPosition(-1), DrawerPosition::closed);
    EXPECT_EQ(int(DrawerPosition::closed), 0);
    // The values are not consecutive, so a step cannot be added to the enum value: 0 + 1 is not
    // open. It has to go through the list of resting places.
    EXPECT_EQ(int(DrawerPosition::open), 3);

    // Only one resting place: nothing either way.
    drawer->setSnapPositions({ DrawerPosition::open });
    EXPECT_EQ(drawer->getPosition(1), std::nullopt);
    EXPECT_EQ(drawer->getPosition(-1), std::nullopt);
}

TEST_F(DrawerViewTest, MovesAtOnceOrAnimatedAndTellsItsDelegate)
{
    const QRectF hostBounds = host->bounds();
    EXPECT_TRUE(drawer->isHiddenView());
    // The closed drawer's top lies on the host's bottom edge, so it would be out of sight even if
    // it were not hidden.
    EXPECT_EQ(drawer->frame().top(), hostBounds.height());

    drawer->setPosition(DrawerPosition::open, false);
    EXPECT_FALSE(drawer->isHiddenView());
    EXPECT_EQ(drawer->frame(), QRectF(0, 0, hostBounds.width(), hostBounds.height()));
    // Without animation both calls arrive before setPosition returns.
    EXPECT_EQ(delegate.calls, (QStringList { "will closed>open", "did open" }));
    ASSERT_FALSE(delegate.offsets.isEmpty());
    // The offset is how much of the drawer stands above the host's bottom edge, not its frame's
    // top, which is 0 here.
    EXPECT_EQ(delegate.offsets.last(), hostBounds.height());

    delegate.calls.clear();
    drawer->setPosition(DrawerPosition::closed, true);
    // The move is announced at once and finished when the animation ends.
    EXPECT_EQ(delegate.calls, (QStringList { "will open>closed" }));
    testsupport::settle({ .events = false, .passes = 1 });
    EXPECT_EQ(delegate.calls, (QStringList { "will open>closed", "did closed" }));
    EXPECT_EQ(drawer->frame().top(), hostBounds.height());
    // Hiding belongs to the end of the animation; hidden at the start, the drawer would vanish
    // instead of sliding down.
    EXPECT_TRUE(drawer->isHiddenView());

    // A position that is no resting place is ignored.
    delegate.calls.clear();
    // Taking away the open place while the drawer is closed leaves its current position valid.
    drawer->setSnapPositions({ DrawerPosition::closed });
    drawer->setPosition(DrawerPosition::open, false);
    EXPECT_EQ(drawer->position(), DrawerPosition::closed);
    EXPECT_TRUE(delegate.calls.isEmpty());
}

TEST_F(DrawerViewTest, SettingsPlaceTheDrawerAndItsShade)
{
    const QRectF hostBounds = host->bounds();
    drawer->setTopMargin(100);
    drawer->setPosition(DrawerPosition::open, false);
    // The margin moves the top down and shortens the drawer by the same 100, so its bottom stays
    // on the host's edge.
    EXPECT_EQ(drawer->frame(), QRectF(0, 100, hostBounds.width(), hostBounds.height() - 100));

    drawer->setOverlayOpacity(0.4, false);
    EXPECT_DOUBLE_EQ(drawer->overlayView()->alpha(), 0.4);
    EXPECT_FALSE(drawer->overlayView()->isHiddenView());
    drawer->setOverlayOpacity(0, true);
    uitest::ScreenFixture::settle();
    // A shade faded to nothing ends up hidden, not merely transparent.
    EXPECT_TRUE(drawer->overlayView()->isHiddenView());

    // Kept in view when closed: its top strip shows.
    drawer->setHidesWhenClosed(false);
    drawer->setPosition(DrawerPosition::closed, false);
    EXPECT_FALSE(drawer->isHiddenView());
    // The top margin of 100 is still set but has no part in the closed place, which is measured
    // from the host's bottom.
    EXPECT_EQ(drawer->frame().top(), hostBounds.height() - DrawerView::closedHeight);
    // Switching the setting while closed moves and hides the drawer by itself, with no new
    // setPosition.
    drawer->setHidesWhenClosed(true);
    EXPECT_EQ(drawer->frame().top(), hostBounds.height());
    EXPECT_TRUE(drawer->isHiddenView());
}

TEST_F(DrawerViewTest, SubviewsAreWhatTheOwnerPutThere)
{
    // Views the drawer makes for itself must not appear in this list.
    EXPECT_TRUE(drawer->subviews().isEmpty());
    auto* content = new platform::View(drawer->bounds());
    drawer->addSubview(content);
    EXPECT_EQ(drawer->subviews(), QList<QWidget*> { content });
    for (QWidget* subview : drawer->subviews())
        delete subview;
    // Deleting a child widget takes it out of its parent, so the list has to follow the real
    // children without a removal call.
    EXPECT_TRUE(drawer->subviews().isEmpty());
}

TEST_F(DrawerViewTest, DraggingTheTopEdgeDownClosesAndADragElsewhereDoesNothing)
{
    drawer->setPosition(DrawerPosition::open, false);
    auto* content = new platform::View(drawer->bounds());
    content->setBackgroundColor(Qt::white);
    drawer->addSubview(content);
    uitest::ScreenFixture::settle();
    // Drops the calls made by opening, which would otherwise be taken for the drag's.
    delegate.calls.clear();

    // Below the top edge a drag is the content's.
    uitest::drag(host, QPointF(100, 200), QPointF(100, 500));
    // Where the drag starts decides: from y 200 even 300 points of travel leave the drawer alone.
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_EQ(drawer->position(), DrawerPosition::open);

    // Half-way down by the top edge, and let go: it rests on the nearer place, closed.
    const double height = host->bounds().height();
    // On a host 800 high this runs from 10 to 560, so the drawer comes down about 550, past the
    // midpoint of 400.
    uitest::drag(host, QPointF(100, 10), QPointF(100, height * 0.7), 20, 40);
    testsupport::settle({ .events = false, .passes = 1 });
    // Only the first and last calls are pinned; whether "end drag" comes before or after "will
    // open>closed" is left open.
    EXPECT_EQ(delegate.calls.first(), "begin drag");
    EXPECT_TRUE(delegate.calls.contains("end drag"));
    EXPECT_TRUE(delegate.calls.contains("will open>closed"));
    EXPECT_EQ(delegate.calls.last(), "did closed");
    EXPECT_EQ(drawer->position(), DrawerPosition::closed);
    ASSERT_GE(delegate.offsets.size(), 2);

    // A short drag rests where it started.
    drawer->setPosition(DrawerPosition::open, false);
    delegate.calls.clear();
    // Only 50 points down, so open is still the nearer place and the drawer goes back to it.
    uitest::drag(host, QPointF(100, 10), QPointF(100, 60), 10, 40);
    testsupport::settle({ .events = false, .passes = 1 });
    EXPECT_EQ(drawer->position(), DrawerPosition::open);
    EXPECT_EQ(drawer->frame().top(), 0);
}

} // namespace
