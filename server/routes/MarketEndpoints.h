#pragma once

#include "store/Database.h"
#include "market/MarketSearch.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <string>
#include <vector>

namespace httplib {
struct Response;
} // namespace httplib

namespace standin {

struct ApiRequest;

// Sends `text`, a JSON answer carrying market documents, with their sample photo addresses rooted on
// the origin the request came to, so that the photos load from this server. The text becomes the
// answer's body, rooted in place when it can be.
void sendMarketText(const ApiRequest& request, httplib::Response& response, std::string text);

// The stored listing `id` as JSON text for a caller who may see it: the listings it carries that the
// caller may not see taken out, and the keys only brokers read unless `broker`. Empty when it is not
// stored.
std::string listingTextForCaller(
    Database& db, const MarketSearch::Visibility& visibility, bool broker, std::int64_t id);

// GET/POST listings, buildings, search and the search index; the market's fixture paths under /__admin/.
void registerMarketEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> marketMigrations();

} // namespace standin
