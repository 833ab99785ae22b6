// The tablet shell's states against the seeded stand-in: the layout each kind of state gets, the fills
// of the home, listing, building, marker, tags, contacts, discussions, compare and my-listings states,
// the way back to each, the home state's failures and the push-permission question.
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Network/NoInternetView.h"
#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/Compare/CompareViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/BuildingTableViewHeader.h"
#include "platform/ui/Animation.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/SegmentedControl.h"
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"
#include "Veltmoor/Detail/ListingPreviewSearchView.h"
#include "Veltmoor/Detail/InfoTableViewHeaderView.h"
#include "Veltmoor/MarketReports/MarketReportChartClassCollectionViewCell.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/MyListings/MyListingsViewController.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/Region.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "platform/ui/Device.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/HttpActivity.h"
#include "platform/services/Push.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include "TabletShellFixture.h"
#include "support/PostedWork.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "Veltmoor/Network/APIClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using Type = NavigationManager::StateType;
using tabletshell::AnimationClock;

QStringList g_debugLines;
void captureDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_debugLines.append(message);
}

AlertController* presentedAlert(platform::ViewController* host)
{
    return host ? qobject_cast<AlertController*>(host->presentedViewController()) : nullptr;
}

// Whether a click at the middle of the widget reaches it (and not what lies over it or around it).
bool takesClickAtItsMiddle(QWidget* widget)
{
    const QPoint at = uitest::windowPoint(widget, QRectF(widget->rect()).center());
    for (QWidget* hit = widget->window()->childAt(at); hit; hit = hit->parentWidget())
        if (hit == widget)
            return true;
    return false;
}

bool standsInPlace(AlertController* alert)
{
    return alert && alert->presentingViewController() && !alert->isBeingPresented() && !alert->isBeingDismissed();
}

QAbstractButton* buttonTitled(AlertController* alert, const QString& title)
{
    for (const auto& action : alert->actions())
        if (action->title().value_or(QString()).toUpper() == title)
            return alert->buttonForAction(action.get());
    return nullptr;
}

// The map's location question comes when the stand-in's answer to it does, and then stands over
// whatever alert shows in the middle of the screen.
AlertController* locationQuestionOtherThan(AlertController* alert)
{
    for (platform::ViewController* screen : platform::ViewController::allViewControllers())
        if (auto* other = qobject_cast<AlertController*>(screen); other && other != alert && standsInPlace(other)
            && screentest::upperTitle(other) == QStringLiteral("WANT TO SEE NEARBY HOMES?"))
            return other;
    return nullptr;
}

// Taps the alert's button of that (upper-cased) title through the window, once the alert stands in
// place: a click while it is still coming in lands beside the button. A location question that came
// over it is answered first, as a user would, so the click reaches the alert meant.
void tapAlertButton(AlertController* shown, const QString& title)
{
    ASSERT_TRUE(shown);
    QPointer<AlertController> alert(shown);
    ASSERT_TRUE(buttonTitled(alert, title)) << "no button " << title.toStdString();
    QAbstractButton* button = nullptr;
    const bool ready = testsupport::waitUntil(
        [&] {
            AnimationClock::advance(50);
            if (!standsInPlace(alert))
                return false;
            button = buttonTitled(alert, title);
            if (button && takesClickAtItsMiddle(button))
                return true;
            if (AlertController* question = locationQuestionOtherThan(alert))
                if (QAbstractButton* notNow = buttonTitled(question, QStringLiteral("NOT NOW"));
                    notNow && takesClickAtItsMiddle(notNow))
                    uitest::click(notNow);
            return false;
        },
        10000);
    ASSERT_TRUE(ready) << "the alert's " << title.toStdString() << " never stood in place to take a click";
    uitest::click(button);
    testsupport::settle();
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

// A listing with the same identifier and address as `like` and no place on the map.
std::shared_ptr<Property> placelessCopy(const Property& like)
{
    auto copy = std::make_shared<Property>(QJsonObject { { "id", like.objectId().toLongLong() } });
    copy->address = like.address;
    copy->location.reset();
    return copy;
}

std::shared_ptr<MapPropertyItem> itemWithId(std::optional<qint64> id, double lat = 40.75, double lng = -73.98)
{
    QJsonObject raw { { "location", QJsonArray { QJsonArray { lat }, QJsonArray { lng } } } };
    if (id)
        raw.insert("id", *id);
    return std::make_shared<MapPropertyItem>(raw);
}

class TabletShell : public tabletshell::TabletShellTest
{
protected:
    void TearDown() override
    {
        if (container)
            if (AlertController* alert = presentedAlert(container))
                alert->platform::ViewController::dismiss(false);
        platform::PreferenceStore::standard().remove(Constants::PushNotifications::UserPrompted);
        platform::services::Push::setShared(nullptr);
        tabletshell::TabletShellTest::TearDown();
    }

    // The shell after sign-in: the home state's list with its first page, the map with its pins, the
    // cover gone. The notifications question is answered unless the test keeps it.
    void startHome(bool askAboutNotifications = false)
    {
        container = show();
        screen->show();
        container->sessionHasRequestedPushNotifications = !askAboutNotifications;
        ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
        ASSERT_TRUE(waitFor([&] {
            return map()->mapPropertyList() && map()->mapPropertyList()->locationItems
                && !map()->mapPropertyList()->locationItems->isEmpty();
        }));
        ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
        testsupport::settle({ .advanceMs = 1500 });
    }
    static void mapComesToRest()
    {
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
    }
    PropertiesTableViewController* homeList() const
    {
        return qobject_cast<PropertiesTableViewController*>(navigation().defaultState()->inspectorView.data());
    }
    PropertiesMapViewController* map() const { return container->mapPaneViewController()->propertiesMapViewController(); }
    platform::ViewController* inspected() const { return container->inspectorViewController(); }
    iPadNavigationBar* bar() const { return container->navigationBar(); }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }
    // A listing of the first page that has a place on the map.
    std::shared_ptr<Property> listingWithLocation() const
    {
        for (const std::shared_ptr<Property>& property : homeList()->properties())
            if (property->location && property->buildingId)
                return property;
        return nullptr;
    }
    // Opens the listing and lets the map come to rest: its detail is in the inspector pane.
    ListingTableViewController* openListing(std::shared_ptr<Property> property)
    {
        navigation().willNavigateToProperty(property, false);
        mapComesToRest();
        testsupport::settle({ .advanceMs = 1500 });
        return qobject_cast<ListingTableViewController*>(inspected());
    }
    // The app's own questions that come when they like (the map's location question) answered, so a
    // picture shows the screen itself.
    static void answerQuestions()
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                alert->platform::ViewController::dismiss(false);
        testsupport::settle();
    }
    QStringList rowImages() const
    {
        QStringList names;
        for (platform::Button* button : bar()->buttons())
            names << button->accessibilityIdentifier();
        return names;
    }

    iPadContainerViewController* container = nullptr;
};

// After sign-in: the list, the map's pins and the market reports, and the bar in its home look with
// SAVE for a search that can be saved.
TEST_F(TabletShell, HomeStateShowsTheListTheMapTheReportsAndTheHomeBar)
{
    startHome();
    ASSERT_TRUE(container);
    EXPECT_EQ(inspected(), homeList());
    EXPECT_FALSE(homeList()->tableView->visibleCells().isEmpty());
    EXPECT_EQ(container->mapPaneViewController()->currentViewController(), map());
    EXPECT_TRUE(qobject_cast<MarketReportsMainViewController*>(
        container->analyticsPaneViewController()->currentViewController()));
    ASSERT_TRUE(bar());
    EXPECT_TRUE(bar()->isInHomeLook());
    EXPECT_TRUE(bar()->buttons().isEmpty());
    const std::shared_ptr<SearchModel> search = SearchModelManager::sharedManager().currentSearch();
    ASSERT_TRUE(search);
    EXPECT_EQ(bar()->saveButton()->isHidden(), !search->canBeSaved());
    answerQuestions();
    save(QStringLiteral("tablet-shell-home-tablet.png"));
}

// The home list's first page needs the geography tree as well as the start-up search, and the tree needs
// nothing: it goes out beside the search, not after the map's locations have come. While the stand-in
// holds the search's answer back the tree is in already, kept for the list; the home then comes up with the
// page a list that waited for the tree asks for (the whole market's neighbourhoods), and the map's
// locations went out before the tree was the app's, as they did before.
TEST_F(TabletShell, TheGeographyTreeGoesOutBesideTheStartUpSearch)
{
    Region::setSharedInstanceForTesting(nullptr);
    server->holdAnswers(QStringLiteral("/api/search/state"));
    container = show();
    screen->show();
    container->sessionHasRequestedPushNotifications = true;
    ASSERT_TRUE(waitFor([] { return Region::hasPrefetchedTree(); }));
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearch()) << "the search's answer came first";
    EXPECT_EQ(Region::sharedInstance()->citiesCount(), 0) << "the tree was made the app's before its load";
    ASSERT_TRUE(server->waitUntilHeld(QStringLiteral("/api/search/state")));
    server->liftFault(QStringLiteral("/api/search/state"));
    ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    EXPECT_FALSE(Region::hasPrefetchedTree());
    ASSERT_GT(Region::sharedInstance()->neighborhoodsCount(), 0);

    QStringList shown;
    for (const auto& property : homeList()->properties())
        shown << property->objectId();
    ListingViewModel again;
    std::optional<APIResponse<SearchResults>> page;
    again.retrievePage(1, std::nullopt, SearchModelManager::sharedManager().currentSearchModel(),
        [&](APIResponse<SearchResults> answer) { page = std::move(answer); });
    ASSERT_TRUE(waitFor([&] { return page.has_value(); }));
    ASSERT_TRUE(page->isSuccess());
    QStringList asked;
    for (const auto& property : page->value().properties)
        asked << property->objectId();
    EXPECT_EQ(shown, asked);
    EXPECT_TRUE(map()->mapPropertyList() && map()->mapPropertyList()->locationItems
        && !map()->mapPropertyList()->locationItems->isEmpty());
}

// The bar's user picture opens the account panel in a window of its own over the shell; a row closes
// that window and switches the panes.
TEST_F(TabletShell, TheUserPictureOpensTheAccountPanelAndARowSwitchesThePanes)
{
    startHome();
    ASSERT_TRUE(container && bar() && bar()->userButton());
    answerQuestions();
    uitest::click(bar()->userButton());
    testsupport::settle({ .advanceMs = 1500 });
    platform::Window* window = container->userModalWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isKeyWindow());
    auto* stack = qobject_cast<platform::NavigationController*>(window->rootViewController());
    ASSERT_TRUE(stack);
    auto* panel = qobject_cast<AccountViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->rootViewController);
    EXPECT_TRUE(panel->isShown());
    save(QStringLiteral("tablet-shell-account-tablet.png"));
    uitest::click(panel->tagsActionView);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_FALSE(window->isWindowVisible());
    EXPECT_EQ(navigation().currentState().type, Type::tags);
}

