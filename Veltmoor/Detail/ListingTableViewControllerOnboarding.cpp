#include "Veltmoor/Detail/ListingTableViewController.h"

#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"
#include "Veltmoor/Constants/CoachmarkMarginAdjustment.h"
#include "Veltmoor/Views/CircleButton.h"

#include "platform/ui/Label.h"

// One hint, over the share button, on the phone's first listing detail: discussions live there.

int ListingTableViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 1;
}

platform::CoachMark ListingTableViewController::coachMarkAt(platform::CoachMarksController* controller, int index)
{
    platform::CoachMark mark;
    if (index == 0) {
        // The top centre of the button; a point, so nothing is cut out of the overlay.
        mark = controller->makeCoachMark(shareButton.data(), std::nullopt, [](const QRectF& frame) {
            return platform::rectanglePath(QRectF(frame.center().x(), frame.top(), 0, 0));
        });
    } else {
        mark = controller->makeCoachMark();
    }
    utils::placeHintOfCoachmark(mark, view()->frame());
    return mark;
}

platform::CoachMarkViews ListingTableViewController::coachMarkViewsAt(
    platform::CoachMarksController*, int index, const platform::CoachMark& mark)
{
    auto* body = new HintTextView;
    platform::CoachMarkViews views{body, nullptr};
    if (index == 0) {
        body->titleLabel()->setText(
            QStringLiteral("Discuss this with your client or agent. We'll organize your messages by person & listing.")
                .toUpper());
        auto* arrow = new HintArrowView;
        arrow->arrowOrientation = mark.arrowOrientation;
        arrow->setupAppearance();
        views.arrow = arrow;
    }
    return views;
}
