#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <QJsonObject>

#include <string>
#include <vector>

namespace standin {

// Fills an empty market (no listings yet) with a generated one around the app's map defaults:
// neighborhoods, buildings, listings of every kind, agents, open houses and histories. The same
// size always gives the same market. `size` is the number of listings (0: the full market).
// A market that already has listings is left as it is. `seeded`, when given, tells whether a
// market was stored.
bool seedSampleMarket(Database& database, int size, std::string& error, bool* seeded = nullptr);

// The listing and building photos the market's documents point at, drawn on request.
void registerPhotoEndpoints(Router& router, ServerContext& context);

// The market's own schema step: the neighborhoods (with their boundaries, groups and city).
std::vector<Migration> sampleMarketMigrations();

// Stored documents cannot know the host and port a client will reach the server on, so their
// photo addresses start with this placeholder origin; an answer replaces it with the request's
// origin (ApiRequest::origin()) through withPhotoOrigin().
inline constexpr const char* kSamplePhotoOrigin = "http://photos.sample-market.invalid";

// `document` with every text starting with kSamplePhotoOrigin (at any depth) re-rooted on `origin`.
QJsonObject withPhotoOrigin(const QJsonObject& document, const std::string& origin);

} // namespace standin
