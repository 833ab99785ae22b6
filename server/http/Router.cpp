/*
 * Matches each request to a registered route, checks the caller, the query and the body, and only
 * then runs the route's handler. Routes are tried in the order they were added, and the first
 * whose method and segments both fit is taken. A request can be judged twice: headVerdict decides
 * from the head what may be refused before the body is read, and dispatch repeats the caller's
 * check with the whole request in hand. Both go through split, match, callerRefusal and
 * adminRefusal, so they apply the same rules. The serving methods read the routes, the admin key
 * and the two callbacks without a lock, so all of these must be set before serving starts.
 */
#include "http/Router.h"

#include "http/HttpServer.h"

#include "http/JsonReply.h"
#include "http/RouteRefusals.h"
#include "http/TextRules.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonParseError>

#include <arpa/inet.h>
#include <sodium.h>

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>
#include <vector>

namespace standin {

// Counts separators with a stack of open lists, so each nesting level has its own count. With
// maxItems 2, "[1,2,3]" goes to 1 at the first digit, 2 at the first comma and 3 at the second,
// where the scan stops with the error.
std::optional<std::string> listOverLimit(std::string_view json, std::size_t maxItems)
{
    // Per open list: the members seen so far (separators + 1 once anything came).
    struct Open
    {
        std::size_t members = 0;
        // Tells a list that is still empty from one whose first member has begun. Commas count
        // only the members after the first, so "[]" stays at 0 and "[7]" reaches 1.
        bool any = false;
    };
    std::vector<Open> open;
    bool inString = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. Brackets and commas
            // inside strings must not be counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            // The opening quote is itself the start of a member, so it shares the first-member
            // check below.
            [[fallthrough]];
        default:
            if (!open.empty() && !open.back().any && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
                open.back().any = true;
                open.back().members = 1;
            }
            break;
        case '[':
        case '{':
            // A nested list is also a member of the list around it, so the parent is marked before
            // the new level is pushed and becomes back().
            if (!open.empty() && !open.back().any) {
                open.back().any = true;
                open.back().members = 1;
            }
            open.push_back({});
            break;
        case ']':
        case '}':
            // A closing bracket with nothing open is ignored here, as the text has not been parsed
            // yet and may be malformed.
            if (!open.empty())
                open.pop_back();
            break;
        case ',':
            // Refuses at the first comma past the bound, without reading the rest. A comma outside
            // any list is not counted.
            if (!open.empty() && ++open.back().members > maxItems)
                return "A list in the request holds more than " + std::to_string(maxItems) + " items";
            break;
        }
    }
    return std::nullopt;
}

const char* accessName(Access access)
{
    switch (access) {
    case Access::Public:
        return "Public";
    case Access::User:
        return "User";
    case Access::UserOrGuest:
        return "UserOrGuest";
    case Access::Broker:
        return "Broker";
    case Access::Client:
        return "Client";
    case Access::Admin:
        return "Admin";
    }
    // Every enumerator returns above, so this is reached only by a value cast from outside the
    // enum.
    return "?";
}

// An empty result means the route's pattern has no such name, since match never binds an empty
// segment.
std::string ApiRequest::param(const std::string& name) const
{
    auto found = pathParams.find(name);
    return found == pathParams.end() ? std::string() : found->second;
}

std::string ApiRequest::origin() const
{
    // The Host header is the client's own text and ends up in addresses, so only letters, digits
    // and the marks of a host and port pass, up to 255 characters. A slash, space or quote sends
    // it to the fallback.
    const std::string host = http.get_header_value("Host");
    const bool wellFormed = !host.empty() && host.size() < 256
        && host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-:[]")
            == std::string::npos;
    if (wellFormed)
        return "http://" + host;
    const bool v6 = http.local_addr.find(':') != std::string::npos;
    return "http://" + (v6 ? "[" + http.local_addr + "]" : http.local_addr) + ":" + std::to_string(http.local_port);
}

// An item sent with no value gives an empty string, not nullopt. For an item sent more than once
// this returns one of its values, so a handler that wants them all must walk the multimap itself.
std::optional<std::string> ApiRequest::queryValue(const std::string& name) const
{
    auto found = query.find(name);
    if (found == query.end())
        return std::nullopt;
    return found->second;
}

bool Router::isCommonQueryItem(const std::string& name)
{
    return name == "search_token" || name == "major_version" || name == "minor_version"
        || name == "maintenance_version";
}

bool Router::isLoopbackAddress(const std::string& address)
{
    in_addr v4 {};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1)
        return false;
    if (IN6_IS_ADDR_LOOPBACK(&v6))
        return true;
    // An IPv4 peer seen through an IPv6 socket.
    return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
}

