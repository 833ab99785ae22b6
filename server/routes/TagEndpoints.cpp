#include "routes/TagEndpoints.h"
#include "http/RequestIds.h"

#include "http/JsonReply.h"
#include "market/ListingAccess.h"
#include "routes/MarketEndpoints.h"
#include "market/TaggedItems.h"
#include "http/TextRules.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace standin {

namespace {

using tagging::Kind;
using tagging::kindNamed;
using tagging::kindText;
using tagging::kReadableTags;
using tagging::ownsTag;
using tagging::queryValues;
using tagging::sortItems;
using tagging::tagNamed;
using tagging::TaggedItem;
using tagging::taggedItems;
using tagging::visibilityFor;

constexpr const char* kNow = "strftime('%Y-%m-%dT%H:%M:%fZ', 'now')";
// The largest page size a caller may ask for, and the most items a page of records holds whatever it
// asks: an item is about 11 KB, so a page of 2,000 (what a caller may ask, and once the default of
// the items' second form) made a single answer of 22 MB, which the server holds until it is read.
constexpr int kLargestPage = 2000;
constexpr int kItemsAPage = 100;

// A tag as the client reads it, but for its count.
const char* const kTagColumns = "g.id, g.name, g.context, g.alert, g.client_id, g.user_id, u.doc";
// The client a tag is shared with, for the client's name beside its id.
const char* const kTagSource = "tags g LEFT JOIN users u ON u.id = g.client_id";

// "First Last" of an account's stored record; empty when it names no one.
QString fullNameOf(const std::string& doc)
{
    const QJsonObject record = QJsonDocument::fromJson(QByteArray::fromStdString(doc)).object();
    const QString first = record.value("first_name").toString();
    const QString last = record.value("last_name").toString();
    return (first + (last.isEmpty() ? QString() : QStringLiteral(" ") + last)).trimmed();
}

QJsonObject tagJson(const SqlRow& row)
{
    QJsonObject tag {
        { "id", double(row.integer(0)) },
        { "name", QString::fromStdString(row.text(1)) },
        { "context", QString::fromStdString(row.text(2)) },
        { "alert", row.integer(3) != 0 },
        { "tagger_id", double(row.integer(5)) },
    };
    if (!row.isNull(4)) {
        tag["client_id"] = double(row.integer(4));
        if (!row.isNull(6))
            tag["full_name"] = fullNameOf(row.text(6));
    }
    return tag;
}

// The items under a tag that its tagged items list shows the caller: the listings the caller may see and
// the buildings still stored. A listing that has turned private or gone into a brokerage's pipeline since it
// was tagged is not counted, so the count tells nothing of it.
qint64 visibleTaggings(Database& db, const MarketSearch::Visibility& visibility, std::int64_t tagId)
{
    qint64 count = 0;
    // Whether a building still stands is asked of buildings only: a tag carries thousands of listings.
    db.query("SELECT t.taggable_type, t.taggable_id, CASE WHEN t.taggable_type = 'Building' THEN "
             "EXISTS (SELECT 1 FROM buildings b WHERE b.id = t.taggable_id) END "
             "FROM taggings t WHERE t.tag_id = ?",
        { tagId }, [&](const SqlRow& row) {
            const bool shown = row.text(0) == "Building" ? row.integer(2) != 0 : visibility.isVisible(row.integer(1));
            count += shown ? 1 : 0;
            return true;
        });
    return count;
}

// Item counts of tags already worked out while answering one request, by tag id.
using TaggingCounts = std::map<std::int64_t, qint64>;

// `tag` with its "taggings_count". A page of items mostly carries the same tags: with `counts`, each
// one's count is worked out once per answer.
QJsonObject counted(QJsonObject tag, Database& db, const MarketSearch::Visibility& visibility, TaggingCounts* counts)
{
    const auto id = static_cast<std::int64_t>(tag.value("id").toDouble());
    qint64 count = 0;
    if (const auto known = counts ? counts->find(id) : TaggingCounts::iterator(); counts && known != counts->end()) {
        count = known->second;
    } else {
        count = visibleTaggings(db, visibility, id);
        if (counts)
            counts->emplace(id, count);
    }
    tag["taggings_count"] = double(count);
    return tag;
}

QJsonArray tagsOf(Database& db, const MarketSearch::Visibility& visibility, const std::string& where,
    const std::vector<SqlValue>& params, TaggingCounts* counts = nullptr)
{
    std::vector<QJsonObject> found;
    db.query(std::string("SELECT ") + kTagColumns + " FROM " + kTagSource + " WHERE " + where + " ORDER BY g.name, g.id", params,
        [&found](const SqlRow& row) {
            found.push_back(tagJson(row));
            return true;
        });
    QJsonArray tags;
    for (QJsonObject& tag : found)
        tags.append(counted(std::move(tag), db, visibility, counts));
    return tags;
}

bool isSharedWith(Database& db, std::int64_t userId, std::int64_t tagId)
{
    return db.queryOne("SELECT 1 FROM tags WHERE id = ? AND client_id = ? AND user_id <> ?", { tagId, userId, userId })
        .has_value();
}

const char* const kSharedTagRefusal = "This tag is shared with you by your agent: only they can change it";

std::optional<std::int64_t> createTag(
    Database& db, std::int64_t userId, const QString& name, const std::string& context)
{
    return db.insert(std::string("INSERT INTO tags (user_id, name, context, alert, created_at) VALUES (?, ?, ?, 0, ")
            + kNow + ")",
        { userId, name.toStdString(), context });
}

std::string tableOf(Kind kind)
{
    return kind == Kind::building ? "buildings" : "listings";
}

// A listing the caller may not see is as unknown as one that does not exist.
bool itemExists(Database& db, const MarketSearch::Visibility& visibility, Kind kind, std::int64_t id)
{
    if (kind == Kind::listing)
        return visibility.isVisible(id);
    return db.queryOne("SELECT 1 FROM " + tableOf(kind) + " WHERE id = ?", { id }).has_value();
}

bool tagItem(Database& db, std::int64_t tagId, Kind kind, std::int64_t itemId)
{
    return db.execute(std::string("INSERT OR IGNORE INTO taggings (tag_id, taggable_type, taggable_id, created_at) "
                                  "VALUES (?, ?, ?, ")
            + kNow + ")",
        { tagId, kindText(kind), itemId });
}

// A name a user may give a tag: some visible text, one line, as long as a list's name may be.
bool isUsableName(const QJsonValue& value)
{
    return value.isString() && !value.toString().trimmed().isEmpty()
        && !textProblem("name", value.toString(), TextRules::kListName);
}

// A whole number query item within bounds; `fallback` when absent, nothing when malformed.
std::optional<int> boundedQueryNumber(
    const ApiRequest& request, const std::string& name, int fallback, int low, int high)
{
    const auto text = request.queryValue(name);
    if (!text)
        return fallback;
    const auto number = positiveId(*text);
    if (!number || *number < low || *number > high)
        return std::nullopt;
    return static_cast<int>(*number);
}

using ItemKey = std::pair<std::string, std::int64_t>; // kind text and id

// The user's tags on each of `items`, with their counts, read in one query for a whole page. `counts`
// holds the counts already worked out for the same caller, and gains the ones this needed.
std::map<ItemKey, QJsonArray> tagsOnItems(Database& db, const MarketSearch::Visibility& visibility,
    std::int64_t userId, const std::vector<const TaggedItem*>& items, TaggingCounts& counts)
{
    std::map<ItemKey, QJsonArray> tags;
    if (items.empty())
        return tags;
    std::set<ItemKey> wanted;
    std::vector<SqlValue> params { userId, userId };
    std::string ids;
    for (const TaggedItem* item : items) {
        wanted.emplace(kindText(item->kind), item->id);
        ids += ids.empty() ? "?" : ",?";
        params.push_back(item->id);
    }
    std::vector<std::pair<ItemKey, QJsonObject>> found;
    db.query(std::string("SELECT ") + kTagColumns + ", t.taggable_type, t.taggable_id FROM " + kTagSource
            + " JOIN taggings t ON t.tag_id = g.id WHERE " + kReadableTags + " AND t.taggable_id IN (" + ids
            + ") ORDER BY g.name, g.id",
        params, [&](const SqlRow& row) {
            ItemKey key { row.text(7), row.integer(8) };
            if (wanted.count(key))
                found.emplace_back(std::move(key), tagJson(row));
            return true;
        });
    for (auto& [key, tag] : found)
        tags[key].append(counted(std::move(tag), db, visibility, &counts));
    return tags;
}

// The record's document as an item of a tag listing, as text: the commission only for a broker, its
// kind and the user's `tags` on it added.
std::string itemText(const MarketSearch::Visibility& visibility, bool broker, const TaggedItem& item,
    const std::string& typeWord, const QJsonArray& tags)
{
    // A listing's text as any answer gives it to the caller, with the item's members set in it: reading
    // fifty whole documents into trees to add three keys took most of a page's time.
    if (item.kind == Kind::listing && item.db) {
        const std::string listing = listingTextForCaller(*item.db, visibility, broker, item.id);
        if (!listing.empty()) {
            const std::optional<std::string> text = withMembers(listing,
                { { "id", std::to_string(item.id) }, { "type", "\"" + typeWord + "\"" },
                    { "tags", QJsonDocument(tags).toJson(QJsonDocument::Compact).toStdString() } });
            if (text)
                return *text;
        }
    }
    QJsonObject json = item.doc(visibility);
    if (item.kind == Kind::listing)
        json = listingForCaller(std::move(json), broker);
    json["id"] = double(item.id);
    json["type"] = QString::fromStdString(typeWord);
    json["tags"] = tags;
    return QJsonDocument(json).toJson(QJsonDocument::Compact).toStdString();
}

// The answer texts of `items`, in order: nesting whole documents in one JSON tree copies them over and
// over, so each is written on its own.
std::vector<std::string> itemTexts(Database& db, const MarketSearch::Visibility& visibility, bool broker,
    std::int64_t userId, const std::vector<const TaggedItem*>& items, TaggingCounts& counts)
{
    const std::map<ItemKey, QJsonArray> tags = tagsOnItems(db, visibility, userId, items, counts);
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const TaggedItem* item : items) {
        const auto found = tags.find({ kindText(item->kind), item->id });
        texts.push_back(
            itemText(visibility, broker, *item, kindText(item->kind), found == tags.end() ? QJsonArray() : found->second));
    }
    return texts;
}

