/*
 * Loads images by URL and gives them to completions on the main thread, trying the memory cache
 * first, then a folder of cached files, then the network. Loads of one key share a single job,
 * which moves from a disk read to a download to a decode and hands one result to its waiters. Jobs
 * and waiters are kept on the main thread, while the queues do the file and decode work and post
 * results back with the job's key and serial. A result whose job is gone or replaced reaches
 * nobody. The memory cache has its own mutex, and a load handle cancels its waiter when destroyed
 * unless it was detached first.
 */
#include "platform/net/ImageLoader.h"

#include "platform/core/Dispatch.h"
#include "platform/core/FileLocations.h"
#include "platform/net/HttpTransport.h"
#include "platform/net/UrlError.h"

#include <QBuffer>
#include <QCache>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <atomic>

namespace platform {

// The only side of a loader that a handle sees. Handles hold it weakly, so one that outlives its
// loader does nothing.
struct ImageLoadHandle::Owner
{
    virtual ~Owner() = default;
    virtual void cancelWaiter(quint64 id) = 0;
    virtual bool hasWaiter(quint64 id) const = 0;
};

namespace {

// Gives a null image for empty data and for bytes the reader cannot decode; callers test the
// image, never the data, to tell success from failure.
QImage decode(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    // QBuffer ignores setData() while it is open, so the data goes in before open().
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // photos carry their orientation in EXIF
    return reader.read();
}

// The SHA-1 in hex gives every key a name of 40 characters from 0-9 and a-f, so slashes, question
// marks or great length in an address cannot upset the file system.
QString fileNameFor(const QString& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Removes the files used longest ago until the folder holds no more than `capacity` bytes, never `written`
// (the file just stored): files written within one tick of the file system's clock share their time, and the
// newest must not go by the order of a tie.
void trimFolder(const QString& directory, qint64 capacity, const QString& written)
{
    QFileInfoList files = QDir(directory).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    qint64 total = 0;
    for (const QFileInfo& file : files)
        total += file.size();
    // For example, with a capacity of 100 and files of 40, 50 and 30 bytes from oldest to newest,
    // the total is 120; removing the first leaves 80 and the loop stops.
    if (total <= capacity)
        return;
    std::sort(files.begin(), files.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo& file : files) {
        if (total <= capacity)
            break;
        // Skipped even when it alone exceeds the capacity, so the folder can end above the limit
        // by the size of this one file.
        if (file.absoluteFilePath() == QFileInfo(written).absoluteFilePath())
            continue;
        // Only a removal that worked lowers the total; after a failed one the loop goes on to the
        // next file to find the space.
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
}

// The decoded image with the bytes it came from, since the result gives both to the completion.
struct DiskRead
{
    QImage image;
    QByteArray data;
};

// A missing file and a damaged one both come back with a null image, which startJob() takes as the
// sign to download.
DiskRead readFromDisk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    DiskRead result;
    result.data = file.readAll();
    file.close();
    result.image = decode(result.data);
    if (result.image.isNull())
        QFile::remove(path); // damaged: let the next load download it again
    else
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return result;
}

} // namespace

struct ImageLoader::Impl : ImageLoadHandle::Owner, std::enable_shared_from_this<ImageLoader::Impl>
{
    // One load() call waiting on a job. Several can share a job, and each is cancelled by its own
    // id.
    struct Waiter
    {
        quint64 id = 0;
        ImageCompletion completion;
        QPointer<QObject> owner;
        // A null `owner` alone is ambiguous: it means either that none was given or that it has
        // died. This flag tells the two apart, since only the second must silence the completion.
        bool hasOwner = false;
        QMetaObject::Connection ownerConnection;
    };
    // The shared work for one key. It exists while somebody waits; removing it from `jobs` is what
    // makes late results count as unwanted.
    struct Job
    {
        // Tells this job from an earlier one for the same key. If job 5 is cancelled and the
        // address is loaded again as job 6, a late result of job 5 finds serial 6 under the key
        // and is dropped.
        quint64 serial = 0;
        QUrl url;
        ImagePriority priority = ImagePriority::High;
        QList<Waiter> waiters;
        std::shared_ptr<HttpRequestHandle> request;
        // The queue step now in progress: first the disk read, later replaced by the decode of the
        // download.
        std::shared_ptr<Operation> operation;
    };

