#include "seed/SampleMarket.h"

#include "http/JsonReply.h"
#include "seed/DemoAccounts.h"
#include "market/MarketSearch.h"
#include "seed/SampleMarketGenerator.h"
#include "seed/SampleMarketPhotos.h"
#include "http/StartTrace.h"

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <memory>
#include <thread>
#include <vector>

namespace standin {

namespace {

std::string compact(const QJsonObject& document)
{
    return QJsonDocument(document).toJson(QJsonDocument::Compact).toStdString();
}

QJsonValue rerooted(const QJsonValue& value, const QString& placeholder, const QString& origin)
{
    if (value.isString()) {
        const QString text = value.toString();
        return text.startsWith(placeholder) ? QJsonValue(origin + text.mid(placeholder.size())) : value;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = rerooted(array.at(i), placeholder, origin);
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = rerooted(it.value(), placeholder, origin);
        return object;
    }
    return value;
}

// "<n>.png" with n from 1 to the largest picture number.
std::optional<int> pictureNumber(const std::string& file)
{
    const std::string suffix = ".png";
    if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    int number = 0;
    const char* end = file.data() + file.size() - suffix.size();
    auto [ptr, ec] = std::from_chars(file.data(), end, number);
    if (ec != std::errc() || ptr != end || file[0] == '0' || number < 1 || number > SampleMarketPhotos::kMaxNumber)
        return std::nullopt;
    return number;
}

std::optional<std::int64_t> photoOwnerId(const std::string& text)
{
    std::int64_t id = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id <= 0 || text[0] == '0')
        return std::nullopt;
    return id;
}

// Calls `make(i)` for every i below `count`, spread over the machine's cores. Making the sample market's
// documents is most of a seed's time (a large market took minutes on one core), and each document
// depends on its own index alone, so they are made side by side and stored by the one writer after.
template <typename Make>
void makeSideBySide(size_t count, const Make& make)
{
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++)
            make(i);
    };
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(workers, count); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

// One row of the listings table, made ahead of its insert.
struct ListingRow
{
    qint64 id = 0;
    std::string slug;
    std::string doc;
    qint64 price = 0;
    qint64 statusCode = 0;
    std::string listDate;
    qint64 buildingId = 0;
};

} // namespace

std::vector<Migration> sampleMarketMigrations()
{
    return {
        { 7, "sample market neighborhoods", R"sql(
            -- The generated city's neighborhoods: the document holds the boundary and the centre.
            CREATE TABLE sample_neighborhoods (
                id INTEGER PRIMARY KEY,
                name TEXT NOT NULL UNIQUE,
                area TEXT NOT NULL,
                city TEXT NOT NULL,
                doc TEXT NOT NULL
            );
        )sql" },
        // The app's link routes take slugs of letters and digits only. A market seeded before wrote them
        // with hyphens ("22-quay-road-4b-17"); they become what a seed writes now ("22quayroad4b17"), in
        // the column and in the record's own document. A slug another record already holds stays as it
        // was rather than stop the server from starting.
        { 12, "sample market slugs of letters and digits", R"sql(
            UPDATE OR IGNORE listings
                SET slug = replace(slug, '-', ''), doc = json_set(doc, '$.slug', replace(slug, '-', ''))
                WHERE slug LIKE '%-%';
            UPDATE OR IGNORE buildings
                SET slug = replace(slug, '-', ''), doc = json_set(doc, '$.slug', replace(slug, '-', ''))
                WHERE slug LIKE '%-%';
        )sql" },
        // The seeder generation that stored the market (one row).
        { 20, "sample market seeder generation", R"sql(
            CREATE TABLE sample_market_seed (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                version INTEGER NOT NULL
            );
        )sql" },
        // A market seeded before carried a fixed "next_open_house" text in each listing with open houses,
        // which named a past day once that day had gone; the app reads the next one from the dates.
        { 23, "sample market listings without a fixed next open house", R"sql(
            UPDATE listings SET doc = json_remove(doc, '$.next_open_house')
                WHERE json_type(doc, '$.next_open_house') IS NOT NULL;
        )sql" },
        // The day the stored market's open houses are laid out from (one row; none: the market's own day).
        { 25, "the day the sample market's open houses are laid out from", R"sql(
            CREATE TABLE sample_market_open_houses (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                day TEXT NOT NULL
            );
        )sql" },
    };
}

