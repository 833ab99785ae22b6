#include "platform/ui/View.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"

#include "support/PostedWork.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace platform;

namespace {

class CountingView : public View
{
public:
    using View::View;
    int layouts = 0;
    int tintChanges = 0;

protected:
    void layoutSubviews() override { ++layouts; }
    void tintColorDidChange() override { ++tintChanges; }
};

// A view that counts how often it is painted.
struct PaintCountingView : View
{
    using View::View;
    int paints = 0;
    void draw(QPainter& painter, const QRectF& rect) override
    {
        ++paints;
        View::draw(painter, rect);
    }
};

// Claims a larger touch area than its bounds, as small buttons do.
class GenerousView : public View
{
public:
    using View::View;
    bool pointInside(const QPointF& p, QEvent*) const override
    {
        return QRectF(rect()).adjusted(-20, -20, 20, 20).contains(p);
    }
};

} // namespace

TEST(ViewTest, FrameBoundsAndCentre)
{
    View root(QRectF(0, 0, 390, 844));
    auto* v = new View(QRectF(10, 20, 100, 50));
    root.addSubview(v);
    EXPECT_EQ(v->frame(), QRectF(10, 20, 100, 50));
    EXPECT_EQ(v->bounds(), QRectF(0, 0, 100, 50));
    EXPECT_EQ(v->center(), QPointF(60, 45));

    v->setCenter(QPointF(100, 100));
    EXPECT_EQ(v->frame(), QRectF(50, 75, 100, 50));
    v->setBounds(QRectF(0, 0, 40, 20)); // about the centre
    EXPECT_EQ(v->frame(), QRectF(80, 90, 40, 20));
    EXPECT_EQ(v->superview(), &root);

    // Nonsense input leaves the frame alone; negative sizes become empty.
    v->setFrame(QRectF(NAN, 0, 10, 10));
    EXPECT_EQ(v->frame(), QRectF(80, 90, 40, 20));
    v->setFrame(QRectF(0, 0, -5, 10));
    EXPECT_EQ(v->frame().width(), 0);

    // Hidden keeps the frame.
    v->setFrame(QRectF(1, 2, 3, 4));
    v->setHidden(true);
    EXPECT_TRUE(v->isHiddenView());
    EXPECT_EQ(v->frame(), QRectF(1, 2, 3, 4));
}

TEST(ViewTest, ConvertsPointsBetweenViews)
{
    View root(QRectF(0, 0, 300, 300));
    auto* a = new View(QRectF(10, 10, 100, 100));
    auto* b = new View(QRectF(5, 5, 50, 50));
    root.addSubview(a);
    a->addSubview(b);
    EXPECT_EQ(b->convertPoint(QPointF(1, 1), &root), QPointF(16, 16));
    EXPECT_EQ(b->convertPointFrom(QPointF(16, 16), &root), QPointF(1, 1));
    EXPECT_EQ(b->convertRect(QRectF(0, 0, 10, 10), a), QRectF(5, 5, 10, 10));
}

TEST(ViewTest, SubviewOrder)
{
    View root(QRectF(0, 0, 100, 100));
    auto* a = new View;
    auto* b = new View;
    auto* c = new View;
    root.addSubview(a);
    root.addSubview(b);
    root.insertSubview(c, 0);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { c, a, b }));
    root.bringSubviewToFront(c);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { a, b, c }));
    root.sendSubviewToBack(b);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { b, a, c }));
    root.insertSubviewAbove(b, a);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { a, b, c }));
    root.insertSubviewBelow(c, a);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { c, a, b }));
    root.insertSubview(a, 99); // past the end = on top
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { c, b, a }));

    // Moving a view to another superview takes it out of the first.
    View other;
    other.addSubview(b);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { c, a }));
    EXPECT_EQ(b->superview(), &other);

    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(root.subviews(), (QList<QWidget*> { c }));
    delete a; // the caller owns a removed view

    // A view cannot become its own descendant.
    c->addSubview(&root);
    EXPECT_EQ(root.superview(), nullptr);

    c->setTag(7);
    EXPECT_EQ(root.viewWithTag(7), c);
    EXPECT_EQ(root.viewWithTag(8), nullptr);
}

TEST(ViewTest, AddedSubviewsAreShownUnlessHidden)
{
    View root(QRectF(0, 0, 100, 100));
    root.show();
    auto* shown = new View(QRectF(0, 0, 10, 10));
    auto* hidden = new View(QRectF(0, 0, 10, 10));
    hidden->setHidden(true);
    root.addSubview(shown);
    root.addSubview(hidden);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(hidden->isVisible());
}

