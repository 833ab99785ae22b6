#include "Veltmoor/Tags/EditTagsViewModel.h"

#include <QJsonArray>

APIClient::RequestHandle EditTagsViewModel::setTag(const QString& name, bool addTag, const QString& type,
    const QStringList& ids, APIClient::DictionaryClosure dictionaryClosure, APIClient::ErrorClosure errorClosure)
{
    const QJsonObject body { { QStringLiteral("tag"),
        QJsonObject { { QStringLiteral("type"), type }, { QStringLiteral("id"), QJsonArray::fromStringList(ids) },
            { QStringLiteral("name"), name }, { QStringLiteral("add"), addTag } } } };
    APIClient::ResponseClosures closures;
    closures.dictionaryClosure = std::move(dictionaryClosure);
    closures.errorClosure = std::move(errorClosure);
    return APIClient::postRequest(body, QStringLiteral("/tags/set_tag"), std::move(closures));
}
