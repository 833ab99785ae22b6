/*
 * Checks that the listing records withstand input of the wrong type or range. One test puts the
 * same odd value under every known key of a JSON object, builds several records from it, then
 * calls their derived texts and lists and sends some of them through an archive and back. The
 * other reads damaged data, and an archive of a different record, and expects no object. Where a
 * result is not compared, the check is simply that the call returns.
 */
#include "Veltmoor/Models/HistoricalTransaction.h"
#include "Veltmoor/Models/History.h"
#include "Veltmoor/Models/ListingHistory.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "Veltmoor/Models/Station.h"
#include "Veltmoor/Models/TransactionParties.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using namespace modelfixtures;

namespace {

// Every kind of value a broken or hostile answer can put under a key.
QList<QJsonValue> hostileValues()
{
    // The date-shaped text has month 13 and hour 99, so it names no real time. 9.3e18 and its
    // negative lie just outside the signed 64-bit range, which ends near 9.22e18, so a plain cast
    // to an integer would be undefined.
    return {
        QJsonValue::Null,
        QJsonValue(QJsonValue::Undefined),
        QJsonArray {},
        QJsonArray { QJsonObject {}, 5, QJsonValue::Null },
        QJsonArray { QJsonObject {} },
        QJsonObject {},
        QJsonObject { { "a", 1 } },
        QString(),
        QStringLiteral("x"),
        QStringLiteral("2019-13-45T99:99:99.999-9999"),
        true,
        false,
        0,
        -1,
        1e308,
        -1e308,
        9.3e18,
        -9.3e18,
        0.5,
    };
}

const QStringList allKeys = {
    "id",
    "address",
    "apartment_number",
    "gross_square_feet",
    "property_type_code",
    "sale_date",
    "sale_price",
    "sale_price_per_sqft",
    "document_url",
    "buyer_name",
    "seller_name",
    "buyers",
    "sellers",
    "unit_number",
    "price",
    "total_buyers",
    "total_sellers",
    "listing_agent_id",
    "start_time",
    "end_time",
    "date",
    "start_string",
    "end_string",
    "public",
    "by_appointment_only",
    "remarks",
    "listing_id",
    "property_tax",
    "maintenance",
    "status_code",
    "created_at",
    "sort_date",
    "listings",
    "activity",
    "title",
    "time",
    "terminus",
    "links",
    "pct_change",
    "pct_change_text",
    "station_name",
    "distance",
    "route_1",
    "route_11",
};

} // namespace

TEST(ListingRecords, SurviveAnyValueUnderEveryKey)
{
    ASSERT_TRUE(devicePinned);
    for (const QJsonValue& value : hostileValues()) {
        SCOPED_TRACE(platform::json::serialize(value).toStdString());
        QJsonObject json;
        // Inserting an undefined value removes the key in Qt, so that pass hands the records an
        // empty object.
        for (const QString& key : allKeys)
            json.insert(key, value);

        const HistoricalTransaction sale(json);
        EXPECT_FALSE(sale.saleDateObject);
        // Whatever the price was, its text may only be empty, start with a dollar sign or read
        // Non-Market.
        EXPECT_TRUE(sale.salePriceString.isEmpty() || sale.salePriceString.startsWith(QLatin1Char('$'))
            || sale.salePriceString == QStringLiteral("Non-Market"));
        const auto restoredSale = roundTrip(sale);
        ASSERT_TRUE(restoredSale);
        EXPECT_EQ(restoredSale->salePriceString, sale.salePriceString);

        // No parties at all is an accepted outcome. When there are some, totals such as -1 or
        // -1e308 must not turn into negative counts.
        if (auto parties = TransactionParties::fromJson(json)) {
            EXPECT_GE(parties->additionalBuyers, 0);
            EXPECT_GE(parties->additionalSellers, 0);
            for (const TransactionParty& party : parties->buyers + parties->sellers)
                EXPECT_FALSE(party.addressComponents().isEmpty());
        }

        const OpenHouse openHouse(json);
        EXPECT_FALSE(openHouse.startTime);
        ASSERT_TRUE(roundTrip(openHouse));

        ListingHistory entry(json);
        EXPECT_FALSE(entry.date);
        entry.addRemarks(ListingHistory(json));
        ASSERT_TRUE(roundTrip(entry));
        // The list repeats one entry and ends with an empty one, so equal and missing prices meet
        // here.
        ListingHistory::lastPriceChangePercent(ListingHistory::historyList({ json, json, QJsonObject {} }));

        const History history(json);
        EXPECT_FALSE(history.date);
        for (const Activity& event : history.activities) {
            event.dateString();
            event.priceString();
            event.percentChangeText();
            event.links(0);
        }
        // Read directly as well, since the history above may hold no activities to loop over.
        const Activity event(json);
        event.priceString();
        event.percentChangeText();
        History::parseUnitHistories(QJsonArray { json, value, json });

        const Station station(json);
        EXPECT_FALSE(station.distance);
        EXPECT_TRUE(station.routes.isEmpty());
    }
}

TEST(ListingRecords, ForeignOrDamagedArchivesGiveNoRecord)
{
    const QByteArray valid = platform::KeyedArchiver::archivedData(OpenHouse(object(R"({"id": 1})")));
    ASSERT_FALSE(valid.isEmpty());
    // The last sample is the first half of a real archive, so it starts correctly and breaks off
    // midway.
    for (const QByteArray& data : { QByteArray(), QByteArray("not an archive"), valid.left(valid.size() / 2) }) {
        EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<OpenHouse>(data));
        EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<ListingHistory>(data));
        EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<HistoricalTransaction>(data));
    }
    // An archive of one record is not taken for another.
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<ListingHistory>(valid));
    EXPECT_FALSE(platform::KeyedUnarchiver::unarchivedObject<HistoricalTransaction>(valid));
}
