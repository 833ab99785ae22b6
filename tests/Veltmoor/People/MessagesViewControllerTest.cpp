// The inbox against the seeded stand-in with the demo agent and client: its scopes (rows, floating
// button, title), the keyboard offsets, opening a discussion on the phone and on the tablet, the swipe
// delete and a refused one, the contact search through the window, the empty states, the ways to the
// clients list and out, connectivity, the results list's opener, the road from the client's inbox to
// the agent's, and the gallery pictures.
#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ContactSearchTableViewCell.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Results/ListingTableViewCell.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/Search/SearchBar.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/EmptyScreen.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/DetailScreenTestBase.h"
#include "DiscussionScreenTest.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"
#include "support/WindowInput.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>
#include "support/PostedWork.h"
#include "support/ScreenStands.h"

namespace {

using platform::IndexPath;

using discussiontest::agentEmail;
using discussiontest::clientEmail;
using discussiontest::demoPassword;
using discussiontest::idsOf;

// A tablet shell that records the discussions the inbox opens in the thread pane.
struct ThreadPaneShell : discussiontest::RecordingShell
{
    void openDiscussion(std::shared_ptr<Conversation> conversation) override
    {
        opened << (conversation ? conversation->objectId() : QStringLiteral("none"));
    }
    QStringList opened;
};

} // namespace

class Inbox : public discussiontest::DiscussionScreens
{
protected:
    static QString device() { return DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet"; }
    // A new screen of the device showing `root`.
    void showRoot(platform::ViewController* root, const platform::DeviceProfile& profile)
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        navigation = std::make_unique<platform::NavigationController>(root);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
    }
    // The inbox of all discussions on the device, opened as open() does.
    MessagesViewController* openAll(const platform::DeviceProfile& profile)
    {
        return open([](MessagesViewController* made) { made->allMessages = true; }, profile);
    }
    // Whether the search's suggestions and the veil over the discussions have faded in.
    static bool suggestionsFadedIn(MessagesViewController* inbox)
    {
        return testsupport::waitUntil([inbox] {
            testsupport::settle();
            return inbox->contactsTableView()->alpha() == 1.0 && inbox->transParentView()->alpha() == 1.0;
        });
    }
    // The inbox as the first screen of its stack, configured before its view loads, once its contacts came
    // and the load of the discussions its appearance started has landed (its answer holds new records: a
    // record taken before it would no longer be the row's).
    MessagesViewController* open(const std::function<void(MessagesViewController*)>& configure = {},
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        auto* inbox = new MessagesViewController;
        if (configure)
            configure(inbox);
        showRoot(inbox, profile);
        if (UserManager::sharedManager().currentUserRole() != Role::Unknown) {
            EXPECT_TRUE(testsupport::waitUntil([inbox] {
                testsupport::settle();
                return inbox->allContactsFetched;
            }));
            EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle();
        }
        return inbox;
    }
    static std::shared_ptr<Conversation> heldAbout(ContextType type)
    {
        for (const auto& conversation : *ConversationsManager::SharedManager().conversations())
            if (conversation->nType == type && conversation->subjectContext())
                return conversation;
        return nullptr;
    }
    static MessagesTableViewCell* row(MessagesViewController* inbox, int index)
    {
        inbox->conversationsTable()->layoutIfNeeded();
        return qobject_cast<MessagesTableViewCell*>(inbox->conversationsTable()->cellForRow(IndexPath { 0, index }));
    }
    static AlertController* alert() { return qobject_cast<AlertController*>(platform::ViewController::topMostViewController()); }
    static void closeAlert()
    {
        if (AlertController* shown = alert())
            shown->platform::ViewController::dismiss(false);
        testsupport::settle();
    }
    static void swipe(MessagesViewController* inbox, int index)
    {
        const QList<platform::SwipeAction> actions = inbox->trailingSwipeActions(inbox->conversationsTable(), IndexPath { 0, index });
        ASSERT_EQ(actions.size(), 1);
        EXPECT_EQ(actions.first().title, QString(14, u' '));
        const bool discussionRow = index < inbox->displayedMessages.size();
        actions.first().handler(actions.first(), IndexPath { 0, index }, {});
        testsupport::settle();
        // A discussion's deletion is asked first; DELETE answers, through the window. The no-results row
        // asks nothing.
        if (!discussionRow) {
            EXPECT_FALSE(alert());
            return;
        }
        AlertController* question = nullptr;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            question = alert();
            return question && question->alertTitle().value_or(QString()).toUpper() == QStringLiteral("DELETE THIS DISCUSSION?");
        }));
        screentest::clickAlertButton(question, QStringLiteral("DELETE"));
        testsupport::settle();
    }
};

TEST_F(Inbox, ScopesDecideRowsButtonAndTitle)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    ConversationsManager& store = ConversationsManager::SharedManager();
    const auto listingTalk = heldAbout(ContextType::Property);
    const auto buildingTalk = heldAbout(ContextType::Building);
    ASSERT_TRUE(listingTalk && buildingTalk);
    const ShortContact client(clientEmail, "Casey", "Client");
    struct Case
    {
        const char* name;
        bool allMessages;
        std::shared_ptr<MessageContext> context;
        std::optional<ShortContact> contact;
        QStringList rows;
        bool buttonShown;
        QString title;
        double tableBottom;
        double stackBottom;
    };
    const auto listing = listingTalk->subjectContext();
    const auto building = buildingTalk->subjectContext();
    const Case cases[] = {
        { "all", true, nullptr, std::nullopt, idsOf(store.conversationsForContext(nullptr)), false, "DISCUSSIONS", -46, 0 },
        { "all with a contact", true, nullptr, client, idsOf(store.conversationsFilteredByContact(client)), false, "DISCUSSIONS", -46, 0 },
        { "a listing", false, listing, std::nullopt, idsOf(store.conversationsForContext(listing.get())), true,
            "DISCUSS THIS LISTING", 0, 46 },
        { "a building", false, building, std::nullopt, idsOf(store.conversationsForContext(building.get())), true,
            "DISCUSS THIS BUILDING", 0, 46 },
        { "a listing and a contact", false, listing, client, idsOf(store.conversationsFilteredByContact(client, listing.get())),
            true, "DISCUSS THIS LISTING", 0, 46 },
        { "tablet shell with a listing", true, listing, std::nullopt, idsOf(store.conversationsForContext(listing.get())), false,
            "DISCUSS THIS LISTING", -46, 0 },
    };
    EXPECT_GE(cases[0].rows.size(), 4);
    for (const Case& c : cases) {
        MessagesViewController* inbox = open([&](MessagesViewController* made) {
            made->allMessages = c.allMessages;
            made->context = c.context;
            made->selectedContact = c.contact;
        });
        EXPECT_EQ(idsOf(inbox->displayedMessages), c.rows) << c.name;
        EXPECT_EQ(inbox->conversationsTable()->numberOfRows(0), c.rows.size()) << c.name;
        EXPECT_EQ(!inbox->recommendButton()->isHiddenView(), c.buttonShown) << c.name;
        if (c.buttonShown) {
            EXPECT_EQ(inbox->recommendButtonLabel()->text(), "DISCUSS WITH ANOTHER CLIENT") << c.name;
        }
        EXPECT_EQ(inbox->navBarTitleLabel()->text(), c.title) << c.name;
        EXPECT_EQ(inbox->tableBottomConstraint, c.tableBottom) << c.name;
        EXPECT_EQ(inbox->stackViewBottomConstraint, c.stackBottom) << c.name;
        // The whole inbox's rows show the subjects' pictures; an inbox about one subject, the people's.
        if (c.contact) {
            EXPECT_EQ(inbox->searchBar()->text(), "Casey Client") << c.name;
        }
    }
    // The store's discussions lead with unread ones on the seed: both kinds of row are there.
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    testsupport::saveToGallery(ui->window, "discussions-inbox-phone.png");
    inbox = open([&](MessagesViewController* made) { made->context = listing; });
    testsupport::saveToGallery(ui->window, "discussions-inbox-listing-phone.png");

    // A client is offered another agent.
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    inbox = open([&](MessagesViewController* made) { made->context = listing; });
    EXPECT_EQ(inbox->recommendButtonLabel()->text(), "DISCUSS WITH ANOTHER AGENT");
}

