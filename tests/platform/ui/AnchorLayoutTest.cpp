/*
 * Builds small view trees, attaches constraints through AnchorLayout, runs layoutIfNeeded on the
 * root and compares the resulting frames with values worked out by hand. Most tests share a 390 by
 * 844 root that the fixture makes anew for each test, and the table-driven one builds its own root
 * per case. Constraints take effect when layout runs, so each frame check follows a layout call.
 * Later tests cover conflicting priorities, natural size, constraint lifetime and animated
 * constant changes.
 */
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/View.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace platform;
using A = AnchorConstraint::Attribute;
using R = AnchorConstraint::Relation;

namespace {

class AnchorLayoutTest : public ::testing::Test
{
protected:
    AnchorLayoutTest()
        : root(QRectF(0, 0, 390, 844))
    {
    }
    // A given parent must really be a View, since the cast is unchecked; null means the root.
    View* add(QWidget* parent = nullptr)
    {
        auto* v = new View;
        (parent ? static_cast<View*>(parent) : &root)->addSubview(v);
        return v;
    }
    View root;
};

} // namespace

TEST_F(AnchorLayoutTest, PinsEdgesWithInsets)
{
    View* v = add();
    // The insets read top, left, bottom, right and all count inwards, so 20 becomes x, 10 becomes
    // y, and the width is 390 - 20 - 40 = 330.
    auto edges = AnchorLayout::pinEdges(v, nullptr, { 10, 20, 30, 40 });
    ASSERT_EQ(edges.size(), 4);
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame(), QRectF(20, 10, 390 - 20 - 40, 844 - 10 - 30));

    // The superview changes size: the pinned view follows.
    root.setFrame(QRectF(0, 0, 1024, 1366));
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame(), QRectF(20, 10, 1024 - 60, 1366 - 40));
}

TEST_F(AnchorLayoutTest, SizesCentresAndSiblings)
{
    struct Case
    {
        const char* name;
        // Receives the view under test first, then a sibling at (100, 0) sized 100 by 100.
        std::function<void(View*, View*)> make;
        QRectF expected;
    };
    const QList<Case> cases {
        { "fixed size, centred",
            [](View* v, View*) {
                AnchorLayout::setSize(v, QSizeF(100, 50));
                AnchorLayout::center(v);
            },
            QRectF(145, 397, 100, 50) },
        { "below a sibling with a gap",
            [](View* v, View* s) {
                // The sibling's bottom is 100, so the top lands at 108. Unlike pinEdges' insets,
                // the constants here are signed offsets: -16 brings the right edge inwards,
                // leaving 390 - 32 = 358.
                AnchorLayout::pin(v, A::top, s, A::bottom, 8);
                AnchorLayout::pinEdge(v, A::left, nullptr, 16);
                AnchorLayout::pinEdge(v, A::right, nullptr, -16);
                AnchorLayout::setSize(v, A::height, 44);
            },
            QRectF(16, 108, 358, 44) },
        { "a third of the superview's width, right aligned",
            [](View* v, View*) {
                // 390 / 3 gives a width of 130, and with the right edge at 390 the left one falls
                // at 260.
                AnchorLayout::matchSize(v, A::width, nullptr, A::width, 1.0 / 3);
                AnchorLayout::pinEdge(v, A::right);
                AnchorLayout::pinEdge(v, A::top);
                AnchorLayout::pinEdge(v, A::bottom);
            },
            QRectF(260, 0, 130, 844) },
        { "square: height equals own width",
            [](View* v, View*) {
                AnchorLayout::pinEdge(v, A::left);
                AnchorLayout::pinEdge(v, A::top);
                AnchorLayout::setSize(v, A::width, 60);
                AnchorConstraint::make(v, A::height, R::equal, v, A::width);
            },
            QRectF(0, 0, 60, 60) },
        { "trailing edge to a sibling's leading edge",
            [](View* v, View* s) {
                // The right edge is 100 - 10 = 90, so a width of 20 starts at x 70; the shared
                // centre at y 50 puts the top at 40.
                AnchorLayout::pin(v, A::right, s, A::left, -10);
                AnchorLayout::pin(v, A::centerY, s, A::centerY);
                AnchorLayout::setSize(v, QSizeF(20, 20));
            },
            QRectF(70, 40, 20, 20) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root per case keeps one case's constraints out of the next.
        View r(QRectF(0, 0, 390, 844));
        auto* sibling = new View(QRectF(100, 0, 100, 100));
        r.addSubview(sibling);
        auto* v = new View;
        r.addSubview(v);
        c.make(v, sibling);
        r.layoutIfNeeded();
        EXPECT_EQ(v->frame(), c.expected);
    }
}

TEST_F(AnchorLayoutTest, PrioritiesAndInequalities)
{
    View* v = add();
    AnchorLayout::pinEdge(v, A::left, nullptr, 10);
    AnchorLayout::pinEdge(v, A::top);
    AnchorLayout::setSize(v, A::height, 20);
    auto* wide = AnchorLayout::setSize(v, A::width, 500, R::equal, 250);
    auto* narrow = AnchorLayout::setSize(v, A::width, 100, R::equal, 750);
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame().width(), 100); // 750 beats 250
    narrow->setPriority(200);
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame().width(), 500);

    // Never wider than the superview less a margin.
    AnchorLayout::pin(v, A::right, R::lessOrEqual, nullptr, A::right, -10);
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame(), QRectF(10, 0, 370, 20));
    // Both earlier widths must go inactive, or the 500 would still stretch the view past the 44
    // expected below.
    wide->setActive(false);
    narrow->setActive(false);
    AnchorLayout::setSize(v, A::width, 44, R::greaterOrEqual);
    AnchorLayout::setSize(v, A::width, 30, R::equal, 500);
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame(), QRectF(10, 0, 44, 20)); // the required minimum lifts the weaker width
}

