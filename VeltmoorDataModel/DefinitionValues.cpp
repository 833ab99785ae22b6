/*
 * Reads JSON values into optionals, empty both for a missing key and for a value of the wrong
 * kind. Flags and numbers written as strings are trimmed and parsed here, and other kinds go to
 * platform::json.
 */
#include "VeltmoorDataModel/DefinitionValues.h"

#include "platform/core/Json.h"

#include <cmath>

namespace definition {

std::optional<QString> text(const QJsonObject& object, QStringView key)
{
    return platform::json::string(object, key);
}

std::optional<bool> flag(const QJsonObject& object, QStringView key)
{
    const QJsonValue value = object.value(key);
    if (value.isString()) {
        const QString trimmed = value.toString().trimmed();
        if (trimmed == QLatin1String("0"))
            return false;
        if (trimmed == QLatin1String("1"))
            return true;
        // Words such as "true" are absent too, so a caller's value_or() default applies.
        return std::nullopt;
    }
    return platform::json::boolean(value);
}

std::optional<qint64> whole(const QJsonValue& value)
{
    if (value.isString()) {
        bool ok = false;
        // " 12 " reads as 12; "1.5", an empty text and a number beyond 64 bits clear ok.
        const qint64 read = value.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(read) : std::nullopt;
    }
    return platform::json::integer(value);
}

std::optional<qint64> whole(const QJsonObject& object, QStringView key)
{
    return whole(object.value(key));
}

std::optional<double> number(const QJsonValue& value)
{
    std::optional<double> read;
    if (value.isString()) {
        bool ok = false;
        const double parsed = value.toString().trimmed().toDouble(&ok);
        if (ok)
            read = parsed;
    } else {
        read = platform::json::number(value);
    }
    if (read && !std::isfinite(*read))
        return std::nullopt;
    return read;
}

std::optional<QStringList> texts(const QJsonObject& object, QStringView key)
{
    const std::optional<QJsonArray> list = platform::json::array(object, key);
    if (!list)
        return std::nullopt;
    // A list without texts gives an empty list, not nullopt. Skipped elements close up: ["a", 1,
    // "b"] reads as "a", "b".
    QStringList read;
    for (const QJsonValue& element : *list)
        if (element.isString())
            read.append(element.toString());
    return read;
}

} // namespace definition
