#include "VeltmoorUtils/Enums/ListingTypeClass.h"

std::optional<ListingTypeClass> ListingTypeClass::fromRawValue(int rawValue)
{
    if (rawValue == sales)
        return ListingTypeClass(sales);
    if (rawValue == rentals)
        return ListingTypeClass(rentals);
    return std::nullopt;
}

const QList<ListingTypeClass>& ListingTypeClass::allCases()
{
    static const QList<ListingTypeClass> cases { sales, rentals };
    return cases;
}

std::optional<ListingTypeClass> ListingTypeClass::fromStr(const QString& str)
{
    const QString lower = str.toLower();
    if (lower == QLatin1String("sales"))
        return ListingTypeClass(sales);
    if (lower == QLatin1String("rentals"))
        return ListingTypeClass(rentals);
    return std::nullopt;
}

QList<ListingTypeClass> ListingTypeClass::parse(const QStringList& strs)
{
    QList<ListingTypeClass> result;
    for (const QString& str : strs) {
        if (const auto type = fromStr(str))
            result.append(*type);
    }
    return result;
}

QString ListingTypeClass::toString() const
{
    return m_value == sales ? QStringLiteral("Sales") : QStringLiteral("Rentals");
}
