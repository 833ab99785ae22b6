// The generated sample market: determinism, the keys and kinds of every listing document, its
// buildings and neighborhoods, the photos it points at, and how the market endpoints serve it.
#include "seed/MapGeography.h"
#include "seed/MapTiles.h"
#include "seed/SampleMarket.h"
#include "seed/SampleMarketGenerator.h"
#include "seed/SampleMarketPhotos.h"
#include "Migrations.h"
#include "seed/TileRenderer.h"

#include "support/StandInServer.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace standin;

namespace {

constexpr int kSeedSize = 300;

std::unique_ptr<Database> seededDatabase(int size)
{
    std::string error;
    auto database = Database::open(":memory:", error);
    EXPECT_TRUE(database) << error;
    if (!database)
        return nullptr;
    EXPECT_TRUE(database->migrate(schemaMigrations(), error)) << error;
    EXPECT_TRUE(seedSampleMarket(*database, size, error)) << error;
    return database;
}

std::vector<std::pair<std::int64_t, std::string>> rows(Database& database, const char* table)
{
    std::vector<std::pair<std::int64_t, std::string>> result;
    database.query(std::string("SELECT id, doc FROM ") + table + " ORDER BY id", {}, [&](const SqlRow& row) {
        result.emplace_back(row.integer(0), row.text(1));
        return true;
    });
    return result;
}

std::vector<QJsonObject> documents(Database& database, const char* table)
{
    std::vector<QJsonObject> result;
    for (const auto& [id, doc] : rows(database, table))
        result.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(doc)).object());
    return result;
}

enum class Kind { Integer, Number, Text, Bool, List, Object, Pair, Timestamp };
enum class Presence { Always, Sometimes };

bool hasKind(const QJsonValue& value, Kind kind)
{
    switch (kind) {
    case Kind::Integer:
        return value.isDouble() && std::floor(value.toDouble()) == value.toDouble();
    case Kind::Number:
        return value.isDouble();
    case Kind::Text:
        return value.isString();
    case Kind::Bool:
        return value.isBool();
    case Kind::List:
        return value.isArray();
    case Kind::Object:
        return value.isObject();
    case Kind::Pair:
        return value.isArray() && value.toArray().size() == 2 && value.toArray().at(0).isDouble()
            && value.toArray().at(1).isDouble();
    case Kind::Timestamp: {
        // The search index's timestamps: "2026-06-16T13:05:00.000+0000".
        static const QRegularExpression form(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d{4}$)"));
        return value.isString() && form.match(value.toString()).hasMatch()
            && QDateTime::fromString(value.toString().left(19), Qt::ISODate).isValid();
    }
    }
    return false;
}

struct KeyKind
{
    const char* key;
    Kind kind;
    Presence presence = Presence::Always;
};

// Every key the listing record reads from a listing document, with the kind it reads.
const KeyKind kListingKeys[] = {
    { "id", Kind::Integer },
    { "slug", Kind::Text },
    { "listing_price", Kind::Integer },
    { "price", Kind::Text },
    { "listing_price_per_sqft", Kind::Number },
    { "monthly_payment", Kind::Number },
    { "status_code", Kind::Integer },
    { "num_baths", Kind::Number },
    { "num_bedrooms", Kind::Integer },
    { "num_rooms", Kind::Integer },
    { "sqft", Kind::Integer },
    { "property_type_code", Kind::Integer },
    { "property_type", Kind::Text },
    { "nh", Kind::Text },
    { "canonical_neighborhood_name", Kind::Text },
    { "image_list_original", Kind::List },
    { "image_list_large", Kind::List },
    { "image_list_without_floorplans", Kind::List },
    { "main_img", Kind::Text },
    { "link", Kind::Text },
    { "address_with_unit", Kind::Text },
    { "address_with_unit_hashed", Kind::Text },
    { "address", Kind::Text },
    { "unit_number", Kind::Text },
    { "location", Kind::Pair },
    { "latitude", Kind::Text },
    { "longitude", Kind::Text },
    { "marketing_description", Kind::Text },
    { "year_built", Kind::Integer },
    { "hoa_fee", Kind::Integer },
    { "building_id", Kind::Integer },
    { "recommendations", Kind::List },
    { "pct_tax_deductable", Kind::Integer },
    { "real_estate_tax", Kind::Integer },
    { "tax_benefit_desc", Kind::Text },
    { "must_have_tax_benefit", Kind::Bool },
    { "agent_first_name", Kind::Text },
    { "agent_last_name", Kind::Text },
    { "agent_email", Kind::Text },
    { "agent_phone", Kind::Text },
    { "agent_image", Kind::Text },
    { "brokerage_name", Kind::Text },
    { "brokerage_url", Kind::Text },
    { "brokerage_id", Kind::Integer },
    { "coexclusive", Kind::Bool },
    { "agents", Kind::List },
    { "similar_listings", Kind::List },
    { "other_listings_in_building", Kind::List },
    { "nearby_stations", Kind::List },
    { "tags", Kind::List },
    { "open_house_dates", Kind::List },
    { "open_houses", Kind::List },
    { "history", Kind::List },
    { "price_percent_change", Kind::Number },
    { "sale_or_rental", Kind::Text },
    { "recorded_closing_url", Kind::Text, Presence::Sometimes },
    { "floor_number", Kind::Integer },
    { "list_date", Kind::Timestamp },
    { "sale_date", Kind::Timestamp, Presence::Sometimes },
    { "unit", Kind::Object },
    { "parties", Kind::List },
    // Building rules.
    { "max_financing_pct", Kind::Number },
    { "flip_tax_pct", Kind::Number },
    { "flip_tax_amount", Kind::Number },
    { "flip_tax_description", Kind::Text },
    { "number_of_shares", Kind::Integer },
    { "parents_for_kids", Kind::Bool },
    { "subletting_allowed", Kind::Bool },
    { "renting_allowed", Kind::Bool },
    { "board_approval", Kind::Bool },
    { "live_in_super", Kind::Bool },
    { "sponsored", Kind::Bool },
    // Broker-only terms (stored; the answers drop them for everyone else).
    { "commission_amount", Kind::Number },
    { "commission_remarks", Kind::Text },
    { "commission_total", Kind::Number },
    { "commission_type", Kind::Text },
};

// Flags: the search filters' names, the unit's features, exposures, views, kitchens and the
// listing's amenity keys.
const char* const kListingFlags[] = { "must_have_rooftop", "must_have_pool", "must_have_garage", "building_garage",
    "must_have_building_laundry", "must_have_gym", "must_allow_pets", "must_be_prewar", "must_have_elevator",
    "must_have_doorman", "building_storage", "building_bike_storage", "garden", "must_have_unit_laundry",
    "must_have_fireplace", "must_have_outdoor_space", "new_development", "loft", "penthouse", "central_ac",
    "dishwasher", "full_floor", "multilevel", "playroom", "media_room", "package_room", "cold_storage", "concierge",
    "north_exposure", "south_exposure", "east_exposure", "west_exposure", "central_park_view", "park_view",
    "skyline_view", "water_view", "galley_kitchen", "eat_in_kitchen", "building_doorman", "den", "building_elevator",
    "foyer", "building_gym", "building_laundry", "library", "building_pets", "building_pool", "building_prewar",
    "building_rooftop", "unit_balcony", "unit_terrace", "unit_laundry", "has_fireplace", "pilates_studio",
    "yoga_studio", "guest_suites", "lounge", "unit_library", "dining_room", "formal_dining_room", "billiards_room",
    "catering_kitchen", "screening_room", "conference_room", "porte_cochere", "automated_parking",
    "electric_car_chargers", "spa", "virtual_doorman", "dog_care" };

void expectKinds(const QJsonObject& object, const std::vector<KeyKind>& keys, const QString& where)
{
    for (const KeyKind& key : keys) {
        SCOPED_TRACE(where.toStdString() + " key " + key.key);
        if (key.presence == Presence::Sometimes && !object.contains(QLatin1String(key.key)))
            continue;
        EXPECT_TRUE(object.contains(QLatin1String(key.key)));
        EXPECT_TRUE(hasKind(object.value(QLatin1String(key.key)), key.kind));
    }
}

bool insidePolygon(double lat, double lng, const QJsonArray& ring)
{
    bool inside = false;
    for (qsizetype i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const double latI = ring[i].toArray().at(0).toDouble();
        const double lngI = ring[i].toArray().at(1).toDouble();
        const double latJ = ring[j].toArray().at(0).toDouble();
        const double lngJ = ring[j].toArray().at(1).toDouble();
        if ((lngI > lng) != (lngJ > lng) && lat < (latJ - latI) * (lng - lngI) / (lngJ - lngI) + latI)
            inside = !inside;
    }
    return inside;
}

// Every text of a document (at any depth) that looks like an address of ours.
void collectPhotoAddresses(const QJsonValue& value, QStringList& found)
{
    if (value.isString() && value.toString().contains(QLatin1String("/photos/"))) {
        found.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            collectPhotoAddresses(element, found);
    } else if (value.isObject()) {
        for (const QJsonValue& element : value.toObject())
            collectPhotoAddresses(element, found);
    }
}

} // namespace

