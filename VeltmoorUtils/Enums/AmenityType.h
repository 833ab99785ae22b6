#pragma once

#include "VeltmoorUtils/Enums/Column.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// Every amenity the product knows. The search filters (cases starting with "search") carry
// the filter keys of the search request; the listing amenities carry the amenity keys of
// listing and building records.
class AmenityType
{
public:
    enum Value : int {
        none,
        searchDoorman,
        searchElevator,
        searchWorkingFireplace,
        searchGym,
        searchBuildingLaundry,
        searchWasherDryer,
        searchOutdoorSpace,
        searchGarage,
        searchPets,
        searchPool,
        searchPrewar,
        searchNewDevelopment,
        searchRooftop,
        bikeStorage,
        doorman,
        den,
        elevator,
        foyer,
        garage,
        gym,
        buildingLaundry,
        buildingLibrary,
        pets,
        pool,
        prewar,
        rooftop,
        buildingStorage,
        balcony,
        garden,
        terrace,
        washerDryer,
        workingFireplace,
        liveInSuper,
        loft,
        penthouse,
        centralAC,
        dishwasher,
        fullFloor,
        multilevel,
        childrensPlayroom,
        mediaRoom,
        concierge,
        packageRoom,
        coldStorage,
        pilatesStudio,
        yogaStudio,
        guestSuites,
        lounge,
        unitLibrary,
        buildingDiningRoom,
        formalDiningRoom,
        billiardsRoom,
        cateringKitchen,
        screeningRoom,
        conferenceRoom,
        porteCochère,
        automatedParking,
        electricCarChargers,
        spa,
        virtualDoorman,
        dogCare,
    };

    constexpr AmenityType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // Exact match, letter case included.
    static std::optional<AmenityType> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<AmenityType>& allCases();

    // The title users see.
    QString toString() const;
    // The icon's catalogue name, for the amenities that have one.
    std::optional<UIImage::AssetIdentifier> imageIdentifier() const;
    // The icon; none when the amenity has no icon or the catalogue lacks it. `none` gives an
    // empty image (present, but null) so that a cell can clear its icon with it.
    std::optional<QImage> image() const;
    // The column a search filter sets; Column::none for `none` and every listing amenity.
    Column searchColumn() const;
    // The filter as a query item: must_allow_pets=true.
    QString toParam(bool value) const;

    // The search filters and the listing amenities, in display order; built on first use.
    static const QList<AmenityType>& searchTypes();
    static const QList<AmenityType>& listingTypes();

private:
    Value m_value;
};

inline size_t qHash(AmenityType value, size_t seed = 0)
{
    return qHash(int(AmenityType::Value(value)), seed);
}
