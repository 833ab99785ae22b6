// The teaser at the foot of the listing screen: which group of other listings it shows, their order, the
// filter, the row limit with its show-more row, the segmented header and the sort panel.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Views/ButtonSelectionView.h"
#include "platform/core/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TextField.h"

#include <cmath>

using Section = ListingTableViewController::Section;
using Teaser = ListingTableViewController::Teaser;

// The chosen group in full, before the filter and the row limit. previewListings is what remains
// after both and is what the table shows.
QList<std::shared_ptr<Property>> ListingTableViewController::getPreviewListings() const
{
    if (!property)
        return {};
    return showingTeaserGroup == Teaser::inBuilding ? property->inBuilding() : property->similar();
}

// Reorders the property's own lists in place and then rebuilds previewListings from them. Without
// a filter text it does not refresh the table; the caller has to.
void ListingTableViewController::sortPreviewListing(int option)
{
    if (!property)
        return;
    // Both groups take the order, so switching groups shows the other one already sorted.
    for (QList<std::shared_ptr<Property>>* group : { &property->similar(), &property->inBuilding() }) {
        // Options 0 and 1 use the same key with opposite flags. An unknown option keeps the order
        // but still rebuilds the rows below. Each break leaves the switch only, so the second
        // group is sorted too.
        switch (option) {
        case 0:
            Property::sortPropertiesByPrice(*group, false);
            break;
        case 1:
            Property::sortPropertiesByPrice(*group, true);
            break;
        case 2:
            Property::sortPropertiesByDate(*group, false);
            break;
        case 3:
            Property::sortPropertiesByBedrooms(*group, false);
            break;
        default:
            break;
        }
    }
    // The search rebuilds the rows from the freshly sorted group, applies the limit and refreshes
    // the table, so nothing is left to do here.
    if (!searchText.isEmpty()) {
        searchPreviewListing(searchText);
        return;
    }
    previewListings = getPreviewListings();
    if (!showMorePreviewListings)
        previewListings = previewListings.mid(0, numberOfShowMorePreviewListings());
}

// Also called with the stored text, by the group switch and the show-more button, to rebuild the
// rows under the filter already in force.
void ListingTableViewController::searchPreviewListing(const QString& text)
{
    searchText = text;
    QList<std::shared_ptr<Property>> matches;
    for (const std::shared_ptr<Property>& listing : getPreviewListings()) {
        if (listing && listing->contains(searchText))
            matches.append(listing);
    }
    // Cut after filtering, so the limit counts matches. Cutting first would miss matches further
    // down the group.
    if (!showMorePreviewListings)
        matches = matches.mid(0, numberOfShowMorePreviewListings());
    // The new rows must be in place before the refresh, because the table reads them from
    // previewListings while reloading.
    previewListings = matches;
    refreshTeaserSection();
}

void ListingTableViewController::refreshTeaserSection()
{
    // Reloading comes first, so the scroll works with the new number of rows.
    reloadTableView(teaserSectionIndexSet);
    scroll(tableView, teaserTitleSectionIndexPath, platform::TableView::ScrollPosition::top, true);
}

platform::View* ListingTableViewController::setUpTeaserHeader()
{
    // A group without listings gets no segment.
    QStringList titles;
    if (property && !property->similar().isEmpty())
        titles.append(platform::localized(Constants::HeaderTitles::SimilarListings.toUpper()));
    if (property && !property->inBuilding().isEmpty())
        titles.append(platform::localized(Constants::HeaderTitles::MoreInBuilding.toUpper()));
    // The callback is held by the header, so it checks that the screen still exists before using
    // it.
    QPointer<ListingTableViewController> self(this);
    auto* header = new InfoTableViewHeaderView(titles, this, [self](platform::SegmentedControl* sender) {
        if (self)
            self->sortByValueChanged(sender);
    });
    // Remembered so that sortByValueChanged can move the selection on the header now in use.
    headerView = header;
    if (ListingPreviewSearchView* search = header->listingPreviewSearchView) {
        // A new header is built each time, so the filter text and the sort option are put back
        // from the screen's own state.
        search->delegate = this;
        if (search->searchTextField)
            search->searchTextField->setText(searchText);
        search->setSortButton(sortButtonSuffix(selectedSortOption));
    }
    const bool inBuilding = showingTeaserGroup == Teaser::inBuilding;
    if (header->buttonSelectionView) {
        if (inBuilding)
            header->buttonSelectionView->showRightSelection(false);
        else
            header->buttonSelectionView->showLeftSelection(false);
    }
    header->setSelectedSegment(inBuilding ? 1 : 0);
    return header;
}

void ListingTableViewController::sortByValueChanged(platform::SegmentedControl* sender)
{
    // Nothing happens when the segment already matches the group. The comparison ties the numbers
    // of Teaser to the order of the segments.
    if (!sender || sender->selectedSegmentIndex() == int(showingTeaserGroup))
        return;
    showingTeaserGroup = toggled(showingTeaserGroup);
    const bool inBuilding = showingTeaserGroup == Teaser::inBuilding;
    // The rows slide left towards the building's listings and right towards the similar ones.
    reloadTableView(teaserSectionIndexSet,
        inBuilding ? platform::TableView::RowAnimation::left : platform::TableView::RowAnimation::right);
    // Applies the current filter text and row limit to the newly chosen group.
    searchPreviewListing(searchText);
    if (headerView && headerView->buttonSelectionView) {
        if (inBuilding)
            headerView->buttonSelectionView->showRightSelection(true);
        else
            headerView->buttonSelectionView->showLeftSelection(true);
        headerView->updateAccIDs();
    }
}

// ---- The filter field ----

void ListingTableViewController::listingPreviewSearchViewShouldBeginEditing(ListingPreviewSearchView*, platform::TextField*)
{
    // Filtering always works on the whole group.
    showMorePreviewListings = true;
}

void ListingTableViewController::listingPreviewSearchViewDidUpdateSearchText(ListingPreviewSearchView*, const QString& text)
{
    searchPreviewListing(text);
}

void ListingTableViewController::listingPreviewSearchViewDidEndEditing(ListingPreviewSearchView*, platform::TextField* textField)
{
    // An empty field starts no search here; changes to the text, empty ones included, come through
    // listingPreviewSearchViewDidUpdateSearchText.
    if (textField && !textField->text().isEmpty())
        searchPreviewListing(textField->text());
}

// ---- The sort panel ----

void ListingTableViewController::listingPreviewSearchViewTouchedButton(ListingPreviewSearchView*, platform::Button* button)
{
    presentSortPanel(this, sortOptions, selectedSortOption, button);
}

void ListingTableViewController::sortPanelCollectionViewController(SortPanelCollectionViewController*, int index)
{
    // Stored before the refresh, because setUpTeaserHeader reads it for the label of the sort
    // button.
    selectedSortOption = index;
    sortPreviewListing(index);
    // Needed for the unfiltered case, in which sortPreviewListing changes the rows without
    // reloading them.
    refreshTeaserSection();
    closeSortPanel(int(Section::teaserTitle), selectedSortOption);
}

// ---- Show more and the rows ----

void ListingTableViewController::showMoreTableViewCellTouchedMoreButton(ShowMoreTableViewCell*, platform::Button*)
{
    // Lifted before the search, which would otherwise cut the rows to the limit again.
    showMorePreviewListings = true;
    searchPreviewListing(searchText);
}

void ListingTableViewController::similarListingTableViewCell(SimilarListingTableViewCell* cell, platform::Button*)
{
    // The tag is the row number that cellForRow gave the cell when it was filled.
    if (cell)
        itemSelectedAtRealIndex(cell->tag());
}

