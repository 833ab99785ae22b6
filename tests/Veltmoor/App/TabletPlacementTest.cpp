// Where each screen opens on the tablet: from its tablet entry, a table of screens and the place the
// container gives them — pushed in the inspector pane, a modal over the dimmed panes, a sheet of the
// platform, laid over the whole shell.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/DismissableNavigationController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"
#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportChartReorderViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/EditListingViewController.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/DateRangeViewController.h"
#include "Veltmoor/Search/PriceRangeViewController.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/Tags/EditTagTableViewController.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/ZarHUD/VeltmoorHUD.h"
#include "Veltmoor/ZarHUD/VeltmoorHUDViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "support/Settle.h"
#include "support/TopLevelWindows.h"

#include "TabletShellFixture.h"
#include "platform/map/MapTileLayer.h"
#include "platform/map/MapView.h"
#include "platform/net/ImageLoader.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;

class TabletPlacement : public tabletshell::HomeShellTest
{
protected:
    ListingTableViewController* openListing()
    {
        navigation().willNavigateToProperty(homeList()->properties().first(), false);
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
        testsupport::settle({ .advanceMs = 1500 });
        return qobject_cast<ListingTableViewController*>(container->inspectorViewController());
    }

    // Where the screen shows: "inspector" (pushed on the inspector pane), "sheet" (presented by the
    // container), "modal" (over the shell with the backdrop shown), "over the shell" (over the panes
    // without the backdrop), or "nowhere".
    QString placeOf(platform::ViewController* shown) const
    {
        if (!shown)
            return QStringLiteral("nowhere");
        if (container->presentedViewController() == shown)
            return QStringLiteral("sheet");
        QWidget* view = shown->viewIfLoaded();
        if (!view || !view->isVisibleTo(container->view()))
            return QStringLiteral("nowhere");
        if (container->inspectionContainer->isAncestorOf(view))
            return QStringLiteral("inspector");
        if (!container->view()->isAncestorOf(view))
            return QStringLiteral("nowhere");
        for (QWidget* pane : { (QWidget*)container->mapContainer, (QWidget*)container->analyticsContainer,
                 (QWidget*)container->fullscreenContainer, (QWidget*)container->leftPaneContainer })
            if (pane->isAncestorOf(view))
                return QStringLiteral("nowhere");
        const bool backdrop = container->transparentOverlay() && !container->transparentOverlay()->isHidden()
            && container->transparentOverlay()->alpha() > 0;
        return backdrop ? QStringLiteral("modal") : QStringLiteral("over the shell");
    }

    // The navigation stack that appeared since `before` (a modal's), or none.
    static platform::ViewController* newStack(const QList<platform::ViewController*>& before)
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (qobject_cast<platform::NavigationController*>(screen) && !before.contains(screen))
                return screen;
        return nullptr;
    }

    // The search form's stack as its tablet entry opens it, once `open` has pushed a `Pushed` onto it; none
    // when the form is not shown or the screen is not on top of its stack.
    template<class Pushed> platform::ViewController* inSearchForm(const std::function<void(SearchTableViewController*)>& open)
    {
        const QList<platform::ViewController*> before = platform::ViewController::allViewControllers();
        navigation().shouldPresentSearchViewController();
        testsupport::settle({ .advanceMs = 1500 });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* stack = qobject_cast<platform::NavigationController*>(newStack(before));
        SearchTableViewController* form = stack ? SearchTableViewController::formIn(stack) : nullptr;
        if (!form)
            return nullptr;
        open(form);
        testsupport::settle({ .advanceMs = 1500 });
        return qobject_cast<Pushed*>(stack->topViewController()) ? stack : nullptr;
    }
};