QDate sampleOpenHouseDay(const QDate& today)
{
    const QDate day = sampleMarketDay();
    const qint64 days = today.isValid() ? day.daysTo(today) : 0;
    return days > 0 ? day.addDays(days / 7 * 7) : day;
}

QDate sampleOpenHousesStoredDay(Database& database)
{
    const std::optional<SqlRow> row = database.queryOne("SELECT day FROM sample_market_open_houses WHERE id = 1");
    const QDate stored = row ? QDate::fromString(QString::fromStdString(row->text(0)), Qt::ISODate) : QDate();
    return stored.isValid() ? stored : sampleMarketDay();
}

namespace {

// A stored timestamp ("2026-12-06T11:00:00.000+0000") whose day lies `days` later; nothing for another text.
std::optional<QString> movedTimestamp(const QJsonValue& value, qint64 days)
{
    const QString text = value.toString();
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!day.isValid() || text.size() < 11 || text.at(10) != u'T')
        return std::nullopt;
    return day.addDays(days).toString(Qt::ISODate) + text.mid(10);
}

} // namespace

bool keepSampleOpenHousesAhead(
    Database& database, const QDate& today, std::string& error, int* moved, ListingsStored* stored)
{
    if (moved)
        *moved = 0;
    if (stored)
        *stored = ListingsStored();
    const QDate from = sampleOpenHousesStoredDay(database);
    const QDate to = sampleOpenHouseDay(today);
    const qint64 days = from.daysTo(to);
    if (days <= 0)
        return true;
    StartTrace trace;
    std::vector<std::pair<std::int64_t, std::string>> changed;
    const bool read = database.query(
        "SELECT id, doc FROM listings WHERE json_array_length(doc, '$.open_houses') > 0", {}, [&](const SqlRow& row) {
            changed.emplace_back(row.integer(0), row.text(1));
            return true;
        });
    if (!read) {
        error = "the sample market's open houses cannot be read: " + database.lastError();
        return false;
    }
    // Each document is moved on by itself, side by side: a third of the market has open houses.
    auto moveOn = [days](const std::string& text) {
        QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        QJsonArray openHouses = doc.value("open_houses").toArray();
        for (qsizetype i = 0; i < openHouses.size(); ++i) {
            QJsonObject openHouse = openHouses.at(i).toObject();
            const std::optional<QString> start = movedTimestamp(openHouse.value("start_time"), days);
            const std::optional<QString> end = movedTimestamp(openHouse.value("end_time"), days);
            if (!start || !end)
                continue;
            openHouse["start_time"] = *start;
            openHouse["end_time"] = *end;
            // Written as the seed writes it, so that the list of open houses and the badge read alike.
            const QDate day = QDate::fromString(start->left(10), Qt::ISODate);
            openHouse["date"] = QLocale(QLocale::English).toString(day, QStringLiteral("ddd, MMM d"));
            openHouses[i] = openHouse;
        }
        QJsonArray dates = doc.value("open_house_dates").toArray();
        for (qsizetype i = 0; i < dates.size(); ++i) {
            if (const std::optional<QString> date = movedTimestamp(dates.at(i), days))
                dates[i] = *date;
        }
        doc["open_houses"] = openHouses;
        doc["open_house_dates"] = dates;
        return compact(doc);
    };
    {
        const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
        const size_t share = (changed.size() + threads - 1) / threads;
        std::vector<std::thread> workers;
        for (size_t t = 0; t * share < changed.size(); ++t) {
            workers.emplace_back([&, t] {
                for (size_t i = t * share; i < std::min(changed.size(), (t + 1) * share); ++i)
                    changed[i].second = moveOn(changed[i].second);
            });
        }
        for (std::thread& worker : workers)
            worker.join();
    }
    trace.step("  open houses: " + std::to_string(changed.size()) + " listings' documents moved on");
    std::string failure;
    ListingsStored move;
    const bool written = database.transaction([&] {
        const std::int64_t revisionBefore = MarketSearch::revisionOf(database);
        for (const auto& [id, doc] : changed) {
            if (!database.execute("UPDATE listings SET doc = ? WHERE id = ?", { doc, id })) {
                failure = database.lastError();
                return false;
            }
        }
        if (!database.execute("INSERT OR REPLACE INTO sample_market_open_houses (id, day) VALUES (1, ?)",
                { to.toString(Qt::ISODate).toStdString() })) {
            failure = database.lastError();
            return false;
        }
        trace.step("  open houses: the documents stored");
        // What a start keeps of the market moves on with it: a copy left at the revision before would be
        // stale, and the first start of each week would read every document again before it answers. A copy
        // that cannot be moved is only read afresh.
        move.revisionBefore = revisionBefore;
        move.revisionAfter = MarketSearch::revisionOf(database);
        MarketSearch::carryKeptCopy(database, move.revisionBefore, move.revisionAfter, changed);
        trace.step("  open houses: the search's kept copy moved on");
        return true;
    });
    if (!written) {
        error = "the sample market's open houses cannot be moved on: "
            + (failure.empty() ? database.lastError() : failure);
        return false;
    }
    if (moved)
        *moved = static_cast<int>(changed.size());
    if (stored) {
        move.ids.reserve(changed.size());
        for (const auto& [id, doc] : changed)
            move.ids.push_back(id);
        *stored = std::move(move);
    }
    return true;
}

