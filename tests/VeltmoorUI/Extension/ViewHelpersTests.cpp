// Separators, borders, corners, gradients, fades, rotations, snapshots and the selected-state
// identifiers every screen uses.
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"

#include "KitTestSupport.h"

#include <numbers>

using namespace UIViewExtension;

namespace {

// Calls the view helpers on real platform views and reads the outcome back from frames, sublayers,
// transforms and text runs. Separators, borders and gradients are found again by a tag or a layer
// name, so several tests call a helper repeatedly and count what is left. Frames set by
// constraints are read only after layoutIfNeeded(). Animated helpers run on the fixture's manual
// clock: a test starts one, calls advance() past its end and then reads the result.
class ViewHelpers : public kittest::KitTest
{
};

} // namespace

TEST_F(ViewHelpers, SeparatorLiesAlongTheChosenEdgeAndMovesWithEveryCall)
{
    platform::View view(QRectF(0, 0, 320, 44));
    showSeparatorLine(&view, true, Qt::gray, 16, false);
    view.layoutIfNeeded();
    // Fetched once and kept, because later calls restyle this same view; the identity check near
    // the end relies on that.
    platform::View* line = separatorView(&view);
    // Widgets sit on whole points: the half-point line is drawn in the last point row.
    const auto lineAt = [line](double left, double width, double edge, bool top) {
        const QRectF frame = line->frame();
        EXPECT_EQ(frame.left(), left);
        EXPECT_EQ(frame.width(), width);
        EXPECT_LE(frame.height(), 1);
        EXPECT_EQ(top ? frame.top() : frame.bottom(), edge);
    };
    // The padding is taken from both sides: 320 - 2 x 16 = 288.
    lineAt(16, 288, 44, false);
    EXPECT_FALSE(line->isHiddenView());
    const int constraints = int(view.constraints().size());

    // A cell filled again and again keeps one set of constraints.
    for (int i = 0; i < 5; ++i)
        showSeparatorLine(&view, true, Qt::gray, 16, false);
    EXPECT_EQ(int(view.constraints().size()), constraints);

    // A new padding or edge moves the line.
    showSeparatorLine(&view, true, Qt::gray, 0, true);
    view.layoutIfNeeded();
    lineAt(0, 320, 0, true);

    // Hidden, not removed.
    showSeparatorLine(&view, false);
    EXPECT_TRUE(line->isHiddenView());
    EXPECT_EQ(separatorView(&view), line);
    // The call that hid the line passed no colour, so the default has replaced the gray: hiding
    // restyles the line too.
    EXPECT_EQ(line->backgroundColor(), UIColor::gray96a25());
}

TEST_F(ViewHelpers, AnExistingTaggedSubviewIsTheSeparator)
{
    platform::View view(QRectF(0, 0, 100, 20));
    auto* mine = new platform::View(&view);
    // separatorView() looks for this tag before it makes a view, so a subview that carries it is
    // taken over as the separator. Giving the tag to any other subview would have it treated as
    // the line.
    mine->setTag(separatorViewTag);
    EXPECT_EQ(separatorView(&view), mine);
}

TEST_F(ViewHelpers, BordersComeAndGo)
{
    platform::View view(QRectF(0, 0, 200, 40));
    // Bottom borders are tagged subviews and do not replace one another, so these two calls leave
    // two strips. The other two borders are layers, which is why the strip count and the layer
    // count below are both 2.
    addBottomBorderWithColor(&view, Qt::red, 2);
    addBottomBorderWithColor(&view, Qt::red, 1);
    addTopBorderWithColor(&view, Qt::blue, 1);
    addBottomBorderWithColorOLD(&view, Qt::blue, 1);
    view.layoutIfNeeded();
    int strips = 0;
    for (platform::View* sub : view.subviewViews()) {
        if (sub->tag() == bottomBorderTag) {
            ++strips;
            // Both strips end at the lower edge whatever their thickness, so they overlap and do
            // not stack.
            EXPECT_EQ(sub->frame().bottom(), 40);
        }
    }
    EXPECT_EQ(strips, 2);
    // The strips follow a new size.
    view.setFrame(QRectF(0, 0, 300, 60));
    view.layoutIfNeeded();
    for (platform::View* sub : view.subviewViews()) {
        if (sub->tag() == bottomBorderTag) {
            EXPECT_EQ(sub->frame().width(), 300);
        }
    }
    // One call takes away every strip with the tag, not just the newest.
    removeBorder(&view);
    for (platform::View* sub : view.subviewViews())
        EXPECT_NE(sub->tag(), bottomBorderTag);
    // Layer borders stay.
    EXPECT_EQ(view.sublayers().size(), 2);
    EXPECT_EQ(view.sublayers().last()->name(), QStringLiteral("border"));
}

