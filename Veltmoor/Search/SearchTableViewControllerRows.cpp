// The form's table: which row stands at an index, its cell, its height, selection, taps, expand and
// collapse, and scrolling.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"
#include "Veltmoor/Search/BrokerageVisibilityCell.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "VeltmoorUtils/Enums/VisiblePropertyType.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/TextField.h"

namespace {

using K = SearchFormTableViewRowKeys;
namespace Cell = UIConstants::SearchTable::Cell;

// Bedrooms and bathrooms share one identifier, so a reused cell may come from the other row;
// cellForRow therefore sets title, type and options each time. Rows not named here, square feet
// among them, get the min-max cell. A new row with its own cell needs a case here as well as in
// cellForRow and heightForRow.
QString reuseIdentifier(K row)
{
    namespace Ids = Constants::CellIdentifiers;
    switch (row) {
    case K::kResetFilter:
        return Ids::ResetFilterTableViewCell;
    case K::kLocationSearch:
        return Ids::LocationSearchTableViewCell;
    case K::kResaleRow:
        return Ids::ResaleTableViewCell;
    case K::kNumberOfBedroomsRow:
    case K::kNumberOfBathroomsRow:
        return Ids::RangeSelectionTableViewCell;
    case K::kPropertyTypeRow:
        return Ids::PropertyTypeTableViewCell;
    case K::kAmenitiesRow:
        return Ids::AmenityTableViewCell;
    case K::kListingRow:
        return Ids::ListingStatusTableViewCell;
    case K::kTextSearchRow:
        return Ids::TextSearchTableViewCellIdentifier;
    case K::kConfiguration:
        return QStringLiteral("ListingSelectionTableViewCell");
    case K::kBrokerageVisibilityRow:
        return kBrokerageVisibilityTableViewCellIdentifier;
    case K::kWidthRangeRow:
        return kRangeCellIdentifier;
    default:
        return Ids::MinMaxTableViewCell;
    }
}

// The min-max identifier is a fallback for unnamed rows, so having that cell does not prove that a
// row is meant to be one. This list names the rows that decorateMinMax may fill.
bool isMinMaxRow(K row)
{
    switch (row) {
    case K::kAskingPriceRow:
    case K::kNumberOfRoomsRow:
    case K::kOpenHousesRow:
    case K::kSqFeetRangeRow:
    case K::kAskingPriceSqFeetRatioRow:
    case K::kFloorNumber:
    case K::kMonthliesRow:
    case K::kPercentFinancing:
    case K::kYearBuilt:
        return true;
    default:
        return false;
    }
}

// The view-model flag a row's chevron sets; none for rows that cannot collapse.
bool* expandedFlag(SearchTableViewModel& model, K row)
{
    // The pointer leads into the view model itself: searchTableViewCell writes through it and
    // heightForRow reads through it. A row missing here has no stored state and is measured at its
    // full height.
    switch (row) {
    case K::kLocationSearch:
        return &model.isCellLocationExpanded;
    case K::kNumberOfBedroomsRow:
        return &model.isCellBedroomsExpanded;
    case K::kNumberOfBathroomsRow:
        return &model.isCellBathroomsExpanded;
    case K::kNumberOfRoomsRow:
        return &model.isCellTotalRoomsExpanded;
    case K::kPropertyTypeRow:
        return &model.isCellPropertyTypeExpanded;
    case K::kAmenitiesRow:
        return &model.isCellFeaturesAndAmenitiesExpanded;
    case K::kListingRow:
        return &model.isCellListingStatusExpanded;
    case K::kTextSearchRow:
        return &model.isCellTextSearchExpanded;
    case K::kResaleRow:
        return &model.isCellResaleOrSponsorExpanded;
    case K::kConfiguration:
        return &model.isCellConfigurationExpanded;
    case K::kBrokerageVisibilityRow:
        return &model.isCellBrokerageExpanded;
    case K::kWidthRangeRow:
        return &model.isCellBuildingWidthExpanded;
    default:
        return nullptr;
    }
}

} // namespace

