/*
 * Runs the phone's results screen: it hosts the container of list, map and charts, the tab bar,
 * the search menu and the saved-search bar, and takes a search from its definition to its results.
 * A search enters through `searchViewControllerDidDefineSearch`, which loads page one and hands
 * the response to the list, the map, the charts and the container. `dismiss` defines the current
 * search again before it closes the form, while `dismissAfterSave` closes it without loading. The
 * flags in `SearchModelManager` record whether the search is unnamed, clean or waiting for its
 * report, and have to be set before the bar is reloaded. Many callbacks hold the screen weakly, as
 * it can be gone when they run.
 */
#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/PushPermissionPrompt.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/Misc/BorderedView.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/UrlError.h"
#include "platform/services/Push.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/StackView.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/ui/Accessibility.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>

namespace {

constexpr double tabBarHeight = 56;
// The stack of tabs is inset by 8 on both sides, so 216 leaves 200 points for the three equally
// wide tabs.
constexpr double tabBarWidth = 216;
constexpr double tabBarBottomMargin = 20;
constexpr double gradientHeight = 110;
// The menu's rows do not move together: each starts this much later than the one before it.
constexpr double menuDelay = 0.1;
constexpr double menuFadeDuration = 0.3;

void registerSegues()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    // The registry is shared and the constructor calls this for each new screen, so the segue is
    // registered the first time only. The listing screen it makes gets its property later, in
    // `prepare`.
    if (registry.contains(Constants::SegueIdentifier::ShowPropertyInfo, nullptr))
        return;
    platform::SegueDefinition showListing;
    showListing.kind = platform::SegueKind::show;
    showListing.destination
        = [] { return static_cast<platform::ViewController*>(ViewControllerExtension::listingTableViewController()); };
    registry.registerSegue<iPhoneRootViewController>(Constants::SegueIdentifier::ShowPropertyInfo, showListing);
}

AppDelegate* appDelegate()
{
    // Null when the application's delegate is of another class or missing, so the callers test the
    // result before they use it.
    return dynamic_cast<AppDelegate*>(platform::Application::shared().delegate());
}

// The service's reason when it refused, else the connection message.
AlertController* unableToLoadAlert(const platform::Error& error)
{
    auto* alert = new AlertController(QStringLiteral("Unable to load").toUpper(),
        Constants::failureMessage(error).toUpper(), AlertControllerStyle::alert);
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    return alert;
}

} // namespace

QColor iPhoneRootViewController::standardColor()
{
    return QColor(168, 170, 183);
}

QColor iPhoneRootViewController::selectedColor()
{
    return QColor(0x37, 0xd2, 0xbe);
}

iPhoneRootViewController::iPhoneRootViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    registerSegues();
    QPointer<iPhoneRootViewController> self(this);
    // Hears the end of the default search's fetch. The first fetch and the later retries go
    // through the same view model, so their results all arrive here.
    m_viewModel.successClosure = [self](bool success, const platform::Error& failure) {
        if (!self)
            return;
        if (!success) {
            self->fetchInitialSearchModelDidFail(failure);
            return;
        }
        // A search defined meanwhile (a link, a test, the form) stays: the default is only a start.
        self->searchViewControllerDidDefineSearch(SearchModelManager::sharedManager().currentSearchModel());
        self->reloadNavBar();
    };
}

iPhoneRootViewController::~iPhoneRootViewController()
{
    // The observers added in `viewDidLoad` capture `this` directly and are registered under it.
    // They have to go with the screen, or a later notification would call into a destroyed object.
    platform::NotificationCenter::defaultCenter().removeObservers(this);
    // A screen still waiting for the search view to close belongs to nothing else.
    delete m_afterSearchView.data();
    DebugManager::debug(QStringLiteral("deinit iPhoneRootViewController"));
}

PropertiesTableViewController* iPhoneRootViewController::propertiesTableViewController() const
{
    return m_container ? m_container->propertyListTableViewController() : nullptr;
}

PropertiesMapViewController* iPhoneRootViewController::propertiesMapViewController() const
{
    return m_container ? m_container->mapViewController() : nullptr;
}

MarketReportsMainViewController* iPhoneRootViewController::chartsMainViewController() const
{
    // Null until the container has made the charts screen. `swapTo` uses this to notice the first
    // visit to that tab.
    return m_container ? m_container->chartsMainViewController() : nullptr;
}

// ---- Loading and layout

void iPhoneRootViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::View* root = view();
    root->setBackgroundColor(platform::Appearance::systemBackground());
    root->setAccessibilityIdentifier(QStringLiteral("iPhoneRootViewController"));

    m_principalView = new platform::View(root);
    m_principalView->setBackgroundColor(platform::Appearance::groupedBackground());
    m_principalView->setAccessibilityIdentifier(QStringLiteral("resultsArea"));
    setupRegionModel();

    // The embedded results container; it makes the list with its view.
    auto* container = new PropertiesContainerViewController;
    // Set before `view()` is first asked for, so that whatever the container does while its view
    // loads already finds this screen.
    container->rootViewController = this;
    m_container = container;
    addChild(container);
    container->view()->setFrame(QRectF(QPointF(0, 0), m_principalView->frame().size()));
    m_principalView->addSubview(container->view());
    container->didMove(this);

    setUpTabBar();
    if (platform::NavigationItem* item = navigationItem()) {
        item->setTitleView(savedSearchBar());
        showUserIconButton();
    }
    configureTransparentOverlay();
    refreshColors();

    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, Constants::NotificationKey::ProfilePictureLoaded,
        [this](const platform::Notification&) { reloadNavBar(); });
    center.addObserver(
        this, Constants::NotificationKey::DidSetColors, [this](const platform::Notification&) { refreshColors(); });

    OnboardingProcessManager::sharedManager().propertiesRootViewController = this;
    m_coachMarks = std::make_unique<CoachMarksController>();
    m_coachMarks->dataSource = this;
    m_coachMarks->setupGeneralSettings();

    if (AppDelegate* delegate = appDelegate())
        delegate->setUniversalLinkHandler(this);

    // No further pages are asked for until there is a search to page through;
    // `searchViewControllerDidDefineSearch` turns paging on.
    if (PropertiesTableViewController* list = propertiesTableViewController())
        list->shouldTryToLoadNewPage = false;
    // The default search starts the screen, one turn later, unless a search was handed over meanwhile
    // (its generation replaces the current search, which must not undo a search given on loading).
    QTimer::singleShot(0, this, [this] {
        if (!m_searchHandedOver)
            m_viewModel.fetchDefaultSearchModel();
    });
}

void iPhoneRootViewController::setupRegionModel()
{
    // The search form, the neighborhood names and the map's outlines all read this tree; without it
    // the user is told at once and may load it again.
    QPointer<iPhoneRootViewController> self(this);
    Region::initializeRegion([self](bool loaded) {
        if (!self || loaded)
            return;
        ViewControllerExtension::presentLoadFailureAlert(
            self, QStringLiteral("OOPS!"), QStringLiteral("SOMETHING WENT WRONG"), [self] {
                // Runs the whole set-up again, so a second failure brings the same alert with the
                // same offer.
                if (self)
                    self->setupRegionModel();
            });
    });
}

void iPhoneRootViewController::setUpTabBar()
{
    platform::View* root = view();
    m_gradientView = new platform::View(root);
    // The gradient lies over the results and must not take the touches meant for them.
    m_gradientView->setUserInteractionEnabled(false);
    // The width is only a starting value; `viewWillLayoutSubviews` sets the frame from the real
    // bounds.
    m_gradientView->setFrame(QRectF(0, 0, 390, gradientHeight));
    UIViewExtension::setTopDownGradient(m_gradientView, QColor(0, 0, 0, 0), QColor(0, 0, 0, 40));

    auto* card = new RoundShadowView(QRectF(0, 0, tabBarWidth, tabBarHeight), root);
    card->setAccessibilityIdentifier(QStringLiteral("tabBarView"));
    m_tabBarView = card;
    m_tabBarStackView = new platform::StackView(card);
    m_tabBarStackView->setAxis(platform::StackView::Axis::horizontal);
    m_tabBarStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    // Read as a bar of tabs, the one on show selected.
    platform::Accessibility::setRole(m_tabBarStackView, platform::Accessibility::Role::tabBar);
    platform::Accessibility::setName(m_tabBarStackView, QStringLiteral("Results"));
    // Makes one tab and adds it at the end of the stack. The button's closure holds its mode by
    // value, so `tabTapped` learns which tab was meant without comparing buttons.
    auto makeTab = [this](const QString& image, const QString& name, Mode mode) {
        auto* button = new platform::Button(platform::Button::Type::system);
        button->setAccessibilityIdentifier(name);
        platform::Accessibility::setRole(button, platform::Accessibility::Role::tab);
        platform::Accessibility::setName(button,
            mode == Mode::list       ? QStringLiteral("List")
                : mode == Mode::map ? QStringLiteral("Map")
                                    : QStringLiteral("Market reports"));
        if (const std::optional<QImage> icon = UIImage::named(image))
            button->setImage(*icon);
        button->setTintColor(standardColor());
        button->addTarget(platform::ControlEvent::touchUpInside, [this, mode](platform::Control*) { tabTapped(mode); },
            this);
        m_tabBarStackView->addArrangedSubview(button);
        return button;
    };
    // In the hints' order: list, market reports, map.
    m_listViewButton = makeTab(QStringLiteral("listResults"), QStringLiteral("listViewButton"), Mode::list);
    m_analyticsButton = makeTab(QStringLiteral("analytics"), QStringLiteral("analyticsButton"), Mode::charts);
    m_mapViewButton = makeTab(QStringLiteral("map"), QStringLiteral("mapViewButton"), Mode::map);
    // The tab on show takes no taps. The screen starts on the list, and `tabTapped` restores the
    // same rule after each switch.
    m_listViewButton->setUserInteractionEnabled(false);
    markSelectedTab();
}

