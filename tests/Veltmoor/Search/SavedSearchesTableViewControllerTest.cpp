// The saved-search list against the stand-in server: its rows, the empty state, loading failures that
// keep the rows, paging past a full page, deleting by a drag and the action (asked first), the alert bell, opening a
// search and starting a new one, on the phone with a host and on the tablet through a fake shell; and
// its gallery pictures (gallery/saved-searches*-phone.png and -tablet.png).
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Search/SavedSearchesTableViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Search/SavedSearchTableViewCell.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SwipeActionsView.h"

#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using screentest::actionTitles;
using screentest::runAction;
using screentest::upperTitle;

// The alert shown anywhere over `root`: presented by it, by one of its children (the list inside its
// navigation stack presents its own), or over either.
AlertController* alertOver(platform::ViewController* root)
{
    // `presenter` is a guarded pointer that turns null when its controller is deleted, so a null
    // root counts as "no alert" and a wait on alertOver(presenter) reads it as such instead of
    // crashing.
    if (!root)
        return nullptr;
    // The presented chain is followed before the children, and the deepest alert wins: if alert A
    // has presented alert B, the call for B's level finds nothing deeper and B is returned, not A.
    // On the phone the chain runs from the bare presenter to the navigation stack, then through
    // its children to the list and the alert the list presents.
    if (platform::ViewController* presented = root->presentedViewController()) {
        if (AlertController* deeper = alertOver(presented))
            return deeper;
        if (auto* alert = qobject_cast<AlertController*>(presented))
            return alert;
    }
    // Reached when nothing is presented or the presented chain holds no alert. On the tablet the
    // root is the navigation stack itself, so an alert presented by the list inside it is found
    // through this loop.
    for (platform::ViewController* child : root->childViewControllers()) {
        if (AlertController* alert = alertOver(child))
            return alert;
    }
    return nullptr;
}

// The phone's host: records what the list hands it.
struct Host : QObject, SavedSearchDelegate
{
    void didLoadSavedSearch(std::shared_ptr<SearchModel> model) override { loaded << model; }
    void didChangeSearchNameTo(const QString&) override { }
    void didDeleteCurrentSearch() override { ++deletedCurrent; }
    void createNewSearch(std::function<void(bool, const platform::Error&)> completion) override
    {
        // The request is counted even when the answer is a refusal, so `newSearches` tells whether
        // the host was asked at all and not whether a search was made.
        ++newSearches;
        // The answer comes before createNewSearch() returns, so a test only has to settle after
        // the click. A success carries an empty error, a refusal carries `newSearchFailure`.
        if (completion)
            completion(newSearchSucceeds, newSearchSucceeds ? platform::Error() : newSearchFailure);
    }
    bool performingSearch() const override { return performing; }
    void setPerformingSearch(bool value) override
    {
        // Stored before the change is announced, so a listener that reads performingSearch() in
        // response already gets the new value.
        performing = value;
        performingSearchDidChange();
    }

    QList<std::shared_ptr<SearchModel>> loaded;
    int deletedCurrent = 0;
    int newSearches = 0;
    bool newSearchSucceeds = true;
    platform::Error newSearchFailure;
    bool performing = false;
};

// The tablet shell as the navigation manager sees it.
struct FakeShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { screen->deleteLater(); }
    void hideModalOverlay() override { ++closedModals; }
    // A defined search reloads the home panes, by then the current search; a dirty one has the market
    // reports refreshed.
    void updateInterfaceForDefaultState(InterfaceState&, bool didDefineSearch, bool) override
    {
        // Calls that define no search leave no trace, so the size of `defined` is the number of
        // searches handed over and a test can wait on it.
        if (!didDefineSearch)
            return;
        // Both values are read from the shared manager at the moment of the call. A hand-over that
        // updated the manager only after telling the shell would record the previous search here.
        // The two lists grow together, so the same index in each belongs to the same hand-over.
        defined << SearchModelManager::sharedManager().currentSearchModel();
        definedDirty << SearchModelManager::sharedManager().shouldRefreshMarketReports;
    }
    // A shell without a navigation history refuses a defined search; one with a home state takes it.
    void refuse()
    {
        // The container is set after cleanup(), so this shell stays the manager's container
        // whatever cleanup() drops. What is then lacking is the state that setupDefaultState()
        // makes, and accept() brings that back.
        NavigationManager::sharedInstance().cleanup();
        NavigationManager::sharedInstance().setContainer(this);
    }
    void accept() { NavigationManager::sharedInstance().setupDefaultState(); }
    void didLoadSearchWithName(const QString& name, bool) override { names << name; }
    void searchInterfaceWillDisappear() override { ++interfaceClosings; }
    void presentFailureAlert(std::function<void()> retry, const std::optional<QString>&, std::function<void()> cancel,
        const std::optional<QString>&, const std::optional<QString>& title, const std::optional<QString>& message) override
    {
        // The closures are kept, not run: a test presses Retry or Cancel by calling them. An
        // absent title or message is recorded as a null string, which no expected wording equals.
        failureRetry = std::move(retry);
        failureCancel = std::move(cancel);
        failureTitle = title.value_or(QString());
        failureMessage = message.value_or(QString());
        ++failures;
    }
    void presentModal(platform::ViewController* screen, const QRectF& frame) override
    {
        // Only a guarded pointer is kept and nothing is put in a window, so a test that receives a
        // screen this way has to delete it.
        modal = screen;
        modalFrame = frame;
    }

    QList<std::shared_ptr<SearchModel>> defined;
    QList<bool> definedDirty;
    QStringList names;
    int interfaceClosings = 0;
    int closedModals = 0;
    int failures = 0;
    std::function<void()> failureRetry;
    std::function<void()> failureCancel;
    QString failureTitle;
    QString failureMessage;
    QPointer<platform::ViewController> modal;
    QRectF modalFrame;
};

// One search to be stored by add(). Everything but `alert` may be left unset: a null name, an
// empty date or empty parameters are omitted from the request rather than sent as blanks.
struct Saved
{
    QString name;
    bool alert = false;
    QString createdAt; // yyyy-MM-dd'T'HH:mm:ss.SSSZ
    QJsonObject params = {};
};

