#include "Veltmoor/Search/NeighborhoodSearchViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsSearchTable.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/Responder.h"
#include "Veltmoor/Search/City.h"
#include "Veltmoor/Search/GeographicalScope.h"
#include "Veltmoor/Search/Neighborhood.h"
#include "Veltmoor/Search/NeighborhoodGroup.h"
#include "Veltmoor/Search/NeighborhoodSelectorTableViewCell.h"
#include "Veltmoor/Search/Region.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

namespace {

const QString kNeighborhoodCell = QStringLiteral("NeighborhoodSelectorTableViewCellReuseId");
const QString kGroupCell = QStringLiteral("NeighborhoodSelectorTableViewCellNeighborhoodGroupReuseId");
const QString kCityCell = QStringLiteral("NeighborhoodSelectorTableViewCellCityReuseId");
constexpr double kTagContainerHeight = 86;

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

NeighborhoodSearchViewController::NeighborhoodSearchViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

NeighborhoodSearchViewController::~NeighborhoodSearchViewController()
{
    if (m_tagContainerView) {
        m_tagContainerView->dataSource = nullptr;
        m_tagContainerView->delegate = nullptr;
    }
}

NeighborhoodSearchViewModel& NeighborhoodSearchViewController::viewModel()
{
    if (!m_viewModel) {
        QPointer<NeighborhoodSearchViewController> self(this);
        m_viewModel = std::make_unique<NeighborhoodSearchViewModel>([self] {
            if (self && self->m_tableView)
                self->m_tableView->reloadData();
        });
        m_viewModel->collapseAllCities();
    }
    return *m_viewModel;
}

int NeighborhoodSearchViewController::supportedOrientations() const
{
    return onPhone() ? platform::InterfaceOrientationMask::portrait : platform::InterfaceOrientationMask::landscape;
}

void NeighborhoodSearchViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    m_tagContainerView = new TagListView(root);
    m_tableView = new platform::TableView(platform::TableView::Style::plain, root);
    setView(root);
}

void NeighborhoodSearchViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    viewModel().collapseAllCities();
    configureTableView();
    configureTagContainerView();
    setTitle(QStringLiteral("NEIGHBORHOODS"));
}

void NeighborhoodSearchViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    platform::TextInput::endEditing(view(), true);
}

void NeighborhoodSearchViewController::viewDidLayoutSubviews()
{
    platform::ViewController::viewDidLayoutSubviews();
    layoutContent();
}

void NeighborhoodSearchViewController::layoutContent()
{
    platform::View* root = view();
    if (!root || !m_tableView || !m_tagContainerView)
        return;
    const QRectF bounds = root->bounds();
    // Below the navigation bar.
    const double top = safeAreaInsets().top;
    // The chips and the field stand in from the sides as the form's row titles do.
    const double inset = UIConstants::SearchTable::Cell::sideInset;
    m_tagContainerView->setFrame(QRectF(inset, top, std::max(0.0, bounds.width() - 2 * inset), kTagContainerHeight));
    const double tableTop = top + kTagContainerHeight;
    m_tableView->setFrame(QRectF(0, tableTop, bounds.width(),
        std::max(0.0, bounds.height() - tableTop - m_neighborhoodsTableBottomInset)));
}

