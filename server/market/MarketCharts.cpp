#include "market/MarketCharts.h"

#include "http/BodyReader.h"
#include "http/JsonReply.h"
#include "market/MarketSearch.h"
#include "market/PreparedMarket.h"
#include "market/SearchCriteria.h"
#include "market/ServerContext.h"
#include "http/StartTrace.h"

#include <QDataStream>
#include <QIODevice>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace standin {

namespace {

constexpr qint64 kDayMs = 86400000;

std::optional<double> numberOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

// A record's figure of one field, from its facts where they keep the field.
struct Figure
{
    explicit Figure(const QString& field)
        : name(field)
        , slot(RecordFacts::slotOf(field))
    {
    }
    std::optional<double> of(const MarketRecord& record) const
    {
        if (slot >= 0 && slot < RecordFacts::kFirstFlag && record.facts) {
            const double value = record.facts->values[slot];
            return std::isnan(value) ? std::nullopt : std::optional(value);
        }
        return numberOf(record.fields.value(name));
    }
    QString name;
    int slot;
};

QString groupOf(const MarketRecord& record)
{
    return record.facts ? record.facts->group : record.fields.value("property_group").toString();
}

// ---- Records ----

// The hit fields of every listing read so far, kept until the listings change: a chart or a piece's
// list reads thousands of listings, and their documents are far larger than their fields.
class ListingFieldCache
{
public:
    // The records of `ids` that `keep` takes, in the order of `ids`; an id that is not stored has none.
    // Only those taken are copied out: a search finds most of the market, a query keeps far fewer.
    template <typename Keep>
    std::vector<MarketRecord> fieldsOf(Database& database, const std::vector<std::int64_t>& ids, const Keep& keep)
    {
        const std::int64_t revision = MarketSearch::revisionOf(database);
        std::vector<std::int64_t> missing;
        std::vector<std::pair<size_t, MarketRecord>> kept; // with its place in `ids`
        std::unordered_map<std::int64_t, size_t> missingAt;
        {
            std::lock_guard lock(m_mutex);
            if (revision != m_revision) {
                m_fields.clear();
                m_revision = revision;
            }
            for (size_t i = 0; i < ids.size(); ++i) {
                auto known = m_fields.find(ids[i]);
                if (known != m_fields.end()) {
                    if (keep(known->second))
                        kept.emplace_back(i, known->second);
                } else {
                    missing.push_back(ids[i]);
                    missingAt.emplace(ids[i], i);
                }
            }
        }
        // Documents in batches: one statement per few hundred listings instead of one per listing.
        constexpr size_t kBatch = 500;
        std::vector<std::pair<std::int64_t, MarketRecord>> read;
        for (size_t start = 0; start < missing.size(); start += kBatch) {
            const size_t end = std::min(missing.size(), start + kBatch);
            std::string sql = "SELECT id, doc FROM listings WHERE id IN (";
            std::vector<SqlValue> params;
            for (size_t i = start; i < end; ++i) {
                sql += i == start ? "?" : ",?";
                params.emplace_back(missing[i]);
            }
            sql += ")";
            std::vector<std::pair<std::int64_t, QJsonObject>> batch;
            database.query(sql, params, [&](const SqlRow& row) {
                batch.emplace_back(row.integer(0), DetailQuery::hitFields(parseObjectText(row.text(1))));
                return true;
            });
            // What a listing's hit tells of its building: the block and lot its address sorts by, and the
            // years the building was built and altered.
            std::unordered_map<std::int64_t, QJsonObject> buildings;
            std::string buildingSql
                = "SELECT id, json_extract(doc, '$.block_and_lot'), json_extract(doc, '$.year_last_altered'), "
                  "json_extract(doc, '$.year_built') FROM buildings WHERE id IN (";
            std::vector<SqlValue> buildingIds;
            for (const auto& [id, fields] : batch) {
                const QJsonValue building = fields.value("building_id");
                if (!building.isDouble())
                    continue;
                buildingSql += buildingIds.empty() ? "?" : ",?";
                buildingIds.emplace_back(std::int64_t(building.toDouble()));
            }
            buildingSql += ")";
            if (!buildingIds.empty()) {
                database.query(buildingSql, buildingIds, [&](const SqlRow& row) {
                    QJsonObject facts;
                    if (const auto bbl = DetailQuery::bblOf(QJsonValue(QString::fromStdString(row.text(1)))))
                        facts.insert("bbl", *bbl);
                    if (!row.isNull(2))
                        facts.insert("year_last_altered", double(row.integer(2)));
                    if (!row.isNull(3))
                        facts.insert("year_built", double(row.integer(3)));
                    buildings.emplace(row.integer(0), facts);
                    return true;
                });
            }
            for (auto& [id, fields] : batch) {
                const auto building = buildings.find(std::int64_t(fields.value("building_id").toDouble(-1)));
                if (building != buildings.end()) {
                    for (auto it = building->second.begin(); it != building->second.end(); ++it) {
                        if (!fields.contains(it.key()))
                            fields.insert(it.key(), it.value());
                    }
                }
                auto facts = std::make_shared<const RecordFacts>(RecordFacts::of(fields));
                read.emplace_back(id, MarketRecord { id, std::move(fields), std::move(facts) });
            }
        }
        if (!read.empty()) {
            std::lock_guard lock(m_mutex);
            for (auto& [id, record] : read) {
                if (m_revision == revision)
                    m_fields.emplace(id, record);
                if (keep(record))
                    kept.emplace_back(missingAt.at(id), std::move(record));
            }
            std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        std::vector<MarketRecord> found;
        found.reserve(kept.size());
        for (auto& entry : kept)
            found.push_back(std::move(entry.second));
        return found;
    }

    // Every record read so far, and the listings' revision they are of.
    std::pair<std::int64_t, std::vector<MarketRecord>> all()
    {
        std::lock_guard lock(m_mutex);
        std::vector<MarketRecord> records;
        records.reserve(m_fields.size());
        for (const auto& [id, record] : m_fields)
            records.push_back(record);
        return { m_revision, std::move(records) };
    }
    // Takes `records` as what the listings at `revision` hold, in place of what was read.
    void adopt(std::int64_t revision, std::vector<MarketRecord> records)
    {
        std::lock_guard lock(m_mutex);
        m_fields.clear();
        m_revision = revision;
        for (MarketRecord& record : records)
            m_fields.emplace(record.id, std::move(record));
    }

private:
    std::mutex m_mutex;
    std::int64_t m_revision = -1;
    std::unordered_map<std::int64_t, MarketRecord> m_fields;
};

// The charts' records may be prepared on a thread of their own while the server already answers (a start
// answers the search and the sign-in before they are read): what reads them waits until they are.
class PreparationGate
{
public:
    void enter()
    {
        std::lock_guard lock(m_mutex);
        ++m_underWay;
    }
    void leave()
    {
        {
            std::lock_guard lock(m_mutex);
            --m_underWay;
        }
        m_done.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [this] { return m_underWay == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_underWay = 0;
};

PreparationGate& preparationGate()
{
    static PreparationGate gate;
    return gate;
}

ListingFieldCache& listingFieldCache()
{
    static ListingFieldCache cache;
    return cache;
}

// A recorded sale or a townhouse with what the state's criteria and the visibility rule read of it.
struct BuildingRecord
{
    MarketRecord record;
    std::int64_t building = -1;
    std::int64_t neighborhood = -1;
    std::optional<std::pair<double, double>> location;
    int type = -1;
    double price = std::nan("");
    QJsonObject owner; // sales: what names the listing it was ("listing_id") and whose that is
};

struct BuildingRecords
{
    std::vector<BuildingRecord> sales;
    std::vector<BuildingRecord> houses;
};

std::atomic<std::uint64_t> g_buildingGeneration { 1 };

// Every recorded sale and every townhouse of the stored buildings, read once and again after buildings
// are stored.
class BuildingRecordCache
{
public:
    std::shared_ptr<const BuildingRecords> current(Database& database)
    {
        const std::uint64_t generation = g_buildingGeneration.load();
        std::lock_guard lock(m_mutex);
        if (m_records && m_generation == generation)
            return m_records;
        auto records = std::make_shared<BuildingRecords>();
        // A sale is one record of the market however many buildings list it (buildings sharing a block
        // and lot list the same sales): the building of lowest id keeps it. Two sales are the same when
        // they are written alike, not merely under one id.
        std::unordered_set<std::string> salesSeen;
        database.query("SELECT id, doc FROM buildings ORDER BY id", {}, [&](const SqlRow& row) {
            const QJsonObject building = parseObjectText(row.text(1));
            BuildingRecord base;
            base.building = row.integer(0);
            base.neighborhood = std::int64_t(numberOf(building.value("neighborhood_id")).value_or(-1));
            const QJsonArray point = building.value("location").toArray();
            const auto lat = numberOf(point.at(0));
            const auto lng = numberOf(point.at(1));
            if (point.size() >= 2 && lat && lng)
                base.location = std::make_pair(*lat, *lng);
            const int type = int(numberOf(building.value("property_type_code")).value_or(-1));
            if (type == 560 || type == 580) {
                BuildingRecord house = base;
                house.type = type;
                QJsonObject fields = DetailQuery::houseFields(building);
                auto facts = std::make_shared<const RecordFacts>(RecordFacts::of(fields));
                house.record = MarketRecord { base.building, std::move(fields), std::move(facts) };
                records->houses.push_back(std::move(house));
            }
            for (const QJsonValue& value : building.value("historicals").toArray()) {
                const QJsonObject sale = value.toObject();
                const auto id = numberOf(sale.value("id"));
                if (!value.isObject() || !id
                    || !salesSeen.insert(QJsonDocument(sale).toJson(QJsonDocument::Compact).toStdString()).second)
                    continue;
                BuildingRecord record = base;
                record.type = int(numberOf(sale.value("property_type_code")).value_or(-1));
                record.price = numberOf(sale.value("sale_price")).value_or(std::nan(""));
                QJsonObject fields = DetailQuery::saleFields(sale, building);
                auto facts = std::make_shared<const RecordFacts>(RecordFacts::of(fields));
                record.record = MarketRecord { std::int64_t(*id), std::move(fields), std::move(facts) };
                for (const char* key : { "listing_id", "brokerage_id", "private", "brokerage_scope", "status_code" }) {
                    if (sale.contains(QLatin1String(key)))
                        record.owner.insert(QLatin1String(key), sale.value(QLatin1String(key)));
                }
                records->sales.push_back(std::move(record));
            }
            return true;
        });
        m_records = std::move(records);
        m_generation = generation;
        return m_records;
    }

    // Takes `records` as what the buildings held at `generation`: a building stored since makes them
    // stale, and they are read again when next asked.
    void adopt(std::shared_ptr<const BuildingRecords> records, std::uint64_t generation)
    {
        std::lock_guard lock(m_mutex);
        m_records = std::move(records);
        m_generation = generation;
    }

private:
    std::mutex m_mutex;
    std::uint64_t m_generation = 0;
    std::shared_ptr<const BuildingRecords> m_records;
};

BuildingRecordCache& buildingRecordCache()
{
    static BuildingRecordCache cache;
    return cache;
}

// The state's place, building, type and price criteria, which narrow sales and houses.
bool withinPlaceAndType(const BuildingRecord& record, const SearchCriteria& criteria, bool byPrice)
{
    auto has = [](const auto& values, auto value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    if (!criteria.neighborhoods.empty() && !has(criteria.neighborhoods, record.neighborhood))
        return false;
    if (!criteria.boundaries.empty() || !criteria.buildingIds.empty()) {
        bool inArea = has(criteria.buildingIds, record.building);
        for (size_t i = 0; !inArea && record.location && i < criteria.boundaries.size(); ++i)
            inArea = criteria.boundaries[i].contains(record.location->first, record.location->second);
        if (!inArea)
            return false;
    }
    if (!criteria.propertyTypes.empty() && !has(criteria.propertyTypes, record.type))
        return false;
    if (byPrice && criteria.price.isSet()) {
        if (std::isnan(record.price) || (criteria.price.min && record.price < *criteria.price.min)
            || (criteria.price.max && record.price > *criteria.price.max))
            return false;
    }
    return true;
}

// ---- Dates and figures ----

QString timestampText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"))
        + QStringLiteral("+0000");
}

qint64 utcMs(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
}

// The value at `p` percent of sorted values, between ranks as the usual linear rule takes it.
double percentileOf(const std::vector<double>& sorted, double p)
{
    if (sorted.empty())
        return 0;
    const double rank = p / 100.0 * double(sorted.size() - 1);
    const auto below = size_t(std::floor(rank));
    const size_t above = std::min(sorted.size() - 1, below + 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (rank - double(below));
}

std::optional<double> medianOf(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    return percentileOf(values, 50);
}

qint64 whole(double value)
{
    return qint64(std::llround(value));
}

bool parseBeta(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    if (value.isString()) {
        // As a text's Boolean reading goes: a leading Y, T or non-zero digit, after blanks and a sign.
        QString text = value.toString().trimmed();
        if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')))
            text = text.mid(1);
        while (text.startsWith(QLatin1Char('0')))
            text = text.mid(1);
        return !text.isEmpty() && QStringLiteral("YyTt123456789").contains(text.at(0));
    }
    return false;
}

QJsonObject termClause(const QString& field, const QJsonValue& value)
{
    return QJsonObject { { "term", QJsonObject { { field, value } } } };
}

QJsonObject rangeClause(const QString& field, const QJsonObject& bounds)
{
    return QJsonObject { { "range", QJsonObject { { field, bounds } } } };
}

// ---- Charts ----

// One chart being computed: the template, the caller, the query every bucket's query starts from
// and the records that query finds.
class Chart
{
public:
    Chart(ServerContext& context, const SearchCaller& caller, ChartRequest request)
        : m_context(context)
        , m_caller(caller)
        , m_request(std::move(request))
    {
    }

    // Reads the records; false with the reason when the state cannot be read.
    bool load(std::string& error)
    {
        m_dateField = m_request.index == QLatin1String("listings") ? QStringLiteral("list_date")
            : m_request.index == QLatin1String("historicals")        ? QStringLiteral("sale_date")
                                                                       : QString();
        if (!m_dateField.isEmpty() && m_request.dated)
            m_baseClauses.append(rangeClause(m_dateField,
                QJsonObject { { "gte", timestampText(m_request.start) }, { "lte", timestampText(m_request.end) } }));
        if (m_request.category == QLatin1String("houses") && m_request.index != QLatin1String("houses"))
            m_baseClauses.append(termClause("property_group", "Townhouse"));
        if (m_request.category == QLatin1String("management"))
            m_baseClauses.append(termClause("agent_brokerage_ids", double(m_caller.brokerageId.value_or(-1))));
        const auto records = recordsFor(m_request.state, m_baseClauses, error);
        if (!records)
            return false;
        m_records = *records;
        return true;
    }

    // The whole data set in the template's range, the search's criteria left out.
    std::vector<MarketRecord> everything()
    {
        std::string error;
        return recordsFor(QJsonObject(), m_baseClauses, error).value_or(std::vector<MarketRecord>());
    }

    // A bucket's detail query: the base query with `clauses` added.
    QJsonObject query(const QJsonArray& clauses = {}, const QJsonObject& extra = {}) const
    {
        QJsonArray all = m_baseClauses;
        for (const QJsonValue& clause : clauses)
            all.append(clause);
        QJsonObject query { { "index", m_request.index }, { "state", m_request.state },
            { "additional_filters", QJsonObject { { "and", all } } } };
        if (!m_request.category.isEmpty())
            query.insert("category", m_request.category);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            query.insert(it.key(), it.value());
        return query;
    }

    // How each template of the catalogue is computed, by its chart type and chart:
    //   pie  "MustHave", "GarageMultiPie"   records with the feature of "field" ("T") and without ("F")
    //        "PropertyTypePie"              one piece per type group, counted
    //        "VolumePie"                    one piece per type group, the sum of the sale prices
    //        "BedroomsPie", "SizePie"       one piece per band of bedrooms or square feet
    //        "DaysOnMarketPie"              bands of days since listing, each carrying the median days
    //   bar  "Percentiles"                  the 10th, 25th, 50th, 75th and 90th percentiles of "field"
    //        "PropertyTypes"                townhouses, condos and co-ops, counted
    //        "Distribution", "Widths"       one bar per price band, per width band (under and over 24 ft)
    //        "Agents", "Brokerages"         one bar per agent of the caller's brokerage, per listing brokerage
    //   map                                 one bar per neighborhood with records
    //   figure                              the median of "field" over the search and over the whole data set
    //   premium                             median price, price per foot and per bedroom without and with the
    //                                       feature (or under and over 24 ft)
    //   trends "Stacked…"                   per year (the last ten) or quarter (the last twelve) by type, counts
    //                                       or dollar volume; "TopTen…" over each period's top tenth by price
    //          "TrendLine"                  the median of "field" per year (the last ten)
    //          "RangedTrendLine"            per quarter the median and each type's lowest and highest figure
    // A beta template, an unknown chart type or chart answers [].
    QJsonValue answer()
    {
        const QString& type = m_request.chartType;
        const QString& chart = m_request.chart;
        if (type == QLatin1String("pie")) {
            if (chart == QLatin1String("MustHave") || chart == QLatin1String("GarageMultiPie"))
                return twoPiecePie();
            if (chart == QLatin1String("VolumePie"))
                return groupPie(true);
            if (chart == QLatin1String("PropertyTypePie"))
                return groupPie(false);
            if (chart == QLatin1String("BedroomsPie"))
                return bandPie(bedroomBands());
            if (chart == QLatin1String("SizePie"))
                return bandPie(sizeBands());
            if (chart == QLatin1String("DaysOnMarketPie"))
                return daysOnMarketPie();
        } else if (type == QLatin1String("bar")) {
            if (chart == QLatin1String("Percentiles"))
                return percentiles(m_records, QJsonArray(), m_request.field);
            if (chart == QLatin1String("PropertyTypes"))
                return groupBars();
            if (chart == QLatin1String("Distribution"))
                return bandBars(priceBands(), "count");
            if (chart == QLatin1String("Widths"))
                return bandBars(widthBands(), "count");
            if (chart == QLatin1String("Agents"))
                return agentBars();
            if (chart == QLatin1String("Brokerages"))
                return brokerageBars();
        } else if (type == QLatin1String("map")) {
            return locationBars();
        } else if (type == QLatin1String("figure")) {
            return medians();
        } else if (type == QLatin1String("premium")) {
            return premium();
        } else if (type == QLatin1String("trends")) {
            if (chart.contains(QLatin1String("Stacked")))
                return stackedTrend();
            if (chart == QLatin1String("TrendLine"))
                return trendLine();
            if (chart == QLatin1String("RangedTrendLine"))
                return rangedTrendLine();
        }
        return QJsonArray();
    }

    // The percentile bars of `field` over `records` (those with a positive figure), whose pieces select
    // every record the bars were computed over.
    QJsonArray percentiles(const std::vector<MarketRecord>& records, const QJsonArray& clauses, const QString& field)
    {
        std::vector<double> values;
        const Figure figure(field);
        for (const MarketRecord& record : records) {
            if (const auto value = figure.of(record); value && *value > 0)
                values.push_back(*value);
        }
        std::sort(values.begin(), values.end());
        QJsonArray all = clauses;
        all.append(rangeClause(field, QJsonObject { { "gt", 0 } }));
        QJsonArray buckets;
        if (values.empty())
            return buckets;
        for (const double p : { 10.0, 25.0, 50.0, 75.0, 90.0 }) {
            buckets.append(QJsonObject { { "key", QString::number(p, 'f', 1) },
                { "value", whole(percentileOf(values, p)) }, { "count", qint64(values.size()) },
                { "detail_query", query(all, QJsonObject { { "percentile", p } }) },
                { "formats", QJsonArray { formatOf(field) } } });
        }
        return buckets;
    }

    const std::vector<MarketRecord>& records() const { return m_records; }
    const ChartRequest& request() const { return m_request; }

private:
    struct Band
    {
        QString key;
        QString field;
        std::optional<double> gte;
        std::optional<double> lt;

        bool holds(const MarketRecord& record) const
        {
            if (!figure)
                figure = std::make_shared<Figure>(field);
            const auto value = figure->of(record);
            return value && (!gte || *value >= *gte) && (!lt || *value < *lt);
        }
        mutable std::shared_ptr<Figure> figure;
        QJsonObject clause() const
        {
            QJsonObject bounds;
            if (gte)
                bounds.insert("gte", *gte);
            if (lt)
                bounds.insert("lt", *lt);
            return rangeClause(field, bounds);
        }
    };

    std::optional<std::vector<MarketRecord>> recordsFor(
        const QJsonObject& state, const QJsonArray& clauses, std::string& error) const
    {
        QJsonObject body { { "index", m_request.index }, { "state", state },
            { "additional_filters", QJsonObject { { "and", clauses } } } };
        const auto query = DetailQuery::read(body, error);
        if (!query)
            return std::nullopt;
        return marketRecords(m_context, m_caller, *query, error);
    }

    static QString formatOf(const QString& field)
    {
        if (field == QLatin1String("width"))
            return QStringLiteral("feet");
        if (field.contains(QLatin1String("price")))
            return QStringLiteral("dollar");
        return QStringLiteral("count");
    }

    std::vector<Band> bedroomBands() const
    {
        return { { "Studio", "num_bedrooms", 0, 1 }, { "1 Bed", "num_bedrooms", 1, 2 },
            { "2 Beds", "num_bedrooms", 2, 3 }, { "3 Beds", "num_bedrooms", 3, 4 },
            { "4+ Beds", "num_bedrooms", 4, std::nullopt } };
    }
    std::vector<Band> sizeBands() const
    {
        const QString field = m_request.field.isEmpty() ? QStringLiteral("above_area_square_ft") : m_request.field;
        return { { "Under 750ft", field, std::nullopt, 750 }, { "750-1,250ft", field, 750, 1250 },
            { "1,250-2,000ft", field, 1250, 2000 }, { "2,000ft+", field, 2000, std::nullopt } };
    }
    std::vector<Band> priceBands() const
    {
        const QString field = m_request.field.isEmpty() ? QStringLiteral("listing_price") : m_request.field;
        return { { "Under $500K", field, std::nullopt, 500000 }, { "$500K-$1M", field, 500000, 1000000 },
            { "$1M-$2M", field, 1000000, 2000000 }, { "$2M-$5M", field, 2000000, 5000000 },
            { "$5M+", field, 5000000, std::nullopt } };
    }
    static std::vector<Band> widthBands()
    {
        return { { "under24ft", "width", std::nullopt, 24 }, { "24ft+", "width", 24, std::nullopt } };
    }

    // Two pieces: the records with the template's feature ("T") and without it ("F").
    QJsonArray twoPiecePie() const
    {
        const QString& field = m_request.field;
        qint64 with = 0;
        qint64 without = 0;
        const int slot = RecordFacts::slotOf(field);
        for (const MarketRecord& record : m_records) {
            const QJsonValue value = slot >= RecordFacts::kFirstFlag && record.facts
                ? (std::isnan(record.facts->values[slot]) ? QJsonValue() : QJsonValue(record.facts->values[slot] == 1))
                : record.fields.value(field);
            if (value == QJsonValue(true))
                ++with;
            else if (value == QJsonValue(false))
                ++without;
        }
        return QJsonArray {
            QJsonObject { { "key", "T" }, { "value", with }, { "detail_query", query({ termClause(field, true) }) } },
            QJsonObject {
                { "key", "F" }, { "value", without }, { "detail_query", query({ termClause(field, false) }) } },
        };
    }

    // One piece per type group ("Co-Op", "Condo", "Townhouse", then "Rental" and "Other" when there are
    // any): counts, or the sum of the sale prices.
    QJsonArray groupPie(bool volume) const
    {
        std::map<QString, std::pair<qint64, double>> groups {
            { "Co-Op", { 0, 0 } }, { "Condo", { 0, 0 } }, { "Townhouse", { 0, 0 } } };
        const Figure salePrice(QStringLiteral("sale_price"));
        for (const MarketRecord& record : m_records) {
            const QString group = groupOf(record);
            if (group.isEmpty())
                continue;
            auto& [count, sum] = groups[group];
            ++count;
            sum += salePrice.of(record).value_or(0);
        }
        QJsonArray buckets;
        for (const char* name : { "Co-Op", "Condo", "Townhouse", "Rental", "Other" }) {
            const auto found = groups.find(QLatin1String(name));
            if (found == groups.end())
                continue;
            buckets.append(QJsonObject { { "key", QLatin1String(name) },
                { "value", volume ? whole(found->second.second) : found->second.first },
                { "detail_query", query({ termClause("property_group", QLatin1String(name)) }) } });
        }
        return buckets;
    }

    QJsonArray bandPie(const std::vector<Band>& bands) const
    {
        QJsonArray buckets;
        for (const Band& band : bands) {
            const auto count = std::count_if(
                m_records.begin(), m_records.end(), [&](const MarketRecord& r) { return band.holds(r); });
            buckets.append(QJsonObject {
                { "key", band.key }, { "value", qint64(count) }, { "detail_query", query({ band.clause() }) } });
        }
        return buckets;
    }

    // Bands of days on the market, as list dates counted back from now; every piece carries the
    // median days on the market.
    QJsonArray daysOnMarketPie() const
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        struct Days
        {
            const char* key;
            std::optional<int> from; // days, included
            std::optional<int> to; // days, left out
        };
        const Days bands[] = { { "Under 30 Days", 0, 30 }, { "30-90 Days", 30, 90 }, { "90-180 Days", 90, 180 },
            { "180+ Days", 180, std::nullopt } };
        std::vector<double> days;
        std::vector<qint64> listed;
        const Figure listDate(QStringLiteral("list_date"));
        for (const MarketRecord& record : m_records) {
            const auto at = listDate.of(record);
            listed.push_back(at ? qint64(*at) : std::numeric_limits<qint64>::min());
            if (at)
                days.push_back(std::floor((double(now) - *at) / double(kDayMs)));
        }
        const qint64 median = whole(medianOf(days).value_or(0));
        QJsonArray buckets;
        for (const Days& band : bands) {
            // On the market fewer than `to` days: listed after now − to days; at least `from`: listed at
            // or before now − from days.
            QJsonObject bounds;
            const qint64 latest = now - qint64(band.from.value_or(0)) * kDayMs;
            bounds.insert("lte", timestampText(latest));
            std::optional<qint64> earliest;
            if (band.to) {
                earliest = now - qint64(*band.to) * kDayMs;
                bounds.insert("gt", timestampText(*earliest));
            }
            // The bounds as the detail list will read them back, to the millisecond.
            const qint64 latestRead = DetailQuery::dateOf(QJsonValue(timestampText(latest))).value_or(latest);
            const qint64 count = std::count_if(listed.begin(), listed.end(), [&](qint64 at) {
                return at != std::numeric_limits<qint64>::min() && at <= latestRead && (!earliest || at > *earliest);
            });
            buckets.append(QJsonObject { { "key", QLatin1String(band.key) }, { "value", count },
                { "detail_query", query({ rangeClause("list_date", bounds) }) },
                { "average_time_on_market", median } });
        }
        return buckets;
    }

    QJsonArray bandBars(const std::vector<Band>& bands, const char* format) const
    {
        QJsonArray buckets;
        for (const Band& band : bands) {
            const auto count = qint64(std::count_if(
                m_records.begin(), m_records.end(), [&](const MarketRecord& r) { return band.holds(r); }));
            buckets.append(QJsonObject { { "key", band.key }, { "value", count }, { "count", count },
                { "detail_query", query({ band.clause() }) }, { "formats", QJsonArray { QLatin1String(format) } } });
        }
        return buckets;
    }

    QJsonArray groupBars() const
    {
        QJsonArray buckets;
        for (const char* name : { "Townhouse", "Condo", "Co-Op" }) {
            const auto count = qint64(std::count_if(m_records.begin(), m_records.end(), [&](const MarketRecord& r) {
                return groupOf(r) == QLatin1String(name);
            }));
            buckets.append(QJsonObject { { "key", QLatin1String(name) }, { "value", count }, { "count", count },
                { "detail_query", query({ termClause("property_group", QLatin1String(name)) }) },
                { "formats", QJsonArray { "count" } } });
        }
        return buckets;
    }

    // Bars by a value a record holds: the name `names` gives each, most records first, then by name.
    QJsonArray countBars(const QString& idField, const QString& nameField, bool onlyOwnBrokerage) const
    {
        struct Tally
        {
            QJsonValue id;
            QString name;
            qint64 count = 0;
        };
        std::map<QString, Tally> tallies; // by the id's text
        for (const MarketRecord& record : m_records) {
            const QJsonValue ids = record.fields.value(idField);
            const QJsonValue names = record.fields.value(nameField);
            const QJsonArray idList = ids.isArray() ? ids.toArray() : QJsonArray { ids };
            const QJsonArray nameList = names.isArray() ? names.toArray() : QJsonArray { names };
            const QJsonArray brokerages = record.fields.value("agent_brokerage_ids").toArray();
            std::vector<QString> counted;
            for (qsizetype i = 0; i < idList.size(); ++i) {
                if (idList.at(i).isUndefined() || idList.at(i).isNull())
                    continue;
                if (onlyOwnBrokerage
                    && numberOf(brokerages.at(i)).value_or(-2) != double(m_caller.brokerageId.value_or(-1)))
                    continue;
                const QString key = idList.at(i).toVariant().toString();
                // An agent named twice on one listing lists it once.
                if (std::find(counted.begin(), counted.end(), key) != counted.end())
                    continue;
                counted.push_back(key);
                Tally& tally = tallies[key];
                tally.id = idList.at(i);
                tally.name = nameList.at(i).toString();
                ++tally.count;
            }
        }
        std::vector<Tally> sorted;
        for (auto& [key, tally] : tallies)
            sorted.push_back(tally);
        std::stable_sort(sorted.begin(), sorted.end(), [](const Tally& a, const Tally& b) {
            return a.count != b.count ? a.count > b.count : a.name < b.name;
        });
        QJsonArray buckets;
        for (const Tally& tally : sorted) {
            buckets.append(QJsonObject { { "key", tally.name }, { "value", tally.count }, { "count", tally.count },
                { "detail_query", query({ termClause(idField, tally.id) }) }, { "formats", QJsonArray { "count" } } });
        }
        return buckets;
    }

    QJsonArray agentBars() const { return countBars("agent_ids", "agent_names", true); }
    QJsonArray brokerageBars() const { return countBars("brokerage_id", "brokerage_name", false); }

    // One bar per neighborhood with records, most first.
    QJsonArray locationBars() const
    {
        std::map<QString, qint64> counts;
        for (const MarketRecord& record : m_records) {
            const QString name
                = record.facts ? record.facts->neighborhood : record.fields.value("neighborhood").toString();
            if (!name.isEmpty())
                ++counts[name];
        }
        std::vector<std::pair<QString, qint64>> sorted(counts.begin(), counts.end());
        std::stable_sort(
            sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        QJsonArray buckets;
        for (const auto& [name, count] : sorted) {
            buckets.append(QJsonObject { { "key", name }, { "value", count }, { "count", count },
                { "formats", QJsonArray { "count" } }, { "detail_query", query({ termClause("neighborhood", name) }) } });
        }
        return buckets;
    }

    static std::optional<double> medianOfField(const std::vector<MarketRecord>& records, const QString& field)
    {
        std::vector<double> values;
        const Figure figure(field);
        for (const MarketRecord& record : records) {
            if (const auto value = figure.of(record); value && *value > 0)
                values.push_back(*value);
        }
        return medianOf(std::move(values));
    }

    QJsonArray medians()
    {
        const auto filtered = medianOfField(m_records, m_request.field);
        // A search without criteria is the whole data set already.
        const auto all = m_request.state.isEmpty() ? filtered : medianOfField(everything(), m_request.field);
        return QJsonArray { QJsonObject { { "key", "filtered" }, { "value", filtered ? whole(*filtered) : -1 } },
            QJsonObject { { "key", "all" }, { "value", all ? whole(*all) : -1 } } };
    }

    // The median price, price per foot and price per bedroom of the records without the feature (first
    // bucket) and with it (last); each group has one query under every metric.
    QJsonObject premium() const
    {
        const bool byWidth = m_request.field == QLatin1String("width");
        const std::vector<Band> widths = widthBands();
        struct Group
        {
            QString key;
            QJsonObject clause;
            std::function<bool(const MarketRecord&)> holds;
        };
        const QString& field = m_request.field;
        const int slot = RecordFacts::slotOf(field);
        // The feature as 1 or 0, or -1 for a record that does not say.
        auto flag = [&](const MarketRecord& r) {
            const QJsonValue value = slot >= RecordFacts::kFirstFlag && r.facts
                ? (std::isnan(r.facts->values[slot]) ? QJsonValue() : QJsonValue(r.facts->values[slot] == 1))
                : r.fields.value(field);
            return value.isBool() ? int(value.toBool()) : -1;
        };
        const std::vector<Group> groups = byWidth
            ? std::vector<Group> { { widths[0].key, widths[0].clause(),
                                       [&](const MarketRecord& r) { return widths[0].holds(r); } },
                  { widths[1].key, widths[1].clause(), [&](const MarketRecord& r) { return widths[1].holds(r); } } }
            : std::vector<Group> { { "F", termClause(field, false), [&](const MarketRecord& r) { return flag(r) == 0; } },
                  { "T", termClause(field, true), [&](const MarketRecord& r) { return flag(r) == 1; } } };
        const bool sales = m_request.index == QLatin1String("historicals");
        const std::pair<const char*, const char*> metrics[] = {
            { "price", sales ? "sale_price" : "listing_price" },
            { "price_per_sqft", sales ? "sale_price_per_sqft" : "listing_price_per_sqft" },
            { "price_per_br", sales ? "sale_price_per_br" : "listing_price_per_br" },
        };
        std::vector<std::vector<MarketRecord>> members(groups.size());
        for (const MarketRecord& record : m_records) {
            for (size_t g = 0; g < groups.size(); ++g) {
                if (groups[g].holds(record))
                    members[g].push_back(record);
            }
        }
        QJsonObject answer;
        for (const auto& [metric, metricField] : metrics) {
            QJsonArray buckets;
            for (size_t g = 0; g < groups.size(); ++g) {
                const auto median = medianOfField(members[g], QLatin1String(metricField));
                buckets.append(QJsonObject { { "key", groups[g].key }, { "value", median ? whole(*median) : 0 },
                    { "detail_query", query({ groups[g].clause }) }, { "formats", QJsonArray { "dollar" } } });
            }
            answer.insert(QLatin1String(metric), buckets);
        }
        return answer;
    }

    struct Period
    {
        QString key;
        qint64 start = 0;
        qint64 end = 0; // left out
        QString date;
    };

    // The years (the last ten) or quarters (the last twelve) the template's range reaches.
    std::vector<Period> periods(bool quarterly) const
    {
        const QDate first = QDateTime::fromMSecsSinceEpoch(m_request.start, Qt::UTC).date();
        const QDate last = QDateTime::fromMSecsSinceEpoch(m_request.end, Qt::UTC).date();
        std::vector<Period> result;
        if (!first.isValid() || !last.isValid() || first > last)
            return result;
        if (!quarterly) {
            for (int year = std::max(first.year(), last.year() - 9); year <= last.year(); ++year) {
                result.push_back({ QString::number(year), utcMs(year, 1, 1), utcMs(year + 1, 1, 1),
                    timestampText(utcMs(year, 1, 1)) });
            }
            return result;
        }
        const int lastIndex = last.year() * 4 + (last.month() - 1) / 3;
        const int firstIndex = std::max(first.year() * 4 + (first.month() - 1) / 3, lastIndex - 11);
        for (int index = firstIndex; index <= lastIndex; ++index) {
            const int year = index / 4;
            const int quarter = index % 4;
            const qint64 start = utcMs(year, quarter * 3 + 1, 1);
            const qint64 end = quarter == 3 ? utcMs(year + 1, 1, 1) : utcMs(year, quarter * 3 + 4, 1);
            result.push_back({ QStringLiteral("%1 - Q%2").arg(year).arg(quarter + 1), start, end, timestampText(start) });
        }
        return result;
    }

    QJsonObject periodClause(const Period& period) const
    {
        return rangeClause(m_dateField,
            QJsonObject { { "gte", timestampText(period.start) }, { "lt", timestampText(period.end) } });
    }

    // The records of each period, by the date field.
    std::vector<std::vector<const MarketRecord*>> byPeriod(const std::vector<Period>& list) const
    {
        std::vector<std::vector<const MarketRecord*>> result(list.size());
        const Figure dateFigure(m_dateField);
        for (const MarketRecord& record : m_records) {
            const auto at = dateFigure.of(record);
            if (!at)
                continue;
            for (size_t i = 0; i < list.size(); ++i) {
                if (*at >= list[i].start && *at < list[i].end)
                    result[i].push_back(&record);
            }
        }
        return result;
    }

    // Counts or dollar volume per period by type, as cumulative boundaries; the top-ten charts count
    // the top tenth by price of each period.
    QJsonArray stackedTrend() const
    {
        const QString& chart = m_request.chart;
        const bool quarterly = chart.contains(QLatin1String("Quarterly"));
        const bool counts = chart.endsWith(QLatin1String("Counts"));
        const bool topTen = chart.startsWith(QLatin1String("TopTen"));
        const std::vector<Period> list = periods(quarterly);
        const auto members = byPeriod(list);
        const QJsonObject threeTypes { { "terms",
            QJsonObject { { "property_group", QJsonArray { "Co-Op", "Condo", "Townhouse" } } } } };
        QJsonArray buckets;
        for (size_t i = 0; i < list.size(); ++i) {
            std::vector<double> prices;
            const Figure salePrice(QStringLiteral("sale_price"));
            for (const MarketRecord* record : members[i]) {
                const QString group = groupOf(*record);
                if (group == u"Co-Op" || group == u"Condo" || group == u"Townhouse")
                    prices.push_back(salePrice.of(*record).value_or(0));
            }
            std::sort(prices.begin(), prices.end());
            const double threshold = topTen && !prices.empty() ? percentileOf(prices, 90) : -1;
            double coop = 0, condo = 0, townhouse = 0;
            for (const MarketRecord* record : members[i]) {
                const QString group = groupOf(*record);
                const double price = salePrice.of(*record).value_or(0);
                if (topTen && price < threshold)
                    continue;
                const double amount = counts ? 1 : price;
                if (group == u"Co-Op")
                    coop += amount;
                else if (group == u"Condo")
                    condo += amount;
                else if (group == u"Townhouse")
                    townhouse += amount;
            }
            const qint64 c = whole(coop);
            const qint64 d = whole(condo);
            const qint64 t = whole(townhouse);
            QJsonObject extra;
            if (topTen)
                extra.insert("percentile", 90);
            buckets.append(QJsonObject { { "key", list[i].key }, { "date", list[i].date }, { "value", c + d + t },
                { "values",
                    QJsonObject { { "Co-Op", QJsonArray { 0, c } }, { "Condo", QJsonArray { c, c + d } },
                        { "Townhouse", QJsonArray { c + d, c + d + t } } } },
                { "detail_query", query({ periodClause(list[i]), threeTypes }, extra) },
                { "formats", QJsonArray { counts ? "count" : "dollar" } } });
        }
        return buckets;
    }

    // The median of the field per year with records, over the years (the last ten) the template's range
    // reaches: the trend cells draw a series of years or of quarters, and say so under the bars.
    QJsonArray trendLine() const
    {
        const QString& field = m_request.field;
        const Figure figure(field);
        const std::vector<Period> list = periods(false);
        const auto members = byPeriod(list);
        QJsonArray buckets;
        for (size_t i = 0; i < list.size(); ++i) {
            std::vector<double> values;
            for (const MarketRecord* record : members[i]) {
                if (const auto value = figure.of(*record); value && *value > 0)
                    values.push_back(*value);
            }
            if (values.empty())
                continue;
            buckets.append(QJsonObject { { "key", list[i].key }, { "value", whole(*medianOf(values)) },
                { "date", QDateTime::fromMSecsSinceEpoch(list[i].start, Qt::UTC).date().toString(QStringLiteral("yyyy-MM-dd")) },
                { "detail_query",
                    query({ periodClause(list[i]), rangeClause(field, QJsonObject { { "gt", 0 } }) }) },
                { "formats", QJsonArray { formatOf(field) } } });
        }
        return buckets;
    }

    // Per quarter with records: the median and each type's lowest and highest figure.
    QJsonArray rangedTrendLine() const
    {
        const QString& field = m_request.field;
        const Figure figure(field);
        const std::vector<Period> list = periods(true);
        const auto members = byPeriod(list);
        QJsonArray buckets;
        for (size_t i = 0; i < list.size(); ++i) {
            std::vector<double> all;
            std::map<QString, std::pair<double, double>> ranges;
            for (const MarketRecord* record : members[i]) {
                const QString group = groupOf(*record);
                const auto value = figure.of(*record);
                if (!value || *value <= 0 || (group != u"Co-Op" && group != u"Condo" && group != u"Townhouse"))
                    continue;
                all.push_back(*value);
                auto found = ranges.find(group);
                if (found == ranges.end())
                    ranges.emplace(group, std::make_pair(*value, *value));
                else
                    found->second = { std::min(found->second.first, *value), std::max(found->second.second, *value) };
            }
            if (all.empty())
                continue;
            QJsonObject values { { "formats", QJsonArray { formatOf(field) } } };
            for (const char* group : { "Condo", "Co-Op", "Townhouse" }) {
                const auto found = ranges.find(QLatin1String(group));
                values.insert(QLatin1String(group),
                    found == ranges.end() ? QJsonArray { 0, 0 }
                                          : QJsonArray { whole(found->second.first), whole(found->second.second) });
            }
            buckets.append(QJsonObject { { "key", list[i].key }, { "value", whole(*medianOf(all)) },
                { "date", list[i].date }, { "values", values },
                { "detail_query",
                    query({ periodClause(list[i]),
                        QJsonObject { { "terms",
                            QJsonObject { { "property_group", QJsonArray { "Co-Op", "Condo", "Townhouse" } } } } },
                        rangeClause(field, QJsonObject { { "gt", 0 } }) }) },
                { "formats", QJsonArray { formatOf(field) } } });
        }
        return buckets;
    }

    ServerContext& m_context;
    SearchCaller m_caller;
    ChartRequest m_request;
    QString m_dateField;
    QJsonArray m_baseClauses;
    std::vector<MarketRecord> m_records;
};

std::pair<qint64, qint64> defaultRange()
{
    const int year = QDateTime::currentDateTimeUtc().date().year();
    return { utcMs(year - 4, 1, 1), utcMs(year + 1, 1, 1) - 1 };
}

std::optional<QJsonObject> catalogueEntry(qint64 id)
{
    for (const QJsonValue& entry : chartCatalogue()) {
        if (entry.toObject().value("id").toInteger(-1) == id)
            return entry.toObject();
    }
    return std::nullopt;
}

} // namespace

void marketBuildingsStored()
{
    ++g_buildingGeneration;
}

namespace {

// The charts' records as a start keeps them (PreparedMarket): each record's fields as JSON text, with the
// text a detail list's hit carries, read back side by side on several threads (parsing them is most of a
// reading's time). The hit text is kept as it was written rather than made again from the fields: making
// it was most of a read-back's processor time. The other facts are made again from the fields, as a
// reading makes them.
void writeRecord(QDataStream& out, const MarketRecord& record)
{
    const std::string hits = record.facts ? record.facts->hitFieldsText : DetailQuery::hitFieldsText(record.fields);
    out << qint64(record.id) << QJsonDocument(record.fields).toJson(QJsonDocument::Compact)
        << QByteArray::fromRawData(hits.data(), qsizetype(hits.size()));
}

// What a kept record holds as text until parseRecords() reads it.
struct KeptTexts
{
    QByteArray fields;
    QByteArray hits;
};

// The id and the texts; the fields themselves come with parseRecords().
bool readRecord(QDataStream& in, MarketRecord& record, KeptTexts& texts)
{
    qint64 id = 0;
    in >> id >> texts.fields >> texts.hits;
    record.id = id;
    return in.status() == QDataStream::Ok;
}

// How many threads parseRecords() spreads over on this thread: fewer when the records are read beside the
// server's first answers, whose requests (and an app starting on the same machine) need the cores more.
thread_local size_t t_parseWorkers = 8;
// Set on the thread that reads the records beside the first answers: the server stopping abandons the
// reading, which would otherwise hold its exit (and the processor) for another second.
thread_local const std::atomic<bool>* t_abandon = nullptr;

bool abandoned()
{
    return t_abandon && t_abandon->load();
}

// Parses each record's fields text into its fields and facts, spread over the machine's cores. False
// when a text is no JSON object.
bool parseRecords(const std::vector<MarketRecord*>& records, std::vector<KeptTexts>& texts)
{
    std::atomic<size_t> next { 0 };
    std::atomic<bool> failed { false };
    const std::atomic<bool>* abandon = t_abandon;
    auto work = [&] {
        for (size_t i = next++; i < records.size(); i = next++) {
            if (abandon && abandon->load()) {
                failed = true;
                return;
            }
            QJsonParseError error {};
            const QJsonDocument document = QJsonDocument::fromJson(texts[i].fields, &error);
            texts[i].fields = QByteArray();
            if (error.error != QJsonParseError::NoError || !document.isObject()) {
                failed = true;
                continue;
            }
            records[i]->fields = document.object();
            records[i]->facts = std::make_shared<const RecordFacts>(
                RecordFacts::of(records[i]->fields, texts[i].hits.toStdString()));
            texts[i].hits = QByteArray();
        }
    };
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, t_parseWorkers);
    std::vector<std::thread> threads;
    for (size_t t = 1; t < std::min(workers, records.size()); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return !failed;
}

// A count read from a kept copy, refused past what the copy could hold.
std::optional<quint32> keptCount(QDataStream& in)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(in.device()->bytesAvailable()))
        return std::nullopt;
    return count;
}

QByteArray keptListingRecords(const std::vector<MarketRecord>& records)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(records.size());
    for (const MarketRecord& record : records)
        writeRecord(out, record);
    return data;
}

std::optional<std::vector<MarketRecord>> listingRecordsKept(QByteArray data)
{
    QDataStream in(&data, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_4);
    const std::optional<quint32> count = keptCount(in);
    if (!count)
        return std::nullopt;
    std::vector<MarketRecord> records(*count);
    std::vector<MarketRecord*> parsed;
    std::vector<KeptTexts> texts(*count);
    for (size_t i = 0; i < records.size(); ++i) {
        if (!readRecord(in, records[i], texts[i]))
            return std::nullopt;
        parsed.push_back(&records[i]);
    }
    if (!in.atEnd() || !parseRecords(parsed, texts))
        return std::nullopt;
    return records;
}

QByteArray keptBuildingRecords(const BuildingRecords& records)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    for (const auto* list : { &records.sales, &records.houses }) {
        out << quint32(list->size());
        for (const BuildingRecord& record : *list) {
            writeRecord(out, record.record);
            out << qint64(record.building) << qint64(record.neighborhood) << record.location.has_value()
                << record.location.value_or(std::pair(0.0, 0.0)).first
                << record.location.value_or(std::pair(0.0, 0.0)).second << qint32(record.type) << record.price
                << record.owner;
        }
    }
    return data;
}

std::optional<BuildingRecords> buildingRecordsKept(QByteArray data)
{
    QDataStream in(&data, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_4);
    BuildingRecords records;
    std::vector<MarketRecord*> parsed;
    std::vector<KeptTexts> texts;
    for (auto* list : { &records.sales, &records.houses }) {
        const std::optional<quint32> count = keptCount(in);
        if (!count)
            return std::nullopt;
        list->resize(*count);
        for (BuildingRecord& record : *list) {
            qint64 building = -1, neighborhood = -1;
            bool located = false;
            double latitude = 0, longitude = 0;
            qint32 type = -1;
            texts.emplace_back();
            if (!readRecord(in, record.record, texts.back()))
                return std::nullopt;
            parsed.push_back(&record.record);
            in >> building >> neighborhood >> located >> latitude >> longitude >> type >> record.price >> record.owner;
            record.building = building;
            record.neighborhood = neighborhood;
            if (located)
                record.location = std::pair(latitude, longitude);
            record.type = type;
        }
    }
    if (in.status() != QDataStream::Ok || !in.atEnd() || !parseRecords(parsed, texts))
        return std::nullopt;
    return records;
}

// Brings the kept copy of the listings' records made before `stored` forward to the revision after it: only
// those listings are read again. False, and nothing kept, when there is no such copy, it lacks one of them,
// or the listings changed again meanwhile.
bool carryKeptChartRecords(Database& database, const ListingsStored& stored)
{
    if (stored.ids.empty() || MarketSearch::revisionOf(database) != stored.revisionAfter)
        return false;
    const std::int64_t buildingRevision = PreparedMarket::buildingRevisionOf(database);
    const std::string keyAfter = PreparedMarket::keyOf({ stored.revisionAfter, buildingRevision });
    std::optional<QByteArray> kept = PreparedMarket::load(
        database, "chart listings", PreparedMarket::keyOf({ stored.revisionBefore, buildingRevision }));
    if (!kept)
        return false;
    std::optional<std::vector<MarketRecord>> records = listingRecordsKept(std::move(*kept));
    if (!records || abandoned())
        return false;
    std::unordered_map<std::int64_t, size_t> rows;
    for (size_t i = 0; i < records->size(); ++i)
        rows.emplace((*records)[i].id, i);
    // Read through a cache of its own, as a start reads every listing.
    ListingFieldCache reader;
    std::vector<MarketRecord> changed
        = reader.fieldsOf(database, stored.ids, [](const MarketRecord&) { return true; });
    if (changed.size() != stored.ids.size() || MarketSearch::revisionOf(database) != stored.revisionAfter)
        return false;
    for (MarketRecord& record : changed) {
        const auto found = rows.find(record.id);
        if (found == rows.end())
            return false;
        (*records)[found->second] = std::move(record);
    }
    return PreparedMarket::store(database, "chart listings", keyAfter, keptListingRecords(*records));
}

bool prepareMarketChartsEntered(Database& database)
{
    StartTrace trace;
    // Taken before anything is read: a building stored while this reads makes what it read stale.
    const std::uint64_t buildingGeneration = g_buildingGeneration.load();
    bool fromKeptCopies = true;
    const std::int64_t listingRevision = MarketSearch::revisionOf(database);
    const std::int64_t buildingRevision = PreparedMarket::buildingRevisionOf(database);
    // A listing's fields carry some of its building's.
    const std::string listingsKey = PreparedMarket::keyOf({ listingRevision, buildingRevision });
    std::optional<std::vector<MarketRecord>> listings;
    if (std::optional<QByteArray> kept = PreparedMarket::load(database, "chart listings", listingsKey)) {
        trace.step("  charts: the listings' kept copy loaded");
        listings = listingRecordsKept(std::move(*kept));
        trace.step("  charts: the listings' records read back");
    }
    if (abandoned())
        return false;
    if (listings) {
        listingFieldCache().adopt(listingRevision, std::move(*listings));
    } else {
        fromKeptCopies = false;
        std::vector<std::int64_t> ids;
        database.query("SELECT id FROM listings", {}, [&](const SqlRow& row) {
            ids.push_back(row.integer(0));
            return true;
        });
        listingFieldCache().fieldsOf(database, ids, [](const MarketRecord&) { return false; });
        const auto [revision, records] = listingFieldCache().all();
        if (revision == listingRevision)
            PreparedMarket::store(database, "chart listings", listingsKey, keptListingRecords(records));
    }

    const std::string buildingsKey = PreparedMarket::keyOf({ buildingRevision });
    std::optional<BuildingRecords> buildings;
    if (std::optional<QByteArray> kept = PreparedMarket::load(database, "chart buildings", buildingsKey))
        buildings = buildingRecordsKept(std::move(*kept));
    if (abandoned())
        return false;
    if (buildings) {
        buildingRecordCache().adopt(std::make_shared<const BuildingRecords>(std::move(*buildings)), buildingGeneration);
    } else {
        fromKeptCopies = false;
        PreparedMarket::store(
            database, "chart buildings", buildingsKey, keptBuildingRecords(*buildingRecordCache().current(database)));
    }
    trace.step("  charts: the buildings' records");
    return fromKeptCopies;
}

} // namespace

