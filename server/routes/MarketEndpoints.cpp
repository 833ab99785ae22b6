#include "routes/MarketEndpoints.h"

#include "market/BuildingTypeahead.h"
#include "market/ListingAccess.h"
#include "market/MarketCharts.h"
#include "market/MarketSearch.h"
#include "seed/SampleMarket.h"
#include "market/SearchCriteria.h"
#include "routes/TagEndpoints.h"

#include "http/JsonReply.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace standin {

namespace {

constexpr int kMaxPageSize = 100;

std::optional<std::int64_t> parseId(const std::string& text)
{
    std::int64_t id = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id <= 0)
        return std::nullopt;
    return id;
}

std::optional<std::int64_t> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<std::int64_t>(number);
}

SqlValue optionalInteger(const std::optional<std::int64_t>& value)
{
    return value ? SqlValue(*value) : SqlValue(nullptr);
}

SqlValue optionalText(const QJsonValue& value)
{
    return value.isString() ? SqlValue(value.toString().toStdString()) : SqlValue(nullptr);
}

// Market answers carry photo addresses stored on a placeholder origin; they go out on the origin the
// client used, so the same stored documents serve any address the server is reached at.
template<class Body> void sendMarketJson(const ApiRequest& request, httplib::Response& response, const Body& body)
{
    sendMarketText(request, response, QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString());
}

std::optional<QJsonObject> buildingById(Database& db, std::int64_t id)
{
    auto row = db.queryOne("SELECT doc FROM buildings WHERE id = ?", { id });
    if (!row)
        return std::nullopt;
    return parseObjectText(row->text(0));
}

// A building document keeps short forms of its listings, written when the market was seeded; what moves on
// since (the open houses, which the stand-in moves on week by week), what a row words its status by (the
// record of a closing) and the monthly figures a listing's header shows beside its price are taken from each
// listing's own document as it is now, so that a building's rows read as the results list's rows of the same
// listings do, and a listing opened from them shows what it shows opened from the results.
QJsonObject withListingsAsTheyAre(Database& db, QJsonObject building)
{
    static const char* const kKeys[] = { "active_and_in_contract_listings", "past_listings" };
    static const char* const kCarried[] = { "open_house_dates", "recorded_closing_url", "monthly_payment", "hoa_fee",
        "real_estate_tax", "listing_price_per_sqft" };
    static const std::string kQuery = [] {
        std::string columns;
        for (const char* carried : kCarried)
            columns += std::string(columns.empty() ? "" : ", ") + "json_extract(doc, '$." + carried + "')";
        return "SELECT " + columns + " FROM listings WHERE id = ?";
    }();
    for (const char* key : kKeys) {
        const QJsonValue value = building.value(key);
        if (!value.isArray() || value.toArray().isEmpty())
            continue;
        QJsonArray listings = value.toArray();
        for (qsizetype i = 0; i < listings.size(); ++i) {
            QJsonObject listing = listings.at(i).toObject();
            const QJsonValue id = listing.value("id");
            if (!id.isDouble())
                continue;
            const auto row = db.queryOne(kQuery, { static_cast<std::int64_t>(id.toDouble()) });
            if (!row)
                continue;
            for (int c = 0; c < int(std::size(kCarried)); ++c) {
                const SqlValue& column = row->value(size_t(c));
                QJsonValue carried(QJsonValue::Undefined);
                if (const auto* whole = std::get_if<std::int64_t>(&column))
                    carried = qint64(*whole);
                else if (const auto* number = std::get_if<double>(&column))
                    carried = *number;
                else if (const auto* text = std::get_if<std::string>(&column); text && !text->empty())
                    carried = c == 0 ? QJsonValue(QJsonDocument::fromJson(QByteArray::fromStdString(*text)).array())
                                     : QJsonValue(QString::fromStdString(*text));
                if (carried.isUndefined())
                    listing.remove(kCarried[c]);
                else
                    listing.insert(kCarried[c], carried);
            }
            listings[i] = listing;
        }
        building.insert(key, listings);
    }
    return building;
}

std::optional<QJsonObject> buildingBySlug(Database& db, const std::string& slug)
{
    auto row = db.queryOne("SELECT doc FROM buildings WHERE slug = ?", { slug });
    if (!row)
        return std::nullopt;
    return parseObjectText(row->text(0));
}

