#include "VeltmoorUI/Cell/CollectionView/ImageCollectionViewCell.h"

#include "platform/ui/ImageView.h"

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
    imageView()->setImage(image.value_or(QImage()));
}

void ImageCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    imageView()->setFrame(bounds());
}