bool Router::isOwnHost(const std::string& host, int port)
{
    // "name:port", "[v6]:port"; no port means 80.
    std::string name = host;
    std::string portText = "80";
    // Brackets are handled first because an IPv6 address holds colons of its own. "[::1]:8080"
    // closes at index 4, which gives port text "8080" and name "::1".
    if (name.starts_with('[')) {
        const size_t close = name.find(']');
        if (close == std::string::npos)
            return false;
        if (close + 1 < name.size()) {
            if (name[close + 1] != ':')
                return false;
            portText = name.substr(close + 2);
        }
        name = name.substr(1, close - 1);
    } else if (const size_t colon = name.rfind(':'); colon != std::string::npos) {
        portText = name.substr(colon + 1);
        name = name.substr(0, colon);
    }
    // Ports are compared as text, so "08080" or an empty port after the colon does not match 8080.
    if (portText != std::to_string(port))
        return false;
    return QString::fromStdString(name).toLower() == QLatin1String("localhost") || isLoopbackAddress(name);
}

std::pair<int, std::string> Router::adminRefusal(const httplib::Request& request) const
{
    // The checks run from the connection to the content, and the first that fails gives the
    // answer.
    if (!isLoopbackAddress(request.remote_addr))
        return { 403, "Administration is open to loopback clients only" };
    const std::string key = request.get_header_value(kAdminKeyHeader);
    // sodium_memcmp takes one length for both sides, so the sizes must be equal first; its time
    // does not depend on where the keys differ. An absent header would equal an empty m_adminKey,
    // which is why headVerdict and dispatch pass over Admin routes while no key is set.
    if (key.size() != m_adminKey.size() || sodium_memcmp(key.data(), m_adminKey.data(), key.size()) != 0)
        return { 403, "Administration needs this run's admin key" };
    if (!isOwnHost(request.get_header_value("Host"), request.local_port))
        return { 403, "Administration answers requests addressed to this server only" };
    // A body comes as JSON, and so says its type: a page's form or text/plain post cannot.
    if (!request.body.empty() || request.has_header("Content-Type")) {
        // Parameters after the semicolon are dropped and case is ignored, so "Application/JSON;
        // charset=utf-8" is accepted. A call with neither body nor Content-Type skips this check.
        const std::string type = QString::fromStdString(request.get_header_value("Content-Type"))
                                     .section(';', 0, 0)
                                     .trimmed()
                                     .toLower()
                                     .toStdString();
        if (type != "application/json")
            return { 415, "Administration takes JSON bodies (Content-Type: application/json) only" };
    }
    return { 0, {} };
}

// Empty segments are kept: "/a/b" gives "a" and "b", "/a/" gives "a" and "", and "/" gives one
// empty segment. A trailing slash therefore makes a different path. A path without a leading slash
// gives no segments.
std::vector<std::string> Router::split(const std::string& path)
{
    std::vector<std::string> segments;
    if (path.empty() || path.front() != '/')
        return segments;
    size_t start = 1;
    for (;;) {
        const size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return segments;
        start = slash + 1;
    }
}

void Router::add(const std::string& method, const std::string& pattern, RouteOptions options, Handler handler)
{
    // The route's rows are looked up once, here, by exact method and pattern. A pattern spelled
    // differently in routeRefusals() is not found, and the route's own refusals are then noted as
    // unlisted.
    std::vector<int> ownRefusals;
    for (const RouteRefusal& refusal : routeRefusals()) {
        if (refusal.method == method && refusal.pattern == pattern)
            ownRefusals.push_back(refusal.status);
    }
    m_routes.push_back(Route { method, split(pattern), options, std::move(handler), pattern, std::move(ownRefusals) });
}

// Patterns are rebuilt from their segments. Admin routes are listed even when no admin key is set.
std::vector<Router::RouteInfo> Router::routeTable() const
{
    std::vector<RouteInfo> table;
    for (const Route& route : m_routes) {
        std::string pattern;
        for (const std::string& segment : route.segments)
            pattern += "/" + segment;
        table.push_back(RouteInfo { route.method, pattern, route.options.access, route.options.jsonBody });
    }
    return table;
}

bool Router::match(
    const Route& route, const std::vector<std::string>& segments, std::map<std::string, std::string>& params)
{
    if (route.segments.size() != segments.size())
        return false;
    // Values are gathered in a local map, so params is untouched unless the whole path fits.
    std::map<std::string, std::string> found;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::string& expected = route.segments[i];
        // ":id" takes any one non-empty segment and stores it under "id". A literal must be equal,
        // case included. Since the first fitting route wins, "/x/new" has to be added before
        // "/x/:id" under the same method.
        if (!expected.empty() && expected.front() == ':') {
            if (segments[i].empty())
                return false;
            found[expected.substr(1)] = segments[i];
        } else if (expected != segments[i]) {
            return false;
        }
    }
    params = std::move(found);
    return true;
}