    QString fixedDirectory;
    mutable QMutex memoryMutex;
    mutable QCache<QString, QImage> memory;
    std::atomic<qint64> diskCapacity { defaultDiskCapacity };
    std::atomic<int> diskWrites { 0 };
    int timeoutMs = HttpRequest::defaultTimeoutMs;

    // Main thread only.
    HttpTransport transport;
    // Receiver of the owners' destroyed() signals; its connections go away together with the
    // loader.
    QObject context;
    QHash<QString, Job> jobs;
    // Leads from a waiter's id to its key, because a handle knows only the id. An id is taken out
    // when its waiter is finished or cancelled.
    QHash<quint64, QString> waiterKeys;
    // Starts at 1 because 0 marks a handle that holds no load.
    quint64 nextId = 1;

    // The disk queue is serial, so a read queued after a write sees the file.
    WorkQueue diskQueue { 1 };

    mutable QMutex directoryMutex;
    mutable QString directoryRoot;
    mutable QString cachesDirectory;
    mutable bool fixedDirectoryMade = false;
    WorkQueue decodeQueue { 2 };

    // Made on first use for each root of the app's files (tests move the root); a photo written later
    // makes it again should it have gone. Not made on every load: that was a system call per photo.
    QString directory() const
    {
        if (!fixedDirectory.isEmpty()) {
            // Taken because the folder is asked for on the main thread by loads and on the
            // caller's thread by the cache methods.
            QMutexLocker lock(&directoryMutex);
            // The flag keeps the outcome, so a failed attempt is made again at the next call.
            if (!fixedDirectoryMade)
                fixedDirectoryMade = FileLocations::ensureDirectory(fixedDirectory);
            return fixedDirectory;
        }
        const QString root = FileLocations::root();
        QMutexLocker lock(&directoryMutex);
        // A changed root makes the remembered folder stale, so it is worked out and created anew.
        if (root != directoryRoot || cachesDirectory.isEmpty()) {
            cachesDirectory = QDir(FileLocations::caches()).filePath(QStringLiteral("images"));
            FileLocations::ensureDirectory(cachesDirectory);
            directoryRoot = root;
        }
        return cachesDirectory;
    }
    QString pathFor(const QString& key) const { return QDir(directory()).filePath(fileNameFor(key)); }

    void remember(const QString& key, const QImage& image)
    {
        if (image.isNull())
            return;
        QMutexLocker lock(&memoryMutex);
        // The cache owns the new QImage and counts its cost in bytes: 1000 by 1000 pixels of 4
        // bytes cost 4,000,000. An image that costs more than the whole capacity is deleted at
        // once and not kept.
        memory.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    }

    QImage recall(const QString& key) const
    {
        QMutexLocker lock(&memoryMutex);
        // QCache::object() moves the entry to the front, which is what a hit should do.
        QImage* image = memory.object(key);
        // Copied while the lock is still held, because the cache owns the pointer and another
        // thread's insert could evict it right after. The copy shares its pixels, so it is cheap.
        return image ? *image : QImage();
    }

