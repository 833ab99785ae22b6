#pragma once

#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <vector>

namespace standin {

// The market reports of saved searches, always of the token's user's own saved searches (another
// user's report or state answers 404, as an unknown one does):
//   POST   /api/visual_reports              {"name", "search_state_id"} → {"id": "<report id as text>"};
//              the state's answer then carries "visual_report": {"id"}; a second report of the same
//              state replaces the first and its tiles
//   POST   /api/visual_reports/:rid/tiles   a chart's parameters + whole "position" ≥ 0 → the tile with
//              "id", "position", "visual_report_id" and "data" (null); positions come in any order
//   GET    /api/visual_reports/:rid/tiles   → the tiles, by position
//   DELETE /api/visual_reports/:rid/tiles/:tileId → {"success": true}; the report's tile is gone
//   DELETE /api/visual_report/clear/:rid    → {"success": true}; the report's tiles are gone
void registerVisualReportEndpoints(Router& router, ServerContext& context);
// The schema step these endpoints need (its version is reserved for them in Schema.cpp).
std::vector<Migration> visualReportMigrations();

} // namespace standin
