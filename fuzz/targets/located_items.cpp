// A "/search/fetchall" answer read into the located results of a map.
#include "FuzzSupport.h"

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapPropertyList.h"

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value)
        return 0;
    const std::shared_ptr<MapPropertyList> list = APIClient::locatedItemsFromAnswer(*value);
    if (!list)
        return 0;
    FUZZ_CHECK(list->totalEntriesCount && *list->totalEntriesCount >= 0);
    FUZZ_CHECK(list->locationItems);
    for (const auto& item : *list->locationItems) {
        FUZZ_CHECK(item);
        FUZZ_CHECK(!item->itemLocation || item->itemLocation->isValid());
    }
    return 0;
}
