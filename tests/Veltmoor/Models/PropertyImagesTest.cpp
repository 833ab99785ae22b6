/*
 * Photos here are local PNG files, so the shared loader does real but offline downloads. A listing
 * is read from JSON, a thumbnail, preload, gallery or discussion subject asks for its photo, and
 * the loader puts the result into its memory cache. The result arrives later, so the tests start a
 * request and poll for its effect; before claiming that nothing was fetched, they first let
 * outstanding work finish. The loader and the folder root are shared by the whole process, which
 * is why the fixture sets and restores them around each test.
 */
#include "Veltmoor/Models/Property.h"

#include "ModelFixtures.h"
#include "support/PostedWork.h"
#include "support/TestSupport.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/Views/ExamplePhoto.h"
#include "platform/core/FileLocations.h"
#include "platform/net/ImageLoader.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>

#include <QTest>

#include <gtest/gtest.h>

using modelfixtures::object;

namespace {

// Photos on disk, so downloads need no network; documents and the image caches in a temporary folder.
class PropertyImages : public ::testing::Test
{
protected:
    // The root has to point at the temporary folder before a test touches a file. Clearing the
    // memory makes cached() say what this test fetched, not what an earlier one left behind.
    void SetUp() override
    {
        platform::FileLocations::setRoot(dir.path());
        platform::ImageLoader::shared().clearMemory();
    }
    void TearDown() override
    {
        // Pending disk work must end while the root still names the temporary folder; resetting
        // the root first could let a late write go elsewhere.
        platform::ImageLoader::shared().waitForDiskOperations();
        platform::FileLocations::setRoot({});
    }

    // Saves an 8 by 6 image of a single colour and returns its file address. PNG is lossless, so a
    // test can tell which photo arrived by comparing one pixel exactly. A failed save is reported
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    QUrl photo(const QString& name, QColor colour)
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return QUrl::fromLocalFile(path);
    }

    // Looks in the loader's memory and starts no download, so asking does not disturb what is
    // being measured. A null image means the photo is not held there.
    static QImage cached(const QUrl& url)
    {
        return platform::ImageLoader::shared().imageFromMemory(platform::ImageLoader::cacheKey(url));
    }

    // GoogleTest makes a new fixture object for each test, so each gets its own folder, which
    // outlives TearDown.
    testsupport::TempDir dir;
};

} // namespace

TEST_F(PropertyImages, TheReaderFetchesTheMainPhotoAsThumbnail)
{
    const QUrl url = photo(QStringLiteral("main.png"), Qt::red);
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 }, { "main_img", url.toString() } });
    ASSERT_TRUE(testsupport::waitUntil([&] { return listing->thumbImage().has_value(); }));
    EXPECT_EQ(listing->thumbImage()->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(cached(url).isNull());

    // A listing gone before its photo arrives is simply not filled.
    const QUrl other = photo(QStringLiteral("other.png"), Qt::blue);
    auto gone = std::make_shared<Property>(QJsonObject { { "main_img", other.toString() } });
    gone->loadThumbImage();
    // Dropping the listing does not cancel the download: the photo still reaches the shared cache,
    // which is how the test sees that the arrival has been dealt with.
    gone.reset();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !cached(other).isNull(); }));
}

