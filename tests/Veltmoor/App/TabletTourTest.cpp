// The tablet's main road, walked by taps and typing through the window against a seeded stand-in,
// with a picture at each step (gallery/tour-tablet-1-signin.png … tour-tablet-23-back-home.png): the
// demo agent signs in and goes through the search menu, the form, saving, the saved searches, a
// listing, its building and recorded sales, the search by address, the account panel's screens, the
// discussions, the agents' e-mail, the market report's details, the calculator, the quick compare
// and the agent's own listings, and comes home.
//
// What is on the screen is found as a user finds it: the views shown, by their text or identifier,
// and a click where one stands once it stands still. A step that does not come leaves its failure and
// the tour goes on from where the app is, so one missing screen does not hide the others.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertiesMapViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/SigninViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewDump.h"

#include "TabletShellFixture.h"
#include "TourSupport.h"

#include "support/Settle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>

namespace {

using Type = NavigationManager::StateType;
using tabletshell::AnimationClock;

// One view as the screen shows it: its frame on the display, its class, text and identifier.
struct Shown
{
    QRect frame;
    QString className;
    QString text;
    QString identifier;
    QString flags;
};

// What is asked of a view; every part given must hold (texts in any case).
struct Query
{
    QString id;
    QString text;
    QString prefix;
    QString className;
    QString idPrefix;
    QString pattern;
    QString classPattern;

    bool matches(const Shown& view) const
    {
        if (!id.isEmpty() && view.identifier != id)
            return false;
        if (!idPrefix.isEmpty() && !view.identifier.startsWith(idPrefix))
            return false;
        if (!text.isEmpty() && view.text.compare(text, Qt::CaseInsensitive) != 0)
            return false;
        if (!prefix.isEmpty() && !view.text.startsWith(prefix, Qt::CaseInsensitive))
            return false;
        if (!className.isEmpty() && view.className != className)
            return false;
        if (!classPattern.isEmpty() && !QRegularExpression(classPattern).match(view.className).hasMatch())
            return false;
        if (!pattern.isEmpty()
            && !QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(view.text).hasMatch())
            return false;
        return true;
    }
    std::string describe() const
    {
        QStringList parts;
        for (const auto& [key, value] : { std::pair { "id", id }, { "text", text }, { "prefix", prefix },
                 { "class", className }, { "idprefix", idPrefix }, { "re", pattern }, { "classre", classPattern } })
            if (!value.isEmpty())
                parts << QStringLiteral("%1=%2").arg(QLatin1String(key), value);
        return parts.join(QLatin1Char(' ')).toStdString();
    }
};

Query byId(const QString& id) { return Query { .id = id }; }
Query byText(const QString& text) { return Query { .text = text }; }

QList<Shown> shownViews(QWidget* screen)
{
    QList<Shown> views;
    const QStringList lines = platform::ViewDump::describe(screen).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() < 8)
            continue;
        views.append(
            Shown { QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt()), f[4], f[5], f[6], f[7] });
    }
    return views;
}

// The topmost view that matches, if one shows.
std::optional<Shown> topmost(QWidget* screen, const Query& query)
{
    std::optional<Shown> found;
    for (const Shown& view : shownViews(screen))
        if (query.matches(view) && !view.frame.isEmpty())
            found = view;
    return found;
}

class TabletTour : public tabletshell::TabletShellTest
{
protected:
    void SetUp() override
    {
        TabletShellTest::SetUp();
        CompareManager::sharedManager().purgeCompareCacheFromDisk();
    }
    void TearDown() override
    {
        for (platform::ViewController* shown : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(shown); alert && alert->presentingViewController())
                alert->platform::ViewController::dismiss(false);
        CompareManager::sharedManager().purgeCompareCacheFromDisk();
        TabletShellTest::TearDown();
    }

