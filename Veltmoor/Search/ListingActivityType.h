#pragma once

#include "VeltmoorUtils/Protocol/SearchSelectionElement.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A kind of change in a listing's life that a search can ask for; the raw value is its wire text.
class ListingActivityType : public SearchSelectionElement
{
public:
    enum Value : int {
        Listed,
        Reactivated,
        WentIntoContract,
        SoldOrRented,
        WentOffMarket,
        Expired,
        PriceDrop,
        PriceIncrease,
    };

    ListingActivityType(Value value)
        : m_value(value)
    {
    }
    ListingActivityType(const ListingActivityType&) = default;
    ListingActivityType& operator=(const ListingActivityType&) = default;
    operator Value() const { return m_value; }

    // Exact match: letter case counts and nothing is trimmed.
    static std::optional<ListingActivityType> fromRawValue(const QString& rawValue);
    QString rawValue() const;
    QString toString() const override;
    // The order of the search form's list (Expired before WentOffMarket).
    static QList<ListingActivityType> Defaults();

private:
    Value m_value;
};

inline size_t qHash(const ListingActivityType& value, size_t seed = 0)
{
    return qHash(int(ListingActivityType::Value(value)), seed);
}
