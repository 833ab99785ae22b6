#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/ButtonIndex.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace {

// The six panes are embedded by segues from this screen, as a storyboard embeds them.
template<class Pane> void registerEmbed(platform::SegueRegistry& registry, const QString& identifier)
{
    platform::SegueDefinition embed;
    embed.kind = platform::SegueKind::embed;
    embed.destination = [] { return static_cast<platform::ViewController*>(new Pane); };
    registry.registerSegue<iPadContainerViewController>(identifier, embed);
}

void registerSegues(const platform::ViewController* source)
{
    namespace iPad = Constants::SegueIdentifier::iPad;
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    if (registry.contains(iPad::NavigationBarEmbed, source))
        return;
    registerEmbed<iPadNavigationBar>(registry, iPad::NavigationBarEmbed);
    registerEmbed<InspectorViewController>(registry, iPad::InspectorEmbed);
    registerEmbed<MapPaneContainerViewController>(registry, iPad::MapPaneEmbed);
    registerEmbed<FullscreenContainerViewController>(registry, iPad::FullscreenEmbed);
    registerEmbed<AnalyticsContainerViewController>(registry, iPad::AnalyticsEmbed);
    registerEmbed<LeftPaneContainerViewController>(registry, iPad::LeftPaneEmbed);
}

AppDelegate* appDelegate()
{
    return dynamic_cast<AppDelegate*>(platform::Application::shared().delegate());
}

// Only a connection known to be down counts: a status not yet known (the monitor's first moments)
// must not refuse the user's first taps.
bool isOfflineStatus(platform::Reachability::Status status)
{
    return status == platform::Reachability::Status::Offline;
}

// The states whose panes show the results map.
bool showsResultsMap(NavigationManager::StateType type)
{
    using Type = NavigationManager::StateType;
    return type != Type::discussions && type != Type::compare && type != Type::myListings;
}

} // namespace

iPadContainerViewController::iPadContainerViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

iPadContainerViewController::~iPadContainerViewController()
{
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    NavigationManager& navigation = NavigationManager::sharedInstance();
    if (navigation.container() == this)
        navigation.setContainer(nullptr);
    if (AppDelegate* delegate = appDelegate(); delegate && delegate->universalLinkHandler() == this)
        delegate->setUniversalLinkHandler(nullptr);
}

// ---- The embed segues

void iPadContainerViewController::prepare(platform::StoryboardSegue& segue, const QVariant&)
{
    namespace iPad = Constants::SegueIdentifier::iPad;
    const QString& identifier = segue.identifier();
    platform::ViewController* destination = segue.destination();
    if (identifier == iPad::NavigationBarEmbed) {
        if (auto* bar = qobject_cast<iPadNavigationBar*>(destination))
            m_navigationBar = bar;
    } else if (identifier == iPad::InspectorEmbed) {
        if (auto* pane = qobject_cast<InspectorViewController*>(destination))
            m_inspectorPane = pane;
    } else if (identifier == iPad::MapPaneEmbed) {
        if (auto* pane = qobject_cast<MapPaneContainerViewController*>(destination))
            m_mapPane = pane;
    } else if (identifier == iPad::FullscreenEmbed) {
        if (auto* pane = qobject_cast<FullscreenContainerViewController*>(destination))
            m_fullscreenPane = pane;
    } else if (identifier == iPad::AnalyticsEmbed) {
        if (auto* pane = qobject_cast<AnalyticsContainerViewController*>(destination))
            m_analyticsPane = pane;
    } else if (identifier == iPad::LeftPaneEmbed) {
        if (auto* pane = qobject_cast<LeftPaneContainerViewController*>(destination))
            m_leftPane = pane;
    }
}

QWidget* iPadContainerViewController::embedContainer(const QString& segueIdentifier)
{
    namespace iPad = Constants::SegueIdentifier::iPad;
    if (segueIdentifier == iPad::NavigationBarEmbed)
        return navBarContainer;
    if (segueIdentifier == iPad::InspectorEmbed)
        return inspectionContainer;
    if (segueIdentifier == iPad::MapPaneEmbed)
        return mapContainer;
    if (segueIdentifier == iPad::FullscreenEmbed)
        return fullscreenContainer;
    if (segueIdentifier == iPad::AnalyticsEmbed)
        return analyticsContainer;
    if (segueIdentifier == iPad::LeftPaneEmbed)
        return leftPaneContainer;
    return platform::ViewController::embedContainer(segueIdentifier);
}

