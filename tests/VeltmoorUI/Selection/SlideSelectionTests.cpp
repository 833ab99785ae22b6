// The slide selector: slot geometry, taps and drags of the slide button, silent selection, and
// its accessibility identifiers.
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"

#include "KitTestSupport.h"

#include <cmath>

namespace {

class SlideSelection : public kittest::KitTest
{
};

// Records each report with where the slide button stood when it came.
struct Chooser : SlideSelectionViewDeleage
{
    // Grows in step with slideAtReport: entries at the same position belong to the same report.
    QList<int> chosen;
    QList<double> slideAtReport;
    void slideSelectionView(SlideSelectionView* view, int index) override
    {
        chosen << index;
        // Read inside the callback, so the value shows whether the report came before or after the
        // slide button moved.
        slideAtReport << view->slideButton()->center().x();
    }
};

struct Prefix : BaseViewDelegate
{
    QString accessibilityPrefixTitle(BaseView*) override { return QStringLiteral("Type"); }
};

// In the 300-point views below, three options make slots 100 points wide. The position in this
// list is the index that gets reported.
const QStringList kThree = { QStringLiteral("Sale"), QStringLiteral("Rent"), QStringLiteral("Both") };

// Drags the slide button by `dx` in steps of at most 20 points and releases `releaseBeyond` further
// on. The first step past the platform's hysteresis begins the pan and moves nothing.
void drag(SlideSelectionView& view, double dx, bool release = true, double releaseBeyond = 0)
{
    platform::PanGestureRecognizer* pan = view.panGestureRecognizer();
    // Taken once, before any movement. All later points are offsets from it, so the moving button
    // does not shift the simulated finger.
    const QPointF start = view.slideButton()->mapToGlobal(view.slideButton()->rect().center());
    double t = 0;
    pan->touchesBegan({ start, t });
    // A dx of 100 gives five steps of 20, of which the first only begins the pan, so the button
    // travels 80. A dx of 0 still gives one step, which also avoids a division by zero below.
    const int steps = std::max(1, int(std::ceil(std::abs(dx) / 20)));
    for (int i = 1; i <= steps; ++i)
        pan->touchesMoved({ start + QPointF(dx * i / steps, 0), t += 16 });
    // With release set to false the gesture stays open, and the caller has to end it with
    // touchesCancelled() before the next drag.
    if (release)
        pan->touchesEnded({ start + QPointF(dx + releaseBeyond, 0), t += 16 });
}

} // namespace

TEST_F(SlideSelection, SlotsShareTheWidthWithAPointInFromEachEnd)
{
    SlideSelectionView view(QRectF(0, 0, 300, 40));
    view.setupSubview(kThree);
    view.layoutIfNeeded();
    ASSERT_EQ(view.buttons.size(), 3);
    // Even slots would centre at 50, 150 and 250. The outer two are moved one point inwards, and
    // the middle one stays.
    const QList<double> centres = { 51, 150, 249 };
    for (int i = 0; i < 3; ++i) {
        // The height is the view's 40 less one point at the top and one at the bottom.
        EXPECT_EQ(view.buttons[i]->frame().size(), QSizeF(100, 38));
        EXPECT_EQ(view.buttons[i]->center(), QPointF(centres[i], 20));
        EXPECT_EQ(view.buttons[i]->tag(), i);
    }
    EXPECT_EQ(view.slideButton()->frame().size(), QSizeF(100, 38));
    EXPECT_EQ(view.slideButton()->center(), QPointF(51, 20));
    // The last subview is drawn on top, so the slide button lies above the option buttons.
    EXPECT_EQ(view.subviews().last(), view.slideButton());
    EXPECT_EQ(view.borderColor(), UIColor::lightGray230());
    EXPECT_EQ(view.slideButton()->borderColor(), UIColor::tradewindLight());

    SlideSelectionView one(QRectF(0, 0, 300, 40));
    one.setupSubview({ QStringLiteral("Only") });
    one.layoutIfNeeded();
    // A single option is both first and last. It gets the first slot's shift, from 150 to 151, and
    // not the last slot's.
    EXPECT_EQ(one.buttons[0]->center().x(), 151);

    SlideSelectionView none(QRectF(0, 0, 300, 40));
    none.setupSubview({});
    none.layoutIfNeeded();
    EXPECT_TRUE(none.buttons.isEmpty());
    // With no options the slide button takes the full size of the view, without the two-point
    // height reduction, while its centre still has the first slot's shift.
    EXPECT_EQ(none.slideButton()->frame().size(), QSizeF(300, 40));
    EXPECT_EQ(none.slideButton()->center().x(), 151);
}

TEST_F(SlideSelection, ATapReportsBeforeTheSlideButtonMoves)
{
    SlideSelectionView view(QRectF(0, 0, 300, 40));
    Chooser chooser;
    view.delegate = &chooser;
    view.setupSubview(kThree);
    view.layoutIfNeeded();
    view.buttons[2]->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(chooser.chosen, QList<int> { 2 });
    // 51 is the centre of slot 0: the button had not left it when the report came. The selected
    // index has already changed by the time the tap returns.
    EXPECT_EQ(chooser.slideAtReport, QList<double> { 51 });
    EXPECT_EQ(view.getSelectedIndex(), 2);
    advance(100);
    // The presentation value is where the animated frame stands right now. It has to lie strictly
    // between the old and the new centre to prove a glide and not a jump.
    const double midway = view.slideButton()->presentationValue(platform::AnimatableProperty::frame).toRectF().center().x();
    EXPECT_GT(midway, 51);
    EXPECT_LT(midway, 249);
    // Brings the total to 250, by which time the glide must have finished.
    advance(150);
    EXPECT_EQ(view.slideButton()->center().x(), 249);
    EXPECT_EQ(view.buttons[2]->titleColor(platform::ControlState::normal), UIColor::tradewindLight());
    EXPECT_EQ(view.buttons[0]->titleColor(platform::ControlState::normal), UIColor::gray96());
}

