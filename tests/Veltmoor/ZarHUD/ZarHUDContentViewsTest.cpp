// The HUD's content views: the square and wide layouts, the check mark, the cross, the turning images, the
// spinner, and the launch progress view's icon steps on a stopped clock.
#include "HUDTestScreen.h"

#include "Veltmoor/ZarHUD/ProgressView.h"
#include "Veltmoor/ZarHUD/ZarHUDAnimation.h"
#include "Veltmoor/ZarHUD/ZarHUDAssets.h"
#include "Veltmoor/ZarHUD/ZarHUDErrorView.h"
#include "Veltmoor/ZarHUD/ZarHUDProgressView.h"
#include "Veltmoor/ZarHUD/ZarHUDRotatingImageView.h"
#include "Veltmoor/ZarHUD/ZarHUDSuccessView.h"
#include "Veltmoor/ZarHUD/ZarHUDSystemActivityIndicatorView.h"
#include "Veltmoor/ZarHUD/ZarHUDTextView.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using hudtest::TestScreen;

namespace {

// Checks the views that fill the HUD's panel, each created directly and without a HUD around it.
// Layout tests force a layout pass and compare frames. Animation tests call startAnimation, look
// at the animation keys or step the manual clock to a chosen moment, then call stopAnimation and
// check what remains. The launch progress view has its own fixture further down, because its icon
// steps run as a sequence that carries state from one step to the next.
class ZarHUDContentViewsTest : public ::testing::Test
{
protected:
    TestScreen screen;
};

// Compares the four scale and rotation terms within 0.001 and ignores translation and perspective,
// so it tells turned or mirrored views apart but not moved ones.
bool sameTransform(const QTransform& a, const QTransform& b)
{
    return std::abs(a.m11() - b.m11()) < 1e-3 && std::abs(a.m12() - b.m12()) < 1e-3
        && std::abs(a.m21() - b.m21()) < 1e-3 && std::abs(a.m22() - b.m22()) < 1e-3;
}

TEST_F(ZarHUDContentViewsTest, SquareLayoutSplitsHeightIntoQuarterHalfQuarter)
{
    struct Case
    {
        double height;
        QRectF title, image, subtitle;
    };
    // Quarters of 156 are 39 and the half is 78. For 150 the quarter is 37.5, rounded up to 38, so
    // the subtitle starts at 38 + 75 = 113 and ends at 151.
    const Case cases[] = {
        { 156, { 0, 0, 156, 39 }, { 0, 39, 156, 78 }, { 0, 117, 156, 39 } },
        // Rounded up: the subtitle reaches one point below the bounds.
        { 150, { 0, 0, 156, 38 }, { 0, 38, 156, 75 }, { 0, 113, 156, 38 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // Braces are needed here: with round brackets C++ would read the line as the declaration
        // of a function.
        ZarHUDSquareBaseView view { QImage(), QString(), QString() };
        view.setFrame(QRectF(0, 0, 156, c.height));
        view.layoutIfNeeded();
        // The second pass runs on a view already laid out and must leave the same frames.
        view.setNeedsLayout();
        view.layoutIfNeeded();
        EXPECT_EQ(view.titleLabel()->frame(), c.title);
        // Converted into the view's own coordinates, so the check holds even if the image view
        // sits inside another container.
        EXPECT_EQ(view.imageView()->convertRect(view.imageView()->bounds(), &view), c.image);
        EXPECT_EQ(view.subtitleLabel()->frame(), c.subtitle);
        EXPECT_TRUE(view.titleLabel()->text().isEmpty());
    }
}

TEST_F(ZarHUDContentViewsTest, TextViewInsetsItsLabelAndAllowsThreeLines)
{
    ZarHUDTextView view(QStringLiteral("Saving your search"));
    view.setNeedsLayout();
    view.layoutIfNeeded();
    EXPECT_EQ(view.frame(), QRectF(0, 0, 265, 90));
    // An inset of 10 on each side leaves 265 - 20 = 245 by 90 - 20 = 70.
    EXPECT_EQ(view.titleLabel()->frame(), QRectF(10, 10, 245, 70));
    EXPECT_EQ(view.titleLabel()->numberOfLines(), 3);
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Saving your search"));
}

TEST_F(ZarHUDContentViewsTest, AssetsByNameAndMissingNamesGiveEmptyImages)
{
    EXPECT_FALSE(ZarHUDAssets::progressActivityImage().isNull());
    EXPECT_FALSE(ZarHUDAssets::crossImage().isNull());
    EXPECT_TRUE(ZarHUDAssets::bundledImage(QStringLiteral("no_such_image")).isNull());
    // A name that climbs out of the image folder gives a null image, even when a size is asked
    // for, and not a blank one of 10 by 10.
    EXPECT_TRUE(ZarHUDAssets::bundledImage(QStringLiteral("../secrets"), QSize(10, 10)).isNull());
    EXPECT_EQ(ZarHUDAssets::bundledImage(QStringLiteral("anim_bed"), QSize(176, 176)).size(), QSize(176, 176));
}

TEST_F(ZarHUDContentViewsTest, CheckMarkSitsInTheMiddleAndDrawsItselfOnce)
{
    ZarHUDSuccessView view;
    ASSERT_EQ(view.sublayers().size(), 1);
    auto mark = view.checkmarkShapeLayer();
    // Centred in a square of 156: 34 + 88 + 34 across and 50 + 56 + 50 down.
    EXPECT_EQ(mark->frame(), QRectF(34, 50, 88, 56));
    EXPECT_EQ(mark->strokeColor(), QColor::fromRgbF(0.15f, 0.15f, 0.15f, 1.0f));
    EXPECT_EQ(mark->lineWidth(), 6);
    EXPECT_EQ(mark->lineCap(), Qt::RoundCap);
    EXPECT_EQ(mark->lineJoin(), Qt::RoundJoin);
    EXPECT_EQ(mark->strokeEnd(), 1.0) << "the whole mark shows when nothing animates";
    // The path is stored relative to the layer, so it is moved by the frame's origin to compare in
    // view coordinates. The first point, (38, 77), is (4, 27) in the layer.
    const QPainterPath path = mark->path().translated(mark->frame().topLeft());
    EXPECT_EQ(path.elementAt(0), QPointF(38, 77));
    EXPECT_EQ(path.elementAt(1), QPointF(68, 106));
    EXPECT_EQ(path.elementAt(2), QPointF(122, 50));

    view.startAnimation();
    EXPECT_EQ(mark->animationKeys(), QStringList { ZarHUDSuccessView::strokeAnimationKey });
    // Stopping removes the keyed animation; the layer's own strokeEnd of 1 is what then shows.
    view.stopAnimation();
    EXPECT_TRUE(mark->animationKeys().isEmpty());
}

TEST_F(ZarHUDContentViewsTest, BarsSwingIntoACrossAndStayCrossed)
{
    ZarHUDErrorView view(QStringLiteral("Failed"));
    EXPECT_EQ(view.dashOneLayer()->frame(), QRectF(34, 34, 88, 88));
    EXPECT_EQ(view.dashOneLayer()->rotation(), 0.0);
    EXPECT_EQ(view.dashTwoLayer()->rotation(), 0.0);

    // The argument is in degrees and the animation's end value in radians, so 45 becomes pi / 4.
    const LayerAnimation swing = ZarHUDErrorView::rotationAnimation(45);
    EXPECT_EQ(swing.property, LayerAnimation::Property::rotation);
    EXPECT_DOUBLE_EQ(swing.to, M_PI / 4);
    EXPECT_DOUBLE_EQ(swing.duration, 1.0);

    view.startAnimation();
    // Starting sets the layers' own rotation as well as adding the animations. The bars end 45
    // degrees either side of level, at right angles to each other.
    EXPECT_DOUBLE_EQ(view.dashOneLayer()->rotation(), -M_PI / 4);
    EXPECT_DOUBLE_EQ(view.dashTwoLayer()->rotation(), M_PI / 4);
    EXPECT_EQ(view.dashOneLayer()->animationKeys(), QStringList { ZarHUDErrorView::dashOneAnimationKey });
    view.stopAnimation();
    EXPECT_TRUE(view.dashOneLayer()->animationKeys().isEmpty());
    EXPECT_TRUE(view.dashTwoLayer()->animationKeys().isEmpty());
    // The cross survives the stop because the rotation belongs to the layer and not to the removed
    // animation.
    EXPECT_DOUBLE_EQ(view.dashOneLayer()->rotation(), -M_PI / 4);
}

TEST_F(ZarHUDContentViewsTest, ActivityImageTurnsInThirtyDegreeSteps)
{
    ZarHUDProgressView view(QStringLiteral("Loading"));
    EXPECT_EQ(view.imageView()->image(), ZarHUDAssets::progressActivityImage());
    EXPECT_EQ(view.titleLabel()->text(), QStringLiteral("Loading"));
    view.startAnimation();
    view.startAnimation(); // the second replaces the first
    EXPECT_EQ(ZarHUDAnimation::keys(view.imageView()), QStringList { ZarHUDProgressView::animationKey });

    // A turn takes 1.2 s in twelve steps of 0.1 s. Checking at 0.05 s and 0.15 s lands in the
    // middle of a step, away from the edges where rounding could pick the neighbour.
    TestScreen::advance(0.05);
    EXPECT_TRUE(sameTransform(view.imageView()->transform(), QTransform()));
    TestScreen::advance(0.1); // 0.15 s: the second step of twelve
    EXPECT_TRUE(sameTransform(view.imageView()->transform(), QTransform().rotate(30)));
    TestScreen::advance(1.2); // a full turn later, the same step
    EXPECT_TRUE(sameTransform(view.imageView()->transform(), QTransform().rotate(30)));

    view.stopAnimation();
    EXPECT_TRUE(ZarHUDAnimation::keys(view.imageView()).isEmpty());
}

TEST_F(ZarHUDContentViewsTest, SharedRotationAngles)
{
    struct Case
    {
        ZarHUDAnimation::Kind kind;
        double seconds;
        double radians;
    };
    // Discrete rotation counts whole tenths of a second: 0.35 s is step 3, or 90 degrees, 1.15 s
    // is step 11, or 330 degrees, and 1.2 s wraps round to 0.
    const Case cases[] = {
        { ZarHUDAnimation::Kind::discreteRotation, 0.0, 0 },
        { ZarHUDAnimation::Kind::discreteRotation, 0.35, 3 * M_PI / 6 },
        { ZarHUDAnimation::Kind::discreteRotation, 1.15, 11 * M_PI / 6 },
        { ZarHUDAnimation::Kind::discreteRotation, 1.2, 0 },
        { ZarHUDAnimation::Kind::continuousRotation, 1.0, M_PI },
        { ZarHUDAnimation::Kind::vlRotation, 0.999999, M_PI }, // the half turn is over at the end of the second
        { ZarHUDAnimation::Kind::vlRotation, 1.5, 0 }, // then the image rests as it stands
        { ZarHUDAnimation::Kind::vlRotation, 2.0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The angle depends on the kind and the elapsed seconds alone, so neither a view nor the
        // clock is involved.
        EXPECT_NEAR(ZarHUDAnimation::angle(c.kind, c.seconds), c.radians, 1e-4);
    }
}

TEST_F(ZarHUDContentViewsTest, RotatingImageTurnsAboutItsVerticalAxis)
{
    ZarHUDRotatingImageView view(ZarHUDAssets::checkmarkImage());
    view.startAnimation();
    // This rotation repeats every 2 s, one second turning and one at rest, so 1.5 s is in the rest
    // and 2.2 s is in the next turn.
    TestScreen::advance(1.5); // resting after its half turn
    EXPECT_TRUE(sameTransform(view.imageView()->transform(), QTransform()));
    TestScreen::advance(0.7); // 0.2 s into the next half turn
    // A turn about the vertical axis narrows the image, which shows as a horizontal scale below 1.
    EXPECT_LT(view.imageView()->transform().m11(), 0.99);
    view.stopAnimation();
    EXPECT_TRUE(ZarHUDAnimation::keys(view.imageView()).isEmpty());
    // Stopped in mid-turn, the view must face the viewer again and not stay narrowed.
    EXPECT_TRUE(sameTransform(view.imageView()->transform(), QTransform()));
}

TEST_F(ZarHUDContentViewsTest, SpinnerAloneInTheMiddle)
{
    ZarHUDSystemActivityIndicatorView view;
    view.setNeedsLayout();
    view.layoutIfNeeded();
    EXPECT_EQ(view.frame(), QRectF(0, 0, 156, 156));
    EXPECT_DOUBLE_EQ(view.alpha(), 0.8);
    // The spinner is the sole subview, so this content has no title, subtitle or image view beside
    // it.
    ASSERT_EQ(view.subviews().size(), 1);
    EXPECT_EQ(view.subviews().first(), view.activityIndicatorView());
    // Whole points: an odd-sized spinner sits half a point off.
    EXPECT_NEAR(view.activityIndicatorView()->center().x(), 78, 0.5);
    EXPECT_NEAR(view.activityIndicatorView()->center().y(), 78, 0.5);
    EXPECT_EQ(view.activityIndicatorView()->color(), QColor(Qt::black));
    view.startAnimation();
    EXPECT_TRUE(view.activityIndicatorView()->isAnimating());
    view.stopAnimation();
    EXPECT_FALSE(view.activityIndicatorView()->isAnimating());
}

// The screen belongs to the base class and so is built before the view. That order matters: the
// image folders are set and the clock is stopped by the time ProgressView is constructed, and the
// view is destroyed first.
class ProgressViewTest : public ZarHUDContentViewsTest
{
protected:
    // Gives the icon as the view holds it, not mirrored; the index must be within the list.
    QImage icon(int index) const { return view.images().at(index); }
    ProgressView view;
};

TEST_F(ProgressViewTest, StartsWithTheBedFacingTheViewer)
{
    ImageView* icon0 = view.rotatingImageView();
    EXPECT_EQ(view.images().size(), 5);
    for (const QImage& image : view.images())
        EXPECT_FALSE(image.isNull());
    EXPECT_EQ(icon0->image(), icon(0));
    EXPECT_EQ(icon0->convertRect(icon0->bounds(), &view), QRectF(34, 34, 88, 88));
    EXPECT_TRUE(sameTransform(icon0->transform(), QTransform()));
    // As a template the icon gives only its shape, and the tint gives the colour.
    EXPECT_EQ(icon0->renderingMode(), ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(icon0->tintColor(), ProgressView::iconColor());
    EXPECT_TRUE(view.titleLabel()->text().isEmpty());
}

TEST_F(ProgressViewTest, EachStepTurnsInTheNextIconMirrored)
{
    // One step lasts 1 s: half a second to edge-on, where the icon is swapped, and half a second
    // to open out again.
    view.startAnimation();
    TestScreen::advance(0.5);
    EXPECT_NEAR(view.rotatingImageView()->transform().m11(), 0, 1e-3) << "edge-on half way";
    TestScreen::advance(0.5);
    EXPECT_EQ(view.currentImageIndex(), 1);
    // The image is mirrored and the view ends at a horizontal scale of -1. The two cancel out, so
    // the icon reads the right way round.
    EXPECT_EQ(view.rotatingImageView()->image(), icon(1).mirrored(true, false));
    EXPECT_TRUE(sameTransform(view.rotatingImageView()->transform(), QTransform::fromScale(-1, 1)));

    TestScreen::advance(0.5); // edge-on again, then back to facing away
    TestScreen::advance(0.5);
    EXPECT_EQ(view.currentImageIndex(), 2);
    // Six halves make three more steps, taking the index from 2 through 3 and 4 back to 0.
    for (int i = 0; i < 6; ++i)
        TestScreen::advance(0.5);
    EXPECT_EQ(view.currentImageIndex(), 0) << "five icons, then the bed again";
    EXPECT_EQ(view.rotatingImageView()->image(), icon(0).mirrored(true, false));
    view.stopAnimation();
    // Lets the running step end before the view is destroyed.
    TestScreen::advance(1);
}

TEST_F(ProgressViewTest, StopLetsTheStepInFlightFinish)
{
    for (double stopAt : { 0.2, 0.7 }) {
        SCOPED_TRACE(stopAt);
        // The view is kept between the two rounds, so the second starts from the icon the first
        // ended on: 0 to 1, then 1 to 2.
        const int before = view.currentImageIndex();
        view.startAnimation();
        TestScreen::advance(0.5);
        TestScreen::advance(stopAt - 0.5 > 0 ? stopAt - 0.5 : 0);
        view.stopAnimation();
        // A second more is enough for the step in flight to end, and would leave another step
        // running if the stop had not broken the sequence.
        TestScreen::advance(0.5);
        TestScreen::advance(0.5);
        EXPECT_FALSE(view.isStepRunning());
        EXPECT_EQ(view.currentImageIndex(), (before + 1) % 5) << "the step still showed its new icon";
        TestScreen::advance(2);
        EXPECT_EQ(view.currentImageIndex(), (before + 1) % 5) << "no further step";
    }
}

TEST_F(ProgressViewTest, StartDuringAStepJoinsIt)
{
    view.startAnimation();
    TestScreen::advance(0.3);
    view.stopAnimation();
    // The first step is still in flight, so this start must only let the sequence go on. By 0.3 +
    // 2.0 = 2.3 s two steps have ended, hence index 2; a second sequence alongside would have
    // moved it further.
    view.startAnimation(); // a hide followed at once by a show
    for (int i = 0; i < 4; ++i)
        TestScreen::advance(0.5);
    EXPECT_EQ(view.currentImageIndex(), 2) << "one sequence: one icon a second";
    view.stopAnimation();
    TestScreen::advance(1);
}

TEST_F(ProgressViewTest, GoingToTheBackgroundEndsTheSequenceEdgeOn)
{
    view.startAnimation();
    TestScreen::advance(0.25);
    // The notification is handled inside post, so the checks follow without moving the clock. The
    // step is dropped before its swap, which leaves the index at 0.
    NotificationCenter::defaultCenter().post(Application::didEnterBackgroundNotification);
    EXPECT_FALSE(view.isStepRunning());
    EXPECT_NEAR(view.rotatingImageView()->transform().m11(), 0, 1e-3);
    EXPECT_EQ(view.rotatingImageView()->image(), icon(0)) << "the old icon stays";
    TestScreen::advance(2);
    EXPECT_EQ(view.currentImageIndex(), 0);

    view.startAnimation(); // back in the foreground
    TestScreen::advance(0.25);
    EXPECT_NEAR(view.rotatingImageView()->transform().m11(), 0, 1e-3) << "stays edge-on through the first half";
    // In all 1 s since the restart: the swap comes at 0.5 s and the step, with index 1, is
    // complete at 1.0 s.
    TestScreen::advance(0.25 + 0.5);
    EXPECT_EQ(view.currentImageIndex(), 1);
    view.stopAnimation();
    TestScreen::advance(1);
}

} // namespace
