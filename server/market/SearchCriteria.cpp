/*
 * Turns a search request into one SearchCriteria, or into no criteria and a reason in `error`.
 * criteriaFromBody and criteriaFromQuery each flatten their input into Values, gather drawn
 * boundaries and sort columns apart, and hand all three to fromValues, so both forms share the
 * same rules for each criterion. There a Reader converts key after key and remembers the first
 * failure, which is checked once at the end. Paging is read last, by each entry point itself.
 * parseSearchDate and SearchBoundary::contains need none of this state and work on their arguments
 * alone.
 */
#include "market/SearchCriteria.h"

#include "http/BodyReader.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <set>

namespace standin {

namespace {

// SearchCriteria::perPage starts at the same number, and both functions below overwrite it with
// this one.
constexpr int kDefaultPageSize = 20;
// The two paging error messages spell this limit out as 100, so they have to change along with it.
constexpr int kMaxPageSize = 100;

// The flat values of a search, whichever way it came: key to text, and the keys of a body whose value
// is a list or an object, which no criterion reads as one (they are refused when a criterion reads them).
struct Values
{
    // A JSON null lands in neither container, so it reads like an absent key.
    std::map<std::string, QString> texts;
    std::set<std::string> notScalars;
};
using Failure = std::string;

// A vertex list in position order; `positions` may have gaps (a missing vertex is skipped).
struct DraftBoundary
{
    // Either half of a point may be missing while a query is read, because "lat" and "lng" arrive
    // as separate items; finishBoundaries refuses a point that is still incomplete.
    std::map<long long, std::pair<std::optional<double>, std::optional<double>>> vertices;
};

// Reads a list position from 0 to 100000. Text that is no whole number, or too large for a long
// long, fails through `ok`. Positions serve as map and sort keys, not as sizes, so a lone position
// 100000 costs one entry.
std::optional<long long> position(const QString& text)
{
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    if (!ok || value < 0 || value > 100000)
        return std::nullopt;
    return value;
}

std::optional<double> finiteNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Limits the app sends for "no limit": an end on (or beyond) its limit filters nothing.
struct Limits
{
    std::optional<double> floor;
    std::optional<double> ceiling;
};

// Typed access to Values with one shared error. A getter that cannot read its value records the
// failure and returns an empty or fallback value, so callers may read on and need to ask failed()
// only once, before using anything. It holds a reference, so the Values must outlive it.
class Reader
{
public:
    explicit Reader(const Values& values)
        : m_values(values)
    {
    }

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // The other getters fetch their values through here, so a list or object under a key is
    // refused for each of them. An absent key is no failure.
    std::optional<QString> text(const char* key)
    {
        if (m_values.notScalars.count(key)) {
            fail(std::string("\"") + key + "\" must be a text or a number, not a list or an object");
            return std::nullopt;
        }
        const auto found = m_values.texts.find(key);
        if (found == m_values.texts.end())
            return std::nullopt;
        return found->second;
    }

    // Empty or blank text counts as absent, as a form field left open would send it; other text
    // that is no finite number is a failure.
    std::optional<double> number(const char* key)
    {
        const auto value = text(key);
        if (!value || value->trimmed().isEmpty())
            return std::nullopt;
        const auto parsed = finiteNumber(*value);
        if (!parsed)
            fail(std::string("\"") + key + "\" must be a number");
        return parsed;
    }

    // Reads both ends, then drops an end that lies on or past its limit. With limits 0 and
    // 500000000, a request of 0 to 2000000 keeps only the maximum 2000000, and 0 to 500000000
    // leaves a range whose isSet() is false. Without limits, a minimum of 0 stays a real minimum.
    SearchRange range(const char* minKey, const char* maxKey, Limits limits = {})
    {
        SearchRange result { number(minKey), number(maxKey) };
        if (result.min && limits.floor && *result.min <= *limits.floor)
            result.min.reset();
        if (result.max && limits.ceiling && *result.max >= *limits.ceiling)
            result.max.reset();
        return result;
    }

