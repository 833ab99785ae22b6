// The app's four main tasks by keys alone, on both devices, from the first screen to the result on the
// stand-in: the app launched signed out on its landing, the demo agent signed in by Tab, typing and Return, and
// then a search shown, a search saved, a tag applied to a listing and a reply stored in a discussion. The keys
// go to the window as the display sends them; the pointer is never used. Each step Tabs to what it needs, as
// a keyboard's user does, and fails with the controls it passed on the way.
//
// Two steps could not be done before: Tab into the discussions' search field put its veil and drop-down over
// the inbox, so Tab went round the bar and the field and never reached a discussion's row (both devices); and
// Escape left the tablet's ADD TAG standing in the inspector pane, whose screens the keyboard's rule for the
// screen on top (Escape presses the left button of its bar) never reached.
#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/Results/LocationPrePermission.h"
#include "Veltmoor/Results/ListingTopView.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/ShareTagsViewController.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/People/ContactSearchTable.h"
#include "Veltmoor/People/ContactTableViewCell.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Tags/TagSearchView.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "platform/core/PreferenceStore.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/Tabbing.h"
#include "support/StandInScreenTest.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

const QString demoPassword = QStringLiteral("tasks-demo-password");
const QString agentEmail = QStringLiteral("agent@veltmoor.example");

enum class Task { searchShown, searchSaved, tagApplied, replyStored, shareSent, tagRowsInTime, sortChosen };

struct Case
{
    bool tablet;
    Task task;
};

std::string nameOf(const testing::TestParamInfo<Case>& info)
{
    static const char* tasks[] = { "SearchShown", "SearchSaved", "TagApplied", "ReplyStored", "ShareSent",
        "TagRowsAsTheKeysComeInTime", "SortChosenFromItsMenu" };
    return std::string(info.param.tablet ? "Tablet" : "Phone") + tasks[int(info.param.task)];
}

// The case as the test's listing names it (a byte dump of the struct would read its padding, and change the
// test's name from one build to the next).
void PrintTo(const Case& c, std::ostream* out)
{
    *out << nameOf(testing::TestParamInfo<Case>(c, 0));
}

class KeysAloneTasks : public screentest::StandInScreenTest, public testing::WithParamInterface<Case>
{
protected:
    static void SetUpTestSuite()
    {
        startServer({ "--seed", "--seed-size", "120", "--demo-password", demoPassword, "--fast-hash" }, 30000);
    }

    void SetUp() override
    {
        const Case c = GetParam();
        platform::Device::configure(c.tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        if (c.tablet)
            platform::Device::current().setOrientation(platform::DeviceOrientation::landscapeLeft);
        DeviceManager::sharedInstance().reset();
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        // The map's location question comes a while after the map first shows, over whatever stands then: this
        // install answered it before (the service keeps the answer), so it never comes in the middle of a task.
        signInDemo(agentEmail, demoPassword);
        std::optional<bool> recorded;
        APIClient::sharedClient().updateAccessRequest(
            LocationPrePermission::preGeoType, false, [&](APIResponse<bool> answer) { recorded = answer.isSuccess(); });
        ASSERT_TRUE(testsupport::waitUntil([&] { return recorded.has_value(); }, 10000));
        ASSERT_TRUE(*recorded);
        UserManager::sharedManager().purgeCurrentUser();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        platform::Application::shared().resetForTesting();
        screen = std::make_unique<platform::Screen>();
        screen->sizeToDevice();
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }
    void TearDown() override
    {
        platform::TextInput::endEditing(nullptr, true);
        ZarHUD::sharedHUD().hide(false);
        NavigationManager::sharedInstance().cleanup();
        platform::AnimationClock::flush();
        platform::Application::shared().setDelegate(nullptr);
        delegate.reset();
        platform::Application::shared().resetForTesting();
        testsupport::settle({ .postedSoFar = true });
        screen.reset();
        testsupport::settle({ .postedSoFar = true });
        server->clearFaults();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::realTime);
        StandInScreenTest::TearDown();
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
    }

