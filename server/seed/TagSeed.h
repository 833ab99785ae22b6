#pragma once

#include "store/Database.h"

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// The demo account's tags on the sample market: a few of its own on listings and buildings, one carrying
// more than a page of items, a system tag with none, and, for the agent, one shared with the demo client
// (`clientId`). Only for an account made now: one that exists keeps what its user made of its tags.
bool seedDemoTags(Database& database, std::int64_t userId, bool isAgent, std::optional<std::int64_t> clientId,
    std::string& error);

} // namespace standin
