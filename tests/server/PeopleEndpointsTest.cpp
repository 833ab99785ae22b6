// Clients, client groups, agents, discussions and the profile form of the stand-in server: the caller
// is always the token's user, ids of others are refused, and every refusal changes nothing.
#include "support/StandInServer.h"
#include "support/TestPaths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tuple>

namespace {

using testsupport::StandInServer;

// An unopenable file gives an empty array instead of a failure here, so a wrong name only shows in
// what the server answers to the upload that SetUp makes.
QByteArray fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/tags/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes request bodies, and in one test turns an answer back into flat text so that it can be
// searched for words that must not be in it.
QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The brackets let a bare value through, since Qt parses only an array or an object at the top
// level: the body "3", quotes included, becomes ["3"] and gives the string 3. An empty or
// malformed body gives an undefined value, which equals neither true nor false, so checks on a
// field of it fail instead of passing by chance.
QJsonValue parsed(const QByteArray& body)
{
    return QJsonDocument::fromJson("[" + body + "]").array().at(0);
}

// GoogleTest builds a new fixture for each test, so each starts with its own server, the same
// three accounts and an empty outbox. The tests lean on that when they read mails by index from 0
// or expect exact counts of clients and discussions.
class PeopleEndpoints : public ::testing::Test
{
protected:
    // The listings and buildings go in before any test shares one, because a share names its item
    // by id (101, 102, 501) and an unknown id is refused with 404. A failed ASSERT here keeps the
    // test's body from running at all, so it never works against half a setup.
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning());
        ASSERT_EQ(server.request("POST", "/__admin/listings", fixture("listings.json")).status, 200);
        ASSERT_EQ(server.request("POST", "/__admin/buildings", fixture("buildings.json")).status, 200);
        agent = server.createUser({ { "email", "ava@agents.example" }, { "first_name", "Ava" }, { "last_name", "Stone" },
            { "role", "broker" } });
        // A second agent with no tie to the first: his lists and ids are real but belong to
        // someone else, which is what the refusal cases need.
        other = server.createUser({ { "email", "otto@agents.example" }, { "first_name", "Otto" }, { "role", "broker" } });
        // Made without a role, which is what makes this account a client: the agents' endpoints
        // answer it with 403.
        client = server.createUser({ { "email", "cleo@example.com" }, { "first_name", "Cleo" }, { "last_name", "Park" } });
    }

    // Returns the reply whatever its status, so this is the one to use where a refusal is
    // expected. The token in the header is the only thing that says who is calling. An empty
    // object sends no body at all, not "{}".
    StandInServer::Reply call(const StandInServer::Account& who, const QByteArray& method, const QString& path,
        const QJsonObject& body = {})
    {
        return server.request(method, path, body.isEmpty() ? QByteArray() : json(body),
            { { "authorization", who.token.toUtf8() } });
    }
    // For calls that must succeed. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value: on a wrong status the test is marked as failed but goes on
    // with whatever the body held. Calls whose result is dropped are still checked for 200 this
    // way.
    QJsonValue answer(const StandInServer::Account& who, const QByteArray& method, const QString& path,
        const QJsonObject& body = {})
    {
        const auto reply = call(who, method, path, body);
        EXPECT_EQ(reply.status, 200) << method.constData() << " " << path.toStdString() << ": " << reply.body.constData();
        return parsed(reply.body);
    }
    // The mails come oldest first, so at(0) is the first one sent in the test and last() the
    // newest. Each call asks the server again; a size kept in a variable is a snapshot to compare
    // with later.
    QJsonArray outbox() { return server.adminGet("/__admin/outbox").value("mails").toArray(); }

    // The agent's client `email` in the agent's "Not Grouped" list; its id.
    qint64 invite(const StandInServer::Account& who, const QString& email, const QString& name = "Cleo Park")
    {
        // A "list_id" of 0 puts the client in the agent's ungrouped list without knowing its id.
        // If the answer has no id, the result is 0, which is why a caller that depends on the link
        // checks for more than 0.
        const QJsonObject made = answer(who, "POST", "/api/clients",
            { { "name", name }, { "email", email }, { "message", "Welcome" }, { "list_id", 0 } })
                                     .toObject();
        return made.value("id").toInteger();
    }

    // The discussion a share started.
    QJsonObject shareListing(const QString& resource = "listings, 101", const QString& message = "Look at this")
    {
        // The "broker_id" names Otto on purpose although Ava sends the share: the server must take
        // the sender from the token and ignore it. The flags are the strings "1" and "0"; a
        // Boolean "cc" is refused with 400.
        return answer(agent, "POST", "/api/v2/share_with_client",
            { { "broker_share",
                QJsonObject { { "broker_id", other.id }, { "clients", "cleo@example.com" }, { "message", message },
                    { "resources", QJsonArray { resource } }, { "cc", "1" }, { "external_link", "1" } } } })
            .toObject();
    }

    StandInServer server;
    StandInServer::Account agent, other, client;
};

// Follows one link from both ends: the agent's lists, clients and contacts, the mails, then the
// client's agents and contacts, and last the changes to a list and to its clients.
TEST_F(PeopleEndpoints, AnAgentsClientsListsAndTheClientsAgents)
{
    // No list has been made yet, so the single one found here is the one an agent has from the
    // start.
    const QJsonArray lists = answer(agent, "GET", "/api/lists").toArray();
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.at(0)["name"], "Not Grouped");
    const qint64 ungrouped = lists.at(0)["id"].toInteger();

    // One invitation goes to an address with an account and one to an address without; the order
    // of the two calls is the order of the clients and of the mails checked below.
    const qint64 cleo = invite(agent, "cleo@example.com");
    const qint64 newcomer = invite(agent, "new.person@example.com", "New Person");
    const QJsonArray clients = answer(agent, "GET", "/api/clients").toArray();
    ASSERT_EQ(clients.size(), 2);
    EXPECT_EQ(clients.at(0)["id"].toInteger(), cleo);
    EXPECT_EQ(clients.at(0)["list"]["id"].toInteger(), ungrouped);
    // An account that did not ask for the link, like an address without one, shows what the invitation said.
    EXPECT_EQ(clients.at(0)["user"].toObject(),
        QJsonObject({ { "email", "cleo@example.com" }, { "first_name", "Cleo" }, { "last_name", "Park" },
            { "internal_full_name", "Cleo Park" } }));
    EXPECT_EQ(clients.at(1)["user"]["email"], "new.person@example.com");
    // The one "name" sent was split: "New Person" gives the last name "Person".
    EXPECT_EQ(clients.at(1)["user"]["last_name"], "Person");
    EXPECT_EQ(clients.at(1)["id"].toInteger(), newcomer);
    const QJsonArray mails = outbox();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails.at(0)["kind"], "client_invitation");
    EXPECT_EQ(mails.at(0)["message"], "Welcome");
    // Each invitation says who asked and how to end it, to an account and to an address without one alike.
    for (const auto& [at, id] : { std::pair { 0, cleo }, std::pair { 1, newcomer } }) {
        EXPECT_EQ(mails.at(at)["kind"], "client_invitation");
        EXPECT_EQ(mails.at(at)["link"]["asked_by"], "agent");
        // The id in the mail is the one the agent got back from the invitation, so agent and
        // client name the same link by the same number, each through their own path.
        EXPECT_EQ(mails.at(at)["link"]["end"], QString("DELETE /my_agents/%1").arg(id));
        EXPECT_FALSE(mails.at(at)["link"]["notice"].toString().isEmpty());
    }

    // The client sees the agent's own record although she did not ask for the link; what is held
    // back is held back from the side that asked.
    const QJsonArray agents = answer(client, "GET", "/my_agents").toArray();
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(agents.at(0)["user"]["email"], "ava@agents.example");
    EXPECT_EQ(answer(client, "GET", "/api/contacts").toArray(),
        QJsonArray({ QJsonObject { { "email", "ava@agents.example" }, { "first_name", "Ava" }, { "last_name", "Stone" } } }));
    // The address without an account counts as a contact too, hence two.
    EXPECT_EQ(answer(agent, "GET", "/api/contacts").toArray().size(), 2);

    // Rename a list, move a client into it, remove the other.
    const QJsonObject renamed = answer(agent, "PUT", QString("/api/lists/%1").arg(ungrouped), { { "name", " Everyone " } }).toObject();
    // The name is kept as sent, blanks included: the app checks the answer against what it sent.
    EXPECT_EQ(renamed, QJsonObject({ { "id", ungrouped }, { "name", " Everyone " } }));
    EXPECT_EQ(answer(agent, "PUT", QString("/api/clients/%1").arg(cleo), { { "list_id", ungrouped } })["id"].toInteger(), cleo);
    EXPECT_EQ(answer(agent, "DELETE", QString("/api/clients/%1").arg(newcomer)).toObject(), QJsonObject({ { "success", true } }));
    EXPECT_EQ(answer(agent, "GET", "/api/clients").toArray().size(), 1);
}