void iPhoneRootViewController::markSelectedTab()
{
    // The look is the tint's; the selection is what a reader hears (the selected look is the normal one).
    for (const Mode mode : { Mode::list, Mode::charts, Mode::map })
        if (platform::Button* button = tabButton(mode))
            button->setSelected(mode == m_selectedMode);
}

void iPhoneRootViewController::configureTransparentOverlay()
{
    m_transparentOverlay = new platform::View(view());
    m_transparentOverlay->setAccessibilityIdentifier(QStringLiteral("transparentOverlay"));
    platform::Accessibility::setName(m_transparentOverlay, QStringLiteral("Close menu"));
    m_transparentOverlay->setFrame(QRectF(0, 0, view()->bounds().width(), DeviceManager::sharedInstance().screenHeight()));
    // Hidden while the menu is folded, since it would otherwise cover the results and take their
    // touches.
    m_transparentOverlay->setHidden(true);
    UIViewExtension::setTopDownGradient(
        m_transparentOverlay, Qt::white, QColor(255, 255, 255, 0), std::nullopt, { 0.3, 1.0 });
    // One handler serves both the tap and the drag. Only the recognized state counts, so the other
    // states a drag passes through do not close the menu.
    auto tapped = [this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            overlayTapped();
    };
    m_transparentOverlay->addGestureRecognizer(new platform::TapGestureRecognizer(tapped));
    m_transparentOverlay->addGestureRecognizer(new platform::PanGestureRecognizer(tapped));
}

void iPhoneRootViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const platform::EdgeInsets insets = safeAreaInsets();
    // Under the bar; without a navigation bar the status area stays free.
    const double top = navigationController() ? insets.top : insets.top;
    m_principalView->setFrame(QRectF(0, top, bounds.width(), bounds.height() - top));
    if (m_container)
        m_container->view()->setFrame(QRectF(QPointF(0, 0), m_principalView->frame().size()));
    // Measured up from the bottom edge: with bounds 844 high and a bottom inset of 34, the card's
    // top is at 844 - 34 - 20 - 56 = 734. In a width of 390 its left edge is at (390 - 216) / 2 =
    // 87.
    const double cardY = bounds.height() - insets.bottom - tabBarBottomMargin - tabBarHeight;
    m_tabBarView->setFrame(QRectF((bounds.width() - tabBarWidth) / 2, cardY, tabBarWidth, tabBarHeight));
    m_tabBarStackView->setFrame(QRectF(8, 0, tabBarWidth - 16, tabBarHeight));
    m_gradientView->setFrame(QRectF(0, bounds.height() - gradientHeight, bounds.width(), gradientHeight));
    m_transparentOverlay->setFrame(QRectF(0, 0, bounds.width(), bounds.height()));
    // The order of these calls is the stacking order, since each raised view goes above those
    // raised before it: gradient, tab bar, overlay, menu, and the name entry on top. An open menu
    // thus stays usable above its overlay after a new layout.
    m_gradientView->raise();
    m_tabBarView->raise();
    if (!m_transparentOverlay->isHidden()) {
        m_transparentOverlay->raise();
        if (m_searchMenuView)
            m_searchMenuView->raise();
    }
    // The name entry covers the whole screen, the tab bar included, while it is up.
    if (m_textInput) {
        m_textInput->view()->setFrame(bounds);
        m_textInput->view()->raise();
    }
}

void iPhoneRootViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    // Undoes the fade of `viewWillDisappear`; without this the bar would stay invisible after the
    // return from a pushed screen.
    if (m_savedSearchBar)
        m_savedSearchBar->setAlpha(1);
    // The search or the user's picture may have changed while another screen was on top.
    reloadNavBar();
    bringConnectivityIndicatorToFrontIfNecessary();
    view()->layoutIfNeeded();
}

void iPhoneRootViewController::viewDidAppear(bool animated)
{
    VeltmoorViewController::viewDidAppear(animated);
    OnboardingProcessManager::sharedManager().readyToShowStep(this);
}

void iPhoneRootViewController::viewWillDisappear(bool animated)
{
    VeltmoorViewController::viewWillDisappear(animated);
    // The bar sits in the shared navigation bar: it fades while a pushed screen takes over.
    if (QPointer<SavedSearchBar> bar = m_savedSearchBar)
        platform::animate(0.2, [bar] {
            if (bar)
                bar->setAlpha(0);
        });
}

// ---- Tab bar

platform::Button* iPhoneRootViewController::tabButton(Mode mode) const
{
    switch (mode) {
    case Mode::charts:
        return m_analyticsButton;
    case Mode::list:
        return m_listViewButton;
    case Mode::map:
        return m_mapViewButton;
    }
    return nullptr;
}

void iPhoneRootViewController::tabTapped(Mode mode)
{
    // The whole bar is locked for the length of the switch, so a second tap cannot start another
    // one in the middle.
    enableTabBarButtons(false);
    // Has to come before `swapTo`: it compares the tapped mode with `m_selectedMode`, which
    // `swapTo` changes. Afterwards the two would be equal and the tints would not move.
    updateTabBarFor(mode);
    QPointer<iPhoneRootViewController> self(this);
    auto reenable = [self] {
        // One turn later, so the tapped button is not re-enabled by the tap still being delivered.
        QTimer::singleShot(0, self, [self] {
            if (!self)
                return;
            self->enableTabBarButtons(true);
            // The mode is read when this runs, not when the tap came. After a refused switch it is
            // the former tab again, and that one stays locked.
            if (platform::Button* shown = self->tabButton(self->m_selectedMode))
                shown->setUserInteractionEnabled(false);
        });
    };
    // A switch that does not run never calls back: the bar is given back here, or it would stay dead.
    if (!swapTo(mode, [reenable](bool) { reenable(); }))
        reenable();
}

void iPhoneRootViewController::updateTabBarFor(Mode mode)
{
    if (mode == m_selectedMode)
        return;
    QPointer<platform::Button> from(tabButton(m_selectedMode));
    QPointer<platform::Button> to(tabButton(mode));
    platform::animate(0.3, [from, to] {
        if (from)
            from->setTintColor(standardColor());
        if (to)
            to->setTintColor(selectedColor());
    });
}

// Returns whether the switch has started. The new mode is set before the container is asked, so
// code that runs during the swap already reads it, and the former one comes back if the container
// refuses. For the tab already on show, or without a container, the result is false and the
// completion is not called.
bool iPhoneRootViewController::swapTo(Mode mode, std::function<void(bool)> completion)
{
    if (mode == m_selectedMode || !m_container)
        return false;
    const Mode previous = m_selectedMode;
    m_selectedMode = mode;
    markSelectedTab();
    PropertiesContainerViewController::SegueIdentifier segue = PropertiesContainerViewController::SegueIdentifier::Table;
    if (mode == Mode::list) {
        if (PropertiesTableViewController* list = propertiesTableViewController())
            list->updateResultsCount(totalNumberOfSearchResults);
        if (PropertiesMapViewController* map = propertiesMapViewController())
            map->updateResultsCount(totalNumberOfSearchResults);
    } else {
        segue = mode == Mode::map ? PropertiesContainerViewController::SegueIdentifier::Map
                                  : PropertiesContainerViewController::SegueIdentifier::Chart;
    }
    // Taken before the swap, as the swap itself may make the charts screen. No charts before and
    // charts afterwards means that this is their first showing.
    const bool chartsExisted = chartsMainViewController() != nullptr;
    const bool started = m_container->swapToViewController(segue, std::move(completion));
    if (!started) {
        // The switch did not run: the tab on show stays the selected one.
        m_selectedMode = previous;
        markSelectedTab();
        refreshColors();
    }
    if (!chartsExisted && chartsMainViewController()) {
        // The search was defined before the charts tab existed: its report is loaded now.
        chartsMainViewController()->checkForChartUpdates(SearchModelManager::sharedManager().currentSearchModel());
        // Filled only while no selection is held, so a chart selection that came from elsewhere is
        // not replaced by the tab's starting one.
        if (!allCurrentCharts)
            allCurrentCharts = chartsMainViewController()->currentChartsAsElements();
    }
    return started;
}

