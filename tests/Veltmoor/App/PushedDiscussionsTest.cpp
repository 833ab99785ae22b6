// Two people at once: the app signed in as the client, its device registered with the stand-in's push
// service and reading its stream as the program does, while the stand-in's API acts as the agent. The
// client's screens follow what the agent does with no input of the client's: a new discussion's row
// comes with its unread dot, the open thread shows the agent's new message, and loses a deleted one.
#include "Veltmoor/App/AppDelegate.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/People/ChatCell.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "Veltmoor/People/MessagesViewController.h"

#include "platform/core/PreferenceStore.h"
#include "platform/services/LocalPush.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include "../People/DiscussionScreenTest.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include "support/ScreenStands.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::IndexPath;
using discussiontest::agentEmail;
using discussiontest::clientEmail;
using discussiontest::demoPassword;

class PushedDiscussions : public discussiontest::DiscussionScreens
{
protected:
    void SetUp() override
    {
        DiscussionScreens::SetUp();
        push = std::make_shared<platform::services::LocalPush>();
        platform::services::Push::setShared(push);
        push->setDelegate(delegate.get());
        APIClient::setRootPushURL(server->rootURL() + QStringLiteral("/push"));
    }
    void TearDown() override
    {
        navigation.reset();
        ui.reset();
        push->setDelegate(nullptr);
        push->disconnectFromService();
        platform::services::Push::setShared(nullptr);
        push.reset();
        delegate.reset();
        DiscussionScreens::TearDown();
    }

    // The agent's own sign-in, on another device: the app's user stays the client.
    static QString agentToken()
    {
        const QJsonObject body { { "user", QJsonObject { { "email", agentEmail }, { "password", demoPassword } } } };
        const auto reply = server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson());
        EXPECT_EQ(reply.status, 200);
        return reply.json().value("authentication_token").toString();
    }
    QJsonObject asAgent(const QByteArray& method, const QString& path, const QJsonObject& body = {})
    {
        const auto reply = server->request(method, path, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(),
            { { "authorization", agent.toUtf8() }, { "content-type", "application/json" } });
        EXPECT_EQ(reply.status, 200) << method.constData() << ' ' << path.toStdString() << ": " << reply.body.constData();
        return reply.json();
    }

    MessagesViewController* openInbox()
    {
        auto* inbox = new MessagesViewController;
        inbox->allMessages = true;
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        navigation = std::make_unique<platform::NavigationController>(inbox);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
        EXPECT_TRUE(testsupport::waitUntil([inbox] {
            testsupport::settle();
            return inbox->allContactsFetched;
        }));
        return inbox;
    }
    static MessagesTableViewCell* row(MessagesViewController* inbox, int index)
    {
        inbox->conversationsTable()->layoutIfNeeded();
        return qobject_cast<MessagesTableViewCell*>(inbox->conversationsTable()->cellForRow(IndexPath { 0, index }));
    }
    // The message texts the open thread shows, in its rows.
    static QStringList shownMessages(ChatViewController* thread)
    {
        QStringList texts;
        thread->tableView->layoutIfNeeded();
        for (int i = 0; i < thread->tableView->numberOfRows(0); ++i) {
            thread->tableView->scrollToRow(IndexPath { 0, i }, platform::TableView::ScrollPosition::none, false);
            thread->tableView->layoutIfNeeded();
            if (auto* cell = dynamic_cast<ChatCell*>(thread->tableView->cellForRow(IndexPath { 0, i })); cell && cell->messageContentLabel)
                texts << cell->messageContentLabel->text();
        }
        return texts;
    }

    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>();
    std::shared_ptr<platform::services::LocalPush> push;
    QString agent;
};

TEST_F(PushedDiscussions, TheClientsScreensFollowTheAgentWithNoInput)
{
    signIn(clientEmail);
    agent = agentToken();
    // The device's token comes from the platform and is registered: the stream opens.
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("c0ffee01"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return push->stream().isStreaming(); }));
    ASSERT_TRUE(loadStore());
    MessagesViewController* inbox = openInbox();

    // The agent starts a discussion about a listing nobody discusses: its row comes to the top, unread.
    const auto listing = freshListing();
    const QJsonObject started = asAgent("POST", "/api/v2/share_with_client",
        { { "broker_share",
            QJsonObject { { "clients", clientEmail }, { "message", "Have a look at this one" },
                { "resources", QJsonArray { "listings, " + listing->objectId() } } } } });
    const QString discussion = QString::number(started.value("id").toInteger());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !inbox->displayedMessages.isEmpty() && inbox->displayedMessages.first()->objectId() == discussion;
    })) << "the new discussion's row never came";
    MessagesTableViewCell* first = row(inbox, 0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->unreadMarker);
    EXPECT_FALSE(first->unreadMarker->isHiddenView());
    EXPECT_GT(first->unreadMarker->alpha(), 0.0);
    testsupport::saveToGallery(ui->window, "pushed-new-discussion-phone.png");

    // The client opens it (the one tap of the test); the agent's next message shows in it by itself.
    uitest::click(first);
    auto* thread = testsupport::waitForStandingTop<ChatViewController>(navigation.get());
    ASSERT_TRUE(thread);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shownMessages(thread).contains("Have a look at this one");
    }));
    const qint64 said = asAgent("POST", "/api/comments",
        { { "body", "It has a roof terrace" }, { "commentable_id", discussion.toLongLong() }, { "commentable_type", "Notification" } })
                            .value("id")
                            .toInteger();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shownMessages(thread).contains("It has a roof terrace");
    })) << shownMessages(thread).join(" | ").toStdString();
    testsupport::saveToGallery(ui->window, "pushed-new-message-phone.png");

    // The agent takes it back: it leaves the open thread.
    asAgent("DELETE", QString("/api/comments/%1").arg(said));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return !shownMessages(thread).contains("It has a roof terrace");
    })) << shownMessages(thread).join(" | ").toStdString();
    EXPECT_TRUE(shownMessages(thread).contains("Have a look at this one"));
    EXPECT_EQ(navigation->topViewController(), thread);
}

} // namespace