// The change counter of what tagged-items answers are made of besides the listings: tags, taggings,
// buildings and accounts. Read before anything an answer is made of, so that what is kept under it is
// never older than it says.
std::int64_t tagRevisionOf(Database& db)
{
    return db.queryOne("SELECT revision FROM tag_revision WHERE id = 1").value_or(SqlRow({ std::int64_t(-2) })).integer(0);
}

// One user's tagged items as one kind of caller is shown them, kept between requests while nothing they
// are made of changes: the order of the items for each choice of tags and sort, and each item's text.
struct TaggedItemsView
{
    using Item = std::pair<Kind, std::int64_t>;
    struct Order
    {
        std::vector<Item> items; // sorted
        std::ptrdiff_t listings = 0;
    };
    // The tag names chosen (none: all the user's tags), the sort field and its direction.
    using OrderKey = std::tuple<std::set<std::string>, std::string, std::string>;

    std::int64_t tagRevision = 0;
    std::weak_ptr<const void> market;
    std::uint64_t lastUse = 0;

    std::mutex mutex; // for what follows
    std::map<OrderKey, std::shared_ptr<const Order>> orders;
    std::map<Item, std::shared_ptr<const std::string>> texts;
    size_t textBytes = 0;
    TaggingCounts counts;
};

// The views kept of the users who asked for tagged items lately.
class KeptTaggedItems
{
public:
    explicit KeptTaggedItems(bool keeps)
        : m_keeps(keeps)
    {
    }

