#include "Veltmoor/Models/Property.h"

#include "Veltmoor/Models/Entity.h"

#include "support/StandInServer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

// Every listing of a generated market, as a broker receives it, builds a complete listing record:
// what the server writes is what the record reads, on whatever day it runs.
TEST(SeededMarketProperty, EveryListingOfASeededMarketBuildsACompleteRecord)
{
    testsupport::StandInServer server({ "--seed", "--seed-size", "120" });
    ASSERT_TRUE(server.isRunning());
    const auto broker = server.createUser({ { "email", "seed-check@example.com" }, { "role", "broker" },
        { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } });
    ASSERT_FALSE(broker.token.isEmpty());

    int checked = 0;
    qint64 total = -1;
    bool sawRental = false, sawSale = false, sawOpenHouse = false, sawHistory = false, sawStation = false;
    for (int page = 1; page <= 6; ++page) {
        const QJsonObject body { { "page", page }, { "per_page", 20 } };
        const auto reply = server.request("POST", "/search/fetch", QJsonDocument(body).toJson(QJsonDocument::Compact),
            { { "authorization", broker.token.toUtf8() } });
        ASSERT_EQ(reply.status, 200) << reply.body.toStdString();
        const QJsonArray answer = QJsonDocument::fromJson(reply.body).array();
        total = answer.at(0).toObject().value("total_entries").toInteger(-1);
        const QJsonArray listings = answer.at(1).toArray();
        for (const QJsonValue& value : listings) {
            const auto shared = std::make_shared<Property>(value.toObject());
            const Property& listing = *shared;
            SCOPED_TRACE(listing.objectId().toStdString());
            // Its floor plan shows as one, told from the photos as the app tells them apart.
            const Entity item(shared);
            EXPECT_EQ(item.floorplanImageUrls().size(), 1);
            EXPECT_EQ(item.photoUrls().size(), listing.imageListWithoutFloorplans.size());
            ++checked;
            EXPECT_GT(listing.objectId().toLongLong(), 0);
            EXPECT_GT(listing.price, platform::Decimal(0));
            EXPECT_TRUE(listing.getPriceString().has_value());
            EXPECT_FALSE(listing.addressDisplay().isEmpty());
            EXPECT_TRUE(listing.addressWithUnit.has_value());
            EXPECT_FALSE(listing.getNeighborhoodString().isEmpty());
            EXPECT_TRUE(listing.listDate.has_value());
            EXPECT_TRUE(listing.propertyTypeValue.has_value());
            EXPECT_TRUE(listing.beds.has_value());
            EXPECT_TRUE(listing.baths.has_value());
            EXPECT_TRUE(listing.location.has_value());
            EXPECT_TRUE(listing.mainImgURL.has_value());
            EXPECT_FALSE(listing.imageList.isEmpty());
            EXPECT_TRUE(listing.mainImgURL && listing.mainImgURL->toString().startsWith(server.rootURL()));
            EXPECT_FALSE(listing.agents.isEmpty());
            EXPECT_TRUE(listing.agentName.has_value());
            EXPECT_TRUE(listing.slug.has_value());
            EXPECT_TRUE(listing.buildingId.has_value());
            EXPECT_TRUE(listing.totalCommissionPercent.has_value()); // a broker sees the agents' terms
            (listing.isRental ? sawRental : sawSale) = true;
            sawOpenHouse = sawOpenHouse || !listing.openHouses.isEmpty();
            // The stand-in keeps its open houses ahead of the day it runs: a listing that has some has one
            // still to come by the app's clock, which its badge names.
            if (!listing.openHouses.isEmpty())
                EXPECT_TRUE(listing.nextOpenHouse.has_value()) << "no open house still to come";
            sawHistory = sawHistory || !listing.listingHistory.isEmpty();
            sawStation = sawStation || !listing.nearbyStations().isEmpty();
        }
    }
    // Every listing the broker may see: the whole market but the leads and future listings of brokerages,
    // which only their own people see.
    EXPECT_EQ(checked, total);
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(sawRental);
    EXPECT_TRUE(sawSale);
    EXPECT_TRUE(sawOpenHouse);
    EXPECT_TRUE(sawHistory);
    EXPECT_TRUE(sawStation);
}
