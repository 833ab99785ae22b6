/*
 * Turns a JSON request body into a checked query, brings listings, recorded sales and buildings to
 * one flat set of field names, and tests such records against the query's clauses. read refuses
 * unknown fields and leaves each clause with sorted lists of wanted values; matches searches those
 * lists by halving, so a clause has to pass through read first. hitFields, saleFields and
 * houseFields make the flat records, and RecordFacts takes the numbers out of one once, so that
 * matches can compare them without reading the JSON again. Dates are compared as milliseconds
 * since 1970 in UTC.
 */
#include "market/DetailQuery.h"

#include "market/SearchCriteria.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonArray>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// The fields a request may name that are not internal ones. A name missing from both this list and
// the internal one is refused by read, so a field newly put into the records has to be added to
// one of the two before it can be filtered or sorted by.
const QStringList& hitFieldNames()
{
    static const QStringList names { "above_area_square_ft", "address", "bbl", "building_id", "id", "listing_price",
        "sale_price", "sale_price_per_sqft", "neighborhood", "unit_number", "apartment_number", "width", "sale_date",
        "listing_price_per_br", "listing_price_per_sqft", "adjusted_price_per_br", "adjusted_price_per_sqft",
        "num_bedrooms", "num_baths", "property_type", "property_type_code", "year_built", "year_last_altered",
        "num_stories" };
    return names;
}

// Fields that may be filtered and sorted by like the others but that hitFieldsText leaves out. A
// field put into the records and not named here is written into that text.
const QStringList& internalFieldNames()
{
    static const QStringList names { "status_code", "list_date", "doorman", "garage", "outdoor_space", "agent_ids",
        "agent_names", "agent_brokerage_ids", "brokerage_id", "brokerage_name", "sale_or_rental", "property_group",
        "neighborhood_id", "listing_id", "list_date_ms", "sale_date_ms" };
    return names;
}

// Null, undefined, lists and objects are not scalars, which is what lets the callers pass over a
// key whose value has another shape.
bool isScalar(const QJsonValue& value)
{
    return value.isString() || value.isDouble() || value.isBool();
}

// The one key of a one-key object, or nothing.
std::optional<std::pair<QString, QJsonValue>> onlyMember(const QJsonValue& value)
{
    // toObject gives an empty object for anything that is not one, so the size test also keeps
    // begin() from being read on an empty object.
    const QJsonObject object = value.toObject();
    if (!value.isObject() || object.size() != 1)
        return std::nullopt;
    return std::make_pair(object.begin().key(), object.begin().value());
}

// Reads a number or a text that spells one: 12, "12" and " 12 " all give 12. A text such as
// "1,200" gives nothing, and neither does true or false.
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

// Reads the inside of a terms clause, {field: [values]}. An empty list is accepted and gives a
// clause no record meets. Whether the field is known is left to read, which checks all clauses
// together.
std::optional<DetailQuery::Clause> readTerms(const QJsonValue& value, std::string& error)
{
    const auto member = onlyMember(value);
    if (!member || !member->second.isArray()) {
        error = "A \"terms\" clause is {field: [values]}";
        return std::nullopt;
    }
    DetailQuery::Clause clause;
    clause.kind = DetailQuery::Clause::Kind::terms;
    clause.field = member->first;
    for (const QJsonValue& item : member->second.toArray()) {
        if (!isScalar(item)) {
            error = "The values of a \"terms\" clause are texts or numbers";
            return std::nullopt;
        }
        clause.values.push_back(item);
    }
    return clause;
}

