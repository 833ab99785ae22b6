// The phone shell against the stand-in server: the default search at start-up, the tab bar, the
// search menu and what it presents, search definitions (replaced and failed ones), links, saving
// from the bar (its fault paths) and the shell's gallery pictures (gallery/phone-shell-*.png).
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/DismissableNavigationController.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/PropertiesContainerViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/LocationSearchTableViewCell.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SavedSearchTableViewCell.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Search/SearchFormTableViewRowKeys.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableHeaderView.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/PreferenceStore.h"
#include "platform/map/MapView.h"
#include "platform/map/PolygonOverlay.h"
#include "platform/net/HttpActivity.h"
#include "platform/net/Reachability.h"
#include "platform/services/Push.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SwipeActionsView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "support/Gallery.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/ShowOnDevice.h"
#include "support/WindowInput.h"

#include "platform/net/HttpActivity.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using screentest::actionTitles;
using screentest::runAction;
using screentest::topPresented;
using screentest::upperTitle;

using Mode = iPhoneRootViewController::Mode;

AlertController* alertOn(platform::ViewController* root)
{
    return qobject_cast<AlertController*>(topPresented(root));
}

// The device's notification permission: what the user allowed, and how often permission was asked.
class FakePush : public platform::services::Push
{
public:
    void setDelegate(platform::services::PushDelegate*) override { }
    void requestAuthorization(platform::services::PushOptions, std::function<void(bool, const QString&)> done) override
    {
        ++requests;
        done(false, QString());
    }
    platform::services::PushSettings currentSettings() const override { return settings; }
    void registerForRemoteNotifications() override { }
    void deliver(const QJsonObject&) override { }

    platform::services::PushSettings settings;
    int requests = 0;
};

class PhoneShell : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "300" }, 30000); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        // Notifications already allowed: the shell does not ask, unless a test says otherwise.
        push = std::make_shared<FakePush>();
        push->settings.determined = true;
        push->settings.options = platform::services::PushOption::Alert | platform::services::PushOption::Badge;
        platform::services::Push::setShared(push);
        signIn();
        loadRegions();
    }
    void TearDown() override
    {
        ui.reset();
        server->clearFaults();
        platform::services::Push::setShared(nullptr);
        StandInScreenTest::TearDown();
    }

    static void signIn()
    {
        static int accounts = 0;
        QJsonObject fields { { "email", QStringLiteral("shell%1@example.com").arg(++accounts) },
            { "first_name", "Avery" }, { "role", "broker" }, { "user_flag_set", QJsonArray { "search_alert_feature" } } };
        const auto account = server->createUser(fields);
        accountId = account.id.toLongLong();
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // The phone's main window: a navigation stack on the root, which starts on the default search.
    // Clicks and drags go through the window, as a display delivers them: it must show.
    bool showWindow()
    {
        if (!ui->screen->isVisible())
            ui->screen->show();
        return QTest::qWaitForWindowExposed(ui->screen.get());
    }
    iPhoneRootViewController* launch(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        iPhoneRootViewController* root = launchUnlisted(profile);
        if (!root)
            return nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] { return screentest::listsItsSearch(root); }, 20000));
        ui->settle();
        return root;
    }
    // The same, not waiting for the default search's first page (a start-up that fails).
    iPhoneRootViewController* launchUnlisted(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        return screentest::launchPhoneShell(ui, profile);
    }
    // The alert over the root or a screen it presents once it has come (not one going after its button was
    // clicked), and stands.
    AlertController* alertComes(iPhoneRootViewController* root)
    {
        AlertController* alert = nullptr;
        EXPECT_TRUE(testsupport::waitUntil(
            [&] {
                ui->settle();
                alert = screentest::topAlert(root);
                for (platform::ViewController* at = root->presentedViewController(); !alert && at;
                     at = at->presentedViewController())
                    if (auto* stack = qobject_cast<platform::NavigationController*>(at))
                        alert = screentest::topAlert(stack->topViewController());
                return alert && !alert->isBeingDismissed() && testsupport::stands(alert);
            },
            15000));
        return alert;
    }
    // Defines `search` on the root and waits for its answer.
    bool define(iPhoneRootViewController* root, std::shared_ptr<SearchModel> search, bool dirty = false)
    {
        std::optional<bool> done;
        root->searchViewControllerDidDefineSearch(search, dirty, true, [&](bool ok) { done = ok; });
        EXPECT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }, 15000));
        ui->settle();
        return done.value_or(false);
    }
    static int marketCount(const SearchModel& search)
    {
        const auto reply = server->request("POST", QStringLiteral("/search/fetch"),
            QJsonDocument(SearchModel(search).searchJsonParams(1, PropertySortingKey::dateAdded)).toJson());
        return int(QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("total_entries").toInteger());
    }
    static QString countText(iPhoneRootViewController* root)
    {
        PropertiesTableViewController* list = root->propertiesTableViewController();
        return list && list->topView && list->topView->topLabel ? list->topView->topLabel->text() : QString();
    }
    bool switchTo(iPhoneRootViewController* root, Mode mode)
    {
        std::optional<bool> done;
        if (!root->swapTo(mode, [&](bool finished) { done = finished; }))
            return false;
        EXPECT_TRUE(testsupport::waitUntil([&] { return done.has_value(); }, 5000));
        ui->settle();
        return done.value_or(false);
    }
    void picture(const QString& name) { testsupport::saveToGallery(ui->screen.get(), name); }
    // A GET to the stand-in as the signed-in user.
    static testsupport::StandInServer::Reply asUser(const QString& path)
    {
        return server->request(
            "GET", path, {}, { { "authorization", UserManager::sharedManager().currentUser()->authToken().toUtf8() } });
    }
    static int savedSearchCount()
    {
        return asUser(QStringLiteral("/api/favorites/searches")).json().value("total").toInt(-1);
    }

    // Saved searches of the signed-in user, stored directly; their identifiers.
    static QList<qint64> addSavedSearches(const QJsonArray& states)
    {
        const auto reply = server->request("POST", QStringLiteral("/__admin/searches"),
            QJsonDocument(QJsonObject { { "user_id", accountId }, { "states", states } }).toJson(),
            { { "content-type", "application/json" } });
        QList<qint64> ids;
        for (const QJsonValue& id : reply.json().value("ids").toArray())
            ids << id.toInteger();
        return ids;
    }
    static QStringList savedSearchNames()
    {
        QStringList names;
        for (const QJsonValue& item : asUser(QStringLiteral("/api/favorites/searches")).json().value("searches").toArray())
            names << item.toObject().value("name").toString();
        return names;
    }
    void click(QWidget* widget)
    {
        uitest::click(widget);
        testsupport::settle({ .events = false, .passes = 1 });
        ui->settle();
    }
    // The search menu, opened from the saved-search bar through the window.
    void openSearchMenu(iPhoneRootViewController* root)
    {
        // The HUD of the last definition lies over the bar until it has gone.
        EXPECT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            return !ZarHUD::sharedHUD().isVisible();
        }, 10000));
        // Once the menu has folded from its last use (a tap while it folds is kept for the fold's end, and its
        // completion can come late on a loaded machine), and a moment apart from the last click, so the bar's
        // tap is no second click of it.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !root->isSearchMenuAnimating(); }, 5000));
        EXPECT_TRUE(uitest::waitUntilNoTapIsPending(root->savedSearchBar()));
        click(root->savedSearchBar());
        // Open and at rest: before the tap takes effect the menu is not animating either.
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return root->isSearchMenuOpen() && !root->isSearchMenuAnimating(); }, 5000));
    }

    // The first screen of the stack the root presents, once it stands; null when none stood in time.
    static platform::ViewController* presentedOnceItStands(iPhoneRootViewController* root)
    {
        return testsupport::waitForStandingScreen([root]() -> platform::ViewController* {
            auto* stack = qobject_cast<platform::NavigationController*>(root->presentedViewController());
            return stack ? stack->viewControllers().value(0) : nullptr;
        });
    }

    // EDIT SEARCH of the open search menu: the form, laid out, once its stack is presented (none otherwise).
    SearchTableViewController* openFormFromMenu(iPhoneRootViewController* root)
    {
        click(root->searchMenuView()->editSearch);
        // Its fields are clicked through the window: they take the click once the stack has slid in.
        auto* form = qobject_cast<SearchTableViewController*>(presentedOnceItStands(root));
        EXPECT_TRUE(form);
        if (form)
            form->view()->layoutIfNeeded();
        return form;
    }

    // The saved-search list, from the bar's menu through the window, loaded.
    SavedSearchesTableViewController* openSavedSearches(iPhoneRootViewController* root)
    {
        openSearchMenu(root);
        EXPECT_TRUE(root->isSearchMenuOpen());
        click(root->searchMenuView()->savedSearches);
        auto* list = qobject_cast<SavedSearchesTableViewController*>(presentedOnceItStands(root));
        EXPECT_TRUE(list);
        if (!list)
            return nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] { return !list->isLoading(); }, 10000));
        ui->settle();
        list->view()->layoutIfNeeded();
        list->tableView()->layoutIfNeeded();
        ui->settle();
        return list;
    }

    static inline qint64 accountId = 0;
    std::unique_ptr<uitest::ScreenFixture> ui;
    std::shared_ptr<FakePush> push;
};

} // namespace

// ---- Start-up, the tab bar and the container

TEST_F(PhoneShell, StartsOnTheDefaultSearchAndFlipsBetweenTheTabs)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->searchModel());
    EXPECT_EQ(countText(root), QStringLiteral("%1 Listings").arg(marketCount(*root->searchModel())));
    EXPECT_EQ(root->barTitle().toUpper(), QStringLiteral("MY NEW SEARCH"));
    PropertiesContainerViewController* container = root->container();
    ASSERT_TRUE(container);
    EXPECT_FALSE(container->mapViewController());
    EXPECT_FALSE(container->chartsMainViewController());

    // The list is selected: its tab is tinted and ignores touches, the others take them.
    EXPECT_EQ(root->selectedMode(), Mode::list);
    EXPECT_EQ(root->tabButton(Mode::list)->tintColor(), iPhoneRootViewController::selectedColor());
    EXPECT_EQ(root->tabButton(Mode::map)->tintColor(), iPhoneRootViewController::standardColor());
    EXPECT_FALSE(root->tabButton(Mode::list)->isUserInteractionEnabled());
    EXPECT_TRUE(root->tabButton(Mode::map)->isUserInteractionEnabled());

    // The map tab through its button: the bar takes no touches until the flip has ended.
    root->mapViewButtonTapped();
    EXPECT_FALSE(root->tabBarView()->isUserInteractionEnabled());
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->tabBarView()->isUserInteractionEnabled(); }, 5000));
    ui->settle();
    EXPECT_EQ(root->selectedMode(), Mode::map);
    PropertiesMapViewController* map = container->mapViewController();
    ASSERT_TRUE(map);
    EXPECT_EQ(container->currentlyActviveViewController(), map);
    EXPECT_FALSE(root->tabButton(Mode::map)->isUserInteractionEnabled());
    EXPECT_TRUE(root->tabButton(Mode::list)->isUserInteractionEnabled());
    EXPECT_EQ(container->childViewControllers().size(), 1);

    // Charts, back to the list, and the map again: the same map screen.
    EXPECT_TRUE(switchTo(root, Mode::charts));
    ASSERT_TRUE(container->chartsMainViewController());
    EXPECT_EQ(container->chartsMainViewController()->chartCount(), 0);
    picture(QStringLiteral("phone-shell-charts.png"));
    EXPECT_TRUE(switchTo(root, Mode::list));
    EXPECT_EQ(container->currentlyActviveViewController(), root->propertiesTableViewController());
    EXPECT_TRUE(switchTo(root, Mode::map));
    EXPECT_EQ(container->mapViewController(), map);
    EXPECT_TRUE(switchTo(root, Mode::list));
}

