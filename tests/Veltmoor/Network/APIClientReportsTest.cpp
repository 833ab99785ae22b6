// The market-report calls: visual reports and their tiles, chart data and its joins, the two charts of
// a detail screen, the catalogue, chart detail lists and report mail; against the stand-in server
// and against a recording peer for exact requests and unusual answers.
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SearchModel.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// The domain that marks an answer that arrived but had the wrong shape; `outcome` uses it to tell
// such answers from refusals.
const QString kParseDomain = QStringLiteral("CouldNotParseResponseError");

QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The type_identity_t keeps T out of argument deduction, so callers name it, as in await<bool>,
// and may pass a generic lambda, which then converts to the std::function. The event loop turns
// until an answer is stored.
template<typename T>
APIResponse<T> await(const std::type_identity_t<std::function<void(std::function<void(APIResponse<T>)>)>>& start)
{
    std::optional<APIResponse<T>> result;
    int calls = 0;
    start([&](APIResponse<T> r) {
        ++calls;
        result = std::move(r);
    });
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    // Work already posted runs before the count is checked, so a callback that fires twice fails
    // the test here.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(calls, 1);
    // Without an answer the caller receives an error built from a default Error, not an empty
    // optional.
    return result.value_or(APIResponse<T>::error(platform::Error {}));
}

// Shortens an error to text that a table can hold: any error in the parse domain becomes "parse"
// whatever its code, and another with code 404 becomes "error 404".
QString outcome(const platform::Error& error)
{
    return error.domain == kParseDomain ? QStringLiteral("parse") : QStringLiteral("error %1").arg(error.code);
}

// The body of the last request to `path`.
QJsonObject sentBody(const LoopbackHttpServer& peer, const QByteArray& path)
{
    // The search goes from the newest request backwards, so an earlier request to the same path is
    // never returned in place of a later one. With no match the result is an empty object, which
    // fails a comparison with any expected body that has keys.
    for (qsizetype i = peer.requests.size() - 1; i >= 0; --i) {
        // The "?" ends the path, so a request to a longer path that merely begins the same way
        // doesn't match.
        if (peer.requests.at(i).target.startsWith(path + "?"))
            return QJsonDocument::fromJson(peer.requests.at(i).body).object();
    }
    return {};
}

// Every test gets its own recording peer and its own search, so `peer.requests` starts without the
// requests of other tests. A test that needs real server behaviour points the client at a
// StandInServer afterwards.
class APIClientReports : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        // This override takes the place of the base's SetUp, so the base's has to be called by
        // hand.
        NetworkTestBase::SetUp();
        // The root URL belongs to the client class and not to one test, so it has to be set to
        // this test's peer before any call is made.
        APIClient::setRootURL(peer.rootURL());
        signIn(QStringLiteral("tok"));
    }
    static APIClient& api() { return APIClient::sharedClient(); }

    LoopbackHttpServer peer;
    // Stands for the current search wherever a call needs one and its criteria don't matter to the
    // check.
    SearchModel search;
};

