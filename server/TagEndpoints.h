#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <vector>

namespace standin {

// the tag endpoints.
void registerTagEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> tagMigrations();

} // namespace standin
