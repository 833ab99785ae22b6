/*
 * Loads a JSON file and returns its top-level value if it has the kind asked for. The name-based
 * calls resolve a bundled resource to a path and hand over to the path-based ones, which share
 * readTopLevel() for reading, parsing and error output.
 */
#include "VeltmoorUtils/Json.h"

#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/FileLocations.h"
#include "platform/core/Json.h"

#include <QFile>

namespace {

void reportError(const QString& description)
{
    DebugLog::line(QStringLiteral("error (JSONSerialization): ") + description);
}

// The file's top-level value; nothing (after one error line) when it cannot be read or is not
// an object or array.
std::optional<QJsonValue> readTopLevel(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    // Tested before open(), so that a missing file stays silent instead of being reported as a
    // failed open.
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly)) {
        reportError(file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    // readAll() returns whatever bytes it got and does not signal failure itself. Without this
    // test a partial read would go on to the parser.
    if (file.error() != QFileDevice::NoError) {
        reportError(file.errorString());
        return std::nullopt;
    }
    QString error;
    const auto value = platform::json::parse(data, false, &error);
    if (!value) {
        // The fixed sentence keeps the error line meaningful when the parser gives no message of
        // its own.
        reportError(error.isEmpty()
                ? QStringLiteral("The data couldn't be read because it isn't in the correct format.")
                : error);
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<QJsonArray> Json::arrayFromJsonPath(const QString& path)
{
    const auto value = readTopLevel(path);
    // The file was valid JSON but held the other kind, so nothing is logged.
    if (!value || !value->isArray())
        return std::nullopt;
    return value->toArray();
}

std::optional<QJsonObject> Json::dictFromJsonPath(const QString& path)
{
    const auto value = readTopLevel(path);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject();
}

std::optional<QJsonArray> Json::arrayFromJsonFile(const QString& name)
{
    return arrayFromJsonPath(platform::FileLocations::resource(name, QStringLiteral("json")));
}

std::optional<QJsonObject> Json::dictFromJsonFile(const QString& name)
{
    return dictFromJsonPath(platform::FileLocations::resource(name, QStringLiteral("json")));
}
