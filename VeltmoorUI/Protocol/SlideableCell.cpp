/*
 * Turns a horizontal pan into a sliding front view that snaps open or closed on release. The start
 * of the pan decides whether the swipe is engaged; the moves that follow shift the view only if it
 * is, and settle picks the end position and clears the flag. The delegate, which may be null, is
 * told to lock the list's scrolling when a swipe engages and to unlock it when the pan ends.
 */
#include "VeltmoorUI/Protocol/SlideableCell.h"

#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/View.h"

#include <cmath>

namespace {

void slideTo(platform::View* view, const QRectF& frame)
{
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    platform::animate(SlideableCell::snapDuration, 0, options, [view, frame] { view->setFrame(frame); });
}

} // namespace

void SlideableCell::animateOpen(const QRectF& frame)
{
    // The state changes as the slide starts, so it already reads open while the view is still
    // moving.
    setState(State::open);
    // The right edge comes to rest at minX: with minX 250 and a width of 320 the view starts at
    // -70.
    slideTo(slideableView(), QRectF(minX() - frame.width(), 0, frame.width(), frame.height()));
}

void SlideableCell::animateClosed(const QRectF& frame)
{
    setState(State::closed);
    slideTo(slideableView(), QRectF(0, 0, frame.width(), frame.height()));
}

void SlideableCell::closeWithoutAnimation(const QRectF& frame)
{
    setState(State::closed);
    slideableView()->setFrame(QRectF(0, 0, frame.width(), frame.height()));
}

void SlideableCell::settle(QWidget* cell)
{
    SlideableCellDelegate* delegate = slideDelegate();
    if (swipeEngaged()) {
        const QRectF frame = slideableView()->frame();
        // With the point at 200, a right edge at 180 opens the row, while one at exactly 200
        // closes it.
        if (pointOfNoReturn() > frame.right()) {
            animateOpen(frame);
            if (delegate)
                delegate->openedCell(cell);
        } else {
            animateClosed(frame);
            if (delegate)
                delegate->closedCell(cell);
        }
    }
    // A pan that never engaged gets here too, so the delegate can be asked to unlock a list it was
    // not asked to lock.
    setSwipeEngaged(false);
    if (delegate)
        delegate->unlockTableViewScroll();
}

void SlideableCell::slideableViewDragged(platform::PanGestureRecognizer* recognizer, QWidget* cell)
{
    platform::View* front = slideableView();
    if (!recognizer || !front)
        return;
    const QPointF translation = recognizer->translation(front);
    // Resetting the translation makes each call report only the distance since the last one, which
    // is what gets added to the centre below.
    recognizer->setTranslation(QPointF(0, 0), front);
    const QPointF velocity = recognizer->velocity(front);
    SlideableCellDelegate* delegate = slideDelegate();

    using GestureState = platform::GestureRecognizer::State;
    switch (recognizer->state()) {
    case GestureState::began: {
        const bool engaged = std::abs(translation.x()) > std::abs(translation.y())
            || std::abs(velocity.x()) > std::abs(velocity.y());
        setSwipeEngaged(engaged);
        if (!engaged)
            return;
        if (delegate)
            delegate->lockTableViewScroll();
        if (translation.x() < 0 && state() == State::closed && delegate)
            delegate->beganInteractionWithCell(cell);
        return;
    }
    case GestureState::changed: {
        if (!swipeEngaged())
            return;
        const QRectF frame = front->frame();
        const double maxX = frame.right();
        const double dx = translation.x();
        double step = 0;
        // At minX the divisor is 1 and the pull is still undamped. With the edge 9 points beyond,
        // it is 10, so a drag of 10 moves the view by 1.
        if (maxX <= minX()) {
            // Beyond minX the pull is damped, and frozen past the overpull limit.
            if (maxX > minX() - maxOverpull())
                step = dx / (minX() - maxX + 1);
        } else if (frame.left() <= 0 && frame.left() + dx <= 0) {
            // A step that would carry the left edge past 0 is dropped whole: from -3, a drag of 5
            // to the right does not move the view.
            step = dx;
        }
        if (step != 0)
            front->setCenter(QPointF(front->center().x() + step, front->center().y()));
        return;
    }
    case GestureState::ended:
    // A pan the system takes away ends like a release, so the row never stays half open and the
    // list is never left locked.
    case GestureState::cancelled:
    case GestureState::failed:
        settle(cell);
        return;
    case GestureState::possible:
        return;
    }
}
