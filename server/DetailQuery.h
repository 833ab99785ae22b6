#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace standin {

// The query behind one piece of a market-report chart, as "/report/details" (and its PDF) read it:
//   "index"               "listings" (or "properties")
//   "state"               a search object as "/search/fetch" reads it (or a saved state holding one
//                         under "search_params")
//   "additional_filters"  {"and": [clause, …]} with clauses {"term": {field: value}},
//                         {"terms": {field: [values]}} and {"range": {field: {"gte"|"gt"|"lte"|"lt": v}}}
//   "post_filter"         {field: [values]} or {"terms": {field: [values]}}, applied like a clause
//   "percentile"          a number, carried for the app and never applied here
//   "sort"                [{field: {"order": "asc"|"desc"}}, …]
//   "page"                a whole number from 1 (1000 hits a page)
// Fields are the hit fields of a detail list and the status and type codes.
struct DetailQuery
{
    struct Clause
    {
        enum class Kind { term, terms, range };
        Kind kind = Kind::term;
        QString field;
        std::vector<QJsonValue> values; // term: one; terms: the list
        std::optional<double> gte, gt, lte, lt;
    };
    struct Sort
    {
        QString field;
        bool descending = false;
    };

    QString index; // "listings"
    QJsonObject state; // the search object
    std::vector<Clause> clauses; // "and" clauses and the post filter
    std::vector<Sort> sort;
    int page = 1;

    static constexpr int kPageSize = 1000;

    // The query of a request body, or nothing with the reason in `error`.
    static std::optional<DetailQuery> read(const QJsonObject& body, std::string& error);
    // The hit fields of a listing document, each as a plain value (absent when the listing has none).
    static QJsonObject hitFields(const QJsonObject& listing);
    // Whether the hit fields pass every clause.
    bool matches(const QJsonObject& fields) const;
    // The fields the query may name.
    static bool isKnownField(const QString& field);
};

} // namespace standin
