/*
 * Finds or draws images, giving none instead of an error when it cannot. frameworkImageNamed()
 * reads the kit's resources, urlString() decodes a local file or asks the shared memory cache, and
 * dotLine() paints a new image. A cache miss in urlString() starts a load, so the caller has to
 * ask again later to get the picture.
 */
#include "VeltmoorUI/Extension/UIImageExtension.h"

#include "platform/net/ImageLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QUrl>

namespace UIImageExtension {

QString UIFramework()
{
    return QStringLiteral(":/VeltmoorUI");
}

std::optional<QImage> frameworkImageNamed(const QString& name)
{
    // With separators refused, the path built below stays directly inside the images folder.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return std::nullopt;
    for (const char* extension : { "svg", "png" }) {
        const QString path = UIFramework() + QStringLiteral("/images/") + name + u'.' + QLatin1String(extension);
        if (!QFileInfo::exists(path))
            continue;
        QImage image = QImageReader(path).read();
        // An svg that cannot be decoded does not end the search: the png of the same name is tried
        // next.
        if (!image.isNull())
            return image;
    }
    return std::nullopt;
}

std::optional<QImage> urlString(const QString& urlString)
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QImage image = QImage::fromData(file.readAll());
        return image.isNull() ? std::nullopt : std::optional<QImage>(image);
    }
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return std::nullopt;
    // A network read on the main thread would freeze the screen for as long as it takes: the cache
    // answers now, and a background load fills it for the next call.
    platform::ImageLoader& loader = platform::ImageLoader::shared();
    const QImage cached = loader.imageFromMemory(platform::ImageLoader::cacheKey(url));
    if (!cached.isNull())
        return cached;
    // The callback is empty because the result is picked up from the cache; the caller gets no
    // notice when it arrives.
    loader.load(url, platform::ImagePriority::Low, [](const platform::ImageLoadResult&) {}).detach();
    return std::nullopt;
}

std::optional<QImage> dotLine(const QColor& color, double lineWidth, const QSizeF& imageSize, LineStyle lineStyle)
{
    constexpr double scale = 2.0;
    // An image of 10 by 20 points gets 20 by 40 pixels; a side that rounds to zero pixels gives
    // none.
    const QSize pixels(qRound(imageSize.width() * scale), qRound(imageSize.height() * scale));
    if (pixels.isEmpty())
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so that the coordinates and pen width below count in points, not
    // pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, lineWidth);
    if (lineStyle == LineStyle::dotted) {
        // A dash next to nothing with round caps is a dot of the line's width.
        pen.setCapStyle(Qt::RoundCap);
        pen.setDashPattern({ 0.001, 4.0 });
    } else {
        pen.setCapStyle(Qt::FlatCap);
    }
    painter.setPen(pen);
    const double x = imageSize.width() * 0.5;
    painter.drawLine(QPointF(x, 0), QPointF(x, imageSize.height()));
    painter.end();
    return image;
}

} // namespace UIImageExtension
