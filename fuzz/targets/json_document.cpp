// The app's own JSON reader against Qt's: whatever text it reads must read exactly as Qt reads
// it (integers as integers, doubles as doubles, keys in Qt's order, the last of a repeated key),
// and it must never read a text Qt refuses.
#include "FuzzSupport.h"

#include "platform/core/JsonDocumentReader.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

FUZZ_START_APPLICATION(false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = fuzz::bytes(data, size);
    const std::optional<QJsonValue> mine = platform::json::readDocument(text);
    if (!mine)
        return 0;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError);
    const QJsonValue qt = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    FUZZ_CHECK(QCborValue::fromJsonValue(*mine).toCbor() == QCborValue::fromJsonValue(qt).toCbor());
    return 0;
}
