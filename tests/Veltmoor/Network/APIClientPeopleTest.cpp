// Discussions, shares, clients, agents, groups, listing-agent mail and the profile upload through the
// API client: against the stand-in server over real HTTP, and against a recording peer for the exact
// requests and for answers the server never gives.
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ClientGroup.h"
#include "Veltmoor/People/Comment.h"
#include "Veltmoor/People/Contact.h"
#include "Veltmoor/People/Conversation.h"
#include "Veltmoor/People/ConversationListResult.h"
#include "Veltmoor/People/SharingViewContact.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/User/User.h"

#include "support/LoopbackHttpServer.h"
#include "support/NetworkTestSupport.h"
#include "support/PostedWork.h"
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QTest>

#include <type_traits>

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackHttpServer;
using testsupport::StandInServer;

// The domain tells an answer that could not be read from a refusal or a transport failure, which
// carry other domains.
const QString kParseDomain = QStringLiteral("CouldNotParseResponseError");

// Global because a Qt message handler is a plain function pointer and can capture nothing. SetUp
// empties it, so a test sees no lines of the one before.
QStringList g_logLines;
void captureMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logLines << message;
}

// A file that cannot be opened yields an empty array, without a failure at this point.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs one call and waits for its one completion; a second completion fails the test.
template<typename T, typename E = platform::Error>
APIResponse<T, E> await(const std::type_identity_t<std::function<void(std::function<void(APIResponse<T, E>)>)>>& start)
{
    // Callers name T, and E where it is not platform::Error. The type_identity_t in the signature
    // keeps the parameter out of deduction, so a generic lambda can be passed and converted to the
    // std::function.
    std::optional<APIResponse<T, E>> result;
    int calls = 0;
    bool returned = false;
    bool calledInside = false;
    start([&](APIResponse<T, E> r) {
        ++calls;
        calledInside = calledInside || !returned;
        result = std::move(r);
    });
    returned = true;
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function returning
    // void. After a timeout the code goes on to the fallback at the end.
    EXPECT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    // Work posted up to now is run before the count is checked, so a second completion waiting in
    // the queue is still counted.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    EXPECT_EQ(calls, 1);
    // If nothing arrived, the caller gets a default error, so its own success check fails instead
    // of an empty optional being read.
    return result.value_or(APIResponse<T, E>::error(E {}));
}

class APIClientPeople : public networktest::NetworkTestBase
{
protected:
    void SetUp() override
    {
        NetworkTestBase::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works against a
        // server that is down or has no data. TearDown still runs.
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        // Only this account is given the role "broker". The tests lean on the difference: the
        // calls for an agent's clients are refused to the other account.
        agent = server.createUser(
            { { "email", "ava@agents.example" }, { "first_name", "Ava" }, { "last_name", "Stone" }, { "role", "broker" } });
        client = server.createUser({ { "email", "cleo@example.com" }, { "first_name", "Cleo" }, { "last_name", "Park" } });
        // The API client is shared by all tests in the process, so its root URL is set anew each
        // time; the server's address belongs to this fixture's own server.
        APIClient::setRootURL(server.rootURL());
        // Emptied before the capture begins, and the handler goes in last, so the list starts with
        // what the test itself causes.
        g_logLines.clear();
        DebugManager::setEnabled(true);
        m_previousHandler = qInstallMessageHandler(captureMessages);
    }
    void TearDown() override
    {
        // The earlier handler goes back first, so messages from the rest of the teardown are no
        // longer captured.
        qInstallMessageHandler(m_previousHandler);
        DebugManager::setEnabled(false);
        NetworkTestBase::TearDown();
    }
    // Makes the account the current user, as a successful login would. A new User is built each
    // time and given the account's token; calls after this one act for that account until the next
    // switch.
    void as(const StandInServer::Account& account)
    {
        auto user = std::make_shared<User>(account.user);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }
    static APIClient& api() { return APIClient::sharedClient(); }

    StandInServer server;
    StandInServer::Account agent, client;

private:
    // Null until SetUp has installed the capture. If SetUp stops early, TearDown hands this null
    // to qInstallMessageHandler, which restores Qt's default handler.
    QtMessageHandler m_previousHandler = nullptr;
};