    // Bedroom and bathroom choices: a count, "Any" (no choice), and the top of the scale for "or more".
    SearchRange rooms(const char* minKey, const char* maxKey, double top)
    {
        // "Any" has to be caught before number(), which would refuse it as text that is no number.
        auto end = [&](const char* key) -> std::optional<double> {
            const auto value = text(key);
            if (!value || value->trimmed().isEmpty() || value->trimmed().compare("any", Qt::CaseInsensitive) == 0)
                return std::nullopt;
            return number(key);
        };
        SearchRange result { end(minKey), end(maxKey) };
        // A minimum of 0 excludes no count. With a top of 4, "0" to "3" keeps only the maximum 3,
        // while "2" to "4" keeps only the minimum 2, so 5 still matches.
        if (result.min && *result.min <= 0)
            result.min.reset();
        if (result.max && *result.max >= top)
            result.max.reset();
        return result;
    }

    // The fallback is returned for an absent key and for an unreadable one, but the unreadable one
    // also marks the reader as failed.
    bool flag(const char* key, bool fallback)
    {
        const auto value = flagValue(key);
        return value.value_or(fallback);
    }

    // Tells three cases apart: absent, true and false. Only the four exact spellings are read, so
    // an empty text is a failure here, not an absent value as it is in number().
    std::optional<bool> flagValue(const char* key)
    {
        const auto value = text(key);
        if (!value)
            return std::nullopt;
        if (*value == QLatin1String("true") || *value == QLatin1String("1"))
            return true;
        if (*value == QLatin1String("false") || *value == QLatin1String("0"))
            return false;
        fail(std::string("\"") + key + "\" must be \"true\" or \"false\"");
        return std::nullopt;
    }

    // Splits at commas, trims each word and drops blank ones: "a, ,b" gives "a" and "b". An absent
    // key and an empty text both give an empty list.
    QStringList words(const char* key)
    {
        const auto value = text(key);
        if (!value)
            return {};
        QStringList result;
        for (const QString& word : value->split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (!word.trimmed().isEmpty())
                result.append(word.trimmed());
        }
        return result;
    }

    // One bad word discards the whole list: "12,-3" fails instead of filtering on 12 alone.
    template<class Int> std::vector<Int> integers(const char* key)
    {
        std::vector<Int> result;
        for (const QString& word : words(key)) {
            bool ok = false;
            const long long value = word.toLongLong(&ok);
            if (!ok || value < 0) {
                fail(std::string("\"") + key + "\" must list whole numbers joined by \",\"");
                return {};
            }
            result.push_back(static_cast<Int>(value));
        }
        return result;
    }

    // Only an empty text counts as absent here; blanks alone go to parseSearchDate and are
    // refused.
    std::optional<QDateTime> date(const char* key)
    {
        const auto value = text(key);
        if (!value || value->isEmpty())
            return std::nullopt;
        const auto parsed = parseSearchDate(*value);
        if (!parsed)
            fail(std::string("\"") + key + "\" must be a date like 2019-03-01T00:00:00.000-0500");
        return parsed;
    }

