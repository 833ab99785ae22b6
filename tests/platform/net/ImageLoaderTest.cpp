/*
 * Runs an ImageLoader against a loopback HTTP server and a temporary directory, and checks where
 * each picture came from, how often the server was asked and what reached the completion. The
 * server chooses its answer by the path's prefix, so a test selects success, failure or a stalled
 * load through its URL. Completions write into a shared Outcome, which the tests read after
 * waiting. Because the loader works in the background, the order of waiting for the disk, clearing
 * memory and cancelling decides which path a test exercises.
 */
#include "platform/net/ImageLoader.h"
#include "platform/core/Dispatch.h"
#include "platform/net/UrlError.h"

#include "support/LoopbackHttpServer.h"
#include "support/PostedWork.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform;
using testsupport::CannedResponse;
using testsupport::LoopbackHttpServer;
using testsupport::ReceivedRequest;

namespace {

// PNG is lossless, so a pixel decoded from these bytes can be compared exactly with the colour
// passed in.
QByteArray pngBytes(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counting the calls, rather than keeping a flag, lets a test tell a completion that never ran
// from one that ran twice.
struct Outcome
{
    int calls = 0;
    bool onMainThread = false;
    ImageLoadResult result;
};

// The lambda holds its own shared pointer, so a completion that arrives after the test has left
// the scope still writes into live memory. The thread is checked inside the lambda because it is
// the completing thread that matters.
ImageCompletion recordInto(const std::shared_ptr<Outcome>& outcome)
{
    return [outcome](const ImageLoadResult& result) {
        ++outcome->calls;
        outcome->onMainThread = isMainThread();
        outcome->result = result;
    };
}

class ImageLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running without a server.
        ASSERT_TRUE(server.isListening());
        server.setHandler([this](const ReceivedRequest& request) {
            // The prefixes are tried in order and anything else gets the PNG: "/text.png" receives
            // words with status 200, while "/shared.png" receives the 8 by 6 picture. A stalled
            // answer keeps its load pending for the cancel, timeout and teardown tests.
            if (request.target.startsWith("/stall"))
                return CannedResponse { .stall = true };
            if (request.target.startsWith("/missing"))
                return CannedResponse { 404, {}, "<html>not found</html>" };
            if (request.target.startsWith("/text"))
                return CannedResponse { 200, {}, "plain words, no picture" };
            return CannedResponse { 200, { { "Content-Type", "image/png" } }, png };
        });
    }

    // The handle has to stay in scope until the wait is over, since destroying it cancels the
    // load. If the time runs out, the test is marked as failed but goes on, and the returned
    // Outcome still has calls at 0 and a default result.
    std::shared_ptr<Outcome> loadAndWait(const QUrl& url, int timeoutMs = 3000)
    {
        auto outcome = std::make_shared<Outcome>();
        ImageLoadHandle handle = loader->load(url, ImagePriority::High, recordInto(outcome));
        EXPECT_TRUE(testsupport::waitUntil([&] { return outcome->calls > 0; }, timeoutMs));
        return outcome;
    }

    // The target is compared whole, query included, so "/photo/1.png" would not count a request
    // for "/photo/1.png?size=large".
    int requestsFor(const QByteArray& target) const
    {
        return int(std::count_if(server.requests.begin(), server.requests.end(),
            [&](const ReceivedRequest& r) { return r.target == target; }));
    }

    // The order of these members matters: the loader's initialiser uses dir, so dir comes first.
    // Destruction runs in reverse, so the loader goes while the server and its directory still
    // exist.
    LoopbackHttpServer server;
    testsupport::TempDir dir;
    // Width and height differ so that a swapped size would show in the tests.
    QByteArray png = pngBytes(8, 6, Qt::red);
    std::unique_ptr<ImageLoader> loader = std::make_unique<ImageLoader>(dir.filePath(QStringLiteral("images")));
};

TEST_F(ImageLoaderTest, RepeatedLoadsComeFromNoCacheThenDiskThenMemory)
{
    const QUrl url = server.url(QStringLiteral("/photo/1.png?size=large"));

    const auto first = loadAndWait(url);
    EXPECT_EQ(first->result.cacheType, ImageCacheType::None);
    EXPECT_EQ(first->result.image.size(), QSize(8, 6));
    EXPECT_EQ(first->result.data, png);
    EXPECT_EQ(first->result.url, url);
    EXPECT_TRUE(first->onMainThread);

    // Only the memory copy goes, which leaves the disk to answer the second load.
    loader->clearMemory();
    const auto second = loadAndWait(url);
    EXPECT_EQ(second->result.cacheType, ImageCacheType::Disk);
    EXPECT_EQ(second->result.image.size(), QSize(8, 6));
    EXPECT_EQ(second->result.data, png);

    // A memory hit is answered before load() returns.
    auto third = std::make_shared<Outcome>();
    // No event loop runs between this call and the check below, so a count of 1 proves the
    // completion ran inside load().
    ImageLoadHandle handle = loader->load(url, ImagePriority::Low, recordInto(third));
    EXPECT_EQ(third->calls, 1);
    EXPECT_EQ(third->result.cacheType, ImageCacheType::Memory);
    EXPECT_FALSE(handle.isActive());
    EXPECT_EQ(third->result.image.pixelColor(0, 0), QColor(Qt::red));

    // Three loads, one request: the second and third never reached the server.
    EXPECT_EQ(requestsFor("/photo/1.png?size=large"), 1);
    EXPECT_FALSE(loader->imageFromMemory(ImageLoader::cacheKey(url)).isNull());
}

