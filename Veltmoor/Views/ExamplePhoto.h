#pragma once

#include "platform/core/AttributedString.h"
#include "platform/services/PhotoGallery.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// One photo handed to the photo gallery viewer. The viewer draws `image` once it is set, else the
// picture in `imageData`, else its loading placeholder.
class ExamplePhoto
{
public:
    explicit ExamplePhoto(const std::optional<QImage>& image = std::nullopt,
        const std::optional<QByteArray>& imageData = std::nullopt,
        const platform::AttributedString& attributedCaptionTitle = platform::AttributedString());

    std::optional<QImage> image;
    std::optional<QByteArray> imageData;
    platform::AttributedString attributedCaptionTitle;

    // The photo as the gallery viewer reads it.
    platform::services::PhotoGalleryItem galleryItem() const;
};