    // Keeps the first message, so the caller hears of the earliest unreadable value in reading
    // order, and later failures do not replace it.
    void fail(const std::string& message)
    {
        if (m_error.empty())
            m_error = message;
    }

private:
    const Values& m_values;
    std::string m_error;
};

std::optional<SearchSortField> sortField(const QString& name)
{
    // The keys are the request's column names, matched exactly. A name missing here is not an
    // error: addSort passes the column over.
    static const std::map<QString, SearchSortField> fields {
        { "list_date", SearchSortField::ListDate },
        { "listing_price", SearchSortField::Price },
        { "bbl", SearchSortField::Address },
        { "beds", SearchSortField::Beds },
        { "baths", SearchSortField::Baths },
        { "num_rooms", SearchSortField::Rooms },
        { "id", SearchSortField::Id },
    };
    const auto found = fields.find(name);
    return found == fields.end() ? std::nullopt : std::optional(found->second);
}

// A column entry: a direction of "none" (a shown column that does not sort) and columns that do not
// sort are passed over; a direction other than the three words is refused.
bool addSort(std::vector<SearchSort>& sorts, const QString& field, const QString& direction, std::string& error)
{
    // The direction is judged before the field, so a bad direction is refused even on a column
    // that does not sort, while a missing one counts as "none".
    if (direction != QLatin1String("asc") && direction != QLatin1String("desc")) {
        if (direction == QLatin1String("none") || direction.isEmpty())
            return true;
        error = "a column's \"dir\" must be \"asc\", \"desc\" or \"none\"";
        return false;
    }
    // Entries are appended in call order, so callers have to pass the columns by ascending
    // position.
    if (const auto known = sortField(field))
        sorts.push_back({ *known, direction == QLatin1String("desc") });
    return true;
}

// The vertices of a search's drawn boundaries, at most: every listing is tested against each, and a
// boundary is drawn a tap a vertex.
constexpr size_t kMaxBoundaryVertices = 2000;

// Checks the drafts and turns them into plain vertex lists. Walking the maps in key order gives
// the drawing order and closes gaps: positions 0, 2 and 5 become vertices 0, 1 and 2.
bool finishBoundaries(
    const std::map<long long, DraftBoundary>& drafts, std::vector<SearchBoundary>& boundaries, std::string& error)
{
    // The limit holds for all boundaries together, and is checked before any vertex is copied.
    size_t vertices = 0;
    for (const auto& [index, draft] : drafts)
        vertices += draft.vertices.size();
    if (vertices > kMaxBoundaryVertices) {
        error = "the drawn boundaries have more than " + std::to_string(kMaxBoundaryVertices) + " vertices";
        return false;
    }
    for (const auto& [index, draft] : drafts) {
        SearchBoundary boundary;
        for (const auto& [vertex, point] : draft.vertices) {
            // The two tests for a missing half must come first, since the range tests dereference
            // both.
            if (!point.first || !point.second || std::fabs(*point.first) > 90 || std::fabs(*point.second) > 180) {
                error = "every boundary vertex needs a \"lat\" and a \"lng\" in degrees";
                return false;
            }
            boundary.vertices.emplace_back(*point.first, *point.second);
        }
        boundaries.push_back(std::move(boundary));
    }
    return true;
}

// The words "listing_updates" may name, compared with case.
const QStringList& activityWords()
{
    static const QStringList words { "listed", "reactivated", "went_into_contract", "sold_or_rented",
        "went_off_market", "expired", "price_drop", "price_increase" };
    return words;
}

const QStringList& configurationWords()
{
    static const QStringList words { "duplex", "triplex", "professional", "loft", "maisonette" };
    return words;
}

// Reads each criterion from the flat values. Reading goes on after a failure and may leave refused
// values in `criteria`; the check at the end throws the whole object away, so that check has to
// stay behind the last read.
std::optional<SearchCriteria> fromValues(
    const Values& values, std::vector<SearchBoundary> boundaries, std::vector<SearchSort> sorts, std::string& error)
{
    Reader read(values);
    SearchCriteria criteria;
    criteria.boundaries = std::move(boundaries);
    criteria.sort = std::move(sorts);
    criteria.neighborhoods = read.integers<std::int64_t>("nh");
    criteria.buildingIds = read.integers<std::int64_t>("building_id");

    criteria.price = read.range("price_min", "price_max", { 0.0, 500000000.0 });
    criteria.sqft = read.range("sqft_min", "sqft_max", { 0.0, 99999.0 });
    criteria.width = read.range("width_min", "width_max", { 15.0, 50.0 });
    // No limits are passed here, so both ends filter as sent.
    criteria.rooms = read.range("num_rooms_min", "num_rooms_max");
    criteria.beds = read.rooms("beds_min", "beds_max", 4.0);
    criteria.baths = read.rooms("baths_min", "baths_max", 4.0);
    criteria.pricePerBedroom = read.range("listing_price_per_br_min", "listing_price_per_br_max");
    criteria.pricePerSqft = read.range("listing_price_per_sqft_min", "listing_price_per_sqft_max", { 0.0, 1000000.0 });
    // Despite their names, these two keys are read as plain numbers, not through date().
    criteria.daysOnMarket = read.range("list_date_min", "list_date_max");
    criteria.monthlies = read.range("total_monthlies_min", "total_monthlies_max", { 0.0, 1000000.0 });
    criteria.financing = read.range("max_financing_pct_min", "max_financing_pct_max", { 0.0, 100.0 });
    criteria.yearBuilt = read.range("year_built_min", "year_built_max", { 0.0, 3000.0 });
    criteria.floor = read.range("floor_number_min", "floor_number_max", { 0.0, 200.0 });
    criteria.financingIncludesNil = read.flag("max_financing_pct_nil", true);
    criteria.yearBuiltIncludesNil = read.flag("year_built_nil", true);
    criteria.floorIncludesNil = read.flag("floor_number_nil", true);

    // Codes are checked only for being whole numbers from 0, not against a list of known ones.
    criteria.propertyTypes = read.integers<int>("property_type_code");
    // An empty text counts as no choice; anything else but the exact capitals "S" and "R" is
    // refused.
    if (const auto saleOrRental = read.text("sale_or_rental"); saleOrRental && !saleOrRental->isEmpty()) {
        if (*saleOrRental != QLatin1String("S") && *saleOrRental != QLatin1String("R"))
            read.fail("\"sale_or_rental\" must be \"S\" or \"R\"");
        criteria.saleOrRental = *saleOrRental;
    }
    // Asks for the key's presence first, so that an absent key leaves the optional unset while a
    // key with empty text sets it to an empty list. words() alone could not tell the two apart.
    if (read.text("brokerage_scope")) {
        std::vector<QString> scopes;
        for (const QString& word : read.words("brokerage_scope")) {
            if (word != QLatin1String("private") && word != QLatin1String("public") && word != QLatin1String("other"))
                read.fail("\"brokerage_scope\" must list \"private\", \"public\" and \"other\"");
            scopes.push_back(word);
        }
        criteria.brokerageScopes = scopes;
    }
    criteria.sponsored = read.flagValue("sponsored");

    for (const QString& word : read.words("listing_updates")) {
        if (!activityWords().contains(word))
            read.fail("\"listing_updates\" names an unknown activity: " + word.toStdString());
        criteria.listingUpdates.push_back(word);
    }
    // The dates only narrow the activities asked for; without any they say nothing.
    const auto updatesFrom = read.date("listing_updates_min_date");
    const auto updatesTo = read.date("listing_updates_max_date");
    if (!criteria.listingUpdates.empty()) {
        criteria.listingUpdatesFrom = updatesFrom;
        criteria.listingUpdatesTo = updatesTo;
    }

    // An amenity that was not sent gets no map entry, which keeps "not asked for" distinct from
    // "must not have".
    for (const QString& key : searchAmenityKeys()) {
        if (const auto wanted = read.flagValue(key.toLatin1().constData()))
            criteria.amenities[key] = *wanted;
    }
    criteria.openHouseFrom = read.date("open_house_dates_min");
    criteria.openHouseTo = read.date("open_house_dates_max");
    criteria.text = read.text("text_search").value_or(QString()).trimmed();
    // The flag is read only when there is text to search, so without text even an unreadable
    // "all_words_search" passes unnoticed.
    criteria.allWords = !criteria.text.isEmpty() && read.flag("all_words_search", false);
    criteria.statuses = read.integers<int>("status_code");
    for (const QString& word : read.words("configuration")) {
        if (!configurationWords().contains(word))
            read.fail("\"configuration\" names an unknown configuration: " + word.toStdString());
        criteria.configurations.push_back(word);
    }

    if (read.failed()) {
        error = read.error();
        return std::nullopt;
    }
    return criteria;
}

// A JSON scalar as the query string would carry it.
std::optional<QString> scalarText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return QString::fromLatin1(value.toBool() ? "true" : "false");
    // 17 digits bring a double back exactly and keep large whole numbers free of an exponent. With
    // the usual 6 digits, 1234567 would become "1.23457e+06", which integers() refuses because it
    // reads with toLongLong.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return std::nullopt;
}

// A list sent as an object keyed by position ("0", "1", …) or as an array, in position order.
std::optional<std::vector<QJsonValue>> positional(const QJsonValue& value)
{
    std::vector<QJsonValue> items;
    if (value.isArray()) {
        for (const QJsonValue& item : value.toArray())
            items.push_back(item);
        return items;
    }
    if (!value.isObject())
        return std::nullopt;
    // The object's keys iterate in text order, where "10" comes before "2", so the items are
    // collected with their numeric positions and sorted. One key that is no position refuses the
    // whole list.
    std::vector<std::pair<long long, QJsonValue>> ordered;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto at = position(it.key());
        if (!at)
            return std::nullopt;
        ordered.emplace_back(*at, it.value());
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [at, item] : ordered)
        items.push_back(item);
    return items;
}

} // namespace