// Needs no server, since detailListBody is a static function from a query to a request body. With
// a percentile that is a number other than zero, the first "terms" filter on property_type_code
// leaves the "and" list and its inner object becomes "post_filter".
TEST(DetailListBody, APercentilePieceMovesItsFirstPropertyTypeFilter)
{
    const QJsonObject types { { "terms", QJsonObject { { "property_type_code", QJsonArray { 540, 550 } } } } };
    const QJsonObject otherTerms { { "terms", QJsonObject { { "status_code", QJsonArray { 100 } } } } };
    const QJsonObject range { { "range", QJsonObject { { "listing_price", QJsonObject { { "gte", 1 } } } } } };
    const QJsonObject secondTypes { { "terms", QJsonObject { { "property_type_code", QJsonArray { 560 } } } } };
    // An undefined argument leaves its key out altogether. The query's own page is 7 while page 2
    // is asked for below, so a body that merely kept the query's page would be noticed.
    auto query = [](const QJsonValue& percentile, const QJsonValue& filters) {
        QJsonObject q { { "index", "listings" }, { "page", 7 } };
        if (!percentile.isUndefined())
            q.insert("percentile", percentile);
        if (!filters.isUndefined())
            q.insert("additional_filters", filters);
        return q;
    };
    struct Case
    {
        const char* name;
        QJsonObject query;
        QJsonValue expectedPostFilter; // undefined: none set
        QJsonValue expectedAnd; // undefined: "additional_filters" unchanged
    };
    // The filter to move stands in the middle, behind a range and before a second property type
    // filter, so neither taking the first entry nor moving every match gives the expected result.
    const QJsonObject andOf { { "and", QJsonArray { range, types, secondTypes } } };
    // Only the 0.9 case moves anything: [range, 540/550, 560] becomes [range, 560], and the post
    // filter is the inner object without its "terms" wrapper. Zero of either sign and a number
    // written as text count as no percentile, and filters of another shape pass through untouched.
    const Case cases[] {
        { "no percentile", query(QJsonValue::Undefined, andOf), QJsonValue::Undefined, QJsonValue::Undefined },
        { "percentile zero", query(0.0, andOf), QJsonValue::Undefined, QJsonValue::Undefined },
        { "percentile negative zero", query(-0.0, andOf), QJsonValue::Undefined, QJsonValue::Undefined },
        { "percentile as text", query("0.9", andOf), QJsonValue::Undefined, QJsonValue::Undefined },
        { "first of two moved", query(0.9, andOf), QJsonObject { { "property_type_code", QJsonArray { 540, 550 } } },
            QJsonArray { range, secondTypes } },
        { "terms on another field", query(0.5, QJsonObject { { "and", QJsonArray { otherTerms } } }), QJsonValue::Undefined,
            QJsonValue::Undefined },
        { "filters not an object", query(0.5, QJsonArray { types }), QJsonValue::Undefined, QJsonValue::Undefined },
        { "and not a list", query(0.5, QJsonObject { { "and", types } }), QJsonValue::Undefined, QJsonValue::Undefined },
    };
    for (const Case& c : cases) {
        const QJsonObject body = APIClient::detailListBody(c.query, std::nullopt, 2);
        EXPECT_EQ(body["page"], 2) << c.name;
        EXPECT_FALSE(body.contains("sort")) << c.name;
        // value() gives undefined for a key that isn't there, so an undefined expectation means
        // that no "post_filter" was added.
        EXPECT_EQ(body.value("post_filter"), c.expectedPostFilter) << c.name;
        // Where nothing moves, the whole "additional_filters" value is compared with the query's,
        // which also covers the cases where it is a list or holds an "and" that isn't one.
        if (c.expectedAnd.isUndefined())
            EXPECT_EQ(body.value("additional_filters"), c.query.value("additional_filters")) << c.name;
        else
            EXPECT_EQ(body["additional_filters"]["and"], c.expectedAnd) << c.name;
    }
    // A post filter already there stays when nothing moves; a sort, an empty one too, replaces the query's.
    QJsonObject withPost = query(0.5, QJsonObject { { "and", QJsonArray { range } } });
    withPost["post_filter"] = QJsonObject { { "x", 1 } };
    withPost["sort"] = QJsonArray { QJsonObject { { "id", QJsonObject { { "order", "asc" } } } } };
    const QJsonObject kept = APIClient::detailListBody(withPost, std::nullopt, 1);
    EXPECT_EQ(kept.value("post_filter"), withPost.value("post_filter"));
    EXPECT_EQ(kept.value("sort"), withPost.value("sort"));
    // No sort and an empty sort are different requests: std::nullopt keeps the query's ascending
    // id, while an empty array is sent in its place.
    EXPECT_EQ(APIClient::detailListBody(withPost, QJsonArray {}, 1).value("sort"), QJsonValue(QJsonArray {}));
}

