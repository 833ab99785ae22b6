// The tablet's discussions state against the seeded stand-in, in the real shell, through the window: every
// road that opens it with a discussion chosen in the list (a listing's share sheet and its bubble, for a
// discussion loaded at start and for one started in this session; the inbox's own rows) shows that
// discussion's thread in the pane beside the list and marks it read, for the agent and for the client; a
// reload of the list keeps both as they are; a new discussion being written beside the list is never
// replaced by another thread when the list loads again; and a reply typed and not sent comes back by every way
// its thread is left, quitting asking about it meanwhile.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/iPadNavigationBar.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/ChatCell.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/SharingContactCell.h"
#include "Veltmoor/People/SharingViewController.h"
#include "Veltmoor/People/UserListTableViewCell.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationAnimator.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "TabletShellFixture.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "../People/SharingSheetBubbles.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;
using platform::IndexPath;

using tabletshell::agentEmail;
using tabletshell::buttonTitled;
using tabletshell::clientEmail;
using tabletshell::shownAlert;

} // namespace

class TabletDiscussionRoads : public tabletshell::HomeShellTest
{
protected:
    void SetUp() override
    {
        HomeShellTest::SetUp();
        ConversationsManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        HomeShellTest::TearDown();
        ConversationsManager::resetSharedForTesting();
    }

    // Signed in as the demo account, its discussions loaded as the app loads them at sign-in; its token.
    QString signIn(const QString& email)
    {
        UserManager::sharedManager().purgeCurrentUser();
        ConversationsManager::SharedManager().clearConversations();
        const QString token = signInDemo(email, tabletshell::demoPassword);
        ConversationsManager::SharedManager().refreshConversations();
        EXPECT_TRUE(waitFor([] { return ConversationsManager::SharedManager().conversationsLoaded(); }));
        return token;
    }
    // A session of the other side's own on the stand-in.
    QString tokenOf(const QString& email)
    {
        const QJsonObject body { { "user", QJsonObject { { "email", email }, { "password", tabletshell::demoPassword } } } };
        return server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
    }
    // A listing of the home list that neither demo account discusses yet, a new one at each call.
    std::shared_ptr<Property> undiscussedListing()
    {
        QSet<QString> discussed;
        for (const QString& email : { agentEmail, clientEmail }) {
            const auto answer = server->request(
                "GET", "/api/notifications.json?sent=both", {}, { { "authorization", tokenOf(email).toUtf8() } });
            for (const QJsonValue& n : answer.json().value("notifications").toArray())
                discussed << QString::number(n.toObject().value("content").toInteger());
        }
        // The home list as it first came: it loads again each time the shell goes home.
        if (m_homeListings.isEmpty())
            m_homeListings = homeList()->properties();
        for (const auto& listing : std::as_const(m_homeListings))
            if (!discussed.contains(listing->objectId()) && !m_used.contains(listing->objectId())) {
                m_used << listing->objectId();
                return listing;
            }
        ADD_FAILURE() << "every listing of the home list is discussed";
        return nullptr;
    }
    // The other side starts a discussion about the listing on the service, with a message the user has not read.
    void otherSideStarts(const QString& user, const std::shared_ptr<Property>& listing, const QString& text)
    {
        const bool agent = user == agentEmail;
        const QString token = tokenOf(agent ? clientEmail : agentEmail);
        const QJsonObject share = agent
            ? QJsonObject { { "broker_share", QJsonObject { { "clients", agentEmail }, { "message", text },
                              { "resources", QJsonArray { "listings," + listing->objectId() } } } } }
            : QJsonObject { { "broker_share", QJsonObject { { "clients", clientEmail }, { "message", text },
                              { "resources", QJsonArray { "listings, " + listing->objectId() } }, { "cc", "0" },
                              { "external_link", "0" } } } };
        const auto answer = server->request("POST", agent ? "/share_with_agent" : "/api/v2/share_with_client",
            QJsonDocument(share).toJson(), { { "authorization", token.toUtf8() }, { "content-type", "application/json" } });
        ASSERT_LT(answer.status, 300) << answer.body.toStdString();
    }
    std::optional<bool> readOnTheService(const QString& token, const std::shared_ptr<Property>& listing)
    {
        const auto answer = server->request("GET", "/api/notifications.json?sent=both", {}, { { "authorization", token.toUtf8() } });
        for (const QJsonValue& n : answer.json().value("notifications").toArray())
            if (QString::number(n.toObject().value("content").toInteger()) == listing->objectId())
                return n.toObject().value("read").toBool();
        return std::nullopt;
    }

    // A click through the window once the widget can take it: nothing slides under it, no question over it.
    void tap(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        ASSERT_TRUE(waitFor([widget] { return !ZarHUD::sharedHUD().isVisible() && !platform::transitionTiming::isSliding(widget); }));
        uitest::click(widget);
        testsupport::settle({ .advanceMs = 300 });
    }
    void tapAlertButton(const QString& title)
    {
        QAbstractButton* button = nullptr;
        ASSERT_TRUE(waitFor([&] {
            AlertController* alert = shownAlert();
            button = alert ? buttonTitled(alert, title) : nullptr;
            return button && !platform::transitionTiming::isSliding(button);
        })) << "no alert with " << title.toStdString();
        uitest::click(button);
        testsupport::settle({ .advanceMs = 800 });
    }