QJsonValue sortValue(const QJsonObject& doc, const QString& field)
{
    // The search API's names for the price and the stored document's.
    if (field == QLatin1String("listing_price") && !doc.contains(field))
        return doc.value("price");
    if (field == QLatin1String("beds"))
        return doc.value("num_bedrooms");
    if (field == QLatin1String("baths"))
        return doc.value("num_baths");
    return doc.value(field);
}

struct SortColumn
{
    QString field;
    bool descending = false;
};

// One value of a document field a hit sorts by, made ready to compare (numbers by value, anything else by
// its text, absent values last whatever the direction) without converting it again for every comparison.
struct SortKey
{
    explicit SortKey(const QJsonValue& value)
        : missing(value.isUndefined() || value.isNull())
        , isNumber(value.isDouble())
        , number(value.toDouble())
        , text(missing || isNumber ? QString() : value.toVariant().toString())
    {
    }
    // The text a number compares by against a text.
    QString asText() const { return isNumber ? QJsonValue(number).toVariant().toString() : text; }
    bool missing;
    bool isNumber;
    double number;
    QString text;
};

int compareKeys(const SortKey& a, const SortKey& b)
{
    if (a.missing || b.missing)
        return a.missing == b.missing ? 0 : (a.missing ? 1 : -1);
    if (a.isNumber && b.isNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (!a.isNumber && !b.isNumber)
        return QString::compare(a.text, b.text);
    return QString::compare(a.asText(), b.asText());
}

// A search-index hit as it is sorted: its id and its values of the sort columns, in their order.
struct SortedHit
{
    std::int64_t id = 0;
    std::vector<SortKey> values;
};

// The document field a sort column reads (the search API's names for the number of rooms).
QString sortedField(const QString& field)
{
    if (field == QLatin1String("beds"))
        return QStringLiteral("num_bedrooms");
    if (field == QLatin1String("baths"))
        return QStringLiteral("num_baths");
    return field;
}

// Whether the market keeps a listing's value of the column's field (MarketSearch::Visibility::storedSortValue).
bool isKeptSortField(const QString& field)
{
    static const QStringList kept { "id", "list_date", "listing_price", "bbl", "num_bedrooms", "num_baths",
        "num_rooms", "price" };
    return kept.contains(sortedField(field));
}

SortedHit sortedHit(std::int64_t id, const QJsonObject& doc, const std::vector<SortColumn>& columns)
{
    SortedHit hit { id, {} };
    for (const SortColumn& column : columns)
        hit.values.emplace_back(sortValue(doc, column.field));
    return hit;
}

// The same values from what the market keeps of the listing, without its document.
SortedHit sortedHit(std::int64_t id, const MarketSearch::Visibility& market, const std::vector<SortColumn>& columns)
{
    SortedHit hit { id, {} };
    for (const SortColumn& column : columns) {
        const QString field = sortedField(column.field);
        if (field == QLatin1String("id")) {
            hit.values.emplace_back(QJsonValue(static_cast<qint64>(id)));
            continue;
        }
        QJsonValue value = market.storedSortValue(id, field).value_or(QJsonValue(QJsonValue::Undefined));
        if (field == QLatin1String("listing_price") && value.isUndefined())
            value = market.storedSortValue(id, QStringLiteral("price")).value_or(QJsonValue(QJsonValue::Undefined));
        hit.values.emplace_back(value);
    }
    return hit;
}

int pagesFor(std::int64_t total, int perPage)
{
    return static_cast<int>((total + perPage - 1) / perPage);
}

// Upcoming: an open house that has not ended yet, or one whose times cannot be read.
bool isUpcoming(const QJsonObject& openHouse, const QDateTime& now)
{
    const QJsonValue end
        = openHouse.value("end_time").isString() ? openHouse.value("end_time") : openHouse.value("start_time");
    if (!end.isString())
        return true;
    QDateTime moment = QDateTime::fromString(end.toString(), "yyyy-MM-dd'T'HH:mm:ss.zzzt");
    if (!moment.isValid())
        moment = QDateTime::fromString(end.toString(), Qt::ISODateWithMs);
    if (!moment.isValid())
        moment = QDateTime::fromString(end.toString(), Qt::ISODate);
    return !moment.isValid() || moment >= now;
}

// One search-index hit: the asked fields as lists of their values (one for a plain value, every member
// for a list, as the index stores a multi-valued field), and the asked parts of the document.
QJsonObject hitFor(const QJsonObject& doc, const QJsonArray& fields, const QJsonArray& source, bool wholeSource)
{
    QJsonObject hit { { "_id", QString::number(doc.value("id").toInteger()) } };
    if (!fields.isEmpty()) {
        QJsonObject values;
        for (const QJsonValue& field : fields) {
            const QString name = field.toString();
            const QJsonValue value = doc.value(name);
            if (!name.isEmpty() && !value.isUndefined() && !value.isNull())
                values.insert(name, value.isArray() ? value : QJsonValue(QJsonArray { value }));
        }
        hit.insert("fields", values);
    }
    if (wholeSource) {
        hit.insert("_source", doc);
    } else if (!source.isEmpty()) {
        QJsonObject parts;
        for (const QJsonValue& key : source) {
            const QJsonValue value = doc.value(key.toString());
            if (!value.isUndefined())
                parts.insert(key.toString(), value);
        }
        hit.insert("_source", parts);
    }
    return hit;
}

// The one filter the app sends: {"filtered": {"filter": {"terms": {"id": [...]}}}} or {"term": {"slug": s}}.
struct IndexFilter
{
    std::optional<std::vector<std::int64_t>> ids;
    std::optional<QString> slug;
};

std::optional<IndexFilter> indexFilter(const QJsonObject& body, std::string& error)
{
    const QJsonObject filter = body.value("query").toObject().value("filtered").toObject().value("filter").toObject();
    IndexFilter result;
    if (filter.value("terms").isObject()) {
        const QJsonValue ids = filter.value("terms").toObject().value("id");
        if (!ids.isArray()) {
            error = "\"terms\" must hold \"id\" as a list";
            return std::nullopt;
        }
        std::vector<std::int64_t> list;
        for (const QJsonValue& id : ids.toArray()) {
            if (auto number = wholeNumber(id))
                list.push_back(*number);
        }
        result.ids = list;
    } else if (filter.value("term").isObject()) {
        const QJsonValue slug = filter.value("term").toObject().value("slug");
        if (!slug.isString()) {
            error = "\"term\" must hold \"slug\" as a text";
            return std::nullopt;
        }
        result.slug = slug.toString();
    } else {
        error = "\"query\" must be {\"filtered\": {\"filter\": {\"terms\"|\"term\": …}}}";
        return std::nullopt;
    }
    return result;
}

// The outline the map draws for a building.
QJsonObject polygonFor(const QJsonObject& building)
{
    const QString address = building.value("address").toString();
    return QJsonObject {
        { "id", building.value("id") },
        { "name", building.value("name").isString() ? building.value("name").toString() : address },
        { "type", QStringLiteral("building") },
        { "display_name",
            building.value("display_name").isString() ? building.value("display_name").toString() : address },
        { "address", address },
        { "color",
            building.value("color").isString() ? building.value("color").toString() : QStringLiteral("#2f6fd6") },
        { "coordinates",
            building.value("coordinates").isArray() || building.value("coordinates").isObject()
                ? building.value("coordinates")
                : QJsonValue(QJsonArray()) },
    };
}

// Stores the documents of a fixture list, each under its "id".
void storeDocuments(const ApiRequest& request, httplib::Response& response, ServerContext& context, bool listings)
{
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(request.http.body));
    if (!parsed.isArray()) {
        sendError(response, 400, "The body must be a JSON list of documents");
        return;
    }
    const QJsonArray documents = parsed.array();
    for (const QJsonValue& value : documents) {
        if (!value.isObject() || !wholeNumber(value.toObject().value("id"))
            || *wholeNumber(value.toObject().value("id")) <= 0) {
            sendError(response, 400, "Every document must be an object with a positive whole \"id\"");
            return;
        }
    }
    Database& db = context.database;
    std::string failure;
    // The stored listing texts, for the search to take in without reading the market again.
    std::vector<std::pair<std::int64_t, std::string>> storedListings;
    std::int64_t revisionBefore = 0;
    std::int64_t revisionAfter = 0;
    // Stored again under its id, a document replaces the old one; a slug another document holds is a
    // conflict.
    const bool stored = db.transaction([&] {
        revisionBefore = MarketSearch::revisionOf(db);
        for (const QJsonValue& value : documents) {
            QJsonObject doc = value.toObject();
            const std::int64_t id = *wholeNumber(doc.value("id"));
            bool ok = false;
            if (listings) {
                const QJsonValue price
                    = doc.value("listing_price").isDouble() ? doc.value("listing_price") : doc.value("price");
                storedListings.emplace_back(id, compactText(doc));
                ok = db.execute("INSERT INTO listings (id, slug, doc, price, status_code, list_date, building_id) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET slug = excluded.slug, "
                                "doc = excluded.doc, price = excluded.price, status_code = excluded.status_code, "
                                "list_date = excluded.list_date, building_id = excluded.building_id",
                    { id, optionalText(doc.value("slug")), storedListings.back().second,
                        optionalInteger(wholeNumber(price)), optionalInteger(wholeNumber(doc.value("status_code"))),
                        optionalText(doc.value("list_date")), optionalInteger(wholeNumber(doc.value("building_id"))) });
            } else {
                // The building record always carries its recorded sales, possibly none.
                if (!doc.value("historicals").isArray())
                    doc.insert("historicals", QJsonArray());
                ok = db.execute("INSERT INTO buildings (id, slug, doc) VALUES (?, ?, ?) "
                                "ON CONFLICT(id) DO UPDATE SET slug = excluded.slug, doc = excluded.doc",
                    { id, optionalText(doc.value("slug")), compactText(doc) });
            }
            if (!ok) {
                failure = db.lastErrorWasConstraint() ? "Two documents share a slug" : db.lastError();
                return false;
            }
        }
        revisionAfter = MarketSearch::revisionOf(db);
        return true;
    });
    if (!stored) {
        sendError(response, failure == "Two documents share a slug" ? 409 : 500,
            failure.empty() ? "Storing failed" : failure);
        return;
    }
    if (listings)
        context.market.listingsStored(revisionBefore, revisionAfter, std::move(storedListings));
    else
        marketBuildingsStored();
    sendJson(response, 200, QJsonObject { { "success", true }, { "count", static_cast<qint64>(documents.size()) } });
}

} // namespace

