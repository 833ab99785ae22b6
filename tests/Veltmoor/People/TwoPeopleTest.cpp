// Two people at work on one discussion: the app is signed in as one of them, while the stand-in acts as the
// other through its API, as the other person's app would. What the other does reaches the screens by the
// push messages the service sends (handed to the app's remote-notification path, as the platform does) and
// by the screens loading again as they appear; nothing here is typed or clicked but what the user does.
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

#include "DiscussionScreenTest.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using discussiontest::agentEmail;
using discussiontest::clientEmail;
using discussiontest::demoPassword;
using platform::IndexPath;

} // namespace

class TwoPeople : public discussiontest::DiscussionScreens
{
protected:
    // The other person's token, without touching this app's signed-in user.
    static QString tokenOf(const QString& email)
    {
        const QJsonObject body { { "user", QJsonObject { { "email", email }, { "password", demoPassword } } } };
        return server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
    }
    // The other person's call on the stand-in; its answer.
    static testsupport::StandInServer::Reply as(const QString& token, const QByteArray& method, const QString& path,
        const QJsonObject& body = {})
    {
        return server->request(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
            { { "authorization", token.toUtf8() } });
    }
    // The agent shares a fresh listing with the client: the new discussion's number.
    qint64 agentShares(const QString& agentToken, const QString& message)
    {
        const QJsonObject share { { "broker_share",
            QJsonObject { { "clients", clientEmail }, { "message", message },
                { "resources", QJsonArray { "listings, " + freshListing()->objectId() } } } } };
        const auto reply = as(agentToken, "POST", "/api/v2/share_with_client", share);
        EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
        return reply.json().value("id").toInteger();
    }
    static void push(int code, qint64 identifier)
    {
        PushNotificationsManager::SharedManager().handlePayload(
            QJsonObject { { "Code", QString::number(code) }, { "Data", QString::number(identifier) } });
    }
    MessagesViewController* openInbox() { return showInboxOfAll(); }
    static MessagesTableViewCell* rowOf(MessagesViewController* inbox, qint64 discussion)
    {
        inbox->conversationsTable()->layoutIfNeeded();
        for (int i = 0; i < inbox->displayedMessages.size(); ++i) {
            if (inbox->displayedMessages.at(i)->objectId() == QString::number(discussion))
                return qobject_cast<MessagesTableViewCell*>(inbox->conversationsTable()->cellForRow(IndexPath { 0, i }));
        }
        return nullptr;
    }
    // The discussion's thread opened by a click on its row of the inbox, once it stands and what it asked for
    // has come.
    ChatViewController* openThreadOf(qint64 discussion)
    {
        EXPECT_TRUE(loadStore());
        MessagesViewController* inbox = openInbox();
        EXPECT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return rowOf(inbox, discussion) != nullptr;
        }));
        if (!rowOf(inbox, discussion))
            return nullptr;
        uitest::click(rowOf(inbox, discussion));
        auto* thread = testsupport::waitForStandingTop<ChatViewController>(navigation.get());
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        return thread;
    }
    static QStringList bodies(ChatViewController* chat)
    {
        QStringList found;
        for (const auto& comment : chat->tableViewDataSourceArray())
            if (!comment->isDummy)
                found << comment->body;
        return found;
    }
};

