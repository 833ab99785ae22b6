// The results map's life cycle, its top bar and sort panel, and loading the result locations and the
// building outlines.

#include "Veltmoor/Results/PropertiesMapViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/StringHelpers.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/LocationPrePermission.h"
#include "Veltmoor/Results/MapClusterManager.h"
#include "Veltmoor/Results/MapClusterRenderer.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/OrvAnnotation.h"
#include "Veltmoor/Results/PropertyMapAnnotationView.h"
#include "Veltmoor/Results/PropertyMapClusteredAnnotationView.h"
#include "Veltmoor/Results/SelectedPropertyCollectionViewCell.h"
#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/DebugLog.h"
#include "platform/core/Dispatch.h"
#include "platform/map/MapView.h"
#include "platform/net/Reachability.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"

using platform::AnimationClock;

namespace {

bool onPhone()
{
    return DeviceManager::sharedInstance().iPhone();
}

} // namespace

PropertiesMapViewController::PropertiesMapViewController(QObject* parent)
    : InfiniteCollectionViewContainingViewController(parent)
{
    m_permission = new LocationPrePermission(this);
}

PropertiesMapViewController::~PropertiesMapViewController()
{
    // Requests still out must not answer into a screen that is gone.
    for (APIClient::RequestHandle* request : { &completePropertyListRequest, &searchPropertiesByIDRequest }) {
        // Cancelled without completion, unlike the cancel() in fetchPropertyList, where the
        // superseded caller still has to hear back.
        if (*request)
            (*request)->cancelWithoutCompletion();
    }
    // The delegates are cleared before the manager is released, so neither it nor the renderer
    // still points at this screen while it is being torn down.
    if (clusterManager) {
        clusterManager->setDelegate(nullptr);
        clusterManager->setMapDelegate(nullptr);
    }
    if (m_renderer)
        m_renderer->setDelegate(nullptr);
    clusterManager.reset();
    DebugManager::debug(QStringLiteral("Deinitialized PropertiesMapViewController"));
}

iPhoneRootViewController* PropertiesMapViewController::rootViewController() const
{
    return m_rootViewController.data();
}

void PropertiesMapViewController::setRootViewController(iPhoneRootViewController* rootViewController)
{
    m_rootViewController = rootViewController;
}

void PropertiesMapViewController::setTotalPages(qint64 pages)
{
    m_totalPages = pages;
    DebugLog::line(QStringLiteral("Total Pages: %1").arg(pages));
}

// Null items and items without an identifier are skipped, so the result can be shorter than
// selectedProperties and its indexes need not match.
QList<qint64> PropertiesMapViewController::selectedPropertyIDs() const
{
    QList<qint64> ids;
    for (const auto& item : selectedProperties) {
        if (item && item->itemId)
            ids.append(*item->itemId);
    }
    return ids;
}

PropertyMapClusteredAnnotationView* PropertiesMapViewController::selectedClusteredAnnotationView() const
{
    return m_selectedClusteredAnnotationView.data();
}

// Plain and clustered pins share one highlight: storing a view here returns the selected plain pin
// to its normal look, and setSelectedAnnotationView does the reverse. The other pointer is kept,
// and passing null also resets the other view.
void PropertiesMapViewController::setSelectedClusteredAnnotationView(PropertyMapClusteredAnnotationView* view)
{
    m_selectedClusteredAnnotationView = view;
    if (m_selectedAnnotationView)
        m_selectedAnnotationView->showAsNormal();
}

PropertyMapAnnotationView* PropertiesMapViewController::selectedAnnotationView() const
{
    return m_selectedAnnotationView.data();
}

void PropertiesMapViewController::setSelectedAnnotationView(PropertyMapAnnotationView* view)
{
    m_selectedAnnotationView = view;
    if (m_selectedClusteredAnnotationView)
        m_selectedClusteredAnnotationView->showAsNormal();
}

