/*
 * Lays its arranged views out in a row or column and draws optional separator lines in the gaps.
 * Every change to the list or the layout settings goes through changed(), which asks for a new
 * layout; an event filter on the arranged views leads there as well when one is shown, hidden or
 * wants a new layout. layoutSubviews() works out sizes along the axis, then start positions, then
 * frames, and records the separator rectangles that draw() fills. Hidden views take no part in
 * layout or measuring.
 */
#include "platform/ui/StackView.h"

#include <QEvent>
#include <QPainter>

namespace platform {

StackView::StackView(QWidget* parent)
    : View(parent)
{
}

StackView::StackView(const QList<QWidget*>& views, QWidget* parent)
    : View(parent)
{
    for (QWidget* v : views)
        addArrangedSubview(v);
}

StackView::~StackView()
{
    // Entries can be null, so each is tested before its filter is removed.
    for (const auto& v : m_arranged)
        if (v)
            v->removeEventFilter(this);
}

QList<QWidget*> StackView::arrangedSubviews() const
{
    QList<QWidget*> out;
    for (const auto& v : m_arranged)
        if (v)
            out.append(v);
    return out;
}

void StackView::addArrangedSubview(QWidget* view)
{
    insertArrangedSubview(view, int(m_arranged.size()));
}

void StackView::insertArrangedSubview(QWidget* view, int index)
{
    if (!view)
        return;
    // Taking the view out first makes a second insertion a move, not a duplicate. The index then
    // counts in the list without it: inserting A at 2 into A, B, C gives B, C, A.
    m_arranged.removeAll(view);
    m_arranged.removeAll(nullptr);
    // Limited after the removals, since the list may have become shorter than the index the caller
    // worked out.
    m_arranged.insert(std::clamp<qsizetype>(index, 0, m_arranged.size()), view);
    if (view->parentWidget() != this)
        addSubview(view);
    // Qt keeps a filter object just once per watched object, so installing it again for a moved
    // view does not double the events.
    view->installEventFilter(this);
    changed();
}

void StackView::removeArrangedSubview(QWidget* view)
{
    if (!view || !m_arranged.contains(view))
        return;
    // The view leaves the arrangement but stays a child, still visible where it was;
    // removeAllArrangedSubviews() goes further and deletes its views.
    m_arranged.removeAll(view);
    view->removeEventFilter(this);
    changed();
}

void StackView::removeAllArrangedSubviews()
{
    // Taken before the list is cleared, because the views are still needed for the steps below.
    const QList<QWidget*> views = arrangedSubviews();
    m_arranged.clear();
    for (QWidget* v : views) {
        // The filter goes first, so that hiding the view does not come back through eventFilter().
        v->removeEventFilter(this);
        v->hide();
        // Deletion waits for the event loop, which lets a view's own handler lead to this call.
        v->deleteLater();
    }
    changed();
}

void StackView::changed()
{
    invalidateIntrinsicContentSize();
    setNeedsLayout();
    update();
}

void StackView::setAxis(Axis axis)
{
    m_axis = axis;
    changed();
}

void StackView::setSpacing(double spacing)
{
    m_spacing = spacing;
    changed();
}

void StackView::setAlignment(Alignment alignment)
{
    m_alignment = alignment;
    changed();
}

void StackView::setDistribution(Distribution distribution)
{
    m_distribution = distribution;
    changed();
}

void StackView::setLayoutMargins(const EdgeInsets& margins)
{
    m_margins = margins;
    changed();
}

void StackView::setShowsSeparators(bool shows)
{
    m_separators = shows;
    // Separators take up no room in the layout, so a repaint is enough.
    update();
}

void StackView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    update();
}

void StackView::setSeparatorThickness(double thickness)
{
    m_separatorThickness = thickness;
    placeFixedLengthSeparators();
    changed();
}

void StackView::setSeparatorLength(double length)
{
    m_separatorLength = length;
    placeFixedLengthSeparators();
    changed();
}

