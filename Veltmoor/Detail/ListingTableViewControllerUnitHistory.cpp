// The unit-history row of the listing detail screen: its wiring. The list's answers come from the screen's view
// model by the rules the full "UNIT HISTORY" screen shares (UnitHistoryViewModelDataSource).
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/UnitHistoryListViewController.h"
#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"

using Section = ListingTableViewController::Section;
using RowAnimation = platform::TableView::RowAnimation;

// Prepares a dequeued cell on each fill: what is visible first, then the data source and
// callbacks, and the reload at the end.
void ListingTableViewController::decorateUnitHistoryCell(UnitHistoryTableViewCell* cell)
{
    UnitHistoryListView* list = cell->unitHistoryListView;
    cell->setupSubview();
    // The switch appears only when there are both sales and rentals to choose between.
    // heightOfUnitHistoryCell adds its room on that condition.
    cell->showSelectionView(UnitHistoryListViewController::hasBothKinds(property.get()));
    cell->showViewAllButton(showUnitHistoryViewAllButton());
    list->dataSource = this;
    // The row is as tall as the whole list.
    list->collectionView->setScrollEnabled(false);
    list->slideSelectionView->setCurrentSelection(viewModel().salesAndRentalsToggleSelection.rawValue());
    // The closures stay with the cell, which may outlive the screen, so each checks this pointer
    // first.
    QPointer<ListingTableViewController> self(this);
    list->salesRentalsToggleButtonClosure = [self](platform::Button*, int index) {
        if (!self)
            return;
        // An index that is no known listing type is ignored and the choice stays as it was.
        const std::optional<ListingTypeClass> choice = ListingTypeClass::fromRawValue(index);
        if (!choice)
            return;
        // Must be set before the reload, which runs this method and the height calculation again,
        // both reading the view model. The whole section is reloaded because the other kind may
        // need a different height.
        self->viewModel().salesAndRentalsToggleSelection = *choice;
        self->reloadTableView({ int(Section::unitHistory) }, RowAnimation::automatic);
    };
    list->headerButtonClosure = [self](platform::Button*, int section) {
        if (self)
            self->openUnitHistoryListing(section);
    };
    list->linkButtonClosure = [self](platform::Button*, const platform::IndexPath& path) {
        if (self)
            openActivityLink(self->viewModel().activityLinkUrlString(path));
    };
    cell->viewAllButtonClosure = [self](platform::Button*) {
        if (self)
            self->presentUnitHistoryDetail();
    };
    // Comes last, so the list asks its data source with the wiring and the selected kind already
    // in place.
    list->collectionView->reloadData();
}

bool ListingTableViewController::openActivityLink(const std::optional<QString>& urlString)
{
    return ListingDetailViewModel::openActivityLink(urlString);
}

void ListingTableViewController::openUnitHistoryListing(int historySection)
{
    if (!property)
        return;
    // The view model picks the listing from the history's position and the id of the listing on
    // screen, which is why nothing opens without a property.
    UnitHistoryListViewController::openListing(this, viewModel().listingToOpen(historySection, property->objectId()));
}

QString ListingTableViewController::unitHistoryShownObjectId() const
{
    return property ? property->objectId() : QString();
}
