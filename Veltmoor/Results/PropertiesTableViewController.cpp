#include "Veltmoor/Results/PropertiesTableViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Views/CustomHeader.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

PropertiesTableViewController::PropertiesTableViewController(QObject* parent)
    : InfiniteTableViewContainingViewController(parent)
    , currentSortForAnnotationDetail(SearchModelManager::sharedManager().currentSort())
    , placeholderImage(UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()))
{
}

PropertiesTableViewController::~PropertiesTableViewController()
{
    // The view model's running request must not answer into a screen that is gone.
    if (m_viewModel)
        m_viewModel->cancelRequest();
    DebugManager::debug(QStringLiteral("Deinitialized PropertiesTableViewController"));
}

iPhoneRootViewController* PropertiesTableViewController::rootViewController() const
{
    return m_rootViewController.data();
}

void PropertiesTableViewController::setRootViewController(iPhoneRootViewController* rootViewController)
{
    m_rootViewController = rootViewController;
}

ListingViewModel* PropertiesTableViewController::viewModel()
{
    if (!m_viewModel) {
        m_viewModel = std::make_unique<ListingViewModel>();
        QPointer<PropertiesTableViewController> self(this);
        m_viewModel->reloadClosure = [self] {
            if (!self || !self->topView)
                return;
            const int count = self->m_viewModel->numberOfHashedSelections();
            self->topView->setNumberOfSelectedListings(count);
            self->topView->animateTopView(
                count > 0 ? ListingTopViewSelectType::multiselect : ListingTopViewSelectType::none);
            if (DeviceManager::sharedInstance().iPhone() && self->m_rootViewController)
                self->m_rootViewController->showTabBarView(count == 0);
        };
    }
    return m_viewModel.get();
}

std::shared_ptr<SearchModel> PropertiesTableViewController::currentSearch() const
{
    if (DeviceManager::sharedInstance().iPhone())
        return m_rootViewController ? m_rootViewController->searchModel() : nullptr;
    return SearchModelManager::sharedManager().currentSearchModel();
}

// ---- Views and life cycle

void PropertiesTableViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("PropertiesTableViewController"));
    auto* table = new platform::TableView(platform::TableView::Style::plain, root);
    table->setSeparatorsVisible(false);
    table->setAccessibilityIdentifier(QStringLiteral("PropertiesTableView"));
    auto* overlay = new platform::View(root);
    overlay->setBackgroundColor(QColor(0, 0, 0, 77));
    overlay->setHidden(true);
    auto* bar = new ListingTopView(QRectF(0, 0, 375, ListingTopView::defaultHeight), {}, root);
    tableView = table;
    transparentOverlay = overlay;
    topView = bar;
    setView(root);
}

void PropertiesTableViewController::viewDidLoad()
{
    InfiniteTableViewContainingViewController::viewDidLoad();
    setupTopView();
    shouldTryToLoadNewPage = false;
    configureTableView();
    setInfiniteTableView(tableView);
    setFooterBottomOffset(CGFloatExtension::tabBarViewListingBottomOffset.value());

    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            transparentViewTapped();
    });
    transparentOverlay->addGestureRecognizer(tap);
    platform::Accessibility::setName(transparentOverlay, QStringLiteral("Close menu"));

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, Constants::NotificationKey::DismissDropdownMenus,
        [this](const platform::Notification&) { dismissDropdownMenus(); });
    center.addObserver(this, Constants::NotificationKey::ResetPropertiesSelectionForLoadedSearchModel,
        [this](const platform::Notification&) { resetPropertiesSelectionForLoadedSearchModel(); });
    center.addObserver(this, Constants::NotificationKey::AddedOrRemovedTags,
        [this](const platform::Notification& notification) { addedOrRemovedTags(notification.userInfo); });
}

