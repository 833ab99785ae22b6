#pragma once

#include "VeltmoorUtils/Enums/PropertyType.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The property types users see and pick from, each standing for one or two server codes.
class VisiblePropertyType
{
public:
    enum Value : int { condo = 0, coop = 1, townhouse = 2, rental = 3 };

    constexpr VisiblePropertyType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<VisiblePropertyType> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }
    static const QList<VisiblePropertyType>& allCases();

    // None for the codes users never pick (unknown, commercial, land).
    static std::optional<VisiblePropertyType> fromPropertyType(PropertyType propertyType);
    QString toString() const;
    QList<PropertyType> PropertyTypes() const;

    // What a sales search offers, and what a rentals search offers, in display order.
    // Built on first use.
    static const QList<VisiblePropertyType>& SalesTypes();
    static const QList<VisiblePropertyType>& RentalsTypes();

private:
    Value m_value;
};

inline size_t qHash(VisiblePropertyType value, size_t seed = 0)
{
    return qHash(value.rawValue(), seed);
}