void StackView::placeFixedLengthSeparators()
{
    // Without a fixed length, the rectangles recorded by layoutSubviews() stay in use.
    if (m_separatorLength <= 0)
        return;
    // With a fixed length, these lines replace the ones from the layout. They are computed from
    // the frames the views have now, so during a layout this must run after the frames are set.
    m_separatorRects.clear();
    const bool vertical = m_axis == Axis::vertical;
    QWidget* previous = nullptr;
    // Between the views shown only: a hidden one keeps the frame it last had, and a line beside it would
    // cross whatever is laid out there now.
    for (QWidget* view : visibleViews()) {
        if (previous) {
            const auto* pv = qobject_cast<View*>(previous);
            const auto* cv = qobject_cast<View*>(view);
            // Converted to QRectF because QRect::bottom() and right() lie one pixel short of the
            // real edge.
            const QRectF pf = pv ? pv->frame() : QRectF(previous->geometry());
            const QRectF cf = cv ? cv->frame() : QRectF(view->geometry());
            // Each line is centred across the stack: a length of 100 in a frame 300 wide starts at
            // 100.
            m_separatorRects.append(vertical
                    ? QRectF((frame().width() - m_separatorLength) / 2, (pf.bottom() + cf.top()) / 2,
                          m_separatorLength, m_separatorThickness)
                    : QRectF((pf.right() + cf.left()) / 2, (frame().height() - m_separatorLength) / 2,
                          m_separatorThickness, m_separatorLength));
        }
        previous = view;
    }
    update();
}

void StackView::setSeparatorInset(double inset)
{
    m_separatorInset = inset;
    changed();
}

bool StackView::isCollapsed(const QWidget* view)
{
    if (const auto* v = qobject_cast<const View*>(view))
        return v->isHiddenView();
    // isHidden() tells the widget's own state, unlike isVisible(), so views still count while the
    // stack itself is not on screen.
    return view->isHidden();
}

QSizeF StackView::naturalSize(const QWidget* view)
{
    // Width and height fall back separately. A Slider, with an intrinsic size of -1 by 34, gives
    // its present width and a height of 34.
    QSizeF s(-1, -1);
    if (const auto* v = qobject_cast<const View*>(view))
        s = v->intrinsicContentSize();
    else
        s = view->sizeHint();
    // No natural size: the frame it was given stands in.
    if (s.width() < 0)
        s.setWidth(view->width());
    if (s.height() < 0)
        s.setHeight(view->height());
    return s;
}

QList<QWidget*> StackView::visibleViews() const
{
    QList<QWidget*> out;
    for (const auto& v : m_arranged)
        if (v && !isCollapsed(v))
            out.append(v);
    return out;
}

bool StackView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Sent when a child is shown or hidden itself, even while its parent is not visible.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest:
        changed();
        break;
    default:
        break;
    }
    // The event is only observed here and passed on to the base class.
    return View::eventFilter(watched, event);
}

