#pragma once

#include <QString>

// The orders of tagged items the service can sort by.
enum class EntitySortingKey { statusCode, openHouseDates, dateAdded, priceLowestFirst, priceHighestFirst };

namespace EntitySorting {
// The service's sort field: "status_code", "open_house_dates", "created_at" or "price".
QString sortByParam(EntitySortingKey key);
// "asc" or "desc".
QString orderParam(EntitySortingKey key);
} // namespace EntitySorting
