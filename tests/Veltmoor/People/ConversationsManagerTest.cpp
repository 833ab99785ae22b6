// The discussions store against the seeded stand-in with the demo accounts: what it answers before a load,
// a load and its notification, narrowing by listing, building and contact, replies, additions and
// replacements, deletions the server accepts or refuses, the two push entry points, and sign-out, which
// drops answers still on their way.
#include "Veltmoor/People/ConversationsManager.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/People/Comment.h"
#include "platform/core/NotificationCenter.h"

#include "DiscussionScreenTest.h"
#include "support/PostedWork.h"
#include "support/StandInScreenTest.h"

#include <QJsonDocument>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString demoPassword = QStringLiteral("store-demo-password");
const QString agentEmail = QStringLiteral("agent@veltmoor.example");
const QString clientEmail = QStringLiteral("client@veltmoor.example");

// Counts the store's notifications and keeps the last "MessageID".
struct Heard
{
    Heard()
    {
        namespace Key = Constants::NotificationKey;
        for (const QString& name : { Key::DidAddConversation, Key::DidRemoveSelectedConversation, Key::DidFailToRemoveConversation,
                 Key::NewCommentForMessageViaPushNotification::Name, Key::MessageDeletedViaPushNotification::Name }) {
            tokens.push_back(platform::NotificationCenter::defaultCenter().addObserver(name, [this](const platform::Notification& n) {
                names << n.name;
                if (n.userInfo.contains("MessageID"))
                    messageId = n.userInfo.value("MessageID");
            }));
        }
    }
    int count(const QString& name) const { return int(names.count(name)); }
    QStringList names;
    QVariant messageId;
    std::vector<platform::ObserverToken> tokens;
};

using discussiontest::idsOf;

} // namespace

class DiscussionStore : public screentest::StandInScreenTest
{
protected:
    static void SetUpTestSuite() { startServer({ "--seed", "--seed-size", "120", "--demo-password", demoPassword }, 60000); }

    void SetUp() override
    {
        StandInScreenTest::SetUp();
        ConversationsManager::resetSharedForTesting();
    }
    void TearDown() override
    {
        server->clearFaults();
        ConversationsManager::resetSharedForTesting();
        StandInScreenTest::TearDown();
    }

    void signIn(const QString& email) { ASSERT_FALSE(signInDemo(email, demoPassword).isEmpty()); }
    static ConversationsManager& store() { return ConversationsManager::SharedManager(); }
    static bool load()
    {
        const int before = store().refreshCount();
        store().refreshConversations();
        return before < store().refreshCount() && testsupport::waitUntil([] { return store().conversationsLoaded(); });
    }
    static std::shared_ptr<Conversation> firstOfKind(ContextType kind)
    {
        for (const auto& conversation : store().conversations().value_or(QList<std::shared_ptr<Conversation>>()))
            if (conversation->nType == kind)
                return conversation;
        return nullptr;
    }
};

TEST_F(DiscussionStore, BeforeTheFirstLoadNothingIsListedAndOnlyAdditionsAreAnnounced)
{
    Heard heard;
    EXPECT_TRUE(store().conversationsForContext(nullptr).isEmpty());
    EXPECT_FALSE(store().conversationsLoaded());
    auto conversation = std::make_shared<Conversation>(QJsonObject { { "id", 5 } });
    store().addConversation(conversation);
    EXPECT_FALSE(store().conversations());
    store().updateConversation(conversation);
    EXPECT_FALSE(store().removeDeletedConversation(5));
    EXPECT_FALSE(store().updateConversationFromPushNotification(5));
    // A deletion with no list to take it from says so.
    store().removeConversation(conversation, true, 5);
    EXPECT_EQ(heard.names, (QStringList { "DidAddConversation", "DidFailToRemoveConversation" }));
}

