// The table side of the building detail screen: its sections, the rows each shows, heights, the
// collapsible section headers, the teaser's header with its switch between current and past listings,
// and the answers of the rows that open something.
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/AreaCell.h"
#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Views/ButtonSelectionView.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/core/Localization.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"

using Section = BuildingTableViewController::Section;
using Subsection = BuildingTableViewController::Subsection;
using RowAnimation = platform::TableView::RowAnimation;

namespace {

namespace Ids = Constants::CellIdentifiers;

// The entry row to every recorded sale comes after this many sales.
constexpr int shownRecordedSales = 5;
// A teaser row, and the teaser's header above its segments.
constexpr double teaserRowHeight = 107;
constexpr double teaserHeaderHeight = 50;

// Takes over the cell it is given: one of another type is deleted and null comes back, so the
// caller must not use the old pointer again. A null cell passes through as null.
template<class Cell> Cell* as(platform::TableViewCell* cell)
{
    if (auto* typed = dynamic_cast<Cell*>(cell))
        return typed;
    delete cell;
    return nullptr;
}

platform::TableViewCell* plainCell()
{
    return new platform::TableViewCell;
}

// This list decides which sections have a folding header: heightForHeader() and viewForHeader()
// look a section up here. A section added here also needs its place in configureTableView() if it
// is to start folded.
const QList<std::pair<Section, QString>>& collapsibleTitles()
{
    namespace Titles = Constants::HeaderTitles;
    // Built once, on the first call, and kept for the life of the program, so the returned
    // reference stays valid.
    static const QList<std::pair<Section, QString>> titles {
        { Section::buildingAbout, QStringLiteral("About this Building") },
        { Section::buildingFeaturesAndAmenities, Titles::FeaturesAndAmenities },
        { Section::buildingAndLot, Titles::BuildingAndLot },
        { Section::managementAndContacts, Titles::ManagementAndContacts },
        { Section::buildingRules, Titles::BuildingRules },
        { Section::valuation, Titles::Valuation },
        { Section::station, Titles::NearbyStations },
        { Section::historicals, Titles::Historicals },
    };
    return titles;
}

std::optional<QString> collapsibleTitle(Section section)
{
    // Empty for a section that has no folding header, such as the area or the charts.
    return BaseListingDetailViewController::titleOf(collapsibleTitles(), section);
}

// The header's selection bar under the half shown (a header of one segment has no bar).
void showSelection(InfoTableViewHeaderView* header, bool past, bool animated)
{
    // The header may not have been made yet, as teaserHeader() makes it when the table first asks
    // for it.
    if (!header || !header->buttonSelectionView)
        return;
    if (past)
        header->buttonSelectionView->showRightSelection(animated);
    else
        header->buttonSelectionView->showLeftSelection(animated);
}

// The last row of a section hides its hairline; the section's own header or the next one follows.
void hideSeparatorOnLast(platform::View* separator, int row, qsizetype count)
{
    // With four rows, row 3 hides its line and rows 0 to 2 show theirs. The flag is set both ways,
    // so a reused cell that was last before gets its line back. A count of zero matches no row.
    if (separator)
        separator->setHidden(row == count - 1);
}

} // namespace

