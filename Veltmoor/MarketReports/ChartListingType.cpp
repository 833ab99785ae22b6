/*
 * Identifies the data set behind a chart and converts it to and from numbers, button positions and
 * the pair of search index and category. The search index alone does not determine a data set, so
 * fromSearchIndex needs both texts, while searchIndex gives back just the first. The titles build
 * on description, which the button and section wordings replace for some data sets.
 */
#include "Veltmoor/MarketReports/ChartListingType.h"

#include "Veltmoor/User/Privilege.h"
#include "Veltmoor/User/UserManager.h"

std::optional<ChartListingType> ChartListingType::fromRawValue(int rawValue)
{
    // Takes unDecided and management as the ends of the range, so a data set numbered outside them
    // would be refused here.
    if (rawValue < unDecided || rawValue > management)
        return std::nullopt;
    return ChartListingType(Value(rawValue));
}

// Only four data sets have a position; the current and historical townhouses are reached through
// fromSearchIndex instead.
std::optional<ChartListingType> ChartListingType::kindFor(int index)
{
    switch (index) {
    case 0:
        return currentListing;
    case 1:
        return historicalListing;
    case 2:
        return townHouses;
    case 3:
        // The privilege is asked for on each call, so the answer for position 3 can change with
        // the user's rights. Callers must be ready for none.
        if (UserManager::sharedManager().hasPrivilege(Privilege::ManagementCharts))
            return management;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The index "listings" stands for three data sets, told apart by category: "properties" gives
// currentListing, "houses" currentTownhouses and "management" management. The texts must match
// exactly, and a pair not listed gives unDecided rather than no value.
ChartListingType ChartListingType::fromSearchIndex(const QString& searchIndex, const QString& category)
{
    if (searchIndex == u"listings" && (category == u"listings" || category == u"properties"))
        return currentListing;
    if (searchIndex == u"historicals" && category == u"historicals")
        return historicalListing;
    if (searchIndex == u"houses" && category == u"houses")
        return townHouses;
    if (searchIndex == u"listings" && category == u"houses")
        return currentTownhouses;
    if (searchIndex == u"historicals" && category == u"houses")
        return historicalTownhouses;
    if (searchIndex == u"listings" && category == u"management")
        return management;
    return unDecided;
}

QString ChartListingType::description() const
{
    switch (m_value) {
    case unDecided:
        return {};
    case currentListing:
        return QStringLiteral("REBNY LISTINGS");
    case historicalListing:
        return QStringLiteral("ACRIS CLOSINGS");
    case townHouses:
        return QStringLiteral("TOTAL TOWNHOUSE STOCK");
    case historicalTownhouses:
        return QStringLiteral("ACRIS TOWNHOUSE SALES");
    case currentTownhouses:
        return QStringLiteral("REBNY TOWNHOUSE LISTINGS");
    case management:
        return QStringLiteral("MANAGEMENT");
    }
    return {};
}

QString ChartListingType::buttonTitle() const
{
    switch (m_value) {
    case unDecided:
        return QStringLiteral("OTHER");
    case townHouses:
        return QStringLiteral("NYC TOWNHOUSES");
    case historicalTownhouses:
        return QStringLiteral("HISTORICAL TOWNHOUSES");
    case currentTownhouses:
        return QStringLiteral("CURRENT TOWNHOUSES");
    // The remaining data sets use the same text on the button as in their description.
    default:
        return description();
    }
}

QString ChartListingType::sectionHeaderTitle() const
{
    // Only this title says closings where the description says sales.
    if (m_value == historicalTownhouses)
        return QStringLiteral("ACRIS TOWNHOUSE CLOSINGS");
    return description();
}

// Several data sets share an index, so the result cannot be turned back without the category.
// ChartCellHeader relies on this sharing to treat both historical data sets alike.
QString ChartListingType::searchIndex() const
{
    switch (m_value) {
    case unDecided:
        return {};
    case currentListing:
    case currentTownhouses:
    case management:
        return QStringLiteral("listings");
    case historicalListing:
    case historicalTownhouses:
        return QStringLiteral("historicals");
    case townHouses:
        return QStringLiteral("houses");
    }
    return {};
}
