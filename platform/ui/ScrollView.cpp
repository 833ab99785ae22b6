/*
 * Moves a larger content view behind a fixed viewport by means of one offset, clamped between
 * bounds that come from the content size, the insets and any refresh control at work. Drags, the
 * wheel, keys, focus changes and calls from the app each work out a target offset and either apply
 * it at once through applyOffset or ease to it with a ticker on AnimationClock. One set of
 * animation fields serves both programmatic scrolls and the glide after a drag, so a new motion
 * first stops the one under way. applyOffset places the views and then tells the delegate, which
 * therefore sees geometry that matches the offset.
 */
#include "platform/ui/ScrollView.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Keyboard.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/RefreshControl.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// Per-millisecond velocity retention of a free-running scroll.
double retention(ScrollView::DecelerationRate rate)
{
    // The rate feeds r / (1 - r) in projectedOffset: 0.998 carries a release 499 times its speed
    // per millisecond, 0.99 just 99 times.
    return rate == ScrollView::DecelerationRate::fast ? 0.99 : 0.998;
}

// How far one notch of a mouse wheel (120 eighths of a degree) scrolls: as many lines of the
// application's font as the desktop's setting asks for, as every other scrolled view of the desktop.
qreal wheelNotchDistance()
{
    return QApplication::wheelScrollLines() * QFontMetricsF(QApplication::font()).height();
}

// Past an edge the content follows the finger at a falling rate.
qreal rubberBand(qreal overshoot, qreal dimension)
{
    // A view not laid out yet has no size to measure against, and the division below needs one.
    if (dimension <= 0)
        return 0;
    const qreal sign = overshoot < 0 ? -1 : 1;
    const qreal x = std::abs(overshoot);
    // Grows ever more slowly and stays short of `dimension`: 100 points past the edge of a
    // 600-point view show as about 50. The sign is put back last so that both edges behave alike.
    return sign * (1.0 - 1.0 / (x * 0.55 / dimension + 1.0)) * dimension;
}

// Starts at a slope of 3 and ends at 0. endDrag relies on that 3 to match the release speed, so
// another curve here needs another factor there.
qreal easeOutCubic(qreal u)
{
    const qreal v = 1 - u;
    return 1 - v * v * v;
}

// Starts and ends at rest, for scrolls that no finger set in motion; the two halves meet at 0.5.
qreal easeInOut(qreal u)
{
    return u < 0.5 ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2) / 2;
}

constexpr double scrollAnimationMs = 300;

} // namespace

ScrollView::ScrollView(QWidget* parent)
    : View(parent)
{
    init();
}

ScrollView::ScrollView(const QRectF& frame, QWidget* parent)
    : View(frame, parent)
{
    init();
}

// The ticker's callback holds `this`, so it has to be off the clock before the view is gone.
ScrollView::~ScrollView()
{
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
}

void ScrollView::init()
{
    setClipsToBounds(true);
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    // The recogniser reports the movement since the drag began, not since the last event, and
    // dragTo counts on that.
    m_pan = new PanGestureRecognizer([this](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        switch (pan.state()) {
        case GestureRecognizer::State::began:
            beginDrag();
            dragTo(pan.translation(this));
            break;
        case GestureRecognizer::State::changed:
            dragTo(pan.translation(this));
            break;
        case GestureRecognizer::State::ended:
            // The offset runs against the finger, hence the minus sign; dividing by 1000 gives the
            // per-millisecond speed that retention() is stated for.
            endDrag(-pan.velocity(this) / 1000.0);
            break;
        case GestureRecognizer::State::cancelled:
        case GestureRecognizer::State::failed:
            // A drag cut short still has to end, or m_dragging would stay set. With no velocity
            // the view settles within its bounds instead of gliding on.
            endDrag({});
            break;
        default:
            break;
        }
    });
    addGestureRecognizer(m_pan);
    m_lastSize = frame().size();
    updateContentViewFrame();
}