// The count depends on whether listing management is available, so a change in that needs a table
// reload.
int SearchTableViewController::numberOfRows(platform::TableView*, int)
{
    return SearchFormTableViewRowKeys::countOfKeys(hasListingManagement());
}

platform::TableViewCell* SearchTableViewController::produceCellForDefaultSection(const platform::IndexPath& path)
{
    const std::optional<K> row = key(path.row);
    if (!row)
        return new platform::TableViewCell;
    const QString identifier = reuseIdentifier(*row);
    // These two rows are dequeued by identifier alone, a call that can come back empty, unlike the
    // form that takes a path. The plain cell below covers that case where asserts are compiled
    // out.
    const bool withoutPath = *row == K::kLocationSearch || *row == K::kResaleRow;
    platform::TableViewCell* cell = withoutPath ? m_tableView->dequeueReusableCell(identifier)
                                                : m_tableView->dequeueReusableCell(identifier, path);
    Q_ASSERT_X(cell, "SearchTableViewController", "every row's cell is registered when the table is set up");
    return cell ? cell : new platform::TableViewCell;
}

platform::TableViewCell* SearchTableViewController::cellForRow(platform::TableView*, const platform::IndexPath& path)
{
    platform::TableViewCell* produced = produceCellForDefaultSection(path);
    // A plain fallback cell is not a BaseSearchTableViewCell and is returned without a delegate,
    // tag or content.
    auto* cell = qobject_cast<BaseSearchTableViewCell*>(produced);
    if (!cell)
        return produced;
    cell->baseDelegate = this;
    // The tag is how the cell's row is found again: searchTableViewCell reads it when the chevron
    // is tapped. It must be set on each pass, since a reused cell still carries its former row.
    cell->setTag(path.row);
    cell->setClipsToBounds(true);
    const std::optional<K> row = key(cell->tag());
    if (!row)
        return cell;
    // Reset Filters drops what the form holds: the focus does not rest on it as the form appears (a row's cell
    // is made again for other rows, which take the mark off).
    platform::HardwareKeys::markDestructive(cell, *row == K::kResetFilter);
    switch (*row) {
    case K::kResetFilter:
        decorateResetFilter(cell);
        break;
    case K::kLocationSearch:
        decorateLocationSearch(qobject_cast<LocationSearchTableViewCell*>(cell));
        break;
    case K::kPropertyTypeRow:
        decoratePropertyType(qobject_cast<PropertyTypeTableViewCell*>(cell));
        break;
    case K::kAmenitiesRow:
        decorateAmenity(qobject_cast<AmenityTableViewCell*>(cell));
        break;
    case K::kListingRow:
        decorateListing(qobject_cast<ListingStatusTableViewCell*>(cell));
        break;
    case K::kTextSearchRow:
        decorateTextSearch(qobject_cast<TextSearchTableViewCell*>(cell));
        break;
    case K::kResaleRow:
        decorateResale(qobject_cast<ResaleTableViewCell*>(cell));
        break;
    case K::kConfiguration:
        decorateConfiguration(qobject_cast<ListingSelectionTableViewCell*>(cell));
        break;
    case K::kBrokerageVisibilityRow:
        decorateBrokerageVisibility(qobject_cast<BrokerageVisibilityCell*>(cell));
        break;
    case K::kWidthRangeRow:
        decorateRange(qobject_cast<RangeSliderCell*>(cell), SearchModel::RangeFilter::width);
        break;
    case K::kNumberOfBedroomsRow:
    case K::kNumberOfBathroomsRow:
        if (auto* range = qobject_cast<RangeSelectionTableViewCell*>(cell)) {
            const bool bedrooms = *row == K::kNumberOfBedroomsRow;
            range->set(bedrooms ? QStringLiteral("BEDROOMS") : QStringLiteral("BATHROOMS"));
            range->setTitleLayout(TitleLayout::topLeft, true);
            // The type goes in before the delegate and setupSubview, because the form's answers
            // about sub-options depend on it. Otherwise a cell reused from the bathrooms row could
            // ask for the wrong list.
            range->cellType = bedrooms ? RangeSelectionCellType::bedrooms : RangeSelectionCellType::bathrooms;
            range->delegate = this;
            range->setupSubview(bedrooms ? m_viewModel.currentBedroomsOption() : m_viewModel.currentBathroomsOption());
            range->setCellExpanded(bedrooms ? m_viewModel.isCellBedroomsExpanded : m_viewModel.isCellBathroomsExpanded);
        }
        break;
    default:
        if (isMinMaxRow(*row))
            decorateMinMax(qobject_cast<MinMaxTableViewCell*>(cell), *row);
        break;
    }
    return cell;
}