TEST(SampleMarketSeed, SameSizeGivesTheSameMarketAndASecondSeedAddsNothing)
{
    auto first = seededDatabase(kSeedSize);
    auto second = seededDatabase(kSeedSize);
    ASSERT_TRUE(first && second);
    const auto listings = rows(*first, "listings");
    ASSERT_EQ(listings.size(), static_cast<size_t>(kSeedSize));
    EXPECT_EQ(listings, rows(*second, "listings"));
    EXPECT_EQ(rows(*first, "buildings"), rows(*second, "buildings"));
    EXPECT_EQ(rows(*first, "sample_neighborhoods"), rows(*second, "sample_neighborhoods"));

    std::string error;
    EXPECT_TRUE(seedSampleMarket(*first, kSeedSize, error)) << error;
    EXPECT_TRUE(seedSampleMarket(*first, 50, error)) << error;
    EXPECT_EQ(rows(*first, "listings"), listings);

    // Another size is another market, and no size means the full one.
    EXPECT_EQ(rows(*seededDatabase(40), "listings").size(), 40u);
    EXPECT_GE(SampleMarketGenerator(0).listingCount(), 20000u);
    EXPECT_FALSE(seedSampleMarket(*first, -1, error));
}

// The figures a screen shows side by side come from one record and must agree, over the whole market:
// a sale's monthlies are the common charges and taxes shown beside them (a house has no common charges,
// its monthlies are its taxes), its price per foot is its price over its size, the unit's own history
// and the status history end at the price asked now, and a building's blocks count and average the
// market's listings of the building by their side of the market (no rental among the sales).
TEST(SampleMarketFigures, EveryRecordOfTheFullMarketAgreesWithItself)
{
    const SampleMarketGenerator market(0);
    ASSERT_GE(market.listingCount(), 20000u);

    struct Invariant
    {
        const char* name;
        std::function<bool(const QJsonObject&)> holds;
    };
    const auto price = [](const QJsonObject& doc) { return doc.value("listing_price").toDouble(); };
    const auto sale = [](const QJsonObject& doc) { return doc.value("sale_or_rental").toString() == "S"; };
    const auto ownHistoryEnd = [](const QJsonObject& doc) -> std::optional<double> {
        const QJsonObject history = doc.value("unit").toObject().value("history").toObject();
        for (const char* side : { "sales", "rentals" }) {
            for (const QJsonValue& deal : history.value(QLatin1String(side)).toArray()) {
                const QJsonObject object = deal.toObject();
                if (object.value("listings").toArray().at(0).toObject().value("id").toInteger()
                    == doc.value("id").toInteger())
                    return object.value("activity").toArray().last().toObject().value("price").toDouble();
            }
        }
        return std::nullopt;
    };
    const auto ownActivity = [](const QJsonObject& doc) {
        const QJsonObject history = doc.value("unit").toObject().value("history").toObject();
        for (const char* side : { "sales", "rentals" }) {
            for (const QJsonValue& deal : history.value(QLatin1String(side)).toArray()) {
                const QJsonObject object = deal.toObject();
                if (object.value("listings").toArray().at(0).toObject().value("id").toInteger()
                    == doc.value("id").toInteger())
                    return object.value("activity").toArray();
            }
        }
        return QJsonArray();
    };
    const std::vector<Invariant> listingInvariants = {
        { "a sale's monthlies are its common charges plus its taxes",
            [&](const QJsonObject& doc) {
                return !sale(doc)
                    || doc.value("monthly_payment").toDouble()
                    == doc.value("hoa_fee").toDouble() + doc.value("real_estate_tax").toDouble();
            } },
        { "a house pays no common charges",
            [](const QJsonObject& doc) {
                const int type = doc.value("property_type_code").toInt();
                return (type != 560 && type != 580) || doc.value("hoa_fee").toDouble() == 0;
            } },
        { "a rental's monthlies are its rent", [&](const QJsonObject& doc) {
             return sale(doc) || doc.value("monthly_payment").toDouble() == price(doc);
         } },
        { "price per square foot is price over size",
            [&](const QJsonObject& doc) {
                return std::abs(doc.value("listing_price_per_sqft").toDouble() - price(doc) / doc.value("sqft").toDouble())
                    < 0.006;
            } },
        { "the unit's own history ends at the current ask",
            [&](const QJsonObject& doc) { return ownHistoryEnd(doc) == price(doc); } },
        { "the status history ends at the current ask",
            [&](const QJsonObject& doc) {
                return doc.value("history").toArray().last().toObject().value("price").toDouble() == price(doc);
            } },
        // What the listing header reads as the change against the previous ask (or, closed, against the
        // last ask) is the last step its unit history shows, and its status history names the same asks.
        { "the change is the last step of the unit's own history",
            [&](const QJsonObject& doc) {
                const QJsonArray activity = ownActivity(doc);
                const double change = doc.value("price_percent_change").toDouble();
                if (activity.size() < 2)
                    return change == 0;
                const double last = activity.at(activity.size() - 1).toObject().value("price").toDouble();
                const double previous = activity.at(activity.size() - 2).toObject().value("price").toDouble();
                return std::abs(change - (last - previous) / previous) < 0.0001;
            } },
        // The badge over the photo names the next open house by the app's clock, read from the dates: a
        // text fixed at seeding named a day that had passed once the market was a month old.
        { "no listing carries a next open house fixed at seeding",
            [](const QJsonObject& doc) { return !doc.contains("next_open_house"); } },
        { "the dates the badge is read from are the open houses' starts, earliest first",
            [](const QJsonObject& doc) {
                const QJsonArray openHouses = doc.value("open_houses").toArray();
                const QJsonArray dates = doc.value("open_house_dates").toArray();
                if (dates.size() != openHouses.size())
                    return false;
                for (qsizetype i = 0; i < dates.size(); ++i) {
                    const QString start = openHouses.at(i).toObject().value("start_time").toString();
                    if (dates.at(i).toString() != start || (i > 0 && dates.at(i - 1).toString() >= start))
                        return false;
                }
                return true;
            } },
        { "only a listing on the market has open houses",
            [](const QJsonObject& doc) {
                const int status = doc.value("status_code").toInt();
                return doc.value("open_houses").toArray().isEmpty() || status == 100 || status == 200;
            } },
        { "the status history's asks are the unit history's",
            [&](const QJsonObject& doc) {
                QList<double> asks;
                for (const QJsonValue& entry : ownActivity(doc))
                    asks.append(entry.toObject().value("price").toDouble());
                QList<double> recorded;
                for (const QJsonValue& entry : doc.value("history").toArray())
                    recorded.append(entry.toObject().value("price").toDouble());
                // A closed listing's last ask is followed by its closing, recorded with the closing's status.
                const int status = doc.value("status_code").toInt();
                const bool closed = status == 400 || status == 500;
                if (closed && asks.size() > 1 && recorded.size() == asks.size())
                    return recorded == asks;
                if (status != 100)
                    recorded.removeLast(); // the status entry, at the price asked now
                return recorded == asks;
            } },
    };

    // What each building's blocks should say, from the listings that name it.
    struct Blocks
    {
        int activeSales = 0, pendingSales = 0, activeRentals = 0;
        double saleTotal = 0, saleArea = 0, pendingTotal = 0, rentTotal = 0;
        std::map<QString, int> listedUnits; // the units on the market, each with its listings on the market
        int listed = 0;
    };
    std::map<qint64, Blocks> expected;
    std::map<std::string, std::pair<int, qint64>> listingFailures; // count, first listing
    for (size_t i = 0; i < market.listingCount(); ++i) {
        const QJsonObject doc = market.listing(i);
        for (const Invariant& invariant : listingInvariants) {
            if (!invariant.holds(doc)) {
                auto& [count, first] = listingFailures[invariant.name];
                if (count++ == 0)
                    first = doc.value("id").toInteger();
            }
        }
        Blocks& blocks = expected[doc.value("building_id").toInteger()];
        const int status = doc.value("status_code").toInt();
        if (status == 100 || status == 200 || status == 240) {
            ++blocks.listed;
            ++blocks.listedUnits[doc.value("unit_number").toString()];
        }
        if (status == 100 && sale(doc)) {
            ++blocks.activeSales;
            blocks.saleTotal += price(doc);
            blocks.saleArea += doc.value("sqft").toDouble();
        } else if (status == 100) {
            ++blocks.activeRentals;
            blocks.rentTotal += price(doc);
        } else if ((status == 200 || status == 240) && sale(doc)) {
            ++blocks.pendingSales;
            blocks.pendingTotal += price(doc);
        }
    }

    const auto average = [](double total, int count) { return count > 0 ? std::round(total / count) : 0.0; };
    const std::vector<std::pair<const char*, std::function<bool(const QJsonObject&, const Blocks&)>>>
        buildingInvariants = {
            { "active sales are the building's sales on the market",
                [&](const QJsonObject& b, const Blocks& e) {
                    return b.value("active_sales_count").toInt() == e.activeSales
                        && b.value("average_active_sale_price").toDouble() == average(e.saleTotal, e.activeSales);
                } },
            { "the active sales' price per foot is their price over their size",
                [&](const QJsonObject& b, const Blocks& e) {
                    const double perFoot = e.saleArea > 0 ? e.saleTotal / e.saleArea : 0;
                    return std::abs(b.value("dollars_per_sq_ft").toDouble() - perFoot) < 0.006;
                } },
            { "pending sales are the building's sales in contract, no rental among them",
                [&](const QJsonObject& b, const Blocks& e) {
                    return b.value("in_contract_sales_count").toInt() == e.pendingSales
                        && b.value("average_in_contract_sale_price").toDouble()
                        == average(e.pendingTotal, e.pendingSales);
                } },
            { "active rentals are the building's rentals on the market",
                [&](const QJsonObject& b, const Blocks& e) {
                    return b.value("active_rentals").toInt() == e.activeRentals
                        && b.value("average_rental_price_raw").toDouble() == average(e.rentTotal, e.activeRentals);
                } },
            { "a building has no more listings on the market than units",
                [&](const QJsonObject& b, const Blocks& e) { return e.listed <= b.value("num_units").toInt(); } },
            { "a unit is on the market once at a time",
                [&](const QJsonObject&, const Blocks& e) {
                    return std::all_of(e.listedUnits.begin(), e.listedUnits.end(),
                        [](const auto& unit) { return unit.second == 1; });
                } },
            { "a unit's letter is one of its floor's units",
                [&](const QJsonObject& b, const Blocks& e) {
                    const int perFloor = b.value("num_units").toInt() / std::max(1, b.value("num_stories").toInt());
                    return std::all_of(e.listedUnits.begin(), e.listedUnits.end(), [&](const auto& unit) {
                        return unit.first.isEmpty() || unit.first.back().unicode() - u'A' < std::max(1, perFloor);
                    });
                } },
            { "the sales average beside the active and pending counts is theirs",
                [&](const QJsonObject& b, const Blocks& e) {
                    return b.value("average_sale_price_raw").toDouble()
                        == average(e.saleTotal + e.pendingTotal, e.activeSales + e.pendingSales);
                } },
        };
    std::map<std::string, std::pair<int, qint64>> buildingFailures;
    for (size_t i = 0; i < market.buildingCount(); ++i) {
        const QJsonObject building = market.building(i);
        const qint64 id = building.value("id").toInteger();
        for (const auto& [name, holds] : buildingInvariants) {
            if (!holds(building, expected[id])) {
                auto& [count, first] = buildingFailures[name];
                if (count++ == 0)
                    first = id;
            }
        }
    }

    for (const Invariant& invariant : listingInvariants) {
        const auto found = listingFailures.find(invariant.name);
        EXPECT_TRUE(found == listingFailures.end())
            << invariant.name << ": " << found->second.first << " listings, the first " << found->second.second;
    }
    for (const auto& [name, holds] : buildingInvariants) {
        const auto found = buildingFailures.find(name);
        EXPECT_TRUE(found == buildingFailures.end())
            << name << ": " << found->second.first << " buildings, the first " << found->second.second;
    }
}

