#include "Veltmoor/Compare/CompareViewController.h"

#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayoutAttributes.h"
#include "platform/ui/Label.h"

#include <QPointer>

#include <algorithm>

// One hint on the first compare screen with a listing: the screen's two swipes.

int CompareViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    return 1;
}

platform::CoachMark CompareViewController::coachMarkAt(platform::CoachMarksController* controller, int index)
{
    platform::CoachMark mark;
    if (index == 0) {
        // On the first listing's card, a third of its height down and 64 points lower; a point, so no hole.
        // (A quarter across and a third down the whole screen, as designed, fell between the tablet's
        // narrower cards, so its arrow pointed at empty space.) Without a card laid out yet, the screen's spot.
        QPointer<platform::CollectionView> cards(m_collectionView);
        QPointer<platform::View> screen(view());
        mark = controller->makeCoachMark(view(), std::nullopt, [cards, screen](const QRectF& frame) {
            QPointF spot(frame.width() / 4, frame.height() / 3 + 64);
            if (cards && screen) {
                // The tour may start as the screen appears, before its cards had their first layout pass.
                screen->layoutIfNeeded();
                cards->layoutIfNeeded();
                if (const auto first = cards->layoutAttributesForItem(platform::IndexPath(0, 0))) {
                    const QRectF card = first->frame.translated(-cards->contentOffset());
                    const QPointF origin = cards->mapTo(screen, QPoint(0, 0));
                    const QRectF inScreen = card.translated(origin);
                    spot = QPointF(inScreen.center().x(),
                        std::min(inScreen.bottom() - 20, inScreen.top() + inScreen.height() / 3 + 64));
                }
            }
            return platform::rectanglePath(QRectF(spot, QSizeF(0, 0)));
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
