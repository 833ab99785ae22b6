// Discussions end to end over the seeded stand-in with the demo agent and client: the agent shares a
// listing from its detail screen through the sharing sheet, "NEW" and the contact list with a first
// message (CC on); the client finds it in the store, opens it from the same listing's sheet and replies;
// the agent's sheet then shows the client, whose thread holds both messages on their sides; the agent
// deletes a message for both. Also: a client whose address holds "+", pushes of a new message and of a
// deleted discussion reaching an open thread, a reply the server refuses, a failed lookup behind a bubble,
// the tablet's thread pane, and the gallery pictures of the sheet and of a failed send.
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ChatCell.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/LeftChatBubbleTableViewCell.h"
#include "Veltmoor/People/RightChatBubbleTableViewCell.h"
#include "Veltmoor/People/SharingContactCell.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/DetailScreenTestBase.h"
#include "DiscussionScreenTest.h"
#include "support/StandInScreenTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>
#include "support/ScreenStands.h"
#include "support/PostedWork.h"
#include "SharingSheetBubbles.h"

namespace {

using platform::IndexPath;

using discussiontest::agentEmail;
using discussiontest::clientEmail;
using discussiontest::demoPassword;
using discussiontest::RecordingShell;

} // namespace

class DiscussionFlow : public discussiontest::DiscussionScreens
{
protected:
    // The listing's screen pushed on a stack, as the results open it.
    ListingTableViewController* openListing(const std::shared_ptr<Property>& listing,
        const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        navigation.reset();
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto* root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        auto* screen = Storyboard::Instantiate::PropertyInfoTableVC(root, listing);
        navigation->pushViewController(screen, false);
        testsupport::settle();
        return screen;
    }
    // Signed in as the demo client: the first of their discussions (none when the store does not load).
    std::shared_ptr<Conversation> clientsDiscussion()
    {
        signIn(clientEmail);
        if (!loadStore())
            return nullptr;
        return ConversationsManager::SharedManager().conversations()->first();
    }
    // Signed in as the demo client, a new discussion with the agent about a fresh listing, opened by
    // `text`; then the store loaded again. False when either did not come.
    bool clientStartsDiscussion(const QString& text)
    {
        signIn(clientEmail);
        std::shared_ptr<Conversation> started;
        APIClient::sharedClient().shareWithAgent(freshListing()->objectId(), text, agentEmail, true,
            [&](auto result) { started = result.isSuccess() ? result.value() : nullptr; });
        return testsupport::waitUntil([&] { return started != nullptr; }) && loadStore();
    }
    // The thread of a held discussion, pushed over the listing's screen on a device's screen.
    ChatViewController* openThread(const std::shared_ptr<Property>& listing, const std::shared_ptr<Conversation>& held,
        const platform::DeviceProfile& profile)
    {
        openListing(listing, profile);
        auto* chat = Storyboard::Instantiate::ChatVC(held);
        navigation->pushViewController(chat, false);
        testsupport::settle();
        return chat;
    }
    // "SEND WITHIN VELTMOOR" of the share menu, then the sheet once its bubbles have loaded.
    // The client picker the sheet's "new discussion" bubble opens, once its contacts came; `stack` is the
    // navigation it stands in.
    static VeltmoorUserListViewController* openClientPicker(SharingViewController* sheet, platform::NavigationController*& stack)
    {
        uitest::click(bubble(sheet, QString()));
        VeltmoorUserListViewController* list = nullptr;
        testsupport::waitUntil([&] {
            testsupport::settle();
            stack = qobject_cast<platform::NavigationController*>(sheet->presentedViewController());
            list = stack ? qobject_cast<VeltmoorUserListViewController*>(stack->viewControllers().value(0)) : nullptr;
            return list && list->didLoadContacts && !list->isWaitingForContacts;
        });
        return list && list->didLoadContacts ? list : nullptr;
    }
    // The picker's row of the client with that address.
    static std::optional<IndexPath> rowOfClient(VeltmoorUserListViewController* list, const QString& email)
    {
        for (int s = 0; s < list->clientsTable()->numberOfSections(); ++s)
            for (int r = 0; r < list->clientsTable()->numberOfRows(s); ++r)
                if (list->contactAt(IndexPath { s, r })->user && list->contactAt(IndexPath { s, r })->user->email() == email)
                    return IndexPath { s, r };
        return std::nullopt;
    }
    SharingViewController* openSheet(ListingTableViewController* screen, int bubbles)
    {
        AlertController* menu = screen->shareButtonTapped();
        testsupport::settle();
        EXPECT_TRUE(menu);
        if (!menu)
            return nullptr;
        // The menu goes, then its button acts, as a tap on it does.
        std::shared_ptr<AlertAction> send;
        for (const auto& action : menu->actions())
            if (action->title() == QStringLiteral("SEND WITHIN VELTMOOR"))
                send = action;
        EXPECT_TRUE(send && send->handler());
        if (!send || !send->handler())
            return nullptr;
        menu->platform::ViewController::dismiss(false);
        testsupport::settle();
        send->handler()(*send);
        SharingViewController* sheet = nullptr;
        testsupport::waitUntil([&] {
            testsupport::settle();
            sheet = nullptr;
            for (platform::ViewController* from : { static_cast<platform::ViewController*>(screen),
                     static_cast<platform::ViewController*>(navigation.get()) })
                if (!sheet)
                    sheet = qobject_cast<SharingViewController*>(from->presentedViewController());
            return sheet && sheet->contactCollectionView && sheet->contactCollectionView->numberOfItems(0) == bubbles;
        });
        EXPECT_TRUE(sheet) << "presented: " << (screen->presentedViewController() ? screen->presentedViewController()->metaObject()->className() : "none")
                           << " / " << (navigation->presentedViewController() ? navigation->presentedViewController()->metaObject()->className() : "none")
                           << " offline " << screen->currentlyOffline();
        if (sheet && sheet->contactCollectionView)
            EXPECT_EQ(sheet->contactCollectionView->numberOfItems(0), bubbles);
        return sheet;
    }
    static SharingContactCell* bubble(SharingViewController* sheet, const QString& email) { return sharingtest::bubble(sheet, email); }
    // The thread the sheet presented in a stack of its own, once it stands (it takes a click).
    static ChatViewController* presentedThread(SharingViewController* sheet)
    {
        return qobject_cast<ChatViewController*>(testsupport::waitForStandingScreen([sheet]() -> platform::ViewController* {
            auto* stack = qobject_cast<platform::NavigationController*>(sheet->presentedViewController());
            return stack ? qobject_cast<ChatViewController*>(stack->topViewController()) : nullptr;
        }));
    }
    static void typeAndSend(ChatViewController* chat, const QString& text)
    {
        uitest::click(chat->messageInputTextView.data());
        testsupport::settle();
        uitest::type(chat->messageInputTextView.data(), text);
        uitest::click(chat->sendButton.data());
        testsupport::settle();
    }
    static bool sent(ChatViewController* chat)
    {
        return testsupport::waitUntil([chat] {
            testsupport::settle();
            return !chat->sendingMessage();
        });
    }
    // (side, body) of every row, "R" for the user's own.
    static QStringList rows(ChatViewController* chat)
    {
        QStringList list;
        for (const auto& comment : chat->tableViewDataSourceArray())
            list << QString(comment->userIsOwner ? "R:" : "L:") + comment->body;
        return list;
    }
    AlertController* alert() const { return qobject_cast<AlertController*>(platform::ViewController::topMostViewController()); }
};