void iPhoneRootViewController::enableTabBarButtons(bool enable)
{
    // The card and the single buttons are both switched: the card stops the bar as a whole, while
    // the buttons' own flags let `tabTapped` lock just the tab on show afterwards.
    m_tabBarView->setUserInteractionEnabled(enable);
    for (platform::Button* button : { m_listViewButton, m_analyticsButton, m_mapViewButton })
        if (button)
            button->setUserInteractionEnabled(enable);
}

void iPhoneRootViewController::showTabBarView(bool show)
{
    m_tabBarShown = show;
    // Under a prompt the bar stays away; it comes back as asked once the prompt ends.
    if (!m_tabBarView || isTabBarCoveredByPrompt())
        return;
    QPointer<platform::View> card(m_tabBarView);
    QPointer<platform::View> gradient(m_gradientView);
    // Both views have to be unhidden before either fade, as the change of alpha would not be seen
    // on a hidden view. After a fade out they are hidden again at the end.
    card->setHidden(false);
    gradient->setHidden(false);
    platform::animate(
        0.3,
        [card, gradient, show] {
            card->setAlpha(show ? 1 : 0);
            gradient->setAlpha(show ? 1 : 0);
        },
        [self = QPointer<iPhoneRootViewController>(this), card, gradient, show](bool) {
            // A prompt can come up during the 0.3 seconds of the fade. Asking again here keeps the
            // end of a fade in from uncovering the bar beneath it.
            const bool hide = !show || (self && self->isTabBarCoveredByPrompt());
            if (card)
                card->setHidden(hide);
            if (gradient)
                gradient->setHidden(hide);
        });
}

void iPhoneRootViewController::promptWillCover(QObject* prompt)
{
    // A prompt is listed once, however often it reports itself.
    if (!prompt || m_coveringPrompts.contains(prompt))
        return;
    m_coveringPrompts.append(prompt);
    // Hidden at once, without a fade, and with `m_tabBarShown` left as it was: `promptDidEnd`
    // needs that flag to know whether the bar should come back.
    if (m_tabBarView)
        m_tabBarView->setHidden(true);
    if (m_gradientView)
        m_gradientView->setHidden(true);
}

void iPhoneRootViewController::promptDidEnd(QObject* prompt)
{
    m_coveringPrompts.removeAll(prompt);
    // Several prompts can cover the bar at the same time; it comes back only with the end of the
    // last one.
    if (isTabBarCoveredByPrompt() || !m_tabBarView)
        return;
    for (platform::View* view : { m_tabBarView, m_gradientView }) {
        if (!view)
            continue;
        // Alpha is set along with the hidden flag, because a fade stopped or overtaken by the
        // prompt may have left it at another value.
        view->setAlpha(m_tabBarShown ? 1 : 0);
        view->setHidden(!m_tabBarShown);
    }
}

bool iPhoneRootViewController::isTabBarCoveredByPrompt() const
{
    // The list holds weak pointers, so a prompt that was destroyed without reporting its end reads
    // as null and no longer counts as covering.
    for (const QPointer<QObject>& prompt : m_coveringPrompts)
        if (prompt)
            return true;
    return false;
}

QRectF iPhoneRootViewController::positionOfTabBarIconInWindow(TabBarIcon icon) const
{
    // The result is in window coordinates, ready for a caller that draws over the whole window. It
    // is an empty rectangle before the tab bar exists or when the index lies beyond the tabs: with
    // three tabs, index 3 already gives one.
    if (!m_tabBarStackView)
        return {};
    const QList<QWidget*> icons = m_tabBarStackView->arrangedSubviews();
    const int index = int(icon);
    if (icons.size() <= index)
        return {};
    auto* iconView = qobject_cast<platform::View*>(icons.at(index));
    return iconView ? m_tabBarStackView->convertRect(iconView->frame(), nullptr) : QRectF();
}

void iPhoneRootViewController::refreshColors()
{
    // Sets the tints without animation, first the plain one for the three tabs and then the
    // selected one over it. After a refused switch this takes back what `updateTabBarFor` has
    // begun.
    for (platform::Button* button : { m_listViewButton, m_analyticsButton, m_mapViewButton })
        if (button)
            button->setTintColor(standardColor());
    if (platform::Button* selected = tabButton(m_selectedMode))
        selected->setTintColor(selectedColor());
}

// ---- Search menu

SearchMenuView* iPhoneRootViewController::searchMenuView()
{
    if (m_searchMenuView)
        return m_searchMenuView;
    QPointer<iPhoneRootViewController> self(this);
    m_searchMenuView = new SearchMenuView(
        QRectF(),
        [self](platform::Button*, int index) {
            if (!self)
                return;
            // The menu starts folding before the chosen screen is presented, so it is not found
            // open on the return.
            self->showSearchMenu(false);
            // An index that stands for no entry gives no value; the menu then folds and nothing
            // else happens.
            const std::optional<ButtonIndex> choice = ButtonIndex::fromIndex(index);
            if (!choice)
                return;
            switch (*choice) {
            case ButtonIndex::editSearch:
                self->presentSearchView();
                break;
            case ButtonIndex::searchByAddress:
                self->presentAddressSearchViewController();
                break;
            case ButtonIndex::savedSearches:
                self->presentSavedSearches();
                break;
            }
        },
        [self](platform::Button*) {
            if (self)
                self->showSearchMenu(false);
        });
    const double height = m_searchMenuView->defaultHeightLaidOut();
    // Placed wholly above the view's top edge, so the new menu is not seen before `showSearchMenu`
    // moves it.
    m_searchMenuView->setFrame(QRectF(searchMenuXOffset, -height, searchMenuWidth, height));
    view()->addSubview(m_searchMenuView);
    return m_searchMenuView;
}

void iPhoneRootViewController::showSearchMenu(bool show)
{
    // `m_showMenu` is what the next call has to ask for, not what is on screen: true while the
    // menu is folded, false while it is open. A request for the state already reached ends here,
    // so callers may ask for `showSearchMenu(false)` without checking that the menu is open.
    if (m_showMenuAnimating || show != m_showMenu)
        return;
    if (m_container)
        m_container->showSortPanel(false);
    m_showMenuAnimating = true;
    // A new animation starts with no tap kept from an earlier one.
    m_menuToggleWaiting = false;
    savedSearchBar()->animateChevronImage(true);
    // The bar takes its taps meanwhile, each kept for the animation's end (its reloadClosure).
    savedSearchBar()->setUserInteractionEnabled(true);
    SearchMenuView* menu = searchMenuView();
    menu->setHidden(false);
    m_transparentOverlay->raise();
    menu->raise();
    m_transparentOverlay->setHidden(false);
    m_transparentOverlay->setAlpha(show ? 0 : 1);

    const QList<platform::View*> views = menu->animationSubviews(show);
    const double height = SearchMenuView::defaultHeight;
    QRectF frame = menu->frame();
    // The screen's view runs under the navigation bar: the folded menu waits right above its lower
    // edge, so it drops out from under the bar.
    if (show)
        frame.moveTop(safeAreaInsets().top - menu->defaultHeightLaidOut());
    // Opening, each row moves down by one default height inside a frame made twice as tall to hold
    // it. If both menu heights were 200 and the bar's edge lay at 100, the frame would start at
    // -100, and its first row would travel from -100 to 100, right below the bar. Folding uses the
    // same distance upwards.
    frame.setHeight(show ? 2 * height : height);
    menu->setFrame(frame);
    menu->setBackgroundColor(Qt::transparent);
    const double offset = show ? height : -height;
    // With three rows this is 3 * 0.1 + 0.3 = 0.6 seconds. The last row starts at 0.2 and ends at
    // 0.5, so the overlay's fade covers the movement of all the rows.
    const double fade = menuDelay * views.size() + menuFadeDuration;
    // Shared by the rows' completions, which run after this method has returned. The animation
    // counts as finished when as many rows have ended as were started, whichever comes last.
    auto counter = std::make_shared<int>(0);
    const int count = int(views.size());
    QPointer<iPhoneRootViewController> self(this);
    QPointer<platform::View> overlay(m_transparentOverlay);
    auto fadeOverlay = [overlay, fade, show] {
        platform::animate(fade, [overlay, show] {
            if (overlay)
                overlay->setAlpha(show ? 1 : 0);
        });
    };
    if (show)
        fadeOverlay();
    for (int i = 0; i < count; ++i) {
        animateView(views.at(i), offset, i * menuDelay, [self, counter, count, show](bool) {
            if (++*counter == count && self)
                self->finishSearchMenuAnimation(show);
        });
    }
    if (!show)
        fadeOverlay();
}

