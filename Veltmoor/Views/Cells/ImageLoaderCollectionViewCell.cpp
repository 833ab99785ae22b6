/*
 * Builds the photo cell and handles the tap on the tile that adds a picture. The cell's factory
 * connects the image view before waking the cell, and configureForImage() later swaps the picture.
 * The tile hands its kind to the delegate.
 */
#include "Veltmoor/Views/Cells/ImageLoaderCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

using namespace platform;

namespace {

QImage placeholder()
{
    return UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
}

} // namespace

ImageLoaderCollectionViewCell::ImageLoaderCollectionViewCell(QWidget* parent)
    : CollectionViewCell(parent)
{
}

void ImageLoaderCollectionViewCell::registerNib()
{
    NibRegistry::shared().registerNib(Constants::NibNames::ImageLoaderCollectionViewCell, []() -> QWidget* {
        auto* cell = new ImageLoaderCollectionViewCell;
        cell->setFrame(QRectF(0, 0, 100, 100));
        auto* image = new ImageView;
        image->setContentMode(ContentMode::scaleAspectFill);
        // Aspect fill lets a picture that is not square overflow the view, and clipping cuts the
        // overflow off.
        image->setClipsToBounds(true);
        image->setCornerRadius(4);
        cell->contentView()->addSubview(image);
        AnchorLayout::pinEdges(image, cell->contentView());
        cell->imageView = image;
        // Comes after the outlet is set, because awakeFromNib() skips the placeholder while
        // imageView is null.
        cell->awakeFromNib();
        return cell;
    });
}

void ImageLoaderCollectionViewCell::awakeFromNib()
{
    if (imageView)
        imageView->setImage(placeholder());
}

void ImageLoaderCollectionViewCell::configureForImage(const std::optional<QImage>& image)
{
    // Only an absent optional brings the placeholder; a null QImage inside one is set as it is.
    if (imageView)
        imageView->setImage(image ? *image : placeholder());
}

ImageLoaderNewImageView::ImageLoaderNewImageView(QWidget* parent)
    : CollectionReusableView(parent)
{
}

void ImageLoaderNewImageView::awakeFromNib()
{
    // The whole tile is the touch area; one recogniser however often it wakes.
    if (m_awake)
        return;
    m_awake = true;
    addGestureRecognizer(new TapGestureRecognizer([this](GestureRecognizer&) { tapped(); }));
}

void ImageLoaderNewImageView::tapped()
{
    // imageKind is read at the tap, so a tile reconfigured after waking reports its new kind.
    // Without a delegate the tap does nothing.
    if (auto* d = delegate.get())
        d->shouldSelectImage(imageKind);
}