    ListingTableViewController* openListing(const std::shared_ptr<Property>& listing)
    {
        navigation().willNavigateToProperty(listing, false);
        platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::MapAnimationDidComplete);
        ListingTableViewController* detail = nullptr;
        EXPECT_TRUE(waitFor([&] {
            detail = qobject_cast<ListingTableViewController*>(container->inspectorViewController());
            return detail && detail->shareButton && testsupport::waitUntilStands(detail, 50);
        }));
        testsupport::settle({ .advanceMs = 1500 });
        return detail;
    }
    // The share button, SEND WITHIN VELTMOOR, and the sheet once it stands with its bubbles.
    SharingViewController* openSheet(ListingTableViewController* detail, int bubbles)
    {
        tap(detail->shareButton.data());
        tapAlertButton(QStringLiteral("SEND WITHIN VELTMOOR"));
        SharingViewController* sheet = nullptr;
        EXPECT_TRUE(waitFor([&] {
            sheet = nullptr;
            for (platform::ViewController* screen : platform::ViewController::allViewControllers())
                if (auto* found = qobject_cast<SharingViewController*>(screen); found && found->presentingViewController())
                    sheet = found;
            return sheet && sheet->contactCollectionView && sheet->contactCollectionView->numberOfItems(0) == bubbles
                && testsupport::waitUntilStands(sheet, 50);
        })) << "no sheet with " << bubbles << " bubbles";
        testsupport::settle({ .advanceMs = 1500 });
        return sheet;
    }
    static SharingContactCell* bubble(SharingViewController* sheet, const QString& email) { return sharingtest::bubble(sheet, email); }
    // The discussions list of the current discussions state, once it stands.
    MessagesViewController* inbox()
    {
        MessagesViewController* list = nullptr;
        EXPECT_TRUE(waitFor([&] {
            auto* stack = qobject_cast<platform::NavigationController*>(container->inspectorViewController());
            list = stack && navigation().currentState().type == NavigationManager::StateType::discussions
                ? qobject_cast<MessagesViewController*>(stack->viewControllers().value(0))
                : nullptr;
            return list && testsupport::waitUntilStands(list, 50);
        }));
        return list;
    }
    ChatViewController* thread() const { return qobject_cast<ChatViewController*>(container->leftPaneCurrentViewController()); }

    // NEW on the sheet, then the partner's row of the contact list in the inspector: the thread of a new
    // discussion beside the list, a message typed into it through the window.
    void startNewDiscussion(SharingViewController* sheet, const QString& partner, const QString& text)
    {
        tap(bubble(sheet, QString()));
        VeltmoorUserListViewController* list = nullptr;
        UserListTableViewCell* row = nullptr;
        ASSERT_TRUE(waitFor([&] {
            auto* stack = qobject_cast<platform::NavigationController*>(container->inspectorViewController());
            list = stack ? qobject_cast<VeltmoorUserListViewController*>(stack->viewControllers().value(0)) : nullptr;
            row = nullptr;
            platform::TableView* table = list ? list->clientsTable() : nullptr;
            for (int s = 0; table && s < table->numberOfSections() && !row; ++s)
                for (int r = 0; r < table->numberOfRows(s) && !row; ++r)
                    if (const auto contact = list->contactAt(IndexPath { s, r }); contact && contact->user && contact->user->email() == partner)
                        row = qobject_cast<UserListTableViewCell*>(table->cellForRow(IndexPath { s, r }));
            return row && testsupport::waitUntilStands(list, 50);
        })) << "no row for " << partner.toStdString();
        tap(row);
        ASSERT_TRUE(waitFor([&] {
            ChatViewController* chat = thread();
            return chat && chat->chatPartner && chat->chatPartner->email == partner && chat->messageInputTextView
                && testsupport::waitUntilStands(chat, 50);
        }));
        testsupport::settle({ .advanceMs = 1500 });
        tap(thread()->messageInputTextView.data());
        uitest::type(thread()->messageInputTextView.data(), text);
        testsupport::settle({ .advanceMs = 300 });
        ASSERT_EQ(thread()->messageInputTextView->text(), text);
    }

    // The list's chosen row and the pane beside it agree: the discussion about the listing shows in the
    // thread with the message, its row is the chosen one and shows no dot, and it is read on the device and
    // on the service.
    void expectThreadBesideTheList(const QString& token, const std::shared_ptr<Property>& listing, const QString& text)
    {
        MessagesViewController* list = inbox();
        ASSERT_TRUE(list);
        ChatViewController* chat = nullptr;
        ASSERT_TRUE(waitFor([&] {
            chat = thread();
            return chat && chat->conversation() && testsupport::waitUntilStands(chat, 50);
        })) << "the thread pane beside the list shows no discussion";
        // Whatever the opening still asks for has come, and the clock has run what it started.
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
        chat = thread();
        ASSERT_TRUE(chat && chat->conversation()) << "the thread pane lost its discussion";
        const std::shared_ptr<Conversation> shown = chat->conversation();
        const auto subject = std::dynamic_pointer_cast<Property>(shown->subject);
        ASSERT_TRUE(subject);
        EXPECT_EQ(subject->objectId(), listing->objectId());
        QStringList bodies;
        for (const auto& comment : chat->tableViewDataSourceArray())
            bodies << comment->body;
        EXPECT_TRUE(bodies.contains(text)) << bodies.join(" | ").toStdString();
        // And the pane draws it: a bubble of the thread's table on the window holds the message.
        QStringList drawn;
        chat->tableView->layoutIfNeeded();
        for (int r = 0; r < chat->tableView->numberOfRows(0); ++r)
            if (auto* cell = dynamic_cast<ChatCell*>(chat->tableView->cellForRow(IndexPath { 0, r }));
                cell && cell->isVisible() && cell->messageContentLabel && !cell->visibleRegion().isEmpty())
                drawn << cell->messageContentLabel->text();
        EXPECT_TRUE(drawn.contains(text)) << "the thread beside the list draws: " << drawn.join(" | ").toStdString()
                                          << " (" << chat->tableView->numberOfRows(0) << " rows; offset "
                                          << chat->tableView->contentOffset().y() << ", content " << chat->tableView->contentSize().height()
                                          << ", frame " << chat->tableView->frame().height() << ")";
        const std::optional<IndexPath> chosen = list->conversationsTable()->indexPathForSelectedRow();
        ASSERT_TRUE(chosen) << "no row chosen in the list";
        ASSERT_LT(chosen->row, list->displayedMessages.size());
        EXPECT_EQ(list->displayedMessages.at(chosen->row)->objectId(), shown->objectId()) << "the chosen row is another discussion";
        EXPECT_TRUE(list->selectedMessage && list->selectedMessage->objectId() == shown->objectId());
        auto* cell = qobject_cast<MessagesTableViewCell*>(list->conversationsTable()->cellForRow(*chosen));
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->unreadMarker->isHiddenView() || cell->unreadMarker->alpha() == 0.0) << "the chosen row shows its dot";
        EXPECT_TRUE(waitFor([&] { return readOnTheService(token, listing) == true; })) << "unread on the service";
    }
    // The list loaded again from the service (as a push or the panel's DISCUSSIONS loads it): the thread and
    // the chosen row stay as they are.
    void expectAReloadKeepsTheThread(const QString& token, const std::shared_ptr<Property>& listing, const QString& text)
    {
        const int loads = ConversationsManager::SharedManager().refreshCount();
        ConversationsManager::SharedManager().refreshConversations();
        ASSERT_GT(ConversationsManager::SharedManager().refreshCount(), loads);
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
        expectThreadBesideTheList(token, listing, text);
    }

    QSet<QString> m_used;
    QList<std::shared_ptr<Property>> m_homeListings;
};