// Runs a table of refused calls against one known state, then reads that state back: one client in
// its own list, the other agent's list under its old name, no new mail. Since nothing is reset
// between rows, a row that did change something would also disturb the rows after it.
TEST_F(PeopleEndpoints, RefusalsChangeNothing)
{
    const qint64 cleo = invite(agent, "cleo@example.com");
    // A list that exists but is Otto's. With a made-up id the 404 answers would not show that
    // ownership is checked.
    const qint64 othersList = answer(other, "GET", "/api/lists").toArray().at(0)["id"].toInteger();
    // Taken after the invitation above, so its mail is in this count and in the one at the end.
    const int mailsBefore = int(outbox().size());
    struct Case
    {
        const char* name;
        // Points at an account of the fixture, which outlives the table; the token is read from it
        // when the row runs.
        const StandInServer::Account* who;
        QByteArray method;
        QString path;
        QJsonObject body;
        int status;
    };
    const Case cases[] {
        { "client lists clients", &client, "GET", "/api/clients", {}, 403 },
        { "client lists groups", &client, "GET", "/api/lists", {}, 403 },
        { "client adds a client", &client, "POST", "/api/clients", { { "email", "x@example.com" }, { "name", "X" } }, 403 },
        { "client deletes a client", &client, "DELETE", QString("/api/clients/%1").arg(cleo), {}, 403 },
        { "another agent's client", &other, "DELETE", QString("/api/clients/%1").arg(cleo), {}, 404 },
        { "another agent's client moved", &other, "PUT", QString("/api/clients/%1").arg(cleo), { { "list_id", othersList } }, 404 },
        { "into another agent's list", &agent, "PUT", QString("/api/clients/%1").arg(cleo), { { "list_id", othersList } }, 404 },
        { "another agent's list", &agent, "POST", "/api/clients", { { "email", "y@example.com" }, { "name", "Y" }, { "list_id", othersList } }, 404 },
        { "renaming another's list", &agent, "PUT", QString("/api/lists/%1").arg(othersList), { { "name", "Mine" } }, 404 },
        { "unknown client", &agent, "DELETE", "/api/clients/99999", {}, 404 },
        { "malformed id", &agent, "DELETE", "/api/clients/1x", {}, 404 },
        { "invalid address", &agent, "POST", "/api/clients", { { "email", "not an address" }, { "name", "Z" } }, 400 },
        { "already a client", &agent, "POST", "/api/clients", { { "email", "CLEO@example.com" }, { "name", "Z" } }, 409 },
        { "list id as a word", &agent, "POST", "/api/clients", { { "email", "w@example.com" }, { "list_id", "first" } }, 400 },
        { "empty group name", &agent, "PUT", QString("/api/lists/%1").arg(othersList), { { "name", 3 } }, 404 },
        { "invitation of no address", &client, "POST", "/invite_agent", { { "invitation", QJsonObject { { "friend_email", "nope" } } } }, 400 },
        { "invitation without its object", &client, "POST", "/invite_agent", { { "friend_email", "a@b.example" } }, 400 },
        { "an agent as a client", &agent, "POST", "/api/clients", { { "email", "Otto@Agents.example" }, { "name", "O" } }, 422 },
        { "an agent ends a client's entry", &agent, "DELETE", QString("/my_agents/%1").arg(cleo), {}, 403 },
        { "an entry that is no one's", &client, "DELETE", "/my_agents/99999", {}, 404 },
    };
    // Only EXPECT is used in the loop, with the row's name in the message, so one wrong row does
    // not hide the others.
    for (const Case& c : cases) {
        const auto reply = call(*c.who, c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.name << ": " << reply.body.constData();
        // The status alone is not enough: the body must also be JSON that says false. A body that
        // does not parse gives an undefined value and fails here.
        EXPECT_EQ(parsed(reply.body)["success"], false) << c.name;
    }
    EXPECT_EQ(answer(agent, "GET", "/api/clients").toArray().size(), 1);
    // Cleo must still be in the agent's own first list, which shows that the refused moves did not
    // half happen.
    EXPECT_EQ(answer(agent, "GET", "/api/clients").toArray().at(0)["list"]["id"].toInteger(),
        answer(agent, "GET", "/api/lists").toArray().at(0)["id"].toInteger());
    EXPECT_EQ(answer(other, "GET", "/api/lists").toArray().at(0)["name"], "Not Grouped");
    EXPECT_EQ(answer(other, "GET", "/my_agents").toArray().size(), 0);
    EXPECT_EQ(outbox().size(), mailsBefore);
    // With no token at all the answer is 401, apart from the 403 that a known caller of the wrong
    // role gets.
    EXPECT_EQ(server.request("GET", "/api/clients").status, 401);
}

// Invites one address that has an agent account and one that has none. Both calls get the same
// answer, so the client cannot learn from it whether an account exists; the difference shows only
// in her list of agents. Both addresses are mailed.
TEST_F(PeopleEndpoints, InvitingAnAgentLinksAnExistingAgentAccount)
{
    EXPECT_EQ(answer(client, "POST", "/invite_agent",
                  { { "invitation", QJsonObject { { "friend_email", "otto@agents.example" }, { "notes", "Hi Otto" } } } })
                  .toObject(),
        QJsonObject({ { "success", true } }));
    EXPECT_EQ(answer(client, "POST", "/invite_agent",
                  { { "invitation", QJsonObject { { "friend_email", "someone@agents.example" } } } })
                  .toObject(),
        QJsonObject({ { "success", true } }));
    const QJsonArray agents = answer(client, "GET", "/my_agents").toArray();
    // Two invitations but one entry: the address without an account is mailed and does not appear
    // here.
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(agents.at(0)["user"]["email"], "otto@agents.example");
    // Otto is asked; Cleo is not his client before he accepts.
    EXPECT_TRUE(answer(other, "GET", "/api/clients").toArray().isEmpty());
    const QJsonArray requests = answer(other, "GET", "/api/clients/requests").toArray();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0)["user"]["email"], "cleo@example.com");
    const QJsonArray mails = outbox();
    ASSERT_EQ(mails.size(), 2);
    EXPECT_EQ(mails.at(0)["kind"], "agent_invitation");
    EXPECT_EQ(mails.at(0)["message"], "Hi Otto");
    EXPECT_EQ(mails.at(1)["to"], QJsonArray({ "someone@agents.example" }));
}