TEST_F(PhoneShell, AReaderHearsTheTabBarAsTabsWithTheShownOneSelectedNotDisabled)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    ui->settle();
    // What a reader hears of each tab: a tab named by its word, the one on show selected and pressable or not,
    // never disabled; a press of another through the reader's action shows it.
    auto heard = [&](Mode mode) { return QAccessible::queryAccessibleInterface(root->tabButton(mode)); };
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(root->tabButton(Mode::list)->parentWidget());
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->role(), QAccessible::PageTabList);
    auto expectShown = [&](Mode shown) {
        for (const auto& [mode, name] : { std::pair { Mode::list, "List" }, std::pair { Mode::charts, "Market reports" },
                 std::pair { Mode::map, "Map" } }) {
            QAccessibleInterface* tab = heard(mode);
            ASSERT_TRUE(tab);
            EXPECT_EQ(tab->role(), QAccessible::PageTab) << name;
            EXPECT_EQ(tab->text(QAccessible::Name), QString::fromLatin1(name));
            EXPECT_TRUE(tab->state().selectable) << name;
            EXPECT_EQ(bool(tab->state().selected), mode == shown) << name;
            EXPECT_FALSE(tab->state().disabled) << name;
        }
    };
    expectShown(Mode::list);

    // The map by a click on its tab through the window, as a user chooses it.
    uitest::click(root->tabButton(Mode::map));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return root->selectedMode() == Mode::map && root->tabBarView()->isUserInteractionEnabled(); }, 5000));
    ui->settle();
    expectShown(Mode::map);

    // The market reports by the reader's press.
    QAccessibleInterface* reports = heard(Mode::charts);
    ASSERT_TRUE(reports->actionInterface());
    reports->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return root->selectedMode() == Mode::charts && root->tabBarView()->isUserInteractionEnabled(); }, 5000));
    ui->settle();
    expectShown(Mode::charts);
}

TEST_F(PhoneShell, AGuestWhoSkippedSignInGetsTheDefaultSearchButCannotSaveIt)
{
    UserManager::sharedManager().purgeCurrentUser();
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->searchModel());
    EXPECT_EQ(countText(root), QStringLiteral("%1 Listings").arg(marketCount(*root->searchModel())));
    root->saveButtonTouched();
    ui->settle();
    EXPECT_FALSE(root->textInputViewController());
    ASSERT_TRUE(alertOn(root));
    const QString shown = upperTitle(alertOn(root)) + u' ' + alertOn(root)->message().value_or(QString()).toUpper();
    EXPECT_TRUE(shown.contains(QStringLiteral("PLEASE LOG IN TO SAVE SEARCH FILTERS."))) << shown.toStdString();
}

TEST_F(PhoneShell, ASwitchThatCannotRunEndsAtOnceAndLeavesTheTabBarUsable)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    // A market-report scene of the wrong class: the screen cannot be made.
    platform::SceneRegistry::shared().registerScene(QStringLiteral("MarketReports"),
        Constants::ViewControllerIdentifiers::MarketReportsMainViewController,
        [] { return new platform::ViewController; });
    std::optional<bool> done;
    root->marketReportViewButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->tabBarView()->isUserInteractionEnabled(); }, 2000));
    EXPECT_EQ(root->selectedMode(), Mode::list);
    EXPECT_FALSE(root->container()->chartsMainViewController());
    EXPECT_EQ(root->tabButton(Mode::list)->tintColor(), iPhoneRootViewController::selectedColor());
    EXPECT_TRUE(root->tabButton(Mode::charts)->isUserInteractionEnabled());
    // A switch that does not run answers false and never calls its completion: not for the mode
    // already shown, nor for a screen that cannot be made, nor while a flip runs.
    struct Refused
    {
        const char* what;
        std::function<bool(std::function<void(bool)>)> ask;
    };
    const QList<Refused> refused {
        { "the mode shown", [&](auto completion) { return root->swapTo(Mode::list, completion); } },
        { "no market report", [&](auto completion) { return root->swapTo(Mode::charts, completion); } },
        { "no market report, to the container",
            [&](auto completion) {
                return root->container()->swapToViewController(
                    PropertiesContainerViewController::SegueIdentifier::Chart, completion);
            } },
    };
    for (const Refused& each : refused) {
        SCOPED_TRACE(each.what);
        EXPECT_FALSE(each.ask([&](bool finished) { done = finished; }));
        ui->settle();
        EXPECT_FALSE(done.has_value());
        EXPECT_EQ(root->selectedMode(), Mode::list);
    }
    Storyboard::registerScenes();
    std::optional<bool> first;
    std::optional<bool> second;
    EXPECT_TRUE(root->container()->swapToViewController(
        PropertiesContainerViewController::SegueIdentifier::Map, [&](bool finished) { first = finished; }));
    EXPECT_FALSE(root->container()->swapToViewController(
        PropertiesContainerViewController::SegueIdentifier::Chart, [&](bool finished) { second = finished; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return first.has_value(); }, 5000));
    EXPECT_TRUE(*first);
    EXPECT_FALSE(second.has_value());
    EXPECT_EQ(root->container()->currentlyActviveViewController(), root->container()->mapViewController());
}

// ---- The search menu and what it presents

TEST_F(PhoneShell, TheBarDropsTheMenuWhoseEntriesPresentTheirScreens)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    SavedSearchBar* bar = root->savedSearchBar();
    ASSERT_TRUE(bar->reloadClosure);
    bar->reloadClosure();
    ui->settle();
    ASSERT_TRUE(root->isSearchMenuOpen());
    SearchMenuView* menu = root->searchMenuView();
    EXPECT_EQ(menu->frame().x(), iPhoneRootViewController::searchMenuXOffset);
    EXPECT_EQ(menu->frame().width(), iPhoneRootViewController::searchMenuWidth);
    EXPECT_EQ(menu->frame().height(), 2 * SearchMenuView::defaultHeight);
    EXPECT_FALSE(root->transparentOverlay()->isHidden());
    EXPECT_FALSE(menu->isHidden());
    EXPECT_EQ(menu->editSearch->label->text(), QStringLiteral("EDIT SEARCH"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->isSearchMenuAnimating(); }, 5000));
    ui->settle();
    picture(QStringLiteral("phone-shell-search-menu.png"));

    // The close button folds it; folding a folded menu does nothing.
    menu->closeButton->sendActions(platform::ControlEvent::touchUpInside);
    ui->settle();
    EXPECT_FALSE(root->isSearchMenuOpen());
    EXPECT_TRUE(root->transparentOverlay()->isHidden());
    // Folded above the bar's lower edge, the menu would show through the translucent bar.
    EXPECT_TRUE(menu->isHidden());
    root->showSearchMenu(false);
    EXPECT_FALSE(root->isSearchMenuAnimating());

    // "SEARCH BY ADDRESS": the search by address in its navigation stack.
    bar->reloadClosure();
    ui->settle();
    menu->searchByAddress->tagButton()->sendActions(platform::ControlEvent::touchUpInside);
    ui->settle();
    EXPECT_FALSE(root->isSearchMenuOpen());
    auto* address = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(address);
    EXPECT_TRUE(qobject_cast<AddressSearchViewController*>(address->viewControllers().value(0)));
    root->platform::ViewController::dismiss(false);
    ui->settle();

    // "MY SAVED SEARCHES": the list, with the shell as its host, closes.
    bar->reloadClosure();
    ui->settle();
    menu->savedSearches->tagButton()->sendActions(platform::ControlEvent::touchUpInside);
    ui->settle();
    auto* saved = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(saved);
    auto* list = qobject_cast<SavedSearchesTableViewController*>(saved->viewControllers().value(0));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->delegate.get(), static_cast<SavedSearchDelegate*>(root));
    list->cancel(nullptr);
    ui->settle();
    EXPECT_FALSE(root->presentedViewController());

    // "EDIT SEARCH": the form on a copy of the current search.
    bar->reloadClosure();
    ui->settle();
    menu->editSearch->tagButton()->sendActions(platform::ControlEvent::touchUpInside);
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->presentedViewController() != nullptr; }, 5000));
    ui->settle();
    auto* formStack = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(formStack);
    auto* form = qobject_cast<SearchTableViewController*>(formStack->viewControllers().value(0));
    ASSERT_TRUE(form);
    const std::shared_ptr<SearchModel> edited = form->viewModel().searchModel();
    ASSERT_TRUE(edited);
    EXPECT_NE(edited, root->searchModel());
    EXPECT_NE(edited, SearchModelManager::sharedManager().currentSearch());

    // Applying defines the edited copy: list and count follow.
    edited->askingPriceRange() = VLRange<qint64>(1000000, 3000000);
    form->applyButtonTapped();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController(); }, 15000));
    ui->settle();
    EXPECT_EQ(root->searchModel(), edited);
    EXPECT_EQ(countText(root), QStringLiteral("%1 Listings").arg(marketCount(*edited)));
}