TEST(SampleMarketSeed, EveryListingHasEveryKeyTheRecordReadsWithItsKind)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    std::vector<KeyKind> always;
    std::map<std::string, int> sometimesSeen;
    for (const KeyKind& key : kListingKeys) {
        if (key.presence == Presence::Always)
            always.push_back(key);
        else
            sometimesSeen[key.key] = 0;
    }
    for (const char* flag : kListingFlags)
        always.push_back({ flag, Kind::Bool });

    for (const QJsonObject& listing : documents(*database, "listings")) {
        const QString where = QStringLiteral("listing %1").arg(listing.value("id").toInteger());
        expectKinds(listing, always, where);
        for (const KeyKind& key : kListingKeys) {
            if (key.presence == Presence::Sometimes && listing.contains(QLatin1String(key.key))) {
                ++sometimesSeen[key.key];
                SCOPED_TRACE(where.toStdString() + " key " + key.key);
                EXPECT_TRUE(hasKind(listing.value(QLatin1String(key.key)), key.kind));
            }
        }
        // What the record and the search index read as text must read back as the same numbers.
        EXPECT_DOUBLE_EQ(listing.value("latitude").toString().toDouble(), listing.value("location")[0].toDouble());
        EXPECT_DOUBLE_EQ(listing.value("longitude").toString().toDouble(), listing.value("location")[1].toDouble());
        const QString price = listing.value("price").toString();
        EXPECT_EQ(QString(price).remove(QLatin1Char('$')).remove(QLatin1Char(',')).toLongLong(),
            listing.value("listing_price").toInteger())
            << where.toStdString();
        EXPECT_EQ(listing.value("main_img"), listing.value("image_list_original")[0]);
        EXPECT_EQ(listing.value("image_list_without_floorplans").toArray().size() + 1,
            listing.value("image_list_original").toArray().size());
        EXPECT_GE(listing.value("image_list_without_floorplans").toArray().size(), 3);
    }
    for (const auto& [key, seen] : sometimesSeen)
        EXPECT_GT(seen, 0) << key << " never appears";
}

TEST(SampleMarketSeed, NestedRecordsHaveTheKeysTheirRecordsRead)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    int openHouses = 0, histories = 0, unitDeals = 0, parties = 0, similar = 0;
    for (const QJsonObject& listing : documents(*database, "listings")) {
        const QString where = QStringLiteral("listing %1").arg(listing.value("id").toInteger());
        const QJsonArray dates = listing.value("open_house_dates").toArray();
        const QJsonArray houses = listing.value("open_houses").toArray();
        EXPECT_EQ(dates.size(), houses.size());
        for (qsizetype i = 0; i < houses.size(); ++i, ++openHouses) {
            const QJsonObject house = houses[i].toObject();
            expectKinds(house,
                { { "id", Kind::Integer }, { "listing_agent_id", Kind::Text }, { "start_time", Kind::Timestamp },
                    { "end_time", Kind::Timestamp }, { "date", Kind::Text }, { "start_string", Kind::Text },
                    { "end_string", Kind::Text }, { "public", Kind::Bool }, { "by_appointment_only", Kind::Bool },
                    { "remarks", Kind::Text }, { "listing_id", Kind::Text } },
                where + QStringLiteral(" open house"));
            EXPECT_EQ(house.value("start_time"), dates[i]);
            EXPECT_LT(house.value("start_time").toString(), house.value("end_time").toString());
        }
        const QJsonArray history = listing.value("history").toArray();
        EXPECT_FALSE(history.isEmpty()) << where.toStdString();
        QString previous;
        for (const QJsonValue& entry : history) {
            ++histories;
            expectKinds(entry.toObject(),
                { { "id", Kind::Integer }, { "listing_id", Kind::Text }, { "price", Kind::Integer },
                    { "property_tax", Kind::Integer }, { "maintenance", Kind::Integer },
                    { "status_code", Kind::Integer }, { "created_at", Kind::Timestamp } },
                where + QStringLiteral(" history"));
            // Oldest first, and nothing before the listing went on the market.
            EXPECT_LE(previous, entry.toObject().value("created_at").toString());
            previous = entry.toObject().value("created_at").toString();
        }
        EXPECT_EQ(history.first().toObject().value("created_at"), listing.value("list_date"));
        EXPECT_EQ(history.last().toObject().value("price"), listing.value("listing_price"));

        for (const QJsonValue& station : listing.value("nearby_stations").toArray()) {
            const QJsonObject object = station.toObject();
            expectKinds(object,
                { { "station_name", Kind::Text }, { "distance", Kind::Text }, { "route_1", Kind::Text } },
                where + QStringLiteral(" station"));
            bool ok = false;
            object.value("distance").toString().toDouble(&ok);
            EXPECT_TRUE(ok);
        }
        for (const QJsonValue& agent : listing.value("agents").toArray()) {
            expectKinds(agent.toObject(),
                { { "id", Kind::Integer }, { "first_name", Kind::Text }, { "last_name", Kind::Text },
                    { "email", Kind::Text }, { "phone", Kind::Text }, { "agent_image", Kind::Text },
                    { "brokerage_id", Kind::Integer }, { "brokerage_name", Kind::Text } },
                where + QStringLiteral(" agent"));
        }
        const QJsonObject unitHistory = listing.value("unit").toObject().value("history").toObject();
        for (const char* side : { "sales", "rentals" }) {
            ASSERT_TRUE(unitHistory.value(QLatin1String(side)).isArray()) << where.toStdString();
            for (const QJsonValue& deal : unitHistory.value(QLatin1String(side)).toArray()) {
                ++unitDeals;
                const QJsonObject object = deal.toObject();
                EXPECT_TRUE(QDate::fromString(object.value("sort_date").toString(), Qt::ISODate).isValid());
                EXPECT_TRUE(object.value("listings")[0].toObject().value("id").isDouble());
                for (const QJsonValue& activity : object.value("activity").toArray()) {
                    expectKinds(activity.toObject(),
                        { { "price", Kind::Number }, { "title", Kind::Text }, { "time", Kind::Text },
                            { "terminus", Kind::Bool }, { "links", Kind::List }, { "pct_change", Kind::Number },
                            { "pct_change_text", Kind::Text } },
                        where + QStringLiteral(" unit activity"));
                }
            }
        }
        for (const QJsonValue& party : listing.value("parties").toArray()) {
            ++parties;
            expectKinds(party.toObject(),
                { { "buyers", Kind::List }, { "sellers", Kind::List }, { "total_buyers", Kind::Integer },
                    { "total_sellers", Kind::Integer }, { "unit_number", Kind::Text }, { "price", Kind::Integer },
                    { "sale_date", Kind::Text } },
                where + QStringLiteral(" parties"));
        }
        for (const char* key : { "similar_listings", "other_listings_in_building" }) {
            for (const QJsonValue& other : listing.value(QLatin1String(key)).toArray()) {
                ++similar;
                EXPECT_NE(other.toObject().value("id"), listing.value("id"));
                expectKinds(other.toObject(),
                    { { "id", Kind::Integer }, { "listing_price", Kind::Integer }, { "main_img", Kind::Text } },
                    where + QLatin1Char(' ') + QLatin1String(key));
            }
        }
    }
    // Each kind of nested record shows up somewhere in a few hundred listings.
    EXPECT_GT(openHouses, 0);
    EXPECT_GT(histories, kSeedSize);
    EXPECT_GT(unitDeals, 0);
    EXPECT_GT(parties, 0);
    EXPECT_GT(similar, 0);
}

