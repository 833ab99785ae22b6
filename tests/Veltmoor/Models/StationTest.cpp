/*
 * Checks how a station record is built from the service's JSON: its name, its distance text and
 * its list of routes. A five-element fixture covers whole records, including mistyped and empty
 * ones, then a table of distances and two hand-built route sets pin the formatting and the
 * ordering.
 */
#include "Veltmoor/Models/Station.h"

#include "ModelFixtures.h"

#include <gtest/gtest.h>

using namespace modelfixtures;

TEST(Station, ReadsNearbyStations)
{
    const QJsonArray stations = load("stations.json").toArray();
    ASSERT_EQ(stations.size(), 5);

    const Station lexington(stations.at(0).toObject());
    EXPECT_EQ(lexington.name, QStringLiteral("Lexington Av/53 St"));
    EXPECT_EQ(lexington.distance, QStringLiteral("0.25 mi."));
    // Unknown names ("X", "a"), a number and a twelfth key are dropped; shuttles show as "S".
    EXPECT_EQ(lexington.routes, (QStringList { "1", "7", "A", "E", "F", "S", "S" }));

    const Station grandCentral(stations.at(1).toObject());
    EXPECT_EQ(grandCentral.distance, QStringLiteral("3.7 mi."));
    EXPECT_EQ(grandCentral.routes, (QStringList { "S", "S" }));

    const Station mistyped(stations.at(2).toObject());
    EXPECT_EQ(mistyped.name, std::nullopt);
    EXPECT_EQ(mistyped.distance, std::nullopt); // a JSON number is not the service's form

    EXPECT_EQ(Station(stations.at(3).toObject()).distance, std::nullopt);

    const Station empty(stations.at(4).toObject());
    EXPECT_EQ(empty.name, std::nullopt);
    EXPECT_EQ(empty.distance, std::nullopt);
    EXPECT_TRUE(empty.routes.isEmpty());
}

TEST(Station, DistanceText)
{
    // Below one mile the text has two decimals, from one mile up it has one. The size is judged
    // before rounding, so 0.999 shows as "1.00 mi." and not "1.0 mi.". The whole text must be a
    // finite number with a point: spaces, units, commas and an overflow such as 1e999 give no
    // distance.
    const struct
    {
        const char* distance;
        std::optional<QString> text;
    } cases[] = {
        { "0.25", QStringLiteral("0.25 mi.") },
        { "0.5", QStringLiteral("0.50 mi.") },
        { "0.999", QStringLiteral("1.00 mi.") },
        { "-0.2", QStringLiteral("-0.20 mi.") },
        { "1", QStringLiteral("1.0 mi.") },
        { "3.7", QStringLiteral("3.7 mi.") },
        { "12.34", QStringLiteral("12.3 mi.") },
        { "2e0", QStringLiteral("2.0 mi.") },
        { "", std::nullopt },
        { "near", std::nullopt },
        { "0,5", std::nullopt },
        { " 0.5", std::nullopt },
        { "0.5 mi", std::nullopt },
        { "1,000", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
        { "1e999", std::nullopt },
        { "٣", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        QJsonObject json;
        json.insert(Station::kDistanceKey, QString::fromUtf8(c.distance));
        EXPECT_EQ(Station(json).distance, c.text);
    }
}

TEST(Station, RoutesInDisplayOrder)
{
    QJsonObject json;
    // Sent in exactly the reverse of the expected order, so only the record's own sorting can
    // pass.
    const QStringList sent = { "S", "L", "Z", "J", "W", "R", "Q", "N", "G", "M", "F" };
    for (int n = 1; n <= sent.size(); ++n)
        json.insert(Station::kRouteKeyPrefix + QString::number(n), sent.at(n - 1));
    EXPECT_EQ(Station(json).routes, (QStringList { "F", "M", "G", "N", "Q", "R", "W", "J", "Z", "L", "S" }));

    // Repeats are kept: A arrives under two keys and shows twice.
    const Station repeated(object(R"({"route_1": "A", "route_2": "1", "route_3": "A", "route_4": "FS"})"));
    EXPECT_EQ(repeated.routes, (QStringList { "1", "A", "A", "S" }));
}
