#include "platform/ui/TableViewHeaderFooterView.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>

#include <cmath>

namespace platform {

TableViewHeaderFooterView::TableViewHeaderFooterView(const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(QColor(247, 247, 247));
    m_contentView = new View(this);
}

QLabel* TableViewHeaderFooterView::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = m_textLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(109, 109, 114));
        m_textLabel->setPalette(pal);
        m_textLabel->show();
        setNeedsLayout();
    }
    return m_textLabel;
}

void TableViewHeaderFooterView::layoutSubviews()
{
    m_contentView->setFrame(bounds());
    if (!m_textLabel)
        return;
    const int height = int(bounds().height());
    m_textLabel->setGeometry(QRect(15, 0, std::max(0, int(bounds().width()) - 30), height));
    fitTitleToHeight(height);
}

// A header lower than its title's line (a list's 15-point letter headers) would draw the letters over its
// edges, onto the row below: the title then takes the largest size whose line fits with a point to spare
// above and below. The label's own font (as given, or as changed since) is kept for the headers it fits.
void TableViewHeaderFooterView::fitTitleToHeight(int height)
{
    if (!m_fittedFont || m_textLabel->font() != *m_fittedFont)
        m_titleFont = m_textLabel->font();
    QFont font = m_titleFont;
    const qreal room = std::max(0, height - 2);
    const qreal line = QFontMetricsF(font).height();
    if (line > room && room > 0) {
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
        int fitted = std::max(6, int(std::floor(size * room / line)));
        font.setPixelSize(fitted);
        while (fitted > 6 && QFontMetricsF(font).height() > room)
            font.setPixelSize(--fitted);
    }
    if (m_textLabel->font() != font)
        m_textLabel->setFont(font);
    m_fittedFont = m_textLabel->font();
}

} // namespace platform
