// The phone's main road, walked by taps and typing against a seeded stand-in server, with a picture
// at each step (gallery/tour-phone-1-signin.png … tour-phone-8-building.png): the demo agent signs
// in, sees the default search (and taps away the welcome tour and later the listing's hint), opens the search menu, changes a criterion in the search form, sees
// the new search (its count the server's), the map's clustered pins, a listing, and a building found
// by address.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/map/MapModel.h"
#include "platform/map/MapView.h"
#include "platform/net/Reachability.h"
#include "platform/services/Push.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksOverlayView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "TourSupport.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The first-time hints a new user meets, tapped away through the window on the dimmed overlay, away from the body.
void tapAwayHints(platform::CoachMarksController* controller, int steps)
{
    ASSERT_TRUE(controller);
    ASSERT_TRUE(testsupport::waitUntil([&] { return controller->isStarted(); }, 10000));
    EXPECT_EQ(controller->numberOfSteps(), steps);
    for (int i = 0; i < steps && controller->isStarted(); ++i) {
        QWidget* overlay = controller->overlay();
        ASSERT_TRUE(overlay);
        QWidget* body = controller->currentBody();
        const bool bodyLow = body && body->geometry().center().y() > overlay->height() / 2;
        uitest::click(overlay, QPointF(3, bodyLow ? 3 : overlay->height() - 3));
        platform::AnimationClock::flush();
    }
    EXPECT_FALSE(controller->isStarted());
}

void tap(platform::Button* button)
{
    ASSERT_TRUE(button);
    button->sendActions(platform::ControlEvent::touchUpInside);
}

class Tour : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // A new user: the tours are still to be seen.
        testsupport::clearFirstTimeTours();
        OnboardingProcessManager::sharedManager().reset();
        Storyboard::registerScenes();
        ASSERT_TRUE(server.isRunning());
        APIClient::setRootURL(server.rootURL());
        SearchModelManager::resetSharedForTesting();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
    }
    void TearDown() override
    {
        ui.reset();
        UserManager::sharedManager().purgeCurrentUser();
        SearchModelManager::resetSharedForTesting();
        DeviceManager::sharedInstance().reset();
        networktest::NetworkTestBase::TearDown();
    }
    // Until the loading HUD has gone after its least showing time and the photos asked for have come.
    bool atRest()
    {
        return testsupport::waitUntil([&] {
            testsupport::settle();
            return !ZarHUD::sharedHUD().isVisible();
        }) && testsupport::waitUntilPhotosAreIn();
    }
    void picture(const QString& name)
    {
        tour::savePicture(ui->screen.get(), name);
        tour::expectReadable(ui->screen.get(), name);
    }

    static constexpr const char* password = "tour-password";
    testsupport::StandInServer server { { "--seed", "--seed-size", "300", "--demo-password", password }, 30000 };
    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

