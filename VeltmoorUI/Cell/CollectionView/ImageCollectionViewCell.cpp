#include "VeltmoorUI/Cell/CollectionView/ImageCollectionViewCell.h"

#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"

#include <QCache>

#include <cmath>

ImageCollectionViewCell::ImageCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    // A subclass adds its own parts from its constructor, once it is whole; placing the photo
    // again there changes nothing.
    ImageCollectionViewCell::setupSubview();
}

ImageCollectionViewCell::~ImageCollectionViewCell()
{
    if (m_imageView && !m_imageView->parentWidget())
        delete m_imageView;
}

platform::ImageView* ImageCollectionViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new platform::ImageView;
        m_imageView->setFrame(bounds());
        m_imageView->setContentMode(platform::ContentMode::scaleAspectFit);
    }
    return m_imageView;
}

void ImageCollectionViewCell::setupSubview()
{
    addSubview(imageView());
    sendSubviewToBack(imageView());
}

void ImageCollectionViewCell::setImage(const std::optional<QImage>& image)
{
    m_photo = image.value_or(QImage());
    showPhoto();
}

void ImageCollectionViewCell::showPhoto()
{
    imageView()->setImage(thumbnail(m_photo, bounds().size()));
}

void ImageCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QSizeF old = imageView()->frame().size();
    imageView()->setFrame(bounds());
    if (old != bounds().size())
        showPhoto();
}

QImage ImageCollectionViewCell::thumbnail(const QImage& photo, const QSizeF& size)
{
    const double scale = std::max(1.0, platform::Device::current().scale());
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    if (photo.isNull() || pixels.isEmpty() || (photo.width() <= pixels.width() && photo.height() <= pixels.height()))
        return photo;
    // Keyed by the photo's content and the box; about 48 MB of scaled photos at most.
    static QCache<QString, QImage> cache(48 * 1024 * 1024);
    const QString key = QStringLiteral("%1/%2x%3").arg(photo.cacheKey()).arg(pixels.width()).arg(pixels.height());
    if (const QImage* cached = cache.object(key))
        return *cached;
    // A quick sample down to twice the box first: the smooth pass then filters few pixels.
    const QImage halfway = photo.width() > 2 * pixels.width() && photo.height() > 2 * pixels.height()
        ? photo.scaled(pixels * 2, Qt::KeepAspectRatio, Qt::FastTransformation)
        : photo;
    auto* scaled = new QImage(halfway.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QImage result = *scaled;
    cache.insert(key, scaled, qMax<qsizetype>(1, scaled->sizeInBytes()));
    return result;
}
