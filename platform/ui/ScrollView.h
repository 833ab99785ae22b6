#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/View.h"

#include <QPointer>

namespace platform {

class ScrollView;
class PanGestureRecognizer;

// Callbacks of a scroll view. All are optional.
class ScrollViewDelegate : public platform::Delegate
{
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) { }
    virtual void scrollViewWillBeginDragging(ScrollView*) { }
    // The finger lifted with `velocity` (points per millisecond, content direction). `targetOffset` is where the
    // scroll will come to rest; the delegate may move it.
    virtual void scrollViewWillEndDragging(ScrollView*, QPointF /*velocity*/, QPointF* /*targetOffset*/) { }
    virtual void scrollViewDidEndDragging(ScrollView*, bool /*willDecelerate*/) { }
    virtual void scrollViewDidEndDecelerating(ScrollView*) { }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView*) { }
};

// A view that shows a movable window onto a larger content view.
//
// Subviews added to contentView() are placed in content coordinates; the content view is moved by minus the
// content offset. Dragging (a pan recogniser) moves the offset with rubber-banding past the edges; on release
// the view decelerates towards a resting offset on the AnimationClock, so tests can step it with a manual clock.
class ScrollView : public View
{
    Q_OBJECT

public:
    enum class DecelerationRate { normal, fast };

    explicit ScrollView(QWidget* parent = nullptr);
    explicit ScrollView(const QRectF& frame, QWidget* parent = nullptr);
    ~ScrollView() override;

    View* contentView() const { return m_contentView; }

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& inset);
    // The inset the view uses: contentInset plus room held open by a refreshing control.
    EdgeInsets adjustedContentInset() const;
    EdgeInsets scrollIndicatorInsets() const { return m_indicatorInsets; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { m_indicatorInsets = insets; }

    // The offsets the view rests between.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;
    // The visible part of the content, in content coordinates.
    QRectF visibleContentRect() const { return QRectF(m_offset, frame().size()); }

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool enabled) { m_paging = enabled; }
    // With paging: dragging past the last page comes round to the first, and past the first to the last.
    bool pagingWrapsAround() const { return m_wraps; }
    void setPagingWrapsAround(bool wraps) { m_wraps = wraps; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_bounceVertical; }
    void setAlwaysBounceVertical(bool b) { m_bounceVertical = b; }
    bool alwaysBounceHorizontal() const { return m_bounceHorizontal; }
    void setAlwaysBounceHorizontal(bool b) { m_bounceHorizontal = b; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool s) { m_scrollsToTop = s; }
    DecelerationRate decelerationRate() const { return m_rate; }
    void setDecelerationRate(DecelerationRate rate) { m_rate = rate; }

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    bool isAnimatingScroll() const { return m_animating; }

    ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    // Scrolls the least distance that shows `rect` (content coordinates).
    void scrollRectToVisible(const QRectF& rect, bool animated);
    // The same for a view that takes the focus: `rect` shown whole where nothing lies over the view, above the keys
    // an input editing brings up (Keyboard::coveredByEditingKeys), as a desktop scrolls its focused field above an
    // on-screen keyboard. A scroll under way (the screen's own, to the same field) is aimed there instead, where
    // its own end does not show it. False when it shows there already.
    bool scrollRectToSight(const QRectF& rect);
    void scrollToTop(bool animated);
    // Stops any deceleration or scroll animation where it is.
    void stopScrolling();
    // Stops any deceleration or scroll animation and brings the offset within its bounds (a bounce back ends at
    // the edge it was going back to): the list of a screen being left stands as the user left it.
    void stopScrollingInBounds();
    void flashScrollIndicators() { }
    // A thin bar at the right edge, kept drawn as long as the content runs past the bounds (its length and place
    // are the visible part's): a short strip that scrolls shows by it that more lies above or below. Off by
    // default; nothing else of the platform draws a scroll indicator.
    bool showsOverflowIndicator() const { return m_showsOverflowIndicator; }
    void setShowsOverflowIndicator(bool shows);
    // The bar while it shows, else null.
    View* overflowIndicator() const;

    PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }

    // A hardware keyboard's scrolling keys, applied as the wheel applies its turns (the delegate hears each
    // move, so a list loads its next page as it would under the wheel): Up and Down (Left and Right across) by
    // a line, Page Up and Page Down by the height less a line, Home and End to the ends. False when `key` is
    // none of them or the view cannot move that way, so that an enclosing view may take it.
    bool scrollForKey(int key);
    // Whether the view can move for `key` at all (scrolling enabled, content beyond the bounds that way).
    bool scrollsForKey(int key) const;

    // The pull-to-refresh control above the content, and the load-more control below it (either may be null).
    RefreshControl* refreshHeader() const { return m_refreshHeader; }
    void setRefreshHeader(RefreshControl* control);
    RefreshControl* refreshFooter() const { return m_refreshFooter; }
    void setRefreshFooter(RefreshControl* control);

    // Deceleration used for a release at `velocity` (points/ms): where it would come to rest unhindered.
    QPointF projectedOffset(const QPointF& from, const QPointF& velocity) const;

    // Drives a drag as a pan would: used by the recogniser and by tests that need exact velocities.
    void beginDrag();
    void dragTo(const QPointF& translation);
    void endDrag(const QPointF& velocity);