TEST_F(Tour, TheDemoAgentWalksThePhonesMainRoad)
{
    // 1. Sign-in: the demo agent types the address and the password and taps SIGN IN.
    auto* signin = new SigninViewController;
    ui->show(new platform::NavigationController(signin));
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    tour::type(signin->emailTextField(), QStringLiteral("agent@veltmoor.example"));
    tour::type(signin->passwordTextField(), QString::fromLatin1(password));
    testsupport::settle();
    picture(QStringLiteral("tour-phone-1-signin.png"));
    tap(signin->signInButton());
    ASSERT_TRUE(testsupport::waitUntil([] { return UserManager::sharedManager().currentUser() != nullptr; }, 10000));
    EXPECT_EQ(UserManager::sharedManager().currentUserRole(), Role::Broker);
    std::optional<bool> regions;
    Region::initializeRegion([&](bool ok) { regions = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return regions.has_value(); }, 10000));

    // 2. The main window: the root in its navigation stack, on the default search.
    auto* navigation = dynamic_cast<platform::NavigationController*>(
        platform::SceneRegistry::shared().instantiateInitial(QStringLiteral("Main")));
    ASSERT_TRUE(navigation);
    auto* root = qobject_cast<iPhoneRootViewController*>(navigation->viewControllers().value(0));
    ASSERT_TRUE(root);
    root->notificationPermissionsRequested = true;
    ui->show(navigation);
    PropertiesTableViewController* list = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            list = root->propertiesTableViewController();
            return list && !root->searchIsInProgress && !list->properties().isEmpty();
        },
        20000));
    // The welcome tour over the list, tapped away.
    tapAwayHints(root->coachMarksController(), 4);
    // The rows' pictures arrive and fade in, and the loading HUD fades out after its least showing time.
    ASSERT_TRUE(atRest());
    testsupport::settle();
    picture(QStringLiteral("tour-phone-2-list.png"));

    // 3. A tap on the bar drops the search menu.
    root->savedSearchBar()->reloadClosure();
    testsupport::settle();
    ASSERT_TRUE(root->isSearchMenuOpen());
    // The menu's entries drop in one after another: the picture waits for the last.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->isSearchMenuAnimating(); }, 5000));
    testsupport::settle();
    picture(QStringLiteral("tour-phone-3-search-menu.png"));

    // 4. EDIT SEARCH: the form on a copy of the search; a criterion changed by typing a price.
    tap(root->searchMenuView()->editSearch->tagButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->presentedViewController() != nullptr; }, 5000));
    testsupport::settle();
    auto* formStack = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(formStack);
    auto* form = qobject_cast<SearchTableViewController*>(formStack->viewControllers().value(0));
    ASSERT_TRUE(form);
    form->view()->layoutIfNeeded();
    form->textSearchCellDidUpdateText(QStringLiteral("terrace"));
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    ASSERT_TRUE(edited);
    edited->askingPriceRange() = VLRange<qint64>(1000000, std::nullopt);
    form->textSearchCellDidUpdateText(QString());
    form->tableView()->reloadData();
    testsupport::settle();
    picture(QStringLiteral("tour-phone-4-search-form.png"));

    // 5. Apply: the new search, its count the server's.
    tap(form->applyButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController() && !root->searchIsInProgress; }, 15000));
    testsupport::settle();
    EXPECT_EQ(root->searchModel(), edited);
    const auto reply = server.request("POST", QStringLiteral("/search/fetch"),
        QJsonDocument(SearchModel(*edited).searchJsonParams(1, PropertySortingKey::dateAdded)).toJson());
    const int total
        = int(QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("total_entries").toInteger());
    ASSERT_GT(total, 0);
    EXPECT_EQ(list->topView->topLabel->text(), QStringLiteral("%1 Listings").arg(total));
    // The loading HUD fades out after its least showing time, and the menu folds away.
    ASSERT_TRUE(atRest());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->isSearchMenuAnimating(); }, 5000));
    testsupport::settle();
    picture(QStringLiteral("tour-phone-5-results.png"));

    // 6. The map tab: the new search's clustered pins.
    root->mapViewButtonTapped();
    PropertiesMapViewController* map = nullptr;
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            map = root->propertiesMapViewController();
            return map && map->didLoadCompletePropertyList && map->googleMapView
                && !map->googleMapView->model().markers().isEmpty();
        },
        20000));
    testsupport::settle();
    EXPECT_FALSE(map->googleMapView->model().markers().isEmpty());
    picture(QStringLiteral("tour-phone-6-map.png"));

    // 7. Back to the list; a row tapped opens the listing.
    root->listViewButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->tabBarView()->isUserInteractionEnabled(); }, 5000));
    testsupport::settle();
    list->tableView->layoutIfNeeded();
    list->tableView->tapRow({ 0, 0 });
    ASSERT_TRUE(testsupport::waitUntil([&] { return navigation->viewControllers().size() == 2; }, 5000));
    auto* listing = qobject_cast<ListingTableViewController*>(navigation->topViewController());
    ASSERT_TRUE(listing);
    ASSERT_TRUE(testsupport::waitUntil([&] { return listing->tableView && listing->tableView->numberOfSections() > 0; }, 10000));
    testsupport::settle();
    // The share-button hint after the buttons bounce, tapped away.
    tapAwayHints(listing->coachMarksController(), 1);
    // The loading HUD fades out after its least showing time.
    ASSERT_TRUE(atRest());
    testsupport::settle();
    picture(QStringLiteral("tour-phone-7-listing.png"));
    navigation->popViewController(false);
    testsupport::settle();

    // 8. SEARCH BY ADDRESS: the street of a listing typed; the first building found opens.
    const QString street = list->properties().value(0)->address.value_or(QString()).section(QLatin1Char(' '), 1, 1);
    root->savedSearchBar()->reloadClosure();
    testsupport::settle();
    tap(root->searchMenuView()->searchByAddress->tagButton());
    testsupport::settle();
    auto* addressStack = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(addressStack);
    auto* address = qobject_cast<AddressSearchViewController*>(addressStack->viewControllers().value(0));
    ASSERT_TRUE(address);
    tour::type(address->addressSearchBar(), street);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] {
            return address->tableView()->numberOfRows(0) > 0 && !address->isCurrentlyANoResultSearch()
                && address->ongoingRequest() && address->ongoingRequest()->isFinished();
        },
        10000))
        << street.toStdString();
    testsupport::settle();
    address->tableView()->layoutIfNeeded();
    address->tableView()->tapRow({ 0, 0 });
    auto* building = testsupport::waitForStandingTop<BuildingTableViewController>(addressStack);
    ASSERT_TRUE(building);
    ASSERT_TRUE(testsupport::waitUntil([&] { return building->building() != nullptr; }, 10000));
    testsupport::settle();
    // The loading HUD fades out after its least showing time.
    ASSERT_TRUE(atRest());
    testsupport::settle();
    picture(QStringLiteral("tour-phone-8-building.png"));
}