TEST(SampleMarketSeed, EveryBrokerageHasItsOwnFullPalette)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    std::set<std::int64_t> ids { kDemoBrokerageId };
    for (const QJsonObject& listing : documents(*database, "listings"))
        ids.insert(listing.value("brokerage_id").toInteger());
    EXPECT_EQ(ids.size(), 7u);
    const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    const char* const keys[] = { "odd", "coop", "even", "condo", "color0", "color1", "color2", "color3", "color4",
        "color5", "median", "normal", "townhouse1", "townhouse2" };
    std::set<QString> brandColours;
    for (std::int64_t id : ids) {
        SCOPED_TRACE(id);
        const std::optional<QJsonObject> brokerage = sampleBrokerage(id);
        ASSERT_TRUE(brokerage);
        EXPECT_EQ(brokerage->value("id").toInteger(), id);
        EXPECT_TRUE(brokerage->value("name").isString());
        const QJsonObject colors = brokerage->value("colors").toObject();
        std::set<QString> distinct;
        for (const char* key : keys) {
            EXPECT_TRUE(hex.match(colors.value(key).toString()).hasMatch()) << key;
            distinct.insert(colors.value(key).toString());
        }
        EXPECT_EQ(distinct.size(), std::size(keys)); // each colour tells its series apart
        brandColours.insert(colors.value("color0").toString());
        EXPECT_EQ(sampleBrokerage(id), brokerage); // the same on every call
    }
    EXPECT_EQ(brandColours.size(), ids.size());
    EXPECT_FALSE(sampleBrokerage(99));
}

TEST(SampleMarketSeed, EveryStatusPropertyTypeAndSideOfTheMarketAppears)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    QSet<qint64> statuses;
    QSet<qint64> types;
    QSet<QString> sides;
    for (const QJsonObject& listing : documents(*database, "listings")) {
        statuses.insert(listing.value("status_code").toInteger());
        types.insert(listing.value("property_type_code").toInteger());
        sides.insert(listing.value("sale_or_rental").toString());
        // A rental type is always on the rental side.
        if (listing.value("property_type_code").toInteger() == 400) {
            EXPECT_EQ(listing.value("sale_or_rental"), "R");
        }
    }
    for (qint64 code : { 0, 25, 50, 100, 200, 240, 300, 400, 500, 600, 640, 810, 820, 824, 830, 840, 850, 860, 999 })
        EXPECT_TRUE(statuses.contains(code)) << "status " << code;
    for (qint64 code : { 0, 100, 400, 530, 540, 550, 560, 580, 600 })
        EXPECT_TRUE(types.contains(code)) << "property type " << code;
    EXPECT_EQ(sides, (QSet<QString> { "S", "R" }));

    // The columns beside the documents say what the documents say.
    database->query(
        "SELECT doc, price, status_code, list_date, building_id, slug FROM listings", {}, [](const SqlRow& row) {
            const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(0))).object();
            EXPECT_EQ(row.integer(1), doc.value("listing_price").toInteger());
            EXPECT_EQ(row.integer(2), doc.value("status_code").toInteger());
            EXPECT_EQ(row.text(3), doc.value("list_date").toString().toStdString());
            EXPECT_EQ(row.integer(4), doc.value("building_id").toInteger());
            EXPECT_EQ(row.text(5), doc.value("slug").toString().toStdString());
            return true;
        });
}

namespace {

// Every record of `value` (at any depth) that names both a status and a side of the market.
void collectListingRecords(const QJsonValue& value, std::vector<QJsonObject>& found)
{
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray())
            collectListingRecords(element, found);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.contains("status_code") && object.contains("sale_or_rental"))
            found.push_back(object);
        for (const QJsonValue& element : object)
            collectListingRecords(element, found);
    }
}

} // namespace

// A listing's status and its kind are one story: a closed sale is sold, a closed rental rented (an
// administrator's orphaned copy of either keeps its side), a listing of the rental type is a rental, and
// what the listing says of its closing (its day, its recorded closing, the last step of its history)
// agrees with its status. Checked over every listing record of the walk's market, the tests' and the full
// one, the short forms that buildings and similar listings carry included.
TEST(SampleMarketSeed, EveryListingsStatusAgreesWithItsKind)
{
    struct Rule
    {
        const char* name;
        std::function<bool(const QJsonObject&)> holds;
    };
    const auto status = [](const QJsonObject& doc) { return doc.value("status_code").toInt(); };
    const auto sale = [](const QJsonObject& doc) { return doc.value("sale_or_rental").toString() == "S"; };
    const auto closed = [&](const QJsonObject& doc) {
        const int code = status(doc);
        return code == 400 || code == 500 || code == 840 || code == 850;
    };
    // Every record that names a status and a side.
    const std::vector<Rule> recordRules = {
        { "a closed sale is sold", [&](const QJsonObject& doc) { return !sale(doc) || (status(doc) != 400 && status(doc) != 840); } },
        { "a closed rental is rented",
            [&](const QJsonObject& doc) { return sale(doc) || (status(doc) != 500 && status(doc) != 850); } },
        { "a side is a sale or a rental",
            [](const QJsonObject& doc) {
                const QString side = doc.value("sale_or_rental").toString();
                return side == "S" || side == "R";
            } },
        { "a listing of the rental type is a rental",
            [&](const QJsonObject& doc) {
                return !doc.contains("property_type_code") || doc.value("property_type_code").toInt() != 400
                    || !sale(doc);
            } },
    };
    // The full listing documents.
    const std::vector<Rule> listingRules = {
        { "a closed listing names its closing day, an open one none",
            [&](const QJsonObject& doc) { return doc.contains("sale_date") == closed(doc); } },
        { "only a closed sale has a recorded closing",
            [&](const QJsonObject& doc) { return !doc.contains("recorded_closing_url") || (closed(doc) && sale(doc)); } },
        { "the status history ends at the listing's status",
            [&](const QJsonObject& doc) {
                return doc.value("history").toArray().last().toObject().value("status_code").toInt() == status(doc);
            } },
        { "only a closed sale names its buyers and sellers",
            [&](const QJsonObject& doc) { return doc.value("parties").toArray().isEmpty() || (closed(doc) && sale(doc)); } },
    };

    for (const int size : { kSeedSize, 600, 0 }) {
        SCOPED_TRACE(size == 0 ? std::string("the full market") : "a market of " + std::to_string(size));
        const SampleMarketGenerator market(size);
        std::map<std::string, std::pair<int, QString>> failures; // count, the first record
        const auto check = [&](const std::vector<Rule>& rules, const QJsonObject& doc) {
            for (const Rule& rule : rules) {
                if (!rule.holds(doc)) {
                    auto& [count, first] = failures[rule.name];
                    if (count++ == 0)
                        first = QStringLiteral("%1 (%2)").arg(doc.value("id").toVariant().toString(),
                            doc.value("address_with_unit").toString());
                }
            }
        };
        size_t records = 0;
        const auto checkRecordsOf = [&](const QJsonObject& document) {
            std::vector<QJsonObject> found;
            collectListingRecords(document, found);
            records += found.size();
            for (const QJsonObject& record : found)
                check(recordRules, record);
        };
        for (size_t i = 0; i < market.listingCount(); ++i) {
            const QJsonObject doc = market.listing(i);
            check(listingRules, doc);
            checkRecordsOf(doc);
        }
        for (size_t i = 0; i < market.buildingCount(); ++i)
            checkRecordsOf(market.building(i));
        EXPECT_GT(records, market.listingCount());
        for (const auto& [name, failure] : failures)
            ADD_FAILURE() << name << ": " << failure.first << " records, the first " << failure.second.toStdString();
    }
}

// A building's map shows it on its own street: over every building of the walk's market, the tests' and
// the full one, the labelled street line nearest to its pin is named as its address is, and at every zoom
// that writes street names (a building's map opens at the first) that name is written within a block of
// the pin.
TEST(SampleMarketSeed, EveryBuildingStandsOnTheStreetItsMapNames)
{
    constexpr double kBlockMetres = 300; // the longest stretch of the grid
    for (const int size : { kSeedSize, 600, 0 }) {
        SCOPED_TRACE(size == 0 ? std::string("the full market") : "a market of " + std::to_string(size));
        const SampleMarketGenerator market(size);
        // The map's geography, as the server reads it from the stored market.
        std::vector<MapGeography::Neighborhood> neighborhoods;
        for (const auto& record : market.neighborhoods()) {
            const auto neighborhood = MapGeography::neighborhoodFrom(record.name, record.doc);
            ASSERT_TRUE(neighborhood) << record.name.toStdString();
            neighborhoods.push_back(*neighborhood);
        }
        std::vector<MapGeography::BuildingPoint> points;
        std::vector<QString> addresses;
        for (size_t i = 0; i < market.buildingCount(); ++i) {
            const QJsonObject building = market.building(i);
            const QJsonArray location = building.value("location").toArray();
            ASSERT_EQ(location.size(), 2);
            const QString address = building.value("address").toString();
            points.push_back({ location[0].toDouble(), location[1].toDouble(), MapGeography::streetOf(address) });
            addresses.push_back(address);
        }
        const MapGeography map = MapGeography::build(SampleMarketGenerator::cityName(), neighborhoods, points);
        std::vector<std::pair<MapGeography::Stretch, QString>> labelled;
        for (const MapGeography::Stretch& stretch : map.drawnStretches()) {
            if (const QString name = map.stretchName(stretch); !name.isEmpty())
                labelled.emplace_back(stretch, name);
        }
        ASSERT_FALSE(labelled.empty());

        // The names the tiles write at each zoom that writes them, over the whole city.
        std::map<int, std::multimap<QString, QPointF>> written;
        const QRectF city = map.cityBounds();
        for (int zoom = TileRenderer::kFirstStreetNameZoom; zoom <= MapTiles::kLastServedZoom; ++zoom) {
            for (const TileRenderer::StreetLabel& label : TileRenderer::streetLabels(map, zoom, city))
                written[zoom].emplace(label.name, label.centre);
        }
        ASSERT_FALSE(written.empty());

        const double metre = 1.0 / map.metresPerWorldUnit();
        int wrongStreet = 0;
        int unwritten = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const QPointF pin = worldPoint(points[i].latitude, points[i].longitude);
            double nearest = std::numeric_limits<double>::infinity();
            QString nearestName;
            for (const auto& [stretch, name] : labelled) {
                const auto [a, b] = map.stretchEnds(stretch);
                if (const double distance = segmentDistance(pin, a, b); distance < nearest) {
                    nearest = distance;
                    nearestName = name;
                }
            }
            if (nearestName != points[i].street && wrongStreet++ < 5)
                ADD_FAILURE() << addresses[i].toStdString() << " stands by " << nearestName.toStdString() << ", "
                              << nearest / metre << " m away";
            for (const auto& [zoom, byName] : written) {
                const auto [first, last] = byName.equal_range(points[i].street);
                const bool near = std::any_of(first, last, [&](const auto& label) {
                    return std::hypot(label.second.x() - pin.x(), label.second.y() - pin.y()) <= kBlockMetres * metre;
                });
                if (!near && unwritten++ < 5)
                    ADD_FAILURE() << addresses[i].toStdString() << ": its street's name is not written near it at zoom "
                                  << zoom;
            }
        }
        EXPECT_EQ(wrongStreet, 0) << "of " << points.size() << " buildings stand by a street of another name";
        EXPECT_EQ(unwritten, 0) << "times a building had no label of its street near it";
    }
}

