#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

namespace standin {

// The tree of cities, neighborhood groups and neighborhoods: read by everyone, replaced by the test
// fixture. Its table is one of the sharing endpoints' schema steps.
void registerGeographyEndpoints(Router& router, ServerContext& context);

} // namespace standin