TEST_F(DiscussionFlow, AnAgentSharesAListingTheClientRepliesAndTheAgentDeletesForBoth)
{
    const auto listing = freshListing();
    const QString agentToken = signIn(agentEmail);
    ASSERT_TRUE(loadStore());

    // The agent: the sheet holds only "NEW"; "NEW" opens the contact list over it.
    ListingTableViewController* screen = openListing(listing);
    SharingViewController* sheet = openSheet(screen, 1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->mainTextLabel->text(), "DISCUSS WITH MY CLIENT");
    testsupport::saveToGallery(ui->window, "sharing-sheet-broker-phone.png");
    platform::NavigationController* contacts = nullptr;
    VeltmoorUserListViewController* list = openClientPicker(sheet, contacts);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->shareMode);
    const std::optional<IndexPath> clientRow = rowOfClient(list, clientEmail);
    ASSERT_TRUE(clientRow);
    list->clientsTable()->tapRow(*clientRow);
    ChatViewController* chat = nullptr;
    chat = testsupport::waitForStandingTop<ChatViewController>(contacts);
    ASSERT_TRUE(chat);
    // A new discussion: the CC bar, checked.
    EXPECT_FALSE(chat->conversation());
    EXPECT_FALSE(chat->ccContainer->isHiddenView());
    EXPECT_TRUE(chat->ccSender());
    typeAndSend(chat, "Thought of you for this one.");
    ASSERT_TRUE(sent(chat));
    ASSERT_TRUE(chat->conversation());
    EXPECT_TRUE(chat->ccContainer->isHiddenView());
    EXPECT_EQ(chat->messageInputTextView->text(), "");
    EXPECT_EQ(rows(chat), QStringList { "R:Thought of you for this one." });
    EXPECT_EQ(ConversationsManager::SharedManager().conversations()->first()->objectId(), chat->conversation()->objectId());
    const QString discussionId = chat->conversation()->objectId();

    // The client: the store holds it with the agent's message; the sheet's agent bubble opens it.
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    const PropertyMessageContext subject(listing);
    const auto held = ConversationsManager::SharedManager().conversationsForContext(&subject);
    ASSERT_EQ(held.size(), 1);
    ASSERT_TRUE(held.first()->comments);
    EXPECT_EQ(held.first()->comments->last()->body, "Thought of you for this one.");
    EXPECT_EQ(held.first()->read, false);
    screen = openListing(listing);
    sheet = openSheet(screen, 2);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->mainTextLabel->text(), "DISCUSS WITH MY AGENT");
    testsupport::saveToGallery(ui->window, "sharing-sheet-client-phone.png");
    uitest::click(bubble(sheet, agentEmail));
    chat = presentedThread(sheet);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(testsupport::waitUntil([&] { return chat->isViewLoaded() && chat->tableView->numberOfRows(0) > 0; }));
    EXPECT_EQ(chat->conversation()->objectId(), discussionId);
    EXPECT_EQ(rows(chat), QStringList { "L:Thought of you for this one." });
    typeAndSend(chat, "Could we see it on Saturday?");
    ASSERT_TRUE(sent(chat));
    EXPECT_EQ(rows(chat), (QStringList { "L:Thought of you for this one.", "R:Could we see it on Saturday?" }));
    // The accepted reply is the server's message, with its number.
    EXPECT_TRUE(chat->tableViewDataSourceArray().last()->id);

    // The agent: the client's bubble; after the pull-up reload, both messages on their sides in order.
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    screen = openListing(listing);
    sheet = openSheet(screen, 2);
    ASSERT_TRUE(sheet);
    uitest::click(bubble(sheet, clientEmail));
    chat = presentedThread(sheet);
    ASSERT_TRUE(chat);
    chat->refreshTableViewContent();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return chat->tableViewDataSourceArray().size() == 2;
    }));
    EXPECT_EQ(rows(chat), (QStringList { "R:Thought of you for this one.", "L:Could we see it on Saturday?" }));
    testsupport::saveToGallery(ui->window, "discussion-thread-shared-phone.png");

    // The agent deletes the own message: gone here and for the client.
    chat->promptToDeleteMessageAtIndexPath(IndexPath { 0, 0 });
    testsupport::settle();
    ASSERT_TRUE(alert());
    screentest::runAction(alert(), "YES");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return chat->tableViewDataSourceArray().size() == 1;
    }));
    EXPECT_EQ(rows(chat), QStringList { "L:Could we see it on Saturday?" });
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    const auto after = ConversationsManager::SharedManager().conversationsFilteredByContact(ShortContact(clientEmail, "", ""));
    for (const auto& conversation : after)
        if (conversation->objectId() == discussionId)
            for (const auto& comment : conversation->comments.value_or(QList<std::shared_ptr<Comment>>()))
                EXPECT_NE(comment->body, "Thought of you for this one.");
    Q_UNUSED(agentToken);
}