TEST_F(TwoPeople, TheAgentsWorkReachesTheClientsInboxAndOpenThreadWithNoInput)
{
    const QString agent = tokenOf(agentEmail);
    ASSERT_FALSE(agent.isEmpty());
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = openInbox();

    // A new discussion from the agent: the push brings its row, unread, first.
    const qint64 started = agentShares(agent, "Saw this and thought of you");
    push(1, started);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return rowOf(inbox, started) != nullptr;
    })) << "the new discussion never reached the inbox";
    EXPECT_EQ(inbox->displayedMessages.first()->objectId(), QString::number(started));
    EXPECT_FALSE(rowOf(inbox, started)->unreadMarker->isHiddenView());
    EXPECT_EQ(rowOf(inbox, started)->messageLabel->text(), "Saw this and thought of you");

    // With no push at all, the inbox is right when it is shown again.
    const qint64 second = agentShares(agent, "And this one");
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    navigation->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return rowOf(inbox, second) != nullptr;
    })) << "the inbox did not load again as it appeared";

    // The thread opened by its row; the agent writes, then deletes what he wrote: each push shows it.
    uitest::click(rowOf(inbox, started));
    auto* thread = testsupport::waitForStandingTop<ChatViewController>(navigation.get());
    ASSERT_TRUE(thread);
    ASSERT_EQ(thread->conversation()->objectId(), QString::number(started));
    const QJsonObject comment { { "body", "Viewing on Saturday?" }, { "commentable_id", QString::number(started) },
        { "commentable_type", "Notification" } };
    const auto written = as(agent, "POST", "/api/comments", comment);
    ASSERT_EQ(written.status, 200);
    push(1, started);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return bodies(thread).contains("Viewing on Saturday?");
    })) << bodies(thread).join(" | ").toStdString();
    ASSERT_EQ(as(agent, "DELETE", QStringLiteral("/api/comments/%1").arg(written.json().value("id").toInteger())).status, 200);
    push(1, started);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !bodies(thread).contains("Viewing on Saturday?");
    }));
    EXPECT_EQ(bodies(thread), QStringList { "Saw this and thought of you" });
    testsupport::saveToGallery(ui->window, "discussion-thread-followed-phone.png");

    // Deleted by the client on another device of hers (the service sends code 3 to her other devices): the
    // thread leaves, and the inbox, loading again as it appears, no longer has it.
    ASSERT_EQ(as(tokenOf(clientEmail), "DELETE", QStringLiteral("/api/notifications/%1").arg(started)).status, 200);
    push(3, started);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() == inbox;
    }));
    EXPECT_FALSE(rowOf(inbox, started));
}

TEST_F(TwoPeople, AListTheServiceCannotLoadAgainIsMarkedStaleInItsOwnWords)
{
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = openInbox();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    ASSERT_FALSE(inbox->displayedMessages.isEmpty());
    EXPECT_TRUE(inbox->staleListLabel()->isHiddenView());
    const int rows = int(inbox->displayedMessages.size());

    server->setFault("/api/notifications.json", { { "status", 503 } });
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    navigation->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !inbox->staleListLabel()->isHiddenView();
    }));
    EXPECT_EQ(inbox->staleListLabel()->text(), "THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE");
    EXPECT_EQ(int(inbox->displayedMessages.size()), rows);
    EXPECT_GE(inbox->conversationsTable()->frame().top(), inbox->staleListLabel()->frame().bottom());
    testsupport::saveToGallery(ui->window, "discussions-inbox-stale-phone.png");

    server->clearFaults();
    navigation->pushViewController(new platform::ViewController, false);
    testsupport::settle();
    navigation->popViewController(false);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return inbox->staleListLabel()->isHiddenView();
    }));

    // The words of a failed request: a service that answered 5xx is unavailable, not the connection.
    const platform::Error unavailable = APIClient::httpStatusError(503, QJsonValue());
    EXPECT_EQ(Constants::loadFailureMessage(unavailable), Constants::serviceUnavailableMessage);
    EXPECT_EQ(Constants::failureMessage(unavailable), Constants::serviceUnavailableMessage);
    EXPECT_EQ(Constants::loadFailureMessage(platform::Error()), "PLEASE CHECK YOUR CONNECTION");
}

