/*
 * Runs the tablet's root screen: it embeds six panes, lays them out from a few stored offsets and
 * flags, and fills them for the state NavigationManager holds. Start-up goes from loadView()
 * through the embed segues to viewDidLoad() and on to a default search, whose definition lifts the
 * cover. New states enter through the updateInterfaceFor methods, earlier ones through
 * returnToState(). Work that must wait for the map is stored in mapAnimationCompletionHandler and
 * run when the camera comes to rest. That handler and connectionEstablishedHandler hold one action
 * each, so a newer action replaces an older one instead of queueing behind it.
 */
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
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Network/NoInternetView.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/ButtonIndex.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/PushPermissionPrompt.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

#include <QEvent>
#include <QSet>
#include <QTimer>

#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace {

// The words a reader hears for the one pin of a state that shows its item alone: a listing's address and
// price, a building's address, else the state's title.
QString singlePinName(const InterfaceState& state)
{
    // A listing whose pin name is empty and a building without a display address both fall through
    // to the state's title. With no title either, the pin's name is an empty string.
    if (state.entity) {
        if (const std::shared_ptr<Property> property = state.entity->property())
            if (const QString name = PropertiesMapViewController::pinName(*property); !name.isEmpty())
                return name;
        if (const std::shared_ptr<Building> building = state.entity->building(); building && building->displayAddress)
            return *building->displayAddress;
    }
    return state.title.value_or(QString());
}

// The six panes are embedded by segues from this screen, as a storyboard embeds them.
template<class Pane> void registerEmbed(platform::SegueRegistry& registry, const QString& identifier)
{
    platform::SegueDefinition embed;
    embed.kind = platform::SegueKind::embed;
    // The factory makes a new pane each time it is called. The cast gives the lambda the same
    // return type, the base class pointer, whatever Pane is.
    embed.destination = [] { return static_cast<platform::ViewController*>(new Pane); };
    registry.registerSegue<iPadContainerViewController>(identifier, embed);
}

void registerSegues(const platform::ViewController* source)
{
    namespace iPad = Constants::SegueIdentifier::iPad;
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    // The registry is shared, so a second container finds the first one's entries and leaves them
    // alone. Asking for the bar's segue is enough because the six are registered together.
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
    // Gives null when there is no delegate or it is of another class, so callers test the result
    // before they use it.
    return dynamic_cast<AppDelegate*>(platform::Application::shared().delegate());
}

// Only a connection known to be down counts: a status not yet known (the monitor's first moments)
// must not refuse the user's first taps.
bool isOfflineStatus(platform::Reachability::Status status)
{
    return status == platform::Reachability::Status::Offline;
}

// A state as a later step finds it again: through the manager's reference when it holds the state
// (so a sign-out meanwhile leaves nothing to update), else as given.
class StateRef
{
public:
    // Gives null once the manager has dropped a state it held. The result does not own the state,
    // as the local shared pointer ends with this call, so it has to be used at once and not stored
    // for a later step.
    InterfaceState* get() const
    {
        if (m_raw)
            return m_raw;
        std::shared_ptr<InterfaceState> held = m_held.lock();
        return held.get();
    }
    std::weak_ptr<InterfaceState> m_held;
    // Set only when the manager does not hold the state. Such a state must outlive this reference,
    // since nothing here can tell that it is gone.
    InterfaceState* m_raw = nullptr;
};

// Looks for the state by address in the history, then in the current and the default pointer, and
// keeps a weak reference to the match. A pending step therefore does not keep a dropped state
// alive: for a history entry that a sign-out removes, get() turns null and the step can give up.
StateRef holdState(InterfaceState& state)
{
    NavigationManager& navigation = NavigationManager::sharedInstance();
    StateRef ref;
    for (const NavigationManager::StatePointer& held : navigation.previousStates())
        if (held.get() == &state)
            ref.m_held = held;
    if (navigation.currentStatePointer().get() == &state)
        ref.m_held = navigation.currentStatePointer();
    else if (navigation.defaultState().get() == &state)
        ref.m_held = navigation.defaultState();
    // Nothing matched, so the weak reference was never filled and the bare address is the one way
    // left to reach the state.
    if (ref.m_held.expired())
        ref.m_raw = &state;
    return ref;
}

// The states whose panes show the results map.
bool showsResultsMap(NavigationManager::StateType type)
{
    using Type = NavigationManager::StateType;
    // Written by exclusion, so a newly added state type counts as showing the map unless it is
    // named here.
    return type != Type::discussions && type != Type::compare && type != Type::myListings;
}

} // namespace

iPadContainerViewController::iPadContainerViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

iPadContainerViewController::~iPadContainerViewController()
{
    // viewDidLoad() registers its observers under this object, so one call removes them all.
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    NavigationManager& navigation = NavigationManager::sharedInstance();
    // The manager and the app delegate are cleared only while they still point here. If a newer
    // container has already taken over, it must keep its place when the old one is destroyed.
    if (navigation.container() == this)
        navigation.setContainer(nullptr);
    if (AppDelegate* delegate = appDelegate(); delegate && delegate->universalLinkHandler() == this)
        delegate->setUniversalLinkHandler(nullptr);
}

// ---- The embed segues

void iPadContainerViewController::prepare(platform::StoryboardSegue& segue, const QVariant&)
{
    namespace iPad = Constants::SegueIdentifier::iPad;
    // The six pane pointers are filled in here, one as each embed segue runs. A destination of an
    // unexpected class leaves its pointer as it was, which is why the rest of the class tests the
    // pointers before using them.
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

// Pairs each segue with its holder view. The holders are made in loadView(), so they have to exist
// before the segues are performed; an identifier that is none of the six goes to the base class.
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
    // The base class goes first because view() is needed right below as the parent of the holders.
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
    // In Qt a later sibling lies above an earlier one, so the order of these six lines is the
    // stacking order. Moving a line changes which pane covers which.
    fullscreenContainer = container("fullscreenContainer");
    mapContainer = container("mapContainer");
    analyticsContainer = container("analyticsContainer");
    inspectionContainer = container("inspectionContainer");
    leftPaneContainer = container("leftPaneContainer");
    navBarContainer = container("navBarContainer");
    // Gives the holders their frames before anything is embedded in them. The pane pointers are
    // still null here, so the part of the layout that sizes the panes skips them.
    viewWillLayoutSubviews();

    // The storyboard's embed segues run before the screen's own start-up.
    registerSegues(this);
    namespace iPad = Constants::SegueIdentifier::iPad;
    // Performing a segue brings its pane into the holder that embedContainer() names, so
    // registerSegues() must have run and the holders must exist by now.
    for (const QString& identifier : { iPad::NavigationBarEmbed, iPad::InspectorEmbed, iPad::MapPaneEmbed,
             iPad::FullscreenEmbed, iPad::AnalyticsEmbed, iPad::LeftPaneEmbed })
        platform::SegueRegistry::shared().perform(this, identifier, QVariant());
}

// The order of the steps counts. The cover has to exist before configureDefaultInterfaces()
// decides whether to wait for it to be drawn, and the manager gets its container before it is
// asked to set up the default state. The search comes last, when the handlers for its success and
// failure have everything they touch.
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
    // The observers hold the screen through a QPointer, so a notification that arrives once it is
    // gone does nothing.
    QPointer<iPadContainerViewController> self(this);
    configureConnectivityIndicator();
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::Reachability::changedNotification, [self](const platform::Notification& notification) {
            if (self)
                self->networkStatusChanged(&notification);
        });
    // The pane updates that wait for the map run when it reports that its camera came to rest.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, Constants::NotificationKey::MapAnimationDidComplete, [self](const platform::Notification&) {
            if (self && self->mapAnimationCompletionHandler) {
                // A copy is run because the stored actions clear mapAnimationCompletionHandler as
                // their first step. Run in place, the function would be destroyed while it is
                // still using its captures.
                std::function<void()> pending = self->mapAnimationCompletionHandler;
                pending();
            }
        });
    view()->layoutIfNeeded();
    // Input stays off during start-up. It comes back when the search is defined or its definition
    // fails, when the home list is filled, or when the user chooses to go on without a search.
    view()->setUserInteractionEnabled(false);
    // Called for its effect and not its result: the first call makes the strip.
    statusBarBgView();
    NavigationManager::sharedInstance().setupDefaultState();
    fetchInitialSearchModel();
}

