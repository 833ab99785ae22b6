#include "market/MarketSearch.h"

#include "market/PreparedMarket.h"
#include "http/StartTrace.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace standin {

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
constexpr size_t kMaxAmenities = 64;
// Answer texts of listings kept per market: enough for every page a busy client asks of a large one.
constexpr size_t kMaxTextBytes = size_t(192) << 20;
// Search results kept per market, counted in listings.
constexpr size_t kMaxResultRows = size_t(8) << 20;

// The document fields an answer by identifiers may be sorted on, kept as the document holds them: sorting
// thousands of named listings then reads none of their documents.
constexpr const char* kKeptSortFields[]
    = { "list_date", "listing_price", "price", "bbl", "num_bedrooms", "num_baths", "num_rooms" };
constexpr size_t kKeptSortFieldCount = std::size(kKeptSortFields);

// Where listing and building documents carry short forms of other listings.
constexpr const char* kShortListingKeys[]
    = { "similar_listings", "other_listings_in_building", "active_and_in_contract_listings", "past_listings" };

enum Activity : std::uint8_t {
    Listed,
    Reactivated,
    WentIntoContract,
    SoldOrRented,
    WentOffMarket,
    Expired,
    PriceDrop,
    PriceIncrease,
};

const QStringList& activityNames()
{
    static const QStringList names { "listed", "reactivated", "went_into_contract", "sold_or_rented", "went_off_market",
        "expired", "price_drop", "price_increase" };
    return names;
}

const QStringList& configurationNames()
{
    static const QStringList names { "duplex", "triplex", "professional", "loft", "maisonette" };
    return names;
}

// What a search reads of one listing.
struct Searchable
{
    std::int64_t id = 0;
    double price = kMissing;
    double sqft = kMissing;
    double width = kMissing;
    double rooms = kMissing;
    double beds = kMissing;
    double baths = kMissing;
    double pricePerBedroom = kMissing;
    double pricePerSqft = kMissing;
    double monthlies = kMissing;
    double financing = kMissing;
    double yearBuilt = kMissing;
    double floor = kMissing;
    qint64 listDate = kNoDate; // ms since the epoch
    int status = -1;
    int type = -1;
    char saleOrRental = 0;
    std::int64_t neighborhood = -1;
    std::int64_t building = -1;
    ListingOwner owner;
    // The short listings the document carries, by id and owner as they say of themselves.
    std::vector<std::pair<std::int64_t, ListingOwner>> carried;
    // The recorded sales it carries ("historicals"), by the listing each names (-1 for none) and owner.
    std::vector<std::pair<std::int64_t, ListingOwner>> sales;
    int sponsored = -1; // -1 unknown, 0 no, 1 yes
    bool hasLocation = false;
    double latitude = 0;
    double longitude = 0;
    std::bitset<kMaxAmenities> amenities;
    std::uint8_t configurations = 0;
    std::vector<qint64> openHouses;
    std::vector<std::pair<std::uint8_t, qint64>> activities;
    QString text; // lower-cased words a free-text search looks in
    QString address; // lower-cased, for the address order
    std::array<QJsonValue, kKeptSortFieldCount> sortFields; // as the document holds them, by kKeptSortFields
};

std::optional<double> numberOf(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    return std::nullopt;
}

double number(const QJsonObject& doc, const char* key)
{
    return numberOf(doc.value(key)).value_or(kMissing);
}

qint64 dateOf(const QJsonValue& value)
{
    if (!value.isString())
        return kNoDate;
    if (const auto parsed = parseSearchDate(value.toString()))
        return parsed->toMSecsSinceEpoch();
    const QDateTime iso = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return iso.isValid() ? iso.toMSecsSinceEpoch() : kNoDate;
}

// Listing activities as the history tells them: the first entry lists it, later entries change its
// price or status.
std::vector<std::pair<std::uint8_t, qint64>> activitiesOf(const QJsonObject& doc)
{
    std::vector<std::pair<std::uint8_t, qint64>> events;
    std::optional<double> lastPrice;
    int lastStatus = -1;
    bool first = true;
    for (const QJsonValue& value : doc.value("history").toArray()) {
        const QJsonObject entry = value.toObject();
        const qint64 at = dateOf(entry.value("created_at"));
        const auto price = numberOf(entry.value("price"));
        const int status = static_cast<int>(numberOf(entry.value("status_code")).value_or(-1));
        if (first) {
            events.emplace_back(Listed, at);
        } else {
            if (price && lastPrice && *price < *lastPrice)
                events.emplace_back(PriceDrop, at);
            if (price && lastPrice && *price > *lastPrice)
                events.emplace_back(PriceIncrease, at);
            if (status != lastStatus) {
                if (status == 100 && lastStatus > 100)
                    events.emplace_back(Reactivated, at);
                else if (status == 200 || status == 240)
                    events.emplace_back(WentIntoContract, at);
                else if (status == 400 || status == 500)
                    events.emplace_back(SoldOrRented, at);
                else if (status == 600 || status == 640)
                    events.emplace_back(WentOffMarket, at);
                else if (status == 300)
                    events.emplace_back(Expired, at);
            }
        }
        first = false;
        if (price)
            lastPrice = price;
        lastStatus = status;
    }
    return events;
}

// A value taken out of a document that keeps no part of it: a text read from a parsed document
// refers to the whole document's data, which would then stay in memory as long as the value.
QJsonValue standalone(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QJsonValue(value.toString());
    case QJsonValue::Double:
        return QJsonValue(value.toDouble());
    case QJsonValue::Bool:
        return QJsonValue(value.toBool());
    case QJsonValue::Array:
        return QJsonDocument::fromJson(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)).array();
    case QJsonValue::Object:
        return QJsonDocument::fromJson(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)).object();
    default:
        return value;
    }
}