// The two phases of a home update: the map first, the inspector, reports and bar when the map comes
// to rest (the results map tells so as it starts a move, too); with nothing to move, the other panes
// wait for the map's next report, and a newer home update replaces one still pending.
TEST_F(TabletShell, HomeUpdateWaitsForTheMapAndANewerOneReplacesIt)
{
    startHome();
    InterfaceState& home = *navigation().defaultState();
    ASSERT_TRUE(openListing(listingWithLocation()));
    // A saved map place: the map moves back to it and the list follows.
    home.mapFrame = platform::map::MapRect { { 0, 0 }, { 10, 10 } };
    home.mapLocation = platform::map::Coordinate { 40.75, -73.98 };
    navigation().willNavigateToDefaultState();
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
    EXPECT_EQ(inspected(), homeList());
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_TRUE(bar()->isInHomeLook());

    // Nothing to move: the list waits for the map's next report.
    ASSERT_TRUE(openListing(listingWithLocation()));
    home.mapFrame.reset();
    navigation().willNavigateToDefaultState();
    EXPECT_TRUE(container->mapAnimationCompletionHandler);
    EXPECT_NE(inspected(), homeList());
    // A newer update of the same kind takes the pending one's place; one report fills the panes once.
    container->updateInterfaceForDefaultState(home, false, false);
    EXPECT_TRUE(container->mapAnimationCompletionHandler);
    mapComesToRest();
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(inspected(), homeList());
    EXPECT_TRUE(bar()->isInHomeLook());
}

// Without a current search the home update fetches a default search first and defines it; the list
// then loads its first page.
TEST_F(TabletShell, WithoutASearchTheHomeUpdateFetchesOneFirst)
{
    startHome();
    QPointer<PropertiesTableViewController> list = homeList();
    SearchModelManager::sharedManager().clearCurrentSearch();
    ASSERT_FALSE(SearchModelManager::sharedManager().currentSearchModel());
    container->updateInterfaceForDefaultState(*navigation().defaultState(), false, false);
    // Nothing is touched until the search is in.
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
    ASSERT_TRUE(waitFor([&] { return bool(SearchModelManager::sharedManager().currentSearchModel()); }));
    ASSERT_TRUE(waitFor([&] { return list && !list->properties().isEmpty() && inspected() == list; }));
    EXPECT_EQ(navigation().previousStates().size(), 1);
}

// A listing: the map moves to it, then the listing shows in the inspector pane with its address as
// the title, the back chevron and the home and discussions buttons. Without a place on the map it
// shows at once and leaves no action for an unrelated map move.
TEST_F(TabletShell, ListingOpensInTheInspectorOnceTheMapHasMoved)
{
    startHome();
    std::shared_ptr<Property> property = listingWithLocation();
    ASSERT_TRUE(property);
    navigation().willNavigateToProperty(property, false);
    EXPECT_EQ(navigation().currentState().type, Type::propertyDetail);
    ASSERT_TRUE(map()->selectedCoordinate);
    EXPECT_EQ(*map()->selectedCoordinate, *navigation().currentState().mapLocation);
    // The results map reports as it starts its move; the listing then fills the inspector.
    testsupport::settle({ .advanceMs = 1500 });
    auto* detail = qobject_cast<ListingTableViewController*>(inspected());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property, property);
    EXPECT_EQ(navigation().currentState().inspectorView, detail);
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
    EXPECT_FALSE(bar()->isInHomeLook());
    EXPECT_FALSE(bar()->backButton()->isHidden());
    EXPECT_EQ(bar()->backButton()->alpha(), 1);
    EXPECT_EQ(bar()->stateTitleLabel()->text(), property->address.value_or(QString()).toUpper());
    EXPECT_EQ(rowImages(), (QStringList { "home_icon", "plane_icon_circle", "Compare Bar Button" }));
    EXPECT_EQ(bar()->lastRowRefresh(), iPadNavigationBar::RowRefresh::full);
    // The bar's compare toggle puts the inspected listing on the quick compare and takes it off again.
    {
        const QString id = property->objectId();
        auto compared = [id] {
            for (const auto& item : CompareManager::sharedManager().itemsInComparison())
                if (item->objectId() == id)
                    return true;
            return false;
        };
        // Its accessibility text tells the state as well as the icon's colour does.
        auto spoken = [this] { return bar()->buttons().last()->accessibilityLabel(); };
        ASSERT_FALSE(compared());
        EXPECT_EQ(spoken(), QStringLiteral("Add to Quick Compare"));
        uitest::click(bar()->buttons().last());
        EXPECT_TRUE(compared());
        EXPECT_EQ(spoken(), QStringLiteral("Remove from Quick Compare"));
        uitest::click(bar()->buttons().last());
        EXPECT_FALSE(compared());
        EXPECT_EQ(spoken(), QStringLiteral("Add to Quick Compare"));
    }
    answerQuestions();
    save(QStringLiteral("tablet-shell-listing-tablet.png"));

    // A listing without a place: at once.
    auto placeless = placelessCopy(*property);
    navigation().willNavigateToProperty(placeless, false);
    ASSERT_FALSE(navigation().currentState().mapLocation);
    auto* second = qobject_cast<ListingTableViewController*>(inspected());
    testsupport::settle({ .advanceMs = 1500 });
    second = qobject_cast<ListingTableViewController*>(inspected());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->property, placeless);
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
}

// A row of the results list, clicked through the window, opens its listing.
TEST_F(TabletShell, ARowClickedOpensItsListing)
{
    startHome();
    QList<platform::TableViewCell*> cells = homeList()->tableView->visibleCells();
    ASSERT_FALSE(cells.isEmpty());
    uitest::click(cells.first());
    ASSERT_TRUE(waitFor([&] { return navigation().currentState().type == Type::propertyDetail; }));
    mapComesToRest();
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_TRUE(qobject_cast<ListingTableViewController*>(inspected()));
}

// The listing's building opens as a building state; a building without a place fills at once.
TEST_F(TabletShell, TheListingsBuildingOpensAsABuildingState)
{
    startHome();
    std::shared_ptr<Property> property = listingWithLocation();
    ASSERT_TRUE(openListing(property));
    navigation().willNavigateToBuilding(int(*property->buildingId), false);
    ASSERT_TRUE(waitFor([&] { return navigation().currentState().type == Type::buildingDetail; }));
    if (navigation().currentState().mapLocation)
        mapComesToRest();
    testsupport::settle({ .advanceMs = 1500 });
    auto* building = qobject_cast<BuildingTableViewController*>(inspected());
    ASSERT_TRUE(building);
    ASSERT_TRUE(building->preFetchedBuilding);
    EXPECT_EQ(navigation().currentState().inspectorView, building);
    EXPECT_EQ(rowImages(), (QStringList { "home_icon", "plane_icon_circle" }));
    answerQuestions();
    save(QStringLiteral("tablet-shell-building-tablet.png"));
    EXPECT_EQ(navigation().previousStates().size(), 3);

    auto placeless = std::make_shared<Building>(QJsonObject { { "id", 987654 }, { "display_address", "1 NOWHERE ST" } });
    navigation().willNavigateToBuilding(placeless, false);
    auto* shown = qobject_cast<BuildingTableViewController*>(inspected());
    testsupport::settle({ .advanceMs = 1500 });
    shown = qobject_cast<BuildingTableViewController*>(inspected());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->preFetchedBuilding, placeless);
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
}

// A listing opened from its building's current listings, by a click on its row, is a listing state like one
// from the results: the bar names the listing by its address with the unit, and holds the compare toggle. The
// building's short records carry only that address, and the listing kept the building's title and no toggle.
TEST_F(TabletShell, AListingOpenedFromItsBuildingTakesItsTitleAndTheCompareToggle)
{
    startHome();
    std::shared_ptr<Property> property = listingWithLocation();
    ASSERT_TRUE(property);
    navigation().willNavigateToBuilding(int(*property->buildingId), false);
    ASSERT_TRUE(waitFor([&] { return navigation().currentState().type == Type::buildingDetail; }));
    if (navigation().currentState().mapLocation)
        mapComesToRest();
    testsupport::settle({ .advanceMs = 1500 });
    auto* building = qobject_cast<BuildingTableViewController*>(inspected());
    ASSERT_TRUE(building);
    ASSERT_TRUE(waitFor([&] { testsupport::settle({ .advanceMs = 100 }); return !building->previewListings.isEmpty(); }));
    answerQuestions();
    const QString buildingTitle = bar()->stateTitleLabel()->text();
    const std::shared_ptr<Property> chosen = building->previewListings.first();
    ASSERT_TRUE(chosen->addressWithUnit);
    const platform::IndexPath row { int(BuildingTableViewController::Section::teaser), 0 };
    building->tableView->scrollToRow(row, platform::TableView::ScrollPosition::top, false);
    testsupport::settle({ .advanceMs = 1500 });
    QPointer<platform::TableViewCell> cell = building->tableView->cellForRow(row);
    ASSERT_TRUE(cell);
    // The row takes the click once nothing stands over it (the map's location question comes when it likes).
    ASSERT_TRUE(waitFor([&] {
        answerQuestions();
        testsupport::settle({ .advanceMs = 50 });
        return cell && takesClickAtItsMiddle(cell) && uitest::waitUntilNoTapIsPending(cell, 0);
    }));
    uitest::click(cell, QPointF(cell->width() / 2, cell->height() / 2));
    ASSERT_TRUE(waitFor([&] {
        testsupport::settle({ .advanceMs = 100 });
        if (navigation().currentState().mapLocation && container->mapAnimationCompletionHandler)
            mapComesToRest();
        return qobject_cast<ListingTableViewController*>(inspected()) != nullptr;
    }));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(navigation().currentState().type, Type::propertyDetail);
    EXPECT_EQ(bar()->stateTitleLabel()->text(), chosen->addressWithUnit->toUpper());
    EXPECT_NE(bar()->stateTitleLabel()->text(), buildingTitle);
    EXPECT_EQ(rowImages(), (QStringList { "home_icon", "plane_icon_circle", "Compare Bar Button" }));
}

