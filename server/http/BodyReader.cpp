/*
 * Reads typed members out of a JSON object, each reader going through member() and then checking
 * or converting the value. An empty result means either that the member is absent or that it was
 * refused; only failed() tells the two apart, so a caller asks it after its reads. Reading may go
 * on after a refusal, since fail() keeps the first message.
 */
#include "http/BodyReader.h"

#include <cmath>

namespace standin {

std::optional<double> conventionalNumber(const QJsonValue& value)
{
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    // Text such as "nan" or "inf" can convert without an error, hence the test for a finite number
    // below.
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<bool> conventionalBoolean(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    // Other numbers are refused rather than taken as true: 2 gives nothing.
    if (value.isDouble() && (value.toDouble() == 0 || value.toDouble() == 1))
        return value.toDouble() == 1;
    if (value.isString()) {
        const QString text = value.toString().trimmed();
        // Compared exactly once the blanks are trimmed: " true " passes, "True" and "1.0" do not.
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
    }
    return std::nullopt;
}

bool BodyReader::has(const char* key) const
{
    return member(key).has_value();
}

std::optional<QJsonValue> BodyReader::member(const char* key) const
{
    const QJsonValue value = m_object.value(QLatin1String(key));
    // Qt gives an undefined value for a key that the object lacks.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

std::optional<QString> BodyReader::text(const char* key)
{
    const auto value = member(key);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        wrongType(key, "a text");
        return std::nullopt;
    }
    return value->toString();
}

std::optional<QString> BodyReader::text(const char* key, const TextRule& rule)
{
    auto value = text(key);
    if (!value)
        return std::nullopt;
    if (const auto problem = textProblem(name(key), *value, rule)) {
        fail(*problem);
        return std::nullopt;
    }
    return value;
}

std::optional<double> BodyReader::number(const char* key)
{
    const auto value = member(key);
    // A blank text, as an empty form field sends, counts as absent and is no error; boolean()
    // refuses one.
    if (!value || (value->isString() && value->toString().trimmed().isEmpty()))
        return std::nullopt;
    const auto number = conventionalNumber(*value);
    if (!number)
        wrongType(key, "a number");
    return number;
}

std::optional<std::int64_t> BodyReader::whole(const char* key)
{
    const auto value = number(key);
    if (!value)
        return std::nullopt;
    // 9e15 lies below 2^53, so whole numbers up to it are exact in a double and the cast cannot
    // overflow. "12.0" gives 12, while 12.5 is refused.
    if (std::floor(*value) != *value || std::fabs(*value) > 9e15) {
        wrongType(key, "a whole number");
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

std::optional<bool> BodyReader::boolean(const char* key)
{
    const auto value = member(key);
    if (!value)
        return std::nullopt;
    const auto flag = conventionalBoolean(*value);
    if (!flag)
        wrongType(key, "true or false (or 1 or 0)");
    return flag;
}

std::optional<QJsonObject> BodyReader::object(const char* key)
{
    const auto value = member(key);
    if (!value)
        return std::nullopt;
    if (!value->isObject()) {
        wrongType(key, "an object");
        return std::nullopt;
    }
    return value->toObject();
}

std::optional<QJsonArray> BodyReader::array(const char* key)
{
    const auto value = member(key);
    if (!value)
        return std::nullopt;
    if (!value->isArray()) {
        wrongType(key, "a list");
        return std::nullopt;
    }
    return value->toArray();
}

} // namespace standin
