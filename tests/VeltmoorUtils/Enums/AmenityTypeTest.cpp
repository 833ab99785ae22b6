#include "VeltmoorUtils/Enums/AmenityType.h"
#include "VeltmoorUtils/Enums/Column.h"
#include "VeltmoorUtils/Enums/ColumnKey.h"
#include "VeltmoorUtils/Enums/ColumnOrder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using A = AmenityType;
using Icon = UIImage::AssetIdentifier;

TEST(ColumnTest, EveryCaseMatchesItsRow)
{
    const QList<std::pair<Column::Value, const char*>> rows {
        { Column::none, "none_column" },
        { Column::ListDate, "list_date" },
        { Column::Address, "bbl" },
        { Column::AskingPrice, "listing_price" },
        { Column::ListingActivity, "listing_updates" },
        { Column::Bedrooms, "beds" },
        { Column::Location, "nh" },
        { Column::AskingPricePerSF, "listing_price_per_sqft" },
        { Column::AskingPricePerBed, "listing_price_per_br" },
        { Column::Monthlies, "total_monthlies" },
        { Column::Selvoprice, "adjusted_price" },
        { Column::TaxBenefit, "must_have_tax_benefit" },
        { Column::Bathrooms, "baths" },
        { Column::Fireplace, "must_have_fireplace" },
        { Column::OutdoorSpace, "must_have_outdoor_space" },
        { Column::SquareFeet, "sqft" },
        { Column::UnitLaundry, "must_have_unit_laundry" },
        { Column::BuildingLaundry, "must_have_building_laundry" },
        { Column::BuildingWidth, "width" },
        { Column::Doorman, "must_have_doorman" },
        { Column::Elevator, "must_have_elevator" },
        { Column::Garage, "must_have_garage" },
        { Column::Gym, "must_have_gym" },
        { Column::Pets, "must_allow_pets" },
        { Column::Pool, "must_have_pool" },
        { Column::Prewar, "must_be_prewar" },
        { Column::InContract, "under_contract" },
        { Column::PropertyType, "property_type_code" },
        { Column::ID, "id" },
        { Column::Rooftop, "must_have_rooftop" },
        { Column::BrokerageScope, "brokerage_scope" },
        { Column::ListingStatus, "status_code" },
        { Column::OpenHouses, "open_house_dates" },
        { Column::TextSearch, "text_search" },
        { Column::TotalRooms, "num_rooms" },
        { Column::PercentFinancing, "max_financing_pct" },
        { Column::NewDevelopment, "new_development" },
        { Column::Resale, "sponsored" },
        { Column::YearBuilt, "year_built" },
        { Column::FloorNumber, "floor_number" },
        { Column::Configuration, "configuration" },
    };
    ASSERT_EQ(rows.size(), Column::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Column column = rows[i].first;
        const QString raw = QString::fromLatin1(rows[i].second);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(Column::allCases().at(i), column);
        EXPECT_EQ(column.rawValue(), raw);
        EXPECT_EQ(Column::fromRawValue(raw), column);
    }
    for (const char* raw : { "STATUS_CODE", "Status_code", "None_column", "", "status code", "bogus" })
        EXPECT_FALSE(Column::fromRawValue(QString::fromLatin1(raw)).has_value()) << raw;
}

TEST(ColumnTest, SortKeysAndOrders)
{
    EXPECT_EQ(ColumnKey::Field, QStringLiteral("field"));
    EXPECT_EQ(ColumnKey::Direction, QStringLiteral("dir"));
    EXPECT_EQ(ColumnOrder::None, QStringLiteral("none"));
    EXPECT_EQ(ColumnOrder::Ascending, QStringLiteral("asc"));
    EXPECT_EQ(ColumnOrder::Descending, QStringLiteral("desc"));
}

struct AmenityRow
{
    A::Value type;
    const char* raw;
    const char* title;
    std::optional<Icon::Value> icon;
    Column::Value column;
};

