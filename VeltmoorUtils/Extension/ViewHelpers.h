#pragma once

#include "VeltmoorUtils/Enums/BoolState.h"
#include "platform/ui/IndexPath.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <concepts>

namespace platform {
class View;
}

// Where an aspect-fitted image sits in an image view.
struct UIImageView
{
    UIImageView() = delete;

    // The image scaled to fit `frame` with its aspect ratio kept and centred, in the frame's coordinates; the
    // zero rectangle without an image (or for an image without area).
    static QRectF imageRect(const QImage& image, const QRectF& frame);
    static QRectF imageRect(const QSizeF& imageSize, const QRectF& frame);
};

// Lists of views.
struct UIViewArray
{
    UIViewArray() = delete;

    // Every view leaves its superview, in order, and is deleted on a later turn (the list was what held it);
    // the list is emptied and its storage released.
    static void removeFromSuperview(QList<platform::View*>& views);
};

// Estimated sizes of texts.
struct CGSize
{
    CGSize() = delete;

    // The bounding size of the text in `font` within `maxSize` (wrapped at its width, lines with their
    // font's leading), fractional as measured.
    static QSizeF estimateSize(const QString& forText, const QFont& withFont, const QSizeF& maxSize);
};

// Index paths for table and collection updates.
struct IndexPathExtension
{
    IndexPathExtension() = delete;

    // The whole of `section`: its row is IndexPath::notFound.
    static platform::IndexPath section(int section);
    // Items lower..upper of `section` in ascending order, whatever the order of `from` and `to`.
    static QList<platform::IndexPath> paths(int from, int to, int at);
};

// Booleans as texts and filter states.
struct BoolExtension
{
    BoolExtension() = delete;

    // False for zero, true for anything else (negatives included).
    template<std::integral T> static bool fromInteger(T value) { return value != 0; }
    // yes or no, never ignore.
    static BoolState amenityState(bool value);
    static QString toYesNoString(bool value); // "Yes" / "No"
    static QString toString(bool value); // "true" / "false"
};