    // The app as a signed-out install starts it: its landing in the sign-in window.
    void launch()
    {
        platform::PreferenceStore::standard().setBool(Constants::UserDefaultsKey::HasBeenLoggedOut, true);
        delegate = std::make_unique<AppDelegate>();
        platform::Application::shared().setDelegate(delegate.get());
        ASSERT_TRUE(platform::Application::shared().launch());
        testsupport::settle();
        ASSERT_TRUE(delegate->authWindow());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The offscreen platform gives the window's activation away as the app runs, where a display keeps it
        // with the one window the app has: the keys go to it as a display's would.
        uitest::activateOnPress(screen->windowHandle());
        QTest::keyClick(screen->windowHandle(), key, modifiers);
        // With the clock in hand, the next key comes a keystroke later, what the key set off still running (a
        // fade takes a quarter of a second); else everything it set off has run to its end first.
        if (keyIntervalMs)
            testsupport::settle(testsupport::Settling { .frameMs = 16 }.advancing(*keyIntervalMs));
        else
            testsupport::settle();
    }
    void type(const QString& text)
    {
        uitest::type(screen.get(), text);
        testsupport::settle();
    }

    static QString focusedIdentifier()
    {
        QWidget* focused = QApplication::focusWidget();
        auto* view = qobject_cast<platform::View*>(focused);
        return view ? view->accessibilityIdentifier() : focused ? focused->objectName() : QString();
    }
    // Tab (Shift+Tab) until `reached` holds, at most `most` presses; the controls passed on the way go to
    // `passed`, for the failure's message.
    bool tabUntil(const std::function<bool()>& reached, int most = 40, bool forward = true)
    {
        passed.clear();
        return uitest::tabUntil([this](Qt::Key key, Qt::KeyboardModifiers modifiers) { press(key, modifiers); }, reached,
            passed, most, forward);
    }
    bool tabTo(const QString& identifier, int most = 40, bool forward = true)
    {
        return tabUntil([&] { return focusedIdentifier() == identifier; }, most, forward);
    }
    std::string route() const
    {
        QWidget* layer = platform::HardwareKeys::topLayer(screen.get());
        platform::ViewController* top = platform::HardwareKeys::layerController(screen.get());
        return (passed.join(" | ") + "\n  on top: " + uitest::describeView(layer) + " of " + (top ? top->metaObject()->className() : "no screen")
            + ", key window " + uitest::describeView(screen->keyWindow()) + ", its root "
            + (screen->keyWindow() && screen->keyWindow()->rootViewController() ? screen->keyWindow()->rootViewController()->metaObject()->className() : "none")
            + ", focus window " + (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName() : QStringLiteral("none"))
            + ", " + QString::number(platform::HardwareKeys::focusOrder(layer).size()) + " controls")
            .toStdString();
    }