const QList<AmenityRow>& amenityRows()
{
    static const QList<AmenityRow> rows {
        { A::none, "none_amenity_type", "", std::nullopt, Column::none },
        { A::searchDoorman, "must_have_doorman", "Doorman", Icon::Doorman, Column::Doorman },
        { A::searchElevator, "must_have_elevator", "Elevator", Icon::Elevator, Column::Elevator },
        { A::searchWorkingFireplace, "must_have_fireplace", "Working Fireplace", Icon::Fireplace, Column::Fireplace },
        { A::searchGym, "must_have_gym", "Gym", Icon::Gym, Column::Gym },
        { A::searchBuildingLaundry, "must_have_building_laundry", "Building Laundry", Icon::Laundry,
            Column::BuildingLaundry },
        { A::searchWasherDryer, "must_have_unit_laundry", "Washer Dryer", Icon::Laundry, Column::UnitLaundry },
        { A::searchOutdoorSpace, "must_have_outdoor_space", "Outdoor Space", Icon::OutdoorSpace, Column::OutdoorSpace },
        { A::searchGarage, "must_have_garage", "Garage", Icon::Parking, Column::Garage },
        { A::searchPets, "must_allow_pets", "Pets", Icon::Pets, Column::Pets },
        { A::searchPool, "must_have_pool", "Pool", Icon::Pool, Column::Pool },
        { A::searchPrewar, "must_be_prewar", "Prewar", Icon::Prewar, Column::Prewar },
        { A::searchNewDevelopment, "new_development", "New Development", Icon::Building, Column::NewDevelopment },
        { A::searchRooftop, "must_have_rooftop", "Rooftop", Icon::Rooftop, Column::Rooftop },
        { A::bikeStorage, "building_bike_storage", "Bike Storage", Icon::Bicycle, Column::none },
        { A::doorman, "building_doorman", "Doorman", Icon::Doorman, Column::none },
        { A::den, "den", "Den", std::nullopt, Column::none },
        { A::elevator, "building_elevator", "Elevator", Icon::Elevator, Column::none },
        { A::foyer, "foyer", "Foyer", std::nullopt, Column::none },
        { A::garage, "building_garage", "Garage", Icon::Parking, Column::none },
        { A::gym, "building_gym", "Gym", Icon::Gym, Column::none },
        { A::buildingLaundry, "building_laundry", "Building Laundry", Icon::Laundry, Column::none },
        { A::buildingLibrary, "library", "Building Library", std::nullopt, Column::none },
        { A::pets, "building_pets", "Pets", Icon::Pets, Column::none },
        { A::pool, "building_pool", "Pool", Icon::Pool, Column::none },
        { A::prewar, "building_prewar", "Prewar", Icon::Prewar, Column::none },
        { A::rooftop, "building_rooftop", "Rooftop", Icon::Rooftop, Column::none },
        { A::buildingStorage, "building_storage", "Building Storage", Icon::Storage, Column::none },
        { A::balcony, "unit_balcony", "Balcony", std::nullopt, Column::none },
        { A::garden, "garden", "Garden", Icon::Garden, Column::none },
        { A::terrace, "unit_terrace", "Terrace", std::nullopt, Column::none },
        { A::washerDryer, "unit_laundry", "Washer Dryer", Icon::Laundry, Column::none },
        { A::workingFireplace, "has_fireplace", "Working Fireplace", Icon::Fireplace, Column::none },
        { A::liveInSuper, "live_in_super", "Live-in Super", Icon::Super, Column::none },
        { A::loft, "loft", "Loft", Icon::Loft, Column::none },
        { A::penthouse, "penthouse", "Penthouse", Icon::Penthouse, Column::none },
        { A::centralAC, "central_ac", "Central AC", Icon::CentralAC, Column::none },
        { A::dishwasher, "dishwasher", "Dishwasher", Icon::Dishwasher, Column::none },
        { A::fullFloor, "full_floor", "Full Floor", Icon::FullFloor, Column::none },
        { A::multilevel, "multilevel", "Multilevel", Icon::MultiLevel, Column::none },
        { A::childrensPlayroom, "playroom", "Children's Playroom", Icon::Playroom, Column::none },
        { A::mediaRoom, "media_room", "Media room", Icon::MediaRoom, Column::none },
        { A::concierge, "concierge", "Concierge", Icon::Concierge, Column::none },
        { A::packageRoom, "package_room", "Package room", Icon::PackageRoom, Column::none },
        { A::coldStorage, "cold_storage", "Cold Storage", Icon::ColdStorage, Column::none },
        { A::pilatesStudio, "pilates_studio", "Pilates Studio", std::nullopt, Column::none },
        { A::yogaStudio, "yoga_studio", "Yoga Studio", std::nullopt, Column::none },
        { A::guestSuites, "guest_suites", "Guest Suites", std::nullopt, Column::none },
        { A::lounge, "lounge", "Lounge", std::nullopt, Column::none },
        { A::unitLibrary, "unit_library", "Unit Library", std::nullopt, Column::none },
        { A::buildingDiningRoom, "dining_room", "Building Dining Room", std::nullopt, Column::none },
        { A::formalDiningRoom, "formal_dining_room", "Formal Dining Room", std::nullopt, Column::none },
        { A::billiardsRoom, "billiards_room", "Billiards Room", std::nullopt, Column::none },
        { A::cateringKitchen, "catering_kitchen", "Catering Kitchen", std::nullopt, Column::none },
        { A::screeningRoom, "screening_room", "Screening Room", std::nullopt, Column::none },
        { A::conferenceRoom, "conference_room", "Conference Room", std::nullopt, Column::none },
        { A::porteCochère, "porte_cochere", "Porte-Coch\u00e8re", std::nullopt, Column::none },
        { A::automatedParking, "automated_parking", "Automated Parking", std::nullopt, Column::none },
        { A::electricCarChargers, "electric_car_chargers", "Electric Car Chargers", std::nullopt, Column::none },
        { A::spa, "spa", "Spa", std::nullopt, Column::none },
        { A::virtualDoorman, "virtual_doorman", "Virtual Doorman", std::nullopt, Column::none },
        { A::dogCare, "dog_care", "Dog Care", std::nullopt, Column::none },
    };
    return rows;
}

class AmenityTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_saved = UIImage::catalogFolders();
        UIImage::setCatalogFolders(
            { QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images")) });
    }
    void TearDown() override { UIImage::setCatalogFolders(m_saved); }

private:
    QStringList m_saved;
};

TEST_F(AmenityTypeTest, EveryCaseMatchesItsRow)
{
    const QList<AmenityRow>& rows = amenityRows();
    ASSERT_EQ(rows.size(), A::allCases().size());
    QSet<QString> raws;
    for (int i = 0; i < rows.size(); ++i) {
        const AmenityRow& r = rows[i];
        const A type = r.type;
        const QString raw = QString::fromLatin1(r.raw);
        SCOPED_TRACE(raw.toStdString());
        EXPECT_EQ(A::allCases().at(i), type);
        EXPECT_EQ(type.rawValue(), raw);
        EXPECT_EQ(A::fromRawValue(raw), type);
        EXPECT_EQ(type.toString(), QString::fromUtf8(r.title));
        EXPECT_EQ(type.searchColumn(), r.column);
        raws.insert(raw);
        const auto identifier = type.imageIdentifier();
        EXPECT_EQ(identifier.has_value(), r.icon.has_value());
        if (identifier && r.icon) {
            EXPECT_EQ(*identifier, *r.icon);
        }
        const auto image = type.image();
        if (type == A::none) {
            ASSERT_TRUE(image.has_value());
            EXPECT_TRUE(image->isNull());
        } else if (r.icon) {
            ASSERT_TRUE(image.has_value());
            EXPECT_FALSE(image->isNull());
        } else {
            EXPECT_FALSE(image.has_value());
        }
    }
    EXPECT_EQ(raws.size(), rows.size()) << "raw values are distinct";
}

TEST_F(AmenityTypeTest, RawValuesMatchExactly)
{
    EXPECT_EQ(A::fromRawValue("library"), A(A::buildingLibrary));
    EXPECT_EQ(A::fromRawValue("new_development"), A(A::searchNewDevelopment));
    for (const char* raw : { "Library", "MUST_ALLOW_PETS", "", "porte_cochère", "none" })
        EXPECT_FALSE(A::fromRawValue(QString::fromUtf8(raw)).has_value()) << raw;
}

TEST_F(AmenityTypeTest, ParamsWriteTheFilterKey)
{
    EXPECT_EQ(A(A::searchPets).toParam(true), QStringLiteral("must_allow_pets=true"));
    EXPECT_EQ(A(A::searchDoorman).toParam(false), QStringLiteral("must_have_doorman=false"));
}

TEST_F(AmenityTypeTest, ListsInDisplayOrder)
{
    const QList<A> search { A::searchDoorman, A::searchElevator, A::searchNewDevelopment, A::searchWasherDryer,
        A::searchPrewar, A::searchPets, A::searchBuildingLaundry, A::searchOutdoorSpace, A::searchGym, A::searchGarage,
        A::searchWorkingFireplace, A::searchPool, A::searchRooftop };
    EXPECT_EQ(A::searchTypes(), search);
    // Every search filter has its own column.
    QSet<Column> columns;
    for (const A& type : A::searchTypes()) {
        EXPECT_NE(type.searchColumn(), Column::none);
        columns.insert(type.searchColumn());
    }
    EXPECT_EQ(columns.size(), 13);

    const QList<A>& listing = A::listingTypes();
    EXPECT_EQ(listing.size(), 49);
    EXPECT_EQ(listing.first(), A::bikeStorage);
    EXPECT_EQ(listing.last(), A::dogCare);
    EXPECT_EQ(listing.indexOf(A::searchNewDevelopment), 19);
    EXPECT_FALSE(listing.contains(A::none));
    EXPECT_FALSE(search.contains(A::none));
    // The listing amenities are every case but none and the other twelve search filters.
    for (const A& type : A::allCases()) {
        const bool isSearch = A::searchTypes().contains(type);
        const bool expected = type != A::none && (!isSearch || type == A::searchNewDevelopment);
        EXPECT_EQ(listing.contains(type), expected) << type.rawValue().toStdString();
    }
}

TEST_F(AmenityTypeTest, MissingIconsAreAbsent)
{
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent-catalogue") });
    EXPECT_FALSE(A(A::searchGym).image().has_value());
    ASSERT_TRUE(A(A::none).image().has_value());
}

} // namespace
