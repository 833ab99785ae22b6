#include "Veltmoor/Search/PropertySortingKey.h"

QMap<QString, QString> asSearchParameter(PropertySortingKey key)
{
    const QString asc = QStringLiteral("asc");
    const QString desc = QStringLiteral("desc");
    switch (key) {
    case PropertySortingKey::dateAdded:
        return { { QStringLiteral("list_date"), desc } };
    case PropertySortingKey::priceLowestFirst:
        return { { QStringLiteral("listing_price"), asc } };
    case PropertySortingKey::priceHighestFirst:
        return { { QStringLiteral("listing_price"), desc } };
    case PropertySortingKey::address:
        return { { QStringLiteral("bbl"), asc } };
    case PropertySortingKey::beds:
        return { { QStringLiteral("num_bedrooms"), desc } };
    case PropertySortingKey::baths:
        return { { QStringLiteral("num_baths"), desc } };
    case PropertySortingKey::totalRooms:
        return { { QStringLiteral("num_rooms"), desc } };
    }
    return { { QStringLiteral("list_date"), desc } };
}

QList<PropertySortingKey> allPropertySortingKeys()
{
    return { PropertySortingKey::dateAdded, PropertySortingKey::priceLowestFirst, PropertySortingKey::priceHighestFirst,
        PropertySortingKey::address, PropertySortingKey::beds, PropertySortingKey::baths,
        PropertySortingKey::totalRooms };
}
