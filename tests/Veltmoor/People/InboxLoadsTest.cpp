// The inbox's loads of the discussions, counted as the app sends them to the stand-in: one a time the
// inbox appears, joined when one is under way, and one more after a push that came while a load ran.
// Its notice of a failed load: whole, beside the search field, gone once a load succeeds. The unread
// discussions' count on the account panel's DISCUSSIONS and as the app's badge, following pushes and reads.
#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesTableViewCell.h"
#include "platform/services/AppBadge.h"
#include "Veltmoor/Search/SearchBar.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "DiscussionScreenTest.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using discussiontest::agentEmail;
using discussiontest::clientEmail;
using discussiontest::demoPassword;

const QString listPath = QStringLiteral("/api/notifications.json");

qint64 listLoads()
{
    return platform::sentHttpRequests(listPath);
}

class InboxLoads : public discussiontest::DiscussionScreens
{
protected:
    void TearDown() override
    {
        if (panel && panel->presentedViewController())
            panel->platform::ViewController::dismiss(false);
        testsupport::settle();
        panel = nullptr;
        DiscussionScreens::TearDown();
    }

    // The phone's account panel, in its stack on a screen of its own.
    void showPanel(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        platform::NavigationController* panelStack = Storyboard::Instantiate::AccountsVC();
        ASSERT_TRUE(panelStack);
        panel = qobject_cast<AccountViewController*>(panelStack->viewControllers().value(0));
        ASSERT_TRUE(panel);
        ui->show(panelStack);
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        testsupport::settle();
    }
    // The panel's DISCUSSIONS clicked through the window: the inbox it presents, once it stands.
    MessagesViewController* openInboxFromPanel()
    {
        uitest::click(panel->discussionsActionView.data());
        return qobject_cast<MessagesViewController*>(testsupport::waitForStandingScreen([this]() -> platform::ViewController* {
            auto* stack = qobject_cast<platform::NavigationController*>(panel->presentedViewController());
            return stack ? stack->viewControllers().value(0) : nullptr;
        }));
    }
    // Another screen pushed over the inbox and popped again: the inbox appears anew.
    static void showAgain(MessagesViewController* inbox)
    {
        platform::NavigationController* stack = inbox->navigationController();
        stack->pushViewController(new platform::ViewController, false);
        testsupport::settle();
        stack->popViewController(false);
        ASSERT_TRUE(testsupport::waitUntilStands(inbox));
    }

    // Another device's sign-in on the stand-in: the app's user stays who it is.
    static QString signInOnTheService(const QString& email)
    {
        const QJsonObject body { { "user", QJsonObject { { "email", email }, { "password", demoPassword } } } };
        return server->request("POST", "/accounts/sign_in", QJsonDocument(body).toJson()).json().value("authentication_token").toString();
    }

    QPointer<AccountViewController> panel;
};

} // namespace

TEST_F(InboxLoads, EachAppearanceLoadsTheListOnceAndAPushDuringALoadLoadsAgainAfterIt)
{
    // Signed in, the list not loaded yet.
    signIn(clientEmail);
    ASSERT_FALSE(ConversationsManager::SharedManager().conversationsLoaded());
    showPanel();

    // The first appearance: its view loads and it appears, one request.
    const qint64 beforeFirst = listLoads();
    MessagesViewController* inbox = openInboxFromPanel();
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(listLoads() - beforeFirst, 1) << "the first appearance of the inbox";
    ASSERT_FALSE(inbox->displayedMessages.isEmpty());

    // Each later appearance, one more.
    const qint64 beforeAgain = listLoads();
    showAgain(inbox);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(listLoads() - beforeAgain, 1) << "the inbox shown again";

    // An appearance while a load is under way waits for that one.
    server->setFault(listPath, { { "delay_ms", 60000 } });
    const qint64 beforeHeld = listLoads();
    showAgain(inbox);
    ASSERT_TRUE(ConversationsManager::SharedManager().isLoading());
    showAgain(inbox);
    EXPECT_EQ(listLoads() - beforeHeld, 1) << "an appearance while the list loads";

    // A push of a new message while that load is held: its answer may predate the message, so one more
    // load follows it, and only one for two pushes.
    const qint64 discussion = inbox->displayedMessages.first()->conversationID.value_or(0);
    for (int i = 0; i < 2; ++i)
        PushNotificationsManager::SharedManager().handlePayload(
            QJsonObject { { "Code", "1" }, { "Data", QString::number(discussion) } });
    EXPECT_EQ(listLoads() - beforeHeld, 1) << "pushes while the list loads wait for its answer";
    server->clearFaults();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return listLoads() - beforeHeld == 2 && !ConversationsManager::SharedManager().isLoading();
    })) << "no load after the pushes: " << listLoads() - beforeHeld;
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(listLoads() - beforeHeld, 2);
}

