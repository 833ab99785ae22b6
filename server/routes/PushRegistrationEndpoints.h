#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

namespace standin {

// The push-registration service, which the app reaches at its own base URL (the app's setting
// "APIRootPushURL"; point it at "<stand-in>/push"). It registers the device for the caller, the user
// of the token the request carries (401 without one); the body's "user_id" is never taken for it.
//   POST /push/token  {"token", "user_id", "push_type" ("silent" | "alert"), "device_id"}, all texts
//                     → {"success": "true"}; a token that is not lower-case hexadecimal is refused
//                     with {"success": "false"}; a body that lacks a member is a 400. A user's new
//                     registration of a device replaces that user's earlier one, no one else's.
//   GET  /__admin/push/registrations → {"registrations": [...]}, one per user and device, newest last,
//                     each with the caller's id as "user_id" and what the request carried besides its
//                     body ("authorization", "query").
void registerPushRegistrationEndpoints(Router& router, ServerContext& context);

} // namespace standin