TEST_F(Inbox, KeyboardOffsets)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    const double screenHeight = DeviceManager::sharedInstance().screenHeight();
    struct Case
    {
        bool allMessages;
        bool keyboardShown;
        double contacts;
        double stack;
    };
    const Case cases[] = { { true, true, 300, 300 }, { false, true, 300, 300 }, { true, false, 0, 0 }, { false, false, 0, 46 } };
    for (const Case& c : cases) {
        MessagesViewController* inbox = open([&](MessagesViewController* made) {
            made->allMessages = c.allMessages;
            made->context = c.allMessages ? nullptr : heldAbout(ContextType::Property)->subjectContext();
        });
        const double top = c.keyboardShown ? screenHeight - 300 : screenHeight;
        platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification,
            { { platform::Keyboard::frameEndKey, QRectF(0, top, 390, 300) }, { platform::Keyboard::animationDurationKey, 0.25 },
                { platform::Keyboard::animationCurveKey, 7 } });
        testsupport::settle();
        EXPECT_EQ(inbox->contactsTableViewBottomConstraint, c.contacts);
        EXPECT_EQ(inbox->stackViewBottomConstraint, c.stack);
        // A notification without its curve changes nothing.
        platform::NotificationCenter::defaultCenter().post(platform::Keyboard::willChangeFrameNotification,
            { { platform::Keyboard::frameEndKey, QRectF(0, 0, 390, 10) }, { platform::Keyboard::animationDurationKey, 0.25 } });
        EXPECT_EQ(inbox->stackViewBottomConstraint, c.stack);
    }
}

TEST_F(Inbox, PhoneRowsOpenTheThreadAndAnEmptyScopeShowsOneRow)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    // About a listing nobody discusses: one no-results row that opens and deletes nothing.
    const auto quiet = freshListing();
    MessagesViewController* inbox = open([&](MessagesViewController* made) { made->context = std::make_shared<PropertyMessageContext>(quiet); });
    ASSERT_EQ(inbox->conversationsTable()->numberOfRows(0), 1);
    ASSERT_TRUE(row(inbox, 0));
    EXPECT_TRUE(row(inbox, 0)->isNoResultsCell);
    testsupport::saveToGallery(ui->window, "discussions-inbox-empty-phone.png");
    uitest::click(row(inbox, 0));
    swipe(inbox, 0);
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), inbox);
    EXPECT_EQ(inbox->conversationsTable()->numberOfRows(0), 1);

    // A discussion row through the window: read at once, the thread pushed, the row deselected.
    inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    const auto first = inbox->displayedMessages.first();
    uitest::click(row(inbox, 0));
    auto* thread = testsupport::waitForStandingTop<ChatViewController>(navigation.get());
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->conversation(), first);
    EXPECT_EQ(first->read, true);
    EXPECT_FALSE(inbox->conversationsTable()->indexPathForSelectedRow());
}

// On the tablet the list never opens a discussion by itself: not as it appears, not as it loads again, not at
// a store event or a push. The row the user chooses opens in the pane, its dot fades, and it stays the chosen
// row through reloads and pushes; only a road that chose one discussion (a share sheet's bubble) opens its
// first row. Before, each appearance and each push opened the first discussion and marked it read.
TEST_F(Inbox, OnTheTabletOnlyTheUsersChoiceOpensADiscussion)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    ThreadPaneShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    const QStringList all = idsOf(ConversationsManager::SharedManager().conversationsForContext(nullptr));
    ASSERT_GE(all.size(), 2);
    auto push = [&](const QString& discussion) {
        platform::NotificationCenter::defaultCenter().post(
            Constants::NotificationKey::NewCommentForMessageViaPushNotification::Name, { { "MessageID", discussion.toInt() } });
        testsupport::settle();
    };

    // Its appearance opens nothing and chooses no row; nor do the load it started, a store event or a push.
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; },
        platform::DeviceProfile::tablet());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(inbox->conversationsTable()->indexPathForSelectedRow());
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    testsupport::saveToGallery(ui->window, "discussions-inbox-tablet.png");
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::DidAddConversation);
    testsupport::settle();
    push(all.first());
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_FALSE(inbox->conversationsTable()->indexPathForSelectedRow());
    EXPECT_FALSE(inbox->selectedMessage);

    // The row the user chooses opens, and its dot fades.
    uitest::click(row(inbox, 1));
    testsupport::settle();
    EXPECT_EQ(shell.opened, QStringList { all.at(1) });
    EXPECT_EQ(row(inbox, 1)->unreadMarker->alpha(), 0.0);
    EXPECT_EQ(inbox->conversationsTable()->indexPathForSelectedRow(), (IndexPath { 0, 1 }));

    // The list loaded again by a request that left before the opened discussion was marked read: the
    // service's new record of it says unread. This shell has no thread beside the list to show it, so it is
    // not marked read (what is marked read is what a thread shows: TabletDiscussionRoads has the thread beside
    // it); it stays chosen and nothing else opens.
    {
        QList<std::shared_ptr<Conversation>> reloaded;
        for (const auto& held : *ConversationsManager::SharedManager().conversations())
            reloaded << std::make_shared<Conversation>(*held);
        reloaded.at(1)->read = false;
        ConversationsManager::SharedManager().setConversationsForTesting(reloaded);
        testsupport::settle();
        EXPECT_EQ(inbox->selectedMessage, reloaded.at(1));
        EXPECT_FALSE(reloaded.at(1)->read.value_or(false));
        EXPECT_EQ(inbox->conversationsTable()->indexPathForSelectedRow(), (IndexPath { 0, 1 }));
        EXPECT_EQ(shell.opened, QStringList { all.at(1) });
    }
    // A push in another discussion, or in this one, opens nothing and keeps the chosen row.
    push(all.first());
    push(all.at(1));
    EXPECT_EQ(shell.opened, QStringList { all.at(1) });
    EXPECT_EQ(inbox->conversationsTable()->indexPathForSelectedRow(), (IndexPath { 0, 1 }));

    // A road that chose the discussion of its narrowed list opens it as the list appears, once.
    inbox = open(
        [](MessagesViewController* made) {
            made->allMessages = true;
            made->shouldAutomaticallyOpenFirstChat = true;
        },
        platform::DeviceProfile::tablet());
    EXPECT_EQ(shell.opened, (QStringList { all.at(1), all.first() }));
    EXPECT_EQ(inbox->conversationsTable()->indexPathForSelectedRow(), (IndexPath { 0, 0 }));
    EXPECT_FALSE(inbox->shouldAutomaticallyOpenFirstChat);

    inbox = open([&](MessagesViewController* made) { made->context = heldAbout(ContextType::Property)->subjectContext(); made->allMessages = true; },
        platform::DeviceProfile::tablet());
    testsupport::saveToGallery(ui->window, "discussions-inbox-listing-tablet.png");
}

