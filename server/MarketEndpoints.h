#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <vector>

namespace standin {

// GET/POST listings, buildings, search and the search index; the market's fixture paths under /__admin/.
void registerMarketEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> marketMigrations();

} // namespace standin
