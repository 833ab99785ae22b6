// The detail-screen parts, chart and collection helpers and containers: dimming, collapsible
// headers, the share flight, touch-through containers, the selection strip, separators, lines,
// cells, the photo item, the colour picker, legend items, flow layouts and their registration.
#include "Veltmoor/Views/ButtonSelectionView.h"
#include "Veltmoor/Views/Cells/ImageLoaderCollectionViewCell.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/Cells/TextCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/ColorPickerView.h"
#include "Veltmoor/Views/ExamplePhoto.h"
#include "Veltmoor/Views/FlowLayout/LastRowCenteredLayout.h"
#include "Veltmoor/Views/FlowLayout/POMCollectionViewFlowLayout.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "Veltmoor/Views/Misc/BorderedView.h"
#include "Veltmoor/Views/Misc/ButtonPanel.h"
#include "Veltmoor/Views/Misc/Dimmable.h"
#include "Veltmoor/Views/Misc/ShareAnimator.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "Veltmoor/Views/ScreenPartsRegistry.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"

#include "VeltmoorUI/KitTestSupport.h"

#include "support/Settle.h"

#include <QTest>

#include <cmath>

using namespace platform;

namespace {

// Adds nothing to KitTest; the separate class puts the tests below in a suite of their own.
class PartsTest : public kittest::KitTest
{
protected:
};

// ---- Dimming

struct DimScreen : Dimmable
{
    View root { QRectF(0, 0, 390, 844) };
    bool dimmed = false;
    // Cleared to make view() return null while root still exists, so a test can check that nothing
    // was added to it.
    bool hasView = true;
    // In seconds: the tests sample the fade at 250 ms and expect it to be over at 550 ms. It can
    // be changed during a test because dimSpeed() reads it on each call.
    double speed = 0.5;
    double dimSpeed() const override { return speed; }
    double dimLevel() const override { return 0.5; }
    View* view() override { return hasView ? &root : nullptr; }
    bool isDim() const override { return dimmed; }
    void setIsDim(bool dim) override { dimmed = dim; }

    // The flag is checked before dim() and set after it, so a second dimIn() stops here and does
    // not reach the mixin. A test of how dim() itself treats a repeat has to call dim() directly.
    void dimIn(const QColor& color = Qt::black)
    {
        if (!isDim())
            dim(Direction::in, color, dimLevel(), dimSpeed());
        setIsDim(true);
    }
    // Unlike dimIn(), this has no check of isDim(), so a dimOut() with nothing dimmed does reach
    // dim() and tests how it copes.
    void dimOut()
    {
        dim(Direction::out, Qt::black, 0, dimSpeed());
        setIsDim(false);
    }
};

// Starts from the phone profile, so a call also resets whatever else a test had configured. The
// profile is set through a static call and is not tied to a scope: it stays until the next
// configure().
void reduceTransparency(bool on)
{
    DeviceProfile profile = DeviceProfile::phone();
    profile.reduceTransparency = on;
    Device::configure(profile);
}

// Red is passed on purpose: the plain layer must take the colour, while the blur variant is
// recognised by its type and its dark effect. Both variants go through the same checks on
// stacking, fading and resizing.
TEST_F(PartsTest, DimInGivesAPlainLayerOrADarkBlurAndFollowsTheViewsSize)
{
    for (bool reduced : { true, false }) {
        SCOPED_TRACE(reduced ? "reduce transparency" : "blur");
        reduceTransparency(reduced);
        DimScreen screen;
        screen.dimIn(Qt::red);
        View* layer = screen.dimView();
        ASSERT_TRUE(layer);
        // Being the last subview puts the layer in front of the rest of the screen's content.
        EXPECT_EQ(screen.root.subviewViews().last(), layer);
        auto* blur = qobject_cast<VisualEffectView*>(layer);
        if (reduced) {
            EXPECT_FALSE(blur);
            EXPECT_EQ(layer->backgroundColor(), QColor(Qt::red));
        } else {
            ASSERT_TRUE(blur);
            EXPECT_EQ(blur->effect(), VisualEffectView::Effect::dark);
        }
        // Fades on the animation clock from 0 to the level.
        EXPECT_DOUBLE_EQ(layer->presentationAlpha(), 0);
        // Halfway through the 0.5 s fade the value is only bounded, not compared exactly, so the
        // test does not depend on the easing curve. The next step brings the clock to 550 ms, past
        // the end, where the level must be exact.
        advance(250);
        EXPECT_GT(layer->presentationAlpha(), 0);
        EXPECT_LT(layer->presentationAlpha(), 0.5);
        advance(300);
        EXPECT_DOUBLE_EQ(layer->presentationAlpha(), 0.5);
        screen.root.layoutIfNeeded();
        EXPECT_EQ(layer->frame(), screen.root.bounds());
        // Rotated: still edge to edge.
        screen.root.setFrame(QRectF(0, 0, 844, 390));
        screen.root.layoutIfNeeded();
        EXPECT_EQ(layer->frame(), QRectF(0, 0, 844, 390));
    }
    reduceTransparency(false);
}

TEST_F(PartsTest, DimOutRemovesExactlyItsOwnLayerWhateverWasAddedOverIt)
{
    DimScreen screen;
    screen.dimIn();
    // Lets the 0.5 s fade-in finish first, so that the values read later belong to the fade-out
    // alone.
    advance(600);
    // A QPointer turns null when its object is destroyed, so the last checks tell a deleted layer
    // from one that was merely taken out of the hierarchy.
    QPointer<View> layer = screen.dimView();
    // A HUD shown while dimmed lies over the dim layer.
    auto* hud = new View(QRectF(100, 100, 100, 100));
    // The HUD is now the last subview. An implementation that removed the topmost subview, and not
    // the layer it had added itself, would take the HUD away and fail the final check.
    screen.root.addSubview(hud);
    screen.dimOut();
    advance(250);
    ASSERT_TRUE(layer);
    EXPECT_GT(layer->presentationAlpha(), 0);
    EXPECT_DOUBLE_EQ(hud->presentationAlpha(), 1);
    advance(300);
    // The fade ended at 500 ms of the 550 that have passed; pending work gets a chance to run
    // before the pointer is expected to be null.
    testsupport::settle();
    EXPECT_TRUE(layer.isNull());
    EXPECT_EQ(screen.root.subviewViews(), QList<View*> { hud });
}

TEST_F(PartsTest, DimmingTwiceAddsOneLayerAndBadOrdersDoNothing)
{
    DimScreen screen;
    // Out with nothing dimmed, then in twice.
    screen.dimOut();
    screen.dimIn();
    screen.dim(Direction::in, Qt::black, 0.5, 0.5); // the building screen calls without checking
    // dimIn() set the flag, so its own check would have hidden a repeat. The direct call gets past
    // it, and the single subview shows that dim() itself refuses a second layer.
    EXPECT_EQ(screen.root.subviewViews().size(), 1);
    // Out at speed 0: gone without a visible fade.
    screen.speed = 0;
    // With a speed of 0 the fade has no length, so advancing the clock by 0 ms is enough to
    // complete it.
    screen.dimOut();
    advance(0);
    testsupport::settle();
    EXPECT_TRUE(screen.root.subviewViews().isEmpty());
    screen.dimOut();
    // No view at all: both directions do nothing.
    screen.hasView = false;
    // The flag is reset so that dimIn() gets past its check and really calls dim() with no view
    // behind it.
    screen.dimmed = false;
    screen.dimIn();
    screen.dimOut();
    EXPECT_TRUE(screen.root.subviewViews().isEmpty());
}

// ---- Collapsible header

struct Sections : CollapsibleHeaderDelegate
{
    // Stands for an owner that is busy changing its table; toggle() has to be ignored while it is
    // true.
    bool animating = false;
    // Keeps the calls in order with their section, so a test can check both which call came and
    // that no further one did.
    QList<std::pair<QString, int>> calls;
    bool isAnimating() const override { return animating; }
    void setIsAnimating(bool a) override { animating = a; }
    void collapse(int section) override { calls.append({ QStringLiteral("collapse"), section }); }
    void unCollapse(int section) override { calls.append({ QStringLiteral("unCollapse"), section }); }
};

// A half turn has cos 180° = -1 on both diagonal entries. The tolerance absorbs the rounding of
// the trigonometric functions; the other entries are not looked at, which is enough for a caret
// that is only rotated.
bool pointsUp(const QTransform& t)
{
    return std::abs(t.m11() + 1) < 1e-6 && std::abs(t.m22() + 1) < 1e-6;
}

TEST_F(PartsTest, CollapsibleHeaderAsksToUnfoldThenTurnsItsCaretOverThePanelSpeed)
{
    // The kit's settable speed of the same name plays no part.
    const double kitSpeed = UIViewExtension::panelRevealAnimationSpeed;
    // Three seconds would leave the caret far from turned at 310 ms, so the timing checks below
    // fail if the header reads this value. It is a static, put back on the last line; the checks
    // in between are all EXPECTs, which do not return early. An ASSERT among them could skip the
    // restore.
    UIViewExtension::panelRevealAnimationSpeed = 3;
    Sections owner;
    CollapsibleHeader header(QRectF(0, 0, 390, 75));
    EXPECT_TRUE(header.kernedLabel()->text().isEmpty());
    header.delegate = &owner;
    header.section = 2;
    header.setupViews(false);
    header.setTitle(QStringLiteral("About"));
    EXPECT_EQ(header.kernedLabel()->text(), QStringLiteral("ABOUT"));
    EXPECT_FALSE(header.caretButton()->image().isNull());
    // Passing false to setupViews() asks for the top line; the next test passes true and must find
    // none.
    EXPECT_EQ(View::findViews(&header, QStringLiteral("Collapsible Header: Top Line")).size(), 1);
    header.show();
    header.layoutIfNeeded();
    advance(400);
    // The caret shows, 12 points square, just right of the centred title.
    const QRectF caret = header.caretButton()->frame();
    const QRectF title = header.kernedLabel()->frame();
    EXPECT_TRUE(header.caretButton()->isVisibleTo(&header));
    EXPECT_EQ(caret.size(), QSizeF(12, 12)) << caret.x() << "," << caret.y();
    // The gap between title and caret is 8 points. The two centre checks that follow come from the
    // header's size: 75 / 2 = 37.5 down and 390 / 2 = 195 across, so it is the title that is
    // centred and not the pair of title and caret.
    EXPECT_NEAR(caret.left(), title.right() + 8, 1) << "title " << title.x() << "+" << title.width();
    EXPECT_NEAR(caret.center().y(), 37.5, 1);
    EXPECT_NEAR(title.center().x(), 195, 1);
    // ...and can be seen at that size: enough of it is drawn in a tone that stands out on white.
    const QImage drawn = header.grab(caret.toAlignedRect()).toImage();
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            inked += qGray(drawn.pixel(x, y)) < 180 ? 1 : 0;
    EXPECT_GE(inked, 8);

    // The click lands near the left edge, far from the caret, so the whole header must react and
    // not just its button.
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(20, 40));
    EXPECT_EQ(owner.calls, (QList<std::pair<QString, int>> { { QStringLiteral("unCollapse"), 2 } }));
    // The state changes at once, before the caret has moved; the rotation follows. At 150 ms the
    // half turn must still be unfinished, and at 310 ms it must be complete.
    EXPECT_EQ(header.buttonState, ButtonState::up);
    advance(150);
    EXPECT_FALSE(pointsUp(header.caretButton()->presentationTransform()));
    advance(160);
    EXPECT_TRUE(pointsUp(header.caretButton()->presentationTransform()));

