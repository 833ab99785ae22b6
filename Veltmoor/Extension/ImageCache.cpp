/*
 * Puts images into the shared loader's cache and reads them back from its memory. Each function
 * builds its own key, so what one stores is found by another only where the keys agree:
 * `saveImage` and `imageFromMemory` ask the loader for the key of a URL, while `cacheImage` stores
 * under the text it was given.
 */
#include "Veltmoor/Extension/ImageCache.h"

#include "platform/core/Text.h"
#include "platform/net/ImageLoader.h"

namespace ImageCacheExtension {

void saveImage(const QUrl& url, const std::optional<QImage>& toCache, const std::function<void()>& complation)
{
    if (!toCache || toCache->isNull())
        return;
    const QString key = platform::ImageLoader::cacheKey(url);
    if (key.isEmpty())
        return;
    platform::ImageLoader::shared().store(*toCache, QByteArray(), key);
    if (complation)
        complation();
}

void cacheImage(const QString& urlString, const std::function<void(std::optional<QImage>)>& complation)
{
    const QUrl url(urlString, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return;
    // The handle is detached because nobody here keeps it; the download is meant to run on without
    // an owner.
    platform::ImageLoader::shared()
        .load(url, platform::ImagePriority::High,
            [urlString, complation](const platform::ImageLoadResult& result) {
                std::optional<QImage> image;
                if (result.succeeded()) {
                    image = result.image;
                    platform::ImageLoader::shared().store(result.image, result.data, urlString);
                }
                // A failed download still calls back, with an empty optional, so a caller can tell
                // it from a text refused above, which never calls.
                if (complation)
                    complation(image);
            })
        .detach();
}

std::optional<QImage> imageFromMemory(const QString& forUrlString)
{
    // Encoding comes first because strict parsing refuses characters such as a space.
    const std::optional<QString> encoded
        = platform::text::percentEncode(forUrlString, platform::text::AllowedCharacters::urlFragment());
    if (!encoded)
        return std::nullopt;
    const QUrl url(*encoded, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString key = platform::ImageLoader::cacheKey(url);
    if (key.isEmpty())
        return std::nullopt;
    const QImage image = platform::ImageLoader::shared().imageFromMemory(key);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace ImageCacheExtension
