// What the building screen's rows, teaser header and segues lead to: calls, recorded sales and their
// documents, the teaser's filter and sort choices, the sharing sheet and the single-location map.
#include "Veltmoor/Detail/BuildingTableViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/Results/MapViewController.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TextField.h"

// ---- Rows ----

void BuildingTableViewController::callPhoneNumber(const QString& phone, const std::optional<QString>& recipient)
{
    // The prompt shows the number as the row does; only its digits are dialled.
    ViewControllerExtension::placeCallPrompt(
        this, phone, StringExtension::numericalString(phone), recipient.value_or(QString()));
}

// Only the section's header folds it (see aboutCellTapped()).
void BuildingTableViewController::buildingContactCellTapped() { }

void BuildingTableViewController::valuationCellTapped() { }

void BuildingTableViewController::buildingRulesCellTapped() { }

void BuildingTableViewController::historicalTransactionTableViewCellTapped()
{
    moreTransactions();
}

void BuildingTableViewController::historicalTransaction(HistoricalTransactionTableViewCell*, const QString& url)
{
    // The document's address comes from the land records: only a web address leaves the app.
    ViewControllerExtension::openWebLink(url, this);
}

void BuildingTableViewController::historicalTransactionPopoverCellTapped()
{
    moreTransactions();
}

// ---- The teaser's filter and sort choices ----

void BuildingTableViewController::listingPreviewSearchViewShouldBeginEditing(ListingPreviewSearchView*, platform::TextField*)
{
    // A filter looks through every listing of the shown half, and so does clearing it afterwards.
    m_showMorePreviewListings = true;
}

void BuildingTableViewController::listingPreviewSearchViewDidUpdateSearchText(ListingPreviewSearchView*, const QString& text)
{
    searchPreviewListing(text);
}

void BuildingTableViewController::listingPreviewSearchViewDidEndEditing(
    ListingPreviewSearchView*, platform::TextField* textField)
{
    // An emptied field filters too: it brings every listing back.
    if (textField)
        searchPreviewListing(textField->text());
}

void BuildingTableViewController::listingPreviewSearchViewTouchedButton(ListingPreviewSearchView*, platform::Button* button)
{
    presentSortPanel(this, sortOptions, m_selectedSortOption, button);
}

void BuildingTableViewController::sortPanelCollectionViewController(SortPanelCollectionViewController*, int index)
{
    m_selectedSortOption = index;
    sortPreviewListing(index);
    refreshTeaserSection();
    closeSortPanel(int(Section::teaserTitle), m_selectedSortOption);
}

void BuildingTableViewController::refreshTeaserSection()
{
    reloadTableView(teaserSectionIndexSet);
    scroll(teaserTitleSectionIndexPath, true);
}

// ---- Segues ----

void BuildingTableViewController::registerSegues()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    registry.registerSegue<BuildingTableViewController>(Constants::SegueIdentifier::ShowSharing, sharingSheetSegue());
    platform::SegueDefinition map;
    map.destination = [] {
        return StoryboardNames::viewController(StoryboardName::property, platform::typeName<MapViewController>());
    };
    registry.registerSegue<BuildingTableViewController>(showMapSegue, map);
}

bool BuildingTableViewController::showAreaMap()
{
    // The map shows where the building stands: before the building is there it has nothing to show.
    return m_building && performSegue(showMapSegue);
}

bool BuildingTableViewController::shouldPerformSegue(const QString& identifier, const QVariant& sender)
{
    if (identifier == Constants::SegueIdentifier::ShowSharing)
        return !currentlyOffline();
    return BaseListingDetailViewController::shouldPerformSegue(identifier, sender);
}

void BuildingTableViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    BaseListingDetailViewController::prepare(segue, sender);
    platform::ViewController* destination = segue.destination();
    if (segue.identifier() == Constants::SegueIdentifier::ShowSharing) {
        if (auto* sharing = dynamic_cast<SharingViewController*>(destination)) {
            popSharing = true;
            prepareSharingSheet(sharing, m_building, *this);
        }
    }
    const std::optional<Building::Location> at = m_building ? m_building->location : std::nullopt;
    const QString name = m_building
        ? m_building->displayAddress.value_or(m_building->displayName.value_or(QString()))
        : QString();
    prepareMap(destination,
        at ? std::optional<platform::map::Coordinate>(platform::map::Coordinate { at->lat, at->lng }) : std::nullopt,
        name);
}