// The steps build on each other through the server's state: the client added first is grouped,
// moved, listed and then deleted, and the second account looks only after that. Moving a step
// changes what later ones find.
TEST_F(APIClientPeople, AnAgentManagesClientsAndGroupsOnTheServer)
{
    as(agent);
    const auto added = await<std::shared_ptr<VeltmoorContact>>([](auto done) {
        // List id 0 names no group; the check further down shows that the client then lands in the
        // agent's one existing group.
        api().addClient(QStringLiteral("cleo@example.com"), QStringLiteral("Cleo Park"), QStringLiteral("Welcome"), 0, true, done);
    });
    ASSERT_TRUE(added.isSuccess()) << added.error().description().toStdString();
    EXPECT_EQ(added.value()->displayName, "Cleo Park");
    ASSERT_TRUE(added.value()->user);
    EXPECT_EQ(added.value()->user->email(), "cleo@example.com");
    // The request line holds method and path only. The method is padded, hence the blank after
    // POST.
    EXPECT_TRUE(g_logLines.join('\n').contains("--> [POST ] " + server.rootURL() + "/api/clients"));

    // The agent has made no group, yet the server answers with one, "Not Grouped".
    const auto groups = await<QList<ClientGroup>>([](auto done) { api().getClientGroups(done); });
    ASSERT_TRUE(groups.isSuccess());
    ASSERT_EQ(groups.value().size(), 1);
    EXPECT_EQ(groups.value().first().name, "Not Grouped");
    EXPECT_EQ(added.value()->groupId, groups.value().first().id);

    const qint64 groupId = groups.value().first().id;
    const auto renamed = await<ClientGroup>([&](auto done) { api().updateGroupName(groupId, QStringLiteral("All of them"), done); });
    ASSERT_TRUE(renamed.isSuccess());
    // The answer carries both name and id, and the whole value is compared, so a rename that came
    // back under another id would fail here.
    EXPECT_EQ(renamed.value(), (ClientGroup { QStringLiteral("All of them"), groupId }));

    // The batch counts each rename; one of a group that is not the agent's fails alone.
    const auto batch = await<QList<ClientGroup>, QStringList>([&](auto done) {
        // One refusal out of two makes the batch an error, and that error lists just the names
        // that failed. Hence QStringList as the error type: "Everyone" went through and is not in
        // it.
        api().updateGroupNames({ { groupId, QStringLiteral("Everyone") }, { 999999, QStringLiteral("Nobody's") } }, done);
    });
    ASSERT_TRUE(batch.isError());
    EXPECT_EQ(batch.error(), QStringList({ "Nobody's" }));

    // The target is the group the client is already in, which still counts as a success.
    const auto moved = await<bool>([&](auto done) { api().updateClientGroup(*added.value(), groupId, done); });
    EXPECT_TRUE(moved.isSuccess());
    const auto clients = await<QList<std::shared_ptr<VeltmoorContact>>>([](auto done) { api().getClients(done); });
    ASSERT_TRUE(clients.isSuccess());
    ASSERT_EQ(clients.value().size(), 1);
    // The agent's contacts include the added client without a separate call to create a contact.
    const auto contacts = await<QList<ShortContact>>([](auto done) { api().getContacts(done); });
    ASSERT_TRUE(contacts.isSuccess());
    EXPECT_EQ(contacts.value().first().email, "cleo@example.com");

    const auto removed = await<bool>([&](auto done) { api().deleteClient(added.value()->objectId(), done); });
    EXPECT_TRUE(removed.isSuccess());
    // Deleting it again is the server's refusal, never a success.
    const auto again = await<bool>([&](auto done) { api().deleteClient(added.value()->objectId(), done); });
    ASSERT_TRUE(again.isError());
    EXPECT_EQ(again.error().code, 404);

    // From here the other account asks. The list of clients is an agent's, so the same call that
    // worked above is refused with 403.
    as(client);
    const auto forbidden = await<QList<std::shared_ptr<VeltmoorContact>>>([](auto done) { api().getClients(done); });
    ASSERT_TRUE(forbidden.isError());
    EXPECT_EQ(forbidden.error().code, 403);
    // The deletion above removed this pair's link; the invitation sent from the client's side
    // gives the client an agent again, as the next call shows.
    const auto invited = await<bool>([](auto done) {
        api().addAgent(QStringLiteral("ava@agents.example"), QStringLiteral("Please"), done);
    });
    EXPECT_TRUE(invited.isSuccess());
    const auto agents = await<QList<std::shared_ptr<VeltmoorContact>>>([](auto done) { api().getAgents(done); });
    ASSERT_TRUE(agents.isSuccess());
    ASSERT_EQ(agents.value().size(), 1);
    EXPECT_EQ(agents.value().first()->user->email(), "ava@agents.example");
}

