/*
 * Answers listing searches from memory and decides what a caller may see. current() parses the
 * listing documents into an Index of Searchable values and rebuilds it when the counter in
 * market_revision has changed, which database triggers see to. matchingPage() filters the index
 * through matching(), sorts by ListingOrder and returns ids; located() adds coordinates to given
 * ids. Visibility ties one Index to one caller and hides listings from that caller, also where
 * other documents mention them. An Index is shared by its users and stays unchanged once built,
 * apart from its guest texts, which have their own lock.
 */
#include "MarketSearch.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace standin {

namespace {

// NaN marks a missing number. It compares false with everything, itself included, so it has to be
// found with std::isnan() before any comparison or sort.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// Lies before every real date, so a plain "not later than" test lets it through; code that needs a
// date must check for it.
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
// The width of the bitset. Keys of searchAmenityKeys() past this many are ignored both in the
// index and in the criteria.
constexpr size_t kMaxAmenities = 64;
constexpr size_t kMaxGuestTexts = 4096;

// Where listing and building documents carry short forms of other listings.
constexpr const char* kShortListingKeys[]
    = { "similar_listings", "other_listings_in_building", "active_and_in_contract_listings", "past_listings" };

// The values are positions in activityNames(): matching() turns a criteria word into its index
// there and compares it with these. The two lists must keep the same order.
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
    static const QStringList names { "listed", "reactivated", "went_into_contract", "sold_or_rented",
        "went_off_market", "expired", "price_drop", "price_increase" };
    return names;
}

// A name's position is its bit in Searchable::configurations, an 8-bit field, so there is room for
// eight names.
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
};

// Accepts a JSON number or a string that reads as one, such as "3.5". The finite check turns away
// strings like "inf" and "nan", which also parse; a nan would otherwise pass for a present value.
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

// The search's own date format is tried first and ISO 8601 second. Whatever neither can read
// becomes kNoDate.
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
    // Takes the entries in document order and compares each with the one before. Prices and status
    // codes of 900000/100, 850000/100 and 850000/200 give Listed, PriceDrop and WentIntoContract.
    // An entry whose date cannot be read still counts, with kNoDate.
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
            // Only a change of status makes a status event, and it comes on top of a price event
            // of the same entry. Going from 300 to 100 is Reactivated, but from a missing status
            // (-1) to 100 is no event.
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
        // An entry without a price leaves the last known one in place, so the next priced entry is
        // compared across the gap.
        if (price)
            lastPrice = price;
        lastStatus = status;
    }
    return events;
}

Searchable searchableOf(std::int64_t id, const QJsonObject& doc)
{
    Searchable s;
    s.id = id;
    s.price = numberOf(doc.value("listing_price")).value_or(number(doc, "price"));
    s.sqft = number(doc, "sqft");
    s.width = number(doc, "width");
    s.rooms = number(doc, "num_rooms");
    s.beds = number(doc, "num_bedrooms");
    s.baths = number(doc, "num_baths");
    // The document's own figure wins. Otherwise the price is divided by at least one bedroom:
    // 600000 gives 200000 with three bedrooms and stays 600000 with none or an unknown number.
    s.pricePerBedroom = numberOf(doc.value("listing_price_per_br"))
                            .value_or(std::isnan(s.price) ? kMissing
                                                          : s.price / std::max(1.0, std::isnan(s.beds) ? 1.0 : s.beds));
    // Written as !(sqft > 0) so that a missing area, which is NaN, is caught along with zero and
    // negative ones.
    s.pricePerSqft = numberOf(doc.value("listing_price_per_sqft"))
                         .value_or(std::isnan(s.price) || !(s.sqft > 0) ? kMissing : s.price / s.sqft);
    // Without a total, the two parts are added and an absent part counts as 0: a fee of 800 and no
    // tax gives 800. With neither key present the value stays missing, so that it does not pass
    // for a monthly cost of zero.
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
            s.carried.emplace_back(static_cast<std::int64_t>(numberOf(listing.value("id")).value_or(-1)),
                listingOwnerOf(listing));
        }
    }
    // Anything but a boolean leaves -1, which matches neither a search for sponsored listings nor
    // one for the others.
    if (doc.value("sponsored").isBool())
        s.sponsored = doc.value("sponsored").toBool() ? 1 : 0;

    // A location comes as [lat, lng], as an object with lat and lon, or as separate latitude and
    // longitude keys, which are also read when the array is too short. Half a position counts as
    // none.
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

    // Bit i stands for the i-th key of searchAmenityKeys(), and matching() builds its masks in the
    // same order. An absent amenity reads as false.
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
    // The line breaks between the fields keep a phrase from matching across the end of one and the
    // start of the next. searchTerms() folds case the same way, so a plain substring test is
    // enough.
    s.text = words.join(QLatin1Char('\n')).toCaseFolded();
    // This is the sort key of the address order: the bbl where there is one, else the address. It
    // is compared as text even when the bbl is a number.
    const QJsonValue bbl = doc.value("bbl");
    s.address = (bbl.isString() || bbl.isDouble() ? bbl.toVariant().toString()
                                                   : doc.value("address_with_unit").toString())
                    .toCaseFolded();
    return s;
}