    // The view of `userId`'s items as `visibility`'s caller (a broker or not) sees them: the one kept
    // when neither the tags (`tagRevision`) nor the market have changed since it was made, else a new
    // one. A server that keeps nothing gives a new one every time.
    std::shared_ptr<TaggedItemsView> view(
        std::int64_t userId, const MarketSearch::Visibility& visibility, bool broker, std::int64_t tagRevision)
    {
        auto fresh = [&] {
            auto made = std::make_shared<TaggedItemsView>();
            made->tagRevision = tagRevision;
            made->market = visibility.market();
            return made;
        };
        if (!m_keeps)
            return fresh();
        const Key key { userId, visibility.caller().brokerageId, visibility.caller().searchesInBrokerage, broker };
        std::lock_guard lock(m_mutex);
        std::shared_ptr<TaggedItemsView>& slot = m_views[key];
        const auto market = visibility.market().lock();
        if (!slot || slot->tagRevision != tagRevision || !market || slot->market.lock() != market)
            slot = fresh();
        slot->lastUse = ++m_uses;
        std::shared_ptr<TaggedItemsView> found = slot;
        // A few users' items are kept: the one asked of least lately goes.
        while (m_views.size() > kKeptViews) {
            const auto oldest = std::min_element(m_views.begin(), m_views.end(),
                [](const auto& a, const auto& b) { return a.second->lastUse < b.second->lastUse; });
            m_views.erase(oldest);
        }
        return found;
    }

private:
    static constexpr size_t kKeptViews = 8;
    using Key = std::tuple<std::int64_t, std::optional<std::int64_t>, bool, bool>;

    const bool m_keeps;
    std::mutex m_mutex;
    std::map<Key, std::shared_ptr<TaggedItemsView>> m_views;
    std::uint64_t m_uses = 0;
};

// The user's items under any of `tagNames` (all of them when there are none) in the order of `field` and
// `direction`, from `view` when it has them; nothing for an unknown sort.
std::shared_ptr<const TaggedItemsView::Order> orderedItems(Database& db, TaggedItemsView& view,
    const MarketSearch::Visibility& visibility, std::int64_t userId, const std::vector<std::string>& tagNames,
    const std::string& field, const std::string& direction)
{
    TaggedItemsView::OrderKey key { { tagNames.begin(), tagNames.end() }, field, direction };
    {
        std::lock_guard lock(view.mutex);
        if (const auto found = view.orders.find(key); found != view.orders.end())
            return found->second;
    }
    std::vector<TaggedItem> items = taggedItems(db, visibility, userId, tagNames);
    if (!sortItems(items, visibility, field, direction))
        return nullptr;
    auto order = std::make_shared<TaggedItemsView::Order>();
    order->items.reserve(items.size());
    for (const TaggedItem& item : items) {
        order->items.emplace_back(item.kind, item.id);
        order->listings += item.kind == Kind::listing ? 1 : 0;
    }
    constexpr size_t kKeptOrders = 64; // choices of tags and sorts
    std::lock_guard lock(view.mutex);
    if (view.orders.size() >= kKeptOrders)
        view.orders.clear();
    return view.orders.emplace(std::move(key), std::move(order)).first->second;
}

