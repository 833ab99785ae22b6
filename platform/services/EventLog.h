#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <mutex>

namespace platform::services {

// One record of an outside-service stand-in: a breadcrumb, an event, a sign-in, ...
struct EventLogEntry
{
    QDateTime time;
    QString service; // "crash-reporter", "analytics", "messaging", ...
    QString kind; // "breadcrumb", "event", "identity", "call", ...
    QString name; // the breadcrumb text, the event name, the call's name
    QVariantMap attributes;

    QJsonObject toJson() const;
};

// Where the stand-ins of the outside services write what they were told: each record is
// masked (no credential ever reaches it), appended as one JSON line to
// FileLocations::library()/logs/services.jsonl and kept in memory, where tests read it.
// Safe to use from any thread.
class EventLog
{
public:
    static EventLog& shared();

    void record(const QString& service, const QString& kind, const QString& name, const QVariantMap& attributes = {});

    QList<EventLogEntry> entries() const;
    // Only the entries of one service (and kind, when given).
    QList<EventLogEntry> entries(const QString& service, const QString& kind = {}) const;
    // Forgets what is held in memory; the file stays.
    void clear();

    // The file the entries go to (follows FileLocations, so tests that move the root get a
    // file of their own).
    static QString filePath();

    // Texts longer than this are cut after masking, so a huge answer cannot flood the log.
    static constexpr qsizetype maximumTextLength = 8192;
    // The in-memory record keeps the newest entries up to this count.
    static constexpr qsizetype maximumEntries = 5000;
    // The file is moved aside to services.1.jsonl when it grows past this size.
    static constexpr qint64 maximumFileSize = 4 * 1024 * 1024;

private:
    EventLog() = default;
    void append(const EventLogEntry& entry);

    mutable std::mutex m_mutex;
    QList<EventLogEntry> m_entries;
};

} // namespace platform::services