// After a link ends, the discussion still says whom it is with, on both sides and where the other never
// wrote: the inbox row, the thread's title and its first message's header name the other person.
TEST_F(TwoPeople, AfterALinkEndsTheDiscussionStillNamesThePartnerWhoNeverWrote)
{
    const QString agent = tokenOf(agentEmail);
    ASSERT_FALSE(agent.isEmpty());
    const QJsonObject agentRecord = server->request("POST", "/accounts/sign_in",
        QJsonDocument(QJsonObject { { "user", QJsonObject { { "email", agentEmail }, { "password", demoPassword } } } }).toJson())
                                        .json();
    struct Case
    {
        const char* name;
        bool appIsTheAgent; // else the app is the client
    };
    int made = 0;
    for (const Case& c : { Case { "the agent's app: his client never wrote", true },
             Case { "the client's app: her agent never wrote", false } }) {
        SCOPED_TRACE(c.name);
        const QString email = QStringLiteral("nora.vale%1@example.com").arg(++made);
        const auto nora = server->createUser(
            { { "email", email }, { "first_name", "Nora" }, { "last_name", "Vale" }, { "password", demoPassword } });
        const QString listing = freshListing()->objectId();
        qint64 link = 0;
        qint64 discussion = 0;
        if (c.appIsTheAgent) {
            // He added her under the name he typed; he shares, she never answers.
            link = as(agent, "POST", "/api/clients",
                { { "name", "Nora Vale" }, { "email", email }, { "message", "" }, { "list_id", 0 } })
                       .json()
                       .value("id")
                       .toInteger();
            discussion = as(agent, "POST", "/api/v2/share_with_client",
                { { "broker_share", QJsonObject { { "clients", email }, { "message", "For you" },
                                        { "resources", QJsonArray { "listings, " + listing } } } } })
                             .json()
                             .value("id")
                             .toInteger();
        } else {
            // She asked him, he accepted; she shares, he never answers.
            ASSERT_EQ(as(nora.token, "POST", "/invite_agent",
                          { { "invitation", QJsonObject { { "friend_email", agentEmail }, { "notes", "" } } } })
                          .status,
                200);
            for (const QJsonValue& entry :
                QJsonDocument::fromJson(as(agent, "GET", "/api/clients/requests").body).array())
                if (entry["user"]["email"] == email)
                    link = entry["id"].toInteger();
            ASSERT_EQ(as(agent, "POST", QStringLiteral("/api/clients/%1/accept").arg(link)).status, 200);
            discussion = as(nora.token, "POST", "/share_with_agent",
                { { "broker_share", QJsonObject { { "clients", agentEmail }, { "message", "This one?" },
                                        { "resources", QJsonArray { "listings," + listing } } } } })
                             .json()
                             .value("id")
                             .toInteger();
        }
        ASSERT_GT(link, 0);
        ASSERT_GT(discussion, 0);
        ASSERT_EQ(as(agent, "DELETE", QStringLiteral("/api/clients/%1").arg(link)).status, 200);
        const QString partner = c.appIsTheAgent ? QStringLiteral("Nora Vale")
                                                : (agentRecord.value("first_name").toString() + QLatin1Char(' ')
                                                      + agentRecord.value("last_name").toString())
                                                      .trimmed();
        ASSERT_FALSE(partner.isEmpty());

        if (c.appIsTheAgent)
            signIn(agentEmail);
        else
            signInDemo(email, demoPassword);
        ASSERT_TRUE(loadStore());
        MessagesViewController* inbox = openInbox();
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return rowOf(inbox, discussion) != nullptr;
        }));
        EXPECT_EQ(rowOf(inbox, discussion)->nameLabel->text().toUpper(), partner.toUpper());
        uitest::click(rowOf(inbox, discussion));
        auto* thread = testsupport::waitForStandingTop<ChatViewController>(navigation.get());
        ASSERT_TRUE(thread);
        EXPECT_EQ(thread->navBarTitleLabel->text().toUpper(), partner.toUpper());
        ASSERT_FALSE(thread->tableViewDataSourceArray().isEmpty());
        const auto first = thread->tableViewDataSourceArray().first();
        EXPECT_TRUE(ChatViewController::firstMessageHeaderText(*first, thread->chatPartnerName()).contains(partner))
            << ChatViewController::firstMessageHeaderText(*first, thread->chatPartnerName()).toStdString();
        for (const auto& comment : thread->tableViewDataSourceArray())
            EXPECT_FALSE(comment->body.contains(QStringLiteral("  on "))) << comment->body.toStdString();
        testsupport::saveToGallery(ui->window, QStringLiteral("discussion-after-removal-%1.png").arg(c.appIsTheAgent ? "agent" : "client"));
        navigation.reset();
        ui.reset();
    }
}

