#pragma once

#include "Veltmoor/Models/Entity.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// One page of tagged items as the tag listing answers it.
struct EntitiesResponse
{
    QList<Entity> entitiesList; // in answer order
    int totalEntities = 0; // the answer's "total"

    EntitiesResponse() = default;
    EntitiesResponse(QList<Entity> entities, int total)
        : entitiesList(std::move(entities))
        , totalEntities(total)
    {
    }
};

// One tagged item from its dictionary: "type" "Listing" is a listing, "Building" a building, built from
// the same dictionary; any other kind is no item.
std::optional<Entity> entityFromRawData(const QJsonObject& rawData);