// A link only one side asked for: the side that asked sees of the other's account no more than it typed,
// wherever it meets that account (the client list, the contacts, a discussion); the other side sees the
// asker's record, is mailed how to end the link, and ends it or takes it up with its own ask.
TEST_F(PeopleEndpoints, ALinkTheOtherSideDidNotAskForShowsTheAskerOnlyWhatItTypedUntilItIsTakenUp)
{
    // The record's values differ from what the agent will type, so that any of them turning up in
    // an answer to the agent can only have come from the account.
    const auto dana = server.createUser({ { "email", "dana@example.com" }, { "first_name", "Dana" },
        { "last_name", "Ortiz" }, { "phone", "(212) 555-0134" }, { "company", "Ortiz Design" },
        { "privileges", QJsonArray { "manage_listings" } } });
    // What the agent may see: the address with the capitals it typed, and "D. O." split into "D."
    // and "O.". The comparison is of whole objects, so one extra field, such as an id or a phone
    // number, fails it.
    const QJsonObject typed { { "email", "DANA@example.com" }, { "first_name", "D." }, { "last_name", "O." },
        { "internal_full_name", "D. O." } };
    const qint64 link = invite(agent, "DANA@example.com", "D. O.");
    ASSERT_GT(link, 0);
    // Asks the server anew on each use, because the link is made, ended and made again during the
    // test.
    auto ownClients = [&] { return answer(agent, "GET", "/api/clients").toArray(); };
    EXPECT_EQ(ownClients().at(0)["user"].toObject(), typed);
    EXPECT_EQ(answer(agent, "GET", "/api/contacts").toArray(),
        QJsonArray({ QJsonObject { { "email", "DANA@example.com" }, { "first_name", "D." }, { "last_name", "O." } } }));
    // A discussion the agent starts shows Dana as typed too.
    const QJsonObject discussion = answer(agent, "POST", "/api/v2/share_with_client",
        { { "broker_share",
            QJsonObject { { "broker_id", "" }, { "clients", "DANA@example.com" }, { "message", "Look" },
                { "resources", QJsonArray { "listings, 101" } }, { "cc", "0" }, { "external_link", "0" } } } })
                                       .toObject();
    EXPECT_EQ(discussion["name_to_show"], "D. O.");
    EXPECT_EQ(discussion["client_name"], "D. O.");
    // The raw bodies are searched, not chosen fields, so a value that leaks under any key, at any
    // depth, is found.
    for (const QByteArray& seen : { call(agent, "GET", "/api/clients").body, call(agent, "GET", "/api/contacts").body,
             call(agent, "GET", "/api/notifications.json?sent=both&version=2&sort_by=updated_at").body,
             json(discussion) }) {
        for (const char* secret : { "555-0134", "Ortiz", "manage_listings", "Dana" })
            EXPECT_FALSE(seen.contains(secret)) << secret << " in " << seen.constData();
    }

    // Dana sees the agent, and was told how to end it.
    const QJsonArray agents = answer(dana, "GET", "/my_agents").toArray();
    ASSERT_EQ(agents.size(), 1);
    EXPECT_EQ(agents.at(0)["id"].toInteger(), link);
    // An account's id is a string in the fixture but a number in the record, hence the conversion.
    EXPECT_EQ(agents.at(0)["user"]["id"].toInteger(), agent.id.toLongLong());
    // The invitation was the first thing mailed in this test, so it stays at 0 although a share
    // has followed it.
    const QJsonObject mail = outbox().at(0).toObject();
    EXPECT_EQ(mail["to"], QJsonArray({ "DANA@example.com" }));
    EXPECT_EQ(mail["link"]["end"], QString("DELETE /my_agents/%1").arg(link));
    // She uses exactly the path that her mail gave. The entry must then be gone from both sides,
    // since it is one link and not a copy for each.
    EXPECT_EQ(answer(dana, "DELETE", QString("/my_agents/%1").arg(link)).toObject(), QJsonObject({ { "success", true } }));
    EXPECT_TRUE(ownClients().isEmpty());
    EXPECT_TRUE(answer(dana, "GET", "/my_agents").toArray().isEmpty());

    // Dana asks for the agent herself: now the agent sees her record, and she sees only the address she typed.
    ASSERT_EQ(answer(dana, "POST", "/invite_agent",
                  { { "invitation", QJsonObject { { "friend_email", "Ava@Agents.example" }, { "notes", "" } } } })
                  .toObject(),
        QJsonObject({ { "success", true } }));
    // Her asking alone does not make her his client; until he takes it up she is found only among
    // the requests.
    EXPECT_TRUE(ownClients().isEmpty());
    // The phone number that was kept from the agent before is shown now, because this time she is
    // the one who asked.
    EXPECT_EQ(answer(agent, "GET", "/api/clients/requests").toArray().at(0)["user"]["phone"], "(212) 555-0134");
    const QJsonObject pending = answer(dana, "GET", "/my_agents").toArray().at(0)["user"].toObject();
    EXPECT_EQ(answer(dana, "GET", "/my_agents").toArray().at(0)["waiting"], QJsonValue(true));
    EXPECT_EQ(pending["email"].toString().toLower(), "ava@agents.example");
    // A record without an id is the sign of one held back: it carries what was typed and does not
    // name the account behind it.
    EXPECT_FALSE(pending.contains("id"));
    EXPECT_EQ(pending["first_name"], "");
    const QJsonObject told = outbox().last().toObject();
    EXPECT_EQ(told["kind"], "agent_invitation");
    EXPECT_EQ(told["link"]["asked_by"], "client");
    // The agent takes it up by adding her: one entry, in the group chosen, and Dana sees the agent.
    const qint64 group = answer(agent, "GET", "/api/lists").toArray().at(0)["id"].toInteger();
    // The endpoint is the one that invites a client. As a request from her is already waiting, the
    // call takes that up instead of starting a second link, so the answer carries her id at once
    // and the list given is the one she joins.
    const QJsonObject taken = answer(agent, "POST", "/api/clients",
        { { "name", "Dana" }, { "email", "dana@example.com" }, { "message", "" }, { "list_id", group } })
                                  .toObject();
    EXPECT_EQ(taken["user"]["id"].toInteger(), dana.id.toLongLong());
    // Her invitation taken up: the mail says so, and how to end it.
    EXPECT_EQ(outbox().last()["kind"], "client_invitation");
    // Who asked stays "client" although the agent made the last call: the mail tells her that her
    // own invitation was taken up.
    EXPECT_EQ(outbox().last()["link"]["asked_by"], "client");
    EXPECT_EQ(outbox().last()["link"]["end"], QString("DELETE /my_agents/%1").arg(taken["id"].toInteger()));
    EXPECT_EQ(ownClients().size(), 1);
    EXPECT_EQ(answer(dana, "GET", "/my_agents").toArray().at(0)["user"]["id"].toInteger(), agent.id.toLongLong());
    EXPECT_EQ(answer(dana, "GET", "/my_agents").toArray().at(0)["waiting"], QJsonValue(false));
    // Once both sides have agreed, adding her again is a duplicate and refused with 409, unlike
    // the same call a moment ago, which had a waiting request to take up.
    EXPECT_EQ(call(agent, "POST", "/api/clients", { { "email", "dana@example.com" }, { "name", "Dana" } }).status, 409);
}

