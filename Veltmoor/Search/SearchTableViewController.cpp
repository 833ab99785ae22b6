// The search form screen: its table, set-up, the search it edits and how changes are recorded.
#include "Veltmoor/Search/SearchTableViewController.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Search/BrokerageVisibilityCell.h"
#include "Veltmoor/Search/RangeSliderCell.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/VLRangeSlider.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <QPointer>

const QSet<SearchFormTableViewRowKeys>& SearchTableViewController::UnselectableRows()
{
    using K = SearchFormTableViewRowKeys;
    static const QSet<SearchFormTableViewRowKeys> rows { K::kNumberOfBedroomsRow, K::kNumberOfBathroomsRow,
        K::kNumberOfRoomsRow, K::kResaleRow, K::kSqFeetRangeRow, K::kWidthRangeRow, K::kPropertyTypeRow,
        K::kAmenitiesRow, K::kTextSearchRow, K::kBrokerageVisibilityRow, K::kListingRow, K::kLocationSearch,
        K::kConfiguration };
    return rows;
}

SearchTableViewController::SearchTableViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

SearchTableViewController::~SearchTableViewController() = default;

void SearchTableViewController::loadView()
{
    auto* root = new platform::View(QRectF(0, 0, 390, 844));
    root->setBackgroundColor(QColor(249, 249, 249));
    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    m_tableView->setFrame(root->bounds());
    m_floatingView = new platform::View(QRectF(0, 0, 390, 0), root);
    setView(root);
}

void SearchTableViewController::viewDidLoad()
{
    setUpTableView();
}

void SearchTableViewController::viewWillLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setFrame(view()->bounds());
}

void SearchTableViewController::setUpTableView()
{
    Q_ASSERT(m_tableView);
    namespace Ids = Constants::CellIdentifiers;
    m_tableView->registerCell(
        Ids::ResetFilterTableViewCell, [] { return new BaseSearchTableViewCell(Ids::ResetFilterTableViewCell); });
    m_tableView->registerCell(Ids::LocationSearchTableViewCell,
        [] { return new LocationSearchTableViewCell(Ids::LocationSearchTableViewCell); });
    m_tableView->registerCell(
        Ids::ResaleTableViewCell, [] { return new ResaleTableViewCell(Ids::ResaleTableViewCell); });
    m_tableView->registerCell(
        Ids::MinMaxTableViewCell, [] { return new MinMaxTableViewCell(Ids::MinMaxTableViewCell); });
    m_tableView->registerCell(Ids::RangeSelectionTableViewCell,
        [] { return new RangeSelectionTableViewCell(Ids::RangeSelectionTableViewCell); });
    m_tableView->registerCell(
        Ids::PropertyTypeTableViewCell, [] { return new PropertyTypeTableViewCell(Ids::PropertyTypeTableViewCell); });
    m_tableView->registerCell(Ids::AmenityTableViewCell, [] {
        auto* cell = new AmenityTableViewCell(Ids::AmenityTableViewCell);
        cell->awakeFromNib();
        return cell;
    });
    m_tableView->registerCell(Ids::ListingStatusTableViewCell,
        [] { return new ListingStatusTableViewCell(Ids::ListingStatusTableViewCell); });
    m_tableView->registerCell(Ids::TextSearchTableViewCellIdentifier,
        [] { return new TextSearchTableViewCell(Ids::TextSearchTableViewCellIdentifier); });
    m_tableView->registerCell(QStringLiteral("ListingSelectionTableViewCell"), [] {
        auto* cell = new ListingSelectionTableViewCell(QStringLiteral("ListingSelectionTableViewCell"));
        cell->awakeFromNib();
        return cell;
    });
    m_tableView->registerCell(kBrokerageVisibilityTableViewCellIdentifier,
        [] { return new BrokerageVisibilityCell(kBrokerageVisibilityTableViewCellIdentifier); });
    m_tableView->registerCell(kRangeCellIdentifier, [] { return new RangeSliderCell(kRangeCellIdentifier); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void SearchTableViewController::setSearchModel(const std::shared_ptr<SearchModel>& searchModel)
{
    m_viewModel.setSearchModel(searchModel);
    m_saveButtonShown = false;
    if (m_tableView)
        m_tableView->reloadData();
}

bool SearchTableViewController::hasListingManagement() const
{
    return UserManager::sharedManager().hasPrivilege(Privilege::ListingManagement);
}

std::optional<SearchFormTableViewRowKeys> SearchTableViewController::key(int row) const
{
    return SearchFormTableViewRowKeys::keyForRow(row, hasListingManagement());
}

void SearchTableViewController::searchWasModified(
    std::optional<Column> column, const std::optional<QString>& direction, bool shouldRemove)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!search) {
        fetchSearchModel();
        return;
    }
    search->searchWasModified(column, direction, shouldRemove);
    m_saveButtonShown = true;
}

void SearchTableViewController::fetchSearchModel()
{
    // Rows ask for their states many times while they draw: one request serves them all.
    if (m_fetchingSearchModel)
        return;
    if (const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch()) {
        setSearchModel(current->copy());
        return;
    }
    m_fetchingSearchModel = true;
    QPointer<SearchTableViewController> self(this);
    SearchModelManager::sharedManager().fetchDefaultModel([self](std::shared_ptr<SearchModel> search) {
        if (!self)
            return;
        self->m_fetchingSearchModel = false;
        if (search)
            self->setSearchModel(search);
    });
}

void SearchTableViewController::resetForm()
{
    m_viewModel.resetModel(nullptr);
    if (m_viewModel.searchModel())
        m_saveButtonShown = true;
    if (m_tableView)
        m_tableView->reloadData();
}

void SearchTableViewController::adjustFloatingView()
{
    if (!m_tableView || !m_floatingView)
        return;
    QRectF frame = m_floatingView->frame();
    frame.moveTop(std::max(0.0, -m_tableView->contentOffset().y()));
    m_floatingView->setFrame(frame);
}

void SearchTableViewController::handleSliderChanged(VLRangeSlider* slider)
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    if (!slider || !search)
        return;
    const auto min = slider->currentMinimumValue();
    const auto max = slider->currentMaximumValue();
    search->setRange(slider->rangeType,
        VLRange<qint64>(min ? std::optional<qint64>(qRound64(*min)) : std::nullopt,
            max ? std::optional<qint64>(qRound64(*max)) : std::nullopt));
    if (auto* cell = qobject_cast<RangeSliderCell*>(m_tableView->cellForRow(platform::IndexPath(0, slider->tag()))))
        decorateRange(cell, slider->rangeType);
    searchWasModified(Column::BuildingWidth);
}