    // Queues the write and returns. Path, capacity and the trim decision are settled here on the
    // calling thread, so the operation needs nothing from the loader and can outlive a cancelled
    // load.
    void writeToDisk(const QString& key, const QImage& image, const QByteArray& data)
    {
        const QString path = pathFor(key);
        const QString folder = directory();
        // Trimming lists the whole folder, so it happens on writes 0, 32, 64 and so on, counted
        // from the start or from the last setDiskCapacity().
        const bool trim = diskWrites.fetch_add(1) % 32 == 0;
        const qint64 capacity = diskCapacity;
        diskQueue.addOperation([path, folder, image, data, trim, capacity](const Operation&) {
            QByteArray bytes = data;
            // Without original bytes the image is encoded as PNG, which loses no pixels; given
            // bytes are stored untouched.
            if (bytes.isEmpty()) {
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
            }
            if (bytes.isEmpty())
                return;
            FileLocations::ensureDirectory(folder);
            // QSaveFile writes to a temporary file that replaces the target only on commit(). A
            // short or failed write is discarded, so a reader never meets half an image under the
            // final name.
            QSaveFile file(path);
            if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                file.commit();
            if (trim)
                trimFolder(folder, capacity, path);
        });
    }

    // Whether the job `serial` for `key` still has someone waiting. Work of a load withdrawn while it ran
    // (a tile the map flew past, a photo scrolled away) still ends on the main thread: its image is no
    // part of what the memory cache should keep, or every cancelled load fills it as if it had been shown.
    bool stillWanted(const QString& key, quint64 serial) const
    {
        const auto found = jobs.constFind(key);
        return found != jobs.cend() && found->serial == serial;
    }

    // Hands the result to everyone waiting for `key` (that job only, by its serial).
    void finish(const QString& key, quint64 serial, ImageLoadResult result)
    {
        auto found = jobs.find(key);
        if (found == jobs.end() || found->serial != serial)
            return;
        // The waiters are copied and the job erased before any completion runs: a completion may
        // call load() or cancel a handle, which changes `jobs` and would invalidate `found`. A new
        // load of the same key then starts a job of its own.
        const QList<Waiter> waiters = found->waiters;
        jobs.erase(found);
        for (const Waiter& waiter : waiters) {
            // Cleared for every waiter before the first completion, so their handles already
            // report inactive inside the callbacks.
            waiterKeys.remove(waiter.id);
            QObject::disconnect(waiter.ownerConnection);
        }
        for (const Waiter& waiter : waiters) {
            // An earlier completion in this loop may have destroyed this owner, and its
            // destroyed() connection is already cut.
            if (waiter.hasOwner && !waiter.owner)
                continue;
            if (waiter.completion)
                waiter.completion(result);
        }
    }

    ImageLoadResult failure(const QUrl& url, int code, const QString& text)
    {
        ImageLoadResult result;
        result.url = url;
        result.errorCode = code;
        result.errorText = text;
        return result;
    }

    // Starts the first step of a job that load() has just inserted; operator[] would otherwise
    // create an empty one here.
    void startJob(const QString& key, quint64 serial)
    {
        Job& job = jobs[key];
        // Queue operations only carry this weak pointer and it is locked on the main thread, so
        // pending work does not keep the loader alive and a worker never ends up destroying it.
        std::weak_ptr<Impl> weak = weak_from_this();
        const QUrl url = job.url;

        // A local file is read in place: it is not copied to the disk cache, and unlike a cached
        // file it is not removed when it fails to decode.
        if (url.isLocalFile()) {
            const QString path = url.toLocalFile();
            job.operation = diskQueue.addOperation([weak, key, serial, url, path](const Operation&) {
                DiskRead read;
                QFile file(path);
                // Holds whether the file could be opened, which picks between the two error codes
                // below.
                const bool exists = file.open(QIODevice::ReadOnly);
                if (exists) {
                    read.data = file.readAll();
                    read.image = decode(read.data);
                }
                dispatchMain([weak, key, serial, url, read, exists] {
                    auto self = weak.lock();
                    if (!self || !self->stillWanted(key, serial))
                        return;
                    if (read.image.isNull()) {
                        self->finish(key, serial,
                            exists ? self->failure(
                                url, UrlError::cannotDecodeContentData, QStringLiteral("The file holds no image."))
                                   : self->failure(
                                       url, UrlError::fileDoesNotExist, QStringLiteral("There is no such file.")));
                        return;
                    }
                    self->remember(key, read.image);
                    self->finish(
                        key, serial, ImageLoadResult { read.image, read.data, 0, {}, ImageCacheType::None, url });
                });
            });
            return;
        }

        const QString path = pathFor(key);
        job.operation = diskQueue.addOperation([weak, key, serial, url, path](const Operation&) {
            DiskRead read = readFromDisk(path);
            dispatchMain([weak, key, serial, url, read] {
                auto self = weak.lock();
                if (!self || !self->stillWanted(key, serial))
                    return;
                if (read.image.isNull()) {
                    // Nothing usable on disk, so the same job goes on to the network with its
                    // waiters kept.
                    self->download(key, serial);
                    return;
                }
                self->remember(key, read.image);
                self->finish(key, serial, ImageLoadResult { read.image, read.data, 0, {}, ImageCacheType::Disk, url });
            });
        });
    }

