#include "Veltmoor/Search/SearchModel.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

const QString kCoordinatesKey = QStringLiteral("coordinates");

// The entries of a list, or of an object keyed by position ("0", "1", …) taken in numeric order; other
// keys of such an object are left out.
QJsonArray positionalEntries(const QJsonValue& value)
{
    if (value.isArray())
        return value.toArray();
    QJsonArray entries;
    if (!value.isObject())
        return entries;
    const QJsonObject object = value.toObject();
    QList<std::pair<qint64, QJsonValue>> numbered;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool ok = false;
        const qint64 position = it.key().toLongLong(&ok);
        if (ok && position >= 0 && QString::number(position) == it.key())
            numbered.append({ position, it.value() });
    }
    std::sort(numbered.begin(), numbered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : numbered)
        entries.append(entry.second);
    return entries;
}

QJsonObject keyedByPosition(const QJsonArray& entries)
{
    QJsonObject object;
    for (qsizetype i = 0; i < entries.size(); ++i)
        object.insert(QString::number(i), entries.at(i));
    return object;
}

// The drawn boundaries of a search object, each outline as a list of points or as an object of them
// keyed by position; the boundaries themselves always go keyed by position.
QJsonObject boundariesForSave(const QJsonValue& boundaries, bool coordinatesAsArray)
{
    QJsonArray written;
    for (const QJsonValue& entry : positionalEntries(boundaries)) {
        if (!entry.isObject())
            continue;
        QJsonObject boundary = entry.toObject();
        const QJsonArray points = positionalEntries(boundary.value(kCoordinatesKey));
        boundary.insert(kCoordinatesKey, coordinatesAsArray ? QJsonValue(points) : QJsonValue(keyedByPosition(points)));
        written.append(boundary);
    }
    return keyedByPosition(written);
}

} // namespace

SearchModel::SearchModel(qint64 searchId)
    : m_searchId(searchId)
{
}

SearchModel::SearchModel(const QJsonObject& rawData)
    : SearchModel(platform::json::integer(rawData, APIkIdkey).value_or(0))
{
    if (const std::optional<QString> created = platform::json::string(rawData, APIkDateSavedKey)) {
        platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
        formatter.setLocale(QStringLiteral("en_US_POSIX"));
        m_dateSaved = formatter.date(*created);
    }
    m_name = platform::json::string(rawData, APIkNameKey);
    if (const std::optional<QJsonObject> params = platform::json::object(rawData, APIkSearchParamsKey))
        m_searchParams = *params;
    if (const std::optional<QJsonObject> report = platform::json::object(rawData, APIkVisualReportKey)) {
        const QJsonValue id = report->value(APIkVisualReportIDKey);
        if (const std::optional<QString> text = platform::json::string(id))
            m_visualReportID = *text;
        else if (const std::optional<qint64> number = platform::json::integer(id))
            m_visualReportID = QString::number(*number);
        m_hasVisualReport = m_visualReportID.has_value();
    }
}

QJsonObject SearchModel::jsonParams(bool isSaved, bool isSaveAsEndpoint) const
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();

    QJsonObject search = m_searchParams;
    if (search.contains(APIkCustomBoundariesKey))
        search.insert(
            APIkCustomBoundariesKey, boundariesForSave(search.value(APIkCustomBoundariesKey), !isSaveAsEndpoint));
    // The search object names its owner too; a stale owner from a loaded state never goes out.
    search.remove(APIkUserIDKey);
    if (user)
        search.insert(APIkUserIDKey, user->objectId());

    QJsonObject state;
    if (m_name)
        state.insert(APIkNameKey, *m_name);
    state.insert(APIkIsSavedKey, isSaved ? QStringLiteral("true") : QStringLiteral("false"));
    state.insert(APIkUIStateKey, QStringLiteral("Grid"));
    state.insert(APIkDescriptionKey, QStringLiteral("Saved from Mobile App"));
    state.insert(APIkSearchParamsKey, search);
    if (user)
        state.insert(APIkUserIDKey, user->objectId());

    DebugManager::debug(
        QStringLiteral("--> json params: ") + QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
    return state;
}