Searchable searchableOf(std::int64_t id, const QJsonObject& doc)
{
    Searchable s;
    s.id = id;
    for (size_t i = 0; i < kKeptSortFieldCount; ++i)
        s.sortFields[i] = standalone(doc.value(kKeptSortFields[i]));
    s.price = numberOf(doc.value("listing_price")).value_or(number(doc, "price"));
    s.sqft = number(doc, "sqft");
    s.width = number(doc, "width");
    s.rooms = number(doc, "num_rooms");
    s.beds = number(doc, "num_bedrooms");
    s.baths = number(doc, "num_baths");
    s.pricePerBedroom
        = numberOf(doc.value("listing_price_per_br"))
              .value_or(std::isnan(s.price) ? kMissing : s.price / std::max(1.0, std::isnan(s.beds) ? 1.0 : s.beds));
    s.pricePerSqft = numberOf(doc.value("listing_price_per_sqft"))
                         .value_or(std::isnan(s.price) || !(s.sqft > 0) ? kMissing : s.price / s.sqft);
    if (const auto total = numberOf(doc.value("total_monthlies")))
        s.monthlies = *total;
    else if (doc.contains("hoa_fee") || doc.contains("real_estate_tax"))
        s.monthlies = numberOf(doc.value("hoa_fee")).value_or(0) + numberOf(doc.value("real_estate_tax")).value_or(0);
    s.financing = number(doc, "max_financing_pct");
    s.yearBuilt = number(doc, "year_built");
    s.floor = number(doc, "floor_number");
    s.listDate = dateOf(doc.value("list_date"));
    s.status = static_cast<int>(numberOf(doc.value("status_code")).value_or(-1));
    s.type = static_cast<int>(numberOf(doc.value("property_type_code")).value_or(-1));
    const QString saleOrRental = doc.value("sale_or_rental").toString();
    s.saleOrRental = saleOrRental.size() == 1 ? saleOrRental.at(0).toLatin1() : 0;
    s.neighborhood = static_cast<std::int64_t>(numberOf(doc.value("neighborhood_id")).value_or(-1));
    s.building = static_cast<std::int64_t>(numberOf(doc.value("building_id")).value_or(-1));
    s.owner = listingOwnerOf(doc);
    for (const char* key : kShortListingKeys) {
        for (const QJsonValue& value : doc.value(key).toArray()) {
            const QJsonObject listing = value.toObject();
            s.carried.emplace_back(
                static_cast<std::int64_t>(numberOf(listing.value("id")).value_or(-1)), listingOwnerOf(listing));
        }
    }
    for (const QJsonValue& value : doc.value("historicals").toArray()) {
        if (value.isObject()) {
            const QJsonObject sale = value.toObject();
            s.sales.emplace_back(
                static_cast<std::int64_t>(numberOf(sale.value("listing_id")).value_or(-1)), listingOwnerOf(sale));
        }
    }
    if (doc.value("sponsored").isBool())
        s.sponsored = doc.value("sponsored").toBool() ? 1 : 0;

    const QJsonValue location = doc.value("location");
    std::optional<double> lat;
    std::optional<double> lng;
    if (location.isArray() && location.toArray().size() >= 2) {
        lat = numberOf(location.toArray().at(0));
        lng = numberOf(location.toArray().at(1));
    } else if (location.isObject()) {
        lat = numberOf(location.toObject().value("lat"));
        lng = numberOf(location.toObject().value("lon"));
    } else {
        lat = numberOf(doc.value("latitude"));
        lng = numberOf(doc.value("longitude"));
    }
    if (lat && lng) {
        s.hasLocation = true;
        s.latitude = *lat;
        s.longitude = *lng;
    }

    const std::vector<QString>& amenities = searchAmenityKeys();
    for (size_t i = 0; i < amenities.size() && i < kMaxAmenities; ++i)
        s.amenities[i] = doc.value(amenities[i]).toBool();
    const QStringList listed = doc.value("configuration").isArray()
        ? doc.value("configuration").toVariant().toStringList()
        : doc.value("configuration").toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < configurationNames().size(); ++i) {
        const QString& word = configurationNames().at(i);
        if (listed.contains(word) || doc.value(word).toBool() == true)
            s.configurations |= static_cast<std::uint8_t>(1u << i);
    }
    for (const QJsonValue& openHouse : doc.value("open_houses").toArray()) {
        const qint64 start = dateOf(openHouse.toObject().value("start_time"));
        if (start != kNoDate)
            s.openHouses.push_back(start);
    }
    s.activities = activitiesOf(doc);

    QStringList words;
    for (const char* key : { "address_with_unit", "address", "nh", "canonical_neighborhood_name",
             "marketing_description", "property_type", "brokerage_name", "building_name" }) {
        if (doc.value(key).isString())
            words.append(doc.value(key).toString());
    }
    s.text = words.join(QLatin1Char('\n')).toCaseFolded();
    const QJsonValue bbl = doc.value("bbl");
    s.address
        = (bbl.isString() || bbl.isDouble() ? bbl.toVariant().toString() : doc.value("address_with_unit").toString())
              .toCaseFolded();
    return s;
}

// The search's values of every listing, as a start keeps them (PreparedMarket): every field of each, in
// the order of the index.
QDataStream& operator<<(QDataStream& out, const ListingOwner& owner)
{
    return out << qint64(owner.brokerage) << owner.isPrivate << owner.isBrokeragePipeline;
}

QDataStream& operator>>(QDataStream& in, ListingOwner& owner)
{
    qint64 brokerage = -1;
    in >> brokerage >> owner.isPrivate >> owner.isBrokeragePipeline;
    owner.brokerage = brokerage;
    return in;
}

template <typename T>
void writeList(QDataStream& out, const std::vector<T>& list, const auto& writeOne)
{
    out << quint32(list.size());
    for (const T& item : list)
        writeOne(item);
}

template <typename T>
bool readList(QDataStream& in, std::vector<T>& list, const auto& readOne)
{
    quint32 size = 0;
    in >> size;
    // A damaged count must not make a vector of billions.
    if (in.status() != QDataStream::Ok || size > quint32(in.device()->bytesAvailable()))
        return false;
    list.resize(size);
    for (T& item : list)
        readOne(item);
    return in.status() == QDataStream::Ok;
}

QByteArray keptListings(const std::vector<Searchable>& listings)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(listings.size());
    for (const Searchable& s : listings) {
        out << qint64(s.id) << s.price << s.sqft << s.width << s.rooms << s.beds << s.baths << s.pricePerBedroom
            << s.pricePerSqft << s.monthlies << s.financing << s.yearBuilt << s.floor << s.listDate << qint32(s.status)
            << qint32(s.type) << qint8(s.saleOrRental) << qint64(s.neighborhood) << qint64(s.building) << s.owner;
        for (const auto* pairs : { &s.carried, &s.sales })
            writeList(out, *pairs, [&](const auto& pair) { out << qint64(pair.first) << pair.second; });
        out << qint32(s.sponsored) << s.hasLocation << s.latitude << s.longitude << quint64(s.amenities.to_ullong())
            << s.configurations;
        writeList(out, s.openHouses, [&](qint64 at) { out << at; });
        writeList(out, s.activities, [&](const auto& activity) { out << activity.first << activity.second; });
        out << s.text << s.address;
        for (const QJsonValue& value : s.sortFields)
            out << value;
    }
    return data;
}

std::optional<std::vector<Searchable>> listingsKept(const QByteArray& data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_4);
    std::vector<Searchable> listings;
    const bool read = readList(in, listings, [&](Searchable& s) {
        qint64 id = 0, neighborhood = 0, building = 0;
        qint32 status = 0, type = 0, sponsored = 0;
        qint8 saleOrRental = 0;
        quint64 amenities = 0;
        in >> id >> s.price >> s.sqft >> s.width >> s.rooms >> s.beds >> s.baths >> s.pricePerBedroom >> s.pricePerSqft
            >> s.monthlies >> s.financing >> s.yearBuilt >> s.floor >> s.listDate >> status >> type >> saleOrRental
            >> neighborhood >> building >> s.owner;
        for (auto* pairs : { &s.carried, &s.sales }) {
            readList(in, *pairs, [&](auto& pair) {
                qint64 listing = 0;
                in >> listing >> pair.second;
                pair.first = listing;
            });
        }
        in >> sponsored >> s.hasLocation >> s.latitude >> s.longitude >> amenities >> s.configurations;
        readList(in, s.openHouses, [&](qint64& at) { in >> at; });
        readList(in, s.activities, [&](auto& activity) { in >> activity.first >> activity.second; });
        in >> s.text >> s.address;
        for (QJsonValue& value : s.sortFields)
            in >> value;
        s.id = id;
        s.status = status;
        s.type = type;
        s.saleOrRental = char(saleOrRental);
        s.neighborhood = neighborhood;
        s.building = building;
        s.sponsored = sponsored;
        s.amenities = std::bitset<kMaxAmenities>(amenities);
    });
    if (!read || in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return listings;
}