TEST_F(PropertyImages, ReadingFetchesNoPhotoTheThumbnailIsFetchedWhenFirstAskedFor)
{
    const QUrl first = photo(QStringLiteral("first.png"), Qt::red);
    const QUrl second = photo(QStringLiteral("second.png"), Qt::blue);
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 5 }, { "main_img", first.toString() } });
    // A record read for a page starts no download of its own.
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    // An empty cache proves something only when no work is under way, so both the photo downloads
    // and the disk operations are waited for first.
    platform::ImageLoader::shared().waitForDiskOperations();
    EXPECT_TRUE(cached(first).isNull());

    // The first ask starts it; the photo follows.
    EXPECT_FALSE(listing->thumbImage());
    ASSERT_TRUE(testsupport::waitUntil([&] { return listing->thumbImage().has_value(); }));
    EXPECT_EQ(listing->thumbImage()->pixelColor(0, 0), QColor(Qt::red));

    // A new main address (a record read again) is fetched at the next ask; the old photo stands meanwhile.
    listing->mainImgURL = second;
    // This ask both returns the red photo and starts the fetch of the blue one. The wait below
    // dereferences the result, so a missing photo has to stop the test here.
    ASSERT_TRUE(listing->thumbImage());
    ASSERT_TRUE(testsupport::waitUntil([&] { return listing->thumbImage()->pixelColor(0, 0) == QColor(Qt::blue); }));

    // A photo the cache holds in memory (a row showed it) is answered at the first ask.
    auto shown = std::make_shared<Property>(QJsonObject { { "id", 6 }, { "main_img", second.toString() } });
    ASSERT_TRUE(shown->thumbImage());
    EXPECT_EQ(shown->thumbImage()->pixelColor(0, 0), QColor(Qt::blue));

    // A photo handed in is kept: asking fetches nothing over it.
    auto handed = std::make_shared<Property>(QJsonObject { { "id", 7 }, { "main_img", first.toString() } });
    // Handing in "no photo" counts as handing one in: although the listing has a main address, the
    // later ask stays empty.
    handed->setThumbImage(std::nullopt);
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    EXPECT_FALSE(handed->thumbImage());

    // A discussion about a listing asks for its photo as it is made.
    platform::ImageLoader::shared().clearMemory();
    auto discussed = std::make_shared<Property>(QJsonObject { { "id", 8 }, { "main_img", first.toString() } });
    // Nothing has asked the listing for its thumbnail yet and the memory was just cleared, so the
    // photo's arrival comes from making the context.
    PropertyMessageContext context(discussed);
    EXPECT_TRUE(testsupport::waitUntil([&] { return !cached(first).isNull(); }));
    EXPECT_TRUE(context.thumbImage());
}

TEST_F(PropertyImages, MainImagesArePreloadedIntoTheSharedCache)
{
    Property none(object(R"({"id": 1})"));
    none.preloadMainImage(); // no address, nothing to do

    const QUrl first = photo(QStringLiteral("s1.png"), Qt::green);
    const QUrl second = photo(QStringLiteral("b1.png"), Qt::yellow);
    // One similar listing has a photo and the other, 4, has none, so the preload also has to pass
    // over an entry without an address.
    Property p(QJsonObject { { "id", 2 },
        { "similar_listings", QJsonArray { QJsonObject { { "id", 3 }, { "main_img", first.toString() } }, QJsonObject { { "id", 4 } } } },
        { "other_listings_in_building", QJsonArray { QJsonObject { { "id", 5 }, { "main_img", second.toString() } } } } });
    // Reading the record fetches no photo for the short listings it carries: only the preload does.
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    platform::ImageLoader::shared().waitForDiskOperations();
    EXPECT_TRUE(cached(first).isNull());
    EXPECT_TRUE(cached(second).isNull());
    p.preloadSimilarAndOtherInBuildingImages();
    EXPECT_TRUE(testsupport::waitUntil([&] { return !cached(first).isNull() && !cached(second).isNull(); }));
}

TEST_F(PropertyImages, GalleryPhotosAreNumberedAndFillInAsTheyArrive)
{
    auto listing = std::make_shared<Property>(QJsonObject { { "id", 9 } });
    listing->preloadImages();
    EXPECT_TRUE(listing->propertyGalleryPhotos.isEmpty());

    const QUrl one = photo(QStringLiteral("g1.png"), Qt::red);
    // No file is written under this name, so the second of the three downloads fails.
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png")));
    const QUrl three = photo(QStringLiteral("g3.png"), Qt::blue);
    listing->imageList = { one, missing, three };
    listing->preloadImages();
    ASSERT_EQ(listing->propertyGalleryPhotos.size(), 3);
    // The entries exist as soon as the preload returns, one for each address and captioned 1, 2
    // and 3, while their images are still empty.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(listing->propertyGalleryPhotos[i]->attributedCaptionTitle.string(), QString::number(i + 1));
        EXPECT_FALSE(listing->propertyGalleryPhotos[i]->image);
    }
    EXPECT_EQ(listing->propertyGalleryPhotos[0]->attributedCaptionTitle.attributesAt(0).foregroundColor, QColor(Qt::white));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return listing->propertyGalleryPhotos[0]->image && listing->propertyGalleryPhotos[2]->image;
    }));
    // Photos are matched by position: the failed second one keeps its empty entry, and the blue
    // photo still lands in the third.
    EXPECT_EQ(listing->propertyGalleryPhotos[2]->image->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(listing->propertyGalleryPhotos[1]->image);
}