// Replaces the list, leaves single entity mode and rebuilds visibleMapAnnotations from the coupled
// groups. coupleLocationItems must have run on the list before, as locationsArrived does, or no
// annotation is made. A null list just empties the annotations.
void PropertiesMapViewController::setMapPropertyList(std::shared_ptr<MapPropertyList> list)
{
    m_mapPropertyList = std::move(list);
    singleEntityMode = false;
    visibleMapAnnotations.clear();
    if (!m_mapPropertyList || !m_mapPropertyList->coupledLocationItems)
        return;
    visibleMapAnnotations.reserve(m_mapPropertyList->coupledLocationItems->size());
    for (const MapPropertyList::Items& items : std::as_const(*m_mapPropertyList->coupledLocationItems)) {
        // A group stands for one place, read from its first item: groups of three items and one
        // item give two annotations, not four. A group whose first item has no location gets none.
        if (items.isEmpty() || !items.first() || !items.first()->itemLocation)
            continue;
        auto annotation = std::make_shared<OrvAnnotation>();
        annotation->setCoordinate(*items.first()->itemLocation);
        annotation->setTitle(CoordinateExtension::titleFromCoordinate(*items.first()->itemLocation));
        visibleMapAnnotations.append(annotation);
    }
}

// ---- Views and life cycle

void PropertiesMapViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("PropertiesMapViewController"));
    root->setBackgroundColor(Qt::white);
    auto* map = new platform::map::MapView(root);
    map->setAccessibilityIdentifier(QStringLiteral("PropertiesMapView"));
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    auto* strip = new platform::CollectionView(std::move(layout), root);
    strip->setBackgroundColor(Qt::transparent);
    strip->setAccessibilityIdentifier(QStringLiteral("SelectedPropertiesCollectionView"));
    strip->setHidden(true);
    auto* overlay = new platform::View(root);
    // An alpha of 77 out of 255 is about 30 % black. The view's own alpha, faded between 0 and 1
    // in showTopViewDropdown, multiplies with it, so the dimming never gets stronger than that.
    overlay->setBackgroundColor(QColor(0, 0, 0, 77));
    overlay->setHidden(true);
    googleMapView = map;
    selectedPropertiesCollectionView = strip;
    transparentOverlay = overlay;
    setView(root);
}

void PropertiesMapViewController::viewDidLoad()
{
    // Set before the base class's viewDidLoad runs, so the flag is already in place for whatever
    // that sets up.
    if (!onPhone())
        setDisableConnectivityIndicator(true);
    InfiniteCollectionViewContainingViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("PropertiesMapViewController")));
    // The permission's location manager is the screen's: kilometre accuracy, reports to the server.
    setupTopView();
    configureGoogleMapsView();
    configureClusterManager();

    selectedPropertiesCollectionView->registerCellClass<SelectedPropertyCollectionViewCell>(cardIdentifier);
    selectedPropertiesCollectionView->setDataSource(this);
    selectedPropertiesCollectionView->setDelegate(this);
    setInfiniteCollectionView(selectedPropertiesCollectionView);

    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            transparentViewTapped();
    });
    transparentOverlay->addGestureRecognizer(tap);

    // The locations of the search shown may have been asked before the view loaded (the tablet's home
    // layout asks them as the start-up search is defined): they are drawn when they come, or now, and not
    // asked a second time.
    const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearchModel();
    // m_locationsSearch is held weakly: if the search it named is gone, lock() gives null, which
    // cannot equal a non-null current search, and the locations count as not asked.
    const bool asked = current && m_locationsSearch.lock() == current;
    // Four cases: asked and loaded draws now; asked and still out does nothing, as the answer
    // draws itself; asked but failed, with neither a request nor a loaded list, fetches again; not
    // asked fetches.
    if (asked && !completePropertyListRequest && didLoadCompletePropertyList)
        drawLoadedLocations(m_locationsSerial);
    else if (!asked || (!completePropertyListRequest && !didLoadCompletePropertyList))
        fetchPropertyList();
    showNeighborhoodsAndBoundaries();
}