void iPhoneRootViewController::finishSearchMenuAnimation(bool show)
{
    m_transparentOverlay->setHidden(!show);
    // Folded, the menu waits above the bar's lower edge, where the translucent bar would let it show.
    if (m_searchMenuView)
        m_searchMenuView->setHidden(!show);
    // Turned round for the next request: after an opening only a fold is accepted, after a fold
    // only an opening.
    m_showMenu = !show;
    savedSearchBar()->animateChevronImage(false);
    // Has to be cleared before a kept tap is replayed, because `showSearchMenu` turns away calls
    // while it is set. The exchange below clears the kept tap first, so the replay cannot repeat
    // itself.
    m_showMenuAnimating = false;
    if (std::exchange(m_menuToggleWaiting, false))
        showSearchMenu(m_showMenu);
}

void iPhoneRootViewController::animateView(
    platform::View* view, double yOffset, double delay, std::function<void(bool)> completion)
{
    QRectF frame = view->frame();
    frame.moveLeft(0);
    view->setFrame(frame);
    // Worked out from the position at the call, before the delay has passed: a row at 60 with an
    // offset of 200 goes to 260, and a fold with -200 takes it back to 60.
    const double target = frame.y() + yOffset;
    platform::AnimationOptions options;
    options.curve = platform::AnimationCurve::easeOut;
    QPointer<platform::View> moving(view);
    platform::animateSpring(
        menuFadeDuration, delay, 1.0, 5.0, options,
        [moving, target] {
            if (!moving)
                return;
            QRectF moved = moving->frame();
            moved.moveTop(target);
            moving->setFrame(moved);
        },
        std::move(completion));
}

// ---- Presentation

void iPhoneRootViewController::presentSearchView(std::function<void(bool)> completion)
{
    // An empty completion has to stay empty on its way through. The other overload reads it as
    // nobody listening and then shows the failure itself, so a wrapper around nothing would
    // swallow the message.
    Outcome heard;
    if (completion)
        heard = [completion](bool shown, const platform::Error&) { completion(shown); };
    presentSearchView(std::move(heard));
}

void iPhoneRootViewController::presentSearchView(Outcome completion)
{
    std::shared_ptr<SearchModel> copy = m_viewModel.searchModelCopy();
    if (!copy) {
        QPointer<iPhoneRootViewController> self(this);
        // Without a current search there is nothing to copy, so a default one is made first and
        // the method then starts over. The form is not shown if that fails.
        SearchModelManager::sharedManager().generateNewDefaultSearch(
            [self, completion](std::shared_ptr<SearchModel> search, const platform::Error& failure) {
                // A destroyed screen is reported to the caller as a failure too, so the bar that
                // asked is not left waiting for an answer.
                if (!self || !search) {
                    // Told as the bar tells it, unless the caller hears of it.
                    if (completion)
                        completion(false, failure);
                    else if (self)
                        self->savedSearchBarOpenDidFail(failure);
                    return;
                }
                self->presentSearchView(completion);
            });
        return;
    }
    platform::NavigationController* navigation = Storyboard::Instantiate::SearchNavigationController();
    SearchTableViewController* form = SearchTableViewController::formIn(navigation);
    if (!form) {
        // The navigation controller has not been presented yet and still belongs to this method,
        // which has to delete it when it holds no form.
        delete navigation;
        if (completion)
            completion(false, platform::Error());
        return;
    }
    if (completion)
        completion(true, platform::Error());
    if (PropertiesTableViewController* list = propertiesTableViewController()) {
        list->showTopViewDropdown(false, 0);
        // Lifts the page limit for the time being; the next response to a search definition sets
        // the real number of pages.
        list->setTotalPages(std::numeric_limits<int>::max());
    }
    // The form edits a copy: the shell's search changes only when the form's search is applied.
    form->setModel(copy);
    form->rootViewController = this;
    form->setSavedSearchBarManager(this);
    form->setSavedSearchBarDelegate(this);
    form->setHidesBottomBarWhenPushed(true);
    present(navigation, true);
}

void iPhoneRootViewController::presentAddressSearchViewController()
{
    platform::ViewController* made = StoryboardNames::viewController(
        StoryboardName::search, Constants::ViewControllerIdentifiers::AddressSearchNavigationViewController);
    auto* navigation = dynamic_cast<platform::NavigationController*>(made);
    // The storyboard has to deliver a navigation controller with the address search as its first
    // screen. Anything else is deleted here, since nothing else owns it yet, and the tap has no
    // effect.
    if (!navigation || navigation->viewControllers().isEmpty()
        || !dynamic_cast<AddressSearchViewController*>(navigation->viewControllers().first())) {
        delete made;
        return;
    }
    present(navigation, true);
}

void iPhoneRootViewController::presentSavedSearches()
{
    platform::NavigationController* navigation = Storyboard::Instantiate::SavedSearchesNavigationController();
    auto* list = navigation && !navigation->viewControllers().isEmpty()
        ? dynamic_cast<SavedSearchesTableViewController*>(navigation->viewControllers().first())
        : nullptr;
    // Null both when no navigation controller was made and when its first screen is of another
    // class. Deleting a null pointer does nothing, so one branch serves the two cases.
    if (!list) {
        delete navigation;
        return;
    }
    list->delegate = this;
    present(navigation, true);
}

void iPhoneRootViewController::dismissSearchView()
{
    QPointer<iPhoneRootViewController> self(this);
    auto next = [self] {
        if (!self || !self->m_afterSearchView)
            return;
        platform::ViewController* screen = self->m_afterSearchView;
        // Cleared before the screen is presented: from then on it is no longer waiting, and
        // neither the destructor nor a later `presentAfterSearchView` may delete it.
        self->m_afterSearchView = nullptr;
        self->present(screen, true);
    };
    // The waiting screen is presented from the dismissal's completion, because this screen cannot
    // present another while the form is still up. The base class is named in full since the
    // `dismiss` overloads of this class hide its own.
    if (presentedViewController())
        platform::ViewController::dismiss(true, next);
    else
        next();
}

void iPhoneRootViewController::presentAfterSearchView(platform::ViewController* screen)
{
    if (!screen)
        return;
    if (!presentedViewController()) {
        present(screen, true);
        return;
    }
    // Only one screen waits at a time: a newer one replaces the older, which is deleted here. A
    // waiting screen belongs to this object until it is presented.
    delete m_afterSearchView.data();
    m_afterSearchView = screen;
}

// ---- Search definition

void iPhoneRootViewController::searchViewControllerDidDefineSearch(
    std::shared_ptr<SearchModel> search, bool isDirty, bool showZarHud, std::function<void(bool)> completion)
{
    // As in `presentSearchView`, an absent completion must arrive as an empty one: the other
    // overload takes that as the sign to show its own failure alert.
    Outcome heard;
    if (completion)
        heard = [completion](bool defined, const platform::Error&) { completion(defined); };
    searchViewControllerDidDefineSearch(std::move(search), isDirty, showZarHud, std::move(heard));
}

