#include "Veltmoor/Alerts/AlertLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

AlertLabel::AlertLabel(QWidget* parent)
    : QLabel(parent)
    , m_font(font())
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
}

void AlertLabel::setAttributedText(const platform::AttributedString& text)
{
    m_text = text;
    QLabel::setText(text.string());
    updateGeometry();
    update();
}

void AlertLabel::clear()
{
    setAttributedText(platform::AttributedString());
}

void AlertLabel::setLabelFont(const QFont& font)
{
    m_font = font;
    setFont(font);
    updateGeometry();
    update();
}

void AlertLabel::setTextColor(const QColor& color)
{
    m_color = color;
    update();
}

platform::AttributedString AlertLabel::effectiveText() const
{
    platform::AttributedString text(m_text.string());
    platform::TextAttributes base;
    base.font = m_font;
    base.foregroundColor = m_color;
    platform::ParagraphStyle paragraph;
    paragraph.alignment = platform::TextAlignment::Center;
    base.paragraphStyle = paragraph;
    text.setAttributes(base, { 0, text.length() });
    for (const auto& run : m_text.runs()) {
        platform::TextAttributes own = run.attributes;
        if (own.paragraphStyle && own.paragraphStyle->alignment == platform::TextAlignment::Natural)
            own.paragraphStyle->alignment = platform::TextAlignment::Center;
        text.addAttributes(own, run.range);
    }
    return text;
}

double AlertLabel::textHeight(double width) const
{
    if (m_text.isEmpty())
        return 0;
    return std::ceil(effectiveText().layoutSize(width).height());
}

double AlertLabel::firstBaselineOffset() const
{
    return QFontMetricsF(m_font).ascent();
}

double AlertLabel::lastBaselineInset() const
{
    return QFontMetricsF(m_font).descent();
}

int AlertLabel::heightForWidth(int width) const
{
    return int(textHeight(width));
}

QSize AlertLabel::sizeHint() const
{
    const QSizeF size = effectiveText().layoutSize(0);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

QSize AlertLabel::minimumSizeHint() const
{
    return QSize(0, 0);
}

void AlertLabel::paintEvent(QPaintEvent*)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    effectiveText().draw(painter, QRectF(QPointF(0, 0), QSizeF(size())));
}
