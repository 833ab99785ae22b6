// The tablet's search menu, the search form and saved-search requests, and saving the current search from
// the bar, against the seeded stand-in: the menu's states and timing, where each request opens and what it
// posts, the save paths for unnamed and named searches, an overwrite that fails, and one overwrite at a time.
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/AnalyticsContainerViewController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/InspectorViewController.h"
#include "Veltmoor/App/MainSearchContainerViewController.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/App/FullscreenContainerViewController.h"
#include "Veltmoor/App/LeftPaneContainerViewController.h"
#include "Veltmoor/App/MapPaneContainerViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/MarketReports/MarketReportsMainViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/AddressSearchViewController.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/TextField.h"

#include "TabletShellFixture.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/TableViewCell.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/Tabbing.h"
#include "support/WindowInput.h"
#include "platform/ui/ScrollView.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>

namespace {

using tabletshell::AnimationClock;
namespace Key = Constants::NotificationKey;

// The container, noting when it is asked for a modal pane.
class ModalHostingContainer : public iPadContainerViewController
{
public:
    void presentModal(platform::ViewController* viewController, const QRectF& frame) override
    {
        log << QStringLiteral("modal");
        iPadContainerViewController::presentModal(viewController, frame);
    }
    // The stack of the modal in hand, or none.
    platform::NavigationController* modal() const
    {
        auto* screen = dynamic_cast<platform::ViewController*>(currentModalViewController());
        if (auto* navigation = qobject_cast<platform::NavigationController*>(screen))
            return navigation;
        return screen ? screen->navigationController() : nullptr;
    }
    void closeModal()
    {
        if (currentModalViewController())
            hideTransparentOverlay();
    }
    // The form the modal pane shows, at the root of its stack (or inside the search container screen).
    SearchTableViewController* modalForm() const
    {
        platform::NavigationController* navigation = modal();
        platform::ViewController* root = navigation ? navigation->viewControllers().value(0) : nullptr;
        if (auto* screen = qobject_cast<MainSearchContainerViewController*>(root))
            return screen->searchTableController();
        return qobject_cast<SearchTableViewController*>(root);
    }
    template<class T> T* modalRoot() const
    {
        platform::NavigationController* navigation = modal();
        return navigation ? qobject_cast<T*>(navigation->viewControllers().value(0)) : nullptr;
    }
    void didLoadSearchWithName(const QString& name, bool showSaveButton) override
    {
        namesLoaded << qMakePair(name, showSaveButton);
        iPadContainerViewController::didLoadSearchWithName(name, showSaveButton);
    }

    QStringList log;
    QList<QPair<QString, bool>> namesLoaded;
};

// The container's panes come by their embed segues, which the registry keeps per screen class.
template<class Pane> void registerEmbed(const QString& identifier)
{
    platform::SegueDefinition embed;
    embed.kind = platform::SegueKind::embed;
    embed.destination = [] { return static_cast<platform::ViewController*>(new Pane); };
    platform::SegueRegistry::shared().registerSegue<ModalHostingContainer>(identifier, embed);
}

void registerEmbeds()
{
    namespace iPad = Constants::SegueIdentifier::iPad;
    registerEmbed<iPadNavigationBar>(iPad::NavigationBarEmbed);
    registerEmbed<InspectorViewController>(iPad::InspectorEmbed);
    registerEmbed<MapPaneContainerViewController>(iPad::MapPaneEmbed);
    registerEmbed<FullscreenContainerViewController>(iPad::FullscreenEmbed);
    registerEmbed<AnalyticsContainerViewController>(iPad::AnalyticsEmbed);
    registerEmbed<LeftPaneContainerViewController>(iPad::LeftPaneEmbed);
}

// Every request of the API client as the debug log writes it.
QStringList g_requests;
QtMessageHandler g_previousHandler = nullptr;
void captureRequests(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QStringLiteral("--> [")))
        g_requests.append(message);
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class TabletSearch : public tabletshell::TabletShellTest
{
protected:
    // EDIT SEARCH of the search menu: the form it opens, laid out, once the progress over it has gone.
    SearchTableViewController* openEditSearchForm()
    {
        navigation().showSearchMenu();
        testsupport::settle({ .advanceMs = 1000 });
        answerQuestions();
        uitest::click(container->searchMenuView()->editSearch.data());
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_TRUE(waitFor([] { return !ZarHUD::sharedHUD().isVisible(); }));
        SearchTableViewController* form = container->modalForm();
        if (form)
            form->view()->layoutIfNeeded();
        return form;
    }

    // From the home, the map's location question answered and the window taking the keys: EDIT SEARCH's form.
    SearchTableViewController* openFormToType()
    {
        startHome();
        if (!answerTheLocationQuestion())
            ADD_FAILURE() << "the location question never came";
        screen->activateWindow();
        if (!QTest::qWaitForWindowActive(screen.get()))
            return nullptr;
        return openEditSearchForm();
    }

    void SetUp() override
    {
        tabletshell::TabletShellTest::SetUp();
        registerEmbeds();
        g_requests.clear();
        m_debugWasOn = DebugManager::isEnabled();
        DebugManager::setEnabled(true);
        g_previousHandler = qInstallMessageHandler(captureRequests);
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : { Key::SearchInterfaceWillOpen, Key::DismissDropdownMenus,
                 Key::ResetPropertiesSelectionForLoadedSearchModel })
            m_observers.push_back(center.addObserver(name, [this, name](const platform::Notification&) {
                posted << name;
                if (container)
                    container->log << name;
            }));
    }
    void TearDown() override
    {
        m_observers.clear();
        qInstallMessageHandler(g_previousHandler);
        DebugManager::setEnabled(m_debugWasOn);
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                alert->platform::ViewController::dismiss(false);
        if (container)
            container->closeModal();
        tabletshell::TabletShellTest::TearDown();
    }

    // Signed in, the shell at home with its first search defined and the cover gone.
    void startHome()
    {
        signInDemo(QStringLiteral("agent@veltmoor.example"), tabletshell::demoPassword);
        container = new ModalHostingContainer;
        container->sessionHasRequestedPushNotifications = true;
        window->setRootViewController(container);
        window->makeKeyAndVisible();
        screen->show();
        // What showing it posted runs first: the overlay it puts up is then to be seen.
        testsupport::settle({ .postedSoFar = true });
        ASSERT_TRUE(waitFor([&] { return SearchModelManager::sharedManager().currentSearch() && !container->opaqueOverlay(); }));
        testsupport::settle({ .advanceMs = 1500 });
        posted.clear();
        container->log.clear();
    }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }
    static SearchModelManager& searches() { return SearchModelManager::sharedManager(); }
    iPadNavigationBar* bar() const { return container->navigationBar(); }
    AlertController* alert() const { return qobject_cast<AlertController*>(container->presentedViewController()); }
    int count(const QString& name) const { return int(posted.count(name)); }
    // Requests of that verb whose address ends with `path`.
    static int sent(const QString& verb, const QString& path)
    {
        const QRegularExpression line(QStringLiteral("--> \\[%1\\] \\S*%2$").arg(verb, QRegularExpression::escape(path)));
        return int(g_requests.filter(line).size());
    }
    // Where a view is on screen now, while an animation moves it or not.
    static QRectF onScreen(platform::View* view)
    {
        const QVariant shown = view->presentationValue(platform::AnimatableProperty::frame);
        return shown.isValid() ? shown.toRectF() : view->frame();
    }
    // The current search as a saved search the user loaded: named, clean, with a change of its criteria.
    std::shared_ptr<SearchModel> namedCurrentSearch(const QString& name)
    {
        std::shared_ptr<SearchModel> search = searches().currentSearch();
        search->name() = name;
        std::optional<qint64> saved;
        APIClient::sharedClient().saveSearchStateAsNewSearch(
            search->searchId(), *search, [&](APIResponse<qint64> response) {
                saved = response.isSuccess() ? response.value() : -1;
            });
        EXPECT_TRUE(waitFor([&] { return saved.has_value(); }));
        EXPECT_GT(saved.value_or(-1), 0);
        search->searchId() = saved.value_or(0);
        searches().currentSearchIsUnnamed = false;
        searches().currentSearchState = SearchState::clean;
        navigation().didLoadSearchWithName(name, false);
        search->setIsModified(true);
        navigation().didModifySearch();
        posted.clear();
        return search;
    }
    // The app's own questions that come when they like (the map's location question) answered, so that
    // they stand in the way of no click.
    // Questions over the screens go. The map's location question is answered NOT NOW, as a user would: the
    // service then asks no later map screen again, where a question only put away came back over a form
    // being typed into.
    static void answerQuestions()
    {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* question = qobject_cast<AlertController*>(screen); question && question->presentingViewController()) {
                if (question->alertTitle() == QStringLiteral("WANT TO SEE NEARBY HOMES?"))
                    screentest::runAction(question, QStringLiteral("NOT NOW"));
                else
                    question->platform::ViewController::dismiss(false);
            }
        testsupport::settle({ .postedSoFar = true });
    }
    // The map's location question comes a moment after the home list, on a busy machine as late as a test's
    // typing, and a question takes the keys: it is waited for and answered NOT NOW before anything is typed.
    bool answerTheLocationQuestion()
    {
        const bool came = waitFor([] {
            for (platform::ViewController* screen : platform::ViewController::allViewControllers())
                if (auto* question = qobject_cast<AlertController*>(screen); question && question->presentingViewController()
                    && question->alertTitle() == QStringLiteral("WANT TO SEE NEARBY HOMES?"))
                    return true;
            return false;
        });
        answerQuestions();
        return came && testsupport::waitUntilAnswersAreIn();
    }
    // Chooses the alert's button and lets its dismissal end.
    void choose(const QString& title)
    {
        screentest::runAction(alert(), title);
        testsupport::settle({ .advanceMs = 300 });
    }
    void clickSave()
    {
        answerQuestions();
        ASSERT_TRUE(bar()->saveButton());
        bar()->saveButton()->setHidden(false);
        uitest::click(bar()->saveButton());
        testsupport::settle();
    }

    ModalHostingContainer* container = nullptr;
    QStringList posted;