TEST_F(DiscussionStore, ALoadFillsTheStoreAnnouncesItAndNarrowsByItemAndContact)
{
    signIn(agentEmail);
    Heard heard;
    ASSERT_TRUE(load());
    // A screen opened before the first load hears of it.
    EXPECT_EQ(heard.count("DidAddConversation"), 1);
    const QList<std::shared_ptr<Conversation>> all = store().conversationsForContext(nullptr);
    ASSERT_EQ(all.size(), 4);
    const auto building = firstOfKind(ContextType::Building);
    const auto listing = firstOfKind(ContextType::Property);
    ASSERT_TRUE(building && listing);
    // The newest first, as the server sorted them.
    for (int i = 1; i < all.size(); ++i)
        EXPECT_GE(all.at(i - 1)->updatedDate, all.at(i)->updatedDate);

    auto listingSubject = std::make_shared<PropertyMessageContext>(std::dynamic_pointer_cast<Property>(listing->subject));
    auto buildingSubject = std::dynamic_pointer_cast<Building>(building->subject);
    ASSERT_TRUE(listingSubject->property() && buildingSubject);
    EXPECT_EQ(idsOf(store().conversationsForContext(listingSubject.get())), QStringList { listing->objectId() });
    EXPECT_EQ(idsOf(store().conversationsForContext(buildingSubject.get())), QStringList { building->objectId() });
    // A building is never found as a listing of the same number, and the reverse.
    EXPECT_TRUE(store().conversationsFilteredByProperty(buildingSubject->objectId()).isEmpty()
        || store().conversationsFilteredByProperty(buildingSubject->objectId()).first()->nType == ContextType::Property);
    EXPECT_TRUE(store().conversationsFilteredByBuilding(listingSubject->objectId()).isEmpty()
        || store().conversationsFilteredByBuilding(listingSubject->objectId()).first()->nType == ContextType::Building);

    const ShortContact client(clientEmail, "Casey", "Client");
    EXPECT_EQ(store().conversationsFilteredByContact(client).size(), 4);
    EXPECT_TRUE(store().conversationsFilteredByContact(ShortContact(clientEmail.toUpper(), "", "")).isEmpty());
    EXPECT_EQ(idsOf(store().conversationsFilteredByContact(client, buildingSubject.get())), QStringList { building->objectId() });

    // A failed load keeps the list and is no longer trusted.
    server->setFault("/api/notifications.json", QJsonObject { { "status", 500 } });
    store().refreshConversations();
    ASSERT_TRUE(testsupport::waitUntil([] { return !store().conversationsLoaded(); }));
    EXPECT_EQ(store().conversations()->size(), 4);
}

TEST_F(DiscussionStore, RepliesAdditionsAndPushesMoveADiscussionFirstAndNoneIsHeldTwice)
{
    signIn(agentEmail);
    ASSERT_TRUE(load());
    const QStringList before = idsOf(*store().conversations());
    const auto third = store().conversations()->at(2);
    const int messages = third->comments ? int(third->comments->size()) : 0;
    Heard heard;
    auto reply = std::make_shared<Comment>(QJsonObject { { "id", 999001 }, { "body", "On my way" } });
    store().addCommentToConversation(reply, std::make_shared<Conversation>(QJsonObject { { "id", third->objectId() } }));
    EXPECT_EQ(idsOf(*store().conversations()), (QStringList { before.at(2), before.at(0), before.at(1), before.at(3) }));
    ASSERT_TRUE(third->comments);
    EXPECT_EQ(third->comments->size(), messages + 1);
    EXPECT_GE(third->updatedDate, QDateTime::currentDateTimeUtc().addSecs(-5));
    // The same message again is not added twice.
    store().addCommentToConversation(reply, third);
    EXPECT_EQ(third->comments->size(), messages + 1);
    EXPECT_EQ(heard.count("DidAddConversation"), 2);

    // A reloaded record replaces the held one in its place.
    auto reloaded = std::make_shared<Conversation>(QJsonObject { { "id", before.at(1).toLongLong() } });
    store().updateConversation(reloaded);
    EXPECT_EQ(store().conversations()->at(2), reloaded);

    // Added again (a share into an existing discussion): replaced and first, held once.
    auto again = std::make_shared<Conversation>(QJsonObject { { "id", before.at(3).toLongLong() } });
    store().addConversation(again);
    EXPECT_EQ(store().conversations()->first(), again);
    EXPECT_EQ(store().conversations()->size(), 4);
    EXPECT_EQ(QSet<QString>(before.begin(), before.end()).size(), 4);
    EXPECT_EQ(int(idsOf(*store().conversations()).count(before.at(3))), 1);

    // Pushes: a new message moves its discussion first; a deleted one goes once.
    heard.names.clear();
    EXPECT_TRUE(store().updateConversationFromPushNotification(before.at(1).toLongLong()));
    EXPECT_EQ(idsOf(*store().conversations()).first(), before.at(1));
    EXPECT_EQ(heard.messageId.toLongLong(), before.at(1).toLongLong());
    EXPECT_FALSE(store().updateConversationFromPushNotification(123456789));
    EXPECT_TRUE(store().removeDeletedConversation(before.at(0).toLongLong()));
    EXPECT_FALSE(store().removeDeletedConversation(before.at(0).toLongLong()));
    EXPECT_EQ(heard.names, (QStringList { "NewCommentForMessageViaPushNotification", "MessageDeletedViaPushNotification" }));
    EXPECT_EQ(store().conversations()->size(), 3);
}