std::optional<int> sampleMarketSeedVersion(Database& database)
{
    const std::optional<SqlRow> listings = database.queryOne("SELECT COUNT(*) FROM listings");
    if (!listings || listings->integer(0) == 0)
        return std::nullopt;
    const std::optional<SqlRow> row = database.queryOne("SELECT version FROM sample_market_seed WHERE id = 1");
    return row ? static_cast<int>(row->integer(0)) : 1;
}

std::optional<std::string> staleMarketNotice(Database& database, const std::string& databasePath)
{
    const std::optional<int> version = sampleMarketSeedVersion(database);
    if (!version || *version >= kSampleMarketSeedVersion)
        return std::nullopt;
    return "veltmoor-server: the sample market in " + databasePath + " was generated by an earlier seeder ("
        + std::to_string(*version) + ", now " + std::to_string(kSampleMarketSeedVersion)
        + ") and is kept with its accounts, tags and discussions; to start from a fresh market, stop the server "
          "and delete "
        + databasePath + " and " + databasePath + ".demo-password";
}

bool assignDemoAgentListings(Database& database, std::string& error)
{
    std::vector<std::int64_t> active;
    database.query("SELECT id FROM listings WHERE status_code = 100 ORDER BY id", {}, [&active](const SqlRow& row) {
        active.push_back(row.integer(0));
        return true;
    });
    // Spread over the market rather than its first few ids, the same choice on every seed of one size.
    const size_t count = std::min<size_t>(kDemoAgentListingCount, active.size());
    // As every listing agent of the market is written: with a picture and the brokerage.
    constexpr std::int64_t demoAgentId = 4999;
    const QJsonObject demoAgent { { "id", qint64(demoAgentId) }, { "first_name", "Avery" }, { "last_name", "Agent" },
        { "initials", "AA" }, { "email", QString::fromLatin1(kDemoAgentEmail) }, { "phone", "(555) 010-4242" },
        { "agent_image", QString::fromLatin1(kSamplePhotoOrigin) + QStringLiteral("/photos/agent/%1/1.png").arg(demoAgentId) },
        { "brokerage_id", qint64(kDemoBrokerageId) },
        { "brokerage_name", sampleBrokerage(kDemoBrokerageId).value_or(QJsonObject()).value("name") } };
    for (size_t i = 0; i < count; ++i) {
        const std::int64_t id = active[i * active.size() / count];
        const std::optional<SqlRow> row = database.queryOne("SELECT doc FROM listings WHERE id = ?", { id });
        if (!row)
            continue;
        QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row->text(0))).object();
        QJsonArray agents = doc.value("agents").toArray();
        agents.append(demoAgent);
        doc.insert("agents", agents);
        if (!database.execute("UPDATE listings SET doc = ? WHERE id = ?",
                { QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString(), id })) {
            error = "the demo agent's listings cannot be stored: " + database.lastError();
            return false;
        }
    }
    return true;
}

