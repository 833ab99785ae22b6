#pragma once

#include "Database.h"
#include "Router.h"
#include "ServerContext.h"

#include <vector>

namespace standin {

// Sign-up, sign-in (password and identity provider), password reset and the service-closed check.
void registerAccountEndpoints(Router& router, ServerContext& context);
// The schema steps these endpoints need (version 6 is reserved for them in Schema.cpp).
std::vector<Migration> accountMigrations();

} // namespace standin
