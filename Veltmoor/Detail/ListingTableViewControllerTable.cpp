// The table side of the listing detail screen: sections, cells and their filling, heights, headers,
// collapsing and selection.
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/AreaCell.h"
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/TransactionPartiesTableViewCell.h"
#include "Veltmoor/Detail/UnitHistoryTableViewCell.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Activity.h"
#include "Veltmoor/Models/OpenHouse.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using Section = ListingTableViewController::Section;
using RowAnimation = platform::TableView::RowAnimation;

int ListingTableViewController::numberOfSections(platform::TableView*)
{
    // Without preview listings the two highest section numbers drop out, so the numbers of the
    // remaining sections do not move. Sections that must vanish together with the previews
    // therefore have to stay last in the enum.
    return hasPreviewListings ? sectionCount : sectionCount - 2;
}

int ListingTableViewController::numberOfRows(platform::TableView*, int section)
{
    // unCollapse passes the same count to unfoldSection, so the rows it opens agree with the
    // number the table is told here.
    return rowsInSection(section);
}

platform::TableViewCell* ListingTableViewController::dequeue(platform::TableView* table, const QString& identifier)
{
    // A null result is allowed: filled() turns it into a plain empty cell, so callers need no
    // check of their own.
    return table ? table->dequeueReusableCell(identifier) : nullptr;
}

namespace {

// A row whose cell cannot be had shows nothing.
platform::TableViewCell* plainCell()
{
    return new platform::TableViewCell;
}

// Takes over the cell it is given. On a mismatch the cell is deleted, so the caller must not use
// the old pointer after a null result. A null input also comes back as null, since deleting null
// does nothing.
template<class Cell> Cell* as(platform::TableViewCell* cell)
{
    if (auto* typed = dynamic_cast<Cell*>(cell))
        return typed;
    delete cell;
    return nullptr;
}

// The dequeued cell filled, when it is of the class the row needs; a plain empty cell otherwise.
template<class Cell, class Fill> platform::TableViewCell* filled(platform::TableViewCell* dequeued, Fill fill)
{
    Cell* cell = as<Cell>(dequeued);
    if (!cell)
        return plainCell();
    // The fill runs before this function returns. That is why the lambdas in cellForRow may
    // capture row, path and section data by reference without outliving them.
    fill(cell);
    return cell;
}

} // namespace

