#include "Veltmoor/Network/EntitiesResponse.h"

#include <memory>

std::optional<Entity> entityFromRawData(const QJsonObject& rawData)
{
    const QJsonValue type = rawData.value(QStringLiteral("type"));
    if (type == QJsonValue(QStringLiteral("Listing")))
        return Entity(std::make_shared<Property>(rawData));
    if (type == QJsonValue(QStringLiteral("Building")))
        return Entity(std::make_shared<Building>(rawData));
    return std::nullopt;
}
