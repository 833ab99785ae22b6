#include "Migrations.h"

#include "market/BuildingTypeahead.h"
#include "market/MarketSearch.h"
#include "market/PreparedMarket.h"
#include "routes/AccessRequestEndpoints.h"
#include "routes/AccountEndpoints.h"
#include "routes/ListingDraftEndpoints.h"
#include "routes/MarketEndpoints.h"
#include "routes/PeopleEndpoints.h"
#include "routes/ReportWizardEndpoints.h"
#include "routes/SavedSearchEndpoints.h"
#include "routes/SharingEndpoints.h"
#include "routes/TagEndpoints.h"
#include "routes/VisualReportEndpoints.h"
#include "seed/SampleMarket.h"
#include "store/Schema.h"

#include <algorithm>

namespace standin {

const std::vector<Migration>& schemaMigrations()
{
    // Versions 2, 3, 4, 5 and 6 belong to the market, the tags, sharing, the saved searches and the
    // accounts, 7 to the sample market, 8 to the market search, 9 to the market reports of saved searches,
    // 10 to the building typeahead, 11 to the saved searches again, 12 to the sample market again, 13 to
    // the building typeahead again, 14 to the clients, discussions and pictures and 15 to the report
    // wizard, 16 to the listing drafts, 17 and 18 to the tags again, 19 to the permission prompts' answers, 20 to the sample market again, 24 to the copies a start keeps of
    // what it works out from the market; each group keeps its steps beside its endpoints.
    static const std::vector<Migration> all = [] {
        std::vector<Migration> steps = coreMigrations();
        for (const auto& group : { marketMigrations(), tagMigrations(), sharingMigrations(), savedSearchMigrations(),
                 accountMigrations(), sampleMarketMigrations(), marketSearchMigrations(),
                 visualReportMigrations(), buildingTypeaheadMigrations(), peopleMigrations(),
                 reportWizardMigrations(), listingDraftMigrations(), accessRequestMigrations(),
                 preparedMarketMigrations() })
            steps.insert(steps.end(), group.begin(), group.end());
        std::sort(
            steps.begin(), steps.end(), [](const Migration& a, const Migration& b) { return a.version < b.version; });
        return steps;
    }();
    return all;
}

} // namespace standin