// Every path returns a cell, never null. The choice of cell for a row number is repeated in
// heightForRow, so a change to which row shows what must be made in both.
platform::TableViewCell* ListingTableViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    const std::optional<Section> section = sectionFromRawValue(path.section);
    if (!section)
        return plainCell();
    namespace Ids = Constants::CellIdentifiers;
    const int row = path.row;
    switch (*section) {
    case Section::tagsContainer: {
        platform::TableViewCell* cell = tagsContainerCell();
        return cell ? cell : plainCell();
    }
    case Section::openHouses:
        return filled<OpenHousesTableViewCell>(
            dequeue(table, Ids::OpenHousesTableViewCellIdentifier), [&](OpenHousesTableViewCell* cell) {
                // The delegate is set before the property check, so a cell left unfilled still
                // reports to this screen.
                cell->delegate = this;
                if (!property)
                    return;
                const int count = int(property->openHouses.size());
                if (row >= count)
                    return;
                // Rows 0 to 4 show one open house each and row 5 stands for the whole list. With 8
                // open houses, row 5 reads "VIEW ALL 8 OPEN HOUSES".
                if (row < 5)
                    cell->setUpAppearance(property->openHouses.at(row));
                else
                    cell->setUpCenterLabel(
                        QStringLiteral("VIEW ALL ") + QString::number(count) + QStringLiteral(" OPEN HOUSES"));
                // Set to true or false on each fill, because a reused cell may come from another
                // row. With 3 open houses, row 2 loses its line and rows 0 and 1 keep theirs.
                cell->bottomSeparator->setHidden(row == count - 1);
            });
    case Section::propertyAbout:
        return filled<AboutCell>(dequeue(table, Ids::AboutCellIdentifier), [&](AboutCell* cell) {
            cell->delegate = this;
            if (property && property->marketingDescription)
                cell->setUpAppearance(*property->marketingDescription);
        });
    case Section::propertyFeaturesAndAmenities: {
        // A missing property counts as no amenities with images, which makes row 0 the tag row
        // below.
        const int withImages = property ? int(property->amenitiesWithImages().size()) : 0;
        // The tag row comes right after the amenities that have images. With 4 of them, rows 0 to
        // 3 show amenities and row 4 shows the tags; with none, row 0 is the tag row.
        if (row == withImages) {
            return filled<TagContainerTableViewCell>(
                dequeue(table, platform::typeName<TagContainerTableViewCell>()), [&](TagContainerTableViewCell* cell) {
                    // The button folds the tags away beneath the amenity rows. Without such rows
                    // the tags are all the section has, so there is no button and heightForRow
                    // gives the row its full height.
                    cell->showButton(withImages > 0);
                    cell->setButtonTitle(showAdditionalAmenities ? QStringLiteral("- Additional amenities")
                                                                 : QStringLiteral("+ Additional amenities"));
                    // The delegate goes in before reloadData, so anything the cell asks of it
                    // while reloading reaches this screen.
                    cell->delegate = this;
                    cell->reloadData();
                });
        }
        return filled<MoreInfoAndAmenityCell>(
            dequeue(table, Ids::AmenitiesCellIdentifier), [&](MoreInfoAndAmenityCell* cell) {
                // MoreInfoAndAmenityCell serves two sections and finds out which by its delegates.
                // One is set and the other cleared, because cellTapped asks the amenities delegate
                // first and stops there when it is present.
                cell->moreInfoDelegate = nullptr;
                cell->featuresAndAmenitiesDelegate = this;
                // Clearing comes ahead of the checks, so a row that ends up with nothing to show
                // does not depend on what the cell held before.
                cell->clearContent();
                if (!property)
                    return;
                const auto amenities = property->amenitiesWithImages();
                if (row < amenities.size() && amenities.at(row)) {
                    // An amenity without an image leaves the row cleared, its name included.
                    if (const std::optional<QImage> image = amenities.at(row)->image())
                        cell->setUpAppearance(amenities.at(row)->name(), *image);
                }
                cell->bottomSeparator->setHidden(row == rowsInSection(path.section) - 1);
            });
    }
    case Section::unitHistory:
        // The filling lives in decorateUnitHistoryCell, which also wires the callbacks. What it
        // shows has to match the sum made in heightOfUnitHistoryCell.
        return filled<UnitHistoryTableViewCell>(dequeue(table, UnitHistoryTableViewCell::identifier),
            [&](UnitHistoryTableViewCell* cell) { decorateUnitHistoryCell(cell); });
    case Section::propertyMoreInfoItems:
        return filled<MoreInfoAndAmenityCell>(
            dequeue(table, Ids::MoreInfoCellIdentifier), [&](MoreInfoAndAmenityCell* cell) {
                // If this delegate stayed set, cellTapped would report the tap as one on an
                // amenity and the link of a more-info row would never open.
                cell->featuresAndAmenitiesDelegate = nullptr;
                cell->moreInfoDelegate = this;
                cell->clearContent();
                if (!property)
                    return;
                const QList<Property::InfoItem>& items = viewModel().moreInfoItems(property);
                if (row < items.size())
                    cell->setUpAppearance(items.at(row).itemTitle, items.at(row).itemValue);
                cell->bottomSeparator->setHidden(row == rowsInSection(path.section) - 1);
            });
    case Section::station:
        return filled<StationsTableViewCell>(
            dequeue(table, Ids::NearbyStationsIdentifier), [&](StationsTableViewCell* cell) {
                cell->delegate = this;
                if (!property)
                    return;
                // Puts the cell back to a neutral state first, so a row past the end of the
                // stations shows blank labels and not those of an earlier station.
                cell->separator->setHidden(false);
                cell->nameLabel->setText(QString());
                cell->distanceLabel->setText(QString());
                if (row < property->nearbyStations().size())
                    cell->setUpAppearance(property->nearbyStations().at(row));
                // With no stations the comparison is with -1, which no row equals, so the line
                // stays visible.
                cell->separator->setHidden(row == property->nearbyStations().size() - 1);
            });
    case Section::buildingRules:
        return filled<BuildingRulesTableViewCell>(
            dequeue(table, Ids::BuildingRulesTableViewCellIdentifier), [&](BuildingRulesTableViewCell* cell) {
                cell->delegate = this;
                if (!property)
                    return;
                const QList<Property::InfoItem> rules = property->buildingRules();
                if (row < rules.size())
                    cell->setUpAppearance(rules.at(row));
                cell->bottomSeparator->setHidden(row == rowsInSection(path.section) - 1);
            });
    case Section::brokerPrivate:
        return filled<BrokerPrivateTableViewCell>(dequeue(table, Ids::BrokerPrivateTableViewCellIdentifier),
            [&](BrokerPrivateTableViewCell* cell) { cell->delegate = this; });
    case Section::calculator:
        return filled<CalculatorTableViewCell>(
            dequeue(table, Ids::CalculatorTableViewCellIdentifier), [&](CalculatorTableViewCell* cell) {
                cell->delegate = this;
                if (property)
                    cell->setUpAppearance(property);
            });
    case Section::agentInformation:
        return filled<AgentInformationCell>(
            dequeue(table, Ids::ListingAgentIdentifier), [&](AgentInformationCell* cell) {
                cell->delegate = this;
                if (property)
                    cell->setupAppearance(property);
            });
    case Section::buildingInfo:
        return filled<BuildingInfoCellTableViewCell>(
            dequeue(table, Ids::BuildingInfoCellTableViewCellIdentifier), [&](BuildingInfoCellTableViewCell* cell) {
                cell->delegate = this;
                // This card depends on the building fetched for the screen and not on the
                // property, so it can stay unfilled while the property is already there.
                if (preFetchedBuilding)
                    cell->setUpAppearance(preFetchedBuilding, currencyFormatter);
            });
    case Section::parties:
        return filled<TransactionPartiesTableViewCell>(
            dequeue(table, Ids::TransactionPartiesTableViewCellIdentifier), [&](TransactionPartiesTableViewCell* cell) {
                // The flag tells the cell whether it is one of several party records: false for a
                // single record, true for two or more.
                if (property && row < property->parties.size())
                    cell->setUpAppearance(property->parties.at(row), property->parties.size() > 1);
            });
    case Section::listingCharts:
        return filled<AnalyticsTableViewCell>(
            dequeue(table, Ids::AnalyticsTableViewCellIdentifier), [&](AnalyticsTableViewCell* cell) {
                cell->setUpAppearance(charts);
                cell->delegate = this;
            });
    case Section::propertyArea:
        return filled<AreaCell>(dequeue(table, Ids::AreaCellIdentifier), [&](AreaCell* cell) {
            if (mapImage)
                cell->mapImageView->setImage(mapImage->image());
        });
    // The row itself stays empty. The title, group switch and filter field come from
    // setUpTeaserHeader, as the header of this section.
    case Section::teaserTitle: {
        platform::TableViewCell* cell = dequeue(tableView, Ids::EmptyCellIdentifier);
        return cell ? cell : plainCell();
    }
    case Section::teaser:
        // The row after the last shown listing is the show-more row. With 3 listings, rows 0 to 2
        // are listings and row 3 is show more; with an empty list, row 0 already is.
        if (row == previewListings.size()) {
            return filled<ShowMoreTableViewCell>(
                dequeue(table, Ids::PropertyTeaserMoreIdentifier), [&](ShowMoreTableViewCell* cell) {
                    cell->delegate = this;
                    cell->setProperty("row", row);
                    // The last argument measures the whole group, not previewListings, which may
                    // already be filtered or cut to the limit and so could not tell whether there
                    // is more.
                    configureShowMoreRow(cell, showMorePreviewListings, previewListings.isEmpty(),
                        getPreviewListings().size() > numberOfShowMorePreviewListings());
                });
        }
        return filled<SimilarListingTableViewCell>(
            dequeue(table, Ids::PropertyTeaserIdentifier), [&](SimilarListingTableViewCell* cell) {
                cell->delegate = this;
                cell->setProperty("row", row);
                // similarListingTableViewCell reads this tag back to learn which listing's button
                // was touched, so it must be renewed on each fill.
                cell->setTag(row);
                if (row < previewListings.size() && previewListings.at(row)) {
                    cell->setUpAppearanceForProperty(previewListings.at(row));
                    cell->setAccessibilityIdentifier(
                        QStringLiteral("Table View Cell: ") + previewListings.at(row)->objectId());
                }
            });
    }
    // Reached only by a section value that the switch does not list.
    return plainCell();
}

