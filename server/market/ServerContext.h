#pragma once

#include "store/Database.h"
#include "http/FaultTable.h"
#include "market/MarketSearch.h"
#include "store/PushHub.h"
#include "store/UserStore.h"

namespace standin {

// What endpoint groups share: the storage and the switches. Each group registers its routes
// with a function taking the router and this context.
struct ServerContext
{
    Database& database;
    UserStore& users;
    FaultTable& faults;
    MarketSearch& market; // searches, and who may see which listing
    // Tagged-items pages are made afresh for every request, keeping nothing between them.
    bool plainTaggedItems = false;
    // The identity provider's one accepted access token; empty: that sign-in is refused.
    std::string identityToken;
    // What the push service sends the devices of those a change concerns.
    PushHub& push;
};

} // namespace standin