// Two buildings of one market never share an address, which with their names made from it read as one
// building twice ("THE JUNIPER, 534 HALVARD STREET" at two places).
TEST(SampleMarketSeed, NoTwoBuildingsShareAnAddress)
{
    for (const int size : { kSeedSize, 600, 0 }) {
        SCOPED_TRACE(size == 0 ? std::string("the full market") : "a market of " + std::to_string(size));
        const SampleMarketGenerator market(size);
        std::map<QString, qint64> seen;
        for (size_t i = 0; i < market.buildingCount(); ++i) {
            const QJsonObject building = market.building(i);
            const QString address = building.value("address").toString();
            const auto [at, added] = seen.emplace(address, building.value("id").toInteger());
            EXPECT_TRUE(added) << address.toStdString() << ": buildings " << at->second << " and "
                               << building.value("id").toInteger();
        }
    }
}

// The market's lists give their addresses in the order of block and lot ("bbl"), as the land records
// number them: block by block along the alphabet of the streets, lot by lot along the house numbers.
// So the order of block and lot is the order of the addresses.
TEST(SampleMarketSeed, TheOrderOfBlockAndLotIsTheOrderOfTheAddresses)
{
    const SampleMarketGenerator market(kSeedSize);
    struct Place
    {
        int block = 0, lot = 0;
        QString street;
        int number = 0;
    };
    std::vector<Place> places;
    for (size_t i = 0; i < market.buildingCount(); ++i) {
        const QJsonObject building = market.building(i);
        const QStringList blockAndLot = building.value("block_and_lot").toString().split(u'-');
        ASSERT_EQ(blockAndLot.size(), 2) << building.value("block_and_lot").toString().toStdString();
        const QString address = building.value("address").toString();
        const qsizetype space = address.indexOf(u' ');
        places.push_back({ blockAndLot[0].toInt(), blockAndLot[1].toInt(), address.mid(space + 1),
            address.left(space).toInt() });
        EXPECT_LE(places.back().lot, 9999);
    }
    std::sort(places.begin(), places.end(),
        [](const Place& a, const Place& b) { return std::pair(a.block, a.lot) < std::pair(b.block, b.lot); });
    for (size_t i = 1; i < places.size(); ++i) {
        const Place& before = places[i - 1];
        const Place& after = places[i];
        EXPECT_TRUE(std::pair(before.street, before.number) <= std::pair(after.street, after.number))
            << before.number << " " << before.street.toStdString() << " comes before " << after.number << " "
            << after.street.toStdString();
    }
}

// Recorded sales come as the land records list them, the oldest closing first: the building record turns
// them round, and its screens show the first rows (the newest) without sorting them.
TEST(SampleMarketSeed, RecordedSalesComeOldestFirst)
{
    const SampleMarketGenerator market(kSeedSize);
    std::vector<QJsonObject> buildings;
    for (size_t i = 0; i < market.buildingCount(); ++i)
        buildings.push_back(market.building(i));
    for (const QJsonValue& value : market.headerCaseBuildings())
        buildings.push_back(value.toObject());
    int withSeveral = 0;
    for (const QJsonObject& building : buildings) {
        const QJsonArray sales = building.value("historicals").toArray();
        withSeveral += sales.size() > 1 ? 1 : 0;
        for (qsizetype i = 1; i < sales.size(); ++i) {
            EXPECT_LE(sales[i - 1]["sale_date"].toString(), sales[i]["sale_date"].toString())
                << "building " << building.value("id").toInteger() << ", sale " << i;
        }
    }
    EXPECT_GT(withSeveral, 3);
}

// The seeder's generation is kept with the market it stored; a market stored before generations were
// kept is an earlier one, which the server keeps and names when it starts.
TEST(SampleMarketSeed, TheSeedersGenerationIsKeptWithItsMarket)
{
    std::string error;
    auto empty = Database::open(":memory:", error);
    ASSERT_TRUE(empty && empty->migrate(schemaMigrations(), error)) << error;
    EXPECT_EQ(sampleMarketSeedVersion(*empty), std::nullopt);
    EXPECT_EQ(staleMarketNotice(*empty, "market.sqlite"), std::nullopt);

    auto seeded = seededDatabase(40);
    ASSERT_TRUE(seeded);
    EXPECT_EQ(sampleMarketSeedVersion(*seeded), kSampleMarketSeedVersion);
    EXPECT_EQ(staleMarketNotice(*seeded, "market.sqlite"), std::nullopt);

    ASSERT_TRUE(seeded->execute("DELETE FROM sample_market_seed"));
    EXPECT_EQ(sampleMarketSeedVersion(*seeded), 1);
    const std::optional<std::string> notice = staleMarketNotice(*seeded, "market.sqlite");
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->find("delete market.sqlite and market.sqlite.demo-password"), std::string::npos) << *notice;
    // A second seed keeps the earlier market.
    EXPECT_TRUE(seedSampleMarket(*seeded, 40, error)) << error;
    EXPECT_EQ(sampleMarketSeedVersion(*seeded), 1);
}

TEST(SampleMarketSeed, BuildingsSitInTheirNeighborhoodsOfOneCity)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    std::map<qint64, QJsonObject> neighborhoods;
    QSet<QString> groups;
    QSet<QString> cities;
    for (const QJsonObject& neighborhood : documents(*database, "sample_neighborhoods")) {
        neighborhoods[neighborhood.value("id").toInteger()] = neighborhood;
        groups.insert(neighborhood.value("group").toString());
        cities.insert(neighborhood.value("city").toString());
        const QJsonArray boundary = neighborhood.value("boundary").toArray();
        ASSERT_GE(boundary.size(), 4);
        EXPECT_EQ(boundary.first(), boundary.last()) << "a closed ring";
    }
    EXPECT_GE(neighborhoods.size(), 12u);
    EXPECT_GT(groups.size(), 1);
    EXPECT_EQ(cities.size(), 1);

    std::map<qint64, QJsonObject> buildings;
    for (const QJsonObject& building : documents(*database, "buildings")) {
        const QString where = QStringLiteral("building %1").arg(building.value("id").toInteger());
        buildings[building.value("id").toInteger()] = building;
        // The header cases lack parts on purpose and stand nowhere (their own test below).
        if (building.value("id").toInteger() >= SampleMarketGenerator::kFirstHeaderCaseId)
            continue;
        expectKinds(building,
            { { "id", Kind::Integer }, { "slug", Kind::Text }, { "address", Kind::Text },
                { "display_name", Kind::Text }, { "nh", Kind::Text }, { "neighborhood", Kind::Object },
                { "neighborhood_id", Kind::Integer }, { "property_type_code", Kind::Text },
                { "building_type", Kind::Text }, { "num_units", Kind::Integer }, { "year_built", Kind::Integer },
                { "num_stories", Kind::Integer }, { "location", Kind::Pair }, { "main_image", Kind::Text },
                { "image_list", Kind::List }, { "historicals", Kind::List }, { "nearby_stations", Kind::List },
                { "coordinates", Kind::List }, { "building_doorman", Kind::Bool } },
            where);
        const auto neighborhood = neighborhoods.find(building.value("neighborhood_id").toInteger());
        ASSERT_NE(neighborhood, neighborhoods.end()) << where.toStdString();
        EXPECT_EQ(building.value("nh"), neighborhood->second.value("name"));
        EXPECT_TRUE(insidePolygon(building.value("location")[0].toDouble(), building.value("location")[1].toDouble(),
            neighborhood->second.value("boundary").toArray()))
            << where.toStdString();
        for (const QJsonValue& sale : building.value("historicals").toArray()) {
            expectKinds(sale.toObject(),
                { { "id", Kind::Integer }, { "address", Kind::Text }, { "apartment_number", Kind::Text },
                    { "property_type_code", Kind::Integer }, { "sale_date", Kind::Text },
                    { "gross_square_feet", Kind::Integer }, { "sale_price", Kind::Number },
                    { "sale_price_per_sqft", Kind::Number }, { "document_url", Kind::Text, Presence::Sometimes },
                    { "buyer_name", Kind::Text, Presence::Sometimes },
                    { "seller_name", Kind::Text, Presence::Sometimes },
                    { "listing_id", Kind::Text, Presence::Sometimes } },
                where + QStringLiteral(" recorded sale"));
        }
    }
    for (const QJsonObject& listing : documents(*database, "listings")) {
        const auto building = buildings.find(listing.value("building_id").toInteger());
        ASSERT_NE(building, buildings.end()) << "listing " << listing.value("id").toInteger();
        EXPECT_EQ(listing.value("location"), building->second.value("location"));
        EXPECT_EQ(listing.value("nh"), building->second.value("nh"));
    }
}