// Each of the menu's screens, closed by its own close control, gives the bar back: one tap on the bar drops
// the menu again, and the next entry presents its screen. All of it goes through the window, as a user taps.
TEST_F(PhoneShell, TheBarTakesItsFirstTapAfterAScreenOfTheMenuClosed)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    struct Case
    {
        const char* screen;
        std::function<TagButtonView*(SearchMenuView*)> entry;
        // The screen's close control, once it is presented.
        std::function<QWidget*(platform::ViewController*)> close;
    };
    const auto leftBarButton = [](platform::ViewController* screen) -> QWidget* {
        platform::BarButtonItem* item = screen ? screen->navigationItem()->leftBarButtonItem() : nullptr;
        return item ? item->customView() : nullptr;
    };
    const std::vector<Case> cases {
        { "EDIT SEARCH", [](SearchMenuView* menu) { return menu->editSearch.data(); }, leftBarButton },
        { "SEARCH BY ADDRESS", [](SearchMenuView* menu) { return menu->searchByAddress.data(); },
            [](platform::ViewController* screen) -> QWidget* {
                auto* address = qobject_cast<AddressSearchViewController*>(screen);
                return address ? address->closeButton() : nullptr;
            } },
        { "MY SAVED SEARCHES", [](SearchMenuView* menu) { return menu->savedSearches.data(); }, leftBarButton },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "opened first" : "opened again after its close");
            openSearchMenu(root);
            ASSERT_TRUE(root->isSearchMenuOpen());
            ASSERT_TRUE(testsupport::waitUntil([&] {
                ui->settle();
                return !root->isSearchMenuAnimating();
            }, 5000));
            EXPECT_TRUE(uitest::waitUntilNoTapIsPending(root->savedSearchBar()));
            click(c.entry(root->searchMenuView())->tagButton());
            // Its close is clicked through the window: it takes the click once the stack has slid in.
            QPointer<platform::ViewController> screen = presentedOnceItStands(root);
            ASSERT_TRUE(screen);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                ui->settle();
                return !root->isSearchMenuAnimating();
            }, 5000));
            screen->view()->layoutIfNeeded();
            ui->settle();
            QWidget* close = c.close(screen);
            ASSERT_TRUE(close);
            EXPECT_TRUE(uitest::waitUntilNoTapIsPending(close));
            click(close);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                ui->settle();
                return !root->presentedViewController();
            }, 10000));
            EXPECT_FALSE(root->isSearchMenuOpen());
        }
    }
}

// ---- Saved searches

TEST_F(PhoneShell, ASavedSearchOpensFromTheListWithItsBoundaryAndItsDeletionLeavesItUnsaved)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    const QJsonArray ring { QJsonObject { { "lat", 40.735 }, { "lng", -74.018 } },
        QJsonObject { { "lat", 40.733 }, { "lng", -73.988 } }, QJsonObject { { "lat", 40.712 }, { "lng", -73.985 } },
        QJsonObject { { "lat", 40.710 }, { "lng", -74.015 } } };
    const QJsonObject boundary { { "id", 0 }, { "name", "polygon_0_978307200.0" }, { "color", "#37d2be" },
        { "type", "custom_boundary" }, { "display_name", "Around the park" }, { "coordinates", ring } };
    const QJsonObject params { { "nh", "" }, { "price_min", 0 }, { "price_max", 500000000 },
        { "property_type_code", "540,550,530,560,580" }, { "sale_or_rental", "S" }, { "status_code", "100,200" },
        { "custom_boundaries", QJsonObject { { "0", boundary } } } };
    const QList<qint64> ids = addSavedSearches(QJsonArray {
        QJsonObject { { "name", "Drawn around the park" }, { "alert", true },
            { "created_at", "2026-03-04T15:06:00.000+0000" }, { "search_params", params } },
        QJsonObject { { "name", "Older search" }, { "created_at", "2025-03-04T15:06:00.000+0000" } } });
    ASSERT_EQ(ids.size(), 2);

    // Through the bar's menu to the list; a tap on the row loads the search, and the results show it
    // under its name.
    SavedSearchesTableViewController* list = openSavedSearches(root);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->searchForms().size(), 2);
    auto* drawnRow = qobject_cast<SavedSearchTableViewCell*>(list->tableView()->cellForRow({ 0, 0 }));
    ASSERT_TRUE(drawnRow);
    EXPECT_EQ(drawnRow->cellTitleLabel->text(), QStringLiteral("DRAWN AROUND THE PARK"));
    click(drawnRow);
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("Drawn around the park"); }, 15000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController() && screentest::listsItsSearch(root); }, 15000));
    ui->settle();
    ASSERT_TRUE(root->searchModel());
    EXPECT_EQ(root->searchModel()->searchId(), ids.at(0));
    ASSERT_EQ(root->searchModel()->customBoundaries().size(), 1);
    EXPECT_EQ(root->searchModel()->customBoundaries().first().displayName, QStringLiteral("Around the park"));
    EXPECT_EQ(root->savedSearchBar()->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_EQ(countText(root), QStringLiteral("%1 Listings").arg(marketCount(*root->searchModel())));
    picture(QStringLiteral("phone-shell-saved-search-loaded.png"));

    // On the map...
    EXPECT_TRUE(switchTo(root, Mode::map));
    PropertiesMapViewController* map = root->propertiesMapViewController();
    ASSERT_TRUE(map);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        if (!map->googleMapView)
            return false;
        for (const auto& overlay : map->googleMapView->model().overlays()) {
            auto polygon = std::dynamic_pointer_cast<platform::map::PolygonOverlay>(overlay);
            if (polygon && polygon->path().count() == 4)
                return true;
        }
        return false;
    }, 15000));
    EXPECT_TRUE(switchTo(root, Mode::list));
    // ...and in the form.
    std::optional<bool> shown;
    root->presentSearchView([&](bool ok) { shown = ok; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return shown.has_value(); }, 10000));
    ui->settle();
    auto* formStack = qobject_cast<platform::NavigationController*>(root->presentedViewController());
    ASSERT_TRUE(formStack);
    auto* form = qobject_cast<SearchTableViewController*>(formStack->viewControllers().value(0));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->viewModel().boundaries().size(), 1);
    EXPECT_EQ(form->viewModel().boundaries().first().displayName, QStringLiteral("Around the park"));
    root->platform::ViewController::dismiss(false);
    ui->settle();

    // The current search deleted from the list, by a drag and its action: the criteria stay, the search
    // is unsaved and unnamed...
    root->searchModel()->setIsModified(true);
    SearchModelManager::sharedManager().currentSearchState = SearchState::dirty;
    list = openSavedSearches(root);
    ASSERT_TRUE(list);
    auto* current = qobject_cast<SavedSearchTableViewCell*>(list->tableView()->cellForRow({ 0, 0 }));
    ASSERT_TRUE(current);
    const QRectF r(current->rect());
    uitest::drag(current, QPointF(r.right() - 30, r.center().y()), QPointF(r.left() + 40, r.center().y()));
    ui->settle();
    ASSERT_TRUE(list->tableView()->swipeActionsView());
    click(list->tableView()->swipeActionsView());
    // A deletion is asked about first.
    AlertController* asked = alertComes(root);
    ASSERT_TRUE(asked);
    screentest::clickAlertButton(asked, QStringLiteral("DELETE"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().size() == 1; }, 5000));
    EXPECT_EQ(savedSearchNames(), QStringList { QStringLiteral("Older search") });
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->searchModel()->searchId() != ids.at(0); }, 5000));
    list->cancel(nullptr);
    ui->settle();
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_EQ(root->barTitle().toUpper(), QStringLiteral("MY NEW SEARCH"));
    EXPECT_EQ(root->savedSearchBar()->statusText(), QStringLiteral("UNSAVED"));
    EXPECT_EQ(root->searchModel()->customBoundaries().size(), 1);
    EXPECT_TRUE(root->isSaveButtonShown());

    // ...so SAVE asks for a name and makes a new saved search with the same criteria.
    root->saveButtonTouched();
    ui->settle();
    ASSERT_TRUE(root->textInputViewController());
    root->textInputViewController(root->textInputViewController(), QStringLiteral("The park again"), std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("The park again"); }, 10000));
    EXPECT_EQ(savedSearchNames(), (QStringList { QStringLiteral("The park again"), QStringLiteral("Older search") }));
    const auto saved = asUser(QStringLiteral("/api/search/state/%1").arg(root->searchModel()->searchId())).json();
    EXPECT_EQ(saved.value("search_params").toObject().value("custom_boundaries").toObject().size(), 1);
}

// ---- Search definitions

// A new search asked for from the list runs on the shell while the list stays; meanwhile a press of the list's
// button would start nothing, so it is drawn disabled until the search has come, and acts again after.
TEST_F(PhoneShell, TheListsNewSearchButtonIsDrawnDisabledWhileTheShellsSearchIsOnItsWay)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    addSavedSearches(QJsonArray { QJsonObject { { "name", "Kept for later" } } });
    SavedSearchesTableViewController* list = openSavedSearches(root);
    ASSERT_TRUE(list);
    QPointer<CircleButton> button = list->newSearchButton();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    const QImage enabledLook = button->grab().toImage();

    // Pressed: a new default search, whose results the stand-in holds back.
    server->setFault(QStringLiteral("/search/fetch"), QJsonObject { { "delay_ms", 120000 } });
    click(button);
    ASSERT_TRUE(testsupport::waitUntil([&] { ui->settle(); return root->performingSearch(); }, 10000));
    ASSERT_TRUE(button);
    EXPECT_TRUE(root->presentedViewController());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_NE(button->grab().toImage(), enabledLook);
    const qint64 sent = platform::sentHttpRequests();
    EXPECT_TRUE(uitest::waitUntilNoTapIsPending(button));
    click(button);
    EXPECT_EQ(platform::sentHttpRequests(), sent);

    // The results let go: the search comes and the list closes on it...
    server->clearFaults();
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { ui->settle(); return !root->performingSearch() && !root->presentedViewController(); }, 20000));
    EXPECT_EQ(root->barTitle().toUpper(), QStringLiteral("MY NEW SEARCH"));
    // ...and opened again, its button can start one.
    list = openSavedSearches(root);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->newSearchButton()->isEnabled());
}

TEST_F(PhoneShell, ASavedSearchWithAReportShowsItsChartsInTheChartsTab)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    const QJsonObject params { { "nh", "" }, { "price_min", 0 }, { "price_max", 500000000 },
        { "sale_or_rental", "S" }, { "status_code", "100,200" } };
    const QList<qint64> ids = addSavedSearches(QJsonArray { QJsonObject { { "name", "Sales with a report" },
        { "created_at", "2026-03-04T15:06:00.000+0000" }, { "search_params", params } } });
    ASSERT_EQ(ids.size(), 1);
    // Its report: three charts of the catalogue.
    const QByteArray token = UserManager::sharedManager().currentUser()->authToken().toUtf8();
    const auto report = server->request("POST", QStringLiteral("/api/visual_reports"),
        QJsonDocument(QJsonObject { { "name", "Sales with a report" }, { "search_state_id", ids.at(0) } }).toJson(),
        { { "authorization", token }, { "content-type", "application/json" } });
    const QString reportId = report.json().value("id").toString();
    ASSERT_FALSE(reportId.isEmpty()) << report.body.toStdString();
    const QJsonArray catalogue = QJsonDocument::fromJson(server->request("GET", "/api/chart_selections").body).array();
    int position = 0;
    for (const qint64 templateId : { 1, 4, 12 }) {
        QJsonObject tile = catalogue.at(int(templateId) - 1).toObject();
        tile.remove("id");
        tile.insert("position", position++);
        const auto added = server->request("POST", QStringLiteral("/api/visual_reports/%1/tiles").arg(reportId),
            QJsonDocument(tile).toJson(), { { "authorization", token }, { "content-type", "application/json" } });
        ASSERT_LT(added.status, 300) << added.body.toStdString();
    }

    // Opened from MY SAVED SEARCHES, the charts tab shows the report's charts re-run under its filters.
    SavedSearchesTableViewController* list = openSavedSearches(root);
    ASSERT_TRUE(list);
    auto* row = qobject_cast<SavedSearchTableViewCell*>(list->tableView()->cellForRow({ 0, 0 }));
    ASSERT_TRUE(row);
    click(row);
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("Sales with a report"); }, 15000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController() && screentest::listsItsSearch(root); }, 15000));
    ui->settle();
    // The charts tab, tapped through the window.
    EXPECT_TRUE(uitest::waitUntilNoTapIsPending(root->tabButton(Mode::charts)));
    click(root->tabButton(Mode::charts));
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->selectedMode() == Mode::charts && root->tabBarView()->isUserInteractionEnabled(); }, 5000));
    MarketReportsMainViewController* charts = root->container()->chartsMainViewController();
    ASSERT_TRUE(charts);
    ASSERT_TRUE(testsupport::waitUntil([&] { return charts->chartCount() == 3 && !charts->placeholderCellVisible; }, 20000))
        << charts->chartCount();
    EXPECT_EQ(charts->failedChartCount(), 0);
    // Until its entrance has ended and the tiles have drawn.
    EXPECT_TRUE(testsupport::waitUntilPhotosAreIn());
    ui->settle();
    picture(QStringLiteral("phone-shell-charts-phone.png"));
}

