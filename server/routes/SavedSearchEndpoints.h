#pragma once

#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <vector>

namespace standin {

// The saved-search endpoints: each user's search states, saved or not, always the token's user's own
// (an id of another user's state answers 404, as an unknown one does; "user_id" in bodies is ignored).
// A guest's state belongs to nobody: no call reads, saves over, renames or deletes it.
//   GET    /api/favorites/searches?current_page&page_size&order&sort_by
//              → {"searches": [list items], "total": number of saved searches}
//   GET    /api/search/state?new_search=true  → a new unsaved state with the default criteria; open
//              to guests (no "authorization"), whose state is stored without an owner
//   GET    /api/search/state/:id             → the state
//   PUT    /api/search/state/:id             save body → the state as stored
//   DELETE /api/search/state/:id             → {"response": "success"}
//   POST   /api/search/state/:id/save_as     save body → {"id": new state}; the path's state (the
//              caller's own or a guest's, left as it is) is only where the app saved from
//   POST   /search/rename_saved_search       {"name", "id"} → {"response": "success"}
//   POST   /api/search/state/alert           {"search_state": {"id", "alert"}} → {"alert": bool}
// Test administration (loopback only):
//   POST   /__admin/searches  {"user_id", "states": [state fields]} → {"ids": [...]}
//   GET    /__admin/searches?user_id=N → {"states": [rows with "user_id", "is_saved", "alert"]};
//              user_id=none lists the guests' states
void registerSavedSearchEndpoints(Router& router, ServerContext& context);
// Three saved searches for a demo account made by the first seed, so its list is not empty on a first
// run: one with alerts on, one drawn as a custom boundary. False with a reason when one cannot be stored.
bool seedDemoSavedSearches(Database& database, std::int64_t userId, std::string& error);
// The schema steps these endpoints need (their versions are reserved for them in Schema.cpp).
std::vector<Migration> savedSearchMigrations();

} // namespace standin