    // The map reports that its camera came to rest (its moves run on the test's clock).
    static void mapComesToRest()
    {
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
    }
    // The app's own questions, which come when the stand-in's answer does, answered "NOT NOW" through
    // the window whenever they stand in the way.
    void answerQuestions()
    {
        for (const char* question : { "WANT TO SEE NEARBY HOMES?", "WOULD YOU LIKE TO RECEIVE NOTIFICATIONS FROM VELTMOOR?" })
            if (topmost(screen.get(), byText(QString::fromLatin1(question))))
                if (const auto notNow = topmost(screen.get(), byText(QStringLiteral("NOT NOW"))))
                    clickAt(notNow->frame.center());
        testsupport::settle();
    }
    void clickAt(const QPoint& onDisplay)
    {
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, screen->mapFromGlobal(onDisplay));
        testsupport::settle();
    }
    // Waits until a view matches; then `found` holds the topmost one.
    bool waitForView(const Query& query, int timeoutMs = 20000)
    {
        return waitFor(
            [&] {
                answerQuestions();
                found = topmost(screen.get(), query);
                return found.has_value();
            },
            timeoutMs);
    }
    bool waitGone(const Query& query, int timeoutMs = 20000)
    {
        return waitFor([&] { return !topmost(screen.get(), query); }, timeoutMs);
    }
    // Waits for the view, lets it come to rest (a view still sliding in would take the click
    // somewhere else) and clicks its middle.
    ::testing::AssertionResult tap(const Query& query)
    {
        if (!waitForView(query))
            return ::testing::AssertionFailure() << "nothing shows [" << query.describe() << "]";
        QRect before;
        for (int i = 0; i < 40 && found && found->frame != before; ++i) {
            before = found->frame;
            testsupport::settle({ .advanceMs = 100 });
            found = topmost(screen.get(), query);
        }
        if (!found)
            return ::testing::AssertionFailure() << "[" << query.describe() << "] went before it could be tapped";
        clickAt(found->frame.center());
        return ::testing::AssertionSuccess();
    }
    // Taps until what the tap leads to shows (a screen still settling may let a tap go by).
    ::testing::AssertionResult tapUntil(const Query& tapped, const Query& expected)
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (auto tapResult = tap(tapped); !tapResult)
                return tapResult;
            if (waitForView(expected, 4000))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
            << "tapping [" << tapped.describe() << "] never led to [" << expected.describe() << "]";
    }
    // Scrolls the table down until a view matching the query shows whole inside it.
    bool scrollTo(platform::TableView* table, const Query& query)
    {
        if (!table)
            return false;
        const QRect area(table->mapToGlobal(QPoint(0, 0)), table->size());
        for (int i = 0; i < 60; ++i) {
            testsupport::settle({ .advanceMs = 100 });
            found = topmost(screen.get(), query);
            if (found && area.contains(found->frame))
                return true;
            table->setContentOffset(table->contentOffset() + QPointF(0, table->height() / 3.0), false);
        }
        return false;
    }
    void picture(int number, const char* name)
    {
        answerQuestions();
        testsupport::settle({ .advanceMs = 600 });
        tour::savePicture(screen.get(), QStringLiteral("tour-tablet-%1-%2.png").arg(number).arg(QLatin1String(name)));
        tour::expectReadable(screen.get(), QLatin1String(name));
    }

    iPadContainerViewController* container = nullptr;
    std::optional<Shown> found;
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }
    PropertiesTableViewController* homeList() const
    {
        return navigation().defaultState()
            ? qobject_cast<PropertiesTableViewController*>(navigation().defaultState()->inspectorView.data())
            : nullptr;
    }
    platform::ViewController* inspected() const { return container->inspectorViewController(); }
    int listingsOnTheServer(const SearchModel& search) const
    {
        const auto reply = server->request("POST", QStringLiteral("/search/fetch"),
            QJsonDocument(SearchModel(search).searchJsonParams(1, PropertySortingKey::dateAdded)).toJson());
        return int(QJsonDocument::fromJson(reply.body).array().at(0).toObject().value("total_entries").toInteger());
    }
    // The bar's home button, unless the shell is home already.
    ::testing::AssertionResult goHome()
    {
        // A state without the home button (the discussions) goes back instead.
        for (int i = 0; i < 4 && navigation().currentState().type != Type::default_; ++i) {
            const bool home = topmost(screen.get(), byId(QStringLiteral("home_icon"))).has_value();
            if (auto tapped = tap(byId(home ? QStringLiteral("home_icon") : QStringLiteral("iPadNavigationBarBack"))); !tapped)
                return tapped;
            testsupport::settle({ .advanceMs = 600 });
        }
        if (!waitFor([] { return navigation().currentState().type == Type::default_; }))
            return ::testing::AssertionFailure() << "the home button did not bring the shell home";
        return ::testing::AssertionSuccess();
    }
    // The first row of the home results list tapped, once the list has its page: the listing its
    // inspector then shows, with its table filled.
    ::testing::AssertionResult openFirstListing(ListingTableViewController*& listing)
    {
        if (!waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }))
            return ::testing::AssertionFailure() << "the home results list has no page";
        testsupport::settle({ .advanceMs = 1500 });
        if (auto tapped = tap(Query { .className = QStringLiteral("ListingTableViewCell") }); !tapped)
            return tapped;
        if (!waitFor([&] {
                mapComesToRest();
                listing = qobject_cast<ListingTableViewController*>(inspected());
                return listing && listing->tableView && listing->tableView->numberOfSections() > 0;
            }))
            return ::testing::AssertionFailure() << "the row opened no listing";
        return ::testing::AssertionSuccess();
    }
    // The first row of the home results list whose building has more closings than its screen shows at
    // once (so that it offers them all on their own screen), tapped: which buildings a search's listings
    // stand in depends on the market.
    ::testing::AssertionResult openListingWithClosings(ListingTableViewController*& listing, int moreThan)
    {
        if (!waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }))
            return ::testing::AssertionFailure() << "the home results list has no page";
        std::shared_ptr<Property> chosen;
        for (const std::shared_ptr<Property>& property : homeList()->properties()) {
            if (!property || !property->buildingId)
                continue;
            const auto reply = server->request("GET", QStringLiteral("/building/%1?slug=0").arg(*property->buildingId));
            if (reply.json().value("historicals").toArray().size() > moreThan) {
                chosen = property;
                break;
            }
        }
        if (!chosen)
            return ::testing::AssertionFailure() << "no listing of the first page stands in a building with closings";
        testsupport::settle({ .advanceMs = 1500 });
        const Query row { .idPrefix = QStringLiteral("ADDRESS: ") + chosen->address.value_or(QStringLiteral("N/A")) + u' '
            + chosen->objectId() };
        if (!scrollTo(homeList()->tableView, row))
            return ::testing::AssertionFailure() << "the row of listing " << chosen->objectId().toStdString() << " never shows";
        if (auto tapped = tap(row); !tapped)
            return tapped;
        if (!waitFor([&] {
                mapComesToRest();
                listing = qobject_cast<ListingTableViewController*>(inspected());
                return listing && listing->tableView && listing->tableView->numberOfSections() > 0;
            }))
            return ::testing::AssertionFailure() << "the row opened no listing";
        return ::testing::AssertionSuccess();
    }
    // What a step left over the panes (a modal, a sheet) put away, so the next step starts from the panes.
    void backToTheShell()
    {
        for (int i = 0; i < 4 && container->presentedViewController(); ++i) {
            container->presentedViewController()->dismiss(false);
            testsupport::settle({ .advanceMs = 400 });
        }
        // A modal pane left up (a step that failed inside it, or one that asks before it closes).
        if (container->currentModalViewController()) {
            container->hideTransparentOverlay();
            testsupport::settle({ .advanceMs = 600 });
        }
    }
};

} // namespace

