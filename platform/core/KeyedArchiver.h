#pragma once

#include "platform/core/Coding.h"

#include <QByteArray>
#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <memory>

namespace platform {

// Writes records into a keyed archive: a CBOR map
//   { "$format": "platform.keyed-archive", "$version": 1, "root": <object> }
// where an object is { "class": <class name>, "values": { key: value, ... } } and a value is a
// boolean, integer, double, text, URL (tag 32), date (tag 0, UTC), byte string, null, array of
// values or nested object. Keys keep the order in which they were written; writing a key twice
// keeps the last value.
class KeyedArchiver
{
public:
    static constexpr int formatVersion = 1;
    static QString formatName();
    // Objects and lists nested deeper than this are refused (a cycle of records ends here too).
    static constexpr int maximumDepth = 64;

    KeyedArchiver();

    void encodeBool(bool value, const QString& key);
    void encodeInteger(qint64 value, const QString& key);
    void encodeDouble(double value, const QString& key);
    void encodeString(const QString& value, const QString& key);
    // An invalid URL or date is written as a null entry.
    void encodeUrl(const QUrl& value, const QString& key);
    void encodeDate(const QDateTime& value, const QString& key);
    void encodeData(const QByteArray& value, const QString& key);
    void encodeNull(const QString& key);

    // A nested record; a null pointer is written as a null entry.
    void encodeObject(const Coding* object, const QString& key);
    template<class T> void encodeObject(const std::shared_ptr<T>& object, const QString& key)
    {
        encodeObject(static_cast<const Coding*>(object.get()), key);
    }

    void encodeList(const QStringList& values, const QString& key);
    void encodeList(const QList<QUrl>& values, const QString& key);
    void encodeList(const QList<double>& values, const QString& key);
    void encodeList(const QList<qint64>& values, const QString& key);
    void encodeList(const QList<QDateTime>& values, const QString& key);
    // A list of nested records (a null element is written as null).
    template<class T>
    requires std::derived_from<T, Coding>
    void encodeList(const QList<std::shared_ptr<T>>& values, const QString& key)
    {
        QList<const Coding*> objects;
        objects.reserve(values.size());
        for (const auto& value : values)
            objects.append(value.get());
        encodeObjectList(objects, key);
    }
    void encodeObjectList(const QList<const Coding*>& values, const QString& key);
    // A mixed list: booleans, integers, doubles, texts, URLs, dates, byte arrays, nulls (an
    // invalid QVariant or nullptr) and nested QVariantLists / QStringLists. Any other kind of
    // element is written as null.
    void encodeList(const QVariantList& values, const QString& key);

    // The values written so far, and false once something could not be written (too deep).
    const QCborMap& values() const { return m_values; }
    bool ok() const { return m_ok; }

    // The whole archive with `root` under "root"; empty when the record could not be written.
    static QByteArray archivedData(const Coding& root);
    // Writes archivedData(root) to `path` through a temporary file that replaces the target only
    // when complete; false (and the target untouched) when anything fails, e.g. a missing folder.
    static bool archiveToFile(const Coding& root, const QString& path);

private:
    explicit KeyedArchiver(int depth);
    QCborValue objectValue(const Coding* object);
    QCborValue variantValue(const QVariant& value, int depth);

    QCborMap m_values;
    int m_depth = 0;
    bool m_ok = true;
};

} // namespace platform