// The server is shared by the whole suite, so tests are kept apart by account: signIn() makes a
// new user each time, and add(), serverNames() and the list work for the latest one. The usual
// order is signIn(), add(), then open(), since open() waits for the first load and searches added
// later show only after another fetch.
class SavedSearchList : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer(); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        signIn(true);
    }
    void TearDown() override
    {
        // The window goes before the server's faults, the reachability override and the locale are
        // put back, so no screen of this test is left to react to those changes.
        ui.reset();
        server->clearFaults();
        // The fake shells are locals of the test bodies and are gone by now, so the manager must
        // not carry a pointer to one into the next test.
        NavigationManager::sharedInstance().setContainer(nullptr);
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        // The default locale belongs to the whole process, and the last test sets Thai and Arabic
        // ones. Without this, tests that expect English wording such as "SAVED MARCH 4, 2026"
        // would depend on the order they run in.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        StandInScreenTest::TearDown();
    }

    // Replaces the signed-in account with a new one that has no searches. It may be called again
    // in the middle of a test, but searches must then be added afterwards, because those added
    // before stay with the old account.
    void signIn(bool alertsFeature)
    {
        // Static, so the number goes on rising through all the tests of the process and no two
        // accounts on the shared server get the same email.
        static int accounts = 0;
        QJsonObject fields { { "email", QStringLiteral("lister%1@example.com").arg(++accounts) },
            { "first_name", "Casey" }, { "role", "user" } };
        if (alertsFeature)
            fields.insert("user_flag_set", QJsonArray { "search_alert_feature" });
        account = server->createUser(fields);
        auto user = std::make_shared<User>(account.user);
        // The token is set before the user is made current, so no request sent for the current
        // user can go out without it. serverNames() uses the same token.
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    // Stores searches through the server's admin path, without going through the app. The
    // identifiers are taken to come back in the order given: tests use ids.at(i) as the identifier
    // of the i-th search when they set a fault on its path.
    QList<qint64> add(const QList<Saved>& searches)
    {
        QJsonArray states;
        for (const Saved& s : searches) {
            QJsonObject state { { "alert", s.alert } };
            // A null name is left out: the search is stored without one.
            if (!s.name.isNull())
                state.insert("name", s.name);
            if (!s.createdAt.isEmpty())
                state.insert("created_at", s.createdAt);
            if (!s.params.isEmpty())
                state.insert("search_params", s.params);
            states.append(state);
        }
        const auto reply = server->request("POST", QStringLiteral("/__admin/searches"),
            QJsonDocument(QJsonObject { { "user_id", account.id.toLongLong() }, { "states", states } }).toJson(),
            { { "content-type", "application/json" } });
        QList<qint64> ids;
        for (const QJsonValue& id : reply.json().value("ids").toArray())
            ids << id.toInteger();
        // An EXPECT and not an ASSERT, because ASSERT returns without a value and this method has
        // to return the identifiers. The reply's body is printed to show why the server stored
        // fewer.
        EXPECT_EQ(ids.size(), searches.size()) << reply.body.toStdString();
        return ids;
    }
    // Listed newest first (March 2026, February 2026, December 2025), which is the order the rows
    // take. Index i is therefore the same search here, in the identifiers from add() and in the
    // list, and a change to a date breaks that match in the tests that rely on it.
    QList<Saved> threeSearches()
    {
        return { { QStringLiteral("Harbor lofts"), true, QStringLiteral("2026-03-04T15:06:00.000+0000") },
            { QStringLiteral("soho two bedrooms"), false, QStringLiteral("2026-02-01T09:00:00.000+0000") },
            { QStringLiteral("Rentals by the park"), false, QStringLiteral("2025-12-24T18:30:00.000+0000") } };
    }
    // Saved-search names as the service lists them now.
    QStringList serverNames()
    {
        // Asks the server directly with the account's token, so it shows what is really stored
        // even when the list's own rows are behind or wrong.
        const auto reply = server->request("GET", QStringLiteral("/api/favorites/searches"), {},
            { { "authorization", account.token.toUtf8() } });
        QStringList names;
        for (const QJsonValue& item : reply.json().value("searches").toArray())
            names << item.toObject().value("name").toString();
        return names;
    }

    // The list in its navigation stack: presented by a bare screen on the phone (so it can be
    // dismissed), the window's root on the tablet. Waits for its first rows.
    SavedSearchesTableViewController* open(const platform::DeviceProfile& profile, SavedSearchDelegate* delegate)
    {
        // Tests that loop over devices or cases call open() repeatedly, so the previous window is
        // taken down before another is made.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        // Must come after the fixture for the new profile is made and before iPhone() is asked
        // below. Otherwise the device remembered from the previous pass would choose how the list
        // is shown.
        DeviceManager::sharedInstance().reset();
        platform::NavigationController* navigation = Storyboard::Instantiate::SavedSearchesNavigationController();
        EXPECT_TRUE(navigation);
        if (!navigation)
            return nullptr;
        auto* list = qobject_cast<SavedSearchesTableViewController*>(navigation->viewControllers().value(0));
        EXPECT_TRUE(list);
        // Set before anything is shown, so the list has its host from its first appearance on.
        // Whether it has one also decides, on the phone, if the new-search button is enabled.
        list->delegate = delegate;
        if (DeviceManager::sharedInstance().iPhone()) {
            presenter = new platform::ViewController;
            ui->show(presenter);
            presenter->present(navigation, false);
        } else {
            // With the stack itself as `presenter`, alertOver(presenter) works the same way on
            // both devices. It also means that presentedViewController() tells whether the list is
            // open only on the phone.
            presenter = navigation;
            ui->show(navigation);
        }
        if (!ui->screen->isVisible())
            ui->screen->show();
        waitLoaded(list);
        return list;
    }
    void waitLoaded(SavedSearchesTableViewController* list)
    {
        // The end of loading is not the end of the work: the first settle runs what the answer
        // posted, the layout then makes the rows, and the second settle runs what that layout
        // posted in turn. A failed load ends the wait too, so callers check the rows or the alert
        // themselves.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !list->isLoading(); }, 10000));
        testsupport::settle();
        list->view()->layoutIfNeeded();
        testsupport::settle();
    }
    SavedSearchTableViewCell* row(SavedSearchesTableViewController* list, int index)
    {
        // Laid out first so that the cell matches the current items. The cast gives null for a
        // missing cell or one of another type, so callers check it, and they look the row up again
        // after a change rather than keep the old pointer.
        list->tableView()->layoutIfNeeded();
        return qobject_cast<SavedSearchTableViewCell*>(list->tableView()->cellForRow({ 0, index }));
    }
    QStringList titles(SavedSearchesTableViewController* list)
    {
        QStringList out;
        // Read from the items and not from the cells, so names keep their own letter case where
        // the labels show capitals. A nameless item gives an empty string, which keeps the
        // positions equal to the row numbers.
        for (const auto& item : list->searchForms())
            out << item->name().value_or(QString());
        return out;
    }
    bool emptyStateShown(SavedSearchesTableViewController* list)
    {
        // The empty screen may exist without being on show, so it counts only while it stands
        // directly in the list's view.
        return list->emptyScreen() && list->emptyScreen()->superview() == list->view();
    }
    void picture(const QString& name)
    {
        testsupport::settle();
        const QString folder = testsupport::galleryFolder();
        EXPECT_TRUE(ui->screen->grab().save(folder + name)) << qPrintable(name);
    }
    // A sideways drag on the row through the window, far enough to open its actions.
    void swipe(SavedSearchesTableViewController* list, int index)
    {
        SavedSearchTableViewCell* cell = row(list, index);
        // This ASSERT leaves only swipe(), not the test that called it, so callers check
        // swipeActionsView() before they use it.
        ASSERT_TRUE(cell);
        const QRectF r(cell->rect());
        // The drag starts 30 inside the right edge and ends 40 inside the left one. On a row 390
        // wide that is from x = 360 to x = 40, a pull of 320 to the left at the row's middle
        // height.
        uitest::drag(cell, QPointF(r.right() - 30, r.center().y()), QPointF(r.left() + 40, r.center().y()));
        testsupport::settle();
    }
    static QString device(const platform::DeviceProfile& profile)
    {
        // The portrait width decides, so the answer depends on the profile alone and not on what
        // DeviceManager currently holds. It names the pictures and the traces, and the delete test
        // branches on it.
        return profile.portraitSize.width() > 700 ? QStringLiteral("tablet") : QStringLiteral("phone");
    }

    testsupport::StandInServer::Account account;
    std::unique_ptr<uitest::ScreenFixture> ui;
    QPointer<platform::ViewController> presenter;
};