// Each numbered step is a scope of its own: its failure is reported and the road goes on.
#define TOUR_STEP(body)                                                                                                \
    [&] {                                                                                                              \
        body                                                                                                           \
    }()

TEST_F(TabletTour, TheDemoAgentWalksTheTabletsRoad)
{
    // 1. Sign-in: the demo agent types the address and the password and taps SIGN IN.
    auto* signin = new SigninViewController;
    window->setRootViewController(new platform::NavigationController(signin));
    window->makeKeyAndVisible();
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen->windowHandle()));
    testsupport::settle({ .advanceMs = 400 });
    tour::type(signin->emailTextField(), QStringLiteral("agent@veltmoor.example"));
    tour::type(signin->passwordTextField(), tabletshell::demoPassword);
    picture(1, "signin");
    ASSERT_TRUE(tap(byId(QStringLiteral("SigninButton"))));
    ASSERT_TRUE(waitFor([] { return UserManager::sharedManager().currentUser() != nullptr; }));
    EXPECT_EQ(UserManager::sharedManager().currentUserRole(), Role::Broker);

    // 2. Home: the shell after sign-in, the default search's list in the inspector, its pins on the map.
    container = show();
    container->sessionHasRequestedPushNotifications = true;
    ASSERT_TRUE(waitFor([&] { return homeList() && !homeList()->properties().isEmpty(); }));
    ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
    ASSERT_TRUE(waitForView(Query { .idPrefix = QStringLiteral("Listing Results: "), .pattern = "^[0-9,]+ listings$" }));
    EXPECT_EQ(inspected(), homeList());
    testsupport::settle({ .advanceMs = 2500 });
    picture(2, "home");

    // 3. A tap on the bar's saved-search bar drops the search menu.
    TOUR_STEP({
        ASSERT_TRUE(tapUntil(byId(QStringLiteral("savedSearchBarContainer")), byText(QStringLiteral("EDIT SEARCH"))));
        testsupport::settle({ .advanceMs = 1200 });
        picture(3, "search-menu");
    });

    // 4. EDIT SEARCH: the form on a copy of the search, a criterion changed.
    std::shared_ptr<SearchModel> edited;
    TOUR_STEP({
        if (!topmost(screen.get(), byText(QStringLiteral("EDIT SEARCH"))))
            ASSERT_TRUE(tapUntil(byId(QStringLiteral("savedSearchBarContainer")), byText(QStringLiteral("EDIT SEARCH"))));
        // The menu's entries spring in one after another: the tap waits for the last.
        testsupport::settle({ .advanceMs = 1000 });
        ASSERT_TRUE(tapUntil(byText(QStringLiteral("EDIT SEARCH")), byId(QStringLiteral("Apply search"))));
        SearchTableViewController* form = nullptr;
        ASSERT_TRUE(waitFor([&] {
            // The form at the root of the modal's stack (or inside the search container there).
            auto* shown = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
            auto* stack = qobject_cast<platform::NavigationController*>(shown);
            if (!stack && shown)
                stack = shown->navigationController();
            form = stack ? SearchTableViewController::formIn(stack) : nullptr;
            return form != nullptr;
        }));
        testsupport::settle({ .advanceMs = 1200 });
        edited = form->viewModel().searchModel();
        ASSERT_TRUE(edited);
        edited->askingPriceRange() = VLRange<qint64>(1000000, std::nullopt);
        form->tableView()->reloadData();
        testsupport::settle({ .advanceMs = 1200 });
        picture(4, "search-form");

        // 5. Applied: the new search, its count the server's.
        ASSERT_TRUE(form->applyButton());
        uitest::click(form->applyButton());
        ASSERT_TRUE(waitFor([&] { return SearchModelManager::sharedManager().currentSearchModel() == edited; }));
        const int total = listingsOnTheServer(*edited);
        ASSERT_GT(total, 0);
        ASSERT_TRUE(waitForView(byId(QStringLiteral("Listing Results: ") + QString::number(total))));
        EXPECT_EQ(found->text.toLower(), QStringLiteral("%1 listings").arg(QLocale(QLocale::English).toString(total)));
        testsupport::settle({ .advanceMs = 2500 });
        picture(5, "results");
    });

    // 6. SAVE: the unnamed search is named by typing.
    TOUR_STEP({
        ASSERT_TRUE(tap(byId(QStringLiteral("iPadNavigationBarSave"))));
        ASSERT_TRUE(waitForView(Query { .className = QStringLiteral("platform::TextField") }));
        platform::TextField* field = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (auto* candidate : screen->findChildren<platform::TextField*>())
                if (candidate->isVisible() && candidate->isEnabled())
                    field = candidate;
            return field != nullptr;
        }));
        tour::type(field, QStringLiteral("Tour search"));
        picture(6, "save-name");
        ASSERT_TRUE(tap(byId(QStringLiteral("TextInputSave"))));
        ASSERT_TRUE(waitForView(byText(QStringLiteral("Tour search"))));
    });

    // 7. MY SAVED SEARCHES from the menu: the demo agent's searches; the one with the six-chart report chosen.
    TOUR_STEP({
        backToTheShell();
        ASSERT_TRUE(tapUntil(byId(QStringLiteral("savedSearchBarContainer")), byText(QStringLiteral("MY SAVED SEARCHES"))));
        testsupport::settle({ .advanceMs = 1000 });
        ASSERT_TRUE(tap(byText(QStringLiteral("MY SAVED SEARCHES"))));
        ASSERT_TRUE(waitForView(byText(QStringLiteral("Two bedrooms under three million"))));
        testsupport::settle({ .advanceMs = 1200 });
        picture(7, "saved-searches");
        ASSERT_TRUE(tap(byText(QStringLiteral("Two bedrooms under three million"))));
        ASSERT_TRUE(waitGone(byText(QStringLiteral("MY SAVED SEARCHES"))));
        ASSERT_TRUE(waitFor([] {
            const auto search = SearchModelManager::sharedManager().currentSearchModel();
            return search && search->name() == QStringLiteral("Two bedrooms under three million");
        }));
        ASSERT_TRUE(waitForView(Query { .idPrefix = QStringLiteral("Listing Results: ") }));
    });
    backToTheShell();

    // 8. A row of the results list opens its listing in the inspector: one whose building has more
    // closings than the building screen lists at once, for steps 9 and 10.
    ListingTableViewController* listing = nullptr;
    TOUR_STEP({
        ASSERT_TRUE(openListingWithClosings(listing, 5));
        EXPECT_EQ(navigation().currentState().type, Type::propertyDetail);
        ASSERT_TRUE(waitForView(byId(QStringLiteral("iPadNavigationBarBack"))));
        testsupport::settle({ .advanceMs = 2500 });
        picture(8, "listing");
    });

    // 9. Its building: the building row of the listing opens the building state.
    BuildingTableViewController* building = nullptr;
    TOUR_STEP({
        ASSERT_TRUE(listing);
        ASSERT_TRUE(scrollTo(listing->tableView, Query { .prefix = QStringLiteral("Sales: ") }));
        clickAt(found->frame.center());
        ASSERT_TRUE(waitFor([&] {
            mapComesToRest();
            building = qobject_cast<BuildingTableViewController*>(inspected());
            return building && navigation().currentState().type == Type::buildingDetail;
        }));
        ASSERT_TRUE(waitForView(Query { .pattern = QStringLiteral("^(active (sales?|rentals?)|pending|closings?)$") }));
        testsupport::settle({ .advanceMs = 2500 });
        picture(9, "building");
    });

    // 10. The building's recorded sales, pushed in the inspector.
    TOUR_STEP({
        ASSERT_TRUE(building);
        // The header's closings block opens the building's sales and brings them up.
        ASSERT_TRUE(tap(Query { .pattern = QStringLiteral("^closings?$") }));
        ASSERT_TRUE(scrollTo(building->tableView, Query { .pattern = QStringLiteral("^view all [0-9,]+ acris closings$") }));
        platform::ViewController* before = inspected();
        clickAt(found->frame.center());
        ASSERT_TRUE(waitFor([&] { return inspected() != before; }));
        EXPECT_TRUE(navigation().currentState().modified);
        testsupport::settle({ .advanceMs = 2000 });
        picture(10, "recorded-sales");
    });

    // 11. SEARCH BY ADDRESS from the menu: the street of a listing typed, a building chosen.
    TOUR_STEP({
        const auto firstListing = homeList() ? homeList()->properties().value(0) : nullptr;
        ASSERT_TRUE(firstListing);
        const QString street = firstListing->address.value_or(QString()).section(QLatin1Char(' '), 1, 1);
        ASSERT_TRUE(goHome());
        ASSERT_TRUE(tapUntil(byId(QStringLiteral("savedSearchBarContainer")), byText(QStringLiteral("SEARCH BY ADDRESS"))));
        ASSERT_TRUE(tap(byText(QStringLiteral("SEARCH BY ADDRESS"))));
        platform::TextField* field = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (auto* candidate : screen->findChildren<platform::TextField*>())
                if (candidate->isVisible())
                    field = candidate;
            return field != nullptr;
        }));
        testsupport::settle({ .advanceMs = 1200 });
        tour::type(field, street);
        ASSERT_TRUE(waitForView(Query { .className = QStringLiteral("AddressSearchTableViewCell") }));
        testsupport::settle({ .advanceMs = 1200 });
        picture(11, "address-search");
        ASSERT_TRUE(tap(Query { .className = QStringLiteral("AddressSearchTableViewCell") }));
        ASSERT_TRUE(waitFor([&] {
            mapComesToRest();
            return navigation().currentState().type == Type::buildingDetail
                && qobject_cast<BuildingTableViewController*>(inspected());
        }));
    });
    backToTheShell();

    // 12. The user button: the account panel.
    auto openAccount = [&]() -> ::testing::AssertionResult {
        return tapUntil(byId(QStringLiteral("iPadNavigationBarUser")), byId(QStringLiteral("accountWrapperView")));
    };
    TOUR_STEP({
        ASSERT_TRUE(openAccount());
        testsupport::settle({ .advanceMs = 1200 });
        picture(12, "account");
    });

    // 13. MY TAGS: the tags state; a tag chosen, its items on the map.
    TOUR_STEP({
        if (!topmost(screen.get(), byId(QStringLiteral("tagsActionView"))))
            ASSERT_TRUE(openAccount());
        ASSERT_TRUE(tap(byId(QStringLiteral("tagsActionView"))));
        ASSERT_TRUE(waitFor([] { return navigation().currentState().type == Type::tags; }));
        ASSERT_TRUE(waitGone(byId(QStringLiteral("accountWrapperView"))));
        ASSERT_TRUE(tap(Query { .className = QStringLiteral("TagTableViewCell") }));
        ASSERT_TRUE(waitFor([&] {
            auto* map = container->mapPaneViewController()->propertiesMapViewController();
            return map && map->mapPropertyList() && map->mapPropertyList()->locationItems
                && !map->mapPropertyList()->locationItems->isEmpty();
        }));
        testsupport::settle({ .advanceMs = 2000 });
        picture(13, "tags");
    });

    // 14. CLIENTS: the contacts state.
    TOUR_STEP({
        ASSERT_TRUE(openAccount());
        ASSERT_TRUE(tap(byId(QStringLiteral("accountActionView"))));
        ASSERT_TRUE(waitFor([] { return navigation().currentState().type == Type::contacts; }));
        ASSERT_TRUE(waitForView(byId(QStringLiteral("userNameLabel"))));
        testsupport::settle({ .advanceMs = 1500 });
        picture(14, "contacts");

        // 15. The bar's add button: the ADD CLIENT form.
        ASSERT_TRUE(tapUntil(byId(QStringLiteral("contacts_add")), byText(QStringLiteral("ADD CLIENT"))));
        testsupport::settle({ .advanceMs = 1200 });
        picture(15, "add-client");
    });
    backToTheShell();

    // 16. DISCUSSIONS: the discussions state, full screen.
    TOUR_STEP({
        ASSERT_TRUE(openAccount());
        ASSERT_TRUE(tap(byId(QStringLiteral("discussionsActionView"))));
        ASSERT_TRUE(waitFor([] { return navigation().currentState().type == Type::discussions; }));
        ASSERT_TRUE(waitForView(byId(QStringLiteral("messagePreview"))));
        testsupport::settle({ .advanceMs = 1500 });
        picture(16, "discussions");
    });

    // 17. Home, two listings picked in the results list and "Contact Listing Agents": the agents' e-mail.
    TOUR_STEP({
        ASSERT_TRUE(goHome());
        for (int picked = 0; picked < 2; ++picked) {
            ASSERT_TRUE(waitForView(Query { .idPrefix = QStringLiteral("Select button: ") }));
            std::optional<Shown> choice;
            for (const Shown& view : shownViews(screen.get()))
                if (view.identifier.startsWith(QStringLiteral("Select button: ")) && !view.flags.contains("selected")
                    && !view.identifier.startsWith(QStringLiteral("Select button: selected")))
                    if (!choice)
                        choice = view;
            ASSERT_TRUE(choice);
            clickAt(choice->frame.center());
            testsupport::settle({ .advanceMs = 400 });
        }
        // The more button stands right of "Deselect all", in the same bar; its sheet offers the e-mail.
        ASSERT_TRUE(waitForView(byId(QStringLiteral("Deselect all button"))));
        const QRect deselect = found->frame;
        std::optional<Shown> more;
        for (const Shown& view : shownViews(screen.get()))
            if (view.className == QStringLiteral("platform::Button") && view.frame.left() >= deselect.right()
                && view.frame.top() >= deselect.top() - 10 && view.frame.bottom() <= deselect.bottom() + 10)
                more = view;
        ASSERT_TRUE(more) << "no more button beside \"Deselect all\"";
        clickAt(more->frame.center());
        ASSERT_TRUE(tap(byId(QStringLiteral("cell: Contact Listing Agents"))));
        ASSERT_TRUE(waitForView(byId(QStringLiteral("contactAgentsSendButton"))));
        testsupport::settle({ .advanceMs = 1200 });
        picture(17, "contact-agents");
    });
    backToTheShell();

    // 18. A chart of the analytics pane: its pieces, then the list behind one.
    TOUR_STEP({
        const Query chart { .classPattern = QStringLiteral("^MarketReport.*(Pie|Bar)ChartTableViewCell$") };
        ASSERT_TRUE(waitForView(chart, 30000));
        // The first row's chart, whole above the round buttons (the grid ends above their row, so a tile of its
        // last row shows cut there, and its middle may lie under the buttons).
        const auto firstChart = [&]() -> std::optional<Shown> {
            std::optional<Shown> first;
            for (const Shown& view : shownViews(screen.get()))
                if (chart.matches(view) && !view.frame.isEmpty() && (!first || view.frame.top() < first->frame.top()))
                    first = view;
            return first;
        };
        const Query selector = byId(QStringLiteral("MarketReportResultDetailItemSelector"));
        // The grid lays its tiles out as their charts come: tap once they stand still.
        testsupport::settle({ .advanceMs = 1500 });
        const std::optional<Shown> tile = firstChart();
        ASSERT_TRUE(tile);
        clickAt(tile->frame.center());
        ASSERT_TRUE(waitForView(selector, 8000)) << "the first chart's tap never opened its pieces";
        ASSERT_TRUE(tap(byId(QStringLiteral("pieceTitle"))));
        ASSERT_TRUE(waitForView(byId(QStringLiteral("MarketReportResultDetailList"))));
        ASSERT_TRUE(waitForView(Query { .id = QStringLiteral("detailListSortText"), .pattern = "^[0-9,]+ listings? by address$" }));
        testsupport::settle({ .advanceMs = 1500 });
        picture(18, "chart-details");
    });
    backToTheShell();

    // 19. A listing's monthly payment: the mortgage calculator.
    TOUR_STEP({
        ASSERT_TRUE(goHome());
        ASSERT_TRUE(openFirstListing(listing));
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_TRUE(scrollTo(listing->tableView, Query { .id = QStringLiteral("totalMonthlyPayment"), .pattern = "^\\$[0-9,]+$" }));
        clickAt(found->frame.center());
        ASSERT_TRUE(waitForView(byText(QStringLiteral("MORTGAGE CALCULATOR"))));
        ASSERT_TRUE(waitForView(byText(QStringLiteral("MONTHLY PAYMENT"))));
        testsupport::settle({ .advanceMs = 1200 });
        picture(19, "calculator");
    });
    backToTheShell();

    // 20. The listing on the quick compare with its compare icon, then COMPARE from the account panel.
    TOUR_STEP({
        ASSERT_TRUE(listing);
        // Without the listing on the list the compare state still opens, empty: the failure is told and
        // the road goes on.
        if (const auto added = tap(byId(QStringLiteral("Compare Bar Button"))); added)
            EXPECT_TRUE(waitFor([] { return !CompareManager::sharedManager().itemsInComparison().isEmpty(); }));
        else
            ADD_FAILURE() << "the listing cannot be put on the quick compare: " << added.message();
        ASSERT_TRUE(openAccount());
        ASSERT_TRUE(tap(byId(QStringLiteral("compareActionView"))));
        ASSERT_TRUE(waitFor([] { return navigation().currentState().type == Type::compare; }));
        testsupport::settle({ .advanceMs = 2000 });
        picture(20, "compare");
    });

    // 21. MY LISTINGS: the agent's grid.
    TOUR_STEP({
        ASSERT_TRUE(openAccount());
        ASSERT_TRUE(tap(byId(QStringLiteral("myListingsActionView"))));
        ASSERT_TRUE(waitFor([] { return navigation().currentState().type == Type::myListings; }));
        testsupport::settle({ .advanceMs = 2000 });
        picture(21, "my-listings");

        // 22. The new-listing tile: the flow's building step, a building chosen by typing its address.
        ASSERT_TRUE(tap(byText(QStringLiteral("NEW LISTING"))));
        platform::TextField* field = nullptr;
        ASSERT_TRUE(waitFor([&] {
            for (auto* candidate : screen->findChildren<platform::TextField*>())
                if (candidate->isVisible())
                    field = candidate;
            return field != nullptr;
        }));
        const auto firstListing = homeList() ? homeList()->properties().value(0) : nullptr;
        ASSERT_TRUE(firstListing);
        tour::type(field, firstListing->address.value_or(QString()).section(QLatin1Char(' '), 0, 1));
        testsupport::settle({ .advanceMs = 1500 });
        picture(22, "new-listing");
    });
    backToTheShell();

    // 23. The home button: back home, the bar in its home look.
    TOUR_STEP({
        ASSERT_TRUE(goHome());
        ASSERT_TRUE(waitForView(byId(QStringLiteral("savedSearchBarContainer"))));
        ASSERT_TRUE(waitGone(byId(QStringLiteral("iPadNavigationBarBack"))));
        testsupport::settle({ .advanceMs = 2000 });
        picture(23, "back-home");
    });
}