// ---- Heights ----

qreal ListingTableViewController::heightForRow(platform::TableView*, const platform::IndexPath& path)
{
    const std::optional<Section> section = sectionFromRawValue(path.section);
    if (!section)
        return platform::TableView::automaticDimension;
    namespace Row = UIConstants::ListingTable::RowHeight;
    // Most cases shrink the rows of an inactive section to leastHeight. The tags container, the
    // tag row of the amenities, unit history, parties, charts and teaser do not consult this flag.
    const bool active = isActive(*section);
    switch (*section) {
    case Section::tagsContainer:
        return tagsContainerHeight();
    case Section::openHouses:
    case Section::propertyMoreInfoItems:
    case Section::buildingRules:
    case Section::brokerPrivate:
        return active ? Row::Standard : leastHeight;
    case Section::propertyAbout:
        return active ? estimateHeightOfPropertyAboutCell() : leastHeight;
    case Section::propertyFeaturesAndAmenities: {
        // The same test as in cellForRow. If the two differed, the tags would be squeezed into an
        // amenity row's height or the other way round.
        const int withImages = property ? int(property->amenitiesWithImages().size()) : 0;
        if (path.row == withImages) {
            // Folded tags leave just the button's height. With no amenities with images there is
            // no button to unfold them, so the row is measured in full whatever the flag says.
            if (showAdditionalAmenities || withImages == 0)
                return additionalAmenitiesCellHeight();
            return TagContainerTableViewCell::buttonHeight;
        }
        return active ? Row::Standard : leastHeight;
    }
    case Section::unitHistory:
        return heightOfUnitHistoryCell();
    case Section::station: {
        if (!active || !property)
            return leastHeight;
        // A station whose routes exceed one line of icons gets the taller row. The row number is
        // checked first, so a row past the end counts as one line and reads nothing out of range.
        const bool twoRows = path.row < property->nearbyStations().size()
            && property->nearbyStations().at(path.row).routes.size() > UIConstants::Stations::MaxIconsPerRow();
        return twoRows ? Row::StationsTwoRows : Row::StationsOneRow;
    }
    case Section::calculator:
    case Section::agentInformation:
    case Section::buildingInfo:
        return active ? UIConstants::CardSectionTableViewHeight : leastHeight;
    case Section::parties: {
        if (!property || path.row >= property->parties.size())
            return leastHeight;
        // Buyers and sellers are added separately, so a record with extra parties on both sides
        // grows by two lists.
        const TransactionParties& parties = property->parties.at(path.row);
        // Each side that has more parties than it names ends its list with a row counting them.
        return Row::Parties(int(parties.totalParties()), false)
            + TransactionPartiesTableViewCell::listHeight(0, parties.additionalBuyers)
            + TransactionPartiesTableViewCell::listHeight(0, parties.additionalSellers);
    }
    case Section::listingCharts:
        // One chart height for each chart, plus a fixed 5. Two charts take twice the height plus
        // 5, and an empty list leaves 5.
        return UIConstants::Charts::Cell::Height * double(charts.size()) + 5;
    case Section::propertyArea:
        return active ? Row::Area(view()->width()) : leastHeight;
    case Section::teaserTitle:
        return leastHeight;
    case Section::teaser:
        // Once the whole group is shown, this row no longer offers more but fills the space below
        // the listings. The keyboard height is taken off so the filler does not count the part it
        // covers.
        if (showMorePreviewListings && path.row == previewListings.size())
            return estimateHeightOfShowMoreCell(keyboardHeight);
        // Listing rows, and the show-more row while the limit holds, are this tall.
        // estimateHeightOfShowMoreCell subtracts the same 107 for each listing, so both numbers
        // must change together.
        return 107;
    }
    return platform::TableView::automaticDimension;
}

