/*
 * Runs the charts screen: it fetches the charts of a search into a grid, leads the user through
 * adding one, and handles reordering, new year ranges and mailing the report as a PDF. Everything
 * turns on chartsCollectionDataSourceArray, whose rows the grid mirrors, so a change to it must be
 * followed by a reload or made together with a matching batch update. m_generation goes up with a
 * load, a refresh or a clearing, and a network answer carrying an older number is dropped.
 * Creation moves through currentChartCreationStage, with a placeholder row standing in for the
 * chart to come and chartCreationChangingState blocking the round button during a change.
 * Positions are animated by writing a constraint field, which viewWillLayoutSubviews turns into
 * frames.
 */
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartCellNibRegistry.h"
#include "Veltmoor/MarketReports/ChartSelections.h"
#include "Veltmoor/MarketReports/ChartTileFactory.h"
#include "Veltmoor/MarketReports/FailedChartModel.h"
#include "Veltmoor/MarketReports/MRConstants.h"
#include "Veltmoor/MarketReports/MarketReportChartFailedTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartMedianTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportChartPlaceholderTableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailItemSelectorViewController.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "Veltmoor/MarketReports/TileModel.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/FlowLayout/LastRowCenteredLayout.h"
#include "VeltmoorUI/Extension/UIImageExtension.h"

#include "platform/net/Reachability.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/CollectionReusableView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/Accessibility.h"

#include <QApplication>

#include <algorithm>
#include <utility>

namespace {

// Shared by the buttons' frames and radius (56 / 2 = 28), the height left to the grid and the
// footer under the last tiles, so a new size moves all of them together.
constexpr double floatingButtonSide = 56;
constexpr double ribbonHeight = 70;

// A failed chart is told apart by its class because its kind alone may also say placeholder. The
// difference matters: a refresh and a save skip placeholders but must keep failed charts, which
// still stand for something the user chose. A null model counts as no placeholder.
bool isPlaceholder(const std::shared_ptr<ChartBaseModel>& model)
{
    return model && model->kind() == ChartKind::placeholder && !std::dynamic_pointer_cast<FailedChartModel>(model);
}

// A name without a picture gives an empty QImage, so the caller sets a blank image instead of
// handling an optional.
QImage asset(const QString& name)
{
    return UIImage::named(name).value_or(QImage());
}

// The completion runs when the 0.3 second fade ends, whether or not it ran to its end, because
// callers hang stage changes on it. It may be empty.
void crossDissolve(platform::View* view, std::function<void()> changes, std::function<void()> completion = {})
{
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(view, 0.3, options, changes, [completion = std::move(completion)](bool) {
        if (completion)
            completion();
    });
}

} // namespace

MarketReportsMainViewController::MarketReportsMainViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

// The create request is stopped without its completion, since that would call back into a screen
// being torn down. The chart requests go as a group through cancelChartsRequest.
MarketReportsMainViewController::~MarketReportsMainViewController()
{
    if (createChartRequest)
        createChartRequest->cancelWithoutCompletion();
    cancelChartsRequest();
}

// ---- View loading and appearance

void MarketReportsMainViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to MarketReportsMainViewController"));
    // The catalogue is asked for before any creation can start: updateChartSubtypeButtons reads it
    // to pick the first kind that has charts.
    ChartSelections::initializeSelections();
    view()->setBackgroundColor(platform::Appearance::groupedBackground());
    view()->setAccessibilityIdentifier(QStringLiteral("MarketReportsMainViewController"));

    contentView = new platform::View(view());
    auto layout = std::make_unique<LastRowCenteredLayout>();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setItemSize(UIConstants::Charts::Cell::Size.value());
    chartsCollection = new platform::CollectionView(std::move(layout), contentView);
    chartsCollection->setAccessibilityIdentifier(QStringLiteral("chartGrid"));
    chartsCollection->setBackgroundColor(Qt::transparent);

    auto ribbonLayout = std::make_unique<platform::CollectionViewFlowLayout>();
    ribbonLayout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    ribbonLayout->setMinimumLineSpacing(0);
    ribbonLayout->setMinimumInteritemSpacing(0);
    ribbonMenuCollectionView = new platform::CollectionView(std::move(ribbonLayout), contentView);
    ribbonMenuCollectionView->setAccessibilityIdentifier(QStringLiteral("kindRibbon"));
    ribbonMenuCollectionView->setBackgroundColor(Qt::white);
    ribbonMenuCollectionView->setScrollEnabled(false);

    // The container grows from height 0 while the selector's view inside it keeps its full height,
    // so clipping is what makes the list appear to slide down. It starts transparent, and
    // revealSlideDownPanel fades it in.
    chartSubtypeSelectorContainerView = new platform::View(contentView);
    chartSubtypeSelectorContainerView->setAlpha(0);
    chartSubtypeSelectorContainerView->setClipsToBounds(true);
    chartSelectorPanelController = new ChartTypeSelectorTableViewController;
    // Containment goes in this order: the child is added, then its view, and didMove tells it that
    // the move is over.
    addChild(chartSelectorPanelController);
    chartSubtypeSelectorContainerView->addSubview(chartSelectorPanelController->view());
    chartSelectorPanelController->didMove(this);
    chartSelectorPanelController->delegate = this;

    chartClassSelectionView = new platform::View(contentView);
    chartClassSelectionView->setAccessibilityIdentifier(QStringLiteral("dataSetButtons"));
    chartClassSelectionView->setHidden(true);
    chartCreationIconContainer = new platform::ImageView(asset(QStringLiteral("iconAddNew2")), chartClassSelectionView);
    chartCreationIconContainer->setContentMode(platform::ContentMode::scaleAspectFit);
    chartCreationIconContainer->setAlpha(0);
    // The second branch names the base pointer type outright because both sides of the conditional
    // must have one type. On the tablet the layout centres a last row that is not full; the phone
    // uses the plain flow.
    chartClassSelectionCollectionView = new platform::CollectionView(
        DeviceManager::sharedInstance().iPhone() ? std::make_unique<platform::CollectionViewFlowLayout>()
                                                 : std::unique_ptr<platform::CollectionViewFlowLayout>(new LastRowCenteredLayout),
        chartClassSelectionView);
    chartClassSelectionCollectionView->setBackgroundColor(Qt::transparent);
    chartClassSelectionCollectionView->setScrollEnabled(false);

    addChartFloatingButton = new CircleButton(QRectF(), view());
    addChartFloatingButton->setAccessibilityIdentifier(QStringLiteral("addChart"));
    platform::Accessibility::setName(addChartFloatingButton, QStringLiteral("Add chart"));
    addChartFloatingButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { chartFlowNavigationButtonTapped(); }, this);
    pdfFloatingButton = new CircleButton(QRectF(), view());
    pdfFloatingButton->setAccessibilityIdentifier(QStringLiteral("reportPDF"));
    platform::Accessibility::setName(pdfFloatingButton, QStringLiteral("Report as PDF"));
    pdfFloatingButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { reportPDFButtonTapped(); }, this);

    // Asked once here, so that currentlyOffline is right before the first change of connection is
    // announced.
    networkStatusChanged();
    configureChartsCollection();
    configureHeaderCollection();
    configureAddButton();
    configurePDFButton();
    configureChartClassCollectionView();
    setUpNotifications();
    hideRibbon();
}

void MarketReportsMainViewController::viewDidAppear(bool animated)
{
    platform::ViewController::viewDidAppear(animated);
    if (firstAppearanceForView) {
        // An empty report offers its data sets at once; a report still loading shows its charts when
        // they come (the phone's charts tab starts the load as it flips in).
        if (!reportLoading && !gridHoldsMoreThanPlaceholder())
            revealChartClassButtons(ChartCreationStage::defaultStage);
        firstAppearanceForView = false;
        return;
    }
    // Coming back to the screen in the middle of a creation acts like a tap on the back arrow.
    // From the list of charts it returns to the data-set buttons, and from those it leaves the
    // creation.
    if (m_floatingButtonState == FloatingButtonState::back)
        updateChartFlowState();
}

// Frames are computed from the constraint fields and nowhere else for these views. To move one,
// code sets its field, calls setNeedsLayout and, for an animated move, runs layoutIfNeeded inside
// the animation block. A frame set directly would be overwritten at the next layout.
void MarketReportsMainViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    contentView->setFrame(bounds);
    // On both devices the charts tab's tiles end above the round buttons' row: floating over the tiles, the PDF
    // button and the "+" covered a chart's first and last values wherever the grid came to rest (the phone's one
    // column, the tablet's left and right columns alike).
    const double buttonsTop = bounds.height() - CGFloatExtension::tabBarViewBottomOffset - floatingButtonSide;
    // With a view 800 high and a tab bar offset of 50, the buttons start at 800 - 50 - 56 = 694
    // and the grid ends at 686. The lower bound of 0 keeps a very short view from giving a
    // negative height.
    chartsCollection->setFrame(QRectF(0, 0, bounds.width(), std::max(0.0, buttonsTop - 8)));
    ribbonMenuCollectionView->setFrame(QRectF(0, ribbonTopConstraint, bounds.width(), ribbonHeight));
    chartSubtypeSelectorContainerView->setFrame(
        QRectF(0, ribbonTopConstraint + ribbonHeight, bounds.width(), std::max(0.0, chartTypeSelectorPanelHeightConstraint)));
    // The selector's view has its full height even while its container is closed, so its rows are
    // not laid out afresh at each step of the slide.
    if (chartSelectorPanelController)
        chartSelectorPanelController->view()->setFrame(
            QRectF(0, 0, bounds.width(), std::max(0.0, bounds.height() - ribbonHeight)));
    if (dimView)
        dimView->setFrame(bounds);
    chartClassSelectionView->setFrame(bounds);
    layoutChartClassButtons();
    const double bottom = bounds.height() - CGFloatExtension::tabBarViewBottomOffset - floatingButtonSide;
    addChartFloatingButton->setFrame(
        QRectF(bounds.width() - 20 - floatingButtonSide, bottom, floatingButtonSide, floatingButtonSide));
    // Despite its name the constraint is the distance from the left edge: 20 is the resting place,
    // and -150 puts the 56 wide button wholly outside the view.
    pdfFloatingButton->setFrame(QRectF(pdfFloatingButtonRightConstraint, bottom, floatingButtonSide, floatingButtonSide));
}

// Kept apart from the layout of the whole view because it works in the bounds of
// chartClassSelectionView, which must have its frame first.
void MarketReportsMainViewController::layoutChartClassButtons()
{
    const QRectF bounds = chartClassSelectionView->bounds();
    const double icon = 64;
    // The constraint shifts the icon from its resting place at 40: at -250 it stands at -210,
    // above the pane, which is where its entrance starts and its exit ends.
    chartCreationIconContainer->setFrame(
        QRectF(bounds.width() / 2 - icon / 2, 40 + chartCreationIconContainerHeightConstraint, icon, icon));
    // Built from the icon's resting place and not from its current one, so the buttons stay still
    // while the icon flies in. On the phone the top is 40 + 64 + 20 = 124, on the tablet 40 + 64 +
    // 35 = 139.
    const double top = 40 + icon + chartClassSelectionCollectionViewTopConstraint;
    chartClassSelectionCollectionView->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
}

// Cells and footer are registered before the data source is set, so that the first request for a
// cell finds its factory.
void MarketReportsMainViewController::configureChartsCollection()
{
    ChartCellNibRegistry::registerWithCollection(chartsCollection);
    // The failure tile is registered by itself here, next to what the registry adds; the
    // collection used for the reorder pictures repeats the same pair of calls.
    chartsCollection->registerCell(MarketReportChartFailedTableViewCell::reuseIdentifier,
        []() -> platform::CollectionViewCell* { return MarketReportChartFailedTableViewCell::fromNib(); });
    // The collection's own selection stays off: this screen is handed to each tile in cellForItem,
    // and taps arrive through cellTapped.
    chartsCollection->setAllowsSelection(false);
    chartsCollection->registerSupplementaryView(platform::CollectionView::elementKindSectionFooter, footerViewIdentifier,
        [] { return new platform::CollectionReusableView; });
    chartsCollection->setDataSource(this);
    chartsCollection->setDelegate(this);
}