// A client's ADD MY AGENT asks the agent: she is among his requests, not his clients, and neither writes to
// the other, until he accepts (she joins "Not Grouped" and sees his record) or refuses (the link is gone for
// both). Only the agent asked answers, and only once.
TEST_F(PeopleEndpoints, AClientsInvitationWaitsForTheAgentsAnswer)
{
    // This and the share helpers below return the status instead of checking it, because the same
    // call is expected to be refused before the agent accepts and to succeed afterwards.
    auto inviteAgent = [&](const char* email) {
        return call(client, "POST", "/invite_agent",
            { { "invitation", QJsonObject { { "friend_email", email }, { "notes", "Please take me on" } } } })
            .status;
    };
    auto requests = [&](const StandInServer::Account& who) { return answer(who, "GET", "/api/clients/requests").toArray(); };
    auto agentsOfCleo = [&] {
        QStringList shown;
        for (const QJsonValue& entry : answer(client, "GET", "/my_agents").toArray())
            shown << entry["user"]["email"].toString() + ":" + entry["user"]["first_name"].toString();
        return shown;
    };
    auto shareToAgent = [&](const char* email) {
        return call(client, "POST", "/share_with_agent",
            { { "broker_share", QJsonObject { { "clients", email }, { "message", "This one?" },
                                    { "resources", QJsonArray { "listings,102" } } } } })
            .status;
    };
    auto shareToCleo = [&](const StandInServer::Account& who) {
        return call(who, "POST", "/api/v2/share_with_client",
            { { "broker_share",
                QJsonObject { { "broker_id", "" }, { "clients", "cleo@example.com" }, { "message", "Look" },
                    { "resources", QJsonArray { "listings, 101" } }, { "cc", "0" }, { "external_link", "0" } } } })
            .status;
    };

    // Otto is asked first, which makes his mail the one at index 0 and puts him first in Cleo's
    // list.
    ASSERT_EQ(inviteAgent("otto@agents.example"), 200);
    ASSERT_EQ(inviteAgent("ava@agents.example"), 200);
    const QJsonArray asked = requests(other);
    ASSERT_EQ(asked.size(), 1);
    // The request's id is used in every path that answers it, and it is still the id of the
    // client's entry once he accepts.
    const qint64 ottosRequest = asked.at(0)["id"].toInteger();
    EXPECT_EQ(asked.at(0)["user"]["first_name"], "Cleo");
    // The agent reads what she wrote with it.
    EXPECT_EQ(asked.at(0)["note"], "Please take me on");
    EXPECT_TRUE(answer(other, "GET", "/api/clients").toArray().isEmpty());
    EXPECT_TRUE(answer(other, "GET", "/api/contacts").toArray().isEmpty());
    // Cleo sees both as she typed them: the address, no name.
    EXPECT_EQ(agentsOfCleo(), QStringList({ "otto@agents.example:", "ava@agents.example:" }));
    const QJsonObject mail = outbox().at(0).toObject();
    EXPECT_EQ(mail["link"]["accept"], QString("POST /api/clients/%1/accept").arg(ottosRequest));
    EXPECT_EQ(mail["link"]["end"], QString("DELETE /api/clients/%1").arg(ottosRequest));
    // The two directions are refused differently. Cleo has an entry for Otto that is still
    // waiting, so her share gets 422; to Otto she is not a client yet, so his gets 404, as a share
    // with a stranger does.
    EXPECT_EQ(shareToAgent("otto@agents.example"), 422);
    EXPECT_EQ(shareToCleo(other), 404);

    // Nobody but Otto answers his request.
    EXPECT_EQ(call(agent, "POST", QString("/api/clients/%1/accept").arg(ottosRequest)).status, 404);
    // Cleo gets 403 because accepting is for agents, while Ava, an agent, gets 404 because the
    // request is not hers. Neither call may use up the request, which Otto accepts next.
    EXPECT_EQ(call(client, "POST", QString("/api/clients/%1/accept").arg(ottosRequest)).status, 403);
    EXPECT_EQ(call(other, "POST", "/api/clients/nope/accept").status, 404);

    const QJsonObject accepted = answer(other, "POST", QString("/api/clients/%1/accept").arg(ottosRequest)).toObject();
    EXPECT_EQ(accepted["id"].toInteger(), ottosRequest);
    EXPECT_EQ(accepted["user"]["email"], "cleo@example.com");
    // Accepting names no group, so she lands in the agent's first list.
    EXPECT_EQ(accepted["list"]["id"].toInteger(), answer(other, "GET", "/api/lists").toArray().at(0)["id"].toInteger());
    EXPECT_TRUE(requests(other).isEmpty());
    EXPECT_EQ(answer(other, "GET", "/api/clients").toArray().size(), 1);
    // Only Otto's entry gained a name; Ava's answer is still open and his acceptance does not
    // touch it.
    EXPECT_EQ(agentsOfCleo(), QStringList({ "otto@agents.example:Otto", "ava@agents.example:" }));
    EXPECT_EQ(shareToAgent("otto@agents.example"), 200);
    EXPECT_EQ(shareToCleo(other), 200);

    // Ava refuses: gone from both sides.
    const qint64 avasRequest = requests(agent).at(0)["id"].toInteger();
    // Refusing a request and removing a client are the same call; the id decides which it is.
    EXPECT_EQ(answer(agent, "DELETE", QString("/api/clients/%1").arg(avasRequest)).toObject(),
        QJsonObject({ { "success", true } }));
    EXPECT_TRUE(requests(agent).isEmpty());
    EXPECT_TRUE(answer(agent, "GET", "/api/clients").toArray().isEmpty());
    EXPECT_EQ(agentsOfCleo(), QStringList({ "otto@agents.example:Otto" }));
    // The refusal used up the id, so she cannot accept afterwards; Cleo would have to ask again.
    EXPECT_EQ(call(agent, "POST", QString("/api/clients/%1/accept").arg(avasRequest)).status, 404);
}

// After a link ends, each side's discussions still say whom they are with: the rows, the thread's messages
// and the item's contacts name the other party, whoever wrote and whoever asked for the link.
TEST_F(PeopleEndpoints, AfterALinkEndsBothSidesDiscussionsStillNameTheOther)
{
    // Two yes-or-no choices, who makes the link and who ends it, make the four rounds below. All
    // run on one server, so each has to leave it as it found it.
    struct Case
    {
        const char* name;
        bool agentAdds; // else Cleo invites and the agent accepts
        bool agentEnds; // else Cleo ends it
    };
    for (const Case& c : { Case { "the agent adds her and removes her", true, true },
             Case { "the agent adds her, she ends it", true, false },
             Case { "she invites him, he accepts, she ends it", false, false },
             Case { "she invites him, he accepts and removes her", false, true } }) {
        // Puts the round's name into every failure message below, where the checks would otherwise
        // read the same in all four rounds.
        SCOPED_TRACE(c.name);
        qint64 link = 0;
        qint64 discussion = 0;
        if (c.agentAdds) {
            // An agent who typed no name: the rule lets him see only the address, yet the discussion names her.
            link = invite(agent, "cleo@example.com", "");
            // The side that made the link also writes the only message, so in the rounds where Ava
            // adds Cleo the reader who did not write is Cleo, and in the others it is Ava.
            discussion = shareListing("listings, 101", "From Ava")["id"].toInteger();
        } else {
            ASSERT_EQ(call(client, "POST", "/invite_agent",
                          { { "invitation", QJsonObject { { "friend_email", "ava@agents.example" }, { "notes", "" } } } })
                          .status,
                200);
            // The first request is the right one because the links of earlier rounds have ended.
            link = answer(agent, "GET", "/api/clients/requests").toArray().at(0)["id"].toInteger();
            answer(agent, "POST", QString("/api/clients/%1/accept").arg(link));
            discussion = answer(client, "POST", "/share_with_agent",
                { { "broker_share", QJsonObject { { "clients", "ava@agents.example" }, { "message", "From Cleo" },
                                        { "resources", QJsonArray { "listings,101" } } } } })["id"]
                             .toInteger();
        }
        // A missing id reads as 0, which would make the search below fail for a reason hard to
        // see.
        ASSERT_GT(discussion, 0);
        // The same link id ends it from either side, but each side has its own path.
        if (c.agentEnds)
            answer(agent, "DELETE", QString("/api/clients/%1").arg(link));
        else
            answer(client, "DELETE", QString("/my_agents/%1").arg(link));
        // The link must really be gone, or the names checked below could still come from it and
        // the test would prove nothing.
        ASSERT_TRUE(answer(agent, "GET", "/api/clients").toArray().isEmpty());

        for (const auto& [who, partner] : { std::pair { &agent, QString("Cleo Park") }, std::pair { &client, QString("Ava Stone") } }) {
            // Stays empty if the reader no longer has the discussion, so the check after the loop
            // catches a thread that went away together with the link.
            QJsonObject row;
            for (const QJsonValue& item : answer(*who, "GET", "/api/notifications.json?sent=both")["notifications"].toArray())
                if (item["id"].toInteger() == discussion)
                    row = item.toObject();
            ASSERT_FALSE(row.isEmpty()) << partner.toStdString();
            EXPECT_EQ(row["name_to_show"], partner);
            // Unlike "name_to_show", which depends on who reads, "client_name" is Cleo for both.
            EXPECT_EQ(row["client_name"], "Cleo Park");
            EXPECT_FALSE(row.value("sender")["full_name"].toString().isEmpty());
            for (const QJsonValue& comment : answer(*who, "GET",
                     QString("/api/comments?commentable_id=%1&commentable_type=Notification").arg(discussion))
                                                 .toArray())
                EXPECT_FALSE(comment["sender_name"].toString().isEmpty()) << comment["body"].toString().toStdString();
            const QJsonArray contacts
                = answer(*who, "GET", "/api/notifications/contacts?content=101&sent=both&n_type=LISTINGS")["contacts"].toArray();
            ASSERT_EQ(contacts.size(), 1);
            EXPECT_EQ(contacts.at(0)["name"], partner);
        }
        // Both sides delete the discussion because the next round shares the same listing between
        // the same two people and so continues the same thread. The deletion hides this round's
        // messages from each of them.
        answer(agent, "DELETE", QString("/api/notifications/%1").arg(discussion));
        answer(client, "DELETE", QString("/api/notifications/%1").arg(discussion));
    }
}

