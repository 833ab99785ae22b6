#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

namespace standin {

// Test administration under "/__admin/" (Access::Admin: only with the run's admin key):
//   POST   /__admin/users   record fields + "password" → {"user": record, "authentication_token": token}
//   GET    /__admin/faults  → {"faults": {path: fault}, "held": {request path: requests held by a delay now}}
//   POST   /__admin/faults  {"path", "delay_ms", "status", "garble", "drop"} → {"success": true, "faults": …, "held": …}
//   DELETE /__admin/faults  → {"success": true, "faults": {}}
void registerAdminEndpoints(Router& router, ServerContext& context);

} // namespace standin
