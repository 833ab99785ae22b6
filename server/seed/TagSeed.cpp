/*
 * Gives one account its demo tags. Two ordered id lists, listings and buildings, are read first,
 * and each entry of the tag table then picks a run from both by start index and count. Tags and
 * their items are written inside one transaction; the first statement that fails ends the work and
 * is reported through `error`.
 */
#include "seed/TagSeed.h"

#include "market/ListingAccess.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace standin {

namespace {

// Positions count from 0 and a count may be 0: 10 and 72 mean entries 10 to 81 of the list, 0 and
// 0 mean none.
struct SeedTag
{
    const char* name;
    const char* context;
    size_t firstListing; // index into the listings everybody sees
    size_t listings;
    size_t firstBuilding;
    size_t buildings;
    bool sharedWithClient;
};

// Listings every caller sees, by id: a demo tag never counts items its user cannot open.
std::vector<std::int64_t> publicListings(Database& database)
{
    std::vector<std::int64_t> ids;
    database.query("SELECT id, doc FROM listings ORDER BY id", {}, [&ids](const SqlRow& row) {
        const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(1))).object();
        if (!isHiddenFromSome(listingOwnerOf(doc)))
            ids.push_back(row.integer(0));
        // The limit counts ids kept, not rows read, so it cannot be a LIMIT in the query. It has
        // to exceed the highest listing index used in the tag table, which is 203.
        return ids.size() < 400;
    });
    return ids;
}

std::vector<std::int64_t> buildingIds(Database& database)
{
    std::vector<std::int64_t> ids;
    database.query("SELECT id FROM buildings ORDER BY id LIMIT 40", {}, [&ids](const SqlRow& row) {
        ids.push_back(row.integer(0));
        return true;
    });
    return ids;
}

} // namespace

bool seedDemoTags(Database& database, std::int64_t userId, bool isAgent, std::optional<std::int64_t> clientId,
    std::string& error)
{
    const std::vector<std::int64_t> listings = publicListings(database);
    const std::vector<std::int64_t> buildings = buildingIds(database);
    // The agent and the client tag different parts of the market.
    const std::vector<SeedTag> tags = isAgent
        ? std::vector<SeedTag> {
              { "Favorites", "tag", 0, 8, 0, 2, false },
              { "Open house tour", "tag", 10, 72, 2, 3, false },
              { "Doorman buildings", "tag", 0, 0, 5, 4, false },
              { "Casey's shortlist", "tag", 90, 6, 9, 1, true },
              { "Price drops", "system", 0, 0, 0, 0, false },
          }
        : std::vector<SeedTag> {
              { "Dream homes", "tag", 120, 6, 12, 1, false },
              { "Weekend visits", "tag", 130, 58, 0, 0, false },
              { "Near the park", "tag", 200, 4, 14, 2, false },
              { "New this week", "system", 0, 0, 0, 0, false },
          };
    const bool stored = database.transaction([&] {
        for (const SeedTag& tag : tags) {
            // A shared tag gets a null client_id when the caller has no client to give, so the tag
            // is stored either way.
            const std::optional<std::int64_t> inserted
                = database.insert("INSERT INTO tags (user_id, name, context, alert, client_id, created_at) "
                                  "VALUES (?, ?, ?, 0, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
                    { userId, std::string(tag.name), std::string(tag.context),
                        tag.sharedWithClient && clientId ? SqlValue(*clientId) : SqlValue(nullptr) });
            if (!inserted)
                return false;
            const std::int64_t tagId = *inserted;
            auto tagAll = [&](const std::vector<std::int64_t>& ids, size_t first, size_t count, const char* type) {
                // A short list ends the run early without an error: with 93 listings, a run of 6
                // from 90 stores 3, and one from 120 stores none.
                for (size_t i = first; i < first + count && i < ids.size(); ++i) {
                    // An item the tag already carries counts as stored, not as a failure.
                    if (!database.execute("INSERT OR IGNORE INTO taggings (tag_id, taggable_type, taggable_id, created_at) "
                                          "VALUES (?, ?, ?, strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))",
                            { tagId, std::string(type), ids[i] }))
                        return false;
                }
                return true;
            };
            if (!tagAll(listings, tag.firstListing, tag.listings, "Listing")
                || !tagAll(buildings, tag.firstBuilding, tag.buildings, "Building"))
                return false;
        }
        return true;
    });
    if (!stored)
        error = "cannot store the demo tags: " + database.lastError();
    return stored;
}

} // namespace standin
