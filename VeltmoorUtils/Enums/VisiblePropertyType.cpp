#include "VeltmoorUtils/Enums/VisiblePropertyType.h"

const QList<VisiblePropertyType>& VisiblePropertyType::SalesTypes()
{
    static const QList<VisiblePropertyType> types { condo, coop, townhouse };
    return types;
}

const QList<VisiblePropertyType>& VisiblePropertyType::RentalsTypes()
{
    static const QList<VisiblePropertyType> types { condo, coop, townhouse, rental };
    return types;
}

std::optional<VisiblePropertyType> VisiblePropertyType::fromRawValue(int rawValue)
{
    if (rawValue < condo || rawValue > rental)
        return std::nullopt;
    return VisiblePropertyType(Value(rawValue));
}

const QList<VisiblePropertyType>& VisiblePropertyType::allCases()
{
    static const QList<VisiblePropertyType> cases { condo, coop, townhouse, rental };
    return cases;
}

std::optional<VisiblePropertyType> VisiblePropertyType::fromPropertyType(PropertyType propertyType)
{
    switch (propertyType) {
    case PropertyType::rental:
        return rental;
    case PropertyType::condop:
    case PropertyType::coop:
        return coop;
    case PropertyType::condo:
        return condo;
    case PropertyType::singleFamilyTownhouse:
    case PropertyType::multiFamilyTownhouse:
        return townhouse;
    case PropertyType::unknown:
    case PropertyType::commercial:
    case PropertyType::land:
        break;
    }
    return std::nullopt;
}

QString VisiblePropertyType::toString() const
{
    switch (m_value) {
    case condo:
        return QStringLiteral("Condo");
    case coop:
        return QStringLiteral("Co-op");
    case townhouse:
        return QStringLiteral("Townhouse");
    case rental:
        return QStringLiteral("Rental");
    }
    return {};
}

QList<PropertyType> VisiblePropertyType::PropertyTypes() const
{
    switch (m_value) {
    case condo:
        return { PropertyType::condo };
    case coop:
        return { PropertyType::coop, PropertyType::condop };
    case townhouse:
        return { PropertyType::singleFamilyTownhouse, PropertyType::multiFamilyTownhouse };
    case rental:
        return { PropertyType::rental };
    }
    return {};
}