// On the phone, a discussion started from the listing's share sheet (NEW, a client chosen in the picker, a
// message sent, each through the window): the bar's Back, clicked through the window, leads back to the
// listing with the sheet and the picker gone, not to the picker. So does the Back of one started and left
// without a message.
TEST_F(DiscussionFlow, BackFromADiscussionStartedFromTheShareSheetLeadsToTheListing)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    for (const bool send : { true, false }) {
        SCOPED_TRACE(send ? "a message sent" : "none sent");
        const auto listing = freshListing();
        ListingTableViewController* screen = openListing(listing);
        SharingViewController* sheet = openSheet(screen, 1);
        ASSERT_TRUE(sheet);
        platform::NavigationController* contacts = nullptr;
        VeltmoorUserListViewController* list = openClientPicker(sheet, contacts);
        ASSERT_TRUE(list);
        const std::optional<IndexPath> clientRow = rowOfClient(list, clientEmail);
        ASSERT_TRUE(clientRow);
        list->clientsTable()->scrollToRow(*clientRow, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle();
        platform::TableViewCell* row = list->clientsTable()->cellForRow(*clientRow);
        ASSERT_TRUE(row);
        uitest::click(row);
        ChatViewController* chat = testsupport::waitForStandingTop<ChatViewController>(contacts);
        ASSERT_TRUE(chat);
        if (send) {
            typeAndSend(chat, "Back to the listing after this.");
            ASSERT_TRUE(sent(chat));
        }
        platform::View* back = contacts->navigationBar()->backButtonView();
        ASSERT_TRUE(back && back->isVisible());
        uitest::click(back);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return navigation->topViewController() == screen && !screen->presentedViewController()
                && !navigation->presentedViewController();
        })) << "the top: " << (navigation->topViewController() ? navigation->topViewController()->metaObject()->className() : "none")
            << (screen->presentedViewController() ? ", the listing presents " : "")
            << (screen->presentedViewController() ? screen->presentedViewController()->metaObject()->className() : "");
        EXPECT_FALSE(screen->isDimmed);
    }
}

