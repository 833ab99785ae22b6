#pragma once

// The discussion screens against the seeded stand-in: the demo accounts, a fresh listing nobody discusses
// yet, the discussions store loaded anew, a tablet shell that keeps what goes to the inspector, and a
// clean keyboard, connectivity and store around every test.

#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "support/PostedWork.h"
#include "support/ScreenStands.h"
#include "support/ScreenFixture.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"

#include "support/DetailScreenTestBase.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace discussiontest {

inline const QString demoPassword = QStringLiteral("discussion-demo-password");
inline const QString agentEmail = QStringLiteral("agent@veltmoor.example");
inline const QString clientEmail = QStringLiteral("client@veltmoor.example");

// A tablet shell that keeps the screen it is given for the inspector.
struct RecordingShell : NavigationManager::Container
{
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController* screen) override { inspector.reset(screen); }
    void hideModalOverlay() override { }
    std::unique_ptr<platform::ViewController> inspector;
};

inline QStringList idsOf(const QList<std::shared_ptr<Conversation>>& list)
{
    QStringList ids;
    for (const auto& conversation : list)
        ids << conversation->objectId();
    return ids;
}

class DiscussionScreens : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "200", "--demo-password", demoPassword }, 60000); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
        platform::Keyboard::shared().setFollowsFocus(false);
        OnboardingProcessManager::sharedManager().reset();
        ConversationsManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        navigation.reset();
        ui.reset();
        server->clearFaults();
        NavigationManager::sharedInstance().cleanup();
        ConversationsManager::resetSharedForTesting();
        platform::Keyboard::shared().setFollowsFocus(true);
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        StandInScreenTest::TearDown();
    }

    // Signs the demo account in, with an empty store; answers its token.
    static QString signIn(const QString& email)
    {
        UserManager::sharedManager().purgeCurrentUser();
        ConversationsManager::SharedManager().clearConversations();
        return signInDemo(email, demoPassword);
    }
    static bool loadStore()
    {
        // Forgotten first, so that "loaded" is this load's.
        ConversationsManager::SharedManager().clearConversations();
        ConversationsManager::SharedManager().refreshConversations();
        return testsupport::waitUntil([] { return ConversationsManager::SharedManager().conversationsLoaded(); });
    }
    // A listing nobody discusses yet, stored on the stand-in; its number differs per call.
    std::shared_ptr<Property> freshListing()
    {
        static qint64 next = 100001;
        QJsonObject json = QJsonDocument::fromJson(detailtest::fixtureBytes("listing.json")).object();
        json.insert("id", ++next);
        json.insert("address", QStringLiteral("%1 Quayside Lane").arg(next % 1000));
        json.insert("slug", QStringLiteral("%1-quayside-lane").arg(next));
        EXPECT_EQ(server->request("POST", "/__admin/listings", "[" + QJsonDocument(json).toJson(QJsonDocument::Compact) + "]").status, 200);
        return std::make_shared<Property>(json);
    }

    // The inbox of all discussions as the first screen of a stack on the device, shown, once the load its
    // appearance started has landed: what comes after is the other person's doing.
    MessagesViewController* showInboxOfAll(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        navigation.reset();
        // The fixture before goes first: going, it sets the phone again, and a tablet's inbox was a phone's.
        ui.reset();
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto* inbox = new MessagesViewController;
        inbox->allMessages = true;
        navigation = std::make_unique<platform::NavigationController>(inbox);
        ui->show(navigation.get());
        ui->screen->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ui->screen.get()));
        EXPECT_TRUE(testsupport::waitUntilStands(inbox));
        EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
        testsupport::settle();
        return inbox;
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
    std::unique_ptr<platform::NavigationController> navigation;
};

} // namespace discussiontest