TEST_F(ImageLoaderTest, LoadsOfOneImageShareTheDownload)
{
    const QUrl url = server.url(QStringLiteral("/shared.png"));
    auto a = std::make_shared<Outcome>();
    auto b = std::make_shared<Outcome>();
    auto c = std::make_shared<Outcome>();
    // The loads are issued back to back before the test waits, so the later two meet a download
    // that is still under way.
    ImageLoadHandle ha = loader->load(url, ImagePriority::High, recordInto(a));
    ImageLoadHandle hb = loader->load(url, ImagePriority::Low, recordInto(b));
    ImageLoadHandle hc = loader->load(url, ImagePriority::Low, recordInto(c));
    hc.cancel(); // one withdrawn waiter does not stop the others
    ASSERT_TRUE(testsupport::waitUntil([&] { return a->calls > 0 && b->calls > 0; }, 3000));
    // Waiting once more gives a second request or a stray call to c the chance to show up before
    // the counts are read.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(requestsFor("/shared.png"), 1);
    EXPECT_EQ(a->calls, 1);
    EXPECT_EQ(b->calls, 1);
    EXPECT_EQ(c->calls, 0);
    // A waiter that joined a running download reports None, just like the one that started it.
    EXPECT_EQ(b->result.cacheType, ImageCacheType::None);
}

// Covers three ways to withdraw a load without calling cancel(): destroying its handle, destroying
// its owner object, and assigning another load to the handle.
TEST_F(ImageLoaderTest, CancelledLoadsNeverCompleteAndAreNotCached)
{
    auto dropped = std::make_shared<Outcome>();
    {
        ImageLoadHandle handle
            = loader->load(server.url(QStringLiteral("/stall/1")), ImagePriority::High, recordInto(dropped));
        EXPECT_TRUE(handle.isActive());
    } // destroyed: cancelled

    auto owned = std::make_shared<Outcome>();
    auto owner = std::make_unique<QObject>();
    // Without detach() the temporary handle would cancel the load at the end of this statement,
    // and the owner's destruction would have nothing left to prove.
    loader->load(server.url(QStringLiteral("/stall/2")), ImagePriority::Low, recordInto(owned), owner.get()).detach();
    owner.reset();

    auto moved = std::make_shared<Outcome>();
    // Both loads record into the same Outcome, so one call with the path "/b.png" shows that a.png
    // stayed silent.
    ImageLoadHandle target = loader->load(server.url(QStringLiteral("/a.png")), ImagePriority::High, recordInto(moved));
    target
        = loader->load(server.url(QStringLiteral("/b.png")), ImagePriority::High, recordInto(moved)); // a.png withdrawn

    ASSERT_TRUE(testsupport::waitUntil([&] { return moved->calls > 0; }, 3000));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(dropped->calls, 0);
    EXPECT_EQ(owned->calls, 0);
    EXPECT_EQ(moved->calls, 1);
    EXPECT_EQ(moved->result.url.path(), "/b.png");
    EXPECT_FALSE(target.isActive());
}