TEST_F(DiscussionFlow, AMessageDeletedWhileTheDiscussionsReloadLeavesTheReloadedThread)
{
    ASSERT_TRUE(clientStartsDiscussion("Keep this one"));
    const auto& store = ConversationsManager::SharedManager();
    const auto held = store.conversations()->first();
    openListing(freshListing(), platform::DeviceProfile::tablet());
    auto* chat = Storyboard::Instantiate::ChatVC(held);
    navigation->pushViewController(chat, false);
    testsupport::settle();
    typeAndSend(chat, "Delete me");
    ASSERT_TRUE(sent(chat));
    const int row = int(chat->tableViewDataSourceArray().size()) - 1;
    const std::optional<qint64> id = chat->tableViewDataSourceArray().last()->id;
    ASSERT_TRUE(id);

    // YES; the deletion's answer is held while the discussions load again and the tablet's pane hands
    // the thread the store's new record of the same discussion, which still holds the message.
    server->setFault("/api/comments/" + QString::number(*id), QJsonObject { { "delay_ms", 30000 } });
    chat->promptToDeleteMessageAtIndexPath(IndexPath { 0, row });
    testsupport::settle();
    ASSERT_TRUE(alert());
    screentest::runAction(alert(), "YES");
    ASSERT_TRUE(loadStore());
    std::shared_ptr<Conversation> reloaded;
    for (const auto& discussion : *store.conversations())
        if (discussion->objectId() == held->objectId())
            reloaded = discussion;
    ASSERT_TRUE(reloaded);
    ASSERT_NE(reloaded, chat->conversation());
    chat->updateForConversation(reloaded, true);
    testsupport::settle();
    EXPECT_EQ(rows(chat).filter("R:Delete me").size(), 1);

    // The answer comes: the message leaves the thread on screen and the store's discussion.
    server->clearFaults();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return rows(chat).filter("R:Delete me").isEmpty();
    })) << rows(chat).join(" | ").toStdString();
    EXPECT_EQ(chat->tableView->numberOfRows(0), chat->tableViewDataSourceArray().size());
    EXPECT_EQ(rows(chat).filter("R:Keep this one").size(), 1);
    EXPECT_FALSE(alert());
    for (const auto& discussion : *store.conversations())
        if (discussion->objectId() == held->objectId())
            for (const auto& comment : discussion->comments.value_or(QList<std::shared_ptr<Comment>>()))
                EXPECT_NE(comment->body, "Delete me");

    // The thread is left before the answer and the discussions load again meanwhile: the store keeps
    // its newer record, without the message.
    typeAndSend(chat, "Delete me too");
    ASSERT_TRUE(sent(chat));
    const std::optional<qint64> second = chat->tableViewDataSourceArray().last()->id;
    ASSERT_TRUE(second);
    server->setFault("/api/comments/" + QString::number(*second), QJsonObject { { "delay_ms", 30000 } });
    chat->promptToDeleteMessageAtIndexPath(IndexPath { 0, int(chat->tableViewDataSourceArray().size()) - 1 });
    testsupport::settle();
    ASSERT_TRUE(alert());
    screentest::runAction(alert(), "YES");
    QPointer<ChatViewController> left(chat);
    navigation->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return left.isNull();
    }));
    ASSERT_TRUE(loadStore());
    auto storedRecord = [&] {
        for (const auto& discussion : *store.conversations())
            if (discussion->objectId() == held->objectId())
                return discussion;
        return std::shared_ptr<Conversation>();
    };
    const std::shared_ptr<Conversation> newer = storedRecord();
    ASSERT_TRUE(newer);
    server->clearFaults();
    auto holds = [](const std::shared_ptr<Conversation>& discussion, const QString& body) {
        const auto comments = discussion->comments.value_or(QList<std::shared_ptr<Comment>>());
        return std::any_of(comments.begin(), comments.end(), [&](const auto& comment) { return comment->body == body; });
    };
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return storedRecord() && !holds(storedRecord(), "Delete me too");
    }));
    EXPECT_TRUE(storedRecord() == newer) << "the store keeps the record the reload brought";
    EXPECT_TRUE(holds(storedRecord(), "Keep this one"));
}

TEST_F(DiscussionFlow, AClientAddressWithAPlusIsFoundBehindItsBubble)
{
    const auto listing = freshListing();
    const QString plus = QStringLiteral("casey+home@example.com");
    server->createUser({ { "email", plus }, { "role", "user" }, { "first_name", "Casey" }, { "last_name", "Home" } });
    signIn(agentEmail);
    bool added = false;
    APIClient::sharedClient().addClient(plus, "Casey Home", "", 0, false, [&](auto result) { added = result.isSuccess(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return added; }));
    bool shared = false;
    APIClient::sharedClient().shareWithClient(listing->objectId(), UserManager::sharedManager().currentUser()->objectId(),
        "For your weekend list", plus, false, true, false, [&](auto result) { shared = result.isSuccess(); });
    ASSERT_TRUE(testsupport::waitUntil([&] { return shared; }));
    ListingTableViewController* screen = openListing(listing);
    SharingViewController* sheet = openSheet(screen, 2);
    ASSERT_TRUE(sheet);
    uitest::click(bubble(sheet, plus));
    ChatViewController* chat = presentedThread(sheet);
    ASSERT_TRUE(chat);
    // The discussion with that person, not a new one.
    ASSERT_TRUE(chat->conversation());
    EXPECT_EQ(chat->chatPartner->email, plus);
    EXPECT_EQ(rows(chat), QStringList { "R:For your weekend list" });
}

