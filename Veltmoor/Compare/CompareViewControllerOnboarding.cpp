#include "Veltmoor/Compare/CompareViewController.h"

#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"

#include "platform/ui/Label.h"

// One hint on the first compare screen with a listing: the screen's two swipes.

int CompareViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 1;
}

platform::CoachMark CompareViewController::coachMarkAt(platform::CoachMarksController* controller, int index)
{
    platform::CoachMark mark;
    if (index == 0) {
        // A quarter across and a third down the screen, 64 points lower; a point, so no hole.
        mark = controller->makeCoachMark(view(), std::nullopt, [](const QRectF& frame) {
            return platform::rectanglePath(QRectF(frame.width() / 4, frame.height() / 3 + 64, 0, 0));
        });
    } else {
        mark = controller->makeCoachMark();
    }
    mark.gapBetweenCoachMarkAndCutoutPath = 6;
    return mark;
}

platform::CoachMarkViews CompareViewController::coachMarkViewsAt(
    platform::CoachMarksController*, int index, const platform::CoachMark& mark)
{
    auto* body = new HintTextView;
    platform::CoachMarkViews views{body, nullptr};
    if (index == 0) {
        body->titleLabel()->setText(
            QStringLiteral("Swipe up to remove a property. Swipe right to see others you've added.").toUpper());
        auto* arrow = new HintArrowView;
        arrow->arrowOrientation = mark.arrowOrientation;
        arrow->setupAppearance();
        views.arrow = arrow;
    }
    return views;
}