void iPhoneRootViewController::searchViewControllerDidDefineSearch(
    std::shared_ptr<SearchModel> search, bool isDirty, bool showZarHud, Outcome completion)
{
    PropertiesTableViewController* list = propertiesTableViewController();
    // Leaves before the serial number is raised or the running request is cancelled, so a
    // definition that is already loading goes on undisturbed.
    if (!search || !list) {
        if (completion)
            completion(false, platform::Error());
        return;
    }
    // From here on the screen has a search of its own: the default search is no longer fetched,
    // and a failure of that fetch is no longer shown.
    m_searchHandedOver = true;
    m_viewModel.setSearchMode(search);
    // Drops the page request of the search before. A reply that still gets through is caught by
    // the serial number further down.
    list->viewModel()->cancelRequest();
    if (showZarHud)
        ZarHUD::sharedHUD().show();
    list->canShowEmptyScreen = true;
    canShowEmptyScreen = true;
    searchIsInProgress = true;
    SearchModelManager& manager = SearchModelManager::sharedManager();
    // The two flags are set as opposites: a dirty search asks for its reports to be refreshed, a
    // clean one for them to be loaded.
    manager.shouldRefreshMarketReports = isDirty;
    manager.shouldLoadMarketReports = !isDirty;
    if (search->sort())
        list->updateFloatingButtonForSort(*search->sort());
    list->shouldTryToLoadNewPage = true;
    list->viewModel()->displayingAnnotationGroup = false;
    // Tells the replies apart. If definition 2 starts while 1 is loading, the member stands at 2;
    // the late reply of 1 still carries 1, differs from it and changes nothing on screen.
    const quint64 serial = ++m_definitionSerial;
    // A search with no sort of its own is loaded in the manager's current order.
    const PropertySortingKey sort = search->sort() ? *search->sort() : manager.currentSort();
    // Only definitions without a caller's completion get the screen's own failure alert: a caller
    // that passes one owns its prompt.
    const bool ownsPrompt = !completion;
    QPointer<iPhoneRootViewController> self(this);
    QPointer<PropertiesTableViewController> weakList(list);
    list->viewModel()->retrievePage(1, sort, search,
        [self, weakList, search, isDirty, showZarHud, serial, ownsPrompt, completion](
            APIResponse<SearchResults> response) {
            if (!self || !weakList) {
                if (completion)
                    completion(false, platform::Error());
                return;
            }
            // A newer definition replaced this one: it alone decides the HUD, the paging and the alerts.
            if (serial != self->m_definitionSerial) {
                // An overtaken definition is reported as defined, not as failed, so its caller
                // puts up no failure prompt for a search that has been replaced.
                if (completion)
                    completion(true, platform::Error());
                return;
            }
            self->searchIsInProgress = false;
            if (const platform::Error* error = response.errorIfFailed()) {
                weakList->shouldTryToLoadNewPage = false;
                const platform::Error failure = *error;
                // The alert waits until the overlay has gone. A caller with a completion hears of
                // the failure at once and this alert is left out, so the user does not get two
                // prompts for one failure.
                ZarHUD::sharedHUD().hide(true, [self, search, isDirty, ownsPrompt, failure](bool) {
                    if (self && ownsPrompt)
                        self->defineSearchDidFail(search, isDirty, failure);
                });
                if (completion)
                    completion(false, failure);
                return;
            }
            const SearchResults& results = response.value();
            self->sortButtonEnabled = true;
            weakList->setTotalPages(results.totalPages);
            // Kept on the screen as well as in the list, because `swapTo` hands the total out
            // again when the list tab is shown.
            self->totalNumberOfSearchResults = results.total;
            weakList->updateResultsCount(results.total);
            PropertiesMapViewController* map = self->propertiesMapViewController();
            if (map)
                map->updateResultsCount(results.total);
            const std::shared_ptr<SearchModel> shown = self->m_viewModel.searchModel();
            weakList->updateFloatingButtonForSort(
                shown && shown->sort() ? *shown->sort() : SearchModelManager::sharedManager().currentSort());
            if (MarketReportsMainViewController* charts = self->chartsMainViewController())
                charts->checkForChartUpdates(search);
            self->m_container->updateProperties(results.properties);
            // With a map screen, its own fetch of the property list starts here and the overlay is
            // left alone. Only without a map does this method hide the overlay itself.
            if (map) {
                map->didLoadCompletePropertyList = false;
                map->fetchPropertyList(search, false);
            } else if (showZarHud) {
                ZarHUD::sharedHUD().hide(true);
            }
            self->checkForPushNotificationPermissions();
            if (completion)
                completion(true, platform::Error());
        });
}

void iPhoneRootViewController::defineSearchDidFail(
    std::shared_ptr<SearchModel> search, bool isDirty, const platform::Error& error)
{
    if (!DeviceManager::sharedInstance().iPhone())
        return;
    AlertController* alert = unableToLoadAlert(error);
    QPointer<iPhoneRootViewController> self(this);
    // The search is defined again without a completion, so another failure comes back to this same
    // alert.
    auto again = [self, search, isDirty] {
        if (self)
            self->searchViewControllerDidDefineSearch(search, isDirty);
    };
    // Cancel does not give the search up: `retryLater` keeps it for a better moment. Retry runs it
    // at once.
    alert->addAction(std::make_shared<AlertAction>(
        QStringLiteral("Cancel").toUpper(), AlertActionStyle::destructive, [self, again](AlertAction&) {
            if (self)
                self->retryLater(again);
        }));
    alert->addAction(std::make_shared<AlertAction>(
        QStringLiteral("Retry").toUpper(), AlertActionStyle::preferred, [again](AlertAction&) { again(); }));
    // The search form may still be up at this point, in which case the alert waits for it to
    // close.
    presentAfterSearchView(alert);
}

void iPhoneRootViewController::retryLater(std::function<void()> again)
{
    // Offline: at the next change to online; online: the next time the list is shown (after what
    // the list already waited to do then). Each handler runs once and clears itself.
    QPointer<iPhoneRootViewController> self(this);
    // Either sign of being offline is enough. The retry is then tied to the connection rather than
    // to the list.
    if (currentlyOffline() || !DeviceReachability::isOnline()) {
        connectionEstablishedHandler = [self, again] {
            again();
            if (self)
                self->connectionEstablishedHandler = nullptr;
        };
        return;
    }
    PropertiesTableViewController* list = propertiesTableViewController();
    if (!list)
        return;
    QPointer<PropertiesTableViewController> weakList(list);
    // The handler already set is kept inside the new one, so two retries asked for before the list
    // is shown again both run, the newer one first.
    std::function<void()> earlier = list->viewReappearedHandler;
    list->viewReappearedHandler = [weakList, again, earlier] {
        again();
        if (earlier)
            earlier();
        if (weakList)
            weakList->viewReappearedHandler = nullptr;
    };
}

void iPhoneRootViewController::fetchInitialSearchModelDidFail(const platform::Error& error)
{
    // The default search is only a start: once the user (or a link) has defined a search, its failure
    // is nobody's concern, and fetching it again would throw the user's search away.
    if (m_searchHandedOver)
        return;
    QPointer<iPhoneRootViewController> self(this);
    // The flag is read when the closure runs, not when it is made. The user may define a search
    // while the alert is up or while the retry waits for a connection, and that search must not be
    // replaced.
    auto fetchAgain = [self] {
        if (self && !self->m_searchHandedOver)
            self->m_viewModel.fetchDefaultSearchModel();
    };
    ZarHUD::sharedHUD().hide(true, [self, fetchAgain, error](bool) {
        // Asked again because hiding the overlay takes time, and a search may have been defined in
        // between.
        if (!self || self->m_searchHandedOver || !DeviceManager::sharedInstance().iPhone())
            return;
        AlertController* alert = unableToLoadAlert(error);
        alert->addAction(std::make_shared<AlertAction>(
            QStringLiteral("Cancel").toUpper(), AlertActionStyle::destructive, [self, fetchAgain](AlertAction&) {
                if (self)
                    self->retryLater(fetchAgain);
            }));
        alert->addAction(std::make_shared<AlertAction>(
            QStringLiteral("Retry").toUpper(), AlertActionStyle::preferred, [fetchAgain](AlertAction&) { fetchAgain(); }));
        self->presentAfterSearchView(alert);
    });
}

void iPhoneRootViewController::networkStatusChanged(const platform::Notification* notification)
{
    if (!DeviceReachability::isOnline()) {
        // Further pages cannot be loaded offline. Coming back online does not turn paging on in
        // this method; the next search definition does.
        if (PropertiesTableViewController* list = propertiesTableViewController())
            list->shouldTryToLoadNewPage = false;
        ZarHUD::sharedHUD().hide(true);
    } else if (connectionEstablishedHandler) {
        // The handler clears itself; a copy keeps it alive while it runs.
        const std::function<void()> handler = connectionEstablishedHandler;
        handler();
    }
    VeltmoorViewController::networkStatusChanged(notification);
}

// ---- Saving