// A discussion opened by a road that looks it up itself is read, for the agent and for the client alike: on
// the service, and in the store the inbox draws its unread dots from. The roads: the sharing sheet's bubble
// (SEND WITHIN VELTMOOR, then the other side's bubble) and the contact list's row in share mode (the sheet's
// NEW, then the other side's row).
TEST_F(DiscussionFlow, EveryRoadThatLooksADiscussionUpMarksItReadForEitherRole)
{
    auto readFor = [&](const QString& token, qint64 listing) -> std::optional<bool> {
        const auto answer = server->request("GET", "/api/notifications.json?sent=both", {}, { { "authorization", token.toUtf8() } });
        for (const QJsonValue& n : answer.json().value("notifications").toArray())
            if (n.toObject().value("content").toInteger() == listing)
                return n.toObject().value("read").toBool();
        return std::nullopt;
    };
    for (const auto& [asClient, bySheet] : { std::pair { true, true }, std::pair { false, true }, std::pair { true, false },
             std::pair { false, false } }) {
        SCOPED_TRACE(std::string(asClient ? "client" : "agent") + (bySheet ? ", sheet's bubble" : ", contact list's row"));
        const auto listing = freshListing();
        const qint64 id = listing->objectId().toLongLong();
        // The agent shares the listing; the client answers: each side has had a message it has not read.
        const QString agentToken = signIn(agentEmail);
        std::shared_ptr<Conversation> started;
        APIClient::sharedClient().shareWithClient(listing->objectId(), UserManager::sharedManager().currentUser()->objectId(),
            "Worth a look", clientEmail, false, true, false, [&](auto result) { started = result.isSuccess() ? result.value() : nullptr; });
        ASSERT_TRUE(testsupport::waitUntil([&] { return started != nullptr; }));
        const QString clientToken = signIn(clientEmail);
        if (!asClient) {
            const auto answered = server->request("POST", "/api/comments",
                QJsonDocument(QJsonObject { { "body", "Is it still available?" }, { "commentable_id", started->objectId() },
                                  { "commentable_type", "Notification" } })
                    .toJson(),
                { { "authorization", clientToken.toUtf8() }, { "content-type", "application/json" } });
            ASSERT_LT(answered.status, 300) << answered.body.toStdString();
            signIn(agentEmail);
        }
        const QString token = asClient ? clientToken : agentToken;
        ASSERT_EQ(readFor(token, id), false);
        ASSERT_TRUE(loadStore());
        ListingTableViewController* screen = openListing(listing);
        const QString partner = asClient ? agentEmail : clientEmail;
        ChatViewController* chat = nullptr;
        if (bySheet) {
            SharingViewController* sheet = openSheet(screen, 2);
            ASSERT_TRUE(sheet);
            uitest::click(bubble(sheet, partner));
            chat = presentedThread(sheet);
        } else {
            platform::NavigationController* contacts = Storyboard::Instantiate::ContactsVC();
            ASSERT_TRUE(contacts);
            auto* list = qobject_cast<VeltmoorUserListViewController*>(contacts->viewControllers().value(0));
            ASSERT_TRUE(list);
            list->shareMode = true;
            list->context = std::make_shared<PropertyMessageContext>(listing);
            navigation->present(contacts, false);
            UserListTableViewCell* row = nullptr;
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                row = nullptr;
                platform::TableView* table = list->clientsTable();
                for (int sct = 0; table && sct < table->numberOfSections() && !row; ++sct)
                    for (int r = 0; r < table->numberOfRows(sct) && !row; ++r)
                        if (const auto contact = list->contactAt(IndexPath { sct, r }); contact && contact->user
                            && contact->user->email() == partner)
                            row = qobject_cast<UserListTableViewCell*>(table->cellForRow(IndexPath { sct, r }));
                return row != nullptr;
            }));
            uitest::click(row);
            ASSERT_TRUE(testsupport::waitUntil([&] {
                testsupport::settle();
                chat = qobject_cast<ChatViewController*>(contacts->topViewController());
                return chat != nullptr && chat->isAppeared();
            }));
        }
        ASSERT_TRUE(chat);
        ASSERT_TRUE(chat->conversation());
        // The thread draws its message: its table rests within its content, the bubble on the window.
        {
            testsupport::settle();
            chat->tableView->layoutIfNeeded();
            EXPECT_LE(chat->tableView->contentOffset().y(), chat->tableView->maximumContentOffset().y());
            QStringList drawn;
            for (int r = 0; r < chat->tableView->numberOfRows(0); ++r)
                if (auto* cell = dynamic_cast<ChatCell*>(chat->tableView->cellForRow(IndexPath { 0, r }));
                    cell && cell->messageContentLabel && !cell->visibleRegion().isEmpty())
                    drawn << cell->messageContentLabel->text();
            EXPECT_FALSE(drawn.isEmpty()) << "the thread shows none of its messages";
        }
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return readFor(token, id) == true;
        })) << "still unread on the service";
        EXPECT_TRUE(chat->conversation()->read.value_or(false));
        // The inbox reads the store: its record of the discussion is read too, before any reload.
        std::shared_ptr<Conversation> held;
        for (const auto& record : ConversationsManager::SharedManager().conversations().value_or(QList<std::shared_ptr<Conversation>>()))
            if (record->objectId() == chat->conversation()->objectId())
                held = record;
        ASSERT_TRUE(held);
        EXPECT_TRUE(held->read.value_or(false)) << "the inbox still shows it unread";
        if (navigation->presentedViewController())
            navigation->presentedViewController()->dismiss(false);
        testsupport::settle();
        navigation.reset();
        ui.reset();
    }
}