// The tablet shows a discussion's thread beside the list of the listing's discussions: a message deleted
// in the thread leaves the list's row too, and the row of the open discussion stays the selected one.
TEST_F(Inbox, OnTheTabletAMessageDeletedInTheThreadLeavesItsRowAndTheRowStaysSelected)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    const QList<std::shared_ptr<Conversation>> before = ConversationsManager::SharedManager().conversationsForContext(nullptr);
    ASSERT_GE(before.size(), 2);
    // A message of the agent's own as the last one of the second discussion.
    std::optional<bool> posted;
    APIClient::sharedClient().postComment(before.at(1), QStringLiteral("Scratch that, wrong listing"),
        [&](APIResponse<std::shared_ptr<Comment>> answer) { posted = answer.isSuccess(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return posted.has_value(); }));
    ASSERT_TRUE(*posted);
    ASSERT_TRUE(loadStore());
    ThreadPaneShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; },
        platform::DeviceProfile::tablet());
    const QString discussed = before.at(1)->objectId();
    const qsizetype at = idsOf(inbox->displayedMessages).indexOf(discussed);
    ASSERT_GE(at, 0);
    const std::shared_ptr<Conversation> discussion = inbox->displayedMessages.at(at);
    ASSERT_TRUE(row(inbox, int(at)));
    ASSERT_EQ(row(inbox, int(at))->messageLabel->text(), QStringLiteral("Scratch that, wrong listing"));
    // The thread of that discussion, opened from its row as the pane does.
    uitest::click(row(inbox, int(at)));
    testsupport::settle();
    ASSERT_EQ(inbox->selectedMessage, discussion);
    auto* thread = new ChatViewController;
    thread->setConversation(discussion);
    std::unique_ptr<platform::ViewController> keep(thread);
    thread->view();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !thread->tableViewDataSourceArray().isEmpty()
            && thread->tableViewDataSourceArray().last()->body == QStringLiteral("Scratch that, wrong listing")
            && thread->tableViewDataSourceArray().last()->id;
    }));
    const QString earlier = thread->tableViewDataSourceArray().size() > 1
        ? thread->tableViewDataSourceArray().at(thread->tableViewDataSourceArray().size() - 2)->body
        : Comment::createDummyBody(*discussion);

    thread->promptToDeleteMessageAtIndexPath(IndexPath { 0, int(thread->tableViewDataSourceArray().size() - 1) });
    testsupport::settle();
    ASSERT_TRUE(alert());
    screentest::runAction(alert(), QStringLiteral("YES"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return thread->tableViewDataSourceArray().isEmpty()
            || thread->tableViewDataSourceArray().last()->body != QStringLiteral("Scratch that, wrong listing");
    }));
    testsupport::settle();
    const qsizetype now = idsOf(inbox->displayedMessages).indexOf(discussed);
    ASSERT_GE(now, 0);
    ASSERT_TRUE(row(inbox, int(now)));
    EXPECT_EQ(row(inbox, int(now))->messageLabel->text(), earlier);
    EXPECT_EQ(inbox->selectedMessage, discussion);
    EXPECT_EQ(inbox->conversationsTable()->indexPathForSelectedRow(), (IndexPath { 0, int(now) }));
    testsupport::saveToGallery(ui->window, "discussions-after-deletion-tablet.png");
}

TEST_F(Inbox, SwipeDeleteFadesToTheNoResultsRowAndARefusalBringsTheRowBack)
{
    const auto listing = freshListing();
    signIn(agentEmail);
    std::shared_ptr<Conversation> started;
    APIClient::sharedClient().shareWithClient(listing->objectId(), UserManager::sharedManager().currentUser()->objectId(),
        "Worth a look", clientEmail, false, true, false, [&](auto result) { started = result.isSuccess() ? result.value() : nullptr; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return started != nullptr; }));
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = open([&](MessagesViewController* made) { made->context = std::make_shared<PropertyMessageContext>(listing); });
    ASSERT_EQ(idsOf(inbox->displayedMessages), QStringList { started->objectId() });

    // The server refuses: the row comes back and the user hears so.
    server->setFault("/api/notifications/" + started->objectId(), QJsonObject { { "status", 500 } });
    swipe(inbox, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !inbox->displayedMessages.isEmpty();
    }));
    EXPECT_EQ(idsOf(inbox->displayedMessages), QStringList { started->objectId() });
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->alertTitle().value_or("").toUpper(), "SOMETHING WENT WRONG!");
    // A service that answered and could not serve says so; the connection is fine.
    EXPECT_EQ(alert()->message().value_or("").toUpper(), Constants::serviceUnavailableMessage);
    closeAlert();
    server->clearFaults();

    // Accepted: the last row turns into the no-results row, and the next load agrees.
    swipe(inbox, 0);
    EXPECT_EQ(inbox->conversationsTable()->numberOfRows(0), 1);
    EXPECT_TRUE(row(inbox, 0)->isNoResultsCell);
    // The next load agrees once the delete request has landed.
    const PropertyMessageContext subject(listing);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return loadStore() && ConversationsManager::SharedManager().conversationsForContext(&subject).isEmpty();
    }));
}

// The contacts come after a client's whole address was typed into the search, on both devices: the
// suggestions show her at once, with no further key, and a click on her row narrows the inbox to her.
TEST_F(Inbox, ContactsThatComeAfterTheTypingAreSuggestedAtOnce)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    for (const bool tablet : { false, true }) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        server->setFault(QStringLiteral("/api/contacts"), QJsonObject { { "delay_ms", 60000 } });
        auto* inbox = new MessagesViewController;
        inbox->allMessages = true;
        showRoot(inbox, tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
        ASSERT_TRUE(testsupport::waitUntilStands(inbox));
        platform::TextField* field = inbox->searchBar()->searchTextField();
        ASSERT_TRUE(field);
        uitest::click(field);
        testsupport::settle();
        uitest::type(field, clientEmail);
        testsupport::settle();
        ASSERT_FALSE(inbox->allContactsFetched);
        EXPECT_TRUE(inbox->displayedContacts.isEmpty());
        server->clearFaults();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return inbox->allContactsFetched;
        }));
        testsupport::settle();
        ASSERT_EQ(inbox->displayedContacts.size(), 1);
        EXPECT_EQ(inbox->displayedContacts.first().email, clientEmail);
        EXPECT_EQ(inbox->contactsTableView()->numberOfRows(0), 1);
        auto* cell = qobject_cast<ContactSearchTableViewCell*>(inbox->contactsTableView()->cellForRow(IndexPath { 0, 0 }));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->emailLabel->text(), clientEmail);
        uitest::click(cell);
        testsupport::settle();
        ASSERT_TRUE(inbox->selectedContact);
        EXPECT_EQ(inbox->selectedContact->email, clientEmail);
    }
}

