#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QImage>
#include <QPointer>

#include <optional>

namespace platform {
class ImageView;
} // namespace platform

// One chosen picture of the new-listing photo step, or the placeholder where there is none. Made
// from the layout "ImageLoaderCollectionViewCell".
class ImageLoaderCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit ImageLoaderCollectionViewCell(QWidget* parent = nullptr);

    // Outlet, connected by the layout.
    QPointer<platform::ImageView> imageView;

    static void registerNib();
    void awakeFromNib();
    // Shows the picture, or "image_placeholder" without one (a reused cell never keeps an old picture).
    void configureForImage(const std::optional<QImage>& image);
};

class ImageLoaderNewImageViewProtocol;

// The tile that adds a picture to one of the two lists of the photo step; a tap asks the delegate
// to let the user pick a picture for that list.
class ImageLoaderNewImageView : public platform::CollectionReusableView
{
    Q_OBJECT

public:
    enum class ImageKind { standard, floorplan };

    explicit ImageLoaderNewImageView(QWidget* parent = nullptr);

    QPointer<platform::ImageView> imageView;
    // Held without ownership.
    WeakDelegate<ImageLoaderNewImageViewProtocol> delegate;
    ImageKind imageKind = ImageKind::standard;

    void awakeFromNib();
    void configureForImageKind(ImageKind kind) { imageKind = kind; }
    void tapped();

private:
    bool m_awake = false;
};

class ImageLoaderNewImageViewProtocol
{
public:
    virtual ~ImageLoaderNewImageViewProtocol() = default;
    virtual void shouldSelectImage(ImageLoaderNewImageView::ImageKind kind) = 0;
};
