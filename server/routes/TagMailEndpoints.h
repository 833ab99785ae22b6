#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

namespace standin {

// The mail of the items of a selection of the caller's tags, recorded in the outbox.
void registerTagMailEndpoints(Router& router, ServerContext& context);

} // namespace standin
