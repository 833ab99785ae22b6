#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The orders of tagged items the service can sort by.
enum class EntitySortingKey { statusCode, openHouseDates, dateAdded, priceLowestFirst, priceHighestFirst };

namespace EntitySorting {
// The service's sort field: "status_code", "open_house_dates", "created_at" or "price".
QString sortByParam(EntitySortingKey key);
// "asc" or "desc".
QString orderParam(EntitySortingKey key);
// The five panel texts in key order, title case: "Status", "Open Houses", "Date Added", …
const QStringList& names();
QString name(EntitySortingKey key);
// Every key in declaration order, as the tag screens' sort panel offers them.
const QList<EntitySortingKey>& defaults();
} // namespace EntitySorting
