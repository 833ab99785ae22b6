#include "Veltmoor/MarketReports/SortButtonManager.h"

#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/Animation.h"

namespace {

void springTo(CircleButton* button, const QRectF& frame, double alpha, std::function<void()> done)
{
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    platform::animateSpring(0.5, 0, 0.7, 0, options,
        [button, frame, alpha] {
            button->setAlpha(alpha);
            button->setFrame(frame);
        },
        [done = std::move(done)](bool) { done(); });
}

} // namespace

void SortButtonManager::showSortButton(bool)
{
    if (!sortButton || !sortButtonInitialFrame || !sortButtonInitialAlpha)
        return;
    sortButtonIntendedState = SortButtonState::visible;
    if (sortButtonIsAnimating)
        return;
    sortButtonIsAnimating = true;
    QPointer<QObject> context(sortButtonContext());
    springTo(sortButton, *sortButtonInitialFrame, *sortButtonInitialAlpha, [this, context] {
        if (!context)
            return;
        sortButtonIsAnimating = false;
        sortButtonActualState = SortButtonState::visible;
        if (sortButtonShouldChangeState())
            hideSortButton();
    });
}

void SortButtonManager::hideSortButton()
{
    if (!sortButton || !sortButtonFinalFrame)
        return;
    sortButtonIntendedState = SortButtonState::hidden;
    if (sortButtonIsAnimating)
        return;
    sortButtonIsAnimating = true;
    QPointer<QObject> context(sortButtonContext());
    springTo(sortButton, *sortButtonFinalFrame, 0, [this, context] {
        if (!context)
            return;
        sortButtonIsAnimating = false;
        sortButtonActualState = SortButtonState::hidden;
        if (sortButtonShouldChangeState())
            showSortButton();
    });
}
