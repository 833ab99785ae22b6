#pragma once

#include "store/Database.h"
#include "seed/DemoAccounts.h"
#include "http/Router.h"
#include "market/ServerContext.h"
#include "store/UserStore.h"

#include <optional>
#include <string>
#include <vector>

namespace standin {

// Sign-up, sign-in (password and identity provider), password reset and the service-closed check.
// A closed service answers every sign-in and sign-up with its notice instead.
void registerAccountEndpoints(Router& router, ServerContext& context);
// The schema step of these endpoints (version 6): the service's closed notice.
std::vector<Migration> accountMigrations();

// The account the local identity provider's token stands for (the token is a setting of the server).
inline constexpr const char* kLocalIdentityEmail = "test.user@example.com";
inline constexpr const char* kLocalIdentityName = "Test User";

// Where a generated demo password is kept: beside the database ("<db>.demo-password"); empty for
// an in-memory database.
std::string demoPasswordPath(const std::string& databasePath);

// Creates the demo accounts that are missing. Their password is `configuredPassword` when one is
// given; otherwise the one kept at `passwordPath`, or, when there is none yet, a new readable
// random one, written there readable by the owner only. False with a reason when an account or the
// password file cannot be made.
bool seedDemoAccounts(Database& database, UserStore& users, const std::optional<std::string>& configuredPassword,
    const std::string& passwordPath, std::string& error);

// A random password of letters and digits easy to read out ("k7mq-x3vt-…"), without look-alikes.
std::string generateReadablePassword();

} // namespace standin