void BuildingTableViewController::configureTableView()
{
    platform::TableView* table = tableView.data();
    // Each kind of cell is registered under the identifier that cellForRow() later dequeues it by,
    // so this has to run before the table asks for rows. A changed identifier must change in both
    // places.
    table->registerCell(
        platform::typeName<TagsContainerTableViewCell>(), [] { return new TagsContainerTableViewCell; });
    table->registerCell(Ids::AboutCellIdentifier, [] { return new AboutCell; });
    table->registerCell(Ids::PropertyTeaserIdentifier, [] { return new SimilarListingTableViewCell; });
    table->registerCell(Ids::HistoricalsIdentifier, [] { return new HistoricalTransactionTableViewCell; });
    table->registerCell(
        Ids::HistoricalTransactionPopoverIdentifier, [] { return new HistoricalTransactionPopoverCell; });
    table->registerCell(Ids::NearbyStationsIdentifier, [] { return new StationsTableViewCell; });
    table->registerCell(Ids::AmenitiesCellIdentifier, [] { return new MoreInfoAndAmenityCell; });
    table->registerCell(Ids::BuildingRulesTableViewCellIdentifier, [] { return new BuildingRulesTableViewCell; });
    table->registerCell(Ids::BuildingContactsTableViewCellIdentifier, [] { return new BuildingContactTableViewCell; });
    table->registerCell(Ids::AnalyticsTableViewCellIdentifier, [] { return new AnalyticsTableViewCell; });
    table->registerCell(Ids::PropertyTeaserMoreIdentifier, [] { return ShowMoreTableViewCell::fromNib(); });
    // The rows the screen's own scene provides.
    table->registerCell(Ids::AreaCellIdentifier, [] { return new AreaCell; });
    table->registerCell(Ids::ValuationCellIdentifier, [] { return new ValuationCell; });
    table->registerCell(Ids::EmptyCellIdentifier,
        [] { return new platform::TableViewCell(Constants::CellIdentifiers::EmptyCellIdentifier); });
    // These eight sections start folded, so rowsInSection() reports no rows for them until
    // unCollapse() takes them out of the set.
    for (Section section :
        { Section::buildingFeaturesAndAmenities, Section::historicals, Section::station, Section::buildingAndLot,
            Section::buildingRules, Section::managementAndContacts, Section::valuation, Section::buildingAbout })
        collapsedSections.insert(int(section));
    // No space under the last section until the building says otherwise (a building without listings gets
    // its footer when it arrives).
    table->setTableFooterView(new platform::View(QRectF()));
}

int BuildingTableViewController::numberOfSections(platform::TableView*)
{
    // Without preview listings the two teaser sections are dropped from the end of the table. This
    // works only while they are the last two values of Section; a section added after them would
    // be cut off in their place.
    return hasPreviewListings ? sectionCount() : sectionCount() - 2;
}

int BuildingTableViewController::numberOfRows(platform::TableView*, int section)
{
    // The count lives in rowsInSection(), because unCollapse() needs the same number when it puts
    // a section's rows back.
    return rowsInSection(section);
}

int BuildingTableViewController::rowsInSection(int index)
{
    // An index that is no Section value gives no rows instead of reaching the switch.
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section)
        return 0;
    Building* shown = m_building.get();
    // The first switch answers the sections that never fold, so the set of folded sections is not
    // asked about them. The others go on to the fold test and the second switch.
    switch (*section) {
    case Section::tagsContainer:
    case Section::buildingArea:
    case Section::buildingCharts:
    case Section::teaserTitle:
        return 1;
    case Section::teaser:
        // The extra row is the show-more row at the end. Three listings give four rows, with row 3
        // as the show-more row, and an empty list still gives that one row.
        return int(previewListings.size()) + 1;
    default:
        break;
    }
    // The collapsible sections.
    if (collapsedSections.contains(index))
        return 0;
    switch (*section) {
    case Section::buildingAbout:
    case Section::valuation:
        return 1;
    case Section::buildingFeaturesAndAmenities:
        // Before the building is there, the sections that list its data have no rows, even when
        // unfolded.
        return shown ? int(shown->amenities().size()) : 0;
    case Section::buildingAndLot:
        return shown ? int(shown->buildingAndLotItems.size()) : 0;
    case Section::managementAndContacts:
        return shown ? int(shown->contactInformation.size()) : 0;
    case Section::buildingRules:
        return shown ? int(shown->buildingRules().size()) : 0;
    case Section::station:
        return shown ? int(shown->nearbyStations.size()) : 0;
    case Section::historicals: {
        const int count = shown ? int(shown->historicals.size()) : 0;
        // Up to five sales get a row each. From six on there are six rows, five sales and the
        // entry row: 3 sales give 3 rows, 5 give 5, and both 6 and 40 give 6.
        return std::min(count, shownRecordedSales + 1);
    }
    default:
        return 0;
    }
}