TEST_F(PhoneShell, AReplacedDefinitionOnlyReportsTrueAndLeavesTheNewerOneAlone)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    auto older = std::make_shared<SearchModel>(*root->searchModel());
    auto newer = std::make_shared<SearchModel>(*root->searchModel());
    newer->askingPriceRange() = VLRange<qint64>(2000000, 9000000);
    server->setFault(QStringLiteral("/search/fetch"), QJsonObject { { "delay_ms", 400 } });
    std::optional<bool> olderDone;
    std::optional<bool> newerDone;
    root->searchViewControllerDidDefineSearch(older, false, true, [&](bool ok) { olderDone = ok; });
    root->searchViewControllerDidDefineSearch(newer, false, true, [&](bool ok) {
        newerDone = ok;
        // The older answer changed nothing: the newer definition still ran when its own came.
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return olderDone.has_value(); }, 10000));
    EXPECT_TRUE(*olderDone);
    EXPECT_TRUE(root->searchIsInProgress);
    EXPECT_FALSE(alertOn(root));
    ASSERT_TRUE(testsupport::waitUntil([&] { return newerDone.has_value(); }, 10000));
    ui->settle();
    EXPECT_TRUE(*newerDone);
    EXPECT_FALSE(root->searchIsInProgress);
    EXPECT_EQ(root->searchModel(), newer);
    EXPECT_EQ(countText(root), QStringLiteral("%1 Listings").arg(marketCount(*newer)));
    EXPECT_FALSE(alertOn(root));
}

TEST_F(PhoneShell, AFailedDefinitionPromptsOnceOwnedByWhoeverStartedIt)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch();
    auto search = std::make_shared<SearchModel>(*root->searchModel());
    server->setFault(QStringLiteral("/search/fetch"), QJsonObject { { "status", 500 } });

    // A caller with a completion owns the prompt: false, and no alert of the shell.
    EXPECT_FALSE(define(root, search));
    EXPECT_FALSE(alertOn(root));
    EXPECT_FALSE(root->propertiesTableViewController()->shouldTryToLoadNewPage);
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearch(), current);
    EXPECT_EQ(root->searchModel(), search);

    // Without a completion (start-up, its retries, RELOAD) the shell asks, once.
    root->searchViewControllerDidDefineSearch(search);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(root) != nullptr; }, 10000));
    AlertController* alert = alertOn(root);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_EQ(alert->message().value_or(QString()).toUpper(), Constants::serviceUnavailableMessage);
    picture(QStringLiteral("phone-shell-load-failure.png"));

    // Retry defines it again: with the server back, the list follows.
    server->clearFaults();
    runAction(alert, QStringLiteral("RETRY"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->searchIsInProgress; }, 10000));
    ui->settle();
    EXPECT_FALSE(alertOn(root));
    EXPECT_TRUE(root->propertiesTableViewController()->shouldTryToLoadNewPage);

    // Cancel while online: the search runs again when the list is next shown.
    server->setFault(QStringLiteral("/search/fetch"), QJsonObject { { "status", 500 } });
    root->searchViewControllerDidDefineSearch(search);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(root) != nullptr; }, 10000));
    runAction(alertOn(root), QStringLiteral("CANCEL"));
    ASSERT_TRUE(root->propertiesTableViewController()->viewReappearedHandler);

    // No search to define: false, nothing changes.
    std::optional<bool> none;
    root->searchViewControllerDidDefineSearch(nullptr, false, true, [&](bool ok) { none = ok; });
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(*none);
    EXPECT_EQ(root->searchModel(), search);
}

// The load prompts of the shell's search say the service's own reason for a refusal under their own titles
// and ask to check the connection only when no answer came; their Retry still loads. Each road through the
// window: the default search at start-up (UNABLE TO LOAD, RETRY), EDIT SEARCH while there is no search (its
// default search refused: the alert says why; once it comes the form opens), and the form's SHOW whose
// first page is refused (UNABLE TO LOAD over the form, RETRY closes it on the list).
TEST_F(PhoneShell, TheSearchsLoadPromptsSayTheServicesReasonAndRetryStillLoads)
{
    const QString defaultSearch = QStringLiteral("/api/search/state");
    const QString firstPage = QStringLiteral("/search/fetch");
    for (const testsupport::FailureCase& failure : testsupport::refusalAndNoAnswer()) {
        SCOPED_TRACE(failure.name);
        const bool refused = failure.fault.contains("status");
        {
            SCOPED_TRACE("start-up");
            server->setFault(defaultSearch, failure.fault);
            iPhoneRootViewController* root = launchUnlisted();
            ASSERT_TRUE(root);
            ASSERT_TRUE(showWindow());
            AlertController* alert = alertComes(root);
            ASSERT_TRUE(alert);
            EXPECT_EQ(upperTitle(alert), QStringLiteral("UNABLE TO LOAD"));
            EXPECT_EQ(alert->message().value_or(QString()).toStdString(), failure.message.toStdString());
            EXPECT_EQ(actionTitles(alert), (QStringList { "CANCEL", "RETRY" }));
            server->clearFaults();
            screentest::clickAlertButton(alert, QStringLiteral("RETRY"));
            EXPECT_TRUE(testsupport::waitUntil([&] { return screentest::listsItsSearch(root); }, 20000));
        }
        {
            SCOPED_TRACE("EDIT SEARCH without a search");
            server->setFault(defaultSearch, failure.fault);
            iPhoneRootViewController* root = launchUnlisted();
            ASSERT_TRUE(root);
            ASSERT_TRUE(showWindow());
            AlertController* startUp = alertComes(root);
            ASSERT_TRUE(startUp);
            screentest::clickAlertButton(startUp, QStringLiteral("CANCEL"));
            ASSERT_FALSE(SearchModelManager::sharedManager().currentSearch());
            openSearchMenu(root);
            click(root->searchMenuView()->editSearch);
            AlertController* alert = alertComes(root);
            ASSERT_TRUE(alert);
            EXPECT_EQ(upperTitle(alert), refused ? QStringLiteral("OOPS!") : QStringLiteral("SOMETHING WENT WRONG!"));
            EXPECT_EQ(alert->message().value_or(QString()).toStdString(), failure.message.toStdString());
            screentest::clickAlertButton(alert, QStringLiteral("OK"));
            server->clearFaults();
            openSearchMenu(root);
            click(root->searchMenuView()->editSearch);
            EXPECT_TRUE(qobject_cast<SearchTableViewController*>(presentedOnceItStands(root)))
                << "the form did not open once the default search came";
        }
        {
            SCOPED_TRACE("SHOW");
            iPhoneRootViewController* root = launch();
            ASSERT_TRUE(root);
            ASSERT_TRUE(showWindow());
            openSearchMenu(root);
            QPointer<SearchTableViewController> form = openFormFromMenu(root);
            ASSERT_TRUE(form);
            platform::Button* show = nullptr;
            for (platform::Button* b : form->view()->findChildren<platform::Button*>())
                if (b->isVisible() && b->accessibilityIdentifier() == QStringLiteral("Apply search"))
                    show = b;
            ASSERT_TRUE(show);
            server->setFault(firstPage, failure.fault);
            click(show);
            AlertController* alert = alertComes(root);
            ASSERT_TRUE(alert);
            EXPECT_EQ(upperTitle(alert), QStringLiteral("UNABLE TO LOAD"));
            EXPECT_EQ(alert->message().value_or(QString()).toStdString(),
                refused ? failure.message.toStdString() : std::string(testsupport::kLoadLostConnection));
            EXPECT_TRUE(form);
            server->clearFaults();
            screentest::clickAlertButton(alert, QStringLiteral("RETRY"));
            EXPECT_TRUE(testsupport::waitUntil(
                [&] {
                    ui->settle();
                    return !root->presentedViewController() && form.isNull() && screentest::listsItsSearch(root);
                },
                15000))
                << "RETRY did not hand the search over";
        }
    }
}

TEST_F(PhoneShell, AStartingSearchThatFailsAfterTheUserDefinedOneLeavesTheUsersSearch)
{
    // The default search answers late and fails; meanwhile the user applies a search of their own.
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "delay_ms", 1500 }, { "status", 500 } });
    ui.reset();
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    iPhoneRootViewController* root = nullptr;
    platform::NavigationController* navigation = screentest::instantiatePhoneMain(root);
    ASSERT_TRUE(navigation && root);
    ui->show(navigation);
    ASSERT_TRUE(testsupport::waitUntil([] { return platform::unfinishedHttpRequests() > 0; })); // the default search is asked for
    ui->settle();
    auto mine = std::make_shared<SearchModel>();
    mine->askingPriceRange() = VLRange<qint64>(2000000, 9000000);
    ASSERT_TRUE(define(root, mine));
    const QString count = countText(root);

    // The failed start shows no alert and fetches nothing again: the user's search stays on screen.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn()); // past the failing answer
    ui->settle();
    EXPECT_FALSE(alertOn(root));
    EXPECT_EQ(root->searchModel(), mine);
    EXPECT_EQ(countText(root), count);
    EXPECT_EQ(countText(root), QStringLiteral("%1 Listings").arg(marketCount(*mine)));
}

// The push prompt after a search, at most once.
TEST_F(PhoneShell, AsksForNotificationsOnceAfterASearch)
{
    push->settings = {};
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(root) != nullptr; }, 10000));
    EXPECT_EQ(upperTitle(alertOn(root)), QStringLiteral("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?"));
    EXPECT_TRUE(root->notificationPermissionsRequested);
    EXPECT_TRUE(platform::PreferenceStore::standard().contains(Constants::PushNotifications::UserPrompted));
    runAction(alertOn(root), QStringLiteral("NOT NOW"));
    ui->settle();
    EXPECT_EQ(push->requests, 0);
    // The answer is kept under the prompt's own type.
    const auto answers = [&](const char* type) {
        int count = 0;
        for (const QJsonValue& kept : server->adminGet(QStringLiteral("/__admin/access_requests")).value("requests").toArray())
            count += kept["r_type"] == QLatin1String(type) && kept["result"] == false ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(testsupport::waitUntil([&] { return answers("pre-push") == 1; }, 10000));
    EXPECT_TRUE(define(root, std::make_shared<SearchModel>(*root->searchModel())));
    testsupport::settle();
    ui->settle();
    EXPECT_FALSE(alertOn(root));
}

