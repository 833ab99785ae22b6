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
