#pragma once

#include "store/Database.h"
#include "store/UserStore.h"

#include <cstdint>
#include <string>

namespace standin {

// The demo agent's clients and groups, the demo client's agents and three discussions between the two
// demo accounts, so the people and discussion screens show something on a fresh stand-in. Only for
// accounts made by this seed: accounts that exist keep what their users made.
bool seedDemoPeople(Database& database, UserStore& users, std::int64_t agentId, std::int64_t clientId, std::string& error);

} // namespace standin