// A view shown while it has no parent is a window of its own; put into a screen after, it fails the test that
// did it (the tests' main says why), and one put in first and shown after does not.
TEST(ViewTest, AViewShownBeforeItHasAParentFailsItsTest)
{
    View root(QRectF(0, 0, 100, 100));
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    auto* early = new View(QRectF(0, 0, 10, 10));
    early->setHidden(false);
    ASSERT_TRUE(early->isWindow() && early->isVisible());
    EXPECT_NONFATAL_FAILURE(root.addSubview(early), "became a window of its own");

    auto* late = new View(QRectF(0, 0, 10, 10));
    root.addSubview(late);
    late->setHidden(false);
    EXPECT_FALSE(late->isWindow());
    EXPECT_TRUE(late->isVisible());
}

TEST(ViewTest, LayoutPassesAreCoalescedAndRunOnDemand)
{
    CountingView v(QRectF(0, 0, 100, 100));
    EXPECT_TRUE(testsupport::runPostedSoFar());
    v.layouts = 0;

    v.setNeedsLayout();
    v.setNeedsLayout();
    v.setNeedsLayout();
    EXPECT_EQ(v.layouts, 0); // not before the next event-loop turn
    EXPECT_TRUE(testsupport::waitUntil([&] { return v.layouts > 0; }, 1000));
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(v.layouts, 1);

    v.setNeedsLayout();
    v.layoutIfNeeded();
    EXPECT_EQ(v.layouts, 2);
    v.layoutIfNeeded(); // nothing pending
    EXPECT_EQ(v.layouts, 2);
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(v.layouts, 2); // the queued pass found nothing to do

    // A resize asks for a layout; layoutIfNeeded on the parent reaches subviews that need one.
    View root(QRectF(0, 0, 200, 200));
    root.addSubview(&v);
    v.setFrame(QRectF(0, 0, 50, 50));
    root.layoutIfNeeded();
    EXPECT_EQ(v.layouts, 3);
    v.removeFromSuperview();
}

// The views that ask in one turn are laid out in the order they asked by one pass; a view gone before its
// turn is passed over; one asked for again by a layout of that pass waits for a later turn, as it did
// when every view had a pass of its own.
TEST(ViewTest, TheLayoutPassesOfATurnRunInTheOrderAskedAndSkipViewsGoneMeanwhile)
{
    QStringList order;
    struct NamedView : View
    {
        NamedView(QString name, QStringList& order)
            : View(QRectF(0, 0, 10, 10))
            , name(std::move(name))
            , order(order)
        {
        }
        QString name;
        QStringList& order;
        std::function<void()> whileLaidOut;

    protected:
        void layoutSubviews() override
        {
            order << name;
            if (whileLaidOut)
                std::exchange(whileLaidOut, {})();
        }
    };
    NamedView c(QStringLiteral("c"), order), a(QStringLiteral("a"), order);
    auto* gone = new NamedView(QStringLiteral("gone"), order);
    NamedView b(QStringLiteral("b"), order);
    EXPECT_TRUE(testsupport::runPostedSoFar());
    order.clear();

    c.setNeedsLayout();
    gone->setNeedsLayout();
    a.setNeedsLayout();
    b.setNeedsLayout();
    c.setNeedsLayout(); // asked already: keeps its place
    delete gone;
    a.whileLaidOut = [&] { c.setNeedsLayout(); };
    EXPECT_TRUE(testsupport::waitUntil([&] { return order.size() >= 4; }, 1000));
    EXPECT_TRUE(testsupport::runPostedSoFar());
    // c again only after the pass it was asked in has laid out b.
    EXPECT_EQ(order, (QStringList { "c", "a", "b", "c" }));
}

TEST(ViewTest, HitTestSkipsViewsThatTakeNoTouches)
{
    View root(QRectF(0, 0, 200, 200));
    auto* back = new View(QRectF(0, 0, 100, 100));
    auto* front = new View(QRectF(50, 50, 100, 100));
    root.addSubview(back);
    root.addSubview(front);
    root.show();

    EXPECT_EQ(root.hitTest(QPointF(60, 60)), front); // topmost wins
    EXPECT_EQ(root.hitTest(QPointF(10, 10)), back);
    EXPECT_EQ(root.hitTest(QPointF(190, 10)), &root);
    EXPECT_EQ(root.hitTest(QPointF(300, 300)), nullptr);

    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root.hitTest(QPointF(60, 60)), back);
    EXPECT_TRUE(front->testAttribute(Qt::WA_TransparentForMouseEvents));
    front->setUserInteractionEnabled(true);
    front->setAlpha(0);
    EXPECT_EQ(root.hitTest(QPointF(60, 60)), back);
    front->setAlpha(1);
    front->setHidden(true);
    EXPECT_EQ(root.hitTest(QPointF(60, 60)), back);

    // An override can widen the area a view answers for.
    auto* small = new GenerousView(QRectF(150, 150, 10, 10));
    root.addSubview(small);
    EXPECT_EQ(root.hitTest(QPointF(145, 145)), small);

    // Scaled down to almost nothing, a view no longer covers its old frame.
    auto* popped = new View(QRectF(0, 150, 40, 40));
    root.addSubview(popped);
    EXPECT_EQ(root.hitTest(QPointF(5, 155)), popped);
    popped->setTransform(QTransform::fromScale(0.01, 0.01));
    EXPECT_EQ(root.hitTest(QPointF(5, 155)), &root);
    EXPECT_EQ(root.hitTest(QPointF(20, 170)), popped);
}

