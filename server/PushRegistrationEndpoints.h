#pragma once

#include "Router.h"
#include "ServerContext.h"

namespace standin {

// The push-registration service, which the app reaches at its own base URL (the app's setting
// "APIRootPushURL"; point it at "<stand-in>/push"). It is not the API: it takes no user token.
//   POST /push/token  {"token", "user_id", "push_type" ("silent" | "alert"), "device_id"}, all texts
//                     → {"success": "true"}; a token that is not lower-case hexadecimal is refused
//                     with {"success": "false"}; a body that lacks a member is a 400.
//   GET  /__admin/push/registrations → {"registrations": [...]}, one per device, newest last, each
//                     with what the request carried besides its body ("authorization", "query").
void registerPushRegistrationEndpoints(Router& router, ServerContext& context);

} // namespace standin