// Share links carry the slugs ("/results#listing/<slug>"), and the app's link routes take letters and
// digits only. The recorded sale of a market listing names that listing, so that the sale is hidden
// wherever the listing is.
TEST(SampleMarketSeed, SlugsAreLettersAndDigitsAndRecordedSalesNameTheirListings)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    static const QRegularExpression routable(QStringLiteral("^[a-zA-Z0-9]+$"));
    std::set<qint64> listingIds;
    for (const char* table : { "listings", "buildings" }) {
        QSet<QString> slugs;
        for (const QJsonObject& doc : documents(*database, table)) {
            const QString slug = doc.value("slug").toString();
            EXPECT_TRUE(routable.match(slug).hasMatch()) << table << " " << slug.toStdString();
            EXPECT_TRUE(slug.endsWith(QString::number(doc.value("id").toInteger()))) << slug.toStdString();
            EXPECT_FALSE(slugs.contains(slug)) << slug.toStdString();
            slugs.insert(slug);
            if (QLatin1String(table) == QLatin1String("listings"))
                listingIds.insert(doc.value("id").toInteger());
        }
        EXPECT_GT(slugs.size(), 10);
    }
    int named = 0;
    for (const QJsonObject& building : documents(*database, "buildings")) {
        for (const QJsonValue& sale : building.value("historicals").toArray()) {
            if (!sale.toObject().contains("listing_id"))
                continue;
            ++named;
            EXPECT_TRUE(listingIds.count(sale.toObject().value("listing_id").toString().toLongLong()));
        }
    }
    EXPECT_GT(named, 0);
}

// A market seeded before, with hyphenated slugs, is given the slugs a seed writes now when the server
// starts on it; a slug another record already holds is left as it was.
TEST(SampleMarketSchema, HyphenatedSlugsOfAnEarlierSeedBecomeLettersAndDigits)
{
    std::string error;
    auto db = Database::open(":memory:", error);
    ASSERT_TRUE(db) << error;
    std::vector<Migration> before;
    for (const Migration& step : schemaMigrations()) {
        if (step.version < 12)
            before.push_back(step);
    }
    ASSERT_TRUE(db->migrate(before, error)) << error;
    for (const auto& [id, slug] : std::vector<std::pair<std::int64_t, std::string>> {
             { 1, "22-quay-road-4b-1" }, { 2, "ab-c2" }, { 3, "abc2" } }) {
        const std::string doc = R"({"id": )" + std::to_string(id) + R"(, "slug": ")" + slug + R"(", "a": [1]})";
        ASSERT_TRUE(db->execute("INSERT INTO listings (id, slug, doc) VALUES (?, ?, ?)", { id, slug, doc }));
        ASSERT_TRUE(db->execute("INSERT INTO buildings (id, slug, doc) VALUES (?, ?, ?)", { id, slug, doc }));
    }
    ASSERT_TRUE(db->migrate(schemaMigrations(), error)) << error;
    for (const char* table : { "listings", "buildings" }) {
        SCOPED_TRACE(table);
        std::map<std::int64_t, std::pair<std::string, QJsonObject>> stored;
        db->query(std::string("SELECT id, slug, doc FROM ") + table, {}, [&](const SqlRow& row) {
            stored[row.integer(0)]
                = { row.text(1), QJsonDocument::fromJson(QByteArray::fromStdString(row.text(2))).object() };
            return true;
        });
        ASSERT_EQ(stored.size(), 3u);
        EXPECT_EQ(stored[1].first, "22quayroad4b1");
        EXPECT_EQ(stored[1].second.value("slug"), QLatin1String("22quayroad4b1"));
        EXPECT_EQ(stored[1].second.value("a"), QJsonArray { 1 });
        EXPECT_EQ(stored[2].first, "ab-c2");
        EXPECT_EQ(stored[2].second.value("slug"), QLatin1String("ab-c2"));
        EXPECT_EQ(stored[3].first, "abc2");
    }
}

// A market seeded before kept a fixed "next_open_house" text, which went stale as the days passed: the
// server starting on it drops the text and keeps the open houses the app reads the next one from.
TEST(SampleMarketSchema, AnEarlierSeedsFixedNextOpenHouseIsDropped)
{
    std::string error;
    auto db = Database::open(":memory:", error);
    ASSERT_TRUE(db) << error;
    std::vector<Migration> before;
    for (const Migration& step : schemaMigrations()) {
        if (step.version < 23)
            before.push_back(step);
    }
    ASSERT_TRUE(db->migrate(before, error)) << error;
    const std::string stale = R"({"id": 1, "next_open_house": "Sun, Dec 27, 11:00 AM",
        "open_house_dates": ["2026-12-27T11:00:00.000+0000", "2027-01-03T11:00:00.000+0000"]})";
    ASSERT_TRUE(db->execute("INSERT INTO listings (id, slug, doc) VALUES (1, 'a1', ?)", { stale }));
    ASSERT_TRUE(db->execute("INSERT INTO listings (id, slug, doc) VALUES (2, 'a2', '{\"id\": 2}')"));
    ASSERT_TRUE(db->migrate(schemaMigrations(), error)) << error;
    std::map<std::int64_t, QJsonObject> stored;
    db->query("SELECT id, doc FROM listings", {}, [&](const SqlRow& row) {
        stored[row.integer(0)] = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(1))).object();
        return true;
    });
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_FALSE(stored[1].contains("next_open_house"));
    EXPECT_EQ(stored[1].value("open_house_dates").toArray().size(), 2);
    EXPECT_EQ(stored[2], (QJsonObject { { "id", 2 } }));
}

// The market's open houses lie in the weeks after its own day, and those days pass: served on a later day,
// its open houses move on by whole weeks, so that each of them is still to come, on its weekday and at its
// hour, written as its badge writes it, with the listing's dates beside it; the same day moves nothing
// further, a day back moves nothing back, and the rest of each document is as seeded.
TEST(SampleMarketSchema, OpenHousesMoveOnByWholeWeeksToLieAheadOfTheDayTheMarketIsServedOn)
{
    const QDate day = sampleMarketDay();
    struct Case
    {
        const char* name;
        QDate today;
        qint64 days; // by which each open house moves
    };
    const Case cases[] = {
        { "the market's own day", day, 0 },
        { "six days later", day.addDays(6), 0 },
        { "a week later", day.addDays(7), 7 },
        { "a month and a half later", day.addDays(45), 42 },
        { "a leap day", QDate(2028, 2, 29), day.daysTo(QDate(2028, 2, 29)) / 7 * 7 },
        { "ten years later", day.addYears(10), day.daysTo(day.addYears(10)) / 7 * 7 },
        { "a day before the market's", day.addDays(-40), 0 },
    };
    auto seeded = seededDatabase(kSeedSize);
    ASSERT_TRUE(seeded);
    const std::vector<QJsonObject> asSeeded = documents(*seeded, "listings");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto database = seededDatabase(kSeedSize);
        ASSERT_TRUE(database);
        std::string error;
        int moved = -1;
        ASSERT_TRUE(keepSampleOpenHousesAhead(*database, c.today, error, &moved)) << error;
        EXPECT_EQ(sampleOpenHousesStoredDay(*database), day.addDays(c.days));
        const std::vector<QJsonObject> served = documents(*database, "listings");
        ASSERT_EQ(served.size(), asSeeded.size());
        int withOpenHouses = 0;
        for (size_t i = 0; i < served.size(); ++i) {
            const QJsonArray before = asSeeded[i].value("open_houses").toArray();
            const QJsonArray after = served[i].value("open_houses").toArray();
            ASSERT_EQ(before.size(), after.size());
            withOpenHouses += after.isEmpty() ? 0 : 1;
            QJsonObject rest = served[i];
            QJsonObject restBefore = asSeeded[i];
            for (const char* key : { "open_houses", "open_house_dates" }) {
                rest.remove(key);
                restBefore.remove(key);
            }
            EXPECT_EQ(rest, restBefore) << "listing " << served[i].value("id").toInteger();
            const QJsonArray dates = served[i].value("open_house_dates").toArray();
            ASSERT_EQ(dates.size(), after.size());
            for (qsizetype k = 0; k < after.size(); ++k) {
                const QJsonObject was = before[k].toObject();
                const QJsonObject is = after[k].toObject();
                const QDateTime wasStart = QDateTime::fromString(was.value("start_time").toString(), Qt::ISODateWithMs);
                const QDateTime start = QDateTime::fromString(is.value("start_time").toString(), Qt::ISODateWithMs);
                const QDateTime end = QDateTime::fromString(is.value("end_time").toString(), Qt::ISODateWithMs);
                ASSERT_TRUE(start.isValid() && end.isValid()) << is.value("start_time").toString().toStdString();
                EXPECT_EQ(wasStart.daysTo(start), c.days);
                EXPECT_EQ(start.time(), wasStart.time());
                EXPECT_EQ(start.secsTo(end), 90 * 60);
                EXPECT_EQ(start.date().dayOfWeek(), Qt::Sunday);
                if (c.today >= day)
                    EXPECT_GT(start.date(), c.today);
                EXPECT_EQ(is.value("date").toString(),
                    QLocale(QLocale::English).toString(start.date(), QStringLiteral("ddd, MMM d")));
                EXPECT_EQ(dates[k], is.value("start_time"));
                EXPECT_EQ(is.value("id"), was.value("id"));
            }
        }
        EXPECT_GT(withOpenHouses, 0);
        EXPECT_EQ(moved, c.days > 0 ? withOpenHouses : 0);
        // Served again that day, or on a day before, the open houses stay where they are.
        ASSERT_TRUE(keepSampleOpenHousesAhead(*database, c.today, error, &moved)) << error;
        EXPECT_EQ(moved, 0);
        ASSERT_TRUE(keepSampleOpenHousesAhead(*database, day, error, &moved)) << error;
        EXPECT_EQ(moved, 0);
        EXPECT_EQ(documents(*database, "listings"), served);
    }
}