TEST(ViewTest, TintIsInheritedAndDimmed)
{
    View root;
    auto* mid = new View;
    auto* leaf = new CountingView;
    root.addSubview(mid);
    mid->addSubview(leaf);
    EXPECT_EQ(leaf->tintColor(), View::defaultTintColor());

    leaf->tintChanges = 0;
    root.setTintColor(QColor(Qt::red));
    EXPECT_EQ(leaf->tintColor(), QColor(Qt::red));
    EXPECT_EQ(leaf->tintChanges, 1);

    leaf->setTintColor(QColor(Qt::green));
    EXPECT_EQ(leaf->tintColor(), QColor(Qt::green));
    root.setTintColor(QColor(Qt::blue)); // the leaf keeps its own
    EXPECT_EQ(leaf->tintColor(), QColor(Qt::green));

    leaf->setTintColor(std::nullopt);
    root.setTintAdjustmentMode(View::TintAdjustmentMode::dimmed);
    QColor dimmed = leaf->tintColor();
    EXPECT_EQ(dimmed.red(), dimmed.green());
    EXPECT_EQ(dimmed.green(), dimmed.blue());
    EXPECT_EQ(leaf->tintAdjustmentMode(), View::TintAdjustmentMode::dimmed);
    mid->setTintAdjustmentMode(View::TintAdjustmentMode::normal); // a modal's content stays bright
    EXPECT_EQ(leaf->tintColor(), QColor(Qt::blue));
}

TEST(ViewTest, TemplateImageTakesTheTint)
{
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixelColor(1, 1, QColor(0, 0, 0, 255));
    icon.setPixelColor(2, 2, QColor(10, 200, 30, 128));
    QImage tinted = View::templateImage(icon, QColor(Qt::red));
    QImage check = tinted.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(check.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(check.pixelColor(0, 0).alpha(), 0);
    EXPECT_NEAR(check.pixelColor(2, 2).alpha(), 128, 1);
    EXPECT_NEAR(check.pixelColor(2, 2).red(), 255, 2);
    EXPECT_TRUE(View::templateImage(QImage(), Qt::red).isNull());
}

TEST(ViewTest, SnapshotDrawsBackgroundCornersBorderAndSubviews)
{
    View root(QRectF(0, 0, 40, 30));
    root.setBackgroundColor(Qt::white);
    root.setCornerRadius(10);
    root.setMaskedCorners(Corner::topLeft);
    root.setBorderWidth(2);
    root.setBorderColor(Qt::black);
    auto* child = new View(QRectF(15, 10, 10, 10));
    child->setBackgroundColor(Qt::blue);
    root.addSubview(child);

    QImage img = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(img.size(), QSize(40, 30));
    EXPECT_EQ(img.pixelColor(0, 0).alpha(), 0); // the rounded corner
    EXPECT_EQ(img.pixelColor(39, 29), QColor(Qt::black)); // a square corner, under the border
    EXPECT_EQ(img.pixelColor(8, 15), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(20, 15), QColor(Qt::blue));
    EXPECT_EQ(root.snapshot(2).size(), QSize(80, 60));
    View empty;
    empty.setFrame(QRectF(0, 0, 0, 10));
    EXPECT_TRUE(empty.snapshot().isNull());
}

TEST(ViewTest, AlphaTransformShadowAndMaskUseAnEffectOnlyWhenNeeded)
{
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Qt::white);
    auto* v = new View(QRectF(20, 20, 40, 40));
    v->setBackgroundColor(Qt::black);
    root.addSubview(v);
    EXPECT_EQ(v->graphicsEffect(), nullptr);

    v->setAlpha(0.5);
    EXPECT_NE(v->graphicsEffect(), nullptr);
    QImage half = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_NEAR(half.pixelColor(40, 40).red(), 127, 3);
    v->setAlpha(1);
    EXPECT_EQ(v->graphicsEffect(), nullptr);

    // Half a turn keeps the footprint; a shadow paints outside the frame.
    v->setTransform(geometry::rotation(M_PI));
    EXPECT_NEAR(geometry::rotationAngle(v->transform()), M_PI, 1e-9);
    v->setTransform(QTransform());
    v->setShadowOpacity(1);
    v->setShadowRadius(0);
    v->setShadowOffset(QPointF(0, 10));
    v->setShadowColor(Qt::red);
    QImage shadowed = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shadowed.pixelColor(40, 65), QColor(Qt::red));
    EXPECT_EQ(shadowed.pixelColor(40, 40), QColor(Qt::black));
    v->setClipsToBounds(true); // clipping takes the shadow away
    EXPECT_EQ(v->graphicsEffect(), nullptr);

    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 40, 40));
    v->setMaskPath(circle);
    QImage masked = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(masked.pixelColor(21, 21), QColor(Qt::white)); // outside the circle
    EXPECT_EQ(masked.pixelColor(40, 40), QColor(Qt::black));
}