bool prepareMarketCharts(Database& database, const ListingsStored* stored)
{
    preparationGate().enter();
    if (stored)
        carryKeptChartRecords(database, *stored);
    const bool fromKeptCopies = prepareMarketChartsEntered(database);
    preparationGate().leave();
    return fromKeptCopies;
}

std::thread prepareMarketChartsBeside(Database& database, std::optional<ListingsStored> stored,
    std::shared_ptr<const std::atomic<bool>> abandon, std::function<void(bool)> done)
{
    // Entered before the thread starts: a request that comes before the thread has begun waits as well.
    preparationGate().enter();
    return std::thread([&database, stored = std::move(stored), abandon = std::move(abandon), done = std::move(done)] {
        t_parseWorkers = 2;
        t_abandon = abandon.get();
        if (stored)
            carryKeptChartRecords(database, *stored);
        const bool fromKeptCopies = prepareMarketChartsEntered(database);
        preparationGate().leave();
        if (done)
            done(fromKeptCopies);
    });
}

std::optional<std::vector<MarketRecord>> marketRecords(
    ServerContext& context, const SearchCaller& caller, const DetailQuery& query, std::string& error)
{
    const auto criteria = criteriaFromBody(query.state, error);
    if (!criteria)
        return std::nullopt;
    preparationGate().wait();
    std::vector<MarketRecord> records;
    if (query.index == QLatin1String("listings")) {
        const std::vector<std::int64_t> ids = context.market.matchingIds(*criteria, caller);
        return listingFieldCache().fieldsOf(context.database, ids, [&query](const MarketRecord& record) {
            return record.facts && query.matches(record.fields, record.facts.get());
        });
    }
    const std::shared_ptr<const BuildingRecords> stored = buildingRecordCache().current(context.database);
    const bool sales = query.index == QLatin1String("historicals");
    const MarketSearch::Visibility visibility = context.market.visibility(caller);
    for (const BuildingRecord& record : sales ? stored->sales : stored->houses) {
        if (!withinPlaceAndType(record, *criteria, sales)
            || !query.matches(record.record.fields, record.record.facts.get()))
            continue;
        if (sales && !visibility.isVisibleRecordedSale(record.owner))
            continue;
        records.push_back(record.record);
    }
    return records;
}