// Reads one filter, whose single key names its kind: {"term": {"num_bedrooms": 2}}, {"terms":
// {"num_bedrooms": [2, 3]}} or {"range": {"num_bedrooms": {"gte": 2}}}. On failure it sets the
// error and returns nothing, and read then gives up on the whole body.
std::optional<DetailQuery::Clause> readClause(const QJsonValue& value, std::string& error)
{
    const auto member = onlyMember(value);
    if (!member) {
        error = "Each filter is an object of one key";
        return std::nullopt;
    }
    const auto& [kind, body] = *member;
    if (kind == QLatin1String("terms"))
        return readTerms(body, error);
    if (kind == QLatin1String("term")) {
        const auto term = onlyMember(body);
        if (!term || !isScalar(term->second)) {
            error = "A \"term\" clause is {field: value}";
            return std::nullopt;
        }
        DetailQuery::Clause clause;
        clause.field = term->first;
        clause.values.push_back(term->second);
        return clause;
    }
    if (kind == QLatin1String("range")) {
        const auto range = onlyMember(body);
        if (!range || !range->second.isObject() || range->second.toObject().isEmpty()) {
            error = "A \"range\" clause is {field: {bound: value}}";
            return std::nullopt;
        }
        DetailQuery::Clause clause;
        clause.kind = DetailQuery::Clause::Kind::range;
        clause.field = range->first;
        const QJsonObject bounds = range->second.toObject();
        // The field decides how its bounds are read: a date field takes only date texts, turned
        // into milliseconds, and any other field takes numbers or texts that spell them. matches
        // makes the same choice for the record's value, so the two sides are in the same unit.
        const bool dates = DetailQuery::isDateField(clause.field);
        for (auto it = bounds.begin(); it != bounds.end(); ++it) {
            std::optional<double> bound;
            if (dates) {
                if (const auto at = it.value().isString() ? DetailQuery::dateOf(it.value()) : std::nullopt)
                    bound = double(*at);
            } else {
                bound = numberOf(it.value());
            }
            if (!bound) {
                error = dates ? "A date range bound is a date text" : "A range bound is a number";
                return std::nullopt;
            }
            // Each bound is kept apart from the others, and those given must all hold: {"gte": 2,
            // "lt": 4} lets 2 and 3.5 through and stops 4.
            if (it.key() == QLatin1String("gte"))
                clause.gte = bound;
            else if (it.key() == QLatin1String("gt"))
                clause.gt = bound;
            else if (it.key() == QLatin1String("lte"))
                clause.lte = bound;
            else if (it.key() == QLatin1String("lt"))
                clause.lt = bound;
            else {
                error = "A range takes \"gte\", \"gt\", \"lte\" and \"lt\"";
                return std::nullopt;
            }
        }
        return clause;
    }
    error = "Unknown filter: " + kind.toStdString();
    return std::nullopt;
}

} // namespace

bool DetailQuery::isKnownField(const QString& field)
{
    return hitFieldNames().contains(field) || internalFieldNames().contains(field);
}

bool DetailQuery::isInternalField(const QString& field)
{
    return internalFieldNames().contains(field);
}

// The two fields whose ranges are compared as instants. keepDates goes over the same two names,
// and dateField maps each to its kept number, so a further date field has to be added in all three
// places.
bool DetailQuery::isDateField(const QString& field)
{
    return field == QLatin1String("list_date") || field == QLatin1String("sale_date");
}

// The instant a date text stands for, in milliseconds since 1970, or nothing when it cannot be
// read. A value that is not a text is refused, even a number.
std::optional<qint64> DetailQuery::dateOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // Ten characters are taken as a plain day, which stands for midnight UTC: "1970-01-02" gives
    // 86400000. An impossible day such as "2023-02-30" gives nothing and is not tried as another
    // form.
    if (text.size() == 10) {
        const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (day.isValid())
            return QDateTime(day, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        return std::nullopt;
    }
    if (const auto at = parseSearchDate(text))
        return at->toMSecsSinceEpoch();
    return std::nullopt;
}

// Takes the instant keepDates stored beside the text when there is one, which saves parsing the
// date again for each record tested; otherwise it parses the text.
std::optional<qint64> DetailQuery::dateField(const QJsonObject& fields, const QString& field)
{
    const QJsonValue read = fields.value(field == QLatin1String("list_date") ? QLatin1String("list_date_ms")
            : field == QLatin1String("sale_date")                            ? QLatin1String("sale_date_ms")
                                                                             : QLatin1String(""));
    if (read.isDouble())
        return qint64(read.toDouble());
    return dateOf(fields.value(field));
}

namespace {

// Keeps the instants of the date fields beside their texts.
void keepDates(QJsonObject& fields)
{
    // A date that cannot be read gets no "_ms" member, and its text stays as it was. A double
    // holds milliseconds exactly far beyond any such date. Both added names are internal, so they
    // stay out of hitFieldsText.
    for (const char* field : { "list_date", "sale_date" }) {
        if (const auto at = DetailQuery::dateOf(fields.value(QLatin1String(field))))
            fields.insert(QLatin1String(field) + QLatin1String("_ms"), double(*at));
    }
}

} // namespace

