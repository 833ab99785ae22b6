#pragma once

#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <vector>

namespace standin {

// The app's own permission pre-prompts (location "pre-geo", notifications "pre-push"), open to guests:
//   GET  /api/access_requests/show_pre?r_type=<type>&vendor_id=<id>
//        → {"show_pre": bool}. Either type is true until that vendor identifier answered a prompt of
//        the same type; any other type is false. An empty vendor identifier is one identifier like any
//        other. Without "r_type": 400.
//   POST /api/access_requests/add  {"access_request": {"r_type", "vendor_id", "result" (Boolean),
//        "device_type"}} → {"success": true}; kept with the signed-in user when a known token came.
//        Without "access_request" or "r_type", or with a "result" that is not a Boolean: 400.
//   POST /__admin/access_requests/show_pre {"r_type", "vendor_id", "show_pre"} sets the answer for
//        that pair (a null "show_pre" lifts it); GET /__admin/access_requests → {"requests": [...]},
//        every answer recorded, oldest first.
void registerAccessRequestEndpoints(Router& router, ServerContext& context);
// The answers devices gave are kept in the database, so they outlive a restart.
std::vector<Migration> accessRequestMigrations();

} // namespace standin