// `head`, the "taggables" array of `items` and `tail`, in one text made at its whole size: each item's text
// is taken from `view` or made and kept there. A page is a megabyte, made by as many handlers as run at
// once: joined and then wrapped, it took three.
std::string itemsText(Database& db, TaggedItemsView& view, const MarketSearch::Visibility& visibility, bool broker,
    std::int64_t userId, const std::vector<TaggedItemsView::Item>& items, std::string_view head, std::string_view tail)
{
    std::vector<std::shared_ptr<const std::string>> texts(items.size());
    std::vector<TaggedItem> missing;
    TaggingCounts counts;
    {
        std::lock_guard lock(view.mutex);
        for (size_t i = 0; i < items.size(); ++i) {
            if (const auto found = view.texts.find(items[i]); found != view.texts.end())
                texts[i] = found->second;
            else
                missing.push_back(TaggedItem { items[i].first, items[i].second, {}, &db });
        }
        if (!missing.empty())
            counts = view.counts;
    }
    if (!missing.empty()) {
        std::vector<const TaggedItem*> pointers;
        for (const TaggedItem& item : missing)
            pointers.push_back(&item);
        std::vector<std::string> made = itemTexts(db, visibility, broker, userId, pointers, counts);
        // Past this much text a view keeps no more (the market's own texts are kept apart).
        constexpr size_t kKeptTextBytes = size_t(32) << 20;
        std::lock_guard lock(view.mutex);
        view.counts.merge(counts);
        size_t next = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (texts[i])
                continue;
            auto text = std::make_shared<const std::string>(std::move(made[next++]));
            if (view.textBytes + text->size() <= kKeptTextBytes && view.texts.emplace(items[i], text).second)
                view.textBytes += text->size();
            texts[i] = std::move(text);
        }
    }
    size_t size = head.size() + 2 + tail.size();
    for (const auto& text : texts)
        size += text->size() + 1;
    std::string joined;
    joined.reserve(size);
    joined += head;
    joined += "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        joined += i ? "," : "";
        joined += *texts[i];
    }
    joined += "]";
    joined += tail;
    return joined;
}

// Latitude and longitude from the shapes listing and building documents use.
std::optional<std::pair<double, double>> locationOf(const QJsonObject& doc)
{
    auto number = [](const QJsonValue& value) -> std::optional<double> {
        if (value.isDouble())
            return value.toDouble();
        bool ok = false;
        const double parsed = value.toString().toDouble(&ok);
        return ok ? std::optional<double>(parsed) : std::nullopt;
    };
    const auto latitude = number(doc.value("latitude"));
    const auto longitude = number(doc.value("longitude"));
    if (latitude && longitude)
        return std::pair(*latitude, *longitude);
    const QJsonValue location = doc.value("location");
    if (location.isArray() && location.toArray().size() == 2) {
        const auto lat = number(location.toArray().at(0));
        const auto lng = number(location.toArray().at(1));
        if (lat && lng)
            return std::pair(*lat, *lng);
    }
    if (location.isObject()) {
        const QJsonObject object = location.toObject();
        const auto lat = number(object.value("lat"));
        const auto lng = number(object.value(object.contains("lon") ? "lon" : "lng"));
        if (lat && lng)
            return std::pair(*lat, *lng);
    }
    return std::nullopt;
}

// The ids of one "id" value: a list of ids, or a single one.
std::optional<std::vector<std::int64_t>> idList(const QJsonValue& value)
{
    std::vector<std::int64_t> ids;
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) {
            const auto id = positiveId(entry);
            if (!id)
                return std::nullopt;
            ids.push_back(*id);
        }
        return ids;
    }
    const auto id = positiveId(value);
    if (!id)
        return std::nullopt;
    return std::vector<std::int64_t> { *id };
}