// What a listing's header says of its money, as the user reads it: the price and its words, and the monthly
// column (shown or not, the payment, the common charges, the taxes).
struct HeaderFigures
{
    QString price;
    QString priceWords;
    bool monthlies = false;
    QString payment;
    QString common;
    QString taxes;
    bool operator==(const HeaderFigures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HeaderFigures& f)
{
    return out << '"' << f.price.toStdString() << "\" \"" << f.priceWords.toStdString() << "\" | "
               << (f.monthlies ? "monthlies" : "NO MONTHLIES") << " \"" << f.payment.toStdString() << "\" \""
               << f.common.toStdString() << "\" \"" << f.taxes.toStdString() << '"';
}

HeaderFigures headerFigures(ListingTableViewController* listing)
{
    HeaderFigures figures;
    PropertyInfoHeaderView* header = listing ? listing->propertyInfoHeaderView.data() : nullptr;
    if (!header)
        return figures;
    auto shownText = [](platform::Label* label) { return label && label->isVisible() ? label->text() : QString(); };
    figures.price = shownText(header->askingPriceLabel);
    figures.priceWords = shownText(header->askingPriceSQFTLabel);
    figures.monthlies = header->monthliesStackView && header->monthliesStackView->isVisible()
        && header->priceContainerStackView->arrangedSubviews().contains(header->monthliesStackView.data())
        && header->monthliesStackView->width() > 0;
    figures.payment = shownText(header->monthlyPaymentLabel);
    figures.common = shownText(header->commonChargesLabel);
    figures.taxes = shownText(header->taxesLabel);
    return figures;
}

// One listing reads the same in its header whichever road opened it: from the results list, from its
// building's CURRENT LISTINGS or PAST LISTINGS, each by a click on its row through the window, as from its
// own answer alone. A building's rows are short forms of its listings; the header drawn from one without the
// monthlies took the monthly column away for good, and the listing's own answer never brought it back.
TEST_F(TabletShell, AListingsHeaderReadsTheSameOnEveryRoad)
{
    startHome();
    // A sale of the first page with monthlies, and a past sale of its building with monthlies.
    std::shared_ptr<Property> current;
    QJsonObject building;
    for (const std::shared_ptr<Property>& property : homeList()->properties()) {
        if (property->isRental || !property->buildingId || !property->monthlyPayment
            || !(*property->monthlyPayment > platform::Decimal(0)) || !property->addressWithUnit
            || !property->addressWithUnit->contains(u'#'))
            continue;
        building = server->request("GET", QStringLiteral("/building/%1?slug=0").arg(*property->buildingId)).json();
        bool listed = false;
        for (const QJsonValue& row : building.value("active_and_in_contract_listings").toArray())
            listed = listed || row.toObject().value("id").toInteger() == property->objectId().toLongLong();
        if (listed) {
            current = property;
            break;
        }
    }
    ASSERT_TRUE(current) << "no sale with monthlies on the first page is among its building's current listings";
    qint64 pastId = 0;
    QString pastUnit;
    for (const QJsonValue& row : building.value("past_listings").toArray()) {
        const QJsonObject listing = row.toObject();
        const qint64 id = listing.value("id").toInteger();
        const QJsonObject own = server->request("GET", QStringLiteral("/api/v3/listings/%1").arg(id)).json();
        const QString address = listing.value("address_with_unit").toString();
        if (listing.value("sale_or_rental").toString() == u"S" && own.value("monthly_payment").toDouble() > 0
            && address.contains(u'#')) {
            pastId = id;
            pastUnit = address.section(u'#', 1);
            break;
        }
    }
    ASSERT_GT(pastId, 0) << "the building of the chosen listing has no past sale with monthlies";
    const qint64 currentId = current->objectId().toLongLong();
    const QString currentUnit = current->addressWithUnit->section(u'#', 1);

    auto opened = [&](qint64 id) -> ListingTableViewController* {
        ListingTableViewController* listing = nullptr;
        const bool loaded = waitFor([&] {
            answerQuestions();
            testsupport::settle({ .advanceMs = 100 });
            if (navigation().currentState().mapLocation && container->mapAnimationCompletionHandler)
                mapComesToRest();
            listing = qobject_cast<ListingTableViewController*>(inspected());
            return listing && listing->property && listing->property->objectId().toLongLong() == id
                && listing->tableViewContentFullyLoaded && !listing->isWaitingForPropertiesAPIResponse
                && listing->propertyInfoHeaderView;
        }, 30000);
        if (!loaded)
            return nullptr;
        testsupport::settle({ .advanceMs = 1500 });
        return listing;
    };
    auto clickRow = [&](QPointer<platform::TableViewCell> cell) {
        if (!cell)
            return false;
        if (!waitFor([&] {
                answerQuestions();
                testsupport::settle({ .advanceMs = 50 });
                return cell && takesClickAtItsMiddle(cell) && uitest::waitUntilNoTapIsPending(cell, 0);
            }))
            return false;
        uitest::click(cell, QPointF(cell->width() / 2, cell->height() / 2));
        return true;
    };
    // The building's row of the listing, on the half of its listings given, found by its unit in the filter.
    auto fromBuilding = [&](qint64 id, const QString& unit, BuildingTableViewController::Subsection half) {
        navigation().willNavigateToBuilding(int(*current->buildingId), false);
        BuildingTableViewController* screen = nullptr;
        if (!waitFor([&] {
                if (navigation().currentState().mapLocation && container->mapAnimationCompletionHandler)
                    mapComesToRest();
                testsupport::settle({ .advanceMs = 100 });
                screen = qobject_cast<BuildingTableViewController*>(inspected());
                return screen && screen->building() && !screen->previewListings.isEmpty();
            }, 30000))
            return false;
        testsupport::settle({ .advanceMs = 1500 });
        const platform::IndexPath first { int(BuildingTableViewController::Section::teaser), 0 };
        InfoTableViewHeaderView* listings = nullptr;
        if (!waitFor([&] {
                screen->tableView->scrollToRow(first, platform::TableView::ScrollPosition::top, false);
                testsupport::settle({ .advanceMs = 50 });
                for (InfoTableViewHeaderView* header : screen->tableView->findChildren<InfoTableViewHeaderView*>())
                    if (header->isVisible() && header->segmentedControl
                        && header->segmentedControl->numberOfSegments() == 2 && header->listingPreviewSearchView)
                        listings = header;
                return listings != nullptr;
            }))
            return false;
        if (half == BuildingTableViewController::Subsection::past) {
            uitest::click(listings->segmentedControl, listings->segmentedControl->segmentRect(1).center());
            if (!waitFor([&] { return screen->showingSubsection() == half; }))
                return false;
        }
        platform::TextField* filter = listings->listingPreviewSearchView->searchTextField;
        uitest::click(filter);
        uitest::type(filter, unit);
        if (!waitFor([&] {
                return screen->previewListings.size() == 1
                    && screen->previewListings.first()->objectId().toLongLong() == id;
            }))
            return false;
        testsupport::settle({ .advanceMs = 1500 });
        screen->tableView->scrollToRow(first, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle({ .advanceMs = 500 });
        return clickRow(screen->tableView->cellForRow(first));
    };

    struct Road
    {
        const char* name;
        qint64 listing;
        std::function<bool()> open;
    };
    const QList<Road> roads {
        { "the results list", currentId,
            [&] {
                navigation().willNavigateToDefaultState();
                testsupport::settle({ .advanceMs = 1500 });
                const int index = int(homeList()->properties().indexOf(current));
                if (index < 0)
                    return false;
                const platform::IndexPath row { 0, index };
                homeList()->tableView->scrollToRow(row, platform::TableView::ScrollPosition::middle, false);
                testsupport::settle({ .advanceMs = 500 });
                return clickRow(homeList()->tableView->cellForRow(row));
            } },
        { "the building's current listings", currentId,
            [&] { return fromBuilding(currentId, currentUnit, BuildingTableViewController::Subsection::active); } },
        { "the building's past listings", pastId,
            [&] { return fromBuilding(pastId, pastUnit, BuildingTableViewController::Subsection::past); } },
    };
    // What each listing's own answer gives, opened by its identifier alone.
    QHash<qint64, HeaderFigures> own;
    for (const qint64 id : { currentId, pastId }) {
        navigation().willNavigateToProperty(id, true);
        ListingTableViewController* listing = opened(id);
        ASSERT_TRUE(listing) << "listing " << id << " never opened by its identifier";
        own.insert(id, headerFigures(listing));
        EXPECT_TRUE(own.value(id).monthlies) << id << ": " << own.value(id);
        EXPECT_FALSE(own.value(id).payment.isEmpty()) << id;
    }
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(road.open()) << "the listing's row was never clicked";
        ListingTableViewController* listing = opened(road.listing);
        ASSERT_TRUE(listing) << "the click did not open listing " << road.listing;
        EXPECT_EQ(headerFigures(listing), own.value(road.listing));
    }
    save(QStringLiteral("tablet-shell-listing-from-past-listings-tablet.png"));
}

// A building opened for one of its units (SEARCH BY ADDRESS with the unit typed after the address) shows
// that unit's listings: on the half that holds them, the current listings first, the filter field showing
// the unit.
TEST_F(TabletShell, ABuildingOpenedForAUnitShowsItsListings)
{
    startHome();
    struct Wanted
    {
        const char* name;
        bool past;
    };
    QPointer<BuildingTableViewController> before;
    for (const Wanted& wanted : { Wanted { "a current unit", false }, Wanted { "a unit of the past listings only", true } }) {
        SCOPED_TRACE(wanted.name);
        // A building and one of its units, from the stand-in's answer.
        int buildingId = 0;
        QString unit;
        for (int id = 1; id <= 60 && unit.isEmpty(); ++id) {
            const QJsonObject building = server->request("GET", QStringLiteral("/building/%1?slug=0").arg(id)).json();
            QStringList current;
            for (const QJsonValue& row : building.value("active_and_in_contract_listings").toArray())
                current << row.toObject().value("address_with_unit").toString().section(u'#', 1);
            const QJsonArray rows = building.value(wanted.past ? "past_listings" : "active_and_in_contract_listings").toArray();
            for (const QJsonValue& row : rows) {
                const QString candidate = row.toObject().value("address_with_unit").toString().section(u'#', 1);
                if (!candidate.isEmpty() && (!wanted.past || !current.contains(candidate))) {
                    buildingId = id;
                    unit = candidate;
                    break;
                }
            }
        }
        ASSERT_FALSE(unit.isEmpty());
        navigation().willNavigateToBuilding(QString::number(buildingId), true, QStringLiteral("#") + unit);
        BuildingTableViewController* screen = nullptr;
        ASSERT_TRUE(waitFor([&] {
            if (navigation().currentState().mapLocation && container->mapAnimationCompletionHandler)
                mapComesToRest();
            testsupport::settle({ .advanceMs = 100 });
            screen = qobject_cast<BuildingTableViewController*>(inspected());
            return screen && screen != before && screen->building()
                && screen->building()->objectId() == QString::number(buildingId) && screen->hasBuildingDetails();
        }, 30000));
        before = screen;
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(screen->showingSubsection(),
            wanted.past ? BuildingTableViewController::Subsection::past : BuildingTableViewController::Subsection::active);
        ASSERT_FALSE(screen->previewListings.isEmpty());
        for (const std::shared_ptr<Property>& listing : screen->previewListings)
            EXPECT_TRUE(listing->addressWithUnit && listing->addressWithUnit->contains(u'#' + unit, Qt::CaseInsensitive))
                << listing->addressWithUnit.value_or(QString()).toStdString();
        InfoTableViewHeaderView* listings = nullptr;
        ASSERT_TRUE(waitFor([&] {
            screen->tableView->scrollToRow({ int(BuildingTableViewController::Section::teaser), 0 },
                platform::TableView::ScrollPosition::top, false);
            testsupport::settle({ .advanceMs = 50 });
            for (InfoTableViewHeaderView* header : screen->tableView->findChildren<InfoTableViewHeaderView*>())
                if (header->isVisible() && header->listingPreviewSearchView)
                    listings = header;
            return listings != nullptr;
        }));
        EXPECT_EQ(listings->listingPreviewSearchView->searchTextField->text(), QStringLiteral("#") + unit);
    }
}

// The building opened from its listing is laid out at the pane's width as it comes in, while the pane
// still fades it in and its share button still waits to spring in: the table and its header's counters
// do not wait out the button's spring.
TEST_F(TabletShell, TheBuildingIsLaidOutAsItComesIn)
{
    startHome();
    std::shared_ptr<Property> property = listingWithLocation();
    ASSERT_TRUE(openListing(property));
    navigation().willNavigateToBuilding(int(*property->buildingId), true);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return navigation().currentState().type == Type::buildingDetail;
    }));
    testsupport::settle();
    auto* building = qobject_cast<BuildingTableViewController*>(inspected());
    ASSERT_TRUE(building);
    platform::View* content = building->tableView->contentView();
    const double paneWidth = building->view()->width();
    EXPECT_GT(paneWidth, 200);
    EXPECT_EQ(building->tableView->width(), paneWidth);
    EXPECT_GE(content->geometry().width(), paneWidth);
    // The header with its counters at its own width, not squeezed into the table's first one.
    ASSERT_TRUE(building->buildingInfoHeaderView);
    EXPECT_EQ(building->buildingInfoHeaderView->geometry().width(), qRound(BuildingTableViewHeader::headerWidth()));
    // The share button is still out of sight, below the bottom edge, and springs in afterwards: a layout
    // pass of the screen while it moves leaves it moving.
    const double bottom = building->view()->height();
    const double resting = bottom - 68 - 8;
    EXPECT_GE(building->buttonView->geometry().top(), bottom);
    AnimationClock::advance(600);
    building->view()->setNeedsLayout();
    building->view()->layoutIfNeeded();
    EXPECT_TRUE(platform::isAnimating(building->buttonView, platform::AnimatableProperty::frame));
    EXPECT_NE(building->buttonView->geometry().top(), resting);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(building->buttonView->geometry().top(), resting);
    EXPECT_EQ(content->geometry().width(), paneWidth);
}