// Both sides of one discussion about listing 101: the agent opens it, the client answers, reads,
// posts and at last deletes it. Every later step uses the discussion the share created.
TEST_F(APIClientPeople, ADiscussionFromShareToDeletion)
{
    as(agent);
    await<std::shared_ptr<VeltmoorContact>>([](auto done) {
        api().addClient(QStringLiteral("cleo@example.com"), QStringLiteral("Cleo Park"), QString(), 0, false, done);
    });
    const auto shared = await<std::shared_ptr<Conversation>>([&](auto done) {
        api().shareWithClient(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("Look"),
            QStringLiteral("cleo@example.com"), false, true, false, done);
    });
    ASSERT_TRUE(shared.isSuccess()) << shared.error().description().toStdString();
    ASSERT_TRUE(shared.value()->comments);
    // The text sent with the share is the discussion's first and so far only message.
    EXPECT_EQ(shared.value()->comments->size(), 1);

    as(client);
    const auto answered = await<std::shared_ptr<Conversation>>([](auto done) {
        api().shareWithAgent(QStringLiteral("101"), QStringLiteral("Lovely"), QStringLiteral("ava@agents.example"), true, done);
    });
    ASSERT_TRUE(answered.isSuccess());
    // Answering about the same listing joins the existing discussion; a second one would have
    // another id and would make the list below hold two.
    EXPECT_EQ(answered.value()->objectId(), shared.value()->objectId());
    const auto count = await<int>([](auto done) { api().conversationsCount(done); });
    ASSERT_TRUE(count.isSuccess());
    EXPECT_EQ(count.value(), 0); // the client's own message read it

    const auto all = await<QList<std::shared_ptr<Conversation>>>([](auto done) { api().getAllConversations(done); });
    ASSERT_TRUE(all.isSuccess());
    ASSERT_EQ(all.value().size(), 1);
    // The total belongs to the list answer as a whole and is read here off the first discussion.
    EXPECT_EQ(all.value().first()->totalConversationsInSet, 1);

    // The contact's address goes out encoded and is never logged.
    std::optional<ShortContact> echoed;
    std::optional<APIClient::ConversationsResult> filtered;
    // The completion takes two arguments, the result and the contact asked for, so await, which
    // passes one, does not fit and the wait is written out.
    api().getConversations(QStringLiteral("101"), QStringLiteral("LISTINGS"), 1, QStringLiteral("updated_at"),
        ShortContact(QStringLiteral("ava@agents.example"), QString(), QString()),
        [&](APIClient::ConversationsResult result, std::optional<ShortContact> contact) {
            filtered = result;
            echoed = contact;
        });
    ASSERT_TRUE(testsupport::waitUntil([&] { return filtered.has_value(); }));
    ASSERT_TRUE(filtered->isSuccess());
    EXPECT_EQ(filtered->value().size(), 1);
    ASSERT_TRUE(echoed);
    // The contact comes back as it was given, with its plain address and not the encoded form that
    // went into the query.
    EXPECT_EQ(echoed->email, "ava@agents.example");

    const auto page = await<ConversationListResult>([](auto done) {
        api().retrieveConversations(ContextType::Property, APIClient::ConversationSortKey::recentActivity, 1, done);
    });
    ASSERT_TRUE(page.isSuccess());
    EXPECT_EQ(page.value().totalPages, 1);

    // A shared pointer to the object in the list. Its messages are dropped first, so those seen
    // after getComments can only have come from that call.
    const auto conversation = all.value().first();
    conversation->comments.reset();
    const auto loaded = await<std::shared_ptr<Conversation>>([&](auto done) { api().getComments(conversation, done); });
    ASSERT_TRUE(loaded.isSuccess());
    // The same object is handed back: the messages are filled into the discussion passed in, not
    // into a copy.
    EXPECT_EQ(loaded.value(), conversation);
    ASSERT_TRUE(conversation->comments);
    // The agent's "Look" and the client's "Lovely".
    ASSERT_EQ(conversation->comments->size(), 2);

    const auto posted = await<std::shared_ptr<Comment>>([&](auto done) { api().postComment(conversation, QStringLiteral("See you"), done); });
    ASSERT_TRUE(posted.isSuccess());
    EXPECT_TRUE(posted.value()->updatedDateTimestamp.isValid());
    // Ids are kept as text in the objects, while the deletion calls take a number, hence the
    // conversion.
    const auto deleted = await<bool>([&](auto done) { api().deleteMessage(posted.value()->objectId().toLongLong(), done); });
    EXPECT_TRUE(deleted.isSuccess());

    const auto contacts = await<QList<SharingViewContact>>([](auto done) {
        api().getContactsForEntity(QStringLiteral("101"), QStringLiteral("LISTINGS"), done);
    });
    ASSERT_TRUE(contacts.isSuccess());
    ASSERT_EQ(contacts.value().size(), 1);
    // The client asks, so the other side of the discussion is listed and the client is not.
    EXPECT_EQ(contacts.value().first().email, "ava@agents.example");

    EXPECT_TRUE(await<bool>([&](auto done) { api().markConversationAsRead(conversation->objectId(), done); }).value());
    EXPECT_TRUE(await<bool>([&](auto done) { api().deleteConversation(conversation->objectId().toLongLong(), done); }).isSuccess());
    // Gone for the client: a second deletion and a read mark are refusals.
    const auto gone = await<bool>([&](auto done) { api().deleteConversation(conversation->objectId().toLongLong(), done); });
    ASSERT_TRUE(gone.isError());
    EXPECT_EQ(gone.error().code, 404);
    EXPECT_TRUE(await<bool>([&](auto done) { api().markConversationAsRead(conversation->objectId(), done); }).isError());

    const QString logged = g_logLines.join('\n');
    // Both spellings are looked for, with a plain and with an encoded at sign, since a search for
    // one would miss the other. The crash reporter's breadcrumbs are a second place the query
    // could end up in.
    EXPECT_FALSE(logged.contains("ava@agents.example")) << logged.toStdString();
    EXPECT_FALSE(logged.contains("ava%40agents.example"));
    EXPECT_FALSE(crashReporter->breadcrumbs.join('\n').contains("ava%40agents.example"));
    // Shows that the request was logged with the value replaced; without this, a log that held
    // nothing would pass the checks above.
    EXPECT_TRUE(logged.contains("&contact_email=<redacted>"));
}