void ScrollView::setContentSize(const QSizeF& size)
{
    // Negative, infinite and NaN lengths become 0, so the bounds worked out from this size stay
    // finite. The offset itself is left alone here, even when the content shrinks.
    const QSizeF clean(std::isfinite(size.width()) ? std::max<qreal>(0, size.width()) : 0,
        std::isfinite(size.height()) ? std::max<qreal>(0, size.height()) : 0);
    if (clean == m_contentSize)
        return;
    m_contentSize = clean;
    updateContentViewFrame();
    layoutRefreshControls();
}

// A control that is refreshing adds its height to the inset, which moves the bound out and leaves
// the control in sight at rest: with no inset and a 50-point header the top offset becomes -50
// until the refresh ends.
EdgeInsets ScrollView::adjustedContentInset() const
{
    EdgeInsets in = m_inset;
    if (m_refreshHeader && m_refreshHeader->isRefreshing())
        in.top += m_refreshHeader->height();
    if (m_refreshFooter && m_refreshFooter->isRefreshing())
        in.bottom += m_refreshFooter->height();
    return in;
}

// At rest the offset is pulled within the new bounds at once. During a motion it is left where it
// is, so the content doesn't jump under the finger, and an animation has its end corrected
// instead.
void ScrollView::setContentInset(const EdgeInsets& inset)
{
    if (inset == m_inset)
        return;
    m_inset = inset;
    if (!m_dragging && !m_animating && !m_decelerating)
        applyOffset(clampOffset(m_offset));
    else
        keepScrollAnimationInBounds();
    keepFocusInSight();
}

void ScrollView::keepScrollAnimationInBounds()
{
    // A scroll under way was aimed under the insets and the size it started with (a row brought above the
    // keyboard); once they change (the keyboard went) it ends within the new bounds, never past the content.
    if (!m_ticker || (!m_animating && !m_decelerating))
        return;
    const QPointF target = clampOffset(m_animTo);
    if (target == m_animTo)
        return;
    // The animation goes on from where the content is now, in the time it had left: 100 ms into a
    // 300 ms scroll, 200 ms remain. The duration must be worked out before m_animStart is
    // overwritten.
    const double now = AnimationClock::now();
    m_animDuration = std::max(0.0, m_animStart + m_animDuration - now);
    m_animStart = now;
    m_animFrom = m_offset;
    m_animTo = target;
}

QPointF ScrollView::minimumContentOffset() const
{
    const EdgeInsets in = adjustedContentInset();
    return { -in.left, -in.top };
}

// Content of 1000 in a view of 600 with a bottom inset of 50 gives 450. Content shorter than the
// view would give a value below the minimum, so the minimum stands in; clampOffset needs this,
// since std::clamp requires the low bound not to exceed the high one.
QPointF ScrollView::maximumContentOffset() const
{
    const EdgeInsets in = adjustedContentInset();
    const QSizeF size = frame().size();
    const QPointF lo = minimumContentOffset();
    return { std::max(lo.x(), m_contentSize.width() + in.right - size.width()),
        std::max(lo.y(), m_contentSize.height() + in.bottom - size.height()) };
}

QPointF ScrollView::clampOffset(const QPointF& p) const
{
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    return { std::clamp(p.x(), lo.x(), hi.x()), std::clamp(p.y(), lo.y(), hi.y()) };
}

bool ScrollView::canScrollHorizontally() const
{
    return m_bounceHorizontal || maximumContentOffset().x() > minimumContentOffset().x();
}

// A refresh header makes even short content draggable, as it must be pulled to start; without
// bouncing dragTo stops at the edge, so the header then makes no difference.
bool ScrollView::canScrollVertically() const
{
    return m_bounceVertical || maximumContentOffset().y() > minimumContentOffset().y()
        || (m_refreshHeader != nullptr && m_bounces);
}

// Turns off the user's ways of scrolling: the pan here, while the wheel and key methods test the
// flag themselves. setContentOffset still works on a disabled view.
void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
    if (!enabled)
        stopScrolling();
}