platform::TableViewCell* BuildingTableViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    // Rows that need an identifier of their own are settled first: the tags row, the show-more row
    // and the entry row to the sales. The rest share one dequeue by section, followed by a switch
    // that fills the cell. Every path returns a cell, if need be a blank one.
    const std::optional<Section> section = sectionFromRawValue(path.section);
    if (!section || !table)
        return plainCell();
    const int row = path.row;
    const std::shared_ptr<Building> shown = m_building;
    if (*section == Section::tagsContainer) {
        platform::TableViewCell* cell = tagsContainerCell();
        if (!cell)
            return plainCell();
        UIViewExtension::showSeparatorLine(cell, true, QColor(192, 192, 192), 0, false);
        return cell;
    }
    if (*section == Section::teaser && row == previewListings.size()) {
        if (auto* cell = as<ShowMoreTableViewCell>(table->dequeueReusableCell(Ids::PropertyTeaserMoreIdentifier))) {
            cell->delegate = this;
            cell->setTag(row);
            // The last argument tells whether getPreviewListings() holds more listings than the
            // show-more limit. It is not taken from previewListings, the list the rows are made
            // from.
            configureShowMoreRow(cell, m_showMorePreviewListings, previewListings.isEmpty(),
                getPreviewListings().size() > numberOfShowMorePreviewListings());
            return cell;
        }
        // Without the show-more row the last row is made as any other teaser row.
    }
    if (*section == Section::historicals && row >= shownRecordedSales) {
        // Row 5 is the entry row. rowsInSection() allows no row after it, so a higher one gets a
        // blank cell.
        if (row > shownRecordedSales)
            return plainCell();
        auto* cell = as<HistoricalTransactionPopoverCell>(
            table->dequeueReusableCell(Ids::HistoricalTransactionPopoverIdentifier));
        if (!cell)
            return plainCell();
        cell->delegate = this;
        // The entry row is told the full number of sales, so with 40 sales it gets 40 and not the
        // five shown above it.
        if (shown)
            cell->setUpAppearance(int(shown->historicals.size()));
        return cell;
    }
    // Dequeued only after the special rows are settled, since those return early and would leave
    // this cell without an owner. From here on the cell is either returned or deleted, by as() or
    // at the end.
    platform::TableViewCell* dequeued = table->dequeueReusableCell(reuseIdentifier(*section));
    switch (*section) {
    case Section::buildingArea:
        if (auto* cell = as<AreaCell>(dequeued)) {
            // Without a map image an empty one is set, so a reused cell does not keep a picture
            // from before.
            cell->mapImageView->setImage(mapImage ? mapImage->image() : QImage());
            return cell;
        }
        return plainCell();
    case Section::buildingAbout:
        if (auto* cell = as<AboutCell>(dequeued)) {
            cell->delegate = this;
            if (shown && shown->buildingDescription)
                cell->setUpAppearance(*shown->buildingDescription);
            return cell;
        }
        return plainCell();
    case Section::buildingFeaturesAndAmenities:
        if (auto* cell = as<MoreInfoAndAmenityCell>(dequeued)) {
            // This cell class serves two sections, each with its own delegate. The other section's
            // delegate is cleared here, and in the building and lot case below, so a cell reused
            // across the two answers for just one of them.
            cell->moreInfoDelegate = nullptr;
            cell->featuresAndAmenitiesDelegate = this;
            if (!shown)
                return cell;
            const QList<Building::AmenityItem> amenities = shown->amenities();
            // The cell is emptied before the bounds check, so a row beyond the list shows as blank
            // and not with its former content.
            cell->clearContent();
            if (row < amenities.size())
                cell->setUpAppearance(amenities.at(row).name, amenities.at(row).thumb.value_or(QImage()));
            hideSeparatorOnLast(cell->bottomSeparator, row, amenities.size());
            return cell;
        }
        return plainCell();
    case Section::buildingAndLot:
        if (auto* cell = as<MoreInfoAndAmenityCell>(dequeued)) {
            cell->featuresAndAmenitiesDelegate = nullptr;
            cell->moreInfoDelegate = this;
            if (!shown)
                return cell;
            cell->clearContent();
            const QList<Building::BuildingAndLotItem>& items = shown->buildingAndLotItems;
            if (row < items.size()) {
                const Building::BuildingAndLotItem& item = items.at(row);
                // The description is a variant, and its kind picks the setUpAppearance() overload:
                // a text, a single address or a list of links. heightForRow() tells the same kinds
                // apart, so a new kind needs a case in both.
                if (const QString* text = std::get_if<QString>(&item.description)) {
                    cell->setUpAppearance(item.title, *text);
                } else if (const QUrl* url = std::get_if<QUrl>(&item.description)) {
                    cell->setUpAppearance(item.title, *url);
                } else if (const auto* links = std::get_if<QList<Building::LinkPair>>(&item.description)) {
                    // The links are copied into plain title and address pairs, the form in which
                    // the cell takes them.
                    QList<std::pair<QString, QUrl>> pairs;
                    for (const Building::LinkPair& link : *links)
                        pairs.append({ link.title, link.url });
                    cell->setUpAppearance(pairs);
                }
                // The block and lot and the links under it read as one entry.
                cell->bottomSeparator->setHidden(
                    row == items.size() - 1 || item.title == QStringLiteral("BLOCK AND LOT"));
            }
            return cell;
        }
        return plainCell();
    case Section::managementAndContacts:
        if (auto* cell = as<BuildingContactTableViewCell>(dequeued)) {
            cell->delegate = this;
            // The row is checked against the list before reading, so a row past its end leaves the
            // cell unfilled instead of reading outside the list.
            if (shown && row < shown->contactInformation.size())
                cell->setUpAppearance(shown->contactInformation.at(row));
            if (shown)
                hideSeparatorOnLast(cell->bottomSeparator, row, shown->contactInformation.size());
            return cell;
        }
        return plainCell();
    case Section::buildingRules:
        if (auto* cell = as<BuildingRulesTableViewCell>(dequeued)) {
            cell->delegate = this;
            // The list is fetched once for the row, and it is empty without a building, so the
            // bounds check below covers both cases.
            const QList<Property::InfoItem> rules = shown ? shown->buildingRules() : QList<Property::InfoItem>();
            if (row < rules.size())
                cell->setUpAppearance(rules.at(row));
            hideSeparatorOnLast(cell->bottomSeparator, row, rules.size());
            return cell;
        }
        return plainCell();
    case Section::valuation:
        if (auto* cell = as<ValuationCell>(dequeued)) {
            cell->delegate = this;
            if (shown)
                cell->setValues(*shown);
            return cell;
        }
        return plainCell();
    case Section::station:
        if (auto* cell = as<StationsTableViewCell>(dequeued)) {
            cell->delegate = this;
            // The labels are emptied and the line is shown again before the station is looked up.
            // Otherwise a reused cell without a matching station would still name the previous
            // one.
            cell->nameLabel->setText(QString());
            cell->distanceLabel->setText(QString());
            cell->separator->setHidden(false);
            if (shown && row < shown->nearbyStations.size()) {
                cell->setUpAppearance(shown->nearbyStations.at(row));
                hideSeparatorOnLast(cell->separator, row, shown->nearbyStations.size());
            }
            return cell;
        }
        return plainCell();
    case Section::historicals:
        if (auto* cell = as<HistoricalTransactionTableViewCell>(dequeued)) {
            cell->delegate = this;
            cell->separator->setHidden(false);
            // An entry in the list can itself be null, so the pointer is tested along with the
            // row.
            if (shown && row < shown->historicals.size() && shown->historicals.at(row)) {
                cell->setUpAppearance(*shown->historicals.at(row));
                // The count is that of all sales, not of the rows shown. With 3 sales, row 2 hides
                // its line; with 40, row 4 keeps its line, because the entry row still follows it.
                hideSeparatorOnLast(cell->separator, row, shown->historicals.size());
            }
            return cell;
        }
        return plainCell();
    case Section::buildingCharts:
        if (auto* cell = as<AnalyticsTableViewCell>(dequeued)) {
            cell->setUpAppearance(charts);
            cell->delegate = dynamic_cast<AnalyticsTableViewCellDelegate*>(this);
            return cell;
        }
        return plainCell();
    case Section::teaserTitle:
        // The cell is returned as it comes, because the section's title and switch sit in its
        // header, which teaserHeader() makes.
        return dequeued ? dequeued : plainCell();
    case Section::teaser:
        if (auto* cell = as<SimilarListingTableViewCell>(dequeued)) {
            cell->delegate = this;
            cell->setTag(row);
            // The show-more position can also get here, when its own cell could not be made. It
            // has no listing, so the cell is returned with only its delegate and tag set.
            if (row < previewListings.size() && previewListings.at(row)) {
                cell->setUpAppearanceForProperty(previewListings.at(row));
                cell->setAccessibilityIdentifier(
                    QStringLiteral("Table View Cell: ") + previewListings.at(row)->objectId());
            }
            return cell;
        }
        return plainCell();
    case Section::tagsContainer:
        break;
    }
    // Reached when the switch did not return. Nobody else owns the dequeued cell at this point, so
    // it is deleted before a blank one takes its place.
    delete dequeued;
    return plainCell();
}