// Runs the detail list, mail, catalogue and detail chart calls against a server that holds
// listings and users, so answers and refusals come from its own rules and not from canned bodies.
TEST_F(APIClientReports, DetailListsAndReportMailAgainstTheServer)
{
    StandInServer server;
    ASSERT_TRUE(server.isRunning());
    ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
    const auto agent = server.createUser({ { "email", "ava@agents.example" }, { "role", "broker" } });
    // The user comes from the record the server created, and its token is set before it becomes
    // the current user. This replaces the sign-in with "tok" from SetUp.
    auto user = std::make_shared<User>(agent.user);
    user->setAuthToken(agent.token);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    APIClient::setRootURL(server.rootURL());

    // The status filter lets through the two listings counted below; "title" comes back as the
    // title of the page.
    const QJsonObject query { { "index", "properties" }, { "title", "Everything" },
        { "additional_filters",
            QJsonObject { { "and", QJsonArray { QJsonObject { { "terms", QJsonObject { { "status_code", QJsonArray { 100, 200 } } } } } } } } } };
    const auto page = await<ChartDetailList>([&](auto done) {
        api().requestFetchDetailedPropertyListForChart(
            query, QJsonArray { QJsonObject { { "listing_price", QJsonObject { { "order", "asc" } } } } }, 1, done);
    });
    // Later lines read value() and hits.at(0), so the test has to stop here if the call failed.
    ASSERT_TRUE(page.isSuccess()) << page.error().description().toStdString();
    EXPECT_EQ(page.value().title, "Everything");
    EXPECT_EQ(page.value().total, 2);
    ASSERT_EQ(page.value().hits.size(), 2);
    EXPECT_EQ(page.value().hits.at(0).value(ChartDetailListItemKey::kIdKey), QJsonValue(102)); // the cheaper first
    EXPECT_TRUE(page.value().keys.contains(ChartDetailListItemKey::kListingPriceKey));

    // An index the server doesn't know is an error with its status as the code, not an empty page.
    const auto refused = await<ChartDetailList>([&](auto done) {
        api().requestFetchDetailedPropertyListForChart(QJsonObject { { "index", "planets" } }, std::nullopt, 1, done);
    });
    ASSERT_TRUE(refused.isError());
    EXPECT_EQ(refused.error().code, 400);

    const auto mailed = await<bool>([&](auto done) { api().requestPdfSendForChartDetail(query, std::nullopt, done); });
    EXPECT_TRUE(mailed.isSuccess());
    // A report id the server doesn't have for this user comes back as 404, even though the mail
    // address is the user's own.
    const auto notYours = await<bool>([&](auto done) {
        api().requestPDFForVisualReport("99999", "ava@agents.example", std::nullopt, false, done);
    });
    ASSERT_TRUE(notYours.isError());
    EXPECT_EQ(notYours.error().code, 404);

    const auto catalogue = await<QList<std::shared_ptr<ChartSelectionElement>>>([](auto done) { api().getChartSelections(done); });
    ASSERT_TRUE(catalogue.isSuccess());
    EXPECT_FALSE(catalogue.value().isEmpty());

    // The detail screens' charts: both answers come; the fixture's listing names no neighborhood, type or
    // bedrooms, so it has no similar listings and both charts are empty, which the app leaves out.
    const auto charts = await<QList<TileModel>>([](auto done) { api().fetchCharts(EntityType::property, "101", done); });
    ASSERT_TRUE(charts.isSuccess());
    EXPECT_TRUE(charts.value().isEmpty());
    // Property charts are fetched from this path. Once its answers are dropped the call ends in an
    // error, which keeps a failed fetch apart from the empty but successful list just above.
    server.setFault("/report/listing_graph", QJsonObject { { "drop", true } });
    const auto dropped = await<QList<TileModel>>([](auto done) { api().fetchCharts(EntityType::property, "101", done); });
    EXPECT_TRUE(dropped.isError());
}