const std::vector<QString>& searchAmenityKeys()
{
    // fromValues reads each of these as a request key, so a key added here is accepted by the
    // search at once.
    static const std::vector<QString> keys { "must_have_doorman", "must_have_elevator", "must_have_fireplace",
        "must_have_gym", "must_have_building_laundry", "must_have_unit_laundry", "must_have_outdoor_space",
        "must_have_garage", "must_allow_pets", "must_have_pool", "must_be_prewar", "new_development",
        "must_have_rooftop", "must_have_tax_benefit", "building_bike_storage", "building_doorman", "den",
        "building_elevator", "foyer", "building_garage", "building_gym", "building_laundry", "library",
        "building_pets", "building_pool", "building_prewar", "building_rooftop", "building_storage", "unit_balcony",
        "garden", "unit_terrace", "unit_laundry", "has_fireplace", "live_in_super", "loft", "penthouse", "central_ac",
        "dishwasher", "full_floor", "multilevel", "playroom", "media_room", "concierge", "package_room",
        "cold_storage", "pilates_studio", "yoga_studio", "guest_suites", "lounge", "unit_library", "dining_room",
        "formal_dining_room", "billiards_room", "catering_kitchen", "screening_room", "conference_room",
        "porte_cochere", "automated_parking", "electric_car_chargers", "spa", "virtual_doorman", "dog_care" };
    return keys;
}