void BuildingTableViewController::didEndDisplayingCell(
    platform::TableView*, platform::TableViewCell* cell, const platform::IndexPath& path)
{
    // A station cell is passed to forgetStation() as soon as it leaves the screen. Cells of other
    // sections need nothing here.
    if (path.section == int(Section::station))
        forgetStation(cell);
}

// ---- Heights ----

double BuildingTableViewController::estimateHeightOfBuildingAboutCell()
{
    if (!m_building || !m_building->buildingDescription || !tableView)
        return leastHeight;
    auto* cell = dynamic_cast<AboutCell*>(tableView->dequeueReusableCell(Ids::AboutCellIdentifier));
    // The height depends on how the text wraps, so it is measured by an actual cell with the
    // building's description.
    const double height = cell ? cell->getHeight(*m_building->buildingDescription) : leastHeight;
    // This cell was taken for measuring alone and is never handed to the table, so it is deleted
    // here.
    delete cell;
    return height;
}

double BuildingTableViewController::estimateHeightOfShowMoreCell(double offset)
{
    const double shown = double(previewListings.size());
    // With a bottom inset the row fills what the listings leave free. In a table 700 high with 3
    // listings and an offset of 250 that is 700 - 100 - 2 * 107 - 250 = 136. With 5 listings the
    // sum is -78, and the lower bound makes it 0.
    if (tableView && tableView->contentInset().bottom != 0)
        return std::max(0.0, tableView->frame().height() - 100 - (shown - 1) * teaserRowHeight - offset);
    // Without an inset the row is as high as a listing when the list is empty or longer than the
    // limit. Otherwise it shrinks to nothing, though it still counts as a row.
    if (previewListings.isEmpty() || previewListings.size() > numberOfShowMorePreviewListings())
        return teaserRowHeight;
    return 0;
}