const QList<platform::DeviceProfile> kDevices { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() };

} // namespace

TEST_F(SavedSearchList, RowsShowNamesDatesAndBellsNewestFirst)
{
    add(threeSearches());
    for (const platform::DeviceProfile& profile : kDevices) {
        SCOPED_TRACE(device(profile).toStdString());
        Host host;
        SavedSearchesTableViewController* list = open(profile, &host);
        ASSERT_TRUE(list);
        // The extra parentheses are needed: the preprocessor would otherwise split the braced list
        // at its commas into several macro arguments.
        EXPECT_EQ(titles(list), (QStringList { "Harbor lofts", "soho two bedrooms", "Rentals by the park" }));
        EXPECT_FALSE(emptyStateShown(list));
        EXPECT_EQ(list->tableView()->rowHeight(), 67);
        SavedSearchTableViewCell* first = row(list, 0);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->cellTitleLabel->text(), QStringLiteral("HARBOR LOFTS"));
        EXPECT_EQ(first->cellSubtitleLabel->text(), QStringLiteral("SAVED MARCH 4, 2026"));
        EXPECT_FALSE(first->alertButton->isHidden());
        EXPECT_TRUE(first->alertButton->isSelected());
        // This tint goes with the selected state, so the colour and isSelected() are checked
        // together: the row with alerts on has both, the next row has neither.
        EXPECT_EQ(first->alertButton->tintColor(), QColor(14, 232, 160));
        SavedSearchTableViewCell* second = row(list, 1);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->cellTitleLabel->text(), QStringLiteral("SOHO TWO BEDROOMS"));
        EXPECT_FALSE(second->alertButton->isSelected());
        EXPECT_NE(second->alertButton->tintColor(), QColor(14, 232, 160));

        // For the picture: a row whose item came without a date or a name.
        QList<std::shared_ptr<ShortSavedSearch>> forms = list->searchForms();
        // "yesterday" cannot be read as a date and no name is given, so both labels must come out
        // empty. The item is appended to the three loaded ones, hence row 3, and it exists only in
        // the list: the server never hears of it.
        forms.append(std::make_shared<ShortSavedSearch>(QJsonObject { { "id", 1 }, { "created_at", "yesterday" } }));
        list->setSearchForms(forms);
        testsupport::settle();
        SavedSearchTableViewCell* undated = row(list, 3);
        ASSERT_TRUE(undated);
        EXPECT_EQ(undated->cellTitleLabel->text(), QString());
        EXPECT_EQ(undated->cellSubtitleLabel->text(), QString());
        EXPECT_FALSE(list->newSearchButton()->isHidden());
        picture(QStringLiteral("saved-searches-%1.png").arg(device(profile)));
    }
}

TEST_F(SavedSearchList, WithoutTheAlertFeatureNoBellShows)
{
    // Replaces the account that SetUp() signed in with the feature. It stands before add() so that
    // the three searches belong to the account without it.
    signIn(false);
    add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(row(list, i));
        EXPECT_TRUE(row(list, i)->alertButton->isHidden());
    }
}

TEST_F(SavedSearchList, AnEmptyAnswerShowsTheEmptyStateWhoseButtonCloses)
{
    // Nothing is added here, and the account from SetUp() is new, so the service answers with an
    // empty list on both passes.
    for (const platform::DeviceProfile& profile : kDevices) {
        SCOPED_TRACE(device(profile).toStdString());
        FakeShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        NavigationManager::sharedInstance().setupDefaultState();
        Host host;
        SavedSearchesTableViewController* list = open(profile, DeviceManager::sharedInstance().iPhone() ? &host : nullptr);
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->searchForms().isEmpty());
        ASSERT_TRUE(emptyStateShown(list));
        EXPECT_EQ(list->emptyScreen()->titleLabel->text(), QStringLiteral("Save your search filters"));
        EXPECT_EQ(list->emptyScreen()->frame(), list->view()->bounds());
        picture(QStringLiteral("saved-searches-empty-%1.png").arg(device(profile)));
        uitest::click(list->emptyScreen()->button);
        testsupport::settle();
        // The same button closes the list in two ways: on the phone the presented stack is
        // dismissed, on the tablet the shell is asked to hide its overlay.
        if (DeviceManager::sharedInstance().iPhone())
            EXPECT_FALSE(presenter->presentedViewController());
        else
            EXPECT_EQ(shell.closedModals, 1);
        // The shell lives only for this pass, so the manager lets go of it before it is destroyed
        // at the end of the loop body.
        NavigationManager::sharedInstance().setContainer(nullptr);
    }
}