SavedSearchBar* iPhoneRootViewController::savedSearchBar()
{
    // The bar is made on the first read and then reused. Several methods call this instead of
    // reading the member, so the bar may come into being through any of them.
    if (m_savedSearchBar)
        return m_savedSearchBar;
    // The room between the left margin and the buttons at the right, not allowed to fall below
    // zero: before the bar has its layout, the buttons' left edge can be smaller than the two
    // margins together.
    const double width = std::max(0.0,
        ViewControllerExtension::rightBarButtonItemsMinX(this) - 8 - ViewControllerExtension::trailing);
    // As tall as the bar's row of buttons: the bar is made before its navigation bar has been laid out, and the
    // height it had then (a new widget's 30 points) left the name too little room for its second line, which
    // ran into the status line below it.
    SavedSearchBar* bar = SavedSearchBar::loadFromNib(QRectF(8, 0, width, platform::NavigationBar::barHeight));
    bar->delegate = this;
    QPointer<iPhoneRootViewController> self(this);
    bar->reloadClosure = [self] {
        if (!self)
            return;
        // A tap while the menu drops or folds is kept for its end (a second one takes it back): the bar dropped
        // it, and a user who tapped it as the menu folded saw nothing come.
        if (self->m_showMenuAnimating) {
            self->m_menuToggleWaiting = !self->m_menuToggleWaiting;
            return;
        }
        // Passing `m_showMenu` asks for just the state that `showSearchMenu` accepts next, which
        // makes a tap on the bar a toggle.
        self->showSearchMenu(self->m_showMenu);
    };
    bar->setSavedSearchNameTo(QStringLiteral("MY NEW SEARCH"));
    m_savedSearchBar = bar;
    return bar;
}

void iPhoneRootViewController::reloadNavBar()
{
    // The choice rests on the view model alone. Whoever changes the search, its name or its state
    // calls this afterwards and need not know which buttons are on show.
    if (m_viewModel.canSaveModel())
        showSaveButton(true);
    else
        showUserIconButton();
}

void iPhoneRootViewController::showUserIconButton()
{
    platform::NavigationItem* item = navigationItem();
    if (!item)
        return;
    // The account button is made once and owned by this screen, so it outlives the lists of
    // buttons it is put into.
    if (!m_accountButton) {
        QPointer<iPhoneRootViewController> self(this);
        m_accountButton = ViewControllerExtension::accountsBarButton([self] {
            if (self)
                self->accountsViewButtonTapped();
        });
        m_accountButton->setParent(this);
    } else if (auto* button = qobject_cast<platform::Button*>(m_accountButton->customView())) {
        // The button kept from before shows the user's picture as it is now (a new one after a profile save).
        button->setImage(ViewControllerExtension::currentUserPicture(), platform::ControlState::normal);
    }
    item->setRightBarButtonItems({ m_accountButton });
    m_saveButtonShown = false;
}

void iPhoneRootViewController::showSaveButton(bool show)
{
    platform::NavigationItem* item = navigationItem();
    if (!item)
        return;
    // Makes the account button if there is none yet and refreshes its picture. It also sets the
    // bar to the plain look, which the rest of this method replaces.
    showUserIconButton();
    QList<platform::BarButtonItem*> items;
    // `show` decides whether the account button is in the list; SAVE is added to it in either
    // case.
    if (show)
        items << m_accountButton;
    QPointer<iPhoneRootViewController> self(this);
    items << ViewControllerExtension::saveBarButton([self](platform::Button* button) {
        button->setAccessibilityIdentifier(QStringLiteral("saveSearchButton"));
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [self](platform::Control*) {
                if (self)
                    self->saveButtonTouched();
            },
            button);
    });
    item->setRightBarButtonItems(items);
    m_saveButtonShown = true;
}

void iPhoneRootViewController::saveButtonTouched()
{
    showSearchMenu(false);
    if (m_container)
        m_container->showSortPanel(false);
    // An unnamed search has no saved search to overwrite, so the user is asked for a name straight
    // away. A named one gets the choice between overwriting and saving as new.
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed)
        requestSaveCurrentSearchAsNewSearch();
    else
        presentSavePrompt();
}

void iPhoneRootViewController::presentSavePrompt()
{
    QPointer<iPhoneRootViewController> self(this);
    AlertController* alert = SearchTableViewController::SavePrompt(
        m_viewModel.searchModel().get(),
        [self] {
            if (!self)
                return;
            // Read again at the moment of the choice, as the current search may have changed while
            // the prompt was open. Without a name there is nothing to overwrite.
            const std::shared_ptr<SearchModel> search = self->m_viewModel.searchModel();
            if (!search || !search->name())
                return;
            const QString name = *search->name();
            const std::optional<QList<ChartSelectionElement>> charts
                = SearchTableViewController::ChartsForOverwrite(*search, self->allCurrentCharts);
            self->m_viewModel.overwriteCurrentSearchAndDismiss(charts, [self, name, search](bool ok, const platform::Error& failure) {
                if (!self)
                    return;
                if (!ok) {
                    self->presentAfterSearchView(Constants::FailureAlert(failure));
                    return;
                }
                // An earlier save of this search may have stored the criteria but not the report.
                // The overwrite has now completed it, so the mark is taken away; a mark for
                // another search stays.
                SearchModelManager& manager = SearchModelManager::sharedManager();
                if (manager.awaitsReport(*search))
                    manager.savedSearchAwaitingReport.reset();
                self->saveSucceeded(name, false);
            });
        },
        [self] {
            if (self)
                self->requestSaveCurrentSearchAsNewSearch();
        });
    alert->setVisualStyle(Constants::sharedAlertVisualStyle());
    present(alert, true);
}

void iPhoneRootViewController::requestSaveCurrentSearchAsNewSearch()
{
    // The search form can have a name entry of its own. While that one is open, no second entry is
    // put up here.
    if (mainSearchContainer && mainSearchContainer->textInputViewController)
        return;
    // The checks come before the entry is made: the user should not type a name that cannot be
    // stored for want of a connection or a login.
    if (!DeviceReachability::isOnline()) {
        ViewControllerExtension::presentConnectionErrorNotification(this);
        return;
    }
    if (UserManager::sharedManager().currentUserRole() == Role::Unknown) {
        ViewControllerExtension::loginPrompt(this, QStringLiteral("Please log in to save search filters."));
        return;
    }
    if (m_textInput)
        return;
    auto* input = new TextInputViewController;
    input->presentedInModal = false;
    input->emptySaveErrorMessage = QStringLiteral("Please name your search.");
    input->setDelegate(this);
    m_textInput = input;
    // The entry is a child laid over this view, not a presented screen, so
    // `presentedViewController` does not report it and `viewWillLayoutSubviews` has to keep it in
    // size and on top.
    addChild(input);
    input->view()->setFrame(view()->bounds());
    view()->addSubview(input->view());
    input->view()->raise();
    input->didMove(this);
    // The navigation bar is not part of this view and is not covered by the entry, so its controls
    // are switched off separately until the entry is removed.
    enableNavigationBar(false);
}

void iPhoneRootViewController::removeTextInputViewController()
{
    if (TextInputViewController* input = m_textInput) {
        input->removeFromParent();
        input->view()->removeFromSuperview();
    }
    m_textInput = nullptr;
    enableNavigationBar(true);
}

void iPhoneRootViewController::enableNavigationBar(bool enable)
{
    if (m_savedSearchBar)
        m_savedSearchBar->setUserInteractionEnabled(enable);
    if (platform::NavigationItem* item = navigationItem())
        for (platform::BarButtonItem* button : item->rightBarButtonItems())
            button->setEnabled(enable);
}

void iPhoneRootViewController::textInputViewControllerCancelButtonTapped(TextInputViewController*)
{
    removeTextInputViewController();
}

