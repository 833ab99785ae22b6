/*
 * Lays out and paints one table row. A child view holds the labels, while the row itself paints
 * the grey selection, the accessory glyph and the separator. Setters store a value and request a
 * repaint, and a change of accessory or a newly made label also requests layout, because these
 * alter how the width is shared. The swipe offset feeds both layout, which slides the child view,
 * and painting, which shifts the glyph equally.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Accessibility.h"

#include <QLabel>
#include <QPainter>

namespace platform {

namespace {
constexpr qreal accessoryWidth = 34;
}

TableViewCell::TableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
    setBackgroundColor(Qt::white);
    m_contentView = new View(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

QLabel* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        // Presses pass through the label to the view beneath it.
        m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt does not show a child added to an already visible parent by itself, and the label may
        // be first requested then.
        m_textLabel->show();
        setNeedsLayout();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel()
{
    if (!m_detailLabel) {
        m_detailLabel = new QLabel(m_contentView);
        m_detailLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QPalette pal = m_detailLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(142, 142, 147));
        m_detailLabel->setPalette(pal);
        m_detailLabel->show();
        setNeedsLayout();
    }
    return m_detailLabel;
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setAccessoryType(AccessoryType type)
{
    if (type == m_accessory)
        return;
    m_accessory = type;
    setNeedsLayout();
    update();
}

void TableViewCell::setSeparatorInset(const EdgeInsets& inset)
{
    m_separatorInset = inset;
    update();
}

void TableViewCell::setShowsSeparator(bool shows)
{
    m_showsSeparator = shows;
    update();
}

void TableViewCell::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    update();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated);
    // An unchanged state returns here, so accessibility is told of real changes only.
    if (selected == m_selected)
        return;
    // Stored before the notification, so isSelected() already gives the new value while it runs.
    m_selected = selected;
    Accessibility::selectedChanged(this, selected);
    update();
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    Q_UNUSED(animated);
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void TableViewCell::setSwipeOffset(qreal offset)
{
    // Content slides left only: an offset of 20 becomes 0, while -80 stays.
    offset = std::min<qreal>(0, offset);
    if (offset == m_swipeOffset)
        return;
    m_swipeOffset = offset;
    // Laid out at once, so the content frame matches the offset when this returns.
    layoutSubviews();
}

void TableViewCell::layoutSubviews()
{
    const QRectF b = bounds();
    const qreal accessory = m_accessory == AccessoryType::none ? 0 : accessoryWidth;
    // Sliding moves the content without narrowing it; only an accessory takes width, leaving 286
    // of a 320-wide row.
    m_contentView->setFrame(QRectF(m_swipeOffset, 0, std::max<qreal>(0, b.width() - accessory), b.height()));
    const qreal w = m_contentView->frame().width();
    if (m_textLabel) {
        // The detail gets its hint plus 8, at most half the content. With w = 286 and a hint of 60
        // it takes 68, so the text runs from 15 to 210, exactly where the detail starts.
        const qreal detail = m_detailLabel ? std::min<qreal>(w / 2, m_detailLabel->sizeHint().width() + 8) : 0;
        m_textLabel->setGeometry(QRect(15, 0, int(std::max<qreal>(0, w - 15 - detail - 8)), int(b.height())));
    }
    if (m_detailLabel) {
        const qreal dw = std::min<qreal>(w / 2, m_detailLabel->sizeHint().width() + 8);
        m_detailLabel->setGeometry(QRect(int(w - dw - 8), 0, int(dw), int(b.height())));
    }
}

void TableViewCell::draw(QPainter& painter, const QRectF& rect)
{
    Q_UNUSED(rect);
    const QRectF b = bounds();
    // Filled first, so that the glyph and separator stay visible on top.
    if ((m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::none)
        painter.fillRect(b, QColor(217, 217, 217));
    if (m_accessory != AccessoryType::none) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(m_swipeOffset, 0);
        const QPointF c(b.width() - accessoryWidth / 2, b.height() / 2);
        if (m_accessory == AccessoryType::disclosureIndicator) {
            painter.setPen(QPen(QColor(199, 199, 204), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF pts[] = { c + QPointF(-3, -6), c + QPointF(3, 0), c + QPointF(-3, 6) };
            painter.drawPolyline(pts, 3);
        } else {
            painter.setPen(QPen(tintColor(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF pts[] = { c + QPointF(-7, 0), c + QPointF(-2, 5), c + QPointF(7, -6) };
            painter.drawPolyline(pts, 3);
        }
        painter.restore();
    }
    if (m_showsSeparator) {
        // Half a unit up keeps the one-unit line inside the row: at height 44 it covers 43 to 44.
        // Drawn after restore(), it stays put during a swipe.
        const qreal y = b.height() - 0.5;
        painter.setPen(QPen(m_separatorColor, 1));
        painter.drawLine(QPointF(m_separatorInset.left, y), QPointF(b.width() - m_separatorInset.right, y));
    }
}

} // namespace platform
