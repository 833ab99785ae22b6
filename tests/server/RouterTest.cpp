#include "http/Router.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <optional>

using standin::Access;
using standin::ApiRequest;
using standin::Router;

namespace {

const std::string kToken = "good-token";
const std::string kAdminKey = "the-runs-admin-key";
constexpr int kPort = 8787;

httplib::Request makeRequest(const std::string& method, const std::string& path, const std::string& body = {},
    const std::string& token = {}, const std::string& peer = "127.0.0.1")
{
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.body = body;
    request.remote_addr = peer;
    if (!token.empty())
        request.set_header("authorization", token);
    return request;
}

QJsonObject json(const httplib::Response& response)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(response.body)).object();
}

// A router with one route of each access kind; handlers echo what they were given.
class RouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        router.setAuthenticator([](const std::string& token) -> std::optional<std::int64_t> {
            if (token == kToken)
                return 42;
            return std::nullopt;
        });
        auto echo = [](const ApiRequest& request, httplib::Response& response) {
            QJsonObject query;
            for (const auto& [name, value] : request.query)
                query[QString::fromStdString(name)] = QString::fromStdString(value);
            QJsonObject answer { { "id", QString::fromStdString(request.param("id")) },
                { "user", static_cast<qint64>(request.userId) }, { "body", request.body }, { "query", query } };
            response.status = 200;
            response.set_content(QJsonDocument(answer).toJson().toStdString(), "application/json");
        };
        router.add("GET", "/things/:id", { Access::Public }, echo);
        router.add("DELETE", "/things/:id", { Access::Public }, echo);
        router.add("POST", "/mine/:id/detail", { Access::User }, echo);
        router.add("GET", "/open/:id", { Access::UserOrGuest }, echo);
        router.add("POST", "/__admin/thing", { Access::Admin }, echo);
        router.setAdminKey(kAdminKey);
    }

    httplib::Response dispatch(const httplib::Request& request)
    {
        httplib::Response response;
        router.dispatch(request, response);
        return response;
    }

    Router router;
};

} // namespace