// Each row makes one call and compares method, target and body of the request the peer recorded.
// What the peer answers plays no part, so the rows pass completions that do nothing.
TEST_F(APIClientPeople, RequestsGoOutAsWritten)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    signIn(QStringLiteral("tok"));
    struct Case
    {
        const char* name;
        // The argument stands for a completion, but the rows leave it unnamed, because the loop
        // waits for the recorded request and not for the answer.
        std::function<void(std::function<void()>)> call;
        QByteArray method;
        QByteArray target; // before the search-token items
        // Keys must be written in alphabetical order, since QJsonObject keeps them sorted and the
        // comparison is made on its compact output.
        QByteArray body; // compact JSON, or empty for none
    };
    // A generic lambda, so it converts to the completion type of every call that passes one
    // argument. getConversations passes two and gets its own.
    auto ignore = [](auto) {};
    const Case cases[] {
        { "every discussion", [&](auto) { api().getAllConversations(ignore); }, "GET",
            "/api/notifications.json?sent=both&version=2&sort_by=updated_at", "" },
        { "bare list", [&](auto) { api().getConversations({}, {}, 0, {}, std::nullopt, [](auto, auto) {}); }, "GET",
            "/api/notifications.json?sent=both", "" },
        { "type without content", [&](auto) { api().getConversations({}, "BUILDING", 0, {}, std::nullopt, [](auto, auto) {}); },
            "GET", "/api/notifications.json?content=&sent=both&n_type=BUILDING", "" },
        { "page, sort and a contact to encode",
            [&](auto) {
                // Each character with a meaning in a query is encoded: + as %2B, & as %26, = as
                // %3D, # as %23 and the blank as %20. A bare & would end the value and start a new
                // item. The at sign stays as it is. Page 2 also brings current_page and
                // page_size=20, which the rows with page 0 do not send.
                api().getConversations("123", "LISTINGS", 2, "updated_at",
                    ShortContact(QStringLiteral("a+b&c=d#e f@x.com"), {}, {}), [](auto, auto) {});
            },
            "GET",
            "/api/notifications.json?content=123&sent=both&n_type=LISTINGS&version=2&current_page=2&page_size=20"
            "&sort_by=updated_at&contact_email=a%2Bb%26c%3Dd%23e%20f@x.com",
            "" },
        { "a page of one kind",
            [&](auto) {
                // This call has its own path and a page size of 10, not the 20 of
                // getConversations, so the same page number covers other entries in the two.
                api().retrieveConversations(ContextType::Building, APIClient::ConversationSortKey::recentActivity, 3, ignore);
            },
            "GET", "/api/v2/notifications?current_page=3&unique=true&sent=both&n_type=BUILDING&sort_by=updated_at&page_size=10", "" },
        { "count", [&](auto) { api().conversationsCount(ignore); }, "GET", "/api/notifications/count", "" },
        { "read mark", [&](auto) { api().markConversationAsRead(QStringLiteral("44"), ignore); }, "POST",
            "/api/notifications/mark_as_read/44", "" },
        { "discussion deletion", [&](auto) { api().deleteConversation(44, ignore); }, "DELETE", "/api/notifications/44", "" },
        { "message deletion", [&](auto) { api().deleteMessage(9, ignore); }, "DELETE", "/api/comments/9", "" },
        { "messages",
            [&](auto) { api().getComments(std::make_shared<Conversation>(QJsonObject { { "id", 44 } }), ignore); }, "GET",
            "/api/comments?commentable_id=44&commentable_type=Notification", "" },
        { "a message",
            [&](auto) {
                // The discussion is built with the number 44, but its id goes out as the text
                // "44".
                api().postComment(std::make_shared<Conversation>(QJsonObject { { "id", 44 } }), QStringLiteral("Hi"), ignore);
            },
            "POST", "/api/comments", R"({"body":"Hi","commentable_id":"44","commentable_type":"Notification"})" },
        { "share with a client, a building",
            [&](auto) { api().shareWithClient("77", "5", "Look", "c@x.com", false, false, true, ignore); }, "POST",
            "/api/v2/share_with_client",
            R"({"broker_share":{"broker_id":"5","cc":"1","clients":"c@x.com","external_link":"0","message":"Look","resources":["building, 77"]}})" },
        { "share with an agent", [&](auto) { api().shareWithAgent("77", "Look", "a@x.com", false, ignore); }, "POST",
            "/share_with_agent", R"({"broker_share":{"clients":"a@x.com","message":"Look","resources":["building,77"]}})" },
        { "contacts of an item", [&](auto) { api().getContactsForEntity("12", "LISTINGS", ignore); }, "GET",
            "/api/notifications/contacts?content=12&sent=both&n_type=LISTINGS", "" },
        { "add a client, the copy flag unsent",
            [&](auto) { api().addClient("c@x.com", "Cleo", "Hello", 7, true, ignore); }, "POST", "/api/clients",
            R"({"email":"c@x.com","list_id":7,"message":"Hello","name":"Cleo"})" },
        { "move a client",
            [&](auto) { api().updateClientGroup(VeltmoorContact(QJsonObject { { "id", 3 } }), 8, ignore); }, "PUT",
            "/api/clients/3", R"({"list_id":8})" },
        { "invite an agent", [&](auto) { api().addAgent("a@x.com", "Notes", ignore); }, "POST", "/invite_agent",
            R"({"invitation":{"friend_email":"a@x.com","notes":"Notes"}})" },
        { "rename a group", [&](auto) { api().updateGroupName(28, "New", ignore); }, "PUT", "/api/lists/28", R"({"name":"New"})" },
        { "mail a listing's agents",
            [&](auto) {
                // The mail's subject is the last field, "12 Elm"; the text in the field before the
                // message must not turn up in the body. All addresses go out in one request.
                api().contactAgent(Contact { "me@x.com", "Me", { "a@x.com", "b@x.com" }, "Agent", "unused subject", "Hi",
                                       "12 Elm" },
                    "101", ignore);
            },
            "POST", "/contact_broker_with_listing",
            R"({"addressee":["a@x.com","b@x.com"],"addressee_name":"Agent","email":"me@x.com","listing_id":"101","message":"Hi","name":"Me","subject":"12 Elm"})" },
    };
    for (const Case& c : cases) {
        // Counted before the call, so the wait ends on this row's request and not on one left from
        // an earlier row.
        const qsizetype before = peer.requests.size();
        // The empty function passed here is never invoked, as no row uses its argument.
        c.call({});
        ASSERT_TRUE(testsupport::waitUntil([&] { return peer.requests.size() > before; })) << c.name;
        const auto& request = peer.requests.last();
        EXPECT_EQ(request.method, c.method) << c.name;
        // The search token comes after the call's own items, joined by & where the target already
        // has a query and by ? where it has none. Matching up to that name also proves that no
        // further item stands between.
        EXPECT_TRUE(request.target.startsWith(c.target + (c.target.contains('?') ? "&search_token=" : "?search_token=")))
            << c.name << ": " << request.target.constData();
        // The body is parsed and written again in compact form, so spacing and key order on the
        // wire do not matter while every value and its type do. An empty body stays empty.
        EXPECT_EQ(request.body.isEmpty() ? QByteArray() : QJsonDocument::fromJson(request.body).toJson(QJsonDocument::Compact),
            c.body)
            << c.name;
    }
    // A read mark without a discussion completes at once with false and sends nothing.
    const qsizetype before = peer.requests.size();
    bool inside = false;
    // The flag is read right after the call with no wait between, so it is true only if the
    // completion ran before the call returned.
    api().markConversationAsRead(std::nullopt, [&](APIResponse<bool> r) { inside = r.isSuccess() && !r.value(); });
    EXPECT_TRUE(inside);
    // Gives a request sent by mistake the time to reach the peer; comparing the counts at once
    // could miss it.
    EXPECT_TRUE(testsupport::waitUntilAnswersAreIn());
    EXPECT_EQ(peer.requests.size(), before);
}

