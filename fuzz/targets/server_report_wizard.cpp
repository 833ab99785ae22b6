// The stand-in's reader of the report wizard's report body, given the input as JSON.
#include "FuzzSupport.h"

#include "routes/ReportWizardEndpoints.h"

#include <QJsonDocument>

#include <algorithm>

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The body as the stand-in reads it (the app's own JSON reader is not part of the server).
    const QJsonDocument document = QJsonDocument::fromJson(fuzz::bytes(data, size));
    if (!document.isObject())
        return 0;
    static const std::set<std::string> served { "cma_sale", "cma_rental", "building_comparison", "showing_sheet" };
    const standin::ReportBody read = standin::readReportBody(document.object(), served);
    if (read.status == 0) {
        FUZZ_CHECK(served.count(read.identifier) == 1);
        FUZZ_CHECK(!read.itemIds.empty());
        for (const std::int64_t id : read.itemIds)
            FUZZ_CHECK(id > 0);
        std::vector<std::int64_t> sorted = read.itemIds;
        std::sort(sorted.begin(), sorted.end());
        FUZZ_CHECK(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
    } else {
        FUZZ_CHECK(read.status == 422);
        FUZZ_CHECK(!read.error.empty());
    }
    return 0;
}