// The place of a field in kFields, which is also its index in the values of RecordFacts, or -1 for
// a field the facts do not hold. read stores the result in each clause, so matches does no search
// by name per record.
int RecordFacts::slotOf(const QString& field)
{
    for (int i = 0; i < kCount; ++i) {
        if (field == QLatin1String(kFields[i]))
            return i;
    }
    return -1;
}

RecordFacts RecordFacts::of(const QJsonObject& fields)
{
    return of(fields, DetailQuery::hitFieldsText(fields));
}

// Takes the hit text as already made, for a caller that has it; the other overload makes it from
// the fields first.
RecordFacts RecordFacts::of(const QJsonObject& fields, std::string hitFieldsText)
{
    RecordFacts facts;
    // The order of kFields carries meaning: slots below kFirstFlag are figures and dates, those
    // from it on are features held as true or false.
    for (int i = 0; i < kCount; ++i) {
        const QString field = QLatin1String(kFields[i]);
        const QJsonValue value = fields.value(field);
        std::optional<double> number;
        if (DetailQuery::isDateField(field)) {
            if (const auto at = DetailQuery::dateField(fields, field))
                number = double(*at);
        } else if (value.isBool()) {
            // Only a feature reads as 1 or 0; a figure that comes as true or false is no figure.
            if (i >= kFirstFlag)
                number = value.toBool() ? 1 : 0;
        } else {
            number = numberOf(value);
            // Marks a figure that came as a JSON number rather than as a text: with 1200 in slot
            // 3, bit 3 is set, while "1200" gives the same value with the bit clear. The shift
            // needs kFirstFlag to be at most 32.
            if (value.isDouble() && i < kFirstFlag)
                facts.heldAsNumber |= std::uint32_t(1) << i;
        }
        // NaN stands for "no number here". It is equal to nothing, itself included, so readers
        // have to test for it with isnan, as matches does.
        facts.values[i] = number.value_or(std::nan(""));
    }
    facts.group = fields.value("property_group").toString();
    facts.neighborhood = fields.value("neighborhood").toString();
    facts.hitFieldsText = std::move(hitFieldsText);
    return facts;
}

// The record's public fields as compact JSON, each value wrapped in a list of one: an id of 7
// becomes {"id":[7]}. Internal fields are dropped here and nowhere earlier, because filters still
// need them in the record.
std::string DetailQuery::hitFieldsText(const QJsonObject& fields)
{
    QJsonObject lists;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (!isInternalField(it.key()))
            lists.insert(it.key(), QJsonArray { it.value() });
    }
    return QJsonDocument(lists).toJson(QJsonDocument::Compact).toStdString();
}

// Joins a "block-lot" text into one number, with the lot in the last four digits: "123-45" gives
// 1230045. A lot above 9999 would run into the block's digits, so it is refused.
std::optional<double> DetailQuery::bblOf(const QJsonValue& blockAndLot)
{
    const QStringList parts = blockAndLot.toString().split(u'-');
    bool blockOk = false;
    bool lotOk = false;
    // value(i) gives an empty text for a part that is absent, which toInt reports as a failure, so
    // a text without a dash ends in the check below and not in a bad index.
    const int block = parts.value(0).toInt(&blockOk);
    const int lot = parts.value(1).toInt(&lotOk);
    if (parts.size() != 2 || !blockOk || !lotOk || block < 0 || lot < 0 || lot > 9999)
        return std::nullopt;
    // The block becomes a double before it is multiplied, so a large one cannot overflow an int.
    return double(block) * 10000 + lot;
}

// The coarse group of a type code. Callers pass -1 for a record without a code, which falls to
// "Other".
QString DetailQuery::propertyGroup(int code)
{
    switch (code) {
    case 530:
    case 550:
        return QStringLiteral("Co-Op");
    case 540:
        return QStringLiteral("Condo");
    case 560:
    case 580:
        return QStringLiteral("Townhouse");
    case 400:
        return QStringLiteral("Rental");
    default:
        return QStringLiteral("Other");
    }
}