qreal BuildingTableViewController::heightForRow(platform::TableView*, const platform::IndexPath& path)
{
    const std::optional<Section> section = sectionFromRawValue(path.section);
    // The fold test comes first, so a folded section gets the least height whatever its data
    // holds.
    if (collapsedSections.contains(path.section) || !section)
        return leastHeight;
    const int row = path.row;
    const Building* shown = m_building.get();
    // These two do not depend on the section being active.
    if (*section == Section::buildingCharts)
        return UIConstants::Charts::Cell::Height * double(charts.size()) + 5;
    if (*section == Section::historicals) {
        // The entry row at index 5 is measured like a sale too: it exists from six sales on, so
        // the sixth sale is there to give the height.
        if (shown && row < shown->historicals.size() && shown->historicals.at(row))
            return UIConstants::HistoricalTransactions::RowHeight(*shown->historicals.at(row));
        return leastHeight;
    }
    // A section that is not active keeps its place in the table but is squeezed to the least
    // height. Section numbers thus stay the same whatever the building has to show.
    if (!m_activeSections.contains(*section))
        return leastHeight;
    namespace Row = UIConstants::BuildingTable::RowHeight;
    switch (*section) {
    case Section::tagsContainer:
        return tagsContainerHeight();
    case Section::buildingArea:
        // The map's height follows the view's width, so it changes with the screen's size.
        return Row::Area(view()->frame().width());
    case Section::buildingAbout:
        return estimateHeightOfBuildingAboutCell();
    case Section::buildingFeaturesAndAmenities:
    case Section::buildingRules:
        return Row::Standard;
    case Section::buildingAndLot: {
        // The bounds are checked here as in cellForRow(), since a height can be asked for while
        // the building is missing or its list is shorter.
        if (!shown || row >= shown->buildingAndLotItems.size())
            return leastHeight;
        const auto& description = shown->buildingAndLotItems.at(row).description;
        if (std::holds_alternative<QString>(description)
            || std::holds_alternative<QList<Building::LinkPair>>(description))
            return Row::Standard;
        // A single address takes half a standard row, while a text or a list of links takes a
        // whole one.
        if (std::holds_alternative<QUrl>(description))
            return Row::Standard / 2;
        return leastHeight;
    }
    case Section::managementAndContacts:
        if (!shown || row >= shown->contactInformation.size())
            return leastHeight;
        return Row::ManagementAndContacts(shown->contactInformation.at(row));
    case Section::valuation:
        return Row::Valuation;
    case Section::station:
        if (!shown || row >= shown->nearbyStations.size())
            return leastHeight;
        // The second row of icons starts only above the limit: a station with exactly
        // MaxIconsPerRow() routes still fits in one.
        return shown->nearbyStations.at(row).routes.size() > UIConstants::Stations::MaxIconsPerRow()
            ? Row::StationsTwoRows
            : Row::StationsOneRow;
    case Section::teaserTitle:
        return leastHeight;
    case Section::teaser:
        // The show-more row has a height of its own only once more listings have been asked for;
        // until then it is as high as a listing. The keyboard's height goes in as the offset, so
        // the row gives way by that much.
        if (m_showMorePreviewListings && row == previewListings.size())
            return estimateHeightOfShowMoreCell(m_keyboardHeight);
        return teaserRowHeight;
    // Both were answered before the switch. They are named here so that it covers these values
    // too.
    case Section::historicals:
    case Section::buildingCharts:
        break;
    }
    return leastHeight;
}