// Checks only what leaves the client: the method, path and body of the requests the peer recorded.
// The callbacks ignore the answers.
TEST_F(APIClientReports, RequestsGoOutAsWritten)
{
    // The search index is deliberately "properties" here; the last part of the test checks what it
    // is sent as.
    ChartSelectionElement element(QJsonObject { { "label", "Prices" }, { "search_index", "properties" }, { "script", 2 },
        { "chart", "pie" }, { "chart_type", "pie" }, { "beta", true } });

    struct Case
    {
        const char* name;
        std::function<void()> call;
        QByteArray method;
        QByteArray target;
    };
    auto ignore = [](auto) {};
    const Case cases[] {
        { "tile deletion", [&] { api().deleteChartFromSearchModel("r7", 12, ignore); }, "DELETE", "/api/visual_reports/r7/tiles/12" },
        { "catalogue", [&] { api().getChartSelections(ignore); }, "GET", "/api/chart_selections" },
        { "report tiles", [&] { api().requestChartsForSearchModel(std::make_shared<SearchModel>(), "r7", [](auto, auto) {}); },
            "GET", "/api/visual_reports/r7/tiles" },
        { "list pdf", [&] { api().requestPdfSendForChartDetail(QJsonObject { { "percentile", 0.5 } }, std::nullopt, ignore); }, "POST",
            "/report/details.pdf" },
        { "report mail", [&] { api().requestPDFForVisualReport("r7", "me@x.com", std::nullopt, true, ignore); }, "POST", "/report/email" },
        { "building charts", [&] { api().fetchCharts(EntityType::building, "77", ignore); }, "POST", "/report/building_graph" },
    };
    for (const Case& c : cases) {
        // The count is taken before the call, so the wait below ends on a request made by this
        // case and not on one left from the case before.
        const qsizetype before = peer.requests.size();
        c.call();
        ASSERT_TRUE(testsupport::waitUntil([&] { return peer.requests.size() > before; })) << c.name;
        EXPECT_EQ(peer.requests.last().method, c.method) << c.name;
        // Including the start of the query pins the end of the path:
        // "/api/visual_reports/r7/tiles" can't be satisfied by a request for
        // "/api/visual_reports/r7/tiles/12".
        EXPECT_TRUE(peer.requests.last().target.startsWith(c.target + "?search_token=")) << c.name;
    }
    // The third argument was std::nullopt and leaves no key behind; the flag after it is sent as
    // "cc".
    EXPECT_EQ(sentBody(peer, "/report/email"), QJsonObject({ { "email", "me@x.com" }, { "cc", true }, { "id", "r7" } }));
    // The list PDF sends the query as it is: no page, no filter moved.
    EXPECT_EQ(sentBody(peer, "/report/details.pdf"), QJsonObject({ { "percentile", 0.5 } }));
    // Both charts of a building, "index" 0 and 1.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return peer.requests.size() >= 2 && peer.requests.at(peer.requests.size() - 2).target.startsWith("/report/building_graph");
    }));
    // The pair's answers are let in before the next count is taken, so the two parts of the test
    // don't mix.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());

    const qsizetype before = peer.requests.size();
    api().fetchFilteredChartForCurrentSearchParameters(element.jsonParams(), search, [](auto) {});
    ASSERT_TRUE(testsupport::waitUntil([&] { return peer.requests.size() > before; }));
    const QJsonObject fetched = sentBody(peer, "/api/report/fetch");
    // The element named "properties", yet the request says "listings": the index is translated on
    // the way, while "script" goes out unchanged.
    EXPECT_EQ(fetched.value("search_index"), QJsonValue("listings"));
    EXPECT_TRUE(fetched.value("state").isObject());
    EXPECT_EQ(fetched.value("script"), QJsonValue(2));
}