TEST_F(Inbox, ContactSearchThroughTheWindow)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    const int everything = int(inbox->displayedMessages.size());
    platform::TextField* field = inbox->searchBar()->searchTextField();
    ASSERT_TRUE(field);
    auto typeFresh = [&](const QString& text) {
        field->setText(QString());
        inbox->syncSearchBar();
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            uitest::type(field, text);
        } else {
            // No key of the test keyboard types these: they arrive as an input method commits them.
            field->setText(text);
            inbox->searchBarTextDidChange(inbox->searchBar(), text);
        }
        testsupport::settle();
    };
    uitest::click(field);
    testsupport::settle();
    EXPECT_FALSE(inbox->contactsTableView()->isHiddenView());
    EXPECT_EQ(inbox->transParentView()->alpha(), 1.0);
    // Nothing typed: no rows, though contacts came.
    EXPECT_FALSE(inbox->allContacts.isEmpty());
    EXPECT_EQ(inbox->contactsTableView()->numberOfRows(0), 0);

    struct Case
    {
        QString typed;
        bool findsClient;
    };
    const Case cases[] = {
        { "c", true }, { "CLIENT@VELTMOOR", true }, { "casey client", true }, { "Client Casey", false },
        { "a+b&c", false }, { "\u6771\u4eac", false }, { "\U0001F3E0", false },
    };
    for (const Case& c : cases) {
        typeFresh(c.typed);
        EXPECT_EQ(inbox->searchBar()->text(), c.typed) << c.typed.toStdString();
        bool found = false;
        for (const auto& contact : inbox->displayedContacts)
            found = found || contact.email == clientEmail;
        EXPECT_EQ(found, c.findsClient) << c.typed.toStdString();
        // A text that finds nobody has the one row that says so.
        EXPECT_EQ(inbox->contactsTableView()->numberOfRows(0),
            inbox->displayedContacts.isEmpty() ? 1 : inbox->displayedContacts.size());
    }
    typeFresh("casey");
    ASSERT_EQ(inbox->displayedContacts.size(), 1);
    auto* cell = qobject_cast<ContactSearchTableViewCell*>(inbox->contactsTableView()->cellForRow(IndexPath { 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->displayNameLabel->text(), MessagesViewController::displayName(inbox->displayedContacts.first()).toUpper());
    EXPECT_EQ(cell->emailLabel->text(), clientEmail);
    testsupport::saveToGallery(ui->window, "discussions-inbox-search-phone.png");

    // Picking narrows to the person; the bar shows the name as written.
    const QString name = MessagesViewController::displayName(inbox->displayedContacts.first());
    uitest::click(cell);
    testsupport::settle();
    ASSERT_TRUE(inbox->selectedContact);
    EXPECT_EQ(inbox->selectedContact->email, clientEmail);
    EXPECT_EQ(inbox->searchBar()->text(), name);
    EXPECT_EQ(inbox->searchText, name);
    EXPECT_TRUE(inbox->contactsTableView()->isHiddenView());
    EXPECT_EQ(idsOf(inbox->displayedMessages), idsOf(ConversationsManager::SharedManager().conversationsFilteredByContact(*inbox->selectedContact)));

    // Emptying one character keeps the narrowing; emptying a longer text drops it.
    uitest::click(field);
    testsupport::settle();
    QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_A, Qt::ControlModifier);
    uitest::type(field, "c");
    QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Backspace);
    testsupport::settle();
    EXPECT_EQ(inbox->searchBar()->text(), "");
    EXPECT_TRUE(inbox->selectedContact);
    uitest::type(field, "case");
    QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Backspace);
    testsupport::settle();
    EXPECT_EQ(inbox->searchBar()->text(), "");
    EXPECT_FALSE(inbox->selectedContact);
    EXPECT_EQ(inbox->displayedMessages.size(), everything);

    // A tap beside the rows shows the whole scope, text kept (the Done key: below).
    uitest::click(field);
    testsupport::settle();
    typeFresh("casey");
    uitest::click(inbox->contactsTableView(), QPointF(100, inbox->contactsTableView()->height() - 20));
    testsupport::settle();
    EXPECT_TRUE(inbox->contactsTableView()->isHiddenView());
    EXPECT_FALSE(inbox->selectedContact);
    EXPECT_EQ(inbox->searchBar()->text(), "casey");
    EXPECT_EQ(inbox->displayedMessages.size(), everything);

    // A text typed and cleared leaves the inbox greyed while the field edits: a click on a discussion seen
    // there opens it at once (the first click had only taken the grey away).
    uitest::click(field);
    testsupport::settle();
    typeFresh("zzz");
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Backspace);
    testsupport::settle();
    ASSERT_EQ(inbox->searchBar()->text(), "");
    ASSERT_FALSE(inbox->selectedContact);
    platform::TableView* discussions = inbox->conversationsTable();
    ASSERT_GT(discussions->numberOfRows(0), 0);
    platform::TableViewCell* firstRow = discussions->cellForRow(IndexPath { 0, 0 });
    ASSERT_TRUE(firstRow);
    uitest::click(firstRow);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return qobject_cast<ChatViewController*>(navigation->topViewController()) != nullptr;
    }));
}

// On both devices each side finds its discussions by the other: the agent by a client, the client by an
// agent (the discussions name the client whoever asks, so the client's search cannot go by that address),
// and a text that finds nobody says so among the suggestions and, once picked, in the list.
TEST_F(Inbox, EachSideFindsItsDiscussionsByTheOtherThroughTheWindow)
{
    struct Case
    {
        QString signedIn;
        QString typed;
        QString partner; // empty: nobody found
    };
    const Case cases[] = {
        { agentEmail, "casey", clientEmail },
        { clientEmail, "avery", agentEmail },
        { clientEmail, "zzz", QString() },
        { agentEmail, "zzz", QString() },
    };
    for (const platform::DeviceProfile& profile :
        { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        for (const Case& c : cases) {
            signIn(c.signedIn);
            ASSERT_TRUE(loadStore());
            MessagesViewController* inbox = openAll(profile);
            SCOPED_TRACE((device() + ": " + c.signedIn + " types " + c.typed).toStdString());
            int withPartner = 0;
            for (const auto& conversation : *ConversationsManager::SharedManager().conversations())
                withPartner += conversation->clientEmail == c.partner || conversation->brokerEmail == c.partner;
            if (!c.partner.isEmpty())
                ASSERT_GT(withPartner, 0);
            platform::TextField* field = inbox->searchBar()->searchTextField();
            uitest::click(field);
            testsupport::settle();
            uitest::type(field, c.typed);
            testsupport::settle();
            ASSERT_EQ(inbox->contactsTableView()->numberOfRows(0), 1);
            inbox->contactsTableView()->layoutIfNeeded();
            auto* suggestion
                = qobject_cast<ContactSearchTableViewCell*>(inbox->contactsTableView()->cellForRow(IndexPath { 0, 0 }));
            ASSERT_TRUE(suggestion);
            if (c.partner.isEmpty()) {
                EXPECT_TRUE(inbox->displayedContacts.isEmpty());
                EXPECT_EQ(suggestion->displayNameLabel->text(), "NO DISCUSSIONS FOUND");
                EXPECT_FALSE(suggestion->displayNameLabel->isHiddenView());
            } else {
                EXPECT_EQ(suggestion->emailLabel->text(), c.partner);
            }
            uitest::click(suggestion);
            testsupport::settle();
            EXPECT_TRUE(inbox->contactsTableView()->isHiddenView());
            EXPECT_EQ(int(inbox->displayedMessages.size()), withPartner);
            if (c.partner.isEmpty()) {
                auto* none = row(inbox, 0);
                ASSERT_TRUE(none);
                EXPECT_EQ(none->accessibilityIdentifier(), "noDiscussions");
            }
            for (const auto& shown : inbox->displayedMessages)
                EXPECT_TRUE(shown->clientEmail == c.partner || shown->brokerEmail == c.partner);
        }
    }
}

// The Done key narrows the inbox to what was typed, on both devices: the first contact the text finds
// (with or without discussions), nobody for a text that finds no contact (spaces around it do not count),
// and with nothing typed it only closes the search.
TEST_F(Inbox, TheDoneKeyNarrowsToWhatWasTyped)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    for (const platform::DeviceProfile& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        MessagesViewController* inbox = openAll(profile);
        SCOPED_TRACE(device().toStdString());
        const int everything = int(inbox->displayedMessages.size());
        ASSERT_GT(everything, 0);
        // A contact of the agent with whom there is no discussion.
        QString quiet;
        for (const ShortContact& contact : inbox->allContacts) {
            if (ConversationsManager::SharedManager().conversationsFilteredByContact(contact).isEmpty()
                && !contact.lastName.isEmpty()) {
                quiet = contact.lastName;
                break;
            }
        }
        ASSERT_FALSE(quiet.isEmpty());
        platform::TextField* field = inbox->searchBar()->searchTextField();
        struct Case
        {
            QString typed;
            int rows; // -1: every discussion
            bool narrowed;
        };
        const int withClient = int(ConversationsManager::SharedManager()
                                       .conversationsFilteredByContact(ShortContact(clientEmail, QString(), QString()))
                                       .size());
        const Case cases[] = {
            { "casey", withClient, true },
            { "zzz", 0, true },
            { "  zzz  ", 0, true },
            { quiet, 0, true },
            { "   ", -1, false },
            { "", -1, false },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            inbox->endSearch(std::nullopt);
            testsupport::settle();
            uitest::click(field);
            testsupport::settle();
            QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Backspace);
            uitest::type(field, c.typed);
            testsupport::settle();
            uitest::key(field, Qt::Key_Return);
            testsupport::settle();
            EXPECT_TRUE(inbox->contactsTableView()->isHiddenView());
            EXPECT_EQ(bool(inbox->selectedContact), c.narrowed);
            EXPECT_EQ(int(inbox->displayedMessages.size()), c.rows < 0 ? everything : c.rows);
            if (c.rows == 0)
                EXPECT_TRUE(inbox->conversationsTable()->cellForRow(IndexPath { 0, 0 }));
        }
        inbox->endSearch(std::nullopt);
        testsupport::settle();
    }
}