void registerItemRoutes(Router& router, ServerContext& context)
{
    Database& db = context.database;
    auto kept = std::make_shared<KeptTaggedItems>(!context.plainTaggedItems);

    // The items of the user's tags named by "tags[]" in the order asked for, and the view of them the
    // page's texts come from; nothing (and the error sent) for an unknown sort.
    struct Ordered
    {
        std::shared_ptr<TaggedItemsView> view;
        std::shared_ptr<const TaggedItemsView::Order> order;
        MarketSearch::Visibility visibility;
        bool broker = false;
    };
    auto ordered = [&context, &db, kept](
                       const ApiRequest& request, httplib::Response& response) -> std::optional<Ordered> {
        const std::int64_t revision = tagRevisionOf(db);
        Ordered found { nullptr, nullptr, visibilityFor(request, context), callerIsBroker(request, context) };
        found.view = kept->view(request.userId, found.visibility, found.broker, revision);
        found.order = orderedItems(db, *found.view, found.visibility, request.userId, queryValues(request, "tags[]"),
            request.queryValue("sort_by").value_or("created_at"), request.queryValue("order").value_or("desc"));
        if (!found.order) {
            sendError(
                response, 400, "Unknown sort: use status_code, open_house_dates, created_at or price, asc or desc");
            return std::nullopt;
        }
        return found;
    };

    router.add(
        "GET", "/api/v3/tags/items", { Access::User }, [&db, ordered](const ApiRequest& request, httplib::Response& response) {
            const auto page = boundedQueryNumber(request, "current_page", 1, 1, 1000000);
            const auto pageSize = boundedQueryNumber(request, "page_size", 50, 1, kLargestPage);
            if (!page || !pageSize) {
                sendError(
                    response, 400, "\"current_page\" and \"page_size\" must be whole numbers (page_size up to 2000)");
                return;
            }
            const auto type = request.queryValue("type");
            std::optional<Kind> onlyKind;
            if (type && !type->empty()) {
                onlyKind = kindNamed(QJsonValue(QString::fromStdString(*type)));
                if (!onlyKind) {
                    sendError(response, 400, "\"type\" must be Listing or Building");
                    return;
                }
            }
            const std::optional<Ordered> found = ordered(request, response);
            if (!found)
                return;
            const std::vector<TaggedItemsView::Item>& items = found->order->items;
            std::vector<TaggedItemsView::Item> chosen;
            for (const TaggedItemsView::Item& item : items)
                if (!onlyKind || item.first == *onlyKind)
                    chosen.push_back(item);
            const size_t size = size_t(std::min<std::int64_t>(*pageSize, kItemsAPage));
            const size_t first = size_t(*page - 1) * size;
            const std::vector<TaggedItemsView::Item> shown(
                chosen.begin() + std::ptrdiff_t(std::min(first, chosen.size())),
                chosen.begin() + std::ptrdiff_t(std::min(first + size, chosen.size())));
            const std::ptrdiff_t listings = found->order->listings;
            sendMarketText(request, response,
                itemsText(db, *found->view, found->visibility, found->broker, request.userId, shown, "{\"taggables\":",
                    ",\"total_buildings\":" + std::to_string(std::ptrdiff_t(items.size()) - listings)
                        + ",\"total_listings\":" + std::to_string(listings) + "}"));
        });

    // Two forms: with "fields" only where the items are (kinds "Property"/"Building"); otherwise the items.
    router.add(
        "GET", "/api/v2/tags/items", { Access::User },
        [&context, &db, ordered](const ApiRequest& request, httplib::Response& response) {
            if (request.queryValue("fields")) {
                const MarketSearch::Visibility visibility = visibilityFor(request, context);
                const std::vector<TaggedItem> items
                    = taggedItems(db, visibility, request.userId, queryValues(request, "tags[]"));
                QJsonArray taggables;
                for (const TaggedItem& item : items) {
                    QJsonObject located {
                        { "id", double(item.id) },
                        { "type", item.kind == Kind::building ? "Building" : "Property" },
                    };
                    if (const auto location = locationOf(item.doc(visibility))) {
                        located["latitude"] = location->first;
                        located["longitude"] = location->second;
                    }
                    taggables.append(located);
                }
                sendJson(response, 200, QJsonObject { { "taggables", taggables }, { "total", double(items.size()) } });
                return;
            }
            const auto page = boundedQueryNumber(request, "current_page", 1, 1, 1000000);
            const auto pageSize = boundedQueryNumber(request, "page_size", kLargestPage, 1, kLargestPage);
            if (!page || !pageSize) {
                sendError(
                    response, 400, "\"current_page\" and \"page_size\" must be whole numbers (page_size up to 2000)");
                return;
            }
            const std::optional<Ordered> found = ordered(request, response);
            if (!found)
                return;
            const std::vector<TaggedItemsView::Item>& items = found->order->items;
            const size_t size = size_t(std::min<std::int64_t>(*pageSize, kItemsAPage));
            const size_t first = std::min(items.size(), size_t(*page - 1) * size);
            const std::vector<TaggedItemsView::Item> shown(items.begin() + std::ptrdiff_t(first),
                items.begin() + std::ptrdiff_t(std::min(items.size(), first + size)));
            sendMarketText(request, response,
                itemsText(db, *found->view, found->visibility, found->broker, request.userId, shown, "{\"taggables\":",
                    ",\"total\":" + std::to_string(items.size()) + "}"));
        });

}

} // namespace