    // toggle() is what a tap leads to; called directly, it folds the section again. The caret must
    // come back to exactly the identity transform, not to a full turn with leftover rounding.
    header.toggle();
    advance(310);
    EXPECT_EQ(owner.calls.last(), std::make_pair(QStringLiteral("collapse"), 2));
    EXPECT_TRUE(header.caretButton()->presentationTransform().isIdentity());

    // Ignored while the owner is changing its table, and without an owner.
    owner.animating = true;
    // The refused toggle must leave everything alone: the count stays at the two earlier calls and
    // the state stays down, so header and table cannot get out of step.
    header.toggle();
    EXPECT_EQ(owner.calls.size(), 2);
    EXPECT_EQ(header.buttonState, ButtonState::down);
    header.delegate = nullptr;
    header.toggle();
    EXPECT_EQ(header.buttonState, ButtonState::down);
    UIViewExtension::panelRevealAnimationSpeed = kitSpeed;
}

// The header's section is left unset here, and the owner must then be given -1, a value that no
// real section has.
TEST_F(PartsTest, CollapsibleHeaderWithoutSectionReportsMinusOneAndDrawsOnlyTheLinesAskedFor)
{
    Sections owner;
    CollapsibleHeader header(QRectF(0, 0, 390, 75));
    header.delegate = &owner;
    header.setupViews(true);
    header.setupViews(true); // set up once
    EXPECT_TRUE(View::findViews(&header, QStringLiteral("Collapsible Header: Top Line")).isEmpty());
    // The second setupViews() must not add another recogniser, since two of them could answer one
    // tap twice and fold the section again right away.
    EXPECT_EQ(header.gestureRecognizers().size(), 1);
    header.toggle();
    EXPECT_EQ(owner.calls, (QList<std::pair<QString, int>> { { QStringLiteral("unCollapse"), -1 } }));
}

// ---- Share flight