void MarketReportsMainViewController::configureHeaderCollection()
{
    ribbonMenuCollectionView->registerCellClass<MarketReportChartClassSubtypeCollectionViewCell>(
        MRConstants::MarketReportChartClassSubtypeCollectionViewCellReuseId);
    ribbonMenuCollectionView->setDataSource(this);
    ribbonMenuCollectionView->setDelegate(this);
}

void MarketReportsMainViewController::configureAddButton()
{
    addChartFloatingButton->setupWithRadius(floatingButtonSide / 2, Qt::white, QColor(0x21, 0x1F, 0x20));
    addChartFloatingButton->setImage(asset(QStringLiteral("iconAddNew")));
    addChartFloatingButton->setAlpha(1);
}

void MarketReportsMainViewController::configurePDFButton()
{
    pdfFloatingButton->setupWithRadius(floatingButtonSide / 2, Qt::white, QColor(0x21, 0x1F, 0x20));
    pdfFloatingButton->setImage(asset(QStringLiteral("iconUndo")));
    // Invisible until showPDFButton or the entrance of the data-set buttons brings it in.
    pdfFloatingButton->setAlpha(0);
}

void MarketReportsMainViewController::configureChartClassCollectionView()
{
    // Set before the first layout, as layoutChartClassButtons reads it to place the buttons under
    // the icon.
    chartClassSelectionCollectionViewTopConstraint = DeviceManager::sharedInstance().iPhone() ? 20 : 35;
    chartClassSelectionCollectionView->registerCellClass<MarketReportChartClassCollectionViewCell>(
        MRConstants::MarketReportChartClassCollectionViewCellIdentifier);
    chartClassSelectionCollectionView->setDataSource(this);
    chartClassSelectionCollectionView->setDelegate(this);
}

void MarketReportsMainViewController::setUpNotifications()
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    // Opening the search interface ends a creation under way and closes an open text input, so
    // neither is left standing behind the search.
    m_searchInterfaceWillOpenObserver
        = center.addObserver(Constants::NotificationKey::SearchInterfaceWillOpen, [this](const platform::Notification&) {
              cancelChartCreation(true);
              if (currentTextInputViewController)
                  currentTextInputViewController->dismiss(std::nullopt);
          });
    m_reachabilityObserver = center.addObserver(
        platform::Reachability::changedNotification, [this](const platform::Notification&) { networkStatusChanged(); });
    // The connection may have changed while the app was inactive, so it is looked at again on
    // return.
    m_activeObserver = center.addObserver(
        Constants::NotificationKey::AppDidBecomeActive, [this](const platform::Notification&) { networkStatusChanged(); });
}

// Runs on a change of connection, on return to the app and once at load. Any of these that finds
// the device online runs the waiting handler, not just a true change from offline to online; the
// handler clears itself, which is what limits it to one run.
void MarketReportsMainViewController::networkStatusChanged()
{
    if (!platform::Reachability::shared().isOnline()) {
        currentlyOffline = true;
        return;
    }
    currentlyOffline = false;
    // The handler may replace or clear itself while it runs, so it runs from a copy.
    if (const std::function<void()> handler = connectionReestablishedHandler)
        handler();
}

// Called for changes that make the search differ from its saved form, such as a new chart or a new
// order. The phone shell gets the current list before it is told of the change, so that whatever
// it does in response sees the new charts. The tablet's manager is only told.
void MarketReportsMainViewController::didModifyCurrentSearchModel()
{
    if (rootViewController) {
        rootViewController->allCurrentCharts = currentChartsAsElements();
        rootViewController->didModifySearchCharts();
        return;
    }
    if (DeviceManager::sharedInstance().iPad())
        NavigationManager::sharedInstance().didModifySearchCharts();
}

// Hands over the list without announcing a modification, for changes that are not the user's
// edits: loads, refreshes and retried charts.
void MarketReportsMainViewController::publishCharts()
{
    // The phone shell saves what it last heard: it hears every change of the grid.
    if (rootViewController)
        rootViewController->allCurrentCharts = currentChartsAsElements();
}

// Empties the screen at once, without a fade. Raising the generation matters beside the
// cancelling: an answer already on its way to its callback would otherwise fill the grid again. It
// may be called before the view is loaded, hence the test on the collection.
void MarketReportsMainViewController::clearCharts()
{
    cancelCreateRequest();
    cancelChartsRequest();
    ++m_generation;
    chartsCollectionDataSourceArray.clear();
    placeholderCellVisible = false;
    if (chartsCollection)
        chartsCollection->reloadData();
}

// The state is more than the picture: updateChartFlowState reads it to decide whether a tap goes
// back a step or starts a creation. It is stored even when the button does not exist yet.
void MarketReportsMainViewController::setFloatingButtonState(FloatingButtonState state)
{
    m_floatingButtonState = state;
    if (!addChartFloatingButton)
        return;
    addChartFloatingButton->fadeToImage(
        asset(state == FloatingButtonState::add ? QStringLiteral("iconAddNew2") : QStringLiteral("iconPrevious")));
    addChartFloatingButton->setAlpha(1);
}

// ---- Loading, refresh and positions

void MarketReportsMainViewController::checkForChartUpdates(std::shared_ptr<SearchModel> search)
{
    // A shell may hand a search over before the screen was ever shown.
    loadViewIfNeeded();
    // Without a search there is nothing to load, so the screen offers the data sets for a first
    // chart.
    if (!search) {
        setChartFlowToDefault();
        return;
    }
    SearchModelManager& manager = SearchModelManager::sharedManager();
    // The flags are requests left by other screens and each is cleared before it is acted on, so
    // that one request gives one load. A load takes precedence over a refresh, since it fetches
    // the report anew.
    if (manager.shouldLoadMarketReports) {
        manager.shouldLoadMarketReports = false;
        loadChartsForSearchModel(search);
    } else if (manager.shouldRefreshMarketReports) {
        manager.shouldRefreshMarketReports = false;
        refreshCurrentChartsFor(search);
    }
}

// The completion is called even when there is no grid to fade, so a caller may put its next step
// there and rely on it.
void MarketReportsMainViewController::reloadChartsAnimated(std::function<void()> completion)
{
    if (!chartsCollection) {
        if (completion)
            completion();
        return;
    }
    crossDissolve(chartsCollection, [this] { chartsCollection->reloadData(); }, std::move(completion));
}

// Replaces the whole grid with the saved report of the search. The old charts leave the screen
// before the request goes out, and the answer comes back through applyLoadedCharts. A null search
// leaves everything as it was.
void MarketReportsMainViewController::loadChartsForSearchModel(std::shared_ptr<SearchModel> searchModel)
{
    if (!searchModel)
        return;
    // A newer load or refresh makes every answer still on its way stale, and ends any creation.
    const quint64 generation = ++m_generation;
    cancelCreateRequest();
    cancelChartsRequest();
    // The array and placeholderCellVisible are reset together: gridHoldsMoreThanPlaceholder
    // subtracts the placeholder from the count, and a flag left on would make the first real chart
    // go uncounted.
    chartsCollectionDataSourceArray.clear();
    placeholderCellVisible = false;
    reloadChartsAnimated();
    // A search without a report has no charts to ask for. The empty list is published, and
    // cancelChartCreation, finding the grid empty, brings up the data-set buttons.
    if (!searchModel->visualReportID()) {
        publishCharts();
        cancelChartCreation(true);
        return;
    }
    QPointer<MarketReportsMainViewController> self(this);
    // Must come after cancelChartsRequest, which turns it off. While it is on, the first
    // appearance does not offer the data-set buttons over charts that are about to arrive.
    reportLoading = true;
    chartsRequest = APIClient::sharedClient().requestChartsForSearchModel(searchModel, *searchModel->visualReportID(),
        [self, generation, searchModel](APIResponse<QList<TileModel>> answer, QList<int> failed) {
            // If this load took number 5 and a refresh has since made it 6, the answer is dropped
            // here, before it can switch off reportLoading or touch charts that belong to the
            // newer request.
            if (!self || generation != self->m_generation)
                return;
            self->reportLoading = false;
            if (answer.isError()) {
                self->loadChartsForSearchModelDidFail(searchModel, answer.error());
                return;
            }
            QList<std::shared_ptr<ChartBaseModel>> charts;
            // A tile with a model becomes a chart. One with only its selection becomes a failure
            // tile that still knows what to ask for, and one with neither is left out.
            for (const TileModel& tile : answer.value()) {
                if (tile.chartModel) {
                    charts.append(tile.chartModel);
                    continue;
                }
                if (!tile.chartSelection)
                    continue;
                auto chart = std::make_shared<FailedChartModel>(
                    ChartSelection(tile.chartSelection, tile.chartSelection->dateStart, tile.chartSelection->dateEnd));
                // The position lets sortChartsByPosition put the failure tile between its
                // neighbours, and the tile's id is passed on to the chart that a retry brings.
                chart->elementIndex = int(tile.tilePosition);
                chart->tileID = tile.tileID;
                charts.append(chart);
            }
            searchModel->setCharts(charts);
            // The retry refreshes instead of loading again: the failure tiles are now in the grid,
            // are not placeholders, and so are asked for along with the rest.
            self->applyLoadedCharts(charts, int(failed.size()), [self, searchModel] {
                if (self)
                    self->refreshCurrentChartsFor(searchModel);
            });
        });
}

// The common end of a load and a refresh: it swaps in the charts, orders and publishes them,
// leaves any creation and, if some failed, tells the user. The charts that did come are shown in
// any case.
void MarketReportsMainViewController::applyLoadedCharts(
    const QList<std::shared_ptr<ChartBaseModel>>& charts, int failures, std::function<void()> retry)
{
    QPointer<MarketReportsMainViewController> self(this);
    // The placeholder goes first, and the array is replaced only in the completion. Its row is
    // taken out by a batch update, and changing the array while that is under way would leave the
    // grid's count and the array's apart. With no placeholder the completion runs at once.
    removePlaceholderCell([self, charts, failures, retry] {
        if (!self)
            return;
        self->chartsCollectionDataSourceArray.clear();
        for (const auto& chart : charts)
            self->chartsCollectionDataSourceArray.append(ChartCellEntry { chart, {} });
        // Sorted before publishing, because the shell saves the charts in the order in which it
        // receives them.
        self->sortChartsByPosition();
        self->publishCharts();
        self->cancelChartCreation(true);
        if (failures > 0)
            self->presentPartialFailure(failures, retry);
    });
}

// Answers whether it has taken the failure over. On true the callers show no alert, as the retry
// will come by itself. There is one handler, so a later failure replaces the retry of an earlier
// one.
bool MarketReportsMainViewController::retryOnceOnlineIfOffline(const std::function<void()>& retry)
{
    if (!currentlyOffline)
        return false;
    // Offline the charts are fetched again once, when the connection returns.
    QPointer<MarketReportsMainViewController> self(this);
    connectionReestablishedHandler = [self, retry] {
        if (!self)
            return;
        // Clearing the handler ends this closure and what it holds: the retry runs from a copy.
        const std::function<void()> again = retry;
        self->connectionReestablishedHandler = nullptr;
        again();
    };
    return true;
}

// Offline, neither retry button nor cancel is offered and the retry waits for the connection.
// Otherwise the alert is shown by this screen on the phone, or on a tablet whose container does
// not exist yet, and by the container where there is one.
void MarketReportsMainViewController::presentLoadFailure(
    const platform::Error& error, const std::function<void()>& retry, const std::function<void()>& cancel)
{
    if (retryOnceOnlineIfOffline(retry))
        return;
    if (DeviceManager::sharedInstance().iPhone() || !NavigationManager::sharedInstance().iPadContainer())
        ViewControllerExtension::presentLoadFailureNotification(this, error, retry, cancel);
    else
        NavigationManager::sharedInstance().shouldPresentFailureAlert(error, retry, std::nullopt, cancel);
}