TEST_F(DiscussionFlow, PushesOfANewMessageAndOfADeletedDiscussionReachTheOpenThread)
{
    const auto listing = freshListing();
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    std::shared_ptr<Conversation> started;
    APIClient::sharedClient().shareWithClient(listing->objectId(), UserManager::sharedManager().currentUser()->objectId(),
        "Here it is", clientEmail, false, true, false, [&](auto result) { started = result.isSuccess() ? result.value() : nullptr; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return started != nullptr; }));
    ASSERT_TRUE(loadStore());
    std::shared_ptr<Conversation> held;
    for (const auto& conversation : *ConversationsManager::SharedManager().conversations())
        if (conversation->objectId() == started->objectId())
            held = conversation;
    ASSERT_TRUE(held);

    ListingTableViewController* screen = openListing(listing);
    auto* chat = Storyboard::Instantiate::ChatVC(held);
    navigation->pushViewController(chat, false);
    testsupport::settle();
    ASSERT_EQ(chat->tableView->numberOfRows(0), 1);

    // The client answers on the service; the push (code 1) brings it in.
    const QString clientToken = [&] {
        const QJsonObject body { { "user", QJsonObject { { "email", clientEmail }, { "password", demoPassword } } } };
        return server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
    }();
    const QJsonObject reply { { "body", "On my way" }, { "commentable_id", held->objectId() }, { "commentable_type", "Notification" } };
    ASSERT_EQ(server->request("POST", "/api/comments", QJsonDocument(reply).toJson(), { { "authorization", clientToken.toUtf8() } }).status, 200);
    PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "1" }, { "Data", held->objectId() } });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return chat->tableView->numberOfRows(0) == 2;
    }));
    EXPECT_EQ(rows(chat), (QStringList { "R:Here it is", "L:On my way" }));

    // The discussion deleted elsewhere (code 3): the thread leaves, once.
    PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "3" }, { "Data", held->objectId() } });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() == screen;
    }));
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

TEST_F(DiscussionFlow, ARefusedReplyPutsItsTextBackAndTellsWhy)
{
    const auto listing = freshListing();
    const auto held = clientsDiscussion();
    ASSERT_TRUE(held);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        auto* chat = openThread(listing, held, profile);
        const int before = chat->tableView->numberOfRows(0);
        // The thread's own load is in first: the reply alone is held.
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        server->holdAnswers("/api/comments", QJsonObject { { "status", 500 } });
        chat->messageInputTextView->setText("Is the price firm?");
        chat->sendButtonTapped();
        EXPECT_TRUE(chat->sendingMessage());
        // Typed while the request is out: it stays, after the failed text on its own line.
        chat->messageInputTextView->setText("Also, parking?");
        ASSERT_TRUE(server->waitUntilHeld("/api/comments"));
        server->liftFault("/api/comments");
        ASSERT_TRUE(sent(chat));
        EXPECT_EQ(chat->tableView->numberOfRows(0), before);
        EXPECT_EQ(chat->messageInputTextView->text(), "Is the price firm?\nAlso, parking?");
        ASSERT_TRUE(alert());
        EXPECT_EQ(alert()->alertTitle().value_or("").toUpper(), "SOMETHING WENT WRONG!");
        testsupport::saveToGallery(ui->window,
            QString("discussion-thread-send-failed-") + (DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet") + ".png");
        alert()->platform::ViewController::dismiss(false);
        server->clearFaults();
        // Sending again works.
        chat->messageInputTextView->setText("Is the price firm?");
        chat->sendButtonTapped();
        ASSERT_TRUE(sent(chat));
        EXPECT_EQ(chat->tableView->numberOfRows(0), before + 1);
        EXPECT_TRUE(chat->tableViewDataSourceArray().last()->id);
    }
}

// A reply of nothing but spaces and line breaks is the empty reply it looks like: nothing goes to the
// service, nothing is told, and the last bubble keeps its face. A reply refused as a request the app built
// wrong (400) is told in the app's words, never the service's own text of it, and the bubble before it takes
// its face back.
TEST_F(DiscussionFlow, ABlankReplyIsNotSentAndARefusalShowsNoTextOfTheService)
{
    const auto listing = freshListing();
    const auto held = clientsDiscussion();
    ASSERT_TRUE(held);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        auto* chat = openThread(listing, held, profile);
        const bool tablet = !DeviceManager::sharedInstance().iPhone();
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        const QStringList before = rows(chat);
        ASSERT_FALSE(before.isEmpty());
        const int last = int(before.size()) - 1;
        auto lastFace = [&] {
            chat->tableView->scrollToRow(IndexPath { 0, last }, platform::TableView::ScrollPosition::bottom, false);
            testsupport::settle();
            auto* cell = dynamic_cast<ChatCell*>(chat->tableView->cellForRow(IndexPath { 0, last }));
            return cell && !cell->userIcon->isHiddenView() && cell->userIcon->alpha() == 1.0;
        };
        // The tablet shows the faces beside the last bubble of a run; the phone shows none.
        EXPECT_EQ(lastFace(), tablet);

        for (const QString& blank : { QStringLiteral("   "), QStringLiteral(" \n\t ") }) {
            chat->messageInputTextView->setText(blank);
            chat->textViewDidChange(chat->messageInputTextView);
            uitest::click(chat->sendButton.data());
            testsupport::settle();
            EXPECT_FALSE(chat->sendingMessage());
            EXPECT_FALSE(alert());
            EXPECT_EQ(rows(chat), before);
            EXPECT_EQ(lastFace(), tablet);
            // The blanks go with the refusal: what is typed next does not start with them.
            EXPECT_EQ(chat->messageInputTextView->text(), QString());
        }

        server->setFault("/api/comments", QJsonObject { { "status", 400 } });
        uitest::click(chat->messageInputTextView.data());
        uitest::type(chat->messageInputTextView.data(), "   ");
        uitest::click(chat->sendButton.data());
        testsupport::settle();
        EXPECT_EQ(chat->messageInputTextView->text(), QString());
        uitest::click(chat->messageInputTextView.data());
        uitest::type(chat->messageInputTextView.data(), "Is the price firm?");
        EXPECT_EQ(chat->messageInputTextView->text(), "Is the price firm?");
        uitest::click(chat->sendButton.data());
        ASSERT_TRUE(sent(chat));
        // The refused text comes back as it went: without the blanks refused before it.
        EXPECT_EQ(chat->messageInputTextView->text(), "Is the price firm?");
        ASSERT_TRUE(alert());
        const QString told = alert()->alertTitle().value_or("") + "\n" + alert()->message().value_or("");
        EXPECT_FALSE(told.contains("Bad Request", Qt::CaseInsensitive)) << told.toStdString();
        EXPECT_EQ(alert()->message().value_or("").toUpper(), "PLEASE CHECK YOUR CONNECTION AND TRY AGAIN");
        alert()->platform::ViewController::dismiss(false);
        server->clearFaults();
        testsupport::settle();
        EXPECT_EQ(rows(chat), before);
        EXPECT_EQ(lastFace(), tablet);
        chat->messageInputTextView->setText(QString());
    }
}

