#pragma once

#include <string>
#include <vector>

namespace standin {

class Router;

// What a route's handler may refuse, beside the answers every route may give. The router refuses
// before any handler runs (an unknown path 404, another method 405, a caller its rule turns away 401
// or 403, a body that does not parse or breaks the text rules 400, a body over its bound 413), and
// every handler may answer 400 (what was sent is malformed: the words name the member), 404 (what the
// request names is not there, or is not the caller's) and 500 (the server failed). Anything else a
// route answers at or past 400 is its own refusal and has its row here: docs/API.md is written from
// this table, and the router notes every answer a route gives that its rows leave out.
struct RouteRefusal
{
    const char* method;
    const char* pattern;
    int status;
    const char* when; // in the words of docs/API.md: what is refused, and the bound it passed
};

// Every route's own refusals, by path.
const std::vector<RouteRefusal>& routeRefusals();

// Whether any route may answer `status` (400, 404, 500).
bool isCommonRefusal(int status);

// An answer a route gave that its rows do not list: a refusal to add to the table, or a fault.
struct UnlistedRefusal
{
    std::string method;
    std::string pattern;
    int status = 0;
    std::string error;
};

// Every unlisted answer this process gave since it started or was last told to forget them (the tests
// read these), and noting one.
std::vector<UnlistedRefusal> unlistedRefusals();
void noteUnlistedRefusal(UnlistedRefusal refusal);
void forgetUnlistedRefusals();

// GET /__admin/refusals: the unlisted answers of the server process, for the tests that run it.
void registerRefusalEndpoints(Router& router);

} // namespace standin
