#pragma once

#include "Router.h"
#include "ServerContext.h"

namespace standin {

// POST /api/user/show, GET /api/users/:id/image_url, GET /api/users/:id/picture.
void registerUserEndpoints(Router& router, ServerContext& context);

} // namespace standin
