#include "platform/ui/TableViewHeaderFooterView.h"

#include <QLabel>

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
    if (m_textLabel)
        m_textLabel->setGeometry(QRect(15, 0, std::max(0, int(bounds().width()) - 30), int(bounds().height())));
}

} // namespace platform