// Adds up what the list will draw: a heading for each history, a line for each activity, then the
// optional switch and button. The list inside the cell does not scroll, so too small a sum would
// cut off its end.
double ListingTableViewController::heightOfUnitHistoryCell()
{
    double height = 0;
    int count = 0;
    const QList<History> histories = viewModel().unitHistories();
    // Stops at the first history that would pass the limit and does not try shorter ones after it.
    // With a limit of 5 and histories of 3, 2 and 1 activities, the first two make exactly 5 and
    // are measured, and the third ends the loop.
    for (int index = 0; index < histories.size(); ++index) {
        const History& history = histories.at(index);
        // The first history is always measured whole, so a long one still shows its timeline; later
        // ones only while the count stays within the limit.
        if (index > 0 && count + history.activities.size() > maxNumberOfUnitHistories)
            break;
        count += int(history.activities.size());
        // A history with a listing name has the taller heading; one without has just 25.
        height += history.listingName() ? 55 : 25;
        for (const Activity& activity : history.activities)
            height += UnitHistoryListView::estimateCellHeight(activity.tilteString());
    }
    // Room for the switch between sales and rentals, needed only when both kinds exist.
    // decorateUnitHistoryCell decides through hasBothKinds whether to show it, so the two
    // conditions have to agree.
    if (property && !property->unitSaleHistories().isEmpty() && !property->unitRentalHistories().isEmpty())
        height += UnitHistoryTableViewCell::collectionViewTopOffset;
    // The same question decides in decorateUnitHistoryCell whether the button is shown, which
    // keeps the height and the content in step.
    if (showUnitHistoryViewAllButton())
        height += unitHistoryViewAllButtonHeight;
    return height;
}

