#include "platform/ui/PageControl.h"

#include <QPainter>

namespace platform {

namespace {
constexpr double dot = 8;
constexpr double gap = 9;
} // namespace

PageControl::PageControl(QWidget* parent)
    : Control(parent)
{
    resize(120, 26);
}

PageControl::~PageControl() = default;

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    invalidateIntrinsicContentSize();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    if (m_hidesForSinglePage)
        setHidden(m_pages <= 1);
}

void PageControl::setPageIndicatorTintColor(const QColor& color)
{
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color)
{
    m_currentTint = color;
    update();
}

QRectF PageControl::dotRect(int page) const
{
    const double total = m_pages * dot + std::max(0, m_pages - 1) * gap;
    const double x = (width() - total) / 2 + page * (dot + gap);
    return QRectF(x, (height() - dot) / 2, dot, dot);
}

QSizeF PageControl::sizeThatFits(const QSizeF&) const
{
    return QSizeF(std::max(0, m_pages) * (dot + gap) + 16, 26);
}

QSizeF PageControl::intrinsicContentSize() const
{
    return sizeThatFits({});
}

void PageControl::endTracking(const QPointF& point, bool inside)
{
    if (!inside || m_pages <= 1)
        return;
    const double currentX = dotRect(m_current).center().x();
    const int next = std::clamp(point.x() > currentX ? m_current + 1 : m_current - 1, 0, m_pages - 1);
    if (next == m_current)
        return;
    m_current = next;
    update();
    sendActions(ControlEvent::valueChanged);
}

void PageControl::draw(QPainter& painter, const QRectF&)
{
    if (m_hidesForSinglePage && m_pages <= 1)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? currentPageIndicatorTintColor() : pageIndicatorTintColor());
        painter.drawEllipse(dotRect(i));
    }
}

} // namespace platform