private:
    std::vector<platform::ObserverToken> m_observers;
    bool m_debugWasOn = false;
};

// The menu's three states: closed takes only an opening, opening takes nothing, open takes only a
// closing, which counts at once. The buttons leave one after another (the close button first) 0.1 s
// apart for 0.3 s each, the veil fades in over 0.7 s with its white gradient, and the saved-search bar
// refuses touches while the menu moves.
TEST_F(TabletSearch, TheMenuFollowsItsStateTableAndTiming)
{
    startHome();
    SearchMenuView* menu = container->searchMenuView();
    platform::View* veil = container->transparentOverlay();
    const QList<platform::View*> moving = menu->animationSubviews(true);
    ASSERT_EQ(moving.size(), 4);
    EXPECT_EQ(moving.first(), menu->closeButton.data());
    QList<double> closedY;
    for (platform::View* view : moving)
        closedY << view->frame().y();

    // Closed: a close request is ignored (nothing posted).
    container->showSearchMenu(false);
    EXPECT_TRUE(container->showMenu);
    EXPECT_FALSE(container->showMenuAnimating);
    EXPECT_EQ(count(Key::DismissDropdownMenus), 0);

    // The saved-search bar's tap, through the window, opens it.
    uitest::click(bar()->savedSearchBar());
    testsupport::settle({ .postedSoFar = true });
    ASSERT_TRUE(container->showMenuAnimating);
    EXPECT_EQ(count(Key::DismissDropdownMenus), 1);
    EXPECT_FALSE(bar()->savedSearchBar()->isUserInteractionEnabled());
    EXPECT_FALSE(veil->isHidden());
    auto gradient = std::dynamic_pointer_cast<platform::GradientLayer>(
        UIViewExtension::gradientLayer(veil, QStringLiteral("Gradient Layer")));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->locations(), (QList<qreal> { 0.3, 1.0 }));
    ASSERT_EQ(gradient->colors().size(), 2);
    EXPECT_EQ(gradient->colors()[0], QColor(255, 255, 255));
    EXPECT_EQ(gradient->colors()[1].alpha(), 0);
    // Back to front: veil, menu, bar.
    const QObjectList order = container->view()->children();
    EXPECT_LT(order.indexOf(veil), order.indexOf(menu));
    EXPECT_LT(order.indexOf(menu), order.indexOf(container->navBarContainer));

    // Staggered: after 0.05 s only the close button moves, after 0.15 s the next, and so on.
    const struct
    {
        int atMs;
        QList<bool> started;
    } stagger[] = {
        { 50, { true, false, false, false } },
        { 150, { true, true, false, false } },
        { 250, { true, true, true, false } },
        { 350, { true, true, true, true } },
    };
    int clock = 0;
    for (const auto& step : stagger) {
        SCOPED_TRACE(step.atMs);
        AnimationClock::advance(step.atMs - clock);
        clock = step.atMs;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(onScreen(moving[i]).y() > closedY[i] + 0.5, step.started[i]) << i;
        // While it opens, every request is ignored.
        navigation().showSearchMenu(false);
        navigation().showSearchMenu(true);
        navigation().showSearchMenu();
        EXPECT_TRUE(container->showMenuAnimating);
        EXPECT_TRUE(container->showMenu);
    }
    AnimationClock::advance(550 - clock);
    EXPECT_TRUE(container->showMenuAnimating) << "the last slide ends at 0.6 s";
    testsupport::settle({ .advanceMs = 100, .frameMs = 100 });
    EXPECT_FALSE(container->showMenuAnimating);
    EXPECT_FALSE(container->showMenu);
    EXPECT_LT(veil->presentationAlpha(), 1.0) << "the veil fades in over 0.7 s";
    AnimationClock::advance(100);
    EXPECT_DOUBLE_EQ(veil->presentationAlpha(), 1.0);
    EXPECT_TRUE(bar()->savedSearchBar()->isUserInteractionEnabled());
    QList<double> openY;
    for (int i = 0; i < 4; ++i) {
        openY << moving[i]->frame().y();
        EXPECT_DOUBLE_EQ(openY[i] - closedY[i], container->navBarContainer->frame().bottom() + SearchMenuView::defaultHeight);
    }
    testsupport::settle({ .advanceMs = 200 });
    save(QStringLiteral("tablet-shell-search-menu-tablet.png"));

    // Open: a second open is ignored; a close counts at once, the veil hidden before the buttons move.
    navigation().showSearchMenu(true);
    EXPECT_FALSE(container->showMenu);
    navigation().showSearchMenu();
    EXPECT_TRUE(container->showMenu);
    EXPECT_FALSE(container->showMenuAnimating);
    EXPECT_TRUE(veil->isHidden());
    // Opened again at once, while the buttons still slide up: they end where an opening leaves them.
    AnimationClock::advance(100);
    navigation().showSearchMenu();
    EXPECT_TRUE(container->showMenuAnimating);
    testsupport::settle({ .advanceMs = 1000 });
    EXPECT_FALSE(container->showMenu);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(moving[i]->frame().y(), openY[i]) << i;

    // A tap on the veil closes the menu.
    uitest::click(veil, QPointF(veil->width() / 2, veil->height() - 20));
    testsupport::settle({ .postedSoFar = true });
    EXPECT_TRUE(container->showMenu);
    testsupport::settle({ .advanceMs = 500 });
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(moving[i]->frame().y(), closedY[i]) << i;
}