// A listing flies the map to it and home flies it back; the map keeps the tiles of the two places and of
// no level it flew through, and the listing's screen goes with its views. Opened and closed again and
// again, the listing leaves the map tiles' memory, the screens and the views as the first round did
// (every flight used to keep a different handful of the levels it passed, as many as its frames caught).
TEST_F(TabletPlacement, AListingOpenedAndClosedAgainLeavesTheMapsTilesAndTheViewsAsTheyWere)
{
    startHome();
    std::shared_ptr<Property> property;
    for (const std::shared_ptr<Property>& listed : homeList()->properties())
        if (listed->location && !property)
            property = listed;
    ASSERT_TRUE(property);
    PropertiesMapViewController* map = container->mapPaneViewController()->propertiesMapViewController();
    auto inspected = [&] { return container->inspectorViewController(); };
    platform::ImageLoader& tiles = platform::map::MapTileLayer::sharedTileLoader();
    auto tilesAreIn = [&] { return map->googleMapView && map->googleMapView->tileLayer().pendingLoads() == 0; };
    auto round = [&] {
        navigation().willNavigateToProperty(property, false);
        ASSERT_TRUE(waitFor([&] { return qobject_cast<ListingTableViewController*>(inspected()); }));
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_TRUE(waitFor(tilesAreIn));
        navigation().willNavigateToDefaultState();
        ASSERT_TRUE(waitFor([&] { return inspected() == homeList(); }));
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_TRUE(waitFor(tilesAreIn));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    round();
    const qint64 tilesKept = tiles.memoryCost();
    const qsizetype screens = platform::ViewController::allViewControllers().size();
    const qsizetype views = QApplication::allWidgets().size();
    EXPECT_GT(tilesKept, 0);
    for (int i = 0; i < 3; ++i)
        round();
    EXPECT_EQ(tiles.memoryCost(), tilesKept);
    EXPECT_EQ(platform::ViewController::allViewControllers().size(), screens);
    EXPECT_EQ(QApplication::allWidgets().size(), views);
}

// Each screen from its tablet entry. A modal takes the frame its opener asks for.
TEST_F(TabletPlacement, EachScreenOpensWhereTheTabletPutsIt)
{
    startHome();
    struct Case
    {
        const char* screen;
        // Opens the screen and answers it.
        std::function<platform::ViewController*()> open;
        QString place;
        std::optional<QRectF> frame;
    };
    const Case cases[] = {
        { "open houses",
            [&]() -> platform::ViewController* {
                ListingTableViewController* detail = openListing();
                if (!detail)
                    return nullptr;
                detail->presentOpenHousesDetail();
                testsupport::settle({ .advanceMs = 1500 });
                return container->inspectorViewController() != detail ? container->inspectorViewController() : nullptr;
            },
            "inspector", std::nullopt },
        { "unit history",
            [&]() -> platform::ViewController* {
                ListingTableViewController* detail = openListing();
                if (!detail)
                    return nullptr;
                detail->presentUnitHistoryDetail();
                testsupport::settle({ .advanceMs = 1500 });
                return container->inspectorViewController() != detail ? container->inspectorViewController() : nullptr;
            },
            "inspector", std::nullopt },
        { "tag editor",
            [&]() -> platform::ViewController* {
                navigation().shouldPresentEditTagViewController(Tag(QStringLiteral("Open house")), {}, {}, {});
                testsupport::settle({ .advanceMs = 1500 });
                return qobject_cast<DismissableNavigationController*>(container->presentedViewController());
            },
            "sheet", std::nullopt },
        { "text-input modal",
            [&]() -> platform::ViewController* {
                QPointer<TextInputViewController> input = new TextInputViewController;
                navigation().shouldPresentTextInputModal(input);
                testsupport::settle({ .advanceMs = 1500 });
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return input;
            },
            "modal", std::nullopt },
        { "chart reorder",
            [&]() -> platform::ViewController* {
                QPointer<MarketReportChartReorderViewController> reorder = Storyboard::Instantiate::Analytics::ChartReorderVC();
                navigation().shouldPresentChartReorderInterface(reorder);
                testsupport::settle({ .advanceMs = 1500 });
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return reorder;
            },
            "over the shell", std::nullopt },
        { "edit-listing modal",
            [&]() -> platform::ViewController* {
                QPointer<platform::NavigationController> stack
                    = new platform::NavigationController(Storyboard::Instantiate::MyListings::Edit::VC());
                navigation().shouldPresentModalIn(stack, UIConstants::iPad::Modal::EditListing::Frame.value());
                testsupport::settle({ .advanceMs = 1500 });
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return stack;
            },
            "modal", UIConstants::iPad::Modal::EditListing::Frame.value() },
        { "add agent",
            [&]() -> platform::ViewController* {
                navigation().shouldPresentContactsInterface();
                testsupport::settle({ .advanceMs = 1500 });
                const QList<platform::ViewController*> before = platform::ViewController::allViewControllers();
                navigation().shouldPresentAddContactModal();
                testsupport::settle({ .advanceMs = 1500 });
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return newStack(before);
            },
            "modal", UIConstants::iPad::Modal::AddContact::Frame.value() },
        // The search form is a modal; what it opens is pushed onto the form's own stack inside it.
        { "boundary drawing from the search form",
            [&]() -> platform::ViewController* {
                return inSearchForm<CustomBoundaryViewController>(
                    [](SearchTableViewController* form) { form->presentCustomBoundariesViewController(DrawingState::none); });
            },
            "modal", std::nullopt },
        { "price picker",
            [&]() -> platform::ViewController* {
                return inSearchForm<PriceRangeViewController>(
                    [](SearchTableViewController* form) { form->openPicker(*SearchTableViewController::PriceRangeSegues().begin()); });
            },
            "modal", std::nullopt },
        { "date picker",
            [&]() -> platform::ViewController* {
                return inSearchForm<DateRangeViewController>(
                    [](SearchTableViewController* form) { form->openPicker(QStringLiteral("ShowOpenHousesPicker")); });
            },
            "modal", std::nullopt },
        { "progress card",
            [&]() -> platform::ViewController* {
                VeltmoorHUD::sharedHUD().showLoading();
                testsupport::settle({ .advanceMs = 1500 });
                return VeltmoorHUD::sharedHUD().hudViewController();
            },
            "over the shell", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        QPointer<platform::ViewController> shown = c.open();
        EXPECT_EQ(placeOf(shown), c.place);
        // Where the modal lies in the container's view, whatever holds its view.
        if (QWidget* view = shown ? shown->viewIfLoaded() : nullptr; view && c.frame && container->view()->isAncestorOf(view))
        {
            // Widgets lie on whole pixels: each edge within a pixel of the frame.
            const QRectF placed(view->mapTo(container->view(), QPoint(0, 0)), QSizeF(view->size()));
            EXPECT_NEAR(placed.left(), c.frame->left(), 1.0);
            EXPECT_NEAR(placed.top(), c.frame->top(), 1.0);
            EXPECT_NEAR(placed.right(), c.frame->right(), 1.0);
            EXPECT_NEAR(placed.bottom(), c.frame->bottom(), 1.0);
        }
        // Back to a clean home for the next row.
        if (shown && container->presentedViewController() == shown)
            shown->platform::ViewController::dismiss(false);
        VeltmoorHUD::sharedHUD().remove(false);
        navigation().didDismissModal();
        navigation().shouldDismissChartReorderInterface();
        navigation().willNavigateToDefaultState();
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
        testsupport::settle({ .advanceMs = 1500 });
    }
}

// The photo viewer of a listing covers the shell as a layer of its screen, not as a window of its own.
TEST_F(TabletPlacement, ThePhotoViewerIsALayerOfTheShellsScreen)
{
    startHome();
    ListingTableViewController* detail = openListing();
    ASSERT_TRUE(detail);
    // The detail's own load brings the photos.
    ASSERT_TRUE(waitFor([&] { return detail->property && !detail->property->propertyGalleryPhotos.isEmpty(); }));
    ASSERT_TRUE(detail);
    const QList<QWidget*> shown = testsupport::visibleTopLevelWindows();
    detail->galleryTapped();
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_TRUE(detail->photosViewController);
    QWidget* viewer = detail->photosViewController->view();
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->isWindow());
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->window(), container->view()->window());
    EXPECT_EQ(viewer->size(), container->view()->window()->size());
    EXPECT_EQ(testsupport::visibleTopLevelWindows(), shown);
    EXPECT_TRUE(detail->isShowingPhotoGallery());
    detail->photosViewController->dismiss();
}

// A sheet still up as the app quits (the main window deleted, as the app's end deletes it): the sheet's
// controller goes with the window's children, once the window's own part has gone, and lets go of its tap
// behind without reading the window as one (the debug build's type check stopped the app's end there).
TEST_F(TabletPlacement, ASheetStillUpAsItsWindowGoesLetsGoWithoutReadingTheWindow)
{
    startHome();
    navigation().shouldPresentEditTagViewController(Tag(QStringLiteral("Open house")), {}, {}, {});
    testsupport::settle({ .advanceMs = 1500 });
    QPointer<DismissableNavigationController> sheet
        = qobject_cast<DismissableNavigationController*>(container->presentedViewController());
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->tapOutsideRecognizer());
    QPointer<platform::TapGestureRecognizer> tap = sheet->tapOutsideRecognizer();
    NavigationManager::sharedInstance().cleanup();
    delete window;
    window = nullptr;
    container = nullptr;
    EXPECT_FALSE(sheet);
    EXPECT_FALSE(tap);
}

} // namespace