// The offset is taken as given, not clamped, so a caller may place the content out of bounds;
// scrollRectToVisible and the other methods that want bounds clamp first. A non-finite offset is
// ignored.
void ScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    if (!std::isfinite(offset.x()) || !std::isfinite(offset.y()))
        return;
    if (animated && !AnimationClock::isInstant() && View::animationsEnabled()) {
        startScrollAnimation(offset, scrollAnimationMs, false);
        return;
    }
    const bool wasAnimating = m_animating;
    stopScrolling();
    applyOffset(offset);
    // With animations off the move is done already, yet a caller that asked for one may be waiting
    // for its end, so the delegate still hears it.
    if (animated && m_delegate)
        m_delegate->scrollViewDidEndScrollingAnimation(this);
    Q_UNUSED(wasAnimating);
}

// Each offset change in this code comes through here. An equal offset returns early, so the
// delegate hears of real movement alone. Views are placed before the hook and the delegate run,
// since either may read positions or scroll again.
void ScrollView::applyOffset(const QPointF& offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    updateContentViewFrame();
    layoutRefreshControls();
    contentOffsetDidChange();
    if (m_delegate)
        m_delegate->scrollViewDidScroll(this);
}

// An offset of 120 puts the content view's top at -120. The view is at least as large as the
// viewport, so short content still fills it.
void ScrollView::updateContentViewFrame()
{
    const QSizeF size = frame().size();
    m_contentView->setFrame(QRectF(-m_offset,
        QSizeF(std::max(m_contentSize.width(), size.width()), std::max(m_contentSize.height(), size.height()))));
    placeOverflowIndicator();
}

// The bar is made the first time it is wanted and afterwards just hidden or shown. It takes no
// touches, so those on it are left to the content.
void ScrollView::setShowsOverflowIndicator(bool shows)
{
    if (shows == m_showsOverflowIndicator)
        return;
    m_showsOverflowIndicator = shows;
    if (shows && !m_overflowIndicator) {
        m_overflowIndicator = new View(this);
        m_overflowIndicator->setObjectName(QStringLiteral("overflowIndicator"));
        m_overflowIndicator->setAccessibilityIdentifier(QStringLiteral("overflowIndicator"));
        m_overflowIndicator->setBackgroundColor(QColor(0, 0, 0, 110));
        m_overflowIndicator->setCornerRadius(1.5);
        m_overflowIndicator->setUserInteractionEnabled(false);
    }
    placeOverflowIndicator();
}

View* ScrollView::overflowIndicator() const
{
    return m_overflowIndicator && !m_overflowIndicator->isHidden() ? m_overflowIndicator.data() : nullptr;
}

void ScrollView::placeOverflowIndicator()
{
    if (!m_overflowIndicator)
        return;
    const QSizeF size = frame().size();
    const double track = size.height() - m_indicatorInsets.top - m_indicatorInsets.bottom - 4;
    const double content = m_contentSize.height();
    // The half point keeps rounding in a layout from showing a bar over content that fits. The
    // test on `track` also keeps the clamp below valid, as its low bound is 8.
    const bool overflows = m_showsOverflowIndicator && content > size.height() + 0.5 && track > 8;
    m_overflowIndicator->setHidden(!overflows);
    if (!overflows)
        return;
    // The bar is to its track as the viewport is to the content. For a view of 400, content of
    // 1600 and no insets the track is 396 and the bar 99; at offset 600, half of the 1200 of
    // travel, it stands 148.5 down the track. Clamping the share keeps it on the track while the
    // content is pulled past an edge.
    const double length = std::clamp(track * size.height() / content, 8.0, track);
    const double travel = std::max(1.0, content - size.height());
    const double at = std::clamp(m_offset.y() / travel, 0.0, 1.0) * (track - length);
    m_overflowIndicator->setFrame(QRectF(size.width() - 5, m_indicatorInsets.top + 2 + at, 3, length));
    m_overflowIndicator->raise();
}