TEST_F(AnchorLayoutTest, NaturalSizeWhenUnconstrained)
{
    auto* label = new QLabel("Hello there");
    root.addSubview(label);
    AnchorLayout::pinEdge(label, A::left, nullptr, 5);
    AnchorLayout::pinEdge(label, A::top, nullptr, 5);
    root.layoutIfNeeded();
    EXPECT_EQ(label->geometry().topLeft(), QPoint(5, 5));
    // Only the position is constrained, so both dimensions come from the label's size hint.
    EXPECT_EQ(label->geometry().size(), label->sizeHint());
}

TEST_F(AnchorLayoutTest, RemovingAndRemakingConstraints)
{
    View* v = add();
    AnchorLayout::pinEdges(v);
    // The superview holds the constraints, even though they were made for the child.
    EXPECT_EQ(root.constraints().size(), 4);
    EXPECT_EQ(AnchorLayout::constraintsOf(v).size(), 4);
    AnchorLayout::removeConstraints(v);
    EXPECT_TRUE(root.constraints().isEmpty());
    AnchorLayout::setSize(v, QSizeF(10, 10));
    AnchorLayout::center(v);
    root.layoutIfNeeded();
    EXPECT_EQ(v->frame(), QRectF(190, 417, 10, 10));

    // Leaving the superview takes the constraints along.
    v->removeFromSuperview();
    EXPECT_TRUE(root.constraints().isEmpty());
    // Once out of the superview, the view is no longer deleted with the root, so the test deletes
    // it.
    delete v;

    // Deleting the superview leaves kept constraints harmless.
    QPointer<AnchorConstraint> kept;
    {
        View r;
        auto* child = new View;
        r.addSubview(child);
        kept = AnchorLayout::pinEdge(child, A::top);
        ASSERT_TRUE(kept);
    }
    // A QPointer clears itself when its object is destroyed, which shows that the constraint went
    // with the views.
    EXPECT_FALSE(kept);
    EXPECT_EQ(AnchorLayout::pinEdge(nullptr, A::top), nullptr);
}

TEST_F(AnchorLayoutTest, ConstantChangeIsAnimatedWithLayoutIfNeeded)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    View* panel = add();
    AnchorLayout::pinEdge(panel, A::left);
    AnchorLayout::pinEdge(panel, A::right);
    AnchorLayout::setSize(panel, A::height, 200);
    // The bottom edge sits at 844 + 200 = 1044; less the height of 200, the top is 844, just below
    // the root.
    auto* bottom = AnchorLayout::pinEdge(panel, A::bottom, nullptr, 200); // off screen
    root.layoutIfNeeded();
    EXPECT_EQ(panel->frame().top(), 844);

    bottom->setConstant(0);
    bool done = false;
    // Layout has to run inside the block, because the frame change made there is what gets
    // animated.
    animate(
        0.3, 0, { .curve = AnimationCurve::linear }, [&] { root.layoutIfNeeded(); }, [&](bool f) { done = f; });
    EXPECT_EQ(panel->frame().top(), 644); // the target at once
    EXPECT_EQ(panel->geometry().top(), 844); // the screen not yet
    // The clock steps in milliseconds while the duration is in seconds: 150 is half of 0.3 s, so
    // the linear move from 844 to 644 stands at 744.
    AnimationClock::advance(150);
    EXPECT_EQ(panel->geometry().top(), 744);
    AnimationClock::advance(150);
    EXPECT_EQ(panel->geometry().top(), 644);
    EXPECT_TRUE(done);
    // The clock mode is static and outlives this test, and the fixture has no teardown to restore
    // it.
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}