TEST_F(SavedSearchList, AFailedOrUnreadableListKeepsTheRowsAndOffersToLoadAgain)
{
    add(threeSearches());
    struct Case
    {
        const char* what;
        QJsonObject fault;
        // The wording for failures that bring no reason of their own. Alert messages are put in
        // capitals before the comparison, so expected texts have to be written in capitals too.
        QString message = QStringLiteral("PLEASE CHECK YOUR CONNECTION");
    };
    // A refusal with a reason says it; the rest have none to say.
    const QList<Case> cases { { "a server error", { { "status", 500 } }, Constants::serviceUnavailableMessage },
        { "a garbled answer", { { "garble", true } } },
        { "a dropped connection", { { "drop", true } } },
        { "a refusal", { { "status", 403 } }, QStringLiteral("FAULT SET FOR THIS PATH: FORBIDDEN") } };
    // All the passes share one account, so each must leave exactly three searches behind. The
    // ASSERT on the size after open() catches a pass that did not.
    for (const platform::DeviceProfile& profile : kDevices) {
        for (const Case& c : cases) {
            SCOPED_TRACE(device(profile).toStdString() + ": " + c.what);
            Host host;
            SavedSearchesTableViewController* list = open(profile, &host);
            ASSERT_TRUE(list);
            ASSERT_EQ(list->searchForms().size(), 3);
            // Set only after the first load has succeeded, because the point is that rows already
            // there survive the failure.
            server->setFault(QStringLiteral("/api/favorites/searches"), c.fault);
            list->fetchSavedSearches();
            // Asked twice while the first is out (as the first appearance does): one alert.
            list->fetchSavedSearches();
            waitLoaded(list);
            ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
            testsupport::settle();
            EXPECT_EQ(list->searchForms().size(), 3) << "the rows stay";
            EXPECT_FALSE(emptyStateShown(list)) << "a failure is no empty list";
            AlertController* alert = alertOver(presenter);
            ASSERT_TRUE(alert);
            EXPECT_EQ(upperTitle(alert), QStringLiteral("UNABLE TO LOAD"));
            EXPECT_EQ(alert->message().value_or(QString()).toUpper(), c.message);
            EXPECT_EQ(actionTitles(alert).size(), 2);
            EXPECT_TRUE(actionTitles(alert).contains(QStringLiteral("RETRY")));
            EXPECT_TRUE(actionTitles(alert).contains(QStringLiteral("CANCEL")));
            // Shows that the two overlapping fetches led to one alert: a second one would have
            // been presented over the first and found here.
            EXPECT_FALSE(qobject_cast<AlertController*>(alert->presentedViewController()));
            if (QString(c.what) == QStringLiteral("a server error"))
                picture(QStringLiteral("saved-searches-failed-%1.png").arg(device(profile)));

            // RETRY asks again; with the service back, a new search shows.
            server->clearFaults();
            // Its date is later than the other three, so it lands in row 0. That is also why the
            // tidying at the end of the pass can delete row 0 and get back to the original three.
            add({ { QStringLiteral("Newest of all"), false, QStringLiteral("2026-06-01T10:00:00.000+0000") } });
            runAction(alert, QStringLiteral("RETRY"));
            waitLoaded(list);
            EXPECT_EQ(list->searchForms().size(), 4);
            EXPECT_EQ(titles(list).value(0), QStringLiteral("Newest of all"));
            EXPECT_FALSE(alertOver(presenter));
            // CANCEL leaves the list as it is.
            server->setFault(QStringLiteral("/api/favorites/searches"), c.fault);
            list->fetchSavedSearches();
            waitLoaded(list);
            ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
            runAction(alertOver(presenter), QStringLiteral("CANCEL"));
            testsupport::settle();
            EXPECT_EQ(list->searchForms().size(), 4);
            server->clearFaults();
            // Undo the extra search for the next case.
            list->deleteSavedSearch(0);
            // The row leaves only when the service has answered, so the pass waits for that.
            // Otherwise the next open() could still load four searches.
            ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().size() == 3; }, 5000));
        }
    }
}

TEST_F(SavedSearchList, AFirstAppearanceThatFailsShowsOneAlertAndNoEmptyState)
{
    add(threeSearches());
    // Set before open(), so the load made by the first appearance is the one that fails and there
    // are no earlier rows to keep.
    server->setFault(QStringLiteral("/api/favorites/searches"), { { "status", 503 } });
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->searchForms().isEmpty());
    // No rows and no empty state together are what tells a failed load from an empty answer: the
    // user must not be told that nothing is saved when the list could not be read.
    EXPECT_FALSE(emptyStateShown(list));
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
    testsupport::settle();
    AlertController* alert = alertOver(presenter);
    ASSERT_TRUE(alert);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_FALSE(alert->presentedViewController());
    server->clearFaults();
    runAction(alert, QStringLiteral("RETRY"));
    waitLoaded(list);
    EXPECT_EQ(list->searchForms().size(), 3);
}

TEST_F(SavedSearchList, AFullPageIsFollowedByTheNextUntilAShortOne)
{
    QList<Saved> many;
    // The dates are one minute apart so that the order is beyond doubt: search 1002 is stamped
    // 60120 seconds after midnight, at 16:42, and must come first, while search 0 at 00:00 comes
    // last. The count has to exceed one page, or the test would never reach the second request.
    for (int i = 0; i < 1003; ++i)
        many.append({ QStringLiteral("Search %1").arg(i), false,
            QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i * 60).toString("yyyy-MM-ddTHH:mm:ss.zzz") + "+0000" });
    add(many);
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    // An ASSERT, because first() and last() below may not be called on an empty list.
    ASSERT_EQ(list->searchForms().size(), 1003) << "no saved search is dropped";
    EXPECT_EQ(titles(list).first(), QStringLiteral("Search 1002"));
    EXPECT_EQ(titles(list).last(), QStringLiteral("Search 0"));
}

