// The search's criteria in one table: each criterion's keys in the query string and in the saved object, and
// how the query string, the saved object and the reading of a saved search take it. The query string and
// the saved object differ in number forms and in a few keys, but share the choices that decide which
// listings come back, so the list and the map of one search show the same listings.

#include "Veltmoor/Search/SearchModelFields.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Enums/ColumnKey.h"
#include "VeltmoorUtils/Enums/ColumnOrder.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace searchwriting {

// Flags travel as these two texts, in the query and in the saved object alike, not as JSON
// booleans. Code that reads one back therefore has to take a text as well as a boolean, as
// parseBool() and the sponsored row do.
QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Gives an empty text when nobody is signed in. Callers test for that and leave the user key out,
// so a search without a user names no user instead of sending an empty id.
QString currentUserID()
{
    // Held in a local pointer so that the user stays alive between the null test and the call on
    // it.
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    return user ? user->objectId() : QString();
}

} // namespace searchwriting

// Neither key nor value is escaped here. A caller passing free text, an id or a date has to run it
// through StringExtension::urlEncode() first, or a "&" or "=" inside the value would split the
// pair.
void searchwriting::QueryText::pair(const QString& key, const QString& value)
{
    // The separator goes before a pair, not after it, so the text starts and ends without a stray
    // "&": two calls give "a=1" and then "a=1&b=2".
    if (!text.isEmpty())
        text += u'&';
    text += key;
    text += u'=';
    text += value;
}

// Digits and a minus sign need no escaping, so whole numbers can go straight into pair().
void searchwriting::QueryText::number(const QString& key, qint64 value)
{
    pair(key, QString::number(value));
}

// Takes ready-made "key=value" pairs as they stand, for parts that build their own keys, such as
// drawn areas and amenities.
void searchwriting::QueryText::fragment(const QString& pairs)
{
    // The "&" is added without testing for an empty text, so a pair must already be there. The
    // neighbourhoods row sees to that: it comes first in the table and writes its pair even when
    // its list is empty.
    text += u'&';
    text += pairs;
}

