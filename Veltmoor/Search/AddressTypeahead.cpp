#include "Veltmoor/Search/AddressTypeahead.h"

#include "platform/core/Json.h"

AddressTypeahead::AddressTypeahead(const QJsonObject& rawData)
{
    using namespace platform::json;
    id = integer(rawData, u"id");
    displayAddress = string(rawData, u"display_address");
    displayName = string(rawData, u"display_name");
    neighborhoodName = string(rawData, u"neighborhood_name");
    buildingType = string(rawData, u"building_type");
    activeSales = integer(rawData, u"active_sales");
    activeRentals = integer(rawData, u"active_rentals");
    img = string(rawData, u"img");
}
