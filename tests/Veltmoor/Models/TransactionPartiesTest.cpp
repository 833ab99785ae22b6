/*
 * Checks how the buyers and sellers of a sale are read from JSON and how one party's address is
 * laid out in lines. The fixture test covers whole records and those that give no result at all,
 * while the tables vary the counts, the unit number and the address parts one case at a time.
 */
#include "Veltmoor/Models/TransactionParties.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using namespace modelfixtures;

TEST(TransactionParties, ReadsTheListingsSaleParties)
{
    // The sale date below is compared with a New York time, so the test stops here unless the
    // device is pinned.
    ASSERT_TRUE(devicePinned);
    const QJsonArray parties = load("parties.json").toArray();
    ASSERT_EQ(parties.size(), 5);

    const auto full = TransactionParties::fromJson(parties.at(0).toObject());
    ASSERT_TRUE(full);
    ASSERT_EQ(full->buyers.size(), 2);
    ASSERT_EQ(full->sellers.size(), 1);
    EXPECT_EQ(full->buyers.at(0).name, QStringLiteral("Ana Ruiz"));
    EXPECT_EQ(full->buyers.at(1).name, QStringLiteral("Carl Ruiz"));
    EXPECT_EQ(full->sellers.at(0).name, QStringLiteral("Ben Osei"));
    EXPECT_EQ(full->additionalBuyers, 3); // five counted, two listed
    EXPECT_EQ(full->additionalSellers, 0);
    // Counts the parties listed, 2 buyers and 1 seller, and leaves out the 3 additional buyers.
    EXPECT_EQ(full->totalParties(), 3);
    EXPECT_EQ(full->unitNumber, QStringLiteral("#12B"));
    EXPECT_EQ(full->price, 1250000);
    EXPECT_EQ(full->saleDate, newYork(2019, 6, 30));

    // Empty lists, or a list holding anything but objects, list nobody.
    EXPECT_FALSE(TransactionParties::fromJson(parties.at(1).toObject()));
    EXPECT_FALSE(TransactionParties::fromJson(parties.at(2).toObject()));
    EXPECT_FALSE(TransactionParties::fromJson(parties.at(4).toObject()));
    EXPECT_FALSE(TransactionParties::fromJson(QJsonObject {}));

    // Mistyped values leave only their own fields at the defaults.
    const auto sparse = TransactionParties::fromJson(parties.at(3).toObject());
    ASSERT_TRUE(sparse);
    EXPECT_TRUE(sparse->buyers.isEmpty());
    ASSERT_EQ(sparse->sellers.size(), 1);
    // A party object with nothing readable in it equals a default party, yet it still counts as
    // listed, which is why this record is built at all.
    EXPECT_EQ(sparse->sellers.at(0), TransactionParty());
    EXPECT_EQ(sparse->totalParties(), 1);
    EXPECT_EQ(sparse->unitNumber, std::nullopt);
    EXPECT_EQ(sparse->price, std::nullopt);
    EXPECT_EQ(sparse->saleDate, std::nullopt);
    EXPECT_EQ(sparse->additionalSellers, 0);
    EXPECT_EQ(sparse->additionalBuyers, 2);
}

TEST(TransactionParties, CountsAndUnit)
{
    // The additional parties are the stated total less those listed, and never below zero: 5 - 2
    // gives 3, while 2 - 3 gives 0. A total must be a whole number, so 4.0 gives 4 - 1 = 3 but 4.5
    // gives 0. Any unit text gets a "#", even an empty one; a missing unit stays absent.
    const struct
    {
        const char* json;
        qint64 additionalBuyers;
        qint64 additionalSellers;
        std::optional<QString> unitNumber;
    } cases[] = {
        { R"({"buyers": [{}, {}], "total_buyers": 5})", 3, 0, std::nullopt },
        { R"({"buyers": [{}, {}, {}], "total_buyers": 2})", 0, 0, std::nullopt },
        { R"({"buyers": [{}], "total_buyers": -4, "total_sellers": -1})", 0, 0, std::nullopt },
        { R"({"sellers": [{}], "total_sellers": 4.0, "unit_number": ""})", 0, 3, QStringLiteral("#") },
        { R"({"sellers": [{}], "total_sellers": 4.5, "unit_number": "PH-A"})", 0, 0, QStringLiteral("#PH-A") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto parties = TransactionParties::fromJson(object(c.json));
        ASSERT_TRUE(parties);
        EXPECT_EQ(parties->additionalBuyers, c.additionalBuyers);
        EXPECT_EQ(parties->additionalSellers, c.additionalSellers);
        EXPECT_EQ(parties->unitNumber, c.unitNumber);
    }
}

TEST(TransactionParty, AddressLines)
{
    // City, state and zip share one line, which is present even when it is empty, as in the first
    // case. The other parts add a line only when they are given. An empty state is still joined
    // and leaves "Boston, ", whereas a null or mistyped part is skipped. Spaces are kept as sent.
    const struct
    {
        const char* json;
        QStringList lines;
    } cases[] = {
        { R"({"name": "Carl Ruiz"})", { "" } },
        { R"({"city": "New York", "zip": "10001"})", { "New York, 10001" } },
        { R"({"address1": "1 Main St", "city": "New York", "state": "NY", "zip": "10001", "country": "USA"})",
            { "1 Main St", "New York, NY, 10001", "USA" } },
        { R"({"address1": "1 Main St", "address2": "Apt 4", "city": "Boston", "state": "MA", "zip": "02108",
              "country": "USA"})",
            { "1 Main St", "Apt 4", "Boston, MA, 02108", "USA" } },
        { R"({"city": "Boston", "state": ""})", { "Boston, " } },
        { R"({"address1": " 1 Main St ", "city": null, "state": 5, "zip": ["10001"]})", { " 1 Main St ", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(TransactionParty(object(c.json)).addressComponents(), c.lines);
    }
}