void PropertiesMapViewController::viewWillLayoutSubviews()
{
    InfiniteCollectionViewContainingViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    googleMapView->setFrame(bounds);
    transparentOverlay->setFrame(bounds);
    // The bar keeps its own y, so a layout pass does not undo a vertical offset set elsewhere. Its
    // height comes from m_topViewHeight, which is how showTopViewDropdown opens and closes it.
    if (m_topView)
        m_topView->setFrame(QRectF(0, m_topView->frame().y(), bounds.width(), m_topViewHeight));
    // Clear of the phone's tab bar, moved by the strip's own bottom distance.
    const double bottom = bounds.height() - (onPhone() ? CGFloatExtension::tabBarViewBottomOffset : 0)
        - selectedPropertiesCollectionViewBottomConstraint;
    // `bottom` is the strip's lower edge, so a larger bottom distance lifts the strip. For a
    // tablet view 1000 high, a distance of 20 puts the lower edge at 980 and the top at 980 less
    // stripHeight.
    selectedPropertiesCollectionView->setFrame(QRectF(0, bottom - stripHeight, bounds.width(), stripHeight));
}

void PropertiesMapViewController::viewWillAppear(bool animated)
{
    InfiniteCollectionViewContainingViewController::viewWillAppear(animated);
    view()->setNeedsLayout();
    showNeighborhoodsAndBoundaries();
    if (onPhone()) {
        updateFloatingButtonForSort(std::nullopt, true);
        // firstDidAppear stays true until viewDidAppear has run once, so the first appearance,
        // whose load viewDidLoad has already handled, does not count as a return.
        if (!firstDidAppear)
            viewWillReappear();
    }
}

// Gives a load that failed another try when the user comes back. A request still out is left
// alone, because fetching again would cancel it.
void PropertiesMapViewController::viewWillReappear()
{
    if (!didLoadCompletePropertyList && !completePropertyListRequest)
        fetchPropertyList();
}

void PropertiesMapViewController::viewDidAppear(bool animated)
{
    InfiniteCollectionViewContainingViewController::viewDidAppear(animated);
    dropPins();
    // One check pending at a time: a new appearance replaces the one still waiting.
    m_permission->scheduleCheck(5000);
    // Done here rather than in viewDidLoad because the card size is computed from the strip's
    // frame, which layout has set by now.
    configureSelectedPropertiesCollectionView();
    if (firstDidAppear) {
        firstDidAppear = false;
        if (!onPhone()) {
            dropPins();
        } else if (didLoadCompletePropertyList && m_mapPropertyList && m_mapPropertyList->locationItems
            && !m_mapPropertyList->locationItems->isEmpty()) {
            // The first view of a search is the fit of its located results. They may be in before the
            // screen is on view (its flip in takes longer than a quick answer): the opening rectangle,
            // meant only for the wait, would replace their fit.
            zoom(*m_mapPropertyList->locationItems);
        } else {
            dropPins(Constants::Map::InitialRect);
        }
        hideSelectionAndPropertyCards();
    }
}

void PropertiesMapViewController::viewWillDisappear(bool animated)
{
    InfiniteCollectionViewContainingViewController::viewWillDisappear(animated);
    m_permission->screenWillDisappear();
}

// Hands the listing to the detail screen. The sender must carry a shared_ptr<Property>; any other
// value converts to a null pointer, and then the selection is left as it was.
void PropertiesMapViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    InfiniteCollectionViewContainingViewController::prepare(segue, sender);
    if (segue.identifier() != Constants::SegueIdentifier::ShowPropertyInfo)
        return;
    auto* detail = dynamic_cast<ListingTableViewController*>(segue.destination());
    const auto property = sender.value<std::shared_ptr<Property>>();
    if (!detail || !property)
        return;
    detail->setHidesBottomBarWhenPushed(true);
    detail->property = property;
    leaveSelectionForListing();
}

void PropertiesMapViewController::leaveSelectionForListing()
{
    // The cards go with the selection: back from the listing, the map shows no strip for a pin that is no
    // longer highlighted, and a tap on that pin opens its cards again.
    hideSelectionAndPropertyCards();
    selectedProperties.clear();
    removeSelectionFromAllAnnotations();
    // The order of these two calls matters little to the pointers but does to the looks: the first
    // still finds the clustered view stored and returns it to normal, and the second then clears
    // that pointer.
    setSelectedAnnotationView(nullptr);
    setSelectedClusteredAnnotationView(nullptr);
    deselectMapsMarker();
}

