#pragma once

#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/Network/NoInternetView.h"
#include "Veltmoor/Search/SavedSearchBarManager.h"
#include "Veltmoor/ZarHUD/VeltmoorHUDViewController.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class InterfaceState;
class ModalViewController;
class PropertiesMapViewController;
class SearchMenuView;
class SearchTableViewController;
class TextInputViewController;


namespace platform {
class GestureRecognizer;
class GestureRecognizerDelegate;
class NavigationController;
class Notification;
class View;
class Window;
} // namespace platform

// The one screen of the tablet layout: five panes (map, analytics, inspector, full screen and the
// left pane) and the bar above them, each embedded by its segue, and the overlays the shell shares.
// The navigation manager drives it: every navigation request of the tablet ends in one of its
// operations. Until the first search is defined a white cover hides the panes and touches are
// refused.
class iPadContainerViewController : public platform::ViewController,
                                    public NavigationManager::Container,
                                    public UniversalLinkDelegate,
                                    public SavedSearchBarManager
{
    Q_OBJECT
public:
    // How long the start-up cover takes to fade out.
    static constexpr double opaqueOverlayFadeDuration = 0.6;
    // The left pane fades in as it expands and out before it collapses.
    static constexpr double leftPaneExpandDuration = 0.3;
    static constexpr double leftPaneCollapseDuration = 0.15;
    // The map, analytics and inspector panes slide out for compare and my listings and back.
    static constexpr double paneSlideDuration = 0.5;
    // Back home, the results list's sort button fades in to its resting alpha.
    static constexpr double sortButtonFadeDuration = 0.2;
    static constexpr double sortButtonAlpha = 0.67;

    explicit iPadContainerViewController(QObject* parent = nullptr);
    ~iPadContainerViewController() override;

    // ---- The panes and the bar, as their embed segues stored them (none when missing) ----
    MapPaneContainerViewController* mapPaneViewController() const { return m_mapPane; }
    AnalyticsContainerViewController* analyticsPaneViewController() const { return m_analyticsPane; }
    // The inspector pane itself; `inspectorViewController()` answers the screen it shows.
    InspectorViewController* inspectorPaneViewController() const { return m_inspectorPane; }
    FullscreenContainerViewController* fullscreenViewController() const { return m_fullscreenPane; }
    LeftPaneContainerViewController* leftPaneViewController() const { return m_leftPane; }
    iPadNavigationBar* navigationBar() const { return m_navigationBar; }

    // The views the panes and the bar are embedded in.
    platform::View* inspectionContainer = nullptr;
    platform::View* mapContainer = nullptr;
    platform::View* analyticsContainer = nullptr;
    platform::View* fullscreenContainer = nullptr;
    platform::View* leftPaneContainer = nullptr;
    platform::View* navBarContainer = nullptr;

    // ---- The geometry the layout for a navigation state moves ----
    // The left pane is collapsed (no width) while its width constraint is active and spans the map
    // and analytics panes while its leading constraint is.
    bool leftPaneContainerWidthConstraintActive = true;
    bool leftPaneContainerLeadingConstraintActive = false;
    // Offsets of the map and analytics panes' leading edges and of the inspector pane's trailing edge.
    double mapContainerLeadingConstraint = 0;
    double analyticsContainerLeadingConstraint = 0;
    double inspectionContainerTrailingConstraint = 0;

    // ---- Overlays and state the shell shares ----
    // The modal backdrop: hidden at alpha 0 until a modal is shown over the panes.
    platform::View* transparentOverlay() const { return m_transparentOverlay; }
    // The white start-up cover, on top until the first search is defined; none once it has faded.
    platform::View* opaqueOverlay() const { return m_opaqueOverlay; }
    bool currentlyOffline = false;
    // The offline banner: parked under the bar, hanging below it while the device is offline.
    NoInternetView* connectivityIndicator() const { return m_connectivityIndicator; }
    QRectF connectivityIndicatorFrame(bool shown) const;
    // Every reachability report: offline or unknown shows the banner; online runs the waiting retry
    // once, then hides the banner.
    void networkStatusChanged(const platform::Notification* notification);
    // The step to run again when the connection comes back; every layout for a state drops it.
    std::function<void()> connectionEstablishedHandler;
    // Run once when the results map reports that its camera came to rest.
    std::function<void()> mapAnimationCompletionHandler;
    bool sessionHasRequestedPushNotifications = false;
    // Made on first read: the white strip behind the status bar.
    platform::View* statusBarBgView();

    // ---- Start-up ----
    void configureTransparentOverlay();
    void addOpaqueOverlay();
    // Fades the cover out and drops it; nothing without a cover.
    void removeOpaqueOverlay();
    // Shows the panes' first screens: the market reports and the results map. Under the start-up
    // cover they are not seen, so while a display is still to draw the cover they are made and shown
    // once it has drawn it: the first frame costs only the container and its cover.
    void configureDefaultInterfaces();
    // Asks the server for a fresh default search and defines it through the navigation manager.
    // A failure offline shows the connection notice and runs the failed step again when the
    // connection returns; online it asks "Unable to load" with Retry (the failed step again) and
    // Cancel (the shell usable without a search, the analytics pane not).
    void fetchInitialSearchModel();
    void defineInitialSearchModel();

    // The shell turns only to the two landscapes.
    int supportedOrientations() const override;

    // ---- The embed segues: each stores its pane when the destination is of the expected kind ----
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    QWidget* embedContainer(const QString& segueIdentifier) override;

    // ---- The navigation manager's side ----
    bool isOffline() const override { return currentlyOffline; }
    iPadContainerViewController* containerViewController() override { return this; }
    QWidget* containerView() override;
    platform::ViewController* inspectorViewController() const override;
    void hideModalOverlay() override;
    void presentFailureAlert(std::function<void()> retry, const std::optional<QString>& retryText,
        std::function<void()> cancel, const std::optional<QString>& cancelText, const std::optional<QString>& title,
        const std::optional<QString>& message) override;

    // ---- The layout for a state: the left pane expanded for a full-screen state and collapsed
    // otherwise, the three panes slid out for compare and my listings and back for the rest, the
    // results map back in the map pane for the states that show it. Every switch ends editing and
    // drops a retry waiting for the connection. A nil state leaves the panes' layout as it is.
    void prepareForInterfaceState(InterfaceState& state) override;
    void prepareForInterfaceState(InterfaceState* state);
    // The small hooks: a screen pushed on or popped off the inspector pane, one pushed on the map
    // pane, and the bar's title; each does nothing without its pane or bar.
    void showInInspector(platform::ViewController* viewController) override;
    void dismissToPreviousInspectorView() override;
    void updateInterfaceForMapPaneNavigationTo(platform::ViewController* viewController) override;
    void updateInterfaceForNavigationTitle(const QString& title) override;

    // ---- The fills of a new state ----
    // The home state: the map first; the inspector, the analytics pane and the bar once the map has
    // come to rest (or the user goes on without the map). Without a current search one is fetched first.
    void updateInterfaceForDefaultState(
        InterfaceState& state, bool didDefineSearch = false, bool shouldUpdateWithoutSearchModel = false) override;
    void attemptSearchFetch(InterfaceState& state);
    void updateMapContainerForDefaultState(InterfaceState& state, bool didDefineSearch = false);
    void updateInspectorForDefaultState(InterfaceState& state, bool didDefineSearch = false);
    void updateAnalyticsContainerForDefaultState(InterfaceState& state, bool didDefineSearch = false);
    void updateNavigationBarForDefaultState(const InterfaceState& state, bool didDefineSearch = false);
    // The notifications question, at most once in this run.
    void checkForPushNotificationPermissions();
    // A listing: the map moves to it, then the inspector shows it (at once without a location).
    void updateInterfaceForProperty(std::shared_ptr<Property> property) override;
    void updateInterfaceForBuilding(std::shared_ptr<Building> building) override;
    void updateInterfaceForAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override;
    void updateInterfaceForContacts() override;
    void updateInterfaceForDiscussions(const ShortContact* selectedContact, std::shared_ptr<MessageContext> context,
        const ShortContact* newMessageTo) override;
    void updateInterfaceForNewMessageWith(const ShortContact& selectedContact, std::shared_ptr<MessageContext> context);
    void updateInterfaceForDiscussion(std::shared_ptr<Conversation> conversation);
    void updateInterfaceForCompare() override;
    void updateInterfaceForMyListings() override;
    // The tags state: the tags screen; where the chosen tags' items are; the list narrowed to a marker.
    void updateInterfaceForTagSelection() override;
    void updateInterfaceWithTaggedEntityLocations(std::shared_ptr<MapPropertyList> locations) override;
    void updateInterfaceForMultipleEntityAnnotationDetail(const QList<std::shared_ptr<MapPropertyItem>>& items) override;

    // ---- Back navigation: the state shown again from the screens it kept, once the map is back ----
    void returnToState(InterfaceState& state) override;
    void restoreCurrentState() override;

    // ---- Links: a listing or building link opens its detail state once the screen is cleared; true only
    // when it opened. A link before the start-up search is defined waits and opens right after it. ----
    bool handleUniversalLink(const UniversalLink& link) override;

    // ---- The search menu, the search form's hooks and saving the current search ----
    // True while the menu is closed (the next accepted request opens it); an opening in progress
    // refuses every request until its last slide ends.
    bool showMenu = true;
    bool showMenuAnimating = false;
    // Made on first read: the search drop-down, out of view above the top edge until it is shown.
    SearchMenuView* searchMenuView();
    // Opens (true) or closes (false) the menu: the four buttons slide from behind the bar one after
    // another over a white veil; a request that does not match the menu's state is ignored.
    void showSearchMenu(bool show);
    // Escape on a hardware keyboard closes the open search menu, as its close button does; with none open, the
    // inspector pane's screen, as the left button of its bar does (ADD TAG's close, Back).
    bool performEscapeKeyCommand() override;
    // The modal standing over the panes, which the keyboard takes for the screen on top.
    platform::ViewController* childShownOnTop() const override;
    // No keyboard stays up while the search form opens.
    void updateInterfaceForSearch();
    // The market-report pane drops its charts (the search form reset them).
    void clearCharts() override;
    std::optional<QList<ChartSelectionElement>> currentCharts() const override;
    // The saved-search bar follows the search form.
    void searchInterfaceWillDisappear() override;
    void didModifySearch() override;
    void didModifySearchCharts() override;
    void didLoadSearchWithName(const QString& name, bool showSaveButton = false) override;
    void didChangeSearchNameTo(const QString& name) override;
    // "SAVE SEARCH" for a named search: OVERWRITE, SAVE AS... (offered unless the search is saved
    // already and only its report is missing) and CANCEL. Nothing while an overwrite runs.
    void presentSavePromp() override;
    // An unnamed search: the search form in its bare saving mode, asking for a name at once.
    void saveButtonTouched(QObject* sender = nullptr) override;
    // SAVE AS...: the same form, naming a new saved search.
    void presentSearchTableViewController();
    // Writes the current search over its saved state; one at a time. A failure says so and changes
    // nothing; a success makes it the current search, named and clean.
    void overwriteSearchModel();
    bool isOverwriting() const { return m_overwriting; }
    void dismissAfterSave(std::shared_ptr<SearchModel> search, bool asDirty = false,
        std::function<void(bool)> completion = {});
    void dismissWithoutSave();
    // The saved-search bar closing with a prompt: handed to the search form in the inspector pane.
    void updateInterfaceForSaveSearchPrompt();
    void requestNameForNewSavedSearch();
    // ---- Modals over the dimmed panes, the progress card, sharing, the account window and the
    // chart reorder screen ----
    static constexpr double transparentOverlayFadeDuration = 0.3;
    static constexpr double modalFrameAnimationDuration = 0.3;
    static constexpr double hudFadeDuration = 0.3;
    static constexpr double chartReorderFadeDuration = 0.3;
    // The account window fades out a little faster than everything else.
    static constexpr double userModalFadeDuration = 0.25;
    platform::View* modalOuterBorder() const { return m_modalOuterBorder; }
    platform::View* modalMiddleBorder() const { return m_modalMiddleBorder; }
    platform::View* modalInnerBorder() const { return m_modalInnerBorder; }
    // The modal shown last, until the backdrop is hidden or tapped.
    ModalViewController* currentModalViewController() const;
    VeltmoorHUDViewController* currentHUDController() const;
    platform::ViewController* chartReorderViewController() const { return m_chartReorderViewController; }
    platform::Window* userModalWindow() const { return m_userModalWindow; }
    // The backdrop fades in above everything in the container's view, without a menu veil on it.
    void revealTransparentOverlay();
    // The backdrop fades out; at the end it is emptied of what it held then, and hidden unless a
    // modal came in meanwhile. The modal in hand is forgotten at once.
    void hideTransparentOverlay();
    // The screen in the standard frame (a screen that cannot be cancelled is not shown).
    void updateInterfaceForModal(platform::ViewController* viewController);
    // The stack in `frame`, or the standard frame; its first screen is the modal in hand.
    void updateInterfaceForModalIn(
        platform::NavigationController* navigationController, std::optional<QRectF> frame = std::nullopt);
    void updateInterfaceForTextInputModal(TextInputViewController* viewController);
    // The modal in hand moves (above the keyboard) with its ring.
    void updateInterfaceFor(const QRectF& newModalFrame);
    // Black, white and light-grey views behind the modal; only the grey 0.5-point ring shows.
    void addBorderToModal(const QRectF& modalFrame);
    // The share choices over the whole container, without an arrow.
    void updateInterfaceForEntitySharingWithController(const platform::services::ShareContent& content);
    // The account panel in a window of its own, made anew each time.
    void updateInterfaceForUserModal() override;
    void updateInterfaceToDismissUserModal() override;
    void updateInterfaceForChartReorderView(platform::ViewController* viewController);
    void updateInterfaceToDismissChartReorderView();
    // Whether the backdrop's tap may take a touch on `touchedView`: never on a modal or its ring.
    bool gestureRecognizer(platform::GestureRecognizer* recognizer, QWidget* touchedView) const;
    // The progress card in the middle, above everything; a card shown before goes at once.
    void presentHUD(VeltmoorHUDViewController* card);
    // The card fades out, then the completion runs; without a card ever shown, nothing happens.
    void removeHUD(std::function<void()> completion = {});
    // The navigation manager's modal requests end here.
    void presentModal(platform::ViewController* viewController, const QRectF& frame) override;
    void updateModalFrame(const QRectF& frame) override;
    void presentTextInputModal(platform::ViewController* viewController) override;
    void presentChartReorderInterface(platform::ViewController* viewController) override;
    void dismissChartReorderInterface() override;
    void presentSharingActivity(const platform::services::ShareContent& content) override;

    // ---- The requests of the tablet's screens (the navigation manager's side) ----
    platform::ViewController* leftPaneCurrentViewController() const override;
    void openDiscussion(std::shared_ptr<Conversation> conversation) override;
    void createNewDiscussion(const ShortContact* contact, std::shared_ptr<MessageContext> context,
        std::shared_ptr<Conversation> conversation) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closeInspectedScreenByEscape();
    void showDefaultInterfaces();
    // The panes' first screens wait for the first frame of the cover.
    bool m_defaultInterfacesPending = false;
    void fetchInitialSearchModelDidFail(const platform::Error& error);
    void defineInitialSearchModelDidFail();
    // "SOMETHING WENT WRONG!" once the progress overlay has gone.
    void presentConnectionNoticeAfterHUD();
    void configureConnectivityIndicator();
    void revealConnectivityIndicator();
    void hideConnectivityIndicator();
    // The offline banner slides down below the bar, or back up behind it.
    void slideConnectivityIndicator(bool shown);
    // Pushes `screen` onto `pane` (the inspector or the map pane); without the pane the screen goes.
    void pushOntoPane(iPadNavigationController* pane, platform::ViewController* screen);
    // Shows `screen` as the inspector's own and the state's inspector view; without the pane it goes.
    void presentInInspector(platform::ViewController* screen, InterfaceState& current);
    void transparentOverlayTapped();
    // The results map back as the state left it; the pending map action runs now unless a move began.
    void returnToMapState(InterfaceState& state);
    // The map locations did not load: "RETRY" loads them again (and reports again), "CONTINUE" fills
    // the other panes without them.
    void presentMapFailureAlert(PropertiesMapViewController* map, const platform::Error& error);
    // The detail state's fill runs once the map has moved to the state's location (at once when the map
    // has nothing to move to).
    void fillDetailStateOnceTheMapHasMoved(std::function<void(iPadContainerViewController&, InterfaceState&)> fill);
    // The search menu's and saving's own steps.
    void finishSearchMenuAnimation(bool show);
    void animateView(platform::View* view, double yOffset, double delay, std::function<void(bool)> completion);
    // The search form in saving mode over the current search; `asNew` names a new saved search.
    void presentSavingForm(bool asNew);
    // The search form of the search screen the inspector pane shows, or none.
    SearchTableViewController* inspectedSearchForm() const;
    // The link that came before the start-up search was settled (defined, or the user went on without
    // it): it opens then, since the define goes home and would close it.
    void openLinkAwaitingStartUp();
    // The link held while a modal asked, once the modal has closed.
    void openLinkAwaitingModal();
    // Clears the screen and opens the link's listing or building; true when it opened.
    bool openUniversalLink(const UniversalLink& link);
    std::optional<UniversalLink> m_linkAwaitingStartUp;
    // The link that came while a modal asked whether to close (it would lose what was typed): it opens
    // once the modal has closed, and goes when the user chose to stay.
    std::optional<UniversalLink> m_linkAwaitingModal;
    // Set while a link cancels the modal: a modal that closes at once leaves its link to that call.
    bool m_cancellingForLink = false;
    bool m_startUpSettled = false;

    QPointer<MapPaneContainerViewController> m_mapPane;
    QPointer<AnalyticsContainerViewController> m_analyticsPane;
    QPointer<InspectorViewController> m_inspectorPane;
    QPointer<FullscreenContainerViewController> m_fullscreenPane;
    QPointer<LeftPaneContainerViewController> m_leftPane;
    QPointer<iPadNavigationBar> m_navigationBar;
    QPointer<platform::View> m_transparentOverlay;
    QPointer<platform::View> m_opaqueOverlay;
    QPointer<SearchMenuView> m_searchMenuView;
    QPointer<platform::View> m_statusBarBgView;
    QPointer<NoInternetView> m_connectivityIndicator;
    bool m_overwriting = false;

    // Modals, the progress card, the account window and the chart reorder screen.
    void addModalChild(platform::ViewController* viewController);
    void presentModalView(platform::ViewController* holder, ModalViewController* modal, const QRectF& frame);
    QPointer<platform::View> m_modalOuterBorder;
    QPointer<platform::View> m_modalMiddleBorder;
    QPointer<platform::View> m_modalInnerBorder;
    QPointer<QObject> m_currentModalObject;
    ModalViewController* m_currentModal = nullptr;
    QList<QPointer<platform::ViewController>> m_modalChildren;
    // Counts the reveals, so that a hide's clean-up knows whether a modal came in during its fade.
    quint64 m_overlayRevealCount = 0;
    QPointer<VeltmoorHUDViewController> m_currentHUDController;
    bool m_hudEverPresented = false;
    QPointer<platform::ViewController> m_chartReorderViewController;
    QPointer<platform::Window> m_userModalWindow;
    std::unique_ptr<platform::GestureRecognizerDelegate> m_overlayTouchFilter;
};