bool inRange(double value, const SearchRange& range)
{
    if (!range.isSet())
        return true;
    if (std::isnan(value))
        return false;
    return (!range.min || value >= *range.min) && (!range.max || value <= *range.max);
}

bool inNullableRange(double value, const SearchRange& range, bool includesNil)
{
    if (std::isnan(value))
        return includesNil;
    return inRange(value, range);
}

// Free text: quoted phrases stay whole, other words stand alone.
QStringList searchTerms(const QString& text)
{
    static const QRegularExpression term(QStringLiteral(R"("([^"]*)\"|(\S+))"));
    QStringList terms;
    QString plain = text;
    plain.replace(QChar(0x201C), QLatin1Char('"')).replace(QChar(0x201D), QLatin1Char('"'));
    for (auto it = term.globalMatch(plain); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString found
            = (match.captured(1).isNull() ? match.captured(2) : match.captured(1)).remove(QLatin1Char('"')).trimmed();
        if (!found.isEmpty())
            terms.append(found.toCaseFolded());
    }
    return terms;
}

double sortValue(const Searchable& s, SearchSortField field)
{
    switch (field) {
    case SearchSortField::ListDate:
        return s.listDate == kNoDate ? kMissing : static_cast<double>(s.listDate);
    case SearchSortField::Price:
        return s.price;
    case SearchSortField::Beds:
        return s.beds;
    case SearchSortField::Baths:
        return s.baths;
    case SearchSortField::Rooms:
        return s.rooms;
    case SearchSortField::Id:
        return static_cast<double>(s.id);
    case SearchSortField::Address:
        return 0;
    }
    return 0;
}

// The criteria's order. Missing values go last whichever the direction; ties fall back to the newest
// id first.
struct ListingOrder
{
    const SearchCriteria& c;
    bool operator()(const Searchable* a, const Searchable* b) const
    {
        for (const SearchSort& sort : c.sort) {
            if (sort.field == SearchSortField::Address) {
                const bool aMissing = a->address.isEmpty();
                const bool bMissing = b->address.isEmpty();
                if (aMissing != bMissing)
                    return bMissing;
                const int order = a->address.compare(b->address);
                if (order != 0)
                    return sort.descending ? order > 0 : order < 0;
                continue;
            }
            const double left = sortValue(*a, sort.field);
            const double right = sortValue(*b, sort.field);
            const bool leftMissing = std::isnan(left);
            const bool rightMissing = std::isnan(right);
            if (leftMissing || rightMissing) {
                if (leftMissing != rightMissing)
                    return rightMissing;
                continue;
            }
            if (left != right)
                return sort.descending ? left > right : left < right;
        }
        return a->id > b->id;
    }
};

// Row numbers of the listings that share one value, in row order.
using Rows = std::vector<std::uint32_t>;

// A value and the row that holds it, kept in the value's order so that a range is two binary
// searches away.
using SortedRows = std::vector<std::pair<double, std::uint32_t>>;

} // namespace

struct MarketSearch::Result::Found
{
    std::vector<std::uint32_t> rows; // of the index's listings
    std::mutex textsMutex;
    std::map<std::string, std::shared_ptr<const std::string>> texts;
};

struct MarketSearch::Index
{
    std::vector<Searchable> listings;
    std::unordered_map<std::int64_t, size_t> byId;
    // Listings whose short listings or recorded sales include one hidden from some callers: what they
    // carry depends on who asks.
    std::unordered_set<std::int64_t> carryingPrivate;

    // What the criteria filter on, value by value, so that a search looks only at the listings that
    // can match its most selective criterion; every one of them still passes the whole test.
    std::unordered_map<std::int64_t, Rows> byNeighborhood;
    std::unordered_map<std::int64_t, Rows> byBuilding;
    std::unordered_map<std::int64_t, Rows> byBrokerage;
    std::unordered_map<int, Rows> byStatus;
    std::unordered_map<int, Rows> byType;
    std::unordered_map<char, Rows> bySaleOrRental;
    std::vector<Rows> byAmenity; // the listings that have it
    Rows openToAll; // neither private nor the brokerages' pipeline
    SortedRows byPrice; // listings with a price
    SortedRows byLatitude; // listings with a position
    std::vector<double> listDates; // of the listings with one, in order (ms since the epoch)

    // Answer texts of listings as made on first use, by listing and by who may be given them: reading
    // and writing a whole document again for every page cost a page several milliseconds. They go with
    // the index when the listings change; past their bound the oldest go first.
    mutable std::mutex textsMutex;
    mutable std::unordered_map<std::string, std::shared_ptr<const std::string>> texts;
    mutable std::deque<std::string> textsInOrder;
    mutable size_t textBytes = 0;

    // Search results by their criteria and caller, kept the same way. What is kept is only what was
    // found: a kept Result would own the index that keeps it, and neither would ever go.
    struct CachedResult
    {
        std::mutex making; // held while an asker works it out; later askers wait for it
        std::shared_ptr<Result::Found> found;
        // The clock's span over which it holds (days on the market change with the clock), in ms.
        qint64 validFrom = 0;
        qint64 validUntil = std::numeric_limits<qint64>::max();
        size_t countedRows = 0; // under resultsMutex: its part of resultRows
    };
    mutable std::mutex resultsMutex;
    mutable std::unordered_map<std::string, std::shared_ptr<CachedResult>> results;
    mutable std::deque<std::string> resultsInOrder; // keys, oldest first
    mutable size_t resultRows = 0;

    // Whether a stored listing or a short form (its stored listing looked up by id) is hidden from some.
    bool hiddenFromSome(std::int64_t id, const ListingOwner& owner) const
    {
        if (isHiddenFromSome(owner))
            return true;
        const auto stored = byId.find(id);
        return stored != byId.end() && isHiddenFromSome(listings[stored->second].owner);
    }

    // Everything but the listings themselves, made again from them (a few milliseconds for tens of
    // thousands; reading and parsing the documents is what takes long).
    void buildLookups()
    {
        byId.clear();
        carryingPrivate.clear();
        byNeighborhood.clear();
        byBuilding.clear();
        byBrokerage.clear();
        byStatus.clear();
        byType.clear();
        bySaleOrRental.clear();
        byAmenity.assign(kMaxAmenities, Rows());
        openToAll.clear();
        byPrice.clear();
        byLatitude.clear();
        listDates.clear();
        byId.reserve(listings.size());
        for (size_t i = 0; i < listings.size(); ++i) {
            const Searchable& s = listings[i];
            const auto row = static_cast<std::uint32_t>(i);
            byId.emplace(s.id, i);
            byNeighborhood[s.neighborhood].push_back(row);
            byBuilding[s.building].push_back(row);
            byBrokerage[s.owner.brokerage].push_back(row);
            byStatus[s.status].push_back(row);
            byType[s.type].push_back(row);
            bySaleOrRental[s.saleOrRental].push_back(row);
            for (size_t a = 0; a < kMaxAmenities; ++a) {
                if (s.amenities[a])
                    byAmenity[a].push_back(row);
            }
            if (!isHiddenFromSome(s.owner))
                openToAll.push_back(row);
            if (!std::isnan(s.price))
                byPrice.emplace_back(s.price, row);
            if (s.hasLocation)
                byLatitude.emplace_back(s.latitude, row);
            if (s.listDate != kNoDate)
                listDates.push_back(static_cast<double>(s.listDate));
        }
        std::sort(byPrice.begin(), byPrice.end());
        std::sort(byLatitude.begin(), byLatitude.end());
        std::sort(listDates.begin(), listDates.end());
        for (const Searchable& s : listings) {
            for (const auto* carried : { &s.carried, &s.sales }) {
                for (const auto& [id, owner] : *carried) {
                    if (hiddenFromSome(id, owner))
                        carryingPrivate.insert(s.id);
                }
            }
        }
    }
};

namespace {

// One search's criteria, made ready to test listing after listing.
struct Query
{
    const SearchCriteria& c;
    const SearchCaller& caller;
    std::vector<std::int64_t> neighborhoods;
    std::vector<std::int64_t> buildings;
    std::vector<int> types;
    std::vector<int> statuses;
    bool areas = false;
    std::bitset<kMaxAmenities> amenityMask;
    std::bitset<kMaxAmenities> amenityWanted;
    std::uint8_t configurations = 0;
    std::vector<std::uint8_t> activities;
    qint64 updatesFrom = kNoDate;
    qint64 updatesTo = std::numeric_limits<qint64>::max();
    bool openHouseFilter = false;
    qint64 openFrom = kNoDate;
    qint64 openTo = std::numeric_limits<qint64>::max();
    qint64 now = 0;
    QStringList terms;
    char saleOrRental = 0;
    bool wantPrivate = true;
    bool wantPublic = true;
    bool wantOther = true;

    // `nowMs`: the instant days on the market are counted at.
    Query(const SearchCriteria& criteria, const SearchCaller& who, qint64 nowMs)
        : c(criteria)
        , caller(who)
        , now(nowMs)
    {
        // Short sorted lists: every listing is looked up in them, and a binary search over a few
        // values beats hashing each one.
        auto sorted = [](auto values) {
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            return values;
        };
        neighborhoods = sorted(c.neighborhoods);
        buildings = sorted(c.buildingIds);
        types = sorted(c.propertyTypes);
        statuses = sorted(c.statuses);
        areas = !c.boundaries.empty() || !c.buildingIds.empty();

        const std::vector<QString>& amenityKeys = searchAmenityKeys();
        for (size_t i = 0; i < amenityKeys.size() && i < kMaxAmenities; ++i) {
            const auto found = c.amenities.find(amenityKeys[i]);
            if (found != c.amenities.end()) {
                amenityMask[i] = true;
                amenityWanted[i] = found->second;
            }
        }
        for (const QString& word : c.configurations)
            configurations |= static_cast<std::uint8_t>(1u << configurationNames().indexOf(word));
        for (const QString& word : c.listingUpdates)
            activities.push_back(static_cast<std::uint8_t>(activityNames().indexOf(word)));
        if (c.listingUpdatesFrom)
            updatesFrom = c.listingUpdatesFrom->toMSecsSinceEpoch();
        if (c.listingUpdatesTo)
            updatesTo = c.listingUpdatesTo->toMSecsSinceEpoch();
        openHouseFilter = c.openHouseFrom || c.openHouseTo;
        if (c.openHouseFrom)
            openFrom = c.openHouseFrom->toMSecsSinceEpoch();
        if (c.openHouseTo)
            openTo = c.openHouseTo->toMSecsSinceEpoch();
        terms = searchTerms(c.text);
        saleOrRental = c.saleOrRental ? c.saleOrRental->at(0).toLatin1() : 0;

        auto wants = [&](const char* scope) {
            return !c.brokerageScopes
                || std::find(c.brokerageScopes->begin(), c.brokerageScopes->end(), QLatin1String(scope))
                != c.brokerageScopes->end();
        };
        wantPrivate = wants("private");
        wantPublic = wants("public");
        wantOther = wants("other");
    }

    // The whole test of one listing: the same for a reading of every listing and for the listings an
    // index picks out.
    bool matches(const Searchable& s) const
    {
        auto has
            = [](const auto& values, auto value) { return std::binary_search(values.begin(), values.end(), value); };
        if (!isVisibleTo(s.owner, caller))
            return false;
        if (c.brokerageScopes
            && !(isOwnListing(s.owner, caller) ? (s.owner.isPrivate ? wantPrivate : wantPublic) : wantOther))
            return false;
        if (!neighborhoods.empty() && !has(neighborhoods, s.neighborhood))
            return false;
        if (areas) {
            bool inArea = has(buildings, s.building);
            for (size_t i = 0; !inArea && s.hasLocation && i < c.boundaries.size(); ++i)
                inArea = c.boundaries[i].contains(s.latitude, s.longitude);
            if (!inArea)
                return false;
        }
        if (!statuses.empty() && !has(statuses, s.status))
            return false;
        if (!types.empty() && !has(types, s.type))
            return false;
        if (saleOrRental && s.saleOrRental != saleOrRental)
            return false;
        if (c.sponsored && s.sponsored != (*c.sponsored ? 1 : 0))
            return false;
        if (!inRange(s.price, c.price) || !inRange(s.sqft, c.sqft) || !inRange(s.width, c.width)
            || !inRange(s.rooms, c.rooms) || !inRange(s.beds, c.beds) || !inRange(s.baths, c.baths)
            || !inRange(s.pricePerBedroom, c.pricePerBedroom) || !inRange(s.pricePerSqft, c.pricePerSqft)
            || !inRange(s.monthlies, c.monthlies))
            return false;
        if (!inNullableRange(s.financing, c.financing, c.financingIncludesNil)
            || !inNullableRange(s.yearBuilt, c.yearBuilt, c.yearBuiltIncludesNil)
            || !inNullableRange(s.floor, c.floor, c.floorIncludesNil))
            return false;
        if (c.daysOnMarket.isSet()) {
            const double days = s.listDate == kNoDate ? kMissing : std::floor((now - s.listDate) / 86400000.0);
            if (!inRange(days, c.daysOnMarket))
                return false;
        }
        if ((s.amenities & amenityMask) != amenityWanted)
            return false;
        if (configurations && !(s.configurations & configurations))
            return false;
        if (!activities.empty()) {
            const bool happened = std::any_of(s.activities.begin(), s.activities.end(), [&](const auto& event) {
                return std::find(activities.begin(), activities.end(), event.first) != activities.end()
                    && (updatesFrom == kNoDate || (event.second != kNoDate && event.second >= updatesFrom))
                    && event.second <= updatesTo;
            });
            if (!happened)
                return false;
        }
        if (openHouseFilter && std::none_of(s.openHouses.begin(), s.openHouses.end(), [&](qint64 start) {
                return start >= openFrom && start <= openTo;
            }))
            return false;
        if (!terms.isEmpty()) {
            auto holds = [&](const QString& term) { return s.text.contains(term); };
            if (c.allWords ? !std::all_of(terms.begin(), terms.end(), holds)
                           : std::none_of(terms.begin(), terms.end(), holds))
                return false;
        }
        return true;
    }
};

// Every listing, each tested: what the index must always agree with.
std::vector<const Searchable*> scanned(const MarketSearch::Index& index, const Query& query)
{
    std::vector<const Searchable*> found;
    found.reserve(index.listings.size());
    for (const Searchable& s : index.listings) {
        if (query.matches(s))
            found.push_back(&s);
    }
    return found;
}

// The listings that can match, read from the lookup of the criterion that leaves the fewest; every
// lookup holds at least every listing its criterion lets through, so testing these alone finds
// what testing all would.
std::vector<const Searchable*> looked(const MarketSearch::Index& index, const Query& query)
{
    const SearchCriteria& c = query.c;
    // The best source so far: how many rows it gives, and how to gather them.
    size_t fewest = index.listings.size();
    std::function<void(Rows&)> gather;
    auto offer = [&](size_t count, std::function<void(Rows&)> rows) {
        if (count < fewest) {
            fewest = count;
            gather = std::move(rows);
        }
    };
    // A criterion over one value per listing: the union of the values' rows, which never overlap.
    auto byValues = [&](const auto& lookup, const auto& values) {
        size_t count = 0;
        for (const auto& value : values) {
            const auto found = lookup.find(value);
            if (found != lookup.end())
                count += found->second.size();
        }
        offer(count, [&lookup, &values](Rows& rows) {
            for (const auto& value : values) {
                const auto found = lookup.find(value);
                if (found != lookup.end())
                    rows.insert(rows.end(), found->second.begin(), found->second.end());
            }
        });
    };
    auto byRange = [&](const SortedRows& sorted, double min, double max, std::function<bool(std::uint32_t)> keep) {
        const auto first = std::lower_bound(sorted.begin(), sorted.end(), std::pair { min, std::uint32_t(0) });
        const auto last = std::upper_bound(
            sorted.begin(), sorted.end(), std::pair { max, std::numeric_limits<std::uint32_t>::max() });
        const size_t count = first < last ? size_t(last - first) : 0;
        offer(count, [first, last, count, keep = std::move(keep)](Rows& rows) {
            rows.reserve(rows.size() + count);
            for (auto it = first; it < last; ++it) {
                if (!keep || keep(it->second))
                    rows.push_back(it->second);
            }
        });
    };

    if (!query.neighborhoods.empty())
        byValues(index.byNeighborhood, query.neighborhoods);
    if (!query.statuses.empty())
        byValues(index.byStatus, query.statuses);
    if (!query.types.empty())
        byValues(index.byType, query.types);
    const std::array<char, 1> saleOrRental { query.saleOrRental };
    if (query.saleOrRental)
        byValues(index.bySaleOrRental, saleOrRental);
    // Only the caller's own brokerage: its private and public listings.
    const std::array<std::int64_t, 1> ownBrokerage { query.caller.brokerageId.value_or(-1) };
    if (c.brokerageScopes && !query.wantOther) {
        if (!query.caller.brokerageId)
            offer(0, [](Rows&) {});
        else
            byValues(index.byBrokerage, ownBrokerage);
    }
    // Someone of no brokerage sees no private and no pipeline listing.
    if (!query.caller.brokerageId)
        offer(index.openToAll.size(), [&index](Rows& rows) { rows = index.openToAll; });
    for (size_t a = 0; a < kMaxAmenities && a < index.byAmenity.size(); ++a) {
        if (query.amenityMask[a] && query.amenityWanted[a]) {
            const Rows& having = index.byAmenity[a];
            offer(having.size(), [&having](Rows& rows) { rows = having; });
        }
    }
    if (c.price.isSet())
        byRange(index.byPrice, c.price.min.value_or(-std::numeric_limits<double>::infinity()),
            c.price.max.value_or(std::numeric_limits<double>::infinity()), {});
    if (query.areas) {
        // The chosen buildings' listings and those inside each boundary's box; the exact test of the
        // polygon comes after.
        size_t count = 0;
        std::vector<std::array<double, 4>> boxes; // south, north, west, east
        for (const SearchBoundary& boundary : c.boundaries) {
            if (boundary.vertices.size() < 3)
                continue;
            std::array<double, 4> box { std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                -std::numeric_limits<double>::infinity() };
            for (const auto& [lat, lng] : boundary.vertices) {
                box[0] = std::min(box[0], lat);
                box[1] = std::max(box[1], lat);
                box[2] = std::min(box[2], lng);
                box[3] = std::max(box[3], lng);
            }
            const auto first = std::lower_bound(
                index.byLatitude.begin(), index.byLatitude.end(), std::pair { box[0], std::uint32_t(0) });
            const auto last = std::upper_bound(index.byLatitude.begin(), index.byLatitude.end(),
                std::pair { box[1], std::numeric_limits<std::uint32_t>::max() });
            count += first < last ? size_t(last - first) : 0;
            boxes.push_back(box);
        }
        for (const std::int64_t building : query.buildings) {
            const auto found = index.byBuilding.find(building);
            if (found != index.byBuilding.end())
                count += found->second.size();
        }
        offer(count, [&index, &query, boxes](Rows& rows) {
            for (const std::int64_t building : query.buildings) {
                const auto found = index.byBuilding.find(building);
                if (found != index.byBuilding.end())
                    rows.insert(rows.end(), found->second.begin(), found->second.end());
            }
            for (const auto& box : boxes) {
                const auto first = std::lower_bound(
                    index.byLatitude.begin(), index.byLatitude.end(), std::pair { box[0], std::uint32_t(0) });
                const auto last = std::upper_bound(index.byLatitude.begin(), index.byLatitude.end(),
                    std::pair { box[1], std::numeric_limits<std::uint32_t>::max() });
                for (auto it = first; it < last; ++it) {
                    const double lng = index.listings[it->second].longitude;
                    if (lng >= box[2] && lng <= box[3])
                        rows.push_back(it->second);
                }
            }
            // A listing in two boxes, or in a box and a chosen building, is one listing.
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        });
    }

    if (!gather)
        return scanned(index, query);
    Rows rows;
    gather(rows);
    std::vector<const Searchable*> found;
    found.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        const Searchable& s = index.listings[row];
        if (query.matches(s))
            found.push_back(&s);
    }
    return found;
}

} // namespace