// A message that arrives while its thread is open is read, as it was shown: Back from the thread (through
// the window) leaves the row without its dot, and the service holds the discussion read. Before, the thread
// showed the message and the service still said unread: the record the thread held was read already, so
// nothing was sent.
TEST_F(TwoPeople, AMessageArrivingInTheOpenThreadIsReadWhenTheClientGoesBack)
{
    const QString agent = tokenOf(agentEmail);
    ASSERT_FALSE(agent.isEmpty());
    const QString client = signIn(clientEmail);
    const qint64 started = agentShares(agent, "Take a look at this one");
    auto* thread = openThreadOf(started);
    ASSERT_TRUE(thread);
    auto* inbox = qobject_cast<MessagesViewController*>(navigation->viewControllers().first());
    auto readOnTheService = [&] {
        const auto listed = as(client, "GET", "/api/notifications.json?sent=both");
        for (const QJsonValue& n : listed.json().value("notifications").toArray())
            if (n.toObject().value("id").toInteger() == started)
                return n.toObject().value("read").toBool();
        return false;
    };
    ASSERT_TRUE(testsupport::waitUntil(readOnTheService)) << "the opened discussion is unread";

    const QJsonObject comment { { "body", "Free on Saturday?" }, { "commentable_id", QString::number(started) },
        { "commentable_type", "Notification" } };
    ASSERT_EQ(as(agent, "POST", "/api/comments", comment).status, 200);
    ASSERT_FALSE(readOnTheService());
    push(1, started);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return bodies(thread).contains("Free on Saturday?");
    })) << bodies(thread).join(" | ").toStdString();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();

    platform::View* back = navigation->navigationBar()->backButtonView();
    ASSERT_TRUE(back && back->isVisible());
    uitest::click(back);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return navigation->topViewController() == inbox && testsupport::waitUntilStands(inbox, 50);
    }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_TRUE(readOnTheService()) << "the service holds the discussion unread";
    ASSERT_TRUE(rowOf(inbox, started));
    EXPECT_TRUE(rowOf(inbox, started)->unreadMarker->isHiddenView() || rowOf(inbox, started)->unreadMarker->alpha() == 0.0)
        << "the row shows its dot after Back";
}

// Both press SEND at once: the client's message and the agent's arrive in her open thread together, the
// agent's push loading the thread while her own bubble still waits to be added. Her message shows once, as
// the service holds it once, and deleting its bubble deletes the one message, nothing else.
TEST_F(TwoPeople, AMessageSentAndTheSameMessageLoadedByAPushAreOneBubble)
{
    const QString agent = tokenOf(agentEmail);
    ASSERT_FALSE(agent.isEmpty());
    const QString client = signIn(clientEmail);
    const qint64 started = agentShares(agent, "What about this?");
    // Her own message last, so that her next bubble first makes room below it.
    ASSERT_EQ(as(client, "POST", "/api/comments",
                  { { "body", "Looks nice" }, { "commentable_id", QString::number(started) }, { "commentable_type", "Notification" } })
                  .status,
        200);
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = openInbox();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return rowOf(inbox, started) != nullptr;
    }));
    uitest::click(rowOf(inbox, started));
    auto* thread = testsupport::waitForStandingTop<ChatViewController>(navigation.get());
    ASSERT_TRUE(thread);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return bodies(thread).contains("Looks nice");
    }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();

    // A hand-stepped clock holds her bubble behind the room its last row makes for it; the clock runs again
    // however the test ends.
    struct ClockMode
    {
        platform::AnimationClock::Mode before = platform::AnimationClock::mode();
        ~ClockMode() { platform::AnimationClock::setMode(before); }
    } clockMode;
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    uitest::click(thread->messageInputTextView.data());
    testsupport::settle({ .advanceMs = 300 });
    uitest::type(thread->messageInputTextView.data(), "Mine at once");
    testsupport::settle({ .advanceMs = 100 });
    ASSERT_EQ(thread->messageInputTextView->text(), "Mine at once");
    uitest::click(thread->sendButton.data());
    // Her send is answered while her bubble waits; the agent's message and its push come meanwhile.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .advanceMs = 0 });
        return !thread->sendingMessage();
    }));
    ASSERT_EQ(as(agent, "POST", "/api/comments",
                  { { "body", "His at once" }, { "commentable_id", QString::number(started) }, { "commentable_type", "Notification" } })
                  .status,
        200);
    push(1, started);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .advanceMs = 0 });
        return bodies(thread).contains("His at once");
    })) << bodies(thread).join(" | ").toStdString();
    testsupport::settle({ .advanceMs = 1000 });
    platform::AnimationClock::setMode(clockMode.before);
    testsupport::settle();
    EXPECT_EQ(bodies(thread).count("Mine at once"), 1) << bodies(thread).join(" | ").toStdString();
    EXPECT_EQ(bodies(thread).count("His at once"), 1) << bodies(thread).join(" | ").toStdString();
    EXPECT_EQ(thread->tableView->numberOfRows(0), int(thread->tableViewDataSourceArray().size()));
    const auto onTheService = [&] {
        QStringList found;
        for (const QJsonValue& c : QJsonDocument::fromJson(as(client, "GET",
                 QStringLiteral("/api/comments?commentable_id=%1&commentable_type=Notification").arg(started)).body).array())
            found << c.toObject().value("body").toString();
        return found;
    };
    EXPECT_EQ(onTheService().count("Mine at once"), 1);

    // Her bubble deleted: the one message goes from the thread and the service; the rest stays.
    qsizetype mine = -1;
    for (qsizetype i = 0; i < thread->tableViewDataSourceArray().size(); ++i)
        if (thread->tableViewDataSourceArray().at(i)->body == "Mine at once")
            mine = i;
    ASSERT_GE(mine, 0);
    thread->deleteMessageAtIndexPath(IndexPath { 0, int(mine) });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !bodies(thread).contains("Mine at once");
    }));
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(onTheService().contains("Mine at once"));
    EXPECT_TRUE(onTheService().contains("His at once"));
    EXPECT_TRUE(onTheService().contains("Looks nice"));
}

