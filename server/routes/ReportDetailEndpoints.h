#pragma once

#include "http/Router.h"
#include "market/ServerContext.h"

namespace standin {

// The market-report calls beside the visual reports themselves:
//   POST /report/details       a detail query (DetailQuery.h) run over the market: {"title", "hits":
//                              {"total", "hits": [{"fields": {name: [value]}}]}}, 1000 hits a page
//   POST /report/details.pdf   agents only: the same list mailed to the caller (recorded in the outbox)
//   POST /report/email         {"email", "cc", "id"}: the caller's own visual report mailed to "email"
//   GET  /api/chart_selections the chart catalogue: empty until the stand-in has one
//   POST /api/report/fetch     a chart definition and "state": an empty chart until the stand-in draws
//                              charts
void registerReportDetailEndpoints(Router& router, ServerContext& context);

} // namespace standin