void PropertiesMapViewController::networkStatusChanged(const platform::Notification* notification)
{
    // The status is read from Reachability itself, not from the notification. Any status but Wi-Fi
    // and cellular counts as offline.
    const platform::Reachability::Status status = platform::Reachability::shared().status();
    const bool online
        = status == platform::Reachability::Status::Wifi || status == platform::Reachability::Status::Cellular;
    if (online) {
        // A load still out is replaced by this one (the newest request wins).
        if (!firstDidAppear && !didLoadCompletePropertyList && onPhone())
            fetchPropertyList();
    } else if (selectedPropertiesCollectionViewIsVisible) {
        hideSelectionAndPropertyCards();
    }
    InfiniteCollectionViewContainingViewController::networkStatusChanged(notification);
}

void PropertiesMapViewController::configureSelectedPropertiesCollectionView()
{
    auto* flow = dynamic_cast<platform::CollectionViewFlowLayout*>(
        selectedPropertiesCollectionView->collectionViewLayout());
    // Only the phone shows the card strip; on the tablet it is hidden here at each appearance.
    if (!flow || !onPhone()) {
        selectedPropertiesCollectionView->setHidden(true);
        return;
    }
    const QRectF frame = selectedPropertiesCollectionView->frame();
    // Cards are 80 narrower than the strip, which leaves room for the neighbouring card to show: a
    // strip 375 wide gives cards 295 wide. The lower limit of 0 keeps a strip narrower than 80
    // from giving a negative width.
    flow->setItemSize(QSizeF(std::max(0.0, frame.width() - 80), frame.height()));
    flow->setHeaderReferenceSize(QSizeF(20, 1));
    flow->setMinimumInteritemSpacing(7);
    flow->setMinimumLineSpacing(20);
    flow->setSectionInset(platform::EdgeInsets { 0, 20, 0, 20 });
}

// ---- Top bar and sort panel

ListingTopView* PropertiesMapViewController::topView()
{
    // Built on first use and kept. It starts one bar height above the top edge, with width 0 if
    // the view is not loaded yet; setupTopView and later layout passes give it its real frame.
    if (!m_topView) {
        const double width = isViewLoaded() ? view()->bounds().width() : 0;
        // The bar's callbacks hold a QPointer, which turns null when the screen is destroyed, so
        // each of them checks it before use.
        QPointer<PropertiesMapViewController> self(this);
        m_topView = new ListingTopView(
            QRectF(0, -ListingTopView::defaultHeight, width, ListingTopView::defaultHeight),
            [self](platform::Button* button) {
                if (self && button)
                    self->sortButtonTapped(button);
            });
        m_topView->removeListingResults();
        m_topView->getNumberOfItems = [self] { return self ? int(self->sortOptions().size()) : 0; };
        m_topView->getTitleAtIndex = [self](int row) -> std::pair<QVariant, std::optional<bool>> {
            if (!self)
                return { QVariant(), std::nullopt };
            return ListingTopView::sortOptionRow(self->sortOptions(), row);
        };
        m_topView->closeSortButtonTouched = [self](platform::Button*) {
            if (self)
                self->showSortPanel(false);
        };
        m_topView->selectOption = [self](ListingTopViewSelectType mode, int row) {
            if (!self || mode != ListingTopViewSelectType::sort)
                return;
            // The options are asked for afresh at each tap, so the row is checked against the
            // present list, which may be shorter than the one the table was drawn from.
            const QList<std::shared_ptr<SortOption>> options = self->sortOptions();
            if (row >= 0 && row < options.size())
                self->sortPanelDidSelectOption(options.at(row));
        };
    }
    return m_topView;
}

// Although const, this writes the `selected` flags of the option objects, which are shared with
// the list that SearchModelManager gave out. Without a current sort the flags stay as they came.
QList<std::shared_ptr<SortOption>> PropertiesMapViewController::sortOptions() const
{
    QList<std::shared_ptr<SortOption>> options = SearchModelManager::sharedManager().currentSortOptions();
    if (!currentSort)
        return options;
    // An option without a sort is marked unselected, so flags left over from an earlier sort are
    // cleared as well.
    for (const std::shared_ptr<SortOption>& option : options)
        option->selected = option->sort && option->sort->propertyKey() == currentSort;
    return options;
}

