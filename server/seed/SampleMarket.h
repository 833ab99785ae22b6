#pragma once

#include "store/Database.h"
#include "market/MarketSearch.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QDate>
#include <QJsonObject>

#include <optional>
#include <string>
#include <vector>

namespace standin {

// Fills an empty market (no listings yet) with a generated one around the app's map defaults:
// neighborhoods, buildings, listings of every kind, agents, open houses and histories. The same
// size always gives the same market. `size` is the number of listings (0: the full market).
// A market that already has listings is left as it is. `seeded`, when given, tells whether a
// market was stored.
bool seedSampleMarket(Database& database, int size, std::string& error, bool* seeded = nullptr);

// At the first seed: the demo agent joins the agents of a fixed choice of active listings, leaving
// every field a search reads as it was. False (with the reason) when the market cannot be changed.
bool assignDemoAgentListings(Database& database, std::string& error);
inline constexpr int kDemoAgentListingCount = 12;

// The day a sample market's open houses are laid out from when it is served on `today`: the market's own
// day (sampleMarketDay()), moved on by whole weeks to the last such day on or before `today`. A market is
// seeded with the open houses of its own day's weeks, and those days pass; the server moves them on by
// whole weeks as it starts, so that a market served months later (or kept that long) still has open houses
// to come, each on the weekday and at the hour it was given, and a market served in one week always shows
// the same ones.
QDate sampleOpenHouseDay(const QDate& today);

// Moves the stored open houses of the sample market on from the day they were laid out from (the market's
// day, at the seed) to sampleOpenHouseDay(today): their start and end times, their written day and the
// listing's "open_house_dates", by the same whole weeks, and records the new day. Nothing changes while the
// recorded day is that one already (or a later one: a clock set back moves nothing back). `moved`, when
// given, tells how many listings changed, and `stored` which, with the change counter before and after. The
// kept copy of the search's values moves on with them (MarketSearch::carryKeptCopy). False, and nothing
// changed, on an error.
bool keepSampleOpenHousesAhead(Database& database, const QDate& today, std::string& error, int* moved = nullptr,
    ListingsStored* stored = nullptr);

// The day the stored sample market's open houses are laid out from: the market's day until they are first
// moved on.
QDate sampleOpenHousesStoredDay(Database& database);

// The generation of the sample market's seeder, recorded with every market it stores. 2: a building
// lists no more homes at once than it has, each home once, block and lot follow the address, recorded
// sales come oldest first and the median trend is drawn by year. 3: a closed listing closes as its kind
// does (a sale sold, a rental rented). 4: a listing's price change is the last step of its own price
// history, which its status history shows ask by ask, and a closed listing's last step is its closing.
// 5: a building stands by a stretch of the map's street grid that its address's street names.
inline constexpr int kSampleMarketSeedVersion = 5;

// The seeder generation of the stored market: none while there is no market, 1 for a market seeded
// before generations were recorded. A market is never seeded again over its users' accounts, tags and
// discussions, so an older one stays as it is; the server says so when it starts (`staleMarketNotice`).
std::optional<int> sampleMarketSeedVersion(Database& database);
std::optional<std::string> staleMarketNotice(Database& database, const std::string& databasePath);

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