class ShareScreen : public ViewController, public ShareAnimator
{
public:
    // Starts as null, which is the first case the flight test goes through.
    View* button = nullptr;
    bool animate = false;
    bool pop = false;
    bool animateShare() const override { return animate; }
    void setAnimateShare(bool a) override { animate = a; }
    View* shareButton() const override { return button; }
    bool popSharing() const override { return pop; }
    void setPopSharing(bool p) override { pop = p; }
};

// Checks the path twice, first as a pure function of time and then on a real view driven by the
// animation clock. The same size and button are used, so both parts expect the same points.
TEST_F(PartsTest, ShareFlightPassesTheMiddleAndEndsInTheButton)
{
    const QSizeF size(375, 667);
    const QPointF origin(300, 600);
    const QSizeF button(44, 44);
    const QPointF start = ShareAnimator::flightPosition(0, size, origin, button);
    const QPointF middle = ShareAnimator::flightPosition(1, size, origin, button);
    const QPointF end = ShareAnimator::flightPosition(2, size, origin, button);
    // The flight starts 100 points beyond the right edge of the 375-wide screen, level with its
    // top, and at time 1 passes the screen's centre at 375 / 2 and 667 / 2.
    EXPECT_EQ(start, QPointF(475, 0));
    EXPECT_NEAR(middle.x(), 187.5, 1e-9);
    EXPECT_NEAR(middle.y(), 333.5, 1e-9);
    // The end point lies 35.2 points, or 0.8 of the button's 44-point side, right of and above the
    // origin: 300 + 35.2 = 335.2 and 600 - 35.2 = 564.8.
    EXPECT_NEAR(end.x(), 335.2, 1e-9);
    EXPECT_NEAR(end.y(), 564.8, 1e-9);

    ShareScreen screen;
    View* root = screen.view();
    root->setFrame(QRectF(0, 0, 375, 667));
    // No share button, or one outside any hierarchy: nothing flies.
    screen.shareAnimation();
    // This button has a usable frame but no superview, so its position on the screen cannot be
    // worked out and the animation must not start. The empty root afterwards covers both this case
    // and the null button.
    View loose(QRectF(300, 600, 44, 44));
    screen.button = &loose;
    screen.shareAnimation();
    EXPECT_TRUE(root->subviewViews().isEmpty());

    auto* share = new View(QRectF(300, 600, 44, 44));
    root->addSubview(share);
    screen.button = share;
    screen.shareAnimation();
    // One subview is the button and the other is the flying view, which was added last and is
    // therefore in front.
    ASSERT_EQ(root->subviewViews().size(), 2);
    View* plane = root->subviewViews().last();
    EXPECT_EQ(plane->center(), QPointF(475, 0));
    // One second of clock time matches time 1 of flightPosition(), and the next one matches time
    // 2. Positions may differ by half a point here, unlike in the pure function.
    advance(1000);
    EXPECT_NEAR(plane->center().x(), 187.5, 0.5);
    EXPECT_NEAR(plane->center().y(), 333.5, 0.5);
    EXPECT_FALSE(plane->isHiddenView());
    advance(1000);
    EXPECT_NEAR(plane->center().x(), 335.2, 0.5);
    EXPECT_NEAR(plane->center().y(), 564.8, 0.5);
    // By the end the view has shrunk to 0.4 of its size. It is then hidden and not deleted, which
    // is why the pointer can still be read.
    EXPECT_NEAR(plane->presentationTransform().m11(), 0.4, 1e-6);
    EXPECT_TRUE(plane->isHiddenView());
}

// ---- Touch-through containers

TEST_F(PartsTest, ContainersLetTouchesThroughTheirEmptyAreaAndPerTheirChildRule)
{
    struct Case
    {
        const char* name;
        std::function<View*()> make;
        // True where a hidden or fully transparent child no longer holds the touch. False where
        // the child's area still counts, so that the container itself becomes the hit view.
        bool visibleOnly;
    };
    const QList<Case> cases = {
        { "TransparentStackView", [] { return static_cast<View*>(new TransparentStackView); }, true },
        { "TransparentButtonView", [] { return static_cast<View*>(new TransparentButtonView); }, true },
        { "ButtonPanel", [] { return static_cast<View*>(new ButtonPanel); }, false },
        { "ButtonPanelStack", [] { return static_cast<View*>(new ButtonPanelStack); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        View root(QRectF(0, 0, 300, 200));
        // Covers the whole root, so it receives whatever the container lets through and makes a
        // passed touch visible as a hit.
        auto* behind = new View(QRectF(0, 0, 300, 200));
        root.addSubview(behind);
        View* container = c.make();
        root.addSubview(container);
        // The container starts at y = 100, so its buttons lie 100 lower in root coordinates: the
        // first covers x 10–90, y 110–150, which holds the point (30, 130). The second covers x
        // 200–280 and holds (220, 130), while (150, 180) is below and between them.
        container->setFrame(QRectF(0, 100, 300, 100));
        auto* button = new Button(QStringLiteral("Go"));
        container->addSubview(button);
        button->setFrame(QRectF(10, 10, 80, 40));
        auto* off = new Button(QStringLiteral("Off"));
        container->addSubview(off);
        off->setFrame(QRectF(200, 10, 80, 40));
        // All four containers must ignore a child that takes no interaction, whatever their rule
        // for hidden children is.
        off->setUserInteractionEnabled(false);
        root.show();

        EXPECT_EQ(root.hitTest(QPointF(150, 180)), behind) << "empty area";
        EXPECT_EQ(root.hitTest(QPointF(30, 130)), button) << "visible button";
        EXPECT_EQ(root.hitTest(QPointF(220, 130)), behind) << "button without interaction";
        // A hidden button, then one at alpha 0.
        for (int way = 0; way < 2; ++way) {
            // The second round shows the button again before setting its alpha to 0, so the two
            // ways of being invisible are tested apart from each other.
            way == 0 ? button->setHidden(true) : (button->setHidden(false), button->setAlpha(0));
            View* hit = root.hitTest(QPointF(30, 130));
            if (c.visibleOnly)
                EXPECT_EQ(hit, behind);
            else
                EXPECT_EQ(hit, container);
        }
        // No children at all.
        View* empty = c.make();
        // Without children there is no area that could take a touch, so even a point near the
        // corner is outside.
        EXPECT_FALSE(empty->pointInside(QPointF(1, 1)));
        // Never added to a superview, so nothing else would delete it.
        delete empty;
    }
}

// ---- Selection strip

TEST_F(PartsTest, SelectionStripMovesOnTheNextTurnInCallOrder)
{
    ScreenPartsRegistry::registerViews();
    std::unique_ptr<ButtonSelectionView> strip(ButtonSelectionView::instanceFromNib());
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->selectionIndicatorView);
    EXPECT_EQ(strip->selectionIndicatorView->backgroundColor(), UIConstants::BaseColors::First());
    strip->setFrame(QRectF(0, 0, 390, 44));
    strip->layoutIfNeeded();
    // The left half of the bottom edge: 390 / 2 = 195 wide and 2 high, hence starting at 44 - 2 =
    // 42.
    const QRectF left(0, 42, 195, 2);
    EXPECT_EQ(strip->selectionIndicatorView->frame(), left);

    // The move right is queued, not carried out. The move left is queued behind it, and the
    // position after both have run shows that the order of the calls was kept; run the other way
    // round, the strip would end on the right.
    strip->showRightSelection(false);
    EXPECT_EQ(strip->selectionIndicatorView->frame(), left) << "not before the next turn";
    strip->showLeftSelection(false);
    testsupport::settle({ .postedSoFar = true });
    EXPECT_EQ(strip->selectionIndicatorView->frame(), left);
    // Many switches keep both constraints.
    for (int i = 0; i < 5; ++i) {
        // A switch that destroyed the constraint it turned off would work once and then fail, so
        // the pair is repeated five times with both positions checked.
        strip->showRightSelection(false);
        testsupport::settle({ .postedSoFar = true });
        EXPECT_EQ(strip->selectionIndicatorView->frame(), QRectF(195, 42, 195, 2));
        strip->showLeftSelection(false);
        testsupport::settle({ .postedSoFar = true });
        EXPECT_EQ(strip->selectionIndicatorView->frame(), left);
    }
    // An animated move lasts 0.2 s.
    strip->showRightSelection(true);
    // The queued call has to run before the clock is advanced, as the animation does not exist
    // until then. At 100 ms the indicator must be between the halves, and at 210 ms, past the 0.2
    // s, exactly at 195. The presentation value is read because it follows the animation.
    testsupport::settle({ .postedSoFar = true });
    advance(100);
    const double halfway = strip->selectionIndicatorView->presentationValue(AnimatableProperty::frame).toRectF().x();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 195);
    advance(110);
    EXPECT_EQ(strip->selectionIndicatorView->presentationValue(AnimatableProperty::frame).toRectF().x(), 195);
}