TEST(SampleMarketSeed, HeaderCaseBuildingsShowEachLookOfTheBuildingHeader)
{
    auto database = seededDatabase(kSeedSize);
    ASSERT_TRUE(database);
    std::map<qint64, QJsonObject> cases;
    for (const QJsonObject& building : documents(*database, "buildings")) {
        if (building.value("id").toInteger() >= SampleMarketGenerator::kFirstHeaderCaseId)
            cases[building.value("id").toInteger()] = building;
    }
    ASSERT_EQ(cases.size(), 6u);
    const qint64 first = SampleMarketGenerator::kFirstHeaderCaseId;
    auto blocks = [](const QJsonObject& b) {
        return b.value("active_sales_count").toInt() + b.value("in_contract_sales_count").toInt()
            + b.value("active_rentals").toInt() + b.value("historicals").toArray().size();
    };
    auto facts = [](const QJsonObject& b) {
        return b.value("year_built").isDouble() || b.value("num_units").isDouble() || b.value("num_stories").isDouble();
    };
    for (const auto& [id, building] : cases) {
        // Nothing of the drawn map depends on them.
        EXPECT_FALSE(building.contains("location")) << id;
        EXPECT_TRUE(building.value("address").toString().endsWith("Ondine Court")) << id;
    }
    EXPECT_FALSE(cases[first].contains("display_name"));
    EXPECT_TRUE(facts(cases[first]) && blocks(cases[first]) > 0);
    EXPECT_FALSE(facts(cases[first + 1]));
    EXPECT_EQ(blocks(cases[first + 2]), 0);
    EXPECT_TRUE(facts(cases[first + 2]));
    EXPECT_FALSE(facts(cases[first + 3]));
    EXPECT_EQ(blocks(cases[first + 3]), 0);
    EXPECT_EQ(cases[first + 4].value("building_type").toString(), "Co-Op Building");
    EXPECT_GT(cases[first + 4].value("dollars_per_sq_ft").toDouble(), 0);
    const QJsonArray cheap = cases[first + 5].value("historicals").toArray();
    ASSERT_FALSE(cheap.isEmpty());
    for (const QJsonValue& sale : cheap)
        EXPECT_LE(sale.toObject().value("sale_price").toDouble(), 25000);
}

TEST(SampleMarketPictures, DocumentsPointAtPhotoAddressesThatReRootOnTheCallersOrigin)
{
    auto database = seededDatabase(60);
    ASSERT_TRUE(database);
    const QString prefix = QString::fromLatin1(kSamplePhotoOrigin) + QStringLiteral("/photos/");
    static const QRegularExpression path(
        QStringLiteral(R"(^/photos/(listing|floorplan|building|agent)/\d+/\d+\.png$)"));
    for (const char* table : { "listings", "buildings" }) {
        for (const QJsonObject& doc : documents(*database, table)) {
            QStringList addresses;
            collectPhotoAddresses(doc, addresses);
            EXPECT_FALSE(addresses.isEmpty());
            for (const QString& address : addresses) {
                EXPECT_TRUE(address.startsWith(prefix)) << address.toStdString();
                EXPECT_TRUE(path.match(address.mid(prefix.size() - 8)).hasMatch()) << address.toStdString();
            }
            QStringList rerooted;
            collectPhotoAddresses(withPhotoOrigin(doc, "http://127.0.0.1:8080"), rerooted);
            ASSERT_EQ(rerooted.size(), addresses.size());
            for (qsizetype i = 0; i < addresses.size(); ++i)
                EXPECT_EQ(rerooted[i], QStringLiteral("http://127.0.0.1:8080") + addresses[i].mid(prefix.size() - 8));
        }
    }
    // Only a text that starts with the placeholder changes.
    const QJsonObject other { { "link", "https://example.org/" + QString::fromLatin1(kSamplePhotoOrigin) } };
    EXPECT_EQ(withPhotoOrigin(other, "http://h"), other);
}

TEST(SampleMarketPictures, DrawingIsDeterministicAndRefusesWhatItCannotDraw)
{
    SampleMarketPhotos photos;
    const auto first = photos.png("listing", 7, 2);
    ASSERT_TRUE(first);
    EXPECT_EQ(SampleMarketPhotos::draw("listing", 7, 2), first);
    EXPECT_NE(photos.png("listing", 7, 3), first);
    EXPECT_NE(photos.png("listing", 8, 2), first);
    const QImage image = QImage::fromData(QByteArray::fromStdString(*first), "PNG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(SampleMarketPhotos::kWidth, SampleMarketPhotos::kHeight));

    struct Case
    {
        const char* kind;
        std::int64_t id;
        int number;
    };
    for (const Case& refused : { Case { "kitchen", 1, 1 }, Case { "listing", 0, 1 }, Case { "listing", -4, 1 },
             Case { "listing", 1, 0 }, Case { "listing", 1, SampleMarketPhotos::kMaxNumber + 1 }, Case { "", 1, 1 } }) {
        SCOPED_TRACE(
            std::string(refused.kind) + " " + std::to_string(refused.id) + " " + std::to_string(refused.number));
        EXPECT_FALSE(photos.png(refused.kind, refused.id, refused.number));
    }
}

class SeededServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        server = new testsupport::StandInServer({ "--seed", "--seed-size", QString::number(kServedSize) });
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server && server->isRunning()); }

    static testsupport::StandInServer::Reply call(
        const QByteArray& method, const QString& path, const QJsonObject& body = {}, const QString& token = {})
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!token.isEmpty())
            headers.append({ "authorization", token.toUtf8() });
        return server->request(
            method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact), headers);
    }

    // A user who searches in a brokerage of their own: the whole market but for another brokerage's private,
    // lead and future listings.
    static QString searcherToken()
    {
        static const QString token = server->createUser(QJsonObject { { "email", "searcher@example.com" },
                                                           { "brokerage_privileges", QJsonArray { "search_in_brokerage" } } })
                                         .token;
        return token;
    }

    static QJsonArray page(const QString& field, const QString& direction, int number, int perPage)
    {
        const auto reply = call("POST", "/search/fetch",
            QJsonObject { { "page", number }, { "per_page", perPage },
                { "columns", QJsonObject { { "0", QJsonObject { { "field", field }, { "dir", direction } } } } } },
            searcherToken());
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        const QJsonArray answer = QJsonDocument::fromJson(reply.body).array();
        // Every page counts the same listings: most of the market.
        const qint64 total = answer.at(0).toObject().value("total_entries").toInteger();
        static const qint64 firstTotal = total;
        EXPECT_EQ(total, firstTotal);
        EXPECT_GT(total, kServedSize * 9 / 10);
        return answer.at(1).toArray();
    }
    static qint64 visibleTotal()
    {
        return QJsonDocument::fromJson(call("POST", "/search/fetch", QJsonObject { { "page", 1 }, { "per_page", 1 } },
                                           searcherToken())
                                           .body)
            .array()
            .at(0)
            .toObject()
            .value("total_entries")
            .toInteger();
    }

    static constexpr int kServedSize = 240;
    static testsupport::StandInServer* server;
};

testsupport::StandInServer* SeededServer::server = nullptr;

TEST_F(SeededServer, PhotoAddressesOfTheDocumentsAnswerTheSameRealImageEveryTime)
{
    const QJsonObject listing = call("GET", "/api/v3/listings/5").json();
    const QJsonObject building = call("GET", "/building/1").json();
    ASSERT_FALSE(listing.isEmpty());
    ASSERT_FALSE(building.isEmpty());
    // The path part of each address, whatever origin the answer puts in front of it.
    auto pathOf = [&](const QJsonValue& address) {
        const QString text = address.toString();
        return text.mid(text.indexOf(QLatin1String("/photos/")));
    };
    const QJsonArray images = listing.value("image_list_original").toArray();
    // Addresses come on the origin the request used, in every market answer.
    EXPECT_TRUE(listing.value("main_img").toString().startsWith(server->rootURL() + "/photos/"));
    EXPECT_TRUE(building.value("main_image").toString().startsWith(server->rootURL() + "/photos/"));
    EXPECT_FALSE(call("POST", "/search/fetch", QJsonObject { { "per_page", 5 } }).body.contains(kSamplePhotoOrigin));
    for (const QString& path : { pathOf(listing.value("main_img")), pathOf(images.last()),
             pathOf(listing.value("agent_image")), pathOf(building.value("main_image")) }) {
        SCOPED_TRACE(path.toStdString());
        const auto first = call("GET", path);
        const auto second = call("GET", path);
        ASSERT_EQ(first.status, 200);
        EXPECT_FALSE(first.body.isEmpty());
        EXPECT_EQ(first.body, second.body);
        const QImage image = QImage::fromData(first.body, "PNG");
        EXPECT_FALSE(image.isNull());
        EXPECT_GT(image.width(), 0);
    }
    EXPECT_NE(call("GET", pathOf(images[0])).body, call("GET", pathOf(images[1])).body);

    for (const char* bad : { "/photos/listing/5/1.jpg", "/photos/listing/5/0.png", "/photos/listing/5/01.png",
             "/photos/listing/x/1.png", "/photos/listing/-5/1.png", "/photos/garage/5/1.png",
             "/photos/listing/5/99.png", "/photos/listing/5/1.png.png" }) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(call("GET", QString::fromLatin1(bad)).status, 404);
    }
}