// A view that shows nothing draws nothing of what it holds: at alpha 0 its subviews are never
// painted, at an alpha that shows they are.
TEST(ViewTest, AViewAtAlphaZeroPaintsNoneOfItsSubviews)
{
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Qt::white);
    auto* cover = new View(QRectF(0, 0, 100, 100));
    root.addSubview(cover);
    auto* inner = new PaintCountingView(QRectF(10, 10, 50, 50));
    inner->setBackgroundColor(Qt::black);
    cover->addSubview(inner);

    cover->setAlpha(0);
    const QImage hidden = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(inner->paints, 0);
    EXPECT_EQ(hidden.pixelColor(30, 30), QColor(Qt::white));

    cover->setAlpha(0.5);
    const QImage shown = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_GT(inner->paints, 0);
    EXPECT_NEAR(shown.pixelColor(30, 30).red(), 127, 3);
}

// The ends of a fade draw what the display shows: an alpha too small to change a pixel paints nothing
// of the view, and one within half a step of opaque gives the opaque picture, its rounded clip kept.
TEST(ViewTest, TheEndsOfAFadeDrawWhatTheyShow)
{
    struct Case
    {
        qreal alpha;
        bool rounded;
        bool painted;
        int centreRed; // the black content over the white root
        int cornerRed;
    };
    const Case cases[] = {
        { 0.001, false, false, 255, 255 },
        { 0.01, false, true, 252, 252 },
        { 0.5, false, true, 127, 127 },
        { 0.9995, false, true, 0, 0 },
        { 0.9995, true, true, 0, 255 },
        { 1, false, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << (c.rounded ? ", rounded" : ""));
        View root(QRectF(0, 0, 100, 100));
        root.setBackgroundColor(Qt::white);
        auto* fading = new View(QRectF(0, 0, 100, 100));
        if (c.rounded) {
            fading->setClipsToBounds(true);
            fading->setCornerRadius(30);
        }
        root.addSubview(fading);
        auto* content = new PaintCountingView(QRectF(0, 0, 100, 100));
        content->setBackgroundColor(Qt::black);
        fading->addSubview(content);
        fading->setAlpha(c.alpha);
        const QImage picture = root.snapshot().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(content->paints > 0, c.painted);
        EXPECT_NEAR(picture.pixelColor(50, 50).red(), c.centreRed, 3);
        EXPECT_NEAR(picture.pixelColor(1, 1).red(), c.cornerRed, 3);
    }
}

// A path's shadow is blurred once and kept; changing the path, its colour or the view's size draws
// the new shadow, never the kept one.
TEST(ViewTest, APathShadowFollowsItsPathColourAndSize)
{
    View root(QRectF(0, 0, 120, 120));
    root.setBackgroundColor(Qt::white);
    auto* v = new View(QRectF(20, 20, 40, 40));
    root.addSubview(v);
    v->setShadowOpacity(1);
    v->setShadowRadius(0);
    v->setShadowColor(Qt::red);
    QPainterPath left;
    left.addRect(QRectF(0, 0, 10, 40));
    v->setShadowPath(left);
    QImage first = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(first.pixelColor(25, 40), QColor(Qt::red));
    EXPECT_EQ(first.pixelColor(55, 40), QColor(Qt::white));
    // The same again comes from the kept shadow.
    EXPECT_EQ(root.snapshot().convertToFormat(QImage::Format_ARGB32), first);

    QPainterPath right;
    right.addRect(QRectF(30, 0, 10, 40));
    v->setShadowPath(right);
    QImage moved = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(moved.pixelColor(25, 40), QColor(Qt::white));
    EXPECT_EQ(moved.pixelColor(55, 40), QColor(Qt::red));

    v->setShadowColor(Qt::blue);
    EXPECT_EQ(root.snapshot().convertToFormat(QImage::Format_ARGB32).pixelColor(55, 40), QColor(Qt::blue));

    QPainterPath wide;
    wide.addRect(QRectF(0, 0, 80, 40));
    v->setShadowPath(wide);
    v->setFrame(QRectF(20, 20, 80, 40));
    EXPECT_EQ(root.snapshot().convertToFormat(QImage::Format_ARGB32).pixelColor(90, 40), QColor(Qt::blue));
}

namespace {

// The largest difference of one colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max(
                { worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
        }
    return worst;
}

} // namespace