// ---- Stack-view separators

TEST_F(PartsTest, SeparatorsLieOnTheGapMidpointsCentredAcrossAndGoWhenDisabled)
{
    StackView stack;
    stack.setAxis(StackView::Axis::vertical);
    stack.setSpacing(10);
    stack.setFrame(QRectF(0, 0, 200, 200));
    for (int i = 0; i < 3; ++i) {
        auto* row = new View;
        row->setFrame(QRectF(0, 0, 200, 40));
        stack.addArrangedSubview(row);
    }
    stack.layoutIfNeeded();
    // A stack that was never configured reports no colour, length 0 and thickness 1.
    EXPECT_EQ(StackViewSeparator::separatorColor(&stack), std::nullopt);
    EXPECT_EQ(StackViewSeparator::separatorLength(&stack), 0);
    EXPECT_EQ(StackViewSeparator::separatorThickness(&stack), 1);

    StackViewSeparator::setSeparatorColor(&stack, QColor(Qt::lightGray));
    // Colour and length are both needed before anything is drawn, and the order in which they are
    // set does not matter to the caller; the thickness already has a usable default.
    EXPECT_FALSE(stack.showsSeparators()) << "no length yet";
    StackViewSeparator::setSeparatorLength(&stack, 50);
    ASSERT_TRUE(stack.showsSeparators());
    // Rows at 0–40, 50–90, 100–140: tops of the lines on 45 and 95, 1 point thick, centred across.
    EXPECT_EQ(stack.separatorRects(), (QList<QRectF> { QRectF(75, 45, 50, 1), QRectF(75, 95, 50, 1) }));

    // A hidden arranged view takes its separator with it: one line between the two rows shown, none across
    // what is laid out where the hidden one stood.
    auto* hidden = qobject_cast<View*>(stack.arrangedSubviews().at(1));
    hidden->setHidden(true);
    stack.layoutIfNeeded();
    // Two rows remain visible, so there is one gap and one line. Counting lines from all three
    // arranged views would give two.
    EXPECT_EQ(stack.separatorRects().size(), 1);

    // A clear colour keeps them (invisible); absent or a length of 0 removes them.
    StackViewSeparator::setSeparatorColor(&stack, QColor(Qt::transparent));
    EXPECT_TRUE(stack.showsSeparators());
    StackViewSeparator::setSeparatorLength(&stack, 0);
    EXPECT_FALSE(stack.showsSeparators());
    StackViewSeparator::setSeparatorLength(&stack, 50);
    StackViewSeparator::setSeparatorColor(&stack, std::nullopt);
    EXPECT_FALSE(stack.showsSeparators());

    // A horizontal stack with one view has none.
    StackView row;
    // No axis is set, so this checks the default, horizontal one, in which the separators stand
    // upright.
    row.setFrame(QRectF(0, 0, 300, 60));
    auto* only = new View;
    only->setFrame(QRectF(0, 0, 100, 60));
    row.addArrangedSubview(only);
    StackViewSeparator::setSeparatorColor(&row, QColor(Qt::gray));
    StackViewSeparator::setSeparatorLength(&row, 30);
    StackViewSeparator::setSeparatorThickness(&row, 0.5);
    row.layoutIfNeeded();
    EXPECT_TRUE(row.separatorRects().isEmpty());
    auto* second = new View;
    second->setFrame(QRectF(0, 0, 100, 60));
    row.addArrangedSubview(second);
    row.setSpacing(20);
    row.setDistribution(StackView::Distribution::fillEqually);
    row.layoutIfNeeded();
    // Filled equally, the views are (300 - 20) / 2 = 140 wide, so the gap runs from 140 to 160 and
    // its midpoint is 150. The length now runs downwards and is centred in the height: (60 - 30) /
    // 2 = 15. The thickness of 0.5 is the width.
    EXPECT_EQ(row.separatorRects(), (QList<QRectF> { QRectF(150, 15, 0.5, 30) }));
}

// ---- Lines, borders and shadows