// The contact suggestions lie over the faded discussions: each row has a ground of its own, so nothing of
// the rows below shows through it, on both devices.
TEST_F(Inbox, ContactSuggestionsCoverTheFadedRowsBelowThem)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        const bool phone = profile.idiom == platform::UserInterfaceIdiom::phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        MessagesViewController* inbox = openAll(profile);
        ASSERT_GT(inbox->displayedMessages.size(), 1);
        platform::TextField* field = inbox->searchBar()->searchTextField();
        uitest::click(field);
        testsupport::settle();
        uitest::type(field, "e");
        ASSERT_TRUE(suggestionsFadedIn(inbox));
        ASSERT_FALSE(inbox->displayedContacts.isEmpty());
        inbox->contactsTableView()->layoutIfNeeded();
        auto* cell = qobject_cast<ContactSearchTableViewCell*>(inbox->contactsTableView()->cellForRow(IndexPath { 0, 0 }));
        ASSERT_TRUE(cell);
        // A discussion row lies under the suggestion.
        const QRect rowOnWindow(cell->mapTo(ui->window, QPoint(0, 0)), cell->size());
        bool overARow = false;
        for (MessagesTableViewCell* below : inbox->conversationsTable()->findChildren<MessagesTableViewCell*>())
            overARow = overARow
                || (below->isVisible() && QRect(below->mapTo(ui->window, QPoint(0, 0)), below->size()).intersects(rowOnWindow));
        ASSERT_TRUE(overARow);
        // Without its texts, the suggestion's place is all its own white.
        cell->displayNameLabel->setHidden(true);
        cell->emailLabel->setHidden(true);
        const QImage shot = ui->window->grab(rowOnWindow).toImage();
        cell->displayNameLabel->setHidden(false);
        cell->emailLabel->setHidden(false);
        int others = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                others += shot.pixelColor(x, y) != QColor(Qt::white);
        EXPECT_EQ(others, 0);
        testsupport::saveToGallery(ui->window,
            QStringLiteral("discussions-inbox-suggestions-%1.png").arg(phone ? "phone" : "tablet"));
    }
}

// The suggestions end as a drop-down over the faded discussions, on both devices: a shade runs the whole width
// under the last one, where the white row met the white veil with no edge and the first discussion's faded
// text ran on under it as if it were the suggestion's own. With nothing typed no shade hangs under the bar.
TEST_F(Inbox, TheSuggestionsEndAsADropDownOverTheFadedDiscussions)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        const bool phone = profile.idiom == platform::UserInterfaceIdiom::phone;
        SCOPED_TRACE(phone ? "phone" : "tablet");
        MessagesViewController* inbox = openAll(profile);
        ASSERT_GT(inbox->displayedMessages.size(), 1);
        platform::TextField* field = inbox->searchBar()->searchTextField();
        uitest::click(field);
        ASSERT_TRUE(suggestionsFadedIn(inbox));
        platform::TableView* suggestions = inbox->contactsTableView();
        // The strip of the window just under the table's rows: how many of its columns the display draws
        // darker than the veil over a discussion's white.
        const auto shadedColumns = [&] {
            suggestions->layoutIfNeeded();
            const int rows = suggestions->numberOfRows(0);
            const qreal bottom = rows > 0 ? suggestions->rectForRow(IndexPath { 0, rows - 1 }).bottom() : 0;
            const QPoint at = suggestions->contentView()->mapTo(ui->window, QPoint(0, int(bottom)));
            const QImage strip = ui->window->grab(QRect(at, QSize(suggestions->width(), 3))).toImage();
            int shaded = 0;
            for (int x = 0; x < strip.width(); ++x) {
                int darkest = 255;
                for (int y = 0; y < strip.height(); ++y)
                    darkest = std::min(darkest, qGray(strip.pixel(x, y)));
                shaded += darkest < 235;
            }
            return std::pair { shaded, strip.width() };
        };
        // Nothing typed: no rows, and the bar has nothing hanging under it.
        EXPECT_LT(shadedColumns().first, shadedColumns().second / 10);
        uitest::type(field, "casey");
        testsupport::settle();
        ASSERT_EQ(suggestions->numberOfRows(0), 1);
        // A discussion row lies under the suggestion's end.
        const qreal end = suggestions->rectForRow(IndexPath { 0, 0 }).bottom();
        const QPoint endOnWindow = suggestions->contentView()->mapTo(ui->window, QPoint(10, int(end)));
        bool overARow = false;
        for (MessagesTableViewCell* below : inbox->conversationsTable()->findChildren<MessagesTableViewCell*>())
            overARow = overARow
                || (below->isVisible() && QRect(below->mapTo(ui->window, QPoint(0, 0)), below->size()).contains(endOnWindow));
        ASSERT_TRUE(overARow);
        const auto [shaded, width] = shadedColumns();
        EXPECT_GE(shaded, width * 95 / 100) << shaded << " of " << width << " columns shaded under the suggestion";
        testsupport::saveToGallery(ui->window,
            QStringLiteral("discussions-inbox-suggestion-drop-down-%1.png").arg(phone ? "phone" : "tablet"));
        inbox->endSearch(std::nullopt);
        testsupport::settle();
    }
}