void sendMarketText(const ApiRequest& request, httplib::Response& response, std::string text)
{
    const std::string placeholder = std::string("\"") + kSamplePhotoOrigin;
    const std::string origin = "\"" + request.origin();
    // memmem rather than find: find stops at every quote of the text, a few in every ten characters.
    auto next = [&](size_t start) -> size_t {
        const void* found = memmem(text.data() + start, text.size() - start, placeholder.data(), placeholder.size());
        return found ? size_t(static_cast<const char*>(found) - text.data()) : std::string::npos;
    };
    // One pass: a page of listings holds thousands of photo addresses, and replacing them one by one
    // would move the rest of the text each time. An origin no longer than the placeholder is written in
    // place (what is written never reaches what is still to be looked through): a page of 100 listings is
    // a megabyte, made by as many handlers as run at once, and a copy of it would be one more each.
    if (origin.size() <= placeholder.size()) {
        char* const base = text.data();
        size_t to = 0;
        size_t from = 0;
        for (size_t at = next(0); at != std::string::npos; at = next(from)) {
            std::memmove(base + to, base + from, at - from);
            to += at - from;
            std::memcpy(base + to, origin.data(), origin.size());
            to += origin.size();
            from = at + placeholder.size();
        }
        std::memmove(base + to, base + from, text.size() - from);
        text.resize(to + text.size() - from);
    } else {
        std::string rooted;
        rooted.reserve(text.size() + text.size() / 8);
        size_t from = 0;
        for (size_t at = next(0); at != std::string::npos; at = next(from)) {
            rooted.append(text, from, at - from);
            rooted += origin;
            from = at + placeholder.size();
        }
        rooted.append(text, from, std::string::npos);
        text = std::move(rooted);
    }
    response.status = 200;
    // Moved, not copied.
    response.set_content(std::string(), kJsonContentType);
    response.body = std::move(text);
}