TEST_F(ViewHelpers, CornersCirclesAndShadows)
{
    platform::View view(QRectF(0, 0, 40, 30));
    // On this 40 x 30 view the radius comes out as half the width, 40 / 2 = 20, while
    // setRoundBorder() below gives half the height, 30 / 2 = 15. The two agree on a square.
    makeCircular(&view);
    EXPECT_EQ(view.cornerRadius(), 20);
    EXPECT_TRUE(view.clipsToBounds());
    setRoundBorder(&view, 2, Qt::red);
    EXPECT_EQ(view.cornerRadius(), 15);
    EXPECT_EQ(view.borderWidth(), 2);
    setShadowSetting(&view, QSizeF(0, 2), Qt::black);
    EXPECT_EQ(view.shadowOpacity(), 1.0);
    EXPECT_EQ(view.shadowRadius(), 1.0);
    EXPECT_EQ(view.shadowOffset(), QPointF(0, 2));
    // A shadow lies outside the bounds, so setShadowSetting() has to undo the clipping that
    // makeCircular() turned on, or the shadow would be cut off.
    EXPECT_FALSE(view.clipsToBounds());
    roundCorners(&view, platform::Corner::topLeft | platform::Corner::topRight, 8);
    ASSERT_TRUE(view.maskPath());
    // The lower left corner is not rounded, so a point beside it is inside the mask. At the upper
    // left the arc's centre is (8, 8), and (0.5, 0.5) is about 10.6 away from it, beyond the
    // radius of 8.
    EXPECT_TRUE(view.maskPath()->contains(QPointF(1, 29)));
    EXPECT_FALSE(view.maskPath()->contains(QPointF(0.5, 0.5)));
    animateShadow(&view, QRectF(0, 0, 40, 30), QRectF(0, 0, 40, 60));
    ASSERT_TRUE(view.shadowPath());
    // The clock has not moved, and the path is the first rectangle, 30 high, not the second one of
    // 60.
    EXPECT_EQ(view.shadowPath()->boundingRect(), QRectF(0, 0, 40, 30));
    const auto animation = shadowAnimation(&view, QPainterPath());
    EXPECT_EQ(animation.keyPath, QStringLiteral("shadowPath"));
}

TEST_F(ViewHelpers, GradientsStackAndGoOneAtATime)
{
    platform::View view(QRectF(0, 0, 100, 50));
    view.setBackgroundColor(Qt::red);
    setTopDownGradient(&view, Qt::white, Qt::black);
    // Laid over the first gradient under the same name. A lookup by that name gives the newest, 10
    // x 10; once it is removed the first one shows again, which was given no frame and took the
    // view's 100 x 50.
    setTopDownGradient(&view, Qt::white, Qt::black, QRectF(0, 0, 10, 10), { 0, 0.5 });
    EXPECT_EQ(view.backgroundColor().alpha(), 0);
    auto first = gradientLayer(&view, gradientLayerName);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), QRectF(0, 0, 10, 10));
    removeGredientLayer(&view);
    ASSERT_TRUE(gradientLayer(&view, gradientLayerName));
    EXPECT_EQ(gradientLayer(&view, gradientLayerName)->frame(), QRectF(0, 0, 100, 50));
    removeGredientLayer(&view);
    // Two gradients were added and this is the third removal, so it also covers a view with none
    // left.
    removeGredientLayer(&view);
    EXPECT_FALSE(gradientLayer(&view, gradientLayerName));
}

TEST_F(ViewHelpers, RotationsTurnByTheAngleOnceAndBack)
{
    platform::View chevron(QRectF(0, 0, 20, 20));
    rotate(&chevron, 180);
    advance(400);
    // 180 and -180 degrees are the same turn, and the angle read back from the matrix may carry
    // either sign.
    EXPECT_NEAR(std::fabs(transformDegrees(&chevron)), 180, 0.01);
    const QTransform turned = chevron.transform();
    // The angle is a target, not a step. If it were added to the present one, 180 + 180 would
    // bring the chevron back upright.
    rotate(&chevron, 180); // already there
    advance(400);
    EXPECT_EQ(chevron.transform(), turned);
    rotate(&chevron, 0);
    advance(400);
    EXPECT_TRUE(chevron.transform().isIdentity());
    rotateViewDown(&chevron);
    advance(400);
    EXPECT_NEAR(std::fabs(transformDegrees(&chevron)), 180, 0.01);
    rotateViewUp(&chevron);
    advance(400);
    EXPECT_TRUE(chevron.transform().isIdentity());
    EXPECT_DOUBLE_EQ(degree(std::numbers::pi), 180);
    EXPECT_DOUBLE_EQ(radian(180), 180 * 0.017453292519943295);
}