TEST_F(PartsTest, LinesAndBorders)
{
    Device::configure(DeviceProfile::phone());
    Hairline line(QRectF(0, 0, 100, 10), Qt::red);
    // Half of a third of a point, about 0.167. The phone profile is set at the start of the test
    // so that this figure does not depend on an earlier test's device.
    EXPECT_DOUBLE_EQ(line.borderWidth(), 1.0 / 3 / 2);
    EXPECT_EQ(line.borderColor(), QColor(Qt::red));
    EXPECT_EQ(line.backgroundColor(), QColor(Qt::transparent));
    Hairline archived;
    // Called by hand because nothing loads this view from a layout; without a colour given, the
    // border ends up fully transparent.
    archived.awakeFromNib();
    EXPECT_EQ(archived.borderColor().alpha(), 0) << "no colour, no line";

    HorizontalLine rule;
    rule.awakeFromNib();
    EXPECT_EQ(rule.backgroundColor(), Constants::Colors::horizontalLineColor());
    EXPECT_TRUE(rule.text().isEmpty());
    View holder(QRectF(0, 0, 200, 50));
    holder.addSubview(&rule);
    // The height of 7 is deliberately wrong: layout must bring it down to 1 and leave the 200
    // width alone.
    rule.setFrame(QRectF(0, 10, 200, 7));
    holder.layoutIfNeeded();
    EXPECT_EQ(rule.frame().height(), 1);
    EXPECT_EQ(rule.frame().width(), 200) << "the width stays the layout's";
    // The rule lives on the stack and was declared before the holder, so the holder is destroyed
    // first and, as its Qt parent, would delete it. Detaching it prevents a delete on a stack
    // object.
    rule.removeFromSuperview();
    rule.setParent(nullptr);

    BorderedView box(QRectF(0, 0, 100, 100));
    struct Radius
    {
        double value;
        bool clips;
    };
    // The stored value is returned as it was set, while the radius in effect is never negative: -2
    // reads back as -2 but gives max(0, -2) = 0. Clipping comes on for 8 and stays off for 0 and
    // -2; the 0 case comes first, and -2 follows 8 to show that clipping is switched off again.
    for (const Radius& r : { Radius { 0, false }, Radius { 8, true }, Radius { -2, false } }) {
        box.setCornerRadiusValue(r.value);
        EXPECT_EQ(box.cornerRadiusValue(), r.value);
        EXPECT_EQ(box.cornerRadius(), std::max(0.0, r.value));
        EXPECT_EQ(box.clipsToBounds(), r.clips) << r.value;
    }
    box.setBorderWidthValue(2);
    box.setBorderColorValue(QColor(Qt::blue));
    EXPECT_EQ(box.borderColor(), QColor(Qt::blue));
    box.setBorderColorValue(std::nullopt);
    // Without a colour the border becomes transparent but keeps its width of 2, so a colour set
    // later would show at the same width.
    EXPECT_EQ(box.borderColor().alpha(), 0);
    EXPECT_EQ(box.borderWidth(), 2);
}

TEST_F(PartsTest, RoundShadowCapsuleIsMadeOnceAndFollowsTheBounds)
{
    RoundShadowView bar;
    bar.setBackgroundColor(Qt::red);
    bar.layoutIfNeeded();
    // A layout pass before the view has a size must not create the capsule, since this one layer
    // is kept from then on.
    EXPECT_FALSE(bar.shadowLayer()) << "zero size: not yet";
    bar.setFrame(QRectF(0, 0, 300, 50));
    bar.layoutIfNeeded();
    auto layer = bar.shadowLayer();
    ASSERT_TRUE(layer);
    // The view's own red background is cleared, as it would fill the corners outside the capsule.
    // The capsule is white, not the colour set before.
    EXPECT_EQ(bar.backgroundColor().alpha(), 0);
    EXPECT_EQ(bar.sublayers().first(), layer);
    EXPECT_EQ(layer->fillColor(), QColor(Qt::white));
    EXPECT_EQ(layer->path().boundingRect(), QRectF(0, 0, 300, 50));
    EXPECT_GT(bar.shadowOpacity(), 0);
    // Rotated: the same layer, the new capsule.
    bar.setFrame(QRectF(0, 0, 600, 40));
    bar.layoutIfNeeded();
    // The layer found before is compared by identity, and the count of one shows that no second
    // capsule was stacked on it. Its path and the shadow's path must both follow the new size, and
    // the radius is half the new height: 40 / 2 = 20.
    EXPECT_EQ(bar.shadowLayer(), layer);
    EXPECT_EQ(bar.sublayers().size(), 1);
    EXPECT_EQ(layer->path().boundingRect(), QRectF(0, 0, 600, 40));
    EXPECT_EQ(bar.shadowPath()->boundingRect(), QRectF(0, 0, 600, 40));
    EXPECT_DOUBLE_EQ(bar.cornerRadiusValue(), 20);
}

// ---- Cells

struct MoreOwner : ShowMoreTableViewCellDelegate
{
    int touches = 0;
    void showMoreTableViewCellTouchedMoreButton(ShowMoreTableViewCell*, Button*) override { ++touches; }
};

TEST_F(PartsTest, ShowMoreCellShowsAtMostOneRowInItsTwoColours)
{
    // The cell is made through the registry by its name, so the name has to be registered first.
    ScreenPartsRegistry::registerViews();
    std::unique_ptr<ShowMoreTableViewCell> cell(
        NibRegistry::shared().make<ShowMoreTableViewCell>(QStringLiteral("ShowMoreTableViewCell")));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->moreCell && cell->labelCell && cell->label && cell->moreImgView && cell->moreButton);
    EXPECT_EQ(cell->label->textColor(), Constants::Colors::tradewindColor());
    EXPECT_EQ(cell->moreImgView->tintColor(), UIColor::tradewind());
    // The two colours have nearly the same name but differ. If they became equal, the two checks
    // above could no longer tell a mix-up.
    EXPECT_NE(Constants::Colors::tradewindColor(), UIColor::tradewind());

    // An empty text still shows the label row; it does not count as a request to hide it.
    cell->showLabelCell(QString());
    EXPECT_FALSE(cell->labelCell->isHiddenView());
    EXPECT_TRUE(cell->moreCell->isHiddenView());
    EXPECT_EQ(cell->accessibilityIdentifier(), QStringLiteral("Table View Cell: Show Message"));
    cell->showLabelCell(QStringLiteral("NO MATCH"));
    cell->showMoreCell();
    EXPECT_TRUE(cell->labelCell->isHiddenView());
    EXPECT_FALSE(cell->moreCell->isHiddenView());
    // Switching to the other row hides the label but does not clear its text.
    EXPECT_EQ(cell->label->text(), QStringLiteral("NO MATCH"));
    EXPECT_EQ(cell->accessibilityIdentifier(), QStringLiteral("Table View Cell: Show More"));
    cell->hideAllCells();
    EXPECT_TRUE(cell->labelCell->isHiddenView() && cell->moreCell->isHiddenView());
    // Hiding both rows leaves the identifier of the row shown last, so it cannot be used to tell
    // whether a row is visible.
    EXPECT_EQ(cell->accessibilityIdentifier(), QStringLiteral("Table View Cell: Show More"));

    // The button reaches the delegate; with none, or a delegate screen that is gone, nothing happens.
    cell->moreButton->sendActions(ControlEvent::touchUpInside);
    MoreOwner owner;
    cell->delegate = &owner;
    cell->moreButton->sendActions(ControlEvent::touchUpInside);
    EXPECT_EQ(owner.touches, 1);
    // Being a QObject as well as a delegate lets its destruction be noticed. The cell must not
    // call through the old pointer once the screen has been deleted, which the last press checks.
    struct ScreenOwner : QObject, MoreOwner
    {
    };
    auto* screen = new ScreenOwner;
    cell->delegate = screen;
    delete screen;
    cell->moreButton->sendActions(ControlEvent::touchUpInside);
}