qreal BuildingTableViewController::heightForHeader(platform::TableView*, int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section)
        return leastHeight;
    const bool active = m_activeSections.contains(*section);
    // The teaser's header keeps its base height even while the section is not active; the part for
    // the title and segments is added when it is.
    if (*section == Section::teaserTitle)
        return active ? teaserHeaderHeight + UIConstants::TableViewTeaserTitleHeight : teaserHeaderHeight;
    // A folding header takes up room only while its section is active, which matches
    // viewForHeader() returning no view otherwise.
    if (collapsibleTitle(*section))
        return active ? UIConstants::TableViewHeaderHeight : leastHeight;
    return leastHeight;
}

qreal BuildingTableViewController::heightForFooter(platform::TableView*, int)
{
    return leastHeight;
}

// ---- Section headers ----

platform::View* BuildingTableViewController::viewForHeader(platform::TableView*, int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    // A null view means no header. This is also how closedSalesViewTapped() learns that the
    // section cannot be opened.
    if (!section || !m_activeSections.contains(*section))
        return nullptr;
    if (*section == Section::teaserTitle)
        return teaserHeader();
    const std::optional<QString> text = collapsibleTitle(*section);
    if (!text)
        return nullptr;
    CollapsibleHeader* header = collapsibleHeader(*text, index);
    // Points at the member that remembers this section's header, so that other methods can reach
    // it later, as closedSalesViewTapped() does with historicalsHeader. A new folding section
    // needs a case below, or its header is shown but not remembered.
    QPointer<CollapsibleHeader>* slot = nullptr;
    switch (*section) {
    case Section::buildingAbout:
        slot = &buildingAboutHeader;
        break;
    case Section::buildingFeaturesAndAmenities:
        slot = &featuresAndAmenitiesHeader;
        break;
    case Section::buildingAndLot:
        slot = &buildingAndLotHeader;
        break;
    case Section::managementAndContacts:
        slot = &managementAndContactsHeader;
        break;
    case Section::buildingRules:
        slot = &buildingRulesHeader;
        break;
    case Section::valuation:
        slot = &valuationHeader;
        break;
    case Section::station:
        slot = &stationsHeader;
        break;
    case Section::historicals:
        slot = &historicalsHeader;
        break;
    default:
        break;
    }
    if (slot)
        keepHeader(*slot, header);
    return header;
}

