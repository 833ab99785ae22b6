/*
 * Registers no routes and contributes no schema steps.
 */
#include "MarketEndpoints.h"

namespace standin {

void registerMarketEndpoints(Router&, ServerContext&) { }

std::vector<Migration> marketMigrations()
{
    return {};
}

} // namespace standin
