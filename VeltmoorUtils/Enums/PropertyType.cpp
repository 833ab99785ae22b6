#include "VeltmoorUtils/Enums/PropertyType.h"

std::optional<PropertyType> PropertyType::fromRawValue(int rawValue)
{
    for (const PropertyType& type : allCases()) {
        if (type.rawValue() == rawValue)
            return type;
    }
    return std::nullopt;
}

const QList<PropertyType>& PropertyType::allCases()
{
    static const QList<PropertyType> cases { unknown, commercial, rental, condop, condo, coop, singleFamilyTownhouse,
        multiFamilyTownhouse, land };
    return cases;
}

std::optional<PropertyType> PropertyType::fromPropertyType(const QString& word)
{
    const QString lower = word.toLower();
    if (lower == QLatin1String("co-op") || lower == QLatin1String("coop"))
        return coop;
    if (lower == QLatin1String("commercial"))
        return commercial;
    if (lower == QLatin1String("condo"))
        return condo;
    if (lower == QLatin1String("condop"))
        return condop;
    if (lower == QLatin1String("land"))
        return land;
    if (lower == QLatin1String("rental"))
        return rental;
    if (lower == QLatin1String("townhouse"))
        return singleFamilyTownhouse;
    return std::nullopt;
}

std::optional<QString> PropertyType::toString() const
{
    switch (m_value) {
    case rental:
        return QStringLiteral("Rental");
    case condop:
        return QStringLiteral("Condop");
    case condo:
        return QStringLiteral("Condo");
    case coop:
        return QStringLiteral("Co-op");
    case singleFamilyTownhouse:
    case multiFamilyTownhouse:
        return QStringLiteral("Townhouse");
    case unknown:
    case commercial:
    case land:
        break;
    }
    return std::nullopt;
}

QSet<PropertyType> PropertyType::SalesTypes()
{
    return { condop, condo, coop, singleFamilyTownhouse, multiFamilyTownhouse };
}

QSet<PropertyType> PropertyType::RentalsTypes()
{
    return { condop, condo, coop, singleFamilyTownhouse, multiFamilyTownhouse, rental };
}