// Both ends are inclusive and either may be open. An unset range accepts a missing value, a set
// one refuses it.
bool inRange(double value, const SearchRange& range)
{
    if (!range.isSet())
        return true;
    if (std::isnan(value))
        return false;
    return (!range.min || value >= *range.min) && (!range.max || value <= *range.max);
}

// For a missing value the flag alone decides, before the range is looked at: even an unset range
// refuses it when includesNil is false.
bool inNullableRange(double value, const SearchRange& range, bool includesNil)
{
    if (std::isnan(value))
        return includesNil;
    return inRange(value, range);
}

// Crossing test over the vertices as (lat, lng); a point on an edge may fall either side.
bool contains(const SearchBoundary& boundary, double lat, double lng)
{
    const auto& v = boundary.vertices;
    if (v.size() < 3)
        return false;
    // Each edge crossed on the way to greater longitudes flips the answer. The last vertex is
    // joined to the first here, so the boundary need not repeat its first point.
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double yi = v[i].first, xi = v[i].second, yj = v[j].first, xj = v[j].second;
        if ((yi > lat) != (yj > lat) && lng < (xj - xi) * (lat - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Free text: quoted phrases stay whole, other words stand alone.
QStringList searchTerms(const QString& text)
{
    // The first group catches a quoted phrase, the second a run without spaces: "river view" loft,
    // with those quotes, gives the terms river view and loft. A quote that is never closed is
    // dropped and its words stand alone. Curly quotes are made straight beforehand, as the pattern
    // knows only the straight one.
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
    // Addresses are text and are compared by ListingOrder itself, so this value is not used for
    // ordering.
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
        // The first sort field that tells the two apart decides. Missing values are dealt with
        // before the direction is applied, and two missing ones move on to the next field;
        // comparing NaN directly would break the consistent order that std::sort requires.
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
        // Since ids differ, two listings never tie. std::sort and std::partial_sort keep no order
        // among equals, so without this a listing could show up on two pages.
        return a->id > b->id;
    }
};

} // namespace

struct MarketSearch::Index
{
    // Positions in this vector are what byId holds, and matching() returns pointers into it, so it
    // must not grow or be reordered once the index is in use.
    std::vector<Searchable> listings;
    std::unordered_map<std::int64_t, size_t> byId;
    // Listings whose short listings include a private one: what they carry depends on who asks.
    std::unordered_set<std::int64_t> carryingPrivate;

    // Answer texts of listings for callers who are no brokers, as made on first use: reading and
    // writing a whole document again for every page cost a page several milliseconds. They go with
    // the index when the listings change.
    mutable std::mutex textsMutex;
    // Mutable because the index is handed out as const; reading or writing it takes textsMutex.
    mutable std::unordered_map<std::int64_t, std::string> guestTexts;
};

MarketSearch::MarketSearch(Database& database)
    : m_database(database)
{
}

MarketSearch::~MarketSearch() = default;

// Returns the index for the present state of the listings. The lock is held through a rebuild, so
// other callers wait for that one rather than starting their own. Those still holding the old
// index keep it alive through their pointer.
std::shared_ptr<const MarketSearch::Index> MarketSearch::current()
{
    std::lock_guard lock(m_mutex);
    // The counter is read before the listings. A write that lands between the two leaves newer
    // data under an older number, which costs one more rebuild; the other way round, old data
    // would pass as current. Without a counter row the revision reads as -2.
    const std::int64_t revision = m_database.queryOne("SELECT revision FROM market_revision WHERE id = 1")
                                      .value_or(SqlRow({ std::int64_t(-2) }))
                                      .integer(0);
    if (m_index && revision == m_revision)
        return m_index;
    auto index = std::make_shared<Index>();
    m_database.query("SELECT id, doc FROM listings ORDER BY id", {}, [&](const SqlRow& row) {
        const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(row.text(1))).object();
        index->byId.emplace(row.integer(0), index->listings.size());
        index->listings.push_back(searchableOf(row.integer(0), doc));
        return true;
    });
    // This needs a second pass because a listing may carry one with a higher id, which byId does
    // not know until all are read. The short form and the stored listing are both asked, as either
    // may be the one that names a private owner.
    for (const Searchable& s : index->listings) {
        for (const auto& [id, owner] : s.carried) {
            const auto stored = index->byId.find(id);
            if (isHiddenFromSome(owner)
                || (stored != index->byId.end() && isHiddenFromSome(index->listings[stored->second].owner)))
                index->carryingPrivate.insert(s.id);
        }
    }
    m_index = std::move(index);
    m_revision = revision;
    return m_index;
}

