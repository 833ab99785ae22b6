// Bringing a search back to its starting criteria, in parts or whole.

#include "Veltmoor/Search/SearchModel.h"

void SearchModel::resetAmenities()
{
    m_amenities.clear();
    for (const QString& key : Amenity::searchKeys())
        m_amenities.append(std::make_shared<Amenity>(key));
}

void SearchModel::resetDateRange()
{
    m_openHouseRange = DateRange();
    m_listingActivityDateRange = DateRange();
}

void SearchModel::resetRanges()
{
    m_widthRange.reset();
    m_daysOnMarket.reset();
    m_askingPriceRange = VLRange<qint64>(SearchConstants::priceMin, SearchConstants::priceMax);
    m_askingPriceSqFt = VLRange<qint64>(SearchConstants::pricePerSFMin, SearchConstants::pricePerSFMax);
    m_monthlies = VLRange<qint64>();
    m_financing = VLRange<qint64>();
    setYearBuilt(std::nullopt, std::nullopt, true);
    setFloorNumber(std::nullopt, std::nullopt, true);
    m_sqFeetRange = VLRange<qint64>();
    m_totalRoomsRange = VLRange<double>();
}

void SearchModel::resetSet()
{
    m_askingPriceBedroom.reset();
    m_brokerageVisibility.reset();
    m_listingActivityTypes.clear();
    m_propertyTypes.clear();
    m_configurations.clear();
}