// Each answer, as one call reads it: "ok <what>", "parse" (the parse error) or "error <code>".
TEST_F(APIClientPeople, AnswerShapes)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    signIn(QStringLiteral("tok"));
    // The type of describe is worked out from the result's own Value and not deduced from the
    // argument, so each caller can pass a bare lambda. It is run on a success only.
    auto outcome = [](const auto& result, std::function<QString(const typename std::decay_t<decltype(result)>::Value&)> describe) {
        if (result.isSuccess())
            return "ok " + describe(result.value());
        // The domain is looked at first, because a parse error is to be named as such whatever its
        // code is.
        return result.error().domain == kParseDomain ? QStringLiteral("parse") : QStringLiteral("error %1").arg(result.error().code);
    };
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        std::function<QString()> call;
        QString expected;
    };
    // Gives the number of discussions and, if there are any, the total carried by the first: three
    // entries with "total": 45 read as "3/45".
    auto conversations = [&] {
        const auto r = await<QList<std::shared_ptr<Conversation>>>([](auto done) { api().getAllConversations(done); });
        return outcome(r, [](const auto& list) {
            return QString::number(list.size()) + (list.isEmpty() ? QString() : "/" + QString::number(list.first()->totalConversationsInSet));
        });
    };
    auto comments = [&] {
        // A new discussion for each run, so the ids listed come from this answer alone.
        auto conversation = std::make_shared<Conversation>(QJsonObject { { "id", 1 } });
        const auto r = await<std::shared_ptr<Conversation>>([&](auto done) { api().getComments(conversation, done); });
        return outcome(r, [](const auto& c) {
            QStringList ids;
            // The messages are dereferenced without a check; this runs only on a success, when
            // getComments has filled them in. Listing ids in order is what shows the sorting: 5,
            // 1, 3 arrive and 1, 3, 5 come out.
            for (const auto& comment : *c->comments)
                ids << comment->objectId();
            return ids.join(',');
        });
    };
    // The count is expected as JSON text: "7" gives 7, "seven" gives 0, and the bare number 7 is a
    // parse error.
    auto count = [&] { return outcome(await<int>([](auto done) { api().conversationsCount(done); }), [](int n) { return QString::number(n); }); };
    auto clients = [&] {
        return outcome(await<QList<std::shared_ptr<VeltmoorContact>>>([](auto done) { api().getClients(done); }),
            [](const auto& list) { return QString::number(list.size()); });
    };
    // Names show which groups were kept. Of three, only A remains: a group with the text id "2"
    // and one without a name are left out, and the list still succeeds.
    auto groups = [&] {
        return outcome(await<QList<ClientGroup>>([](auto done) { api().getClientGroups(done); }), [](const auto& list) {
            QStringList names;
            for (const ClientGroup& g : list)
                names << g.name;
            return names.join(',');
        });
    };
    // An entry without a name is left out alone, so three contacts of which one has none give 2.
    auto contacts = [&] {
        return outcome(await<QList<SharingViewContact>>([](auto done) { api().getContactsForEntity("1", "LISTINGS", done); }),
            [](const auto& list) { return QString::number(list.size()); });
    };
    // Builds the function a row runs later. start is captured by value because it is a parameter
    // and would be gone by then; outcome lives as long as the test and is captured by reference.
    auto boolean = [&](std::function<void(std::function<void(APIResponse<bool>)>)> start) {
        return [&, start] { return outcome(await<bool>(start), [](bool b) { return QString(b ? "true" : "false"); }); };
    };
    // Asks for group 5 to be called "New". The answer must echo that name, while its id is taken
    // as it comes: 9 gives "New/9". A name of "Old" or an id sent as text is a parse error.
    auto rename = [&] {
        return outcome(await<ClientGroup>([](auto done) { api().updateGroupName(5, "New", done); }),
            [](const ClientGroup& g) { return g.name + "/" + QString::number(g.id); });
    };
    // Strictness differs by call. The status counts before the body, so a readable list with a 500
    // is an error. A first client without an id fails the list, while later ones do not. Deleting
    // a client needs a JSON object and so rejects a 204, which deleting a message accepts. A
    // refused invitation is error 100 although the status is 200, with 0 and 1 read like false and
    // true.
    const Case cases[] {
        { "list with total", 200, R"({"total": 45, "notifications": [{"id": 1}, {"id": 2}, {"id": 3}]})", conversations, "ok 3/45" },
        { "list without total", 200, R"({"notifications": []})", conversations, "parse" },
        { "list as an array", 200, R"([])", conversations, "parse" },
        { "list with a failure status", 500, R"({"total": 1, "notifications": []})", conversations, "error 500" },
        { "no messages", 200, "[]", comments, "ok " },
        { "messages in time order", 200,
            R"([{"id": 5, "email": "a", "updated_at_timestamp": "2026-03-01 10:05:00:000 +0000"},
                {"id": 1, "email": "a", "updated_at_timestamp": "2026-03-01 10:01:00:000 +0000"},
                {"id": 3, "email": "a", "updated_at_timestamp": "2026-03-01 10:03:00:000 +0000"}])",
            comments, "ok 1,3,5" },
        { "first message without email", 200, R"([{"id": 1}, {"id": 2, "email": "a"}])", comments, "parse" },
        { "count of digits", 200, R"("7")", count, "ok 7" },
        { "count of letters", 200, R"("seven")", count, "ok 0" },
        { "count as a number", 200, "7", count, "parse" },
        { "no clients", 200, "[]", clients, "ok 0" },
        { "clients as an object", 200, "{}", clients, "parse" },
        { "first client without id", 200, R"([{"user": {}}, {"id": 2}])", clients, "parse" },
        { "later clients without id", 200, R"([{"id": 1}, {"user": {}}])", clients, "ok 2" },
        { "groups of mixed shapes", 200, R"([{"id": 1, "name": "A"}, {"id": "2", "name": "B"}, {"id": 3}])", groups, "ok A" },
        { "contacts, one without a name", 200,
            R"({"contacts": [{"email": "a", "name": "A"}, {"email": "b"}, {"email": "c", "name": "C"}]})", contacts, "ok 2" },
        { "contacts as an array", 200, "[]", contacts, "parse" },
        { "agent invited", 200, R"({"success": true})", boolean([](auto done) { api().addAgent("a@x.com", "", done); }), "ok true" },
        { "agent invitation refused", 200, R"({"success": false})", boolean([](auto done) { api().addAgent("a@x.com", "", done); }),
            "error 100" },
        { "agent invited, the flag as 1", 200, R"({"success": 1})",
            boolean([](auto done) { api().addAgent("a@x.com", "", done); }), "ok true" },
        { "agent invitation refused, the flag as 0", 200, R"({"success": 0})",
            boolean([](auto done) { api().addAgent("a@x.com", "", done); }), "error 100" },
        { "agent invitation without success", 200, R"({})", boolean([](auto done) { api().addAgent("a@x.com", "", done); }), "parse" },
        { "client deleted", 200, "{}", boolean([](auto done) { api().deleteClient("3", done); }), "ok true" },
        { "client deletion answered 204", 204, "", boolean([](auto done) { api().deleteClient("3", done); }), "parse" },
        { "client deletion answered with an array", 200, "[]", boolean([](auto done) { api().deleteClient("3", done); }), "parse" },
        { "client deletion refused", 403, R"({"success": false, "status": "403", "error": "No"})",
            boolean([](auto done) { api().deleteClient("3", done); }), "error 403" },
        { "message deletion answered 204", 204, "", boolean([](auto done) { api().deleteMessage(3, done); }), "ok true" },
        { "message deletion refused", 401, R"({"error": "No"})", boolean([](auto done) { api().deleteMessage(3, done); }), "error 401" },
        { "read mark refused", 500, "{}", boolean([](auto done) { api().markConversationAsRead(QStringLiteral("1"), done); }), "error 500" },
        { "agent mail refused", 422, "{}",
            boolean([](auto done) { api().contactAgent(Contact {}, "1", done); }), "error 422" },
        { "rename echoed with another id", 200, R"({"id": 9, "name": "New"})", rename, "ok New/9" },
        { "rename of another name", 200, R"({"id": 5, "name": "Old"})", rename, "parse" },
        { "rename with a text id", 200, R"({"id": "5", "name": "New"})", rename, "parse" },
        { "empty 200 answer", 200, "", clients, "error" },
    };
    for (const Case& c : cases) {
        // Must come before the call, which takes whatever answer is set when its request arrives.
        peer.answer(c.status, c.body);
        const QString got = c.call();
        // A bare "error" stands for any failure that is neither the parse error nor one carrying
        // the 200 of the answer itself.
        if (c.expected == "error")
            EXPECT_TRUE(got.startsWith("error ") && got != "error 200") << c.name << ": " << got.toStdString();
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
}