void NeighborhoodSearchViewController::configureTableView()
{
    QPointer<NeighborhoodSearchViewController> self(this);
    // Heard only while this screen stands whole.
    m_keyboardObserver = platform::Keyboard::observe(
        view(),
        [self](const platform::KeyboardTransition& change) {
            if (self)
                self->keyboardWillChangeFrame(change.userInfo);
        },
        { platform::Keyboard::willChangeFrameNotification });
    m_tableView->registerCellClass<NeighborhoodSelectorTableViewCell>(kNeighborhoodCell);
    m_tableView->registerCell(kGroupCell, [] { return new NeighborhoodGroupSelectorTableViewCell(kGroupCell); });
    m_tableView->registerCell(kCityCell, [] { return new NeighborhoodGroupSelectorTableViewCell(kCityCell); });
    m_tableView->setAllowsMultipleSelection(true);
    m_tableView->setRowHeight(rowHeight);
    m_tableView->setBackgroundView(new platform::View);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

void NeighborhoodSearchViewController::configureTagContainerView()
{
    m_tagContainerView->setBackgroundColor(Qt::white);
    m_tagContainerView->setSeparatorHidden(true);
    m_tagContainerView->dataSource = this;
    m_tagContainerView->delegate = this;
    m_tagContainerView->set(Constants::Colors::tradewindColor());
    m_tagContainerView->set(TagListViewMode(TagListViewMode::typeAddition));
    m_tagContainerView->setTextFieldPlaceholder(QStringLiteral("Type a neighborhood"));
}

void NeighborhoodSearchViewController::resignSubviewFirstResponder()
{
    ResponderExtension::resignSubviewFirstResponder();
}

void NeighborhoodSearchViewController::setRegion(const std::shared_ptr<Region>& region)
{
    viewModel().region = region;
    resetNeighborhoods();
}

void NeighborhoodSearchViewController::resetNeighborhoods()
{
    viewModel().resetDataSource();
}

void NeighborhoodSearchViewController::deselectGeographicalScopeWithName(const QString& name)
{
    viewModel().deselect(name);
}

void NeighborhoodSearchViewController::neighborhoodSearchShouldEnd()
{
    viewModel().unfilterDataSource();
    if (view())
        platform::TextInput::endEditing(view(), true);
    if (searchModelDelegate && viewModel().region)
        searchModelDelegate->didEnterSearchWithNeighborhoods(viewModel().region->selectedNeighborhoodRefIDs());
}

void NeighborhoodSearchViewController::clearTagContainerSearchText()
{
    if (!m_tagContainerView || m_tagContainerView->searchText().isEmpty())
        return;
    m_tagContainerView->setSearchText(QString());
    viewModel().filter(QString());
}

void NeighborhoodSearchViewController::keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    bool durationOk = false;
    bool curveOk = false;
    const double seconds = duration.toDouble(&durationOk);
    const int curveValue = curve.toInt(&curveOk);
    if (!duration.isValid() || !curve.isValid() || !end.isValid() || !end.canConvert<QRectF>() || !durationOk
        || !curveOk)
        return;
    const QRectF endFrame = end.toRectF();
    const QRectF modalFrame = UIConstants::iPad::Modal::Search::Frame.value();
    if (!onPhone()) {
        if (endFrame.top() == DeviceManager::sharedInstance().screenHeight()) {
            NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(modalFrame);
            m_neighborhoodsTableBottomInset = 0;
        } else {
            const QRectF adjusted = UIConstants::iPad::Modal::KeyboardAdjustedFrame(modalFrame, endFrame);
            NavigationManager::sharedInstance().shouldUpdateCurrentModalWith(adjusted);
            if (m_tableView && view()) {
                QWidget* window = view()->window();
                const double tableBottom = m_tableView->convertRect(m_tableView->bounds(), window).bottom();
                m_neighborhoodsTableBottomInset = std::max(0.0, tableBottom - adjusted.bottom());
            }
        }
    }
    QPointer<NeighborhoodSearchViewController> self(this);
    platform::animate(seconds, 0, platform::AnimationOptions::fromCurveValue(curveValue), [self] {
        if (self && self->view()) {
            self->layoutContent();
            self->view()->layoutIfNeeded();
        }
    });
}

int NeighborhoodSearchViewController::numberOfRows(platform::TableView*, int)
{
    const int count = int(viewModel().filteredNeighborhoods().size());
    return count > 0 ? count : 1;
}

platform::TableViewCell* NeighborhoodSearchViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    const auto rows = viewModel().filteredNeighborhoods();
    if (rows.isEmpty()) {
        auto* cell = dynamic_cast<NeighborhoodSelectorTableViewCell*>(table->dequeueReusableCell(kNeighborhoodCell, path));
        if (cell)
            cell->setUpAsNoResultsCell();
        return cell;
    }
    if (path.row < 0 || path.row >= rows.size())
        return nullptr;
    const std::shared_ptr<GeographicalScope> scope = rows.at(path.row);
    // A row the selection takes in shows checked: chosen itself, or in a chosen group or city.
    if (scope->covered())
        table->selectRow(path, false, platform::TableView::ScrollPosition::none);
    else
        table->deselectRow(path, false);

    if (scope->isNeighborhood()) {
        auto* cell = dynamic_cast<NeighborhoodSelectorTableViewCell*>(
            table->dequeueReusableCell(scope->cellIdentifier(), path));
        if (!cell)
            return nullptr;
        cell->setUpAsNeighborhoodCell(scope->name());
        cell->setAccessibilityIdentifier(QStringLiteral("Neighborhood-") + scope->name());
        return cell;
    }
    auto* cell = dynamic_cast<NeighborhoodGroupSelectorTableViewCell*>(
        table->dequeueReusableCell(scope->cellIdentifier(), path));
    if (!cell)
        return nullptr;
    const int selectedCount = scope->numberOfSelected();
    const QString count = selectedCount > 0 ? QStringLiteral("(%1)").arg(selectedCount) : QString();
    const QString title = scope->name() + QLatin1Char(' ') + count;
    cell->delegate = this;
    cell->cellTitleLabel()->setText(title);
    cell->setBackgroundColor(Qt::white);
    cell->isPartialSelected = scope->covered() ? false : selectedCount > 0;
    cell->setExpanded(scope->isExpanded());
    cell->chevronUpButton()->setHidden(viewModel().isFiltering());
    if (scope->isCity()) {
        cell->setAccessibilityIdentifier(QStringLiteral("City-") + title);
        cell->contentView()->setBackgroundColor(Constants::Colors::gray249());
    } else if (scope->isNeighborhoodGroup()) {
        cell->setAccessibilityIdentifier(QStringLiteral("District-") + title);
        cell->contentView()->setBackgroundColor(Qt::white);
    }
    // The check box follows the row's selection, now that the partial flag is known.
    cell->setSelected(scope->covered(), false);
    return cell;
}

