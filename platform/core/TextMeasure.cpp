/*
 * Computes text rectangles by laying out an attributed string and reading the size of that layout.
 * The plain-string overload turns its arguments into such a string and hands it on; the attributed
 * overload picks the wrapping mode and the rectangle's origin from the options. height() and
 * width() are shortcuts that leave the other dimension unbounded.
 */
#include "platform/core/TextMeasure.h"

#include <QFontMetricsF>

#include <cmath>
#include <limits>

namespace platform {

QRectF TextMeasure::boundingRect(
    const QString& text, const QFont& font, const QSizeF& size, int options, double kerning)
{
    TextAttributes attributes;
    attributes.font = font;
    if (kerning != 0)
        attributes.kern = kerning;
    return boundingRect(AttributedString(text, attributes), size, options);
}

QRectF TextMeasure::boundingRect(const AttributedString& text, const QSizeF& size, int options)
{
    const bool fragmentOrigin = (options & UsesLineFragmentOrigin) != 0;
    const QSizeF measured = text.layoutSize(size.width(), fragmentOrigin, (options & UsesFontLeading) != 0);
    // Empty text has no first character to take a font from, so it returns here with either
    // origin.
    if (fragmentOrigin || text.isEmpty())
        return QRectF(QPointF(0, 0), measured);
    // Measured from the baseline: the text rises above the origin by its first font's ascent.
    const TextAttributes first = text.attributesAt(0);
    QFont font = first.font.value_or(QFont());
    // An ascent of 12 with a baseline offset of 3 gives 15, so the rectangle's top is at y = -15.
    const double ascent = QFontMetricsF(font).ascent() + first.baselineOffset.value_or(0);
    return QRectF(QPointF(0, -ascent), measured);
}

double TextMeasure::height(const QString& text, const QFont& font, double width, double kerning)
{
    return boundingRect(text, font, QSizeF(width, std::numeric_limits<double>::max()), UsesLineFragmentOrigin, kerning)
        .height();
}

double TextMeasure::width(const QString& text, const QFont& font, double height)
{
    return boundingRect(text, font, QSizeF(std::numeric_limits<double>::max(), height), UsesLineFragmentOrigin).width();
}

double TextMeasure::ceil(double value)
{
    return std::ceil(value);
}

QSizeF TextMeasure::ceil(const QSizeF& size)
{
    return QSizeF(std::ceil(size.width()), std::ceil(size.height()));
}

} // namespace platform