TEST_F(Inbox, EmptyStatesOneAtATime)
{
    // A guest: the discussions state with its sign-in button, and no rows narrowed.
    UserManager::sharedManager().purgeCurrentUser();
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    ASSERT_TRUE(inbox->emptyScreen());
    EXPECT_EQ(inbox->emptyScreen()->type, EmptyScreenType::conversations);
    EXPECT_EQ(inbox->emptyScreen()->buttonTitle, "LOG IN");
    EXPECT_TRUE(inbox->displayedMessages.isEmpty());
    // The panel writes its button's title a moment after it shows.
    const auto buttonShowsItsTitle = [](MessagesViewController* shown) {
        ASSERT_TRUE(shown->emptyScreen() && shown->emptyScreen()->button);
        QPointer<platform::Button> button = shown->emptyScreen()->button;
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !button || !button->title(platform::ControlState::normal).isEmpty();
        }));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->title(platform::ControlState::normal), "LOG IN");
    };
    buttonShowsItsTitle(inbox);
    testsupport::saveToGallery(ui->window, "discussions-inbox-visitor-phone.png");
    for (const auto& profile : { platform::DeviceProfile::tablet() }) {
        inbox = openAll(profile);
        buttonShowsItsTitle(inbox);
        testsupport::saveToGallery(ui->window, "discussions-inbox-visitor-tablet.png");
    }

    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    const QRectF bounds = inbox->view()->bounds();
    inbox->showEmptyScreen(EmptyScreenType::noInternet);
    testsupport::settle();
    QPointer<EmptyScreen> first = inbox->emptyScreen();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame(), bounds);
    // The same state again changes nothing; another replaces it, with a contact 44 points lower.
    inbox->showEmptyScreen(EmptyScreenType::noInternet);
    EXPECT_EQ(inbox->emptyScreen(), first.data());
    inbox->selectedContact = ShortContact(clientEmail, "Casey", "Client");
    inbox->showEmptyScreen(EmptyScreenType::noConversationsWithContact);
    testsupport::settle();
    ASSERT_TRUE(inbox->emptyScreen());
    EXPECT_EQ(inbox->emptyScreen()->frame(), QRectF(0, bounds.top() + 44, bounds.width(), bounds.height() - 44));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(inbox->view()->findChildren<EmptyScreen*>().size(), 1);
    // Its button empties the search and widens the list again.
    inbox->buttonTapped(inbox->emptyScreen());
    testsupport::settle();
    EXPECT_FALSE(inbox->selectedContact);
    EXPECT_EQ(inbox->searchBar()->text(), "");
    EXPECT_FALSE(inbox->emptyScreen());
}

// A guest's inbox, pushed by a results row's discussion button or presented by the account panel's
// DISCUSSIONS: the empty state covers the inbox's own view, its picture and button in the middle, the
// button whole. Both reach the inbox before its view has its place, as the clicks of a user do.
TEST_F(Inbox, AGuestsEmptyStateSitsInTheMiddleWhereverTheInboxOpens)
{
    UserManager::sharedManager().purgeCurrentUser();
    const auto sitsInTheMiddle = [](MessagesViewController* inbox, const char* how) {
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return inbox->emptyScreen() && inbox->emptyScreen()->alpha() == 1.0 && inbox->emptyScreen()->button
                && inbox->emptyScreen()->button->title(platform::ControlState::normal) == "LOG IN";
        })) << how;
        EmptyScreen* panel = inbox->emptyScreen();
        const QRectF bounds = inbox->view()->bounds();
        EXPECT_EQ(panel->frame(), bounds) << how;
        const auto inInbox = [&](QWidget* view) {
            return QRectF(view->mapTo(inbox->view(), QPoint(0, 0)), QSizeF(view->size()));
        };
        ASSERT_TRUE(panel->emptyImageView && panel->button && panel->titleLabel);
        for (QWidget* part : { static_cast<QWidget*>(panel->emptyImageView.data()), static_cast<QWidget*>(panel->button.data()),
                 static_cast<QWidget*>(panel->titleLabel.data()) })
            EXPECT_NEAR(inInbox(part).center().x(), bounds.center().x(), 1) << how << " " << part->metaObject()->className();
        const QRectF button = inInbox(panel->button);
        EXPECT_EQ(button.size(), QSizeF(240, 44)) << how;
        EXPECT_TRUE(bounds.contains(button)) << how;
        EXPECT_GE(button.top(), inInbox(panel->descriptionLabel).bottom()) << how;
    };

    // The results list's row: its discussion button, clicked through the window.
    auto* list = new PropertiesTableViewController;
    showRoot(list, platform::DeviceProfile::phone());
    list->setProperties({ freshListing() });
    testsupport::settle();
    list->tableView->layoutIfNeeded();
    auto* cell = dynamic_cast<ListingTableViewCell*>(list->tableView->cellForRow(IndexPath { 0, 0 }));
    ASSERT_TRUE(cell && cell->discussButton);
    uitest::click(cell->discussButton);
    // Pictured once its push has ended, not halfway in.
    auto* pushed = testsupport::waitForStandingTop<MessagesViewController>(navigation.get());
    ASSERT_TRUE(pushed);
    sitsInTheMiddle(pushed, "pushed by the results list");
    testsupport::saveToGallery(ui->window, "discussions-inbox-visitor-pushed-phone.png");

    // The account panel's row, on the phone: the inbox in a stack presented over the panel.
    navigation.reset();
    ui.reset();
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    DeviceManager::sharedInstance().reset();
    // The window owns the stack it shows.
    platform::NavigationController* panelStack = Storyboard::Instantiate::AccountsVC();
    ASSERT_TRUE(panelStack);
    auto* panel = qobject_cast<AccountViewController*>(panelStack->viewControllers().value(0));
    ASSERT_TRUE(panel);
    ui->show(panelStack);
    ui->screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
    testsupport::settle();
    uitest::click(panel->discussionsActionView.data());
    MessagesViewController* presented = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        auto* stack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
        presented = stack ? qobject_cast<MessagesViewController*>(stack->viewControllers().value(0)) : nullptr;
        return presented != nullptr;
    }));
    sitsInTheMiddle(presented, "presented by the account panel");
    testsupport::saveToGallery(ui->window, "discussions-inbox-visitor-panel-phone.png");
    panel->platform::ViewController::dismiss(false);
    testsupport::settle();
    ui.reset();
}

// The inbox in a pane narrower than the screen it was first laid out in (the tablet's inspector): its
// empty state keeps to the pane, centred, its button whole, and follows each later size.
TEST_F(Inbox, AnEmptyStateKeepsToTheScreensWidth)
{
    UserManager::sharedManager().purgeCurrentUser();
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; },
        platform::DeviceProfile::tablet());
    ASSERT_TRUE(inbox->emptyScreen());
    const struct
    {
        const char* what;
        QSizeF size;
    } cases[] = { { "the inspector pane", QSizeF(423, 944) }, { "a wider pane", QSizeF(640, 944) },
        { "the whole screen", QSizeF(1024, 1366) } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        navigation->view()->setFrame(QRectF(QPointF(0, 0), c.size));
        testsupport::settle();
        EmptyScreen* empty = inbox->emptyScreen();
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->frame(), inbox->view()->bounds());
        ASSERT_TRUE(empty->button);
        const QRect button(empty->button->mapTo(inbox->view(), QPoint()), empty->button->size());
        EXPECT_GE(button.left(), 0);
        EXPECT_LE(button.right(), inbox->view()->width());
        EXPECT_LE(std::abs(button.center().x() - inbox->view()->width() / 2), 1);
    }
    // With a contact chosen, below the contact's header.
    inbox->selectedContact = ShortContact(clientEmail, "Casey", "Client");
    inbox->showEmptyScreen(EmptyScreenType::noConversationsWithContact);
    navigation->view()->setFrame(QRectF(0, 0, 423, 944));
    testsupport::settle();
    const QRectF bounds = inbox->view()->bounds();
    ASSERT_TRUE(inbox->emptyScreen());
    EXPECT_EQ(inbox->emptyScreen()->frame(), QRectF(0, bounds.top() + 44, bounds.width(), bounds.height() - 44));
}