std::vector<Migration> tagMigrations()
{
    return {
        { 3, "tags and taggings", R"sql(
            -- Tags belong to one user; names are unique per user.
            CREATE TABLE tags (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                user_id INTEGER NOT NULL,
                name TEXT NOT NULL,
                context TEXT NOT NULL DEFAULT 'tag',
                alert INTEGER NOT NULL DEFAULT 0,
                client_id INTEGER,
                created_at TEXT NOT NULL,
                UNIQUE (user_id, name)
            );
            -- A listing or building under a tag, by the record's id.
            CREATE TABLE taggings (
                tag_id INTEGER NOT NULL,
                taggable_type TEXT NOT NULL CHECK (taggable_type IN ('Listing', 'Building')),
                taggable_id INTEGER NOT NULL,
                created_at TEXT NOT NULL,
                PRIMARY KEY (tag_id, taggable_type, taggable_id)
            );
            CREATE INDEX taggings_item ON taggings(taggable_type, taggable_id);
        )sql" },
        // A tag's items with their dates straight from an index, rather than a row looked up for each of the
        // thousands a tag may carry.
        { 17, "taggings by tag with their dates", R"sql(
            CREATE INDEX taggings_by_tag ON taggings(tag_id, taggable_type, taggable_id, created_at);
        )sql" },
        // Tagged-items answers are kept between requests; this counter tells them when to be made again. It
        // counts the writes of everything they are made of but the listings (which have their own): tags,
        // taggings, buildings, and the accounts whose names shared tags show.
        { 18, "tag change counter for the kept tagged items", R"sql(
            CREATE TABLE tag_revision (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                revision INTEGER NOT NULL
            );
            INSERT INTO tag_revision (id, revision) VALUES (1, 0);
            CREATE TRIGGER tags_tag_revision_insert AFTER INSERT ON tags
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER tags_tag_revision_update AFTER UPDATE ON tags
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER tags_tag_revision_delete AFTER DELETE ON tags
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER taggings_tag_revision_insert AFTER INSERT ON taggings
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER taggings_tag_revision_update AFTER UPDATE ON taggings
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER taggings_tag_revision_delete AFTER DELETE ON taggings
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER buildings_tag_revision_insert AFTER INSERT ON buildings
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER buildings_tag_revision_update AFTER UPDATE ON buildings
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER buildings_tag_revision_delete AFTER DELETE ON buildings
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER users_tag_revision_insert AFTER INSERT ON users
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER users_tag_revision_update AFTER UPDATE OF doc ON users
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER users_tag_revision_delete AFTER DELETE ON users
                BEGIN UPDATE tag_revision SET revision = revision + 1 WHERE id = 1; END;
        )sql" },
    };
}

QJsonArray userTagsOnBuilding(
    Database& db, const MarketSearch::Visibility& visibility, std::int64_t userId, std::int64_t buildingId)
{
    if (userId <= 0)
        return {};
    return tagsOf(db, visibility,
        "g.user_id = ? AND g.id IN (SELECT tag_id FROM taggings WHERE taggable_type = ? AND taggable_id = ?)",
        { userId, kindText(Kind::building), buildingId });
}

std::map<std::int64_t, QJsonArray> userTagsOnListings(Database& db, const MarketSearch::Visibility& visibility,
    std::int64_t userId, const std::vector<std::int64_t>& listingIds)
{
    std::map<std::int64_t, QJsonArray> tags;
    if (userId <= 0 || listingIds.empty())
        return tags;
    std::vector<SqlValue> params { userId, userId, kindText(Kind::listing) };
    std::string ids;
    for (const std::int64_t id : listingIds) {
        ids += ids.empty() ? "?" : ",?";
        params.push_back(id);
    }
    std::vector<std::pair<std::int64_t, QJsonObject>> found;
    db.query(std::string("SELECT ") + kTagColumns + ", t.taggable_id FROM " + kTagSource
            + " JOIN taggings t ON t.tag_id = g.id WHERE " + kReadableTags
            + " AND t.taggable_type = ? AND t.taggable_id IN (" + ids + ") ORDER BY g.name, g.id",
        params, [&found](const SqlRow& row) {
            found.emplace_back(row.integer(7), tagJson(row));
            return true;
        });
    // A page of listings mostly carries the same few tags: each one's count is worked out once.
    TaggingCounts counts;
    for (auto& [id, tag] : found)
        tags[id].append(counted(std::move(tag), db, visibility, &counts));
    return tags;
}

