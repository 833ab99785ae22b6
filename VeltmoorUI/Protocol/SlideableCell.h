#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUtils/Enums/State.h"

#include <QRectF>

class QWidget;
namespace platform {
class PanGestureRecognizer;
class View;
} // namespace platform

// The screen that owns a list of swipeable cells: it keeps whether the list scrolls, closes the
// previously open cell and locks the list while a swipe runs.
class SlideableCellDelegate : public platform::Delegate
{
public:
    virtual ~SlideableCellDelegate() = default;
    virtual bool tableViewIsScrolling() const = 0;
    virtual void setTableViewIsScrolling(bool scrolling) = 0;
    // A leftward swipe began on a closed cell.
    virtual void beganInteractionWithCell(QWidget* cell) = 0;
    virtual void openedCell(QWidget* cell) = 0;
    virtual void closedCell(QWidget* cell) = 0;
    virtual void lockTableViewScroll() = 0;
    virtual void unlockTableViewScroll() = 0;
};

// A cell whose front view slides left to uncover action buttons behind it, and snaps open or
// closed on release. The cell gives the geometry; the tracking, snapping and animation are here.
class SlideableCell
{
public:
    static constexpr double snapDuration = 0.2;

    virtual ~SlideableCell() = default;

    // The front view: closed at x 0, open with its right edge at minX().
    virtual platform::View* slideableView() const = 0;
    virtual platform::View* background() const { return nullptr; }
    virtual platform::View* container() const { return nullptr; }
    virtual double pullDistanceToStateChange() const = 0;
    // The x a released front view's right edge must lie left of to open. Conformers give
    // minX() + pullDistanceToStateChange() when open, else the front view's width less it.
    virtual double pointOfNoReturn() const = 0;
    virtual double minX() const = 0;
    virtual double maxOverpull() const = 0;
    virtual State state() const = 0;
    virtual void setState(State state) = 0;
    virtual SlideableCellDelegate* slideDelegate() const = 0;
    virtual bool swipeEngaged() const = 0;
    virtual void setSwipeEngaged(bool engaged) = 0;
    // The action of the cell's pan recognizer: conformers hand it to slideableViewDragged() when
    // they have a delegate and the list is not scrolling.
    virtual void panGestureDetected(platform::PanGestureRecognizer* recognizer) = 0;

    // Tracks one event of the pan.
    void slideableViewDragged(platform::PanGestureRecognizer* recognizer, QWidget* cell);
    // Open: the front view's right edge at minX(); closed: at x 0. The state changes at once, the
    // front view over 0.2 s, easing out.
    void animateOpen(const QRectF& frame);
    void animateClosed(const QRectF& frame);
    void closeWithoutAnimation(const QRectF& frame);

private:
    void settle(QWidget* cell);
};
