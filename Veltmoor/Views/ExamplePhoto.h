#pragma once

#include "platform/core/AttributedString.h"
#include "platform/services/PhotoGallery.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// One photo handed to the photo gallery viewer. The viewer draws `image` once it is set, else the
// picture in `imageData`, else the placeholder. An item always has a caption title; its summary and
// credit captions are fixed texts.
class ExamplePhoto
{
public:
    explicit ExamplePhoto(const std::optional<QImage>& image, const std::optional<QByteArray>& imageData,
        const platform::AttributedString& attributedCaptionTitle);
    explicit ExamplePhoto(const platform::AttributedString& attributedCaptionTitle)
        : ExamplePhoto(std::nullopt, std::nullopt, attributedCaptionTitle)
    {
    }

    std::optional<QImage> image;
    std::optional<QByteArray> imageData;
    std::optional<QImage> placeholderImage;

    // Read only: the captions never change after creation.
    const platform::AttributedString attributedCaptionTitle;
    // "summary string" in grey and "credit" in dark grey.
    const platform::AttributedString attributedCaptionSummary;
    const platform::AttributedString attributedCaptionCredit;

    // The photo as the gallery viewer reads it. The viewer shows the title caption (the photo's
    // number); the two fixed captions are not shown.
    platform::services::PhotoGalleryItem galleryItem() const;
};
