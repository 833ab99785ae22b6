#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// What charts and filters read most of one record, read once from its hit fields: looking a key up in
// a JSON object costs far more than reading a number, and a chart reads thousands of records.
struct RecordFacts
{
    // The fields kept: the numbers, the instants of the dates, and the features (1 or 0).
    static constexpr const char* kFields[] = { "listing_price", "sale_price", "listing_price_per_sqft",
        "listing_price_per_br", "sale_price_per_sqft", "num_bedrooms", "above_area_square_ft", "width", "list_date",
        "sale_date", "status_code", "doorman", "garage", "outdoor_space" };
    static constexpr int kCount = int(std::size(kFields));
    static constexpr int kFirstFlag = 11; // "doorman" on: the features, no figures

    double values[kCount]; // NaN where the record has no such value
    // Bit i set where field i of the figures (no date) is a JSON number, so values[i] is exactly what
    // the field holds and an order over the field needs no look-up in the fields.
    std::uint32_t heldAsNumber = 0;
    QString group; // "property_group"
    QString neighborhood;
    // The fields as a detail list's hit carries them, each in a one-element list, as JSON text: written
    // once per record instead of once per answer.
    std::string hitFieldsText;

    // The place of a field among kFields, or -1.
    static int slotOf(const QString& field);
    static RecordFacts of(const QJsonObject& fields);
    // The same, with the hit text made earlier from these fields (a kept copy's).
    static RecordFacts of(const QJsonObject& fields, std::string hitFieldsText);
};

// The query behind one piece of a market-report chart, as "/report/details" (and its PDF) read it:
//   "index"               "listings" (or "properties"): the listings the state's search finds;
//                         "historicals": the recorded sales the building screens list; "houses": the
//                         townhouse buildings. The state's place, building, type and price criteria
//                         narrow the last two.
//   "category"            the data set a chart piece belongs to ("houses", "management", …), for the
//                         privilege it needs
//   "state"               a search object as "/search/fetch" reads it (or a saved state holding one
//                         under "search_params")
//   "additional_filters"  {"and": [clause, …]} with clauses {"term": {field: value}},
//                         {"terms": {field: [values]}} and {"range": {field: {"gte"|"gt"|"lte"|"lt": v}}}
//   "post_filter"         {field: [values]} or {"terms": {field: [values]}}, applied like a clause
//   "percentile"          a number, carried for the app and never applied here
//   "sort"                [{field: {"order": "asc"|"desc"}}, …]
//   "page"                a whole number from 1 (1000 hits a page)
// Fields are the hit fields of a detail list, the status and type codes and the values charts group
// by (features, agents, brokerage, list date, type group). A range bound on a date field is a date
// text, compared as the instant it names. A field that holds a list matches a term by any element.
struct DetailQuery
{
    struct Clause
    {
        enum class Kind { term, terms, range };
        Kind kind = Kind::term;
        QString field;
        std::vector<QJsonValue> values; // term: one; terms: the list
        std::optional<double> gte, gt, lte, lt;
        int slot = -1; // the field's place among RecordFacts::kFields
        // term and terms: each value as a number, where it reads as one
        std::vector<std::optional<double>> numbers;
        // term and terms, sorted for lookups (a list may hold thousands): the values that read as
        // numbers, the texts of those that do not, and the texts of all
        std::vector<double> wantedNumbers;
        std::vector<QString> wantedOtherTexts;
        std::vector<QString> wantedTexts;
    };
    struct Sort
    {
        QString field;
        bool descending = false;
    };

    QString index; // "listings", "historicals" or "houses"
    QString category;
    QJsonObject state; // the search object
    std::vector<Clause> clauses; // "and" clauses and the post filter
    std::vector<Sort> sort;
    int page = 1;

    static constexpr int kPageSize = 1000;

    // The query of a request body, or nothing with the reason in `error`.
    static std::optional<DetailQuery> read(const QJsonObject& body, std::string& error);
    // The hit fields of a listing document, each as a plain value (absent when the listing has none).
    static QJsonObject hitFields(const QJsonObject& listing);
    // Whether the hit fields pass every clause; `facts`, when given, are the fields' own.
    bool matches(const QJsonObject& fields, const RecordFacts* facts = nullptr) const;
    // The fields the query may name.
    static bool isKnownField(const QString& field);
    // Fields that filter and group but are no column of a detail list.
    static bool isInternalField(const QString& field);
    // A record's fields as a detail list's hit carries them: the columns only, each value in a
    // one-element list, as JSON text.
    static std::string hitFieldsText(const QJsonObject& fields);
    // The fields that hold dates, and the instant a date value names (ms since the epoch): a search
    // timestamp or a day ("yyyy-MM-dd", midnight UTC).
    static bool isDateField(const QString& field);
    static std::optional<qint64> dateOf(const QJsonValue& value);
    // The instant of a record's date field: the hit fields keep it read beside the text (under the
    // field's name and "_ms"), so that a range over thousands of records parses no dates.
    static std::optional<qint64> dateField(const QJsonObject& fields, const QString& field);
    // The hit fields of a recorded sale, with what its building tells of it.
    static QJsonObject saleFields(const QJsonObject& sale, const QJsonObject& building);
    // The hit fields of a townhouse building.
    static QJsonObject houseFields(const QJsonObject& building);
    // The number a building's block and lot ("1234-56") sort by, shared by all of the building's hits.
    static std::optional<double> bblOf(const QJsonValue& blockAndLot);
    // The type group of a property type code: "Co-Op", "Condo", "Townhouse", "Rental" or "Other".
    static QString propertyGroup(int code);
};

} // namespace standin
