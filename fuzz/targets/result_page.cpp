// A "/search/fetch" answer read into a page of results.
#include "RecordInvariants.h"

#include "Veltmoor/Search/SearchResults.h"

#include <QJsonArray>

// Reads an array answer into a page and, if there is one, requires totals of zero or more and a
// listing at every place before checkProperty reads it; a page without listings passes.
FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value || !value->isArray())
        return 0;
    const std::optional<SearchResults> page = SearchResults::fromAnswer(value->toArray());
    if (!page)
        return 0;
    FUZZ_CHECK(page->total >= 0);
    FUZZ_CHECK(page->totalPages >= 0);
    for (const auto& listing : page->properties) {
        FUZZ_CHECK(listing);
        fuzz::checkProperty(*listing);
    }
    return 0;
}
