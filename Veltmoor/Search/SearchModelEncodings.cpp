#include "Veltmoor/Search/SearchModelFields.h"

#include "Veltmoor/App/DebugManager.h"

#include <QJsonArray>
#include <QJsonDocument>

// Both encodings of a search: the map's query string and the list's body, each a walk over the search's
// criteria (SearchModelFields.cpp), and the search state and results page built around the body.

// --- Query string ---

QString SearchModel::httpParams(int page, int perPage, std::optional<PropertySortingKey> sorting)
{
    searchwriting::QueryText query;
    query.text.reserve(1024);
    const searchwriting::Writing writing { sorting };
    for (const Field& field : fields()) {
        if (field.query)
            field.query(*this, query, writing, field.inQuery());
    }
    m_httpParamsStringSkeleton = query.text;
    DebugManager::debug(QStringLiteral("--> http params: ") + query.text);
    return query.text + QStringLiteral("&page=") + QString::number(page) + QStringLiteral("&per_page=")
        + QString::number(perPage);
}

// --- JSON body ---

QJsonObject SearchModel::searchObject(std::optional<PropertySortingKey> sorting, bool isSaveAsEndpoint)
{
    QJsonObject search;
    const searchwriting::Writing writing { sorting, isSaveAsEndpoint };
    for (const Field& field : fields()) {
        if (field.save)
            field.save(*this, search, writing, field.keys);
    }
    return search;
}

QJsonObject SearchModel::jsonParams(std::optional<PropertySortingKey> sorting, bool isSaved, bool isSaveAsEndpoint)
{
    const QJsonObject search = searchObject(sorting, isSaveAsEndpoint);
    QJsonObject state;
    if (m_name)
        state.insert(APIkNameKey, *m_name);
    state.insert(APIkIsSavedKey, searchwriting::boolText(isSaved));
    state.insert(APIkUIStateKey, QStringLiteral("Grid"));
    state.insert(APIkDescriptionKey, QStringLiteral("Saved from Mobile App"));
    state.insert(APIkSearchParamsKey, search);
    // The chosen buildings' outlines go beside the criteria: the search object names them by id only,
    // and a loaded state finds its buildings (and so their ids) in these outlines.
    if (!m_buildings.isEmpty()) {
        QJsonArray outlines;
        for (int i = 0; i < m_buildings.size(); ++i)
            outlines.append(m_buildings.at(i).json(i));
        state.insert(QStringLiteral("buildings"), outlines);
    }
    if (const QString user = searchwriting::currentUserID(); !user.isEmpty())
        state.insert(APIkUserIDKey, user);
    DebugManager::debug(
        QStringLiteral("--> json params: ") + QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact)));
    return state;
}

QJsonObject SearchModel::searchJsonParams(int page, std::optional<PropertySortingKey> sorting)
{
    const QJsonObject state = jsonParams(sorting, false, false);
    QJsonObject body = state.value(APIkSearchParamsKey).toObject();
    body.insert(QStringLiteral("k"), 0.08);
    body.insert(APIkDeductionKey, 1);
    body.insert(APIkTaxRateKey, 0.4);
    body.insert(APIkPageKey, page);
    body.insert(APIkPerPagekey, 20);
    DebugManager::debug(QStringLiteral("--> search json params: ")
        + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)));
    return body;
}