TEST_F(SavedSearchList, ARowDraggedLeftUncoversItsDeleteActionWhichRemovesIt)
{
    add(threeSearches());
    for (const platform::DeviceProfile& profile : kDevices) {
        SCOPED_TRACE(device(profile).toStdString());
        // The phone's pass ends with every search deleted, so the tablet's pass starts over with a
        // new account and three new searches.
        if (device(profile) == QStringLiteral("tablet")) {
            signIn(true);
            add(threeSearches());
        }
        Host host;
        SavedSearchesTableViewController* list = open(profile, &host);
        ASSERT_TRUE(list);
        swipe(list, 1);
        ASSERT_EQ(list->tableView()->swipedRow(), std::optional<platform::IndexPath>(platform::IndexPath { 0, 1 }));
        platform::SwipeActionsView* actions = list->tableView()->swipeActionsView();
        ASSERT_TRUE(actions);
        const QList<platform::SwipeAction> offered = list->tableView()->tableDelegate()->trailingSwipeActions(
            list->tableView(), { 0, 1 });
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(offered.first().title, QString(14, u' '));
        EXPECT_FALSE(offered.first().patternImage.isNull());
        picture(QStringLiteral("saved-searches-delete-%1.png").arg(device(profile)));
        // The action, tapped through the window, asks first, naming the search; CANCEL keeps it.
        const QString swiped = titles(list).at(1);
        // The two answers are tried in this order because CANCEL must leave everything as it was,
        // which gives DELETE the same three rows to start from.
        for (const char* answer : { "CANCEL", "DELETE" }) {
            SCOPED_TRACE(answer);
            // The row may or may not still be open after CANCEL, so it is dragged again only when
            // its actions are gone.
            if (!list->tableView()->swipeActionsView())
                swipe(list, 1);
            ASSERT_TRUE(list->tableView()->swipeActionsView());
            uitest::click(list->tableView()->swipeActionsView());
            ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
            AlertController* asked = alertOver(presenter);
            EXPECT_EQ(upperTitle(asked), QStringLiteral("DELETE THIS SAVED SEARCH?"));
            EXPECT_TRUE(asked->message().value_or(QString()).startsWith(QStringLiteral("\u201C%1\u201D").arg(swiped)))
                << asked->message().value_or(QString()).toStdString();
            // While the question stands, nothing may have been deleted yet, either in the list or
            // on the server.
            EXPECT_EQ(list->searchForms().size(), 3);
            EXPECT_EQ(serverNames().size(), 3);
            screentest::clickAlertButton(asked, answer);
            ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) == nullptr; }, 5000));
            testsupport::settle();
            if (QString(answer) == "CANCEL") {
                // Outstanding requests are given time to be answered first, so that a delete sent
                // in spite of CANCEL would show in the two counts below.
                ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
                EXPECT_EQ(list->searchForms().size(), 3);
                EXPECT_EQ(serverNames().size(), 3);
            }
        }
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().size() == 2; }, 5000));
        testsupport::settle();
        EXPECT_EQ(titles(list), (QStringList { "Harbor lofts", "Rentals by the park" }));
        EXPECT_EQ(serverNames(), (QStringList { "Harbor lofts", "Rentals by the park" }));
        EXPECT_EQ(host.deletedCurrent, 0);

        // The last rows go: the empty state shows.
        list->deleteSavedSearch(0);
        // Each delete is waited for before the next, because the row stays until the answer comes:
        // a second call for row 0 made at once would name the same search again.
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().size() == 1; }, 5000));
        list->deleteSavedSearch(0);
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().isEmpty(); }, 5000));
        testsupport::settle();
        EXPECT_EQ(list->tableView()->numberOfRows(0), 0);
        EXPECT_TRUE(emptyStateShown(list));
    }
}

TEST_F(SavedSearchList, AFailedDeleteKeepsTheRowAndSaysSo)
{
    const QList<qint64> ids = add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    // The fault covers only this one search's path, so the list itself still loads and
    // serverNames() can still read what is stored.
    server->setFault(QStringLiteral("/api/search/state/%1").arg(ids.at(0)), { { "status", 500 } });
    list->deleteSavedSearch(0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
    AlertController* alert = alertOver(presenter);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("SOMETHING WENT WRONG!"));
    // The service answered and could not serve: its words, not the connection's.
    EXPECT_EQ(alert->message().value_or(QString()).toUpper(), Constants::serviceUnavailableMessage);
    EXPECT_EQ(list->searchForms().size(), 3);
    EXPECT_EQ(serverNames().size(), 3);
}

// A delete the service refuses with a reason says that reason; only one that got no answer asks the
// user to check the connection. The row stays either way.
TEST_F(SavedSearchList, ARefusedDeleteSaysTheServicesReasonAndTheConnectionOnlyWithoutAnAnswer)
{
    const QList<qint64> ids = add(threeSearches());
    const std::vector<testsupport::FailureCase> cases = testsupport::refusalAndNoAnswer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host host;
        SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
        ASSERT_TRUE(list);
        // The identifier at index 1 belongs to the row swiped next. The two have to be changed
        // together, or the delete would succeed.
        server->setFault(QStringLiteral("/api/search/state/%1").arg(ids.at(1)), c.fault);
        swipe(list, 1);
        platform::SwipeActionsView* actions = list->tableView()->swipeActionsView();
        ASSERT_TRUE(actions);
        uitest::click(actions);
        ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
        screentest::clickAlertButton(alertOver(presenter), "DELETE");
        // The question and the failure are both alerts, with possibly none on show in between.
        // Waiting for a title other than the question's keeps the test from reading the wrong
        // message or following a null pointer.
        ASSERT_TRUE(testsupport::waitUntil([&] {
            AlertController* told = alertOver(presenter);
            return told && upperTitle(told) != QStringLiteral("DELETE THIS SAVED SEARCH?");
        }, 5000));
        EXPECT_EQ(alertOver(presenter)->message().value_or(QString()).toUpper(), c.message);
        EXPECT_EQ(list->searchForms().size(), 3);
        // None of the refused deletes removed anything, so the next case reuses the same three
        // searches. It only needs the fault lifted and the old alert out of the way.
        server->clearFaults();
        alertOver(presenter)->dismiss(false);
        testsupport::settle();
    }
}