// A menu button closes the menu first, then opens its screen in the search frame; only the two search
// form requests post "SearchInterfaceWillOpen", once each; the close button only closes the menu.
TEST_F(TabletSearch, AMenuButtonClosesTheMenuThenOpensItsScreen)
{
    startHome();
    const std::shared_ptr<SearchModel> current = searches().currentSearch();
    SearchMenuView* menu = container->searchMenuView();
    const struct
    {
        const char* name;
        std::function<platform::View*()> button;
        QString opened; // the modal's root screen class, empty for none
        int willOpen;
    } cases[] = {
        { "edit search", [&] { return menu->editSearch.data(); }, QStringLiteral("SearchTableViewController"), 1 },
        { "by address", [&] { return menu->searchByAddress.data(); }, QStringLiteral("AddressSearchViewController"), 0 },
        { "saved searches", [&] { return menu->savedSearches.data(); },
            QStringLiteral("SavedSearchesTableViewController"), 0 },
        { "close", [&] { return menu->closeButton.data(); }, QString(), 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        container->closeModal();
        testsupport::settle({ .advanceMs = 500 });
        navigation().showSearchMenu();
        testsupport::settle({ .advanceMs = 1000 });
        ASSERT_FALSE(container->showMenu);
        posted.clear();
        container->log.clear();
        platform::View* button = c.button();
        answerQuestions();
        uitest::click(button);
        testsupport::settle({ .advanceMs = 100, .eventsFirst = true });
        EXPECT_TRUE(container->showMenu);
        EXPECT_EQ(count(Key::SearchInterfaceWillOpen), c.willOpen);
        auto* navigationStack = qobject_cast<platform::NavigationController*>(container->modal());
        if (c.opened.isEmpty()) {
            EXPECT_FALSE(container->modal());
            continue;
        }
        ASSERT_TRUE(navigationStack);
        EXPECT_EQ(QString::fromLatin1(navigationStack->viewControllers().value(0)->metaObject()->className()), c.opened);
        // The menu closed before the screen came.
        ASSERT_EQ(count(Key::DismissDropdownMenus), 1);
        EXPECT_LT(container->log.indexOf(Key::DismissDropdownMenus), container->log.indexOf(QStringLiteral("modal")));
        // What the screen loads has come (its progress overlay gone) before it closes.
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_TRUE(waitFor([] { return !ZarHUD::sharedHUD().isVisible(); }));
    }
    // The edit form was handed a copy of the current search, never the search itself.
    navigation().shouldPresentSearchViewController();
    SearchTableViewController* form = container->modalForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->viewModel().searchModel());
    EXPECT_NE(form->viewModel().searchModel(), current);
    EXPECT_EQ(searches().currentSearch(), current);
}

// MY SAVED SEARCHES from the bar's menu, closed by the list's own X: the bar's next tap drops the menu again.
// Every tap goes through the window, on the shell's hand-stepped clock, each once its screen stands and the
// app's own questions (the map's location question) are answered.
TEST_F(TabletSearch, TheBarTakesItsFirstTapAfterTheSavedSearchesClosedByTheirX)
{
    startHome();
    SearchMenuView* menu = container->searchMenuView();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "opened first" : "opened again after the X");
        answerQuestions();
        uitest::click(bar()->savedSearchBar());
        testsupport::settle({ .advanceMs = 1000, .eventsFirst = true });
        ASSERT_FALSE(container->showMenu);
        answerQuestions();
        uitest::click(menu->savedSearches.data());
        testsupport::settle({ .advanceMs = 1000, .eventsFirst = true });
        auto* list = container->modalRoot<SavedSearchesTableViewController>();
        ASSERT_TRUE(list);
        ASSERT_TRUE(waitFor([list] { return !list->isLoading(); }));
        testsupport::settle({ .advanceMs = 300 });
        platform::BarButtonItem* item = list->navigationItem()->leftBarButtonItem();
        QWidget* close = item ? item->customView() : nullptr;
        ASSERT_TRUE(close);
        answerQuestions();
        uitest::click(close);
        testsupport::settle({ .advanceMs = 1000, .eventsFirst = true });
        ASSERT_FALSE(container->currentModalViewController());
        EXPECT_TRUE(container->showMenu);
    }
}