// ---- The view

void iPadContainerViewController::loadView()
{
    platform::ViewController::loadView();
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("iPadContainerViewController"));
    // Bottom to top: the full-screen pane lies under the three panes that slide away from it; the
    // left pane spreads over the map and analytics panes; the bar is above all.
    auto container = [root](const char* name) {
        auto* view = new platform::View(root);
        view->setAccessibilityIdentifier(QString::fromLatin1(name));
        return view;
    };
    fullscreenContainer = container("fullscreenContainer");
    mapContainer = container("mapContainer");
    analyticsContainer = container("analyticsContainer");
    inspectionContainer = container("inspectionContainer");
    leftPaneContainer = container("leftPaneContainer");
    navBarContainer = container("navBarContainer");
    viewWillLayoutSubviews();

    // The storyboard's embed segues run before the screen's own start-up.
    registerSegues(this);
    namespace iPad = Constants::SegueIdentifier::iPad;
    for (const QString& identifier : { iPad::NavigationBarEmbed, iPad::InspectorEmbed, iPad::MapPaneEmbed,
             iPad::FullscreenEmbed, iPad::AnalyticsEmbed, iPad::LeftPaneEmbed })
        platform::SegueRegistry::shared().perform(this, identifier, QVariant());
}

void iPadContainerViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    if (AppDelegate* delegate = appDelegate())
        delegate->setUniversalLinkHandler(this);
    configureTransparentOverlay();
    addOpaqueOverlay();
    configureDefaultInterfaces();
    NavigationManager::sharedInstance().setContainer(this);
    // Whether the shell is offline follows the connection from the start.
    currentlyOffline = isOfflineStatus(platform::Reachability::shared().status());
    QPointer<iPadContainerViewController> self(this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Reachability::changedNotification, [self](const platform::Notification&) {
            if (!self)
                return;
            self->currentlyOffline = isOfflineStatus(platform::Reachability::shared().status());
            if (!self->currentlyOffline && self->connectionEstablishedHandler) {
                std::function<void()> retry = std::move(self->connectionEstablishedHandler);
                self->connectionEstablishedHandler = nullptr;
                retry();
            }
        });
    view()->layoutIfNeeded();
    view()->setUserInteractionEnabled(false);
    statusBarBgView();
    NavigationManager::sharedInstance().setupDefaultState();
    fetchInitialSearchModel();
}

void iPadContainerViewController::viewWillLayoutSubviews()
{
    platform::View* root = viewIfLoaded();
    if (!root || !navBarContainer)
        return;
    const QRectF bounds = root->bounds();
    const double top = platform::Device::current().statusBarHeight();
    const double barHeight = UIConstants::iPad::Bar::Height;
    const double paneTop = top + barHeight;
    const double paneHeight = std::max(0.0, bounds.height() - paneTop);
    const double inspectorWidth = UIConstants::iPad::Inspector::Width;
    const double mapWidth = UIConstants::iPad::Map::Width;
    const double analyticsHeight = std::min(paneHeight, double(UIConstants::iPad::Analytics::Height));

    navBarContainer->setFrame(QRectF(0, top, bounds.width(), barHeight));
    fullscreenContainer->setFrame(QRectF(0, paneTop, bounds.width(), paneHeight));
    mapContainer->setFrame(QRectF(mapContainerLeadingConstraint, paneTop, mapWidth, paneHeight - analyticsHeight));
    analyticsContainer->setFrame(QRectF(
        analyticsContainerLeadingConstraint, paneTop + paneHeight - analyticsHeight, mapWidth, analyticsHeight));
    // The inspector pane keeps to the right edge; its trailing offset pushes it out to the right.
    inspectionContainer->setFrame(QRectF(bounds.width() - inspectorWidth + inspectionContainerTrailingConstraint,
        paneTop, inspectorWidth, paneHeight));
    // Expanded, the left pane reaches from the left edge to the inspector pane; collapsed, it has no width.
    const double leftWidth = leftPaneContainerLeadingConstraintActive && !leftPaneContainerWidthConstraintActive
        ? std::max(0.0, bounds.width() - inspectorWidth)
        : 0.0;
    leftPaneContainer->setFrame(QRectF(0, paneTop, leftWidth, paneHeight));

    const std::pair<platform::View*, platform::ViewController*> embedded[] = {
        { navBarContainer, m_navigationBar },
        { fullscreenContainer, m_fullscreenPane },
        { mapContainer, m_mapPane },
        { analyticsContainer, m_analyticsPane },
        { inspectionContainer, m_inspectorPane },
        { leftPaneContainer, m_leftPane },
    };
    for (const auto& [holder, pane] : embedded)
        if (pane && pane->viewIfLoaded())
            pane->viewIfLoaded()->setFrame(QRectF(QPointF(0, 0), holder->frame().size()));
    for (platform::View* cover : { m_transparentOverlay.data(), m_opaqueOverlay.data() })
        if (cover)
            cover->setFrame(bounds);
    if (m_statusBarBgView)
        m_statusBarBgView->setFrame(QRectF(0, 0, bounds.width(), top));
}