protected:
    // Called whenever the offset or the view's size changes, before the delegate hears of it.
    virtual void contentOffsetDidChange() { }
    // Called when the view's size changes; subclasses recompute their content.
    virtual void boundsSizeDidChange() { }
    void layoutSubviews() override;
    void wheelEvent(QWheelEvent* event) override;
    // How far an arrow key moves the content: a line of the application's font; a list moves by a row.
    virtual qreal lineScrollDistance() const;
    // Applies an offset without clamping (rubber band, animation frames).
    void applyOffset(const QPointF& offset);

private:
    void init();
    // The view's size or its insets changed (a form shrinking as a number pad comes, a list given an inset for
    // it): the view holding the focus inside it stays in sight (HardwareKeys::focusedRectIn), before the rows it
    // holds are laid out for the new bounds, so that its row is never given back for another.
    void keepFocusInSight();
    // The offset nearest `from` at which `rect` shows whole above what covers the view's foot.
    QPointF offsetShowing(const QRectF& rect, const QPointF& from) const;
    void updateContentViewFrame();
    void startScrollAnimation(const QPointF& target, double durationMs, bool deceleration);
    void finishScrollAnimation();
    void keepScrollAnimationInBounds();
    QPointF clampOffset(const QPointF& p) const;
    QPointF pagedTarget(const QPointF& proposed, const QPointF& velocity) const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void updateRefreshControls(bool released);
    void layoutRefreshControls();
    friend class RefreshControl;
    void refreshControlChanged();

    void placeOverflowIndicator();

    View* m_contentView = nullptr;
    QPointer<View> m_overflowIndicator;
    bool m_showsOverflowIndicator = false;
    PanGestureRecognizer* m_pan = nullptr;
    platform::DelegateRef<ScrollViewDelegate> m_delegate;
    QSizeF m_contentSize;
    QPointF m_offset;
    EdgeInsets m_inset;
    EdgeInsets m_indicatorInsets;
    bool m_scrollEnabled = true;
    bool m_paging = false;
    bool m_wraps = false;
    bool m_bounces = true;
    bool m_bounceVertical = false;
    bool m_bounceHorizontal = false;
    bool m_scrollsToTop = true;
    DecelerationRate m_rate = DecelerationRate::normal;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_animating = false;
    QPointF m_dragStartOffset;
    QSizeF m_lastSize;

    AnimationClock::Id m_ticker = 0;
    QPointF m_animFrom;
    QPointF m_animTo;
    double m_animStart = 0;
    double m_animDuration = 0;
    bool m_animIsDeceleration = false;

    QPointer<RefreshControl> m_refreshHeader;
    QPointer<RefreshControl> m_refreshFooter;
};

} // namespace platform
