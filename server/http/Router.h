#pragma once

#include <QJsonObject>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace standin {

struct RequestHead;

// Who may call a route. Every route declares one; what is the caller's own (a search, a tag, a
// client) the handler still checks, answering 404 for another user's.
enum class Access {
    Public,
    User, // an "authorization" header holding a known token; the caller is that token's user
    // Open to guests (no "authorization" header: userId 0); a token that comes must be known, as for
    // User, so a stale session is told so instead of being served as a guest.
    UserOrGuest,
    Broker, // as User, and the user is an agent; anyone else is refused with 403
    Client, // as User, and the user is not an agent (an agent is refused with 403)
    // The test fixture's: absent unless the router has an admin key; then a loopback peer only, with
    // the key in kAdminKeyHeader, this server's own address as its Host and any body as JSON (what a
    // page in a browser cannot send).
    Admin,
};

// The header that carries the admin key.
inline constexpr const char* kAdminKeyHeader = "X-Veltmoor-Admin-Key";

const char* accessName(Access access);

// What one request may ask of the server, whatever it sends: the work and memory of an answer grow
// with the lists it names, so every list has a bound above anything the app sends (at most one entry
// for each listing of the market, whose sample is 20,000), and a JSON body one above any the app
// sends (a list of that many ids is some 150 KB). Uploads (raw bodies) and the loopback fixtures'
// paths keep the server's whole body limit.
inline constexpr std::size_t kMaxListItems = 50000;
inline constexpr std::size_t kMaxJsonBodyBytes = 2 * 1024 * 1024;

// Why `json` names more than `maxItems` members in one list (an array, or an object, which the app
// also sends lists as, keyed by position), in the error's words; nothing when none does. It reads
// the text once without building anything, so it can run before the body is parsed; text that is
// not JSON is left to the parser to refuse.
std::optional<std::string> listOverLimit(std::string_view json, std::size_t maxItems = kMaxListItems);


// A request as a handler sees it.
struct ApiRequest
{
    const httplib::Request& http;
    std::map<std::string, std::string> pathParams; // ":id" segments, already percent-decoded
    // The endpoint's own query items: the items every client request carries ("search_token"
    // and the version items) are left out.
    std::multimap<std::string, std::string> query;
    QJsonObject body; // the JSON object sent, empty when no body came (or the route reads it raw)
    std::int64_t userId = 0; // the token's user, for Access::User routes; 0 for a guest
    // The caller and their stored record, once a handler has looked them up (several parts of one answer
    // ask who is calling).
    mutable std::optional<std::optional<std::int64_t>> knownCaller;
    mutable std::optional<std::optional<QJsonObject>> knownCallerDocument;

    std::string param(const std::string& name) const;
    // "http://host:port" as the client reached us (the Host header when it is well formed,
    // else the local address), for addresses the answer points back to.
    std::string origin() const;
    std::optional<std::string> queryValue(const std::string& name) const;
};

// A small router over httplib: method and path patterns with ":name" segments, access checks,
// JSON bodies, and the error shape for everything that does not reach a handler (unknown path
// 404, wrong method 405, bad JSON 400, missing or unknown token 401, a refused admin call 403 or 415).
class Router
{
public:
    using Handler = std::function<void(const ApiRequest&, httplib::Response&)>;
    // The user id a token belongs to, if any.
    using Authenticator = std::function<std::optional<std::int64_t>(const std::string& token)>;
    // Whether a user is an agent, for the Broker and Client routes.
    using BrokerCheck = std::function<bool(std::int64_t userId)>;

    // There is no default rule: a route says who may call it, or it does not compile.
    struct RouteOptions
    {
        RouteOptions(Access access, bool jsonBody = true)
            : access(access)
            , jsonBody(jsonBody)
        {
        }
        Access access;
        bool jsonBody; // false: the handler reads the raw body (an upload)
    };

    struct RouteInfo
    {
        std::string method;
        std::string pattern;
        Access access;
        bool jsonBody = true;
    };

    void setAuthenticator(Authenticator authenticator) { m_authenticator = std::move(authenticator); }
    // Without one, Broker and Client routes refuse everyone.
    void setBrokerCheck(BrokerCheck check) { m_isBroker = std::move(check); }
    // The key an Admin route wants; without one (or with an empty one) those routes do not exist.
    void setAdminKey(std::string key) { m_adminKey = std::move(key); }

    // `pattern` is a path such as "/api/users/:id/image_url". Routes are added before serving
    // starts; the table is read without a lock.
    void add(const std::string& method, const std::string& pattern, RouteOptions options, Handler handler);

    // Answers one request.
    void dispatch(const httplib::Request& request, httplib::Response& response) const;
    // What a request's head settles before its body is read: the most the body may take
    // (kMaxJsonBodyBytes for a route that reads JSON, else no bound of the router's), and for a route
    // that reads its body raw (an upload) a caller it refuses (status and words; status 0 when the
    // request may go on), so that a refused caller's body is never read. A path no route has, and an
    // administration route's caller it refuses, are refused from the head too.
    struct HeadVerdict
    {
        std::size_t maxBodyBytes = kMaxJsonBodyBytes;
        int status = 0;
        std::string message;
    };
    HeadVerdict headVerdict(const RequestHead& head) const;
    // Whether the body of `request` is bounded by kMaxJsonBodyBytes (its route reads JSON and is no
    // fixture's), so that a longer one need not be kept while it is read; and the refusal's words.
    bool boundsBodyOf(const httplib::Request& request) const;
    static std::string jsonBodyTooLarge();

    // The method, path pattern and rule of every route, in the order they were added.
    std::vector<RouteInfo> routeTable() const;

    // The query items every request of the app carries, which no endpoint reads.
    static bool isCommonQueryItem(const std::string& name);
    static bool isLoopbackAddress(const std::string& address);
    // Whether a Host header names this server on a loopback name or address at `port` (a rebinding
    // page reaches a loopback peer under a name of its own).
    static bool isOwnHost(const std::string& host, int port);

private:
    struct Route
    {
        std::string method;
        std::vector<std::string> segments;
        RouteOptions options;
        Handler handler;
        std::string pattern;
        std::vector<int> ownRefusals; // its rows of routeRefusals()
    };
    static std::vector<std::string> split(const std::string& path);
    static bool match(
        const Route& route, const std::vector<std::string>& segments, std::map<std::string, std::string>& params);

    // Why a caller bringing `token` (empty when none came) may not call `route`, as a status and its
    // words (0 when they may), and the caller's user when the route has one.
    std::pair<int, std::string> callerRefusal(
        const Route& route, const std::string& token, std::optional<std::int64_t>& userId) const;
    // Why an admin call is refused, as its status and message; 0 when it may go on.
    std::pair<int, std::string> adminRefusal(const httplib::Request& request) const;

    std::vector<Route> m_routes;
    Authenticator m_authenticator;
    BrokerCheck m_isBroker;
    std::string m_adminKey;
};

} // namespace standin