// Works just when the size differs from m_lastSize, so repeated layout passes at one size cost
// nothing and don't disturb the offset.
void ScrollView::layoutSubviews()
{
    const QSizeF size = frame().size();
    if (size != m_lastSize) {
        const bool grew = size.width() > m_lastSize.width() || size.height() > m_lastSize.height();
        m_lastSize = size;
        updateContentViewFrame();
        boundsSizeDidChange();
        keepFocusInSight();
        // An offset taken while the view was smaller (a list scrolled to its end before it was laid out, at no
        // height) may lie past the whole of its content, which then shows none of it: at rest a view that grows
        // comes back within its bounds. A drag keeps its rubber band, and an offset that still shows some of
        // the content stands (the results list keeps its search row scrolled away above a short list).
        const bool showsNone = (m_contentSize.height() > 0 && m_offset.y() >= m_contentSize.height())
            || (m_contentSize.width() > 0 && m_offset.x() >= m_contentSize.width());
        if (grew && showsNone && !m_dragging && !m_animating && !m_decelerating && clampOffset(m_offset) != m_offset) {
            applyOffset(clampOffset(m_offset));
            // applyOffset has already placed the refresh controls and called
            // contentOffsetDidChange, so the steps below would repeat them.
            return;
        }
        layoutRefreshControls();
        contentOffsetDidChange();
        keepScrollAnimationInBounds();
    }
}

namespace {

// Along one axis: the offset nearest `from` that shows [start, end) within [shownStart, shownEnd), the part shown
// at `from`. One as long as what shows, or longer, begins where it shows, unless `keepLong` and part of it shows.
qreal nearestShowing(qreal start, qreal end, qreal shownStart, qreal shownEnd, qreal from, bool keepLong)
{
    // With 100 to 500 shown from offset 100, a range of 480 to 540 gives 140 and one of 60 to 90
    // gives 60. A range too long to fit can't have both ends in sight, so its start is preferred.
    if (end - start >= shownEnd - shownStart) {
        if (keepLong && end > shownStart && start < shownEnd)
            return from;
        return from + start - shownStart;
    }
    if (start < shownStart)
        return from + start - shownStart;
    if (end > shownEnd)
        return from + end - shownEnd;
    return from;
}

QPointF nearestShowing(const QRectF& rect, const QRectF& visible, const QPointF& from, bool keepLong = false)
{
    return { nearestShowing(rect.left(), rect.right(), visible.left(), visible.right(), from.x(), keepLong),
        nearestShowing(rect.top(), rect.bottom(), visible.top(), visible.bottom(), from.y(), keepLong) };
}

} // namespace

// Makes the smallest move that brings `rect` into view. One too large to fit is aligned to its
// start even when part of it shows already, unlike in offsetShowing.
void ScrollView::scrollRectToVisible(const QRectF& rect, bool animated)
{
    const QPointF target = clampOffset(nearestShowing(rect, visibleContentRect(), m_offset));
    if (target != m_offset)
        setContentOffset(target, animated);
}

// Answers where the view would have to stand if it stood at `from`, without moving it.
// scrollRectToSight uses this to test the end of an animation as well as the present offset.
QPointF ScrollView::offsetShowing(const QRectF& rect, const QPointF& from) const
{
    QRectF visible(from, frame().size());
    // What the keys of an input editing cover of the view's foot is out of sight.
    if (QWidget* top = window()) {
        const QRect keys = Keyboard::coveredByEditingKeys(top);
        const QRect here(mapTo(top, QPoint(0, 0)), size());
        if (keys.intersects(here)) {
            // QRect::bottom() is the last row inside, hence the + 1: a view over rows 0 to 599
            // with keys from row 400 has 200 covered. A view that is covered whole keeps its full
            // height here, since no offset could bring anything into sight.
            const qreal covered = here.bottom() + 1 - std::max(keys.top(), here.top());
            if (covered > 0 && covered < visible.height())
                visible.setBottom(visible.bottom() - covered);
        }
    }
    // Taller (wider) than what shows, and partly in sight already: whatever part of it shows stays.
    return clampOffset(nearestShowing(rect, visible, from, true));
}

// Tells whether it had to change anything. Without a programmatic scroll under way it moves at
// once, with no animation, and ends a glide if there is one.
bool ScrollView::scrollRectToSight(const QRectF& rect)
{
    if (m_ticker && m_animating) {
        // Where the scroll under way ends, and on the way: the view neither jumps from the field nor loses it.
        const QPointF end = offsetShowing(rect, m_animTo);
        const QPointF now = offsetShowing(rect, m_offset);
        if (end == m_animTo && now == m_offset)
            return false;
        // Moved first, because m_animFrom below takes the offset that results; the rest of the
        // scroll then starts from a place where `rect` shows.
        applyOffset(now);
        const double at = AnimationClock::now();
        m_animDuration = std::max(0.0, m_animStart + m_animDuration - at);
        m_animStart = at;
        m_animFrom = m_offset;
        m_animTo = end;
        return true;
    }
    const QPointF target = offsetShowing(rect, m_offset);
    if (target == m_offset)
        return false;
    stopScrolling();
    applyOffset(target);
    return true;
}