void PropertiesMapViewController::setupTopView()
{
    ListingTopView* bar = topView();
    view()->addSubview(bar);
    bar->setFrame(QRectF(0, 0, view()->bounds().width(), ListingTopView::defaultHeight));
    bar->setBackgroundColor(Qt::transparent);
    UIViewExtension::animateYOffsetAndAlpha(bar, false);
    bar->animateTopView(ListingTopViewSelectType::none);
    // Sets m_topViewHeight to the closed height and hides the overlay once the animation ends. It
    // needs the view and the overlay from loadView.
    showTopViewDropdown(false, 0);
    bar->setClipsToBounds(true);
    bar->setResults(0);
    bar->setSortingText(QStringLiteral("Newest"));
}

// The way to open or close the sort panel: the tab bar is hidden while the panel is open and comes
// back when it closes.
void PropertiesMapViewController::showSortPanel(bool show, platform::AnimationCompletion completion)
{
    if (m_rootViewController)
        m_rootViewController->showTabBarView(!show);
    topView()->animateTopView(show ? ListingTopViewSelectType::sort : ListingTopViewSelectType::none);
    // The height covers the option rows only; showTopViewDropdown adds the bar's own height. Four
    // options give four cell heights plus ListingTopView::defaultHeight.
    showTopViewDropdown(show, sortOptions().size() * ListingTopView::optionCellHeight, std::move(completion));
}

void PropertiesMapViewController::showTopViewDropdown(bool show, double height, platform::AnimationCompletion completion)
{
    ListingTopView* bar = topView();
    bar->resetTableView(height);
    QPointer<PropertiesMapViewController> owner(this);
    bar->dropdownShown(show, [owner] {
        if (owner)
            owner->showSortPanel(false);
    });
    // Covers a caller that hides the dropdown directly while the bar is still in sort mode.
    // showSortPanel(false) has already asked the bar for `none` before it gets here.
    if (!show && bar->selectType() == ListingTopViewSelectType::sort) {
        bar->animateTopView(ListingTopViewSelectType::none);
        if (m_rootViewController)
            m_rootViewController->showTabBarView(true);
    }
    m_topViewHeight = show ? height + ListingTopView::defaultHeight : ListingTopView::defaultHeight;
    // The overlay goes to the front first and the bar second, so the bar ends on top of the
    // dimming and its rows stay reachable, while the map lies below both.
    view()->bringSubviewToFront(transparentOverlay);
    view()->bringSubviewToFront(bar);
    // A hidden view cannot be seen fading, so the overlay is shown at alpha 0 first. On closing
    // this drops the dimming at once, and the overlay is hidden in the completion.
    transparentOverlay->setAlpha(0);
    transparentOverlay->setHidden(false);
    QPointer<PropertiesMapViewController> self(this);
    UIViewExtension::animateusingSpringWithDamping(
        show, 0.7,
        [self, show] {
            if (!self)
                return;
            // Forcing the layout inside the animation block makes viewWillLayoutSubviews apply the
            // new m_topViewHeight there, so the bar's change of height is animated.
            self->view()->setNeedsLayout();
            self->view()->layoutIfNeeded();
            self->transparentOverlay->setAlpha(show ? 1 : 0);
        },
        [self, show, completion](bool finished) {
            // A panel reopened before the closing animation ends has set a larger m_topViewHeight,
            // so this late completion then leaves the overlay in place.
            if (self && !show && self->m_topViewHeight == ListingTopView::defaultHeight)
                self->transparentOverlay->setHidden(true);
            // Called even if the screen is gone by now; the completion must guard whatever it uses
            // itself.
            if (completion)
                completion(finished);
        });
}

void PropertiesMapViewController::sortButtonTapped(platform::Button*)
{
    showSortPanel(true);
}

void PropertiesMapViewController::transparentViewTapped()
{
    showSortPanel(false);
}

void PropertiesMapViewController::sortPanelDidSelectOption(const std::shared_ptr<SortOption>& option)
{
    if (!option || !option->sort)
        return;
    // An option whose sort has no property key changes nothing.
    if (const std::optional<PropertySortingKey> key = option->sort->propertyKey())
        changeSort(*key);
}

// ---- Loading the result locations

bool PropertiesMapViewController::hasSearchForLoad(const std::shared_ptr<SearchModel>& search) const
{
    // Uses the same fallback as fetchPropertyList, the given search or else the current one, so
    // false here means that a load would report failure without sending a request.
    return search || SearchModelManager::sharedManager().currentSearchModel();
}