// ---- Links

TEST_F(PhoneShell, ALinkOpensItsRecordAndOnlyThenCountsAsHandled)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    platform::NavigationController* navigation = root->navigationController();
    ASSERT_TRUE(navigation);

    UniversalLink empty;
    empty.type = UniversalLink::UniversalLinkType::Listing;
    EXPECT_FALSE(root->handleUniversalLink(empty));
    empty.entity = Entity(std::shared_ptr<Building>());
    EXPECT_FALSE(root->handleUniversalLink(empty));
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    UniversalLink listing;
    listing.type = UniversalLink::UniversalLinkType::Listing;
    listing.entity = Entity(root->propertiesTableViewController()->properties().value(0));
    EXPECT_TRUE(root->handleUniversalLink(listing));
    ui->settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_TRUE(qobject_cast<ListingTableViewController*>(navigation->viewControllers().at(1)));
    navigation->popViewController(false);
    ui->settle();

    UniversalLink building;
    building.type = UniversalLink::UniversalLinkType::Building;
    auto record = std::make_shared<Building>(QJsonObject { { "id", 1 }, { "name", "The Harbor" } });
    building.entity = Entity(record);
    EXPECT_TRUE(root->handleUniversalLink(building));
    ui->settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_TRUE(qobject_cast<BuildingTableViewController*>(navigation->viewControllers().at(1)));
}

// ---- The region tree

TEST_F(PhoneShell, ARegionTreeThatFailsToLoadOffersARetryThatLoadsItAgain)
{
    auto oops = [](AlertController* alert) {
        return alert && upperTitle(alert) == QStringLiteral("OOPS!")
            && alert->message().value_or(QString()) == QStringLiteral("SOMETHING WENT WRONG");
    };
    const std::shared_ptr<Region> loaded = Region::sharedInstance();
    server->setFault(QStringLiteral("/api/geographies"), QJsonObject { { "status", 500 } });
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(testsupport::waitUntil([&] { return oops(alertOn(root)); }, 10000));
    QStringList buttons = actionTitles(alertOn(root));
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { QStringLiteral("CANCEL"), QStringLiteral("RETRY") }));
    EXPECT_EQ(Region::sharedInstance(), loaded) << "a failed load keeps the tree there was";

    // RETRY while the service still fails: the same alert again.
    runAction(alertOn(root), QStringLiteral("RETRY"));
    ui->settle();
    ASSERT_TRUE(testsupport::waitUntil([&] { return oops(alertOn(root)); }, 10000));

    // RETRY once the service answers: a new tree and no alert.
    server->clearFaults();
    runAction(alertOn(root), QStringLiteral("RETRY"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return Region::sharedInstance() != loaded; }, 10000));
    ui->settle();
    EXPECT_GT(Region::sharedInstance()->citiesCount(), 0);
    EXPECT_FALSE(alertOn(root));

    // CANCEL only closes the alert.
    server->setFault(QStringLiteral("/api/geographies"), QJsonObject { { "status", 500 } });
    root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(testsupport::waitUntil([&] { return oops(alertOn(root)); }, 10000));
    const std::shared_ptr<Region> kept = Region::sharedInstance();
    runAction(alertOn(root), QStringLiteral("CANCEL"));
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    ui->settle();
    EXPECT_FALSE(alertOn(root));
    EXPECT_EQ(Region::sharedInstance(), kept);
}

// ---- Saving from the bar

TEST_F(PhoneShell, SavingNamesAndOverwritesTheSearch)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_TRUE(root->isSaveButtonShown());

    // The unnamed default search goes straight to the name entry.
    root->saveButtonTouched();
    ui->settle();
    ASSERT_TRUE(root->textInputViewController());
    // The entry covers the tab bar: its CANCEL and SAVE buttons take the touches there.
    root->view()->setNeedsLayout();
    root->view()->layoutIfNeeded();
    for (platform::Button* button :
        { root->textInputViewController()->cancelButton(), root->textInputViewController()->saveButton() }) {
        const QPoint middle = button->mapTo(root->view(), button->rect().center());
        const QPoint edge(root->view()->width() / 2, middle.y());
        for (const QPoint& at : { middle, edge }) {
            QWidget* touched = root->view()->childAt(at);
            EXPECT_TRUE(touched && (touched == button || button->isAncestorOf(touched)
                || root->textInputViewController()->view()->isAncestorOf(touched)))
                << at.x() << "," << at.y();
        }
    }
    picture(QStringLiteral("phone-shell-name-entry.png"));
    const qint64 stateID = root->searchModel()->searchId();
    root->textInputViewController(root->textInputViewController(), QStringLiteral("Harbor lofts"), std::nullopt);
    EXPECT_FALSE(root->textInputViewController());
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("Harbor lofts"); }, 10000));
    ui->settle();
    EXPECT_EQ(root->searchModel()->searchId(), stateID);
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_FALSE(root->isSaveButtonShown());

    // A change brings SAVE back; the prompt offers OVERWRITE, SAVE AS... and CANCEL.
    root->searchModel()->setIsModified(true);
    root->didModifySearch();
    EXPECT_TRUE(root->isSaveButtonShown());
    ui->settle();
    EXPECT_EQ(root->savedSearchBar()->statusText(), QStringLiteral("UNSAVED"));
    root->saveButtonTouched();
    ui->settle();
    AlertController* prompt = alertOn(root);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(upperTitle(prompt), QStringLiteral("SAVE SEARCH"));
    ASSERT_EQ(prompt->actions().size(), 3);
    picture(QStringLiteral("phone-shell-save-prompt.png"));
    runAction(prompt, QStringLiteral("OVERWRITE"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->isSaveButtonShown(); }, 10000));
    EXPECT_EQ(root->searchModel()->searchId(), stateID);
    EXPECT_EQ(root->barTitle(), QStringLiteral("Harbor lofts"));
}

// The market report's prompts behind its PDF button (the search's name, then the client's address) are laid
// over the charts screen, under the shell's floating tab bar: the bar steps aside while each is up, so their
// CANCEL and SAVE take the touches, and comes back when the prompt ends.
TEST_F(PhoneShell, TheMarketReportsPromptsAreNotCoveredByTheTabBar)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    ASSERT_TRUE(switchTo(root, Mode::charts));
    MarketReportsMainViewController* charts = root->container()->chartsMainViewController();
    ASSERT_TRUE(charts);
    ASSERT_TRUE(root->tabBarView()->isVisibleTo(root->view()));
    // The menu is the charts screen's own alert.
    const auto shownAlert = [&] { return screentest::topAlert(charts); };
    const auto promptAfter = [&](const QString& choice) -> TextInputViewController* {
        charts->reportPDFButtonTapped();
        AlertController* menu = nullptr;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            menu = shownAlert();
            return menu != nullptr;
        }));
        if (!menu)
            return nullptr;
        runAction(menu, choice);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            return charts->currentTextInputViewController && !shownAlert();
        }, 10000));
        ui->settle();
        return charts->currentTextInputViewController;
    };
    const auto buttonsTakeTheTouches = [&](TextInputViewController* input, const char* which) {
        root->view()->setNeedsLayout();
        root->view()->layoutIfNeeded();
        EXPECT_FALSE(root->tabBarView()->isVisibleTo(root->view())) << which;
        for (platform::Button* button : { input->cancelButton(), input->saveButton() }) {
            ASSERT_TRUE(button->isVisibleTo(root->view())) << which;
            const QPoint middle = button->mapTo(root->view(), button->rect().center());
            QWidget* touched = root->view()->childAt(middle);
            EXPECT_TRUE(touched && (touched == button || button->isAncestorOf(touched)))
                << which << " at " << middle.x() << "," << middle.y() << ": "
                << (touched ? touched->metaObject()->className() : "nothing");
        }
    };

    // An unnamed search is named first.
    ASSERT_TRUE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    TextInputViewController* name = promptAfter(QStringLiteral("CLIENT EMAIL"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->textField()->placeholder(), QStringLiteral("Save search as..."));
    ASSERT_TRUE(name->saveButton()->currentAttributedTitle());
    EXPECT_EQ(name->saveButton()->currentAttributedTitle()->string(), QStringLiteral("SAVE"));
    buttonsTakeTheTouches(name, "the name");
    picture(QStringLiteral("phone-shell-charts-pdf-name.png"));
    uitest::click(name->cancelButton());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        return !charts->currentTextInputViewController;
    }));
    EXPECT_TRUE(root->tabBarView()->isVisibleTo(root->view()));

    // A named search goes straight to the client's address.
    SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
    TextInputViewController* address = promptAfter(QStringLiteral("CLIENT EMAIL"));
    ASSERT_TRUE(address);
    EXPECT_EQ(address->textField()->placeholder(), QStringLiteral("Recipient email address..."));
    ASSERT_TRUE(address->saveButton()->currentAttributedTitle());
    EXPECT_EQ(address->saveButton()->currentAttributedTitle()->string(), QStringLiteral("SEND"));
    buttonsTakeTheTouches(address, "the address");
    picture(QStringLiteral("phone-shell-charts-pdf-client-email.png"));
    uitest::click(address->cancelButton());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        return !charts->currentTextInputViewController;
    }));
    EXPECT_TRUE(root->tabBarView()->isVisibleTo(root->view()));
    EXPECT_EQ(root->tabBarView()->alpha(), 1.0);
}