std::string listingTextForCaller(
    Database& db, const MarketSearch::Visibility& visibility, bool broker, std::int64_t id)
{
    // A text made before is not read from the database again.
    return visibility.listingText(id, broker, [&]() -> std::string {
        const auto row = db.queryOne("SELECT doc FROM listings WHERE id = ?", { id });
        if (!row)
            return {};
        // A broker is given the stored text itself when nothing in it is hidden from them.
        if (broker && !visibility.carriesHiddenListings(id))
            return row->text(0);
        return compactText(listingForCaller(visibility.withoutHiddenListings(parseObjectText(row->text(0))), broker));
    });
}

namespace {

void registerFixtures(Router& router, ServerContext& context)
{
    router.add("POST", "/__admin/listings", { Access::Admin, false },
        [&context](const ApiRequest& request, httplib::Response& response) {
            storeDocuments(request, response, context, true);
        });
    router.add("POST", "/__admin/buildings", { Access::Admin, false },
        [&context](const ApiRequest& request, httplib::Response& response) {
            storeDocuments(request, response, context, false);
        });
}

void registerSearches(Router& router, ServerContext& context)
{
    // One search serves the list and the map alike: the same criteria, read from the JSON body of a
    // result page or from the query string of the located results, give the same listings.
    MarketSearch* search = &context.market;

    router.add("POST", "/search/fetch", { Access::Public },
        [&context, search](const ApiRequest& request, httplib::Response& response) {
            std::string error;
            const std::optional<SearchCriteria> criteria = criteriaFromBody(request.body, error);
            if (!criteria) {
                sendError(response, 400, error);
                return;
            }
            const SearchCaller caller = callerOf(request, context);
            const size_t first = size_t(criteria->page - 1) * size_t(criteria->perPage);
            const std::shared_ptr<const MarketSearch::Result> result = search->search(*criteria, caller);
            const std::vector<std::int64_t> ids = result->ids(first, size_t(criteria->perPage));
            const size_t matched = result->size();
            const MarketSearch::Visibility visibility = search->visibility(caller);
            const bool broker = callerIsBroker(request, context);
            const auto total = static_cast<std::int64_t>(matched);
            // A search that is not saved has no id of its own.
            const QJsonObject head { { "total_entries", static_cast<qint64>(total) },
                { "total_pages", pagesFor(total, criteria->perPage) }, { "id", 0 } };
            // Each listing is written on its own: nesting whole documents in one JSON array copies them over
            // and over.
            std::string text = "[" + compactText(head) + ",[";
            bool firstListing = true;
            // The caller's tags on the listings of the page, so a listing tagged shows it when it comes again.
            const std::map<std::int64_t, QJsonArray> tags
                = userTagsOnListings(context.database, visibility, optionalCaller(request, context).value_or(0), ids);
            for (const std::int64_t id : ids) {
                std::string listing = listingTextForCaller(context.database, visibility, broker, id);
                if (listing.empty())
                    continue; // not stored
                if (const auto tagged = tags.find(id); tagged != tags.end()) {
                    if (std::optional<std::string> withTags = withMembers(listing,
                            { { "tags", QJsonDocument(tagged->second).toJson(QJsonDocument::Compact).toStdString() } }))
                        listing = std::move(*withTags);
                }
                text += firstListing ? "" : ",";
                text += listing;
                firstListing = false;
            }
            text += "]]";
            sendMarketText(request, response, std::move(text));
        });

    // Every located result of a search: the map wants them all, whatever page the query names.
    router.add("GET", "/search/fetchall", { Access::Public },
        [&context, search](const ApiRequest& request, httplib::Response& response) {
            std::string error;
            const std::optional<SearchCriteria> criteria = criteriaFromQuery(request.query, error);
            if (!criteria) {
                sendError(response, 400, error);
                return;
            }
            const std::shared_ptr<const MarketSearch::Result> result
                = search->search(*criteria, callerOf(request, context));
            // Written out as QJsonDocument writes the same values, without first building a tree of
            // thousands of small objects (most of the time this answer took); once for each result.
            const std::shared_ptr<const std::string> text = result->text("located", [&result] {
                auto number = [](std::string& text, double value) {
                    text += std::isfinite(value)
                        ? QByteArray::number(value, 'g', QLocale::FloatingPointShortest).toStdString()
                        : std::string("null");
                };
                const std::vector<LocatedListing> located = result->located();
                std::string text = "[{\"total_entries\":" + std::to_string(result->size()) + "},[";
                text.reserve(text.size() + located.size() * 56);
                for (size_t i = 0; i < located.size(); ++i) {
                    text += i == 0 ? "{\"id\":" : ",{\"id\":";
                    text += std::to_string(located[i].id);
                    text += ",\"location\":[[";
                    number(text, located[i].latitude);
                    text += "],[";
                    number(text, located[i].longitude);
                    text += "]]}";
                }
                text += "]]";
                return text;
            });
            // Ids and positions only: no photo address to root on the client's origin.
            response.status = 200;
            response.set_content(*text, kJsonContentType);
        });

    router.add("GET", "/search/fetchids", { Access::Public },
        [&context, search](const ApiRequest& request, httplib::Response& response) {
            std::string error;
            const std::optional<SearchCriteria> criteria = criteriaFromQuery(request.query, error);
            if (!criteria) {
                sendError(response, 400, error);
                return;
            }
            QJsonArray ids;
            for (std::int64_t id : search->matchingIds(*criteria, callerOf(request, context)))
                ids.append(static_cast<qint64>(id));
            sendMarketJson(request, response, ids);
        });
}

void registerReportSearch(Router& router, ServerContext& context)
{
    router.add("POST", "/report/search", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QString index = request.body.value("index").toString();
            if (index != QLatin1String("listings") && index != QLatin1String("buildings")) {
                sendError(response, 400, "\"index\" must be \"listings\" or \"buildings\"");
                return;
            }
            std::string error;
            const std::optional<IndexFilter> filter = indexFilter(request.body, error);
            if (!filter) {
                sendError(response, 400, error);
                return;
            }
            const std::optional<std::int64_t> from = wholeNumber(request.body.value("from"));
            const std::optional<std::int64_t> size = wholeNumber(request.body.value("size"));
            if ((request.body.contains("from") && (!from || *from < 0))
                || (request.body.contains("size") && (!size || *size < 0 || *size > kMaxPageSize))) {
                sendError(response, 400, "\"from\" must be a whole number from 0 and \"size\" one from 0 to 100");
                return;
            }

            Database& db = context.database;
            const bool listings = index == QLatin1String("listings");
            const MarketSearch::Visibility visibility = context.market.visibility(callerOf(request, context));
            std::vector<SortColumn> sort;
            const QJsonObject sortObject = request.body.value("sort").toObject();
            for (auto it = sortObject.begin(); it != sortObject.end(); ++it)
                sort.push_back({ it.key(), it.value().toString() == QLatin1String("desc") });
            const std::string table = listings ? "listings" : "buildings";

            // The hits, each by its id and the values it sorts by: documents are read for the page alone,
            // so that a request naming thousands of listings holds none of them.
            std::vector<SortedHit> found;
            if (filter->slug) {
                db.query("SELECT id, doc FROM " + table + " WHERE slug = ?", { filter->slug->toStdString() },
                    [&](const SqlRow& row) {
                        const QJsonObject doc = parseObjectText(row.text(1));
                        if (!listings || visibility.isVisible(row.integer(0)))
                            found.push_back(sortedHit(row.integer(0), doc, sort));
                        return true;
                    });
            } else {
                std::vector<std::int64_t> ids = *filter->ids;
                std::sort(ids.begin(), ids.end());
                ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
                // Hidden listings are no hits, as if the index did not hold them.
                if (listings) {
                    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](std::int64_t id) { return !visibility.isVisible(id); }),
                        ids.end());
                }
                const bool kept = listings && std::all_of(sort.begin(), sort.end(), [&](const SortColumn& column) {
                    return isKeptSortField(column.field);
                });
                if (kept) {
                    found.reserve(ids.size());
                    for (const std::int64_t id : ids)
                        found.push_back(sortedHit(id, visibility, sort));
                } else {
                    // A field the market does not keep: each document is read in turn for its values
                    // alone, in one statement.
                    QJsonArray idList;
                    for (const std::int64_t id : ids)
                        idList.append(static_cast<qint64>(id));
                    db.query("SELECT id, doc FROM " + table + " WHERE id IN (SELECT value FROM json_each(?))",
                        { QJsonDocument(idList).toJson(QJsonDocument::Compact).toStdString() },
                        [&](const SqlRow& row) {
                            found.push_back(sortedHit(row.integer(0), parseObjectText(row.text(1)), sort));
                            return true;
                        });
                }
            }
            std::sort(found.begin(), found.end(), [&](const SortedHit& a, const SortedHit& b) {
                for (size_t c = 0; c < sort.size(); ++c) {
                    const SortKey& left = a.values[c];
                    const SortKey& right = b.values[c];
                    int order = compareKeys(left, right);
                    if (order != 0 && sort[c].descending && !left.missing && !right.missing)
                        order = -order;
                    if (order != 0)
                        return order < 0;
                }
                return a.id > b.id;
            });

            const bool broker = callerIsBroker(request, context);
            const QJsonArray fields = request.body.value("fields").toArray();
            const QJsonArray source = request.body.value("_source").toArray();
            QJsonArray hits;
            const std::int64_t first = from.value_or(0);
            const std::int64_t count = size.value_or(10);
            for (std::int64_t i = first; i < static_cast<std::int64_t>(found.size()) && i < first + count; ++i) {
                const auto row = db.queryOne("SELECT doc FROM " + table + " WHERE id = ?", { found[size_t(i)].id });
                if (!row)
                    continue;
                const QJsonObject stored = parseObjectText(row->text(0));
                const std::optional<QJsonObject> visible
                    = listings ? visibility.listing(stored) : visibility.withoutHiddenListings(stored);
                if (!visible)
                    continue;
                const QJsonObject doc = listingForCaller(*visible, broker);
                hits.append(listings ? hitFor(doc, fields, source, false)
                                     : hitFor(withListingsAsTheyAre(db, doc), {}, {}, true));
            }
            sendMarketJson(request, response,
                QJsonObject {
                    { "hits", QJsonObject { { "total", static_cast<qint64>(found.size()) }, { "hits", hits } } } });
        });
}

