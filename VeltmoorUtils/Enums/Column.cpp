#include "VeltmoorUtils/Enums/Column.h"

#include <array>

namespace {

struct Row
{
    Column::Value value;
    const char* rawValue;
};

constexpr std::array<Row, 41> rows { {
    { Column::none, "none_column" },
    { Column::ListDate, "list_date" },
    { Column::Address, "bbl" },
    { Column::AskingPrice, "listing_price" },
    { Column::ListingActivity, "listing_updates" },
    { Column::Bedrooms, "beds" },
    { Column::Location, "nh" },
    { Column::AskingPricePerSF, "listing_price_per_sqft" },
    { Column::AskingPricePerBed, "listing_price_per_br" },
    { Column::Monthlies, "total_monthlies" },
    { Column::Selvoprice, "adjusted_price" },
    { Column::TaxBenefit, "must_have_tax_benefit" },
    { Column::Bathrooms, "baths" },
    { Column::Fireplace, "must_have_fireplace" },
    { Column::OutdoorSpace, "must_have_outdoor_space" },
    { Column::SquareFeet, "sqft" },
    { Column::UnitLaundry, "must_have_unit_laundry" },
    { Column::BuildingLaundry, "must_have_building_laundry" },
    { Column::BuildingWidth, "width" },
    { Column::Doorman, "must_have_doorman" },
    { Column::Elevator, "must_have_elevator" },
    { Column::Garage, "must_have_garage" },
    { Column::Gym, "must_have_gym" },
    { Column::Pets, "must_allow_pets" },
    { Column::Pool, "must_have_pool" },
    { Column::Prewar, "must_be_prewar" },
    { Column::InContract, "under_contract" },
    { Column::PropertyType, "property_type_code" },
    { Column::ID, "id" },
    { Column::Rooftop, "must_have_rooftop" },
    { Column::BrokerageScope, "brokerage_scope" },
    { Column::ListingStatus, "status_code" },
    { Column::OpenHouses, "open_house_dates" },
    { Column::TextSearch, "text_search" },
    { Column::TotalRooms, "num_rooms" },
    { Column::PercentFinancing, "max_financing_pct" },
    { Column::NewDevelopment, "new_development" },
    { Column::Resale, "sponsored" },
    { Column::YearBuilt, "year_built" },
    { Column::FloorNumber, "floor_number" },
    { Column::Configuration, "configuration" },
} };

} // namespace

std::optional<Column> Column::fromRawValue(const QString& rawValue)
{
    for (const Row& row : rows) {
        if (rawValue == QLatin1String(row.rawValue))
            return Column(row.value);
    }
    return std::nullopt;
}

QString Column::rawValue() const
{
    for (const Row& row : rows) {
        if (row.value == m_value)
            return QString::fromLatin1(row.rawValue);
    }
    return {};
}

const QList<Column>& Column::allCases()
{
    static const QList<Column> cases = [] {
        QList<Column> list;
        for (const Row& row : rows)
            list.append(row.value);
        return list;
    }();
    return cases;
}
