#include "Veltmoor/Search/EntitySortingKey.h"

QString EntitySorting::sortByParam(EntitySortingKey key)
{
    switch (key) {
    case EntitySortingKey::statusCode:
        return QStringLiteral("status_code");
    case EntitySortingKey::openHouseDates:
        return QStringLiteral("open_house_dates");
    case EntitySortingKey::dateAdded:
        return QStringLiteral("created_at");
    case EntitySortingKey::priceLowestFirst:
    case EntitySortingKey::priceHighestFirst:
        return QStringLiteral("price");
    }
    return QStringLiteral("created_at");
}

QString EntitySorting::orderParam(EntitySortingKey key)
{
    switch (key) {
    case EntitySortingKey::statusCode:
    case EntitySortingKey::priceLowestFirst:
        return QStringLiteral("asc");
    case EntitySortingKey::openHouseDates:
    case EntitySortingKey::dateAdded:
    case EntitySortingKey::priceHighestFirst:
        return QStringLiteral("desc");
    }
    return QStringLiteral("desc");
}

const QStringList& EntitySorting::names()
{
    static const QStringList texts { QStringLiteral("Status"), QStringLiteral("Open Houses"),
        QStringLiteral("Date Added"), QStringLiteral("Least expensive"), QStringLiteral("Most expensive") };
    return texts;
}

QString EntitySorting::name(EntitySortingKey key)
{
    return names().value(static_cast<int>(key));
}

const QList<EntitySortingKey>& EntitySorting::defaults()
{
    static const QList<EntitySortingKey> keys { EntitySortingKey::statusCode, EntitySortingKey::openHouseDates,
        EntitySortingKey::dateAdded, EntitySortingKey::priceLowestFirst, EntitySortingKey::priceHighestFirst };
    return keys;
}