double ListingTableViewController::estimateHeightOfPropertyAboutCell()
{
    if (!property || !property->marketingDescription || !tableView)
        return leastHeight;
    // One row kept aside for measuring, so asking for the height makes no row each time.
    if (!m_measuringAboutCell)
        m_measuringAboutCell.reset(
            dynamic_cast<AboutCell*>(tableView->dequeueReusableCell(Constants::CellIdentifiers::AboutCellIdentifier)));
    // Null when the table gave no AboutCell. The member then stays empty, so the next call tries
    // again.
    if (!m_measuringAboutCell)
        return leastHeight;
    // A widget's parent deletes its children. Detached, the measuring cell belongs to this screen
    // alone and does not appear among the table's own rows.
    m_measuringAboutCell->setParent(nullptr);
    // The cell is in no table, so it is told which one to measure against.
    m_measuringAboutCell->measuringTableView = tableView;
    return m_measuringAboutCell->getHeight(*property->marketingDescription);
}

// Height of the tag row when its tags are shown. The layout must use the same names, font and
// width as the cell, or tags would wrap at other places than measured.
double ListingTableViewController::additionalAmenitiesCellHeight()
{
    // The tags get the view's width less 24, so a view 375 wide lays them out in 351.
    const double width = view()->width() - 24;
    const QStringList names = additionalAmenityNames();
    // One mode for each name, so the two lists run side by side with equal length.
    QList<TagViewMode> modes;
    for (int i = 0; i < names.size(); ++i)
        modes.append(TagViewMode::labelOnly);
    const double tagsHeight
        = TagListView::collectionViewHeightForWidth(width, names, modes, TagListView::maxCellSize(width),
            TagListViewMode::none, std::numeric_limits<double>::max(), TagContainerTableViewCell::font());
    // Room for the button is added under the condition by which cellForRow shows it. Without the
    // button, a second offset is added in its place.
    if (property && !property->amenitiesWithImages().isEmpty())
        return tagsHeight + TagContainerTableViewCell::buttonHeight + TagContainerTableViewCell::buttomOffset;
    return tagsHeight + 2 * TagContainerTableViewCell::buttomOffset;
}