// The reply from the keyboard, in the window, on both devices: Shift+Return starts a new line, Return sends
// what was typed, both lines (the service numbers it), the caret staying for the next reply, which keypad
// Enter sends; Return in an empty reply sends nothing. Before, Return ended the editing and sent nothing,
// and on the phone the line typed after it went nowhere.
TEST_F(DiscussionFlow, ReturnSendsTheReplyAndShiftReturnStartsALine)
{
    const auto listing = freshListing();
    const auto held = clientsDiscussion();
    ASSERT_TRUE(held);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        auto* chat = openThread(listing, held, profile);
        SCOPED_TRACE(DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet");
        QWindow* window = uitest::windowHandleOf(chat->messageInputTextView.data());
        auto key = [window](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(window, k, modifiers);
            testsupport::settle();
        };
        const auto lastRow = [chat] {
            const QStringList all = rows(chat);
            return all.isEmpty() ? QString() : all.last();
        };
        const auto numbered = [chat] {
            const auto comments = chat->tableViewDataSourceArray();
            return !comments.isEmpty() && comments.last()->id.has_value();
        };
        uitest::click(chat->messageInputTextView.data());
        testsupport::settle();
        const QStringList before = rows(chat);
        key(Qt::Key_Return);
        EXPECT_FALSE(chat->sendingMessage());
        EXPECT_EQ(rows(chat), before) << "an empty reply sends nothing";

        uitest::type(chat->messageInputTextView.data(), QStringLiteral("Perhaps 3 percent."));
        key(Qt::Key_Return, Qt::ShiftModifier);
        uitest::type(chat->messageInputTextView.data(), QStringLiteral("I will ask the landlord."));
        ASSERT_EQ(chat->messageInputTextView->text(), QStringLiteral("Perhaps 3 percent.\nI will ask the landlord."));
        key(Qt::Key_Return);
        ASSERT_TRUE(sent(chat));
        EXPECT_EQ(lastRow(), QStringLiteral("R:Perhaps 3 percent.\nI will ask the landlord."));
        EXPECT_TRUE(numbered()) << "the service took it";
        EXPECT_EQ(chat->messageInputTextView->text(), QString());

        uitest::type(chat->messageInputTextView.data(), QStringLiteral("Thanks"));
        EXPECT_EQ(chat->messageInputTextView->text(), QStringLiteral("Thanks")) << "the caret stayed in the reply";
        key(Qt::Key_Enter, Qt::KeypadModifier);
        ASSERT_TRUE(sent(chat));
        EXPECT_EQ(lastRow(), QStringLiteral("R:Thanks"));
        EXPECT_TRUE(numbered());
    }
}

