#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Search/Polygon.h"

#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Every key the building record reads. The facts a building may lack come as null.
const char* const kEveryKey[] = { "dob_url", "dof_tax_map_url", "description", "slug", "landmark",
    "historic_district", "tax_class", "num_units", "year_built", "num_stories", "location", "main_image",
    "building_garage", "display_name", "address", "neighborhood_id", "section_of_neighborhood", "nh", "neighborhood",
    "property_type_code", "school_district_code", "county_code", "dollars_per_sq_ft", "active_sales_count",
    "in_contract_sales_count", "active_rentals", "past_listings", "active_and_in_contract_listings",
    "average_active_sale_price", "average_rental_price_raw", "average_in_contract_sale_price",
    "average_sale_price_raw", "image_list", "recommendations", "tax_benefit_desc", "total_market_value",
    "land_market_value", "building_market_value", "limitations_and_exemptions", "assessed_value", "annual_tax",
    "tax_rates", "dimensions", "lot_dimensions", "building_storage", "building_rooftop", "building_prewar",
    "building_pool", "building_pets", "building_laundry", "building_gym", "building_elevator", "building_doorman",
    "building_bike_storage", "has_outdoor_space", "garden", "corner_lot", "tax_rate", "area", "lot_area", "zoning",
    "zoning_secondary", "block_and_lot", "built_far", "max_allowed_far", "building_class", "year_last_altered",
    "years_altered", "building_type", "nearby_stations", "tags", "historicals", "management_firm",
    "management_firm_phone", "management_firm_address", "account_executive", "account_executive_phone",
    "front_desk_phone", "architect", "developer", "conversion_notes", "id" };

// The status is handed back separately because a body that is not a JSON object simply becomes an
// empty one, which says nothing about whether the request succeeded.
QJsonObject answer(testsupport::StandInServer& server, const QString& path, int* status)
{
    const auto reply = server.request("GET", path);
    *status = reply.status;
    return QJsonDocument::fromJson(reply.body).object();
}

} // namespace

