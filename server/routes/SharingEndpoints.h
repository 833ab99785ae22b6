#pragma once

#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <vector>

namespace standin {

// listing links and listing-agent contact (recorded in the outbox).
void registerSharingEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> sharingMigrations();

} // namespace standin