// The notice of a failed load, on both devices, for both kinds of failure: its words whole, between the
// search field and the rows; and gone once a load succeeds, whether the inbox appeared again or a push
// loaded the list while it stood.
TEST_F(InboxLoads, AFailedLoadsNoticeStandsWholeUnderTheSearchFieldUntilALoadSucceeds)
{
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    const struct Case
    {
        const char* device;
        platform::DeviceProfile profile;
        QJsonObject fault;
        QString words;
        // How the list comes to load again: the inbox shown again, a push, or the service's answer for one
        // discussion (its thread, beside the tablet's list, loaded again).
        enum class Reload { appearance, push, thread } reload;
    } cases[] = {
        { "phone", platform::DeviceProfile::phone(), { { "status", 503 } },
            "THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE", Case::Reload::appearance },
        { "phone", platform::DeviceProfile::phone(), { { "drop", true } },
            "NO CONNECTION: THESE DISCUSSIONS MAY BE OUT OF DATE", Case::Reload::push },
        { "tablet", platform::DeviceProfile::tablet(), { { "status", 503 } },
            "THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE", Case::Reload::thread },
        { "tablet", platform::DeviceProfile::tablet(), { { "drop", true } },
            "NO CONNECTION: THESE DISCUSSIONS MAY BE OUT OF DATE", Case::Reload::appearance },
        { "tablet", platform::DeviceProfile::tablet(), { { "status", 503 } },
            "THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE", Case::Reload::push },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + ": " + c.words.toStdString());
        MessagesViewController* inbox = showInboxOfAll(c.profile);
        ASSERT_FALSE(inbox->displayedMessages.isEmpty());
        platform::Label* notice = inbox->staleListLabel();
        EXPECT_TRUE(notice->isHiddenView());

        server->setFault(listPath, c.fault);
        showAgain(inbox);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return !notice->isHiddenView();
        }));
        inbox->view()->layoutIfNeeded();
        EXPECT_EQ(notice->text(), c.words);
        EXPECT_FALSE(notice->isTruncated()) << "the notice is cut: " << notice->displayedText().string().toStdString();
        EXPECT_GE(notice->frame().top(), inbox->searchBar()->frame().bottom()) << "the notice lies over the search field";
        EXPECT_GE(inbox->conversationsTable()->frame().top(), notice->frame().bottom()) << "the notice lies over the rows";
        testsupport::saveToGallery(ui->window, QStringLiteral("discussions-inbox-stale-%1.png").arg(c.device));

        server->clearFaults();
        switch (c.reload) {
        case Case::Reload::appearance:
            showAgain(inbox);
            break;
        case Case::Reload::push:
            PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "0" } });
            break;
        case Case::Reload::thread: {
            // As the thread does with the answer of its own load.
            auto reloaded = std::make_shared<Conversation>(*inbox->displayedMessages.first());
            ConversationsManager::SharedManager().updateConversation(reloaded);
            break;
        }
        }
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return notice->isHiddenView();
        })) << "the notice stays after the list loaded again";
        inbox->view()->layoutIfNeeded();
        EXPECT_EQ(inbox->conversationsTable()->frame().top(), inbox->searchBar()->frame().bottom());
    }
}

namespace {

// The rows of the inbox that show their unread dot.
int dotsShown(MessagesViewController* inbox)
{
    int dots = 0;
    platform::TableView* table = inbox->conversationsTable();
    table->layoutIfNeeded();
    for (int row = 0; row < inbox->displayedMessages.size(); ++row) {
        table->scrollToRow(platform::IndexPath { 0, row }, platform::TableView::ScrollPosition::none, false);
        table->layoutIfNeeded();
        auto* cell = qobject_cast<MessagesTableViewCell*>(table->cellForRow(platform::IndexPath { 0, row }));
        if (cell && !cell->unreadMarker->isHiddenView())
            ++dots;
    }
    table->scrollToRow(platform::IndexPath { 0, 0 }, platform::TableView::ScrollPosition::top, false);
    return dots;
}

} // namespace

