#pragma once

#include "Veltmoor/Search/Configuration.h"
#include "Veltmoor/Search/ListingActivityType.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/SearchModel.h"
#include "VeltmoorUtils/Enums/AmenityType.h"
#include "VeltmoorUtils/Enums/BoolState.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "VeltmoorUtils/Enums/PropertyType.h"
#include "VeltmoorUtils/Enums/TagListViewType.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "VeltmoorUtils/Enums/VisibleListingStatus.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class GeographicalScope;
class Region;

// Which of the form's two range-selection rows a cell is.
class RangeSelectionCellType
{
public:
    enum Value : int { none = 0, bedrooms = 1, bathrooms = 2 };

    constexpr RangeSelectionCellType(Value value = none)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }
    static std::optional<RangeSelectionCellType> fromRawValue(int rawValue)
    {
        if (rawValue < none || rawValue > bathrooms)
            return std::nullopt;
        return RangeSelectionCellType(static_cast<Value>(rawValue));
    }

private:
    Value m_value;
};

inline size_t qHash(RangeSelectionCellType type, size_t seed = 0)
{
    return qHash(type.rawValue(), seed);
}

// The search form's state around the search it edits: which rows are expanded, the bedroom and
// bathroom modes, the property types chosen per kind and the option lists some rows offer. A search
// handed to it is brought into the form's normal shape (a filter naming every choice becomes no
// filter) before the form shows it.
class SearchTableViewModel
{
public:
    using TagTexts = std::pair<QStringList, QList<TagViewMode>>;

    // The status list follows the user signed in at this moment: a later user gets a form of their own.
    SearchTableViewModel();

    QList<VisibleListingStatus> listingStatuses;
    QList<ListingActivityType> listingActivityTypes;
    QList<Configuration> configurations;

    bool isCellLocationExpanded = true;
    bool isCellPropertyTypeExpanded = true;
    bool isCellListingStatusExpanded = true;
    bool isCellConfigurationExpanded = true;
    bool isCellFeaturesAndAmenitiesExpanded = true;
    bool isCellTextSearchExpanded = true;
    bool isCellResaleOrSponsorExpanded = true;
    bool isCellTotalRoomsExpanded = true;
    bool isCellBuildingWidthExpanded = true;
    bool isCellBrokerageExpanded = true;
    bool isCellBedroomsExpanded = true;
    bool isCellBathroomsExpanded = true;
    bool locationSearchTableViewCellIsExpanded = true;
    bool amenityTableViewCellIsExpanded = false;
    bool financingTableViewCellIsExpanded = false;

    // True is "Minimum", false is "Range"; every assignment is mirrored into the search.
    bool useBedroomsRange() const { return m_useBedroomsRange; }
    void setUseBedroomsRange(bool value);
    bool useBathroomsRange() const { return m_useBathroomsRange; }
    void setUseBathroomsRange(bool value);

    QSet<PropertyType> selectedSalesPropertyTypies;
    QSet<PropertyType> selectedRentalsPropertyTypies;

    const std::shared_ptr<SearchModel>& searchModel() const { return m_searchModel; }
    void setSearchModel(const std::shared_ptr<SearchModel>& searchModel);
    void resetModel(const std::shared_ptr<SearchModel>& searchModel);
    bool canSaveModel() const;

    // Resolved on first read from the shared tree of that moment, and kept.
    std::shared_ptr<Region> region();

    // Location.
    QList<std::shared_ptr<GeographicalScope>> neighborhoods();
    QList<Polygon> boundaries() const;
    QList<Polygon> buildings() const;
    int numberOfNeighborhoodTags();
    int numberOfBoundaryTags() const;
    int numberOfBuildingTags() const;
    TagTexts neighborhoodTags();
    TagTexts boundaryTags() const;
    TagTexts buildingTags() const;
    QString tagDisplayName(TagListViewType type, int index);
    QString buildingTag(int index) const;
    void removeNeighborhood(int index);
    void removeBoundary(int index);
    void removeBuilding(int index);
    void updateBoundaries(const QList<Polygon>& boundaries);
    void updateBuildings(const QList<Polygon>& buildings);
    void updateNeighborhoodRefIDs(const QList<qint64>& ids);
    void setupNeighborhoods();

    // Sale or rental and property types.
    bool isSalesListingTypeSelected() const;
    ListingTypeClass selectedListingType() const;
    bool areAllSelected(const QSet<PropertyType>& property) const;
    QSet<PropertyType> selectedPropertyTypes() const;
    void setSelectedPropertyTypes(const std::optional<QSet<PropertyType>>& types);
    void setSaleOrRental(bool sales);
    void setPropertyType(PropertyType type, bool selected);

    // Amenities.
    std::pair<AmenityType, BoolState> amenity(int index) const;
    void updateAmenity(AmenityType type, BoolState state);

    // Bedrooms and bathrooms.
    QStringList rangeSelectionOptions() const;
    int currentBedroomsOption() const;
    int currentBathroomsOption() const;
    QStringList bedroomsSubOptions() const;
    QStringList bathroomsSubOptions() const;
    void selectBedroomsRange(bool minimum);
    void selectBathroomsRange(bool minimum);
    void selectBedrooms(int position);
    void selectBathrooms(int position);
    void resetBedrooms(SearchModel& search);
    void resetBathrooms(SearchModel& search);
    // The value an option position stands for.
    static std::optional<SearchModel::BedroomsValues> bedroomsValue(int position);
    static std::optional<SearchModel::BathroomsValues> bathroomsValue(int position);

    // Statuses, activity types and configurations.
    QStringList listingStatusStrings() const;
    QStringList listingActivityTypeStrings() const;
    QStringList configurationString() const;
    // The configuration chips' texts as the row shows them: each raw word title-cased.
    QStringList configurationTitles() const;
    bool shouldDisplayConfiguration(int position) const;
    void didSetConfiguration(int position, bool state);

private:
    void resetPropertyTypes();
    void updateRegionSelection(int count);
    void resetExpandedBool();
    void selectBedroomsCustom(SearchModel::BedroomsValues value, SearchModel& search);
    void selectBathroomsCustom(SearchModel::BathroomsValues value, SearchModel& search);

    bool m_useBedroomsRange = true;
    bool m_useBathroomsRange = true;
    std::shared_ptr<SearchModel> m_searchModel;
    std::shared_ptr<Region> m_region;
};