TEST_F(SlideSelection, SettingTheSelectionNeverReports)
{
    SlideSelectionView view(QRectF(0, 0, 300, 40));
    Chooser chooser;
    view.delegate = &chooser;
    view.setupSubview(kThree);
    // In instant mode each selection settles at once, so no clock has to be advanced here.
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    view.setCurrentSelection(1);
    EXPECT_EQ(view.getSelectedIndex(), 1);
    // Valid indexes are 0 to 2. Both 3, one past the end, and -1 leave the selection at 1.
    view.setCurrentSelection(3);
    view.setCurrentSelection(-1);
    EXPECT_EQ(view.getSelectedIndex(), 1);
    view.setSelectedButton(view.buttons[0]);
    EXPECT_TRUE(chooser.chosen.isEmpty());
    // A new list of options keeps the selected index.
    view.setCurrentSelection(2);
    view.setupSubview(kThree);
    EXPECT_EQ(view.getSelectedIndex(), 2);
}

TEST_F(SlideSelection, IdentifiersNameTheOptionsAndTheSelectedOne)
{
    SlideSelectionView view(QRectF(0, 0, 300, 40));
    view.setupSubview(kThree);
    // Without a base delegate there is no prefix, and the separating space remains at the front.
    // Option 0 is not marked as selected until a selection is made.
    EXPECT_EQ(view.buttons[0]->accessibilityIdentifier(), QStringLiteral(" Option: Sale"));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    view.setCurrentSelection(0);
    EXPECT_EQ(view.buttons[0]->accessibilityIdentifier(), QStringLiteral(" Option Selected: Sale"));
    EXPECT_EQ(view.buttons[1]->accessibilityIdentifier(), QStringLiteral(" Option: Rent"));

    Prefix prefix;
    view.baseDelegate = &prefix;
    // Checked on two buttons because one change must mark the new option and also remove the mark
    // from the old one. Both also pick up the prefix here.
    view.setCurrentSelection(1);
    EXPECT_EQ(view.buttons[0]->accessibilityIdentifier(), QStringLiteral("Type Option: Sale"));
    EXPECT_EQ(view.buttons[1]->accessibilityIdentifier(), QStringLiteral("Type Option Selected: Rent"));
    EXPECT_NE(platform::View::findView(&view, QStringLiteral("Type Option Selected: Rent")), nullptr);
}

TEST_F(SlideSelection, ADragMovesTheSlideButtonAndReportsOnRelease)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SlideSelectionView view(QRectF(0, 0, 300, 40));
    Chooser chooser;
    view.delegate = &chooser;
    view.setupSubview(kThree);
    view.layoutIfNeeded();

    drag(view, 100, false);
    // Five steps of 20 with the first one spent on beginning the pan leave 80 points of travel.
    EXPECT_EQ(view.slideButton()->center().x(), 51 + 80);
    EXPECT_EQ(view.getSelectedIndex(), 0); // kept until release
    EXPECT_TRUE(chooser.chosen.isEmpty());
    // Ends the unreleased drag without a report. The button is then put back by hand so that the
    // next drag starts from slot 0 again.
    view.panGestureRecognizer()->touchesCancelled();
    view.slideButton()->setCenter(QPointF(51, 20));
    drag(view, 100);
    // Released with its centre at 131, past one slide width: slot 1, reported before the glide.
    EXPECT_EQ(chooser.chosen, QList<int> { 1 });
    EXPECT_EQ(chooser.slideAtReport, QList<double> { 131 });
    EXPECT_EQ(view.getSelectedIndex(), 1);
    EXPECT_EQ(view.slideButton()->center().x(), 150);

    // Steps that would push the slide button out of the view are dropped, and so is a release
    // that would.
    drag(view, 200, true, 100);
    // The button starts with its right edge at 200. Five moves of 20 bring it to 300, and the
    // remaining steps are dropped. The refused release reports nothing, so the button stays at the
    // edge while the index is still 1.
    EXPECT_EQ(chooser.chosen.size(), 1);
    EXPECT_EQ(view.slideButton()->frame().right(), 300);
    EXPECT_EQ(view.getSelectedIndex(), 1);
}

TEST_F(SlideSelection, OneRecognizerHoweverOftenItIsBuiltAndNoOptionsSelectNothing)
{
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    SlideSelectionView view(QRectF(0, 0, 300, 40));
    Chooser chooser;
    view.delegate = &chooser;
    // Building again must reuse the recognizer; otherwise one drag would be handled several times.
    for (int i = 0; i < 4; ++i)
        view.setupSubview(kThree);
    view.layoutIfNeeded();
    EXPECT_EQ(view.slideButton()->gestureRecognizers().size(), 1);
    // One recognizer moves the slide button once per step.
    drag(view, 40, false);
    // A dx of 40 makes two steps: the first begins the pan and the second moves the button by 20.
    // Repeated handling would carry it further.
    EXPECT_EQ(view.slideButton()->center().x(), 51 + 20);
    view.panGestureRecognizer()->touchesCancelled();

    SlideSelectionView empty(QRectF(0, 0, 300, 40));
    empty.delegate = &chooser;
    empty.setupSubview({});
    empty.layoutIfNeeded();
    // The chooser is shared with the first view, so it is emptied to count reports from the view
    // without options alone.
    chooser.chosen.clear();
    drag(empty, 0);
    // The first drag is one touch move on the spot, this one a short move to the left. Both are
    // released, and neither may produce an index when there is no option to choose.
    drag(empty, -10);
    EXPECT_TRUE(chooser.chosen.isEmpty());
}
