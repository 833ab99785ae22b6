/*
 * Adds no routes and no schema steps: both functions do nothing.
 */
#include "TagEndpoints.h"

namespace standin {

void registerTagEndpoints(Router&, ServerContext&) { }

std::vector<Migration> tagMigrations()
{
    return {};
}

} // namespace standin