// Every building of a generated market, as the building screen asks for it, builds a complete
// building record: what the server writes is what the record reads.
TEST(BuildingSeededMarket, EveryBuildingOfASeededMarketBuildsACompleteRecord)
{
    testsupport::StandInServer server({ "--seed", "--seed-size", "120" });
    ASSERT_TRUE(server.isRunning());

    int checked = 0;
    bool sawListings = false, sawPast = false, sawSales = false, sawLandmark = false, sawAlterations = false,
         sawTaxBenefit = false;
    // Ids must run from 1 without gaps, since the first 404 ends the walk. Any other status than
    // 200 stops the test, so an error answer cannot keep the loop going.
    for (int id = 1;; ++id) {
        int status = 0;
        const QJsonObject json = answer(server, QStringLiteral("/building/%1?slug=0").arg(id), &status);
        if (status == 404)
            break;
        ASSERT_EQ(status, 200);
        SCOPED_TRACE(id);
        // contains is also true for a null value, so a fact may be unknown but its key may not be
        // left out.
        for (const char* key : kEveryKey)
            EXPECT_TRUE(json.contains(QLatin1String(key))) << key;

        const Building b(json);
        ++checked;
        EXPECT_EQ(b.objectId(), QString::number(id));
        EXPECT_EQ(b.link(), QStringLiteral("/building/%1").arg(id));
        EXPECT_TRUE(b.slug && b.displayName && b.displayAddress && b.buildingDescription);
        EXPECT_TRUE(b.sectionOfNeighborhood && b.neighborhoodId && b.propertyTypeCode && b.buildingType);
        EXPECT_TRUE(b.numUnits && b.numStories && b.yearBuilt && b.location);
        EXPECT_TRUE(b.mainImgURL() && b.mainImgURL()->toString().startsWith(server.rootURL()));
        EXPECT_EQ(b.imageList.size(), 3);
        EXPECT_TRUE(b.schoolDistrictCode && b.countyCode && b.taxClass && b.dobUrl && b.dofTaxMapUrl);
        // Comparing two conditions ties them both ways: a price without active sales fails, and so
        // do active sales without a price. The average price checks below work alike.
        EXPECT_EQ(b.pricePerSqFt > 0, b.activeSalesCount > 0);
        EXPECT_TRUE(b.totalMarketValue && b.landMarketValue && b.buildingMarketValue && b.limitationsAndExemptions
            && b.assessedValue && b.annualTax && b.taxRates);
        EXPECT_TRUE(b.dimensions && b.lotDimensions && b.area && b.lotArea && b.taxRate && b.cornerLot);
        EXPECT_TRUE(b.zoning && b.blockAndLot && b.builtFAR && b.maxAllowedFAR && b.buildingClass);
        EXPECT_TRUE(b.architect && b.developer);
        EXPECT_EQ(b.contactInformation.size(), 3);
        EXPECT_FALSE(b.nearbyStations.isEmpty());
        EXPECT_TRUE(b.conversations());
        EXPECT_EQ(b.activeListings.size() + b.pastListings.size() > 0, true);
        EXPECT_EQ(b.activeSalesCount > 0, b.averageSalePrice > 0);
        EXPECT_EQ(b.activeRentalsCount > 0, b.averageRent > 0);
        EXPECT_EQ(b.pendingListingsCount > 0, b.averagePendingPrice > 0);
        // One malformed entry makes the record drop the whole list, so equal sizes show that every
        // recorded sale was understood.
        EXPECT_EQ(b.historicals.size(), json.value("historicals").toArray().size());
        EXPECT_EQ(b.averageAllSalesPrice > 0, b.activeSalesCount + b.pendingListingsCount > 0);
        // The latest year and the list come together or not at all, and the list must end with
        // that latest year.
        EXPECT_EQ(b.yearLastAltered.has_value(), !b.yearsAltered.isEmpty());
        if (b.yearLastAltered) {
            EXPECT_EQ(*b.yearLastAltered, b.yearsAltered.last());
        }
        EXPECT_GE(b.buildingAndLotItems.size(), 12);
        EXPECT_EQ(b.buildingAndLotItems.last().title, QStringLiteral("dob_dof"));

        // Not every building has these, so each flag only remembers whether some building so far
        // did.
        sawListings = sawListings || !b.activeListings.isEmpty();
        sawPast = sawPast || !b.pastListings.isEmpty();
        sawSales = sawSales || b.averageHistoricalsPriceAllNonzeroSales > 0;
        sawLandmark = sawLandmark || b.landmark || b.historicDistrict;
        sawAlterations = sawAlterations || b.yearsAltered.size() >= 2;
        sawTaxBenefit = sawTaxBenefit || b.taxBenefitExp;

        // The same building by its slug, and its outline.
        const QJsonObject bySlug = answer(server, QStringLiteral("/building/%1?slug=1").arg(*b.slug), &status);
        EXPECT_EQ(status, 200);
        EXPECT_EQ(Building(bySlug).objectId(), b.objectId());
        const QJsonObject small = answer(server, QStringLiteral("/api/buildings/small/%1").arg(id), &status);
        EXPECT_EQ(status, 200);
        const Polygon outline(small);
        EXPECT_EQ(outline.id, id);
        EXPECT_EQ(outline.address, *b.displayAddress);
        EXPECT_GE(outline.coordinates.size(), 4);
    }
    // Sets a floor for the walk, so that a market ending after a few ids does not pass on the
    // strength of those few.
    EXPECT_GE(checked, 12);
    EXPECT_TRUE(sawListings);
    EXPECT_TRUE(sawPast);
    EXPECT_TRUE(sawSales);
    EXPECT_TRUE(sawLandmark);
    EXPECT_TRUE(sawAlterations);
    EXPECT_TRUE(sawTaxBenefit);
}