std::optional<platform::IndexPath> NeighborhoodSearchViewController::willSelectRow(
    platform::TableView*, const platform::IndexPath& path)
{
    if (viewModel().filteredNeighborhoods().isEmpty())
        return std::nullopt;
    return path;
}

void NeighborhoodSearchViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    resignSubviewFirstResponder();
    viewModel().selectNightborhood(path.row);
    clearTagContainerSearchText();
    update(table, path);
}

void NeighborhoodSearchViewController::didDeselectRow(platform::TableView* table, const platform::IndexPath& path)
{
    resignSubviewFirstResponder();
    viewModel().deselectNightborhood(path.row);
    clearTagContainerSearchText();
    update(table, path);
}

void NeighborhoodSearchViewController::update(platform::TableView* table, const platform::IndexPath&)
{
    QPointer<NeighborhoodSearchViewController> self(this);
    if (searchModelDelegate)
        searchModelDelegate->didChangeNeighborhoodSelection();
    if (!self)
        return;
    if (m_tagContainerView) {
        m_tagContainerView->collectionView()->reloadData();
        CollectionViewExtension::scrollToBottom(m_tagContainerView->collectionView(), 0);
    }
    table->reloadData();
}

int NeighborhoodSearchViewController::hide(bool hidden, const std::shared_ptr<NeighborhoodGroup>& group)
{
    int count = 0;
    for (const auto& neighborhood : group->constituentScopes()) {
        neighborhood->setHidden(hidden);
        ++count;
    }
    return count;
}

int NeighborhoodSearchViewController::hide(bool hidden, const std::shared_ptr<City>& city)
{
    int count = 0;
    for (const auto& scope : city->constituentScopes()) {
        scope->setHidden(hidden);
        if (auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(scope); group && group->isExpanded())
            count += hide(hidden, group);
        scope->setIsExpanded(true);
        ++count;
    }
    return count;
}

void NeighborhoodSearchViewController::neighborhoodGroupSelectorTableViewCell(
    NeighborhoodGroupSelectorTableViewCell* cell, bool expandGroup)
{
    if (!m_tableView)
        return;
    const std::optional<platform::IndexPath> path = m_tableView->indexPathForCell(cell);
    const auto rows = viewModel().filteredNeighborhoods();
    if (!path || path->row < 0 || path->row >= rows.size())
        return;
    const std::shared_ptr<GeographicalScope> scope = rows.at(path->row);
    int changed = 0;
    if (auto group = std::dynamic_pointer_cast<NeighborhoodGroup>(scope)) {
        group->setIsExpanded(expandGroup);
        changed = hide(!expandGroup, group);
    } else if (auto city = std::dynamic_pointer_cast<City>(scope)) {
        city->setIsExpanded(expandGroup);
        changed = hide(!expandGroup, city);
    }
    if (changed > 0) {
        QList<platform::IndexPath> paths;
        for (int i = 1; i <= changed; ++i)
            paths.append(platform::IndexPath(0, path->row + i));
        if (expandGroup)
            m_tableView->insertRows(paths, platform::TableView::RowAnimation::fade);
        else
            m_tableView->deleteRows(paths, platform::TableView::RowAnimation::fade);
    }
    m_tableView->scrollRectToVisible(m_tableView->rectForRow(*path), true);
}

int NeighborhoodSearchViewController::tagListViewNumberOfItems(TagListView*, int)
{
    return int(viewModel().selectedTags().size());
}

std::optional<QString> NeighborhoodSearchViewController::tagListViewTextAt(TagListView*, const platform::IndexPath& path)
{
    const auto tags = viewModel().selectedTags();
    if (path.row < 0 || path.row >= tags.size())
        return std::nullopt;
    return tags.at(path.row)->name();
}

TagViewMode NeighborhoodSearchViewController::tagListViewTagViewModeAt(TagListView*, const platform::IndexPath& path)
{
    const auto tags = viewModel().selectedTags();
    if (path.row < 0 || path.row >= tags.size())
        return TagViewMode::labelAndButton;
    return tags.at(path.row)->tagMode();
}

void NeighborhoodSearchViewController::tagListViewRemoveTagAtRow(TagListView* tagListView, int row)
{
    resignSubviewFirstResponder();
    const auto tags = viewModel().selectedTags();
    if (row < 0 || row >= tags.size())
        return;
    tags.at(row)->deselectAllConstituents();
    // A city or group with chosen places inside it takes all their tokens with it; only a removal of
    // exactly one token can be shown as one bubble deleted, anything else is read again.
    const qsizetype remaining = viewModel().selectedTags().size();
    if (tags.size() > 1 && remaining == tags.size() - 1) {
        tagListView->deleteTag(row);
    } else {
        tagListView->collectionView()->reloadData();
        CollectionViewExtension::scrollToBottom(tagListView->collectionView(), 0);
    }
    if (searchModelDelegate)
        searchModelDelegate->didChangeNeighborhoodSelection();
    if (m_tableView)
        m_tableView->reloadData();
}

void NeighborhoodSearchViewController::tagListViewSearch(TagListView*, const QString& text)
{
    viewModel().filter(text);
}
