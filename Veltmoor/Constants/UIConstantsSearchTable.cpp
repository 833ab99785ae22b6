/*
 * Adds up row heights for the search form from an item height, the gaps between rows and the fixed
 * strips above and below them.
 */
#include "Veltmoor/Constants/UIConstantsSearchTable.h"

#include "VeltmoorUtils/Enums/TagListViewType.h"

namespace UIConstants::SearchTable::Cell {

// Three default rows give 3 * 32 + 2 * 10 = 116. Expects at least one row, since zero would give
// minus one spacing.
double heightForRows(double rows, double itemHeight, double spacing)
{
    return rows * itemHeight + (rows - 1) * spacing;
}

// One default row gives 32 + 72 + 20 = 124.
double totalHeightForRows(double rows, double itemHeight, double spacing)
{
    return heightForRows(rows, itemHeight, spacing) + titleHeight + bottomSpacing;
}

const Stored<double> LocationSearch::numberOfTagContainers(
    [] { return static_cast<double>(TagListViewType::numberOfTypes()); });
// Reads the stored count inside its own lambda, so the count is worked out first.
const Stored<double> LocationSearch::tagContainerInitialViewHeight(
    [] { return numberOfTagContainers * tagListViewShortFormHeight; });

double BrokerageVisibility::height()
{
    return totalHeightForRows(1);
}

const Stored<double> Resale::Height([] { return totalHeightForRows(1); });

double PropertyType::Height(double rows)
{
    return totalHeightForRows(rows, itemHeight, 10);
}

double TextSearch::Height()
{
    return titleHeight + 120;
}

} // namespace UIConstants::SearchTable::Cell
