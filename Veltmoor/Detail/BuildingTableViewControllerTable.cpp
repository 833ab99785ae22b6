// The table side of the building detail screen: its sections, the rows each shows, heights, the
// collapsible section headers and selection.
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/AreaCell.h"
#include "Veltmoor/Detail/BuildingRulesTableViewCell.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/MarketReports/AnalyticsTableViewCell.h"
#include "Veltmoor/Models/Building.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

using Section = BuildingTableViewController::Section;
using RowAnimation = platform::TableView::RowAnimation;

namespace {

namespace Ids = Constants::CellIdentifiers;

// The entry row to every recorded sale comes after this many sales.
constexpr int shownRecordedSales = 5;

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

const QList<std::pair<Section, QString>>& collapsibleTitles()
{
    namespace Titles = Constants::HeaderTitles;
    static const QList<std::pair<Section, QString>> titles {
        { Section::buildingAbout, QStringLiteral("About This Building") },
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
    for (const auto& [candidate, title] : collapsibleTitles()) {
        if (candidate == section)
            return title;
    }
    return std::nullopt;
}

QString money(double amount)
{
    return FullCurrencyFormatter().string(amount).value_or(QString());
}

} // namespace

void BuildingTableViewController::configureTableView()
{
    platform::TableView* table = tableView.data();
    table->registerCell(
        platform::typeName<TagsContainerTableViewCell>(), [] { return new TagsContainerTableViewCell; });
    table->registerCell(Ids::AboutCellIdentifier, [] { return new AboutCell; });
    table->registerCell(Ids::PropertyTeaserIdentifier, [] { return new SimilarListingTableViewCell; });
    table->registerCell(Ids::HistoricalsIdentifier, [] { return new DetailTextCell(Ids::HistoricalsIdentifier); });
    table->registerCell(Ids::HistoricalTransactionPopoverIdentifier,
        [] { return new DetailTextCell(Ids::HistoricalTransactionPopoverIdentifier); });
    table->registerCell(Ids::NearbyStationsIdentifier, [] { return new StationsTableViewCell; });
    table->registerCell(Ids::AmenitiesCellIdentifier, [] { return new MoreInfoAndAmenityCell; });
    table->registerCell(Ids::BuildingRulesTableViewCellIdentifier, [] { return new BuildingRulesTableViewCell; });
    table->registerCell(Ids::BuildingContactsTableViewCellIdentifier,
        [] { return new DetailTextCell(Ids::BuildingContactsTableViewCellIdentifier); });
    table->registerCell(Ids::AnalyticsTableViewCellIdentifier, [] { return new AnalyticsTableViewCell; });
    table->registerCell(Ids::PropertyTeaserMoreIdentifier, [] {
        auto* cell = new ShowMoreTableViewCell;
        cell->awakeFromNib();
        return cell;
    });
    // The rows the screen's own scene provides.
    table->registerCell(Ids::AreaCellIdentifier, [] { return new AreaCell; });
    table->registerCell(Ids::ValuationCellIdentifier,
        [] { return new DetailTextCell(Constants::CellIdentifiers::ValuationCellIdentifier); });
    table->registerCell(Ids::EmptyCellIdentifier,
        [] { return new platform::TableViewCell(Constants::CellIdentifiers::EmptyCellIdentifier); });
    for (Section section :
        { Section::buildingFeaturesAndAmenities, Section::historicals, Section::station, Section::buildingAndLot,
            Section::buildingRules, Section::managementAndContacts, Section::valuation, Section::buildingAbout })
        collapsedSections.insert(int(section));
    table->setTableFooterView(new platform::View);
}

int BuildingTableViewController::numberOfSections(platform::TableView*)
{
    return hasPreviewListings ? sectionCount() : sectionCount() - 2;
}

int BuildingTableViewController::numberOfRows(platform::TableView*, int section)
{
    return rowsInSection(section);
}

int BuildingTableViewController::rowsInSection(int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section || collapsedSections.contains(index))
        return 0;
    const Building* shown = m_building.get();
    switch (*section) {
    case Section::tagsContainer:
    case Section::buildingArea:
    case Section::buildingAbout:
    case Section::valuation:
    case Section::buildingCharts:
    case Section::teaserTitle:
        return 1;
    case Section::buildingFeaturesAndAmenities:
        return shown ? int(m_building->amenities().size()) : 0;
    case Section::buildingAndLot:
        return shown ? int(shown->buildingAndLotItems.size()) : 0;
    case Section::managementAndContacts:
        return shown ? int(shown->contactInformation.size()) : 0;
    case Section::buildingRules:
        return shown ? int(m_building->buildingRules().size()) : 0;
    case Section::station:
        return shown ? int(shown->nearbyStations.size()) : 0;
    case Section::historicals: {
        const int count = shown ? int(shown->historicals.size()) : 0;
        return count <= shownRecordedSales ? count : shownRecordedSales + 1;
    }
    case Section::teaser:
        return int(previewListings.size()) + 1;
    }
    return 0;
}

