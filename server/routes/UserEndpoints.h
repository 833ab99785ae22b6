#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

namespace standin {

// POST /api/user/show, GET /api/users/:id/image_url, GET /api/users/:id/picture.
void registerUserEndpoints(Router& router, ServerContext& context);

} // namespace standin
