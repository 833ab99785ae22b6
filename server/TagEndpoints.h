#pragma once

#include "Database.h"
#include "MarketSearch.h"
#include "Router.h"
#include "ServerContext.h"

#include <QJsonArray>

#include <cstdint>
#include <vector>

namespace standin {

// the tag endpoints.
void registerTagEndpoints(Router& router, ServerContext& context);
// The tags `userId` has put on building `buildingId`, as the tag endpoints write them (their counts
// over what `visibility` lets the caller see); none for a guest (user 0).
QJsonArray userTagsOnBuilding(
    Database& db, const MarketSearch::Visibility& visibility, std::int64_t userId, std::int64_t buildingId);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> tagMigrations();

} // namespace standin