// A reply whose answer comes once the user has left its thread: accepted, the store hears of it as from
// an open thread (the discussion first, its last message the reply, "DidAddConversation"); refused, the
// user is told and the text waits in the thread's input when it is opened again. On the tablet the thread
// pane pointed at another discussion meanwhile takes no part: neither the text nor the failure is its.
TEST_F(DiscussionFlow, AReplyAnsweredAfterItsThreadWasLeftStillCounts)
{
    // A second discussion, so that the replied one is not first in the store.
    ASSERT_TRUE(clientStartsDiscussion("Another one"));
    const auto& store = ConversationsManager::SharedManager();
    ASSERT_GE(store.conversations()->size(), 2);
    const auto held = store.conversations()->last();
    const auto other = store.conversations()->first();
    int added = 0;
    const platform::ObserverToken observer = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::DidAddConversation, [&](const platform::Notification&) { ++added; });
    auto openThread = [&](const std::shared_ptr<Conversation>& conversation) {
        auto* chat = Storyboard::Instantiate::ChatVC(conversation);
        navigation->pushViewController(chat, false);
        testsupport::settle();
        return QPointer<ChatViewController>(chat);
    };
    auto leave = [&](QPointer<ChatViewController> chat) {
        navigation->popViewController(false);
        return testsupport::waitUntil([&] {
            testsupport::settle();
            return chat.isNull();
        });
    };
    openListing(freshListing());

    // Accepted after the thread was left.
    QPointer<ChatViewController> chat = openThread(held);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    server->holdAnswers("/api/comments");
    typeAndSend(chat, "Late but there");
    ASSERT_TRUE(chat->sendingMessage());
    ASSERT_TRUE(leave(chat));
    ASSERT_TRUE(server->waitUntilHeld("/api/comments"));
    server->liftFault("/api/comments");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return store.conversations()->first()->objectId() == held->objectId();
    }));
    EXPECT_GE(added, 1);
    const auto first = store.conversations()->first();
    ASSERT_TRUE(first->comments && !first->comments->isEmpty());
    EXPECT_EQ(first->comments->last()->body, "Late but there");
    EXPECT_TRUE(first->comments->last()->id);
    EXPECT_FALSE(alert());

    // Refused after the thread was left: said, and the text is back when the thread opens again.
    chat = openThread(other);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    server->holdAnswers("/api/comments", QJsonObject { { "status", 500 } });
    typeAndSend(chat, "Lost on the way?");
    ASSERT_TRUE(leave(chat));
    ASSERT_TRUE(server->waitUntilHeld("/api/comments"));
    server->liftFault("/api/comments");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_EQ(alert()->alertTitle().value_or("").toUpper(), "SOMETHING WENT WRONG!");
    alert()->platform::ViewController::dismiss(false);
    testsupport::settle();
    server->clearFaults();
    chat = openThread(other);
    EXPECT_EQ(chat->messageInputTextView->text(), "Lost on the way?");
    EXPECT_EQ(rows(chat).filter("Lost on the way?").size(), 0);
    chat->messageInputTextView->setText(QString());
    ASSERT_TRUE(leave(chat));

    // The tablet's pane pointed at another discussion while the reply was out.
    openListing(freshListing(), platform::DeviceProfile::tablet());
    chat = openThread(held);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    server->holdAnswers("/api/comments", QJsonObject { { "status", 500 } });
    typeAndSend(chat, "Meant for the first");
    ASSERT_TRUE(chat->sendingMessage());
    // The reply is held before the pane turns to the other discussion.
    ASSERT_TRUE(server->waitUntilHeld("/api/comments"));
    chat->updateForConversation(other, true);
    testsupport::settle();
    server->liftFault("/api/comments");
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() != nullptr;
    }));
    EXPECT_FALSE(chat->sendingMessage());
    EXPECT_EQ(chat->messageInputTextView->text(), "");
    alert()->platform::ViewController::dismiss(false);
    testsupport::settle();
    server->clearFaults();
    chat->updateForConversation(held, true);
    testsupport::settle();
    EXPECT_EQ(chat->messageInputTextView->text(), "Meant for the first");
}

TEST_F(DiscussionFlow, AFailedLookupBehindABubbleOpensNothingOnEitherDevice)
{
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    const auto held = ConversationsManager::SharedManager().conversationsForContext(nullptr);
    std::shared_ptr<Property> discussed;
    for (const auto& conversation : held)
        if (auto listing = std::dynamic_pointer_cast<Property>(conversation->subject))
            discussed = listing;
    ASSERT_TRUE(discussed);
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        RecordingShell shell;
        NavigationManager::sharedInstance().setContainer(&shell);
        ListingTableViewController* screen = openListing(discussed, profile);
        SharingViewController* sheet = openSheet(screen, 2);
        ASSERT_TRUE(sheet);
        if (!DeviceManager::sharedInstance().iPhone())
            testsupport::saveToGallery(ui->window, "sharing-sheet-client-tablet.png");
        server->setFault("/api/notifications.json", QJsonObject { { "status", 500 } });
        uitest::click(bubble(sheet, agentEmail));
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        }));
        // The service answered and could not serve: its words, not the connection's.
        EXPECT_EQ(alert()->message().value_or("").toUpper(), Constants::serviceUnavailableMessage);
        EXPECT_FALSE(qobject_cast<platform::NavigationController*>(sheet->presentedViewController()));
        EXPECT_EQ(screen->presentedViewController(), sheet);
        alert()->platform::ViewController::dismiss(false);
        server->clearFaults();
        // Offline, a bubble says so at once.
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Offline);
        sheet->networkStatusChanged();
        uitest::click(bubble(sheet, agentEmail));
        testsupport::settle();
        ASSERT_TRUE(alert());
        alert()->platform::ViewController::dismiss(false);
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        NavigationManager::sharedInstance().cleanup();
    }
}

TEST_F(DiscussionFlow, TheAgentsSheetOnTheTablet)
{
    signIn(agentEmail);
    ASSERT_TRUE(loadStore());
    std::shared_ptr<Property> discussed;
    for (const auto& conversation : *ConversationsManager::SharedManager().conversations())
        if (auto listing = std::dynamic_pointer_cast<Property>(conversation->subject))
            discussed = listing;
    ASSERT_TRUE(discussed);
    RecordingShell shell;
    NavigationManager::sharedInstance().setContainer(&shell);
    ListingTableViewController* screen = openListing(discussed, platform::DeviceProfile::tablet());
    SharingViewController* sheet = openSheet(screen, 2);
    ASSERT_TRUE(sheet);
    testsupport::saveToGallery(ui->window, "sharing-sheet-broker-tablet.png");
    // "NEW" on the tablet: the sheet goes and the listing's own contact list takes the inspector.
    uitest::click(bubble(sheet, QString()));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shell.inspector != nullptr;
    }));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_FALSE(screen->isDim());
}