TEST_F(PartsTest, TextCellClearsItsTextsOnReuseAndKeepsItsCard)
{
    TextCell cell;
    cell.setFrame(QRectF(0, 0, 390, 50));
    cell.titleLabel()->setText(QStringLiteral("Price"));
    cell.infoLabel()->setText(QStringLiteral("$1,200,000"));
    cell.layoutIfNeeded();
    cell.contentView()->layoutIfNeeded();
    // The card leaves 10 points at the sides and 7 above and below: 390 - 20 = 370 and 50 - 14 =
    // 36. The texts start 15 points inside it, so the title begins at 25 and the info ends at 390
    // - 25 = 365.
    EXPECT_EQ(cell.bcv()->frame(), QRectF(10, 7, 370, 36));
    EXPECT_EQ(cell.titleLabel()->frame().x(), 25);
    EXPECT_NEAR(cell.infoLabel()->frame().right(), 365, 0.01);
    // As the first subview the card is drawn behind the two labels.
    EXPECT_EQ(cell.contentView()->subviewViews().first(), cell.bcv());
    cell.prepareForReuse();
    EXPECT_TRUE(cell.titleLabel()->text().isEmpty());
    EXPECT_TRUE(cell.infoLabel()->text().isEmpty());
    cell.contentView()->layoutIfNeeded();
    EXPECT_EQ(cell.bcv()->frame(), QRectF(10, 7, 370, 36));
}

struct Picker : ImageLoaderNewImageViewProtocol
{
    QList<ImageLoaderNewImageView::ImageKind> kinds;
    void shouldSelectImage(ImageLoaderNewImageView::ImageKind kind) override { kinds.append(kind); }
};

TEST_F(PartsTest, ImageLoaderCellShowsThePlaceholderAndTheTileReportsItsKind)
{
    ScreenPartsRegistry::registerViews();
    std::unique_ptr<ImageLoaderCollectionViewCell> cell(
        NibRegistry::shared().make<ImageLoaderCollectionViewCell>(QStringLiteral("ImageLoaderCollectionViewCell")));
    ASSERT_TRUE(cell && cell->imageView);
    // Taken before any image is set, so that the nullopt case below can be compared with the
    // cell's initial picture.
    const QImage placeholder = cell->imageView->image();
    EXPECT_FALSE(placeholder.isNull());
    QImage photo(20, 20, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    cell->configureForImage(photo);
    EXPECT_EQ(cell->imageView->image(), photo);
    cell->configureForImage(std::nullopt);
    EXPECT_EQ(cell->imageView->image(), placeholder);

    std::unique_ptr<ImageLoaderNewImageView> tile(
        NibRegistry::shared().make<ImageLoaderNewImageView>(QStringLiteral("ImageLoaderNewImageView")));
    ASSERT_TRUE(tile);
    tile->tapped(); // no delegate: nothing
    Picker picker;
    tile->delegate = &picker;
    tile->show();
    // The tile has not been given a kind yet, so this click checks that the default is standard.
    QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(50, 50));
    tile->configureForImageKind(ImageLoaderNewImageView::ImageKind::floorplan);
    tile->configureForImageKind(ImageLoaderNewImageView::ImageKind::standard);
    tile->tapped();
    using Kind = ImageLoaderNewImageView::ImageKind;
    // The first entry is the click and the second the direct call after two changes of kind, where
    // the last one set counts. The call made before a delegate existed leaves no trace.
    EXPECT_EQ(picker.kinds, (QList<Kind> { Kind::standard, Kind::standard }));
    // Configuring the tile again must not add recognisers, or one tap would report several times.
    EXPECT_EQ(tile->gestureRecognizers().size(), 1);
}

// ---- Photo item

TEST_F(PartsTest, PhotoItemHasFixedCaptionsTheViewerDoesNotShow)
{
    TextAttributes white;
    white.foregroundColor = QColor(Qt::white);
    // Only the title is given; the image, its data and the placeholder stay empty, while summary
    // and credit are filled with fixed texts in their own greys.
    ExamplePhoto photo(AttributedString(QStringLiteral("3"), white));
    EXPECT_FALSE(photo.image);
    EXPECT_FALSE(photo.imageData);
    EXPECT_FALSE(photo.placeholderImage);
    EXPECT_EQ(photo.attributedCaptionSummary.string(), QStringLiteral("summary string"));
    EXPECT_EQ(photo.attributedCaptionSummary.attributesAt(0).foregroundColor, QColor(Qt::gray));
    EXPECT_EQ(photo.attributedCaptionCredit.string(), QStringLiteral("credit"));
    EXPECT_EQ(photo.attributedCaptionCredit.attributesAt(0).foregroundColor, QColor(Qt::darkGray));

    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    QImage placeholder(2, 2, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);
    ExamplePhoto both(picture, QByteArray("png"), AttributedString(QStringLiteral("1")));
    both.placeholderImage = placeholder;
    EXPECT_EQ(both.image, picture);
    EXPECT_EQ(both.imageData, QByteArray("png"));
    const services::PhotoGalleryItem item = both.galleryItem();
    EXPECT_EQ(item.captionTitle, QStringLiteral("1"));
    // The photo itself has a summary and a credit, but the item handed to the viewer leaves both
    // empty and carries just the title.
    EXPECT_TRUE(item.captionSummary.isEmpty());
    EXPECT_TRUE(item.captionCredit.isEmpty());
    EXPECT_EQ(item.placeholderImage, placeholder);
    both.image = std::nullopt;
    // An absent image reaches the item as a null QImage, not as an optional.
    EXPECT_TRUE(both.galleryItem().image.isNull());
}

// ---- Colour picker

struct ColorOwner : ColorPickerViewDelegate
{
    QList<std::pair<QColor, int>> picks;
    void colorPickerViewSelect(ColorPickerView*, const QColor& color, int index) override
    {
        picks.append({ color, index });
    }
};