bool Router::boundsBodyOf(const httplib::Request& request) const
{
    const std::vector<std::string> segments = split(request.path);
    std::map<std::string, std::string> params;
    for (const Route& route : m_routes) {
        if (route.method == request.method && match(route, segments, params))
            return route.options.jsonBody && route.options.access != Access::Admin;
    }
    // No route of this method: a path no route takes was answered 404 from its head, so this is a path
    // another method takes, whose body is read to the JSON bound before its 405.
    return true;
}

std::pair<int, std::string> Router::callerRefusal(
    const Route& route, const std::string& token, std::optional<std::int64_t>& userId) const
{
    const Access access = route.options.access;
    // On a Public route the token is not looked at, so a stale one does no harm and userId stays
    // empty. A guest is let through only when no token came at all.
    if (access == Access::Public || access == Access::Admin || (token.empty() && access == Access::UserOrGuest))
        return { 0, {} };
    if (token.empty())
        return { 401, "Authentication required" };
    // Without an authenticator every token is unknown and gets 401. userId is filled before the
    // role check, so it may be set even when the result is a 403.
    userId = m_authenticator ? m_authenticator(token) : std::nullopt;
    if (!userId)
        return { 401, "Invalid authentication token" };
    // The role is decided before the body is read, so a refused caller learns nothing from the
    // validation of what they sent and changes nothing.
    if (access == Access::Broker || access == Access::Client) {
        const bool wantsBroker = access == Access::Broker;
        // One comparison serves both rules: an agent gives true, which differs from the false a
        // Client route wants, and a client gives false where a Broker route wants true.
        if (!m_isBroker || m_isBroker(*userId) != wantsBroker)
            return { 403, wantsBroker ? "Only agents may do this" : "Only clients may do this" };
    }
    return { 0, {} };
}

Router::HeadVerdict Router::headVerdict(const RequestHead& head) const
{
    const std::vector<std::string> segments = split(head.path);
    const std::string asked = head.method == "HEAD" ? "GET" : head.method;
    std::map<std::string, std::string> params;
    bool pathKnown = false;
    for (const Route& route : m_routes) {
        if (route.options.access == Access::Admin && m_adminKey.empty())
            continue;
        if (!match(route, segments, params))
            continue;
        // Remembers that the path exists under some method, which separates the 404 below from a
        // 405 that dispatch will give.
        pathKnown = true;
        if (route.method != asked)
            continue;
        HeadVerdict verdict;
        if (route.options.access == Access::Admin) {
            // The administration's caller is checked before a byte of its body is read, as every
            // other caller is: a guest's body to an admin path is never read.
            httplib::Request request;
            request.remote_addr = head.remoteAddress;
            request.local_port = head.localPort;
            for (const auto& [name, value] : head.headers)
                request.headers.emplace(name, value);
            // adminRefusal only asks whether the body is empty, so one space is enough to have the
            // Content-Type checked before the real body arrives.
            if (head.hasBody)
                request.body = " ";
            std::tie(verdict.status, verdict.message) = adminRefusal(request);
            verdict.maxBodyBytes = std::numeric_limits<std::size_t>::max();
            return verdict;
        }
        // The default verdict lets the body be read up to the JSON bound. The caller of such a
        // route is checked in dispatch.
        if (route.options.jsonBody)
            return verdict;
        verdict.maxBodyBytes = std::numeric_limits<std::size_t>::max();
        // Only the refusal matters here; dispatch looks the user up again for the handler.
        std::optional<std::int64_t> userId;
        std::tie(verdict.status, verdict.message) = callerRefusal(route, head.header("authorization").value_or(std::string()), userId);
        return verdict;
    }
    // No route at all: refused from the head, nothing of the body read. (A path another method
    // takes is answered 405 with the methods it takes, once its body, bounded, is read.)
    if (!pathKnown)
        return HeadVerdict { 0, 404, "No such endpoint: " + head.method + " " + head.path };
    return {};
}

std::string Router::jsonBodyTooLarge()
{
    // 2 * 1024 * 1024 bytes divided by 1024 reads as "over 2048 KB".
    return "The request body is over " + std::to_string(kMaxJsonBodyBytes / 1024) + " KB of JSON";
}