    void download(const QString& key, quint64 serial)
    {
        // Checks the key and serial again, so that a job withdrawn in the meantime sends no
        // request.
        auto found = jobs.find(key);
        if (found == jobs.end() || found->serial != serial)
            return;
        HttpRequest request;
        request.url = found->url;
        request.timeoutMs = timeoutMs;
        request.priority
            = found->priority == ImagePriority::High ? HttpRequest::Priority::High : HttpRequest::Priority::Low;
        std::weak_ptr<Impl> weak = weak_from_this();
        // The transport never runs a completion before send() returns. Otherwise downloaded()
        // could erase the job while `found` is still to be assigned through.
        found->request = transport.send(request, [weak, key, serial](const HttpResponse& response) {
            auto self = weak.lock();
            if (self)
                self->downloaded(key, serial, response);
        });
    }

    void downloaded(const QString& key, quint64 serial, const HttpResponse& response)
    {
        auto found = jobs.find(key);
        if (found == jobs.end() || found->serial != serial)
            return;
        const QUrl url = found->url;
        // The transport's outcome comes first, because a failed request may have status 0; a 404
        // counts as success there and is turned into an error by the status check that follows.
        if (!response.succeeded()) {
            finish(key, serial, failure(url, response.errorCode, response.errorText));
            return;
        }
        if (response.statusCode < 200 || response.statusCode > 299) {
            finish(key, serial,
                failure(url, UrlError::badServerResponse,
                    QStringLiteral("The image server answered with status %1.").arg(response.statusCode)));
            return;
        }
        std::weak_ptr<Impl> weak = weak_from_this();
        const QByteArray data = response.body;
        found->operation = decodeQueue.addOperation([weak, key, serial, url, data](const Operation& operation) {
            // Cancelled while still queued, the bytes are neither decoded nor stored. Once past
            // this point, the download reaches the disk even if the last waiter leaves.
            if (operation.isCancelled())
                return;
            const QImage image = decode(data);
            dispatchMain([weak, key, serial, url, data, image] {
                auto self = weak.lock();
                if (!self)
                    return;
                // Checked before the disk write, so an error page sent with status 200 is not
                // cached as an image.
                if (image.isNull()) {
                    self->finish(key, serial,
                        self->failure(url, UrlError::cannotDecodeContentData,
                            QStringLiteral("The downloaded data is not an image.")));
                    return;
                }
                // The download is paid for: the disk keeps it even when nobody waits any more.
                self->writeToDisk(key, image, data);
                if (!self->stillWanted(key, serial))
                    return;
                self->remember(key, image);
                self->finish(key, serial, ImageLoadResult { image, data, 0, {}, ImageCacheType::None, url });
            });
        });
    }

