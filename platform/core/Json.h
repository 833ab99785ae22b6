#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Strict reads of loosely typed JSON. Each read gives a value only when the JSON holds the
// kind asked for, and never guesses: a number is never text, text is never a number, and a
// null, list or object never becomes a scalar.
namespace platform::json {

// Text from a JSON string only.
std::optional<QString> string(const QJsonValue& value);
// true/false, and the numbers 0 and 1.
std::optional<bool> boolean(const QJsonValue& value);
// A number with a whole value that fits 64 bits (4 and 4.0 alike).
std::optional<qint64> integer(const QJsonValue& value);
// Any number.
std::optional<double> number(const QJsonValue& value);
std::optional<QJsonObject> object(const QJsonValue& value);
std::optional<QJsonArray> array(const QJsonValue& value);
// A list whose every element is an object (in array order); otherwise nothing.
std::optional<QList<QJsonObject>> arrayOfObjects(const QJsonValue& value);
// A list whose every element is a string; otherwise nothing.
std::optional<QStringList> arrayOfStrings(const QJsonValue& value);

// The same reads of `key` in `object`; an absent key gives nothing.
std::optional<QString> string(const QJsonObject& object, QStringView key);
std::optional<bool> boolean(const QJsonObject& object, QStringView key);
std::optional<qint64> integer(const QJsonObject& object, QStringView key);
std::optional<double> number(const QJsonObject& object, QStringView key);
std::optional<QJsonObject> object(const QJsonObject& object, QStringView key);
std::optional<QJsonArray> array(const QJsonObject& object, QStringView key);
std::optional<QList<QJsonObject>> arrayOfObjects(const QJsonObject& object, QStringView key);
std::optional<QStringList> arrayOfStrings(const QJsonObject& object, QStringView key);
// True when `key` is present and holds JSON null.
bool isNull(const QJsonObject& object, QStringView key);

// Parses JSON text. With `allowFragments`, a bare scalar ("4", "\"text\"", "true", "null")
// is an answer too; otherwise only an object or an array is. Bad input gives nothing and,
// when asked, the reason.
std::optional<QJsonValue> parse(const QByteArray& text, bool allowFragments = false, QString* error = nullptr);
// Compact JSON text of any value, fragments included.
QByteArray serialize(const QJsonValue& value);

// The shortest text that reads back as the same double (0.1 is "0.1", 1e21 is "1e+21").
QString shortestText(double value);

} // namespace platform::json