namespace {
// The listings the criteria match, in no order.
std::vector<const Searchable*> matching(
    const MarketSearch::Index& index, const SearchCriteria& c, const SearchCaller& caller);
} // namespace

std::vector<std::int64_t> MarketSearch::matchingIds(const SearchCriteria& criteria, const SearchCaller& caller)
{
    size_t total = 0;
    return matchingPage(criteria, caller, 0, std::numeric_limits<size_t>::max(), total);
}

std::vector<std::int64_t> MarketSearch::matchingPage(
    const SearchCriteria& criteria, const SearchCaller& caller, size_t first, size_t count, size_t& total)
{
    // Holding the pointer here keeps the Searchable objects alive that found points to, even if
    // another thread replaces the index meanwhile.
    const std::shared_ptr<const Index> index = current();
    std::vector<const Searchable*> found = matching(*index, criteria, caller);
    // Counts every match the caller may see, not just this page, and so is taken before the cut.
    total = found.size();
    const ListingOrder order { criteria };
    // A page needs only the listings up to its end in order, not all of them.
    const size_t end = count > found.size() - std::min(first, found.size()) ? found.size() : first + count;
    // With 45 matches, first 40 and count 20, only 5 are left, so end is 45 and everything is
    // sorted; with first 0, end is 20 and only the first 20 are put in order. Comparing count with
    // what is left avoids adding first and count when count is the largest size_t, as
    // matchingIds() passes.
    if (end == found.size())
        std::sort(found.begin(), found.end(), order);
    else
        std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(end), found.end(), order);
    std::vector<std::int64_t> ids;
    for (size_t i = first; i < end; ++i)
        ids.push_back(found[i]->id);
    return ids;
}