TEST_F(ViewHelpers, SlidesFadesAndSprings)
{
    platform::View panel(QRectF(0, 0, 100, 50));
    animateYOffsetAndAlpha(&panel, false);
    advance(300);
    // Hiding slides the panel up by its own height, 0 - 50 = -50, and fades it out; showing undoes
    // both.
    EXPECT_EQ(panel.frame(), QRectF(0, -50, 100, 50));
    EXPECT_EQ(panel.alpha(), 0);
    animateYOffsetAndAlpha(&panel, true);
    advance(300);
    EXPECT_EQ(panel.frame(), QRectF(0, 0, 100, 50));

    // An empty optional means that the completion has not run yet, which a plain bool could not
    // tell from a run with false.
    std::optional<bool> done;
    animateTransitionCrossDissolve(
        &panel, [&] { panel.setAlpha(0); }, [&](bool finished) { done = finished; });
    advance(300);
    ASSERT_TRUE(done);
    EXPECT_TRUE(panel.isHiddenView());

    // The spring runs twice the reveal speed, the plain one once.
    std::optional<bool> sprung;
    animateusingSpringWithDamping(
        true, 0.7, [&] { panel.setAlpha(1); }, [&](bool f) { sprung = f; });
    // The two steps close in on the end of the spring: still running at 599 ms, done at 601. The
    // plain animation is done by 301.
    advance(599);
    EXPECT_FALSE(sprung);
    advance(2);
    EXPECT_TRUE(sprung);
    std::optional<bool> plain;
    animateusingSpringWithDamping(
        false, 0.7, [&] { panel.setAlpha(0.5); }, [&](bool f) { plain = f; });
    advance(301);
    EXPECT_TRUE(plain);

    fadeTransition(&panel, 0.25);
    EXPECT_TRUE(panel.animationKeys().contains(QStringLiteral("fade")));
}

TEST_F(ViewHelpers, NavigationTitleRaisesOnlyTheFirstOrdinal)
{
    struct Case
    {
        QString title;
        std::optional<std::pair<int, int>> raised; // start, length
    };
    // Positions count from 0. In "1st Avenue" the raised "st" starts at 1, and in "21st and 42nd
    // Streets" at 2, while "nd" stays level. "Avenue 1st" does not begin with its ordinal, so
    // nothing is raised.
    const QList<Case> cases {
        { QStringLiteral("1st Avenue"), std::make_pair(1, 2) },
        { QStringLiteral("Avenue 1st"), std::nullopt },
        { QStringLiteral("21st and 42nd Streets"), std::make_pair(2, 2) },
    };
    for (const Case& c : cases) {
        std::unique_ptr<platform::Label> label(navigationBarViewWithTitle(c.title, 20));
        const auto runs = label->attributedText().runs();
        QList<platform::AttributedString::Run> raised;
        for (const auto& run : runs) {
            if (run.attributes.baselineOffset)
                raised << run;
        }
        if (!c.raised) {
            EXPECT_TRUE(raised.isEmpty()) << qPrintable(c.title);
            continue;
        }
        ASSERT_EQ(raised.size(), 1) << qPrintable(c.title);
        EXPECT_EQ(raised[0].range.location, c.raised->first);
        EXPECT_EQ(raised[0].range.length, c.raised->second);
        EXPECT_EQ(*raised[0].attributes.baselineOffset, 5);
        EXPECT_EQ(raised[0].attributes.font->pixelSize(), 7);
        EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
        EXPECT_DOUBLE_EQ(label->minimumScaleFactor(), 0.65);
    }
}

TEST_F(ViewHelpers, FindsResponderCellAndSelectedIdentifiers)
{
    platform::View root(QRectF(0, 0, 200, 200));
    auto* first = new platform::View(&root);
    auto* second = new platform::View(&root);
    // The field sits two levels down in the second branch, so finding it takes a search that goes
    // on past the first child and below the direct ones.
    auto* inner = new platform::View(second);
    auto* field = new platform::TextField(inner);
    Q_UNUSED(first);
    EXPECT_EQ(currentFirstResponder(&root), nullptr);
    // Qt gives keyboard focus only to a widget that is visible, so the root is shown before the
    // field asks for it.
    root.show();
    field->becomeFirstResponder();
    EXPECT_EQ(currentFirstResponder(&root), field);
    field->resignFirstResponder();

    struct Case
    {
        std::optional<QString> identifier;
        bool selected;
        QString expected;
    };
    // A missing identifier counts as empty text, which leaves the suffix alone. The same view
    // takes all three cases in turn, so the second also shows that the suffix goes away again.
    for (const Case& c : QList<Case> { { QStringLiteral("Rentals"), true, QStringLiteral("Rentals-SELECTED") },
             { QStringLiteral("Rentals"), false, QStringLiteral("Rentals") },
             { std::nullopt, true, QStringLiteral("-SELECTED") } }) {
        setAccessibilityIdentifier(&root, c.identifier, c.selected);
        EXPECT_EQ(root.accessibilityIdentifier(), c.expected);
    }
}

TEST_F(ViewHelpers, SnapshotOfAnEmptyViewIsEmpty)
{
    platform::View empty;
    // One side of zero is enough to make the snapshot null, even though the height is 10.
    empty.setFrame(QRectF(0, 0, 0, 10));
    EXPECT_TRUE(pb_takeSnapshot(&empty).isNull());
    platform::View box(QRectF(0, 0, 10, 10));
    box.setBackgroundColor(Qt::red);
    // 10 points at 3 pixels each give 30.
    const QImage shot = pb_takeSnapshot(&box);
    EXPECT_EQ(shot.size(), QSize(30, 30)); // the phone's scale
}