namespace {

using searchwriting::boolText;
using Limits = SearchModel::SearchConstants;

// Sent when the search names no property type. propertyTypeCodes() returns these texts as written,
// without the sorting it gives chosen types, so the order here is the order on the wire.
const QString kDefaultSaleTypes = QStringLiteral("540,550,530,560,580");
// Used for every kind of search other than "S", an empty kind included.
const QString kDefaultRentalTypes = QStringLiteral("540,550,530,560,580,400");

// --- Writing ---

// A whole-number list as digits joined with ","; such a list never needs escaping.
QString joined(const QList<qint64>& values)
{
    // The values keep their order and their duplicates, so a caller that wants a stable text sorts
    // first. [3, 12] gives "3,12" and an empty list gives an empty text.
    QStringList parts;
    parts.reserve(values.size());
    for (qint64 value : values)
        parts.append(QString::number(value));
    return parts.join(u',');
}

// The decimal form with at least one digit after the point: 3 is "3.0".
QString pointText(double value)
{
    QString text = platform::json::shortestText(value);
    // Only a plain run of digits gets the ".0". A text with an exponent is left alone, since
    // "1e+21.0" would not be a number, and so are the spellings of infinity and not-a-number,
    // caught by their "i" and "n". 2.5 already has its point and stays "2.5".
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
        text += QStringLiteral(".0");
    return text;
}

// Rounds a width to the nearest multiple of the snap, halves away from zero. Were the snap 5, 12
// would give round(2.4) * 5 = 10 and 13 would give round(2.6) * 5 = 15.
qint64 snappedWidth(qint64 end)
{
    // A width the saved search read may lie anywhere in 64 bits; one rounded past an end stops there.
    const double snap = Limits::widthSnap;
    // The result is dereferenced without a test, which relies on truncatedInteger() giving a value
    // for every finite number. The argument is finite as long as the snap is not zero, because it
    // starts from a 64-bit integer.
    return *platform::numbers::truncatedInteger(std::round(double(end) / snap) * snap);
}

// The neighbourhoods a search goes out with: the whole market when it names no place at all, none when
// every neighbourhood is chosen alongside drawn areas and buildings, else its own list.
QList<qint64> neighborhoodIDsToSend(const SearchModel& search)
{
    // An absent list and an empty one both count as 0, so either way the search names no
    // neighbourhood.
    const qsizetype count = search.neighborhoods() ? search.neighborhoods()->size() : 0;
    const auto region = Region::sharedInstance();
    // The whole market is sent only when areas and buildings are missing too. With a drawn area or
    // a building alone the function falls through to the last line and returns an empty list, so
    // that the market does not widen the search beyond that place.
    if (count == 0 && search.customBoundaries().isEmpty() && search.buildings().isEmpty())
        return region ? region->neighborhoodIDs() : QList<qint64>();
    // "Every neighbourhood" is judged by the number of ids, not by comparing them. Both a drawn
    // area and a building are needed here; with just one of them the full list still goes out.
    if (region && count == region->neighborhoodsCount() && !search.customBoundaries().isEmpty()
        && !search.buildings().isEmpty())
        return {};
    return search.neighborhoods().value_or(QList<qint64>());
}

// An outline without an id is skipped, so the result can be empty although the search has
// buildings. That is why the writers test the returned list before they write the key.
QList<qint64> buildingIDs(const SearchModel& search)
{
    QList<qint64> ids;
    for (const Polygon& building : search.buildings()) {
        if (building.id)
            ids.append(*building.id);
    }
    return ids;
}

QString propertyTypeCodes(const SearchModel& search)
{
    // Only the exact text "S" picks the sales list; any other kind gets the rental one.
    if (search.propertyTypes().isEmpty())
        return search.saleOrRental() == QStringLiteral("S") ? kDefaultSaleTypes : kDefaultRentalTypes;
    QList<qint64> codes;
    for (const PropertyType& type : search.propertyTypes())
        codes.append(type.rawValue());
    // A QSet has no fixed order, so without the sort one search could give different texts from
    // run to run. Sorting the numbers rather than their texts puts 90 before 540.
    std::sort(codes.begin(), codes.end());
    return joined(codes);
}

// An absent scope and an empty one differ: absent stands for the default visibilities, while a set
// that is present but empty gives nothing, and the writers then leave the key out.
std::optional<QString> brokerageWords(const SearchModel& search)
{
    const QSet<SearchModel::BrokerageVisibility> set
        = search.brokerageVisibility().value_or(SearchModel::BrokerageVisibility::DefaultVisibilities());
    if (set.isEmpty())
        return std::nullopt;
    QList<SearchModel::BrokerageVisibility> members(set.begin(), set.end());
    // Sorted by raw value but written by description(), so the order on the wire follows the raw
    // values, not the alphabet. The saved-search reader turns the words back with fromValue().
    std::sort(members.begin(), members.end(), [](auto a, auto b) { return a.rawValue() < b.rawValue(); });
    QStringList words;
    for (const auto& member : members)
        words.append(member.description());
    return words.join(u',');
}

// The raw words of a set of choices, sorted, joined with ",".
template<class Choice> QString sortedWords(const QSet<Choice>& choices)
{
    // For choices whose raw value is itself a text; wordsOf() is the way back. The sort is needed
    // because a QSet hands out its members in no fixed order.
    QStringList words;
    for (const Choice& choice : choices)
        words.append(choice.rawValue());
    words.sort();
    return words.join(u',');
}

QString statusCodes(const SearchModel& search)
{
    // The same two statuses that the reading of a saved search falls back to, so a search with no
    // status set and one read back from its own saved text ask for the same listings. The two
    // places have to change together.
    if (search.acceptedListingStatuses().isEmpty())
        return QStringLiteral("%1,%2")
            .arg(ListingStatusCode(ListingStatusCode::active).rawValue())
            .arg(ListingStatusCode(ListingStatusCode::acceptedOffer).rawValue());
    QList<qint64> codes;
    for (const ListingStatusCode& status : search.acceptedListingStatuses())
        codes.append(status.rawValue());
    // Sorted as numbers so that equal sets give equal texts, whatever order the set hands them out
    // in.
    std::sort(codes.begin(), codes.end());
    return joined(codes);
}

// A choice list holding only "any" asks for nothing, exactly as an empty one does: "any" is never sent.
template<class Value> QList<Value> realChoices(const std::optional<QList<Value>>& values)
{
    // An absent list gives an empty result. The real choices keep their order and duplicates; it
    // is minMax in choiceEnds() that finds the lowest and the highest.
    QList<Value> chosen;
    for (const Value& value : values.value_or(QList<Value>())) {
        if (value != Value::any)
            chosen.append(value);
    }
    return chosen;
}

// The two ends a choice list is written as: the lowest choice's wire text and the highest's (for a range the
// top of the scale, a number); the scale's ends, numbers, for no real choice.
template<class Value, class MinMax>
std::pair<QJsonValue, QJsonValue> choiceEnds(
    const std::optional<QList<Value>>& values, bool useRange, MinMax minMax, double floor, double ceiling)
{
    // The test for no real choice comes before minMax, which is therefore never asked for the ends
    // of an empty list. A list holding just "any" ends here too and gets the whole scale.
    const QList<Value> chosen = realChoices(values);
    if (chosen.isEmpty())
        return { floor, ceiling };
    const auto [lowest, highest] = minMax(chosen);
    // With useRange the highest choice has no effect: choosing the second and fourth steps gives
    // the second step's text and the ceiling, meaning "from the second step up". Without it the
    // pair is the texts of the second and the fourth. The ceiling is cut to a whole number, 10.0
    // to 10.
    return { lowest.description(), useRange ? QJsonValue(qint64(ceiling)) : QJsonValue(highest.description()) };
}

// A choice's end in the query: its text, or its number as a whole number.
QString endText(const QJsonValue& end)
{
    // A numeric end loses any fraction, so a scale end of 10.0 is written as "10". A choice's text
    // passes through unchanged and unescaped.
    return end.isString() ? end.toString() : QString::number(qint64(end.toDouble()));
}

// A plain function with no parameter but the search, so that it can serve as the template argument
// of choicesQuery() and choicesSave(). The query and the saved object thus take their ends from
// the same calculation.
std::pair<QJsonValue, QJsonValue> bedroomEnds(const SearchModel& s)
{
    return choiceEnds(
        s.bedrooms(), s.useBedroomsRange(), [&](const auto& chosen) { return s.getMinMaxBeds(chosen); },
        Limits::bedsMin, Limits::bedsMax);
}

std::pair<QJsonValue, QJsonValue> bathroomEnds(const SearchModel& s)
{
    return choiceEnds(
        s.bathrooms(), s.useBathroomsRange(), [&](const auto& chosen) { return s.getMinMaxBathrooms(chosen); },
        Limits::bathsMin, Limits::bathsMax);
}

// A choice list's row writers, from the function that gives its two ends.
template<std::pair<QJsonValue, QJsonValue> (*ends)(const SearchModel&)>
void choicesQuery(SearchModel& s, searchwriting::QueryText& q, const searchwriting::Writing&, const QStringList& k)
{
    // The function giving the ends is a template argument, not a parameter, so each instance has
    // exactly the signature a row's query writer needs. Both keys are written even when nothing is
    // chosen, then with the ends of the scale.
    const auto [min, max] = ends(s);
    q.pair(k.at(0), endText(min));
    q.pair(k.at(1), endText(max));
}

template<std::pair<QJsonValue, QJsonValue> (*ends)(const SearchModel&)>
void choicesSave(SearchModel& s, QJsonObject& o, const searchwriting::Writing&, const QStringList& k)
{
    // The ends keep their JSON kind here: a choice is a text, a scale end a number. A range
    // therefore saves a mixed pair, a text minimum with a number maximum, and the bedroom and
    // bathroom readers have to read each end on its own.
    const auto [min, max] = ends(s);
    o.insert(k.at(0), min);
    o.insert(k.at(1), max);
}

// Gives nothing for an open end or a day whose start cannot be worked out; the callers then leave
// the key out. The time of day in the range is dropped, so a minimum set at 14:30 takes in that
// whole day.
std::optional<QString> dayStartText(const std::optional<QDateTime>& date)
{
    if (!date)
        return std::nullopt;
    const auto start = Date::startOfDay(*date);
    if (!start)
        return std::nullopt;
    return Constants::API::Elasticsearch::DateFormatter().string(*start);
}

std::optional<QString> dayEndText(const std::optional<QDateTime>& date)
{
    if (!date)
        return std::nullopt;
    // The end of the day, not its start, so that listings from any hour of the last chosen day
    // still fall within the range.
    const auto end = Date::endOfDay(*date);
    if (!end)
        return std::nullopt;
    return Constants::API::Elasticsearch::DateFormatter().string(*end);
}

// A sort handed in by the caller wins over the app-wide current one. The argument of value_or() is
// evaluated either way, so the manager is asked for its sort even when the result is not needed.
PropertySortingKey sortOf(const searchwriting::Writing& writing)
{
    return writing.sorting.value_or(SearchModelManager::sharedManager().currentSort());
}

// --- Reading ---

// Only an optional sign and decimal digits, within 64 bits: "12", "-3", "+7"; not "12.0" or " 12".
std::optional<qint64> wholeNumberText(const QString& text)
{
    // The pattern is compiled once and kept. It has to match from first character to last, because
    // toLongLong() on its own would also accept a number with spaces around it.
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    // The pattern does not limit the length, so the range is checked here: "9223372036854775808",
    // one past the largest 64-bit value, gives nothing instead of a wrapped number.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Only a decimal number: "1.5", "2", ".5", "-3.25".
std::optional<double> decimalText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\z"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Enough digits can pass the pattern and still be too large for a double; such a text gives
    // nothing rather than infinity.
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Only a JSON text is looked at, so the number 12 gives nothing here while the text "12" gives 12.
// Readers rely on this split to try the text form and the number form one after the other.
std::optional<qint64> wholeNumberText(const QJsonValue& value)
{
    return value.isString() ? wholeNumberText(value.toString()) : std::nullopt;
}

// As with whole numbers, a JSON number gives nothing, which lets the rooms reader treat texts and
// numbers by different rules.
std::optional<double> decimalText(const QJsonValue& value)
{
    return value.isString() ? decimalText(value.toString()) : std::nullopt;
}

// A number cut toward zero; a number beyond 64 bits stops at the nearest end. true and false are 1 and 0.
std::optional<qint64> truncatedNumber(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    // Texts, null and undefined give nothing rather than 0, so a caller can still tell "not a
    // number" from a real zero and try another reading.
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return std::nullopt;
    // The fraction is dropped, not rounded: 3.9 gives 3 and -3.9 gives -3.
    return platform::numbers::truncatedInteger(value.toDouble());
}

// Keeps the fraction, unlike truncatedNumber(), which is why the total rooms are read through it.
std::optional<double> anyNumber(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool() ? 1.0 : 0.0;
    return platform::json::number(value);
}

// The pieces of a comma list; empty pieces are dropped and spaces stay.
QStringList commaList(const QString& text)
{
    // "12,,7" gives "12" and "7". In "12, 7" the second piece is " 7" with its space, which
    // wholeNumberText() refuses, so a list with spaces after its commas loses those entries.
    return text.split(u',', Qt::SkipEmptyParts);
}

// The whole numbers of a comma list; pieces that are not whole numbers are skipped.
QList<qint64> wholeNumbers(const QString& text)
{
    // Order and duplicates are kept. "12,x,9" gives 12 and 9: one bad piece costs only itself, not
    // the list.
    QList<qint64> numbers;
    for (const QString& piece : commaList(text)) {
        if (const std::optional<qint64> number = wholeNumberText(piece))
            numbers.append(*number);
    }
    return numbers;
}

// The codes of a comma list that fit an int and name a `Code`.
template<class Code> QList<Code> codesOf(const QString& text)
{
    QList<Code> codes;
    for (qint64 code : wholeNumbers(text)) {
        // The range is tested before the cast to int, because the cast would wrap: 4294967836 is
        // 2^32 + 540 and would come out as the code 540.
        if (code < std::numeric_limits<int>::min() || code > std::numeric_limits<int>::max())
            continue;
        // A code that names nothing is skipped, so the result can be empty for a text full of
        // numbers. Callers decide what an empty result stands for.
        if (const std::optional<Code> known = Code::fromRawValue(int(code)))
            codes.append(*known);
    }
    return codes;
}

// The words of a comma list that name a `Choice`.
template<class Choice> QSet<Choice> wordsOf(const QString& text)
{
    // The way back from sortedWords(). Words are matched as they stand, spaces included; unknown
    // ones are dropped and repeated ones fall together in the set.
    QSet<Choice> choices;
    for (const QString& word : commaList(text)) {
        if (const std::optional<Choice> choice = Choice::fromRawValue(word))
            choices.insert(*choice);
    }
    return choices;
}

// Both values read the same way, or nothing.
template<class Read>
auto bothRead(const QJsonValue& first, const QJsonValue& second, Read read) -> std::optional<std::pair<qint64, qint64>>
{
    // One reading must fit both values, so the number 1 with the text "5" gives nothing. The order
    // of the two is not checked: a first value above the second is returned as it is.
    const std::optional<qint64> a = read(first);
    const std::optional<qint64> b = read(second);
    if (!a || !b)
        return std::nullopt;
    return std::pair { *a, *b };
}

// Which reading readPair() tries first. No value passes both, since truncatedNumber() refuses
// texts and wholeNumberText() takes nothing else, so with these two readers either order gives the
// same pair.
enum class PairReading { numbersFirst, textsFirst };

// The pair of a plain range: both as numbers or both as whole-number texts, in the order asked for.
std::optional<std::pair<qint64, qint64>> readPair(
    const QJsonObject& params, const QString& minKey, const QString& maxKey, PairReading order)
{
    // A single bound is not enough: with one key missing there is no pair, and pairRead() leaves
    // the range's ends to what the model already had and the defaults.
    if (!params.contains(minKey) || !params.contains(maxKey))
        return std::nullopt;
    const QJsonValue min = params.value(minKey);
    const QJsonValue max = params.value(maxKey);
    // The readers are wrapped in lambdas because wholeNumberText() is overloaded, and an
    // overloaded name cannot be passed to a template as it stands.
    auto numbers = [](const QJsonValue& v) { return truncatedNumber(v); };
    auto texts = [](const QJsonValue& v) { return wholeNumberText(v); };
    if (order == PairReading::numbersFirst) {
        if (auto pair = bothRead(min, max, numbers))
            return pair;
        return bothRead(min, max, texts);
    }
    if (auto pair = bothRead(min, max, texts))
        return pair;
    return bothRead(min, max, numbers);
}

// A value that is not a text, or a text the service's date format does not fit, gives no date, and
// readDays() then leaves that end of the range alone.
std::optional<QDateTime> serviceDate(const QJsonValue& value)
{
    const std::optional<QString> text = platform::json::string(value);
    if (!text)
        return std::nullopt;
    return Constants::API::Elasticsearch::DateFormatter().date(*text);
}

// A day range: the minimum's day from its start, the maximum's to its end.
void readDays(DateRange& range, const QJsonObject& params, const QString& minKey, const QString& maxKey)
{
    // Each end is read on its own, unlike the number pairs, so a saved search with a minimum day
    // alone keeps it. An end that is missing or cannot be read keeps the value the range had
    // before the call.
    if (const std::optional<QDateTime> date = serviceDate(params.value(minKey))) {
        if (const std::optional<QDateTime> start = Date::startOfDay(*date))
            range.min = *start;
    }
    if (const std::optional<QDateTime> date = serviceDate(params.value(maxKey))) {
        if (const std::optional<QDateTime> end = Date::endOfDay(*date))
            range.max = *end;
    }
}

// The value under `key`, undefined when the object has none.
QJsonValue valueOf(const QJsonObject& params, const QString& key)
{
    return params.contains(key) ? params.value(key) : QJsonValue(QJsonValue::Undefined);
}

// A missing include-nil key counts as true only when no bound of the criterion is named.
bool includeNil(const QJsonObject& params, const QString& key, bool anyBound)
{
    // With no key at all the flag is true, so an untouched criterion does not shut out listings
    // that lack the value. With a minimum named but no flag it is false. A flag that is present
    // decides by itself, whatever the bounds are.
    if (!params.contains(key))
        return !anyBound;
    return SearchModel::parseBool(params.value(key));
}

// --- The shapes of the rows ---

// A plain whole-number range, both ends always written (a missing end as the scale's).
template<auto member, qint64 floor, qint64 ceiling>
void bothEndsQuery(SearchModel& s, searchwriting::QueryText& q, const searchwriting::Writing&, const QStringList& k)
{
    // The field and its scale are template arguments, so each instance fits a row's signature. An
    // open end becomes the scale's end: a range with neither end set writes the floor and the
    // ceiling, just as a range set to exactly those would.
    q.number(k.at(0), (s.*member).min.value_or(floor));
    q.number(k.at(1), (s.*member).max.value_or(ceiling));
}

template<auto member, qint64 floor, qint64 ceiling>
void bothEndsSave(SearchModel& s, QJsonObject& o, const searchwriting::Writing&, const QStringList& k)
{
    // The same ends as in bothEndsQuery(), but as JSON numbers rather than texts. The two have to
    // fill open ends alike, or the list and the map would ask for different ranges.
    o.insert(k.at(0), (s.*member).min.value_or(floor));
    o.insert(k.at(1), (s.*member).max.value_or(ceiling));
}

// A range that may be absent; each end is written when known.
template<auto member>
void knownEndsQuery(SearchModel& s, searchwriting::QueryText& q, const searchwriting::Writing&, const QStringList& k)
{
    // Unlike bothEndsQuery(), nothing is filled in from a scale: an absent range writes no key,
    // and a range with a minimum alone writes that one key.
    if (const auto& range = s.*member) {
        if (range->min)
            q.number(k.at(0), *range->min);
        if (range->max)
            q.number(k.at(1), *range->max);
    }
}

template<auto member>
void knownEndsSave(SearchModel& s, QJsonObject& o, const searchwriting::Writing&, const QStringList& k)
{
    // Follows the same rule as the query, so an end missing there is missing here too.
    if (const auto& range = s.*member) {
        if (range->min)
            o.insert(k.at(0), *range->min);
        if (range->max)
            o.insert(k.at(1), *range->max);
    }
}

// A plain range read as a pair, then held inside its scale's defaults.
template<auto member, qint64 floor, qint64 ceiling, PairReading order>
void pairRead(SearchModel& s, const QJsonObject& params, const QStringList& k)
{
    auto& range = s.*member;
    // A pair that is missing, mixed or unreadable leaves the range as it was; the defaults below
    // are still applied to it.
    if (auto pair = readPair(params, k.at(0), k.at(1), order))
        range = VLRange<qint64>(pair->first, pair->second);
    // Some fields hold the range itself and others an optional one, and each needs its own form of
    // the call. The branch has to be chosen at compile time, because an optional has no
    // setDefaultMin() and the plain form would not compile for it.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(range)>, std::optional<VLRange<qint64>>>) {
        // An optional range that is still absent stays absent, so "not asked for" is not turned
        // into a range over the whole scale.
        if (range)
            range->setDefaultMin(floor, ceiling);
    } else {
        range.setDefaultMin(floor, ceiling);
    }
}

// A range with its include-nil flag: the ends inside the scale are written, the flag always.
void nilRangeQuery(
    const VLRange<qint64>& range, qint64 floor, qint64 ceiling, searchwriting::QueryText& q, const QStringList& keys)
{
    // The comparison is strict, so an end lying on the scale's own end is left out as no limit. On
    // a scale of 0 to 100, a range of 0 to 80 writes just the maximum and the flag.
    if (range.min && *range.min > floor)
        q.number(keys.at(0), *range.min);
    if (range.max && *range.max < ceiling)
        q.number(keys.at(1), *range.max);
    // Written even when both ends are left out, because the flag carries a choice of its own:
    // whether listings without the value are wanted.
    q.pair(keys.at(2), boolText(range.includeNil));
}

void nilRangeSave(const VLRange<qint64>& range, qint64 floor, qint64 ceiling, QJsonObject& o, const QStringList& keys)
{
    // The range builds its own entries from the keys and the scale, and they are then copied one
    // by one into the search object, where an entry replaces any value already under its key.
    const QJsonObject entries = range.json(keys.at(0), keys.at(1), keys.at(2), floor, ceiling);
    for (auto it = entries.begin(); it != entries.end(); ++it)
        o.insert(it.key(), it.value());
}

// A day range, each end written as its day's start or end.
void daysQuery(const DateRange& range, searchwriting::QueryText& q, const QString& minKey, const QString& maxKey)
{
    // Dates carry a "+hhmm" offset east of UTC: encoded, or the "+" would arrive as a space.
    if (const auto start = dayStartText(range.min))
        q.pair(minKey, StringExtension::urlEncode(*start));
    if (const auto end = dayEndText(range.max))
        q.pair(maxKey, StringExtension::urlEncode(*end));
}

void daysSave(const DateRange& range, QJsonObject& o, const QString& minKey, const QString& maxKey)
{
    // The same days as in daysQuery(), but not URL-encoded: inside JSON a "+" is an ordinary
    // character, and an encoded date would be stored with its escapes.
    if (const auto start = dayStartText(range.min))
        o.insert(minKey, *start);
    if (const auto end = dayEndText(range.max))
        o.insert(maxKey, *end);
}

} // namespace

