#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

// Where a loaded image came from.
enum class ImageCacheType { None, Disk, Memory };

enum class ImagePriority { High, Low };

struct ImageLoadResult
{
    QImage image; // null when the load failed
    QByteArray data; // the encoded bytes as downloaded or read from disk; empty for a memory hit
    int errorCode = 0; // a UrlError code
    QString errorText;
    ImageCacheType cacheType = ImageCacheType::None;
    QUrl url;

    bool succeeded() const { return !image.isNull(); }
};

using ImageCompletion = std::function<void(const ImageLoadResult&)>;

// One caller's interest in a load. Destroying it (or calling cancel()) withdraws that interest:
// its completion is never called, and the download stops when nobody else waits for the same
// image. detach() lets the load run on without the handle (preloading into the cache).
class [[nodiscard]] ImageLoadHandle
{
public:
    ImageLoadHandle() = default;
    ImageLoadHandle(ImageLoadHandle&& other) noexcept;
    ImageLoadHandle& operator=(ImageLoadHandle&& other) noexcept;
    ImageLoadHandle(const ImageLoadHandle&) = delete;
    ImageLoadHandle& operator=(const ImageLoadHandle&) = delete;
    ~ImageLoadHandle();

    void cancel();
    void detach();
    // True while the completion is still to come.
    bool isActive() const;

    struct Owner;

private:
    friend class ImageLoader;
    ImageLoadHandle(std::weak_ptr<Owner> owner, quint64 id);

    std::weak_ptr<Owner> m_owner;
    quint64 m_id = 0;
};

// Downloads images and keeps them in a memory cache bounded by decoded size (least recently
// used goes first) and in a disk cache of the downloaded bytes, both keyed by the absolute URL
// text. Loads and completions happen on the main thread; the cache look-ups may be made from
// any thread. Requests for an image already on its way share one download.
class ImageLoader
{
public:
    static constexpr qint64 defaultMemoryCapacity = 100 * 1024 * 1024;
    static constexpr qint64 defaultDiskCapacity = 256 * 1024 * 1024;

    // `diskDirectory` empty: the "images" folder of FileLocations::caches(), read at each use.
    explicit ImageLoader(const QString& diskDirectory = {});
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    static ImageLoader& shared();

    // The key under which the image of `url` is cached.
    static QString cacheKey(const QUrl& url);

    // Looks in memory, then on disk, then downloads (http, https) or reads the file (file:).
    // A memory hit calls `completion` before load() returns, so a view shows the image without
    // a flash of its placeholder; every other outcome arrives on a later turn of the main loop.
    // With an `owner`, the load is cancelled when the owner is destroyed.
    ImageLoadHandle load(const QUrl& url, ImagePriority priority, ImageCompletion completion, QObject* owner = nullptr);

    QImage imageFromMemory(const QString& key) const;
    // Reads the disk cache at once when memory has nothing (and keeps what it found in memory).
    QImage imageFromDiskOrMemory(const QString& key);
    // Keeps `image` under `key`; on disk as `data`, or as PNG when no data is given.
    void store(const QImage& image, const QByteArray& data, const QString& key, bool toDisk = true);
    void removeImage(const QString& key, bool fromDisk = true);
    void clearMemory();
    void clearDisk();

    void setMemoryCapacity(qint64 bytes);
    qint64 memoryCost() const;
    // Once the disk cache holds more, the files used longest ago are removed.
    void setDiskCapacity(qint64 bytes);
    void setDownloadTimeoutMs(int milliseconds);

    // Blocks until queued disk reads, writes and removals are done (tests, shutdown).
    void waitForDiskOperations();

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace platform