TEST_F(SavedSearchList, DeletingTheCurrentSearchIsReportedCleanOrDirty)
{
    struct Case
    {
        const char* what;
        bool current;
        SearchState state;
        int reported;
    };
    const QList<Case> cases { { "the clean current search", true, SearchState::clean, 1 },
        { "the current search with unsaved changes", true, SearchState::dirty, 1 },
        { "another search", false, SearchState::dirty, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case deletes a search for good, so each gets its own account and its own
        // identifiers.
        signIn(true);
        const QList<qint64> ids = add(threeSearches());
        Host host;
        SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
        ASSERT_TRUE(list);
        // The current search is a new model that shares nothing with the row but the identifier,
        // so a report shows that the two are matched by identifier. Row 1 is the one deleted:
        // ids.at(1) makes it current, ids.at(2) makes another search current.
        auto current = std::make_shared<SearchModel>(c.current ? ids.at(1) : ids.at(2));
        SearchModelManager::sharedManager().updateCurrentSearch(current);
        // Set after updateCurrentSearch(), so that the case's state stands whatever that call
        // leaves behind.
        SearchModelManager::sharedManager().currentSearchState = c.state;
        list->deleteSavedSearch(1);
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().size() == 2; }, 5000));
        EXPECT_EQ(host.deletedCurrent, c.reported);
    }
}

TEST_F(SavedSearchList, AnswersFindTheirSearchByIdentifierAfterTheListChanged)
{
    const QList<qint64> ids = add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);

    // The bell of "soho two bedrooms" (row 1) and the delete of "Harbor lofts" (row 0) are answered
    // slowly; meanwhile a newer search makes every row move down by one.
    const QString deleted = QStringLiteral("/api/search/state/%1").arg(ids.at(0));
    // Both requests are sent while their rows have the old numbers, and their answers wait on the
    // server. The list's own path is not held, so the fetch below can finish in between.
    server->holdAnswers(QStringLiteral("/api/search/state/alert"));
    server->holdAnswers(deleted);
    SavedSearchTableViewCell* bell = row(list, 1);
    ASSERT_TRUE(bell);
    uitest::click(bell->alertButton);
    list->deleteSavedSearch(0);
    add({ { QStringLiteral("Newest of all"), false, QStringLiteral("2026-06-01T10:00:00.000+0000") } });
    list->fetchSavedSearches();
    waitLoaded(list);
    // Confirms the shift that makes the test meaningful. If answers were applied by the old row
    // number, the delete for row 0 would now take away "Newest of all" and the bell for row 1
    // would switch on "Harbor lofts".
    ASSERT_EQ(titles(list),
        (QStringList { "Newest of all", "Harbor lofts", "soho two bedrooms", "Rentals by the park" }));
    for (const QString& path : { QStringLiteral("/api/search/state/alert"), deleted }) {
        // A hold is lifted only once its request has reached the server, so both answers surely
        // come after the rows have moved.
        ASSERT_TRUE(server->waitUntilHeld(path));
        server->liftFault(path);
    }
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().size() == 3; }, 5000));
    testsupport::settle();
    EXPECT_EQ(titles(list), (QStringList { "Newest of all", "soho two bedrooms", "Rentals by the park" }));
    // Waited for separately, since the bell's answer may be handled after the delete's. With
    // "Harbor lofts" gone, "soho two bedrooms" is at index 1, and the neighbours checked next must
    // have stayed off.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->searchForms().at(1)->generatesAlerts(); }, 5000));
    EXPECT_FALSE(list->searchForms().at(0)->generatesAlerts());
    EXPECT_FALSE(list->searchForms().at(2)->generatesAlerts());
}

TEST_F(SavedSearchList, TheBellShowsWhatTheServiceAnswered)
{
    add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    SavedSearchTableViewCell* cell = row(list, 1);
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->alertButton->isSelected());

    // Two taps before the first answer both ask for alerts on; both answers say on, and so does the bell.
    // The answers are held back until both taps are in and the bell has been looked at.
    server->setFault(QStringLiteral("/api/search/state/alert"), { { "delay_ms", 600000 } });
    uitest::click(cell->alertButton);
    uitest::click(cell->alertButton);
    EXPECT_FALSE(cell->alertButton->isSelected()) << "the bell waits for the answer";
    // An empty fault takes the place of the long delay, so that the answers to both taps can come
    // in.
    server->setFault(QStringLiteral("/api/search/state/alert"), QJsonObject {});
    // The row is looked up again on each turn, because applying the answer may have given the row
    // another cell than the one tapped.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return row(list, 1) && row(list, 1)->alertButton->isSelected();
    }));
    EXPECT_TRUE(list->searchForms().at(1)->generatesAlerts());
    EXPECT_EQ(row(list, 1)->alertButton->tintColor(), QColor(14, 232, 160));

    // A failed switch keeps the bell and says so.
    server->setFault(QStringLiteral("/api/search/state/alert"), { { "status", 500 } });
    // The bell is on by now, so this tap asks to switch it off. The refusal has to leave it on,
    // which is what the last check reads.
    uitest::click(row(list, 1)->alertButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
    EXPECT_EQ(upperTitle(alertOver(presenter)), QStringLiteral("UNABLE TO LOAD"));
    EXPECT_TRUE(list->searchForms().at(1)->generatesAlerts());
}

TEST_F(SavedSearchList, ATappedRowIsLoadedAndHandedToTheHost)
{
    QJsonObject params { { "price_min", 1500000 }, { "price_max", 2500000 } };
    add({ { QStringLiteral("Harbor lofts"), true, QStringLiteral("2026-03-04T15:06:00.000+0000"), params } });
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    uitest::click(row(list, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !host.loaded.isEmpty(); }, 5000));
    testsupport::settle();
    const std::shared_ptr<SearchModel> model = host.loaded.first();
    EXPECT_EQ(model->name(), QStringLiteral("Harbor lofts"));
    // Filling the model from the stored parameters must not count as an edit, or the host would
    // take a search just opened for one with unsaved changes.
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(model->askingPriceRange().min, 1500000);
    EXPECT_FALSE(presenter->presentedViewController()) << "the list closes on the phone";
}

