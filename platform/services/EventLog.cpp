/*
 * Turns each record() call into a masked, shortened entry, keeps it in a bounded list in memory
 * and appends it to a file as one line of JSON. Masking comes before cutting, and both come before
 * append(), which stores what it is given unchanged. One mutex covers the list and the file work,
 * so lines written from several threads do not mix.
 */
#include "platform/services/EventLog.h"

#include "platform/core/Clock.h"
#include "platform/core/FileLocations.h"
#include "platform/services/SecretMasking.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace platform::services {

namespace {

// A text of 8192 characters passes unchanged; one of 8193 becomes its first 8192 plus the
// ellipsis, so a cut text is one longer than the limit.
QString cut(const QString& text)
{
    if (text.size() <= EventLog::maximumTextLength)
        return text;
    return text.left(EventLog::maximumTextLength) + QStringLiteral("…");
}

// Works on copies and goes down into nested maps and lists; map keys and values of other types
// pass as they are.
QVariant cutTexts(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return cut(value.toString());
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = cutTexts(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = cutTexts(element);
        return list;
    }
    default:
        return value;
    }
}

} // namespace

QJsonObject EventLogEntry::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs));
    object.insert(QStringLiteral("service"), service);
    object.insert(QStringLiteral("kind"), kind);
    object.insert(QStringLiteral("name"), name);
    if (!attributes.isEmpty())
        object.insert(QStringLiteral("attributes"), QJsonObject::fromVariantMap(attributes));
    return object;
}

EventLog& EventLog::shared()
{
    static EventLog log;
    return log;
}

QString EventLog::filePath()
{
    return QDir(FileLocations::library()).filePath(QStringLiteral("logs/services.jsonl"));
}

void EventLog::record(const QString& service, const QString& kind, const QString& name, const QVariantMap& attributes)
{
    EventLogEntry entry;
    entry.time = Clock::now();
    entry.service = service;
    entry.kind = kind;
    // Only the opening that is kept is masked (a whole results page would take far longer to mask
    // than to fetch); the masking makes sure a credential cut short there still does not show.
    entry.name = cut(maskSecretsInOpening(name, maximumTextLength));
    entry.attributes = cutTexts(maskSecrets(attributes)).toMap();
    append(entry);
}

void EventLog::append(const EventLogEntry& entry)
{
    // Built before the lock is taken, so other threads do not wait for the JSON conversion.
    const QByteArray line = QJsonDocument(entry.toJson()).toJson(QJsonDocument::Compact) + '\n';
    std::lock_guard lock(m_mutex);
    m_entries.append(entry);
    // The oldest entries go first: at 5001, one is removed from the front.
    if (m_entries.size() > maximumEntries)
        m_entries.remove(0, m_entries.size() - maximumEntries);

    const QString path = filePath();
    if (!FileLocations::ensureDirectory(QFileInfo(path).absolutePath()))
        return; // the in-memory record still has it
    // The size is checked before writing, so the file can end up to one line over the limit. A
    // missing file counts as 0 bytes and is not moved.
    if (QFileInfo(path).size() > maximumFileSize) {
        const QString previous = QDir(QFileInfo(path).absolutePath()).filePath(QStringLiteral("services.1.jsonl"));
        // QFile::rename() does not overwrite, so the older file has to go first.
        QFile::remove(previous);
        QFile::rename(path, previous);
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(line);
    }
}

QList<EventLogEntry> EventLog::entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

QList<EventLogEntry> EventLog::entries(const QString& service, const QString& kind) const
{
    // Matches come oldest first; an empty kind accepts every kind of the service.
    std::lock_guard lock(m_mutex);
    QList<EventLogEntry> result;
    for (const EventLogEntry& entry : m_entries) {
        if (entry.service == service && (kind.isEmpty() || entry.kind == kind))
            result.append(entry);
    }
    return result;
}

void EventLog::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace platform::services