TEST_F(PartsTest, ColourPickerDividesItsWidthAndReportsThePaletteColour)
{
    // Covers a picker made before its size is known. The buttons exist from the start with empty
    // frames and are placed by layout: 120 / 6 = 20 points each, so the second starts at 20.
    ColorPickerView early;
    EXPECT_EQ(early.buttons().first()->frame(), QRectF()) << "made at zero size";
    early.setFrame(QRectF(0, 0, 120, 20));
    early.layoutIfNeeded();
    EXPECT_EQ(early.buttons().at(1)->frame(), QRectF(20, 0, 20, 20));
    EXPECT_FALSE(early.buttons().first()->isVisibleTo(&early)) << "not shown before setupSubview";

    ColorPickerView picker(QRectF(0, 0, 300, 40));
    ColorOwner owner;
    picker.delegate = &owner;
    picker.setupSubview();
    picker.layoutIfNeeded();
    const QList<Button*> buttons = picker.buttons();
    ASSERT_EQ(buttons.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(buttons.at(i)->frame(), QRectF(50 * i, 0, 50, 40));
        EXPECT_TRUE(buttons.at(i)->isVisibleTo(&picker));
        buttons.at(i)->layoutIfNeeded();
        View* dot = buttons.at(i)->subviewViews().first();
        // A 9-point dot centred in a 50 by 40 button would start at 20.5 across and 15.5 down, so
        // the centre may be off by half a point through rounding.
        EXPECT_EQ(dot->frame().size(), QSizeF(9, 9));
        EXPECT_NEAR(dot->frame().center().x(), 25, 0.5);
        EXPECT_NEAR(dot->frame().center().y(), 20, 0.5);
    }
    EXPECT_TRUE(buttons.first()->accessibilityIdentifier().endsWith(QStringLiteral("#37d2be")));
    buttons.at(3)->sendActions(ControlEvent::touchUpInside);
    ASSERT_EQ(owner.picks.size(), 1);
    // Colour and index must belong together: the button at index 3 reports the palette entry of
    // the same index.
    EXPECT_EQ(owner.picks.first().first, QColor(83, 182, 169));
    EXPECT_EQ(owner.picks.first().second, 3);
    // Rotated: the width is divided again.
    picker.setFrame(QRectF(0, 0, 600, 40));
    picker.layoutIfNeeded();
    // The buttons are the same objects as before, now 600 / 6 = 100 wide, so the last starts at 5
    // × 100. Layout moves them and does not replace them.
    EXPECT_EQ(buttons.at(5)->frame(), QRectF(500, 0, 100, 40));
    picker.delegate = nullptr;
    buttons.at(0)->sendActions(ControlEvent::touchUpInside);
    EXPECT_EQ(owner.picks.size(), 1);
}

// ---- Legend items

struct LegendOwner : DotLabelTapDelegate, MultiLineLabelTapDelegate
{
    QList<int> dots;
    QList<int> lines;
    void dotLabelTapped(int index) override { dots.append(index); }
    void multiLineLabelTapped(int index) override { lines.append(index); }
};

TEST_F(PartsTest, LegendItemsHandTheirIndexOnFromAnyPointOfTheirArea)
{
    LegendOwner owner;
    DotLabelView dot(QRectF(0, 0, 100, 12), Qt::red, QStringLiteral("Condo"), 12, 0);
    EXPECT_EQ(dot.label()->text(), QStringLiteral("CONDO"));
    dot.layoutIfNeeded();
    // The dot is a square with the smaller of the view's two sides, here the height of 12, and the
    // caption starts 6 points after it at 18. In the tall view below the width of 10 is the
    // smaller side.
    EXPECT_EQ(dot.dot()->frame(), QRectF(0, 0, 12, 12));
    EXPECT_EQ(dot.label()->frame().x(), 18);
    EXPECT_DOUBLE_EQ(dot.label()->minimumScaleFactor(), 0.4);
    DotLabelView tall(QRectF(0, 0, 10, 30), Qt::blue, QStringLiteral("x"));
    EXPECT_EQ(tall.dot()->frame().width(), 10);

    MultiLineLabelView line(QRectF(0, 0, 80, 20), QStringLiteral("Co-op"), 8, 4);
    EXPECT_EQ(line.label()->text(), QStringLiteral("Co-op"));
    EXPECT_EQ(line.label()->numberOfLines(), 1);
    EXPECT_DOUBLE_EQ(line.label()->minimumScaleFactor(), 0.7);
    // The legend item ignores the request and stays reachable for accessibility. Its identifier is
    // likewise fixed at construction: changing the label's text afterwards does not alter it.
    line.setIsAccessibilityElement(false);
    EXPECT_TRUE(line.isAccessibilityElement());
    line.label()->setText(QStringLiteral("Other"));
    EXPECT_EQ(line.accessibilityIdentifier(), QStringLiteral("Co-op"));

    // No delegate, then no index: nothing.
    dot.show();
    QTest::mouseClick(&dot, Qt::LeftButton, {}, QPoint(6, 6));
    dot.delegate = &owner;
    line.delegate = &owner;
    // The dot, the gap and the caption all count.
    for (int x : { 6, 15, 60 }) {
        // The dot ends at 12 and the caption starts at 18, so the three points fall on the dot, in
        // the gap and on the caption.
        QTest::mouseClick(&dot, Qt::LeftButton, {}, QPoint(x, 6));
        advance(400);
    }
    line.multiLineLabelTapped();
    line.dataSetIndex = std::nullopt;
    line.multiLineLabelTapped();
    // Three entries for four clicks, since the first click came before the delegate was set. The
    // index 0 must be reported like any other and not be taken for a missing one; a missing index
    // is nullopt, which the line's second tap shows by adding nothing.
    EXPECT_EQ(owner.dots, (QList<int> { 0, 0, 0 }));
    EXPECT_EQ(owner.lines, QList<int> { 4 });
}

// ---- Flow layouts

using Attributes = QList<CollectionViewLayoutAttributes>;

// Numbers the frames in list order within section 0, so a case needs to state nothing but its
// rectangles.
Attributes cells(const QList<QRectF>& frames)
{
    Attributes out;
    for (int i = 0; i < frames.size(); ++i)
        out.append(CollectionViewLayoutAttributes::forCell(IndexPath { 0, i }, frames.at(i)));
    return out;
}