namespace {

// The privilege the data set of a category needs: townhouse data "townhouse_charts", the caller's
// brokerage's own data "management_charts"; none for the open data sets.
std::optional<QString> privilegeOfCategory(const QString& category)
{
    if (category == QLatin1String("houses"))
        return QStringLiteral("townhouse_charts");
    if (category == QLatin1String("management"))
        return QStringLiteral("management_charts");
    return std::nullopt;
}

QString indexName(const QString& index)
{
    return index == QLatin1String("properties") ? QStringLiteral("listings") : index;
}

// What a computation is made of, each part as a key: its index, its chart (with and without the index)
// and the field it reads.
std::vector<QString> aspectsOf(const QString& index, const QString& chartType, const QString& chart, const QString& field)
{
    return { "index:" + indexName(index), "chart:" + indexName(index) + '|' + chartType + '|' + chart,
        "kind:" + chartType + '|' + chart, "field:" + field };
}

// The privileges that each part of a computation needs, read off the catalogue: a part that some
// template without a privilege has is open; a part that only templates with a privilege have needs
// theirs; a part no template has needs nothing of its own.
struct PrivilegedAspects
{
    std::unordered_set<QString> open;
    std::map<QString, std::set<QString>> needs;

    std::set<QString> of(const std::vector<QString>& aspects) const
    {
        std::set<QString> all;
        for (const QString& aspect : aspects) {
            if (open.count(aspect))
                continue;
            if (const auto found = needs.find(aspect); found != needs.end())
                all.insert(found->second.begin(), found->second.end());
        }
        return all;
    }
};

const PrivilegedAspects& privilegedAspects()
{
    static const PrivilegedAspects aspects = [] {
        PrivilegedAspects made;
        for (const QJsonValue& value : chartCatalogue()) {
            const QJsonObject entry = value.toObject();
            const std::optional<QString> privilege = privilegeOfCategory(entry.value("category").toString());
            for (const QString& aspect : aspectsOf(entry.value("search_index").toString(),
                     entry.value("chart_type").toString(), entry.value("chart").toString(),
                     entry.value("field").toString())) {
                if (privilege)
                    made.needs[aspect].insert(*privilege);
                else
                    made.open.insert(aspect);
            }
        }
        // Never open, whatever a template says: a catalogue without a townhouse template still keeps the
        // townhouse stock to those with the privilege.
        made.open.erase("index:houses");
        made.needs["index:houses"].insert(QStringLiteral("townhouse_charts"));
        return made;
    }();
    return aspects;
}

bool holdsPrivileges(ServerContext& context, std::int64_t userId, const std::set<QString>& needed)
{
    if (needed.empty())
        return true;
    if (userId == 0)
        return false;
    const auto document = context.users.document(userId);
    const QJsonArray privileges = document ? document->value("privileges").toArray() : QJsonArray();
    return std::all_of(needed.begin(), needed.end(),
        [&](const QString& privilege) { return privileges.contains(QJsonValue(privilege)); });
}

} // namespace