// The roads that open the discussions with a discussion chosen, for each role: the share sheet's bubble of
// a discussion the other side started before the sign-in (loaded with the list), the bubble of a discussion
// the user started in this session (NEW, the partner, a message sent), and a row of the panel's DISCUSSIONS.
TEST_F(TabletDiscussionRoads, EveryRoadThatChoosesADiscussionShowsItsThreadBesideTheListForEitherRole)
{
    enum class Road { bubbleLoadedAtStart, bubbleStartedThisSession, inboxRow };
    const std::pair<Road, const char*> roads[] = {
        { Road::bubbleLoadedAtStart, "the sheet's bubble, a discussion loaded at start" },
        { Road::bubbleStartedThisSession, "the sheet's bubble, a discussion started in this session" },
        { Road::inboxRow, "a row of the panel's DISCUSSIONS" },
    };
    startHome();
    for (const QString& user : { agentEmail, clientEmail }) {
        for (const auto& [road, what] : roads) {
            SCOPED_TRACE(user.toStdString() + ": " + what);
            const std::shared_ptr<Property> listing = undiscussedListing();
            ASSERT_TRUE(listing);
            const QString partner = user == agentEmail ? clientEmail : agentEmail;
            const QString text = QStringLiteral("About %1, %2").arg(listing->objectId()).arg(int(road));
            if (road != Road::bubbleStartedThisSession)
                otherSideStarts(user, listing, text);
            const QString token = signIn(user);
            if (road == Road::bubbleStartedThisSession) {
                ListingTableViewController* detail = openListing(listing);
                ASSERT_TRUE(detail);
                SharingViewController* sheet = openSheet(detail, 1);
                ASSERT_TRUE(sheet);
                startNewDiscussion(sheet, partner, text);
                tap(thread()->sendButton.data());
                ASSERT_TRUE(waitFor([&] { return thread()->conversation() && !thread()->sendingMessage(); }));
            }
            if (road == Road::inboxRow) {
                navigation().shouldPresentDiscussionsInterface();
                MessagesViewController* list = inbox();
                ASSERT_TRUE(list);
                ASSERT_TRUE(waitFor([&] { return list->displayedMessages.size() >= 2; }));
                // The row of the listing's discussion, scrolled into view and clicked.
                qsizetype at = -1;
                ASSERT_TRUE(waitFor([&] {
                    at = -1;
                    for (qsizetype i = 0; i < list->displayedMessages.size(); ++i)
                        if (auto s = std::dynamic_pointer_cast<Property>(list->displayedMessages.at(i)->subject);
                            s && s->objectId() == listing->objectId())
                            at = i;
                    return at >= 0;
                }));
                list->conversationsTable()->scrollToRow(IndexPath { 0, int(at) }, platform::TableView::ScrollPosition::middle, false);
                testsupport::settle({ .advanceMs = 1500 });
                tap(list->conversationsTable()->cellForRow(IndexPath { 0, int(at) }));
            } else {
                ListingTableViewController* detail = openListing(listing);
                ASSERT_TRUE(detail);
                SharingViewController* sheet = openSheet(detail, 2);
                ASSERT_TRUE(sheet);
                tap(bubble(sheet, partner));
            }
            expectThreadBesideTheList(token, listing, text);
            expectAReloadKeepsTheThread(token, listing, text);
            if (road == Road::bubbleStartedThisSession)
                save(QStringLiteral("tablet-discussion-started-this-session-reopened-tablet.png"));
            navigation().willNavigateToDefaultState();
            testsupport::settle({ .advanceMs = 1500 });
        }
    }
}

// A new discussion being written beside the list (NEW, a client, a message typed, not yet sent) stays in
// the pane while the list loads again from the service, by a reload and by a push of a new message in
// another discussion: no other thread replaces it, the typed text stays, and no row is chosen.
TEST_F(TabletDiscussionRoads, ANewDiscussionBeingWrittenOutlastsEveryReloadOfTheList)
{
    startHome();
    const std::shared_ptr<Property> listing = undiscussedListing();
    ASSERT_TRUE(listing);
    // A discussion with the demo client about the listing, so that the list beside the new one is not empty;
    // the new one goes to another client of the agent's, who has none yet.
    otherSideStarts(agentEmail, listing, QStringLiteral("Did you see this one?"));
    const QString newcomer = QStringLiteral("nadia.second@example.com");
    server->createUser({ { "email", newcomer }, { "role", "user" }, { "first_name", "Nadia" }, { "last_name", "Second" } });
    signIn(agentEmail);
    std::optional<bool> added;
    APIClient::sharedClient().addClient(newcomer, "Nadia Second", "", 0, false, [&](auto result) { added = result.isSuccess(); });
    ASSERT_TRUE(waitFor([&] { return added.has_value(); }));
    ASSERT_TRUE(*added);
    ListingTableViewController* detail = openListing(listing);
    ASSERT_TRUE(detail);
    SharingViewController* sheet = openSheet(detail, 2);
    ASSERT_TRUE(sheet);
    const QString typed = QStringLiteral("Here is the one I meant");
    startNewDiscussion(sheet, newcomer, typed);
    MessagesViewController* list = inbox();
    ASSERT_TRUE(list);
    auto stillWriting = [&] {
        ChatViewController* chat = thread();
        ASSERT_TRUE(chat);
        EXPECT_FALSE(chat->conversation()) << "another thread replaced the new discussion";
        ASSERT_TRUE(chat->chatPartner);
        EXPECT_EQ(chat->chatPartner->email, newcomer);
        EXPECT_EQ(chat->messageInputTextView->text(), typed);
        EXPECT_FALSE(list->conversationsTable()->indexPathForSelectedRow()) << "a row is chosen beside the new discussion";
    };
    stillWriting();

    const int loads = ConversationsManager::SharedManager().refreshCount();
    ConversationsManager::SharedManager().refreshConversations();
    ASSERT_GT(ConversationsManager::SharedManager().refreshCount(), loads);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle({ .advanceMs = 1500 });
    {
        SCOPED_TRACE("the list loaded again");
        stillWriting();
    }
    ASSERT_FALSE(list->displayedMessages.isEmpty());
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::NewCommentForMessageViaPushNotification::Name,
        { { Constants::NotificationKey::NewCommentForMessageViaPushNotification::MessageID,
            list->displayedMessages.first()->objectId().toLongLong() } });
    testsupport::settle({ .advanceMs = 1500 });
    {
        SCOPED_TRACE("a push of a new message");
        stillWriting();
    }
}