TEST_F(ImageLoaderTest, ALoadWithdrawnOnceItsReadIsDoneLeavesNothingInMemory)
{
    // The read has ended on the disk thread, its answer is on its way to the main thread, and then the
    // waiter goes (a map flying past its tiles does this at every frame): nothing of it may stay in the
    // memory cache, which would otherwise fill with pictures nobody was shown.
    const QUrl cached = server.url(QStringLiteral("/cached.png"));
    // Storing, waiting for the write and then clearing memory leaves the picture on disk alone, so
    // the load below has to read it there.
    loader->store(QImage::fromData(png), png, ImageLoader::cacheKey(cached));
    loader->waitForDiskOperations();
    loader->clearMemory();
    const QString local = dir.filePath(QStringLiteral("local.png"));
    {
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(png);
    }
    // A cached download and a local file are both read from disk, and the same rule has to hold
    // for each.
    for (const QUrl& url : { cached, QUrl::fromLocalFile(local) }) {
        SCOPED_TRACE(url.toString().toStdString());
        auto withdrawn = std::make_shared<Outcome>();
        ImageLoadHandle handle = loader->load(url, ImagePriority::High, recordInto(withdrawn));
        // The cancel has to fall between the end of the read and the delivery of its answer.
        // Cancelling before this wait would test a load withdrawn too early.
        loader->waitForDiskOperations();
        handle.cancel();
        EXPECT_TRUE(testsupport::runPostedSoFar());
        EXPECT_EQ(withdrawn->calls, 0);
        EXPECT_TRUE(loader->imageFromMemory(ImageLoader::cacheKey(url)).isNull());
        EXPECT_EQ(loader->memoryCost(), 0);

        // Asked for again, it comes as before, and is kept then.
        const auto again = loadAndWait(url);
        EXPECT_EQ(again->result.image.size(), QSize(8, 6));
        EXPECT_FALSE(loader->imageFromMemory(ImageLoader::cacheKey(url)).isNull());
        // The next round expects a memory cost of 0, so the picture just kept has to go.
        loader->clearMemory();
    }
    EXPECT_EQ(requestsFor("/cached.png"), 0);
}

TEST_F(ImageLoaderTest, FailuresCarryTheirCodesAndAreRetriedNextTime)
{
    // Far below the 3000 ms that loadAndWait allows, so the stalled case ends through the loader's
    // own timeout and not the test's.
    loader->setDownloadTimeoutMs(150);
    struct Case
    {
        QUrl url;
        int code;
    };
    // The failures arise at different stages: the text answer has status 200 and fails only in
    // decoding, the empty and relative URLs are no usable address, and the ftp one is well formed
    // but has a scheme the loader does not take.
    const Case cases[] = {
        { server.url(QStringLiteral("/missing.png")), UrlError::badServerResponse },
        { server.url(QStringLiteral("/text.png")), UrlError::cannotDecodeContentData },
        { server.url(QStringLiteral("/stall/timeout.png")), UrlError::timedOut },
        { QUrl(), UrlError::badUrl },
        { QUrl(QStringLiteral("images/relative.png")), UrlError::badUrl },
        { QUrl(QStringLiteral("ftp://127.0.0.1/x.png")), UrlError::unsupportedUrl },
        { QUrl::fromLocalFile(dir.filePath(QStringLiteral("nothing-here.png"))), UrlError::fileDoesNotExist },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        const auto outcome = loadAndWait(c.url);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_EQ(outcome->result.errorCode, c.code);
        EXPECT_TRUE(outcome->result.image.isNull());
        EXPECT_FALSE(outcome->result.succeeded());
        EXPECT_TRUE(outcome->onMainThread);
    }
    // One request came from the table and one from here, which makes 2: a failure is not
    // remembered.
    loadAndWait(server.url(QStringLiteral("/missing.png")));
    EXPECT_EQ(requestsFor("/missing.png"), 2);
}

TEST_F(ImageLoaderTest, LocalFilesLoadToo)
{
    const QString path = dir.filePath(QStringLiteral("local.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(3, 4, Qt::blue));
    // Closing flushes the bytes to the file before the loader reads it.
    file.close();
    const auto outcome = loadAndWait(QUrl::fromLocalFile(path));
    EXPECT_EQ(outcome->result.errorCode, 0);
    EXPECT_EQ(outcome->result.image.size(), QSize(3, 4));
    // A local file counts as a source, not as the disk cache, so it reports None.
    EXPECT_EQ(outcome->result.cacheType, ImageCacheType::None);
}

TEST_F(ImageLoaderTest, StoredImagesAreFoundRemovedAndCleared)
{
    QImage image(5, 5, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QString key = ImageLoader::cacheKey(QUrl(QStringLiteral("https://img.example.com/listing/9.jpg")));

    loader->store(image, {}, key); // no data: written as PNG
    EXPECT_EQ(loader->imageFromMemory(key), image);
    loader->waitForDiskOperations();
    loader->clearMemory();
    EXPECT_TRUE(loader->imageFromMemory(key).isNull());
    EXPECT_EQ(loader->imageFromDiskOrMemory(key).pixelColor(2, 2), QColor(Qt::green));
    EXPECT_FALSE(loader->imageFromMemory(key).isNull()); // the disk read was kept in memory

    loader->removeImage(key);
    loader->waitForDiskOperations();
    EXPECT_TRUE(loader->imageFromDiskOrMemory(key).isNull());

    // With false as the last argument nothing is written to disk, so clearing memory loses the
    // picture.
    loader->store(image, {}, key, false);
    loader->clearMemory();
    EXPECT_TRUE(loader->imageFromDiskOrMemory(key).isNull()); // memory only

    loader->store(image, pngBytes(5, 5, Qt::green), QStringLiteral("a"));
    loader->store(image, pngBytes(5, 5, Qt::green), QStringLiteral("b"));
    // Called without waiting for the two writes first: they may still be pending, and the folder
    // must end up empty even so.
    loader->clearDisk();
    loader->clearMemory();
    loader->waitForDiskOperations();
    EXPECT_TRUE(loader->imageFromDiskOrMemory(QStringLiteral("a")).isNull());
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("images"))).isEmpty());

    loader->store(QImage(), {}, QStringLiteral("null image")); // ignored
    loader->store(image, {}, QString()); // ignored
    EXPECT_TRUE(loader->imageFromMemory(QStringLiteral("null image")).isNull());
}

