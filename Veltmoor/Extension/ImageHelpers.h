#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QUrl>

namespace platform {
class ImageLoader;
class ImageView;
} // namespace platform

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

// Icon tinting and remote photos for image views.
namespace ImageViewExtension {

inline constexpr double fadeDuration = 0.3;

// Sets the tint and draws the current image, if any, as a template in that colour.
void tint(platform::ImageView* view, const QColor& color);
// Shows `placeholderImage`, then the image of `url` through the image loader (the shared one
// when none is given). A fresh download fades in over 0.3 s and, when asked, rounds the view's
// corners; an image from a cache appears at once, as is. A failed load leaves the placeholder.
// A later call on the same view withdraws the earlier load.
void sd_setImageWithURLWithFade(platform::ImageView* view, const QUrl& url, const QImage& placeholderImage,
    bool shouldMaskToBounds = false, double cornerRadius = 0, platform::ImageLoader* loader = nullptr);

} // namespace ImageViewExtension
