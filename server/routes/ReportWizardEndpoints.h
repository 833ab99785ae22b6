#pragma once

#include "store/Database.h"
#include "http/Router.h"
#include "market/ServerContext.h"

#include <QJsonObject>

#include <set>
#include <string>
#include <vector>

namespace standin {

// The report wizard: its definitions and the reports it produces.
//   GET  /api/report_wizard_configurations   signed-in users; query items are ignored → {"report_types":
//            [...], "report_data": {identifier: configuration}} from the definitions table, which every
//            start fills from the bundled report_wizard.json
//   POST /api/report_wizard/reports          brokers only (403); the wizard's report → 201 {"id": "<text>",
//            "created_at": "yyyy-MM-dd'T'HH:mm:ss.SSSZ", "report": <as stored>}; an identifier not served,
//            no item, or an item that is no listing or building the caller may see → 422; over 256 KB → 413
//   GET  /api/report_wizard/reports/:id      the same answer, to its owner only (404 for anyone else)
void registerReportWizardEndpoints(Router& router, ServerContext& context);
// The schema step these endpoints need (its version is reserved for them in Schema.cpp).
std::vector<Migration> reportWizardMigrations();

// Replaces the definitions table with the definitions document; false when it is no
// {"report_types": [...], "report_data": {...}} object (the table then stays as it was).
bool storeReportWizardDefinitions(Database& db, const QJsonObject& definitions);

inline constexpr std::size_t kMaxReportBodyBytes = 256 * 1024;

// What a report body names: the configuration and the items, or why it is refused.
struct ReportBody
{
    std::string identifier;
    std::vector<std::int64_t> itemIds; // in body order, each once
    int status = 0; // 0 when the body reads; else the refusal's status
    std::string error;
};

// Reads a report body: "identifier" must be one of `served`; the items are the ids of "listings"
// (texts or numbers) and the "id" of each "listing_edit" entry, and there must be at least one.
ReportBody readReportBody(const QJsonObject& body, const std::set<std::string>& served);

} // namespace standin
