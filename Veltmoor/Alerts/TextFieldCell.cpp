/*
 * Nests the text field in a white container, itself one point inside a border view that fills the
 * cell. Both setters store their part and request a layout, and layoutSubviews alone sets the
 * frames. Only the style setter changes the font, so a field that arrives after the style needs
 * the style set again to take it.
 */
#include "Veltmoor/Alerts/TextFieldCell.h"

#include "Veltmoor/Alerts/VisualStyle.h"
#include "platform/ui/TextField.h"

TextFieldCell::TextFieldCell(QWidget* parent)
    : platform::View(parent)
    , m_borderView(new platform::View)
    , m_textFieldContainer(new platform::View)
{
    addSubview(m_borderView);
    m_borderView->addSubview(m_textFieldContainer);
    m_textFieldContainer->setBackgroundColor(Qt::white);
}

TextFieldCell::~TextFieldCell()
{
    // The fields belong to the alert controller, not to the row showing them.
    if (m_textField)
        m_textField->setParent(nullptr);
}

void TextFieldCell::setTextField(platform::TextField* field)
{
    // Setting the same field again skips this, so it is neither hidden nor detached on the way.
    if (m_textField && m_textField != field) {
        m_textField->hide();
        m_textField->setParent(nullptr);
    }
    m_textField = field;
    if (!field)
        return;
    m_padding = m_visualStyle ? m_visualStyle->textFieldMargins() : platform::EdgeInsets();
    m_textFieldContainer->addSubview(field);
    setNeedsLayout();
}

void TextFieldCell::setVisualStyle(std::shared_ptr<VisualStyle> style)
{
    m_visualStyle = std::move(style);
    if (m_textField)
        m_textField->setFont(m_visualStyle ? m_visualStyle->textFieldFont() : QFont());
    m_borderView->setBackgroundColor(m_visualStyle ? m_visualStyle->textFieldBorderColor() : QColor());
    if (m_visualStyle && m_textField)
        m_padding = m_visualStyle->textFieldMargins();
    setNeedsLayout();
}

void TextFieldCell::layoutSubviews()
{
    // A one-point border round the white container; the field sits inside it by the margins.
    const QRectF all = bounds();
    m_borderView->setFrame(all);
    m_textFieldContainer->setFrame(QRectF(QPointF(1, 1), all.size() - QSizeF(2, 2)));
    if (m_textField) {
        const QRectF inner = m_textFieldContainer->bounds();
        // With a 300 by 40 cell the container is 298 by 38; margins of 4 on every side leave the
        // field 290 by 30 at (4, 4).
        m_textField->setFrame(QRectF(inner.left() + m_padding.left, inner.top() + m_padding.top,
            inner.width() - m_padding.left - m_padding.right, inner.height() - m_padding.top - m_padding.bottom));
    }
}