// Reads and checks the whole body, stopping at the first problem with error set. Only "index" is
// required; a member that is absent leaves the query's default. The clauses of both filter members
// are collected first and then checked and prepared together.
std::optional<DetailQuery> DetailQuery::read(const QJsonObject& body, std::string& error)
{
    DetailQuery query;
    const QJsonValue index = body.value("index");
    if (!index.isString()) {
        error = "\"index\" must name the data: \"listings\"";
        return std::nullopt;
    }
    query.index = index.toString();
    // "properties" is another name for "listings", replaced here so that later code meets just one
    // of them.
    if (query.index == QLatin1String("properties"))
        query.index = QStringLiteral("listings");
    if (query.index != QLatin1String("listings") && query.index != QLatin1String("historicals")
        && query.index != QLatin1String("houses")) {
        error = "Unknown index: " + index.toString().toStdString();
        return std::nullopt;
    }
    if (body.contains("category")) {
        if (!body.value("category").isString()) {
            error = "\"category\" is a text";
            return std::nullopt;
        }
        query.category = body.value("category").toString();
    }
    if (body.contains("state")) {
        const QJsonValue state = body.value("state");
        if (!state.isObject()) {
            error = "\"state\" must be a search object";
            return std::nullopt;
        }
        // The search may come wrapped, {"search_params": {...}}, or as the bare object; both end
        // up as the same state.
        const QJsonValue inner = state.toObject().value("search_params");
        query.state = inner.isObject() ? inner.toObject() : state.toObject();
    }
    if (body.contains("additional_filters")) {
        const QJsonValue filters = body.value("additional_filters");
        const QJsonValue all = filters.toObject().value("and");
        // An object without "and" is allowed and adds no filter; an "and" that is not a list is
        // refused.
        if (!filters.isObject() || (filters.toObject().contains("and") && !all.isArray())) {
            error = "\"additional_filters\" is {\"and\": [filters]}";
            return std::nullopt;
        }
        for (const QJsonValue& item : all.toArray()) {
            auto clause = readClause(item, error);
            if (!clause)
                return std::nullopt;
            query.clauses.push_back(*clause);
        }
    }
    if (body.contains("post_filter")) {
        const QJsonValue filter = body.value("post_filter");
        const auto member = onlyMember(filter);
        // Two shapes are accepted: {"terms": {field: [values]}} and the inner {field: [values]}
        // alone. The result joins the other clauses and so narrows the records just as they do.
        auto clause = member && member->first == QLatin1String("terms") ? readTerms(member->second, error)
                                                                          : readTerms(filter, error);
        if (!clause)
            return std::nullopt;
        query.clauses.push_back(*clause);
    }
    if (body.contains("percentile") && !body.value("percentile").isDouble() && !body.value("percentile").isNull()) {
        error = "\"percentile\" is a number";
        return std::nullopt;
    }
    // Prepares each clause once, so that matches does little per record. Wanted values ["3",
    // "Condo"] give wantedNumbers [3], wantedOtherTexts ["Condo"] and wantedTexts ["3", "Condo"].
    // A range clause has no values, and its lists stay empty.
    for (Clause& clause : query.clauses) {
        if (!isKnownField(clause.field)) {
            error = "Unknown field: " + clause.field.toStdString();
            return std::nullopt;
        }
        clause.slot = RecordFacts::slotOf(clause.field);
        for (const QJsonValue& value : clause.values) {
            // This list is not sorted below: its entries stay in step with the clause's values,
            // with nothing where a value is no number.
            clause.numbers.push_back(numberOf(value));
            const QString text = value.toVariant().toString();
            if (clause.numbers.back())
                clause.wantedNumbers.push_back(*clause.numbers.back());
            else
                clause.wantedOtherTexts.push_back(text);
            clause.wantedTexts.push_back(text);
        }
        // The binary searches in matches give wrong answers on unsorted lists, so whatever is
        // added to them has to be added before this point.
        for (auto* texts : { &clause.wantedOtherTexts, &clause.wantedTexts })
            std::sort(texts->begin(), texts->end());
        std::sort(clause.wantedNumbers.begin(), clause.wantedNumbers.end());
    }
    if (body.contains("sort")) {
        const QJsonValue sort = body.value("sort");
        if (!sort.isArray()) {
            error = "\"sort\" is a list of {field: {\"order\"}}";
            return std::nullopt;
        }
        for (const QJsonValue& item : sort.toArray()) {
            const auto member = onlyMember(item);
            const QJsonValue order = member ? member->second.toObject().value("order") : QJsonValue();
            // A clause without an order, or with one that is not exactly "asc" or "desc", is
            // refused rather than given a default. The clauses keep the order in which they were
            // sent.
            if (!member || !isKnownField(member->first)
                || (order != QJsonValue("asc") && order != QJsonValue("desc"))) {
                error = "Each sort clause is {known field: {\"order\": \"asc\"|\"desc\"}}";
                return std::nullopt;
            }
            query.sort.push_back({ member->first, order == QJsonValue("desc") });
        }
    }
    if (body.contains("page")) {
        const QJsonValue page = body.value("page");
        const double number = page.toDouble(0);
        // Checked as a double before the cast: 2.5, 0 and anything above 1,000,000 are refused, so
        // the conversion to int neither rounds nor overflows.
        if (!page.isDouble() || number < 1 || number > 1e6 || number != std::floor(number)) {
            error = "\"page\" is a whole number from 1";
            return std::nullopt;
        }
        query.page = int(number);
    }
    return query;
}

