// The strict JSON reads: every accessor on every member of the document, and the document
// written and read back.
#include "FuzzSupport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace {

// Runs the typed readers on the root value, on the direct elements of a root array and on the
// members of a root object, going down through nested objects but not through nested arrays. Most
// results are dropped, as the calls only have to return; the numeric ones are checked against each
// other. The root is then serialized, parsed and serialized again, and the two texts must be
// equal.
void readValue(const QJsonValue& value)
{
    using namespace platform::json;
    (void)string(value);
    (void)boolean(value);
    const std::optional<qint64> whole = integer(value);
    const std::optional<double> real = number(value);
    // A value read as a whole number is a number too, and a number is finite.
    FUZZ_CHECK(!whole || real);
    FUZZ_CHECK(!real || std::isfinite(*real));
    (void)object(value);
    (void)array(value);
    (void)arrayOfObjects(value);
    (void)arrayOfStrings(value);
}

void readMembers(const QJsonObject& object, int depth)
{
    using namespace platform::json;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = it.key();
        (void)string(object, key);
        (void)boolean(object, key);
        (void)integer(object, key);
        (void)number(object, key);
        (void)arrayOfObjects(object, key);
        (void)arrayOfStrings(object, key);
        (void)isNull(object, key);
        readValue(it.value());
        // The root object is depth 0 and the last step down is from 7 to 8, so members are read on
        // nine levels at most, which bounds the recursion.
        if (depth < 8 && it.value().isObject())
            readMembers(it.value().toObject(), depth + 1);
    }
}

} // namespace

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value)
        return 0;
    readValue(*value);
    if (value->isObject())
        readMembers(value->toObject(), 0);
    if (value->isArray()) {
        for (const QJsonValue& element : value->toArray())
            readValue(element);
    }
    const QByteArray text = platform::json::serialize(*value);
    const std::optional<QJsonValue> again = platform::json::parse(text, true);
    FUZZ_CHECK(again);
    FUZZ_CHECK(platform::json::serialize(*again) == text);
    (void)platform::json::parse(fuzz::bytes(data, size), false);
    return 0;
}