// Each lambda makes one call and folds its result into a short text, "ok" with a value, "parse",
// or "error" with a code. A table row can then pair a canned answer with the text expected for it.
TEST_F(APIClientReports, AnswerShapes)
{
    ChartSelectionElement element(QJsonObject { { "label", "Prices" }, { "search_index", "listings" } });
    // Reports the number of hits, so one hit gives "ok 1".
    auto detail = [&] {
        const auto r = await<ChartDetailList>([](auto done) { api().requestFetchDetailedPropertyListForChart({}, std::nullopt, 1, done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value().hits.size()) : outcome(r.error());
    };
    // The value is the answer's own "success", shown as 1 or 0. A refusal to send is thus a
    // successful call with the value false.
    auto mail = [&] {
        const auto r = await<bool>([](auto done) { api().requestPDFForVisualReport("1", "me@x.com", "you@x.com", false, done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value()) : outcome(r.error());
    };
    // Unlike the report mail, this call doesn't read the body: a list or an empty 204 still counts
    // as sent, and only the status can make it fail.
    auto pdf = [&] {
        const auto r = await<bool>([](auto done) { api().requestPdfSendForChartDetail({}, std::nullopt, done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value()) : outcome(r.error());
    };
    auto catalogue = [&] {
        const auto r = await<QList<std::shared_ptr<ChartSelectionElement>>>([](auto done) { api().getChartSelections(done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value().size()) : outcome(r.error());
    };
    auto add = [&] {
        const auto r = await<bool>([&](auto done) { api().addChartToSearchModel(element, "5", 0, done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value()) : outcome(r.error());
    };
    auto clear = [&] {
        const auto r = await<bool>([](auto done) { api().clearChartsFromSearchModel("5", done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value()) : outcome(r.error());
    };
    auto tileDelete = [&] {
        const auto r = await<bool>([](auto done) { api().deleteChartFromSearchModel("5", 1, done); });
        return r.isSuccess() ? QStringLiteral("ok %1").arg(r.value()) : outcome(r.error());
    };
    // Returns the text kept in the tile's dataParam, so the row checks the data itself and not
    // just that the call succeeded.
    auto filtered = [&] {
        const auto r = await<TileModel>([&](auto done) { api().fetchFilteredChartForCurrentSearchParameters(element.jsonParams(), search, done); });
        return r.isSuccess() ? "ok " + r.value().chartSelection->dataParam : outcome(r.error());
    };
    // This callback takes a second argument, the list of failed indexes, so `await`, which passes
    // a callback with one argument, doesn't fit and the wait is written out.
    auto tiles = [&] {
        std::optional<APIResponse<QList<TileModel>>> result;
        QList<int> failed;
        api().requestChartsForSearchModel(std::make_shared<SearchModel>(), "5", [&](auto r, QList<int> f) {
            result = r;
            failed = f;
        });
        EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
        return result->isSuccess() ? QStringLiteral("ok %1").arg(result->value().size()) : outcome(result->error());
    };
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        std::function<QString()> call;
        QString expected;
    };
    // How strict a call is differs. In the catalogue a first entry without an id is a parse error,
    // while a later one without an id is still counted. Adding a tile needs the "data" key but
    // accepts null under it. Clearing needs a "success", whereas deleting a tile goes by the
    // status alone. The chart data comes back in compact form, without the space after the colon.
    const Case cases[] {
        { "detail page", 200, R"({"title": "T", "hits": {"total": 1, "hits": [{"fields": {"id": [7]}}]}})", detail, "ok 1" },
        { "detail hits as a list", 200, R"({"title": "T", "hits": []})", detail, "parse" },
        { "detail without hits", 200, R"({"title": "T"})", detail, "parse" },
        { "detail refused", 400, R"({"success": false, "status": "400", "error": "Bad"})", detail, "error 400" },
        { "mail sent", 200, R"({"success": true})", mail, "ok 1" },
        { "mail not sent", 200, R"({"success": false})", mail, "ok 0" },
        { "mail success as text", 200, R"({"success": "true"})", mail, "parse" },
        { "pdf of any answer", 200, R"([1, 2])", pdf, "ok 1" },
        { "pdf answered 204", 204, "", pdf, "ok 1" },
        { "pdf refused", 403, R"({"success": false, "status": "403", "error": "Agents only"})", pdf, "error 403" },
        { "empty catalogue", 200, "[]", catalogue, "ok 0" },
        { "catalogue first without id", 200, R"([{"label": "A"}, {"id": 2}])", catalogue, "parse" },
        { "catalogue of two", 200, R"([{"id": 1}, {"label": "B"}])", catalogue, "ok 2" },
        { "tile added with null data", 200, R"({"data": null})", add, "ok 1" },
        { "tile added without data", 200, R"({"id": 1})", add, "parse" },
        { "clear refused by its answer", 200, R"({"success": false})", clear, "ok 0" },
        { "clear without success", 200, R"({})", clear, "parse" },
        { "tile deletion of any answer", 200, "[]", tileDelete, "ok 1" },
        { "tile deletion refused", 404, "{}", tileDelete, "error 404" },
        { "chart data of any shape", 200, R"([{"key": "T"}])", filtered, R"(ok [{"key":"T"}])" },
        { "chart data refused", 500, "{}", filtered, "error 500" },
        { "no tiles", 200, "[]", tiles, "ok 0" },
        { "first tile without data", 200, R"([{"id": 1}])", tiles, "parse" },
        { "tiles as an object", 200, R"({"data": 1})", tiles, "parse" },
    };
    for (const Case& c : cases) {
        // The answer has to be set before the call and holds for every request the call makes,
        // until the next row replaces it.
        peer.answer(c.status, c.body);
        EXPECT_EQ(c.call(), c.expected) << c.name;
    }
}

// The criteria on screen, not those the search was loaded with, go with every chart request: a loaded
// search narrowed since (two bedrooms and up, a lower price ceiling) and one widened (no more text).
TEST_F(APIClientReports, EveryChartRequestCarriesTheCriteriaOnScreen)
{
    // The search starts with a ceiling of 3000000 and the text "loft"; the setters below then
    // change the form's side only, so the two sets of criteria differ.
    auto loaded = std::make_shared<SearchModel>(QJsonObject { { "id", 31 },
        { "search_params",
            QJsonObject { { "price_min", 1000000 }, { "price_max", 3000000 }, { "text_search", "loft" } } } });
    loaded->setBedrooms(QList<SearchModel::BedroomsValues> { SearchModel::BedroomsValues::two });
    loaded->setUseBedroomsRange(true);
    loaded->setAskingPriceRange(VLRange<qint64>(1000000, 2000000));
    loaded->setTextSearchTerms(QString());
    // Made from a copy, so that working out the expected state can't itself touch `loaded`, whose
    // original parameters are checked at the end.
    const QJsonObject expected = SearchModel(*loaded).jsonParams(std::nullopt, false, false);
    // These checks make sure the expected state really holds the changes: bedrooms from two up
    // give "beds_min" as the text "2", and the ceiling is down from 3000000 to 2000000.
    ASSERT_EQ(expected.value("search_params")["beds_min"], QJsonValue("2"));
    ASSERT_EQ(expected.value("search_params")["price_max"].toInteger(), 2000000);
    // If the two were equal, a request carrying the old criteria would pass the comparison below
    // unnoticed.
    ASSERT_NE(expected.value("search_params"), loaded->searchParams());

    auto template_ = std::make_shared<ChartSelectionElement>(QJsonObject { { "label", "A" }, { "chart_type", "pie" } });
    auto chart = std::make_shared<ChartBaseModel>(ChartKind::placeholder);
    // A chart needs a template to be fetched at all; without one, refreshing sends no request.
    chart->chartSelection = ChartSelection(template_);
    // Answers depend on the path because a report's tiles take two steps: first the list of tiles,
    // then chart data for each. The list must hold a tile, since an empty one would lead to no
    // chart request.
    peer.answerEach([](const LoopbackHttpServer::Request& request) {
        return request.target.startsWith("/api/visual_reports/")
            ? QPair<int, QByteArray>(200, R"([{"id": 1, "position": 0, "data": null, "label": "A"}])")
            : QPair<int, QByteArray>(200, R"([{"key": "T", "value": 1}])");
    });
    // The four calls have callbacks of different shapes; each row reduces its own to a plain
    // `done`, so one loop can drive them all.
    const struct
    {
        const char* name;
        std::function<void(std::function<void()>)> call;
    } calls[] {
        { "one chart",
            [&](auto done) {
                api().fetchFilteredChartForCurrentSearchParameters(
                    template_->jsonParams(), *loaded, [done](auto) { done(); });
            } },
        { "a new chart",
            [&](auto done) {
                api().requestCreateChartModelWithCurrentSearchFilters(
                    ChartSelection(template_), *loaded, [done](auto) { done(); });
            } },
        { "the charts on screen",
            [&](auto done) {
                api().refreshChartsWithCurrentFilters({ chart }, *loaded, [done](auto, auto) { done(); });
            } },
        { "a report's tiles",
            [&](auto done) { api().requestChartsForSearchModel(loaded, "5", [done](auto, auto) { done(); }); } },
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        // Only requests from this index on belong to the current call.
        const qsizetype before = peer.requests.size();
        bool finished = false;
        c.call([&] { finished = true; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return finished; }));
        bool sent = false;
        for (qsizetype i = before; i < peer.requests.size(); ++i) {
            // Skips the request for the tile list, which is not a chart request and isn't held to
            // carrying the state.
            if (!peer.requests.at(i).target.startsWith("/api/report/fetch?"))
                continue;
            sent = true;
            const QJsonObject state
                = QJsonDocument::fromJson(peer.requests.at(i).body).object().value("state").toObject();
            EXPECT_EQ(state, expected);
        }
        // Without this, a call that sent no chart request would pass, as the loop would have
        // compared nothing.
        EXPECT_TRUE(sent);
    }
    // Asking leaves the search as it was: what it was loaded with stays for a save that has not read the form.
    EXPECT_EQ(loaded->searchParams().value("text_search"), QJsonValue("loft"));
}

TEST_F(APIClientReports, JoinsKeepTheirOrderAndSayWhatFailed)
{
    // Nothing to fetch: success with nothing, after the call has returned, and no request.
    bool returned = false;
    std::optional<bool> calledAfterReturn;
    auto untemplated = std::make_shared<ChartBaseModel>(ChartKind::placeholder);
    api().refreshChartsWithCurrentFilters({ untemplated }, search, [&](auto result, QList<int> failed) {
        // The flag is still false if the callback runs inside the call, so false would be stored
        // and the test would fail. True needs a later callback, a success and two empty lists.
        calledAfterReturn = returned && result.isSuccess() && result.value().isEmpty() && failed.isEmpty();
    });
    returned = true;
    ASSERT_TRUE(testsupport::waitUntil([&] { return calledAfterReturn.has_value(); }));
    EXPECT_TRUE(*calledAfterReturn);
    EXPECT_TRUE(peer.requests.isEmpty());

    // Three charts whose requests fail: each counts as failed, by its index.
    QList<std::shared_ptr<ChartBaseModel>> charts;
    // The indexes are out of order and have gaps, so they can't be mistaken for the places 0, 1
    // and 2 in the list.
    for (int index : { 4, 1, 9 }) {
        auto chart = std::make_shared<ChartBaseModel>(ChartKind::placeholder);
        chart->elementIndex = index;
        chart->chartSelection = ChartSelection { std::make_shared<ChartSelectionElement>(QJsonObject { { "label", "A" } }), {}, {} };
        charts.append(chart);
    }
    // One answer serves all three requests, so every chart fails.
    peer.answer(500, "{}");
    std::optional<QList<int>> failed;
    int calls = 0;
    api().refreshChartsWithCurrentFilters(charts, search, [&](auto result, QList<int> f) {
        ++calls;
        // The join succeeds even though all its charts failed; the list of indexes is the only
        // sign of it.
        EXPECT_TRUE(result.isSuccess());
        failed = f;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return failed.has_value(); }));
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(calls, 1);
    // The order in which the failures are listed isn't part of the check, so 4, 1, 9 in any
    // arrangement is compared as 1, 4, 9.
    std::sort(failed->begin(), failed->end());
    EXPECT_EQ(*failed, QList<int>({ 1, 4, 9 }));

    // A report's tiles come back by position, whatever order the server listed them in.
    peer.answer(200, R"([{"id": 2, "position": 1, "data": null}, {"id": 1, "position": 0, "data": null}])");
    std::optional<APIResponse<QList<TileModel>>> tiles;
    api().requestChartsForSearchModel(std::make_shared<SearchModel>(), "5", [&](auto r, QList<int>) { tiles = r; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return tiles.has_value(); }));
    ASSERT_TRUE(tiles->isSuccess());
    // Every chart request answered the tile list itself, which becomes each tile's "data"; the order is
    // the positions'.
    ASSERT_EQ(tiles->value().size(), 2);
    EXPECT_EQ(tiles->value().at(0).chartModel->elementIndex, 0);
    EXPECT_EQ(tiles->value().at(1).chartModel->elementIndex, 1);

    // A join cancelled while its requests are on their way never completes.
    int late = 0;
    // Cancelling in the same statement leaves the event loop no turn between sending and
    // cancelling. Both joins share one counter, so a callback from either shows up.
    api().refreshChartsWithCurrentFilters(charts, search, [&](auto, auto) { ++late; })->cancel();
    api().requestChartsForSearchModel(std::make_shared<SearchModel>(), "5", [&](auto, auto) { ++late; })->cancel();
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(late, 0);

    // A new chart is a model of its template's shape, whatever its answer holds, and its template keeps
    // the answer as the service wrote it; a cancelled one is over without a word.
    auto element = std::make_shared<ChartSelectionElement>(QJsonObject { { "label", "A" }, { "chart_type", "pie" } });
    // A value known beforehand shows that the answer really replaced the template's text.
    element->dataParam = QStringLiteral("before");
    peer.answer(200, R"([{"key": "T", "value": 1}])");
    const auto created = await<std::shared_ptr<ChartBaseModel>>([&](auto done) {
        api().requestCreateChartModelWithCurrentSearchFilters(ChartSelection { element, {}, {} }, search, done);
    });
    ASSERT_TRUE(created.isSuccess());
    // The shape follows from the template's "pie", not from the answer.
    EXPECT_EQ(created.value()->cellType, CellType::multiplePiecePie);
    // The model has no data of its own, although the answer held a point; the data is found only
    // in the template's text.
    EXPECT_TRUE(ChartBaseModel::isEmpty(created.value()));
    // Compares the pointers: the model holds the very template it was given, not a copy, which is
    // why `element` sees the new text.
    EXPECT_EQ(created.value()->chartSelectionElement(), element);
    // The spaces of the answer are kept here, unlike the compact text that fetching a filtered
    // chart gives.
    EXPECT_EQ(element->dataParam, R"([{"key": "T", "value": 1}])");
    bool called = false;
    auto handle = api().requestCreateChartModelWithCurrentSearchFilters(
        ChartSelection { element, {}, {} }, search, [&](auto) { called = true; });
    ASSERT_TRUE(handle);
    // The callback is cancelled before the event loop has run, so neither an answer nor an error
    // may reach it when the posted work runs next.
    handle->cancel();
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_FALSE(called);
}

} // namespace
