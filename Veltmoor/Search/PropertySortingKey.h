#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The orders of listing results.
enum class PropertySortingKey { dateAdded, priceLowestFirst, priceHighestFirst, address, beds, baths, totalRooms };

// The search-index sort: one entry, field to direction ("list_date" → "desc" for dateAdded, …). The
// search index names bedrooms, bathrooms and rooms "num_bedrooms", "num_baths" and "num_rooms".
QMap<QString, QString> asSearchParameter(PropertySortingKey key);
QList<PropertySortingKey> allPropertySortingKeys();
