/*
 * Holds settings in an in-memory CBOR map that is filled from one file at construction and written
 * back whole after a change. The typed getters go through value() and the typed setters through
 * set(), so locking stays out of them: those two and the other public methods that touch the map
 * take m_mutex themselves. load() and save() take no lock, since the first runs in the constructor
 * and the second under its caller's lock. A separate mutex guards the shared standard store.
 */
#include "platform/core/PreferenceStore.h"

#include "platform/core/FileLocations.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {
std::mutex standardMutex;
std::unique_ptr<PreferenceStore> standardStore;
} // namespace

// The lock covers the creation, so two threads asking first get the same store. The reference is
// valid until resetStandard() destroys it.
PreferenceStore& PreferenceStore::standard()
{
    std::lock_guard lock(standardMutex);
    if (!standardStore)
        standardStore = std::make_unique<PreferenceStore>(
            QDir(FileLocations::library()).filePath(QStringLiteral("preferences.cbor")));
    return *standardStore;
}

void PreferenceStore::resetStandard()
{
    std::lock_guard lock(standardMutex);
    standardStore.reset();
}

PreferenceStore::PreferenceStore(const QString& filePath)
    : m_path(filePath)
{
    load();
}

void PreferenceStore::load()
{
    QFile file(m_path);
    // A file that cannot be opened, as on a first start, leaves the map empty and m_lastWriteOk
    // true.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QCborParserError error;
    const QCborValue root = QCborValue::fromCbor(file.readAll(), &error);
    // A damaged file is set aside rather than overwritten, so nothing is silently lost.
    if (error.error != QCborError::NoError || !root.isMap()) {
        file.close();
        QFile::rename(m_path, m_path + QStringLiteral(".damaged"));
        return;
    }
    m_values = root.toMap();
}

// Call with m_mutex held.
void PreferenceStore::save()
{
    QFileInfo info(m_path);
    // QSaveFile does not create missing directories.
    QDir().mkpath(info.absolutePath());
    QSaveFile file(m_path);
    // QSaveFile writes to a temporary file that commit() puts in place of the old one, so a failed
    // step leaves the previous file as it was.
    m_lastWriteOk = file.open(QIODevice::WriteOnly) && file.write(m_values.toCborValue().toCbor()) >= 0 && file.commit();
}

// Call without m_mutex held: it is not recursive.
std::optional<QCborValue> PreferenceStore::value(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return it.value();
}

void PreferenceStore::set(const QString& key, const QCborValue& value)
{
    std::lock_guard lock(m_mutex);
    m_values.insert(key, value);
    // Still under the lock, so writes reach the file in the order of the changes.
    save();
}

std::optional<bool> PreferenceStore::boolValue(const QString& key) const
{
    auto v = value(key);
    if (!v || !v->isBool())
        return std::nullopt;
    return v->toBool();
}

// Number types are not converted: after setInteger(key, 3) this gives nothing.
std::optional<double> PreferenceStore::doubleValue(const QString& key) const
{
    auto v = value(key);
    if (!v || !v->isDouble())
        return std::nullopt;
    return v->toDouble();
}

std::optional<qint64> PreferenceStore::integerValue(const QString& key) const
{
    auto v = value(key);
    if (!v || !v->isInteger())
        return std::nullopt;
    return v->toInteger();
}

std::optional<QString> PreferenceStore::stringValue(const QString& key) const
{
    auto v = value(key);
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

std::optional<QByteArray> PreferenceStore::dataValue(const QString& key) const
{
    auto v = value(key);
    if (!v || !v->isByteArray())
        return std::nullopt;
    return v->toByteArray();
}

void PreferenceStore::setBool(const QString& key, bool value)
{
    set(key, QCborValue(value));
}

void PreferenceStore::setDouble(const QString& key, double value)
{
    set(key, QCborValue(value));
}

void PreferenceStore::setInteger(const QString& key, qint64 value)
{
    set(key, QCborValue(value));
}

void PreferenceStore::setString(const QString& key, const QString& value)
{
    set(key, QCborValue(value));
}

void PreferenceStore::setData(const QString& key, const QByteArray& value)
{
    set(key, QCborValue(value));
}

void PreferenceStore::remove(const QString& key)
{
    std::lock_guard lock(m_mutex);
    // An absent key causes no write, and m_lastWriteOk keeps its earlier result.
    if (!m_values.contains(key))
        return;
    m_values.remove(key);
    save();
}

bool PreferenceStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.contains(key);
}

QStringList PreferenceStore::keys() const
{
    std::lock_guard lock(m_mutex);
    QStringList result;
    for (auto it = m_values.constBegin(); it != m_values.constEnd(); ++it)
        result << it.key().toString();
    return result;
}

bool PreferenceStore::lastWriteSucceeded() const
{
    std::lock_guard lock(m_mutex);
    return m_lastWriteOk;
}

} // namespace platform