// One failure reads "1 chart could not load", three read "3 charts could not load". No cancel
// action is passed, so declining leaves the loaded charts and the failure tiles as they are.
void MarketReportsMainViewController::presentPartialFailure(int failures, std::function<void()> retry)
{
    if (retryOnceOnlineIfOffline(retry))
        return;
    const QString title = failures == 1 ? QStringLiteral("1 chart could not load")
                                        : QStringLiteral("%1 charts could not load").arg(failures);
    const QString message = QStringLiteral("Please check your connection and try again");
    if (DeviceManager::sharedInstance().iPhone() || !NavigationManager::sharedInstance().iPadContainer())
        ViewControllerExtension::presentAlert(this, title, message, QStringLiteral("Retry"), retry, QStringLiteral("Cancel"));
    else
        NavigationManager::sharedInstance().shouldPresentFailureAlert(
            Constants::noAnswer(), retry, std::nullopt, {}, std::nullopt, title, message);
}

// Retry starts the whole load again. Cancel settles on an empty grid, publishes it and, once the
// fade is over, offers the data sets.
void MarketReportsMainViewController::loadChartsForSearchModelDidFail(
    std::shared_ptr<SearchModel> searchModel, const platform::Error& error)
{
    QPointer<MarketReportsMainViewController> self(this);
    auto retry = [self, searchModel] {
        if (self)
            self->loadChartsForSearchModel(searchModel);
    };
    auto cancel = [self] {
        if (!self)
            return;
        self->chartsCollectionDataSourceArray.clear();
        self->publishCharts();
        self->reloadChartsAnimated([self] {
            if (self)
                self->setChartFlowToDefault();
        });
    };
    presentLoadFailure(error, retry, cancel);
}

// Asks again for the charts now in the grid, under the current filters. Unlike a load it keeps the
// old charts on screen until the answer comes, and it works from the grid, not from the saved
// report.
void MarketReportsMainViewController::refreshCurrentChartsFor(std::shared_ptr<SearchModel> searchModel)
{
    if (!searchModel)
        return;
    const quint64 generation = ++m_generation;
    cancelChartsRequest();
    QList<std::shared_ptr<ChartBaseModel>> models;
    for (const ChartCellEntry& entry : chartsCollectionDataSourceArray) {
        if (!isPlaceholder(entry.model))
            models.append(entry.model);
    }
    // With no chart to ask for, no request is sent: the array is emptied in case a placeholder was
    // in it, and the screen goes to its default stage once the fade is over.
    if (models.isEmpty()) {
        cancelCreateRequest();
        chartsCollectionDataSourceArray.clear();
        placeholderCellVisible = false;
        publishCharts();
        QPointer<MarketReportsMainViewController> self(this);
        reloadChartsAnimated([self] {
            if (self)
                self->setChartFlowToDefault();
        });
        return;
    }
    // Ends a creation without a reload, since the tiles shown are still the right ones for now. It
    // also drops a create request, whose chart was asked for under the old filters.
    cancelChartCreation(false);
    // Positions are unique from here on, so every answer finds the chart it replaces.
    for (int index = 0; index < models.size(); ++index)
        models[index]->elementIndex = index;
    QPointer<MarketReportsMainViewController> self(this);
    // The models travel with the request as the list of what was asked; the answer is matched
    // against them and not against the grid.
    chartsRequest = APIClient::sharedClient().refreshChartsWithCurrentFilters(models, *searchModel,
        [self, generation, models, searchModel](APIResponse<QList<std::shared_ptr<ChartBaseModel>>> answer, QList<int> failed) {
            if (!self || generation != self->m_generation)
                return;
            if (answer.isError()) {
                self->refreshCurrentChartsDidFail(searchModel, answer.error());
                return;
            }
            QList<std::shared_ptr<ChartBaseModel>> charts;
            for (const auto& old : models) {
                // Goes by the old charts so that their order is kept and each is accounted for.
                // With positions 0, 1 and 2 asked, an answer holding 0 and 2 and a failed list
                // holding 1 gives a fresh chart, a failure tile and a fresh chart. A position in
                // neither list drops out.
                const auto fresh = std::find_if(answer.value().cbegin(), answer.value().cend(),
                    [&](const auto& model) { return model && model->elementIndex == old->elementIndex; });
                if (fresh != answer.value().cend()) {
                    (*fresh)->tileID = old->tileID;
                    // The data set is carried over only when the answer does not know it; one that
                    // it states itself is kept.
                    if ((*fresh)->chartListingType == ChartListingType::unDecided)
                        (*fresh)->chartListingType = old->chartListingType;
                    charts.append(*fresh);
                } else if (failed.contains(old->elementIndex)) {
                    // Where no failure tile can be made from the old model, the chart leaves the
                    // grid but still counts in the alert.
                    if (auto stand = FailedChartModel::replacing(old))
                        charts.append(stand);
                }
            }
            self->applyLoadedCharts(charts, int(failed.size()), [self, searchModel] {
                if (self)
                    self->refreshCurrentChartsFor(searchModel);
            });
        });
}

// Cancel here keeps the array, unlike a cancelled load: the charts from before the refresh are
// still in the grid.
void MarketReportsMainViewController::refreshCurrentChartsDidFail(
    std::shared_ptr<SearchModel> searchModel, const platform::Error& error)
{
    QPointer<MarketReportsMainViewController> self(this);
    auto retry = [self, searchModel] {
        if (self)
            self->refreshCurrentChartsFor(searchModel);
    };
    auto cancel = [self] {
        if (self)
            self->setChartFlowToDefault();
    };
    presentLoadFailure(error, retry, cancel);
}

// The form in which the shell and a save receive the charts: grid order, without the placeholder.
// Failure tiles are not skipped, so that a chart that did not load this time is not lost from the
// saved search.
QList<ChartSelectionElement> MarketReportsMainViewController::currentChartsAsElements() const
{
    QList<ChartSelectionElement> elements;
    for (const ChartCellEntry& entry : chartsCollectionDataSourceArray) {
        if (!entry.model || isPlaceholder(entry.model))
            continue;
        if (const auto element = entry.model->chartSelectionElement()) {
            // A copy, because the dates set below belong to this chart alone and must not reach
            // the element it was read from.
            ChartSelectionElement saved = *element;
            // The chart's own range is what a save stores.
            if (entry.model->chartSelection) {
                saved.dateStart = entry.model->chartSelection->dateStart;
                saved.dateEnd = entry.model->chartSelection->dateEnd;
            }
            elements.append(saved);
        }
    }
    return elements;
}

int MarketReportsMainViewController::failedChartCount() const
{
    return int(std::count_if(chartsCollectionDataSourceArray.cbegin(), chartsCollectionDataSourceArray.cend(),
        [](const ChartCellEntry& entry) { return bool(std::dynamic_pointer_cast<FailedChartModel>(entry.model)); }));
}

// Reads positions from the models to order the array; updateChartPositions goes the other way. The
// models must not be null.
void MarketReportsMainViewController::sortChartsByPosition()
{
    // Stable, so charts with equal positions keep the order in which they arrived: positions 2, 0,
    // 0 become 0, 0, 2 with the two zeros not swapped.
    std::stable_sort(chartsCollectionDataSourceArray.begin(), chartsCollectionDataSourceArray.end(),
        [](const ChartCellEntry& a, const ChartCellEntry& b) { return a.model->elementIndex < b.model->elementIndex; });
}

// Writes the array's order into the models after a chart was put in or moved. The index counts a
// placeholder too, as it is a row like the others.
void MarketReportsMainViewController::updateChartPositions()
{
    for (int index = 0; index < chartsCollectionDataSourceArray.size(); ++index)
        chartsCollectionDataSourceArray[index].model->elementIndex = index;
}

// ---- The grid, the ribbon and the data-set buttons

int MarketReportsMainViewController::numberOfItems(platform::CollectionView* collection, int)
{
    // Five slots for the ribbon, in step with the width divided by five in sizeForItem and the
    // indexes 4 to 0 walked in updateChartSubtypeButtons.
    if (collection == ribbonMenuCollectionView)
        return 5;
    if (collection == chartClassSelectionCollectionView)
        return chartClassCount();
    return int(chartsCollectionDataSourceArray.size());
}

// The fourth data set needs the privilege. The grid of buttons, the entrance and the exit all take
// their count from here, so they agree on which button is the last.
int MarketReportsMainViewController::chartClassCount() const
{
    return UserManager::sharedManager().hasPrivilege(Privilege::ManagementCharts) ? 4 : 3;
}

// Serves the three collections of this screen: ribbon, data-set buttons and, for anything else,
// the chart grid.
platform::CollectionViewCell* MarketReportsMainViewController::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    if (collection == ribbonMenuCollectionView) {
        auto* button = dynamic_cast<MarketReportChartClassSubtypeCollectionViewCell*>(
            collection->dequeueReusableCell(MRConstants::MarketReportChartClassSubtypeCollectionViewCellReuseId, path));
        const auto kind = ChartKind::kindForIndex(path.item(), currentChartListingType);
        // A slot for which the data set has no kind returns its button as dequeued, without a
        // title set here and without a delegate.
        if (!button || !kind)
            return button;
        button->configureForKind(*kind, currentChartListingType);
        button->setAccessibilityIdentifier(QStringLiteral("kind ") + kind->buttonTitle());
        button->delegate = this;
        return button;
    }
    if (collection == chartClassSelectionCollectionView) {
        auto* button = dynamic_cast<MarketReportChartClassCollectionViewCell*>(
            collection->dequeueReusableCell(MRConstants::MarketReportChartClassCollectionViewCellIdentifier, path));
        const auto dataSet = ChartListingType::kindFor(path.item());
        if (!button || !dataSet)
            return button;
        button->setUpAppearance(*dataSet);
        button->delegate = this;
        return button;
    }
    // A path from before the array shrank gets no cell.
    if (path.item() < 0 || path.item() >= chartsCollectionDataSourceArray.size())
        return nullptr;
    const std::shared_ptr<ChartBaseModel> model = chartsCollectionDataSourceArray.at(path.item()).model;
    bool animated = false;
    // With a row marked, that row alone animates, and the mark is used up so that later builds of
    // the cell stand still. With none marked, the first row animates, as a newly created chart
    // takes the placeholder's place at the top. Outside the moment when shouldAnimateCells is on,
    // a mark is kept for later and nothing moves.
    if (animatedRow && shouldAnimateCells) {
        if (animatedRow->item() == path.item()) {
            animated = true;
            animatedRow.reset();
        }
    } else if (!animatedRow) {
        animated = shouldAnimateCells && path.item() == 0;
    }
    platform::CollectionViewCell* tile = ChartTileFactory::tileFor(collection, model, path, animated, this);
    // The failure model replaces the chart in the array itself, not just on screen, so that a tap
    // on the tile leads to a retry.
    if (!tile) {
        // A model that does not fit its shape's cell is shown as its failure tile.
        if (auto failed = FailedChartModel::replacing(model)) {
            chartsCollectionDataSourceArray[path.item()].model = failed;
            tile = ChartTileFactory::tileFor(collection, failed, path, false, this);
        }
    }
    // The last resort when neither the chart nor a failure tile can be built, so that the row has
    // a cell at all.
    if (!tile)
        tile = collection->dequeueReusableCell(MRConstants::MarketReportChartPlaceholderTableViewCellReuseId, path);
    // Remembered for cellTapped, which asks the tile for its list of details.
    chartsCollectionDataSourceArray[path.item()].cell = tile;
    return tile;
}

