/*
 * Reads keyed archives back, either into registered record classes or into generic variant and
 * JSON forms. rootReader() parses the bytes, checks format and version and yields a reader over
 * the root's values; objectReader() and objectListReaders() yield further readers, each one level
 * deeper. The decode methods look up one key and check the stored kind before converting.
 * decodeToDict() and decodeToJson() go through variantOf() and jsonOf() instead. The class
 * registry is shared by the whole process behind a mutex, and a class must be registered before
 * unarchivedObject() by name can build it or the generic forms can show its nested objects.
 */
#include "platform/core/KeyedUnarchiver.h"

#include "platform/core/KeyedArchiver.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <mutex>

namespace platform {

namespace {

// Archives are small records; anything far bigger is not one of ours.
constexpr qint64 maximumArchiveSize = 256 * 1024 * 1024;

// These two names must match the ones KeyedArchiver::objectValue() writes, or no object is
// recognised.
const QString classKey = QStringLiteral("class");
const QString valuesKey = QStringLiteral("values");

// The mutex guards the factories and is not recursive: code holding it must not call
// registerClass() or isRegistered().
struct Registry
{
    std::mutex mutex;
    QHash<QString, KeyedUnarchiver::Factory> factories;
};

Registry& registry()
{
    // Built on first use, so classes can be registered from static initialisers in other source
    // files.
    static Registry instance;
    return instance;
}

// The class name and values of an archived object, or nothing when `value` is not one.
struct ObjectParts
{
    QString className;
    QCborMap values;
};

std::optional<ObjectParts> objectParts(const QCborValue& value)
{
    if (!value.isMap())
        return std::nullopt;
    const QCborMap map = value.toMap();
    const QCborValue name = map.value(classKey);
    const QCborValue values = map.value(valuesKey);
    // A missing key gives an undefined value, which fails these kind tests too. Further keys in
    // the map are ignored.
    if (!name.isString() || !values.isMap())
        return std::nullopt;
    return ObjectParts { name.toString(), values.toMap() };
}

QString urlText(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Accepts only a value tagged as a URL. Plain text that looks like a URL gives nothing, and so
// does the null entry stored for an invalid one.
std::optional<QUrl> urlOf(const QCborValue& value)
{
    if (!value.isUrl())
        return std::nullopt;
    QUrl url = value.toUrl();
    if (!url.isValid())
        return std::nullopt;
    return url;
}

std::optional<QDateTime> dateOf(const QCborValue& value)
{
    if (!value.isDateTime())
        return std::nullopt;
    QDateTime date = value.toDateTime();
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QVariant nullVariant()
{
    // This QVariant is valid and holds nullptr, which keeps a stored null apart from the invalid
    // QVariant that means "no value".
    return QVariant::fromValue(nullptr);
}

// The JSON-like form of one stored value; an invalid QVariant when it has none.
QVariant variantOf(const QCborValue& value, int depth)
{
    // Bounds the recursion for archives that were not made by KeyedArchiver and may nest without
    // its limit.
    if (depth > KeyedArchiver::maximumDepth)
        return {};
    switch (value.type()) {
    case QCborValue::False:
    case QCborValue::True:
        return value.toBool();
    case QCborValue::Integer:
        // Fixed to qint64 so that the type is LongLong, the only integer type jsonOf() handles.
        return QVariant::fromValue<qint64>(value.toInteger());
    case QCborValue::Double:
        return value.toDouble();
    case QCborValue::String:
        return value.toString();
    case QCborValue::ByteArray:
        return value.toByteArray();
    case QCborValue::Null:
        return nullVariant();
    case QCborValue::Url:
        if (auto url = urlOf(value))
            return urlText(*url);
        return {};
    case QCborValue::DateTime:
        if (auto date = dateOf(value))
            return *date;
        return {};
    case QCborValue::Array: {
        QVariantList list;
        const QCborArray array = value.toArray();
        list.reserve(array.size());
        for (const auto& element : array) {
            QVariant converted = variantOf(element, depth + 1);
            // Keeps positions: an element that cannot be represented reads as null.
            list.append(converted.isValid() ? converted : nullVariant());
        }
        return list;
    }
    case QCborValue::Map: {
        auto parts = objectParts(value);
        // Plain maps and objects of unregistered classes have no generic form. The depth test
        // matches objectReader(): an object inside one at level 64 is not read.
        if (!parts || !KeyedUnarchiver::isRegistered(parts->className) || depth + 1 > KeyedArchiver::maximumDepth)
            return {};
        QVariantMap map;
        for (auto it = parts->values.constBegin(); it != parts->values.constEnd(); ++it) {
            if (!it.key().isString())
                continue;
            QVariant converted = variantOf(it.value(), depth + 1);
            // Unlike in a list, an entry that cannot be represented is dropped, since leaving out
            // a key does not shift the others. The class name is not part of the result.
            if (converted.isValid())
                map.insert(it.key().toString(), converted);
        }
        return map;
    }
    default:
        return {};
    }
}

// Covers the types variantOf() produces; a stored null reaches the default case. A new type added
// there needs a case here, or it turns into JSON null.
QJsonValue jsonOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        double number = value.toDouble();
        // JSON has no NaN or infinity, though CBOR can store both.
        return std::isfinite(number) ? QJsonValue(number) : QJsonValue(QJsonValue::Null);
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        // Base64 is pure ASCII, so Latin-1 converts it without loss; the two bytes "Hi" become
        // "SGk=".
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const auto& element : value.toList())
            array.append(jsonOf(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            object.insert(it.key(), jsonOf(it.value()));
        return object;
    }
    default:
        return QJsonValue(QJsonValue::Null);
    }
}

// Parses the whole of `data` as one CBOR item; nothing when it is damaged or followed by junk.
std::optional<QCborValue> parseCbor(const QByteArray& data)
{
    // The size is tested before parsing, so oversized input costs no parsing work. Exactly 256 MiB
    // is still accepted.
    if (data.isEmpty() || data.size() > maximumArchiveSize)
        return std::nullopt;
    QCborStreamReader reader(data);
    QCborValue value = QCborValue::fromCbor(reader);
    if (reader.lastError() != QCborError::NoError)
        return std::nullopt;
    // The offset is the number of bytes consumed. For 100 bytes whose first item ends at 90, it
    // differs from the size and the data is rejected.
    if (reader.currentOffset() != data.size())
        return std::nullopt;
    return value;
}

} // namespace

// The depth is the level of the object being read: 1 for the root, one more for each object inside
// it.
KeyedUnarchiver::KeyedUnarchiver(QCborMap values, QString className, int depth)
    : m_values(std::move(values))
    , m_className(std::move(className))
    , m_depth(depth)
{
}

// Registering a name again replaces its factory; an empty factory removes the name.
void KeyedUnarchiver::registerClass(const QString& className, Factory factory)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (factory)
        r.factories.insert(className, std::move(factory));
    else
        r.factories.remove(className);
}