// The panel's DISCUSSIONS opened before the list's first load came (a slow service at sign-in): the list shows
// no row, then the load fills it. No row is then chosen and no thread opens by itself: the discussion stays
// unread until the user's row opens it, and then its thread shows beside it, read.
TEST_F(TabletDiscussionRoads, DiscussionsOpenedBeforeTheirFirstLoadOpenNothingOnceItComes)
{
    startHome();
    const std::shared_ptr<Property> listing = undiscussedListing();
    ASSERT_TRUE(listing);
    const QString text = QStringLiteral("Sent while the list was loading");
    otherSideStarts(agentEmail, listing, text);
    UserManager::sharedManager().purgeCurrentUser();
    ConversationsManager::SharedManager().clearConversations();
    const QString token = signInDemo(agentEmail, tabletshell::demoPassword);
    server->setFault(QStringLiteral("/api/notifications.json"), QJsonObject { { "delay_ms", 60000 } });
    navigation().shouldPresentDiscussionsInterface();
    MessagesViewController* list = inbox();
    ASSERT_TRUE(list);
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_TRUE(list->displayedMessages.isEmpty());
    ASSERT_TRUE(thread());
    EXPECT_FALSE(thread()->conversation());
    server->clearFaults();
    ASSERT_TRUE(waitFor([] { return ConversationsManager::SharedManager().conversationsLoaded(); }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_FALSE(list->displayedMessages.isEmpty());
    auto first = std::dynamic_pointer_cast<Property>(list->displayedMessages.first()->subject);
    ASSERT_TRUE(first && first->objectId() == listing->objectId()) << "the newest discussion is not first";
    EXPECT_FALSE(thread()->conversation()) << "a discussion opened by itself";
    EXPECT_FALSE(list->conversationsTable()->indexPathForSelectedRow()) << "a row was chosen by itself";
    EXPECT_EQ(readOnTheService(token, listing), false) << "marked read though nobody opened it";
    tap(list->conversationsTable()->cellForRow(IndexPath { 0, 0 }));
    expectThreadBesideTheList(token, listing, text);
}

// The other side replies while the thread shows beside the list: when the list loads again (a push, the
// list appearing) the thread shows the reply before the discussion is marked read, and a tap on the open
// row loads the thread again; the read mark on the service follows what the thread shows.
TEST_F(TabletDiscussionRoads, TheOtherSidesReplyShowsInTheThreadBesideTheListBeforeItIsRead)
{
    startHome();
    const std::shared_ptr<Property> listing = undiscussedListing();
    ASSERT_TRUE(listing);
    otherSideStarts(agentEmail, listing, "Can we see it?");
    const QString token = signIn(agentEmail);
    const QString client = tokenOf(clientEmail);
    navigation().shouldPresentDiscussionsInterface();
    MessagesViewController* list = inbox();
    ASSERT_TRUE(list);
    auto rowOfListing = [&]() -> int {
        for (qsizetype i = 0; i < list->displayedMessages.size(); ++i)
            if (auto s = std::dynamic_pointer_cast<Property>(list->displayedMessages.at(i)->subject);
                s && s->objectId() == listing->objectId())
                return int(i);
        return -1;
    };
    ASSERT_TRUE(waitFor([&] { return rowOfListing() >= 0; }));
    list->conversationsTable()->scrollToRow(IndexPath { 0, rowOfListing() }, platform::TableView::ScrollPosition::middle, false);
    testsupport::settle({ .advanceMs = 1500 });
    tap(list->conversationsTable()->cellForRow(IndexPath { 0, rowOfListing() }));
    expectThreadBesideTheList(token, listing, "Can we see it?");
    const QString discussion = thread()->conversation()->objectId();
    auto clientWrites = [&](const QString& text) {
        const QJsonObject body { { "body", text }, { "commentable_id", discussion }, { "commentable_type", "Notification" } };
        ASSERT_EQ(server->request("POST", "/api/comments", QJsonDocument(body).toJson(),
                      { { "authorization", client.toUtf8() }, { "content-type", "application/json" } })
                      .status,
            200);
    };
    auto threadBodies = [&] {
        QStringList bodies;
        if (ChatViewController* chat = thread())
            for (const auto& comment : chat->tableViewDataSourceArray())
                bodies << comment->body;
        return bodies;
    };

    // The reply, then the list loaded again (as the push of the reply does): the row's last line and the
    // thread beside it both hold it, and it is read on the service only as the thread shows it.
    clientWrites("Saturday at ten?");
    ASSERT_EQ(readOnTheService(token, listing), false);
    PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "1" }, { "Data", discussion } });
    ASSERT_TRUE(waitFor([&] { return threadBodies().contains("Saturday at ten?"); }))
        << "the thread beside the list lacks the reply: " << threadBodies().join(" | ").toStdString();
    expectThreadBesideTheList(token, listing, "Saturday at ten?");

    // Another reply with no push and no load: a tap on the open row loads its thread again.
    clientWrites("Or Sunday.");
    const int at = rowOfListing();
    ASSERT_GE(at, 0);
    tap(list->conversationsTable()->cellForRow(IndexPath { 0, at }));
    ASSERT_TRUE(waitFor([&] { return threadBodies().contains("Or Sunday."); }))
        << "a tap on the open row did not load its thread: " << threadBodies().join(" | ").toStdString();
}