// Runs after the insets or the size change, either of which can push the focused field out of
// sight. A programmatic scroll is not held back, as scrollRectToSight can redirect it.
void ScrollView::keepFocusInSight()
{
    // A drag or a fling is the user's own: it goes where it goes.
    if (m_dragging || m_tracking || m_decelerating)
        return;
    if (const std::optional<QRectF> focused = HardwareKeys::focusedRectIn(this))
        scrollRectToSight(*focused);
}

// The top is the minimum offset, which lies above 0 by the top inset, so content starts below
// whatever the inset makes room for. The horizontal position is kept.
void ScrollView::scrollToTop(bool animated)
{
    setContentOffset(QPointF(m_offset.x(), minimumContentOffset().y()), animated);
}

// Leaves the content where it is, out of bounds or not, and tells the delegate nothing.
void ScrollView::stopScrolling()
{
    if (m_ticker) {
        AnimationClock::removeTicker(m_ticker);
        m_ticker = 0;
    }
    m_animating = false;
    m_decelerating = false;
}

// Does nothing at rest, so an offset that was set out of bounds on purpose survives; one caught in
// the middle of a motion is brought back.
void ScrollView::stopScrollingInBounds()
{
    if (!m_ticker && !m_animating && !m_decelerating)
        return;
    stopScrolling();
    applyOffset(clampOffset(m_offset));
}

QPointF ScrollView::projectedOffset(const QPointF& from, const QPointF& velocity) const
{
    // Sum of a velocity retained by `r` each millisecond: v * r / (1 - r).
    const double r = retention(m_rate);
    // At the slower rate a release at 2 points per millisecond travels 998 points, at the fast one
    // 198.
    return from + velocity * (r / (1.0 - r));
}

// Moves at most one page from where the drag began, so m_dragStartOffset must be set before the
// call. A velocity past 0.05 picks the neighbouring page by its sign; a slower one picks the page
// nearest the present offset. With pages of 320, a drag from 320 released at 0.3 lands on 640
// however far it went.
QPointF ScrollView::pagedTarget(const QPointF& proposed, const QPointF& velocity) const
{
    const QSizeF page = frame().size();
    auto axis = [&](qreal start, qreal current, qreal v, qreal pageSize, qreal lo, qreal hi) {
        if (pageSize <= 0)
            return current;
        qreal startPage = std::round((start - lo) / pageSize);
        qreal p;
        if (v > 0.05)
            p = startPage + 1;
        else if (v < -0.05)
            p = startPage - 1;
        else
            p = std::round((current - lo) / pageSize);
        // The last page may be a part page: a range of 500 with pages of 320 ends at page 2, which
        // the final clamp puts at 500. The small subtraction keeps a rounding error from adding a
        // page.
        const qreal lastPage = std::ceil((hi - lo) / pageSize - 1e-6);
        p = std::clamp(p, startPage - 1, startPage + 1);
        // A step past the last page goes to the first and one before the first goes to the last.
        // Content without room to scroll has nothing to wrap to.
        if (m_wraps && hi > lo) {
            if (p > lastPage)
                p = 0;
            else if (p < 0)
                p = lastPage;
        }
        return std::clamp(lo + p * pageSize, lo, hi);
    };
    Q_UNUSED(proposed);
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    QPointF out;
    out.setX(axis(m_dragStartOffset.x(), m_offset.x(), velocity.x(), page.width(), lo.x(), hi.x()));
    out.setY(axis(m_dragStartOffset.y(), m_offset.y(), velocity.y(), page.height(), lo.y(), hi.y()));
    return out;
}

// Scrolling stops before the start offset is noted, so a touch catches moving content where it is
// and no ticker competes with the finger.
void ScrollView::beginDrag()
{
    stopScrolling();
    m_tracking = true;
    m_dragging = true;
    m_dragStartOffset = m_offset;
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(this);
}

