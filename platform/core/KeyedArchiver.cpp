/*
 * Turns a record into a CBOR archive by letting the record write its own fields into an archiver.
 * archivedData() hands the root to objectValue(), which makes a fresh archiver one level deeper,
 * runs the record's encode() on it and wraps the collected map with the class name. Nested records
 * come back through encodeObject() or encodeObjectList() and take the same path. Going past the
 * depth limit clears m_ok, and that failure climbs level by level until archivedData() returns no
 * bytes.
 */
#include "platform/core/KeyedArchiver.h"

#include <QCborArray>
#include <QSaveFile>
#include <QVariant>

#include <limits>

namespace platform {

namespace {

// Shared by single entries and list elements, so a list with an invalid URL keeps its length.
QCborValue urlValue(const QUrl& url)
{
    if (!url.isValid())
        return QCborValue(nullptr);
    return QCborValue(url);
}

QCborValue dateValue(const QDateTime& date)
{
    if (!date.isValid())
        return QCborValue(nullptr);
    // Stored in UTC so that the archive does not depend on the writer's time zone.
    return QCborValue(date.toUTC());
}

} // namespace

QString KeyedArchiver::formatName()
{
    return QStringLiteral("platform.keyed-archive");
}

KeyedArchiver::KeyedArchiver() = default;

KeyedArchiver::KeyedArchiver(int depth)
    : m_depth(depth)
{
}

void KeyedArchiver::encodeBool(bool value, const QString& key)
{
    m_values.insert(key, QCborValue(value));
}

void KeyedArchiver::encodeInteger(qint64 value, const QString& key)
{
    m_values.insert(key, QCborValue(value));
}

void KeyedArchiver::encodeDouble(double value, const QString& key)
{
    m_values.insert(key, QCborValue(value));
}

// A null or empty QString is stored as text, not as a null entry; encodeNull() writes the latter.
void KeyedArchiver::encodeString(const QString& value, const QString& key)
{
    m_values.insert(key, QCborValue(value));
}

void KeyedArchiver::encodeUrl(const QUrl& value, const QString& key)
{
    m_values.insert(key, urlValue(value));
}

void KeyedArchiver::encodeDate(const QDateTime& value, const QString& key)
{
    m_values.insert(key, dateValue(value));
}

void KeyedArchiver::encodeData(const QByteArray& value, const QString& key)
{
    m_values.insert(key, QCborValue(value));
}

void KeyedArchiver::encodeNull(const QString& key)
{
    m_values.insert(key, QCborValue(nullptr));
}

QCborValue KeyedArchiver::objectValue(const Coding* object)
{
    if (!object)
        return QCborValue(nullptr);
    // The root is encoded at depth 1, so a record at depth 64 is still written, while one inside
    // it would be at 65 and is refused.
    if (m_depth + 1 > maximumDepth) {
        m_ok = false;
        return QCborValue(nullptr);
    }
    KeyedArchiver nested(m_depth + 1);
    object->encode(nested);
    // The nested archiver is gone after this call, so its failure has to be copied up; otherwise
    // the archive would lack a record and still count as good.
    if (!nested.m_ok) {
        m_ok = false;
        return QCborValue(nullptr);
    }
    QCborMap map;
    map.insert(QStringLiteral("class"), object->archivedClassName());
    map.insert(QStringLiteral("values"), nested.m_values);
    return map;
}

void KeyedArchiver::encodeObject(const Coding* object, const QString& key)
{
    m_values.insert(key, objectValue(object));
}

// The list itself adds no level: its elements are encoded at m_depth + 1, like a single nested
// record.
void KeyedArchiver::encodeObjectList(const QList<const Coding*>& values, const QString& key)
{
    QCborArray array;
    for (const Coding* object : values)
        array.append(objectValue(object));
    m_values.insert(key, array);
}

void KeyedArchiver::encodeList(const QStringList& values, const QString& key)
{
    QCborArray array;
    for (const auto& value : values)
        array.append(value);
    m_values.insert(key, array);
}

void KeyedArchiver::encodeList(const QList<QUrl>& values, const QString& key)
{
    QCborArray array;
    for (const auto& value : values)
        array.append(urlValue(value));
    m_values.insert(key, array);
}

void KeyedArchiver::encodeList(const QList<double>& values, const QString& key)
{
    QCborArray array;
    for (double value : values)
        array.append(QCborValue(value));
    m_values.insert(key, array);
}

void KeyedArchiver::encodeList(const QList<qint64>& values, const QString& key)
{
    QCborArray array;
    for (qint64 value : values)
        array.append(QCborValue(value));
    m_values.insert(key, array);
}

void KeyedArchiver::encodeList(const QList<QDateTime>& values, const QString& key)
{
    QCborArray array;
    for (const auto& value : values)
        array.append(dateValue(value));
    m_values.insert(key, array);
}

// Nested lists recurse within one archiver, whose m_depth does not change, so the level travels as
// a parameter.
QCborValue KeyedArchiver::variantValue(const QVariant& value, int depth)
{
    if (depth > maximumDepth) {
        m_ok = false;
        return QCborValue(nullptr);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QCborValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QCborValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // CBOR integers are held here as qint64. 9223372036854775807 still fits;
        // 9223372036854775808 does not and becomes a double, which may lose low digits.
        bool fits = value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
        return fits ? QCborValue(value.toLongLong()) : QCborValue(value.toDouble());
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QCborValue(value.toDouble());
    case QMetaType::QString:
        return QCborValue(value.toString());
    case QMetaType::QUrl:
        return urlValue(value.toUrl());
    case QMetaType::QDateTime:
        return dateValue(value.toDateTime());
    case QMetaType::QByteArray:
        return QCborValue(value.toByteArray());
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QCborArray array;
        for (const auto& element : value.toList())
            array.append(variantValue(element, depth + 1));
        return array;
    }
    // Nulls and unsupported kinds both end here, and m_ok stays true.
    default:
        return QCborValue(nullptr);
    }
}

void KeyedArchiver::encodeList(const QVariantList& values, const QString& key)
{
    m_values.insert(key, variantValue(QVariant(values), m_depth + 1));
}

QByteArray KeyedArchiver::archivedData(const Coding& root)
{
    // Only carries depth 0 and m_ok for the root; its own value map stays empty.
    KeyedArchiver top;
    QCborValue rootValue = top.objectValue(&root);
    if (!top.m_ok)
        return {};
    QCborMap archive;
    archive.insert(QStringLiteral("$format"), formatName());
    archive.insert(QStringLiteral("$version"), formatVersion);
    archive.insert(QStringLiteral("root"), rootValue);
    return archive.toCborValue().toCbor();
}

bool KeyedArchiver::archiveToFile(const Coding& root, const QString& path)
{
    const QByteArray data = archivedData(root);
    // A successful archive holds at least the format header, so empty bytes can only mean failure.
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here, so the earlier returns leave it as it was.
    return file.commit();
}

} // namespace platform
