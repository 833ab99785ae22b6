#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A field a listing search can filter or sort by; the raw value is the server's field name.
class Column
{
public:
    enum Value : int {
        none,
        ListDate,
        Address,
        AskingPrice,
        ListingActivity,
        Bedrooms,
        Location,
        AskingPricePerSF,
        AskingPricePerBed,
        Monthlies,
        Selvoprice,
        TaxBenefit,
        Bathrooms,
        Fireplace,
        OutdoorSpace,
        SquareFeet,
        UnitLaundry,
        BuildingLaundry,
        BuildingWidth,
        Doorman,
        Elevator,
        Garage,
        Gym,
        Pets,
        Pool,
        Prewar,
        InContract,
        PropertyType,
        ID,
        Rooftop,
        BrokerageScope,
        ListingStatus,
        OpenHouses,
        TextSearch,
        TotalRooms,
        PercentFinancing,
        NewDevelopment,
        Resale,
        YearBuilt,
        FloorNumber,
        Configuration,
    };

    constexpr Column(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    // Exact match, letter case included.
    static std::optional<Column> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    static const QList<Column>& allCases();

private:
    Value m_value;
};

inline size_t qHash(Column value, size_t seed = 0)
{
    return qHash(int(Column::Value(value)), seed);
}
