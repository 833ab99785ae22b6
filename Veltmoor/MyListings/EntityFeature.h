#pragma once

#include <QImage>
#include <QList>
#include <QHashFunctions>
#include <QString>

#include <functional>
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

    // The case's place among the cases: what equality and hashing go by.
    constexpr int position() const { return static_cast<int>(m_value); }
    friend constexpr bool operator==(EntityFeature a, EntityFeature b) { return a.m_value == b.m_value; }
    friend constexpr bool operator==(EntityFeature a, Value b) { return a.m_value == b; }
    friend size_t qHash(EntityFeature feature, size_t seed = 0) noexcept { return ::qHash(feature.position(), seed); }

private:
    Value m_value;
};

template<> struct std::hash<EntityFeature>
{
    size_t operator()(EntityFeature feature) const noexcept { return std::hash<int>()(feature.position()); }
};
