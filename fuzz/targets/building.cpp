// A building answer read into a building.
#include "RecordInvariants.h"

// Builds a building from an object answer and runs the record checks, then the archive checks, on
// it; any other value is dropped.
FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value || !value->isObject())
        return 0;
    const auto building = std::make_shared<Building>(value->toObject());
    fuzz::checkBuilding(*building);
    fuzz::checkArchiveRoundTrip(*building);
    return 0;
}