// What the user hears of a failed request, by the shape of the answer, on the three roads an answer takes
// (a call that reads its answer itself, one read through the envelope, the share that starts a discussion):
// the service's own reason for a refusal, else the connection message.
TEST_F(APIClientPeople, ARefusalIsToldByTheServicesReasonAndEverythingElseAsAConnectionFailure)
{
    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    signIn(QStringLiteral("tok"));
    // In capitals, as the alert shows its text; for the same reason the service's reasons are put
    // in upper case before they are compared with the alert.
    const QString connection = QStringLiteral("PLEASE CHECK YOUR CONNECTION AND TRY AGAIN");
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        std::optional<QString> reason; // none: the connection message
        // Whether the calls that read their answer themselves see the refusal too: an error envelope
        // in a 2xx answer is the envelope's to read.
        bool everyRoad = true;
    };
    // A reason is passed on for refusals in the 4xx range, except 400 and 405, and only if "error"
    // is a text that is not blank. Runs of blanks and line breaks become one blank and the ends
    // are trimmed. In an envelope the inner status decides: "409" inside a 200 gives the reason,
    // "500" inside a 200 does not.
    const Case cases[] {
        { "422 with a reason", 422, R"({"error": "This client has not made an account yet"})",
            "This client has not made an account yet" },
        { "404", 404, R"({"error": "No such client"})", "No such client" },
        { "409", 409, R"({"error": "This address is already a client"})", "This address is already a client" },
        { "429", 429, R"({"error": "Too many mails; try again in a minute"})", "Too many mails; try again in a minute" },
        { "envelope in a 422", 422, R"({"success": false, "status": "422", "error": "An agent cannot be a client"})",
            "An agent cannot be a client" },
        { "envelope in a 200", 200, R"({"success": false, "status": "409", "error": "This address is already a client"})",
            "This address is already a client", false },
        { "blanks around the reason", 403, R"({"error": "  Only its author\n may delete a message "})",
            "Only its author may delete a message" },
        { "400: the app built it wrong", 400, R"({"error": "Expected {\"body\": text}"})", std::nullopt },
        { "405", 405, R"({"error": "GET is not allowed on /api/clients; use POST"})", std::nullopt },
        { "500 with a text", 500, R"({"error": "The client could not be stored"})", std::nullopt },
        { "503", 503, R"({"error": "busy"})", std::nullopt },
        { "422 without a text", 422, R"({"success": false})", std::nullopt },
        { "422 with an empty text", 422, R"({"error": "  "})", std::nullopt },
        { "422 with a number", 422, R"({"error": 7})", std::nullopt },
        { "422 not JSON", 422, "<html>nope</html>", std::nullopt },
        { "envelope with a 5xx status", 200, R"({"success": false, "status": "500", "error": "Oops"})", std::nullopt, false },
        { "success false alone", 200, R"({"success": false})", std::nullopt, false },
    };
    // FailureAlert returns a bare pointer, which is owned here so that the alert is freed after
    // its text is read. An alert without a message gives an empty string.
    auto told = [&](const platform::Error& error) {
        std::unique_ptr<AlertController> alert(Constants::FailureAlert(error));
        return alert->message().value_or(QString());
    };
    for (const Case& c : cases) {
        // Puts the row's name on every failure below, as the checks themselves do not print it.
        SCOPED_TRACE(c.name);
        // Set once per row; the three calls that follow all get this same answer.
        peer.answer(c.status, c.body);
        const auto added = await<std::shared_ptr<VeltmoorContact>>(
            [](auto done) { api().addClient("nadia@example.com", "Nadia", "", 0, false, done); });
        // This call has separate functions for success and failure, so await does not fit. Both
        // set answered, but only the failure fills enveloped, which therefore stays empty when the
        // call succeeded.
        std::optional<platform::Error> enveloped;
        bool answered = false;
        api().contactBrokersForAListingV2(QJsonObject { { "message", "hi" } }, [&] { answered = true; },
            [&](const platform::Error& error) {
                enveloped = error;
                answered = true;
            });
        ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }));
        const auto shared = await<std::shared_ptr<Conversation>>([](auto done) {
            api().shareWithClient("101", "1", "Look", "nadia@example.com", false, true, false, done);
        });
        // Each road gives a pointer to its error, or null if the call succeeded. The pointers
        // refer to added, enveloped and shared, which outlive this loop. The cast adds the const
        // that makes the three pairs one type, as a braced list needs.
        for (const auto& [road, error] : { std::pair { "raw", added.errorIfFailed() },
                 std::pair { "envelope", enveloped ? static_cast<const platform::Error*>(&*enveloped) : nullptr },
                 std::pair { "share", shared.errorIfFailed() } }) {
            SCOPED_TRACE(road);
            // The calls on the other two roads do not look for an envelope in a 2xx answer, so
            // such a row tells nothing about them. Comparing through string_view compares the text
            // and not the pointers.
            if (!c.everyRoad && std::string_view(road) != "envelope")
                continue;
            // Null here means that the call took the refusal for a success.
            ASSERT_TRUE(error);
            EXPECT_EQ(APIClient::refusalReason(*error), c.reason);
            // A service that answered 5xx is unavailable; the rest without a reason is the connection.
            EXPECT_EQ(told(*error),
                c.reason ? c.reason->toUpper()
                         : (APIClient::isServiceUnavailable(*error) ? Constants::serviceUnavailableMessage : connection));
        }
    }
    // A transport failure and the app's own parse error are the connection's.
    for (const platform::Error& error : { platform::Error(QStringLiteral("NSURLErrorDomain"), -1004),
             APIClient::couldNotParseError(QJsonValue(QStringLiteral("x"))) }) {
        // Neither error holds a refusal by the service, so there is no reason to pass on, and the
        // alert falls back to the connection message.
        EXPECT_EQ(APIClient::refusalReason(error), std::nullopt);
        EXPECT_EQ(told(error), connection);
    }
}