    // Withdraws one waiter without calling its completion. An id that has finished or was
    // cancelled before is no longer in `waiterKeys`, so repeating the call is harmless.
    void cancelWaiter(quint64 id) override
    {
        const auto keyIt = waiterKeys.find(id);
        if (keyIt == waiterKeys.end())
            return;
        const QString key = *keyIt;
        waiterKeys.erase(keyIt);
        auto found = jobs.find(key);
        if (found == jobs.end())
            return;
        for (qsizetype i = 0; i < found->waiters.size(); ++i) {
            if (found->waiters[i].id == id) {
                QObject::disconnect(found->waiters[i].ownerConnection);
                found->waiters.removeAt(i);
                break;
            }
        }
        // With two waiters on one address, cancelling the first leaves the work running for the
        // second; only the last one to leave stops it.
        if (!found->waiters.isEmpty())
            return;
        // Nobody waits any more: stop the work.
        if (found->request)
            found->request->cancelWithoutCompletion();
        if (found->operation)
            found->operation->cancel();
        jobs.erase(found);
    }

    bool hasWaiter(quint64 id) const override { return waiterKeys.contains(id); }
};

ImageLoadHandle::ImageLoadHandle(std::weak_ptr<Owner> owner, quint64 id)
    : m_owner(std::move(owner))
    , m_id(id)
{
}

ImageLoadHandle::ImageLoadHandle(ImageLoadHandle&& other) noexcept
    : m_owner(std::move(other.m_owner))
    , m_id(std::exchange(other.m_id, 0))
{
}

ImageLoadHandle& ImageLoadHandle::operator=(ImageLoadHandle&& other) noexcept
{
    // Without this check, assigning a handle to itself would cancel its own load.
    if (this != &other) {
        cancel();
        m_owner = std::move(other.m_owner);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

ImageLoadHandle::~ImageLoadHandle()
{
    // A handle that is dropped ends its load, so a caller must keep the returned handle or call
    // detach().
    cancel();
}

void ImageLoadHandle::cancel()
{
    // The id is given up first, so a second cancel() or the destructor finds 0 and does nothing.
    const quint64 id = std::exchange(m_id, 0);
    if (id == 0)
        return;
    std::weak_ptr<Owner> weak = m_owner;
    auto run = [weak, id] {
        if (auto owner = weak.lock())
            owner->cancelWaiter(id);
    };
    // On the main thread the waiter is gone when cancel() returns. From another thread the removal
    // is posted, so the completion may still run before it.
    if (isMainThread())
        run();
    else
        dispatchMain(run);
}

// Lets go without cancelling: the load runs on and calls its completion, though the death of its
// owner still ends it.
void ImageLoadHandle::detach()
{
    m_id = 0;
    m_owner.reset();
}

bool ImageLoadHandle::isActive() const
{
    // The waiter table belongs to the main thread, so other threads learn only whether the handle
    // still holds an id, not whether the load has finished.
    if (m_id == 0 || !isMainThread())
        return m_id != 0;
    auto owner = m_owner.lock();
    return owner && owner->hasWaiter(m_id);
}

ImageLoader::ImageLoader(const QString& diskDirectory)
    : d(std::make_shared<Impl>())
{
    d->fixedDirectory = diskDirectory;
    d->memory.setMaxCost(defaultMemoryCapacity);
    // The loaders alive, so that those still there when the application object goes (the shared ones
    // live for the process) stop first: no disk or decode thread of theirs may still run, or hold a
    // lock of Qt's, once Qt and the program's statics are being torn down.
    static QMutex liveMutex;
    // Weak, so this list does not keep a destroyed loader's state alive.
    static std::vector<std::weak_ptr<Impl>> live;
    // A static initialiser runs once, so the routine is registered by the first loader only and
    // serves the later ones too.
    static const bool stopsAtTeardown = [] {
        qAddPostRoutine([] {
            std::vector<std::weak_ptr<Impl>> loaders;
            {
                QMutexLocker lock(&liveMutex);
                // Swapped out so that the mutex is not held during the waits below.
                loaders.swap(live);
            }
            for (const auto& weak : loaders) {
                const auto loader = weak.lock();
                if (!loader)
                    continue;
                // Nobody hears about loads still running; disk writes under way finish, decoding stops.
                for (const Impl::Job& job : std::as_const(loader->jobs)) {
                    if (job.request)
                        job.request->cancelWithoutCompletion();
                    if (job.operation)
                        job.operation->cancel();
                }
                // Results already posted to the main thread then find no job and reach nobody.
                loader->jobs.clear();
                loader->waiterKeys.clear();
                loader->decodeQueue.cancelAllOperations();
                loader->decodeQueue.waitUntilAllOperationsAreFinished();
                loader->diskQueue.waitUntilAllOperationsAreFinished();
            }
        });
        return true;
    }();
    Q_UNUSED(stopsAtTeardown);
    QMutexLocker lock(&liveMutex);
    // Drops the entries of loaders already destroyed, so the list does not grow with every loader
    // ever made.
    std::erase_if(live, [](const std::weak_ptr<Impl>& loader) { return loader.expired(); });
    live.push_back(d);
}

ImageLoader::~ImageLoader()
{
    // Nobody hears about loads still running; queued disk work finishes first.
    d->jobs.clear();
    // Waits for queued writes and removals, so what was stored just before destruction is on disk
    // when this returns.
    d->diskQueue.waitUntilAllOperationsAreFinished();
}

ImageLoader& ImageLoader::shared()
{
    // Lives for the process; made on the main thread, where its downloads run.
    static ImageLoader* loader = [] {
        ImageLoader* created = nullptr;
        dispatchMainSync([&] { created = new ImageLoader; });
        return created;
    }();
    return *loader;
}

// The fully encoded text serves as the key in memory and, hashed, on disk. Addresses that differ
// only in their query are different images.
QString ImageLoader::cacheKey(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

ImageLoadHandle ImageLoader::load(const QUrl& url, ImagePriority priority, ImageCompletion completion, QObject* owner)
{
    if (!isMainThread()) {
        // Loads belong to the main thread; report the misuse there rather than race.
        dispatchMain([completion, url] {
            if (completion)
                completion(ImageLoadResult { {}, {}, UrlError::unknown,
                    QStringLiteral("Images are loaded from the main thread."), ImageCacheType::None, url });
        });
        return {};
    }

    const QString key = cacheKey(url);
    const QString scheme = url.scheme().toLower();
    const bool supported = url.isLocalFile()
        || ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty());
    if (!url.isValid() || key.isEmpty() || !supported) {
        const int code
            = !url.isValid() || key.isEmpty() || url.isRelative() ? UrlError::badUrl : UrlError::unsupportedUrl;
        QPointer<QObject> guard(owner);
        const bool hasOwner = owner != nullptr;
        // Reported later rather than from inside load(). The returned handle is inactive and
        // cannot stop it, so the owner is looked at again when the report is delivered.
        dispatchMain([completion, url, code, guard, hasOwner] {
            if (completion && !(hasOwner && !guard))
                completion(ImageLoadResult {
                    {}, {}, code, QStringLiteral("The address cannot hold an image."), ImageCacheType::None, url });
        });
        return {};
    }

    const QImage cached = d->recall(key);
    if (!cached.isNull()) {
        // A memory hit calls the completion before load() returns, so callers must be ready for
        // that. The result has no data, as the memory cache keeps only the image.
        if (completion)
            completion(ImageLoadResult { cached, {}, 0, {}, ImageCacheType::Memory, url });
        return {};
    }

    Impl::Waiter waiter;
    waiter.id = d->nextId++;
    waiter.completion = std::move(completion);
    waiter.owner = owner;
    waiter.hasOwner = owner != nullptr;
    if (owner) {
        std::weak_ptr<Impl> weak = d;
        const quint64 id = waiter.id;
        // The death of the owner cancels the waiter as a handle would, and may so end the whole
        // job.
        waiter.ownerConnection = QObject::connect(owner, &QObject::destroyed, &d->context, [weak, id] {
            if (auto self = weak.lock())
                self->cancelWaiter(id);
        });
    }
    d->waiterKeys.insert(waiter.id, key);
    const quint64 id = waiter.id;

    auto found = d->jobs.find(key);
    // Joins the running job instead of starting a second download; the job keeps the priority of
    // the load that began it.
    if (found != d->jobs.end()) {
        found->waiters.append(std::move(waiter));
        return ImageLoadHandle(d, id);
    }
    // Shared by all loaders and without a lock, since only the main thread gets this far.
    static quint64 serials = 0;
    Impl::Job job;
    job.serial = ++serials;
    job.url = url;
    job.priority = priority;
    job.waiters.append(std::move(waiter));
    const quint64 serial = job.serial;
    // Inserted before it is started, because startJob() looks the job up by its key.
    d->jobs.insert(key, std::move(job));
    d->startJob(key, serial);
    return ImageLoadHandle(d, id);
}

QImage ImageLoader::imageFromMemory(const QString& key) const
{
    return d->recall(key);
}

QImage ImageLoader::imageFromDiskOrMemory(const QString& key)
{
    QImage image = d->recall(key);
    if (!image.isNull() || key.isEmpty())
        return image;
    // Read on the calling thread, which blocks for it, and not through the disk queue; a write
    // still queued is therefore not seen yet.
    image = readFromDisk(d->pathFor(key)).image;
    d->remember(key, image);
    return image;
}

void ImageLoader::store(const QImage& image, const QByteArray& data, const QString& key, bool toDisk)
{
    // A null image would read as a miss in the cache, and an empty key names no image, so neither
    // is stored.
    if (image.isNull() || key.isEmpty())
        return;
    d->remember(key, image);
    if (toDisk)
        d->writeToDisk(key, image, data);
}

void ImageLoader::removeImage(const QString& key, bool fromDisk)
{
    {
        QMutexLocker lock(&d->memoryMutex);
        d->memory.remove(key);
    }
    if (fromDisk && !key.isEmpty()) {
        const QString path = d->pathFor(key);
        // Queued behind earlier writes, so a store() of the same key made just before cannot bring
        // the file back.
        d->diskQueue.addOperation([path](const Operation&) { QFile::remove(path); });
    }
}

void ImageLoader::clearMemory()
{
    QMutexLocker lock(&d->memoryMutex);
    d->memory.clear();
}

void ImageLoader::clearDisk()
{
    const QString folder = d->directory();
    // Removes what earlier queued writes leave in the folder; a write queued after this call
    // survives.
    d->diskQueue.addOperation([folder](const Operation&) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
        for (const QFileInfo& file : files)
            QFile::remove(file.absoluteFilePath());
    });
}

void ImageLoader::setMemoryCapacity(qint64 bytes)
{
    QMutexLocker lock(&d->memoryMutex);
    // QCache evicts at once down to the new limit, so 0 empties the memory cache and keeps later
    // images out.
    d->memory.setMaxCost(std::max<qint64>(0, bytes));
}

qint64 ImageLoader::memoryCost() const
{
    QMutexLocker lock(&d->memoryMutex);
    return d->memory.totalCost();
}

void ImageLoader::setDiskCapacity(qint64 bytes)
{
    // Nothing is deleted here; a lower limit takes effect when the next stored image trims the
    // folder.
    d->diskCapacity = std::max<qint64>(0, bytes);
    d->diskWrites = 0; // trim at the next write
}

void ImageLoader::setDownloadTimeoutMs(int milliseconds)
{
    // Zero or a negative value brings back the default of 30000 ms. Requests already sent keep the
    // timeout they were given.
    d->timeoutMs = milliseconds > 0 ? milliseconds : HttpRequest::defaultTimeoutMs;
}

void ImageLoader::waitForDiskOperations()
{
    // Covers the queue's own work only; results it posted to the main thread may still be waiting
    // to be delivered there.
    d->diskQueue.waitUntilAllOperationsAreFinished();
}

} // namespace platform