TEST_F(PropertyImages, TheMainImageFile)
{
    Property p(object(R"({"id": 123})"));
    EXPECT_EQ(p.mainImagePath(), QDir(platform::FileLocations::documents()).filePath(QStringLiteral("main_123.png")));
    EXPECT_FALSE(p.mainImg());
    p.setMainImg(std::nullopt);
    // Setting no image on a listing without a file must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(p.mainImagePath()));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(QDir().mkpath(platform::FileLocations::documents()));
    p.setMainImg(image);
    ASSERT_TRUE(p.mainImg());
    EXPECT_EQ(p.mainImg()->pixelColor(1, 1), QColor(Qt::magenta));

    // An identifier that would leave the folder gets a hashed name inside it.
    Property outside(object(R"({"id": "../../x"})"));
    EXPECT_EQ(QFileInfo(outside.mainImagePath()).absolutePath(), QDir(platform::FileLocations::documents()).absolutePath());
}

TEST_F(PropertyImages, TheListingAsDiscussionSubject)
{
    auto listing = std::make_shared<Property>(object(R"({"id": 77, "address_with_unit": "14 Harbor Street #4A",
        "listing_price": 1250000, "num_bedrooms": 2, "agent_first_name": "Jane", "agent_last_name": "Doe",
        "agent_email": "jane@moor.example", "brokerage_name": "Moor Realty", "link": "/listings/77",
        "recommendations": [{"id": 5}, {"id": 6}]})"));
    PropertyMessageContext subject(listing);
    EXPECT_EQ(subject.objectId(), QStringLiteral("77"));
    EXPECT_EQ(subject.contextType(), ContextType::Property);
    EXPECT_EQ(subject.agentName(), QStringLiteral("Jane Doe"));
    EXPECT_EQ(subject.agentFirstName(), QStringLiteral("Jane"));
    EXPECT_EQ(subject.agentLastName(), QStringLiteral("Doe"));
    EXPECT_EQ(subject.agentCompany(), QStringLiteral("Moor Realty"));
    EXPECT_EQ(subject.agentEmail(), QStringLiteral("jane@moor.example"));
    EXPECT_EQ(subject.addressDisplay(), QStringLiteral("14 Harbor Street #4A"));
    EXPECT_EQ(subject.info(), QStringLiteral("$1.25M ASKING  |  2 BEDROOMS"));
    EXPECT_EQ(subject.link(), QStringLiteral("/listings/77"));
    EXPECT_FALSE(subject.mainImgURL());
    ASSERT_TRUE(subject.conversations());
    ASSERT_EQ(subject.conversations()->size(), 2);
    EXPECT_EQ(subject.conversations()->at(1)->objectId(), QStringLiteral("6"));

    // Discussions written through the subject are the listing's own.
    subject.setConversations(QList<std::shared_ptr<Conversation>> {});
    ASSERT_TRUE(listing->conversations);
    EXPECT_TRUE(listing->conversations->isEmpty());
    listing->updateProperty(object(R"({"recommendations": [{"id": 8}]})"));
    EXPECT_EQ(subject.conversations()->size(), 1);
    // The 3 is no object, so the whole list is refused: discussion 8 stays and 9 is not taken.
    listing->updateProperty(object(R"({"recommendations": [{"id": 9}, 3]})"));
    EXPECT_EQ(subject.conversations()->at(0)->objectId(), QStringLiteral("8"));

    PropertyMessageContext nameless(std::make_shared<Property>(object(R"({"id": 78})")));
    // A missing address is shown as an empty text, whereas a missing agent name is no value at
    // all.
    EXPECT_EQ(nameless.addressDisplay(), QString());
    EXPECT_FALSE(nameless.agentName());
}
