/*
 * Answers every question about an amenity from one constant table, in which a row joins the enum
 * value to its key, title, icon and search column. The accessors find their row through rowOf(),
 * and fromRawValue() searches the same table the other way, from key to value. allCases() is
 * derived from the table, while searchTypes() and listingTypes() are separate hand-ordered lists,
 * so a new amenity needs an enum value, a row and, if it is to be offered in a list, an entry
 * there.
 */
#include "VeltmoorUtils/Enums/AmenityType.h"

#include <array>

namespace {

using A = AmenityType;
using Icon = UIImage::AssetIdentifier;

// One amenity's fixed data. The text members point to string literals, so rows own nothing and are
// cheap to keep for the whole run.
struct Row
{
    A::Value value;
    // The key exchanged with requests and records. It has to be unique, since fromRawValue()
    // returns the first row that matches, and plain ASCII, since it is read as Latin-1.
    const char* rawValue;
    const char* title;
    // Empty when the amenity has no icon. Several rows may share one: Icon::Laundry serves both
    // the laundry and the washer dryer rows, so an icon does not identify an amenity.
    std::optional<Icon::Value> icon;
    Column::Value column;
};

// The size is written out and must grow with the table. Too many rows for it fail to compile, but
// too few would leave zeroed rows at the end, which would read as further `none` entries without a
// key and show up in allCases().
const std::array<Row, 62> rows { {
    { A::none, "none_amenity_type", "", std::nullopt, Column::none },
    { A::searchDoorman, "must_have_doorman", "Doorman", Icon::Doorman, Column::Doorman },
    { A::searchElevator, "must_have_elevator", "Elevator", Icon::Elevator, Column::Elevator },
    { A::searchWorkingFireplace, "must_have_fireplace", "Working Fireplace", Icon::Fireplace, Column::Fireplace },
    { A::searchGym, "must_have_gym", "Gym", Icon::Gym, Column::Gym },
    { A::searchBuildingLaundry, "must_have_building_laundry", "Building Laundry", Icon::Laundry,
        Column::BuildingLaundry },
    { A::searchWasherDryer, "must_have_unit_laundry", "Washer Dryer", Icon::Laundry, Column::UnitLaundry },
    { A::searchOutdoorSpace, "must_have_outdoor_space", "Outdoor Space", Icon::OutdoorSpace, Column::OutdoorSpace },
    { A::searchGarage, "must_have_garage", "Garage", Icon::Parking, Column::Garage },
    { A::searchPets, "must_allow_pets", "Pets", Icon::Pets, Column::Pets },
    { A::searchPool, "must_have_pool", "Pool", Icon::Pool, Column::Pool },
    { A::searchPrewar, "must_be_prewar", "Prewar", Icon::Prewar, Column::Prewar },
    { A::searchNewDevelopment, "new_development", "New Development", Icon::Building, Column::NewDevelopment },
    { A::searchRooftop, "must_have_rooftop", "Rooftop", Icon::Rooftop, Column::Rooftop },
    { A::bikeStorage, "building_bike_storage", "Bike Storage", Icon::Bicycle, Column::none },
    { A::doorman, "building_doorman", "Doorman", Icon::Doorman, Column::none },
    { A::den, "den", "Den", std::nullopt, Column::none },
    { A::elevator, "building_elevator", "Elevator", Icon::Elevator, Column::none },
    { A::foyer, "foyer", "Foyer", std::nullopt, Column::none },
    { A::garage, "building_garage", "Garage", Icon::Parking, Column::none },
    { A::gym, "building_gym", "Gym", Icon::Gym, Column::none },
    { A::buildingLaundry, "building_laundry", "Building Laundry", Icon::Laundry, Column::none },
    { A::buildingLibrary, "library", "Building Library", std::nullopt, Column::none },
    { A::pets, "building_pets", "Pets", Icon::Pets, Column::none },
    { A::pool, "building_pool", "Pool", Icon::Pool, Column::none },
    { A::prewar, "building_prewar", "Prewar", Icon::Prewar, Column::none },
    { A::rooftop, "building_rooftop", "Rooftop", Icon::Rooftop, Column::none },
    { A::buildingStorage, "building_storage", "Building Storage", Icon::Storage, Column::none },
    { A::balcony, "unit_balcony", "Balcony", std::nullopt, Column::none },
    { A::garden, "garden", "Garden", Icon::Garden, Column::none },
    { A::terrace, "unit_terrace", "Terrace", std::nullopt, Column::none },
    { A::washerDryer, "unit_laundry", "Washer Dryer", Icon::Laundry, Column::none },
    { A::workingFireplace, "has_fireplace", "Working Fireplace", Icon::Fireplace, Column::none },
    { A::liveInSuper, "live_in_super", "Live-in Super", Icon::Super, Column::none },
    { A::loft, "loft", "Loft", Icon::Loft, Column::none },
    { A::penthouse, "penthouse", "Penthouse", Icon::Penthouse, Column::none },
    { A::centralAC, "central_ac", "Central AC", Icon::CentralAC, Column::none },
    { A::dishwasher, "dishwasher", "Dishwasher", Icon::Dishwasher, Column::none },
    { A::fullFloor, "full_floor", "Full Floor", Icon::FullFloor, Column::none },
    { A::multilevel, "multilevel", "Multilevel", Icon::MultiLevel, Column::none },
    { A::childrensPlayroom, "playroom", "Children's Playroom", Icon::Playroom, Column::none },
    { A::mediaRoom, "media_room", "Media room", Icon::MediaRoom, Column::none },
    { A::concierge, "concierge", "Concierge", Icon::Concierge, Column::none },
    { A::packageRoom, "package_room", "Package room", Icon::PackageRoom, Column::none },
    { A::coldStorage, "cold_storage", "Cold Storage", Icon::ColdStorage, Column::none },
    { A::pilatesStudio, "pilates_studio", "Pilates Studio", std::nullopt, Column::none },
    { A::yogaStudio, "yoga_studio", "Yoga Studio", std::nullopt, Column::none },
    { A::guestSuites, "guest_suites", "Guest Suites", std::nullopt, Column::none },
    { A::lounge, "lounge", "Lounge", std::nullopt, Column::none },
    { A::unitLibrary, "unit_library", "Unit Library", std::nullopt, Column::none },
    { A::buildingDiningRoom, "dining_room", "Building Dining Room", std::nullopt, Column::none },
    { A::formalDiningRoom, "formal_dining_room", "Formal Dining Room", std::nullopt, Column::none },
    { A::billiardsRoom, "billiards_room", "Billiards Room", std::nullopt, Column::none },
    { A::cateringKitchen, "catering_kitchen", "Catering Kitchen", std::nullopt, Column::none },
    { A::screeningRoom, "screening_room", "Screening Room", std::nullopt, Column::none },
    { A::conferenceRoom, "conference_room", "Conference Room", std::nullopt, Column::none },
    { A::porteCochère, "porte_cochere", "Porte-Coch\u00e8re", std::nullopt, Column::none },
    { A::automatedParking, "automated_parking", "Automated Parking", std::nullopt, Column::none },
    { A::electricCarChargers, "electric_car_chargers", "Electric Car Chargers", std::nullopt, Column::none },
    { A::spa, "spa", "Spa", std::nullopt, Column::none },
    { A::virtualDoorman, "virtual_doorman", "Virtual Doorman", std::nullopt, Column::none },
    { A::dogCare, "dog_care", "Dog Care", std::nullopt, Column::none },
} };

// Every case has a row, so the look-up always finds one.
const Row& rowOf(A::Value value)
{
    // Rows are matched by value and not by position, so their order does not have to follow the
    // enum.
    for (const Row& row : rows) {
        if (row.value == value)
            return row;
    }
    // Reached only by a number cast to Value that no row carries; it is then treated as `none`,
    // the first row.
    return rows.front();
}

} // namespace