// A marker's listings in the inspector pane, titled with their count, without waiting for the map.
TEST_F(TabletShell, AClusterOpensItsListings)
{
    startHome();
    QList<std::shared_ptr<MapPropertyItem>> items;
    for (const std::shared_ptr<MapPropertyItem>& item : *map()->mapPropertyList()->locationItems) {
        items.append(item);
        if (items.size() == 3)
            break;
    }
    ASSERT_EQ(items.size(), 3);
    const platform::map::Coordinate place = *items.first()->itemLocation;
    platform::map::CameraPosition camera;
    camera.target = place;
    camera.zoom = 15;
    navigation().willRevealMapAnnotationDetail(items, place, camera);
    auto* list = qobject_cast<PropertiesTableViewController*>(inspected());
    ASSERT_TRUE(list);
    EXPECT_NE(list, homeList());
    EXPECT_EQ(navigation().currentState().inspectorView, list);
    ASSERT_TRUE(map()->selectedCoordinate);
    EXPECT_EQ(*map()->selectedCoordinate, place);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(bar()->stateTitleLabel()->text(), QStringLiteral("3 LISTINGS"));
    EXPECT_EQ(rowImages(), QStringList { "home_icon" });
    ASSERT_TRUE(waitFor([&] { return !list->properties().isEmpty(); }));
    testsupport::settle({ .advanceMs = 1500 });
    answerQuestions();
    save(QStringLiteral("tablet-shell-annotation-tablet.png"));
}

