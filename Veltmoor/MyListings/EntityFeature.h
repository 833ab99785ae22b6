#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// A feature of a building or a unit that a new listing can offer; the raw text is what the
// server calls it.
class EntityFeature
{
public:
    enum Value {
        Balcony,
        BikeStorage,
        BuildingLaundry,
        Doorman,
        Elevator,
        Fireplace,
        Garage,
        Garden,
        Gym,
        HistoricDistrict,
        NewDevelopment,
        OutdoorSpace,
        Pets,
        Pool,
        Prewar,
        Rooftop,
        Storage,
        Terrace,
        UnitLaundry,
    };

    constexpr EntityFeature(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    QString rawValue() const;
    // Exact, case-sensitive match of the raw text.
    static std::optional<EntityFeature> fromRawValue(const QString& rawValue);
    static QList<EntityFeature> allCases();
    // The feature's icon; an empty image when the catalogue lacks it.
    static QImage Image(EntityFeature feature);

private:
    Value m_value;
};
