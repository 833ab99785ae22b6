#pragma once

#include "platform/core/Coding.h"

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

class KeyedUnarchiver;

namespace detail {
template<DecodableRecord T> std::shared_ptr<T> constructFromCoder(KeyedUnarchiver& coder)
{
    if constexpr (requires { T::fromCoder(coder); })
        return T::fromCoder(coder);
    else
        return std::make_shared<T>(coder);
}
} // namespace detail

// Reads the values of one archived object (see KeyedArchiver for the format). A record's
// fromCoder / constructor receives the reader of its own object; nested objects get readers
// of their own.
//
// Reading never fails loudly: a missing key or a value of another kind gives false, 0, 0.0 or
// nothing. An object is rebuilt only when its stored class name is exactly the class the caller
// asks for; any other class, an unknown class, or a record whose factory refuses gives nothing.
// A damaged, truncated, empty or foreign archive gives no object.
class KeyedUnarchiver
{
public:
    using Factory = std::function<std::shared_ptr<Coding>(KeyedUnarchiver&)>;

    // The class registry: names that unarchivedObject(data, expectedClass) can build, and the
    // only classes whose nested objects appear in decodeToDict() (others decode as absent).
    static void registerClass(const QString& className, Factory factory);
    template<DecodableRecord T> static void registerClass()
    {
        registerClass(T::codingClassName(),
            [](KeyedUnarchiver& coder) -> std::shared_ptr<Coding> { return detail::constructFromCoder<T>(coder); });
    }
    static bool isRegistered(const QString& className);

    // The root object when it is of class `expectedClass` (which must be registered).
    static std::shared_ptr<Coding> unarchivedObject(const QByteArray& data, const QString& expectedClass);
    template<DecodableRecord T> static std::shared_ptr<T> unarchivedObject(const QByteArray& data)
    {
        auto reader = rootReader(data, T::codingClassName());
        return reader ? detail::constructFromCoder<T>(*reader) : nullptr;
    }
    template<DecodableRecord T> static std::shared_ptr<T> unarchivedObjectFromFile(const QString& path)
    {
        return unarchivedObject<T>(readFile(path));
    }
    // A reader of the root object when the data is one of our archives and, when
    // `expectedClass` is not empty, its root is of that class.
    static std::optional<KeyedUnarchiver> rootReader(const QByteArray& data, const QString& expectedClass = {});
    // The file's bytes, or empty when it cannot be read (or is implausibly large).
    static QByteArray readFile(const QString& path);

    // The class name stored with this object.
    QString className() const { return m_className; }
    QStringList allKeys() const;
    bool containsValueForKey(const QString& key) const;

    bool decodeBool(const QString& key) const;
    qint64 decodeInteger(const QString& key) const;
    // An integer stored value is read as a double too.
    double decodeDouble(const QString& key) const;
    std::optional<QString> decodeString(const QString& key) const;
    std::optional<QUrl> decodeUrl(const QString& key) const;
    std::optional<QDateTime> decodeDate(const QString& key) const;
    std::optional<QByteArray> decodeData(const QString& key) const;
    // True when the key holds an explicit null entry.
    bool decodeIsNull(const QString& key) const;

    // Lists, given only when every element has the kind asked for.
    std::optional<QStringList> decodeStringList(const QString& key) const;
    std::optional<QList<QUrl>> decodeUrlList(const QString& key) const;
    // Integers and doubles alike.
    std::optional<QList<double>> decodeNumberList(const QString& key) const;
    std::optional<QList<qint64>> decodeIntegerList(const QString& key) const;
    std::optional<QList<QDateTime>> decodeDateList(const QString& key) const;

    // A nested record of class T (exactly), or nullptr.
    template<DecodableRecord T> std::shared_ptr<T> decodeObject(const QString& key) const
    {
        auto reader = objectReader(key, T::codingClassName());
        return reader ? detail::constructFromCoder<T>(*reader) : nullptr;
    }
    // A list of records of class T; nothing when any element is not such a record, or its
    // factory refuses it.
    template<DecodableRecord T> std::optional<QList<std::shared_ptr<T>>> decodeObjectList(const QString& key) const
    {
        auto readers = objectListReaders(key, T::codingClassName());
        if (!readers)
            return std::nullopt;
        QList<std::shared_ptr<T>> result;
        result.reserve(readers->size());
        for (auto& reader : *readers) {
            auto object = detail::constructFromCoder<T>(reader);
            if (!object)
                return std::nullopt;
            result.append(std::move(object));
        }
        return result;
    }
    // The reader of a nested object of class `expectedClass` (any class when empty).
    std::optional<KeyedUnarchiver> objectReader(const QString& key, const QString& expectedClass) const;
    std::optional<QList<KeyedUnarchiver>> objectListReaders(const QString& key, const QString& expectedClass) const;

    // One value in JSON-like form: bool, qint64, double, QString (also for URLs, in their encoded
    // form), QDateTime, QByteArray, QVariantList, QVariantMap (a nested object of a registered
    // class), or a null QVariant holding nullptr for a null entry. An invalid QVariant when the
    // key is missing or its value cannot be represented (e.g. an object of an unknown class).
    QVariant decodeValue(const QString& key) const;
    // Every key of this object in that form; keys whose value cannot be represented are left out.
    QVariantMap decodeToDict() const;
    // The same as JSON: dates become ISO 8601 texts in UTC with milliseconds, byte arrays base64
    // texts, nulls and non-finite doubles JSON null.
    QJsonObject decodeToJson() const;

private:
    KeyedUnarchiver(QCborMap values, QString className, int depth);

    QCborMap m_values;
    QString m_className;
    int m_depth = 0;
};

} // namespace platform