// An empty view: its height alone matters, as referenceSizeForFooter uses it to make room under
// the tiles.
platform::CollectionReusableView* MarketReportsMainViewController::viewForSupplementaryElement(
    platform::CollectionView* collection, const QString& kind, const platform::IndexPath& path)
{
    if (collection != chartsCollection || kind != platform::CollectionView::elementKindSectionFooter)
        return nullptr;
    return collection->dequeueReusableSupplementaryView(kind, footerViewIdentifier, path);
}

std::optional<QSizeF> MarketReportsMainViewController::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    if (collection == ribbonMenuCollectionView)
        return QSizeF(ribbonMenuCollectionView->frame().width() / 5, UIConstants::Analytics::ChartCreation::Header::Cell::Size.value().height());
    // On a phone 390 wide and 844 high, with the buttons' grid as wide as the screen, a button is
    // 312 by about 93. On the tablet the width stops at 280 and the height does not go below 50.
    if (collection == chartClassSelectionCollectionView) {
        if (DeviceManager::sharedInstance().iPhone())
            return QSizeF(0.8 * chartClassSelectionCollectionView->frame().width(),
                0.11 * DeviceManager::sharedInstance().screenHeight());
        return QSizeF(std::min(0.35 * UIConstants::iPad::Analytics::Width.value(), 280.0),
            std::max(0.25 * UIConstants::iPad::Analytics::Height.value(), 50.0));
    }
    // A square a screen wide on the phone, two to a row in the tablet's pane.
    const double side = UIConstants::Charts::Cell::Width();
    return QSizeF(side, side);
}

std::optional<QSizeF> MarketReportsMainViewController::referenceSizeForFooter(
    platform::CollectionView* collection, platform::CollectionViewLayout*, int)
{
    if (collection != chartsCollection)
        return QSizeF(0, 0);
    // Room under the last tiles for the floating buttons (and the tab bar's offset below them), so that
    // scrolled to its end the grid shows every chart whole above them.
    const double underButtons = CGFloatExtension::tabBarViewBottomOffset + floatingButtonSide + 12;
    return QSizeF(collection->frame().width(),
        std::max(CGFloatExtension::tabBarViewListingBottomOffset.value(), underButtons));
}

// Releases the ribbon button chosen before, so that two do not look selected at once. A second tap
// on the same button leaves its look alone but opens its list again.
void MarketReportsMainViewController::cellTapped(ChartKind withKind, MarketReportChartClassSubtypeCollectionViewCell* sender)
{
    if (currentChartListingTypeButton && currentChartListingTypeButton != sender)
        currentChartListingTypeButton->setUnselected(true);
    currentChartListingTypeButton = sender;
    didSelectChartClassSubtype(withKind);
}

// Both the presenter and the wrapping depend on the device. The tablet's container gets the screen
// in a navigation controller whatever inNavigation says, with tabletFrame as its frame; elsewhere
// inNavigation decides and the frame is not used.
void MarketReportsMainViewController::presentModalScreen(
    platform::ViewController* screen, bool inNavigation, const QRectF& tabletFrame)
{
    if (DeviceManager::sharedInstance().iPad() && NavigationManager::sharedInstance().iPadContainer()) {
        auto* navigation = new platform::NavigationController(screen);
        NavigationManager::sharedInstance().shouldPresentModalIn(navigation, tabletFrame);
        return;
    }
    platform::ViewController* shown = inNavigation ? new platform::NavigationController(screen) : screen;
    // The phone shell presents over its tabs; without one (a tablet pane still to come, a test) the
    // screen presents itself.
    platform::ViewController* presenter
        = rootViewController ? static_cast<platform::ViewController*>(rootViewController.data()) : this;
    presenter->present(shown, true);
}

// A tap on a tile: a failed chart is asked for again, any other opens the list of its pieces.
void MarketReportsMainViewController::cellTapped(const platform::IndexPath& indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= chartsCollectionDataSourceArray.size())
        return;
    // Tested before the connection, so a failure tile sends its request even when the screen
    // believes itself offline.
    if (std::dynamic_pointer_cast<FailedChartModel>(chartsCollectionDataSourceArray.at(indexPath.item()).model)) {
        retryFailedChart(indexPath.item());
        return;
    }
    if (currentlyOffline) {
        ViewControllerExtension::presentConnectionErrorNotification(this);
        return;
    }
    QPointer<MarketReportsMainViewController> self(this);
    const std::shared_ptr<ChartBaseModel> model = chartsCollectionDataSourceArray.at(indexPath.item()).model;
    QPointer<platform::CollectionViewCell> cell = chartsCollectionDataSourceArray.at(indexPath.item()).cell;
    // Queued so that the tap has been fully handled before a screen comes up. Until then rows may
    // move or tiles go away, so the model and a guarded pointer to the tile are taken now instead
    // of the row, and a tile that is gone ends the matter quietly.
    QMetaObject::invokeMethod(
        this,
        [self, model, cell] {
            if (!self)
                return;
            auto* tile = dynamic_cast<MarketReportChartBaseTableViewCell*>(cell.data());
            if (!tile)
                return;
            if (dynamic_cast<MarketReportChartMedianTableViewCell*>(tile)) {
                ViewControllerExtension::presentConnectionErrorNotification(
                    self, QStringLiteral("Details are not applicable for this type of chart"), QString());
                return;
            }
            auto* selector = Storyboard::Instantiate::Analytics::DetailItemSelectorVC();
            if (!selector)
                return;
            // The selector lists only the queries marked for display, in the tile's order.
            for (const DetailQuery& query : tile->marketReportResultDetailItemSelectorVCTableViewDataSource()) {
                if (query.display)
                    selector->tableViewDataSourceArray.append(query);
            }
            selector->selectedChartModel = model;
            self->presentModalScreen(selector, true, UIConstants::iPad::Modal::ReportDetail::Frame.value());
        },
        Qt::QueuedConnection);
}

// Opens the listings behind one piece of a chart, titled and coloured like that piece. Offline it
// does nothing and gives no notice.
void MarketReportsMainViewController::displayChartDetail(const DetailQuery& query, const std::shared_ptr<ChartBaseModel>& chartModel)
{
    if (currentlyOffline)
        return;
    auto* list = Storyboard::Instantiate::Analytics::DetailListVC();
    if (!list)
        return;
    list->query = query;
    list->detailTitle = query.chartPieceTitle;
    list->detailColor = query.chartPieceColor;
    list->selectedChartModel = chartModel;
    presentModalScreen(list, true, UIConstants::iPad::Modal::ReportDetail::Frame.value());
}

// ---- Creation

void MarketReportsMainViewController::chartFlowNavigationButtonTapped()
{
    updateChartFlowState();
}

// Ends a load or a refresh. The member is emptied before the group is cancelled, so code run by
// the cancelling already finds no request in it.
void MarketReportsMainViewController::cancelChartsRequest()
{
    reportLoading = false;
    if (const APIClient::RequestGroupHandle group = std::exchange(chartsRequest, nullptr))
        group->cancel();
}

// Stops the creation's request without calling its completion. The target is dropped with it, so
// that a late answer finds no chart to replace.
void MarketReportsMainViewController::cancelCreateRequest()
{
    if (const NetworkAPI::RequestHandle request = std::exchange(createChartRequest, nullptr))
        request->cancelWithoutCompletion();
    m_createTarget.reset();
}

// A grid holding just the placeholder has one row and is compared with 1, which gives false; the
// same single row without a placeholder is compared with 0 and gives true. The flag must therefore
// match the array.
bool MarketReportsMainViewController::gridHoldsMoreThanPlaceholder() const
{
    return chartsCollectionDataSourceArray.size() > (placeholderCellVisible ? 1 : 0);
}

// What the round button does: back a step in a creation, otherwise the start of one. A tap during
// a stage change is ignored, as two overlapping changes would leave the stage and the views apart.
// A create request still running is given up in either case.
void MarketReportsMainViewController::updateChartFlowState()
{
    if (chartCreationChangingState)
        return;
    cancelCreateRequest();
    if (m_floatingButtonState == FloatingButtonState::back) {
        chartCreationShouldUndo();
        return;
    }
    // A full grid gets a notice instead of a creation. The test comes after the back case, so a
    // user in the middle of a creation can leave it however many rows there are.
    if (chartsCollectionDataSourceArray.size() < maximumCharts) {
        chartClassSelectionShouldBegin();
        return;
    }
    ViewControllerExtension::presentConnectionErrorNotification(this, QStringLiteral("Maximum 6 charts allowed"),
        QStringLiteral("Create a new search or press and hold a chart to delete"));
}

// First stage from a grid with charts. The grid is covered, the button turns into a back arrow,
// and the data-set buttons come in; taps on the round button are taken again once their entrance
// ends.
void MarketReportsMainViewController::chartClassSelectionShouldBegin()
{
    chartCreationChangingState = true;
    dim();
    currentChartCreationStage = ChartCreationStage::chartClassSelection;
    setFloatingButtonToState(NavBarState::chartCreationChartType);
    QPointer<MarketReportsMainViewController> self(this);
    revealChartClassButtons(ChartCreationStage::chartClassSelection, [self] {
        if (self)
            self->chartCreationChangingState = false;
    });
    // Goes in at the top of the grid behind the white layer, so it is in place when a data set is
    // chosen.
    addPlaceholderCell();
}

// The resting state of an empty report: no round button, no ribbon, and the data-set buttons in
// view.
void MarketReportsMainViewController::setChartFlowToDefault()
{
    chartCreationChangingState = true;
    setFloatingButtonToState(NavBarState::hidden);
    QPointer<MarketReportsMainViewController> self(this);
    // This completion does not run if the buttons are already up, as the reveal then returns at
    // once. That is why the flag is also cleared at the end of the method.
    revealChartClassButtons(ChartCreationStage::defaultStage, [self] {
        if (self)
            self->chartCreationChangingState = false;
    });
    hideRibbon();
    currentChartCreationStage = ChartCreationStage::defaultStage;
    // In the default stage the data-set buttons take taps whatever the flag says.
    if (chartClassButtonsVisible)
        chartCreationChangingState = false;
}

void MarketReportsMainViewController::chartClassSelected(ChartListingType withClass)
{
    didSelectChartClass(withClass);
}

// Takes the user from a data set straight to the list of its charts. The stage set here is passed
// through in the same call, since didSelectChartClassSubtype moves on to chartSelection.
void MarketReportsMainViewController::didSelectChartClass(ChartListingType listingType)
{
    chartCreationChangingState = true;
    // On an empty report the buttons were shown without a dimmed grid or a placeholder, so both
    // are added now. From chartClassSelection they are already there.
    if (currentChartCreationStage == ChartCreationStage::defaultStage) {
        dim();
        addPlaceholderCell();
    }
    hideChartClassButtons();
    currentChartCreationStage = ChartCreationStage::chartClassSubtypeSelection;
    setFloatingButtonToState(NavBarState::chartCreationChartType);
    // The placeholder carries the chosen data set: createChartWith copies it from there to the
    // chart that takes its place.
    const int at = placeholderCellIndexPath.item();
    if (at >= 0 && at < chartsCollectionDataSourceArray.size())
        chartsCollectionDataSourceArray[at].model->chartListingType = listingType;
    // Set before the ribbon reloads, because its cells ask for their kinds by this data set.
    currentChartListingType = listingType;
    if (currentChartListingTypeButton)
        currentChartListingTypeButton->setUnselected(false);
    ribbonMenuCollectionView->reloadData();
    // Forces the ribbon's cells into being now: updateChartSubtypeButtons looks up the button of
    // the chosen kind a moment later and would find none.
    ribbonMenuCollectionView->layoutIfNeeded();
    // Closed first and then opened by the next call, so the list slides down anew for the chosen
    // data set.
    dismissSlideDownPanel();
    didSelectChartClassSubtype(updateChartSubtypeButtons(listingType));
    chartCreationChangingState = false;
}