// Three mails go out for one call, and the caller hears once, when all outcomes are known. The
// error type is the list of the contacts whose mail failed.
TEST_F(APIClientPeople, EmailAgentsCompletesOnceAndLogsNoAddress)
{
    // Agents write to listing agents (a client is refused before anything is sent).
    as(agent);
    // Listing 101's agents, from the fixture, and one address that is no agent of it.
    const Contact good { "cleo@example.com", "Cleo", { "ida.park@agents.example" }, "Ida", "", "Hi", "12 Elm" };
    // Differs from the good one in its address only, so the refusal can have no other cause.
    Contact bad = good;
    bad.toEmails = { "stranger@example.com" };
    std::optional<APIResponse<bool, QList<Contact>>> result;
    int calls = 0;
    // Emptied once more, so that the lines counted below belong to these mails and not to the
    // sign-in before them.
    g_logLines.clear();
    // The good contact is passed twice to show that equal entries are not merged: each is mailed.
    api().emailAgents({ good, bad, good }, "101", [&](APIResponse<bool, QList<Contact>> r) {
        ++calls;
        result = r;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return result.has_value(); }));
    // Runs what is already posted, so that a second completion would show in the count.
    EXPECT_TRUE(testsupport::runPostedSoFar());
    // Each mail's outcome is a line of the debug console, never an address.
    const QString printed = g_logLines.join(u'\n');
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(result->isError());
    // One failure makes the whole result an error, but only the contact that failed is in it; the
    // two that were mailed are not.
    ASSERT_EQ(result->error().size(), 1);
    EXPECT_EQ(result->error().first().toEmails, QStringList({ "stranger@example.com" }));
    // Two sent and one failed account for all three mails.
    EXPECT_EQ(printed.count("Email sent to "), 2);
    EXPECT_EQ(printed.count("Failed to send email to "), 1);
    // A search for the at sign alone covers every address, the sender's as well as those written
    // to.
    EXPECT_FALSE(printed.contains("@")) << printed.toStdString();

    bool empty = false;
    // With nothing to send there is no answer to wait for, so the call must complete before it
    // returns; otherwise a caller would wait for ever. The empty batch of renames below keeps the
    // same rule.
    api().emailAgents({}, "101", [&](APIResponse<bool, QList<Contact>> r) { empty = r.isSuccess(); });
    EXPECT_TRUE(empty);
    bool noRenames = false;
    api().updateGroupNames({}, [&](APIResponse<QList<ClientGroup>, QStringList> r) { noRenames = r.isSuccess(); });
    EXPECT_TRUE(noRenames);
}

