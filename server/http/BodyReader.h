#pragma once

#include "http/TextRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// Reads the members of a JSON request body by the type each must have, so that a member of the wrong
// type is refused (the first such member's message in error()) instead of being read as absent.
// As every reader of the app's requests: a number may come as its text, a Boolean as 0 or 1 (or
// their texts, or "true" and "false"); an absent or null member is absent for every type.
class BodyReader
{
public:
    // `path` is put before the member names in messages ("tag" gives "tag.name").
    explicit BodyReader(const QJsonObject& object, std::string path = std::string())
        : m_object(object)
        , m_path(std::move(path))
    {
    }

    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    void fail(const std::string& message)
    {
        if (m_error.empty())
            m_error = message;
    }

    bool has(const char* key) const;
    // A JSON text; a number or a Boolean is refused.
    std::optional<QString> text(const char* key);
    // A text checked against `rule` (its length, its characters).
    std::optional<QString> text(const char* key, const TextRule& rule);
    std::optional<double> number(const char* key);
    std::optional<std::int64_t> whole(const char* key);
    std::optional<bool> boolean(const char* key);
    std::optional<QJsonObject> object(const char* key);
    std::optional<QJsonArray> array(const char* key);

    std::string name(const char* key) const { return m_path.empty() ? std::string(key) : m_path + "." + key; }

private:
    // The member, or nothing when it is absent or null.
    std::optional<QJsonValue> member(const char* key) const;
    void wrongType(const char* key, const char* what) { fail("\"" + name(key) + "\" must be " + what); }

    QJsonObject m_object;
    std::string m_path;
    std::string m_error;
};

// A JSON value read as a number the way BodyReader::number reads one.
std::optional<double> conventionalNumber(const QJsonValue& value);
// A JSON value read as a Boolean the way BodyReader::boolean reads one.
std::optional<bool> conventionalBoolean(const QJsonValue& value);

} // namespace standin
