#include "platform/ui/PickerView.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <cmath>

namespace platform {

PickerView::PickerView(QWidget* parent)
    : View(parent)
{
    resize(320, int(defaultHeight));
}

PickerView::~PickerView()
{
    for (const Wheel& w : m_wheels)
        if (w.ticker)
            AnimationClock::removeTicker(w.ticker);
}

void PickerView::setDataSource(PickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    update();
}

int PickerView::numberOfRows(int component) const
{
    return component >= 0 && component < numberOfComponents() ? m_wheels.at(component).rows : 0;
}

void PickerView::reloadAllComponents()
{
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponents(this)) : 0;
    while (m_wheels.size() > count) {
        if (m_wheels.last().ticker)
            AnimationClock::removeTicker(m_wheels.last().ticker);
        m_wheels.removeLast();
    }
    while (m_wheels.size() < count)
        m_wheels.append(Wheel {});
    for (int c = 0; c < count; ++c)
        reloadComponent(c);
    update();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    Wheel& w = m_wheels[component];
    w.rows = m_dataSource ? std::max(0, m_dataSource->numberOfRows(this, component)) : 0;
    w.wraps = m_wrapAll || m_wrapSetting.value(component, false);
    w.selected = w.rows ? std::clamp(w.selected, 0, w.rows - 1) : 0;
    if (w.ticker) {
        AnimationClock::removeTicker(w.ticker);
        w.ticker = 0;
    }
    w.position = w.selected;
    update();
}

int PickerView::selectedRow(int component) const
{
    if (component < 0 || component >= numberOfComponents() || m_wheels.at(component).rows == 0)
        return -1;
    return m_wheels.at(component).selected;
}

bool PickerView::wraps(int component) const
{
    return component >= 0 && component < numberOfComponents() && m_wheels.at(component).wraps;
}

void PickerView::setWraps(bool wraps, int component)
{
    if (component < 0) {
        m_wrapAll = wraps;
        m_wrapSetting.clear();
        for (Wheel& w : m_wheels)
            w.wraps = wraps;
    } else {
        while (m_wrapSetting.size() <= component)
            m_wrapSetting.append(false);
        m_wrapSetting[component] = wraps;
        if (component < numberOfComponents())
            m_wheels[component].wraps = wraps || m_wrapAll;
    }
    update();
}

double PickerView::rowHeight(int component) const
{
    const double h = m_delegate ? m_delegate->rowHeight(const_cast<PickerView*>(this), component) : 32;
    return h > 1 ? h : 32;
}

double PickerView::position(int component) const
{
    return component >= 0 && component < numberOfComponents() ? m_wheels.at(component).position : 0;
}

bool PickerView::isSpinning() const
{
    for (const Wheel& w : m_wheels)
        if (w.ticker)
            return true;
    return false;
}

QRectF PickerView::componentRect(int component) const
{
    const int n = numberOfComponents();
    if (component < 0 || component >= n)
        return {};
    const double margin = 8, gap = 4;
    QList<double> widths;
    double fixed = 0;
    int flexible = 0;
    for (int c = 0; c < n; ++c) {
        const double w = m_delegate ? m_delegate->widthForComponent(const_cast<PickerView*>(this), c) : 0;
        widths.append(std::max(0.0, w));
        fixed += widths.last();
        if (widths.last() <= 0)
            ++flexible;
    }
    const double available = width() - 2 * margin - gap * (n - 1);
    const double each = flexible ? std::max(0.0, available - fixed) / flexible : 0;
    double total = 0;
    for (double& w : widths) {
        if (w <= 0)
            w = each;
        total += w;
    }
    double x = (width() - total - gap * (n - 1)) / 2;
    for (int c = 0; c < component; ++c)
        x += widths.at(c) + gap;
    return QRectF(x, 0, widths.at(component), height());
}

int PickerView::componentAt(const QPointF& point) const
{
    for (int c = 0; c < numberOfComponents(); ++c) {
        const QRectF r = componentRect(c).adjusted(-2, 0, 2, 0);
        if (point.x() >= r.left() && point.x() < r.right())
            return c;
    }
    return -1;
}