// Back to a listing state: the map is moved back by the state's camera, else its rectangle, else its
// location alone, and the kept listing screen returns once the map reports the move.
TEST_F(TabletShell, BackToAListingMovesTheMapBackThenShowsTheKeptScreen)
{
    startHome();
    std::shared_ptr<Property> property = listingWithLocation();
    ListingTableViewController* detail = openListing(property);
    ASSERT_TRUE(detail);
    InterfaceState& listing = navigation().currentState();
    const bool wasOn = DebugManager::isEnabled();
    DebugManager::setEnabled(true);
    auto previous = qInstallMessageHandler(captureDebug);
    struct Case {
        const char* name;
        bool camera;
        bool rect;
        const char* line;
    };
    const Case cases[] = {
        { "camera", true, true, "zoomToFitCoordinates(location & camera)" },
        { "rectangle", false, true, "zoomToFitCoordinates(location & rect)" },
        { "neither", false, false, "zoomToFitCoordinates(location)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        listing.mapCamera.reset();
        listing.mapFrame.reset();
        if (c.camera)
            listing.mapCamera = platform::map::CameraPosition { *listing.mapLocation, 16, 0, 0 };
        if (c.rect)
            listing.mapFrame = platform::map::MapRect { { 1, 1 }, { 5, 5 } };
        // Another listing on top, then back.
        auto other = placelessCopy(*property);
        navigation().willNavigateToProperty(other, false);
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_NE(inspected(), detail);
        g_debugLines.clear();
        navigation().shouldReturnToPreviousState();
        EXPECT_TRUE(g_debugLines.join('\n').contains(QString::fromLatin1(c.line)));
        // The map's report of its move brings the kept screen back.
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(inspected(), detail);
        EXPECT_EQ(bar()->stateTitleLabel()->text(), property->address.value_or(QString()).toUpper());
    }
    qInstallMessageHandler(previous);
    DebugManager::setEnabled(wasOn);
}

// Back home: the selection goes, the kept list comes back and its sort button fades in to 0.67 over
// 0.2 s; the bar takes its home look again. The back chevron is tapped through the window.
TEST_F(TabletShell, BackHomeShowsTheKeptListAndFadesItsSortButtonIn)
{
    startHome();
    ASSERT_TRUE(openListing(listingWithLocation()));
    ASSERT_FALSE(bar()->backButton()->isHidden());
    uitest::click(bar()->backButton());
    testsupport::settle();
    EXPECT_EQ(navigation().currentState().type, Type::default_);
    EXPECT_FALSE(map()->selectedCoordinate);
    // No saved camera or rectangle at home: the list comes back at once; once its fade has ended its
    // sort button fades in from 0 to 0.67 over 0.2 s.
    platform::Button* sort = homeList()->topView->sortListingButton;
    ASSERT_TRUE(sort);
    double lowest = 1;
    for (int ms = 0; ms < 1000; ms += 20) {
        AnimationClock::advance(20);
        if (ms > 300)
            lowest = std::min(lowest, sort->presentationAlpha());
    }
    EXPECT_EQ(inspected(), homeList());
    EXPECT_LT(lowest, 0.2);
    EXPECT_NEAR(sort->alpha(), iPadContainerViewController::sortButtonAlpha, 0.01);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_TRUE(bar()->isInHomeLook());
    EXPECT_EQ(navigation().previousStates().size(), 1);
}

// A modified state restores in place: the panes go back to their first screens and the stack stays.
TEST_F(TabletShell, BackInAModifiedStateRestoresItInPlace)
{
    startHome();
    ListingTableViewController* detail = openListing(listingWithLocation());
    ASSERT_TRUE(detail);
    auto* pushed = new platform::ViewController;
    navigation().currentStateShouldUpdateInspectorViewWith(pushed);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(inspected(), pushed);
    EXPECT_TRUE(navigation().currentState().modified);
    bar()->backButtonTapped();
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(navigation().currentState().type, Type::propertyDetail);
    EXPECT_FALSE(navigation().currentState().modified);
    EXPECT_EQ(inspected(), detail);
    EXPECT_EQ(navigation().previousStates().size(), 2);
}

// The tags state: the tags screen; the tagged items on the map and, for a marker, the list narrowed
// to its items (identifiers compared as text, the title counting items without one); back restores
// the full list, "MY TAGS" and the items on the map.
TEST_F(TabletShell, TagsStateShowsTaggedItemsAndNarrowsToAMarker)
{
    signInDemo(QStringLiteral("agent@veltmoor.example"), tabletshell::demoPassword);
    startHome();
    navigation().shouldPresentTagsInterface();
    ASSERT_EQ(navigation().currentState().type, Type::tags);
    auto* tagsStack = qobject_cast<platform::NavigationController*>(inspected());
    ASSERT_TRUE(tagsStack);
    auto* tags = qobject_cast<TagsViewController*>(tagsStack->viewControllers().first());
    ASSERT_TRUE(tags);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(bar()->stateTitleLabel()->text(), QStringLiteral("MY TAGS"));
    EXPECT_EQ(rowImages(), QStringList { "home_icon" });

    // The tagged items' places: the map fits them, then shows them 0.4 s later.
    std::shared_ptr<Property> listing = homeList()->properties().first();
    const qint64 listingId = listing->objectId().toLongLong();
    auto locations = std::make_shared<MapPropertyList>(1, MapPropertyList::Items { itemWithId(listingId) },
        MapPropertyList::Groups());
    locations->coupleLocationItems();
    InterfaceState& tagsState = navigation().currentState();
    tagsState.mapEntityList = locations;
    tagsState.multipleEntityMode = true;
    tagsState.mapLocation = platform::map::Coordinate { 40.75, -73.98 };
    container->updateInterfaceWithTaggedEntityLocations(locations);
    testsupport::settle({ .advanceMs = 1500 });

    // A marker with three items, one without identifier, of which one matches a listed entity and a
    // building of the same identifier text matches too.
    auto building = std::make_shared<Building>(QJsonObject { { "id", listingId }, { "display_address", "X" } });
    auto unrelated = std::make_shared<Building>(QJsonObject { { "id", 1 }, { "display_address", "Y" } });
    // The items pane, as after the user has chosen tags.
    tags->setCellType(TagsViewController::CellType::entity);
    tags->viewModel()->entities = { Entity(listing), Entity(building), Entity(unrelated) };
    const QList<std::shared_ptr<MapPropertyItem>> marker { itemWithId(listingId), itemWithId(2), itemWithId(std::nullopt) };
    navigation().willRevealTaggedMapAnnotationDetail(marker);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_TRUE(tags->annotationDetailMode);
    ASSERT_EQ(tags->annotationDetailEntities.size(), 2);
    EXPECT_EQ(tags->annotationDetailEntities.at(0).property(), listing);
    EXPECT_EQ(tags->annotationDetailEntities.at(1).building(), building);
    EXPECT_EQ(bar()->stateTitleLabel()->text(), QStringLiteral("3 TAGGED ITEMS"));
    ASSERT_TRUE(map()->selectedCoordinate);
    answerQuestions();
    testsupport::settle({ .advanceMs = 1500 });
    save(QStringLiteral("tablet-shell-tags-map-tablet.png"));

    // Back: the state was narrowed, so it is restored with its full list.
    bar()->backButtonTapped();
    if (container->mapAnimationCompletionHandler)
        mapComesToRest();
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(navigation().currentState().type, Type::tags);
    EXPECT_FALSE(tags->annotationDetailMode);
    EXPECT_TRUE(tags->annotationDetailEntities.isEmpty());
    EXPECT_EQ(navigation().currentState().title, QStringLiteral("MY TAGS"));
    EXPECT_EQ(bar()->stateTitleLabel()->text(), QStringLiteral("MY TAGS"));
    EXPECT_EQ(inspected(), tagsStack);
}

// A listing opened from the tags state shows alone on the map; the bar keeps the tags title.
TEST_F(TabletShell, AListingFromTheTagsStateKeepsTheTitle)
{
    startHome();
    navigation().shouldPresentTagsInterface();
    testsupport::settle({ .advanceMs = 1500 });
    bar()->updateInterfaceForProperty(homeList()->properties().first(), QStringLiteral("SOMEWHERE"));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(bar()->stateTitleLabel()->text(), QStringLiteral("MY TAGS"));
    EXPECT_EQ(rowImages(), (QStringList { "home_icon", "plane_icon_circle", "Compare Bar Button" }));
}

// The layout for every kind of state, full screen or not, and for none: the left pane, the three
// sliding panes and the map pane's screen; every switch ends editing and drops a waiting retry.
TEST_F(TabletShell, LayoutForEveryKindOfState)
{
    startHome();
    const double mapWidth = UIConstants::iPad::Map::Width;
    const double screenWidth = DeviceManager::sharedInstance().screenWidth();
    struct Case {
        Type type;
        bool fullscreen;
        bool slidOut;
    };
    const Case cases[] = {
        { Type::default_, false, false },
        { Type::propertyDetail, false, false },
        { Type::buildingDetail, false, false },
        { Type::annotationDetail, false, false },
        { Type::search, false, false },
        { Type::contacts, false, false },
        { Type::tags, false, false },
        { Type::discussions, true, false },
        { Type::compare, false, true },
        { Type::myListings, false, true },
        { Type::propertyDetail, true, false },
        { Type::discussions, true, false },
        { Type::compare, false, true },
        { Type::default_, false, false },
    };
    platform::View* leftPane = container->leftPaneViewController()->view();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        // Something else on the map pane: the kinds that show the map put the results map back.
        container->mapPaneViewController()->pushViewController(new platform::ViewController);
        testsupport::settle({ .advanceMs = 600 });
        bool retried = false;
        container->connectionEstablishedHandler = [&] { retried = true; };
        InterfaceState state(c.type);
        state.isFullscreen = c.fullscreen;
        navigation().updateCurrentState([&](InterfaceState& current) { current.type = c.type; });
        const bool wasExpanded = container->leftPaneContainerLeadingConstraintActive;
        container->prepareForInterfaceState(state);
        EXPECT_FALSE(container->connectionEstablishedHandler);
        EXPECT_FALSE(retried);
        EXPECT_EQ(container->leftPaneContainerLeadingConstraintActive, c.fullscreen);
        EXPECT_EQ(container->leftPaneContainerWidthConstraintActive, !c.fullscreen);
        EXPECT_EQ(container->mapContainerLeadingConstraint, c.slidOut ? -mapWidth : 0);
        EXPECT_EQ(container->analyticsContainerLeadingConstraint, c.slidOut ? -mapWidth : 0);
        EXPECT_EQ(container->inspectionContainerTrailingConstraint, c.slidOut ? screenWidth : 0);
        if (c.fullscreen) {
            AnimationClock::advance(iPadContainerViewController::leftPaneExpandDuration * 1000 + 10);
            EXPECT_EQ(leftPane->alpha(), 1);
            EXPECT_GT(container->leftPaneContainer->frame().width(), 0);
        } else if (wasExpanded) {
            AnimationClock::advance(iPadContainerViewController::leftPaneCollapseDuration * 1000 + 10);
            EXPECT_EQ(leftPane->alpha(), 0);
            EXPECT_EQ(container->leftPaneContainer->frame().width(), 0);
        }
        AnimationClock::advance(iPadContainerViewController::paneSlideDuration * 1000 + 10);
        testsupport::settle();
        // Views sit on whole points.
        EXPECT_NEAR(container->mapContainer->frame().x(), c.slidOut ? -mapWidth : 0, 1);
        EXPECT_NEAR(container->inspectionContainer->frame().x(),
            screenWidth - UIConstants::iPad::Inspector::Width + (c.slidOut ? screenWidth : 0), 1);
        const bool showsMap = c.type != Type::discussions && c.type != Type::compare && c.type != Type::myListings;
        EXPECT_EQ(qobject_cast<PropertiesMapViewController*>(container->mapPaneViewController()->currentViewController())
                != nullptr,
            showsMap);
    }
    // No state: the layout stays, the retry still goes and the map still comes back.
    navigation().updateCurrentState([](InterfaceState& current) { current.type = Type::default_; });
    InterfaceState discussions(Type::discussions);
    container->prepareForInterfaceState(discussions);
    testsupport::settle({ .advanceMs = 600 });
    container->connectionEstablishedHandler = [] { };
    container->prepareForInterfaceState(nullptr);
    EXPECT_FALSE(container->connectionEstablishedHandler);
    EXPECT_TRUE(container->leftPaneContainerLeadingConstraintActive);
    EXPECT_TRUE(qobject_cast<PropertiesMapViewController*>(container->mapPaneViewController()->currentViewController()));
}

// The search form's end is told at the stack sizes the layout checks: with four states when the one
// below the top is a search state; with three or fewer only on the way home.
TEST_F(TabletShell, SearchFormEndsWithTheSearchStateBelowOrOnTheWayHome)
{
    startHome();
    SavedSearchBar* searchBar = bar()->savedSearchBar();
    auto openForm = [&] { searchBar->searchInterfaceState = SavedSearchBar::SearchInterfaceState::open; };
    auto formClosed = [&] { return searchBar->searchInterfaceState != SavedSearchBar::SearchInterfaceState::open; };
    // home, search, listing: three states.
    navigation().pushState(std::make_shared<InterfaceState>(Type::search));
    navigation().pushState(std::make_shared<InterfaceState>(Type::propertyDetail));
    ASSERT_EQ(navigation().previousStates().size(), 3);
    openForm();
    InterfaceState listing(Type::propertyDetail);
    container->prepareForInterfaceState(listing);
    EXPECT_FALSE(formClosed());
    InterfaceState home(Type::default_);
    container->prepareForInterfaceState(home);
    EXPECT_TRUE(formClosed());
    // home, search, listing, listing: four states, the one below the top a listing.
    navigation().pushState(std::make_shared<InterfaceState>(Type::propertyDetail));
    ASSERT_EQ(navigation().previousStates().size(), 4);
    openForm();
    container->prepareForInterfaceState(listing);
    EXPECT_FALSE(formClosed());
    // ..., search, listing: the one below the top is a search state.
    navigation().pushState(std::make_shared<InterfaceState>(Type::search));
    navigation().pushState(std::make_shared<InterfaceState>(Type::propertyDetail));
    openForm();
    container->prepareForInterfaceState(listing);
    EXPECT_TRUE(formClosed());
}

// Contacts, compare and my listings get a fresh screen on every return; compare and my listings in
// the full-screen pane with the other panes slid away.
TEST_F(TabletShell, ContactsCompareAndMyListingsAreMadeAfreshOnEveryReturn)
{
    startHome();
    struct Case {
        Type type;
        const char* gallery;
    };
    for (const Case& c : { Case { Type::contacts, "tablet-shell-contacts-tablet.png" },
             Case { Type::compare, "tablet-shell-compare-tablet.png" },
             Case { Type::myListings, "tablet-shell-my-listings-tablet.png" } }) {
        SCOPED_TRACE(int(c.type));
        navigation().pushState(std::make_shared<InterfaceState>(c.type));
        auto fill = [&] {
            if (c.type == Type::contacts)
                container->updateInterfaceForContacts();
            else if (c.type == Type::compare)
                container->updateInterfaceForCompare();
            else
                container->updateInterfaceForMyListings();
        };
        auto shown = [&]() -> platform::ViewController* {
            return c.type == Type::contacts ? inspected() : container->fullscreenViewController()->currentViewController();
        };
        fill();
        QPointer<platform::ViewController> first = shown();
        ASSERT_TRUE(first);
        testsupport::settle({ .advanceMs = 2500 });
        EXPECT_EQ(bar()->stateTitleLabel()->text(), navigation().currentState().title.value_or(QString()));
        answerQuestions();
        save(QString::fromLatin1(c.gallery));
        // A listing on top, then back: a new screen.
        auto placeless = placelessCopy(*homeList()->properties().first());
        navigation().willNavigateToProperty(placeless, false);
        testsupport::settle({ .advanceMs = 1500 });
        navigation().shouldReturnToPreviousState();
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_TRUE(shown());
        EXPECT_NE(shown(), first.data());
        navigation().willNavigateToDefaultState();
        mapComesToRest();
        testsupport::settle({ .advanceMs = 1500 });
    }
}