namespace {
std::vector<const Searchable*> matching(
    const MarketSearch::Index& index, const SearchCriteria& c, const SearchCaller& caller)
{
    // Short sorted lists: every listing is looked up in them, and a binary search over a few values
    // beats hashing each one.
    auto sorted = [](auto values) {
        std::sort(values.begin(), values.end());
        return values;
    };
    auto has = [](const auto& values, auto value) { return std::binary_search(values.begin(), values.end(), value); };
    const std::vector<std::int64_t> neighborhoods = sorted(c.neighborhoods);
    const std::vector<std::int64_t> buildings = sorted(c.buildingIds);
    const auto types = sorted(c.propertyTypes);
    const auto statuses = sorted(c.statuses);
    // Drawn boundaries and building ids are alternatives: a listing in any one of them passes the
    // area filter.
    const bool areas = !c.boundaries.empty() || !c.buildingIds.empty();

    // The mask marks the amenities the criteria mention, the other set the answer they want. With
    // bit 0 wanted and bit 2 unwanted, the mask is 101 and the wanted set 001: a listing with 011
    // gives 001 and passes, one with 111 gives 101 and fails.
    std::bitset<kMaxAmenities> amenityMask;
    std::bitset<kMaxAmenities> amenityWanted;
    const std::vector<QString>& amenityKeys = searchAmenityKeys();
    for (size_t i = 0; i < amenityKeys.size() && i < kMaxAmenities; ++i) {
        const auto found = c.amenities.find(amenityKeys[i]);
        if (found != c.amenities.end()) {
            amenityMask[i] = true;
            amenityWanted[i] = found->second;
        }
    }
    std::uint8_t configurations = 0;
    for (const QString& word : c.configurations)
        configurations |= static_cast<std::uint8_t>(1u << configurationNames().indexOf(word));
    std::vector<std::uint8_t> activities;
    for (const QString& word : c.listingUpdates)
        activities.push_back(static_cast<std::uint8_t>(activityNames().indexOf(word)));
    // An open start is kNoDate and an open end the largest value, so the tests below need no case
    // for a missing bound.
    const qint64 updatesFrom = c.listingUpdatesFrom ? c.listingUpdatesFrom->toMSecsSinceEpoch() : kNoDate;
    const qint64 updatesTo
        = c.listingUpdatesTo ? c.listingUpdatesTo->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    const bool openHouseFilter = c.openHouseFrom || c.openHouseTo;
    const qint64 openFrom = c.openHouseFrom ? c.openHouseFrom->toMSecsSinceEpoch() : kNoDate;
    const qint64 openTo = c.openHouseTo ? c.openHouseTo->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    // Read once, so that all listings are measured against the same moment.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QStringList terms = searchTerms(c.text);
    const char saleOrRental = c.saleOrRental ? c.saleOrRental->at(0).toLatin1() : 0;

    // Criteria without scopes want everything, whereas an empty list of scopes wants nothing.
    auto wants = [&](const char* scope) {
        return !c.brokerageScopes
            || std::find(c.brokerageScopes->begin(), c.brokerageScopes->end(), QLatin1String(scope))
            != c.brokerageScopes->end();
    };
    const bool wantPrivate = wants("private");
    const bool wantPublic = wants("public");
    const bool wantOther = wants("other");

    std::vector<const Searchable*> found;
    found.reserve(index.listings.size());
    for (const Searchable& s : index.listings) {
        // Checked before anything else, so neither the ids nor the total hint at a listing the
        // caller may not see.
        if (!isVisibleTo(s.owner, caller))
            continue;
        // Private and public tell the caller's own listings apart; a listing of anyone else falls
        // under other, even if it is a private one visible to the caller.
        if (c.brokerageScopes
            && !(isOwnListing(s.owner, caller) ? (s.owner.isPrivate ? wantPrivate : wantPublic) : wantOther))
            continue;
        if (!neighborhoods.empty() && !has(neighborhoods, s.neighborhood))
            continue;
        if (areas) {
            bool inArea = has(buildings, s.building);
            for (size_t i = 0; !inArea && s.hasLocation && i < c.boundaries.size(); ++i)
                inArea = contains(c.boundaries[i], s.latitude, s.longitude);
            if (!inArea)
                continue;
        }
        if (!statuses.empty() && !has(statuses, s.status))
            continue;
        if (!types.empty() && !has(types, s.type))
            continue;
        if (saleOrRental && s.saleOrRental != saleOrRental)
            continue;
        if (c.sponsored && s.sponsored != (*c.sponsored ? 1 : 0))
            continue;
        if (!inRange(s.price, c.price) || !inRange(s.sqft, c.sqft) || !inRange(s.width, c.width)
            || !inRange(s.rooms, c.rooms) || !inRange(s.beds, c.beds) || !inRange(s.baths, c.baths)
            || !inRange(s.pricePerBedroom, c.pricePerBedroom) || !inRange(s.pricePerSqft, c.pricePerSqft)
            || !inRange(s.monthlies, c.monthlies))
            continue;
        if (!inNullableRange(s.financing, c.financing, c.financingIncludesNil)
            || !inNullableRange(s.yearBuilt, c.yearBuilt, c.yearBuiltIncludesNil)
            || !inNullableRange(s.floor, c.floor, c.floorIncludesNil))
            continue;
        if (c.daysOnMarket.isSet()) {
            // Full days only: a listing put up 36 hours ago gives 1.5 and counts as 1. Without a
            // list date the value is missing and a set range refuses it.
            const double days = s.listDate == kNoDate ? kMissing : std::floor((now - s.listDate) / 86400000.0);
            if (!inRange(days, c.daysOnMarket))
                continue;
        }
        if ((s.amenities & amenityMask) != amenityWanted)
            continue;
        // One shared bit is enough, so several configurations in the criteria mean any of them.
        if (configurations && !(s.configurations & configurations))
            continue;
        if (!activities.empty()) {
            // Kind and time must fit the same event; a price drop outside the period and a listing
            // inside it do not add up to a match. An event without a date is refused once a start
            // is given, but passes when the start is open.
            const bool happened = std::any_of(s.activities.begin(), s.activities.end(), [&](const auto& event) {
                return std::find(activities.begin(), activities.end(), event.first) != activities.end()
                    && (updatesFrom == kNoDate || (event.second != kNoDate && event.second >= updatesFrom))
                    && event.second <= updatesTo;
            });
            if (!happened)
                continue;
        }
        if (openHouseFilter
            && std::none_of(s.openHouses.begin(), s.openHouses.end(),
                [&](qint64 start) { return start >= openFrom && start <= openTo; }))
            continue;
        if (!terms.isEmpty()) {
            // A term matches anywhere in the text, also inside a longer word: loft finds lofty.
            // This has hides the lookup of the same name above.
            auto has = [&](const QString& term) { return s.text.contains(term); };
            if (c.allWords ? !std::all_of(terms.begin(), terms.end(), has)
                           : std::none_of(terms.begin(), terms.end(), has))
                continue;
        }
        found.push_back(&s);
    }

    return found;
}
} // namespace

