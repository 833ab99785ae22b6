#include "platform/ui/HorizontalPickerView.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

HorizontalPickerView::HorizontalPickerView(QWidget* parent)
    : View(parent)
{
    font.setPointSizeF(19);
    highlightedFont.setPointSizeF(25);
}

HorizontalPickerView::~HorizontalPickerView() = default;

void HorizontalPickerView::reloadData()
{
    m_titles.clear();
    const int count = dataSource ? std::max(0, dataSource->numberOfItems(this)) : 0;
    for (int i = 0; i < count; ++i)
        m_titles << dataSource->titleForItem(this, i);
    measure();
    if (m_titles.isEmpty())
        m_selected = -1;
    else
        m_selected = std::clamp(m_selected, 0, int(m_titles.size()) - 1);
    m_offset = offsetFor(std::max(m_selected, 0));
    update();
}

void HorizontalPickerView::measure()
{
    // Every item takes the room of its text in the larger of the two fonts, so nothing shifts as it centres.
    const QFontMetricsF plain(font);
    const QFontMetricsF large(highlightedFont);
    m_centres.clear();
    m_widths.clear();
    double x = 0;
    for (const QString& title : std::as_const(m_titles)) {
        const double width
            = std::max(plain.horizontalAdvance(title), large.horizontalAdvance(title)) + interitemSpacing;
        m_centres << x + width / 2;
        m_widths << width;
        x += width;
    }
}

double HorizontalPickerView::offsetFor(int item) const
{
    return m_centres.isEmpty() ? 0 : m_centres.value(std::clamp(item, 0, int(m_centres.size()) - 1));
}

int HorizontalPickerView::nearestItem(double offset) const
{
    int best = -1;
    double distance = 0;
    for (int i = 0; i < m_centres.size(); ++i) {
        const double d = std::abs(m_centres.at(i) - offset);
        if (best < 0 || d < distance) {
            best = i;
            distance = d;
        }
    }
    return best;
}

void HorizontalPickerView::selectItem(int item, bool /*animated*/)
{
    if (m_titles.isEmpty() || item < 0 || item >= m_titles.size())
        return;
    m_selected = item;
    m_offset = offsetFor(item);
    update();
}

double HorizontalPickerView::itemCenterX(int item) const
{
    return bounds().width() / 2 + offsetFor(item) - m_offset;
}

int HorizontalPickerView::itemAt(double x) const
{
    const double content = x - bounds().width() / 2 + m_offset;
    for (int i = 0; i < m_centres.size(); ++i) {
        const double half = m_widths.at(i) / 2;
        if (content >= m_centres.at(i) - half && content < m_centres.at(i) + half)
            return i;
    }
    return -1;
}

void HorizontalPickerView::settle(bool notify)
{
    const int item = nearestItem(m_offset);
    if (item < 0)
        return;
    m_selected = item;
    m_offset = offsetFor(item);
    update();
    if (notify && delegate)
        delegate->didSelectItem(this, item);
}

void HorizontalPickerView::drag(double dx)
{
    if (m_titles.isEmpty())
        return;
    m_offset = std::clamp(m_offset - dx, m_centres.first(), m_centres.last());
    settle(true);
}

QSizeF HorizontalPickerView::intrinsicContentSize() const
{
    return QSizeF(-1, QFontMetricsF(highlightedFont).height() + 16);
}

void HorizontalPickerView::draw(QPainter& painter, const QRectF& rect)
{
    View::draw(painter, rect);
    if (m_titles.isEmpty())
        return;
    const double w = bounds().width();
    const double h = bounds().height();
    QImage strip(QSize(int(std::ceil(w)), int(std::ceil(h))) * 2, QImage::Format_ARGB32_Premultiplied);
    strip.setDevicePixelRatio(2);
    strip.fill(Qt::transparent);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const int centred = nearestItem(m_offset);
        for (int i = 0; i < m_titles.size(); ++i) {
            const double x = itemCenterX(i);
            const double distance = (x - w / 2) / std::max(w / 2, 1.0); // -1 at the left edge, 1 at the right
            if (std::abs(distance) > 1.6)
                continue;
            const bool isCentre = i == centred;
            QFont f = isCentre ? highlightedFont : font;
            QColor color = isCentre ? highlightedTextColor : textColor;
            if (pickerViewStyle == Style::wheel) {
                // A drum seen from the front: items narrow and fade towards the sides.
                const double angle = std::clamp(distance, -1.0, 1.0) * M_PI / 2.4;
                const double squeeze = std::max(0.2, std::cos(angle));
                p.save();
                p.translate(w / 2 + std::sin(angle) * w / 2 * 0.95, h / 2);
                p.scale(squeeze, 1);
                p.setFont(f);
                p.setPen(color);
                p.drawText(QRectF(-w, -h / 2, 2 * w, h), Qt::AlignCenter, m_titles.at(i));
                p.restore();
            } else {
                p.setFont(f);
                p.setPen(color);
                p.drawText(QRectF(x - w, 0, 2 * w, h), Qt::AlignCenter, m_titles.at(i));
            }
        }
        if (!maskDisabled) {
            // The edge fade: the sides dissolve into what lies behind the strip.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QLinearGradient fade(0, 0, w, 0);
            fade.setColorAt(0, QColor(0, 0, 0, 0));
            fade.setColorAt(0.3, QColor(0, 0, 0, 255));
            fade.setColorAt(0.7, QColor(0, 0, 0, 255));
            fade.setColorAt(1, QColor(0, 0, 0, 0));
            p.fillRect(QRectF(0, 0, w, h), fade);
        }
    }
    painter.drawImage(QPointF(0, 0), strip);
}

void HorizontalPickerView::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_dragged = false;
    m_pressX = event->position().x();
    m_pressOffset = m_offset;
    event->accept();
}

void HorizontalPickerView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || m_titles.isEmpty())
        return;
    const double dx = event->position().x() - m_pressX;
    if (std::abs(dx) > 4)
        m_dragged = true;
    if (m_dragged) {
        m_offset = std::clamp(m_pressOffset - dx, m_centres.first(), m_centres.last());
        update();
    }
    event->accept();
}

void HorizontalPickerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragged) {
        settle(true);
    } else {
        const int item = itemAt(event->position().x());
        if (item >= 0) {
            selectItem(item);
            if (delegate)
                delegate->didSelectItem(this, item);
        }
    }
    event->accept();
}

void HorizontalPickerView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    const int steps = (std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y()) / 120;
    if (steps == 0 || m_titles.isEmpty())
        return;
    const int target = std::clamp(std::max(m_selected, 0) - steps, 0, int(m_titles.size()) - 1);
    if (target != m_selected) {
        selectItem(target);
        if (delegate)
            delegate->didSelectItem(this, target);
    }
    event->accept();
}

} // namespace platform
