/*
 * Small stateless helpers for view code: aspect-fit geometry, tearing down lists of views, text
 * measuring, index paths and boolean conversions.
 */
#include "VeltmoorUtils/Extension/ViewHelpers.h"

#include "platform/core/TextMeasure.h"
#include "platform/ui/View.h"

#include <algorithm>

QRectF UIImageView::imageRect(const QImage& image, const QRectF& frame)
{
    if (image.isNull())
        return QRectF();
    return imageRect(QSizeF(image.size()), frame);
}

QRectF UIImageView::imageRect(const QSizeF& imageSize, const QRectF& frame)
{
    // Keeps the divisions below away from zero.
    if (imageSize.width() <= 0 || imageSize.height() <= 0)
        return QRectF();
    // The smaller ratio lets both sides fit. A 200x100 image in a 100x100 frame has ratios 0.5 and
    // 1, so it becomes 100x50 and is placed 25 below the frame's top.
    const double scale = std::min(frame.width() / imageSize.width(), frame.height() / imageSize.height());
    const QSizeF fitted = imageSize * scale;
    return QRectF(frame.x() + (frame.width() - fitted.width()) * 0.5,
        frame.y() + (frame.height() - fitted.height()) * 0.5, fitted.width(), fitted.height());
}

// Null entries are skipped. Deletion is left to the event loop, so code still running in one of
// these views can finish first.
void UIViewArray::removeFromSuperview(QList<platform::View*>& views)
{
    for (platform::View* view : std::as_const(views)) {
        if (!view)
            continue;
        view->removeFromSuperview();
        view->deleteLater();
    }
    views.clear();
    views.squeeze();
}

QSizeF CGSize::estimateSize(const QString& forText, const QFont& withFont, const QSizeF& maxSize)
{
    return platform::TextMeasure::boundingRect(
        forText, withFont, maxSize, platform::UsesLineFragmentOrigin | platform::UsesFontLeading)
        .size();
}

platform::IndexPath IndexPathExtension::section(int section)
{
    return platform::IndexPath(section, platform::IndexPath::notFound);
}

QList<platform::IndexPath> IndexPathExtension::paths(int from, int to, int at)
{
    const int lower = std::min(from, to);
    const int upper = std::max(from, to);
    QList<platform::IndexPath> result;
    // Widened before subtracting, so a range spanning most of int does not overflow. from 5 and to
    // 2 reserve 4 places, for items 2 to 5.
    result.reserve(qsizetype(upper) - lower + 1);
    // The 64-bit counter can step past the largest int, which lets the loop end when upper is that
    // value.
    for (qint64 item = lower; item <= upper; ++item)
        result.append(platform::IndexPath(at, int(item)));
    return result;
}

BoolState BoolExtension::amenityState(bool value)
{
    return value ? BoolState::yes : BoolState::no;
}

QString BoolExtension::toYesNoString(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString BoolExtension::toString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
