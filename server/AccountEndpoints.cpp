/*
 * Adds no routes and no schema steps; both functions are empty.
 */
#include "AccountEndpoints.h"

namespace standin {

void registerAccountEndpoints(Router&, ServerContext&) { }

std::vector<Migration> accountMigrations() { return {}; }

} // namespace standin
