#pragma once

#include "platform/ui/Control.h"

namespace platform {

// A row of dots for the pages of a pager, the current one emphasised. A tap to the right of the current dot
// moves one page on, to the left one back, and sends valueChanged.
class PageControl : public Control
{
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);
    ~PageControl() override;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return m_tint.isValid() ? m_tint : QColor(0, 0, 0, 56); }
    void setPageIndicatorTintColor(const QColor& color);
    QColor currentPageIndicatorTintColor() const
    {
        return m_currentTint.isValid() ? m_currentTint : QColor(0, 0, 0, 200);
    }
    void setCurrentPageIndicatorTintColor(const QColor& color);

    QRectF dotRect(int page) const;
    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    void endTracking(const QPointF& point, bool inside) override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    void updateVisibility();

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_tint;
    QColor m_currentTint;
};

} // namespace platform