CollapsibleHeader* BuildingTableViewController::collapsibleHeader(const QString& title, int section)
{
    return makeCollapsibleHeader(title, section, this, collapsedSections);
}

QList<Subsection> BuildingTableViewController::teaserSegments() const
{
    // The position in this list is the segment's index, and the active half comes before the past
    // one: with both shown, active is 0 and past is 1. The titles and both conversions below rest
    // on this order, so it must not be worked out separately elsewhere.
    QList<Subsection> segments;
    if (m_showingActive)
        segments.append(Subsection::active);
    if (m_showingPast)
        segments.append(Subsection::past);
    return segments;
}

std::optional<Subsection> BuildingTableViewController::subsectionForSegment(int segment) const
{
    const QList<Subsection> segments = teaserSegments();
    // A negative index, as when no segment is selected, or one past the end gives an empty result,
    // which changeSubSection() ignores.
    if (segment < 0 || segment >= segments.size())
        return std::nullopt;
    return segments.at(segment);
}

std::optional<int> BuildingTableViewController::segmentForSubsection(Subsection subsection) const
{
    const qsizetype segment = teaserSegments().indexOf(subsection);
    // Empty when the half has no segment in the switch; teaserHeader() then falls back to the
    // first one.
    return segment < 0 ? std::nullopt : std::optional<int>(int(segment));
}

platform::View* BuildingTableViewController::teaserHeader()
{
    // The header is made once and reused, so its titles are those of the halves shown at that
    // moment. If the halves change later, headerView has to be cleared before new titles can
    // appear.
    if (!headerView) {
        QStringList titles;
        for (Subsection segment : teaserSegments()) {
            const QString& title = segment == Subsection::active ? Constants::HeaderTitles::ActiveSales
                                                                 : Constants::HeaderTitles::PastListings;
            // The title is put in capitals before the lookup, so the capital form is the key to be
            // translated.
            titles.append(platform::localized(title.toUpper()));
        }
        // The header keeps this callback, so it holds a guarded pointer and does nothing once the
        // screen is gone.
        QPointer<BuildingTableViewController> self(this);
        headerView = new InfoTableViewHeaderView(titles, this, [self](platform::SegmentedControl* sender) {
            if (self && sender)
                self->changeSubSection(sender->selectedSegmentIndex());
        });
        if (ListingPreviewSearchView* search = headerView->listingPreviewSearchView) {
            // The filter field and the sort button report to the screen once it answers them.
            search->delegate = dynamic_cast<ListingPreviewSearchViewDelegate*>(this);
            // A filter set before the header was made (the unit the building was opened for) shows in it.
            if (search->searchTextField && !m_searchText.isEmpty())
                search->searchTextField->setText(m_searchText);
        }
    }
    // From here on the steps run at each request, also for a reused header, so the sort button and
    // the selection match the screen's current state.
    if (ListingPreviewSearchView* search = headerView->listingPreviewSearchView)
        search->setSortButton(sortButtonSuffix(m_selectedSortOption));
    showSelection(headerView, m_showingSubsection == Subsection::past, false);
    headerView->setSelectedSegment(segmentForSubsection(m_showingSubsection).value_or(0));
    // The header leaves a lone segment unselected; here it is the half shown, so it shows as selected.
    if (headerView->segmentedControl && headerView->segmentedControl->numberOfSegments() == 1) {
        headerView->segmentedControl->setSelectedSegmentIndex(0);
        // The identifiers are refreshed after the selection is set, so that they are made with the
        // lone segment selected.
        headerView->updateAccIDs();
    }
    return headerView;
}