void registerListingRoutes(Router& router, ServerContext& context)
{
    // The calculator items ("k", "tax_rate", "deduction") change nothing in the stored record.
    router.add("GET", "/api/v3/listings/:id", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            const auto listing = id ? visibleListing(request, context, *id) : std::nullopt;
            if (!listing) {
                sendError(response, 404, "No such listing");
                return;
            }
            QJsonObject shown = listingForCaller(*listing, callerIsBroker(request, context));
            // The caller's own tags on it (and those shared with them), as on a page of results; a guest
            // has none.
            if (const std::optional<std::int64_t> user = optionalCaller(request, context)) {
                const MarketSearch::Visibility visibility = context.market.visibility(callerOf(request, context));
                shown["tags"] = userTagsOnListings(context.database, visibility, *user, { *id })[*id];
            }
            sendMarketJson(request, response, shown);
        });

    router.add("GET", "/api/listings/:id/upcoming_open_houses", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            const auto listing = id ? visibleListing(request, context, *id) : std::nullopt;
            if (!listing) {
                sendError(response, 404, "No such listing");
                return;
            }
            const QDateTime now = QDateTime::currentDateTimeUtc();
            QJsonArray upcoming;
            for (const QJsonValue& openHouse : listing->value("open_houses").toArray()) {
                if (openHouse.isObject() && isUpcoming(openHouse.toObject(), now))
                    upcoming.append(openHouse);
            }
            sendMarketJson(request, response, QJsonObject { { "open_houses", upcoming } });
        });

    // A stand-in estimate: the tax saving of the deductible share of the carrying cost, taken off the price.
    router.add("POST", "/listings/:id/calculate_with_params", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            const auto listing = id ? visibleListing(request, context, *id) : std::nullopt;
            if (!listing) {
                sendError(response, 404, "No such listing");
                return;
            }
            const QJsonValue k = request.body.value("k");
            const QJsonValue taxRate = request.body.value("tax_rate");
            const QJsonValue deduction = request.body.value("deduction");
            if (!k.isDouble() || !taxRate.isDouble() || !deduction.isDouble()) {
                sendError(response, 400, "\"k\", \"tax_rate\" and \"deduction\" must be numbers");
                return;
            }
            const QJsonValue priceValue = listing->value("listing_price").isDouble() ? listing->value("listing_price")
                                                                                     : listing->value("price");
            const double price = priceValue.toDouble();
            const double adjustments = std::round(-price * std::clamp(k.toDouble(), 0.0, 1.0)
                * std::clamp(taxRate.toDouble(), 0.0, 1.0) * std::clamp(deduction.toDouble(), 0.0, 1.0));
            sendJson(
                response, 200, QJsonObject { { "adjustments", adjustments }, { "adjusted", price + adjustments } });
        });
}