TEST_F(Inbox, TheClientsListFromTheInbox)
{
    struct Case
    {
        QString account;
        bool withContext;
        bool viaFloatingButton;
        QString title;
        bool shareMode;
    };
    const Case cases[] = {
        { agentEmail, false, false, "SELECT CLIENT", false },
        { agentEmail, true, false, "SELECT CLIENT", true },
        { agentEmail, true, true, "SELECT CLIENT", true },
        { clientEmail, false, false, "SELECT AGENT", false },
        { clientEmail, true, true, "SELECT AGENT", true },
    };
    for (const Case& c : cases) {
        signIn(c.account);
        ASSERT_TRUE(loadStore());
        MessagesViewController* inbox = open([&](MessagesViewController* made) {
            made->allMessages = !c.withContext;
            made->context = c.withContext ? heldAbout(ContextType::Property)->subjectContext() : nullptr;
            made->selectedContact = ShortContact(clientEmail, "Casey", "Client");
        });
        if (c.viaFloatingButton) {
            // The agent goes by the words beside the disc, the client by the disc.
            if (c.account == agentEmail)
                uitest::click(inbox->recommendButtonLabel());
            else
                uitest::click(inbox->recommendButton());
        } else {
            inbox->showEmptyScreen(EmptyScreenType::conversations);
            testsupport::settle();
            inbox->buttonTapped(inbox->emptyScreen());
        }
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return qobject_cast<VeltmoorUserListViewController*>(navigation->topViewController()) != nullptr;
        })) << c.account.toStdString();
        auto* list = qobject_cast<VeltmoorUserListViewController*>(navigation->topViewController());
        EXPECT_EQ(list->titleText.value_or(""), c.title);
        EXPECT_EQ(list->shareMode, c.shareMode);
        EXPECT_EQ(list->parentVC.data(), inbox);
    }
}

TEST_F(Inbox, WaysOutAndConnectivity)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    // Closing: presented over a screen, from the account panel or from elsewhere.
    for (bool fromPanel : { true, false }) {
        auto* root = new platform::ViewController;
        showRoot(root, platform::DeviceProfile::phone());
        AccountViewController panel;
        platform::NavigationController* stack = Storyboard::Instantiate::DiscussionsVC();
        ASSERT_TRUE(stack);
        auto* inbox = qobject_cast<MessagesViewController*>(stack->viewControllers().first());
        EXPECT_TRUE(inbox->allMessages);
        if (fromPanel)
            inbox->parentVC = &panel;
        root->present(stack, false);
        testsupport::settle();
        inbox->dismiss(static_cast<QObject*>(nullptr));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return root->presentedViewController() == nullptr;
        }));
    }

    // Offline, a row says so and marks nothing read; back online, it opens.
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    const auto first = inbox->displayedMessages.first();
    first->read = false;
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
    inbox->networkStatusChanged();
    EXPECT_TRUE(inbox->noConnection);
    inbox->displayChatForSelectedMessage(first, IndexPath { 0, 0 });
    testsupport::settle();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message().value_or("").toUpper(), "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN");
    EXPECT_EQ(first->read, false);
    closeAlert();
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    inbox->networkStatusChanged();
    EXPECT_FALSE(inbox->noConnection);
    inbox->displayChatForSelectedMessage(first, IndexPath { 0, 0 });
    testsupport::settle();
    EXPECT_TRUE(qobject_cast<ChatViewController*>(navigation->topViewController()));
}

TEST_F(Inbox, TheResultsListPushesTheInboxItselfWithABackButton)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    const auto talk = heldAbout(ContextType::Property);
    auto* list = new PropertiesTableViewController;
    showRoot(list, platform::DeviceProfile::phone());
    list->setProperties({ std::dynamic_pointer_cast<Property>(talk->subject) });
    testsupport::settle();
    list->presentDiscussionsViewController(0);
    testsupport::settle();
    auto* inbox = qobject_cast<MessagesViewController*>(navigation->topViewController());
    ASSERT_TRUE(inbox);
    EXPECT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_TRUE(inbox->hidesBottomBarWhenPushed());
    EXPECT_EQ(inbox->parentVC.data(), list);
    EXPECT_EQ(inbox->navBarTitleLabel()->text(), "DISCUSS THIS LISTING");
    platform::BarButtonItem* back = inbox->navigationItem()->leftBarButtonItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->accessibilityIdentifier(), "messagesBack");
    inbox->dismissToPropertiesTable();
    testsupport::settle();
    EXPECT_EQ(navigation->topViewController(), list);
}

TEST_F(Inbox, TheClientRepliesFromTheInboxAndTheAgentFindsIt)
{
    const auto listing = freshListing();
    signIn(agentEmail);
    std::shared_ptr<Conversation> started;
    APIClient::sharedClient().shareWithClient(listing->objectId(), UserManager::sharedManager().currentUser()->objectId(),
        "A corner unit with two balconies.", clientEmail, false, true, false,
        [&](auto result) { started = result.isSuccess() ? result.value() : nullptr; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return started != nullptr; }));

    // The client's inbox: the agent's discussion first, unread, the agent's name, the message.
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    ASSERT_FALSE(inbox->displayedMessages.isEmpty());
    EXPECT_EQ(inbox->displayedMessages.first()->objectId(), started->objectId());
    MessagesTableViewCell* first = row(inbox, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->unreadMarker->isHiddenView());
    EXPECT_EQ(first->nameLabel->text(), inbox->displayedMessages.first()->nameToShow.value_or("").toUpper());
    EXPECT_FALSE(first->nameLabel->text().isEmpty());
    EXPECT_EQ(first->messageLabel->text(), "A corner unit with two balconies.");

    // Opening it marks it read, here and at the next load, and pushes the thread, where the client replies.
    uitest::click(first);
    ChatViewController* chat = nullptr;
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        chat = qobject_cast<ChatViewController*>(navigation->topViewController());
        return chat && chat->tableView && chat->tableView->numberOfRows(0) > 0;
    }));
    uitest::click(chat->messageInputTextView.data());
    testsupport::settle();
    uitest::type(chat->messageInputTextView.data(), "Can we see it tomorrow?");
    uitest::click(chat->sendButton.data());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !chat->sendingMessage() && chat->tableViewDataSourceArray().size() == 2;
    }));
    ASSERT_TRUE(loadStore());
    for (const auto& held : *ConversationsManager::SharedManager().conversations())
        if (held->objectId() == started->objectId()) {
            EXPECT_EQ(held->read, true);
        }

    // The agent's inbox about the listing: the discussion first, the reply as its preview.
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    inbox = open([&](MessagesViewController* made) { made->context = std::make_shared<PropertyMessageContext>(listing); });
    ASSERT_EQ(idsOf(inbox->displayedMessages).value(0), started->objectId());
    EXPECT_EQ(row(inbox, 0)->messageLabel->text(), "Can we see it tomorrow?");

    // A part of the client's address finds the client; picking narrows, clearing widens again.
    platform::TextField* field = inbox->searchBar()->searchTextField();
    uitest::click(field);
    testsupport::settle();
    uitest::type(field, "t@veltm");
    testsupport::settle();
    std::optional<int> clientRow;
    for (int i = 0; i < inbox->displayedContacts.size(); ++i)
        if (inbox->displayedContacts.at(i).email == clientEmail)
            clientRow = i;
    ASSERT_TRUE(clientRow);
    uitest::click(inbox->contactsTableView()->cellForRow(IndexPath { 0, *clientRow }));
    testsupport::settle();
    EXPECT_EQ(idsOf(inbox->displayedMessages), QStringList { started->objectId() });
    uitest::click(field);
    testsupport::settle();
    QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(uitest::windowHandleOf(field), Qt::Key_Backspace);
    testsupport::settle();
    EXPECT_FALSE(inbox->selectedContact);
    EXPECT_EQ(idsOf(inbox->displayedMessages).value(0), started->objectId());

    // A swipe delete removes it for the agent at the next load.
    uitest::key(field, Qt::Key_Return);
    testsupport::settle();
    swipe(inbox, 0);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return inbox->displayedMessages.isEmpty();
    }));
    // The row goes at once; the stand-in forgets the discussion when the delete request lands.
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return loadStore()
            && !idsOf(ConversationsManager::SharedManager().conversationsForContext(nullptr)).contains(started->objectId());
    }));
}