// Picks the kind to open first and marks its ribbon button. A kind counts if the catalogue has at
// least one section with a chart in it.
ChartKind MarketReportsMainViewController::updateChartSubtypeButtons(ChartListingType forListingType)
{
    ChartKind chosen = ChartKind::breakdown;
    int chosenIndex = 0;
    // Walks from the last slot to the first so that the leftmost kind with charts wins. With
    // charts at 1 and 3, slot 3 is taken first and then overwritten by 1. If none has any,
    // breakdown and slot 0 remain.
    for (int index = 4; index >= 0; --index) {
        const auto kind = ChartKind::kindForIndex(index, forListingType);
        if (!kind)
            continue;
        const auto offered = ChartSelections::getSelectionForKind(*kind, forListingType);
        bool any = false;
        if (offered) {
            for (const auto& section : *offered)
                any = any || !section.isEmpty();
        }
        if (!any)
            continue;
        chosen = *kind;
        chosenIndex = index;
    }
    if (auto* button = dynamic_cast<MarketReportChartClassSubtypeCollectionViewCell*>(
            ribbonMenuCollectionView->cellForItem(platform::IndexPath(0, chosenIndex)))) {
        button->setSelected();
        currentChartListingTypeButton = button;
    }
    return chosen;
}

// Opens the list of charts of one kind, both after a data set is chosen and when another ribbon
// button is tapped.
void MarketReportsMainViewController::didSelectChartClassSubtype(ChartKind kind)
{
    chartCreationChangingState = true;
    currentChartCreationStage = ChartCreationStage::chartSelection;
    setFloatingButtonToState(NavBarState::chartCreationChartType);
    const int at = placeholderCellIndexPath.item();
    // The placeholder's data set is preferred, as it is the one the new chart will get. Without a
    // placeholder row the screen's current one is used.
    const ChartListingType listingType = at >= 0 && at < chartsCollectionDataSourceArray.size()
        ? chartsCollectionDataSourceArray.at(at).model->chartListingType
        : currentChartListingType;
    revealSlideDownPanel(true, kind, listingType);
    if (chartSelectorPanelController) {
        // The selector receives the models of the grid, in row order and with the placeholder
        // among them, to know which charts exist already.
        QList<std::shared_ptr<ChartBaseModel>> models;
        for (const ChartCellEntry& entry : chartsCollectionDataSourceArray)
            models.append(entry.model);
        chartSelectorPanelController->setAlreadyCreatedChartModels(models);
    }
    chartCreationChangingState = false;
}

// One step back. The list of charts returns to the data sets and not to the ribbon, because
// choosing a data set opens a list at once and there is no ribbon-only stage to stop at.
void MarketReportsMainViewController::chartCreationShouldUndo()
{
    switch (currentChartCreationStage) {
    case ChartCreationStage::chartClassSelection:
        cancelChartCreation(false);
        break;
    case ChartCreationStage::chartClassSubtypeSelection:
        returnToChartClassSelection();
        break;
    case ChartCreationStage::chartSelection:
        dismissSlideDownPanel();
        returnToChartClassSelection();
        break;
    default:
        break;
    }
}

// Brings the data-set buttons back after a list was closed. Where they lead depends on the grid:
// with charts this is a stage of a creation that can be left, without them it is the screen's
// resting state.
void MarketReportsMainViewController::returnToChartClassSelection()
{
    chartCreationChangingState = true;
    const ChartCreationStage target
        = gridHoldsMoreThanPlaceholder() ? ChartCreationStage::chartClassSelection : ChartCreationStage::defaultStage;
    dim();
    currentChartCreationStage = target;
    if (target == ChartCreationStage::chartClassSelection) {
        setFloatingButtonToState(NavBarState::chartCreationChartType);
    } else {
        // On an empty report the placeholder and the back arrow go: there is nothing behind the
        // buttons to go back to, and choosing a data set adds the placeholder again.
        removePlaceholderCell();
        setFloatingButtonToState(NavBarState::hidden);
    }
    QPointer<MarketReportsMainViewController> self(this);
    revealChartClassButtons(ChartCreationStage::chartClassSelection, [self] {
        if (self)
            self->chartCreationChangingState = false;
    });
    hideRibbon();
}

// Leaves a creation from any stage and is also the last step of a load. With charts in the grid it
// ends with the tiles, the plus button and the PDF button; without, with the data-set buttons.
// shouldReloadCharts is for callers that have changed the array.
void MarketReportsMainViewController::cancelChartCreation(bool shouldReloadCharts)
{
    // A create request still out must not put its chart in a grid that has moved on.
    cancelCreateRequest();
    chartCreationChangingState = true;
    // Can be decided before the placeholder is removed below, as the count leaves it out.
    const ChartCreationStage target
        = gridHoldsMoreThanPlaceholder() ? ChartCreationStage::inactive : ChartCreationStage::defaultStage;
    if (shouldReloadCharts)
        reloadChartsAnimated();
    unDim(true);
    hideRibbon();
    currentChartCreationStage = target;
    QPointer<MarketReportsMainViewController> self(this);
    if (target == ChartCreationStage::defaultStage) {
        setFloatingButtonToState(NavBarState::hidden);
        revealChartClassButtons(ChartCreationStage::chartClassSelection, [self] {
            if (self)
                self->chartCreationChangingState = false;
        });
        // With the buttons already up the completion above does not run, and the flag would stay
        // on and block the round button.
        if (chartClassButtonsVisible)
            chartCreationChangingState = false;
    } else {
        setFloatingButtonToState(NavBarState::defaultState);
        // The PDF button is shown once the exit is over: the same exit moves it out to -150, so
        // showing it earlier would let the animation carry it off.
        hideChartClassButtons([self] {
            if (!self)
                return;
            self->chartCreationChangingState = false;
            self->showPDFButton();
        });
    }
    dismissSlideDownPanel();
    if (placeholderCellVisible)
        removePlaceholderCell();
}

// The end of a successful creation. createChartWith has already put the chart in the placeholder's
// row, so only the flag is reset here; calling removePlaceholderCell is not needed.
void MarketReportsMainViewController::chartCreationShouldEnd()
{
    currentChartCreationStage = ChartCreationStage::inactive;
    setFloatingButtonToState(NavBarState::defaultState);
    placeholderCellVisible = false;
    // The flag is on just for this reload. layoutIfNeeded makes the grid build its cells while it
    // is on; left to a later layout pass they would be built with the flag off and without their
    // animation.
    shouldAnimateCells = true;
    chartsCollection->reloadData();
    chartsCollection->layoutIfNeeded();
    unDim(true);
    hideRibbon();
    dismissSlideDownPanel();
    shouldAnimateCells = false;
    showPDFButton();
}

void MarketReportsMainViewController::showPDFButton()
{
    // At rest the report's PDF stays at hand while the report has a chart.
    pdfFloatingButton->setHidden(!gridHoldsMoreThanPlaceholder());
    // Puts the button at its resting place directly, whatever position an exit or entrance left in
    // the field.
    pdfFloatingButtonRightConstraint = 20;
    pdfFloatingButton->setAlpha(1);
    view()->setNeedsLayout();
    view()->bringSubviewToFront(pdfFloatingButton);
}

// Calling it again while the placeholder is there does nothing, so each stage may ask for it. It
// goes to row 0, and the positions stored in the other models are not renumbered by it.
void MarketReportsMainViewController::addPlaceholderCell()
{
    if (placeholderCellVisible)
        return;
    placeholderCellVisible = true;
    // The array grows before the grid is told of the new row, since the grid asks numberOfItems
    // during the update and must get the new count.
    chartsCollectionDataSourceArray.insert(0, ChartCellEntry { std::make_shared<ChartBaseModel>(ChartKind::placeholder), {} });
    placeholderCellIndexPath = platform::IndexPath(0, 0);
    QPointer<platform::CollectionView> grid = chartsCollection;
    chartsCollection->performBatchUpdates([this] { chartsCollection->insertItems({ placeholderCellIndexPath }); },
        [grid](bool) {
            if (grid)
                grid->setContentOffset(QPointF(0, 0), true);
        });
}

// The completion is called on every path, with or without a placeholder, because applyLoadedCharts
// puts the rest of its work there.
void MarketReportsMainViewController::removePlaceholderCell(std::function<void()> completion)
{
    if (!placeholderCellVisible) {
        if (completion)
            completion();
        return;
    }
    // Cleared before the row goes, so a second call made during the animation ends at once instead
    // of deleting another row.
    placeholderCellVisible = false;
    int found = -1;
    const int at = placeholderCellIndexPath.item();
    // The remembered row is tried first and believed only if a placeholder really stands there.
    // Otherwise the array is searched, as rows may have changed since, and a real chart is not
    // removed in its place.
    if (at >= 0 && at < chartsCollectionDataSourceArray.size() && isPlaceholder(chartsCollectionDataSourceArray.at(at).model)) {
        found = at;
    } else {
        for (int index = 0; index < chartsCollectionDataSourceArray.size(); ++index) {
            if (isPlaceholder(chartsCollectionDataSourceArray.at(index).model))
                found = index;
        }
    }
    if (found < 0) {
        if (completion)
            completion();
        return;
    }
    chartsCollectionDataSourceArray.removeAt(found);
    chartsCollection->performBatchUpdates(
        [this, found] { chartsCollection->deleteItems({ platform::IndexPath(0, found) }); },
        [completion = std::move(completion)](bool) {
            if (completion)
                completion();
        });
}

// Asks for one chart and puts it where the placeholder or the given row stands. A row is passed to
// replace a chart already there, as for a new year range. The completion tells whether the chart
// came; it is not called when the request is cancelled or its answer is stale.
void MarketReportsMainViewController::createChartWith(
    const ChartSelection& selection, std::optional<int> row, std::function<void(bool)> completion)
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    if (!search || !selection.chartSelectionElement) {
        // Nothing to chart: the chosen row stops turning and the user hears of it, as of a refused chart.
        ViewControllerExtension::presentConnectionErrorNotification(this);
        if (completion)
            completion(false);
        return;
    }
    const int target = row.value_or(placeholderCellIndexPath.item());
    // Before the new target is set, because cancelling clears m_createTarget.
    cancelCreateRequest();
    // The model itself is remembered, not just the row: another chart may have moved into the row
    // by the time the answer comes. An index outside the grid gives null, and the answer is then
    // not placed.
    m_createTarget = target >= 0 && target < chartsCollectionDataSourceArray.size()
        ? chartsCollectionDataSourceArray.at(target).model
        : nullptr;
    // The chart gets a template of its own with the dates asked for: the catalogue's entry and the
    // chart's current range stay as they are until the chart comes back.
    auto element = std::make_shared<ChartSelectionElement>(*selection.chartSelectionElement);
    element->dateStart = selection.dateStart;
    element->dateEnd = selection.dateEnd;
    const ChartSelection asked(element, selection.dateStart, selection.dateEnd);
    // Read and not raised: a creation does not make a load stale, but a load begun after it does
    // make the creation stale.
    const quint64 generation = m_generation;
    QPointer<MarketReportsMainViewController> self(this);
    // The callback is made before the request returns its handle, so it holds a shared slot that
    // is filled afterwards. An answer that comes before the slot is filled passes the check;
    // later, the handle must be the one in createChartRequest, which turns away a request replaced
    // by a newer one.
    auto handle = std::make_shared<NetworkAPI::RequestHandle>();
    *handle = APIClient::sharedClient().requestCreateChartModelWithCurrentSearchFilters(asked, *search,
        [self, handle, generation, target, asked, search, completion](APIResponse<std::shared_ptr<ChartBaseModel>> answer) {
            if (!self || generation != self->m_generation || (*handle && self->createChartRequest != *handle))
                return;
            const std::shared_ptr<ChartBaseModel> replaced = self->m_createTarget;
            if (answer.isError()) {
                if (self->createChartRequest)
                    ViewControllerExtension::presentConnectionErrorNotification(self, answer.error());
                if (completion)
                    completion(false);
                return;
            }
            self->createChartRequest = nullptr;
            self->m_createTarget.reset();
            // The row still holds what the request was sent for, or the answer has no place.
            int at = -1;
            if (target >= 0 && target < self->chartsCollectionDataSourceArray.size()
                && self->chartsCollectionDataSourceArray.at(target).model == replaced)
                at = target;
            if (at < 0 || !replaced) {
                if (completion)
                    completion(false);
                return;
            }
            const std::shared_ptr<ChartBaseModel> model = answer.value();
            // Marks the search as differing from its saved form; isModified hands out the stored
            // flag by reference.
            search->isModified() = true;
            // The data set comes from the placeholder or the replaced chart. Only when that is
            // undecided is it worked out from the template's search index and category.
            model->chartListingType = replaced->chartListingType;
            if (model->chartListingType == ChartListingType::unDecided && asked.chartSelectionElement)
                model->chartListingType = ChartListingType::fromSearchIndex(
                    asked.chartSelectionElement->searchIndex, asked.chartSelectionElement->category);
            // The new chart takes over the tile's id, and its selection gets the dates that were
            // asked for.
            model->tileID = replaced->tileID;
            model->chartSelection = ChartSelection(asked.chartSelectionElement, asked.dateStart, asked.dateEnd);
            self->chartsCollectionDataSourceArray.removeAt(at);
            self->chartsCollectionDataSourceArray.insert(at, ChartCellEntry { model, {} });
            // Renumbered before didModifyCurrentSearchModel hands out the charts. The completion
            // comes last, when the grid already shows the result.
            self->updateChartPositions();
            self->didModifyCurrentSearchModel();
            OnboardingProcessManager::sharedManager().chartSuccessfullyCreatedOnChartView();
            self->chartCreationShouldEnd();
            if (completion)
                completion(true);
        });
    createChartRequest = *handle;
}