void ScrollView::dragTo(const QPointF& translation)
{
    if (!m_dragging)
        return;
    // Measured from the start of the drag, not from the last offset, which may already hold the
    // rubber band's slowing; that would otherwise be applied again with each event.
    QPointF p = m_dragStartOffset - translation;
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    const QSizeF size = frame().size();
    if (!canScrollHorizontally())
        p.setX(m_dragStartOffset.x());
    if (!canScrollVertically())
        p.setY(m_dragStartOffset.y());
    auto band = [&](qreal v, qreal l, qreal h, qreal dim) {
        if (v < l)
            return m_bounces ? l + rubberBand(v - l, dim) : l;
        if (v > h)
            return m_bounces ? h + rubberBand(v - h, dim) : h;
        return v;
    };
    // Pulled 100 points down from the top of a 600-point view, with no inset, the content follows
    // about 50; without bouncing it stays at the edge.
    p = QPointF(band(p.x(), lo.x(), hi.x(), size.width()), band(p.y(), lo.y(), hi.y(), size.height()));
    applyOffset(p);
    // Comes after applyOffset because the pull is read from m_offset.
    updateRefreshControls(false);
}

void ScrollView::endDrag(const QPointF& velocityIn)
{
    if (!m_dragging)
        return;
    m_tracking = false;
    m_dragging = false;
    // Comes before the target is worked out: a control that starts refreshing on release widens
    // the bounds, so the content springs back to the control's edge and not over it. The drag
    // flags are cleared by then, so code called from here finds the drag over.
    updateRefreshControls(true);
    QPointF velocity = velocityIn;
    if (!canScrollHorizontally())
        velocity.setX(0);
    if (!canScrollVertically())
        velocity.setY(0);
    QPointF target;
    if (m_paging) {
        target = pagedTarget(m_offset, velocity);
    } else {
        target = clampOffset(projectedOffset(m_offset, velocity));
    }
    if (m_delegate) {
        // The delegate may choose another resting place, a row's edge for example. It gets a copy,
        // so a non-finite answer leaves the computed target in force; a finite one is used
        // unclamped.
        QPointF proposed = target;
        m_delegate->scrollViewWillEndDragging(this, velocity, &proposed);
        if (std::isfinite(proposed.x()) && std::isfinite(proposed.y()))
            target = proposed;
    }
    // Half a point or less isn't worth an animation: the view goes there at once, and the delegate
    // learns from `decelerate` that no glide follows.
    const bool decelerate = (target - m_offset).manhattanLength() > 0.5;
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(this, decelerate);
    if (!decelerate) {
        applyOffset(target);
        return;
    }
    // An ease-out whose starting speed matches the release speed, so the content neither jumps nor stalls.
    const qreal distance = std::hypot(target.x() - m_offset.x(), target.y() - m_offset.y());
    const qreal speed = std::hypot(velocity.x(), velocity.y());
    // easeOutCubic sets off at 3 * distance / duration, so this duration makes that equal the
    // release speed: 998 points at 2 per millisecond take 1497 ms. A release with almost no speed,
    // such as a spring back from an edge, has none to match and takes 350 ms. The limits below win
    // over the match for very short or long glides.
    double duration = speed > 0.01 ? 3.0 * distance / speed : 350.0;
    duration = std::clamp(duration, 200.0, 2500.0);
    m_decelerating = true;
    startScrollAnimation(target, duration, true);
}