TEST_F(APIClientPeople, TheProfileUploadAndTheAccountCalls)
{
    as(client);
    const auto saved = await<bool>([](auto done) {
        // The values go out under the field names given here. A picture field is named but no
        // picture is given, and the upload still succeeds.
        api().updateUser(User(QJsonObject {}), QStringLiteral("user[picture]"), std::nullopt,
            QList<QPair<QString, QString>> { { "user[first_name]", "Cleo" }, { "user[last_name]", "Park-Lee" },
                { "user[email]", "cleo@example.com" }, { "user[company]", "Home Co" } },
            done);
    });
    ASSERT_TRUE(saved.isSuccess()) << saved.error().description().toStdString();
    // The upload reports only success or failure, so the user is read back from the server to see
    // that the new last name was stored.
    const auto state = await<std::shared_ptr<User>>([](auto done) { api().requestGetUserState(done); });
    ASSERT_TRUE(state.isSuccess());
    EXPECT_EQ(state.value()->lastName(), "Park-Lee");
    const auto refused = await<bool>([](auto done) {
        // The address belongs to the agent created in SetUp, so the server refuses it to this
        // account with a conflict.
        api().updateUser(User(QJsonObject {}), std::nullopt, std::nullopt,
            QList<QPair<QString, QString>> { { "user[email]", "ava@agents.example" } }, done);
    });
    ASSERT_TRUE(refused.isError());
    EXPECT_EQ(refused.error().code, 409);
    // Unlike the other calls, whose request lines are logged, the upload leaves no line with its
    // path.
    EXPECT_FALSE(g_logLines.join('\n').contains("/api/user/update"));

    // Offline: the transport's own failure, not the parse error.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    const auto offline = await<bool>([](auto done) { api().updateUser(User(QJsonObject {}), std::nullopt, std::nullopt, std::nullopt, done); });
    ASSERT_TRUE(offline.isError());
    EXPECT_NE(offline.error().domain, kParseDomain);

    LoopbackHttpServer peer;
    APIClient::setRootURL(peer.rootURL());
    // The status is a success, but the address is a number where a text is expected, so the call
    // must end in the parse error.
    peer.answer(200, R"({"email": 5})");
    // Picture bytes are given without a field name. They have no name to go under and must stay
    // out of the body, while the request itself is still sent.
    const auto numeric = await<bool>([](auto done) { api().updateUser(User(QJsonObject {}), std::nullopt, QByteArray("JPEG"), std::nullopt, done); });
    ASSERT_TRUE(numeric.isError());
    EXPECT_EQ(numeric.error().domain, kParseDomain);
    ASSERT_EQ(peer.requests.size(), 1);
    EXPECT_EQ(peer.requests.first().target, "/api/user/update");
    EXPECT_FALSE(peer.requests.first().body.contains("JPEG"));

    // The reminder's address is one encoded query value and never logged.
    peer.answer(200, R"({"success": false})");
    // Here "success": false is an answer that was read well and has the value false. The
    // invitation of an agent turns the same flag into an error.
    const auto reminder = await<bool>([](auto done) { api().requestSendForgotPasswordReminder(QStringLiteral("a+b&c@x.com"), done); });
    ASSERT_TRUE(reminder.isSuccess());
    EXPECT_FALSE(reminder.value());
    // In this query the at sign is encoded too, as %40, unlike in the contact filter of the
    // discussions. The closing & shows that the address ended as one value and further items
    // follow.
    EXPECT_TRUE(peer.requests.last().target.startsWith("/accounts/password?email=a%2Bb%26c%40x.com&"));
    // Only the end of the address is searched for, because none of its characters change when
    // encoded; it finds the plain and the encoded form alike.
    EXPECT_FALSE(g_logLines.join('\n').contains("x.com"));
}

} // namespace
