#include "market/TaggedItems.h"

#include "http/JsonReply.h"
#include "market/ListingAccess.h"

#include <QJsonArray>

#include <algorithm>
#include <unordered_map>

namespace standin::tagging {

namespace {

std::optional<std::string> firstOpenHouse(const QJsonObject& doc)
{
    std::optional<std::string> first;
    for (const QJsonValue& entry : doc.value("open_houses").toArray()) {
        const QJsonValue start = entry.toObject().value("start_time");
        if (start.isString() && (!first || start.toString().toStdString() < *first))
            first = start.toString().toStdString();
    }
    return first;
}

// The listings' price and status, for the sorts by them: a few hundred listings a statement.
void readSortFields(std::vector<TaggedItem>& items)
{
    std::unordered_map<std::int64_t, std::vector<TaggedItem*>> listings;
    for (TaggedItem& item : items) {
        if (item.kind == Kind::listing)
            listings[item.id].push_back(&item);
    }
    std::vector<std::int64_t> ids;
    ids.reserve(listings.size());
    for (const auto& entry : listings)
        ids.push_back(entry.first);
    constexpr size_t kBatch = 500;
    for (size_t start = 0; start < ids.size(); start += kBatch) {
        const size_t end = std::min(ids.size(), start + kBatch);
        std::string sql = "SELECT id, price, status_code FROM listings WHERE id IN (";
        std::vector<SqlValue> params;
        for (size_t i = start; i < end; ++i) {
            sql += i == start ? "?" : ",?";
            params.emplace_back(ids[i]);
        }
        sql += ")";
        items.front().db->query(sql, params, [&listings](const SqlRow& row) {
            for (TaggedItem* item : listings[row.integer(0)]) {
                if (!row.isNull(1))
                    item->price = row.integer(1);
                if (!row.isNull(2))
                    item->statusCode = row.integer(2);
            }
            return true;
        });
    }
}

} // namespace

std::optional<Kind> kindNamed(const QJsonValue& value)
{
    if (value == QJsonValue("Listing"))
        return Kind::listing;
    if (value == QJsonValue("Building"))
        return Kind::building;
    return std::nullopt;
}

std::string kindText(Kind kind)
{
    return kind == Kind::building ? "Building" : "Listing";
}

std::optional<std::int64_t> tagNamed(Database& db, std::int64_t userId, const QString& name)
{
    auto row = db.queryOne("SELECT id FROM tags WHERE user_id = ? AND name = ?", { userId, name.toStdString() });
    return row ? std::optional<std::int64_t>(row->integer(0)) : std::nullopt;
}

bool ownsTag(Database& db, std::int64_t userId, std::int64_t tagId)
{
    return db.queryOne("SELECT 1 FROM tags WHERE id = ? AND user_id = ?", { tagId, userId }).has_value();
}

MarketSearch::Visibility visibilityFor(const ApiRequest& request, ServerContext& context)
{
    return context.market.visibility(callerOf(request, context));
}

std::vector<std::string> queryValues(const ApiRequest& request, const std::string& name)
{
    std::vector<std::string> values;
    auto [begin, end] = request.query.equal_range(name);
    for (auto it = begin; it != end; ++it)
        values.push_back(it->second);
    return values;
}

const QJsonObject& TaggedItem::doc(const MarketSearch::Visibility& visibility) const
{
    if (!parsedDoc) {
        const std::string table = kind == Kind::listing ? "listings" : "buildings";
        const auto row = db ? db->queryOne("SELECT doc FROM " + table + " WHERE id = ?", { id }) : std::nullopt;
        const QJsonObject stored = row ? parseObjectText(row->text(0)) : QJsonObject();
        parsedDoc = kind == Kind::listing ? visibility.listing(stored).value_or(QJsonObject())
                                          : visibility.withoutHiddenListings(stored);
    }
    return *parsedDoc;
}


// The items the user tagged with any of `tagNames`, or that their agents tagged with a tag they share with
// the user (all of those items when there are no names),
// newest tagging first. Items whose record has gone, and listings the caller may not see, are left out.
std::vector<TaggedItem> taggedItems(Database& db, const MarketSearch::Visibility& visibility, std::int64_t userId,
    const std::vector<std::string>& tagNames)
{
    // One statement for the whole list: a tag carries thousands of items, and a statement per item costs
    // a read transaction each. Whether each building still exists is asked after, of the buildings alone.
    std::string sql = "SELECT t.taggable_type, t.taggable_id, MAX(t.created_at) "
                      "FROM taggings t JOIN tags g ON g.id = t.tag_id "
                      "WHERE " + std::string(kReadableTags);
    std::vector<SqlValue> params { userId, userId };
    if (!tagNames.empty()) {
        sql += " AND g.name IN (";
        for (size_t i = 0; i < tagNames.size(); ++i) {
            sql += i ? ", ?" : "?";
            params.emplace_back(tagNames[i]);
        }
        sql += ")";
    }
    sql += " GROUP BY t.taggable_type, t.taggable_id ORDER BY MAX(t.created_at) DESC, t.taggable_id DESC";
    std::vector<TaggedItem> found;
    db.query(sql, params, [&](const SqlRow& row) {
        TaggedItem item;
        item.db = &db;
        item.kind = row.text(0) == "Building" ? Kind::building : Kind::listing;
        item.id = row.integer(1);
        item.taggedAt = row.text(2);
        found.push_back(std::move(item));
        return true;
    });
    std::erase_if(found, [&db](const TaggedItem& item) {
        return item.kind == Kind::building && !db.queryOne("SELECT 1 FROM buildings WHERE id = ?", { item.id });
    });
    // The market's index holds the stored listings, in memory: a listing it shows the caller is there.
    // One it does not show is judged by its document, read after the list's statement has ended (none
    // when the listing has gone).
    std::vector<TaggedItem> shown;
    shown.reserve(found.size());
    for (TaggedItem& item : found) {
        if (item.kind == Kind::building || visibility.isVisible(item.id) || !item.doc(visibility).isEmpty())
            shown.push_back(std::move(item));
    }
    return shown;
}

// Orders by the tagged-item sort fields; items without the field go last whatever the direction.
bool sortItems(std::vector<TaggedItem>& items, const MarketSearch::Visibility& visibility, const std::string& field,
    const std::string& order)
{
    const bool descending = order == "desc";
    if (!descending && order != "asc")
        return false;
    auto compareOptional = [descending](const auto& a, const auto& b) {
        if (a.has_value() != b.has_value())
            return a.has_value();
        if (!a || *a == *b)
            return false;
        return descending ? *b < *a : *a < *b;
    };
    if (field == "price" || field == "status_code")
        readSortFields(items);
    if (field == "price")
        std::stable_sort(items.begin(), items.end(),
            [&](const TaggedItem& a, const TaggedItem& b) { return compareOptional(a.price, b.price); });
    else if (field == "status_code")
        std::stable_sort(items.begin(), items.end(),
            [&](const TaggedItem& a, const TaggedItem& b) { return compareOptional(a.statusCode, b.statusCode); });
    else if (field == "open_house_dates") {
        for (const TaggedItem& item : items)
            item.firstOpenHouseDate = item.kind == Kind::listing ? firstOpenHouse(item.doc(visibility)) : std::nullopt;
        std::stable_sort(items.begin(), items.end(), [&](const TaggedItem& a, const TaggedItem& b) {
            return compareOptional(*a.firstOpenHouseDate, *b.firstOpenHouseDate);
        });
    }
    else if (field == "created_at")
        // Every item has its date: compared in place, not copied into an optional at every comparison.
        std::stable_sort(items.begin(), items.end(), [descending](const TaggedItem& a, const TaggedItem& b) {
            return descending ? b.taggedAt < a.taggedAt : a.taggedAt < b.taggedAt;
        });
    else
        return false;
    return true;
}

} // namespace standin::tagging