    // From the landing to the signed-in shell by keys alone.
    void signInByKeys()
    {
        ASSERT_TRUE(tabTo(QStringLiteral("LandingEmailSignIn"), 10)) << route();
        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([] {
            testsupport::settle();
            auto* field = qobject_cast<platform::View*>(platform::TextInput::currentWidget());
            return field && field->accessibilityIdentifier() == QStringLiteral("SigninEmail");
        }, 5000) || tabUntil([] {
            auto* field = qobject_cast<platform::View*>(platform::TextInput::currentWidget());
            return field && field->accessibilityIdentifier() == QStringLiteral("SigninEmail");
        }, 10)) << route();
        type(agentEmail);
        ASSERT_TRUE(tabUntil([] { return editing(QStringLiteral("SigninPassword")); }, 10)) << route();
        type(demoPassword);
        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([this] {
            testsupport::settle();
            return UserManager::sharedManager().currentUser() && delegate->mainWindow();
        }, 15000)) << "Return in the password field did not sign in";
    }

    // The questions the shell asks as it starts (notifications, the map's location), answered by Escape: their
    // safe answer.
    void answerQuestionsByEscape(int waitMs = 1500)
    {
        const auto asking = [&] {
            QWidget* top = platform::HardwareKeys::topLayer(screen.get());
            return top && QString::fromLatin1(top->metaObject()->className()).contains(QLatin1String("Alert"));
        };
        for (int i = 0; i < 3 && testsupport::waitUntil([&] { testsupport::settle(); return asking(); }, waitMs); ++i) {
            press(Qt::Key_Escape);
            testsupport::waitUntil([&] { testsupport::settle(); return !asking(); }, 5000);
        }
    }

    // The one shown screen of that class that stands (neither coming nor going), or null.
    template<class T> static T* standing()
    {
        for (platform::ViewController* shown : platform::ViewController::allViewControllers())
            if (auto* found = qobject_cast<T*>(shown); found && found->isViewLoaded() && found->view()->isVisible()
                && testsupport::stands(found))
                return found;
        return nullptr;
    }
    template<class T> static T* waitForStanding(int timeoutMs = 10000)
    {
        T* found = nullptr;
        testsupport::waitUntil([&] {
            testsupport::settle();
            found = standing<T>();
            return found != nullptr;
        }, timeoutMs);
        return found;
    }
    template<class T> static T* visible()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (T* found : top->findChildren<T*>())
                if (found->isVisible())
                    return found;
        return nullptr;
    }
    static bool focusedIn(const QWidget* view)
    {
        QWidget* focused = QApplication::focusWidget();
        return view && focused && (focused == view || view->isAncestorOf(focused));
    }
    static bool editing(const QString& identifier)
    {
        auto* field = qobject_cast<platform::View*>(platform::TextInput::currentWidget());
        return field && field->accessibilityIdentifier() == identifier;
    }
    // The shell's results list: the phone's root's, the tablet's inspector's.
    static PropertiesTableViewController* resultsList()
    {
        if (DeviceManager::sharedInstance().iPhone()) {
            auto* root = standing<iPhoneRootViewController>();
            return root ? root->propertiesTableViewController() : nullptr;
        }
        return qobject_cast<PropertiesTableViewController*>(
            NavigationManager::sharedInstance().defaultState()->inspectorView.data());
    }
    static bool listed()
    {
        PropertiesTableViewController* list = resultsList();
        return list && !list->properties().isEmpty();
    }
    // The shell come up: its first list in, the progress gone, its questions answered.
    void untilTheShellStands()
    {
        ASSERT_TRUE(testsupport::waitUntil([] {
            testsupport::settle();
            return listed() && !ZarHUD::sharedHUD().isVisible();
        }, 20000)) << "the shell's first list never came";
        answerQuestionsByEscape();
    }

    // The search form from the saved-search bar's menu (Return on the bar, Down and Up in the menu, Return on
    // EDIT SEARCH), a Min price typed, Shift+Tab to SHOW and Return: the list shows the search.
    void showASearchByKeys(qint64 minimum)
    {
        ASSERT_TRUE(tabUntil([&] { return focusedIn(visible<SavedSearchBar>()); })) << route();
        press(Qt::Key_Return);
        SearchMenuView* menu = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            menu = visible<SearchMenuView>();
            return menu && menu->editSearch && menu->editSearch->isVisible();
        }, 5000)) << "Return on the saved-search bar did not open its menu";
        ASSERT_TRUE(tabUntil([&] { return focusedIn(menu); })) << route();
        for (int i = 0; i < 4 && !focusedIn(menu->editSearch); ++i)
            press(Qt::Key_Up);
        ASSERT_TRUE(focusedIn(menu->editSearch)) << uitest::describeView(QApplication::focusWidget()).toStdString();
        press(Qt::Key_Return);
        auto* form = waitForStanding<SearchTableViewController>();
        ASSERT_TRUE(form) << "Return on EDIT SEARCH did not open the form";
        ASSERT_TRUE(tabUntil([] { return editing(QStringLiteral("Asking Price Minimum Value Input")); })) << route();
        type(QString::number(minimum));
        ASSERT_TRUE(tabUntil([] { return focusedIdentifier() == QStringLiteral("Apply search"); }, 40, false)) << route();
        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            const auto search = SearchModelManager::sharedManager().currentSearch();
            // The progress shown while the list loads holds the keys until it goes, as it holds the taps.
            if (standing<SearchTableViewController>() || ZarHUD::sharedHUD().isVisible() || !search
                || search->askingPriceRange().min != std::optional<qint64>(minimum) || !listed())
                return false;
            // The list's listings are the search's: none under the Min typed.
            const auto listings = resultsList()->properties();
            return std::all_of(listings.begin(), listings.end(),
                [&](const auto& listing) { return listing->price.toDouble() >= double(minimum); });
        }, 20000)) << "Return on SHOW did not show the search";
    }

    // The bar's save (Tab to it, Return), the name typed into the sheet that asks for it, and Return: the
    // service holds a saved search of that name.
    void saveTheSearchByKeys(const QString& name)
    {
        const QString save = DeviceManager::sharedInstance().iPhone() ? QStringLiteral("saveSearchButton")
                                                                      : QStringLiteral("iPadNavigationBarSave");
        ASSERT_TRUE(tabTo(save)) << route();
        press(Qt::Key_Return);
        auto* sheet = waitForStanding<TextInputViewController>();
        ASSERT_TRUE(sheet) << "Return on the bar's save asked for no name";
        ASSERT_TRUE(tabUntil([&] { return focusedIn(sheet->view()) && qobject_cast<platform::TextField*>(platform::TextInput::currentWidget()); }))
            << route();
        type(name);
        press(Qt::Key_Return);
        const QString user = UserManager::sharedManager().currentUser()->objectId();
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            for (const QJsonValue& state : server->adminGet("/__admin/searches?user_id=" + user).value("states").toArray())
                if (state["name"].toString() == name && state["is_saved"].toBool())
                    return true;
            return false;
        }, 15000)) << "Return in the name's field saved no search of that name";
        EXPECT_TRUE(testsupport::waitUntil([&] { testsupport::settle(); return !standing<TextInputViewController>(); }, 5000))
            << "the name's sheet stayed";
    }

    // The service's answer to the signed-in user's GET.
    static QJsonDocument asUser(const QString& path)
    {
        const QString token = UserManager::sharedManager().currentUser()->authToken();
        return QJsonDocument::fromJson(server->request("GET", path, {}, { { "authorization", token.toUtf8() } }).body);
    }
    static QStringList tagsOnListing(const QString& id)
    {
        QStringList names;
        for (const QJsonValue& tag : asUser("/api/v2/tags/tags_for_id?taggable_id=" + id + "&type=Listing").array())
            names << tag["name"].toString();
        return names;
    }

    // A listing row's tag button (Tab to it, Return), a new tag's name typed into ADD TAG and Return, which
    // creates the tag on the listing: the service holds the listing tagged so.
    void tagAListingByKeys(const QString& name)
    {
        const QString prefix = QStringLiteral("TAG BUTTON ");
        ASSERT_TRUE(tabUntil([&] { return focusedIdentifier().startsWith(prefix); })) << route();
        const QString listing = focusedIdentifier().mid(prefix.size());
        ASSERT_FALSE(tagsOnListing(listing).contains(name));
        // The listing holds tags enough to fill the strip's first row: ADD TAG's field comes after them.
        if (GetParam().tablet) {
            const QString token = UserManager::sharedManager().currentUser()->authToken();
            const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", listing },
                { "tags", QJsonArray { "Seen from the harbour", "Quiet street" } } } } };
            ASSERT_EQ(server->request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
                          { { "authorization", token.toUtf8() } }).status, 200);
        }
        press(Qt::Key_Return);
        auto* tags = waitForStanding<EditTagsViewController>();
        ASSERT_TRUE(tags) << "Return on the row's tag button did not open ADD TAG";
        // Its tags in (the strip's bubbles before its field, the rows below) and the strip grown to them, its field
        // in sight, as a user sees it before tabbing there.
        ASSERT_TRUE(testsupport::waitUntil([tags] {
            testsupport::settle();
            platform::TextField* field = tags->tagSearchView()->tagContainerView->searchTextField();
            return tags->allTagsFetched && !tags->isWaitingForAPIRequest && field && !field->visibleRegion().isEmpty();
        }, 10000)) << "ADD TAG's field never came in sight";
        ASSERT_TRUE(tabUntil([&] { return focusedIn(tags->view()) && qobject_cast<platform::TextField*>(platform::TextInput::currentWidget()); }))
            << route();
        type(name);
        press(Qt::Key_Return);
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return tagsOnListing(listing).contains(name);
        }, 15000)) << "Return after the new tag's name did not tag listing " << listing.toStdString() << ": "
                   << tagsOnListing(listing).join(", ").toStdString();
        // Escape closes ADD TAG, as its bar's left button (Back, or the tablet's close) does.
        press(Qt::Key_Escape);
        EXPECT_TRUE(testsupport::waitUntil([] { testsupport::settle(); return !standing<EditTagsViewController>(); }, 5000))
            << "Escape left ADD TAG standing";
    }

    // Every "body" of the comments the service holds in the discussion, as the signed-in user reads them.
    static QStringList commentsIn(const QString& discussion)
    {
        QStringList bodies;
        std::function<void(const QJsonValue&)> collect = [&](const QJsonValue& value) {
            if (value.isArray())
                for (const QJsonValue& item : value.toArray())
                    collect(item);
            if (value.isObject()) {
                const QJsonObject object = value.toObject();
                if (object.value("body").isString())
                    bodies << object.value("body").toString();
                for (auto it = object.begin(); it != object.end(); ++it)
                    if (it->isArray() || it->isObject())
                        collect(*it);
            }
        };
        const QJsonDocument answer = asUser("/api/comments?commentable_type=Notification&commentable_id=" + discussion);
        collect(answer.isArray() ? QJsonValue(answer.array()) : QJsonValue(answer.object()));
        return bodies;
    }

    // The account panel by Tab to its button and Return, then its row of `action` by Tab and Return.
    void openFromTheAccountPanel(const QString& action)
    {
        const QString account = DeviceManager::sharedInstance().iPhone() ? QStringLiteral("Account Bar Button")
                                                                         : QStringLiteral("iPadNavigationBarUser");
        ASSERT_TRUE(tabTo(account)) << route();
        press(Qt::Key_Return);
        ASSERT_TRUE(waitForStanding<AccountViewController>()) << "Return on the account button opened no panel";
        ASSERT_TRUE(tabTo(action)) << route();
        press(Qt::Key_Return);
    }

    // The account panel (Tab to its button, Return), DISCUSSIONS (Tab, Return), a discussion's row (Tab, Return),
    // and in its thread a reply of two lines (Shift+Return between them) sent by Return: the service holds the
    // reply whole, both lines.
    void replyByKeys(const QString& first, const QString& second)
    {
        openFromTheAccountPanel(QStringLiteral("discussionsActionView"));
        if (testing::Test::HasFatalFailure())
            return;
        auto* discussions = waitForStanding<MessagesViewController>();
        ASSERT_TRUE(discussions) << "Return on DISCUSSIONS did not open them";
        ASSERT_TRUE(testsupport::waitUntil([discussions] {
            testsupport::settle();
            return !discussions->displayedMessages.isEmpty();
        }, 10000)) << "the demo agent's discussions never came";
        ASSERT_TRUE(tabUntil([&] { return qobject_cast<MessagesTableViewCell*>(QApplication::focusWidget()); })) << route();
        press(Qt::Key_Return);
        auto* chat = waitForStanding<ChatViewController>();
        ASSERT_TRUE(chat) << "Return on a discussion's row did not open its thread";
        ASSERT_TRUE(testsupport::waitUntil([chat] { testsupport::settle(); return chat->conversation() != nullptr; }, 10000));
        const QString discussion = chat->conversation()->objectId();
        ASSERT_TRUE(tabUntil([&] { return platform::TextInput::currentWidget() == chat->messageInputTextView.data(); })) << route();
        type(first);
        press(Qt::Key_Return, Qt::ShiftModifier);
        type(second);
        press(Qt::Key_Return);
        const QString whole = first + "\n" + second;
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return commentsIn(discussion).contains(whole);
        }, 15000)) << "the service holds: " << commentsIn(discussion).join(" / ").toStdString();
        EXPECT_EQ(chat->messageInputTextView->text(), QString()) << "the reply stayed in the input";
    }

    // MY TAGS from the account panel (Tab, Return), standing with the demo agent's tags in: `tags` holds it.
    void openMyTagsByKeys(TagsViewController*& tags)
    {
        tags = nullptr;
        openFromTheAccountPanel(QStringLiteral("tagsActionView"));
        if (testing::Test::HasFatalFailure())
            return;
        tags = waitForStanding<TagsViewController>();
        ASSERT_TRUE(tags) << "Return on MY TAGS did not open the tags";
        ASSERT_TRUE(testsupport::waitUntil([tags] {
            testsupport::settle();
            return !tags->tagSearchView()->tableView->visibleCells().isEmpty();
        }, 10000)) << "the demo agent's tags never came";
    }

    // The account panel (Tab, Return), MY TAGS (Tab, Return), a tag's row chosen (Tab, Space) and APPLY (Tab,
    // Return), SHARE over the tagged items (Tab, Return) and the dialog's emphasised SHARE TAGGED ITEMS (Return);
    // in the share form a recipient typed in part and its suggestion chosen (Tab, Return), a title and a message
    // typed, each reached by Tab, and SEND (Tab, Return): the service sends the mail. Before, Tab from the
    // recipient went into the suggestions, which closed under their row, and round to the top: the title, the
    // message and SEND took no key.
    void shareByKeys()
    {
        TagsViewController* tags = nullptr;
        openMyTagsByKeys(tags);
        if (testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(tabUntil([] { return qobject_cast<TagTableViewCell*>(QApplication::focusWidget()); })) << route();
        press(Qt::Key_Space);
        ASSERT_TRUE(testsupport::waitUntil([tags] { testsupport::settle(); return !tags->selectedTagNameSet.isEmpty(); }, 5000))
            << "Space on a tag's row chose no tag";
        ASSERT_TRUE(tabUntil([tags] { return QApplication::focusWidget() == tags->tagSearchView()->applyButton.data(); }))
            << route();
        // The tagged items' answer is held until SHARE has the focus, as on a loaded machine where it comes in
        // while the user tabs: the screen it changes keeps the user's place (it made the bar again, and the focus
        // went to nothing; the next Tab went on into the tag field, which began a new search).
        const QString items = QStringLiteral("/api/v3/tags/items");
        server->holdAnswers(items);
        press(Qt::Key_Return);
        ASSERT_TRUE(server->waitUntilHeld(items));
        ASSERT_TRUE(testsupport::waitUntil([this] {
            testsupport::settle();
            QWidget* layer = platform::HardwareKeys::topLayer(screen.get());
            const QList<platform::View*> views = layer ? layer->findChildren<platform::View*>() : QList<platform::View*> {};
            return std::any_of(views.begin(), views.end(), [](const platform::View* view) {
                return view->accessibilityIdentifier() == TagsViewController::shareButtonIdentifier && view->isVisible();
            });
        }, 10000)) << "APPLY by Return brought no SHARE";
        ASSERT_TRUE(tabTo(TagsViewController::shareButtonIdentifier)) << route();
        server->liftFault(items);
        ASSERT_TRUE(testsupport::waitUntil([tags] {
            testsupport::settle();
            return !tags->viewModel()->entities.isEmpty();
        }, 10000)) << "the tagged items never came";
        ASSERT_EQ(focusedIdentifier(), TagsViewController::shareButtonIdentifier)
            << "the tagged items' answer took the focus from SHARE: " << route();
        press(Qt::Key_Return);
        ASSERT_TRUE(testsupport::waitUntil([this] {
            testsupport::settle();
            return qobject_cast<AlertController*>(platform::HardwareKeys::layerController(screen.get())) != nullptr;
        }, 5000)) << "SHARE asked nothing";
        press(Qt::Key_Return);
        auto* form = waitForStanding<ShareTagsViewController>();
        ASSERT_TRUE(form) << "Return on SHARE TAGGED ITEMS did not open the share form";
        ASSERT_TRUE(testsupport::waitUntil([form] { testsupport::settle(); return !form->contactSearchTable->contacts().isEmpty(); }, 10000))
            << "the demo agent's contacts never came";
        ASSERT_TRUE(tabUntil([form] { return platform::TextInput::currentWidget() == form->recipientEmailTextField.data(); }))
            << route();
        type(QStringLiteral("jordan"));
        ASSERT_TRUE(tabUntil([] { return qobject_cast<ContactTableViewCell*>(QApplication::focusWidget()); }, 4)) << route();
        press(Qt::Key_Return);
        EXPECT_EQ(form->recipientEmailTextField->text(), QStringLiteral("jordan.lee@example.com"));
        ASSERT_TRUE(tabUntil([form] { return platform::TextInput::currentWidget() == form->titleTextField.data(); }, 8))
            << route();
        type(QStringLiteral("Homes for Jordan"));
        ASSERT_TRUE(tabUntil([form] { return platform::TextInput::currentWidget() == form->messageTextBox->textView(); }, 8))
            << route();
        type(QStringLiteral("These are worth a look."));
        ASSERT_TRUE(tabUntil([form] { return QApplication::focusWidget() == form->sendButton.data(); }, 8)) << route();
        const auto mails = [] { return server->adminGet("/__admin/outbox").value("mails").toArray().size(); };
        const qsizetype before = mails();
        press(Qt::Key_Return);
        EXPECT_TRUE(testsupport::waitUntil([&] { testsupport::settle(); return mails() > before; }, 15000))
            << "Return on SEND sent no mail";
    }

    // MY TAGS (the account panel, Tab, Return) and its tags in; then, the animations running their time and
    // the keys coming one a tenth of a second after the other as a keyboard's user types them, Tab from the
    // first stop reaches a tag's row. Before, on the tablet, the caret Tab brought to the search field on the
    // way faded the list out for a reload, and the next Tab went on past its rows to the map, round after round:
    // in the real window, where the suite's instant animations had ended the fade before the next key came.
    void tagRowsByKeysInTime()
    {
        TagsViewController* tags = nullptr;
        openMyTagsByKeys(tags);
        if (testing::Test::HasFatalFailure())
            return;
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
        keyIntervalMs = 100;
        const bool reached = tabUntil([] { return qobject_cast<TagTableViewCell*>(QApplication::focusWidget()); }, 30);
        keyIntervalMs.reset();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
        EXPECT_TRUE(reached) << route();
    }

    // The row of the results' sort menu that holds the focus, or -1.
    static int focusedSortRow(ListingTopView* bar)
    {
        auto* cell = dynamic_cast<platform::TableViewCell*>(QApplication::focusWidget());
        const std::optional<platform::IndexPath> path = cell && bar->tableView ? bar->tableView->indexPathForCell(cell)
                                                                               : std::nullopt;
        return path && focusedIn(bar->tableView) ? path->row : -1;
    }
    static bool sortMenuOpen(ListingTopView* bar)
    {
        return bar->selectType() == ListingTopViewSelectType::sort && bar->tableView->isVisible()
            && bar->tableView->height() > 0;
    }

    // The results' sort menu, a menu the list shows within itself: Return on its button opens it with the focus on
    // the sort in force, Escape closes it with the focus back on the button, and a row reached by Down is chosen by
    // Return: the list is sorted so, the focus back on the button, which names the sort.
    void chooseASortByKeys()
    {
        PropertiesTableViewController* list = resultsList();
        ASSERT_TRUE(list);
        ListingTopView* bar = list->topView;
        ASSERT_TRUE(bar && bar->sortListingButton);
        ASSERT_TRUE(tabUntil([&] { return QApplication::focusWidget() == bar->sortListingButton; }, 60)) << route();
        int inForce = -1;
        for (int row = 0; row < bar->getNumberOfItems(); ++row) {
            if (const auto current = bar->getTitleAtIndex(row).second; current && *current)
                inForce = row;
        }
        ASSERT_GE(inForce, 0);
        for (const bool byEscape : { true, false }) {
            SCOPED_TRACE(byEscape ? "closed by Escape" : "a sort chosen by Return");
            press(Qt::Key_Return);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return sortMenuOpen(bar) && focusedSortRow(bar) == inForce;
            }, 5000)) << "the menu opened with the focus on " << uitest::describeView(QApplication::focusWidget()).toStdString();
            if (byEscape) {
                press(Qt::Key_Escape);
            } else {
                press(Qt::Key_Down);
                press(Qt::Key_Down);
                ASSERT_EQ(focusedSortRow(bar), inForce + 2);
                press(Qt::Key_Return);
            }
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                return !sortMenuOpen(bar) && QApplication::focusWidget() == bar->sortListingButton;
            }, 5000)) << "closed with the focus on " << uitest::describeView(QApplication::focusWidget()).toStdString();
        }
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return bar->getTitleAtIndex(inForce + 2).second.value_or(false);
        }, 5000)) << "the sort chosen is not in force";
    }

    std::unique_ptr<platform::Screen> screen;
    std::unique_ptr<AppDelegate> delegate;
    QStringList passed;
    std::optional<int> keyIntervalMs;
};

} // namespace

