#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <optional>

// The service's timestamps ("2018-06-16T13:05:00.000-0400") as the records read them, and the
// text under which an archived instant goes back through a record's JSON constructor: the
// records' archive dictionaries are JSON objects, which hold no date values, so an archived
// date is handed over as a timestamp in that same form.
namespace ServiceTimestamp {

// The instant named by `key` when it holds a timestamp text that the shared search-index
// formatter reads; nothing for any other value or text. Main thread only (shared formatter).
std::optional<QDateTime> read(const QJsonObject& object, QStringView key);
// The same for a text already taken out of its object.
std::optional<QDateTime> fromText(const QString& text);

// `date` as a timestamp in UTC with milliseconds, which read() gives back as the same instant;
// empty for an invalid date.
QString text(const QDateTime& date);

} // namespace ServiceTimestamp
