// A listing answer read into a listing: an object is a full answer; a list of two objects is a
// full answer and then an edit form's partial change merged into it.
#include "RecordInvariants.h"

#include <QJsonArray>

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value)
        return 0;
    std::shared_ptr<Property> property;
    if (value->isObject()) {
        property = std::make_shared<Property>(value->toObject());
    } else if (value->isArray() && value->toArray().size() == 2 && value->toArray().at(0).isObject()
        && value->toArray().at(1).isObject()) {
        property = std::make_shared<Property>(value->toArray().at(0).toObject());
        property->mergeProperty(value->toArray().at(1).toObject());
    } else {
        return 0;
    }
    fuzz::checkProperty(*property);
    fuzz::checkArchiveRoundTrip(*property);
    return 0;
}
