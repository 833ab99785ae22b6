#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// Reads a JSON file that ships inside the app and hands back its top-level array or object.
// Callers get a value or nothing: a missing file or the other top-level kind is silent; a
// file that cannot be read or parsed writes one "error (JSONSerialization): ..." line to
// standard output. Safe on any thread.
class Json
{
public:
    // The bundled resource "<name>.json".
    static std::optional<QJsonArray> arrayFromJsonFile(const QString& name);
    static std::optional<QJsonObject> dictFromJsonFile(const QString& name);

    // The same reads of a file by path (what the two above do once the resource is found).
    static std::optional<QJsonArray> arrayFromJsonPath(const QString& path);
    static std::optional<QJsonObject> dictFromJsonPath(const QString& path);
};