bool seedSampleMarket(Database& database, int size, std::string& error, bool* seeded)
{
    if (size < 0) {
        error = "the sample market size must not be negative";
        return false;
    }
    const std::optional<SqlRow> existing = database.queryOne("SELECT COUNT(*) FROM listings");
    if (!existing) {
        error = "the listings cannot be counted: " + database.lastError();
        return false;
    }
    if (existing->integer(0) > 0)
        return true;

    const SampleMarketGenerator market(size);
    std::string failure;
    const bool stored = database.transaction([&] {
        for (const auto& neighborhood : market.neighborhoods()) {
            if (!database.execute("INSERT OR REPLACE INTO sample_neighborhoods (id, name, area, city, doc) "
                                  "VALUES (?, ?, ?, ?, ?)",
                    { neighborhood.id, neighborhood.name.toStdString(), neighborhood.group.toStdString(),
                        neighborhood.city.toStdString(), compact(neighborhood.doc) })) {
                failure = database.lastError();
                return false;
            }
        }
        // A building stored earlier under the same id gives way: the listings point at these.
        std::vector<QJsonObject> buildings(market.buildingCount());
        makeSideBySide(buildings.size(), [&](size_t i) { buildings[i] = market.building(i); });
        for (const QJsonObject& building : buildings) {
            if (!database.execute("INSERT OR REPLACE INTO buildings (id, slug, doc) VALUES (?, ?, ?)",
                    { building.value("id").toInteger(), building.value("slug").toString().toStdString(),
                        compact(building) })) {
                failure = database.lastError();
                return false;
            }
        }
        buildings.clear();
        for (const QJsonValue& value : market.headerCaseBuildings()) {
            const QJsonObject building = value.toObject();
            if (!database.execute("INSERT OR REPLACE INTO buildings (id, slug, doc) VALUES (?, ?, ?)",
                    { building.value("id").toInteger(), building.value("slug").toString().toStdString(),
                        compact(building) })) {
                failure = database.lastError();
                return false;
            }
        }
        // In slices, so that a large market's documents are not all held at once.
        constexpr size_t kSlice = 1024;
        std::vector<ListingRow> rows;
        for (size_t first = 0; first < market.listingCount(); first += kSlice) {
            rows.assign(std::min(kSlice, market.listingCount() - first), ListingRow {});
            makeSideBySide(rows.size(), [&](size_t k) {
                const QJsonObject listing = market.listing(first + k);
                rows[k] = { listing.value("id").toInteger(), listing.value("slug").toString().toStdString(),
                    compact(listing), listing.value("listing_price").toInteger(),
                    listing.value("status_code").toInteger(), listing.value("list_date").toString().toStdString(),
                    listing.value("building_id").toInteger() };
            });
            for (const ListingRow& row : rows) {
                if (!database.execute("INSERT INTO listings (id, slug, doc, price, status_code, list_date, building_id) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        { row.id, row.slug, row.doc, row.price, row.statusCode, row.listDate, row.buildingId })) {
                    failure = database.lastError();
                    return false;
                }
            }
        }
        if (!database.execute("INSERT OR REPLACE INTO sample_market_seed (id, version) VALUES (1, ?)",
                { std::int64_t(kSampleMarketSeedVersion) })) {
            failure = database.lastError();
            return false;
        }
        // The demo agent gets listings of the market only here, at the first seed.
        return assignDemoAgentListings(database, failure);
    });
    if (!stored) {
        error = "the sample market could not be stored: " + (failure.empty() ? database.lastError() : failure);
        return false;
    }
    if (seeded)
        *seeded = true;
    return true;
}

QJsonObject withPhotoOrigin(const QJsonObject& document, const std::string& origin)
{
    return rerooted(document, QString::fromLatin1(kSamplePhotoOrigin), QString::fromStdString(origin)).toObject();
}

void registerPhotoEndpoints(Router& router, ServerContext&)
{
    auto photos = std::make_shared<SampleMarketPhotos>();
    // Public like any picture host, so image loaders need no token.
    router.add("GET", "/photos/:kind/:id/:file", { Access::Public },
        [photos](const ApiRequest& request, httplib::Response& response) {
            const std::optional<std::int64_t> id = photoOwnerId(request.param("id"));
            const std::optional<int> number = pictureNumber(request.param("file"));
            const std::optional<std::string> picture
                = id && number ? photos->png(request.param("kind"), *id, *number) : std::nullopt;
            if (!picture) {
                sendError(response, 404, "No such photo");
                return;
            }
            response.status = 200;
            response.set_header("Cache-Control", "max-age=86400");
            response.set_content(*picture, "image/png");
        });
}

} // namespace standin
