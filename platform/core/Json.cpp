/*
 * Reads typed values out of parsed JSON and converts between JSON text and values. The readers
 * return nothing on a type mismatch instead of a default, so a caller can tell a wrong type from
 * an empty text or a zero. The versions that take an object and a key look the value up first and
 * pass it to the plain version, so both follow the same rules. Parsing tries the project's own
 * document reader before Qt's parser.
 */
#include "platform/core/Json.h"

#include "platform/core/JsonDocumentReader.h"

#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace platform::json {

std::optional<QString> string(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Accepts the numbers 0 and 1 besides true and false; 2, 0.5 or the text "true" give nothing.
std::optional<bool> boolean(const QJsonValue& value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == 0.0)
            return false;
        if (d == 1.0)
            return true;
    }
    return std::nullopt;
}

std::optional<qint64> integer(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Whole numbers pass however they were written, so 3.0 gives 3 while 3.5 gives nothing.
    if (!std::isfinite(d) || std::floor(d) != d)
        return std::nullopt;
    // Integers that JSON text held exactly are kept exact (beyond 2^53 too); a whole double
    // out of the 64-bit range gives nothing rather than a clamped value.
    constexpr qint64 sentinelA = std::numeric_limits<qint64>::min();
    constexpr qint64 sentinelB = std::numeric_limits<qint64>::max();
    // toInteger returns its argument when the value does not fit, so two different defaults expose
    // a failure: 1e300 yields the minimum and then the maximum, which differ. A real value equal
    // to either limit comes back the same both times and is kept.
    const qint64 a = value.toInteger(sentinelA);
    const qint64 b = value.toInteger(sentinelB);
    if (a != b)
        return std::nullopt;
    return a;
}

std::optional<double> number(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<QJsonObject> object(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

std::optional<QJsonArray> array(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    return value.toArray();
}

// All or nothing: one element of another type rejects the whole list, while an empty list gives an
// empty result.
std::optional<QList<QJsonObject>> arrayOfObjects(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray items = value.toArray();
    QList<QJsonObject> result;
    result.reserve(items.size());
    for (const QJsonValue& item : items) {
        if (!item.isObject())
            return std::nullopt;
        result.append(item.toObject());
    }
    return result;
}

std::optional<QStringList> arrayOfStrings(const QJsonValue& value)
{
    if (!value.isArray())
        return std::nullopt;
    const QJsonArray items = value.toArray();
    QStringList result;
    result.reserve(items.size());
    for (const QJsonValue& item : items) {
        if (!item.isString())
            return std::nullopt;
        result.append(item.toString());
    }
    return result;
}

namespace {
// A missing key becomes Undefined, which fails every type test above, so absent and mistyped
// members both give nothing.
QJsonValue at(const QJsonObject& object, QStringView key)
{
    auto it = object.constFind(key);
    return it == object.constEnd() ? QJsonValue(QJsonValue::Undefined) : it.value();
}
} // namespace

std::optional<QString> string(const QJsonObject& o, QStringView key) { return string(at(o, key)); }
std::optional<bool> boolean(const QJsonObject& o, QStringView key) { return boolean(at(o, key)); }
std::optional<qint64> integer(const QJsonObject& o, QStringView key) { return integer(at(o, key)); }
std::optional<double> number(const QJsonObject& o, QStringView key) { return number(at(o, key)); }
std::optional<QJsonObject> object(const QJsonObject& o, QStringView key) { return object(at(o, key)); }
std::optional<QJsonArray> array(const QJsonObject& o, QStringView key) { return array(at(o, key)); }
std::optional<QList<QJsonObject>> arrayOfObjects(const QJsonObject& o, QStringView key)
{
    return arrayOfObjects(at(o, key));
}
std::optional<QStringList> arrayOfStrings(const QJsonObject& o, QStringView key)
{
    return arrayOfStrings(at(o, key));
}

// True only for a key that is present with an explicit null; a missing key is Undefined, not null,
// and gives false.
bool isNull(const QJsonObject& o, QStringView key)
{
    return at(o, key).isNull();
}

std::optional<QJsonValue> parse(const QByteArray& text, bool allowFragments, QString* error)
{
    // A value found here is returned whatever allowFragments says, and the error text stays
    // untouched.
    if (std::optional<QJsonValue> value = readDocument(text))
        return value;
    // Second attempt with Qt's parser, which also supplies the message reported on failure.
    QJsonParseError parseError;
    QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error == QJsonParseError::NoError) {
        if (document.isObject())
            return QJsonValue(document.object());
        if (document.isArray())
            return QJsonValue(document.array());
    }
    if (allowFragments) {
        // A scalar at the top level: read it as the only element of a list.
        QByteArray wrapped;
        wrapped.reserve(text.size() + 2);
        wrapped.append('[').append(text).append(']');
        QJsonParseError wrappedError;
        QJsonDocument list = QJsonDocument::fromJson(wrapped, &wrappedError);
        // Exactly one element is required: the text "1,2" wraps to [1,2] and empty text to [], and
        // both are refused. An object or list is refused here as well, since those belong to the
        // attempts above.
        if (wrappedError.error == QJsonParseError::NoError && list.isArray() && list.array().size() == 1) {
            const QJsonValue value = list.array().at(0);
            if (!value.isArray() && !value.isObject())
                return value;
        }
    }
    // The message comes from the unwrapped text, so its wording is not affected by the added
    // brackets.
    if (error)
        *error = parseError.error == QJsonParseError::NoError ? QStringLiteral("not a JSON object or list")
                                                              : parseError.errorString();
    return std::nullopt;
}

QByteArray serialize(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only objects and lists, so a scalar is written as a one-element list and
    // the brackets are cut off: true becomes [true], and dropping the first and last byte leaves
    // true.
    QByteArray list = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

QString shortestText(double value)
{
    // Uses the fewest digits that read back as the same double, so 0.1 gives "0.1"; the 'g' format
    // may choose an exponent for very large or small values.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace platform::json