// Flattens a listing document into the field names the clauses use. A field the listing lacks is
// left out rather than set to null, so a term or range on it fails. The features, the property
// group and the agent lists are set for every listing.
QJsonObject DetailQuery::hitFields(const QJsonObject& listing)
{
    QJsonObject fields;
    auto put = [&](const char* name, const QJsonValue& value) {
        if (!value.isUndefined() && !value.isNull() && !(value.isString() && value.toString().isEmpty()))
            fields.insert(QLatin1String(name), value);
    };
    // The value of the first key that holds a scalar, so the order of the keys is their order of
    // preference. The null returned when none does is dropped by put.
    auto first = [&](std::initializer_list<const char*> keys) {
        for (const char* key : keys) {
            const QJsonValue value = listing.value(QLatin1String(key));
            if (isScalar(value))
                return value;
        }
        return QJsonValue();
    };
    put("id", first({ "id" }));
    put("building_id", first({ "building_id" }));
    put("address", first({ "address", "address_with_unit" }));
    put("bbl", first({ "bbl", "block_and_lot" }));
    put("unit_number", first({ "unit_number" }));
    put("apartment_number", first({ "apartment_number" }));
    // "neighborhood" may be an object in the document; first then passes over it and tries the
    // next key.
    put("neighborhood", first({ "neighborhood_name", "neighborhood", "canonical_neighborhood_name", "nh" }));
    put("above_area_square_ft", first({ "above_area_square_ft", "sqft" }));
    put("width", first({ "width" }));
    const QJsonValue price = first({ "listing_price", "price" });
    put("listing_price", price);
    put("sale_price", first({ "sale_price" }));
    put("sale_price_per_sqft", first({ "sale_price_per_sqft" }));
    put("sale_date", first({ "sale_date" }));
    put("num_bedrooms", first({ "num_bedrooms" }));
    put("num_baths", first({ "num_baths" }));
    put("property_type", first({ "property_type" }));
    put("property_type_code", first({ "property_type_code" }));
    put("status_code", first({ "status_code" }));
    put("year_built", first({ "year_built" }));
    put("year_last_altered", first({ "year_last_altered" }));
    put("num_stories", first({ "num_stories" }));
    put("adjusted_price_per_br", first({ "adjusted_price_per_br" }));
    put("adjusted_price_per_sqft", first({ "adjusted_price_per_sqft" }));
    // The index keeps the prices per room and per square foot the listing's figures give.
    const std::optional<double> amount = numberOf(price);
    const std::optional<double> beds = numberOf(listing.value("num_bedrooms"));
    const std::optional<double> sqft = numberOf(listing.value("sqft"));
    // The test for more than zero keeps a studio's 0 bedrooms from dividing. A price of 1000000
    // over 3 bedrooms is kept as 333333.
    if (amount && beds && *beds > 0)
        put("listing_price_per_br", std::round(*amount / *beds));
    if (amount && sqft && *sqft > 0)
        put("listing_price_per_sqft", std::round(*amount / *sqft));

    // What charts group listings by.
    put("list_date", first({ "list_date" }));
    put("sale_or_rental", first({ "sale_or_rental" }));
    put("neighborhood_id", first({ "neighborhood_id" }));
    put("brokerage_id", first({ "brokerage_id" }));
    put("brokerage_name", first({ "brokerage_name" }));
    // A listing without a readable code gets -1 and so the group "Other", which leaves none
    // outside the groups.
    put("property_group", propertyGroup(int(numberOf(listing.value("property_type_code")).value_or(-1))));
    // True when at least one of the keys holds true or the number 1. Other numbers and texts, "1"
    // included, count as false.
    auto flag = [&](std::initializer_list<const char*> keys) {
        bool any = false;
        for (const char* key : keys) {
            const QJsonValue value = listing.value(QLatin1String(key));
            any = any || value.toBool() || (value.isDouble() && value.toDouble() == 1);
        }
        return any;
    };
    // Inserted even when false, so that a filter can ask for listings without the feature as well
    // as with it.
    fields.insert("doorman", flag({ "must_have_doorman", "building_doorman" }));
    fields.insert("garage", flag({ "must_have_garage", "building_garage" }));
    fields.insert("outdoor_space", flag({ "must_have_outdoor_space", "unit_terrace", "unit_balcony" }));
    // Three lists in step: entry i of each is about the same agent. An agent without a readable id
    // is left out of all three, and one without a brokerage gets -1 there, since skipping it would
    // shift the entries after it.
    QJsonArray agentIds;
    QJsonArray agentNames;
    QJsonArray agentBrokerages;
    for (const QJsonValue& value : listing.value("agents").toArray()) {
        const QJsonObject agent = value.toObject();
        const auto id = numberOf(agent.value("id"));
        if (!id)
            continue;
        agentIds.append(*id);
        agentNames.append(
            (agent.value("first_name").toString() + QLatin1Char(' ') + agent.value("last_name").toString()).trimmed());
        agentBrokerages.append(numberOf(agent.value("brokerage_id")).value_or(-1));
    }
    fields.insert("agent_ids", agentIds);
    fields.insert("agent_names", agentNames);
    fields.insert("agent_brokerage_ids", agentBrokerages);
    // Has to come after the date fields are put, since it reads them from the record.
    keepDates(fields);
    return fields;
}

