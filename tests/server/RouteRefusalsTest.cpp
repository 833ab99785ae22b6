#include "http/RouteRefusals.h"
#include "http/Router.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <set>
#include <tuple>

using standin::Access;
using standin::ApiRequest;
using standin::Router;

namespace {

// Every server this program runs counts: a route that answers a refusal its rows of routeRefusals() leave
// out, in any test here, fails that test's run (each test runs in a process of its own), so a refusal
// added to a route without its row (and so without its line in docs/API.md) fails the suite as soon as a
// test reaches it.
class EveryRefusalListed : public ::testing::Environment
{
public:
    void TearDown() override
    {
        for (const standin::UnlistedRefusal& refusal : standin::unlistedRefusals()) {
            ADD_FAILURE() << refusal.method << ' ' << refusal.pattern << " answered " << refusal.status << " ("
                          << refusal.error
                          << "), which its rows of routeRefusals() (server/http/RouteRefusals.cpp) do not list: add the row, "
                             "and rewrite docs/API.md (VELTMOOR_WRITE_API_DOC=1, see RouteAccessTest.TheApiDocument*)";
        }
    }
};

[[maybe_unused]] ::testing::Environment* const kEveryRefusalListed
    = ::testing::AddGlobalTestEnvironment(new EveryRefusalListed);

httplib::Request request(const std::string& method, const std::string& path, const std::string& token = {})
{
    httplib::Request made;
    made.method = method;
    made.path = path;
    made.remote_addr = "127.0.0.1";
    if (!token.empty())
        made.set_header("authorization", token);
    return made;
}

} // namespace

// The router holds each answer of a handler to the route's rows: a status the rows list, or one any route
// may give, goes unremarked; any other is noted, and still answered as the handler gave it.
TEST(RouteRefusals, TheRouterNotesARefusalItsRouteDoesNotList)
{
    standin::forgetUnlistedRefusals();
    Router router;
    router.setAuthenticator([](const std::string& token) -> std::optional<std::int64_t> {
        return token == "token" ? std::optional<std::int64_t>(7) : std::nullopt;
    });
    router.setAdminKey("key");
    int answer = 200;
    auto answering = [&answer](const ApiRequest&, httplib::Response& response) {
        response.status = answer;
        response.set_content(R"({"success": false, "status": "x", "error": "the handler's words"})", "application/json");
    };
    // A route of the table (its own 409) and one the table has no row for, with the same handler.
    router.add("POST", "/tags/copy_tag/", { Access::User }, answering);
    router.add("POST", "/nowhere", { Access::Public }, answering);
    router.add("POST", "/__admin/nowhere", { Access::Admin }, answering);

    struct Case
    {
        const char* path;
        int status;
        bool noted;
    };
    const Case cases[] = {
        { "/tags/copy_tag/", 200, false },
        { "/tags/copy_tag/", 409, false }, // its own
        { "/tags/copy_tag/", 403, false }, // its own
        { "/tags/copy_tag/", 400, false }, // any route's
        { "/tags/copy_tag/", 404, false },
        { "/tags/copy_tag/", 500, false },
        { "/tags/copy_tag/", 422, true },
        { "/tags/copy_tag/", 413, true },
        { "/tags/copy_tag/", 429, true },
        { "/tags/copy_tag/", 503, true },
        { "/tags/copy_tag/", 401, true }, // a handler's 401 is its own, not the rule's
        { "/nowhere", 409, true },
        { "/nowhere", 404, false },
        { "/__admin/nowhere", 409, false }, // the fixture's paths are not the API's
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.path) + " answering " + std::to_string(one.status));
        standin::forgetUnlistedRefusals();
        answer = one.status;
        httplib::Request asked = request("POST", one.path, "token");
        if (std::string(one.path).starts_with("/__admin/")) {
            asked.set_header(standin::kAdminKeyHeader, "key");
            asked.local_port = 8787;
            asked.set_header("Host", "127.0.0.1:8787");
        }
        httplib::Response response;
        router.dispatch(asked, response);
        EXPECT_EQ(response.status, one.status); // answered as the handler gave it
        const auto noted = standin::unlistedRefusals();
        ASSERT_EQ(noted.size(), one.noted ? 1u : 0u);
        if (one.noted) {
            EXPECT_EQ(noted.front().method, "POST");
            EXPECT_EQ(noted.front().pattern, one.path);
            EXPECT_EQ(noted.front().status, one.status);
            EXPECT_EQ(noted.front().error, "the handler's words");
        }
    }
    // What the router refuses itself is no route's own refusal: the rule's 401.
    standin::forgetUnlistedRefusals();
    httplib::Response refused;
    router.dispatch(request("POST", "/tags/copy_tag/"), refused);
    EXPECT_EQ(refused.status, 401);
    EXPECT_TRUE(standin::unlistedRefusals().empty());
    standin::forgetUnlistedRefusals();
}

// The table states each route's own refusals once: no status any route may give, none of the fixture's
// paths, and one row for each route and status. (That each row names a route the server has is the API
// document's test, which has the server's routes.)
TEST(RouteRefusals, TheTableListsEachRoutesOwnRefusalsOnce)
{
    std::set<std::tuple<std::string, std::string, int>> seen;
    for (const standin::RouteRefusal& row : standin::routeRefusals()) {
        SCOPED_TRACE(std::string(row.method) + " " + row.pattern + " " + std::to_string(row.status));
        EXPECT_TRUE(seen.insert({ row.method, row.pattern, row.status }).second) << "two rows";
        EXPECT_FALSE(standin::isCommonRefusal(row.status)) << "any route may answer it";
        EXPECT_GE(row.status, 401);
        EXPECT_LE(row.status, 599);
        EXPECT_FALSE(std::string(row.pattern).starts_with("/__admin/"));
        EXPECT_FALSE(std::string(row.when).empty());
    }
}