std::optional<AmenityType> AmenityType::fromRawValue(const QString& rawValue)
{
    // Only keys are compared, because titles repeat: "Doorman" belongs to both must_have_doorman
    // and building_doorman. An unknown key gives no value instead of `none`, so callers can tell
    // the two apart.
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return AmenityType(row.value);
    }
    return std::nullopt;
}

QString AmenityType::rawValue() const
{
    return QString::fromLatin1(rowOf(m_value).rawValue);
}

const QList<AmenityType>& AmenityType::allCases()
{
    // Built once from the table, in row order, with `none` first. A caller that offers choices to
    // users has to leave that entry out or use one of the two lists below.
    static const QList<AmenityType> cases = [] {
        QList<AmenityType> list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }();
    return cases;
}

QString AmenityType::toString() const
{
    // Read as UTF-8, unlike the keys, because a title may hold letters beyond ASCII: as Latin-1,
    // the two bytes of the è in "Porte-Cochère" would become two wrong characters.
    return QString::fromUtf8(rowOf(m_value).title);
}

std::optional<UIImage::AssetIdentifier> AmenityType::imageIdentifier() const
{
    const auto icon = rowOf(m_value).icon;
    if (!icon)
        return std::nullopt;
    return UIImage::AssetIdentifier(*icon);
}