void StackView::layoutSubviews()
{
    const QList<QWidget*> views = visibleViews();
    m_separatorRects.clear();
    const QRectF area = geometry::inset(bounds(), m_margins);
    const bool vertical = m_axis == Axis::vertical;
    const double length = vertical ? area.height() : area.width();
    const double across = vertical ? area.width() : area.height();
    const int n = int(views.size());
    // Leaves early because the code below takes the last size and divides by n.
    if (n == 0) {
        placeFixedLengthSeparators();
        return;
    }
    QList<double> sizes;
    double natural = 0;
    for (QWidget* v : views) {
        const QSizeF s = naturalSize(v);
        sizes.append(std::max(0.0, vertical ? s.height() : s.width()));
        natural += sizes.last();
    }
    double spacing = m_spacing;
    const double totalSpacing = m_spacing * (n - 1);
    switch (m_distribution) {
    case Distribution::fill: {
        // The last view that can stretch takes what is left (or gives up what is missing).
        const double extra = length - natural - totalSpacing;
        // This is simply the last visible view. Sizes 50 and 60 with spacing 10 in a length of 300
        // leave 180 over, so the last becomes 240. When room is missing it shrinks to 0 at most,
        // and the views before it keep their sizes.
        sizes.last() = std::max(0.0, sizes.last() + extra);
        break;
    }
    case Distribution::fillEqually:
        // Three views with spacing 10 in a length of 320 get (320 - 20) / 3 = 100 each.
        for (double& s : sizes)
            s = std::max(0.0, (length - totalSpacing) / n);
        break;
    case Distribution::fillProportionally: {
        const double available = std::max(0.0, length - totalSpacing);
        // Natural sizes 50 and 150 sharing 300 become 75 and 225. If all are 0 the room is split
        // evenly, which also avoids dividing by zero.
        for (double& s : sizes)
            s = natural > 0 ? s / natural * available : available / n;
        break;
    }
    case Distribution::equalSpacing:
        // The set spacing is the minimum: three views of 50 in 300 get gaps of 75. A single view
        // has no gap and keeps its natural size.
        if (n > 1)
            spacing = std::max(m_spacing, (length - natural) / (n - 1));
        break;
    // Sizes stay natural; the positions are worked out below, without the set spacing.
    case Distribution::equalCentering:
        break;
    }
    QList<double> starts;
    if (m_distribution == Distribution::equalCentering && n > 1) {
        // Centres evenly spaced from the first's to the last's.
        const double first = sizes.first() / 2;
        // Sizes 40, 20 and 60 in 300 put the outer centres at 20 and 270 and the middle one at
        // 145, so the second view starts at 135.
        const double last = length - sizes.last() / 2;
        for (int i = 0; i < n; ++i)
            starts.append(first + (last - first) * i / (n - 1) - sizes.at(i) / 2);
    } else {
        double pos = 0;
        for (int i = 0; i < n; ++i) {
            starts.append(pos);
            pos += sizes.at(i) + spacing;
        }
    }
    for (int i = 0; i < n; ++i) {
        QWidget* v = views.at(i);
        const QSizeF s = naturalSize(v);
        // Except with fill, a view keeps its natural size across the axis, cut down to the room
        // there is.
        double crossSize
            = m_alignment == Alignment::fill ? across : std::min(across, vertical ? s.width() : s.height());
        // Stays 0 for any alignment other than center and trailing, which puts the view at the
        // leading edge.
        double crossPos = 0;
        if (m_alignment == Alignment::center)
            crossPos = (across - crossSize) / 2;
        else if (m_alignment == Alignment::trailing)
            crossPos = across - crossSize;
        const QRectF r = vertical ? QRectF(area.left() + crossPos, area.top() + starts.at(i), crossSize, sizes.at(i))
                                  : QRectF(area.left() + starts.at(i), area.top() + crossPos, sizes.at(i), crossSize);
        // A View takes the fractional frame as it is; a plain widget only has whole pixels, so its
        // rectangle is rounded.
        if (auto* view = qobject_cast<View*>(v))
            view->setFrame(r);
        else
            v->setGeometry(r.toRect());
        if (i + 1 < n) {
            const double gapStart = starts.at(i) + sizes.at(i);
            const double gap = starts.at(i + 1) - gapStart;
            // The line's middle lies in the middle of the gap: between 40 and 50, a thickness of 1
            // starts at 44.5.
            const double mid = gapStart + gap / 2 - m_separatorThickness / 2;
            m_separatorRects.append(vertical ? QRectF(area.left() + m_separatorInset, area.top() + mid,
                                        across - 2 * m_separatorInset, m_separatorThickness)
                                             : QRectF(area.left() + mid, area.top() + m_separatorInset,
                                                 m_separatorThickness, across - 2 * m_separatorInset));
        }
    }
    // Runs after the loop because it reads the frames just set.
    placeFixedLengthSeparators();
    update();
}

void StackView::draw(QPainter& painter, const QRectF&)
{
    if (!m_separators)
        return;
    for (const QRectF& r : m_separatorRects)
        painter.fillRect(r, m_separatorColor);
}

// The proposed size is not used; the answer is the natural size plus margins. Two views of 100 by
// 30 and 80 by 40 in a column, with spacing 10 and margins of 5, give 110 by 90.
QSizeF StackView::sizeThatFits(const QSizeF&) const
{
    const QList<QWidget*> views = visibleViews();
    double along = 0, across = 0;
    for (QWidget* v : views) {
        const QSizeF s = naturalSize(v);
        along += m_axis == Axis::vertical ? s.height() : s.width();
        across = std::max(across, m_axis == Axis::vertical ? s.width() : s.height());
    }
    // Without this test an empty stack would subtract one spacing; as it is, just the margins
    // remain.
    if (!views.isEmpty())
        along += m_spacing * (views.size() - 1);
    const QSizeF inner = m_axis == Axis::vertical ? QSizeF(across, along) : QSizeF(along, across);
    return QSizeF(inner.width() + m_margins.left + m_margins.right, inner.height() + m_margins.top + m_margins.bottom);
}

QSizeF StackView::intrinsicContentSize() const
{
    return sizeThatFits({});
}

} // namespace platform
