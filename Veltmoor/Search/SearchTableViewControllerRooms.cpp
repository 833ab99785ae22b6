// The form's answers to the bedroom and bathroom rows.
#include "Veltmoor/Search/SearchTableViewController.h"

// Bedrooms and bathrooms offer the same options, so the cell is not looked at.
QStringList SearchTableViewController::selectableOptions(RangeSelectionTableViewCell*)
{
    return m_viewModel.rangeSelectionOptions();
}

void SearchTableViewController::rangeSelectionTableViewCellDidSetOptionAt(RangeSelectionTableViewCell* cell, int index)
{
    // Option 0 is the minimum choice, and any other index means the alternative. The order of
    // rangeSelectionOptions has to keep to that.
    const bool minimum = index == 0;
    if (cell->cellType == RangeSelectionCellType::bedrooms)
        m_viewModel.selectBedroomsRange(minimum);
    else if (cell->cellType == RangeSelectionCellType::bathrooms)
        m_viewModel.selectBathroomsRange(minimum);
}

// The cell's type, set in cellForRow, picks the list. heightForRow measures these same two lists,
// so the row's height follows the options shown. Other types have no sub-options.
QStringList SearchTableViewController::selectableSubOptions(RangeSelectionTableViewCell* cell, int)
{
    if (cell->cellType == RangeSelectionCellType::bedrooms)
        return m_viewModel.bedroomsSubOptions();
    if (cell->cellType == RangeSelectionCellType::bathrooms)
        return m_viewModel.bathroomsSubOptions();
    return {};
}

bool SearchTableViewController::rangeSelectionTableViewCellShouldDisplaySubOptionAt(
    RangeSelectionTableViewCell* cell, const platform::IndexPath& path)
{
    // Asked while the row draws: without a search the answer is no, and nothing is loaded from here.
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search)
        return false;
    if (cell->cellType == RangeSelectionCellType::bedrooms) {
        const auto value = SearchTableViewModel::bedroomsValue(path.row);
        // Three things must hold: the row maps to a value, the search has a bedroom set, and the
        // set contains that value. A row without a value or a search without a set reads as not
        // chosen.
        return value && search->bedrooms() && search->bedrooms()->contains(*value);
    }
    if (cell->cellType == RangeSelectionCellType::bathrooms) {
        const auto value = SearchTableViewModel::bathroomsValue(path.row);
        return value && search->bathrooms() && search->bathrooms()->contains(*value);
    }
    return false;
}

// Only the row is passed on; the new state the cell reports is not used. Without a search the tap
// starts a fetch and is not applied afterwards.
void SearchTableViewController::rangeSelectionTableViewCellDidSetSubOptionAt(
    RangeSelectionTableViewCell* cell, const platform::IndexPath& path, bool)
{
    if (!m_viewModel.searchModel()) {
        fetchSearchModel();
        return;
    }
    if (cell->cellType == RangeSelectionCellType::bedrooms) {
        searchWasModified(Column::Bedrooms);
        m_viewModel.selectBedrooms(path.row);
    } else if (cell->cellType == RangeSelectionCellType::bathrooms) {
        searchWasModified(Column::Bathrooms);
        m_viewModel.selectBathrooms(path.row);
    }
}
