#include "SampleMarket.h"

namespace standin {

bool seedSampleMarket(Database&, int, std::string&) { return true; }

void registerPhotoEndpoints(Router&, ServerContext&) { }

} // namespace standin