// An address invited before it has an account becomes the client once it signs up (or, for an account made
// before the stand-in did this, signs in): the agent's entry names the account, discussions can start, and the
// newcomer is told of each agent's link and how to end it, as an existing account is in its invitation.
TEST_F(PeopleEndpoints, TheIdentityProvidersFirstSignInTakesUpTheInvitationsMadeToItsAddress)
{
    // The provider's account is made on its first sign-in: an agent who invited its address before has her
    // as a client from then on, as a sign-up with a password would.
    const qint64 byAgent = invite(agent, "Test.User@example.com", "Test User");
    // Counted after the agent's invitation was mailed, so the one mail more that is expected below
    // is the newcomer's.
    const qsizetype mailsBefore = outbox().size();
    const auto signedIn = server.request("POST", "/accounts/auth/google_oauth2_access_token/callback",
        json({ { "access_token", QString::fromLatin1(testsupport::kIdentityToken) } }));
    // 201 says that the account was made by this sign-in; the same call later answers 200, because
    // the account is there by then.
    ASSERT_EQ(signedIn.status, 201) << signedIn.body.constData();
    // This account was not made through the helper, so its id, address and token are put together
    // from the answer, for use with the same calls as the fixture's accounts.
    const StandInServer::Account user { QString::number(parsed(signedIn.body)["id"].toInteger()), "test.user@example.com",
        parsed(signedIn.body)["authentication_token"].toString() };
    const QJsonArray agents = answer(user, "GET", "/my_agents").toArray();
    ASSERT_EQ(agents.size(), 1);
    // The entry keeps the id it had when only an address was known; it gains an account and is not
    // replaced.
    EXPECT_EQ(agents.at(0)["id"].toInteger(), byAgent);
    EXPECT_EQ(agents.at(0)["user"]["id"].toInteger(), agent.id.toLongLong());
    EXPECT_EQ(answer(agent, "GET", "/api/clients").toArray().at(0)["has_account"], true);
    const QJsonArray mails = outbox();
    ASSERT_EQ(mails.size(), mailsBefore + 1);
    EXPECT_EQ(mails.last()["kind"], "client_link");
    EXPECT_EQ(mails.last()["link"]["end"], QString("DELETE /my_agents/%1").arg(byAgent));
    // Signing in again takes up nothing twice.
    const auto again = server.request("POST", "/accounts/auth/google_oauth2_access_token/callback",
        json({ { "access_token", QString::fromLatin1(testsupport::kIdentityToken) } }));
    ASSERT_EQ(again.status, 200) << again.body.constData();
    // Still one agent and no further mail: an invitation already taken up is not taken up again by
    // a later sign-in.
    EXPECT_EQ(answer(user, "GET", "/my_agents").toArray().size(), 1);
    EXPECT_EQ(outbox().size(), mailsBefore + 1);
}

TEST_F(PeopleEndpoints, ASignUpTakesUpTheInvitationsMadeToItsAddress)
{
    // The two invitations spell the address differently and the sign-up spells it a third way, so
    // matching has to ignore case.
    const qint64 byAgent = invite(agent, "Nadia.Newman@example.com", "Nadia Newman");
    const qint64 byOther = invite(other, "nadia.newman@example.com", "N. Newman");
    const QJsonArray before = answer(agent, "GET", "/api/clients").toArray();
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before.at(0)["has_account"], false);
    // Kept in a variable because the very same share is sent twice: refused with 422 while the
    // client has no account, accepted after the sign-up.
    const QJsonObject share { { "broker_share",
        QJsonObject { { "broker_id", "" }, { "clients", "Nadia.Newman@example.com" }, { "message", "Look" },
            { "resources", QJsonArray { "listings, 101" } }, { "cc", "0" }, { "external_link", "0" } } } };
    const auto refused = call(agent, "POST", "/api/v2/share_with_client", share);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(parsed(refused.body)["error"], "This client has not made an account yet");
    const qsizetype mailsBefore = outbox().size();

    const auto created = server.request("POST", "/accounts",
        json({ { "user", QJsonObject { { "email", "nadia.newman@EXAMPLE.com" }, { "password", "long enough pw" },
                              { "name", "Nadia Newman" } } } }));
    ASSERT_EQ(created.status, 201) << created.body.constData();
    const StandInServer::Account nadia { QString::number(parsed(created.body)["id"].toInteger()), "nadia.newman@example.com",
        parsed(created.body)["authentication_token"].toString() };

    const QJsonArray agents = answer(nadia, "GET", "/my_agents").toArray();
    // One sign-up takes up the invitations of both agents, in the order in which they were made.
    ASSERT_EQ(agents.size(), 2);
    EXPECT_EQ(agents.at(0)["id"].toInteger(), byAgent);
    EXPECT_EQ(agents.at(0)["user"]["id"].toInteger(), agent.id.toLongLong());
    EXPECT_EQ(agents.at(1)["id"].toInteger(), byOther);
    const QJsonArray after = answer(agent, "GET", "/api/clients").toArray();
    EXPECT_EQ(after.at(0)["has_account"], true);
    // The agent still sees only what it typed: the newcomer did not ask for the link.
    EXPECT_EQ(after.at(0)["user"]["internal_full_name"], "Nadia Newman");
    // Having an account now does not open it to the agent: no id means that the record is still
    // the typed one.
    EXPECT_FALSE(after.at(0)["user"].toObject().contains("id"));

    const QJsonArray mails = outbox();
    ASSERT_EQ(mails.size(), mailsBefore + 2);
    // New mails are added at the end, so the old count is the index of the first new one: with 2
    // mails before, the sign-up's are at 2 and 3, one for each agent in the order of the
    // invitations.
    for (const auto& [index, link, from] : { std::tuple { mailsBefore, byAgent, agent.email },
             std::tuple { mailsBefore + 1, byOther, other.email } }) {
        const QJsonObject mail = mails.at(index).toObject();
        EXPECT_EQ(mail["kind"], "client_link");
        EXPECT_EQ(mail["from"].toString().toLower(), from.toLower());
        EXPECT_EQ(mail["link"]["end"], QString("DELETE /my_agents/%1").arg(link));
        EXPECT_FALSE(mail["link"]["notice"].toString().isEmpty());
    }
    EXPECT_EQ(answer(agent, "POST", "/api/v2/share_with_client", share)["client_email"].toString().toLower(),
        "nadia.newman@example.com");

    // A later sign-in takes up nothing twice; the way to end a link works.
    const qsizetype mailsAfterShare = outbox().size();
    const auto signedIn = server.request("POST", "/accounts/sign_in",
        json({ { "user", QJsonObject { { "email", "nadia.newman@example.com" }, { "password", "long enough pw" } } } }));
    ASSERT_EQ(signedIn.status, 200) << signedIn.body.constData();
    // Compared with a count taken after the share, since a share that succeeds may send mail of
    // its own.
    EXPECT_EQ(outbox().size(), mailsAfterShare);
    EXPECT_EQ(answer(nadia, "DELETE", QString("/my_agents/%1").arg(byOther)).toObject(), QJsonObject({ { "success", true } }));
    EXPECT_TRUE(answer(other, "GET", "/api/clients").toArray().isEmpty());
}