TEST_F(RouterTest, EveryRefusalHasTheErrorShape)
{
    struct Case
    {
        const char* name;
        httplib::Request request;
        int status;
        const char* mentions;
    };
    const Case cases[] = {
        { "unknown path", makeRequest("GET", "/nothing/here"), 404, "/nothing/here" },
        { "trailing slash is another path", makeRequest("GET", "/things/7/"), 404, "" },
        { "empty parameter", makeRequest("GET", "/things/"), 404, "" },
        { "wrong method", makeRequest("POST", "/things/7"), 405, "DELETE, GET" },
        { "no token", makeRequest("POST", "/mine/1/detail"), 401, "required" },
        { "unknown token", makeRequest("POST", "/mine/1/detail", {}, "bad-token"), 401, "Invalid" },
        { "token with a scheme word", makeRequest("POST", "/mine/1/detail", {}, "Bearer " + kToken), 401, "" },
        // A route open to guests still refuses a token it does not know: that session is over.
        { "unknown token where guests may come", makeRequest("GET", "/open/1", {}, "bad-token"), 401, "Invalid" },
        { "broken JSON", makeRequest("POST", "/mine/1/detail", "{\"a\":", kToken), 400, "not valid JSON" },
        { "JSON list", makeRequest("POST", "/mine/1/detail", "[1, 2]", kToken), 400, "JSON object" },
        { "admin from another host", makeRequest("POST", "/__admin/thing", {}, {}, "192.168.1.20"), 403, "loopback" },
        { "admin without the key", makeRequest("POST", "/__admin/thing"), 403, "admin key" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const httplib::Response response = dispatch(c.request);
        EXPECT_EQ(response.status, c.status);
        const QJsonObject body = json(response);
        EXPECT_EQ(body.value("success"), QJsonValue(false));
        EXPECT_EQ(body.value("status"), QJsonValue(QString::number(c.status)));
        EXPECT_TRUE(body.value("error").toString().contains(c.mentions)) << response.body;
        EXPECT_NE(response.get_header_value("Content-Type").find("application/json"), std::string::npos);
    }
    EXPECT_EQ(dispatch(makeRequest("POST", "/things/7")).get_header_value("Allow"), "DELETE, GET");
}

// What a page in a local browser can send (a form or text/plain post, a request under a rebound name)
// never reaches an admin handler: it wants the run's key, this server's own address and JSON.
TEST_F(RouterTest, AdminCallsWantTheKeyThisServersOwnHostAndJson)
{
    struct Case
    {
        const char* name;
        std::string host;
        std::optional<std::string> key;
        std::optional<std::string> type;
        std::string body;
        int status;
    };
    const std::string own = "127.0.0.1:" + std::to_string(kPort);
    const Case cases[] = {
        { "everything right", own, kAdminKey, "application/json", "{}", 200 },
        { "JSON with a character set", own, kAdminKey, "application/json; charset=utf-8", "{}", 200 },
        { "no body, no type", own, kAdminKey, std::nullopt, "", 200 },
        { "localhost", "localhost:" + std::to_string(kPort), kAdminKey, "application/json", "{}", 200 },
        { "IPv6 loopback", "[::1]:" + std::to_string(kPort), kAdminKey, "application/json", "{}", 200 },
        { "no key", own, std::nullopt, "application/json", "{}", 403 },
        { "a wrong key", own, "the-runs-admin-kex", "application/json", "{}", 403 },
        { "an empty key", own, "", "application/json", "{}", 403 },
        { "a rebound name", "attacker.example:" + std::to_string(kPort), kAdminKey, "application/json", "{}", 403 },
        { "a loopback name of another port", "127.0.0.1:9999", kAdminKey, "application/json", "{}", 403 },
        { "no port", "127.0.0.1", kAdminKey, "application/json", "{}", 403 },
        { "no host", "", kAdminKey, "application/json", "{}", 403 },
        { "a name that ends like one", "evil127.0.0.1:" + std::to_string(kPort), kAdminKey, "application/json", "{}",
            403 },
        { "text/plain", own, kAdminKey, "text/plain", "{}", 415 },
        { "a form", own, kAdminKey, "application/x-www-form-urlencoded", "closed=true", 415 },
        { "a body without a type", own, kAdminKey, std::nullopt, "{}", 415 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Request request = makeRequest("POST", "/__admin/thing", c.body);
        request.local_port = kPort;
        if (!c.host.empty())
            request.set_header("Host", c.host);
        if (c.key)
            request.set_header(standin::kAdminKeyHeader, *c.key);
        if (c.type)
            request.set_header("Content-Type", *c.type);
        const httplib::Response response = dispatch(request);
        EXPECT_EQ(response.status, c.status) << response.body;
        if (c.status != 200)
            EXPECT_EQ(json(response).value("success"), QJsonValue(false));
    }

    // Without a key the admin paths are not there at all.
    Router closed;
    closed.add("POST", "/__admin/thing", { Access::Admin }, [](const ApiRequest&, httplib::Response& response) {
        response.status = 200;
    });
    httplib::Request request = makeRequest("POST", "/__admin/thing", "{}");
    request.local_port = kPort;
    request.set_header("Host", own);
    request.set_header(standin::kAdminKeyHeader, "");
    request.set_header("Content-Type", "application/json");
    httplib::Response response;
    closed.dispatch(request, response);
    EXPECT_EQ(response.status, 404);
}

TEST_F(RouterTest, HandlersGetParametersTheirOwnQueryTheBodyAndTheTokensUser)
{
    httplib::Request request = makeRequest("POST", "/mine/abc/detail", R"({"user_id": 7, "name": "x"})", kToken);
    for (auto [name, value] : { std::pair { "search_token", "UUID" }, { "major_version", "1" }, { "minor_version", "" },
             { "maintenance_version", "3" }, { "page", "2" } })
        request.params.emplace(name, value);

    const httplib::Response response = dispatch(request);
    ASSERT_EQ(response.status, 200) << response.body;
    const QJsonObject answer = json(response);
    EXPECT_EQ(answer.value("id").toString(), "abc");
    // The caller is the token's user, whatever the body claims.
    EXPECT_EQ(answer.value("user").toInteger(), 42);
    EXPECT_EQ(answer.value("body").toObject().value("name").toString(), "x");
    EXPECT_EQ(answer.value("query").toObject(), (QJsonObject { { "page", "2" } }));

    // Where guests may come, a guest is user 0 and a token still names its user.
    EXPECT_EQ(json(dispatch(makeRequest("GET", "/open/1"))).value("user").toInteger(), 0);
    EXPECT_EQ(json(dispatch(makeRequest("GET", "/open/1", {}, kToken))).value("user").toInteger(), 42);

    // HEAD is served by the GET route; an empty body is an empty object, not an error.
    EXPECT_EQ(dispatch(makeRequest("HEAD", "/things/9")).status, 200);
    EXPECT_EQ(dispatch(makeRequest("POST", "/mine/1/detail", {}, kToken)).status, 200);
}

TEST(RouterRoles, AgentAndClientRoutesAnswerTheRoleBeforeReadingTheBody)
{
    const std::string agent = "agent-token";
    const std::string client = "client-token";
    Router router;
    router.setAuthenticator([&](const std::string& token) -> std::optional<std::int64_t> {
        if (token == agent)
            return 1;
        if (token == client)
            return 2;
        return std::nullopt;
    });
    int handled = 0;
    auto count = [&handled](const ApiRequest&, httplib::Response& response) {
        ++handled;
        response.status = 200;
    };
    router.add("POST", "/agents", { Access::Broker }, count);
    router.add("POST", "/clients", { Access::Client }, count);
    auto status = [&router](const std::string& path, const std::string& token, const std::string& body = "{}") {
        httplib::Response response;
        router.dispatch(makeRequest("POST", path, body, token), response);
        return response.status;
    };
    // Without a way to tell roles apart, both kinds of route refuse everyone.
    EXPECT_EQ(status("/agents", agent), 403);
    EXPECT_EQ(status("/clients", client), 403);
    EXPECT_EQ(handled, 0);

    router.setBrokerCheck([](std::int64_t userId) { return userId == 1; });
    struct Case
    {
        const char* path;
        std::string token;
        std::string body;
        int status;
    };
    const Case cases[] = {
        { "/agents", {}, "{}", 401 },
        { "/agents", "bad-token", "{}", 401 },
        { "/agents", client, "{}", 403 },
        { "/agents", client, "{broken", 403 }, // the body of a refused caller is never read
        { "/agents", agent, "{}", 200 },
        { "/agents", agent, "{broken", 400 },
        { "/clients", agent, "{}", 403 },
        { "/clients", client, "{}", 200 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(status(c.path, c.token, c.body), c.status) << c.path << ' ' << c.token << ' ' << c.body;
    EXPECT_EQ(handled, 2);

    // The table says who may call each route.
    const auto table = router.routeTable();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].pattern, "/agents");
    EXPECT_EQ(table[0].access, Access::Broker);
    EXPECT_EQ(table[1].access, Access::Client);
}

TEST(RouterAddresses, OnlyLoopbackPeersCountAsLoopback)
{
    struct Case
    {
        const char* address;
        bool loopback;
    };
    const Case cases[] = {
        { "127.0.0.1", true },
        { "127.1.2.3", true },
        { "::1", true },
        { "::ffff:127.0.0.1", true },
        { "10.0.0.1", false },
        { "128.0.0.1", false },
        { "::ffff:10.0.0.1", false },
        { "fe80::1", false },
        { "0.0.0.0", false },
        { "localhost", false }, // peers are numeric; a name is not trusted
        { "", false },
        { "127.0.0.1.evil", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(Router::isLoopbackAddress(c.address), c.loopback);
    }
}