int iPadContainerViewController::supportedOrientations() const
{
    return platform::InterfaceOrientationMask::landscape;
}

QWidget* iPadContainerViewController::containerView()
{
    return view();
}

// ---- Overlays

void iPadContainerViewController::configureTransparentOverlay()
{
    auto* overlay = new platform::View(view()->bounds(), view());
    overlay->setBackgroundColor(Constants::Colors::ModalBackground());
    overlay->setAccessibilityIdentifier(QStringLiteral("transparentOverlay"));
    QPointer<iPadContainerViewController> self(this);
    auto tapped = [self](platform::GestureRecognizer&) {
        if (self)
            self->transparentOverlayTapped();
    };
    overlay->addGestureRecognizer(new platform::TapGestureRecognizer(tapped));
    overlay->addGestureRecognizer(new platform::PanGestureRecognizer(tapped));
    overlay->setAlpha(0);
    overlay->setHidden(true);
    m_transparentOverlay = overlay;
}

void iPadContainerViewController::transparentOverlayTapped()
{
    hideModalOverlay();
}

void iPadContainerViewController::hideModalOverlay()
{
    if (!m_transparentOverlay)
        return;
    m_transparentOverlay->setAlpha(0);
    m_transparentOverlay->setHidden(true);
}

void iPadContainerViewController::addOpaqueOverlay()
{
    auto* cover = new platform::View(view()->bounds(), view());
    cover->setBackgroundColor(Qt::white);
    cover->setAccessibilityIdentifier(QStringLiteral("opaqueOverlay"));
    cover->raise();
    cover->show();
    m_opaqueOverlay = cover;
}

void iPadContainerViewController::removeOpaqueOverlay()
{
    if (!m_opaqueOverlay)
        return;
    QPointer<platform::View> cover = m_opaqueOverlay;
    QPointer<iPadContainerViewController> self(this);
    platform::animate(
        opaqueOverlayFadeDuration, [cover] {
            if (cover)
                cover->setAlpha(0);
        },
        [self, cover](bool) {
            if (cover)
                cover->deleteLater();
            // A second call during the fade finds the cover still set and fades it again; only
            // the end of a fade drops it.
            if (self && self->m_opaqueOverlay == cover)
                self->m_opaqueOverlay = nullptr;
        });
}