// Replaces any animation under way without reporting its end. When animations are off it finishes
// before returning, so the delegate's end call comes from inside this one.
void ScrollView::startScrollAnimation(const QPointF& target, double durationMs, bool deceleration)
{
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
    m_ticker = 0;
    m_animFrom = m_offset;
    m_animTo = target;
    m_animStart = AnimationClock::now();
    m_animDuration = durationMs;
    m_animIsDeceleration = deceleration;
    m_animating = !deceleration;
    m_decelerating = deceleration;
    if (AnimationClock::isInstant() || !View::animationsEnabled()) {
        finishScrollAnimation();
        return;
    }
    // The animation fields are read anew at each tick, which lets keepScrollAnimationInBounds and
    // scrollRectToSight change the end or the time left without a new ticker.
    m_ticker = AnimationClock::addTicker([this](double now) {
        // A duration of 0, which a retargeted scroll can be left with, counts as finished instead
        // of being divided by.
        const double u = m_animDuration > 0 ? std::clamp((now - m_animStart) / m_animDuration, 0.0, 1.0) : 1.0;
        if (u >= 1.0) {
            finishScrollAnimation();
            return;
        }
        const qreal k = m_animIsDeceleration ? easeOutCubic(u) : easeInOut(u);
        applyOffset(m_animFrom + (m_animTo - m_animFrom) * k);
    });
}

void ScrollView::finishScrollAnimation()
{
    if (m_ticker)
        AnimationClock::removeTicker(m_ticker);
    m_ticker = 0;
    // Kept aside because applyOffset calls the delegate, which may start another scroll and
    // overwrite the field. The ticker and flags are cleared first for the same reason: a scroll
    // begun there must not be wiped out afterwards.
    const bool wasDeceleration = m_animIsDeceleration;
    m_animating = false;
    m_decelerating = false;
    applyOffset(m_animTo);
    if (m_delegate) {
        if (wasDeceleration)
            m_delegate->scrollViewDidEndDecelerating(this);
        else
            m_delegate->scrollViewDidEndScrollingAnimation(this);
    }
}