// Asks again for a chart that failed, using the selection kept in its failure tile. Without a
// selection there is nothing to ask for and the tap has no effect.
void MarketReportsMainViewController::retryFailedChart(int row)
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    if (!search || row < 0 || row >= chartsCollectionDataSourceArray.size())
        return;
    const std::shared_ptr<ChartBaseModel> failed = chartsCollectionDataSourceArray.at(row).model;
    if (!failed->chartSelection)
        return;
    const quint64 generation = m_generation;
    QPointer<MarketReportsMainViewController> self(this);
    // The handle is not stored in createChartRequest, so several failure tiles can be retried side
    // by side and starting a creation does not stop them. Only a new generation makes their
    // answers stale.
    APIClient::sharedClient().requestCreateChartModelWithCurrentSearchFilters(*failed->chartSelection, *search,
        [self, generation, failed](APIResponse<std::shared_ptr<ChartBaseModel>> answer) {
            if (!self || generation != self->m_generation)
                return;
            if (answer.isError()) {
                ViewControllerExtension::presentConnectionErrorNotification(self, answer.error());
                return;
            }
            // Wherever the failed chart stands now (the user may have moved it), the answer replaces it.
            for (int index = 0; index < self->chartsCollectionDataSourceArray.size(); ++index) {
                if (self->chartsCollectionDataSourceArray.at(index).model != failed)
                    continue;
                const std::shared_ptr<ChartBaseModel> model = answer.value();
                // The place, the tile's id, the data set and the selection stay those of the
                // failed chart; the answer supplies the contents.
                model->elementIndex = failed->elementIndex;
                model->tileID = failed->tileID;
                model->chartListingType = failed->chartListingType;
                model->chartSelection = failed->chartSelection;
                self->chartsCollectionDataSourceArray[index] = ChartCellEntry { model, {} };
                // Published without marking the search as modified: the report already held this
                // chart.
                self->publishCharts();
                // Marks the row for cellForItem, so this chart animates and the first row does
                // not. The layout is forced for the same reason as in chartCreationShouldEnd.
                self->animatedRow = platform::IndexPath(0, index);
                self->shouldAnimateCells = true;
                self->chartsCollection->reloadData();
                self->chartsCollection->layoutIfNeeded();
                self->shouldAnimateCells = false;
                return;
            }
        });
}

// ---- Chrome

void MarketReportsMainViewController::setFloatingButtonToState(NavBarState state)
{
    // Fades the round button out or in and sets its meaning. Hiding returns before the meaning is
    // touched, so m_floatingButtonState keeps its last value while the button is away.
    QPointer<CircleButton> button = addChartFloatingButton;
    if (state == NavBarState::hidden) {
        platform::animate(0.2, [button] { button->setAlpha(0); }, [button](bool) {
            if (button)
                button->setHidden(true);
        });
        return;
    }
    // Undoes the setHidden(true) of an earlier fade-out; raising the alpha alone would show
    // nothing.
    button->setHidden(false);
    platform::animate(0.2, [button] { button->setAlpha(0.8); });
    view()->bringSubviewToFront(button);
    // Only chartCreationChartType makes it the back arrow; the other visible states make it the
    // plus.
    setFloatingButtonState(state == NavBarState::chartCreationChartType ? FloatingButtonState::back : FloatingButtonState::add);
}

// Covers the tiles during a creation. One layer at a time: with dimView set, a further call leaves
// it as it is.
void MarketReportsMainViewController::dim()
{
    if (dimView)
        return;
    dimView = new platform::View(contentView);
    dimView->setAccessibilityIdentifier(QStringLiteral("dimView"));
    dimView->setBackgroundColor(Qt::white);
    dimView->setFrame(view()->bounds());
    dimView->setAlpha(0);
    dimView->show();
    contentView->bringSubviewToFront(dimView);
    // The layer was brought above everything in contentView, so what the user works with is raised
    // over it again, one view after the other: the list, the ribbon, then the data-set buttons.
    // The round button lives in the view outside contentView and is raised there.
    contentView->bringSubviewToFront(chartSubtypeSelectorContainerView);
    view()->bringSubviewToFront(addChartFloatingButton);
    contentView->bringSubviewToFront(ribbonMenuCollectionView);
    contentView->bringSubviewToFront(chartClassSelectionView);
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::linear;
    QPointer<platform::View> dimming = dimView;
    // The layer ends opaque on both devices: the data-set buttons (drawn at 0.75) and the catalogue stand on
    // plain white, as on an empty report. Left see-through (0.7, 0.85), the tiles showed half-faded between
    // the buttons and the placeholder's "CREATING YOUR CHART…", centred in the top tile, through the first one.
    platform::animate(0.2, 0.4, options, [dimming] {
        if (dimming)
            dimming->setAlpha(dimmedAlpha);
    });
}

void MarketReportsMainViewController::unDim(bool animated)
{
    // The member is emptied before the fade, so that a creation started meanwhile gets a layer of
    // its own instead of one about to be deleted.
    QPointer<platform::View> dimming = std::exchange(dimView, nullptr);
    if (!dimming)
        return;
    if (!animated) {
        dimming->deleteLater();
        dimming->hide();
        return;
    }
    platform::animate(0.2, [dimming] { dimming->setAlpha(0); }, [dimming](bool) {
        if (dimming)
            dimming->deleteLater();
    });
}

void MarketReportsMainViewController::hideRibbon(std::function<void(bool)> completion)
{
    // The whole height and one more above the top edge, so no line of the ribbon stays visible.
    ribbonTopConstraint = -(UIConstants::Analytics::ChartCreation::Header::Height.value() + 1);
    QPointer<MarketReportsMainViewController> self(this);
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::linear;
    platform::animate(0.6, 0, options, [self] {
        if (self)
            self->view()->layoutIfNeeded();
    }, [self, completion = std::move(completion)](bool) {
        // The buttons lose their selected look after the ribbon has gone up, not while it is still
        // in view. The completion is called even if the screen no longer exists.
        if (self) {
            for (platform::CollectionViewCell* cell : self->ribbonMenuCollectionView->visibleCells()) {
                if (auto* button = dynamic_cast<MarketReportChartClassSubtypeCollectionViewCell*>(cell))
                    button->setUnselected(true);
            }
        }
        if (completion)
            completion(true);
    });
    view()->setNeedsLayout();
}

void MarketReportsMainViewController::revealSlideDownPanel(bool show, ChartKind kind, ChartListingType listingType)
{
    if (show) {
        // The list takes what the ribbon leaves: in a view 800 high, 800 - 70 = 730. The ribbon
        // itself comes down to the top edge.
        chartTypeSelectorPanelHeightConstraint = view()->bounds().height() - ribbonHeight;
        ribbonTopConstraint = 0;
        if (chartSelectorPanelController) {
            chartSelectorPanelController->setHeaderTitleLabelText((kind.longDescription() + QStringLiteral(" charts")).toUpper());
            QPointer<MarketReportsMainViewController> self(this);
            // A false answer means that the list could not be filled. The alert shown for it can
            // retry, and the retry ends up here again with the same arguments.
            chartSelectorPanelController->setTableViewContentTo(kind, listingType, [self, show, kind, listingType](bool loaded) {
                if (self && !loaded)
                    self->setTableViewContentToChartSelectionsDidFail(show, kind, listingType);
            });
        }
    }
    QPointer<MarketReportsMainViewController> self(this);
    view()->setNeedsLayout();
    // The new heights are already in the fields; laying out inside the block is what turns the
    // jump between old and new frames into a slide.
    platform::animate(0.5, [self] {
        if (!self)
            return;
        self->chartSubtypeSelectorContainerView->setAlpha(1);
        self->view()->layoutIfNeeded();
    });
}

void MarketReportsMainViewController::dismissSlideDownPanel(std::function<void(bool)> completion)
{
    // The ribbon is made visible again and faded in, whatever state it was in. Whether it is on
    // screen is decided by ribbonTopConstraint alone, which this method does not touch.
    ribbonMenuCollectionView->setHidden(false);
    platform::animate(UIConstants::panelRevealAnimationSpeed, [this] { ribbonMenuCollectionView->setAlpha(1); });
    // The list shrinks to height 0 and fades out at the same time. Its contents stay until the
    // next reveal replaces them.
    chartTypeSelectorPanelHeightConstraint = 0;
    QPointer<MarketReportsMainViewController> self(this);
    view()->setNeedsLayout();
    platform::animate(UIConstants::panelRevealAnimationSpeed, [self] {
        if (!self)
            return;
        self->view()->layoutIfNeeded();
        self->chartSubtypeSelectorContainerView->setAlpha(0);
    }, [completion = std::move(completion)](bool finished) {
        if (completion)
            completion(finished);
    });
}

void MarketReportsMainViewController::setTableViewContentToChartSelectionsDidFail(
    bool show, ChartKind kind, ChartListingType listingType)
{
    QPointer<MarketReportsMainViewController> self(this);
    // Loads the catalogue again and then opens the panel whatever came of it. If the kind still
    // has no charts, the panel reports it and the same alert returns.
    auto retry = [self, show, kind, listingType] {
        ChartSelections::initializeSelections([self, show, kind, listingType](bool) {
            if (self)
                self->revealSlideDownPanel(show, kind, listingType);
        });
    };
    // The catalogue (the service's list or the bundled file) holds none of the family: nothing was asked of
    // the service here.
    if (DeviceManager::sharedInstance().iPhone() || !NavigationManager::sharedInstance().iPadContainer())
        ViewControllerExtension::presentLoadFailureNotification(this, Constants::noAnswer(), retry);
    else
        NavigationManager::sharedInstance().shouldPresentFailureAlert(Constants::noAnswer(), retry, std::nullopt, {});
}

