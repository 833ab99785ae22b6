#include "SharingEndpoints.h"

namespace standin {

void registerSharingEndpoints(Router&, ServerContext&) { }

std::vector<Migration> sharingMigrations()
{
    return {};
}

} // namespace standin
