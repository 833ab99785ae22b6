#pragma once

#include "store/Database.h"
#include "market/MarketSearch.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonArray>

#include <cstdint>
#include <map>
#include <vector>

namespace standin {

// the tag endpoints.
void registerTagEndpoints(Router& router, ServerContext& context);
// The tags `userId` has put on building `buildingId`, as the tag endpoints write them (their counts
// over what `visibility` lets the caller see); none for a guest (user 0).
QJsonArray userTagsOnBuilding(
    Database& db, const MarketSearch::Visibility& visibility, std::int64_t userId, std::int64_t buildingId);
// The tags `userId` reads (their own and those shared with them) on each of `listingIds` that carries
// any, by listing id, as the tag endpoints write them; none for a guest (user 0).
std::map<std::int64_t, QJsonArray> userTagsOnListings(Database& db, const MarketSearch::Visibility& visibility,
    std::int64_t userId, const std::vector<std::int64_t>& listingIds);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> tagMigrations();

} // namespace standin
