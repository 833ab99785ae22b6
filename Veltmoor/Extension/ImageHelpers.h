#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

// Drawn images: one pixel of a colour, a rotated or mirrored copy, and the initials avatar.
// Images are drawn at one pixel per point.
namespace ImageExtension {

QImage imageWithColor(const QColor& color);
// Rotated by `degrees` about its centre onto a canvas the size of the rotated bounds, mirrored
// horizontally when `flip` is set.
QImage imageRotatedByDegrees(const QImage& image, double degrees, bool flip);
// A black rectangle of `rect`'s size with the initials in white, centred (not scaled to fit).
QImage image(const QRectF& rect, const QString& initials);

} // namespace ImageExtension