platform::TableViewCell* BuildingTableViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    const std::optional<Section> section = sectionFromRawValue(path.section);
    if (!section || !table)
        return plainCell();
    const int row = path.row;
    const std::shared_ptr<Building> shown = m_building;
    if (*section == Section::tagsContainer) {
        platform::TableViewCell* cell = tagsContainerCell();
        return cell ? cell : plainCell();
    }
    if (*section == Section::teaser && row == previewListings.size()) {
        auto* cell = as<ShowMoreTableViewCell>(table->dequeueReusableCell(Ids::PropertyTeaserMoreIdentifier));
        if (!cell)
            return plainCell();
        cell->delegate = this;
        cell->hideAllCells();
        if (m_showMorePreviewListings) {
            if (previewListings.isEmpty())
                cell->showLabelCell(QStringLiteral("NO MATCH"));
        } else if (getPreviewListings().size() > numberOfShowMorePreviewListings()) {
            cell->showMoreCell();
        }
        return cell;
    }
    if (*section == Section::historicals && row == shownRecordedSales) {
        auto* cell = as<DetailTextCell>(table->dequeueReusableCell(Ids::HistoricalTransactionPopoverIdentifier));
        if (!cell)
            return plainCell();
        cell->showCenterText(QStringLiteral("VIEW ALL CLOSINGS"));
        return cell;
    }
    platform::TableViewCell* dequeued = table->dequeueReusableCell(reuseIdentifier(*section));
    switch (*section) {
    case Section::buildingArea:
        if (auto* cell = as<AreaCell>(dequeued)) {
            if (mapImage)
                cell->mapImageView->setImage(mapImage->image());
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
            cell->featuresAndAmenitiesDelegate = this;
            cell->moreInfoDelegate = nullptr;
            cell->clearContent();
            const QList<Building::AmenityItem> amenities = shown ? shown->amenities() : QList<Building::AmenityItem>();
            if (row < amenities.size())
                cell->setUpAppearance(amenities.at(row).name, amenities.at(row).thumb.value_or(QImage()));
            cell->bottomSeparator->setHidden(row == amenities.size() - 1);
            return cell;
        }
        return plainCell();
    case Section::buildingAndLot:
        if (auto* cell = as<MoreInfoAndAmenityCell>(dequeued)) {
            cell->featuresAndAmenitiesDelegate = nullptr;
            cell->moreInfoDelegate = this;
            cell->clearContent();
            if (shown && row < shown->buildingAndLotItems.size()) {
                const Building::BuildingAndLotItem& item = shown->buildingAndLotItems.at(row);
                if (const QString* text = std::get_if<QString>(&item.description)) {
                    cell->setUpAppearance(item.title, *text);
                } else if (const auto* links = std::get_if<QList<Building::LinkPair>>(&item.description)) {
                    QList<std::pair<QString, QUrl>> pairs;
                    for (const Building::LinkPair& link : *links)
                        pairs.append({ link.title, link.url });
                    cell->setUpAppearance(pairs);
                }
                cell->bottomSeparator->setHidden(
                    row == shown->buildingAndLotItems.size() - 1 || item.title == QStringLiteral("BLOCK AND LOT"));
            }
            return cell;
        }
        return plainCell();
    case Section::managementAndContacts:
        if (auto* cell = as<DetailTextCell>(dequeued)) {
            cell->clearContent();
            if (shown && row < shown->contactInformation.size()) {
                const Building::ContactInformation& contact = shown->contactInformation.at(row);
                cell->cellTitleLabel->setText(contact.contactType.value_or(QString()).toUpper());
                QStringList parts;
                for (const std::optional<QString>& part : { contact.name, contact.phone })
                    if (part && !part->isEmpty())
                        parts.append(*part);
                cell->cellDescriptionLabel->setText(parts.join(QStringLiteral(" · ")));
            }
            return cell;
        }
        return plainCell();
    case Section::buildingRules:
        if (auto* cell = as<BuildingRulesTableViewCell>(dequeued)) {
            const QList<Property::InfoItem> rules = shown ? shown->buildingRules() : QList<Property::InfoItem>();
            if (row < rules.size())
                cell->setUpAppearance(rules.at(row));
            return cell;
        }
        return plainCell();
    case Section::valuation:
        if (auto* cell = as<DetailTextCell>(dequeued)) {
            cell->clearContent();
            cell->cellTitleLabel->setText(QStringLiteral("ASSESSED VALUE"));
            if (shown && shown->assessedValue)
                cell->cellDescriptionLabel->setText(money(shown->assessedValue->current));
            return cell;
        }
        return plainCell();
    case Section::station:
        if (auto* cell = as<StationsTableViewCell>(dequeued)) {
            cell->delegate = this;
            if (shown && row < shown->nearbyStations.size())
                cell->setUpAppearance(shown->nearbyStations.at(row));
            return cell;
        }
        return plainCell();
    case Section::historicals:
        if (auto* cell = as<DetailTextCell>(dequeued)) {
            cell->clearContent();
            if (shown && row < shown->historicals.size() && shown->historicals.at(row)) {
                const HistoricalTransaction& sale = *shown->historicals.at(row);
                const QString unit
                    = sale.apartmentNumber.isEmpty() ? QString() : QStringLiteral("#") + sale.apartmentNumber;
                cell->cellTitleLabel->setText((sale.saleDate + QStringLiteral("  ") + unit).trimmed());
                cell->cellDescriptionLabel->setText(money(sale.salePrice));
            }
            return cell;
        }
        return plainCell();
    case Section::buildingCharts:
        if (auto* cell = as<AnalyticsTableViewCell>(dequeued)) {
            cell->setUpAppearance(charts);
            return cell;
        }
        return plainCell();
    case Section::teaserTitle:
        return dequeued ? dequeued : plainCell();
    case Section::teaser:
        if (auto* cell = as<SimilarListingTableViewCell>(dequeued)) {
            cell->delegate = this;
            cell->setProperty("row", row);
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
    delete dequeued;
    return plainCell();
}

double BuildingTableViewController::estimateHeightOfBuildingAboutCell()
{
    if (!m_building || !m_building->buildingDescription || !tableView)
        return leastHeight;
    auto* cell = dynamic_cast<AboutCell*>(tableView->dequeueReusableCell(Ids::AboutCellIdentifier));
    const double height = cell ? cell->getHeight(*m_building->buildingDescription) : leastHeight;
    delete cell;
    return height;
}

qreal BuildingTableViewController::heightForRow(platform::TableView*, const platform::IndexPath& path)
{
    const std::optional<Section> section = sectionFromRawValue(path.section);
    if (!section)
        return leastHeight;
    if (*section == Section::buildingCharts)
        return UIConstants::Charts::Cell::Height * double(charts.size()) + 5;
    if (collapsedSections.contains(path.section) || !m_activeSections.contains(*section))
        return leastHeight;
    namespace Row = UIConstants::BuildingTable::RowHeight;
    switch (*section) {
    case Section::tagsContainer:
        return tagsContainerHeight();
    case Section::teaser:
        if (m_showMorePreviewListings && path.row == previewListings.size())
            return std::max(107.0, view()->height() - m_keyboardHeight - 107 * double(previewListings.size()));
        return 107;
    case Section::buildingArea:
        return Row::Area(view()->width());
    case Section::buildingAbout:
        return estimateHeightOfBuildingAboutCell();
    case Section::station:
        return Row::StationsOneRow;
    case Section::valuation:
    case Section::buildingFeaturesAndAmenities:
    case Section::buildingAndLot:
    case Section::managementAndContacts:
    case Section::buildingRules:
    case Section::historicals:
        return Row::Standard;
    case Section::teaserTitle:
        return leastHeight;
    case Section::buildingCharts:
        break;
    }
    return Row::Standard;
}

platform::View* BuildingTableViewController::viewForHeader(platform::TableView*, int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section || !m_activeSections.contains(*section))
        return nullptr;
    if (*section == Section::teaserTitle) {
        auto* title = new platform::View(QRectF(0, 0, view()->width(), 50));
        title->setBackgroundColor(Qt::white);
        auto* label = new platform::Label(m_showingSubsection == Subsection::active ? QStringLiteral("CURRENT LISTINGS")
                                                                                    : QStringLiteral("PAST LISTINGS"),
            title);
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setFrame(QRectF(0, 14, view()->width(), 24));
        return title;
    }
    const std::optional<QString> text = collapsibleTitle(*section);
    if (!text)
        return nullptr;
    CollapsibleHeader* header = collapsibleHeader(*text, index);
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
    if (slot) {
        // The table keeps the headers it was given until it asks again: the replaced one goes now.
        delete slot->data();
        *slot = header;
    }
    return header;
}

