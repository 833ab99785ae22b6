/*
 * Draws a row of titled or pictured segments and lets the user pick one. The state is a list of
 * segments with a selected index and a pressed index; tracking moves the pressed index while the
 * finger is down and settles the selection on release. segmentRect is the one source of geometry,
 * used by both hit testing and drawing, and segmentState is the one source of appearance, used to
 * choose text attributes, backgrounds and dividers. Methods that add or remove segments must keep
 * the selected index on the same segment.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Label.h"

#include <QPainter>

namespace platform {

SegmentedControl::SegmentedControl(QWidget* parent)
    : Control(parent)
{
    resize(200, 32);
}

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : SegmentedControl(parent)
{
    for (const QString& t : titles)
        insertSegment(t, numberOfSegments());
}

SegmentedControl::~SegmentedControl() = default;

void SegmentedControl::insertSegment(const QString& title, int index)
{
    Segment s;
    s.title = title;
    // An index past either end is brought to the nearest end rather than refused, so a large index
    // appends.
    index = std::clamp(index, 0, numberOfSegments());
    m_segments.insert(index, s);
    // Keeps the selection on the segment it was on: with segment 1 selected, inserting at 1 moves
    // the selection to 2, while inserting at 2 leaves it alone.
    if (m_selected >= index)
        ++m_selected;
    invalidateIntrinsicContentSize();
    update();
}

void SegmentedControl::insertSegment(const QImage& image, int index)
{
    Segment s;
    s.image = image;
    index = std::clamp(index, 0, numberOfSegments());
    m_segments.insert(index, s);
    if (m_selected >= index)
        ++m_selected;
    update();
}

void SegmentedControl::removeSegment(int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments.removeAt(index);
    // Removing the selected segment clears the selection instead of passing it to a neighbour.
    // Removing an earlier one shifts it down: selected 2 becomes 1 when segment 0 goes. No
    // valueChanged is sent in either case.
    if (m_selected == index)
        m_selected = noSegment;
    else if (m_selected > index)
        --m_selected;
    update();
}

void SegmentedControl::removeAllSegments()
{
    m_segments.clear();
    m_selected = noSegment;
    update();
}

QString SegmentedControl::titleForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments.at(index).title : QString();
}

void SegmentedControl::setTitle(const QString& title, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments[index].title = title;
    // A segment shows a title or an image, not both. draw looks at the image first, so an old
    // image left here would hide the new title.
    m_segments[index].image = QImage();
    invalidateIntrinsicContentSize();
    update();
}

QImage SegmentedControl::imageForSegment(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments.at(index).image : QImage();
}

void SegmentedControl::setImage(const QImage& image, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments[index].image = image;
    m_segments[index].title.clear();
    update();
}

bool SegmentedControl::isSegmentEnabled(int index) const
{
    // An index out of range counts as disabled, which lets continueTracking pass on the result of
    // segmentAt without checking it first.
    return index >= 0 && index < numberOfSegments() && m_segments.at(index).enabled;
}

void SegmentedControl::setSegmentEnabled(bool enabled, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    m_segments[index].enabled = enabled;
    update();
}

QColor SegmentedControl::segmentTintColor(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_segments.at(index).tint : QColor();
}

void SegmentedControl::setSegmentTintColor(const QColor& color, int index)
{
    if (index < 0 || index >= numberOfSegments() || m_segments.at(index).tint == color)
        return;
    m_segments[index].tint = color;
    update();
}

QString SegmentedControl::segmentAccessibilityLabel(int index) const
{
    if (index < 0 || index >= numberOfSegments())
        return {};
    const Segment& s = m_segments.at(index);
    // Falls back to the title. setImage clears the title, so a segment with an image needs a label
    // of its own to have one here.
    return s.accessibilityLabel.isEmpty() ? s.title : s.accessibilityLabel;
}

void SegmentedControl::setSegmentAccessibilityLabel(const QString& label, int index)
{
    if (index >= 0 && index < numberOfSegments())
        m_segments[index].accessibilityLabel = label;
}

void SegmentedControl::setWidth(double width, int index)
{
    if (index < 0 || index >= numberOfSegments())
        return;
    // Zero, or a negative width raised to zero, makes the segment flexible: segmentRect then gives
    // it a share of the space left over.
    m_segments[index].width = std::max(0.0, width);
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index out of range clears the selection. Setting it from code sends no valueChanged
    // action; only accessibility is told, and only when the index really changes.
    if (index < noSegment || index >= numberOfSegments())
        index = noSegment;
    const bool changed = index != m_selected;
    m_selected = index;
    if (changed)
        Accessibility::selectionChanged(this);
    update();
}

void SegmentedControl::setTitleTextAttributes(const TextAttributes& attributes, ControlState state)
{
    m_attributes.insert(int(state), attributes);
    invalidateIntrinsicContentSize();
    update();
}

void SegmentedControl::setBackgroundImage(const QImage& image, ControlState state)
{
    // A null image removes the entry, so that draw falls back to the background for the normal
    // state.
    if (image.isNull())
        m_backgrounds.remove(int(state));
    else
        m_backgrounds.insert(int(state), image);
    update();
}

void SegmentedControl::setDividerImage(const QImage& image, ControlState left, ControlState right)
{
    // A null image is stored, not removed. draw then finds it for this pair of states and leaves
    // the divider out, instead of falling back to the one for two normal segments.
    m_dividers.insert(dividerKey(left, right), image);
    update();
}

void SegmentedControl::setSelectedSegmentTintColor(const QColor& color)
{
    m_selectedTint = color;
    update();
}

QRectF SegmentedControl::segmentRect(int index) const
{
    const int n = numberOfSegments();
    if (index < 0 || index >= n)
        return {};
    // Fixed widths are taken first and the flexible segments share the rest equally. With a
    // control 200 wide and widths 80, 0 and 0, each flexible segment gets 60, so segment 2 starts
    // at 140. If the fixed widths use up the control, the share is 0.
    double fixed = 0;
    int flexible = 0;
    for (const Segment& s : m_segments) {
        fixed += s.width;
        if (s.width <= 0)
            ++flexible;
    }
    const double each = flexible ? std::max(0.0, width() - fixed) / flexible : 0;
    double x = 0;
    for (int i = 0; i < index; ++i)
        x += m_segments.at(i).width > 0 ? m_segments.at(i).width : each;
    const double w = m_segments.at(index).width > 0 ? m_segments.at(index).width : each;
    return QRectF(x, 0, w, height());
}

int SegmentedControl::segmentAt(const QPointF& point) const
{
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QRectF r = segmentRect(i);
        // The right edge is excluded, so a point on a boundary belongs to the segment on its
        // right: with two equal segments in 200 points, x = 100 hits segment 1. Only x is tested;
        // callers that care about the height check the bounds themselves.
        if (point.x() >= r.left() && point.x() < r.right())
            return i;
    }
    // A point at or beyond the right edge counts as the last segment, while one left of the
    // control hits none.
    if (numberOfSegments() > 0 && point.x() >= width())
        return numberOfSegments() - 1;
    return noSegment;
}

ControlState SegmentedControl::segmentState(int index) const
{
    // The order of the tests sets the priority. Disabled wins over everything, and a pressed
    // segment that is already selected stays selected rather than highlighted.
    if (!isEnabled() || !isSegmentEnabled(index))
        return ControlState::disabled;
    if (index == m_pressed && index != m_selected)
        return ControlState::highlighted;
    if (index == m_selected)
        return ControlState::selected;
    return ControlState::normal;
}

AttributedString SegmentedControl::segmentTitle(int index) const
{
    const ControlState state = segmentState(index);
    TextAttributes a;
    a.font = Appearance::systemFont(13, state == ControlState::selected ? QFont::DemiBold : QFont::Medium);
    a.foregroundColor = state == ControlState::disabled ? QColor(60, 60, 67, 76) : Appearance::label();
    // Attributes are layered: the built-in font and colour, then those set for the normal state,
    // then those for the segment's own state. A font set only for normal therefore also serves a
    // selected segment.
    a.merge(m_attributes.value(int(ControlState::normal)));
    if (state != ControlState::normal)
        a.merge(m_attributes.value(int(state)));
    return AttributedString(titleForSegment(index), a);
}

bool SegmentedControl::beginTracking(const QPointF& point)
{
    const int index = segmentAt(point);
    if (index == noSegment || !isSegmentEnabled(index))
        return false;
    m_pressed = index;
    update();
    return true;
}

bool SegmentedControl::continueTracking(const QPointF& point)
{
    const int index = segmentAt(point);
    // The highlight follows the finger from segment to segment. It goes out over a disabled
    // segment or outside the control and returns when the finger does.
    m_pressed = rect().contains(point.toPoint()) && isSegmentEnabled(index) ? index : noSegment;
    update();
    return true;
}

void SegmentedControl::endTracking(const QPointF& point, bool)
{
    // The bounds are checked first because segmentAt ignores the height and counts points past the
    // right edge as the last segment; a release outside must choose nothing.
    const int index = rect().contains(point.toPoint()) ? segmentAt(point) : noSegment;
    m_pressed = noSegment;
    update();
    if (index == noSegment || !isSegmentEnabled(index))
        return;
    if (m_momentary) {
        // The index is set only while the actions run, so that a handler can read which segment
        // was tapped. As this comes before the test for an unchanged index, repeated taps on one
        // segment each send valueChanged.
        m_selected = index;
        sendActions(ControlEvent::valueChanged);
        m_selected = noSegment;
        update();
        return;
    }
    // A tap on the segment already selected changes nothing, so it is reported by its own signal
    // and not as valueChanged.
    if (index == m_selected) {
        Q_EMIT selectedSegmentTapped(index);
        return;
    }
    m_selected = index;
    update();
    sendActions(ControlEvent::valueChanged);
}

void SegmentedControl::cancelTracking()
{
    m_pressed = noSegment;
    update();
}

QSizeF SegmentedControl::sizeThatFits(const QSizeF&) const
{
    double widest = 0;
    for (int i = 0; i < numberOfSegments(); ++i) {
        const QImage image = imageForSegment(i);
        const double w = image.isNull() ? segmentTitle(i).layoutSize(0, false).width()
                                        : image.width() / std::max(1.0, image.devicePixelRatio());
        widest = std::max(widest, w);
    }
    // Room is reckoned as if each segment were as wide as the widest, plus 24 points of padding: a
    // widest title of 40 in three segments gives 64 * 3 = 192. The count is taken as at least 1,
    // so an empty control still has a width.
    return QSizeF(std::ceil((widest + 24) * std::max(1, numberOfSegments())), 32);
}

QSizeF SegmentedControl::intrinsicContentSize() const
{
    return sizeThatFits({});
}

void SegmentedControl::draw(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int n = numberOfSegments();
    if (usesImages()) {
        for (int i = 0; i < n; ++i) {
            const ControlState s = segmentState(i);
            QImage bg = m_backgrounds.value(int(s), m_backgrounds.value(int(ControlState::normal)));
            if (!bg.isNull())
                painter.drawImage(segmentRect(i), bg);
        }
        for (int i = 0; i + 1 < n; ++i) {
            QImage divider = m_dividers.value(dividerKey(segmentState(i), segmentState(i + 1)),
                m_dividers.value(dividerKey(ControlState::normal, ControlState::normal)));
            if (divider.isNull())
                continue;
            const double w = std::max(1.0, divider.width() / std::max(1.0, divider.devicePixelRatio()));
            const QRectF r = segmentRect(i);
            // The divider is centred on the boundary, half over each neighbour, and so is drawn
            // after the backgrounds.
            painter.drawImage(QRectF(r.right() - w / 2, 0, w, height()), divider);
        }
    } else {
        const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(118, 118, 128, 31));
        painter.drawRoundedRect(track, 9, 9);
        for (int i = 0; i + 1 < n; ++i) {
            // No separator is drawn on either side of the selected segment, where the pill's own
            // edges mark the boundary.
            if (i == m_selected || i + 1 == m_selected)
                continue;
            const QRectF r = segmentRect(i);
            painter.fillRect(QRectF(r.right() - 0.5, height() * 0.25, 1, height() * 0.5), QColor(142, 142, 147, 77));
        }
        if (m_selected >= 0 && m_selected < n) {
            const QRectF pill = segmentRect(m_selected).adjusted(2, 2, -2, -2);
            painter.setBrush(QColor(0, 0, 0, 16));
            // The shadow goes down before the pill, which covers all but its rim. In a control 32
            // high the pill spans 2 to 30 and the shadow 2.5 to 32.
            painter.drawRoundedRect(pill.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 1), 7.5, 7.5);
            painter.setBrush(m_selectedTint.isValid() ? m_selectedTint : QColor(Qt::white));
            painter.drawRoundedRect(pill, 7, 7);
        }
        if (m_pressed >= 0 && m_pressed != m_selected) {
            painter.setBrush(QColor(118, 118, 128, 24));
            painter.drawRoundedRect(segmentRect(m_pressed).adjusted(2, 2, -2, -2), 7, 7);
        }
    }
    for (int i = 0; i < n; ++i) {
        const QRectF r = segmentRect(i).adjusted(6, 0, -6, 0);
        const QImage image = imageForSegment(i);
        if (!image.isNull()) {
            const QSizeF s = QSizeF(image.size()) / std::max(1.0, image.devicePixelRatio());
            QImage shown = image;
            // Images are recoloured only in the built-in look; with custom images they keep their
            // own colours. Disabled grey comes before the segment's tint, and the tint before the
            // label colour.
            if (!usesImages())
                shown = templateImage(image,
                    segmentState(i) == ControlState::disabled ? QColor(60, 60, 67, 76)
                        : m_segments.at(i).tint.isValid()     ? m_segments.at(i).tint
                                                              : Appearance::label());
            painter.drawImage(
                geometry::aspectFit(s, QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s).intersected(r)),
                shown);
            continue;
        }
        AttributedString title = segmentTitle(i);
        TextAttributes centre;
        if (m_segments.at(i).tint.isValid() && segmentState(i) != ControlState::disabled)
            centre.foregroundColor = m_segments.at(i).tint;
        ParagraphStyle style;
        style.alignment = TextAlignment::Center;
        centre.paragraphStyle = style;
        // Added last, over the whole title, so a segment's tint replaces the colour from the state
        // attributes. A disabled segment keeps its own colour.
        title.addAttributes(centre, { 0, title.length() });
        const Label::Fitted fitted = Label::fit(title, r.size(), 1, LineBreakMode::TruncateTail, false, 1);
        Label::drawFitted(painter, fitted, r);
    }
}

} // namespace platform