// Each step of a save as failing in turn: what the user sees and what the server keeps.
TEST_F(PhoneShell, ASaveAsThatFailsLeavesTheSearchAsItWasOrCountsWhatWasMade)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    SearchModelManager::sharedManager().currentSearchIsUnnamed = false;
    const std::shared_ptr<SearchModel> search = root->searchModel();
    search->name() = QStringLiteral("Before");
    search->setIsModified(true);
    root->didLoadSearchWithName(QStringLiteral("Before"));
    root->allCurrentCharts = QList<ChartSelectionElement> { ChartSelectionElement(QJsonObject()) };

    const int savedBefore = savedSearchCount();
    auto saveAs = [&](const QString& name) {
        root->saveButtonTouched();
        ui->settle();
        runAction(alertOn(root), QStringLiteral("SAVE AS..."));
        ui->settle();
        ASSERT_TRUE(root->textInputViewController());
        root->textInputViewController(root->textInputViewController(), name, std::nullopt);
    };

    // The saved search is not made: nothing changes, the id stays, the former name comes back.
    const qint64 before = search->searchId();
    server->setFault(QStringLiteral("/api/search/state/%1/save_as").arg(before), QJsonObject { { "status", 500 } });
    saveAs(QStringLiteral("Never made"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(root) != nullptr; }, 10000));
    EXPECT_EQ(upperTitle(alertOn(root)), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(search->searchId(), before);
    EXPECT_EQ(search->name().value_or(QString()), QStringLiteral("Before"));
    EXPECT_EQ(root->barTitle(), QStringLiteral("Before"));
    EXPECT_TRUE(root->isSaveButtonShown());
    alertOn(root)->platform::ViewController::dismiss(false);
    ui->settle();
    server->clearFaults();

    // The saved search is made but its report fails: saved and named, yet still modified.
    server->setFault(QStringLiteral("/api/visual_reports"), QJsonObject { { "status", 500 } });
    saveAs(QStringLiteral("Half made"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOn(root) != nullptr; }, 15000));
    ui->settle();
    EXPECT_EQ(upperTitle(alertOn(root)), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_NE(search->searchId(), before);
    EXPECT_EQ(root->barTitle(), QStringLiteral("Half made"));
    EXPECT_TRUE(search->isModified());
    EXPECT_TRUE(root->isSaveButtonShown());
    const qint64 made = search->searchId();
    const auto stored = server->request("GET", QStringLiteral("/api/search/state/%1").arg(made), {},
        { { "authorization", UserManager::sharedManager().currentUser()->authToken().toUtf8() } });
    EXPECT_EQ(stored.status, 200);
    alertOn(root)->platform::ViewController::dismiss(false);
    ui->settle();
    server->clearFaults();

    // The search is the saved one now: the next SAVE offers no second save-as, and OVERWRITE completes
    // the save over that saved search and makes its report again. The service holds one new search.
    root->saveButtonTouched();
    ui->settle();
    EXPECT_EQ(actionTitles(alertOn(root)), (QStringList { QStringLiteral("OVERWRITE"), QStringLiteral("CANCEL") }));
    runAction(alertOn(root), QStringLiteral("OVERWRITE"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->isSaveButtonShown(); }, 10000));
    ui->settle();
    EXPECT_FALSE(alertOn(root));
    EXPECT_EQ(search->searchId(), made);
    EXPECT_FALSE(search->isModified());
    EXPECT_EQ(savedSearchCount(), savedBefore + 1);
    ASSERT_TRUE(search->visualReportID().has_value());
    const QJsonArray tiles = QJsonDocument::fromJson(
        asUser(QStringLiteral("/api/visual_reports/%1/tiles").arg(*search->visualReportID())).body)
                                 .array();
    EXPECT_EQ(tiles.size(), 1);

    // Once complete, saving is as before: SAVE AS... is offered again.
    search->setIsModified(true);
    root->didModifySearch();
    root->saveButtonTouched();
    ui->settle();
    EXPECT_EQ(actionTitles(alertOn(root)),
        (QStringList { QStringLiteral("OVERWRITE"), QStringLiteral("SAVE AS..."), QStringLiteral("CANCEL") }));
}

TEST_F(PhoneShell, OfflineAndGuestSavesAreRefusedWithTheirMessages)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    root->requestSaveCurrentSearchAsNewSearch();
    ui->settle();
    EXPECT_FALSE(root->textInputViewController());
    EXPECT_EQ(upperTitle(alertOn(root)), QStringLiteral("SOMETHING WENT WRONG!"));
    alertOn(root)->platform::ViewController::dismiss(false);
    ui->settle();

    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    UserManager::sharedManager().purgeCurrentUser();
    root->requestSaveCurrentSearchAsNewSearch();
    ui->settle();
    EXPECT_FALSE(root->textInputViewController());
    EXPECT_TRUE(topPresented(root));
}

// ---- The account panel and the dismissable wrapper

TEST_F(PhoneShell, TheAccountPanelOpensInItsOwnWindowAndCloses)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    // The application delegate keeps the panel's window, as in the app.
    auto app = std::make_unique<AppDelegate>();
    AppDelegate* delegate = app.get();
    platform::Application::shared().setDelegate(delegate);
    struct Unset
    {
        ~Unset() { platform::Application::shared().setDelegate(nullptr); }
    } unset;
    root->accountsViewButtonTapped();
    ui->settle();
    platform::Window* window = delegate->accountsWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    auto* stack = qobject_cast<platform::NavigationController*>(window->rootViewController());
    ASSERT_TRUE(stack);
    auto* account = qobject_cast<AccountViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(account);
    EXPECT_EQ(account->rootViewController, root);
    // The full panel, once the start-up search's progress overlay has gone.
    testsupport::waitUntil([&] {
        ui->settle();
        return !ZarHUD::sharedHUD().isVisible();
    }, 10000);
    picture(QStringLiteral("phone-shell-accounts-phone.png"));
    account->dismiss();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !delegate->accountsWindow(); }, 5000));
}

// Escape, sent to the window, closes the account panel as a tap beside it does, and the shell takes the keys
// again. Before, Escape did nothing on the panel.
TEST_F(PhoneShell, EscapeClosesTheAccountPanel)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    ui->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
    auto app = std::make_unique<AppDelegate>();
    AppDelegate* delegate = app.get();
    platform::Application::shared().setDelegate(delegate);
    struct Unset
    {
        ~Unset() { platform::Application::shared().setDelegate(nullptr); }
    } unset;
    root->accountsViewButtonTapped();
    ui->settle();
    ASSERT_TRUE(delegate->accountsWindow());
    ASSERT_TRUE(delegate->accountsWindow()->isKeyWindow());
    QTest::keyClick(uitest::windowHandleOf(ui->screen.get()), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        return !delegate->accountsWindow();
    }, 5000)) << "Escape left the account panel up";
    EXPECT_TRUE(delegate->mainWindow() == nullptr || delegate->mainWindow()->isKeyWindow());
}

TEST_F(PhoneShell, AStrayTapOutsideADismissableSheetKeepsIt)
{
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    auto* host = new platform::ViewController;
    ui->show(host);
    auto* sheet = new DismissableNavigationController(new platform::ViewController);
    host->present(sheet, false);
    ui->settle();
    ASSERT_TRUE(sheet->tapOutsideRecognizer());
    EXPECT_FALSE(sheet->tapOutsideRecognizer()->cancelsTouchesInView());
    platform::GestureRecognizer* recognizer = sheet->tapOutsideRecognizer();
    sheet->handleTapBehind(*recognizer);
    ui->settle();
    EXPECT_EQ(host->presentedViewController(), sheet);
    sheet->close();
    ui->settle();
    EXPECT_FALSE(host->presentedViewController());
}

// The container leaves its breadcrumb as it loads; only in a navigation stack does it have a title and
// bar buttons, its SAVE in the book face at 12 points, tradewind.
TEST_F(PhoneShell, SearchContainerBreadcrumbAndItsBarOnlyInANavigationStack)
{
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    std::unique_ptr<MainSearchContainerViewController> alone(Storyboard::Instantiate::SearchContainerVC());
    ASSERT_TRUE(alone);
    alone->view()->setFrame(QRectF(0, 0, 540, 620));
    EXPECT_TRUE(crashReporter->breadcrumbs.contains(QStringLiteral("Navigating to MainSearchContainerViewController")));
    EXPECT_TRUE(alone->searchTableController());
    EXPECT_TRUE(alone->navigationItem()->title().isEmpty());
    EXPECT_FALSE(alone->navigationItem()->leftBarButtonItem());
    EXPECT_FALSE(alone->navigationItem()->rightBarButtonItem());

    MainSearchContainerViewController* container = Storyboard::Instantiate::SearchContainerVC();
    ASSERT_TRUE(container);
    auto navigation = std::make_unique<platform::NavigationController>(container);
    container->view()->setFrame(QRectF(0, 0, 540, 620));
    EXPECT_EQ(container->navigationItem()->title(), QStringLiteral("MY NEW SEARCH"));
    EXPECT_TRUE(container->navigationItem()->leftBarButtonItem());
    platform::BarButtonItem* save = container->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->title(), QStringLiteral("SAVE"));
    EXPECT_EQ(save->style(), platform::BarButtonItem::Style::done);
    const std::optional<QFont> book = UIFont::named(Constants::Fonts::GloberKernedBook, 12);
    ASSERT_TRUE(book);
    const platform::TextAttributes attributes = save->titleTextAttributes(platform::ControlState::normal);
    EXPECT_EQ(attributes.font, book);
    EXPECT_EQ(attributes.foregroundColor, std::optional<QColor>(QColor(0x37, 0xd2, 0xbe)));
}

// The search container as the tablet presents it.
TEST_F(PhoneShell, SearchContainerTitlesTheCurrentSearch)
{
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    auto search = std::make_shared<SearchModel>();
    search->name() = QStringLiteral("Harbor 2 beds");
    SearchModelManager::sharedManager().updateCurrentSearch(search);
    MainSearchContainerViewController* container = Storyboard::Instantiate::SearchContainerVC();
    ASSERT_TRUE(container);
    container->searchModel = search->copy();
    // As the tablet shows it: in a navigation controller, in the search modal's frame, over the
    // dimmed shell.
    auto* shell = new platform::ViewController;
    shell->view()->setBackgroundColor(QColor(236, 240, 241));
    ui->show(shell);
    auto* overlay = new platform::View;
    overlay->setBackgroundColor(QColor(0, 0, 0, 128));
    overlay->setFrame(shell->view()->bounds());
    shell->view()->addSubview(overlay);
    auto* navigation = new platform::NavigationController(container);
    shell->addChild(navigation);
    const QRectF frame = UIConstants::iPad::Modal::Search::Frame.value();
    navigation->view()->setFrame(frame);
    shell->view()->addSubview(navigation->view());
    navigation->didMove(shell);
    navigation->view()->layoutIfNeeded();
    ui->settle();
    EXPECT_EQ(container->navigationItem()->title(), QStringLiteral("HARBOR 2 BEDS"));
    EXPECT_TRUE(container->searchTableController());
    EXPECT_EQ(container->view()->window(), shell->view()->window());
    EXPECT_NEAR(container->view()->frame().width(), frame.width(), 1);
    // The bar's close button and title keep to their places at the modal's width.
    EXPECT_LT(container->navigationItem()->leftBarButtonItem()->customView()->width(), 60);
    // The location row holds its token lists at the modal's width: they are measured again when the
    // row is narrower than the lists were first laid out at.
    SearchTableViewController* form = container->searchTableController();
    const int locationRow = SearchFormTableViewRowKeys::rowFor(SearchFormTableViewRowKeys::kLocationSearch, true);
    auto* location = qobject_cast<LocationSearchTableViewCell*>(form->tableView()->cellForRow({ 0, locationRow }));
    ASSERT_TRUE(location);
    for (TagListView* list : { location->searchTableHeaderView->neighborhoodsTagListView(),
             location->searchTableHeaderView->customBoundariesTagListView(),
             location->searchTableHeaderView->buildingsTagListView() }) {
        EXPECT_NEAR(list->frame().height(), list->viewHeight(), 0.5) << int(list->type);
        const double bottom = list->mapTo(location, QPoint(0, 0)).y() + list->frame().height();
        EXPECT_LE(bottom, location->frame().height()) << int(list->type);
    }
    container->removeTextInputViewController();
    picture(QStringLiteral("search-container-tablet.png"));
}