// Computes the frames of holders and panes afresh from the root's bounds, the status bar's height
// and the stored offsets and flags. Callers change those fields first and then call this, directly
// to jump or inside an animation to slide, and may repeat the call freely because it changes none
// of them.
void iPadContainerViewController::viewWillLayoutSubviews()
{
    platform::View* root = viewIfLoaded();
    // navBarContainer is the last holder loadView() makes, so once it is set the other five exist
    // too and need no tests of their own.
    if (!root || !navBarContainer)
        return;
    const QRectF bounds = root->bounds();
    const double top = platform::Device::current().statusBarHeight();
    const double barHeight = UIConstants::iPad::Bar::Height;
    const double paneTop = top + barHeight;
    // With a status bar of 20, a navigation bar of 50 and a root 768 high, the panes begin at 70
    // and are 698 high. A root lower than the bar gives 0 and not a negative height.
    const double paneHeight = std::max(0.0, bounds.height() - paneTop);
    const double inspectorWidth = UIConstants::iPad::Inspector::Width;
    const double mapWidth = UIConstants::iPad::Map::Width;
    // The analytics pane gets the height it wants only if there is room. Of 600 it takes, say, 250
    // and leaves 350 to the map; of 200 it takes everything, and the map's height becomes 0 and
    // not negative.
    const double analyticsHeight = std::min(paneHeight, double(UIConstants::iPad::Analytics::Height));

    navBarContainer->setFrame(QRectF(0, top, bounds.width(), barHeight));
    fullscreenContainer->setFrame(QRectF(0, paneTop, bounds.width(), paneHeight));
    // An offset of 0 puts the pane at the left edge. Minus the map's width puts its right edge at
    // 0, just out of sight.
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
    // The two flags have to agree for the pane to have a width, the leading one on and the width
    // one off. Any other pairing closes it, so code that opens or closes the pane sets both.
    leftPaneContainer->setFrame(QRectF(0, paneTop, leftWidth, paneHeight));

    const std::pair<platform::View*, platform::ViewController*> embedded[] = {
        { navBarContainer, m_navigationBar },
        { fullscreenContainer, m_fullscreenPane },
        { mapContainer, m_mapPane },
        { analyticsContainer, m_analyticsPane },
        { inspectionContainer, m_inspectorPane },
        { leftPaneContainer, m_leftPane },
    };
    // A pane fills its holder in the holder's own coordinates, hence the origin of 0, 0. Panes
    // whose view is not loaded yet are passed over.
    for (const auto& [holder, pane] : embedded)
        if (pane && pane->viewIfLoaded())
            pane->viewIfLoaded()->setFrame(QRectF(QPointF(0, 0), holder->frame().size()));
    for (platform::View* cover : { m_transparentOverlay.data(), m_opaqueOverlay.data() })
        if (cover)
            cover->setFrame(bounds);
    if (m_statusBarBgView)
        m_statusBarBgView->setFrame(QRectF(0, 0, bounds.width(), top));
    // Only the width is refreshed. The banner's y says whether it is shown or parked, and a layout
    // pass must not move it from one place to the other.
    if (m_connectivityIndicator) {
        QRectF banner = m_connectivityIndicator->frame();
        banner.setWidth(bounds.width());
        m_connectivityIndicator->setFrame(banner);
    }
}

// ---- The offline banner

void iPadContainerViewController::configureConnectivityIndicator()
{
    // The banner is made once and kept, so a repeated call only parks and restacks it. If none can
    // be made, the later slides find a null pointer and do nothing.
    if (!m_connectivityIndicator)
        m_connectivityIndicator = NoInternetView::instanceFromNibWithType();
    if (!m_connectivityIndicator)
        return;
    // Changing a widget's parent hides it in Qt, so show() has to follow.
    m_connectivityIndicator->setParent(view());
    // The banner begins in its parked place behind the bar, where nothing of it is seen until a
    // slide brings it down.
    m_connectivityIndicator->setFrame(connectivityIndicatorFrame(false));
    m_connectivityIndicator->show();
    // The bar covers the parked banner; the modal backdrop and the start-up cover stay above both.
    m_connectivityIndicator->raise();
    if (navBarContainer)
        navBarContainer->raise();
    if (m_transparentOverlay)
        m_transparentOverlay->raise();
    if (m_opaqueOverlay)
        m_opaqueOverlay->raise();
}

// The shown place starts at the bar's lower edge and the parked one a banner's height above that.
// With a bar ending at 70 and a banner 30 high, y is 70 when shown and 40 when parked. Without a
// bar its lower edge is worked out from the same heights the layout uses.
QRectF iPadContainerViewController::connectivityIndicatorFrame(bool shown) const
{
    const double barBottom = navBarContainer ? navBarContainer->frame().bottom()
                                             : platform::Device::current().statusBarHeight() + UIConstants::iPad::Bar::Height;
    const double height = UIConstants::NoInternetViewHeight;
    const double width = viewIfLoaded() ? viewIfLoaded()->bounds().width() : 0;
    return QRectF(0, shown ? barBottom : barBottom - height, width, height);
}

// Asks for the status anew and does not read the notification, so the argument may be null. Going
// offline sets the flag and brings the banner down; coming back online runs the parked retry, then
// clears the flag and slides the banner away.
void iPadContainerViewController::networkStatusChanged(const platform::Notification*)
{
    // An unknown status counts as offline.
    if (!DeviceReachability::isOnline()) {
        currentlyOffline = true;
        revealConnectivityIndicator();
        return;
    }
    if (connectionEstablishedHandler) {
        // Cleared before it runs, so that a retry may leave a new one.
        std::function<void()> retry = std::move(connectionEstablishedHandler);
        connectionEstablishedHandler = nullptr;
        // currentlyOffline is still set while the retry runs, so a failure reported within this
        // very call takes the offline path and parks its retry again.
        retry();
    }
    currentlyOffline = false;
    hideConnectivityIndicator();
}

void iPadContainerViewController::revealConnectivityIndicator()
{
    slideConnectivityIndicator(true);
}

void iPadContainerViewController::hideConnectivityIndicator()
{
    slideConnectivityIndicator(false);
}

// Both directions share this method. The frame is worked out inside the block, from the bar and
// the width as they are when it runs.
void iPadContainerViewController::slideConnectivityIndicator(bool shown)
{
    if (!m_connectivityIndicator)
        return;
    QPointer<iPadContainerViewController> self(this);
    platform::animate(UIConstants::panelRevealAnimationSpeed, [self, shown] {
        if (self && self->m_connectivityIndicator)
            self->m_connectivityIndicator->setFrame(self->connectivityIndicatorFrame(shown));
    });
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

void iPadContainerViewController::addOpaqueOverlay()
{
    // The cover hides the panes until the first search has succeeded or failed. Its first drawing
    // is also the signal on which the panes get their first screens, so it must be in place before
    // configureDefaultInterfaces().
    auto* cover = new platform::View(view()->bounds(), view());
    cover->setBackgroundColor(Qt::white);
    cover->setAccessibilityIdentifier(QStringLiteral("opaqueOverlay"));
    cover->raise();
    cover->show();
    m_opaqueOverlay = cover;
}

void iPadContainerViewController::removeOpaqueOverlay()
{
    // Both start-up failure handlers and the successful define come here, and a retry can lead to
    // a second call. With no cover left there is nothing to do.
    if (!m_opaqueOverlay)
        return;
    // The fade works on the cover it began with and not on the member, so its end cannot delete a
    // cover that was put up later.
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
            // A cover gone before it was ever drawn leaves the panes' first screens to show now.
            if (self && self->m_defaultInterfacesPending)
                self->showDefaultInterfaces();
            // A second call during the fade finds the cover still set and fades it again; only
            // the end of a fade drops it.
            if (self && self->m_opaqueOverlay == cover)
                self->m_opaqueOverlay = nullptr;
        });
}

// Puts off the panes' first screens until the cover has been drawn once, so that the first frame
// does not wait for them to be built. Three events can end the wait: the first paint seen by
// eventFilter(), the timer below, and the end of the cover's fade. m_defaultInterfacesPending lets
// only the first of them act.
void iPadContainerViewController::configureDefaultInterfaces()
{
    if (!m_opaqueOverlay) {
        showDefaultInterfaces();
        return;
    }
    m_defaultInterfacesPending = true;
    m_opaqueOverlay->installEventFilter(this);
    // With nothing to draw the cover (no display shows the window once the event loop runs), at once.
    QPointer<iPadContainerViewController> self(this);
    // The timer fires from the event loop, after viewDidLoad() has returned. If the window is on
    // display by then, the cover is visible and the paint event is left to do the work.
    QTimer::singleShot(0, this, [self] {
        if (self && self->m_defaultInterfacesPending && !(self->m_opaqueOverlay && self->m_opaqueOverlay->isVisible()))
            self->showDefaultInterfaces();
    });
}

