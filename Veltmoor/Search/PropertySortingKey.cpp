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

std::pair<QString, QString> columnAndDirection(PropertySortingKey key)
{
    const QString asc = QStringLiteral("asc");
    const QString desc = QStringLiteral("desc");
    switch (key) {
    case PropertySortingKey::dateAdded:
        return { QStringLiteral("list_date"), desc };
    case PropertySortingKey::priceLowestFirst:
        return { QStringLiteral("listing_price"), asc };
    case PropertySortingKey::priceHighestFirst:
        return { QStringLiteral("listing_price"), desc };
    case PropertySortingKey::address:
        return { QStringLiteral("bbl"), asc };
    case PropertySortingKey::beds:
        return { QStringLiteral("beds"), desc };
    case PropertySortingKey::baths:
        return { QStringLiteral("baths"), desc };
    case PropertySortingKey::totalRooms:
        return { QStringLiteral("num_rooms"), desc };
    }
    return { QStringLiteral("list_date"), desc };
}

QList<PropertySortingKey> allPropertySortingKeys()
{
    return { PropertySortingKey::dateAdded, PropertySortingKey::priceLowestFirst, PropertySortingKey::priceHighestFirst,
        PropertySortingKey::address, PropertySortingKey::beds, PropertySortingKey::baths,
        PropertySortingKey::totalRooms };
}

QString PropertySorting::name(PropertySortingKey key)
{
    switch (key) {
    case PropertySortingKey::dateAdded:
        return QStringLiteral("NEWEST");
    case PropertySortingKey::priceLowestFirst:
        return QStringLiteral("LEAST EXPENSIVE");
    case PropertySortingKey::priceHighestFirst:
        return QStringLiteral("MOST EXPENSIVE");
    case PropertySortingKey::address:
        return QStringLiteral("ADDRESS");
    case PropertySortingKey::beds:
        return QStringLiteral("BEDROOMS");
    case PropertySortingKey::baths:
        return QStringLiteral("BATHROOMS");
    case PropertySortingKey::totalRooms:
        return QStringLiteral("TOTAL ROOMS");
    }
    return QStringLiteral("NEWEST");
}

QString PropertySorting::sortText(PropertySortingKey key)
{
    return name(key);
}

QString PropertySorting::fullSortText(PropertySortingKey key)
{
    return QStringLiteral("SORTING BY ") + name(key);
}

const QList<PropertySortingKey>& PropertySorting::Defaults()
{
    static const QList<PropertySortingKey> keys { PropertySortingKey::dateAdded, PropertySortingKey::address,
        PropertySortingKey::priceHighestFirst, PropertySortingKey::priceLowestFirst, PropertySortingKey::beds,
        PropertySortingKey::baths, PropertySortingKey::totalRooms };
    return keys;
}