void Router::dispatch(const httplib::Request& request, httplib::Response& response) const
{
    const std::vector<std::string> segments = split(request.path);
    const std::string method = request.method == "HEAD" ? "GET" : request.method;
    const Route* chosen = nullptr;
    std::map<std::string, std::string> params;
    // A set, so the Allow header names each method once and in sorted order: routes for POST and
    // GET give "GET, POST".
    std::set<std::string> allowed;
    for (const Route& route : m_routes) {
        // Without a key the administration routes are not there at all.
        if (route.options.access == Access::Admin && m_adminKey.empty())
            continue;
        std::map<std::string, std::string> routeParams;
        if (!match(route, segments, routeParams))
            continue;
        if (route.method == method) {
            chosen = &route;
            params = std::move(routeParams);
            break;
        }
        allowed.insert(route.method);
    }
    if (!chosen) {
        if (allowed.empty()) {
            sendError(response, 404, "No such endpoint: " + request.method + " " + request.path);
            return;
        }
        std::string allow;
        for (const std::string& m : allowed)
            allow += (allow.empty() ? "" : ", ") + m;
        response.set_header("Allow", allow);
        sendError(response, 405, request.method + " is not allowed on " + request.path + "; use " + allow);
        return;
    }

    // The request is held by reference and api lives only for this call, so a handler must copy
    // whatever it needs later.
    ApiRequest api { request, std::move(params), {}, {}, 0 };
    switch (chosen->options.access) {
    case Access::Public:
        break;
    case Access::Admin:
        if (const auto [status, reason] = adminRefusal(request); status != 0) {
            sendError(response, status, reason);
            return;
        }
        break;
    case Access::User:
    case Access::UserOrGuest:
    case Access::Broker:
    case Access::Client: {
        // The bare token, no scheme word; the caller is whoever the token belongs to.
        std::optional<std::int64_t> userId;
        if (const auto [status, reason] = callerRefusal(*chosen, request.get_header_value("authorization"), userId);
            status != 0) {
            sendError(response, status, reason);
            return;
        }
        // A guest has no user: userId stays 0 and knownCaller stays unset.
        if (userId) {
            api.userId = *userId;
            api.knownCaller = userId;
        }
        break;
    }
    }

    // The common items are left out before the character check. Each other item is wrapped as a
    // one-member JSON object, so the query passes through the same check as the body, and the
    // first refused item ends the request.
    for (const auto& [name, value] : request.params) {
        if (isCommonQueryItem(name))
            continue;
        // No text a route keeps or mails may carry control characters or direction overrides, whether it
        // comes in the query or the body: refused here for every route, before any handler sees it.
        if (const auto refused
            = refusedCharacterIn(QJsonObject { { QString::fromStdString(name), QString::fromStdString(value) } })) {
            sendError(response, 400, "The query item " + *refused);
            return;
        }
        api.query.emplace(name, value);
    }

    // An empty body is no error on a JSON route: api.body is then an empty object, and the handler
    // must cope with missing members. For a raw route api.body is empty too, and the handler reads
    // http.body.
    if (chosen->options.jsonBody && !request.body.empty()) {
        // A parsed body takes many times its text: its size and its lists are bounded before it is
        // parsed (the fixtures' paths excepted).
        if (chosen->options.access != Access::Admin) {
            // A body of exactly the bound passes. The size is checked before the lists, which
            // keeps the scan itself bounded.
            if (request.body.size() > kMaxJsonBodyBytes) {
                sendError(response, 413, jsonBodyTooLarge());
                return;
            }
            if (const auto tooLong = listOverLimit(request.body)) {
                sendError(response, 413, *tooLong);
                return;
            }
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            sendError(response, 400,
                "The request body is not valid JSON: " + parseError.errorString().toStdString() + " at offset "
                    + std::to_string(parseError.offset));
            return;
        }
        // Valid JSON may still be an array, such as "[1,2]", but handlers receive a QJsonObject.
        if (!document.isObject()) {
            sendError(response, 400, "The request body must be a JSON object");
            return;
        }
        api.body = document.object();
        if (const auto refused = refusedCharacterIn(api.body)) {
            sendError(response, 400, "The request body's member " + *refused);
            return;
        }
    }

    // Each refusal above has already returned, so the status examined below is the handler's own.
    // With a row for 409, an answer of 409 goes unnoted, while a 422 without a row is noted.
    chosen->handler(api, response);
    // A refusal of the route's own that its rows of routeRefusals() leave out is noted (docs/API.md would
    // not say it); the answer goes as it is.
    if (response.status >= 400 && chosen->options.access != Access::Admin && !isCommonRefusal(response.status)
        && std::find(chosen->ownRefusals.begin(), chosen->ownRefusals.end(), response.status)
            == chosen->ownRefusals.end()) {
        noteUnlistedRefusal({ chosen->method, chosen->pattern, response.status,
            parseObjectText(response.body).value("error").toString().toStdString() });
    }
}

} // namespace standin
