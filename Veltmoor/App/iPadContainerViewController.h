#pragma once

#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/UniversalLink.h"
#include "Veltmoor/App/iPadNavigationBar.h"

#include "platform/ui/ViewController.h"

#include <QPointer>

#include <functional>

class InterfaceState;
class SearchMenuView;

namespace platform {
class View;
} // namespace platform

// The one screen of the tablet layout: five panes (map, analytics, inspector, full screen and the
// left pane) and the bar above them, each embedded by its segue, and the overlays the shell shares.
// The navigation manager drives it: every navigation request of the tablet ends in one of its
// operations. Until the first search is defined a white cover hides the panes and touches are
// refused.
class iPadContainerViewController : public platform::ViewController,
                                    public NavigationManager::Container,
                                    public UniversalLinkDelegate
{
    Q_OBJECT
public:
    // How long the start-up cover takes to fade out.
    static constexpr double opaqueOverlayFadeDuration = 0.6;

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
    // The step to run again when the connection comes back; every layout for a state drops it.
    std::function<void()> connectionEstablishedHandler;
    // Run once when the results map reports that its camera came to rest.
    std::function<void()> mapAnimationCompletionHandler;
    bool sessionHasRequestedPushNotifications = false;
    bool showMenu = true;
    bool showMenuAnimating = false;
    // Made on first read: the search drop-down, out of view above the top edge until it is shown.
    SearchMenuView* searchMenuView();
    // Made on first read: the white strip behind the status bar.
    platform::View* statusBarBgView();

    // ---- Start-up ----
    void configureTransparentOverlay();
    void addOpaqueOverlay();
    // Fades the cover out and drops it; nothing without a cover.
    void removeOpaqueOverlay();
    // Shows the panes' first screens: the market reports and the results map.
    void configureDefaultInterfaces();
    // Asks the server for a fresh default search and defines it through the navigation manager.
    void fetchInitialSearchModel();
    void defineInitialSearchModel();

    // The shell turns only to the two landscapes.
    int supportedOrientations() const override;

    // ---- The embed segues: each stores its pane when the destination is of the expected kind ----
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    QWidget* embedContainer(const QString& segueIdentifier) override;

    // ---- The navigation manager's side ----
    bool isOffline() const override { return currentlyOffline; }
    void showInInspector(platform::ViewController* viewController) override;
    void dismissToPreviousInspectorView() override;
    void hideModalOverlay() override;
    iPadContainerViewController* containerViewController() override { return this; }
    QWidget* containerView() override;
    platform::ViewController* inspectorViewController() const override;
    void prepareForInterfaceState(InterfaceState& state) override;
    void updateInterfaceForDefaultState(
        InterfaceState& state, bool didDefineSearch = false, bool shouldUpdateWithoutSearchModel = false) override;

    // Shows the bar of the home state.
    void updateNavigationBarForDefaultState(const InterfaceState& state, bool didDefineSearch = false);

    // ---- Links ----
    bool handleUniversalLink(const UniversalLink& link) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void fetchInitialSearchModelDidFail();
    void defineInitialSearchModelDidFail();
    void transparentOverlayTapped();
    void showSearchMenu(bool show);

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
};