// Keeps the order of the given ids but leaves out unknown listings and those without a position,
// so the result can be shorter and must be matched by id, not by place.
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

MarketSearch::Visibility MarketSearch::visibility(const SearchCaller& caller)
{
    // The index is fixed at this moment. All answers of one Visibility agree with each other even
    // if listings change meanwhile, so a new request should ask for a new one.
    return Visibility(current(), caller);
}

MarketSearch::Visibility::Visibility(std::shared_ptr<const Index> index, SearchCaller caller)
    : m_index(std::move(index))
    , m_caller(caller)
{
}

// An id the index does not know counts as not visible.
bool MarketSearch::Visibility::isVisible(std::int64_t id) const
{
    const auto found = m_index->byId.find(id);
    return found != m_index->byId.end() && isVisibleTo(m_index->listings[found->second].owner, m_caller);
}

bool MarketSearch::Visibility::isVisibleShortListing(const QJsonObject& listing) const
{
    // Both the short form and the stored listing must allow the caller. The short form is asked
    // first, as it is all there is when the id is absent or unknown.
    if (!isVisibleTo(listingOwnerOf(listing), m_caller))
        return false;
    // The short form may not say whose it is; the stored listing of that id does.
    const auto id = numberOf(listing.value("id"));
    const auto found = id ? m_index->byId.find(static_cast<std::int64_t>(*id)) : m_index->byId.end();
    return found == m_index->byId.end() || isVisibleTo(m_index->listings[found->second].owner, m_caller);
}