bool SearchBoundary::contains(double lat, double lng) const
{
    // Fewer than three vertices enclose no area, so such a boundary contains no point.
    const auto& v = vertices;
    if (v.size() < 3)
        return false;
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested too and the
    // first vertex need not be repeated at the end.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const double yi = v[i].first, xi = v[i].second, yj = v[j].first, xj = v[j].second;
        // Counts the edges that cross the point's latitude at a greater longitude; an odd number
        // means inside. For the square (0,0), (0,10), (10,10), (10,0) and the point (5,5), only
        // the edge at longitude 10 counts, so it is inside. The first test also ensures yi and yj
        // differ, which keeps the division from dividing by zero.
        if ((yi > lat) != (yj > lat) && lng < (xj - xi) * (lat - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

std::optional<QDateTime> parseSearchDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:\.(\d{1,6}))?(Z|[+\- ]\d{2}:?\d{2})?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate day(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = match.captured(4).toInt();
    const int minute = match.captured(5).toInt();
    const int second = match.captured(6).toInt();
    // The fraction is cut or padded to three digits before it is read: ".5" becomes "500", 500 ms
    // and not 5, and ".123456" becomes 123.
    const int millisecond = match.captured(7).isEmpty() ? 0 : match.captured(7).left(3).leftJustified(3, '0').toInt();
    const QTime time(hour, minute, second, millisecond);
    // The pattern checks only digits and shape; a date such as February 30 or an hour of 25 is
    // refused here.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    // A text without a zone keeps offset 0 and is thus read as UTC.
    int offsetSeconds = 0;
    const QString zone = match.captured(8);
    if (!zone.isEmpty() && zone != QLatin1String("Z")) {
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.mid(2, 2).toInt();
        if (hours > 14 || minutes > 59)
            return std::nullopt;
        // Only "-" makes the offset negative, so a blank counts as "+". "-0500" gives -18000
        // seconds, and midnight at that offset becomes 05:00 UTC.
        offsetSeconds = (hours * 3600 + minutes * 60) * (zone.at(0) == QLatin1Char('-') ? -1 : 1);
    }
    return QDateTime(day, time, QTimeZone(offsetSeconds)).toUTC();
}

std::optional<SearchCriteria> criteriaFromBody(const QJsonObject& body, std::string& error)
{
    // When "search_params" is an object, only its keys are read as criteria, and those beside it
    // are ignored apart from paging.
    const QJsonObject search
        = body.value("search_params").isObject() ? body.value("search_params").toObject() : body;
    Values values;
    // Objects and lists under other keys carry nothing a search filters on.
    for (auto it = search.begin(); it != search.end(); ++it) {
        if (it.key() == QLatin1String("custom_boundaries") || it.key() == QLatin1String("columns"))
            continue;
        if (const auto text = scalarText(it.value()))
            values.texts[it.key().toStdString()] = *text;
        else if (it.value().isArray() || it.value().isObject())
            values.notScalars.insert(it.key().toStdString());
    }

    std::map<long long, DraftBoundary> drafts;
    // A null counts as no boundaries, like a missing key.
    if (search.contains("custom_boundaries") && !search.value("custom_boundaries").isNull()) {
        const auto list = positional(search.value("custom_boundaries"));
        if (!list) {
            error = "\"custom_boundaries\" must be an object keyed by position or a list";
            return std::nullopt;
        }
        long long index = 0;
        for (const QJsonValue& item : *list) {
            // toObject() gives an empty object for any other kind of value, so this lookup may run
            // before the isObject() test; both cases end in the same refusal.
            const auto vertices = positional(item.toObject().value("coordinates"));
            if (!item.isObject() || !vertices) {
                error = "every boundary needs its \"coordinates\"";
                return std::nullopt;
            }
            DraftBoundary& draft = drafts[index++];
            long long at = 0;
            for (const QJsonValue& vertex : *vertices) {
                const QJsonObject point = vertex.toObject();
                // Takes a coordinate as a number or as its text. A missing or unreadable one stays
                // empty here and is refused by finishBoundaries.
                auto coordinate = [&](const char* key) -> std::optional<double> {
                    const QJsonValue value = point.value(key);
                    if (value.isDouble())
                        return value.toDouble();
                    return value.isString() ? finiteNumber(value.toString()) : std::nullopt;
                };
                draft.vertices[at++] = { coordinate("lat"), coordinate("lng") };
            }
        }
    }
    std::vector<SearchBoundary> boundaries;
    if (!finishBoundaries(drafts, boundaries, error))
        return std::nullopt;

    std::vector<SearchSort> sorts;
    if (search.contains("columns")) {
        const auto columns = positional(search.value("columns"));
        if (!columns) {
            error = "\"columns\" must be an object keyed by position or a list";
            return std::nullopt;
        }
        for (const QJsonValue& column : *columns) {
            if (!addSort(sorts, column.toObject().value("field").toString(), column.toObject().value("dir").toString(),
                    error))
                return std::nullopt;
        }
    }

    auto criteria = fromValues(values, std::move(boundaries), std::move(sorts), error);
    if (!criteria)
        return std::nullopt;
    // Paging sits beside the criteria, never inside "search_params".
    // Numbers may come as their text.
    auto whole = [](const QJsonValue& value) -> std::optional<long long> {
        // The bound of 1e9 keeps the value within an int for the casts below, and the comparison
        // with its floor refuses fractions such as 2.5.
        const std::optional<double> number = conventionalNumber(value);
        if (!number || std::floor(*number) != *number || std::fabs(*number) > 1e9)
            return std::nullopt;
        return static_cast<long long>(*number);
    };
    const auto page = whole(body.value("page"));
    const auto perPage = whole(body.value("per_page"));
    // A key that is present but unreadable is refused instead of falling back to the default,
    // which is meant for absent keys only.
    if ((body.contains("page") && (!page || *page < 1))
        || (body.contains("per_page") && (!perPage || *perPage < 1 || *perPage > kMaxPageSize))) {
        error = "\"page\" must be a whole number from 1 and \"per_page\" one from 1 to 100";
        return std::nullopt;
    }
    criteria->page = static_cast<int>(page.value_or(1));
    criteria->perPage = static_cast<int>(perPage.value_or(kDefaultPageSize));
    return criteria;
}

std::optional<SearchCriteria> criteriaFromQuery(const std::multimap<std::string, std::string>& items, std::string& error)
{
    // "custom_boundaries[0][coordinates][3][lat]" captures 0, coordinates, 3 and lat. The tail is
    // optional, so another property of a boundary matches as well, with the last two captures
    // empty.
    static const QRegularExpression boundaryKey(
        QStringLiteral(R"(^custom_boundaries\[(\d+)\]\[(\w+)\](?:\[(\d+)\]\[(lat|lng)\])?$)"));
    static const QRegularExpression columnKey(QStringLiteral(R"(^columns\[(\d+)\]\[(field|dir)\]$)"));

    Values values;
    // The multimap yields its keys in text order, position 10 before position 2; the numeric keys
    // of these two maps restore the intended order.
    std::map<long long, DraftBoundary> drafts;
    std::map<long long, std::pair<QString, QString>> columns;
    for (const auto& [rawKey, rawValue] : items) {
        const QString key = QString::fromStdString(rawKey);
        const QString value = QString::fromStdString(rawValue);
        if (const QRegularExpressionMatch match = boundaryKey.match(key); match.hasMatch()) {
            const auto index = position(match.captured(1));
            if (!index) {
                error = "a boundary position is out of range";
                return std::nullopt;
            }
            // The lookup creates the boundary, so one sent without coordinates still counts as a
            // boundary with no vertices.
            DraftBoundary& draft = drafts[*index];
            if (match.captured(2) == QLatin1String("coordinates") && !match.captured(3).isEmpty()) {
                const auto vertex = position(match.captured(3));
                const auto number = finiteNumber(value);
                if (!vertex || !number) {
                    error = "a boundary vertex must give \"lat\" and \"lng\" as numbers";
                    return std::nullopt;
                }
                // The two halves of a vertex meet here through their shared position. If one half
                // is repeated, the last value counts.
                auto& point = draft.vertices[*vertex];
                (match.captured(4) == QLatin1String("lat") ? point.first : point.second) = *number;
            }
            continue;
        }
        if (const QRegularExpressionMatch match = columnKey.match(key); match.hasMatch()) {
            const auto index = position(match.captured(1));
            // A column position out of range is passed over, whereas a boundary position out of
            // range refuses the search.
            if (index) {
                auto& column = columns[*index];
                (match.captured(2) == QLatin1String("field") ? column.first : column.second) = value;
            }
            continue;
        }
        values.texts.emplace(rawKey, value); // the first of a repeated key counts
    }
    std::vector<SearchBoundary> boundaries;
    if (!finishBoundaries(drafts, boundaries, error))
        return std::nullopt;
    std::vector<SearchSort> sorts;
    for (const auto& [index, column] : columns) {
        if (!addSort(sorts, column.first, column.second, error))
            return std::nullopt;
    }
    auto criteria = fromValues(values, std::move(boundaries), std::move(sorts), error);
    if (!criteria)
        return std::nullopt;
    // fromValues leaves paging unread, so a second Reader takes it from the same values. Its own
    // message is replaced by the paging message below.
    Reader read(values);
    const auto page = read.number("page");
    const auto perPage = read.number("per_page");
    if (read.failed() || (page && (*page < 1 || std::floor(*page) != *page || *page > 1e9))
        || (perPage && (*perPage < 1 || std::floor(*perPage) != *perPage || *perPage > kMaxPageSize))) {
        error = "\"page\" must be a whole number from 1 and \"per_page\" one from 1 to 100";
        return std::nullopt;
    }
    // An absent or blank "page" gives 1. The checks above leave only whole numbers up to 1e9, so
    // the cast loses nothing.
    criteria->page = page ? static_cast<int>(*page) : 1;
    criteria->perPage = perPage ? static_cast<int>(*perPage) : kDefaultPageSize;
    return criteria;
}

} // namespace standin