bool KeyedUnarchiver::isRegistered(const QString& className)
{
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.factories.contains(className);
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::rootReader(const QByteArray& data, const QString& expectedClass)
{
    auto parsed = parseCbor(data);
    if (!parsed || !parsed->isMap())
        return std::nullopt;
    const QCborMap archive = parsed->toMap();
    const QCborValue format = archive.value(QStringLiteral("$format"));
    const QCborValue version = archive.value(QStringLiteral("$version"));
    if (!format.isString() || format.toString() != KeyedArchiver::formatName())
        return std::nullopt;
    // The version has to match exactly, so raising KeyedArchiver::formatVersion makes existing
    // archives unreadable unless this test changes too.
    if (!version.isInteger() || version.toInteger() != KeyedArchiver::formatVersion)
        return std::nullopt;
    auto parts = objectParts(archive.value(QStringLiteral("root")));
    if (!parts)
        return std::nullopt;
    // An empty expected class accepts any root; the stored name is then available through
    // className().
    if (!expectedClass.isEmpty() && parts->className != expectedClass)
        return std::nullopt;
    // Level 1 mirrors the writer, which encodes the root at depth 1, so both sides count toward
    // the limit alike.
    return KeyedUnarchiver(parts->values, parts->className, 1);
}

std::shared_ptr<Coding> KeyedUnarchiver::unarchivedObject(const QByteArray& data, const QString& expectedClass)
{
    // rootReader() would take an empty name as "any class", so it is turned away first.
    if (expectedClass.isEmpty())
        return nullptr;
    Factory factory;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // The factory is copied and called after the lock is released. A factory may call
        // decodeToDict(), which reaches isRegistered() and locks the same mutex; calling it under
        // the lock would deadlock.
        factory = r.factories.value(expectedClass);
    }
    if (!factory)
        return nullptr;
    auto reader = rootReader(data, expectedClass);
    // The factory may itself return null to refuse the record.
    return reader ? factory(*reader) : nullptr;
}

QByteArray KeyedUnarchiver::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Checked before reading, so that an oversized file is not loaded into memory. The empty
    // result is later rejected by parseCbor().
    if (file.size() > maximumArchiveSize)
        return {};
    return file.readAll();
}

// Gives the keys in stored order. Keys that are not text are skipped, as the decode methods could
// not ask for them.
QStringList KeyedUnarchiver::allKeys() const
{
    QStringList keys;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (it.key().isString())
            keys.append(it.key().toString());
    }
    return keys;
}

// True for a null entry as well. This tells a missing key from a stored false or 0, which
// decodeBool() and decodeInteger() report alike.
bool KeyedUnarchiver::containsValueForKey(const QString& key) const
{
    return m_values.contains(key);
}

bool KeyedUnarchiver::decodeBool(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    return value.isBool() && value.toBool();
}