bool iPadContainerViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && watched == m_opaqueOverlay.data() && m_defaultInterfacesPending) {
        // The cover may be painted several times before the timer fires. Taking the filter off at
        // the first paint means that the timer is started once.
        watched->removeEventFilter(this);
        // Once this frame is on the display, not inside its drawing.
        QPointer<iPadContainerViewController> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_defaultInterfacesPending)
                self->showDefaultInterfaces();
        });
    }
    // The paint event is passed on and not swallowed, as the cover still has to draw itself.
    return platform::ViewController::eventFilter(watched, event);
}

void iPadContainerViewController::showDefaultInterfaces()
{
    // The flag falls before anything is shown, so the other two triggers find nothing left to do
    // even if they come while the panes are being filled.
    m_defaultInterfacesPending = false;
    if (m_analyticsPane) {
        // The cast also asks whether the pane still has its start screen on top. If another kind
        // of screen has taken its place meanwhile, that one is left alone; the same holds for the
        // map below.
        if (auto* reports = qobject_cast<MarketReportsMainViewController*>(m_analyticsPane->currentViewController()))
            m_analyticsPane->presentToView(reports);
    }
    if (m_mapPane) {
        if (auto* map = qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
            m_mapPane->presentToView(map);
    }
}

// Makes the white strip behind the status bar on the first call and hands back the same one later.
// Layout resizes it through the pointer and makes none itself.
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

// ---- The start-up search

void iPadContainerViewController::fetchInitialSearchModel()
{
    SearchModelManager& searches = SearchModelManager::sharedManager();
    // The old search goes before the new one is asked for, so a failed fetch leaves no current
    // search. updateInterfaceForDefaultState() tests for exactly that to decide whether one must
    // be fetched.
    searches.clearCurrentSearch();
    QPointer<iPadContainerViewController> self(this);
    // The home list's first page needs the geography tree as well as the search; the tree needs nothing, so
    // it is asked for beside the search rather than after the map's locations.
    Region::prefetchRegion();
    searches.generateNewDefaultSearch([self](std::shared_ptr<SearchModel> search, const platform::Error& failure) {
        // Reset ahead of the test on `self`, so the login flag falls even if the screen has gone
        // before the answer comes.
        UserManager::sharedManager().setIsAttemptingLogin(false);
        if (!self)
            return;
        // The search in the answer is only tested. defineInitialSearchModel() reads it back from
        // the manager, which must therefore have made it the current one before it answers.
        if (!search)
            self->fetchInitialSearchModelDidFail(failure);
        else
            self->defineInitialSearchModel();
    });
}

// Hands the manager's current search to the navigation manager and turns its answer into the
// shell's first usable state. A good fetch leads here, and so do the retries after a failed
// define, which need no second fetch.
void iPadContainerViewController::defineInitialSearchModel()
{
    QPointer<iPadContainerViewController> self(this);
    NavigationManager::sharedInstance().didDefineSearchModel(
        SearchModelManager::sharedManager().currentSearchModel(), false, [self](bool defined) {
            if (!self)
                return;
            // Input returns whether or not the define worked, since the user has to be able to
            // answer a failure. Only the analytics pane stays closed without a defined search.
            self->view()->setUserInteractionEnabled(true);
            if (self->analyticsContainer)
                self->analyticsContainer->setUserInteractionEnabled(defined);
            if (defined) {
                self->removeOpaqueOverlay();
                // Also set where the user goes on without a search. Both places mark the end of
                // start-up, and both then call openLinkAwaitingStartUp().
                self->m_startUpSettled = true;
                // After the define has gone home, which it does once this answer returns.
                QTimer::singleShot(0, self, [self] {
                    if (self)
                        self->openLinkAwaitingStartUp();
                });
            } else
                self->defineInitialSearchModelDidFail();
        });
}

// Takes one of two ways. Without a connection a retry is parked for networkStatusChanged() and a
// notice is shown; with one the user chooses between another fetch and going on without a search.
// The cover goes first in both, so the notice does not end up with a blank screen behind it.
void iPadContainerViewController::fetchInitialSearchModelDidFail(const platform::Error& error)
{
    removeOpaqueOverlay();
    QPointer<iPadContainerViewController> self(this);
    // This flag follows the connection changes, so it tells a failure for lack of a network from
    // one the service gave.
    if (currentlyOffline) {
        // The fetch runs again by itself once the connection is back; until then the shell waits.
        connectionEstablishedHandler = [self] {
            if (self)
                self->fetchInitialSearchModel();
        };
        presentConnectionNoticeAfterHUD();
        return;
    }
    ViewControllerExtension::presentLoadFailureNotification(
        this, error,
        [self] {
            if (self)
                self->fetchInitialSearchModel();
        },
        [self] {
            // The shell is usable without a search; the analytics pane has nothing to show.
            if (!self)
                return;
            // Input was switched off in viewDidLoad(), and on this path no define follows to
            // switch it on again.
            self->view()->setUserInteractionEnabled(true);
            if (self->analyticsContainer)
                self->analyticsContainer->setUserInteractionEnabled(false);
            self->m_startUpSettled = true;
            self->openLinkAwaitingStartUp();
        });
}

void iPadContainerViewController::defineInitialSearchModelDidFail()
{
    // Only the define runs again: the search the server gave stays the current one.
    removeOpaqueOverlay();
    QPointer<iPadContainerViewController> self(this);
    // One closure serves both ways: it is the parked retry while offline and the notice's retry
    // action otherwise.
    auto defineAgain = [self] {
        if (self)
            self->defineInitialSearchModel();
    };
    if (currentlyOffline) {
        connectionEstablishedHandler = defineAgain;
        presentConnectionNoticeAfterHUD();
        return;
    }
    // The define asks nothing of the service: it fails only without a shell's history to go home to.
    ViewControllerExtension::presentLoadFailureNotification(this, Constants::noAnswer(), defineAgain, {});
}

// The notice is presented from the completion of the hide, so the progress overlay is gone before
// the notice comes up.
void iPadContainerViewController::presentConnectionNoticeAfterHUD()
{
    QPointer<iPadContainerViewController> self(this);
    ZarHUD::sharedHUD().hide(true, [self](bool) {
        if (self)
            ViewControllerExtension::presentConnectionErrorNotification(self);
    });
}

// ---- The navigation manager's side

platform::ViewController* iPadContainerViewController::inspectorViewController() const
{
    return m_inspectorPane ? m_inspectorPane->currentViewController() : nullptr;
}

void iPadContainerViewController::presentFailureAlert(std::function<void()> retry,
    const std::optional<QString>& retryText, std::function<void()> cancel, const std::optional<QString>& cancelText,
    const std::optional<QString>& title, const std::optional<QString>& message)
{
    ZarHUD::sharedHUD().hide(true);
    // The navigation manager has put the service's reason, when there was one, into the message.
    ViewControllerExtension::presentFailureNotification(
        this, Constants::noAnswer(), std::move(retry), retryText, std::move(cancel), cancelText, title, message);
}

// ---- The layout for a state

void iPadContainerViewController::prepareForInterfaceState(InterfaceState& state)
{
    // This form is for callers that have a state. Only the pointer form can be given null, which
    // means that a screen is being pushed within the present state.
    prepareForInterfaceState(&state);
}

// Readies the shell for `state` before its panes are filled: the search form goes, the left pane
// opens or closes, and the side panes slide in or out. With null the left pane and the offsets
// keep their places, while the keyboard, the parked retry, the search form and the map pane are
// still dealt with.
void iPadContainerViewController::prepareForInterfaceState(InterfaceState* state)
{
    using Type = NavigationManager::StateType;
    NavigationManager& navigation = NavigationManager::sharedInstance();
    // An open keyboard closes and a retry waiting for the connection is dropped with the old state.
    platform::TextField::endEditing(view(), true);
    connectionEstablishedHandler = nullptr;

    // The search form goes with the search state below the current one, or on the way home.
    const QList<NavigationManager::StatePointer>& stack = navigation.previousStates();
    // Index size - 2 is the entry just below the newest, so with five entries it is index 3. With
    // three entries or fewer the history is not consulted, and only a return home ends the search
    // form.
    if (stack.size() > 3) {
        if (stack.at(stack.size() - 2)->type == Type::search)
            navigation.searchInterfaceWillDisappear();
    } else if (state && state->type == Type::default_) {
        navigation.searchInterfaceWillDisappear();
    }

    platform::View* root = view();
    platform::View* leftPane = m_leftPane ? m_leftPane->view() : nullptr;
    if (state && state->isFullscreen) {
        leftPaneContainerLeadingConstraintActive = true;
        leftPaneContainerWidthConstraintActive = false;
        if (leftPane) {
            // The pane is made invisible, given its full width in one step and then faded in. Only
            // the alpha is animated, so its content is not seen stretching from no width to the
            // full one.
            leftPane->setAlpha(0);
            viewWillLayoutSubviews();
            QPointer<platform::View> pane(leftPane);
            platform::animate(leftPaneExpandDuration, [pane] {
                if (pane)
                    pane->setAlpha(1);
            });
        } else {
            viewWillLayoutSubviews();
        }
    } else if (state && leftPaneContainerLeadingConstraintActive) {
        // Runs only when the pane is open, so going from one ordinary state to the next starts no
        // needless fade. The flags change at once; the fade touches just the alpha, and its
        // completion lays the panes out again.
        leftPaneContainerLeadingConstraintActive = false;
        leftPaneContainerWidthConstraintActive = true;
        if (leftPane) {
            QPointer<platform::View> pane(leftPane);
            QPointer<iPadContainerViewController> self(this);
            platform::animate(
                leftPaneCollapseDuration,
                [pane] {
                    if (pane)
                        pane->setAlpha(0);
                },
                [self](bool) {
                    if (self)
                        self->viewWillLayoutSubviews();
                });
        } else {
            viewWillLayoutSubviews();
        }
    }

    if (state) {
        // Compare and my listings are shown in the full-screen pane, which lies at the bottom of
        // the stack. The map, analytics and inspector panes have to leave the screen to uncover
        // it, and any other state brings them back with offsets of 0.
        const bool slideOut = state->type == Type::compare || state->type == Type::myListings;
        mapContainerLeadingConstraint = slideOut ? -double(UIConstants::iPad::Map::Width) : 0;
        analyticsContainerLeadingConstraint = slideOut ? -double(UIConstants::iPad::Map::Width) : 0;
        inspectionContainerTrailingConstraint = slideOut ? DeviceManager::sharedInstance().screenWidth() : 0;
        QPointer<iPadContainerViewController> self(this);
        // The offsets already have their final values here. The layout call inside the block is
        // what turns them into frames, so the move is animated.
        platform::animate(paneSlideDuration, [self] {
            if (self)
                self->viewWillLayoutSubviews();
        });
    }
    Q_UNUSED(root);

    // The states that show the map get the results map back in the map pane.
    const Type current = navigation.currentState().type;
    // The type is the manager's current one and not that of `state`, which may be null. For the
    // three states without a map, the map pane keeps what it has.
    if (!showsResultsMap(current) || !m_mapPane)
        return;
    PropertiesMapViewController* map = m_mapPane->propertiesMapViewController();
    // A results map that is already on top is not presented again. Only another kind of screen
    // over it, such as a pushed one, makes this necessary.
    if (map && !qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
        m_mapPane->presentToView(map);
}

void iPadContainerViewController::showInInspector(platform::ViewController* viewController)
{
    pushOntoPane(m_inspectorPane, viewController);
}

// Takes charge of `screen`: it is pushed onto the pane, or deleted when there is no pane.
// deleteLater() keeps it alive until control is back in the event loop, so a caller still working
// with it is not left with a dead pointer in the same call.
void iPadContainerViewController::pushOntoPane(iPadNavigationController* pane, platform::ViewController* screen)
{
    if (!screen)
        return;
    if (!pane) {
        screen->deleteLater();
        return;
    }
    // Null says that the state stays the same, so the panes are not moved for the push.
    prepareForInterfaceState(nullptr);
    pane->pushViewController(screen);
}

void iPadContainerViewController::dismissToPreviousInspectorView()
{
    if (!m_inspectorPane)
        return;
    // With the current state given instead of null, the left pane and the offsets are set as that
    // state wants them before the screen is popped.
    prepareForInterfaceState(&NavigationManager::sharedInstance().currentState());
    m_inspectorPane->popCurrentViewController();
}

void iPadContainerViewController::updateInterfaceForMapPaneNavigationTo(platform::ViewController* viewController)
{
    pushOntoPane(m_mapPane, viewController);
}

void iPadContainerViewController::updateInterfaceForNavigationTitle(const QString& title)
{
    if (m_navigationBar)
        m_navigationBar->setTitleLabel(title);
}

// ---- The home state

void iPadContainerViewController::updateInterfaceForDefaultState(
    InterfaceState& state, bool didDefineSearch, bool shouldUpdateWithoutSearchModel)
{
    // The home state needs a search, so one is fetched first. If that fails, attemptSearchFetch()
    // comes back with shouldUpdateWithoutSearchModel set, which skips this test; without it the
    // two methods would call each other for as long as the fetch failed.
    if (!SearchModelManager::sharedManager().currentSearchModel() && !shouldUpdateWithoutSearchModel) {
        attemptSearchFetch(state);
        return;
    }
    // The other panes follow once the map has come to rest; a newer home update replaces this one. A new
    // search's list is the exception: its first page needs neither the map's locations nor its camera, so
    // it is asked beside them and the list fills as soon as it comes.
    const StateRef target = holdState(state);
    QPointer<iPadContainerViewController> self(this);
    // Stored before the map is touched at the end of this method, so a camera that comes to rest
    // at once already finds the action waiting.
    mapAnimationCompletionHandler = [self, target, didDefineSearch] {
        if (!self)
            return;
        self->mapAnimationCompletionHandler = nullptr;
        // A sign-out meanwhile drops the states, and the update with them.
        InterfaceState* shown = target.get();
        if (!shown)
            return;
        // The inspector is updated in one of two places. With a new search it is done at once,
        // further down; otherwise here, after the map.
        if (!didDefineSearch)
            self->updateInspectorForDefaultState(*shown, didDefineSearch);
        self->updateAnalyticsContainerForDefaultState(*shown, didDefineSearch);
        self->updateNavigationBarForDefaultState(*shown, didDefineSearch);
    };
    if (didDefineSearch)
        updateInspectorForDefaultState(state, didDefineSearch);
    updateMapContainerForDefaultState(state, didDefineSearch);
}

// A successful define needs nothing more from here, as the filling of the home state is then left
// to the navigation manager. A failed fetch or a refused define leads back to
// updateInterfaceForDefaultState() with the missing search accepted.
void iPadContainerViewController::attemptSearchFetch(InterfaceState& state)
{
    const StateRef target = holdState(state);
    QPointer<iPadContainerViewController> self(this);
    auto updateWithout = [self, target] {
        // Both may be gone by the time the service answers, the screen by being closed and the
        // state by a sign-out. Either one stops the update.
        if (InterfaceState* shown = target.get(); self && shown)
            self->updateInterfaceForDefaultState(*shown, false, true);
    };
    SearchModelManager::sharedManager().generateNewDefaultSearch([updateWithout](std::shared_ptr<SearchModel> search) {
        if (!search) {
            updateWithout();
            return;
        }
        NavigationManager::sharedInstance().didDefineSearchModel(
            SearchModelManager::sharedManager().currentSearchModel(), false, [updateWithout](bool defined) {
                if (!defined)
                    updateWithout();
            });
    });
}

// Clears the selection and puts the default annotations back, then either zooms to the frame the
// state remembers or, for a new search, asks for its locations.
void iPadContainerViewController::updateMapContainerForDefaultState(InterfaceState& state, bool didDefineSearch)
{
    PropertiesMapViewController* map = m_mapPane ? m_mapPane->propertiesMapViewController() : nullptr;
    if (!map)
        return;
    // Screens pushed over the map go first, so the changes below are made to a map that can be
    // seen.
    m_mapPane->popToRootViewController();
    map->removeSelectionFromAllAnnotations();
    map->selectedCoordinate.reset();
    map->setAnnotationsForDefaultMode();
    // A state that has both a frame and a location is taken back there and needs no new locations,
    // so the method ends here without a fetch.
    if (state.mapFrame && state.mapLocation) {
        map->zoomToFitCoordinates(*state.mapLocation, state.mapFrame);
        return;
    }
    if (!didDefineSearch)
        return;
    map->didLoadCompletePropertyList = false;
    QPointer<iPadContainerViewController> self(this);
    QPointer<PropertiesMapViewController> weakMap(map);
    // Only a failure is dealt with here. Showing the locations that arrive is left to the map
    // itself.
    map->fetchPropertyList(nullptr, true, [self, weakMap](bool loaded, const platform::Error& failure) {
        if (!loaded && self && weakMap)
            self->presentMapFailureAlert(weakMap, failure);
    });
}

// Offers another try or going on. A retry that fails comes back to this method with the new error,
// so the user can try as often as wanted.
void iPadContainerViewController::presentMapFailureAlert(PropertiesMapViewController* map, const platform::Error& error)
{
    QPointer<iPadContainerViewController> self(this);
    QPointer<PropertiesMapViewController> weakMap(map);
    NavigationManager::sharedInstance().shouldPresentFailureAlert(
        error,
        [self, weakMap] {
            if (!self || !weakMap)
                return;
            // A failure of the retry is reported again.
            weakMap->fetchPropertyList(nullptr, true, [self, weakMap](bool loaded, const platform::Error& failure) {
                if (!loaded && self && weakMap)
                    self->presentMapFailureAlert(weakMap, failure);
            });
        },
        QStringLiteral("RETRY"),
        [self] {
            // A failed fetch may leave the camera where it is, and then no notification would
            // come. Going on therefore runs the waiting update itself, from a copy because the
            // action clears the slot, and the remaining panes get filled.
            if (self && self->mapAnimationCompletionHandler) {
                std::function<void()> pending = self->mapAnimationCompletionHandler;
                pending();
            }
        },
        QStringLiteral("CONTINUE"), QStringLiteral("SOMETHING WENT WRONG!"),
        QStringLiteral("WE COULDN'T LOAD SOME OF THE LISTINGS ON THE MAP"));
}

// Brings the state's own list back into the inspector and, for a new search, loads its first page.
// Without a new search the list returns with the rows it has.
void iPadContainerViewController::updateInspectorForDefaultState(InterfaceState& state, bool didDefineSearch)
{
    // Comes before the early returns, so input is given back even when there is no pane or list to
    // fill.
    view()->setUserInteractionEnabled(true);
    if (!m_inspectorPane)
        return;
    auto* list = qobject_cast<PropertiesTableViewController*>(state.inspectorView.data());
    if (!list)
        return;
    m_inspectorPane->dismissToView(list);
    SearchModelManager& searches = SearchModelManager::sharedManager();
    const std::shared_ptr<SearchModel> search = searches.currentSearchModel();
    if (!didDefineSearch || !search)
        return;
    // A request for the former search may still be under way. It is cancelled before the new page
    // is asked for, and the superseded answers that can follow are passed over in the callback.
    list->viewModel()->cancelRequest();
    list->canShowEmptyScreen = true;
    list->shouldTryToLoadNewPage = true;
    QPointer<PropertiesTableViewController> weakList(list);
    QPointer<iPadContainerViewController> self(this);
    const StateRef target = holdState(state);
    // The sort stored in the search wins. The manager's current sort fills in only when the search
    // has none.
    const PropertySortingKey sort = search->sort() ? *search->sort() : searches.currentSort();
    list->viewModel()->retrievePage(1, sort, search,
        [weakList, self, target, didDefineSearch](APIResponse<SearchResults> response) {
            // The answer is dropped if the list or the container has gone while the page was
            // loading.
            if (!weakList || !self)
                return;
            if (const platform::Error* error = response.errorIfFailed()) {
                // A newer search's page decides.
                if (ListingViewModel::isSuperseded(*error))
                    return;
                ZarHUD::sharedHUD().hide(true);
                // Repeats this whole method and not just the request, so the list and its flags
                // are set up again. It reaches the state through `target`, and a retry pressed
                // after the state was dropped does nothing.
                auto again = [self, target, didDefineSearch] {
                    if (InterfaceState* shown = target.get(); self && shown)
                        self->updateInspectorForDefaultState(*shown, didDefineSearch);
                };
                if (self->currentlyOffline) {
                    // One pending retry: a later failure replaces it, so the list loads once.
                    self->connectionEstablishedHandler = again;
                    return;
                }
                // Stops the list from asking for further pages after a failure. A retry sets the
                // flag again near the top of this method, so paging starts anew with page 1.
                weakList->shouldTryToLoadNewPage = false;
                NavigationManager::sharedInstance().shouldPresentFailureAlert(*error, again, QStringLiteral("RETRY"),
                    {}, QStringLiteral("CONTINUE"), QStringLiteral("SOMETHING WENT WRONG!"),
                    QStringLiteral("SOME OF YOUR SEARCH RESULTS DIDN'T LOAD"));
                return;
            }
            // The progress overlay the main window came up with goes once there is something to see: the
            // map's locations, asked beside the page, take it down themselves when they come after it.
            const QPointer<PropertiesMapViewController> map
                = self->m_mapPane ? self->m_mapPane->propertiesMapViewController() : nullptr;
            if (!map || !map->completePropertyListRequest)
                ZarHUD::sharedHUD().hide(true);
            // The failure branch has returned by now, so a page that did not load does not bring
            // up the permission prompt.
            self->checkForPushNotificationPermissions();
            const SearchResults& results = response.value();
            weakList->setTotalPages(results.totalPages);
            weakList->updateResultsCount(results.total);
            weakList->setProperties(results.properties);
            Property::preloadMainImagesForPropertyList(results.properties);
            // The map gets the same total as the list, so the two counts agree.
            if (map)
                map->updateResultsCount(results.total);
        });
}

void iPadContainerViewController::updateAnalyticsContainerForDefaultState(InterfaceState&, bool)
{
    MarketReportsMainViewController* reports = m_analyticsPane ? m_analyticsPane->analyticsViewController() : nullptr;
    if (!reports)
        return;
    // A report opened from the pane is left first, so the charts that are checked next are the
    // ones on show. The search handed over is null when the home state is shown without one.
    m_analyticsPane->popToRootViewController();
    reports->checkForChartUpdates(SearchModelManager::sharedManager().currentSearchModel());
}

void iPadContainerViewController::updateNavigationBarForDefaultState(const InterfaceState&, bool)
{
    if (m_navigationBar)
        m_navigationBar->updateInterfaceForDefaultState();
}

void iPadContainerViewController::checkForPushNotificationPermissions()
{
    QPointer<iPadContainerViewController> self(this);
    // The first closure answers whether the prompt has already been asked for in this session. A
    // container that no longer exists counts as asked, so nothing is presented on it. The second
    // closure records the request.
    PushPermissionPrompt::checkForPushNotificationPermissions(
        this, [self] { return !self || self->sessionHasRequestedPushNotifications; },
        [self] {
            if (self)
                self->sessionHasRequestedPushNotifications = true;
        });
}

// ---- The fills of a new state

void iPadContainerViewController::updateInterfaceForProperty(std::shared_ptr<Property> property)
{
    // The fill is handed the state that is current when it runs, which may be later than this
    // call. Only `property` is fixed now, and the shared pointer keeps it alive until then.
    fillDetailStateOnceTheMapHasMoved([property](iPadContainerViewController& self, InterfaceState& current) {
        auto* detail = dynamic_cast<ListingTableViewController*>(StoryboardNames::viewController(
            StoryboardName::property, Constants::ViewControllerIdentifiers::ListingTableViewController));
        // The screen gets its listing before it is presented, so the data is there when its view
        // appears.
        if (detail)
            detail->property = property;
        // A screen that could not be made arrives as null and is accepted. The bar is updated all
        // the same.
        self.presentInInspector(detail, current);
        if (self.m_navigationBar && current.title)
            self.m_navigationBar->updateInterfaceForProperty(property, *current.title);
    });
}

void iPadContainerViewController::updateInterfaceForBuilding(std::shared_ptr<Building> building)
{
    fillDetailStateOnceTheMapHasMoved([building](iPadContainerViewController& self, InterfaceState& current) {
        auto* detail = dynamic_cast<BuildingTableViewController*>(StoryboardNames::viewController(
            StoryboardName::building, Constants::ViewControllerIdentifiers::BuildingTableViewController));
        if (detail) {
            detail->preFetchedBuilding = building;
            // An empty filter stands for the whole building. Otherwise the screen is limited to
            // one unit's listings before it is shown.
            if (!current.unitFilter.isEmpty())
                detail->showListingsOfUnit(current.unitFilter);
        }
        self.presentInInspector(detail, current);
        if (self.m_navigationBar && current.title)
            self.m_navigationBar->updateInterfaceForBuilding(building, *current.title);
    });
}

// Takes over `screen`: it is shown and noted in the state, or deleted when there is no pane to
// show it. Deleting null does nothing in C++, so callers may pass on what a factory gave them
// without a test.
void iPadContainerViewController::presentInInspector(platform::ViewController* screen, InterfaceState& current)
{
    if (!screen || !m_inspectorPane) {
        delete screen;
        return;
    }
    m_inspectorPane->presentToView(screen);
    // returnToState() shows this very screen again when the user comes back, so it has to be noted
    // for each new screen.
    current.inspectorView = screen;
}

// Runs `fill` once, after the map's move if there is one and at once if not. The manager must have
// made the new state current before this is called, because the location to move to is read from
// there.
void iPadContainerViewController::fillDetailStateOnceTheMapHasMoved(
    std::function<void(iPadContainerViewController&, InterfaceState&)> fill)
{
    QPointer<iPadContainerViewController> self(this);
    mapAnimationCompletionHandler = [self, fill = std::move(fill)] {
        if (!self)
            return;
        // Cleared first: the fill runs once, and clearing ends this closure, so it works from copies.
        const auto fillNow = fill;
        const QPointer<iPadContainerViewController> container = self;
        container->mapAnimationCompletionHandler = nullptr;
        fillNow(*container, NavigationManager::sharedInstance().currentState());
    };
    const InterfaceState& current = NavigationManager::sharedInstance().currentState();
    PropertiesMapViewController* map = m_mapPane ? m_mapPane->propertiesMapViewController() : nullptr;
    if (!map || !current.mapLocation) {
        // Nothing moves on the map: the detail shows at once, and no action waits for a map move.
        std::function<void()> fillAtOnce = mapAnimationCompletionHandler;
        // This is the closure the notification would have run, so the slot is cleared in this case
        // as well and no later camera move can run the fill a second time.
        fillAtOnce();
        return;
    }
    m_mapPane->popToRootViewController();
    // Only a state that shows its item alone replaces the pins. Any other state keeps those
    // already on the map and just marks its location.
    if (current.singleEntityView)
        map->setAnnotationsForSingleEntityMode(*current.mapLocation, singlePinName(current));
    map->selectedCoordinate = current.mapLocation;
    // The zoom comes last, because the end of its movement is what sends the notification that
    // runs the stored fill.
    map->zoomToFitCoordinates(*current.mapLocation);
}

// Unlike the fills for a listing or a building, this one does not wait for the map. It moves no
// camera and only marks the location as selected, so the list can go into the inspector at once.
void iPadContainerViewController::updateInterfaceForAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    InterfaceState& current = NavigationManager::sharedInstance().currentState();
    if (m_inspectorPane) {
        if (PropertiesTableViewController* list = Storyboard::Instantiate::PropertiesTableVC()) {
            // The rows are handed over before the list is presented, so it does not appear empty
            // first.
            list->displayPropertyItems(items);
            presentInInspector(list, current);
        }
    }
    if (m_mapPane && current.mapLocation)
        if (auto* map = qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
            map->selectedCoordinate = current.mapLocation;
    if (m_navigationBar && current.title)
        m_navigationBar->updateInterfaceForAnnotationDetail(*current.title);
}

namespace {

// The bar's title for a discussion with `partner`: the name, or the address of someone without one.
QString partnerTitle(const ShortContact& partner)
{
    // A name made of spaces counts as missing, because it is trimmed before the test. The mail
    // address that takes its place is shown in capitals; a name keeps its own spelling.
    const QString name = partner.fullName().trimmed();
    return name.isEmpty() ? partner.email.toUpper() : name;
}

} // namespace

void iPadContainerViewController::updateInterfaceForContacts()
{
    InterfaceState& current = NavigationManager::sharedInstance().currentState();
    // The stack that ContactsVC() gives is noted in the state like any other inspector screen,
    // though a return to contacts makes a new one.
    if (m_inspectorPane)
        presentInInspector(Storyboard::Instantiate::ContactsVC(), current);
    if (m_navigationBar && current.title)
        m_navigationBar->updateInterfaceForContacts(*current.title);
}

// Fills the discussions state: the thread in the left pane, the list of discussions in the
// inspector, then the bar. The thread has to come first, because the list may open a discussion as
// it appears and the thread to show it in is looked up in the state.
void iPadContainerViewController::updateInterfaceForDiscussions(
    const ShortContact* selectedContact, std::shared_ptr<MessageContext> context, const ShortContact* newMessageTo)
{
    InterfaceState& current = NavigationManager::sharedInstance().currentState();
    if (m_leftPane) {
        if (ChatViewController* thread = Storyboard::Instantiate::ChatVC()) {
            // Context and partner are set before the thread is presented, so it knows what it is
            // about when its view loads. Without `newMessageTo` the thread starts with no partner
            // from here.
            thread->context = context;
            if (newMessageTo)
                thread->chatPartner = *newMessageTo;
            if (current.isFullscreen) {
                // The thread screen left behind the pane as the discussions went keeps what was typed in it
                // for its discussion now, before the new screen looks for it there: it leaves only once the
                // new one has faded in.
                if (auto* before = qobject_cast<ChatViewController*>(m_leftPane->currentViewController()))
                    before->keepTypedText();
                // discussionsThread() reads this field to find the thread for later changes, so it
                // is set before the pane and the list get to work.
                current.fullscreenViewController = thread;
                m_leftPane->presentToView(thread);
            } else {
                // The left pane is open only in a full-screen state. Otherwise no one shows or
                // keeps the thread, and it would leak if it were not deleted here.
                delete thread;
            }
        }
    }
    if (m_inspectorPane) {
        platform::NavigationController* navigation = Storyboard::Instantiate::DiscussionsVC();
        // The factory gives a navigation stack with the list as its first screen. The settings
        // below go to the list, but the stack is what is presented and remembered.
        auto* list = navigation && !navigation->viewControllers().isEmpty()
            ? qobject_cast<MessagesViewController*>(navigation->viewControllers().first())
            : nullptr;
        if (list) {
            if (selectedContact) {
                list->selectedContact = *selectedContact;
                list->allMessages = true;
                // One person's discussion about one listing or building (a share sheet's bubble): the road
                // chose it, and it opens. One person's discussions, or a listing's, wait for the user's row.
                list->shouldAutomaticallyOpenFirstChat = bool(context);
            }
            if (context)
                list->context = context;
            m_inspectorPane->presentToView(navigation);
            current.inspectorView = navigation;
        } else {
            // Reached with a stack that does not start with the messages list, or with null.
            // Neither can be shown, and deleting null does nothing.
            delete navigation;
        }
    }
    // This gives the bar the look of the state, title included, so it has to run before the
    // partner's name is put there below.
    if (m_navigationBar)
        m_navigationBar->updateInterfaceForDiscussions(context);
    // A new discussion has no row in the inbox beside it yet: the bar names whom it is with, as it names
    // the partner of a discussion opened from its row.
    if (newMessageTo)
        updateInterfaceForNavigationTitle(partnerTitle(*newMessageTo));
    // A discussion the road chose opened as the list appeared, before the bar took the state's look: the bar
    // names whom it is with, as for a row chosen.
    else if (auto* thread = qobject_cast<ChatViewController*>(current.fullscreenViewController.data());
             thread && current.isFullscreen && thread->conversation())
        updateInterfaceForNavigationTitle(NavigationManager::titleForDiscussion(thread->conversation().get()));
}

namespace {

// The thread of a full-screen discussions state, when the current state is one.
ChatViewController* discussionsThread()
{
    const InterfaceState& current = NavigationManager::sharedInstance().currentState();
    // Both conditions have to hold, because the thread is recorded only for a full-screen state.
    // The cast below adds a third: a screen that is gone or of another class gives null as well.
    if (current.type != NavigationManager::StateType::discussions || !current.isFullscreen)
        return nullptr;
    return qobject_cast<ChatViewController*>(current.fullscreenViewController.data());
}

} // namespace

void iPadContainerViewController::updateInterfaceForNewMessageWith(
    const ShortContact& selectedContact, std::shared_ptr<MessageContext> context)
{
    // Screens opened over the list of discussions are left first, so the list itself stands beside
    // the new thread.
    if (m_inspectorPane)
        m_inspectorPane->popToRootViewController();
    if (ChatViewController* thread = discussionsThread()) {
        // These two must be set before the update. With no conversation to go by, the context and
        // the partner are what tells the thread whom and what the new message is about.
        thread->context = std::move(context);
        thread->chatPartner = selectedContact;
        // Null stands for a discussion that does not exist yet.
        thread->updateForConversation(nullptr, true);
    }
    NavigationManager::sharedInstance().currentStateShouldUpdateNavigationBarWith(partnerTitle(selectedContact));
}

void iPadContainerViewController::updateInterfaceForDiscussion(std::shared_ptr<Conversation> conversation)
{
    // Without a full-screen discussions state there is no thread to change, and the call has no
    // effect.
    if (ChatViewController* thread = discussionsThread())
        thread->updateForConversation(std::move(conversation), true);
}

// Fills the pane that prepareForInterfaceState() uncovers by sliding the others away. A new screen
// is made at each call and none is noted in the state, so a return to compare comes through here
// again.
void iPadContainerViewController::updateInterfaceForCompare()
{
    const InterfaceState& current = NavigationManager::sharedInstance().currentState();
    if (m_fullscreenPane)
        if (CompareViewController* compare = Storyboard::Instantiate::Compare::VC())
            m_fullscreenPane->presentToView(compare);
    if (m_navigationBar && current.title)
        m_navigationBar->updateInterfaceForCompare(*current.title);
}

// Works as updateInterfaceForCompare() does: the same pane, and a new screen each time, also on
// the way back.
void iPadContainerViewController::updateInterfaceForMyListings()
{
    const InterfaceState& current = NavigationManager::sharedInstance().currentState();
    if (m_fullscreenPane)
        if (MyListingsViewController* listings = Storyboard::Instantiate::MyListings::VC())
            m_fullscreenPane->presentToView(listings);
    if (m_navigationBar && current.title)
        m_navigationBar->updateInterfaceForMyListings(*current.title);
}

// ---- The tags state

namespace {

// The tags screen when `screen` is the navigation stack that starts with it.
TagsViewController* tagsScreenIn(platform::ViewController* screen)
{
    // Looks at the first screen of the stack, so the tags screen is found even while another one
    // is pushed over it. A null argument gives null, because qobject_cast accepts it.
    auto* navigation = qobject_cast<platform::NavigationController*>(screen);
    if (!navigation || navigation->viewControllers().isEmpty())
        return nullptr;
    return qobject_cast<TagsViewController*>(navigation->viewControllers().first());
}

// The map's annotations as the state left them: the one entity, the state's own list, or the search's.
void showStateAnnotations(PropertiesMapViewController* map, const InterfaceState& state, bool entityList)
{
    // The state must have a location: the single-entity branch reads it without a test, and
    // returnToMapState() checks it before the call. `entityList` is false for the home state,
    // which therefore falls to the default annotations even if it carries a list of its own.
    if (state.singleEntityView) {
        DebugManager::debug(entityList
                ? QStringLiteral("setAnnotationsForSingleEntityMode(withSelectedCoordinate: mapLocation)")
                : QStringLiteral("setAnnotationsForSingleEntityMode(withSelectedCoordinate: location)"));
        map->setAnnotationsForSingleEntityMode(*state.mapLocation, singlePinName(state));
    } else if (entityList && state.mapEntityList && state.multipleEntityMode) {
        DebugManager::debug(QStringLiteral("setAnnotationsForMultipleEntityMode(mapEntityList)"));
        // Needs the list as well as the mode flag. With just one of them the default annotations
        // are used.
        map->setAnnotationsForMultipleEntityMode(state.mapEntityList);
    } else {
        DebugManager::debug(QStringLiteral("setAnnotationsForDefaultMode()"));
        map->setAnnotationsForDefaultMode();
    }
}

// Zooms the map to the state's location with the camera or frame it was left at; false when it kept neither.
bool zoomToStateView(PropertiesMapViewController* map, const InterfaceState& state)
{
    // A camera is preferred to a frame when the state has both. The location must be set, as both
    // branches read it untested. The result tells the caller whether the map was given a move to
    // make, and on that depends who runs the waiting action.
    if (state.mapCamera) {
        DebugManager::debug(QStringLiteral("zoomToFitCoordinates(location & camera)"));
        map->zoomToFitCoordinates(*state.mapLocation, *state.mapCamera);
        return true;
    }
    if (state.mapFrame) {
        DebugManager::debug(QStringLiteral("zoomToFitCoordinates(location & rect)"));
        map->zoomToFitCoordinates(*state.mapLocation, state.mapFrame);
        return true;
    }
    return false;
}

} // namespace

// Fills the inspector and the bar and leaves the map as it is.
// updateInterfaceWithTaggedEntityLocations() does the map's part in a separate call.
void iPadContainerViewController::updateInterfaceForTagSelection()
{
    InterfaceState& current = NavigationManager::sharedInstance().currentState();
    if (m_inspectorPane)
        presentInInspector(Storyboard::Instantiate::TagsVC(), current);
    if (m_navigationBar && current.title)
        m_navigationBar->updateInterfaceForTags(*current.title);
}

void iPadContainerViewController::updateInterfaceWithTaggedEntityLocations(std::shared_ptr<MapPropertyList> locations)
{
    if (PropertiesMapViewController* map = m_mapPane ? m_mapPane->propertiesMapViewController() : nullptr) {
        // No tagged item is chosen at first, so a selection left by the former state must not stay
        // on the map.
        map->selectedCoordinate.reset();
        map->removeSelectionFromAllAnnotations();
        map->zoomToFitMapAnnotations(locations);
        QPointer<PropertiesMapViewController> weakMap(map);
        // The pins are replaced only after the zoom has had its time: a duration of 0.25 seconds
        // gives a wait of 250 milliseconds. The map is the timer's context, so the call is dropped
        // if the map goes first, and the captured pointer keeps the locations alive until then.
        QTimer::singleShot(int(Constants::Animation::duration * 1000), map, [weakMap, locations] {
            if (weakMap)
                weakMap->setAnnotationsForMultipleEntityMode(locations);
        });
    }
    if (m_navigationBar)
        m_navigationBar->updateInterfaceForTags(QStringLiteral("MY TAGS"));
}

void iPadContainerViewController::updateInterfaceForMultipleEntityAnnotationDetail(
    const QList<std::shared_ptr<MapPropertyItem>>& items)
{
    // Identifiers are compared as text; items without one match nothing but still count in the title.
    QSet<QString> identifiers;
    // Two items numbered 7 and one without a number give a set with the single text "7", yet the
    // title below says 3, because it counts the items and not the set.
    for (const std::shared_ptr<MapPropertyItem>& item : items)
        if (item && item->itemId)
            identifiers.insert(QString::number(*item->itemId));
    // The filter applies only if the tags screen is in the inspector; the map and the bar are
    // updated without it too.
    if (TagsViewController* tags = tagsScreenIn(inspectorViewController())) {
        QList<Entity> selected;
        // The tags screen's entities are walked and not the items, so the selection keeps the
        // order of the tags list. An entity can be a building or a listing, hence the two tests
        // for null.
        for (const Entity& entity : std::as_const(tags->viewModel()->entities)) {
            const std::shared_ptr<Building> building = entity.building();
            const std::shared_ptr<Property> property = entity.property();
            if ((building && identifiers.contains(building->objectId()))
                || (property && identifiers.contains(property->objectId())))
                selected.append(entity);
        }
        // Mode and entities are both set before the reload, which draws the rows anew.
        // returnToState() undoes the two for the tags state.
        tags->annotationDetailMode = true;
        tags->annotationDetailEntities = selected;
        tags->reloadTableView();
    }
    const InterfaceState& current = NavigationManager::sharedInstance().currentState();
    if (m_mapPane && current.mapLocation)
        if (auto* map = qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
            map->selectedCoordinate = current.mapLocation;
    if (m_navigationBar)
        m_navigationBar->updateInterfaceForTags(QString::number(items.size()) + QStringLiteral(" TAGGED ITEMS"));
}

// ---- Back navigation

void iPadContainerViewController::restoreCurrentState()
{
    // Leaves the screens pushed within the present state and keeps the state itself.
    if (m_inspectorPane)
        m_inspectorPane->popToRootViewController();
    if (m_mapPane)
        m_mapPane->popToRootViewController();
    if (m_analyticsPane)
        m_analyticsPane->popToRootViewController();
    InterfaceState& current = NavigationManager::sharedInstance().currentState();
    // The tags state needs more than the pops: its list may be narrowed to one pin's items and the
    // map may have moved, and returnToState() puts both back.
    if (current.type == NavigationManager::StateType::tags)
        returnToState(current);
}

// Fills the shell again for `state` after a step back. The manager must have made it the current
// one beforehand, as the switch goes by the manager's type while the fills read `state`. States
// with a map show the inspector screen they kept; contacts, discussions, compare and my listings
// make their screens anew.
void iPadContainerViewController::returnToState(InterfaceState& state)
{
    using Type = NavigationManager::StateType;
    if (!m_inspectorPane)
        return;
    QPointer<iPadContainerViewController> self(this);
    QPointer<InspectorViewController> pane(m_inspectorPane);
    // Held weakly, since the screen may be deleted before the map has come to rest. The casts in
    // the actions then give null, and nothing is shown in its place.
    QPointer<platform::ViewController> kept(state.inspectorView);
    // The action that shows the kept screen again, once the map is back; it runs once.
    auto pending = [self](std::function<void()> show) {
        // The slot is emptied before `show` runs, so the action cannot be run twice, and a handler
        // that `show` might set would stay. Emptying it does not end this closure, because the
        // slot's callers run a copy.
        return [self, show] {
            if (!self)
                return;
            self->mapAnimationCompletionHandler = nullptr;
            show();
        };
    };
    switch (NavigationManager::sharedInstance().currentState().type) {
    case Type::default_:
        // The action must be stored before returnToMapState() is called, here and in the cases
        // below. If there is no map move to wait for, that method runs the action itself and has
        // to find it.
        mapAnimationCompletionHandler = pending([pane, kept] {
            auto* list = qobject_cast<PropertiesTableViewController*>(kept.data());
            if (!list || !pane)
                return;
            QPointer<PropertiesTableViewController> weakList(list);
            QPointer<InspectorViewController> weakPane(pane);
            // The sort button is dealt with once the list is back in place: it is made invisible,
            // raised over its siblings and faded to its resting alpha. The list and the button are
            // tested again, as either may be gone by then.
            pane->dismissToView(list, [weakList, weakPane] {
                platform::Button* sort = weakList && weakList->topView ? weakList->topView->sortListingButton.data() : nullptr;
                if (!sort)
                    return;
                sort->setAlpha(0);
                sort->raise();
                QPointer<platform::Button> weakSort(sort);
                platform::animate(sortButtonFadeDuration, [weakSort] {
                    if (weakSort)
                        weakSort->setAlpha(sortButtonAlpha);
                });
            });
        });
        returnToMapState(state);
        if (m_navigationBar)
            m_navigationBar->updateInterfaceForDefaultState();
        break;
    case Type::propertyDetail:
        // The kept screen has to be a listing detail. Any other class, or a screen that was
        // deleted, leaves the inspector as it is.
        mapAnimationCompletionHandler = pending([pane, kept] {
            if (auto* detail = qobject_cast<ListingTableViewController*>(kept.data()); detail && pane)
                pane->dismissToView(detail);
        });
        returnToMapState(state);
        // The bar changes only if the state has both a title and a listing; a building in its
        // entity does not count here.
        if (m_navigationBar && state.entity && state.entity->property() && state.title)
            m_navigationBar->updateInterfaceForProperty(state.entity->property(), *state.title);
        break;
    case Type::buildingDetail:
        mapAnimationCompletionHandler = pending([pane, kept] {
            if (auto* detail = qobject_cast<BuildingTableViewController*>(kept.data()); detail && pane)
                pane->dismissToView(detail);
        });
        returnToMapState(state);
        if (m_navigationBar && state.entity && state.entity->building() && state.title)
            m_navigationBar->updateInterfaceForBuilding(state.entity->building(), *state.title);
        break;
    case Type::annotationDetail:
        // The kept list still has the rows it was given when it was made, so the items of the pin
        // need not be looked up again.
        mapAnimationCompletionHandler = pending([pane, kept] {
            if (auto* list = qobject_cast<PropertiesTableViewController*>(kept.data()); list && pane)
                pane->presentToView(list);
        });
        returnToMapState(state);
        if (m_navigationBar && state.title)
            m_navigationBar->updateInterfaceForAnnotationDetail(*state.title);
        break;
    case Type::search:
        // No transition makes a search state: the search menu drives the saved-search bar itself.
        break;
    case Type::contacts:
        // Makes a new contacts screen and notes it in the state in place of the kept one. No
        // action waits for the map here.
        updateInterfaceForContacts();
        break;
    case Type::tags:
        mapAnimationCompletionHandler = pending([pane, kept] {
            TagsViewController* tags = tagsScreenIn(kept.data());
            if (!tags || !pane)
                return;
            // The list leaves the narrowed mode before it is presented, so it comes back with all
            // tags and not with one pin's items.
            tags->annotationDetailMode = false;
            tags->annotationDetailEntities.clear();
            tags->reloadTableView();
            // `kept` is the navigation stack and `tags` the list inside it. The stack is
            // presented, as it was the first time.
            pane->presentToView(kept);
        });
        // Written into the state and not just shown, so the state's own title fits the full list
        // that is coming back.
        state.title = QStringLiteral("MY TAGS");
        if (m_navigationBar && state.title)
            m_navigationBar->updateInterfaceForTags(*state.title);
        returnToMapState(state);
        break;
    case Type::discussions:
        // Only the listing or building context is handed on. With no contact and no new-message
        // partner given, the list is not told to open a discussion by itself.
        updateInterfaceForDiscussions(nullptr, state.context, nullptr);
        break;
    case Type::compare:
        updateInterfaceForCompare();
        break;
    case Type::myListings:
        updateInterfaceForMyListings();
        break;
    }
}

// Puts the map back as `state` left it and sees to it that the waiting inspector action runs:
// through the camera's notification if a zoom was started, otherwise directly at the end. The
// caller must have stored the action before.
void iPadContainerViewController::returnToMapState(InterfaceState& state)
{
    using Type = NavigationManager::StateType;
    if (m_mapPane && !qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()))
        m_mapPane->popToRootViewController();
    // The pane is asked again after the pop. The map is still null when the screen now on top is
    // of another class, and then nothing is moved.
    auto* map = m_mapPane ? qobject_cast<PropertiesMapViewController*>(m_mapPane->currentViewController()) : nullptr;
    const Type type = NavigationManager::sharedInstance().currentState().type;
    bool moved = false;
    if (type == Type::default_) {
        if (map) {
            // The home state has nothing selected, so the selection goes even when there is no
            // location to zoom to.
            map->removeSelectionFromAllAnnotations();
            map->selectedCoordinate.reset();
        }
        if (map && state.mapLocation) {
            showStateAnnotations(map, state, false);
            // A home state that kept neither camera nor frame is not moved, and `moved` stays
            // false. The detail states below fall back on the location alone.
            moved = zoomToStateView(map, state);
        }
    } else if (type == Type::propertyDetail || type == Type::buildingDetail || type == Type::annotationDetail
        || type == Type::tags) {
        if (map && state.mapLocation) {
            // These states are about one place, so it is marked as selected again, which the home
            // state does not do.
            map->selectedCoordinate = state.mapLocation;
            showStateAnnotations(map, state, true);
            // Suppose a state kept a location but no camera and no frame: zoomToStateView() gives
            // false, the map zooms to the location, and `moved` becomes true because a zoom was
            // asked for either way.
            if (!zoomToStateView(map, state)) {
                DebugManager::debug(QStringLiteral("zoomToFitCoordinates(location)"));
                map->zoomToFitCoordinates(*state.mapLocation);
            }
            moved = true;
        }
    }
    // Without a zoom no notification can be counted on, so the action is run here. It runs from a
    // copy because its first step is to empty the slot.
    if (!moved && mapAnimationCompletionHandler) {
        std::function<void()> pending = mapAnimationCompletionHandler;
        pending();
    }
}