void iPhoneRootViewController::textInputViewController(
    TextInputViewController*, const QString& title, const std::optional<QString>&)
{
    removeTextInputViewController();
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search)
        return;
    // The name shows only once stored: a failed save gives the search its former name back.
    const std::optional<QString> formerName = search->name();
    const std::optional<PropertySortingKey> formerSort = search->sort();
    m_viewModel.setSearchModelTitle(title);
    QPointer<iPhoneRootViewController> self(this);
    // An unnamed search already has a state on the service, so its first save writes name and
    // criteria into that one. A named search is saved as a new one, and the saved search it came
    // from is left as it was.
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed) {
        m_viewModel.overwriteCurrentSearchAndDismiss(allCurrentCharts, [self, search, formerName, title](bool ok, const platform::Error& failure) {
            if (!self)
                return;
            if (!ok) {
                search->name() = formerName;
                self->presentAfterSearchView(Constants::FailureAlert(failure));
                return;
            }
            self->saveSucceeded(title, false);
        });
        return;
    }
    // There are three outcomes: `stateSaved` false means nothing was stored; `stateSaved` true
    // with `ok` false means the search was stored but its report failed; both true means all of it
    // was stored.
    m_viewModel.saveCurrentSearchAsNewSearch(allCurrentCharts,
        [self, search, formerName, formerSort, title](bool ok, bool stateSaved, const platform::Error& failure) {
            if (!self)
                return;
            if (!stateSaved) {
                // Nothing was made on the server: the search is as it was.
                search->name() = formerName;
                search->setSort(formerSort);
                self->presentAfterSearchView(Constants::FailureAlert(failure));
                return;
            }
            // The saved search exists; a report that failed leaves it modified, so SAVE stays and
            // OVERWRITE completes it later, over this saved search.
            SearchModelManager& manager = SearchModelManager::sharedManager();
            if (ok)
                manager.savedSearchAwaitingReport.reset();
            else
                manager.savedSearchAwaitingReport = search->searchId();
            // A missing report is passed on as dirty: the search stays modified and `reloadNavBar`
            // can go on offering SAVE. A complete save passes false.
            self->dismiss(!ok, [self, title, ok, failure](bool defined) {
                if (!self || !defined)
                    return;
                SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
                // Clean only when the report was stored too. The name is shown in both cases,
                // because the saved search exists in both.
                if (ok)
                    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
                self->didLoadSearchWithName(title);
                // After the closing of the search interface, which follows this completion.
                if (!ok)
                    QTimer::singleShot(0, self, [self, failure] {
                        if (self)
                            self->presentAfterSearchView(Constants::FailureAlert(failure));
                    });
            });
        });
}

void iPhoneRootViewController::saveSucceeded(const QString& name, bool reload)
{
    Q_UNUSED(reload);
    QPointer<iPhoneRootViewController> self(this);
    // Naming or overwriting a search does not change its results, so the form is closed without
    // loading them again.
    dismissAfterSave(false, [self, name](bool done) {
        if (!self || !done)
            return;
        SearchModelManager& manager = SearchModelManager::sharedManager();
        manager.currentSearchIsUnnamed = false;
        manager.currentSearchState = SearchState::clean;
        self->didLoadSearchWithName(name);
    });
}

void iPhoneRootViewController::dismissAfterSave(bool asDirty, std::function<void(bool)> completion)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search) {
        if (completion)
            completion(false);
        return;
    }
    search->setIsModified(asDirty);
    // The completion runs here, before the form closes. `saveSucceeded` uses it to set the flags
    // and the name, so they are already right when the bar is told of the closing.
    if (completion)
        completion(true);
    searchInterfaceWillDisappear();
    SearchModelManager::sharedManager().updateCurrentSearch(search);
    dismissSearchView();
}

void iPhoneRootViewController::clearCharts()
{
    // Empties the selection but leaves it set. `swapTo` fills only a selection that is absent, so
    // a cleared one stays empty when the charts are first shown.
    if (allCurrentCharts)
        allCurrentCharts->clear();
    if (MarketReportsMainViewController* charts = chartsMainViewController())
        charts->clearCharts();
}

// ---- Saved-search bar and delegates

void iPhoneRootViewController::searchInterfaceWillDisappear()
{
    // Only an open bar is told that its interface has closed, so the saving and the loading paths
    // can each call this without agreeing which of them goes first.
    if (m_savedSearchBar && m_savedSearchBar->searchInterfaceState == SavedSearchBar::SearchInterfaceState::open)
        m_savedSearchBar->closeDidComplete();
}

void iPhoneRootViewController::didModifySearch()
{
    // The bar is marked first; then the buttons are chosen anew, which brings SAVE in if the view
    // model finds something to save.
    savedSearchBar()->searchDidBecomeDirty();
    reloadNavBar();
}

void iPhoneRootViewController::didLoadSearchWithName(const QString& name, bool showSaveButton)
{
    Q_UNUSED(showSaveButton);
    savedSearchBar()->setSavedSearchNameTo(name);
    reloadNavBar();
}

void iPhoneRootViewController::didChangeSearchNameTo(const QString& name)
{
    didLoadSearchWithName(name);
}

QString iPhoneRootViewController::barTitle() const
{
    // Reads the member instead of calling `savedSearchBar()`, so asking for the title does not
    // make the bar. Before it exists the title is empty.
    return m_savedSearchBar ? m_savedSearchBar->name() : QString();
}

void iPhoneRootViewController::savedSearchBarShouldOpen(Outcome completion)
{
    presentSearchView(std::move(completion));
}

void iPhoneRootViewController::savedSearchBarOpenDidFail(const platform::Error& error)
{
    present(Constants::FailureAlert(error), true);
}

void iPhoneRootViewController::savedSearchBarShouldCloseWithPrompt()
{
    SearchTableViewController* form = mainSearchContainer ? mainSearchContainer->searchTableController() : nullptr;
    if (!form)
        return;
    // The same choice as in `saveButtonTouched`, but put to the form: while it is open, the
    // criteria to be saved are those of the copy it edits.
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed)
        form->requestSaveCurrentSearchAsNewSearch();
    else
        form->presentSavePrompt();
}

void iPhoneRootViewController::dismiss(bool asDirty, std::function<void(bool)> completion)
{
    Outcome heard;
    if (completion)
        heard = [completion](bool defined, const platform::Error&) { completion(defined); };
    dismiss(asDirty, std::move(heard));
}

void iPhoneRootViewController::dismiss(bool asDirty, Outcome completion)
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search)
        return;
    // Stays set until the reply has been handled, whether it brought results or a failure.
    setPerformingSearch(true);
    QPointer<iPhoneRootViewController> self(this);
    // The completion passed here is never empty, so the definition shows no alert of its own and
    // leaves the prompt to `dismissDidFail`.
    searchViewControllerDidDefineSearch(
        search, asDirty, true, [self, search, asDirty, completion](bool ok, const platform::Error& failure) {
            if (!self)
                return;
            if (ok) {
                // The order matters: the modified flag first, then the caller's completion with
                // its own flags and the name, and only then the closing of bar and form. The bar's
                // buttons are thus chosen from the finished state. After a failure none of this
                // happens and the form stays open.
                search->setIsModified(asDirty);
                if (completion)
                    completion(true, platform::Error());
                self->searchInterfaceWillDisappear();
                SearchModelManager::sharedManager().updateCurrentSearch(search);
                self->dismissSearchView();
            } else {
                self->dismissDidFail(asDirty, failure, completion);
            }
            self->setPerformingSearch(false);
        });
}

void iPhoneRootViewController::dismissDidFail(bool isDirty, const platform::Error& error, Outcome completion)
{
    QPointer<iPhoneRootViewController> self(this);
    // While the form is up it covers this screen, so the failure has to be presented by the form.
    platform::ViewController* host = presentedViewController() ? presentedViewController() : this;
    ViewControllerExtension::presentLoadFailureNotification(
        host, error,
        [self, isDirty, completion] {
            // A retry carries the same completion on. The caller hears of a failure only when the
            // user gives up, not after each failed attempt.
            if (self)
                self->dismiss(isDirty, completion);
        },
        [completion, error] {
            if (completion)
                completion(false, error);
        });
}

void iPhoneRootViewController::didLoadSavedSearch(std::shared_ptr<SearchModel> model)
{
    if (!model)
        return;
    // The manager and the view model both need the loaded search before `dismiss` runs, as that
    // takes its search from the view model.
    SearchModelManager::sharedManager().updateCurrentSearch(model);
    m_viewModel.setSearchMode(model);
    if (!model->name())
        return;
    const QString name = *model->name();
    QPointer<iPhoneRootViewController> self(this);
    // Loaded as not dirty, since the criteria are those just stored. The completion then marks the
    // search as named and clean, which `reloadNavBar` depends on.
    dismiss(false, [self, name](bool ok) {
        if (!self || !ok)
            return;
        SearchModelManager& manager = SearchModelManager::sharedManager();
        manager.currentSearchIsUnnamed = false;
        manager.currentSearchState = SearchState::clean;
        if (PropertiesTableViewController* list = self->propertiesTableViewController())
            list->resetTopView();
        self->showTabBarView(true);
        self->didLoadSearchWithName(name);
        self->searchInterfaceWillDisappear();
    });
}

