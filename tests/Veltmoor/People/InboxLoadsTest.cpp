// The inbox's loads of the discussions, counted as the app sends them to the stand-in: one a time the
// inbox appears, joined when one is under way, and one more after a push that came while a load ran.
// Its notice of a failed load: whole, beside the search field, gone once a load succeeds.
#include "Veltmoor/People/MessagesViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/Account/ActionableView.h"
#include "Veltmoor/App/PushNotificationsManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/Search/SearchBar.h"
#include "platform/net/HttpActivity.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "DiscussionScreenTest.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using discussiontest::clientEmail;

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
    void showPanel()
    {
        ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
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
    const struct
    {
        const char* device;
        platform::DeviceProfile profile;
        QJsonObject fault;
        QString words;
        bool byPush;
    } cases[] = {
        { "phone", platform::DeviceProfile::phone(), { { "status", 503 } },
            "THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE", false },
        { "phone", platform::DeviceProfile::phone(), { { "drop", true } },
            "NO CONNECTION: THESE DISCUSSIONS MAY BE OUT OF DATE", true },
        { "tablet", platform::DeviceProfile::tablet(), { { "status", 503 } },
            "THE SERVICE IS UNAVAILABLE RIGHT NOW: THESE DISCUSSIONS MAY BE OUT OF DATE", true },
        { "tablet", platform::DeviceProfile::tablet(), { { "drop", true } },
            "NO CONNECTION: THESE DISCUSSIONS MAY BE OUT OF DATE", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + ": " + c.words.toStdString());
        navigation.reset();
        ui = std::make_unique<uitest::ScreenFixture>(c.profile);
        DeviceManager::sharedInstance().reset();
        auto* inbox = new MessagesViewController;
        inbox->allMessages = true;
        navigation = std::make_unique<platform::NavigationController>(inbox);
        ui->show(navigation.get());
        ui->screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        ASSERT_TRUE(testsupport::waitUntilStands(inbox));
        ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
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
        detailtest::savePage(ui->window, QStringLiteral("discussions-inbox-stale-%1.png").arg(c.device));

        server->clearFaults();
        if (c.byPush)
            PushNotificationsManager::SharedManager().handlePayload(QJsonObject { { "Code", "0" } });
        else
            showAgain(inbox);
        ASSERT_TRUE(testsupport::waitUntil([&] {
            testsupport::settle();
            return notice->isHiddenView();
        })) << "the notice stays after the list loaded again";
        inbox->view()->layoutIfNeeded();
        EXPECT_EQ(inbox->conversationsTable()->frame().top(), inbox->searchBar()->frame().bottom());
    }
}