// ---- The teaser's switch ----

void BuildingTableViewController::changeSubSection(int selectedSegmentIndex)
{
    // The segment means the half whose title it shows: with past listings only, segment 0 is past.
    const std::optional<Subsection> chosen = subsectionForSegment(selectedSegmentIndex);
    // Choosing the half already shown stops here, so the teaser is not reloaded and does not slide
    // for nothing.
    if (!chosen || *chosen == m_showingSubsection)
        return;
    // The new half is stored before the reload and the search, so that both already work with it.
    m_showingSubsection = *chosen;
    const bool past = m_showingSubsection == Subsection::past;
    reloadTableView(teaserSectionIndexSet, past ? RowAnimation::left : RowAnimation::right);
    // The filter text carries over from one half to the other: the listings of the half now shown
    // are searched for the same words.
    searchPreviewListing(m_searchText);
    showSelection(headerView, past, true);
    // The header may still be missing, since a tap on the active listings counter also leads here.
    if (headerView)
        headerView->updateAccIDs();
}

// ---- Collapsing ----

void BuildingTableViewController::collapse(int section)
{
    if (m_isAnimating || !tableView)
        return;
    // Pulled down past its top, the table shows the folded section at the top. The pull is read before the
    // update, which settles the offset back inside the content.
    const bool pulledDown = tableView->contentOffset().y() < 0;
    // While the flag is set, a further call to collapse() or unCollapse() returns at once, so two
    // row updates cannot overlap.
    m_isAnimating = true;
    foldSection(tableView, section, collapsedSections);
    m_isAnimating = false;
    if (pulledDown)
        scroll(platform::IndexPath(section, platform::IndexPath::notFound), true);
}

void BuildingTableViewController::unCollapse(int section)
{
    if (m_isAnimating || !tableView)
        return;
    m_isAnimating = true;
    // The section has to leave the set before its rows are counted. rowsInSection() returns 0 for
    // a folded section, so in the other order there would be no rows to put back.
    collapsedSections.remove(section);
    unfoldSection(tableView, section, collapsedSections, rowsInSection(section));
    m_isAnimating = false;
    // Nothing comes under the last section: its rows are brought into view.
    if (section >= m_lastSection)
        tableView->scrollToRow(platform::IndexPath(section, platform::IndexPath::notFound),
            platform::TableView::ScrollPosition::top, true);
}

void BuildingTableViewController::scroll(const platform::IndexPath& path, bool animated)
{
    BaseListingDetailViewController::scroll(tableView, path, platform::TableView::ScrollPosition::top, animated);
}

// ---- Selection and the rows' answers ----

// Teaser rows open their listing and the area row the single-location map. The recorded-sales rows
// answer their own taps (through their delegate), so selecting one would open the list a second time.
std::optional<platform::IndexPath> BuildingTableViewController::willSelectRow(
    platform::TableView*, const platform::IndexPath& path)
{
    if (path.section == int(Section::teaser) || path.section == int(Section::buildingArea))
        return path;
    // An empty result refuses the selection, so didSelectRow() has just the two sections above to
    // deal with.
    return std::nullopt;
}

void BuildingTableViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    // The row is released at once, so it is no longer marked when the user returns from the
    // listing or the map.
    table->deselectRow(path, true);
    if (path.section == int(Section::teaser))
        itemSelectedAtRealIndex(path.row);
    else if (path.section == int(Section::buildingArea))
        showAreaMap();
}

// A contact's call button: the call prompt with the contact's name.
void BuildingTableViewController::requestCall(const QString& phoneNumber, const std::optional<QString>& recipient)
{
    callPhoneNumber(phoneNumber, recipient);
}
