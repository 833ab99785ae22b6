/*
 * Sends building lookups through the shared client and checks the request paths, the parsed
 * records and the errors. Each test starts one or more calls whose callbacks fill an optional or a
 * counter, waits until they have run, then reads the result. The records come from the fixture's
 * server, unless a test installs a fixed answer with peerAnswering to control the exact body or to
 * record requests. The callbacks capture locals by reference, so a test has to wait for them
 * before its locals go out of scope.
 */
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Search/Polygon.h"

#include "support/MarketTestSupport.h"

namespace {

using markettest::MarketTest;
using BuildingResult = APIResponse<std::shared_ptr<Building>>;
using PolygonResult = APIResponse<std::shared_ptr<Polygon>>;

class APIClientBuildings : public MarketTest
{
};

TEST_F(APIClientBuildings, DetailsByIdentifierOrSlugReachTheRecord)
{
    struct Case
    {
        // With slug false the key is sent as an identifier, with slug true as a slug, so key and
        // flag have to be changed together.
        QString key;
        bool slug;
        QString address;
    };
    const Case cases[] = {
        { QStringLiteral("500"), false, QStringLiteral("10 Harbor Street") },
        { QStringLiteral("quay-house"), true, QStringLiteral("22 Quay Road") },
        // A slug holding blanks stays one path segment.
        { QStringLiteral("mill lane 7"), true, QStringLiteral("7 Mill Lane") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Declared inside the loop so that each row starts empty; a result left from the previous
        // row would satisfy the wait at once.
        std::optional<BuildingResult> result;
        APIClient::sharedClient().buildingDetails(c.key, c.slug, [&](BuildingResult r) { result = r; });
        ASSERT_TRUE(arrives(result));
        ASSERT_TRUE(result->isSuccess()) << result->error().description().toStdString();
        EXPECT_EQ(result->value()->displayAddress, c.address);
    }

    std::optional<BuildingResult> byInteger;
    // The qint64 argument picks the integer overload, which takes no slug flag. The record's
    // objectId is still text, hence "501" below.
    APIClient::sharedClient().buildingDetails(qint64(501), [&](BuildingResult r) { byInteger = r; });
    ASSERT_TRUE(arrives(byInteger));
    ASSERT_TRUE(byInteger->isSuccess());
    EXPECT_EQ(byInteger->value()->objectId(), QStringLiteral("501"));
}

TEST_F(APIClientBuildings, PathsAreEncodedAndCarryTheSlugFlag)
{
    auto& recorder = peerAnswering(200, R"({"id": 1042})");
    // One counter serves all three calls. Waiting for each count before sending the next request
    // fixes the order of recorder.requests, which the indexes 0 to 2 below rely on.
    int calls = 0;
    APIClient::sharedClient().buildingDetails(qint64(1042), [&](BuildingResult) { ++calls; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return calls == 1; }));
    APIClient::sharedClient().buildingDetails(QStringLiteral("a/../b?x"), true, [&](BuildingResult) { ++calls; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return calls == 2; }));
    APIClient::sharedClient().buildingSmall(QStringLiteral("7 7"), [&](PolygonResult) { ++calls; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return calls == 3; }));

    ASSERT_EQ(recorder.requests.size(), 3);
    // The integer form sends slug=0 by itself. The comparison stops at "search_token=" so that the
    // token's value does not matter.
    EXPECT_TRUE(recorder.requests[0].target.startsWith("/building/1042?slug=0&search_token="));
    // Both slashes and the question mark have to be escaped: "a/../b?x" becomes "a%2F..%2Fb%3Fx".
    // Unescaped, the key would split into several segments and start the query too early.
    EXPECT_TRUE(recorder.requests[1].target.startsWith("/building/a%2F..%2Fb%3Fx?slug=1&search_token="));
    EXPECT_TRUE(recorder.requests[2].target.startsWith("/api/buildings/small/7%207?search_token="));
}

TEST_F(APIClientBuildings, OutlineReadsTheBoundaryInPositionOrder)
{
    std::optional<PolygonResult> result;
    APIClient::sharedClient().buildingSmall(QStringLiteral("501"), [&](PolygonResult r) { result = r; });
    ASSERT_TRUE(arrives(result));
    ASSERT_TRUE(result->isSuccess()) << result->error().description().toStdString();
    const Polygon& outline = *result->value();
    EXPECT_EQ(outline.id, 501);
    EXPECT_EQ(outline.address, QStringLiteral("22 Quay Road"));
    // The fixture lists position "1" before "0".
    ASSERT_EQ(outline.coordinates.size(), 2);
    // Latitude 40.72 belongs to position "0". Keeping the order of the document would swap the two
    // points.
    EXPECT_DOUBLE_EQ(outline.coordinates[0].latitude, 40.72);
    EXPECT_DOUBLE_EQ(outline.coordinates[1].latitude, 40.71);
}

