#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One building offered while the user types an address.
class AddressTypeahead
{
public:
    // Reads "id", "display_address", "display_name", "neighborhood_name", "building_type",
    // "active_sales", "active_rentals" and "img"; a key of another kind stays absent.
    explicit AddressTypeahead(const QJsonObject& rawData);

    std::optional<qint64> id;
    std::optional<QString> displayAddress;
    std::optional<QString> displayName;
    std::optional<QString> neighborhoodName;
    std::optional<QString> buildingType;
    std::optional<qint64> activeSales;
    std::optional<qint64> activeRentals;
    std::optional<QString> img;
};