std::set<QString> chartPrivileges(const ChartRequest& request)
{
    std::set<QString> needed
        = privilegedAspects().of(aspectsOf(request.index, request.chartType, request.chart, request.field));
    if (const auto privilege = privilegeOfCategory(request.category))
        needed.insert(*privilege);
    return needed;
}

std::set<QString> detailPrivileges(const DetailQuery& query)
{
    // The index, and each field the query filters on, as the catalogue's templates read them; and the
    // filter that makes the management charts' data set, the caller's brokerage's listings.
    std::vector<QString> aspects { "index:" + indexName(query.index) };
    std::set<QString> needed;
    for (const DetailQuery::Clause& clause : query.clauses) {
        aspects.push_back("field:" + clause.field);
        if (clause.field == QLatin1String("agent_brokerage_ids"))
            needed.insert(QStringLiteral("management_charts"));
    }
    const std::set<QString> read = privilegedAspects().of(aspects);
    needed.insert(read.begin(), read.end());
    if (const auto privilege = privilegeOfCategory(query.category))
        needed.insert(*privilege);
    return needed;
}

bool mayReadChartData(ServerContext& context, std::int64_t userId, const ChartRequest& request)
{
    return holdsPrivileges(context, userId, chartPrivileges(request));
}

bool mayReadChartData(ServerContext& context, std::int64_t userId, const DetailQuery& query)
{
    return holdsPrivileges(context, userId, detailPrivileges(query));
}