TEST_F(SavedSearchList, ASearchThatCannotBeLoadedSaysSoAndTheListStays)
{
    const QList<qint64> ids = add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    // Loading a search uses the same path as deleting it. The fault is set after open(), and the
    // list's own path is untouched, so only the tap on this row fails.
    server->setFault(QStringLiteral("/api/search/state/%1").arg(ids.at(0)), { { "status", 500 } });
    uitest::click(row(list, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
    AlertController* alert = alertOver(presenter);
    EXPECT_EQ(upperTitle(alert), QStringLiteral("SOMETHING WENT WRONG!"));
    EXPECT_EQ(actionTitles(alert), QStringList { QStringLiteral("OK") });
    EXPECT_TRUE(host.loaded.isEmpty());
    // The presenter still presents the navigation stack, so the list is open beneath the alert,
    // which was presented from inside it.
    EXPECT_TRUE(qobject_cast<platform::NavigationController*>(presenter->presentedViewController()));
}

TEST_F(SavedSearchList, TheNewSearchButtonOnThePhone)
{
    add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);

    // Offline: the no-connectivity alert, and nothing asked.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    // The status changes while the list is already on show, so the notice has to reach it before
    // currentlyOffline() is read.
    testsupport::settle();
    ASSERT_TRUE(list->currentlyOffline());
    uitest::click(list->newSearchButton());
    testsupport::settle();
    EXPECT_EQ(host.newSearches, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] { return alertOver(presenter) != nullptr; }, 5000));
    EXPECT_EQ(upperTitle(alertOver(presenter)), QStringLiteral("SOMETHING WENT WRONG!"));
    // Each alert is answered before the next part, because alertOver() would otherwise find the
    // old one and the later checks would pass or fail for the wrong reason.
    runAction(alertOver(presenter), QStringLiteral("OK"));
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    testsupport::settle();

    // The host is running a search: the button, drawn disabled, does nothing at all...
    EXPECT_TRUE(list->newSearchButton()->isEnabled());
    // Taken while the button is enabled, as a reference for two comparisons: the disabled button
    // must look different, and the button enabled again must match it pixel for pixel.
    const QImage enabledLook = list->newSearchButton()->grab().toImage();
    host.setPerformingSearch(true);
    testsupport::settle();
    EXPECT_FALSE(list->newSearchButton()->isEnabled());
    EXPECT_NE(list->newSearchButton()->grab().toImage(), enabledLook);
    uitest::click(list->newSearchButton());
    testsupport::settle();
    EXPECT_EQ(host.newSearches, 0);
    // Here the press is swallowed without a word, unlike the offline press above, where the button
    // stays enabled and an alert explains the refusal.
    EXPECT_FALSE(alertOver(presenter));
    // ...until the search has come: then it is enabled, as it was.
    host.setPerformingSearch(false);
    testsupport::settle();
    EXPECT_TRUE(list->newSearchButton()->isEnabled());
    EXPECT_EQ(list->newSearchButton()->grab().toImage(), enabledLook);

    // The host could not make one: the no-connectivity alert, the list stays.
    host.newSearchSucceeds = false;
    uitest::click(list->newSearchButton());
    testsupport::settle();
    EXPECT_EQ(host.newSearches, 1);
    ASSERT_TRUE(alertOver(presenter));
    runAction(alertOver(presenter), QStringLiteral("OK"));
    testsupport::settle();

    // Made: the list closes.
    host.newSearchSucceeds = true;
    uitest::click(list->newSearchButton());
    testsupport::settle();
    EXPECT_EQ(host.newSearches, 2);
    EXPECT_FALSE(presenter->presentedViewController());
}

TEST_F(SavedSearchList, OnThePhoneWithoutAHostTheNewSearchButtonIsDrawnDisabled)
{
    // No screen of the phone opens the list without itself as the host; a list placed without one cannot
    // start a search, and its button says so rather than take a press that does nothing.
    add(threeSearches());
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), nullptr);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->newSearchButton()->isEnabled());
    EXPECT_FALSE(list->canCreateNewSearch());
}

TEST_F(SavedSearchList, TheCloseControlClosesThePhonesList)
{
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    // Called directly with no sender. No searches were added, so the empty state lies over the
    // list here, and closing must work from that state too.
    list->cancel(nullptr);
    testsupport::settle();
    EXPECT_FALSE(presenter->presentedViewController());
}