qint64 KeyedUnarchiver::decodeInteger(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    // A stored double is not cut down to an integer: 3.0 gives 0 here.
    return value.isInteger() ? value.toInteger() : 0;
}

double KeyedUnarchiver::decodeDouble(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (value.isDouble())
        return value.toDouble();
    // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
    if (value.isInteger())
        return double(value.toInteger());
    return 0.0;
}

std::optional<QString> KeyedUnarchiver::decodeString(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUrl> KeyedUnarchiver::decodeUrl(const QString& key) const
{
    return urlOf(m_values.value(key));
}

std::optional<QDateTime> KeyedUnarchiver::decodeDate(const QString& key) const
{
    return dateOf(m_values.value(key));
}

std::optional<QByteArray> KeyedUnarchiver::decodeData(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isByteArray())
        return std::nullopt;
    return value.toByteArray();
}

bool KeyedUnarchiver::decodeIsNull(const QString& key) const
{
    return m_values.contains(key) && m_values.value(key).isNull();
}

// All or nothing: ["a", "b"] gives both texts, ["a", 1] gives nothing rather than a shortened
// list. An empty array gives an empty list, which differs from nothing. The other list decoders
// follow the same rule.
std::optional<QStringList> KeyedUnarchiver::decodeStringList(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList result;
    for (const auto& element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        result.append(element.toString());
    }
    return result;
}

std::optional<QList<QUrl>> KeyedUnarchiver::decodeUrlList(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<QUrl> result;
    for (const auto& element : value.toArray()) {
        auto url = urlOf(element);
        // The archiver writes an invalid URL as null, so a list that held one reads back as
        // nothing.
        if (!url)
            return std::nullopt;
        result.append(*url);
    }
    return result;
}

std::optional<QList<double>> KeyedUnarchiver::decodeNumberList(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<double> result;
    // Integers are widened, so [1, 2.5] gives 1.0 and 2.5; any other kind rejects the list.
    for (const auto& element : value.toArray()) {
        if (element.isDouble())
            result.append(element.toDouble());
        else if (element.isInteger())
            result.append(double(element.toInteger()));
        else
            return std::nullopt;
    }
    return result;
}

std::optional<QList<qint64>> KeyedUnarchiver::decodeIntegerList(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<qint64> result;
    for (const auto& element : value.toArray()) {
        if (!element.isInteger())
            return std::nullopt;
        result.append(element.toInteger());
    }
    return result;
}

std::optional<QList<QDateTime>> KeyedUnarchiver::decodeDateList(const QString& key) const
{
    const QCborValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<QDateTime> result;
    for (const auto& element : value.toArray()) {
        auto date = dateOf(element);
        if (!date)
            return std::nullopt;
        result.append(*date);
    }
    return result;
}

std::optional<KeyedUnarchiver> KeyedUnarchiver::objectReader(const QString& key, const QString& expectedClass) const
{
    // Stops code that follows nested objects recursively at the same level at which the archiver
    // refuses to write.
    if (m_depth + 1 > KeyedArchiver::maximumDepth)
        return std::nullopt;
    auto parts = objectParts(m_values.value(key));
    if (!parts || (!expectedClass.isEmpty() && parts->className != expectedClass))
        return std::nullopt;
    return KeyedUnarchiver(parts->values, parts->className, m_depth + 1);
}

std::optional<QList<KeyedUnarchiver>> KeyedUnarchiver::objectListReaders(
    const QString& key, const QString& expectedClass) const
{
    if (m_depth + 1 > KeyedArchiver::maximumDepth)
        return std::nullopt;
    const QCborValue value = m_values.value(key);
    if (!value.isArray())
        return std::nullopt;
    QList<KeyedUnarchiver> result;
    for (const auto& element : value.toArray()) {
        auto parts = objectParts(element);
        if (!parts || (!expectedClass.isEmpty() && parts->className != expectedClass))
            return std::nullopt;
        // Every element gets the same level, since the list does not count as one; this matches
        // encodeObjectList().
        result.append(KeyedUnarchiver(parts->values, parts->className, m_depth + 1));
    }
    return result;
}

QVariant KeyedUnarchiver::decodeValue(const QString& key) const
{
    if (!m_values.contains(key))
        return {};
    // Starts at this object's own level, so nested values count on from there toward the limit.
    return variantOf(m_values.value(key), m_depth);
}

// QVariantMap sorts by key, so the stored order is lost here; allKeys() keeps it.
QVariantMap KeyedUnarchiver::decodeToDict() const
{
    QVariantMap result;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it) {
        if (!it.key().isString())
            continue;
        QVariant converted = variantOf(it.value(), m_depth);
        if (converted.isValid())
            result.insert(it.key().toString(), converted);
    }
    return result;
}

QJsonObject KeyedUnarchiver::decodeToJson() const
{
    // jsonOf() turns a QVariantMap into an object, so toObject() finds one even when there are no
    // values.
    return jsonOf(decodeToDict()).toObject();
}

} // namespace platform
