// The building typeahead's matching over a database of its own: what matches, in which order, how many,
// that the typed text stays a value, and that its counts tell nothing of listings hidden from the caller.
#include "market/BuildingTypeahead.h"
#include "routes/MarketEndpoints.h"
#include "market/MarketSearch.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using namespace standin;

class BuildingTypeahead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        db = Database::open(":memory:", error);
        ASSERT_TRUE(db) << error;
        ASSERT_TRUE(db->migrate(marketMigrations(), error)) << error;
        // In version order: a step below the version reached is never applied.
        ASSERT_TRUE(db->migrate(marketSearchMigrations(), error)) << error;
        ASSERT_TRUE(db->migrate(buildingTypeaheadMigrations(), error)) << error;
        search = std::make_unique<MarketSearch>(*db);
    }

    void building(const QJsonObject& doc)
    {
        ASSERT_TRUE(db->execute("INSERT INTO buildings (id, doc) VALUES (?, ?)",
            { static_cast<std::int64_t>(doc.value("id").toInteger()),
                QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString() }))
            << db->lastError();
    }

    // `owner` adds what decides who may see the listing ("brokerage_id", "private").
    void listing(std::int64_t id, std::int64_t buildingId, std::int64_t status, const char* saleOrRental,
        const QJsonObject& owner = {})
    {
        QJsonObject doc = owner;
        doc["id"] = static_cast<qint64>(id);
        doc["sale_or_rental"] = saleOrRental;
        doc["status_code"] = static_cast<qint64>(status);
        ASSERT_TRUE(db->execute("INSERT INTO listings (id, doc, status_code, building_id) VALUES (?, ?, ?, ?)",
            { id, QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString(), status, buildingId }))
            << db->lastError();
    }

    QList<int> ids(const QString& query, int limit = kBuildingTypeaheadLimit)
    {
        QList<int> result;
        for (const QJsonValue& entry : buildingTypeahead(*db, search->visibility({}), query, limit))
            result.append(entry.toObject().value("id").toInt());
        return result;
    }

    // The active sale and rental counts of building `id` as `caller` is answered them.
    std::pair<int, int> counts(const QString& query, std::int64_t id, const SearchCaller& caller)
    {
        for (const QJsonValue& entry : buildingTypeahead(*db, search->visibility(caller), query)) {
            if (entry.toObject().value("id").toInteger() == id)
                return { entry.toObject().value("active_sales").toInt(), entry.toObject().value("active_rentals").toInt() };
        }
        ADD_FAILURE() << "building " << id << " not found";
        return {};
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<MarketSearch> search;
};

TEST_F(BuildingTypeahead, MatchesAddressesAndNamesStartsFirst)
{
    building({ { "id", 1 }, { "name", "The Old Mill" }, { "address", "4 Harbor Street" } });
    building({ { "id", 2 }, { "name", "Harbor House" }, { "address", "9 Quay Road" } });
    building({ { "id", 3 }, { "display_name", "Quay Lofts" }, { "display_address", "12 Mill Lane" } });
    building({ { "id", 4 }, { "name", "Tower" }, { "address", "1 Elm Row" } });

    EXPECT_EQ(ids("harbor"), (QList<int> { 2, 1 }));
    EXPECT_EQ(ids("  MILL "), (QList<int> { 1, 3 }));
    EXPECT_EQ(ids("quay"), (QList<int> { 3, 2 }));
    EXPECT_EQ(ids("nowhere"), QList<int> {});
    EXPECT_EQ(ids(""), QList<int> {});
    EXPECT_EQ(ids("   "), QList<int> {});
    EXPECT_EQ(ids("e", 2).size(), 2);
}

TEST_F(BuildingTypeahead, WildcardsAndQuotesMatchOnlyThemselves)
{
    building({ { "id", 1 }, { "name", "100% Lofts" }, { "address", "5 Under_score Way" } });
    building({ { "id", 2 }, { "name", "Plain" }, { "address", "7 Other Street" } });
    const QList<int> none;
    for (const char* query : { "%", "_", "\\", "' OR 1=1 --", "%' OR '1'='1" }) {
        SCOPED_TRACE(query);
        const QList<int> found = ids(QString::fromUtf8(query));
        EXPECT_LE(found.size(), 1);
        if (!found.isEmpty()) {
            EXPECT_EQ(found.first(), 1);
        }
    }
    EXPECT_EQ(ids("100%"), QList<int> { 1 });
    EXPECT_EQ(ids("r_s"), QList<int> { 1 });
    EXPECT_EQ(ids("' OR 1=1 --"), none);
    // Nothing of the tables was touched by the texts above.
    EXPECT_EQ(db->queryOne("SELECT COUNT(*) FROM buildings")->integer(0), 2);
}