// Every push code in turn while the client types in her open thread, about another discussion of hers: none
// takes her off the thread, changes what is typed or where the caret is, or marks the other discussion read;
// the other discussion deleted on another device of hers leaves her thread as it is.
TEST_F(TwoPeople, NoPushCodeMovesTheClientsOpenThreadOrWhatSheTypes)
{
    const QString agent = tokenOf(agentEmail);
    ASSERT_FALSE(agent.isEmpty());
    const QString client = signIn(clientEmail);
    const qint64 open = agentShares(agent, "This one first");
    const qint64 other = agentShares(agent, "And this one later");
    auto* thread = openThreadOf(open);
    ASSERT_TRUE(thread);
    uitest::click(thread->messageInputTextView.data());
    testsupport::settle();
    uitest::type(thread->messageInputTextView.data(), "See you at noon");
    for (int i = 0; i < 4; ++i)
        uitest::key(thread->messageInputTextView.data(), Qt::Key_Left);
    testsupport::settle();
    ASSERT_EQ(thread->messageInputTextView->text(), "See you at noon");
    const int caret = thread->messageInputTextView->selectedRange().location;
    ASSERT_EQ(caret, 11);
    auto readOnTheService = [&](qint64 discussion) {
        for (const QJsonValue& n : as(client, "GET", "/api/notifications.json?sent=both").json().value("notifications").toArray())
            if (n.toObject().value("id").toInteger() == discussion)
                return n.toObject().value("read").toBool();
        return false;
    };
    ASSERT_FALSE(readOnTheService(other));

    const struct
    {
        int code;
        const char* what;
    } codes[] = { { 0, "all discussions again" }, { 1, "a new message in the other discussion" }, { 2, "listings changed" },
        { 4, "a profile picture" }, { 5, "a contact added" }, { 6, "a contact removed" }, { 7, "the user changed" },
        { 3, "the other discussion deleted on another device" } };
    for (const auto& [code, what] : codes) {
        SCOPED_TRACE(what);
        if (code == 1)
            ASSERT_EQ(as(agent, "POST", "/api/comments",
                          { { "body", "Any thoughts?" }, { "commentable_id", QString::number(other) }, { "commentable_type", "Notification" } })
                          .status,
                200);
        if (code == 3)
            ASSERT_EQ(as(client, "DELETE", QStringLiteral("/api/notifications/%1").arg(other)).status, 200);
        push(code, other);
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        EXPECT_EQ(navigation->topViewController(), thread) << "her thread left the screen";
        ASSERT_TRUE(thread->conversation());
        EXPECT_EQ(thread->conversation()->objectId(), QString::number(open));
        EXPECT_EQ(thread->messageInputTextView->text(), "See you at noon");
        EXPECT_EQ(thread->messageInputTextView->selectedRange().location, caret);
        EXPECT_TRUE(QApplication::focusWidget() && thread->messageInputTextView->isAncestorOf(QApplication::focusWidget()))
            << "the input lost the focus";
        if (code != 3)
            EXPECT_FALSE(readOnTheService(other)) << "the other discussion was marked read";
    }
    uitest::type(thread->messageInputTextView.data(), "twelve, not ");
    testsupport::settle();
    EXPECT_EQ(thread->messageInputTextView->text(), "See you at twelve, not noon");
}
