#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The report wizard's use of the shared image cache.
namespace ImageCacheExtension {

// Keeps `image` under the cache key of `url` and then calls `completion`; without an image
// nothing happens and the completion is not called.
void saveImage(const QUrl& url, const std::optional<QImage>& toCache, const std::function<void()>& complation);
// Downloads the image at high priority and keeps it under the text itself, then calls the
// completion with it (or nothing). A text that is not a URL returns at once without a call.
void cacheImage(const QString& urlString, const std::function<void(std::optional<QImage>)>& complation = {});
// The image held in memory for the address; nothing when there is none.
std::optional<QImage> imageFromMemory(const QString& forUrlString);

} // namespace ImageCacheExtension