// An agent is never a client: not by an agent's invitation, whatever the address's spelling, and not by
// a client's invitation of an agent (that links the agent as the client's agent, never the other way).
TEST_F(PeopleEndpoints, AnAgentIsNeverMadeAClient)
{
    // The second spelling has blanks around it and other capitals, so the address must be trimmed
    // and compared without case before the server decides whose it is.
    for (const QString& address : { QStringLiteral("otto@agents.example"), QStringLiteral(" OTTO@agents.EXAMPLE ") }) {
        const auto refused = call(agent, "POST", "/api/clients", { { "email", address }, { "name", "Otto" } });
        EXPECT_EQ(refused.status, 422) << address.toStdString();
        // The refusal must not give back the address as the account has it; the agent learns only
        // that it cannot be a client.
        EXPECT_FALSE(refused.body.contains("otto@agents")) << refused.body.constData();
    }
    EXPECT_EQ(call(other, "POST", "/invite_agent",
                  { { "invitation", QJsonObject { { "friend_email", "ava@agents.example" }, { "notes", "" } } } })
                  .status,
        403);
    EXPECT_TRUE(answer(agent, "GET", "/api/clients").toArray().isEmpty());
    EXPECT_TRUE(answer(other, "GET", "/my_agents").toArray().isEmpty());
    // Refused invitations send nothing, so the outbox is as empty as at the start.
    EXPECT_TRUE(outbox().isEmpty());
}

// A discussion belongs to one agent, one client and one item. The same three continue it whoever
// writes, while another item starts a new one; the table then checks that refused shares neither
// start a discussion nor send a mail.
TEST_F(PeopleEndpoints, SharesStartAndContinueOneDiscussionPerPairAndItem)
{
    // The link has to come first: sharing with someone who is not a client is answered with 404.
    invite(agent, "cleo@example.com");
    const QJsonObject started = shareListing();
    EXPECT_EQ(started["broker_id"], agent.id); // never the "broker_id" the body named
    EXPECT_EQ(started["content"].toInteger(), 101);
    EXPECT_EQ(started["n_type"], "LISTINGS");
    // The item's photo comes from this server, as the listing's own does.
    EXPECT_EQ(started["subject"]["main_img"], server.rootURL() + "/photos/listing/101/1.jpg");
    ASSERT_EQ(started["comments"].toArray().size(), 1);
    EXPECT_EQ(started["comments"][0]["body"], "Look at this");
    // This flag is relative to the reader, not a property of the message: the agent reads true
    // here, and the client reads false for the same message further down.
    EXPECT_EQ(started["comments"][0]["user_is_owner"], true);
    const QJsonArray allMails = outbox();
    const QJsonObject mail = allMails.at(allMails.size() - 1).toObject();
    EXPECT_EQ(mail["kind"], "share_with_client");
    EXPECT_EQ(mail["to"], QJsonArray({ "cleo@example.com" }));
    // The copy to the agent comes from the "1" sent as "cc".
    EXPECT_EQ(mail["cc"], QJsonArray({ "ava@agents.example" }));
    EXPECT_TRUE(mail["link"].toString().endsWith("/results#listing/12-elm-street-4b"));

    // The client answers with the other separator; the same discussion goes on.
    const QJsonObject reply = answer(client, "POST", "/share_with_agent",
        { { "broker_share",
            QJsonObject { { "clients", "ava@agents.example" }, { "message", "When can I see it?" },
                { "resources", QJsonArray { "listings,101" } } } } })
                                  .toObject();
    // The client wrote "listings,101" where the agent wrote "listings, 101"; the same id shows
    // that both were read as the same item.
    EXPECT_EQ(reply["id"], started["id"]);
    EXPECT_EQ(reply["comments"].toArray().size(), 2);
    EXPECT_EQ(reply["comments"][1]["user_is_owner"], true);
    EXPECT_EQ(reply["comments"][0]["user_is_owner"], false);

    // Same pair, different kind of item, so a second discussion. Together with the listing's it
    // makes the total of 2 at the end.
    const QJsonObject building = shareListing("building, 501", "And this building");
    EXPECT_NE(building["id"], started["id"]);
    EXPECT_EQ(building["n_type"], "BUILDING");

    struct Case
    {
        const char* name;
        const StandInServer::Account* who;
        const char* path;
        QJsonObject share;
        int status;
    };
    // Each row breaks one condition: the caller's role (403), the link between the two (404), the
    // item's existence (404), or the form of the request (400), which covers an unknown kind, more
    // than one item and a flag of the wrong type.
    const Case cases[] {
        { "client shares with a client", &client, "/api/v2/share_with_client",
            { { "clients", "cleo@example.com" }, { "resources", QJsonArray { "listings, 101" } } }, 403 },
        { "agent shares with an agent", &agent, "/share_with_agent",
            { { "clients", "otto@agents.example" }, { "resources", QJsonArray { "listings,101" } } }, 403 },
        { "not a client", &other, "/api/v2/share_with_client",
            { { "clients", "cleo@example.com" }, { "resources", QJsonArray { "listings, 101" } } }, 404 },
        { "not an agent of the client", &client, "/share_with_agent",
            { { "clients", "otto@agents.example" }, { "resources", QJsonArray { "listings,101" } } }, 404 },
        { "unknown listing", &agent, "/api/v2/share_with_client",
            { { "clients", "cleo@example.com" }, { "resources", QJsonArray { "listings, 999" } } }, 404 },
        { "unknown kind", &agent, "/api/v2/share_with_client",
            { { "clients", "cleo@example.com" }, { "resources", QJsonArray { "houses, 101" } } }, 400 },
        { "two items", &agent, "/api/v2/share_with_client",
            { { "clients", "cleo@example.com" }, { "resources", QJsonArray { "listings, 101", "listings, 102" } } }, 400 },
        { "cc as a Boolean", &agent, "/api/v2/share_with_client",
            { { "clients", "cleo@example.com" }, { "resources", QJsonArray { "listings, 101" } }, { "cc", true } }, 400 },
    };
    const int mails = int(outbox().size());
    for (const Case& c : cases)
        EXPECT_EQ(call(*c.who, "POST", c.path, { { "broker_share", c.share } }).status, c.status) << c.name;
    EXPECT_EQ(outbox().size(), mails);
    // Two discussions before the table and two after it, so none of the refused shares started
    // one.
    EXPECT_EQ(answer(agent, "GET", "/api/notifications.json?sent=both")["total"], 2);
}