namespace {

void registerTagReads(Router& router, ServerContext& context)
{
    Database& db = context.database;

    auto listTags = [&context, &db](const ApiRequest& request, httplib::Response& response) {
        sendJson(response, 200,
            tagsOf(db, visibilityFor(request, context), kReadableTags, { request.userId, request.userId }));
    };
    router.add("GET", "/tags", { Access::User }, listTags);
    router.add("GET", "/api/v2/tags/all", { Access::User }, listTags);

    // The tags of one item, named in the JSON body of the GET (query items are read when no body came).
    router.add("GET", "/api/v2/tags/tags_for_id", { Access::User },
        [&context, &db](const ApiRequest& request, httplib::Response& response) {
            // The contract's form is a JSON body on the GET; query items say the same, and fill what the
            // body leaves out.
            auto item = [&request](const char* key) {
                const QJsonValue inBody = request.body.value(QLatin1String(key));
                if (!inBody.isUndefined() && !inBody.isNull())
                    return inBody;
                const auto inQuery = request.queryValue(key);
                return inQuery ? QJsonValue(QString::fromStdString(*inQuery)) : QJsonValue();
            };
            const QJsonValue idValue = item("taggable_id");
            const QJsonValue typeValue = item("type");
            const auto id = positiveId(idValue);
            const auto kind = kindNamed(typeValue);
            if (!id || !kind) {
                sendError(response, 400, "\"taggable_id\" and \"type\" (Listing or Building) are required");
                return;
            }
            const MarketSearch::Visibility visibility = visibilityFor(request, context);
            if (!itemExists(db, visibility, *kind, *id)) {
                sendError(response, 404, "No such " + kindText(*kind));
                return;
            }
            sendJson(response, 200,
                tagsOf(db, visibility,
                    "g.user_id = ? AND g.id IN (SELECT tag_id FROM taggings WHERE taggable_type = ? AND taggable_id = "
                    "?)",
                    { request.userId, kindText(*kind), *id }));
        });
}

void registerTagging(Router& router, ServerContext& context)
{
    Database& db = context.database;

    // One name on (or off) several items of one kind; the tag is made when first used.
    router.add(
        "POST", "/tags/set_tag", { Access::User }, [&context, &db](const ApiRequest& request, httplib::Response& response) {
            const QJsonObject tag = request.body.value("tag").toObject();
            const auto kind = kindNamed(tag.value("type"));
            const auto ids = idList(tag.value("id"));
            const QJsonValue name = tag.value("name");
            const QJsonValue add = tag.value("add");
            if (!kind || !ids || !isUsableName(name) || !add.isBool()) {
                sendError(response, 400,
                    "Expected {\"tag\": {\"type\": Listing|Building, \"id\": [ids], \"name\": text, \"add\": bool}}");
                return;
            }
            const MarketSearch::Visibility visibility = visibilityFor(request, context);
            for (std::int64_t id : *ids) {
                if (!itemExists(db, visibility, *kind, id)) {
                    sendError(response, 404, "No such " + kindText(*kind) + ": " + std::to_string(id));
                    return;
                }
            }
            std::optional<std::int64_t> tagId = tagNamed(db, request.userId, name.toString());
            if (!tagId && !add.toBool()) {
                sendError(response, 404, "No such tag");
                return;
            }
            const bool done = db.transaction([&] {
                if (!tagId && !(tagId = createTag(db, request.userId, name.toString(), "tag")))
                    return false;
                for (std::int64_t id : *ids) {
                    const bool ok = add.toBool()
                        ? tagItem(db, *tagId, *kind, id)
                        : db.execute("DELETE FROM taggings WHERE tag_id = ? AND taggable_type = ? "
                                     "AND taggable_id = ?",
                            { *tagId, kindText(*kind), id });
                    if (!ok)
                        return false;
                }
                return true;
            });
            if (!done) {
                sendError(response, 500, "The tag could not be changed");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true }, { "tag_id", double(*tagId) } });
        });

    // The complete list of tag names of one item: missing tags are made, tags left out come off it.
    router.add(
        "POST", "/tags/add_tag", { Access::User }, [&context, &db](const ApiRequest& request, httplib::Response& response) {
            const QJsonObject tag = request.body.value("tag").toObject();
            const auto kind = kindNamed(tag.value("type"));
            const auto id = positiveId(tag.value("id"));
            const QJsonValue names = tag.value("tags");
            bool namesValid = names.isArray();
            for (const QJsonValue& name : names.toArray())
                namesValid = namesValid && isUsableName(name);
            if (!kind || !id || !namesValid) {
                sendError(
                    response, 400, "Expected {\"tag\": {\"type\": Listing|Building, \"id\": text, \"tags\": [names]}}");
                return;
            }
            if (!itemExists(db, visibilityFor(request, context), *kind, *id)) {
                sendError(response, 404, "No such " + kindText(*kind));
                return;
            }
            const bool done = db.transaction([&] {
                std::set<std::int64_t> keep;
                for (const QJsonValue& name : names.toArray()) {
                    auto tagId = tagNamed(db, request.userId, name.toString());
                    if (!tagId && !(tagId = createTag(db, request.userId, name.toString(), "tag")))
                        return false;
                    if (!tagItem(db, *tagId, *kind, *id))
                        return false;
                    keep.insert(*tagId);
                }
                std::vector<std::int64_t> drop;
                db.query("SELECT t.tag_id FROM taggings t JOIN tags g ON g.id = t.tag_id WHERE g.user_id = ? AND "
                         "t.taggable_type = ? AND t.taggable_id = ?",
                    { request.userId, kindText(*kind), *id }, [&](const SqlRow& row) {
                        if (!keep.count(row.integer(0)))
                            drop.push_back(row.integer(0));
                        return true;
                    });
                for (std::int64_t tagId : drop) {
                    if (!db.execute("DELETE FROM taggings WHERE tag_id = ? AND taggable_type = ? AND taggable_id = ?",
                            { tagId, kindText(*kind), *id }))
                        return false;
                }
                return true;
            });
            if (!done) {
                sendError(response, 500, "The tags could not be changed");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true } });
        });
}