TEST_F(PartsTest, LastRowCenteredLayoutCentresAShortLastRowOnCopies)
{
    const QRectF r(0, 0, 320, 500);
    struct Case
    {
        const char* name;
        QList<QRectF> frames;
        QList<double> movedX; // expected x of every element after
    };
    // Items 40 wide, 50 apart, starting at x = 10: five of them end at 250 and six at 300.
    auto row = [](int n, double y) {
        QList<QRectF> out;
        for (int i = 0; i < n; ++i)
            out.append(QRectF(10 + 50 * i, y, 40, 40));
        return out;
    };
    QList<QRectF> sixOnSecond = row(6, 0) + row(6, 50);
    QList<QRectF> fiveOnSecond = row(6, 0) + row(5, 50);
    QList<double> sixX, fiveX;
    for (const QRectF& f : sixOnSecond)
        sixX.append(f.x());
    // The last row moves by half of what remains after the left margin and its right edge: (320 -
    // 10 - 250) / 2 = 30. The first six items, in the row above, stay where they are.
    const double dx5 = (320 - 10 - (10 + 50 * 4 + 40)) / 2.0;
    for (int i = 0; i < fiveOnSecond.size(); ++i)
        fiveX.append(fiveOnSecond.at(i).x() + (i >= 6 ? dx5 : 0));
    // Two items end at 180 and move by (320 - 10 - 180) / 2 = 65, to 75 and 165. A last row of six
    // stays put, although the same sum would move it by 5. Tops are compared exactly: a difference
    // of 0.001 makes the second item a row of its own, so it alone moves by 65.
    const QList<Case> cases = {
        { "two items", { QRectF(10, 0, 80, 40), QRectF(100, 0, 80, 40) }, { 75, 165 } },
        { "full last row", sixOnSecond, sixX },
        { "five on the last row", fiveOnSecond, fiveX },
        { "tops differing by a hair", { QRectF(10, 0, 80, 40), QRectF(100, 0.001, 80, 40) }, { 10, 100 + 65 } },
        { "empty", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Attributes given = cells(c.frames);
        // Kept for the comparison after the call, which must return moved copies and leave its
        // input as it was.
        const Attributes before = given;
        const Attributes out = LastRowCenteredLayout::centeringLastRow(given, r);
        ASSERT_EQ(out.size(), c.movedX.size());
        for (int i = 0; i < out.size(); ++i) {
            EXPECT_NEAR(out.at(i).frame.x(), c.movedX.at(i), 1e-9) << i;
            EXPECT_EQ(out.at(i).frame.size(), given.at(i).frame.size());
            EXPECT_EQ(out.at(i).frame.y(), given.at(i).frame.y());
        }
        for (int i = 0; i < given.size(); ++i)
            EXPECT_EQ(given.at(i).frame, before.at(i).frame) << "the base's attributes stay";
    }

    // Through a real flow layout: a lone short row is centred, the base's own answer untouched.
    LastRowCenteredLayout detached;
    // A layout that belongs to no collection view has no items to place and answers with an empty
    // list.
    EXPECT_TRUE(detached.layoutAttributesForElements(r).isEmpty());
    // Supplies just the item count; the test reads layout attributes and needs no cells.
    struct Two : CollectionViewDataSource
    {
        int numberOfItems(CollectionView*, int) override { return 2; }
        CollectionViewCell* cellForItem(CollectionView*, const IndexPath&) override { return nullptr; }
    } source;
    auto owned = std::make_unique<LastRowCenteredLayout>();
    // The pointer is taken before ownership moves to the grid, which keeps the layout alive for
    // the rest of the test.
    LastRowCenteredLayout* layout = owned.get();
    layout->setItemSize(QSizeF(80, 40));
    layout->setMinimumInteritemSpacing(10);
    layout->setSectionInset(EdgeInsets { 0, 10, 0, 10 });
    CollectionView grid(QRectF(0, 0, 320, 200), std::move(owned));
    grid.setDataSource(&source);
    grid.reloadData();
    grid.layoutIfNeeded();
    // The qualified name calls the base version, which the override would otherwise hide. It is
    // read first and checked last, so a centring that changed the base's attributes in place would
    // show up as a left edge other than 10.
    const Attributes base = layout->CollectionViewFlowLayout::layoutAttributesForElements(QRectF(0, 0, 320, 200));
    const Attributes centred = layout->layoutAttributesForElements(QRectF(0, 0, 320, 200));
    ASSERT_EQ(centred.size(), 2);
    const double left = centred.first().frame.left();
    // Equal space on both sides: the items of 80 with a gap of 10 take 170, leaving 75 at either
    // end of the 320.
    EXPECT_NEAR(left, 320 - centred.last().frame.right(), 1e-9);
    EXPECT_EQ(base.first().frame.left(), 10) << "the base's attributes stay as it made them";
}

TEST_F(PartsTest, POMLayoutCentresTheNearestItemOrKeepsTheProposedStop)
{
    const QSizeF visible(320, 100);
    struct Case
    {
        const char* name;
        QList<QRectF> frames;
        QPointF expected;
    };
    // The proposed stop at x = 100 puts the middle of the visible area at 100 + 160 = 260. In the
    // first case the item centres are 110 and 320; 320 is nearer, giving 320 - 160 = 160. In the
    // tie the centres 310 and 210 are both 50 away and the first listed wins: 310 - 160 = 150. The
    // y of 7 is passed through unchanged.
    const QList<Case> cases = {
        { "nearest of two", { QRectF(10, 0, 200, 100), QRectF(220, 0, 200, 100) }, QPointF(160, 7) },
        { "tie: first in the list", { QRectF(210, 0, 200, 100), QRectF(110, 0, 200, 100) }, QPointF(150, 7) },
        { "nothing in the rectangle", {}, QPointF(100, 7) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(POMCollectionViewFlowLayout::nearestCentredOffset(QPointF(100, 7), visible, 200, cells(c.frames)),
            c.expected);
    }
    POMCollectionViewFlowLayout detached;
    // Without a collection view there is nothing to centre on, so the proposed offset comes back
    // and the velocity has no influence.
    EXPECT_EQ(detached.targetContentOffset(QPointF(40, 0), QPointF(3, 0)), QPointF(40, 0));
}

// ---- Registration

TEST_F(PartsTest, LayoutsMakePartsByBareAndStagingNamesButNotCodeOnlyViews)
{
    // Called twice on purpose: repeating the registration must do no harm, as other tests register
    // the views too.
    ScreenPartsRegistry::registerViews();
    ScreenPartsRegistry::registerViews();
    const QStringList made = { QStringLiteral("CollapsibleHeader"), QStringLiteral("TransparentStackView"),
        QStringLiteral("TransparentButtonView"), QStringLiteral("ButtonPanel"), QStringLiteral("ButtonPanelStack"),
        QStringLiteral("WenTagsControl"), QStringLiteral("VeltmoorTextView"), QStringLiteral("VeltmoorTextField"),
        QStringLiteral("ButtonSelectionView"), QStringLiteral("ColorPickerView"), QStringLiteral("Hairline"),
        QStringLiteral("HorizontalLine"), QStringLiteral("BorderedView"), QStringLiteral("RoundShadowView"),
        QStringLiteral("TextCell"), QStringLiteral("ShowMoreTableViewCell"),
        QStringLiteral("ImageLoaderCollectionViewCell"), QStringLiteral("ImageLoaderNewImageView") };
    for (const QString& name : made) {
        // Both the plain name and its staging form must create the view, and either way the view
        // reports the plain name.
        for (const QString& key : { name, ScreenPartsRegistry::stagingName(name) }) {
            std::unique_ptr<QWidget> view(NibRegistry::shared().make(key));
            ASSERT_TRUE(view) << qPrintable(key);
            EXPECT_EQ(UIViewExtension::nibName(view.get()), name);
        }
    }
    for (const QString& codeOnly : { QStringLiteral("TitleView"), QStringLiteral("FooterView"),
             QStringLiteral("DotLabelView"), QStringLiteral("MultiLineLabelView") }) {
        // These views are built in code with arguments a layout cannot supply, or are otherwise
        // kept out of the registry, so neither form of their names may be known there.
        EXPECT_FALSE(NibRegistry::shared().contains(codeOnly));
        EXPECT_FALSE(NibRegistry::shared().contains(ScreenPartsRegistry::stagingName(codeOnly)));
    }
}

} // namespace