qreal SearchTableViewController::heightForRow(platform::TableView* tableView, const platform::IndexPath& path)
{
    return heightForRow(key(path.row), tableView->frame().width());
}

// Gives a row's full height from view-model data alone, without needing its cell. Collapsed rows
// return early with just the title and the bottom inset, and the inset is added to all other known
// rows at the end. An index without a key takes no space.
double SearchTableViewController::heightForRow(std::optional<SearchFormTableViewRowKeys> row, double tableWidth)
{
    if (!row)
        return 0;
    const double width = tableWidth - BaseSearchTableViewCell::leftPadding - BaseSearchTableViewCell::rightPadding;
    const double title = BaseSearchTableViewCell::titleViewHeight;
    const bool* flag = expandedFlag(m_viewModel, *row);
    // The rooms row shows no chevron: its flag never shrinks it.
    if (flag && !*flag && *row != K::kNumberOfRoomsRow)
        return title + BaseSearchTableViewCell::insetsBottomOffset;
    double height = 0;
    switch (*row) {
    case K::kResetFilter:
        height = Cell::ResetFilter::height;
        break;
    case K::kLocationSearch: {
        const QSizeF maxTag(width, 25);
        // This flag is separate from the chevron's. The chevron's isCellLocationExpanded folds the
        // whole row and was dealt with above; this one tells whether the token lists inside the
        // open row are expanded.
        const bool expanded = m_viewModel.locationSearchTableViewCellIsExpanded;
        auto listHeight = [&](const SearchTableViewModel::TagTexts& tags) {
            return LocationSearchTableViewCell::tagCollectionViewHeightForWidth(
                width, tags.first, tags.second, maxTag, expanded);
        };
        // A neighborhood or boundary list no taller than defaultHeight counts as bottomPadding
        // instead of its measured height. The building list is added as measured.
        auto atLeastPadding = [](double h) { return h > TagListView::defaultHeight ? h : TagListView::bottomPadding; };
        height = title + atLeastPadding(listHeight(m_viewModel.neighborhoodTags()))
            + atLeastPadding(listHeight(m_viewModel.boundaryTags())) + listHeight(m_viewModel.buildingTags());
        break;
    }
    case K::kNumberOfBedroomsRow:
        height = RangeSelectionTableViewCell::viewHeight(width, m_viewModel.bedroomsSubOptions());
        break;
    case K::kNumberOfBathroomsRow:
        height = RangeSelectionTableViewCell::viewHeight(width, m_viewModel.bathroomsSubOptions());
        break;
    case K::kPropertyTypeRow: {
        QList<std::optional<QString>> titles;
        // Sales and rentals offer different property types, so switching the listing type can
        // change the number of lines and with it this height.
        for (const VisiblePropertyType& type : m_viewModel.isSalesListingTypeSelected()
                ? VisiblePropertyType::SalesTypes()
                : VisiblePropertyType::RentalsTypes())
            titles.append(type.toString());
        height = Cell::PropertyType::Height(PropertyTypeTableViewCell::numberOfRows(width, titles) + 1);
        break;
    }
    case K::kAmenitiesRow:
        // Uses the list's own expanded flag, apart from the chevron flag that folds the entire
        // row.
        height = AmenityTableViewCell::heightOfCell(
            AmenityTableViewCell::numberOfItems(m_viewModel.amenityTableViewCellIsExpanded));
        break;
    case K::kListingRow:
        height = ListingStatusTableViewCell::viewHeight(
            width, m_viewModel.listingStatusStrings(), m_viewModel.listingActivityTypeStrings());
        break;
    case K::kTextSearchRow:
        height = Cell::TextSearch::Height();
        break;
    case K::kResaleRow:
        height = Cell::Resale::Height;
        break;
    // These three rows are min-max rows with a slide selection view, so they need its height on
    // top. The other min-max rows take the default case.
    case K::kFloorNumber:
    case K::kPercentFinancing:
    case K::kYearBuilt:
        height = Cell::MinMax::minMaxPriceHeight + BaseMinMaxTableViewCell::slideSelectionViewTotalHeight;
        break;
    case K::kConfiguration:
        height = ListingSelectionTableViewCell::viewHeight(
                     width, m_viewModel.configurationTitles(), UIFont::semiBoldFont(12), QSizeF(width, 25))
            + 20;
        break;
    case K::kBrokerageVisibilityRow:
        height = Cell::BrokerageVisibility::height();
        break;
    case K::kWidthRangeRow:
        height = Cell::RangeSlider::height;
        break;
    default:
        height = Cell::MinMax::minMaxPriceHeight;
        break;
    }
    return height + BaseSearchTableViewCell::insetsBottomOffset;
}