void PropertiesMapViewController::fetchPropertyList(
    std::shared_ptr<SearchModel> search, bool showLoadingAnimation, std::function<void(bool)> completion)
{
    // Stays empty when the caller gave no completion. locationsArrived takes an empty one as the
    // sign to show the failure itself, so an always-filled wrapper would silence that notice.
    LoadCompletion heard;
    if (completion)
        heard = [completion](bool loaded, const platform::Error&) { completion(loaded); };
    // `heard` has the type LoadCompletion, which selects the other overload instead of calling
    // this one again.
    fetchPropertyList(std::move(search), showLoadingAnimation, std::move(heard));
}

void PropertiesMapViewController::fetchPropertyList(
    std::shared_ptr<SearchModel> search, bool showLoadingAnimation, LoadCompletion completion)
{
    if (!search)
        search = SearchModelManager::sharedManager().currentSearchModel();
    if (!search) {
        // Nothing to load: the caller still hears back.
        if (completion)
            completion(false, platform::Error());
        return;
    }
    // The newest load wins: the one still out is cancelled and reports itself superseded.
    const quint64 serial = ++m_locationsSerial;
    // Remembered so that viewDidLoad can tell whether the current search has already been asked
    // for.
    m_locationsSearch = search;
    // The serial was raised before this cancel, so even a completion that runs during the call is
    // recognised as superseded and does not touch the new load's state.
    if (completePropertyListRequest)
        completePropertyListRequest->cancel();
    if (showLoadingAnimation) {
        // The HUD lets touches through: the map stays usable while its locations load.
        ZarHUD::sharedHUD().show(ZarHUD::defaultMinimumDuration, false);
    }
    // The outlines are asked for separately and are not waited for; the locations can be drawn
    // before they come.
    fetchBuildingCoordinates(search);
    const QString query = search->httpParams(1, Constants::Properties::PageSize);
    QPointer<PropertiesMapViewController> self(this);
    completePropertyListRequest = APIClient::sharedClient().requestListAllPropertiesForMap(query,
        [self, serial, search, completion](APIResponse<std::shared_ptr<MapPropertyList>> response) {
            if (self)
                self->locationsArrived(serial, search, response, completion);
        });
}

void PropertiesMapViewController::locationsArrived(quint64 serial, std::shared_ptr<SearchModel>,
    const APIResponse<std::shared_ptr<MapPropertyList>>& response, const LoadCompletion& completion)
{
    // If load 1 is still out when load 2 starts, m_locationsSerial is 2, and the answer carrying 1
    // ends here. This holds for late successes as well as for cancelled requests.
    if (serial != m_locationsSerial) {
        // Superseded by a newer load, which reports its own outcome: no failure, and nothing changes.
        if (completion)
            completion(true, platform::Error());
        return;
    }
    // Reset only after the serial check, since a superseded answer would otherwise drop the handle
    // of the newer request.
    completePropertyListRequest.reset();
    // A successful answer without a list is handled as a failure too.
    if (!response.isSuccess() || !response.value()) {
        QPointer<PropertiesMapViewController> self(this);
        // Copied because the HUD's completion may run after `response`, a reference, has gone.
        const platform::Error failure = response.failure();
        ZarHUD::sharedHUD().hide(true, [self, completion, serial, failure](bool) {
            // A caller with a completion deals with the failure itself. Without one the screen
            // shows its own notice, but only if no newer load has started while the HUD was
            // fading.
            if (completion)
                completion(false, failure);
            else if (self && serial == self->m_locationsSerial)
                self->fetchPropertyListDidFail(failure);
        });
        return;
    }
    const std::shared_ptr<MapPropertyList> list = response.value();
    // The caller hears of success before the list is stored below, so a completion must not expect
    // the screen to hold the new results yet.
    if (completion)
        completion(true, platform::Error());
    didLoadCompletePropertyList = true;
    // Has to come before setMapPropertyList, which builds its annotations from the coupled groups.
    // It also runs ahead of the early return, so a list kept for later is ready for use.
    list->coupleLocationItems();
    // Checked before setMapPropertyList, which would clear singleEntityMode.
    if (singleEntityMode || multipleEntityMode) {
        // The map shows a listing's or building's place, or a tag's items, asked for after this search:
        // the search's results are kept for the way back (setAnnotationsForDefaultMode) and not drawn over
        // them, which replaced the tag's pins with the search's.
        searchResultsPropertyList = list;
        ZarHUD::sharedHUD().hide(true);
        return;
    }
    setMapPropertyList(list);
    searchResultsPropertyList = list;
    // Keeps the annotations just built together with their list, as visibleMapAnnotations is
    // emptied by the next setMapPropertyList.
    searchResultsAnnotations = visibleMapAnnotations;
    QPointer<PropertiesMapViewController> self(this);
    // Drawing is queued on the main thread, and a newer load may start before its turn; the serial
    // goes along so that drawLoadedLocations can drop the outdated call.
    platform::dispatchMain(this, [self, serial] {
        if (self)
            self->drawLoadedLocations(serial);
    });
}