TEST_F(DiscussionStore, ADeletionTheServerRefusesPutsTheDiscussionBackAndSaysSo)
{
    signIn(agentEmail);
    ASSERT_TRUE(load());
    const QStringList before = idsOf(*store().conversations());
    const auto second = store().conversations()->at(1);
    ASSERT_TRUE(second->conversationID);
    Heard heard;
    server->setFault("/api/notifications/" + second->objectId(), QJsonObject { { "status", 500 } });
    store().removeConversation(second, true, second->conversationID);
    EXPECT_EQ(store().conversations()->size(), 3);
    EXPECT_EQ(heard.names, QStringList { "DidRemoveConversation" });
    ASSERT_TRUE(testsupport::waitUntil([&] { return heard.count("DidFailToRemoveConversation") == 1; }));
    EXPECT_EQ(idsOf(*store().conversations()), before);

    // Accepted: gone here and on the server; a discussion not shown posts nothing.
    server->clearFaults();
    heard.names.clear();
    store().removeConversation(second, false, second->conversationID);
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_TRUE(heard.names.isEmpty());
    ASSERT_TRUE(load());
    EXPECT_FALSE(idsOf(*store().conversations()).contains(second->objectId()));
}

TEST_F(DiscussionStore, SignOutForgetsTheListAndDropsAnswersStillOnTheirWay)
{
    signIn(agentEmail);
    ASSERT_TRUE(load());
    // A text that waits for its thread is kept in order per thread, taken once, and forgotten at sign-out.
    const QString thread = ConversationsManager::threadKey(*store().conversations()->first());
    store().keepUnsentText(thread, "First");
    store().keepUnsentText(thread, "Second");
    EXPECT_EQ(store().takeUnsentText(thread), "First\nSecond");
    EXPECT_EQ(store().takeUnsentText(thread), "");
    store().keepUnsentText(thread, "Not for the next user");
    store().clearConversations();
    EXPECT_FALSE(store().conversations());
    EXPECT_FALSE(store().conversationsLoaded());
    EXPECT_EQ(store().takeUnsentText(thread), "");

    // A load under way when the user signs out never fills the store.
    Heard heard;
    server->setFault("/api/notifications.json", QJsonObject { { "delay_ms", 600000 } }); // held until lifted
    store().refreshConversations();
    store().clearConversations();
    server->setFault("/api/notifications.json", QJsonObject {});
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(store().conversations());
    EXPECT_FALSE(store().conversationsLoaded());
    EXPECT_EQ(heard.count("DidAddConversation"), 0);

    // Nor does one that answers after another user signed in.
    server->setFault("/api/notifications.json", QJsonObject { { "delay_ms", 600000 } });
    store().refreshConversations();
    UserManager::sharedManager().purgeCurrentUser();
    signIn(clientEmail);
    server->clearFaults();
    ASSERT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_FALSE(store().conversations());
    ASSERT_TRUE(load());
    EXPECT_EQ(store().conversations()->first()->clientEmail, clientEmail);
}