// Row 0 is accepted before any key lookup, as didSelectRow treats it as the reset row. Selection
// and highlighting both ask here, so a row that cannot be selected does not light up either.
bool SearchTableViewController::shouldSelectCell(platform::TableView*, const platform::IndexPath& path) const
{
    if (path.row == 0)
        return true;
    const std::optional<K> row = key(path.row);
    return !row || !UnselectableRows().contains(*row);
}

std::optional<platform::IndexPath> SearchTableViewController::willSelectRow(
    platform::TableView* tableView, const platform::IndexPath& path)
{
    return shouldSelectCell(tableView, path) ? std::optional(path) : std::nullopt;
}

bool SearchTableViewController::shouldHighlightRow(platform::TableView* tableView, const platform::IndexPath& path)
{
    return shouldSelectCell(tableView, path);
}

void SearchTableViewController::didSelectRow(platform::TableView* tableView, const platform::IndexPath& path)
{
    // The row is deselected first, so the highlight does not stay behind on any of the paths
    // below, including the early returns.
    tableView->deselectRow(path, true);
    // The reset row is known by its position and not by its key, so it has to stay first in the
    // table.
    if (path.row == 0) {
        resetForm();
        return;
    }
    const std::optional<K> row = key(path.row);
    if (!row)
        return;
    // These rows record their column before their picker opens, kept even when the picker is left.
    if (*row == K::kOpenHousesRow) {
        searchWasModified(Column::OpenHouses);
        openPicker(QStringLiteral("ShowOpenHousesPicker"));
    } else if (*row == K::kAskingPriceSqFeetRatioRow) {
        searchWasModified(Column::AskingPricePerSF);
        openPicker(QStringLiteral("ShowAskingPriceSqFt"));
    } else if (*row == K::kMonthliesRow) {
        searchWasModified(Column::Monthlies);
        openPicker(QStringLiteral("ShowMonthlies"));
    }
}

// Called by a cell when its chevron changes state. The flag is stored before the reload, since the
// reload asks for the row's height and builds its cell from it. A row without a flag is still
// reloaded, at the same height.
void SearchTableViewController::searchTableViewCell(BaseSearchTableViewCell* cell, bool cellWillExpand)
{
    const std::optional<K> row = key(cell->tag());
    if (!row)
        return;
    if (bool* flag = expandedFlag(m_viewModel, *row))
        *flag = cellWillExpand;
    m_tableView->reloadRows({ platform::IndexPath(0, cell->tag()) }, platform::TableView::RowAnimation::automatic);
}

void SearchTableViewController::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    // The floating view follows every scroll, also one started by code. Editing ends only while
    // the user drags or the table coasts afterwards, so a scroll made by code does not take the
    // keyboard away from a field in use.
    adjustFloatingView();
    if (scrollView->isDragging() || scrollView->isDecelerating())
        platform::TextInput::endEditing(m_tableView, false);
}