void registerBuildingRoutes(Router& router, ServerContext& context)
{
    router.add("POST", "/buildings/building_typeahead", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const QJsonValue query = request.body.value("query");
            if (!query.isString()) {
                sendError(response, 400, "\"query\" must be a text");
                return;
            }
            sendMarketJson(request, response,
                buildingTypeahead(
                    context.database, context.market.visibility(callerOf(request, context)), query.toString()));
        });

    router.add("GET", "/api/buildings/small/:id", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const auto id = parseId(request.param("id"));
            const auto building = id ? buildingById(context.database, *id) : std::nullopt;
            if (!building) {
                sendError(response, 404, "No such building");
                return;
            }
            sendMarketJson(request, response, polygonFor(*building));
        });

    router.add("GET", "/building/:idOrSlug", { Access::Public },
        [&context](const ApiRequest& request, httplib::Response& response) {
            const std::string slugFlag = request.queryValue("slug").value_or("0");
            if (slugFlag != "0" && slugFlag != "1") {
                sendError(response, 400, "\"slug\" must be 0 or 1");
                return;
            }
            const std::string key = request.param("idOrSlug");
            std::optional<QJsonObject> building;
            std::optional<std::int64_t> buildingId;
            if (slugFlag == "1") {
                building = buildingBySlug(context.database, key);
                if (const auto row = context.database.queryOne("SELECT id FROM buildings WHERE slug = ?", { key }))
                    buildingId = row->integer(0);
            } else if (const auto id = parseId(key)) {
                building = buildingById(context.database, *id);
                buildingId = id;
            }
            if (!building || !buildingId) {
                sendError(response, 404, "No such building");
                return;
            }
            const MarketSearch::Visibility visibility = context.market.visibility(callerOf(request, context));
            QJsonObject shown = withListingsAsTheyAre(context.database, visibility.withoutHiddenListings(*building));
            // The caller's own tags on the building, so a tag put on or taken off is there when it loads
            // again; a guest has none.
            const std::string token = request.http.get_header_value("authorization");
            const std::optional<std::int64_t> user
                = token.empty() ? std::nullopt : context.users.userForToken(token);
            shown["tags"] = userTagsOnBuilding(context.database, visibility, user.value_or(0), *buildingId);
            sendMarketJson(request, response, shown);
        });
}