// Ignoring the event lets Qt offer it to the parent widget, which is how Ctrl with the wheel and a
// disabled view pass it on.
void ScrollView::wheelEvent(QWheelEvent* event)
{
    if (!m_scrollEnabled || (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    // Touchpads may give exact pixels, which are used as they are. Otherwise the angle counts in
    // notches of 120: -120 with three lines of a 16-point-high font gives -48, and the offset
    // grows by 48.
    QPointF delta = event->pixelDelta();
    if (delta.isNull())
        delta = QPointF(event->angleDelta()) / 120.0 * wheelNotchDistance();
    if (event->modifiers() & Qt::ShiftModifier)
        delta = QPointF(delta.y(), delta.x());
    const QPointF before = m_offset;
    stopScrolling();
    QPointF target = clampOffset(m_offset - delta);
    if (m_paging) {
        // Each wheel event counts as a drag that starts here, so it turns one page at most;
        // `-delta` serves pagedTarget as the direction.
        m_dragStartOffset = m_offset;
        target = pagedTarget(target, -delta);
        startScrollAnimation(target, scrollAnimationMs, true);
    } else {
        applyOffset(target);
    }
    // A page turn has barely begun at this point and the offset may not have moved yet, so a
    // running animation counts as movement too.
    if (m_offset == before && !m_decelerating)
        event->ignore(); // at the edge: let an enclosing list scroll
    else
        event->accept();
}

qreal ScrollView::lineScrollDistance() const
{
    return QFontMetricsF(QApplication::font()).height() * 2;
}

// Asks whether there is room to scroll along the key's axis, not whether the view can still move
// that way, so it holds at the edges as well. The half point ignores rounding, and bouncing alone
// doesn't count.
bool ScrollView::scrollsForKey(int key) const
{
    if (!m_scrollEnabled || !isVisible())
        return false;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        return maximumContentOffset().x() > minimumContentOffset().x() + 0.5;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return maximumContentOffset().y() > minimumContentOffset().y() + 0.5;
    default:
        return false;
    }
}

// Returns whether the key moves the content, so at an edge the answer is false although
// scrollsForKey is true.
bool ScrollView::scrollForKey(int key)
{
    if (!scrollsForKey(key))
        return false;
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    const qreal line = lineScrollDistance();
    // A page leaves one line step of the old content in sight: 568 in a view of 600 with steps of
    // 32. A very low view still moves by a whole step.
    const qreal page = std::max(line, height() - line);
    QPointF target = m_offset;
    switch (key) {
    case Qt::Key_Left: target.rx() -= line; break;
    case Qt::Key_Right: target.rx() += line; break;
    case Qt::Key_Up: target.ry() -= line; break;
    case Qt::Key_Down: target.ry() += line; break;
    case Qt::Key_PageUp: target.ry() -= page; break;
    case Qt::Key_PageDown: target.ry() += page; break;
    case Qt::Key_Home: target.setY(low.y()); break;
    case Qt::Key_End: target.setY(high.y()); break;
    default: return false;
    }
    const QPointF before = m_offset;
    stopScrolling();
    target = clampOffset(target);
    if (m_paging) {
        m_dragStartOffset = m_offset;
        target = pagedTarget(target, target - before);
        startScrollAnimation(target, scrollAnimationMs, true);
        // The animation may not have moved the offset yet, so the answer comes from where it is
        // headed.
        return target != before;
    }
    applyOffset(target);
    return m_offset != before;
}

// The view disposes of the control it replaces, so a caller must not use the old one afterwards;
// null just removes it.
void ScrollView::setRefreshHeader(RefreshControl* control)
{
    if (m_refreshHeader == control)
        return;
    if (m_refreshHeader) {
        // deleteLater leaves the old control alive until the event loop runs, and without this it
        // would still point at a view that no longer counts it as its header.
        m_refreshHeader->m_scrollView = nullptr;
        m_refreshHeader->deleteLater();
    }
    m_refreshHeader = control;
    if (control) {
        control->m_scrollView = this;
        control->m_edge = RefreshControl::Edge::top;
        // Index 0 puts the control beneath the content view, so the content covers it wherever
        // they overlap.
        insertSubview(control, 0);
    }
    layoutRefreshControls();
}

// Replaces and disposes of controls as setRefreshHeader does, for the bottom edge.
void ScrollView::setRefreshFooter(RefreshControl* control)
{
    if (m_refreshFooter == control)
        return;
    if (m_refreshFooter) {
        m_refreshFooter->m_scrollView = nullptr;
        m_refreshFooter->deleteLater();
    }
    m_refreshFooter = control;
    if (control) {
        control->m_scrollView = this;
        control->m_edge = RefreshControl::Edge::bottom;
        insertSubview(control, 0);
    }
    layoutRefreshControls();
}

void ScrollView::layoutRefreshControls()
{
    const qreal width = frame().width();
    // The controls sit just outside the content, where the content view (which its children cannot
    // leave) does not reach; they live in the scroll view itself and follow the offset.
    if (m_refreshHeader)
        m_refreshHeader->setFrame(
            QRectF(0, -m_refreshHeader->height() - m_offset.y(), width, m_refreshHeader->height()));
    if (m_refreshFooter) {
        // Under content shorter than the view the footer sits at the foot of the free area, not
        // straight below the content: content of 200 in a view of 600 without insets puts it at
        // 600. The plain inset is used, so the footer's own refreshing height doesn't shift it.
        const qreal bottom = std::max(m_contentSize.height(), frame().height() - m_inset.top - m_inset.bottom);
        m_refreshFooter->setFrame(QRectF(0, bottom - m_offset.y(), width, m_refreshFooter->height()));
    }
}

// The pull is the distance past the bound, positive outside and zero or negative within: offset
// -50 with a minimum of 0 is a pull of 50. It is measured after the rubber band, so it is less
// than the finger's travel. A control already refreshing is passed over.
void ScrollView::updateRefreshControls(bool released)
{
    if (m_refreshHeader && !m_refreshHeader->isRefreshing()) {
        const qreal pulled = minimumContentOffset().y() - m_offset.y();
        m_refreshHeader->pullChanged(pulled, released);
    }
    if (m_refreshFooter && !m_refreshFooter->isRefreshing()) {
        const qreal pulled = m_offset.y() - maximumContentOffset().y();
        m_refreshFooter->pullChanged(pulled, released);
    }
}

// When a refresh ends its height leaves the inset, and a view resting at -50 eases back to 0.
// During a drag or an animation the offset is left alone; endDrag works out its target from the
// bounds of that moment.
void ScrollView::refreshControlChanged()
{
    layoutRefreshControls();
    if (!m_dragging && !m_decelerating && !m_animating) {
        const QPointF target = clampOffset(m_offset);
        if (target != m_offset)
            setContentOffset(target, true);
    }
}

} // namespace platform
