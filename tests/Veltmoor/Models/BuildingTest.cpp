/*
 * Exercises Building from its JSON answer through to its photos: parsing and defaults, derived
 * averages, copying, archiving, the rows shown for amenities and lot data, rules, and image
 * loading. Most tests build a record from the full fixture or from a short inline JSON text and
 * compare its fields. The amenity and rule tests also cover lists that are made on first request
 * and then kept on the building. The one-line description needs a shared Region installed first,
 * and the photo tests share the process-wide ImageLoader, so they use local files and wait for
 * loads to finish.
 */
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Search/Region.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"
#include "platform/net/ImageLoader.h"
#include "platform/services/PhotoGallery.h"

#include "support/PostedWork.h"
#include "support/TestPaths.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Returns an empty object when the file cannot be read, which then parses as a building with every
// default.
QJsonObject fixture(const char* name)
{
    QFile file(testsupport::testDataPath(u"/building/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The text must be a valid JSON object. Anything else becomes an empty object, and a case that
// expects a default would then hold without testing its input.
QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QStringList titles(const QList<Building::BuildingAndLotItem>& rows)
{
    QStringList result;
    for (const auto& row : rows)
        result << row.title;
    return result;
}

QString textOf(const QList<Building::BuildingAndLotItem>& rows, const QString& title)
{
    for (const auto& row : rows) {
        if (row.title == title && std::holds_alternative<QString>(row.description))
            return std::get<QString>(row.description);
    }
    return QStringLiteral("<none>");
}

// Takes a non-const building because amenities() stores the list it makes in the building.
QStringList amenityNames(Building& building)
{
    QStringList names;
    for (const auto& row : building.amenities())
        names << row.name;
    return names;
}

} // namespace

// Expected values mirror harbor-house.json, so a change to that fixture must be carried over here
// and to the other tests that read it.
TEST(Building, AFullAnswerFillsEveryField)
{
    const Building b(fixture("harbor-house.json"));
    EXPECT_EQ(b.objectId(), "4711");
    EXPECT_EQ(b.link(), QStringLiteral("/building/4711"));
    EXPECT_EQ(b.slug, QStringLiteral("harbor-house-4711"));
    EXPECT_EQ(b.displayName, QStringLiteral("Harbor House"));
    EXPECT_EQ(b.displayAddress, QStringLiteral("12 Quay Road"));
    EXPECT_EQ(b.addressDisplay(), "12 Quay Road");
    EXPECT_EQ(b.sectionOfNeighborhood, QStringLiteral("Midtown")); // "nh" replaces the section
    EXPECT_EQ(b.neighborhoodId, 12);
    EXPECT_EQ(b.propertyTypeCode, QStringLiteral("550"));
    EXPECT_EQ(b.numUnits, 48);
    EXPECT_EQ(b.numStories, 12);
    EXPECT_EQ(b.yearBuilt, 1928);
    ASSERT_TRUE(b.location);
    // The extra parentheses are needed in these checks: the preprocessor does not treat braces as
    // grouping, so the commas inside would split the macro's arguments.
    EXPECT_EQ(*b.location, (Building::Location { 40.75, -73.99 }));
    EXPECT_EQ(b.mainImgURL(), QUrl("https://img.example/b4711/1.jpg"));
    // The blank address is not a web address and is left out.
    EXPECT_EQ(b.imageList, (QList<QUrl> { QUrl("https://img.example/b4711/1.jpg"), QUrl("https://img.example/b4711/2.jpg") }));
    EXPECT_DOUBLE_EQ(b.pricePerSqFt, 1234.5);
    EXPECT_EQ(b.activeSalesCount, 3);
    EXPECT_EQ(b.pendingListingsCount, 1);
    EXPECT_EQ(b.activeRentalsCount, 2);
    EXPECT_DOUBLE_EQ(b.averageSalePrice, 1250000);
    EXPECT_DOUBLE_EQ(b.averageRent, 4200.5);
    EXPECT_DOUBLE_EQ(b.averagePendingPrice, 990000);
    EXPECT_DOUBLE_EQ(b.averageAllSalesPrice, 1100000);
    EXPECT_EQ(b.totalMarketValue, (Building::ValuePair { 900000, 1000000 }));
    EXPECT_EQ(b.landMarketValue, (Building::ValuePair { 300000, 300000 }));
    EXPECT_EQ(b.taxRates, (Building::ValuePair { 12.1, 12.3 }));
    EXPECT_EQ(b.dimensions, (Building::Dimensions { 25.5, 100 }));
    EXPECT_EQ(b.lotDimensions, (Building::Dimensions { 50, 100 }));
    // The two flag checks cover all thirteen flags, eight set and five not, so a flag read from a
    // neighbour's key is likely to show.
    EXPECT_TRUE(b.buildingStorage && b.buildingPrewar && b.buildingPets && b.buildingLaundry && b.buildingElevator
        && b.buildingDoorman && b.buildingBikeStorage && b.garden);
    EXPECT_FALSE(b.buildingRooftop || b.buildingPool || b.buildingGym || b.hasOutDoorSpace || b.buildingGarage);
    EXPECT_EQ(b.cornerLot, true);
    EXPECT_EQ(b.taxRate, 12.267);
    EXPECT_EQ(b.yearsAltered, (QList<qint64> { 1985, 2004, 2011 }));
    EXPECT_EQ(b.zoningSecondary, QStringLiteral("C1-5"));
    EXPECT_EQ(b.buildingType, QStringLiteral("Condo"));
    ASSERT_EQ(b.nearbyStations.size(), 1);
    EXPECT_EQ(b.nearbyStations.first().name, QStringLiteral("Quay Road"));
    // The tag with neither "name" nor "text" is dropped.
    ASSERT_EQ(b.tags().size(), 2);
    EXPECT_EQ(b.tags().at(1)->name, "Viewing");
    ASSERT_TRUE(b.conversations());
    // Two conversations are expected, and the second one's id shows that their order is kept.
    EXPECT_EQ(b.conversations()->size(), 2);
    EXPECT_EQ(b.conversations()->at(1)->objectId(), "92");
    ASSERT_EQ(b.activeListings.size(), 2);
    ASSERT_EQ(b.pastListings.size(), 1);
    EXPECT_EQ(b.pastListings.first()->objectId(), "6001");

    // Contacts: every present one, in kind order.
    ASSERT_EQ(b.contactInformation.size(), 3);
    EXPECT_EQ(b.contactInformation[0].contactType, QStringLiteral("MANAGEMENT FIRM"));
    EXPECT_EQ(b.contactInformation[0].fieldCount(), 3);
    EXPECT_EQ(b.contactInformation[1].name, QStringLiteral("Dana Reyes"));
    EXPECT_EQ(b.contactInformation[2].contactType, QStringLiteral("FRONT DESK"));
    EXPECT_EQ(b.contactInformation[2].fieldCount(), 1);
    EXPECT_EQ(b.architect, QStringLiteral("Lowe & Hart Architects"));
    EXPECT_EQ(b.developer, QStringLiteral("Meridian Development"));
    EXPECT_EQ(b.conversionNotes, QStringLiteral("Converted from warehouse in 1985"));

    // Recorded sales: the 20000 sale takes part in no average; the 30000 one only in the first.
    EXPECT_EQ(b.averageHistoricalsPriceAllNonzeroSales, 35000);
    EXPECT_EQ(b.averageHistoricalsPriceIfSQFTPresent, 40000);
    EXPECT_EQ(b.historicalsPricePerSF, 400);
    ASSERT_EQ(b.historicals.size(), 3);
    EXPECT_DOUBLE_EQ(b.historicals[0]->salePrice, 40000);
    EXPECT_DOUBLE_EQ(b.historicals[2]->salePrice, 20000);

    EXPECT_EQ(b.contextType(), ContextType(ContextType::Building));
    EXPECT_EQ(b.recordType(), RecordType::building);
    // A building has no agent, so each of the agent accessors it shares with other records must
    // come back unset.
    EXPECT_FALSE(b.agentName() || b.agentFirstName() || b.agentLastName() || b.agentCompany() || b.agentEmail());
    EXPECT_FALSE(b.newDevelopment);
}

TEST(Building, AnEmptyAnswerGivesEveryDefault)
{
    // Braces are needed here: with parentheses the line would declare a function named b instead
    // of a building.
    const Building b { QJsonObject() };
    // "NA" stands in for a missing id and also flows into the link.
    EXPECT_EQ(b.objectId(), "NA");
    EXPECT_EQ(b.link(), QStringLiteral("/building/NA"));
    // The contact type is filled in even when nothing else is known and is not counted by
    // fieldCount. A contact with a count of 0 stays out of contactInformation, so that list is
    // empty although all three contacts exist.
    EXPECT_EQ(b.managementFirmContactInformation.contactType, QStringLiteral("MANAGEMENT FIRM"));
    EXPECT_EQ(b.accountExecutiveContactInformation.contactType, QStringLiteral("ACCOUNT EXECUTIVE"));
    EXPECT_EQ(b.frontDeskContactInformation.contactType, QStringLiteral("FRONT DESK"));
    EXPECT_EQ(b.managementFirmContactInformation.fieldCount(), 0);
    EXPECT_TRUE(b.contactInformation.isEmpty());
    EXPECT_EQ(b.cornerLot, false);
    EXPECT_FALSE(b.garden);
    EXPECT_FALSE(b.taxRate);
    EXPECT_FALSE(b.mainImgURL());
    EXPECT_FALSE(b.conversations());
    // Unset means the amenities have not been asked for yet, which differs from an empty list.
    EXPECT_FALSE(b.amenitiesItems);
    EXPECT_TRUE(b.buildingAndLotItems.isEmpty());
    EXPECT_EQ(b.addressDisplay(), "");
    EXPECT_FALSE(b.info());
}

// Each case feeds one odd value and checks that the field keeps its default instead of taking a
// half-read or converted value.
TEST(Building, ValuesOfTheWrongKindOrRangeLeaveTheDefault)
{
    struct Case
    {
        // Doubles as the trace text, so a failure prints the input that caused it.
        const char* json;
        std::function<bool(const Building&)> holds;
    };
    // Counts must be whole and positive: 12.0 is read as 12, while 0, -4, 12.5 and "12" leave
    // num_units unset. Latitude and longitude are the reverse and are taken only when both are
    // numeric strings. A one-element value pair fills both halves, so [1000000.0] becomes 1000000
    // and 1000000, but dimensions with a zero on either side are dropped. Lists are all or
    // nothing: one entry of the wrong kind empties image_list, past_listings or historicals, and
    // with the last its averages too.
    const Case cases[] = {
        { R"({"id": "4711"})", [](const Building& b) { return b.objectId() == "4711" && b.link() == "/building/4711"; } },
        { R"({"id": 4711.5})", [](const Building& b) { return b.objectId() == "NA"; } },
        { R"({"id": null})", [](const Building& b) { return b.objectId() == "NA"; } },
        { R"({"num_units": 0})", [](const Building& b) { return !b.numUnits; } },
        { R"({"num_units": -4})", [](const Building& b) { return !b.numUnits; } },
        { R"({"num_units": 12.5})", [](const Building& b) { return !b.numUnits; } },
        { R"({"num_units": "12"})", [](const Building& b) { return !b.numUnits; } },
        { R"({"num_units": 12.0})", [](const Building& b) { return b.numUnits == 12; } },
        { R"({"average_active_sale_price": -5})", [](const Building& b) { return b.averageSalePrice == 0; } },
        { R"({"average_active_sale_price": "1,200,000"})", [](const Building& b) { return b.averageSalePrice == 0; } },
        { R"({"dollars_per_sq_ft": 980})", [](const Building& b) { return b.pricePerSqFt == 980.0; } },
        { R"({"dollars_per_sq_ft": "n/a"})", [](const Building& b) { return b.pricePerSqFt == 0.0; } },
        { R"({"dollars_per_sq_ft": "$1.2.3"})", [](const Building& b) { return b.pricePerSqFt == 0.0; } },
        { R"({"latitude": "10.5", "longitude": "-20.25"})",
            [](const Building& b) { return b.location == Building::Location { 10.5, -20.25 }; } },
        { R"({"latitude": 10.5, "longitude": "-20.25"})", [](const Building& b) { return !b.location; } },
        { R"({"latitude": "north", "longitude": "-20.25"})", [](const Building& b) { return !b.location; } },
        // A one-number location is no location, and it is not made up from other keys.
        { R"({"location": [40.7], "latitude": "1", "longitude": "2"})", [](const Building& b) { return !b.location; } },
        { R"({"location": []})", [](const Building& b) { return !b.location; } },
        { R"({"location": [40.7, "x"]})", [](const Building& b) { return !b.location; } },
        { R"({"nh": "Midtown", "neighborhood": {"id": 7}})",
            [](const Building& b) { return !b.sectionOfNeighborhood && b.neighborhoodId == 7; } },
        { R"({"nh": "Midtown", "neighborhood": {"id": 7, "name": "Harbor"}})",
            [](const Building& b) { return b.sectionOfNeighborhood == "Harbor"; } },
        { R"({"total_market_value": [1000000.0]})",
            [](const Building& b) { return b.totalMarketValue == Building::ValuePair { 1000000, 1000000 }; } },
        { R"({"total_market_value": []})", [](const Building& b) { return !b.totalMarketValue; } },
        { R"({"dimensions": [25, 0]})", [](const Building& b) { return !b.dimensions; } },
        { R"({"dimensions": [0, 100]})", [](const Building& b) { return !b.dimensions; } },
        { R"({"image_list": ["https://a.example/1.jpg", 4]})", [](const Building& b) { return b.imageList.isEmpty(); } },
        { R"({"main_image": ""})", [](const Building& b) { return !b.mainImgURL(); } },
        { R"({"display_name": ""})", [](const Building& b) { return !b.displayName; } },
        { R"({"tax_rate": "12"})", [](const Building& b) { return !b.taxRate; } },
        { R"({"corner_lot": null})", [](const Building& b) { return b.cornerLot == false; } },
        { R"({"garden": 1})", [](const Building& b) { return b.garden; } },
        { R"({"past_listings": [{"id": 1}, 2]})", [](const Building& b) { return b.pastListings.isEmpty(); } },
        { R"({"historicals": [{"sale_price": 30000}, "x"]})",
            [](const Building& b) { return b.historicals.isEmpty() && b.averageHistoricalsPriceAllNonzeroSales == 0; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_TRUE(c.holds(Building(parsed(c.json))));
    }
}

// Contacts, architect, developer and conversion notes are facts of the building: an answer
// without recorded sales still carries them.
TEST(Building, ContactsAndPeopleAreReadWithOrWithoutRecordedSales)
{
    // The three answers differ only in historicals, which is absent, empty or null, and must all
    // give the same contacts.
    for (const char* json : {
             R"({"management_firm": "Quayside", "architect": "Lowe", "front_desk_phone": "555"})",
             R"({"historicals": [], "management_firm": "Quayside", "architect": "Lowe", "front_desk_phone": "555"})",
             R"({"historicals": null, "management_firm": "Quayside", "architect": "Lowe", "front_desk_phone": "555"})",
         }) {
        SCOPED_TRACE(json);
        const Building b(parsed(json));
        // The account executive has no data and is skipped, so the front desk moves up to index 1.
        ASSERT_EQ(b.contactInformation.size(), 2);
        EXPECT_EQ(b.contactInformation[0].name, QStringLiteral("Quayside"));
        EXPECT_EQ(b.contactInformation[1].contactType, QStringLiteral("FRONT DESK"));
        EXPECT_EQ(b.architect, QStringLiteral("Lowe"));
        EXPECT_EQ(b.averageHistoricalsPriceAllNonzeroSales, 0);
    }
    // An empty name sets nothing, so the management firm is not listed.
    const Building onlyDesk(parsed(R"({"management_firm": "", "front_desk_phone": "555"})"));
    ASSERT_EQ(onlyDesk.contactInformation.size(), 1);
    EXPECT_EQ(onlyDesk.contactInformation[0].contactType, QStringLiteral("FRONT DESK"));
    EXPECT_FALSE(onlyDesk.managementFirmContactInformation.name);
}

TEST(Building, SaleAveragesTruncateAndSaturate)
{
    // The exact mean is 200003 / 2 = 100001.5, and the fraction is cut off rather than rounded up
    // to 100002.
    const Building two(parsed(R"({"historicals": [
        {"sale_price": 100001, "sale_price_per_sqft": 150}, {"sale_price": 100002, "sale_price_per_sqft": 150}]})"));
    EXPECT_EQ(two.averageHistoricalsPriceAllNonzeroSales, 100001);
    EXPECT_EQ(two.averageHistoricalsPriceIfSQFTPresent, 100001);
    EXPECT_EQ(two.historicalsPricePerSF, 150);

    // Figures far beyond any price must not stop the program: the averages saturate.
    const Building huge(parsed(R"({"historicals": [
        {"sale_price": 1e300, "sale_price_per_sqft": 1e300}, {"sale_price": 1e308, "sale_price_per_sqft": 1e308}]})"));
    // The sum of 1e300 and 1e308 is still a finite double, but its half is far above the qint64
    // maximum of about 9.2e18. Converting such a double to an integer is undefined in C++, so the
    // value has to be limited before the conversion.
    EXPECT_EQ(huge.averageHistoricalsPriceAllNonzeroSales, std::numeric_limits<qint64>::max());
    EXPECT_EQ(huge.averageHistoricalsPriceIfSQFTPresent, std::numeric_limits<qint64>::max());
    EXPECT_EQ(huge.historicalsPricePerSF, std::numeric_limits<qint64>::max());
}

// A copy carries the identity and the headline figures only. Listings, tags, contacts and amenity
// flags stay behind, so code that needs them must keep the source.
TEST(Building, CopyKeepsTheSummaryAndSharesNothing)
{
    const Building source(fixture("harbor-house.json"));
    const auto twin = source.copy();
    EXPECT_EQ(twin->objectId(), source.objectId());
    // Equality holds although the copy lacks much of the source's data, so isEqual cannot be used
    // to tell whether two records are equally complete.
    EXPECT_TRUE(twin->isEqual(&source));
    EXPECT_EQ(twin->displayName, source.displayName);
    EXPECT_EQ(twin->displayAddress, source.displayAddress);
    EXPECT_EQ(twin->sectionOfNeighborhood, source.sectionOfNeighborhood);
    EXPECT_EQ(twin->averageSalePrice, source.averageSalePrice);
    EXPECT_EQ(twin->activeSalesCount, source.activeSalesCount);
    EXPECT_EQ(twin->mainImgURL(), source.mainImgURL());
    EXPECT_EQ(twin->numStories, source.numStories);
    EXPECT_EQ(twin->numUnits, source.numUnits);
    EXPECT_EQ(twin->yearBuilt, source.yearBuilt);
    EXPECT_EQ(twin->propertyTypeCode, source.propertyTypeCode);
    EXPECT_TRUE(twin->activeListings.isEmpty());
    EXPECT_TRUE(twin->tags().isEmpty());
    EXPECT_TRUE(twin->contactInformation.isEmpty());
    EXPECT_FALSE(twin->garden);
    // The id is copied but the link is not rebuilt from it, so the copy still has the default
    // link.
    EXPECT_EQ(twin->link(), QStringLiteral("/building/NA"));
    // Changing the copy must leave the source untouched.
    twin->displayName = QStringLiteral("Changed");
    EXPECT_EQ(source.displayName, QStringLiteral("Harbor House"));
}

// Goes through real archive bytes and back, checking both what survives and what is expected to be
// lost.
TEST(Building, ArchiveKeepsTheArchivedFieldsAndEveryFlag)
{
    const Building source(fixture("harbor-house.json"));
    const QByteArray data = platform::KeyedArchiver::archivedData(source);
    const auto back = platform::KeyedUnarchiver::unarchivedObject<Building>(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->objectId(), "4711");
    // Unlike copy(), reading an archive gives the building its proper link again.
    EXPECT_EQ(back->link(), source.link());
    EXPECT_EQ(back->landmark, source.landmark);
    EXPECT_EQ(back->historicDistrict, source.historicDistrict);
    EXPECT_EQ(back->taxClass, source.taxClass);
    EXPECT_EQ(back->numUnits, 48);
    EXPECT_EQ(back->numStories, 12);
    EXPECT_EQ(back->yearBuilt, 1928);
    EXPECT_EQ(back->location, (Building::Location { 40.75, -73.99 }));
    EXPECT_EQ(back->displayName, source.displayName);
    EXPECT_EQ(back->displayAddress, source.displayAddress);
    EXPECT_EQ(back->neighborhoodId, 12);
    EXPECT_EQ(back->sectionOfNeighborhood, source.sectionOfNeighborhood);
    EXPECT_EQ(back->propertyTypeCode, source.propertyTypeCode);
    EXPECT_EQ(back->schoolDistrictCode, source.schoolDistrictCode);
    EXPECT_EQ(back->countyCode, source.countyCode);
    EXPECT_EQ(back->taxBenefitExp, source.taxBenefitExp);
    // Gathers the thirteen flags in a fixed order so that a single comparison covers them, and a
    // failure shows the position that differs.
    const auto flags = [](const Building& b) {
        return QList<bool> { b.buildingStorage, b.buildingRooftop, b.buildingPrewar, b.buildingPool, b.buildingPets,
            b.buildingLaundry, b.buildingGym, b.buildingElevator, b.buildingDoorman, b.buildingBikeStorage,
            b.hasOutDoorSpace, b.garden, b.buildingGarage };
    };
    EXPECT_EQ(flags(*back), flags(source));
    // Checked on its own because the comparison above would also pass if both sides were false.
    EXPECT_TRUE(back->garden);
    EXPECT_DOUBLE_EQ(back->averageSalePrice, source.averageSalePrice);
    EXPECT_DOUBLE_EQ(back->pricePerSqFt, 1234.5);
    EXPECT_EQ(back->imageList, source.imageList);
    // Not archived: listings, sales, contacts, lot data.
    EXPECT_TRUE(back->activeListings.isEmpty());
    EXPECT_TRUE(back->historicals.isEmpty());
    EXPECT_TRUE(back->contactInformation.isEmpty());
    EXPECT_EQ(back->activeSalesCount, 0);
    EXPECT_TRUE(back->buildingAndLotItems.isEmpty());
    EXPECT_FALSE(back->mainImgURL());
}

// Shows which entries are written whatever the building holds: the id, thirteen flags, two prices
// and the image list, seventeen in all. Other fields appear in the archive only when they are set.
TEST(Building, ArchiveOfABareBuildingHoldsOnlyTheAlwaysWrittenEntries)
{
    const Building bare(parsed(R"({"id": 9})"));
    const QByteArray data = platform::KeyedArchiver::archivedData(bare);
    const auto reader = platform::KeyedUnarchiver::rootReader(data, Building::codingClassName());
    ASSERT_TRUE(reader);
    QStringList keys = reader->allKeys();
    // Both lists are sorted before comparing, so the order in which the archive returns its keys
    // does not matter.
    keys.sort();
    QStringList expected { "id", "building_storage", "building_rooftop", "building_prewar", "building_pool",
        "building_pets", "building_laundry", "building_gym", "building_elevator", "building_doorman",
        "building_bike_storage", "has_outdoor_space", "building_garage", "garden", "average_active_sale_price",
        "dollars_per_sq_ft", "image_list" };
    expected.sort();
    EXPECT_EQ(keys, expected);
    const QJsonObject dict = Building::decodeToDict(*reader);
    // A missing integer decodes as 0 while a missing string leaves its key out. The 0 does no harm
    // afterwards, because the building treats a count of 0 as unset, as the numUnits check below
    // confirms.
    EXPECT_EQ(dict.value("num_units"), QJsonValue(0));
    EXPECT_EQ(dict.value("zip"), QJsonValue(0));
    EXPECT_FALSE(dict.contains("address"));
    const auto back = Building::fromCoder(const_cast<platform::KeyedUnarchiver&>(*reader));
    // The id went in as the number 9 and comes back as text.
    EXPECT_EQ(back->objectId(), "9");
    EXPECT_FALSE(back->numUnits);
    EXPECT_FALSE(back->buildingClass);
    EXPECT_FALSE(back->displayAddress);
}

TEST(Building, AmenityRowsFollowTheirOwnOrder)
{
    // The JSON names the bicycle storage first and the doorman second, yet the rows come out the
    // other way round: their order is fixed by the building and not by the answer.
    Building b(parsed(R"({"building_bike_storage": true, "building_doorman": true})"));
    EXPECT_FALSE(b.amenitiesItems);
    EXPECT_EQ(amenityNames(b), (QStringList { "Doorman", "Storage for Bikes" }));

    Building full(fixture("harbor-house.json"));
    // The first active listing decides the new-development row, whatever the past listings say.
    EXPECT_EQ(amenityNames(full),
        (QStringList { "Doorman", "Elevator", "Garden", "Laundry - Building", "Pets", "Prewar", "Storage Available",
            "Storage for Bikes", "TAX BENEFITS", "OLD TOWN HISTORIC DISTRICT" }));
    for (const auto& row : full.amenities())
        EXPECT_TRUE(row.description.isEmpty());

    // With no active listing, the first past listing decides the new-development row. Presence is
    // what counts for the other two: an empty tax benefit text still gives its row, and an empty
    // historic district gives a row with an empty name.
    Building pastOnly(parsed(R"({"past_listings": [{"id": 1, "new_development": true}], "tax_benefit_desc": "",
        "historic_district": ""})"));
    EXPECT_EQ(amenityNames(pastOnly), (QStringList { "TAX BENEFITS", "New Development", "" }));

    Building none(parsed(R"({})"));
    EXPECT_TRUE(none.amenities().isEmpty());
    // An empty result is stored as well, so the building can tell "asked, and there are none" from
    // "not asked yet".
    ASSERT_TRUE(none.amenitiesItems);
    EXPECT_TRUE(none.amenitiesItems->isEmpty());
}

TEST(Building, BuildingAndLotRows)
{
    const Building b(fixture("harbor-house.json"));
    // Titles are compared as a whole list because both the order and the absence of extra rows
    // matter.
    EXPECT_EQ(titles(b.buildingAndLotItems),
        (QStringList { "ARCHITECT", "DEVELOPER", "DOB RESIDENTIAL FT2", "BUILDING DIMENSIONS", "LOT FT2",
            "LOT DIMENSIONS", "YEARS LAST ALTERED", "CONVERSION NOTES", "BUILT FAR", "ALLOWED FAR", "BUILDING CLASS",
            "ZONING", "ZONING (SECONDARY)", "BLOCK AND LOT", "dob_dof" }));
    EXPECT_EQ(textOf(b.buildingAndLotItems, "DOB RESIDENTIAL FT2"), "12,500");
    EXPECT_EQ(textOf(b.buildingAndLotItems, "LOT FT2"), "5,000");
    // Dimensions are in decimal feet: 25.5 becomes 25 feet and 0.5 * 12 = 6 inches, while a whole
    // 100 shows no inches.
    EXPECT_EQ(textOf(b.buildingAndLotItems, "BUILDING DIMENSIONS"), "25' 6\" x 100'");
    // The fixture lists 1985, 2004 and 2011; the row shows the first two.
    EXPECT_EQ(textOf(b.buildingAndLotItems, "YEARS LAST ALTERED"), "1985, 2004");
    // A whole ratio keeps one decimal, giving "3.0", while 6.02 keeps both of its own.
    EXPECT_EQ(textOf(b.buildingAndLotItems, "BUILT FAR"), "3.0");
    EXPECT_EQ(textOf(b.buildingAndLotItems, "ALLOWED FAR"), "6.02");
    // std::get throws if the last row holds text instead of links, so this line also checks the
    // row's kind. The reference points into b, which must outlive it.
    const auto& links = std::get<QList<Building::LinkPair>>(b.buildingAndLotItems.last().description);
    EXPECT_EQ(links,
        (QList<Building::LinkPair> { { "DOB PAGE", QUrl("https://records.example/dob/4711") },
            { "DOF TAX MAP", QUrl("https://records.example/dof/4711") } }));

    // With a single altered year the row takes the singular title and shows year_last_altered,
    // 2011, and not the 2004 from the list. The blank dob_url gives no link, so the last row is
    // left with one.
    const Building oneYear(parsed(R"({"years_altered": [2004], "year_last_altered": 2011, "dob_url": " ",
        "dof_tax_map_url": "https://records.example/dof/1"})"));
    EXPECT_EQ(titles(oneYear.buildingAndLotItems), (QStringList { "YEAR LAST ALTERED", "dob_dof" }));
    EXPECT_EQ(textOf(oneYear.buildingAndLotItems, "YEAR LAST ALTERED"), "2011");
    EXPECT_EQ(std::get<QList<Building::LinkPair>>(oneYear.buildingAndLotItems.last().description).size(), 1);
}

// The neighborhood's name is not in the building's answer; only its id is, and the shared Region
// turns that id into a name. The Region must therefore be installed before any description is
// asked for.
TEST(Building, OneLineDescriptionJoinsNameAndNeighborhood)
{
    QFile file(testsupport::testDataPath(u"/geographies/geographies.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QJsonObject> cities;
    for (const QJsonValue& city : QJsonDocument::fromJson(file.readAll()).array())
        cities.append(city.toObject());
    Region::setSharedInstanceForTesting(std::make_shared<Region>(cities));
    // The expected name is looked up rather than written out, so the test does not depend on how
    // the data file spells it.
    const QStringList known = Region::sharedInstance()->neighborhoodNamesForIDs({ 211 });
    ASSERT_EQ(known.size(), 1);

    EXPECT_EQ(Building(parsed(R"({"display_name": "Harbor House", "neighborhood_id": 211})")).info(),
        QStringLiteral("Harbor House | ") + known.first());
    EXPECT_EQ(Building(parsed(R"({"neighborhood_id": 211})")).getInfoString(), known.first());
    // An id the Region does not know drops out together with the separator, leaving the name
    // alone.
    EXPECT_EQ(Building(parsed(R"({"display_name": "Harbor House", "neighborhood_id": 999999})")).getInfoString(),
        QStringLiteral("Harbor House"));
    // The address is not a substitute: with neither a name nor a neighborhood there is no
    // description.
    EXPECT_FALSE(Building(parsed(R"({"address": "12 Quay Road"})")).getInfoString());
    // The shared Region outlives this test, so it is removed again to keep later tests from seeing
    // it.
    Region::setSharedInstanceForTesting(nullptr);
}

TEST(Building, RulesComeFromTheFirstListingAndAreKept)
{
    // There is no active listing here, so the first past listing supplies the rules.
    Building b(parsed(R"({"past_listings": [{"id": 1, "board_approval_required": true}]})"));
    const auto rules = b.buildingRules();
    EXPECT_EQ(rules, b.pastListings.first()->buildingRules());
    ASSERT_TRUE(b.buildingRulesList);

    Building none(parsed(R"({})"));
    // This first call stores an empty list. The listing added afterwards is therefore not
    // consulted, which means listings have to be in place before the rules are first asked for.
    EXPECT_TRUE(none.buildingRules().isEmpty());
    none.activeListings.append(b.pastListings.first());
    EXPECT_TRUE(none.buildingRules().isEmpty()); // made once, kept
}

namespace {

// Stands in for the photo viewer and shows nothing. It only notes which positions the building
// asks to have redrawn, which is how the test learns that a photo has arrived.
class RecordingGallery : public platform::services::PhotoGallery
{
public:
    void setDelegate(platform::services::PhotoGalleryDelegate*) override { }
    void show(platform::services::PhotoGalleryDataSource*, int, QWidget*) override { }
    void reloadItem(int index) override { reloaded.append(index); }
    int currentIndex() const override { return 0; }
    void dismiss() override { }
    // Positions in order of arrival, which need not be the order of the photos.
    QList<int> reloaded;
};

// Writes a small picture in one colour and returns its file address, so the loader can fetch it
// without a network. PNG is lossless, so a test can compare a pixel with the exact colour. The
// directory must live as long as the picture is needed.
QString writePicture(const testsupport::TempDir& dir, const QString& name, QColor colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    image.save(path, "PNG");
    return QUrl::fromLocalFile(path).toString();
}

} // namespace

TEST(Building, GalleryPhotosArriveAtTheirPositions)
{
    testsupport::TempDir dir;
    const QString first = writePicture(dir, QStringLiteral("one.png"), Qt::red);
    // No file is written at this address, so the middle photo's load is bound to fail.
    const QString missing = QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.png"))).toString();
    const QString third = writePicture(dir, QStringLiteral("three.png"), Qt::blue);
    auto b = std::make_shared<Building>(
        QJsonObject { { "id", 1 }, { "image_list", QJsonArray { first, missing, third } } });
    auto viewer = std::make_shared<RecordingGallery>();
    b->photosViewController = viewer;
    DebugManager::setEnabled(true);
    // The line counter is shared by the whole process, so the test compares against its value at
    // this point.
    const int linesBefore = DebugManager::lineCount();

    b->preloadImages();
    ASSERT_EQ(b->buildingGalleryPhotos.size(), 3);
    // Captions count from 1, so the photo at index 1 is titled "2".
    EXPECT_EQ(b->buildingGalleryPhotos[1]->attributedCaptionTitle.string(), "2");
    // preloadImages returns with the photo entries in place but without pictures; those are filled
    // in later, while the test waits.
    EXPECT_FALSE(b->buildingGalleryPhotos[0]->image);
    ASSERT_TRUE(testsupport::waitUntil([&] { return viewer->reloaded.size() == 2; }));
    // The loads may finish in either order, so the positions are sorted before comparing. Index 1
    // is absent because a failed load asks for no redraw.
    std::sort(viewer->reloaded.begin(), viewer->reloaded.end());
    EXPECT_EQ(viewer->reloaded, (QList<int> { 0, 2 }));
    EXPECT_EQ(DebugManager::lineCount() - linesBefore, 2);
    ASSERT_TRUE(b->buildingGalleryPhotos[0]->image);
    EXPECT_EQ(b->buildingGalleryPhotos[0]->image->pixelColor(0, 0), QColor(Qt::red));
    EXPECT_FALSE(b->buildingGalleryPhotos[1]->image); // the failed download leaves its photo alone
    EXPECT_EQ(b->buildingGalleryPhotos[2]->image->pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(platform::ImageLoader::shared().imageFromMemory(platform::ImageLoader::cacheKey(QUrl(third))).isNull());

    // With the viewer gone, the photos still get their images.
    viewer.reset();
    b->preloadImages();
    ASSERT_TRUE(testsupport::waitUntil([&] { return b->buildingGalleryPhotos[2]->image.has_value(); }));
}

TEST(Building, ReadingFetchesNoPhotoTheMainPhotoIsFetchedWhenFirstAskedFor)
{
    testsupport::TempDir dir;
    const QString main = writePicture(dir, QStringLiteral("lazy.png"), Qt::cyan);
    // The same key the loader files the picture under, which lets the test look into the memory
    // cache directly.
    const QString key = platform::ImageLoader::cacheKey(QUrl(main));
    auto b = std::make_shared<Building>(QJsonObject { { "id", 3 }, { "main_image", main } });
    // Waiting for photo loads and then for disk work gives any fetch started by the constructor
    // time to finish. Only after that does an empty cache show that none was started. The address
    // must be one no earlier test has loaded, because the cache is shared.
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    platform::ImageLoader::shared().waitForDiskOperations();
    EXPECT_TRUE(platform::ImageLoader::shared().imageFromMemory(key).isNull());

    b->requestMainImage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return b->mainImg().has_value(); }));
    EXPECT_EQ(b->thumbImage()->pixelColor(0, 0), QColor(Qt::cyan));

    // Another building with the same photo answers it from memory at the first ask.
    const Building other(QJsonObject { { "id", 4 }, { "main_image", main } });
    ASSERT_TRUE(other.thumbImage());
    EXPECT_EQ(other.mainImg()->pixelColor(0, 0), QColor(Qt::cyan));
}

TEST(Building, TheMainPhotoArrivesAfterConstruction)
{
    testsupport::TempDir dir;
    const QString main = writePicture(dir, QStringLiteral("main.png"), Qt::green);
    auto b = std::make_shared<Building>(QJsonObject { { "id", 2 }, { "main_image", main } });
    // Building the record starts no fetch, so it is the polling call to thumbImage that sets the
    // load going and later sees its result.
    ASSERT_TRUE(testsupport::waitUntil([&] { return b->thumbImage().has_value(); }));
    EXPECT_EQ(b->mainImg()->pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(platform::ImageLoader::shared().imageFromMemory(platform::ImageLoader::cacheKey(QUrl(main))).isNull());

    // preloadMainImage fills the cache only.
    platform::ImageLoader::shared().clearMemory();
    b->setMainImg(std::nullopt);
    b->preloadMainImage();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !platform::ImageLoader::shared().imageFromMemory(platform::ImageLoader::cacheKey(QUrl(main))).isNull();
    }));
    // The picture is in the cache by now, yet the building's own image is still unset.
    EXPECT_FALSE(b->mainImg());
}