void iPhoneRootViewController::didDeleteCurrentSearch()
{
    const std::shared_ptr<SearchModel> search = m_viewModel.searchModel();
    if (!search)
        return;
    // The criteria stay on screen, but nothing of them is saved any more: a later SAVE asks for a name
    // and makes a new saved search, never writing to the one that is gone.
    SearchModelManager& manager = SearchModelManager::sharedManager();
    manager.currentSearchIsUnnamed = true;
    search->name() = std::nullopt;
    search->setIsModified(true);
    didLoadSearchWithName(QStringLiteral("MY NEW SEARCH"));
    didModifySearch();
    // The deleted state cannot be written to again; a fresh unsaved state of the service takes its
    // place, so the save of an unnamed search has a state of this user to write the criteria into.
    const qint64 deletedId = search->searchId();
    QPointer<iPhoneRootViewController> self(this);
    APIClient::sharedClient().createNewDefaultSearch([self, search, deletedId](
                                                         APIResponse<std::shared_ptr<SearchModel>> response) {
        const std::shared_ptr<SearchModel>* fresh = response.valueIfSuccess();
        // The reply is used only while the search still carries the deleted id. If it was given
        // another one meanwhile, for example by a save, the fresh id must not overwrite that;
        // after a failure the search is left as it is.
        if (!self || !fresh || !*fresh || search->searchId() != deletedId)
            return;
        search->setSearchId((*fresh)->searchId());
    });
}

void iPhoneRootViewController::createNewSearch(Outcome completion)
{
    QPointer<iPhoneRootViewController> self(this);
    SearchModelManager::sharedManager().generateNewDefaultSearchFor(
        this, completion, [self, completion](const std::shared_ptr<SearchModel>& search) {
            // The new search is put in place and the old charts are cleared before `dismiss`,
            // which loads whatever search the view model holds by then.
            SearchModelManager::sharedManager().updateCurrentSearch(search);
            self->m_viewModel.setSearchMode(search);
            self->clearCharts();
            if (PropertiesTableViewController* list = self->propertiesTableViewController())
                list->resetTopView();
            self->showTabBarView(true);
            self->didLoadSearchWithName(QStringLiteral("MY NEW SEARCH"));
            // Passed on as dirty, because a new search has not been saved under any name and has
            // to count as modified.
            self->dismiss(true, completion);
        });
}

// ---- Events

bool iPhoneRootViewController::handleUniversalLink(const UniversalLink& link)
{
    // An open account panel would cover the screen the link leads to, so it is closed first and
    // the link is still followed. If the main window has the keys but this screen is in no window,
    // the link is turned down.
    AppDelegate* delegate = appDelegate();
    if (delegate && delegate->accountsWindow() && delegate->accountsWindow()->isKeyWindow()) {
        dismissAccounts();
    } else if (delegate && delegate->mainWindow() && delegate->mainWindow()->isKeyWindow() && !viewWindow()) {
        return false;
    }
    if (!link.entity)
        return false;
    // The link's type alone is not enough: the entity has to hold the matching object as well. The
    // result tells the caller whether a screen was really pushed.
    switch (link.type) {
    case UniversalLink::UniversalLinkType::Building:
        return link.entity->building() && presentBuildingView(link.entity->building());
    case UniversalLink::UniversalLinkType::Listing:
        return link.entity->property() && presentListingView(link.entity->property());
    }
    return false;
}

bool iPhoneRootViewController::presentListingView(std::shared_ptr<Property> property)
{
    // The detail screen is pushed, not presented, so without a navigation controller there is no
    // way to show it and the answer is false.
    platform::NavigationController* navigation = navigationController();
    if (!navigation || !property)
        return false;
    auto* screen = StoryboardNames::storyboard(StoryboardName::property)
                       .instantiateViewController<ListingTableViewController>(
                           Constants::ViewControllerIdentifiers::ListingTableViewController);
    if (!screen)
        return false;
    screen->setHidesBottomBarWhenPushed(true);
    // Handed over before the push, so the screen has its listing by the time its view loads.
    screen->property = std::move(property);
    screen->parentVC = this;
    navigation->pushViewController(screen, true);
    return true;
}

bool iPhoneRootViewController::presentBuildingView(std::shared_ptr<Building> building)
{
    platform::NavigationController* navigation = navigationController();
    if (!navigation || !building)
        return false;
    BuildingTableViewController* screen = Storyboard::Instantiate::BuildingInfoTableVCWithPrefetchedBuilding(this, building);
    if (!screen)
        return false;
    navigation->pushViewController(screen, true);
    return true;
}

void iPhoneRootViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    VeltmoorViewController::prepare(segue, sender);
    if (segue.identifier() != Constants::SegueIdentifier::ShowPropertyInfo)
        return;
    auto* detail = dynamic_cast<ListingTableViewController*>(segue.destination());
    // The sender has to carry a shared pointer to the property. With any other sender the
    // destination is left as the segue made it.
    if (!detail || !sender.canConvert<std::shared_ptr<Property>>())
        return;
    const std::shared_ptr<Property> property = sender.value<std::shared_ptr<Property>>();
    if (!property)
        return;
    detail->property = property;
    detail->parentVC = this;
    detail->setHidesBottomBarWhenPushed(true);
}

void iPhoneRootViewController::checkForPushNotificationPermissions()
{
    QPointer<iPhoneRootViewController> self(this);
    // Called after each successful definition, so the flag keeps the request from coming up again
    // with every search. A destroyed screen answers that the request was already made, which ends
    // the check.
    PushPermissionPrompt::checkForPushNotificationPermissions(
        this, [self] { return !self || self->notificationPermissionsRequested; },
        [self] {
            if (self)
                self->notificationPermissionsRequested = true;
        });
}

void iPhoneRootViewController::presentAlertPermissionsPrompt()
{
    PushPermissionPrompt::presentAlertPermissionsPrompt(this);
    // Set here as well, so that the check after the next search does not ask a second time.
    notificationPermissionsRequested = true;
}

// ---- Accounts panel

void iPhoneRootViewController::accountsViewButtonTapped()
{
    // The menu and the sort panel are folded first, so they are not found open when the panel
    // closes.
    showSearchMenu(false);
    if (m_container)
        m_container->showSortPanel(false);
    AppDelegate* delegate = appDelegate();
    platform::NavigationController* navigation = Storyboard::Instantiate::AccountsVC();
    auto* account = navigation && !navigation->viewControllers().isEmpty()
        ? dynamic_cast<AccountViewController*>(navigation->viewControllers().first())
        : nullptr;
    if (!account) {
        delete navigation;
        return;
    }
    account->rootViewController = this;
    // The panel gets a window of its own above the main one, transparent so that the results stay
    // visible around it.
    auto* window = new platform::Window;
    window->setBackgroundColor(Qt::transparent);
    if (delegate) {
        // The window before may still be there, for instance while it fades out. It is released
        // before the delegate is given the new one, whose place `dismissAccounts` will look in.
        if (platform::Window* previous = delegate->accountsWindow())
            previous->deleteLater();
        delegate->setAccountsWindow(window);
    }
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
}

void iPhoneRootViewController::dismissAccounts(std::function<void()> completion)
{
    AppDelegate* delegate = appDelegate();
    // Held weakly, because the window can be replaced and deleted while it fades.
    QPointer<platform::Window> window(delegate ? delegate->accountsWindow() : nullptr);
    auto finish = [window, completion](bool) {
        if (AppDelegate* app = appDelegate()) {
            // The keys go back to the main window only if no panel was opened again while this one faded: the new
            // panel keeps them (its Escape went to the window under it, where a tap beside it still closed it).
            const bool openedAgain = app->accountsWindow() && app->accountsWindow() != window;
            if (platform::Window* main = app->mainWindow(); main && !openedAgain)
                main->makeKeyAndVisible();
            // The delegate's entry is cleared only if it is still the faded window. If panel A
            // fades and B is opened meanwhile, the entry holds B: it stays, and only A is deleted.
            if (app->accountsWindow() == window)
                app->setAccountsWindow(nullptr);
        }
        if (window)
            window->deleteLater();
        if (completion)
            completion();
    };
    if (!window) {
        // With no panel open, the closing steps and the completion still run, after 250
        // milliseconds, as long as the fade takes. The timer hangs on the application, so they run
        // even if this screen is destroyed before.
        QTimer::singleShot(250, QCoreApplication::instance(), [finish] { finish(true); });
        return;
    }
    platform::animate(
        0.25,
        [window] {
            if (window)
                window->setAlpha(0);
        },
        finish);
}

bool iPhoneRootViewController::performEscapeKeyCommand()
{
    // The result tells whether the key was used. With no menu open it is free for others to act
    // on.
    if (!isSearchMenuOpen())
        return false;
    // While the menu is still moving, the key is taken but does nothing, since `showSearchMenu`
    // would turn the call away.
    if (!m_showMenuAnimating)
        showSearchMenu(false);
    return true;
}