// Walks through the list's filters and paging, then the marks of read and deleted that each
// participant has alone, then who may post and delete messages.
TEST_F(PeopleEndpoints, DiscussionListsMarksAndMessages)
{
    invite(agent, "cleo@example.com");
    // Three shares in this order; the lists show the latest first, so they are expected back as
    // third, second, first.
    const qint64 first = shareListing("listings, 101", "One")["id"].toInteger();
    const qint64 second = shareListing("listings, 102", "Two")["id"].toInteger();
    const qint64 third = shareListing("building, 501", "Three")["id"].toInteger();

    // The client has three unread; the agent none.
    EXPECT_EQ(call(client, "GET", "/api/notifications/count").body, "\"3\"");
    // The count is a JSON string, not a number, so the raw body is compared with its quotes. The
    // sender's own messages do not count as unread for him.
    EXPECT_EQ(call(agent, "GET", "/api/notifications/count").body, "\"0\"");

    // Reduces an answer to its ids in the order given, so that one comparison checks both which
    // discussions came and how they are sorted.
    auto ids = [](const QJsonValue& list) {
        QList<qint64> found;
        for (const QJsonValue& item : list["notifications"].toArray())
            found.append(item["id"].toInteger());
        return found;
    };
    const QJsonValue all = answer(client, "GET", "/api/notifications.json?sent=both&version=2&sort_by=updated_at");
    EXPECT_EQ(all["total"], 3);
    EXPECT_EQ(ids(all), QList<qint64>({ third, second, first }));
    // Each side reads both: the client by "client_email", the agent by "broker_email", whoever asks, so
    // either finds a discussion by the other.
    for (const QJsonValue& seen : { all, answer(agent, "GET", "/api/notifications.json?sent=both") }) {
        for (const QJsonValue& item : seen["notifications"].toArray()) {
            EXPECT_EQ(item["client_email"], "cleo@example.com");
            EXPECT_EQ(item["broker_email"], "ava@agents.example");
        }
    }
    EXPECT_EQ(ids(answer(client, "GET", "/api/notifications.json?content=102&sent=both&n_type=LISTINGS")),
        QList<qint64>({ second }));
    // An empty "content" sets no limit on the item; only the kind filters here, which leaves the
    // building.
    EXPECT_EQ(ids(answer(client, "GET", "/api/notifications.json?content=&sent=both&n_type=BUILDING")),
        QList<qint64>({ third }));
    EXPECT_EQ(ids(answer(client, "GET", "/api/notifications.json?sent=both&contact_email=ava%40agents.example")).size(), 3);
    EXPECT_TRUE(ids(answer(client, "GET", "/api/notifications.json?sent=both&contact_email=otto%40agents.example")).isEmpty());
    // Two listing discussions match, newest first, so with a page size of 1 the second page holds
    // the older one. The total counts every match, not just those on the page.
    const QJsonValue page = answer(client, "GET", "/api/v2/notifications?current_page=2&unique=true&sent=both&n_type=LISTINGS&sort_by=created_at&page_size=1");
    EXPECT_EQ(page["total"], 2);
    EXPECT_EQ(ids(page), QList<qint64>({ first }));

    // Marks are each participant's own.
    answer(client, "POST", QString("/api/notifications/mark_as_read/%1").arg(first));
    EXPECT_EQ(call(client, "GET", "/api/notifications/count").body, "\"2\"");
    // Deleting hides the discussion from the one who deletes and nobody else: the client's total
    // falls from 3 to 2 while the agent's stays 3, and the client can no longer read the thread's
    // messages.
    answer(client, "DELETE", QString("/api/notifications/%1").arg(second));
    EXPECT_EQ(answer(client, "GET", "/api/notifications.json?sent=both")["total"], 2);
    EXPECT_EQ(answer(agent, "GET", "/api/notifications.json?sent=both")["total"], 3);
    EXPECT_EQ(call(client, "GET", QString("/api/comments?commentable_id=%1&commentable_type=Notification").arg(second)).status, 404);

    // Messages: posted by either, deleted by their author only.
    const QJsonObject posted = answer(client, "POST", "/api/comments",
        { { "body", "Thanks!" }, { "commentable_id", QString::number(first) }, { "commentable_type", "Notification" } })
                                   .toObject();
    EXPECT_EQ(posted["email"], "cleo@example.com");
    EXPECT_FALSE(posted["updated_at_timestamp"].toString().isEmpty());
    const QJsonArray messages
        = answer(agent, "GET", QString("/api/comments?commentable_id=%1&commentable_type=Notification").arg(first)).toArray();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.at(1)["body"], "Thanks!");
    EXPECT_EQ(messages.at(1)["user_is_owner"], false);
    // The agent takes part in the thread but did not write this message, so he gets 403. Otto
    // takes no part in it and gets 404, which does not tell him that the message exists.
    EXPECT_EQ(call(agent, "DELETE", QString("/api/comments/%1").arg(posted["id"].toInteger())).status, 403);
    EXPECT_EQ(call(other, "DELETE", QString("/api/comments/%1").arg(posted["id"].toInteger())).status, 404);
    EXPECT_EQ(call(other, "POST", QString("/api/notifications/mark_as_read/%1").arg(first)).status, 404);
    EXPECT_EQ(call(other, "POST", "/api/comments", { { "body", "Hi" }, { "commentable_id", QString::number(first) } }).status, 404);
    // A message needs a text, even from a participant.
    EXPECT_EQ(call(client, "POST", "/api/comments", { { "body", "" }, { "commentable_id", QString::number(first) } }).status, 400);
    EXPECT_EQ(call(client, "GET", "/api/notifications.json?sort_by=price").status, 400);
    answer(client, "DELETE", QString("/api/comments/%1").arg(posted["id"].toInteger()));
    // Only the message from the share is left: the client's own was removed for both readers.
    EXPECT_EQ(answer(agent, "GET", QString("/api/comments?commentable_id=%1&commentable_type=Notification").arg(first))
                  .toArray()
                  .size(),
        1);

    const QJsonArray contacts
        = answer(agent, "GET", "/api/notifications/contacts?content=101&sent=both&n_type=LISTINGS")["contacts"].toArray();
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts.at(0)["email"], "cleo@example.com");
    EXPECT_EQ(contacts.at(0)["name"], "Cleo Park");
    // Made from the name's two words, "Cleo Park".
    EXPECT_EQ(contacts.at(0)["initials"], "CP");
}

// Deleting a discussion hides what it held up to then from the deleter; the next message brings it
// back holding only what is new. The other side keeps the whole thread throughout.
TEST_F(PeopleEndpoints, ADeletedDiscussionComesBackToItsDeleterWithTheNextMessageOnly)
{
    invite(agent, "cleo@example.com");
    const qint64 id = shareListing("listings, 101", "Before")["id"].toInteger();
    // Lists the texts this reader sees in the one discussion. An empty result means that the
    // discussion is not in the list at all, so a discussion that is listed without messages needs
    // the marker text to be told apart from that.
    auto bodies = [&](const StandInServer::Account& who) {
        QStringList found;
        for (const QJsonValue& item : answer(who, "GET", "/api/notifications.json?sent=both")["notifications"].toArray()) {
            if (item["id"].toInteger() != id)
                continue;
            for (const QJsonValue& comment : item["comments"].toArray())
                found << comment["body"].toString();
            if (found.isEmpty())
                found << "(held, no messages)";
        }
        return found;
    };
    // Returns the status, since the same call is refused to the deleter and accepted from the
    // other side.
    auto comment = [&](const StandInServer::Account& who, const QString& text) {
        return call(who, "POST", "/api/comments",
            { { "body", text }, { "commentable_id", QString::number(id) }, { "commentable_type", "Notification" } })
            .status;
    };
    answer(agent, "DELETE", QString("/api/notifications/%1").arg(id));
    EXPECT_TRUE(bodies(agent).isEmpty());
    EXPECT_EQ(bodies(client), QStringList({ "Before" }));
    // The deleter writes nothing into what is gone for him; her message reaches him, unread, without the
    // thread he deleted.
    EXPECT_EQ(comment(agent, "Into the void"), 404);
    EXPECT_EQ(comment(client, "After"), 200);
    EXPECT_EQ(bodies(agent), QStringList({ "After" }));
    // The count is 1 because of the new message alone; what was deleted does not come back as
    // unread.
    EXPECT_EQ(call(agent, "GET", "/api/notifications/count").body, "\"1\"");
    // The messages' own endpoint must hide the deleted part too, not just the list.
    EXPECT_EQ(answer(agent, "GET", QString("/api/comments?commentable_id=%1&commentable_type=Notification").arg(id))
                  .toArray()
                  .size(),
        1);
    EXPECT_EQ(bodies(client), QStringList({ "Before", "After" }));

    // Deleted again, then shared again: the new share only.
    answer(agent, "DELETE", QString("/api/notifications/%1").arg(id));
    // The same id shows that the share went on with the old discussion instead of starting
    // another, though its sender had deleted it.
    EXPECT_EQ(shareListing("listings, 101", "Again")["id"].toInteger(), id);
    EXPECT_EQ(bodies(agent), QStringList({ "Again" }));
    EXPECT_EQ(bodies(client), QStringList({ "Before", "After", "Again" }));
}