// Discussions: the list in the inspector pane and the thread in the expanded left pane; back to a
// discussions state for a listing shows that listing's discussions again, the bar titled for it.
TEST_F(TabletShell, DiscussionsForAListingShowTheThreadBesideTheList)
{
    startHome();
    std::shared_ptr<Property> property = homeList()->properties().first();
    auto context = std::make_shared<PropertyMessageContext>(property);
    auto state = std::make_shared<InterfaceState>(Type::discussions);
    state->context = context;
    navigation().pushState(state);
    container->updateInterfaceForDiscussions(nullptr, context, nullptr);
    auto* stack = qobject_cast<platform::NavigationController*>(inspected());
    ASSERT_TRUE(stack);
    auto* list = qobject_cast<MessagesViewController*>(stack->viewControllers().first());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->context, context);
    EXPECT_TRUE(qobject_cast<ChatViewController*>(state->fullscreenViewController.data()));
    EXPECT_EQ(container->leftPaneViewController()->currentViewController(), state->fullscreenViewController.data());
    testsupport::settle({ .advanceMs = 2500 });
    EXPECT_EQ(bar()->stateTitleLabel()->text(), (QStringLiteral("DISCUSSIONS FOR ") + context->addressDisplay()).toUpper());
    EXPECT_EQ(rowImages(), (QStringList { "home_icon", "contacts_add" }));
    EXPECT_GT(container->leftPaneContainer->frame().width(), 0);
    answerQuestions();
    save(QStringLiteral("tablet-shell-discussions-tablet.png"));

    // A listing on top and back: the discussions of the same listing again.
    auto placeless = placelessCopy(*property);
    navigation().willNavigateToProperty(placeless, false);
    testsupport::settle({ .advanceMs = 1500 });
    navigation().shouldReturnToPreviousState();
    testsupport::settle({ .advanceMs = 2500 });
    auto* again = qobject_cast<platform::NavigationController*>(inspected());
    ASSERT_TRUE(again);
    auto* list2 = qobject_cast<MessagesViewController*>(again->viewControllers().first());
    ASSERT_TRUE(list2);
    EXPECT_EQ(list2->context, context);
    EXPECT_EQ(bar()->stateTitleLabel()->text(), (QStringLiteral("DISCUSSIONS FOR ") + context->addressDisplay()).toUpper());

    // A discussions state that is not full screen gets the list only.
    state->isFullscreen = false;
    state->fullscreenViewController = nullptr;
    container->updateInterfaceForDiscussions(nullptr, nullptr, nullptr);
    EXPECT_FALSE(state->fullscreenViewController);
}

// A new discussion with a client (the contact list's row in share mode: SEND WITHIN VELTMOOR, NEW, the client)
// has no row in the inbox beside it until its first message: the bar names the client from the start, as it
// names the partner of a discussion opened from its row; a client without a name is named by the address.
TEST_F(TabletShell, ANewDiscussionNamesItsClientBeforeTheFirstMessage)
{
    startHome();
    std::shared_ptr<Property> property = homeList()->properties().first();
    auto context = std::make_shared<PropertyMessageContext>(property);
    ShortContact named;
    named.email = QStringLiteral("nadia.newman@example.com");
    named.firstName = QStringLiteral("Nadia");
    named.lastName = QStringLiteral("Newman");
    ShortContact nameless;
    nameless.email = QStringLiteral("quiet@example.com");
    for (const auto& [partner, title] : { std::pair { named, QStringLiteral("NADIA NEWMAN") },
             std::pair { nameless, QStringLiteral("QUIET@EXAMPLE.COM") } }) {
        SCOPED_TRACE(title.toStdString());
        navigation().shouldPresentDiscussionsInterface(context, &partner);
        testsupport::settle({ .advanceMs = 2500 });
        const InterfaceState& state = navigation().currentState();
        auto* thread = qobject_cast<ChatViewController*>(state.fullscreenViewController.data());
        ASSERT_TRUE(thread);
        ASSERT_TRUE(thread->chatPartner);
        EXPECT_EQ(thread->chatPartner->email, partner.email);
        EXPECT_EQ(bar()->stateTitleLabel()->text().toUpper(), title);
        if (partner.email == named.email)
            save(QStringLiteral("tablet-shell-new-discussion-tablet.png"));
        navigation().shouldReturnToPreviousState();
        testsupport::settle({ .advanceMs = 2500 });
    }
}