// A view whose shadow is cast by a path draws its subviews straight onto the screen, not through a
// picture of itself: what it shows is the same as the picture gives, and a subview changed under a
// kept shadow shows its change.
TEST(ViewTest, APathShadowedViewDrawsWhatAPicturedOneDraws)
{
    struct Card
    {
        View root { QRectF(0, 0, 140, 140) };
        View* card = new View(QRectF(20, 20, 90, 70));
        View* badge = new View(QRectF(5, 5, 40, 20));
        View* veil = new View(QRectF(30, 30, 80, 60)); // reaches past the card's edge
        explicit Card(bool byPath)
        {
            root.setBackgroundColor(Qt::white);
            root.addSubview(card);
            card->setBackgroundColor(QColor(240, 240, 240));
            card->addSubview(badge);
            badge->setBackgroundColor(Qt::darkGreen);
            card->addSubview(veil);
            veil->setBackgroundColor(QColor(0, 0, 255, 100));
            card->setShadowOpacity(1);
            card->setShadowRadius(3);
            card->setShadowOffset(QPointF(0, 2));
            card->setShadowColor(QColor(0, 0, 0, 120));
            if (byPath)
                card->setShadowPath(View::roundedRectPath(card->bounds(), 0)); // the shape its content casts
        }
        QImage shot() { return root.snapshot().convertToFormat(QImage::Format_ARGB32); }
    };
    Card byPath(true), byContent(false);
    const QImage expected = byContent.shot();
    const QImage drawn = byPath.shot();
    EXPECT_LE(largestDifference(drawn, expected), 2);
    // At two pixels a point as well.
    EXPECT_LE(largestDifference(byPath.root.snapshot(2).convertToFormat(QImage::Format_ARGB32),
                  byContent.root.snapshot(2).convertToFormat(QImage::Format_ARGB32)),
        2);
    EXPECT_EQ(drawn.pixelColor(30, 30), QColor(Qt::darkGreen));
    EXPECT_EQ(drawn.pixelColor(120, 60), QColor(Qt::white)); // the veil ends at the card's edge

    byPath.badge->setBackgroundColor(Qt::red);
    EXPECT_EQ(byPath.shot().pixelColor(30, 30), QColor(Qt::red));
}

// A blurred shadow, cast by a path or by what the view draws, is the same on each side of its shape
// and fades from the shape's edge outwards, on both axes.
TEST(ViewTest, ABlurredShadowFadesEvenlyOnEverySide)
{
    for (const bool byPath : { true, false }) {
        SCOPED_TRACE(byPath ? "cast by its path" : "cast by what it draws");
        View root(QRectF(0, 0, 120, 120));
        root.setBackgroundColor(Qt::white);
        auto* v = new View(QRectF(40, 40, 40, 40));
        v->setBackgroundColor(Qt::white);
        root.addSubview(v);
        v->setShadowOpacity(1);
        v->setShadowRadius(8);
        v->setShadowOffset(QPointF(0, 0));
        v->setShadowColor(Qt::black);
        if (byPath) {
            QPainterPath square;
            square.addRect(QRectF(0, 0, 40, 40));
            v->setShadowPath(square);
        }
        const QImage image = root.snapshot().convertToFormat(QImage::Format_ARGB32);
        auto darkness = [&](int x, int y) { return 255 - qGray(image.pixel(x, y)); };
        // Just outside each edge: shaded, the same on opposite sides (within rounding).
        EXPECT_GT(darkness(38, 60), 20);
        EXPECT_NEAR(darkness(38, 60), darkness(81, 60), 3);
        EXPECT_NEAR(darkness(60, 38), darkness(60, 81), 3);
        EXPECT_NEAR(darkness(38, 60), darkness(60, 38), 3);
        // Further out, lighter, and clear well beyond the blur.
        EXPECT_LT(darkness(32, 60), darkness(38, 60));
        EXPECT_LT(darkness(60, 32), darkness(60, 38));
        EXPECT_EQ(darkness(10, 60), 0);
        EXPECT_EQ(darkness(60, 10), 0);
    }
}

// The clip of a rounded or masked view is drawn once and kept; a new path, size or content draws anew.
// Whole (drawn straight but for its edges) and faded (drawn through a picture of itself) alike.
TEST(ViewTest, AKeptClipFollowsItsPathSizeAndContent)
{
    for (const qreal alpha : { 0.999, 1.0 }) {
        SCOPED_TRACE(alpha);
        View root(QRectF(0, 0, 120, 80));
        root.setBackgroundColor(Qt::white);
        auto* v = new View(QRectF(0, 0, 40, 40));
        v->setBackgroundColor(Qt::black);
        v->setAlpha(alpha); // below 1, an effect draws the view whatever its clip
        root.addSubview(v);
        QPainterPath leftHalf;
        leftHalf.addRect(QRectF(0, 0, 20, 40));
        v->setMaskPath(leftHalf);
        auto at = [&](int x, int y) { return root.snapshot().convertToFormat(QImage::Format_ARGB32).pixelColor(x, y); };
        EXPECT_LT(at(10, 20).red(), 5);
        EXPECT_EQ(at(30, 20), QColor(Qt::white));

        v->setBackgroundColor(Qt::blue); // the content changes under a kept clip
        EXPECT_GT(at(10, 20).blue(), 250);

        QPainterPath rightHalf;
        rightHalf.addRect(QRectF(20, 0, 20, 40));
        v->setMaskPath(rightHalf);
        EXPECT_EQ(at(10, 20), QColor(Qt::white));
        EXPECT_GT(at(30, 20).blue(), 250);

        QPainterPath wide;
        wide.addRect(QRectF(0, 0, 100, 40));
        v->setMaskPath(wide);
        v->setFrame(QRectF(0, 0, 100, 40));
        EXPECT_GT(at(90, 20).blue(), 250);
    }
}