void PropertiesTableViewController::configureTableView()
{
    view()->setBackgroundColor(Constants::Colors::alabasterColor());
    tableView->registerCell(ListingTableViewCell::identifier,
        [] { return static_cast<platform::TableViewCell*>(ListingTableViewCell::make()); });
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void PropertiesTableViewController::viewWillLayoutSubviews()
{
    InfiniteTableViewContainingViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    topView->setFrame(QRectF(0, 0, bounds.width(), m_topViewHeight));
    // The list starts under the collapsed bar; an open drop-down hangs over it.
    const double top = ListingTopView::defaultHeight;
    tableView->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
    transparentOverlay->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
    if (emptyScreen && !emptyScreen->isHidden())
        emptyScreen->setFrame(QRectF(0, 0, bounds.width(), bounds.height() - CGFloatExtension::tabBarViewHeight));
}

void PropertiesTableViewController::viewWillAppear(bool animated)
{
    InfiniteTableViewContainingViewController::viewWillAppear(animated);
    tableView->reloadData();
    if (viewReappearedHandler) {
        const std::function<void()> handler = std::exchange(viewReappearedHandler, nullptr);
        handler();
    }
}

void PropertiesTableViewController::viewDidAppear(bool animated)
{
    InfiniteTableViewContainingViewController::viewDidAppear(animated);
    for (const auto& property : std::as_const(m_properties))
        property->checkForComparisonStatus();
    setupPullToRefresh();
}

// ---- Replacing the list

void PropertiesTableViewController::setProperties(const QList<std::shared_ptr<Property>>& properties)
{
    canShowEmptyScreen = true;
    updateProperties(properties);
    reloadData();
    if (topView)
        topView->setHidden(m_properties.isEmpty());
}

void PropertiesTableViewController::updateProperties(const QList<std::shared_ptr<Property>>& properties)
{
    // The records leaving the list lose their check marks with the selection.
    for (const auto& property : std::as_const(m_properties)) {
        if (property)
            property->isSelected = false;
    }
    m_properties = properties;
    clearPropertySelection();
    shouldTryToLoadNewPage = true;
    page = 1;
}

void PropertiesTableViewController::reloadData()
{
    if (!isViewLoaded())
        return;
    QPointer<platform::TableView> table = tableView.data();
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(
        tableView, 0.4, options,
        [table] {
            if (table)
                table->reloadData();
        },
        [table](bool) {
            if (table)
                table->setContentOffset(QPointF(0, 0));
        });
}

void PropertiesTableViewController::setTotalPages(int totalPages)
{
    viewModel()->totalPages = totalPages;
}

void PropertiesTableViewController::updateResultsCount(int count)
{
    currentListingsCount = count;
    updateFloatingButtonForSort();
}

// ---- Paging

void PropertiesTableViewController::loadPage(int)
{
    if (isPullToRefreshing)
        return;
    // While the shell runs a new search, the rows are still the old search's: no page of the new one
    // may land under them. Paging resumes with the new first page.
    if (DeviceManager::sharedInstance().iPhone() && m_rootViewController && m_rootViewController->searchIsInProgress)
        return;
    const std::shared_ptr<SearchModel> search = currentSearch();
    if (!search)
        return;
    const int next = page + 1;
    if (!viewModel()->canRetrievePage(next)) {
        shouldTryToLoadNewPage = false;
        return;
    }
    page = next;
    showFooterLoading(true);
    const PropertySortingKey sortKey = sortInForce();
    const quint64 serial = ++m_pageSerial;
    QPointer<PropertiesTableViewController> self(this);
    viewModel()->retrievePage(next, sortKey, search, [self, serial](APIResponse<SearchResults> response) {
        if (self)
            self->pageArrived(serial, response);
    });
}

void PropertiesTableViewController::pageArrived(quint64 serial, const APIResponse<SearchResults>& response)
{
    endRefreshing();
    if (const platform::Error* error = response.errorIfFailed()) {
        if (ListingViewModel::isSuperseded(*error)) {
            // A newer request decides; the footer goes unless a newer page of this list is loading.
            if (serial == m_pageSerial)
                showFooterLoading(false);
            return;
        }
        shouldTryToLoadNewPage = false;
        showFooterLoading(false);
        return;
    }
    if (sortChangedSinceLastRequestMade) {
        showFooterLoading(false);
        return;
    }
    appendPage(response.value().properties);
    showFooterLoading(false);
}

void PropertiesTableViewController::appendPage(const QList<std::shared_ptr<Property>>& listings)
{
    QList<platform::IndexPath> rows;
    const int count = int(m_properties.size());
    tableView->beginUpdates();
    for (const auto& listing : listings) {
        if (!listing)
            continue;
        rows.append(platform::IndexPath(0, count + int(rows.size())));
        m_properties.append(listing);
    }
    tableView->insertRows(rows, platform::TableView::RowAnimation::automatic);
    preloadMainImages(listings);
    tableView->endUpdates();
}

void PropertiesTableViewController::preloadMainImages(const QList<std::shared_ptr<Property>>& listings)
{
    Property::preloadMainImagesForPropertyList(listings);
}

void PropertiesTableViewController::displayPropertyItems(const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    if (isPullToRefreshing)
        return;
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    if (!search)
        return;
    ListingViewModel* model = viewModel();
    model->displayingAnnotationGroup = true;
    model->setAnnotationProperties(items);
    // The group keeps its own sort from its first page on.
    QPointer<PropertiesTableViewController> self(this);
    model->retrievePage(1, currentSortForAnnotationDetail, search, [self](APIResponse<SearchResults> response) {
        if (!self)
            return;
        self->endRefreshing();
        if (const platform::Error* error = response.errorIfFailed()) {
            if (!ListingViewModel::isSuperseded(*error))
                self->shouldTryToLoadNewPage = false;
            return;
        }
        const SearchResults& results = response.value();
        self->viewModel()->totalPages = results.totalPages;
        self->updateResultsCount(results.total);
        self->setProperties(results.properties);
        preloadMainImages(results.properties);
    });
}

// ---- Pull to refresh

void PropertiesTableViewController::setupPullToRefresh()
{
    QPointer<PropertiesTableViewController> self(this);
    tableView->setRefreshHeader(nullptr);
    auto* header = new CustomHeader(CustomHeader::defaultHeight, [self] {
        if (self)
            self->pullToRefresh();
    });
    tableView->setRefreshHeader(header);
    header->setFrame(QRectF(header->frame().topLeft(), QSizeF(view()->frame().width(), CustomHeader::defaultHeight)));
    header->setupRefreshItems();
}

void PropertiesTableViewController::endRefreshing()
{
    if (tableView && tableView->refreshHeader())
        tableView->refreshHeader()->endRefreshing();
}

void PropertiesTableViewController::pullToRefresh()
{
    isPullToRefreshing = true;
    topView->setUserInteractionEnabled(false);
    resetTopView();
    if (DeviceManager::sharedInstance().iPhone())
        pullToRefreshiPhone();
    else
        pullToRefreshiPad();
}

void PropertiesTableViewController::pullToRefreshiPhone()
{
    if (!m_rootViewController) {
        isPullToRefreshing = false;
        topView->setUserInteractionEnabled(true);
        endRefreshing();
        showRefreshFailedAlert(true);
        return;
    }
    QPointer<PropertiesTableViewController> self(this);
    m_rootViewController->searchViewControllerDidDefineSearch(
        m_rootViewController->searchModel(), true, false, [self](bool success) {
            if (self)
                self->finishRefresh(success);
        });
}

void PropertiesTableViewController::pullToRefreshiPad()
{
    QPointer<PropertiesTableViewController> self(this);
    NavigationManager::sharedInstance().didDefineSearchModel(
        SearchModelManager::sharedManager().currentSearchModel(), true, [self](bool success) {
            if (self)
                self->finishRefresh(success);
        });
}

void PropertiesTableViewController::finishRefresh(bool success)
{
    // Paging restarts at page 1 on the list the shell has pushed by now.
    updateProperties(m_properties);
    isPullToRefreshing = false;
    topView->setUserInteractionEnabled(true);
    endRefreshing();
    showRefreshFailedAlert(!success);
}

void PropertiesTableViewController::showRefreshFailedAlert(bool show)
{
    if (show)
        ViewControllerExtension::presentMessageAlert(
            this, QStringLiteral("Refresh not completed"), QStringLiteral("Please try again"), QStringLiteral("OK"));
}

// ---- Connectivity

void PropertiesTableViewController::networkStatusChanged(const platform::Notification* notification)
{
    const platform::Reachability::Status status = platform::Reachability::shared().status();
    const bool offline
        = status == platform::Reachability::Status::Offline || status == platform::Reachability::Status::Unknown;
    if (offline) {
        if (m_viewModel)
            m_viewModel->cancelRequest();
    } else if (DeviceManager::sharedInstance().iPhone() && m_rootViewController
        && m_rootViewController->sortButtonEnabled) {
        shouldTryToLoadNewPage = true;
    }
    InfiniteTableViewContainingViewController::networkStatusChanged(notification);
}
