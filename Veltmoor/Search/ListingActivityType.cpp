#include "Veltmoor/Search/ListingActivityType.h"

namespace {

struct Row
{
    ListingActivityType::Value value;
    const char* rawValue;
    const char* title;
};

constexpr Row kRows[] = {
    { ListingActivityType::Listed, "listed", "Listed" },
    { ListingActivityType::Reactivated, "reactivated", "Reactivated" },
    { ListingActivityType::WentIntoContract, "went_into_contract", "Contract Signed" },
    { ListingActivityType::SoldOrRented, "sold_or_rented", "Sold/Rented" },
    { ListingActivityType::WentOffMarket, "went_off_market", "Went Off-Mkt" },
    { ListingActivityType::Expired, "expired", "Expired" },
    { ListingActivityType::PriceDrop, "price_drop", "Price Drop" },
    { ListingActivityType::PriceIncrease, "price_increase", "Price Increase" },
};

} // namespace

std::optional<ListingActivityType> ListingActivityType::fromRawValue(const QString& rawValue)
{
    for (const Row& row : kRows) {
        if (rawValue == QLatin1String(row.rawValue))
            return ListingActivityType(row.value);
    }
    return std::nullopt;
}

QString ListingActivityType::rawValue() const
{
    return QString::fromLatin1(kRows[m_value].rawValue);
}

QString ListingActivityType::toString() const
{
    return QString::fromLatin1(kRows[m_value].title);
}

QList<ListingActivityType> ListingActivityType::Defaults()
{
    return { Listed, Reactivated, WentIntoContract, SoldOrRented, Expired, WentOffMarket, PriceDrop, PriceIncrease };
}
