/*
 * Draws small images in memory and loads remote photos into image views with a fade. A photo load
 * is tied to its view by a `FadeLoad` child that holds the load's handle: a new call deletes the
 * old child before it starts its own load, and a finished load schedules its child's deletion. The
 * completion reaches both the view and the child through weak pointers, since either may be gone
 * by the time it runs.
 */
#include "Veltmoor/Extension/ImageHelpers.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/net/ImageLoader.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QTransform>

#include <cmath>

namespace ImageExtension {

QImage imageWithColor(const QColor& color)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(color);
    return pixel;
}

QImage imageRotatedByDegrees(const QImage& image, double degrees, bool flip)
{
    const QSizeF size = image.size();
    QTransform rotation;
    rotation.rotate(degrees);
    // The rectangle is centred on the origin so that rotation spreads it evenly; 100 x 50 turned
    // by 90 degrees gives bounds of 50 x 100, which becomes the canvas size.
    const QRectF bounds = rotation.mapRect(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size));
    const QSize outputSize(qRound(bounds.width()), qRound(bounds.height()));
    // An empty source, or bounds that round to zero, gives a null image; a painter cannot be
    // opened on an image without pixels.
    if (outputSize.isEmpty())
        return QImage();

    QImage output(outputSize, QImage::Format_ARGB32_Premultiplied);
    output.fill(Qt::transparent);
    QPainter painter(&output);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Painter transforms act on the drawing in reverse order: the image is mirrored about its own
    // centre, then rotated, then moved to the middle of the canvas. Swapping these calls would
    // change the direction of the turn or push the image off the canvas.
    painter.translate(outputSize.width() / 2.0, outputSize.height() / 2.0);
    painter.rotate(degrees);
    painter.scale(flip ? -1 : 1, 1);
    painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), image);
    painter.end();
    return output;
}

QImage image(const QRectF& rect, const QString& initials)
{
    const QSize size(qRound(rect.width()), qRound(rect.height()));
    if (size.isEmpty())
        return QImage();
    // The size is fixed at 200 whatever `rect` is, with the system's light font standing in when
    // the named one is not available.
    const QFont font
        = UIFont::named(Constants::Fonts::GloberKernedLight, 200).value_or(UIFont::systemFont(200, QFont::Light));
    const QFontMetricsF metrics(font);
    const QSizeF textSize = metrics.size(0, initials);

    QImage output(size, QImage::Format_ARGB32_Premultiplied);
    output.fill(QColor(0, 0, 0, 255));
    QPainter painter(&output);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // On a canvas smaller than the text the offsets turn negative, so the text stays centred and
    // its ends are cut off.
    const QRectF textRect(
        QPointF((size.width() - textSize.width()) / 2, (size.height() - textSize.height()) / 2), textSize);
    painter.drawText(textRect, Qt::AlignCenter, initials);
    painter.end();
    return output;
}

} // namespace ImageExtension

namespace ImageViewExtension {

namespace {

// Keeps a view's fade load alive as a child of the view: it goes with the view, and a newer
// load replaces it.
class FadeLoad : public QObject
{
public:
    static constexpr const char* name = "veltmoor.fadeImageLoad";
    explicit FadeLoad(QObject* parent)
        : QObject(parent)
    {
        setObjectName(QString::fromLatin1(name));
    }
    platform::ImageLoadHandle handle;
};

// Deletes the holders at once rather than later, so that the old handle is gone before the next
// load starts and a later search cannot find it. The list is a copy, so deleting children while
// walking it is fine.
void withdrawLoad(platform::ImageView* view)
{
    const auto loads = view->findChildren<FadeLoad*>(QString::fromLatin1(FadeLoad::name), Qt::FindDirectChildrenOnly);
    for (FadeLoad* load : loads)
        delete load;
}

} // namespace

void tint(platform::ImageView* view, const QColor& color)
{
    if (!view)
        return;
    view->setTintColor(color);
    // A view without an image gets the colour alone and keeps its rendering mode.
    if (!view->image().isNull())
        view->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
}

void sd_setImageWithURLWithFade(platform::ImageView* view, const QUrl& url, const QImage& placeholderImage,
    bool shouldMaskToBounds, double cornerRadius, platform::ImageLoader* loader)
{
    if (!view)
        return;
    // This precedes the URL check, so a call with an empty or invalid URL also ends the earlier
    // load and leaves just the placeholder.
    withdrawLoad(view);
    view->setImage(placeholderImage);
    if (url.isEmpty() || !url.isValid())
        return;

    auto* load = new FadeLoad(view);
    QPointer<platform::ImageView> guard(view);
    QPointer<FadeLoad> loadGuard(load);
    const QImage placeholder = placeholderImage;
    platform::ImageLoader& source = loader ? *loader : platform::ImageLoader::shared();
    auto completion
        = [guard, loadGuard, placeholder, shouldMaskToBounds, cornerRadius](const platform::ImageLoadResult& result) {
              platform::ImageView* target = guard.data();
              if (!target)
                  return;
              if (!result.succeeded()) {
                  target->setImage(placeholder);
              } else if (result.cacheType != platform::ImageCacheType::None) {
                  target->setImage(result.image);
              } else {
                  platform::AnimationOptions options;
                  options.transition = platform::TransitionStyle::crossDissolve;
                  const QImage image = result.image;
                  // The view is checked again inside the block and the image is captured by value,
                  // so the block relies on nothing from the completion that started it.
                  platform::transition(target, fadeDuration, options, [guard, image, shouldMaskToBounds, cornerRadius] {
                      if (!guard)
                          return;
                      guard->setImage(image);
                      if (shouldMaskToBounds) {
                          guard->setClipsToBounds(true);
                          guard->setCornerRadius(cornerRadius);
                      }
                  });
              }
              // The load is over; its holder has nothing left to keep.
              if (loadGuard)
                  loadGuard->deleteLater();
          };
    // The completion may run before `load` returns, for example for an image at hand. The holder
    // is therefore removed with `deleteLater`, which keeps it alive for the assignment below, and
    // it is checked first because the view may have taken it along.
    platform::ImageLoadHandle handle = source.load(url, platform::ImagePriority::Low, completion, view);
    if (loadGuard)
        loadGuard->handle = std::move(handle);
}

} // namespace ImageViewExtension