// ---- The search form's price fields through the window

// Max typed, then a Min above it, both clicked and typed in the active window: the form keeps the Min editing
// (it refuses a range whose low end is above its high end), and the form's X, asking first whether to drop the
// changed prices (CANCEL keeps them, DISCARD goes on), closes the form all the same; the field ends its editing
// while its stack is torn down, and the shell goes on taking input.
TEST_F(PhoneShell, AMinAboveTheMaxStillEditingClosesWithTheFormsX)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ui->screen->show();
    ui->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
    openSearchMenu(root);
    ASSERT_TRUE(root->isSearchMenuOpen());
    QPointer<SearchTableViewController> form = openFormFromMenu(root);
    ASSERT_TRUE(form);
    auto field = [&](const QString& identifier) -> platform::TextField* {
        for (platform::TextField* f : form->view()->findChildren<platform::TextField*>())
            if (f->accessibilityIdentifier() == identifier && f->isVisible())
                return f;
        return nullptr;
    };
    QPointer<platform::TextField> max = field(QStringLiteral("Asking Price Maximum Value Input"));
    QPointer<platform::TextField> min = field(QStringLiteral("Asking Price Minimum Value Input"));
    ASSERT_TRUE(max && min);
    const auto digits = [](const QString& text) { return QString(text).remove(QRegularExpression(QStringLiteral("[^0-9]"))); };

    click(max);
    ASSERT_TRUE(max->isEditing());
    EXPECT_TRUE(platform::Keyboard::shared().isVisible());
    uitest::type(max, QStringLiteral("3000000"));
    EXPECT_EQ(digits(max->text()), QStringLiteral("3000000"));
    click(min);
    ASSERT_TRUE(min->isEditing());
    uitest::type(min, QStringLiteral("5000000"));
    EXPECT_EQ(digits(min->text()), QStringLiteral("5000000"));
    ASSERT_TRUE(min->inputAccessoryView() && min->inputAccessoryView()->isVisible());
    // The form says why, above the number pad's bar where it can be read.
    ui->settle();
    platform::Label* message = nullptr;
    for (platform::Label* label : form->view()->findChildren<platform::Label*>())
        if (label->text() == QStringLiteral("Min must be less than max") && label->isVisible())
            message = label;
    ASSERT_TRUE(message);
    const int messageBottom = message->mapTo(ui->screen.get(), QPoint(0, message->height())).y();
    const int barTop = min->inputAccessoryView()->mapTo(ui->screen.get(), QPoint(0, 0)).y();
    EXPECT_LE(messageBottom, barTop);
    // A click into the Max moves the editing there: its keys no longer reach the Min.
    click(max);
    EXPECT_TRUE(max->isEditing());
    EXPECT_FALSE(min->isEditing());
    uitest::type(max, QStringLiteral("0"));
    EXPECT_EQ(digits(min->text()), QStringLiteral("5000000"));
    EXPECT_EQ(digits(max->text()), QStringLiteral("30000000"));
    click(min);
    ASSERT_TRUE(min->isEditing());

    auto* close = form->navigationItem()->leftBarButtonItem()
        ? form->navigationItem()->leftBarButtonItem()->customView()
        : nullptr;
    ASSERT_TRUE(close);
    click(close);
    // The prices changed: the X asks first, as every form with unsaved work does. CANCEL keeps the form and
    // its prices; the X again and DISCARD close it all the same.
    AlertController* asked = nullptr;
    const auto question = [&] {
        asked = nullptr;
        return testsupport::waitUntil([&] {
            ui->settle();
            asked = form ? screentest::topAlert(form->navigationController()) : nullptr;
            return asked != nullptr;
        }, 5000);
    };
    ASSERT_TRUE(question());
    EXPECT_EQ(screentest::upperTitle(asked), QStringLiteral("DISCARD CHANGES?"));
    EXPECT_EQ(screentest::actionTitles(asked), QStringList({ "DISCARD", "CANCEL" }));
    runAction(asked, QStringLiteral("CANCEL"));
    ui->settle();
    ASSERT_TRUE(form);
    EXPECT_EQ(root->presentedViewController(), form->navigationController());
    EXPECT_EQ(digits(min->text()), QStringLiteral("5000000"));
    EXPECT_EQ(digits(max->text()), QStringLiteral("30000000"));
    click(close);
    ASSERT_TRUE(question());
    runAction(asked, QStringLiteral("DISCARD"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        return !root->presentedViewController() && form.isNull();
    }, 10000));
    EXPECT_EQ(platform::TextInput::current(), nullptr);
    EXPECT_TRUE(min.isNull());

    // The shell lives on: the search form opens again and its field types.
    openSearchMenu(root);
    ASSERT_TRUE(root->isSearchMenuOpen());
    form = openFormFromMenu(root);
    ASSERT_TRUE(form);
    min = field(QStringLiteral("Asking Price Minimum Value Input"));
    ASSERT_TRUE(min);
    click(min);
    uitest::type(min, QStringLiteral("750000"));
    EXPECT_EQ(digits(min->text()), QStringLiteral("750000"));
    platform::TextInput::endEditing(nullptr, true);
    root->platform::ViewController::dismiss(false);
    ui->settle();
}

// A saved search with a price of its own, loaded from the list: its form closes with its X in every state its price
// fields can hold, each field editing, with a range typed the wrong way round or with nothing typed. The X drops
// what was typed: the shell lives on, its search keeps its saved price and the bar still calls it unchanged.
// (A field that still edited as the form's stack was torn down ended there, and the form, hearing of its first
// edit, put its SAVE on a bar that was already going: only a saved search's form has no SAVE before its first edit.)
TEST_F(PhoneShell, ASavedSearchsFormClosesWithItsXInEveryStateOfItsPrices)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ui->screen->show();
    ui->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ui->screen.get()));
    const QJsonObject params { { "nh", "" }, { "price_min", 0 }, { "price_max", 5000 },
        { "property_type_code", "540,550,530,560,580" }, { "sale_or_rental", "R" }, { "status_code", "100,200" } };
    addSavedSearches(QJsonArray { QJsonObject { { "name", "Rentals under $5,000" },
        { "created_at", "2026-03-04T15:06:00.000+0000" }, { "search_params", params } } });
    SavedSearchesTableViewController* list = openSavedSearches(root);
    ASSERT_TRUE(list);
    auto* saved = qobject_cast<SavedSearchTableViewCell*>(list->tableView()->cellForRow({ 0, 0 }));
    ASSERT_TRUE(saved);
    click(saved);
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("Rentals under $5,000"); }, 15000));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController() && screentest::listsItsSearch(root); }, 15000));
    ui->settle();
    ASSERT_EQ(root->savedSearchBar()->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));

    using Fields = std::pair<platform::TextField*, platform::TextField*>; // minimum, maximum
    const auto typeInto = [&](platform::TextField* field, const QString& text, bool empty) {
        click(field);
        if (empty)
            for (int i = 0; i < 8; ++i)
                uitest::key(field, Qt::Key_Backspace);
        uitest::type(field, text);
        ui->settle();
    };
    struct Case
    {
        const char* state;
        std::function<void(Fields)> act;
        bool invalid;
    };
    const std::vector<Case> cases {
        { "loaded, no field editing", [](Fields) { }, false },
        { "the Min editing, nothing typed", [&](Fields f) { click(f.first); }, false },
        { "the Max editing, nothing typed", [&](Fields f) { click(f.second); }, false },
        { "a Min above the loaded Max, the Min editing", [&](Fields f) { typeInto(f.first, QStringLiteral("9000"), false); }, true },
        { "the loaded Max emptied, the Max editing", [&](Fields f) { typeInto(f.second, QString(), true); }, false },
        { "a Max below a typed Min, the Max editing",
            [&](Fields f) {
                typeInto(f.first, QStringLiteral("3000"), false);
                typeInto(f.second, QStringLiteral("2000"), true);
            },
            true },
        { "a Min above the loaded Max, then the Max editing",
            [&](Fields f) {
                typeInto(f.first, QStringLiteral("9000"), false);
                click(f.second);
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        openSearchMenu(root);
        ASSERT_TRUE(root->isSearchMenuOpen());
        QPointer<SearchTableViewController> form = openFormFromMenu(root);
        ASSERT_TRUE(form);
        platform::TextField* min = nullptr;
        platform::TextField* max = nullptr;
        for (platform::TextField* f : form->view()->findChildren<platform::TextField*>()) {
            if (!f->isVisible())
                continue;
            if (f->accessibilityIdentifier() == QStringLiteral("Asking Price Minimum Value Input"))
                min = f;
            if (f->accessibilityIdentifier() == QStringLiteral("Asking Price Maximum Value Input"))
                max = f;
        }
        ASSERT_TRUE(min && max);
        EXPECT_EQ(max->text(), QStringLiteral("$5,000"));
        c.act({ min, max });
        bool message = false;
        for (platform::Label* label : form->view()->findChildren<platform::Label*>())
            message = message || (label->text() == QStringLiteral("Min must be less than max") && label->isVisible());
        EXPECT_EQ(message, c.invalid);

        auto* close = form->navigationItem()->leftBarButtonItem() ? form->navigationItem()->leftBarButtonItem()->customView()
                                                                    : nullptr;
        ASSERT_TRUE(close);
        click(close);
        // A changed price makes the X ask first; DISCARD closes the form all the same.
        AlertController* asked = nullptr;
        testsupport::waitUntil([&] {
            ui->settle();
            asked = form ? screentest::topAlert(form->navigationController()) : nullptr;
            return asked != nullptr || !root->presentedViewController();
        }, 5000);
        if (asked)
            runAction(asked, QStringLiteral("DISCARD"));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            return !root->presentedViewController() && form.isNull();
        }, 10000));
        EXPECT_EQ(platform::TextInput::current(), nullptr);
        ASSERT_TRUE(root->searchModel());
        EXPECT_EQ(root->searchModel()->askingPriceRange().max, 5000);
        EXPECT_EQ(root->savedSearchBar()->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));
        EXPECT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::clean);
    }

    // SHOW hands the search over: unchanged (a price typed and typed back), the search is still the saved one;
    // with a price of its own it has changed.
    for (const auto& [typed, changed] : { std::pair { QStringLiteral("5000"), false }, std::pair { QStringLiteral("4000"), true } }) {
        SCOPED_TRACE(typed.toStdString());
        openSearchMenu(root);
        QPointer<SearchTableViewController> form = openFormFromMenu(root);
        ASSERT_TRUE(form);
        platform::TextField* max = nullptr;
        platform::Button* show = nullptr;
        for (platform::TextField* f : form->view()->findChildren<platform::TextField*>())
            if (f->isVisible() && f->accessibilityIdentifier() == QStringLiteral("Asking Price Maximum Value Input"))
                max = f;
        for (platform::Button* b : form->view()->findChildren<platform::Button*>())
            if (b->isVisible() && b->accessibilityIdentifier() == QStringLiteral("Apply search"))
                show = b;
        ASSERT_TRUE(max && show);
        typeInto(max, typed, true);
        uitest::key(max, Qt::Key_Return);
        ui->settle();
        ASSERT_FALSE(max->isEditing());
        click(show);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            ui->settle();
            return !root->presentedViewController() && form.isNull() && screentest::listsItsSearch(root);
        }, 15000));
        EXPECT_EQ(root->searchModel()->askingPriceRange().max, typed.toLongLong());
        EXPECT_EQ(root->savedSearchBar()->statusText(), changed ? QStringLiteral("UNSAVED") : QStringLiteral("TAP TO EDIT OR SAVE"));
    }
}