// Numbers are tried before texts, and true and false count as 1 and 0. The number 3.7 gives 3, but
// the text "3.7" gives nothing, since a text has to be a whole number already.
std::optional<qint64> SearchModel::parseInt(const QJsonValue& value)
{
    if (value.isUndefined())
        return std::nullopt;
    if (const std::optional<qint64> number = truncatedNumber(value))
        return number;
    return wholeNumberText(value);
}

// Takes the forms a flag may have in a saved search: a boolean, a number (anything but 0 is true)
// or a text. Null, a missing value, a list and an object all count as false.
bool SearchModel::parseBool(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0.0;
    if (value.isString())
        return StringExtension::boolValue(value.toString());
    return false;
}

// Every criterion of the search, each once, in the order the query string writes them. httpParams() and
// searchObject() write the rows in this order, readSearchParams() reads them in it; a new criterion is one
// row, its keys written once.
const std::vector<SearchModel::Field>& SearchModel::fields()
{
    using K = FieldKind;
    using Q = searchwriting::QueryText;
    using W = searchwriting::Writing;
    using Json = QJsonObject;
    using P = PairReading;
    // Built once, on the first call, and shared by every search. The functions in it therefore
    // capture nothing and get their search as an argument. A row may leave out save or read, so
    // callers test a function before they call it. In a row that names queryKeys, those are what
    // its query function gets: the sort row reads four of them while its keys hold one.
    static const std::vector<Field> table = [] {
        // The designated members of each row have to stand in the order in which Field declares
        // them, or the row does not compile.
        std::vector<Field> rows = {
            // Neighbourhoods: a list of whole numbers as it stands, or a comma list whose other pieces are
            // skipped.
            { .kind = K::places,
                .keys = { APIkNeighborhoodsKey },
                .query = [](SearchModel& s, Q& q, const W&,
                             const QStringList& k) { q.pair(k.at(0), joined(neighborhoodIDsToSend(s))); },
                .save = [](SearchModel& s, Json& o, const W&,
                            const QStringList& k) { o.insert(k.at(0), joined(neighborhoodIDsToSend(s))); },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // A missing key gives undefined, which is neither a list nor a text, so
                        // the neighbourhoods the search already had stay.
                        const QJsonValue nh = params.value(k.at(0));
                        if (nh.isArray()) {
                            QList<qint64> ids;
                            for (const QJsonValue& element : nh.toArray()) {
                                const std::optional<qint64> id = platform::json::integer(element);
                                // One element that is not a whole number drops the entire list.
                                // The return comes before the assignment, so the earlier
                                // neighbourhoods stay rather than half of the new ones.
                                if (!id)
                                    return;
                                ids.append(*id);
                            }
                            s.m_neighborhoods = ids;
                        } else if (nh.isString()) {
                            // A text with no usable number assigns an empty list, which
                            // neighborhoodIDsToSend() later treats as no neighbourhood named.
                            s.m_neighborhoods = wholeNumbers(nh.toString());
                        }
                    } },
            // The drawn areas: the query's pairs "custom_boundaries[i][...]", the object's by position.
            { .kind = K::places,
                .keys = { APIkCustomBoundariesKey },
                .queryKeys = { APIkCustomBoundariesKey + u'[' },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList&) {
                        // The areas write their own keys, so the row's key, a prefix ending in
                        // "[", is not used here.
                        for (int i = 0; i < s.m_customBoundaries.size(); ++i) {
                            // An area that gives no text is skipped but its number is not handed
                            // on: if the area at 1 gives nothing, the next one is still written as
                            // 2.
                            if (const auto fragment = s.m_customBoundaries.at(i).http(i))
                                q.fragment(*fragment);
                        }
                    },
                .save =
                    [](SearchModel& s, Json& o, const W& w, const QStringList& k) {
                        if (s.m_customBoundaries.isEmpty())
                            return;
                        QJsonObject boundaries;
                        // Stored under "0", "1", "2" and so on, the names the reader below looks
                        // up. The flag passed to each area is false for the save-as endpoint and
                        // true otherwise.
                        for (int i = 0; i < s.m_customBoundaries.size(); ++i)
                            boundaries.insert(
                                QString::number(i), s.m_customBoundaries.at(i).json(i, !w.isSaveAsEndpoint));
                        o.insert(k.at(0), boundaries);
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        const QJsonValue boundaries = params.value(k.at(0));
                        if (boundaries.isObject()) {
                            const QJsonObject byPosition = boundaries.toObject();
                            // The areas are looked up by number instead of walking the object,
                            // because QJsonObject orders its keys as text and "10" would come
                            // before "2". The count limits the search, so the keys have to run
                            // from "0" without a gap, as the save writes them.
                            for (qsizetype i = 0; i < byPosition.size(); ++i) {
                                const QJsonValue boundary = byPosition.value(QString::number(i));
                                // Areas are appended, so those the search already holds stay in
                                // front of the ones read. An entry that is not an object is
                                // skipped.
                                if (boundary.isObject())
                                    s.m_customBoundaries.append(Polygon(boundary.toObject()));
                            }
                        } else if (boundaries.isArray()) {
                            for (const QJsonValue& boundary : boundaries.toArray()) {
                                if (boundary.isObject())
                                    s.m_customBoundaries.append(Polygon(boundary.toObject()));
                            }
                        }
                    } },
            // The buildings by id; a saved search finds its buildings in the state's outlines instead.
            { .kind = K::places,
                .keys = { APIkBuildingIDKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // With no usable id the key is left out altogether, not written with an
                        // empty value.
                        if (const QList<qint64> buildings = buildingIDs(s); !buildings.isEmpty())
                            q.pair(k.at(0), joined(buildings));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        if (const QList<qint64> buildings = buildingIDs(s); !buildings.isEmpty())
                            o.insert(k.at(0), joined(buildings));
                    } },
            // The query's fixed tax figures; the results page's body adds its own.
            { .kind = K::fixed,
                .keys = {},
                .queryKeys = { QStringLiteral("k"), APIkDeductionKey, APIkTaxRateKey },
                .query =
                    [](SearchModel&, Q& q, const W&, const QStringList& k) {
                        // searchJsonParams() puts the same three figures into the results page's
                        // body as numbers. A change on one side alone would make the map and the
                        // list ask with different figures.
                        q.pair(k.at(0), QStringLiteral("0.08"));
                        q.pair(k.at(1), QStringLiteral("1"));
                        q.pair(k.at(2), QStringLiteral("0.4"));
                    } },
            // Price: texts first.
            { .kind = K::range,
                .keys = { APIkAskingPriceMinKey, APIkAskingPriceMaxKey },
                .query = bothEndsQuery<&SearchModel::m_askingPriceRange, Limits::priceMin, Limits::priceMax>,
                .save = bothEndsSave<&SearchModel::m_askingPriceRange, Limits::priceMin, Limits::priceMax>,
                .read = pairRead<&SearchModel::m_askingPriceRange, Limits::priceMin, Limits::priceMax, P::textsFirst> },
            // Square feet: an end is written only inside the scale.
            { .kind = K::range,
                .keys = { APIkSquareFeetMinKey, APIkSquareFeetMaxKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // An end equal to the scale's own is still written here, unlike in
                        // nilRangeQuery(), where the comparison is strict. An end outside the
                        // scale, or an open one, is left out.
                        if (s.m_sqFeetRange.min && *s.m_sqFeetRange.min >= qint64(Limits::sqftMin))
                            q.number(k.at(0), *s.m_sqFeetRange.min);
                        if (s.m_sqFeetRange.max && *s.m_sqFeetRange.max <= qint64(Limits::sqftMax))
                            q.number(k.at(1), *s.m_sqFeetRange.max);
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        // The tests repeat those of the query so that the list and the map limit
                        // the area alike; a change to one belongs in both.
                        if (s.m_sqFeetRange.min && *s.m_sqFeetRange.min >= qint64(Limits::sqftMin))
                            o.insert(k.at(0), *s.m_sqFeetRange.min);
                        if (s.m_sqFeetRange.max && *s.m_sqFeetRange.max <= qint64(Limits::sqftMax))
                            o.insert(k.at(1), *s.m_sqFeetRange.max);
                    },
                .read = pairRead<&SearchModel::m_sqFeetRange, qint64(Limits::sqftMin), qint64(Limits::sqftMax),
                    P::numbersFirst> },
            // Width: nothing for the full span. The minimum is held at the narrowest width, the maximum is not.
            { .kind = K::range,
                .keys = { APIkWidthMinKey, APIkWidthMaxKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        const auto& width = s.m_widthRange;
                        // The full span is recognised by its exact ends, before any snapping. A
                        // range with one end open is not the full span, so its known end is still
                        // written.
                        if (!width
                            || (width->min == qint64(Limits::widthMin) && width->max == qint64(Limits::widthMax)))
                            return;
                        // An end left open does not limit, so it is left out rather than guessed.
                        if (width->min)
                            q.number(k.at(0), snappedWidth(*width->min));
                        if (width->max)
                            q.number(k.at(1), snappedWidth(*width->max));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        const auto& width = s.m_widthRange;
                        if (!width
                            || (width->min == qint64(Limits::widthMin) && width->max == qint64(Limits::widthMax)))
                            return;
                        if (width->min) {
                            // An end lying on the scale's end is saved as the scale's own number,
                            // without snapping, because rounding to a multiple of the snap could
                            // move it off the end. Any other end is rounded as in the query.
                            if (*width->min == qint64(Limits::widthMin))
                                o.insert(k.at(0), Limits::widthMin);
                            else
                                o.insert(k.at(0), snappedWidth(*width->min));
                        }
                        if (width->max) {
                            if (*width->max == qint64(Limits::widthMax))
                                o.insert(k.at(1), Limits::widthMax);
                            else
                                o.insert(k.at(1), snappedWidth(*width->max));
                        }
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        const qint64 widthMin = qint64(Limits::widthMin);
                        const qint64 widthMax = qint64(Limits::widthMax);
                        if (params.contains(k.at(0)) && params.contains(k.at(1))) {
                            // Each end starts at the scale's end and keeps it when its value is
                            // neither a whole-number text nor a number. As the ends are read
                            // separately, a text minimum with a number maximum works here, which
                            // readPair() would refuse.
                            qint64 min = widthMin;
                            qint64 max = widthMax;
                            const QJsonValue minValue = params.value(k.at(0));
                            const QJsonValue maxValue = params.value(k.at(1));
                            // Text is tried first, then a number, and both are held at the
                            // narrowest width: on a scale starting at 10, "8" and 8 both give 10.
                            if (const std::optional<qint64> text = wholeNumberText(minValue))
                                min = std::max(*text, widthMin);
                            else if (const std::optional<qint64> number = truncatedNumber(minValue))
                                min = std::max(*number, widthMin);
                            if (const std::optional<qint64> text = wholeNumberText(maxValue))
                                max = *text;
                            else if (const std::optional<qint64> number = truncatedNumber(maxValue))
                                max = *number;
                            s.m_widthRange = VLRange<qint64>(min, max);
                        }
                        // Runs whether or not the keys were there, so a width set earlier is
                        // treated too, while an absent one stays absent and goes on meaning "no
                        // limit".
                        if (s.m_widthRange)
                            s.m_widthRange->setDefaultMin(widthMin, widthMax);
                    } },
            // Total rooms: decimals, with a point in the query. Texts are held inside the scale, numbers
            // are not.
            { .kind = K::range,
                .keys = { APIkNumberOfRoomsMinKey, APIkNumberOfRoomsMaxKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // Each end is written by itself when it is set; 3 goes out as "3.0" and
                        // 2.5 as "2.5".
                        if (s.m_totalRoomsRange.min)
                            q.pair(k.at(0), pointText(*s.m_totalRoomsRange.min));
                        if (s.m_totalRoomsRange.max)
                            q.pair(k.at(1), pointText(*s.m_totalRoomsRange.max));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        // Saved as JSON numbers, so the forced point of the query does not apply
                        // here.
                        if (s.m_totalRoomsRange.min)
                            o.insert(k.at(0), *s.m_totalRoomsRange.min);
                        if (s.m_totalRoomsRange.max)
                            o.insert(k.at(1), *s.m_totalRoomsRange.max);
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        if (params.contains(k.at(0)) && params.contains(k.at(1))) {
                            // Both keys have to be present, but a value that cannot be read costs
                            // only its own end, which then falls back to the scale's.
                            double min = Limits::roomsMin;
                            double max = Limits::roomsMax;
                            const QJsonValue minValue = params.value(k.at(0));
                            const QJsonValue maxValue = params.value(k.at(1));
                            // With a scale starting at 1, the text "0.5" becomes 1, while the
                            // number 0.5 is taken as it is by the second branch.
                            if (const std::optional<double> text = decimalText(minValue))
                                min = std::max(*text, Limits::roomsMin);
                            else if (const std::optional<double> number = anyNumber(minValue))
                                min = *number;
                            if (const std::optional<double> text = decimalText(maxValue))
                                max = std::min(*text, Limits::roomsMax);
                            else if (const std::optional<double> number = anyNumber(maxValue))
                                max = *number;
                            s.m_totalRoomsRange = VLRange<double>(min, max);
                        }
                        s.m_totalRoomsRange.setDefaultMin(Limits::roomsMin, Limits::roomsMax);
                    } },
            // Property types: sorted codes; the kind's defaults for none. A saved search without a known
            // code reads the sales types.
            { .kind = K::list,
                .keys = { APIkPropertyTypeCodeKey },
                .query
                = [](SearchModel& s, Q& q, const W&, const QStringList& k) { q.pair(k.at(0), propertyTypeCodes(s)); },
                .save = [](SearchModel& s, Json& o, const W&,
                            const QStringList& k) { o.insert(k.at(0), propertyTypeCodes(s)); },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // The codes are gathered in a local set so that the choice between them
                        // and the default is made once, at the end.
                        QSet<PropertyType> types;
                        if (const std::optional<QString> codes = platform::json::string(params, k.at(0))) {
                            for (const PropertyType& type : codesOf<PropertyType>(*codes))
                                types.insert(type);
                        }
                        // Assigned on every read: the types the search had before do not survive,
                        // even when the saved search has no such key.
                        s.m_propertyTypes = types.isEmpty() ? PropertyType::SalesTypes() : types;
                    } },
            { .kind = K::text,
                .keys = { APIkSaleOrRentalKey },
                .query = [](SearchModel& s, Q& q, const W&,
                             const QStringList& k) { q.pair(k.at(0), StringExtension::urlEncode(s.m_saleOrRental)); },
                .save
                = [](SearchModel& s, Json& o, const W&, const QStringList& k) { o.insert(k.at(0), s.m_saleOrRental); },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // Any text is accepted as it stands. What follows from it is decided in
                        // propertyTypeCodes(), which compares it with "S". Without a text under
                        // the key, the earlier kind stays.
                        if (const std::optional<QString> kind = platform::json::string(params, k.at(0)))
                            s.m_saleOrRental = *kind;
                    } },
            // The brokerage scope's words; an empty set sends none. A saved search without a known word
            // reads the default scope.
            { .kind = K::list,
                .keys = { APIkBrokerageScopeKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        if (const auto words = brokerageWords(s))
                            q.pair(k.at(0), *words);
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        if (const auto words = brokerageWords(s))
                            o.insert(k.at(0), *words);
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // The words are the descriptions brokerageWords() writes, so they go back
                        // through fromValue() rather than fromRawValue(). Like the property types,
                        // the scope is replaced on every read.
                        QSet<BrokerageVisibility> scope;
                        if (const std::optional<QString> words = platform::json::string(params, k.at(0))) {
                            for (const QString& word : commaList(*words)) {
                                if (const std::optional<BrokerageVisibility> visibility
                                    = BrokerageVisibility::fromValue(word))
                                    scope.insert(*visibility);
                            }
                        }
                        s.m_brokerageVisibility = scope.isEmpty() ? BrokerageVisibility::DefaultVisibilities() : scope;
                    } },
            // The signed-in user; a saved search does not read it back.
            { .kind = K::text,
                .keys = { APIkUserIDKey },
                .query =
                    [](SearchModel&, Q& q, const W&, const QStringList& k) {
                        // The id is asked for at the moment of writing, so the query names whoever
                        // is signed in then, not the user the search was made by.
                        if (const QString user = searchwriting::currentUserID(); !user.isEmpty())
                            q.pair(k.at(0), StringExtension::urlEncode(user));
                    },
                .save =
                    [](SearchModel&, Json& o, const W&, const QStringList& k) {
                        // jsonParams() also writes this id beside the search object, in the state;
                        // this one goes with the criteria themselves.
                        if (const QString user = searchwriting::currentUserID(); !user.isEmpty())
                            o.insert(k.at(0), user);
                    } },
            // Sponsor units or resale units: "true" or "false"; nothing for both.
            { .kind = K::flag,
                .keys = { APIkSponsoredKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // A missing key is how "both" is told apart from the two choices: sponsor
                        // writes "true", resale writes "false".
                        if (s.m_resaleFilter != ResaleFilterValue::either)
                            q.pair(k.at(0), boolText(s.m_resaleFilter == ResaleFilterValue::sponsor));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        if (s.m_resaleFilter != ResaleFilterValue::either)
                            o.insert(k.at(0), boolText(s.m_resaleFilter == ResaleFilterValue::sponsor));
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // A boolean is tried first, then a text. Only the exact text "true" means
                        // sponsor; any other non-empty text, "1" or "TRUE" included, means resale.
                        // A missing key or an empty text sets the filter back to both, matching a
                        // save that left the key out.
                        const QJsonValue sponsored = params.value(k.at(0));
                        if (const std::optional<bool> flag = platform::json::boolean(sponsored))
                            s.m_resaleFilter = *flag ? ResaleFilterValue::sponsor : ResaleFilterValue::resale;
                        else if (sponsored.isString() && !sponsored.toString().isEmpty())
                            s.m_resaleFilter = sponsored.toString() == QLatin1String("true")
                                ? ResaleFilterValue::sponsor
                                : ResaleFilterValue::resale;
                        else
                            s.m_resaleFilter = ResaleFilterValue::either;
                    } },
            // Listing activity: its types' words and its days. The days only narrow the types; without types
            // neither is written.
            { .kind = K::dates,
                .keys = { APIkListingActivityKey, APIkListingActivityMinDateKey, APIkListingActivityMaxDateKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        if (s.m_listingActivityTypes.isEmpty())
                            return;
                        q.pair(k.at(0), sortedWords(s.m_listingActivityTypes));
                        daysQuery(s.m_listingActivityDateRange, q, k.at(1), k.at(2));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        if (s.m_listingActivityTypes.isEmpty())
                            return;
                        // The days are written only after the test above, so a saved search has no
                        // activity days without the types they belong to.
                        daysSave(s.m_listingActivityDateRange, o, k.at(1), k.at(2));
                        o.insert(k.at(0), sortedWords(s.m_listingActivityTypes));
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // The days are read even when the saved search names no types; they then
                        // have no effect on what is sent, because both writers stop at an empty
                        // set of types.
                        readDays(s.m_listingActivityDateRange, params, k.at(1), k.at(2));
                        if (const std::optional<QString> words = platform::json::string(params, k.at(0)))
                            s.m_listingActivityTypes = wordsOf<ListingActivityType>(*words);
                    } },
            // Bedrooms: the lowest choice and the highest (the top of the scale for a range); the whole scale
            // for no choice.
            { .kind = K::choices,
                .keys = { APIkBedroomsMinKey, APIkBedroomsMaxKey },
                .query = choicesQuery<bedroomEnds>,
                .save = choicesSave<bedroomEnds>,
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        if (!params.contains(k.at(0)) || !params.contains(k.at(1)))
                            return;
                        // Each end is read separately because choicesSave() can write a text for
                        // one and a number for the other. A text that is not a whole number is
                        // refused by both readings and gives the scale's end.
                        auto bound = [](const QJsonValue& value, qint64 fallback) {
                            if (const std::optional<qint64> text = wholeNumberText(value))
                                return *text;
                            return truncatedNumber(value).value_or(fallback);
                        };
                        s.setBedroomParameters(bound(params.value(k.at(0)), qint64(Limits::bedsMin)),
                            bound(params.value(k.at(1)), qint64(Limits::bedsMax)));
                    } },
            { .kind = K::choices,
                .keys = { APIkBathroomsMinKey, APIkBathroomsMaxKey },
                .query = choicesQuery<bathroomEnds>,
                .save = choicesSave<bathroomEnds>,
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        if (!params.contains(k.at(0)) || !params.contains(k.at(1)))
                            return;
                        // As for bedrooms, but with decimals, so a saved "1.5" keeps its half
                        // instead of being refused or cut.
                        auto bound = [](const QJsonValue& value, double fallback) {
                            if (const std::optional<double> text = decimalText(value))
                                return *text;
                            return platform::json::number(value).value_or(fallback);
                        };
                        s.setBathroomParameters(bound(params.value(k.at(0)), Limits::bathsMin),
                            bound(params.value(k.at(1)), Limits::bathsMax));
                    } },
            // The amenities asked for or against, each under its own key.
            { .kind = K::amenities,
                .keys = Amenity::searchKeys(),
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList&) {
                        // The list may hold null entries, and an amenity may have nothing to
                        // write; both are skipped. Each amenity supplies its own key, so the row's
                        // keys are not used here.
                        for (const auto& amenity : s.m_amenities) {
                            if (const auto fragment = amenity ? amenity->http() : std::nullopt)
                                q.fragment(*fragment);
                        }
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList&) {
                        for (const auto& amenity : s.m_amenities) {
                            const auto entry = amenity ? amenity->json() : std::nullopt;
                            if (!entry)
                                continue;
                            // One amenity may bring several keys, so all of its entries are
                            // copied.
                            for (auto it = entry->begin(); it != entry->end(); ++it)
                                o.insert(it.key(), it.value());
                        }
                    },
                .read = [](SearchModel& s, const Json& params,
                            const QStringList& k) { s.m_amenities = Amenity::parse(params, k, false); } },
            // Price per bedroom: a price, so it takes the price scale.
            { .kind = K::range,
                .keys = { APIkAskingPriceBedroomMinKey, APIkAskingPriceBedroomMaxKey },
                .query = knownEndsQuery<&SearchModel::m_askingPriceBedroom>,
                .save = knownEndsSave<&SearchModel::m_askingPriceBedroom>,
                .read
                = pairRead<&SearchModel::m_askingPriceBedroom, Limits::priceMin, Limits::priceMax, P::numbersFirst> },
            { .kind = K::range,
                .keys = { APIkAskingPriceSqFtMinKey, APIkAskingPriceSqFtMaxKey },
                .query = bothEndsQuery<&SearchModel::m_askingPriceSqFt, Limits::pricePerSFMin, Limits::pricePerSFMax>,
                .save = bothEndsSave<&SearchModel::m_askingPriceSqFt, Limits::pricePerSFMin, Limits::pricePerSFMax>,
                .read = pairRead<&SearchModel::m_askingPriceSqFt, Limits::pricePerSFMin, Limits::pricePerSFMax,
                    P::numbersFirst> },
            // Days on the market: both ends as numbers, else both as whole-number texts.
            { .kind = K::range,
                .keys = { APIkDaysOnMarketMinKey, APIkDaysOnMarketMaxKey },
                .query = knownEndsQuery<&SearchModel::m_daysOnMarket>,
                .save = knownEndsSave<&SearchModel::m_daysOnMarket>,
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        if (!params.contains(k.at(0)) || !params.contains(k.at(1)))
                            return;
                        const QJsonValue min = params.value(k.at(0));
                        const QJsonValue max = params.value(k.at(1));
                        std::optional<std::pair<qint64, qint64>> pair;
                        // Both have to be real numbers before the number reading is used.
                        // truncatedNumber() would take true and false as 1 and 0; here such a pair
                        // goes to the text reading instead and gives nothing.
                        if (min.isDouble() && max.isDouble())
                            pair = bothRead(min, max, [](const QJsonValue& v) { return truncatedNumber(v); });
                        else
                            pair = bothRead(min, max, [](const QJsonValue& v) { return wholeNumberText(v); });
                        // Without a readable pair the earlier range stays. No scale is applied to
                        // this one, so the two numbers are kept as read.
                        if (pair)
                            s.m_daysOnMarket = VLRange<qint64>(pair->first, pair->second);
                    } },
            // Monthlies: the query names them only when an end is set; the saved object always.
            { .kind = K::range,
                .keys = { APIkMonthliesMinKey, APIkMonthliesMaxKey },
                .query =
                    [](SearchModel& s, Q& q, const W& w, const QStringList& k) {
                        // One set end is enough to write both, the open one as the scale's end.
                        // With neither set the query stays silent, while the saved object holds
                        // the whole scale.
                        if (s.m_monthlies.min || s.m_monthlies.max)
                            bothEndsQuery<&SearchModel::m_monthlies, Limits::monthliesMin, Limits::monthliesMax>(
                                s, q, w, k);
                    },
                .save = bothEndsSave<&SearchModel::m_monthlies, Limits::monthliesMin, Limits::monthliesMax>,
                .read
                = pairRead<&SearchModel::m_monthlies, Limits::monthliesMin, Limits::monthliesMax, P::numbersFirst> },
            { .kind = K::nilRange,
                .keys = { APIkFinancingMinKey, APIkFinancingMaxKey, APIkFinancingIncludeNilKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        nilRangeQuery(s.m_financing, Limits::financingMin, Limits::financingMax, q, k);
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        nilRangeSave(s.m_financing, Limits::financingMin, Limits::financingMax, o, k);
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // One bound is enough here, unlike for the plain ranges. The missing one
                        // stays open, and a missing flag then counts as false, because a bound was
                        // named.
                        if (params.contains(k.at(0)) || params.contains(k.at(1))) {
                            s.m_financing = VLRange<qint64>(parseInt(valueOf(params, k.at(0))),
                                parseInt(valueOf(params, k.at(1))), includeNil(params, k.at(2), true));
                        } else {
                            // With no bound named the range is rebuilt from the scale, and a
                            // missing flag counts as true. Either way the earlier financing range
                            // is replaced.
                            s.m_financing = VLRange<qint64>::withDefaults(
                                includeNil(params, k.at(2), false), Limits::financingMin, Limits::financingMax);
                        }
                    } },
            { .kind = K::nilRange,
                .keys = { APIkYearBuiltMinKey, APIkYearBuiltMaxKey, APIkYearBuiltIncludeNilKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // The limits are optional values dereferenced without a test, so both ends
                        // of this constant have to be set.
                        nilRangeQuery(s.m_yearBuilt, *Limits::yearBuilt.min, *Limits::yearBuilt.max, q, k);
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        nilRangeSave(s.m_yearBuilt, *Limits::yearBuilt.min, *Limits::yearBuilt.max, o, k);
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // Whether a bound was named has to be known first, as it decides what a
                        // missing flag means: true for a search that says nothing about the year,
                        // false for one that gives a bound.
                        const bool bound = params.contains(k.at(0)) || params.contains(k.at(1));
                        s.setYearBuilt(parseInt(valueOf(params, k.at(0))), parseInt(valueOf(params, k.at(1))),
                            includeNil(params, k.at(2), bound));
                    } },
            { .kind = K::nilRange,
                .keys = { APIkFloorNumberMinKey, APIkFloorNumberMaxKey, APIkFloorNumberIncludeNilKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // Written by the same rule as financing and the year: an end on the
                        // scale's end is left out, the flag is not.
                        nilRangeQuery(s.m_floorNumber, *Limits::floorNumber.min, *Limits::floorNumber.max, q, k);
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        nilRangeSave(s.m_floorNumber, *Limits::floorNumber.min, *Limits::floorNumber.max, o, k);
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // The test is for the presence of a key, not for a readable value, so a
                        // bound that cannot be parsed still makes a missing flag count as false.
                        const bool bound = params.contains(k.at(0)) || params.contains(k.at(1));
                        s.setFloorNumber(parseInt(valueOf(params, k.at(0))), parseInt(valueOf(params, k.at(1))),
                            includeNil(params, k.at(2), bound));
                    } },
            { .kind = K::dates,
                .keys = { APIkOpenHouseMinKey, APIkOpenHouseMaxKey },
                .query = [](SearchModel& s, Q& q, const W&,
                             const QStringList& k) { daysQuery(s.m_openHouseRange, q, k.at(0), k.at(1)); },
                .save = [](SearchModel& s, Json& o, const W&,
                            const QStringList& k) { daysSave(s.m_openHouseRange, o, k.at(0), k.at(1)); },
                .read = [](SearchModel& s, const Json& params,
                            const QStringList& k) { readDays(s.m_openHouseRange, params, k.at(0), k.at(1)); } },
            // Free text and whether it asks for all its words. Curly double quotes are written as plain ones.
            { .kind = K::text,
                .keys = { APIkTextSearchTermsKey, APIkTextSearchTypeKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // Without terms the mode has nothing to apply to, so neither key is
                        // written.
                        if (s.m_textSearchTerms.isEmpty())
                            return;
                        // The quotes are replaced in the search itself, not in a copy, so the
                        // terms stay changed after httpParams() has run. It has to happen before
                        // the encoding, which would turn the curly quotes into escapes.
                        s.m_textSearchTerms.replace(QChar(0x201C), u'"');
                        s.m_textSearchTerms.replace(QChar(0x201D), u'"');
                        q.pair(k.at(0), StringExtension::urlEncode(s.m_textSearchTerms));
                        if (s.m_textSearchAllWords)
                            q.pair(k.at(1), boolText(*s.m_textSearchAllWords));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        if (s.m_textSearchTerms.isEmpty())
                            return;
                        // Saved as the search holds them at that moment, without URL encoding.
                        o.insert(k.at(0), s.m_textSearchTerms);
                        if (s.m_textSearchAllWords)
                            o.insert(k.at(1), boolText(*s.m_textSearchAllWords));
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // The save writes the mode as the text "true" or "false", as every flag of the search
                        // object goes; read back only as a boolean it was lost, and an all-words search came
                        // back as any word.
                        if (const std::optional<bool> allWords = platform::json::boolean(params, k.at(1)))
                            s.m_textSearchAllWords = *allWords;
                        else if (const std::optional<QString> text = platform::json::string(params, k.at(1));
                                 text && (*text == u"true" || *text == u"false"))
                            s.m_textSearchAllWords = *text == u"true";
                        // Read independently of the mode; without a text under the key the earlier
                        // terms stay.
                        if (const std::optional<QString> terms = platform::json::string(params, k.at(0)))
                            s.m_textSearchTerms = *terms;
                    } },
            // Listing statuses: sorted codes; active and in contract for none.
            { .kind = K::list,
                .keys = { APIkListingStatusKey },
                .query = [](SearchModel& s, Q& q, const W&, const QStringList& k) { q.pair(k.at(0), statusCodes(s)); },
                .save
                = [](SearchModel& s, Json& o, const W&, const QStringList& k) { o.insert(k.at(0), statusCodes(s)); },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // The earlier statuses are cleared only when the saved search has a text
                        // for them. A text without one known code therefore ends with an empty set
                        // and takes the defaults below, while a missing key keeps what was there.
                        if (const std::optional<QString> codes = platform::json::string(params, k.at(0))) {
                            s.m_acceptedListingStatuses.clear();
                            for (const ListingStatusCode& status : codesOf<ListingStatusCode>(*codes))
                                s.m_acceptedListingStatuses.insert(status);
                        }
                        if (s.m_acceptedListingStatuses.isEmpty())
                            s.m_acceptedListingStatuses
                                = { ListingStatusCode::active, ListingStatusCode::acceptedOffer };
                    } },
            { .kind = K::list,
                .keys = { APIKConfigurationKey },
                .query =
                    [](SearchModel& s, Q& q, const W&, const QStringList& k) {
                        // No configuration means no limit, so the key is left out rather than
                        // filled with a default as the property types are.
                        if (!s.m_configurations.isEmpty())
                            q.pair(k.at(0), sortedWords(s.m_configurations));
                    },
                .save =
                    [](SearchModel& s, Json& o, const W&, const QStringList& k) {
                        if (!s.m_configurations.isEmpty())
                            o.insert(k.at(0), sortedWords(s.m_configurations));
                    },
                .read =
                    [](SearchModel& s, const Json& params, const QStringList& k) {
                        // Cleared before the key is looked at, because the save leaves it out when
                        // nothing is chosen: a missing key has to read back as no configuration,
                        // not as the earlier ones.
                        s.m_configurations.clear();
                        if (const std::optional<QString> words = platform::json::string(params, k.at(0)))
                            s.m_configurations = wordsOf<Configuration>(*words);
                    } },
            // The sort: the query's main column with its direction, then the listing id descending as the
            // tie-break; the saved object's result columns, the sort column updated, then the id's.
            { .kind = K::sort,
                .keys = { APIkColumnsKey },
                .queryKeys = { APIkColumn0Field, APIkColumn0Dir, APIkColumn1Field, APIkColumn1Dir },
                .query =
                    [](SearchModel&, Q& q, const W& w, const QStringList& k) {
                        // The field and its direction come from one call so that they belong to
                        // the same sort.
                        const auto [field, direction] = columnAndDirection(sortOf(w));
                        q.pair(k.at(0), field);
                        q.pair(k.at(1), direction);
                        // The second column is the same for every sort. Without it, listings equal
                        // in the main column would have no settled order, and one could show up on
                        // two pages or on none.
                        q.pair(k.at(2), APIkColumnIDKey);
                        q.pair(k.at(3), APIkColumnDescending);
                    },
                .save =
                    [](SearchModel& s, Json& o, const W& w, const QStringList& k) {
                        // This changes the search's own columns and has to come before the loop,
                        // which copies them; afterwards the saved columns would still carry the
                        // earlier sort.
                        s.updateSortColumn(sortOf(w));
                        QJsonObject columns;
                        // The columns are stored under their positions as text keys, "0", "1" and
                        // so on, so their order lies in the keys.
                        for (int i = 0; i < s.m_webColumns.size(); ++i) {
                            QJsonObject entry;
                            const ColumnEntry& column = s.m_webColumns.at(i);
                            for (auto it = column.begin(); it != column.end(); ++it)
                                entry.insert(it.key(), it.value());
                            columns.insert(QString::number(i), entry);
                        }
                        // The id takes the next free position: after three columns, "0" to "2", it
                        // is "3". It is added to the saved object only, not to m_webColumns, so
                        // saving repeatedly does not pile up id columns.
                        columns.insert(QString::number(s.m_webColumns.size()),
                            QJsonObject { { ColumnKey::Field, Column(Column::ID).rawValue() },
                                { ColumnKey::Direction, ColumnOrder::Descending } });
                        o.insert(k.at(0), columns);
                    },
                .read = [](SearchModel& s, const Json& params, const QStringList&) { s.parseColumns(params); } },
        };
        return rows;
    }();
    return table;
}

// Tells other code which keys each criterion uses without handing out its functions. The last
// value says whether a saved search reads the criterion back; it is false for the building ids,
// the fixed tax figures and the user, whose rows have no read function.
QList<SearchModel::FieldKeys> SearchModel::fieldKeys()
{
    QList<FieldKeys> keys;
    // Taken from the table in its own order, so a new row shows up here without further work.
    for (const Field& field : fields())
        keys.append({ field.kind, field.keys, field.inQuery(), field.read != nullptr });
    return keys;
}
