/*
 * Translates between search form rows and their keys in both directions, hiding one row from users
 * without the privilege. An absent privilege counts as not having it.
 */
#pragma once

#include <QHash>

#include <optional>

// The rows of the search form, by their index when the user may manage listings. Without that
// privilege the brokerage-visibility row is left out and every later row moves up by one.
class SearchFormTableViewRowKeys
{
public:
    enum Value : int {
        kResetFilter = 0,
        kLocationSearch = 1,
        kAskingPriceRow = 2,
        kNumberOfBedroomsRow = 3,
        kNumberOfBathroomsRow = 4,
        kNumberOfRoomsRow = 5,
        kPropertyTypeRow = 6,
        kAmenitiesRow = 7,
        kOpenHousesRow = 8,
        kListingRow = 9,
        kTextSearchRow = 10,
        kResaleRow = 11,
        kSqFeetRangeRow = 12,
        kAskingPriceSqFeetRatioRow = 13,
        kFloorNumber = 14,
        kConfiguration = 15,
        kMonthliesRow = 16,
        kPercentFinancing = 17,
        kYearBuilt = 18,
        kBrokerageVisibilityRow = 19,
        kWidthRangeRow = 20,
    };

    constexpr SearchFormTableViewRowKeys(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }

    static std::optional<SearchFormTableViewRowKeys> fromRawValue(int rawValue)
    {
        // Relies on the values running without gaps from the first key to the last; a new last key
        // must replace kWidthRangeRow here.
        if (rawValue < kResetFilter || rawValue > kWidthRangeRow)
            return std::nullopt;
        return SearchFormTableViewRowKeys(static_cast<Value>(rawValue));
    }

    static int countOfKeys(std::optional<bool> forPrivileges)
    {
        int count = 0;
        // Counts up to the first value without a key: 21 keys, so 21 rows with the privilege and
        // 20 without.
        while (fromRawValue(count))
            ++count;
        return forPrivileges.value_or(false) ? count : count - 1;
    }

    static std::optional<SearchFormTableViewRowKeys> keyForRow(int row, std::optional<bool> withPrivileges)
    {
        // Without the privilege, row 18 stays kYearBuilt while row 19 becomes 20, kWidthRangeRow.
        // Row 20 becomes 21 and yields nothing.
        if (!withPrivileges.value_or(false) && row >= kBrokerageVisibilityRow)
            ++row;
        return fromRawValue(row);
    }

    static int rowFor(SearchFormTableViewRowKeys key, std::optional<bool> withPrivileges)
    {
        // Reverses keyForRow(): kWidthRangeRow gives row 19 without the privilege and 20 with it.
        return !withPrivileges.value_or(false) && key.rawValue() > kBrokerageVisibilityRow ? key.rawValue() - 1
                                                                                           : key.rawValue();
    }

private:
    Value m_value;
};

inline size_t qHash(SearchFormTableViewRowKeys key, size_t seed = 0)
{
    return qHash(key.rawValue(), seed);
}