// The phone leaves a search with unsaved changes for another by the same roads as the tablet ("+" in the
// saved searches, another saved search chosen) and asks the same question first; a clean search is left at
// once.
TEST_F(PhoneShell, LeavingASearchWithUnsavedChangesAsksFirst)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    const QList<qint64> ids = addSavedSearches(QJsonArray { QJsonObject { { "name", "Kept for later" } },
        QJsonObject { { "name", "Older search" }, { "created_at", "2025-03-04T15:06:00.000+0000" } } });
    ASSERT_EQ(ids.size(), 2);
    const auto asked = []() -> AlertController* {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                return alert;
        return nullptr;
    };
    const auto leave = [&](SavedSearchesTableViewController* list, bool plus) {
        if (plus)
            click(list->newSearchButton());
        else
            click(list->tableView()->cellForRow({ 0, 1 }));
        ui->settle();
        testsupport::waitUntil([&] { return asked() != nullptr || !root->presentedViewController(); }, 10000);
    };
    // A clean saved search first: chosen without a question.
    SavedSearchesTableViewController* list = openSavedSearches(root);
    ASSERT_TRUE(list);
    click(list->tableView()->cellForRow({ 0, 0 }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("Kept for later"); }, 15000));
    EXPECT_FALSE(asked());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController(); }, 10000));
    ui->settle();

    // The form's change (criteria, a boundary) and the market report's, each way: asked, and CANCEL stays
    // with the list and the search as it is.
    list = openSavedSearches(root);
    ASSERT_TRUE(list);
    for (const bool charts : { false, true }) {
        SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
        if (charts)
            root->didModifySearchCharts();
        else
            root->didModifySearch();
        for (const bool plus : { true, false }) {
            SCOPED_TRACE(std::string(charts ? "charts" : "form") + (plus ? ", +" : ", saved search"));
            ASSERT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::dirty);
            const std::shared_ptr<SearchModel> before = root->searchModel();
            leave(list, plus);
            AlertController* shown = asked();
            ASSERT_TRUE(shown);
            EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("WOULD YOU LIKE TO SAVE THE CHANGES MADE?"));
            EXPECT_EQ(screentest::actionTitles(shown), QStringList({ "DISCARD", "CANCEL", "SAVE" }));
            screentest::runAction(shown, QStringLiteral("CANCEL"));
            ui->settle();
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            EXPECT_EQ(root->searchModel(), before);
            EXPECT_EQ(root->barTitle(), QStringLiteral("Kept for later"));
            EXPECT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::dirty);
            EXPECT_EQ(root->presentedViewController(), list->navigationController());
        }
    }

    // Closed by its X, the list leaves the search as it is; the bar's first tap opens it again.
    auto* close = list->navigationItem()->leftBarButtonItem() ? list->navigationItem()->leftBarButtonItem()->customView()
                                                              : nullptr;
    ASSERT_TRUE(close);
    click(close);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController(); }, 10000));
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::dirty);
    EXPECT_EQ(root->barTitle(), QStringLiteral("Kept for later"));
    list = openSavedSearches(root);
    ASSERT_TRUE(list);

    // SAVE stores the changes over the saved search, then the other one is loaded.
    const std::shared_ptr<SearchModel> edited = root->searchModel();
    leave(list, false);
    ASSERT_TRUE(asked());
    screentest::runAction(asked(), QStringLiteral("SAVE"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle() == QStringLiteral("Older search"); }, 15000));
    EXPECT_FALSE(edited->isModified());
    EXPECT_EQ(root->searchModel()->searchId(), ids.at(1));
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::clean);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !root->presentedViewController(); }, 10000));
    ui->settle();

    // DISCARD on "+": a new search, the changes gone.
    root->didModifySearch();
    list = openSavedSearches(root);
    ASSERT_TRUE(list);
    leave(list, true);
    ASSERT_TRUE(asked());
    screentest::runAction(asked(), QStringLiteral("DISCARD"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return root->barTitle().toUpper() == QStringLiteral("MY NEW SEARCH"); }, 15000));
    EXPECT_TRUE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
}

// A long name saved from the bar, typed into the save form through the window: the form's field has the keys
// and shows its caret as it opens, no click into it first (it was made to edit before it stood in the window,
// and edited without the focus), and the bar shows the name on two lines clear of the status line below it,
// as it does when the app starts again on that search.
TEST_F(PhoneShell, ALongSavedNameStandsClearOfTheStatusLineAndItsFieldTakesTheKeysAtOnce)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(testsupport::waitUntil([&] { ui->settle(); return !ZarHUD::sharedHUD().isVisible(); }, 10000));
    // The display gives the window the activation with the click on SAVE.
    if (!ui->screen->isVisible())
        ui->screen->show();
    QWindow* window = uitest::windowHandleOf(ui->screen.get());
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 2000));
    root->requestSaveCurrentSearchAsNewSearch();
    ui->settle();
    TextInputViewController* input = root->textInputViewController();
    ASSERT_TRUE(input);
    platform::TextField* field = input->textField();
    ASSERT_TRUE(testsupport::waitUntil([&] { ui->settle(); return field->isVisible() && field->isFirstResponder(); }, 5000));
    auto* editor = field->findChild<QLineEdit*>();
    ASSERT_TRUE(editor);
    // The caret blinks in the widget that has the focus of the active window.
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Too long for one line of the bar at any size it may shrink to.
    const QString name = QStringLiteral("Walk two bedrooms by the park with a doorman and a gym 1234");
    uitest::type(ui->screen.get(), name);
    ui->settle();
    EXPECT_EQ(field->text(), name);
    click(input->saveButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { ui->settle(); return savedSearchNames().contains(name) && !root->textInputViewController(); }, 15000));
    ASSERT_TRUE(testsupport::waitUntil([&] { ui->settle(); return root->savedSearchBar()->name() == name; }, 10000));

    // Where each line's text is drawn, in the window: a label draws its lines centred in its height.
    const auto drawn = [&](platform::Label* label) {
        const double height = label->sizeThatFits(QSizeF(label->width(), 0)).height() * label->actualScaleFactor();
        const double top = label->mapTo(root->view()->window(), QPoint(0, 0)).y() + (label->height() - height) / 2;
        return std::pair { top, top + height };
    };
    const auto standsClear = [&](const char* when) {
        SavedSearchBar* bar = root->savedSearchBar();
        bar->layoutIfNeeded();
        SCOPED_TRACE(when);
        EXPECT_EQ(bar->savedSearchName->text(), name.toUpper());
        EXPECT_FALSE(bar->savedSearchName->isTruncated());
        EXPECT_EQ(bar->savedSearchName->numberOfLines(), 2);
        const auto [nameTop, nameBottom] = drawn(bar->savedSearchName);
        const auto [statusTop, statusBottom] = drawn(bar->subtext);
        Q_UNUSED(statusBottom);
        EXPECT_LE(nameBottom, statusTop + 0.5) << "the name's second line runs into the status line";
        EXPECT_GE(nameTop, bar->mapTo(root->view()->window(), QPoint(0, 0)).y() - 0.5) << "the name rises out of the bar";
    };
    standsClear("saved");
    ui->screen->grab().save(testsupport::galleryFolder() + QStringLiteral("phone-shell-long-saved-name-phone.png"));

    // The app started again: its bar made anew, the search loaded under that name.
    root = launch();
    ASSERT_TRUE(root);
    root->didLoadSearchWithName(name, false);
    ui->settle();
    standsClear("after a restart");
}

// Escape of a hardware keyboard, sent to the window, closes the search menu as its close button does, and the
// search form as its X does; the bar opens the menu again at its next tap.
// A tap on the bar while the menu folds drops it again once it has folded, as a tap after it would. Before, the
// bar took no tap while the menu moved, and the tap went to the navigation bar under it: nothing came (the walk
// met it as its click on the bar came 0.6 s after the menu's close on a loaded machine).
TEST_F(PhoneShell, ATapOnTheBarWhileTheMenuFoldsDropsItAgain)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    openSearchMenu(root);
    ASSERT_TRUE(root->isSearchMenuOpen());
    // The fold held half way by a hand-stepped clock, however fast the machine.
    const platform::AnimationClock::Mode was = platform::AnimationClock::mode();
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    struct Restore
    {
        platform::AnimationClock::Mode mode;
        ~Restore() { platform::AnimationClock::setMode(mode); }
    } restore { was };
    click(root->searchMenuView()->closeButton);
    platform::AnimationClock::advance(100);
    ASSERT_TRUE(root->isSearchMenuAnimating()) << "the menu's close folds it";
    click(root->savedSearchBar());
    for (int step = 0; step < 40 && !(root->isSearchMenuOpen() && !root->isSearchMenuAnimating()); ++step) {
        platform::AnimationClock::advance(100);
        ui->settle();
    }
    EXPECT_TRUE(root->isSearchMenuOpen() && !root->isSearchMenuAnimating())
        << "the tap while it folded brought no menu";
}

TEST_F(PhoneShell, EscapeClosesTheMenuAndTheFormAndTheBarOpensTheMenuAgain)
{
    iPhoneRootViewController* root = launch();
    ASSERT_TRUE(root);
    ASSERT_TRUE(showWindow());
    auto escape = [&] {
        QTest::keyClick(uitest::windowHandleOf(root->view()), Qt::Key_Escape);
        ui->settle();
    };
    openSearchMenu(root);
    ASSERT_TRUE(root->isSearchMenuOpen());
    escape();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        return !root->isSearchMenuOpen() && !root->isSearchMenuAnimating();
    }, 5000)) << "Escape closes the menu";
    openSearchMenu(root);
    ASSERT_TRUE(root->isSearchMenuOpen()) << "the bar opens it again";
    ASSERT_TRUE(openFormFromMenu(root));
    escape();
    EXPECT_TRUE(testsupport::waitUntil([&] {
        ui->settle();
        return !root->presentedViewController();
    }, 10000)) << "Escape closes the form";
    openSearchMenu(root);
    EXPECT_TRUE(root->isSearchMenuOpen()) << "the bar opens the menu after the form";
}