// A reply typed beside the list and not sent is never dropped by leaving its thread: another row chosen, then
// the discussion's own row again, shows it in its input; so does the discussions state left by the bar's back
// and opened again (a new thread screen then shows the discussion), and nothing asks on the way, since nothing
// goes. Before, the second opening's thread showed an empty input: the screen left behind the collapsed pane
// still held the text, and kept it for the discussion only after the new screen had looked.
TEST_F(TabletDiscussionRoads, AReplyTypedAndNotSentComesBackByEveryWayItsThreadIsLeft)
{
    startHome();
    const std::shared_ptr<Property> older = undiscussedListing();
    const std::shared_ptr<Property> newer = undiscussedListing();
    ASSERT_TRUE(older && newer);
    otherSideStarts(agentEmail, older, QStringLiteral("The older one"));
    otherSideStarts(agentEmail, newer, QStringLiteral("The newer one"));
    signIn(agentEmail);
    navigation().shouldPresentDiscussionsInterface();
    MessagesViewController* list = inbox();
    ASSERT_TRUE(list);
    auto rowOf = [&](const std::shared_ptr<Property>& listing) -> int {
        for (qsizetype i = 0; i < list->displayedMessages.size(); ++i)
            if (auto s = std::dynamic_pointer_cast<Property>(list->displayedMessages.at(i)->subject);
                s && s->objectId() == listing->objectId())
                return int(i);
        return -1;
    };
    auto shows = [&](const std::shared_ptr<Property>& listing) {
        return waitFor([&] {
            ChatViewController* chat = thread();
            auto s = chat && chat->conversation() ? std::dynamic_pointer_cast<Property>(chat->conversation()->subject) : nullptr;
            return s && s->objectId() == listing->objectId() && testsupport::waitUntilStands(chat, 50);
        });
    };
    auto choose = [&](const std::shared_ptr<Property>& listing) {
        ASSERT_TRUE(waitFor([&] { return rowOf(listing) >= 0; }));
        list->conversationsTable()->scrollToRow(IndexPath { 0, rowOf(listing) }, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle({ .advanceMs = 1500 });
        tap(list->conversationsTable()->cellForRow(IndexPath { 0, rowOf(listing) }));
        ASSERT_TRUE(shows(listing));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
    };
    // The newest discussion, chosen.
    choose(newer);
    const QString draft = QStringLiteral("Let me check the dates and");
    tap(thread()->messageInputTextView.data());
    uitest::type(thread()->messageInputTextView.data(), draft);
    testsupport::settle({ .advanceMs = 300 });
    ASSERT_EQ(thread()->messageInputTextView->text(), draft);

    {
        SCOPED_TRACE("another discussion chosen, then this one again");
        choose(older);
        EXPECT_FALSE(shownAlert()) << "leaving the thread asked";
        EXPECT_EQ(thread()->messageInputTextView->text(), QString()) << "the other discussion shows this one's text";
        // Nothing keeps the waiting reply past the app's end: Ctrl+Q asks first, and CANCEL keeps the app.
        QTest::keyClick(uitest::windowHandleOf(screen.get()), Qt::Key_Q, Qt::ControlModifier);
        testsupport::settle({ .advanceMs = 800 });
        ASSERT_TRUE(shownAlert()) << "the app quit over the waiting reply without a question";
        EXPECT_EQ(shownAlert()->alertTitle().value_or(QString()).toUpper(), QStringLiteral("DISCARD CHANGES?"));
        tapAlertButton(QStringLiteral("CANCEL"));
        EXPECT_TRUE(screen->isVisible()) << "CANCEL keeps the app";
        choose(newer);
        EXPECT_EQ(thread()->messageInputTextView->text(), draft);
    }
    {
        SCOPED_TRACE("the discussions left by the bar's back and opened again");
        ASSERT_TRUE(container->navigationBar() && container->navigationBar()->backButton());
        tap(container->navigationBar()->backButton());
        ASSERT_TRUE(waitFor([&] { return navigation().currentState().type != NavigationManager::StateType::discussions; }));
        testsupport::settle({ .advanceMs = 1500 });
        EXPECT_FALSE(shownAlert()) << "leaving the discussions asked";
        navigation().shouldPresentDiscussionsInterface();
        list = inbox();
        ASSERT_TRUE(list);
        choose(newer);
        EXPECT_EQ(thread()->messageInputTextView->text(), draft);
        // And it goes as typed.
        tap(thread()->sendButton.data());
        ASSERT_TRUE(waitFor([&] { return !thread()->sendingMessage() && thread()->messageInputTextView->text().isEmpty(); }));
        QStringList bodies;
        for (const auto& comment : thread()->tableViewDataSourceArray())
            bodies << comment->body;
        EXPECT_TRUE(bodies.contains(draft)) << bodies.join(" | ").toStdString();
    }
}

// Two people write to the agent at once: the app is signed in as the agent on the tablet, the stand-in acts as
// two of his clients through its API, as their own apps would, and the pushes the service sends reach the app's
// remote-notification path. What a push changes is what the screens show (rows, their last lines, their dots,
// the open thread's messages); never which discussion is open, its title, header and chosen row, where the
// keyboard's focus and caret are, what is typed, or what is marked read.
class TabletTwoPeople : public TabletDiscussionRoads
{
protected:
    struct Discussion
    {
        QString id;
        std::shared_ptr<Property> listing;
        QString clientToken;
    };
    // A second client of the agent's, with an account and a session of her own.
    QString secondClient()
    {
        static int made = 0;
        const QString email = QStringLiteral("bea.second%1@example.com").arg(++made);
        const auto bea = server->createUser({ { "email", email }, { "role", "user" }, { "first_name", "Bea" },
            { "last_name", "Second" }, { "password", tabletshell::demoPassword } });
        std::optional<bool> added;
        APIClient::sharedClient().addClient(email, "Bea Second", "", 0, false, [&](auto result) { added = result.isSuccess(); });
        EXPECT_TRUE(waitFor([&] { return added.has_value(); }));
        EXPECT_TRUE(added.value_or(false));
        m_secondEmail = email;
        return bea.token;
    }
    // The agent shares the listing with the client (from another device of his), and the client answers:
    // the discussion is unread for him.
    Discussion started(const QString& clientEmailAddress, const QString& clientToken, const QString& answer)
    {
        Discussion made { {}, undiscussedListing(), clientToken };
        EXPECT_TRUE(made.listing);
        if (!made.listing)
            return made;
        const QJsonObject share { { "broker_share", QJsonObject { { "clients", clientEmailAddress }, { "message", "Have a look" },
                                                        { "resources", QJsonArray { "listings, " + made.listing->objectId() } } } } };
        const auto shared = server->request("POST", "/api/v2/share_with_client", QJsonDocument(share).toJson(),
            { { "authorization", tokenOf(agentEmail).toUtf8() }, { "content-type", "application/json" } });
        EXPECT_EQ(shared.status, 200) << shared.body.toStdString();
        made.id = QString::number(shared.json().value("id").toInteger());
        writes(made, answer);
        return made;
    }
    void writes(const Discussion& discussion, const QString& text)
    {
        const QJsonObject body { { "body", text }, { "commentable_id", discussion.id }, { "commentable_type", "Notification" } };
        ASSERT_EQ(server->request("POST", "/api/comments", QJsonDocument(body).toJson(),
                      { { "authorization", discussion.clientToken.toUtf8() }, { "content-type", "application/json" } })
                      .status,
            200);
    }
    static void push(int code, const QString& discussion)
    {
        PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", QString::number(code) }, { "Data", discussion } });
    }
    // The bodies of the discussion's messages on the service.
    QStringList bodiesOnTheService(const QString& token, const QString& discussion)
    {
        const auto answer = server->request("GET",
            QStringLiteral("/api/comments?commentable_id=%1&commentable_type=Notification").arg(discussion), {},
            { { "authorization", token.toUtf8() } });
        QStringList bodies;
        for (const QJsonValue& comment : QJsonDocument::fromJson(answer.body).array())
            bodies << comment.toObject().value("body").toString();
        return bodies;
    }
    static int rowOf(MessagesViewController* list, const QString& discussion)
    {
        for (qsizetype i = 0; i < list->displayedMessages.size(); ++i)
            if (list->displayedMessages.at(i)->objectId() == discussion)
                return int(i);
        return -1;
    }
    MessagesTableViewCell* cellOf(MessagesViewController* list, const QString& discussion)
    {
        const int row = rowOf(list, discussion);
        if (row < 0)
            return nullptr;
        list->conversationsTable()->layoutIfNeeded();
        return qobject_cast<MessagesTableViewCell*>(list->conversationsTable()->cellForRow(IndexPath { 0, row }));
    }
    void choose(MessagesViewController* list, const QString& discussion)
    {
        ASSERT_TRUE(waitFor([&] { return rowOf(list, discussion) >= 0; })) << "no row for " << discussion.toStdString();
        list->conversationsTable()->scrollToRow(IndexPath { 0, rowOf(list, discussion) }, platform::TableView::ScrollPosition::middle, false);
        testsupport::settle({ .advanceMs = 1500 });
        tap(cellOf(list, discussion));
        ASSERT_TRUE(waitFor([&] {
            ChatViewController* chat = thread();
            return chat && chat->conversation() && chat->conversation()->objectId() == discussion
                && testsupport::waitUntilStands(chat, 50);
        }));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
    }
    // What the user sees of the discussion pane: the open discussion, the bar's title, the thread's header,
    // the list's chosen row, and the input's text, focus and caret.
    struct Pane
    {
        QString open;
        QString title;
        QString header;
        QString chosen;
        QString typed;
        bool focused = false;
        int caret = -1;
        bool operator==(const Pane&) const = default;
        std::string described() const
        {
            return QStringLiteral("open %1, title \"%2\", header \"%3\", chosen %4, typed \"%5\", %6, caret %7")
                .arg(open, title, header, chosen, typed, focused ? "focused" : "not focused")
                .arg(caret)
                .toStdString();
        }
        friend void PrintTo(const Pane& p, std::ostream* os) { *os << p.described(); }
    };
    Pane pane(MessagesViewController* list)
    {
        Pane seen;
        ChatViewController* chat = thread();
        if (!chat)
            return seen;
        seen.open = chat->conversation() ? chat->conversation()->objectId() : QString();
        if (container->navigationBar() && container->navigationBar()->stateTitleLabel())
            seen.title = container->navigationBar()->stateTitleLabel()->text().toUpper();
        seen.header = UILabelExtension::superscriptedText(chat->headerTitleLabel).value_or(QString());
        if (const auto chosen = list->conversationsTable()->indexPathForSelectedRow(); chosen && chosen->row < list->displayedMessages.size())
            seen.chosen = list->displayedMessages.at(chosen->row)->objectId();
        seen.typed = chat->messageInputTextView->text();
        seen.focused = QApplication::focusWidget() && chat->messageInputTextView->isAncestorOf(QApplication::focusWidget());
        seen.caret = chat->messageInputTextView->selectedRange().location;
        return seen;
    }
    static std::string describe(const Pane& p) { return p.described(); }
    // The pane as a discussion of the list shows it: its partner's name over its subject's address.
    static QString expectedTitle(const std::shared_ptr<Conversation>& discussion)
    {
        return discussion->nameToShow.value_or(discussion->clientName.value_or(QStringLiteral("DISCUSSION"))).toUpper();
    }
    static QString expectedHeader(const std::shared_ptr<Conversation>& discussion)
    {
        const auto subject = discussion->subjectContext();
        return subject ? subject->addressDisplay().toUpper() : QString();
    }

    QString m_secondEmail;
};

TEST_F(TabletTwoPeople, APushInAnotherDiscussionNeverMovesTheAgentsPaneTypingOrReadMarks)
{
    startHome();
    const QString token = signIn(agentEmail);
    const QString bea = secondClient();
    const Discussion casey = started(clientEmail, tokenOf(clientEmail), QStringLiteral("Can we see it this week?"));
    const Discussion other = started(m_secondEmail, bea, QStringLiteral("Is it still available?"));
    ASSERT_FALSE(casey.id.isEmpty());
    ASSERT_FALSE(other.id.isEmpty());
    ASSERT_EQ(readOnTheService(token, casey.listing), false);
    ASSERT_EQ(readOnTheService(token, other.listing), false);

    // DISCUSSIONS opens with no discussion chosen: none opens by itself, none is marked read.
    navigation().shouldPresentDiscussionsInterface();
    MessagesViewController* list = inbox();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitFor([&] { return rowOf(list, casey.id) >= 0 && rowOf(list, other.id) >= 0; }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle({ .advanceMs = 1500 });
    ASSERT_TRUE(thread());
    EXPECT_FALSE(thread()->conversation()) << "a discussion opened by itself: " << describe(pane(list));
    EXPECT_FALSE(list->conversationsTable()->indexPathForSelectedRow()) << "a row was chosen by itself";
    EXPECT_EQ(readOnTheService(token, casey.listing), false) << "marked read though nobody opened it";
    EXPECT_EQ(readOnTheService(token, other.listing), false) << "marked read though nobody opened it";
    EXPECT_FALSE(cellOf(list, other.id)->unreadMarker->isHiddenView());

    // The agent chooses Casey's discussion and types, his caret inside the words.
    choose(list, casey.id);
    ASSERT_TRUE(waitFor([&] { return readOnTheService(token, casey.listing) == true; }));
    tap(thread()->messageInputTextView.data());
    uitest::type(thread()->messageInputTextView.data(), QStringLiteral("Let me check dates"));
    for (int i = 0; i < 5; ++i)
        uitest::key(thread()->messageInputTextView.data(), Qt::Key_Left);
    testsupport::settle({ .advanceMs = 300 });
    const Pane before = pane(list);
    ASSERT_EQ(before.open, casey.id);
    ASSERT_EQ(before.typed, QStringLiteral("Let me check dates"));
    ASSERT_TRUE(before.focused);
    ASSERT_EQ(before.caret, 13);
    EXPECT_EQ(before.chosen, casey.id);
    EXPECT_EQ(before.title, expectedTitle(thread()->conversation()));
    EXPECT_EQ(before.header, expectedHeader(thread()->conversation()));

    // The other client writes meanwhile: her row says so, with its dot; nothing else moves.
    writes(other, QStringLiteral("Hello? Anyone there?"));
    push(1, other.id);
    ASSERT_TRUE(waitFor([&] {
        MessagesTableViewCell* cell = cellOf(list, other.id);
        return cell && cell->messageLabel->text() == QStringLiteral("Hello? Anyone there?");
    })) << "the other client's message never reached the list";
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle({ .advanceMs = 1500 });
    EXPECT_EQ(pane(list), before);
    EXPECT_FALSE(cellOf(list, other.id)->unreadMarker->isHiddenView() || cellOf(list, other.id)->unreadMarker->alpha() == 0.0)
        << "the other client's row shows no dot";
    EXPECT_EQ(readOnTheService(token, other.listing), false) << "the pushed discussion was marked read";

    // The rest of the sentence lands where the caret was, and SEND takes it to Casey only.
    uitest::type(thread()->messageInputTextView.data(), QStringLiteral("the "));
    testsupport::settle({ .advanceMs = 300 });
    ASSERT_EQ(thread()->messageInputTextView->text(), QStringLiteral("Let me check the dates"));
    tap(thread()->sendButton.data());
    ASSERT_TRUE(waitFor([&] { return !thread()->sendingMessage() && thread()->messageInputTextView->text().isEmpty(); }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_TRUE(bodiesOnTheService(token, casey.id).contains(QStringLiteral("Let me check the dates")))
        << bodiesOnTheService(token, casey.id).join(" | ").toStdString();
    for (const QString& body : bodiesOnTheService(token, other.id))
        EXPECT_FALSE(body.contains(QStringLiteral("dates"))) << "the other client got: " << body.toStdString();
    EXPECT_EQ(thread()->conversation()->objectId(), casey.id);
    EXPECT_EQ(readOnTheService(token, other.listing), false) << "the pushed discussion was marked read";

    // Casey writes in the open thread: it shows there and is read, as it was shown.
    writes(casey, QStringLiteral("Saturday at ten works"));
    push(1, casey.id);
    ASSERT_TRUE(waitFor([&] {
        QStringList bodies;
        for (const auto& comment : thread()->tableViewDataSourceArray())
            bodies << comment->body;
        return bodies.contains(QStringLiteral("Saturday at ten works"));
    })) << "the open thread did not follow";
    EXPECT_TRUE(waitFor([&] { return readOnTheService(token, casey.listing) == true; })) << "a message shown in the open thread is unread";
    EXPECT_EQ(pane(list).open, casey.id);
    EXPECT_EQ(pane(list).chosen, casey.id);
    EXPECT_EQ(readOnTheService(token, other.listing), false);
    save(QStringLiteral("tablet-two-people-pane-stays-tablet.png"));
}

// The discussion pane is one state whichever road opened it: after a discussion was started from a listing's
// share sheet (NEW, the client, SEND) and opened again from its bubble, every row the agent then chooses shows
// its own thread under its own partner's name and its own listing's header, its row the chosen one; a reply
// sent from it keeps the pane there, and the deletion of another discussion leaves it as it is. Before, the
// pane kept the share sheet's partner and listing: the bar's title and the header named them over another
// client's messages.
TEST_F(TabletTwoPeople, ThePaneShowsTheChosenDiscussionWhicheverRoadOpenedItBefore)
{
    startHome();
    const QString token = signIn(agentEmail);
    const QString bea = secondClient();
    const Discussion other = started(m_secondEmail, bea, QStringLiteral("Is it still available?"));
    ASSERT_FALSE(other.id.isEmpty());
    ConversationsManager::SharedManager().refreshConversations();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    const std::shared_ptr<Property> listing = undiscussedListing();
    ASSERT_TRUE(listing);

    // A pane that agrees with itself: the discussion open, its row chosen, its partner in the bar, its listing
    // in the header.
    auto expectOneState = [&](MessagesViewController* list, const QString& discussion) {
        ASSERT_TRUE(waitFor([&] {
            return thread() && thread()->conversation() && thread()->conversation()->objectId() == discussion
                && testsupport::waitUntilStands(thread(), 50);
        })) << "the pane shows " << describe(pane(list));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle({ .advanceMs = 1500 });
        const Pane seen = pane(list);
        const std::shared_ptr<Conversation> shown = thread()->conversation();
        EXPECT_EQ(seen.open, discussion);
        EXPECT_EQ(seen.chosen, discussion) << describe(seen);
        EXPECT_EQ(seen.title, expectedTitle(shown)) << describe(seen);
        EXPECT_EQ(seen.header, expectedHeader(shown)) << describe(seen);
        EXPECT_FALSE(seen.header.isEmpty());
    };

    // The share sheet's road: NEW, the demo client, a message sent.
    {
        SCOPED_TRACE("a discussion started from the share sheet");
        ListingTableViewController* detail = openListing(listing);
        ASSERT_TRUE(detail);
        SharingViewController* sheet = openSheet(detail, 1);
        ASSERT_TRUE(sheet);
        startNewDiscussion(sheet, clientEmail, QStringLiteral("Started from the sheet"));
        tap(thread()->sendButton.data());
        ASSERT_TRUE(waitFor([&] { return thread()->conversation() && !thread()->sendingMessage(); }));
    }
    const QString casey = thread()->conversation()->objectId();
    expectOneState(inbox(), casey);

    // Then another client's row of the panel's DISCUSSIONS, a reply sent from it, and the first one's row.
    auto fromDiscussions = [&](const char* what) {
        SCOPED_TRACE(what);
        navigation().shouldPresentDiscussionsInterface();
        MessagesViewController* list = inbox();
        ASSERT_TRUE(list);
        choose(list, other.id);
        expectOneState(list, other.id);
        tap(thread()->messageInputTextView.data());
        const QString reply = QStringLiteral("Yes, it is (%1)").arg(what);
        uitest::type(thread()->messageInputTextView.data(), reply);
        testsupport::settle({ .advanceMs = 300 });
        tap(thread()->sendButton.data());
        ASSERT_TRUE(waitFor([&] { return !thread()->sendingMessage() && thread()->messageInputTextView->text().isEmpty(); }));
        expectOneState(list, other.id);
        EXPECT_TRUE(bodiesOnTheService(token, other.id).contains(reply));
        EXPECT_FALSE(bodiesOnTheService(token, casey).contains(reply));
        choose(list, casey);
        expectOneState(list, casey);
        choose(list, other.id);
        expectOneState(list, other.id);
    };
    fromDiscussions("after the share sheet's NEW");

    // The share sheet's bubble of that discussion.
    {
        SCOPED_TRACE("the share sheet's bubble");
        navigation().willNavigateToDefaultState();
        testsupport::settle({ .advanceMs = 1500 });
        ListingTableViewController* detail = openListing(listing);
        ASSERT_TRUE(detail);
        SharingViewController* sheet = openSheet(detail, 2);
        ASSERT_TRUE(sheet);
        tap(bubble(sheet, clientEmail));
        expectOneState(inbox(), casey);
    }
    fromDiscussions("after the share sheet's bubble");

    // Another discussion deleted from the list: the pane stays on the chosen one.
    {
        SCOPED_TRACE("another discussion deleted");
        MessagesViewController* list = inbox();
        const int row = rowOf(list, casey);
        ASSERT_GE(row, 0);
        const QList<platform::SwipeAction> actions = list->trailingSwipeActions(list->conversationsTable(), IndexPath { 0, row });
        ASSERT_EQ(actions.size(), 1);
        actions.first().handler(actions.first(), IndexPath { 0, row }, {});
        testsupport::settle({ .advanceMs = 800 });
        tapAlertButton(QStringLiteral("DELETE"));
        ASSERT_TRUE(waitFor([&] { return rowOf(list, casey) < 0; }));
        expectOneState(list, other.id);
    }
    save(QStringLiteral("tablet-discussion-pane-one-state-tablet.png"));
}

// Every push code the service sends, one after the other, while the agent types in the discussion he chose,
// from each road to the discussions (the panel's DISCUSSIONS, the client's card, the listing's discussions):
// each push redraws what it concerns and none moves the pane (the open discussion, its title, header and chosen
// row, the focus, the caret, the text) or marks the other client's discussion read; the deletion of the other
// discussion on another device of his takes only its row.
TEST_F(TabletTwoPeople, NoPushCodeMovesTheOpenThreadOrWhatIsTyped)
{
    startHome();
    const QString token = signIn(agentEmail);
    const QString bea = secondClient();
    const Discussion casey = started(clientEmail, tokenOf(clientEmail), QStringLiteral("Shall we go on Sunday?"));
    const Discussion other = started(m_secondEmail, bea, QStringLiteral("Any news?"));
    ASSERT_FALSE(casey.id.isEmpty());
    ASSERT_FALSE(other.id.isEmpty());
    ConversationsManager::SharedManager().refreshConversations();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    const ShortContact caseyContact(clientEmail, QStringLiteral("Casey"), QStringLiteral("Client"));
    const struct
    {
        const char* name;
        std::function<void()> open;
    } roads[] = {
        { "the panel's DISCUSSIONS", [&] { navigation().shouldPresentDiscussionsInterface(); } },
        { "the client's card", [&] { navigation().shouldPresentDiscussionsInterface(caseyContact); } },
        { "the listing's discussions", [&] { navigation().shouldPresentDiscussionsInterface(casey.listing); } },
    };
    int replies = 0;
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        const bool last = &road == &roads[std::size(roads) - 1];
        navigation().willNavigateToDefaultState();
        testsupport::settle({ .advanceMs = 1500 });
        road.open();
        MessagesViewController* list = inbox();
        ASSERT_TRUE(list);
        choose(list, casey.id);
        tap(thread()->messageInputTextView.data());
        uitest::type(thread()->messageInputTextView.data(), QStringLiteral("Sunday at noon"));
        for (int i = 0; i < 4; ++i)
            uitest::key(thread()->messageInputTextView.data(), Qt::Key_Left);
        testsupport::settle({ .advanceMs = 300 });
        const Pane before = pane(list);
        ASSERT_EQ(before.open, casey.id);
        ASSERT_TRUE(before.focused);
        ASSERT_EQ(before.caret, 10);

        std::vector<std::pair<int, const char*>> codes { { 0, "all discussions again" },
            { 1, "a new message in the other discussion" }, { 2, "listings changed" }, { 4, "a profile picture" },
            { 5, "a contact added" }, { 6, "a contact removed" }, { 7, "the user changed" } };
        if (last)
            codes.push_back({ 3, "the other discussion deleted on another device" });
        for (const auto& [code, what] : codes) {
            SCOPED_TRACE(what);
            const QString reply = QStringLiteral("Hello again (%1)").arg(++replies);
            if (code == 1)
                writes(other, reply);
            if (code == 3)
                ASSERT_EQ(server->request("DELETE", QStringLiteral("/api/notifications/%1").arg(other.id), {},
                              { { "authorization", tokenOf(agentEmail).toUtf8() } })
                              .status,
                    200);
            push(code, other.id);
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle({ .advanceMs = 1500 });
            ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
            testsupport::settle({ .advanceMs = 500 });
            // Only the panel's list holds the other client's discussion.
            if (code == 1 && rowOf(list, other.id) >= 0)
                EXPECT_TRUE(waitFor([&] {
                    MessagesTableViewCell* cell = cellOf(list, other.id);
                    return cell && cell->messageLabel->text() == reply;
                })) << "the new message never reached its row";
            if (code == 3)
                EXPECT_TRUE(waitFor([&] { return rowOf(list, other.id) < 0; })) << "the deleted discussion kept its row";
            EXPECT_EQ(pane(list), before);
            if (code != 3)
                EXPECT_EQ(readOnTheService(token, other.listing), false) << "the other discussion was marked read";
        }
        uitest::type(thread()->messageInputTextView.data(), QStringLiteral("twelve or "));
        testsupport::settle({ .advanceMs = 300 });
        EXPECT_EQ(thread()->messageInputTextView->text(), QStringLiteral("Sunday at twelve or noon"));
        // The reply waits for its thread as the road is left: emptied, so the next road starts anew.
        thread()->messageInputTextView->setText(QString());
        thread()->textViewDidChange(thread()->messageInputTextView);
    }
}
