#include "SavedSearchEndpoints.h"

namespace standin {

void registerSavedSearchEndpoints(Router&, ServerContext&) { }

std::vector<Migration> savedSearchMigrations()
{
    return {};
}

} // namespace standin
