// The clauses of a detail query over one record: answered from the record's facts (the figures read
// once per record) exactly as from its fields.
#include "market/DetailQuery.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using standin::DetailQuery;
using standin::RecordFacts;

namespace {

// The clause is the sole member of the "and" list, so what matches() answers for the query is the
// answer of that clause.
std::optional<DetailQuery> queryWith(const QJsonObject& clause)
{
    std::string error;
    auto query = DetailQuery::read(
        QJsonObject { { "index", "listings" }, { "additional_filters", QJsonObject { { "and", QJsonArray { clause } } } } },
        error);
    EXPECT_TRUE(query) << error;
    return query;
}

} // namespace

TEST(DetailQuery, FactsAnswerEveryClauseAsTheFieldsDo)
{
    struct Case
    {
        const char* clause;
        const char* fields;
        bool expected;
    };
    // Numbers and numeric text match each other both ways (200 and "200"), but true is not 1,
    // neither as a status nor in a range. A list matches when one of its values does, as 100 in
    // [300, 100]. A missing field matches nothing, and "gte" includes its bound.
    const Case cases[] = {
        { R"({"terms": {"status_code": [100, 200]}})", R"({"status_code": 100})", true },
        { R"({"terms": {"status_code": [100, 200]}})", R"({"status_code": 300})", false },
        { R"({"terms": {"status_code": ["200"]}})", R"({"status_code": 200})", true },
        { R"({"terms": {"status_code": [200]}})", R"({"status_code": "200"})", true },
        { R"({"term": {"status_code": "active"}})", R"({"status_code": 100})", false },
        { R"({"terms": {"status_code": [100]}})", R"({})", false },
        { R"({"terms": {"status_code": [100]}})", R"({"status_code": [300, 100]})", true },
        { R"({"terms": {"status_code": [1]}})", R"({"status_code": true})", false },
        { R"({"range": {"listing_price": {"gte": 500000}}})", R"({"listing_price": 500000})", true },
        { R"({"range": {"listing_price": {"gte": 500000}}})", R"({"listing_price": "499999"})", false },
        { R"({"range": {"num_bedrooms": {"gte": 1}}})", R"({"num_bedrooms": true})", false },
        { R"({"term": {"doorman": true}})", R"({"doorman": true})", true },
        { R"({"term": {"neighborhood": "Old Customs"}})", R"({"neighborhood": "Old Customs"})", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clause) + " over " + c.fields);
        const auto query = queryWith(QJsonDocument::fromJson(c.clause).object());
        // Stops here when the clause could not be read, as the query is dereferenced below.
        ASSERT_TRUE(query);
        const QJsonObject fields = QJsonDocument::fromJson(c.fields).object();
        const RecordFacts facts = RecordFacts::of(fields);
        // Both ways are held to the expected answer and not just to each other, so an error they
        // share shows too.
        EXPECT_EQ(query->matches(fields), c.expected);
        EXPECT_EQ(query->matches(fields, &facts), c.expected);
    }
}

TEST(DetailQuery, AHitCarriesItsColumnsEachInAList)
{
    const QJsonObject fields { { "address", "340 Morrow Row" }, { "listing_price", 16621000 },
        { "property_group", "condo" }, { "doorman", true } };
    // Parsed back from text, so the checks below do not depend on key order or spacing.
    const QJsonObject hit = QJsonDocument::fromJson(QByteArray::fromStdString(DetailQuery::hitFieldsText(fields))).object();
    EXPECT_EQ(hit.value("address"), QJsonValue(QJsonArray { "340 Morrow Row" }));
    EXPECT_EQ(hit.value("listing_price"), QJsonValue(QJsonArray { 16621000 }));
    // Asked of isInternalField instead of stated, so the check holds whichever way the field is
    // classed.
    EXPECT_EQ(hit.contains("property_group"), !DetailQuery::isInternalField("property_group"));
    // Compared as text: the copy kept in the facts must be identical to a freshly built one.
    EXPECT_EQ(RecordFacts::of(fields).hitFieldsText, DetailQuery::hitFieldsText(fields));
}