// The saved-search bar's request opens the form inside its container screen, which reports back to the
// navigation manager; each search request tells its completion true before "SearchInterfaceWillOpen"
// goes out and the modal is shown, and ends any text editing first.
TEST_F(TabletSearch, TheSearchRequestsTellTheirCompletionThenPostThenShow)
{
    startHome();
    const struct
    {
        const char* name;
        std::function<void(std::function<void(bool)>)> request;
        QStringList order;
    } cases[] = {
        { "search modal", [](auto done) { navigation().shouldPresentSearchModal(done); },
            { "true", Key::SearchInterfaceWillOpen, "modal" } },
        { "edit search", [](auto done) { navigation().shouldPresentSearchViewController(done); },
            { "true", Key::SearchInterfaceWillOpen, "modal" } },
        { "saved searches", [](auto done) { navigation().shouldPresentSavedSearchViewController(done); },
            { "true", "modal" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        container->closeModal();
        container->log.clear();
        // A field of the panes is being edited.
        auto* field = new platform::TextField(container->view());
        field->show();
        field->becomeFirstResponder();
        c.request([&](bool ok) { container->log << (ok ? "true" : "false"); });
        EXPECT_EQ(container->log, c.order);
        if (c.order.contains(Key::SearchInterfaceWillOpen))
            EXPECT_FALSE(field->isFirstResponder());
        delete field;
    }
    container->closeModal();
    navigation().shouldPresentSearchModal();
    auto* screen = container->modalRoot<MainSearchContainerViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->savedSearchBarManager(), &navigation());
    ASSERT_TRUE(screen->searchTableController());
    EXPECT_EQ(screen->searchTableController()->savedSearchBarManager(), &navigation());
    // The screen is a modal the shell closes through cancel(): the form goes without handing anything over.
    const std::shared_ptr<SearchModel> current = searches().currentSearch();
    static_cast<ModalViewController*>(screen)->cancel();
    testsupport::settle();
    EXPECT_FALSE(container->modal());
    EXPECT_EQ(searches().currentSearch(), current);
}

// The form builds its rows each time it opens; closing it takes every view it made along. Opened and
// closed again and again, it leaves the number of views and of windows as it was (a row's part made
// without a parent outlived every form that made it).
TEST_F(TabletSearch, OpeningAndClosingTheFormAgainLeavesNoViewBehind)
{
    startHome();
    auto round = [&] {
        navigation().shouldPresentSearchModal();
        ASSERT_TRUE(waitFor([&] { return container->modalRoot<MainSearchContainerViewController>(); }));
        testsupport::settle({ .advanceMs = 600 });
        container->hideModalOverlay();
        ASSERT_TRUE(waitFor([&] { return !container->modal(); }));
        testsupport::settle({ .advanceMs = 600 });
        // The app's own questions (the map's location question) come when they like: none is counted.
        answerQuestions();
        testsupport::settle({ .advanceMs = 600 });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The first round makes what the shell keeps for the next (the backdrop's parts, say).
    round();
    const qsizetype views = QApplication::allWidgets().size();
    const qsizetype windows = QApplication::topLevelWidgets().size();
    auto byClass = [] {
        std::map<std::string, int> counts;
        for (QWidget* view : QApplication::allWidgets())
            ++counts[view->metaObject()->className()];
        return counts;
    };
    const std::map<std::string, int> before = byClass();
    for (int i = 0; i < 3; ++i)
        round();
    std::string grown;
    for (const auto& [name, count] : byClass())
        if (const auto was = before.find(name); was == before.end() || was->second != count)
            grown += name + " " + std::to_string(was == before.end() ? 0 : was->second) + " -> "
                + std::to_string(count) + "; ";
    EXPECT_EQ(QApplication::allWidgets().size(), views) << grown;
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// Without a current search the requests fetch a default one: with it they open the form in its container
// screen; without one from the server (or without a shell) they report false and open nothing.
TEST_F(TabletSearch, WithoutASearchTheRequestsFetchOneOrReportFalse)
{
    startHome();
    const struct
    {
        const char* name;
        bool serverFails;
        bool shell;
        bool opens;
    } cases[] = {
        { "default search comes", false, true, true },
        { "no default search", true, true, false },
        { "no shell", false, false, false },
    };
    for (const auto& c : cases) {
        for (int viaEdit = 0; viaEdit < 2; ++viaEdit) {
            SCOPED_TRACE(std::string(c.name) + (viaEdit ? " / edit search" : " / search modal"));
            container->closeModal();
            posted.clear();
            searches().clearCurrentSearch();
            if (c.serverFails)
                server->setFault(QStringLiteral("/api/search/state"), QJsonObject { { "status", 500 } });
            if (!c.shell)
                navigation().setContainer(nullptr);
            std::optional<bool> answer;
            auto done = [&](bool ok) { answer = ok; };
            if (viaEdit)
                navigation().shouldPresentSearchViewController(done);
            else
                navigation().shouldPresentSearchModal(done);
            ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
            navigation().setContainer(container);
            server->clearFaults();
            EXPECT_EQ(*answer, c.opens);
            EXPECT_EQ(bool(container->modalRoot<MainSearchContainerViewController>()), c.opens);
            EXPECT_EQ(count(Key::SearchInterfaceWillOpen), c.opens ? 1 : 0);
        }
    }
}

// An unnamed search: the Save button opens the bare saving form (no rows, no apply button, no save
// button) asking for a name at once. Cancelling closes it and leaves the search unnamed; a name saves
// it, and only then does the bar show the name.
TEST_F(TabletSearch, AnUnnamedSearchGoesStraightToNaming)
{
    startHome();
    searches().currentSearchIsUnnamed = true;
    searches().currentSearch()->name().reset();
    for (const bool cancel : { true, false }) {
        SCOPED_TRACE(cancel ? "cancel" : "name");
        posted.clear();
        g_requests.clear();
        clickSave();
        testsupport::settle({ .advanceMs = 500 });
        SearchTableViewController* form = container->modalForm();
        ASSERT_TRUE(form);
        EXPECT_EQ(count(Key::SearchInterfaceWillOpen), 1);
        EXPECT_TRUE(form->tableView()->isHidden());
        EXPECT_TRUE(form->applyButton()->isHidden());
        EXPECT_FALSE(form->isSaveButtonShown());
        TextInputViewController* input = form->textInputViewController();
        ASSERT_TRUE(input);
        EXPECT_EQ(input->emptySaveErrorMessage, QStringLiteral("Please name your search."));
        container->namesLoaded.clear();
        if (cancel) {
            uitest::click(input->cancelButton());
            testsupport::settle({ .advanceMs = 500 });
            EXPECT_TRUE(container->namesLoaded.isEmpty());
            EXPECT_FALSE(container->modal());
            EXPECT_TRUE(searches().currentSearchIsUnnamed);
            EXPECT_FALSE(searches().currentSearch()->name());
            EXPECT_EQ(sent(QStringLiteral("PUT"), QStringLiteral("/api/search/state/%1").arg(searches().currentSearch()->searchId())), 0);
            continue;
        }
        const qint64 id = searches().currentSearch()->searchId();
        // The named search's report can only be made once the PUT has stored it as a saved search: a slow
        // PUT must not make the report fail.
        ASSERT_TRUE(navigation().allCurrentCharts());
        server->setFault(QStringLiteral("/api/search/state/%1").arg(id), QJsonObject { { "delay_ms", 400 } });
        answerQuestions();
        uitest::click(input->textField());
        uitest::type(input->textField(), QStringLiteral("Corner lots"));
        ASSERT_EQ(input->textField()->text(), QStringLiteral("Corner lots"));
        // The input follows the keyboard up; the click waits until it stands still.
        testsupport::settle({ .advanceMs = 600 });
        answerQuestions();
        uitest::click(input->saveButton());
        ASSERT_TRUE(waitFor([&] { return !container->modal(); }));
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(sent(QStringLiteral("PUT"), QStringLiteral("/api/search/state/%1").arg(id)), 1);
        EXPECT_EQ(sent(QStringLiteral("POST"), QStringLiteral("/api/visual_reports")), 1);
        EXPECT_TRUE(searches().currentSearch()->visualReportID());
        EXPECT_FALSE(searches().currentSearchIsUnnamed);
        EXPECT_EQ(searches().currentSearchState, SearchState::clean);
        EXPECT_EQ(searches().currentSearch()->name(), QStringLiteral("Corner lots"));
        EXPECT_EQ(bar()->savedSearchBar()->name(), QStringLiteral("Corner lots"));
        // The shell hears the given name without the save button, the bar's manager with it.
        EXPECT_EQ(container->namesLoaded.value(0), qMakePair(QStringLiteral("Corner lots"), false));
        EXPECT_TRUE(container->namesLoaded.contains(qMakePair(QStringLiteral("Corner lots"), true)));
    }
}

// A guest's SAVE asks to log in over the empty save sheet; either answer takes the sheet away with the question,
// so no sheet with nothing but its X is left behind (LOG IN then brings the sign-in up).
TEST_F(TabletSearch, AGuestsSaveAsksToLogInAndLeavesNoEmptySheet)
{
    startHome();
    UserManager::sharedManager().purgeCurrentUser();
    searches().currentSearchIsUnnamed = true;
    searches().currentSearch()->name().reset();
    const auto asked = []() -> AlertController* {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                return alert;
        return nullptr;
    };
    clickSave();
    testsupport::settle({ .advanceMs = 500 });
    ASSERT_TRUE(container->modalForm());
    AlertController* question = asked();
    ASSERT_TRUE(question);
    EXPECT_EQ(screentest::upperTitle(question), QStringLiteral("PLEASE LOG IN TO SAVE SEARCH FILTERS."));
    EXPECT_FALSE(container->modalForm()->textInputViewController());
    screentest::runAction(question, QStringLiteral("NOT NOW"));
    testsupport::settle({ .advanceMs = 800 });
    EXPECT_FALSE(container->modal());
    EXPECT_FALSE(container->currentModalViewController());
    EXPECT_FALSE(asked());
    EXPECT_TRUE(searches().currentSearchIsUnnamed);
}

// A named search: the Save button gets "SAVE SEARCH". CANCEL sends nothing; OVERWRITE sends one PUT to
// the saved state, has the results drop their selection, and leaves the search current, named and clean.
// SAVE AS... is not offered while the search is saved already and only its report is missing.
TEST_F(TabletSearch, ANamedSearchGetsThePromptAndOverwriteStoresItOnce)
{
    startHome();
    const std::shared_ptr<SearchModel> search = namedCurrentSearch(QStringLiteral("Harbour lofts"));
    const QString address = QStringLiteral("/api/search/state/%1").arg(search->searchId());

    const struct
    {
        const char* name;
        bool awaitsReport;
        QStringList buttons;
    } prompts[] = {
        { "saved", false, { "OVERWRITE", "SAVE AS...", "CANCEL" } },
        { "report missing", true, { "OVERWRITE", "CANCEL" } },
    };
    for (const auto& p : prompts) {
        SCOPED_TRACE(p.name);
        searches().savedSearchAwaitingReport.reset();
        if (p.awaitsReport)
            searches().savedSearchAwaitingReport = search->searchId();
        clickSave();
        ASSERT_TRUE(alert());
        EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("SAVE SEARCH"));
        EXPECT_EQ(screentest::actionTitles(alert()), p.buttons);
        if (!p.awaitsReport) {
            testsupport::settle({ .advanceMs = 600 });
            save(QStringLiteral("tablet-shell-save-prompt-tablet.png"));
        }
        choose(QStringLiteral("CANCEL"));
    }
    searches().savedSearchAwaitingReport.reset();
    testsupport::settle({ .postedSoFar = true });
    EXPECT_EQ(sent(QStringLiteral("PUT"), address), 0);
    EXPECT_TRUE(search->isModified());

    ASSERT_FALSE(bar()->saveButton()->isHidden());
    clickSave();
    choose(QStringLiteral("OVERWRITE"));
    ASSERT_TRUE(waitFor([&] { return !container->isOverwriting(); }));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(sent(QStringLiteral("PUT"), address), 1);
    // Stored as it is: nothing left to save, so the bar's SAVE goes, as after the first save.
    EXPECT_TRUE(bar()->saveButton()->isHidden());
    EXPECT_EQ(count(Key::ResetPropertiesSelectionForLoadedSearchModel), 1);
    EXPECT_EQ(searches().currentSearch(), search);
    EXPECT_FALSE(search->isModified());
    EXPECT_FALSE(searches().currentSearchIsUnnamed);
    EXPECT_EQ(searches().currentSearchState, SearchState::clean);
    EXPECT_FALSE(alert());
}

// An overwrite that fails says so and changes nothing (the search stays modified, its sort and the
// manager's flags as they were), and OVERWRITE can be chosen again. While one runs, another (the Save
// button again, a prompt already open) does nothing; its end makes saving possible again.
TEST_F(TabletSearch, AFailedOverwriteChangesNothingAndOnlyOneRunsAtATime)
{
    startHome();
    const std::shared_ptr<SearchModel> search = namedCurrentSearch(QStringLiteral("Harbour lofts"));
    const QString address = QStringLiteral("/api/search/state/%1").arg(search->searchId());
    const auto sortBefore = search->sort();

    server->setFault(address, QJsonObject { { "status", 500 } });
    clickSave();
    choose(QStringLiteral("OVERWRITE"));
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(screentest::upperTitle(alert()), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(alert()->message().value_or(QString()).toUpper(), Constants::serviceUnavailableMessage);
    EXPECT_EQ(screentest::actionTitles(alert()), QStringList { "OK" });
    choose(QStringLiteral("OK"));
    EXPECT_TRUE(search->isModified());
    EXPECT_EQ(search->sort(), sortBefore);
    EXPECT_FALSE(searches().currentSearchIsUnnamed);
    EXPECT_EQ(searches().currentSearchState, SearchState::dirty);
    EXPECT_EQ(count(Key::ResetPropertiesSelectionForLoadedSearchModel), 0);
    EXPECT_FALSE(container->isOverwriting());

    // Again, slowly: a second prompt's OVERWRITE and the Save button wait for the first to end.
    g_requests.clear();
    server->holdAnswers(address);
    clickSave();
    choose(QStringLiteral("OVERWRITE"));
    ASSERT_TRUE(container->isOverwriting());
    EXPECT_FALSE(bar()->saveButton()->isEnabled());
    container->presentSavePromp();
    EXPECT_FALSE(alert()) << "no prompt while an overwrite runs";
    container->overwriteSearchModel();
    navigation().shouldPresentSaveInterface(bar()->saveButton());
    EXPECT_FALSE(alert());
    ASSERT_TRUE(server->waitUntilHeld(address));
    server->liftFault(address);
    ASSERT_TRUE(waitFor([&] { return !container->isOverwriting(); }));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(sent(QStringLiteral("PUT"), address), 1);
    EXPECT_TRUE(bar()->saveButton()->isEnabled());
    EXPECT_FALSE(search->isModified());
    EXPECT_EQ(searches().currentSearchState, SearchState::clean);
}

// The hooks the search form and the bar use: the name hooks (the flag of the loaded one changes nothing),
// a change shown on the bar, the prompts routed to a search screen in the inspector pane only, and the
// market report's charts read and cleared.
TEST_F(TabletSearch, TheFormsHooksReachTheBarThePanesAndTheCharts)
{
    startHome();
    SavedSearchBar* searchBar = bar()->savedSearchBar();
    for (const bool flag : { false, true }) {
        SCOPED_TRACE(flag);
        posted.clear();
        searches().currentSearchState = SearchState::clean;
        navigation().didLoadSearchWithName(QStringLiteral("Loaded %1").arg(flag), flag);
        EXPECT_EQ(searchBar->name(), QStringLiteral("Loaded %1").arg(flag));
        EXPECT_EQ(count(Key::ResetPropertiesSelectionForLoadedSearchModel), 1);
    }
    posted.clear();
    navigation().didChangeSearchNameTo(QStringLiteral("Renamed"));
    EXPECT_EQ(searchBar->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(count(Key::ResetPropertiesSelectionForLoadedSearchModel), 0);
    navigation().didModifySearchCharts();
    EXPECT_EQ(searches().currentSearchState, SearchState::dirty);

    // The bar closing with a prompt: nothing while the inspector shows the results list.
    navigation().shouldPresentSavePrompt();
    navigation().shouldRequestNameForNewSavedSearch();
    EXPECT_FALSE(alert());
    // With a search screen there, its form asks.
    auto* screen = new MainSearchContainerViewController;
    screen->searchModel = searches().currentSearch()->copy();
    container->inspectorPaneViewController()->pushViewController(screen);
    testsupport::settle({ .advanceMs = 800 });
    ASSERT_EQ(container->inspectorViewController(), screen);
    SearchTableViewController* form = screen->searchTableController();
    ASSERT_TRUE(form);
    navigation().shouldPresentSavePrompt();
    auto* prompt = qobject_cast<AlertController*>(form->presentedViewController());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(screentest::upperTitle(prompt), QStringLiteral("SAVE SEARCH"));
    prompt->platform::ViewController::dismiss(false);
    navigation().shouldRequestNameForNewSavedSearch();
    EXPECT_TRUE(form->textInputViewController());

    // The charts: those of the market report, none once the analytics pane shows another screen.
    auto* reports = qobject_cast<MarketReportsMainViewController*>(
        container->analyticsPaneViewController()->currentViewController());
    ASSERT_TRUE(reports);
    ASSERT_TRUE(navigation().allCurrentCharts());
    EXPECT_EQ(navigation().allCurrentCharts()->size(), reports->currentChartsAsElements().size());
    // Cleared, the report loads its charts afresh.
    const quint64 generation = reports->generation();
    navigation().clearCharts();
    EXPECT_GT(reports->generation(), generation);
}

} // namespace

namespace {

platform::TextField* fieldNamed(QWidget* root, const QString& identifier)
{
    for (platform::TextField* field : root->findChildren<platform::TextField*>())
        if (field->accessibilityIdentifier() == identifier && field->isVisible())
            return field;
    return nullptr;
}

} // namespace

// In the active window, as the user has it: a click into the name field of the bar SAVE's prompt, over the bare
// saving form, edits it with no keyboard coming up and the prompt standing still, and the name types; then EDIT
// SEARCH's price fields take a click and keys each, their number pad up, the form following it for its own
// rows only.
TEST_F(TabletSearch, TheNamePromptAndThePriceFieldsTypeThroughTheActiveWindow)
{
    startHome();
    ASSERT_TRUE(answerTheLocationQuestion());
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    searches().currentSearchIsUnnamed = true;
    searches().currentSearch()->name().reset();

    clickSave();
    testsupport::settle({ .advanceMs = 500 });
    SearchTableViewController* saving = container->modalForm();
    ASSERT_TRUE(saving);
    TextInputViewController* input = saving->textInputViewController();
    ASSERT_TRUE(input);
    answerQuestions();
    auto onScreen = [this](QWidget* widget) { return QPointF(widget->mapTo(screen.get(), widget->rect().center())); };
    const QPointF saveBefore = onScreen(input->saveButton());
    uitest::click(input->textField());
    EXPECT_TRUE(input->textField()->isEditing());
    // Text is typed on the desktop's keyboard: none comes up, and the prompt stays where it is.
    EXPECT_FALSE(platform::Keyboard::shared().isVisible());
    uitest::type(input->textField(), QStringLiteral("Corner lots"));
    EXPECT_EQ(input->textField()->text(), QStringLiteral("Corner lots"));
    testsupport::settle({ .advanceMs = 600 });
    answerQuestions();
    EXPECT_EQ(onScreen(input->saveButton()), saveBefore);
    ASSERT_TRUE(container->modal());
    ASSERT_EQ(saving->textInputViewController(), input);
    answerQuestions();
    uitest::click(input->cancelButton());
    testsupport::settle({ .advanceMs = 500 });
    EXPECT_FALSE(container->modal());

    SearchTableViewController* form = openEditSearchForm();
    ASSERT_TRUE(form);
    const struct
    {
        const char* identifier;
        const char* typed;
    } prices[] = { { "Asking Price Minimum Value Input", "500000" }, { "Asking Price Maximum Value Input", "2000000" } };
    for (const auto& price : prices) {
        SCOPED_TRACE(price.identifier);
        platform::TextField* field = fieldNamed(form->view(), QString::fromLatin1(price.identifier));
        ASSERT_TRUE(field);
        answerQuestions();
        uitest::click(field);
        EXPECT_TRUE(field->isEditing());
        EXPECT_TRUE(platform::Keyboard::shared().isVisible());
        uitest::type(field, QString::fromLatin1(price.typed));
        EXPECT_EQ(QString(field->text()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QString::fromLatin1(price.typed));
        testsupport::settle({ .advanceMs = 600 });
    }
    platform::TextInput::endEditing(nullptr, true);
    testsupport::settle({ .advanceMs = 500 });
}

// The price minimum taking a click brings the number pad up, and the form stays where it stands under the
// pointer: the maximum beside it is where it showed before, a click there edits it, and the bedrooms' choice
// below (Minimum or Range) is left as it was.
TEST_F(TabletSearch, ThePriceFieldsStayUnderThePointerAsTheNumberPadComesUp)
{
    SearchTableViewController* form = openFormToType();
    ASSERT_TRUE(form);
    platform::TextField* min = fieldNamed(form->view(), QStringLiteral("Asking Price Minimum Value Input"));
    platform::TextField* max = fieldNamed(form->view(), QStringLiteral("Asking Price Maximum Value Input"));
    ASSERT_TRUE(min && max);
    const auto inWindow = [&](QWidget* widget) { return uitest::windowPoint(widget, QRectF(widget->rect()).center()); };
    const QPoint minBefore = inWindow(min);
    const QPoint maxBefore = inWindow(max);
    const bool bedroomsRange = form->viewModel().useBedroomsRange();
    answerQuestions();
    uitest::click(min);
    ASSERT_TRUE(min->isEditing());
    ASSERT_TRUE(platform::Keyboard::shared().isVisible());
    testsupport::settle({ .advanceMs = 800 });
    EXPECT_EQ(inWindow(min), minBefore) << "the minimum moved as it took the focus";
    EXPECT_EQ(inWindow(max), maxBefore) << "the maximum moved as the minimum took the focus";
    uitest::type(min, QStringLiteral("500000"));
    // The next click, where the maximum showed, edits the maximum.
    ASSERT_TRUE(uitest::waitUntilNoTapIsPending(max));
    uitest::click(form->view()->window(), QPointF(maxBefore));
    testsupport::settle({ .advanceMs = 800 });
    EXPECT_TRUE(max->isEditing());
    EXPECT_EQ(inWindow(max), maxBefore);
    EXPECT_EQ(form->viewModel().useBedroomsRange(), bedroomsRange);
    uitest::type(max, QStringLiteral("2000000"));
    EXPECT_EQ(QString(max->text()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QStringLiteral("2000000"));
    platform::TextInput::endEditing(nullptr, true);
    testsupport::settle({ .advanceMs = 500 });
}

// A stop of the form named so that the name outlives the lists' reuse of their rows: the place of each row or cell
// holding it (a row of the form, a cell of a grid in it, the grid by where it stands in its row), then its kind and
// its order among those of its kind in the innermost of them; outside the rows, as a reader names it.
QString stopName(QWidget* stop, QWidget* layer)
{
    QStringList rows;
    QWidget* innermost = nullptr;
    for (QWidget* w = stop; w && w != layer; w = w->parentWidget()) {
        QString at;
        for (QWidget* up = w->parentWidget(); up && up != layer && at.isEmpty(); up = up->parentWidget()) {
            std::optional<platform::IndexPath> path;
            if (auto* table = qobject_cast<platform::TableView*>(up);
                table && qobject_cast<platform::TableViewCell*>(w))
                path = table->indexPathForCell(static_cast<platform::TableViewCell*>(w));
            else if (auto* grid = qobject_cast<platform::CollectionView*>(up);
                     grid && qobject_cast<platform::CollectionViewCell*>(w))
                path = grid->indexPathForCell(static_cast<platform::CollectionViewCell*>(w));
            else
                continue;
            at = path ? QStringLiteral("%1.%2").arg(path->section).arg(path->row) : QStringLiteral("none");
            // A grid's cells by the grid's place in the row that holds it.
            if (qobject_cast<platform::CollectionView*>(up))
                for (QWidget* row = up->parentWidget(); row && row != layer; row = row->parentWidget())
                    if (qobject_cast<platform::TableViewCell*>(row)) {
                        at.prepend(QStringLiteral("grid@%1:").arg(up->mapTo(row, QPoint(0, 0)).y()));
                        break;
                    }
        }
        if (!at.isEmpty()) {
            rows.prepend(at);
            if (!innermost)
                innermost = w;
        }
    }
    // By its kind and its order among those of its kind in that row: a reader's name and an identifier may follow
    // what the row shows (a title given as it is made again).
    if (!innermost)
        return uitest::describeView(stop);
    QWidget* holder = innermost;
    const auto before = [holder](const QWidget* a, const QWidget* b) {
        const QPoint p = a->mapTo(holder, QPoint(0, 0));
        const QPoint q = b->mapTo(holder, QPoint(0, 0));
        return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
    };
    int rank = 0;
    for (QWidget* other : holder->findChildren<QWidget*>())
        rank += other != stop && other->metaObject() == stop->metaObject() && other->isVisibleTo(holder)
            && before(other, stop);
    return QStringLiteral("row %1 ").arg(rows.join(QLatin1Char('/')))
        + QString::fromLatin1(stop->metaObject()->className()) + QStringLiteral(" #%1").arg(rank + 1);
}

// The form by Tab and by Shift+Tab alone, each key sent to the window while the number pad comes or goes (a frame
// after the key before, or half the form's move after it: the form moving up over the pad or back, the rows after a
// field that grew as it took the caret on their way to their places): a round reaches every control the form holds
// once, its rows in their order, each drawn with its ring as it takes the focus. Before, Tab from a number field
// passed over the controls its pad lay over (FLOOR NUMBER's option) and those a row on its way lay over, a field
// reached as the form shrank was left out of its list's sight with no ring (the monthlies', % FINANCING's), and
// Shift+Tab passed over the controls of a row whose top the list did not show (the price fields, the amenities).
TEST_F(TabletSearch, TheFormsTabRoundReachesEveryControlWithItsRingAsTheNumberPadComesAndGoes)
{
    SearchTableViewController* form = openFormToType();
    ASSERT_TRUE(form);
    platform::TableView* list = form->tableView();
    platform::TextInput::endEditing(nullptr, true);
    testsupport::settle({ .advanceMs = 1000 });
    QWidget* layer = platform::HardwareKeys::topLayer(screen.get());
    ASSERT_TRUE(layer && layer->isAncestorOf(list));
    // Every stop of the form with no pad up, found by moving the list through its whole length: those of its rows
    // where they show whole.
    QStringList expected;
    QHash<QString, QString> described;
    for (double offset = list->minimumContentOffset().y();; offset += list->height() / 2) {
        list->setContentOffset(QPointF(0, std::min(offset, list->maximumContentOffset().y())));
        list->layoutIfNeeded();
        for (QWidget* stop : platform::HardwareKeys::focusOrder(layer)) {
            const bool whole = !list->isAncestorOf(stop)
                || list->rect().contains(QRect(stop->mapTo(list, QPoint(0, 0)), stop->size()));
            if (const QString name = stopName(stop, layer);
                whole && uitest::takesTabFocus(stop) && !expected.contains(name)) {
                expected << name;
                described[name] = uitest::describeView(stop);
            }
        }
        if (offset >= list->maximumContentOffset().y())
            break;
    }
    list->setContentOffset(list->minimumContentOffset());
    testsupport::settle({ .advanceMs = 500 });
    ASSERT_GT(expected.size(), 20);
    // The next key a frame after the last (the pad just come or gone, the form setting out), or half the form's move.
    for (const auto& [forward, stepMs] :
        { std::pair(true, 16), std::pair(true, 150), std::pair(false, 16), std::pair(false, 150) }) {
        SCOPED_TRACE(std::string(forward ? "Tab" : "Shift+Tab") + " every " + std::to_string(stepMs) + " ms");
        platform::TextInput::endEditing(nullptr, true);
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        testsupport::settle({ .advanceMs = 1000 });
        QStringList reached;
        QStringList failures;
        bool padSeen = false;
        bool round = false;
        for (int i = 0; i < 4 * expected.size() && !round; ++i) {
            QTest::keyClick(uitest::windowHandleOf(layer), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                forward ? Qt::NoModifier : Qt::ShiftModifier);
            testsupport::settle({ .advanceMs = stepMs, .frameMs = 16 });
            padSeen = padSeen || platform::Keyboard::shared().isVisible();
            QWidget* now = QApplication::focusWidget();
            for (QWidget* w = now; w; w = w->parentWidget())
                if (dynamic_cast<platform::TextInput*>(w)) {
                    now = w;
                    break;
                }
            ASSERT_TRUE(now && layer->isAncestorOf(now))
                << "Tab " << i << " reached " << uitest::describeView(now).toStdString() << " after "
                << reached.mid(std::max<qsizetype>(0, reached.size() - 3)).join(QStringLiteral(" | ")).toStdString();
            const QString name = stopName(now, layer);
            described[name] = uitest::describeView(now);
            if (!reached.isEmpty() && name == reached.first()) {
                round = true;
                break;
            }
            if (reached.contains(name)) {
                failures << QStringLiteral("came back to %1 (%2)").arg(name, described[name]);
                break;
            }
            reached << name;
            // Its ring, from the window's pixels just above its top edge where that lies on the form.
            const QPoint edge = now->mapTo(screen.get(), QPoint(now->width() / 2, -platform::FocusRing::outset));
            const QRect onForm(layer->mapTo(screen.get(), QPoint(0, 0)), layer->size());
            if (!platform::FocusRing::showsAround(now))
                failures << QStringLiteral("no ring around %1 (%2)").arg(name, described[name]);
            else if (onForm.contains(edge)
                && screen->grab(QRect(edge, QSize(1, 1))).toImage().pixelColor(0, 0)
                    != platform::FocusRing::outerColor())
                failures << QStringLiteral("the ring of %1 (%2) is not drawn").arg(name, described[name]);
        }
        EXPECT_TRUE(padSeen) << "no number pad came in the round";
        EXPECT_TRUE(round)
            << "the round never came back: "
            << reached.mid(std::max<qsizetype>(0, reached.size() - 4)).join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(failures.isEmpty()) << failures.join(QStringLiteral("\n")).toStdString();
        QStringList missing;
        for (const QString& name : std::as_const(expected))
            if (!reached.contains(name))
                missing << name + QStringLiteral(" (") + described.value(name) + QLatin1Char(')');
        EXPECT_TRUE(missing.isEmpty()) << "never reached:\n" << missing.join(QStringLiteral("\n")).toStdString();
        // Down the rows (up them, by Shift+Tab), each row's block once.
        QList<int> rows;
        static const QRegularExpression rowOf(QStringLiteral("^row (\\d+)\\.(\\d+)[ /]"));
        for (const QString& name : std::as_const(reached))
            if (const auto match = rowOf.match(name); match.hasMatch())
                if (const int row = 10000 * match.captured(1).toInt() + match.captured(2).toInt();
                    rows.isEmpty() || rows.last() != row)
                    rows << row;
        QList<int> inOrder = rows;
        std::sort(inOrder.begin(), inOrder.end());
        if (!forward)
            std::reverse(inOrder.begin(), inOrder.end());
        EXPECT_EQ(rows, inOrder) << "the round went back across the rows";
        platform::TextInput::endEditing(nullptr, true);
        testsupport::settle({ .advanceMs = 1000 });
    }
}

// The form's backdrop, clicked beside the form through the window, asks before it drops a changed price, as the
// form's X does: CANCEL keeps the form and the price, DISCARD closes it. A form left as it came closes at once.
TEST_F(TabletSearch, TheFormsBackdropAsksBeforeItDropsWhatChanged)
{
    startHome();
    const auto openForm = [&] { return openEditSearchForm(); };
    // A point of the backdrop clear of the form: its top left corner, inside.
    const auto clickBackdrop = [&] {
        platform::View* backdrop = container->transparentOverlay();
        ASSERT_TRUE(backdrop);
        ASSERT_FALSE(backdrop->isHidden());
        answerQuestions();
        uitest::click(backdrop, QPointF(20, 20));
        testsupport::settle({ .advanceMs = 800 });
    };
    const auto asked = [&]() -> AlertController* {
        platform::NavigationController* stack = container->modal();
        return stack ? screentest::topAlert(stack) : nullptr;
    };

    SearchTableViewController* untouched = openForm();
    ASSERT_TRUE(untouched);
    clickBackdrop();
    EXPECT_FALSE(asked());
    ASSERT_TRUE(waitFor([&] { return !container->modal(); })) << "a form left as it came did not close";
    testsupport::settle({ .advanceMs = 600 });

    QPointer<SearchTableViewController> form = openForm();
    ASSERT_TRUE(form);
    platform::TextField* min = fieldNamed(form->view(), QStringLiteral("Asking Price Minimum Value Input"));
    ASSERT_TRUE(min);
    answerQuestions();
    uitest::click(min);
    uitest::type(min, QStringLiteral("750000"));
    platform::TextInput::endEditing(nullptr, true);
    testsupport::settle({ .advanceMs = 600 });
    clickBackdrop();
    AlertController* question = asked();
    ASSERT_TRUE(question) << "the backdrop dropped a changed price without asking";
    EXPECT_EQ(screentest::upperTitle(question), QStringLiteral("DISCARD CHANGES?"));
    EXPECT_EQ(screentest::actionTitles(question), QStringList({ "DISCARD", "CANCEL" }));
    screentest::runAction(question, QStringLiteral("CANCEL"));
    testsupport::settle({ .advanceMs = 800 });
    ASSERT_TRUE(form);
    EXPECT_EQ(container->modalForm(), form.data());
    EXPECT_EQ(QString(min->text()).remove(QRegularExpression(QStringLiteral("[^0-9]"))), QStringLiteral("750000"));
    clickBackdrop();
    question = asked();
    ASSERT_TRUE(question);
    screentest::runAction(question, QStringLiteral("DISCARD"));
    testsupport::settle({ .advanceMs = 800 });
    EXPECT_TRUE(waitFor([&] { return !container->modal(); }));
}

// One saved state behind the bar's two signs: a change of the charts alone (the report's tiles changed) brings
// SAVE beside "UNSAVED", and SAVE AS... then a name stores it, after which the bar says it is saved ("TAP TO
// EDIT OR SAVE" in black) and SAVE goes. SAVE is clicked only where it shows.
TEST_F(TabletSearch, TheBarsSaveAndItsUnsavedFollowOneSavedState)
{
    startHome();
    const std::shared_ptr<SearchModel> search = namedCurrentSearch(QStringLiteral("Harbour lofts"));
    // As loaded from the saved searches: stored as it is.
    search->setIsModified(false);
    searches().currentSearchState = SearchState::clean;
    navigation().didLoadSearchWithName(QStringLiteral("Harbour lofts"), false);
    bar()->updateInterfaceForDefaultState();
    testsupport::settle({ .advanceMs = 800 });
    SavedSearchBar* status = bar()->savedSearchBar();
    EXPECT_TRUE(bar()->saveButton()->isHidden());
    EXPECT_EQ(status->statusText(), SavedSearchBar::CleanStateText);

    auto* reports = qobject_cast<MarketReportsMainViewController*>(
        container->analyticsPaneViewController()->currentViewController());
    ASSERT_TRUE(reports);
    // What every change of the tiles ends in (a reorder, a tile deleted or added from the ribbon, a year range).
    reports->didModifyCurrentSearchModel();
    testsupport::settle({ .advanceMs = 800 });
    EXPECT_EQ(searches().currentSearchState, SearchState::dirty);
    EXPECT_EQ(status->statusText(), SavedSearchBar::DirtyStateText);
    ASSERT_FALSE(bar()->saveButton()->isHidden()) << "UNSAVED without SAVE";

    answerQuestions();
    uitest::click(bar()->saveButton());
    testsupport::settle({ .advanceMs = 500 });
    ASSERT_TRUE(alert());
    choose(QStringLiteral("SAVE AS..."));
    testsupport::settle({ .advanceMs = 500 });
    SearchTableViewController* form = container->modalForm();
    ASSERT_TRUE(form);
    TextInputViewController* input = form->textInputViewController();
    ASSERT_TRUE(input);
    answerQuestions();
    // The name is typed once the prompt stands: a click before its slide ends is dropped.
    ASSERT_TRUE(testsupport::waitUntilStands(input));
    uitest::click(input->textField());
    // The keys go to whatever has the focus: the field first takes it, or they type elsewhere.
    ASSERT_TRUE(waitFor([&] { return input->textField()->isEditing(); }))
        << "the click on the name did not begin editing it; the focus is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    uitest::type(input->textField(), QStringLiteral("Harbour lofts reordered"));
    ASSERT_TRUE(waitFor([&] { return input->textField()->text() == QStringLiteral("Harbour lofts reordered"); }))
        << "the name reads \"" << input->textField()->text().toStdString() << "\"; editing "
        << input->textField()->isEditing() << ", the focus on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing") << " "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "")
        << ", focus window " << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName().toStdString() : "none")
        << ", presented " << (container->presentedViewController() ? container->presentedViewController()->metaObject()->className() : "nothing")
        << ", input's window " << input->textField()->window()->metaObject()->className()
        << " active " << input->textField()->window()->isActiveWindow();
    answerQuestions();
    uitest::click(input->saveButton());
    ASSERT_TRUE(waitFor([&] { return !container->modal(); }));
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(searches().currentSearchState, SearchState::clean);
    EXPECT_EQ(searches().currentSearch()->name(), QStringLiteral("Harbour lofts reordered"));
    EXPECT_EQ(status->statusText(), SavedSearchBar::CleanStateText);
    EXPECT_EQ(status->statusColor(), Constants::Colors::blackColor());
    EXPECT_TRUE(bar()->saveButton()->isHidden());
}

// Leaving a search with unsaved changes for another asks first, whichever change it was (the form's, which
// carries criteria and a drawn boundary, or the market report's charts) and whichever way it is left ("+" in
// the saved searches, or another saved search chosen); each answer does what it says. A search without
// unsaved changes is left at once.
TEST_F(TabletSearch, LeavingASearchWithUnsavedChangesAsksFirst)
{
    startHome();
    enum class Way { plus, savedSearch };
    enum class Change { none, form, charts };
    const auto open = [&]() -> SavedSearchesTableViewController* {
        container->closeModal();
        testsupport::settle({ .advanceMs = 500 });
        navigation().shouldPresentSavedSearchViewController();
        testsupport::settle({ .advanceMs = 600 });
        auto* list = container->modalRoot<SavedSearchesTableViewController>();
        EXPECT_TRUE(list);
        EXPECT_TRUE(list && waitFor([list] { return !list->isLoading() && !list->searchForms().isEmpty(); }));
        testsupport::settle({ .advanceMs = 300 });
        return list;
    };
    const auto leave = [&](SavedSearchesTableViewController* list, Way way) {
        answerQuestions();
        if (way == Way::plus) {
            uitest::click(list->newSearchButton());
        } else {
            platform::TableViewCell* row = list->tableView()->cellForRow(platform::IndexPath { 0, 0 });
            ASSERT_TRUE(row);
            uitest::click(row);
        }
        testsupport::settle({ .advanceMs = 600, .eventsFirst = true });
    };
    const auto asked = []() -> AlertController* {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                return alert;
        return nullptr;
    };
    const auto changeSearch = [&](Change change) {
        namedCurrentSearch(QStringLiteral("Harbour lofts"));
        searches().currentSearchState = SearchState::clean;
        navigation().didLoadSearchWithName(QStringLiteral("Harbour lofts"), false);
        if (change == Change::form)
            navigation().didModifySearch();
        else if (change == Change::charts)
            navigation().didModifySearchCharts();
        EXPECT_EQ(searches().currentSearchState, change == Change::none ? SearchState::clean : SearchState::dirty);
    };

    // Every change, every way: asked, and CANCEL stays with the search as it is.
    for (Change change : { Change::form, Change::charts }) {
        for (Way way : { Way::plus, Way::savedSearch }) {
            SCOPED_TRACE(std::string(change == Change::form ? "form" : "charts") + (way == Way::plus ? ", +" : ", saved search"));
            changeSearch(change);
            const std::shared_ptr<SearchModel> before = searches().currentSearch();
            SavedSearchesTableViewController* list = open();
            ASSERT_TRUE(list);
            g_requests.clear();
            leave(list, way);
            AlertController* shown = asked();
            ASSERT_TRUE(shown);
            EXPECT_EQ(screentest::upperTitle(shown), QStringLiteral("WOULD YOU LIKE TO SAVE THE CHANGES MADE?"));
            EXPECT_EQ(screentest::actionTitles(shown), QStringList({ "DISCARD", "CANCEL", "SAVE" }));
            // Nothing was loaded or made while the question waits.
            EXPECT_EQ(sent(QStringLiteral("GET"), QStringLiteral("/api/search/state/%1").arg(list->searchForms().first()->searchId())), 0);
            screentest::runAction(shown, QStringLiteral("CANCEL"));
            testsupport::settle({ .advanceMs = 600 });
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            EXPECT_EQ(searches().currentSearch(), before);
            EXPECT_EQ(searches().currentSearchState, SearchState::dirty);
            EXPECT_TRUE(container->modalRoot<SavedSearchesTableViewController>());
        }
    }

    // DISCARD: the saved search chosen becomes the current one, clean.
    {
        SCOPED_TRACE("discard");
        changeSearch(Change::form);
        const std::shared_ptr<SearchModel> before = searches().currentSearch();
        SavedSearchesTableViewController* list = open();
        ASSERT_TRUE(list);
        const qint64 chosen = list->searchForms().first()->searchId();
        g_requests.clear();
        leave(list, Way::savedSearch);
        ASSERT_TRUE(asked());
        screentest::runAction(asked(), QStringLiteral("DISCARD"));
        ASSERT_TRUE(waitFor([&] { return searches().currentSearch() != before; }));
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(searches().currentSearch()->searchId(), chosen);
        EXPECT_EQ(searches().currentSearchState, SearchState::clean);
        EXPECT_EQ(sent(QStringLiteral("PUT"), QStringLiteral("/api/search/state/%1").arg(before->searchId())), 0);
    }

    // SAVE: the changes are stored over the search's saved state first, then "+" makes a new search.
    {
        SCOPED_TRACE("save");
        changeSearch(Change::charts);
        const std::shared_ptr<SearchModel> before = searches().currentSearch();
        SavedSearchesTableViewController* list = open();
        ASSERT_TRUE(list);
        g_requests.clear();
        leave(list, Way::plus);
        ASSERT_TRUE(asked());
        screentest::runAction(asked(), QStringLiteral("SAVE"));
        ASSERT_TRUE(waitFor([&] { return searches().currentSearch() != before; }));
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_EQ(sent(QStringLiteral("PUT"), QStringLiteral("/api/search/state/%1").arg(before->searchId())), 1);
        EXPECT_FALSE(before->isModified());
        EXPECT_TRUE(searches().currentSearchIsUnnamed);
        EXPECT_EQ(searches().currentSearchState, SearchState::clean);
    }

    // SAVE of a search never saved asks for its name first, and the search stays the current one.
    {
        SCOPED_TRACE("save unnamed");
        const std::shared_ptr<SearchModel> before = searches().currentSearch();
        ASSERT_TRUE(searches().currentSearchIsUnnamed);
        navigation().didModifySearch();
        SavedSearchesTableViewController* list = open();
        ASSERT_TRUE(list);
        leave(list, Way::savedSearch);
        ASSERT_TRUE(asked());
        screentest::runAction(asked(), QStringLiteral("SAVE"));
        testsupport::settle({ .advanceMs = 1500 });
        ASSERT_TRUE(waitFor([&] { return container->modalForm() != nullptr; }));
        EXPECT_EQ(searches().currentSearch(), before);
        EXPECT_EQ(searches().currentSearchState, SearchState::dirty);
    }

    // Without unsaved changes nothing is asked.
    {
        SCOPED_TRACE("clean");
        container->closeModal();
        testsupport::settle({ .advanceMs = 500 });
        changeSearch(Change::none);
        const std::shared_ptr<SearchModel> before = searches().currentSearch();
        SavedSearchesTableViewController* list = open();
        ASSERT_TRUE(list);
        leave(list, Way::savedSearch);
        EXPECT_FALSE(asked());
        ASSERT_TRUE(waitFor([&] { return searches().currentSearch() != before; }));
    }
}

// With the search menu open over its veil, the scrolling keys sent to the window move no list behind the veil
// (the results), whatever holds the focus there or lies under the pointer: the lists behind it are out of the
// keys' reach as they are out of the pointer's. Before, Down scrolled the results behind the veil.
TEST_F(TabletSearch, TheScrollingKeysMoveNoListBehindTheMenusVeil)
{
    startHome();
    answerQuestions();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    SearchMenuView* menu = container->searchMenuView();
    platform::View* veil = container->transparentOverlay();
    // The lists behind the veil that the keys could move, and where each stands.
    const auto behind = [&] {
        QList<QPair<platform::ScrollView*, QPointF>> lists;
        for (auto* list : container->view()->findChildren<platform::ScrollView*>())
            if (list->isVisible() && !menu->isAncestorOf(list) && list->scrollsForKey(Qt::Key_Down))
                lists.append({ list, list->contentOffset() });
        return lists;
    };
    ASSERT_FALSE(behind().isEmpty()) << "no list to scroll behind the menu";
    navigation().showSearchMenu(true);
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_FALSE(veil->isHidden()) << "the menu did not open";
    const auto before = behind();
    // The focus in a list behind the veil (as a click there left it), and nowhere at all.
    for (const bool focusBehind : { true, false }) {
        SCOPED_TRACE(focusBehind ? "the focus behind the veil" : "no focus");
        if (focusBehind)
            before.first().first->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        for (const Qt::Key key : { Qt::Key_Down, Qt::Key_PageDown, Qt::Key_End }) {
            QTest::keyClick(uitest::windowHandleOf(veil), key);
            testsupport::settle({ .advanceMs = 400 });
        }
        for (const auto& [list, offset] : before)
            EXPECT_EQ(list->contentOffset(), offset) << "a key scrolled " << list->metaObject()->className() << " behind the veil";
    }
    ASSERT_FALSE(veil->isHidden());
}