void SearchTableViewController::presentNeighborhoodSearchViewController()
{
    auto* picker = new NeighborhoodSearchViewController;
    picker->searchModelDelegate = this;
    picker->setRegion(m_viewModel.region());
    picker->resetNeighborhoods();
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(picker, true);
    else
        delete picker;
}

void SearchTableViewController::presentCustomBoundariesViewController(DrawingState state)
{
    auto* drawing = new CustomBoundaryViewController;
    drawing->delegate = this;
    drawing->setInitialDrawingState(state);
    if (platform::NavigationController* navigation = navigationController())
        navigation->pushViewController(drawing, true);
    else
        delete drawing;
}

void SearchTableViewController::presentBuildingSearchViewController()
{
    // The building picker screen is not part of the app yet; its add button opens nothing.
}

void SearchTableViewController::present(platform::ViewController* rootViewController)
{
    auto* navigation = new platform::NavigationController(rootViewController);
    // The standard fade over the whole window, in place of the sheet's own slide.
    if (platform::Screen* screen = platform::Screen::main(); screen && screen->keyWindow())
        UIViewExtension::fadeTransition(screen->keyWindow(), 0.3);
    platform::ViewController::present(navigation, false);
}

std::pair<AmenityType, BoolState> SearchTableViewController::amenityCellAt(AmenityTableViewCell*, int index)
{
    return m_viewModel.amenity(index);
}

SearchModel::ResaleFilterValue SearchTableViewController::currentResaleFilterValue()
{
    const std::shared_ptr<SearchModel>& search = m_viewModel.searchModel();
    return search ? search->resaleFilter() : SearchModel::ResaleFilterValue();
}