TEST_F(SavedSearchList, OnTheTabletTheListHandsItsSearchToTheShell)
{
    add({ { QStringLiteral("Harbor lofts"), false, QStringLiteral("2026-03-04T15:06:00.000+0000") } });
    // The null name makes add() store the search without one. Its January date puts it below the
    // March search, so it is row 1, and its identifier is kept because there is no name to know it
    // by later.
    const qint64 unnamedId = add({ { QString(), false, QStringLiteral("2026-01-04T15:06:00.000+0000") } }).value(0);
    FakeShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    NavigationManager::sharedInstance().setupDefaultState();
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::tablet(), nullptr);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->searchForms().size(), 2);

    // A loaded search goes through the shell's definition, clean, under its name.
    SearchModelManager::sharedManager().currentSearchIsUnnamed = true;
    // Unnamed and dirty are set beforehand as the opposite of what must hold afterwards, so the
    // checks below show that the hand-over itself changed both.
    SearchModelManager::sharedManager().currentSearchState = SearchState::dirty;
    uitest::click(row(list, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.defined.isEmpty(); }, 5000));
    testsupport::settle();
    EXPECT_EQ(shell.defined.first()->name(), QStringLiteral("Harbor lofts"));
    EXPECT_EQ(shell.definedDirty.first(), false);
    EXPECT_EQ(shell.names, QStringList { QStringLiteral("Harbor lofts") });
    EXPECT_EQ(shell.interfaceClosings, 1);
    EXPECT_FALSE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearchState, SearchState::clean);
    // Compares the shared pointers, so the shell must have been shown the very object that is now
    // current and not another model with the same content.
    EXPECT_EQ(SearchModelManager::sharedManager().currentSearchModel(), shell.defined.first());
    EXPECT_EQ(shell.closedModals, 1);

    // One without a name is announced as "MY NEW SEARCH".
    uitest::click(row(list, 1));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell.defined.size() == 2; }, 5000));
    EXPECT_EQ(shell.names.value(1), QStringLiteral("MY NEW SEARCH"));
    EXPECT_EQ(shell.defined.at(1)->searchId(), unnamedId);

    // A refused hand-over: the failure alert; Retry hands the same search over again without loading
    // it anew (its state now fails to load), Cancel leaves the list open.
    shell.refuse();
    uitest::click(row(list, 0));
    ASSERT_TRUE(testsupport::waitUntil([&] { return shell.failures == 1; }, 5000));
    EXPECT_EQ(shell.failureTitle, QStringLiteral("Unable to load"));
    EXPECT_EQ(shell.failureMessage, QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN"));
    // A refused search never reaches the shell's panes.
    ASSERT_EQ(shell.defined.size(), 2);
    // The first search handed over came from row 0, the row just refused, so its identifier serves
    // both for the fault and for recognising the retried search.
    const qint64 refusedId = shell.defined.first()->searchId();
    server->setFault(QStringLiteral("/api/search/state/%1").arg(refusedId), { { "status", 500 } });
    shell.accept();
    const int closedBefore = shell.closedModals;
    shell.failureRetry();
    // No wait is needed: Retry hands over the model it already holds within the call. A retry that
    // loaded again would have to wait for the server, and would then meet the fault.
    ASSERT_EQ(shell.defined.size(), 3);
    EXPECT_EQ(shell.defined.last()->searchId(), refusedId);
    EXPECT_EQ(shell.closedModals, closedBefore + 1);
    shell.refuse();
    shell.failureRetry();
    ASSERT_EQ(shell.failures, 2);
    shell.failureCancel();
    // Still one closing since the refusal, the one from the successful Retry: neither the second
    // refusal nor Cancel closed the pane.
    EXPECT_EQ(shell.closedModals, closedBefore + 1);

    // cancel() closes the pane.
    list->cancel();
    EXPECT_EQ(shell.closedModals, closedBefore + 2);
}

TEST_F(SavedSearchList, OnTheTabletANewSearchIsMadeCurrentUnnamed)
{
    // With rows: the empty state would lie over the button.
    add(threeSearches());
    FakeShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    NavigationManager::sharedInstance().setupDefaultState();
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::tablet(), nullptr);
    ASSERT_TRUE(list);
    // Without a host the tablet's list makes the search itself: its button acts, and shows that it does.
    EXPECT_TRUE(list->newSearchButton()->isEnabled());
    uitest::click(list->newSearchButton());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !shell.defined.isEmpty(); }, 5000));
    testsupport::settle();
    EXPECT_EQ(shell.names, QStringList { QStringLiteral("MY NEW SEARCH") });
    // A new search counts as unnamed even though the shell is given "MY NEW SEARCH" to show, so
    // the flag and not the displayed name tells the two kinds apart.
    EXPECT_TRUE(SearchModelManager::sharedManager().currentSearchIsUnnamed);
    EXPECT_EQ(shell.closedModals, 1);
}

TEST_F(SavedSearchList, TheNavigationManagerShowsTheListAsAPaneWithoutADelegate)
{
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    // Optional so that a completion that never ran, which leaves it empty, is not mistaken for an
    // answer of false.
    std::optional<bool> shown;
    NavigationManager::sharedInstance().shouldPresentSavedSearchViewController([&](bool ok) { shown = ok; });
    EXPECT_EQ(shown, false) << "no shell, no pane";
    FakeShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    NavigationManager::sharedInstance().setupDefaultState();
    NavigationManager::sharedInstance().shouldPresentSavedSearchViewController([&](bool ok) { shown = ok; });
    EXPECT_EQ(shown, true);
    auto* navigation = qobject_cast<platform::NavigationController*>(shell.modal.data());
    ASSERT_TRUE(navigation);
    auto* list = qobject_cast<SavedSearchesTableViewController*>(navigation->viewControllers().value(0));
    ASSERT_TRUE(list);
    // On the tablet the list does without a host: it hands loaded and new searches to the shell
    // itself.
    EXPECT_FALSE(list->delegate.get());
    // The fake shell only noted the pane and put it in no window, so nothing else will delete it.
    delete navigation;
}

TEST_F(SavedSearchList, DatesReadAndShowTheSameUnderANonGregorianLocale)
{
    // Thai (Thailand) is chosen because its calendar counts Buddhist years. A date from the
    // service has to be read the same whatever locale the device uses.
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
    const ShortSavedSearch item(QJsonObject { { "created_at", "2026-03-04 15:06 +0000" } });
    ASSERT_TRUE(item.dateSaved());
    // Compared in UTC, so the result does not depend on the time zone of the machine running the
    // test.
    EXPECT_EQ(item.dateSaved()->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(15, 6), Qt::UTC));
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    const ShortSavedSearch arabic(QJsonObject { { "created_at", "2026-03-04 15:06 +0000" } });
    ASSERT_TRUE(arabic.dateSaved());
    EXPECT_EQ(arabic.dateSaved()->toUTC(), QDateTime(QDate(2026, 3, 4), QTime(15, 6), Qt::UTC));

    // The row's long date is the device's wording of the Gregorian date, never the Buddhist year.
    QLocale::setDefault(QLocale(QLocale::Thai, QLocale::Thailand));
    add(threeSearches());
    Host host;
    SavedSearchesTableViewController* list = open(platform::DeviceProfile::phone(), &host);
    ASSERT_TRUE(list);
    ASSERT_TRUE(row(list, 0));
    const QString subtitle = row(list, 0)->cellSubtitleLabel->text();
    EXPECT_TRUE(subtitle.contains(QStringLiteral("2026"))) << subtitle.toStdString();
    // The Buddhist year is the Gregorian one plus 543, so 2026 would appear as 2569. The rest of
    // the wording is left to the locale, which is why only the year is checked.
    EXPECT_FALSE(subtitle.contains(QStringLiteral("2569"))) << subtitle.toStdString();
}