void PropertiesMapViewController::drawLoadedLocations(quint64 serial)
{
    if (serial != m_locationsSerial)
        return;
    const std::shared_ptr<MapPropertyList> list = m_mapPropertyList;
    if (list && list->locationItems) {
        // A copy of the list, so the items passed on stay the same even if m_mapPropertyList is
        // replaced during these calls.
        const QList<std::shared_ptr<MapPropertyItem>> items = *list->locationItems;
        zoom(items);
        // The answer's markers replace the old ones at once, while the camera moves to them: they used to wait
        // for a 0.4 s pause and then for the HUD to go (its minimum display and fade), so the old search's
        // clusters stood for seconds after the new search had answered.
        add(items, PinArrival::dropAtOnce);
        showNeighborhoodsAndBoundaries();
        ZarHUD::sharedHUD().hide(true);
    } else {
        // Without locations there is nothing to add, yet the HUD has to go in this case too, or it
        // would stay up after the load.
        ZarHUD::sharedHUD().hide(true);
    }
    if (list)
        zoomToFitMapAnnotations(list);
}

// Asks for the outline of each building in the search that has an identifier but no coordinates.
// With building 7 already outlined and building 9 not, only 9 is requested, so a repeated load
// does not fetch known outlines again.
void PropertiesMapViewController::fetchBuildingCoordinates(std::shared_ptr<SearchModel> search)
{
    if (!search)
        return;
    const QList<Polygon> buildings = search->buildings();
    // Held weakly, so a slow answer does not keep a replaced search alive; if the search is gone,
    // the answer is dropped.
    std::weak_ptr<SearchModel> target = search;
    QPointer<PropertiesMapViewController> self(this);
    for (const Polygon& building : buildings) {
        if (!building.id || !building.coordinates.isEmpty())
            continue;
        Polygon copy = building;
        APIClient::sharedClient().buildingSmall(QString::number(*building.id),
            [self, target, copy](APIResponse<std::shared_ptr<Polygon>> answer) mutable {
                const std::shared_ptr<SearchModel> owner = target.lock();
                if (!owner || !answer.isSuccess() || !answer.value())
                    return;
                copy.coordinates = answer.value()->coordinates;
                bool written = false;
                // The search's buildings may have changed since the request, so the entry is found
                // again by identifier and filled only while still empty. If two entries share an
                // identifier, the first answer with coordinates fills both, and the second writes
                // nothing.
                for (Polygon& kept : owner->buildings()) {
                    if (kept.id == copy.id && kept.coordinates.isEmpty()) {
                        kept = copy;
                        written = true;
                    }
                }
                // An outline that comes after the markers is drawn with the search's other outlines.
                if (written && self && self->isViewLoaded()
                    && SearchModelManager::sharedManager().currentSearchModel() == owner)
                    self->showNeighborhoodsAndBoundaries();
            });
    }
}

void PropertiesMapViewController::fetchPropertyListDidFail(const platform::Error& error)
{
    QPointer<PropertiesMapViewController> self(this);
    // The retry names no search, so it loads the one that is current when the user asks, not
    // necessarily the one that failed.
    auto retry = [self] {
        if (self)
            self->fetchPropertyList();
    };
    if (onPhone())
        ViewControllerExtension::presentLoadFailureNotification(this, error, retry, [] {});
    else
        NavigationManager::sharedInstance().shouldPresentFailureAlert(error, retry, std::nullopt, [] {});
}