TEST_F(APIClientBuildings, UnknownBuildingIsTheServersError)
{
    // Both calls are under way together and each has its own optional, so it does not matter which
    // one answers first.
    std::optional<BuildingResult> details;
    std::optional<PolygonResult> outline;
    APIClient::sharedClient().buildingDetails(QStringLiteral("999"), false, [&](BuildingResult r) { details = r; });
    APIClient::sharedClient().buildingSmall(QStringLiteral("999"), [&](PolygonResult r) { outline = r; });
    ASSERT_TRUE(arrives(details));
    ASSERT_TRUE(arrives(outline));
    ASSERT_TRUE(details->isError());
    ASSERT_TRUE(outline->isError());
    EXPECT_EQ(details->error().code, 404);
    // The server's text travels in userInfo under "message", next to the 404 code.
    EXPECT_EQ(
        details->error().userInfo.value(QStringLiteral("message")).toString(), QStringLiteral("No such building"));
    EXPECT_EQ(outline->error().code, 404);
}

TEST_F(APIClientBuildings, AnswersOfTheWrongShape)
{
    struct Case
    {
        const char* body;
        // Holds for both calls, since details and outline are given the same body.
        bool succeeds;
    };
    // The presence of "id" decides, not its value: a null id still makes a record, while an object
    // without the key fails despite status 200. A list holding a good object fails too.
    const Case cases[] = {
        { R"({"id": null, "name": "Null id"})", true },
        { R"({"error": "gone"})", false },
        { R"([{"id": 1}])", false },
        { R"("text")", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        peerAnswering(200, c.body);
        std::optional<BuildingResult> details;
        std::optional<PolygonResult> outline;
        APIClient::sharedClient().buildingDetails(QStringLiteral("1"), false, [&](BuildingResult r) { details = r; });
        APIClient::sharedClient().buildingSmall(QStringLiteral("1"), [&](PolygonResult r) { outline = r; });
        ASSERT_TRUE(arrives(details));
        ASSERT_TRUE(arrives(outline));
        EXPECT_EQ(details->isSuccess(), c.succeeds);
        EXPECT_EQ(outline->isSuccess(), c.succeeds);
        // error() is read just for the rows that fail. The unreadable answer is kept under
        // "response" so that a caller can inspect it.
        if (!c.succeeds) {
            EXPECT_EQ(details->error().domain, Constants::ErrorDomains::CouldNotParseError);
            EXPECT_EQ(details->error().code, 90001);
            EXPECT_TRUE(details->error().userInfo.contains(QStringLiteral("response")));
        }
    }
}

TEST_F(APIClientBuildings, BySlugReadsTheFirstSourceDocument)
{
    std::optional<BuildingResult> found;
    APIClient::sharedClient().buildingBySlug(QStringLiteral("the-harbor-500"), [&](BuildingResult r) { found = r; });
    ASSERT_TRUE(arrives(found));
    ASSERT_TRUE(found->isSuccess()) << found->error().description().toStdString();
    EXPECT_EQ(found->value()->objectId(), QStringLiteral("500"));
    EXPECT_EQ(found->value()->slug, QStringLiteral("the-harbor-500"));

    // A slug without a match ends in the parse error 90001, not in a 404 as with an unknown
    // identifier.
    std::optional<BuildingResult> missing;
    APIClient::sharedClient().buildingBySlug(QStringLiteral("nowhere"), [&](BuildingResult r) { missing = r; });
    ASSERT_TRUE(arrives(missing));
    ASSERT_TRUE(missing->isError());
    EXPECT_EQ(missing->error().code, 90001);

    // Hits that all lack "_source" give nothing to read.
    peerAnswering(200, R"({"hits": {"hits": [{"_id": "1"}, {"_source": 3}]}})");
    // The second hit does have the key, but a number there is no document to read either.
    std::optional<BuildingResult> sourceless;
    APIClient::sharedClient().buildingBySlug(QStringLiteral("x"), [&](BuildingResult r) { sourceless = r; });
    ASSERT_TRUE(arrives(sourceless));
    ASSERT_TRUE(sourceless->isError());
    EXPECT_EQ(sourceless->error().code, 90001);
}

TEST_F(APIClientBuildings, CancellingDetailsOrOutlineCallsNothingButBySlugReportsIt)
{
    // The delays are set before the calls go out, so that the requests are still unanswered when
    // they are cancelled.
    server.setFault(QStringLiteral("/building/500"), markettest::slowAnswer());
    server.setFault(QStringLiteral("/api/buildings/small/500"), markettest::slowAnswer());
    server.setFault(QStringLiteral("/report/search"), markettest::slowAnswer());

    // Shared by the details and outline callbacks; a call of either one breaks the expectation at
    // the end.
    int quietCalls = 0;
    std::optional<BuildingResult> bySlug;
    auto details = APIClient::sharedClient().buildingDetails(
        QStringLiteral("500"), false, [&](BuildingResult) { ++quietCalls; });
    auto outline = APIClient::sharedClient().buildingSmall(QStringLiteral("500"), [&](PolygonResult) { ++quietCalls; });
    auto search = APIClient::sharedClient().buildingBySlug(
        QStringLiteral("the-harbor-500"), [&](BuildingResult r) { bySlug = r; });
    details->cancel();
    outline->cancel();
    search->cancel();

    ASSERT_TRUE(arrives(bySlug, 1000));
    ASSERT_TRUE(bySlug->isError());
    EXPECT_EQ(bySlug->error().code, Constants::HTTPClient::ErrorCode::Cancelled);
    // Checked after the slug search has reported its cancellation, which gives a wrong callback
    // from the other two time to show up.
    EXPECT_TRUE(staysQuiet(quietCalls));
}

} // namespace