// Updates the record through the multipart form, then sends forms that are refused and compares
// the record with the one from before, byte for byte.
TEST_F(PeopleEndpoints, TheProfileFormUpdatesTheTokensUserOnly)
{
    // Builds the multipart body by hand: each part opens with "--XyZ" and the end is "--XyZ--",
    // which has to match the boundary in the request's header. Values go in as raw bytes, so a
    // case can send text that is not UTF-8.
    auto form = [](const QList<std::pair<QByteArray, QByteArray>>& fields, const QByteArray& picture = {}) {
        QByteArray body;
        for (const auto& [name, value] : fields)
            body += "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
        // Asks for null, not for empty: leaving the argument out gives a null array and no picture
        // part, while an empty array that is not null would still send one.
        if (!picture.isNull())
            body += "--XyZ\r\nContent-Disposition: form-data; name=\"user[picture]\"; filename=\"user[picture]\"\r\n"
                    "Content-Type: image/jpeg\r\n\r\n"
                + picture + "\r\n";
        return body + "--XyZ--\r\n";
    };
    auto put = [&](const StandInServer::Account& who, const QByteArray& body) {
        return server.request("PUT", "/api/user/update", body,
            { { "authorization", who.token.toUtf8() }, { "Content-Type", "multipart/form-data; boundary=XyZ" } });
    };
    // The unequal sides of 40 by 30 let the check on the served picture recognise it by its size.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The bytes are PNG although the part's header says JPEG; the upload is still accepted and
    // comes back as a picture that can be read.
    image.save(&buffer, "PNG");

    const auto updated = put(client,
        form({ { "user[first_name]", "Cleo" }, { "user[last_name]", "Park-Lee" }, { "user[email]", "cleo.pl@example.com" },
                 { "user[company]", "Home Co" } },
            png));
    ASSERT_EQ(updated.status, 200) << updated.body.constData();
    const QJsonObject record = updated.json();
    EXPECT_EQ(record["id"].toInteger(), client.id.toLongLong());
    EXPECT_EQ(record["email"], "cleo.pl@example.com");
    EXPECT_EQ(record["last_name"], "Park-Lee");
    EXPECT_EQ(record["company"], "Home Co");
    const QString picture = record["picture"].toString();
    ASSERT_TRUE(picture.startsWith(server.rootURL() + "/api/users/" + client.id + "/picture")) << picture.toStdString();
    // The record holds a full address while a request takes a path, so the server's root is cut
    // off first. No token is sent for the picture.
    const auto served = server.request("GET", picture.mid(server.rootURL().size()));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(QImage::fromData(served.body).size(), QSize(40, 30));

    // Taken after the accepted update, so it holds the new address and picture that the refusals
    // must leave alone.
    const QByteArray before = server.request("POST", "/api/user/show", {}, { { "authorization", client.token.toUtf8() } }).body;
    struct Case
    {
        const char* name;
        QByteArray body;
        int status;
    };
    // The sizes sit just past the limits: 255 characters where 254 are allowed, and 5 * 1024 *
    // 1024 + 1 = 5242881 bytes for the picture. The picture rows also send a good first name, "X",
    // which must not be kept when the picture is refused.
    const Case cases[] {
        { "taken address", form({ { "user[email]", "ava@agents.example" } }), 409 },
        { "invalid address", form({ { "user[email]", "not an address" } }), 422 },
        { "picture that is no image", form({ { "user[first_name]", "X" } }, "not an image at all"), 400 },
        { "oversized picture", form({ { "user[first_name]", "X" } }, QByteArray(5 * 1024 * 1024 + 1, 'a')), 413 },
        { "text that is not UTF-8", form({ { "user[first_name]", "\xff\xfe" } }), 400 },
        { "a first name over its bound", form({ { "user[first_name]", QByteArray(255, 'n') } }), 422 },
        { "a last name over its bound", form({ { "user[last_name]", QByteArray(300, 'n') } }), 422 },
        { "a company over its bound", form({ { "user[company]", QByteArray(255, 'c') } }), 422 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(put(client, c.body).status, c.status) << c.name;
    // A refusal past a bound says the bound, for the app to show.
    EXPECT_EQ(put(client, form({ { "user[first_name]", QByteArray(300, 'n') } })).json()["error"],
        "A name can have up to 254 characters");
    EXPECT_EQ(put(client, form({ { "user[company]", QByteArray(300, 'c') } })).json()["error"],
        "A company name can have up to 254 characters");
    EXPECT_EQ(server.request("PUT", "/api/user/update", form({ { "user[company]", "X" } }), { { "Content-Type", "multipart/form-data; boundary=XyZ" } }).status, 401);
    // One comparison covers all the refusals above, the one without a token included: had a single
    // field been saved, the bytes would differ.
    EXPECT_EQ(server.request("POST", "/api/user/show", {}, { { "authorization", client.token.toUtf8() } }).body, before);
}

// Starts its own server instead of using the fixture, because the seed has to be made at the start
// with the options given here; the counts below belong to that seed.
TEST(PeopleSeed, TheFirstSeedGivesTheDemoAccountsClientsGroupsAndDiscussions)
{
    StandInServer server({ "--seed", "--seed-size", "60", "--demo-password", "demo-password-1" }, 60000);
    ASSERT_TRUE(server.isRunning());
    // Gives an empty token if the sign-in fails, since a missing value reads as an empty string.
    auto signIn = [&](const char* email) {
        const auto reply = server.request("POST", "/accounts/sign_in",
            json({ { "user", QJsonObject { { "email", email }, { "password", "demo-password-1" } } } }));
        return reply.json().value("authentication_token").toString().toUtf8();
    };
    const QByteArray agentToken = signIn("agent@veltmoor.example");
    const QByteArray clientToken = signIn("client@veltmoor.example");
    ASSERT_FALSE(agentToken.isEmpty());
    // Does not check the status, unlike the fixture's helper; a failed request shows in the counts
    // and names compared afterwards.
    auto get = [&](const QByteArray& token, const QString& path) {
        return parsed(server.request("GET", path, {}, { { "authorization", token } }).body);
    };
    const QJsonArray lists = get(agentToken, "/api/lists").toArray();
    ASSERT_EQ(lists.size(), 5);
    EXPECT_EQ(lists.at(0)["name"], "Not Grouped");
    // One list whose name begins with a small letter is enough. Taking the first character relies
    // on every list having a name that is not empty.
    bool smallLetter = false;
    for (const QJsonValue& list : lists)
        smallLetter = smallLetter || list["name"].toString().at(0).isLower();
    EXPECT_TRUE(smallLetter);
    const QJsonArray clients = get(agentToken, "/api/clients").toArray();
    EXPECT_EQ(clients.size(), 12);
    EXPECT_EQ(clients.at(0)["user"]["email"], "client@veltmoor.example");
    EXPECT_EQ(get(clientToken, "/my_agents").toArray().size(), 2);
    const QJsonValue discussions = get(clientToken, "/api/notifications.json?sent=both&version=2&sort_by=updated_at");
    EXPECT_EQ(discussions["total"], 4);
    // Counted instead of checked inside the loop, so that a seed without any building discussion
    // fails as well: the loop alone would pass it silently.
    int unreadBuildings = 0;
    for (const QJsonValue& discussion : discussions["notifications"].toArray()) {
        if (discussion["n_type"] == "BUILDING") {
            // The agent's building: one message, unread for the client, read for the agent.
            EXPECT_EQ(discussion["comments"].toArray().size(), 1);
            unreadBuildings += discussion["read"] == false ? 1 : 0;
            EXPECT_FALSE(discussion["name_to_show"].toString().isEmpty());
            continue;
        }
        // Every discussion that is not about a building has gone back and forth, with at least two
        // messages.
        EXPECT_GE(discussion["comments"].toArray().size(), 2);
    }
    EXPECT_EQ(unreadBuildings, 1);
    for (const QJsonValue& discussion : get(agentToken, "/api/notifications.json?sent=both")["notifications"].toArray()) {
        // The same building discussion that is unread for the client is read for the agent, since
        // the mark belongs to each participant.
        if (discussion["n_type"] == "BUILDING")
            EXPECT_EQ(discussion["read"], true);
    }
}

} // namespace
