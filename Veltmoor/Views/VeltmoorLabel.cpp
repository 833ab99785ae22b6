#include "Veltmoor/Views/VeltmoorLabel.h"

VeltmoorLabel::VeltmoorLabel(QWidget* parent)
    : platform::Label(parent)
{
}

void VeltmoorLabel::setTextWeight(TextStyle weight)
{
    m_textWeight = weight;
    setFont(m_textWeight.font(m_fontSize));
}

void VeltmoorLabel::setFontColor(const QColor& color)
{
    m_fontColor = color;
    setTextColor(color);
}

void VeltmoorLabel::draw(QPainter& painter, const QRectF& rect)
{
    // Only what changed is set, so the pass this asks for finds nothing left to change.
    const QFont wanted = m_textWeight.font(m_fontSize);
    if (font() != wanted)
        setFont(wanted);
    if (textColor() != m_fontColor)
        setTextColor(m_fontColor);
    platform::Label::draw(painter, rect);
}