// A rounded or masked view drawn whole shows what the same view shows through a picture of itself
// (faded by a hair): its subviews cut at the soft edge, nothing of them outside it, and a subview
// changed under the kept clip shows its change, at the edge and inside alike.
TEST(ViewTest, AClippedViewDrawnWholeMatchesItsPicture)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 90, 70));
    const struct
    {
        const char* name;
        qreal radius;
        std::optional<QPainterPath> mask;
        bool inShadowedCard = false; // the view stands in a card that casts a shadow by a path
    } cases[] = {
        { "rounded", 9, std::nullopt },
        { "bottom corners", 0,
            View::roundedRectPath(QRectF(0, 0, 90, 70), 9, Corner::bottomLeft | Corner::bottomRight) },
        { "circle", 0, circle },
        { "rounded, in a shadowed card", 9, std::nullopt, true },
    };
    struct Card
    {
        View root { QRectF(0, 0, 130, 110) };
        View* holder = new View(QRectF(10, 10, 120, 100));
        View* card = new View(QRectF(10, 10, 90, 70));
        View* cornerPiece = new View(QRectF(-5, -5, 30, 30)); // under the top left corner
        View* veil = new View(QRectF(30, 30, 80, 60)); // reaches past the bottom right corner
        QImage shot() { return root.snapshot().convertToFormat(QImage::Format_ARGB32); }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto make = [&](qreal alpha) {
            auto made = std::make_unique<Card>();
            made->root.setBackgroundColor(Qt::white);
            made->root.addSubview(made->holder);
            made->holder->addSubview(made->card);
            if (c.inShadowedCard) {
                made->holder->setShadowOpacity(1);
                made->holder->setShadowRadius(3);
                made->holder->setShadowColor(Qt::black);
                QPainterPath away; // clear of the card
                away.addRect(QRectF(0, 90, 10, 8));
                made->holder->setShadowPath(away);
            }
            made->card->setBackgroundColor(QColor(240, 240, 240));
            if (c.radius > 0) {
                made->card->setCornerRadius(c.radius);
                made->card->setClipsToBounds(true);
            }
            if (c.mask)
                made->card->setMaskPath(*c.mask);
            made->card->setAlpha(alpha);
            made->cornerPiece->setBackgroundColor(Qt::darkGreen);
            made->card->addSubview(made->cornerPiece);
            made->veil->setBackgroundColor(QColor(0, 0, 255, 100));
            made->card->addSubview(made->veil);
            return made;
        };
        const auto whole = make(1);
        const QImage drawn = whole->shot();
        const QImage pictured = make(0.999)->shot();
        EXPECT_LE(largestDifference(drawn, pictured), 2);
        EXPECT_EQ(drawn.pixelColor(125, 105), QColor(Qt::white)); // the veil ends with the card
        EXPECT_EQ(drawn.pixelColor(20, 20) == QColor(Qt::white), c.name != std::string("bottom corners"));
        EXPECT_EQ(drawn.pixelColor(20, 89), QColor(Qt::white)); // every case rounds the bottom left corner

        // Recoloured under the kept clip: the soft edge and the inside both show the new colour.
        whole->cornerPiece->setBackgroundColor(Qt::red);
        const QImage recoloured = whole->shot();
        EXPECT_EQ(recoloured.pixelColor(40, 40), QColor(Qt::red));
        // Within the rounded corner's piece but inside the clip (outside the circle).
        const bool outside = c.name == std::string("circle");
        EXPECT_EQ(recoloured.pixelColor(24, 26), outside ? QColor(Qt::white) : QColor(Qt::red));
    }
}

