/*
 * Checks that the asset and banner names match image files in the source catalogue and that
 * UIImage loads them, caches them and refuses names it should not follow. The list of catalogue
 * folders is shared state: the fixture points it at the source images before each test and puts
 * the former list back afterwards. Some tests replace the list again with a missing or temporary
 * folder, relying on the same restore. The name tests work on raw values and files, the later ones
 * on decoded images.
 */
#include "VeltmoorUtils/Extension/UIImage.h"

#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

using Asset = UIImage::AssetIdentifier;
using Banner = UIImage::StatusBanner;

// Climbs from the test data folder to the resources. cleanPath folds the ".." parts as text,
// without touching the disk, so the result is a plain path.
QString sourceCatalogue()
{
    return QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images"));
}

class UIImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the change, since setCatalogFolders replaces the whole list.
        m_saved = UIImage::catalogFolders();
        UIImage::setCatalogFolders({ sourceCatalogue() });
    }
    void TearDown() override { UIImage::setCatalogFolders(m_saved); }

private:
    // The folder list as it was before the test, held for TearDown.
    QStringList m_saved;
};

TEST_F(UIImageTest, EveryAssetNamesAFileOfItsOwnInTheCatalogue)
{
    // The cases stand in their declared order with nothing left out: a case added without its row
    // breaks the count or the order, and its name comes back empty.
    const QList<Asset>& cases = Asset::allCases();
    // Adding a case means raising this number. The test stops here on a mismatch, as the positions
    // checked below would then mean little.
    ASSERT_EQ(cases.size(), 62);
    // Every name is lower-case words joined by "_" (most are the case's own name written so), but for
    // four camel-case names taken as they stand.
    const QRegularExpression lowerWords(QStringLiteral("^[a-z0-9]+(_[a-z0-9]+)*$"));
    // A digit may open a part too, so a one-word name with a digit inside, such as "icon2",
    // matches both patterns and would be collected as camel case. For iconAddNew2 the parts are
    // icon, Add and New2.
    const QRegularExpression camelCase(QStringLiteral("^[a-z]+([A-Z0-9][a-z0-9]*)+$"));
    const QDir catalogue(sourceCatalogue());
    QSet<QString> names;
    QStringList camelNames;
    for (int i = 0; i < cases.size(); ++i) {
        const Asset asset = cases[i];
        const QString name = asset.rawValue();
        SCOPED_TRACE(name.toStdString());
        // The numeric value of a case must equal its position in allCases, so reordering one
        // without the other fails here.
        EXPECT_EQ(int(Asset::Value(asset)), i);
        EXPECT_FALSE(names.contains(name)) << "two icons share one name";
        names.insert(name);
        // Text and case must convert both ways. The next two lines show that the way back is
        // exact: neither other letter case nor a file extension is accepted.
        EXPECT_EQ(Asset::fromRawValue(name), asset);
        EXPECT_FALSE(Asset::fromRawValue(name.toUpper()).has_value());
        EXPECT_FALSE(Asset::fromRawValue(name + QStringLiteral(".svg")).has_value());
        if (camelCase.match(name).hasMatch())
            camelNames.append(name);
        else
            EXPECT_TRUE(lowerWords.match(name).hasMatch());
        // The name is a file of the folder the app bundles, spelled as it stands (the look-up is
        // case-sensitive), so the installed app finds it too.
        EXPECT_TRUE(catalogue.exists(name + QStringLiteral(".svg")) || catalogue.exists(name + QStringLiteral(".png")));
    }
    // Compared as a list, so the four names must also appear in the declared order of their cases.
    EXPECT_EQ(camelNames,
        QStringList({ QStringLiteral("listResults"), QStringLiteral("chevronLeft"), QStringLiteral("iconPrevious"),
            QStringLiteral("iconAddNew2") }));

    // Names no rule gives.
    EXPECT_EQ(Asset::fromRawValue("ruler"), Asset(Asset::SqFt));
    EXPECT_EQ(Asset(Asset::Garage).rawValue(), QStringLiteral("anim_garage"));
    EXPECT_EQ(Asset(Asset::ListView).rawValue(), QStringLiteral("listResults"));
    EXPECT_EQ(Asset(Asset::PlusTradewindLight).rawValue(), QStringLiteral("iconAddNew2"));
    for (const char* raw : { "Ruler", "sq_ft", "", "SqFt" })
        EXPECT_FALSE(Asset::fromRawValue(QString::fromLatin1(raw)).has_value()) << raw;
}

