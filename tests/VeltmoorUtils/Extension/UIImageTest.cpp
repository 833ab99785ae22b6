#include "VeltmoorUtils/Extension/UIImage.h"

#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using Asset = UIImage::AssetIdentifier;
using Banner = UIImage::StatusBanner;

QString sourceCatalogue()
{
    return QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images"));
}

class UIImageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = UIImage::catalogFolders();
        UIImage::setCatalogFolders({ sourceCatalogue() });
    }
    void TearDown() override { UIImage::setCatalogFolders(m_saved); }

private:
    QStringList m_saved;
};

TEST_F(UIImageTest, AssetNames)
{
    const QList<std::pair<Asset::Value, const char*>> rows {
        { Asset::Concierge, "concierge" },
        { Asset::Loft, "loft" },
        { Asset::Penthouse, "penthouse" },
        { Asset::CentralAC, "central_ac" },
        { Asset::Dishwasher, "dishwasher" },
        { Asset::FullFloor, "full_floor" },
        { Asset::MultiLevel, "multi_level" },
        { Asset::Playroom, "playroom" },
        { Asset::MediaRoom, "media_room" },
        { Asset::PackageRoom, "package_room" },
        { Asset::ColdStorage, "cold_storage" },
        { Asset::AccountBlack, "account_black" },
        { Asset::Alerts, "alert_icon" },
        { Asset::Baths, "bathroom" },
        { Asset::Beds, "bedroom" },
        { Asset::Bicycle, "bicycle" },
        { Asset::Building, "building" },
        { Asset::Checkmark, "checkmark" },
        { Asset::Doorman, "doorman" },
        { Asset::Elevator, "elevator" },
        { Asset::Fireplace, "fireplace" },
        { Asset::Friends, "friends" },
        { Asset::Garage, "anim_garage" },
        { Asset::Garden, "garden" },
        { Asset::Gym, "gym" },
        { Asset::HistoricDistrict, "historic_district" },
        { Asset::Knob, "knob_upd" },
        { Asset::Dragger, "dragger" },
        { Asset::Laundry, "laundry" },
        { Asset::ListView, "listResults" },
        { Asset::MapView, "map" },
        { Asset::MarketReports, "analytics" },
        { Asset::NavBarBack, "chevronLeft" },
        { Asset::NavBarBackTradewindLight, "iconPrevious" },
        { Asset::OutdoorSpace, "outdoor_space" },
        { Asset::Parking, "parking" },
        { Asset::Pets, "pets" },
        { Asset::Plane, "plane" },
        { Asset::Plus, "plus" },
        { Asset::PlusWhite, "plus_white" },
        { Asset::PlusTradewindLight, "iconAddNew2" },
        { Asset::Pool, "pool" },
        { Asset::Prewar, "prewar" },
        { Asset::PropertyType, "property_type" },
        { Asset::Rooftop, "rooftop" },
        { Asset::Search, "search" },
        { Asset::SegmentedControlSelectedBackground, "selected_background" },
        { Asset::SqFt, "ruler" },
        { Asset::Storage, "storage" },
        { Asset::StreetSign, "street_sign" },
        { Asset::Super, "super" },
        { Asset::Switch, "switch" },
        { Asset::TabBarPlane, "tab_bar_plane" },
        { Asset::TaxBenefit, "tax_benefits" },
        { Asset::TrashCan, "trashcan" },
        { Asset::X, "x" },
        { Asset::BorderedCheckBox, "contract_button_checked" },
        { Asset::UncheckedCheckBox, "contract_button_unchecked" },
        { Asset::ExternalLink, "external_link" },
        { Asset::CompareUntinted, "compare_untinted" },
        { Asset::CompareTinted, "compare_tinted" },
        { Asset::CompareTintedGray, "compare_tinted_gray" },
    };
    ASSERT_EQ(rows.size(), Asset::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Asset asset = rows[i].first;
        const QString raw = QString::fromLatin1(rows[i].second);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(Asset::allCases().at(i), asset);
        EXPECT_EQ(asset.rawValue(), raw);
        EXPECT_EQ(Asset::fromRawValue(raw), asset);
    }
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
    ASSERT_EQ(rows.size(), Banner::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Banner banner = rows[i].first;
        const QString raw = QString::fromLatin1(rows[i].second);
        EXPECT_EQ(Banner::allCases().at(i), banner);
        EXPECT_EQ(banner.rawValue(), raw);
        EXPECT_EQ(Banner::fromRawValue(raw), banner);
    }
    EXPECT_FALSE(Banner::fromRawValue("POM").has_value());
}

TEST_F(UIImageTest, EveryNameHasAnImage)
{
    for (const Asset& asset : Asset::allCases()) {
        SCOPED_TRACE(asset.rawValue().toStdString());
        const auto image = UIImage::fromAssetIdentifier(asset);
        ASSERT_TRUE(image.has_value());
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
    for (const char* name : { "no_such_icon", "", "../images/gym", "/gym", "images/gym", "Gym" })
        EXPECT_FALSE(UIImage::named(QString::fromLatin1(name)).has_value()) << name;
}

TEST_F(UIImageTest, MissingCatalogueGivesNoImage)
{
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
    broken.close();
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
    QFile::remove(dir.filePath("gym.svg"));
    const auto second = UIImage::named("gym");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(first->cacheKey(), second->cacheKey());
}

} // namespace
