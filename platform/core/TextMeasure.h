#pragma once

#include "platform/core/AttributedString.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace platform {

// How text is measured, as the text-drawing layer of the platform offers it.
enum TextMeasureOption {
    // Multi-line layout from the top-left corner, wrapped at the box's width. Without it the text is measured as
    // one line per paragraph with the rectangle's origin on the first baseline (so its y is negative).
    UsesLineFragmentOrigin = 1,
    // Each line's height includes its font's leading (line gap).
    UsesFontLeading = 2,
};

// Measures text as AttributedString::draw() lays it out, so what is measured is what is drawn. Results are raw
// (fractional); screens that size views round them up with ceil().
class TextMeasure
{
public:
    // The rectangle the text covers inside a box `size.width()` wide (<= 0 or infinite: unbounded). The box's
    // height does not cut lines: callers pass a large height and read the height of the result. `kerning` is extra
    // space after every character, in points.
    static QRectF boundingRect(const QString& text, const QFont& font, const QSizeF& size,
        int options = UsesLineFragmentOrigin, double kerning = 0);
    static QRectF boundingRect(const AttributedString& text, const QSizeF& size, int options = UsesLineFragmentOrigin);

    // Height of the text wrapped at `width` (line-fragment origin, no leading), not rounded.
    static double height(const QString& text, const QFont& font, double width, double kerning = 0);
    // Width of the text laid out without wrapping (each paragraph one line) in a box `height` tall, not rounded.
    static double width(const QString& text, const QFont& font, double height);

    static double ceil(double value);
    static QSizeF ceil(const QSizeF& size);
};

} // namespace platform