TEST_F(UIImageTest, BannerNames)
{
    const QList<std::pair<Banner::Value, const char*>> rows {
        { Banner::Lead, "lead_status_banner" },
        { Banner::Future, "future_status_banner" },
        { Banner::InContract, "in_contract_status_banner" },
        { Banner::OffMarket, "off_market_status_banner" },
        { Banner::Rented, "rented_status_banner" },
        { Banner::Sold, "sold_status_banner" },
        { Banner::POM, "pom_status_banner" },
        { Banner::TOM, "tom_status_banner" },
    };
    // Must hold before the loop, which indexes allCases by row. A new banner without a row stops
    // the test here.
    ASSERT_EQ(rows.size(), Banner::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Banner banner = rows[i].first;
        const QString raw = QString::fromLatin1(rows[i].second);
        EXPECT_EQ(Banner::allCases().at(i), banner);
        EXPECT_EQ(banner.rawValue(), raw);
        EXPECT_EQ(Banner::fromRawValue(raw), banner);
    }
    // The raw value is "pom_status_banner"; the case's own name is not accepted in its place.
    EXPECT_FALSE(Banner::fromRawValue("POM").has_value());
}

TEST_F(UIImageTest, EveryNameHasAnImage)
{
    for (const Asset& asset : Asset::allCases()) {
        SCOPED_TRACE(asset.rawValue().toStdString());
        const auto image = UIImage::fromAssetIdentifier(asset);
        ASSERT_TRUE(image.has_value());
        // Beyond the file existing, it must decode: a null image would mean the name resolved but
        // nothing could be drawn.
        EXPECT_FALSE(image->isNull());
        EXPECT_GT(image->width(), 0);
    }
    for (const Banner& banner : Banner::allCases()) {
        SCOPED_TRACE(banner.rawValue().toStdString());
        const auto image = UIImage::fromStatus(banner);
        ASSERT_TRUE(image.has_value());
        EXPECT_FALSE(image->isNull());
    }
}

TEST_F(UIImageTest, UnknownOrUnsafeNamesGiveNoImage)
{
    // The catalogue folder is itself called images, so "../images/gym" simply joined to it would
    // lead back to the real gym file. Names with path parts must fail even when such a file
    // exists, and "Gym" fails on letter case.
    for (const char* name : { "no_such_icon", "", "../images/gym", "/gym", "images/gym", "Gym" })
        EXPECT_FALSE(UIImage::named(QString::fromLatin1(name)).has_value()) << name;
}

TEST_F(UIImageTest, MissingCatalogueGivesNoImage)
{
    // Images that earlier tests loaded from the real catalogue must not be served once the folders
    // change, so this also covers what happens to loaded images on a change of folders.
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent-catalogue") });
    EXPECT_FALSE(UIImage::fromStatus(Banner::POM).has_value());
    EXPECT_FALSE(UIImage::fromAssetIdentifier(Asset::Gym).has_value());
}

TEST_F(UIImageTest, LaterFoldersFillGapsAndDamagedFilesAreAbsent)
{
    testsupport::TempDir dir;
    QFile broken(dir.filePath("damaged_icon.svg"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<svg this is not");
    // Closing writes the buffered bytes out, so the loader meets the damaged content and not an
    // empty file.
    broken.close();
    // The temporary folder is searched along with the catalogue and has no gym file, so gym has to
    // come from the second folder.
    UIImage::setCatalogFolders({ dir.path(), sourceCatalogue() });
    EXPECT_FALSE(UIImage::named("damaged_icon").has_value());
    EXPECT_TRUE(UIImage::named("gym").has_value());
}

TEST_F(UIImageTest, LoadedImagesAreCached)
{
    testsupport::TempDir dir;
    QFile::copy(QDir(sourceCatalogue()).filePath("gym.svg"), dir.filePath("gym.svg"));
    UIImage::setCatalogFolders({ dir.path() });
    const auto first = UIImage::named("gym");
    ASSERT_TRUE(first.has_value());
    // With the file gone from the one folder in the list, the second call can succeed from memory
    // alone.
    QFile::remove(dir.filePath("gym.svg"));
    const auto second = UIImage::named("gym");
    ASSERT_TRUE(second.has_value());
    // Qt gives copies that share their data the same key, so equal keys mean the same loaded image
    // and not a second decoding.
    EXPECT_EQ(first->cacheKey(), second->cacheKey());
}

} // namespace
