#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include <utility>

// The orders of listing results.
enum class PropertySortingKey { dateAdded, priceLowestFirst, priceHighestFirst, address, beds, baths, totalRooms };

// The search-index sort: one entry, field to direction ("list_date" → "desc" for dateAdded, …). The
// search index names bedrooms, bathrooms and rooms "num_bedrooms", "num_baths" and "num_rooms".
QMap<QString, QString> asSearchParameter(PropertySortingKey key);
// The search service's sort column and direction: ("list_date", "desc"), … The service calls bedrooms
// and bathrooms "beds" and "baths", unlike the search index.
std::pair<QString, QString> columnAndDirection(PropertySortingKey key);
// Every key in declaration order.
QList<PropertySortingKey> allPropertySortingKeys();

namespace PropertySorting {
// The panel's row text, upper case: "NEWEST", "LEAST EXPENSIVE", …
QString name(PropertySortingKey key);
// The sort button's text, the same as name().
QString sortText(PropertySortingKey key);
// "SORTING BY NEWEST", …
QString fullSortText(PropertySortingKey key);
// The order a sort panel offers the keys in: newest, address, most then least expensive, bedrooms,
// bathrooms, total rooms.
const QList<PropertySortingKey>& Defaults();
} // namespace PropertySorting