void registerCharts(Router& router, ServerContext& context)
{
    // The two market-report charts of a listing or a building ("index" 0 and 1), computed from the market
    // as the caller may see it.
    for (const bool forBuilding : { false, true }) {
        router.add("POST", forBuilding ? "/report/building_graph" : "/report/listing_graph", { Access::Public },
            [&context, forBuilding](const ApiRequest& request, httplib::Response& response) {
                const QJsonValue idValue = request.body.value("property_id");
                const auto id = idValue.isString() ? parseId(idValue.toString().toStdString())
                    : idValue.isDouble()           ? parseId(std::to_string(qint64(idValue.toDouble())))
                                                   : std::nullopt;
                const QJsonValue index = request.body.value("index");
                if (!id || !index.isDouble() || (index.toDouble() != 0 && index.toDouble() != 1)) {
                    sendError(response, 400, "Expected {\"property_id\": id text, \"index\": 0|1}");
                    return;
                }
                const std::optional<QJsonObject> document
                    = forBuilding ? buildingById(context.database, *id) : visibleListing(request, context, *id);
                if (!document) {
                    sendError(response, 404, forBuilding ? "No such building" : "No such listing");
                    return;
                }
                const ChartReply reply
                    = detailScreenChart(context, callerOf(request, context), forBuilding, *document, index.toInt());
                if (reply.status != 200) {
                    sendError(response, reply.status, reply.error);
                    return;
                }
                sendMarketJson(request, response, reply.answer.toObject());
            });
    }
}

} // namespace

void registerMarketEndpoints(Router& router, ServerContext& context)
{
    registerFixtures(router, context);
    registerSearches(router, context);
    registerReportSearch(router, context);
    registerListingRoutes(router, context);
    registerBuildingRoutes(router, context);
    registerCharts(router, context);
}

std::vector<Migration> marketMigrations()
{
    return {
        { 2, "listings and buildings", R"sql(
            -- Documents as the listing and building endpoints answer them; the columns beside them are what
            -- searches filter and sort on.
            CREATE TABLE listings (
                id INTEGER PRIMARY KEY,
                slug TEXT UNIQUE,
                doc TEXT NOT NULL,
                price INTEGER,
                status_code INTEGER,
                list_date TEXT,
                building_id INTEGER
            );
            CREATE INDEX listings_price ON listings(price);
            CREATE INDEX listings_list_date ON listings(list_date);
            CREATE INDEX listings_building ON listings(building_id);
            CREATE TABLE buildings (
                id INTEGER PRIMARY KEY,
                slug TEXT UNIQUE,
                doc TEXT NOT NULL
            );
        )sql" },
    };
}

} // namespace standin