// Brings in the icon, the data-set buttons and the PDF button. When the buttons are already up the
// completion is dropped, so a caller that waits for it must cover that case itself; during an
// entrance it is queued for the end. The stage passed in is not used.
void MarketReportsMainViewController::revealChartClassButtons(ChartCreationStage, std::function<void()> completionHandler)
{
    if (chartClassButtonsVisible)
        return;
    // A second reveal as the buttons come in (the first appearance, then the chart check of a search
    // without a report) would put them back below the pane and start over: the entrance would end with
    // whichever came last, and the buttons jump back in front of the user.
    if (chartClassButtonsEntering) {
        if (completionHandler)
            chartClassButtonsEntranceCompletions.append(std::move(completionHandler));
        return;
    }
    chartClassButtonsEntering = true;
    if (completionHandler)
        chartClassButtonsEntranceCompletions.append(std::move(completionHandler));
    // Everything is first put at its starting place, out of the pane or transparent, and laid out
    // there. The springs below start from those frames, so without this step they would have no
    // distance to cover.
    pdfFloatingButton->setAlpha(0);
    pdfFloatingButton->setHidden(!gridHoldsMoreThanPlaceholder());
    pdfFloatingButtonRightConstraint = -150;
    chartCreationIconContainer->setAlpha(0);
    chartCreationIconContainer->setHidden(false);
    chartCreationIconContainerHeightConstraint = -250;
    // Reloaded because the number of data sets depends on the user's privileges. The layout calls
    // that follow make the buttons exist before cellForItem looks for them.
    chartClassSelectionCollectionView->reloadData();
    chartClassSelectionView->setHidden(false);
    view()->layoutIfNeeded();
    chartClassSelectionCollectionView->layoutIfNeeded();
    const int count = chartClassCount();
    for (int index = 0; index < count; ++index) {
        if (auto* button = dynamic_cast<MarketReportChartClassCollectionViewCell*>(
                chartClassSelectionCollectionView->cellForItem(platform::IndexPath(0, index))))
        {
            // Each button starts 500 from its place and is invisible until its turn.
            button->setButtonOffset(500);
            button->chartClassButton->setAlpha(0);
        }
    }
    contentView->bringSubviewToFront(chartClassSelectionView);

    const double step = UIConstants::Analytics::EntranceAnimation::Delay.value();
    QPointer<MarketReportsMainViewController> self(this);
    // Each element takes its place and springs there, fading in, one after the other.
    fadeInViewAndMoveToOriginalPosition(chartCreationIconContainer, 0, [self](double constant) {
        if (self)
            self->chartCreationIconContainerHeightConstraint = constant, self->view()->setNeedsLayout();
    }, 0, 0.75);
    bool any = false;
    // The start is delayed by one step per button, so the third waits two steps. The last one
    // reports the end of the entrance.
    for (int index = 0; index < count; ++index) {
        auto* button = dynamic_cast<MarketReportChartClassCollectionViewCell*>(
            chartClassSelectionCollectionView->cellForItem(platform::IndexPath(0, index)));
        if (!button)
            continue;
        any = true;
        QPointer<MarketReportChartClassCollectionViewCell> cell(button);
        const bool last = index == count - 1;
        fadeInViewAndMoveToOriginalPosition(button->chartClassButton, index * step, [cell](double constant) {
            if (cell)
                cell->chartClassButtonHeightConstraint = constant, cell->setNeedsLayout();
        }, 0, 0.75, last ? std::function<void(bool)>([self](bool) {
            if (self)
                self->finishChartClassButtonsEntrance();
        })
                       : std::function<void(bool)>());
    }
    // With no button on screen no animation would report the end, and chartClassButtonsEntering
    // would stay on and hold back later reveals.
    if (!any)
        finishChartClassButtonsEntrance();
    fadeInViewAndMoveToOriginalPosition(pdfFloatingButton, 2 * step, [self](double constant) {
        if (self)
            self->pdfFloatingButtonRightConstraint = constant, self->view()->setNeedsLayout();
    }, 20, 1);
}

void MarketReportsMainViewController::finishChartClassButtonsEntrance()
{
    // Both flags are settled before the completions run, so that a completion that reveals or
    // hides the buttons sees the true state. The list is emptied first, as such a call may queue
    // new entries.
    chartClassButtonsEntering = false;
    chartClassButtonsVisible = true;
    // A completion may start another stage change, which may reveal or hide again.
    const QList<std::function<void()>> completions = std::exchange(chartClassButtonsEntranceCompletions, {});
    for (const std::function<void()>& completion : completions)
        completion();
}

// The counterpart of revealChartClassButtons. The PDF button leaves with the others, so a caller
// that wants it at rest must call showPDFButton in the completion.
void MarketReportsMainViewController::hideChartClassButtons(std::function<void()> completion)
{
    QPointer<MarketReportsMainViewController> self(this);
    // Each element fades and springs away, the buttons one after the other from the last.
    const auto away = [this](platform::View* target, double position, const PositionConstraint& constraint,
                          double delay, std::function<void()> done) {
        accelerateAnimationFor(target, position, constraint, delay);
        fadeOutAnimationFor(target, delay, std::move(done));
    };
    away(chartCreationIconContainer, -250, [self](double constant) {
        if (self)
            self->chartCreationIconContainerHeightConstraint = constant, self->view()->setNeedsLayout();
    }, 0, {});
    away(pdfFloatingButton, -150, [self](double constant) {
        if (self)
            self->pdfFloatingButtonRightConstraint = constant, self->view()->setNeedsLayout();
    }, 0, {});
    const int count = chartClassCount();
    const double step = UIConstants::Analytics::EntranceAnimation::Delay.value();
    // Runs when the last animation ends. Until then the container is still shown and
    // chartClassButtonsVisible is still true.
    auto finish = [self, completion] {
        if (!self)
            return;
        self->chartClassSelectionView->setHidden(true);
        self->chartClassButtonsVisible = false;
        if (completion)
            completion();
    };
    bool any = false;
    // Counts up while the index goes down: with three buttons, 2 leaves first, then 1 after one
    // step and 0 after two. Button 0, the last to go, carries the finish.
    for (int i = 0; i < count; ++i) {
        auto* button = dynamic_cast<MarketReportChartClassCollectionViewCell*>(
            chartClassSelectionCollectionView->cellForItem(platform::IndexPath(0, count - 1 - i)));
        if (!button)
            continue;
        any = true;
        QPointer<MarketReportChartClassCollectionViewCell> cell(button);
        away(button->chartClassButton, 500, [cell](double constant) {
            if (cell)
                cell->chartClassButtonHeightConstraint = constant, cell->setNeedsLayout();
        }, i * step, i == count - 1 ? std::function<void()>(finish) : std::function<void()>());
    }
    // Without buttons there is nothing to wait for, so the container is hidden at once and the
    // completion still runs.
    if (!any)
        finish();
}

// ---- Reorder

void MarketReportsMainViewController::didReceiveLongPress(MarketReportChartBaseTableViewCell*)
{
    // A long press can be reported again while the reorder screen is up; a second one is not
    // opened. willDismiss lifts the block.
    if (isPresentingReorderView)
        return;
    auto* reorder = Storyboard::Instantiate::Analytics::ChartReorderVC();
    if (!reorder)
        return;
    QList<MarketReportReorderModel> records;
    // The pictures' tiles come from a collection of their own, never shown.
    platform::CollectionView pictures(std::make_unique<platform::CollectionViewFlowLayout>());
    ChartCellNibRegistry::registerWithCollection(&pictures);
    pictures.registerCell(MarketReportChartFailedTableViewCell::reuseIdentifier,
        []() -> platform::CollectionViewCell* { return MarketReportChartFailedTableViewCell::fromNib(); });
    for (int index = 0; index < chartsCollectionDataSourceArray.size(); ++index) {
        MarketReportReorderModel record;
        record.currentOrder = index;
        record.model = chartsCollectionDataSourceArray.at(index).model;
        // A tile built for the picture, as the grid would show it, not the one on screen.
        platform::CollectionViewCell* cell
            = ChartTileFactory::tileFor(&pictures, record.model, platform::IndexPath(0, index), false, nullptr);
        // These tiles are never placed by a layout, so each gets the size of a grid cell and is
        // laid out by hand before its picture is taken. Without that there would be no proper size
        // to draw.
        if (auto* chart = dynamic_cast<MarketReportChartBaseTableViewCell*>(cell)) {
            chart->setFrame(QRectF(QPointF(0, 0), UIConstants::Charts::Cell::Size.value()));
            chart->layoutIfNeeded();
            record.snaphot = chart->snapshotOfChart();
        } else if (auto* placeholder = dynamic_cast<MarketReportChartPlaceholderTableViewCell*>(cell)) {
            const double side = view()->bounds().width();
            placeholder->setFrame(QRectF(0, 0, side, side));
            placeholder->layoutIfNeeded();
            record.snaphot = placeholder->snapshotOfChart();
        }
        records.append(record);
    }
    // Data and delegate are set before the screen is presented, so it has its charts when it
    // appears.
    reorder->collectionViewDataSourceArray = records;
    reorder->delegate = this;
    if (DeviceManager::sharedInstance().iPad() && NavigationManager::sharedInstance().iPadContainer()) {
        // A guarded pointer, since the shell may delete a screen that it does not show; reading
        // the parent through the bare pointer would then be invalid.
        QPointer<MarketReportChartReorderViewController> shown(reorder);
        NavigationManager::sharedInstance().shouldPresentChartReorderInterface(reorder);
        // Only a screen really shown (the shell takes it as a child) blocks the next long press.
        isPresentingReorderView = shown && shown->parentViewController();
        return;
    }
    platform::ViewController* presenter
        = rootViewController ? static_cast<platform::ViewController*>(rootViewController.data()) : this;
    presenter->present(reorder, true);
    // Only a screen really shown blocks the next long press.
    isPresentingReorderView = reorder->presentingViewController() != nullptr;
}

// Takes over the list from the reorder screen, which may be shorter than before if charts were
// removed. All old rows are deleted and all new ones inserted in one batch: going from four charts
// to three means rows 0 to 3 out and 0 to 2 in.
void MarketReportsMainViewController::chartOrderModifiedTo(const QList<std::shared_ptr<ChartBaseModel>>& charts)
{
    QList<platform::IndexPath> old;
    for (int index = 0; index < chartsCollectionDataSourceArray.size(); ++index)
        old.append(platform::IndexPath(0, index));
    chartsCollectionDataSourceArray.clear();
    placeholderCellVisible = false;
    QPointer<MarketReportsMainViewController> self(this);
    // The update block borrows old and charts by reference, which holds only while this call runs.
    // The completion comes later and therefore captures nothing but the guarded screen.
    chartsCollection->performBatchUpdates(
        [this, &old, &charts] {
            chartsCollection->deleteItems(old);
            QList<platform::IndexPath> added;
            for (int index = 0; index < charts.size(); ++index) {
                chartsCollectionDataSourceArray.append(ChartCellEntry { charts.at(index), {} });
                // A placeholder that was moved is found again, and its new row remembered, so that
                // a later creation or removal acts on the right one.
                if (isPlaceholder(charts.at(index)))
                    placeholderCellVisible = true, placeholderCellIndexPath = platform::IndexPath(0, index);
                added.append(platform::IndexPath(0, index));
            }
            chartsCollection->insertItems(added);
        },
        [self](bool) {
            if (!self)
                return;
            // With the last chart removed, the screen returns to offering the data sets. The
            // renumbering and the notice to the shell follow in either case, as an emptied report
            // is a change too.
            if (self->chartsCollectionDataSourceArray.isEmpty())
                self->setChartFlowToDefault();
            self->updateChartPositions();
            if (const auto search = SearchModelManager::sharedManager().currentSearchModel())
                search->isModified() = true;
            self->didModifyCurrentSearchModel();
        });
}

void MarketReportsMainViewController::willDismiss()
{
    isPresentingReorderView = false;
}

// ---- Year range

void MarketReportsMainViewController::timeRangeButtonTappedAt(const platform::IndexPath& indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= chartsCollectionDataSourceArray.size())
        return;
    auto* picker = Storyboard::Instantiate::Analytics::HistoricalPeriodSelectorVC();
    if (!picker)
        return;
    // The picker opens on the chart's present years and returns the path with its answer, so that
    // dateRangeController knows which chart was meant.
    const std::shared_ptr<ChartBaseModel> model = chartsCollectionDataSourceArray.at(indexPath.item()).model;
    picker->modelIndexPath = indexPath;
    picker->periodRangeDelegate = this;
    if (model->chartSelection)
        picker->preselectDates(model->chartSelection->dateStart, model->chartSelection->dateEnd);
    presentModalScreen(picker, true, UIConstants::iPad::Modal::DatePicker::Frame.value());
}