std::optional<QImage> AmenityType::image() const
{
    // Has to come before the icon look-up: the row of `none` has no icon, so without this test it
    // would give no value, just like an amenity that lacks one, and not the empty image.
    if (m_value == none)
        return QImage();
    const auto identifier = imageIdentifier();
    if (!identifier)
        return std::nullopt;
    return UIImage::fromAssetIdentifier(*identifier);
}

Column AmenityType::searchColumn() const
{
    // The result depends on the case and not on the list it came from: searchNewDevelopment also
    // stands in listingTypes(), and there too it gives Column::NewDevelopment.
    return rowOf(m_value).column;
}

QString AmenityType::toParam(bool value) const
{
    // Nothing is percent-encoded, which holds as long as keys consist of lower-case letters and
    // underscores. For searchPets, false gives "must_allow_pets=false"; the item is written out
    // and not dropped.
    return rawValue() + u'=' + (value ? QStringLiteral("true") : QStringLiteral("false"));
}

const QList<AmenityType>& AmenityType::searchTypes()
{
    // The order here is the one shown and differs from the enum's. The list is kept by hand, so a
    // new search filter does not appear until it is added.
    static const QList<AmenityType> types { searchDoorman, searchElevator, searchNewDevelopment, searchWasherDryer,
        searchPrewar, searchPets, searchBuildingLaundry, searchOutdoorSpace, searchGym, searchGarage,
        searchWorkingFireplace, searchPool, searchRooftop };
    return types;
}

const QList<AmenityType>& AmenityType::listingTypes()
{
    // Holds every case from bikeStorage to dogCare plus searchNewDevelopment, the one case in both
    // lists: its key, "new_development", has no separate listing counterpart. `none` is in neither
    // list.
    static const QList<AmenityType> types { bikeStorage, doorman, den, elevator, foyer, garage, gym, buildingLaundry,
        buildingLibrary, pets, pool, prewar, rooftop, buildingStorage, balcony, garden, terrace, washerDryer,
        workingFireplace, searchNewDevelopment, liveInSuper, loft, penthouse, centralAC, dishwasher, fullFloor,
        multilevel, childrensPlayroom, mediaRoom, concierge, packageRoom, coldStorage, pilatesStudio, yogaStudio,
        guestSuites, lounge, unitLibrary, buildingDiningRoom, formalDiningRoom, billiardsRoom, cateringKitchen,
        screeningRoom, conferenceRoom, porteCochère, automatedParking, electricCarChargers, spa, virtualDoorman,
        dogCare };
    return types;
}