CollapsibleHeader* BuildingTableViewController::collapsibleHeader(const QString& title, int section)
{
    return makeCollapsibleHeader(title, section, this, collapsedSections);
}

qreal BuildingTableViewController::heightForHeader(platform::TableView*, int index)
{
    const std::optional<Section> section = sectionFromRawValue(index);
    if (!section || !m_activeSections.contains(*section))
        return leastHeight;
    if (*section == Section::teaserTitle)
        return 50;
    return collapsibleTitle(*section) ? UIConstants::TableViewHeaderHeight : leastHeight;
}

qreal BuildingTableViewController::heightForFooter(platform::TableView*, int)
{
    return leastHeight;
}

void BuildingTableViewController::collapse(int section)
{
    if (m_isAnimating || !tableView)
        return;
    m_isAnimating = true;
    foldSection(tableView, section, collapsedSections);
    m_isAnimating = false;
}

void BuildingTableViewController::unCollapse(int section)
{
    if (m_isAnimating || !tableView)
        return;
    m_isAnimating = true;
    collapsedSections.remove(section);
    unfoldSection(tableView, section, collapsedSections, rowsInSection(section));
    m_isAnimating = false;
}

void BuildingTableViewController::scroll(const platform::IndexPath& path, bool animated)
{
    if (!tableView || path.section < 0 || path.section >= tableView->numberOfSections())
        return;
    const int rows = numberOfRows(tableView, path.section);
    if (path.row == platform::IndexPath::notFound || (path.row >= 0 && path.row < rows))
        tableView->scrollToRow(path, platform::TableView::ScrollPosition::top, animated);
}

std::optional<platform::IndexPath> BuildingTableViewController::willSelectRow(
    platform::TableView*, const platform::IndexPath& path)
{
    if (path.section == int(Section::teaser) || path.section == int(Section::historicals))
        return path;
    return std::nullopt;
}

void BuildingTableViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    table->deselectRow(path, true);
    if (path.section == int(Section::teaser))
        itemSelectedAtRealIndex(path.row);
    else if (path.section == int(Section::historicals))
        moreTransactions();
}
