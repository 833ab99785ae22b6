#pragma once
// The saved-search list's answer the benchmarks of its screen share: a busy user's searches as the list
// request answers them, and what the request makes of them.
#include "Veltmoor/Search/ShortSavedSearch.h"
#include "platform/core/Json.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace savedsearchbench {

// The list request's answer with `count` searches, an hour apart, some with reports, tiles and alerts.
inline QByteArray answer(int count)
{
    QJsonArray searches;
    for (int i = 0; i < count; ++i) {
        const QDateTime created = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(i) * 3600);
        searches.append(QJsonObject { { "id", 1000 + i }, { "name", QStringLiteral("Saved search number %1").arg(i) },
            { "created_at", created.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" +0000") },
            { "link", QStringLiteral("http://127.0.0.1/results?search_state=%1").arg(1000 + i) }, { "tile", "" },
            { "description", "" }, { "has_report", i % 7 == 0 }, { "tiles_count", i % 5 }, { "alert", i % 3 == 0 } });
    }
    return QJsonDocument(QJsonObject { { "searches", searches }, { "total", count } }).toJson(QJsonDocument::Compact);
}

// What the list request makes of an answer.
inline QList<std::shared_ptr<ShortSavedSearch>> read(const QByteArray& text)
{
    const std::optional<QJsonValue> value = platform::json::parse(text);
    const auto searches = value ? platform::json::arrayOfObjects(value->toObject(), u"searches") : std::nullopt;
    QList<std::shared_ptr<ShortSavedSearch>> items;
    if (!searches)
        return items;
    items.reserve(searches->size());
    for (const QJsonObject& search : *searches)
        items.append(std::make_shared<ShortSavedSearch>(search));
    return items;
}

} // namespace savedsearchbench