int PickerView::rowFor(const Wheel& w, double position) const
{
    if (w.rows == 0)
        return 0;
    const long long r = std::llround(position);
    if (w.wraps)
        return int(((r % w.rows) + w.rows) % w.rows);
    return int(std::clamp<long long>(r, 0, w.rows - 1));
}

double PickerView::clampPosition(const Wheel& w, double position) const
{
    if (w.wraps || w.rows == 0)
        return position;
    return std::clamp(position, 0.0, double(w.rows - 1));
}

void PickerView::selectRow(int row, int component, bool animated)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    Wheel& w = m_wheels[component];
    if (w.rows == 0)
        return;
    row = std::clamp(row, 0, w.rows - 1);
    double target = row;
    if (w.wraps) {
        // The shortest way round to the row.
        const double base = std::floor(w.position / w.rows) * w.rows;
        target = base + row;
        if (target - w.position > w.rows / 2.0)
            target -= w.rows;
        else if (w.position - target > w.rows / 2.0)
            target += w.rows;
    }
    settle(component, target, animated, false);
}

void PickerView::settle(int component, double target, bool animated, bool notify)
{
    Wheel& w = m_wheels[component];
    if (w.ticker) {
        AnimationClock::removeTicker(w.ticker);
        w.ticker = 0;
    }
    target = clampPosition(w, std::round(target));
    if (!animated || AnimationClock::isInstant() || !View::animationsEnabled() || w.position == target) {
        w.position = target;
        finishSettle(component, notify);
        return;
    }
    const double from = w.position;
    const double start = AnimationClock::now();
    const double duration = std::clamp(std::abs(target - from) * 60.0, 150.0, 450.0);
    QPointer<PickerView> self(this);
    w.ticker = AnimationClock::addTicker([self, component, from, target, start, duration, notify](double now) {
        if (!self || component >= self->numberOfComponents())
            return;
        Wheel& wheel = self->m_wheels[component];
        const double t = std::clamp((now - start) / duration, 0.0, 1.0);
        const double eased = 1 - std::pow(1 - t, 3);
        wheel.position = from + (target - from) * eased;
        self->update();
        if (t >= 1) {
            AnimationClock::removeTicker(wheel.ticker);
            wheel.ticker = 0;
            wheel.position = target;
            self->finishSettle(component, notify);
        }
    });
    update();
}

void PickerView::finishSettle(int component, bool notify)
{
    Wheel& w = m_wheels[component];
    const int row = rowFor(w, w.position);
    const bool changed = row != w.selected;
    w.selected = row;
    // Keep an endless wheel's position small; the rows on screen stay the same.
    if (w.wraps && w.rows > 0)
        w.position = row;
    update();
    if (notify && changed) {
        QPointer<PickerView> self(this);
        if (m_delegate)
            m_delegate->didSelectRow(this, row, component);
        if (self)
            Q_EMIT rowSelected(row, component);
    }
}

void PickerView::spin(int component, double rows)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    Wheel& w = m_wheels[component];
    w.position = clampPosition(w, w.position + rows);
    settle(component, w.position, true, true);
}

AttributedString PickerView::titleFor(int row, int component) const
{
    auto* self = const_cast<PickerView*>(this);
    if (m_delegate) {
        if (auto attributed = m_delegate->attributedTitleForRow(self, row, component))
            return *attributed;
        return AttributedString(m_delegate->titleForRow(self, row, component));
    }
    return AttributedString(QString::number(row));
}

void PickerView::mousePressEvent(QMouseEvent* event)
{
    const int c = componentAt(event->position());
    if (event->button() != Qt::LeftButton || c < 0 || m_wheels.at(c).rows == 0) {
        event->ignore();
        return;
    }
    event->accept();
    Wheel& w = m_wheels[c];
    if (w.ticker) {
        AnimationClock::removeTicker(w.ticker);
        w.ticker = 0;
    }
    m_dragComponent = c;
    m_pressPoint = event->position();
    m_pressPosition = w.position;
    m_dragged = false;
}

void PickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0)
        return;
    const double dy = event->position().y() - m_pressPoint.y();
    if (std::abs(dy) > 4)
        m_dragged = true;
    if (!m_dragged)
        return;
    Wheel& w = m_wheels[m_dragComponent];
    // Dragging up brings later rows into the middle.
    w.position = clampPosition(w, m_pressPosition - dy / rowHeight(m_dragComponent));
    update();
}

void PickerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragComponent < 0)
        return;
    const int c = m_dragComponent;
    m_dragComponent = -1;
    Wheel& w = m_wheels[c];
    if (m_dragged) {
        settle(c, w.position, true, true);
        return;
    }
    // A tap on a row above or below the selection turns to it.
    const double offset = (event->position().y() - height() / 2.0) / rowHeight(c);
    settle(c, w.position + std::round(offset), true, true);
}

void PickerView::wheelEvent(QWheelEvent* event)
{
    const int c = componentAt(event->position());
    if (c < 0 || m_wheels.at(c).rows == 0) {
        event->ignore();
        return;
    }
    event->accept();
    const int steps = -event->angleDelta().y() / 120;
    if (steps != 0)
        spin(c, steps);
}

QSizeF PickerView::sizeThatFits(const QSizeF& size) const
{
    return QSizeF(size.width() > 0 ? size.width() : 320, defaultHeight);
}

QSizeF PickerView::intrinsicContentSize() const
{
    return QSizeF(-1, defaultHeight);
}

void PickerView::draw(QPainter& painter, const QRectF&)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const double mid = height() / 2.0;
    const double bandHeight = numberOfComponents() ? rowHeight(0) : 32;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(118, 118, 128, 31));
    painter.drawRoundedRect(QRectF(8, mid - bandHeight / 2, width() - 16, bandHeight), 8, 8);

    for (int c = 0; c < numberOfComponents(); ++c) {
        const Wheel& w = m_wheels.at(c);
        if (w.rows == 0)
            continue;
        const QRectF column = componentRect(c);
        const double rh = rowHeight(c);
        const double radius = height() / 2.0;
        const int reach = int(std::ceil(radius / rh)) + 1;
        const long long centre = std::llround(w.position);
        painter.save();
        painter.setClipRect(column.adjusted(-4, 0, 4, 0));
        for (long long k = centre - reach; k <= centre + reach; ++k) {
            int row;
            if (w.wraps)
                row = int(((k % w.rows) + w.rows) % w.rows);
            else if (k < 0 || k >= w.rows)
                continue;
            else
                row = int(k);
            // Rows lie on a drum: spacing shrinks and they fade towards the top and bottom.
            const double angle = (k - w.position) * rh / radius;
            if (std::abs(angle) >= M_PI / 2)
                continue;
            const double y = mid + std::sin(angle) * radius;
            const double squash = std::cos(angle);
            AttributedString title = titleFor(row, c);
            TextAttributes base;
            base.font = Appearance::systemFont(21);
            base.foregroundColor = Appearance::label();
            AttributedString shown(title.string(), base);
            for (const auto& run : title.runs()) {
                TextAttributes a = base;
                a.merge(run.attributes);
                if (!a.paragraphStyle) {
                    ParagraphStyle style;
                    style.alignment = TextAlignment::Center;
                    a.paragraphStyle = style;
                }
                shown.setAttributes(a, run.range);
            }
            painter.save();
            painter.setOpacity(std::max(0.0, squash * squash) * (std::abs(k - w.position) < 0.5 ? 1.0 : 0.55));
            painter.translate(column.left(), y);
            painter.scale(1.0, std::max(0.05, squash));
            const QRectF cell(4, -rh / 2, column.width() - 8, rh);
            Label::drawFitted(painter, Label::fit(shown, cell.size(), 1, LineBreakMode::TruncateTail, true, 0.6), cell);
            painter.restore();
        }
        painter.restore();
    }
}

} // namespace platform