TEST_F(ImageLoaderTest, MemoryIsBoundedAndDropsTheLeastRecentlyUsed)
{
    QImage image(16, 16, QImage::Format_ARGB32); // 1024 bytes decoded
    image.fill(Qt::black);
    // Each picture costs 16 * 16 * 4 = 1024 bytes. Two take 2048 and fit, a third would make 3072,
    // so one has to go.
    loader->setMemoryCapacity(2500);
    loader->store(image, {}, QStringLiteral("one"), false);
    loader->store(image, {}, QStringLiteral("two"), false);
    // This lookup counts as a use and leaves "two" as the oldest; without it "one" would be
    // dropped.
    EXPECT_FALSE(loader->imageFromMemory(QStringLiteral("one")).isNull()); // now the most recent
    loader->store(image, {}, QStringLiteral("three"), false);
    EXPECT_LE(loader->memoryCost(), 2500);
    EXPECT_FALSE(loader->imageFromMemory(QStringLiteral("one")).isNull());
    EXPECT_TRUE(loader->imageFromMemory(QStringLiteral("two")).isNull());
    EXPECT_FALSE(loader->imageFromMemory(QStringLiteral("three")).isNull());

    // 64 * 64 * 4 = 16384 bytes, against a capacity of 2500.
    QImage huge(64, 64, QImage::Format_ARGB32);
    huge.fill(Qt::white);
    loader->store(huge, {}, QStringLiteral("too big"), false); // larger than the whole cache
    EXPECT_TRUE(loader->imageFromMemory(QStringLiteral("too big")).isNull());
}

TEST_F(ImageLoaderTest, TheDiskCacheIsTrimmedToItsCapacity)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    const QByteArray bytes(4000, 'x'); // stored as given, whatever it holds
    for (int i = 0; i < 5; ++i)
        loader->store(image, bytes, QStringLiteral("k%1").arg(i));
    loader->waitForDiskOperations();
    const QString folder = dir.filePath(QStringLiteral("images"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 5);
    // Written within one tick of the file system's clock, files share their time: the older ones here read as
    // newer than the next, and the one just stored must stay all the same.
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(info.absoluteFilePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }

    // Lowered only now, so that the five files above could pile up. With k5 there would be 24000
    // bytes, and at most two files of 4000 fit into 10000.
    loader->setDiskCapacity(10000);
    loader->store(image, bytes, QStringLiteral("k5"));
    loader->waitForDiskOperations();
    qint64 total = 0;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
        total += info.size();
    EXPECT_LE(total, 10000);
    loader->clearMemory();
    // The file name is the SHA-1 of the key in hex, so a change to the naming has to be made here
    // too.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(
        QString::fromLatin1(QCryptographicHash::hash("k5", QCryptographicHash::Sha1).toHex())))); // the newest stays
}

TEST_F(ImageLoaderTest, ADamagedDiskFileIsDownloadedAgain)
{
    const QUrl url = server.url(QStringLiteral("/damaged.png"));
    loadAndWait(url);
    // The file must be written before it is overwritten below, and memory must be empty, or it
    // would answer in place of the damaged file.
    loader->waitForDiskOperations();
    loader->clearMemory();
    const QString folder = dir.filePath(QStringLiteral("images"));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(folder).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("garbage");
    file.close();

    const auto outcome = loadAndWait(url);
    EXPECT_EQ(outcome->result.errorCode, 0);
    // None instead of Disk, together with the second request, shows that the unreadable file was
    // passed over.
    EXPECT_EQ(outcome->result.cacheType, ImageCacheType::None);
    EXPECT_EQ(requestsFor("/damaged.png"), 2);
}

TEST_F(ImageLoaderTest, TheLoaderCanGoAwayWithLoadsInFlight)
{
    auto outcome = std::make_shared<Outcome>();
    ImageLoadHandle handle
        = loader->load(server.url(QStringLiteral("/stall/3")), ImagePriority::High, recordInto(outcome));
    // The handle outlives its loader here: it has to turn inactive, and cancelling it afterwards
    // must do no harm. The pending completion is dropped, not called with an error.
    loader.reset();
    EXPECT_FALSE(handle.isActive());
    handle.cancel();
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(outcome->calls, 0);
}

} // namespace