// Flattens one recorded sale together with the building it belongs to, under the same names as
// hitFields. What the sale does not say about its place or the building's size and age comes from
// the building.
QJsonObject DetailQuery::saleFields(const QJsonObject& sale, const QJsonObject& building)
{
    QJsonObject fields;
    auto put = [&](const char* name, const QJsonValue& value) {
        if (isScalar(value) && !(value.isString() && value.toString().isEmpty()))
            fields.insert(QLatin1String(name), value);
    };
    put("id", sale.value("id"));
    put("building_id", building.value("id"));
    put("listing_id", sale.value("listing_id"));
    put("address", sale.value("address").isString() ? sale.value("address") : building.value("address"));
    put("apartment_number", sale.value("apartment_number"));
    put("neighborhood", building.value("neighborhood_name").isString() ? building.value("neighborhood_name")
                                                                        : building.value("nh"));
    put("neighborhood_id", building.value("neighborhood_id"));
    const auto code = numberOf(sale.value("property_type_code"));
    // The code is stored as a number even when the record spells it as text, and the type shown is
    // the name of its group: "540" gives 540 and "Condo".
    if (code) {
        put("property_type_code", *code);
        put("property_type", propertyGroup(int(*code)));
    }
    // A record that names no type is of the other types, so the groups split every record.
    put("property_group", propertyGroup(int(code.value_or(-1))));
    put("sale_date", sale.value("sale_date"));
    put("sale_price", sale.value("sale_price"));
    // The records write 0 for a price per foot they do not know.
    if (numberOf(sale.value("sale_price_per_sqft")).value_or(0) > 0)
        put("sale_price_per_sqft", sale.value("sale_price_per_sqft"));
    put("above_area_square_ft", sale.value("gross_square_feet"));
    // The building's width stands in only when the sale has no such member at all.
    put("width", sale.value("width").isUndefined() ? building.value("width") : sale.value("width"));
    put("year_built", building.value("year_built"));
    put("year_last_altered", building.value("year_last_altered"));
    put("num_stories", building.value("num_stories"));
    put("num_bedrooms", sale.value("num_bedrooms"));
    put("num_baths", sale.value("num_baths"));
    if (const auto bbl = bblOf(building.value("block_and_lot")))
        fields.insert("bbl", *bbl);
    keepDates(fields);
    return fields;
}

