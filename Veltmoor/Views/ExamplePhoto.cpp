#include "Veltmoor/Views/ExamplePhoto.h"

namespace {

platform::AttributedString caption(const QString& text, const QColor& color)
{
    platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    return platform::AttributedString(text, attributes);
}

} // namespace

ExamplePhoto::ExamplePhoto(const std::optional<QImage>& image, const std::optional<QByteArray>& imageData,
    const platform::AttributedString& attributedCaptionTitle)
    : image(image)
    , imageData(imageData)
    , attributedCaptionTitle(attributedCaptionTitle)
    , attributedCaptionSummary(caption(QStringLiteral("summary string"), Qt::gray))
    , attributedCaptionCredit(caption(QStringLiteral("credit"), Qt::darkGray))
{
}

platform::services::PhotoGalleryItem ExamplePhoto::galleryItem() const
{
    platform::services::PhotoGalleryItem item;
    item.image = image.value_or(QImage());
    item.imageData = imageData.value_or(QByteArray());
    item.placeholderImage = placeholderImage.value_or(QImage());
    item.captionTitle = attributedCaptionTitle.string();
    return item;
}