bool MarketSearch::Visibility::isVisibleRecordedSale(const QJsonObject& sale) const
{
    // Follows the same rule as isVisibleShortListing(), except that the stored listing is found
    // through listing_id.
    if (!isVisibleTo(listingOwnerOf(sale), m_caller))
        return false;
    // A land record of its own names no listing; the sale of a stored listing tells of that listing.
    const auto id = numberOf(sale.value("listing_id"));
    const auto found = id ? m_index->byId.find(static_cast<std::int64_t>(*id)) : m_index->byId.end();
    return found == m_index->byId.end() || isVisibleTo(m_index->listings[found->second].owner, m_caller);
}

// Gives nothing when the document itself is hidden from the caller, and otherwise the document
// without the hidden listings it carries.
std::optional<QJsonObject> MarketSearch::Visibility::listing(const QJsonObject& doc) const
{
    if (!isVisibleTo(listingOwnerOf(doc), m_caller))
        return std::nullopt;
    return withoutHiddenListings(doc);
}

// Works on its own copy of the document. Entries that are no objects are kept, since they name no
// owner to judge. An array is written back only when something was taken out, and one that loses
// all its entries stays as an empty array.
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

// The store knows texts by id alone, so make has to produce what a caller who is no broker gets.
// Listings that carry private ones depend on the caller and are made each time, as are those the
// index does not know, because nothing would tell when their text is out of date.
std::string MarketSearch::Visibility::guestText(std::int64_t id, const std::function<std::string()>& make) const
{
    if (!m_index->byId.count(id) || m_index->carryingPrivate.count(id))
        return make();
    {
        std::lock_guard lock(m_index->textsMutex);
        const auto found = m_index->guestTexts.find(id);
        if (found != m_index->guestTexts.end())
            return found->second;
    }
    // Made outside the lock, so a slow document does not hold up the others. Two threads may make
    // the same text at once; emplace() keeps the first and both return their own.
    std::string text = make();
    std::lock_guard lock(m_index->textsMutex);
    // Bounded: a client paging through the whole market must not keep every document twice.
    if (m_index->guestTexts.size() >= kMaxGuestTexts)
        m_index->guestTexts.clear();
    m_index->guestTexts.emplace(id, text);
    return text;
}

// A quick test on the index alone, without reading the document. It covers the arrays named in
// kShortListingKeys, and like the filter above it asks both the carried owner and the stored one.
bool MarketSearch::Visibility::carriesHiddenListings(std::int64_t id) const
{
    const auto found = m_index->byId.find(id);
    if (found == m_index->byId.end())
        return true; // not known to the search: read it to be sure
    for (const auto& [carriedId, owner] : m_index->listings[found->second].carried) {
        if (!isVisibleTo(owner, m_caller))
            return true;
        const auto stored = m_index->byId.find(carriedId);
        if (stored != m_index->byId.end() && !isVisibleTo(m_index->listings[stored->second].owner, m_caller))
            return true;
    }
    return false;
}

// Sets up the counter that current() compares. The check on id allows a single row. Inserts,
// updates and deletes each have a trigger, so a change made by any statement is noticed; one that
// touches ten rows adds 10, which does no harm as only a difference matters. The triggers belong
// to the writing transaction, so a rollback takes the count back too.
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