// Flattens a building as a record of its own, so its id serves both as the record's id and as
// building_id. It puts no date field, which is why there is no call to keepDates.
QJsonObject DetailQuery::houseFields(const QJsonObject& building)
{
    QJsonObject fields;
    auto put = [&](const char* name, const QJsonValue& value) {
        if (isScalar(value) && !(value.isString() && value.toString().isEmpty()))
            fields.insert(QLatin1String(name), value);
    };
    put("id", building.value("id"));
    put("building_id", building.value("id"));
    put("address", building.value("address"));
    put("neighborhood", building.value("neighborhood_name").isString() ? building.value("neighborhood_name")
                                                                        : building.value("nh"));
    put("neighborhood_id", building.value("neighborhood_id"));
    // The three type fields are set together or not at all.
    if (const auto code = numberOf(building.value("property_type_code"))) {
        put("property_type_code", *code);
        put("property_type", propertyGroup(int(*code)));
        put("property_group", propertyGroup(int(*code)));
    }
    put("width", building.value("width"));
    put("year_built", building.value("year_built"));
    put("year_last_altered", building.value("year_last_altered"));
    put("num_stories", building.value("num_stories"));
    put("above_area_square_ft", building.value("area"));
    if (const auto bbl = bblOf(building.value("block_and_lot")))
        fields.insert("bbl", *bbl);
    return fields;
}

// True when the record meets every clause, so a query without clauses takes every record. The
// facts are optional; when given, they must have been read from these same fields, since a clause
// may be decided from either.
bool DetailQuery::matches(const QJsonObject& fields, const RecordFacts* facts) const
{
    for (const Clause& clause : clauses) {
        // The same tests over the facts read from these fields, where they hold the field.
        if (facts && clause.slot >= 0 && clause.slot < RecordFacts::kFirstFlag && clause.kind == Clause::Kind::range) {
            const double number = facts->values[clause.slot];
            // A record with no number for the field fails a range, whatever its bounds.
            if (std::isnan(number) || (clause.gte && !(number >= *clause.gte)) || (clause.gt && !(number > *clause.gt))
                || (clause.lte && !(number <= *clause.lte)) || (clause.lt && !(number < *clause.lt)))
                return false;
            continue;
        }
        // A number held among the facts equals a wanted value that reads as the same number; a wanted text
        // that reads as no number never equals a number. Anything else (no number held, a list) is read
        // from the fields below.
        if (facts && clause.slot >= 0 && clause.slot < RecordFacts::kFirstFlag && clause.kind != Clause::Kind::range
            && !std::isnan(facts->values[clause.slot])) {
            const double number = facts->values[clause.slot];
            if (!std::binary_search(clause.wantedNumbers.begin(), clause.wantedNumbers.end(), number))
                return false;
            continue;
        }
        const QJsonValue value = fields.value(clause.field);
        switch (clause.kind) {
        case Clause::Kind::term:
        case Clause::Kind::terms: {
            bool any = false;
            // A single value is treated as a list of one and an absent field as an empty list, so
            // one loop serves all: agent_ids [7, 12] meets a clause that wants 12 through its
            // second entry, and an absent field meets none.
            const QJsonArray held = value.isUndefined() ? QJsonArray()
                : value.isArray()                       ? value.toArray()
                                                        : QJsonArray { value };
            // Equal as the index compares: numbers by value (a number sent as text alike), anything else by
            // its text.
            for (const QJsonValue& element : held) {
                if (element.isUndefined())
                    continue;
                const QString text = element.toVariant().toString();
                const auto number = numberOf(element);
                // A held "2.0" meets a wanted 2, since both read as the same number, though their
                // texts differ. A held true is no number and is found by its text, "true".
                any = number ? std::binary_search(clause.wantedNumbers.begin(), clause.wantedNumbers.end(), *number)
                        || std::binary_search(clause.wantedOtherTexts.begin(), clause.wantedOtherTexts.end(), text)
                             : std::binary_search(clause.wantedTexts.begin(), clause.wantedTexts.end(), text);
                if (any)
                    break;
            }
            if (!any)
                return false;
            break;
        }
        case Clause::Kind::range: {
            std::optional<double> number;
            // The same split as in readClause: dates as milliseconds, the rest as numbers. A list
            // or an unreadable value gives no number, and the record then fails the clause.
            if (isDateField(clause.field)) {
                if (const auto at = dateField(fields, clause.field))
                    number = double(*at);
            } else {
                number = numberOf(value);
            }
            if (!number || (clause.gte && !(*number >= *clause.gte)) || (clause.gt && !(*number > *clause.gt))
                || (clause.lte && !(*number <= *clause.lte)) || (clause.lt && !(*number < *clause.lt)))
                return false;
            break;
        }
        }
    }
    return true;
}

} // namespace standin