TEST_F(Inbox, TabletGalleryOfTheSearchAndAnEmptyScope)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    ThreadPaneShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; }, platform::DeviceProfile::tablet());
    platform::TextField* field = inbox->searchBar()->searchTextField();
    uitest::click(field);
    testsupport::settle();
    uitest::type(field, "e");
    testsupport::settle();
    EXPECT_FALSE(inbox->displayedContacts.isEmpty());
    EXPECT_EQ(inbox->contactsTableView()->numberOfRows(0), inbox->displayedContacts.size());
    testsupport::saveToGallery(ui->window, "discussions-inbox-search-tablet.png");

    const auto quiet = freshListing();
    inbox = open(
        [&](MessagesViewController* made) {
            made->allMessages = true;
            made->context = std::make_shared<PropertyMessageContext>(quiet);
        },
        platform::DeviceProfile::tablet());
    ASSERT_TRUE(row(inbox, 0));
    EXPECT_TRUE(row(inbox, 0)->isNoResultsCell);
    // Nothing opens in the thread pane by itself.
    EXPECT_TRUE(shell.opened.isEmpty());
    testsupport::saveToGallery(ui->window, "discussions-inbox-empty-tablet.png");
}

TEST_F(Inbox, BackButtonsByOpener)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    PropertiesTableViewController results;
    TagsViewController tags;
    AccountViewController panel;
    struct Case
    {
        const char* name;
        platform::ViewController* opener;
        platform::DeviceProfile profile;
        QString leftButton;
        bool backPops;
    };
    const Case cases[] = {
        { "results list, phone", &results, platform::DeviceProfile::phone(), "messagesBack", true },
        { "results list, tablet", &results, platform::DeviceProfile::tablet(), "messagesBack", false },
        { "tags, tablet", &tags, platform::DeviceProfile::tablet(), "messagesBack", true },
        { "account panel, phone", &panel, platform::DeviceProfile::phone(), "closeMessages", false },
    };
    for (const Case& c : cases) {
        auto* root = new platform::ViewController;
        showRoot(root, c.profile);
        auto* inbox = new MessagesViewController;
        inbox->parentVC = c.opener;
        inbox->context = heldAbout(ContextType::Property)->subjectContext();
        navigation->pushViewController(inbox, false);
        testsupport::settle();
        platform::BarButtonItem* left = inbox->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(left) << c.name;
        EXPECT_EQ(left->accessibilityIdentifier(), c.leftButton) << c.name;
        if (c.opener == &tags)
            inbox->dismissToTagsView();
        else if (c.opener == &results)
            inbox->dismissToPropertiesTable();
        testsupport::settle();
        EXPECT_EQ(navigation->topViewController() == root, c.backPops) << c.name;
    }
}

TEST_F(Inbox, OpenedBeforeTheFirstLoadItFillsInAndItsObserversGoWithIt)
{
    signIn(agentEmail);
    ConversationsManager& store = ConversationsManager::SharedManager();
    ASSERT_FALSE(store.conversationsLoaded());
    platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
    const int before = centre.observerCount(Constants::NotificationKey::DidAddConversation);
    MessagesViewController* inbox = open([](MessagesViewController* made) { made->allMessages = true; });
    EXPECT_EQ(centre.observerCount(Constants::NotificationKey::DidAddConversation), before + 1);
    // It is the onboarding's inbox, with coach marks set up and none to show.
    EXPECT_EQ(OnboardingProcessManager::sharedManager().messagesViewController.data(), inbox);
    ASSERT_TRUE(inbox->coachMarksController());
    EXPECT_TRUE(inbox->coachMarksController()->allowOverlayTap);
    EXPECT_EQ(inbox->coachMarksController()->dataSource, inbox);
    EXPECT_EQ(inbox->numberOfCoachMarks(inbox->coachMarksController()), 0);
    // The load the inbox started lands later and fills it without any other narrowing.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return store.conversationsLoaded() && !inbox->displayedMessages.isEmpty();
    }));
    EXPECT_EQ(idsOf(inbox->displayedMessages), idsOf(store.conversationsForContext(nullptr)));
    EXPECT_EQ(inbox->conversationsTable()->numberOfRows(0), int(inbox->displayedMessages.size()));
    EXPECT_TRUE(row(inbox, 0));

    // The screen gone, so are its observers: a later notice reaches nothing.
    QPointer<MessagesViewController> watched(inbox);
    navigation.reset();
    testsupport::settle();
    ASSERT_FALSE(watched);
    EXPECT_EQ(centre.observerCount(Constants::NotificationKey::DidAddConversation), before);
    EXPECT_EQ(centre.observerCount(Constants::NotificationKey::DidFailToRemoveConversation), 0);
    centre.post(Constants::NotificationKey::DidAddConversation);
    centre.post(Constants::NotificationKey::DidFailToRemoveConversation);
    testsupport::settle();
}

TEST_F(Inbox, AUserWithoutContactsSearchesWithoutAnErrorAndNoStaleContactsStay)
{
    const auto account = server->createUser({ { "email", "nobody.yet@example.com" }, { "role", "user" },
        { "first_name", "Nobody" }, { "last_name", "Yet" }, { "password", demoPassword } });
    ASSERT_FALSE(account.token.isEmpty());
    signIn("nobody.yet@example.com");
    MessagesViewController* inbox = open([](MessagesViewController* made) {
        made->allMessages = true;
        // As if an earlier answer had listed someone who has gone since.
        made->allContacts = { ShortContact("gone@example.com", "Gone", "Away") };
    });
    EXPECT_TRUE(inbox->allContactsFetched);
    EXPECT_TRUE(inbox->allContacts.isEmpty());
    platform::TextField* field = inbox->searchBar()->searchTextField();
    ASSERT_TRUE(field);
    uitest::click(field);
    testsupport::settle();
    uitest::type(field, "go");
    testsupport::settle();
    EXPECT_EQ(inbox->searchBar()->text(), "go");
    EXPECT_TRUE(inbox->displayedContacts.isEmpty());
    // Only the row that says nobody was found.
    ASSERT_EQ(inbox->contactsTableView()->numberOfRows(0), 1);
    inbox->contactsTableView()->layoutIfNeeded();
    auto* row = qobject_cast<ContactSearchTableViewCell*>(inbox->contactsTableView()->cellForRow(IndexPath { 0, 0 }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->displayNameLabel->text(), "NO DISCUSSIONS FOUND");
    EXPECT_FALSE(alert());
}