// A clipped view drawn through a picture of itself (a circle, whose soft edge runs all round it, or a
// faded card) and repainted in part (a key typed into a field on it) shows in its window what the whole
// view drawn afresh shows: the part is pictured where it stands and cut by the clip there, a subview
// with an effect of its own included.
TEST(ViewTest, AClippedViewRepaintedInPartShowsWhatItShowsWhole)
{
    const struct
    {
        const char* name;
        qreal radius;
        qreal alpha;
        qreal spotAlpha;
    } cases[] = {
        { "circle", 90, 1, 1 },
        { "faded rounded card", 12, 0.6, 1 },
        { "circle holding a faded spot", 90, 1, 0.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        View root(QRectF(0, 0, 200, 200));
        root.setBackgroundColor(Qt::white);
        auto* card = new View(QRectF(10, 10, 180, 180));
        card->setBackgroundColor(QColor(200, 200, 200));
        card->setCornerRadius(c.radius);
        card->setClipsToBounds(true);
        card->setAlpha(c.alpha);
        root.addSubview(card);
        auto* spot = new View(QRectF(-6, 2, 40, 30)); // across the top left of the clip's soft edge
        spot->setBackgroundColor(Qt::blue);
        spot->setAlpha(c.spotAlpha);
        card->addSubview(spot);
        root.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
        auto shown = [&] {
            return QGuiApplication::primaryScreen()->grabWindow(root.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QPoint inSpot(40, 35);
        ASSERT_TRUE(testsupport::waitUntil([&] { return shown().pixelColor(inSpot).blue() > shown().pixelColor(inSpot).red(); }));
        spot->setBackgroundColor(Qt::red); // repaints the spot's place alone
        ASSERT_TRUE(testsupport::waitUntil([&] { return shown().pixelColor(inSpot).red() > shown().pixelColor(inSpot).blue(); }));
        EXPECT_LE(largestDifference(shown(), root.snapshot().convertToFormat(QImage::Format_ARGB32)), 2);
    }
}

// A picture made afresh each time its screen opens (an account's initials) leaves no scaled copy behind
// once nothing holds it any more: the copies of sources gone go at the next drawing, so screen after
// screen keeps the count where it was; a source still held keeps its copy.
TEST(ViewTest, TheScaledCopiesOfPicturesNobodyHoldsGo)
{
    View root(QRectF(0, 0, 100, 100));
    QImage held(300, 300, QImage::Format_ARGB32);
    held.fill(Qt::green);
    auto* kept = new ImageView(held);
    kept->setFrame(QRectF(50, 50, 40, 40));
    root.addSubview(kept);
    auto openAndClose = [&] {
        QImage fresh(400, 400, QImage::Format_ARGB32);
        fresh.fill(Qt::red);
        auto* picture = new ImageView(fresh);
        fresh = QImage();
        picture->setFrame(QRectF(0, 0, 50, 50));
        root.addSubview(picture);
        root.snapshot();
        delete picture;
    };
    openAndClose();
    const int count = ImageView::keptPictureCount();
    for (int i = 0; i < 5; ++i)
        openAndClose();
    EXPECT_EQ(ImageView::keptPictureCount(), count);
    // The picture still shown was scaled once and is drawn from its copy still.
    const QImage shot = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shot.pixelColor(70, 70), QColor(Qt::green));
    EXPECT_EQ(ImageView::keptPictureCount(), count);
}

// A picture is scaled once per size and drawn from that copy after; a new picture, size or tint is
// scaled anew, never drawn from a copy kept for another.
TEST(ViewTest, AScaledPictureFollowsItsSourceSizeAndTint)
{
    auto solid = [](QColor colour) {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    };
    View root(QRectF(0, 0, 100, 100));
    root.setBackgroundColor(Qt::white);
    auto* picture = new ImageView(solid(Qt::red));
    picture->setFrame(QRectF(0, 0, 50, 50));
    picture->setContentMode(ContentMode::scaleToFill);
    root.addSubview(picture);
    auto at = [&](int x, int y) { return root.snapshot().convertToFormat(QImage::Format_ARGB32).pixelColor(x, y); };
    EXPECT_EQ(at(25, 25), QColor(Qt::red));
    EXPECT_EQ(at(75, 75), QColor(Qt::white));
    EXPECT_EQ(at(25, 25), QColor(Qt::red)); // drawn again from the kept copy

    // The same view and size with another picture.
    picture->setImage(solid(Qt::green));
    EXPECT_EQ(at(25, 25), QColor(Qt::green));
    // A picture changed in place is another picture.
    QImage edited = solid(Qt::green);
    picture->setImage(edited);
    edited.fill(Qt::blue);
    picture->setImage(edited);
    EXPECT_EQ(at(25, 25), QColor(Qt::blue));

    picture->setFrame(QRectF(0, 0, 90, 90));
    EXPECT_EQ(at(85, 85), QColor(Qt::blue));

    picture->setRenderingMode(ImageRenderingMode::alwaysTemplate);
    picture->setTintColor(Qt::red);
    EXPECT_EQ(at(45, 45), QColor(Qt::red));
    picture->setTintColor(Qt::black);
    EXPECT_EQ(at(45, 45), QColor(Qt::black));

    // Twice the pixels a point: scaled to the finer size, not drawn from the copy of one pixel a point.
    const QImage fine = root.snapshot(2).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(fine.size(), QSize(200, 200));
    EXPECT_EQ(fine.pixelColor(170, 170), QColor(Qt::black));
    EXPECT_EQ(fine.pixelColor(190, 190), QColor(Qt::white));
}

TEST(ViewTest, TransformsTurnAboutTheViewsOwnCentreAnywhereInItsParent)
{
    View root(QRectF(0, 0, 200, 200));
    root.setBackgroundColor(Qt::white);
    auto* bar = new View(QRectF(100, 100, 40, 20));
    bar->setBackgroundColor(Qt::red);
    root.addSubview(bar);
    bar->setTransform(QTransform().rotate(90)); // about (120, 110): now x 110..130, y 90..130

    const QImage turned = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(turned.pixelColor(120, 95), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(120, 125), QColor(Qt::red));
    EXPECT_EQ(turned.pixelColor(104, 110), QColor(Qt::white));
    EXPECT_EQ(turned.pixelColor(136, 110), QColor(Qt::white));

    // A rounded clip away from the parent's origin still cuts the view's own corners.
    bar->setTransform(QTransform());
    bar->setCornerRadius(10);
    bar->setClipsToBounds(true);
    const QImage rounded = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(rounded.pixelColor(100, 100), QColor(Qt::white));
    EXPECT_EQ(rounded.pixelColor(120, 110), QColor(Qt::red));

    // Destroying a view while its effect is installed is safe.
    bar->setAlpha(0.5);
    ASSERT_NE(bar->graphicsEffect(), nullptr);
    delete bar;
    EXPECT_EQ(root.snapshot().convertToFormat(QImage::Format_ARGB32).pixelColor(120, 110), QColor(Qt::white));
}

TEST(ViewTest, LayersDrawGradientsAndPartialStrokes)
{
    View root(QRectF(0, 0, 100, 100));
    auto gradient = std::make_shared<GradientLayer>();
    gradient->setColors({ Qt::black, Qt::white });
    root.addSublayer(gradient);
    QImage img = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_LT(img.pixelColor(50, 2).red(), 20);
    EXPECT_GT(img.pixelColor(50, 97).red(), 235);
    gradient->setStartPoint(QPointF(0, 0.5));
    gradient->setEndPoint(QPointF(1, 0.5));
    img = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_LT(img.pixelColor(2, 50).red(), 20);

    auto ring = std::make_shared<ShapeLayer>();
    QPainterPath line;
    line.moveTo(0, 10);
    line.lineTo(100, 10);
    ring->setPath(line);
    ring->setFillColor(QColor());
    ring->setStrokeColor(Qt::red);
    ring->setLineWidth(4);
    ring->setStrokeEnd(0.5);
    root.insertSublayer(ring, 5);
    EXPECT_EQ(root.sublayers().last(), ring);
    EXPECT_EQ(ring->host(), &root);
    img = root.snapshot().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(img.pixelColor(25, 10), QColor(Qt::red));
    EXPECT_NE(img.pixelColor(75, 10), QColor(Qt::red));

    EXPECT_EQ(ShapeLayer::subpath(line, 0.6, 0.4).isEmpty(), true);
    QPainterPath half = ShapeLayer::subpath(line, 0.25, 0.75);
    EXPECT_NEAR(half.length(), 50, 0.5);
    root.removeSublayer(ring);
    EXPECT_EQ(ring->host(), nullptr);
}

TEST(ViewTest, AccessibilityHandlesFindViews)
{
    View root;
    auto* a = new View;
    auto* b = new View;
    root.addSubview(a);
    a->addSubview(b);
    b->setAccessibilityIdentifier("Remove Button: 3");
    b->setAccessibilityLabel("Remove");
    EXPECT_EQ(View::findView(&root, "Remove Button: 3"), b);
    EXPECT_EQ(View::findView(&root, "missing"), nullptr);
    EXPECT_EQ(View::findView(nullptr, "x"), nullptr);
    EXPECT_EQ(b->accessibilityLabel(), "Remove");
    a->setAccessibilityIdentifier("Remove Button: 3");
    EXPECT_EQ(View::findViews(&root, "Remove Button: 3").size(), 2);
}

TEST(ViewTest, KeyedViewAnimationsLeaveTheModelAlone)
{
    AnimationClock::setMode(AnimationClock::Mode::manual);
    View v(QRectF(0, 0, 20, 20));
    bool finished = false;
    LayerAnimation spin;
    spin.property = LayerAnimation::Property::rotation;
    spin.from = 0;
    spin.to = 2 * M_PI;
    spin.duration = 1;
    spin.repeatCount = LayerAnimation::repeatForever;
    spin.completion = [&](bool f) { finished = !f; };
    v.addAnimation("spin", spin);
    AnimationClock::advance(250);
    EXPECT_NEAR(geometry::rotationAngle(v.presentationTransform()), M_PI / 2, 1e-6);
    EXPECT_TRUE(v.transform().isIdentity());
    AnimationClock::advance(10000);
    EXPECT_EQ(v.animationKeys(), QStringList { "spin" });
    v.removeAnimation("spin");
    AnimationClock::flush();
    EXPECT_TRUE(finished); // removed, so not finished
    EXPECT_TRUE(v.presentationTransform().isIdentity());
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}
