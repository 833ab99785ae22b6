// A search-index answer read into listings, in the slug form and in the identifier form (which
// also reads each hit's "_source" and the total).
#include "RecordInvariants.h"

#include "Veltmoor/Network/APIClient.h"

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value)
        return 0;
    for (const bool withSource : { false, true }) {
        qint64 total = 0;
        const auto listings = APIClient::listingsFromHits(*value, withSource, &total);
        if (!listings)
            continue;
        for (const auto& listing : *listings) {
            FUZZ_CHECK(listing);
            fuzz::checkProperty(*listing);
            fuzz::checkArchiveRoundTrip(*listing);
        }
    }
    return 0;
}
