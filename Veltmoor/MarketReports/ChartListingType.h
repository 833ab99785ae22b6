#pragma once

#include <QHash>
#include <QString>

#include <optional>

// The data set a market-report chart counts: current listings, closings, the townhouse stock, the
// townhouse closings and listings, or the management data set.
class ChartListingType
{
public:
    enum Value : int {
        unDecided = -1,
        currentListing = 0,
        historicalListing = 1,
        townHouses = 2,
        historicalTownhouses = 3,
        currentTownhouses = 4,
        management = 5,
    };

    constexpr ChartListingType(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    static std::optional<ChartListingType> fromRawValue(int rawValue);
    constexpr int rawValue() const { return m_value; }

    // The data set of the data-set button at `index` of the market-report screen; the management
    // button only for a user who may chart management data.
    static std::optional<ChartListingType> kindFor(int index);

    // The data set of a template's search index and category. Current-listing templates have been
    // written with the category "listings" and with "properties": both name the current listings.
    static ChartListingType fromSearchIndex(const QString& searchIndex, const QString& category);

    QString description() const;
    QString buttonTitle() const;
    QString sectionHeaderTitle() const;
    QString searchIndex() const;

private:
    Value m_value;
};

inline size_t qHash(ChartListingType value, size_t seed = 0)
{
    return qHash(value.rawValue() + 1, seed);
}