// Height of the show-more row once the whole group is shown; heightForRow asks for it in that
// state only.
double ListingTableViewController::estimateHeightOfShowMoreCell(double offset)
{
    const double count = double(previewListings.size());
    if (!tableView)
        return 0;
    // Fills what the listings leave free. A table 800 high with 3 listings and an offset of 300
    // gives 800 - 100 - 2 * 107 - 300 = 186. Long lists would go negative, hence the floor of 0.
    if (tableView->contentInset().bottom != 0)
        return std::max(0.0, tableView->frame().height() - 100 - (count - 1) * 107 - offset);
    // Without a bottom inset no filler is needed, so the row disappears unless the list is empty,
    // when it keeps the height of one listing.
    return count == 0 ? 107 : 0;
}

// ---- Headers ----

namespace {

// Decides which sections have a folding header. A section not listed here gets no header view and
// leastHeight, teaserTitle apart. An added section also needs a case in viewForHeader if its
// header is to be kept.
const QList<std::pair<Section, QString>>& collapsibleTitles()
{
    namespace Titles = Constants::HeaderTitles;
    static const QList<std::pair<Section, QString>> titles {
        { Section::openHouses, Titles::OpenHouses },
        { Section::propertyAbout, Titles::PropertyAbout },
        { Section::propertyFeaturesAndAmenities, Titles::FeaturesAndAmenities },
        { Section::unitHistory, Titles::UnitHistory },
        { Section::propertyMoreInfoItems, Titles::MoreInfo },
        { Section::station, Titles::NearbyStations },
        { Section::buildingRules, Titles::BuildingRules },
        { Section::brokerPrivate, Titles::BrokerPrivate },
    };
    return titles;
}

std::optional<QString> collapsibleTitle(Section section)
{
    return BaseListingDetailViewController::titleOf(collapsibleTitles(), section);
}

} // namespace

// Gives a view for active sections only. heightForHeader makes the same distinctions, so a new
// kind of header has to be added to both.
platform::View* ListingTableViewController::viewForHeader(platform::TableView*, int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section || !isActive(*section))
        return nullptr;
    // Asked before the title lookup, since the teaser's header is not a folding one and has no
    // entry in collapsibleTitles.
    if (*section == Section::teaserTitle)
        return setUpTeaserHeader();
    const std::optional<QString> title = collapsibleTitle(*section);
    if (!title)
        return nullptr;
    CollapsibleHeader* header = collapsibleHeader(*title, index);
    // Points at the member that remembers this section's header. Those members are QPointers, so
    // they turn null by themselves once the header is destroyed.
    QPointer<CollapsibleHeader>* slot = nullptr;
    switch (*section) {
    case Section::openHouses:
        slot = &openHousesHeader;
        break;
    case Section::propertyAbout:
        slot = &propertyAboutHeader;
        break;
    case Section::propertyFeaturesAndAmenities:
        slot = &featuresAndAmenitiesHeader;
        break;
    case Section::unitHistory:
        slot = &unitHistoryHeader;
        break;
    case Section::propertyMoreInfoItems:
        slot = &moreInfoHeader;
        break;
    case Section::station:
        slot = &nearbyStationsHeader;
        break;
    case Section::buildingRules:
        slot = &buildingRulesHeader;
        break;
    case Section::brokerPrivate:
        slot = &brokerPrivateHeader;
        break;
    default:
        break;
    }
    // A titled section without a member of its own still gets its header; it is just not
    // remembered.
    if (slot)
        keepHeader(*slot, header);
    return header;
}