void registerTagEdits(Router& router, ServerContext& context)
{
    Database& db = context.database;

    // A new tag under a new name with the items of one of the user's tags.
    router.add(
        "POST", "/tags/copy_tag/", { Access::User }, [&db](const ApiRequest& request, httplib::Response& response) {
            const QJsonObject tag = request.body.value("tag").toObject();
            const QJsonValue name = tag.value("name");
            const QJsonValue newName = tag.value("new_name");
            if (!name.isString() || !isUsableName(newName)) {
                sendError(response, 400, "Expected {\"tag\": {\"context\", \"name\": text, \"new_name\": text}}");
                return;
            }
            auto source = db.queryOne("SELECT id, context FROM tags WHERE user_id = ? AND name = ?",
                { request.userId, name.toString().toStdString() });
            if (!source) {
                const bool shared = db.queryOne("SELECT 1 FROM tags WHERE client_id = ? AND user_id <> ? AND name = ?",
                    { request.userId, request.userId, name.toString().toStdString() })
                                        .has_value();
                sendError(response, shared ? 403 : 404, shared ? kSharedTagRefusal : "No such tag");
                return;
            }
            if (tagNamed(db, request.userId, newName.toString())) {
                sendError(response, 409, "A tag of that name exists");
                return;
            }
            std::optional<std::int64_t> copy;
            const bool done = db.transaction([&] {
                copy = createTag(db, request.userId, newName.toString(), source->text(1));
                return copy
                    && db.execute(std::string("INSERT INTO taggings (tag_id, taggable_type, taggable_id, created_at) "
                                              "SELECT ?, taggable_type, taggable_id, ")
                            + kNow + " FROM taggings WHERE tag_id = ?",
                        { *copy, source->integer(0) });
            });
            if (!done || !copy) {
                sendError(response, 500, "The tag could not be copied");
                return;
            }
            sendJson(response, 200, QJsonObject { { "success", true }, { "tag_id", double(*copy) } });
        });

    // Rename and switch alerts of one of the user's own tags.
    router.add("PATCH", "/tags/:id", { Access::User },
        [&context, &db](const ApiRequest& request, httplib::Response& response) {
            const auto id = positiveId(request.param("id"));
            if (id && isSharedWith(db, request.userId, *id)) {
                sendError(response, 403, kSharedTagRefusal);
                return;
            }
            if (!id || !ownsTag(db, request.userId, *id)) {
                sendError(response, 404, "No such tag");
                return;
            }
            const QJsonValue name = request.body.value("name");
            const QJsonValue alert = request.body.value("alert");
            if ((request.body.contains("name") && !isUsableName(name))
                || (request.body.contains("alert") && !alert.isBool())) {
                sendError(response, 400, "\"name\" must be a text and \"alert\" a boolean");
                return;
            }
            if (name.isString()) {
                const auto holder = tagNamed(db, request.userId, name.toString());
                if (holder && *holder != *id) {
                    sendError(response, 409, "A tag of that name exists");
                    return;
                }
                db.execute("UPDATE tags SET name = ? WHERE id = ?", { name.toString().toStdString(), *id });
            }
            if (alert.isBool())
                db.execute("UPDATE tags SET alert = ? WHERE id = ?", { std::int64_t(alert.toBool() ? 1 : 0), *id });
            const QJsonArray tags = tagsOf(db, visibilityFor(request, context), "g.id = ?", { *id });
            sendJson(response, 200, tags.isEmpty() ? QJsonObject() : tags.first().toObject());
        });

    // Shares a tag with a client account (the stand-in has no screen for it): {"client_id": int or null}.
    router.add("POST", "/__admin/tags/:id/client", { Access::Admin },
        [&db](const ApiRequest& request, httplib::Response& response) {
            const auto id = positiveId(request.param("id"));
            const QJsonValue client = request.body.value("client_id");
            if (!id || !(client.isNull() || (client.isDouble() && client.toDouble() == std::floor(client.toDouble())))) {
                sendError(response, 400, "A tag id and an integer \"client_id\" (or null) are needed");
                return;
            }
            if (client.isNull())
                db.execute("UPDATE tags SET client_id = NULL WHERE id = ?", { *id });
            else
                db.execute("UPDATE tags SET client_id = ? WHERE id = ?", { std::int64_t(client.toDouble()), *id });
            sendJson(response, 200, QJsonObject { { "success", true } });
        });

    router.add("DELETE", "/tags/:id", { Access::User }, [&db](const ApiRequest& request, httplib::Response& response) {
        const auto id = positiveId(request.param("id"));
        if (id && isSharedWith(db, request.userId, *id)) {
            sendError(response, 403, kSharedTagRefusal);
            return;
        }
        if (!id || !ownsTag(db, request.userId, *id)) {
            sendError(response, 404, "No such tag");
            return;
        }
        const bool done = db.transaction([&] {
            return db.execute("DELETE FROM taggings WHERE tag_id = ?", { *id })
                && db.execute("DELETE FROM tags WHERE id = ?", { *id });
        });
        if (!done) {
            sendError(response, 500, "The tag could not be deleted");
            return;
        }
        sendJson(response, 200, QJsonObject { { "success", true } });
    });
}

} // namespace

void registerTagEndpoints(Router& router, ServerContext& context)
{
    registerTagReads(router, context);
    registerTagging(router, context);
    registerTagEdits(router, context);
    registerItemRoutes(router, context);
}

} // namespace standin