TEST_F(BuildingTypeahead, ARewrittenBuildingIsFoundByItsNewNamesOnly)
{
    building({ { "id", 1 }, { "name", "Harbor House" }, { "address", "9 Quay Road" } });
    building({ { "id", 2 }, { "name", "Tower" }, { "address", "1 Elm Row" } });
    ASSERT_EQ(ids("harbor"), QList<int> { 1 });

    const auto write = [&](const char* sql, const QJsonObject& doc) {
        ASSERT_TRUE(db->execute(sql,
            { QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString(),
                static_cast<std::int64_t>(doc.value("id").toInteger()) }))
            << db->lastError();
    };
    write("UPDATE buildings SET doc = ? WHERE id = ?", { { "id", 1 }, { "name", "Pier Lofts" } });
    write("INSERT OR REPLACE INTO buildings (doc, id) VALUES (?, ?)",
        { { "id", 2 }, { "display_name", "Harbor Court" } });
    EXPECT_EQ(ids("harbor"), QList<int> { 2 });
    EXPECT_EQ(ids("pier"), QList<int> { 1 });
    EXPECT_EQ(ids("quay"), QList<int> {});
    // The upsert the stand-in's own writes use (a conflict clause of its own over the triggers').
    write("INSERT INTO buildings (doc, id) VALUES (?, ?) ON CONFLICT(id) DO UPDATE SET doc = excluded.doc",
        { { "id", 1 }, { "name", "Quay Lofts" } });
    write("INSERT INTO buildings (doc, id) VALUES (?, ?) ON CONFLICT(id) DO UPDATE SET doc = excluded.doc",
        { { "id", 3 }, { "name", "Quay Works" } });
    EXPECT_EQ(ids("quay"), (QList<int> { 1, 3 }));
    EXPECT_EQ(ids("pier"), QList<int> {});
    // A text never runs from one name into the next, whatever the user types between them.
    EXPECT_EQ(ids(QStringLiteral("Lofts\x1fHarbor")), QList<int> {});
    EXPECT_EQ(ids(QStringLiteral("\x1f")), QList<int> {});
}

TEST_F(BuildingTypeahead, EntryTextsAndActiveCounts)
{
    building({ { "id", 7 }, { "name", "Quay House" }, { "address", "22 Quay Road" },
        { "neighborhood", QJsonObject { { "name", "Harbor" } } }, { "building_type", "Co-op" },
        { "main_img", "https://img.example/7.jpg" } });
    building({ { "id", 8 }, { "display_name", "Quay Court" }, { "display_address", "1 Quay Court" },
        { "neighborhood_name", "Docks" }, { "active_sales", 5 }, { "active_rentals", 0 }, { "img", "x.png" } });
    listing(1, 7, 100, "S");
    listing(2, 7, 100, "S");
    listing(3, 7, 500, "S"); // sold: not active
    listing(4, 7, 100, "R");
    listing(5, 8, 100, "R"); // counted: the record's own counts are not answered

    const QJsonArray entries = buildingTypeahead(*db, search->visibility({}), "quay");
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject house = entries[0].toObject().value("id").toInt() == 7 ? entries[0].toObject()
                                                                            : entries[1].toObject();
    EXPECT_EQ(house.value("display_address"), QStringLiteral("22 Quay Road"));
    EXPECT_EQ(house.value("display_name"), QStringLiteral("Quay House"));
    EXPECT_EQ(house.value("neighborhood_name"), QStringLiteral("Harbor"));
    EXPECT_EQ(house.value("building_type"), QStringLiteral("Co-op"));
    EXPECT_EQ(house.value("img"), QStringLiteral("https://img.example/7.jpg"));
    EXPECT_EQ(house.value("active_sales").toInt(), 2);
    EXPECT_EQ(house.value("active_rentals").toInt(), 1);
    const QJsonObject court = entries[0].toObject().value("id").toInt() == 8 ? entries[0].toObject()
                                                                            : entries[1].toObject();
    EXPECT_EQ(court.value("active_sales").toInt(), 0);
    EXPECT_EQ(court.value("active_rentals").toInt(), 1);
    EXPECT_EQ(court.value("neighborhood_name"), QStringLiteral("Docks"));
    // Every key is there, with its JSON kind, whatever the record lacks.
    for (const char* key : { "display_address", "display_name", "neighborhood_name", "building_type", "img" })
        EXPECT_TRUE(court.value(key).isString()) << key;
}

// Two brokerages list in one building: each one's private listings count for its own people only, and a
// count the building record carries (which counts every listing, whoever asks) is never answered.
TEST_F(BuildingTypeahead, ActiveCountsCountOnlyTheListingsTheCallerMaySee)
{
    building({ { "id", 9 }, { "name", "Pier Court" }, { "active_sales", 9 }, { "active_rentals", 9 } });
    const QJsonObject firstPublic { { "brokerage_id", 21 } };
    const QJsonObject firstPrivate { { "brokerage_id", 21 }, { "private", true } };
    const QJsonObject secondPrivate { { "brokerage_id", 22 }, { "brokerage_scope", "private" } };
    listing(11, 9, 100, "S", firstPublic);
    listing(12, 9, 100, "S", firstPrivate);
    listing(13, 9, 100, "S", secondPrivate);
    listing(14, 9, 100, "R", firstPrivate);
    listing(15, 9, 100, "R");
    // The pipeline and closed listings are no active ones for anybody.
    listing(16, 9, 25, "S", QJsonObject { { "brokerage_id", 21 } });
    listing(17, 9, 50, "S");
    listing(18, 9, 500, "S");

    const struct
    {
        const char* who;
        SearchCaller caller;
        std::pair<int, int> counts;
    } cases[] = {
        { "guest", {}, { 1, 1 } },
        { "first brokerage", { 21, false }, { 2, 2 } },
        { "second brokerage", { 22, false }, { 2, 1 } },
        { "first brokerage, searching in it", { 21, true }, { 2, 2 } },
        { "a third brokerage", { 23, true }, { 1, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        EXPECT_EQ(counts("pier", 9, c.caller), c.counts);
    }
}

} // namespace
