#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <vector>

namespace standin {

// the saved-search endpoints.
void registerSavedSearchEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> savedSearchMigrations();

} // namespace standin
