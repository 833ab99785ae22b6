#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <string>

namespace standin {

// Fills an empty market (no listings yet) with a generated one around the app's map defaults:
// neighborhoods, buildings, listings of every kind, agents, open houses and histories. The same
// size always gives the same market. `size` is the number of listings (0: the full market).
// A market that already has listings is left as it is.
bool seedSampleMarket(Database& database, int size, std::string& error);

// The listing and building photos the market's documents point at, drawn on request.
void registerPhotoEndpoints(Router& router, ServerContext& context);

} // namespace standin