CollapsibleHeader* ListingTableViewController::collapsibleHeader(const QString& title, int section)
{
    return makeCollapsibleHeader(title, section, this, collapsedSections);
}

qreal ListingTableViewController::heightForHeader(platform::TableView*, int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section)
        return leastHeight;
    // The 50 remains even when the section is inactive. viewForHeader gives no view then, so the
    // space is blank.
    if (*section == Section::teaserTitle)
        return isActive(*section) ? 50 + UIConstants::TableViewTeaserTitleHeight : 50;
    if (collapsibleTitle(*section))
        return isActive(*section) ? UIConstants::TableViewHeaderHeight : leastHeight;
    return leastHeight;
}

qreal ListingTableViewController::heightForFooter(platform::TableView*, int)
{
    return leastHeight;
}

// ---- Collapsing ----

void ListingTableViewController::collapse(int section)
{
    // A call that arrives while a fold or unfold is under way is dropped, not queued.
    if (m_isAnimating || !tableView)
        return;
    m_isAnimating = true;
    foldSection(tableView, section, collapsedSections);
    m_isAnimating = false;
    // Folding can leave the table scrolled above its start, and this brings the section back to
    // the top. The path names no row, because a folded section may have none.
    if (tableView->contentOffset().y() < 0)
        scroll(tableView, platform::IndexPath(section, platform::IndexPath::notFound),
            platform::TableView::ScrollPosition::top, true);
}

void ListingTableViewController::unCollapse(int section)
{
    if (m_isAnimating || !tableView)
        return;
    m_isAnimating = true;
    // The section leaves the set before rowsInSection is called, so the count is taken with the
    // section already open.
    collapsedSections.remove(section);
    unfoldSection(tableView, section, collapsedSections, rowsInSection(section));
    m_isAnimating = false;
}

// ---- Display and selection ----

void ListingTableViewController::willDisplayCell(
    platform::TableView*, platform::TableViewCell* cell, const platform::IndexPath&)
{
    // Stays null for cells other than the agent and building cards, which are then left as they
    // are.
    platform::ImageView* round = nullptr;
    if (auto* agent = dynamic_cast<AgentInformationCell*>(cell))
        round = agent->agentInitialsImage;
    else if (auto* building = dynamic_cast<BuildingInfoCellTableViewCell*>(cell))
        round = building->buildingImageView;
    if (!round)
        return;
    // The radius is half the image's width, so the layout must be settled first. An image 60 wide
    // gets a radius of 30; an outdated frame would give a shape that is not round.
    cell->layoutIfNeeded();
    round->setCornerRadius(round->frame().width() / 2);
    round->setClipsToBounds(true);
}

void ListingTableViewController::didEndDisplayingCell(
    platform::TableView*, platform::TableViewCell* cell, const platform::IndexPath& path)
{
    if (path.section == int(Section::station))
        forgetStation(cell);
}

std::optional<platform::IndexPath> ListingTableViewController::willSelectRow(
    platform::TableView*, const platform::IndexPath& path)
{
    // Refuses selection elsewhere by returning no path. Cells of the other sections report taps
    // through their delegates.
    if (path.section == int(Section::openHouses) || path.section == int(Section::teaser))
        return path;
    return std::nullopt;
}

void ListingTableViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    table->deselectRow(path, true);
    // Teaser row numbers are positions in previewListings, as cellForRow lays them out. An
    // open-house row is only deselected here.
    if (path.section == int(Section::teaser))
        itemSelectedAtRealIndex(path.row);
}
