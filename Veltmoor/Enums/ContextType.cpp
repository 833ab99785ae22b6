/*
 * Converts between the kinds of context, the service's codes, page numbers and words for display;
 * the code for Property is "LISTINGS".
 */
#include "Veltmoor/Enums/ContextType.h"

std::optional<ContextType> ContextType::fromRawValue(const QString& rawValue)
{
    // The comparison is case sensitive, so "building" finds no match.
    if (rawValue == QLatin1String("BUILDING"))
        return ContextType(Building);
    if (rawValue == QLatin1String("LISTINGS"))
        return ContextType(Property);
    return std::nullopt;
}

std::optional<ContextType> ContextType::fromPageIndex(int index)
{
    // Pages run opposite to the enumerators: page 0 is Property, whose value is 1, so a cast
    // cannot replace this switch.
    switch (index) {
    case 0:
        return ContextType(Property);
    case 1:
        return ContextType(Building);
    default:
        return std::nullopt;
    }
}

QString ContextType::rawValue() const
{
    return m_value == Building ? QStringLiteral("BUILDING") : QStringLiteral("LISTINGS");
}

QString ContextType::toString() const
{
    return m_value == Building ? QStringLiteral("Building") : QStringLiteral("Listing");
}