MarketSearch::MarketSearch(Database& database)
    : m_database(database)
{
}

MarketSearch::~MarketSearch() = default;

std::int64_t MarketSearch::revisionOf(Database& database)
{
    return database.queryOne("SELECT revision FROM market_revision WHERE id = 1")
        .value_or(SqlRow({ std::int64_t(-2) }))
        .integer(0);
}

bool MarketSearch::carryKeptCopy(Database& database, std::int64_t revisionBefore, std::int64_t revisionAfter,
    const std::vector<std::pair<std::int64_t, std::string>>& documents)
{
    const std::optional<QByteArray> kept
        = PreparedMarket::load(database, "search", PreparedMarket::keyOf({ revisionBefore }));
    if (!kept)
        return false;
    std::optional<std::vector<Searchable>> listings = listingsKept(*kept);
    if (!listings)
        return false;
    std::unordered_map<std::int64_t, size_t> rows;
    for (size_t i = 0; i < listings->size(); ++i)
        rows.emplace((*listings)[i].id, i);
    std::vector<size_t> places;
    places.reserve(documents.size());
    for (const auto& [id, text] : documents) {
        const auto found = rows.find(id);
        if (found == rows.end())
            return false;
        places.push_back(found->second);
    }
    // Each made from its stored text as a start that reads every document makes it, on as many threads.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    const size_t share = (documents.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (size_t t = 0; t * share < documents.size(); ++t) {
        workers.emplace_back([&, t] {
            for (size_t i = t * share; i < std::min(documents.size(), (t + 1) * share); ++i)
                (*listings)[places[i]] = searchableOf(documents[i].first,
                    QJsonDocument::fromJson(QByteArray::fromStdString(documents[i].second)).object());
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return PreparedMarket::store(database, "search", PreparedMarket::keyOf({ revisionAfter }), keptListings(*listings));
}

bool MarketSearch::prepare()
{
    current();
    std::lock_guard lock(m_mutex);
    return m_readFromKeptCopy;
}

void MarketSearch::setAnswersByScan(bool scan)
{
    m_answersByScan = scan;
}

void MarketSearch::listingsStored(std::int64_t revisionBefore, std::int64_t revisionAfter,
    std::vector<std::pair<std::int64_t, std::string>> documents)
{
    std::lock_guard lock(m_mutex);
    m_pending[revisionBefore] = PendingWrite { revisionAfter, std::move(documents) };
    applyPendingWrites();
}

void MarketSearch::applyPendingWrites()
{
    // Writes are applied in the order they were made, each onto the market exactly as it found it;
    // one whose turn has passed is in the index already.
    m_pending.erase(m_pending.begin(), m_pending.lower_bound(m_revision));
    for (auto next = m_pending.find(m_revision); m_index && next != m_pending.end();
         next = m_pending.find(m_revision)) {
        auto index = std::make_shared<Index>();
        index->listings = m_index->listings;
        std::unordered_map<std::int64_t, size_t> rows = m_index->byId;
        for (const auto& [id, text] : next->second.documents) {
            Searchable s = searchableOf(id, QJsonDocument::fromJson(QByteArray::fromStdString(text)).object());
            const auto found = rows.find(id);
            if (found != rows.end()) {
                index->listings[found->second] = std::move(s);
            } else {
                rows.emplace(id, index->listings.size());
                index->listings.push_back(std::move(s));
            }
        }
        index->buildLookups();
        m_index = std::move(index);
        m_revision = next->second.revisionAfter;
        m_pending.erase(next);
    }
}

std::shared_ptr<const MarketSearch::Index> MarketSearch::current()
{
    std::lock_guard lock(m_mutex);
    const std::int64_t revision = revisionOf(m_database);
    if (m_index && revision == m_revision)
        return m_index;
    applyPendingWrites();
    if (m_index && revision == m_revision)
        return m_index;
    // A change the server did not make itself (another process, a fresh file, a start): read everything,
    // or what an earlier start kept of this market.
    StartTrace trace;
    auto index = std::make_shared<Index>();
    const std::string key = PreparedMarket::keyOf({ revision });
    if (std::optional<QByteArray> kept = PreparedMarket::load(m_database, "search", key)) {
        trace.step("  search: the kept copy loaded");
        if (std::optional<std::vector<Searchable>> listings = listingsKept(*kept)) {
            trace.step("  search: the listings' values read back");
            index->listings = std::move(*listings);
            index->buildLookups();
            trace.step("  search: the lookups");
            m_index = std::move(index);
            m_revision = revision;
            m_pending.clear();
            m_readFromKeptCopy = true;
            return m_index;
        }
    }
    m_readFromKeptCopy = false;
    // The documents are parsed on several threads, which is most of the time a full reading takes.
    std::vector<std::pair<std::int64_t, std::string>> rows;
    m_database.query("SELECT id, doc FROM listings ORDER BY id", {}, [&](const SqlRow& row) {
        rows.emplace_back(row.integer(0), row.text(1));
        return true;
    });
    index->listings.resize(rows.size());
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    const size_t share = (rows.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (size_t t = 0; t * share < rows.size(); ++t) {
        workers.emplace_back([&, t] {
            for (size_t i = t * share; i < std::min(rows.size(), (t + 1) * share); ++i)
                index->listings[i] = searchableOf(
                    rows[i].first, QJsonDocument::fromJson(QByteArray::fromStdString(rows[i].second)).object());
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    index->buildLookups();
    PreparedMarket::store(m_database, "search", key, keptListings(index->listings));
    m_index = std::move(index);
    m_revision = revision;
    m_pending.clear();
    return m_index;
}

namespace {

// Appends values to a key as their bytes: equal keys are equal criteria, whatever the values.
struct KeyWriter
{
    std::string key;

    template<class T> void raw(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        key.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    void text(const QString& value)
    {
        raw(value.size());
        key.append(reinterpret_cast<const char*>(value.utf16()), size_t(value.size()) * sizeof(char16_t));
    }
    template<class T> void optional(const std::optional<T>& value)
    {
        raw(value.has_value());
        if (value)
            one(*value);
    }
    template<class T> void list(const std::vector<T>& values)
    {
        raw(values.size());
        for (const T& value : values)
            one(value);
    }
    void one(const QString& value) { text(value); }
    void one(const QDateTime& value) { raw(value.isValid() ? value.toMSecsSinceEpoch() : kNoDate); }
    void one(const SearchRange& range)
    {
        optional(range.min);
        optional(range.max);
    }
    void one(const SearchBoundary& boundary)
    {
        raw(boundary.vertices.size());
        for (const auto& [lat, lng] : boundary.vertices) {
            raw(lat);
            raw(lng);
        }
    }
    void one(const SearchSort& sort)
    {
        raw(sort.field);
        raw(sort.descending);
    }
    template<class T> void one(const std::vector<T>& values) { list(values); }
    template<class T> void one(const T& value) { raw(value); }
};

// What a search's result depends on: every criterion but the page asked for, and what of the caller
// decides which listings they may see and which are their own.
std::string resultKey(const SearchCriteria& c, const SearchCaller& caller)
{
    // A criterion added to the criteria must be added here too, or two searches that differ in it
    // would share an answer.
    static_assert(sizeof(void*) != 8 || sizeof(SearchCriteria) == 840, "every criterion must be part of the result key");
    KeyWriter k;
    k.list(c.neighborhoods);
    k.list(c.boundaries);
    k.list(c.buildingIds);
    for (const SearchRange* range : { &c.price, &c.sqft, &c.width, &c.rooms, &c.beds, &c.baths, &c.pricePerBedroom,
             &c.pricePerSqft, &c.daysOnMarket, &c.monthlies, &c.financing, &c.yearBuilt, &c.floor })
        k.one(*range);
    k.raw(c.financingIncludesNil);
    k.raw(c.yearBuiltIncludesNil);
    k.raw(c.floorIncludesNil);
    k.list(c.propertyTypes);
    k.optional(c.saleOrRental);
    k.optional(c.brokerageScopes);
    k.optional(c.sponsored);
    k.list(c.listingUpdates);
    k.optional(c.listingUpdatesFrom);
    k.optional(c.listingUpdatesTo);
    k.raw(c.amenities.size());
    for (const auto& [key, wanted] : c.amenities) {
        k.text(key);
        k.raw(wanted);
    }
    k.optional(c.openHouseFrom);
    k.optional(c.openHouseTo);
    k.text(c.text);
    k.raw(c.allWords);
    k.list(c.statuses);
    k.list(c.configurations);
    k.list(c.sort);
    k.optional(caller.brokerageId);
    k.raw(caller.searchesInBrokerage);
    return std::move(k.key);
}

} // namespace

std::shared_ptr<const MarketSearch::Result> MarketSearch::search(
    const SearchCriteria& criteria, const SearchCaller& caller)
{
    const std::shared_ptr<const Index> index = current();
    std::string key = resultKey(criteria, caller);
    std::shared_ptr<Index::CachedResult> entry;
    {
        std::lock_guard lock(index->resultsMutex);
        std::shared_ptr<Index::CachedResult>& slot = index->results[key];
        if (!slot) {
            slot = std::make_shared<Index::CachedResult>();
            index->resultsInOrder.push_back(key);
        }
        entry = slot;
    }
    std::lock_guard making(entry->making);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (entry->found && now >= entry->validFrom && now < entry->validUntil)
        return std::make_shared<const Result>(index, entry->found);

    const Query query(criteria, caller, now);
    std::vector<const Searchable*> found = m_answersByScan ? scanned(*index, query) : looked(*index, query);
    std::sort(found.begin(), found.end(), ListingOrder { criteria });
    std::vector<std::uint32_t> rows;
    rows.reserve(found.size());
    for (const Searchable* s : found)
        rows.push_back(static_cast<std::uint32_t>(s - index->listings.data()));
    entry->found = std::make_shared<Result::Found>();
    entry->found->rows = std::move(rows);
    entry->validFrom = now;
    entry->validUntil = std::numeric_limits<qint64>::max();
    if (criteria.daysOnMarket.isSet()) {
        // A listing's days on the market reach k at its list date + k days; the range's test of it changes
        // only when its days reach the lowest day let in or the first day past the range. The result holds
        // until the first such instant after now, whichever listing it is.
        constexpr double kDay = 86400000.0;
        double until = std::numeric_limits<double>::infinity();
        auto firstReaching = [&](double days) {
            const double edge = static_cast<double>(now) - days * kDay; // later list dates reach it after now
            const auto later = std::upper_bound(index->listDates.begin(), index->listDates.end(), edge);
            if (later != index->listDates.end())
                until = std::min(until, *later + days * kDay);
        };
        if (criteria.daysOnMarket.min)
            firstReaching(std::ceil(*criteria.daysOnMarket.min));
        if (criteria.daysOnMarket.max)
            firstReaching(std::floor(*criteria.daysOnMarket.max) + 1);
        if (until < 9.0e18)
            entry->validUntil = static_cast<qint64>(std::ceil(until));
    }

    std::lock_guard lock(index->resultsMutex);
    index->resultRows += entry->found->rows.size() - std::min(entry->countedRows, index->resultRows);
    entry->countedRows = entry->found->rows.size();
    while (index->resultRows > kMaxResultRows && index->resultsInOrder.size() > 1) {
        const auto oldest = index->results.find(index->resultsInOrder.front());
        if (oldest != index->results.end()) {
            index->resultRows -= std::min(oldest->second->countedRows, index->resultRows);
            index->results.erase(oldest);
        }
        index->resultsInOrder.pop_front();
    }
    return std::make_shared<const Result>(index, entry->found);
}

std::vector<std::int64_t> MarketSearch::matchingIds(const SearchCriteria& criteria, const SearchCaller& caller)
{
    return search(criteria, caller)->ids();
}

std::vector<std::int64_t> MarketSearch::matchingPage(
    const SearchCriteria& criteria, const SearchCaller& caller, size_t first, size_t count, size_t& total)
{
    const std::shared_ptr<const Result> result = search(criteria, caller);
    total = result->size();
    return result->ids(first, count);
}

std::vector<LocatedListing> MarketSearch::located(const std::vector<std::int64_t>& ids)
{
    const std::shared_ptr<const Index> index = current();
    std::vector<LocatedListing> result;
    result.reserve(ids.size());
    for (std::int64_t id : ids) {
        const auto found = index->byId.find(id);
        if (found == index->byId.end())
            continue;
        const Searchable& s = index->listings[found->second];
        if (s.hasLocation)
            result.push_back({ s.id, s.latitude, s.longitude });
    }
    return result;
}

MarketSearch::Result::Result(std::shared_ptr<const Index> index, std::shared_ptr<Found> found)
    : m_index(std::move(index))
    , m_found(std::move(found))
{
}

size_t MarketSearch::Result::size() const
{
    return m_found->rows.size();
}

std::vector<std::int64_t> MarketSearch::Result::ids(size_t first, size_t count) const
{
    std::vector<std::int64_t> ids;
    if (first >= m_found->rows.size())
        return ids;
    const size_t end = first + std::min(count, m_found->rows.size() - first);
    ids.reserve(end - first);
    for (size_t i = first; i < end; ++i)
        ids.push_back(m_index->listings[m_found->rows[i]].id);
    return ids;
}

std::vector<LocatedListing> MarketSearch::Result::located() const
{
    std::vector<LocatedListing> located;
    located.reserve(m_found->rows.size());
    for (const std::uint32_t row : m_found->rows) {
        const Searchable& s = m_index->listings[row];
        if (s.hasLocation)
            located.push_back({ s.id, s.latitude, s.longitude });
    }
    return located;
}

std::shared_ptr<const std::string> MarketSearch::Result::text(
    const std::string& name, const std::function<std::string()>& make) const
{
    // Made under the lock: askers of the same text wait for the first rather than each making it.
    std::lock_guard lock(m_found->textsMutex);
    std::shared_ptr<const std::string>& text = m_found->texts[name];
    if (!text)
        text = std::make_shared<const std::string>(make());
    return text;
}

MarketSearch::Visibility MarketSearch::visibility(const SearchCaller& caller)
{
    return Visibility(current(), caller);
}

MarketSearch::Visibility::Visibility(std::shared_ptr<const Index> index, SearchCaller caller)
    : m_index(std::move(index))
    , m_caller(caller)
{
}

bool MarketSearch::Visibility::isVisible(std::int64_t id) const
{
    const auto found = m_index->byId.find(id);
    return found != m_index->byId.end() && isVisibleTo(m_index->listings[found->second].owner, m_caller);
}

std::optional<QJsonValue> MarketSearch::Visibility::storedSortValue(std::int64_t id, const QString& field) const
{
    const auto kept = std::find_if(std::begin(kKeptSortFields), std::end(kKeptSortFields),
        [&](const char* name) { return field == QLatin1String(name); });
    const auto found = m_index->byId.find(id);
    if (kept == std::end(kKeptSortFields) || found == m_index->byId.end())
        return std::nullopt;
    return m_index->listings[found->second].sortFields[size_t(kept - std::begin(kKeptSortFields))];
}

char MarketSearch::Visibility::saleOrRental(std::int64_t id) const
{
    const auto found = m_index->byId.find(id);
    return found == m_index->byId.end() ? 0 : m_index->listings[found->second].saleOrRental;
}

int MarketSearch::Visibility::statusCode(std::int64_t id) const
{
    const auto found = m_index->byId.find(id);
    return found == m_index->byId.end() ? -1 : m_index->listings[found->second].status;
}

bool MarketSearch::Visibility::isVisibleCarried(ListingOwner owner, std::optional<double> id) const
{
    const auto found = id ? m_index->byId.find(static_cast<std::int64_t>(*id)) : m_index->byId.end();
    if (found == m_index->byId.end())
        return isVisibleTo(owner, m_caller);
    // The short form may not say whose it is; the stored listing of that id does.
    const ListingOwner& stored = m_index->listings[found->second].owner;
    if (owner.brokerage < 0)
        owner.brokerage = stored.brokerage;
    return isVisibleTo(owner, m_caller) && isVisibleTo(stored, m_caller);
}

bool MarketSearch::Visibility::isVisibleShortListing(const QJsonObject& listing) const
{
    return isVisibleCarried(listingOwnerOf(listing), numberOf(listing.value("id")));
}

bool MarketSearch::Visibility::isVisibleRecordedSale(const QJsonObject& sale) const
{
    // A land record of its own names no listing; the sale of a stored listing tells of that listing.
    return isVisibleCarried(listingOwnerOf(sale), numberOf(sale.value("listing_id")));
}

std::optional<QJsonObject> MarketSearch::Visibility::listing(const QJsonObject& doc) const
{
    if (!isVisibleTo(listingOwnerOf(doc), m_caller))
        return std::nullopt;
    return withoutHiddenListings(doc);
}

QJsonObject MarketSearch::Visibility::withoutHiddenListings(QJsonObject doc) const
{
    for (const char* key : kShortListingKeys) {
        const QJsonValue value = doc.value(key);
        if (!value.isArray())
            continue;
        QJsonArray kept;
        for (const QJsonValue& listing : value.toArray()) {
            if (!listing.isObject() || isVisibleShortListing(listing.toObject()))
                kept.append(listing);
        }
        if (kept.size() != value.toArray().size())
            doc.insert(key, kept);
    }
    const QJsonValue sales = doc.value("historicals");
    if (sales.isArray()) {
        QJsonArray kept;
        for (const QJsonValue& sale : sales.toArray()) {
            if (!sale.isObject() || isVisibleRecordedSale(sale.toObject()))
                kept.append(sale);
        }
        if (kept.size() != sales.toArray().size())
            doc.insert("historicals", kept);
    }
    return doc;
}

std::string MarketSearch::Visibility::listingText(
    std::int64_t id, bool broker, const std::function<std::string()>& make) const
{
    if (!m_index->byId.count(id))
        return make();
    // Who is given the same text: all brokers or all others, and for a listing carrying some that are
    // hidden from some callers, only those who may see the same of them.
    KeyWriter key;
    key.raw(id);
    key.raw(broker);
    if (m_index->carryingPrivate.count(id)) {
        key.optional(m_caller.brokerageId);
        key.raw(m_caller.searchesInBrokerage);
    }
    {
        std::lock_guard lock(m_index->textsMutex);
        const auto found = m_index->texts.find(key.key);
        if (found != m_index->texts.end())
            return *found->second;
    }
    std::string text = make();
    if (text.empty())
        return text; // nothing made: nothing to keep
    std::lock_guard lock(m_index->textsMutex);
    const auto [slot, added] = m_index->texts.try_emplace(key.key, std::make_shared<const std::string>(text));
    if (added) {
        m_index->textBytes += text.size();
        m_index->textsInOrder.push_back(std::move(key.key));
        // Bounded: a client paging through the whole market must not keep every document twice.
        while (m_index->textBytes > kMaxTextBytes && m_index->textsInOrder.size() > 1) {
            const auto oldest = m_index->texts.find(m_index->textsInOrder.front());
            m_index->textBytes -= oldest->second->size();
            m_index->texts.erase(oldest);
            m_index->textsInOrder.pop_front();
        }
    }
    return text;
}

bool MarketSearch::Visibility::carriesHiddenListings(std::int64_t id) const
{
    const auto found = m_index->byId.find(id);
    if (found == m_index->byId.end())
        return true; // not known to the search: read it to be sure
    const Searchable& listing = m_index->listings[found->second];
    for (const auto* carried : { &listing.carried, &listing.sales }) {
        for (const auto& [carriedId, owner] : *carried) {
            if (!isVisibleCarried(owner, static_cast<double>(carriedId)))
                return true;
        }
    }
    return false;
}

std::vector<Migration> marketSearchMigrations()
{
    return {
        { 8, "listing change counter for searches", R"sql(
            -- Searches keep the listings' values in memory; this counter tells them when to read again.
            CREATE TABLE market_revision (
                id INTEGER PRIMARY KEY CHECK (id = 1),
                revision INTEGER NOT NULL
            );
            INSERT INTO market_revision (id, revision) VALUES (1, 0);
            CREATE TRIGGER listings_changed_insert AFTER INSERT ON listings
                BEGIN UPDATE market_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER listings_changed_update AFTER UPDATE ON listings
                BEGIN UPDATE market_revision SET revision = revision + 1 WHERE id = 1; END;
            CREATE TRIGGER listings_changed_delete AFTER DELETE ON listings
                BEGIN UPDATE market_revision SET revision = revision + 1 WHERE id = 1; END;
        )sql" },
    };
}

} // namespace standin
