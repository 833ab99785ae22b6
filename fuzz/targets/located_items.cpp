// A "/search/fetchall" answer read into the located results of a map: from its decoded value, and
// straight from its text, which must give what the decoded value gives whenever it gives anything.
#include "FuzzSupport.h"

#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "platform/net/HttpTransport.h"

#include <cstring>

// Makes up to two lists from one text and runs checkList on each that exists. Once the direct
// reading gives a list, the decoded one must exist too, and both are compared index by index, so
// the order of the items counts. A list from the decoded value alone ends the run after its own
// check.
FUZZ_START_APPLICATION(false)

namespace {

// Two absent positions match, and an absent one never matches a present one. Present ones are
// compared byte by byte, so 0.0 and -0.0 differ although == calls them equal.
bool samePosition(const std::optional<platform::map::Coordinate>& a, const std::optional<platform::map::Coordinate>& b)
{
    if (!a || !b)
        return !a && !b;
    return std::memcmp(&a->latitude, &b->latitude, sizeof(double)) == 0
        && std::memcmp(&a->longitude, &b->longitude, sizeof(double)) == 0;
}

void checkList(const MapPropertyList& list)
{
    FUZZ_CHECK(list.totalEntriesCount && *list.totalEntriesCount >= 0);
    FUZZ_CHECK(list.locationItems);
    for (const auto& item : *list.locationItems) {
        FUZZ_CHECK(item);
        FUZZ_CHECK(!item->itemLocation || item->itemLocation->isValid());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    const std::shared_ptr<MapPropertyList> fromText = APIClient::locatedItemsFromAnswerText(text);
    const std::optional<QJsonValue> decoded = platform::decodeJsonAnswer(text);
    const std::shared_ptr<MapPropertyList> list = decoded ? APIClient::locatedItemsFromAnswer(*decoded) : nullptr;
    if (list)
        checkList(*list);
    if (!fromText)
        return 0;
    checkList(*fromText);
    FUZZ_CHECK(list);
    FUZZ_CHECK(fromText->totalEntriesCount == list->totalEntriesCount);
    // The sizes must agree before the loop, which takes its bound from one list and indexes both.
    FUZZ_CHECK(fromText->locationItems->size() == list->locationItems->size());
    for (qsizetype i = 0; i < list->locationItems->size(); ++i) {
        const MapPropertyItem& a = *fromText->locationItems->at(i);
        const MapPropertyItem& b = *list->locationItems->at(i);
        FUZZ_CHECK(a.itemId == b.itemId);
        FUZZ_CHECK(samePosition(a.itemLocation, b.itemLocation));
        FUZZ_CHECK(samePosition(a.itemLocationCoordinate, b.itemLocationCoordinate));
    }
    return 0;
}