// DISCUSSIONS in the account panel says how many discussions are unread, as many as the inbox shows dots,
// and so does the app's badge; the agent's new discussion pushed while the panel stands raises it, and the
// discussion opened from the inbox (its row clicked through the window) lowers it once the panel shows again.
TEST_F(InboxLoads, DiscussionsCountTheUnreadOnesAsTheInboxShowsTheirDots)
{
    signIn(clientEmail);
    ASSERT_TRUE(loadStore());
    showPanel();
    ActionableView* entry = panel->discussionsActionView.data();
    const auto shownCount = [&] {
        return entry->countLabel && !entry->countLabel->isHiddenView() ? entry->countLabel->text().toInt() : 0;
    };
    const int unread = ConversationsManager::SharedManager().unreadCount();
    ASSERT_GT(unread, 0) << "the demo client has unread discussions";
    EXPECT_EQ(shownCount(), unread);
    EXPECT_EQ(platform::services::AppBadge::shared().number(), unread);

    // A new discussion from the agent, pushed while the panel stands.
    const QJsonObject share { { "broker_share", QJsonObject { { "clients", clientEmail }, { "message", "One more for you" },
        { "resources", QJsonArray { "listings, " + freshListing()->objectId() } } } } };
    const auto shared = server->request("POST", "/api/v2/share_with_client", QJsonDocument(share).toJson(),
        { { "authorization", signInOnTheService(agentEmail).toUtf8() }, { "content-type", "application/json" } });
    ASSERT_EQ(shared.status, 200) << shared.body.toStdString();
    const qint64 started = shared.json().value("id").toInteger();
    PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "1" }, { "Data", QString::number(started) } });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return shownCount() == unread + 1;
    })) << "the panel shows " << shownCount() << " after the push";
    EXPECT_EQ(platform::services::AppBadge::shared().number(), unread + 1);
    testsupport::saveToGallery(ui->window, "account-panel-unread-phone.png");

    // The inbox shows as many dots; its new row opened and the thread left, one fewer.
    MessagesViewController* inbox = openInboxFromPanel();
    ASSERT_TRUE(inbox);
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    testsupport::settle();
    EXPECT_EQ(dotsShown(inbox), unread + 1);
    int row = -1;
    for (int i = 0; i < inbox->displayedMessages.size(); ++i)
        if (inbox->displayedMessages.at(i)->objectId() == QString::number(started))
            row = i;
    ASSERT_GE(row, 0);
    inbox->conversationsTable()->layoutIfNeeded();
    uitest::click(inbox->conversationsTable()->cellForRow(platform::IndexPath { 0, row }));
    auto* thread = testsupport::waitForStandingTop<ChatViewController>(inbox->navigationController());
    ASSERT_TRUE(thread);
    EXPECT_EQ(ConversationsManager::SharedManager().unreadCount(), unread);
    EXPECT_EQ(platform::services::AppBadge::shared().number(), unread);
    panel->platform::ViewController::dismiss(false);
    ASSERT_TRUE(testsupport::waitUntilStands(panel));
    testsupport::settle();
    EXPECT_EQ(shownCount(), unread);
}

// On both devices' account panel: none unread, none shown; the count goes with the last unread discussion,
// comes back with the service's unread ones, and goes with the sign-out.
TEST_F(InboxLoads, NoUnreadDiscussionShowsNoCount)
{
    for (const auto& profile : { platform::DeviceProfile::phone(), platform::DeviceProfile::tablet() }) {
        signIn(clientEmail);
        ASSERT_TRUE(loadStore());
        showPanel(profile);
        SCOPED_TRACE(DeviceManager::sharedInstance().iPhone() ? "phone" : "tablet");
        ActionableView* entry = panel->discussionsActionView.data();
        ASSERT_TRUE(entry->countLabel && !entry->countLabel->isHiddenView());
        EXPECT_EQ(entry->countLabel->text().toInt(), ConversationsManager::SharedManager().unreadCount());
        EXPECT_GE(entry->countLabel->frame().left(), entry->titleLabel->frame().right()) << "the count over the title";
        if (!DeviceManager::sharedInstance().iPhone())
            testsupport::saveToGallery(ui->window, "account-panel-unread-tablet.png");
        for (const auto& held : *ConversationsManager::SharedManager().conversations())
            ConversationsManager::SharedManager().markConversationRead(held->objectId());
        testsupport::settle();
        EXPECT_TRUE(entry->countLabel->isHiddenView());
        EXPECT_EQ(platform::services::AppBadge::shared().number(), 0);
        ASSERT_TRUE(loadStore());
        EXPECT_FALSE(entry->countLabel->isHiddenView()) << "the service's unread ones count again";
        ConversationsManager::SharedManager().clearConversations();
        testsupport::settle();
        EXPECT_TRUE(entry->countLabel->isHiddenView());
        EXPECT_EQ(platform::services::AppBadge::shared().number(), 0);
        panel = nullptr;
    }
}