const QJsonArray& chartCatalogue()
{
    static const QJsonArray catalogue = [] {
        QFile file(QStringLiteral(":/catalogue/ChartSelections.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonArray();
        return QJsonDocument::fromJson(file.readAll()).array();
    }();
    return catalogue;
}

std::optional<ChartRequest> readChartRequest(const QJsonObject& body, std::string& error)
{
    BodyReader read(body);
    const std::optional<QJsonObject> state = read.object("state");
    const std::optional<QString> index = read.text("search_index");
    const std::optional<QString> chartType = read.text("chart_type");
    ChartRequest request;
    request.chart = read.text("chart").value_or(QString());
    request.field = read.text("field").value_or(QString());
    request.category = read.text("category").value_or(QString());
    const std::optional<QString> dateStart = read.text("date_start");
    const std::optional<QString> dateEnd = read.text("date_end");
    // The rest of a template is not computed with, but a member of the wrong type is refused alike.
    read.text("label");
    read.text("field_y");
    read.text("button");
    read.whole("script");
    if (read.has("beta") && (body.value("beta").isArray() || body.value("beta").isObject()))
        read.fail("\"beta\" must be true or false");
    if (read.failed()) {
        error = read.error();
        return std::nullopt;
    }
    if (!state) {
        error = "Expected the search under \"state\"";
        return std::nullopt;
    }
    if (!index || !chartType) {
        error = "Expected a chart template with \"search_index\" and \"chart_type\"";
        return std::nullopt;
    }
    request.index = *index == QLatin1String("properties") ? QStringLiteral("listings") : *index;
    if (request.index != QLatin1String("listings") && request.index != QLatin1String("historicals")
        && request.index != QLatin1String("houses")) {
        error = "Unknown index: " + index->toStdString();
        return std::nullopt;
    }
    const QJsonValue inner = state->value("search_params");
    request.state = inner.isObject() ? inner.toObject() : *state;
    if (!criteriaFromBody(request.state, error))
        return std::nullopt;
    request.chartType = *chartType;
    request.beta = parseBeta(body.value("beta"));
    const auto [start, end] = defaultRange();
    const auto from = dateStart ? parseSearchDate(*dateStart) : std::nullopt;
    const auto to = dateEnd ? parseSearchDate(*dateEnd) : std::nullopt;
    request.start = from ? from->toMSecsSinceEpoch() : start;
    request.end = to ? to->toMSecsSinceEpoch() : end;
    return request;
}

ChartReply fetchChart(ServerContext& context, std::int64_t userId, const SearchCaller& caller, const QJsonObject& body)
{
    std::string error;
    const auto request = readChartRequest(body, error);
    if (!request)
        return { 400, QJsonValue(), error };
    if (!mayReadChartData(context, userId, *request))
        return { 403, QJsonValue(), "This chart needs a privilege the account does not have" };
    if (request->beta)
        return { 200, QJsonArray(), {} };
    Chart chart(context, caller, *request);
    if (!chart.load(error))
        return { 400, QJsonValue(), error };
    return { 200, chart.answer(), {} };
}

ChartReply detailScreenChart(
    ServerContext& context, const SearchCaller& caller, bool forBuilding, const QJsonObject& document, int index)
{
    // The templates the screens draw: a listing's premium and price-per-foot percentiles against
    // similar listings, a building's closings by year and current listings by bedrooms.
    const qint64 templateId = forBuilding ? (index == 0 ? 22 : 4) : (index == 0 ? 14 : 8);
    const QJsonObject entry = catalogueEntry(templateId).value_or(QJsonObject());
    const auto [start, end] = defaultRange();
    ChartRequest request;
    request.chartType = entry.value("chart_type").toString();
    request.chart = entry.value("chart").toString();
    request.field = entry.value("field").toString();
    request.start = start;
    request.end = end;
    const std::int64_t id = document.value("id").toInteger();
    QJsonArray clauses;
    if (forBuilding) {
        request.index = index == 0 ? QStringLiteral("historicals") : QStringLiteral("listings");
        // A search names its lists as texts joined by ",".
        request.state = QJsonObject { { "building_id", QString::number(id) } };
        if (index == 1)
            request.state.insert("status_code", QStringLiteral("100,200,240"));
    } else {
        // A listing that does not say where it is, what it is or how many bedrooms it has is like no other.
        for (const char* key : { "neighborhood_id", "property_type_code", "num_bedrooms", "sale_or_rental" }) {
            const QJsonValue value = document.value(QLatin1String(key));
            if (!value.isDouble() && !(value.isString() && !value.toString().isEmpty()))
                return { 200, QJsonObject { { "chart", QJsonArray() }, { "query", entry }, { "state", QJsonObject() } }, {} };
        }
        request.index = QStringLiteral("listings");
        auto text = [&](const char* key) { return document.value(QLatin1String(key)).toVariant().toString(); };
        request.state = QJsonObject { { "nh", text("neighborhood_id") },
            { "property_type_code", text("property_type_code") }, { "sale_or_rental", text("sale_or_rental") } };
        clauses.append(termClause("num_bedrooms", document.value("num_bedrooms")));
        // Similar listings are those of any list date.
        request.dated = false;
    }
    Chart chart(context, caller, request);
    std::string error;
    if (!chart.load(error))
        return { 500, QJsonValue(), error };
    QJsonValue answer = QJsonArray();
    if (forBuilding) {
        const QJsonValue computed = chart.answer();
        // A building without closings (or listings) has nothing to draw.
        if (!chart.records().empty())
            answer = computed;
    } else {
        std::vector<MarketRecord> similar;
        const auto sameRooms = DetailQuery::read(chart.query(clauses), error);
        for (const MarketRecord& record : chart.records()) {
            if (sameRooms && sameRooms->matches(record.fields, record.facts.get()))
                similar.push_back(record);
        }
        const bool others = std::any_of(
            similar.begin(), similar.end(), [&](const MarketRecord& record) { return record.id != id; });
        if (others && index == 1) {
            answer = chart.percentiles(similar, clauses, QStringLiteral("listing_price_per_sqft"));
        } else if (others) {
            const QJsonObject own = DetailQuery::hitFields(document);
            const QString address = document.value("address_with_unit").isString()
                ? document.value("address_with_unit").toString()
                : document.value("address").toString();
            QJsonObject premium { { "address", address } };
            for (const auto& [metric, field] : { std::pair { "price", "listing_price" },
                     { "price_per_sqft", "listing_price_per_sqft" }, { "price_per_br", "listing_price_per_br" } }) {
                std::vector<double> values;
                const Figure figure { QString::fromLatin1(field) };
                for (const MarketRecord& record : similar) {
                    if (const auto value = figure.of(record); value && *value > 0)
                        values.push_back(*value);
                }
                const auto median = medianOf(values);
                QJsonObject ownQuery { { "index", "listings" },
                    { "additional_filters", QJsonObject { { "and", QJsonArray { termClause("id", double(id)) } } } },
                    { "title", address } };
                QJsonObject similarQuery = chart.query(clauses);
                similarQuery.insert("title", "Similar Listings");
                premium.insert(QLatin1String(metric),
                    QJsonArray { QJsonObject { { "key", address },
                                     { "value", whole(numberOf(own.value(QLatin1String(field))).value_or(0)) },
                                     { "detail_query", ownQuery }, { "formats", QJsonArray { "dollar" } } },
                        QJsonObject { { "key", "Similar Listings" }, { "value", median ? whole(*median) : 0 },
                            { "detail_query", similarQuery }, { "formats", QJsonArray { "dollar" } } } });
            }
            answer = premium;
        }
    }
    return { 200, QJsonObject { { "chart", answer }, { "query", entry }, { "state", request.state } }, {} };
}

} // namespace standin