TEST_P(KeysAloneTasks, FromTheLandingToTheResultOnTheService)
{
    launch();
    signInByKeys();
    untilTheShellStands();
    switch (GetParam().task) {
    case Task::searchShown:
        showASearchByKeys(500000);
        break;
    case Task::searchSaved:
        showASearchByKeys(750000);
        saveTheSearchByKeys(GetParam().tablet ? QStringLiteral("Typed on the tablet") : QStringLiteral("Typed by keys"));
        break;
    case Task::tagApplied:
        tagAListingByKeys(GetParam().tablet ? QStringLiteral("Seen by keys on the tablet") : QStringLiteral("Seen by keys"));
        break;
    case Task::replyStored:
        replyByKeys(QStringLiteral("Perhaps 3 percent."), QStringLiteral("I will ask the landlord."));
        break;
    case Task::shareSent:
        shareByKeys();
        break;
    case Task::tagRowsInTime:
        tagRowsByKeysInTime();
        break;
    case Task::sortChosen:
        chooseASortByKeys();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(DevicesAndTasks, KeysAloneTasks,
    testing::Values(Case { false, Task::searchShown }, Case { true, Task::searchShown }, Case { false, Task::searchSaved },
        Case { true, Task::searchSaved }, Case { false, Task::tagApplied }, Case { true, Task::tagApplied },
        Case { false, Task::replyStored }, Case { true, Task::replyStored }, Case { false, Task::shareSent },
        Case { true, Task::shareSent }, Case { true, Task::tagRowsInTime }, Case { false, Task::sortChosen },
        Case { true, Task::sortChosen }),
    nameOf);