void MarketReportsMainViewController::dateRangeController(MarketReportHistoricalPeriodSelectorViewController*,
    const VLRange<qint64>& range, const std::optional<platform::IndexPath>& indexPath)
{
    // Both ends of the range are needed to form the two dates; with one missing nothing happens.
    if (!indexPath || !range.min || !range.max)
        return;
    const int row = indexPath->item();
    if (row < 0 || row >= chartsCollectionDataSourceArray.size())
        return;
    const std::shared_ptr<ChartBaseModel> model = chartsCollectionDataSourceArray.at(row).model;
    if (!model->chartSelection || !model->chartSelection->chartSelectionElement)
        return;
    // The years the chart already covers, confirmed as they were, change neither the chart nor the search.
    using Picker = MarketReportHistoricalPeriodSelectorViewController;
    // A chart from 2015 to 2020 confirmed as 2015 to 2020 stops here. Only the years are compared,
    // so the day and time stored in the chart's dates make no difference.
    if (Picker::yearOf(model->chartSelection->dateStart) == *range.min
        && Picker::yearOf(model->chartSelection->dateEnd) == *range.max)
        return;
    // The new years reach the chart, its header and its template only with the chart fetched for them.
    const QDateTime start = MarketReportHistoricalPeriodSelectorViewController::startOfYear(int(*range.min));
    const QDateTime end = MarketReportHistoricalPeriodSelectorViewController::endOfYear(int(*range.max));
    // The mark makes this row animate when the new chart comes, instead of the first one. The row
    // passed below keeps createChartWith from aiming at the placeholder.
    animatedRow = *indexPath;
    createChartWith(ChartSelection(model->chartSelection->chartSelectionElement, start, end), row, {});
}

std::pair<int, int> MarketReportsMainViewController::dateRangeControllerGetDefaultYearOffsets()
{
    return { ChartSelectionElement::startYearOffset, ChartSelectionElement::endYearOffset };
}

// ---- The report PDF

void MarketReportsMainViewController::reportPDFButtonTapped()
{
    shouldGenerateReportPDF();
}

void MarketReportsMainViewController::shouldGenerateReportPDF()
{
    // Kept by the menu's actions, so the address is that of the user who opened the menu.
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user) {
        // Both ways of sending need the signed-in user's address.
        ViewControllerExtension::loginPrompt(this);
        return;
    }
    auto* menu = new AlertController(QStringLiteral("SEND REPORT PDF TO:"), QString(), AlertControllerStyle::alert);
    menu->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    QPointer<MarketReportsMainViewController> self(this);
    menu->addAction(std::make_shared<AlertAction>(QStringLiteral("MY EMAIL"), AlertActionStyle::preferred, [self, user](AlertAction&) {
        if (!self)
            return;
        // The PDF is requested by the id of a saved report, so the search must have one before
        // anything can be sent.
        self->saveSearchModelForPDFCreation([self, user](std::optional<QString> reportID) {
            if (self)
                self->exportPDFWith(reportID, user->email());
        });
    }));
    menu->addAction(std::make_shared<AlertAction>(QStringLiteral("CLIENT EMAIL"), AlertActionStyle::normal, [self, user](AlertAction&) {
        if (!self)
            return;
        // The search is settled before the recipient is asked for. The address is trimmed, and the
        // user is put in copy.
        self->saveSearchModelForPDFCreation([self, user](std::optional<QString> reportID) {
            if (!self)
                return;
            self->addTextInputView(QStringLiteral("Recipient email address..."), QStringLiteral("Please enter a valid email address."),
                TextInputViewController::ValidationType::email, [self, user, reportID](const QString& address) {
                    if (self)
                        self->exportPDFWith(reportID, user->email(), address.trimmed(), true);
                }, QStringLiteral("SEND"));
        });
    }));
    menu->addAction(std::make_shared<AlertAction>(QStringLiteral("CANCEL"), AlertActionStyle::destructive));
    present(menu, true);
}

// Passes on the id of the report to send, after one of three ways: an unnamed search is named and
// saved, a named one with changes is sent as last saved if the user agrees, and any other goes at
// once. If the user backs out, the completion is not called and nothing is sent; an empty id leads
// to the failure alert.
void MarketReportsMainViewController::saveSearchModelForPDFCreation(std::function<void(std::optional<QString>)> completion)
{
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearchModel();
    if (!search) {
        completion(std::nullopt);
        return;
    }
    // Taken before the name is asked for, so what is saved is the grid as it was when the user
    // chose to send it.
    const std::optional<QList<ChartSelectionElement>> charts = currentChartsAsElements();
    SearchModelManager& manager = SearchModelManager::sharedManager();
    QPointer<MarketReportsMainViewController> self(this);
    if (manager.currentSearchIsUnnamed) {
        addTextInputView(QStringLiteral("Save search as..."), QStringLiteral("Please provide a name for your search."),
            std::nullopt, [self, search, charts, completion](const QString& name) {
                if (!self)
                    return;
                if (const auto current = SearchModelManager::sharedManager().currentSearchModel())
                    current->name() = name;
                self->saveSearch(search, name, charts, completion);
            });
        return;
    }
    if (search->name() && manager.currentSearchState == SearchState::dirty) {
        // Only the saved-search bar's SAVE and OVERWRITE write over a saved search: a mail never does. The
        // mail carries the report as saved, so the user learns that the changes on screen are not in it
        // and sends it or not; the search stays unsaved either way.
        ViewControllerExtension::prompt(this, QStringLiteral("Your changes are not saved"),
            QStringLiteral("The PDF shows the search as last saved. Save it first to send your changes."),
            QStringLiteral("Send"),
            [search, completion] { completion(search->visualReportID()); }, QStringLiteral("Cancel"));
        return;
    }
    completion(search->visualReportID());
}

// Saves the charts with the search and brings the manager and the shell up to date. The completion
// gets the report's id, or nothing if the save failed, the search is gone or it has no report.
void MarketReportsMainViewController::saveSearch(std::shared_ptr<SearchModel> model, const QString& name,
    const std::optional<QList<ChartSelectionElement>>& charts, std::function<void(std::optional<QString>)> completionHandler)
{
    QPointer<MarketReportsMainViewController> self(this);
    SearchTableViewController::OverwriteSearchModel(model, charts, [self, name, completionHandler](bool ok, const platform::Error&) {
        const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearchModel();
        if (!current || !current->visualReportID() || !ok) {
            completionHandler(std::nullopt);
            return;
        }
        SearchModelManager& manager = SearchModelManager::sharedManager();
        // Changed only after the save has succeeded, so a failed one leaves the search marked as
        // unnamed and the user is asked for a name again next time.
        manager.currentSearchIsUnnamed = false;
        manager.currentSearchState = SearchState::clean;
        current->name() = name;
        // The phone's name bar is updated directly, the tablet's through its manager. The
        // completion runs even if this screen has gone, so it has to guard itself.
        if (self && self->rootViewController)
            self->rootViewController->savedSearchBar()->setSavedSearchNameTo(name);
        else if (DeviceManager::sharedInstance().iPad())
            NavigationManager::sharedInstance().didChangeSearchNameTo(name);
        completionHandler(current->visualReportID());
    });
}

void MarketReportsMainViewController::exportPDFWith(const std::optional<QString>& visualReportID, const QString& forUserEmail,
    const std::optional<QString>& toRecipient, bool shouldCCUser)
{
    // A missing report is reported like a refused request; the empty error makes the alert fall
    // back to its general text unless a reason can be read from it.
    if (!visualReportID) {
        exportPDFDidFail(platform::Error());
        return;
    }
    QPointer<MarketReportsMainViewController> self(this);
    APIClient::sharedClient().requestPDFForVisualReport(
        *visualReportID, forUserEmail, toRecipient, shouldCCUser, [self](APIResponse<bool> answer) {
            if (!self)
                return;
            // Counts as sent only if the request succeeded and the answer itself is true. A false
            // answer has no error of its own, so an empty one is passed on.
            if (answer.isSuccess() && answer.value())
                self->exportPDFDidSucceed();
            else
                self->exportPDFDidFail(answer.isError() ? answer.error() : platform::Error());
        });
}

void MarketReportsMainViewController::exportPDFDidSucceed()
{
    present(Constants::Alert(QStringLiteral("MARKET REPORT PDF SENT!"), QString(), QStringLiteral("OK")), true);
}

void MarketReportsMainViewController::exportPDFDidFail(const platform::Error& error)
{
    // The reason given with the refusal is shown if there is one, otherwise the general advice.
    present(Constants::Alert(QStringLiteral("Something went wrong!"),
                APIClient::refusalReason(error).value_or(QStringLiteral("Please check your connection and try again.")),
                QStringLiteral("OK")),
        true);
}

// Asks for one line of text and passes it to the handler on submission. There is one input and one
// handler at a time, so an input still open is closed first. Without a validation type the input
// gets no rule for the text.
void MarketReportsMainViewController::addTextInputView(const QString& placeholder, const QString& errorMessage,
    std::optional<TextInputViewController::ValidationType> validation, std::function<void(const QString&)> submissionHandler,
    const QString& confirmTitle)
{
    if (currentTextInputViewController)
        removeTextInputViewController();
    auto* input = new TextInputViewController;
    input->saveButtonTitle = confirmTitle;
    input->textFieldPlaceholder = placeholder;
    input->emptySaveErrorMessage = errorMessage;
    input->setDelegate(this);
    input->validationType = validation;
    currentTextInputViewController = input;
    textInputViewControllerSubmissionHandler = std::move(submissionHandler);
    if (DeviceManager::sharedInstance().iPad() && NavigationManager::sharedInstance().iPadContainer()) {
        NavigationManager::sharedInstance().shouldPresentTextInputModal(input);
        return;
    }
    // With no container the input becomes a child laid over this screen.
    // removeTextInputViewController tells the two cases apart by its parent.
    input->presentedInModal = false;
    addChild(input);
    view()->addSubview(input->view());
    input->view()->setFrame(view()->bounds());
    input->view()->show();
    input->didMove(this);
}

void MarketReportsMainViewController::textInputViewController(
    TextInputViewController*, const QString& title, const std::optional<QString>&)
{
    // The handler is taken out and the input removed before the handler runs, because the handler
    // may open the next input: naming a search for a client mail leads on to the recipient's
    // address. In the other order the new input and its handler would be cleared along with the
    // old one.
    std::function<void(const QString&)> handler = std::exchange(textInputViewControllerSubmissionHandler, nullptr);
    removeTextInputViewController();
    // An empty text closes the input without submitting anything.
    if (handler && !title.isEmpty())
        handler(title);
}

void MarketReportsMainViewController::textInputViewControllerCancelButtonTapped(TextInputViewController*)
{
    // Dropping the handler ends whatever waited for the text; a PDF being prepared is not sent.
    textInputViewControllerSubmissionHandler = nullptr;
    removeTextInputViewController();
}

void MarketReportsMainViewController::removeTextInputViewController()
{
    // Emptied first, so a second call, for instance from the closing modal, finds nothing left to
    // remove.
    QPointer<TextInputViewController> input = std::exchange(currentTextInputViewController, nullptr);
    if (!input)
        return;
    if (DeviceManager::sharedInstance().iPad() && NavigationManager::sharedInstance().iPadContainer())
        NavigationManager::sharedInstance().didDismissModal();
    // True only for an input added as a child here; one shown by the tablet's container is left to
    // the container.
    if (input->parentViewController() == this) {
        input->willMove(nullptr);
        input->viewIfLoaded() ? input->view()->hide() : void();
        input->removeFromParent();
        // Deleted later and not at once, because this is usually reached from a callback of the
        // input itself, which is still running.
        input->deleteLater();
    }
}