// The map's locations fail: the alert; "RETRY" that fails again shows it again; "CONTINUE" fills the
// other panes without the map. The map keeps its pins.
TEST_F(TabletShell, AMapFailureIsReportedEveryTimeAndContinueFillsTheOtherPanes)
{
    startHome();
    const int pins = map()->mapPropertyList()->locationItems->size();
    server->setFault(QStringLiteral("/search/fetchall"), QJsonObject { { "status", 500 } });
    navigation().didDefineSearchModel(SearchModelManager::sharedManager().currentSearchModel(), false);
    ASSERT_TRUE(waitFor([&] { return presentedAlert(container); }));
    AlertController* alert = presentedAlert(container);
    EXPECT_EQ(screentest::upperTitle(alert), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(alert->message().value_or(QString()), QStringLiteral("WE COULDN'T LOAD SOME OF THE LISTINGS ON THE MAP"));
    EXPECT_TRUE(screentest::actionTitles(alert).contains(QStringLiteral("RETRY")));
    save(QStringLiteral("tablet-shell-map-failure-tablet.png"));
    screentest::runAction(alert, QStringLiteral("RETRY"));
    ASSERT_TRUE(waitFor([&] { return presentedAlert(container); }));
    EXPECT_EQ(presentedAlert(container)->message().value_or(QString()),
        QStringLiteral("WE COULDN'T LOAD SOME OF THE LISTINGS ON THE MAP"));
    EXPECT_EQ(map()->mapPropertyList()->locationItems->size(), pins);
    EXPECT_TRUE(container->mapAnimationCompletionHandler);
    screentest::runAction(presentedAlert(container), QStringLiteral("CONTINUE"));
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
    ASSERT_TRUE(waitFor([&] { return !homeList()->properties().isEmpty(); }));
    EXPECT_EQ(inspected(), homeList());
}

// The first page fails online: the alert, and the list keeps its rows and stops asking for pages.
// Offline: no alert and one retry for the connection, which a later failure replaces.
TEST_F(TabletShell, APageFailureAlertsOnlineAndRetriesOnceWhenTheConnectionReturns)
{
    startHome();
    const int rows = homeList()->properties().size();
    server->setFault(QStringLiteral("/search/fetch"), QJsonObject { { "status", 500 } });
    InterfaceState& home = *navigation().defaultState();
    container->updateInspectorForDefaultState(home, true);
    ASSERT_TRUE(waitFor([&] { return presentedAlert(container); }));
    AlertController* alert = presentedAlert(container);
    EXPECT_EQ(alert->message().value_or(QString()), QStringLiteral("SOME OF YOUR SEARCH RESULTS DIDN'T LOAD"));
    EXPECT_FALSE(homeList()->shouldTryToLoadNewPage);
    EXPECT_EQ(homeList()->properties().size(), rows);
    screentest::runAction(alert, QStringLiteral("CONTINUE"));

    // Offline: two failures leave one retry.
    container->currentlyOffline = true;
    container->updateInspectorForDefaultState(home, true);
    ASSERT_TRUE(waitFor([&] { return bool(container->connectionEstablishedHandler); }));
    std::function<void()>* first = &container->connectionEstablishedHandler;
    Q_UNUSED(first);
    container->connectionEstablishedHandler = nullptr;
    container->updateInspectorForDefaultState(home, true);
    ASSERT_TRUE(waitFor([&] { return bool(container->connectionEstablishedHandler); }));
    container->updateInspectorForDefaultState(home, true);
    testsupport::settle({ .advanceMs = 3000 });
    EXPECT_FALSE(presentedAlert(container));
    server->clearFaults();
    container->currentlyOffline = false;
    int pages = 0;
    std::function<void()> retry = container->connectionEstablishedHandler;
    ASSERT_TRUE(retry);
    container->connectionEstablishedHandler = nullptr;
    retry();
    ++pages;
    ASSERT_TRUE(waitFor([&] { return homeList()->shouldTryToLoadNewPage && !homeList()->properties().isEmpty(); }));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_FALSE(container->connectionEstablishedHandler);
    EXPECT_EQ(pages, 1);
}

// After the first page the shell asks once in this run whether the user wants notifications.
TEST_F(TabletShell, TheNotificationsQuestionComesOnceAfterTheFirstPage)
{
    platform::PreferenceStore::standard().remove(Constants::PushNotifications::UserPrompted);
    startHome(true);
    ASSERT_TRUE(waitFor([&] { return presentedAlert(container); }));
    AlertController* alert = presentedAlert(container);
    EXPECT_EQ(screentest::upperTitle(alert), QStringLiteral("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?"));
    EXPECT_EQ(screentest::actionTitles(alert), (QStringList { "NOT NOW", "YES" }));
    EXPECT_TRUE(container->sessionHasRequestedPushNotifications);
    save(QStringLiteral("tablet-shell-push-prompt-tablet.png"));
    screentest::runAction(alert, QStringLiteral("NOT NOW"));
    container->updateInspectorForDefaultState(*navigation().defaultState(), true);
    testsupport::settle({ .advanceMs = 3000 });
    EXPECT_FALSE(presentedAlert(container));
}

// The saved-search bar's host: opening goes to the search form; offline the connection alert.
TEST_F(TabletShell, TheSavedSearchBarOpensTheFormOrReportsTheConnection)
{
    startHome();
    bool opened = false;
    bar()->savedSearchBarShouldOpen([&](bool ok, const platform::Error&) { opened = ok; });
    EXPECT_TRUE(opened);
    bar()->savedSearchBarOpenDidFail(platform::Error());
    ASSERT_TRUE(waitFor([&] { return presentedAlert(bar()); }));
    EXPECT_EQ(screentest::upperTitle(presentedAlert(bar())), QStringLiteral("SOMETHING WENT WRONG!"));
    presentedAlert(bar())->platform::ViewController::dismiss(false);
}

// The offline banner: parked under the bar, hanging below it within 0.3 s of an offline or unknown
// report, back under the bar when the connection returns; a waiting retry runs on the first online
// report only.
TEST_F(TabletShell, TheOfflineBannerFollowsTheConnectionAndTheRetryRunsOnce)
{
    startHome();
    NoInternetView* banner = container->connectivityIndicator();
    ASSERT_TRUE(banner);
    const double barBottom = container->navBarContainer->frame().bottom();
    const QRectF parked(0, barBottom - UIConstants::NoInternetViewHeight, container->view()->bounds().width(),
        UIConstants::NoInternetViewHeight);
    const QRectF shown = parked.translated(0, UIConstants::NoInternetViewHeight);
    EXPECT_EQ(banner->frame(), parked);
    EXPECT_GT(stackingIndex(container->view(), container->navBarContainer), stackingIndex(container->view(), banner));

    int runs = 0;
    using Status = platform::Reachability::Status;
    struct Report
    {
        Status status;
        bool offline;
    };
    const Report reports[] = {
        { Status::Offline, true },
        { Status::Wifi, false },
        { Status::Unknown, true },
        { Status::Cellular, false },
        { Status::Wifi, false },
    };
    for (const Report& report : reports) {
        SCOPED_TRACE(platform::Reachability::statusName(report.status).toStdString());
        container->connectionEstablishedHandler = [&] { ++runs; };
        platform::Reachability::shared().setStatusForTesting(report.status);
        testsupport::settle({ .advanceMs = 300, .eventsFirst = true });
        EXPECT_EQ(container->currentlyOffline, report.offline);
        EXPECT_EQ(navigation().isOffline(), report.offline);
        EXPECT_EQ(banner->frame(), report.offline ? shown : parked);
        EXPECT_EQ(bool(container->connectionEstablishedHandler), report.offline);
        if (report.status == Status::Unknown) {
            answerQuestions();
            save(QStringLiteral("tablet-shell-offline-tablet.png"));
        }
    }
    // Each online report ran the retry set before it once: Wifi, Cellular, Wifi.
    EXPECT_EQ(runs, 3);
    // A second online report runs nothing: the handler went with the first.
    container->connectionEstablishedHandler = nullptr;
    container->networkStatusChanged(nullptr);
    testsupport::settle({ .advanceMs = 300 });
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(banner->frame(), parked);
}

// ---- The start-up search and its failures

class TabletStartUp : public TabletShell
{
protected:
    void SetUp() override
    {
        TabletShell::SetUp();
        ZarHUD::sharedHUD().show();
    }
    static void setOnline(bool online)
    {
        platform::Reachability::shared().setStatusForTesting(
            online ? platform::Reachability::Status::Wifi : platform::Reachability::Status::Offline);
        testsupport::settle();
    }
    // The container launched; the notifications question stays out of the way.
    void launch()
    {
        container = show();
        screen->show();
        container->sessionHasRequestedPushNotifications = true;
    }
    bool isReady() const
    {
        return SearchModelManager::sharedManager().currentSearchModel() && !container->opaqueOverlay()
            && container->view()->isUserInteractionEnabled()
            && container->analyticsContainer->isUserInteractionEnabled() && !failureShown();
    }
    // The start-up's own alerts (the map's location question may come on its own).
    bool failureShown() const
    {
        const QString title = screentest::upperTitle(presentedAlert(container));
        return title == QStringLiteral("UNABLE TO LOAD") || title == QStringLiteral("SOMETHING WENT WRONG!");
    }
    // An alert that comes, not one that goes after its button was tapped.
    bool alertComes() const
    {
        return waitFor([&] {
            AlertController* alert = presentedAlert(container);
            return alert && !alert->isBeingDismissed();
        });
    }
    void expectConnectionNotice()
    {
        ASSERT_TRUE(alertComes());
        AlertController* notice = presentedAlert(container);
        EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
        EXPECT_EQ(screentest::upperTitle(notice), QStringLiteral("SOMETHING WENT WRONG!"));
        EXPECT_EQ(notice->message().value_or(QString()), QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
        EXPECT_EQ(screentest::actionTitles(notice), QStringList { QStringLiteral("OK") });
    }
    void expectLoadFailureAlert(const QString& message = QString::fromLatin1(testsupport::kLoadLostConnection))
    {
        ASSERT_TRUE(alertComes());
        AlertController* alert = presentedAlert(container);
        EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
        EXPECT_EQ(screentest::upperTitle(alert), QStringLiteral("UNABLE TO LOAD"));
        EXPECT_EQ(alert->message().value_or(QString()).toStdString(), message.toStdString());
        EXPECT_EQ(screentest::actionTitles(alert), (QStringList { "CANCEL", "RETRY" }));
    }
};

// Launched without a connection: the cover goes, the notice comes, the shell waits; the connection
// coming back fetches and defines the search without a tap. A later loss and return fetch nothing.
TEST_F(TabletStartUp, OfflineTheConnectionNoticeThenTheSearchComesWhenTheConnectionReturns)
{
    setOnline(false);
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "status", 500 } });
    launch();
    expectConnectionNotice();
    EXPECT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    EXPECT_FALSE(container->view()->isUserInteractionEnabled());
    EXPECT_TRUE(container->connectionEstablishedHandler);
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchModel());
    tapAlertButton(presentedAlert(container), QStringLiteral("OK"));
    ASSERT_TRUE(waitFor([&] { return !presentedAlert(container); }));

    server->clearFaults();
    setOnline(true);
    ASSERT_TRUE(waitFor([&] { return isReady(); }));
    EXPECT_FALSE(container->connectionEstablishedHandler);
    ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
    testsupport::settle({ .advanceMs = 1500 });

    // The retry ran once: losing the connection and getting it back asks for no new search.
    const std::shared_ptr<SearchModel> defined = SearchModelManager::sharedManager().currentSearchModel();
    setOnline(false);
    setOnline(true);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearchModel(), defined);
    EXPECT_FALSE(failureShown());
}

// The start-up search's first page needs neither the map's locations nor its camera: it goes out beside
// them, and the home list fills while the stand-in still holds the locations back. The map asks for them
// once (not once as it loads and again for the home layout), and once they come it is placed on them as
// ever: their fit kept in the home state, the progress overlay gone.
TEST_F(TabletStartUp, TheSearchsFirstPageGoesOutBesideTheMapsLocationsWhichAreAskedOnce)
{
    const QString locations = QStringLiteral("/search/fetchall");
    const qint64 askedBefore = platform::sentHttpRequests(locations);
    server->setFault(locations, { { "delay_ms", 120000 } });
    launch();
    ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }))
        << "the list waited for the map's locations";
    EXPECT_EQ(inspected(), homeList());
    EXPECT_FALSE(map()->mapPropertyList() && map()->mapPropertyList()->locationItems
        && !map()->mapPropertyList()->locationItems->isEmpty())
        << "the locations came before the page";
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible()) << "the progress overlay went while the map still loads";
    EXPECT_EQ(platform::sentHttpRequests(locations) - askedBefore, 1);

    // The held answer goes at once.
    server->setFault(locations, QJsonObject());
    ASSERT_TRUE(waitFor([&] {
        return map()->mapPropertyList() && map()->mapPropertyList()->locationItems
            && !map()->mapPropertyList()->locationItems->isEmpty();
    }));
    ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    testsupport::settle({ .advanceMs = 3000 });
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(platform::sentHttpRequests(locations) - askedBefore, 1);
    EXPECT_TRUE(navigation().defaultState()->mapFrame) << "the map's fit of its locations is not kept";
    EXPECT_FALSE(container->mapAnimationCompletionHandler);
    EXPECT_TRUE(bar()->isInHomeLook());
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    EXPECT_EQ(inspected(), homeList());
    EXPECT_FALSE(homeList()->properties().isEmpty());
}

// The analytics pane's data-set buttons come in once, from when the pane appears: the start-up search's
// chart check, which waits for the map's locations, joins that entrance rather than putting the buttons
// back below the pane and starting it over, so the pane stands when its entrance ends however late the
// locations come.
TEST_F(TabletStartUp, TheDataSetButtonsComeInOnceWhenTheMapsLocationsComeLate)
{
    const QString locations = QStringLiteral("/search/fetchall");
    server->setFault(locations, { { "delay_ms", 120000 } });
    // On the display already, as after a sign-in: the panes are laid out as they come, the buttons with them.
    screen->show();
    launch();
    MarketReportsMainViewController* reports = container->analyticsPaneViewController()->analyticsViewController();
    ASSERT_TRUE(reports);
    // The clock stands while the test waits: only testsupport::settle moves it, a frame at a time.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return reports->isViewLoaded() && reports->chartClassSelectionView && !reports->chartClassSelectionView->isHidden();
    })) << "the data-set buttons never began to come in";
    const double began = AnimationClock::now();
    testsupport::settle({ .advanceMs = 500 });
    ASSERT_TRUE(container->mapAnimationCompletionHandler) << "the home panes were filled without the map's locations";
    server->setFault(locations, QJsonObject());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return map()->mapPropertyList() && map()->mapPropertyList()->locationItems
            && !map()->mapPropertyList()->locationItems->isEmpty() && !container->mapAnimationCompletionHandler;
    })) << "the home panes were never filled";
    // The entrance takes 0.975 s: the last of four buttons starts 0.3 s in and springs for 0.6 s after a
    // quarter of its fade.
    testsupport::settle({ .advanceMs = int(began + 1100 - AnimationClock::now()) });
    QStringList moving;
    for (int index = 0; index < reports->chartClassSelectionCollectionView->numberOfItems(0); ++index) {
        auto* button = dynamic_cast<MarketReportChartClassCollectionViewCell*>(
            reports->chartClassSelectionCollectionView->cellForItem(platform::IndexPath(0, index)));
        ASSERT_TRUE(button);
        if (button->chartClassButtonHeightConstraint != 0 || platform::isMoving(button->chartClassButton))
            moving << QString::number(index);
    }
    EXPECT_TRUE(moving.isEmpty()) << "buttons still coming in 1.1 s after their entrance began: "
                                  << moving.join(u' ').toStdString();
    EXPECT_TRUE(reports->chartClassButtonsVisible);
}