void iPadContainerViewController::configureDefaultInterfaces()
{
    if (m_analyticsPane) {
        if (auto* reports = qobject_cast<MarketReportsMainViewController*>(m_analyticsPane->currentViewController()))
            m_analyticsPane->presentToView(reports);
    }
    if (m_mapPane) {
        if (auto* map = qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
            m_mapPane->presentToView(map);
    }
}

platform::View* iPadContainerViewController::statusBarBgView()
{
    if (m_statusBarBgView)
        return m_statusBarBgView;
    auto* strip = new platform::View(
        QRectF(0, 0, view()->bounds().width(), platform::Device::current().statusBarHeight()), view());
    strip->setBackgroundColor(Qt::white);
    strip->show();
    m_statusBarBgView = strip;
    return strip;
}

SearchMenuView* iPadContainerViewController::searchMenuView()
{
    if (m_searchMenuView)
        return m_searchMenuView;
    QPointer<iPadContainerViewController> self(this);
    auto* menu = new SearchMenuView(
        QRectF(),
        [self](platform::Button*, int index) {
            if (!self)
                return;
            self->showSearchMenu(false);
            NavigationManager& navigation = NavigationManager::sharedInstance();
            switch (index) {
            case ButtonIndex::editSearch:
                navigation.shouldPresentSearchViewController();
                break;
            case ButtonIndex::searchByAddress:
                navigation.shouldPresentAddressSearchModal();
                break;
            case ButtonIndex::savedSearches:
                navigation.shouldPresentSavedSearchViewController();
                break;
            default:
                break;
            }
        },
        [self](platform::Button*) {
            if (self)
                self->showSearchMenu(false);
        },
        view());
    menu->setFrame(QRectF(iPhoneRootViewController::searchMenuXOffset, -SearchMenuView::defaultHeight,
        iPhoneRootViewController::searchMenuWidth, SearchMenuView::defaultHeight));
    menu->show();
    m_searchMenuView = menu;
    return menu;
}

void iPadContainerViewController::showSearchMenu(bool show)
{
    // The drop-down's slide comes with the search menu's own handling; closed it sits above the top edge.
    SearchMenuView* menu = searchMenuView();
    const double y = show && navBarContainer ? navBarContainer->frame().bottom() : -SearchMenuView::defaultHeight;
    menu->setFrame(QRectF(menu->frame().x(), y, menu->frame().width(), menu->frame().height()));
    if (show)
        menu->raise();
    showMenu = !show;
}

// ---- The start-up search

void iPadContainerViewController::fetchInitialSearchModel()
{
    SearchModelManager& searches = SearchModelManager::sharedManager();
    searches.clearCurrentSearch();
    QPointer<iPadContainerViewController> self(this);
    searches.generateNewDefaultSearch([self](std::shared_ptr<SearchModel> search) {
        UserManager::sharedManager().setIsAttemptingLogin(false);
        if (!self)
            return;
        if (!search)
            self->fetchInitialSearchModelDidFail();
        else
            self->defineInitialSearchModel();
    });
}

void iPadContainerViewController::defineInitialSearchModel()
{
    QPointer<iPadContainerViewController> self(this);
    NavigationManager::sharedInstance().didDefineSearchModel(
        SearchModelManager::sharedManager().currentSearchModel(), false, [self](bool defined) {
            if (!self)
                return;
            self->view()->setUserInteractionEnabled(true);
            if (self->analyticsContainer)
                self->analyticsContainer->setUserInteractionEnabled(defined);
            if (defined)
                self->removeOpaqueOverlay();
            else
                self->defineInitialSearchModelDidFail();
        });
}

void iPadContainerViewController::fetchInitialSearchModelDidFail()
{
    // The shell stays usable without a search: the cover and the progress overlay go and touches
    // are accepted. The analytics pane has nothing to show until a search is defined.
    removeOpaqueOverlay();
    ZarHUD::sharedHUD().hide(true);
    view()->setUserInteractionEnabled(true);
    if (analyticsContainer)
        analyticsContainer->setUserInteractionEnabled(false);
    if (currentlyOffline) {
        QPointer<iPadContainerViewController> self(this);
        connectionEstablishedHandler = [self] {
            if (self)
                self->fetchInitialSearchModel();
        };
    }
}

void iPadContainerViewController::defineInitialSearchModelDidFail()
{
    removeOpaqueOverlay();
    ZarHUD::sharedHUD().hide(true);
    if (currentlyOffline) {
        QPointer<iPadContainerViewController> self(this);
        connectionEstablishedHandler = [self] {
            if (self)
                self->defineInitialSearchModel();
        };
    }
}

// ---- The navigation manager's side

void iPadContainerViewController::showInInspector(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    if (!m_inspectorPane) {
        viewController->deleteLater();
        return;
    }
    NavigationManager::sharedInstance().currentState().modified = true;
    m_inspectorPane->pushViewController(viewController);
}

void iPadContainerViewController::dismissToPreviousInspectorView()
{
    if (m_inspectorPane)
        m_inspectorPane->popCurrentViewController();
}

platform::ViewController* iPadContainerViewController::inspectorViewController() const
{
    return m_inspectorPane ? m_inspectorPane->currentViewController() : nullptr;
}

void iPadContainerViewController::prepareForInterfaceState(InterfaceState&)
{
    // An open keyboard closes and a retry waiting for the connection is dropped with the old state.
    platform::TextField::endEditing(view(), true);
    connectionEstablishedHandler = nullptr;
    // The states that show the map get the results map back in the map pane.
    const NavigationManager::StateType current = NavigationManager::sharedInstance().currentState().type;
    if (!showsResultsMap(current) || !m_mapPane)
        return;
    PropertiesMapViewController* map = m_mapPane->propertiesMapViewController();
    if (map && !qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
        m_mapPane->presentToView(map);
}

void iPadContainerViewController::updateInterfaceForDefaultState(
    InterfaceState& state, bool didDefineSearch, bool shouldUpdateWithoutSearchModel)
{
    SearchModelManager& searches = SearchModelManager::sharedManager();
    const std::shared_ptr<SearchModel> search = searches.currentSearchModel();
    if (!search) {
        if (shouldUpdateWithoutSearchModel)
            return;
        // Without a search the home panes have nothing to show: fetch one and define it.
        searches.generateNewDefaultSearch([](std::shared_ptr<SearchModel> fetched) {
            if (fetched)
                NavigationManager::sharedInstance().didDefineSearchModel(fetched, false);
        });
        return;
    }
    // The results list of the home state in the inspector pane, with the search's first page.
    auto* list = qobject_cast<PropertiesTableViewController*>(state.inspectorView.data());
    if (list && m_inspectorPane && m_inspectorPane->currentViewController() != list)
        m_inspectorPane->presentToView(list);
    if (list && didDefineSearch) {
        list->viewModel()->cancelRequest();
        list->canShowEmptyScreen = true;
        list->shouldTryToLoadNewPage = true;
        QPointer<PropertiesTableViewController> weakList(list);
        QPointer<iPadContainerViewController> self(this);
        const PropertySortingKey sort = search->sort() ? *search->sort() : searches.currentSort();
        list->viewModel()->retrievePage(1, sort, search, [weakList, self, search](APIResponse<SearchResults> response) {
            if (!weakList)
                return;
            if (const platform::Error* error = response.errorIfFailed()) {
                // A newer search's page decides about the overlay.
                if (ListingViewModel::isSuperseded(*error))
                    return;
                weakList->shouldTryToLoadNewPage = false;
                ZarHUD::sharedHUD().hide(true);
                return;
            }
            // The progress overlay the main window came up with goes once there is something to see.
            ZarHUD::sharedHUD().hide(true);
            const SearchResults& results = response.value();
            weakList->setTotalPages(results.totalPages);
            weakList->updateResultsCount(results.total);
            weakList->setProperties(results.properties);
            if (self && self->m_mapPane)
                if (PropertiesMapViewController* map = self->m_mapPane->propertiesMapViewController())
                    map->updateResultsCount(results.total);
        });
    }
    // The map's result locations and the market reports follow the new search.
    if (didDefineSearch && m_mapPane) {
        if (PropertiesMapViewController* map = m_mapPane->propertiesMapViewController()) {
            map->didLoadCompletePropertyList = false;
            map->fetchPropertyList(search, false);
        }
    }
    if (didDefineSearch && m_analyticsPane) {
        if (MarketReportsMainViewController* reports = m_analyticsPane->analyticsViewController())
            reports->checkForChartUpdates(search);
    }
    updateNavigationBarForDefaultState(state, didDefineSearch);
}

void iPadContainerViewController::updateNavigationBarForDefaultState(const InterfaceState&, bool)
{
    if (m_navigationBar)
        m_navigationBar->updateInterfaceForDefaultState();
}

// ---- Links

bool iPadContainerViewController::handleUniversalLink(const UniversalLink& link)
{
    if (!link.entity)
        return false;
    NavigationManager& navigation = NavigationManager::sharedInstance();
    switch (link.type) {
    case UniversalLink::UniversalLinkType::Building:
        if (!link.entity->building())
            return false;
        navigation.willNavigateToBuilding(link.entity->building(), false);
        return true;
    case UniversalLink::UniversalLinkType::Listing:
        if (!link.entity->property())
            return false;
        navigation.willNavigateToProperty(link.entity->property(), false);
        return true;
    }
    return false;
}