TEST_F(SeededServer, PagesOfTheSeededMarketSortAsAsked)
{
    struct Case
    {
        const char* field;
        const char* direction;
    };
    for (const Case& sort : { Case { "listing_price", "asc" }, Case { "listing_price", "desc" },
             Case { "list_date", "asc" }, Case { "list_date", "desc" } }) {
        SCOPED_TRACE(std::string(sort.field) + " " + sort.direction);
        QJsonArray all;
        for (int number = 1; number <= 3; ++number) {
            const QJsonArray listings = page(sort.field, sort.direction, number, 100);
            for (const QJsonValue& listing : listings)
                all.append(listing);
        }
        ASSERT_EQ(all.size(), visibleTotal());
        QSet<qint64> ids;
        const bool descending = QLatin1String(sort.direction) == QLatin1String("desc");
        for (qsizetype i = 0; i < all.size(); ++i) {
            ids.insert(all[i].toObject().value("id").toInteger());
            if (i == 0)
                continue;
            const QJsonValue before = all[i - 1].toObject().value(QLatin1String(sort.field));
            const QJsonValue after = all[i].toObject().value(QLatin1String(sort.field));
            if (before.isDouble()) {
                EXPECT_TRUE(descending ? before.toDouble() >= after.toDouble() : before.toDouble() <= after.toDouble())
                    << i;
            } else {
                // Timestamps of one offset sort as texts.
                EXPECT_TRUE(descending ? before.toString() >= after.toString() : before.toString() <= after.toString())
                    << i;
            }
        }
        EXPECT_EQ(ids.size(), visibleTotal()) << "every listing once over the pages";
    }
}

TEST_F(SeededServer, OnlyBrokersReceiveTheAgentOnlyTerms)
{
    const auto broker = server->createUser(QJsonObject { { "email", "bea@example.com" }, { "role", "broker" } });
    const auto client = server->createUser(QJsonObject { { "email", "cy@example.com" }, { "role", "user" } });
    ASSERT_FALSE(broker.token.isEmpty());
    ASSERT_FALSE(client.token.isEmpty());

    auto commissionKeys = [](const QJsonObject& listing) {
        QStringList keys;
        for (const QString& key : listing.keys()) {
            if (key.startsWith(QLatin1String("commission_")))
                keys.append(key);
        }
        return keys;
    };
    const QJsonObject search { { "index", "listings" },
        { "query",
            QJsonObject { { "filtered",
                QJsonObject {
                    { "filter", QJsonObject { { "terms", QJsonObject { { "id", QJsonArray { 4, 5 } } } } } } } } } },
        { "_source", QJsonArray { "commission_total", "commission_amount", "history" } },
        { "fields", QJsonArray { "id", "commission_type", "listing_price" } } };
    const QJsonObject firstPage { { "page", 1 }, { "per_page", 30 } };

    for (const QString& token : { QString(), client.token, broker.token }) {
        const bool isBroker = token == broker.token;
        SCOPED_TRACE(isBroker ? "broker" : token.isEmpty() ? "guest" : "client");
        const QStringList expected = isBroker
            ? QStringList { "commission_amount", "commission_remarks", "commission_total", "commission_type" }
            : QStringList();

        EXPECT_EQ(commissionKeys(call("GET", "/api/v3/listings/9", {}, token).json()), expected);
        const QJsonArray listings
            = QJsonDocument::fromJson(call("POST", "/search/fetch", firstPage, token).body).array().at(1).toArray();
        ASSERT_EQ(listings.size(), 30);
        for (const QJsonValue& listing : listings)
            EXPECT_EQ(commissionKeys(listing.toObject()), expected);
        const QJsonArray hits
            = call("POST", "/report/search", search, token).json().value("hits").toObject().value("hits").toArray();
        ASSERT_EQ(hits.size(), 2);
        for (const QJsonValue& hit : hits) {
            const QJsonObject source = hit.toObject().value("_source").toObject();
            const QJsonObject fields = hit.toObject().value("fields").toObject();
            EXPECT_EQ(source.contains("commission_total"), isBroker);
            EXPECT_EQ(source.contains("commission_amount"), isBroker);
            EXPECT_EQ(fields.contains("commission_type"), isBroker);
            EXPECT_TRUE(source.value("history").isArray());
            // A hit's fields are one-element lists of the document's values.
            EXPECT_TRUE(fields.value("listing_price")[0].isDouble());
        }
    }
}

// Every answer a listing comes in carries its open houses and the record of its closing as its own document
// has them now: the list's page ("open_house_dates"), a cluster's search-index hits (the "open_houses" of
// their "_source"), and the listings a building's answer carries, by its identifier and by its slug (the short
// forms the building's document keeps were written at the seed; the open houses move on week by week since).
TEST_F(SeededServer, EveryAnswerCarriesAListingsOpenHousesAndClosingAsItsDocumentDoes)
{
    std::map<qint64, QJsonObject> listed;
    for (int number = 1; number <= 3; ++number) {
        for (const QJsonValue& listing : page("listing_price", "asc", number, 100))
            listed[listing.toObject().value("id").toInteger()] = listing.toObject();
    }
    ASSERT_GT(listed.size(), size_t(kServedSize / 2));
    auto datesOf = [](const QJsonObject& listing) {
        QStringList dates;
        for (const QJsonValue& date : listing.value("open_house_dates").toArray())
            dates.append(date.toString());
        return dates;
    };

    // The cluster's cards: the hits of the listed ones by their identifiers, a hundred at a time.
    std::vector<qint64> allIds;
    for (const auto& [id, listing] : listed)
        allIds.push_back(id);
    int hitsWithOpenHouses = 0;
    for (size_t first = 0; first < allIds.size(); first += 100) {
        QJsonArray ids;
        for (size_t i = first; i < std::min(allIds.size(), first + 100); ++i)
            ids.append(allIds[i]);
        const auto hits = call("POST", "/report/search",
            QJsonObject { { "index", "listings" }, { "from", 0 }, { "size", ids.size() },
                { "_source", QJsonArray { "open_houses", "history" } }, { "fields", QJsonArray { "id" } },
                { "query",
                    QJsonObject { { "filtered",
                        QJsonObject { { "filter", QJsonObject { { "terms", QJsonObject { { "id", ids } } } } } } } } } },
            searcherToken());
        ASSERT_EQ(hits.status, 200) << hits.body.toStdString();
        const QJsonArray found = hits.json().value("hits").toObject().value("hits").toArray();
        EXPECT_EQ(found.size(), ids.size());
        for (const QJsonValue& value : found) {
            const QJsonObject hit = value.toObject();
            const qint64 id = hit.value("_id").toString().toLongLong();
            ASSERT_TRUE(listed.count(id)) << id;
            QStringList starts;
            for (const QJsonValue& openHouse : hit.value("_source").toObject().value("open_houses").toArray())
                starts.append(openHouse.toObject().value("start_time").toString());
            EXPECT_EQ(starts, datesOf(listed[id])) << id;
            hitsWithOpenHouses += starts.isEmpty() ? 0 : 1;
        }
    }
    EXPECT_GT(hitsWithOpenHouses, 0);

    // The buildings of the listed ones.
    std::set<qint64> buildings;
    for (const auto& [id, listing] : listed)
        buildings.insert(listing.value("building_id").toInteger());
    int carriedWithOpenHouses = 0;
    int carriedClosings = 0;
    int carriedMonthlies = 0;
    for (const qint64 building : buildings) {
        const QJsonObject byId = call("GET", QStringLiteral("/building/%1?slug=0").arg(building), {}, searcherToken()).json();
        const QString slug = byId.value("slug").toString();
        const auto bySlug = call("POST", "/report/search",
            QJsonObject { { "index", "buildings" }, { "from", 0 }, { "size", 1 },
                { "query", QJsonObject { { "filtered", QJsonObject { { "filter", QJsonObject { { "term", QJsonObject { { "slug", slug } } } } } } } } } },
            searcherToken());
        const QJsonArray slugHits = bySlug.json().value("hits").toObject().value("hits").toArray();
        ASSERT_EQ(slugHits.size(), 1) << slug.toStdString() << bySlug.body.toStdString();
        for (const QJsonObject& answer : { byId, slugHits.at(0).toObject().value("_source").toObject() }) {
            for (const char* key : { "active_and_in_contract_listings", "past_listings" }) {
                for (const QJsonValue& value : answer.value(key).toArray()) {
                    const QJsonObject carried = value.toObject();
                    const qint64 id = carried.value("id").toInteger();
                    const QJsonObject own = call("GET", QStringLiteral("/api/v3/listings/%1").arg(id), {}, searcherToken()).json();
                    SCOPED_TRACE(std::string(key) + " of building " + std::to_string(building) + ": listing " + std::to_string(id));
                    EXPECT_EQ(datesOf(carried), datesOf(own));
                    EXPECT_EQ(carried.value("recorded_closing_url"), own.value("recorded_closing_url"));
                    // The figures a listing's header shows beside its price, so that it reads the same opened
                    // from its building's rows as from the results.
                    for (const char* figure : { "monthly_payment", "hoa_fee", "real_estate_tax", "listing_price_per_sqft" }) {
                        EXPECT_EQ(carried.contains(figure), own.contains(figure)) << figure;
                        EXPECT_EQ(carried.value(figure).toDouble(), own.value(figure).toDouble()) << figure;
                    }
                    carriedMonthlies += carried.value("monthly_payment").toDouble() > 0 ? 1 : 0;
                    carriedWithOpenHouses += datesOf(carried).isEmpty() ? 0 : 1;
                    carriedClosings += carried.value("recorded_closing_url").isString() ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(carriedWithOpenHouses, 0);
    EXPECT_GT(carriedClosings, 0);
    EXPECT_GT(carriedMonthlies, 0);
}