// A layout of the panes before the connection returns drops the waiting fetch.
TEST_F(TabletStartUp, ALayoutBeforeTheConnectionReturnsDropsTheRetry)
{
    setOnline(false);
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "status", 500 } });
    launch();
    expectConnectionNotice();
    tapAlertButton(presentedAlert(container), QStringLiteral("OK"));
    ASSERT_TRUE(container->connectionEstablishedHandler);
    container->prepareForInterfaceState(navigation().defaultState().get());
    EXPECT_FALSE(container->connectionEstablishedHandler);
    server->clearFaults();
    setOnline(true);
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchModel());
    EXPECT_FALSE(failureShown());
}

// Online, a failing server: "Unable to load"; the shell ignores touches until an answer; Retry asks
// again (and fails again), Retry once the server answers defines the search.
TEST_F(TabletStartUp, OnlineUnableToLoadRetriesTheFetch)
{
    server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "status", 500 } });
    launch();
    expectLoadFailureAlert(Constants::serviceUnavailableMessage);
    EXPECT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    EXPECT_FALSE(container->view()->isUserInteractionEnabled());
    EXPECT_FALSE(container->connectionEstablishedHandler);
    testsupport::settle({ .advanceMs = 600 });
    save(QStringLiteral("tablet-shell-startup-failed-tablet.png"));

    tapAlertButton(presentedAlert(container), QStringLiteral("RETRY"));
    expectLoadFailureAlert(Constants::serviceUnavailableMessage);
    server->clearFaults();
    tapAlertButton(presentedAlert(container), QStringLiteral("RETRY"));
    ASSERT_TRUE(waitFor([&] { return isReady(); }));
    ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
}

// The start-up's default search refused with a reason, or left unanswered: UNABLE TO LOAD says the service's
// reason, and asks to check the connection only without an answer; RETRY asks again. Cancelled, EDIT SEARCH
// (the search menu's, through the window) asks for the default search again: refused, the bar says why;
// once it comes the search form opens.
class TabletStartUpRefused : public TabletStartUp, public ::testing::WithParamInterface<int>
{
};

TEST_P(TabletStartUpRefused, TheStartAndEditSearchSayTheServicesReasonAndRetryAsksAgain)
{
    const testsupport::FailureCase failure
        = testsupport::refusalAndNoAnswer(403, testsupport::kLoadLostConnection).at(GetParam());
    const bool refused = failure.fault.contains("status");
    server->setFault(QStringLiteral("/api/search/state"), failure.fault);
    launch();
    expectLoadFailureAlert(failure.message);
    tapAlertButton(presentedAlert(container), QStringLiteral("RETRY"));
    expectLoadFailureAlert(failure.message);
    tapAlertButton(presentedAlert(container), QStringLiteral("CANCEL"));
    ASSERT_TRUE(waitFor([&] { return !presentedAlert(container) && container->view()->isUserInteractionEnabled(); }));
    ASSERT_FALSE(SearchModelManager::sharedManager().currentSearchModel());

    const auto editSearch = [&] {
        navigation().showSearchMenu();
        testsupport::settle({ .advanceMs = 1000 });
        answerQuestions();
        uitest::click(container->searchMenuView()->editSearch.data());
    };
    editSearch();
    ASSERT_TRUE(waitFor([&] {
        AlertController* alert = presentedAlert(bar());
        return alert && standsInPlace(alert);
    }));
    AlertController* said = presentedAlert(bar());
    EXPECT_EQ(
        screentest::upperTitle(said), refused ? QStringLiteral("OOPS!") : QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(said->message().value_or(QString()).toStdString(),
        refused ? failure.message.toStdString() : std::string(testsupport::kLostConnection));
    EXPECT_FALSE(container->currentModalViewController());
    tapAlertButton(said, QStringLiteral("OK"));
    ASSERT_TRUE(waitFor([&] { return !presentedAlert(bar()); }));

    server->clearFaults();
    editSearch();
    EXPECT_TRUE(waitFor([&] {
        testsupport::settle({ .advanceMs = 50 });
        return container->currentModalViewController() && SearchModelManager::sharedManager().currentSearchModel();
    })) << "the search form did not open once the default search came";
    EXPECT_FALSE(presentedAlert(bar()));
}

INSTANTIATE_TEST_SUITE_P(RefusedAndUnanswered, TabletStartUpRefused, ::testing::Values(0, 1),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? "Refused" : "Unanswered"; });

// The search arrives but the manager refuses it (here: no container registered while it came).
// Online "Unable to load", offline the notice; either way only the define runs again, with the
// same search, and the shell accepts touches meanwhile while the analytics pane does not.
class TabletStartUpDefine : public TabletStartUp, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TabletStartUpDefine, AFailedDefineRetriesOnlyTheDefine)
{
    const bool offline = GetParam();
    server->holdAnswers(QStringLiteral("/api/search/state"));
    launch();
    container->currentlyOffline = offline;
    navigation().setContainer(nullptr);
    ASSERT_TRUE(server->waitUntilHeld(QStringLiteral("/api/search/state")));
    server->liftFault(QStringLiteral("/api/search/state"));
    if (offline)
        expectConnectionNotice();
    else
        expectLoadFailureAlert();
    const std::shared_ptr<SearchModel> fetched = SearchModelManager::sharedManager().currentSearchModel();
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    EXPECT_TRUE(container->view()->isUserInteractionEnabled());
    EXPECT_FALSE(container->analyticsContainer->isUserInteractionEnabled());
    EXPECT_EQ(bool(container->connectionEstablishedHandler), offline);

    navigation().setContainer(container);
    server->clearFaults();
    if (offline) {
        tapAlertButton(presentedAlert(container), QStringLiteral("OK"));
        ASSERT_TRUE(waitFor([&] { return !presentedAlert(container); }));
        setOnline(false);
        setOnline(true);
    } else {
        tapAlertButton(presentedAlert(container), QStringLiteral("RETRY"));
    }
    ASSERT_TRUE(waitFor([&] { return isReady(); }));
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearchModel(), fetched);
    EXPECT_EQ(navigation().currentState().type, Type::default_);
    ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
}

INSTANTIATE_TEST_SUITE_P(OnlineAndOffline, TabletStartUpDefine, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Offline" : "Online"; });

// The notifications question, step by step: nothing when alerts and badges are allowed or the shell
// asked in this run, nothing on a failed answer; otherwise the server's answer, or a user never
// prompted, decides. "Yes" asks the platform; the user counts as prompted and the run as asked.
TEST_F(TabletShell, TheNotificationsQuestionFollowsItsSteps)
{
    using platform::services::PushOption;
    auto push = std::make_shared<FakePush>();
    platform::services::Push::setShared(push);
    startHome();
    enum class Answer { yes, no, failure };
    struct Case
    {
        const char* name;
        platform::services::PushOptions allowed;
        bool askedInThisRun;
        bool prompted;
        Answer answer;
        bool asks;
    };
    // The server says yes until this device has recorded an answer; the "no" rows come after the
    // answer is recorded.
    const Case cases[] = {
        { "alerts and badges allowed", PushOption::Alert | PushOption::Badge, false, false, Answer::yes, false },
        { "asked in this run", {}, true, false, Answer::yes, false },
        { "server says yes, prompted before", PushOption::Alert, false, true, Answer::yes, true },
        { "server says yes, badges only", PushOption::Badge, false, false, Answer::yes, true },
        { "server says no, never prompted", {}, false, false, Answer::no, true },
        { "server says no, prompted before", {}, false, true, Answer::no, false },
        { "no answer, never prompted", {}, false, false, Answer::failure, false },
    };
    // The location prompt answered on this device decides nothing about this one.
    std::optional<bool> added;
    APIClient::sharedClient().updateAccessRequest(
        QStringLiteral("pre-geo"), false, [&](APIResponse<bool> r) { added = r.isSuccess(); });
    ASSERT_TRUE(waitFor([&] { return added.has_value(); }));
    ASSERT_TRUE(*added);
    const QString vendor = platform::Device::current().identifierForVendor();
    const auto pushAnswers = [&] {
        QList<bool> results;
        for (const QJsonValue& kept : server->adminGet(QStringLiteral("/__admin/access_requests")).value("requests").toArray()) {
            if (kept["r_type"] == QLatin1String("pre-push") && kept["vendor_id"] == vendor)
                results.append(kept["result"].toBool());
        }
        return results;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The server's answer for this prompt, whatever this device answered before.
        if (c.answer != Answer::failure) {
            ASSERT_EQ(server->request("POST", QStringLiteral("/__admin/access_requests/show_pre"),
                          QJsonDocument(QJsonObject { { "r_type", "pre-push" }, { "vendor_id", vendor },
                                            { "show_pre", c.answer == Answer::yes } })
                              .toJson())
                          .status,
                200);
        }
        if (c.answer == Answer::failure)
            server->setFault(QStringLiteral("/api/access_requests/show_pre"), QJsonObject { { "status", 500 } });
        push->settings.options = c.allowed;
        container->sessionHasRequestedPushNotifications = c.askedInThisRun;
        if (c.prompted)
            platform::PreferenceStore::standard().setBool(Constants::PushNotifications::UserPrompted, true);
        else
            platform::PreferenceStore::standard().remove(Constants::PushNotifications::UserPrompted);

        container->checkForPushNotificationPermissions();
        const bool shown = waitFor([&] { return presentedAlert(container); }, c.asks ? 10000 : 1500);
        EXPECT_EQ(shown, c.asks);
        if (!shown) {
            EXPECT_EQ(platform::PreferenceStore::standard().contains(Constants::PushNotifications::UserPrompted),
                c.prompted);
            EXPECT_EQ(container->sessionHasRequestedPushNotifications, c.askedInThisRun);
            server->clearFaults();
            continue;
        }
        AlertController* alert = presentedAlert(container);
        EXPECT_EQ(screentest::upperTitle(alert), QStringLiteral("WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?"));
        EXPECT_EQ(alert->message().value_or(QString()), QString());
        EXPECT_EQ(screentest::actionTitles(alert), (QStringList { "NOT NOW", "YES" }));
        EXPECT_TRUE(container->sessionHasRequestedPushNotifications);
        EXPECT_TRUE(
            platform::PreferenceStore::standard().boolValue(Constants::PushNotifications::UserPrompted).value_or(false));
        const int before = push->requests;
        const qsizetype answersBefore = pushAnswers().size();
        tapAlertButton(alert, QStringLiteral("YES"));
        ASSERT_TRUE(waitFor([&] { return !presentedAlert(container); }));
        EXPECT_EQ(push->requests, before + 1);
        // The answer is kept under the prompt's own type.
        ASSERT_TRUE(waitFor([&] { return pushAnswers().size() == answersBefore + 1; }));
        EXPECT_TRUE(pushAnswers().constLast());
    }
}

} // namespace
